// A solid body refused before V5R20 (release indexes 0 to 9) for more than
// 65,535 scope nodes, made through the public classes: the file written
// afterwards is, byte for byte, the file written without it, and reads back
// through our reader; the host's handles to the refused solid's entities stay
// usable and answer with a status. The limit is reached cheaply: the part's
// face list is filled up to 65,536 entries before the body, as that many
// faces would fill it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "core/platform/Clock.h"
#include "part/CatV5Part.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using test::Bytes;

class StillClock : public catv5::platform::Clock {
public:
  std::time_t Now() override { return 0x5F3A1B2C; }
  std::uint32_t Milliseconds() override { return 500; }
  std::tm LocalTime(std::time_t) override { return {}; }
};

// The same digits after every Seed.
class RepeatingRandom : public catv5::platform::RandomSource {
public:
  void Seed(std::uint32_t) override { next_ = 7; }
  int Next() override {
    next_ = (next_ * 1103515245u + 12345u) % 32768u;
    return static_cast<int>(next_);
  }

private:
  std::uint32_t next_ = 7;
};

CCatV5Part* WorkPart() { return dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject()); }

// Fills the part's face list up to 65,536 entries.
void FillFaceList() {
  CCatV5Part* part = WorkPart();
  ASSERT_NE(part, nullptr);
  ASSERT_FALSE(part->m_faceIds.empty());
  part->m_faceIds.resize(65536, part->m_faceIds.front());
}

// What the reader finds in a file: whether it opened and its geometry stream
// parsed, the record tags, the records by type and the body records.
struct ReadBack {
  bool parsed = false;
  std::set<std::int64_t> tags;
  std::map<int, int> byType;
  int bodies = 0;
};

ReadBack Read(const std::string& path) {
  ReadBack r;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    int geometry = -1;
    for (int s = 0; s < V5FileStreamCount(&c) && geometry < 0; ++s) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(s, name, &c);
      if (std::strcmp(name, "CGMGeom") == 0) geometry = s;
    }
    unsigned char* bytes = nullptr;
    const int size = geometry >= 0 ? V5FileReadStream(geometry, nullptr, &bytes, &c) : 0;
    if (size > 0 && V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c) == 0) {
      r.parsed = true;
      for (int i = 0; i < c.RecordCount; ++i) {
        ++r.byType[c.Records[i]->Type];
        r.tags.insert(c.Records[i]->Tag);
      }
      r.bodies = c.Type500Count;
    }
    std::free(bytes);
  }
  V5FileClose(&c);
  return r;
}

// The records of a file's geometry stream by type, and their tags.
using Records = ReadBack;

Records RecordsOf(const std::string& path) { return Read(path); }

// What a full load through the public reader finds in the part's groups.
struct Loaded {
  bool opened = false;
  int solids = 0;
  int curves = 0;
  int points = 0;
  int others = 0;
};

Loaded Load(const std::string& path) {
  Loaded l;
  CC5Object* document = CC5OpenPartDocument(path.c_str(), nullptr, -3);
  auto* part = dynamic_cast<CC5Part*>(document);
  if (part != nullptr) {
    l.opened = true;
    for (int i = 0; i < part->GetGroupCount(); ++i) {
      CC5Group* group = part->GetGroup(i);
      if (group == nullptr) continue;
      for (int j = 0; j < group->GetChildCount(); ++j) {
        CC5Entity* child = group->GetChild(j);
        if (child == nullptr) continue;
        if (dynamic_cast<CC5Solid*>(child) != nullptr) {
          ++l.solids;
        } else if (dynamic_cast<CC5CompositeCurve*>(child) != nullptr ||
                   dynamic_cast<CC5CurveSegment*>(child) != nullptr) {
          ++l.curves;
        } else if (child->GetType() >= 10 && child->GetType() <= 12) {
          ++l.points;
        } else {
          ++l.others;
        }
        delete child;
      }
      delete group;
    }
  }
  CC5ReleaseObject(&document);
  return l;
}

// What flushes the write queue between a refused solid's two shells.
enum class Flusher { kNone, kAxisSystem, kNamedPlane };

// The next ids around the entities made between a refused solid's first
// entity and its body: before each of them, after each, and at the refusal.
struct IdsTaken {
  int first = 0;
  std::vector<int> before;
  std::vector<int> after;
  int atRefusal = 0;
  std::vector<int> made;
};

struct Written {
  int refused = 0;
  bool wroteAhead = false;
  int kept = 0;
  int closed = 0;
  std::string path;
  Bytes bytes;
};

class RefusedSolidTest : public test::SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    catv5::platform::SetClock(&clock_);
    catv5::platform::SetRandom(&random_);
    before_ = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(before_);
    catv5::platform::SetRandom(nullptr);
    catv5::platform::SetClock(nullptr);
    SessionTest::TearDown();
  }

  // "solid.CATPart" in the folder, in a session of its own: first (when asked)
  // the refused solid of `refusedModel`, then a cube. Two writes give the same
  // identifiers.
  Written Write(int release, bool withRefused, const std::filesystem::path& folder,
                const v5demo::TopologyHooks& hooks = {}) {
    const v5demo::Model refusedModel = v5demo::SubdividedBox(3);
    Written w;
    CCatiaV5Session::TerminateV5Session();
    test::CountersOfAFreshProcess();
    catv5::platform::SetRandom(&random_);
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    std::filesystem::current_path(folder);
    K7RBodyProp body;
    body.bodyType = 2;
    std::string name = "solid.CATPart";
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0 ||
        module->CreateV5File(name.data(), false) <= 0) {
      std::filesystem::current_path(before_);
      return w;
    }
    if (withRefused) {
      const v5demo::Handles h;
      std::vector<int> faces = v5demo::WriteFaces(h, refusedModel, hooks);
      CK7RShell shell;
      int shells[1] = {v5demo::WriteShell(shell, faces, true)};
      CK7RVolume volume;
      const int volumeId = volume.CreateEntity(1, shells);
      CK7RLump lump;
      int lumps[1] = {lump.CreateEntity(volumeId)};
      CCatV5Part* part = WorkPart();
      w.wroteAhead = part != nullptr && part->GeometryStreamEnd() != part->m_bodyStart.streamEnd;
      FillFaceList();
      CK7RSolidBody solid;
      w.refused = solid.CreateEntity(1, lumps, nullptr, "Refused", false);
    }
    w.kept = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube").body;
    w.closed = module->CloseV5File(0);
    w.path = (folder / name).string();
    std::filesystem::current_path(before_);
    w.bytes = test::ReadBytes(w.path);
    return w;
  }

  // "between.CATPart" in the folder, in a session of its own. With
  // `withRefused`, a solid of two lumps (two shells of 54 faces) refused for
  // its node count, with a line made after its first shell, (when asked) an
  // axis system or a named plane after the line, and a point after the second
  // shell, then a cube; the ids are noted in `ids`. Otherwise the same host
  // without the refused solid: the ids it took are skipped, so that the line,
  // the axis system or plane, the point and the cube take the ids they took with it.
  Written WriteBetween(int release, const std::filesystem::path& folder, IdsTaken& ids, bool withRefused,
                       Flusher flusher) {
    const bool axis = flusher != Flusher::kNone;
    Written w;
    CCatiaV5Session::TerminateV5Session();
    test::CountersOfAFreshProcess();
    catv5::platform::SetRandom(&random_);
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    std::filesystem::current_path(folder);
    K7RBodyProp body;
    body.bodyType = 2;
    std::string name = "between.CATPart";
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0 ||
        module->CreateV5File(name.data(), false) <= 0) {
      std::filesystem::current_path(before_);
      return w;
    }
    CCatV5Part* part = WorkPart();
    auto next = [part]() -> int& { return part->m_geometryNumbers[CCatV5Part::kNextTag]; };
    const v5demo::Handles h;
    enum Kind { kLine, kFlusher, kPoint };
    std::size_t made = 0;
    auto between = [&](Kind kind) {
      const std::size_t k = made++;
      if (withRefused) {
        ids.before.push_back(next());
      } else {
        next() = ids.before[k];
      }
      int id = 0;
      if (kind == kLine) {
        CK7RLine3D line;
        id = line.CreateEntity({0.0, 0.0, 0.0}, {1.0, 2.0, 3.0}, "Line");
      } else if (kind == kFlusher && flusher == Flusher::kAxisSystem) {
        CK7RAxisSystem system;
        id = system.CreateEntity({1.0, 2.0, 3.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}, "Axes", false);
      } else if (kind == kFlusher) {
        CK7RPlanarSurface plane;
        id = plane.CreateEntity({0.0, 0.0, 7.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, true, "Datum");
      } else {
        CK7RPoint3D point;
        id = point.CreateEntity({4.0, 5.0, 6.0}, "Point");
      }
      if (withRefused) {
        ids.after.push_back(next());
        ids.made.push_back(id);
      } else {
        EXPECT_EQ(id, ids.made[k]);
      }
    };
    if (withRefused) {
      ids.first = next();
      std::vector<int> facesA = v5demo::WriteFaces(h, v5demo::SubdividedBox(3));
      CK7RShell shellA;
      int shellsA[1] = {v5demo::WriteShell(shellA, facesA, true)};
      // The builder wrote the first shell's records ahead.
      w.wroteAhead = part->m_bodyStart.aheadRuns.size() == 1;
      between(kLine);
      // The axis system's or plane's flush writes what is queued of the solid
      // (a second run: the first shell), and the second shell then goes ahead
      // again (a third).
      if (axis) between(kFlusher);
      std::vector<int> facesB = v5demo::WriteFaces(h, v5demo::SubdividedBox(3, 40.0));
      CK7RShell shellB;
      int shellsB[1] = {v5demo::WriteShell(shellB, facesB, true)};
      w.wroteAhead = w.wroteAhead && part->m_bodyStart.aheadRuns.size() == (axis ? 3u : 1u);
      between(kPoint);
      CK7RVolume volume;
      CK7RLump lump;
      int lumps[2] = {lump.CreateEntity(volume.CreateEntity(1, shellsA)),
                      lump.CreateEntity(volume.CreateEntity(1, shellsB))};
      FillFaceList();
      CK7RSolidBody solid;
      w.refused = solid.CreateEntity(2, lumps, nullptr, "Refused", false);
      ids.atRefusal = next();
    } else {
      between(kLine);
      if (axis) between(kFlusher);
      between(kPoint);
      next() = ids.atRefusal;
    }
    w.kept = v5demo::WriteSolid(h, v5demo::Cube(), "Cube").body;
    w.closed = module->CloseV5File(0);
    w.path = (folder / name).string();
    std::filesystem::current_path(before_);
    w.bytes = test::ReadBytes(w.path);
    return w;
  }

  static std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
  }

  StillClock clock_;
  RepeatingRandom random_;
  std::filesystem::path before_;
  test::TempDir withDir_;
  test::TempDir withoutDir_;
};

TEST_F(RefusedSolidTest, FileEqualsTheFileWrittenWithoutTheRefusedSolid) {
  for (int r = 0; r <= 9; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const Written with = Write(r, true, withDir_.path());
    const Written without = Write(r, false, withoutDir_.path());
    EXPECT_EQ(with.refused, -11000);
    // The builder wrote records of the refused solid ahead of its body.
    EXPECT_TRUE(with.wroteAhead);
    EXPECT_GT(with.kept, 0);
    EXPECT_EQ(with.kept, without.kept);
    ASSERT_EQ(with.closed, 1);
    ASSERT_EQ(without.closed, 1);
    ASSERT_FALSE(without.bytes.empty());
    EXPECT_EQ(with.bytes.size(), without.bytes.size());
    EXPECT_EQ(FirstDifference(with.bytes, without.bytes), std::max(with.bytes.size(), without.bytes.size()));

    const ReadBack back = Read(with.path);
    EXPECT_TRUE(back.parsed);
    EXPECT_EQ(back.tags.count(with.kept), 1u);
  }
}

// Colours and transparencies given to the refused solid's faces, and
// publications of its edges, leave nothing either (the face-attribute links
// they added go too).
TEST_F(RefusedSolidTest, AttributesOfTheRefusedSolidsFacesLeaveNothing) {
  v5demo::TopologyHooks hooks;
  hooks.face = [](CK7RFace& face, std::size_t f) {
    EXPECT_EQ(face.SetColor({static_cast<int>(f % 256), 20, 30}), 0);
    if (f % 2 == 0) {
      EXPECT_EQ(face.SetTransparency(100), 0);
    }
  };
  hooks.edgeCurve = [](CK7REdgeCurve& curve, std::size_t e) {
    if (e == 3) {
      EXPECT_EQ(curve.SetPublication("RefusedEdge"), 0);
    }
  };
  for (int r : {0, 5, 9}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const Written with = Write(r, true, withDir_.path(), hooks);
    const Written without = Write(r, false, withoutDir_.path());
    EXPECT_EQ(with.refused, -11000);
    ASSERT_EQ(with.closed, 1);
    ASSERT_EQ(without.closed, 1);
    EXPECT_EQ(with.bytes.size(), without.bytes.size());
    EXPECT_EQ(FirstDifference(with.bytes, without.bytes), std::max(with.bytes.size(), without.bytes.size()));
  }
}

// From V5R20 on the limit does not apply: the same solid is made.
TEST_F(RefusedSolidTest, SolidOfAsManyNodesIsMadeFromV5R20) {
  const Written with = Write(10, true, withDir_.path());
  EXPECT_GT(with.refused, 0);
  EXPECT_EQ(with.closed, 1);
}

// The old method's handles keep their entities: after the refusal each call
// answers with a status (the entities belong to no part any more), and the
// part is written and reads back with the cube made afterwards.
TEST_F(RefusedSolidTest, HandlesOfTheRefusedSolidAnswerAfterTheRefusal) {
  K7RBodyProp body;
  body.bodyType = 2;
  const std::string path = out.File("handles.CATPart");
  std::string name = path;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R19), 0);
  ASSERT_GT(module->CreateV5File(name.data(), false), 0);

  CK7RPlanarSurface plane;
  const int surface = plane.CreateEntity({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, false, nullptr);
  ASSERT_GT(surface, 0);
  CK7REdgeLine line1;
  CK7REdgeLine line2;
  const int l1 = line1.CreateEntity(surface, {0.0, 0.0}, {1.0, 0.0}, {0.0, 10.0}, 1.0);
  const int l2 = line2.CreateEntity(surface, {10.0, 0.0}, {-1.0, 0.0}, {0.0, 10.0}, 1.0);
  CK7REdgeCurve curve1;
  CK7REdgeCurve curve2;
  int first[] = {l1};
  int second[] = {l2};
  const int ec1 = curve1.CreateEntity(1, first, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001);
  CK7RPOEC point;
  const int p1s = point.CreateEntity(ec1, K7R_START_PARAM);
  const int p1e = point.CreateEntity(ec1, K7R_END_PARAM);
  const int ec2 = curve2.CreateEntity(1, second, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001);
  const int p2s = point.CreateEntity(ec2, K7R_START_PARAM);
  const int p2e = point.CreateEntity(ec2, K7R_END_PARAM);
  CK7RVertex vertex1;
  CK7RVertex vertex2;
  int firstPoints[] = {p1s, p2e};
  int secondPoints[] = {p1e, p2s};
  const int v1 = vertex1.CreateEntity(2, firstPoints);
  const int v2 = vertex2.CreateEntity(2, secondPoints);
  CK7REdge edge1;
  CK7REdge edge2;
  const int e1 = edge1.CreateEntity(ec1, v1, v2);
  const int e2 = edge2.CreateEntity(ec2, v2, v1);
  CK7RLoop loop;
  int pcurves[] = {l1, l2};
  int edges[] = {e1, e2};
  bool firstFlags[] = {true, true};
  bool secondFlags[] = {false, false};
  const int lp = loop.CreateEntity(2, pcurves, edges, surface, true, true, firstFlags, secondFlags);
  CK7RFace face;
  int loops[] = {lp};
  const int fc = face.CreateEntity(surface, 1, loops, true);
  CK7RShell shell;
  int faces[] = {fc};
  bool orientations[] = {true};
  const int sh = shell.CreateEntity(1, faces, orientations);
  CK7RVolume volume;
  int shells[] = {sh};
  const int vol = volume.CreateEntity(1, shells);
  CK7RLump lump;
  const int lu = lump.CreateEntity(vol);
  for (int id : {l1, l2, ec1, ec2, p1s, p1e, p2s, p2e, v1, v2, e1, e2, lp, fc, sh, vol, lu}) ASSERT_GT(id, 0);
  FillFaceList();
  CK7RSolidBody solid;
  int lumps[] = {lu};
  EXPECT_EQ(solid.CreateEntity(1, lumps, nullptr, "Block", false), -11000);

  CCatV5Part* part = WorkPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->FindEntity(surface), nullptr);
  EXPECT_EQ(part->FindEntity(lu), nullptr);
  // The handles' entities belong to no part: their calls find none.
  EXPECT_EQ(face.SetColor({10, 20, 30}), -1);
  EXPECT_EQ(face.SetTransparency(100), -1);
  EXPECT_EQ(curve1.SetPublication("Edge"), -1);
  EXPECT_EQ(curve2.AddToSelectionSet(1), -1);
  // The ids they had name nothing now.
  EXPECT_EQ(CK7RLump().CreateEntity(vol), -5048);
  EXPECT_EQ(CK7RSolidBody().CreateEntity(1, lumps, nullptr, "Again", false), -5041);

  const int cube = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube").body;
  EXPECT_GT(cube, 0);
  ASSERT_EQ(module->CloseV5File(0), 1);
  // The handles outlive the part: still no crash, and no part.
  EXPECT_EQ(face.SetColor({10, 20, 30}), -1);
  EXPECT_EQ(curve1.SetPublication("Edge"), -1);

  const ReadBack back = Read(path);
  EXPECT_TRUE(back.parsed);
  EXPECT_EQ(back.tags.count(cube), 1u);
}

// Something else made since the last flush (a line of a wireframe between the
// refused solid's shell and its body) keeps the ids taken: the refused solid's
// records not yet written are left out, those written ahead stay (no body
// refers to them), and the part is written and reads back.
TEST_F(RefusedSolidTest, RefusalAfterAWireframeLineLeavesAPartThatReadsBack) {
  K7RBodyProp body;
  body.bodyType = 2;
  const std::string path = out.File("line.CATPart");
  std::string name = path;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R19), 0);
  ASSERT_GT(module->CreateV5File(name.data(), false), 0);
  const v5demo::Handles h;
  std::vector<int> faces = v5demo::WriteFaces(h, v5demo::SubdividedBox(3));
  CK7RShell shell;
  int shells[1] = {v5demo::WriteShell(shell, faces, true)};
  CK7RLine3D line;
  const int lineId = line.CreateEntity({0.0, 0.0, 0.0}, {1.0, 2.0, 3.0}, "Line");
  ASSERT_GT(lineId, 0);
  CK7RVolume volume;
  const int volumeId = volume.CreateEntity(1, shells);
  CK7RLump lump;
  int lumps[1] = {lump.CreateEntity(volumeId)};
  FillFaceList();
  CK7RSolidBody solid;
  EXPECT_EQ(solid.CreateEntity(1, lumps, nullptr, "Refused", false), -11000);
  CCatV5Part* part = WorkPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->FindEntity(lumps[0]), nullptr);
  EXPECT_EQ(part->FindEntity(volumeId), nullptr);
  EXPECT_NE(part->FindEntity(lineId), nullptr);
  EXPECT_TRUE(part->m_faceIds.empty());

  const int cube = v5demo::WriteSolid(h, v5demo::Cube(), "Cube").body;
  EXPECT_GT(cube, 0);
  ASSERT_EQ(module->CloseV5File(0), 1);
  const ReadBack back = Read(path);
  EXPECT_TRUE(back.parsed);
  EXPECT_EQ(back.tags.count(cube), 1u);
  EXPECT_EQ(back.tags.count(lineId), 1u);
  EXPECT_EQ(back.tags.count(lumps[0]), 0u);
  EXPECT_EQ(back.tags.count(volumeId), 0u);
}

// Entities made between a refused solid's first entity and its body (a line
// between its two shells, a point after them, and in the second and third
// cases an axis system or a named plane after the line, whose flush writes
// what was queued of the solid): the records of the solid are cut out from between theirs (one run,
// or three), so the file equals, byte for byte, the file of a host that made
// only those entities and the cube under the same ids. It reads back: the
// records by type are those of that file, no record names an id of the
// refused solid, and a full load finds the line, the point and the cube, and
// no other solid.
TEST_F(RefusedSolidTest, EntitiesBetweenTheSolidsEntitiesLeaveNothingOfTheSolid) {
  for (Flusher flusher : {Flusher::kNone, Flusher::kAxisSystem, Flusher::kNamedPlane}) {
    const bool axis = flusher != Flusher::kNone;
    for (int r = 0; r <= 9; ++r) {
      SCOPED_TRACE("flusher " + std::to_string(static_cast<int>(flusher)) + ", release index " + std::to_string(r));
      IdsTaken ids;
      const Written with = WriteBetween(r, withDir_.path(), ids, true, flusher);
      EXPECT_EQ(with.refused, -11000);
      EXPECT_TRUE(with.wroteAhead);
      const std::size_t between = axis ? 3u : 2u;
      ASSERT_EQ(ids.made.size(), between);
      for (int id : ids.made) EXPECT_GT(id, 0);
      EXPECT_GT(with.kept, 0);
      ASSERT_EQ(with.closed, 1);
      const Written without = WriteBetween(r, withoutDir_.path(), ids, false, flusher);
      ASSERT_EQ(without.closed, 1);
      EXPECT_EQ(with.kept, without.kept);
      ASSERT_FALSE(without.bytes.empty());
      EXPECT_EQ(with.bytes.size(), without.bytes.size());
      EXPECT_EQ(FirstDifference(with.bytes, without.bytes), std::max(with.bytes.size(), without.bytes.size()));

      const Records back = RecordsOf(with.path);
      const Records alone = RecordsOf(without.path);
      ASSERT_TRUE(back.parsed);
      ASSERT_TRUE(alone.parsed);
      EXPECT_EQ(back.byType, alone.byType);
      EXPECT_EQ(back.tags, alone.tags);
      // The ids the refused solid took name no record.
      std::vector<std::pair<int, int>> refusedIds{{ids.first, ids.before[0]}};
      for (std::size_t k = 0; k < between; ++k) {
        refusedIds.emplace_back(ids.after[k], k + 1 < between ? ids.before[k + 1] : ids.atRefusal);
      }
      for (const auto& [first, end] : refusedIds) {
        EXPECT_TRUE(back.tags.lower_bound(first) == back.tags.lower_bound(end)) << first << " " << end;
      }
      for (int id : ids.made) EXPECT_EQ(back.tags.count(id), 1u) << id;
      EXPECT_EQ(back.tags.count(with.kept), 1u);

      const Loaded loaded = Load(with.path);
      const Loaded loadedAlone = Load(without.path);
      EXPECT_TRUE(loaded.opened);
      EXPECT_EQ(loaded.solids, 1);
      EXPECT_EQ(loaded.curves, 1);
      EXPECT_EQ(loaded.points, 1);
      // The rest (the default planes) as in the file without the refused solid.
      EXPECT_EQ(loaded.others, loadedAlone.others);
    }
  }
}

}  // namespace
