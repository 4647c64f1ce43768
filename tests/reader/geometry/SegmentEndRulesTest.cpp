// The rules by which a segment finds its end parameters, one table row per
// outcome code: a line (0, 0, 0) + t (1, 0, 0), t in [0, 10], set as its
// decoded structure, under an edge whose vertex points are point-on-curve
// records built byte by byte (level 21: the parameter as a double, the
// segment number as a word) and decoded by the reader. A vertex point on
// the segment's own line gives the stored parameter (code 9); one on a
// parallel line at a chosen distance sends the segment through the point
// search, whose outcome follows from the distance alone: the near end (8),
// both the near end and the point's own parameter (1), the point's parameter
// within tolerance (7), a point below 0.5 (6), the best candidate below 10.0
// (2), nothing (0). Through a parameter map the vertex tolerance is the
// map's, clamped into [0.001, 0.1].
#include <gtest/gtest.h>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmParamMaps.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomLines.h"
#include "tests/reader/geometry/EntityTable.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

namespace {

using test::Bytes;
using test::geom::Cat;
using test::geom::Doubles;
using test::geom::Out;
using test::geometry::EntityTable;

constexpr double kNone = -1e38;

// Where a vertex point lies: on the segment's own line, on a parallel line
// `offset` away in y, on such a line through an identity parameter map whose
// tolerance is `tolerance`, or a point record without a parameter.
enum class On { Own, Parallel, Mapped, NoParameter };

struct End {
  On on;
  double t;
  double offset;
  double tolerance = 0.0;
};

struct Row {
  const char* name;
  bool direct;
  End start, end;
  int result;
  int startCode, endCode;
  double startParameter, endParameter;
};

// Decoded as the reader's load does.
int PointOnCurve(EntityTable& e, int curve, double t) {
  const int p = e.t.Add(11, Cat({Doubles({t}), Out().U32(1).b}), {curve});
  EXPECT_EQ(CgmDecodePointOnCurve(p, &e.t.c), 0);
  return p;
}

TEST(SegmentEndRules, OutcomeCodesOfTheEndRecord) {
  const Row rows[] = {
      {"stored vertex parameters", true, {On::Own, 2.5, 0}, {On::Own, 7.5, 0}, 1, 9, 9, 2.5, 7.5},
      {"near ends of an open curve", true, {On::Parallel, 0, 0}, {On::Parallel, 10, 0}, 1, 8, 8, 0, 10},
      // The end tries the curve's end first: a vertex at the start is not its
      // near end, and the point search settles it within tolerance.
      {"point parameter within tolerance", true, {On::Parallel, 4, 0}, {On::Parallel, 0, 0}, 1, 7, 7, 4, 0},
      // Without a parameter map the vertex tolerance is 0.001 (+ 1e-6).
      {"inside and just past the tolerance", true, {On::Parallel, 4, 0.0009}, {On::Parallel, 6, 0.0011}, 1, 7, 6, 4,
       6},
      {"last projection below 0.5", true, {On::Parallel, 4, 0.3}, {On::Parallel, 6, 0.49}, 1, 6, 6, 4, 6},
      {"best candidate below 10.0", true, {On::Parallel, 4, 2}, {On::Parallel, 6, 9.5}, 1, 2, 2, 4, 6},
      {"every candidate 10.0 or farther", true, {On::Parallel, 4, 2}, {On::Parallel, 6, 20}, 0, 2, 0, 4, kNone},
      // A vertex 0.0004 from the start: the map gives its own parameter, a
      // point nearer than the near end, so both candidates stay.
      {"ambiguous near end", true, {On::Mapped, 0.0004, 0, 1e-3}, {On::Parallel, 10, 0}, 1, 1, 8, 0.0004, 10},
      // A map's tolerance is clamped into [0.001, 0.1]: 0.5 acts as 0.1
      // (0.2 away is no longer within it), 1e-5 as 0.001 (0.0009 still is).
      {"map tolerances clamped", true, {On::Mapped, 4, 0.2, 0.5}, {On::Mapped, 6, 0.0009, 1e-5}, 1, 6, 7, 4, 6},
      {"vertex point parameters without a direct curve", false, {On::Parallel, 3, 0.3}, {On::Own, 6, 0}, 1, 9, 9, 3,
       6},
      {"a vertex point without parameter", false, {On::Own, 3, 0}, {On::NoParameter, 0, 0}, -1, 9, 0, 3, kNone},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EntityTable e;
    const int line = e.Add(100, CgmLineData{{0, 0, 0}, {1, 0, 0}, 1.0, 0.0, 10.0});
    const auto vertexPoint = [&](const End& end) {
      if (end.on == On::NoParameter) {
        const int p = e.t.Add(11, {}, {line});
        EXPECT_EQ(CgmDecodePointOnCurve(p, &e.t.c), -1);
        return p;
      }
      if (end.on == On::Own) return PointOnCurve(e, line, end.t);
      const int parallel = e.Add(100, CgmLineData{{0, end.offset, 0}, {1, 0, 0}, 1.0, 0.0, 10.0});
      if (end.on == On::Parallel) return PointOnCurve(e, parallel, end.t);
      // One identity interval on [-1, 11], then start, range, tolerance and a word.
      const Bytes body = Cat({Out().Masked(1).b, Out().U16(1).b, Doubles({-1, 11, 0}),
                              Doubles({10, 20, end.tolerance}), Out().U32(7).b});
      const int map = e.t.Add(192, body, {parallel});
      EXPECT_EQ(CgmDecodeParamMap(map, &e.t.c), 0);
      return PointOnCurve(e, map, end.t);
    };
    const int first = r.direct ? e.t.Add(191, {}, {line, line}) : line;
    const int v0 = e.t.Add(510, {});
    const int v1 = e.t.Add(510, {});
    const int p0 = vertexPoint(r.start);
    const int p1 = vertexPoint(r.end);
    const int edge = e.t.Add(511, {}, {first, v0, v1, p0, p1});
    CC5LineSegment segment(edge, line, &e.Part());
    ASSERT_EQ(segment.HasDirectCurve(), r.direct);

    SegmentEndRecord record{};
    EXPECT_EQ(segment.ComputeEndRecord(&record), r.result);
    EXPECT_EQ(record.startVertex, v0);
    EXPECT_EQ(record.startCode, r.startCode);
    EXPECT_NEAR(record.startParameter, r.startParameter, 1e-9);
    if (r.startCode == 1) {
      EXPECT_NEAR(record.startAlternative, 0.0, 1e-12);
    }
    if (r.result != -1) {
      EXPECT_EQ(record.endVertex, v1);
      EXPECT_EQ(record.endCode, r.endCode);
      if (r.endCode > 0) {
        EXPECT_NEAR(record.endParameter, r.endParameter, 1e-9);
      }
    }
    // A line is no edge curve: no surface points.
    EXPECT_EQ(record.startUV[0], 0.0);
    EXPECT_EQ(record.endUV[1], 0.0);

    // Off a loop there is no cached record: the getters search again and
    // answer the same parameters, -1e38 where nothing was found; at an
    // ambiguous near end they keep the near end, the own parameter being
    // within 0.001 of it.
    const double start = r.startCode == 1 ? 0.0 : r.startCode > 0 ? r.startParameter : kNone;
    EXPECT_NEAR(segment.GetStartParameter(), start, 1e-9);
    EXPECT_NEAR(segment.GetEndParameter(), r.endCode > 0 ? r.endParameter : kNone, 1e-9);
  }
}

}  // namespace
