/*
 * Evaluates a curve that lies on a surface: the 2D curve gives u and v, the support surface turns
 * them into a point, and the chain rule joins the derivatives of both. The support surface is
 * found through the edge's owners and shared through the cache in the document's feature context,
 * so repeated evaluations need not rebuild it. A separate method replaces the 2D derivatives with
 * finite-difference estimates.
 */
#include "catv5/reader/CC5Edge.h"

#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5DerivativeEstimates.h"
#include "reader/geometry/CC5NestingGuard.h"
#include "catv5/reader/CC5Surface.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

CC5Surface* MakeSurface(CC5PartInside* part, int type, int record, CC5Entity* owner) {
  CC5Entity* made = part->CreateSurface(type, record, owner);
  auto* surface = dynamic_cast<CC5Surface*>(made);
  if (surface == nullptr) delete made;
  return surface;
}

// What the face's surface query makes: the class of its support type on its
// child 0, owned by the face.
CC5Surface* FaceSurface(CC5PartInside* part, CC5Entity* face) {
  const V5FileContext* c = part->GetFileContext();
  const int record = face->GetRecordIndex();
  return MakeSurface(part, CgmGetFaceSurfaceType(record, c), CgmGetFirstChild(record, c), face);
}

}  // namespace

int CC5Edge::Eval(double t, double P[3], double D1[3], double D2[3]) { return Compose(t, P, D1, D2, true); }

// Returns 1 on success, 0 without a surface, and otherwise the status of the step that failed.
// Without withSecondOrder2D, d2 stays zero and D2 lacks the terms in Su and Sv.
int CC5Edge::Compose(double t, double P[3], double D1[3], double D2[3], bool withSecondOrder2D) {
  CC5ClearOutputs(P, D1, D2);
  const CC5NestingGuard guard;
  // Nesting that is too deep is treated like a missing surface, which ends the recursion.
  CC5Surface* s = guard.TooDeep() ? nullptr : GetSupportSurface(2);
  if (s == nullptr) return 0;
  // D2 needs the first derivatives as well, even when the caller did not ask for D1.
  const bool first = D1 != nullptr || D2 != nullptr;
  const bool second = D2 != nullptr;
  double uv[2], d1[2] = {0, 0}, d2[2] = {0, 0};
  const int r2 = Eval2D(t, uv, first ? d1 : nullptr, second && withSecondOrder2D ? d2 : nullptr);
  if (r2 != 1) return r2;
  double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
  const int r3 = s->Eval(uv[0], uv[1], P != nullptr ? S : nullptr, first ? Su : nullptr, first ? Sv : nullptr,
                         second ? Suu : nullptr, second ? Suv : nullptr, second ? Svv : nullptr, 0);
  if (r3 != 1) return r3;
  for (int k = 0; k < 3; ++k) {
    if (P != nullptr) P[k] = S[k];
    // With Su = (1,0,0), Sv = (0,2,0) and d1 = (3,4), D1 is (3,8,0).
    if (D1 != nullptr) D1[k] = Su[k] * d1[0] + Sv[k] * d1[1];
    if (D2 != nullptr)
      D2[k] = Suu[k] * d1[0] * d1[0] + 2.0 * Suv[k] * d1[0] * d1[1] + Svv[k] * d1[1] * d1[1] + Su[k] * d2[0] +
              Sv[k] * d2[1];
  }
  return 1;
}

// Mode 2 returns the cached surface, which callers must not delete; other modes create a new one.
// Mode 0 prefers the face's own surface.
CC5Surface* CC5Edge::GetSupportSurface(int mode) {
  CC5PartInside* part = m_document;
  if (part == nullptr) return nullptr;
  const V5FileContext* c = part->GetFileContext();
  const int index = GetRecordIndex();
  if (index < 0 || index >= c->RecordCount) return nullptr;
  const CgmRecord* r = CgmGetRecord(index, c);
  if (r == nullptr || r->Children == nullptr || r->ChildCount < 1) return nullptr;
  const int support = CgmGetFirstChild(index, c);
  const int type = CgmGetFaceSurfaceType(index, c);
  FeatureInterpretationContext* cache = part->GetFeatureContext();

  CC5Entity* above = GetOwner() != nullptr ? GetOwner()->GetOwner() : nullptr;
  // The expected chain is edge, segment, loop, face; with any other owner there is no face.
  CC5Entity* face = above != nullptr && above->GetType() == kCC5LoopType ? above->GetOwner() : nullptr;
  if (face != nullptr) {
    if (mode == 0) {
      CC5Surface* own = FaceSurface(part, face);
      return own != nullptr ? own : MakeSurface(part, type, support, face);
    }
    if (mode != 2) return MakeSurface(part, type, support, face);
    if (cache == nullptr) return nullptr;
    const int key = CgmGetFirstChild(face->GetRecordIndex(), c);
    if (CC5Object* hit = cache->FindCachedObject(key, face->GetRecordIndex())) return dynamic_cast<CC5Surface*>(hit);
    // An entry under the same key that did not match this face is cleared before a new one is
    // stored.
    if (cache->FindCachedObject(key, 0) != nullptr) cache->SetCachedObject(key, nullptr);
    CC5Surface* made = FaceSurface(part, face);
    if (made != nullptr) cache->SetCachedObject(key, made);
    return made;
  }
  if (mode != 2) return MakeSurface(part, type, support, nullptr);
  if (cache == nullptr) return nullptr;
  if (CC5Object* hit = cache->FindCachedObject(support, 0)) return dynamic_cast<CC5Surface*>(hit);
  CC5Surface* made = MakeSurface(part, type, support, this);
  if (made == nullptr) return nullptr;
  // The cached surface can outlive this edge, so it must not keep it as owner.
  made->SetOwner(nullptr);
  cache->SetCachedObject(support, made);
  return made;
}

int CC5Edge::IsSupportParameterScaled() {
  CC5Surface* s = GetSupportSurface(2);
  return s != nullptr ? s->IsParameterScaled() : 0;
}

int CC5Edge::EvalNumericDerivatives2D(double t, const double range[2], double D1uv[2], double D2uv[2]) {
  double r0 = 0.0, r1 = 0.0;
  if (range != nullptr) {
    r0 = range[0];
    r1 = range[1];
  } else {
    GetParameterRange(&r0, &r1);
  }
  double P[2];
  // Fills the outputs first, so they keep these values wherever the estimate fails.
  const int first = Eval2D(t, P, D1uv, D2uv);
  if (first != 1) return first;
  // The sampling asks for points only. If the range is still 0 to 0, the step is 0 and nothing is
  // estimated.
  CC5EstimateCurveDerivatives<2>([this](double u, double* out) { return Eval2D(u, out, nullptr, nullptr); }, t, r0,
                                 r1, P, D1uv, D2uv);
  return 1;
}
