// Standalone cylinders, cones, spheres and tori: each becomes a sheet body of
// one face bounded by its parameter limits, built through the exported
// topology handles; the p-curve and loop tables of every construction, the old
// topology method of the work-part cylinder, the journal, the geometrical set
// of the work-part style, the attribute calls and the handle style.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "api/CK7REntityFrame.h"
#include "catv5/CK7RBodies.h"
#include "catv5/CK7RSurfaces.h"
#include "catv5/CK7RTopology.h"
#include "entities/AttributeCodes.h"
#include "entities/brep/AnalyticSurfaces.h"
#include "entities/brep/BRepEntity.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;
const K7RVector kO{0.0, 0.0, 0.0};
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};

// One p-curve as the tables give it: origin, direction, limits.
struct Line {
  double u, v, du, dv, t0, t1;
};

std::string Pair(const char* label, double a, double b) {
  char text[96];
  std::snprintf(text, sizeof text, "%s: %14.8f %14.8f\n", label, a, b);
  return text;
}

// The argument lines the trace shows for a p-curve of the table.
std::string LineArguments(int surface, const Line& p) {
  return "SurfID: " + std::to_string(surface) + "\n" + Pair("Origin", p.u, p.v) + Pair("Direction", p.du, p.dv) +
         Pair("Limits", p.t0, p.t1) + "Scale:     1.00000000\n";
}

// What the trace log tells of one construction.
struct Traced {
  std::vector<std::string> lineArguments;  // per p-curve, in creation order
  std::vector<int> pcurveIds;
  std::vector<std::string> edgeCurveRanges;  // "LimitOFCurve1" and "LimitOFCurve2" lines
  std::vector<int> poecEnds;                 // VertexType of each point, in order
  std::vector<int> loopOrder;                // 1-based creation numbers of the loop's p-curves
  std::vector<int> senses;
  int faceOrientation = -1;
  int shellOrientation = -1;
  int solidFlag = -1;
  int vertices = 0;
  std::vector<std::string> oldLoopLines;  // "\t%d %d %d %d" lines of the old-method loop
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

int NumberAfter(const std::string& line) { return std::atoi(line.substr(line.find(':') + 1).c_str()); }

Traced Parse(const std::string& trace) {
  Traced t;
  const std::vector<std::string> l = SplitLines(trace);
  auto indexOf = [&](int id) {
    for (std::size_t i = 0; i < t.pcurveIds.size(); ++i) {
      if (t.pcurveIds[i] == id) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i] == "CK7REdgeLine::CreateEntity\n" && i + 6 < l.size()) {
      t.lineArguments.push_back(l[i + 1] + l[i + 2] + l[i + 3] + l[i + 4] + l[i + 5]);
      t.pcurveIds.push_back(NumberAfter(l[i + 6]));
    } else if (l[i] == "CK7REdgeCurve::CreateEntity\n" && i + 4 < l.size()) {
      t.edgeCurveRanges.push_back(l[i + 3] + l[i + 4]);
    } else if (l[i] == "CK7RPOEC::CreateEntity\n" && i + 2 < l.size()) {
      t.poecEnds.push_back(NumberAfter(l[i + 2]));
    } else if (l[i] == "CK7RLoop::CreateEntity\n" && i + 1 < l.size()) {
      const int n = NumberAfter(l[i + 1]);
      for (int k = 0; k < n && i + 2 + k < l.size(); ++k) {
        int id = 0, sense = 0;
        std::sscanf(l[i + 2 + static_cast<std::size_t>(k)].c_str(), "\t%d %d", &id, &sense);
        t.loopOrder.push_back(indexOf(id));
        t.senses.push_back(sense);
      }
    } else if (l[i] == "CK7RLoop::CreateEntity--OldMethod\n" && i + 1 < l.size()) {
      const int n = NumberAfter(l[i + 1]);
      for (int k = 0; k < n && i + 2 + k < l.size(); ++k) t.oldLoopLines.push_back(l[i + 2 + static_cast<std::size_t>(k)]);
    } else if (l[i].rfind("OrientationOfFace: ", 0) == 0) {
      t.faceOrientation = NumberAfter(l[i]);
    } else if (l[i] == "CK7RShell::CreateEntity\n" && i + 4 < l.size()) {
      int id = 0, orientation = 0;
      std::sscanf(l[i + 2].c_str(), "\t%d\t%d", &id, &orientation);
      t.shellOrientation = orientation;
      t.solidFlag = NumberAfter(l[i + 3]);
    } else if (l[i] == "CK7RVertex::CreateEntity\n") {
      ++t.vertices;
    }
  }
  return t;
}

std::map<int, int> CountTypes(const CCatiaV5File& document) {
  std::map<int, int> counts;
  // By the map's type index: an entity written ahead of its flush may have left its object.
  for (const auto& [id, entity] : document.m_entities) ++counts[document.EntityTypeOf(id)];
  return counts;
}

template <typename Internal, typename Handle>
Internal* InternalOf(Handle& handle) {
  return catv5::handles::LiveEntity<Internal>(CK7RHandleAccess::Slot(handle));
}

class StandaloneSheetTest : public test::SessionTest {
protected:
  // A work part of V5R20 with its journal open.
  CCatV5Part* NewPart() {
    K7RBodyProp body;
    body.bodyType = 2;
    path_ = out.File("sheet.CATPart");
    journalPath_ = out.File("sheet.xml");
    int status = 0;
    if (module->InitializeCATPart(&body, K7R_V5R20) != 0) return nullptr;
    if (module->CreateV5File(path_.data(), journalPath_.data(), status, false) <= 0) return nullptr;
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    return part;
  }
  void Restart() {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    part = nullptr;
  }
  // The id of the one surface of a type registered in the part.
  int SurfaceId(int type) const {
    for (const auto& [id, entity] : part->m_entities) {
      if (entity != nullptr && entity->m_typeCode == type) return id;
    }
    return 0;
  }

  CCatV5Part* part = nullptr;

private:
  std::string path_;
  std::string journalPath_;
};

// The example cylinder: sweep 0 .. pi/2, radius 2, lengths 1 .. 3.
int ExampleCylinder(const char* name = "Drum") {
  return CK7RCylindricalSurface().CreateEntity(K7RPlane{kO, kX, kY}, 2.0, 0.0, kPi / 2.0, 1.0, 3.0, true, name);
}

TEST_F(StandaloneSheetTest, WorkPartCylinderBuildsItsBoundaryAndTheOldMethodTopology) {
  ASSERT_NE(NewPart(), nullptr);
  test::TraceCapture trace(out.File("trace.txt"));
  test::JournalMark journal(part);
  const int result = ExampleCylinder();
  ASSERT_GT(result, 0);
  const Traced t = Parse(trace.Take());
  const int surface = SurfaceId(kTypeCylindricalSurface);
  ASSERT_GT(surface, 0);

  // The four p-curves of the example: u from R x 0 to R x pi/2 = pi, v from 1 to 3.
  const std::vector<Line> expected = {{0, 3, 1, 0, 0, kPi}, {0, 1, 0, 1, 0, 2}, {0, 1, 1, 0, 0, kPi}, {kPi, 1, 0, 1, 0, 2}};
  ASSERT_EQ(t.lineArguments.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.lineArguments[i], LineArguments(surface, expected[i])) << i;
    EXPECT_EQ(t.edgeCurveRanges[i], Pair("LimitOFCurve1", expected[i].t0, expected[i].t1) + Pair("LimitOFCurve2", 0, 0));
  }
  EXPECT_EQ(t.poecEnds, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
  // Four vertices and edges of its own, the loop with the flags 0, 0, 1, 1 on both arrays.
  EXPECT_EQ(t.vertices, 4);
  ASSERT_EQ(t.oldLoopLines.size(), 4u);
  const int flags[4] = {0, 0, 1, 1};
  for (std::size_t i = 0; i < 4; ++i) {
    int pcurve = 0, edge = 0, first = -1, second = -1;
    std::sscanf(t.oldLoopLines[i].c_str(), "\t%d %d %d %d", &pcurve, &edge, &first, &second);
    EXPECT_EQ(pcurve, t.pcurveIds[i]);
    EXPECT_EQ(first, flags[i]);
    EXPECT_EQ(second, flags[i]);
  }
  EXPECT_EQ(t.faceOrientation, 1);

  std::map<int, int> types = CountTypes(*part);
  EXPECT_EQ(types[kTypeVertex], 4);
  EXPECT_EQ(types[kTypeEdge], 4);
  EXPECT_EQ(types[kTypeLoop], 1);
  EXPECT_EQ(types[kTypeFace], 1);
  EXPECT_EQ(types[kTypeShell], 1);
  EXPECT_EQ(types[kTypeSheetBody], 1);
  EXPECT_EQ(part->FindEntity(result)->m_typeCode, kTypeSheetBody);
  // The sheet body takes the surface's name.
  EXPECT_GE(part->FindFeatureName("Drum"), 0);
  // The vertices switched the document to the old topology method; the sheet
  // body that ends the construction clears it again, as after a host's own.
  EXPECT_EQ(part->m_oldTopologyMethod, 0);
  EXPECT_EQ(part->m_internalConstruction, 0);
  // The faces and edges of the construction stay out of the part's lists.
  EXPECT_TRUE(part->m_faceIds.empty());
  EXPECT_TRUE(part->m_edgeIds.empty());
  // The journal: the geometrical set that the part body made way for (created
  // and made current), then the surface's own record; none for the construction.
  const std::string added = journal.Added();
  std::vector<std::string> records;
  for (std::size_t at = added.find(" Type = \""); at != std::string::npos; at = added.find(" Type = \"", at + 1)) {
    const std::size_t from = at + 9;
    records.push_back(added.substr(from, added.find('"', from) - from));
  }
  EXPECT_EQ(records, (std::vector<std::string>{"CreateBody", "SetBody", "CK7RCylindricalSurface"})) << added;
}

// The cone, the cone up to its apex, the sphere and the torus of the work-part
// style: p-curves in creation order, loop order and senses, face and shell orientation.
struct ConstructionCase {
  const char* name;
  int surfaceType;
  std::function<int()> make;
  std::vector<Line> pcurves;
  std::vector<int> loopOrder;
  std::vector<int> senses;
  int orientation;
};

const double kAS = 0.5, kAE = 2.0, kLS = 1.5, kLE = 4.0;

std::vector<ConstructionCase> Constructions() {
  return {
      {"cone", kTypeConicalSurface,
       [] { return CK7RConicalSurface().CreateEntity(kO, kX, kY, kZ, 0.5, 3.0, kAS, kAE, kLS, kLE, true, nullptr); },
       {{kAS, kLS, 1, 0, 0, 1.5}, {kAE, kLS, 0, 1, 0, 2.5}, {kAS, kLE, 1, 0, 0, 1.5}, {kAS, kLE, 0, -1, 0, 2.5}},
       {1, 2, 3, 4},
       {1, 1, 0, 1},
       1},
      // Radius 0: three sides, the two along the length from v = 0 whatever the start length.
      {"apex cone", kTypeConicalSurface,
       [] { return CK7RConicalSurface().CreateEntity(kO, kX, kY, kZ, kPi / 4, 0.0, kAS, kAE, kLS, kLE, true, nullptr); },
       {{kAE, 0, 0, 1, 0, kLE}, {kAS, kLE, 1, 0, 0, 1.5}, {kAS, 0, 0, 1, 0, kLE}},
       {1, 2, 3},
       {1, 0, 0},
       1},
      // Radius 2, sweep 0.5 .. 2, generating angles -pi/2 .. pi/2 (the poles).
      {"sphere", kTypeSphericalSurface,
       [] { return CK7RSphericalSurface().CreateEntity(kO, kX, kY, kZ, 2.0, kAS, kAE, -kPi / 2, kPi / 2, true, nullptr); },
       {{0, -kPi, 1, 0, 1, 4}, {4, 0, 0, 1, -kPi, kPi}, {4, kPi, -1, 0, 0, 3}, {1, kPi, 0, -1, 0, 2 * kPi}},
       {1, 2, 3, 4},
       {1, 1, 1, 1},
       1},
      // Radius 5, generating radius 1, sweep 1 .. 2: the first p-curve from u = 5 to u = 10, like the second.
      {"torus", kTypeToroidalSurface,
       [] {
         return CK7RToroidalSurface().CreateEntity(kO, kX, kY, kZ, 5.0, 1.0, 1.0, 2.0, -0.5, 1.5, true, nullptr, false);
       },
       {{0, -0.5, 1, 0, 5, 10}, {0, 1.5, 1, 0, 5, 10}, {5, 0, 0, 1, -0.5, 1.5}, {10, 0, 0, 1, -0.5, 1.5}},
       {1, 3, 2, 4},
       {0, 1, 1, 0},
       0},
  };
}

TEST_F(StandaloneSheetTest, ConstructionsFollowTheirPCurveAndLoopTables) {
  for (const ConstructionCase& c : Constructions()) {
    SCOPED_TRACE(c.name);
    Restart();
    ASSERT_NE(NewPart(), nullptr);
    test::TraceCapture trace(out.File("trace.txt"));
    const int defaultNames = part->m_sheetAliasCounter;
    const int result = c.make();
    const Traced t = Parse(trace.Take());
    const int surface = SurfaceId(c.surfaceType);
    ASSERT_GT(surface, 0);
    ASSERT_EQ(t.lineArguments.size(), c.pcurves.size());
    for (std::size_t i = 0; i < c.pcurves.size(); ++i) {
      EXPECT_EQ(t.lineArguments[i], LineArguments(surface, c.pcurves[i])) << i;
      EXPECT_EQ(t.edgeCurveRanges[i],
                Pair("LimitOFCurve1", c.pcurves[i].t0, c.pcurves[i].t1) + Pair("LimitOFCurve2", 0, 0));
    }
    EXPECT_EQ(t.poecEnds.size(), 2 * c.pcurves.size());
    EXPECT_EQ(t.loopOrder, c.loopOrder);
    EXPECT_EQ(t.senses, c.senses);
    EXPECT_EQ(t.faceOrientation, c.orientation);
    EXPECT_EQ(t.shellOrientation, c.orientation);
    EXPECT_EQ(t.solidFlag, 0);
    // The new topology method: the shell builder makes the vertices, the mode stays as it was.
    EXPECT_EQ(t.vertices, 0);
    EXPECT_EQ(part->m_oldTopologyMethod, 0);
    EXPECT_EQ(part->m_internalConstruction, 0);
    ASSERT_GT(result, 0);
    EXPECT_EQ(part->FindEntity(result)->m_typeCode, kTypeSheetBody);
    // Without a name the sheet body takes its default name.
    EXPECT_EQ(part->m_sheetAliasCounter, defaultNames + 1);
  }
}

TEST_F(StandaloneSheetTest, WorkPartStandaloneSurfacesShareOneNewGeometricalSet) {
  ASSERT_NE(NewPart(), nullptr);
  const int bodies = part->GetBodyCount();
  ASSERT_EQ(part->GetCurrentBody(), catv5::attributes::kPartBodyKind);
  CK7RSphericalSurface first;
  ASSERT_GT(first.CreateEntity(kO, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, true, "First"), 0);
  EXPECT_EQ(part->GetBodyCount(), bodies + 1);
  const int set = part->m_currentBodyId;
  int type = -1;
  ASSERT_EQ(part->GetBodyType(set, &type), 0);
  EXPECT_EQ(type, 0);
  // The construction clears the internal-construction flag to 0, whatever it was.
  part->m_internalConstruction = 1;
  CK7RSphericalSurface second;
  ASSERT_GT(second.CreateEntity(kO, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, true, "Second"), 0);
  EXPECT_EQ(part->m_internalConstruction, 0);
  EXPECT_EQ(part->GetBodyCount(), bodies + 1);
  EXPECT_EQ(InternalOf<CSphericalSurface>(first)->m_bodyId, set);
  EXPECT_EQ(InternalOf<CSphericalSurface>(second)->m_bodyId, set);
}

TEST_F(StandaloneSheetTest, StandaloneResultIsTheSheetBodyForAttributesAndOutlivesARefusedBuild) {
  ASSERT_NE(NewPart(), nullptr);
  CK7RCylindricalSurface cylinder;
  const int result =
      cylinder.CreateEntity(K7RPlane{kO, kX, kY}, 2.0, 0.0, kPi / 2.0, 1.0, 3.0, true, "Drum");
  ASSERT_GT(result, 0);
  EXPECT_EQ(InternalOf<CCylindricalSurface>(cylinder)->m_geometryId, result);
  // The surface's attribute calls act on its sheet body.
  EXPECT_EQ(cylinder.SetColor({10, 20, 30}), 0);
  EXPECT_EQ(cylinder.SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(cylinder.AddToSelectionSet(1), -8102);
  // The sheet body is written: no build start is left recorded, and a
  // surface refused by its checks records none either.
  EXPECT_EQ(part->m_buildStartRecorded, 0);
  EXPECT_EQ(CK7RCylindricalSurface().CreateEntity(K7RPlane{kO, kX, kY}, 2.0, 0.0, kPi / 2.0, 3.0, 3.0, true, "X"),
            -5024);
  EXPECT_EQ(part->m_buildStartRecorded, 0);

  // A refused shell build after it takes back what came after its own first
  // support (the support stays), not the sheet body.
  const int support = CK7RPlanarSurface().CreateEntity(kO, kX, kY, false, nullptr);
  ASSERT_GT(support, 0);
  EXPECT_EQ(part->m_buildStartId, support);
  int faces[2] = {support, support};
  bool orientations[2] = {true, true};
  EXPECT_LT(CK7RShell().CreateEntity(2, faces, orientations, true), 0);
  EXPECT_NE(part->FindEntity(support), nullptr);
  ASSERT_NE(part->FindEntity(result), nullptr);
  EXPECT_EQ(cylinder.SetEdgeLineThickness(2), 0);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(StandaloneSheetTest, HandleStyleBuildsThroughThePartHandleFactory) {
  K7RPartOpt options;
  std::string path = out.File("handle.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  auto* document = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
  ASSERT_NE(document, nullptr);
  K7RBodyProp prop;
  prop.bodyType = 0;
  document->AddGeometricalSet(&prop, 0, 0, false);
  const int set = document->GetBodyCount();
  int type = -1;
  ASSERT_EQ(document->GetBodyType(set, &type), 0);
  ASSERT_EQ(type, 0);
  test::TraceCapture trace(out.File("trace.txt"));

  struct Case {
    const char* name;
    std::function<int()> make;
    int pcurves;
  };
  const std::vector<Case> cases = {
      {"cylinder",
       [&] { return CK7RCylindricalSurface(handle, set).CreateEntity(K7RPlane{kO, kX, kY}, 2.0, 0.0, 1.0, 0.0, 3.0, true, "C"); },
       4},
      {"cone", [&] { return CK7RConicalSurface(handle, set).CreateEntity(kO, kX, kY, kZ, 0.5, 3.0, 0, 2, 1, 4, true, nullptr); },
       4},
      {"apex cone",
       [&] { return CK7RConicalSurface(handle, set).CreateEntity(kO, kX, kY, kZ, 0.5, 0.0, 0, 2, 1, 4, true, nullptr); }, 3},
      {"sphere", [&] { return CK7RSphericalSurface(handle, set).CreateEntity(kO, kX, kY, kZ, 2, 0, 2, -1, 1, true, "S"); }, 4},
      {"torus",
       [&] { return CK7RToroidalSurface(handle, set).CreateEntity(kO, kX, kY, kZ, 5, 1, 0, 2, -1, 1, true, nullptr, false); },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::map<int, int> before = CountTypes(*document);
    const int result = c.make();
    ASSERT_GT(result, 0);
    EXPECT_EQ(document->FindEntity(result)->m_typeCode, kTypeSheetBody);
    std::map<int, int> after = CountTypes(*document);
    auto added = [&](int type) { return after[type] - (before.count(type) ? before.at(type) : 0); };
    EXPECT_EQ(added(kTypeEdgeLine), c.pcurves);
    EXPECT_EQ(added(kTypeEdgeCurve), c.pcurves);
    EXPECT_EQ(added(kTypePOEC), 2 * c.pcurves);
    // The new method in both styles: the shell builder makes a vertex per corner.
    EXPECT_EQ(added(kTypeVertex), c.pcurves);
    EXPECT_EQ(added(kTypeEdge), c.pcurves);
    EXPECT_EQ(added(kTypeSheetBody), 1);
    EXPECT_EQ(document->m_oldTopologyMethod, 0);
    EXPECT_EQ(document->m_internalConstruction, 0);
  }
  // The handle style writes no trace lines.
  EXPECT_EQ(trace.Take(), "");
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
}

}  // namespace
