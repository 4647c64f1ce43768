// Assembly joints: the manager's groups gathered from the disciplines of the
// product's reference object, groups with their joints and links, joints
// with their elements.
#include "reader/product/features/CC5AssemblyJoint.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5Weld.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "catv5/reader/CUtByteArray.h"

namespace {

// Yields null when the attribute's value is not an object list, so each caller must allow for
// null. AppendOfType does so itself.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// The tags of the list's entries of (family, code).
void AppendOfType(const CC5SpecValSpecObject* list, int family, int code, std::vector<std::int32_t>& out) {
  // A null list adds nothing. Matches are appended in list order without clearing out or dropping
  // duplicates, which lets a caller gather several lists into one vector.
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
    const CC5SpecObject* e = CC5SpecValSpecObject::GetAt(list, i);
    if (CC5SpecObject::IsOfType(e, family, code)) out.push_back(CC5SpecObject::GetTag(e));
  }
}

}  // namespace

// The identifier passed to the reader starts at byte 2, so both lengths must reach 18 to leave 16
// bytes behind that offset. Null means the name could not be determined, which GetElementKind
// reports as 13.
const char* CC5ContainerNameOf(const CC5ProdApp* reader, const CC5SpecObject* o) {
  const CUtByteBlock* link = CC5SpecObject::GetExternalLink(o);
  const CUtByteArray* bytes = CUtByteBlock::GetArray(link);
  if (reader == nullptr || bytes == nullptr || link->length < 18 || bytes->length < 18) return nullptr;
  return reader->GetContainerName(bytes->data + 2);
}

// A null result is allowed here: CC5ContainerNameOf checks for it, and the element's kind then
// stays undetermined.
const CC5ProdApp* CC5AssemblyJointScope::GetReader() const {
  return m_node != nullptr ? m_node->GetOwningReader() : nullptr;
}

// The index is built on the first call. A separate flag records this, because an empty map is a
// valid result and must not trigger another build. The returned pointer refers to a member, so it
// is valid only while the scope lives.
const std::unordered_map<std::int32_t, std::int32_t>* CC5AssemblyJointScope::GetDefinitions() {
  if (!m_indexed) {
    m_definitions = CC5IndexWeldDefinitions(m_welds);
    m_indexed = true;
  }
  return &m_definitions;
}

// Gathers all group tags before creating anything, so a product without groups gives false and a
// null manager.
bool CC5CreateAssemblyJointManager(const CC5ProdApp* reader, CC5ProdAsm* node, CC5AssemblyJointManager*& manager) {
  manager = nullptr;
  if (reader == nullptr || node == nullptr || reader->GetProductBlock() == nullptr) return false;
  if (reader->GetReadOptions().ReadOption2 == 0) return false;
  std::int32_t tag = -1;
  // The node's kind decides which tag leads to the reference object: 1 uses the reference tag, 2
  // the embedded component's tag. Other kinds have no joint manager.
  if (node->GetKind() == 1) tag = node->GetReferenceTag();
  else if (node->GetKind() == 2) tag = node->GetEmbeddedComponentTag();
  else return false;
  const CC5SpecObject* reference = CC5SpecBlock::GetObjectById(reader->GetProductBlock(), tag);
  const CC5SpecValSpecObject* represented = ObjectList(reference, "_RepresentedBy");
  if (represented == nullptr) return false;
  std::vector<std::int32_t> groups;
  for (int i = 0; i < represented->GetCount(); ++i) {
    const CC5SpecObject* discipline = CC5SpecValSpecObject::GetAt(represented, i);
    // Groups of all matching disciplines form one sequence. If the first has 2 groups and the
    // second 3, indices 0 and 1 come from the first and 2 to 4 from the second.
    if (!CC5SpecObject::IsOfType(discipline, 10, 4)) continue;
    AppendOfType(ObjectList(discipline, "_hasConnections"), 10, 31, groups);
  }
  if (groups.empty()) return false;
  manager = new (std::nothrow) CC5AssemblyJointManagerInside(reader->GetProductBlock(), reader->GetBlock(kCC5ProdWeld),
                                                             std::move(groups), node);
  return true;
}

// m_scope is given the raw pointer held by m_weldDocuments, so m_weldDocuments must be initialised
// first. That order follows the member declarations in the class, not this list; keep them in
// step.
CC5AssemblyJointManagerInside::CC5AssemblyJointManagerInside(CC5SpecBlock* product, CC5SpecBlock* welds,
                                                             std::vector<std::int32_t> groups, CC5ProdAsm* node)
    : m_product(product),
      m_welds(welds),
      m_groups(std::move(groups)),
      m_weldDocuments(new (std::nothrow) CC5WeldDocuments()),
      m_scope(new (std::nothrow) CC5AssemblyJointScope(welds, node, m_weldDocuments.get())) {}

CC5AssemblyJointManagerInside::~CC5AssemblyJointManagerInside() = default;

// The group receives the scope as a raw pointer and passes it on to its joints, so the manager
// must outlive both.
int CC5AssemblyJointManagerInside::GetGroup(int index, CC5AssemblyJointGroup*& group) const {
  group = nullptr;
  if (index < 0 || index >= static_cast<int>(m_groups.size())) return 0;
  group = new (std::nothrow)
      CC5AssemblyJointGroupInside(m_product, m_welds, m_groups[static_cast<std::size_t>(index)], m_scope.get());
  return 1;
}

// ---- what groups and joints share ----

std::vector<std::int32_t> CC5AssemblyJointNode::Connections() const {
  // Runs inside the initialiser lists of the group and joint constructors, so it may rely only on
  // base members such as m_product and m_tag, which are already set then.
  std::vector<std::int32_t> out;
  if (m_product == nullptr || m_tag < 1) return out;
  // The same attribute and type serve two levels: for a group the result is its joints, for a
  // joint its elements.
  AppendOfType(ObjectList(CC5SpecBlock::GetObjectById(m_product, m_tag), "_Connections"), 10, 31, out);
  return out;
}

// Status codes: 0 for no product block or no copied text, 4 for an object not found, 5 for a
// missing attribute, 13 for a value that is not a string. The alias is non-null only with 1.
int CC5AssemblyJointNode::UserAlias(char*& alias) const {
  alias = nullptr;
  if (m_product == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_product, m_tag);
  if (o == nullptr) return 4;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, "_UserAlias");
  if (a == nullptr) return 5;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString) return 13;
  alias = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
  return alias != nullptr ? 1 : 0;
}

int CC5AssemblyJointNode::DisplayProperties(CC5AssemblyDisplay& d) const {
  // Reset first, so a failing return leaves default values rather than those of an earlier call.
  d = CC5AssemblyDisplay();
  if (m_product == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_product, m_tag);
  if (o == nullptr) return 4;
  int rgb[3] = {-1, -1, -1};
  int found = 0;
  CC5SpecObject::GetInheritedAssemblyColor(o, rgb, &found);
  d.red = rgb[0];
  d.green = rgb[1];
  d.blue = rgb[2];
  d.colorFound = found != 0 ? 1 : 0;
  d.pickable = CC5SpecObject::IsPickableInAssembly(o) ? 1 : 0;
  CC5SpecObject::GetInheritedAssemblyLineThickness(o, &d.lineThickness);
  CC5SpecObject::GetInheritedAssemblyLineType(o, &d.lineType);
  CC5SpecObject::GetLayer(o, &d.layer);
  CC5SpecObject::GetInheritedAssemblyTransparency(o, &d.transparency);
  return 1;
}

// found has three states: -1 when the object could not be looked up, 0 when it has no colour of
// its own to report, 1 when rgb was filled. DisplayProperties asks for the inherited colour
// instead, so the two need not agree.
int CC5AssemblyJointNode::Color(int rgb[3], int& found) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  found = -1;
  if (m_product == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_product, m_tag);
  if (o == nullptr) return 4;
  found = CC5SpecObject::GetAssemblyColor(o, rgb) ? 1 : 0;
  return 1;
}

int CC5AssemblyJointNode::Shown(int& shown) const {
  // -1 remains when the object cannot be reached, which keeps "unknown" distinct from hidden (0).
  shown = -1;
  if (m_product == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_product, m_tag);
  if (o == nullptr) return 4;
  shown = CC5SpecObject::IsShownInAssembly(o) ? 1 : 0;
  return 1;
}

// ---- group ----

CC5AssemblyJointGroupInside::CC5AssemblyJointGroupInside(CC5SpecBlock* product, CC5SpecBlock* welds, std::int32_t tag,
                                                         CC5AssemblyJointScope* scope)
    : CC5AssemblyJointNode(product, tag), m_welds(welds), m_joints(Connections()), m_scope(scope) {}

int CC5AssemblyJointGroupInside::GetJoint(int index, CC5AssemblyJoint*& joint) {
  joint = nullptr;
  if (index < 0 || index >= static_cast<int>(m_joints.size())) return 0;
  // Links are gathered on demand, before the joint is built. The joint keeps a pointer to m_links,
  // not a copy, so the group must outlive its joints.
  if (m_links.empty()) CollectLinks();
  joint = new (std::nothrow)
      CC5AssemblyJointInside(m_product, m_welds, m_joints[static_cast<std::size_t>(index)], &m_links, m_scope);
  return 1;
}

int CC5AssemblyJointGroupInside::CollectLinks() {
  // Clearing first makes repeated calls give the same list instead of doubling it.
  m_links.clear();
  if (m_product == nullptr) return 0;
  const CC5SpecValSpecObject* list = ObjectList(CC5SpecBlock::GetObjectById(m_product, m_tag), "_Links");
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
    const CC5SpecObject* e = CC5SpecValSpecObject::GetAt(list, i);
    const char* name = CC5SpecObject::GetName(e);
    // Both the type and the name must match; "Link#" may stand anywhere in the name.
    if (CC5SpecObject::IsOfType(e, 10, 28) && name != nullptr && std::strstr(name, "Link#") != nullptr)
      m_links.push_back(CC5SpecObject::GetTag(e));
  }
  return static_cast<int>(m_links.size());
}

// The index refers to m_links, so until CollectLinks has run, directly or through GetJoint, each
// index gives 0.
int CC5AssemblyJointGroupInside::GetLinkPath(int index, char*& path) const {
  path = nullptr;
  if (m_product == nullptr || index < 0 || index >= static_cast<int>(m_links.size())) return 0;
  const CC5SpecObject* link = CC5SpecBlock::GetObjectById(m_product, m_links[static_cast<std::size_t>(index)]);
  if (link == nullptr) return 4;
  const CC5SpecAttribute* techno = CC5SpecObject::FindAttribute(link, "_TechnoPath");
  if (techno == nullptr) return 5;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(techno);
  // The path is either a plain string value or, for other kinds, the attribute's link text; 13
  // means neither gave a text.
  const char* text = CC5SpecVal::GetKind(v) == kCC5SpecValString
                         ? CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0)
                         : CC5SpecAttribute::GetLinkText(techno);
  if (text == nullptr) return 13;
  // Only the part after the last colon is kept. For example "x:a!b!" gives "a!b!", then "a!b", and
  // finally "a\b".
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr) return 0;
  std::string out(colon + 1);
  // Must come before the replacement below, otherwise the closing mark would become a trailing
  // backslash. Just one mark is dropped.
  if (!out.empty() && out.back() == '!') out.pop_back();
  for (char& c : out)
    if (c == '!') c = '\\';
  // Allocated with malloc and handed to the caller; the extra byte holds the terminator.
  auto* copy = static_cast<char*>(std::malloc(out.size() + 1));
  if (copy == nullptr) return 0;
  std::memcpy(copy, out.c_str(), out.size() + 1);
  path = copy;
  return 1;
}

// ---- joint ----

CC5AssemblyJointInside::CC5AssemblyJointInside(CC5SpecBlock* product, CC5SpecBlock* welds, std::int32_t tag,
                                               const std::vector<std::int32_t>* links, CC5AssemblyJointScope* scope)
    : CC5AssemblyJointNode(product, tag), m_welds(welds), m_elements(Connections()), m_links(links), m_scope(scope) {}

// Returns 0 only for an index out of range. An element that is not a weld, or whose kind cannot be
// determined, gives 1 with a null element, so callers must test the pointer as well.
int CC5AssemblyJointInside::GetElement(int index, CC5AssemblyJointElement*& element) const {
  element = nullptr;
  if (index < 0 || index >= static_cast<int>(m_elements.size())) return 0;
  const std::int32_t tag = m_elements[static_cast<std::size_t>(index)];
  if (m_scope == nullptr) return 1;
  const CC5AssemblyJointElementInside probe(m_product, tag, m_scope->GetReader());
  int kind = 1;
  if (probe.GetElementKind(kind) != 1 || kind != 0) return 1;
  // A weld element: a weld joining the parts of the group's first two links.
  const auto link = [this](std::size_t k) { return m_links != nullptr && k < m_links->size() ? (*m_links)[k] : 0; };
  // A missing link is passed as tag 0: with a single link of tag 57 the weld gets 57 and 0. Asking
  // for the definitions here builds their index at the first weld element.
  element = new (std::nothrow) CC5WeldInside(m_product, tag, m_welds, m_scope->GetNode(), link(0), link(1),
                                             m_scope->GetDefinitions(), m_scope->GetDocuments());
  return 1;
}

// ---- element ----

int CC5AssemblyJointElementInside::GetElementKind(int& kind) const {
  // 1 stands for anything but a weld and is also left in place on failure, so the status must be
  // checked before kind is trusted.
  kind = 1;
  if (m_product == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_product, m_tag);
  if (o == nullptr) return 4;
  const char* container = CC5ContainerNameOf(m_reader, o);
  if (container == nullptr) return 13;
  if (std::strcmp(container, "CATAsdWeldCont") == 0) kind = 0;
  return 1;
}

int CC5AssemblyJointElementInside::GetTag(int& tag) const {
  // Zero counts as a tag here; only negative values are reported as -1 with status 0.
  if (m_tag >= 0) {
    tag = m_tag;
    return 1;
  }
  tag = -1;
  return 0;
}
