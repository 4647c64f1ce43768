/*
 * Answers an entity's questions about colour, transparency, line style, layer and names by way of
 * the feature it belongs to. The lookups start at the top of the owner chain, turn a record tag
 * into a feature index through the document, and ask the document about that index; an index below
 * 1 means there is no feature. The document pointer is inherited from the parent at construction,
 * and without one the queries give their fallback answers. For colour and transparency, CGR visual
 * data is tried before the feature. The export object and the plain name are made on first request
 * and kept in the entity.
 */
#include "catv5/reader/CC5Entity.h"

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Entity type ids the shared queries test.
constexpr int kPointGroup = 1;
constexpr int kCurveGroup = 2;
constexpr int kSurfaceGroup = 3;
constexpr int kSolidGroup = 4;
constexpr int kCompoundGroup = 5;
constexpr int kAxis = 9;
constexpr int kCompositeCurve = 1181;
constexpr int kSkin = 1300;
constexpr int kAxisChildRecordType = 500;

// Copies n characters into n + 10 zeroed bytes, so the zeros left behind the text end it: "Pad"
// takes 13 bytes, the last ten zero. The copy is released with free.
char* CopyText(const char* text) {
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::calloc(n + 10, 1));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

// The line queries: edge flag and which getter pair.
enum LineWhich { kEdgeLineType, kEdgeLineThickness, kLineThickness, kLineType };

}  // namespace

CC5ExportFactory::~CC5ExportFactory() = default;

// A child takes its document from the parent here and nowhere else in these methods, so the parent
// needs its document before children are built. The parent is not told of the child.
CC5Entity::CC5Entity(std::int32_t recordIndex, CC5Entity* parent)
    : m_document(parent != nullptr ? parent->m_document : nullptr), m_recordIndex(recordIndex), m_owner(parent) {}

CC5Entity::CC5Entity() = default;

CC5Entity::~CC5Entity() {
  // The entity owns whatever export object is attached, whether the factory made it or
  // SetCallbackObject supplied it, so a supplied object must come from new and must not be deleted
  // elsewhere.
  delete m_export;
  m_export = nullptr;
  std::free(m_name);
  m_name = nullptr;
}

std::int32_t CC5Entity::GetRecordIndex() const { return m_recordIndex; }

std::int32_t CC5Entity::GetRecordTag() const {
  if (m_document == nullptr) return kNoRecord;
  return CgmGetRecordTag(m_recordIndex, m_document->GetFileContext());
}

CC5Entity* CC5Entity::GetOwner() const { return m_owner; }

// Moves the entity under another owner and returns the former one. The document pointer stays as
// it was, but the answers that start from the top owner change with the chain.
CC5Entity* CC5Entity::SetOwner(CC5Entity* owner) {
  CC5Entity* before = m_owner;
  m_owner = owner;
  return before;
}

void CC5Entity::SetMode(int value) {
  m_mode = value;
}

void CC5Entity::SetSeeBodyFlag(int value) {
  m_seeBodyFlag = value;
}

void CC5Entity::SetName(const char* text) {
  if (text == nullptr) return;
  // The copy is made before the old name is freed, so passing the entity's own name works and a
  // failed allocation keeps the old name.
  char* copy = CopyText(text);
  if (copy == nullptr) return;
  std::free(m_name);
  m_name = copy;
}

// Never returns null: the walk starts at this entity and steps only to an owner that exists. An
// entity without an owner is its own top.
const CC5Entity* CC5Entity::GetTopOwner() const {
  const CC5Entity* at = this;
  // Owner chains are short; a cycle would be a caller's fault, so the walk is
  // bounded anyway.
  for (int step = 0; at != nullptr && at->m_owner != nullptr && step < 1000000; ++step) at = at->m_owner;
  return at;
}

// The index belongs to the top owner's record, so all entities under one top share it. Callers
// take any value below 1 as "no feature".
int CC5Entity::GetFeatureTag() const {
  if (m_document == nullptr) return -1;
  return m_document->GetObjectFeatureIndex(GetTopOwner()->GetRecordTag());
}

// True only with a document, a file context and both read options on. Callers rely on it as their
// null check for m_document.
bool CC5Entity::ReadsGraphics() const {
  const V5FileContext* c = m_document != nullptr ? m_document->GetFileContext() : nullptr;
  return c != nullptr && V5FileGetReadSpecifications(c) != 0 && V5FileGetReadGraphicProperties(c) != 0;
}

// Builds the two keys of a CGR lookup. A skin is keyed by its top owner's tag and feature index,
// any other entity by its own tag and its top owner's tag. m_document must not be null, which the
// callers ensure through ReadsGraphics.
void CC5Entity::CgrKeys(int* keyA, int* keyB) const {
  const std::int32_t topTag = GetTopOwner()->GetRecordTag();
  if (GetType() == kSkin) {
    *keyA = topTag;
    *keyB = m_document->GetObjectFeatureIndex(topTag);
  } else {
    *keyA = GetRecordTag();
    *keyB = topTag;
  }
}

// The entity itself counts too, so a skin or composite curve answers true without any owner.
bool CC5Entity::UnderSkinOrCompositeCurve() const {
  int step = 0;
  for (const CC5Entity* at = this; at != nullptr && step < 1000000; at = at->m_owner, ++step) {
    const int type = at->GetType();
    if (type == kSkin || type == kCompositeCurve) return true;
  }
  return false;
}

int CC5Entity::Traverse() {
  CC5ExportEntity* object = GetCallbackObject();
  if (object == nullptr) return 1;
  // EndVisit runs even when BeginVisit did not return 1, so each begun visit is also ended. The
  // first result other than 1 wins: 0 then 1 gives 0, and 1 then 4 gives 4.
  const int entered = object->BeginVisit();
  const int left = object->EndVisit();
  return entered != 1 ? entered : left;
}

CC5ExportEntity* CC5Entity::GetCallbackObject() {
  // Made once, on first need. If there is no factory, or it makes nothing, m_export stays null and
  // the next call tries again.
  if (m_export == nullptr && m_document != nullptr) {
    CC5ExportFactory* factory = m_document->GetExportFactory();
    if (factory != nullptr) {
      CC5ExportEntity* made = factory->CreateExportEntity(GetType());
      if (made != nullptr) {
        // Stored before SetEntity runs, so a call back into this method from there finds the
        // object and does not make a second one.
        m_export = made;
        made->SetEntity(this);
      }
    }
  }
  return m_export;
}

void CC5Entity::SetCallbackObject(CC5ExportEntity* object) {
  m_export = object;
}

int CC5Entity::GetColor(int rgb[3], int* isSet) {
  *isSet = 0;
  // The default colour, in place before any early return, so rgb holds usable numbers even when
  // nothing is found.
  rgb[0] = 243;
  rgb[1] = 254;
  rgb[2] = 177;
  if (!ReadsGraphics()) return 0;
  int keyA = 0, keyB = 0;
  CgrKeys(&keyA, &keyB);
  if (m_document->HasCgrVisualData()) {
    CC5GraphicAttributeSet probe(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
    if (m_document->FindCgrGraphicAttribute(&probe, this, keyA, keyB)) {
      int transparency = 0;
      probe.GetColor(rgb, &transparency);
      *isSet = 1;
      return 1;
    }
    // Second choice when no attribute set matches: the colour recorded for the object. A component
    // of -1 marks it as unset, and the search then goes on to the feature.
    if (m_document->FindCgrObjectColor(GetRecordTag(), rgb, 1, keyB) && rgb[0] != -1 && rgb[1] != -1 &&
        rgb[2] != -1) {
      *isSet = 1;
      return 1;
    }
  }
  const int feature = GetFeatureTag();
  if (feature < 1) return 0;
  const int type = GetType();
  int answer = 0;
  // Only an ownerless solid or surface group has its own spec colour query, and only while the
  // document uses spec visuals; everything else asks for the feature's colour.
  if (type == kSolidGroup && m_owner == nullptr && m_document->UseSpecVisuals())
    answer = m_document->GetSolidColor(feature, rgb);
  else if (type == kSurfaceGroup && m_owner == nullptr && m_document->UseSpecVisuals())
    answer = m_document->GetSurfaceColor(feature, rgb);
  else
    answer = m_document->GetFeatureColor(feature, rgb);
  // isSet follows the components and the return value follows the document's answer, so a caller
  // has to look at the two separately.
  if (rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1) *isSet = 1;
  return answer == 1 ? 1 : 0;
}

bool CC5Entity::GetTransparency(int* value) {
  *value = 0;
  if (!ReadsGraphics()) return false;
  int keyA = 0, keyB = 0;
  CgrKeys(&keyA, &keyB);
  // Same order as in GetColor, but without the object colour step: the attribute set, then the
  // feature. The set keeps opacity in the low byte of its colour word, so 0xFF gives transparency
  // 0 and 0x40 (64) gives 191.
  if (m_document->HasCgrVisualData()) {
    CC5GraphicAttributeSet probe(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
    if (m_document->FindCgrGraphicAttribute(&probe, this, keyA, keyB)) {
      *value = 255 - static_cast<int>(probe.GetColorWord() & 0xFFu);
      return true;
    }
  }
  const int feature = GetFeatureTag();
  if (feature < 1) return false;
  const int type = GetType();
  int answer = 0;
  if (type == kSolidGroup && m_owner == nullptr && m_document->UseSpecVisuals())
    answer = m_document->GetSolidTransparency(feature, value);
  else if (type == kSurfaceGroup && m_owner == nullptr && m_document->UseSpecVisuals())
    answer = m_document->GetSurfaceTransparency(feature, value);
  else
    answer = m_document->GetFeatureTransparency(feature, value);
  return answer == 1;
}

// Serves the four line getters: which selects edge or plain line, and type or thickness. It needs
// the specifications to be read but, unlike the colour queries, not the graphic properties. The
// value stays -1 when the query stops early.
bool CC5Entity::LineQuery(int which, int* value) {
  *value = -1;
  const V5FileContext* c = m_document != nullptr ? m_document->GetFileContext() : nullptr;
  if (c == nullptr || V5FileGetReadSpecifications(c) == 0) return false;
  const int feature = GetFeatureTag();
  if (feature < 1) return false;
  const int edge = (which == kEdgeLineType || which == kEdgeLineThickness) ? 1 : 0;
  const bool type = which == kEdgeLineType || which == kLineType;
  const int topType = GetTopOwner()->GetType();
  // Solids have their own query without a kind. For example, GetEdgeLineType on an entity whose
  // top owner is a solid calls GetSolidLineType with edge 1.
  if (topType == kSolidGroup) {
    return (type ? m_document->GetSolidLineType(edge, feature, value)
                 : m_document->GetSolidLineThickness(edge, feature, value)) != 0;
  }
  // The document's own numbering of the top owner's group, which differs from the entity type ids:
  // a surface group is type 3 but kind 1, a point group type 1 but kind 3.
  int kind = 0;
  switch (topType) {
    case kSurfaceGroup: kind = 1; break;
    case kCurveGroup: kind = 2; break;
    case kPointGroup: kind = 3; break;
    case kCompoundGroup: kind = 4; break;
    default: kind = 0; break;
  }
  return (type ? m_document->GetFeatureLineType(edge, kind, feature, value)
               : m_document->GetFeatureLineThickness(edge, kind, feature, value)) != 0;
}

bool CC5Entity::GetEdgeLineType(int* value) { return LineQuery(kEdgeLineType, value); }
bool CC5Entity::GetEdgeLineThickness(int* value) { return LineQuery(kEdgeLineThickness, value); }
bool CC5Entity::GetLineThickness(int* value) { return LineQuery(kLineThickness, value); }
bool CC5Entity::GetLineType(int* value) { return LineQuery(kLineType, value); }

int CC5Entity::GetLayer() {
  if (m_document == nullptr) return -1;
  const int feature = GetFeatureTag();
  if (feature < 1) return -1;
  if (GetTopOwner()->GetType() == kSolidGroup) return m_document->GetSolidLayer(feature);
  return m_document->GetFeatureLayer(feature);
}

int CC5Entity::GetVisualColor(int rgb[3], int* isSet) {
  return GetColor(rgb, isSet);
}

// Never returns null. The text belongs to the entity and lasts until the name is set again or the
// entity goes. An empty answer is not kept, so the lookup is repeated on the next call.
const char* CC5Entity::GetName() {
  if (m_name != nullptr) return m_name;
  const V5FileContext* c = m_document != nullptr ? m_document->GetFileContext() : nullptr;
  if (c == nullptr || V5FileGetReadSpecifications(c) == 0) return "";
  if (UnderSkinOrCompositeCurve()) return "";
  const int feature = GetFeatureTag();
  if (feature < 1) return "";
  char* name = m_document->GetBodyFeatureName(feature, GetType() == kSolidGroup ? 1 : 0, 0, 0);
  // SetName keeps its own copy and ignores null, so the document's string is freed here in either
  // case.
  SetName(name);
  std::free(name);
  return m_name != nullptr ? m_name : "";
}

// The record tag the feature and tool names start from: the top owner's, or
// for an axis the tag of its first child record of type 500.
std::int32_t CC5Entity::NamingTag() const {
  const CC5Entity* top = GetTopOwner();
  // Only the axis case below uses m_document directly; both callers have already returned when it
  // is null.
  if (top->GetType() != kAxis) return top->GetRecordTag();
  const V5FileContext* c = m_document->GetFileContext();
  return CgmGetRecordTag(CgmFindChildOfType(top->GetRecordIndex(), kAxisChildRecordType, c), c);
}

// Unlike GetName, this keeps nothing and passes a different third argument to the document. The
// result is the caller's to free, or null.
char* CC5Entity::GetFeatureName() const {
  if (m_document == nullptr) return nullptr;
  if (V5FileGetReadSpecifications(m_document->GetFileContext()) == 0 || UnderSkinOrCompositeCurve()) return nullptr;
  const int feature = m_document->GetObjectFeatureIndex(NamingTag());
  if (feature < 1) return nullptr;
  return m_document->GetBodyFeatureName(feature, GetType() == kSolidGroup ? 1 : 0, 1, 0);
}

// Works for entities under a skin or composite curve as well, where GetFeatureName gives null.
char* CC5Entity::GetToolName() const {
  if (m_document == nullptr) return nullptr;
  if (V5FileGetReadSpecifications(m_document->GetFileContext()) == 0) return nullptr;
  const int feature = m_document->GetObjectFeatureIndex(NamingTag());
  if (feature < 1) return nullptr;
  return m_document->GetToolName(feature);
}

// Reads the layer from the feature's spec object instead of asking the document as GetLayer does.
// The result is -1 when there is no such object or no layer is written.
int CC5Entity::GetOwnerToolLayer() const {
  if (m_document == nullptr) return -1;
  const int feature = GetFeatureTag();
  if (feature < 1) return -1;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(m_document->GetSpecBlock(), feature);
  if (o == nullptr) return -1;
  int layer = -1, found = 0;
  CC5SpecObject::GetEntityLayer(o, &layer, &found);
  return layer;
}

// Null means the question could not be asked (no document, specifications or feature); a tree with
// count 0 means the feature has no scope chain. The caller deletes the tree.
CC5ScopeNameTree* CC5Entity::GetScopeNameTree() const {
  if (m_document == nullptr) return nullptr;
  if (V5FileGetReadSpecifications(m_document->GetFileContext()) == 0) return nullptr;
  const int feature = GetFeatureTag();
  if (feature < 1) return nullptr;
  char** names = nullptr;
  int* tags = nullptr;
  const int n = m_document->GetScopeChain(feature, &names, &tags);
  // The tree's destructor frees its arrays only for a positive count, so they are released here
  // and the empty tree gets none.
  if (n <= 0) {
    std::free(names);
    std::free(tags);
    return new CC5ScopeNameTreeInside(0, nullptr, nullptr);
  }
  // The tree takes over both arrays and each name in them.
  return new CC5ScopeNameTreeInside(n, names, tags);
}

CC5ScopeNameTreeInside::CC5ScopeNameTreeInside(int count, char** names, int* ids)
    : m_count(count), m_names(names), m_ids(ids) {}

CC5ScopeNameTreeInside::~CC5ScopeNameTreeInside() {
  if (m_count > 0) {
    for (int i = 0; i < m_count; ++i)
      if (m_names != nullptr) std::free(m_names[i]);
    std::free(m_names);
    std::free(m_ids);
  }
  m_count = 0;
  m_names = nullptr;
  m_ids = nullptr;
}

const char* CC5ScopeNameTreeInside::GetName(int i) const {
  return (i < 0 || i >= m_count || m_names == nullptr) ? nullptr : m_names[i];
}

int CC5ScopeNameTreeInside::GetId(int i) const { return (i < 0 || i >= m_count || m_ids == nullptr) ? -1 : m_ids[i]; }
