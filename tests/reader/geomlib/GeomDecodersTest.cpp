// The decoders of points, lines, conics, analytic surfaces and topology
// records on fixture records built from their layouts: the plane's forms and
// edge cases, the edge line's kinds and level rule, the converters, the
// topology bit packing, short payloads and counts too large for the payload.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "reader/file/V5FileValues.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::geom::Cat;
using test::geom::Doubles;
using test::geom::Out;
using test::geom::Table;
using test::Bytes;

namespace {

constexpr double kD = 1e6;  // the tables' model extent

// Taking ints lets a call combine flag bits, as in 0x80 | 0x20, without a narrowing error in the
// braces. The cast keeps the low eight bits of each value.
Bytes B(std::initializer_list<int> bytes) {
  Bytes b;
  for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

// Compares exactly, with no tolerance, so it suits values copied from a record or sure to come out
// exact. The list sets the length, and got must hold at least as many doubles. The index moves on
// inside the check, so the message prints k - 1.
void ExpectVec(const double* got, std::initializer_list<double> want, const char* what) {
  int k = 0;
  for (double w : want) EXPECT_EQ(got[k++], w) << what << " " << k - 1;
}

}  // namespace

// Runs each layout of the plane record through one loop: decode, compare all fifteen values,
// decode again, then cut the payload down to show that a short record is refused.
TEST(GeomDecodersTest, PlaneForms) {
  struct Case {
    const char* name;
    int level;
    Bytes payload;
    std::vector<double> origin, u, v, rest;  // rest: ku, kv, umin, umax, vmin, vmax
  };
  std::vector<double> fifteen;
  Out plain;
  // Double k holds k + 1, so a field read from the wrong offset shows up as the wrong number.
  for (int k = 0; k < 15; ++k) plain.F64(k + 1.0), fifteen.push_back(k + 1.0);
  // Values that a flag byte marks as absent take defaults. With F0 = 0x06 the single double 3.5
  // becomes origin x, while y and z stay 0, the factors are 1 and the box is -kD to kD. At level
  // 22 the byte 0x36 leaves bits 1 and 8 clear, so 4 and 7 become the x of the two axes. Level 24
  // is the exception for the box: it expects 1e7, not the table's extent.
  const Case cases[] = {
      {"120 bytes at level 25", 25, plain.b, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12, 13, 14, 15}},
      {"A = 9, F0 = 0x06", 25, Cat({B({0x06}), Doubles({3.5})}), {3.5, 0, 0}, {0, 0, 0}, {0, 0, 0},
       {1, 1, -kD, kD, -kD, kD}},
      {"A = 1, F0 = 0x02", 25, B({0x02}), {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, -kD, kD, -kD, kD}},
      {"A = 9, F0 = 0x00: all fields", 25,
       Cat({B({0x00}), Doubles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})}), {1, 2, 3}, {4, 5, 6},
       {7, 8, 9}, {10, 11, 12, 13, 14, 15}},
      {"F0 = 8, F1 = 0x88, F2 = 0x0E", 25, Cat({B({0x08, 0x88, 0x0E}), Doubles({1, 2, 3})}), {1, 2, 3}, {1, 1, 1},
       {1, 0, 0}, {1, 1, -kD, kD, -kD, kD}},
      {"F0 = 8 with factors", 25, Cat({B({0x08, 0x08 | 0x10 | 0x01, 0x00}), Doubles({2, 3, 7, 8, 9, 0.5, 2})}),
       {0, 2, 3}, {0, 1, 1}, {7, 8, 9}, {0.5, 2, -kD, kD, -kD, kD}},
      {"two flag bytes, axes from bits, no factors", 25,
       Cat({B({0x80 | 0x20, 0x88}), Doubles({1, 2, 3, -5, 5, -6, 6})}), {1, 2, 3}, {1, 1, 1}, {1, 0, 1},
       {1, 1, -5, 5, -6, 6}},
      {"level 24 with 0xFF", 24, Cat({Doubles({1, 2, 3}), B({0xFF})}), {1, 2, 3}, {0, 0, 0}, {0, 0, 0},
       {1, 1, -1e7, 1e7, -1e7, 1e7}},
      {"level 23 with 0x3F: factors and box", 23, Cat({Doubles({1, 2, 3}), B({0x3F}), Doubles({2, 3, -1, 1, -2, 2})}),
       {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {2, 3, -1, 1, -2, 2}},
      {"level 22: axes by bits, then six doubles", 22,
       Cat({Doubles({1, 2, 3}), B({0x36}), Doubles({4, 7, 2, 3, -1, 1, -2, 2})}), {1, 2, 3}, {4, 0, 0}, {7, 0, 0},
       {2, 3, -1, 1, -2, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The extent goes in with the level because the default boxes of the level 25 forms are built
    // from it.
    Table t(k.level, kD);
    const int i = t.Add(200, k.payload);
    ASSERT_EQ(CgmDecodePlane(i, &t.c), 0);
    const auto* p = static_cast<const CgmPlaneData*>(t.At(i).Data);
    ASSERT_NE(p, nullptr);
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(p->Origin[n], k.origin[n]) << n;
      EXPECT_EQ(p->UAxis[n], k.u[n]) << n;
      EXPECT_EQ(p->VAxis[n], k.v[n]) << n;
    }
    // Gathers the named members in the order of the case's rest list, so that one loop can compare
    // them.
    const double rest[6] = {p->Ku, p->Kv, p->UMin, p->UMax, p->VMin, p->VMax};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(rest[n], k.rest[n]) << n;
    EXPECT_EQ(t.At(i).Decoded, 1);
    // A second call must answer 0 from the finished record. It also means that the cuts below work
    // only if Cut drops the earlier result, since a record still marked as decoded would answer 0
    // and not -1.
    EXPECT_EQ(CgmDecodePlane(i, &t.c), 0);  // decoded already
    // Every shorter payload of the same form fails and leaves no structure.
    for (std::size_t len = 0; len < k.payload.size(); ++len) {
      // From level 25 the payload's length helps to choose the form, so some cuts give another
      // valid record. The 121-byte payload cut to 120 is the plain form of fifteen doubles, and
      // cut to 113 = 14 * 8 + 1 it is a form with one flag byte.
      if (k.level >= 25 && (len % 8 == 1 || len == 120)) continue;  // another form
      t.Cut(i, len);
      EXPECT_EQ(CgmDecodePlane(i, &t.c), -1) << len;
      EXPECT_EQ(t.At(i).Data, nullptr) << len;
      EXPECT_EQ(t.At(i).Decoded, 0) << len;
    }
  }
}

// Follows the level 23 cylinder, where one flag byte stands before the radius and limits and
// another after them. Here both leave values out: 0x3F makes the two axes zero and 0x03 leaves
// both factors at 1.
TEST(GeomDecodersTest, CylinderFlagBytes) {
  Table t(23);
  const int i = t.Add(201, Cat({Doubles({1, 2, 3}), B({0x3F}), Doubles({5, 0, 6.28, -1, 1}), B({0x03})}));
  ASSERT_EQ(CgmDecodeCylinder(i, &t.c), 0);
  const auto* p = static_cast<const CgmCylinderData*>(t.At(i).Data);
  ASSERT_NE(p, nullptr);
  ExpectVec(p->Origin, {1, 2, 3}, "origin");
  ExpectVec(p->XAxis, {0, 0, 0}, "x");
  ExpectVec(p->YAxis, {0, 0, 0}, "y");
  EXPECT_EQ(p->Radius, 5);
  EXPECT_EQ(p->UMax, 6.28);
  EXPECT_EQ(p->Ku, 1.0);
  EXPECT_EQ(p->Kv, 1.0);
  double r = 0;
  EXPECT_EQ(CgmGetCylinderRadius(i, &r, &t.c), 0);
  EXPECT_EQ(r, 5);
  double umax = 0;
  EXPECT_EQ(CgmGetCylinderUMax(i, &umax, &t.c), 0);
  // The record stores the u limit as a length along the circle, and the getter answers the angle,
  // length over radius: 6.28 / 5 = 1.256. The decoded UMax above stays 6.28.
  EXPECT_DOUBLE_EQ(umax, 6.28 / 5);
  // Kept before the loop, because Cut changes the record's size.
  const std::size_t full = t.At(i).Size;
  for (std::size_t len = 0; len < full; ++len) {
    t.Cut(i, len);
    EXPECT_EQ(CgmDecodeCylinder(i, &t.c), -1) << len;
    EXPECT_EQ(t.At(i).Data, nullptr);
  }
}

// Fixed-layout records: every shorter payload fails with no structure.
TEST(GeomDecodersTest, FixedLayoutsRefuseShortPayloads) {
  // One fixed layout: the record type, its length in doubles and the decoder under test. A new
  // layout needs only a new row, provided that its structure ends with the record's last double.
  struct Case {
    int type;
    int doubles;
    std::function<int(int, V5FileContext*)> decode;
  };
  const Case cases[] = {{10, 3, CgmDecodePoint},      {12, 2, CgmDecodePointOnSurface}, {100, 9, CgmDecodeLine},
                        {101, 13, CgmDecodeArc},      {102, 14, CgmDecodeEllipse},      {202, 23, CgmDecodeCone},
                        {203, 18, CgmDecodeSphere},   {204, 25, CgmDecodeTorus},        {201, 16, CgmDecodeCylinder}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    for (int level : {21, 22, 25, 30}) {
      // From level 23 the cylinder has flag bytes, so sixteen plain doubles are no longer its
      // layout.
      if (k.type == 201 && level >= 23) continue;
      Table t(level);
      Out o;
      for (int n = 0; n < k.doubles; ++n) o.F64(n + 0.5);
      const int i = t.Add(k.type, o.b);
      ASSERT_EQ(k.decode(i, &t.c), 0);
      ASSERT_NE(t.At(i).Data, nullptr);
      // Reads the structure as a plain array of doubles, which holds because these structures keep
      // the record's order. A point has three doubles, so index 2 must hold 3 - 0.5 = 2.5. Adding,
      // removing or reordering a member in such a structure can break this check.
      EXPECT_EQ(static_cast<const double*>(t.At(i).Data)[k.doubles - 1], k.doubles - 0.5);
      // Steps of 3 share no factor with the 8 bytes of a double, so the longer records are cut
      // both between doubles and inside one, at fewer lengths than a step of 1.
      for (std::size_t len = 0; len < o.b.size(); len += 3) {
        t.Cut(i, len);
        EXPECT_EQ(k.decode(i, &t.c), -1) << len;
        EXPECT_EQ(t.At(i).Data, nullptr);
      }
      // Another type's record is refused.
      const int other = t.Add(k.type == 10 ? 12 : 10, o.b);
      // The wrong record has type 10, or type 12 when type 10 is itself under test. Its payload is
      // full length, so the refusal has to come from the type.
      EXPECT_EQ(k.decode(other, &t.c), -1);
      // Index 99 lies past the records added to this table, so the decoder must check the index
      // before it reads the record.
      EXPECT_EQ(k.decode(99, &t.c), -1);
    }
  }
}

// Builds one record of each kind with chosen factors, decodes them all, then checks the answers on
// wrong types, the round trip of each converter pair and single values worked out by hand.
TEST(GeomDecodersTest, ConvertersAndGetters) {
  Table t(22);
  const double pi = std::numbers::pi;
  const int arc = t.Add(101, Doubles({1, 2, 3, 1, 0, 0, 0, 1, 0, 2.0, 0.0, pi * 2.0, 1.0}));
  // The radii 3 and 4 give the whole number L = 5, which keeps the expected end parameter easy to
  // follow: 5 / 5 * 2 = 2.
  const int ellipse = t.Add(102, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 3.0, 4.0, 0.0, 5.0, 2.0}));
  const int plane = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2.0, 0.5, -1, 1, -1, 1}));
  const int cyl = t.Add(201, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 4.0, 0, 1, 0, 1, 2.0, 3.0}));
  Out cone;
  // Three positions matter below: 12 holds the stored angle 0.25, 19 holds kv and 20 holds vo.
  // With vo at 0, the kv of 1 + 2e-8 tests how near to 1 a factor may come and still count as
  // scaling.
  for (int n = 0; n < 23; ++n) cone.F64(n == 12 ? 0.25 : n == 18 ? 2.0 : n == 19 ? 1.0 + 2e-8 : n == 20 ? 0.0 : 1.0);
  const int co = t.Add(202, cone.b);
  Out sphere;
  // Double 3 makes the x axis (2, 0, 0), which is not of unit length, so the getter's normalising
  // can be seen.
  for (int n = 0; n < 18; ++n) sphere.F64(n == 12 ? 3.0 : n == 17 ? 1.5 : n == 3 ? 2.0 : 0.0);
  const int sp = t.Add(203, sphere.b);
  Out torus;
  // The v limits are stored in falling order, 4 before 1, so that the getters for the minimum and
  // maximum have to sort them.
  for (int n = 0; n < 25; ++n) torus.F64(n == 12 ? 5.0 : n == 13 ? 1.0 : n == 18 ? 4.0 : n == 19 ? 1.0 : n == 22 ? 2.0 : n == 23 ? 0.5 : n == 24 ? 0.5 : 0.0);
  const int to = t.Add(204, torus.b);
  // The eight 0xAB bytes fill the stretch between the origin and the direction, so a decoder that
  // took them for a double would spoil the values after them. Then come the direction (0, 1), the
  // limits 2 and 3, and the scale 4.
  const int eline = t.Add(150, Cat({Doubles({0, 0}), Bytes(8, 0xAB), Doubles({0, 1, 2, 3, 4})}));
  const int earc = t.Add(151, Cat({Doubles({0, 0}), Out().U32(1).U32(2).b, Doubles({2.0, 0.0, 3.0, 0.5})}));
  const int eell = t.Add(152, Cat({Doubles({0, 0}), Out().U32(1).U32(2).b, Doubles({3, 4, 0.5, 1, 2, 2.0})}));
  t.c.CgmLevel = 21;  // the 150 and 151 records hold the level-21 layouts
  ASSERT_EQ(CgmDecodeEdgeLine(eline, &t.c), 0);
  ASSERT_EQ(CgmDecodeEdgeArc(earc, &t.c), 0);
  ASSERT_EQ(CgmDecodeEdgeEllipse(eell, &t.c), 0);
  // The level is read when a record is decoded, not when it is added. The remaining records have
  // level 22 layouts, so the level must go back before they are decoded.
  t.c.CgmLevel = 22;
  ASSERT_EQ(CgmDecodeArc(arc, &t.c), 0);
  ASSERT_EQ(CgmDecodeEllipse(ellipse, &t.c), 0);
  ASSERT_EQ(CgmDecodePlane(plane, &t.c), 0);
  ASSERT_EQ(CgmDecodeCylinder(cyl, &t.c), 0);
  ASSERT_EQ(CgmDecodeCone(co, &t.c), 0);
  ASSERT_EQ(CgmDecodeSphere(sp, &t.c), 0);
  ASSERT_EQ(CgmDecodeTorus(to, &t.c), 0);

  // Wrong types.
  EXPECT_EQ(CgmScaleArcParam(ellipse, 1.0, 0, &t.c), -1e38);
  EXPECT_EQ(CgmUnscaleArcParam(ellipse, 1.0, 0, &t.c), -1e38);
  EXPECT_EQ(CgmScaleEdgeArcParam(arc, 1.0, 0, &t.c), -1e38);
  EXPECT_EQ(CgmUnscaleEdgeArcParam(arc, 1.0, 0, &t.c), -1e38);
  // The ellipse and surface converters answer 0.0 for a record of another type, where the arc and
  // edge arc converters answer -1e38. Code that tests for failure has to know which group it
  // calls.
  EXPECT_EQ(CgmScaleEllipseParam(arc, 1.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmScaleEdgeEllipseParam(arc, 1.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmScalePlaneU(arc, 1.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmScaleCylinderU(plane, 1.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmScaleConeV(plane, 1.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmScaleSphereU(plane, 1.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmScaleTorusV(plane, 1.0, 0, &t.c), 0.0);
  double xyz[3] = {7, 7, 7};
  EXPECT_EQ(CgmGetPointCoordinates(plane, xyz, &t.c), -1);
  EXPECT_EQ(CgmGetLineOrigin(plane, xyz, &t.c), -1);
  // Preset to a value the getter would not produce here, so an untouched output can be told from a
  // written one. For this getter a return of 0 alone does not prove that a value was written.
  double r = 7.0;
  EXPECT_EQ(CgmGetTorusMajorRadius(plane, &r, &t.c), 0);  // writes nothing on another type
  EXPECT_EQ(r, 7.0);
  std::int32_t flags[2] = {9, 9};
  EXPECT_EQ(CgmGetEdgeEllipseFlags(plane, flags, &t.c), 0);
  EXPECT_EQ(flags[0], 9);

  // Scale then unscale is the identity for every type and flag.
  using Conv = double (*)(int, double, int, const V5FileContext*);
  // Both functions work on the record at index. The surfaces appear twice in the list, once for u
  // and once for v.
  struct Pair {
    int index;
    Conv scale, unscale;
  };
  const Pair pairs[] = {{arc, CgmScaleArcParam, CgmUnscaleArcParam},
                        {ellipse, CgmScaleEllipseParam, CgmUnscaleEllipseParam},
                        {earc, CgmScaleEdgeArcParam, CgmUnscaleEdgeArcParam},
                        {eell, CgmScaleEdgeEllipseParam, CgmUnscaleEdgeEllipseParam},
                        {plane, CgmScalePlaneU, CgmUnscalePlaneU},
                        {plane, CgmScalePlaneV, CgmUnscalePlaneV},
                        {cyl, CgmScaleCylinderU, CgmUnscaleCylinderU},
                        {cyl, CgmScaleCylinderV, CgmUnscaleCylinderV},
                        {co, CgmScaleConeU, CgmUnscaleConeU},
                        {co, CgmScaleConeV, CgmUnscaleConeV},
                        {sp, CgmScaleSphereU, CgmUnscaleSphereU},
                        {sp, CgmScaleSphereV, CgmUnscaleSphereV},
                        {to, CgmScaleTorusU, CgmUnscaleTorusU},
                        {to, CgmScaleTorusV, CgmUnscaleTorusV}};
  for (const Pair& p : pairs) {
    // The same flag goes to both directions, since each flag value selects its own formula and
    // only matching calls undo each other.
    for (int flag : {0, 1}) {
      for (double x : {-2.5, 0.3, 7.0}) {
        const double back = p.unscale(p.index, p.scale(p.index, x, flag, &t.c), flag, &t.c);
        // The tolerance grows with the value, 7e-12 for 7.0 and 3e-13 for 0.3. Adding x = 0 to the
        // list would demand an exact result.
        EXPECT_NEAR(back, x, 1e-12 * std::fabs(x)) << p.index << " flag " << flag;
      }
    }
  }
  // Values by the formulas.
  double q = 0;
  ASSERT_EQ(CgmGetArcEndParam(arc, &q, &t.c), 0);
  EXPECT_DOUBLE_EQ(q, pi);  // q1 / R * k
  // The reverse of the line above: the angle pi times R = 2 gives the stored length 2 pi, with k =
  // 1.
  EXPECT_DOUBLE_EQ(CgmScaleArcParam(arc, pi, 0, &t.c), 2.0 * pi);
  ASSERT_EQ(CgmGetEllipseEndParam(ellipse, &q, &t.c), 0);
  EXPECT_DOUBLE_EQ(q, 5.0 / 5.0 * 2.0);  // L = 5
  EXPECT_EQ(CgmIsPlaneParamScaled(plane, &t.c), 1);
  // With Ku = 2 the parameter 4 becomes 4 / 2 = 2.
  EXPECT_EQ(CgmScalePlaneU(plane, 4.0, 0, &t.c), 2.0);
  EXPECT_EQ(CgmIsConeParamScaled(co, &t.c), 1);  // vo = 0, kv = 1 + 2e-8
  ASSERT_EQ(CgmGetConeAngle(co, &q, &t.c), 0);
  // The getter answers the complement of the stored angle, pi / 2 - 0.25. The comparison is exact,
  // so the getter must use this same constant for pi / 2.
  EXPECT_EQ(q, 1.5707963267948966 - 0.25);
  EXPECT_EQ(CgmScaleConeV(co, 2.0, 0, &t.c), (1.0 + 2e-8) * 2.0);
  double axis[3];
  ASSERT_EQ(CgmGetSphereXAxis(sp, axis, &t.c), 0);
  ExpectVec(axis, {1, 0, 0}, "sphere x normalised");
  ASSERT_EQ(CgmGetTorusMajorRadius(to, &r, &t.c), 0);
  EXPECT_EQ(r, 5.0);
  double lo = 0, hi = 0;
  ASSERT_EQ(CgmGetTorusVMin(to, &lo, &t.c), 0);
  ASSERT_EQ(CgmGetTorusVMax(to, &hi, &t.c), 0);
  EXPECT_EQ(lo, 0.5);  // s1 = 4 > s2 = 1, less vo = 0.5: ordered
  EXPECT_EQ(hi, 3.5);
  double d2[2];
  ASSERT_EQ(CgmGetEdgeLineDirection(eline, d2, &t.c), 0);
  // The direction comes back multiplied by the record's scale of 4, so (0, 1) becomes (0, 4).
  EXPECT_EQ(d2[0], 0.0 * 4.0);
  EXPECT_EQ(d2[1], 1.0 * 4.0);
}

TEST(GeomDecodersTest, EdgeLineKindsAndLevel) {
  // The box runs from -3 to 4 in u and from -5 to 6 in v. Four different numbers show which limit
  // of the support ends up in which field of the line.
  const Bytes planeBox = Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -3, 4, -5, 6});
  {
    SCOPED_TRACE("F = 0x1D: fixed u and limits from the support's box");
    Table t(25);
    const int plane = t.Add(200, planeBox);
    // The one byte carries no numbers at all. The list at the end attaches the plane as the
    // support, from which the line takes UMin = -3 as its fixed u and the v limits -5 and 6 as its
    // start and end.
    const int line = t.Add(150, B({0x1D}), {plane});
    ASSERT_EQ(CgmDecodeEdgeLine(line, &t.c), 0);
    const auto* l = static_cast<const CgmEdgeLineData*>(t.At(line).Data);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Uo, -3);
    EXPECT_EQ(l->Start, -5);
    EXPECT_EQ(l->End, 6);
    EXPECT_EQ(l->Du, 0.0);
    EXPECT_EQ(l->Dv, 1.0);
    EXPECT_EQ(l->Scale, 1.0);
    EXPECT_NE(t.At(plane).Data, nullptr);  // decoded on the way
    // No support: refused.
    const int orphan = t.Add(150, B({0x1D}));
    EXPECT_EQ(CgmDecodeEdgeLine(orphan, &t.c), -1);
    EXPECT_EQ(t.At(orphan).Data, nullptr);
  }
  for (int f : {1, 2}) {
    SCOPED_TRACE("F = " + std::to_string(f) + ": the level-24 layout");
    Table t(25);
    const int plane = t.Add(200, planeBox);
    const int line = t.Add(150, Cat({B({f}), Doubles({7, 8, 9})}), {plane});
    ASSERT_EQ(CgmDecodeEdgeLine(line, &t.c), 0);
    // The decoder reads this record by an older layout but has to leave the context's level as it
    // was, since later records are decoded with the same context.
    EXPECT_EQ(t.c.CgmLevel, 25);
    const auto* l = static_cast<const CgmEdgeLineData*>(t.At(line).Data);
    ASSERT_NE(l, nullptr);
    // The kind byte decides which coordinate is fixed: 1 puts the first double into Uo, 2 puts it
    // into Vo.
    EXPECT_EQ(f == 1 ? l->Uo : l->Vo, 7);
    EXPECT_EQ(l->Start, 8);
    EXPECT_EQ(l->End, 9);
    // The full record has 1 + 3 * 8 = 25 bytes. The cuts leave nothing, the kind byte alone, one
    // double, and all but the last byte.
    for (std::size_t len : {0, 1, 9, 24}) {
      t.Cut(line, len);
      EXPECT_EQ(CgmDecodeEdgeLine(line, &t.c), -1);
      EXPECT_EQ(t.c.CgmLevel, 25);  // back also on failure
      EXPECT_EQ(t.At(line).Data, nullptr);
    }
  }
  for (const int swapped : {0, 1}) {
    SCOPED_TRACE("the kind byte of level 22, swapped " + std::to_string(swapped));
    Table t(22);
    t.c.ModellerVersion = 2;
    t.c.SwapBytes = swapped;
    Out o;
    // The writer's byte order has to follow SwapBytes. If only one of them changed, the doubles
    // would be read with their bytes reversed.
    o.big = swapped != 0;
    o.U8(0x00).F64(1).F64(2).F64(3).F64(4).F64(5).F64(6);
    const int line = t.Add(150, o.b);
    ASSERT_EQ(CgmDecodeEdgeLine(line, &t.c), 0);
    const auto* l = static_cast<const CgmEdgeLineData*>(t.At(line).Data);
    ASSERT_NE(l, nullptr);
    // Holds the decoded fields in the order of the level 22 record, so the loop can expect 1 to 6.
    // The seventh, Scale, is not in the record and must become 1.
    const double want[] = {l->Uo, l->Vo, l->Du, l->Dv, l->Start, l->End, l->Scale};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(want[k], k < 6 ? k + 1.0 : 1.0) << k;
    for (unsigned char raw : l->Raw) EXPECT_EQ(raw, 0);
    // Kind 1 (a byte of 4): a fixed u and the limits.
    Out fixed;
    fixed.big = swapped != 0;
    fixed.U8(0x04).F64(7).F64(8).F64(9);
    const int uline = t.Add(150, fixed.b);
    ASSERT_EQ(CgmDecodeEdgeLine(uline, &t.c), 0);
    const auto* u = static_cast<const CgmEdgeLineData*>(t.At(uline).Data);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Uo, 7);
    EXPECT_EQ(u->Start, 8);
    EXPECT_EQ(u->End, 9);
    EXPECT_EQ(u->Du, 0.0);
    EXPECT_EQ(u->Dv, 1.0);
    // A double short: refused, nothing left on the record.
    t.Cut(line, 48);
    // The record has 1 + 6 * 8 = 49 bytes, so at 48 the last double lacks one byte.
    EXPECT_EQ(CgmDecodeEdgeLine(line, &t.c), -1);
    EXPECT_EQ(t.At(line).Data, nullptr);
  }
  {
    SCOPED_TRACE("48 bytes below level 22");
    Table t(21);
    // Level 21 also has a 64-byte form with eight extra bytes and a scale, used in
    // ConvertersAndGetters. This shorter form has neither, so the scale becomes 1.
    const int line = t.Add(150, Doubles({1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(CgmDecodeEdgeLine(line, &t.c), 0);
    const auto* l = static_cast<const CgmEdgeLineData*>(t.At(line).Data);
    EXPECT_EQ(l->Scale, 1.0);
    EXPECT_EQ(l->End, 6);
  }
  {
    SCOPED_TRACE("kind 0 at level 25 of 49 bytes");
    Table t(25);
    const int plane = t.Add(200, planeBox);
    const int line = t.Add(150, Cat({B({0x00}), Doubles({1, 2, 3, 4, 5, 6})}), {plane});
    ASSERT_EQ(CgmDecodeEdgeLine(line, &t.c), 0);
    const auto* l = static_cast<const CgmEdgeLineData*>(t.At(line).Data);
    // At level 25 the limits come before the origin and direction, whereas the level 22 record has
    // them last. The same six numbers therefore land in different fields.
    EXPECT_EQ(l->Start, 1);
    EXPECT_EQ(l->End, 2);
    EXPECT_EQ(l->Uo, 3);
    EXPECT_EQ(l->Dv, 6);
  }
  {
    SCOPED_TRACE("kind 0 at level 25 from flag bits");
    Table t(25);
    const int plane = t.Add(200, planeBox);
    // bits 4 (t0 absent: t1 = -t0), 16 (uo = -D), 64 (du = 0): vo and dv read.
    const int line = t.Add(150, Cat({B({0x04 | 0x10 | 0x40}), Doubles({2, 3})}), {plane});
    ASSERT_EQ(CgmDecodeEdgeLine(line, &t.c), 0);
    const auto* l = static_cast<const CgmEdgeLineData*>(t.At(line).Data);
    // The limits come from the model extent and not from the support's box, which would give -5
    // and 6. The two doubles in the payload go to the fields whose bits are clear, vo = 2 and dv =
    // 3.
    EXPECT_EQ(l->Start, -1e6);
    EXPECT_EQ(l->End, 1e6);
    EXPECT_EQ(l->Uo, -1e6);
    EXPECT_EQ(l->Vo, 2);
    EXPECT_EQ(l->Du, 0);
    EXPECT_EQ(l->Dv, 3);
  }
}

TEST(GeomDecodersTest, EdgeArcOnAPlane) {
  Table t(23);
  const int plane = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -1, 1, -1, 1}));
  // Five doubles give the centre, the radius 3 and the limits. The byte 1 after them says that no
  // factor follows, so Factor becomes 1. The second record has a byte of 0 and then its factor,
  // 0.5.
  const int arc = t.Add(151, Cat({Doubles({1, 2, 3, 0, 6}), B({1})}), {plane});
  ASSERT_EQ(CgmDecodeEdgeArc(arc, &t.c), 0);
  // Preset to 0, so the two 1s checked below must have been written by the getter.
  std::int32_t flags[2] = {0, 0};
  ASSERT_EQ(CgmGetEdgeArcFlags(arc, flags, &t.c), 0);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 1);
  const auto* a = static_cast<const CgmEdgeArcData*>(t.At(arc).Data);
  EXPECT_EQ(a->Factor, 1.0);
  EXPECT_EQ(a->Radius, 3);
  const int withK = t.Add(151, Cat({Doubles({1, 2, 3, 0, 6}), B({0}), Doubles({0.5})}), {plane});
  ASSERT_EQ(CgmDecodeEdgeArc(withK, &t.c), 0);
  EXPECT_EQ(static_cast<const CgmEdgeArcData*>(t.At(withK).Data)->Factor, 0.5);
  t.Cut(arc, 40);  // no byte after the limits
  // The 40 bytes hold all five doubles, but the byte that tells whether a factor follows is
  // required too.
  EXPECT_EQ(CgmDecodeEdgeArc(arc, &t.c), -1);
  EXPECT_EQ(t.At(arc).Data, nullptr);
}

TEST(GeomDecodersTest, ArcAndEllipseByTheirValues) {
  // The arc C + R cos t X + R sin t Y at 0, pi/2 and pi; the ellipse's second
  // derivative is its centre minus the point.
  Table t(22);
  const double pi = std::numbers::pi;
  const int arc = t.Add(101, Doubles({1, 2, 3, 1, 0, 0, 0, 1, 0, 2.0, 0.0, 2 * pi, 1.0}));
  const int ell = t.Add(102, Doubles({1, 2, 3, 1, 0, 0, 0, 0, 1, 3.0, 4.0, 0.0, 5.0, 1.0}));
  ASSERT_EQ(CgmDecodeArc(arc, &t.c), 0);
  ASSERT_EQ(CgmDecodeEllipse(ell, &t.c), 0);
  double c[3], x[3], y[3], r = 0;
  ASSERT_EQ(CgmGetArcCentre(arc, c, &t.c), 0);
  ASSERT_EQ(CgmGetArcXAxis(arc, x, &t.c), 0);
  ASSERT_EQ(CgmGetArcYAxis(arc, y, &t.c), 0);
  ASSERT_EQ(CgmGetArcRadius(arc, &r, &t.c), 0);
  // With centre (1, 2, 3) and radius 2 the arc starts at x = 1 + 2 = 3, reaches y = 2 + 2 = 4
  // after a quarter turn and x = 1 - 2 = -1 after half a turn.
  const double want[3][3] = {{3, 2, 3}, {1, 4, 3}, {-1, 2, 3}};
  const double at[3] = {0.0, pi / 2, pi};
  for (int k = 0; k < 3; ++k) {
    for (int n = 0; n < 3; ++n) {
      EXPECT_NEAR(c[n] + r * std::cos(at[k]) * x[n] + r * std::sin(at[k]) * y[n], want[k][n], 1e-12);
    }
  }
  double a = 0, b = 0;
  ASSERT_EQ(CgmGetEllipseCentre(ell, c, &t.c), 0);
  ASSERT_EQ(CgmGetEllipseXAxis(ell, x, &t.c), 0);
  ASSERT_EQ(CgmGetEllipseYAxis(ell, y, &t.c), 0);
  ASSERT_EQ(CgmGetEllipseXRadius(ell, &a, &t.c), 0);
  ASSERT_EQ(CgmGetEllipseYRadius(ell, &b, &t.c), 0);
  for (double s : {0.3, 1.7, 4.0}) {
    for (int n = 0; n < 3; ++n) {
      const double p = c[n] + a * std::cos(s) * x[n] + b * std::sin(s) * y[n];
      // Differentiating twice drops the centre and turns the sign of both radius terms, which
      // leaves the centre minus the point.
      const double second = -a * std::cos(s) * x[n] - b * std::sin(s) * y[n];
      EXPECT_NEAR(second, c[n] - p, 1e-12);
    }
  }
}

TEST(GeomDecodersTest, SkinBits) {
  for (int level : {25, 30}) {
    SCOPED_TRACE(level);
    Table t(level);
    std::vector<int> faces;
    for (int k = 0; k < 6; ++k) faces.push_back(t.Add(512, B({0x0C})));
    Bytes payload = B({0x20, 0x05, 0x0C});
    // At level 30 one more byte stands in front. The expected results stay the same for both
    // levels, so its value must not reach the senses.
    if (level == 30) payload.insert(payload.begin(), 0x99);
    const int skin = t.Add(520, payload, faces);
    ASSERT_EQ(CgmDecodeSkin(skin, &t.c), 0);
    const auto* s = static_cast<const CgmSkinData*>(t.At(skin).Data);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Count, 6);
    const int want[7] = {-1, -1, 1, -1, -1, 1, -1};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(s->Senses[k], want[k]) << k;
    std::uint16_t last = 0;
    // The last short is decoded with the file reader's own function and not written out by hand.
    // It is addressed from the end, because the extra byte of level 30 shifts the positions from
    // the front.
    ASSERT_EQ(V5FileDecodeCompactShort(payload.data() + payload.size() - 1, &last, 1, &t.c), 1);
    EXPECT_EQ(s->Senses[7], static_cast<std::int16_t>(last));
    int reversed[6] = {};
    EXPECT_EQ(CgmGetSkinFaceReversals(skin, reversed, &t.c), 0);
    // Face k takes its answer from Senses[k + 1], and a sense of -1 means reversed: Senses[1] = -1
    // gives 1 for face 0, Senses[2] = 1 gives 0 for face 1. Senses[0] is -1 as well but does not
    // turn the faces round.
    const int wantReversed[6] = {1, 0, 1, 1, 0, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(reversed[k], wantReversed[k]) << k;
    int flag = 0;
    EXPECT_EQ(CgmIsSkinFaceReversed(skin, faces[1], &flag, &t.c), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(CgmIsSkinFaceReversed(skin, faces[2], &flag, &t.c), 0);
    EXPECT_EQ(flag, 1);
    // The skin is a valid record but not one of its own faces. This case writes kCgmInvalid to the
    // flag as well as returning it, unlike the call below on a record that is no skin, which
    // returns -1 and leaves the flag alone.
    EXPECT_EQ(CgmIsSkinFaceReversed(skin, skin, &flag, &t.c), kCgmInvalid);
    EXPECT_EQ(flag, kCgmInvalid);
    flag = 5;
    EXPECT_EQ(CgmIsSkinFaceReversed(faces[0], faces[1], &flag, &t.c), -1);
    EXPECT_EQ(flag, 5);
    for (std::size_t len = 0; len < payload.size(); ++len) {
      t.Cut(skin, len);
      EXPECT_EQ(CgmDecodeSkin(skin, &t.c), -1) << len;
      EXPECT_EQ(t.At(skin).Data, nullptr);
    }
  }
}

TEST(GeomDecodersTest, SkinAndCurveCountsBelowLevel23) {
  // Level 21: count, then n + 2 fixed shorts; a count past the payload is refused.
  Table t(21);
  // The count 2 is followed by 2 + 2 = 4 shorts. They are signed, so 0xFFFF is read as -1.
  const int skin = t.Add(520, Cat({Out().Masked(2).b, Out().U16(1).U16(0xFFFF).U16(1).U16(3).b}));
  ASSERT_EQ(CgmDecodeSkin(skin, &t.c), 0);
  const auto* s = static_cast<const CgmSkinData*>(t.At(skin).Data);
  EXPECT_EQ(s->Senses[1], -1);
  EXPECT_EQ(s->Senses[3], 3);
  // The size must be checked without overflow: 0x7FFFFFF0 + 2 shorts take 0xFFFFFFE4 bytes, which
  // no signed 32-bit int can hold. Only 16 bytes follow the count, so the record has to be refused
  // before the values are read.
  const int huge = t.Add(520, Cat({Out().Masked(0x7FFFFFF0u).b, Bytes(16, 0)}));
  EXPECT_EQ(CgmDecodeSkin(huge, &t.c), -1);
  EXPECT_EQ(t.At(huge).Data, nullptr);
  const int curve = t.Add(502, Cat({Out().Masked(0).b, Out().U16(5).U16(6).b}));
  ASSERT_EQ(CgmDecodeCompositeCurve(curve, &t.c), 0);
  const auto* cc = static_cast<const CgmCompositeCurveData*>(t.At(curve).Data);
  EXPECT_EQ(cc->Values[0], 5);
  EXPECT_EQ(cc->Last, 6);
  const int bigCurve = t.Add(502, Cat({Out().Masked(0x7FFFFFF0u).b, Bytes(16, 0)}));
  EXPECT_EQ(CgmDecodeCompositeCurve(bigCurve, &t.c), -1);
  const int bigLoop = t.Add(521, Cat({Out().Masked(0x7FFFFFF0u).b, Bytes(16, 0)}));
  EXPECT_EQ(CgmDecodeLoop(bigLoop, &t.c), -1);
  // The table is reused at a newer level, where each of the two shorts fits in one byte: 0x0C is
  // read as 3 and 0x02 as -1.
  t.c.CgmLevel = 24;  // n = 0: two compact shorts
  const int late = t.Add(502, Cat({Out().Masked(0).b, B({0x0C, 0x02})}));
  ASSERT_EQ(CgmDecodeCompositeCurve(late, &t.c), 0);
  cc = static_cast<const CgmCompositeCurveData*>(t.At(late).Data);
  EXPECT_EQ(cc->Values[0], 3);
  EXPECT_EQ(cc->Last, -1);
  t.Cut(late, 2);
  EXPECT_EQ(CgmDecodeCompositeCurve(late, &t.c), -1);
}

TEST(GeomDecodersTest, LoopBitsKindsAndExtras) {
  {
    SCOPED_TRACE("level 23, n = 0: B0 and B1, then the kind");
    Table t(23);
    const int loop = t.Add(521, Cat({Out().Masked(0).b, B({0x90, 0x00}), Out().U16(2).b}));
    ASSERT_EQ(CgmDecodeLoop(loop, &t.c), 0);
    const auto* l = static_cast<const CgmLoopData*>(t.At(loop).Data);
    EXPECT_EQ(l->Values[0], -1);
    EXPECT_EQ(l->Values[1], -1);
    EXPECT_EQ(l->Values[2], -1);
    EXPECT_EQ(l->Kind, 2);
    // Kind 2 has no extra block, which a null pointer shows, so code that uses Extra has to test
    // it first.
    EXPECT_EQ(l->Extra, nullptr);
    t.Cut(loop, 2);
    EXPECT_EQ(CgmDecodeLoop(loop, &t.c), -1);
  }
  {
    SCOPED_TRACE("level 25, n = 4: edge senses from bits, no kind");
    Table t(25);
    const int loop = t.Add(521, Cat({Out().Masked(4).b, B({0x00, 0x0F, 0x01})}));
    ASSERT_EQ(CgmDecodeLoop(loop, &t.c), 0);
    const auto* l = static_cast<const CgmLoopData*>(t.At(loop).Data);
    EXPECT_EQ(l->Values[0], 1);
    EXPECT_EQ(l->Values[1], 1);
    // Bits are taken from the lowest up, 1 for a sense of 1 and 0 for -1. The byte 0x0F gives four
    // 1s and four -1s, and the low half of 0x01 gives 1, -1, -1, -1. That makes three values for
    // each of the four edges, stored after the loop's own three.
    const int want[12] = {1, 1, 1, 1, -1, -1, -1, -1, 1, -1, -1, -1};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(l->Values[3 + k], want[k]) << k;
    EXPECT_EQ(l->Kind, 0);
  }
  struct Case {
    int level;
    int kind;
    bool extra;
  };
  // Whether the extra block is read depends on level and kind together: kind 1 has it at levels 21
  // and 24 but not at 22, where kind 3 does.
  for (const Case& k : {Case{21, 2, false}, Case{21, 1, true}, Case{22, 1, false}, Case{22, 3, true},
                        Case{24, 1, true}, Case{29, 3, true}}) {
    SCOPED_TRACE("level " + std::to_string(k.level) + " kind " + std::to_string(k.kind));
    Table t(k.level);
    Out o;
    o.Masked(0);
    if (k.level < 22) o.U16(1).U16(1).U16(1).U16(k.kind);
    else if (k.level == 22) o.U8(0x0C).U8(0x0C).U8(0x0C).U8(0x04).U8(k.kind);
    else if (k.level == 23) o.U8(0).U8(0).U16(k.kind);
    else o.U8(0).U8(0).U8(0x04).U8(k.kind);
    o.F64(1).F64(2).F64(3).F64(4);
    // Below level 29 the four integers are in the payload, as compact or 32-bit values by level.
    // From level 29 they are not written, and the decoder must fill in 1 for them.
    if (k.level < 29) {
      for (int n = 0; n < 4; ++n) {
        if (k.level == 22 || k.level >= 24) o.Compact(7);
        else o.U32(7);
      }
    }
    o.U8(9);
    const std::size_t beforeFloats = o.size();
    for (int n = 0; n < 6; ++n) o.U32(0x3F800000);  // 1.0f
    const int loop = t.Add(521, o.b);
    ASSERT_EQ(CgmDecodeLoop(loop, &t.c), 0);
    const auto* l = static_cast<const CgmLoopData*>(t.At(loop).Data);
    EXPECT_EQ(l->Kind, k.kind);
    ASSERT_EQ(l->Extra != nullptr, k.extra);
    // The bytes of an extra block were written for these cases too, and the decoding above still
    // succeeded, so bytes left over after the kind do not make a loop fail.
    if (!k.extra) continue;
    EXPECT_EQ(l->Extra->Doubles[3], 4);
    EXPECT_EQ(l->Extra->Ints[0], k.level >= 29 ? 1 : 7);
    EXPECT_EQ(l->Extra->Ints[3], k.level >= 29 ? 1 : 7);
    EXPECT_EQ(l->Extra->Byte, 9);
    EXPECT_EQ(l->Extra->Floats[5], 1.0f);
    // Fewer than 24 bytes after the byte: the floats stay 0.
    t.Cut(loop, beforeFloats + 23);
    // The six floats are read together or not at all. With 23 of their 24 bytes left, even
    // Floats[0], whose own four bytes are present, stays 0, and the record is still accepted.
    ASSERT_EQ(CgmDecodeLoop(loop, &t.c), 0);
    // Fetched again, because the cut and the new decoding replace the structure that l pointed to.
    l = static_cast<const CgmLoopData*>(t.At(loop).Data);
    ASSERT_NE(l->Extra, nullptr);
    EXPECT_EQ(l->Extra->Floats[0], 0.0f);
    t.Cut(loop, beforeFloats - 1);
    // The byte in front of the floats is not optional: a payload that ends before it is refused
    // and leaves no structure.
    EXPECT_EQ(CgmDecodeLoop(loop, &t.c), -1);
    EXPECT_EQ(t.At(loop).Data, nullptr);
  }
}

TEST(GeomDecodersTest, SmallTopologyRecords) {
  for (int level : {21, 22, 23, 24, 30}) {
    SCOPED_TRACE(level);
    Table t(level);
    // Levels 21 and 23 store fixed-width values, while 22 and those from 24 on store compact ones.
    // The order is not a simple threshold, so level 23 needs its own run.
    const bool compact = level == 22 || level >= 24;
    // Both forms stand for -1: the single byte 0x02 when compact, 0xFFFF as a fixed short.
    const Bytes one = compact ? B({0x02}) : Out().U16(0xFFFF).b;
    const int face = t.Add(512, one);
    const int member = t.Add(524, one);
    const int solid = t.Add(525, Cat({compact ? Out().Compact(42).b : Out().U32(42).b, one}));
    const int cell = t.Add(510, B({0x33}));
    // This type has an empty payload. Decoding answers 0 and leaves Data null, so here a null
    // pointer is no sign of failure, and the type is left out of the cuts below because nothing
    // shorter exists.
    const int edge = t.Add(511, {});
    ASSERT_EQ(CgmDecodeFace(face, &t.c), 0);
    EXPECT_EQ(static_cast<const CgmFaceData*>(t.At(face).Data)->Sense, -1);
    ASSERT_EQ(CgmDecodeType524(member, &t.c), 0);
    ASSERT_EQ(CgmDecodeSolid(solid, &t.c), 0);
    EXPECT_EQ(static_cast<const CgmSolidData*>(t.At(solid).Data)->Value, 42);
    EXPECT_EQ(static_cast<const CgmSolidData*>(t.At(solid).Data)->Short, -1);
    ASSERT_EQ(CgmDecodeType510(cell, &t.c), 0);
    EXPECT_EQ(static_cast<const CgmType510Data*>(t.At(cell).Data)->Value, 0x33);
    EXPECT_EQ(CgmDecodeType511(edge, &t.c), 0);
    EXPECT_EQ(t.At(edge).Data, nullptr);
    for (int i : {face, member, solid, cell}) {
      const std::size_t size = t.At(i).Size;
      for (std::size_t len = 0; len < size; ++len) {
        t.Cut(i, len);
        // The full records went through their own decoders. The cuts go through the common entry,
        // which has to pick the decoder from the record's type and hand back its failure.
        EXPECT_EQ(CgmDecodeTopology(i, &t.c), -1) << i << " " << len;
        EXPECT_EQ(t.At(i).Data, nullptr);
      }
    }
  }
}
