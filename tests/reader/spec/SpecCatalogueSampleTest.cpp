// Type descriptors of CATIA-saved parts read as byte blocks through the spec
// stream and identified by the catalogue tables: a V5R20 part by the code at
// bytes 25..28, a V5R28 part by its two keys. The descriptor positions were
// found in the files by hand: the catalogue identifier at the offset given,
// its record starting one byte before, behind E5 and the record's length.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/reader/CUtByteArray.h"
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
