// The storage properties of a part's own containers in the form CATIA saves
// them. Expected bytes come from format-facts/constant-blocks-real-files.md,
// section "CGMGeom storage property, release index 9" (the 240-byte raw form of
// V5R19, whose names and identifier are swapped for each container's here), and
// the lengths from format-facts/structure-real-vs-ours.md, section "CATPart,
// release index 9 (V5R19 SP2)": CATPrtCont 246, CATSeeBodyCont 254,
// CATBRepModeContainer 266, CATStdCont 246, CATCGRCont 246.
#include <gtest/gtest.h>

#include <string>

#include "cgr/CGRCont.h"
#include "core/containers/PartContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "tests/TestSupport.h"

namespace {

test::Bytes ToBytes(const std::string& hex) {
  test::Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

test::Bytes Text(const std::string& text) { return test::Bytes(text.begin(), text.end()); }

test::Bytes Cat(std::initializer_list<test::Bytes> parts) {
  test::Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The V5R19 CGMGeom storage property of the fact sheet, cut where its names
// and identifier stand: bytes 0-186 up to the first name's length byte.
const char* kHeadHex =
    "4E110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000341243415453746F7261676550726F706572"
    "7479800100000000220C000000340103003410434154556E69636F6465537472696E67A0020000000034";

// The real block for a container of the given name and identifier; byte 0 is
// 4E in the saved files up to V5R21 (most of them at V5R20 and V5R21), 4D in
// every saved file of V5-6R2015 and later.
test::Bytes RealShortForm(const std::string& name, const std::string& identifierHex, std::uint8_t first = 0x4E) {
  const test::Bytes id = ToBytes(identifierHex);
  test::Bytes head = ToBytes(kHeadHex);
  head[0] = first;
  return Cat({head, {static_cast<std::uint8_t>(name.size())}, Text(name),
              test::B({0x9F, 0xA0, 0x02, 0, 0, 0, 0, 0x34, static_cast<std::uint8_t>(name.size())}), Text(name),
              test::B({0x9F, 0x3B, 0x10}), id, test::B({0x9F, 0x36, 0x08}), Text("FINJPL  ")});
}

}  // namespace

TEST(StoragePropertyFormsTest, TheHeadTakenFromTheSheetGivesItsCgmGeomBlock) {
  // The sheet's whole block, as it stands there.
  const test::Bytes sheet = ToBytes(
      "4E110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000341243415453746F7261676550726F706572"
      "7479800100000000220C000000340103003410434154556E69636F6465537472696E67A00200000000340743474D4765"
      "6F6D9FA00200000000340743474D47656F6D9F3B100000000000003D045F7DAE3F000007189F360846494E4A504C2020");
  ASSERT_EQ(sheet.size(), 240u);
  EXPECT_EQ(RealShortForm("CGMGeom", "0000000000003D045F7DAE3F00000718"), sheet);
}

TEST(StoragePropertyFormsTest, PartContainersTakeTheRawFormAtEveryRelease) {
  struct Case {
    const char* name;
    const char* identifier;
    std::size_t bytes;
    bool StoragePropertyForms::*form;
  };
  const Case cases[] = {
      {"CATPrtCont", "0123456789ABCDEF0123456789ABCDEF", 246, &StoragePropertyForms::partSpec},
      {"CATSeeBodyCont", "F04075B50000052C4163D9340000028A", 254, &StoragePropertyForms::seeBody},
      {"CATBRepModeContainer", "F04075B50000052C4163D9340000028C", 266, &StoragePropertyForms::brepMode},
      {"CATStdCont", "F04075B50000052C4163D93500000310", 246, &StoragePropertyForms::standards},
      {"CATCGRCont", "F04075B50000052C4163D93E000003B0", 246, &StoragePropertyForms::cgr},
  };
  for (int r = 0; r < 19; ++r) {
    for (const Case& c : cases) {
      EXPECT_FALSE(StoragePropertyFormsAt(r).*c.form) << c.name << " " << r;
      const std::string built = StoragePropertyStream(c.name, c.name, IdentifierBytes(c.identifier), false, r);
      EXPECT_EQ(ToBytes(built), RealShortForm(c.name, c.identifier, r <= 11 ? 0x4E : 0x4D)) << c.name << " " << r;
      EXPECT_EQ(built.size() / 2, c.bytes) << c.name;
      EXPECT_EQ(StoragePropertyBytes(c.name, c.name, false), static_cast<int>(c.bytes)) << c.name;
    }
  }
}

TEST(StoragePropertyFormsTest, ContainersWriteTheRawFormBelowReleaseTen) {
  for (int r : {0, 6, 7, 9}) {
    CCatiaV5File doc;
    doc.m_releaseIndex = r;
    doc.m_idC = "0123456789abcdef0123456789abcdef";
    doc.m_idTextC = "1234567_89abcdef_1234567_89ab";
    doc.m_idTextC.resize(25);
    CPartSPEC spec;
    spec.BuildContent(doc);
    EXPECT_EQ(ToBytes(spec.m_storageProperty), RealShortForm("CATPrtCont", "0123456789ABCDEF0123456789ABCDEF")) << r;
    CSeeBody seeBody;
    seeBody.BuildContent(doc);
    // The see-body stream's last 8 bytes come first in its block.
    EXPECT_EQ(ToBytes(seeBody.m_storageProperty),
              Cat({test::Bytes(8, 0), RealShortForm("CATSeeBodyCont", "F04075B50000052C4163D9340000028A")}))
        << r;
    CBRepMode brepMode;
    brepMode.BuildContent(doc);
    const test::Bytes brep = ToBytes(brepMode.m_content);
    const test::Bytes realBRep = RealShortForm("CATBRepModeContainer", "F04075B50000052C4163D9340000028C");
    ASSERT_EQ(brep.size(), 266u + 142u) << r;
    EXPECT_EQ(test::Bytes(brep.begin(), brep.begin() + 266), realBRep) << r;
    CCGRCont cgr;
    ASSERT_EQ(cgr.BuildContent(doc), 0);
    const test::Bytes cgrBytes = ToBytes(cgr.m_content);
    ASSERT_EQ(cgrBytes.size(), 246u + 142u) << r;
    EXPECT_EQ(test::Bytes(cgrBytes.begin(), cgrBytes.begin() + 246),
              RealShortForm("CATCGRCont", "F04075B50000052C4163D93E000003B0"))
        << r;
  }
}
