/*
 * Decodes two kinds of transformed-surface records and answers queries on the result: bounds, maps
 * and the images of points and derivatives. A decoder reads the payload in stored order into a
 * local structure and attaches it to the record; the queries find it again through one typed
 * lookup, so they yield values only after a successful decode. The linear kind applies a single
 * affine map. The non-linear kind runs a point through a first map, wraps it around the third axis
 * by an angle, then applies a second map, and its derivatives follow the same three stages by the
 * chain rule.
 */
#include "reader/geomlib/GeomTransformed.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "reader/geomlib/GeomDecodeSupport.h"

using catv5::reader::CgmCursor;

namespace {

// The status tells why a null came back: kCgmFailed for a missing record or another type,
// kCgmInvalid for a record without a structure. It holds kCgmInvalid on success too, so callers
// must test the pointer and use the status only when that is null.
template <class T>
const T* Find(int index, CgmRecordType type, const V5FileContext* context, int* status) {
  const CgmRecord* record = CgmGetTypedRecord(index, type, context);
  *status = record == nullptr ? kCgmFailed : kCgmInvalid;
  return record != nullptr ? static_cast<const T*>(record->Data) : nullptr;
}

const CgmLinTrfSurfaceData* Linear(int i, const V5FileContext* c, int* status) {
  return Find<CgmLinTrfSurfaceData>(i, kCgmTypeLinTrfSurface, c, status);
}
const CgmNonLinTrfSurfaceData* NonLinear(int i, const V5FileContext* c, int* status) {
  return Find<CgmNonLinTrfSurfaceData>(i, kCgmTypeNonLinTrfSurface, c, status);
}

bool ReadBounds(CgmCursor& in, CgmTrfSurfaceBounds* b) {
  return in.Double(&b->ULocalStart) && in.Double(&b->VLocalStart) && in.Double(&b->ULocalEnd) &&
         in.Double(&b->VLocalEnd) && in.Integer(&b->USegmentStart) && in.Integer(&b->VSegmentStart) &&
         in.Integer(&b->USegmentEnd) && in.Integer(&b->VSegmentEnd);
}

// The detour through a signed 16-bit value keeps the sign when widening: 0xFFFF is stored as -1,
// not 65535.
bool ReadShort(CgmCursor& in, std::int32_t* out) {
  std::uint16_t v = 0;
  if (!in.Short(&v)) return false;
  *out = static_cast<std::int16_t>(v);
  return true;
}

// Bound k (0 u start, 1 v start, 2 u end, 3 v end) of the record's bounds.
int Bound(const CgmTrfSurfaceBounds& b, int k, std::int32_t* segment, double* local) {
  // Both tables must keep the same order, since k picks the pair from them; k = 2 gives ULocalEnd
  // with USegmentEnd. There is no range check, so k has to lie in 0 to 3.
  const double locals[4] = {b.ULocalStart, b.VLocalStart, b.ULocalEnd, b.VLocalEnd};
  const std::int32_t segments[4] = {b.USegmentStart, b.VSegmentStart, b.USegmentEnd, b.VSegmentEnd};
  *segment = segments[k];
  *local = locals[k];
  return 0;
}

int LinearBound(int i, int k, std::int32_t* segment, double* local, const V5FileContext* c) {
  int status = 0;
  const auto* s = Linear(i, c, &status);
  // When no structure is found, the segment and local outputs stay as the caller left them.
  return s != nullptr ? Bound(s->Bounds, k, segment, local) : status;
}

int NonLinearBound(int i, int k, std::int32_t* segment, double* local, const V5FileContext* c) {
  int status = 0;
  const auto* s = NonLinear(i, c, &status);
  return s != nullptr ? Bound(s->Bounds, k, segment, local) : status;
}

// m p + t, the translation first, then the x, y and z columns.
void MapPoint(const double* m, const double* p, double* out) {
  // The three results are complete before any is written, so out may be the same array as p.
  const double x = m[9] + m[0] * p[0] + m[3] * p[1] + m[6] * p[2];
  const double y = m[10] + m[1] * p[0] + m[4] * p[1] + m[7] * p[2];
  const double z = m[11] + m[2] * p[0] + m[5] * p[1] + m[8] * p[2];
  out[0] = x, out[1] = y, out[2] = z;
}

// The matrix alone applied to a vector.
void MapVector(const double* m, const double* d, double* out) {
  // A derivative is a difference of points, in which the translation cancels; m[9] to m[11] are
  // therefore left out.
  const double x = m[0] * d[0] + m[3] * d[1] + m[6] * d[2];
  const double y = m[1] * d[0] + m[4] * d[1] + m[7] * d[2];
  const double z = m[2] * d[0] + m[5] * d[1] + m[8] * d[2];
  out[0] = x, out[1] = y, out[2] = z;
}

void Copy12(const double* m, double* out) { std::memcpy(out, m, 12 * sizeof(double)); }

}  // namespace

int CgmDecodeLinTrfSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeLinTrfSurface, context, &in);
  if (record == nullptr) return -1;
  CgmLinTrfSurfaceData s{};
  // The structure owns no memory here, so a short payload needs no cleanup.
  if (!ReadBounds(in, &s.Bounds) || !in.FixedDoubles<12>(s.Map)) return -1;
  return CgmAttachCopy(record, s);
}

int CgmDecodeNonLinTrfSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeNonLinTrfSurface, context, &in);
  if (record == nullptr) return -1;
  CgmNonLinTrfSurfaceData s{};
  // Nothing has been allocated up to this point, which is why these failures can return directly;
  // once the law exists, each failure has to pass through the release at the end.
  if (!ReadBounds(in, &s.Bounds) || !in.Double(&s.Parameter) || !ReadShort(in, &s.LawKind) ||
      !in.Integer(&s.LawSize))
    return -1;
  // The law's size is checked against the bytes left before anything is allocated.
  if (!in.Fits(s.LawSize, 8)) return -1;
  // An empty law keeps the null pointer from the initialisation.
  if (s.LawSize > 0) {
    s.Law = static_cast<double*>(std::malloc(static_cast<std::size_t>(s.LawSize) * sizeof(double)));
    if (s.Law == nullptr) return -1;
  }
  // The fields are taken in payload order and the chain stops at the first failure. The outcome is
  // kept in a flag instead of returned, because the law must be freed first.
  bool read = in.Doubles(s.Law, s.LawSize) && ReadShort(in, &s.FirstMapKind) && in.FixedDoubles<12>(s.FirstMap) &&
              ReadShort(in, &s.SecondMapKind) && in.FixedDoubles<12>(s.SecondMap) && in.FixedDoubles<4>(s.Reserved);
  // An empty law leaves the wrap factor 0: nothing is read past it.
  s.Factor = s.LawSize > 0 ? s.Law[0] : 0.0;
  // From level 29 on the four copies are filled from the bounds and take no bytes from the
  // payload; below that they are stored as integers of their own after the reserved doubles.
  if (read && context->CgmLevel >= 29) {
    s.CopySegments[0] = s.Bounds.USegmentStart;
    s.CopySegments[1] = s.Bounds.VSegmentStart;
    s.CopySegments[2] = s.Bounds.USegmentEnd;
    s.CopySegments[3] = s.Bounds.VSegmentEnd;
  } else if (read) {
    for (std::int32_t& v : s.CopySegments) read = read && in.Integer(&v);
  }
  // The law belongs to the record only once attaching has succeeded; until then it is released
  // here, where a null law does no harm.
  if (!read || CgmAttachCopy(record, s) != 0) {
    std::free(s.Law);
    return -1;
  }
  return 0;
}

int CgmDecodeTransformedSurface(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  // A missing record is given type -1, which matches no case and so ends in the default failure.
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeNonLinTrfSurface: return CgmDecodeNonLinTrfSurface(index, context);
    case kCgmTypeLinTrfSurface: return CgmDecodeLinTrfSurface(index, context);
    default: return -1;
  }
}

// Bounds.
int CgmGetLinTrfSurfaceUMin(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return LinearBound(i, 0, s, l, c);
}
int CgmGetLinTrfSurfaceVMin(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return LinearBound(i, 1, s, l, c);
}
int CgmGetLinTrfSurfaceUMax(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return LinearBound(i, 2, s, l, c);
}
int CgmGetLinTrfSurfaceVMax(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return LinearBound(i, 3, s, l, c);
}
int CgmGetNonLinTrfSurfaceUMin(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return NonLinearBound(i, 0, s, l, c);
}
int CgmGetNonLinTrfSurfaceVMin(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return NonLinearBound(i, 1, s, l, c);
}
int CgmGetNonLinTrfSurfaceUMax(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return NonLinearBound(i, 2, s, l, c);
}
int CgmGetNonLinTrfSurfaceVMax(int i, std::int32_t* s, double* l, const V5FileContext* c) {
  return NonLinearBound(i, 3, s, l, c);
}

// Values answered 0 on every way out.
int CgmCopyLinTrfSurfaceTransform(int i, double out[12], const V5FileContext* c) {
  // The status is discarded, so the return value cannot tell a caller whether out was filled; a
  // caller who needs to know must preset it.
  int status = 0;
  if (const auto* s = Linear(i, c, &status)) Copy12(s->Map, out);
  return 0;
}
int CgmGetNonLinTrfSurfaceParameter(int i, double* out, const V5FileContext* c) {
  int status = 0;
  if (const auto* s = NonLinear(i, c, &status)) *out = s->Parameter;
  return 0;
}
int CgmGetNonLinTrfSurfaceFactor(int i, double* out, const V5FileContext* c) {
  int status = 0;
  if (const auto* s = NonLinear(i, c, &status)) *out = s->Factor;
  return 0;
}
int CgmGetNonLinTrfSurfaceLawKind(int i, std::int32_t* out, const V5FileContext* c) {
  int status = 0;
  if (const auto* s = NonLinear(i, c, &status)) *out = s->LawKind;
  return 0;
}
int CgmCopyNonLinTrfSurfaceFirstMap(int i, double out[12], const V5FileContext* c) {
  int status = 0;
  if (const auto* s = NonLinear(i, c, &status)) Copy12(s->FirstMap, out);
  return 0;
}
int CgmCopyNonLinTrfSurfaceSecondMap(int i, double out[12], const V5FileContext* c) {
  int status = 0;
  if (const auto* s = NonLinear(i, c, &status)) Copy12(s->SecondMap, out);
  return 0;
}

// Linear transforms.
int CgmTransformLinTrfPoint(int i, const double p[3], double out[3], const V5FileContext* c) {
  int status = 0;
  if (const auto* s = Linear(i, c, &status)) MapPoint(s->Map, p, out);
  return 0;
}
int CgmTransformLinTrfFirstDerivative(int i, const double d[3], double out[3], const V5FileContext* c) {
  int status = 0;
  if (const auto* s = Linear(i, c, &status)) MapVector(s->Map, d, out);
  return 0;
}
int CgmTransformLinTrfSecondDerivative(int i, const double d[3], double out[3], const V5FileContext* c) {
  // The matrix is constant, so the second derivative gains no term from the first and maps in the
  // same way.
  return CgmTransformLinTrfFirstDerivative(i, d, out, c);
}

// Non-linear transforms.
int CgmTransformNonLinTrfPoint(int i, const double p[3], double out[3], const V5FileContext* c) {
  int status = 0;
  const auto* s = NonLinear(i, c, &status);
  if (s == nullptr) return 0;
  double q[3];
  MapPoint(s->FirstMap, p, q);
  // The first map's result acts as radius, unscaled angle and height. With Factor 0.5 and q = (2,
  // pi, 5), w is pi/2 and r is about (0, 2, 5). A Factor of 0 gives r = (q[0], 0, q[2]), losing
  // q[1].
  const double w = s->Factor * q[1];
  const double r[3] = {q[0] * std::cos(w), q[0] * std::sin(w), q[2]};
  MapPoint(s->SecondMap, r, out);
  return 0;
}

int CgmTransformNonLinTrfFirstDerivative(int i, const double p[3], const double d[3], double out[3],
                                         const V5FileContext* c) {
  int status = 0;
  const auto* s = NonLinear(i, c, &status);
  if (s == nullptr) return 0;
  double q[3], dq[3];
  // The point is needed besides the derivative, because the slope of the wrap depends on the
  // radius and angle at which it is taken.
  MapPoint(s->FirstMap, p, q);
  MapVector(s->FirstMap, d, dq);
  const double k = s->Factor;
  const double w = k * q[1], dw = k * dq[1];
  const double cw = std::cos(w), sw = std::sin(w);
  // Product rule on radius times cosine and sine. For q = (2, 0, 0), dq = (0, 1, 0) and k = 1, r
  // is (0, 2, 0): a turn moves the point sideways in proportion to its radius.
  const double r[3] = {dq[0] * cw - q[0] * sw * dw, dq[0] * sw + q[0] * cw * dw, dq[2]};
  MapVector(s->SecondMap, r, out);
  return 0;
}

// d and dd must be the first and second derivatives along the same parameter, since the squared
// and doubled terms combine them.
int CgmTransformNonLinTrfSecondDerivative(int i, const double p[3], const double d[3], const double dd[3],
                                          double out[3], const V5FileContext* c) {
  int status = 0;
  const auto* s = NonLinear(i, c, &status);
  if (s == nullptr) return 0;
  double q[3], dq[3], ddq[3];
  MapPoint(s->FirstMap, p, q);
  MapVector(s->FirstMap, d, dq);
  MapVector(s->FirstMap, dd, ddq);
  const double k = s->Factor;
  const double w = k * q[1], w1 = k * dq[1], w2 = k * ddq[1];
  const double cw = std::cos(w), sw = std::sin(w);
  // Even with dd zero a turning point curves inward: q[0] = 2, w = 0, w1 = 3 and the other
  // derivatives zero give r = (-18, 0, 0).
  const double r[3] = {
      ddq[0] * cw - 2.0 * dq[0] * sw * w1 - q[0] * cw * w1 * w1 - q[0] * sw * w2,
      ddq[0] * sw + 2.0 * dq[0] * cw * w1 - q[0] * sw * w1 * w1 + q[0] * cw * w2,
      ddq[2],
  };
  MapVector(s->SecondMap, r, out);
  return 0;
}

int CgmTransformNonLinTrfMixedDerivative(int i, const double p[3], const double du[3], const double dv[3],
                                         const double duv[3], double out[3], const V5FileContext* c) {
  int status = 0;
  const auto* s = NonLinear(i, c, &status);
  if (s == nullptr) return 0;
  double q[3], qu[3], qv[3], quv[3];
  MapPoint(s->FirstMap, p, q);
  MapVector(s->FirstMap, du, qu);
  MapVector(s->FirstMap, dv, qv);
  MapVector(s->FirstMap, duv, quv);
  const double k = s->Factor;
  const double w = k * q[1], wu = k * qu[1], wv = k * qv[1], wuv = k * quv[1];
  const double cw = std::cos(w), sw = std::sin(w);
  // The doubled cross term of the second derivative splits here into one u and one v part; equal
  // du and dv give that formula back. With w = 0, qu[0] = 1, wv = 3 and the other derivatives
  // zero, r is (0, 3, 0).
  const double r[3] = {
      quv[0] * cw - qu[0] * sw * wv - qv[0] * sw * wu - q[0] * cw * wu * wv - q[0] * sw * wuv,
      quv[0] * sw + qu[0] * cw * wv + qv[0] * cw * wu - q[0] * sw * wu * wv + q[0] * cw * wuv,
      quv[2],
  };
  // Inputs are no longer needed at this point, so out may share an array with any of them.
  MapVector(s->SecondMap, r, out);
  return 0;
}
