// A product's text annotation: the "CATTPSText" feature in the product spec
// list, its "DrwText" body and companions in the product drafting list, at
// release indexes 9, 10, 11 and 18; and a product with one text closing
// through the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using annotation_test::Lines;
using namespace product_annotation_test;
using setup_test::HostText;

// The fixed head of a first body's type descriptor: the test appends the encoded drawing type
// index before comparing, so this text is never the whole descriptor. The four class blocks here
// differ from each other in a single byte, the one after 050009.
constexpr const char* kDrwTextClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000972000000000C000000000000000000000400000000";
constexpr const char* kLeaderClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF00000001070000000500093C000000000C000000000000000000000400000000";
constexpr const char* kPositionClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000924000000000C000000000000000000000400000000";
constexpr const char* kFrameClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000943000000000C000000000000000000000400000000";

// A one-line text at (10, 20), parallel to the screen.
std::unique_ptr<K7RDrwText> Text() {
  // The caller owns the result. No leader, frame, font name or character height is set here, so a
  // test that needs one sets it before handing the text to the product.
  auto text = std::make_unique<K7RDrwText>();
  text->lineCount = 1;
  text->lines = Lines({"T"});
  text->viewSet.annotationPosition[0] = 10.0;
  text->viewSet.annotationPosition[1] = 20.0;
  text->viewSet.parallelToScreen = 1;
  return text;
}

class ProductAnnotationText : public ProductAnnotationTest {};

// Feature F = 7 after the five set-up objects and the view; body B = 10 after
// the catalog manager, the standard and the view's seven drafting objects;
// then the activity (11), the implicit leader (12) and its position (13),
// the text position (14) and the frame (15).
TEST_F(ProductAnnotationText, FeatureBodyAndCompanionsByRelease) {
  // The spread takes in both sides of the change between 10 and 11, where the feature's path loses
  // its leading FE.
  for (int release : {9, 10, 11, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    const CCatV5Product& p = *product;
    // A reference into the live context, which exists because Product() has run the annotation
    // set-up. The lists seen through it grow with each Add call below.
    const ProductAnnotationContext& c = *product->m_annotationContext;
    // The view has to come before the text: it takes spec number 6 and brings the drafting list to
    // nine objects, and the numbers 7 and 10 to 15 below all count on from there.
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    auto text = Text();
    // The flag with its position asks for the implicit leader and that leader's position (12 and
    // 13), and the frame type set below for object 15.
    text->viewSet.leaderFlag = 1;
    text->viewSet.leaderPosition[0] = 1.0;
    text->viewSet.leaderPosition[1] = -1.0;
    text->textProperties.frameType = 1;
    // These three come back as the last bytes of the body's second property: 1, 2 and 171 give 01,
    // 02 and AB.
    text->textProperties.frameRed = 1;
    text->textProperties.frameGreen = 2;
    text->textProperties.frameBlue = 171;
    // The result is the feature's number in the spec list, counted from 1. The body's number is
    // not returned and shows up through the link in the feature's second data block.
    ASSERT_EQ(product->AddTPSText(text.get(), true), 7);
    // Both sizes are asserted, not just expected, because At() dereferences list entries by number
    // and a short list has to end the test here.
    ASSERT_EQ(c.specObjects.size(), 7u);
    ASSERT_EQ(c.draftingObjects.size(), 15u);
    // The context notes the number of the feature here, not that of its drafting body.
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(c.annotationCounters[0], 1);

    const SpecObjectEntry& f = At(c.specObjects, 7);
    EXPECT_EQ(f.Header->Kind, 3);
    EXPECT_EQ(f.Header->TypeName, "f4a2d3943ddc11d3a929006094b99c4b.1");
    EXPECT_EQ(f.Header->EarlyType, "CATTPSText");
    EXPECT_EQ(f.Header->ClassTag, "81");
    EXPECT_EQ(f.Header->Stamp1, "808C2C0000");
    // The rows stand in the order of the feature's data blocks, and the values of the data part
    // further down follow the same order. A block added or moved has to change in both lists.
    const std::vector<std::vector<std::string>> blocks = {
        {"TTRSBloc", "CATTPSTTRSData", "81818181818100D5008282808A2C0000"},
        {"AnnotBloc", "CATTPSAnnotDataUpgrade01", "8182E881818182FE814481"},
        {"TextBloc", "CATTPSTextData", "818182368181810881"},
        {"DimsVisuBloc", "CATTPSDimVisuData", "81818181818100D500818181"},
        {"CATIARelease", "CATTPSCATIAReleaseData", "8280BCCA0000818181818102D50081818281"}};
    ASSERT_EQ(f.Header->DataBlocks.size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(f.Header->DataBlocks[i].ClassName, blocks[i][1]);
      EXPECT_EQ(f.Header->DataBlocks[i].ValueHex, blocks[i][2]);
    }
    EXPECT_EQ(f.Data->ClassSlot, 16u);
    EXPECT_EQ(f.Data->Path, release <= 10 ? "FE86" : "86");  // the set is object 5
    // The second value belongs to the AnnotBloc row and carries the body's number, 10; it is what
    // ties the spec feature to its drafting object.
    const std::vector<std::string> values = {
        "82FE8102",
        DraftingLink(10), "", "818102", ""};
    ASSERT_EQ(f.Data->BlockValues.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(f.Data->BlockValues[i].ValueHex, values[i]) << i;
    // Both properties come with parallelToScreen = 1. The leader test below sets it to 0 and
    // expects none.
    ASSERT_EQ(f.Properties.size(), 2u);
    EXPECT_EQ(f.Properties[0].Name, "TPSDisplayParallelOnScreen");
    EXPECT_EQ(f.Properties[1].Name, "TPSZoomableOnScreen");
    EXPECT_EQ(f.Properties[1].Value, "8382");
    EXPECT_EQ(f.PropertyCount, 132);

    // The body: the first "DrwText" of the document, classed by drawing type 3.
    const SpecObjectEntry& b = At(c.draftingObjects, 10);
    // The index is asked of the product rather than written out, and the same suffix closes the
    // descriptors of the body, leader, leader position and frame.
    const std::string g3 = p.EncodeIntHex(p.GetDrawingTypeIndex(3));
    EXPECT_EQ(b.Header->TypeName, "DrwText");
    EXPECT_EQ(b.Header->DescriptorMode, 229);
    EXPECT_EQ(b.Header->TypeDescriptor, kDrwTextClassBlock + g3);
    EXPECT_EQ(b.Header->HeaderFlags, 21);
    EXPECT_EQ(b.Header->InstanceNumber, 1u);
    EXPECT_EQ(b.Header->TypeFlagsB, 12);
    EXPECT_EQ(b.Header->TypeNameId, static_cast<std::uint32_t>(p.FindAnnotationString("DrwText")));
    EXPECT_EQ(b.Header->Attributes.size(), 25u);
    // Attribute() joins type code and value with a bar, so the left half checks the code and the
    // right half the data, here the x of 10 from Text() as an encoded real and a closing FE.
    EXPECT_EQ(Attribute(b, p, "AnnPositionX"), "80371B0000E8C007|" + p.EncodeRealHex(10.0) + "FE");
    EXPECT_EQ(Attribute(b, p, "GlobalTextFrame"), "8094160000E8C01A|FEFE");
    EXPECT_EQ(Attribute(b, p, "AnchorPos"), "80FB1A0000E8C01C|82FE");
    EXPECT_EQ(Attribute(b, p, "SubSize"), "8096390000E8C007|" + p.EncodeRealHex(0.604) + "FEFE");
    // The expected RTF is rebuilt with the product's own builder. Text() names no font, so the one
    // expected is given here, while the height is copied from the host text.
    K7RTextProperties rtfProperties;
    rtfProperties.fontName = HostText("Monospac821 BT");
    rtfProperties.characterHeight = text->textProperties.characterHeight;
    const std::string rtf = p.BuildRtfTextLines(rtfProperties, 1, text->lines);
    // The attribute stores the id of the RTF string and not its text, so the string has to be in
    // the product's table before the comparison means anything.
    ASSERT_GT(p.FindAnnotationString(rtf.c_str()), 0);
    EXPECT_EQ(Attribute(b, p, "RTFString"),
              "80271B0000E8C012|" + p.EncodeLengthHex(p.FindAnnotationString(rtf.c_str())) + "FE");
    const std::string drwText = p.EncodeIntHex(p.FindAnnotationTypeName("DrwText"));
    EXPECT_EQ(b.Data->ClassSlot, 18u);
    // A path is the type's id followed by the number of the owning object: 9, the last of the
    // view's drafting objects, for the body; 10 for its leader, text position and frame; 12 for
    // the leader's position.
    EXPECT_EQ(b.Data->Path, drwText + p.EncodeIntHex(9));
    // In these links the target's number sits in the type code, left of the bar. Together the four
    // reach the text position, leader, frame and activity, so a changed creation order breaks
    // them.
    EXPECT_EQ(Link(b, p, "AssocPos"), p.EncodeIntHex(14) + "|");
    EXPECT_EQ(Link(b, p, "LeaderList"), "8281" + p.EncodeIntHex(12) + "81|");
    EXPECT_EQ(Link(b, p, "GlobalTextFrame"), p.EncodeIntHex(15) + "|");
    EXPECT_EQ(Link(b, p, "InactivationFlag"), p.EncodeIntHex(11) + "FE|");
    ASSERT_EQ(b.Properties.size(), 2u);  // no standard properties in a product
    EXPECT_EQ(b.Properties[0].Value, "8EEA84C4FF00");
    EXPECT_EQ(b.Properties[1].Value, "8EEB840101" "02" "AB");
    EXPECT_EQ(b.PropertyCount, 132);

    // The companions, each the first of its type.
    EXPECT_EQ(At(c.draftingObjects, 11).Header->TypeName, "Activity");
    const SpecObjectEntry& leader = At(c.draftingObjects, 12);
    EXPECT_EQ(leader.Header->TypeDescriptor, kLeaderClassBlock + g3);
    EXPECT_EQ(Attribute(leader, p, "LeadAngletype"), "80A5390000E8C41C|8001000001FE");
    // The single point comes from leaderPosition (1, -1): E7 in the x list, E9 in the y list. The
    // leader's position object repeats the E7 in XLocal.
    EXPECT_EQ(Attribute(leader, p, "XList"), "80351B0000E8E407|8281E7FE");
    EXPECT_EQ(Attribute(leader, p, "YList"), "80361B0000E8E407|8281E9FE");
    EXPECT_EQ(leader.Data->ClassSlot, 18u);
    EXPECT_EQ(leader.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwLeader")) + p.EncodeIntHex(10));
    // Leader and position refer to each other: this link names 13, and the path of 13 ends in 12.
    EXPECT_EQ(Link(leader, p, "PointAssoc"), p.EncodeIntHex(13) + "|");
    EXPECT_EQ(Link(leader, p, "AttachElem"), p.EncodeIntHex(10) + "FE|");

    const std::string position = p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativePosition"));
    const SpecObjectEntry& leaderPosition = At(c.draftingObjects, 13);
    EXPECT_EQ(leaderPosition.Header->TypeDescriptor, kPositionClassBlock + g3);
    EXPECT_EQ(Attribute(leaderPosition, p, "PositionnalReference"), "80121B0000E8C417|FEFE");
    EXPECT_EQ(Attribute(leaderPosition, p, "XLocal"), "80161B0000E8C007|E7FE");
    EXPECT_EQ(Attribute(leaderPosition, p, "ProjectingMode"), "80101B0000E8C01C|81FE");
    EXPECT_EQ(leaderPosition.Data->Path, position + p.EncodeIntHex(12));
    // Both position objects point back to the spec feature. The expected link has its number fixed
    // in the constant, so it holds only while the feature is object 7.
    EXPECT_EQ(Link(leaderPosition, p, "PositionnalReference"), std::string("|") + kSpecLinkToFeature7);
    EXPECT_TRUE(leaderPosition.Properties.empty());

    const SpecObjectEntry& textPosition = At(c.draftingObjects, 14);
    // The second object of a type has no class block: its mode is 253 and its descriptor just the
    // type id that object 13 introduced. Swapping the creation of the two positions would swap
    // these forms.
    EXPECT_EQ(textPosition.Header->DescriptorMode, 253);
    EXPECT_EQ(textPosition.Header->TypeDescriptor, position);
    EXPECT_EQ(Attribute(textPosition, p, "PositionnalReference"), "802A1B0000E8C417|FEFE");
    EXPECT_EQ(Attribute(textPosition, p, "ProjectingMode"), "80281B0000E8C01C|82FE");
    EXPECT_EQ(textPosition.Data->Path, position + p.EncodeIntHex(10));
    EXPECT_EQ(Link(textPosition, p, "PositionnalReference"), std::string("|") + kSpecLinkToFeature7);

    const SpecObjectEntry& frame = At(c.draftingObjects, 15);
    EXPECT_EQ(frame.Header->TypeDescriptor, kFrameClassBlock + g3);
    EXPECT_EQ(Attribute(frame, p, "DescriptNo"), "80DA140000E8C41C|82FEFE");
    EXPECT_EQ(frame.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwAnnFrame")) + p.EncodeIntHex(10));
  }
}

// A text with one two-point leader: body 10, activity 11, text position 12,
// the leader 13 and the position on its first point 14; the body lists the
// leader. A second text reuses the type ids and counts on.
TEST_F(ProductAnnotationText, LeaderListAndSecondText) {
  auto product = Product(11);
  const CCatV5Product& p = *product;
  const ProductAnnotationContext& c = *product->m_annotationContext;
  product->AddTPSView(nullptr, true);
  auto text = Text();
  text->viewSet.parallelToScreen = 0;
  // One leader of two points, both zero until the next line sets the first x to 1. That x returns
  // as E7 in the XViewCoord of object 14.
  SetLeaders(text->viewSet, {2});
  text->viewSet.leaders.leaderArray[0].firstCoordinates[0] = 1.0;
  ASSERT_EQ(product->AddTPSText(text.get(), true), 7);
  // Nine objects from set-up and view plus five for this text; there is no frame.
  ASSERT_EQ(c.draftingObjects.size(), 14u);
  const SpecObjectEntry& b = At(c.draftingObjects, 10);
  // With a host leader the text position is made before the leader, so it is 12 here, whereas the
  // implicit leader above came first and pushed it to 14.
  EXPECT_EQ(Link(b, p, "AssocPos"), p.EncodeIntHex(12) + "|");
  EXPECT_EQ(Link(b, p, "InactivationFlag"), p.EncodeIntHex(11) + "|");
  // The list has another form than for the implicit leader: the count 1 stands in the type code
  // and the leader's number, 13, in the value.
  EXPECT_EQ(Link(b, p, "LeaderList"), p.EncodeIntHex(1) + "|81" + p.EncodeIntHex(13) + "81FE");
  EXPECT_TRUE(At(c.specObjects, 7).Properties.empty());
  const SpecObjectEntry& position = At(c.draftingObjects, 14);
  EXPECT_EQ(Attribute(position, p, "XViewCoord"), "80181B0000E8C007|E7FE");
  EXPECT_EQ(position.Data->Path,
            p.EncodeIntHex(p.FindAnnotationTypeName("DrwAssociativePosition")) + p.EncodeIntHex(13));

  auto second = Text();
  ASSERT_EQ(product->AddTPSText(second.get(), true), 8);
  EXPECT_EQ(At(c.specObjects, 8).Header->TypeName, "f4a2d3943ddc11d3a929006094b99c4b.2");
  const SpecObjectEntry& b2 = At(c.draftingObjects, 15);
  // The first body spelled out its type name; this one leaves it unset and refers to the stored
  // string by id.
  EXPECT_FALSE(b2.Header->TypeName.has_value());
  EXPECT_EQ(b2.Header->NameId, static_cast<std::uint32_t>(p.FindAnnotationString("DrwText")));
  EXPECT_EQ(b2.Header->DescriptorMode, 253);
  EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7, 8}));
}

// Without a context (no annotation step yet) the writers write nothing.
TEST_F(ProductAnnotationText, NoContextWritesNothing) {
  auto product = PlainProduct(out.File("n.CATProduct"), K7R_V5R19);
  auto text = Text();
  // Object numbers start at 1, so 0 can stand for nothing written.
  EXPECT_EQ(product->AddTPSText(text.get(), true), 0);
  EXPECT_EQ(product->AddDrwText(text.get()), 0);
  EXPECT_EQ(product->AddDrwAssociativePosition(5, 0, 0, 1), 0);
  const double x = 0;
  EXPECT_EQ(product->AddDrwLeader(1, &x, &x, 1, 1, 0, 0, nullptr, 0, 1, 0), 0);
  // The calls must not create the context on demand either.
  EXPECT_EQ(product->m_annotationContext, nullptr);
}

// A product with one text through the module: taken (0), closed (1), the
// host's text left to the host.
TEST_F(ProductAnnotationText, OneTextThroughTheModuleCloses) {
  // The helper calls through this pointer, so a null module has to stop the test first.
  ASSERT_NE(module, nullptr);
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R20, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string path = out.File("t.CATProduct");
    // The unique_ptr keeps the text and frees it at the end of each round, after the product is
    // closed. If the module freed it as well, it would be freed twice.
    auto text = Text();
    // The helper gives 0 when the product was not created, so 1 also shows that creation worked.
    ASSERT_EQ(CloseThroughModule(release, path, text.get()), 1);
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  }
}

// An accepted text is journaled from the stored copy (height 0 repaired to
// 0.2) in the product's form ("</ShiftDist\n>"), as is an accepted flag note;
// a product before V5R19 journals nothing.
TEST_F(ProductAnnotationText, AcceptedTextsAreJournaledFromTheCopy) {
  for (const int release : {9, 18}) {
    SCOPED_TRACE(release);
    auto product = JournaledProduct(out.File("j.CATProduct"), release);
    ASSERT_NE(product, nullptr);
    // Marked after the journal is open, so the checks look at what the annotations add.
    const test::JournalMark journal(product.get());
    K7RDrwFlagNote flagNote;
    EXPECT_EQ(product->SetAnnotation(&flagNote), 0);
    EXPECT_NE(journal.Added().find("Type = \"K7RDrwFlagNote\">\n<EID>0</EID>"), std::string::npos);
    auto text = Text();
    text->textProperties.characterHeight = 0.0;
    ASSERT_EQ(product->SetAnnotation(text.get()), 0);
    const std::string added = journal.Added();
    EXPECT_NE(added.find("Type = \"K7RDrwText\">\n<EID>0</EID>"), std::string::npos) << added;
    EXPECT_NE(added.find("<Text1 Symbol = \"NO\">T</Text1>"), std::string::npos) << added;
    EXPECT_NE(added.find("<ShiftDist>0.0000000000000000</ShiftDist\n>"), std::string::npos) << added;
    EXPECT_NE(added.find("<Font>0.2000000000000000,0,0,0</Font>"), std::string::npos) << added;
    product->CloseJournal();
  }
  auto early = JournaledProduct(out.File("e.CATProduct"), K7R_V5R18);
  ASSERT_NE(early, nullptr);
  const test::JournalMark journal(early.get());
  auto text = Text();
  // The journal did open, so the empty addition below comes from the refusal and not from a
  // missing journal.
  EXPECT_EQ(early->SetAnnotation(text.get()), -6220);
  EXPECT_EQ(journal.Added(), "");
  early->CloseJournal();
}

}  // namespace
