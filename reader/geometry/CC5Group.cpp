/*
 * Turns the group records of a part into entities: a group makes its children on request, and a
 * composite curve makes its segments the same way. A child index goes through ChildRecord to a
 * record, whose type picks the class, and Adopt then gives the new child the visibility and
 * activity of the group. Traverse drives this for the whole group, with progress, names and stop
 * requests. Other methods link a group to its feature, name, material and measures through the
 * feature tag or the record tag. The feature tag, the see-body flag and the state passed to
 * children are computed once and kept.
 */
#include "catv5/reader/CC5Group.h"

#include <cstdlib>
#include <new>
#include <optional>

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/features/CC5MassProperty.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Points.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

constexpr std::int32_t kNone = static_cast<std::int32_t>(0x80000001u);
constexpr int kPointKind = 10;
constexpr int kPointOnCurveKind = 11;
constexpr int kPointOnSurfaceKind = 12;

// Grows a pair of index/type lists: the entries and their count, or 0 with
// both outputs null when there is none or memory runs out.
class UnsupportedList {
public:
  ~UnsupportedList() {
    std::free(m_indexes);
    std::free(m_types);
  }
  bool Add(int index, int type) {
    if (m_count == m_capacity) {
      const int grown = m_capacity < 8 ? 8 : m_capacity * 2;
      // The two arrays grow one after the other, to 8, 16, 32 and so on. The capacity is raised
      // only after both have grown, so if the second realloc fails both still hold at least
      // m_capacity entries and the destructor frees them.
      auto* i = static_cast<int*>(std::realloc(m_indexes, sizeof(int) * grown));
      if (i == nullptr) return Fail();
      m_indexes = i;
      auto* t = static_cast<int*>(std::realloc(m_types, sizeof(int) * grown));
      if (t == nullptr) return Fail();
      m_types = t;
      m_capacity = grown;
    }
    m_indexes[m_count] = index;
    m_types[m_count] = type;
    ++m_count;
    return true;
  }
  // Passes both arrays to the caller, who releases them with free. The members are set to null so
  // that the destructor does not free them too. After a failed Add or with no entries the outputs
  // are left alone, which is why callers clear them first.
  int HandOver(int** indexes, int** types) {
    if (m_failed || m_count == 0) return 0;
    *indexes = m_indexes;
    *types = m_types;
    m_indexes = m_types = nullptr;
    return m_count;
  }

private:
  bool Fail() {
    m_failed = true;
    return false;
  }
  int* m_indexes = nullptr;
  int* m_types = nullptr;
  int m_count = 0;
  int m_capacity = 0;
  bool m_failed = false;
};

void ClearOutputs(int** indexes, int** types) {
  if (indexes != nullptr) *indexes = nullptr;
  if (types != nullptr) *types = nullptr;
}

// The file context is read only after the document test, so a null document counts as
// specifications not read.
bool ReadsSpecifications(const CC5PartInside* document) {
  return document != nullptr && V5FileGetReadSpecifications(document->GetFileContext()) != 0;
}

}  // namespace

CC5Group::CC5Group(std::int32_t recordIndex, CC5Entity* owner, CC5NodeObject* node)
    : CC5Entity(recordIndex, owner), m_node(node) {}

CC5Group::CC5Group(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner, CC5NodeObject* node)
    : CC5Entity(recordIndex, owner), m_node(node) {
  // The base class may already have a document. The argument fills the gap when it has none, as
  // can happen for a group made without an owner.
  if (m_document == nullptr) m_document = document;
}

const V5FileContext* CC5Group::Context() const {
  return m_document != nullptr ? m_document->GetFileContext() : nullptr;
}

FeatureInterpretationContext* CC5Group::FeatureContext() const {
  return m_document != nullptr ? m_document->GetFeatureContext() : nullptr;
}

// Looked up once and kept, with a separate flag because any value of the tag may be a valid
// result. m_document is used without a test, so callers check it first.
int CC5Group::FeatureTag() const {
  if (!m_featureTagFound) {
    m_featureTag = m_document->GetObjectFeatureIndex(GetRecordTag());
    m_featureTagFound = true;
  }
  return m_featureTag;
}

CC5SpecObject* CC5Group::Feature() const {
  if (m_document == nullptr) return nullptr;
  CC5SpecBlock* block = m_document->GetSpecBlock();
  if (block == nullptr) return nullptr;
  return CC5SpecBlock::GetFeatureById(block, FeatureTag());
}

int CC5Group::GetChildCount() const {
  const V5FileContext* c = Context();
  return c != nullptr ? CgmGetChildCount(GetRecordIndex(), c) : 0;
}

// Gives kNone for a missing context, for an index without a child and for a child without a
// record, so that the GetChild methods have one value to test.
std::int32_t CC5Group::ChildRecord(int i) const {
  const V5FileContext* c = Context();
  if (c == nullptr) return kNone;
  const int child = CgmGetChild(GetRecordIndex(), i, c);
  return CgmGetRecord(child, c) != nullptr ? child : kNone;
}

// An entry is null where GetChild made nothing, so that positions still match child indexes. The
// caller deletes the children and releases the array with free. An empty group gets room for one
// entry, so null is left to mean failure.
CC5Entity** CC5Group::GetChildren() {
  const int n = GetChildCount();
  if (n < 0) return nullptr;
  auto* array = static_cast<CC5Entity**>(std::calloc(n > 0 ? n : 1, sizeof(CC5Entity*)));
  if (array == nullptr) return nullptr;
  for (int i = 0; i < n; ++i) array[i] = GetChild(i);
  return array;
}

// -1 means that there is no specification block to ask, and 1 that the group has no feature or
// context and counts as active. Otherwise the low 16 bits of the answer are read as signed, so
// 0xFFFF becomes -1.
int CC5Group::GetActivity() const {
  if (m_document == nullptr || m_document->GetSpecBlock() == nullptr) return -1;
  CC5SpecObject* feature = Feature();
  FeatureInterpretationContext* context = FeatureContext();
  if (feature == nullptr || context == nullptr) return 1;
  return static_cast<std::int16_t>(context->IsFeatureActive(feature));
}

int CC5Group::GetRecordEntryCount() const {
  const V5FileContext* c = Context();
  return c != nullptr ? CgmGetType500EntryCount(GetRecordIndex(), c) : 0;
}

// On success the caller releases *out with free. A count of 0 or less is returned as it is, with
// *out null.
int CC5Group::GetRecordEntries(float** out) const {
  if (out == nullptr) return 0;
  *out = nullptr;
  const V5FileContext* c = Context();
  if (c == nullptr) return 0;
  const int n = CgmCopyType500Entries(GetRecordIndex(), out, c);
  if (n <= 0) {
    std::free(*out);
    *out = nullptr;
  }
  return n;
}

int CC5Group::HasRecordEntries() const { return GetRecordEntryCount() >= 1 ? 1 : 0; }

int CC5Group::IsResult(int mode) const {
  FeatureInterpretationContext* context = FeatureContext();
  if (context == nullptr) return 0;
  // The part's B-rep map is the context's: the feature tag found for the group serves.
  if (m_document->GetBrepBlock() != context->GetBrepBlock()) return context->IsResultObject(GetRecordTag(), mode);
  return context->IsResultObjectOfFeature(FeatureTag(), mode);
}

int CC5Group::IsResultObject() const { return IsResult(0); }

// A group class that does not override this reports no unsupported children.
int CC5Group::GetUnsupportedChildren(int** indexes, int** types) const {
  ClearOutputs(indexes, types);
  return 0;
}

int CC5Group::IsSketch() const {
  FeatureInterpretationContext* context = FeatureContext();
  return context != nullptr && context->IsSketchCell(GetRecordTag()) ? 1 : 0;
}

// -1 means that there is no feature context to ask, which differs from an answer of 0.
int CC5Group::IsConsumedSketch() const {
  FeatureInterpretationContext* context = FeatureContext();
  return context != nullptr ? context->IsConsumedSketchCell(GetRecordTag()) : -1;
}

// Without a file context the answer is 0 and is not kept, so a later call can still compute the
// flag.
int CC5Group::GetSeeBodyFlag() const {
  const V5FileContext* c = Context();
  if (c == nullptr) return 0;
  if (m_seeBodyFound) return m_seeBody;
  m_seeBody = SeeBodyFlag(c);
  m_seeBodyFound = true;
  return m_seeBody;
}

int CC5Group::SeeBodyFlag(const V5FileContext* c) const {
  const std::int32_t tag = GetRecordTag();
  CC5SpecBlock* block = m_document->GetSpecBlock();
  CC5SpecObject* feature = Feature();
  FeatureInterpretationContext* context = FeatureContext();
  // An element that the file marks as see-body gives 1 straight away, except for a solid group
  // with a feature in release 17, where the visibility of the feature decides.
  if (CgmIsSeeBodyElement(GetRecordIndex(), tag, c, m_document) != 0) {
    if (block == nullptr || CC5SpecBlock::GetReleaseNumber(block) != 17 || GetType() != kCC5SolidGroupType ||
        feature == nullptr)
      return 1;
    return context != nullptr ? context->IsFeatureVisibleChecked(feature) : 0;
  }
  if (block == nullptr || feature == nullptr) return 0;
  const int code = CC5SpecObject::GetTypeCode(feature);
  // For an element without the mark, features of family 0 with code 156 or 187 answer by their
  // visibility; the rest answer by whether the context lists the record tag.
  if (CC5SpecObject::GetTypeFamily(feature) == 0 && (code == 156 || code == 187))
    return context != nullptr ? context->IsFeatureVisibleChecked(feature) : 0;
  return context != nullptr ? context->ContainsDocumentId(tag) : 0;
}

// Gives the tag of the feature that stands for the group. For a solid group this can be the owner
// of the feature or an entity further up. The result is 0 only when a specification block exists
// but holds no feature for the group; without a block it is 1 with index 0. The index argument may
// be null.
int CC5Group::GetFeatureIndex(int* index) const {
  int dummy = 0;
  if (index == nullptr) index = &dummy;
  *index = 0;
  if (m_document == nullptr || m_document->GetSpecBlock() == nullptr) return 1;
  CC5SpecObject* f = Feature();
  if (f == nullptr) return 0;
  if (GetType() != kCC5SolidGroupType) {
    *index = CC5SpecObject::GetTag(f);
    return 1;
  }
  CC5SpecObject* owner = CC5SpecObject::GetOwner(f);
  const int family = CC5SpecObject::GetTypeFamily(f);
  const int ownerCode = CC5SpecObject::GetTypeCode(owner);
  // The feature itself is the answer unless its family is 8 or 24 or its owner has code 62 or 106;
  // only then are the owners looked at.
  if (family != 8 && family != 24 && ownerCode != 62 && ownerCode != 106) {
    *index = CC5SpecObject::GetTag(f);
    return 1;
  }
  const int ownerFamily = CC5SpecObject::GetTypeFamily(owner);
  switch (ownerFamily) {
    // Owners of these families lead on to the climb below. With another family, such as 8, the
    // owner is the answer at once.
    case 9: case 28: case 25: case 22: case 24: case 0: case 32: break;
    default:
      *index = CC5SpecObject::GetTag(owner);
      return 1;
  }
  *index = CC5SpecObject::GetTag(owner);
  CC5SpecObject* above = CC5SpecObject::GetOwner(owner);
  // An owner of family 9 directly under code 77 of family 8 is kept as the answer without a climb.
  if (ownerFamily == 9 && CC5SpecObject::GetTypeCode(above) == 77 && CC5SpecObject::GetTypeFamily(above) == 8)
    return 1;
  // Up to the first "MechanicalTool" or "HybridBody"; the climb is bounded
  // so that a cyclic owner chain ends.
  int steps = 0;
  // Starts at the owner itself. If an owner of family 0 sits under one with family 8 and code 62,
  // the second pass replaces the index with the tag of the upper one. When no level matches, the
  // tag of the owner set before the loop stays.
  for (CC5SpecObject* at = owner; at != nullptr && steps < 100000; at = CC5SpecObject::GetOwner(at), ++steps) {
    const int code = CC5SpecObject::GetTypeCode(at);
    if (CC5SpecObject::GetTypeFamily(at) == 8 && (code == 62 || code == 106)) {
      *index = CC5SpecObject::GetTag(at);
      break;
    }
  }
  return 1;
}

// The name belongs to the topmost owner, not to the group itself. The caller releases it with
// free, as Traverse does with names from the same call. Null without specifications, without a
// feature for the top owner, or when an entity of type 1300 lies on the way up.
char* CC5Group::GetFeatureName() const {
  if (!ReadsSpecifications(m_document)) return nullptr;
  const CC5Entity* top = this;
  int steps = 0;
  // The step limit ends the climb if the chain of owners forms a loop.
  for (const CC5Entity* at = this; at != nullptr && steps < 1000000; at = at->GetOwner(), ++steps) {
    if (at->GetType() == 1300) return nullptr;
    top = at;
  }
  const V5FileContext* c = Context();
  std::int32_t tag = top->GetRecordTag();
  // For a top owner of type 9 the feature is found through the tag of its child of type 500, not
  // through its own.
  if (top->GetType() == 9) tag = CgmGetRecordTag(CgmFindChildOfType(top->GetRecordIndex(), 500, c), c);
  const int index = m_document->GetObjectFeatureIndex(tag);
  if (index <= 0) return nullptr;
  const bool solidTop = top->GetType() == kCC5SolidGroupType;
  return m_document->GetBodyFeatureName(index, GetType() == kCC5SolidGroupType ? 1 : 0, solidTop ? 0 : 1,
                                        solidTop ? 1 : 0);
}

namespace {

constexpr int kMeasureSlot = 6;
constexpr int kMaterialSlot = 8;

}  // namespace

// Needs a feature context and the block in slot 8. The context test comes first because it also
// proves that m_document is not null. Point groups never have a material here.
bool CC5Group::HasMaterial() const {
  FeatureInterpretationContext* context = FeatureContext();
  if (context == nullptr || CC5GetBlock(m_document->GetBlockHolder(), kMaterialSlot) == nullptr) return false;
  if (CgmGetGroupKind(GetRecordIndex(), Context()) == kCC5PointGroupType) return false;
  return context->FindAppliedMaterial(GetRecordTag()) != 0;
}

int CC5Group::GetMaterial(CC5MaterialFeature** out) const {
  *out = nullptr;
  if (!HasMaterial()) return -1;
  const std::int32_t application = FeatureContext()->FindAppliedMaterial(GetRecordTag());
  // HasMaterial tests for 0 alone, so -1 has to be refused here as well.
  if (application == 0 || application == -1) return -1;
  *out = new (std::nothrow)
      CC5MaterialFeature(m_document, application, CC5GetBlock(m_document->GetBlockHolder(), kMaterialSlot), 0);
  return 0;
}

bool CC5Group::HasMeasures() const {
  FeatureInterpretationContext* context = FeatureContext();
  if (context == nullptr || CC5GetBlock(m_document->GetBlockHolder(), kMeasureSlot) == nullptr) return false;
  return context->HasMeasure(GetRecordTag());
}

int CC5Group::GetMeasureCount() const {
  FeatureInterpretationContext* context = FeatureContext();
  if (context == nullptr || CC5GetBlock(m_document->GetBlockHolder(), kMeasureSlot) == nullptr) return 0;
  return context->GetMeasureCount(GetRecordTag());
}

// The return value is the result-object answer for the group, not a success flag: a measure can be
// in *out while 0 is returned. Test *out to learn whether one was made; the caller deletes it.
int CC5Group::GetMeasure(int i, CC5MassProperty** out) const {
  *out = nullptr;
  if (!HasMeasures()) return 0;
  FeatureInterpretationContext* context = FeatureContext();
  const int index = context->GetMeasure(i, GetRecordTag());
  if (index < 1) return 0;
  *out = new (std::nothrow) CC5MassProperty(index, m_document->GetBlockHolder()->blockTable);
  if (*out == nullptr) return 0;
  return context->IsResultObject(GetRecordTag(), 0);
}

// The last step for the new children of a group. Null passes through, so the result of a failed
// allocation or an unknown class can be handed in directly.
CC5Entity* CC5Group::Adopt(CC5Entity* child) const {
  if (child == nullptr) return nullptr;
  // The same for every child: asked once.
  if (!m_childStateFound) {
    m_childSeeBody = GetSeeBodyFlag();
    m_childMode = GetActivity();
    m_childStateFound = true;
  }
  child->SetSeeBodyFlag(m_childSeeBody);
  child->SetMode(m_childMode);
  return child;
}

// A record with two or more children becomes a cloud. With fewer, the point is the first
// grandchild of child 0, and its kind picks the class. CC5PointGroup::GetUnsupportedChildren
// repeats these tests, so a kind added here has to be added there too.
CC5Entity* CC5Group::MakePointChild(std::int32_t c) {
  const V5FileContext* context = Context();
  if (CgmGetChildCount(c, context) >= 2) return Adopt(new (std::nothrow) CC5Cloud(c, this));
  const int first = CgmGetChild(c, 0, context);
  const int point = CgmGetFirstGrandchild(first, context);
  if (CgmGetRecord(point, context) == nullptr) return nullptr;
  switch (CgmGetGrandchildPointKind(first, context)) {
    case kPointKind: return Adopt(new (std::nothrow) CC5Point(point, nullptr, this));
    case kPointOnCurveKind:
      return Adopt(m_document->MakeEntity(CC5FindEntityMaker("CC5PointOnCurve"), point, point, this));
    case kPointOnSurfaceKind: return Adopt(new (std::nothrow) CC5PointOnSurface(point, nullptr, this));
    default: return nullptr;
  }
}

// Visits the children one at a time and deletes each before the next is made. The results of the
// children are ignored: the loop ends early only on a stop request, and the return value is then
// 0.
int CC5Group::Traverse() {
  if (m_document == nullptr) return 0;
  // The temporary callback is made only when the document has none.
  std::optional<CC5Callback> local;
  CC5Callback* progress = CC5PartInside::GetCallback();
  const bool temporary = progress == nullptr;
  if (temporary) {
    // The optional lives until the method returns, so the registered pointer stays valid for the
    // whole visit; finish unregisters it before that.
    progress = &local.emplace(1);
    CC5PartInside::SetCallback(progress);
  } else {
    progress->Reset();
  }
  // Every way out pops the level pushed here and takes a temporary callback
  // away again.
  const auto finish = [&](int result) {
    progress->PopLevel();
    if (temporary) CC5PartInside::SetCallback(nullptr);
    return result;
  };
  CC5ExportEntity* handler = GetCallbackObject();
  const int begun = handler != nullptr ? handler->BeginVisit() : 1;
  const int n = GetChildCount();
  // The level is pushed before the test on begun because finish pops one on every way out.
  progress->PushLevel(n);
  if (begun != 1) {
    if (handler != nullptr) handler->EndVisit();
    return finish(begun);
  }
  const bool names = ReadsSpecifications(m_document);
  for (int i = 0; i < n; ++i) {
    CC5Entity* child = GetChild(i);
    if (child == nullptr) continue;
    if (names) {
      const CC5Entity* top = child->GetTopOwner();
      // For children that have this group as top owner the kept feature tag is used, which saves a
      // lookup per child.
      const int index = top == this ? FeatureTag() : m_document->GetObjectFeatureIndex(top->GetRecordTag());
      if (index > 0) {
        // The name is heap memory that belongs to this loop and is released right after SetName.
        char* name = m_document->GetBodyFeatureName(index, GetType() == kCC5SolidGroupType ? 1 : 0, 0, 0);
        child->SetName(name);
        std::free(name);
      }
    }
    child->Traverse();
    delete child;
    progress->Advance();
    // Asked after the child is deleted, so a stop leaves no child behind. EndVisit is still
    // called, but its result is dropped in favour of 0.
    if (progress->IsStopRequested()) {
      if (handler != nullptr) handler->EndVisit();
      return finish(0);
    }
  }
  return finish(handler != nullptr ? handler->EndVisit() : 1);
}

CC5Entity* CC5PointGroup::GetChild(int i) {
  const std::int32_t c = ChildRecord(i);
  return c == kNone ? nullptr : MakePointChild(c);
}

// Lists the children that GetChild cannot turn into a point or cloud, as parallel arrays of child
// index and type. A missing record is listed with type 0. The result is the number of entries, and
// the caller frees both arrays. If memory runs out the partial list is dropped and the result is
// 0.
int CC5PointGroup::GetUnsupportedChildren(int** indexes, int** types) const {
  ClearOutputs(indexes, types);
  if (indexes == nullptr || types == nullptr || m_document == nullptr) return 0;
  const V5FileContext* context = m_document->GetFileContext();
  UnsupportedList list;
  const int n = GetChildCount();
  for (int i = 0; i < n; ++i) {
    const std::int32_t c = ChildRecord(i);
    if (c == kNone) {
      if (!list.Add(i, 0)) return 0;
      continue;
    }
    // Records with two or more children become clouds, so they count as supported whatever they
    // hold.
    if (CgmGetChildCount(c, context) >= 2) continue;
    const int first = CgmGetChild(c, 0, context);
    const int kind = CgmGetGrandchildPointKind(first, context);
    if (kind == kPointKind || kind == kPointOnCurveKind || kind == kPointOnSurfaceKind) continue;
    if (!list.Add(i, CgmGetFirstGrandchildType(first, context))) return 0;
  }
  return list.HandOver(indexes, types);
}

CC5Entity* CC5CurveGroup::GetChild(int i) {
  const std::int32_t c = ChildRecord(i);
  return c == kNone ? nullptr : Adopt(new (std::nothrow) CC5CompositeCurve(c, this));
}

CC5Entity* CC5SurfaceGroup::GetChild(int i) {
  const std::int32_t c = ChildRecord(i);
  // The record index is passed for both index arguments of the maker.
  return c == kNone ? nullptr : Adopt(m_document->MakeEntity(CC5FindEntityMaker("CC5Skin"), c, c, this));
}

CC5Entity* CC5SolidGroup::GetChild(int i) {
  const std::int32_t c = ChildRecord(i);
  return c == kNone ? nullptr : Adopt(m_document->MakeEntity(CC5FindEntityMaker("CC5Solid"), c, c, this));
}

// Children can be of mixed kinds, so the type of each child record picks the class. Another type
// gives null, which Traverse skips.
CC5Entity* CC5CompoundGroup::GetChild(int i) {
  const std::int32_t c = ChildRecord(i);
  if (c == kNone) return nullptr;
  switch (CgmGetRecordType(c, m_document->GetFileContext())) {
    case kCgmTypeComposite: return Adopt(new (std::nothrow) CC5CompositeCurve(c, this));
    case kCgmTypeSkin: return Adopt(m_document->MakeEntity(CC5FindEntityMaker("CC5Skin"), c, c, this));
    case kCgmTypeTopology524: return MakePointChild(c);
    case kCgmTypeSolid: return Adopt(m_document->MakeEntity(CC5FindEntityMaker("CC5Solid"), c, c, this));
    default: return nullptr;
  }
}

namespace {

// Used for the report in GetUnsupportedSegments alone. GetSegment does not read it, so a curve
// type newly supported there must be added here as well or it is still reported.
const std::int32_t kSupportedCurveTypes[] = {100, 101, 102, 105, 106, 110, 120, 130,
                                             150, 151, 152, 153, 154, 155, 160, 170};

bool SupportedCurveType(int type) {
  for (const std::int32_t t : kSupportedCurveTypes)
    if (t == type) return true;
  return false;
}

}  // namespace

int CC5CompositeCurve::GetSegmentCount() const {
  return m_document != nullptr ? CgmGetChildCount(GetRecordIndex(), m_document->GetFileContext()) : 0;
}

// Makes a new segment that the caller deletes, with its index and the flag and mode of the curve.
// Null for a missing record or when no segment class fits the curve type.
CC5CurveSegment* CC5CompositeCurve::GetSegment(int i) {
  if (m_document == nullptr) return nullptr;
  const V5FileContext* context = m_document->GetFileContext();
  const int c = CgmGetChild(GetRecordIndex(), i, context);
  if (CgmGetRecord(c, context) == nullptr) return nullptr;
  CC5Entity* made = m_document->CreateCurveSegment(CgmGetEdgeCurveType(c, context), c, kNone, this);
  auto* segment = dynamic_cast<CC5CurveSegment*>(made);
  // The entity may exist without being a segment, so it is deleted here; if nothing was made,
  // deleting null does nothing.
  if (segment == nullptr) {
    delete made;
    return nullptr;
  }
  segment->SetIndex(i);
  segment->SetSeeBodyFlag(GetSeeBodyFlag());
  segment->SetMode(GetMode());
  return segment;
}

// Entries are null where GetSegment made nothing. The caller deletes the segments and releases the
// array with free; an empty curve still gets a non-null array.
CC5CurveSegment** CC5CompositeCurve::GetSegments() {
  const int n = GetSegmentCount();
  if (n < 0) return nullptr;
  auto* array = static_cast<CC5CurveSegment**>(std::calloc(n > 0 ? n : 1, sizeof(CC5CurveSegment*)));
  if (array == nullptr) return nullptr;
  for (int i = 0; i < n; ++i) array[i] = GetSegment(i);
  return array;
}

// Reports an edge without a record as type 0 and an edge of another curve type with its raw type,
// so 0 and -1 in the list mean different things. Ownership and the result on failure are as in
// CC5PointGroup::GetUnsupportedChildren.
int CC5CompositeCurve::GetUnsupportedSegments(int** indexes, int** types) const {
  ClearOutputs(indexes, types);
  if (indexes == nullptr || types == nullptr || m_document == nullptr) return 0;
  const V5FileContext* context = m_document->GetFileContext();
  UnsupportedList list;
  const int n = GetSegmentCount();
  for (int i = 0; i < n; ++i) {
    const int c = CgmGetChild(GetRecordIndex(), i, context);
    if (CgmGetRecord(c, context) == nullptr) {
      if (!list.Add(i, 0)) return 0;
      continue;
    }
    if (SupportedCurveType(CgmGetEdgeCurveType(c, context))) continue;
    // The raw type of the curve under the edge; -1 when there is none.
    const int raw = CgmGetEdgeCurveAnyType(c, context);
    if (!list.Add(i, raw)) return 0;
  }
  return list.HandOver(indexes, types);
}

int CC5CompositeCurve::Traverse() {
  CC5ExportEntity* handler = GetCallbackObject();
  if (handler != nullptr) {
    const int begun = handler->BeginVisit();
    if (begun != 1) {
      handler->EndVisit();
      return begun;
    }
  }
  int result = 1;
  const int n = GetSegmentCount();
  for (int i = 0; i < n; ++i) {
    CC5Entity* segment = GetSegment(i);
    if (segment == nullptr) {
      // A segment that cannot be made, or whose visit does not return 1, turns the result to 0,
      // but the remaining segments are still visited.
      result = 0;
      continue;
    }
    if (segment->Traverse() != 1) result = 0;
    delete segment;
  }
  // With a handler the return value is that of EndVisit, and the failure noted in result is not
  // passed on.
  return handler != nullptr ? handler->EndVisit() : result;
}

// Makes a top-level group, without owner or node, for the caller to delete. The document is passed
// to the constructor because there is no owner to take it from. Null without a document, for a
// missing record, for another group kind or when memory runs out.
CC5Group* CC5CreateGroupForRecord(std::int32_t recordIndex, CC5PartInside* document) {
  if (document == nullptr) return nullptr;
  const V5FileContext* context = document->GetFileContext();
  if (CgmGetRecord(recordIndex, context) == nullptr) return nullptr;
  switch (CgmGetGroupKind(recordIndex, context)) {
    case kCC5PointGroupType: return new (std::nothrow) CC5PointGroup(recordIndex, document, nullptr, nullptr);
    case kCC5CurveGroupType: return new (std::nothrow) CC5CurveGroup(recordIndex, document, nullptr, nullptr);
    case kCC5SurfaceGroupType: return new (std::nothrow) CC5SurfaceGroup(recordIndex, document, nullptr, nullptr);
    case kCC5SolidGroupType: return new (std::nothrow) CC5SolidGroup(recordIndex, document, nullptr, nullptr);
    case kCC5CompoundGroupType: return new (std::nothrow) CC5CompoundGroup(recordIndex, document, nullptr, nullptr);
    default: return nullptr;
  }
}
