// Text annotations of a part and their drafting companions: frames, positions,
// orientations and leaders, the text's objects and back-references, the part's
// six annotation operations with their refusals, and the annotation journal records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"
#include "tests/annotations/AnnotationInspect.h"

namespace {

using namespace annotation_test;

// A text of the given lines (symbol flag 0).
void SetLines(K7RDrwText& text, std::initializer_list<const char*> lines) {
  // The count comes from the list, null entries included, so {nullptr, nullptr} gives lineCount 2
  // with no text behind it. One of the refusal cases relies on that.
  text.lineCount = static_cast<int>(lines.size());
  text.lines = Lines(lines);
}

// Part hides the base fixture's function of that name and gives annotationSetup the default true.
// With true the Add functions can be called on their own, and the numbers of new objects start
// after those of the set-up. With false the first accepted SetAnnotation has to run the set-up
// itself.
class TextAnnotation : public AnnotationPartTest {
 protected:
  // A set-up part whose annotation machinery exists (L = 15, so E(L - 1) = "8F").
  std::unique_ptr<CCatV5Part> Part(int release, bool annotationSetup = true) {
    return AnnotationPartTest::Part(release, annotationSetup);
  }
};

TEST(FrameCodeTest, RotatedKeptAndOtherKinds) {
  CCatiaV5File document;
  // Most codes follow the one-byte form E(v) = 81 hex + v: kind 1 gives 82 and kind 20 gives 95.
  // Two groups are permuted: 11, 12 and 13 take the codes of 12, 13 and 11, and 60 to 63 take
  // those of 62, 63, 60 and 61, so kind 13 gives 81 + 11 = 8C. Kinds 0, 21, 25, 50, 71 and -3 fall
  // back to 81, the code of 0.
  const std::pair<int, const char*> cases[] = {
      {1, "82"},  {10, "8B"}, {11, "8D"}, {12, "8E"}, {13, "8C"}, {14, "8F"}, {20, "95"}, {21, "81"},
      {50, "81"}, {51, "B4"}, {59, "BC"}, {60, "BF"}, {61, "C0"}, {62, "BD"}, {63, "BE"}, {64, "C1"},
      {70, "C7"}, {71, "81"}, {0, "81"},  {25, "81"}, {-3, "81"}};
  for (const auto& [kind, code] : cases) EXPECT_EQ(catv5::annotations::FrameCode(document, kind), code) << kind;
}

TEST_F(TextAnnotation, FrameFirstAndLaterByRelease) {
  const std::string block =
      "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000943000000000C000000000000000000000400000000";
  for (int r : {3, 7, 10}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    // Object numbers start at 1, so the next object gets the current size plus 1. The number must
    // be taken before the calls that add objects.
    const std::uint32_t first = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
    EXPECT_EQ(part->AddDrwAnnFrame(13, 40), 0);
    EXPECT_EQ(part->AddDrwAnnFrame(0, 41), 0);
    const SpecObjectEntry& a = First(*part, first);
    const SpecObjectEntry& b = First(*part, first + 1);
    // The first object of a type spells its type name out (mode 229). The next one leaves the name
    // out and refers to it by the id from FindAnnotationTypeName (mode 253). The attribute values
    // show kind 13 as 8C and kind 0 as 81.
    ASSERT_TRUE(a.Header->TypeName.has_value());
    EXPECT_EQ(*a.Header->TypeName, "DrwAnnFrame");
    EXPECT_EQ(a.Header->DescriptorMode, 229);
    EXPECT_EQ(a.Header->TypeDescriptor, block + "8F");
    EXPECT_EQ(a.Header->HeaderFlags, 5);
    EXPECT_EQ(a.Header->InstanceNumber, 1u);
    EXPECT_EQ(a.Header->ObjectId, first);
    EXPECT_FALSE(b.Header->TypeName.has_value());
    EXPECT_EQ(b.Header->DescriptorMode, 253);
    const int typeId = part->FindAnnotationTypeName("DrwAnnFrame");
    EXPECT_EQ(b.Header->TypeDescriptor, part->EncodeIntHex(typeId));
    EXPECT_EQ(Attributes(*part, a), (std::vector<std::string>{"DescriptNo=80DA140000E8C41C:8CFEFE"}));
    EXPECT_EQ(Attributes(*part, b), (std::vector<std::string>{"DescriptNo=80DA140000E8C41C:81FEFE"}));
    // Owner 40 is E(40) = "A9".
    if (r <= 6) {
      // The data part has three layouts: up to index 6 the owner with two FE and a class slot
      // looked up for the kind, at 7 the owner with one FE and no properties, later slot 18 and
      // the type id in front of the owner.
      EXPECT_EQ(a.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(14)));
      EXPECT_EQ(a.Data->Path, "A9FEFE");
      EXPECT_EQ(a.Properties.size(), 3u);
      EXPECT_EQ(a.PropertyCount, 132);
    } else if (r == 7) {
      EXPECT_EQ(a.Data->Path, "A9FE");
      EXPECT_TRUE(a.Properties.empty());
    } else {
      EXPECT_EQ(a.Data->ClassSlot, 18u);
      EXPECT_EQ(a.Data->Path, part->EncodeIntHex(typeId) + "A9");
      EXPECT_EQ(a.Header->TypeFlagsB, 12);
      EXPECT_EQ(a.Header->TypeNameId, static_cast<std::uint32_t>(part->FindAnnotationString("DrwAnnFrame")));
    }
  }
}

TEST_F(TextAnnotation, PositionFormsLocalsAndDataPart) {
  struct Row {
    int release;
    bool annotationForm;
  };
  // The rows lie on both sides of the changes between releases. Up to index 3 the local
  // coordinates are 0.0, from 4 on they repeat the view coordinates. Up to 6 the link sits in the
  // path, from 7 on in an attribute. In these values E7 is 1.0, E8 is 0.0 and E9 is -1.0, so
  // YLocal is E8FE at index 3 and E9FE at 4.
  for (const Row row : {Row{3, false}, Row{4, true}, Row{7, true}, Row{9, false}}) {
    SCOPED_TRACE(row.release);
    auto part = Part(row.release);
    const std::uint32_t n = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
    // The two forms differ in their result: the annotation form returns 0, the associative form
    // the number of the new object. A caller can't test both for 0 to detect success.
    const int result = row.annotationForm ? part->AddDrwAnnotationPosition(5, 1.0, -1.0, 3)
                                          : part->AddDrwAssociativePosition(5, 1.0, -1.0, 3);
    EXPECT_EQ(result, row.annotationForm ? 0 : static_cast<int>(n));
    const SpecObjectEntry& e = First(*part, n);
    EXPECT_EQ(e.Header->HeaderFlags, 133);
    const std::string local = row.release <= 3 ? "E8" : "";
    const std::vector<std::string> associative = {
        "PositionnalReference=80121B0000E8C417:FEFE", "YLocal=80171B0000E8C007:" + (local.empty() ? "E9" : local) + "FE",
        "XLocal=80161B0000E8C007:" + (local.empty() ? "E7" : local) + "FE", "XViewCoord=80181B0000E8C007:E7FE",
        "YViewCoord=80191B0000E8C007:E9FE", "PositioningBehavior=80111B0000E8C01C:81FE",
        "RelativeShift=80151B0000E8C007:E8FE", "ProjectingMode=80101B0000E8C01C:81FE",
        "SecondaryReference=80141B0000E8C417:FEFEFE"};
    const std::vector<std::string> annotation = {
        "PositionnalReference=802A1B0000E8C417:FEFE", "YLocal=802F1B0000E8C007:" + (local.empty() ? "E9" : local) + "FE",
        "XLocal=802E1B0000E8C007:" + (local.empty() ? "E7" : local) + "FE", "XViewCoord=80301B0000E8C007:E7FE",
        "YViewCoord=80311B0000E8C007:E9FE", "PositioningBehavior=80291B0000E8C01C:81FE",
        "RelativeShift=802D1B0000E8C007:E8FE", "ProjectingMode=80281B0000E8C01C:82FE",
        "SecondaryReference=802C1B0000E8C417:FEFEFE"};
    EXPECT_EQ(Attributes(*part, e), row.annotationForm ? annotation : associative);
    // The first argument, 5, is written as four bytes with the lowest first, 05000000, after
    // 07000000050009. The last argument, 3, is the 84 (81 + 3) at the start of the path. m_idC has
    // to be 32 hex digits, that is 16 bytes.
    const std::string link = "E5330000001103" + part->m_idC + "0700000005000905000000" +
                             "0543415449410C00000000000000000000040000000081FE";
    ASSERT_EQ(part->m_idC.size(), 32u);
    if (row.release <= 6) {
      EXPECT_EQ(e.Data->Path, "84FE" + part->EncodeLengthHex(part->FindAnnotationString("PositionnalReference")) + link);
      EXPECT_TRUE(e.Data->Attributes.empty());
    } else {
      EXPECT_EQ(e.Data->Path, row.release == 7 ? "84FE"
                                               : part->EncodeIntHex(part->FindAnnotationTypeName(
                                                     "DrwAssociativePosition")) + "84");
      EXPECT_EQ(Links(*part, e), (std::vector<std::string>{"PositionnalReference:=" + link}));
    }
  }
}

TEST_F(TextAnnotation, OrientationPointAndDataPart) {
  for (int r : {6, 7}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    const std::uint32_t n = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
    // The point holds four numbers, hence the count byte 85 (81 + 4): 1.0 and -1.0 from the call,
    // then two zeros. The last argument, 9, becomes the 8A in the path at index 7.
    EXPECT_EQ(part->AddDrwAssociativeOrientation(2, 1.0, -1.0, 9), 0);
    const SpecObjectEntry& e = First(*part, n);
    EXPECT_EQ(e.Header->HeaderFlags, 0x55);
    EXPECT_EQ(Attributes(*part, e), (std::vector<std::string>{
                                        "ProjectingMode=809D380000E8C01C:81FE", "Criteria=80A11B0000E8C01C:82FE",
                                        "Point=80A91B0000E8E007:8581E7E9E8E8FE",
                                        "PositionnalReference=80461B0000E8C417:FEFE", "Angle1=80A21B0000E8C007:E8FEFE"}));
    // The orientation already has the type id in its path at index 7, where frames, positions and
    // leaders still write a path that begins with the owner.
    if (r == 6) {
      EXPECT_EQ(e.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(20)));
    } else {
      EXPECT_EQ(e.Data->ClassSlot, 18u);
      EXPECT_EQ(e.Data->Path, part->EncodeIntHex(part->FindAnnotationTypeName("DrwAssociativeOrientation")) + "8A");
      ASSERT_EQ(e.Data->Attributes.size(), 1u);
    }
  }
}

TEST_F(TextAnnotation, LeaderAttributesLinksAndProperties) {
  const double zero[] = {0.0};
  const double gaps[] = {0.0, 1.0, -1.0, 0.0};
  for (int r : {3, 4, 6, 7, 8}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    const std::uint32_t n = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
    // AddDrwLeader returns the number of the leader it adds. With a last argument of 0 the leader
    // links to a position under the number after its own, but doesn't add that object: here the
    // second leader takes n + 1. A caller that wants a position has to add it right after the
    // leader, before anything else gets the number.
    EXPECT_EQ(part->AddDrwLeader(1, zero, zero, 30, 31, 0, 0, nullptr, 0, 1, 0), static_cast<int>(n));
    EXPECT_EQ(part->AddDrwLeader(0, nullptr, nullptr, 30, 31, 9, 2, gaps, 2, 1, 1), static_cast<int>(n + 1));
    const SpecObjectEntry& a = First(*part, n);
    // A list is a count byte, 81, the values and FE: a single 0.0 gives 82 81 E8 FE, while an
    // empty list is FEFE. The order of the attributes is checked too, which is why LeadAngletype,
    // written from index 4 on, goes in at third place and not at the end.
    std::vector<std::string> expected = {"YList=80361B0000E8E407:8281E8FE", "PointAssoc=801B1B0000E8C41A:FEFE"};
    if (r >= 4) expected.push_back("LeadAngletype=80A5390000E8C41C:8001000001FE");
    for (const char* rest : {"SymbolType=80031B0000E8C41C:80FFFFFFFFFE", "AnchorPoint=800B1B0000E8C41C:81FE",
                             "XList=80351B0000E8E407:8281E8FE", "GapList=80061B0000E9E00704:FEFE",
                             "AttachElem=80091B0000E8C017:FEFE", "LeaderList=808B1B0000E8E41A:FEFEFE"}) {
      expected.push_back(rest);
    }
    EXPECT_EQ(Attributes(*part, a), expected);
    EXPECT_EQ(a.Header->HeaderFlags, 37);
    EXPECT_EQ(a.Header->LateTypeMode, 129);
    // Owner 31 = "A0", attach 30 = "9F", the position next = E(n + 1).
    EXPECT_EQ(Links(*part, a), (std::vector<std::string>{"PointAssoc:" + part->EncodeIntHex(static_cast<int>(n) + 1),
                                                         "AttachElem:9FFE"}));
    if (r <= 7) EXPECT_EQ(a.Data->Path, "A0FE");
    else EXPECT_EQ(a.Data->Path, part->EncodeIntHex(part->FindAnnotationTypeName("DrwLeader")) + "A0");
    const std::vector<std::string> properties = Properties(*part, a);
    ASSERT_GE(properties.size(), 2u);
    EXPECT_EQ(properties[properties.size() - 2], "VPLine=8EEE8439FFFFFF010100");
    EXPECT_EQ(properties.back(), "VPGlobal=8EEA84E7FF01");
    EXPECT_EQ(properties.size(), r <= 6 ? 5u : 2u);
    EXPECT_EQ(a.PropertyCount, r <= 6 ? 134 : 132);

    // No points, two gaps, nested leaders, no position object.
    const SpecObjectEntry& b = First(*part, n + 1);
    EXPECT_EQ(Value(*part, b, "YList"), "FEFE");
    EXPECT_EQ(Value(*part, b, "XList"), "FEFE");
    EXPECT_EQ(Value(*part, b, "AnchorPoint"), "8AFE");
    // Two gaps are two pairs, so four values follow and the count byte is 85.
    EXPECT_EQ(Value(*part, b, "GapList"), "8581E8E7E9E8FE");
    EXPECT_EQ(Value(*part, b, "PointAssoc"), "FEFE");
    // The last link of an object ends with FE. This leader was announced with two nested leaders,
    // so AttachElem stays open for the LeaderList link that will follow and close it.
    EXPECT_EQ(Links(*part, b), (std::vector<std::string>{"AttachElem:9F"}));
  }
}

// A text with the leader flag and no leaders, framed: B, B+1 activity, B+2
// leader, B+3 its position, B+4 the annotation position, B+5 the frame.
TEST_F(TextAnnotation, ObjectOrderAndBackReferences) {
  for (int r : {0, 3, 6, 7, 9, 10, 11, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r, false);
    K7RDrwText text;
    SetLines(text, {"AB"});
    text.textProperties.frameType = 3;
    // The leader flag keeps its default, which makes a leader although the leader array is empty.
    // Its single point comes from leaderPosition, so an X of 1.0 ends up as the list 8281E7FE.
    text.viewSet.leaderPosition[0] = 1.0;
    ASSERT_EQ(part->SetAnnotation(&text), 0);
    // The set-up puts its own objects first, so the text's number B is looked up and the rest is
    // checked relative to it.
    const std::uint32_t b = Find(*part, "DrwText");
    ASSERT_GT(b, 0u);
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 5);
    const char* types[] = {"Activity", "DrwLeader", "DrwAssociativePosition", "DrwAssociativePosition", "DrwAnnFrame"};
    for (std::uint32_t k = 1; k <= 5; ++k) EXPECT_EQ(TypeOf(*part, First(*part, b + k)), types[k - 1]) << k;
    const SpecObjectEntry& body = First(*part, b);
    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    // The body's links come in this order, and the last one carries the closing FE. The leader
    // list has the count byte 82 for one leader, then 81 and the leader's number; from index 7 on
    // another 81 follows the number.
    EXPECT_EQ(Links(*part, body),
              (std::vector<std::string>{"AssocPos:" + E(b + 4), "LeaderList:8281" + E(b + 2) + (r >= 7 ? "81" : ""),
                                        "GlobalTextFrame:" + E(b + 5), "InactivationFlag:" + E(b + 1) + "FE"}));
    EXPECT_EQ(body.Header->HeaderFlags, 21);
    // The leader hangs on the body and names its position; the position names the leader.
    EXPECT_EQ(Links(*part, First(*part, b + 2)),
              (std::vector<std::string>{"PointAssoc:" + E(b + 3), "AttachElem:" + E(b) + "FE"}));
    EXPECT_EQ(Value(*part, First(*part, b + 2), "XList"), "8281E7FE");
    const SpecObjectEntry& feature = *part->m_partSpecObjects.back();
    ASSERT_TRUE(feature.Header->EarlyType.has_value());
    EXPECT_EQ(*feature.Header->EarlyType, "CATTPSText");
    EXPECT_EQ(*feature.Header->TypeName, std::string(r == 2 ? "Text." : "f4a2d3943ddc11d3a929006094b99c4b.") + "1");
    EXPECT_EQ(feature.Header->Stamp1, "808C2C0000");
    // The feature is the last of the part's own objects, so its number F is the size of that list.
    // The reference has the lowest byte first: F = 300 would give 298, written as 2A010000.
    const std::uint32_t f = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    // The feature's spec link reference F - 2 in both positions.
    const std::string reference = "07000000050009" + U32(f - 2);
    for (std::uint32_t k : {b + 3, b + 4}) {
      const SpecObjectEntry& position = First(*part, k);
      const std::string& where = r <= 6 ? position.Data->Path : position.Data->Attributes.at(0).Value;
      EXPECT_NE(where.find(reference), std::string::npos) << k;
    }
    // Both positions have the same type name. The projecting mode tells them apart: 82 for the
    // annotation position, 81 for the leader's.
    EXPECT_EQ(Value(*part, First(*part, b + 4), "ProjectingMode"), "82FE");
    EXPECT_EQ(Value(*part, First(*part, b + 3), "ProjectingMode"), "81FE");
    EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kTextCounter], 1);
    EXPECT_EQ(part->m_annotationContainerFlag, 1);
    // The map leads from the annotation's running number, which starts at 1, to the number of its
    // feature.
    ASSERT_EQ(part->m_annotationObjectIds.size(), 1u);
    EXPECT_EQ(part->m_annotationObjectIds.begin()->first, 1);
    EXPECT_EQ(part->m_annotationObjectIds.begin()->second, static_cast<int>(f));
  }
}

TEST_F(TextAnnotation, TextWithoutLeaderOrFrame) {
  auto part = Part(8, false);
  K7RDrwText text;
  SetLines(text, {"X"});
  text.viewSet.leaderFlag = 0;
  ASSERT_EQ(part->SetAnnotation(&text), 0);
  const std::uint32_t b = Find(*part, "DrwText");
  // With no leader and no frame the text takes three objects: the body, its activity at B + 1 and
  // its position at B + 2. The frame attribute is left out altogether rather than written empty.
  ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 2);
  const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
  EXPECT_EQ(Links(*part, First(*part, b)),
            (std::vector<std::string>{"AssocPos:" + E(b + 2), "InactivationFlag:" + E(b + 1) + "FE"}));
  EXPECT_EQ(Value(*part, First(*part, b), "GlobalTextFrame"), "<none>");
  // Data part from index 8: code 18, E(type id) + E(B - 1).
  EXPECT_EQ(First(*part, b).Data->ClassSlot, 18u);
  EXPECT_EQ(First(*part, b).Data->Path, E(static_cast<std::uint32_t>(part->FindAnnotationTypeName("DrwText"))) + E(b - 1));
}

TEST_F(TextAnnotation, BodyAttributesAtIndexZeroAndBlocks) {
  auto part = Part(0, false);
  K7RDrwText text;
  SetLines(text, {"X"});
  text.viewSet.leaderFlag = 0;
  text.viewSet.anchorPosition = 8;
  ASSERT_EQ(part->SetAnnotation(&text), 0);
  const SpecObjectEntry& body = First(*part, Find(*part, "DrwText"));
  std::vector<std::string> names;
  for (const std::string& a : Attributes(*part, body)) names.push_back(a.substr(0, a.find('=')));
  EXPECT_EQ(names, (std::vector<std::string>{"AnnPositionY", "AnnPositionX", "AssocPos", "AssocOri",
                                             "AnchorLeaderDelta", "LeaderList", "InactivationFlag", "RTFString",
                                             "AnchorPos", "TextGlobalParameter", "VariableList", "DefinitionList",
                                             "ObjectList"}));
  EXPECT_EQ(Value(*part, body, "ObjectList"), "FEFEFE");
  // anchorPosition 8 is written as 8A, the form of 9 (81 + 9), so one above the input. The anchor
  // of a leader has no such shift: there 9 gives 8A and 3 gives 84.
  EXPECT_EQ(Value(*part, body, "AnchorPos"), "8AFE");
  EXPECT_EQ(Value(*part, body, "TextGlobalParameter"), "800000000CFE");
  EXPECT_EQ(body.PropertyCount, 134);
  const SpecObjectRecord& feature = *part->m_partSpecObjects.back()->Header;
  ASSERT_EQ(feature.DataBlocks.size(), 3u);
  EXPECT_EQ(feature.DataBlocks[0].ValueHex, "D5008282808A2C0000");
  EXPECT_EQ(feature.DataBlocks[1].ValueHex, "82E882FE81");
  EXPECT_EQ(feature.DataBlocks[2].ValueHex, "82018181");
  EXPECT_EQ(part->m_partSpecObjects.back()->PropertyCount, 129);
}

TEST_F(TextAnnotation, RichTextLiteralThenReference) {
  // Index 5 writes the rich text out where it first occurs and a string table reference the second
  // time; index 7 uses the reference from the start. Both texts have the same line so that the
  // second one meets a string that is already in the table.
  for (int r : {5, 7}) {
    SCOPED_TRACE(r);
    auto part = Part(r, false);
    K7RDrwText first, second;
    SetLines(first, {"Same"});
    SetLines(second, {"Same"});
    ASSERT_EQ(part->SetAnnotation(&first), 0);
    const std::uint32_t b1 = Find(*part, "DrwText");
    ASSERT_EQ(part->SetAnnotation(&second), 0);
    const std::string v1 = Value(*part, First(*part, b1), "RTFString");
    // The font of a text without one is the default font.
    const int count = part->GetAnnotationStringCount();
    std::string rtf;
    // The rich text is found in the string table by its opening characters, and the expected
    // values are then built from the string found, so the test doesn't depend on its full content.
    for (int i = 0; i < count; ++i) {
      const std::string s = part->GetAnnotationString(i);
      if (s.rfind("{{\\fonttbl", 0) == 0) rtf = s;
    }
    ASSERT_FALSE(rtf.empty());
    EXPECT_NE(rtf.find("Monospac821 BT"), std::string::npos);
    const std::string reference = part->EncodeLengthHex(part->FindAnnotationString(rtf.c_str())) + "FE";
    if (r == 5) {
      std::string hex;
      for (unsigned char c : rtf) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
      }
      // The literal is 00, the length as four bytes with the lowest first, the characters in hex
      // and FE. A string of 300 characters would have the length 2C010000.
      EXPECT_EQ(v1, "00" + U32(static_cast<std::uint32_t>(rtf.size())) + hex + "FE");
    } else {
      EXPECT_EQ(v1, reference);
    }
    std::uint32_t last = 0;
    // The scan keeps the highest number of type DrwText, which is the second text. The assertion
    // after it matters: if both numbers were the same, the test would just read the first text
    // again.
    for (std::uint32_t k = 1; k <= part->m_annotationSpecObjects1.size(); ++k) {
      if (TypeOf(*part, First(*part, k)) == "DrwText") last = k;
    }
    ASSERT_NE(last, b1);
    EXPECT_EQ(Value(*part, First(*part, last), "RTFString"), reference);
  }
}

TEST_F(TextAnnotation, FrameColourOfVPLine) {
  struct Case {
    int red, green, blue;
    const char* vpLine;
  };
  // One negative component turns the whole colour into FFFFFF, even with 0 and 16 beside it.
  // Without a negative one the low byte of each component is written: 300 is 12C in hex and gives
  // 2C, 18 gives 12. These frame colours are all taken, whereas a text colour of 256 or -1 is
  // refused with -5080.
  const Case cases[] = {{255, 255, 255, "8EEB8401FFFFFF"},
                        {-1, 0, 0, "8EEB8401FFFFFF"},
                        {0, -7, 16, "8EEB8401FFFFFF"},
                        {300, 18, 0, "8EEB84012C1200"}};
  for (const Case& c : cases) {
    auto part = Part(9, false);
    K7RDrwText text;
    SetLines(text, {"A"});
    text.textProperties.frameRed = c.red;
    text.textProperties.frameGreen = c.green;
    text.textProperties.frameBlue = c.blue;
    ASSERT_EQ(part->SetAnnotation(&text), 0);
    const std::vector<std::string> properties = Properties(*part, First(*part, Find(*part, "DrwText")));
    EXPECT_EQ(properties, (std::vector<std::string>{"VPGlobal=8EEA84C4FF00", std::string("VPLine=") + c.vpLine}))
        << c.red;
  }
}

// Refused annotations leave the part, its counters, the container flag and
// the journal as they were; so do the kinds whose writers come later.
TEST_F(TextAnnotation, PartOperationCodesChangeNothing) {
  auto part = Part(10, false);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("refused.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  const std::size_t specs = part->m_partSpecObjects.size();

  K7RDrwText noLines, nullLines, colour, leaderWithoutArray;
  SetLines(nullLines, {nullptr, nullptr});
  SetLines(colour, {"A"});
  colour.textProperties.textGreen = 256;
  SetLines(leaderWithoutArray, {"A"});
  leaderWithoutArray.viewSet.leaders.leaderCount = 1;
  K7RDrwDatumElement noLabel, element, elementColour;
  element.datumLabel = HostText("A");
  // The element with the bad colour has a label, so that a missing label can't be the reason for
  // its refusal. The text with the bad colour has a line for the same reason.
  elementColour.datumLabel = HostText("B");
  elementColour.textProperties.textRed = -1;
  K7RDrwDatumTarget semantic, target, targetColour;
  semantic.targetType = 1;
  targetColour.textProperties.textBlue = 256;
  K7RDrwFlagNote note, noteLeaders;
  noteLeaders.viewSet.leaders.leaderCount = 2;
  K7RDrwGeometricalTolerance noRows;
  K7RDrwRoughness roughnessColour;
  roughnessColour.textProperties.textRed = 999;

  struct Case {
    const char* what;
    int code;
    int got;
  };
  // The calls run while this array is filled, in the order written and on the same part, so the
  // state checks after the loop cover the whole series. A null pointer gives a code particular to
  // the kind, while -5080 for colours and -5087 for a leader count without an array are shared
  // between kinds.
  const Case cases[] = {
      {"null text", -5078, part->SetAnnotation(static_cast<K7RDrwText*>(nullptr))},
      {"no line", -5078, part->SetAnnotation(&noLines)},
      {"no line with a text", -5078, part->SetAnnotation(&nullLines)},
      {"text colour", -5080, part->SetAnnotation(&colour)},
      {"leader count without array", -5087, part->SetAnnotation(&leaderWithoutArray)},
      {"null datum element", -5098, part->SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr))},
      {"no label", -5098, part->SetAnnotation(&noLabel)},
      {"datum colour", -5080, part->SetAnnotation(&elementColour)},
      {"null target", -5089, part->SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr))},
      {"semantic target", -1, part->SetAnnotation(&semantic)},
      {"target colour", -5080, part->SetAnnotation(&targetColour)},
      {"null flag note", -5086, part->SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr))},
      {"flag note leaders without array", -5087, part->SetAnnotation(&noteLeaders)},
      {"null tolerance", -5090, part->SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr))},
      {"tolerance without rows", -5093, part->SetAnnotation(&noRows)},
      {"null roughness", -5095, part->SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr))},
      {"roughness colour", -5080, part->SetAnnotation(&roughnessColour)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.code) << c.what;
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_firstAnnotationFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_TRUE(part->m_annotationObjectIds.empty());
  EXPECT_TRUE(part->m_annotationSpecObjects1.empty());
  EXPECT_EQ(part->m_partSpecObjects.size(), specs);
  EXPECT_TRUE(part->m_datumLabelMap.empty());
  part->CloseJournal();
}

TEST_F(TextAnnotation, TakenTextWritesItsRecordAndRunsTheSetUpOnce) {
  auto part = Part(10, false);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("taken.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  K7RDrwText a, b;
  SetLines(a, {"AB"});
  SetLines(b, {"C"});
  ASSERT_EQ(part->SetAnnotation(&a), 0);
  const std::size_t first = part->m_annotationSpecObjects1.size();
  const std::size_t catalogs = part->m_annotationSpecObjects3.size();
  ASSERT_EQ(part->SetAnnotation(&b), 0);
  // No second set-up: only the view (7 objects) and the text's 5.
  EXPECT_EQ(part->m_annotationSpecObjects1.size(), first + 7 + 5);
  EXPECT_EQ(part->m_annotationSpecObjects3.size(), catalogs);
  EXPECT_EQ(part->m_annotationObjectIds.size(), 2u);
  EXPECT_EQ(part->m_annotationObjectIds.count(2), 1u);
  const std::string added = journal.Added();
  // The test sets nothing but the lines, so this view set and the text properties below show the
  // defaults of K7RDrwText. A changed default has to be changed here too. IsLeader 1 is the flag
  // that gives each of the two texts its leader.
  const std::string view =
      "<ViewSet><ViewPlane>0.0000000000000000,0.0000000000000000,0.0000000000000000,0.0000000000000000,"
      "0.0000000000000000,0.0000000000000000,0.0000000000000000,0.0000000000000000,0.0000000000000000</ViewPlane>\n"
      "<ShiftDist>0.0000000000000000</ShiftDist>\n<LeaderPos>0.0000000000000000,0.0000000000000000</LeaderPos>\n"
      "<AnnotPos>0.0000000000000000,0.0000000000000000</AnnotPos>\n<AnchorPos>0</AnchorPos>\n"
      "<IsLeader>1</IsLeader>\n<IsParallelToScreen>0</IsParallelToScreen>\n</ViewSet>";
  const std::string properties =
      "<TextProperties><Font>0.2000000000000000,0,0,0</Font>\n<Font_Type></Font_Type>\n"
      "<TextColor>255,255,255</TextColor>\n<FrameColor>255,255,255</FrameColor>\n<Frame_Type>0</Frame_Type>\n"
      "</TextProperties>";
  // The two records differ only in their line and their number, which goes up by one per accepted
  // text.
  EXPECT_EQ(added, test::Record(journal.Next(), "K7RDrwText", 0,
                                "<Text Size = \"1\">\n<Text1 Symbol = \"NO\">AB</Text1>\n</Text>\n" + view +
                                    properties) +
                       test::Record(journal.Next() + 1, "K7RDrwText", 0,
                                    "<Text Size = \"1\">\n<Text1 Symbol = \"NO\">C</Text1>\n</Text>\n" + view +
                                        properties));
  part->CloseJournal();
}

TEST_F(TextAnnotation, AnnotationRecordsOfTheOtherKinds) {
  auto part = Part(10, false);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("records.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  K7RDrwDatumElement element;
  element.datumLabel = HostText("A");
  K7RDrwDatumTarget target;
  K7RDrwGeometricalTolerance tolerance;
  tolerance.toleranceRowCount = 2;
  tolerance.toleranceRows = new K7RToleranceDetails[2];
  tolerance.toleranceRows[0].toleranceType = 3;
  tolerance.toleranceRows[1].toleranceType = 4;
  K7RDrwFlagNote note;
  note.linkCount = 2;
  note.links[0] = HostText("a<b");
  note.links[1] = HostText("c");
  K7RDrwText symbol;
  symbol.lineCount = 1;
  symbol.lines = new K7RText[1];
  symbol.lines[0].symbolFlag = 1;
  // The literal is split because a hex escape takes all hex digits that follow, so the C would
  // become part of the character code. The journal writes the byte B0 as the four characters \xB0,
  // with the C behind them.
  symbol.lines[0].text = HostText("\xB0" "C");
  // The journal functions are called directly, so the records are tested without SetAnnotation and
  // without adding annotations to the part.
  EXPECT_EQ(part->JournalDatumElement(&element, 0), 0);
  EXPECT_EQ(part->JournalDatumTarget(&target, 0), 0);
  EXPECT_EQ(part->JournalGeometricalTolerance(&tolerance, 0), 0);
  EXPECT_EQ(part->JournalFlagNote(&note, 5), 0);
  EXPECT_EQ(part->JournalText(&symbol, 0), 0);
  const std::string added = journal.Added();
  // Searches the records of all five calls at once, so a match doesn't tell which record it came
  // from. A fragment has to be special enough to its kind to prove something.
  const auto has = [&](const std::string& text) { EXPECT_NE(added.find(text), std::string::npos) << text; };
  has("<DatumLabel>A</DatumLabel><ViewSet><ViewPlane>0.0000000000000000,");
  has("<Font_Type></Font_Type>\n");
  has("<TextColor>255,255,255</TextColor>\n");
  has("<IsLeader>1</IsLeader>\n</ViewSet><TextProperties>");
  has("<FrameColor>255,255,255</FrameColor>\n\n</TextProperties>\n");
  has("<TargetType>2</TargetType>\n<Semantic><DatumID>-1</DatumID>\n<TargetForm>1</TargetForm>\n");
  has("<NRows>2</NRows>\n<Row1><ToleranceType>3</ToleranceType>\n<ToleranceValve Size = \"0\">\n</ToleranceValve>\n");
  has("</Reference3>\n</Row1><Row2><ToleranceType>4</ToleranceType>\n");
  has("</Row2>\n</ToleranceDetails>");
  has("<Frame_Type>7</Frame_Type>\n</TextProperties>\n<NLinks>2</NLinks>\n<Links>a&lt;b,c</Links>\n"
      "<Hidden_Text></Hidden_Text>\n");
  has("<Text1 Symbol = \"YES\">\\xB0C</Text1>\n");
  has("<IsParallelToScreen>0</IsParallelToScreen>\n</ViewSet>");
  part->CloseJournal();
}

}  // namespace

namespace {

// Copies the values into malloc memory, which passes to whoever takes the pointer. SetLeader calls
// it only with at least one value, so malloc isn't asked for zero bytes.
double* Reals(std::initializer_list<double> values) {
  auto* copy = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
  std::copy(values.begin(), values.end(), copy);
  return copy;
}

// A leader of the given points (x, y pairs), anchor point and gap pairs.
void SetLeader(K7RLeader& leader, std::initializer_list<double> x, std::initializer_list<double> y, int anchor = 0,
               std::initializer_list<double> gaps = {}) {
  // The count comes from x alone, so y must have as many values. Empty lists leave the leader's
  // pointers as they were. Gaps come in pairs: {1.0, -1.0} gives a count of 1 and two stored
  // numbers.
  leader.pointCount = static_cast<int>(x.size());
  if (x.size() > 0) {
    leader.firstCoordinates = Reals(x);
    leader.secondCoordinates = Reals(y);
  }
  leader.fourthValue = anchor;
  leader.secondCount = static_cast<int>(gaps.size() / 2);
  if (gaps.size() > 0) leader.secondPoints = Reals(gaps);
}

}  // namespace

// A framed text with two leaders: B, B+1 activity, B+2 the annotation
// position, B+3 the frame, B+4 the first leader, B+5 its position, B+6 the
// second leader; the body lists both leaders.
TEST_F(TextAnnotation, TextWithTwoLeaders) {
  for (int r : {0, 3, 6, 7, 9, 10, 11, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r, false);
    K7RDrwText text;
    SetLines(text, {"AB"});
    text.textProperties.frameType = 3;
    K7RLeaderMultiple& leaders = text.viewSet.leaders;
    leaders.leaderCount = 2;
    leaders.leaderArray = new K7RLeader[2];
    // The points (1, -1) and (0, 1) can be followed through the checks below: X becomes
    // 8381E7E8FE, Y becomes 8381E9E7FE and anchor 3 becomes 84FE. The position object takes the
    // first point alone, E7 and E9.
    SetLeader(leaders.leaderArray[0], {1.0, 0.0}, {-1.0, 1.0}, 3);
    SetLeader(leaders.leaderArray[1], {0.0}, {0.0});
    ASSERT_EQ(part->SetAnnotation(&text), 0);
    const std::uint32_t b = Find(*part, "DrwText");
    ASSERT_GT(b, 0u);
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 6);
    const char* types[] = {"Activity", "DrwAssociativePosition", "DrwAnnFrame", "DrwLeader", "DrwAssociativePosition",
                           "DrwLeader"};
    for (std::uint32_t k = 1; k <= 6; ++k) EXPECT_EQ(TypeOf(*part, First(*part, b + k)), types[k - 1]) << k;
    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    // From index 7 on an 81 follows each leader number in the list. With B = 10 the leaders are 14
    // and 16, written 8F and 91: the value is 818F91FE before index 7 and 818F819181FE from it on.
    // The 83 in front of it is the count 2, kept in the attribute's type code.
    const std::string late = r >= 7 ? "81" : "";
    // No implicit leader: the annotation position is B+2, the frame B+3, and
    // the inactivation link stays open for the leader list that closes it.
    EXPECT_EQ(Links(*part, First(*part, b)),
              (std::vector<std::string>{"AssocPos:" + E(b + 2), "GlobalTextFrame:" + E(b + 3),
                                        "InactivationFlag:" + E(b + 1),
                                        "LeaderList:83=81" + E(b + 4) + late + E(b + 6) + late + "FE"}));

    const SpecObjectEntry& first = First(*part, b + 4);
    EXPECT_EQ(Value(*part, first, "YList"), "8381E9E7FE");
    EXPECT_EQ(Value(*part, first, "XList"), "8381E7E8FE");
    EXPECT_EQ(Value(*part, first, "AnchorPoint"), "84FE");
    EXPECT_EQ(Value(*part, first, "PointAssoc"), "FEFE");
    EXPECT_EQ(Links(*part, first), (std::vector<std::string>{"PointAssoc:" + E(b + 5), "AttachElem:" + E(b) + "FE"}));
    if (r <= 7) EXPECT_EQ(first.Data->Path, E(b) + "FE");
    else EXPECT_EQ(first.Data->Path, E(static_cast<std::uint32_t>(part->FindAnnotationTypeName("DrwLeader"))) + E(b));

    // The first leader's position: on its first point, tied to the feature F - 2, owned by the leader.
    const SpecObjectEntry& position = First(*part, b + 5);
    EXPECT_EQ(Value(*part, position, "XViewCoord"), "E7FE");
    EXPECT_EQ(Value(*part, position, "YViewCoord"), "E9FE");
    EXPECT_EQ(Value(*part, position, "ProjectingMode"), "81FE");
    const std::uint32_t f = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    const std::string& where = r <= 6 ? position.Data->Path : position.Data->Attributes.at(0).Value;
    EXPECT_NE(where.find("07000000050009" + U32(f - 2)), std::string::npos);
    // Up to index 6 the link follows the owner in the same path, so only the first four digits are
    // compared: the owner and FE. The cut works as long as E(B + 4) is a single byte.
    if (r <= 7) EXPECT_EQ(position.Data->Path.substr(0, 4), E(b + 4) + "FE");
    else EXPECT_EQ(position.Data->Path, E(static_cast<std::uint32_t>(
                                            part->FindAnnotationTypeName("DrwAssociativePosition"))) + E(b + 4));

    // Later leaders get no position.
    const SpecObjectEntry& second = First(*part, b + 6);
    EXPECT_EQ(Value(*part, second, "PointAssoc"), "<none>");
    EXPECT_EQ(Value(*part, second, "XList"), "8281E8FE");
    EXPECT_EQ(Links(*part, second), (std::vector<std::string>{"AttachElem:" + E(b) + "FE"}));
    EXPECT_EQ(part->m_annotationObjectIds.size(), 1u);
    EXPECT_EQ(part->m_annotationContainerFlag, 1);
  }
}

// A text whose leader holds a nested leader that holds one more: the nested
// leaders follow their parent's position, hang on their parent and are listed
// in its "LeaderList"; gaps are written.
TEST_F(TextAnnotation, NestedLeadersHangOnTheirParent) {
  for (int r : {0, 6, 7, 9, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r, false);
    K7RDrwText text;
    SetLines(text, {"N"});
    K7RLeaderMultiple& leaders = text.viewSet.leaders;
    leaders.leaderCount = 1;
    leaders.leaderArray = new K7RLeader[1];
    K7RLeader& parent = leaders.leaderArray[0];
    SetLeader(parent, {0.0}, {1.0}, 0, {1.0, -1.0});
    // Three levels with one leader each: they become B + 3, B + 5 and B + 6, with the top leader's
    // position between them at B + 4. Count and array are set together on each level. The X values
    // 0, 1 and -1 differ, so leaders written in the wrong order would show.
    parent.nestedLeaderCount = 1;
    parent.nestedLeaders = new K7RLeader[1];
    K7RLeader& child = parent.nestedLeaders[0];
    SetLeader(child, {1.0}, {1.0});
    child.nestedLeaderCount = 1;
    child.nestedLeaders = new K7RLeader[1];
    SetLeader(child.nestedLeaders[0], {-1.0}, {0.0});
    ASSERT_EQ(part->SetAnnotation(&text), 0);
    const std::uint32_t b = Find(*part, "DrwText");
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 6);
    const char* types[] = {"Activity", "DrwAssociativePosition", "DrwLeader", "DrwAssociativePosition", "DrwLeader",
                           "DrwLeader"};
    for (std::uint32_t k = 1; k <= 6; ++k) EXPECT_EQ(TypeOf(*part, First(*part, b + k)), types[k - 1]) << k;
    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    const std::string late = r >= 7 ? "81" : "";
    const std::string typeId = E(static_cast<std::uint32_t>(part->FindAnnotationTypeName("DrwLeader")));
    // Up to index 7 the path is the owner and FE, later the type id and the owner. The expected
    // owners are B, B + 3 and B + 5, one for each level.
    const auto ownerText = [&](std::uint32_t owner) { return r <= 7 ? E(owner) + "FE" : typeId + E(owner); };

    EXPECT_EQ(Links(*part, First(*part, b)),
              (std::vector<std::string>{"AssocPos:" + E(b + 2), "InactivationFlag:" + E(b + 1),
                                        "LeaderList:82=81" + E(b + 3) + late + "FE"}));
    const SpecObjectEntry& top = First(*part, b + 3);
    EXPECT_EQ(Value(*part, top, "GapList"), "8381E7E9FE");
    EXPECT_EQ(top.Data->Path, ownerText(b));
    EXPECT_EQ(Links(*part, top), (std::vector<std::string>{"PointAssoc:" + E(b + 4), "AttachElem:" + E(b),
                                                           "LeaderList:82=81" + E(b + 5) + late + "FE"}));
    // The nested leaders attach to the text's body and are owned by their parent.
    const SpecObjectEntry& middle = First(*part, b + 5);
    EXPECT_EQ(middle.Data->Path, ownerText(b + 3));
    EXPECT_EQ(Value(*part, middle, "PointAssoc"), "<none>");
    // AttachElem has the closing FE only where no leader list follows. The innermost leader
    // therefore has it, while on the two levels above the list closes the links.
    EXPECT_EQ(Links(*part, middle),
              (std::vector<std::string>{"AttachElem:" + E(b), "LeaderList:82=81" + E(b + 6) + late + "FE"}));
    const SpecObjectEntry& last = First(*part, b + 6);
    EXPECT_EQ(last.Data->Path, ownerText(b + 5));
    EXPECT_EQ(Value(*part, last, "XList"), "8281E9FE");
    EXPECT_EQ(Links(*part, last), (std::vector<std::string>{"AttachElem:" + E(b) + "FE"}));
  }
}

// The leader list as the datum kinds call it (not nested): gaps and nested
// leaders are left out; nothing is written without leaders; a leader without
// points puts its position at the origin; an owner outside the list gets no link.
TEST_F(TextAnnotation, LeaderListWithoutNestingAndEdgeCases) {
  auto part = Part(9);
  const std::size_t before = part->m_annotationSpecObjects1.size();
  // A count of 0, a negative count or a null array is no error at this level: the result is 0 and
  // the object list keeps its size. For a text, SetAnnotation answers a count without an array
  // with -5087.
  EXPECT_EQ(part->AddTPSLeaderList(0, nullptr, 40, 1, 1, true, 1), 0);
  K7RLeader leaders[2];
  EXPECT_EQ(part->AddTPSLeaderList(2, nullptr, 40, 1, 1, true, 1), 0);
  EXPECT_EQ(part->AddTPSLeaderList(-1, leaders, 40, 1, 1, true, 1), 0);
  ASSERT_EQ(part->m_annotationSpecObjects1.size(), before);

  // The last object of the set-up part serves as owner. Its links are counted before the call, so
  // that the new one can be told from those it already had.
  const std::uint32_t owner = static_cast<std::uint32_t>(before);
  const std::size_t ownerLinks = First(*part, owner).Data->Attributes.size();
  SetLeader(leaders[0], {}, {}, 0, {1.0, 1.0});
  leaders[0].nestedLeaderCount = 1;
  leaders[0].nestedLeaders = new K7RLeader[1];
  SetLeader(leaders[1], {1.0}, {1.0});
  // With false as sixth argument the first leader's gap pair and nested leader leave no trace, so
  // three objects are added and not four. The last argument, 1, gives the first leader a position;
  // the two calls at the end pass 0 and add a single object each.
  EXPECT_EQ(part->AddTPSLeaderList(2, leaders, 40, owner, 7, false, 1), 0);
  ASSERT_EQ(part->m_annotationSpecObjects1.size(), before + 3);
  const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
  const std::uint32_t d = owner + 1;
  const SpecObjectEntry& first = First(*part, d);
  EXPECT_EQ(Value(*part, first, "XList"), "FEFE");
  EXPECT_EQ(Value(*part, first, "GapList"), "FEFE");
  EXPECT_EQ(Links(*part, first), (std::vector<std::string>{"PointAssoc:" + E(d + 1), "AttachElem:" + E(7) + "FE"}));
  EXPECT_EQ(Value(*part, First(*part, d + 1), "XViewCoord"), "E8FE");
  EXPECT_EQ(Value(*part, First(*part, d + 1), "YViewCoord"), "E8FE");
  const SpecObjectEntry& ownerEntry = First(*part, owner);
  ASSERT_EQ(ownerEntry.Data->Attributes.size(), ownerLinks + 1);
  const SpecAttributeRecord& link = ownerEntry.Data->Attributes.back();
  EXPECT_EQ(link.NameId, static_cast<std::uint32_t>(part->FindAnnotationString("LeaderList")));
  EXPECT_EQ(link.TypeCode, "83");
  // The list names d and d + 2, because d + 1 is the first leader's position.
  EXPECT_EQ(link.Value, "81" + E(d) + "81" + E(d + 2) + "81FE");

  const std::size_t written = part->m_annotationSpecObjects1.size();
  // Object numbers start at 1, so 10000 is tried as an owner above the list and 0 as one below it.
  // In both cases the leader itself is still written and the result is 0.
  EXPECT_EQ(part->AddTPSLeaderList(1, &leaders[1], 40, 10000, 7, false, 0), 0);
  EXPECT_EQ(part->m_annotationSpecObjects1.size(), written + 1);
  EXPECT_EQ(part->AddTPSLeaderList(1, &leaders[1], 40, 0, 7, false, 0), 0);
  EXPECT_EQ(part->m_annotationSpecObjects1.size(), written + 2);
}
