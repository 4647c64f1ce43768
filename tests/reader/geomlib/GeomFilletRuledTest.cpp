// Circular-section fillets (216), proxy fillets (241), ruled surfaces (243)
// and the draft, chamfer and spec surfaces (242, 244, 251) built byte
// by byte: the section choice at its thresholds, a circular fillet between two
// perpendicular planes, ellipse sections with exact derivatives, a ruled
// surface between parallel rails, the codes of the proxies, and the records
// that must be refused or that do not evaluate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/geomlib/GeomFillets.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/GeomRuled.h"
#include "reader/geomlib/GeomSpecSurfaces.h"
#include "tests/reader/file/CgmRecordFixtures.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::cgm::Int;
using test::cgm::Out;
using test::geom::Table;

namespace {

constexpr double kPi = 3.141592653589793;

// Writes a 16-bit code in the form the level uses. The byte 0x08 goes first at level 22 and from
// level 24 up, so a code takes three bytes there and two at levels 21 and 23.
Out& Short(Out& o, int level, std::uint16_t v) {
  if (level == 22 || level >= 24) return o.U8(0x08).U16(v);
  return o.U16(v);
}

// Channel values, first and second derivatives at u.
using Channels = std::function<void(double u, double* value, double* d1, double* d2)>;

// The header, knots and channels of a channel record (216, 243).
void ChannelPart(Out& o, int level, const std::vector<double>& knots, int channels, const Channels& f) {
  // The order of the writes below is the record layout. Each level has its own extra fields
  // between the knot count and the multiplicities, so a shifted or forgotten field makes all later
  // values read from wrong bytes.
  Int(o, level, 77);  // header integer
  Int(o, level, 5);   // degree
  // Levels below 22 carry two zero words here, level 22 carries them in compact form, and from
  // level 23 they are gone.
  if (level == 22) o.Compact(0).Compact(0);
  if (level < 22) o.U32(0).U32(0);
  Int(o, level, static_cast<std::int32_t>(knots.size()));
  if (level >= 25) o.U8(4);
  else if (level >= 23) o.U8(1);
  else Int(o, level, 0);
  for (double k : knots) o.F64(k);
  // Levels 23 and 24 alone have one more byte between the knots and the multiplicities; level 25
  // and later go straight on.
  if (level == 23 || level == 24) o.U8(0);
  // End knots get multiplicity 6, degree plus one, and inner knots get 1. Knots {0, 0.5, 2}
  // therefore expand to 6 + 1 + 6 = 13 entries, the knot vector length the tests expect.
  for (std::size_t k = 0; k < knots.size(); ++k) Int(o, level, k == 0 || k + 1 == knots.size() ? 6 : 1);
  std::vector<double> v(static_cast<std::size_t>(channels)), d1(v), d2(v);
  // The table is ordered by derivative first, then knot, then channel: all values, then all first
  // derivatives, then all second derivatives. Value, slope and second derivative at both ends of a
  // segment give six conditions, just enough for one polynomial of degree 5, so the quadratic
  // channels used here come back exactly.
  for (int order = 0; order < 3; ++order) {
    for (double t : knots) {
      f(t, v.data(), d1.data(), d2.data());
      for (int c = 0; c < channels; ++c) o.F64(order == 0 ? v[c] : order == 1 ? d1[c] : d2[c]);
    }
  }
}

// Builds a whole 216 payload from ten channels: start point, end point and centre with three each,
// then the angle. L is written twice, as the upper v bound and as the section length, so v runs
// from 0 to L.
Bytes Fillet(int level, const std::vector<double>& knots, const Channels& f, double L, bool points = false) {
  Out o;
  ChannelPart(o, level, knots, 10, f);
  o.F64(0).F64(0).F64(0).F64(L).F64(L);  // reserved doubles, v min, v max, section length
  Int(o, level, 3);
  o.F64(0).F64(0);
  Short(o, level, 1);
  // This byte announces the optional block of three doubles per knot. When it is 0 the record ends
  // here.
  o.U8(points ? 1 : 0);
  if (points)
    for (std::size_t k = 0; k < 3 * knots.size(); ++k) o.F64(double(k));
  return o.b;
}

// A point channel triple: p(u) = base + u dir + u^2 bend.
void Quadratic(const double base[3], const double dir[3], const double bend[3], double u, double* v, double* d1,
               double* d2) {
  // Fills three neighbouring channels. Callers pass v + 3 and v + 6, with the same offset on d1
  // and d2, to place further points in the same arrays.
  for (int j = 0; j < 3; ++j) {
    v[j] = base[j] + u * dir[j] + u * u * bend[j];
    d1[j] = dir[j] + 2 * u * bend[j];
    d2[j] = 2 * bend[j];
  }
}

double Distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Derivatives against central differences of the evaluator itself.
template <class Eval>
void CheckDerivatives(Eval eval, double u, double v, double tol) {
  // First derivatives are compared with differences of points, second derivatives with differences
  // of the evaluator's own first derivatives. That avoids dividing by the square of the step,
  // which would amplify rounding. An ASSERT failing here returns from this helper and not from the
  // calling test.
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  ASSERT_EQ(eval(u, v, P, Pu, Pv, Puu, Puv, Pvv), 0);
  // With this step the truncation error is of the order of 1e-10 and the rounding error about
  // 1e-11 for values near 1, both far below the 1e-6 the callers allow. The chosen u must lie
  // farther than the step from a knot, so that both samples use the same segment.
  const double h = 1e-5;
  double a[3], b[3], au[3], bu[3], av[3], bv[3];
  ASSERT_EQ(eval(u + h, v, a, au, av, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(eval(u - h, v, b, bu, bv, nullptr, nullptr, nullptr), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Pu[k], (a[k] - b[k]) / (2 * h), tol) << k;
    EXPECT_NEAR(Puu[k], (au[k] - bu[k]) / (2 * h), tol) << k;
    EXPECT_NEAR(Puv[k], (av[k] - bv[k]) / (2 * h), tol) << k;
  }
  ASSERT_EQ(eval(u, v + h, a, au, av, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(eval(u, v - h, b, bu, bv, nullptr, nullptr, nullptr), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Pv[k], (a[k] - b[k]) / (2 * h), tol) << k;
    EXPECT_NEAR(Pvv[k], (av[k] - bv[k]) / (2 * h), tol) << k;
  }
}

// Adapts one record to the signature CheckDerivatives expects. The table is captured by reference,
// so it must outlive the returned callable.
auto FilletEval(const Table& t, int i) {
  return [&t, i](double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv, double* Pvv) {
    return CgmEvalFilletCR(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, &t.c);
  };
}

}  // namespace

TEST(GeomFilletTest, SectionChoiceAtItsThresholds) {
  struct Case {
    double s, theta, ra, rb;
    int kind;
  };
  // The cases pin down these rules. A section is linear if |s| is at most 1e-5 with theta below
  // 0.001, if theta is at most 1e-7, or if a radius is below 1e-14. It is circular if the angles
  // and the radii each agree to about 1e-12. It is an axis ellipse if |s| is within about 1e-7 of
  // a right angle, and a general ellipse otherwise.
  const double h = kPi / 2;
  const Case cases[] = {
      {1e-5, 0.00099, 1, 1, kCgmSectionLinear},       {-1e-5, 0.00099, 1, 1, kCgmSectionLinear},
      {1.01e-5, 0.00099, 1, 1, kCgmSectionEllipse},    {1e-5, 0.001, 1, 1, kCgmSectionEllipse},
      {0.5, 1e-7, 1, 1, kCgmSectionLinear},            {0.5, 1.01e-7, 1, 1, kCgmSectionEllipse},
      {0.5, 0.5, 9.9e-15, 1, kCgmSectionLinear},       {0.5, 0.5, 1, 9.9e-15, kCgmSectionLinear},
      {0.5, 0.5, 1e-14, 1e-14, kCgmSectionCircular},   {1.0, 1.0 + 5e-13, 1, 1, kCgmSectionCircular},
      {1.0, 1.0 + 2e-12, 1, 1, kCgmSectionEllipse},    {1.0, 1.0, 1, 1 + 5e-13, kCgmSectionCircular},
      {1.0, 1.0, 1, 1 + 2e-12, kCgmSectionEllipse},    {h + 5e-8, 1.0, 1, 1, kCgmSectionAxisEllipse},
      {-h, 1.0, 2, 1, kCgmSectionAxisEllipse},          {h + 2e-7, 1.0, 1, 1, kCgmSectionEllipse},
      {h, h, 1, 1, kCgmSectionCircular},
  };
  // The last case meets both the circular and the axis rule and must come out circular, so the
  // circular test has to be made before the right-angle test.
  for (const Case& k : cases) {
    EXPECT_EQ(CgmChooseFilletSection(k.s, k.theta, k.ra, k.rb), k.kind) << k.s << " " << k.theta << " " << k.ra;
  }
  struct Pick {
    double l1, l2, e1, e2;
    int choice;
  };
  // A candidate counts only if its l is above 1e-30: 1e-29 passes and 1e-30 does not. If both
  // count, the smaller e wins and a tie goes to the first; if neither counts, the choice is 0. In
  // the first pick e2 = 9 is larger than e1, yet 2 is chosen because l1 = 0 rules out the first.
  for (const Pick& p : {Pick{0, 1, 0, 9, 2}, Pick{-1, 1e-29, 0, 0, 2}, Pick{1, 0, 9, 0, 1}, Pick{1e-30, 1e-30, 0, 0, 0},
                        Pick{-1, -1, 0, 0, 0}, Pick{1, 1, 0.5, 0.25, 2}, Pick{1, 1, 0.25, 0.25, 1},
                        Pick{1, 1, 0.25, 0.5, 1}}) {
    EXPECT_EQ(CgmSelectEllipseSolution(p.l1, p.l2, p.e1, p.e2), p.choice) << p.l1 << " " << p.l2;
  }
}

TEST(GeomFilletTest, CircularFilletBetweenPerpendicularPlanes) {
  // Radius 3 between the planes y = 0 and x = 0: centre (3, 3, z(u)), start
  // (3, 0, z), end (0, 3, z), quarter-turn angle; z(u) = 2 u + u^2.
  const double r = 3;
  // Start, end and centre share the same motion along z, so the section keeps its shape and only
  // moves up: at u = 0.5 it lies at z = 1 + 0.25 = 1.25.
  const Channels f = [r](double u, double* v, double* d1, double* d2) {
    const double dir[3] = {0, 0, 2}, bend[3] = {0, 0, 1};
    const double start[3] = {r, 0, 0}, end[3] = {0, r, 0}, centre[3] = {r, r, 0};
    Quadratic(start, dir, bend, u, v, d1, d2);
    Quadratic(end, dir, bend, u, v + 3, d1 + 3, d2 + 3);
    Quadratic(centre, dir, bend, u, v + 6, d1 + 6, d2 + 6);
    // The stored angle equals the true angle between the two radii, and both radii are 3. Both
    // agreements are needed for the circular section expected below.
    v[9] = kPi / 2;
    d1[9] = d2[9] = 0;
  };
  // These levels reach each branch of Short and ChannelPart. Level 25 also carries the optional
  // point block, which must not change the results.
  for (int level : {21, 22, 23, 24, 25, 30}) {
    Table t(level);
    const int i = t.Add(216, Fillet(level, {0, 0.5, 2}, f, 2.0, level == 25));
    ASSERT_EQ(CgmDecodeFilletCR(i, &t.c), 0) << level;
    EXPECT_EQ(CgmGetFilletCRKind(i, &t.c), 1);
    EXPECT_EQ(CgmGetFilletCRSegmentCount(i, &t.c), 2);
    EXPECT_EQ(CgmGetFilletCRKnotVectorLength(i, &t.c), 13);
    double x = 0;
    // Both lengths read 2.0 but come from different fields: the section length is the L passed to
    // Fillet, and the u maximum is the last knot.
    ASSERT_EQ(CgmGetFilletCRSectionLength(i, &x, &t.c), 0);
    EXPECT_EQ(x, 2.0);
    ASSERT_EQ(CgmGetFilletCRUMax(i, &x, &t.c), 0);
    EXPECT_EQ(x, 2.0);
    for (double u : {0.0, 0.3, 0.5, 1.1, 2.0}) {
      EXPECT_EQ(CgmGetFilletCRSectionAt(i, u, &t.c), kCgmSectionCircular);
      const double centre[3] = {r, r, 2 * u + u * u};
      for (double v : {0.0, 0.25, 1.0, 1.7, 2.0}) {
        double P[3];
        ASSERT_EQ(CgmEvalFilletCR(i, u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
        // A constant distance of 3 from the centre at inner v values shows an arc; a straight
        // chord would pass the centre at about 2.12 halfway.
        EXPECT_NEAR(Distance(P, centre), r, 1e-9) << u << " " << v;
        EXPECT_NEAR(P[2], centre[2], 1e-9);
      }
      double P[3];
      // The ends of the v range must meet the two planes: v = 0 gives the start point (3, 0) and v
      // = L = 2 gives the end point (0, 3).
      CgmEvalFilletCR(i, u, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c);
      EXPECT_NEAR(P[0], r, 1e-12);
      EXPECT_NEAR(P[1], 0, 1e-12);
      CgmEvalFilletCR(i, u, 2.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c);
      EXPECT_NEAR(P[0], 0, 1e-12);
      EXPECT_NEAR(P[1], r, 1e-12);
    }
    CheckDerivatives(FilletEval(t, i), 0.7, 0.8, 1e-6);
    // Coefficients of the centre's z on segment 2 (from u = 0.5): 1.25 + 3 h + h^2.
    double cx[6], cy[6], cz[6];
    // Segments are numbered from 1, and coefficients are in ascending powers of the distance from
    // the segment's first knot. With two segments, number 3 is refused with -1.
    ASSERT_EQ(CgmGetFilletCRCentreCoefficients(i, 2, cx, cy, cz, &t.c), 0);
    EXPECT_NEAR(cz[0], 1.25, 1e-12);
    EXPECT_NEAR(cz[1], 3.0, 1e-12);
    EXPECT_NEAR(cz[2], 1.0, 1e-12);
    EXPECT_NEAR(cx[0], r, 1e-12);
    EXPECT_EQ(CgmGetFilletCRCentreCoefficients(i, 3, cx, cy, cz, &t.c), -1);
    double ca[6];
    ASSERT_EQ(CgmGetFilletCRAngleCoefficients(i, 1, ca, &t.c), 0);
    EXPECT_NEAR(ca[0], kPi / 2, 1e-15);
    // Locate is not clamped.
    double local = 0;
    // Outside the knots the nearest end segment is taken and the local parameter simply runs on: u
    // = -1 gives -1 - 0 = -1 in segment 1, and u = 3 gives 3 - 0.5 = 2.5 in segment 2.
    EXPECT_EQ(CgmLocateFilletCRSegment(i, -1.0, &local, &t.c), 1);
    EXPECT_EQ(local, -1.0);
    EXPECT_EQ(CgmLocateFilletCRSegment(i, 3.0, &local, &t.c), 2);
    EXPECT_EQ(local, 2.5);
    std::vector<double> knots;
    EXPECT_EQ(CgmCopyFilletCRKnotVector(i, &knots, &t.c), 13);
    // The same section gets code 0 with 1e-3 and code 2 with 1000, so the answer depends on the
    // third argument as well as on the shape.
    EXPECT_EQ(CgmClassifyFilletCRSection(i, 0.5, 1e-3, &t.c), 0);
    EXPECT_EQ(CgmClassifyFilletCRSection(i, 0.5, 1000, &t.c), 2);
  }
}

TEST(GeomFilletTest, EllipseSectionsWithExactDerivatives) {
  struct Case {
    double s;         // stored angle
    double endAngle;  // of b from a
    double rb;
    int kind;
  };
  // The tests run at u = 0.4, where |a| = 2 + 0.2 = 2.2 and |b| = rb + 0.04. The first case has
  // matching angles, but 2.2 against 1.04 rules out a circle, and the stored right angle then
  // selects the axis ellipse. The last two store angles that differ from endAngle and are not
  // right angles, which leaves the general ellipse.
  for (const Case& k : {Case{kPi / 2, kPi / 2, 1.0, kCgmSectionAxisEllipse},
                        Case{-kPi / 2, kPi / 2, 1.0, kCgmSectionAxisEllipse},
                        Case{1.0, 1.2, 1.5, kCgmSectionEllipse}, Case{1.4, 1.1, 0.8, kCgmSectionEllipse}}) {
    // Centre on the z axis; a along x with |a| = 2 + u / 2; b in the xy plane
    // at endAngle with a length growing as u^2 / 4.
    const Channels f = [k](double u, double* v, double* d1, double* d2) {
      const double c = std::cos(k.endAngle), s = std::sin(k.endAngle);
      const double start[3] = {2, 0, 0}, sdir[3] = {0.5, 0, 1}, none[3] = {0, 0, 0};
      // The bend lies along b itself, so b keeps its direction and only its length changes with u.
      // The u derivatives therefore include a change of shape and not just a shift along z.
      const double end[3] = {k.rb * c, k.rb * s, 0}, edir[3] = {0, 0, 1}, ebend[3] = {0.25 * c, 0.25 * s, 0};
      const double centre[3] = {0, 0, 0}, cdir[3] = {0, 0, 1};
      Quadratic(start, sdir, none, u, v, d1, d2);
      Quadratic(end, edir, ebend, u, v + 3, d1 + 3, d2 + 3);
      Quadratic(centre, cdir, none, u, v + 6, d1 + 6, d2 + 6);
      v[9] = k.s;
      d1[9] = d2[9] = 0;
    };
    Table t(22);
    const int i = t.Add(216, Fillet(22, {0, 1}, f, 1.5));
    ASSERT_EQ(CgmDecodeFilletCR(i, &t.c), 0);
    EXPECT_EQ(CgmGetFilletCRSectionAt(i, 0.4, &t.c), k.kind) << k.s;
    // The start point is the section's v = 0; every point lies in the section plane.
    double P[3];
    ASSERT_EQ(CgmEvalFilletCR(i, 0.4, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
    EXPECT_NEAR(P[0], 2.2, 1e-12);
    EXPECT_NEAR(P[1], 0.0, 1e-12);
    for (double v : {0.3, 0.9, 1.5}) {
      ASSERT_EQ(CgmEvalFilletCR(i, 0.4, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
      // Start, end and centre all rise by 1 per unit of u, so the section plane at u = 0.4 is z =
      // 0.4.
      EXPECT_NEAR(P[2], 0.4, 1e-12);
    }
    if (k.kind == kCgmSectionAxisEllipse && k.s > 0) {
      // The axis ellipse ends at the end point when the angles agree (a
      // negative stored angle reverses the plane normal: it ends opposite).
      ASSERT_EQ(CgmEvalFilletCR(i, 0.4, 1.5, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
      EXPECT_NEAR(P[0], 0.0, 1e-12);
      EXPECT_NEAR(P[1], 1.0 + 0.04, 1e-12);
    }
    CheckDerivatives(FilletEval(t, i), 0.4, 0.7, 1e-6);
  }
}

TEST(GeomFilletTest, LinearSectionAndDegenerateRecords) {
  // Stored angle 0, centre far below: the straight segment from P1 to P2.
  const Channels f = [](double u, double* v, double* d1, double* d2) {
    // The chord is 1 long and seen from 1e4 away, an angle of about 1e-4. That is below 0.001, and
    // with the stored angle 0 the linear rule applies.
    const double start[3] = {-0.5, 0, 0}, end[3] = {0.5, 0, 0}, centre[3] = {0, -1e4, 0}, dir[3] = {0, 0, 1},
                 bend[3] = {0.1, 0, 0};
    Quadratic(start, dir, bend, u, v, d1, d2);
    Quadratic(end, dir, bend, u, v + 3, d1 + 3, d2 + 3);
    Quadratic(centre, dir, bend, u, v + 6, d1 + 6, d2 + 6);
    v[9] = d1[9] = d2[9] = 0;
  };
  Table t(24);
  const int i = t.Add(216, Fillet(24, {0, 1, 2}, f, 4.0));
  ASSERT_EQ(CgmDecodeFilletCR(i, &t.c), 0);
  EXPECT_EQ(CgmGetFilletCRSectionAt(i, 0.5, &t.c), kCgmSectionLinear);
  double P[3], Pvv[3];
  ASSERT_EQ(CgmEvalFilletCR(i, 1.5, 1.0, P, nullptr, nullptr, nullptr, nullptr, Pvv, &t.c), 0);
  // At u = 1.5 the bend adds 0.1 * 2.25 = 0.225, and v = 1 of a section length of 4 covers a
  // quarter of the chord, which has length 1.
  EXPECT_NEAR(P[0], -0.5 + 0.225 + 0.25, 1e-12);
  EXPECT_NEAR(P[2], 1.5, 1e-12);
  // The point is linear in v, so the second derivative must be exactly zero and not merely small.
  EXPECT_EQ(Pvv[0], 0.0);
  CheckDerivatives(FilletEval(t, i), 0.5, 1.0, 1e-6);
  EXPECT_EQ(CgmClassifyFilletCRSection(i, 0.5, 1e-3, &t.c), 2);

  // A zero section length decodes but does not evaluate.
  const int z = t.Add(216, Fillet(24, {0, 1}, f, 0.0));
  ASSERT_EQ(CgmDecodeFilletCR(z, &t.c), 0);
  EXPECT_EQ(CgmEvalFilletCR(z, 0.5, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), kCgmInvalid);
  // A multiplicity past the highest order would size a huge knot vector: refused.
  Bytes huge = Fillet(24, {0, 1}, f, 1.0);
  Out mult;
  mult.Compact(0x40000000);
  Out six;
  six.Compact(6);
  // No value written before the multiplicities is a 6 (77, 5, 2, a byte 1, the knots 0 and 1, a
  // zero byte), so the first match is the first knot's multiplicity. The copy overwrites bytes in
  // place and keeps the record's size.
  const auto at = std::search(huge.begin(), huge.end(), six.b.begin(), six.b.end());
  ASSERT_NE(at, huge.end());
  std::copy(mult.b.begin(), mult.b.end(), at);
  const int many = t.Add(216, huge);
  EXPECT_EQ(CgmDecodeFilletCR(many, &t.c), -1);
  // Fewer than two knots, and every truncation, fail and leave nothing.
  const int one = t.Add(216, Fillet(24, {0}, f, 1.0));
  EXPECT_EQ(CgmDecodeFilletCR(one, &t.c), -1);
  EXPECT_EQ(t.At(one).Data, nullptr);
  // The point block is switched on so that the cuts also fall inside the optional part at the end
  // of the record.
  const Bytes good = Fillet(24, {0, 1}, f, 1.0, true);
  const int cut = t.Add(216, good);
  for (std::size_t n = 0; n < good.size(); ++n) {
    t.Cut(cut, n);
    EXPECT_EQ(CgmDecodeFilletCR(cut, &t.c), -1) << n;
    EXPECT_EQ(t.At(cut).Data, nullptr);
  }
  // Wrong types.
  EXPECT_EQ(CgmEvalFilletCR(cut, 0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), -1);
  EXPECT_EQ(CgmGetFilletCRSegmentCount(cut, &t.c), 0);
  EXPECT_EQ(CgmGetFilletCRKnotVectorLength(cut, &t.c), -1);
  EXPECT_EQ(CgmClassifyFilletCRSection(cut, 0, 1, &t.c), -1);
}

TEST(GeomFilletTest, ProxyFilletValue) {
  struct Case {
    int level;
    bool value;
  };
  for (const Case& k : {Case{22, true}, Case{22, false}, Case{23, true}, Case{21, false}, Case{30, true}}) {
    Out o;
    Short(o, k.level, 4);
    // The second code decides whether a double follows: with 1 the value 2.5 is present, with 2
    // the next code comes at once.
    Short(o, k.level, k.value ? 1 : 2);
    if (k.value) o.F64(2.5);
    Short(o, k.level, 5);
    Short(o, k.level, 6);
    o.F64(7.5);
    Short(o, k.level, 8);
    Short(o, k.level, 9);
    Table t(k.level);
    const int i = t.Add(241, o.b);
    ASSERT_EQ(CgmDecodeFilletRuleDraftChamfer(i, &t.c), 0);
    double x = 0;
    if (k.value) {
      EXPECT_EQ(CgmGetFilletValue(i, &x, &t.c), 0);
      EXPECT_EQ(x, 2.5);
    } else {
      // A record without the value still decodes; only the request for the value fails.
      EXPECT_EQ(CgmGetFilletValue(i, &x, &t.c), kCgmInvalid);
    }
    for (std::size_t n = 0; n < o.b.size(); ++n) {
      t.Cut(i, n);
      EXPECT_EQ(CgmDecodeFillet(i, &t.c), -1);
      EXPECT_EQ(t.At(i).Data, nullptr);
    }
  }
}

TEST(GeomRuledTest, RuledSurfaceBetweenParallelRails) {
  // Rails along d = (1, 1, 0): R1 = O + (u + u^2 / 4) d, R2 = O + w + u d, with w = (0, 0, 2).
  const Channels f = [](double u, double* v, double* d1, double* d2) {
    // Both rails lie in one vertical plane, and only the first one bends, along its own direction.
    // Points with equal u therefore drift apart along d: at u = 2 the first rail is at x = 4 and
    // the second at x = 3.
    const double o[3] = {1, 2, 3}, d[3] = {1, 1, 0}, q[3] = {0.25, 0.25, 0}, o2[3] = {1, 2, 5}, none[3] = {0, 0, 0};
    Quadratic(o, d, q, u, v, d1, d2);
    Quadratic(o2, d, none, u, v + 3, d1 + 3, d2 + 3);
  };
  for (int level : {21, 22, 23, 25}) {
    Out o;
    ChannelPart(o, level, {0, 1, 3}, 6, f);
    // The rails sit at v = 0.5 and v = 2.5, while the record's v range is -1 to 4, so the surface
    // extends past both rails.
    const double vs = 0.5, ve = 2.5;
    o.F64(0).F64(0).F64(-1).F64(4).F64(vs).F64(ve);
    Table t(level);
    const int i = t.Add(243, o.b);
    ASSERT_EQ(CgmDecodeFilletRuleDraftChamfer(i, &t.c), 0) << level;
    double x = 0;
    ASSERT_EQ(CgmGetRuleSurfaceVMin(i, &x, &t.c), 0);
    EXPECT_EQ(x, -1.0);
    ASSERT_EQ(CgmGetRuleSurfaceRulingEnd(i, &x, &t.c), 0);
    EXPECT_EQ(x, ve);
    EXPECT_EQ(CgmGetRuleSurfaceSegmentCount(i, &t.c), 2);
    // This unit vector is perpendicular to both d and w. Its product with O, here (1 - 2) *
    // sqrt(0.5), must be the same for every surface point.
    const double n[3] = {std::sqrt(0.5), -std::sqrt(0.5), 0};
    const double level0 = n[0] * 1 + n[1] * 2;
    for (double u : {-0.5, 0.0, 0.7, 1.0, 2.2, 3.0}) {
      for (double v : {-1.0, 0.5, 1.3, 2.5, 4.0}) {
        double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
        ASSERT_EQ(CgmEvalRuleSurface(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, &t.c), 0);
        EXPECT_NEAR(P[0] * n[0] + P[1] * n[1], level0, 1e-12) << u << " " << v;
        // The share between the rails is not limited to 0..1: v = 4 gives 1.75, so z = 3 + 3.5 =
        // 6.5, and v = -1 gives -0.75.
        const double tt = (v - vs) / (ve - vs);
        const double s1 = u + u * u / 4;
        EXPECT_NEAR(P[0], 1 + s1 + (u - s1) * tt, 1e-12);
        EXPECT_NEAR(P[2], 3 + 2 * tt, 1e-12);
        EXPECT_NEAR(Pv[2], 2 / (ve - vs), 1e-12);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Pvv[k], 0.0);
      }
    }
    double P[3];
    ASSERT_EQ(CgmEvalRuleSurface(i, 2.0, vs, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
    EXPECT_NEAR(P[0], 1 + 2 + 1, 1e-12);
    ASSERT_EQ(CgmEvalRuleSurface(i, 2.0, ve, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
    EXPECT_NEAR(P[0], 1 + 2, 1e-12);
    EXPECT_NEAR(P[2], 5, 1e-12);
    CheckDerivatives(
        [&t, i](double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv, double* Pvv) {
          return CgmEvalRuleSurface(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, &t.c);
        },
        1.7, 0.9, 1e-6);
    double local = 0;
    EXPECT_EQ(CgmLocateRuleSurfaceSegment(i, -2.0, &local, &t.c), 1);
    EXPECT_EQ(local, -2.0);
    double cx[6], cy[6], cz[6];
    // Segment 2 starts at u = 1, where x = 1 + 1 + 0.25 = 2.25 and the slope is 1 + 0.5 = 1.5.
    // Segment 0 is refused below because numbering starts at 1.
    ASSERT_EQ(CgmGetRuleSurfaceRail1Coefficients(i, 2, cx, cy, cz, &t.c), 0);
    EXPECT_NEAR(cx[0], 1 + 1.25, 1e-12);
    EXPECT_NEAR(cx[1], 1.5, 1e-12);
    EXPECT_NEAR(cx[2], 0.25, 1e-12);
    EXPECT_EQ(CgmGetRuleSurfaceRail2Coefficients(i, 0, cx, cy, cz, &t.c), -1);
    std::vector<double> knots;
    EXPECT_EQ(CgmCopyRuleSurfaceKnotVector(i, &knots, &t.c), 13);
  }
  // Equal ruling bounds decode but do not evaluate; truncations fail.
  Out o;
  ChannelPart(o, 22, {0, 1}, 6, f);
  // The last two doubles are the ruling bounds; with both at 1.5 the share between the rails would
  // divide by zero.
  o.F64(0).F64(0).F64(0).F64(1).F64(1.5).F64(1.5);
  Table t(22);
  const int i = t.Add(243, o.b);
  ASSERT_EQ(CgmDecodeRuleSurface(i, &t.c), 0);
  double P[3];
  EXPECT_EQ(CgmEvalRuleSurface(i, 0.5, 1.5, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), kCgmInvalid);
  for (std::size_t n = 0; n < o.b.size(); ++n) {
    t.Cut(i, n);
    EXPECT_EQ(CgmDecodeRuleSurface(i, &t.c), -1);
    EXPECT_EQ(t.At(i).Data, nullptr);
  }
  EXPECT_EQ(CgmEvalRuleSurface(i, 0.5, 1.5, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), -1);
}

TEST(GeomSpecSurfacesTest, DraftChamferAndSpecificationCodes) {
  for (int level : {21, 22, 23, 24, 30}) {
    Table t(level);
    Out draft;
    Short(draft, level, 3);
    // The largest 16-bit value must come back as 65535 and not as -1, so the code may not pass
    // through a signed 16-bit type.
    Short(draft, level, 0xFFFF);
    Out chamfer;
    Short(chamfer, level, 1);
    Short(chamfer, level, 2);
    // The flag is one plain byte at every level, without the 0x08 in front. Its top bit is set, so
    // it also shows that the byte is read as unsigned.
    chamfer.U8(0x81);
    Short(chamfer, level, 4);
    Out spec;
    Short(spec, level, 12);
    spec.F64(1).F64(-2).F64(0.5).F64(9);
    const int d = t.Add(242, draft.b), c = t.Add(244, chamfer.b), s = t.Add(251, spec.b);
    ASSERT_EQ(CgmDecodeFilletRuleDraftChamfer(d, &t.c), 0);
    ASSERT_EQ(CgmDecodeFilletRuleDraftChamfer(c, &t.c), 0);
    ASSERT_EQ(CgmDecodeSpecSurface(s, &t.c), 0);
    const CgmDraftSurfaceData* dd = CgmGetDraftSurfaceData(d, &t.c);
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->Code1, 3);
    EXPECT_EQ(dd->Code2, 0xFFFF);
    EXPECT_EQ(dd->Owned.Arrays[0], nullptr);
    const CgmChamferSurfaceData* cd = CgmGetChamferSurfaceData(c, &t.c);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->Code1, 1);
    EXPECT_EQ(cd->Code2, 2);
    EXPECT_EQ(cd->Flag, 0x81);
    EXPECT_EQ(cd->Code3, 4);
    const CgmSpecSurfaceData* sd = CgmGetSpecSurfaceData(s, &t.c);
    ASSERT_NE(sd, nullptr);
    EXPECT_EQ(sd->Code, 12);
    EXPECT_EQ(sd->Values[3], 9.0);
    for (int k : {d, c, s}) {
      // Cut changes the size stored in the record, so the full size is kept here to bound the loop
      // and to restore the record afterwards.
      const std::size_t full = static_cast<std::size_t>(t.At(k).Size);
      for (std::size_t n = 0; n < full; ++n) {
        t.Cut(k, n);
        // Type 251 has a decoder of its own; 242 and 244 go through the shared entry, which
        // selects by record type.
        const int r = k == s ? CgmDecodeSpecSurface(k, &t.c) : CgmDecodeFilletRuleDraftChamfer(k, &t.c);
        EXPECT_EQ(r, -1) << k << " " << n;
        EXPECT_EQ(t.At(k).Data, nullptr);
      }
      t.Cut(k, full);
    }
  }
  Table t(22);
  // Nothing was added to this table, so index 5 names no record; both the specific decoder and the
  // shared entry must refuse it.
  EXPECT_EQ(CgmDecodeDraftSurface(5, &t.c), -1);
  EXPECT_EQ(CgmDecodeFilletRuleDraftChamfer(5, &t.c), -1);
}
