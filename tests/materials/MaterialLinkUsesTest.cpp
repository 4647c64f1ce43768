// The use counts of a part's material document links: each of the five link
// records that CATIA-saved parts carry (ObjectSpecsModeler, Material,
// MaterialExt, AnalysisMaterial and DraftCatalog in the CATIA document space)
// ends in a tag and a u32 that counts the objects using the link. A part
// written with a material reads back with each count equal to the number of
// material-container objects whose type that catalog document defines, and
// with the tag of its release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CUtByteArray.h"
#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"

namespace {


test::Bytes FromHex(const std::string& hex) {
  test::Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

// Each record and the 16-byte identifier of the catalog document it links
// (the identifiers the material container's type records name).
struct Link {
  ConstantBlockId record;
  const char* document;
};
constexpr Link kLinks[] = {
    {ConstantBlockId::MaterialLinkSpecsModelerDocument, "AC9606A2000001F53769F5C900000001"},
    {ConstantBlockId::MaterialLinkMaterialDocument, "690B9E1600001C2335DD39050004C6F9"},
    {ConstantBlockId::MaterialLinkMaterialExtDocument, "80A9235500001388388C53D800072D45"},
    {ConstantBlockId::MaterialLinkAnalysisDocument, "80926F310000263D38A3DB44000A0813"},
    {ConstantBlockId::MaterialLinkDraftDocument, "5F9B5476000000DE35EFA7BF00000001"},
};

// Objects of the block whose type descriptor record names the document.
int ObjectsOfCatalog(const CC5SpecBlock* block, const test::Bytes& document) {
  int count = 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CUtByteBlock* record = CC5SpecBlock::GetObject(block, i)->GetTypeDescriptorRecord();
    const CUtByteArray* bytes = record != nullptr ? CUtByteBlock::GetArray(record) : nullptr;
    const unsigned char* data = CUtByteArray::GetData(bytes);
    const int n = CUtByteArray::GetLength(bytes);
    if (data != nullptr && n > 0 && std::search(data, data + n, document.begin(), document.end()) != data + n) ++count;
  }
  return count;
}

class MaterialLinkUses : public test::SessionTest {};

}  // namespace

TEST_F(MaterialLinkUses, CountTheMaterialObjectsOfEachCatalog) {
  for (int release : {9, 10, 11, 12, 15, 16, 17, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("uses" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    auto* main = new K7RBodyProp;
    main->material = new K7RMaterial;
    main->material->name = test::MallocCopy("Steel");
    options.defaultBodyProp = main;
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    const test::Bytes properties = spec_test::ReadNamedStream(path, "_CATDocumentProperty");
    ASSERT_FALSE(properties.empty());
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadMaterials = 1;
    CC5SetLastError(0);
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    const CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    ASSERT_NE(materials, nullptr);
    for (const Link& link : kLinks) {
      SCOPED_TRACE(link.document);
      // The record as the saved files hold it up to its closing trailer.
      const test::Bytes row = FromHex(ConstantBlockHex(link.record, release));
      const auto at = std::search(properties.begin(), properties.end(), row.begin(), row.end() - 22);
      ASSERT_NE(at, properties.end());
      const std::size_t end = static_cast<std::size_t>(at - properties.begin()) + row.size();
      ASSERT_LE(end, properties.size());
      EXPECT_EQ(properties[end - 11], release >= 10 ? 0x22 : 0x23);
      const std::uint32_t uses = properties[end - 10] | properties[end - 9] << 8 | properties[end - 8] << 16 |
                                 static_cast<std::uint32_t>(properties[end - 7]) << 24;
      const int objects = ObjectsOfCatalog(materials, FromHex(link.document));
      EXPECT_GT(objects, 0);
      EXPECT_EQ(uses, static_cast<std::uint32_t>(objects));
    }
    CC5SetLastError(0);
  }
}
