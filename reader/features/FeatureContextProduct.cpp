// The product side of the feature context: material applications of the
// product's material and extension containers by link index, the materials
// they apply from the product's own material container, weld extensions,
// knowledge relations and the parameter list the literals are numbered in.
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

bool Named(const CC5SpecObject* o, const char* name) {
  const char* n = CC5SpecObject::GetName(o);
  return n != nullptr && std::strcmp(n, name) == 0;
}

// Null is ruled out first. After that either test is enough, so an object of type 20/2 with
// another name is still an application.
bool IsApplication(const CC5SpecObject* o) {
  return o != nullptr && (CC5SpecObject::IsOfType(o, 20, 2) || Named(o, "CATSpecXMan"));
}

// The product containers these passes read were unreadable.
bool ProductPassesBarred() {
  // The three collecting passes ask this before reading their block and add nothing when it holds.
  // With nothing collected earlier, the lookups then give their "none" values: 0 for counts and
  // weld extensions, -1 for product materials.
  const int e = CC5GetLastError();
  return e == 1002 || e == 1006 || e == 1008;
}

// The kind is checked before the cast, so a value of another kind gives null instead of being read
// as an object list.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// Both ends are included: kinds 19 and 24 pass, 18 and 25 do not. The entry count and the indexed
// access share this test, which keeps their numbering in step.
bool IsExtensionKind(int kind) { return kind >= 19 && kind <= 24; }

}  // namespace

// Stores the caller's kind with the tag of each application found, under the application's link
// index. Entries accumulate over calls, so reading the same block twice also counts its
// applications twice.
void FeatureInterpretationContext::CollectMaterialApplications(CC5SpecBlock* block, int kind) {
  if (ProductPassesBarred()) return;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(block); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(block, i);
    if (!IsApplication(f)) continue;
    m_materialApplications.emplace(f->GetLinkIndex(), MaterialApplication{kind, CC5SpecObject::GetTag(f)});
    ++m_applicationCounts[f->GetLinkIndex()];
  }
}

int FeatureInterpretationContext::GetApplicationCount(std::int32_t linkIndex) const {
  const auto it = m_applicationCounts.find(linkIndex);
  return it != m_applicationCounts.end() ? it->second : 0;
}

// The position is a cursor that the caller starts at 0 and hands back unchanged. With two entries
// for a link index, the calls return 1, 1 and 0 and leave it at 1, 2 and 2.
int FeatureInterpretationContext::GetMaterialApplication(std::int32_t linkIndex, int* position,
                                                         MaterialApplication* out) const {
  if (out != nullptr) *out = MaterialApplication{};
  if (position == nullptr || *position < 0) return 0;
  auto [it, end] = m_materialApplications.equal_range(linkIndex);
  // Each call starts again at the head of the range. The test against the end keeps a position
  // that is too large from stepping past it.
  for (int k = 0; it != end && k < *position; ++k) ++it;
  if (it == end) return 0;
  if (out != nullptr) *out = it->second;
  ++*position;
  return 1;
}

// Follows an application through its extension and positioned material to the material link, and
// drops the extension at the first step that does not fit. The container id must point to at least
// 16 bytes.
void FeatureInterpretationContext::ResolveProductMaterials(CC5SpecBlock* block, const unsigned char* containerId) {
  if (ProductPassesBarred() || containerId == nullptr) return;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(block); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(block, i);
    if (!Named(f, "CATSpecXMan")) continue;
    const CC5SpecValSpecObject* extensions = ObjectList(f, "ListOfExtensions");
    for (int e = 0; extensions != nullptr && e < extensions->GetCount(); ++e) {
      const CC5SpecObject* extension = CC5SpecValSpecObject::GetAt(extensions, e);
      if (!Named(extension, "PositionedMaterialExtension")) continue;
      const CC5SpecObject* positioned = CC5SpecObject::GetAttributeObject(extension, "PositionedMaterialLink", 0);
      if (!Named(positioned, "PositionedMaterial")) continue;
      const CC5SpecAttribute* link = CC5SpecObject::FindAttribute(positioned, "MaterialLink");
      const CC5SpecVal* asLink = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(positioned, "AsLink"));
      // The integer's value is not read; it is enough that "AsLink" holds one.
      if (link == nullptr || CC5SpecVal::GetKind(asLink) != kCC5SpecValInt || asLink->GetCount() < 1) continue;
      // Bytes 2..17 of the link record name the document that holds the
      // material; only the product's own material container is read here.
      const CUtByteBlock* record = CC5SpecAttribute::GetLink(link, 0);
      const CUtByteArray* bytes = CUtByteBlock::GetArray(record);
      // The comparison below reads 16 bytes from offset 2, so 2 + 16 = 18 bytes are needed; a
      // record of 17 would be read past its end.
      if (CUtByteArray::GetLength(bytes) < 18 || CUtByteArray::GetData(bytes) == nullptr) continue;
      if (std::memcmp(CUtByteArray::GetData(bytes) + 2, containerId, 16) != 0) continue;
      // A matching container id is not enough: the link's tag must also name an object in this
      // block.
      if (CC5SpecBlock::GetObjectById(block, CUtByteBlock::GetLinkTag(record)) == nullptr) continue;
      // The stored value is the application's tag, not the material's. The break that follows ends
      // the extension loop, so the first fitting extension decides.
      m_productMaterials.emplace(f->GetLinkIndex(), CC5SpecObject::GetTag(f));
      break;
    }
  }
}

std::int32_t FeatureInterpretationContext::FindProductMaterial(std::int32_t linkIndex) const {
  const auto it = m_productMaterials.find(linkIndex);
  return it != m_productMaterials.end() ? it->second : -1;
}

// Looks only at the entry at index 0 of "ListOfExtensions", whereas the material pass walks that
// list.
void FeatureInterpretationContext::CollectWeldExtensions(CC5SpecBlock* block) {
  if (ProductPassesBarred()) return;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(block); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(block, i);
    if (!IsApplication(f)) continue;
    const CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(f, "ListOfExtensions", 0);
    if (CC5SpecObject::IsOfType(extension, 27, 2))
      m_weldExtensions.emplace(f->GetLinkIndex(), CC5SpecObject::GetTag(extension));
  }
}

// None is 0 here, while FindProductMaterial uses -1.
std::int32_t FeatureInterpretationContext::FindWeldExtension(std::int32_t linkIndex) const {
  const auto it = m_weldExtensions.find(linkIndex);
  return it != m_weldExtensions.end() ? it->second : 0;
}

int FeatureInterpretationContext::GetExtensionEntryCount(std::int32_t tag) const {
  int n = 0;
  auto [it, end] = m_materialApplications.equal_range(tag);
  for (; it != end; ++it) n += IsExtensionKind(it->second.kind) ? 1 : 0;
  return n;
}

// Numbers only the extension kinds. If the range holds kinds 5, 19 and 24 in that order, i = 1
// skips 5, passes over 19 and returns 24. An index outside the count returns 0 with the outputs at
// 0 and -1.
int FeatureInterpretationContext::GetExtensionEntry(std::int32_t tag, int i, int* kind, std::int32_t* objectTag) const {
  if (kind != nullptr) *kind = 0;
  if (objectTag != nullptr) *objectTag = -1;
  auto [it, end] = m_materialApplications.equal_range(tag);
  for (int k = 0; it != end; ++it) {
    if (!IsExtensionKind(it->second.kind)) continue;
    if (k++ != i) continue;
    if (kind != nullptr) *kind = it->second.kind;
    if (objectTag != nullptr) *objectTag = it->second.tag;
    return 1;
  }
  return 0;
}

void FeatureInterpretationContext::RegisterLiteral(std::int32_t tag, int* counter) {
  if (counter == nullptr) return;
  m_parameters[*counter] = tag;
  ++*counter;
}

// Walks depth first and numbers "Size" before the components. A group with size s and components
// a, G and c, where G has size t and component b, gives s, a, t, b, c. Changing the order would
// renumber the literals.
void FeatureInterpretationContext::CollectParameters(const CC5SpecObject* set, int* counter) {
  if (set == nullptr || counter == nullptr) return;
  // An explicit stack of (group, next member); a group met again inside
  // itself is not walked twice, so cyclic lists end.
  struct Frame {
    const CC5SpecObject* group;
    int next;  // -1: the "Size" object comes first
  };
  std::vector<Frame> stack = {{set, -1}};
  std::unordered_set<const CC5SpecObject*> walking = {set};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const CC5SpecObject* member = nullptr;
    if (top.next == -1) {
      // The position is advanced before the member is handled, because pushing a nested group can
      // move the frames and invalidate top. When that group is done, the walk resumes at the right
      // member.
      top.next = 0;
      member = CC5SpecObject::GetAttributeObject(top.group, "Size", 0);
    } else {
      const CC5SpecValSpecObject* components = ObjectList(top.group, "Components");
      if (components == nullptr || top.next >= components->GetCount()) {
        stack.pop_back();
        continue;
      }
      member = CC5SpecValSpecObject::GetAt(components, top.next++);
    }
    // Members dropped here take no number, so the numbering has no gaps.
    if (member == nullptr || CC5SpecObject::GetTypeFamily(member) != 5) continue;
    if (CC5IsKnowledgeGroup(member)) {
      if (walking.insert(member).second) stack.push_back({member, -1});
      continue;
    }
    RegisterLiteral(CC5SpecObject::GetTag(member), counter);
  }
}
