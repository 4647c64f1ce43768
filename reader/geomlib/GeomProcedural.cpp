/*
 * Decodes procedural curves and answers queries on them. A record holds two parameter limits, a
 * kind, and a block of doubles whose layout depends on that kind. Kind 3 stores an affine
 * transform; the other kinds start with a distance and an axis, and kind 2 adds a point and a
 * frame. The getters read the block at fixed offsets, so those offsets and the sizes in KindLayout
 * must change together.
 */
#include "reader/geomlib/GeomProcedural.h"

#include <cmath>
#include <cstdlib>

#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/MathVector.h"

using catv5::reader::CgmCursor;

namespace {

// The record's structure; *status is -1 for a missing record or another type,
// 0x80000001 for a record without a structure.
const CgmProcCurveData* Curve(int index, const V5FileContext* context, int* status) {
  // The status is meaningful only when null is returned; it holds kCgmInvalid even when a
  // structure is found.
  const CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeProcCurve, context);
  *status = record == nullptr ? kCgmFailed : kCgmInvalid;
  return record != nullptr ? static_cast<const CgmProcCurveData*>(record->Data) : nullptr;
}

// Doubles stored for the kind, and the block they go into.
void KindLayout(std::int32_t kind, std::size_t left, int* read, int* block) {
  // Kinds 1 and 2 have a short form, recognised by the bytes left: 40 bytes for kind 1 means 4
  // doubles read into a block of 6. The smallest block is 4, so the distance and axis entries
  // always exist.
  switch (kind) {
    case 1:
      *block = 6;
      *read = left < 48 ? 4 : 6;
      break;
    case 2:
      *block = 18;
      *read = left < 144 ? 16 : 18;
      break;
    case 3:
      *block = 12;
      *read = 12;
      break;
    default:
      *block = 4;
      *read = 4;
      break;
  }
}

void Normalise(double v[3]) { MathNormalizeComponents(v[0], v[1], v[2]); }

}  // namespace

int CgmDecodeProcCurve(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeProcCurve, context, &in);
  if (record == nullptr) return -1;
  CgmProcCurveData curve{};
  if (!in.Double(&curve.Start) || !in.Double(&curve.End) || !in.Integer(&curve.Kind)) return -1;
  int read = 0, block = 0;
  // The limits and kind must be read first, because the remaining length tells the short form from
  // the long one.
  KindLayout(curve.Kind, in.Left(), &read, &block);
  if (!in.Fits(read, 8)) return -1;
  // Zeroed memory gives the entries that a short form lacks a defined value of 0.
  curve.KindData = static_cast<double*>(std::calloc(static_cast<std::size_t>(block), sizeof(double)));
  if (curve.KindData == nullptr) return -1;
  curve.KindDataSize = block;
  // On success the attached structure keeps the KindData pointer; on failure the block still
  // belongs to this function and is freed here.
  if (!in.Doubles(curve.KindData, read) || CgmAttachCopy(record, curve) != 0) {
    std::free(curve.KindData);
    return -1;
  }
  return 0;
}

int CgmGetProcCurveStartParam(int index, double* t, const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  if (c == nullptr) return status;
  *t = c->Start;
  return 0;
}

int CgmGetProcCurveEndParam(int index, double* t, const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  if (c == nullptr) return status;
  *t = c->End;
  return 0;
}

int CgmGetProcCurveKind(int index, const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  return c != nullptr ? c->Kind : status;
}

int CgmGetProcCurveDistance(int index, double* d, const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  if (c == nullptr) return status;
  *d = 0.0;
  // Kind 3 has a matrix entry in this slot, so the call fails with *d already set to 0.
  if (c->Kind == 3) return kCgmFailed;
  *d = c->KindData[0];
  return 0;
}

int CgmGetProcCurveAxis(int index, double axis[3], const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  if (c == nullptr) return status;
  axis[0] = axis[1] = axis[2] = 0.0;
  if (c->Kind == 3) return kCgmFailed;
  CgmCopy3(axis, c->KindData + 1);
  return 0;
}

int CgmTransformProcCurvePoint(int index, const double p[3], double q[3], const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  if (c == nullptr) return status;
  if (c->Kind != 3) return kCgmFailed;
  const double* m = c->KindData;
  // The matrix is stored by columns with the translation in m[9..11]: p = (1, 0, 0) maps to
  // m[0..2] plus m[9..11]. The locals allow q and p to be the same array.
  const double x = m[0] * p[0] + m[3] * p[1] + m[6] * p[2] + m[9];
  const double y = m[1] * p[0] + m[4] * p[1] + m[7] * p[2] + m[10];
  const double z = m[2] * p[0] + m[5] * p[1] + m[8] * p[2] + m[11];
  q[0] = x, q[1] = y, q[2] = z;
  return 0;
}

// Computes N as the normalised T x axis. For kind 2 it is compared with the direction found from
// the revolution frame: 0 means no opposition was found, 1 that the two are opposite, 2 that they
// are opposite and N was reversed because the frame is not right-handed. With a negligible axis,
// kind 2 takes the frame's direction, while other kinds return 0 with a zero N.
int CgmGetProcCurveOffsetDirection(int index, const double P[3], const double T[3], double N[3],
                                   const V5FileContext* context) {
  int status = 0;
  const CgmProcCurveData* c = Curve(index, context, &status);
  if (c == nullptr) return status;
  if (c->Kind == 3) return kCgmFailed;
  double n[3] = {0.0, 0.0, 0.0};
  double axis[3];
  CgmGetProcCurveAxis(index, axis, context);
  const bool revolution = c->Kind == 2;
  // The direction about the revolution axis: T x (W x (P - C)), normalised.
  double m[3] = {0.0, 0.0, 0.0};
  int right = 1;
  if (revolution) {
    const double* data = c->KindData;
    // The frame's point is data[4..6] and its axes start at 7, 10 and 13, all within the 16
    // doubles of the short form.
    const double q[3] = {P[0] - data[4], P[1] - data[5], P[2] - data[6]};
    double wq[3];
    MathComputeCrossProduct(data + 13, q, wq);
    MathComputeCrossProduct(T, wq, m);
    Normalise(m);
    right = MathIsRightHanded(data + 7, data + 10, data + 13);
  }
  int result = 0;
  if (MathIsSmallVector(axis) == 0) {
    MathComputeCrossProduct(T, axis, n);
    Normalise(n);
    // Opposite unit vectors sum to about zero: n = (0, 0, 1) and m = (0, 0, -1) give 0, while
    // equal ones give 2. The negated comparison also accepts a NaN sum.
    if (revolution && !(std::fabs(n[0] + m[0]) + std::fabs(n[1] + m[1]) + std::fabs(n[2] + m[2]) > 1e-6)) {
      result = 1;
      if (right == 0) {
        n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
        result = 2;
      }
    }
  } else if (revolution) {
    CgmCopy3(n, m);
  }
  // N is written last, so it may share storage with P or T.
  CgmCopy3(N, n);
  return result;
}
