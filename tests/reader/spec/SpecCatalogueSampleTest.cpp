// Type descriptors of CATIA-saved parts read as byte blocks through the spec
// stream and identified by the catalogue tables: a V5R20 part by the code at
// bytes 25..28, a V5R28 part by its two keys. The descriptor positions were
// found in the files by hand: the catalogue identifier at the offset given,
// its record starting one byte before, behind E5 and the record's length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/SpecCatalogue.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

struct Found {
  int family;
  int code;
  int length;
};

// The descriptor whose identifier stands at file offset `at`.
Found DescriptorAt(const test::Bytes& file, std::uint32_t at, int release) {
  V5FileContext context;
  CC5SpecStream stream(&context);
  stream.SetBuffer(file.data(), static_cast<std::uint32_t>(file.size()), kCC5PartContainer);
  stream.SetFileByteOrder(1);
  stream.SetPosition(at - 6);
  std::unique_ptr<CUtByteArray> record(stream.ReadByteBlock());
  const int family = CC5CatalogueDescriptorFamily(record->data, record->length);
  return {family, CC5CatalogueDescriptorCode(family, record->data, record->length, release), record->length};
}

}  // namespace

TEST(CC5SpecCatalogueSampleTest, V5R20PartDescriptorsByCode) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const test::Bytes file = test::ReadBytes(root + "/Roger_frontwheelshaftcoupling.CATPart");
  ASSERT_GT(file.size(), 20000u);
  const struct {
    std::uint32_t at;
    int family, code;
    const char* name;
  } rows[] = {
      {3824, 10, 2, "ASMPRODUCT"}, {5741, 8, 4, "MechanicalPart"}, {5929, 8, 106, "HybridBody"},
      {6692, 0, 40, "GSMPlane"},   {7465, 11, 2, "Sketch"},         {9495, 9, 32, "Pad"},
      {9902, 8, 10, "Solid"},      {15800, 9, 22, "EdgeFillet"},    {16626, 5, 3, "Real"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const Found found = DescriptorAt(file, r.at, 20);
    EXPECT_EQ(found.length, 46);
    EXPECT_EQ(found.family, r.family);
    EXPECT_EQ(found.code, r.code);
    EXPECT_STREQ(CC5CatalogueTypeName(found.family, found.code), r.name);
  }
}

TEST(CC5SpecCatalogueSampleTest, V5R28PartDescriptorsByKeys) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const test::Bytes file = test::ReadBytes(root + "/r28-cube/Cube.CATPart");
  ASSERT_GT(file.size(), 20000u);
  const struct {
    std::uint32_t at;
    int family, code;
    const char* name;
  } rows[] = {
      {3849, 10, 2, "ASMPRODUCT"},
      {5613, 8, 4, "MechanicalPart"},
      {5680, 8, 62, "MechanicalTool"},
      {7489, 8, 10, "Solid"},
      {5747, 8, -1, nullptr},  // keys 0x11E, 0x47: no known row
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.at);
    const Found found = DescriptorAt(file, r.at, 28);
    EXPECT_EQ(found.length, 59);
    EXPECT_EQ(found.family, r.family);
    EXPECT_EQ(found.code, r.code);
    if (r.name != nullptr) {
      EXPECT_STREQ(CC5CatalogueTypeName(found.family, found.code), r.name);
    }
  }
}

// The saved V5-6R2018 product's "CATMechProdCont" brings the extension list's
// type in its type section's sixth row: E5, 59 bytes from offset 448 of the
// stream (the identifier at 454), keys 0x1272 and 0xCCA38: "CATSpecXMan" (20, 2),
// the object of that name that cites the row.
TEST(CC5SpecCatalogueSampleTest, V5R28ProductExtensionListByKeys) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  V5FileContext context;
  V5FileInitContext(&context, 0);
  ASSERT_EQ(V5FileOpen(path.c_str(), &context, 1), 0);
  test::Bytes mech;
  for (int k = 0; k < V5FileStreamCount(&context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &context);
    if (std::strcmp(name, "CATMechProdCont") != 0) continue;
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(k, nullptr, &bytes, &context);
    if (bytes != nullptr && size > 0) mech.assign(bytes, bytes + size);
    std::free(bytes);
  }
  V5FileClose(&context);
  ASSERT_EQ(mech.size(), 6152u);
  const Found found = DescriptorAt(mech, 454, 28);
  EXPECT_EQ(found.length, 59);
  EXPECT_EQ(found.family, 20);
  EXPECT_EQ(found.code, 2);
  EXPECT_STREQ(CC5CatalogueTypeName(found.family, found.code), "CATSpecXMan");
}
