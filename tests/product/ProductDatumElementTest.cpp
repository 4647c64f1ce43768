// A product's datum element: the non-semantic feature in the product spec
// list, its "DrwDatumFeature" body, text style, sub-text and label literal,
// leader and positions in the product drafting list and its V4 element, at
// release indexes 9, 10, 11 and 18; the product's text style and sub-text
// writers on their own; and products with datum elements closing through the
// module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"

namespace {

using annotation_test::Attributes;
using annotation_test::HostText;
using annotation_test::Links;
using annotation_test::NameOf;
using annotation_test::Properties;
using annotation_test::U32;
using annotation_test::Value;
using catv5::annotations::kDatumElementCounter;
using namespace product_annotation_test;

constexpr const char* kDatumFeatureClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000944000000000C000000000000000000000400000000";
constexpr const char* kTextStyleClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF00000001070000000500093B000000000C000000000000000000000400000000";
constexpr const char* kSubTextClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF00000001070000000500093A000000000C0000000000000000000004C52E8039";
constexpr const char* kLittSubTextClassBlock =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C000000000000000000000400000000";
// The product's "JeleV4Elt" value around the V4 element number.
std::string V4Link(std::uint32_t element) {
  return "81E52300000011036A678A5B00001E8C5A1000FA00000C5D07000000050001" + U32(element) + "054341544941FE";
}
// Doubles as their 8 little-endian bytes, and the reals "E6" + those bytes.
constexpr const char* kD10 = "0000000000002440";
constexpr const char* kD20 = "0000000000003440";
constexpr const char* kR7 = "E60000000000001C40";
constexpr const char* kR10 = "E60000000000002440";
constexpr const char* kR20 = "E60000000000003440";

// Datum "A" at (10, 20), anchor 4, shift 1, parallel to the screen; the
// implicit leader at (1, -1); "Arial", bold, red, height 7.
std::unique_ptr<K7RDrwDatumElement> Datum(const char* label = "A") {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = HostText(label);
  K7RViewSet& v = datum->viewSet;
  v.annotationPosition[0] = 10.0;
  v.annotationPosition[1] = 20.0;
  v.leaderPosition[0] = 1.0;
  v.leaderPosition[1] = -1.0;
  v.anchorPosition = 4;
  v.shiftDistance = 1.0;
  v.leaderFlag = 1;
  v.parallelToScreen = 1;
  K7RTextProperties& t = datum->textProperties;
  t.fontName = HostText("Arial");
  t.bold = 1;
  t.italic = 0;
  t.textRed = 255;
  t.textGreen = 0;
  t.textBlue = 0;
  t.characterHeight = 7.0;
  return datum;
}

class ProductDatumElement : public ProductAnnotationTest {
 protected:
  static std::string E(const CCatV5Product& p, int n) { return p.EncodeIntHex(n); }
  static std::string TypeId(const CCatV5Product& p, const char* type) {
    return p.EncodeIntHex(p.FindAnnotationTypeName(type));
  }
  // The string id as its one-byte back reference (ids below 254).
  static std::string IdByte(const CCatV5Product& p, const char* text) {
    const int id = p.FindAnnotationString(text);
    EXPECT_GT(id, 0) << text;
    EXPECT_LT(id, 254) << text;
    return Byte(id);
  }
  static int Occurrences(const CCatV5Product& p, const std::string& text) {
    int n = 0;
    for (int i = 0; i < p.GetAnnotationStringCount(); ++i) n += text == p.GetAnnotationString(i) ? 1 : 0;
    return n;
  }
};

// The V4 element of Datum() with the implicit leader: 63 words, element 3,
// font reference 49.
std::string ExpectedV4() {
  return std::string("3F000000") + "01000700" + "03000000" +
         // section 1: the annotation position
         "0100A00007000000" "0100010C0D010101" "1802020101010101" "0101010100020101" "0000000000000000" + kD10 + kD20 +
         // section 2: the fixed block
         "0200A1001800000007000000130000000700120000000100000000000000F03F000000000000144000000000000000000000000000001440"
         "000000000000000000000000000000000000000000000000CDCC4C3E0000803F0000004000000040000000400000003F0000A0400000003F"
         "00000000CDCC4C3ECDCCCC3DCDCCCC3D000000400000A040000000000000803F0000404000000000CDCC4C3E000000000000000000000A00"
         "000001010102010302020105010205040202060200000000" +
         // section 3
         "0300A200020000000300000020202020" +
         // section 4: one leader of one point at the leader position, anchor byte 9
         "0400A3000F000000" "0202010001010102" + std::string(80, '0') + "01000000" "00000000" "0000C8410000A040" "01" +
         "01020801" "09" "0100" "0101012020202020" "000000000000F03F" "000000000000F0BF" "0100" "010000000000" +
         "0801000000000000" +
         // section 5
         "0500A40002000000" "0201000000002020" +
         // section 6: height 7 / 3.5 = 2.0, one character, font 49, "A" and three zero bytes
         "0600A50007000000" "0201010000000100000060403333B33F" "00000040" "0000803F" "0100" "3100" +
         "0907050100000000000000000000" "0100" "41" "000000" +
         // section 7
         "0700A60004000000" "0201010001010000" "000005804F000100" "0700000100000000";
}

// Feature D = 7 after the five one-time objects and the view; body F = 10
// after the catalog manager, the standard and the view's seven objects; then
// activity 11, text style 12, sub-text 13, label literal 14, implicit leader
// 15, its position 16, label position 17.
TEST_F(ProductDatumElement, FeatureBodyAndObjectsByRelease) {
  for (int release : {9, 10, 11, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(c.annotationSetObject, 5);
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    ASSERT_EQ(c.draftingObjects.size(), 9u);
    auto datum = Datum();
    ASSERT_EQ(product->AddTPSDatumElement(datum.get(), true), 7);
    ASSERT_EQ(c.specObjects.size(), 7u);
    EXPECT_EQ(Types(p, c.draftingObjects, 10),
              (std::vector<std::string>{"DrwDatumFeature", "Activity", "DrwTextStyle", "DrwSubText", "LittSubText",
                                        "DrwLeader", "DrwAssociativePosition", "DrwAssociativePosition"}));
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(c.annotationCounters[kDatumElementCounter], 1);

    // The feature: the 32-digit name, the latest blocks, data code 16, no properties.
    const SpecObjectEntry& d = At(c.specObjects, 7);
    EXPECT_EQ(d.Header->Kind, 3);
    EXPECT_EQ(d.Header->TypeName, "7cecb0fca0ed11d3a94e006094b99c4b.1");
    EXPECT_EQ(d.Header->EarlyType, "CATTPSNonSemanticDatum");
    EXPECT_EQ(d.Header->ClassTag, "81");
    EXPECT_EQ(d.Header->Stamp1, "808C2C0000");
    EXPECT_EQ(annotation_test::Blocks(d),
              (std::vector<std::string>{"TTRSBloc/CATTPSTTRSData=81818181818100D5008282808A2C0000",
                                        "AnnotBloc/CATTPSAnnotDataUpgrade01=8183E7E781818182FE814481",
                                        "StatusBloc/CATTPSStatusData=8282818181818102D500838183",
                                        "CATIARelease/CATTPSCATIAReleaseData=8280BCCA0000818181818102D50081818281"}));
    EXPECT_EQ(d.Data->ClassSlot, 16u);
    EXPECT_EQ(d.Data->Path, release <= 10 ? "FE86" : "86");
    EXPECT_EQ(annotation_test::BlockValues(d), (std::vector<std::string>{"82FE8102", DraftingLink(10), ""}));
    EXPECT_TRUE(d.Data->Attributes.empty());
    EXPECT_TRUE(d.Properties.empty());
    EXPECT_EQ(d.PropertyCount, 132);

    // The body: the first of its type, classed by drawing type 3.
    const std::string g3 = E(p, p.GetDrawingTypeIndex(3));
    const SpecObjectEntry& f = At(c.draftingObjects, 10);
    EXPECT_EQ(f.Header->TypeName, "DrwDatumFeature");
    EXPECT_EQ(f.Header->DescriptorMode, 229);
    EXPECT_EQ(f.Header->TypeDescriptor, kDatumFeatureClassBlock + g3);
    EXPECT_EQ(f.Header->HeaderFlags, 0x35);
    EXPECT_EQ(f.Header->InstanceNumber, 1u);
    EXPECT_EQ(f.Header->TypeFlagsB, 12);
    EXPECT_EQ(f.Header->TypeNameId, static_cast<std::uint32_t>(p.FindAnnotationString("DrwDatumFeature")));
    EXPECT_EQ(Attributes(p, f),
              (std::vector<std::string>{"TextStyle=80D51A0000E8C41A:FEFE",
                                        "JeleV4Elt=80AA1B0000E8C018:" + V4Link(3),
                                        "LeaderList=8000460000E8E41A:FEFE",
                                        "HorzAnchor=80071B0000E8C41C:82FE",
                                        "VertAnchor=80081B0000E8C41C:82FE",
                                        "InactivationFlag=80CC1A0000E8C41A:FEFE",
                                        "TextLeaderList=80C91A0000E8E41A:FEFE",
                                        "SubtextList=80E71A0000E8E41A:FEFE",
                                        "AnnPositionY=80A01B0000E8C407:" + std::string(kR20) + "FE",
                                        "AnnAngle=809A1B0000E8C407:E8FE",
                                        "AnnPositionX=809F1B0000E8C407:" + std::string(kR10) + "FE",
                                        "AssocPos=80401B0000E8C41A:FEFEFE"}));
    EXPECT_EQ(f.Data->ClassSlot, 18u);
    EXPECT_EQ(f.Data->Path, TypeId(p, "DrwDatumFeature") + "8A");  // E(F - 1) = E(9)
    // TextStyle F + 2 = 12, LeaderList F + 5 = 15, activity 11, sub-text 13, AssocPos F + 7 = 17.
    EXPECT_EQ(Links(p, f), (std::vector<std::string>{"TextStyle:8D", "LeaderList:82819081", "InactivationFlag:8C",
                                                     "SubtextList:8281=8E81", "AssocPos:92FE"}));
    EXPECT_EQ(Properties(p, f), (std::vector<std::string>{"VPGlobal=8EEA84C4FF00"}));
    EXPECT_EQ(f.PropertyCount, 132);

    // The text style: the font entered first, then referred to.
    const SpecObjectEntry& style = At(c.draftingObjects, 12);
    EXPECT_EQ(style.Header->TypeName, "DrwTextStyle");
    EXPECT_EQ(style.Header->TypeDescriptor, kTextStyleClassBlock + g3);
    EXPECT_EQ(style.Header->HeaderFlags, 0x25);
    EXPECT_EQ(style.Header->TypeFlagsB, 12);
    EXPECT_EQ(Attributes(p, style),
              (std::vector<std::string>{"CharHeight=80FC1A0000E8C407:" + std::string(kR7) + "FE",
                                        "CharSpacing=80FF1A0000E8C407:E6000000000000D03FFE",
                                        "PoliceName=80FB1A0000E8C412:" + IdByte(p, "Arial") + "FE",
                                        "CharWidth=80FD1A0000E8C407:E60000000000000840FE",
                                        "Color=80061B0000E8C41C:80FF0000FFFE",
                                        "CharSlant=80FE1A0000E8C407:E8FE",
                                        "CharFixedRatioMode=80001B0000E8C41C:82FE",
                                        "Bold=80011B0000E8C408:82FE",
                                        "Italic=80021B0000E8C408:81FEFE"}));
    EXPECT_EQ(style.Data->ClassSlot, 18u);
    EXPECT_EQ(style.Data->Path, TypeId(p, "DrwTextStyle") + E(p, 10));
    EXPECT_TRUE(style.Properties.empty());

    // The sub-text names its literal (14); the literal names the sub-text (13).
    const SpecObjectEntry& sub = At(c.draftingObjects, 13);
    EXPECT_EQ(sub.Header->TypeDescriptor, kSubTextClassBlock + g3);
    EXPECT_EQ(sub.Header->HeaderFlags, 0x35);
    EXPECT_EQ(Attributes(p, sub), (std::vector<std::string>{"TextString=80D71A0000E8C41A:FEFEFE"}));
    EXPECT_EQ(sub.Data->Path, TypeId(p, "DrwSubText") + E(p, 10));
    EXPECT_EQ(Links(p, sub), (std::vector<std::string>{"TextString:8FFE"}));
    EXPECT_TRUE(sub.Properties.empty());

    const SpecObjectEntry& literal = At(c.draftingObjects, 14);
    EXPECT_EQ(literal.Header->Kind, 2);
    EXPECT_EQ(literal.Header->TypeName, "LittSubText");
    EXPECT_EQ(NameOf(p, literal.Header->SecondTypeName, literal.Header->TypeNameId), "String");
    EXPECT_EQ(literal.Header->DescriptorMode, 229);
    EXPECT_EQ(literal.Header->TypeDescriptor, kLittSubTextClassBlock + E(p, p.GetDrawingTypeIndex(7)));
    EXPECT_EQ(literal.Header->LiteralHex, "849382FE");
    EXPECT_EQ(literal.Header->LiteralText, "A");
    EXPECT_EQ(literal.Header->HeaderFlags, 0);
    EXPECT_EQ(literal.Header->TypeFlagsB, 0);
    EXPECT_EQ(literal.Data->ClassSlot, 18u);
    EXPECT_EQ(literal.Data->Path, TypeId(p, "LittSubText") + E(p, 13));
    EXPECT_TRUE(literal.Properties.empty());
    EXPECT_EQ(Occurrences(p, "A"), 1);

    // The implicit leader (attached to and owned by F), its position and the label's.
    const SpecObjectEntry& leader = At(c.draftingObjects, 15);
    EXPECT_EQ(Value(p, leader, "XList"), "8281E7FE");
    EXPECT_EQ(Value(p, leader, "YList"), "8281E9FE");
    EXPECT_EQ(leader.Data->Path, TypeId(p, "DrwLeader") + E(p, 10));
    const std::string position = TypeId(p, "DrwAssociativePosition");
    const SpecObjectEntry& leaderPosition = At(c.draftingObjects, 16);
    EXPECT_EQ(Value(p, leaderPosition, "XViewCoord"), "E7FE");
    EXPECT_EQ(Value(p, leaderPosition, "ProjectingMode"), "81FE");
    EXPECT_EQ(leaderPosition.Data->Path, position + E(p, 15));
    const SpecObjectEntry& label = At(c.draftingObjects, 17);
    EXPECT_EQ(Value(p, label, "XLocal"), std::string(kR10) + "FE");
    EXPECT_EQ(Value(p, label, "ProjectingMode"), "82FE");
    EXPECT_EQ(label.Data->Path, position + E(p, 10));
    EXPECT_EQ(Links(p, label), (std::vector<std::string>{std::string("PositionnalReference:=") + kSpecLinkToFeature7}));

    // The V4 element, its font registered.
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0], ExpectedV4());
    EXPECT_EQ(c.v4ElementCounter, 4u);
    ASSERT_EQ(c.fonts.size(), 1u);
  }
}

// Two datum elements with the same label: both written; the second counts on
// (".2", V4 element 4) and refers to the registered types and label; font
// names that differ in case share one font.
TEST_F(ProductDatumElement, SameLabelTwice) {
  auto product = Product(18);
  const CCatV5Product& p = *product;
  const ProductAnnotationContext& c = *product->m_annotationContext;
  product->AddTPSView(nullptr, true);
  auto first = Datum();
  ASSERT_EQ(product->AddTPSDatumElement(first.get(), true), 7);
  product->AddTPSView(nullptr, true);
  auto second = Datum();
  std::free(second->textProperties.fontName);
  second->textProperties.fontName = HostText("ARIAL");
  ASSERT_EQ(product->AddTPSDatumElement(second.get(), true), 9);
  EXPECT_EQ(At(c.specObjects, 9).Header->TypeName, "7cecb0fca0ed11d3a94e006094b99c4b.2");
  EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7, 9}));
  // Second body: 17 + 7 view objects + 1 = 25.
  const SpecObjectEntry& f = At(c.draftingObjects, 25);
  EXPECT_FALSE(f.Header->TypeName.has_value());
  EXPECT_EQ(f.Header->NameId, static_cast<std::uint32_t>(p.FindAnnotationString("DrwDatumFeature")));
  EXPECT_EQ(f.Header->DescriptorMode, 253);
  EXPECT_EQ(f.Header->TypeDescriptor, TypeId(p, "DrwDatumFeature"));
  EXPECT_EQ(Value(p, f, "JeleV4Elt"), V4Link(4));
  EXPECT_EQ(annotation_test::BlockValues(At(c.specObjects, 9))[1], DraftingLink(25));
  const SpecObjectEntry& literal = At(c.draftingObjects, 29);
  EXPECT_EQ(literal.Header->DescriptorMode, 253);
  EXPECT_EQ(literal.Header->TypeDescriptor, TypeId(p, "LittSubText"));
  EXPECT_EQ(literal.Header->LiteralText, "A");
  EXPECT_EQ(Occurrences(p, "A"), 1);
  // Each text style enters its own spelling of the font name.
  EXPECT_EQ(Occurrences(p, "Arial"), 1);
  EXPECT_EQ(Occurrences(p, "ARIAL"), 1);
  EXPECT_EQ(Value(p, At(c.draftingObjects, 27), "PoliceName"), IdByte(p, "ARIAL") + "FE");
  // One font for both spellings: both V4 elements cite font 49 (section 6 at byte 412, the font at 446).
  ASSERT_EQ(c.texts.size(), 2u);
  EXPECT_EQ(c.texts[1].substr(16, 8), U32(4));
  EXPECT_EQ(c.texts[1].substr(824, 8), "0600A500");
  EXPECT_EQ(c.texts[1].substr(892, 4), "3100");
  EXPECT_EQ(c.v4ElementCounter, 5u);
  EXPECT_EQ(c.fonts.size(), 1u);
}

// Without the implicit leader the label position follows the literal (F + 5);
// with leaders the leader list follows it and the body's "AssocPos" ends
// without "FE". The V4 element's first word: 57, 57 + Q.
TEST_F(ProductDatumElement, LeadersAndNoLeader) {
  struct Case {
    const char* name;
    unsigned char leaderFlag;
    std::vector<int> leaders;
    std::vector<std::string> types;  // after the literal
    std::string assocPos;
    std::uint32_t words;
  };
  const Case cases[] = {
      {"no leader", 0, {}, {"DrwAssociativePosition"}, "AssocPos:90FE", 57},
      // Q = (3 x 2 + 3) + (3 x 3 + 3) = 21.
      {"two leaders",
       1,
       {2, 3},
       {"DrwAssociativePosition", "DrwLeader", "DrwAssociativePosition", "DrwLeader"},
       "AssocPos:90",
       78},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto product = Product(9);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    product->AddTPSView(nullptr, true);
    auto datum = Datum();
    datum->viewSet.leaderFlag = k.leaderFlag;
    if (!k.leaders.empty()) SetLeaders(datum->viewSet, k.leaders);
    ASSERT_EQ(product->AddTPSDatumElement(datum.get(), true), 7);
    std::vector<std::string> expected = {"DrwDatumFeature", "Activity", "DrwTextStyle", "DrwSubText", "LittSubText"};
    expected.insert(expected.end(), k.types.begin(), k.types.end());
    EXPECT_EQ(Types(p, c.draftingObjects, 10), expected);
    const std::vector<std::string> links = Links(p, At(c.draftingObjects, 10));
    EXPECT_NE(std::find(links.begin(), links.end(), k.assocPos), links.end());
    const bool listed = std::any_of(links.begin(), links.end(),
                                    [](const std::string& l) { return l.rfind("LeaderList:", 0) == 0; });
    EXPECT_EQ(listed, !k.leaders.empty());
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0].substr(0, 8), U32(k.words));
    EXPECT_EQ(c.texts[0].size(), (k.words * 8 - 4) * 2);
  }
}

// The text style and sub-text writers on their own: a missing font gives
// "Monospac821 BT", each style enters its font once more; a null sub-text is
// the empty string (0x37), a text is registered once.
TEST_F(ProductDatumElement, TextStyleAndSubTexts) {
  auto product = Product(9);
  const CCatV5Product& p = *product;
  const ProductAnnotationContext& c = *product->m_annotationContext;
  K7RTextProperties plain;
  ASSERT_EQ(product->AddDrwTextStyle(&plain), 3);
  const int strings = p.GetAnnotationStringCount();
  ASSERT_EQ(product->AddDrwTextStyle(nullptr), 4);
  EXPECT_EQ(p.GetAnnotationStringCount(), strings + 1);
  const SpecObjectEntry& second = At(c.draftingObjects, 4);
  EXPECT_EQ(second.Header->DescriptorMode, 253);
  EXPECT_EQ(Value(p, second, "PoliceName"), IdByte(p, "Monospac821 BT") + "FE");
  EXPECT_EQ(Value(p, second, "Color"), "80FF000000FE");
  EXPECT_EQ(second.Data->Path, TypeId(p, "DrwTextStyle") + E(p, 2));

  EXPECT_EQ(product->AddDrwSubText(7), 0);
  EXPECT_EQ(product->AddLittSubText(nullptr), 0);
  EXPECT_EQ(product->AddDrwSubText(7), 0);
  EXPECT_EQ(product->AddLittSubText("Ra 3.2"), 0);
  EXPECT_EQ(product->AddDrwSubText(7), 0);
  EXPECT_EQ(product->AddLittSubText("Ra 3.2"), 0);
  ASSERT_EQ(c.draftingObjects.size(), 10u);
  EXPECT_EQ(Links(p, At(c.draftingObjects, 5)), (std::vector<std::string>{"TextString:" + E(p, 6) + "FE"}));
  EXPECT_EQ(At(c.draftingObjects, 5).Data->Path, TypeId(p, "DrwSubText") + E(p, 7));
  const SpecObjectEntry& empty = At(c.draftingObjects, 6);
  EXPECT_EQ(empty.Header->LiteralHex, "849382FE37");
  EXPECT_FALSE(empty.Header->LiteralText.has_value());
  EXPECT_EQ(empty.Data->Path, TypeId(p, "LittSubText") + E(p, 5));
  const SpecObjectEntry& text = At(c.draftingObjects, 10);
  EXPECT_EQ(text.Header->LiteralHex, "849382FE");
  EXPECT_EQ(text.Header->LiteralText, "Ra 3.2");
  EXPECT_EQ(text.Header->NameId, static_cast<std::uint32_t>(p.FindAnnotationString("LittSubText")));
  EXPECT_EQ(text.Header->DescriptorMode, 253);
  EXPECT_EQ(Occurrences(p, "Ra 3.2"), 1);
}

// Without a context (no annotation step yet) the writers write nothing.
TEST_F(ProductDatumElement, NoContextWritesNothing) {
  auto product = PlainProduct(out.File("n.CATProduct"), K7R_V5R19);
  auto datum = Datum();
  EXPECT_EQ(product->AddTPSDatumElement(datum.get(), true), 0);
  EXPECT_EQ(product->AddDrwDatumFeature(datum.get()), 0);
  EXPECT_EQ(product->AddDrwTextStyle(&datum->textProperties), 0);
  EXPECT_EQ(product->AddDrwSubText(1), 0);
  EXPECT_EQ(product->AddLittSubText("A"), 0);
  EXPECT_EQ(product->m_annotationContext, nullptr);
}

// Products with two datum elements of one label through the module: taken
// (0), kept until the close and written there (1).
TEST_F(ProductDatumElement, ThroughTheModuleCloses) {
  ASSERT_NE(module, nullptr);
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string path = out.File("d.CATProduct");
    auto datum = Datum();
    SetLeaders(datum->viewSet, {2});
    ASSERT_EQ(CloseThroughModule(release, path, datum.get(), Datum().get()), 1);

    // The written file carries the second feature's name and the body's type name.
    const std::string bytes = test::ReadText(path);
    const bool feature = bytes.find("7cecb0fca0ed11d3a94e006094b99c4b.2") != std::string::npos;
    const bool body = bytes.find("DrwDatumFeature") != std::string::npos;
    EXPECT_TRUE(feature);
    EXPECT_TRUE(body);
  }
}

// The annotation step writes a kept datum element: its view, then its feature.
TEST_F(ProductDatumElement, WrittenByTheAnnotationStep) {
  auto product = NewProduct(out.File("w.CATProduct"), K7R_V5R20);
  ASSERT_EQ(product->SetAnnotation(Datum().get()), 0);
  ASSERT_EQ(product->WriteAnnotations(), 0);
  const ProductAnnotationContext& c = *product->m_annotationContext;
  EXPECT_TRUE(product->m_productAnnotations.empty());
  ASSERT_EQ(c.specObjects.size(), 7u);
  EXPECT_EQ(At(c.specObjects, 7).Header->EarlyType, "CATTPSNonSemanticDatum");
  EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(c.texts.size(), 1u);
  EXPECT_TRUE(CCatV5Product::HasProductAnnotationWriter(ProductAnnotationEntry::kDatumElement));
}

}  // namespace
