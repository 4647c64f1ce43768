// Curve segments: the edges of loops and their end parameters. Record
// structures built by hand for the rules on direct curves, vertex records,
// attributes of loop edges and boxes of non-edge segments; our cube written
// at release index 10 and the CATIA-saved parts for the end records, the
// vertex points and the faces' (u, v) boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/geometry/CC5AnalyticCurves.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Points.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/reader/geometry/EntityTable.h"
#include "tools/v5demo/SolidModels.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

using test::geometry::EntityTable;

constexpr int kInvalid = static_cast<int>(0x80000001u);

// ---- record structures by hand ----

struct DirectCase {
  const char* name;
  bool direct;
};

// Child 0 of the edge: a map with two children; a map over a line; a map
// over a map over a map (nested, one child); the same nested map with a
// second child; a map without children; a line record of its own.
TEST(CurveSegment, HasDirectCurveFollowsTheParameterMaps) {
  EntityTable e;
  const int line = e.Add(100, CgmLineData{{0, 0, 0}, {1, 0, 0}, 1.0, 0.0, 2.0});
  const int twoChildren = e.AddBare(191, {line, line});
  const int overLine = e.AddBare(192, {line});
  const int inner = e.AddBare(193, {line});
  const int middle = e.AddBare(191, {inner});
  const int nested = e.AddBare(192, {middle});
  const int middleTwo = e.AddBare(191, {inner, line});
  const int nestedTwo = e.AddBare(192, {middleTwo});
  const int empty = e.AddBare(191);
  struct Row {
    int first;
    bool direct;
  };
  const Row rows[] = {{twoChildren, true}, {overLine, true}, {nested, false},
                      {nestedTwo, true},   {empty, false},   {line, false}};
  for (const Row& r : rows) {
    const int edge = e.AddBare(511, {r.first});
    CC5LineSegment segment(edge, line, &e.Part());
    EXPECT_EQ(segment.HasDirectCurve(), r.direct) << r.first;
  }
  // A stored curve of 0x80000001, an edge without children, a null segment.
  const int bare = e.AddBare(511);
  EXPECT_FALSE(CC5LineSegment(e.AddBare(511, {twoChildren}), kInvalid, &e.Part()).HasDirectCurve());
  EXPECT_FALSE(CC5LineSegment(bare, line, &e.Part()).HasDirectCurve());
  EXPECT_FALSE(CC5LineSegment().HasDirectCurve());

  // Without a direct curve the segment's curve is the one under the maps.
  const int edge = e.AddBare(511, {nested});
  CC5LineSegment segment(edge, twoChildren, &e.Part());
  std::unique_ptr<CC5Curve> curve(segment.CreateCurve());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetType(), 100);
  EXPECT_EQ(curve->GetRecordIndex(), line);
  EXPECT_EQ(curve->GetOwner(), &segment);
  EXPECT_FALSE(segment.IsStoredCurveEdgeCurve());
  EXPECT_TRUE(CC5LineSegment(edge, line, &e.Part()).IsStoredCurveEdgeCurve());
  std::unique_ptr<CC5Entity> own(segment.CreateEdgeCurve());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetRecordIndex(), line);
  EXPECT_EQ(own->GetOwner(), nullptr);
}

TEST(CurveSegment, VertexRecordsAndMissingVertexPoints) {
  EntityTable e;
  const int line = e.Add(100, CgmLineData{{0, 0, 0}, {1, 0, 0}, 1.0, 0.0, 2.0});
  const int map = e.AddBare(191, {line, line});
  const int v0 = e.AddBare(510);
  const int v1 = e.AddBare(510);
  const int edge = e.AddBare(511, {map, v0, v1});
  CC5LineSegment segment(edge, line, &e.Part());
  EXPECT_EQ(segment.GetStartVertexRecord(), v0);
  EXPECT_EQ(segment.GetEndVertexRecord(), v1);
  EXPECT_EQ(CC5LineSegment(e.AddBare(511), line, &e.Part()).GetStartVertexRecord(), -1);
  EXPECT_EQ(CC5LineSegment(999, line, &e.Part()).GetEndVertexRecord(), 0);
  // No children 3 and 4: no points, no tolerance, no parameters.
  double P[3] = {7, 7, 7};
  EXPECT_EQ(segment.GetStartPoint(P), 0);
  EXPECT_EQ(segment.GetEndPoint(P), 0);
  EXPECT_EQ(segment.GetMidPoint(P), 0);
  EXPECT_EQ(P[0], 7);
  EXPECT_EQ(segment.GetTolerance(), -1e38);
  EXPECT_EQ(segment.GetStartParameter(), -1e38);
  EXPECT_EQ(segment.GetEndParameter(), -1e38);
  SegmentEndRecord record{};
  EXPECT_EQ(segment.ComputeEndRecord(&record), 0);
  EXPECT_EQ(record.startVertex, v0);
  EXPECT_EQ(record.endVertex, v1);
  EXPECT_EQ(record.startCode, 0);
  EXPECT_EQ(record.endCode, 0);
  // A null segment.
  CC5LineSegment null;
  EXPECT_EQ(null.GetStartParameter(), -1e38);
  EXPECT_EQ(null.GetCurveRecordIndex(), kInvalid);
  EXPECT_EQ(null.GetIndex(), -1);
  EXPECT_FALSE(null.IsReversed(0));
  EXPECT_FALSE(null.IsAfter(2.0, 1.0));
  EXPECT_TRUE(segment.IsAfter(2.0, 1.0));
  EXPECT_FALSE(segment.IsAfter(1.0, 1.0));
}

TEST(CurveSegment, LoopEdgesHaveNoColourAndLayerMinusOne) {
  EntityTable e;
  const int line = e.Add(100, CgmLineData{{0, 0, 0}, {1, 0, 0}, 1.0, 0.0, 2.0});
  const int edge = e.AddBare(511, {line});
  CgmLoopData d{};
  const int loopRecord = e.Add(521, d, {});
  CC5Loop loop(loopRecord, &e.Part());
  CC5LineSegment segment(edge, line, &loop);
  int rgb[3] = {0, 0, 0};
  int found = 7;
  EXPECT_EQ(segment.GetColor(rgb, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], 243);
  EXPECT_EQ(rgb[1], 254);
  EXPECT_EQ(rgb[2], 177);
  EXPECT_EQ(segment.GetVisualColor(rgb, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(segment.GetLayer(), -1);
  EXPECT_FALSE(segment.IsInBody());
  CC5Object* id = reinterpret_cast<CC5Object*>(&segment);
  EXPECT_FALSE(segment.GetPersistentID(&id));
  EXPECT_EQ(id, nullptr);
  EXPECT_EQ(segment.FindReportFeature(), 0);
  // A segment of a 3-D curve is no edge segment: no box, outputs untouched.
  double box[4] = {1, 2, 3, 4};
  EXPECT_EQ(segment.IsEdgeSegment(), 0);
  EXPECT_EQ(segment.GetUVBox(&box[0], &box[1], &box[2], &box[3]), 0);
  EXPECT_EQ(box[0], 1);
  EXPECT_EQ(box[3], 4);
  double a = 5.0, b = 6.0;
  EXPECT_EQ(segment.NormalizeParameterRange(&a, &b), 1);
  EXPECT_EQ(a, 5.0);
  EXPECT_EQ(b, 6.0);
  // Without owner the line has no kind.
  CC5Line lone(line, &e.Part());
  EXPECT_EQ(lone.GetLineKind(), 0);
}

TEST(CurveSegment, PointerArrays) {
  EXPECT_EQ(AllocatePointerArray(-1), nullptr);
  CC5Entity** a = AllocatePointerArray(3);
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], nullptr);
  std::free(a);
}

// ---- walks of real parts ----

// Every loop of every face under every solid record, with its face.
void ForEachLoop(CC5PartInside* part, const std::function<void(CC5Face*, CC5Loop*)>& visit) {
  const V5FileContext* c = part->GetFileContext();
  for (int r = 0; r < c->RecordCount; ++r) {
    if (CgmGetRecordType(r, c) != 525) continue;
    CC5Solid solid(r, part);
    for (int b = 0; b < solid.GetBodyCount(); ++b) {
      std::unique_ptr<CC5Body> body(solid.GetBody(b));
      if (body == nullptr) continue;
      for (int s = 0; s < body->GetSkinCount(); ++s) {
        std::unique_ptr<CC5Skin> skin(body->GetSkin(s));
        if (skin == nullptr) continue;
        for (int f = 0; f < skin->GetFaceCount(); ++f) {
          std::unique_ptr<CC5Face> face(skin->GetFace(f));
          if (face == nullptr) continue;
          for (int l = 0; l < face->GetLoopCount(); ++l) {
            std::unique_ptr<CC5Loop> loop(face->GetLoop(l));
            if (loop != nullptr) visit(face.get(), loop.get());
          }
        }
      }
    }
  }
}

struct EdgeFigures {
  int edges = 0;
  int made = 0;
  int bothEnds = 0;
  int onVertex = 0;
  int boxes = 0;
  int connected = 0;
  double worst = 0.0;
  int codes[10] = {};  // end records' codes, both ends
};

// Each edge made by the factory with its index; its end record settled at
// both ends; the curve at each end parameter on the vertex point within the
// vertex tolerance (clamped as the search clamps it); consecutive edges
// sharing a vertex record.
EdgeFigures CheckLoop(CC5Loop* loop) {
  EdgeFigures f;
  const int n = loop->GetEdgeCount();
  for (int i = 0; i < n; ++i) {
    ++f.edges;
    std::unique_ptr<CC5Entity> made(loop->GetEdge(i));
    auto* segment = dynamic_cast<CC5CurveSegment*>(made.get());
    if (segment == nullptr) continue;
    ++f.made;
    EXPECT_EQ(segment->GetIndex(), i);
    EXPECT_EQ(segment->GetOwner(), loop);
    EXPECT_EQ(segment->GetLayer(), -1);
    const SegmentEndRecord* record = loop->GetEdgeEndRecord(i);
    if (record == nullptr) continue;
    for (const int code : {record->startCode, record->endCode})
      if (code >= 0 && code < 10) ++f.codes[code];
    if (record->startCode <= 0 || record->endCode <= 0) continue;
    ++f.bothEnds;
    EXPECT_EQ(record->startVertex, segment->GetStartVertexRecord());
    EXPECT_EQ(record->endVertex, segment->GetEndVertexRecord());
    EXPECT_EQ(segment->GetStartParameter(), record->startParameter);
    EXPECT_EQ(segment->GetEndParameter(), record->endParameter);
    std::unique_ptr<CC5Curve> curve(segment->CreateCurve());
    double S[3], E[3], A[3], B[3];
    if (curve != nullptr && segment->GetStartPoint(S) == 1 && segment->GetEndPoint(E) == 1 &&
        curve->Eval(record->startParameter, A, nullptr, nullptr) == 1 &&
        curve->Eval(record->endParameter, B, nullptr, nullptr) == 1) {
      const double tol = std::fmin(std::fmax(segment->GetTolerance(), 0.001), 0.1);
      const double d = std::fmax(std::hypot(A[0] - S[0], A[1] - S[1], A[2] - S[2]),
                                 std::hypot(B[0] - E[0], B[1] - E[1], B[2] - E[2]));
      f.worst = std::fmax(f.worst, d);
      if (d <= tol + 1e-6) ++f.onVertex;
    }
    double box[4];
    if (segment->GetUVBox(&box[0], &box[1], &box[2], &box[3]) == 1) {
      EXPECT_LE(box[0], box[1]);
      EXPECT_LE(box[2], box[3]);
      ++f.boxes;
    }
    const SegmentEndRecord* next = loop->GetEdgeEndRecord((i + 1) % n);
    if (next != nullptr) {
      const std::set<int> here = {record->startVertex, record->endVertex};
      if (here.count(next->startVertex) != 0 || here.count(next->endVertex) != 0) ++f.connected;
    }
  }
  return f;
}

class CurveSegmentRoundTripTest : public test::SessionTest {};

// Our cube: six square faces of four line edges each; every edge found at
// both ends on its vertex points, the loops closed through shared vertex
// records, every face bounded by the box of its four edges.
TEST_F(CurveSegmentRoundTripTest, CubeEdgesEndOnTheirVertices) {
  const std::string path = out.File("cube.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  std::string file = path;
  ASSERT_GT(module->CreateV5File(file.data(), false), 0);
  v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
  ASSERT_EQ(module->CloseV5File(0), 1);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  EdgeFigures all;
  int faces = 0;
  ForEachLoop(&part, [&](CC5Face* face, CC5Loop* loop) {
    ++faces;
    const EdgeFigures f = CheckLoop(loop);
    EXPECT_EQ(f.edges, 4);
    EXPECT_EQ(f.made, 4);
    EXPECT_EQ(f.bothEnds, 4);
    EXPECT_EQ(f.onVertex, 4);
    EXPECT_EQ(f.boxes, 4);
    EXPECT_EQ(f.connected, 4);
    double box[4];
    EXPECT_EQ(loop->GetParameterBox(&box[0], &box[1], &box[2], &box[3]), 1);
    EXPECT_LT(box[0], box[1]);
    EXPECT_LT(box[2], box[3]);
    EXPECT_EQ(face->IsBounded(), 1);
    all.worst = std::fmax(all.worst, f.worst);
  });
  EXPECT_EQ(faces, 6);
  EXPECT_LT(all.worst, 1e-6);
}

// The CATIA-saved parts (Parameters.CATPart has no solid and no loop): every
// edge of every loop is made, and the curve lies on the vertex points at the
// end parameters (many p-curves there serve two edges through the edges'
// parameter maps).
TEST(CurveSegmentSamples, EdgesEndOnTheirVertexPoints) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    EdgeFigures all;
    int faces = 0;
    int bounded = 0;
    ForEachLoop(&part, [&](CC5Face* face, CC5Loop* loop) {
      const EdgeFigures f = CheckLoop(loop);
      all.edges += f.edges;
      all.made += f.made;
      all.bothEnds += f.bothEnds;
      all.onVertex += f.onVertex;
      all.boxes += f.boxes;
      all.connected += f.connected;
      all.worst = std::fmax(all.worst, f.worst);
      for (int k = 0; k < 10; ++k) all.codes[k] += f.codes[k];
      ++faces;
      bounded += face->IsBounded();
    });
    std::printf("%s: %d loops, %d edges, %d made, %d both ends, %d on vertices, %d boxes, %d connected, "
                "%d bounded, largest vertex distance %.3g\n",
                name, faces, all.edges, all.made, all.bothEnds, all.onVertex, all.boxes, all.connected, bounded,
                all.worst);
    std::printf("  end codes 0-9:");
    for (const int n : all.codes) std::printf(" %d", n);
    std::printf("\n");
    // Closed solids: every edge made and settled at both ends on its vertex
    // points, every loop closed through shared vertices, every face bounded.
    EXPECT_EQ(all.made, all.edges);
    EXPECT_EQ(all.bothEnds, all.edges);
    EXPECT_EQ(all.onVertex, all.edges);
    EXPECT_EQ(all.boxes, all.edges);
    EXPECT_EQ(all.connected, all.edges);
    EXPECT_EQ(bounded, faces);
  }
}

}  // namespace
