/*
 * Presents one object of the feature tree as a node with a type, names, display state and
 * children. The constructor ties the node to a result entity where there is one, and type, naming
 * and traversal then depend on that result. Child tags come from the document's interpretation
 * context and are kept after the first read, while child nodes are created on request. Traversal
 * visits the node's result first and then its children, depth first.
 */
#include "reader/features/CC5NodeObject.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Marks the one kind of result that a node owns. The constructor keeps a newly made entity only if
// it has this type, and the destructor deletes by the same test, so the two must change together.
constexpr int kCloudBodyType = 400;
constexpr int kSolidGroupType = 4;

// There is no null check, so the text must not be null; the callers here pass a fixed string.
char* Copy(const char* text) {
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

bool Is(const CC5SpecObject* o, int family, int code) {
  return CC5SpecObject::GetTypeFamily(o) == family && CC5SpecObject::GetTypeCode(o) == code;
}

// The types that GetDisplayName names through the tool name. GetType splits the same three codes
// into bodies (62 and 106) and sets (77).
bool IsBodyOrSet(const CC5SpecObject* o) { return Is(o, 8, 62) || Is(o, 8, 77) || Is(o, 8, 106); }

// The feature types whose node shows geometry (type 6).
bool ShowsGeometry(const CC5SpecObject* o) {
  static constexpr int kFamily0[] = {4, 5, 10, 17, 24, 40, 52, 57, 59, 64, 65, 66, 68, 71, 77, 78, 80, 106, 192};
  const int family = CC5SpecObject::GetTypeFamily(o);
  const int code = CC5SpecObject::GetTypeCode(o);
  switch (family) {
    case 0:
      for (const int c : kFamily0)
        if (c == code) return true;
      return false;
    case 8: return code == 7 || code == 10 || code == 117;
    case 9: return code == 29 || code == 32 || code == 33 || code == 36;
    case 11: return code == 2;
    case 3: return code == 2;
    case 1: return code == 4;
    case 12: return code == 55;
    default: return false;
  }
}

}  // namespace

CC5NodeObject::CC5NodeObject(std::int32_t specIndex, CC5PartInside* part, CC5Entity* owner)
    : CC5Entity(specIndex, owner), m_specIndex(specIndex) {
  if (m_document == nullptr) m_document = part;
  FeatureInterpretationContext* context = m_document != nullptr ? m_document->GetFeatureContext() : nullptr;
  // Indexes below 1, such as the -1 used for the reference elements, have no object to interpret,
  // so the node stays without a result.
  if (context == nullptr || specIndex < 1) return;
  // The group stays the context's and keeps no owner: a node's owner goes
  // before the context does, and the group would be left pointing at it.
  if (CC5Entity* group = context->FindGroup(context->FindTopLevelBody(specIndex))) {
    m_result = group;
  } else if (CC5Entity* made = context->CreateEntityForObject(specIndex)) {
    // An entity made only to learn its type goes back to the context unless it is a cloud body,
    // which this node then owns.
    if (made->GetType() == kCloudBodyType)
      m_result = made;
    else
      context->ReleaseFoundEntity(made);
  }
  if (m_result == nullptr) return;
  // The name is looked up through the result's record tag, not the node's own index. GetType in
  // the call below already answers from the result, so the result has to be set first.
  const int index = m_document->GetObjectFeatureIndex(m_result->GetRecordTag());
  if (index > 0) {
    char* name = m_document->GetBodyFeatureName(index, GetType() == kSolidGroupType ? 1 : 0, 0, 0);
    m_result->SetName(name);
    std::free(name);
  }
}

CC5NodeObject::~CC5NodeObject() {
  // A group belongs to the context and is only forgotten here; deleting it would leave the context
  // with a dangling pointer.
  if (m_result != nullptr && m_result->GetType() == kCloudBodyType) delete m_result;
  m_result = nullptr;
}

CC5SpecObject* CC5NodeObject::Feature() const {
  return m_document != nullptr ? CC5SpecBlock::GetFeatureById(m_document->GetSpecBlock(), m_specIndex) : nullptr;
}

// The result's type takes precedence over the feature's. Without a result, family 8 gives a body
// for code 62 or 106 and a set for 77, while family 0 with code 24 gives a geometry node and with
// code 25 gives 0.
int CC5NodeObject::GetType() const {
  if (m_result != nullptr) return m_result->GetType();
  if (m_document == nullptr || m_document->GetSpecBlock() == nullptr) return 0;
  const CC5SpecObject* f = Feature();
  if (f == nullptr) return 0;
  if (Is(f, 8, 62) || Is(f, 8, 106)) return kCC5BodyNodeType;
  if (Is(f, 8, 77)) return kCC5SetNodeType;
  return ShowsGeometry(f) ? kCC5GeometryNodeType : 0;
}

int CC5NodeObject::GetColor(int rgb[3], int* isSet) {
  rgb[0] = 243;
  rgb[1] = 254;
  rgb[2] = 177;
  *isSet = 0;
  if (m_document == nullptr) return 0;
  const V5FileContext* c = m_document->GetFileContext();
  // Both the specifications and the graphic properties must have been asked for when reading the
  // file; otherwise the default colour stands and the result is 0.
  if (V5FileGetReadSpecifications(c) == 0 || V5FileGetReadGraphicProperties(c) == 0) return 0;
  const bool found = CC5SpecObject::GetMeshColor(Feature(), rgb, false);
  if (rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1) *isSet = 1;
  return found ? 1 : 0;
}

int CC5NodeObject::GetLayer() {
  int layer = -1;
  if (!CC5SpecObject::GetLayerChecked(Feature(), &layer)) return -1;
  return layer;
}

const std::vector<std::int32_t>& CC5NodeObject::ChildTags() {
  if (m_childTagsRead) return m_childTags;
  // Set before anything is read, so a node without a context keeps its empty list and does not ask
  // again.
  m_childTagsRead = true;
  FeatureInterpretationContext* context = m_document != nullptr ? m_document->GetFeatureContext() : nullptr;
  if (context == nullptr) return m_childTags;
  const int n = context->GetChildCount(m_specIndex);
  // A negative count would turn into a huge size in the cast, so it is taken as 0.
  m_childTags.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    // Each call may hand back an array that is not needed here. Starting from null keeps the free
    // valid when none is given.
    std::int32_t* array = nullptr;
    m_childTags.push_back(context->GetChild(i, &array, m_specIndex));
    std::free(array);
  }
  return m_childTags;
}

// Asks the context each time instead of using the stored tags, since filling those is not possible
// in a const method.
int CC5NodeObject::GetChildCount() const {
  FeatureInterpretationContext* context = m_document != nullptr ? m_document->GetFeatureContext() : nullptr;
  return context != nullptr ? context->GetChildCount(m_specIndex) : 0;
}

// Each call creates a new node that this one does not keep, so the caller deletes it, as Traverse
// does. The child has this node as its owner. Null means an index out of range or a failed
// allocation.
CC5NodeObject* CC5NodeObject::GetChild(int i) {
  const std::vector<std::int32_t>& tags = ChildTags();
  if (i < 0 || i >= static_cast<int>(tags.size())) return nullptr;
  return new (std::nothrow) CC5NodeObject(tags[static_cast<std::size_t>(i)], m_document, this);
}

char* CC5NodeObject::GetNodeToolName() const {
  if (m_specIndex == -1) return Copy("Reference Elements");
  if (m_specIndex < 1 || m_document == nullptr) return nullptr;
  return m_document->GetToolName(m_specIndex);
}

char* CC5NodeObject::GetDisplayName() const {
  if (m_specIndex == -1) return Copy("Reference Elements");
  if (m_specIndex < 1 || m_document == nullptr) return nullptr;
  const CC5SpecObject* f = Feature();
  // An index without a feature is still accepted if the block has a literal under it; such a node
  // is named by the last line.
  if (f == nullptr && CC5SpecBlock::GetLiteralById(m_document->GetSpecBlock(), m_specIndex) == nullptr) return nullptr;
  if (IsBodyOrSet(f)) return m_document->GetToolName(m_specIndex);
  return m_document->GetBodyFeatureName(m_specIndex, GetType() == kSolidGroupType ? 1 : 0, 1, 0);
}

char* CC5NodeObject::GetBodyDisplayName() const {
  if (m_document == nullptr || m_document->GetSpecBlock() == nullptr) return nullptr;
  const CC5SpecObject* f = Feature();
  // Here -2 shares the fixed label with -1, whereas the two getters above return null for it.
  if (f == nullptr) return m_specIndex == -1 || m_specIndex == -2 ? Copy("Reference Elements") : nullptr;
  return CC5SpecObject::GetBodyDisplayName(f);
}

bool CC5NodeObject::GetConsumer(std::int32_t* tag, int includeSetConsumption) const {
  *tag = 0;
  if (m_specIndex == -1 || m_specIndex == -2) return false;
  const CC5SpecObject* f = Feature();
  if (f == nullptr) return false;
  const int state = CC5SpecObject::GetInterpretationState(f);
  // An absorbed feature always has a consumer. Consumption in a plain set counts only when the
  // argument is exactly 1, so 2 behaves like 0.
  if (state == kC5StateAbsorbed || (state == kC5StateConsumedInPlainSet && includeSetConsumption == 1)) {
    *tag = CC5SpecObject::GetConsumerWord(f);
    return true;
  }
  return false;
}

bool CC5NodeObject::IsOrderedSet() const {
  if (GetType() != kCC5SetNodeType) return false;
  // The start value -1 makes a set without a "_Type" attribute count as not ordered.
  std::int32_t type = -1;
  CC5SpecObject::GetAttributeInt(Feature(), "_Type", &type);
  return type == 1;
}

// Returns -1 when the state can't be determined, except that the reference elements at -1 count as
// shown. The owners are consulted only if the feature itself is shown, since a hidden feature
// stays hidden whatever its owners say.
int CC5NodeObject::GetShowState(int withOwners) const {
  if (m_document == nullptr || m_document->GetSpecBlock() == nullptr) return -1;
  CC5SpecObject* f = Feature();
  if (f == nullptr) return m_specIndex == -1 ? 1 : -1;
  const int shown = CC5SpecObject::IsElementShown(f);
  if (shown != 1 || withOwners == 0) return shown;
  FeatureInterpretationContext* context = m_document->GetFeatureContext();
  return context != nullptr ? context->IsFeatureVisible(f, m_specIndex) : shown;
}

int CC5NodeObject::Traverse() {
  int result = 1;
  // A callback object is used only for a node without a result; with one, the visit is left to the
  // result's own traversal.
  CC5ExportEntity* handler = m_result == nullptr ? GetCallbackObject() : nullptr;
  if (handler != nullptr) result = handler->BeginVisit();
  const int type = GetType();
  std::free(GetBodyDisplayName());
  const int own = GetSeeBodyFlag();
  if (type != kCC5BodyNodeType && type != kCC5SetNodeType && m_result != nullptr && m_document != nullptr) {
    const int option = V5FileGetReadOption10(m_document->GetFileContext());
    const int flag = m_result->GetSeeBodyFlag();
    // A cloud body is judged by its own flag: option 0 wants it clear, 2 accepts both, other
    // values want it set. Other results also weigh the node's flag: option 0 wants both clear, 2
    // wants them to agree, other values want both set. With the node's flag 0 and the result's 1,
    // such a result is therefore skipped under every option.
    bool visit = false;
    if (m_result->GetType() == kCloudBodyType)
      visit = option == 0 ? flag == 0 : option == 2 ? true : flag != 0;
    else
      visit = option == 0 ? (own == 0 && flag == 0) : option == 2 ? ((flag == 0) == (own == 0)) : (own != 0 && flag != 0);
    if (visit) m_result->Traverse();
  }
  const int n = static_cast<int>(ChildTags().size());
  for (int i = 0; i < n; ++i) {
    CC5NodeObject* child = GetChild(i);
    if (child == nullptr) continue;
    // Each child is deleted before the next is made, so only the nodes on the current path exist
    // at one time.
    child->Traverse();
    delete child;
  }
  // With a handler, the result of EndVisit replaces that of BeginVisit; without one the result is
  // 1.
  return handler != nullptr ? handler->EndVisit() : result;
}
