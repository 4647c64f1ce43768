/*
 * Builds the entities of a cloud body and answers queries on their points, items, colours and
 * boxes. A body's first child record is its point set and the later children are clouds, which is
 * why member i is child i + 1 throughout. Clouds hold point numbers rather than coordinates, so a
 * position is found by looking the number up in a point set. Traversal creates one member at a
 * time, visits it and deletes it, and sets recurse into nested sets. Arrays and entities handed
 * out belong to the caller.
 */
#include "reader/geometry/CC5CloudsInside.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// Stands for "no record" and also for "no list" where a count is returned. As a signed value it is
// -2147483647, so loops that use it as a count do not run.
constexpr std::int32_t kNone = static_cast<std::int32_t>(0x80000001u);
// Preset written to coordinates and boxes before a lookup, so that an output which was not filled
// in can be recognised.
constexpr double kNoValue = -1e38;

void SetRgb(int rgb[3], int r, int g, int b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

bool AllSet(const int rgb[3]) { return rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1; }

// The null test is part of the answer: callers go on to use the document without testing it again
// once this is true.
bool ReadsGraphicsOf(const CC5PartInside* document) {
  if (document == nullptr) return false;
  const V5FileContext* c = document->GetFileContext();
  return V5FileGetReadSpecifications(c) != 0 && V5FileGetReadGraphicProperties(c) != 0;
}

void Preset(double* out, int n, double value) {
  for (int k = 0; k < n; ++k) out[k] = value;
}

// Names a new cloud entity after the feature of its top owner.
CC5Entity* NameAfterFeature(CC5Entity* made) {
  // A null entity passes straight through, so callers can hand in the result of a nothrow new
  // unchecked.
  if (made == nullptr) return nullptr;
  CC5PartInside* document = made->GetDocument();
  if (document == nullptr) return made;
  // The tag comes from the top owner and not from the entity itself, so the clouds under one body
  // all take the same feature name. With an index below 1 the entity keeps the name it had.
  const int index = document->GetObjectFeatureIndex(made->GetTopOwner()->GetRecordTag());
  if (index >= 1) {
    char* name = document->GetBodyFeatureName(index, 0, 0, 0);
    made->SetName(name);
    std::free(name);
  }
  return made;
}

// The colour a cloud's record or feature gives, with the default of its
// kind: the feature's inherited colour, else the default (the second
// default for a family-0 feature whose "ResultType" is 1).
int CloudColor(const CC5Entity* entity, std::int32_t featureTag, const char* primary, const char* secondary,
               const int normal[3], const int result[3], int rgb[3], int* found) {
  *found = 0;
  SetRgb(rgb, -1, -1, -1);
  CC5PartInside* document = entity->GetDocument();
  if (!ReadsGraphicsOf(document)) return 0;
  const V5FileContext* c = document->GetFileContext();
  // A colour stored with the record itself wins over anything the feature says, so it is tried
  // first.
  std::int32_t cell[3] = {-1, -1, -1};
  if (CgmGetCloudCellColor(static_cast<std::uint32_t>(entity->GetRecordTag()), cell, c) == 0) {
    SetRgb(rgb, cell[0], cell[1], cell[2]);
    *found = 1;
    return 1;
  }
  const int index = document->GetObjectFeatureIndex(featureTag);
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(document->GetSpecBlock(), index);
  // Without a feature object there is no default either: rgb stays at -1 and the result is 0.
  if (o == nullptr) return 0;
  CC5SpecObject::GetInheritedColor(o, index, primary, rgb, secondary);
  if (AllSet(rgb)) {
    *found = 1;
    return 1;
  }
  // From here on the result is 1 but found stays 0, which is how a caller tells a default from a
  // colour that was really given. A family-0 mesh feature with a "ResultType" of 1, for example,
  // yields 176, 140, 185 with found 0.
  SetRgb(rgb, normal[0], normal[1], normal[2]);
  if (CC5SpecObject::GetTypeFamily(o) != 0) return 1;
  // Starts at -1 so that the second default is taken only if the lookup really stores a 1.
  std::int32_t type = -1;
  CC5SpecObject::GetAttributeInt(o, "ResultType", &type);
  if (type == 1) SetRgb(rgb, result[0], result[1], result[2]);
  return 1;
}

// The layer of a point set or mesh: by the feature of its owner's record.
int OwnerLayer(const CC5Entity* entity) {
  CC5PartInside* document = entity->GetDocument();
  const CC5Entity* owner = entity->GetOwner();
  // Two different "none" answers: -1 when the document, the owner or a usable tag is lacking, and
  // 0 when the tag leads to no feature.
  if (document == nullptr || owner == nullptr) return -1;
  const std::int32_t tag = owner->GetRecordTag();
  if (tag < 0) return -1;
  const int index = document->GetObjectFeatureIndex(tag);
  if (index < 1) return 0;
  return document->GetElementLayer(index);
}

// The walk of a cloud body's clouds or a set's members, framed by the
// entity's handler and a progress level on the part's callback.
template <class Make>
int WalkMembers(CC5Entity* entity, int n, Make make) {
  // Without a handler nothing is created and the walk answers 0.
  CC5ExportEntity* handler = entity->GetCallbackObject();
  if (handler == nullptr) return 0;
  const int begun = handler->BeginVisit();
  // A handler that declines still gets its EndVisit, so begin and end calls stay paired. Its own
  // answer is passed back and no member is made.
  if (begun != 1) {
    handler->EndVisit();
    return begun;
  }
  CC5Callback* progress = CC5PartInside::GetCallback();
  // The level pushed here is popped after the loop. The loop has no early exit, which keeps the
  // two balanced; a return added inside it would leave the level open.
  if (progress != nullptr) progress->PushLevel(n);
  for (int i = 0; i < n; ++i) {
    CC5Entity* member = make(i);
    // Members of a kind that is not supported come back null and are passed over.
    if (member == nullptr) continue;
    member->Traverse();
    if (progress != nullptr) progress->Advance();
    // make hands over ownership, and a member lives only for its own step. A handler must not keep
    // a pointer to it after Traverse returns.
    delete member;
  }
  const int ended = handler->EndVisit();
  if (progress != nullptr) progress->PopLevel();
  return ended;
}

// Null when the entity has no document, so callers have to test the result before passing it on.
const V5FileContext* ContextOf(const CC5Entity* entity) {
  return entity->GetDocument() != nullptr ? entity->GetDocument()->GetFileContext() : nullptr;
}

}  // namespace

// Cloud body.

CC5CloudBody::CC5CloudBody(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner)
    : CC5Entity(recordIndex, owner) {
  // Set without a condition, so the document given here replaces whatever the base constructor
  // took from the owner.
  m_document = document;
}

CC5CloudBody::CC5CloudBody(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}

int CC5CloudBody::GetCloudCount() const {
  const V5FileContext* c = ContextOf(this);
  // The point set takes child 0 and is not counted: four children mean three clouds. Both a
  // missing context and a record without children give -1.
  return c != nullptr ? CgmGetChildCount(GetRecordIndex(), c) - 1 : -1;
}

CC5Entity* CC5CloudBody::GetCloud(int i) {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr || CgmGetChildCount(GetRecordIndex(), c) < 1 || i < 0) return nullptr;
  // Skips the point set, so cloud 0 is child 1.
  const int child = CgmGetChild(GetRecordIndex(), i + 1, c);
  CC5Entity* made = nullptr;
  // The kind of the child record picks the class. Each new entity gets this body as its owner,
  // which the name lookup needs to reach the top owner. The caller deletes the result.
  switch (CgmGetCloudKind(child, c)) {
    case kCC5CloudOfPointsType: made = new (std::nothrow) CC5CloudOfPointsInside(child, this); break;
    case kCC5CloudScanType: made = new (std::nothrow) CC5CloudScanInside(child, this); break;
    case kCC5CloudGridType: made = new (std::nothrow) CC5CloudGridInside(child, this); break;
    case kCC5CloudMeshType: made = new (std::nothrow) CC5CloudMesh(child, this); break;
    case kCC5CloudSetOfScansType: made = new (std::nothrow) CC5CloudSetOfScansInside(child, m_document, this); break;
    case kCC5CloudSetOfGridsType: made = new (std::nothrow) CC5CloudSetOfGridsInside(child, m_document, this); break;
    default: return nullptr;
  }
  return NameAfterFeature(made);
}

std::int32_t CC5CloudBody::PointSetRecord() const {
  const V5FileContext* c = ContextOf(this);
  // The child count is checked first so that a body without children gives kNone instead of a
  // lookup of child 0.
  if (c == nullptr || CgmGetChildCount(GetRecordIndex(), c) < 1) return kNone;
  return CgmGetChild(GetRecordIndex(), 0, c);
}

int CC5CloudBody::GetPointSet(CC5CloudPointSet** out) {
  *out = nullptr;
  const std::int32_t set = PointSetRecord();
  if (set == kNone) return 0;
  // A first child of another kind leaves *out null although the result is still 1, so test the
  // pointer and not just the return value. The caller deletes the point set.
  if (CgmGetCloudKind(set, ContextOf(this)) == kCC5CloudPointSetType) {
    *out = new (std::nothrow) CC5CloudPointSet(set, this);
    NameAfterFeature(*out);
  }
  return 1;
}

int CC5CloudBody::GetPoints(int* count, double** out) {
  *count = 0;
  *out = nullptr;
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return 1;
  double* coordinates = nullptr;
  const int n = CgmGetPointSetCoordinates(PointSetRecord(), &coordinates, c);
  // The result is 1 in every case, and only count and out tell whether there are points. The array
  // is passed on to the caller, who releases it with free; an unusable one is freed here.
  if (n >= 1 && coordinates != nullptr) {
    *count = n;
    *out = coordinates;
  } else {
    std::free(coordinates);
  }
  return 1;
}

int CC5CloudBody::GetPoint(int p, double out[3]) {
  Preset(out, 3, kNoValue);
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return 1;
  // Only -2 is reported as a bad point. The preset of -1e38 shows whether coordinates were
  // written.
  return CgmGetPointSetPoint(PointSetRecord(), p, out, c) == -2 ? kCC5CloudBadPoint : 1;
}

void CC5CloudBody::GetBoundingBox(double box[6]) {
  const V5FileContext* c = ContextOf(this);
  const std::int32_t setRecord = PointSetRecord();
  std::int32_t* active = nullptr;
  int n = 0;
  if (c != nullptr && setRecord != kNone && CgmGetCloudKind(setRecord, c) == kCC5CloudPointSetType) {
    // The point set is a temporary on the stack, but it must have this body as its owner, because
    // the active points are collected from the clouds under the owner's record.
    CC5CloudPointSet set(setRecord, this);
    n = set.GetActivePointNumbers(&active);
    int used = 0;
    for (int k = 0; k < n && active != nullptr; ++k) {
      float p[3];
      if (set.GetPointF(active[k], p) != 0) continue;
      for (int j = 0; j < 3; ++j) {
        const double v = p[j];
        // Elements 0 to 2 hold the minimum and 3 to 5 the maximum. The first usable point sets
        // both, so box needs no starting value. Points (1,5,0) and (3,2,0) give 1, 2, 0, 3, 5, 0.
        if (used == 0 || v < box[j]) box[j] = v;
        if (used == 0 || v > box[j + 3]) box[j + 3] = v;
      }
      ++used;
    }
    std::free(active);
    // One readable active point is enough for the computed box. Only when there is none does the
    // box stored with the body's record take its place.
    if (used > 0) return;
  }
  Preset(box, 6, 0.0);
  if (c != nullptr) CgmGetCloudBodyBox(GetRecordIndex(), box, c);
}

int CC5CloudBody::Traverse() {
  // A count of -1 or 0 means that no cloud is made, but the handler's begin and end still take
  // place.
  return WalkMembers(this, GetCloudCount(), [this](int i) { return GetCloud(i); });
}

// Point set.

std::int32_t CC5CloudPointSet::OwnerRecord() const {
  return GetOwner() != nullptr ? GetOwner()->GetRecordIndex() : kNone;
}

int CC5CloudPointSet::GetPointF(int p, float out[3]) const {
  const V5FileContext* c = ContextOf(this);
  // Success is 0 here, and a missing context gives -2, the code that the body's GetPoint treats as
  // a bad point.
  return c != nullptr ? CgmGetPointSetPointF(GetRecordIndex(), p, out, c) : -2;
}

int CC5CloudPointSet::GetPointCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetPointSetCount(GetRecordIndex(), c) : 0;
}

namespace {

// The owner's clouds of points (401) in child order: a new array and their
// number, 0 when there is none.
int CloudsOfPoints(const V5FileContext* c, std::int32_t owner, std::int32_t** clouds) {
  *clouds = nullptr;
  const int n = CgmCollectChildrenOfType(kCC5CloudOfPointsType, owner, clouds, c);
  // The array is freed here even on failure, so callers have to free it only when the number is
  // above 0.
  if (n <= 0 || n == kNone) {
    std::free(*clouds);
    *clouds = nullptr;
    return 0;
  }
  return n;
}

}  // namespace

int CC5CloudPointSet::GetFlags(std::int16_t** out) const {
  *out = nullptr;
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return kNone;
  std::int32_t* clouds = nullptr;
  const int n = CloudsOfPoints(c, OwnerRecord(), &clouds);
  // kNone means that there are no clouds of points, while 0 below means that there are clouds but
  // no points. Callers can tell the two apart.
  if (n == 0) return kNone;
  const int points = GetPointCount();
  if (points <= 0) {
    std::free(clouds);
    return 0;
  }
  auto* flags = static_cast<std::int16_t*>(std::calloc(static_cast<std::size_t>(points), sizeof(std::int16_t)));
  int copied = 0;
  // Joins the kinds of the clouds in child order and stops at the number of points, which is the
  // size of the array. With 5 points and clouds of 3 and 4 kinds, it copies 3 and then 2.
  for (int k = 0; k < n && flags != nullptr && copied < points; ++k) {
    std::int16_t* kinds = nullptr;
    const int m = CgmGetCloudOfPointsKinds(clouds[k], &kinds, c);
    for (int j = 0; j < m && kinds != nullptr && copied < points; ++j) flags[copied++] = kinds[j];
    std::free(kinds);
  }
  std::free(clouds);
  if (flags == nullptr) return 0;
  *out = flags;
  return copied;
}

int CC5CloudPointSet::GetFlagCount() const {
  std::int16_t* flags = nullptr;
  // Builds the whole list just to count it and then frees it, so fetch the list directly if the
  // flags are needed too. kNone is passed on unchanged.
  const int n = GetFlags(&flags);
  std::free(flags);
  return n;
}

int CC5CloudPointSet::GetCloudItems(std::int32_t** out) const {
  *out = nullptr;
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return kNone;
  std::int32_t* clouds = nullptr;
  const int n = CloudsOfPoints(c, OwnerRecord(), &clouds);
  if (n == 0) return kNone;
  // The array holds the total it answers.
  std::int64_t total = 0;
  // First pass: the item lists are fetched only for their lengths, so that one array can hold them
  // all. The second pass fetches them again in the same order.
  for (int k = 0; k < n; ++k) {
    std::int32_t* items = nullptr;
    total += CgmGetCloudOfPointsItems(clouds[k], &items, c);
    std::free(items);
  }
  // At least one element is requested because calloc may return null for a size of zero, which
  // would look like a failed allocation.
  auto* all = static_cast<std::int32_t*>(std::calloc(total > 0 ? static_cast<std::size_t>(total) : 1,
                                                     sizeof(std::int32_t)));
  if (all == nullptr) {
    std::free(clouds);
    return 0;
  }
  std::int64_t at = 0;
  for (int k = 0; k < n; ++k) {
    std::int32_t* items = nullptr;
    const int m = CgmGetCloudOfPointsItems(clouds[k], &items, c);
    // Never past the total counted above, whatever a second count says.
    const std::int64_t room = total - at;
    // With a total of 7, 5 already copied and a second count of 4, room is 2 and so only 2 are
    // taken. A negative count takes nothing.
    const std::int64_t take = m > 0 ? (m < room ? m : room) : 0;
    if (take > 0 && items != nullptr) std::memcpy(all + at, items, sizeof(std::int32_t) * static_cast<std::size_t>(take));
    std::free(items);
    at += take;
  }
  std::free(clouds);
  *out = all;
  return static_cast<int>(total);
}

int CC5CloudPointSet::GetActivePointNumbers(std::int32_t** out) const {
  *out = nullptr;
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return kNone;
  std::int32_t* clouds = nullptr;
  const int n = CloudsOfPoints(c, OwnerRecord(), &clouds);
  if (n == 0) return kNone;
  // The list served only to tell "no clouds" from "no points", since GetFlags and GetCloudItems
  // collect the clouds themselves.
  std::free(clouds);
  const int points = GetPointCount();
  if (points <= 0) return 0;
  std::int16_t* flags = nullptr;
  // Flags and items are both joined over the same clouds in the same order, so position k in one
  // belongs to position k in the other. Flags 1, 0, 1 with items 4, 7, 9 keep 4 and 9 and return
  // 2.
  const int flagCount = GetFlags(&flags);
  std::int32_t* items = nullptr;
  int itemCount = GetCloudItems(&items);
  // The result array has room for one entry per point, so the item count is capped to keep the
  // writes inside it.
  if (itemCount > points) itemCount = points;
  int kept = 0;
  auto* active = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(points), sizeof(std::int32_t)));
  if (active != nullptr && flags != nullptr && items != nullptr)
    for (int k = 0; k < itemCount && k < flagCount; ++k)
      if (flags[k] == 1) active[kept++] = items[k];
  std::free(flags);
  std::free(items);
  // When nothing is kept, out can still be a valid array with a result of 0, so the caller has to
  // free it in that case too.
  if (active == nullptr) return 0;
  *out = active;
  return kept;
}

bool CC5CloudPointSet::HasMeshes() const {
  const V5FileContext* c = ContextOf(this);
  // Meshes are siblings of the point set, so the search starts from the owner's record.
  return c != nullptr && CgmFindChildOfType(OwnerRecord(), kCC5CloudMeshType, c) != kNone;
}

int CC5CloudPointSet::GetColor(int rgb[3], int* found) {
  *found = 0;
  // The default is in place before the first test, so the caller has a usable colour even when the
  // result is 0.
  SetRgb(rgb, 190, 155, 105);
  if (!ReadsGraphicsOf(m_document) || !m_document->HasCgrVisualData()) return 0;
  const CC5Entity* owner = GetOwner() != nullptr ? GetOwner() : this;
  const int index = m_document->GetObjectFeatureIndex(owner->GetRecordTag());
  CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
  if (m_document->FindCgrFeatureAttribute(&set, index)) {
    const std::uint32_t word = set.GetColorWord();
    // The word 0xC8640AFF gives 200, 100, 10. The mesh reads its transparency from the lowest
    // byte, which is left out here.
    SetRgb(rgb, static_cast<int>((word >> 24) & 0xFFu), static_cast<int>((word >> 16) & 0xFFu),
           static_cast<int>((word >> 8) & 0xFFu));
  }
  if (AllSet(rgb)) *found = 1;
  return *found;
}

int CC5CloudPointSet::GetVisualColor(int rgb[3], int* found) {
  *found = 0;
  SetRgb(rgb, 0, 255, 0);
  if (!ReadsGraphicsOf(m_document)) return 0;
  const CC5Entity* owner = GetOwner() != nullptr ? GetOwner() : this;
  const int index = m_document->GetObjectFeatureIndex(owner->GetRecordTag());
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_document->GetSpecBlock(), index);
  // Passing rgb with the default already in it means that green remains unless the lookup changes
  // it.
  if (o != nullptr) CC5SpecObject::GetInheritedColor(o, index, "VPPoint", rgb, nullptr);
  if (!AllSet(rgb)) return 0;
  *found = 1;
  return 1;
}

int CC5CloudPointSet::GetLayer() { return OwnerLayer(this); }

int CC5CloudPointSet::GetSeeBodyFlag() const {
  // A point set is shown or hidden with its owner and uses its own flag only when it has none.
  return GetOwner() != nullptr ? GetOwner()->GetSeeBodyFlag() : CC5Entity::GetSeeBodyFlag();
}

// Mesh.

int CC5CloudMesh::GetVertexCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetMeshVertexCount(GetRecordIndex(), c) : 0;
}

int CC5CloudMesh::GetTriangleCount() const {
  const V5FileContext* c = ContextOf(this);
  return c != nullptr ? CgmGetMeshTriangleCount(GetRecordIndex(), c) : 0;
}

int CC5CloudMesh::GetVertices(std::int32_t** out) const {
  *out = nullptr;
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return 0;
  const int n = CgmGetMeshVertexCount(GetRecordIndex(), c);
  std::int32_t* vertices = nullptr;
  // The list is accepted only if its length equals the separately read count. Otherwise it is
  // freed and the result is 0, so callers never see a partial list.
  if (n <= 0 || CgmGetMeshVertices(GetRecordIndex(), &vertices, c) != n || vertices == nullptr) {
    std::free(vertices);
    return 0;
  }
  *out = vertices;
  return n;
}

int CC5CloudMesh::GetTriangle(int i, std::int32_t out[3]) const {
  out[0] = out[1] = out[2] = 0;
  const V5FileContext* c = ContextOf(this);
  // Read into a local first, so that out keeps its zeros if the lookup fails.
  std::int32_t got[3] = {0, 0, 0};
  if (c == nullptr || CgmGetMeshTriangle(GetRecordIndex(), i, got, c) != 0) return 0;
  for (int j = 0; j < 3; ++j) out[j] = got[j];
  return 1;
}

int CC5CloudMesh::GetPointF(int p, float out[3]) const {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr || GetOwner() == nullptr) return 0;
  // A mesh has no points of its own: they are in the point set that is a child of the same owner,
  // so a mesh without an owner cannot give a point.
  const int set = CgmFindPointSetChild(GetOwner()->GetRecordIndex(), c);
  if (set == kNone) return 0;
  float got[3];
  // A number equal to the count is accepted, so with 10 points p may be 10. out is written only
  // after both tests pass.
  if (CgmGetPointSetPointF(set, p, got, c) != 0 || CgmGetPointSetCount(set, c) < p) return 0;
  for (int j = 0; j < 3; ++j) out[j] = got[j];
  return 1;
}

int CC5CloudMesh::GetColor(int rgb[3], int* found) {
  *found = 0;
  SetRgb(rgb, 190, 155, 105);
  // Tested here as well as in CloudColor because CloudColor begins by setting rgb to -1. Returning
  // first leaves the caller the default colour.
  if (!ReadsGraphicsOf(m_document)) return 0;
  return GetVisualColor(rgb, found);
}

int CC5CloudMesh::GetVisualColor(int rgb[3], int* found) {
  static constexpr int kNormal[3] = {190, 155, 105};
  static constexpr int kResult[3] = {176, 140, 185};
  // The feature is found through the owner's tag; a mesh without an owner falls back to its own.
  const CC5Entity* owner = GetOwner() != nullptr ? GetOwner() : this;
  return CloudColor(this, owner->GetRecordTag(), "MeshVisuAttr1", "VPMesh", kNormal, kResult, rgb, found);
}

bool CC5CloudMesh::GetTransparency(int* value) {
  *value = 0;
  if (!ReadsGraphicsOf(m_document) || !m_document->HasCgrVisualData()) return false;
  const CC5Entity* owner = GetOwner() != nullptr ? GetOwner() : this;
  const int index = m_document->GetObjectFeatureIndex(owner->GetRecordTag());
  CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
  if (!m_document->FindCgrFeatureAttribute(&set, index)) return false;
  *value = 255 - static_cast<int>(set.GetColorWord() & 0xFFu);
  return true;
}

int CC5CloudMesh::GetLayer() { return OwnerLayer(this); }

int CC5CloudMesh::GetSeeBodyFlag() const {
  return GetOwner() != nullptr ? GetOwner()->GetSeeBodyFlag() : CC5Entity::GetSeeBodyFlag();
}

// Item lists.

namespace {

// The view only borrows: its item, box and record pointers lead into the record, so it must not
// outlive the file data. Data has to match the record's type, because the cast is unchecked.
template <class Data>
CC5CloudItemData ViewOf(const CgmRecord* record) {
  CC5CloudItemData view;
  const auto* data = static_cast<const Data*>(record->Data);
  view.count = data->Owned.ElementCount;
  view.items = data->Owned.Elements;
  view.box = data->Box;
  view.record = data;
  return view;
}

}  // namespace

template <class Base>
CC5CloudItemsInside<Base>::CC5CloudItemsInside(std::int32_t recordIndex, CC5Entity* owner, int type)
    : Base(recordIndex, owner) {
  const V5FileContext* c = ContextOf(this);
  const CgmRecord* record = c != nullptr ? CgmGetRecord(recordIndex, c) : nullptr;
  // The type test protects the casts that follow. If it fails, no view is taken, and the methods
  // report a null record pointer as no data.
  if (record == nullptr || record->Type != type || record->Data == nullptr) return;
  if (type == kCC5CloudOfPointsType) m_data = ViewOf<CgmCloudOfPointsData>(record);
  if (type == kCC5CloudScanType) m_data = ViewOf<CgmCloudScanData>(record);
  if (type == kCC5CloudGridType) m_data = ViewOf<CgmCloudGridData>(record);
  // Makes the count agree with the pointer, so that Check refuses every index before an item is
  // read.
  if (m_data.count > 0 && m_data.items == nullptr) m_data.count = 0;
}

template <class Base>
int CC5CloudItemsInside<Base>::Check(int i) const {
  // Missing data is reported ahead of a bad index, so an index is judged only when there is a list
  // to judge it against.
  if (m_data.record == nullptr) return kCC5CloudNoData;
  if (i < 0 || i >= m_data.count) return kCC5CloudBadIndex;
  return kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetItemCount(int* count) const {
  *count = 0;
  if (m_data.record == nullptr) return kCC5CloudNoData;
  *count = m_data.count;
  return kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetItemPointNumber(int i, std::int32_t* out) const {
  *out = kNone;
  const int r = Check(i);
  // An item holds the number of a point, not its position; GetItemPoint turns that number into
  // coordinates.
  if (r == kCC5CloudDone) *out = m_data.items[i].Value;
  return r;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetItemPoint(int i, double out[3]) const {
  Preset(out, 3, kNoValue);
  const int r = Check(i);
  if (r != kCC5CloudDone) return r;
  const V5FileContext* c = ContextOf(this);
  const int set = CgmFindPointSetChild(this->GetRecordIndex(), c);
  if (set == kNone) return kCC5CloudNoData;
  const int got = CgmGetPointSetPoint(set, m_data.items[i].Value, out, c);
  if (got == kNone) return kCC5CloudNoData;  // a point set without decoded points
  // An index can be valid while the point number behind it is not. That case gets its own code,
  // apart from a bad index.
  return got == -2 ? kCC5CloudBadPoint : kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetBoundingBox(double box[6]) const {
  Preset(box, 6, kNoValue);
  if (m_data.record == nullptr) return kCC5CloudNoData;
  for (int k = 0; k < 6; ++k) box[k] = m_data.box[k];
  return kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::Flag(int i, int bit, unsigned char* out) const {
  *out = 0;
  const int r = Check(i);
  // Takes a single bit out of the flags: a value of 0x08 with bit 3 gives 1.
  if (r == kCC5CloudDone) *out = static_cast<unsigned char>((m_data.items[i].Flags >> bit) & 1u);
  return r;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetItemColor(int i, unsigned char out[4]) const {
  const int r = Check(i);
  if (r != kCC5CloudDone) return r;
  const CgmElementEntry& e = m_data.items[i];
  // The colour bytes count only if bit 3 of the flags is set, even when an attribute is there. On
  // every failure out is left untouched, so the caller must look at the result first.
  if (e.Attribute == nullptr || (e.Flags & 0x08u) == 0) return kCC5CloudBadPoint;
  for (int k = 0; k < 4; ++k) out[k] = e.Attribute->Raw[k];
  return kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetItemSymbol(int i, unsigned char* out) const {
  *out = 0;
  const int r = Check(i);
  if (r != kCC5CloudDone) return r;
  const CgmElementEntry& e = m_data.items[i];
  if (e.Attribute == nullptr) return kCC5CloudDone;
  // Symbols run from 1 to 9. Any other value gives 0 as the result, whereas an item without an
  // attribute succeeds with symbol 0.
  if (e.Attribute->Value == 0 || e.Attribute->Value > 9) return 0;
  *out = e.Attribute->Value;
  return kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetItemLabel(int i, char** out) const {
  *out = nullptr;
  const int r = Check(i);
  if (r != kCC5CloudDone) return r;
  const CgmElementEntry& e = m_data.items[i];
  if (e.Attribute != nullptr && e.Attribute->Text != nullptr) {
    // The copy includes the terminating zero, and the caller releases it with free. An item
    // without text succeeds with a null label.
    const std::size_t n = std::strlen(e.Attribute->Text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy == nullptr) return 0;
    std::memcpy(copy, e.Attribute->Text, n + 1);
    *out = copy;
  }
  return kCC5CloudDone;
}

template <class Base>
int CC5CloudItemsInside<Base>::GetVisualColor(int rgb[3], int* found) {
  static constexpr int kPointsNormal[3] = {0, 255, 0};
  static constexpr int kPointsResult[3] = {255, 255, 255};
  static constexpr int kLinesNormal[3] = {0, 255, 255};
  static constexpr int kLinesResult[3] = {0, 0, 0};
  // Clouds of points use the point attribute names and defaults; scans and grids share those for
  // edges.
  const bool points = this->GetType() == kCC5CloudOfPointsType;
  return CloudColor(this, this->GetTopOwner()->GetRecordTag(), points ? "PointVisuAttr" : "EdgeVisuAttr",
                    points ? "VPPoint" : "VPEdge", points ? kPointsNormal : kLinesNormal,
                    points ? kPointsResult : kLinesResult, rgb, found);
}

// The template bodies are in this source file, so only the instantiations named here can be linked
// from elsewhere. A new item kind needs its own line.
template class CC5CloudItemsInside<CC5CloudOfPoints>;
template class CC5CloudItemsInside<CC5CloudScan>;
template class CC5CloudItemsInside<CC5CloudGrid>;

// Scans and grids.

int CC5CloudScanInside::HasVectors(unsigned char* out) const {
  *out = 0;
  if (m_data.record == nullptr) return 0;
  *out = static_cast<const CgmCloudScanData*>(m_data.record)->Bytes[3] == 1 ? 1 : 0;
  return 1;
}

int CC5CloudScanInside::GetVectors(double out[9]) const {
  if (m_data.record == nullptr) return 0;
  const auto* d = static_cast<const CgmCloudScanData*>(m_data.record);
  // Without a stored frame the result is still 1 and out is not written, so ask HasVectors first.
  if (d->Bytes[3] == 1)
    for (int k = 0; k < 9; ++k) out[k] = d->Frame[k];
  return 1;
}

int CC5CloudScanInside::IsStatus2Set(unsigned char* out) const {
  *out = 0;
  if (m_data.record == nullptr) return 0;
  *out = static_cast<const CgmCloudScanData*>(m_data.record)->Bytes[2] == 1 ? 1 : 0;
  return 1;
}

int CC5CloudScanInside::IsStatus0Set(unsigned char* out) const {
  *out = 0;
  if (m_data.record == nullptr) return 0;
  *out = static_cast<const CgmCloudScanData*>(m_data.record)->Bytes[0] == 1 ? 1 : 0;
  return 1;
}

int CC5CloudGridInside::HasVectors(unsigned char* out) const {
  *out = 0;
  if (m_data.record == nullptr) return 0;
  *out = static_cast<const CgmCloudGridData*>(m_data.record)->Bytes[1] == 1 ? 1 : 0;
  return 1;
}

int CC5CloudGridInside::GetVectors(double out[12]) const {
  if (m_data.record == nullptr) return 0;
  const auto* d = static_cast<const CgmCloudGridData*>(m_data.record);
  // Unlike a scan, a grid without vectors answers 0.
  if (d->Bytes[1] == 0) return 0;
  for (int k = 0; k < 12; ++k) out[k] = d->Frame[k];
  return 1;
}

int CC5CloudGridInside::GetGridSize(int* perRow, int* rows) const {
  *perRow = 0;
  *rows = 0;
  if (m_data.record == nullptr) return 0;
  *perRow = static_cast<const CgmCloudGridData*>(m_data.record)->Value;
  *rows = *perRow >= 1 ? m_data.count / *perRow : 0;
  return 1;
}

// Sets of scans and grids.

template <class Base, int Type, int MemberType>
CC5CloudSetInside<Base, Type, MemberType>::CC5CloudSetInside(std::int32_t recordIndex, CC5PartInside* document,
                                                             CC5Entity* owner)
    : Base(recordIndex, owner), m_part(document) {
  // A document already set by the base constructor is kept. m_part always holds the argument and
  // is what nested sets are given.
  if (this->m_document == nullptr) this->m_document = document;
}

template <class Base, int Type, int MemberType>
int CC5CloudSetInside<Base, Type, MemberType>::GetMemberCount(int* count) const {
  const V5FileContext* c = ContextOf(this);
  *count = c != nullptr ? CgmGetChildCount(this->GetRecordIndex(), c) - 1 : -1;
  return 1;
}

template <class Base, int Type, int MemberType>
CC5Entity* CC5CloudSetInside<Base, Type, MemberType>::GetMember(int i) {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr || i < 0 || CgmGetChildCount(this->GetRecordIndex(), c) < 1) return nullptr;
  const int child = CgmGetChild(this->GetRecordIndex(), i + 1, c);
  const int kind = CgmGetCloudKind(child, c);
  CC5Entity* made = nullptr;
  // A set accepts just two kinds of child, its own member kind and a nested set of its own type.
  // Any other kind gives null, which the walk passes over.
  if (kind == MemberType) {
    if (MemberType == kCC5CloudScanType)
      made = new (std::nothrow) CC5CloudScanInside(child, this);
    else
      made = new (std::nothrow) CC5CloudGridInside(child, this);
  } else if (kind == Type) {
    made = new (std::nothrow) CC5CloudSetInside(child, m_part, this);
  }
  return NameAfterFeature(made);
}

template <class Base, int Type, int MemberType>
int CC5CloudSetInside<Base, Type, MemberType>::GetBoundingBox(double box[6]) const {
  Preset(box, 6, kNoValue);
  const V5FileContext* c = ContextOf(this);
  const CgmRecord* record = c != nullptr ? CgmGetRecord(this->GetRecordIndex(), c) : nullptr;
  // The type is checked before the cast to set data. On failure the box keeps its preset of -1e38.
  if (record == nullptr || record->Type != Type || record->Data == nullptr) return 0;
  const auto* d = static_cast<const CgmCloudSetData*>(record->Data);
  for (int k = 0; k < 6; ++k) box[k] = d->Box[k];
  return 1;
}

template <class Base, int Type, int MemberType>
int CC5CloudSetInside<Base, Type, MemberType>::Traverse() {
  int n = 0;
  GetMemberCount(&n);
  // Nested sets are walked in depth, since the walk calls Traverse on each member and a member may
  // itself be a set.
  return WalkMembers(this, n, [this](int i) { return GetMember(i); });
}

template class CC5CloudSetInside<CC5CloudSetOfScans, kCC5CloudSetOfScansType, kCC5CloudScanType>;
template class CC5CloudSetInside<CC5CloudSetOfGrids, kCC5CloudSetOfGridsType, kCC5CloudGridType>;

CC5CloudBody* CC5CreateCloudBody(std::int32_t recordIndex, CC5PartInside* document) {
  if (document == nullptr) return nullptr;
  const V5FileContext* c = document->GetFileContext();
  // Checking the record type first means that an index of some other record yields null rather
  // than an entity that misreads it. The caller owns the body that is returned.
  if (CgmGetRecordType(recordIndex, c) != kCC5CloudBodyType) return nullptr;
  auto* body = new (std::nothrow) CC5CloudBody(recordIndex, document, nullptr);
  if (body == nullptr) return nullptr;
  body->SetSeeBodyFlag(CgmIsSeeBodyElement(recordIndex, CgmGetRecordTag(recordIndex, c), c, document));
  body->SetMode(body->GetMode());
  return body;
}

double MathComputeAcosh(double x) { return std::log(x + std::sqrt(x * x - 1.0)); }
