// A product's roughness symbol: the "CATTPSRoughness" feature in the product
// spec list, its "DftRough" body, activity, position and orientation in the
// product drafting list at release indexes 9, 10 and 18; the symbol codes;
// and products with a roughness taken and closed through the module.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "catv5/K7RAnnotation.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using annotation_test::Attributes;
using annotation_test::Links;
using annotation_test::NameOf;
using namespace product_annotation_test;
using setup_test::HostText;

// Each of these three strings is only the fixed front of a type descriptor. The tests append the
// encoded index of drawing type 3 before comparing, because that index is looked up in the product
// and cannot be part of a constant.
constexpr const char* kDftRoughClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009C1000000000C0000000000000000000004B6406D40";
constexpr const char* kPositionClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000924000000000C000000000000000000000400000000";
constexpr const char* kOrientationClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000925000000000C000000000000000000000400000000";

// Field 1..8 gets one line.
void SetField(K7RDrwRoughness& r, int field, const char* text, unsigned char symbol = 0) {
  // Fields are numbered from 1 and the arrays from 0, so field 7 lands in slot 6 and a field of 0
  // would index before the array. The count must equal the length of the array allocated next,
  // since BuildRtfTextLines is given the two as a pair.
  r.fieldLineCounts[field - 1] = 1;
  r.fieldLines[field - 1] = new K7RText[1];
  r.fieldLines[field - 1][0].symbolFlag = symbol;
  r.fieldLines[field - 1][0].text = HostText(text);
}

// A roughness at (1, -1) with fields 1, 2 and 7, parallel to the screen.
std::unique_ptr<K7RDrwRoughness> Roughness() {
  auto r = std::make_unique<K7RDrwRoughness>();
  // The two coordinates differ in sign so that a swap of X and Y shows up: in the expected
  // attributes 1 is E7, -1 is E9 and 0 is E8.
  r->viewSet.leaderPosition[0] = 1.0;
  r->viewSet.leaderPosition[1] = -1.0;
  r->viewSet.shiftDistance = 2.5;
  // This flag is what gives the feature its two display properties; the second test leaves it
  // unset and expects none.
  r->viewSet.parallelToScreen = 1;
  r->surfaceLay = 8;
  r->roughnessContact = 2;
  r->roughnessType = 3;
  // Three distinct values make the colour traceable: 1, 2 and 171 come back as 0102AB inside the
  // body's second property.
  r->textProperties.frameRed = 1;
  r->textProperties.frameGreen = 2;
  r->textProperties.frameBlue = 171;
  // Only three of the eight fields are filled. The other five produce one and the same empty rich
  // text, which the id checks in the first test rely on.
  SetField(*r, 1, "Ra");
  SetField(*r, 2, "3.2");
  SetField(*r, 7, "max");
  return r;
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class ProductRoughness : public ProductAnnotationTest {};

// Feature T = 7 after the five set-up objects and the view; body B = 10 after
// the catalog manager, the standard and the view's seven drafting objects;
// then the activity (11), the position (12) and the orientation (13).
TEST_F(ProductRoughness, FeatureBodyAndCompanionsByRelease) {
  // The releases lie on both sides of the one difference checked here: up to release 10 the
  // feature's path starts with an extra FE.
  for (int release : {9, 10, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    const CCatV5Product& p = *product;
    // A reference to the live context, so the lists read after each Add call already include what
    // that call wrote.
    const ProductAnnotationContext& c = *product->m_annotationContext;
    // The return value is the new object's number in the spec list. This is an ASSERT because
    // every later number is counted from it.
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    auto roughness = Roughness();
    ASSERT_EQ(product->AddTPSRoughness(roughness.get(), true), 7);
    ASSERT_EQ(c.specObjects.size(), 7u);
    // Two set-up objects, seven for the view and four for the roughness make 13.
    ASSERT_EQ(c.draftingObjects.size(), 13u);
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(c.annotationCounters[6], 1);
    // The Find methods answer with a number below 1 when the name is not registered, so this
    // checks for absence.
    EXPECT_LT(p.FindPartSpecName("AnnotationRough"), 1);   // the product registers no part spec name
    EXPECT_TRUE(c.texts.empty());           // nor a V4 element
    EXPECT_EQ(c.v4ElementCounter, 3u);
    EXPECT_TRUE(c.fonts.empty());                           // nor a font

    // Object numbers start at 1 in each list, so feature 7 is the last of the seven spec objects.
    const SpecObjectEntry& t = At(c.specObjects, 7);
    EXPECT_EQ(t.Header->Kind, 3);
    EXPECT_EQ(t.Header->TypeName, "75a60f9a400611d3a92c006094b99c4b.1");
    EXPECT_EQ(t.Header->EarlyType, "CATTPSRoughness");
    EXPECT_EQ(t.Header->ClassTag, "81");
    EXPECT_EQ(t.Header->Stamp1, "808C2C0000");
    // 2.5 is E6 and the eight bytes of 0x4004000000000000.
    const std::vector<std::vector<std::string>> blocks = {
        {"TTRSBloc", "CATTPSTTRSData", "81818181818100D5008282808A2C0000"},
        {"AnnotBloc", "CATTPSAnnotData", "8182E6000000000000044081818182FE814481"},
        {"CATIARelease", "CATTPSCATIAReleaseData", "8280BCCA0000818181818102D50081818281"}};
    ASSERT_EQ(t.Header->DataBlocks.size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(t.Header->DataBlocks[i].Name, blocks[i][0]);
      EXPECT_EQ(t.Header->DataBlocks[i].ClassName, blocks[i][1]);
      EXPECT_EQ(t.Header->DataBlocks[i].ValueHex, blocks[i][2]);
    }
    EXPECT_EQ(t.Data->ClassSlot, 16u);
    EXPECT_EQ(t.Data->Path, release <= 10 ? "FE86" : "86");  // the set is object 5
    // The second value ties the two lists together: the feature in the spec list cites body 10 in
    // the drafting list.
    const std::vector<std::string> values = {
        "82FE8102",
        DraftingLink(10), ""};
    ASSERT_EQ(t.Data->BlockValues.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(t.Data->BlockValues[i].ValueHex, values[i]) << i;
    ASSERT_EQ(t.Properties.size(), 2u);
    EXPECT_EQ(t.Properties[0].Name, "TPSDisplayParallelOnScreen");
    EXPECT_EQ(t.Properties[0].Value, "8382");
    EXPECT_EQ(t.Properties[1].Name, "TPSZoomableOnScreen");
    EXPECT_EQ(t.Properties[1].Value, "8382");
    EXPECT_EQ(t.PropertyCount, 132);

    // The body: the first "DftRough" of the document, registered as "DrwRough"
    // and classed by drawing type 3.
    const SpecObjectEntry& b = At(c.draftingObjects, 10);
    const std::string g3 = p.EncodeIntHex(p.GetDrawingTypeIndex(3));
    EXPECT_EQ(b.Header->TypeName, "DftRough");
    EXPECT_EQ(b.Header->DescriptorMode, 229);
    EXPECT_EQ(b.Header->TypeDescriptor, kDftRoughClassBlock + g3);
    EXPECT_EQ(b.Header->HeaderFlags, 53);
    EXPECT_EQ(b.Header->LinkByte, 0);
    EXPECT_EQ(b.Header->InstanceNumber, 1u);
    EXPECT_EQ(b.Header->TypeFlagsB, 12);
    EXPECT_EQ(b.Header->TypeNameId, static_cast<std::uint32_t>(p.FindAnnotationString("DftRough")));
    // Two separate tables are involved. "DftRough" is the object's name in the string table, while
    // only "DrwRough" is a registered type name, and the body's path is built from the latter.
    EXPECT_GT(p.FindAnnotationTypeName("DrwRough"), 0);
    EXPECT_LT(p.FindAnnotationTypeName("DftRough"), 1);

    // The nine rich texts: the lay symbol (lay 8 in the symbol fonts), then
    // fields 5, 6, 8, 4, 3, 7, 1, 2, each registered before it is cited.
    K7RTextProperties rtfProperties;
    // The lookups below go by the complete rich text, font included. With another font the rebuilt
    // text would differ from the registered one and no id would be found.
    rtfProperties.fontName = HostText("Monospac821 BT");
    // The three bytes are the UTF-8 form of U+22A5, the up tack. The symbol flag has to be set
    // too, as it is part of what the text is built from.
    const std::vector<K7RText> lay(1, [] {
      K7RText up;
      up.symbolFlag = 1;
      up.text = const_cast<char*>("\xE2\x8A\xA5");
      return up;
    }());
    const int layId = p.FindAnnotationString(p.BuildRtfTextWithSymbols(rtfProperties, lay).c_str());
    // Rebuilds a field's rich text from its own lines and returns the id under which the writer
    // registered it, so the test needs no fixed ids.
    const auto id = [&](int field) {
      return p.FindAnnotationString(
          p.BuildRtfTextLines(rtfProperties, roughness->fieldLineCounts[field - 1], roughness->fieldLines[field - 1])
              .c_str());
    };
    ASSERT_GT(layId, 0);
    // Ids show the order of registration and the sharing of equal texts. After the lay symbol,
    // empty field 5 takes the next id and the other empty fields reuse it, so fields 7, 1 and 2
    // follow directly at +2, +3 and +4.
    EXPECT_EQ(id(5), layId + 1);
    EXPECT_EQ(id(6), id(5));
    EXPECT_EQ(id(7), layId + 2);
    EXPECT_EQ(id(1), layId + 3);
    EXPECT_EQ(id(2), layId + 4);
    std::string texts = "8A81";
    // Field 0 stands for the lay symbol here. Nine ids are cited although only five texts are
    // distinct, and the leading 8A is the count: 9 plus 81 hex.
    for (int field : {0, 5, 6, 8, 4, 3, 7, 1, 2}) texts += p.EncodeLengthHex(field == 0 ? layId : id(field));
    // Small integers are written as one byte, the value plus 81 hex: 70 is 46 hex and reads C7.
    // AnchorLeaderDelta holds three doubles, each E6 and the eight bytes of 5.0 with the lowest
    // first.
    EXPECT_EQ(Attributes(p, b),
              (std::vector<std::string>{
                  "AnchorLeaderDelta=80AE1E0000E8E007:8481E60000000000001440E60000000000001440E60000000000001440FE",
                  "LeaderList=80591E0000E8E41A:FEFE",
                  "InactivationFlag=805B1E0000E8C41A:FEFE",
                  "Texts=80001F0000E8E012:" + texts + "FE",
                  "AnnPositionY=80A01B0000E8C407:E9FE",
                  "AnnAngle=809A1B0000E8C407:E8FE",
                  "AnnPositionX=809F1B0000E8C407:E7FE",
                  "AssocPos=80401B0000E8C41A:FEFE",
                  "AssocOri=80571B0000E8C41A:FEFE",
                  "GlobalParameter=809A200000E8C01C:C7FE",  // contact 2, type 3: 70
                  "AnchorPosition=8046200000E8C01C:A5FEFE",  // the default anchor position 5
              }));
    const std::string drwRough = p.EncodeIntHex(p.FindAnnotationTypeName("DrwRough"));
    EXPECT_EQ(b.Data->ClassSlot, 18u);
    // With B = 10 this is 9, the last of the view's drafting objects, and 9 plus 81 hex is 8A.
    EXPECT_EQ(b.Data->Path, drwRough + "8A");  // E(B - 1)
    // The links cite the three companions by number: 11, 12 and 13 become 8C, 8D and 8E. Only the
    // last link carries the closing FE.
    EXPECT_EQ(Links(p, b), (std::vector<std::string>{"InactivationFlag:8C", "AssocPos:8D", "AssocOri:8EFE"}));
    ASSERT_EQ(b.Properties.size(), 2u);  // no standard properties in a product
    EXPECT_EQ(b.Properties[0].Value, "8EEA84C4FF00");
    EXPECT_EQ(b.Properties[1].Value, "8EEE84390102AB010100");
    EXPECT_EQ(b.PropertyCount, 132);

    // A header holds its name either as text or as a string id, so the name is resolved through
    // NameOf instead of being read directly.
    EXPECT_EQ(NameOf(p, At(c.draftingObjects, 11).Header->TypeName, At(c.draftingObjects, 11).Header->NameId),
              "Activity");

    // The symbol's position and orientation at the leader position, owned by
    // the body and linked to the feature (reference T - 2 = 5).
    const SpecObjectEntry& position = At(c.draftingObjects, 12);
    EXPECT_EQ(position.Header->TypeDescriptor, kPositionClassBlock + g3);
    EXPECT_EQ(position.Header->HeaderFlags, 133);
    EXPECT_EQ(Attributes(p, position), (std::vector<std::string>{
                                           "PositionnalReference=80121B0000E8C417:FEFE",
                                           "YLocal=80171B0000E8C007:E9FE",
                                           "XLocal=80161B0000E8C007:E7FE",
                                           "XViewCoord=80181B0000E8C007:E7FE",
                                           "YViewCoord=80191B0000E8C007:E9FE",
                                           "PositioningBehavior=80111B0000E8C01C:81FE",
                                           "RelativeShift=80151B0000E8C007:E8FE",
                                           "ProjectingMode=80101B0000E8C01C:81FE",
                                           "SecondaryReference=80141B0000E8C417:FEFEFE",
                                       }));
    EXPECT_EQ(position.Data->ClassSlot, 18u);
    // The trailing 8B is 10, the body's number, which makes the body the owner. The orientation's
    // path ends the same way.
    EXPECT_EQ(position.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativePosition")) + "8B");
    EXPECT_EQ(Links(p, position), (std::vector<std::string>{std::string("PositionnalReference:=") + kSpecLinkToFeature7}));
    EXPECT_TRUE(position.Properties.empty());

    const SpecObjectEntry& orientation = At(c.draftingObjects, 13);
    EXPECT_EQ(orientation.Header->TypeDescriptor, kOrientationClassBlock + g3);
    EXPECT_EQ(orientation.Header->HeaderFlags, 85);
    // Point carries four values, hence 85: the leader position 1 and -1, then two zeros.
    EXPECT_EQ(Attributes(p, orientation), (std::vector<std::string>{
                                              "ProjectingMode=809D380000E8C01C:81FE",
                                              "Criteria=80A11B0000E8C01C:82FE",
                                              "Point=80A91B0000E8E007:8581E7E9E8E8FE",
                                              "PositionnalReference=80461B0000E8C417:FEFE",
                                              "Angle1=80A21B0000E8C007:E8FEFE",
                                          }));
    EXPECT_EQ(orientation.Data->ClassSlot, 18u);
    EXPECT_EQ(orientation.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativeOrientation")) + "8B");
    EXPECT_EQ(Links(p, orientation),
              (std::vector<std::string>{std::string("PositionnalReference:=") + kSpecLinkToFeature7}));
    EXPECT_TRUE(orientation.Properties.empty());
  }
}

// A second roughness counts on and cites the first one's names by id; the
// symbol codes follow the contact, type and anchor, out-of-range values by
// their fallbacks; a roughness not parallel to the screen has no properties.
TEST_F(ProductRoughness, SecondRoughnessAndSymbolCodes) {
  // The codes in these rows and in the first test fit 59 + 4 * contact + type: contact 4 with type
  // 4 gives 79, contact 2 with type 3 gives 70, contact 1 with type 0 gives 63. Contact 0
  // overrides the type, so type 3 still yields 0. Anchor codes run from A0 for 0 to A8 for 8.
  const struct {
    int contact, type, anchor, lay;
    const char* global;
    const char* anchorCode;
    const char* layText;
    unsigned char laySymbol;
  } cases[] = {
      {0, 3, 0, 1, "81FE", "A0FEFE", "n", 0},  // contact 0: 0
      {4, 4, 8, 7, "D0FE", "A8FEFE", "=", 0},  // 75 + 4 = 79
      {7, 9, 2, 2, "C1FE", "A2FEFE", "M", 0},  // out of range: contact 1, type 1, 64
      {1, 0, 9, 9, "C0FE", "A0FEFE", "n", 0},  // 63; anchor 9 and lay 9 fall back to 0 and 1
  };
  for (int release : {9, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    // Each roughness adds one spec object and four drafting objects, so t moves by 1 and b by 4;
    // the fourth row has its feature at 10 and its body at 22.
    std::uint32_t t = 7, b = 10;
    for (const auto& row : cases) {
      SCOPED_TRACE(row.global);
      K7RDrwRoughness roughness;
      roughness.roughnessContact = row.contact;
      roughness.roughnessType = row.type;
      roughness.viewSet.anchorPosition = row.anchor;
      roughness.surfaceLay = row.lay;
      ASSERT_EQ(product->AddTPSRoughness(&roughness, true), static_cast<int>(t));
      ASSERT_EQ(c.draftingObjects.size(), b + 3);
      const SpecObjectEntry& feature = At(c.specObjects, t);
      EXPECT_EQ(feature.Header->TypeName, "75a60f9a400611d3a92c006094b99c4b." + std::to_string(t - 6));
      EXPECT_TRUE(feature.Properties.empty());
      EXPECT_EQ(feature.Data->BlockValues.at(1).ValueHex, DraftingLink(b));
      const SpecObjectEntry& body = At(c.draftingObjects, b);
      const std::vector<std::string> attributes = Attributes(p, body);
      // Guards the fixed positions 3, 9 and 10 read below; a missing attribute would shift them.
      ASSERT_EQ(attributes.size(), 11u);
      EXPECT_EQ(attributes[9], std::string("GlobalParameter=809A200000E8C01C:") + row.global);
      EXPECT_EQ(attributes[10], std::string("AnchorPosition=8046200000E8C01C:") + row.anchorCode);
      K7RTextProperties rtfProperties;
      rtfProperties.fontName = HostText("Monospac821 BT");
      std::vector<K7RText> lay(1);
      lay[0].symbolFlag = row.laySymbol;
      lay[0].text = const_cast<char*>(row.layText);
      const int layId = p.FindAnnotationString(p.BuildRtfTextWithSymbols(rtfProperties, lay).c_str());
      ASSERT_GT(layId, 0);
      // The 29 characters are the 27 of the fixed start plus two hex digits for the id, so the
      // comparison holds only while the id is encoded in a single byte.
      EXPECT_EQ(attributes[3].substr(0, 29), "Texts=80001F0000E8E012:8A81" + p.EncodeLengthHex(layId));
      // The first body carries the name and the full class block. From the second on, the header
      // has just the string id and the type's number, and the descriptor mode changes from 229 to
      // 253.
      if (t > 7) {
        EXPECT_FALSE(body.Header->TypeName.has_value());
        EXPECT_EQ(body.Header->NameId, static_cast<std::uint32_t>(p.FindAnnotationString("DftRough")));
        EXPECT_EQ(body.Header->DescriptorMode, 253);
        EXPECT_EQ(body.Header->TypeDescriptor, p.EncodeIntHex(p.FindAnnotationTypeName("DrwRough")));
        EXPECT_EQ(At(c.draftingObjects, b + 2).Header->DescriptorMode, 253);
      }
      EXPECT_EQ(Links(p, body), (std::vector<std::string>{"InactivationFlag:" + p.EncodeIntHex(b + 1),
                                                          "AssocPos:" + p.EncodeIntHex(b + 2),
                                                          "AssocOri:" + p.EncodeIntHex(b + 3) + "FE"}));
      ++t;
      b += 4;
    }
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7, 8, 9, 10}));
    EXPECT_EQ(c.annotationCounters[6], 4);
  }
}

// Without a context (no annotation step yet) the writers write nothing.
TEST_F(ProductRoughness, NoContextWritesNothing) {
  auto product = PlainProduct(out.File("n.CATProduct"), K7R_V5R19);
  K7RDrwRoughness roughness;
  // Both writers must return 0 and must not create a context as a side effect, which the null
  // check after them confirms.
  EXPECT_EQ(product->AddTPSRoughness(&roughness, true), 0);
  EXPECT_EQ(product->AddDrwRoughness(&roughness), 0);
  EXPECT_EQ(product->m_annotationContext, nullptr);
  // Here the context exists and the input is null. The drafting list must stay at its two set-up
  // objects.
  auto set = Product(9);
  EXPECT_EQ(set->AddTPSRoughness(nullptr, true), 0);
  EXPECT_EQ(set->AddDrwRoughness(nullptr), 0);
  EXPECT_EQ(set->m_annotationContext->draftingObjects.size(), 2u);
}

// A product with one roughness through the module at V5R19, V5R20 and V5R28:
// taken (0) and journaled, written at the close after its view (1), its
// feature and body in the file; the host's object left to the host.
TEST_F(ProductRoughness, ThroughTheModuleCloses) {
  ASSERT_NE(module, nullptr);
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R20, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string path = out.File("r.CATProduct");
    const int id = CreateThroughModule(release, path);
    ASSERT_GT(id, 0);
    auto* product = dynamic_cast<CCatV5Product*>(SessionState().m_documents[id]);
    ASSERT_NE(product, nullptr);
    // The journal has to be open before the annotation is set, or the call would leave no record
    // to look for.
    ASSERT_EQ(product->OpenJournal(product, out.File("r.xml").c_str(), nullptr), 0);
    auto roughness = Roughness();
    // 7 is outside the range of contacts and would be replaced by 1 when written. That makes any
    // change to the host's own object visible after the close.
    roughness->roughnessContact = 7;
    {
      const test::JournalMark journal(product);
      EXPECT_EQ(module->SetAnnotation(roughness.get()), 0);
      EXPECT_NE(journal.Added().find("Type = \"K7RDrwRoughness\">\n<EID>0</EID>"), std::string::npos)
          << journal.Added();
    }
    // At this point the roughness is only queued; its objects are written during the close.
    ASSERT_EQ(product->m_productAnnotations.size(), 1u);
    EXPECT_EQ(product->m_hasAnnotations, 1);
    // Success is 1 here but 0 for SetAnnotation. After this call the test works only with the path
    // and its own roughness, no longer with the product pointer.
    EXPECT_EQ(module->CloseV5File(id), 1);
    // The copy was normalised, never the host's object.
    EXPECT_EQ(roughness->roughnessContact, 7);
    EXPECT_EQ(roughness->fieldLineCounts[0], 1);
    const std::string file = test::ReadText(path);
    EXPECT_NE(file.find("75a60f9a400611d3a92c006094b99c4b.1"), std::string::npos);
    EXPECT_NE(file.find("CATTPSRoughness"), std::string::npos);
    EXPECT_NE(file.find("DftRough"), std::string::npos);
  }
}

// The spec build's annotation step writes a kept roughness after its view:
// view 6 and feature 7, body 10 to orientation 13.
TEST_F(ProductRoughness, WriteAnnotationsWritesTheKeptCopy) {
  auto product = NewProduct(out.File("w.CATProduct"), K7R_V5R20);
  // The temporary roughness is destroyed at the end of this statement, so the later write can
  // succeed only from a copy the product holds.
  ASSERT_EQ(product->SetAnnotation(Roughness().get()), 0);
  ASSERT_EQ(product->WriteAnnotations(), 0);
  EXPECT_TRUE(product->m_productAnnotations.empty());
  // Fetched after WriteAnnotations because the context comes into being with the annotation step.
  const ProductAnnotationContext& c = *product->m_annotationContext;
  // The test adds no view itself; WriteAnnotations creates view 6 before the feature, which
  // therefore gets number 7.
  EXPECT_EQ(c.views, (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
  ASSERT_EQ(c.specObjects.size(), 7u);
  EXPECT_EQ(At(c.specObjects, 7).Header->EarlyType, "CATTPSRoughness");
  ASSERT_EQ(c.draftingObjects.size(), 13u);
  EXPECT_EQ(At(c.draftingObjects, 10).Header->TypeName, "DftRough");
  EXPECT_TRUE(CCatV5Product::HasProductAnnotationWriter(ProductAnnotationEntry::kRoughness));
}

}  // namespace
