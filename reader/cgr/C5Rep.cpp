/*
 * Implements the rep tree: a collection owns its children, while an instance merely points to a
 * rep that it does not delete. A collection's layer is kept in a packed word and decoded on each
 * query; an instance has none of its own and asks the rep at the end of its chain. Parent links
 * guard against cycles when an instance gets its reference, so SetParent has to come before
 * SetReferencedRep for that check to see the ancestors.
 */
#include "reader/cgr/C5RepInside.h"

#include <cstring>

#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {
// Longest chain of instances a layer query follows.
constexpr int kMaxInstanceChain = 64;
// Longest parent chain the acyclic check follows.
constexpr int kMaxParentChain = 1 << 16;
}  // namespace

// Going through uint16_t keeps the sign of a negative layer out of the upper bits. Layer 5 with
// twoBits 2 gives 0x28 | 0x80000000 = 0x80000028; layer -1 fills just bits 3 to 18.
std::uint32_t CgrPackLayerWord(std::int16_t layer, unsigned twoBits) {
  return (std::uint32_t{static_cast<std::uint16_t>(layer)} << 3) | ((std::uint32_t{twoBits} & 3u) << 30);
}

int CgrReportedLayer(int layer) { return layer == 1023 || layer < 0 ? -1 : layer; }

// Undoes the packing: 0x80000028 shifted and masked gives 5. A field of 0xFFFF turns into -1
// through the int16_t cast, which has to happen before the test for negative layers.
int CgrLayerOfPackedWord(std::uint32_t word) {
  return CgrReportedLayer(static_cast<std::int16_t>(static_cast<std::uint16_t>((word >> 3) & 0xFFFF)));
}

// The kind picks the cast, but the dynamic_cast decides: a rep that reports a kind without being
// the matching class gives null, which ends a caller's upward walk.
CC5Rep* CgrParentOf(const CC5Rep* rep) {
  if (rep == nullptr) return nullptr;
  switch (rep->GetRepType()) {
    case kCgrCollectionRep:
      if (const auto* c = dynamic_cast<const CC5RepCollectionInside*>(rep)) return c->GetParent();
      break;
    case kCgrSurfacicRep:
      if (const auto* s = dynamic_cast<const CC5SurfacicRepInside*>(rep)) return s->GetParent();
      break;
    case kCgrCustomRep:
      if (const auto* c = dynamic_cast<const CC5CustomRepInside*>(rep)) return c->GetParent();
      break;
    case kCgrWireRep:
      if (const auto* w = dynamic_cast<const CC5WireRepInside*>(rep)) return w->GetParent();
      break;
    default:
      break;
  }
  return nullptr;
}

CC5CgrBoundingSphereInside::CC5CgrBoundingSphereInside(const CC5CgrBoundingSphereInside& other)
    : CC5BoundingSphere(), m_radius(other.m_radius), m_second(other.m_second) {
  // The copy needs a centre array of its own, since both destructors delete theirs.
  if (other.m_center != nullptr) {
    m_center = new float[3];
    std::memcpy(m_center, other.m_center, 3 * sizeof(float));
  }
}

CC5CgrBoundingSphereInside::~CC5CgrBoundingSphereInside() {
  delete[] m_center;
  m_center = nullptr;
}

int CC5CgrBoundingSphereInside::SetCenter(float** center) {
  if (center == nullptr || *center == nullptr) return -1;
  // Handing back the array already held must not delete it, as the next line stores it again.
  if (m_center != *center) delete[] m_center;
  m_center = *center;
  *center = nullptr;
  return 1;
}

CC5RepCollectionInside::CC5RepCollectionInside(CC5PartInside* owner) : m_owner(owner) {}

CC5RepCollectionInside::~CC5RepCollectionInside() {
  for (CC5Rep*& child : m_children) {
    delete child;
    child = nullptr;
  }
  // Only a private material is owned. The kind is read from the object itself, so a shared
  // material must outlive the collections that point to it.
  if (m_material != nullptr && m_material->GetInternalKind() == kCgrPrivateMaterial) delete m_material;
  m_material = nullptr;
  delete m_sphere;
  m_sphere = nullptr;
  delete m_attributes;
  m_attributes = nullptr;
}

int CC5RepCollectionInside::GetLayer(int* layer) const {
  if (layer != nullptr) *layer = CgrLayerOfPackedWord(m_layerWord);
  return 1;
}

int CC5RepCollectionInside::GetBoundingSphere(CC5BoundingSphere** sphere) const {
  if (m_sphere == nullptr) return 0;
  if (sphere != nullptr) *sphere = m_sphere;
  return 1;
}

void CC5RepCollectionInside::GetMatrix(float matrix[16]) const {
  if (matrix != nullptr) std::memcpy(matrix, m_placement, sizeof m_placement);
}

void CC5RepCollectionInside::SetMatrix(const float matrix[16]) {
  if (matrix != nullptr) std::memcpy(m_placement, matrix, sizeof m_placement);
}

int CC5RepCollectionInside::GetMaterial(CC5MaterialInheritance** material, int* mode) const {
  if (m_material == nullptr) return 0;
  if (material != nullptr) *material = m_material;
  if (mode != nullptr) *mode = m_material->GetInheritanceMode();
  return 1;
}

int CC5RepCollectionInside::GetChild(const int* index, CC5Rep** child) const {
  if (index == nullptr || *index < 0 || *index >= GetChildCount() || m_children[*index] == nullptr) return 0;
  if (child != nullptr) *child = m_children[*index];
  return 1;
}

int CC5RepCollectionInside::GetGraphicAttributes(CC5GraphicAttributeSet** set, std::uint8_t* colorApplies,
                                                 std::uint8_t* transparencyApplies) const {
  // Cleared first, so that a caller reading them after a 0 result finds 0 and not old data; set is
  // left untouched in that case.
  if (colorApplies != nullptr) *colorApplies = 0;
  if (transparencyApplies != nullptr) *transparencyApplies = 0;
  if (m_attributes == nullptr) return 0;
  if (colorApplies != nullptr) *colorApplies = (m_flags & 0xFF) != 0 ? 1 : 0;
  if (transparencyApplies != nullptr) *transparencyApplies = (m_flags & 0x3000) != 0 ? 1 : 0;
  if (set != nullptr) *set = m_attributes;
  return 1;
}

int CC5RepCollectionInside::GetFeatureName(char** name) const {
  if (name != nullptr) *name = nullptr;
  if (m_owner == nullptr || m_owner->GetFileContext()->DocumentType != kCC5PartDocument) return 2;
  // The part's feature interpretation, which names the element's feature, is
  // not part of this reader yet: no name.
  return 0;
}

void CC5RepCollectionInside::SetGraphicAttributes(CC5GraphicAttributeSet* set) {
  if (m_attributes != set) delete m_attributes;
  m_attributes = set;
}

int CC5RepCollectionInside::SetBoundingSphere(CC5CgrBoundingSphereInside* sphere) {
  if (sphere == nullptr) return -1;
  if (m_sphere != sphere) delete m_sphere;
  m_sphere = sphere;
  return 1;
}

void CC5RepCollectionInside::SetMaterial(CC5CgrMaterialInheritanceInside* material) {
  if (m_material != nullptr && m_material != material && m_material->GetInternalKind() == kCgrPrivateMaterial)
    delete m_material;
  m_material = material;
}

int CC5RepCollectionInside::AddChild(CC5Rep* child) {
  if (child == nullptr) return -1;
  // A child may be added once only, since the destructor deletes each entry. The parent link is
  // not set here; the caller does that with SetParent.
  m_children.push_back(child);
  return 1;
}

int CC5RepInstanceInside::GetLayer(int* layer) const {
  const CC5Rep* rep = m_referenced;
  // Steps through instances of instances. A rep that is still an instance after 64 steps counts as
  // having no layer, so even a loop of references ends with -1.
  for (int i = 0; rep != nullptr && rep->GetRepType() == kCgrInstanceRep && i < kMaxInstanceChain; ++i)
    rep = static_cast<const CC5RepInstance*>(rep)->GetReferencedRep();
  if (rep == nullptr || rep->GetRepType() == kCgrInstanceRep) {
    if (layer != nullptr) *layer = -1;
    return 1;
  }
  return rep->GetLayer(layer);
}

int CC5RepInstanceInside::SetReferencedRep(CC5Rep* rep) {
  if (rep == this) return -1;
  int steps = 0;
  // Searches the ancestors through m_parent as it is now. A null rep passes both tests and clears
  // the reference.
  for (const CC5Rep* above = m_parent; above != nullptr && steps < kMaxParentChain; above = CgrParentOf(above), ++steps)
    if (above == rep) return -1;
  m_referenced = rep;
  return 1;
}
