#include "reader/geomlib/GeomRuled.h"

#include <cmath>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathPatch.h"

using catv5::reader::CgmCursor;

namespace {

constexpr int kRailChannels = 6;

int Out1(double value, double* out) {
  if (out != nullptr) *out = value;
  return 0;
}

int RailCoefficients(int index, int first, int segment, double x[6], double y[6], double z[6],
                     const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  if (d == nullptr || segment < 1 || segment >= d->Head.KnotCount) return -1;
  CgmChannelCoefficients(d->Owned.Arrays, kRailChannels, first, segment, x);
  CgmChannelCoefficients(d->Owned.Arrays, kRailChannels, first + 1, segment, y);
  CgmChannelCoefficients(d->Owned.Arrays, kRailChannels, first + 2, segment, z);
  return 0;
}

}  // namespace

int CgmDecodeRuleSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeRuleSurface, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmRuleSurfaceData*>(CgmNewDecoded(sizeof(CgmRuleSurfaceData)));
  if (d == nullptr) return -1;
  double six[6];
  if (!CgmReadChannelRecord(in, &d->Head, kRailChannels, d->Owned.Arrays, context) || !in.FixedDoubles<6>(six)) {
    CgmDiscardDecoded(kCgmTypeRuleSurface, d);
    return -1;
  }
  d->ReservedDoubles[0] = six[0];
  d->ReservedDoubles[1] = six[1];
  d->VMin = six[2];
  d->VMax = six[3];
  d->RulingStart = six[4];
  d->RulingEnd = six[5];
  CgmAttachDecoded(record, d);
  return 0;
}

const CgmRuleSurfaceData* CgmGetRuleSurfaceData(int index, const V5FileContext* c) {
  return static_cast<const CgmRuleSurfaceData*>(CgmGetDecoded(index, kCgmTypeRuleSurface, c));
}

int CgmEvalRuleSurface(int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
                       double* Pvv, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  if (d == nullptr) return -1;
  const double span = d->RulingEnd - d->RulingStart;
  // Equal ruling bounds leave no v direction.
  if (span == 0 || !std::isfinite(span)) return kCgmInvalid;
  double local = 0;
  const int segment = CgmLocateSegment(d->Knots(), d->Head.KnotCount, u, &local);
  double r[2][3][3];  // rail, derivative order, coordinate
  for (int rail = 0; rail < 2; ++rail) {
    double x[6], y[6], z[6];
    CgmChannelCoefficients(d->Owned.Arrays, kRailChannels, 3 * rail, segment, x);
    CgmChannelCoefficients(d->Owned.Arrays, kRailChannels, 3 * rail + 1, segment, y);
    CgmChannelCoefficients(d->Owned.Arrays, kRailChannels, 3 * rail + 2, segment, z);
    MathEvalQuinticCurve(x, y, z, local, r[rail][0], r[rail][1], r[rail][2]);
  }
  const double t = (v - d->RulingStart) / span;
  double out[6][3];
  for (int j = 0; j < 3; ++j) {
    out[0][j] = r[0][0][j] + (r[1][0][j] - r[0][0][j]) * t;
    out[1][j] = r[0][1][j] + (r[1][1][j] - r[0][1][j]) * t;
    out[2][j] = (r[1][0][j] - r[0][0][j]) / span;
    out[3][j] = r[0][2][j] + (r[1][2][j] - r[0][2][j]) * t;
    out[4][j] = (r[1][1][j] - r[0][1][j]) / span;
    out[5][j] = 0;
  }
  double* outs[6] = {P, Pu, Pv, Puu, Puv, Pvv};
  for (int k = 0; k < 6; ++k) {
    if (outs[k] == nullptr) continue;
    for (int j = 0; j < 3; ++j) {
      if (!std::isfinite(out[k][j])) return kCgmInvalid;
    }
  }
  for (int k = 0; k < 6; ++k) {
    if (outs[k] != nullptr) CgmCopy3(outs[k], out[k]);
  }
  return 0;
}

int CgmGetRuleSurfaceUMin(int index, double* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? Out1(d->Knots()[0], out) : -1;
}
int CgmGetRuleSurfaceUMax(int index, double* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? Out1(d->Knots()[d->Head.KnotCount - 1], out) : -1;
}
int CgmGetRuleSurfaceVMin(int index, double* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? Out1(d->VMin, out) : -1;
}
int CgmGetRuleSurfaceVMax(int index, double* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? Out1(d->VMax, out) : -1;
}
int CgmGetRuleSurfaceRulingStart(int index, double* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? Out1(d->RulingStart, out) : -1;
}
int CgmGetRuleSurfaceRulingEnd(int index, double* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? Out1(d->RulingEnd, out) : -1;
}
int CgmGetRuleSurfaceSegmentCount(int index, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? d->Head.KnotCount - 1 : 0;
}
int CgmLocateRuleSurfaceSegment(int index, double u, double* local, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? CgmLocateSegment(d->Knots(), d->Head.KnotCount, u, local) : 0;
}
double CgmGetRuleSurfaceParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? CgmSegmentParameter(d->Knots(), d->Head.KnotCount, local, segment) : 0.0;
}
int CgmApplyRuleSurfaceIndexOffset(int index, int value, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? CgmApplyIndexOffset(value, d->Head.IndexOffset) : 0;
}
int CgmGetRuleSurfaceKnotVectorLength(int index, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? CgmChannelKnotVectorLength(d->Owned.Arrays, d->Head.KnotCount) : -1;
}
int CgmCopyRuleSurfaceKnotVector(int index, std::vector<double>* out, const V5FileContext* c) {
  const CgmRuleSurfaceData* d = CgmGetRuleSurfaceData(index, c);
  return d != nullptr ? CgmCopyChannelKnotVector(d->Owned.Arrays, d->Head.KnotCount, out) : -1;
}
int CgmGetRuleSurfaceRail1Coefficients(int index, int segment, double x[6], double y[6], double z[6],
                                       const V5FileContext* c) {
  return RailCoefficients(index, 0, segment, x, y, z, c);
}
int CgmGetRuleSurfaceRail2Coefficients(int index, int segment, double x[6], double y[6], double z[6],
                                       const V5FileContext* c) {
  return RailCoefficients(index, 3, segment, x, y, z, c);
}
