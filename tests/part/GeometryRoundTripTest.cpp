// The demo parts (empty, cube, cylinder, seamed cylinder, wireframe) written at
// every release index and read back by our own reader: the geometry record
// table holds the 99 default-plane records, then the records written, with every
// link resolved, and the header lists the bodies shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"
#include "tools/v5demo/WireModel.h"

namespace {

// One record as read: its tag, type and children (as table indexes).
struct Record {
  std::uint32_t tag = 0;
  int type = 0;
  std::vector<int> children;
  bool operator==(const Record&) const = default;
};

// The geometry record table of a document, linked; the header id list (read
// without the CGR size, which would drop it); the tags no record holds that a
// record refers to (counted by a linking pass of our own at the levels whose
// edges name their references directly).
struct Table {
  bool parsed = false;
  int level = -1;
  int tail = 0;
  int bodies = 0;
  std::vector<Record> records;
  std::vector<std::int32_t> ids;
  int unresolved = 0;
};

Table Read(const std::string& path) {
  Table t;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) != 0) {
    V5FileClose(&c);
    return t;
  }
  int stream = -1;
  for (int k = 0; k < V5FileStreamCount(&c) && stream < 0; ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &c);
    if (std::strcmp(name, "CGMGeom") == 0) stream = k;
  }
  unsigned char* bytes = nullptr;
  const int size = stream >= 0 ? V5FileReadStream(stream, nullptr, &bytes, &c) : 0;
  if (size > 0 && V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c) == 0) {
    t.level = c.CgmLevel;
    t.ids.assign(c.IdLists, c.IdLists + c.IdListCount);
    const bool laterEdges = c.CgmLevel == 23 && (c.ModellerVersion & 0x200) != 0;
    if (!laterEdges) {
      // Every reference a record holds, looked up: none may miss.
      const CgmTagFinder find = [&c, &t](std::uint32_t tag) {
        const int found = V5FileFindCgmRecordByTag(tag, &c);
        if (found < 0) ++t.unresolved;
        return found;
      };
      for (int i = 0; i < c.RecordCount - c.TailRecordCount; ++i) {
        if (c.Records[i]->Type != kCgmTypeAttribute && V5FileLinkCgmRecordWith(i, find, &c) != 0) ++t.unresolved;
      }
      // The table linked as the reader links it, from a fresh parse.
      V5FileFreeCgmTable(&c);
      c.RecordCount = 0;
      V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c);
    }
    t.parsed = V5FileLinkCgmRecords(&c) == 0;
    t.tail = c.TailRecordCount;
    t.bodies = c.Type500Count;
    for (int i = 0; i < c.RecordCount; ++i) {
      const CgmRecord& r = *c.Records[i];
      t.records.push_back({r.Tag, r.Type, std::vector<int>(r.Children, r.Children + r.ChildCount)});
    }
  }
  std::free(bytes);
  V5FileClose(&c);
  return t;
}

// The demo kinds, written into the work part as v5demo writes them.
struct Kind {
  const char* name;
  std::function<bool()> write;
};

bool WriteSolid(const v5demo::Model& model, const char* name) {
  return v5demo::WriteSolid(v5demo::Handles(), model, name).body > 0;
}

bool WriteSeam() {
  const v5demo::Handles handles;
  std::vector<int> faces = v5demo::WriteFaces(handles, v5demo::SeamedCylinder());
  const int shell =
      handles.With<CK7RShell>(v5demo::kShell, [&](CK7RShell& s) { return v5demo::WriteShell(s, faces, true); });
  return shell == -5043;  // its faces isolated into sheet bodies
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"part", [] { return true; }},
      {"cube", [] { return WriteSolid(v5demo::Cube(), "Cube"); }},
      {"cylinder", [] { return WriteSolid(v5demo::HalvesCylinder(), "Cylinder"); }},
      {"seam", [] { return WriteSeam(); }},
      {"wire", [] { return v5demo::WriteWireEntities() == 0; }},
  };
  return kinds;
}

// The CGM level our reader finds for each release index.
constexpr int kLevels[19] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

// The default-plane records: per plane a plane, its body, four edge lines, a
// face set, a loop and a face, then four times a vertex, a point, an edge, a
// parameter map and two points on curves.
std::vector<int> PlaneTypes() {
  std::vector<int> plane = {200, 500, 150, 150, 150, 150, 520, 512, 521};
  for (int k = 0; k < 4; ++k) plane.insert(plane.end(), {510, 13, 511, 192, 14, 14});
  std::vector<int> all;
  for (int k = 0; k < 3; ++k) all.insert(all.end(), plane.begin(), plane.end());
  return all;
}

// The records the cube adds to a part, by type: 8 vertices (a point and a
// vertex record each), 24 points on edge curves, 24 line p-curves, 12 edge
// curves, 6 planes, 12 edges, 6 loops, 6 faces, a shell, a volume, a lump and
// the body.
const std::map<int, int> kCubeRecords = {{13, 8},  {14, 24},  {150, 24}, {193, 12}, {200, 6}, {500, 1}, {510, 8},
                                         {511, 12}, {512, 6}, {513, 1},  {520, 1},  {521, 6}, {525, 1}};

class GeometryRoundTripTest : public test::SessionTest {
protected:
  Table Write(const Kind& kind, int release) {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    const std::string path = out.File(std::string(kind.name) + "-r" + std::to_string(release) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)), 0);
    const int id = module->CreateV5File(const_cast<char*>(path.c_str()), false);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(kind.write());
    EXPECT_EQ(module->CloseV5File(id), 1);
    return Read(path);
  }
};

TEST_F(GeometryRoundTripTest, EveryDemoPartAtEveryReleaseReadsBackWhole) {
  const std::vector<int> planes = PlaneTypes();
  for (const Kind& kind : Kinds()) {
    // Release index 10 is the reference: the records written at the other
    // indexes link as they do there (children as table indexes).
    const Table reference = Write(kind, 10);
    ASSERT_TRUE(reference.parsed) << kind.name;
    for (int release = 0; release <= 18; ++release) {
      SCOPED_TRACE(std::string(kind.name) + " at release index " + std::to_string(release));
      const Table t = release == 10 ? reference : Write(kind, release);
      ASSERT_TRUE(t.parsed);
      EXPECT_EQ(t.level, kLevels[release]);
      EXPECT_EQ(t.unresolved, 0);
      ASSERT_GE(t.records.size(), planes.size());
      for (std::size_t i = 0; i < planes.size(); ++i) EXPECT_EQ(t.records[i].type, planes[i]) << i;
      // From V5R21 the plane records carry the tags 1 to 99, and the records
      // written follow as differences from 99; before, the V5R20 tags up to
      // 114. Either way the records written keep their own tags.
      EXPECT_EQ(t.records[98].tag, release >= 11 ? 99u : 114u);
      EXPECT_EQ(t.tail, reference.tail);
      EXPECT_EQ(t.bodies, reference.bodies);
      ASSERT_EQ(t.records.size(), reference.records.size());
      for (std::size_t i = planes.size(); i < t.records.size(); ++i) {
        EXPECT_EQ(t.records[i].type, reference.records[i].type) << i;
        EXPECT_EQ(t.records[i].children, reference.records[i].children) << i;
        if (i < t.records.size() - static_cast<std::size_t>(t.tail)) {
          EXPECT_EQ(t.records[i].tag, reference.records[i].tag) << i;
        }
      }
      if (std::string(kind.name) == "cube") {
        std::map<int, int> added;
        for (std::size_t i = planes.size(); i < t.records.size(); ++i) ++added[t.records[i].type];
        EXPECT_EQ(added, kCubeRecords);
      }
      // The header lists the three plane bodies (release index 2 on), then the
      // bodies shown.
      if (release >= 2) {
        ASSERT_GE(t.ids.size(), 3u);
        const std::vector<std::int32_t> bodies =
            release >= 11 ? std::vector<std::int32_t>{2, 35, 68} : std::vector<std::int32_t>{3, 41, 79};
        EXPECT_EQ(std::vector<std::int32_t>(t.ids.begin(), t.ids.begin() + 3), bodies);
        EXPECT_EQ(t.ids.size(), reference.ids.size());
      }
    }
  }
}

}  // namespace
