// Planes, cylinders, cones, spheres and tori of the geometry table (types
// 200-204): their decoders, frames, radii and angles, the u and v scale and
// unscale converters and their bounds.
#pragma once

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/geomlib/GeomRecords.h"

// Only pointers to the context pass through this header, so the incomplete type is enough; code
// that reads its members needs the full definition.
struct V5FileContext;

// These five codes are the values that a record's type is matched against, so they have to stay
// equal to the numbers stored in the geometry table.
inline constexpr CgmRecordType kCgmTypePlane = 200;
inline constexpr CgmRecordType kCgmTypeCylinder = 201;
inline constexpr CgmRecordType kCgmTypeCone = 202;
inline constexpr CgmRecordType kCgmTypeSphere = 203;
inline constexpr CgmRecordType kCgmTypeTorus = 204;

// The plane keeps two in-plane axes and no normal. Code that needs a normal has to form it from
// UAxis and VAxis.
struct CgmPlaneData {
  double Origin[3], UAxis[3], VAxis[3];
  // u and v have separate scales. They come before the box here but after it in the cylinder, so a
  // positional initialiser for one struct does not fit the other.
  double Ku, Kv;
  double UMin, UMax, VMin, VMax;  // stored box
};

// Only two axes are held, unlike the cone, sphere and torus, which also carry a ZAxis. The
// direction along the cylinder has to be worked out from XAxis and YAxis.
struct CgmCylinderData {
  double Origin[3], XAxis[3], YAxis[3];
  double Radius;
  double UMin, UMax, VMin, VMax;  // stored box
  double Ku, Kv;
};

struct CgmConeData {
  double Origin[3], XAxis[3], YAxis[3], ZAxis[3];
  // A half angle of pi/6 is held here as pi/2 - pi/6 = pi/3, so a narrower cone has a larger
  // value. Do not pass it to a formula that expects the half angle.
  double AngleValue;  // pi/2 less the half angle
  double Radius;
  double UMin, UMax, VMin, VMax;  // v stored
  double Ku, Kv, VOffset;
  // No getter declared in this header hands these two values out.
  double Kept[2];
};

struct CgmSphereData {
  double Centre[3], XAxis[3], YAxis[3], ZAxis[3];
  double Radius;
  double UMin, UMax, VMin, VMax;
  // One factor stands where the other surfaces have a Ku and Kv pair.
  double Factor;
};

struct CgmTorusData {
  double Centre[3], XAxis[3], YAxis[3], ZAxis[3];
  double MajorRadius, MinorRadius;
  // The u limits are held under their own names, while v has only the raw pair S1 and S2, from
  // which the v getters derive their results.
  double UMin, UMax;
  double KeptA[2];
  // The pair carries no promise of order, and the offset is still included in both values. Use the
  // v getters for limits that are shifted and sorted.
  double S1, S2;  // stored v limits
  double KeptB[2];
  double Ku, Kv, VOffset;
};

// The decoders of each type are named with the dispatch table's ones in
// CgmGeometryDecoders.h; the dispatch table's decoder of types 200-204:
int CgmDecodeAnalyticSurface(int index, V5FileContext* context);

// Getters: 0, or -1 for a missing record, another type or no structure.
int CgmGetPlaneOrigin(int index, double out[3], const V5FileContext* context);
int CgmGetPlaneUAxis(int index, double out[3], const V5FileContext* context);
// CgmGetPlaneDirection weights this axis by ab[1] and the U axis by ab[0], without adding the
// origin. With U = (1,0,0), V = (0,1,0) and ab = {2, 3} it gives (2,3,0).
int CgmGetPlaneVAxis(int index, double out[3], const V5FileContext* context);
// a U + b V.
int CgmGetPlaneDirection(int index, const double ab[2], double out[3], const V5FileContext* context);
// Converters ignore the flag (but the cone's v pair) and give 0.0 on another type.
double CgmScalePlaneU(int index, double u, int flag, const V5FileContext* context);
// A result of 0.0 can be a true parameter or the answer for a record of another type. Callers that
// cannot be sure of the type should first check the return code of a getter such as
// CgmGetPlaneOrigin.
double CgmScalePlaneV(int index, double v, int flag, const V5FileContext* context);
double CgmUnscalePlaneU(int index, double u, int flag, const V5FileContext* context);
double CgmUnscalePlaneV(int index, double v, int flag, const V5FileContext* context);
int CgmIsPlaneParamScaled(int index, const V5FileContext* context);

int CgmGetCylinderOrigin(int index, double out[3], const V5FileContext* context);
int CgmGetCylinderXAxis(int index, double out[3], const V5FileContext* context);
int CgmGetCylinderYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetCylinderRadius(int index, double* out, const V5FileContext* context);
// The flag has no effect here, whereas in the swept surfaces' u converters it decides whether the
// offset is applied.
double CgmScaleCylinderU(int index, double u, int flag, const V5FileContext* context);
double CgmUnscaleCylinderU(int index, double s, int flag, const V5FileContext* context);
double CgmScaleCylinderV(int index, double v, int flag, const V5FileContext* context);
double CgmUnscaleCylinderV(int index, double s, int flag, const V5FileContext* context);
int CgmGetCylinderUMin(int index, double* out, const V5FileContext* context);
int CgmGetCylinderUMax(int index, double* out, const V5FileContext* context);
int CgmGetCylinderVMin(int index, double* out, const V5FileContext* context);
int CgmGetCylinderVMax(int index, double* out, const V5FileContext* context);

int CgmGetConeOrigin(int index, double out[3], const V5FileContext* context);
int CgmGetConeXAxis(int index, double out[3], const V5FileContext* context);
int CgmGetConeYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetConeZAxis(int index, double out[3], const V5FileContext* context);
int CgmGetConeRadius(int index, double* out, const V5FileContext* context);
int CgmGetConeUFactor(int index, double* out, const V5FileContext* context);
// See AngleValue for the form in which the struct holds the angle; it is the complement of the
// half angle.
int CgmGetConeAngle(int index, double* out, const V5FileContext* context);
double CgmScaleConeU(int index, double u, int flag, const V5FileContext* context);
double CgmUnscaleConeU(int index, double s, int flag, const V5FileContext* context);
// This converter and its inverse do look at the flag, so a value has to go back through
// CgmUnscaleConeV with the same flag it was scaled with.
double CgmScaleConeV(int index, double v, int flag, const V5FileContext* context);
double CgmUnscaleConeV(int index, double s, int flag, const V5FileContext* context);
int CgmGetConeUMin(int index, double* out, const V5FileContext* context);
int CgmGetConeUMax(int index, double* out, const V5FileContext* context);
int CgmGetConeVMin(int index, double* out, const V5FileContext* context);
int CgmGetConeVMax(int index, double* out, const V5FileContext* context);
int CgmIsConeParamScaled(int index, const V5FileContext* context);

int CgmGetSphereCentre(int index, double out[3], const V5FileContext* context);
int CgmGetSphereRadius(int index, double* out, const V5FileContext* context);
int CgmGetSphereFactor(int index, double* out, const V5FileContext* context);
// The axes normalised.
int CgmGetSphereXAxis(int index, double out[3], const V5FileContext* context);
// The result has unit length, so it can differ from the YAxis field of the struct when the stored
// axis has another length.
int CgmGetSphereYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetSphereZAxis(int index, double out[3], const V5FileContext* context);
double CgmScaleSphereU(int index, double u, int flag, const V5FileContext* context);
double CgmScaleSphereV(int index, double v, int flag, const V5FileContext* context);
double CgmUnscaleSphereU(int index, double s, int flag, const V5FileContext* context);
double CgmUnscaleSphereV(int index, double s, int flag, const V5FileContext* context);
int CgmGetSphereUMin(int index, double* out, const V5FileContext* context);
int CgmGetSphereUMax(int index, double* out, const V5FileContext* context);
int CgmGetSphereVMin(int index, double* out, const V5FileContext* context);
int CgmGetSphereVMax(int index, double* out, const V5FileContext* context);

int CgmGetTorusCentre(int index, double out[3], const V5FileContext* context);
int CgmGetTorusXAxis(int index, double out[3], const V5FileContext* context);
int CgmGetTorusYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetTorusZAxis(int index, double out[3], const V5FileContext* context);
// Here a failed lookup shows in the return code. The major radius getter returns 0 even then, so
// its caller has to check the type or preset the output.
int CgmGetTorusMinorRadius(int index, double* out, const V5FileContext* context);
int CgmGetTorusUFactor(int index, double* out, const V5FileContext* context);
int CgmGetTorusVFactor(int index, double* out, const V5FileContext* context);
// 0 on every way out: on another type it writes nothing.
int CgmGetTorusMajorRadius(int index, double* out, const V5FileContext* context);
double CgmScaleTorusU(int index, double u, int flag, const V5FileContext* context);
double CgmScaleTorusV(int index, double v, int flag, const V5FileContext* context);
double CgmUnscaleTorusU(int index, double s, int flag, const V5FileContext* context);
double CgmUnscaleTorusV(int index, double s, int flag, const V5FileContext* context);
int CgmGetTorusUMin(int index, double* out, const V5FileContext* context);
int CgmGetTorusUMax(int index, double* out, const V5FileContext* context);
// The smaller and the larger of s1 - vo and s2 - vo.
int CgmGetTorusVMin(int index, double* out, const V5FileContext* context);
// With s1 = 5, s2 = 2 and vo = 1 the differences are 4 and 1, so this gives 4 and CgmGetTorusVMin
// gives 1, although the larger limit was stored first.
int CgmGetTorusVMax(int index, double* out, const V5FileContext* context);
