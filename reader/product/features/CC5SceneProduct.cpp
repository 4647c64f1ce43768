// Scene products: the component a scene's data object stands for, the
// overrides read from new-scene and work-scene data, and the children of a
// scene product by scene mode.
#include "reader/product/features/CC5SceneProduct.h"

#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

const CC5SpecVal* ValueOf(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

// The object list of an attribute, or null when the value is not one.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = ValueOf(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// On false, out keeps its value, so a caller that reuses one variable for several attributes must
// test the result before reading it.
bool FirstInt(const CC5SpecObject* o, const char* name, std::int32_t& out) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || CC5SpecVal::GetCount(v) < 1) return false;
  out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

// Values 0.. of a double attribute holding at least one, at most 12 of them.
bool ReadPlacement(const CC5SpecObject* o, const char* name, double placement[12]) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble) return false;
  const int n = CC5SpecVal::GetCount(v);
  if (n < 1) return false;
  // A short list still counts as a placement: 9 values fill entries 0 to 8 and leave 9 to 11 as
  // they were. Values past the twelfth are ignored.
  for (int k = 0; k < n && k < 12; ++k) placement[k] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), k);
  return true;
}

// The target tag of the first link record of "AssociatedProduct"; false without one.
bool AssociatedTag(const CC5SpecObject* o, std::int32_t& tag) {
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, "AssociatedProduct");
  if (CC5SpecAttribute::GetLinkCount(a) < 1) return false;
  const CUtByteBlock* link = CC5SpecAttribute::GetLink(a, 0);
  if (link == nullptr) return false;
  tag = CUtByteBlock::GetLinkTag(link);
  return true;
}

// Stricter than AssociatedTag: a link record with tag 0 has a tag but no associated product.
// GetChildCount and GetChild both filter with this test, which keeps their indices in step.
bool Associated(const CC5SpecObject* o) {
  std::int32_t tag = 0;
  return AssociatedTag(o, tag) && tag >= 1;
}

}  // namespace

// The component must be found before the overrides are read, because the work-scene reader may
// fall back on the component's own bag list. A component passed in is kept and not looked up
// again. With null data no override is read and the object stands for its component alone.
CC5SceneProductInside::CC5SceneProductInside(CC5SpecBlock* product, CC5SpecBlock* newScenes,
                                             CC5SpecBlock* workSceneProducts, CC5ProdAsm* node,
                                             const CC5SpecObject* data, int mode, CC5ProdAsm* component)
    : m_product(product),
      m_newScenes(newScenes),
      m_workSceneProducts(workSceneProducts),
      m_node(node),
      m_mode(mode),
      m_data(data),
      m_component(component) {
  if (m_component == nullptr && m_data != nullptr) FindComponent();
  if (m_data == nullptr) return;
  if (m_mode == 2 || m_mode == 3) ReadNewSceneOverrides();
  if (m_mode == 1) ReadWorkSceneOverrides();
}

void CC5SceneProductInside::FindComponent() {
  std::int32_t tag = 0;
  if (m_mode == 1) {
    const CUtByteBlock* secondary = CC5SpecObject::GetSecondaryLink(m_data);
    // A work-scene object is tried in order: the secondary link if it has one, else its link
    // index, and the external link when that gave no tag of at least 1.
    tag = secondary != nullptr ? CUtByteBlock::GetLinkTag(secondary) : m_data->GetLinkIndex();
    if (tag < 1) {
      const CUtByteBlock* external = CC5SpecObject::GetExternalLink(m_data);
      if (external != nullptr) tag = CUtByteBlock::GetLinkTag(external);
    }
  } else if (m_mode == 2 || m_mode == 3) {
    if (!AssociatedTag(m_data, tag)) return;
  } else {
    return;
  }
  if (tag < 1 || m_node == nullptr) return;
  // The node itself is compared first, since a scene's root can stand for the node and not for one
  // of its components.
  m_component = m_node->GetOwnId() == tag ? m_node : m_node->FindComponentByTag(tag);
}

// Colour, transparency, thickness and line type of the data object's "VPAsm"
// record: all of them in a work scene, those the mask flags in a new scene.
void CC5SceneProductInside::ReadAsmRecord(bool all) {
  const CC5SpecProperty* record = CC5SpecObject::FindProperty(m_data, "VPAsm");
  if (record == nullptr) return;
  if (all || (m_mask & 1) != 0) {
    int rgb[3] = {-1, -1, -1};
    // The fields are written on success alone, so a colour that cannot be read leaves m_color as
    // it was.
    if (CC5SpecObject::GetAssemblyColor(m_data, rgb))
      for (int k = 0; k < 3; ++k) m_color[k] = rgb[k];
  }
  if (all || (m_mask & 2) != 0) {
    int value = 0;
    const int r = CC5SpecObject::GetAssemblyTransparency(m_data, &value);
    // The value is kept for any result from 0 up, the kind just for 0 or 1. A result of 2 would
    // update the transparency and leave its kind unchanged.
    if (r >= 0) m_transparency = static_cast<unsigned char>(value);
    if (r == 0 || r == 1) m_transparencyKind = static_cast<unsigned char>(r);
  }
  int value = 0;
  if ((all || (m_mask & 4) != 0) && CC5SpecProperty::GetLineThickness(record, &value))
    m_lineThickness = static_cast<unsigned char>(value);
  // Reset so that the thickness read above cannot carry over into the line type.
  value = 0;
  if ((all || (m_mask & 8) != 0) && CC5SpecProperty::GetLineType(record, &value))
    m_lineType = static_cast<unsigned char>(value);
  // The flag byte is read whatever the mask says. Where a mask bit is clear, the getters use it to
  // decide whether the component's own value shows through.
  const int flag = CC5SpecProperty::GetFlagByte(record);
  if (flag >= 0 && flag <= 255) m_visualFlag = static_cast<unsigned char>(flag);
}

// Sets both fields together, even when the mask flags one of them; IsShown and IsPickable each
// test their own bit before using the field.
void CC5SceneProductInside::ReadShowState() {
  switch (CC5SpecObject::GetShowState(m_data)) {
    case 1: m_shown = 1; m_pickable = 0; break;
    case 2: m_shown = 0; m_pickable = 1; break;
    case 3: m_shown = 0; m_pickable = 0; break;
    default: m_shown = 1; m_pickable = 1; break;
  }
}

// Builds the mask that the getters test: 1 colour, 2 transparency, 4 line thickness, 8 line type,
// 16 shown, 32 pickable, 64 active, 128 placement. A clear bit sends the getter to the component
// or to a default.
void CC5SceneProductInside::ReadNewSceneOverrides() {
  m_mask = 0;
  if (ReadPlacement(m_data, "Position", m_placement)) m_mask |= 128;
  std::int32_t value = 0;
  if (FirstInt(m_data, "NodeActivation", value)) {
    // The bit is set for any stored integer, while m_active changes for 0 or 1 alone.
    m_mask |= 64;
    if (value == 0 || value == 1) m_active = static_cast<unsigned char>(value);
  }
  if (FirstInt(m_data, "OverloadedVisProp", value)) {
    // 255 stands for every override and replaces the mask, placement and activation bits included.
    if (value == 255) {
      m_mask = 255;
    } else if (value >= 1 && value <= 254) {
      // The stored bits are laid out differently from the mask. Bit 16 switches on the low four,
      // and 32 and 64 move down to 16 and 32. Stored 53 (32 + 16 + 5) adds 5 and 16, so 21:
      // colour, thickness and shown. Stored 37 (32 + 5) lacks bit 16, so it adds just 16.
      if ((value & 16) != 0) m_mask |= static_cast<unsigned char>(value & 15);
      if ((value & 32) != 0) m_mask |= 16;
      if ((value & 64) != 0) m_mask |= 32;
    }
  }
  // Must follow the mask computation, since with false it reads just the values whose bits are
  // set.
  ReadAsmRecord(false);
  if ((m_mask & 48) != 0) ReadShowState();
  // A root of mode 2 lists its children from the component rather than from "ChildPrdData"; see
  // GetChildCount.
  if (FirstInt(m_data, "RootNode", value) && (value == 0 || value == 1)) m_root = static_cast<unsigned char>(value);
}

void CC5SceneProductInside::ReadWorkSceneOverrides() {
  m_mask = 0;
  const CC5SpecValSpecObject* bags = ObjectList(m_data, "_BagRepsList");
  // The placement comes from the data object's own first bag. The component's bag, used below,
  // serves the activation alone.
  if (CC5SpecVal::GetCount(bags) >= 1 && ReadPlacement(CC5SpecValSpecObject::GetAt(bags, 0), "_Position", m_placement))
    m_mask |= 128;
  const CC5SpecObject* bag = CC5SpecValSpecObject::GetAt(bags, 0);
  if (bag == nullptr && m_component != nullptr)
    bag = CC5SpecValSpecObject::GetAt(ObjectList(m_component->GetProductInfoObject(), "_BagRepsList"), 0);
  if (bag != nullptr) {
    // The property's presence marks activation as overridden. The product is set inactive when the
    // text is empty and the bag has a first entry in "_Reps"; otherwise m_active is left alone.
    if (const CC5SpecProperty* activated = CC5SpecObject::FindProperty(bag, "InSceneActivated")) {
      m_mask |= 64;
      const char* text = CC5SpecProperty::GetText(activated);
      if ((text == nullptr || text[0] == 0) && CC5SpecValSpecObject::GetAt(ObjectList(bag, "_Reps"), 0) != nullptr)
        m_active = 0;
    }
  }
  // The record overrides all four graphic values at once (1 + 2 + 4 + 8).
  if (CC5SpecObject::FindProperty(m_data, "VPAsm") != nullptr) {
    m_mask |= 15;
    ReadAsmRecord(true);
  } else {
    // With bits 1 to 8 clear and the flag byte zero, the getters take no graphic value from the
    // component: the colour stays -1, the transparency, line type and thickness 0.
    m_visualFlag = 0;
  }
  if (CC5SpecObject::HasProperty(m_data, "VPGlobal")) {
    m_mask |= 48;
    ReadShowState();
  }
}

int CC5SceneProductInside::GetProduct(CC5Product*& product) const {
  product = nullptr;
  if (m_component == nullptr) return 0;
  // The product is tied to the reader that owns the component, taken from the component and not
  // from m_node. A 1 with a null product means the allocation failed.
  product = new (std::nothrow) CC5ProductInside(m_component, m_component->GetOwningReader());
  return 1;
}

int CC5SceneProductInside::GetPlacement(double m[12]) const {
  if (m_component == nullptr) {
    // Nine values of an identity matrix, then a zero offset. The caller's array is filled even
    // when the status is 0, and a missing component takes precedence over a placement read from
    // the data.
    static const double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int k = 0; k < 12; ++k) m[k] = kIdentity[k];
    return 0;
  }
  if ((m_mask & 128) != 0) {
    for (int k = 0; k < 12; ++k) m[k] = m_placement[k];
  } else {
    m_component->GetPlacement(m);
  }
  return 1;
}

int CC5SceneProductInside::GetColor(int rgb[3]) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  if (m_component == nullptr) return 0;
  if ((m_mask & 1) != 0) {
    for (int k = 0; k < 3; ++k) rgb[k] = m_color[k];
  } else if ((m_visualFlag & 1) != 0 && m_component->HasColor() == 1) {
    m_component->GetColor(rgb);
  }
  return 1;
}

int CC5SceneProductInside::GetTransparency(int& value, unsigned char& kind) const {
  value = 0;
  kind = 0;
  if (m_component == nullptr) return 0;
  if ((m_mask & 2) != 0) {
    value = m_transparency;
    kind = m_transparencyKind;
  } else if ((m_visualFlag & 2) != 0) {
    value = m_component->GetTransparency();
    kind = m_component->GetTransparencyKind();
  }
  return 1;
}

int CC5SceneProductInside::GetLineType(int& type) const {
  type = 0;
  if (m_component == nullptr) return 0;
  if ((m_mask & 8) != 0) {
    type = m_lineType;
  } else if ((m_visualFlag & 8) != 0) {
    type = m_component->GetLineType();
  }
  return 1;
}

int CC5SceneProductInside::GetLineThickness(int& thickness) const {
  thickness = 0;
  if (m_component == nullptr) return 0;
  if ((m_mask & 4) != 0) {
    thickness = m_lineThickness;
  } else if ((m_visualFlag & 16) != 0) {
    thickness = m_component->GetLineThickness();
  }
  return 1;
}

int CC5SceneProductInside::GetOverrideMask(unsigned char& mask) const {
  mask = m_mask;
  return 1;
}

int CC5SceneProductInside::IsShown(unsigned char& shown) const {
  shown = 1;
  if (m_component == nullptr) return 0;
  // Unlike the graphic values, the component's show state is taken without asking the flag byte.
  shown = (m_mask & 16) != 0 ? m_shown : m_component->IsShown();
  return 1;
}

int CC5SceneProductInside::IsPickable(unsigned char& pickable) const {
  pickable = 1;
  if (m_component == nullptr) return 0;
  pickable = (m_mask & 32) != 0 ? m_pickable : m_component->IsPickable();
  return 1;
}

int CC5SceneProductInside::IsActive(unsigned char& active) const {
  // Needs no component and does not ask it: without an override the product counts as active.
  active = (m_mask & 64) != 0 ? m_active : 1;
  return 1;
}

// The children come from one of three places: "_Component" in a work scene, the associated entries
// of "ChildPrdData" in mode 3 or below the root in mode 2, or the component's own children for a
// mode 2 root or a product without data. GetChild has to choose the same source for its indices to
// match.
int CC5SceneProductInside::GetChildCount(int& n) const {
  n = 0;
  if (m_data != nullptr && m_mode == 1 && CC5SpecObject::FindAttribute(m_data, "_Component") != nullptr) {
    const CC5SpecValSpecObject* list = ObjectList(m_data, "_Component");
    // An attribute that holds no object list counts as zero children with status 1; a missing
    // attribute falls through to status 0.
    if (list != nullptr) n = list->GetCount();
    return 1;
  }
  if (m_data != nullptr && (m_mode == 3 || (m_mode == 2 && m_root == 0)) &&
      CC5SpecObject::FindAttribute(m_data, "ChildPrdData") != nullptr) {
    const CC5SpecValSpecObject* list = ObjectList(m_data, "ChildPrdData");
    const int count = CC5SpecVal::GetCount(list);
    // Entries without an associated product are left out: link tags 5, 0 and 9 give a count of 2.
    for (int k = 0; k < count; ++k)
      if (Associated(CC5SpecValSpecObject::GetAt(list, k))) ++n;
    return 1;
  }
  if ((m_data != nullptr && m_mode == 2 && m_root == 1) || m_data == nullptr) {
    if (m_component == nullptr) return 0;
    n = m_component->GetChildCount();
    return 1;
  }
  return 0;
}

int CC5SceneProductInside::GetChild(int i, CC5SceneProduct*& child) const {
  child = nullptr;
  if (m_data == nullptr) {
    if (m_component == nullptr || m_mode != 2 || i < 0 || i >= m_component->GetChildCount()) return 0;
    CC5ProdAsm* c = m_component->GetChild(i);
    if (c == nullptr) return 0;
    // Below a component without scene data there is none either, so the child gets null data and
    // its known component, and the walk goes on down the component tree.
    child = new (std::nothrow) CC5SceneProductInside(m_product, m_newScenes, nullptr, m_node, nullptr, m_mode, c);
    return 1;
  }
  if (m_mode == 1) {
    const CC5SpecValSpecObject* list = ObjectList(m_data, "_Component");
    if (list != nullptr && i >= 0 && i < list->GetCount()) {
      // The entry's component is not known yet, so null is passed and the constructor follows the
      // entry's links.
      child = new (std::nothrow) CC5SceneProductInside(m_product, nullptr, m_workSceneProducts, m_node,
                                                       CC5SpecValSpecObject::GetAt(list, i), 1, nullptr);
      return 1;
    }
    return 0;
  }
  if ((m_mode == 3 || (m_mode == 2 && m_root == 0)) && CC5SpecObject::FindAttribute(m_data, "ChildPrdData") != nullptr) {
    const CC5SpecValSpecObject* list = ObjectList(m_data, "ChildPrdData");
    const int count = CC5SpecVal::GetCount(list);
    if (list == nullptr || count < 1) return 1;
    int seen = 0;
    for (int k = 0; k < count; ++k) {
      const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(list, k);
      if (!Associated(entry)) continue;
      // The index counts associated entries, not list positions. With tags 5, 0 and 9, index 1
      // skips the second entry and returns the third. An index beyond them ends with status 1 and
      // a null child, so test the pointer here.
      if (seen++ == i) {
        child = new (std::nothrow) CC5SceneProductInside(m_product, m_newScenes, nullptr, m_node, entry, m_mode, nullptr);
        return 1;
      }
    }
    return 1;
  }
  if (m_mode == 2 && m_root == 1) {
    if (m_component == nullptr || i < 0 || i >= m_component->GetChildCount()) return 0;
    CC5ProdAsm* c = m_component->GetChild(i);
    if (c == nullptr) return 0;
    // Here the component gives the order of the children, and the list is searched for the entry
    // whose tag is that child's id, to supply its overrides.
    const CC5SpecValSpecObject* list = ObjectList(m_data, "ChildPrdData");
    const int count = CC5SpecVal::GetCount(list);
    std::int32_t last = 0;
    for (int k = 0; k < count; ++k) {
      const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(list, k);
      std::int32_t tag = 0;
      if (!AssociatedTag(entry, tag)) continue;
      last = tag;
      if (tag >= 1 && tag == c->GetOwnId()) {
        auto* made = new (std::nothrow) CC5SceneProductInside(m_product, m_newScenes, nullptr, m_node, entry, m_mode, c);
        // Done after construction, because the constructor may have read another "RootNode" from
        // the entry. As a root, the child lists its own children from its component too.
        if (made != nullptr) made->SetRoot(1);
        child = made;
        return 1;
      }
    }
    // A tag of at least 1 that equals the id has already returned above, so this holds just for an
    // id below 1, such as 0 when no tag was read.
    if (c->GetOwnId() == last) return 0;
    // No entry belongs to this child, so it is made without data and takes its values from the
    // component.
    auto* made = new (std::nothrow) CC5SceneProductInside(m_product, m_newScenes, nullptr, m_node, nullptr, m_mode, c);
    if (made != nullptr) made->SetRoot(1);
    child = made;
    return 1;
  }
  return 0;
}
