// The cube written from surfaces up through the public classes, in the
// work-part style for every release index and in the handle style, read back
// with our reader: directory, stream list, container table and the geometry
// record table, with the cube's faces, edges and vertices, at every release
// index (the geometry-stream templates are CATIA's or derived from them at each).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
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

namespace {

// What the reader gives of one document: the container names, whether every
// listed stream read whole, and the geometry records by type (empty when the
// stream does not parse).
struct ReadBack {
  bool opened = false;
  bool streamsWhole = true;
  std::set<std::string> containers;
  int records = -1;
  std::map<int, int> byType;
  int bodies = 0;
};

ReadBack Read(const std::string& path) {
  ReadBack r;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  r.opened = V5FileOpen(path.c_str(), &c, 1) == 0;
  if (!r.opened) {
    V5FileClose(&c);
    return r;
  }
  for (int k = 0; k < c.ContainerCount; ++k) {
    if (c.Containers[k].Name != nullptr) r.containers.insert(c.Containers[k].Name);
  }
  int geometry = -1;
  for (int s = 0; s < V5FileStreamCount(&c); ++s) {
    char name[kV5NameBufferSize] = {0};
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(s, name, &data, &c);
    r.streamsWhole = r.streamsWhole && n >= 0 && n == V5FileStreamSize(s, &c);
    if (std::string(name) == "CGMGeom") geometry = s;
    std::free(data);
  }
  unsigned char* bytes = nullptr;
  const int size = geometry >= 0 ? V5FileReadStream(geometry, nullptr, &bytes, &c) : 0;
  if (size > 0 && V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c) == 0 &&
      V5FileLinkCgmRecords(&c) == 0) {
    r.records = c.RecordCount;
    for (int i = 0; i < c.RecordCount; ++i) ++r.byType[c.Records[i]->Type];
    r.bodies = c.Type500Count;
  }
  std::free(bytes);
  V5FileClose(&c);
  return r;
}

// The records the cube adds to a part, by record type: 8 vertices (a point and
// a vertex record each), 24 points on edge curves, 24 line p-curves, 12 edge
// curves, 6 planes, 12 edges, 6 loops, 6 faces, a shell, a volume, a lump and
// the body.
const std::map<int, int> kCubeRecords = {{13, 8},   {14, 24},  {150, 24}, {193, 12}, {200, 6},
                                         {500, 1},  {510, 8},  {511, 12}, {512, 6},  {513, 1},
                                         {520, 1},  {521, 6},  {525, 1}};

class CubeReadBackTest : public test::SessionTest {
protected:
  void Restart() {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
  }
  // The cube in the work-part style; the solid body id.
  int WriteWorkPartCube(int release, std::string path) {
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return -1;
    if (module->CreateV5File(path.data(), false) <= 0) return -1;
    const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    EXPECT_GT(w.shell, 0);
    EXPECT_EQ(w.faceIds.size(), 6u);
    return module->CloseV5File(0) == 1 ? w.body : -1;
  }
  // The cube through a part handle alone; the solid body id.
  int WriteHandleCube(int release, std::string path) {
    K7RPartOpt options;
    options.outputPath = path.data();
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATPart* handle = nullptr;
    if (module->CreateV5CATPart(&options, handle) != 0) return -1;
    const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(handle, 1), v5demo::Cube(), "Cube");
    EXPECT_GT(w.shell, 0);
    return module->CloseV5CATPart(handle) == 1 ? w.body : -1;
  }
};

// Records of `cube` beyond those of `empty`, by type.
std::map<int, int> Added(const ReadBack& cube, const ReadBack& empty) {
  std::map<int, int> added;
  for (const auto& [type, count] : cube.byType) {
    const auto it = empty.byType.find(type);
    const int more = count - (it != empty.byType.end() ? it->second : 0);
    if (more != 0) added[type] = more;
  }
  return added;
}

TEST_F(CubeReadBackTest, WorkPartCubeOfEveryReleaseReadsBack) {
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    Restart();
    const std::string path = out.File("cube" + std::to_string(release) + ".CATPart");
    ASSERT_GT(WriteWorkPartCube(release, path), 0);
    const ReadBack cube = Read(path);
    ASSERT_TRUE(cube.opened);
    EXPECT_TRUE(cube.streamsWhole);
    for (const char* name : {"CATPrtCont", "CGMGeom", "CATMFBRP"}) EXPECT_TRUE(cube.containers.count(name)) << name;

    const std::string emptyPath = out.File("empty.CATPart");
    ASSERT_TRUE(test::WriteEmptyPart(release, emptyPath));
    const ReadBack empty = Read(emptyPath);
    ASSERT_GE(empty.records, 0);
    ASSERT_GE(cube.records, 0);
    EXPECT_EQ(Added(cube, empty), kCubeRecords);
    EXPECT_EQ(cube.records, empty.records + 110);
    EXPECT_EQ(cube.bodies, empty.bodies + 1);
  }
}

TEST_F(CubeReadBackTest, HandleStyleCubeReadsBackLikeTheWorkPartOne) {
  const std::string handlePath = out.File("handle.CATPart");
  ASSERT_GT(WriteHandleCube(10, handlePath), 0);
  Restart();
  const std::string workPath = out.File("work.CATPart");
  ASSERT_GT(WriteWorkPartCube(10, workPath), 0);
  const ReadBack byHandle = Read(handlePath);
  const ReadBack byWorkPart = Read(workPath);
  ASSERT_TRUE(byHandle.opened);
  EXPECT_TRUE(byHandle.streamsWhole);
  ASSERT_GE(byHandle.records, 0);
  EXPECT_EQ(byHandle.byType, byWorkPart.byType);
  EXPECT_EQ(byHandle.bodies, byWorkPart.bodies);
}

TEST_F(CubeReadBackTest, HalvesCylinderIsASolidAndTheSeamedOneIsIsolated) {
  K7RBodyProp body;
  body.bodyType = 2;
  std::string path = out.File("cylinder.CATPart");
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  const v5demo::Written halves = v5demo::WriteSolid(v5demo::Handles(), v5demo::HalvesCylinder(), "Cylinder");
  EXPECT_GT(halves.shell, 0);
  EXPECT_GT(halves.body, 0);

  // A full side face over its seam: its faces are isolated into sheet bodies.
  const v5demo::Model seamed = v5demo::SeamedCylinder();
  std::vector<int> faces = v5demo::WriteFaces(v5demo::Handles(), seamed);
  CK7RShell shell;
  EXPECT_EQ(v5demo::WriteShell(shell, faces, true), -5043);
  K7RShellErrDetails* details = nullptr;
  ASSERT_EQ(shell.GetLastErrDetails(details), 0);
  ASSERT_NE(details, nullptr);
  EXPECT_GE(details->count, 1);
  for (int i = 0; i < details->count; ++i) {
    EXPECT_NE(std::find(faces.begin(), faces.end(), details->ids[i]), faces.end());
  }
  EXPECT_EQ(module->CloseV5File(0), 1);

  ReadBack read = Read(path);
  ASSERT_TRUE(read.opened);
  EXPECT_TRUE(read.streamsWhole);
  ASSERT_GE(read.records, 0);
  // Two cylindrical supports of the halves and of the seamed face, besides the re-created ones.
  EXPECT_GE(read.byType[201], 2);
}

}  // namespace
