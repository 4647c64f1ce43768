/*
 * Fills and reads one feature object and keeps the links between objects countable from the
 * target's side. Setters with an ownership rule take heap records, attributes, values and byte
 * arrays over, and free them when there is no object to hold them. Lookups run from a name to an
 * attribute, then to its value, whose kind is tested before it is cast; the activity, display name
 * and parameter queries are built on that path. An object's type is not its own field but that of
 * its type object, so IdentifyType must have run on the type object before family and code mean
 * anything. Type, reference and third links also enter the object in the target's referrer list,
 * which removes entries lazily.
 */
#include "reader/spec/CC5SpecObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/CC5CatalogueLookup.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

inline constexpr int kObjectOffsetCount = 10;

// Two null names do not match, so a nameless item is never found by asking for null.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

CC5SpecObject::CC5SpecObject(void* owningDocument, int documentFlag, int keepOffsets)
    : m_document(owningDocument), m_documentFlag(documentFlag) {
  // The trailing parentheses zero the array. Without keepOffsets the pointer stays null, and that
  // null is what GetOffsets hands out.
  if (keepOffsets == 1) m_offsets = new std::int32_t[kObjectOffsetCount]();
}

// Frees what the object owns. Names and other texts are plain pointers held elsewhere, and linked
// objects, the owner and the collected parameters are only referred to, so none of them is deleted
// here.
CC5SpecObject::~CC5SpecObject() {
  if (m_literal != nullptr && m_literal->NeedsDestroying()) delete m_literal;
  delete[] m_offsets;
  // Arena attributes that hold nothing of their own go with the arena.
  for (int i = 0; i < m_attributes.Count(); ++i) {
    CC5SpecAttribute* a = m_attributes.GetAt(i);
    if (a != nullptr && a->NeedsDestroying()) delete a;
  }
  for (int i = 0; i < m_properties.Count(); ++i) delete m_properties.GetAt(i, nullptr);
  for (int i = 0; i < m_dataBlocks.Count(); ++i) delete m_dataBlocks.GetAt(i, nullptr);
  // A set bit in m_arenaLinks means the record's memory belongs to the arena, so deleting it here
  // would free memory the heap never gave out. Bit 2 guards the secondary link and bit 1 the
  // external one.
  if ((m_arenaLinks & 2) == 0) delete m_secondaryLink;
  if ((m_arenaLinks & 1) == 0) delete m_externalLink;
  delete m_rawTag;
  if (m_typeRecordOwned) delete m_typeRecord;
  // CC5SpecIdList has no destructor of its own, so its bytes must go before the list that points
  // to them.
  if (m_idList != nullptr) delete m_idList->bytes;
  delete m_idList;
}

// Reads m_family of the type object, not of o. An object without a type object and a negative
// stored family both answer the unknown family.
int CC5SpecObject::GetTypeFamily(const CC5SpecObject* o) {
  if (o == nullptr || o->m_typeObject == nullptr) return kCC5FamilyUnknown;
  const int family = o->m_typeObject->m_family;
  return family < 0 ? kCC5FamilyUnknown : family;
}

int CC5SpecObject::GetTypeCode(const CC5SpecObject* o) {
  if (o == nullptr || o->m_typeObject == nullptr) return -1;
  const int code = o->m_typeObject->m_code;
  // The limit itself passes here, while GetTypeName turns it away because it needs a code strictly
  // below the limit.
  return code >= 0 && code <= kCC5TypeCodeLimit ? code : -1;
}

// An object with no type object counts as (kCC5FamilyUnknown, -1), so asking for exactly that pair
// answers true for it. A null object is false for every pair.
bool CC5SpecObject::IsOfType(const CC5SpecObject* o, int family, int typeCode) {
  return o != nullptr && GetTypeFamily(o) == family && GetTypeCode(o) == typeCode;
}

const char* CC5SpecObject::GetTypeName(const CC5SpecObject* o) {
  if (o == nullptr) return nullptr;
  const int family = GetTypeFamily(o);
  const int code = GetTypeCode(o);
  if (family >= kCC5CatalogueFamilies || code < 0 || code >= kCC5TypeCodeLimit) return nullptr;
  return CC5CatalogueTypeName(family, code);
}

// The two empty answers differ: -1 for a null object, 0 for an object without a list or an index
// outside it.
std::int32_t CC5SpecObject::GetIdListItem(const CC5SpecObject* o, int i) {
  if (o == nullptr) return -1;
  return o->m_idList != nullptr ? o->m_idList->ids.GetAt(i, 0) : 0;
}

int CC5SpecObject::GetIdListCount(const CC5SpecObject* o) {
  return o != nullptr && o->m_idList != nullptr ? o->m_idList->ids.Count() : 0;
}

const char* CC5SpecObject::GetIdListText(const CC5SpecObject* o) {
  return o != nullptr && o->m_idList != nullptr ? o->m_idList->text : nullptr;
}

CUtByteArray* CC5SpecObject::GetIdListBytes(const CC5SpecObject* o) {
  return o != nullptr && o->m_idList != nullptr ? o->m_idList->bytes : nullptr;
}

CC5SpecAttribute* CC5SpecObject::FindAttribute(const CC5SpecObject* o, const char* name) {
  if (o == nullptr || name == nullptr) return nullptr;
  return FindAttribute(o, name, CC5SpecNameKey(name));
}

// Walks the keys beside the attributes and touches an attribute only where its key matches. The
// key must be CC5SpecNameKey of the same name, or the attribute is missed even though its name is
// equal. Different names may share a key, which is why the name is still compared.
CC5SpecAttribute* CC5SpecObject::FindAttribute(const CC5SpecObject* o, const char* name, std::uint32_t key) {
  if (o == nullptr || name == nullptr) return nullptr;
  // Names are compared only where the keys agree.
  const std::uint32_t* keys = o->m_attributes.Keys();
  for (int i = 0; i < o->m_attributes.Count(); ++i) {
    if (keys[i] != key) continue;
    CC5SpecAttribute* a = o->m_attributes.GetAt(i);
    // Names read from one stream share the table's text: equal pointers
    // need no compare.
    const char* own = CC5SpecAttribute::GetName(a);
    if (own == name || (own != nullptr && std::strcmp(own, name) == 0)) return a;
  }
  return nullptr;
}

// A missing attribute or a value of another kind ends at the kind test, which must stay ahead of
// the cast.
CC5SpecObject* CC5SpecObject::GetAttributeObject(const CC5SpecObject* o, const char* name, int i) {
  const CC5SpecVal* value = CC5SpecAttribute::GetValue(FindAttribute(o, name));
  if (CC5SpecVal::GetKind(value) != kCC5SpecValSpecObject) return nullptr;
  return CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(value), i);
}

// The -1 for "no value" can also be a stored -1, so a caller that must tell them apart has to use
// GetAttributeValue. Only element 0 of a longer list is read.
void CC5SpecObject::GetAttributeInt(const CC5SpecObject* o, const char* name, std::int32_t* out) {
  if (o == nullptr || out == nullptr) return;
  const CC5SpecVal* value = CC5SpecAttribute::GetValue(FindAttribute(o, name));
  *out = CC5SpecVal::GetKind(value) == kCC5SpecValInt && value->GetCount() > 0
             ? CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(value), 0)
             : -1;
}

void CC5SpecObject::GetAttributeReal(const CC5SpecObject* o, const char* name, double* out) {
  if (o == nullptr || out == nullptr) return;
  const CC5SpecVal* value = CC5SpecAttribute::GetValue(FindAttribute(o, name));
  *out = CC5SpecVal::GetKind(value) == kCC5SpecValDouble && value->GetCount() > 0
             ? CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(value), 0)
             : -1.0;
}

// The value goes to out even when its kind is not the one asked for, so the returned count, not a
// non-null out, tells the caller that a cast to that kind is right.
int CC5SpecObject::GetAttributeValue(const CC5SpecObject* o, const char* name, int kind, CC5SpecVal** out) {
  if (o == nullptr) return 0;
  CC5SpecVal* value = CC5SpecAttribute::GetValue(FindAttribute(o, name));
  if (out != nullptr) *out = value;
  return CC5SpecVal::GetKind(value) == kind ? CC5SpecVal::GetCount(value) : 0;
}

// The literal is shown only while the record kind says literal. A value set on an object of
// another record kind stays stored and owned, but is not visible here.
CC5SpecVal* CC5SpecObject::GetLiteralValue(const CC5SpecObject* o) {
  return o != nullptr && o->m_recordKind == kCC5RecordLiteral ? o->m_literal : nullptr;
}

CC5SpecProperty* CC5SpecObject::FindProperty(const CC5SpecObject* o, const char* name) {
  if (o == nullptr || name == nullptr) return nullptr;
  for (int i = 0; i < o->m_properties.Count(); ++i) {
    CC5SpecProperty* p = o->m_properties.GetAt(i, nullptr);
    const char* own = CC5SpecProperty::GetName(p);
    if (own == nullptr) return nullptr;
    if (std::strcmp(own, name) == 0) return p;
  }
  return nullptr;
}

// Unlike FindProperty, a nameless block is passed over and the search goes on.
CC5SpecDataBlock* CC5SpecObject::FindDataBlock(const CC5SpecObject* o, const char* name) {
  if (o == nullptr || name == nullptr) return nullptr;
  for (int i = 0; i < o->m_dataBlocks.Count(); ++i) {
    CC5SpecDataBlock* b = o->m_dataBlocks.GetAt(i, nullptr);
    if (SameName(CC5SpecDataBlock::GetName(b), name)) return b;
  }
  return nullptr;
}

bool CC5SpecObject::IsBooleanOperation(const CC5SpecObject* o) {
  const int code = GetTypeCode(o);
  return o != nullptr && GetTypeFamily(o) == 9 && code >= 47 && code <= 51;
}

// Starts at the owner, so an object that is itself a body gets the body above it, not its own tag.
std::int32_t CC5SpecObject::GetOwningBodyTag(const CC5SpecObject* o) {
  if (o == nullptr) return 0;
  // A cyclic owner chain read from a file ends after as many steps as the block has objects.
  const int limit = o->m_block != nullptr ? CC5SpecBlock::GetObjectCount(o->m_block) : 1;
  const CC5SpecObject* at = o->m_owner;
  // The step test lets one more owner through than the limit. With no block the limit is 1, so the
  // owner and the owner's owner are looked at and then the climb ends.
  for (int step = 0; at != nullptr && step <= limit; ++step, at = at->m_owner) {
    const int code = GetTypeCode(at);
    if (GetTypeFamily(at) == 8 && (code == 62 || code == 77 || code == 106)) return at->m_tag;
  }
  return 0;
}

// Type (8, 77) is accepted as an owning body but not as the object itself: an object of that type
// answers with the body above it.
std::int32_t CC5SpecObject::GetBodyTag(const CC5SpecObject* o) {
  if (o == nullptr) return -1;
  const int code = GetTypeCode(o);
  if (GetTypeFamily(o) == 8 && (code == 62 || code == 106)) return o->m_tag;
  const std::int32_t tag = GetOwningBodyTag(o);
  // GetOwningBodyTag uses 0 for "none", which becomes -1 here. A body whose tag is 0 therefore
  // also reads as none.
  return tag == 0 ? -1 : tag;
}

// Takes record over in every case, also when o is null. Setting the record already held leaves it
// alive, because the delete is skipped for the same pointer.
void CC5SpecObject::SetRawTagRecord(CC5SpecObject* o, CUtByteBlock* record) {
  if (o == nullptr) { delete record; return; }
  if (o->m_rawTag != record) delete o->m_rawTag;
  o->m_rawTag = record;
}

void CC5SpecObject::SetExternalLink(CC5SpecObject* o, CUtByteBlock* record) { SetExternalLink(o, record, false); }

// Shared by both link setters; slot picks the member and bit says where its ownership is noted. A
// heap record is taken over even when o is null, while an arena record is left to its arena.
// Passing the record already held returns early and leaves its ownership bit as it was.
void CC5SpecObject::SetLinkRecord(CC5SpecObject* o, CUtByteBlock* CC5SpecObject::*slot, std::uint8_t bit,
                                  CUtByteBlock* record, bool arena) {
  if (o == nullptr) {
    if (!arena) delete record;
    return;
  }
  if (o->*slot == record) return;
  // The bit still describes the old record here, so this test must come before the bit is
  // rewritten below.
  if ((o->m_arenaLinks & bit) == 0) delete (o->*slot);
  o->*slot = record;
  // Changes only this slot's bit. With both links in the arena the field is 3; a heap record for
  // the external link gives 3 & ~1 = 2, and the secondary link stays marked.
  o->m_arenaLinks = static_cast<std::uint8_t>(arena ? o->m_arenaLinks | bit : o->m_arenaLinks & ~bit);
}

void CC5SpecObject::SetExternalLink(CC5SpecObject* o, CUtByteBlock* record, bool arena) {
  SetLinkRecord(o, &CC5SpecObject::m_externalLink, 1, record, arena);
}

void CC5SpecObject::SetSecondaryLink(CC5SpecObject* o, CUtByteBlock* record) { SetSecondaryLink(o, record, false); }

void CC5SpecObject::SetSecondaryLink(CC5SpecObject* o, CUtByteBlock* record, bool arena) {
  SetLinkRecord(o, &CC5SpecObject::m_secondaryLink, 2, record, arena);
}

// A record that is not owned must outlive the object, which only points to it. Setting the same
// record again frees nothing but does take the new ownership flag.
void CC5SpecObject::SetTypeDescriptorRecord(CC5SpecObject* o, CUtByteBlock* record, bool owned) {
  if (o == nullptr) {
    if (owned) delete record;
    return;
  }
  if (o->m_typeRecordOwned && o->m_typeRecord != record) delete o->m_typeRecord;
  o->m_typeRecord = record;
  o->m_typeRecordOwned = owned;
}

// The flag is needed beside the bytes so that an identifier of sixteen zeros still counts as read.
void CC5SpecObject::SetRawIdentifier(CC5SpecObject* o, const unsigned char* id) {
  if (o == nullptr || id == nullptr) return;
  std::memcpy(o->m_rawId, id, sizeof o->m_rawId);
  o->m_hasRawId = true;
}

// The list is made by whichever of the three list setters comes first, so they may be called in
// any order and an object without such data carries only a null pointer.
void CC5SpecObject::SetIdListBytes(CC5SpecObject* o, CUtByteArray* bytes) {
  if (o == nullptr) { delete bytes; return; }
  if (o->m_idList == nullptr) o->m_idList = new CC5SpecIdList;
  if (o->m_idList->bytes != bytes) delete o->m_idList->bytes;
  o->m_idList->bytes = bytes;
}

void CC5SpecObject::SetIdListText(CC5SpecObject* o, const char* text) {
  if (o == nullptr) return;
  if (o->m_idList == nullptr) o->m_idList = new CC5SpecIdList;
  o->m_idList->text = text;
}

void CC5SpecObject::AppendIdListItem(CC5SpecObject* o, std::int32_t id) {
  if (o == nullptr) return;
  if (o->m_idList == nullptr) o->m_idList = new CC5SpecIdList;
  o->m_idList->ids.Append(id);
}

void CC5SpecObject::AddAttribute(CC5SpecObject* o, CC5SpecAttribute* a) {
  AddAttribute(o, a, CC5SpecNameKey(CC5SpecAttribute::GetName(a)));
}

// Takes a over. When the list refuses it, or o is null, it is deleted at once, so a caller must
// not use the pointer afterwards unless it knows the attribute was listed.
void CC5SpecObject::AddAttribute(CC5SpecObject* o, CC5SpecAttribute* a, std::uint32_t key) {
  if (o == nullptr || a == nullptr || !o->m_attributes.Append(a, key)) {
    delete a;
    return;
  }
  // The holder lets the attribute report a later change of its name, which must reach
  // RenameAttribute.
  a->SetHolder(o);
}

// FindAttribute skips an attribute whose stored key differs, so after a rename the old key would
// hide the new name. An attribute that is not listed here changes nothing.
void CC5SpecObject::RenameAttribute(CC5SpecObject* o, const CC5SpecAttribute* a) {
  if (o == nullptr) return;
  for (int i = 0; i < o->m_attributes.Count(); ++i)
    if (o->m_attributes.GetAt(i) == a) o->m_attributes.SetKey(i, CC5SpecNameKey(CC5SpecAttribute::GetName(a)));
}

void CC5SpecObject::AddProperty(CC5SpecObject* o, CC5SpecProperty* p) {
  if (o == nullptr || p == nullptr) { delete p; return; }
  o->m_properties.Append(p);
}

void CC5SpecObject::AddDataBlock(CC5SpecObject* o, CC5SpecDataBlock* b) {
  if (o == nullptr || b == nullptr) { delete b; return; }
  o->m_dataBlocks.Append(b);
}

// The first name wins; later calls are ignored. The pointer is stored, not copied, so the text
// must outlive the object.
void CC5SpecObject::SetLiteralTypeName(CC5SpecObject* o, const char* v) {
  if (o == nullptr || o->m_literalTypeName != nullptr) return;
  o->m_literalTypeName = v;
  o->m_ownTypeName = 1;
}

// Takes v over, also when o is null. GetLiteralValue shows it only once the record kind is set to
// literal.
void CC5SpecObject::SetLiteralValue(CC5SpecObject* o, CC5SpecVal* v) {
  if (o == nullptr) { delete v; return; }
  if (o->m_literal != v) delete o->m_literal;
  o->m_literal = v;
}

// Per object its first live slot and its last slot; per slot the next slot of
// the same object.
struct CC5SpecReferrers::SlotIndex {
  // The largest size_t marks the end of a chain; it can never be a real slot.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::unordered_map<const CC5SpecObject*, std::pair<std::size_t, std::size_t>> slots;
  std::vector<std::size_t> next;

  // Hangs slot behind the object's last one, so slots must arrive in ascending order for the chain
  // to give the first entry first. If A sits in slots 0 and 2, its pair is (0, 2) and next[0] is
  // 2.
  void Add(const CC5SpecObject* o, std::size_t slot) {
    if (next.size() <= slot) next.resize(slot + 1, kNone);
    auto [it, inserted] = slots.try_emplace(o, slot, slot);
    if (!inserted) {
      next[it->second.second] = slot;
      it->second.second = slot;
    }
  }
};

// The listed objects are not owned; only the index is freed.
CC5SpecReferrers::~CC5SpecReferrers() { delete m_index; }

void CC5SpecReferrers::Append(CC5SpecObject* o) {
  // Room for a few at once: most lists stay that short.
  if (m_items.capacity() == 0) m_items.reserve(4);
  m_items.push_back(o);
  // Once an index exists each append must enter it, because RemoveFirst then trusts it alone and
  // would report the new entry as not listed.
  if (m_index != nullptr) m_index->Add(o, m_items.size() - 1);
}

// Built from the live slots only, in ascending order as Add needs. The next array gets its full
// size first so that it does not grow slot by slot.
void CC5SpecReferrers::BuildIndex() const {
  delete m_index;
  m_index = new SlotIndex();
  m_index->next.assign(m_items.size(), SlotIndex::kNone);
  for (std::size_t i = m_head; i < m_items.size(); ++i)
    if (m_items[i] != nullptr) m_index->Add(m_items[i], i);
}

// Moves the live entries to the front, keeping their order, so that a position maps straight to a
// slot. It is const because GetAt calls it on a read; the fields it changes are mutable.
void CC5SpecReferrers::Compact() const {
  std::size_t out = 0;
  for (std::size_t i = m_head; i < m_items.size(); ++i)
    if (m_items[i] != nullptr) m_items[out++] = m_items[i];
  m_items.resize(out);
  m_head = 0;
  m_dead = 0;
  // The entries have moved, so every slot number in the index is stale. The index is built again
  // only when another far search asks for it.
  delete m_index;
  m_index = nullptr;
}

// Moves the head past removed entries so that it rests on a live one. Each null passed leaves
// m_dead, because Count already subtracts it through m_head and would otherwise subtract it twice.
void CC5SpecReferrers::SkipDeadHead() const {
  while (m_head < m_items.size() && m_items[m_head] == nullptr) {
    ++m_head;
    --m_dead;
  }
  if (m_head == m_items.size()) {
    m_items.clear();
    m_head = 0;
    m_dead = 0;
    delete m_index;
    m_index = nullptr;
  } else if (m_head >= 64 && 2 * m_head >= m_items.size()) {
    // Waiting until half the array is behind the head keeps the copying small against the removals
    // that led to it. With 200 slots a head at 64 does nothing yet; at 100 it compacts.
    Compact();
  }
}

// Takes out the oldest entry of o and leaves its other links listed. For [A, B, A], removing A
// moves the head to slot 1 and Count gives 3 - 1 - 0 = 2; removing A again marks slot 2, and Count
// gives 3 - 1 - 1 = 1.
bool CC5SpecReferrers::RemoveFirst(const CC5SpecObject* o) {
  if (o == nullptr) return false;
  std::size_t slot = SlotIndex::kNone;
  if (m_index != nullptr) {
    auto it = m_index->slots.find(o);
    if (it == m_index->slots.end()) return false;
    slot = it->second.first;
    const std::size_t next = m_index->next[slot];
    // The last entry of an object takes the object out of the map, so a later removal answers
    // false instead of following an emptied slot.
    if (next == SlotIndex::kNone) m_index->slots.erase(it);
    else it->second.first = next;
  } else {
    std::size_t i = m_head;
    while (i < m_items.size() && m_items[i] != o) ++i;
    if (i == m_items.size()) return false;
    slot = i;
    // A removal far from the head: later ones go through the index.
    if (i - m_head > 32) {
      // The slot must be cleared before BuildIndex runs, or the index would list the removed
      // entry.
      m_items[slot] = nullptr;
      ++m_dead;
      BuildIndex();
      SkipDeadHead();
      return true;
    }
  }
  m_items[slot] = nullptr;
  ++m_dead;
  // Removing the head entry moves the head on; a gap further in is only counted until 64 gaps make
  // up at least half of the slots from the head, such as 64 of 128.
  if (slot == m_head) SkipDeadHead();
  else if (m_dead >= 64 && 2 * m_dead >= m_items.size() - m_head) Compact();
  return true;
}

void CC5SpecObject::Unlink(CC5SpecObject* self, CC5SpecObject* previous) {
  if (previous == nullptr) return;
  previous->m_referrers.RemoveFirst(self);
}

// An object that links to itself is not listed as its own referrer. Unlink on such a link finds no
// entry and changes nothing.
void CC5SpecObject::Link(CC5SpecObject* self, CC5SpecObject* target) {
  if (target != nullptr && target != self) target->m_referrers.Append(self);
}

void CC5SpecObject::SetTypeObject(CC5SpecObject* o, CC5SpecObject* target) {
  if (o == nullptr) return;
  if (o->m_typeObject != o->m_reference) Unlink(o, o->m_typeObject);
  o->m_typeObject = target;
  Link(o, target);
}

void CC5SpecObject::SetReference(CC5SpecObject* o, CC5SpecObject* target) {
  if (o == nullptr) return;
  if (o->m_reference != o->m_typeObject) Unlink(o, o->m_reference);
  o->m_reference = target;
  Link(o, target);
}

// The old target is reached through m_thirdLink, so the unlinking must come before the store.
// Setting the same target again moves one entry of o to the end of that target's list.
void CC5SpecObject::SetThirdLink(CC5SpecObject* o, CC5SpecObject* target) {
  if (o == nullptr) return;
  Unlink(o, o->m_thirdLink);
  o->m_thirdLink = target;
  Link(o, target);
}

// Stores family and code on o itself, while the getters read them through m_typeObject, so this
// belongs on the object that serves as a type. Each early return leaves a family without a
// catalogue and m_code as it was.
void CC5SpecObject::IdentifyType(CC5SpecObject* o, int referenceNumber, int release, bool broken) {
  if (o == nullptr) return;
  if (broken) {
    o->m_family = kCC5FamilyBroken;
    return;
  }
  o->m_family = kCC5FamilyUnknown;
  const CUtByteArray* record = CUtByteBlock::GetArray(o->m_typeRecord);
  if (record == nullptr) return;
  const unsigned char* bytes = record->data;
  const int length = record->length;
  // An identifier of zeros names its catalogue through the document's
  // properties by the reference number; no answer keeps family 37.
  int family = kCC5FamilyUnknown;
  // Two ways to a family: a zero identifier is looked up by reference number, any other is read
  // from the record's own bytes.
  if (CC5CatalogueIdentifierIsEmpty(bytes, length)) {
    const unsigned char* identifier = CC5LookupCatalogue(referenceNumber);
    if (identifier == nullptr) return;
    family = CC5CatalogueFindFamily(identifier);
  } else {
    family = CC5CatalogueDescriptorFamily(bytes, length);
  }
  o->m_family = family;
  // Only a known family has a code table to look in, so the unknown family stops here.
  if (family >= kCC5FamilyUnknown) return;
  o->m_code = CC5CatalogueDescriptorCode(family, bytes, length, release);
}

// The sources are asked in a fixed order. "UdfActivity" decides alone when present; otherwise the
// mere presence of "_MechModInactiveResultOUT" means inactive; then comes the object behind
// "Activity"; last, a plain integer in one of the three activity attributes. When none gives an
// answer the object counts as active.
int CC5SpecObject::GetActivity(const CC5SpecObject* o) {
  if (o == nullptr) return 1;
  // The five attributes asked below, each the first of its name, found in one
  // pass over the object's attributes.
  const CC5SpecAttribute* udf = nullptr;
  const CC5SpecAttribute* inactive = nullptr;
  const CC5SpecAttribute* activity = nullptr;
  const CC5SpecAttribute* newActivity = nullptr;
  const CC5SpecAttribute* activity2 = nullptr;
  static constexpr const char* kNames[] = {"UdfActivity", "_MechModInactiveResultOUT", "Activity", "NewActivity",
                                           "Activity2"};
  static constexpr std::uint32_t kKeys[] = {CC5SpecNameKey(kNames[0]), CC5SpecNameKey(kNames[1]),
                                            CC5SpecNameKey(kNames[2]), CC5SpecNameKey(kNames[3]),
                                            CC5SpecNameKey(kNames[4])};
  const CC5SpecAttribute** slots[] = {&udf, &inactive, &activity, &newActivity, &activity2};
  const std::uint32_t* keys = o->m_attributes.Keys();
  for (int i = 0; i < o->m_attributes.Count(); ++i) {
    // Only a matching key leads to the attribute and its name.
    for (int k = 0; k < 5; ++k) {
      // A filled slot is not overwritten, which keeps the first attribute of a name when it occurs
      // twice.
      if (keys[i] != kKeys[k] || *slots[k] != nullptr) continue;
      const CC5SpecAttribute* a = o->m_attributes.GetAt(i);
      // Keys of different names can agree, so the name decides; a mismatch leaves the slot open
      // for a later attribute.
      if (SameName(CC5SpecAttribute::GetName(a), kNames[k])) *slots[k] = a;
    }
  }
  const auto firstObject = [](const CC5SpecAttribute* a) -> const CC5SpecObject* {
    const CC5SpecVal* value = CC5SpecAttribute::GetValue(a);
    if (CC5SpecVal::GetKind(value) != kCC5SpecValSpecObject) return nullptr;
    return CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(value), 0);
  };
  const CC5SpecObject* literal = nullptr;
  if (udf != nullptr) {
    literal = firstObject(udf);
    if (literal == nullptr) return 1;
  } else {
    if (inactive != nullptr) return 0;
    literal = firstObject(activity);
    if (literal == nullptr) {
      for (const CC5SpecAttribute* a : {activity, newActivity, activity2}) {
        const CC5SpecVal* value = CC5SpecAttribute::GetValue(a);
        // Only a list of exactly one integer counts, and its value is returned as stored, without
        // the shift used for literals below. Any other value passes the question to the next
        // attribute.
        if (CC5SpecVal::GetKind(value) == kCC5SpecValInt && value->GetCount() == 1) {
          return CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(value), 0);
        }
      }
      return 1;
    }
  }
  const CC5SpecVal* value = GetLiteralValue(literal);
  if (CC5SpecVal::GetKind(value) != kCC5SpecValInt || value->GetCount() < 1) return 1;
  const std::int32_t stored = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(value), 0);
  // A literal stores the state one higher: 2 gives 1 (active), 1 gives 0 (inactive), and 0 means
  // nothing was set, which counts as active.
  return stored == 0 ? 1 : stored - 1;
}

namespace {

char* NameDotNumber(const char* name, std::int32_t number) {
  // The 16 extra bytes hold the dot, up to 11 characters of a 32-bit number such as -2147483648,
  // and the closing zero: 13 at most.
  const std::size_t n = std::strlen(name) + 16;
  char* text = static_cast<char*>(std::malloc(n));
  if (text != nullptr) std::snprintf(text, n, "%s.%d", name, number);
  return text;
}

}  // namespace

char* CC5SpecObject::GetDefaultName(const CC5SpecObject* o) {
  if (o == nullptr || o->m_name == nullptr) return nullptr;
  return NameDotNumber(o->m_name, o->m_instanceNumber);
}

char* CC5SpecObject::GetBodyDisplayName(const CC5SpecObject* o) {
  if (o == nullptr || o->m_name == nullptr) return nullptr;
  // An alias is returned as it stands, with no instance number added. An empty list or a failed
  // copy falls through to the built names.
  const CC5SpecVal* alias = CC5SpecAttribute::GetValue(FindAttribute(o, "MMAlias"));
  if (CC5SpecVal::GetKind(alias) == kCC5SpecValString && alias->GetCount() > 0) {
    char* copy = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(alias), 0);
    if (copy != nullptr) return copy;
  }
  // Without a document the part block is the object's own block when it holds a part container.
  const CC5SpecBlock* block = o->m_block;
  if (o->m_documentFlag == 0 && block != nullptr && CC5SpecBlock::GetStream(block) != nullptr &&
      CC5SpecBlock::GetStream(block)->GetContainerKind() == kCC5PartContainer &&
      CC5SpecBlock::GetMainTool(block) != nullptr && GetTag(CC5SpecBlock::GetMainTool(block)) == o->m_tag) {
    // Nine bytes are the eight letters and the closing zero. It is allocated, though constant,
    // because the caller frees whatever this method returns.
    char* text = static_cast<char*>(std::malloc(9));
    if (text != nullptr) std::memcpy(text, "PartBody", 9);
    return text;
  }
  const bool body = std::strcmp(o->m_name, "MechanicalTool") == 0 || std::strcmp(o->m_name, "HybridBody") == 0;
  // A "HybridBody" with instance number 2 becomes "Body.2", while any other name is kept, so "Pad"
  // with 3 becomes "Pad.3".
  return NameDotNumber(body ? "Body" : o->m_name, o->m_instanceNumber);
}

// Must run before GetParameter, which reads the list filled here. Without "_FtrList" it returns
// before the list is cleared, so parameters collected earlier stay. An "_FtrList" that holds no
// objects still answers 1, with a count of 0.
int CC5SpecObject::CollectParameters(CC5SpecObject* o, int* count) {
  if (o == nullptr || FindAttribute(o, "_FtrList") == nullptr) {
    if (count != nullptr) *count = -1;
    return 0;
  }
  o->m_parameters.Clear();
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(FindAttribute(o, "_FtrList"));
  if (CC5SpecVal::GetKind(list) == kCC5SpecValSpecObject) {
    const auto* objects = static_cast<const CC5SpecValSpecObject*>(list);
    for (int i = 0; i < objects->GetCount(); ++i) {
      CC5SpecObject* element = CC5SpecValSpecObject::GetAt(objects, i);
      // Positions count the kept elements only: families 5, 8, 5 give parameters 0 and 1. The
      // elements are borrowed, not owned.
      if (element != nullptr && GetTypeFamily(element) == 5) o->m_parameters.Append(element);
    }
  }
  if (count != nullptr) *count = o->m_parameters.Count();
  return 1;
}

// The outputs are cleared first, so each early return leaves a defined state. A return of 1 does
// not promise an array: a kind mismatch or a failed allocation also answers 1, with a count of 0.
int CC5SpecObject::GetParameter(const CC5SpecObject* o, int index, char** name, int* kind, int* count, void** values) {
  if (count != nullptr) *count = 0;
  if (kind != nullptr) *kind = 0;
  if (values != nullptr) *values = nullptr;
  if (name != nullptr) *name = nullptr;
  if (o == nullptr) return 0;
  const CC5SpecObject* p = o->m_parameters.GetAt(index, nullptr);
  if (p == nullptr) return 0;
  if (name != nullptr) {
    // The "name" attribute comes before the object's own name. The copy is handed out before the
    // value is checked, so the caller may have a name to free even when the answer is 0.
    const CC5SpecVal* own = CC5SpecAttribute::GetValue(FindAttribute(p, "name"));
    char* copy = nullptr;
    if (CC5SpecVal::GetKind(own) == kCC5SpecValString && own->GetCount() > 0) {
      copy = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(own), 0);
    }
    if (copy == nullptr && p->m_name != nullptr) {
      copy = static_cast<char*>(std::malloc(std::strlen(p->m_name) + 1));
      if (copy != nullptr) std::strcpy(copy, p->m_name);
    }
    *name = copy;
  }
  const CC5SpecVal* literal = GetLiteralValue(p);
  const char* type = GetTypeName(p);
  if (CC5SpecVal::GetCount(literal) < 1 || type == nullptr) return 0;
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(FindAttribute(p, "ListOfValues"));
  const bool withList = FindAttribute(p, "ListOfValues") != nullptr;
  const int listCount = CC5SpecVal::GetCount(list);
  // A "ListOfValues" that is present but empty gives no values at all, not even the literal.
  if (withList && listCount == 0) return 1;
  // The literal takes place 0 and the list follows it, so a list of 3 gives 4 values and entry i
  // of the array is list element i - 1.
  const int n = withList ? listCount + 1 : 1;
  int made = 0;
  void* array = nullptr;
  if (std::strcmp(type, "LENGTH") == 0 || std::strcmp(type, "ANGLE") == 0 || std::strcmp(type, "Real") == 0) {
    if (CC5SpecVal::GetKind(literal) != kCC5SpecValDouble) return 1;
    // The kind is set before the list is checked, so a list of another kind leaves kind 1 with a
    // count of 0.
    if (kind != nullptr) *kind = 1;
    if (withList && CC5SpecVal::GetKind(list) != kCC5SpecValDouble) return 1;
    auto* d = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(n)));
    if (d == nullptr) return 1;
    d[0] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(literal), 0);
    for (int i = 1; i < n; ++i) d[i] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(list), i - 1);
    array = d;
    made = n;
  } else if (std::strcmp(type, "String") == 0) {
    if (CC5SpecVal::GetKind(literal) != kCC5SpecValString) return 1;
    if (kind != nullptr) *kind = 2;
    if (withList && CC5SpecVal::GetKind(list) != kCC5SpecValString) return 1;
    // The first text is copied before the array is made, so a failed array allocation has to free
    // it again.
    char* first = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(literal), 0);
    if (first == nullptr) return 1;
    auto* t = static_cast<char**>(std::malloc(sizeof(char*) * static_cast<std::size_t>(n)));
    if (t == nullptr) {
      std::free(first);
      return 1;
    }
    t[0] = first;
    // A copy that fails leaves a null entry in the array and does not lower the count.
    for (int i = 1; i < n; ++i) t[i] = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(list), i - 1);
    array = t;
    made = n;
  } else {
    if (CC5SpecVal::GetKind(literal) != kCC5SpecValInt) return 1;
    // Every other type name is read as an integer. Its list may hold doubles, which the cast below
    // cuts toward zero: 2.9 becomes 2.
    if (withList && CC5SpecVal::GetKind(list) != kCC5SpecValDouble && CC5SpecVal::GetKind(list) != kCC5SpecValInt) return 1;
    auto* v = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * static_cast<std::size_t>(n)));
    if (v == nullptr) return 1;
    v[0] = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(literal), 0);
    for (int i = 1; i < n; ++i) {
      v[i] = CC5SpecVal::GetKind(list) == kCC5SpecValDouble
                 ? static_cast<std::int32_t>(CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(list), i - 1))
                 : CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(list), i - 1);
    }
    array = v;
    made = n;
  }
  // The count is set only together with the array, so a caller that passes no values pointer sees
  // 0.
  if (values != nullptr) {
    *values = array;
    if (count != nullptr) *count = made;
  } else if (kind != nullptr && *kind == 2) {
    for (int i = 0; i < made; ++i) std::free(static_cast<char**>(array)[i]);
    std::free(array);
  } else {
    std::free(array);
  }
  return 1;
}
