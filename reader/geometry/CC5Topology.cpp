/*
 * Walks a part's topology from solids through bodies and skins to faces, and from loops to edges,
 * making entities on demand from record indexes. A getter returns a new child that the caller
 * deletes, carrying its parent as owner. Traverse calls the entity's handler, if there is one,
 * then makes, traverses and deletes one child at a time. Solids, bodies and skins can also report
 * to a progress callback and give up with 0 on a stop request. A loop in addition caches end
 * records of its edges, in which ambiguous end points are matched to the neighbouring edges.
 */
#include "catv5/reader/CC5Topology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmBodyTag.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5ObjectLookups.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/GeomTopology.h"

namespace {

// Both constants are 3 but they are not interchangeable: this one is compared with an entity's
// GetType, the next with a feature family.
constexpr int kSurfaceGroup = 3;
constexpr int kAxisSystemFamily = 3;
// As an int this is -2147483647, so a test for a negative index covers it too; skins compare a
// face's surface type with it to recognise faces they cannot make.
constexpr int kInvalid = static_cast<int>(0x80000001u);

// Null for an entity without a document. Callers test for that and fall back to their own failure
// value, such as 0, -1 or a null pointer.
const V5FileContext* ContextOf(const CC5Entity* e) {
  return e->GetDocument() != nullptr ? e->GetDocument()->GetFileContext() : nullptr;
}

// A child gets its parent as owner, the parent's see-body flag and mode.
template <class T>
T* Adopt(T* child, const CC5Entity* parent) {
  // Null passes through, so the result of a nothrow new or of a factory can be handed over
  // unchecked.
  if (child == nullptr) return nullptr;
  child->SetSeeBodyFlag(parent->GetSeeBodyFlag());
  child->SetMode(parent->GetMode());
  return child;
}

// The child entity on child i of the record, or null when it is missing.
template <class T>
T* ChildOf(CC5Entity* parent, int i) {
  const V5FileContext* c = ContextOf(parent);
  if (c == nullptr || i < 0 || i >= CgmGetChildCount(parent->GetRecordIndex(), c)) return nullptr;
  const int record = CgmGetChildIndex(c, parent->GetRecordIndex(), i);
  if (record < 0) return nullptr;
  return Adopt(new (std::nothrow) T(record, parent), parent);
}

// Allocates with new[]; the caller deletes the array and its entities. Entries are null where get
// made nothing, and the slot past count is never written, so the length has to come from the
// matching count method. A count of 0 still gives an array, a negative one gives null.
template <class T, class Get>
T** ArrayOf(int count, Get get) {
  if (count < 0) return nullptr;
  T** out = new (std::nothrow) T*[static_cast<std::size_t>(count) + 1];
  if (out == nullptr) return nullptr;
  for (int i = 0; i < count; ++i) out[i] = get(i);
  return out;
}

// The begin and end of an entity's handler; without one, begin is 1.
struct Visit {
  // With a handler, the argument of End is dropped and the handler's answer counts; without one,
  // End hands its argument back.
  CC5ExportEntity* handler;
  explicit Visit(CC5Entity* e) : handler(e->GetCallbackObject()) {}
  int Begin() const { return handler != nullptr ? handler->BeginVisit() : 1; }
  int End(int result) const { return handler != nullptr ? handler->EndVisit() : result; }
};

// The children of a skin or body visited under a progress level of their
// count: the last child's result, end's with a handler; 0 on a stop request.
template <class Make>
int VisitChildren(CC5Entity* e, int count, Make make, bool advance) {
  CC5Callback* progress = CC5PartInside::GetCallback();
  if (progress != nullptr) progress->PushLevel(count);
  const Visit visit(e);
  int result = visit.Begin();
  // A begin other than 1 skips the children and is itself the result. End still runs, so that the
  // handler gets a matching pair of calls, but its answer is ignored here. PopLevel has to run on
  // each way out to balance the PushLevel above.
  if (result != 1) {
    visit.End(result);
    if (progress != nullptr) progress->PopLevel();
    return result;
  }
  for (int i = 0; i < count; ++i) {
    CC5Entity* child = make(i);
    if (child != nullptr) {
      result = child->Traverse();
      delete child;
    }
    if (progress != nullptr && advance) progress->Advance();
    // The stop request is polled after each child, even one that could not be made, so a long skin
    // or body ends at the next child boundary.
    if (progress != nullptr && progress->IsStopRequested() != 0) {
      visit.End(0);
      progress->PopLevel();
      return 0;
    }
  }
  result = visit.End(result);
  if (progress != nullptr) progress->PopLevel();
  return result;
}

}  // namespace

// ---- loop ----

CC5Loop::CC5Loop(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
CC5Loop::CC5Loop() = default;
// The records come from calloc in BuildEdgeEndRecords, hence free and not delete[]; free accepts
// the null of a loop that never built them.
CC5Loop::~CC5Loop() { std::free(m_records); }

int CC5Loop::GetEdgeCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetLoopEdgeCount(GetRecordIndex(), c) : 0;
}

CC5CurveSegment* CC5Loop::GetEdge(int i) {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return nullptr;
  const int curve = CgmGetLoopCurve(GetRecordIndex(), i, c);
  const int edge = CgmGetLoopEdge(GetRecordIndex(), i, c);
  const int type = CgmGetLoopCurveType(GetRecordIndex(), i, c);
  // An edge needs its edge record, its curve record and a curve type; when one of them is
  // unreadable no segment is made.
  if (curve < 0 || edge < 0 || curve == kInvalid || edge == kInvalid || type == kInvalid || type < 0) return nullptr;
  CC5Entity* entity = GetDocument()->CreateCurveSegment(type, edge, curve, this);
  auto* made = dynamic_cast<CC5CurveSegment*>(entity);
  // The document's factory returns a plain entity. One that is not a segment is deleted here,
  // since nobody else holds it.
  if (made == nullptr) {
    delete entity;
    return nullptr;
  }
  Adopt(made, this)->SetIndex(i);
  return made;
}

CC5CurveSegment** CC5Loop::GetEdges() {
  return ArrayOf<CC5CurveSegment>(GetEdgeCount(), [this](int i) { return GetEdge(i); });
}

int CC5Loop::GetEdgeSense(int edgeRecord, int i) const {
  const V5FileContext* c = ContextOf(this);
  int sense = 0;
  if (c == nullptr || CgmGetLoopEdgeSense(GetRecordIndex(), edgeRecord, i, &sense, c) != 0) return 0;
  return sense;
}

int CC5Loop::GetCurveSense(int edgeRecord, int i) const {
  const V5FileContext* c = ContextOf(this);
  int sense = 0;
  if (c == nullptr || CgmGetLoopCurveSense(GetRecordIndex(), edgeRecord, i, &sense, c) != 0) sense = 0;
  if (GetOwner() == nullptr || c == nullptr) return sense;
  // The stored sense is relative to the face, so it is multiplied by the orientation of the owner,
  // which is taken to be the face: a sense of 1 under an orientation of -1 comes out as -1. An
  // unreadable sense stays 0 through the product.
  return sense * CgmGetFaceOrientation(GetOwner()->GetRecordIndex(), c);
}

int CC5Loop::GetCurveSenses(int* out) const {
  const V5FileContext* c = ContextOf(this);
  const int n = GetEdgeCount();
  // The array must have room for GetEdgeCount() values. The result is 1 whether or not anything
  // was written, so it says nothing about the contents.
  if (c == nullptr || out == nullptr || n <= 0) return 1;
  CgmGetLoopCurveSenses(GetRecordIndex(), out, n, c);
  const int orientation = GetOwner() != nullptr ? CgmGetFaceOrientation(GetOwner()->GetRecordIndex(), c) : 1;
  for (int i = 0; i < n; ++i) out[i] *= orientation;
  return 1;
}

int CC5Loop::GetEdgeSenses(int* out) const {
  const V5FileContext* c = ContextOf(this);
  const int n = GetEdgeCount();
  if (c != nullptr && out != nullptr && n > 0) CgmGetLoopEdgeSenses(GetRecordIndex(), out, n, c);
  return 1;
}

int CC5Loop::IsSignNegative() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmIsLoopSignNegative(GetRecordIndex(), c) : 0;
}

int CC5Loop::IsSecondSignNegative() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmIsLoopSecondSignNegative(GetRecordIndex(), c) : 0;
}

// Unites the (u, v) boxes of the edges. The start values are inverted, so the first box replaces
// them; a loop without edges returns 1 and leaves umin at 1e300 and umax at -1e300.
int CC5Loop::GetParameterBox(double* umin, double* umax, double* vmin, double* vmax) {
  *umin = *vmin = 1e300;
  *umax = *vmax = -1e300;
  int result = 1;
  const int n = GetEdgeCount();
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<CC5Entity> made(GetEdge(i));
    auto* edge = dynamic_cast<CC5CurveSegment*>(made.get());
    // An edge that cannot be made ends the union with 0, whereas one whose box fails is only left
    // out and its code becomes the result.
    if (edge == nullptr) return 0;
    double box[4];
    const int r = edge->GetUVBox(&box[0], &box[1], &box[2], &box[3]);
    if (r != 1) {
      result = r;
      continue;
    }
    *umin = std::min(*umin, box[0]);
    *umax = std::max(*umax, box[1]);
    *vmin = std::min(*vmin, box[2]);
    *vmax = std::max(*vmax, box[3]);
  }
  return result;
}

namespace {

double Distance2D(const double a[2], const double b[2]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The settled (u, v) of the neighbour at the vertex, or null: its end first,
// then its start, each with a code of at least 2.
const double* SettledPointAt(const SegmentEndRecord& n, int vertex) {
  if (vertex == n.endVertex && n.endCode >= 2) return n.endUV;
  if (vertex == n.startVertex && n.startCode >= 2) return n.startUV;
  return nullptr;
}

// An end of code 1 takes its alternative when that lies nearer the settled
// neighbour; a tie keeps it.
void SettleEnd(SegmentEndRecord& r, bool end, const SegmentEndRecord& neighbour) {
  // Only code 1 has an alternative to choose. The code is not raised after a swap, so the end can
  // be swapped again for another neighbour and never serves as a reference itself.
  if ((end ? r.endCode : r.startCode) != 1) return;
  const double* ref = SettledPointAt(neighbour, end ? r.endVertex : r.startVertex);
  if (ref == nullptr) return;
  double* uv = end ? r.endUV : r.startUV;
  double* alt = end ? r.endAlternativeUV : r.startAlternativeUV;
  // With uv (0, 0), alternative (6.28, 0) and a neighbour settled at (6.2, 0), the distances are
  // 6.2 and 0.08, so the two are exchanged. The parameter is swapped along with the point to keep
  // them a pair.
  if (Distance2D(uv, ref) <= Distance2D(alt, ref)) return;
  std::swap(end ? r.endParameter : r.startParameter, end ? r.endAlternative : r.startAlternative);
  std::swap(uv[0], alt[0]);
  std::swap(uv[1], alt[1]);
}

}  // namespace

// Fills the cache once and returns 1 at once when it exists. Each record is compared with the one
// before it in both directions, because either side may hold the settled point.
int CC5Loop::BuildEdgeEndRecords() {
  if (m_records != nullptr) return 1;
  const int n = GetEdgeCount();
  if (n <= 0) return -1;
  m_records = static_cast<SegmentEndRecord*>(std::calloc(static_cast<std::size_t>(n), sizeof(SegmentEndRecord)));
  if (m_records == nullptr) return -1;
  m_recordCount = n;
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<CC5Entity> made(GetEdge(i));
    auto* edge = dynamic_cast<CC5CurveSegment*>(made.get());
    // The record of an edge that cannot be made stays zeroed from calloc; with codes of 0 it
    // neither changes nor settles a neighbour.
    if (edge == nullptr) continue;
    if (edge->ComputeEndRecord(&m_records[i]) == -1) return -1;
    if (i == 0) continue;
    SegmentEndRecord& r = m_records[i];
    SegmentEndRecord& p = m_records[i - 1];
    SettleEnd(r, false, p);
    SettleEnd(r, true, p);
    SettleEnd(p, false, r);
    SettleEnd(p, true, r);
  }
  if (n >= 2) {
    // The first edge has no predecessor in the pass above, so it is matched with the last one
    // here, where the loop closes.
    SettleEnd(m_records[0], false, m_records[n - 1]);
    SettleEnd(m_records[0], true, m_records[n - 1]);
  }
  return 1;
}

// Builds the records on first use. The pointer leads into the loop's own array: the caller must
// not free it or use it after the loop is deleted.
SegmentEndRecord* CC5Loop::GetEdgeEndRecord(int i) {
  if (m_records == nullptr && BuildEdgeEndRecords() != 1) return nullptr;
  if (m_records == nullptr || i < 0 || i >= m_recordCount) return nullptr;
  return &m_records[i];
}

int CC5Loop::Traverse() {
  const Visit visit(this);
  const int begin = visit.Begin();
  if (begin != 1) {
    visit.End(begin);
    return begin;
  }
  // A loop whose first sign is -1 runs its edges backwards; every edge is
  // visited, the last result other than 1 standing.
  int result = 1;
  const int n = GetEdgeCount();
  const bool reverse = IsSignNegative() == 1;
  for (int k = 0; k < n; ++k) {
    // With three edges running backwards, k = 0, 1, 2 visits edges 2, 1, 0.
    CC5Entity* edge = GetEdge(reverse ? n - 1 - k : k);
    if (edge == nullptr) continue;
    const int r = edge->Traverse();
    if (r != 1) result = r;
    delete edge;
  }
  return visit.End(result);
}

// ---- skin ----

CC5Skin::CC5Skin(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
CC5Skin::CC5Skin() = default;

int CC5Skin::GetFaceCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetChildCount(GetRecordIndex(), c) : 0;
}

CC5Face* CC5Skin::GetFace(int i) {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr || i < 0 || i >= GetFaceCount()) return nullptr;
  const int face = CgmGetChildIndex(c, GetRecordIndex(), i);
  if (face < 0) return nullptr;
  // The surface type selects the face class, so it is read from the face record before any object
  // exists. The cast below is unchecked and relies on CreateFace giving a face or null.
  const int type = CgmGetFaceSurfaceType(face, c);
  if (type == kInvalid) return nullptr;
  return Adopt(static_cast<CC5Face*>(GetDocument()->CreateFace(type, face, this)), this);
}

CC5Face** CC5Skin::GetFaces() {
  return ArrayOf<CC5Face>(GetFaceCount(), [this](int i) { return GetFace(i); });
}

// Lists the faces for which GetFace finds no usable record or surface type. On a count above 0 the
// caller owns both arrays and releases them with free; otherwise both pointers are null.
int CC5Skin::GetUnsupportedFaces(int** indexes, int** types) const {
  if (indexes != nullptr) *indexes = nullptr;
  if (types != nullptr) *types = nullptr;
  const V5FileContext* c = ContextOf(this);
  const int count = GetFaceCount();
  if (c == nullptr || indexes == nullptr || types == nullptr || count <= 0) return 0;
  // Sized for the case that every face is unsupported; only the first n entries are set.
  int* at = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(count)));
  int* kind = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(count)));
  if (at == nullptr || kind == nullptr) {
    std::free(at);
    std::free(kind);
    return 0;
  }
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const int face = CgmGetChildIndex(c, GetRecordIndex(), i);
    if (face >= 0 && CgmGetFaceSurfaceType(face, c) != kInvalid) continue;
    // This is the face's position in the skin, not its record index: if only the second of four
    // faces is unsupported, n is 1 and at[0] is 1. The type beside it is 0 when it cannot be read.
    at[n] = i;
    kind[n] = face >= 0 ? std::max(0, CgmGetFirstChildType(face, c)) : 0;
    ++n;
  }
  if (n == 0) {
    std::free(at);
    std::free(kind);
    return 0;
  }
  *indexes = at;
  *types = kind;
  return n;
}

int CC5Skin::GetFaceOrientation(int faceRecord) const {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return -1;
  // The query checks the face's word against the decoded word count.
  int flag = -1;
  if (CgmIsSkinFaceReversed(GetRecordIndex(), faceRecord, &flag, c) != 0) return -1;
  return flag;
}

int CC5Skin::GetFaceOrientations(int* out) const {
  const V5FileContext* c = ContextOf(this);
  if (c != nullptr && out != nullptr) CgmGetSkinFaceReversals(GetRecordIndex(), out, c);
  return 1;
}

// Recognises the three planes of an axis system, either by the feature behind the owning group or,
// failing that, by the size of the faces. Traverse and GetAxisSystem both depend on the answer.
int CC5Skin::IsReferencePlaneSet() {
  const CC5Entity* owner = GetOwner();
  if (owner == nullptr || owner->GetType() != kSurfaceGroup || GetFaceCount() != 3) return 0;
  const int feature = CC5GetObjectFeatureIndex(owner->GetRecordTag(), GetDocument()->GetBrepHolder());
  FeatureInterpretationContext* context = GetDocument()->GetFeatureContext();
  if (feature > 0 && context != nullptr && context->GetFeatureFamily(feature) == kAxisSystemFamily) return 1;
  int verdict = 0;
  for (int i = 0; i < 3; ++i) {
    CC5Face* face = GetFace(i);
    if (face == nullptr) continue;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    face->GetParameterBox(&umin, &umax, &vmin, &vmax);
    delete face;
    // One face with a smaller maximum in u or v rules the set out: 100000 passes, 500 does not.
    // Faces that cannot be made are passed over, and if none can be made the verdict stays 0.
    if (std::fabs(umax) < 99999.99999 || std::fabs(vmax) < 99999.99999) return 0;
    verdict = 1;
  }
  return verdict;
}

int CC5Skin::GetAxisSystem(double origin[3], double x[3], double y[3], double z[3]) {
  if (origin == nullptr || x == nullptr || y == nullptr || z == nullptr || IsReferencePlaneSet() != 1) return 0;
  // Face 0's plane gives the origin and the x and y directions, face 1's
  // plane the z direction (its v direction).
  std::unique_ptr<CC5Face> first(GetFace(0));
  std::unique_ptr<CC5Face> second(GetFace(1));
  if (first == nullptr || second == nullptr) return 0;
  // GetSurface results are owned here. Being declared after the faces, the surfaces are destroyed
  // before them. The outputs are written only once both have proved to be planes.
  std::unique_ptr<CC5Surface> firstSurface(first->GetSurface());
  std::unique_ptr<CC5Surface> secondSurface(second->GetSurface());
  auto* a = dynamic_cast<CC5Plane*>(firstSurface.get());
  auto* b = dynamic_cast<CC5Plane*>(secondSurface.get());
  if (a == nullptr || b == nullptr) return 0;
  a->GetOrigin(origin);
  a->GetUDirection(x);
  a->GetVDirection(y);
  b->GetVDirection(z);
  return 1;
}

int CC5Skin::Traverse() {
  // A reference plane set is reported to the handler as a whole, without visiting its three faces;
  // the value returned is that of begin.
  if (IsReferencePlaneSet() == 1) {
    const Visit visit(this);
    const int begin = visit.Begin();
    visit.End(begin);
    return begin;
  }
  return VisitChildren(this, GetFaceCount(), [this](int i) -> CC5Entity* { return GetFace(i); }, true);
}

// ---- body ----

CC5Body::CC5Body(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
CC5Body::CC5Body() = default;

int CC5Body::GetSkinCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetChildCount(GetRecordIndex(), c) : 0;
}

CC5Skin* CC5Body::GetSkin(int i) { return ChildOf<CC5Skin>(this, i); }

CC5Skin** CC5Body::GetSkins() {
  return ArrayOf<CC5Skin>(GetSkinCount(), [this](int i) { return GetSkin(i); });
}

namespace {

// The feature of a body record's solid group when specifications and graphic
// properties are read; below 1 for none.
int BodyFeatureIndex(const CC5Body* body) {
  const V5FileContext* c = ContextOf(body);
  // Both read options must be on, otherwise there is no feature to ask and GetColor and
  // GetTransparency keep their defaults.
  if (c == nullptr || V5FileGetReadSpecifications(c) == 0 || V5FileGetReadGraphicProperties(c) == 0) return 0;
  const auto tag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(body->GetRecordIndex(), c));
  return CC5GetObjectFeatureIndex(tag, body->GetDocument()->GetBrepHolder());
}

}  // namespace

int CC5Body::GetColor(int rgb[3], int* found) {
  *found = 0;
  rgb[0] = 210;
  rgb[1] = 210;
  rgb[2] = 255;
  const int feature = BodyFeatureIndex(this);
  if (feature < 1) return 0;
  const int result = GetDocument()->GetBodyColor(feature, rgb);
  // A component of -1 stands for no colour. The return value is a separate answer, telling whether
  // the document's query succeeded.
  if (rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1) *found = 1;
  return result == -1 ? 0 : 1;
}

bool CC5Body::GetTransparency(int* value) {
  *value = 0;
  const int feature = BodyFeatureIndex(this);
  if (feature < 1) return false;
  return GetDocument()->GetBodyTransparency(feature, value) != -1;
}

int CC5Body::Traverse() {
  const V5FileContext* c = ContextOf(this);
  // The name is taken from the owner before VisitChildren, so that the handler already finds it in
  // BeginVisit.
  if (c != nullptr && V5FileGetReadSpecifications(c) != 0 && GetOwner() != nullptr) SetName(GetOwner()->GetName());
  return VisitChildren(this, GetSkinCount(), [this](int i) -> CC5Entity* { return GetSkin(i); }, true);
}

// ---- solid ----

CC5Solid::CC5Solid(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
CC5Solid::CC5Solid() = default;

int CC5Solid::GetBodyCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetChildCount(GetRecordIndex(), c) : 0;
}

CC5Body* CC5Solid::GetBody(int i) { return ChildOf<CC5Body>(this, i); }

CC5Body** CC5Solid::GetBodies() {
  return ArrayOf<CC5Body>(GetBodyCount(), [this](int i) { return GetBody(i); });
}

int CC5Solid::Traverse() {
  const Visit visit(this);
  const int begin = visit.Begin();
  CC5Callback* progress = CC5PartInside::GetCallback();
  const int count = GetBodyCount();
  // The level is pushed even when begin refuses the children, because the common exit below pops
  // it in either case.
  if (progress != nullptr) progress->PushLevel(count);
  if (begin == 1) {
    for (int i = 0; i < count; ++i) {
      CC5Body* body = GetBody(i);
      if (body != nullptr) {
        // Unlike in skins and bodies, a child's result is not passed on: End gets 1 whatever the
        // bodies returned.
        body->Traverse();
        delete body;
      }
      if (progress != nullptr && progress->IsStopRequested() != 0) {
        visit.End(0);
        progress->PopLevel();
        return 0;
      }
    }
  }
  const int end = visit.End(1);
  if (progress != nullptr) progress->PopLevel();
  return begin == 1 ? end : begin;
}

bool CC5Solid::GetPersistentID(CC5Object** id) {
  if (id == nullptr) return false;
  *id = nullptr;
  FeatureInterpretationContext* context = GetDocument() != nullptr ? GetDocument()->GetFeatureContext() : nullptr;
  if (context == nullptr) return false;
  // The cells are attributed before the lookup by record tag; keep this order.
  context->AttributeBrepCells();
  return context->GetPersistentId(GetRecordTag(), id) == 1;
}
