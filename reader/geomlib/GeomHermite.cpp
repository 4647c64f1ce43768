/*
 * Decodes and evaluates piecewise Hermite curves, in space with three coordinates or on a surface
 * with two. Decode turns a payload into knots, multiplicities and one array per coordinate and
 * derivative order, and attaches the structure only once it is complete. A query then finds the
 * segment of a parameter with Locate, has Coefficients build that segment's polynomial in the
 * distance from its first knot, and sums or bounds it. Both curve types share these helpers, and
 * the public functions mostly just fix the type and the coordinate. Segments count from 1, segment
 * i lying between knots i - 1 and i.
 */
#include "reader/geomlib/GeomHermite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathHermite.h"
#include "reader/geomlib/MathPolynomial.h"

using catv5::reader::CgmCursor;

namespace {

// Ties the evaluators to their buffers of six coefficients; raising it means enlarging each of
// those arrays and extending Coefficients.
constexpr int kMaxDegree = 5;

// Bytes per multiplicity for the size check ahead of the list; compact integers are counted at one
// byte each.
std::size_t IntegerBytes(const V5FileContext* c) { return CgmUsesCompactIntegers(c->CgmLevel) ? 1 : 4; }

// Arrays of the structure, carved with the table's blocks in the loader's
// decoding step; every count is checked against the bytes left first.
double* NewDoubles(std::int64_t count) {
  // An empty array still gets one element, so a null result can be taken as a failed allocation.
  return static_cast<double*>(CgmNewDecodedArray(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(double)));
}

// The same without zeroing in the loader's decoding step, for an array of
// count > 0 items read whole before anything reads it (a failing decoder
// discards it unread); an empty one stays zeroed.
double* NewDoublesToRead(std::int64_t count) {
  return count > 0 ? static_cast<double*>(CgmNewDecodedArrayRaw(static_cast<std::size_t>(count), sizeof(double)))
                   : NewDoubles(count);
}

int Decode(int index, std::int32_t type, V5FileContext* c) {
  CgmRecord* record = CgmGetTypedRecord(index, type, c);
  if (record == nullptr) return -1;
  // Decoded on demand by the records that stand on it: once only.
  if (record->Decoded != 0) return 0;
  // Marked before the work starts and taken back by fail, so a failed decode can be tried again.
  record->Decoded = 1;
  CgmResetDecoded(record);
  CgmCursor in(nullptr, 0, c);
  auto* d = static_cast<CgmHermiteCurveData*>(CgmNewDecoded(sizeof(CgmHermiteCurveData)));
  const auto fail = [&]() {
    CgmDiscardDecoded(type, d);
    record->Decoded = 0;
    return -1;
  };
  if (d == nullptr || !CgmPayloadCursor(record, c, &in)) return fail();
  // The space curve has three coordinates, the edge curve two; the array slots and byte counts
  // below follow from this.
  const int dim = type == kCgmTypePolynomialCurve ? 3 : 2;
  d->Dimension = dim;
  const int level = c->CgmLevel;
  std::int32_t degree = 0, n = 0;
  bool uniform = false;
  if (!in.Integer(&degree) || !CgmReadPiecewiseExtras(in, d->Extras, c) || !in.Integer(&n) ||
      !CgmReadPiecewiseHeader(in, &d->IndexOffset, &uniform, c))
    return fail();
  // The evaluator's buffers hold six coefficients per coordinate.
  if (type == kCgmTypePolynomialCurve && degree > kMaxDegree) return fail();
  // The count comes from the payload, so it is held against the bytes left before it sizes an
  // allocation.
  if (!in.Fits(n, 8)) return fail();
  d->StoredDegree = degree;
  // Segments are built as cubics at the least, so a stored degree 1 or 2 works as 3. StoredDegree
  // keeps the original number.
  d->Degree = degree < 3 ? 3 : degree;
  d->KnotCount = n;
  double* knots = NewDoublesToRead(n);
  // Every multiplicity is written, read or uniform, before any is read.
  auto* mults = static_cast<std::int32_t*>(
      n > 0 ? CgmNewDecodedArrayRaw(static_cast<std::size_t>(n), sizeof(std::int32_t))
            : CgmNewDecodedArray(1, sizeof(std::int32_t)));
  d->Owned.Arrays[0] = knots;
  d->Owned.Arrays[1] = mults;
  if (knots == nullptr || mults == nullptr || !in.Doubles(knots, n)) return fail();
  // Equal neighbours still count as ascending; a drop or a NaN clears the flag, and Locate then
  // avoids the bisection, which needs ordered knots.
  d->Ascending = 1;
  for (std::int32_t k = 0; k < n && d->Ascending != 0; ++k) {
    if (std::isnan(knots[k]) || (k > 0 && knots[k] < knots[k - 1])) d->Ascending = 0;
  }
  // These two levels carry one more byte, which can also switch on uniform multiplicities. It is
  // read even if uniform is already set, to keep the cursor in step.
  if (level == 23 || level == 24) {
    std::uint8_t u = 0;
    if (!in.Byte(&u)) return fail();
    uniform = uniform || u != 0;
  }
  if (uniform) {
    // From the stored degree: a degree 2 gives interior multiplicities 0.
    CgmUniformMultiplicities(degree, n, mults);
  } else {
    if (!in.Fits(n, IntegerBytes(c))) return fail();
    // The integers' width and byte order hold for the whole list.
    if (CgmUsesCompactIntegers(level)) {
      const bool reverse = c->SwapBytes != 0;
      for (std::int32_t k = 0; k < n; ++k) {
        if (!in.CompactOrdered(&mults[k], reverse)) return fail();
      }
    } else {
      for (std::int32_t k = 0; k < n; ++k) {
        std::uint32_t word = 0;
        if (!in.Word(&word)) return fail();
        mults[k] = static_cast<std::int32_t>(word);
      }
    }
  }
  // Zero is allowed, as the uniform rule can produce it; only negative multiplicities are refused.
  for (std::int32_t k = 0; k < n; ++k) {
    if (mults[k] < 0) return fail();
  }
  std::uint16_t m = 0, flag = 0;
  if (!in.Short(&m)) return fail();
  // Taken as a signed 16-bit number, so a word of 0x8000 or more turns negative and is refused
  // below. Nothing ties this count to the knot count, which is why Coefficients tests a segment
  // against both.
  d->PointCount = static_cast<std::int16_t>(m);
  if (type == kCgmTypeEdgePolynomialCurve && !in.Short(&d->Extra16)) return fail();
  const std::int64_t points = d->PointCount;
  if (points < 0 || !in.Fits(points * 2 * dim, 8)) return fail();
  // Slots 0 and 1 hold knots and multiplicities. In space the next 2 * dim channels take slots 2
  // to 7 and the second derivatives 8 to 10; for an edge curve these are 2 to 5 and 6 to 7.
  for (int a = 0; a < 2 * dim; ++a) {
    double* channel = NewDoublesToRead(points);
    d->Owned.Arrays[2 + a] = channel;
    if (channel == nullptr || !in.Doubles(channel, points)) return fail();
  }
  if (!in.Short(&flag)) return fail();
  d->SecondFlag = static_cast<std::int16_t>(flag);
  // Without a positive flag no second derivatives follow, and Coefficients has to derive them for
  // a quintic.
  if (d->SecondFlag > 0) {
    if (!in.Fits(points * dim, 8)) return fail();
    for (int a = 0; a < dim; ++a) {
      double* channel = NewDoublesToRead(points);
      d->Owned.Arrays[2 + 2 * dim + a] = channel;
      if (channel == nullptr || !in.Doubles(channel, points)) return fail();
    }
  }
  // The parameter limits are stored values of their own, not taken from the first and last knot.
  if (!in.Double(&d->Start) || !in.Double(&d->End)) return fail();
  CgmAttachDecoded(record, d);
  return 0;
}

// Coefficients of one coordinate of segment i in powers of t - knot[i-1].
int Coefficients(const CgmHermiteCurveData* d, int i, int coordinate, double* c) {
  // Also turns away the 0 that Locate returns when there is no segment, so callers need not test
  // for it first.
  if (i < 1 || i >= d->KnotCount || i >= d->PointCount || d->Degree > kMaxDegree) return kCgmInvalid;
  const double t0 = d->Knots()[i - 1], t1 = d->Knots()[i];
  const double h = t1 - t0;
  // Two equal knots span no segment, and the divisions by h below would fail.
  if (!(h != 0.0)) return kCgmInvalid;
  const double* p = d->Channel(0, coordinate);
  const double* v = d->Channel(1, coordinate);
  const double* a = d->Channel(2, coordinate);
  double q[6] = {0, 0, 0, 0, 0, 0};
  // A degree 4 curve takes this branch too: its segments are cubics and the fourth coefficient
  // stays zero.
  if (d->Degree != 5) {
    MathComputeCubicHermiteCoefficients(t0, t1, p[i - 1], p[i], v[i - 1], v[i], q);
  } else if (a != nullptr) {
    MathComputeQuinticHermiteCoefficients(t0, t1, p[i - 1], p[i], v[i - 1], v[i], a[i - 1], a[i], q);
  } else {
    // With no stored second derivatives, those of the cubic through the same ends and tangents are
    // used, so the quintic reproduces that cubic up to rounding.
    MathComputeCubicHermiteCoefficients(t0, t1, p[i - 1], p[i], v[i - 1], v[i], q);
    // Second derivatives of the cubic at both ends, divided by h squared to be taken by t. For
    // q[2] = 3, q[3] = -2 and h = 1 they are 6 and -6.
    const double a0 = 2 * q[2] / (h * h), a1 = (6 * q[3] + 2 * q[2]) / (h * h);
    MathComputeQuinticHermiteCoefficients(t0, t1, p[i - 1], p[i], v[i - 1], v[i], a0, a1, q);
  }
  // The q are in a parameter running from 0 to 1 over the segment; dividing the k-th by h to the
  // power k rescales them to t - t0. With h = 2, q = 1, 4, 8, 0 becomes 1, 2, 2, 0, and the middle
  // gives 5 either way.
  double power = 1.0;
  c[0] = q[0];
  for (int k = 1; k <= d->Degree; ++k) {
    power *= h;
    c[k] = q[k] / power;
  }
  return 0;
}

// The segment of t as CgmLocateSegment finds it, by bisection over knots that
// never decrease (the first knot above t is the same).
int LocateAscending(const double* knots, int n, double t, double* local) {
  if (knots == nullptr || n < 2) return 0;
  // Starting at the second knot makes a parameter before the first one fall in segment 1 with a
  // negative local value. On an inner knot the later segment wins: knots 0, 1, 1, 3 and t = 1 give
  // segment 3 with local 0.
  const int i = static_cast<int>(std::upper_bound(knots + 1, knots + n, t) - knots);
  if (i < n) {
    if (local != nullptr) *local = t - knots[i - 1];
    return i;
  }
  // At or past the last knot the last segment is used, and local may exceed its length.
  if (local != nullptr) *local = t - knots[n - 2];
  return n - 1;
}

// The segment number is the same for both curve types; they differ in the local parameter past the
// end. With knots 0, 2, 5 and t = 9, the space curve extrapolates at local 7 while the edge curve
// stays at 3.
int Locate(const CgmHermiteCurveData* d, bool edge, double t, double* local) {
  const double* knots = d->Knots();
  const int n = d->KnotCount;
  const int i = d->Ascending != 0 ? LocateAscending(knots, n, t, local) : CgmLocateSegment(knots, n, t, local);
  // The (u, v) curve stops at the end of its last segment.
  if (edge && i > 0 && !(knots[i] > t) && local != nullptr) *local = knots[n - 1] - knots[n - 2];
  return i;
}

// Tells two failures apart: 0 for an index that is not a record of this type, kCgmInvalid for one
// that has no decoded data. The degree returned is the working one, at least 3.
int Degree(int index, std::int32_t type, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  return d != nullptr ? d->Degree : kCgmInvalid;
}

int SegmentCount(int index, std::int32_t type, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  return d != nullptr ? CgmSegmentCount(d->KnotCount) : kCgmInvalid;
}

int EndParam(int index, std::int32_t type, bool last, double* t, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return -1;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  if (d == nullptr) return kCgmInvalid;
  if (t != nullptr) *t = last ? d->End : d->Start;
  return 0;
}

// Has no separate error value: without decoded data of this type the answer is 0.0.
double ParamFromSegment(int index, std::int32_t type, double local, int i, const V5FileContext* c) {
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  return d != nullptr ? CgmSegmentParameter(d->Knots(), d->KnotCount, local, i) : 0.0;
}

int LocateOf(int index, std::int32_t type, double t, double* local, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  return d != nullptr ? Locate(d, type == kCgmTypeEdgePolynomialCurve, t, local) : kCgmInvalid;
}

int IndexOffset(int index, std::int32_t type, int value, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  return d != nullptr ? CgmApplyIndexOffset(value, d->IndexOffset) : kCgmInvalid;
}

int CoefficientsOf(int index, std::int32_t type, int segment, int coordinate, double* out, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return -1;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, type, c);
  if (d == nullptr) return kCgmInvalid;
  // Decode accepts an edge curve of a higher degree, so it is refused here, with -1 instead of the
  // kCgmInvalid that Coefficients would return.
  if (type == kCgmTypeEdgePolynomialCurve && d->Degree > kMaxDegree) return -1;
  return Coefficients(d, segment, coordinate, out);
}

}  // namespace

const CgmHermiteCurveData* CgmGetHermiteCurveData(int index, std::int32_t type, const V5FileContext* context) {
  return static_cast<const CgmHermiteCurveData*>(CgmGetDecoded(index, type, context));
}

int CgmDecodePolynomialCurve(int index, V5FileContext* context) { return Decode(index, kCgmTypePolynomialCurve, context); }
int CgmDecodeEdgePolynomialCurve(int index, V5FileContext* context) {
  return Decode(index, kCgmTypeEdgePolynomialCurve, context);
}

int CgmGetPolynomialCurveDegree(int index, const V5FileContext* c) { return Degree(index, kCgmTypePolynomialCurve, c); }
int CgmGetPolynomialCurveSegmentCount(int index, const V5FileContext* c) {
  return SegmentCount(index, kCgmTypePolynomialCurve, c);
}
int CgmGetPolynomialCurveStartParam(int index, double* t, const V5FileContext* c) {
  return EndParam(index, kCgmTypePolynomialCurve, false, t, c);
}
int CgmGetPolynomialCurveEndParam(int index, double* t, const V5FileContext* c) {
  return EndParam(index, kCgmTypePolynomialCurve, true, t, c);
}
double CgmGetPolynomialCurveParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  return ParamFromSegment(index, kCgmTypePolynomialCurve, local, segment, c);
}
int CgmLocatePolynomialCurveSegment(int index, double t, double* local, const V5FileContext* c) {
  return LocateOf(index, kCgmTypePolynomialCurve, t, local, c);
}
int CgmApplyPolynomialCurveIndexOffset(int index, int value, const V5FileContext* c) {
  return IndexOffset(index, kCgmTypePolynomialCurve, value, c);
}
int CgmGetPolynomialCurveXCoefficients(int index, int segment, double* out, const V5FileContext* c) {
  return CoefficientsOf(index, kCgmTypePolynomialCurve, segment, 0, out, c);
}
int CgmGetPolynomialCurveYCoefficients(int index, int segment, double* out, const V5FileContext* c) {
  return CoefficientsOf(index, kCgmTypePolynomialCurve, segment, 1, out, c);
}
int CgmGetPolynomialCurveZCoefficients(int index, int segment, double* out, const V5FileContext* c) {
  return CoefficientsOf(index, kCgmTypePolynomialCurve, segment, 2, out, c);
}

// Finds the segment once and evaluates all three coordinates there, beyond the end knots too,
// where the end segment's polynomial is simply continued.
int CgmEvalPolynomialCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, kCgmTypePolynomialCurve, c) == nullptr) return -1;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, kCgmTypePolynomialCurve, c);
  if (d == nullptr) return kCgmInvalid;
  double s = 0;
  const int i = Locate(d, false, t, &s);
  const int N = d->Degree + 1;
  double coefficients[3][6];
  // All coordinates are built before any output is written, so a failure leaves P, D1 and D2 as
  // they were. It also rejects a degree above 5 before the powers array is filled.
  for (int j = 0; j < 3; ++j) {
    if (Coefficients(d, i, j, coefficients[j]) != 0) return kCgmInvalid;
  }
  double powers[6];
  powers[0] = 1.0;
  for (int k = 1; k < N; ++k) powers[k] = powers[k - 1] * s;
  for (int j = 0; j < 3; ++j) {
    const double* q = coefficients[j];
    if (P != nullptr) {
      P[j] = 0;
      for (int k = 0; k < N; ++k) P[j] += q[k] * powers[k];
    }
    if (D1 != nullptr) {
      D1[j] = 0;
      // Differentiates term by term. Local and global parameters differ only by a shift, so no
      // factor for the segment length is needed.
      for (int k = 1; k < N; ++k) D1[j] += k * q[k] * powers[k - 1];
    }
    if (D2 != nullptr) {
      D2[j] = 0;
      for (int k = 2; k < N; ++k) D2[j] += k * (k - 1) * q[k] * powers[k - 2];
    }
  }
  return 0;
}

int CgmGetEdgePolynomialCurveDegree(int index, const V5FileContext* c) {
  return Degree(index, kCgmTypeEdgePolynomialCurve, c);
}
int CgmGetEdgePolynomialCurveSegmentCount(int index, const V5FileContext* c) {
  return SegmentCount(index, kCgmTypeEdgePolynomialCurve, c);
}
int CgmGetEdgePolynomialCurveStartParam(int index, double* t, const V5FileContext* c) {
  return EndParam(index, kCgmTypeEdgePolynomialCurve, false, t, c);
}
int CgmGetEdgePolynomialCurveEndParam(int index, double* t, const V5FileContext* c) {
  return EndParam(index, kCgmTypeEdgePolynomialCurve, true, t, c);
}
double CgmGetEdgePolynomialCurveParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  return ParamFromSegment(index, kCgmTypeEdgePolynomialCurve, local, segment, c);
}
int CgmLocateEdgePolynomialCurveSegment(int index, double t, double* local, const V5FileContext* c) {
  return LocateOf(index, kCgmTypeEdgePolynomialCurve, t, local, c);
}
int CgmApplyEdgePolynomialCurveIndexOffset(int index, int value, const V5FileContext* c) {
  return IndexOffset(index, kCgmTypeEdgePolynomialCurve, value, c);
}
int CgmGetEdgePolynomialCurveUCoefficients(int index, int segment, double* out, const V5FileContext* c) {
  return CoefficientsOf(index, kCgmTypeEdgePolynomialCurve, segment, 0, out, c);
}
int CgmGetEdgePolynomialCurveVCoefficients(int index, int segment, double* out, const V5FileContext* c) {
  return CoefficientsOf(index, kCgmTypeEdgePolynomialCurve, segment, 1, out, c);
}

// Bounds the curve between t1 and t2, with t1 not above t2, by joining the ranges of the segments
// in between. Parameters past the last knot stop at the curve's end, as Locate clamps them for
// this type.
int CgmGetEdgePolynomialCurveBox(int index, double t1, double t2, double* umin, double* umax, double* vmin,
                                 double* vmax, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, kCgmTypeEdgePolynomialCurve, c) == nullptr) return -1;
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(index, kCgmTypeEdgePolynomialCurve, c);
  if (d == nullptr) return kCgmInvalid;
  if (d->Degree > kMaxDegree) return -1;
  double s1 = 0, s2 = 0;
  const int i1 = Locate(d, true, t1, &s1);
  const int i2 = Locate(d, true, t2, &s2);
  // Fewer than two knots give no segment, and s1 and s2 would be meaningless.
  if (i1 < 1 || i2 < 1) return kCgmInvalid;
  const double* knots = d->Knots();
  double box[4] = {0, 0, 0, 0};
  for (int i = i1; i <= std::max(i1, i2); ++i) {
    // The first segment starts at s1 and the last ends at s2, while those between count whole.
    // From segment 1 to 3 that is s1 to the end of 1, all of 2, then 0 to s2.
    const double a = i == i1 ? s1 : 0.0;
    const double b = i == i2 ? s2 : knots[i] - knots[i - 1];
    double u[6] = {0, 0, 0, 0, 0, 0}, v[6] = {0, 0, 0, 0, 0, 0};
    if (Coefficients(d, i, 0, u) != 0 || Coefficients(d, i, 1, v) != 0) return kCgmInvalid;
    double range[4];
    MathGetPolynomialRange(u, d->Degree, a, b, &range[0], &range[1]);
    MathGetPolynomialRange(v, d->Degree, a, b, &range[2], &range[3]);
    // The first range replaces the zeros in box; merging with them would pull the box to the
    // origin, so a u range of 3 to 5 would come out as 0 to 5.
    if (i == i1) {
      std::copy(range, range + 4, box);
    } else {
      box[0] = std::min(box[0], range[0]);
      box[1] = std::max(box[1], range[1]);
      box[2] = std::min(box[2], range[2]);
      box[3] = std::max(box[3], range[3]);
    }
  }
  if (umin != nullptr) *umin = box[0];
  if (umax != nullptr) *umax = box[1];
  if (vmin != nullptr) *vmin = box[2];
  if (vmax != nullptr) *vmax = box[3];
  return 0;
}
