// Knot spans: the span search on clamped, uniform and repeated-knot vectors,
// the list of non-empty spans and the search in such a list with its widening.
#include <gtest/gtest.h>

#include <vector>

#include "reader/geomlib/MathKnots.h"

namespace {

// Checks how a parameter is mapped to a knot span, first by searching the whole knot vector and
// then by searching a prepared list of non-empty spans. A span is named by the index of its
// starting knot, whereas the list search answers with a position in the list. Parameters beyond
// the ends go to the first or last non-empty span, and input without a usable answer gives
// kMathInvalid.
struct SpanCase {
  std::vector<double> knots;
  double t;
  int span;
};

TEST(MathKnots, FindKnotSpan) {
  const std::vector<double> cubic = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  const std::vector<double> quadratic = {0, 0, 0, 1, 2, 3, 3, 3};
  const std::vector<double> doubleKnot = {0, 0, 0, 1, 1, 2, 2, 2};
  const std::vector<SpanCase> cases = {
      {cubic, 0, 3},       {cubic, 2, 4},       {cubic, -5, 3},      {cubic, 7, 4},
      {cubic, 0.5, 3},     {cubic, 1, 4},       {cubic, 1.5, 4},     {quadratic, 1, 3},
      {quadratic, 2, 3},   {quadratic, 2.5, 4}, {quadratic, 0, 2},   {quadratic, 3, 4},
      {quadratic, 0.5, 2}, {doubleKnot, 1, 4},  {doubleKnot, 0.5, 2}, {doubleKnot, 1.5, 4},
      {{3, 3, 3, 3}, 3, 0}, {{3, 3, 3, 3}, 7, 0}, {{3, 3}, -1, 0},
  };
  // A parameter on an interior knot may land on either side. In the quadratic vector, 1 gives span
  // 3, which starts there, and 2 also gives span 3, which ends there. A vector of equal knots
  // yields 0.
  for (const SpanCase& k : cases) {
    EXPECT_EQ(MathFindKnotSpan(static_cast<int>(k.knots.size()), k.knots.data(), k.t), k.span)
        << "t = " << k.t << " on " << k.knots.size() << " knots";
  }
  const double one[1] = {0};
  // A span needs two knots, so counts of 1 and 0 are refused.
  EXPECT_EQ(MathFindKnotSpan(1, one, 0), kMathInvalid);
  EXPECT_EQ(MathFindKnotSpan(0, one, 0), kMathInvalid);
}

TEST(MathKnots, KnotsWithin1e17AreEqual) {
  const std::vector<double> knots = {0, 1e-18, 0, 1, 1, 1};
  // The step of 1e-18 counts as no step, which leaves the span from 0 to 1 at index 2 as the only
  // one.
  EXPECT_EQ(MathFindKnotSpan(6, knots.data(), 0.5), 2);
  std::vector<int> list;
  EXPECT_EQ(MathListKnotSpans(6, knots.data(), &list), 1);
  EXPECT_EQ(list, (std::vector<int>{2}));
}

TEST(MathKnots, ListKnotSpans) {
  // The stale entries must be gone after the first call, which replaces the list instead of
  // appending to it.
  std::vector<int> list{7, 7};
  const std::vector<double> quadratic = {0, 0, 0, 1, 2, 3, 3, 3};
  EXPECT_EQ(MathListKnotSpans(8, quadratic.data(), &list), 3);
  EXPECT_EQ(list, (std::vector<int>{2, 3, 4}));
  const std::vector<double> line = {0, 0, 1, 1};
  EXPECT_EQ(MathListKnotSpans(4, line.data(), &list), 1);
  EXPECT_EQ(list, (std::vector<int>{1}));
  const std::vector<double> doubleKnot = {0, 0, 0, 1, 1, 2, 2, 2};
  EXPECT_EQ(MathListKnotSpans(8, doubleKnot.data(), &list), 2);
  // Span 3 lies between the two equal knots at 1 and is left out.
  EXPECT_EQ(list, (std::vector<int>{2, 4}));
  const std::vector<double> flat = {1, 1, 1};
  EXPECT_EQ(MathListKnotSpans(3, flat.data(), &list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(MathListKnotSpans(1, flat.data(), &list), 0);
}

TEST(MathKnots, LocateSpanInList) {
  const std::vector<double> knots = {0, 0, 0, 1, 2, 3, 3, 3};
  const std::vector<int> list = {2, 3, 4};
  struct Case {
    double t;
    int at;
  };
  const std::vector<Case> cases = {
      {0.5, 0}, {1.5, 1}, {2.5, 2}, {3.0 * (1 + 1e-12), 2}, {3 + 1e-12, 2}, {-1e-12, 0},
      {-4, 0},  {9, 2},   {1, 1},   {2, 1},
  };
  // The answer is a position in the list: 1.5 gives 1, which stands for span 3.
  for (const Case& k : cases) EXPECT_EQ(MathLocateSpanInList(knots.data(), 3, list.data(), k.t), k.at) << k.t;
  // A list with a gap: span 3 ([1, 2]) left out.
  const std::vector<int> gap = {2, 4};
  // The middle of the gap is too far from both listed spans for the widening to reach.
  EXPECT_EQ(MathLocateSpanInList(knots.data(), 2, gap.data(), 1.5), kMathInvalid);
  // Half of 1e-11 beyond the end of span 2 is still accepted by it, and the next check does the
  // same just before span 4.
  EXPECT_EQ(MathLocateSpanInList(knots.data(), 2, gap.data(), 1 + 0.5e-11), 0);
  EXPECT_EQ(MathLocateSpanInList(knots.data(), 2, gap.data(), 2 - 0.5e-11), 1);
  EXPECT_EQ(MathLocateSpanInList(knots.data(), 0, gap.data(), 1.5), kMathInvalid);
}

}  // namespace

namespace {

TEST(MathKnots, UnrepeatedLastKnotIsNotReadPast) {
  // Uniform knots: the trailing run is the last knot alone.
  const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7};
  // With eight knots the last span is 6, from 6 to 7. Both 7 and 9 must end there, because index 7
  // has no knot after it.
  const std::vector<SpanCase> cases = {{knots, 9, 6}, {knots, 7, 6}, {knots, 6.5, 6}, {knots, 3.5, 3},
                                       {knots, -1, 0}, {knots, 0, 0}, {{0, 1}, 5, 0},  {{0, 1}, 1, 0}};
  for (const SpanCase& k : cases) {
    EXPECT_EQ(MathFindKnotSpan(static_cast<int>(k.knots.size()), k.knots.data(), k.t), k.span) << k.t;
  }
}

}  // namespace
