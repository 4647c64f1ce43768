// Solid and sheet bodies: the geometry tail per release, the B-rep map scope and
// node records, the flush of the queued records, the creation codes, the
// sheet's geometrical set and its journal record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "entities/brep/Bodies.h"
#include "entities/brep/Topology.h"
#include "entities/brep/WriteAhead.h"
#include "part/BRepMap.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;
using test::LastTemplateTag;
using test::RecordHeader;
using test::StreamBytes;

class BodyEntityTest : public test::BRepTest {
protected:
  // A face on stand-ins for its support and loop, counted in the part's face list.
  int NewFace() {
    auto* face = new CFace();
    int loops[] = {21};
    const int id = face->CreateEntity(20, 1, loops, true, false);
    if (id < 0) delete face;
    return id;
  }
  int NewEdge() {
    auto* edge = new CEdge();
    const int id = edge->CreateEntity(70, 80, 80);
    if (id < 0) delete edge;
    return id;
  }
  void StandIns() {
    StandIn(20, 19);
    StandIn(21, 11);
    StandIn(50, 7);
    StandIn(51, 9);
    StandIn(70, 25);
    StandIn(80, 13);
  }
  CSolidBody* NewSolid(int lump = 50, const double* lo = nullptr, const double* hi = nullptr, int* id = nullptr) {
    auto* solid = new CSolidBody();
    int lumps[] = {lump};
    const int result = solid->CreateEntity(1, lumps, lo, hi, nullptr, false);
    if (id != nullptr) *id = result;
    if (result < 0) {
      delete solid;
      return nullptr;
    }
    return solid;
  }
  CSheetBody* NewSheet(const char* name = nullptr, const double* lo = nullptr, const double* hi = nullptr) {
    auto* sheet = new CSheetBody();
    int shells[] = {51};
    if (sheet->CreateEntity(1, shells, lo, hi, name) < 0) {
      delete sheet;
      return nullptr;
    }
    return sheet;
  }
};

const double kLo[3] = {-1.0, -2.0, -3.0};
const double kHi[3] = {1.0, 2.0, 3.0};

// The six corners in the record's order: (min x, max x), (min y, max y), (min z, max z).
RecordBytes& Corners(RecordBytes& out) {
  for (int axis = 0; axis < 3; ++axis) {
    out.U32(std::bit_cast<std::uint32_t>(static_cast<float>(kLo[axis])));
    out.U32(std::bit_cast<std::uint32_t>(static_cast<float>(kHi[axis])));
  }
  return out;
}

TEST_F(BodyEntityTest, GeometryTailPerRelease) {
  for (int r : {0, 9, 10, 11, 12, 18}) {
    for (bool sheet : {false, true}) {
      for (bool box : {false, true}) {
        SCOPED_TRACE(testing::Message() << "r " << r << (sheet ? " sheet" : " solid") << (box ? " box" : ""));
        Restart();
        ASSERT_NE(NewPart(r), nullptr);
        StandIns();
        CBodyEntity* body = sheet ? static_cast<CBodyEntity*>(NewSheet(nullptr, box ? kLo : nullptr, box ? kHi : nullptr))
                                  : NewSolid(sheet ? 51 : 50, box ? kLo : nullptr, box ? kHi : nullptr);
        ASSERT_NE(body, nullptr);
        const int member = sheet ? 51 : 50;
        RecordBytes tail;
        tail.U8(0x81);
        if (r < 11) tail.U8(0x80 | member);
        else tail.Fixed(115 - member);
        const bool longTail = r == 10 || r >= 12;
        if (longTail) {
          if (sheet) tail.U8(5);
          else tail.U8(16).U32(1);
          tail.U8(box ? 1 : 0);
          if (box) Corners(tail);
          tail.U16(20);
        } else {
          tail.U32(1);
          if (box) Corners(tail.U8(1)).U8(0);
          else tail.U16(0);
          tail.U8(1);
        }
        // Pieces plus 7 or 31, one more for a solid and three less for a sheet in the long form.
        const std::size_t pieces = r < 11 ? 2 : 6;
        std::size_t length = pieces + (box ? 31 : 7);
        if (longTail) length = sheet ? length - 3 : length + 1;
        ASSERT_EQ(tail.bytes().size(), length);
        RecordBytes expected = RecordHeader(r, 500, 91, static_cast<std::uint32_t>(length), 115, LastTemplateTag(r), 0x13);
        expected.Append(tail);
        EXPECT_EQ(StreamBytes(part->m_geometryStream), expected.bytes());
        EXPECT_EQ(body->m_geometryId, 115);
        EXPECT_FALSE(body->HasData());
      }
    }
  }
}

TEST_F(BodyEntityTest, ScopeAndNodeRecordsPerRelease) {
  struct Case {
    int release;
    int scopeRest;  // 28 + 4n, 32 + 4n, 36 + 4n
    int nodeRest;   // L + 22, L + 23, L + 24, with names of L = 5 bytes
    int flag;
  };
  for (Case c : {Case{0, 36, 27, 0}, Case{2, 36, 27, 1}, Case{10, 40, 28, 1}, Case{13, 44, 28, 1},
                 Case{14, 44, 29, 0}, Case{18, 44, 29, 0}}) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    StandIns();
    const int face1 = NewFace();
    const int face2 = NewFace();
    NewEdge();  // a solid leaves the edges out
    CSolidBody* solid = NewSolid();
    ASSERT_NE(solid, nullptr);
    const int spec = solid->m_specObjectId;
    const int body = solid->m_geometryId;

    // The first id after the default planes' scopes and nodes and the fixed
    // closing records: 20, 21 at V5-6R2015 (whose closing records use 20), 23
    // from V5-6R2016 (planes 5 to 22).
    const std::uint32_t first = c.release >= 16 ? 23 : c.release >= 14 ? 21 : 20;
    RecordBytes scope;
    scope.U16(2).U32(first).U32(c.scopeRest).U8(0).Raw({0x98, 0x99, 0xA5, 0x41, 0x50, 0xF2, 0x0D, 0x00});
    scope.U16(4).U32(spec).U8(c.flag);
    if (c.release <= 9) scope.U16(2);
    else scope.U32(2);
    scope.U32(first + 1).U32(first + 2).U16(0).U16(1).U16(4).U32(body);
    if (c.release >= 10) scope.U16(0);
    if (c.release >= 11) scope.U32(0);
    EXPECT_EQ(StreamBytes(part->m_objectStream1), scope.bytes());

    RecordBytes nodes;
    int member = 0;
    for (int face : {face1, face2}) {
      ++member;
      nodes.U16(3).U32(first + static_cast<std::uint32_t>(member)).U32(c.nodeRest).U32(first).U16(0).U8(0).U16(5);
      nodes.U32(1).U8('0' + member).U16(0);
      if (c.release <= 13) nodes.U8(c.flag);
      else nodes.U16(c.flag);
      nodes.U16(0).U16(1).U16(4).U32(face);
      if (c.release >= 10) nodes.U8(0);
    }
    EXPECT_EQ(StreamBytes(part->m_objectStream2), nodes.bytes());
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], static_cast<int>(first) + 3);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNodeTotal], 17);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kScopeTotal], 1);
    EXPECT_TRUE(part->m_faceIds.empty());
    EXPECT_TRUE(part->m_edgeIds.empty());
  }
}

// Members past 9, 99 and 999 take names of one digit more, and their records
// fill more than one block of the node stream's buffer.
TEST_F(BodyEntityTest, NodeNamesGrowByADigitAcrossManyMembers) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    StandIns();
    std::vector<int> faces;
    for (int i = 0; i < 1205; ++i) faces.push_back(NewFace());
    ASSERT_NE(NewSolid(), nullptr);
    const std::uint32_t first = release >= 16 ? 23 : 20;
    const int flag = release >= 2 && release <= 13 ? 1 : 0;
    RecordBytes nodes;
    for (std::size_t i = 0; i < faces.size(); ++i) {
      const std::string digits = std::to_string(i + 1);
      const auto nameBytes = static_cast<std::uint16_t>(4 + digits.size());
      const std::uint32_t rest = (release <= 9 ? 22u : release <= 13 ? 23u : 24u) + nameBytes;
      nodes.U16(3).U32(first + 1 + static_cast<std::uint32_t>(i)).U32(rest).U32(first).U16(0).U8(0).U16(nameBytes);
      nodes.U32(static_cast<std::uint32_t>(digits.size()));
      for (char digit : digits) nodes.U8(static_cast<std::uint8_t>(digit));
      nodes.U16(0);
      if (release <= 13) nodes.U8(static_cast<std::uint8_t>(flag));
      else nodes.U16(static_cast<std::uint16_t>(flag));
      nodes.U16(0).U16(1).U16(4).U32(static_cast<std::uint32_t>(faces[i]));
      if (release >= 10) nodes.U8(0);
    }
    ASSERT_GT(nodes.bytes().size(), 2u * 16 * 1024);
    EXPECT_EQ(StreamBytes(part->m_objectStream2), nodes.bytes());
    const Bytes scopes = StreamBytes(part->m_objectStream1);
    // The scope lists its 1205 node ids after the count.
    const std::size_t listAt = release <= 9 ? 28 : 30;
    ASSERT_GT(scopes.size(), listAt + 4 * faces.size());
    const auto last = scopes.begin() + static_cast<long>(listAt + 4 * 1204);
    EXPECT_EQ(Bytes(last, last + 4), RecordBytes().U32(first + 1205).bytes());
  }
}

TEST_F(BodyEntityTest, SheetNodesAreItsFacesThenItsEdges) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIns();
  NewFace();
  const int edge = NewEdge();
  CSheetBody* sheet = NewSheet();
  ASSERT_NE(sheet, nullptr);
  const Bytes nodes = StreamBytes(part->m_objectStream2);
  // Two node records of 10 + 28 bytes (names of 5 bytes); the second is the edge.
  ASSERT_EQ(nodes.size(), 76u);
  const Bytes cell(nodes.end() - 5, nodes.end() - 1);
  EXPECT_EQ(cell, RecordBytes().U32(edge).bytes());
  // A second body with no new face or edge: a scope of no nodes, the next id 23
  // (the sheet's scope 20 and its nodes 21 and 22).
  NewSolid();
  const Bytes scopes = StreamBytes(part->m_objectStream1);
  // Scope records of 10 + 36 + 4n bytes: 54 for the sheet's two nodes, then 46.
  ASSERT_EQ(scopes.size(), 100u);
  EXPECT_EQ(Bytes(scopes.begin() + 2, scopes.begin() + 6), RecordBytes().U32(20).bytes());
  EXPECT_EQ(Bytes(scopes.begin() + 56, scopes.begin() + 60), RecordBytes().U32(23).bytes());
  EXPECT_EQ(StreamBytes(part->m_objectStream2).size(), 76u);
}

TEST(BRepMemberNames, CountOfDigitsThenTheDigits) {
  EXPECT_EQ(BRepMemberName(1), "0100000031");
  EXPECT_EQ(BRepMemberName(10), "020000003130");
  EXPECT_EQ(BRepMemberName(12), "020000003132");
  EXPECT_EQ(BRepMemberName(100000), "06000000313030303030");
}

TEST_F(BodyEntityTest, BodyFlushesTheQueueInOrderEachOnce) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIns();
  NewFace();
  NewFace();
  part->m_keepEdgeData = 1;
  CSolidBody* solid = NewSolid();
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(part->m_keepEdgeData, 0);
  const Bytes written = StreamBytes(part->m_geometryStream);
  int total = 0;
  for (const auto& [id, entity] : part->m_entities) total += entity->m_recordLength;
  EXPECT_EQ(static_cast<int>(written.size()), total);
  // Faces 115 and 116, then the body 117: tag deltas 1, 1, 1.
  EXPECT_EQ(solid->m_geometryId, 117);
  EXPECT_EQ(written[written.size() - solid->m_recordLength], 0xA9);
  EXPECT_TRUE(part->m_writeQueue.TakeUnwritten().empty());
  EXPECT_EQ(part->m_geometryTag, 117);
}

TEST_F(BodyEntityTest, CreationCodes) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIns();
  int lumps[] = {50};
  int shells[] = {51};
  struct Case {
    bool sheet;
    int count;
    const int* ids;
    int expected;
  };
  const Case cases[] = {
      {false, 0, lumps, -5077}, {false, 1, shells, -5041}, {false, 1, nullptr, -5041},
      {true, 0, shells, -5076},  {true, 1, lumps, -5040},   {true, 2, nullptr, -5040},
  };
  for (const Case& c : cases) {
    if (c.sheet) {
      CSheetBody sheet;
      EXPECT_EQ(sheet.CreateEntity(c.count, c.ids, nullptr, nullptr, nullptr), c.expected);
    } else {
      CSolidBody solid;
      EXPECT_EQ(solid.CreateEntity(c.count, c.ids, nullptr, nullptr, nullptr, false), c.expected);
    }
  }
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 115);
  EXPECT_EQ(part->GetBodyCount(), 1);
  EXPECT_EQ(part->m_writeQueue.Size(), 0u);
}

TEST_F(BodyEntityTest, MembersBeyondASixteenBitNodeCountBeforeV5R20) {
  for (int r : {9, 10}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    for (int i = 0; i < 65535; ++i) part->m_faceIds.push_back(20);
    part->m_edgeIds.push_back(20);
    int shells[] = {51};
    // The solid leaves the edge out and fits; the sheet's 65,536 nodes do not before index 10.
    auto* solid = new CSolidBody();
    int lumps[] = {50};
    const int id = solid->CreateEntity(1, lumps, nullptr, nullptr, nullptr, false);
    EXPECT_GT(id, 0);
    if (id < 0) delete solid;
    for (int i = 0; i < 65535; ++i) part->m_faceIds.push_back(20);
    part->m_edgeIds.push_back(20);
    auto* sheet = new CSheetBody();
    const int sheetId = sheet->CreateEntity(1, shells, nullptr, nullptr, nullptr);
    EXPECT_EQ(sheetId, r < 10 ? -11000 : 116);
    if (sheetId < 0) delete sheet;
  }
}

TEST_F(BodyEntityTest, SolidOfMoreFacesThanASixteenBitNodeCountIsRefused) {
  // 65,536 faces wrap the scope's 16-bit node count to 0 before index 10: the
  // solid is refused with nothing of it taken or written.
  struct Case {
    int r;
    int expected;
  };
  for (const Case& c : {Case{3, -11000}, Case{9, -11000}, Case{10, 0}}) {
    SCOPED_TRACE(c.r);
    Restart();
    ASSERT_NE(NewPart(c.r), nullptr);
    StandIns();
    part->m_faceIds.assign(65536, 20);
    const auto scopes = part->m_geometryNumbers[CCatV5Part::kScopeTotal];
    int id = 0;
    CSolidBody* solid = NewSolid(50, nullptr, nullptr, &id);
    // 0 stands for "fits": any entity id.
    if (c.expected == 0) EXPECT_GT(id, 0);
    else EXPECT_EQ(id, c.expected);
    if (solid == nullptr) {
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 115);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kScopeTotal], scopes);
      // The refused body's face list goes with it: a later body starts afresh.
      EXPECT_TRUE(part->m_faceIds.empty());
    }
  }
}

// The bytes the part's entities stand for in "cgm" (what the save checks the
// stream against): their record lengths and those of the objects dropped once
// written ahead.
std::int64_t RecordSum(CCatV5Part& part) {
  std::int64_t sum = part.m_droppedRecordLength;
  for (const auto& [id, entity] : part.m_entities) {
    if (entity != nullptr) sum += entity->m_recordLength;
  }
  return sum;
}

// A solid refused for its node count before index 10 leaves nothing of what was
// made for it since the last flush: the records written ahead leave "cgm" (the
// dropped edge's too), the registry, the queue and the running numbers are as
// they were, and what follows is written as in a part without the refused solid.
TEST_F(BodyEntityTest, RefusedSolidGivesBackWhatWasMadeForIt) {
  for (int r = 0; r <= 9; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    ASSERT_EQ(NewFace(), 115);
    ASSERT_NE(NewSolid(), nullptr);
    const Bytes without = StreamBytes(part->m_geometryStream);
    const int tagsWithout = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int objectsWithout = part->m_geometryNumbers[CCatV5Part::kObjectCount];

    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    const Bytes before = StreamBytes(part->m_geometryStream);
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    ASSERT_EQ(NewFace(), 115);
    ASSERT_GT(NewEdge(), 0);
    // The face and the edge go ahead of the flush; the edge leaves its object.
    EXPECT_EQ(WriteBuiltTopologyAhead(*part, 116), 2);
    EXPECT_EQ(part->m_entities.Find(116), nullptr);
    ASSERT_GT(NewFace(), 0);
    EXPECT_GT(StreamBytes(part->m_geometryStream).size(), before.size());
    part->m_faceIds.resize(65536, 115);
    int id = 0;
    EXPECT_EQ(NewSolid(50, nullptr, nullptr, &id), nullptr);
    EXPECT_EQ(id, -11000);
    EXPECT_EQ(StreamBytes(part->m_geometryStream), before);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 115);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects);
    EXPECT_TRUE(part->m_entities.lower_bound(115) == part->m_entities.end());
    EXPECT_EQ(part->m_writeQueue.Size(), 0u);
    EXPECT_TRUE(part->m_faceIds.empty());
    EXPECT_TRUE(part->m_edgeIds.empty());
    EXPECT_EQ(part->m_withdrawnEntities.size(), 2u);
    EXPECT_EQ(RecordSum(*part), static_cast<std::int64_t>(before.size()));

    ASSERT_EQ(NewFace(), 115);
    ASSERT_NE(NewSolid(), nullptr);
    EXPECT_EQ(StreamBytes(part->m_geometryStream), without);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], tagsWithout);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objectsWithout);
    EXPECT_TRUE(part->m_writeQueue.InIdOrder());
  }
}

// A sheet refused for its faces and edges gives back the same way.
TEST_F(BodyEntityTest, RefusedSheetGivesBackWhatWasMadeForIt) {
  for (int r : {0, 9}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    ASSERT_EQ(NewFace(), 115);
    ASSERT_NE(NewSheet(), nullptr);
    const Bytes without = StreamBytes(part->m_geometryStream);
    const int objectsWithout = part->m_geometryNumbers[CCatV5Part::kObjectCount];

    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    const Bytes before = StreamBytes(part->m_geometryStream);
    ASSERT_EQ(NewFace(), 115);
    ASSERT_EQ(NewEdge(), 116);
    EXPECT_EQ(WriteBuiltTopologyAhead(*part, 115), 2);
    // 65,535 faces and an edge fit a solid, not a sheet.
    part->m_faceIds.resize(65535, 115);
    ASSERT_EQ(part->m_edgeIds.size(), 1u);
    EXPECT_EQ(NewSheet(), nullptr);
    EXPECT_EQ(StreamBytes(part->m_geometryStream), before);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 115);
    EXPECT_TRUE(part->m_edgeIds.empty());
    EXPECT_EQ(part->GetBodyCount(), 1);

    ASSERT_EQ(NewFace(), 115);
    ASSERT_NE(NewSheet(), nullptr);
    EXPECT_EQ(StreamBytes(part->m_geometryStream), without);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objectsWithout);
  }
}

// An entity of another kind under the next id (a wireframe entity, say) that
// writes its one record to "cgm" as it is made, as wireframe entities do: a
// header and four bytes of body.
int WriteOtherEntity(CCatV5Part& part, int r, Bytes* record) {
  const int id = part.m_geometryNumbers[CCatV5Part::kNextTag]++;
  const Bytes bytes = RecordBytes(RecordHeader(r, 7, 7, 4, static_cast<std::uint32_t>(id), 0)).U32(0x0BADF00D);
  auto* other = new test::StandInEntity(30);
  other->m_recordLength = static_cast<int>(bytes.size());
  part.RegisterEntity(id, other);
  part.WriteGeometryRaw(bytes.data(), bytes.size());
  if (record != nullptr) record->insert(record->end(), bytes.begin(), bytes.end());
  return id;
}

// When something else was made or written to "cgm" since the last flush, the
// ids stay taken, but nothing of the refused solid stays: its runs of records
// written ahead are cut out from between the other entity's records, its
// entities leave written or not, and the counts follow. What is written
// afterwards is what a part without the refused solid's entities but with the
// same ids taken writes.
TEST_F(BodyEntityTest, RefusedSolidAfterOtherEntitiesLeavesNothingOfItself) {
  for (int r = 0; r <= 9; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    const Bytes start = StreamBytes(part->m_geometryStream);
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    Bytes others;
    ASSERT_EQ(NewFace(), 115);
    EXPECT_EQ(WriteBuiltTopologyAhead(*part, 116), 1);
    const int first = WriteOtherEntity(*part, r, &others);
    ASSERT_EQ(first, 116);
    ASSERT_EQ(NewFace(), 117);
    ASSERT_EQ(NewEdge(), 118);
    // The face and the edge go ahead; the edge leaves its object.
    EXPECT_EQ(WriteBuiltTopologyAhead(*part, 118), 2);
    EXPECT_EQ(part->m_entities.Find(118), nullptr);
    const int second = WriteOtherEntity(*part, r, &others);
    ASSERT_EQ(second, 119);
    const int later = NewFace();
    ASSERT_EQ(later, 120);
    EXPECT_EQ(part->m_bodyStart.aheadRuns.size(), 2u);
    part->m_faceIds.resize(65536, 115);
    int id = 0;
    EXPECT_EQ(NewSolid(50, nullptr, nullptr, &id), nullptr);
    EXPECT_EQ(id, -11000);

    Bytes expected = start;
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(StreamBytes(part->m_geometryStream), expected);
    for (int gone : {115, 117, 118, 120}) {
      EXPECT_TRUE(part->m_entities.find(gone) == part->m_entities.end()) << gone;
    }
    EXPECT_NE(part->m_entities.Find(first), nullptr);
    EXPECT_NE(part->m_entities.Find(second), nullptr);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 121);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects);
    EXPECT_EQ(RecordSum(*part), static_cast<std::int64_t>(expected.size()));
    EXPECT_TRUE(part->m_faceIds.empty());
    EXPECT_EQ(part->m_withdrawnEntities.size(), 3u);
    EXPECT_EQ(part->m_writeQueue.Size(), 0u);
    // The next solid is made and written as in a part that took the same ids
    // without the refused solid.
    ASSERT_EQ(NewFace(), 121);
    ASSERT_NE(NewSolid(), nullptr);
    const Bytes with = StreamBytes(part->m_geometryStream);
    const int objectsWith = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    EXPECT_EQ(RecordSum(*part), static_cast<std::int64_t>(with.size()));

    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    part->m_geometryNumbers[CCatV5Part::kNextTag] = first;
    ASSERT_EQ(WriteOtherEntity(*part, r, nullptr), first);
    part->m_geometryNumbers[CCatV5Part::kNextTag] = second;
    ASSERT_EQ(WriteOtherEntity(*part, r, nullptr), second);
    part->m_geometryNumbers[CCatV5Part::kNextTag] = 121;
    ASSERT_EQ(NewFace(), 121);
    ASSERT_NE(NewSolid(), nullptr);
    EXPECT_EQ(StreamBytes(part->m_geometryStream), with);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objectsWith);
  }
}

// The runs written ahead since the mark: a run that starts where the last one
// ends extends it, and a roll-back's cut of the stream drops the runs past it
// and shortens the one it falls in; a run not known makes every run unknown.
TEST_F(BodyEntityTest, RunsWrittenAheadFollowTheStream) {
  ASSERT_NE(NewPart(9), nullptr);
  auto& runs = part->m_bodyStart.aheadRuns;
  using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(part->m_bodyStart.runsKnown);
  part->NoteAheadRun(100, 200);
  part->NoteAheadRun(200, 250);
  part->NoteAheadRun(260, 260);
  part->NoteAheadRun(300, 400);
  part->NoteAheadRun(500, 600);
  EXPECT_EQ(runs, (Runs{{100, 250}, {300, 400}, {500, 600}}));
  part->TrimAheadRuns(350);
  EXPECT_EQ(runs, (Runs{{100, 250}, {300, 350}}));
  part->TrimAheadRuns(300);
  EXPECT_EQ(runs, (Runs{{100, 250}}));
  EXPECT_TRUE(part->m_bodyStart.runsKnown);
  part->NoteAheadRun(-1, 20);
  EXPECT_FALSE(part->m_bodyStart.runsKnown);
  // A flush that ends a body starts afresh.
  part->MarkBodyStart();
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(part->m_bodyStart.runsKnown);
}

// Runs that are not whole records of the refused solid's ids are not cut:
// only its entities not yet written leave, and the records written ahead stay
// with their entities.
TEST_F(BodyEntityTest, RefusedSolidKeepsRecordsItCannotCut) {
  ASSERT_NE(NewPart(9), nullptr);
  StandIns();
  ASSERT_EQ(NewFace(), 115);
  EXPECT_EQ(WriteBuiltTopologyAhead(*part, 116), 1);
  WriteOtherEntity(*part, 9, nullptr);
  const Bytes written = StreamBytes(part->m_geometryStream);
  const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
  // The run no longer ends on a record's end.
  ASSERT_EQ(part->m_bodyStart.aheadRuns.size(), 1u);
  part->m_bodyStart.aheadRuns.back().second -= 1;
  const int later = NewFace();
  ASSERT_EQ(later, 117);
  part->m_faceIds.resize(65536, 115);
  int id = 0;
  EXPECT_EQ(NewSolid(50, nullptr, nullptr, &id), nullptr);
  EXPECT_EQ(id, -11000);
  EXPECT_EQ(StreamBytes(part->m_geometryStream), written);
  EXPECT_NE(part->m_entities.Find(115), nullptr);
  EXPECT_EQ(part->m_entities.Find(later), nullptr);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects);
  EXPECT_EQ(RecordSum(*part), static_cast<std::int64_t>(written.size()));
  ASSERT_EQ(NewFace(), 118);
  EXPECT_NE(NewSolid(), nullptr);
}

TEST_F(BodyEntityTest, BoxBelowSinglePrecisionIsNotGiven) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIns();
  const double tiny[3] = {1e-50, 0.0, 0.0};
  const double nan[3] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
  int lumps[] = {50};
  auto* a = new CSolidBody();
  ASSERT_GT(a->CreateEntity(1, lumps, tiny, nullptr, nullptr, false), 0);
  auto* b = new CSolidBody();
  ASSERT_GT(b->CreateEntity(1, lumps, nan, nullptr, nullptr, false), 0);
  // 8 bytes of tail without a box, 32 with.
  EXPECT_EQ(a->m_recordLength, 12 + 6 + 8);
  EXPECT_EQ(b->m_recordLength, 12 + 6 + 32);
}

TEST_F(BodyEntityTest, SheetOpensAGeometricalSetOutsidePartBodies) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIns();
  ASSERT_EQ(part->GetBodyCount(), 1);
  CSheetBody* first = NewSheet();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(part->GetBodyCount(), 2);
  EXPECT_EQ(part->m_currentBodyId, 2);
  EXPECT_EQ(part->FindBody(2), 0);
  EXPECT_EQ(first->m_holdingBody, 2);
  // The current body is now a geometrical set: the next sheet goes there.
  CSheetBody* second = NewSheet();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(part->GetBodyCount(), 2);
  EXPECT_EQ(second->m_holdingBody, 2);
}

TEST_F(BodyEntityTest, HandleStyleSheetKeepsItsBody) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIns();
  auto* sheet = new CSheetBody();
  sheet->BindToBody(part, 1);
  int shells[] = {51};
  ASSERT_GT(sheet->CreateEntity(1, shells, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(part->GetBodyCount(), 1);
  EXPECT_EQ(sheet->m_holdingBody, 1);
}

TEST_F(BodyEntityTest, SheetJournalRecord) {
  ASSERT_NE(NewPart(12), nullptr);
  // A geometrical set as the current body, so the sheets open none.
  K7RBodyProp set;
  set.bodyType = 0;
  ASSERT_EQ(module->CreateCurrentBody(&set, 0), 2);
  module->SetCurrentBody(2);
  std::string journal = out.File("j.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  StandIns();
  const Bytes before = StreamBytes(part->m_journalStream);
  ASSERT_NE(NewSheet("a<b&\x01"), nullptr);
  ASSERT_NE(NewSheet(nullptr, kLo, kHi), nullptr);
  part->m_internalConstruction = 1;
  ASSERT_NE(NewSheet("inner"), nullptr);
  const Bytes after = StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  const std::string first = "<Entity1 Type = \"CK7RSheetBody\">\n<EID>115</EID>\n<EN>a&lt;b&amp;</EN>\n"
                            "<nShls>1</nShls><Shl>51</Shl><Bnd>0</Bnd> \n</Entity1>";
  const std::string second =
      "<Entity2 Type = \"CK7RSheetBody\">\n<EID>116</EID>\n<EN>Default</EN>\n"
      "<nShls>1</nShls><Shl>51</Shl><Bnd>1</Bnd><BB><Min>-1.0000000000000000,-2.0000000000000000,"
      "-3.0000000000000000</Min><Max>1.0000000000000000,2.0000000000000000,3.0000000000000000</Max></BB> \n"
      "</Entity2>";
  EXPECT_EQ(added, first + second);
}

TEST_F(BodyEntityTest, PartWithBodiesIsWrittenForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIns();
    NewFace();
    NewFace();
    ASSERT_NE(NewSolid(50, kLo, kHi), nullptr);
    NewFace();
    NewEdge();
    ASSERT_NE(NewSheet("Skin"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

}  // namespace
