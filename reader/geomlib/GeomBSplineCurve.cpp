/*
 * Decodes two kinds of B-spline curve record, one with three coordinates per pole and one with
 * two, into a single data layout, and answers queries on the decoded curves. Each decoder opens
 * the record with Begin, fills new data from the payload and hands it to Finish, which attaches or
 * discards it. The helpers in the unnamed namespace take the record type, so most public functions
 * just pass one of the two types. Two knot lists live side by side: the distinct knots number the
 * segments, and the full vector, with repeats, feeds the evaluators.
 */
#include "reader/geomlib/GeomBSplineCurve.h"
#include "reader/geomlib/GeomDecodeSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathPolynomial.h"
#include "reader/geomlib/MathPowerBasis.h"

using catv5::reader::CgmCursor;

namespace {

// ReadKnots refuses a higher degree before it allocates anything.
constexpr int kMaxDegree = 28;

// Asks for at least one element, so null can only mean that memory ran out, not that the count was
// 0. The elements start as zero, which ReadPoles relies on.
template <typename T>
T* NewArray(std::int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(T)));
}

// The fewest bytes a stored integer can take, used to test that a list of them can fit before it
// is read.
std::size_t IntegerBytes(const V5FileContext* c) { return CgmUsesCompactIntegers(c->CgmLevel) ? 1 : 4; }

// Degree, the two level-22 integers, the distinct knots with their
// multiplicities, expanded into the full knot vector: false on a short
// payload or counts that do not make a curve.
bool ReadKnots(CgmCursor& in, CgmBSplineCurveData* d, const V5FileContext* c) {
  const int level = c->CgmLevel;
  std::int32_t degree = 0, n = 0;
  // The fields are consumed in payload order, so this sequence of reads must not be rearranged.
  if (!in.Integer(&degree) || !CgmReadPiecewiseExtras(in, d->Extras, c) || !in.Integer(&n)) return false;
  bool uniform = false;
  if (!CgmReadPiecewiseHeader(in, &d->IndexOffset, &uniform, c)) return false;
  // Two distinct knots are needed for one segment. The room test for n doubles comes before the
  // arrays are made, so a corrupt count cannot ask for more memory than the payload justifies.
  if (degree < 1 || degree > kMaxDegree || n < 2 || !in.Fits(n, 8)) return false;
  d->Degree = degree;
  d->KnotCount = n;
  auto* knots = NewArray<double>(n);
  auto* mults = NewArray<std::int32_t>(n);
  // The arrays are hung on the data before they are filled, so that after a failed read they can
  // still be reached from the data that Finish discards.
  d->Owned.Arrays[0] = knots;
  d->Owned.Arrays[1] = mults;
  if (knots == nullptr || mults == nullptr || !in.Doubles(knots, n)) return false;
  // These two levels store one more byte after the knots, and it must be consumed even when the
  // header already said uniform. Either source is enough to make the curve uniform.
  if (level == 23 || level == 24) {
    std::uint8_t u = 0;
    if (!in.Byte(&u)) return false;
    uniform = uniform || u != 0;
  }
  if (uniform) {
    // A uniform curve stores no multiplicities, so they are computed and nothing is read from the
    // payload.
    CgmUniformMultiplicities(degree, n, mults);
  } else {
    if (!in.Fits(n, IntegerBytes(c))) return false;
    for (std::int32_t k = 0; k < n; ++k) {
      if (!in.Integer(&mults[k])) return false;
    }
  }
  // Summed in 64 bits, since 32-bit multiplicities from the payload could overflow a 32-bit total.
  std::int64_t total = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (mults[k] < 0) return false;
    total += mults[k];
  }
  // A B-spline has as many full knots as poles plus degree plus 1. Degree 3 with multiplicities 4,
  // 1, 4 has 9 full knots and so 5 poles.
  const std::int64_t poles = total - degree - 1;
  // c >= degree + 1, and the poles must fit in what is left (2 doubles at least each).
  if (poles < degree + 1 || !in.Fits(poles, 16)) return false;
  // The poles were just shown to fit in the payload, which also bounds the total before the full
  // vector is allocated.
  d->FullKnotCount = static_cast<std::int32_t>(total);
  d->PoleCount = static_cast<std::int32_t>(poles);
  auto* full = NewArray<double>(total);
  d->Owned.Arrays[4] = full;
  if (full == nullptr) return false;
  std::int64_t at = 0;
  // Knots 0, 1, 2 with multiplicities 4, 1, 4 become 0 0 0 0 1 2 2 2 2. A multiplicity of 0 leaves
  // its knot out of the full vector, though it stays among the distinct ones.
  for (std::int32_t k = 0; k < n; ++k) {
    for (std::int32_t r = 0; r < mults[k]; ++r) full[at++] = knots[k];
  }
  // At least one non-empty span among those the poles cover.
  for (std::int64_t s = degree; s < poles; ++s) {
    // For those nine knots with degree 3 and 5 poles, s runs over 3 and 4, and full[3] = 0 <
    // full[4] = 1 accepts the curve at once. Knots that are all equal leave no interval to
    // evaluate on and are refused.
    if (full[s] < full[s + 1]) return true;
  }
  return false;
}

// Poles (dimension doubles each), weights when rational, and the evaluation
// poles (x, y, z[, w]) the evaluators take.
bool ReadPoles(CgmCursor& in, CgmBSplineCurveData* d) {
  const std::int64_t c = d->PoleCount;
  const int dim = d->Dimension;
  const bool rational = d->Rational != 0;
  // One test covers the poles and the weights together, before either array is made: a rational
  // pole with two coordinates takes 24 bytes in all.
  if (!in.Fits(c, static_cast<std::size_t>(8 * (dim + (rational ? 1 : 0))))) return false;
  auto* poles = NewArray<double>(c * dim);
  d->Owned.Arrays[2] = poles;
  if (poles == nullptr || !in.Doubles(poles, c * dim)) return false;
  double* weights = nullptr;
  if (rational) {
    // All weights follow all poles in the payload; they are not interleaved there.
    weights = NewArray<double>(c);
    d->Owned.Arrays[3] = weights;
    if (weights == nullptr || !in.Doubles(weights, c)) return false;
  }
  const int stride = rational ? 4 : 3;
  auto* eval = NewArray<double>(c * stride);
  d->Owned.Arrays[5] = eval;
  if (eval == nullptr) return false;
  for (std::int64_t k = 0; k < c; ++k) {
    // The layout is the same for both dimensions. A pole (2, 3) of weight 0.5 becomes 2, 3, 0,
    // 0.5: z keeps the zero from the allocation, and the coordinates are not multiplied by the
    // weight.
    for (int j = 0; j < dim; ++j) eval[k * stride + j] = poles[k * dim + j];
    if (rational) eval[k * stride + 3] = weights[k];
  }
  return true;
}

// Gives null for a record that is not of the type or whose payload cannot be opened. The reset
// comes before the payload is opened, so it has taken place even if the opening fails.
CgmRecord* Begin(int index, std::int32_t type, V5FileContext* c, CgmCursor* in) {
  CgmRecord* record = CgmGetTypedRecord(index, type, c);
  if (record == nullptr) return nullptr;
  CgmResetDecoded(record);
  return CgmPayloadCursor(record, c, in) ? record : nullptr;
}

// Ends the caller's hold on the data: it is either discarded, with -1, or attached to the record,
// with 0. A decoder must not use its pointer afterwards.
int Finish(bool ok, CgmRecord* record, CgmBSplineCurveData* data) {
  if (!ok) {
    CgmDiscardDecoded(record->Type, data);
    return -1;
  }
  CgmAttachDecoded(record, data);
  return 0;
}

bool ReadShort(CgmCursor& in, std::uint16_t* out) { return in.Short(out); }

// Keeps two failures apart: 0 when the record is not of the type, kCgmInvalid when it is but has
// no decoded data. SegmentCount, Locate and IndexOffset answer the same way.
int Degree(int index, std::int32_t type, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  return d != nullptr ? d->Degree : kCgmInvalid;
}

int SegmentCount(int index, std::int32_t type, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  // Takes the distinct knots, so a repeated knot adds no segment.
  return d != nullptr ? CgmSegmentCount(d->KnotCount) : kCgmInvalid;
}

// The caller chooses the answer for a record of the wrong type, because the two curve kinds differ
// there. On any failure *t is left as it was.
int EndParam(int index, std::int32_t type, bool last, double* t, int wrongType, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return wrongType;
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  if (d == nullptr) return kCgmInvalid;
  if (t != nullptr) *t = last ? d->Knots()[d->KnotCount - 1] : d->Knots()[0];
  return 0;
}

// Missing data gives 0.0, which a caller cannot tell from a real parameter of 0.
double ParamFromSegment(int index, std::int32_t type, double local, int i, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  return d != nullptr ? CgmSegmentParameter(d->Knots(), d->KnotCount, local, i) : 0.0;
}

int Locate(int index, std::int32_t type, double t, double* local, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  return d != nullptr ? CgmLocateSegment(d->Knots(), d->KnotCount, t, local) : kCgmInvalid;
}

int IndexOffset(int index, std::int32_t type, int value, const V5FileContext* c) {
  if (CgmGetTypedRecord(index, type, c) == nullptr) return 0;
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  return d != nullptr ? CgmApplyIndexOffset(value, d->IndexOffset) : kCgmInvalid;
}

int KnotCount(int index, std::int32_t type, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  // This is the count with repeats, the length of what Knots hands out, and not the data's own
  // KnotCount, which counts distinct knots. For multiplicities 4, 1, 4 it is 9 and not 3.
  return d != nullptr ? d->FullKnotCount : 0;
}

int Knots(int index, std::int32_t type, const double** knots, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  if (d == nullptr) return 0;
  // Lends a pointer into the decoded data, so it must not be freed or kept longer than that data.
  // Without data the caller's pointer is not written.
  if (knots != nullptr) *knots = d->FullKnots();
  return d->FullKnotCount;
}

int CopyKnots(int index, std::int32_t type, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  if (d == nullptr) return 0;
  return CgmCopyDoubles(d->FullKnots(), d->FullKnotCount, d->FullKnotCount, out);
}

int CopyPoles(int index, std::int32_t type, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  if (d == nullptr) return 0;
  // The two counts differ: five poles with two coordinates are 10 doubles but 5 poles.
  return CgmCopyDoubles(d->Poles(), std::int64_t{d->PoleCount} * d->Dimension, d->PoleCount, out);
}

int CopyWeights(int index, std::int32_t type, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  // Cleared before the tests, so a curve without weights leaves an empty list and not the caller's
  // old values.
  if (out != nullptr) out->clear();
  if (d == nullptr || d->Weights() == nullptr) return 0;
  return CgmCopyDoubles(d->Weights(), d->PoleCount, d->PoleCount, out);
}

int IsRational(int index, std::int32_t type, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, type, c);
  return d != nullptr ? d->Rational : 0;
}

// The evaluators take the order, which is degree + 1, and the full knot vector. Any nonzero status
// from them becomes kCgmInvalid, so callers have one failure value to test.
int Evaluate(const CgmBSplineCurveData* d, double t, double* P, double* D1, double* D2) {
  const int result = d->Rational != 0
                         ? MathEvalRationalBSplineCurve(d->EvalPoles(), d->FullKnotCount, d->FullKnots(), d->Degree + 1,
                                                        t, P, D1, D2)
                         : MathEvalBSplineCurve(d->EvalPoles(), d->FullKnotCount, d->FullKnots(), d->Degree + 1, t, P,
                                                D1, D2);
  return result == 0 ? 0 : kCgmInvalid;
}

}  // namespace

const CgmBSplineCurveData* CgmGetBSplineCurveData(int index, std::int32_t type, const V5FileContext* context) {
  // The cast holds only for the two B-spline curve types, whose decoders attach this structure;
  // another type must not be passed.
  return static_cast<const CgmBSplineCurveData*>(CgmGetDecoded(index, type, context));
}

int CgmDecodeBSplineCurve(int index, V5FileContext* context) {
  // An empty cursor to start with; Begin points it at the payload.
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kCgmTypeBSplineCurve, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmBSplineCurveData*>(CgmNewDecoded(sizeof(CgmBSplineCurveData)));
  if (d == nullptr) return -1;
  d->Dimension = 3;
  std::uint16_t rational = 0;
  bool ok = ReadKnots(in, d, context) && ReadShort(in, &rational);
  // Has to be set before ReadPoles, which looks at it to decide whether weights follow and how
  // wide the evaluation poles are. In this record the flag comes after the knots.
  d->Rational = static_cast<std::int16_t>(rational);
  ok = ok && ReadPoles(in, d) && ReadShort(in, &d->Values16[0]) && ReadShort(in, &d->Values16[1]) &&
       in.FixedDoubles<4>(d->Values);
  // The closing flag byte is kept when the payload holds it.
  if (ok && in.Left() > 0) in.Byte(&d->Flag);
  return Finish(ok, record, d);
}

int CgmDecodeEdgeBSplineCurve(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kCgmTypeEdgeBSplineCurve, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmBSplineCurveData*>(CgmNewDecoded(sizeof(CgmBSplineCurveData)));
  if (d == nullptr) return -1;
  d->Dimension = 2;
  // From level 25 on, the rational flag and the six values stand before the knots, and values may
  // be left out. Below it only the rational flag comes first, and the values follow the poles.
  const bool flagged = context->CgmLevel >= 25;
  bool ok = true;
  if (flagged) {
    // The flag byte says which of the rational flag and the six values follow.
    std::uint8_t g = 0;
    // Values to use when the payload leaves these out; a read below overwrites them.
    d->Values16[0] = d->Values16[1] = 1;
    d->Values[2] = 1.0;
    ok = in.Byte(&g);
    // The lowest bit is the rational flag itself. Each other bit tested below means, when set,
    // that its value is absent, so 0x9F is a rational curve with none of the six stored.
    d->Rational = static_cast<std::int16_t>(g & 1);
    ok = ok && ((g & 2) != 0 || ReadShort(in, &d->Values16[0]));
    ok = ok && ((g & 4) != 0 || ReadShort(in, &d->Values16[1]));
    ok = ok && ((g & 8) != 0 || in.Double(&d->Values[0]));
    // The bits are not tested in numeric order: 128 governs a value stored between those of 8 and
    // 16, and reading them in another order would shift all that follows.
    ok = ok && ((g & 128) != 0 || in.Double(&d->Values[1]));
    ok = ok && ((g & 16) != 0 || in.FixedDoubles<2>(&d->Values[2]));
  } else {
    std::uint16_t rational = 0;
    ok = ReadShort(in, &rational);
    d->Rational = static_cast<std::int16_t>(rational);
  }
  ok = ok && ReadKnots(in, d, context) && ReadPoles(in, d);
  // The flagged layout has already consumed these values, so only the older one reads them here.
  if (!flagged) ok = ok && ReadShort(in, &d->Values16[0]) && ReadShort(in, &d->Values16[1]) && in.FixedDoubles<4>(d->Values);
  return Finish(ok, record, d);
}

int CgmGetBSplineCurveDegree(int index, const V5FileContext* c) { return Degree(index, kCgmTypeBSplineCurve, c); }
int CgmGetBSplineCurveSegmentCount(int index, const V5FileContext* c) {
  return SegmentCount(index, kCgmTypeBSplineCurve, c);
}
int CgmGetBSplineCurveStartParam(int index, double* t, const V5FileContext* c) {
  // A record of another type answers 0 here and leaves *t unwritten, while the edge curve
  // functions answer -1.
  return EndParam(index, kCgmTypeBSplineCurve, false, t, 0, c);
}
int CgmGetBSplineCurveEndParam(int index, double* t, const V5FileContext* c) {
  return EndParam(index, kCgmTypeBSplineCurve, true, t, 0, c);
}
double CgmGetBSplineCurveParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  return ParamFromSegment(index, kCgmTypeBSplineCurve, local, segment, c);
}
int CgmLocateBSplineCurveSegment(int index, double t, double* local, const V5FileContext* c) {
  return Locate(index, kCgmTypeBSplineCurve, t, local, c);
}
int CgmApplyBSplineCurveIndexOffset(int index, int value, const V5FileContext* c) {
  return IndexOffset(index, kCgmTypeBSplineCurve, value, c);
}
int CgmGetBSplineCurveKnotCount(int index, const V5FileContext* c) { return KnotCount(index, kCgmTypeBSplineCurve, c); }
int CgmGetBSplineCurveKnots(int index, const double** knots, const V5FileContext* c) {
  return Knots(index, kCgmTypeBSplineCurve, knots, c);
}
int CgmCopyBSplineCurveKnots(int index, std::vector<double>* out, const V5FileContext* c) {
  return CopyKnots(index, kCgmTypeBSplineCurve, out, c);
}
int CgmCopyBSplineCurvePoles(int index, std::vector<double>* out, const V5FileContext* c) {
  return CopyPoles(index, kCgmTypeBSplineCurve, out, c);
}
int CgmCopyBSplineCurveWeights(int index, std::vector<double>* out, const V5FileContext* c) {
  return CopyWeights(index, kCgmTypeBSplineCurve, out, c);
}
int CgmIsBSplineCurveRational(int index, const V5FileContext* c) { return IsRational(index, kCgmTypeBSplineCurve, c); }

// The parameter goes to the evaluator as given; CgmEvalEdgeBSplineCurve, in contrast, clamps it
// first.
int CgmEvalBSplineCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, kCgmTypeBSplineCurve, c);
  return d != nullptr ? Evaluate(d, t, P, D1, D2) : kCgmInvalid;
}

int CgmGetEdgeBSplineCurveDegree(int index, const V5FileContext* c) {
  return Degree(index, kCgmTypeEdgeBSplineCurve, c);
}
int CgmGetEdgeBSplineCurveSegmentCount(int index, const V5FileContext* c) {
  return SegmentCount(index, kCgmTypeEdgeBSplineCurve, c);
}
int CgmGetEdgeBSplineCurveStartParam(int index, double* t, const V5FileContext* c) {
  // The -1 lets a caller tell a wrong record type from success, which is 0.
  return EndParam(index, kCgmTypeEdgeBSplineCurve, false, t, -1, c);
}
int CgmGetEdgeBSplineCurveEndParam(int index, double* t, const V5FileContext* c) {
  return EndParam(index, kCgmTypeEdgeBSplineCurve, true, t, -1, c);
}
double CgmGetEdgeBSplineCurveParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  return ParamFromSegment(index, kCgmTypeEdgeBSplineCurve, local, segment, c);
}
int CgmLocateEdgeBSplineCurveSegment(int index, double t, double* local, const V5FileContext* c) {
  return Locate(index, kCgmTypeEdgeBSplineCurve, t, local, c);
}
int CgmApplyEdgeBSplineCurveIndexOffset(int index, int value, const V5FileContext* c) {
  return IndexOffset(index, kCgmTypeEdgeBSplineCurve, value, c);
}
int CgmGetEdgeBSplineCurveKnotCount(int index, const V5FileContext* c) {
  return KnotCount(index, kCgmTypeEdgeBSplineCurve, c);
}
int CgmGetEdgeBSplineCurveKnots(int index, const double** knots, const V5FileContext* c) {
  return Knots(index, kCgmTypeEdgeBSplineCurve, knots, c);
}
int CgmCopyEdgeBSplineCurveKnots(int index, std::vector<double>* out, const V5FileContext* c) {
  return CopyKnots(index, kCgmTypeEdgeBSplineCurve, out, c);
}
int CgmCopyEdgeBSplineCurvePoles(int index, std::vector<double>* out, const V5FileContext* c) {
  return CopyPoles(index, kCgmTypeEdgeBSplineCurve, out, c);
}
int CgmCopyEdgeBSplineCurveWeights(int index, std::vector<double>* out, const V5FileContext* c) {
  return CopyWeights(index, kCgmTypeEdgeBSplineCurve, out, c);
}
int CgmIsEdgeBSplineCurveRational(int index, const V5FileContext* c) {
  return IsRational(index, kCgmTypeEdgeBSplineCurve, c);
}

int CgmEvalEdgeBSplineCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, kCgmTypeEdgeBSplineCurve, c);
  if (d == nullptr) return kCgmInvalid;
  const double* full = d->FullKnots();
  // Clamps to the ends of the full knot vector: for knots from 0 to 2, a parameter of 2.5 is
  // evaluated at 2.
  t = t < full[0] ? full[0] : std::min(t, full[d->FullKnotCount - 1]);
  // The evaluation poles have a z even for this curve, so results are taken in room for three
  // doubles and only two are copied out. Callers need supply just two per output.
  double p[3], d1[3], d2[3];
  const int result = Evaluate(d, t, P != nullptr ? p : nullptr, D1 != nullptr ? d1 : nullptr,
                              D2 != nullptr ? d2 : nullptr);
  // Returns before the copies, so a failure leaves the caller's outputs unchanged.
  if (result != 0) return result;
  if (P != nullptr) std::memcpy(P, p, 2 * sizeof(double));
  if (D1 != nullptr) std::memcpy(D1, d1, 2 * sizeof(double));
  if (D2 != nullptr) std::memcpy(D2, d2, 2 * sizeof(double));
  return 0;
}

// Picks out one segment's polynomials and returns the number of coefficients of each, degree + 1.
// Any output may be null; w is emptied for a curve that is not rational.
int CgmGetEdgeBSplineCurveSegmentPolynomial(int index, int segment, std::vector<double>* u, std::vector<double>* v,
                                            std::vector<double>* w, const V5FileContext* c) {
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, kCgmTypeEdgeBSplineCurve, c);
  // Segments count from 1, and segment i lies between knots[i - 1] and knots[i]: three distinct
  // knots allow 1 and 2.
  if (d == nullptr || segment < 1 || segment >= d->KnotCount) return kCgmInvalid;
  // The midpoint names the segment without doubt, whereas a knot belongs to the border of two. For
  // knots 0, 1, 2, segment 2 gives 1.5.
  const double mid = (d->Knots()[segment - 1] + d->Knots()[segment]) / 2;
  const bool rational = d->Rational != 0;
  const int k = d->Degree + 1;
  std::vector<double> coefficients;
  const int status =
      rational ? MathGetRationalBSplineSegmentPolynomial(d->EvalPoles(), d->FullKnotCount, d->FullKnots(), k, mid,
                                                         &coefficients)
               : MathGetBSplineSegmentPolynomial(d->EvalPoles(), d->FullKnotCount, d->FullKnots(), k, mid,
                                                 &coefficients);
  if (status != 0) return kCgmInvalid;
  const int stride = rational ? 4 : 3;
  // A failed resize is turned into kCgmInvalid, so no exception leaves the function from here.
  try {
    if (u != nullptr) u->resize(static_cast<std::size_t>(k));
    if (v != nullptr) v->resize(static_cast<std::size_t>(k));
    if (w != nullptr) {
      if (rational) w->resize(static_cast<std::size_t>(k));
      else w->clear();
    }
  } catch (...) {
    return kCgmInvalid;
  }
  for (int j = 0; j < k; ++j) {
    // Each group of coefficients is laid out like an evaluation pole: u at 0, v at 1, w at 3. Slot
    // 2 belongs to z and is passed over.
    if (u != nullptr) (*u)[j] = coefficients[static_cast<std::size_t>(j) * stride];
    if (v != nullptr) (*v)[j] = coefficients[static_cast<std::size_t>(j) * stride + 1];
    if (w != nullptr && rational) (*w)[j] = coefficients[static_cast<std::size_t>(j) * stride + 3];
  }
  return k;
}

// Finds the range of both coordinates between t1 and t2 by taking the range of each segment's
// polynomials over the part used and joining the results.
int CgmGetEdgeBSplineCurveBox(int index, double t1, double t2, double* umin, double* umax, double* vmin, double* vmax,
                              const V5FileContext* c) {
  if (CgmGetTypedRecord(index, kCgmTypeEdgeBSplineCurve, c) == nullptr) return -1;
  const CgmBSplineCurveData* d = CgmGetBSplineCurveData(index, kCgmTypeEdgeBSplineCurve, c);
  if (d == nullptr) return kCgmInvalid;
  const double* knots = d->Knots();
  double s1 = 0, s2 = 0;
  const int i1 = CgmLocateSegment(knots, d->KnotCount, t1, &s1);
  const int i2 = CgmLocateSegment(knots, d->KnotCount, t2, &s2);
  // Valid segments start at 1, so anything lower means that an end of the range could not be
  // placed.
  if (i1 < 1 || i2 < 1) return kCgmInvalid;
  double box[4] = {0, 0, 0, 0};
  bool first = true;
  std::vector<double> u, v, w;
  for (int i = i1; i <= std::max(i1, i2); ++i) {
    // The bounds are measured from the start of each segment. For knots 0, 1, 2 and a range from
    // 0.25 to 1.5, segment 1 is taken from 0.25 to 1 and segment 2 from 0 to 0.5.
    const double a = i == i1 ? s1 : 0.0;
    const double b = i == i2 ? s2 : knots[i] - knots[i - 1];
    const int count = CgmGetEdgeBSplineCurveSegmentPolynomial(index, i, &u, &v, &w, c);
    if (count == kCgmInvalid) return kCgmInvalid;
    double range[4];
    if (d->Rational != 0) {
      // A rational coordinate is a quotient over the shared w, so its extremes cannot be had from
      // the numerator alone. The degree passed is one less than the number of coefficients.
      if (MathGetRationalPolynomialRange(u.data(), w.data(), count - 1, a, b, &range[0], &range[1]) != 0 ||
          MathGetRationalPolynomialRange(v.data(), w.data(), count - 1, a, b, &range[2], &range[3]) != 0)
        return kCgmInvalid;
    } else {
      MathGetPolynomialRange(u.data(), count - 1, a, b, &range[0], &range[1]);
      MathGetPolynomialRange(v.data(), count - 1, a, b, &range[2], &range[3]);
    }
    // The first segment replaces the initial zeros; joining with them would pull the origin into
    // the box, giving a curve with u from 3 to 5 a umin of 0.
    if (first) {
      std::copy(range, range + 4, box);
      first = false;
    } else {
      box[0] = std::min(box[0], range[0]);
      box[1] = std::max(box[1], range[1]);
      box[2] = std::min(box[2], range[2]);
      box[3] = std::max(box[3], range[3]);
    }
  }
  // Written only once every segment has succeeded, so a failure leaves the caller's values alone.
  if (umin != nullptr) *umin = box[0];
  if (umax != nullptr) *umax = box[1];
  if (vmin != nullptr) *vmin = box[2];
  if (vmax != nullptr) *vmax = box[3];
  return 0;
}
