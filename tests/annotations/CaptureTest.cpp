// Captures of a part: the checked copy, names, blocks and data part per
// release band, the view reference, "VPGlobal", the drafting body and its
// links, the save-time completion of the placeholders, the operations' codes
// through the module and the part handle, and the journal records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"
#include "cgr/CatV5CGR.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"
#include "tests/SessionSupport.h"
#include "tests/annotations/AnnotationTestHex.h"
#include "tests/annotations/DraftingObjectView.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

using namespace drafting_view;

namespace {

// The expected link to the drafting body is this prefix, the body's number from U32 and then the
// tail below. The middle of the prefix holds the digits of the storage name
// ad82fa52_550_4435e9a9_949, where the links to captured bodies in SaveFillsThePlaceholders hold
// the part's m_idB.
constexpr const char* kLinkPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";
constexpr const char* kBodyLinkTail = "0543415449410C000000000000000000000406F1EB4B81";
// The link to a named view is this head, a four-byte number and the tail. It takes the place of
// the FE that stands in the view reference when the capture names no view.
constexpr const char* kNamedHead = "E5330000001103225861540000096C46D255EC000005FF07000000050009";
constexpr const char* kNamedTail = "0543415449410C00000000000000000000040000000081";

// These tests call the static functions of CCatiaV5File on a part directly, while CaptureSession
// goes through the module and the part handle. The helpers lead from a capture's number to its
// spec object and build the expected hex.
class Capture : public AnnotationPartTest {
 protected:
  // A part as the module makes it: of the part kind.
  std::unique_ptr<CCatV5Part> Part(int release) {
    // The base class has to be named here, since a plain Part(release) would call this method
    // again without end.
    auto part = AnnotationPartTest::Part(release);
    part->m_documentKind = kDocumentKindPart;
    return part;
  }
  static int Create(CCatV5Part& part, const K7RCapture& capture) { return CCatiaV5File::CreateCaptureIn(&part, &capture); }
  static const SpecObjectEntry& Feature(const CCatV5Part& part, int id) {
    // Captures are numbered from 1 but their object ids are stored from index 0, so capture 1
    // reads entry 0. A number of 0 or one past the last capture makes at() throw instead of
    // reading a wrong entry.
    return Spec(part, static_cast<std::uint32_t>(part.m_captureObjectIds.at(static_cast<std::size_t>(id) - 1)));
  }
  // The part's own encoder makes the expected digits, so the checks built on it pin which number
  // stands where, not how a number is encoded. The literal strings pin that: small numbers stand
  // as 0x81 plus the value, so 3 is 84.
  static std::string E(const CCatV5Part& part, long long v) { return part.EncodeIntHex(static_cast<int>(v)); }
};

// Below index 6 only the current state, the view set, the named view and the
// name are taken: two blocks, no body, no properties.
TEST_F(Capture, ReleaseFiveKeepsTheDefaults) {
  auto part = Part(5);
  K7RCapture capture;
  capture.visibility = K7R_HIDE;
  capture.layer = 300;
  capture.hiddenText = setup_test::HostText("hidden");
  capture.threeDState = 1;
  capture.activeViewState = 1;  // no view yet: not taken
  capture.clippingPlane = 1;
  capture.currentState = 1;
  capture.textProperties.frameType = 3;
  // Taken before the capture is made, so that the check at the end can show that layer 300 was not
  // added to the part at this release.
  const std::size_t layers = part->m_layers.size();
  ASSERT_EQ(Create(*part, capture), 1);
  EXPECT_EQ(part->m_annotationViewCounter, 0);
  const SpecObjectEntry& f = Feature(*part, 1);
  EXPECT_EQ(*f.Header->TypeName, "Capture.1");
  EXPECT_EQ(*f.Header->EarlyType, "CATTPSCapture");
  EXPECT_EQ(f.Header->Stamp1, "808C2C0000");
  // The last 82 is the current state set above; the index 6 rows of the next block test leave the
  // state at 0 and read 828181. The view block stays at 81 for the active state because the part
  // has no view to be active.
  EXPECT_EQ(Blocks(f), (std::vector<std::string>{"CaptureBloc|CATTPSCaptureData|828281",
                                                 "CaptureViewBloc|CATTPSCaptureViewData|848181818181"}));
  EXPECT_EQ(f.Data->Path, "FEFE");
  ASSERT_EQ(f.Data->Attributes.size(), 2u);
  // The annotation list is still open after creation. CompleteCaptureLinks fills this type code
  // and its value once annotations were given, as SaveFillsThePlaceholders checks for the same
  // release.
  EXPECT_EQ(f.Data->Attributes[0].TypeCode, "");
  // Behind the leading 83 comes the number of entries, 83 for two, and then the two empty entries
  // FE FE. A capture with a view has three entries there and so starts with 84.
  EXPECT_EQ(f.Data->Attributes[1].TypeCode, "8383FEFE");
  // The empty second list's count ends the reference list.
  EXPECT_EQ(f.Data->Attributes[1].Value, "81");
  EXPECT_TRUE(f.Properties.empty());
  // The property count is held in its encoded form: 129 is 0x81, none. The two properties a
  // capture gets from index 6 make it 131, 0x83.
  EXPECT_EQ(f.PropertyCount, 129);
  EXPECT_EQ(part->m_layers.size(), layers);
  // The set-up ran; no body, activity, leader or frame.
  EXPECT_EQ(part->m_firstAnnotationFlag, 1);
  // Find gives 0 when no object of the type exists, which works because object numbers start at 1.
  EXPECT_EQ(Find(*part, "DrwText"), 0u);
  EXPECT_EQ(Find(*part, "Activity"), 0u);
  // Bodies are refused below index 6, annotations are taken.
  const int ids[] = {1};
  // The capture exists and the array is valid, so -8113 comes from the release alone. The same
  // call succeeds from index 6.
  EXPECT_EQ(CCatiaV5File::UpdateCaptureWithBodiesIn(part.get(), 1, 1, ids), -8113);
  EXPECT_EQ(CCatiaV5File::UpdateCaptureWithAnnotationsIn(part.get(), 1, 1, ids), 0);
}

// A capture without a name takes its own number, and that number counts the named captures too:
// the fifth capture is Capture.5 although it is just the second one without a name. A name already
// in use gets the suffix _2, then _3.
TEST_F(Capture, NamesCountEveryCapture) {
  auto part = Part(10);
  // Registering the name first shows that a capture's name must be unique among all feature names
  // of the part, not just among captures, so the last capture becomes PartBody_2.
  part->AddFeatureName("PartBody");
  K7RCapture plain1, named1, named2, named3, plain2, body;
  named1.name = setup_test::HostText("View");
  named2.name = setup_test::HostText("View");
  named3.name = setup_test::HostText("View");
  body.name = setup_test::HostText("PartBody");
  // The order of this list matters, because both the default names and the suffixes depend on the
  // captures made before.
  for (const K7RCapture* c : {&plain1, &named1, &named2, &named3, &plain2, &body}) ASSERT_GT(Create(*part, *c), 0);
  const char* names[] = {"Capture.1", "View", "View_2", "View_3", "Capture.5", "PartBody_2"};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(*Feature(*part, i).Header->TypeName, names[i - 1]) << i;
  EXPECT_EQ(part->m_captureCount, 6);
  // The host's capture keeps its own name.
  EXPECT_STREQ(named2.name, "View");
}

TEST_F(Capture, BlocksDataAndPropertiesFromIndexSix) {
  struct Case {
    int r;
    bool hidden;
    std::vector<std::string> blocks;
  };
  // Index 6 writes short block values; from index 7 the same blocks carry extra bytes around them.
  // A missing hidden text changes the last block: at 6 the tail moves into the value behind 01,
  // and at 7 and 9 one more byte, 36 or 37, follows 818182.
  const Case cases[] = {
      {6, true,
       {"CaptureBloc|CATTPSCaptureData|828181", "CaptureViewBloc|CATTPSCaptureViewData|8481828281",
        "3DView|CATTPSCaptureView3DData|8AE8E8E8E8E8E8E8E8E8828281", "AnnotBloc|CATTPSAnnotData|82E882FE81",
        "PartBodyBloc|CATTPSCapturePartInstAndBodyData|", "TextBloc|CATTPSTextData|82"}},
      {6, false,
       {"CaptureBloc|CATTPSCaptureData|828181", "CaptureViewBloc|CATTPSCaptureViewData|8481828281",
        "3DView|CATTPSCaptureView3DData|8AE8E8E8E8E8E8E8E8E8828281", "AnnotBloc|CATTPSAnnotData|82E882FE81",
        "PartBodyBloc|CATTPSCapturePartInstAndBodyData|", "TextBloc|CATTPSTextData|8201D50082828181"}},
      {7, false,
       {"CaptureBloc|CATTPSCaptureData|818181828181811081",
        "CaptureViewBloc|CATTPSCaptureViewData|8181818481828281811081",
        "3DView|CATTPSCaptureView3DData|818AE8E8E8E8E8E8E8E8E881828281811481",
        "AnnotBloc|CATTPSAnnotData|8182E881818182FE814481", "PartBodyBloc|CATTPSCapturePartInstAndBodyData|",
        "TextBloc|CATTPSTextData|81818236"}},
      {9, false,
       {"CaptureBloc|CATTPSCaptureData|818181828181811081",
        "CaptureViewBloc|CATTPSCaptureViewData|8181818481828281811081",
        "3DView|CATTPSCaptureView3DData|818AE8E8E8E8E8E8E8E8E881828281811481",
        "AnnotBloc|CATTPSAnnotData|8182E881818182FE814481", "PartBodyBloc|CATTPSCapturePartInstAndBodyData|",
        "TextBloc|CATTPSTextData|81818237"}},
      {11, true,
       {"CaptureBloc|CATTPSCaptureData|818181828181811081",
        "CaptureViewBloc|CATTPSCaptureViewData|8181818481828281811081",
        "3DView|CATTPSCaptureView3DData|818AE8E8E8E8E8E8E8E8E881828281811481",
        "AnnotBloc|CATTPSAnnotData|8182E881818182FE814481", "PartBodyBloc|CATTPSCapturePartInstAndBodyData|",
        "TextBloc|CATTPSTextData|818182"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + (c.hidden ? " hidden" : ""));
    auto part = Part(c.r);
    K7RCapture capture;
    capture.threeDState = 1;
    capture.activeViewState = 1;
    capture.clippingPlane = 1;
    capture.manageHideShowBody = 1;
    if (c.hidden) capture.hiddenText = setup_test::HostText("H");
    ASSERT_EQ(Create(*part, capture), 1);
    // The view made for the capture (the default plane) counts, so the view states are taken.
    EXPECT_EQ(part->m_annotationViewCounter, 1);
    const std::uint32_t view = part->m_annotationViews.at(0);
    const SpecObjectEntry& f = Feature(*part, 1);
    EXPECT_EQ(Blocks(f), c.blocks);
    const SpecLinkRecord& text = f.Header->DataBlocks.back();
    // The text is optional, so the placeholder tells a text that is not there from one that is
    // present but empty.
    EXPECT_EQ(text.Text.value_or("<none>"), c.hidden ? "H" : "<none>");
    EXPECT_EQ(text.TailHex, c.r == 6 ? (c.hidden ? "D50082828181" : "") : "81818108D50082828181");
    // This is the value of a shown capture without a layer of its own, the same one that layer
    // 1000 gives in LayerValueOfVPGlobal.
    EXPECT_EQ(Properties(*part, f), (std::vector<std::string>{"TPSManageHideShowBody=8382", "VPGlobal=8EEA84C4FF00"}));
    EXPECT_EQ(f.PropertyCount, 131);
    const std::uint32_t b = Find(*part, "DrwText");
    ASSERT_GT(b, 0u);
    // View reference: a view, no named view, the view twice (active).
    const std::string reference = E(*part, 3) + "FE" + E(*part, view) + E(*part, view);
    // Index 6 splits the view reference between the type code and the value of an attribute. From
    // index 7 it stands whole in the block values, with 8102 behind it in place of 81.
    if (c.r == 6) {
      EXPECT_EQ(f.Data->Path, "FEFE");
      ASSERT_EQ(f.Data->Attributes.size(), 3u);
      EXPECT_EQ(f.Data->Attributes[1].TypeCode, "83" + E(*part, 3) + "FE");
      EXPECT_EQ(f.Data->Attributes[1].Value, E(*part, view) + E(*part, view) + "81");
      EXPECT_EQ(f.Data->Attributes[2].TypeCode, "8582");
      EXPECT_EQ(f.Data->Attributes[2].Value, std::string(kLinkPrefix) + U32(b) + kBodyLinkTail + "81");
    } else {
      const std::string s = E(*part, part->m_annotationReleaseObjectId);
      EXPECT_EQ(f.Data->ClassSlot, c.r == 7 ? 0u : 16u);
      // Up to index 10 the path has an FE before the number of the release object; at 11 the
      // number stands alone.
      EXPECT_EQ(f.Data->Path, c.r <= 10 ? "FE" + s : s);
      // There is one entry for each of the six data blocks, in their order: the second belongs to
      // the view block and holds the view reference, the fourth to the annotation block and holds
      // the link to the drafting body. The first stays empty until the capture's annotations are
      // written at save.
      EXPECT_EQ(BlockValues(f), (std::vector<std::string>{"", reference + "8102", "",
                                                          "82" + std::string(kLinkPrefix) + U32(b) + kBodyLinkTail + "8102",
                                                          "", ""}));
    }
  }
}

TEST_F(Capture, ViewReferenceForms) {
  // No view at index 3 without camera: "83FEFE" as type code behind "83".
  auto early = Part(3);
  K7RCapture none;
  ASSERT_EQ(Create(*early, none), 1);
  EXPECT_EQ(Feature(*early, 1).Data->Attributes[1].TypeCode, "8383FEFE");
  // A camera at index 3: a view V (not active): E(3), "FE", "FE", then E(V).
  K7RCapture camera;
  camera.viewSet.viewPlane[3] = 1.0;
  camera.viewSet.viewPlane[7] = 1.0;
  ASSERT_EQ(Create(*early, camera), 2);
  // The newest view is the one this capture has just made, so its number is the one the reference
  // must hold.
  const std::uint32_t v = early->m_annotationViews.back();
  EXPECT_EQ(Feature(*early, 2).Data->Attributes[1].TypeCode, "8384FEFE");
  EXPECT_EQ(Feature(*early, 2).Data->Attributes[1].Value, E(*early, v) + "81");
  EXPECT_EQ(Blocks(Feature(*early, 2))[1], "CaptureViewBloc|CATTPSCaptureViewData|848181818181");
  // Active, once a view exists: the view twice.
  camera.activeViewState = 1;
  // The view of the capture before is what lets the active state be taken now. The view's number
  // then replaces the second FE, and the view block shows 82 in its third byte.
  ASSERT_EQ(Create(*early, camera), 3);
  const std::uint32_t v3 = early->m_annotationViews.back();
  EXPECT_EQ(Feature(*early, 3).Data->Attributes[1].TypeCode, "8384FE");
  EXPECT_EQ(Feature(*early, 3).Data->Attributes[1].Value, E(*early, v3) + E(*early, v3) + "81");
  EXPECT_EQ(Blocks(Feature(*early, 3))[1], "CaptureViewBloc|CATTPSCaptureViewData|848182818181");

  // A named view: its number + 1 between the fixed head and tail.
  auto part = Part(8);
  // The part is told that it has two named views, and gets a camera frame for each, without making
  // them through the interface. That makes 2 the highest valid number and 3 the first refused one.
  part->m_namedViewCounter = 2;
  part->m_cameraFrames.assign(2, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
  K7RCapture named;
  named.namedViewId = 2;
  ASSERT_EQ(Create(*part, named), 1);
  const std::uint32_t w = part->m_annotationViews.back();
  // The three entries are the named view's link, FE because the view is not active, and the view
  // itself. Named view 2 is written as 3, lowest byte first: 03000000.
  EXPECT_EQ(BlockValues(Feature(*part, 1))[1],
            E(*part, 3) + kNamedHead + "03000000" + kNamedTail + "FE" + E(*part, w) + "8102");
  K7RCapture beyond;
  beyond.namedViewId = 3;
  const std::size_t specs = part->m_partSpecObjects.size();
  // A refused capture must leave no trace: the number of spec objects and the capture count stay
  // as they were, so the number is checked before anything is added.
  EXPECT_EQ(Create(*part, beyond), -8111);
  EXPECT_EQ(part->m_partSpecObjects.size(), specs);
  EXPECT_EQ(part->m_captureCount, 1);
}

TEST_F(Capture, LayerValueOfVPGlobal) {
  struct Case {
    int layer;
    K7RVisibility visibility;
    const char* value;
    bool added;
  };
  // The layer's upper two bits go to the top of the fourth byte, over 04 for shown or 0D for
  // hidden, and its low byte follows. Layer 300 is 0x12C, so 1 becomes 40, which gives 44 and 2C;
  // hidden layer 5 gives 0D and 05. Layers -1 and 1000 are out of range, are written like 1023, as
  // C4 or CD and FF, and are not added to the part.
  const Case cases[] = {{300, K7R_SHOW, "8EEA84442C00", true}, {1000, K7R_SHOW, "8EEA84C4FF00", false},
                        {-1, K7R_HIDE, "8EEA84CDFF00", false}, {5, K7R_HIDE, "8EEA840D0500", true},
                        {999, K7R_SHOW, "8EEA84C4E700", true}, {600, K7R_SHOW, "8EEA84845800", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    auto part = Part(7);
    const std::size_t layers = part->m_layers.size();
    K7RCapture capture;
    capture.layer = c.layer;
    capture.visibility = c.visibility;
    capture.layerName = setup_test::HostText("Lay\ter");
    ASSERT_EQ(Create(*part, capture), 1);
    EXPECT_EQ(Properties(*part, Feature(*part, 1)).back(), std::string("VPGlobal=") + c.value);
    // The drafting body repeats the capture's layer and visibility, as its first property, while
    // in the capture it is the last one. A change to one must reach the other.
    const std::vector<std::string> body = Properties(*part, First(*part, Find(*part, "DrwText")));
    EXPECT_EQ(body.at(0), std::string("VPGlobal=") + c.value);
    // Both calls add the layer; the list holds it once.
    EXPECT_EQ(part->m_layers.size(), layers + (c.added ? 1 : 0));
  }
}

// The body's links name only the objects that follow it: the activity, then
// for a capture acting in 3D its leader and its frame.
TEST_F(Capture, DraftingBodyAndItsFollowers) {
  struct Case {
    int r;
    unsigned char threeD;
    unsigned char leader;
    int frame;
    std::vector<const char*> followers;
  };
  // The rows switch the leader and the frame separately. The fourth asks for both without the 3D
  // state and gets just the activity, and the last has frame type 0 and so no frame.
  const Case cases[] = {{6, 1, 1, 3, {"Activity", "DrwLeader", "DrwAnnFrame"}},
                        {7, 1, 1, 3, {"Activity", "DrwLeader", "DrwAnnFrame"}},
                        {10, 1, 0, 3, {"Activity", "DrwAnnFrame"}},
                        {10, 0, 1, 3, {"Activity"}},
                        {18, 1, 1, 0, {"Activity", "DrwLeader"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + "/" + std::to_string(c.threeD) + std::to_string(c.leader) +
                 std::to_string(c.frame));
    auto part = Part(c.r);
    K7RCapture capture;
    capture.threeDState = c.threeD;
    capture.viewSet.leaderFlag = c.leader;
    capture.viewSet.annotationPosition[0] = 1.0;
    capture.viewSet.anchorPosition = 4;
    capture.textProperties.frameType = c.frame;
    capture.textProperties.frameRed = -1;
    ASSERT_EQ(Create(*part, capture), 1);
    const std::uint32_t b = Find(*part, "DrwText");
    ASSERT_GT(b, 0u);
    // The followers are the last objects of the list and stand directly behind the body, which is
    // what lets the links below be computed from the body's number b.
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + c.followers.size());
    for (std::size_t k = 0; k < c.followers.size(); ++k) {
      EXPECT_EQ(TypeOf(*part, First(*part, b + 1 + static_cast<std::uint32_t>(k))), c.followers[k]) << k;
    }
    const SpecObjectEntry& body = First(*part, b);
    EXPECT_EQ(body.Header->HeaderFlags, 21);
    std::vector<std::string> links;
    const bool leaderMade = c.threeD == 1 && c.leader == 1;
    if (leaderMade) links.push_back("LeaderList:8281" + E(*part, b + 2) + (c.r >= 7 ? "81" : ""));
    // The activity is always b + 1. With a leader at b + 2 the frame is b + 3; without one the
    // frame moves up to b + 2. A link to a fixed place would name the wrong object in the third
    // row.
    if (c.threeD == 1 && c.frame != 0) links.push_back("GlobalTextFrame:" + E(*part, leaderMade ? b + 2 + 1 : b + 2));
    links.push_back("InactivationFlag:" + E(*part, b + 1) + "FE");
    EXPECT_EQ(Links(*part, body), links);
    // The position follows the leader flag alone, so it is written in the fourth row too, where no
    // leader object is made. The value of the frame below likewise depends on the frame type and
    // not on the 3D state; just the links need it.
    EXPECT_EQ(Value(*part, body, "AnnPositionX"), c.leader == 1 ? "E7FE" : "<none>");
    EXPECT_EQ(Value(*part, body, "GlobalTextFrame"), c.frame != 0 ? "FEFE" : "<none>");
    EXPECT_EQ(Value(*part, body, "AnchorPos"), "86FE");
    EXPECT_EQ(Value(*part, body, "TextGlobalParameter"), "800000000CFE");
    EXPECT_EQ(Value(*part, body, "ObjectList"), "FEFE");
    EXPECT_EQ(Value(*part, body, "ENOVIATimeStamp"), "FEFEFE");
    // The name in the capture's style, registered from index 7.
    K7RTextProperties rtf;
    rtf.characterHeight = 3.5;
    rtf.fontName = setup_test::HostText("Monospac821 BT");
    K7RText line;
    line.text = const_cast<char*>("Capture.1");
    const std::string text = part->BuildRtfTextLines(rtf, 1, &line);
    if (c.r >= 7) {
      // From index 7 the body holds the number of the text in the part's string table. At index 6
      // it holds the text itself: 00, the length and the hex of each character.
      EXPECT_EQ(Value(*part, body, "RTFString"), part->EncodeLengthHex(part->FindAnnotationString(text.c_str())) + "FE");
    } else {
      EXPECT_EQ(Value(*part, body, "RTFString"), "00" + U32(static_cast<std::uint32_t>(text.size())) + test::Hex(text) + "FE");
    }
    const std::vector<std::string> properties = Properties(*part, body);
    EXPECT_EQ(properties.back(), "VPLine=8EEB8401FFFFFF");
    EXPECT_EQ(properties.size(), c.r <= 6 ? 5u : 2u);
    if (c.r >= 8) {
      EXPECT_EQ(body.Data->Path, E(*part, part->FindAnnotationTypeName("DrwText")) + E(*part, b - 1));
    }
  }
}

// Creating a capture leaves its annotations and bodies open. The two update calls merely collect
// numbers on the part, and CompleteCaptureLinks writes them into the records, in one form up to
// index 6 and another from index 7.
TEST_F(Capture, SaveFillsThePlaceholders) {
  const std::string docBody = "81E5330000001103";
  for (int r : {5, 6, 7, 12}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    // Body 4 has the id 0x0102, which the expected link below writes lowest byte first as
    // 02010000. The two different bytes would show a swapped order, and an id unlike the number
    // shows which of them is written.
    part->m_bodies[4] = BodyRecord{2, 0, 0x0102, 1};
    K7RDrwRoughness roughness;
    ASSERT_EQ(part->SetAnnotation(&roughness), 0);
    K7RCapture capture;
    ASSERT_EQ(Create(*part, capture), 1);
    const int t = part->m_annotationObjectIds.at(1);
    // One annotation exists, so the repeated 1, the unknown 2 and the 0 are dropped without an
    // error and the stored list is just 1.
    const int numbers[] = {1, 1, 2, 0};
    EXPECT_EQ(CCatiaV5File::UpdateCaptureWithAnnotationsIn(part.get(), 1, 4, numbers), 0);
    // Body 9 does not exist and body 4 comes twice, so a single link is expected from index 6.
    const int bodies[] = {4, 9, 4};
    EXPECT_EQ(CCatiaV5File::UpdateCaptureWithBodiesIn(part.get(), 1, 3, bodies), r >= 6 ? 0 : -8113);
    EXPECT_EQ(part->m_captureAnnotationLists.at(0), (std::vector<int>{1}));
    ASSERT_EQ(part->CompleteCaptureLinks(), 0);
    const int n = part->m_captureObjectIds.at(0);
    const SpecObjectEntry& f = Feature(*part, 1);
    const std::string link = docBody + part->m_idB + "07000000050009" + "02010000";
    if (r <= 6) {
      const SpecAttributeRecord& first = f.Data->Attributes.at(0);
      // The type code counts the entries in the value: at index 6 the capture's own number, the
      // annotation and FE make three, while at 5 the capture is not listed and two remain.
      EXPECT_EQ(first.TypeCode, "82" + E(*part, r == 6 ? 3 : 2));
      EXPECT_EQ(first.Value, (r == 6 ? E(*part, n) : std::string()) + E(*part, t) + "FE81");
      if (r == 6) {
        EXPECT_EQ(f.Header->DataBlocks.at(4).ValueHex, E(*part, 1) + link + "0543415449410C000000000000000000000415234749" + "81");
        EXPECT_EQ(f.Properties.at(0).Value, "8382");
      }
    } else {
      // From index 7 the list holds the capture and the annotation without the closing FE, so the
      // count is 2.
      EXPECT_EQ(f.Data->BlockValues.at(0).ValueHex, E(*part, 2) + E(*part, n) + E(*part, t) + "8102");
      EXPECT_EQ(f.Header->DataBlocks.at(4).ValueHex,
                "8181818181" + E(*part, 1) + link + "0543415449410C00000000000000000000041523474981" + "4081");
      EXPECT_EQ(f.Properties.at(0).Value, "8382");
    }
    // Completion empties both lists, so code that needs the collected numbers has to read them
    // before it runs.
    EXPECT_TRUE(part->m_captureAnnotationLists.at(0).empty());
    EXPECT_TRUE(part->m_captureBodyLists.at(0).empty());
  }
}

TEST_F(Capture, UpdateCodesChangeNothing) {
  auto part = Part(10);
  // The journal is open during the refused calls so that the test can show that none of them
  // writes a record.
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("codes.xml").c_str(), nullptr), 0);
  K7RCapture capture;
  ASSERT_EQ(Create(*part, capture), 1);
  // The mark is set after the valid capture, whose own record must not count as added.
  const test::JournalMark journal(part.get());
  const int ids[] = {1};
  // The calls run while this table is being built, so every one has returned before the first code
  // is compared. With one capture in the part, 0 and 2 are the numbers just outside the valid
  // range.
  const struct {
    const char* what;
    int code;
    int got;
  } cases[] = {
      {"bodies, no array", -1, CCatiaV5File::UpdateCaptureWithBodiesIn(part.get(), 1, 1, nullptr)},
      {"annotations, no array", -1, CCatiaV5File::UpdateCaptureWithAnnotationsIn(part.get(), 1, 1, nullptr)},
      {"bodies, capture 0", -8112, CCatiaV5File::UpdateCaptureWithBodiesIn(part.get(), 0, 1, ids)},
      {"bodies, capture 2", -8112, CCatiaV5File::UpdateCaptureWithBodiesIn(part.get(), 2, 1, ids)},
      {"annotations, capture 0", -8112, CCatiaV5File::UpdateCaptureWithAnnotationsIn(part.get(), 0, 1, ids)},
      {"annotations, capture 2", -8112, CCatiaV5File::UpdateCaptureWithAnnotationsIn(part.get(), 2, 1, ids)},
      {"no document", -6203, CCatiaV5File::UpdateCaptureWithAnnotationsIn(nullptr, 1, 1, ids)},
      {"no document (bodies)", -6203, CCatiaV5File::UpdateCaptureWithBodiesIn(nullptr, 1, 1, ids)},
      {"no document (capture)", -6203, CCatiaV5File::CreateCaptureIn(nullptr, &capture)},
      {"no capture", -5603, CCatiaV5File::CreateCaptureIn(part.get(), nullptr)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.code) << c.what;
  EXPECT_EQ(journal.Added(), "");
  EXPECT_TRUE(part->m_captureAnnotationLists.at(0).empty());
  EXPECT_EQ(part->m_captureCount, 1);
  part->CloseJournal();
}

TEST_F(Capture, JournalRecords) {
  auto part = Part(10);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("records.xml").c_str(), nullptr), 0);
  part->m_bodies[1] = BodyRecord{2, 0, 9, 1};
  K7RDrwRoughness roughness;
  // The annotation is made before the mark, so the expected text starts with the record of the
  // capture.
  ASSERT_EQ(part->SetAnnotation(&roughness), 0);
  const test::JournalMark journal(part.get());
  K7RCapture capture;
  capture.name = setup_test::HostText("C");
  capture.layer = 1000;
  capture.visibility = K7R_HIDE;
  ASSERT_EQ(Create(*part, capture), 1);
  const int bodies[] = {1, 3, 1};
  ASSERT_EQ(CCatiaV5File::UpdateCaptureWithBodiesIn(part.get(), 1, 3, bodies), 0);
  const int numbers[] = {1, 5};
  ASSERT_EQ(CCatiaV5File::UpdateCaptureWithAnnotationsIn(part.get(), 1, 2, numbers), 0);
  // The stored list keeps the known body once, by its id 9 and not by its number 1. The journal
  // below still shows the array as the caller gave it, 1,3,1, and likewise the unknown annotation
  // 5 and the layer 1000.
  EXPECT_EQ(part->m_captureBodyLists.at(0), (std::vector<std::uint32_t>{9}));
  const std::string view =
      "<ViewSet><ViewPlane>0.0000000000000000,0.0000000000000000,0.0000000000000000,-1.0000000000000000,"
      "-1.0000000000000000,-1.0000000000000000,0.0000000000000000,0.0000000000000000,0.0000000000000000</ViewPlane>\n"
      "<ShiftDist>0.0000000000000000</ShiftDist>\n<LeaderPos>0.0000000000000000,0.0000000000000000</LeaderPos>\n"
      "<AnnotPos>0.0000000000000000,0.0000000000000000</AnnotPos>\n<AnchorPos>0</AnchorPos>\n"
      "<IsLeader>0</IsLeader>\n</ViewSet>\n";
  const std::string properties =
      "<TextProperties><Font>3.5000000000000000,0,0,0</Font>\n<Font_Type></Font_Type>\n"
      "<TextColor>255,255,255</TextColor>\n<FrameColor>255,255,255</FrameColor>\n</TextProperties>\n";
  const std::string capturedBody = "<Name>C</Name>\n<HiddenText></HiddenText>\n" + view + properties +
                                   "<Visibility>K7R_HIDE</Visibility>\n<ThreeDState>0</ThreeDState>\n"
                                   "<ActiveViewState>0</ActiveViewState>\n<ClippingPlane>0</ClippingPlane>\n"
                                   "<CurrentState>0</CurrentState>\n<ManageHideShowBody>0</ManageHideShowBody>\n"
                                   "<LayerName></LayerName>\n<Layer>1000</Layer>\n<NamedViewId>0</NamedViewId>\n";
  // The three records must come in the order of the calls, with numbers that run on from the mark
  // without a gap.
  EXPECT_EQ(journal.Added(),
            test::Record(journal.Next(), "K7RCAPTURE", -1, capturedBody) +
                test::Record(journal.Next() + 1, "CAPTUREWITHBODIES", -1,
                             "<CAPTUREID>1</CAPTUREID>\n<NOOFBODIES>3</NOOFBODIES>\n<BODYIDS>1,3,1</BODYIDS>\n") +
                test::Record(journal.Next() + 2, "CAPTUREWITHANNOTATIONS", -1,
                             "<CaptureId>1</CaptureId>\n<NoOfAnnotations>2</NoOfAnnotations>\n"
                             "<AnnotationIds>1,5</AnnotationIds>\n"));
  part->CloseJournal();
}

class CaptureSession : public test::SessionTest {};

// The same codes have to come through the session's module and through a part handle. Both are
// tried first over documents that are not parts, and then each makes a part, adds captures and
// closes it to a file.
TEST_F(CaptureSession, ModuleAndHandleCodesAndASavedPart) {
  K7RCapture capture;
  // The session document is not a part.
  EXPECT_EQ(module->CreateCapture(&capture), -6203);
  const int ids[] = {1};
  EXPECT_EQ(module->UpdateCaptureWithAnnotations(1, 1, ids), -6203);

  // A part handle can be set over a document of another kind. Each of its capture calls then
  // returns -6203, the code that a missing document gives as well.
  CK7RCATPartInside overProduct;
  overProduct.m_document =
      new CCatV5Product(out.File("k.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  EXPECT_EQ(overProduct.CreateCapture(&capture), -6203);
  EXPECT_EQ(overProduct.UpdateCaptureWithBodies(1, 1, ids), -6203);
  EXPECT_EQ(overProduct.UpdateCaptureWithAnnotations(1, 1, ids), -6203);
  CK7RCATPartInside overCgr;
  overCgr.m_document = new CCatV5CGR(out.File("k.cgr").c_str(), K7R_V5R20, false, false);
  EXPECT_EQ(overCgr.CreateCapture(&capture), -6203);

  K7RBodyProp body;
  body.bodyType = 2;
  // The start body and the release are set before the file is created, in the same order as the
  // annotation stream test uses.
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  // The string is not const because the call takes a writable char pointer, which data() gives.
  std::string path = out.File("captured.CATPart");
  const int id = module->CreateV5File(path.data(), false);
  ASSERT_GT(id, 0);
  auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
  ASSERT_NE(part, nullptr);
  // The first capture runs the annotation set-up.
  EXPECT_EQ(module->CreateCapture(&capture), 1);
  EXPECT_EQ(part->m_firstAnnotationFlag, 1);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  K7RDrwRoughness roughness;
  EXPECT_EQ(module->SetAnnotation(&roughness), 0);
  EXPECT_EQ(module->CreateCapture(&capture), 2);
  EXPECT_EQ(module->UpdateCaptureWithAnnotations(2, 1, ids), 0);
  // A result of 0 does not show that a body was linked, since unknown body numbers are dropped
  // silently. A wrong capture number is refused, as the next line shows for 3 when two captures
  // exist.
  EXPECT_EQ(module->UpdateCaptureWithBodies(1, 1, ids), 0);
  EXPECT_EQ(module->UpdateCaptureWithBodies(3, 1, ids), -8112);
  EXPECT_EQ(module->CloseV5File(id), 1);
  EXPECT_GT(std::filesystem::file_size(path), 0u);

  K7RPartOpt options;
  std::string handlePath = out.File("handle.CATPart");
  options.outputPath = handlePath.data();
  options.release = K7R_V5R15;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  // The number is 1 again, because captures are counted for each part and not for the session.
  EXPECT_EQ(handle->CreateCapture(&capture), 1);
  EXPECT_EQ(handle->UpdateCaptureWithBodies(1, 1, ids), -8113);
  EXPECT_EQ(handle->UpdateCaptureWithAnnotations(1, 1, ids), 0);
  K7RCapture named;
  named.namedViewId = 1;
  // This part has no named view, so even number 1 is past the end.
  EXPECT_EQ(handle->CreateCapture(&named), -8111);
  // Closing ends the use of the handle; after it the test looks at nothing but the file.
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
  EXPECT_GT(std::filesystem::file_size(handlePath), 0u);
}

}  // namespace
