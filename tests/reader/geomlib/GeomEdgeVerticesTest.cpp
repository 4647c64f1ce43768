// From edges to curves and vertex parameters on real files: the cube our
// writer writes at release index 10 and the CATIA-saved parts. Every edge
// leads to a curve; where the curve is an edge line on a plane, the edge's
// vertices evaluated on it land on the same point from every edge that
// shares the vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tools/v5demo/SolidModels.h"

namespace {

constexpr int kEdge = 511;

struct Point {
  double x[3];
};

// The point at parameter t of an edge line on a plane; false for other curves.
bool EvalOnPlane(int curve, double t, Point* p, const V5FileContext* c) {
  if (CgmGetRecordType(curve, c) != 150) return false;
  const int plane = CgmGetChild(curve, 0, c);
  if (CgmGetRecordType(plane, c) != 200) return false;
  double uv[2], d[2], o[3], u[3], v[3];
  if (CgmGetEdgeLineOrigin(curve, uv, c) != 0 || CgmGetEdgeLineDirection(curve, d, c) != 0 ||
      CgmGetPlaneOrigin(plane, o, c) != 0 || CgmGetPlaneUAxis(plane, u, c) != 0 || CgmGetPlaneVAxis(plane, v, c) != 0)
    return false;
  const double a = uv[0] + t * d[0], b = uv[1] + t * d[1];
  for (int k = 0; k < 3; ++k) p->x[k] = o[k] + a * u[k] + b * v[k];
  return true;
}

struct VertexCheck {
  int edges = 0;         // edges that lead to a curve
  int evaluated = 0;     // vertex ends evaluated
  double spread = 0.0;   // largest distance between two evaluations of one vertex
  double size = 0.0;     // extent of the evaluated points, the default planes' squares (+-1e7) left out
  int shared = 0;        // evaluations compared with an earlier one of the same vertex
  std::map<int, std::vector<Point>> byVertex;
  std::vector<std::pair<double, double>> params;  // start and end parameter per evaluated edge
};

VertexCheck CheckEdges(const V5FileContext& c) {
  VertexCheck check;
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type != kEdge) continue;
    const int curve = CgmGetEdgeCurve(i, &c);
    EXPECT_GT(curve, 0) << "edge " << i;
    if (curve <= 0) continue;
    ++check.edges;
    EXPECT_GT(CgmGetEdgeCurveType(i, &c), 0) << "edge " << i;
    if (c.Records[i]->ChildCount < 5) continue;
    double t[2];
    bool ok = true;
    for (int end = 0; end < 2 && ok; ++end) {
      const int segment =
          end == 0 ? CgmGetStartVertexParam(i, curve, &t[0], &c) : CgmGetEndVertexParam(i, curve, &t[1], &c);
      ok = segment != static_cast<int>(0x80000001u);
    }
    EXPECT_TRUE(ok) << "edge " << i;
    if (!ok) continue;
    int vertex[2];
    CgmGetEdgeStartVertex(i, &vertex[0], &c);
    CgmGetEdgeEndVertex(i, &vertex[1], &c);
    Point p[2];
    if (!EvalOnPlane(curve, t[0], &p[0], &c) || !EvalOnPlane(curve, t[1], &p[1], &c)) continue;
    check.params.emplace_back(t[0], t[1]);
    for (int end = 0; end < 2; ++end) {
      ++check.evaluated;
      const bool square = std::fabs(p[end].x[0]) >= 1e6 || std::fabs(p[end].x[1]) >= 1e6 || std::fabs(p[end].x[2]) >= 1e6;
      for (int k = 0; k < 3 && !square; ++k) {
        lo[k] = std::min(lo[k], p[end].x[k]);
        hi[k] = std::max(hi[k], p[end].x[k]);
      }
      std::vector<Point>& seen = check.byVertex[vertex[end]];
      check.shared += !seen.empty();
      for (const Point& q : seen) {
        const double d = std::hypot(q.x[0] - p[end].x[0], q.x[1] - p[end].x[1], q.x[2] - p[end].x[2]);
        check.spread = std::max(check.spread, d);
      }
      seen.push_back(p[end]);
    }
  }
  if (lo[0] <= hi[0]) check.size = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
  return check;
}

class GeomEdgeVerticesTest : public test::SessionTest {};

}  // namespace

TEST_F(GeomEdgeVerticesTest, CubeEdgesEndOnTheirVertices) {
  std::string path = out.File("cube.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  const v5demo::Model model = v5demo::Cube();
  ASSERT_GT(v5demo::WriteSolid(v5demo::Handles(), model, "Cube").body, 0);
  ASSERT_EQ(module->CloseV5File(0), 1);

  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(path, &c));
  // Each edge point holds one parameter per child as written: the p-curves'
  // limits, 0 and 100 on the box, -1e7 and 1e7 on the default planes' squares.
  int boxPoints = 0;
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type != 14) continue;
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(i, &c);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count, c.Records[i]->ChildCount);
    for (int k = 1; k < d->Count; ++k) EXPECT_EQ(d->Params()[k], d->Params()[0]) << "point " << i;
    const double t = d->Params()[0];
    EXPECT_TRUE(t == 0.0 || t == 100.0 || t == -1e7 || t == 1e7) << "point " << i << " at " << t;
    boxPoints += d->Count == 3;
  }
  EXPECT_EQ(boxPoints, 24);  // two per box edge, each on the edge's two p-curves
  const VertexCheck check = CheckEdges(c);
  EXPECT_EQ(check.edges, 24);  // 12 of the box, 4 per default plane
  EXPECT_EQ(check.evaluated, 48);
  EXPECT_NEAR(check.size, 100.0 * std::sqrt(3.0), 1e-9);
  EXPECT_LE(check.spread, 1e-12 * 1e7);  // the squares' corners lie at +-1e7
  // The box's corners: every coordinate 0 or 100, the two ends of an edge apart.
  int corners = 0;
  for (const auto& [vertex, points] : check.byVertex) {
    const Point& p = points.front();
    if (std::fabs(p.x[0]) > 1e3 || std::fabs(p.x[1]) > 1e3 || std::fabs(p.x[2]) > 1e3) continue;
    ++corners;
    EXPECT_EQ(points.size(), 3u) << "vertex " << vertex;
    for (double x : p.x) EXPECT_TRUE(std::fabs(x) <= 1e-12 || std::fabs(x - 100.0) <= 1e-12) << "vertex " << vertex;
  }
  EXPECT_EQ(corners, 8);
  for (const auto& [t0, t1] : check.params) EXPECT_NE(t0, t1);
  V5FileClose(&c);
}

TEST(GeomEdgeVerticesSamplesTest, SavedEdgesLeadToCurvesAndMeetAtTheirVertices) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  // Whether edge lines on planes bound the part's own faces: the two
  // couplings of cylinders and arcs hold them only on the default planes.
  const std::pair<const char*, bool> files[] = {{"Roger_frontwheelshaftcoupling.CATPart", false},
                                                {"Roger_rearwheelshaftcoupling.CATPart", true},
                                                {"Roger_Armbaserotationcollar.CATPart", false},
                                                {"Roger_breadboardplacementplate.CATPart", true},
                                                {"r28-cube/Cube.CATPart", true},
                                                {"r28-cube-assembly/01_CATParts/Cube.CATPart", true}};
  for (const auto& [file, planarFaces] : files) {
    SCOPED_TRACE(file);
    V5FileContext c;
    ASSERT_TRUE(test::LoadPartGeometry(root + "/" + file, &c));
    const VertexCheck check = CheckEdges(c);
    EXPECT_GT(check.edges, 0);
    EXPECT_GT(check.evaluated, 0);
    EXPECT_GT(check.shared, 0);
    EXPECT_EQ(check.size > 0.0, planarFaces);
    // The model's size, or the default planes' squares where only they evaluate.
    EXPECT_LE(check.spread, 1e-6 * (planarFaces ? check.size : 2e7));
    std::printf("%s: %d edges, %d vertex ends on planes (%d met again), spread %.3g of size %.3g\n", file,
                check.edges, check.evaluated, check.shared, check.spread, check.size);
    V5FileClose(&c);
  }
}

// Records of the saved R28 cube read by hand (level 30, "CGMGeom" stream):
// the map of tag 13 holds after its references the bytes 0F 87 (head 15: a
// single map without kinds; end mode 87 & 3 = 3: start and range from its
// edge line, nothing more stored); the edge points of tags 14 and 15 hold 88
// and 84 (bit 128: child 0, the map, takes child 1's entry; 8: the edge
// line's start, 4: its end).
TEST(GeomEdgeVerticesSamplesTest, SavedMapAndEdgePointsReadByHand) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(root + "/r28-cube/Cube.CATPart", &c));
  ASSERT_EQ(c.CgmLevel, 30);
  const auto byTag = [&](std::uint32_t tag) {
    for (int i = 0; i < c.RecordCount; ++i) {
      if (c.Records[i]->Tag == tag) return i;
    }
    return -1;
  };
  const auto body = [&](int i) {
    const CgmRecord* r = c.Records[i];
    return std::vector<unsigned char>(r->Payload + r->HeaderLength, r->Payload + r->Size);
  };
  const int map = byTag(13), start = byTag(14), end = byTag(15);
  ASSERT_GE(map, 0);
  ASSERT_GE(start, 0);
  ASSERT_GE(end, 0);
  EXPECT_EQ(body(map), (std::vector<unsigned char>{0x0F, 0x87}));
  EXPECT_EQ(body(start), (std::vector<unsigned char>{0x88}));
  EXPECT_EQ(body(end), (std::vector<unsigned char>{0x84}));
  const int line = CgmGetChild(map, 0, &c);
  ASSERT_EQ(CgmGetRecordType(line, &c), 150);
  double lo = 0, hi = 0;
  ASSERT_EQ(CgmGetEdgeLineStartParam(line, &lo, &c), 0);
  ASSERT_EQ(CgmGetEdgeLineEndParam(line, &hi, &c), 0);
  const CgmParamMapData* d = CgmGetParamMapData(map, &c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Pieces.Count, 1);
  EXPECT_EQ(d->Pieces.Kinds[0], 0);
  EXPECT_EQ(d->EndMode, 3);
  EXPECT_EQ(d->Start, lo);
  EXPECT_EQ(d->Range, hi);
  EXPECT_EQ(d->Extra, 0.0);
  for (const auto& [point, value] : {std::pair<int, double>{start, lo}, std::pair<int, double>{end, hi}}) {
    ASSERT_EQ(CgmGetChild(point, 0, &c), map);
    ASSERT_EQ(CgmGetChild(point, 1, &c), line);
    const CgmPointOnCurveData* p = CgmGetPointOnCurveData(point, &c);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Count, 2);
    EXPECT_EQ(p->Params()[0], value);
    EXPECT_EQ(p->Params()[1], value);
    EXPECT_EQ(p->Segments()[0], 1);
    EXPECT_EQ(p->Segments()[1], 1);
  }
  V5FileClose(&c);
}
