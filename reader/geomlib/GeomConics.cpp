/*
 * Answers queries on parabola and hyperbola records through one pattern: a typed lookup yields the
 * structure or a status, and the getter either writes its result or hands that status back. The
 * queries do not call the decoders, so a record must have been decoded before its values can be
 * read. Limits are kept as stored parameters and converted on each call by the same formulas as
 * the public converters, so a formula and its inverse have to change together.
 */
#include "reader/geomlib/GeomConics.h"

#include <cmath>
#include <cstring>

#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/MathVector.h"

namespace {

// The record's structure; *status is -1 for a missing record or another type,
// 0x80000001 for a record without a structure.
template <class T>
const T* Find(int index, CgmRecordType type, const V5FileContext* context, int* status) {
  // The status is set even when the lookup succeeds, where it holds kCgmInvalid. Callers must
  // therefore test the returned pointer and read the status only when that pointer is null.
  const CgmRecord* record = CgmGetTypedRecord(index, type, context);
  *status = record == nullptr ? kCgmFailed : kCgmInvalid;
  return record != nullptr ? static_cast<const T*>(record->Data) : nullptr;
}

const CgmEdgeParabolaData* Parabola(int i, const V5FileContext* c, int* status) {
  return Find<CgmEdgeParabolaData>(i, kCgmTypeEdgeParabola, c, status);
}
const CgmEdgeHyperbolaData* Hyperbola(int i, const V5FileContext* c, int* status) {
  return Find<CgmEdgeHyperbolaData>(i, kCgmTypeEdgeHyperbola, c, status);
}

// The constant 0 lets a getter copy and report success in one conditional expression; on the
// failing branch this is not called and the output keeps its old content.
int Pair(const double* v, double* out) {
  out[0] = v[0];
  out[1] = v[1];
  return 0;
}

int One(double v, double* out) {
  *out = v;
  return 0;
}

// The parabola's stored parameter from its own: x = t / p,
// sqrt((sqrt(x^4 + 64) + x^2) / 2) t / 2.
double ParabolaScale(double p, double t) {
  // Only the square of x is used, so the result takes its sign from the factor t. Near t = 0 the
  // root tends to 2 and the result to t itself. With p = 1 and t = 2.449, x^2 is 6, the inner root
  // is 10, and the result is sqrt(8) * 2.449 / 2 = 3.464.
  const double x = t / p;
  const double x2 = x * x;
  return std::sqrt((std::sqrt(x2 * x2 + 64.0) + x2) / 2.0) * t / 2.0;
}

// Its inverse: x = s / p, sqrt(2) s / (x^2 + 4)^(1/4).
double ParabolaUnscale(double p, double s) {
  // Exact inverse in closed form, with no iteration. With p = 1 and s = 3.464, x^2 + 4 is 16, its
  // fourth root is 2, and sqrt(2) * 3.464 / 2 gives back 2.449.
  const double x = s / p;
  return std::sqrt(2.0) * s / std::sqrt(std::sqrt(x * x + 4.0));
}

}  // namespace

int CgmDecodeEdgeParabola(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmEdgeParabolaData>(index, kCgmTypeEdgeParabola, context);
}

int CgmDecodeEdgeHyperbola(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmEdgeHyperbolaData>(index, kCgmTypeEdgeHyperbola, context);
}

int CgmDecodeEdgeParabolaOrHyperbola(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  // A missing record is given type -1, which matches neither case, so it fails just as a record of
  // another type does.
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeEdgeParabola: return CgmDecodeEdgeParabola(index, context);
    case kCgmTypeEdgeHyperbola: return CgmDecodeEdgeHyperbola(index, context);
    default: return -1;
  }
}

// Parabola.
int CgmGetEdgeParabolaOrigin(int i, double out[2], const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  return p != nullptr ? Pair(p->Origin, out) : status;
}
int CgmGetEdgeParabolaXAxis(int i, double out[2], const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  return p != nullptr ? Pair(p->XAxis, out) : status;
}
int CgmGetEdgeParabolaYAxis(int i, double out[2], const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  return p != nullptr ? Pair(p->YAxis, out) : status;
}
int CgmGetEdgeParabolaFocalParam(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  return p != nullptr ? One(p->FocalParam, out) : status;
}
double CgmScaleEdgeParabolaParam(int i, double t, int, const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  // The 0.0 of a failed lookup cannot be told from the true result for t = 0, since the status is
  // dropped.
  return p != nullptr ? ParabolaScale(p->FocalParam, t) : 0.0;
}
double CgmUnscaleEdgeParabolaParam(int i, double s, int, const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  return p != nullptr ? ParabolaUnscale(p->FocalParam, s) : 0.0;
}
int CgmGetEdgeParabolaStartParam(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  // The stored limit goes through the inverse formula, so the caller gets the curve's own
  // parameter and scaling it again leads back to StoredStart, up to rounding.
  return p != nullptr ? One(ParabolaUnscale(p->FocalParam, p->StoredStart), out) : status;
}
int CgmGetEdgeParabolaEndParam(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* p = Parabola(i, c, &status);
  return p != nullptr ? One(ParabolaUnscale(p->FocalParam, p->StoredEnd), out) : status;
}

// Hyperbola.
int CgmGetEdgeHyperbolaCentre(int i, double out[2], const V5FileContext* c) {
  int status = 0;
  // The status is filled but not returned, so a caller can notice a failed lookup only by
  // presetting the output and finding it unchanged.
  if (const auto* h = Hyperbola(i, c, &status)) Pair(h->Centre, out);
  return 0;
}
int CgmGetEdgeHyperbolaXAxis(int i, double out[2], const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  return h != nullptr ? Pair(h->XAxis, out) : status;
}
int CgmGetEdgeHyperbolaYAxis(int i, double out[2], const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  return h != nullptr ? Pair(h->YAxis, out) : status;
}
int CgmGetEdgeHyperbolaXRadius(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  return h != nullptr ? One(h->XRadius, out) : status;
}
int CgmGetEdgeHyperbolaYRadius(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  return h != nullptr ? One(h->YRadius, out) : status;
}
double CgmScaleEdgeHyperbolaParam(int i, double t, int, const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  // Only YRadius enters the conversion. With YRadius = 2 and t = 1 the stored value is 2 * 1.1752
  // = 2.3504.
  return h != nullptr ? h->YRadius * std::sinh(t) : 0.0;
}
double CgmUnscaleEdgeHyperbolaParam(int i, double s, int, const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  // Dividing by YRadius has to come before the inverse sine: 2.3504 / 2 = 1.1752, which leads back
  // to t = 1.
  return h != nullptr ? MathComputeAsinh(s / h->YRadius) : 0.0;
}
int CgmGetEdgeHyperbolaStartParam(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  // Same conversion as CgmUnscaleEdgeHyperbolaParam, but a failed lookup is reported by the status
  // here, so a limit of 0 stays distinct from an error.
  return h != nullptr ? One(MathComputeAsinh(h->StoredStart / h->YRadius), out) : status;
}
int CgmGetEdgeHyperbolaEndParam(int i, double* out, const V5FileContext* c) {
  int status = 0;
  const auto* h = Hyperbola(i, c, &status);
  return h != nullptr ? One(MathComputeAsinh(h->StoredEnd / h->YRadius), out) : status;
}
