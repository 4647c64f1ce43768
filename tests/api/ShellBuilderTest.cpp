// The shell builder through the public handles: a solid cube and an open box,
// a face of two p-curves, the isolation of the faces around a seam into sheet
// bodies, the refusals with their trace lines and journal records, and the
// handle style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7RBodies.h"
#include "catv5/CK7RSurfaces.h"
#include "catv5/CK7RTopology.h"
#include "core/entity/CatV5Entity.h"
#include "entities/brep/BRepEntity.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// A face of a model: its one loop as (edge index, orientation) pairs.
using LoopSpec = std::vector<std::pair<int, bool>>;

// The cube: corners v0..v7 (bottom 0-3, top 4-7), edges e0-e3 bottom, e4-e7
// top, e8-e11 vertical, each face's loop running round it seen from outside.
const std::vector<LoopSpec> kCube = {
    {{3, false}, {2, false}, {1, false}, {0, false}},  // bottom
    {{0, true}, {9, true}, {4, false}, {8, false}},    // front
    {{1, true}, {10, true}, {5, false}, {9, false}},   // right
    {{2, true}, {11, true}, {6, false}, {10, false}},  // back
    {{3, true}, {8, true}, {7, false}, {11, false}},   // left
    {{4, true}, {5, true}, {6, true}, {7, true}},      // top
};

// A cylinder side made of one face whose loop runs over its seam s (edge 2)
// twice, between two caps of two arcs each: b0, b1 bottom, t0, t1 top.
const std::vector<LoopSpec> kSeamed = {
    {{0, true}, {1, true}, {2, true}, {4, false}, {3, false}, {2, false}},  // side
    {{1, false}, {0, false}},                                               // bottom cap
    {{3, true}, {4, true}},                                                 // top cap
};

// A cylinder of two half faces between two caps of two arcs each, without a
// seam: b0 (P to P'), b1 bottom, t0 (Q to Q'), t1 top, s0 (P to Q), s1 (P' to Q').
const std::vector<LoopSpec> kHalves = {
    {{0, true}, {5, true}, {2, false}, {4, false}},  // first half
    {{1, true}, {4, true}, {3, false}, {5, false}},  // second half
    {{1, false}, {0, false}},                        // bottom cap
    {{2, true}, {3, true}},                          // top cap
};

// Makes the handles of the style: bound to the part handle, or default.
struct Handles {
  CK7RCATPart* partHandle = nullptr;
  template <typename H>
  std::unique_ptr<H> Make() const {
    return partHandle != nullptr ? std::make_unique<H>(static_cast<void*>(partHandle)) : std::make_unique<H>();
  }
  template <typename H>
  std::unique_ptr<H> MakeInBody() const {
    return partHandle != nullptr ? std::make_unique<H>(static_cast<void*>(partHandle), 1) : std::make_unique<H>();
  }
};

// The model written through the handles: a plane per face, a line p-curve per
// loop position, an edge curve per edge followed by its two points, a loop and
// a face record per face.
struct Model {
  std::vector<int> faceIds;
  std::vector<int> edgeCurveIds;
};

Model BuildModel(const Handles& handles, const std::vector<LoopSpec>& faces, int edgeCount) {
  Model model;
  std::vector<int> surfaces;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const double z = static_cast<double>(f);
    surfaces.push_back(handles.MakeInBody<CK7RPlanarSurface>()->CreateEntity({0, 0, z}, {1, 0, 0}, {0, 1, 0}, false,
                                                                             nullptr));
  }
  std::vector<std::vector<int>> pcurves(faces.size());
  std::map<int, std::vector<int>> uses;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    for (const auto& [edge, forward] : faces[f]) {
      const int pcurve = handles.Make<CK7REdgeLine>()->CreateEntity(surfaces[f], {0, 0}, {1, 0}, {0, 1}, 1.0);
      pcurves[f].push_back(pcurve);
      uses[edge].push_back(pcurve);
    }
  }
  for (int e = 0; e < edgeCount; ++e) {
    std::vector<int>& ids = uses[e];
    const int curve = handles.Make<CK7REdgeCurve>()->CreateEntity(static_cast<int>(ids.size()), ids.data(), {0, 1},
                                                                  {0, 1}, 0.0, 0.0);
    model.edgeCurveIds.push_back(curve);
    handles.Make<CK7RPOEC>()->CreateEntity(curve, K7R_START_PARAM);
    handles.Make<CK7RPOEC>()->CreateEntity(curve, K7R_END_PARAM);
  }
  for (std::size_t f = 0; f < faces.size(); ++f) {
    std::unique_ptr<bool[]> orientations(new bool[faces[f].size()]);
    for (std::size_t i = 0; i < faces[f].size(); ++i) orientations[i] = faces[f][i].second;
    int loop = handles.Make<CK7RLoop>()->CreateEntity(static_cast<int>(faces[f].size()), pcurves[f].data(), true,
                                                      orientations.get());
    model.faceIds.push_back(handles.Make<CK7RFace>()->CreateEntity(1, &loop, true));
  }
  return model;
}

// Entities of each type code registered with the document (by the map's type
// index: an entity written ahead of its flush may have left its object).
std::map<int, int> CountTypes(const CCatiaV5File& document) {
  std::map<int, int> counts;
  for (const auto& [id, entity] : document.m_entities) ++counts[document.EntityTypeOf(id)];
  return counts;
}

// A compact-form reference (up to V5R20 each reference is the compact form of
// the id: one byte with 0x80 below 128, else a byte of flags 0x08 << i for the
// non-zero bytes i, then those bytes); the bytes it took.
int DecodeCompact(const std::uint8_t* bytes, std::size_t& used) {
  if ((bytes[0] & 0x80) != 0) {
    used = 1;
    return bytes[0] & 0x7F;
  }
  int value = 0;
  std::size_t next = 1;
  for (int i = 0; i < 4; ++i) {
    if ((bytes[0] & (0x08 << i)) != 0) value |= bytes[next++] << (8 * i);
  }
  used = next;
  return value;
}

// The bytes written so far to the part's "cgm" stream; its position stays.
std::vector<std::uint8_t> GeometryStreamBytes(const CCatiaV5File& document) {
  std::vector<std::uint8_t> bytes;
  std::FILE* stream = document.m_geometryStream;
  if (stream == nullptr || std::fflush(stream) != 0) return bytes;
  const long end = std::ftell(stream);
  bytes.resize(static_cast<std::size_t>(end));
  std::rewind(stream);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
  std::fseek(stream, end, SEEK_SET);
  return bytes;
}

// The bodies of the records already in the part's "cgm" stream, by tag: V5R20
// headers of 11 bytes (type, pair, type word, u32 body length, u32 tag).
std::map<int, std::vector<std::uint8_t>> WrittenRecords(const CCatiaV5File& document) {
  std::map<int, std::vector<std::uint8_t>> records;
  const std::vector<std::uint8_t> bytes = GeometryStreamBytes(document);
  const std::size_t got = bytes.size();
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  for (std::size_t at = 0; at + 11 <= got;) {
    const std::uint32_t length = u32(at + 3);
    const auto tag = static_cast<int>(u32(at + 7));
    if (length > got - at - 11) break;
    records[tag].assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 11),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 11 + length));
    at += 11 + length;
  }
  return records;
}

// The point ids of each vertex, sorted, in vertex id order, from the first of
// its two records (tag id - 1: the point count, then the points) once written
// ahead; a vertex keeps no encoded pieces, so one not yet written gives none.
std::vector<std::vector<int>> VertexPoints(const CCatiaV5File& document) {
  const std::map<int, std::vector<std::uint8_t>> written = WrittenRecords(document);
  std::vector<std::vector<int>> vertices;
  for (const auto& [id, entity] : document.m_entities) {
    if (document.EntityTypeOf(id) != kTypeVertex) continue;
    std::vector<int> points;
    std::size_t used = 0;
    if (auto record = written.find(id - 1); record != written.end() && !record->second.empty()) {
      const std::uint8_t* body = record->second.data();
      std::size_t at = 0;
      const int count = DecodeCompact(body, used);
      at += used;
      for (int i = 0; i < count; ++i) {
        points.push_back(DecodeCompact(body + at, used));
        at += used;
      }
    }
    std::sort(points.begin(), points.end());
    vertices.push_back(points);
  }
  return vertices;
}

std::string ShellBody(const std::vector<int>& ids, const std::vector<int>& orientations, bool solid) {
  auto join = [](const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
  };
  return "<nF>" + std::to_string(ids.size()) + "</nF><Face>" + join(ids) + "</Face><FOr>" + join(orientations) +
         "</FOr><Sld>" + (solid ? "1" : "0") + "</Sld>";
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A session whose work part is a CATPart with its journal open.
class ShellBuilderTest : public test::SessionTest {
protected:
  CCatV5Part* NewPart(int release = K7R_V5R20) {
    K7RBodyProp body;
    body.bodyType = 2;
    path_ = out.File("shell.CATPart");
    journalPath_ = out.File("shell.xml");
    int status = 0;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return nullptr;
    if (module->CreateV5File(path_.data(), journalPath_.data(), status, false) <= 0) return nullptr;
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    return part;
  }

  int Build(const Model& model, bool solid, CK7RShell& shell) {
    std::vector<int> ids = model.faceIds;
    std::unique_ptr<bool[]> orientations(new bool[ids.size()]);
    for (std::size_t i = 0; i < ids.size(); ++i) orientations[i] = true;
    return shell.CreateEntity(static_cast<int>(ids.size()), ids.data(), orientations.get(), solid);
  }

  CCatV5Part* part = nullptr;

private:
  std::string path_;
  std::string journalPath_;
};

TEST_F(ShellBuilderTest, CubeBecomesASolidOfEightVerticesTwelveEdgesAndSixFaces) {
  ASSERT_NE(NewPart(), nullptr);
  const Model model = BuildModel(Handles{}, kCube, 12);
  const std::map<int, int> before = CountTypes(*part);
  test::TraceCapture trace(out.File("trace.txt"));
  test::JournalMark journal(part);
  CK7RShell shell;
  const int id = Build(model, true, shell);
  ASSERT_GT(id, 0);

  std::map<int, int> built = CountTypes(*part);
  for (const auto& [type, count] : before) built[type] -= count;
  EXPECT_EQ(built[kTypeVertex], 8);
  EXPECT_EQ(built[kTypeEdge], 12);
  EXPECT_EQ(built[kTypeLoop], 6);
  EXPECT_EQ(built[kTypeFace], 6);
  EXPECT_EQ(built[kTypeShell], 1);
  // Each corner from the points at the ends of its three edge curves (E + 1
  // at the start of E, E + 2 at its end).
  const std::vector<int>& e = model.edgeCurveIds;
  auto start = [&](int i) { return e[static_cast<std::size_t>(i)] + 1; };
  auto end = [&](int i) { return e[static_cast<std::size_t>(i)] + 2; };
  std::vector<std::vector<int>> corners = {
      {end(3), start(0), start(8)},  {end(0), start(1), start(9)},  {end(1), start(2), start(10)},
      {end(2), start(3), start(11)}, {end(8), start(4), end(7)},    {end(9), end(4), start(5)},
      {end(10), end(5), start(6)},   {end(11), end(6), start(7)},
  };
  for (auto& corner : corners) std::sort(corner.begin(), corner.end());
  std::vector<std::vector<int>> found = VertexPoints(*part);
  std::sort(corners.begin(), corners.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, corners);
  // The records are consumed: a second shell of the same faces finds none.
  for (int face : model.faceIds) EXPECT_EQ(part->GetFace(face), nullptr);
  EXPECT_EQ(part->m_buildStartRecorded, 0);

  std::string expected = "CK7RShell::CreateEntity\nNumberOfFaces: 6\n";
  for (int face : model.faceIds) expected += "\t" + std::to_string(face) + "\t1\n";
  expected += "SolidFlag: 1\nReturn: " + std::to_string(id) + "\n";
  EXPECT_EQ(trace.Take(), expected);
  EXPECT_EQ(journal.Added(), test::Record(journal.Next(), "CK7RShell", id, "",
                                                 ShellBody(model.faceIds, {1, 1, 1, 1, 1, 1}, true)));

  CK7RVolume volume;
  int shells[1] = {id};
  int lumps[1] = {CK7RLump().CreateEntity(volume.CreateEntity(1, shells))};
  EXPECT_GT(CK7RSolidBody().CreateEntity(1, lumps, nullptr, "Cube", false), 0);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(ShellBuilderTest, FaceAndEdgeCurveAttributesGoToTheBuiltFacesAndEdges) {
  ASSERT_NE(NewPart(), nullptr);
  const Model model = BuildModel(Handles{}, kCube, 12);
  ASSERT_EQ(part->AddSelectionSet("Set.1"), 0);
  // What the face and edge-curve attribute calls record for the ids; the
  // faces are built in the call's order, so the front face is number 2.
  const K7RColor colour{10, 20, 30};
  const int transparency = 128;
  part->AddFaceColor(model.faceIds[1], &colour);
  part->AddFaceTransparency(model.faceIds[1], &transparency);
  part->AddTopologySelectionSet(CCatV5Part::kTopologyFace, model.faceIds[2], 1);
  part->AddTopologyPublication(CCatV5Part::kTopologyFace, model.faceIds[5], "TopFace");
  part->AddTopologySelectionSet(CCatV5Part::kTopologyEdgeCurve, model.edgeCurveIds[0], 1);
  part->AddTopologyPublication(CCatV5Part::kTopologyEdgeCurve, model.edgeCurveIds[5], "Rim");
  CK7RShell shell;
  ASSERT_GT(Build(model, true, shell), 0);

  ASSERT_EQ(part->BuiltFaceColors().size(), 1u);
  EXPECT_EQ(part->BuiltFaceColors().begin()->first, 2);
  EXPECT_EQ(part->BuiltFaceColors().begin()->second.red, 10);
  EXPECT_EQ(part->BuiltFaceColors().begin()->second.green, 20);
  EXPECT_EQ(part->BuiltFaceColors().begin()->second.blue, 30);
  EXPECT_EQ(part->BuiltFaceTransparencies(), (std::multimap<int, int>{{2, 128}}));
  EXPECT_EQ(part->BuiltFaceSelectionSets(), (std::multimap<int, int>{{3, 1}}));
  EXPECT_EQ(part->BuiltFacePublications(), (std::multimap<int, std::string>{{6, "TopFace"}}));

  // Each edge carrying an attribute gets the numbers of its two faces: e0
  // bounds the bottom (1) and front (2) faces, e5 the right (3) and top (6) ones.
  ASSERT_EQ(part->BuiltEdgeSelectionSets().size(), 1u);
  ASSERT_EQ(part->BuiltEdgePublications().size(), 1u);
  const int selectedEdge = part->BuiltEdgeSelectionSets().begin()->first;
  const int publishedEdge = part->BuiltEdgePublications().begin()->first;
  EXPECT_EQ(part->BuiltEdgePublications().begin()->second, "Rim");
  using Pairs = std::map<int, std::pair<double, double>>;
  EXPECT_EQ(part->ShellEdgeFaces(8), (Pairs{{selectedEdge, {1.0, 2.0}}}));
  EXPECT_EQ(part->ShellEdgeFaces(6), (Pairs{{publishedEdge, {3.0, 6.0}}}));
  for (int set : {1, 2, 3, 4, 5, 7}) EXPECT_TRUE(part->ShellEdgeFaces(set).empty()) << set;
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(ShellBuilderTest, OpenBoxTwoPCurveFaceAndCylinderOfHalves) {
  struct Case {
    const char* label;
    std::vector<LoopSpec> faces;
    int edges;
    int vertices;
    bool solid;
  };
  const std::vector<LoopSpec> openBox(kCube.begin(), kCube.end() - 1);
  const Case cases[] = {
      {"open box", openBox, 12, 8, false},
      // Vertices at the end of A and start of B, and at the end of B and start of A.
      {"two p-curves", {{{0, true}, {1, true}}}, 2, 2, false},
      {"cylinder of two halves", kHalves, 6, 4, true},
      {"cylinder of two halves as a sheet", kHalves, 6, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(NewPart(), nullptr);
    const Model model = BuildModel(Handles{}, c.faces, c.edges);
    const std::map<int, int> before = CountTypes(*part);
    CK7RShell shell;
    const int id = Build(model, c.solid, shell);
    ASSERT_GT(id, 0);
    std::map<int, int> built = CountTypes(*part);
    for (const auto& [type, count] : before) built[type] -= count;
    EXPECT_EQ(built[kTypeVertex], c.vertices);
    EXPECT_EQ(built[kTypeEdge], c.edges);
    EXPECT_EQ(built[kTypeFace], static_cast<int>(c.faces.size()));
    if (c.vertices == 2) {
      // The first vertex at the end of A and the start of B, the second at the
      // end of B and the start of A.
      const int a = model.edgeCurveIds[0];
      const int b = model.edgeCurveIds[1];
      EXPECT_EQ(VertexPoints(*part), (std::vector<std::vector<int>>{{a + 2, b + 1}, {a + 1, b + 2}}));
    }
    int shells[1] = {id};
    if (c.solid) {
      int lumps[1] = {CK7RLump().CreateEntity(CK7RVolume().CreateEntity(1, shells))};
      EXPECT_GT(CK7RSolidBody().CreateEntity(1, lumps, nullptr, nullptr, false), 0);
    } else {
      EXPECT_GT(CK7RSheetBody().CreateEntity(1, shells, nullptr, nullptr), 0);
    }
    EXPECT_EQ(module->CloseV5File(0), 1);
    test::SessionTest::TearDown();
    test::SessionTest::SetUp();
  }
}

TEST_F(ShellBuilderTest, SeamIsolatesTheFacesAroundItIntoSheetBodies) {
  ASSERT_NE(NewPart(), nullptr);
  ASSERT_EQ(part->m_majorShellNumber, 1);
  CK7RShell shell;
  K7RShellErrDetails stale;
  K7RShellErrDetails* details = &stale;
  EXPECT_EQ(shell.GetLastErrDetails(details), -1);
  EXPECT_EQ(details, nullptr);

  const Model model = BuildModel(Handles{}, kSeamed, 5);
  const int currentBody = part->m_currentBodyId;
  test::JournalMark journal(part);
  EXPECT_EQ(Build(model, false, shell), -5043);
  // The sheet bodies went into a geometrical set; the body current before is current again.
  EXPECT_EQ(part->m_currentBodyId, currentBody);

  ASSERT_EQ(shell.GetLastErrDetails(details), 0);
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->count, 2);
  EXPECT_EQ(details->ids[0], model.faceIds[0]);
  EXPECT_EQ(details->ids[1], model.faceIds[1]);
  EXPECT_EQ(part->m_majorShellNumber, 2);

  // The top cap stays away from the seam's vertex; side and bottom cap get a
  // sheet body each, in the order of the call. No record of the call itself.
  const std::string added = journal.Added();
  const std::size_t major = added.find("<EN>MajorShell_Sheet1</EN>");
  const std::size_t first = added.find("<EN>IsolatedFace_Sheet1.1</EN>");
  const std::size_t second = added.find("<EN>IsolatedFace_Sheet1.2</EN>");
  ASSERT_NE(major, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(major, first);
  EXPECT_LT(first, second);
  EXPECT_FALSE(Contains(added, "Type = \"CK7RShell\""));
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(ShellBuilderTest, RefusalsResetTheBuilderWithTraceAndJournal) {
  struct Case {
    const char* label;
    std::vector<int> ids;  // -1 stands for the model's first face
    int expected;
  };
  const Case cases[] = {
      {"no faces", {}, -5074},
      {"a face id below 1", {-1, 0}, -5049},
      {"a face given twice", {-1, -1}, -5049},
      {"an id without a face record", {999999}, -5049},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(NewPart(), nullptr);
    const int objectsBefore = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    const Model model = BuildModel(Handles{}, {{{0, true}, {1, true}}}, 2);
    std::vector<int> ids;
    for (int id : c.ids) ids.push_back(id == -1 ? model.faceIds[0] : id);
    bool orientations[2] = {true, false};
    {
    test::TraceCapture trace(out.File("trace.txt"));
    test::JournalMark journal(part);
    CK7RShell shell;
    EXPECT_EQ(shell.CreateEntity(static_cast<int>(ids.size()), ids.data(), orientations, true), c.expected);
    std::string expected = "CK7RShell::CreateEntity\nNumberOfFaces: " + std::to_string(ids.size()) + "\n";
    for (std::size_t i = 0; i < ids.size(); ++i) {
      expected += "\t" + std::to_string(ids[i]) + "\t" + (orientations[i] ? "1" : "0") + "\n";
    }
    expected += "SolidFlag: 1\nReturn: " + std::to_string(c.expected) + "\n";
    EXPECT_EQ(trace.Take(), expected);
    std::vector<int> flags;
    for (std::size_t i = 0; i < ids.size(); ++i) flags.push_back(orientations[i] ? 1 : 0);
    EXPECT_EQ(journal.Added(), test::Record(journal.Next(), "CK7RShell", c.expected, "",
                                                   ShellBody(ids, flags, true)));
    // The refused build took back what was made after its first surface; that
    // surface stays, to be written with the next body.
    EXPECT_EQ(part->GetFace(model.faceIds[0]), nullptr);
    EXPECT_EQ(part->m_buildStartRecorded, 0);
    EXPECT_EQ(CountTypes(*part)[kTypePlanarSurface], 1);
    // The object count loses every object that was taken back.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objectsBefore);
    }
    EXPECT_EQ(module->CloseV5File(0), 1);
    test::SessionTest::TearDown();
    test::SessionTest::SetUp();
  }
}

TEST_F(ShellBuilderTest, PointsOnEdgeCurvesAndEmptyLoopsAreChecked) {
  // An edge curve whose end point is missing: its id + 2 is not a point on it.
  ASSERT_NE(NewPart(), nullptr);
  CK7RPlanarSurface plane;
  const int surface = plane.CreateEntity({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, nullptr);
  int pcurves[2];
  for (int& pcurve : pcurves) pcurve = CK7REdgeLine().CreateEntity(surface, {0, 0}, {1, 0}, {0, 1}, 1.0);
  for (int i = 0; i < 2; ++i) {
    const int curve = CK7REdgeCurve().CreateEntity(1, &pcurves[i], {0, 1}, {0, 0}, 0.0, 0.0);
    CK7RPOEC().CreateEntity(curve, K7R_START_PARAM);
    if (i == 1) CK7RPOEC().CreateEntity(curve, K7R_END_PARAM);
  }
  bool orientations[2] = {true, true};
  int loop = CK7RLoop().CreateEntity(2, pcurves, true, orientations);
  int face = CK7RFace().CreateEntity(1, &loop, true);
  bool faceOrientation[1] = {true};
  EXPECT_EQ(CK7RShell().CreateEntity(1, &face, faceOrientation, false), -1);
  EXPECT_EQ(CountTypes(*part)[kTypeVertex], 0);

  // A loop record without p-curves (the loop handle refuses one; a record can
  // still reach the part) is refused before anything reads its first p-curve.
  auto empty = std::make_unique<LoopRecord>();
  LoopRecord* emptyLoop = empty.get();
  part->AddLoop(7000001, std::move(empty));
  auto record = std::make_unique<K7RGEOMFace>(true);
  record->loops.push_back(emptyLoop);
  part->AddFace(7000002, std::move(record));
  int recorded = 7000002;
  EXPECT_EQ(CK7RShell().CreateEntity(1, &recorded, faceOrientation, false), -5072);
  EXPECT_EQ(part->GetFace(7000002), nullptr);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

// Faces of random loops over a few edge curves (repeated curves, disagreeing
// orientations): every build ends, with a shell id or a code, and the part
// still closes.
TEST_F(ShellBuilderTest, InconsistentModelsEndWithAResult) {
  std::mt19937 random(20261227);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NE(NewPart(), nullptr);
    const int edges = 2 + static_cast<int>(random() % 5);
    std::vector<LoopSpec> faces(1 + random() % 4);
    for (LoopSpec& loop : faces) {
      const int size = 2 + static_cast<int>(random() % 4);
      for (int i = 0; i < size; ++i) loop.emplace_back(static_cast<int>(random() % edges), random() % 2 == 0);
    }
    const Model model = BuildModel(Handles{}, faces, edges);
    CK7RShell shell;
    const int result = Build(model, random() % 2 == 0, shell);
    EXPECT_TRUE(result > 0 || result == -5043 || result == -1 || (result <= -5040 && result >= -5077)) << result;
    EXPECT_EQ(module->CloseV5File(0), 1);
    test::SessionTest::TearDown();
    test::SessionTest::SetUp();
  }
}

// What the records written so far leave for the geometry container: the
// "cgm" stream (every queued record written first), the object count, the
// next tag and the previous record's tag.
struct GeometryState {
  std::vector<std::uint8_t> records;
  int objects = 0;
  int nextTag = 0;
  int previousTag = 0;
  bool operator==(const GeometryState&) const = default;
};

GeometryState CaptureGeometry(CCatV5Part& part) {
  part.FlushWriteQueue();
  GeometryState state;
  state.records = GeometryStreamBytes(part);
  state.objects = part.m_geometryNumbers[CCatV5Part::kObjectCount];
  state.nextTag = part.m_geometryNumbers[CCatV5Part::kNextTag];
  state.previousTag = part.m_geometryTag;
  return state;
}

long StreamLength(const CCatiaV5File& document) {
  std::FILE* stream = document.m_geometryStream;
  return stream != nullptr && std::fflush(stream) == 0 ? std::ftell(stream) : -1;
}

// A part whose queue leaves its id order at once (an id without entity, which
// the flush passes over) writes no record ahead of its flush.
void KeepRecordsForTheFlush(CCatV5Part& part) { part.AppendToWriteQueue(-7); }

// The records written ahead of the body's flush (and taken back by a refused
// build, or never written in a build that isolates or retries) leave the same
// records, counts and tags as a part that writes every record at its flush: a
// first build over the model (refused, retried, isolated or built), then a
// cube built into a solid body.
TEST_F(ShellBuilderTest, RecordsWrittenAheadMatchThoseWrittenAtTheFlush) {
  struct Case {
    std::vector<LoopSpec> faces;
    int edges;
    bool solid;
  };
  std::vector<Case> cases = {{kCube, 12, true}, {kSeamed, 5, true}, {kHalves, 6, false}, {{{{0, true}}}, 1, false}};
  std::mt19937 random(20261229);
  for (int round = 0; round < 64; ++round) {
    Case c{{}, 2 + static_cast<int>(random() % 5), random() % 2 == 0};
    c.faces.resize(1 + random() % 4);
    for (LoopSpec& loop : c.faces) {
      const int size = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < size; ++i) loop.emplace_back(static_cast<int>(random() % c.edges), random() % 2 == 0);
    }
    cases.push_back(c);
  }
  int refusedAfterWritingAhead = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    GeometryState states[2];
    int results[2] = {0, 0};
    for (int ahead = 0; ahead < 2; ++ahead) {
      ASSERT_NE(NewPart(), nullptr);
      if (ahead == 0) KeepRecordsForTheFlush(*part);
      ASSERT_EQ(part->m_writeQueue.InIdOrder(), ahead == 1);
      const Model model = BuildModel(Handles{}, cases[k].faces, cases[k].edges);
      {
        CK7RShell shell;
        results[ahead] = Build(model, cases[k].solid, shell);
      }
      if (ahead == 1 && results[ahead] < 0 && StreamLength(*part) > 0) ++refusedAfterWritingAhead;
      const Model cube = BuildModel(Handles{}, kCube, 12);
      CK7RShell shell;
      int shells[1] = {Build(cube, true, shell)};
      EXPECT_GT(shells[0], 0);
      int lumps[1] = {CK7RLump().CreateEntity(CK7RVolume().CreateEntity(1, shells))};
      EXPECT_GT(CK7RSolidBody().CreateEntity(1, lumps, nullptr, "Cube", false), 0);
      states[ahead] = CaptureGeometry(*part);
      EXPECT_EQ(module->CloseV5File(0), 1);
      test::SessionTest::TearDown();
      test::SessionTest::SetUp();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_FALSE(states[0].records.empty());
    EXPECT_TRUE(states[0] == states[1]);
  }
  // Some builds were refused after their records went ahead.
  EXPECT_GT(refusedAfterWritingAhead, 0);
}

TEST_F(ShellBuilderTest, HandleStyleBuildsTheCubeOnceThroughThePartHandle) {
  K7RPartOpt options;
  std::string path = out.File("handle.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  auto* document = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
  ASSERT_NE(document, nullptr);
  test::TraceCapture trace(out.File("trace.txt"));

  const Model model = BuildModel(Handles{handle}, kCube, 12);
  CK7RShell shell(handle);
  std::vector<int> ids = model.faceIds;
  bool orientations[6] = {true, true, true, true, true, true};
  const int id = shell.CreateEntity(6, ids.data(), orientations, true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(shell.CreateEntity(6, ids.data(), orientations, true), -12003);
  EXPECT_EQ(CountTypes(*document)[kTypeVertex], 8);
  EXPECT_EQ(CountTypes(*document)[kTypeEdge], 12);
  EXPECT_EQ(trace.Take(), "");

  // A handle without a shell does not proceed.
  K7RShellErrDetails* details = nullptr;
  EXPECT_EQ(CK7RShell().CreateEntity(6, ids.data(), orientations, true), -1);
  EXPECT_EQ(CK7RShell().GetLastErrDetails(details), -1);
  EXPECT_EQ(details, nullptr);

  CK7RVolume volume(handle);
  int shells[1] = {id};
  CK7RLump lump(handle);
  int lumps[1] = {lump.CreateEntity(volume.CreateEntity(1, shells))};
  EXPECT_GT(CK7RSolidBody(handle, 1).CreateEntity(1, lumps, nullptr, "Cube", false), 0);
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
}

TEST_F(ShellBuilderTest, HandleStyleSeamIsolationMakesItsEntitiesInThePart) {
  K7RPartOpt options;
  std::string path = out.File("seam.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  auto* document = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
  ASSERT_NE(document, nullptr);

  const Model model = BuildModel(Handles{handle}, kSeamed, 5);
  CK7RShell shell(handle);
  std::vector<int> ids = model.faceIds;
  bool orientations[3] = {true, true, true};
  EXPECT_EQ(shell.CreateEntity(3, ids.data(), orientations, false), -5043);
  K7RShellErrDetails* details = nullptr;
  ASSERT_EQ(shell.GetLastErrDetails(details), 0);
  ASSERT_EQ(details->count, 2);
  EXPECT_EQ(document->m_majorShellNumber, 2);
  // Three sheet bodies, none of them in the session's (absent) work part.
  EXPECT_EQ(CountTypes(*document)[kTypeSheetBody], 3);
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
}

}  // namespace
