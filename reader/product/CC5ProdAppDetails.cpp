// The product reader's details pass: per node the show state, layer and
// visual-property records, names, part number, activation, representations
// and annotation data; the child order, the children an instance list has
// more of than its product yields, the refresh of copied products and the
// visual records the override reader compares.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catv5/reader/CUtByteArray.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/product/CC5ProdAppValues.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

using cc5prodvalues::FirstInt;
using cc5prodvalues::FirstString;
using cc5prodvalues::Objects;
using cc5prodvalues::Value;

// The first 12 values of the object's first non-empty double-list attribute
// of declared type double.
bool PlacementOf(const CC5SpecObject* o, double out[12]) {
  // The first attribute that passes both filters decides the result. If it holds fewer than 12
  // values the search ends with false, later attributes are not tried and out stays unwritten.
  for (int a = 0; a < CC5SpecObject::GetAttributeCount(o); ++a) {
    const CC5SpecAttribute* attribute = CC5SpecObject::GetAttribute(o, a);
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(attribute);
    if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || CC5SpecVal::GetCount(v) < 1) continue;
    if (CC5SpecAttribute::GetTypeCode(attribute) != 7 && CC5SpecAttribute::GetTypeCode(attribute) != -1) continue;
    const auto* d = static_cast<const CC5SpecValDouble*>(v);
    if (d->GetCount() < 12) return false;
    for (int i = 0; i < 12; ++i) out[i] = CC5SpecValDouble::GetAt(d, i);
    return true;
  }
  return false;
}

}  // namespace

// Walks the node tree and the spec objects side by side: child i of a node is described by entry i
// of its object's "_Component" list. With copy set, the annotation data and the identity fields
// (number, names, activation) are left alone, and only ids, material, visual properties and
// placements are read again.
void CC5ProdApp::ReadComponentDetails(CC5ProdAsm* node, const CC5SpecObject* object, bool copy) {
  // The pass keeps its own stack: a deep tree costs no call depth.
  struct Step {
    CC5ProdAsm* node;
    const CC5SpecObject* object;
  };
  std::vector<Step> pending;
  if (node != nullptr && object != nullptr) pending.push_back({node, object});
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    CC5ProdAsm* n = step.node;
    const CC5SpecObject* x = step.object;
    // Annotation data is looked up only while none of its three fields is set, so a node that
    // already has some of it keeps it.
    if (!copy && n->GetKind() == 1 && n->GetDrawingBlock() == nullptr && n->GetTolerancingBlock() == nullptr &&
        n->GetOwnerDocProp() == nullptr && n->GetOwningReader() != nullptr &&
        n->GetOwningReader()->GetBlock(kCC5ProdTolerancing) != nullptr)
      AssignAnnotationData(n, x);
    // Must come before the loop below, which pairs children with entries by index. The call only
    // swaps children, so their count is the same before and after it.
    OrderChildren(n, x);
    const int m = n->GetChildCount();
    // The id has to be set before ReadInstanceProperties, which passes GetOwnId on to the
    // extension properties.
    n->SetOwnId(CC5SpecObject::GetTag(x));
    // The material the product's context applies to this object.
    if (m_blocks[kCC5ProdMaterial] != nullptr && m_featureContext != nullptr) {
      const std::int32_t index = m_featureContext->GetMaterialIndex(CC5SpecObject::GetTag(x));
      // An index of -1 leaves the node's material fields as they are.
      if (index != -1) {
        n->SetMaterialBlock(m_blocks[kCC5ProdMaterial]);
        n->SetMaterialIndex(index);
        n->SetMaterialDocProp(m_docProp);
      }
    }
    ReadInstanceProperties(n, x, copy);
    const CC5SpecValSpecObject* entries = Objects(x, "_Component");
    const int listed = entries != nullptr ? entries->GetCount() : 0;
    // Children are pushed last to first, so the stack hands them back in child order, each subtree
    // finished before the next. With 5 children and 3 entries, children 4 and 3 have no entry:
    // they are skipped and not descended into.
    for (int i = m - 1; i >= 0; --i) {
      CC5ProdAsm* child = n->GetChild(i);
      const CC5SpecObject* entry = i < listed ? CC5SpecValSpecObject::GetAt(entries, i) : nullptr;
      if (child == nullptr || entry == nullptr) continue;
      const CC5SpecValSpecObject* bags = Objects(entry, "_BagRepsList");
      const CC5SpecObject* bag = bags != nullptr && bags->GetCount() > 0 ? CC5SpecValSpecObject::GetAt(bags, 0) : nullptr;
      if (bags != nullptr && bags->GetCount() > 0) {
        double placement[12];
        if (bag == nullptr || !PlacementOf(bag, placement)) {
          // A bag without a usable placement still closes the initial placement, so a placement
          // found by a later pass becomes the current one only.
          child->SetInitialPlacementSet(1);
          child->SetHasPlacement(0);
        } else {
          // The initial placement is written once. When RefreshCopiedProduct reads the same child
          // again, only the current placement changes.
          if (child->IsInitialPlacementSet() == 0) {
            child->SetInitialPlacement(placement);
            child->SetInitialPlacementSet(1);
          }
          child->SetPlacement(placement);
          child->SetHasPlacement(1);
        }
      } else {
        // Without any bag the initial flag is not touched, so a later pass may still set the
        // initial placement.
        child->SetHasPlacement(0);
      }
      pending.push_back({child, entry});
    }
  }
}

// Looks up the start node by the tag of its spec object and the nodes below it by their embedded
// component tag. Only children of kind 2 are followed; a child of kind 1 gets its data in its own
// step of ReadComponentDetails.
void CC5ProdApp::AssignAnnotationData(CC5ProdAsm* node, const CC5SpecObject* object) {
  struct Step {
    CC5ProdAsm* node;
    const CC5SpecObject* object;
  };
  std::vector<Step> pending = {{node, object}};
  bool first = true;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    CC5ProdAsm* n = step.node;
    const CC5SpecObject* x = step.object;
    // Only the start node is looked up here. Each later node on the stack was already handled as a
    // child when its parent was visited.
    if (first) {
      first = false;
      const CC5ProdApp* owner = n->GetOwningReader();
      CC5SpecBlock* tolerancing = owner != nullptr ? owner->GetBlock(kCC5ProdTolerancing) : nullptr;
      if (tolerancing != nullptr && CC5SpecBlock::GetExtensionTag(tolerancing, CC5SpecObject::GetTag(x)) > 0) {
        n->SetDrawingBlock(owner->GetBlock(kCC5ProdDrawing));
        n->SetTolerancingBlock(tolerancing);
        n->SetOwnerDocProp(owner->GetDocProp());
        bool embeddedChild = false;
        for (int i = 0; i < n->GetChildCount() && !embeddedChild; ++i)
          embeddedChild = n->GetChild(i) != nullptr && n->GetChild(i)->GetKind() == 2;
        // A start node that has its data and no child of kind 2 ends the walk. If the start node
        // has no tolerancing extension, its children are still tried.
        if (!embeddedChild) return;
      }
    }
    const CC5SpecValSpecObject* entries = Objects(x, "_Component");
    for (int i = 0; i < n->GetChildCount(); ++i) {
      CC5ProdAsm* c = n->GetChild(i);
      if (c == nullptr || c->GetKind() != 2) continue;
      const CC5ProdApp* owner = c->GetOwningReader();
      CC5SpecBlock* tolerancing = owner != nullptr ? owner->GetBlock(kCC5ProdTolerancing) : nullptr;
      if (tolerancing != nullptr && CC5SpecBlock::GetExtensionTag(tolerancing, c->GetEmbeddedComponentTag()) > 0) {
        c->SetDrawingBlock(owner->GetBlock(kCC5ProdDrawing));
        c->SetTolerancingBlock(tolerancing);
        c->SetOwnerDocProp(owner->GetDocProp());
      }
      const CC5SpecObject* e = entries != nullptr ? CC5SpecValSpecObject::GetAt(entries, i) : nullptr;
      // The child's own data is set by now; it is queued only so that its children are reached,
      // which needs its spec object.
      if (e != nullptr) pending.push_back({c, e});
    }
  }
}

// Brings the children that have an entry to the front when the list is shorter than the child
// count, so that pairing by index meets the right entries. With as many entries as children, or
// more, the order stays as it is.
void CC5ProdApp::OrderChildren(CC5ProdAsm* node, const CC5SpecObject* object) {
  const CC5SpecValSpecObject* entries = Objects(object, "_Component");
  const int m = node->GetChildCount();
  if (entries == nullptr || entries->GetCount() >= m) return;
  // How many entries stand for each (spec name, instance number): a child is
  // noted once per such entry, in child order.
  std::map<std::pair<std::string_view, std::int32_t>, int> standing;
  for (int e = 0; e < entries->GetCount(); ++e) {
    const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(entries, e);
    const char* name = CC5SpecObject::GetName(entry);
    if (name != nullptr) ++standing[{std::string_view(name), entry->GetInstanceNumber()}];
  }
  // At most m notes, so every exchange stays among the node's children.
  std::vector<int> noted;
  for (int c = 0; c < m && static_cast<int>(noted.size()) < m; ++c) {
    const CC5ProdAsm* child = node->GetChild(c);
    if (child == nullptr || child->GetObjectName() == nullptr) continue;
    const auto it = standing.find({std::string_view(child->GetObjectName()), child->GetInstanceNumber()});
    for (int k = it != standing.end() ? it->second : 0; k > 0 && static_cast<int>(noted.size()) < m; --k)
      noted.push_back(c);
  }
  // Children A.1, B.1, C.1 with entries B.1, C.1 give the notes 1 and 2. Swapping 0 with 1 gives
  // B, A, C, then 1 with 2 gives B, C, A. While no child is noted twice the notes rise, so
  // position noted[k] still holds its original child when its turn comes.
  for (int k = 0; k < static_cast<int>(noted.size()); ++k) node->SwapChildren(k, noted[static_cast<std::size_t>(k)]);
}

// Works in two parts: the visual properties, read for originals and copies alike, then the
// identity fields, read for originals only. A null object clears the instance object and changes
// nothing else.
void CC5ProdApp::ReadInstanceProperties(CC5ProdAsm* node, const CC5SpecObject* object, bool copy) {
  node->SetInstanceObject(const_cast<CC5SpecObject*>(object));
  if (object != nullptr) {
    int layer = -1;
    if (CC5SpecObject::HasProperty(object, "VPGlobal")) {
      // Indexed by the show state: 0 is pickable and shown, 1 shown only, 2 pickable only, 3
      // neither. A state outside 0 to 3 counts as pickable and shown.
      static const unsigned char kPickable[4] = {1, 0, 1, 0};
      static const unsigned char kShown[4] = {1, 1, 0, 0};
      const int state = CC5SpecObject::GetShowState(object);
      node->SetPickable(state >= 0 && state <= 3 ? kPickable[state] : 1);
      node->SetShown(state >= 0 && state <= 3 ? kShown[state] : 1);
      if (!CC5SpecObject::GetLayer(object, &layer)) layer = 0;
      node->SetHasGlobalRecord(1);
    } else {
      node->SetHasGlobalRecord(0);
    }
    // Without "VPGlobal" the layer is still -1 and is written as such. With the record but no
    // layer it becomes 0, which leaves the node's own layer in place.
    if (layer != 0) node->SetLayer(layer);
    if (const CC5SpecProperty* asmRecord = CC5SpecObject::FindProperty(object, "VPAsm")) {
      const CUtByteArray* bytes = CC5SpecProperty::GetData(asmRecord);
      // The last byte of the record is taken only if the record has at least 2 bytes and its
      // second byte is 33 or more. Ten bytes with data[1] at 33 give data[9]; with data[1] at 32
      // the result is 255.
      const bool flagged = bytes != nullptr && bytes->data != nullptr && bytes->length >= 2 && bytes->data[1] >= 33;
      node->SetVisualFlagByte(flagged ? bytes->data[bytes->length - 1] : 255);
      node->SetHasAsmRecord(1);
      // White is the preset, so the node gets a defined colour even when the record gives none;
      // the flag set below tells the two cases apart.
      int rgb[3] = {255, 255, 255};
      const bool colour = CC5SpecObject::GetAssemblyColor(object, rgb);
      node->SetColor(rgb);
      node->SetHasColor(colour ? 1 : 0);
      int transparency = 0;
      const int kind = CC5SpecObject::GetAssemblyTransparency(object, &transparency);
      // Kind 2 sets the transparency value but leaves the node's kind byte as it was. A kind
      // outside 0 to 2 changes neither.
      if (kind == 0 || kind == 1) node->SetTransparencyKind(static_cast<unsigned char>(kind));
      if (kind >= 0 && kind <= 2) node->SetTransparency(transparency);
      int value = 0;
      const bool lineType = CC5SpecProperty::GetLineType(asmRecord, &value);
      // The flag is written either way, the value only when the record has one. Readers of the
      // node must check the flag, since an earlier value may still stand.
      node->SetHasLineType(lineType ? 1 : 0);
      if (lineType) node->SetLineType(value);
      value = 0;
      const bool thickness = CC5SpecProperty::GetLineThickness(asmRecord, &value);
      node->SetHasLineThickness(thickness ? 1 : 0);
      if (thickness) node->SetLineThickness(value);
    } else {
      node->SetHasAsmRecord(0);
    }
  }
  if (copy) return;
  if (object == nullptr) return;
  node->SetInstanceNumber(object->GetInstanceNumber());
  node->SetObjectName(CC5SpecObject::GetName(object));
  std::int32_t active = 1;
  // Only a stored 0 switches the node off. A missing attribute or another value leaves the active
  // state unchanged.
  if (FirstInt(object, "_ComponentActivationState", &active) && active == 0) node->SetActive(0);
  node->SetProductInfoObject(const_cast<CC5SpecObject*>(object));
  // Part number, description and instance name are filled only where the node has none, so a value
  // set earlier wins over the one in this object.
  if (node->GetPartNumber() == nullptr)
    if (const char* number = FirstString(object, "_PartNumber")) node->SetPartNumber(number);
  if (node->GetDescription() == nullptr)
    if (const char* description = FirstString(object, "_DescriptionInst")) node->SetDescription(description);
  if (node->GetInstanceName() == nullptr && node->IsInstanceNameSet() == 0) {
    if (const char* name = FirstString(object, "_InstanceName")) {
      // The name is built only when the attribute is missing altogether, not when it is there
      // without a string, and not for an object marked "IsRoot". Object name "Wheel" with instance
      // number 2 gives "Wheel.2".
      node->SetInstanceName(name);
    } else if (CC5SpecObject::FindAttribute(object, "_InstanceName") == nullptr &&
               !CC5SpecObject::HasProperty(object, "IsRoot") && CC5SpecObject::GetName(object) != nullptr) {
      const std::string text =
          std::string(CC5SpecObject::GetName(object)) + "." + std::to_string(object->GetInstanceNumber());
      node->SetInstanceName(text.c_str());
    }
    if (m_featureContext != nullptr) ReadExtensionProperties(node, node->GetOwnId());
  }
}

void CC5ProdApp::ReadRepresentations(const CC5SpecObject* product, CC5ProdAsm* node) const {
  const CC5SpecValSpecObject* bags = Objects(product, "_BagRepsList");
  const CC5SpecObject* bag = bags != nullptr && bags->GetCount() > 0 ? CC5SpecValSpecObject::GetAt(bags, 0) : nullptr;
  if (bag == nullptr) return;
  const CC5SpecAttribute* defaultRep = CC5SpecObject::FindAttribute(bag, "_DftRep");
  const CC5SpecAttribute* reps = CC5SpecObject::FindAttribute(bag, "_Reps");
  if (defaultRep == nullptr && reps == nullptr) return;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(reps);
  const CC5SpecValSpecObject* list =
      CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
  const int n = list != nullptr ? list->GetCount() : 0;
  // With several entries and no default attribute nothing is taken over, so past this line a
  // missing default means at most one entry.
  if (reps != nullptr && n >= 2 && defaultRep == nullptr) return;
  int defaultTag = -1;
  if (defaultRep != nullptr) {
    if (CC5SpecAttribute::GetLinkCount(defaultRep) < 1) return;
    defaultTag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(defaultRep, 0));
  }
  if (list == nullptr || n == 0) return;
  // n is an upper bound: entries without a "_Shapes" number are skipped below, so fewer
  // representations may be added.
  node->SetRepresentationCapacity(n);
  for (int i = 0; i < n; ++i) {
    const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(list, i);
    std::int32_t shape = 0;
    if (entry == nullptr || !FirstInt(entry, "_Shapes", &shape)) continue;
    bool found = false, exists = false;
    const std::string path = ResolveDocumentName(shape, &found, &exists);
    // Taken before the add, the count is the index of the new representation. The loop variable
    // would not do, as skipped entries make the two differ.
    const int index = node->GetRepCount();
    node->AddRepresentation(path.c_str(), FirstString(entry, "_Name"));
    node->SetRepresentationDocPropId(index, shape);
    if (defaultRep != nullptr && CC5SpecObject::GetTag(entry) == defaultTag) node->SetDefaultRepIndex(index);
  }
  if (defaultRep == nullptr) node->SetDefaultRepIndex(0);
  // A single entry becomes the default even if its tag is not the linked one: a link to tag 40
  // with one entry of tag 41 still gives index 0.
  if (node->GetDefaultRepIndex() == -1 && n == 1) node->SetDefaultRepIndex(0);
}

void CC5ProdApp::FillRepeatedChildren(const CC5SpecObject* reference, CC5ProdAsm* node) {
  const CC5SpecValSpecObject* entries = Objects(reference, "_Component");
  const int n = entries != nullptr ? entries->GetCount() : 0;
  // The entries the product's own file yields no child for keep their place
  // as "Unretrieved Document" placeholders, owned by this reader.
  while (node->GetChildCount() < n) {
    // Four entries and three children give one placeholder, appended last. A node with enough
    // children is left alone.
    CC5ProdAsm* placeholder = NewNode(kUnretrieved, 0, nullptr);
    placeholder->SetPlaceholderCopy(1);
    node->AddChild(placeholder);
    m_created.push_back(placeholder);
  }
}

// Reads the details of a copied subtree again and builds its visual records, inner products before
// the outer ones that contain them.
void CC5ProdApp::RefreshCopiedProduct(CC5ProdAsm* node) {
  // Children first (post order), with a stack of their own.
  std::vector<std::pair<CC5ProdAsm*, bool>> pending = {{node, false}};
  while (!pending.empty()) {
    auto [c, expanded] = pending.back();
    pending.pop_back();
    if (!expanded) {
      // The node goes back below its children, so it comes up a second time, now marked expanded,
      // once they are all done.
      pending.push_back({c, true});
      for (int i = c->GetChildCount() - 1; i >= 0; --i) {
        CC5ProdAsm* child = c->GetChild(i);
        // Leaves are not queued. Their details and records come from the walks that start at the
        // nodes above them.
        if (child != nullptr && child->GetChildCount() > 0) pending.push_back({child, false});
      }
      continue;
    }
    if (c->GetKind() == 1 || c->GetKind() == 2) {
      CC5ProdApp* owner = c->GetOwningReader();
      // The tag belongs to the owning reader's file, so object and details are both taken from
      // that reader, not from this one. If no object is found the details stay, but the visual
      // records are still built.
      const std::int32_t tag = c->GetKind() == 1 ? c->GetReferenceTag() : c->GetEmbeddedComponentTag();
      const CC5SpecObject* x = owner != nullptr ? owner->Object(tag) : nullptr;
      if (x != nullptr) owner->ReadComponentDetails(c, x, true);
      BuildVisualRecords(c, c, c->GetKind() == 2);
    } else {
      BuildVisualRecords(c, c, false);
    }
  }
}

// Adds one record for each node of the subtree, parents before children. RefreshCopiedProduct
// calls it per level: for A over B over leaf C, started at A, C gets a record with root B and then
// one with root A.
void CC5ProdApp::BuildVisualRecords(CC5ProdAsm* node, CC5ProdAsm* root, bool skipRootList) {
  std::vector<CC5ProdAsm*> pending;
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    CC5ProdAsm* n = pending.back();
    pending.pop_back();
    auto* r = new CC5ProdAsmVisualRecord;
    r->rootNode = root;
    r->node = n;
    // Without a colour of its own the node's colour is not copied, so hasColor must be checked
    // before the record's colour is used.
    if (n->HasColor() != 0) n->GetColor(r->color);
    r->transparency = n->GetTransparency();
    r->lineType = n->GetLineType();
    r->lineThickness = n->GetLineThickness();
    n->GetPlacement(r->placement);
    r->shown = n->IsShown();
    r->flagByte = n->GetVisualFlagByte();
    r->transparencyKind = n->GetTransparencyKind();
    r->hasLineType = n->HasLineType() != 0 ? 1 : 0;
    r->hasLineThickness = n->HasLineThickness() != 0 ? 1 : 0;
    r->hasColor = n->HasColor();
    r->hasAsmRecord = n->HasAsmRecord();
    r->hasPlacement = n->HasPlacement();
    r->firstComponentHasPosition = n->HasFirstComponentPosition() ? 1 : 0;
    r->hasGlobalRecord = n->HasGlobalRecord();
    n->OwnVisualRecords().Append(r);
    // Both lists hold the same pointer, so the record must be freed through one of them only. For
    // a root of kind 2 the refresh leaves the root list out.
    if (!skipRootList && root != nullptr) root->RootVisualRecords().Append(r);
    for (int i = n->GetChildCount() - 1; i >= 0; --i)
      if (n->GetChild(i) != nullptr) pending.push_back(n->GetChild(i));
  }
}
