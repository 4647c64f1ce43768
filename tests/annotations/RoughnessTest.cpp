// Roughness symbols of a part: the feature and its body at each release band,
// the global parameter and the anchor codes, the V4 element, the class
// descriptor of a type whose name a host text registered first, and the
// refusals of the part's operation.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "tests/annotations/AnnotationTestHex.h"
#include "tests/annotations/DraftingObjectView.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

using namespace drafting_view;

namespace {

// Expected descriptor of a class the part has not met before; the tests append 8F to it. It
// matches kDftRoughBlock up to 07000000050009 and then differs in the next four-byte word (45
// against C1) and in the last four bytes.
constexpr const char* kDrwRoughBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000945000000000C000000000000000000000400000000";
constexpr const char* kDftRoughBlock =
    "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009C1000000000C0000000000000000000004B6406D40";
// Leading part of the link from a feature to its body. The body's number follows as a 32-bit word
// (U32(b)), so the full expected text can only be put together once Find has located the body.
constexpr const char* kLinkPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";

// Field i (1..8) of the roughness gets one plain line with the text.
void SetField(K7RDrwRoughness& r, int field, const char* text, unsigned char symbol = 0) {
  // Fields are counted from 1 but the arrays from 0, hence field - 1. Count and array must be set
  // together, since the count says how many lines the array holds. The new array replaces the old
  // pointer without releasing it, so call this once per field on a fresh roughness.
  r.fieldLineCounts[field - 1] = 1;
  r.fieldLines[field - 1] = new K7RText[1];
  r.fieldLines[field - 1][0].symbolFlag = symbol;
  r.fieldLines[field - 1][0].text = setup_test::HostText(text);
}

class Roughness : public AnnotationPartTest {
 protected:
  // Takes long long so that sums such as b + 16, built on unsigned entry numbers, can be passed
  // without a cast at each call; the value must still fit an int.
  std::string E(const CCatV5Part& part, long long v) { return part.EncodeIntHex(static_cast<int>(v)); }
};

// Below index 3: "DrwRough" with its V4 element, text style and six sub-text pairs.
TEST_F(Roughness, DrwRoughBodyAndItsFifteenCompanions) {
  // Releases 0 and 2 share the body layout but differ in the properties, the feature's name and
  // its blocks, which the branches on r below pick out.
  for (int r : {0, 2}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RDrwRoughness roughness;
    roughness.viewSet.leaderPosition[0] = 1.0;
    roughness.viewSet.leaderPosition[1] = 2.0;
    roughness.surfaceLay = 3;
    // Contact 7 and type 9 lie outside the values 1 to 4 that have codes of their own. Both must
    // come out as 82FE in RoughContactArea and RoughType, the same code that 1 gives.
    roughness.roughnessContact = 7;
    roughness.roughnessType = 9;
    roughness.textProperties.frameRed = 0;
    // A frame colour of 300 must still be accepted with return code 0, unlike the text colour of
    // -1 in RefusedRoughnessChangesNothing, which gives -5080.
    roughness.textProperties.frameGreen = 300;
    roughness.textProperties.frameBlue = 0;
    SetField(roughness, 1, "Ra");
    ASSERT_EQ(part->SetAnnotation(&roughness), 0);
    const std::uint32_t b = Find(*part, "DrwRough");
    ASSERT_GT(b, 0u);
    // Entry numbers start at 1, so the list's size is also the number of its last entry. The body
    // at b is followed by 16 entries: activity, text style, six pairs, position and orientation. A
    // Find result of 0 means the body is absent, hence the assertion before this one.
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 16);
    EXPECT_EQ(TypeOf(*part, First(*part, b + 1)), "Activity");
    EXPECT_EQ(TypeOf(*part, First(*part, b + 2)), "DrwTextStyle");
    // The pairs are interleaved: k = 0 checks b + 3 and b + 4, k = 5 checks b + 13 and b + 14. The
    // body's SubtextList links only the first entry of each pair, so its numbers go up in steps of
    // two.
    for (std::uint32_t k = 0; k < 6; ++k) {
      EXPECT_EQ(TypeOf(*part, First(*part, b + 3 + 2 * k)), "DrwSubText") << k;
      EXPECT_EQ(TypeOf(*part, First(*part, b + 4 + 2 * k)), "LittSubText") << k;
    }
    EXPECT_EQ(TypeOf(*part, First(*part, b + 15)), "DrwAssociativePosition");
    EXPECT_EQ(TypeOf(*part, First(*part, b + 16)), "DrwAssociativeOrientation");
    // The first field's sub-text holds "Ra"; the empty fields hold none.
    EXPECT_NE(First(*part, b + 4).Header->TypeDescriptor.find("03" + test::Hex("Ra")), std::string::npos);
    EXPECT_NE(First(*part, b + 6).Header->TypeDescriptor.find("FE849382FE01"), std::string::npos);

    const SpecObjectEntry& body = First(*part, b);
    EXPECT_EQ(body.Header->HeaderFlags, 53);
    EXPECT_EQ(body.Header->InstanceNumber, 1u);
    EXPECT_EQ(body.Header->DescriptorMode, 229);
    EXPECT_EQ(body.Header->TypeDescriptor, std::string(kDrwRoughBlock) + "8F");
    // The numbers show three encodings of a double. Position Y is 2.0 and is written out as E6
    // plus its eight little-endian bytes, position X is 1.0 and shrinks to E7, and a zero such as
    // the angle shrinks to E8. In JeleV4Elt the word 03000000 is the element's number, followed by
    // 05 and the five letters CATIA.
    EXPECT_EQ(Attributes(*part, body),
              (std::vector<std::string>{
                  "TextStyle=80D51A0000E8C41A:FEFE",
                  "JeleV4Elt=80AA1B0000E8C018:81E5230000001103AD82FA52000005504435E9A90000094C07000000050001"
                  "03000000054341544941FE",
                  "HorzAnchor=80071B0000E8C41C:82FE", "VertAnchor=80081B0000E8C41C:81FE",
                  "InactivationFlag=80CC1A0000E8C41A:FEFE", "TextLeaderList=80C91A0000E8E41A:FEFE",
                  "SubtextList=80E71A0000E8E41A:FEFE", "RoughType=80321B0000E8C41C:82FE",
                  "RoughContactArea=80331B0000E8C41C:82FE", "RoughMode=80331B0000E8C41C:84FE",
                  "AnnPositionY=80A01B0000E8C407:E60000000000000040FE", "AnnAngle=809A1B0000E8C407:E8FE",
                  "AnnPositionX=809F1B0000E8C407:E7FE", "AssocPos=80401B0000E8C41A:FEFE",
                  "AssocOri=80571B0000E8C41A:FEFEFE"}));
    // References are kept apart from the attribute values, whose places show FE. The list starts
    // with 87, which is hex 81 plus the six linked sub-texts, and the closing FE belongs to the
    // last link alone.
    EXPECT_EQ(Links(*part, body),
              (std::vector<std::string>{"TextStyle:" + E(*part, b + 2), "InactivationFlag:" + E(*part, b + 1),
                                        "SubtextList:8781=" + E(*part, b + 3) + E(*part, b + 5) + E(*part, b + 7) +
                                            E(*part, b + 9) + E(*part, b + 11) + E(*part, b + 13),
                                        "AssocPos:" + E(*part, b + 15), "AssocOri:" + E(*part, b + 16) + "FE"}));
    EXPECT_EQ(body.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(11)));
    // The body's path names the entry just before it, which is the last one of the view written
    // ahead of the body.
    EXPECT_EQ(body.Data->Path, E(*part, b - 1) + "FE");
    if (r == 0) {
      EXPECT_EQ(Properties(*part, body), (std::vector<std::string>{"CreationDate=81", "Identifier=81", "OwnerName=81",
                                                                   "VPGlobal=8EEA84C4FF00"}));
      // The count is 129 plus the listed properties: four give 133 here, and VPLine makes it 134
      // at release 2.
      EXPECT_EQ(body.PropertyCount, 133);
    } else {
      EXPECT_EQ(Properties(*part, body),
                (std::vector<std::string>{"CreationDate=81", "Identifier=8F", "OwnerName=8F", "VPGlobal=8EEA84C4FF00",
                                          "VPLine=8EEE8439FFFFFF010100"}));
      EXPECT_EQ(body.PropertyCount, 134);
    }

    // The feature is appended last to the part's own list, so that list's size is its number. This
    // list is separate from the one holding the body, and t and b must not be mixed.
    const std::uint32_t t = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    const SpecObjectEntry& feature = Spec(*part, t);
    EXPECT_EQ(*feature.Header->EarlyType, "CATTPSRoughness");
    // The readable name is expected at release 2 only; release 0 and the DftRough releases from 3
    // on use the long identifier. The suffix 1 numbers the first roughness of the part.
    EXPECT_EQ(*feature.Header->TypeName, std::string(r == 2 ? "Roughness." : "75a60f9a400611d3a92c006094b99c4b.") + "1");
    EXPECT_EQ(feature.Header->Stamp1, "808C2C0000");
    std::vector<std::string> blocks = {"TTRSBloc|CATTPSTTRSData|D5008282808A2C0000",
                                       r == 0 ? "AnnotBloc|CATTPSAnnotData|82E882FE8181"
                                              : "AnnotBloc|CATTPSAnnotData|82E882FE81"};
    if (r == 2) blocks.push_back("CATIARelease|CATTPSCATIAReleaseData|828000C80000D50081818281");
    EXPECT_EQ(Blocks(feature), blocks);
    EXPECT_EQ(feature.Data->Path, "FEFE");
    ASSERT_EQ(feature.Data->Attributes.size(), 2u);
    EXPECT_EQ(feature.Data->Attributes[0].TypeCode + "=" + feature.Data->Attributes[0].Value, "8282=FE81");
    // The body is reached through its number inside the link bytes, not through an encoded
    // reference as in the body's own links.
    EXPECT_EQ(feature.Data->Attributes[1].TypeCode + "=" + feature.Data->Attributes[1].Value,
              "8382=" + std::string(kLinkPrefix) + U32(b) + "0543415449410C0000000000000000000004ADE935448181");
    EXPECT_EQ(feature.PropertyCount, 129);
    ASSERT_EQ(part->m_v4AnnotationElements.size(), 1u);
    // The counter holds the next number to give out. A fresh part starts at 3, so the first
    // element takes 3 and leaves 4.
    EXPECT_EQ(part->m_v4ElementCounter, 4u);
    // Annotation 1 must lead to the feature, not to the body.
    EXPECT_EQ(part->m_annotationObjectIds.at(1), static_cast<int>(t));
  }
}

// From index 3: "DftRough" with its "Texts", position and orientation at B + 2 and B + 3.
TEST_F(Roughness, DftRoughBodyAndFeatureByRelease) {
  struct Case {
    int r;
    const char* release;
  };
  // The releases stand on both sides of the switches asserted below: 3 and 6 for the stamps and
  // the zoom property, 6 and 7 for the text storage and block layout, 7 and 8 for the class slots,
  // 8 and 9 for the type name id, 10 and 11 for the feature's path.
  const Case cases[] = {{3, "828064C80000D50081818281"},
                        {6, "828090C90000D50081818281"},
                        {7, "8280F8C90000818181818102D50081818281"},
                        {8, "82805BCA0000818181818102D50081818281"},
                        {9, "8280BCCA0000818181818102D50081818281"},
                        {10, "8280BCCA0000818181818102D50081818281"},
                        {11, "8280BCCA0000818181818102D50081818281"},
                        {18, "8280BCCA0000818181818102D50081818281"}};
  for (const Case& c : cases) {
    const int r = c.r;
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RDrwRoughness roughness;
    roughness.roughnessContact = 2;
    roughness.roughnessType = 3;
    roughness.viewSet.parallelToScreen = 1;
    // Distinct texts F1 to F8 make a swapped field visible. They also let nine consecutive string
    // ids be expected from release 7, because equal texts would look up to the same id.
    for (int field = 1; field <= 8; ++field) SetField(roughness, field, ("F" + std::to_string(field)).c_str());
    ASSERT_EQ(part->SetAnnotation(&roughness), 0);
    const std::uint32_t b = Find(*part, "DftRough");
    ASSERT_GT(b, 0u);
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 3);
    EXPECT_EQ(TypeOf(*part, First(*part, b + 1)), "Activity");
    EXPECT_EQ(TypeOf(*part, First(*part, b + 2)), "DrwAssociativePosition");
    EXPECT_EQ(TypeOf(*part, First(*part, b + 3)), "DrwAssociativeOrientation");
    EXPECT_TRUE(part->m_v4AnnotationElements.empty());
    // The type-name registry knows the body as "DrwRough".
    EXPECT_GT(part->FindAnnotationTypeName("DrwRough"), 0);
    // A result below 1 means the name is not registered. Code that looks the body's type up must
    // therefore use DrwRough, even though the body itself is called DftRough.
    EXPECT_LT(part->FindAnnotationTypeName("DftRough"), 1);

    const SpecObjectEntry& body = First(*part, b);
    EXPECT_EQ(body.Header->TypeDescriptor, std::string(kDftRoughBlock) + "8F");
    // The nine rich texts: the lay symbol, then fields 5, 6, 8, 4, 3, 7, 1, 2.
    K7RTextProperties rtf;
    rtf.fontName = setup_test::HostText("Monospac821 BT");
    // The expected texts come from the part's own rich text builders, so this test pins their
    // order, font and storage, not the markup the builders produce. The letter n stands for lay 1,
    // the default of a new roughness.
    std::vector<std::string> expected;
    std::vector<K7RText> lay(1);
    lay[0].text = const_cast<char*>("n");
    expected.push_back(part->BuildRtfTextWithSymbols(rtf, lay));
    for (int field : {5, 6, 8, 4, 3, 7, 1, 2}) {
      expected.push_back(part->BuildRtfTextLines(rtf, 1, roughness.fieldLines[field - 1]));
    }
    // The list opens with 8A, hex 81 plus nine texts. AnchorLeaderDelta follows the same pattern
    // with 84 for its three doubles of 5.0.
    std::string texts = "8A81";
    const int textsId = part->FindAnnotationString("Texts");
    ASSERT_GT(textsId, 0);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (r >= 7) {
        // Registered right after the name "Texts", in list order.
        EXPECT_EQ(part->FindAnnotationString(expected[i].c_str()), textsId + 1 + static_cast<int>(i)) << i;
        texts += part->EncodeLengthHex(textsId + 1 + static_cast<int>(i));
      } else {
        // Below release 7 the text is stored in place: 00, its byte length as a 32-bit word, then
        // the bytes. From release 7 only the id in the string table is stored.
        texts += "00" + U32(static_cast<std::uint32_t>(expected[i].size())) + test::Hex(expected[i]);
      }
    }
    // Contact 2 with type 3 gives C7 in GlobalParameter, as in the table of
    // GlobalParameterAndSymbolCodes. AnchorPosition is A5 because the anchor is left at its
    // default, 5.
    EXPECT_EQ(Attributes(*part, body),
              (std::vector<std::string>{
                  "AnchorLeaderDelta=80AE1E0000E8E007:8481E60000000000001440E60000000000001440E60000000000001440FE",
                  "LeaderList=80591E0000E8E41A:FEFE", "InactivationFlag=805B1E0000E8C41A:FEFE",
                  "Texts=80001F0000E8E012:" + texts + "FE", "AnnPositionY=80A01B0000E8C407:E8FE",
                  "AnnAngle=809A1B0000E8C407:E8FE", "AnnPositionX=809F1B0000E8C407:E8FE",
                  "AssocPos=80401B0000E8C41A:FEFE", "AssocOri=80571B0000E8C41A:FEFE",
                  "GlobalParameter=809A200000E8C01C:C7FE", "AnchorPosition=8046200000E8C01C:A5FEFE"}));
    EXPECT_EQ(Links(*part, body),
              (std::vector<std::string>{"InactivationFlag:" + E(*part, b + 1), "AssocPos:" + E(*part, b + 2),
                                        "AssocOri:" + E(*part, b + 3) + "FE"}));
    if (r <= 7) {
      EXPECT_EQ(body.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(11)));
      EXPECT_EQ(body.Data->Path, E(*part, b - 1) + "FE");
    } else {
      // From release 8 the slot is a fixed 18 rather than one looked up by number, and the path
      // gains the type name's id in front of the entry before the body while losing the closing
      // FE.
      EXPECT_EQ(body.Data->ClassSlot, 18u);
      EXPECT_EQ(body.Data->Path, E(*part, part->FindAnnotationTypeName("DrwRough")) + E(*part, b - 1));
    }
    if (r >= 9) {
      EXPECT_EQ(body.Header->TypeFlagsB, 12);
      EXPECT_EQ(body.Header->TypeNameId, static_cast<std::uint32_t>(part->FindAnnotationString("DftRough")));
    }
    // The stamp does not simply change once with the release: the DrwRough body has 8F at release
    // 2, this body has 81 at 3 and 8F again at 6.
    const std::string stamp = r == 3 ? "81" : "8F";
    if (r <= 6) {
      EXPECT_EQ(Properties(*part, body),
                (std::vector<std::string>{"CreationDate=81", "Identifier=" + stamp, "OwnerName=" + stamp,
                                          "VPGlobal=8EEA84C4FF00", "VPLine=8EEE8439FFFFFF010100"}));
      EXPECT_EQ(body.PropertyCount, 134);
    } else {
      EXPECT_EQ(Properties(*part, body),
                (std::vector<std::string>{"VPGlobal=8EEA84C4FF00", "VPLine=8EEE8439FFFFFF010100"}));
      // From release 7 the three properties before VPGlobal are gone and the base of the count
      // rises from 129 to 130, so two properties give 132.
      EXPECT_EQ(body.PropertyCount, 132);
    }

    const std::uint32_t t = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    const SpecObjectEntry& feature = Spec(*part, t);
    EXPECT_EQ(*feature.Header->TypeName, "75a60f9a400611d3a92c006094b99c4b.1");
    const std::string s = E(*part, part->m_annotationReleaseObjectId);
    if (r <= 6) {
      EXPECT_EQ(Blocks(feature), (std::vector<std::string>{"TTRSBloc|CATTPSTTRSData|D5008282808A2C0000",
                                                           "AnnotBloc|CATTPSAnnotData|82E882FE81",
                                                           std::string("CATIARelease|CATTPSCATIAReleaseData|") +
                                                               c.release}));
      // Up to release 6 the feature's path names an entry four places before it in the part's
      // list; from release 7 it names the part's release object instead.
      EXPECT_EQ(feature.Data->Path, "FE" + E(*part, t - 4));
      const std::vector<std::string> display =
          r <= 3 ? std::vector<std::string>{"TPSDisplayParallelOnScreen=8382"}
                 : std::vector<std::string>{"TPSDisplayParallelOnScreen=8382", "TPSZoomableOnScreen=8382"};
      EXPECT_EQ(Properties(*part, feature), display);
      EXPECT_EQ(feature.PropertyCount, r <= 3 ? 130 : 131);
    } else {
      EXPECT_EQ(Blocks(feature),
                (std::vector<std::string>{"TTRSBloc|CATTPSTTRSData|81818181818100D5008282808A2C0000",
                                          "AnnotBloc|CATTPSAnnotData|8182E881818182FE814481",
                                          std::string("CATIARelease|CATTPSCATIAReleaseData|") + c.release}));
      // The slot is 0 at release 7 and 16 from release 8, while the path keeps its leading FE up
      // to release 10. The two changes are independent, so they need separate conditions.
      EXPECT_EQ(feature.Data->ClassSlot, r == 7 ? 0u : 16u);
      EXPECT_EQ(feature.Data->Path, r <= 10 ? "FE" + s : s);
      // From release 7 the link to the body sits in the value of the second block. Up to release 6
      // this test does not check the link itself.
      EXPECT_EQ(BlockValues(feature),
                (std::vector<std::string>{"82FE8102",
                                          "82" + std::string(kLinkPrefix) + U32(b) +
                                              "0543415449410C0000000000000000000004ADE93544818102",
                                          ""}));
      EXPECT_EQ(Properties(*part, feature),
                (std::vector<std::string>{"TPSDisplayParallelOnScreen=8382", "TPSZoomableOnScreen=8382"}));
      EXPECT_EQ(feature.PropertyCount, 132);
    }
    // Position and orientation take the feature's reference T - 2 and the body as owner.
    const std::string reference = "07000000050009" + U32(t - 2);
    for (std::uint32_t k : {b + 2, b + 3}) {
      const SpecObjectEntry& o = First(*part, k);
      // The owner reference moves from the entry's path to its first attribute at release 7. The
      // search is for a part of the text, so other bytes around the reference do not matter.
      const std::string& where = r <= 6 ? o.Data->Path : o.Data->Attributes.at(0).Value;
      EXPECT_NE(where.find(reference), std::string::npos) << k;
    }
  }
}

TEST_F(Roughness, GlobalParameterAndSymbolCodes) {
  struct Case {
    int contact;
    int type;
    const char* global;    // from index 3
    const char* roughType;  // below index 3, before the normalisation
    const char* contactCode;
  };
  // The global codes fit C0 + 4 * (contact - 1) + type: contact 2 with type 3 gives C0 + 4 + 3 =
  // C7, and 4 with 4 gives D0. Contact 0 gives 81 whatever this formula says. Contacts 7 and -1
  // and type 9 count as 1, but type 0 stays 0, so contact 3 gives C8. The two older codes are 81
  // plus the value, with 1 in place of values outside 1 to 4.
  const Case cases[] = {{0, 3, "81FE", "84FE", "82FE"}, {2, 3, "C7FE", "84FE", "83FE"}, {7, 9, "C1FE", "82FE", "82FE"},
                        {1, 1, "C1FE", "82FE", "82FE"}, {4, 4, "D0FE", "85FE", "85FE"}, {-1, 2, "C2FE", "83FE", "82FE"},
                        {3, 0, "C8FE", "82FE", "84FE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.contact) + "/" + std::to_string(c.type));
    for (int r : {1, 10}) {
      auto part = Part(r);
      K7RDrwRoughness roughness;
      roughness.roughnessContact = c.contact;
      roughness.roughnessType = c.type;
      ASSERT_EQ(part->SetAnnotation(&roughness), 0);
      const SpecObjectEntry& body = First(*part, Find(*part, r == 1 ? "DrwRough" : "DftRough"));
      if (r == 1) {
        EXPECT_EQ(Value(*part, body, "RoughType"), c.roughType);
        EXPECT_EQ(Value(*part, body, "RoughContactArea"), c.contactCode);
        // The older body has no such attribute at all, and Value reports that as this marker text.
        EXPECT_EQ(Value(*part, body, "GlobalParameter"), "<none>");
      } else {
        EXPECT_EQ(Value(*part, body, "GlobalParameter"), c.global);
      }
    }
  }
}

TEST_F(Roughness, AnchorCodes) {
  // The tables follow from the anchor number: horizontal is 81 + anchor / 3, vertical is 83 -
  // anchor % 3 and position is A0 + anchor. Anchor 5 gives 82, 81 and A5; anchor 6 gives 83, 83
  // and A6.
  const char* horizontal[] = {"81FE", "81FE", "81FE", "82FE", "82FE", "82FE", "83FE", "83FE", "83FE"};
  const char* vertical[] = {"83FE", "82FE", "81FE", "83FE", "82FE", "81FE", "83FE", "82FE", "81FE"};
  const char* position[] = {"A0FEFE", "A1FEFE", "A2FEFE", "A3FEFE", "A4FEFE", "A5FEFE", "A6FEFE", "A7FEFE", "A8FEFE"};
  for (int anchor = 0; anchor <= 8; ++anchor) {
    SCOPED_TRACE(anchor);
    auto early = Part(0);
    auto late = Part(11);
    K7RDrwRoughness a, b;
    a.viewSet.anchorPosition = anchor;
    b.viewSet.anchorPosition = anchor;
    ASSERT_EQ(early->SetAnnotation(&a), 0);
    ASSERT_EQ(late->SetAnnotation(&b), 0);
    const SpecObjectEntry& drw = First(*early, Find(*early, "DrwRough"));
    EXPECT_EQ(Value(*early, drw, "HorzAnchor"), horizontal[anchor]);
    EXPECT_EQ(Value(*early, drw, "VertAnchor"), vertical[anchor]);
    EXPECT_EQ(Value(*late, First(*late, Find(*late, "DftRough")), "AnchorPosition"), position[anchor]);
  }
}

// The element's text region: entries of fields 1, 2 and 4, the lay record, fields 3, 5 and 6.
std::string V4Entry(const std::string& textHex, int n, const char* font) {
  // Four digits and the terminator. The length is a little-endian 16-bit value whose high byte is
  // fixed at 00, so n must stay below 256; 12 becomes 0C00.
  char length[5];
  std::snprintf(length, sizeof length, "%02X00", n);
  std::string hex = std::string("0000803F0000803F") + length + font + "0907050100000000000000000000" + length + textHex;
  // Rounds the text up to a multiple of four bytes while the length field keeps the true n. With n
  // = 5 the text takes 8 bytes, three of them zero; with n = 12 nothing is added. The fixed part
  // before the text is 28 bytes.
  const int padded = (n + 3) / 4 * 4;
  return hex + std::string(2 * static_cast<std::size_t>(padded - n), '0');
}

TEST_F(Roughness, V4ElementLayout) {
  struct Case {
    const char* field1;
    int lay;
    const char* head;       // U(k + 85)
    const char* section5;   // U(k + 32)
    std::string field1Entry;
    const char* layRecord;
    std::size_t zeros;      // bytes before section 6
  };
  const std::string blank = V4Entry("20", 1, "3100");
  // The seven text records together are padded to a multiple of eight bytes. An empty field 1
  // gives 7 * 32 = 224, five letters give 228 and need 4 zero bytes, and twelve letters give 232.
  // The last two share the head 59 and section word 24 because they end at the same size.
  const Case cases[] = {
      {"", 1, "58000000", "23000000", blank, "0000803F0000803F010031000907050100000000000000000000010020000000", 0},
      {"ABCDE", 8, "59000000", "24000000", V4Entry("4142434445", 5, "3100"),
       "0000803F0000803F010009000907050100000000000000000000010074000000", 4},
      {"ABCDEFGHIJKL", 2, "59000000", "24000000", V4Entry("4142434445464748494A4B4C", 12, "3100"),
       "0000803F0000803F01003100090705010000000000000000000001004D000000", 0}};
  CCatiaV5File document;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field1);
    K7RDrwRoughness roughness;
    roughness.surfaceLay = c.lay;
    roughness.viewSet.leaderPosition[0] = 1.0;
    roughness.viewSet.leaderPosition[1] = -1.0;
    if (*c.field1 != '\0') SetField(roughness, 1, c.field1);
    // Field 7 has no place in this element, so its text must leave the bytes unchanged. The
    // comparison of the text region and the fixed size of the rest would show it.
    SetField(roughness, 7, "ignored");
    // The arguments reappear in the result: 3 is the element number in the head's third word, and
    // 49 is hex 31, the font 3100 of the text entries. The record of lay 8 uses font 0900 instead.
    const std::string hex = catv5::annotations::RoughnessV4Element(document, roughness, 3, 49);
    // Head, then section 1 (40 bytes + the two doubles), section 2 (136), sections 3 and 4.
    EXPECT_EQ(hex.substr(0, 24), std::string(c.head) + "01000600" + "03000000");
    EXPECT_EQ(hex.substr(24, 16), "0100A00007000000");
    EXPECT_EQ(hex.substr(24 + 80, 32), "000000000000F03F000000000000F0BF");
    EXPECT_EQ(hex.substr(24 + 112, 16), "0200A10011000000");
    // Offsets count hex digits, two per byte: 24 is the 12-byte head, 112 is section 1 with 56
    // bytes and 272 is section 2 with 136.
    const std::size_t s3 = 24 + 112 + 272;
    EXPECT_EQ(hex.substr(s3, 64), "0300A2000200000003000000202020200400A400020000000201000000002020");
    EXPECT_EQ(hex.substr(s3 + 64, 16), std::string("0500A500") + c.section5);
    // Section 5's fixed part ends in a blank text in font 9.
    EXPECT_EQ(hex.substr(s3 + 80, 96), "0201080000000103000060403333B33F0000803F0000803F010009000907050100000000000000000000010020000000");
    const std::string texts =
        c.field1Entry + blank + blank + c.layRecord + blank + blank + blank + std::string(2 * c.zeros, '0');
    EXPECT_EQ(hex.substr(s3 + 176, texts.size()), texts);
    const std::string d = hex.substr(s3 + 176 + texts.size());
    EXPECT_EQ(d.size(), 2u * 184);
    EXPECT_EQ(d.substr(0, 16), "0600A60017000000");
    EXPECT_EQ(d.substr(d.size() - 16), "000000009A9991C0");
    // The first word counts the element and the container's word in 8-byte units.
    const std::uint32_t words = static_cast<std::uint32_t>(std::stoul(c.head, nullptr, 16)) >> 24;
    EXPECT_EQ((hex.size() / 2 + 4) % 8, 0u);
    EXPECT_EQ((hex.size() / 2 + 4) / 8, words);
  }
}

TEST_F(Roughness, FontsSharedWithoutRegardToCase) {
  auto part = Part(1);
  K7RDrwRoughness a, b;
  a.textProperties.fontName = setup_test::HostText("Arial");
  b.textProperties.fontName = setup_test::HostText("ARIAL");
  ASSERT_EQ(part->SetAnnotation(&a), 0);
  ASSERT_EQ(part->SetAnnotation(&b), 0);
  ASSERT_EQ(part->m_v4AnnotationElements.size(), 2u);
  EXPECT_EQ(part->m_annotationFonts.size(), 1u);
  // The font of the first text entry (after 12 + 56 + 136 + 16 + 16 + 8 + 48 + 10 bytes), and the element numbers.
  const std::size_t at = 2 * (12 + 56 + 136 + 16 + 16 + 8 + 48 + 10);
  EXPECT_EQ(part->m_v4AnnotationElements[0].substr(at, 4), "3100");
  EXPECT_EQ(part->m_v4AnnotationElements[1].substr(at, 4), "3100");
  EXPECT_EQ(part->m_v4AnnotationElements[0].substr(16, 8), "03000000");
  EXPECT_EQ(part->m_v4AnnotationElements[1].substr(16, 8), "04000000");
  // The second body (after the first's 16 companions and the second's view) refers to its type by id.
  const SpecObjectEntry& second = First(*part, Find(*part, "DrwRough") + 17 + 7);
  EXPECT_EQ(TypeOf(*part, second), "DrwRough");
  // Mode 253 marks a class the part already knows: the descriptor is then just the type name's id,
  // while mode 229 comes with the full block.
  EXPECT_EQ(second.Header->DescriptorMode, 253);
  EXPECT_EQ(second.Header->TypeDescriptor, part->EncodeIntHex(part->FindAnnotationTypeName("DrwRough")));
  EXPECT_NE(Value(*part, second, "JeleV4Elt").find("04000000054341544941FE"), std::string::npos);
}

// A host text equal to the body's type name, registered before the first
// roughness, makes the body's name a reference but leaves its class new.
TEST_F(Roughness, TypeNameOfAHostTextDoesNotHideTheNewClass) {
  for (int r : {2, 9}) {
    SCOPED_TRACE(r);
    auto part = Part(r, true);
    // This fills the string table but not the type-name registry. Deciding from the string alone
    // that the class is known would write a bare id with no descriptor behind it.
    part->AddAnnotationString(r == 2 ? "DrwRough" : "DftRough");
    K7RDrwRoughness roughness;
    ASSERT_EQ(part->SetAnnotation(&roughness), 0);
    const std::uint32_t b = Find(*part, r == 2 ? "DrwRough" : "DftRough");
    const SpecObjectEntry& body = First(*part, b);
    EXPECT_FALSE(body.Header->TypeName.has_value());
    EXPECT_EQ(body.Header->DescriptorMode, 229);
    EXPECT_EQ(body.Header->TypeDescriptor, std::string(r == 2 ? kDrwRoughBlock : kDftRoughBlock) + "8F");
  }
}

TEST_F(Roughness, LaySymbolsOfTheTexts) {
  for (int lay = 1; lay <= 8; ++lay) {
    SCOPED_TRACE(lay);
    // Release 3 keeps the texts in place as hex, which is what lets the searches below find them;
    // from release 7 the value would hold only string ids.
    auto part = Part(3);
    K7RDrwRoughness roughness;
    roughness.surfaceLay = lay;
    ASSERT_EQ(part->SetAnnotation(&roughness), 0);
    const std::string texts = Value(*part, First(*part, Find(*part, "DftRough")), "Texts");
    // Seven letters serve lays 1 to 7. Lay 8 takes the other branch of the condition on mark, so
    // index 7 is never read. The blank and the closing brace around the letter keep it from
    // matching inside another word of the markup.
    const char* letters[] = {"n", "M", "C", "R", "P", "X", "="};
    // The first literal: the lay's rich text, in the symbol font for lay 8 only.
    const bool symbol = texts.find(test::Hex("{\\f2 SYM2;}")) != std::string::npos;
    EXPECT_EQ(symbol, lay == 8);
    const std::string mark = lay == 8 ? std::string("\xE2\x8A\xA5") : std::string(" ") + letters[lay - 1] + "}";
    EXPECT_NE(texts.find(test::Hex(mark)), std::string::npos);
  }
}

TEST_F(Roughness, RefusedRoughnessChangesNothing) {
  auto part = Part(2);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("refused.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  const std::size_t specs = part->m_partSpecObjects.size();
  K7RDrwRoughness lay9, lay0, colour, font;
  lay9.surfaceLay = 9;
  lay0.surfaceLay = 0;
  colour.textProperties.textBlue = -1;
  font.textProperties.fontName = setup_test::HostText(std::string(254, 'f').c_str());
  const struct {
    const char* what;
    int code;
    int got;
  } cases[] = {{"null", -5095, part->SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr))},
               {"lay 9", -5095, part->SetAnnotation(&lay9)},
               {"lay 0", -5095, part->SetAnnotation(&lay0)},
               {"text colour", -5080, part->SetAnnotation(&colour)},
               {"font name of 254 bytes", -5095, part->SetAnnotation(&font)}};
  for (const auto& c : cases) EXPECT_EQ(c.got, c.code) << c.what;
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(part->m_firstAnnotationFlag, 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_TRUE(part->m_annotationSpecObjects1.empty());
  EXPECT_TRUE(part->m_v4AnnotationElements.empty());
  // Still the starting value: a refused roughness must not use up an element number. Release 2 is
  // used because it is one that writes V4 elements.
  EXPECT_EQ(part->m_v4ElementCounter, 3u);
  EXPECT_EQ(part->m_partSpecObjects.size(), specs);
  part->CloseJournal();
}

TEST_F(Roughness, TakenRoughnessIsJournaled) {
  auto part = Part(10);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("taken.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  K7RDrwRoughness roughness;
  SetField(roughness, 2, "6.3");
  ASSERT_EQ(part->SetAnnotation(&roughness), 0);
  const std::string added = journal.Added();
  // The entity opens with the next number the journal mark expects, and the two searches after it
  // only need their text somewhere in the added part.
  const std::string start = "<Entity" + std::to_string(journal.Next()) + " Type = \"K7RDrwRoughness\">\n<EID>0</EID>\n";
  EXPECT_EQ(added.substr(0, start.size()), start);
  EXPECT_NE(added.find("<SurfaceLay>1</SurfaceLay>\n"), std::string::npos);
  // Field 2 appears with its one line, and a symbol flag of 0 is written as NO.
  EXPECT_NE(added.find("<Field2 Size = \"1\">\n<Text1 Symbol = \"NO\">6.3</Text1>\n</Field2>"), std::string::npos);
  EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kRoughnessCounter], 1);
  // These are the counterparts of the refusal test: acceptance counts one roughness and sets the
  // container flag, which a refusal leaves at 0.
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  part->CloseJournal();
}

}  // namespace
