// Assembly constraints: the manager's entries, sets and their entries, the
// constraint kind from its "ftype" link and the constraint's queries.
#include "reader/product/features/CC5AssemblyConstraint.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Presents the assembly constraints of a product node as view objects over the spec blocks. The
// manager finds the node's reference object, then either a root constraint set in the mechanical
// block or, failing that, the connectors that link to constraints. Entries become set or
// constraint views, each paired with the connector whose "_ShapeConnector" link carries the
// entry's tag. The views keep plain pointers to spec objects, reader and node, all of which must
// outlive them. Queries return 1 on success and hand results out through reference parameters;
// other codes tell why nothing was delivered.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// A missing list counts as 0, which lets the loops below run over absent attributes without a
// separate test.
int ListCount(const CC5SpecValSpecObject* list) { return list != nullptr ? list->GetCount() : 0; }

std::int32_t FirstLinkTag(const CC5SpecObject* o, const char* name) {
  return CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(CC5SpecObject::FindAttribute(o, name), 0));
}

bool HasLinkRecord(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetLinkCount(CC5SpecObject::FindAttribute(o, name)) > 0;
}

// The first object of the attribute's non-empty object list; null otherwise.
const CC5SpecObject* FirstObject(const CC5SpecObject* o, const char* name) {
  const CC5SpecValSpecObject* list = ObjectList(o, name);
  return ListCount(list) > 0 ? CC5SpecValSpecObject::GetAt(list, 0) : nullptr;
}

// Integer 0 of the literal value of the attribute's first object.
bool FirstLiteralInt(const CC5SpecObject* o, const char* name, int& out) {
  // The attribute refers to an object that carries the literal, so the value is two steps away. On
  // false, out is left as it was, and callers set it beforehand.
  const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(FirstObject(o, name));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() < 1) return false;
  out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

bool FirstLiteralDouble(const CC5SpecObject* o, const char* name, double& out) {
  const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(FirstObject(o, name));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || v->GetCount() < 1) return false;
  out = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
  return true;
}

const CC5SpecVal* ValueOf(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

// The copy comes from malloc and has to be released with free. It is null when the allocation
// fails.
char* CopyText(const std::string& s) {
  auto* copy = static_cast<char*>(std::malloc(s.size() + 1));
  if (copy != nullptr) std::memcpy(copy, s.c_str(), s.size() + 1);
  return copy;
}

// The node's reference object in the product block (kind 1 by the reference
// tag, kind 2 by the embedded component tag); null for other kinds.
const CC5SpecObject* ReferenceOf(const CC5ProdApp* reader, const CC5ProdAsm* node) {
  if (reader == nullptr || node == nullptr) return nullptr;
  if (node->GetKind() == 1) return CC5SpecBlock::GetObjectById(reader->GetProductBlock(), node->GetReferenceTag());
  if (node->GetKind() == 2)
    return CC5SpecBlock::GetObjectById(reader->GetProductBlock(), node->GetEmbeddedComponentTag());
  return nullptr;
}

// The first connector of any geometry discipline whose "_ShapeConnector"
// first link targets the tag.
const CC5SpecObject* FindConnector(const CC5SpecObject* reference, std::int32_t tag) {
  const CC5SpecValSpecObject* represented = ObjectList(reference, "_RepresentedBy");
  for (int i = 0; i < ListCount(represented); ++i) {
    const CC5SpecObject* discipline = CC5SpecValSpecObject::GetAt(represented, i);
    // An entry of another type is passed over; the search goes on through all the geometry
    // disciplines.
    if (!CC5SpecObject::IsOfType(discipline, 10, 5)) continue;
    const CC5SpecValSpecObject* connections = ObjectList(discipline, "_hasConnections");
    for (int k = 0; k < ListCount(connections); ++k) {
      const CC5SpecObject* c = CC5SpecValSpecObject::GetAt(connections, k);
      if (c != nullptr && FirstLinkTag(c, "_ShapeConnector") == tag) return c;
    }
  }
  return nullptr;
}

// Entry i of the object's "_Constraints" then "_SetChildren" lists: the
// entry, and whether it is a set.
const CC5SpecObject* EntryOf(const CC5SpecObject* holder, int index, bool& isSet) {
  isSet = false;
  if (index < 0) return nullptr;
  const int constraints = ListCount(ObjectList(holder, "_Constraints"));
  // With 3 constraints and 2 child sets, indexes 0 to 2 are constraints, 3 and 4 are sets 0 and 1,
  // and 5 gives null. EntryCount adds up the same two lists, so the two must be changed together.
  if (index < constraints) return CC5SpecValSpecObject::GetAt(ObjectList(holder, "_Constraints"), index);
  const CC5SpecValSpecObject* children = ObjectList(holder, "_SetChildren");
  if (index - constraints >= ListCount(children)) return nullptr;
  isSet = true;
  return CC5SpecValSpecObject::GetAt(children, index - constraints);
}

int EntryCount(const CC5SpecObject* holder) {
  return ListCount(ObjectList(holder, "_Constraints")) + ListCount(ObjectList(holder, "_SetChildren"));
}

// A new set or constraint view of the entry (null on a failed allocation).
CC5ConstraintObject* MakeEntry(const CC5SpecObject* entry, bool isSet, const CC5SpecObject* connector,
                               const CC5ProdApp* reader, CC5ProdAsm* node) {
  // The view remembers the tag of the entry itself, which is also what the connector links point
  // to. The caller owns the new view.
  const std::int32_t tag = CC5SpecObject::GetTag(entry);
  if (isSet) return new (std::nothrow) CC5ConstraintSetInside(entry, connector, node, reader, tag);
  return new (std::nothrow) CC5ConstraintInside(entry, connector, reader, node, tag);
}

}  // namespace

// ---- manager ----

int CC5CreateConstraintManager(const CC5ProdApp* reader, CC5ProdAsm* node, CC5ConstraintManager*& manager) {
  // Set to null first, so every refusal below leaves the caller with no manager.
  manager = nullptr;
  if (reader == nullptr || reader->GetProductBlock() == nullptr || reader->GetBlock(kCC5ProdMechProduct) == nullptr)
    return 0;
  if (ListCount(ObjectList(ReferenceOf(reader, node), "_RepresentedBy")) < 1) return 0;
  auto* made = new (std::nothrow) CC5ConstraintManagerInside(reader, node);
  if (made == nullptr) return 0;
  int n = 0;
  // Besides testing for an empty result, this call stores the reference and the root set in the
  // manager. GetConstraint reads the root set without searching for it, so the count has to run
  // first. A manager is handed out only when it has at least one constraint or set.
  if (made->GetConstraintCount(n) != 1 || n == 0) {
    delete made;
    return 0;
  }
  manager = made;
  return 1;
}

const CC5SpecObject* CC5ConstraintManagerInside::FindReference() {
  const CC5SpecObject* found = ReferenceOf(m_reader, m_node);
  // The member is replaced only for the two node kinds that can have a reference. For another kind
  // the earlier value is kept and returned.
  if (m_node != nullptr && (m_node->GetKind() == 1 || m_node->GetKind() == 2)) m_reference = found;
  return m_reference;
}

// Returns 0 when a needed block, object or list is missing and 1 when n is valid, which includes n
// = 0. Each call searches for the root set again and stores it for GetConstraint.
int CC5ConstraintManagerInside::GetConstraintCount(int& n) {
  n = 0;
  if (m_reader == nullptr) return 0;
  CC5SpecBlock* mech = m_reader->GetBlock(kCC5ProdMechProduct);
  if (mech == nullptr || m_reader->GetProductBlock() == nullptr) return 0;
  const CC5SpecObject* reference = FindReference();
  if (reference == nullptr) return 0;
  const CC5SpecValSpecObject* represented = ObjectList(reference, "_RepresentedBy");
  if (represented == nullptr) return 0;
  std::int32_t discipline = -1;
  for (int i = 0; i < represented->GetCount(); ++i) {
    const CC5SpecObject* e = CC5SpecValSpecObject::GetAt(represented, i);
    // The loop does not stop at a match, so with several geometry disciplines the last one's tag
    // is used.
    if (CC5SpecObject::IsOfType(e, 10, 5)) discipline = CC5SpecObject::GetTag(e);
  }
  // Cleared before the search because the loop condition stops at the first feature that sets it.
  m_rootSet = nullptr;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(mech) && m_rootSet == nullptr; ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(mech, i);
    // A set of the right type counts only when it belongs to the discipline found above; its alias
    // then has to be exactly "Cst_Set_Root".
    if (!CC5SpecObject::IsOfType(f, 33, 21) || FirstLinkTag(f, "_AssocDiscipline") != discipline) continue;
    const CC5SpecVal* alias = ValueOf(f, "_Alias");
    if (CC5SpecVal::GetKind(alias) != kCC5SpecValString || alias->GetCount() < 1) continue;
    const char* text = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(alias), 0);
    if (text != nullptr && std::strcmp(text, "Cst_Set_Root") == 0) m_rootSet = f;
  }
  if (m_rootSet != nullptr) {
    // Child sets count as one entry each; their own contents are reached through the set's view.
    n = EntryCount(m_rootSet);
    return 1;
  }
  const CC5SpecObject* disciplineObject = CC5SpecBlock::GetObjectById(m_reader->GetProductBlock(), discipline);
  // Without a root set the discipline's connectors are counted instead. The discipline is still -1
  // when no geometry discipline was found, and that ends the call here.
  if (discipline < 1 || disciplineObject == nullptr) return 0;
  if (!CC5SpecObject::IsOfType(disciplineObject, 10, 5)) return 1;
  const CC5SpecValSpecObject* connections = ObjectList(disciplineObject, "_hasConnections");
  if (connections == nullptr) return 0;
  for (int k = 0; k < connections->GetCount(); ++k) {
    // Connectors without a link are left out, as IndexConnectors also leaves them out, so they
    // take up no index.
    if (HasLinkRecord(CC5SpecValSpecObject::GetAt(connections, k), "_ShapeConnector")) ++n;
  }
  return 1;
}

// Builds the lookup by tag and the ordered connector list in one walk, so that fetching all the
// constraints does not search the connectors again for each one.
void CC5ConstraintManagerInside::IndexConnectors(const CC5SpecObject* reference) {
  if (m_indexed) return;
  // Set before the walk, so the index is built once per manager and keeps the connectors of the
  // reference given on that first call.
  m_indexed = true;
  const CC5SpecValSpecObject* represented = ObjectList(reference, "_RepresentedBy");
  for (int i = 0; i < ListCount(represented); ++i) {
    const CC5SpecObject* discipline = CC5SpecValSpecObject::GetAt(represented, i);
    if (!CC5SpecObject::IsOfType(discipline, 10, 5)) continue;
    const CC5SpecValSpecObject* connections = ObjectList(discipline, "_hasConnections");
    for (int k = 0; k < ListCount(connections); ++k) {
      const CC5SpecObject* c = CC5SpecValSpecObject::GetAt(connections, k);
      if (!HasLinkRecord(c, "_ShapeConnector")) continue;
      // emplace keeps the first connector of a tag, the same choice that FindConnector makes for
      // entries of sets. The ordered list below takes every linked connector, even when two share
      // a tag.
      m_byTarget.emplace(FirstLinkTag(c, "_ShapeConnector"), c);
      m_linked.push_back(c);
    }
  }
}

// Hands out a new view that the caller owns. The result is 1 even when the allocation failed, so
// the object has to be tested as well as the result.
int CC5ConstraintManagerInside::GetConstraint(int index, CC5ConstraintObject*& object) {
  object = nullptr;
  if (m_reader == nullptr || m_reader->GetProductBlock() == nullptr) return 0;
  CC5SpecBlock* mech = m_reader->GetBlock(kCC5ProdMechProduct);
  if (mech == nullptr) return 0;
  // Uses the reference stored by the count and looks it up only when there is none yet.
  const CC5SpecObject* reference = m_reference != nullptr ? m_reference : FindReference();
  if (reference == nullptr) return 0;
  IndexConnectors(reference);
  if (m_rootSet != nullptr) {
    bool isSet = false;
    const CC5SpecObject* entry = EntryOf(m_rootSet, index, isSet);
    if (entry == nullptr) return 0;
    const auto it = m_byTarget.find(CC5SpecObject::GetTag(entry));
    // An entry without a connector still gets a view, with a null connector; the queries that need
    // one then refuse.
    object = MakeEntry(entry, isSet, it != m_byTarget.end() ? it->second : nullptr, m_reader, m_node);
    return 1;
  }
  // Without a root set: the i-th connector with a link names the constraint.
  if (index < 0 || index >= static_cast<int>(m_linked.size())) return 0;
  const CC5SpecObject* c = m_linked[static_cast<std::size_t>(index)];
  const std::int32_t tag = FirstLinkTag(c, "_ShapeConnector");
  // The link's tag comes from the product block but names an object in the mechanical block, which
  // is why it is resolved there.
  const CC5SpecObject* constraint = CC5SpecBlock::GetObjectById(mech, tag);
  if (constraint == nullptr) return 0;
  object = new (std::nothrow) CC5ConstraintInside(constraint, c, m_reader, m_node, tag);
  return 1;
}

// ---- set ----

int CC5ConstraintSetInside::GetCount(int& n) const {
  n = 0;
  if (m_set == nullptr) return 0;
  n = EntryCount(m_set);
  return 1;
}

// An entry can itself be a set, so walking a whole tree means descending again for each set found.
// The connector is searched afresh on every call, as a set has no index of its own.
int CC5ConstraintSetInside::GetEntry(int index, CC5ConstraintObject*& object) const {
  object = nullptr;
  if (m_set == nullptr) return 0;
  bool isSet = false;
  const CC5SpecObject* entry = EntryOf(m_set, index, isSet);
  if (entry == nullptr) return 0;
  const CC5SpecObject* connector = FindConnector(ReferenceOf(m_reader, m_node), CC5SpecObject::GetTag(entry));
  object = MakeEntry(entry, isSet, connector, m_reader, m_node);
  return 1;
}

int CC5ConstraintSetInside::GetName(char*& name) const {
  name = nullptr;
  if (m_set == nullptr) return 4;
  const CC5SpecAttribute* alias = CC5SpecObject::FindAttribute(m_set, "MMAlias");
  // "_Alias" is consulted only when "MMAlias" is absent altogether.
  if (alias == nullptr) alias = CC5SpecObject::FindAttribute(m_set, "_Alias");
  if (alias != nullptr) {
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(alias);
    // An alias attribute that holds no string ends the call with 0; the name built below is not
    // used as a substitute.
    if (CC5SpecVal::GetKind(v) != kCC5SpecValString || v->GetCount() < 1) return 0;
    name = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
    return 1;
  }
  const char* own = CC5SpecObject::GetName(m_set);
  // The class-like name "ASMCSTSET" is shown as "Set.", so with "_Index" 2 the result is "Set.2".
  // Any other name is kept and gets the index straight after it, and a missing name leaves just
  // the index.
  std::string text = own != nullptr && std::strcmp(own, "ASMCSTSET") == 0 ? "Set." : (own != nullptr ? own : "");
  const CC5SpecVal* index = ValueOf(m_set, "_Index");
  if (CC5SpecVal::GetKind(index) == kCC5SpecValInt && index->GetCount() > 0)
    text += std::to_string(CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(index), 0));
  name = CopyText(text);
  return 1;
}

// ---- constraint ----

CC5ConstraintInside::CC5ConstraintInside(const CC5SpecObject* constraint, const CC5SpecObject* connector,
                                         const CC5ProdApp* reader, CC5ProdAsm* node, std::int32_t tag)
    : m_constraint(constraint), m_connector(connector), m_node(node), m_reader(reader), m_tag(tag) {
  const CC5SpecBlock* mech = reader != nullptr ? reader->GetBlock(kCC5ProdMechProduct) : nullptr;
  // The kind depends on the release number of the mechanical block. Without that block both
  // members keep their initial values.
  if (mech != nullptr) {
    m_release = CC5SpecBlock::GetReleaseNumber(mech);
    m_kind = RecogniseKind(constraint, m_release);
  }
}

// Maps the constraint to a kind number: 0 to 9 from the "ftype" link, 10 from the name and 1001
// for whatever is not recognised. The queries below branch on these numbers, so both tables have
// to yield the same ones.
int CC5ConstraintInside::RecogniseKind(const CC5SpecObject* constraint, int release) {
  const char* name = CC5SpecObject::GetName(constraint);
  // Tested before the link, so a constraint of this name gets its kind whatever its "ftype" holds.
  if (name != nullptr && std::strcmp(name, "FixTogether") == 0) return 10;
  const CUtByteBlock* link = CC5SpecAttribute::GetLink(CC5SpecObject::FindAttribute(constraint, "ftype"), 0);
  if (link == nullptr) return 1001;
  // Below release 23 the link's tag selects the kind directly; from 23 on the bytes of the link
  // record are compared. Tags 13 and 14 both give 6, for example.
  if (release < 23) {
    switch (CUtByteBlock::GetLinkTag(link)) {
      case 2: case 3: return 9;
      case 4: return 0;
      case 6: case 7: return 1;
      case 9: return 3;
      case 10: return 2;
      case 11: return 5;
      case 13: case 14: return 6;
      case 15: return 7;
      case 16: return 8;
      case 17: return 4;
      default: return 1001;
    }
  }
  const CUtByteArray* record = CUtByteBlock::GetArray(link);
  // The shorter of the two lengths is used, so no byte is read that either of them excludes. The
  // test for 43 then makes index 42, the highest one used, valid.
  const int length = record != nullptr && record->data != nullptr ? std::min(record->length, link->length) : 0;
  if (length < 43 || record->data[0] != 17 || record->data[39] != 4 || record->data[42] != 0) return 1001;
  static constexpr struct {
    unsigned char b40, b41;
    int kind;
  } kPairs[] = {{218, 2, 1},   {215, 207, 1}, {206, 33, 9},  {249, 47, 7},  {243, 255, 6}, {211, 214, 0},
                {252, 136, 8}, {233, 131, 5}, {227, 223, 2}, {225, 183, 3}, {220, 49, 4}};
  for (const auto& p : kPairs) {
    // Both bytes have to match: 211 followed by 214 gives kind 0, while 211 followed by anything
    // else falls through to 1001.
    if (record->data[40] == p.b40 && record->data[41] == p.b41) return p.kind;
  }
  return 1001;
}

int CC5ConstraintInside::GetName(char*& name) const {
  name = nullptr;
  // A connector is required even if the name then comes from the constraint's alias.
  if (m_connector == nullptr || m_constraint == nullptr) return 4;
  const CC5SpecVal* alias = ValueOf(m_constraint, "MMAlias");
  if (CC5SpecVal::GetKind(alias) == kCC5SpecValString && alias->GetCount() > 0) {
    name = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(alias), 0);
    return 1;
  }
  const char* own = CC5SpecObject::GetName(m_connector);
  if (own == nullptr) return 0;
  // The part after the last underscore is the name, so "A_B_Offset.3" gives "Offset.3". A name
  // without an underscore is copied whole.
  const char* underscore = std::strrchr(own, '_');
  name = CopyText(underscore != nullptr ? underscore + 1 : own);
  return 1;
}

int CC5ConstraintInside::IsShown(unsigned char& shown) const {
  if (m_constraint == nullptr) return 0;
  // Any nonzero state is reduced to 1. On the refusal above, shown is left untouched.
  shown = CC5SpecObject::IsShown(m_constraint) != 0 ? 1 : 0;
  return 1;
}

int CC5ConstraintInside::IsActive(int& active) const {
  if (m_constraint == nullptr) return 4;
  int stored = 0;
  if (m_kind == 10) {
    // For kind 10 a stored 1 means inactive and any other value active. A missing or unreadable
    // value counts as active, so this branch always succeeds.
    active = FirstLiteralInt(m_constraint, "Activity", stored) ? (stored != 1 ? 1 : 0) : 1;
    return 1;
  }
  // This attribute takes precedence over "Activity" and has the opposite sense: a stored 1 means
  // active here but inactive there.
  if (CC5SpecObject::FindAttribute(m_constraint, "activity_boolean") != nullptr) {
    const CC5SpecVal* v = ValueOf(m_constraint, "activity_boolean");
    if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() < 1) return 0;
    active = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0) != 0 ? 1 : 0;
    return 1;
  }
  const CC5SpecAttribute* activity = CC5SpecObject::FindAttribute(m_constraint, "Activity");
  if (activity == nullptr) {
    active = 0;
    return 0;
  }
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(activity);
  // An attribute that is present without a value counts as active, whereas a missing attribute
  // above gives 0 with result 0.
  if (v == nullptr) {
    active = 1;
    return 1;
  }
  // This refusal leaves active as the caller passed it, so the result has to be checked before the
  // value is used.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || v->GetCount() < 1) return 0;
  const CC5SpecObject* first = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), 0);
  if (first == nullptr) {
    active = 0;
    return 0;
  }
  if (!FirstLiteralInt(m_constraint, "Activity", stored)) return 0;
  active = stored != 1 ? 1 : 0;
  return 1;
}

int CC5ConstraintInside::GetOrientation(int& orientation) const {
  orientation = -1;
  // Refuses only known kinds without an orientation. An unrecognised kind such as 1001 lies
  // outside 0 to 10 and goes on, so the attribute itself decides; kind 5 is refused with 19.
  if (m_kind != 0 && m_kind != 2 && m_kind != 6 && m_kind != 9 && (m_kind >= 0 && m_kind <= 10)) return 19;
  if (m_constraint == nullptr) return 0;
  if (CC5SpecObject::FindAttribute(m_constraint, "CstAttr_Orientation") == nullptr) return 19;
  int value = 0;
  // The attribute exists but holds no readable integer, which is reported as 0 to tell it from the
  // 19 for an absent attribute.
  if (!FirstLiteralInt(m_constraint, "CstAttr_Orientation", value)) return 0;
  orientation = value;
  return 1;
}

// Combines two stored numbers into one side from 1 to 4, for kind 5 only.
int CC5ConstraintInside::GetSide(int& side) const {
  side = -1;
  if (m_kind != 5) return 19;
  if (m_constraint == nullptr) return 0;
  if (CC5SpecObject::FindAttribute(m_constraint, "CstAttr_Orientation") == nullptr ||
      CC5SpecObject::FindAttribute(m_constraint, "CstAttr_Side") == nullptr)
    return 5;
  int orientation = 0, stored = 0;
  // An unreadable number becomes 0, which matches no pair below. The call then returns 1 with side
  // still -1, so callers have to expect that value.
  if (!FirstLiteralInt(m_constraint, "CstAttr_Orientation", orientation)) orientation = 0;
  if (!FirstLiteralInt(m_constraint, "CstAttr_Side", stored)) stored = 0;
  // The numbering goes around the pairs and is not a simple product: (1,1) gives 1, (2,1) gives 2,
  // (2,2) gives 3 and (1,2) gives 4.
  if (orientation == 1 && stored == 1) side = 1;
  else if (orientation == 1 && stored == 2) side = 4;
  else if (orientation == 2 && stored == 1) side = 2;
  else if (orientation == 2 && stored == 2) side = 3;
  return 1;
}

// Hands out a malloc array that the caller releases with free: six doubles for kind 8, one for
// kinds 5 and 9.
int CC5ConstraintInside::GetValues(int& count, double*& values) const {
  count = 0;
  values = nullptr;
  if (m_kind != 5 && m_kind != 9 && m_kind != 8) return 19;
  if (m_constraint == nullptr) return 0;
  // Every check comes before the array is made, so a refused call hands out
  // nothing to free.
  double read[6] = {0, 0, 0, 0, 0, 0};
  int n = 1;
  if (m_kind == 8) {
    n = 6;
    const char* names[6] = {"pos_x", "pos_y", "pos_z", "pos_rotx", "pos_roty", "pos_rotz"};
    for (int i = 0; i < 6; ++i) {
      const CC5SpecVal* v = ValueOf(m_constraint, names[i]);
      // A component that is missing or not a double keeps its 0 and the call still succeeds,
      // unlike the single value below, whose absence is an error.
      if (CC5SpecVal::GetKind(v) == kCC5SpecValDouble && v->GetCount() > 0)
        read[i] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
    }
  } else {
    if (CC5SpecObject::FindAttribute(m_constraint, "values") == nullptr) return 5;
    if (!FirstLiteralDouble(m_constraint, "values", read[0])) return 0;
  }
  values = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(n)));
  if (values == nullptr) return 0;
  std::memcpy(values, read, sizeof(double) * static_cast<std::size_t>(n));
  // The count is set last, so it stays 0 when the allocation fails.
  count = n;
  return 1;
}

int CC5ConstraintInside::GetLineAttributes(int rgb[3], int& lineType, int& thickness) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  lineType = thickness = -1;
  if (m_kind == 10) return 19;
  if (m_constraint == nullptr) return 0;
  // A constraint without a colour of its own is reported as 0, 128, 0, not as a failure.
  if (!CC5SpecObject::GetLineColor(m_constraint, rgb)) {
    rgb[0] = 0;
    rgb[1] = 128;
    rgb[2] = 0;
  }
  const CUtByteArray* record = CC5SpecProperty::GetData(CC5SpecObject::FindProperty(m_constraint, "VPLine"));
  lineType = thickness = 1;
  // Without the property the defaults stand, type 1 and thickness 1, and the call succeeds.
  if (CC5SpecObject::FindProperty(m_constraint, "VPLine") == nullptr) return 1;
  const int length = record != nullptr && record->data != nullptr ? record->length : 0;
  // A byte the record does not hold reads as the default 1.
  auto at = [&](int i) { return i < length ? static_cast<int>(record->data[i]) : 1; };
  // The low five bits of byte 1 tell where the other bytes lie. A byte 1 of 57 gives 57 & 31 = 25,
  // so the line type is byte 5 and the thickness byte 6.
  const int layout = length > 1 ? (record->data[1] & 31) : 0;
  // In the layouts listed, those with bit value 8 carry a line type and those with 16 a thickness;
  // 24, 25 and 27 carry both. A layout that is not listed leaves the defaults.
  if (layout == 8 || layout == 24) lineType = at(2);
  else if (layout == 9 || layout == 11 || layout == 27) lineType = at(6);
  else if (layout == 25) lineType = at(5);
  if (layout == 16) thickness = at(2);
  else if (layout == 17 || layout == 19 || layout == 25) thickness = at(6);
  else if (layout == 24) thickness = at(3);
  else if (layout == 27) thickness = at(7);
  return 1;
}

// Counts the connector families, except for kind 10, where the elements are the connectors inside
// the first family.
int CC5ConstraintInside::GetElementCount() const {
  if (m_connector == nullptr) return 0;
  const CC5SpecAttribute* families = CC5SpecObject::FindAttribute(m_connector, "_ToConnectorsFamily");
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(families);
  if (v != nullptr && m_kind != 10) return v->GetCount();
  if (families == nullptr) return 0;
  return CC5SpecVal::GetCount(ValueOf(FirstObject(m_connector, "_ToConnectorsFamily"), "_ToConnectors"));
}

int CC5ConstraintInside::GetElement(int index, CC5ConstraintElementInside*& element) const {
  element = nullptr;
  if (m_connector == nullptr) return 4;
  if (CC5SpecObject::FindAttribute(m_connector, "_ToConnectorsFamily") == nullptr) return 5;
  const CC5SpecValSpecObject* families = ObjectList(m_connector, "_ToConnectorsFamily");
  // An index out of range is no error: the result is 1 and the element stays null, so callers have
  // to test the element too.
  if (index < 0 || index >= ListCount(families)) return 1;
  const CC5SpecObject* family = CC5SpecValSpecObject::GetAt(families, index);
  if (family == nullptr) return 1;
  // The caller owns the new element. Its constructor takes the reader as an untyped, non-const
  // pointer, hence the two casts.
  element = new (std::nothrow)
      CC5ConstraintElementInside(family, m_node, const_cast<void*>(static_cast<const void*>(m_reader)));
  return 1;
}

int CC5ConstraintInside::GetElement(int index, CC5ConstraintElement*& element) const {
  // A reference to a base class pointer cannot bind to a pointer of the derived type, so the
  // element goes through a local variable and is converted on assignment.
  CC5ConstraintElementInside* made = nullptr;
  const int result = GetElement(index, made);
  element = made;
  return result;
}

// Hands out a malloc array with the id of the component behind each connector, to be released with
// free. The array's length is not returned; for kind 10 GetElementCount gives it.
int CC5ConstraintInside::GetFixedComponents(int*& ids) const {
  ids = nullptr;
  if (m_kind != 8 && m_kind != 10) return 19;
  if (m_constraint == nullptr) return 4;
  if (CC5SpecObject::FindAttribute(m_connector, "_ToConnectorsFamily") == nullptr) return 5;
  const CC5SpecObject* family = FirstObject(m_connector, "_ToConnectorsFamily");
  const CC5SpecValSpecObject* connectors = ObjectList(family, "_ToConnectors");
  // An empty connector list is refused here, so the allocation below always has a size above 0.
  if (family == nullptr || ListCount(connectors) < 1) return 0;
  const int n = connectors->GetCount();
  int* out = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(n)));
  if (out == nullptr) return 0;
  for (int i = 0; i < n; ++i) {
    // The connector's owner is the spec object whose tag identifies the component under this node.
    const CC5SpecObject* owner = CC5SpecObject::GetOwner(CC5SpecValSpecObject::GetAt(connectors, i));
    CC5ProdAsm* component = m_node != nullptr ? m_node->FindComponentByTag(CC5SpecObject::GetTag(owner)) : nullptr;
    if (component == nullptr) {
      // A connector without component ends the call; nothing is handed out.
      std::free(out);
      return 0;
    }
    out[i] = component->GetOwnId();
  }
  // Assigned only after the loop, so the caller sees either the complete array or null.
  ids = out;
  return 1;
}
