// The product reader answers the catalogue lookup of descriptors whose
// catalogue identifier is all zeros from its document's properties, also
// when the properties stream comes after the container being parsed. No
// CATIA-saved product holds such a descriptor, so one is made: the product
// container of Cube_Assembly.CATProduct (as the file layer decompresses it)
// holds the family-10 catalogue identifier 03 09 DC 64 11 00 00 01 18 35 DC
// 4A A7 00 00 00 01 at stream offset 119, found by hand; its 16 bytes after
// the 03 are zeroed in a copy, written with the sample's properties stream
// into a document of our test builder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/SpecCatalogue.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/V5FileBuilder.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

namespace {

constexpr unsigned char kProductFamily[17] = {0x03, 0x09, 0xDC, 0x64, 0x11, 0x00, 0x00, 0x01, 0x18,
                                              0x35, 0xDC, 0x4A, 0xA7, 0x00, 0x00, 0x00, 0x01};
constexpr std::size_t kAt = 119;

// The objects of a block whose descriptor identifier is all zeros.
std::vector<const CC5SpecObject*> ZeroIdentifierObjects(const CC5SpecBlock* block) {
  std::vector<const CC5SpecObject*> found;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const CUtByteArray* record = CUtByteBlock::GetArray(o->GetTypeDescriptorRecord());
    if (record != nullptr && CC5CatalogueIdentifierIsEmpty(record->data, record->length)) found.push_back(o);
  }
  return found;
}

// A document of the product container and, after it, the properties stream.
test::Bytes Document(const test::Bytes& product, const test::Bytes& properties) {
  const std::vector<test::v5::Container> listed = {{"CATProdCont", test::v5::Identifier(1, 2, 3, 4)}};
  std::vector<test::v5::Stream> streams = test::v5::BookkeepingStreams(listed);
  const auto contIndex = static_cast<std::uint32_t>(streams.size() + 1);
  streams.push_back({"1_2_3_4", test::v5::StorageRecord(10, {{contIndex + 2, 2, "Cont_1_2_3_4"}})});
  streams.push_back({"Cont_1_2_3_4", product});
  streams.push_back({"_CATDocumentProperty", properties});
  return test::v5::BuildDocument(streams);
}

void WriteBytes(const std::string& path, const test::Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

TEST(ProductCatalogueTest, ZeroIdentifierTypedThroughTheProductsProperties) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string sample = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  test::Bytes product = brep_test::ReadNamedStream(sample, "CATProdCont");
  const test::Bytes properties = brep_test::ReadNamedStream(sample, "_CATDocumentProperty");
  ASSERT_GT(product.size(), kAt + 17);
  ASSERT_FALSE(properties.empty());
  ASSERT_EQ(test::Bytes(product.begin() + kAt, product.begin() + kAt + 17), test::Bytes(kProductFamily, kProductFamily + 17));
  test::TempDir dir;
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  // The code the intact descriptor gives.
  int code = -1;
  {
    const std::string path = dir.File("intact.CATProduct");
    WriteBytes(path, Document(product, properties));
    CC5ProdApp app(path.c_str(), o);
    ASSERT_TRUE(app.Open(0));
    const std::unique_ptr<CC5ProdAsm> owned(app.GetRoot());
    EXPECT_TRUE(ZeroIdentifierObjects(app.GetProductBlock()).empty());
    EXPECT_GT(app.GetRoot()->GetChildCount(), 0);
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(app.GetProductBlock()) && code == -1; ++i) {
      const CC5SpecObject* obj = CC5SpecBlock::GetObject(app.GetProductBlock(), i);
      const CUtByteArray* record = CUtByteBlock::GetArray(obj->GetTypeDescriptorRecord());
      if (record != nullptr && record->length >= 18 && std::memcmp(record->data + 1, kProductFamily, 17) == 0 &&
          CC5SpecObject::GetTypeFamily(obj) == 10)
        code = CC5SpecObject::GetTypeCode(obj);
    }
  }
  ASSERT_NE(code, -1);
  for (std::size_t i = kAt + 1; i < kAt + 17; ++i) product[i] = 0;
  const std::string path = dir.File("patched.CATProduct");
  WriteBytes(path, Document(product, properties));
  CC5SetLastError(0);
  CC5ProdApp app(path.c_str(), o);
  ASSERT_TRUE(app.Open(0));
  const std::unique_ptr<CC5ProdAsm> owned(app.GetRoot());
  EXPECT_EQ(CC5GetLastError(), 0);
  const std::vector<const CC5SpecObject*> typed = ZeroIdentifierObjects(app.GetProductBlock());
  ASSERT_FALSE(typed.empty());
  for (const CC5SpecObject* obj : typed) {
    EXPECT_EQ(CC5SpecObject::GetTypeFamily(obj), 10);
    EXPECT_EQ(CC5SpecObject::GetTypeCode(obj), code);
  }
  // The properties read for the lookup are the reader's, read once.
  EXPECT_NE(app.GetDocProp(), nullptr);
  EXPECT_GT(app.GetRoot()->GetChildCount(), 0);

  // The same container parsed without a reader: no answer, family 37.
  V5FileContext context;
  auto* block = new CC5SpecBlock(&context, nullptr, 0);
  const unsigned char* p = product.data();
  CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(product.size()), kCC5ProductContainer);
  CC5SpecBlock::Parse(block);
  const std::vector<const CC5SpecObject*> untyped = ZeroIdentifierObjects(block);
  ASSERT_EQ(untyped.size(), typed.size());
  EXPECT_EQ(CC5SpecObject::GetTypeFamily(untyped[0]), 37);
  delete block;
  CC5SetLastError(0);
}
