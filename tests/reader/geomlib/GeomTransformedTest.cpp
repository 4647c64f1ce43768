// Transformed surfaces on fixture records: the bounds with their integer width
// by level, the linear map of points and derivatives, the non-linear map's
// formulas with the wrap factor 0 of an empty law (and nothing read past the
// payload), its derivatives against central differences, the copy segments
// from level 29, laws too long for their payload, other types, short payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/geomlib/GeomTransformed.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::geom::Out;
using test::geom::Table;

namespace {

// Tells which levels store integers in compact form: 22, then 24 and up. Level 23 goes back to the
// plain width, so the rule is not a simple threshold, and the builders below must all ask here to
// keep a payload in step with its level.
bool Compact(int level) { return level == 22 || level >= 24; }

// Writes one integer at the width of the level. The cast keeps the bit pattern of a negative
// value, which lets the law size -1 be written further down.
void Int(Out& o, int level, std::int32_t v) {
  if (Compact(level)) o.Compact(static_cast<std::uint32_t>(v));
  else o.U32(static_cast<std::uint32_t>(v));
}

// A 16-bit value: the three-byte compact form, or plain.
void Short(Out& o, int level, int v) {
  if (Compact(level)) o.U8(0x08).U16(static_cast<std::uint32_t>(v));
  else o.U16(static_cast<std::uint32_t>(v));
}

// u start local 0.25, v start 0.5, u end 0.75, v end 1.25; segments 1, 2, 3, 4.
void Head(Out& o, int level) {
  // Both payload types begin with this head, which is why the bound getters of the two can be
  // checked against the same numbers.
  o.F64(0.25).F64(0.5).F64(0.75).F64(1.25);
  for (int s : {1, 2, 3, 4}) Int(o, level, s);
}

void Doubles(Out& o, const std::vector<double>& v) {
  for (double d : v) o.F64(d);
}

// A map is twelve doubles: three columns, then the translation.
const std::vector<double> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// Columns (0, 2, 0), (-1, 0, 0), (0, 0, 3), translation (1, -2, 5).
const std::vector<double> kMapA = {0, 2, 0, -1, 0, 0, 0, 0, 3, 1, -2, 5};
// Columns (1, 0, 0), (0, 0, 1), (0, -1, 0), translation (0.5, 0, -1).
const std::vector<double> kMapB = {1, 0, 0, 0, 0, 1, 0, -1, 0, 0.5, 0, -1};

Bytes Linear(int level, const std::vector<double>& map) {
  Out o;
  Head(o, level);
  Doubles(o, map);
  return o.b;
}

// A type-245 payload; the copy segments 5, 6, 7, 8 below level 29.
Bytes NonLinear(int level, const std::vector<double>& law, const std::vector<double>& a = kMapA,
                const std::vector<double>& b = kMapB) {
  // The order of these writes is the layout itself: head, parameter, law kind, law size, law,
  // first map with its kind, second map with its kind, four reserved doubles, copy segments. The
  // kinds 3, 11 and 12 and the segments 5 to 8 all differ, so a field read from the wrong place
  // shows up.
  Out o;
  Head(o, level);
  o.F64(0.125);
  Short(o, level, 3);
  Int(o, level, static_cast<std::int32_t>(law.size()));
  Doubles(o, law);
  Short(o, level, 11);
  Doubles(o, a);
  Short(o, level, 12);
  Doubles(o, b);
  Doubles(o, {9, 9, 9, 9});
  if (level < 29) {
    for (int s : {5, 6, 7, 8}) Int(o, level, s);
  }
  return o.b;
}

// Points take the translation, derivatives do not, since a constant drops out when differentiated.
// The output must not be the input array: out[0] is written before p[0] is read for the next
// component.
void Affine(const std::vector<double>& m, const double* p, double* out, bool translate) {
  for (int k = 0; k < 3; ++k) out[k] = (translate ? m[9 + k] : 0) + m[k] * p[0] + m[3 + k] * p[1] + m[6 + k] * p[2];
}

// f(p) = B(q.x cos w, q.x sin w, q.z), q = A(p), w = k q.y: written out here.
void Expected(double k, const double* p, double* out) {
  // Example with p = (0, 0, 0) and k = 0: q is the translation of A, (1, -2, 5), the angle is 0, r
  // = (1, 0, 5), and B gives (1.5, -5, -1).
  double q[3], r[3];
  Affine(kMapA, p, q, true);
  r[0] = q[0] * std::cos(k * q[1]);
  r[1] = q[0] * std::sin(k * q[1]);
  r[2] = q[2];
  Affine(kMapB, r, out, true);
}

// A tolerance of 0.0 demands equal values; callers use it where the inputs are exact in binary.
void ExpectNear(const double* got, const double* want, double tol, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " " << i;
}

}  // namespace

TEST(GeomTransformedTest, BoundsAtEveryIntegerWidth) {
  // The list has levels on both sides of each layout change: 21 to 24 for the integer width, 28
  // and 29 for the copy segments.
  for (int level : {0, 21, 22, 23, 24, 28, 29, 30}) {
    SCOPED_TRACE(level);
    Table t(level);
    const int lin = t.Add(246, Linear(level, kIdentity), {});
    const int non = t.Add(245, NonLinear(level, {0.5}));
    ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
    using Getter = int (*)(int, std::int32_t*, double*, const V5FileContext*);
    struct Case {
      Getter lin, non;
      std::int32_t segment;
      double local;
    };
    // Each row pairs the two getters for one bound with the segment and local value that the head
    // stores for it.
    const Case cases[] = {{CgmGetLinTrfSurfaceUMin, CgmGetNonLinTrfSurfaceUMin, 1, 0.25},
                          {CgmGetLinTrfSurfaceVMin, CgmGetNonLinTrfSurfaceVMin, 2, 0.5},
                          {CgmGetLinTrfSurfaceUMax, CgmGetNonLinTrfSurfaceUMax, 3, 0.75},
                          {CgmGetLinTrfSurfaceVMax, CgmGetNonLinTrfSurfaceVMax, 4, 1.25}};
    for (const Case& k : cases) {
      std::int32_t s = 0;
      double l = 0;
      EXPECT_EQ(k.lin(lin, &s, &l, &t.c), 0);
      EXPECT_EQ(s, k.segment);
      EXPECT_EQ(l, k.local);
      // Cleared so that the values left by the linear getter cannot satisfy the checks on the
      // other one.
      s = 0, l = 0;
      EXPECT_EQ(k.non(non, &s, &l, &t.c), 0);
      EXPECT_EQ(s, k.segment);
      EXPECT_EQ(l, k.local);
      // Each getter refuses the other type with -1, and a negative record index likewise.
      EXPECT_EQ(k.lin(non, &s, &l, &t.c), -1);
      EXPECT_EQ(k.non(lin, &s, &l, &t.c), -1);
      EXPECT_EQ(k.non(-1, &s, &l, &t.c), -1);
    }
    const auto* d = static_cast<const CgmNonLinTrfSurfaceData*>(t.At(non).Data);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LawKind, 3);
    EXPECT_EQ(d->FirstMapKind, 11);
    EXPECT_EQ(d->SecondMapKind, 12);
    EXPECT_EQ(d->Reserved[3], 9.0);
    // From level 29 the stream holds no copy segments: they are the head's.
    const std::int32_t copies[4] = {level >= 29 ? 1 : 5, level >= 29 ? 2 : 6, level >= 29 ? 3 : 7,
                                    level >= 29 ? 4 : 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d->CopySegments[i], copies[i]) << i;
    double x = 0;
    std::int32_t kind = 0;
    EXPECT_EQ(CgmGetNonLinTrfSurfaceParameter(non, &x, &t.c), 0);
    EXPECT_EQ(x, 0.125);
    EXPECT_EQ(CgmGetNonLinTrfSurfaceLawKind(non, &kind, &t.c), 0);
    EXPECT_EQ(kind, 3);
    // The factor is the first value of the law, here its only one.
    EXPECT_EQ(CgmGetNonLinTrfSurfaceFactor(non, &x, &t.c), 0);
    EXPECT_EQ(x, 0.5);
  }
}

TEST(GeomTransformedTest, LinearMap) {
  Table t(25);
  const int identity = t.Add(246, Linear(25, kIdentity));
  const int mapped = t.Add(246, Linear(25, kMapA));
  ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
  // These coordinates and the map entries are exact in binary, so the results are compared with
  // tolerance 0.0.
  const double p[3] = {1.5, -2.0, 0.25};
  double out[3];
  EXPECT_EQ(CgmTransformLinTrfPoint(identity, p, out, &t.c), 0);
  ExpectNear(out, p, 0.0, "identity point");
  EXPECT_EQ(CgmTransformLinTrfFirstDerivative(identity, p, out, &t.c), 0);
  ExpectNear(out, p, 0.0, "identity first derivative");
  EXPECT_EQ(CgmTransformLinTrfSecondDerivative(identity, p, out, &t.c), 0);
  ExpectNear(out, p, 0.0, "identity second derivative");
  // A p + t: (0 - -2 + 0 + 1... written out: x = 1 + 0*1.5 - 1*(-2) + 0, y = -2 + 2*1.5, z = 5 + 3*0.25.
  const double point[3] = {3.0, 1.0, 5.75}, vector[3] = {2.0, 3.0, 0.75};
  EXPECT_EQ(CgmTransformLinTrfPoint(mapped, p, out, &t.c), 0);
  ExpectNear(out, point, 0.0, "point");
  // A derivative is the mapped point less the translation: (3, 1, 5.75) - (1, -2, 5) = (2, 3,
  // 0.75). The second derivative obeys the same rule and needs no first derivative, because the
  // map is linear.
  EXPECT_EQ(CgmTransformLinTrfFirstDerivative(mapped, p, out, &t.c), 0);
  ExpectNear(out, vector, 0.0, "first derivative");
  EXPECT_EQ(CgmTransformLinTrfSecondDerivative(mapped, p, out, &t.c), 0);
  ExpectNear(out, vector, 0.0, "second derivative");
  double m[12];
  EXPECT_EQ(CgmCopyLinTrfSurfaceTransform(mapped, m, &t.c), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m[i], kMapA[static_cast<std::size_t>(i)]) << i;
}

TEST(GeomTransformedTest, EmptyLawWrapsWithFactorZero) {
  // Covers the compact width, the plain width and the layout without copy segments.
  for (int level : {22, 23, 29}) {
    SCOPED_TRACE(level);
    Table t(level);
    // The payload ends where its layout does: a read past it is an overrun.
    const int r = t.Add(245, NonLinear(level, {}));
    ASSERT_EQ(CgmDecodeNonLinTrfSurface(r, &t.c), 0);
    const auto* d = static_cast<const CgmNonLinTrfSurfaceData*>(t.At(r).Data);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LawSize, 0);
    EXPECT_EQ(d->Law, nullptr);
    // Starts at a value other than 0, so the check proves that the getter writes the factor even
    // though there is no law to read.
    double k = 7;
    EXPECT_EQ(CgmGetNonLinTrfSurfaceFactor(r, &k, &t.c), 0);
    EXPECT_EQ(k, 0.0);
    // k = 0: r = (q.x, 0, q.z), f(p) = B(r).
    const double p[3] = {0.5, 1.0, -2.0};
    // Traced: q = A(p) = (0, -1, -1), the wrap leaves (0, 0, -1), and B gives (0.5, 1, -1).
    double q[3], flat[3], want[3], out[3];
    Affine(kMapA, p, q, true);
    flat[0] = q[0], flat[1] = 0.0, flat[2] = q[2];
    Affine(kMapB, flat, want, true);
    EXPECT_EQ(CgmTransformNonLinTrfPoint(r, p, out, &t.c), 0);
    ExpectNear(out, want, 0.0, "point");
    const double dd[3] = {1.0, -0.5, 0.25};
    double dq[3], dflat[3];
    // Traced without translations: dq = (0.5, 2, 0.75), flattened to (0.5, 0, 0.75), and B gives
    // (0.5, -0.75, 0).
    Affine(kMapA, dd, dq, false);
    dflat[0] = dq[0], dflat[1] = 0.0, dflat[2] = dq[2];
    Affine(kMapB, dflat, want, false);
    EXPECT_EQ(CgmTransformNonLinTrfFirstDerivative(r, p, dd, out, &t.c), 0);
    ExpectNear(out, want, 0.0, "first derivative");
    // Passing p as the first derivative is deliberate noise: each term that uses first derivatives
    // carries the factor k, so at 0 only the image of dd remains. The mixed derivative below
    // reduces in the same way.
    EXPECT_EQ(CgmTransformNonLinTrfSecondDerivative(r, p, p, dd, out, &t.c), 0);
    ExpectNear(out, want, 0.0, "second derivative");
    EXPECT_EQ(CgmTransformNonLinTrfMixedDerivative(r, p, p, p, dd, out, &t.c), 0);
    ExpectNear(out, want, 0.0, "mixed derivative");
  }
}

TEST(GeomTransformedTest, WrapDerivativesAgainstCentralDifferences) {
  const double k = 0.7;
  Table t(30);
  // Only the first law value may act as the factor; 2.0 and 3.0 would spoil the comparison if they
  // were used.
  const int r = t.Add(245, NonLinear(30, {k, 2.0, 3.0}));
  ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
  const double p[3] = {0.3, -0.4, 0.9};
  double f[3], want[3];
  Expected(k, p, want);
  ASSERT_EQ(CgmTransformNonLinTrfPoint(r, p, f, &t.c), 0);
  ExpectNear(f, want, 1e-14, "point");
  // The step balances two errors: truncation grows as h squared, about 1e-8, and rounding in the
  // second differences is near 1e-16 / 1e-8 = 1e-8. Both stay well below the 1e-6 tolerance.
  const double h = 1e-4;
  const double du[3] = {0.5, 1.0, -0.25}, dv[3] = {-1.0, 0.5, 0.75}, duv[3] = {0.2, -0.3, 0.1};
  // A curve c(t) = p + t d + t^2 / 2 dd and a surface S(u, v) = p + u du + v dv + u v duv.
  auto curve = [&](double s, const double* d, const double* dd, double* out) {
    double c[3];
    // The half in the quadratic term makes the second derivative at 0 exactly dd, while the first
    // is d.
    for (int i = 0; i < 3; ++i) c[i] = p[i] + s * d[i] + 0.5 * s * s * dd[i];
    Expected(k, c, out);
  };
  auto surface = [&](double u, double v, double* out) {
    double s[3];
    // At (0, 0) this surface has the partial derivatives du and dv and the mixed derivative duv,
    // which are the arguments given to the mixed transform below.
    for (int i = 0; i < 3; ++i) s[i] = p[i] + u * du[i] + v * dv[i] + u * v * duv[i];
    Expected(k, s, out);
  };
  double plus[3], minus[3], mid[3], pp[3], pm[3], mp[3], mm[3], got[3], diff[3];
  // Here duv serves as the curve's second derivative; the same vector must go to the
  // second-derivative transform for the two to agree.
  curve(h, du, duv, plus);
  curve(-h, du, duv, minus);
  curve(0, du, duv, mid);
  for (int i = 0; i < 3; ++i) diff[i] = (plus[i] - minus[i]) / (2 * h);
  ASSERT_EQ(CgmTransformNonLinTrfFirstDerivative(r, p, du, got, &t.c), 0);
  ExpectNear(got, diff, 1e-6, "first derivative");
  for (int i = 0; i < 3; ++i) diff[i] = (plus[i] - 2 * mid[i] + minus[i]) / (h * h);
  ASSERT_EQ(CgmTransformNonLinTrfSecondDerivative(r, p, du, duv, got, &t.c), 0);
  ExpectNear(got, diff, 1e-6, "second derivative");
  surface(h, h, pp);
  surface(h, -h, pm);
  surface(-h, h, mp);
  surface(-h, -h, mm);
  // The four corners cancel the value and the pure u and v terms, leaving 4 h^2 times the mixed
  // derivative.
  for (int i = 0; i < 3; ++i) diff[i] = (pp[i] - pm[i] - mp[i] + mm[i]) / (4 * h * h);
  ASSERT_EQ(CgmTransformNonLinTrfMixedDerivative(r, p, du, dv, duv, got, &t.c), 0);
  ExpectNear(got, diff, 1e-6, "mixed derivative");
  double a[12], b[12];
  EXPECT_EQ(CgmCopyNonLinTrfSurfaceFirstMap(r, a, &t.c), 0);
  EXPECT_EQ(CgmCopyNonLinTrfSurfaceSecondMap(r, b, &t.c), 0);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(a[i], kMapA[static_cast<std::size_t>(i)]);
    EXPECT_EQ(b[i], kMapB[static_cast<std::size_t>(i)]);
  }
}

TEST(GeomTransformedTest, ShortPayloadsAndLongLaws) {
  for (int level : {21, 23, 24, 29}) {
    SCOPED_TRACE(level);
    Table t(level);
    const Bytes lin = Linear(level, kMapA), non = NonLinear(level, {0.5, 1.5});
    const int l = t.Add(246, lin);
    const int n = t.Add(245, non);
    // Every shorter length must fail, so no trailing field is optional: even a payload that lacks
    // just the last byte of its final field is refused.
    for (std::size_t len = 0; len < lin.size(); ++len) {
      t.Cut(l, len);
      EXPECT_EQ(CgmDecodeLinTrfSurface(l, &t.c), -1) << len;
      EXPECT_EQ(t.At(l).Data, nullptr);
    }
    for (std::size_t len = 0; len < non.size(); ++len) {
      t.Cut(n, len);
      EXPECT_EQ(CgmDecodeNonLinTrfSurface(n, &t.c), -1) << len;
      EXPECT_EQ(t.At(n).Data, nullptr);
    }
    // Law sizes the payload cannot hold, or below 0, are refused before allocation.
    for (std::int32_t size : {0x7FFFFFF0, 0x20000000, -1, 3}) {
      Out o;
      Head(o, level);
      o.F64(0.125);
      Short(o, level, 3);
      Int(o, level, size);
      o.F64(1.0).F64(2.0);
      const int bad = t.Add(245, o.b);
      EXPECT_EQ(CgmDecodeNonLinTrfSurface(bad, &t.c), -1) << size;
      EXPECT_EQ(t.At(bad).Data, nullptr);
    }
  }
}

TEST(GeomTransformedTest, OtherTypesAndMissingStructures) {
  Table t(30);
  const int lin = t.Add(246, Linear(30, kMapA));
  const int non = t.Add(245, NonLinear(30, {0.5}));
  const double p[3] = {1, 2, 3};
  // Not decoded yet: the bounds give the invalid request, the rest 0 and nothing written.
  std::int32_t s = 5;
  double l = 5, out[3] = {7, 7, 7}, m[12] = {7};
  // These calls must come before CgmDecodeRecords: the records have the right type but no
  // structure yet, a case that is answered with kCgmInvalid rather than the -1 for a wrong type.
  EXPECT_EQ(CgmGetLinTrfSurfaceUMin(lin, &s, &l, &t.c), kCgmInvalid);
  EXPECT_EQ(CgmGetNonLinTrfSurfaceVMax(non, &s, &l, &t.c), kCgmInvalid);
  ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
  // The table has two records, so -1 and 9 lie outside it at either end.
  for (int r : {lin, non, -1, 9}) {
    SCOPED_TRACE(r);
    if (r != non) {
      // A 0 from these calls does not mean that a result was written, so a caller has to know the
      // record's type first. The bound getters, in contrast, report the mismatch with -1.
      EXPECT_EQ(CgmGetNonLinTrfSurfaceParameter(r, &l, &t.c), 0);
      EXPECT_EQ(CgmGetNonLinTrfSurfaceFactor(r, &l, &t.c), 0);
      EXPECT_EQ(CgmGetNonLinTrfSurfaceLawKind(r, &s, &t.c), 0);
      EXPECT_EQ(CgmCopyNonLinTrfSurfaceFirstMap(r, m, &t.c), 0);
      EXPECT_EQ(CgmCopyNonLinTrfSurfaceSecondMap(r, m, &t.c), 0);
      EXPECT_EQ(CgmTransformNonLinTrfPoint(r, p, out, &t.c), 0);
      EXPECT_EQ(CgmTransformNonLinTrfFirstDerivative(r, p, p, out, &t.c), 0);
      EXPECT_EQ(CgmTransformNonLinTrfSecondDerivative(r, p, p, p, out, &t.c), 0);
      EXPECT_EQ(CgmTransformNonLinTrfMixedDerivative(r, p, p, p, p, out, &t.c), 0);
      EXPECT_EQ(CgmGetNonLinTrfSurfaceUMin(r, &s, &l, &t.c), -1);
    }
    if (r != lin) {
      EXPECT_EQ(CgmCopyLinTrfSurfaceTransform(r, m, &t.c), 0);
      EXPECT_EQ(CgmTransformLinTrfPoint(r, p, out, &t.c), 0);
      EXPECT_EQ(CgmTransformLinTrfFirstDerivative(r, p, out, &t.c), 0);
      EXPECT_EQ(CgmTransformLinTrfSecondDerivative(r, p, out, &t.c), 0);
      EXPECT_EQ(CgmGetLinTrfSurfaceVMin(r, &s, &l, &t.c), -1);
    }
  }
  // Checked once after the loop: the starting values must have survived every refused call,
  // including the two made before decoding.
  EXPECT_EQ(s, 5);
  EXPECT_EQ(l, 5.0);
  EXPECT_EQ(out[0], 7.0);
  EXPECT_EQ(m[0], 7.0);
  // The decoders check the record's type too, so a payload is not read with the other type's
  // layout.
  EXPECT_EQ(CgmDecodeLinTrfSurface(non, &t.c), -1);
  EXPECT_EQ(CgmDecodeNonLinTrfSurface(lin, &t.c), -1);
}
