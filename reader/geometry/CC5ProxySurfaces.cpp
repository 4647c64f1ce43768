/*
 * Answers geometric queries on a surface by passing them to another surface made from its first
 * child record. A query opens a Base on the stack, which takes a nesting guard and then the kept
 * base surface; the arguments go on unchanged, and a fixed fallback is returned when there is no
 * base. SharedBase is the one way the queries reach the base: it calls GetBaseSurface once and
 * remembers the result, null included. The stored approximations add a visit on their callback
 * object around the forwarded traversal.
 */
#include "reader/geometry/CC5ProxySurfaces.h"

#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5Curve.h"
#include "reader/geometry/CC5NestingGuard.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/GeomFillets.h"

namespace {

// The base surface of one query: the one the surface keeps.
struct Base {
  // The guard must stay declared before the surface: members are built in declaration order, and
  // this initializer already reads guard.TooDeep(). The guard lives as long as the Base, so it
  // also spans the forwarded call. The pointer is borrowed from m_base and must not be deleted
  // here.
  explicit Base(CC5DummySurface* s) : surface(guard.TooDeep() ? nullptr : s->SharedBase()) {}
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;
  CC5NestingGuard guard;
  CC5Surface* surface;
};

}  // namespace

CC5Surface* CC5DummySurface::GetBaseSurface() {
  CC5PartInside* part = m_document;
  if (part == nullptr) return nullptr;
  const V5FileContext* c = part->GetFileContext();
  const int child = CgmGetFirstChild(GetRecordIndex(), c);
  const int type = CgmGetFaceSurfaceType(GetRecordIndex(), c);
  // Checked before anything is created: a negative child index or a type outside 200 to 251 gives
  // null, so a child of type 120, a curve, is refused.
  if (child < 0 || type < 200 || type > 251) return nullptr;
  CC5Entity* made = part->CreateSurface(type, child, GetOwner());
  auto* surface = dynamic_cast<CC5Surface*>(made);
  // An entity that is not a CC5Surface has no other holder at this point, so it is deleted rather
  // than leaked; deleting null does nothing.
  if (surface == nullptr) delete made;
  return surface;
}

CC5Surface* CC5DummySurface::SharedBase() {
  if (!m_baseSought) {
    // Set before the attempt, so a record without a usable base is tried once and then answers
    // null from the empty pointer. A query stopped by the guard does not get here, so it leaves
    // the flag alone and a later, shallower query can still make the base.
    m_baseSought = true;
    m_base.reset(GetBaseSurface());
  }
  return m_base.get();
}

int CC5DummySurface::Traverse() {
  Base b(this);
  return b.surface != nullptr ? b.surface->Traverse() : 0;
}
double CC5DummySurface::ScaleUParameter(double u, int order) {
  Base b(this);
  return b.surface != nullptr ? b.surface->ScaleUParameter(u, order) : 0.0;
}
double CC5DummySurface::UnscaleUParameter(double u, int order) {
  Base b(this);
  return b.surface != nullptr ? b.surface->UnscaleUParameter(u, order) : 0.0;
}
double CC5DummySurface::ScaleVParameter(double v, int order) {
  Base b(this);
  return b.surface != nullptr ? b.surface->ScaleVParameter(v, order) : 0.0;
}
double CC5DummySurface::UnscaleVParameter(double v, int order) {
  Base b(this);
  return b.surface != nullptr ? b.surface->UnscaleVParameter(v, order) : 0.0;
}
int CC5DummySurface::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                          double Pvv[3], int guard) {
  // Cleared before the base is sought, so a caller without a base reads zeros beside the result 0.
  // Outputs that were not asked for are null and skipped.
  for (double* o : {P, Pu, Pv, Puu, Puv, Pvv})
    if (o != nullptr) o[0] = o[1] = o[2] = 0.0;
  Base b(this);
  return b.surface != nullptr ? b.surface->Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, guard) : 0;
}
int CC5DummySurface::GetUSegmentCount() {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetUSegmentCount() : 0;
}
int CC5DummySurface::GetVSegmentCount() {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetVSegmentCount() : 0;
}
// Without a base the start and the end are both 0.0, an empty interval.
double CC5DummySurface::GetUStartParameter() {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetUStartParameter() : 0.0;
}
double CC5DummySurface::GetUEndParameter() {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetUEndParameter() : 0.0;
}
double CC5DummySurface::GetVStartParameter() {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetVStartParameter() : 0.0;
}
double CC5DummySurface::GetVEndParameter() {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetVEndParameter() : 0.0;
}
int CC5DummySurface::IsClosedInU() {
  Base b(this);
  return b.surface != nullptr ? b.surface->IsClosedInU() : 0;
}
int CC5DummySurface::IsClosedInV() {
  Base b(this);
  return b.surface != nullptr ? b.surface->IsClosedInV() : 0;
}
int CC5DummySurface::LocateUSegment(double u, double* localU) {
  Base b(this);
  return b.surface != nullptr ? b.surface->LocateUSegment(u, localU) : 0;
}
double CC5DummySurface::GetUParameterFromSegment(double localU, int segment) {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetUParameterFromSegment(localU, segment) : 0.0;
}
int CC5DummySurface::LocateVSegment(double v, double* localV) {
  Base b(this);
  return b.surface != nullptr ? b.surface->LocateVSegment(v, localV) : 0;
}
double CC5DummySurface::GetVParameterFromSegment(double localV, int segment) {
  Base b(this);
  return b.surface != nullptr ? b.surface->GetVParameterFromSegment(localV, segment) : 0.0;
}
int CC5DummySurface::IsParameterScaled() {
  Base b(this);
  return b.surface != nullptr ? b.surface->IsParameterScaled() : 0;
}
// The fallback is the index itself, not 0, so an index passes through unshifted when there is no
// base.
int CC5DummySurface::ApplyUIndexOffset(int index) {
  Base b(this);
  return b.surface != nullptr ? b.surface->ApplyUIndexOffset(index) : index;
}
int CC5DummySurface::ApplyVIndexOffset(int index) {
  Base b(this);
  return b.surface != nullptr ? b.surface->ApplyVIndexOffset(index) : index;
}
int CC5DummySurface::GetUParameterRange(double* umin, double* umax) {
  *umin = -1e7;
  *umax = 1e7;
  Base b(this);
  return b.surface != nullptr ? b.surface->GetUParameterRange(umin, umax) : 0;
}
int CC5DummySurface::GetVParameterRange(double* vmin, double* vmax) {
  *vmin = -1e7;
  *vmax = 1e7;
  Base b(this);
  return b.surface != nullptr ? b.surface->GetVParameterRange(vmin, vmax) : 0;
}

int CC5StoredApproximation::Traverse() {
  CC5ExportEntity* object = GetCallbackObject();
  if (object == nullptr) return 0;
  int result = object->BeginVisit();
  // The qualified name calls the forwarding version directly; an unqualified Traverse() would be
  // this override again and recurse. The base is traversed only when BeginVisit returned 1, any
  // other result goes back to the caller, and EndVisit runs in both cases.
  if (result == 1) result = CC5DummySurface::Traverse();
  object->EndVisit();
  return result;
}

double CC5Fillet::GetConstantValue() {
  double v = kCC5NoParameter;
  // A status other than 0 returns the constant itself rather than v, so whatever the query left in
  // v is not passed on.
  return CgmGetFilletValue(GetRecordIndex(), &v, Context()) == 0 ? v : kCC5NoParameter;
}
