// Publications and selection-set memberships of wireframe entities.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/Line3D.h"
#include "entities/wire/Point3D.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// These tests publish lines and add lines and points to selection sets, then compare the return
// codes with the part's own tables and, in the last test, with the exact journal text. Start has
// to run before NewLine or NewPoint, because it puts the new part in place that the entities join.
// The tests read and even preset the part's members directly, so a change in how publications or
// set members are stored shows up here as well as a change in the calls.
class WirePublicationTest : public test::BRepTest {
protected:
  // An empty journal path leaves the part without a log file. The ASSERT macros return from this
  // helper only, so a test goes on after a failed start and meets the failure again in its own
  // checks.
  void Start(int release, const std::string& journal = {}) {
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    if (!journal.empty()) {
      ASSERT_EQ(module->CreateV5LogFile(const_cast<char*>(journal.c_str())), 0);
    }
  }
  // CreateEntity reports success with a positive value. On failure the line is deleted and null
  // comes back with a recorded failure, which is why callers assert on the pointer before using
  // it.
  CLine3D* NewLine(double x) {
    auto* line = new CLine3D();
    if (line->CreateEntity(K7RVector{x, 2, 3}, K7RVector{4, 6, 3}, nullptr) <= 0) {
      delete line;
      ADD_FAILURE() << "line";
      return nullptr;
    }
    return line;
  }
  CPoint3D* NewPoint() {
    auto* point = new CPoint3D();
    if (point->CreateEntity(K7RVector{1, 2, 3}, nullptr) <= 0) {
      delete point;
      ADD_FAILURE() << "point";
      return nullptr;
    }
    return point;
  }
};

TEST_F(WirePublicationTest, NameThenFeatureDecide) {
  Start(7);
  CLine3D* a = NewLine(0);
  CLine3D* b = NewLine(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->SetPublication(nullptr), -8201);
  EXPECT_EQ(a->SetPublication(""), -8201);
  // 256 characters is one more than the longest accepted name; the 255 characters further down
  // pass.
  EXPECT_EQ(a->SetPublication(std::string(256, 'p').c_str()), -8201);
  EXPECT_EQ(a->SetPublication("Edge\tA"), 0);
  ASSERT_EQ(part->m_publications.size(), 1u);
  const PublicationRecord& record = part->m_publications.back();
  EXPECT_EQ(record.kind, 1);
  EXPECT_EQ(record.objectId, a->m_specObjectId);
  EXPECT_EQ(record.bodyId, 0);
  EXPECT_EQ(record.name, "Edge A");
  // A blank and a TAB count as the same name; the name is checked first.
  EXPECT_EQ(b->SetPublication("Edge A"), -8201);
  // The line already has a publication and the name is taken, so both refusals apply; -8201 shows
  // that the name decides first.
  EXPECT_EQ(a->SetPublication("Edge A"), -8201);
  // A free name gets as far as the second check, which allows one publication for each feature.
  EXPECT_EQ(a->SetPublication("Other"), -8203);
  EXPECT_EQ(b->SetPublication(std::string(255, 'p').c_str()), 0);
  EXPECT_EQ(part->m_publications.size(), 2u);
}

// Each publication is looked up by name and by feature, not by a scan of the
// earlier ones: 100,000 refused names against 100,000 publications stay fast.
TEST_F(WirePublicationTest, HundredThousandPublicationsStayLinear) {
  Start(7);
  CLine3D* a = NewLine(0);
  ASSERT_NE(a, nullptr);
  constexpr int kCount = 100000;
  part->m_publications.reserve(kCount + 1);
  for (int i = 0; i < kCount; ++i) {
    PublicationRecord record;
    record.kind = 1;
    // The ids begin one past the line's own, so no stored record belongs to it and each refusal in
    // the loop can come only from the name.
    record.objectId = a->m_specObjectId + 1 + i;
    record.name = "P" + std::to_string(i);
    part->m_publications.push_back(std::move(record));
  }
  const auto start = std::chrono::steady_clock::now();
  int refused = 0;
  for (int i = 0; i < kCount; ++i) {
    if (a->SetPublication(("P" + std::to_string(i)).c_str()) == -8201) ++refused;
  }
  EXPECT_EQ(refused, kCount);
  EXPECT_EQ(a->SetPublication("Last"), 0);
  // The line now owns "Last", so a free name is refused for the feature this time.
  EXPECT_EQ(a->SetPublication("Again"), -8203);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(part->m_publications.size(), kCount + 1u);
  // A scan of the earlier publications takes about 5e9 comparisons here.
  EXPECT_LT(seconds, 10.0);
  // The close would write 200,000 product objects: not this test's matter.
  part->m_publications.clear();
}

TEST_F(WirePublicationTest, SelectionSetMembers) {
  Start(7, out.File("publication.xml"));
  // The count is set by hand, without creating any sets; it makes 1 and 2 the valid set numbers,
  // so 0 and 3 are refused below.
  part->m_selectionSetCount = 2;
  CLine3D* line = NewLine(0);
  CPoint3D* point = NewPoint();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(point, nullptr);
  const int members = part->m_selectionSetMemberCount;
  // Taken after both entities exist, so that their creation records stay out of the comparison at
  // the end.
  const test::Bytes before = test::StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;
  EXPECT_EQ(line->SetPublication("P"), 0);
  EXPECT_EQ(line->AddToSelectionSet(1), 0);
  EXPECT_EQ(line->AddToSelectionSet(2), 0);
  // Joining the same set twice gives the same code as a set number out of range, and the member
  // count below rises by 2 only.
  EXPECT_EQ(line->AddToSelectionSet(1), -8102);
  EXPECT_EQ(line->AddToSelectionSet(0), -8102);
  EXPECT_EQ(line->AddToSelectionSet(3), -8102);
  EXPECT_EQ(part->m_selectionSetMemberCount, members + 2);
  const int bodyObject = part->LookupBodyObjectId(line->BodyId());
  EXPECT_GT(bodyObject, 0);
  // The words after the first three must stay zero, since the whole array is compared.
  std::array<int, 16> expected{};
  expected[0] = 1;
  expected[1] = line->m_specObjectId;
  expected[2] = bodyObject;
  ASSERT_EQ(part->m_selectionSetMembers.count(2), 1u);
  EXPECT_EQ(part->m_selectionSetMembers.find(2)->second.words, expected);

  // A point whose body id names no body of the part carries -1.
  point->BindToBody(part, 99, true);
  EXPECT_EQ(point->AddToSelectionSet(2), 0);
  ASSERT_EQ(part->m_selectionSetMembers.count(2), 2u);
  // The step to the second entry relies on equal keys keeping their order of insertion: the line
  // joined set 2 first, the point second.
  auto it = part->m_selectionSetMembers.equal_range(2).first;
  ++it;
  expected[1] = point->m_specObjectId;
  expected[2] = -1;
  EXPECT_EQ(it->second.words, expected);

  const test::Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  const int eid = line->m_geometryId;
  // Four records with consecutive numbers: the three refused calls and the binding to body 99
  // wrote nothing and used up no number.
  EXPECT_EQ(added, test::Record(n + 1, "CK7RLine3DPublication", eid, "<PubName>P</PubName>") +
                       test::Record(n + 2, "CK7RLine3DSelectionSet", eid, "<SSID>1</SSID>") +
                       test::Record(n + 3, "CK7RLine3DSelectionSet", eid, "<SSID>2</SSID>") +
                       test::Record(n + 4, "CK7RPoint3DSelectionSet", point->m_geometryId, "<SSID>2</SSID>"));
}

}  // namespace
