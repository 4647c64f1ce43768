// A product's datum target: the non-semantic feature in the product spec
// list, its drafting object, companions and V4 element in the product's lists,
// at release indexes 9, 15 (text style and sub-texts) and 18 (frame); the
// product's length parameters; and a product with one datum target closing
// through the module.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"

namespace {

using annotation_test::Attributes;
using annotation_test::HostText;
using annotation_test::Links;
using annotation_test::Properties;
using annotation_test::Value;
using catv5::annotations::kNonSemanticDatumTargetCounter;
using catv5::annotations::kSemanticDatumTargetCounter;
using namespace product_annotation_test;

constexpr const char* kDrwDatumTargetClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000941000000000C000000000000000000000400000000";
constexpr const char* kDftDatumTargetClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009BF000000000C000000000000000000000400000000";

// A non-semantic target "U" / "A1" at (10, 20), anchor 5, no leader, text colour (1, 2, 171).
std::unique_ptr<K7RDrwDatumTarget> Target() {
  auto target = std::make_unique<K7RDrwDatumTarget>();
  target->targetType = 2;
  target->nonSemantic.upperText = HostText("U");
  target->datumLabel = HostText("A1");
  target->viewSet.annotationPosition[0] = 10.0;
  target->viewSet.annotationPosition[1] = 20.0;
  target->viewSet.parallelToScreen = 1;
  target->viewSet.anchorPosition = 5;
  target->viewSet.leaderFlag = 0;
  target->textProperties.textRed = 1;
  target->textProperties.textGreen = 2;
  target->textProperties.textBlue = 171;
  return target;
}

class ProductDatumTarget : public ProductAnnotationTest {};

// Feature N = 7 after the five set-up objects and the view; drafting object
// D = 10 after the catalog manager, the standard and the view's seven objects.
TEST_F(ProductDatumTarget, FeatureBodyAndCompanionsByRelease) {
  for (int release : {9, 15, 18}) {
    SCOPED_TRACE(release);
    const bool framed = release >= 16;
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    auto target = Target();
    std::uint8_t found = 0;
    ASSERT_EQ(product->AddTPSDatumTarget(target.get(), found, true), 7);
    EXPECT_EQ(found, 0);
    ASSERT_EQ(c.specObjects.size(), 7u);
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(c.annotationCounters[kNonSemanticDatumTargetCounter], 1);
    EXPECT_EQ(c.annotationCounters[kSemanticDatumTargetCounter], 0);
    EXPECT_LT(p.FindPartSpecName("AnnotationDatumTarget"), 1);

    const SpecObjectEntry& f = At(c.specObjects, 7);
    EXPECT_EQ(f.Header->Kind, 3);
    EXPECT_EQ(f.Header->TypeName, "a78a75cb3c8811d494b10004ac96129f.1");
    EXPECT_EQ(f.Header->EarlyType, "CATTPSNonSemanticTarget");
    EXPECT_EQ(f.Header->Stamp1, "808C2C0000");
    EXPECT_EQ(annotation_test::Blocks(f),
              (std::vector<std::string>{"TTRSBloc/CATTPSTTRSData=81818181818100D5008282808A2C0000",
                                        "AnnotBloc/CATTPSAnnotData=8182E881818182FE814481",
                                        "CATIARelease/CATTPSCATIAReleaseData=8280BCCA0000818181818102D50081818281"}));
    EXPECT_EQ(f.Data->ClassSlot, 16u);
    EXPECT_EQ(f.Data->Path, release <= 10 ? "FE86" : "86");  // the set is object 5
    EXPECT_EQ(annotation_test::BlockValues(f), (std::vector<std::string>{"82FE8102", DraftingLink(10), ""}));
    EXPECT_TRUE(f.Properties.empty());  // also parallel to the screen
    EXPECT_EQ(f.PropertyCount, 132);

    // The drafting object, the first of its type in the product.
    const SpecObjectEntry& d = At(c.draftingObjects, 10);
    const std::string g3 = p.EncodeIntHex(p.GetDrawingTypeIndex(3));
    const char* type = framed ? "DftDatumTarget" : "DrwDatumTarget";
    EXPECT_EQ(d.Header->TypeName, type);
    EXPECT_EQ(d.Header->DescriptorMode, 229);
    EXPECT_EQ(d.Header->TypeDescriptor, (framed ? kDftDatumTargetClassBlock : kDrwDatumTargetClassBlock) + g3);
    EXPECT_EQ(d.Header->HeaderFlags, 0x35);
    EXPECT_EQ(d.Header->TypeFlagsB, 12);
    EXPECT_EQ(d.Header->TypeNameId, static_cast<std::uint32_t>(p.FindAnnotationString(type)));
    EXPECT_EQ(d.Data->ClassSlot, 18u);
    EXPECT_EQ(d.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName(type)) + "8A");
    if (!framed) {
      EXPECT_EQ(Attributes(p, d).size(), 13u);
      EXPECT_EQ(Value(p, d, "JeleV4Elt"),
                "81E52300000011036A678A5B00001E8C5A1000FA00000C5D07000000050001" "03000000" "054341544941FE");
      EXPECT_EQ(Value(p, d, "HasDiameter"), "81FE");
      EXPECT_EQ(Value(p, d, "HorzAnchor"), "82FE");
      EXPECT_EQ(Value(p, d, "VertAnchor"), "81FE");
      EXPECT_EQ(Links(p, d), (std::vector<std::string>{"TextStyle:8D", "InactivationFlag:8C",
                                                       "SubtextList:8381=8E819081", "AssocPos:92FE"}));
      EXPECT_EQ(Properties(p, d), (std::vector<std::string>{"VPGlobal=8EEA84C4FF00"}));
    } else {
      EXPECT_EQ(Attributes(p, d).size(), 11u);
      EXPECT_EQ(Value(p, d, "AnchorPos"), "9BFE");  // anchor 5 + 21
      EXPECT_EQ(Links(p, d), (std::vector<std::string>{"InactivationFlag:8C", "GlobalTextFrame:=8D", "AssocPos:8EFE"}));
      EXPECT_EQ(Properties(p, d), (std::vector<std::string>{"VPGlobal=8EEA84C4FF00", "VPLine=8EEB8401" "01" "02" "AB"}));
    }
    EXPECT_EQ(d.PropertyCount, 132);  // no standard properties in a product

    // The objects D names, in its order, and the position linked to N - 2.
    const std::vector<std::string> companions =
        framed ? std::vector<std::string>{"Activity", "DrwAnnFrame", "DrwAssociativePosition"}
               : std::vector<std::string>{"Activity",    "DrwTextStyle", "DrwSubText",            "LittSubText",
                                          "DrwSubText",  "LittSubText",  "DrwAssociativePosition"};
    EXPECT_EQ(Types(p, c.draftingObjects, 11), companions);
    const SpecObjectEntry& position = At(c.draftingObjects, c.draftingObjects.size());
    EXPECT_EQ(Value(p, position, "ProjectingMode"), "82FE");
    EXPECT_EQ(position.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativePosition")) + "8B");
    EXPECT_EQ(Links(p, position), (std::vector<std::string>{std::string("PositionnalReference:=") + kSpecLinkToFeature7}));
    if (framed) {
      EXPECT_EQ(Value(p, At(c.draftingObjects, 12), "DescriptNo"), "85FEFE");  // frame kind 4
    } else {
      EXPECT_EQ(At(c.draftingObjects, 14).Header->LiteralText, "U");
      EXPECT_EQ(At(c.draftingObjects, 16).Header->LiteralText, "A1");
    }

    // The product's font list and V4 element: one text word (two 4-byte
    // texts), 76 words, element 3, font reference 49 for both texts.
    ASSERT_EQ(c.fonts.size(), 1u);
    EXPECT_EQ(c.fonts[0].fontName, "Monospac821 BT");
    EXPECT_EQ(c.v4FontDescriptors.size(), 1u);
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.v4ElementCounter, 4u);
    const std::string& v4 = c.texts[0];
    EXPECT_EQ(v4.substr(0, 24), "4C000000" "01000700" "03000000");
    EXPECT_NE(v4.find("0100" "3100" "0907050100000000000000000000" "0100" "55" "000000"), std::string::npos);
    EXPECT_NE(v4.find("0200" "3100" "0907050100000000000000000000" "0200" "4131" "0000"), std::string::npos);
  }
}

// The implicit leader adds the leader and its position before the position of
// D. A second target counts on and refers to its type; a target of type 1
// handed to the writer still takes the non-semantic name, blocks and data.
TEST_F(ProductDatumTarget, ImplicitLeaderAndFurtherTargets) {
  for (int release : {15, 18}) {
    SCOPED_TRACE(release);
    const bool framed = release >= 16;
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    std::uint8_t found = 0;
    product->AddTPSView(nullptr, true);
    auto first = Target();
    first->viewSet.leaderFlag = 1;
    ASSERT_EQ(product->AddTPSDatumTarget(first.get(), found, true), 7);
    const SpecObjectEntry& d = At(c.draftingObjects, 10);
    const std::vector<std::string> names = Links(p, d);
    if (!framed) {
      EXPECT_EQ(names, (std::vector<std::string>{"TextStyle:8D", "LeaderList:82819281", "InactivationFlag:8C",
                                                 "SubtextList:8381=8E819081", "AssocPos:94FE"}));
      EXPECT_EQ(Types(p, c.draftingObjects, 17),
                (std::vector<std::string>{"DrwLeader", "DrwAssociativePosition", "DrwAssociativePosition"}));
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{"LeaderList:82818E81", "InactivationFlag:8C", "GlobalTextFrame:=8D",
                                                 "AssocPos:90FE"}));
      EXPECT_EQ(Types(p, c.draftingObjects, 13),
                (std::vector<std::string>{"DrwLeader", "DrwAssociativePosition", "DrwAssociativePosition"}));
    }

    // The second view's seven drafting objects follow the first target's last object.
    ASSERT_EQ(product->AddTPSView(nullptr, true), 8);
    const std::size_t body = framed ? 23 : 27;
    ASSERT_EQ(c.draftingObjects.size() + 1, body);
    auto semantic = Target();
    semantic->targetType = 1;
    semantic->semantic.targetForm = 2;
    ASSERT_EQ(product->AddTPSDatumTarget(semantic.get(), found, false), 9);
    EXPECT_EQ(found, 0);
    const SpecObjectEntry& f = At(c.specObjects, 9);
    EXPECT_EQ(f.Header->TypeName, "a78a75cb3c8811d494b10004ac96129f.2");
    EXPECT_EQ(f.Header->EarlyType, "CATTPSTarget");
    EXPECT_EQ(f.Header->DataBlocks.size(), 3u);
    EXPECT_EQ(annotation_test::BlockValues(f),
              (std::vector<std::string>{"82FE8102", DraftingLink(static_cast<std::uint32_t>(body)), ""}));
    EXPECT_EQ(c.annotationCounters[kNonSemanticDatumTargetCounter], 2);
    EXPECT_EQ(c.annotationCounters[kSemanticDatumTargetCounter], 0);
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7, 9}));
    const SpecObjectEntry& d2 = At(c.draftingObjects, body);
    EXPECT_FALSE(d2.Header->TypeName.has_value());
    EXPECT_EQ(d2.Header->DescriptorMode, 253);
    EXPECT_EQ(d2.Header->TypeDescriptor, p.EncodeIntHex(p.FindAnnotationTypeName(framed ? "DftDatumTarget" : "DrwDatumTarget")));
    if (!framed) {
      EXPECT_EQ(Value(p, d2, "JeleV4Elt"),
                "81E52300000011036A678A5B00001E8C5A1000FA00000C5D07000000050001" "04000000" "054341544941FE");
      EXPECT_EQ(Value(p, d2, "HasDiameter"), "82FE");  // type 1, form 2
      EXPECT_EQ(At(c.draftingObjects, body + 4).Header->LiteralText, "U");  // the upper text, not a dimension
    }
    EXPECT_EQ(c.texts.size(), 2u);
    EXPECT_EQ(c.fonts.size(), 1u);
  }
}

// A target with one leader of two points: after the position of D, the leader
// list (the leader and the position on its first point); D's position link
// loses its closing "FE" and D gains the list's link.
TEST_F(ProductDatumTarget, LeaderList) {
  for (int release : {9, 18}) {
    SCOPED_TRACE(release);
    const bool framed = release >= 16;
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    product->AddTPSView(nullptr, true);
    auto target = Target();
    SetLeaders(target->viewSet, {2});
    std::uint8_t found = 0;
    ASSERT_EQ(product->AddTPSDatumTarget(target.get(), found, true), 7);
    const std::size_t position = framed ? 13 : 17;
    EXPECT_EQ(Types(p, c.draftingObjects, position),
              (std::vector<std::string>{"DrwAssociativePosition", "DrwLeader", "DrwAssociativePosition"}));
    // The leader list names its one leader (18 or 14) on D.
    const std::vector<std::string> links = Links(p, At(c.draftingObjects, 10));
    ASSERT_GE(links.size(), 2u);
    EXPECT_EQ(links[links.size() - 2], framed ? "AssocPos:8E" : "AssocPos:92");
    EXPECT_EQ(links.back(), framed ? "LeaderList:82=818F81FE" : "LeaderList:82=819381FE");
  }
}

// The product's "FirstDim" and "SecondDim": the class under the annotation
// extension names (none in the part spec names), data code 18 at every index,
// no properties; values clamped to 0 and 1e12.
TEST_F(ProductDatumTarget, DimensionParameters) {
  struct Case {
    int release;
    const char* classBlock;
  };
  const std::string early =
      "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000938000000000C000000000000000000000400000000";
  const std::string late =
      "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000037000C00000000000000"
      "0000000400000000";
  const Case cases[] = {{9, "8A"}, {11, ""}, {13, nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.release);
    auto product = Product(k.release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    product->AddTPSView(nullptr, true);
    auto target = Target();
    std::uint8_t found = 0;
    ASSERT_EQ(product->AddTPSDatumTarget(target.get(), found, true), 7);
    ASSERT_EQ(product->AddTPSDimensionParameter(-3.0, true), 8);
    ASSERT_EQ(product->AddTPSDimensionParameter(5e12, false), 9);
    const int id = p.FindAnnotationExtensionName("FirstDim");
    ASSERT_GT(id, 0);
    EXPECT_LT(p.FindPartSpecObjectName("FirstDim"), 1);
    EXPECT_LT(p.FindPartSpecName("FirstDim"), 1);
    EXPECT_LT(p.FindPartSpecName("SecondDim"), 1);

    const SpecObjectEntry& first = At(c.specObjects, 8);
    EXPECT_EQ(first.Header->Kind, 2);
    EXPECT_EQ(first.Header->HeaderFlags, 16);
    EXPECT_EQ(first.Header->TypeName, "FirstDim");
    EXPECT_EQ(first.Header->SecondTypeName, "LENGHT");
    EXPECT_EQ(first.Header->DescriptorMode, 229);
    EXPECT_EQ(first.Header->TypeDescriptor, k.classBlock != nullptr ? early + k.classBlock : late);
    EXPECT_EQ(first.Header->TypeCatalogue, 9u);
    EXPECT_EQ(first.Header->TypeNameId, static_cast<std::uint32_t>(id));
    EXPECT_EQ(first.Header->LiteralHex, "849682");
    EXPECT_EQ(first.Header->LiteralText, "LENGHT");
    EXPECT_EQ(first.Header->LiteralReal, 0.0);
    EXPECT_EQ(first.Header->HasLiteralReal, 1);
    EXPECT_EQ(Attributes(p, first),
              (std::vector<std::string>{"Range=806E230000E8E007:8581E8E7E6000000A2941A6D42E7FEFE"}));
    EXPECT_EQ(first.Data->ClassSlot, 18u);
    EXPECT_EQ(first.Data->Path, p.EncodeIntHex(id) + "88");  // owner 7
    EXPECT_TRUE(first.Properties.empty());

    const SpecObjectEntry& second = At(c.specObjects, 9);
    EXPECT_EQ(second.Header->TypeName, "SecondDim");
    EXPECT_EQ(second.Header->DescriptorMode, 253);
    EXPECT_EQ(second.Header->TypeDescriptor, p.EncodeIntHex(id));
    EXPECT_EQ(second.Header->TypeNameId, static_cast<std::uint32_t>(id));
    EXPECT_EQ(second.Header->LiteralReal, 1e12);
    EXPECT_EQ(second.Data->Path, p.EncodeIntHex(id) + "88");
    // The parameters are not annotations of the set.
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
  }
}

// Without a context (no annotation step yet) the writers write nothing.
TEST_F(ProductDatumTarget, NoContextWritesNothing) {
  auto product = PlainProduct(out.File("n.CATProduct"), K7R_V5R19);
  auto target = Target();
  std::uint8_t found = 0;
  EXPECT_EQ(product->AddTPSDatumTarget(target.get(), found, true), 0);
  EXPECT_EQ(product->AddDrwDatumTarget(target.get()), 0);
  EXPECT_EQ(product->AddTPSDimensionParameter(1.0, true), 0);
  EXPECT_EQ(product->m_annotationContext, nullptr);
}

// A product with one non-semantic target through the module: taken (0), kept
// until the close, written there with its view (1); the file carries the
// feature's name and the drafting type's name (the first object of each type
// names it literally).
TEST_F(ProductDatumTarget, OneTargetThroughTheModuleCloses) {
  ASSERT_NE(module, nullptr);
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R25, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string path = out.File("t.CATProduct");
    const int id = CreateThroughModule(release, path);
    ASSERT_GT(id, 0);
    auto target = Target();
    EXPECT_EQ(module->SetAnnotation(target.get()), 0);
    auto* product = dynamic_cast<CCatV5Product*>(FindDocument(id));
    ASSERT_NE(product, nullptr);
    ASSERT_EQ(product->m_productAnnotations.size(), 1u);
    EXPECT_EQ(product->m_productAnnotations[0].kind, ProductAnnotationEntry::kDatumTarget);
    EXPECT_EQ(product->m_hasAnnotations, 1);
    EXPECT_EQ(module->CloseV5File(id), 1);
    const std::string bytes = test::ReadText(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.find("a78a75cb3c8811d494b10004ac96129f.1"), std::string::npos);
    EXPECT_NE(bytes.find(release == K7R_V5R28 ? "DftDatumTarget" : "DrwDatumTarget"), std::string::npos);
  }
}

}  // namespace
