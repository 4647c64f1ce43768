// The catalogue of a type descriptor whose identifier is all zeros comes from
// the loading part's document properties, by the descriptor's type reference
// number. CATIA-saved samples hold no such descriptor, so one is made: the 16
// identifier bytes of a descriptor found by hand (file offsets as in the
// catalogue sample tests: the MechanicalTool of the R28 cube at 5680, the
// HybridBody of the V5R20 front-wheel coupling at 5929; 03 09 DC 64 11 00 00 01 1E
// ..., MechMod.feat) are zeroed in a copy. The copy's property record 4 holds the
// same MechMod.feat identifier, so the object is typed as before; parsed
// without a document it stays in family 37.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/spec/CC5CatalogueLookup.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/SpecCatalogue.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

namespace {

// The objects of a block whose descriptor identifier is all zeros.
std::vector<const CC5SpecObject*> ZeroIdentifierObjects(CC5SpecBlock* block) {
  std::vector<const CC5SpecObject*> found;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const CUtByteArray* record = CUtByteBlock::GetArray(o->GetTypeDescriptorRecord());
    if (record != nullptr && CC5CatalogueIdentifierIsEmpty(record->data, record->length)) found.push_back(o);
  }
  return found;
}

// Catalogue family 8 (MechMod.feat).
const unsigned char kMechMod[17] = {0x03, 0x09, 0xDC, 0x64, 0x11, 0x00, 0x00, 0x01, 0x1E,
                                    0x35, 0xDC, 0x47, 0xA1, 0x00, 0x00, 0x00, 0x01};

}  // namespace

TEST(CatalogueLookupTest, ZeroIdentifierTypedThroughThePartsProperties) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const struct {
    const char* file;
    std::size_t at;
    int code;
    const char* name;
  } rows[] = {
      {"/r28-cube/Cube.CATPart", 5680, 62, "MechanicalTool"},
      {"/Roger_frontwheelshaftcoupling.CATPart", 5929, 106, "HybridBody"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    test::Bytes bytes = test::ReadBytes(root + r.file);
    ASSERT_GT(bytes.size(), r.at + 17);
    ASSERT_EQ(std::vector<unsigned char>(bytes.begin() + static_cast<long>(r.at),
                                         bytes.begin() + static_cast<long>(r.at) + 17),
              std::vector<unsigned char>(kMechMod, kMechMod + 17));
    for (std::size_t i = r.at + 1; i < r.at + 17; ++i) bytes[i] = 0;
    const std::string path = dir.File("patched.CATPart");
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadGeometry = 1;
    int type = 0;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_FALSE(part.LoadFailed());
    CC5DocProp* properties = part.GetDocProp();
    ASSERT_NE(properties, nullptr);
    const DocumPropStruct* record = properties->FindEntry(4);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->text, "MechMod.feat");
    EXPECT_EQ(std::vector<unsigned char>(record->identifier, record->identifier + 17),
              std::vector<unsigned char>(kMechMod, kMechMod + 17));
    const std::vector<const CC5SpecObject*> typed = ZeroIdentifierObjects(part.GetSpecBlock());
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(CC5SpecObject::GetTypeFamily(typed[0]), 8);
    EXPECT_EQ(CC5SpecObject::GetTypeCode(typed[0]), r.code);
    EXPECT_STREQ(CC5SpecObject::GetTypeName(typed[0]), r.name);
    EXPECT_EQ(CC5GetLastError(), 0);

    // The same container parsed without a document: no answer, family 37.
    V5FileContext context;
    std::vector<std::uint8_t> stream = brep_test::ReadNamedStream(path, "CATPrtCont");
    auto* block = new CC5SpecBlock(&context, nullptr, 0);
    const unsigned char* p = stream.data();
    CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(stream.size()), kCC5PartContainer);
    CC5SpecBlock::Parse(block);
    const std::vector<const CC5SpecObject*> untyped = ZeroIdentifierObjects(block);
    ASSERT_EQ(untyped.size(), 1u);
    EXPECT_EQ(CC5SpecObject::GetTypeFamily(untyped[0]), 37);
    delete block;
  }
  CC5SetLastError(0);
}

// The lookup answers for the scope that installed it; an inner scope's ends
// with it; without one nothing answers.
TEST(CatalogueLookupTest, ScopesNest) {
  static const unsigned char a[17] = {3, 1};
  static const unsigned char b[17] = {3, 2};
  const auto first = [](void* document, int n) -> const unsigned char* {
    return n == 1 ? static_cast<const unsigned char*>(document) : nullptr;
  };
  EXPECT_EQ(CC5LookupCatalogue(1), nullptr);
  {
    const CC5CatalogueLookupScope outer(first, const_cast<unsigned char*>(a));
    EXPECT_EQ(CC5LookupCatalogue(1), a);
    EXPECT_EQ(CC5LookupCatalogue(2), nullptr);
    {
      const CC5CatalogueLookupScope inner(first, const_cast<unsigned char*>(b));
      EXPECT_EQ(CC5LookupCatalogue(1), b);
    }
    EXPECT_EQ(CC5LookupCatalogue(1), a);
  }
  EXPECT_EQ(CC5LookupCatalogue(1), nullptr);
}
