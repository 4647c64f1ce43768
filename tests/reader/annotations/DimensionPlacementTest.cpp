// The value placement of dimensions: angle classes and folding, the 2D
// helpers, the funnel, the short line and angular values, the placement by
// mode with hand-computed results, the anchor remap of the ANSI and ASME
// standards, values that cannot be converted, and the placement read through
// a built dimension with its standard and view display ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/reader/annotations/DimensionFixture.h"

using annot_test::BlockData;
using annot_test::DimModel;
using annot_test::IntsOf;
using annot_test::RealsOf;
using annot_test::SpecModel;
using annot_test::Zeros;

namespace {

constexpr double kPi = 3.14159265358979323846;
using L = CC5TPSLinearDimensionInside;

TEST(DimensionPlacement, ClassifyAngle) {
  const struct {
    double a;
    int c;
  } rows[] = {{0, 5},    {360, 5},  {90, 6},   {450, 6},  {-90, 8},    {45, 1},    {-400, -1},
              {180, 7},  {270, 8},  {135, 2},  {200, 3},  {300, 4},    {720.5, 1}, {-360, 5},
              {-1e38, -1}, {1e300, -1}, {std::numeric_limits<double>::quiet_NaN(), -1},
              {std::numeric_limits<double>::infinity(), -1}, {-std::numeric_limits<double>::infinity(), -1}};
  for (const auto& r : rows) EXPECT_EQ(dimplace::ClassifyAngle(r.a), r.c) << r.a;
}

TEST(DimensionPlacement, FoldValueAngleAndHelpers) {
  const DimPoint o{0, 0}, x{1, 0};
  EXPECT_DOUBLE_EQ(dimplace::FoldValueAngle(30, 1, 1, o, x), 210);
  EXPECT_DOUBLE_EQ(dimplace::FoldValueAngle(30, 1, 0, o, x), 150);
  EXPECT_DOUBLE_EQ(dimplace::FoldValueAngle(30, 0, 1, o, x), 330);
  EXPECT_DOUBLE_EQ(dimplace::FoldValueAngle(30, 0, 0, o, x), 30);
  // Equal x with P2 below P1 is forward too.
  EXPECT_DOUBLE_EQ(dimplace::FoldValueAngle(30, 1, 1, {0, 1}, {0, 0}), 210);
  EXPECT_DOUBLE_EQ(dimplace::FoldValueAngle(30, 1, 1, {0, 0}, {0, 1}), 150);

  EXPECT_DOUBLE_EQ(dimplace::Distance2D({0, 0}, {3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(dimplace::Distance2D({kDimUnset, 0}, {3, 4}), 0.0);
  EXPECT_DOUBLE_EQ(dimplace::AngleAroundCentre({1, 0}, {0, -1}, {0, 0}), 1.5 * kPi);
  const DimPoint mid = dimplace::Midpoint2D({0, 2}, {4, 6});
  EXPECT_DOUBLE_EQ(mid.x, 2.0);
  EXPECT_DOUBLE_EQ(mid.y, 4.0);
  double angle = 0.0;
  EXPECT_DOUBLE_EQ(dimplace::ArcLength({2, 0}, {2, 0}, {0, 0}, &angle), 4.0 * kPi);
  EXPECT_DOUBLE_EQ(dimplace::ArcLength({2, 0}, {0, 2}, {0, 0}, &angle), kPi);
  EXPECT_DOUBLE_EQ(angle, kPi / 2);
  angle = 1.0;
  EXPECT_DOUBLE_EQ(dimplace::ArcLength({2, 0}, {0, 2}, {0, 0}, &angle), 2.0);
  EXPECT_DOUBLE_EQ(dimplace::ArcAngleWithOffset(2, {0, 0}, {0, 0}, true), -1.0);
  EXPECT_DOUBLE_EQ(dimplace::ArcAngleWithOffset(2, {0, 10}, {0, 0}, true), kPi / 2 + 0.2);
  EXPECT_DOUBLE_EQ(dimplace::ArcAngleWithOffset(2, {0, 10}, {0, 0}, false), kPi / 2 - 0.2);

  ExtensionLineInfo el;
  int e1 = -1, e2 = -1;
  dimplace::ExtensionLineVisibility(el, &e1, &e2);
  EXPECT_EQ(e1, 0);
  EXPECT_EQ(e2, 0);
  el.FirstCode = 1;
  el.SecondCode = 1;
  dimplace::ExtensionLineVisibility(el, &e1, &e2);
  EXPECT_EQ(e1, 1);
  EXPECT_EQ(e2, 1);
  el.SecondShown = 0;
  dimplace::ExtensionLineVisibility(el, &e1, &e2);
  EXPECT_EQ(e2, 0);
}

TEST(DimensionPlacement, FunnelFlipsSideOnShortLines) {
  ExtensionLineInfo el;
  el.FunnelLength = 10.0;
  el.FunnelInside = 1;
  el.FunnelMode = 2;
  DimPoint p1{0, 0}, p2{15, 0};
  int side = 1, xRel = 1, yRel = 2;
  // Mode 2: 15 < 20 flips; both points move inwards.
  L::ApplyFunnel(&p1, &p2, el, 1.0, &side, &xRel, &yRel);
  EXPECT_EQ(side, 2);
  EXPECT_DOUBLE_EQ(p1.x, 10.0);
  EXPECT_DOUBLE_EQ(p2.x, 5.0);
  EXPECT_EQ(xRel, 0);
  EXPECT_EQ(yRel, 2);
  // Mode 0: 15 >= 10 keeps the side; on a near-horizontal line only P1 moves.
  el.FunnelMode = 0;
  p1 = {0, 0};
  p2 = {15, 0};
  side = 1;
  xRel = 1;
  L::ApplyFunnel(&p1, &p2, el, 2.0, &side, &xRel, &yRel);
  EXPECT_EQ(side, 1);
  EXPECT_DOUBLE_EQ(p1.x, 20.0);
  EXPECT_DOUBLE_EQ(p2.x, 15.0);
  EXPECT_EQ(xRel, 1);
  // Outside funnels move outwards and never flip.
  el.FunnelInside = 0;
  el.FunnelMode = 2;
  p1 = {0, 0};
  p2 = {15, 0};
  L::ApplyFunnel(&p1, &p2, el, 1.0, &side, &xRel, &yRel);
  EXPECT_EQ(side, 1);
  EXPECT_DOUBLE_EQ(p1.x, -10.0);
  EXPECT_DOUBLE_EQ(p2.x, 25.0);
}

TEST(DimensionPlacement, AngularValueShortLineAndSideFlip) {
  ExtensionLineInfo el;
  double m = 0;
  int q = 0;
  EXPECT_EQ(L::PlaceAngularValue({10, 0}, {0, 10}, {0, 0}, 0.0, 4, 0, el, 1, &m, &q), 3);
  EXPECT_DOUBLE_EQ(m, 45.0);
  EXPECT_EQ(q, 1);
  el.SecondShown = 0;
  EXPECT_EQ(L::PlaceAngularValue({10, 0}, {0, 10}, {0, 0}, 0.0, 4, 0, el, 1, &m, &q), 9);
  el.SecondShown = 1;
  // An offset of 10 on radius 10 turns the middle back by one radian: class 4.
  EXPECT_EQ(L::PlaceAngularValue({10, 0}, {0, 10}, {0, 0}, 10.0, 4, 0, el, 1, &m, &q), 9);
  EXPECT_NEAR(m, 45.0 - 180.0 / kPi, 1e-12);
  EXPECT_EQ(q, 4);
  EXPECT_EQ(L::PlaceAngularValue({10, 0}, {0, 10}, {0, 0}, 0.0, 3, 0, el, 1, nullptr, nullptr), 6);
  EXPECT_EQ(L::PlaceAngularValue({10, 0}, {0, 10}, {0, 0}, 0.0, 4, 0, el, 0, nullptr, nullptr), 6);
  // Centre on P1: no angle, class -1.
  EXPECT_EQ(L::PlaceAngularValue({0, 0}, {0, 10}, {0, 0}, 1.0, 4, 0, el, 1, &m, &q), 9);
  EXPECT_EQ(q, -1);

  DimensionPlacementContext ctx;
  int alt = 9;
  L::ApplyShortLine({0, 0}, {100, 0}, ctx, &alt);
  EXPECT_EQ(alt, 9);
  ctx.shortLineFlag = 1;
  ctx.shortLine.Code0 = 0;
  ctx.shortLine.Code1 = 1;
  ctx.shortLine.Code2 = 0;
  ctx.shortLine.Real3 = 150.0;
  L::ApplyShortLine({0, 0}, {100, 0}, ctx, &alt);
  EXPECT_EQ(alt, 3);
  // Computed: d 100, rr 65, delta 17.5/65, x = cos(delta) x 65 < 100.
  ctx.shortLine.Code2 = 1;
  L::ApplyShortLine({0, 0}, {100, 0}, ctx, &alt);
  EXPECT_EQ(alt, 9);
  // Leftward, d 10: rr 0.1, delta pi/2, b = 3 pi/2, x = cos(b) x 0.1 (about 0) > -10.
  L::ApplyShortLine({0, 0}, {-10, 0}, ctx, &alt);
  EXPECT_EQ(alt, 3);

  const struct {
    int side, t, style0;
    DimPoint p2;
    int flipped;
  } rows[] = {{2, 1, 1, {10, 0}, 1}, {2, 2, 1, {10, 0}, 0}, {1, 1, 1, {10, 0}, 0}, {1, 9, 1, {10, 0}, 1},
              {1, 1, 1, {-10, 0}, 1}, {2, 1, 0, {10, 0}, 0}, {2, 4, 1, {10, 0}, 0}, {0, 1, 1, {10, 0}, 0},
              {2, 1, 1, {0, 5}, 1}};
  for (const auto& r : rows) {
    EXPECT_EQ(L::IsValueSideFlipped({0, 0}, r.p2, r.side, r.t, r.style0), r.flipped) << r.side << r.t << r.style0;
  }
}

// A horizontal line (0,0)-(100,0) under ISO, scale 1, offset 0.
DimensionPlacementInput Line(int mode, int t) {
  DimensionPlacementInput in;
  in.P1 = {0, 0};
  in.P2 = {100, 0};
  in.C = {0, 0};
  in.mode = mode;
  in.t = t;
  return in;
}

DimensionPlacementContext Iso() {
  DimensionPlacementContext ctx;
  ctx.K = 3;
  ctx.O = 0.0;
  return ctx;
}

struct Placed {
  double x, y, angle, text;
  int anchor;
};

Placed Place(const DimensionPlacementInput& in, const DimensionPlacementContext& ctx) {
  DimensionLineInfo out;
  out.Anchor = -99;
  out.ValueAngle = -99;
  L::ComputeValuePlacement(in, ctx, &out);
  return {out.ValueOffset[0], out.ValueOffset[1], out.ValueAngle, out.TextAngle, out.Anchor};
}

TEST(DimensionPlacement, ModeZeroLayoutThree) {
  // O 0 is replaced by the default gap G: 5 + 10 for ISO, above the line.
  DimensionPlacementContext ctx = Iso();
  ctx.L = 3;
  Placed p = Place(Line(0, 2), ctx);
  EXPECT_DOUBLE_EQ(p.x, 0.0);
  EXPECT_DOUBLE_EQ(p.y, 15.0);
  EXPECT_EQ(p.anchor, 2);
  // Below: the first extension line shown, its second math point above P2.
  ctx.EL.FirstCode = 1;
  ctx.EL.SecondMathPoint[0] = 0;
  ctx.EL.SecondMathPoint[1] = 5;
  p = Place(Line(0, 2), ctx);
  EXPECT_DOUBLE_EQ(p.y, 15.0);
  EXPECT_EQ(p.anchor, 8);
  // JIS, display ratio 5: (1 + 10) x 5.
  ctx = Iso();
  ctx.L = 3;
  ctx.K = 7;
  ctx.scale = 5.0;
  p = Place(Line(0, 2), ctx);
  EXPECT_DOUBLE_EQ(p.y, 55.0);
  // A stored offset beyond the gap tolerance is kept: (2 + 10) x 1; ANSI keeps anchor 2.
  ctx = Iso();
  ctx.L = 3;
  ctx.K = 0;
  ctx.O = 2.0;
  p = Place(Line(0, 2), ctx);
  EXPECT_DOUBLE_EQ(p.y, 12.0);
  EXPECT_EQ(p.anchor, 2);
}

TEST(DimensionPlacement, UnknownModeAndStandardRemap) {
  for (int k = 0; k <= 10; ++k) {
    DimensionPlacementContext ctx = Iso();
    ctx.K = k;
    const Placed p = Place(Line(4, 2), ctx);
    EXPECT_DOUBLE_EQ(p.x, 0.0);
    EXPECT_DOUBLE_EQ(p.y, 0.0);
    EXPECT_DOUBLE_EQ(p.angle, 0.0);
    EXPECT_DOUBLE_EQ(p.text, 0.0);
    EXPECT_EQ(p.anchor, k <= 2 ? 5 : 6) << k;
  }
  // Mode 1, reference 0, orientation 0: anchor 3 on a leftward line, 9 on a
  // rightward one (value side flag 0); 2 and 8 under ASME.
  for (int k : {1, 3}) {
    DimensionPlacementContext ctx = Iso();
    ctx.K = k;
    ctx.O = 1.5;
    DimensionPlacementInput left = Line(1, 2);
    left.P1 = {100, 0};
    left.P2 = {0, 0};
    EXPECT_EQ(Place(left, ctx).anchor, k == 1 ? 2 : 3);
    EXPECT_EQ(Place(Line(1, 2), ctx).anchor, k == 1 ? 8 : 9);
  }
}

TEST(DimensionPlacement, ModeOneWorkedCases) {
  // Other type, side 2 with P2 after P1: offset negated, flag 1, anchor 3.
  DimensionPlacementInput in = Line(1, 2);
  in.side = 2;
  in.R5 = 3.0;
  DimensionPlacementContext ctx = Iso();
  ctx.O = 1.5;
  ctx.scale = 2.0;
  Placed p = Place(in, ctx);
  EXPECT_DOUBLE_EQ(p.x, -56.0);
  EXPECT_DOUBLE_EQ(p.y, 3.0);
  EXPECT_EQ(p.anchor, 3);
  // Angular, not one-sided, side 1: the arc offset is scale x R5 truncated (2.9 gives 2).
  in = Line(1, 4);
  in.P1 = {10, 0};
  in.P2 = {0, 10};
  in.M = 0.0;
  in.side = 1;
  in.R5 = 2.9;
  ctx = Iso();
  p = Place(in, ctx);
  const double h = 10.0 * kPi / 2 / 2;
  EXPECT_DOUBLE_EQ(p.x, 2.9 + h);
  EXPECT_DOUBLE_EQ(p.y, 0.0);
  EXPECT_DOUBLE_EQ(p.angle, -0.2 * 180.0 / kPi);
  EXPECT_EQ(p.anchor, 3);
  // The same scaled offset beyond int32: nothing is placed.
  in.R5 = 1e300;
  p = Place(in, ctx);
  EXPECT_EQ(p.anchor, -99);
  EXPECT_DOUBLE_EQ(p.angle, -99);
  in.R5 = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Place(in, ctx).anchor, -99);
}

TEST(DimensionPlacement, ModeTwoAndThreeWorkedCases) {
  // Mode 3, other type, rightward above: angle 360 - B0; D 180 + 360 is class 7.
  DimensionPlacementInput in = Line(3, 2);
  in.R7 = 4.0;
  DimensionPlacementContext ctx = Iso();
  ctx.O = 2.0;
  Placed p = Place(in, ctx);
  EXPECT_DOUBLE_EQ(p.x, 4.0);
  EXPECT_DOUBLE_EQ(p.y, -2.0);
  EXPECT_DOUBLE_EQ(p.angle, 360.0);
  EXPECT_EQ(p.anchor, 9);
  // Mode 2, type 9: flag 1, B0 + 180; the offset falls back to float 20.
  in = Line(2, 9);
  in.B0 = 30.0;
  ctx = Iso();
  ctx.float20 = 2.5;
  p = Place(in, ctx);
  EXPECT_DOUBLE_EQ(p.x, 2.5);
  EXPECT_DOUBLE_EQ(p.y, 0.0);
  EXPECT_DOUBLE_EQ(p.angle, 210.0);
  EXPECT_EQ(p.anchor, 3);
  // A base angle of 1e300 cannot be reduced: nothing is placed.
  in.B0 = 1e300;
  EXPECT_EQ(Place(in, ctx).anchor, -99);
  // Mode 3, reference 2, orientation 1: text angle 90 folded by the side flag.
  in = Line(3, 2);
  in.Ref = 2;
  in.Ori = 1;
  in.R7 = 0.0;
  ctx = Iso();
  ctx.O = 1.0;
  p = Place(in, ctx);
  // flag 0, above 1, forward: 360 - 90.
  EXPECT_DOUBLE_EQ(p.text, 270.0);
  // D 180 + 270 = 450: class 6, right-hand.
  EXPECT_EQ(p.anchor, 3);
}

TEST(DimensionPlacement, ModeZeroWorkedCases) {
  // Other type, position 2, offset from float 18, flipped by "DimStyle" integer 0.
  DimensionPlacementInput in = Line(0, 1);
  in.side = 2;
  DimensionPlacementContext ctx = Iso();
  ctx.pos = 2;
  ctx.float18 = 0.5;
  ctx.dimStyle0 = 1;
  Placed p = Place(in, ctx);
  EXPECT_DOUBLE_EQ(p.x, -50.5);
  EXPECT_EQ(p.anchor, 9);
  // Type 2: negated, anchor 3 for position 2 (then not flipped: leftward type).
  in.t = 2;
  p = Place(in, ctx);
  EXPECT_DOUBLE_EQ(p.x, -50.5);
  EXPECT_EQ(p.anchor, 3);
  // Positions 0, 3 and 1 with a small and a large offset.
  const struct {
    int pos;
    double O, x;
  } rows[] = {{0, 0.0005, 0.0}, {0, 2.0, -2.0}, {3, 0.0005, 0.0}, {3, 2.0, 2.0}, {1, 0.0005, -0.0005}, {-1, 2.0, 0.0}};
  for (const auto& r : rows) {
    DimensionPlacementContext c = Iso();
    c.pos = r.pos;
    c.O = r.O;
    EXPECT_DOUBLE_EQ(Place(Line(0, 1), c).x, r.x) << r.pos << " " << r.O;
    EXPECT_EQ(Place(Line(0, 1), c).anchor, 6);
  }
  // Type 5, position 0: alt 9, offset O - H; the short line moves the value right.
  in = Line(0, 5);
  ctx = Iso();
  ctx.pos = 0;
  ctx.O = 2.0;
  p = Place(in, ctx);
  EXPECT_DOUBLE_EQ(p.x, -48.0);
  EXPECT_EQ(p.anchor, 9);
  ctx.shortLineFlag = 1;
  ctx.shortLine.Code0 = 0;
  ctx.shortLine.Code1 = 1;
  ctx.shortLine.Code2 = 0;
  ctx.shortLine.Real3 = 150.0;
  EXPECT_EQ(Place(in, ctx).anchor, 3);
  ctx.K = 2;
  EXPECT_EQ(Place(in, ctx).anchor, 2);
  // Angular one-sided: the value turns around the centre.
  in = Line(0, 4);
  in.P1 = {10, 0};
  in.P2 = {0, 10};
  ctx = Iso();
  ctx.S = 1;
  ctx.pos = 0;
  ctx.layoutPosition = 0;
  ctx.O = 0.0;
  p = Place(in, ctx);
  // off.x = 0 - H, negated as the first extension line shows; the middle
  // angle 45 turns back by 45 degrees: class 5 with the second line shown, anchor 3.
  EXPECT_DOUBLE_EQ(p.x, 10.0 * kPi / 4);
  EXPECT_EQ(p.anchor, 3);
}

TEST(DimensionPlacement, ThroughBuiltDimension) {
  const struct {
    const char* standard;
    double ratio;
    double y;
    int anchor;
  } rows[] = {{"ISO", 1.0, 15.0, 2}, {"JIS", 5.0, 55.0, 2}, {"ANSI", 2.0, 30.0, 2}};
  for (const auto& r : rows) {
    DimModel m(2);
    m.Standard(r.standard);
    m.View(r.ratio);
    SpecModel::Reals(m.drawing, "AnnAngle", {0.0});
    BlockData style;
    style.ints = Zeros(12);
    style.ints[5] = 3;
    SpecModel::Block(m.value, "DimValStyle", style);
    BlockData inst;
    inst.ints = {0, 0, 0};
    inst.reals = {0.0, 0.0, 0.0};
    SpecModel::Block(m.value, "DimValInst", inst);
    SpecModel::Block(m.lines, "DimMath", RealsOf({0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0}));
    BlockData line;
    line.ints = Zeros(17);
    line.reals = {0, 0, 0, 0, 0, 0, 0};
    SpecModel::Block(m.lines, "DimLine", line);
    DimensionLineInfo info;
    ASSERT_EQ(m.Make()->GetDimensionLine(&info), 1);
    EXPECT_DOUBLE_EQ(info.ValueOffset[0], 0.0) << r.standard;
    EXPECT_DOUBLE_EQ(info.ValueOffset[1], r.y) << r.standard;
    EXPECT_EQ(info.Anchor, r.anchor);
    EXPECT_DOUBLE_EQ(info.SecondPoint[0], 100.0);
  }
}

}  // namespace
