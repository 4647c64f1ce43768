// Placement of a dimension's value text relative to its dimension line:
// offset, value angle, text angle and anchor code.
#include "reader/annotations/dimensions/DimensionPlacement.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"
#include "reader/geomlib/MathVector.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;

// The sentinel is assigned and never computed, so exact comparison is enough. One unset coordinate
// makes the whole point unset.
bool IsUnset(DimPoint p) { return p.x == kDimUnset || p.y == kDimUnset; }

// Finite and within what an int32 holds once truncated.
bool FitsInt32(double v) {
  // The bounds sit one unit outside the int32 range because a cast truncates toward zero:
  // -2147483648.5 still becomes -2147483648. Both bounds are exact in a double, and callers test
  // here first because casting a value out of range is undefined.
  return std::isfinite(v) && v > static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 1.0 &&
         v < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
}

// atan2 yields -pi to pi, so negative results gain a full turn: a point straight below c gives 3
// pi / 2 instead of -pi / 2.
double PolarAngle(DimPoint p, DimPoint c) {
  double a = std::atan2(p.y - c.y, p.x - c.x);
  if (a < 0.0) a += 2.0 * kPi;
  return a;
}

// Codes the order of two coordinates: 1 when second is larger, 2 when they are equal, 0 otherwise.
int Relation(double second, double first) { return second > first ? 1 : second == first ? 2 : 0; }

bool Within(double v, double limit) { return -limit < v && v < limit; }

// Class -1 belongs to neither hand, so the caller's anchor survives an angle that could not be
// classified.
int HandRule(int angleClass, int anchor) {
  if (dimplace::IsRightHand(angleClass)) return 3;
  if (dimplace::IsLeftHand(angleClass)) return 9;
  return anchor;
}

bool OneOf(int v, std::initializer_list<int> set) {
  for (int e : set) {
    if (v == e) return true;
  }
  return false;
}

}  // namespace

namespace dimplace {

double Distance2D(DimPoint a, DimPoint b) {
  if (IsUnset(a) || IsUnset(b)) return 0.0;
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The difference is not wrapped to the shorter way round: directions at 10 and 350 degrees give
// 340 degrees, not 20.
double AngleAroundCentre(DimPoint a, DimPoint b, DimPoint c) {
  const double pa = PolarAngle(a, c);
  const double pb = PolarAngle(b, c);
  return pa > pb ? pa - pb : pb - pa;
}

DimPoint Midpoint2D(DimPoint a, DimPoint b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// Coinciding ends count as a full circle, whatever angle holds. Otherwise an angle of zero or
// below, the unset value included, is replaced through the pointer by the computed one, in
// radians.
double ArcLength(DimPoint a, DimPoint b, DimPoint c, double* angle) {
  const double r = Distance2D(a, c);
  if (a.x == b.x && a.y == b.y) return 2.0 * kPi * r;
  if (*angle > 0.0) return *angle * r;
  *angle = AngleAroundCentre(a, b, c);
  return *angle * r;
}

double ArcAngleWithOffset(int n, DimPoint p, DimPoint c, bool forward) {
  const double r = Distance2D(c, p);
  if (r == 0.0) return -1.0;
  // The helper point lies on the positive x axis from c, where the polar angle is 0, so the
  // difference is p's own polar angle. With r = 10, p at pi / 2 and n = 5, forward gives pi / 2 +
  // 0.5.
  const double a = AngleAroundCentre({c.x + r, c.y}, p, c);
  return forward ? a + n / r : a - n / r;
}

// Classes 1 to 4 are the open quadrants, 5 to 8 the exact directions 0, 90, 180 and 270. Only one
// turn is added to a negative angle: -30 becomes 330, class 4, while -400 becomes -40 and ends as
// -1.
int ClassifyAngle(double a) {
  if (!std::isfinite(a)) return -1;
  if (a < 0.0) a += 360.0;
  if (a > 360.0) {
    if (!FitsInt32(a)) return -1;
    // Integer division counts the whole turns and the subtraction keeps the fraction: 750.5 / 360
    // counts 2 turns and leaves 30.5.
    a -= 360.0 * static_cast<double>(static_cast<std::int32_t>(a) / 360);
  }
  if (a > 0.0 && a < 90.0) return 1;
  if (a > 90.0 && a < 180.0) return 2;
  if (a > 180.0 && a < 270.0) return 3;
  if (a > 270.0 && a < 360.0) return 4;
  if (a == 0.0 || a == 360.0) return 5;
  if (a == 90.0) return 6;
  if (a == 180.0) return 7;
  if (a == 270.0) return 8;
  return -1;
}

// The vertical directions, classes 6 and 8, count as right, so each class from 1 to 8 has exactly
// one hand and -1 has none.
bool IsRightHand(int c) { return c == 1 || c == 4 || c == 5 || c == 6 || c == 8; }
bool IsLeftHand(int c) { return c == 2 || c == 3 || c == 7; }

// B is compared with the direction as 0 or 1, where forward means p2 lies to the right, or not
// higher at equal x. For a = 30, a match gives 210 with A set and 330 without; a mismatch gives
// 150 and 30.
double FoldValueAngle(double a, int A, int B, DimPoint p1, DimPoint p2) {
  const bool forward = p2.x > p1.x || (p2.x == p1.x && p2.y <= p1.y);
  if (static_cast<int>(forward) == B) return A != 0 ? a + 180.0 : 360.0 - a;
  return A != 0 ? 180.0 - a : a;
}

void ExtensionLineVisibility(const ExtensionLineInfo& el, int* e1, int* e2) {
  *e1 = el.FirstCode == 1 && el.FirstPresent == 1 ? 1 : 0;
  *e2 = el.SecondShown == 1 && el.SecondCode == 1 && el.SecondPresent == 1 ? 1 : 0;
}

bool ReduceAngle(double* a) {
  // Angles up to and including 360 pass through, negative ones too; 360 itself is not turned into
  // 0.
  if (!(*a > 360.0)) return true;
  if (!FitsInt32(*a)) return false;
  *a -= 360.0 * static_cast<double>(static_cast<std::int32_t>(*a / 360.0));
  return true;
}

}  // namespace dimplace

using namespace dimplace;

// Works from the mean of the two polar angles, moved by offset taken as an arc length on the
// radius of p1. Returns the anchor, and 6 with both outputs untouched unless t is 4 and enabled is
// 1.
int CC5TPSLinearDimensionInside::PlaceAngularValue(DimPoint p1, DimPoint p2, DimPoint c, double offset, int t,
                                                   int position, const ExtensionLineInfo& el, int enabled,
                                                   double* angle, int* angleClass) {
  const double a1 = PolarAngle(p1, c) * kDegrees;
  const double a2 = PolarAngle(p2, c) * kDegrees;
  if (t != 4 || enabled != 1) return 6;
  const double r = Distance2D(c, p1);
  double m = (a1 + a2) / 2.0;
  // A line on its centre gives no angle (classified -1).
  const double shift = r != 0.0 ? offset / r * kDegrees : std::numeric_limits<double>::quiet_NaN();
  // The order of the ends sets the sign of the shift. Ends at 0 and 90 degrees with r = 100 and
  // offset 10 give 45 - 5.73 = 39.27 degrees.
  m = a2 <= a1 ? m + shift : m - shift;
  const int q = ClassifyAngle(m);
  if (angle != nullptr) *angle = m;
  if (angleClass != nullptr) *angleClass = q;
  const bool front = position == 0 || position == 1;
  const bool back = position == 2 || position == 3;
  const bool shown = (front && el.SecondShown == 1) || (back && el.FirstShown == 1);
  // The upper half and the horizontal directions use one pairing of anchors; the remaining classes
  // swap it, so the same extension line gives the opposite anchor below the centre.
  if (OneOf(q, {1, 2, 5, 6, 7})) return shown ? 3 : 9;
  return shown ? 9 : 3;
}

// Moves the line ends in place by the funnel length, so whatever is measured on the line
// afterwards includes the funnels.
void CC5TPSLinearDimensionInside::ApplyFunnel(DimPoint* p1, DimPoint* p2, const ExtensionLineInfo& el, double scale,
                                              int* side, int* xRel, int* yRel) {
  const double lf = el.FunnelLength;
  const int inside = el.FunnelInside;
  const int fm = el.FunnelMode;
  bool flipped = false;
  // Inside funnels need one length, or two in mode 2. On a line of 10 with two funnels of 6 they
  // do not fit, and the exclusive or with 3 swaps sides 1 and 2.
  if (inside == 1 && Distance2D(*p1, *p2) < (fm == 2 ? 2.0 * lf : lf)) {
    *side ^= 3;
    flipped = true;
  }
  const double a = std::atan2(p2->y - p1->y, p2->x - p1->x);
  const double e = std::asin(1e-6);
  // The half-plane is tilted by a tiny angle so that the verticals are decided cleanly: straight
  // up counts as near, straight down does not.
  const bool near = e - kPi / 2.0 < a && a < e + kPi / 2.0;
  const double ux = std::cos(a) * lf * scale;
  const double uy = std::sin(a) * lf * scale;
  // Mode 2 moves both ends. Mode 0 picks the left end, or the lower one of a vertical line, and
  // mode 1 the opposite end, whichever of p1 and p2 that is. Inside 0 lengthens the line and 1
  // shortens it.
  if (fm == 2 || (fm == 0 && near) || (fm == 1 && !near)) {
    if (inside == 0) {
      p1->x -= ux, p1->y -= uy;
    } else if (inside == 1) {
      p1->x += ux, p1->y += uy;
    }
  }
  if (fm == 2 || (fm == 1 && near) || (fm == 0 && !near)) {
    if (inside == 0) {
      p2->x += ux, p2->y += uy;
    } else if (inside == 1) {
      p2->x -= ux, p2->y -= uy;
    }
  }
  // The caller took these relations before the ends moved; they are refreshed only when the
  // funnels did not fit.
  if (flipped) {
    *xRel = Relation(p2->x, p1->x);
    *yRel = Relation(p2->y, p1->y);
  }
}

// Replaces the anchor in alt only when the short-line codes ask for it; otherwise the caller's
// choice stands. The new anchor depends on whether a reference x lies beyond p2.
void CC5TPSLinearDimensionInside::ApplyShortLine(DimPoint p1, DimPoint p2, const DimensionPlacementContext& ctx,
                                                 int* alt) {
  const DimensionShortLineInfo& s = ctx.shortLine;
  if (ctx.shortLineFlag != 1 || s.Code0 != 0 || s.Code1 != 1) return;
  double x = s.Real3;
  if (s.Code2 == 1) {
    const double a2[2] = {p1.x, p1.y};
    const double b2[2] = {p2.x, p2.y};
    const double d = MathComputeDistance(2, a2, b2);
    // The radius is the distance less 35, but at least a hundredth of it, so it never turns
    // negative: 100 gives 65, 20 gives 0.2.
    const double rr = d - 35.0 > d / 100.0 ? d - 35.0 : d / 100.0;
    const double a = std::atan2(p2.y - p1.y, p2.x - p1.x);
    // The turn spans an arc of 17.5 at that radius, capped at a quarter turn. The cap also covers
    // a radius of 0, which would otherwise be a divisor.
    const double delta = rr * kPi / 2.0 <= 17.5 ? kPi / 2.0 : 17.5 / rr;
    double b = delta + a;
    if ((b > kPi / 2.0 && a < kPi / 2.0) || (b > -kPi / 2.0 && a < -kPi / 2.0)) b = (delta - a) + kPi;
    x = std::cos(b) * rr + p1.x;
  }
  *alt = x > p2.x ? 3 : 9;
}

// Sides 1 and 2 give opposite answers, and types 2 and 9 reverse both. With p2 to the right of p1,
// side 2 gives 1 for type 3 but 0 for type 2; any other side gives 0.
int CC5TPSLinearDimensionInside::IsValueSideFlipped(DimPoint p1, DimPoint p2, int side, int t, int dimStyle0) {
  if (dimStyle0 != 1 || t == 4) return 0;
  const bool after = p2.x > p1.x || (p2.x == p1.x && p2.y > p1.y);
  const bool reversed = t == 2 || t == 9;
  if (side == 2) return (reversed ? !after : after) ? 1 : 0;
  if (side == 1) return (reversed ? after : !after) ? 1 : 0;
  return 0;
}

// Computes everything in locals and writes out only at the end, so an early return leaves the
// caller's record untouched. The mode picks the branch; offsets along the line are measured from
// its middle, which is why the half length H enters them.
void CC5TPSLinearDimensionInside::ComputeValuePlacement(const DimensionPlacementInput& in,
                                                        const DimensionPlacementContext& ctx,
                                                        DimensionLineInfo* out) {
  double offX = 0.0, offY = 0.0, ang = 0.0, ta = 0.0;
  int anchor = 6, flag = 0, alt = 0;
  bool zeroTextAngle = false;
  const int K = ctx.K;
  const double G = K >= 7 && K <= 10 ? 1.0 : 5.0;
  const int L = ctx.L;
  const int t = in.t;
  const ExtensionLineInfo& EL = ctx.EL;
  DimPoint P1 = in.P1, P2 = in.P2;
  const DimPoint C = in.C;
  int side = in.side;
  int xRel = Relation(P2.x, P1.x);
  int yRel = Relation(P2.y, P1.y);
  int e1 = 0, e2 = 0;
  ExtensionLineVisibility(EL, &e1, &e2);
  // Becomes 0 only when the extension line relevant to the type is visible and its second point
  // lies higher than P2, or level and further right. It uses P2 before any funnel moves it.
  int above = 1;
  if ((t == 6 || t == 7 || t == 8 ? e2 : e1) != 0) {
    const double qx = EL.SecondMathPoint[0], qy = EL.SecondMathPoint[1];
    above = qy > P2.y || (qy == P2.y && qx > P2.x) ? 0 : 1;
  }
  const int S = ctx.S;
  const double scale = ctx.scale;
  // Must come before H, the midpoint and D, which are all measured on the moved ends.
  if (EL.HasFunnel == 1) ApplyFunnel(&P1, &P2, EL, scale, &side, &xRel, &yRel);
  const int pos = ctx.pos;
  const int st = ctx.st;
  double O = ctx.O;
  const bool front = pos == 0 || pos == 1;
  const bool back = pos == 2 || pos == 3;
  double H = 0.0;
  if (t == 3 && (st == 6 || st == 7)) {
    H = in.M / 2.0;
  } else if (t == 4 || t == 21 || (t == 22 && (st == 6 || st == 7))) {
    // A local copy, because ArcLength may write the computed angle back.
    double angle = in.M;
    H = ArcLength(P1, P2, C, &angle) / 2.0;
  } else {
    H = Distance2D(P1, P2) / 2.0;
  }
  const DimPoint mid = Midpoint2D(P1, P2);
  // Direction from the midpoint to P1 in degrees, measured from the positive x axis: for P1 (0, 0)
  // and P2 (10, 0) it is 180. Adding a text angle gives the direction that is classified for the
  // anchor.
  const double D = AngleAroundCentre({mid.x + 10.0, mid.y}, P1, mid) * kDegrees;
  // For these types the position code, not the side, decides the sign of the offset along the
  // line.
  const bool semantic = OneOf(t, {5, 23, 6, 7, 8}) || (OneOf(t, {0, 10, 11, 12}) && S == 1) || (t == 9 && in.Sub == 1);

  if (in.mode == 2 || in.mode == 3) {
    if (in.mode == 3) {
      offX = scale * in.R7;
      // An offset this close to zero counts as not given, and the document's fallback takes its
      // place.
      if (Within(O, 0.001)) O = ctx.float19;
      offY = O * scale;
    } else {
      if (Within(O, 0.001)) O = ctx.float20;
      offX = O * scale;
    }
    ang = in.B0;
    if (OneOf(t, {6, 7, 8}) || (OneOf(t, {0, 10, 11, 12}) && S == 1)) {
      flag = front ? 1 : 0;
      ang = FoldValueAngle(ang, flag, above, P1, P2);
    } else if (t == 9 || ((t == 5 || t == 23) && front)) {
      flag = 1;
      ang += 180.0;
    } else if ((t == 5 || t == 23) && back) {
      flag = 0;
    } else {
      if (L == 3) ang = 180.0 - ang;
      // The same direction test as in FoldValueAngle with A = 0, written with the relations;
      // coinciding ends match neither case here and keep the angle.
      if ((xRel == 1 && above == 1) || (xRel == 0 && above == 0) || (xRel == 2 && yRel == 0 && above == 1) ||
          (xRel == 2 && yRel == 1 && above == 0)) {
        ang = 360.0 - ang;
      }
    }
    const int q = ClassifyAngle(D + ang);
    anchor = HandRule(q, anchor);
    if (in.mode == 3) {
      if (in.Ref == 0 || in.Ref == 1) {
        if (in.Ori == 0) {
          anchor = 3;
          if (OneOf(q, {2, 3, 7})) offY = -offY, anchor = 9;
        } else if (in.Ori == 1) {
          // Here the anchor is 9 for every class, and only the offset changes sign in the lower
          // half.
          if (OneOf(q, {3, 4, 8})) offY = -offY;
          anchor = 9;
        }
      } else if (in.Ref == 2) {
        if (in.Ori == 0) {
          ta = 0.0;
          if (flag == 1) offY = -offY;
        } else if (in.Ori == 1) {
          ta = 90.0;
        } else if (in.Ori == 2) {
          ta = in.F;
        }
        if (OneOf(t, {9, 5, 23})) {
          if (flag == 1) ta += 180.0;
        } else {
          ta = FoldValueAngle(ta, flag, above, P1, P2);
        }
        anchor = HandRule(ClassifyAngle(D + ta), anchor);
        // The turned ta was needed only to choose the anchor; the stored text angle is zero for
        // this orientation.
        if (in.Ori == 0) zeroTextAngle = true;
      }
    }
    if (!ReduceAngle(&ang)) return;
  } else if (in.mode == 1) {
    if (t == 4) {
      double m = 0.0, a = 0.0;
      int q = -1;
      if (S == 1) {
        // R5 is turned into a distance from the middle: with H = 50 and a scaled R5 of 30, front
        // gives -20 and back -80.
        if (front) offX = scale * in.R5 - H;
        if (back) offX = -(scale * in.R5 + H);
        if (EL.FirstShown == 1) offX = -offX;
        anchor = PlaceAngularValue(P1, P2, C, offX, t, ctx.layoutPosition, EL, S, &m, &q);
        if ((EL.FirstShown == 1 && front) || (EL.SecondShown == 1 && back)) {
          alt = 2;
        } else if ((EL.FirstShown == 1 && back) || (EL.SecondShown == 1 && front)) {
          alt = 1;
        } else {
          alt = side;
        }
        a = m;
      } else {
        alt = side;
        const double scaled = scale * in.R5;
        // The arc offset is a whole number: nothing is placed when it cannot be one.
        if (!FitsInt32(scaled)) return;
        // Only the angle uses the truncated number; offX keeps the fraction, so 12.7 moves the
        // angle by an arc of 12 and offX by 12.7 + H.
        const int n = static_cast<int>(scaled);
        offX = scaled + H;
        if (side == 2) {
          offX = -offX;
          m = ArcAngleWithOffset(n, P2, C, true);
        } else if (side == 1) {
          m = ArcAngleWithOffset(n, P1, C, false);
        } else {
          m = 0.0;
        }
        a = m * kDegrees;
        q = ClassifyAngle(a);
      }
      if (Within(O, 0.001)) O = ctx.float19;
      if (in.Ref == 2) {
        offY = O * scale;
        if (in.Ori == 0) {
          ta = 0.0;
          if (alt == 2) offY = -offY;
        } else if (in.Ori == 1) {
          ta = 90.0;
        } else if (in.Ori == 2) {
          ta = in.F;
        }
        if (alt == 2) ta = 180.0 - ta;
        // Subtracting 90 turns the radial direction into the tangent at the value: at the top of
        // the arc, a = 90 and ta = 0 give class 5 and anchor 3.
        anchor = HandRule(ClassifyAngle(a - 90.0 + ta), anchor);
        if (in.Ori == 0) zeroTextAngle = true;
      } else if (in.Ref == 0 || in.Ref == 1) {
        if (in.Ori == 0) {
          if (IsRightHand(q)) anchor = 3, offY = O * scale;
          if (IsLeftHand(q)) anchor = 9, offY = -(O * scale);
        } else if (in.Ori == 1) {
          if (OneOf(q, {1, 2, 5, 6, 7})) anchor = 3, offY = O * scale;
          if (OneOf(q, {3, 4, 8})) anchor = 9, offY = -(O * scale);
        }
      }
      ang = a;
    } else {
      if (semantic) {
        if (front) flag = 0, offX = scale * in.R5 - H;
        if (back) flag = 1, offX = -(scale * in.R5 + H);
      } else {
        offX = scale * in.R5 + H;
        const bool p2After = P2.x > P1.x || (P2.x == P1.x && P2.y > P1.y);
        const bool p1After = P1.x > P2.x || (P1.x == P2.x && P1.y > P2.y);
        // Both assignments belong to the condition through the comma. The flag records the
        // reversal for the offset sign, text angle and anchor below.
        if ((side == 2 && p2After) || (side == 1 && p1After)) offX = -offX, flag = 1;
      }
      if (Within(O, 0.001)) O = ctx.float19;
      offY = O * scale;
      if (in.Ref == 0 || in.Ref == 1) {
        if (in.Ori == 0) {
          anchor = 3;
          if ((flag == 0 && P2.x > P1.x) || (flag == 1 && P1.x > P2.x)) offY = -offY, anchor = 9;
        } else if (in.Ori == 1) {
          anchor = 3;
          if ((flag == 0 && P2.y > P1.y) || (flag == 1 && P1.y > P2.y)) offY = -offY, anchor = 9;
        } else {
          anchor = 6;
        }
      } else {
        if (in.Ori == 0) {
          ta = 0.0;
          if (flag == 1) offY = -offY;
        } else if (in.Ori == 1) {
          ta = 90.0;
        } else if (in.Ori == 2) {
          ta = in.F;
        }
        if (OneOf(t, {5, 9, 23})) {
          if (flag == 1) ta += 180.0;
        } else {
          ta = FoldValueAngle(ta, flag, above, P1, P2);
        }
        // Unlike HandRule, this gives 9 for an unclassified angle as well.
        anchor = IsRightHand(ClassifyAngle(D + ta)) ? 3 : 9;
        if (in.Ori == 0) zeroTextAngle = true;
      }
    }
  } else if (in.mode == 0) {
    anchor = 6;
    alt = 6;
    if (L == 3) {
      // A near-zero offset is replaced by G: with K = 4 the text sits (5 + 10) * scale from the
      // line.
      const double o = -0.0001 <= O && O <= 0.0001 ? G : O;
      offX = 0.0;
      offY = (o + 10.0) * scale;
      anchor = above == 1 ? 2 : 8;
    } else if (t == 4 && S == 1) {
      if (front) offX = O * scale - H;
      if (back) offX = -(O * scale + H);
      if (EL.FirstShown == 1) offX = -offX;
      anchor = PlaceAngularValue(P1, P2, C, offX, t, ctx.layoutPosition, EL, S, nullptr, nullptr);
    } else if (semantic) {
      if (front) {
        alt = 9;
        offX = O * scale - H;
        if (P2.x < P1.x) alt = 3;
      } else if (back) {
        alt = 3;
        offX = -(O * scale + H);
        if (P2.x < P1.x) alt = 9;
      }
      // Runs after the front and back choice so that a short line can override it.
      ApplyShortLine(P1, P2, ctx, &alt);
      anchor = alt;
    } else {
      const bool big = O <= -0.001 || O >= 0.001;
      if (pos == 0) offX = big ? -O : 0.0;
      if (pos == 3) offX = big ? O : 0.0;
      if (pos == 2) {
        if (Within(O, 0.001)) O = ctx.float18;
        offX = O + H;
        anchor = xRel == 0 || (xRel == 2 && yRel == 1) ? 3 : 9;
      }
      if (pos == 1) offX = -O;
      if (t == 2 || t == 9) {
        offX = -offX;
        if (pos == 2) anchor = 3;
      }
      // A second negation, which for types 2 and 9 can cancel the one just made.
      if (IsValueSideFlipped(P1, P2, side, t, ctx.dimStyle0) == 1) offX = -offX;
    }
  }

  // For these standards the anchors 3, 6 and 9 move to 2, 5 and 8; the 2 or 8 set by layout 3 is
  // already in that group and stays.
  if (K == 0 || K == 1 || K == 2) {
    if (anchor == 3) anchor = 2;
    else if (anchor == 9) anchor = 8;
    else if (anchor == 6) anchor = 5;
  }
  // Has to precede the first write to out, so that a failure leaves no half-filled record.
  if (!ReduceAngle(&ta)) return;
  out->ValueOffset[0] = offX;
  out->ValueOffset[1] = offY;
  out->ValueAngle = ang;
  out->TextAngle = zeroTextAngle ? 0.0 : ta;
  out->Anchor = anchor;
}
