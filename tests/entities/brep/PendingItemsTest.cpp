// The face and edge items pending at a body's creation: the selection-set members
// and publications that name a face or edge through the body result object, the
// colour features, the "_FtrList" of the result object, and the emptied maps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "entities/brep/AccessFeatures.h"
#include "core/session/TraceLog.h"
#include "entities/brep/Bodies.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using Words = std::array<int, 16>;

// A member record: kind, object, holding body object, then two references.
Words Member(int kind, int object, std::vector<int> first, std::vector<int> second = {}) {
  // Word 2, the holding body object, has no parameter and stays zero, so each comparison also
  // requires that the stored member names no holding body there.
  Words words{};
  words[0] = kind;
  words[1] = object;
  // Each reference has room for six words: the first fills words 3 to 8, the second 9 to 14. A
  // longer list would run into the next range unnoticed, as nothing checks the size here.
  for (std::size_t i = 0; i < first.size(); ++i) words[3 + i] = first[i];
  for (std::size_t i = 0; i < second.size(); ++i) words[9 + i] = second[i];
  return words;
}

// Twelve slots of a publication: two references of a count and five digits.
std::vector<int> Slots(std::vector<int> first, std::vector<int> second = {}) {
  // Padding to six before joining keeps the second reference at slot 6 even when the first is
  // short. Slots({1, 2}, {1, 5}) gives 1, 2, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0.
  first.resize(6, 0);
  second.resize(6, 0);
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct Stub : AnnotationCopy {};

class PendingItemsTest : public test::BRepTest {
protected:
  void SetUp() override {
    // The clock goes in before the base set-up and comes out after the base tear-down, so code run
    // by either still reads the fixed time.
    catv5::platform::SetClock(&clock_);
    test::BRepTest::SetUp();
  }
  void TearDown() override {
    test::BRepTest::TearDown();
    // The platform holds only a pointer to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    catv5::platform::SetClock(nullptr);
  }

  // A solid or volume of the current body; its result object.
  int Solid(bool volume = false) {
    CSolidBody solid;
    return solid.BuildFeature(volume);
  }
  int Sheet() {
    CSheetBody sheet;
    // A sheet is told its holding body by hand, while Solid leaves that to BuildFeature.
    sheet.m_holdingBody = part->m_currentBodyId;
    return sheet.BuildFeature();
  }
  int NewCurrentSet() {
    K7RBodyProp set;
    set.bodyType = 0;
    const int body = module->CreateCurrentBody(&set, 0);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(module->SetCurrentBody(body), 0);
    return body;
  }

  // Object numbers start at 1. Number 0 wraps to the largest index, so at() throws instead of
  // reading outside the table.
  SpecObjectEntry& Entry(int id) { return *part->m_partSpecObjects.at(static_cast<std::size_t>(id) - 1); }
  int Size() const { return static_cast<int>(part->m_partSpecObjects.size()); }
  // The records come out in the container's order, so comparing the vectors checks the order of
  // the members as well as their words.
  std::vector<Words> Members(int set) const {
    std::vector<Words> out;
    auto [first, last] = part->m_selectionSetMembers.equal_range(set);
    for (auto it = first; it != last; ++it) out.push_back(it->second.words);
    return out;
  }
  std::string Mesh(int id) {
    for (const SpecPropertyRecord& p : Entry(id).Properties) {
      if (p.Name == "VPMesh") return p.Value;
    }
    return "<none>";
  }
  bool HeaderHasList(int id) {
    for (const SpecAttributeRecord& a : Entry(id).Header->Attributes) {
      if (a.Name == "_FtrList") return true;
    }
    return false;
  }
  // The edge lists are checked beside the maps because they are filled by separate calls. The
  // annotation maps are not read here; the annotation test looks at them itself.
  void ExpectDrained() {
    EXPECT_FALSE(part->HasPendingFaceEdgeItems());
    EXPECT_TRUE(part->BuiltFaceSelectionSets().empty());
    EXPECT_TRUE(part->BuiltFacePublications().empty());
    EXPECT_TRUE(part->BuiltEdgeSelectionSets().empty());
    EXPECT_TRUE(part->BuiltEdgePublications().empty());
    EXPECT_TRUE(part->BuiltFaceColors().empty());
    EXPECT_TRUE(part->BuiltFaceTransparencies().empty());
    EXPECT_TRUE(part->m_selectedEdges.empty());
    EXPECT_TRUE(part->m_publishedEdges.empty());
  }

  setup_test::FixedClock clock_;
};

// Zero counts as having no digits and yields an all-zero reference, whereas a negative number or
// one of six digits yields no reference at all.
TEST(FeatureReferenceTest, DigitsLeastSignificantFirst) {
  struct Case {
    int number;
    SubElementDigitForm form;
    std::optional<SubElementReference> expected;
  };
  using F = SubElementDigitForm;
  // The first entry is the digit count, then come the digits from the units up: 40517 gives 5,
  // then 7, 1, 5, 0, 4. As character codes each digit has 48 added, so 12 becomes 50, 49. Unused
  // slots are zero too, so only the count tells a value digit 0 from an empty slot.
  const Case cases[] = {
      {12, F::CharacterCode, SubElementReference{2, 50, 49, 0, 0, 0}},
      {12, F::Value, SubElementReference{2, 2, 1, 0, 0, 0}},
      {7, F::CharacterCode, SubElementReference{1, 55, 0, 0, 0, 0}},
      {0, F::CharacterCode, SubElementReference{0, 0, 0, 0, 0, 0}},
      {40517, F::Value, SubElementReference{5, 7, 1, 5, 0, 4}},
      {99999, F::CharacterCode, SubElementReference{5, 57, 57, 57, 57, 57}},
      {100000, F::CharacterCode, std::nullopt},
      {-1, F::Value, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(FormSubElementReference(c.number, c.form), c.expected);
  }
}

TEST_F(PendingItemsTest, SolidDrainsSetsPublicationsColoursThenTransparencies) {
  // Releases 6 and 7 lie on either side of the change in the "_FtrList" value checked at the end
  // of the loop.
  for (int r : {0, 6, 7, 13}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    part->m_selectionSetCount = 2;
    part->AddFaceAttributeLinks();
    part->AddBuiltFaceSelectionSet(12, 1);
    part->AddBuiltFacePublication(3, "F3");
    // The index 500 ties the set entry to its face pair. The 1 passed to AddSelectedEdge appears
    // nowhere in what the solid writes, since a solid names an edge by its two faces.
    part->AddBuiltEdgeSelectionSet(500, 2);
    part->AddSelectedEdge(1);
    part->AddShellEdgeFaces(8, 500, {3.0, 7.0});
    part->AddBuiltEdgePublication(501, "E");
    part->AddPublishedEdge(2);
    // The fractions tell rounding from truncation: 4.6 must become face 5, not 4.
    part->AddShellEdgeFaces(6, 501, {2.4, 4.6});
    part->AddBuiltFaceColor(2, K7RColor{255, 0, 0});
    part->AddBuiltFaceTransparency(2, 64);
    // Face 5 has no colour entry, so it checks that a transparency alone is enough to build a
    // feature.
    part->AddBuiltFaceTransparency(5, 255);

    const int s = Solid();
    ASSERT_EQ(s, 15);
    EXPECT_TRUE(HeaderHasList(s));

    // Face 12 in set 1; the edge in set 2 by its faces 3 and 7.
    EXPECT_EQ(Members(1), (std::vector<Words>{Member(2, 15, {2, 50, 49})}));
    EXPECT_EQ(Members(2), (std::vector<Words>{Member(3, 15, {1, 51}, {1, 55})}));
    // Face 3, then the edge by its faces near(2.4) = 2 and near(4.6) = 5.
    ASSERT_EQ(part->m_publications.size(), 2u);
    const PublicationRecord& face = part->m_publications[0];
    EXPECT_EQ(face.kind, 2);
    EXPECT_EQ(face.objectId, 15);
    EXPECT_EQ(face.bodyId, 0);
    // Publications hold the digits as plain values, selection-set members as character codes: a 3
    // is 3 here and 51 in a member.
    EXPECT_EQ(face.subElements, Slots({1, 3}));
    EXPECT_EQ(face.name, "F3");
    const PublicationRecord& edge = part->m_publications[1];
    EXPECT_EQ(edge.kind, 3);
    EXPECT_EQ(edge.objectId, 15);
    EXPECT_EQ(edge.subElements, Slots({1, 2}, {1, 5}));
    EXPECT_EQ(edge.name, "E");
    for (const PublicationRecord& p : part->m_publications) EXPECT_TRUE(CCatV5Part::IsPublicationWellFormed(p));

    // Face 2 with its colour and transparency 64, then face 5's transparency alone.
    ASSERT_EQ(Size(), 21);
    // Each listed face takes three objects after the result object: 16 to 18 for face 2 and 19 to
    // 21 for face 5.
    EXPECT_EQ(Entry(16).Header->TypeName, "FeatureRSUR");
    // The last byte is 255 minus the transparency, so 64 gives BF and, for face 5, 255 gives 00.
    // The byte after 84 is 03 with both values, 02 with a transparency alone and 01 with a colour
    // alone.
    EXPECT_EQ(Mesh(16), "8EEC8403FF0000BF");
    EXPECT_EQ(Entry(17).Header->TypeName, "BrpRsur");
    EXPECT_EQ(Entry(18).Header->DataBlockHex, catv5::brep::BrpLocationData(2, r));
    EXPECT_EQ(Mesh(19), "8EE9840200");
    EXPECT_EQ(Entry(21).Header->DataBlockHex, catv5::brep::BrpLocationData(5, r));
    EXPECT_EQ(part->m_featureListMemberCount, 2);

    const std::vector<SpecAttributeRecord>& data = Entry(s).Data->Attributes;
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].Name, "_FtrList");
    EXPECT_EQ(data[0].TypeCode, "8381");
    // 91 and 94 are 0x80 plus 17 and 20, the second object of each face's three. From release 7 an
    // 81 follows each of them.
    EXPECT_EQ(data[0].Value, r <= 6 ? "9194FE" : "91819481FE");
    ExpectDrained();
  }
}

TEST_F(PendingItemsTest, SheetEdgesAreNamedByTheirOwnNumbers) {
  ASSERT_NE(NewPart(12), nullptr);
  NewCurrentSet();  // object 15
  part->m_selectionSetCount = 1;
  part->AddBuiltEdgeSelectionSet(600, 1);
  part->AddSelectedEdge(4);
  // The sheet is given a face pair as well, yet its member must hold a single reference that takes
  // nothing from faces 1 and 2.
  part->AddShellEdgeFaces(8, 600, {1.0, 2.0});
  part->AddBuiltEdgePublication(601, "SE");
  // The number written is one higher than the one given, so 9 becomes 10 and needs two digits,
  // units first.
  part->AddPublishedEdge(9);
  const int s = Sheet();
  ASSERT_EQ(s, 16);
  // Edge 4 in the set as kind 4 with 5; published edge 9 as kind 2 with 10.
  EXPECT_EQ(Members(1), (std::vector<Words>{Member(4, 16, {1, 53})}));
  ASSERT_EQ(part->m_publications.size(), 1u);
  EXPECT_EQ(part->m_publications[0].kind, 2);
  EXPECT_EQ(part->m_publications[0].objectId, 16);
  EXPECT_EQ(part->m_publications[0].subElements, Slots({2, 0, 1}));
  // Nothing was listed: no "_FtrList" and no further object.
  EXPECT_FALSE(HeaderHasList(s));
  EXPECT_TRUE(Entry(s).Data->Attributes.empty());
  EXPECT_EQ(Size(), 16);
  ExpectDrained();

  // The next sheet sees only its own published edge.
  part->AddBuiltEdgePublication(700, "Next");
  // An edge number left over from the first sheet would show up here as 10 again instead of 3.
  part->AddPublishedEdge(2);
  ASSERT_EQ(Sheet(), 17);
  ASSERT_EQ(part->m_publications.size(), 2u);
  EXPECT_EQ(part->m_publications[1].objectId, 17);
  EXPECT_EQ(part->m_publications[1].subElements, Slots({1, 3}));
}

TEST_F(PendingItemsTest, NumbersAboveFiveDigitsAreLeftOut) {
  {
    // A session with the trace log on.
    test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
    test::ScopedEnv path("VEK_MEROLIN_LOGFILE_PATH", out.path().string());
    // The session has to start while both variables are set, because they are restored at the
    // closing brace. The log it opens stays in use for the rest of the test.
    Restart();
  }
  ASSERT_NE(NewPart(7), nullptr);
  part->m_selectionSetCount = 1;
  part->AddFaceAttributeLinks();
  part->AddBuiltFaceSelectionSet(100000, 1);
  // 99999 is the largest number that fits five digits, so it must pass while its neighbour 100000
  // is dropped.
  part->AddBuiltFaceSelectionSet(99999, 1);
  part->AddBuiltFacePublication(100000, "big");
  part->AddBuiltFaceColor(100000, K7RColor{1, 2, 3});
  part->AddBuiltFaceTransparency(100000, 5);
  part->AddBuiltFaceColor(99999, K7RColor{1, 2, 3});
  // Face pairs that name no face number.
  part->AddBuiltEdgeSelectionSet(800, 1);
  // In these three pairs one face is valid and the other is not, and one bad face drops the whole
  // edge. Converting NaN or 1.0e12 to int is undefined in C++, so such values have to be refused
  // before the conversion.
  part->AddShellEdgeFaces(8, 800, {std::numeric_limits<double>::quiet_NaN(), 1.0});
  part->AddBuiltEdgePublication(801, "neg");
  part->AddShellEdgeFaces(6, 801, {-3.0, 2.0});
  part->AddBuiltEdgePublication(802, "huge");
  part->AddShellEdgeFaces(6, 802, {1.0e12, 2.0});

  const int s = Solid();
  EXPECT_EQ(Members(1), (std::vector<Words>{Member(2, s, {5, 57, 57, 57, 57, 57})}));
  EXPECT_TRUE(part->m_publications.empty());
  // One colour feature, face 99999's.
  EXPECT_EQ(Size(), s + 3);
  EXPECT_EQ(Mesh(s + 1), "8EEB8401010203");
  EXPECT_EQ(part->m_featureListMemberCount, 1);
  EXPECT_EQ(Entry(s).Data->Attributes.at(0).TypeCode, "8281");
  ExpectDrained();

  ASSERT_NE(GetTraceLog(), nullptr);
  // The log is still open and may hold buffered lines, so it is flushed before the file is read
  // back.
  std::fflush(GetTraceLog());
  const std::string log = test::ReadText(out.File("VEK_MEROLIN_LOGFILE.log"));
  // Dropped faces are reported by face number, dropped edges by the index they were queued under.
  for (const char* line : {"pending face in a selection set 100000 left out", "pending published face 100000 left out",
                           "pending colour of face 100000 left out", "pending edge in a selection set 800 left out",
                           "pending published edge 801 left out", "pending published edge 802 left out"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
}

TEST_F(PendingItemsTest, VolumeLeavesItemsForTheNextSheet) {
  ASSERT_NE(NewPart(9), nullptr);
  // A body without pending items lists nothing.
  const int plain = Solid();
  ASSERT_EQ(plain, 15);
  EXPECT_FALSE(HeaderHasList(plain));
  EXPECT_EQ(Size(), 15);

  part->AddFaceAttributeLinks();
  part->AddBuiltFaceColor(1, K7RColor{0, 128, 255});
  // A transparency of 0 is a value, not an absence: the feature still carries both parts and ends
  // in FF.
  part->AddBuiltFaceTransparency(1, 0);
  const int volume = Solid(true);  // 16, its set 17 (body 2, current)
  ASSERT_EQ(volume, 16);
  EXPECT_EQ(Size(), 17);
  // The volume must leave the colour waiting; only the sheet built next may use it up.
  EXPECT_TRUE(part->HasPendingFaceEdgeItems());

  const int s = Sheet();
  ASSERT_EQ(s, 18);
  EXPECT_TRUE(HeaderHasList(s));
  EXPECT_EQ(Mesh(19), "8EEC84030080FFFF");
  const std::vector<SpecAttributeRecord>& data = Entry(s).Data->Attributes;
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].TypeCode, "8281");
  EXPECT_EQ(data[0].Value, "9481FE");
  ExpectDrained();
}

TEST_F(PendingItemsTest, AnnotationsBuildNothingAndAreDropped) {
  ASSERT_NE(NewPart(7), nullptr);
  part->AddBuiltFaceText(3, std::make_shared<Stub>(), 1);
  part->AddBuiltEdgeRoughness(4, std::make_shared<Stub>(), 2);
  part->AddBuiltEdgeRoughnessByIndex(520, std::make_shared<Stub>());
  // The flag is compared with its value from before the build, so the test does not depend on what
  // a new part starts with.
  const std::uint8_t containerFlag = part->m_annotationContainerFlag;
  const int s = Solid();
  // The result object is the last one in the table, so the annotations added no object after it.
  EXPECT_EQ(Size(), s);
  EXPECT_EQ(part->m_annotationContainerFlag, containerFlag);
  EXPECT_TRUE(part->BuiltFaceAnnotations(CCatV5Part::kAnnotationText).empty());
  EXPECT_TRUE(part->BuiltEdgeAnnotations(CCatV5Part::kAnnotationRoughness).empty());
  EXPECT_TRUE(part->BuiltEdgeAnnotationsByIndex(CCatV5Part::kAnnotationRoughness).empty());
  ExpectDrained();
}

}  // namespace
