#include "reader/geomlib/GeomSurfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/MathVector.h"

using catv5::reader::CgmCursor;

namespace {

// Reads each of the values whose bit of the flag byte is clear (or set, when
// `whenSet`); the others keep what they hold.
bool ReadByBits(CgmCursor& in, unsigned flags, const unsigned* bits, double* const* fields, int n, bool whenSet) {
  for (int k = 0; k < n; ++k) {
    const bool has = (flags & bits[k]) != 0;
    if (has == whenSet && !in.Double(fields[k])) return false;
  }
  return true;
}

// Axis components that are stored as bits: 0 with the bit, 1.0 without.
void AxisFromBits(unsigned flags, unsigned b0, unsigned b1, unsigned b2, double* axis) {
  axis[0] = (flags & b0) != 0 ? 0.0 : 1.0;
  axis[1] = (flags & b1) != 0 ? 0.0 : 1.0;
  axis[2] = (flags & b2) != 0 ? 0.0 : 1.0;
}

bool ReadPlaneLevel25(CgmCursor& in, std::size_t available, double extent, CgmPlaneData* p) {
  std::uint8_t f0 = 0;
  if (!in.Byte(&f0)) return false;
  double* origin[3] = {&p->Origin[0], &p->Origin[1], &p->Origin[2]};
  double* u[3] = {&p->UAxis[0], &p->UAxis[1], &p->UAxis[2]};
  double* v[3] = {&p->VAxis[0], &p->VAxis[1], &p->VAxis[2]};
  if (available % 8 == 1) {
    const unsigned originBits[3] = {4, 8, 16};
    const unsigned uBits[3] = {64, 128, 32};
    const bool whenSet = (f0 & 2) != 0;
    if (!ReadByBits(in, f0, originBits, origin, 3, whenSet) || !ReadByBits(in, f0, uBits, u, 3, whenSet)) return false;
    if (whenSet) return true;
    double rest[9];
    if (!in.FixedDoubles<9>(rest)) return false;
    std::memcpy(p->VAxis, rest, 3 * sizeof(double));
    p->Ku = rest[3];
    p->Kv = rest[4];
    p->UMin = rest[5];
    p->UMax = rest[6];
    p->VMin = rest[7];
    p->VMax = rest[8];
    return true;
  }
  std::uint8_t f1 = 0, f2 = 0;
  const bool threeBytes = f0 == 8;
  if (!in.Byte(&f1) || (threeBytes && !in.Byte(&f2))) return false;
  const unsigned lowBits[3] = {1, 2, 4};
  const unsigned highBits[3] = {16, 32, 64};
  if (!ReadByBits(in, f1, lowBits, origin, 3, false)) return false;
  if ((f1 & 8) != 0) AxisFromBits(f1, 16, 32, 64, p->UAxis);
  else if (!ReadByBits(in, f1, highBits, u, 3, false)) return false;
  const unsigned vFlags = threeBytes ? f2 : f0;
  const unsigned* vBits = threeBytes ? lowBits : highBits;
  if ((f1 & 128) != 0) AxisFromBits(vFlags, vBits[0], vBits[1], vBits[2], p->VAxis);
  else if (!ReadByBits(in, vFlags, vBits, v, 3, false)) return false;
  const bool factors = threeBytes ? (f2 & 8) == 0 : (f0 & 128) == 0;
  if (factors && (!in.Double(&p->Ku) || !in.Double(&p->Kv))) return false;
  if (!threeBytes) {
    double box[4];
    if (!in.FixedDoubles<4>(box)) return false;
    p->UMin = box[0];
    p->UMax = box[1];
    p->VMin = box[2];
    p->VMax = box[3];
  }
  (void)extent;
  return true;
}

static_assert(sizeof(CgmPlaneData) == 15 * sizeof(double), "a plane's structure is its fifteen doubles");
bool ReadPlane(CgmCursor& in, int level, double extent, CgmPlaneData* p) {
  const std::size_t available = in.Left();
  if (available == 120) {
    double values[15];
    if (!in.FixedDoubles<15>(values)) return false;
    std::memcpy(p, values, sizeof values);
    return true;
  }
  *p = CgmPlaneData{};
  p->Ku = p->Kv = 1.0;
  p->UMin = p->VMin = -extent;
  p->UMax = p->VMax = extent;
  if (level >= 25) return ReadPlaneLevel25(in, available, extent, p);
  std::uint8_t f = 0;
  if (!in.FixedDoubles<3>(p->Origin) || !in.Byte(&f)) return false;
  const unsigned bits[6] = {1, 2, 4, 8, 16, 32};
  double* axes[6] = {&p->UAxis[0], &p->UAxis[1], &p->UAxis[2], &p->VAxis[0], &p->VAxis[1], &p->VAxis[2]};
  if (!ReadByBits(in, f, bits, axes, 6, false)) return false;
  if (level <= 22) {
    double rest[6];
    if (!in.FixedDoubles<6>(rest)) return false;
    p->Ku = rest[0];
    p->Kv = rest[1];
    p->UMin = rest[2];
    p->UMax = rest[3];
    p->VMin = rest[4];
    p->VMax = rest[5];
    return true;
  }
  p->UMin = p->VMin = -1e7;
  p->UMax = p->VMax = 1e7;
  if ((f & 64) == 0 && (!in.Double(&p->Ku) || !in.Double(&p->Kv))) return false;
  if ((f & 128) == 0) {
    double box[4];
    if (!in.FixedDoubles<4>(box)) return false;
    p->UMin = box[0];
    p->UMax = box[1];
    p->VMin = box[2];
    p->VMax = box[3];
  }
  return true;
}

template <class T>
const T* Get(int index, CgmRecordType type, const V5FileContext* context) {
  return CgmDecodedAs<T>(index, type, context);
}

int Out3(const double* v, double* out) {
  CgmCopy3(out, v);
  return 0;
}

int Out1(double v, double* out) {
  *out = v;
  return 0;
}

const CgmPlaneData* Plane(int i, const V5FileContext* c) { return Get<CgmPlaneData>(i, kCgmTypePlane, c); }
const CgmCylinderData* Cylinder(int i, const V5FileContext* c) { return Get<CgmCylinderData>(i, kCgmTypeCylinder, c); }
const CgmConeData* Cone(int i, const V5FileContext* c) { return Get<CgmConeData>(i, kCgmTypeCone, c); }
const CgmSphereData* Sphere(int i, const V5FileContext* c) { return Get<CgmSphereData>(i, kCgmTypeSphere, c); }
const CgmTorusData* Torus(int i, const V5FileContext* c) { return Get<CgmTorusData>(i, kCgmTypeTorus, c); }

int NormalisedAxis(const CgmSphereData* s, const double* axis, double* out) {
  if (s == nullptr) return -1;
  CgmCopy3(out, axis);
  MathNormalizeComponents(out[0], out[1], out[2]);
  return 0;
}

constexpr double kHalfPi = 1.5707963267948966;

}  // namespace

int CgmDecodePlane(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypePlane, context);
  return record != nullptr ? CgmDecodePlaneAt(record, index, context) : -1;
}

int CgmDecodePlaneAt(CgmRecord* record, int, V5FileContext* context) {
  if (record->Decoded != 0) return 0;
  CgmCursor in(nullptr, 0, context);
  CgmResetDecoded(record);
  if (!CgmPayloadCursor(record, context, &in)) return -1;
  // The structure is read in place: taken before the read, dropped when it fails.
  auto* plane = static_cast<CgmPlaneData*>(CgmCarveInCurrentBlock(sizeof(CgmPlaneData), false));
  const bool carved = plane != nullptr;
  if (!carved) {
    plane = static_cast<CgmPlaneData*>(CgmNewDecodedElsewhere(sizeof(CgmPlaneData)));
    if (plane == nullptr) return -1;
  }
  if (in.Left() == sizeof(CgmPlaneData) && context->SwapBytes == 0) {
    // The fifteen doubles in field order, in the stream's own order: one copy.
    std::memcpy(plane, in.Here(), sizeof(CgmPlaneData));
  } else {
    // ReadPlane writes the whole structure.
    if (!ReadPlane(in, context->CgmLevel, CgmModelExtent(context), plane)) {
      if (!carved) CgmDiscardDecoded(record->Type, plane);
      return -1;
    }
  }
  if (carved) {
    CgmAttachCarved(record, plane);
  } else {
    CgmAttachDecoded(record, plane);
  }
  record->Decoded = 1;
  return 0;
}

int CgmDecodeCylinder(int index, V5FileContext* context) {
  if (context == nullptr) return -1;
  if (context->CgmLevel < 23) return CgmDecodeDoubles<CgmCylinderData>(index, kCgmTypeCylinder, context);
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeCylinder, context, &in);
  if (record == nullptr) return -1;
  CgmCylinderData cyl{};
  cyl.Ku = cyl.Kv = 1.0;
  std::uint8_t f = 0, g = 0;
  if (!in.FixedDoubles<3>(cyl.Origin) || !in.Byte(&f)) return -1;
  const unsigned bits[6] = {1, 2, 4, 8, 16, 32};
  double* axes[6] = {&cyl.XAxis[0], &cyl.XAxis[1], &cyl.XAxis[2], &cyl.YAxis[0], &cyl.YAxis[1], &cyl.YAxis[2]};
  if (!ReadByBits(in, f, bits, axes, 6, false)) return -1;
  double rest[5];
  if (!in.FixedDoubles<5>(rest) || !in.Byte(&g)) return -1;
  cyl.Radius = rest[0];
  cyl.UMin = rest[1];
  cyl.UMax = rest[2];
  cyl.VMin = rest[3];
  cyl.VMax = rest[4];
  if ((g & 1) == 0 && !in.Double(&cyl.Ku)) return -1;
  if ((g & 2) == 0 && !in.Double(&cyl.Kv)) return -1;
  return CgmAttachCopy(record, cyl);
}

int CgmDecodeCone(int index, V5FileContext* context) { return CgmDecodeDoubles<CgmConeData>(index, kCgmTypeCone, context); }
int CgmDecodeSphere(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmSphereData>(index, kCgmTypeSphere, context);
}
int CgmDecodeTorus(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmTorusData>(index, kCgmTypeTorus, context);
}

int CgmDecodeAnalyticSurface(int index, V5FileContext* context) {
  switch (CgmGetRecord(index, context) != nullptr ? CgmGetRecord(index, context)->Type : -1) {
    case kCgmTypePlane: return CgmDecodePlane(index, context);
    case kCgmTypeCylinder: return CgmDecodeCylinder(index, context);
    case kCgmTypeCone: return CgmDecodeCone(index, context);
    case kCgmTypeSphere: return CgmDecodeSphere(index, context);
    case kCgmTypeTorus: return CgmDecodeTorus(index, context);
    default: return -1;
  }
}

// Plane.
int CgmGetPlaneOrigin(int i, double out[3], const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? Out3(p->Origin, out) : -1;
}
int CgmGetPlaneUAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? Out3(p->UAxis, out) : -1;
}
int CgmGetPlaneVAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? Out3(p->VAxis, out) : -1;
}
int CgmGetPlaneDirection(int i, const double ab[2], double out[3], const V5FileContext* c) {
  const auto* p = Plane(i, c);
  if (p == nullptr) return -1;
  for (int k = 0; k < 3; ++k) out[k] = ab[0] * p->UAxis[k] + ab[1] * p->VAxis[k];
  return 0;
}
double CgmScalePlaneU(int i, double u, int, const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? u / p->Ku : 0.0;
}
double CgmScalePlaneV(int i, double v, int, const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? v / p->Kv : 0.0;
}
double CgmUnscalePlaneU(int i, double u, int, const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? p->Ku * u : 0.0;
}
double CgmUnscalePlaneV(int i, double v, int, const V5FileContext* c) {
  const auto* p = Plane(i, c);
  return p != nullptr ? p->Kv * v : 0.0;
}
int CgmIsPlaneParamScaled(int i, const V5FileContext* c) {
  const auto* p = Plane(i, c);
  if (p == nullptr) return 0;
  return std::fabs(p->Ku - 1.0) > 1e-8 || std::fabs(p->Kv - 1.0) > 1e-8 ? 1 : 0;
}

// Cylinder.
int CgmGetCylinderOrigin(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out3(p->Origin, out) : -1;
}
int CgmGetCylinderXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out3(p->XAxis, out) : -1;
}
int CgmGetCylinderYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out3(p->YAxis, out) : -1;
}
int CgmGetCylinderRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out1(p->Radius, out) : -1;
}
double CgmScaleCylinderU(int i, double u, int, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? p->Radius * u / p->Ku : 0.0;
}
double CgmUnscaleCylinderU(int i, double s, int, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? p->Ku * s / p->Radius : 0.0;
}
double CgmScaleCylinderV(int i, double v, int, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? v / p->Kv : 0.0;
}
double CgmUnscaleCylinderV(int i, double s, int, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? p->Kv * s : 0.0;
}
int CgmGetCylinderUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out1(p->Ku * p->UMin / p->Radius, out) : -1;
}
int CgmGetCylinderUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out1(p->Ku * p->UMax / p->Radius, out) : -1;
}
int CgmGetCylinderVMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out1(p->Kv * p->VMin, out) : -1;
}
int CgmGetCylinderVMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Cylinder(i, c);
  return p != nullptr ? Out1(p->Kv * p->VMax, out) : -1;
}

// Cone.
int CgmGetConeOrigin(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out3(p->Origin, out) : -1;
}
int CgmGetConeXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out3(p->XAxis, out) : -1;
}
int CgmGetConeYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out3(p->YAxis, out) : -1;
}
int CgmGetConeZAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out3(p->ZAxis, out) : -1;
}
int CgmGetConeRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1(p->Radius, out) : -1;
}
int CgmGetConeUFactor(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1(p->Ku, out) : -1;
}
int CgmGetConeAngle(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1(kHalfPi - p->AngleValue, out) : -1;
}
double CgmScaleConeU(int i, double u, int, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? p->Ku * u : 0.0;
}
double CgmUnscaleConeU(int i, double s, int, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? s / p->Ku : 0.0;
}
double CgmScaleConeV(int i, double v, int flag, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  if (p == nullptr) return 0.0;
  return flag == 0 ? p->Kv * v + p->VOffset : p->Kv * v;
}
double CgmUnscaleConeV(int i, double s, int flag, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  if (p == nullptr) return 0.0;
  return flag == 0 ? (s - p->VOffset) / p->Kv : s / p->Kv;
}
int CgmGetConeUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1(p->UMin, out) : -1;
}
int CgmGetConeUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1(p->UMax, out) : -1;
}
int CgmGetConeVMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1((p->VMin - p->VOffset) / p->Kv, out) : -1;
}
int CgmGetConeVMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  return p != nullptr ? Out1((p->VMax - p->VOffset) / p->Kv, out) : -1;
}
int CgmIsConeParamScaled(int i, const V5FileContext* c) {
  const auto* p = Cone(i, c);
  if (p == nullptr) return 0;
  return std::fabs(p->VOffset) > 1e-8 || std::fabs(p->Kv - 1.0) > 1e-8 ? 1 : 0;
}

// Sphere.
int CgmGetSphereCentre(int i, double out[3], const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out3(p->Centre, out) : -1;
}
int CgmGetSphereRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out1(p->Radius, out) : -1;
}
int CgmGetSphereFactor(int i, double* out, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out1(p->Factor, out) : -1;
}
int CgmGetSphereXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return NormalisedAxis(p, p != nullptr ? p->XAxis : nullptr, out);
}
int CgmGetSphereYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return NormalisedAxis(p, p != nullptr ? p->YAxis : nullptr, out);
}
int CgmGetSphereZAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return NormalisedAxis(p, p != nullptr ? p->ZAxis : nullptr, out);
}
double CgmScaleSphereU(int i, double u, int, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? p->Factor * u : 0.0;
}
double CgmScaleSphereV(int i, double v, int, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? p->Factor * v : 0.0;
}
double CgmUnscaleSphereU(int i, double s, int, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? s / p->Factor : 0.0;
}
double CgmUnscaleSphereV(int i, double s, int, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? s / p->Factor : 0.0;
}
int CgmGetSphereUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out1(p->UMin, out) : -1;
}
int CgmGetSphereUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out1(p->UMax, out) : -1;
}
int CgmGetSphereVMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out1(p->VMin, out) : -1;
}
int CgmGetSphereVMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Sphere(i, c);
  return p != nullptr ? Out1(p->VMax, out) : -1;
}

// Torus.
int CgmGetTorusCentre(int i, double out[3], const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out3(p->Centre, out) : -1;
}
int CgmGetTorusXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out3(p->XAxis, out) : -1;
}
int CgmGetTorusYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out3(p->YAxis, out) : -1;
}
int CgmGetTorusZAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out3(p->ZAxis, out) : -1;
}
int CgmGetTorusMinorRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(p->MinorRadius, out) : -1;
}
int CgmGetTorusUFactor(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(p->Ku, out) : -1;
}
int CgmGetTorusVFactor(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(p->Kv, out) : -1;
}
int CgmGetTorusMajorRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  if (p != nullptr) *out = p->MajorRadius;
  return 0;
}
double CgmScaleTorusU(int i, double u, int, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? p->Ku * u : 0.0;
}
double CgmScaleTorusV(int i, double v, int, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? p->Kv * v : 0.0;
}
double CgmUnscaleTorusU(int i, double s, int, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? s / p->Ku : 0.0;
}
double CgmUnscaleTorusV(int i, double s, int, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? s / p->Kv : 0.0;
}
int CgmGetTorusUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(p->UMin, out) : -1;
}
int CgmGetTorusUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(p->UMax, out) : -1;
}
int CgmGetTorusVMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(std::min(p->S1 - p->VOffset, p->S2 - p->VOffset), out) : -1;
}
int CgmGetTorusVMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Torus(i, c);
  return p != nullptr ? Out1(std::max(p->S1 - p->VOffset, p->S2 - p->VOffset), out) : -1;
}
