// A product's geometrical tolerance: the "CATTPSNonSemanticGDT" feature in
// the product spec list and its "DftGDT" body (rows, boxes and frame texts),
// activity, implicit leader, positions and leaders in the product drafting
// list; and products at release indexes 9 and 18 with a tolerance and a flag
// note closing through the module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"

namespace {

using annotation_test::Attributes;
using annotation_test::Lines;
using namespace product_annotation_test;
using setup_test::HostText;

constexpr const char* kGdtClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009AE000000000C000000000000000000000400000000";

// Two rows: a flatness (type 3) "0.1" whose references are not boxed, and a
// position (type 5) "0.2" with references "A" and "B"; upper "U", lower "L";
// at (10, 20), parallel to the screen, frame colour (-1, 0, 0).
std::unique_ptr<K7RDrwGeometricalTolerance> Tolerance() {
  auto gdt = std::make_unique<K7RDrwGeometricalTolerance>();
  gdt->toleranceRowCount = 2;
  gdt->toleranceRows = new K7RToleranceDetails[2];
  K7RToleranceDetails& flat = gdt->toleranceRows[0];
  flat.toleranceType = 3;
  flat.valueLineCount = 1;
  flat.valueLines = Lines({"0.1"});
  flat.referenceLineCounts[0] = 1;
  flat.referenceLines[0] = Lines({"X"});
  K7RToleranceDetails& position = gdt->toleranceRows[1];
  position.toleranceType = 5;
  position.valueLineCount = 1;
  position.valueLines = Lines({"0.2"});
  position.referenceLineCounts[0] = 1;
  position.referenceLines[0] = Lines({"A"});
  position.referenceLineCounts[1] = 1;
  position.referenceLines[1] = Lines({"B"});
  gdt->upperTextLineCount = 1;
  gdt->upperTextLines = Lines({"U"});
  gdt->lowerTextLineCount = 1;
  gdt->lowerTextLines = Lines({"L"});
  gdt->viewSet.annotationPosition[0] = 10.0;
  gdt->viewSet.annotationPosition[1] = 20.0;
  gdt->viewSet.shiftDistance = -1.0;
  gdt->viewSet.parallelToScreen = 1;
  gdt->textProperties.frameRed = -1;
  return gdt;
}

class ProductTolerance : public ProductAnnotationTest {
 protected:
  // The string id, as one byte, of the rich text of one line in the
  // tolerance's text properties (its default font, never underlined).
  static std::string RtfId(const CCatV5Product& p, const K7RDrwGeometricalTolerance& gdt, const char* line) {
    K7RTextProperties properties;
    properties.fontName = HostText("Monospac821 BT");
    properties.characterHeight = gdt.textProperties.characterHeight;
    K7RText* lines = Lines({line});
    const std::string rtf = p.BuildRtfTextLines(properties, 1, lines);
    std::free(lines[0].text);
    delete[] lines;
    const int id = p.FindAnnotationString(rtf.c_str());
    EXPECT_GT(id, 0) << line;
    return Byte(id);
  }
};

// Feature T = 7 after the five set-up objects and the view; body B = 10
// after the catalog manager, the standard and the view's seven drafting
// objects; then the activity (11), the implicit leader (12) and its
// position (13), and the tolerance's position (14).
TEST_F(ProductTolerance, FeatureBodyAndCompanionsByRelease) {
  for (int release : {9, 10, 11, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    auto gdt = Tolerance();
    ASSERT_EQ(product->AddTPSGeometricalTolerance(gdt.get(), 1), 7);
    ASSERT_EQ(c.specObjects.size(), 7u);
    ASSERT_EQ(c.draftingObjects.size(), 14u);
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(c.annotationCounters[5], 1);

    const SpecObjectEntry& t = At(c.specObjects, 7);
    EXPECT_EQ(t.Header->Kind, 3);
    EXPECT_EQ(t.Header->TypeName, "75a60f80400611d3a92c006094b99c4b.1");
    EXPECT_EQ(t.Header->EarlyType, "CATTPSNonSemanticGDT");
    EXPECT_EQ(t.Header->ClassTag, "81");
    EXPECT_EQ(t.Header->Stamp1, "808C2C0000");
    EXPECT_EQ(annotation_test::Blocks(t),
              (std::vector<std::string>{
                  "TTRSBloc/CATTPSTTRSData=81818181818100D5008282808A2C0000",
                  "AnnotBloc/CATTPSAnnotData=8182E981818182FE814481",
                  "CATIARelease/CATTPSCATIAReleaseData=8280BCCA0000818181818102D50081818281"}));
    EXPECT_EQ(t.Data->ClassSlot, 16u);
    EXPECT_EQ(t.Data->Path, release <= 10 ? "FE86" : "86");  // the set is object 5
    EXPECT_EQ(annotation_test::BlockValues(t),
              (std::vector<std::string>{"82FE8102",
                                        DraftingLink(10), ""}));
    ASSERT_EQ(t.Properties.size(), 2u);
    EXPECT_EQ(t.Properties[0].Name, "TPSDisplayParallelOnScreen");
    EXPECT_EQ(t.Properties[1].Name, "TPSZoomableOnScreen");
    EXPECT_EQ(t.Properties[1].Value, "8382");
    EXPECT_EQ(t.PropertyCount, 132);

    // The body: the first "DftGDT" of the product, classed by drawing type 3.
    const SpecObjectEntry& b = At(c.draftingObjects, 10);
    EXPECT_EQ(b.Header->TypeName, "DftGDT");
    EXPECT_EQ(b.Header->DescriptorMode, 229);
    EXPECT_EQ(b.Header->TypeDescriptor, kGdtClassBlock + p.EncodeIntHex(p.GetDrawingTypeIndex(3)));
    EXPECT_EQ(b.Header->HeaderFlags, 21);
    EXPECT_EQ(b.Header->InstanceNumber, 1u);
    EXPECT_EQ(b.Header->TypeFlagsB, 12);
    EXPECT_EQ(b.Header->TypeNameId, static_cast<std::uint32_t>(p.FindAnnotationString("DftGDT")));
    const std::string strings = "8581" + RtfId(p, *gdt, "0.1") + RtfId(p, *gdt, "0.2") + RtfId(p, *gdt, "A") +
                                RtfId(p, *gdt, "B") + "FE";
    EXPECT_EQ(Attributes(p, b),
              (std::vector<std::string>{
                  "OrientationReference=80D51E0000E8C01C:81FE",
                  "LeaderList=80162B0000E8E41A:FEFE",
                  "InactivationFlag=800E2B0000E8C41A:FEFE",
                  "ToleranceType=80942B0000E8E01C:83818486FE",
                  "BoxNumber=809F2B0000E8E01C:83818284FE",
                  "StringList=80A32B0000E8E012:" + strings,
                  "UpperText=807D2B0000E8C012:" + RtfId(p, *gdt, "U") + "FE",
                  "LowerText=80822B0000E8C012:" + RtfId(p, *gdt, "L") + "FE",
                  "AnchorPosition=80B42B0000E8C01C:83FE",  // a tolerance's default anchor is 1
                  "TextGlobalParameter=8056460000E8C01C:81FE",
                  "AnnPositionY=80381B0000E8C007:" + p.EncodeRealHex(20.0) + "FE",
                  "AnnAngle=809B390000E8C007:E8FE",
                  "AnnPositionX=80371B0000E8C007:" + p.EncodeRealHex(10.0) + "FE",
                  "AssocPos=80321B0000E8C41A:FEFEFE"}));
    EXPECT_EQ(b.Data->ClassSlot, 18u);
    EXPECT_EQ(b.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DftGDT")) + p.EncodeIntHex(9));
    EXPECT_EQ(Link(b, p, "LeaderList"), "8281" + p.EncodeIntHex(12) + "81|");
    EXPECT_EQ(Link(b, p, "InactivationFlag"), p.EncodeIntHex(11) + "|");
    EXPECT_EQ(Link(b, p, "AssocPos"), p.EncodeIntHex(14) + "FE|");
    // No standard properties in a product; the frame colour (-1, 0, 0) is white.
    ASSERT_EQ(b.Properties.size(), 2u);
    EXPECT_EQ(b.Properties[0].Value, "8EEA84050101");
    EXPECT_EQ(b.Properties[1].Value, "8EEE8439FFFFFF010100");
    EXPECT_EQ(b.PropertyCount, 132);

    // The companions.
    EXPECT_EQ(At(c.draftingObjects, 11).Header->TypeName, "Activity");
    EXPECT_EQ(At(c.draftingObjects, 12).Header->TypeName, "DrwLeader");
    const SpecObjectEntry& leaderPosition = At(c.draftingObjects, 13);
    EXPECT_EQ(leaderPosition.Header->TypeName, "DrwAssociativePosition");
    EXPECT_EQ(Link(leaderPosition, p, "PositionnalReference"), std::string("|") + kSpecLinkToFeature7);
    const SpecObjectEntry& position = At(c.draftingObjects, 14);
    EXPECT_EQ(position.Data->Path,
              p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativePosition")) + p.EncodeIntHex(10));
    EXPECT_EQ(Link(position, p, "PositionnalReference"), std::string("|") + kSpecLinkToFeature7);
  }
}

// A second tolerance of the product: its rows have no value line (no box, no
// string, "UpperText" coded after the id byte of its name), two explicit
// leaders (no implicit one): T = 8, B = 15, activity 16, position 17, the
// first leader 18 with its position 19, the second leader 20.
TEST_F(ProductTolerance, SecondToleranceWithoutBoxesAndWithLeaders) {
  auto product = Product(18);
  const CCatV5Product& p = *product;
  const ProductAnnotationContext& c = *product->m_annotationContext;
  product->AddTPSView(nullptr, true);
  ASSERT_EQ(product->AddTPSGeometricalTolerance(Tolerance().get(), 1), 7);
  auto gdt = Tolerance();
  for (int i = 0; i < 2; ++i) {
    K7RToleranceDetails& row = gdt->toleranceRows[i];
    for (int k = 0; k < row.valueLineCount; ++k) std::free(row.valueLines[k].text);
    delete[] row.valueLines;
    row.valueLines = nullptr;
    row.valueLineCount = 0;
  }
  gdt->viewSet.parallelToScreen = 0;
  SetLeaders(gdt->viewSet, 2, 2);
  ASSERT_EQ(product->AddTPSGeometricalTolerance(gdt.get(), 1), 8);
  ASSERT_EQ(c.draftingObjects.size(), 20u);
  EXPECT_EQ(At(c.specObjects, 8).Header->TypeName, "75a60f80400611d3a92c006094b99c4b.2");
  EXPECT_TRUE(At(c.specObjects, 8).Properties.empty());
  EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7, 8}));

  const SpecObjectEntry& b = At(c.draftingObjects, 15);
  EXPECT_FALSE(b.Header->TypeName.has_value());
  EXPECT_EQ(b.Header->NameId, static_cast<std::uint32_t>(p.FindAnnotationString("DftGDT")));
  EXPECT_EQ(b.Header->DescriptorMode, 253);
  EXPECT_EQ(b.Header->TypeDescriptor, p.EncodeIntHex(p.FindAnnotationTypeName("DftGDT")));
  const std::vector<std::string> attributes = Attributes(p, b);
  ASSERT_EQ(attributes.size(), 14u);
  EXPECT_EQ(attributes[4], "BoxNumber=809F2B0000E8E01C:83818181FE");
  EXPECT_EQ(attributes[5], "StringList=80A32B0000E8E012:81");
  EXPECT_EQ(attributes[6], "UpperText=" + Byte(p.FindAnnotationString("UpperText")) + "807D2B0000E8C012:" +
                               RtfId(p, *gdt, "U") + "FE");
  // No implicit leader's link: the links, then the leader list of both
  // leaders (the first with a position).
  ASSERT_EQ(b.Data->Attributes.size(), 3u);
  EXPECT_EQ(Link(b, p, "InactivationFlag"), p.EncodeIntHex(16) + "|");
  EXPECT_EQ(Link(b, p, "AssocPos"), p.EncodeIntHex(17) + "|");
  EXPECT_EQ(b.Data->Attributes[2].NameId, static_cast<std::uint32_t>(p.FindAnnotationString("LeaderList")));
  EXPECT_EQ(b.Data->Attributes[2].TypeCode, p.EncodeIntHex(2));
  EXPECT_EQ(b.Data->Attributes[2].Value, "81" + p.EncodeIntHex(18) + "81" + p.EncodeIntHex(20) + "81FE");
  EXPECT_EQ(At(c.draftingObjects, 18).Header->NameId, static_cast<std::uint32_t>(p.FindAnnotationString("DrwLeader")));
  EXPECT_EQ(At(c.draftingObjects, 19).Data->Path,
            p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativePosition")) + p.EncodeIntHex(18));
  EXPECT_EQ(At(c.draftingObjects, 20).Data->Path,
            p.EncodeIntHex(p.FindAnnotationTypeName("DrwLeader")) + p.EncodeIntHex(15));
}

// Without a context the writers write nothing.
TEST_F(ProductTolerance, NoContextWritesNothing) {
  auto product = PlainProduct(out.File("n.CATProduct"), K7R_V5R19);
  auto gdt = Tolerance();
  EXPECT_EQ(product->AddTPSGeometricalTolerance(gdt.get(), 1), 0);
  EXPECT_EQ(product->AddDrwGeometricalTolerance(gdt.get()), 0);
  EXPECT_EQ(product->m_annotationContext, nullptr);
}

// Products at index 9 and 18 with a tolerance and a flag note with two URL
// links, through the module: both taken (0), the product closed (1), the
// file carrying the tolerance's feature and body types.
TEST_F(ProductTolerance, ThroughTheModuleCloses) {
  ASSERT_NE(module, nullptr);
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string path = out.File("g.CATProduct");
    auto gdt = Tolerance();
    auto note = std::make_unique<K7RDrwFlagNote>();
    note->nameLineCount = 1;
    note->nameLines = Lines({"N"});
    note->linkCount = 2;
    note->links[0] = HostText("http://a.b");
    note->links[1] = HostText("http://c.d");
    ASSERT_EQ(CloseThroughModule(release, path, gdt.get(), note.get()), 1);
    const std::string file = test::ReadText(path);
    EXPECT_NE(file.find("CATTPSNonSemanticGDT"), std::string::npos);
    EXPECT_NE(file.find("DftGDT"), std::string::npos);
  }
}

}  // namespace
