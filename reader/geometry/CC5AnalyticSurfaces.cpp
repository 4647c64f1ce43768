/*
 * Evaluates planes, cylinders, cones, spheres and tori from their file records, with first and
 * second derivatives. The plane is summed directly in model space. The other four work in a local
 * frame whose third axis is the axis of the surface: Eval reads the dimensions, Frame builds the
 * matrix, the closed formula fills a Local, and Map carries it to model space. Nothing is kept
 * between calls, so each Eval reads the record again. Outputs are cleared first and may be null,
 * and a failed read returns 0 with zeros in them.
 */
#include "reader/geometry/CC5AnalyticSurfaces.h"

#include <cmath>

#include "reader/geometry/CC5Matrix44.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/MathVector.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Scalar returns this very constant on failure, which is what lets Readable test with an exact
// comparison.
constexpr double kNoValue = -1e38;

using VectorGetter = int (*)(int, double*, const V5FileContext*);
using ScalarGetter = int (*)(int, double*, const V5FileContext*);

// out is written only after a successful read; on failure it keeps what it held, which for the
// local arrays below means no value at all.
int Vector(VectorGetter get, int index, double out[3], const V5FileContext* context) {
  double v[3] = {0, 0, 0};
  if (get(index, v, context) != 0) return 0;
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return 1;
}

double Scalar(ScalarGetter get, int index, const V5FileContext* context) {
  double v = kNoValue;
  return get(index, &v, context) == 0 ? v : kNoValue;
}

// Runs before any read in each Eval, so an early return needs no clean-up. It also supplies the
// plane's second derivatives, which are never written.
void Clear(double* P, double* Pu, double* Pv, double* Puu, double* Puv, double* Pvv) {
  for (double* o : {P, Pu, Pv, Puu, Puv, Pvv})
    if (o != nullptr) o[0] = o[1] = o[2] = 0.0;
}

// Local point and derivatives mapped to model space through the frame.
struct Local {
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
};

void Map(const CC5Matrix44& frame, const Local& l, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
         double* Pvv) {
  // The two arrays must stay in step, with the point at index 0.
  const double* from[6] = {l.P, l.Pu, l.Pv, l.Puu, l.Puv, l.Pvv};
  double* to[6] = {P, Pu, Pv, Puu, Puv, Pvv};
  for (int k = 0; k < 6; ++k) {
    if (to[k] == nullptr) continue;
    // Copied first because the transform then works in place on the caller's array.
    for (int j = 0; j < 3; ++j) to[k][j] = from[k][j];
    // Only the point takes the frame's origin along. Derivatives are directions, and adding the
    // origin to them would make them wrong wherever the frame is not at zero.
    if (k == 0)
      frame.TransformPoint(to[k]);
    else
      frame.TransformDirection(to[k]);
  }
}

// The frame (O, X, Y, Z) of a record: false when a part cannot be read.
bool Frame(VectorGetter origin, VectorGetter x, VectorGetter y, VectorGetter z, int index,
           const V5FileContext* context, CC5Matrix44* out) {
  // No initial values: each array is used only after its read succeeded, and *out is assigned only
  // when all of them did.
  double O[3], X[3], Y[3], Z[3];
  if (Vector(origin, index, O, context) == 0 || Vector(x, index, X, context) == 0 ||
      Vector(y, index, Y, context) == 0)
    return false;
  // A null z getter means that the record gives no third axis to read, as for the cylinder. A
  // stored Z is used as it is, so such a frame may be left-handed.
  if (z != nullptr) {
    if (Vector(z, index, Z, context) == 0) return false;
  } else {
    // Deriving Z from X and Y makes the frame right-handed by construction.
    MathComputeCrossProduct(X, Y, Z);
  }
  *out = CC5Matrix44(X, Y, Z, O, 1);
  return true;
}

// Gives 0 for a left-handed frame and also for an unreadable one; a caller that must tell them
// apart has to read the axes itself.
int RightHanded(VectorGetter x, VectorGetter y, VectorGetter z, int index, const V5FileContext* context) {
  double X[3], Y[3], Z[3];
  if (Vector(x, index, X, context) == 0 || Vector(y, index, Y, context) == 0 || Vector(z, index, Z, context) == 0)
    return 0;
  return MathIsRightHanded(X, Y, Z);
}

bool Readable(double value) { return value != kNoValue; }

}  // namespace

// The range must run upwards: 0 to 6.283185307 is off by about 2e-10 and counts as full, while a
// span of minus one turn does not. Unreadable limits give 0, since two of them differ by 0 and a
// single one by 1e38.
int CC5IsFullTurn(double start, double end) { return std::fabs(end - start - kTwoPi) < 1e-8 ? 1 : 0; }

// Plane.
double CC5Plane::ScaleUParameter(double u, int order) { return CgmScalePlaneU(GetRecordIndex(), u, order, Context()); }
double CC5Plane::UnscaleUParameter(double u, int order) {
  return CgmUnscalePlaneU(GetRecordIndex(), u, order, Context());
}
double CC5Plane::ScaleVParameter(double v, int order) { return CgmScalePlaneV(GetRecordIndex(), v, order, Context()); }
double CC5Plane::UnscaleVParameter(double v, int order) {
  return CgmUnscalePlaneV(GetRecordIndex(), v, order, Context());
}
// Testing for above 0 makes a negative status count as not scaled.
int CC5Plane::IsParameterScaled() { return CgmIsPlaneParamScaled(GetRecordIndex(), Context()) > 0 ? 1 : 0; }
int CC5Plane::GetOrigin(double out[3]) { return Vector(CgmGetPlaneOrigin, GetRecordIndex(), out, Context()); }
int CC5Plane::GetUDirection(double out[3]) { return Vector(CgmGetPlaneUAxis, GetRecordIndex(), out, Context()); }
int CC5Plane::GetVDirection(double out[3]) { return Vector(CgmGetPlaneVAxis, GetRecordIndex(), out, Context()); }
// Turns a direction in the parameter plane into a model-space one through the record function; out
// is untouched when that fails.
int CC5Plane::MapParameterDirection(const double d[2], double out[3]) {
  double v[3] = {0, 0, 0};
  if (CgmGetPlaneDirection(GetRecordIndex(), d, v, Context()) != 0) return 0;
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return 1;
}
int CC5Plane::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                   double Pvv[3], int) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  double O[3], U[3], V[3];
  // Reads through the class's own getters and needs no matrix.
  if (GetOrigin(O) == 0 || GetUDirection(U) == 0 || GetVDirection(V) == 0) return 0;
  for (int k = 0; k < 3; ++k) {
    // u and v count lengths of the stored axes, which are not normalised here: with U = (2,0,0), u
    // = 3 moves the point by 6.
    if (P != nullptr) P[k] = O[k] + u * U[k] + v * V[k];
    if (Pu != nullptr) Pu[k] = U[k];
    if (Pv != nullptr) Pv[k] = V[k];
  }
  return 1;
}

// Cylinder.
double CC5Cylinder::ScaleUParameter(double u, int order) {
  return CgmScaleCylinderU(GetRecordIndex(), u, order, Context());
}
double CC5Cylinder::UnscaleUParameter(double u, int order) {
  return CgmUnscaleCylinderU(GetRecordIndex(), u, order, Context());
}
double CC5Cylinder::ScaleVParameter(double v, int order) {
  return CgmScaleCylinderV(GetRecordIndex(), v, order, Context());
}
double CC5Cylinder::UnscaleVParameter(double v, int order) {
  return CgmUnscaleCylinderV(GetRecordIndex(), v, order, Context());
}
// Each limit is read on its own and gives -1e38 when unreadable, so check both ends before
// computing a range.
double CC5Cylinder::GetUStartParameter() { return Scalar(CgmGetCylinderUMin, GetRecordIndex(), Context()); }
double CC5Cylinder::GetUEndParameter() { return Scalar(CgmGetCylinderUMax, GetRecordIndex(), Context()); }
double CC5Cylinder::GetVStartParameter() { return Scalar(CgmGetCylinderVMin, GetRecordIndex(), Context()); }
double CC5Cylinder::GetVEndParameter() { return Scalar(CgmGetCylinderVMax, GetRecordIndex(), Context()); }
// Decided by the stored angular limits, not by the shape: half a cylinder is open in u.
int CC5Cylinder::IsClosedInU() { return CC5IsFullTurn(GetUStartParameter(), GetUEndParameter()); }
int CC5Cylinder::GetOrigin(double out[3]) { return Vector(CgmGetCylinderOrigin, GetRecordIndex(), out, Context()); }
int CC5Cylinder::GetXAxis(double out[3]) { return Vector(CgmGetCylinderXAxis, GetRecordIndex(), out, Context()); }
int CC5Cylinder::GetYAxis(double out[3]) { return Vector(CgmGetCylinderYAxis, GetRecordIndex(), out, Context()); }
double CC5Cylinder::GetRadius() { return Scalar(CgmGetCylinderRadius, GetRecordIndex(), Context()); }
// u is the angle around the axis and v the distance along it. The unnamed last argument is
// ignored.
int CC5Cylinder::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                      double Pvv[3], int) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  CC5Matrix44 frame;
  const double r = GetRadius();
  // The null in the place of the z getter makes Frame compute the axis from X and Y. The radius is
  // tested first, so the frame is not read for nothing.
  if (!Readable(r) || !Frame(CgmGetCylinderOrigin, CgmGetCylinderXAxis, CgmGetCylinderYAxis, nullptr,
                             GetRecordIndex(), Context(), &frame))
    return 0;
  const double cu = std::cos(u), su = std::sin(u);
  // With r = 2, u = 0 and v = 5 the local point is (2,0,5), Pu is (0,2,0), Pv is (0,0,1) and Puu
  // is (-2,0,0). Nothing bends along v, so Puv and Pvv are zero.
  const Local l = {{r * cu, r * su, v}, {-r * su, r * cu, 0}, {0, 0, 1}, {-r * cu, -r * su, 0}, {0, 0, 0}, {0, 0, 0}};
  Map(frame, l, P, Pu, Pv, Puu, Puv, Pvv);
  return 1;
}

// Cone.
double CC5Cone::ScaleUParameter(double u, int order) { return CgmScaleConeU(GetRecordIndex(), u, order, Context()); }
double CC5Cone::UnscaleUParameter(double u, int order) {
  return CgmUnscaleConeU(GetRecordIndex(), u, order, Context());
}
double CC5Cone::ScaleVParameter(double v, int order) { return CgmScaleConeV(GetRecordIndex(), v, order, Context()); }
double CC5Cone::UnscaleVParameter(double v, int order) {
  return CgmUnscaleConeV(GetRecordIndex(), v, order, Context());
}
double CC5Cone::GetUStartParameter() { return Scalar(CgmGetConeUMin, GetRecordIndex(), Context()); }
double CC5Cone::GetUEndParameter() { return Scalar(CgmGetConeUMax, GetRecordIndex(), Context()); }
double CC5Cone::GetVStartParameter() { return Scalar(CgmGetConeVMin, GetRecordIndex(), Context()); }
double CC5Cone::GetVEndParameter() { return Scalar(CgmGetConeVMax, GetRecordIndex(), Context()); }
int CC5Cone::IsClosedInU() { return CC5IsFullTurn(GetUStartParameter(), GetUEndParameter()); }
// Like the plane, a failed query is reported as not scaled.
int CC5Cone::IsParameterScaled() { return CgmIsConeParamScaled(GetRecordIndex(), Context()) > 0 ? 1 : 0; }
int CC5Cone::GetOrigin(double out[3]) { return Vector(CgmGetConeOrigin, GetRecordIndex(), out, Context()); }
int CC5Cone::GetXAxis(double out[3]) { return Vector(CgmGetConeXAxis, GetRecordIndex(), out, Context()); }
int CC5Cone::GetYAxis(double out[3]) { return Vector(CgmGetConeYAxis, GetRecordIndex(), out, Context()); }
int CC5Cone::GetZAxis(double out[3]) { return Vector(CgmGetConeZAxis, GetRecordIndex(), out, Context()); }
double CC5Cone::GetRadius() { return Scalar(CgmGetConeRadius, GetRecordIndex(), Context()); }
double CC5Cone::GetHalfAngle() { return Scalar(CgmGetConeAngle, GetRecordIndex(), Context()); }
double CC5Cone::GetUScaleFactor() { return Scalar(CgmGetConeUFactor, GetRecordIndex(), Context()); }
// Worth asking before a normal is formed from Pu x Pv: a left-handed frame turns that product to
// the other side of the surface.
int CC5Cone::IsFrameRightHanded() {
  return RightHanded(CgmGetConeXAxis, CgmGetConeYAxis, CgmGetConeZAxis, GetRecordIndex(), Context());
}
// u is the angle around the axis and v the length along the slanted ruling, not the height. The
// stored radius is the one at v = 0.
int CC5Cone::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                  double Pvv[3], int) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  CC5Matrix44 frame;
  const double r0 = GetRadius(), alpha = GetHalfAngle();
  if (!Readable(r0) || !Readable(alpha) ||
      !Frame(CgmGetConeOrigin, CgmGetConeXAxis, CgmGetConeYAxis, CgmGetConeZAxis, GetRecordIndex(), Context(), &frame))
    return 0;
  // With r0 = 3, a half angle of 30 degrees and v = 2, rho is 3 + 0.5 * 2 = 4 and the height is
  // about 1.73. At v = -6 rho is 0, the apex; below that it turns negative and the point moves to
  // the opposite half of the cone.
  const double s = std::sin(alpha), c = std::cos(alpha), rho = r0 + s * v;
  const double cu = std::cos(u), su = std::sin(u);
  // Pv has unit length and does not depend on v, so Pvv is zero; Puv is not, because the circle
  // grows with v. At the apex Pu vanishes and Pu x Pv gives no normal.
  const Local l = {{rho * cu, rho * su, c * v}, {-rho * su, rho * cu, 0}, {s * cu, s * su, c},
                   {-rho * cu, -rho * su, 0},   {-s * su, s * cu, 0},     {0, 0, 0}};
  Map(frame, l, P, Pu, Pv, Puu, Puv, Pvv);
  return 1;
}

// Sphere.
double CC5Sphere::ScaleUParameter(double u, int order) {
  return CgmScaleSphereU(GetRecordIndex(), u, order, Context());
}
double CC5Sphere::UnscaleUParameter(double u, int order) {
  return CgmUnscaleSphereU(GetRecordIndex(), u, order, Context());
}
double CC5Sphere::ScaleVParameter(double v, int order) {
  return CgmScaleSphereV(GetRecordIndex(), v, order, Context());
}
double CC5Sphere::UnscaleVParameter(double v, int order) {
  return CgmUnscaleSphereV(GetRecordIndex(), v, order, Context());
}
double CC5Sphere::GetUStartParameter() { return Scalar(CgmGetSphereUMin, GetRecordIndex(), Context()); }
double CC5Sphere::GetUEndParameter() { return Scalar(CgmGetSphereUMax, GetRecordIndex(), Context()); }
double CC5Sphere::GetVStartParameter() { return Scalar(CgmGetSphereVMin, GetRecordIndex(), Context()); }
double CC5Sphere::GetVEndParameter() { return Scalar(CgmGetSphereVMax, GetRecordIndex(), Context()); }
int CC5Sphere::IsClosedInU() { return CC5IsFullTurn(GetUStartParameter(), GetUEndParameter()); }
// Uses the same full-turn test as u, so a v range from pole to pole, half a turn, is not closed.
int CC5Sphere::IsClosedInV() { return CC5IsFullTurn(GetVStartParameter(), GetVEndParameter()); }
int CC5Sphere::GetCentre(double out[3]) { return Vector(CgmGetSphereCentre, GetRecordIndex(), out, Context()); }
int CC5Sphere::GetXAxis(double out[3]) { return Vector(CgmGetSphereXAxis, GetRecordIndex(), out, Context()); }
int CC5Sphere::GetYAxis(double out[3]) { return Vector(CgmGetSphereYAxis, GetRecordIndex(), out, Context()); }
int CC5Sphere::GetZAxis(double out[3]) { return Vector(CgmGetSphereZAxis, GetRecordIndex(), out, Context()); }
double CC5Sphere::GetRadius() { return Scalar(CgmGetSphereRadius, GetRecordIndex(), Context()); }
double CC5Sphere::GetScaleFactor() { return Scalar(CgmGetSphereFactor, GetRecordIndex(), Context()); }
// Checks the three stored axes, the same ones that Eval builds its frame from.
int CC5Sphere::IsFrameRightHanded() {
  return RightHanded(CgmGetSphereXAxis, CgmGetSphereYAxis, CgmGetSphereZAxis, GetRecordIndex(), Context());
}
// u is the longitude and v the latitude measured from the XY plane of the frame, both in radians.
int CC5Sphere::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                    double Pvv[3], int) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  CC5Matrix44 frame;
  const double R = GetRadius();
  // Unlike the cylinder, Z comes from the record, so a mirrored sphere keeps its stored
  // orientation.
  if (!Readable(R) || !Frame(CgmGetSphereCentre, CgmGetSphereXAxis, CgmGetSphereYAxis, CgmGetSphereZAxis,
                             GetRecordIndex(), Context(), &frame))
    return 0;
  const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
  // With R = 2 and u = v = 0 the point is (2,0,0), Pu is (0,2,0) and Pv is (0,0,2). At v = pi/2 cv
  // is zero up to rounding, so Pu shrinks to nothing at the pole; callers that need a normal there
  // cannot take it from Pu x Pv. Pvv is the local point negated.
  const Local l = {{R * cv * cu, R * cv * su, R * sv},   {-R * cv * su, R * cv * cu, 0},
                   {-R * sv * cu, -R * sv * su, R * cv}, {-R * cv * cu, -R * cv * su, 0},
                   {R * sv * su, -R * sv * cu, 0},       {-R * cv * cu, -R * cv * su, -R * sv}};
  Map(frame, l, P, Pu, Pv, Puu, Puv, Pvv);
  return 1;
}

// Torus.
double CC5Torus::ScaleUParameter(double u, int order) { return CgmScaleTorusU(GetRecordIndex(), u, order, Context()); }
double CC5Torus::UnscaleUParameter(double u, int order) {
  return CgmUnscaleTorusU(GetRecordIndex(), u, order, Context());
}
double CC5Torus::ScaleVParameter(double v, int order) { return CgmScaleTorusV(GetRecordIndex(), v, order, Context()); }
double CC5Torus::UnscaleVParameter(double v, int order) {
  return CgmUnscaleTorusV(GetRecordIndex(), v, order, Context());
}
double CC5Torus::GetUStartParameter() { return Scalar(CgmGetTorusUMin, GetRecordIndex(), Context()); }
double CC5Torus::GetUEndParameter() { return Scalar(CgmGetTorusUMax, GetRecordIndex(), Context()); }
double CC5Torus::GetVStartParameter() { return Scalar(CgmGetTorusVMin, GetRecordIndex(), Context()); }
double CC5Torus::GetVEndParameter() { return Scalar(CgmGetTorusVMax, GetRecordIndex(), Context()); }
// The two directions are tested separately: a bent pipe piece can be closed in v and open in u.
int CC5Torus::IsClosedInU() { return CC5IsFullTurn(GetUStartParameter(), GetUEndParameter()); }
int CC5Torus::IsClosedInV() { return CC5IsFullTurn(GetVStartParameter(), GetVEndParameter()); }
int CC5Torus::GetCentre(double out[3]) { return Vector(CgmGetTorusCentre, GetRecordIndex(), out, Context()); }
int CC5Torus::GetXAxis(double out[3]) { return Vector(CgmGetTorusXAxis, GetRecordIndex(), out, Context()); }
int CC5Torus::GetYAxis(double out[3]) { return Vector(CgmGetTorusYAxis, GetRecordIndex(), out, Context()); }
int CC5Torus::GetZAxis(double out[3]) { return Vector(CgmGetTorusZAxis, GetRecordIndex(), out, Context()); }
double CC5Torus::GetMajorRadius() { return Scalar(CgmGetTorusMajorRadius, GetRecordIndex(), Context()); }
double CC5Torus::GetMinorRadius() { return Scalar(CgmGetTorusMinorRadius, GetRecordIndex(), Context()); }
double CC5Torus::GetUScaleFactor() { return Scalar(CgmGetTorusUFactor, GetRecordIndex(), Context()); }
double CC5Torus::GetVScaleFactor() { return Scalar(CgmGetTorusVFactor, GetRecordIndex(), Context()); }
int CC5Torus::IsFrameRightHanded() {
  return RightHanded(CgmGetTorusXAxis, CgmGetTorusYAxis, CgmGetTorusZAxis, GetRecordIndex(), Context());
}
// u runs around the main axis and v around the tube, with v = 0 on the outer side.
int CC5Torus::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                   double Pvv[3], int) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  CC5Matrix44 frame;
  const double R = GetMajorRadius(), r = GetMinorRadius();
  // Both radii must be readable; otherwise the -1e38 marker would enter the formula as a length.
  if (!Readable(R) || !Readable(r) || !Frame(CgmGetTorusCentre, CgmGetTorusXAxis, CgmGetTorusYAxis,
                                             CgmGetTorusZAxis, GetRecordIndex(), Context(), &frame))
    return 0;
  // rho is the distance from the main axis: with R = 5 and r = 1 it is 6 at v = 0 and 4 at v = pi.
  // If r is larger than R it becomes negative on the inner side.
  const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v), rho = R + r * cv;
  // For those radii and u = v = 0 the point is (6,0,0), Pu (0,6,0), Pv (0,0,1), Puu (-6,0,0) and
  // Pvv (-1,0,0). Puu points to the main axis and scales with rho, Pvv points to the centre of the
  // tube and scales with r.
  const Local l = {{rho * cu, rho * su, r * sv},         {-rho * su, rho * cu, 0},
                   {-r * sv * cu, -r * sv * su, r * cv}, {-rho * cu, -rho * su, 0},
                   {r * sv * su, -r * sv * cu, 0},       {-r * cv * cu, -r * cv * su, -r * sv}};
  Map(frame, l, P, Pu, Pv, Puu, Puv, Pvv);
  return 1;
}
