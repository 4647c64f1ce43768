// The geometry record tables of whole documents: every CATIA-saved sample and
// CATParts of ours with a solid, opened, parsed, linked and closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entities/brep/Bodies.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/Topology.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/SamplesDir.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

// A document opened, its "CGMGeom" stream parsed and linked; closed at the end.
class Geometry {
public:
  // loadCgrSize: set CgrContSize from the "CATCGRCont" stream first, as the loader does.
  explicit Geometry(const std::string& path, bool loadCgrSize = true) {
    V5FileInitContext(&c, 0);
    opened = V5FileOpen(path.c_str(), &c, 1);
    if (opened != 0) return;
    if (loadCgrSize) cgrSize = V5FileLoadCgrContSize(&c);
    for (int k = 0; k < V5FileStreamCount(&c) && stream < 0; ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &c);
      if (std::strcmp(name, "CGMGeom") == 0) stream = k;
    }
    if (stream < 0) return;
    unsigned char* bytes = nullptr;
    size = V5FileReadStream(stream, nullptr, &bytes, &c);
    if (size > 0) {
      data.assign(bytes, bytes + size);
      parsed = V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c);
      if (parsed == 0) linked = V5FileLinkCgmRecords(&c);
    }
    std::free(bytes);
  }
  ~Geometry() { V5FileClose(&c); }
  Geometry(const Geometry&) = delete;
  Geometry& operator=(const Geometry&) = delete;

  const CgmRecord& At(int i) const { return *c.Records[i]; }
  int IndexOfTag(std::uint32_t tag) const { return V5FileFindCgmRecordByTag(tag, &c); }
  std::vector<std::uint32_t> ChildTags(std::uint32_t tag) const {
    std::vector<std::uint32_t> tags;
    const int i = IndexOfTag(tag);
    if (i < 0) return tags;
    for (int k = 0; k < At(i).ChildCount; ++k) tags.push_back(At(At(i).Children[k]).Tag);
    return tags;
  }
  std::map<int, int> CountByType() const {
    std::map<int, int> counts;
    for (int i = 0; i < c.RecordCount; ++i) ++counts[At(i).Type];
    return counts;
  }

  V5FileContext c;
  int opened = -1, cgrSize = 0, stream = -1, size = 0, parsed = -1, linked = -1;
  std::vector<unsigned char> data;
};

// What holds for every parsed table: tag order, the lists, links both ways.
void CheckTable(const Geometry& g, const std::string& what, bool allMapped = true) {
  const V5FileContext& c = g.c;
  const int sorted = c.RecordCount - c.TailRecordCount;
  int bodies = 0, clouds = 0;
  for (int i = 0; i < c.RecordCount; ++i) {
    const CgmRecord& r = g.At(i);
    if (i > 0 && i < sorted) {
      EXPECT_LE(g.At(i - 1).Tag, r.Tag) << what << " " << i;
    }
    if (i < sorted && allMapped) {
      EXPECT_NE(r.Type, -1) << what << " " << i;
    }
    if (r.Type == 500 && i < sorted) {
      ASSERT_LT(bodies, c.Type500Count) << what;
      EXPECT_EQ(c.Type500Records[bodies++], i) << what;
    }
    if (r.Type == 400) ++clouds;
    EXPECT_LE(r.HeaderLength, r.Size) << what << " " << i;
    for (int k = 0; k < r.ChildCount; ++k) {
      const int child = r.Children[k];
      ASSERT_GE(child, 0);
      ASSERT_LT(child, c.RecordCount);
      const CgmRecord& ch = g.At(child);
      int back = 0, forth = 0;
      for (int p = 0; p < ch.ParentCount; ++p) back += ch.Parents[p] == i;
      for (int q = 0; q < r.ChildCount; ++q) forth += r.Children[q] == child;
      EXPECT_EQ(back, forth) << what << " " << i << " -> " << child;
    }
  }
  EXPECT_EQ(bodies, c.Type500Count) << what;
  EXPECT_EQ(clouds, c.Type400Count) << what;
}

}  // namespace

TEST(V5FileCgmSamplesTest, EveryCatiaSavedPart) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  struct Sample {
    const char* file;
    int level;
    int records;  // the record count of the stream's header
  };
  const Sample samples[] = {{"Roger_frontwheelshaftcoupling.CATPart", 22, 626},
                            {"Roger_rearwheelshaftcoupling.CATPart", 22, 933},
                            {"Roger_breadboardplacementplate.CATPart", 22, 1193},
                            {"Roger_Armbaserotationcollar.CATPart", 22, 1532},
                            {"r28-cube/Cube.CATPart", 30, 328},
                            {"r28-cube-assembly/01_CATParts/Cube.CATPart", 30, 328},
                            {"r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", 30, 328},
                            {"r28-cube-assembly/01_CATParts/Parameters.CATPart", 30, 175}};
  // The three default planes lead every part: per plane a plane, its body, four
  // edge lines, a face set, a face and a loop, then four times a vertex object,
  // a point, an edge, a parameter map and two points on curves.
  std::vector<int> plane = {200, 500, 150, 150, 150, 150, 520, 512, 521};
  for (int k = 0; k < 4; ++k) plane.insert(plane.end(), {510, 13, 511, 192, 14, 14});
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    Geometry g(root + "/" + s.file);
    ASSERT_EQ(g.opened, 0);
    ASSERT_GE(g.stream, 0);
    ASSERT_EQ(g.parsed, 0);
    EXPECT_EQ(g.linked, 0);
    EXPECT_EQ(g.c.CgmLevel, s.level);
    EXPECT_EQ(g.c.Platform, 1);
    EXPECT_EQ(g.c.SwapBytes, 0);
    EXPECT_STREQ(V5FileGetPlatformName(&g.c), "PC");
    EXPECT_STREQ(V5FileGetCgmLevelName(&g.c), s.level == 22 ? "Version 5 Release 20" : "Version 5 Release 28");
    EXPECT_EQ(g.c.RecordCount - g.c.TailRecordCount, s.records);
    EXPECT_GT(g.c.CgrContSize, 20u);  // the id list is then dropped
    EXPECT_EQ(g.c.IdListCount, 0);
    CheckTable(g, s.file);
    ASSERT_GE(g.c.RecordCount, 99);
    for (int i = 0; i < 99; ++i) EXPECT_EQ(g.At(i).Type, plane[static_cast<std::size_t>(i % 33)]) << i;
    // The global block's tolerances.
    EXPECT_EQ(g.c.ModelValueA, 1.0e7);
    EXPECT_EQ(g.c.ModelValueB, 0.001);
    if (s.level == 22) {
      // The first body (tag 3) names its face set (12); the first edge line (8)
      // its plane (1).
      EXPECT_EQ(g.ChildTags(3), (std::vector<std::uint32_t>{12}));
      EXPECT_EQ(g.ChildTags(8), (std::vector<std::uint32_t>{1}));
      EXPECT_EQ(g.At(g.IndexOfTag(114)).Type, 14);
      EXPECT_EQ(g.c.ModellerVersion, 11);
    } else {
      // Level 30: the body (tag 2) refers by the delta -5 to tag 7, the edge line
      // (3) by 2 to tag 1.
      EXPECT_EQ(g.ChildTags(2), (std::vector<std::uint32_t>{7}));
      EXPECT_EQ(g.ChildTags(3), (std::vector<std::uint32_t>{1}));
      EXPECT_EQ(g.At(98).Tag, 99u);
    }
  }
}

TEST(V5FileCgmSamplesTest, AxisSystemOfAPart) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Geometry g(root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart");
  ASSERT_EQ(g.parsed, 0);
  ASSERT_EQ(g.c.TailRecordCount, 1);
  const int axis = CgmGetTailRecordIndex(0, &g.c);
  ASSERT_EQ(axis, 175);
  const CgmRecord& r = g.At(axis);
  EXPECT_EQ(r.Type, 703);
  EXPECT_EQ(r.Tag, 1u + 175u);  // its id, raised by the highest tag
  // Two lists of seven: edges, shells, the body 106 and a vertex object.
  const std::vector<std::uint32_t> tags = {124, 127, 161, 146, 173, 106, 121, 146, 161, 173, 121, 124, 127, 107};
  ASSERT_EQ(r.ChildCount, 14);
  for (int k = 0; k < 14; ++k) EXPECT_EQ(g.At(r.Children[k]).Tag, tags[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(CgmFindType500Tag(axis, &g.c), 106);
  EXPECT_EQ(g.At(g.IndexOfTag(106)).BodyFlag, 1u);
  double v[3];
  ASSERT_EQ(CgmGetAxisVector1(axis, v, &g.c), 0);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 0.0);
  ASSERT_EQ(CgmGetAxisVector2(axis, v, &g.c), 0);
  EXPECT_EQ(v[0], 1.0);
  ASSERT_EQ(CgmGetAxisVector3(axis, v, &g.c), 0);
  EXPECT_EQ(v[1], 1.0);
  ASSERT_EQ(CgmGetAxisVector4(axis, v, &g.c), 0);
  EXPECT_EQ(v[2], 1.0);
  EXPECT_EQ(v[0], 0.0);
}

TEST(V5FileCgmSamplesTest, ProductHoldsOnlyItsPlanes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Geometry g(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(g.parsed, 0);
  EXPECT_EQ(g.c.CgmLevel, 30);
  EXPECT_EQ(g.CountByType(), (std::map<int, int>{{200, 12}}));
}

namespace {

// A part of one solid on a B-spline patch: four p-curves, edge curves with their
// end points, vertices and edges, a loop, a face, a shell, a volume, a lump and
// the body: 35 geometry objects, whose references all name objects of the part.
class V5FileCgmOwnPartsTest : public test::BRepTest {
protected:
  template <typename T, typename... Args>
  int Make(Args&&... args) {
    auto* entity = new T();
    const int id = entity->CreateEntity(std::forward<Args>(args)...);
    if (id < 0) delete entity;
    return id;
  }

  struct Ids {
    int surface, pcurves[4], curves[4], vertices[4], edges[4], loop, face, shell, volume, lump, body;
  };

  bool BuildSolid(Ids& ids) {
    const double knots[2] = {0.0, 1.0};
    const int multiplicities[2] = {2, 2};
    const K7RVector points[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    ids.surface = Make<CBSplineSurface>(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 4, points, nullptr);
    if (ids.surface < 0) return false;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double limits[2] = {0.0, 1.0};
    int starts[4], ends[4];
    for (int i = 0; i < 4; ++i) {
      const double* from = corners[i];
      const double* to = corners[(i + 1) % 4];
      const double direction[2] = {to[0] - from[0], to[1] - from[1]};
      ids.pcurves[i] = Make<CEdgeLine>(ids.surface, from, direction, limits, 1.0);
      ids.curves[i] = Make<CEdgeCurve>(1, &ids.pcurves[i], 0, 1, limits, nullptr, 0.0, limits, 1e-6, 0);
      const double start[2] = {0.0, 0.0}, end[2] = {1.0, 1.0};
      const unsigned spans[2] = {1, 1};
      starts[i] = Make<CPOEC>(ids.curves[i], 1, &ids.pcurves[i], 2, start, spans);
      ends[i] = Make<CPOEC>(ids.curves[i], 1, &ids.pcurves[i], 2, end, spans);
      if (ids.pcurves[i] < 0 || ids.curves[i] < 0 || starts[i] < 0 || ends[i] < 0) return false;
    }
    for (int i = 0; i < 4; ++i) {
      const int points2[2] = {ends[(i + 3) % 4], starts[i]};
      ids.vertices[i] = Make<CVertex>(2, points2);
      if (ids.vertices[i] < 0) return false;
    }
    for (int i = 0; i < 4; ++i) {
      ids.edges[i] = Make<CEdge>(ids.curves[i], ids.vertices[i], ids.vertices[(i + 1) % 4]);
      if (ids.edges[i] < 0) return false;
    }
    const bool first[4] = {true, true, true, true}, second[4] = {false, false, false, false};
    ids.loop = Make<CLoop>(4, ids.pcurves, ids.edges, ids.surface, true, false, first, second);
    ids.face = Make<CFace>(ids.surface, 1, &ids.loop, true, false);
    const std::uint8_t orientation[1] = {1};
    ids.shell = Make<CShell>(1, &ids.face, orientation, 1);
    ids.volume = Make<CVolume>(1, &ids.shell);
    ids.lump = Make<CLump>(ids.volume);
    if (ids.loop < 0 || ids.face < 0 || ids.shell < 0 || ids.volume < 0 || ids.lump < 0) return false;
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 0};
    auto* solid = new CSolidBody();
    ids.body = solid->CreateEntity(1, &ids.lump, lo, hi, nullptr, false);
    if (ids.body < 0) {
      delete solid;
      return false;
    }
    return true;
  }

  // Writes the part of one solid for the release into `path`.
  bool WriteSolid(int release, const std::string& path, Ids& ids) {
    Restart();
    K7RBodyProp body;
    body.bodyType = 2;
    std::string file = path;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return false;
    if (module->CreateV5File(file.data(), false) <= 0) return false;
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    return part != nullptr && BuildSolid(ids) && module->CloseV5File(0) == 1;
  }
};

}  // namespace

// Our parts for every release index: the header as written for the release
// (the CGM level 12 + r, the modeller version after the tags, the record count,
// the planes' id list from index 2) and the records themselves, whose model
// template and trailer are the saved parts' or derived from them at every index.
TEST_F(V5FileCgmOwnPartsTest, SolidAtEveryRelease) {
  // The modeller version is the 16-bit word after the tags: 0B 00 at index 10,
  // B5 77 at 11, 06 B5 at 12, 08 B5 from 13.
  const auto version = [](int r) -> int { return r < 10 ? 0 : r == 10 ? 0x000B : r == 11 ? 0x77B5 : r == 12 ? 0xB506 : 0xB508; };
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    const std::string path = out.File("solid" + std::to_string(r) + ".CATPart");
    Ids ids{};
    ASSERT_TRUE(WriteSolid(r, path, ids));
    Geometry g(path);
    ASSERT_EQ(g.opened, 0);
    EXPECT_EQ(g.cgrSize, 0);
    EXPECT_EQ(g.c.CgrContSize, 4096u);  // the part's empty CGR container
    ASSERT_EQ(g.parsed, 0);
    EXPECT_EQ(g.linked, 0);
    EXPECT_EQ(g.c.CgmLevel, 12 + r);
    EXPECT_EQ(g.c.ModellerVersion, version(r));
    EXPECT_EQ(g.c.Platform, 1);
    EXPECT_EQ(g.c.RecordCount, 99 + 35);
    EXPECT_EQ(g.c.TailRecordCount, 0);
    EXPECT_EQ(g.c.IdListCount, 0);
    CheckTable(g, "release " + std::to_string(r));
    // Read without the graphics stream's size, the id list stays from index 2:
    // the bodies shown, the plane bodies 3, 41, 79 (2, 35, 68 from index 11)
    // and the solid.
    Geometry ids2(path, false);
    ASSERT_EQ(ids2.parsed, 0);
    ASSERT_EQ(ids2.c.IdListCount, r >= 2 ? 4 : 0);
    if (r >= 2) {
      EXPECT_EQ(ids2.c.IdLists[0], r >= 11 ? 2 : 3);
      EXPECT_EQ(ids2.c.IdLists[1], r >= 11 ? 35 : 41);
      EXPECT_EQ(ids2.c.IdLists[2], r >= 11 ? 68 : 79);
      EXPECT_EQ(ids2.c.IdLists[3], ids.body);
    }
    // The default planes, then our 35 objects by their types.
    std::map<int, int> expected = {{200, 3},  {500, 3}, {150, 12}, {520, 3},  {512, 3},  {521, 3},
                                   {510, 12}, {13, 12}, {511, 12}, {192, 12}, {14, 24}};
    for (auto [type, n] : std::map<int, int>{{231, 1}, {150, 4}, {193, 4}, {14, 8}, {13, 4}, {510, 4}, {511, 4},
                                             {521, 1}, {512, 1}, {520, 1}, {513, 1}, {525, 1}, {500, 1}})
      expected[type] += n;
    EXPECT_EQ(g.CountByType(), expected);
    EXPECT_EQ(g.c.Type500Count, 4);
    EXPECT_EQ(g.At(g.c.Type500Records[3]).Tag, static_cast<std::uint32_t>(ids.body));
    // Our first object, the surface, follows the planes' tags up to 114 (1 to
    // 99 from index 11).
    EXPECT_EQ(g.At(98).Tag, r >= 11 ? 99u : 114u);
    EXPECT_EQ(g.At(99).Tag, static_cast<std::uint32_t>(ids.surface));
    EXPECT_EQ(g.c.ModelValueA, 1.0e7);
    EXPECT_EQ(g.c.ModelValueB, 0.001);
    // The references of each of our objects, as the entities were created.
    using Tags = std::vector<std::uint32_t>;
    auto u = [](int id) { return static_cast<std::uint32_t>(id); };
    EXPECT_EQ(g.ChildTags(u(ids.body)), Tags{u(ids.lump)});
    EXPECT_EQ(g.ChildTags(u(ids.lump)), Tags{u(ids.volume)});
    EXPECT_EQ(g.ChildTags(u(ids.volume)), Tags{u(ids.shell)});
    EXPECT_EQ(g.ChildTags(u(ids.shell)), Tags{u(ids.face)});
    EXPECT_EQ(g.ChildTags(u(ids.face)), (Tags{u(ids.surface), u(ids.loop)}));
    Tags loop;
    for (int i = 0; i < 4; ++i) loop.insert(loop.end(), {u(ids.pcurves[i]), u(ids.edges[i])});
    loop.push_back(u(ids.surface));
    EXPECT_EQ(g.ChildTags(u(ids.loop)), loop);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g.ChildTags(u(ids.edges[i])), (Tags{u(ids.curves[i]), u(ids.vertices[i]), u(ids.vertices[(i + 1) % 4]),
                                                   u(ids.curves[i] + 1), u(ids.curves[i] + 2)}));
      EXPECT_EQ(g.ChildTags(u(ids.curves[i])), Tags{u(ids.pcurves[i])});
      EXPECT_EQ(g.ChildTags(u(ids.pcurves[i])), Tags{u(ids.surface)});
      EXPECT_EQ(g.ChildTags(u(ids.curves[i] + 1)), (Tags{u(ids.curves[i]), u(ids.pcurves[i])}));
      // A vertex is two objects: the point (its id less one) on its two points
      // on curves, and the vertex object on the point.
      EXPECT_EQ(g.ChildTags(u(ids.vertices[i])), Tags{u(ids.vertices[i] - 1)});
      EXPECT_EQ(g.ChildTags(u(ids.vertices[i] - 1)).size(), 2u);
    }
    EXPECT_EQ(g.ChildTags(u(ids.surface)), Tags{});
    // Every reference of our objects names one of them: 71 links.
    int links = 0;
    for (int i = 99; i < g.c.RecordCount; ++i) links += g.At(i).ChildCount;
    EXPECT_EQ(links, 71);
  }
}

// The graphics stream's size is set from the first "CATCGRCont" container with
// a stream of its own and bytes; others leave it as it is.
TEST(V5FileCgmLoaderTest, CgrContSizeFromTheFirstGraphicsContainer) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  EXPECT_EQ(V5FileLoadCgrContSize(&c), 0);  // no containers
  char graphics[] = "CATCGRCont";
  char other[] = "CATPrtCont";
  V5FileContainerEntry entries[2] = {};
  entries[0].Name = other;
  entries[0].DataStream = 3;
  entries[1].Name = graphics;
  V5FileStreamEntry streams[4] = {};
  c.Containers = entries;
  c.ContainerCount = 2;
  c.StreamEntries = streams;
  c.DirEntryCount = 4;
  c.CgrContSize = 77;
  for (int stream : {kV5FileInvalid, 0, 2}) {  // inline, directory index 0, a stream without bytes
    entries[1].DataStream = stream;
    EXPECT_EQ(V5FileLoadCgrContSize(&c), 0) << stream;
    EXPECT_EQ(c.CgrContSize, 77u) << stream;
  }
  // A stream with bytes that cannot be read (no file bound) fails.
  streams[2].Size = 10;
  EXPECT_EQ(V5FileLoadCgrContSize(&c), -1);
  EXPECT_EQ(c.CgrContSize, 77u);
  c.Containers = nullptr;
  c.ContainerCount = 0;
  c.StreamEntries = nullptr;
  c.DirEntryCount = 0;
  V5FileInitContext(&c, 0);
}
