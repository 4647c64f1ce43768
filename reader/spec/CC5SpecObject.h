// One object of a parsed feature container: a feature, a literal, a data
// object or a typed object with an identifier list. The parser fills it through
// the setters; the getters take the object as a pointer and answer a fixed
// empty value for null, so that callers chain them without testing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecArray.h"
#include "reader/spec/CC5SpecAttributeList.h"
#include "reader/spec/CC5SpecSmallList.h"

class CC5SpecAttribute;
class CC5SpecBlock;
class CC5SpecDataBlock;
class CC5SpecObject;
class CC5SpecProperty;
class CC5SpecVal;
class CUtByteArray;
class CUtByteBlock;

// Record kinds of the object header.
inline constexpr int kCC5RecordLiteral = 2;
inline constexpr int kCC5RecordDataObject = 3;
inline constexpr int kCC5RecordTypedObject = 8;

// The identifier list of a typed object: identifiers, a text and raw bytes.
struct CC5SpecIdList {
  CC5SpecArray<std::int32_t> ids;
  const char* text = nullptr;
  CUtByteArray* bytes = nullptr;
};

// The objects that link to an object, once per link, in the order the links
// were set. A removal takes the first entry of an object out by marking its
// slot; the marked slots are dropped before the list is read by position. A
// long list that is searched far keeps, per object, its slots in order, so a
// removal costs the same whatever the order the links are taken off in.
class CC5SpecReferrers {
public:
  CC5SpecReferrers() = default;
  CC5SpecReferrers(const CC5SpecReferrers&) = delete;
  CC5SpecReferrers& operator=(const CC5SpecReferrers&) = delete;
  ~CC5SpecReferrers();

  int Count() const { return static_cast<int>(m_items.size() - m_head - m_dead); }
  CC5SpecObject* GetAt(int i, CC5SpecObject* fallback) const {
    if (i < 0 || i >= Count()) return fallback;
    if (m_dead != 0) Compact();
    return m_items[m_head + static_cast<std::size_t>(i)];
  }
  void Append(CC5SpecObject* o);
  // Takes the first entry of o out; false when o is not listed.
  bool RemoveFirst(const CC5SpecObject* o);

private:
  struct SlotIndex;
  void Compact() const;
  void BuildIndex() const;
  void SkipDeadHead() const;

  // Slots before m_head are gone; null slots after it are removed entries.
  mutable std::vector<CC5SpecObject*> m_items;
  mutable std::size_t m_head = 0;
  mutable std::size_t m_dead = 0;
  mutable SlotIndex* m_index = nullptr;
};

class CC5SpecObject final : public CC5Object {
public:
  // keepOffsets 1 creates the ten stream positions, all 0.
  CC5SpecObject(void* owningDocument, int documentFlag, int keepOffsets);
  ~CC5SpecObject() override;
  CC5SpecObject(const CC5SpecObject&) = delete;
  // Objects a block parses live in its arena; delete frees heap ones only.
  static void operator delete(CC5SpecObject* o, std::destroying_delete_t) { CC5SpecArenaDelete(o); }
  void MarkArenaOwned() { m_arenaOwned = 1; }
  bool IsArenaOwned() const { return m_arenaOwned != 0; }
  CC5SpecObject& operator=(const CC5SpecObject&) = delete;

  static std::int32_t GetTag(const CC5SpecObject* o) { return o != nullptr ? o->m_tag : -1; }
  static const char* GetName(const CC5SpecObject* o) { return o != nullptr ? o->m_name : nullptr; }
  static const char* GetLateType(const CC5SpecObject* o) { return o != nullptr ? o->m_lateType : nullptr; }
  static const char* GetEarlyType(const CC5SpecObject* o) { return o != nullptr ? o->m_earlyType : nullptr; }
  static int GetRecordKind(const CC5SpecObject* o) { return o != nullptr ? o->m_recordKind : -1; }
  static CC5SpecBlock* GetBlock(const CC5SpecObject* o) { return o != nullptr ? o->m_block : nullptr; }
  static CC5SpecObject* GetOwner(const CC5SpecObject* o) { return o != nullptr ? o->m_owner : nullptr; }
  static CC5SpecObject* GetReference(const CC5SpecObject* o) { return o != nullptr ? o->m_reference : nullptr; }
  static std::int32_t GetReferenceTag(const CC5SpecObject* o) { return o != nullptr ? o->m_referenceTag : 0; }
  static CUtByteBlock* GetSecondaryLink(const CC5SpecObject* o) { return o != nullptr ? o->m_secondaryLink : nullptr; }
  static CUtByteBlock* GetExternalLink(const CC5SpecObject* o) { return o != nullptr ? o->m_externalLink : nullptr; }
  CC5SpecObject* GetThirdLink() const { return m_thirdLink; }
  std::int32_t GetLinkIndex() const { return m_linkIndex; }
  std::int32_t GetInstanceNumber() const { return m_instanceNumber; }
  std::int32_t GetUpdateStamp() const { return m_updateStamp; }
  static CC5SpecObject* GetTypeObject(const CC5SpecObject* o) { return o != nullptr ? o->m_typeObject : nullptr; }
  // Family and code are read from the type object.
  static int GetTypeFamily(const CC5SpecObject* o);
  static int GetTypeCode(const CC5SpecObject* o);
  static bool IsOfType(const CC5SpecObject* o, int family, int typeCode);
  // The catalogue name of (family, code); null for families 37 and 38, codes
  // above 2099 and empty entries.
  static const char* GetTypeName(const CC5SpecObject* o);
  static const char* GetCatalogueTypeName(const CC5SpecObject* o) { return GetTypeName(o); }
  static const char* GetBodyText(const CC5SpecObject* o) { return o != nullptr ? o->m_bodyText : nullptr; }
  static std::int32_t GetSecondTagWord(const CC5SpecObject* o) { return o != nullptr ? o->m_secondTagWord : 0; }
  static const char* GetLiteralTypeName(const CC5SpecObject* o) { return o != nullptr ? o->m_literalTypeName : nullptr; }
  static int IsDataObject(const CC5SpecObject* o) { return o != nullptr ? o->m_dataObject : -1; }
  static std::int32_t GetIntListItem(const CC5SpecObject* o, int i) { return o != nullptr ? o->m_intList.GetAt(i, 0) : 0; }
  static int GetIntListCount(const CC5SpecObject* o) { return o != nullptr ? o->m_intList.Count() : 0; }
  static std::int32_t GetIdListItem(const CC5SpecObject* o, int i);
  static int GetIdListCount(const CC5SpecObject* o);
  static const char* GetIdListText(const CC5SpecObject* o);
  static CUtByteArray* GetIdListBytes(const CC5SpecObject* o);
  static int GetAttributeCount(const CC5SpecObject* o) { return o != nullptr ? o->m_attributes.Count() : 0; }
  static CC5SpecAttribute* GetAttribute(const CC5SpecObject* o, int i) {
    return o != nullptr ? o->m_attributes.GetAt(i) : nullptr;
  }
  // The first attribute of that name (exact bytes; nameless attributes skipped).
  static CC5SpecAttribute* FindAttribute(const CC5SpecObject* o, const char* name);
  // The same with the name's key (CC5SpecNameKey) already computed.
  static CC5SpecAttribute* FindAttribute(const CC5SpecObject* o, const char* name, std::uint32_t key);
  // Where the keys of the attribute names sit, and the first attribute whose
  // key is key, its name not compared (for fetching ahead); null when none.
  static const void* GetAttributeKeyPlace(const CC5SpecObject* o) { return o != nullptr ? o->m_attributes.Keys() : nullptr; }
  static CC5SpecAttribute* GetAttributeByKey(const CC5SpecObject* o, std::uint32_t key) {
    if (o == nullptr) return nullptr;
    const std::uint32_t* keys = o->m_attributes.Keys();
    for (int i = 0; i < o->m_attributes.Count(); ++i)
      if (keys[i] == key) return o->m_attributes.GetAt(i);
    return nullptr;
  }
  // Element i of the named attribute's object list; null otherwise.
  static CC5SpecObject* GetAttributeObject(const CC5SpecObject* o, const char* name, int i);
  // out = the first element of a non-empty list of that kind, else -1; out
  // untouched for a null object.
  static void GetAttributeInt(const CC5SpecObject* o, const char* name, std::int32_t* out);
  static void GetAttributeReal(const CC5SpecObject* o, const char* name, double* out);
  // out = the named attribute's value (or null); its count when it has that
  // kind and is not empty, else 0.
  static int GetAttributeValue(const CC5SpecObject* o, const char* name, int kind, CC5SpecVal** out);
  static CC5SpecVal* GetLiteralValue(const CC5SpecObject* o);
  static int GetPropertyCount(const CC5SpecObject* o) { return o != nullptr ? o->m_properties.Count() : 0; }
  static CC5SpecProperty* GetProperty(const CC5SpecObject* o, int i) {
    return o != nullptr ? o->m_properties.GetAt(i, nullptr) : nullptr;
  }
  // Scans in order; a nameless property ends the search.
  static CC5SpecProperty* FindProperty(const CC5SpecObject* o, const char* name);
  static bool HasProperty(const CC5SpecObject* o, const char* name) { return FindProperty(o, name) != nullptr; }
  static int GetDataBlockCount(const CC5SpecObject* o) { return o != nullptr ? o->m_dataBlocks.Count() : 0; }
  static CC5SpecDataBlock* GetDataBlock(const CC5SpecObject* o, int i) {
    return o != nullptr ? o->m_dataBlocks.GetAt(i, nullptr) : nullptr;
  }
  static CC5SpecDataBlock* FindDataBlock(const CC5SpecObject* o, const char* name);
  // Where the data-block list sits in the object, and where it keeps its
  // pointers (null when empty), for fetching ahead.
  static const void* GetDataBlockListPlace(const CC5SpecObject* o) { return o != nullptr ? &o->m_dataBlocks : nullptr; }
  static const void* GetDataBlockSlots(const CC5SpecObject* o) { return o != nullptr ? o->m_dataBlocks.At(0) : nullptr; }
  static bool IsBooleanOperation(const CC5SpecObject* o);
  // The tag of the first owner of type (8, 62), (8, 77) or (8, 106); 0 at the
  // top. The climb stops after as many steps as the block has objects.
  static std::int32_t GetOwningBodyTag(const CC5SpecObject* o);
  // Its own tag for (8, 62) and (8, 106), else the owning body's; -1 for none.
  static std::int32_t GetBodyTag(const CC5SpecObject* o);
  // 1 active, 0 inactive, from "UdfActivity", "_MechModInactiveResultOUT" and
  // the activity attributes; 1 for a null object.
  static int GetActivity(const CC5SpecObject* o);
  // New texts (malloc, the caller frees): "MMAlias", "PartBody" for the part's
  // main tool, else the name ("Body" for the body types), "." and the instance
  // number; null for a null object or name.
  static char* GetBodyDisplayName(const CC5SpecObject* o);
  static char* GetDefaultName(const CC5SpecObject* o);
  // Enters the family-5 elements of "_FtrList" under 0, 1, 2 ...: 1 with their
  // count in out, or 0 with -1 for a null object or no "_FtrList".
  static int CollectParameters(CC5SpecObject* o, int* count);
  // Parameter i of the collected ones: a new name, its kind (1 double, 2 text,
  // 0 integer), the value count and a new array (malloc; texts malloc too) that
  // the caller frees. The count always matches the array handed out (0 without
  // one); a zero value counts. 0 for a missing parameter, value or type name.
  static int GetParameter(const CC5SpecObject* o, int index, char** name, int* kind, int* count, void** values);
  static const std::int32_t* GetOffsets(const CC5SpecObject* o) { return o != nullptr ? o->m_offsets : nullptr; }
  std::int32_t* GetOffsets() { return m_offsets; }
  static int GetDeclaredDataBlockCount(const CC5SpecObject* o) { return o != nullptr ? o->m_declaredBlocks : 0; }
  static const char* GetExtraText(const CC5SpecObject* o) { return o != nullptr ? o->m_extraText : nullptr; }
  static bool GetParseError(const CC5SpecObject* o) { return o != nullptr && o->m_parseError != 0; }
  static int GetLiteralFlags(const CC5SpecObject* o) { return o != nullptr ? o->m_literalFlags : 0; }
  // The 16 bytes of the object's identifier as read; null when none was read.
  static const unsigned char* GetRawIdentifier(const CC5SpecObject* o) {
    return o != nullptr && o->m_hasRawId ? o->m_rawId : nullptr;
  }
  static const CC5SpecReferrers* GetReferrers(const CC5SpecObject* o) {
    return o != nullptr ? &o->m_referrers : nullptr;
  }
  void* GetOwningDocument() const { return m_document; }
  int GetDocumentFlag() const { return m_documentFlag; }

  // Graphic attributes from the visual records: the object's own records, and
  // climbs over owners, the tool tree and product-structure parents. Every
  // climb stops after as many steps as the block has objects (null answer).
  // Own records: false (or output untouched) for a null object.
  static bool GetMeshColor(const CC5SpecObject* o, int rgb[3], bool climb);
  static bool GetMeshTransparency(const CC5SpecObject* o, int* value, bool climb);
  static bool GetMeshColorIfColorKind(const CC5SpecObject* o, int rgb[3]);
  static bool GetMeshAttr1Color(const CC5SpecObject* o, int rgb[3]);
  static bool GetLineRecordColor(const CC5SpecObject* o, int rgb[3]);
  static bool GetLineColor(const CC5SpecObject* o, int rgb[3]);
  static bool GetAssemblyColor(const CC5SpecObject* o, int rgb[3]);
  static bool HasAssemblyColor(const CC5SpecObject* o);
  static bool GetAnyColor(const CC5SpecObject* o, int rgb[3]);
  static bool GetMeshOrGlobalTransparency(const CC5SpecObject* o, int* value);
  // -1 none, 2 plain, 1 or 0 extended (the record's answer).
  static int GetAssemblyTransparency(const CC5SpecObject* o, int* value);
  static bool GetLayer(const CC5SpecObject* o, int* layer);
  static bool GetLayerChecked(const CC5SpecObject* o, int* layer);
  static bool GetFirstGlobalLayer(const CC5SpecObject* o, int* layer);
  static bool GetLayerIfFlagged(const CC5SpecObject* o, int* layer);
  static bool GetLineThickness(const CC5SpecObject* o, int* value);
  static bool GetLineType(const CC5SpecObject* o, int* value);
  // 0..3 as the "VPGlobal" record says; 0 without one (4 at stream version 28).
  static int GetShowState(const CC5SpecObject* o);
  // 1 shown, 0 hidden.
  static int IsShown(const CC5SpecObject* o);
  static int IsElementShown(const CC5SpecObject* o);
  // Climbs.
  static bool GetColor(const CC5SpecObject* o, int rgb[3]);
  static bool GetTransparency(const CC5SpecObject* o, int* value);
  static bool FindMeshColorInParents(const CC5SpecObject* o, int rgb[3]);
  static bool FindMeshTransparencyInOpenBodies(const CC5SpecObject* o, int* value);
  static bool GetBodyMeshColor(const CC5SpecObject* o, int rgb[3], int* found);
  static bool GetOwnerMeshColor(const CC5SpecObject* o, int rgb[3], int* found);
  static bool GetOwnerMeshTransparency(const CC5SpecObject* o, int* value);
  static bool GetInheritedMeshColor(const CC5SpecObject* o, int rgb[3]);
  static bool GetInheritedMeshTransparency(const CC5SpecObject* o, int* value);
  static bool GetInheritedColor(const CC5SpecObject* o, std::int32_t tag, const char* name, int rgb[3],
                                const char* secondName);
  static void GetBodyLayer(const CC5SpecObject* o, int* layer);
  // True when nothing above decides (found 0).
  static bool GetEntityLayer(const CC5SpecObject* o, int* layer, int* found);
  static bool GetAssemblyTransparencyUp(const CC5SpecObject* o, int* value);
  static bool GetEffectiveLineThickness(const CC5SpecObject* o, bool edge, int* value);
  static bool GetEffectiveLineType(const CC5SpecObject* o, bool edge, int* value);
  static bool GetLineThicknessForKind(const CC5SpecObject* o, bool edge, int geometryKind, int* value);
  static bool GetLineTypeForKind(const CC5SpecObject* o, bool edge, int geometryKind, int* value);
  static bool GetInheritedAssemblyColor(const CC5SpecObject* o, int rgb[3], int* found);
  // 1 ended at another type, 0 at the top.
  static int GetInheritedAssemblyLineThickness(const CC5SpecObject* o, int* value);
  static int GetInheritedAssemblyLineType(const CC5SpecObject* o, int* value);
  static int GetInheritedAssemblyTransparency(const CC5SpecObject* o, int* value);
  static bool IsShownInAssembly(const CC5SpecObject* o);
  static bool IsPickableInAssembly(const CC5SpecObject* o);

  // Setters of the parser; each does nothing on a null object.
  static void SetTag(CC5SpecObject* o, std::int32_t v) { if (o) o->m_tag = v; }
  static void SetSecondTagWord(CC5SpecObject* o, std::int32_t v) { if (o) o->m_secondTagWord = v; }
  static void SetRawTagRecord(CC5SpecObject* o, CUtByteBlock* record);
  static void SetBodyText(CC5SpecObject* o, const char* v) { if (o) o->m_bodyText = v; }
  static void SetName(CC5SpecObject* o, const char* v) { if (o) o->m_name = v; }
  static void SetLateType(CC5SpecObject* o, const char* v) { if (o) o->m_lateType = v; }
  static void SetOwner(CC5SpecObject* o, CC5SpecObject* v) { if (o) o->m_owner = v; }
  static void SetLinkIndex(CC5SpecObject* o, std::int32_t v) { if (o) o->m_linkIndex = v; }
  static void SetExternalLink(CC5SpecObject* o, CUtByteBlock* record);
  // As above; an arena record (arena true) lives in the block's arena and is never freed.
  static void SetExternalLink(CC5SpecObject* o, CUtByteBlock* record, bool arena);
  static void SetReferenceTag(CC5SpecObject* o, std::int32_t v) { if (o) o->m_referenceTag = v; }
  static void SetSecondaryLink(CC5SpecObject* o, CUtByteBlock* record);
  static void SetSecondaryLink(CC5SpecObject* o, CUtByteBlock* record, bool arena);
  static void SetEarlyType(CC5SpecObject* o, const char* v) { if (o) o->m_earlyType = v; }
  static void SetBlock(CC5SpecObject* o, CC5SpecBlock* v) { if (o) o->m_block = v; }
  // Takes the record over when owned is true (streams below version 35).
  static void SetTypeDescriptorRecord(CC5SpecObject* o, CUtByteBlock* record, bool owned);
  static void SetInstanceNumber(CC5SpecObject* o, std::int32_t v) { if (o) o->m_instanceNumber = v; }
  static void SetUpdateStamp(CC5SpecObject* o, std::int32_t v) { if (o) o->m_updateStamp = v; }
  // Copies the 16 bytes at id (kept inside the object, no allocation).
  static void SetRawIdentifier(CC5SpecObject* o, const unsigned char* id);
  static void SetSecondaryName(CC5SpecObject* o, const char* v) { if (o) o->m_secondaryName = v; }
  static void SetIdListBytes(CC5SpecObject* o, CUtByteArray* bytes);
  static void SetIdListText(CC5SpecObject* o, const char* text);
  static void AppendIdListItem(CC5SpecObject* o, std::int32_t id);
  static void AppendIntListItem(CC5SpecObject* o, std::int32_t v) { if (o) o->m_intList.Append(v); }
  static void AddAttribute(CC5SpecObject* o, CC5SpecAttribute* a);
  // The same with the key (CC5SpecNameKey) of the attribute's name already known.
  static void AddAttribute(CC5SpecObject* o, CC5SpecAttribute* a, std::uint32_t key);
  // Gives the attribute list room for capacity entries at place
  // (CC5SpecAttributeList::SizeFor(capacity) bytes that outlive the object).
  static void ReserveAttributes(CC5SpecObject* o, unsigned char* place, std::uint32_t capacity) {
    if (o != nullptr) o->m_attributes.MoveInto(place, capacity);
  }
  // Takes a listed attribute's new name into the lookup (the attribute calls it).
  static void RenameAttribute(CC5SpecObject* o, const CC5SpecAttribute* a);
  // The attribute list's packed size, and its move into a block's array (see
  // CC5SpecAttributeList::PackInto).
  std::size_t GetPackedAttributeSize() const { return m_attributes.PackedSize(); }
  void PackAttributes(unsigned char* place) { m_attributes.PackInto(place); }
  static void AddProperty(CC5SpecObject* o, CC5SpecProperty* p);
  static void AddDataBlock(CC5SpecObject* o, CC5SpecDataBlock* b);
  static void SetLiteralTypeName(CC5SpecObject* o, const char* v);
  static void SetLiteralValue(CC5SpecObject* o, CC5SpecVal* v);
  static void SetTypeObject(CC5SpecObject* o, CC5SpecObject* target);
  static void SetReference(CC5SpecObject* o, CC5SpecObject* target);
  static void SetThirdLink(CC5SpecObject* o, CC5SpecObject* target);
  static void SetRecordKind(CC5SpecObject* o, int v) { if (o) o->m_recordKind = v; }
  static void SetDataObjectFlag(CC5SpecObject* o, int v) { if (o) o->m_dataObject = static_cast<std::uint8_t>(v); }
  static void SetDeclaredDataBlockCount(CC5SpecObject* o, int v) { if (o) o->m_declaredBlocks = v; }
  static void SetExtraText(CC5SpecObject* o, const char* v) { if (o) o->m_extraText = v; }
  static void SetParseError(CC5SpecObject* o) { if (o) o->m_parseError = 1; }
  // For an object whose damage the block has recorded and read past.
  static void ClearParseError(CC5SpecObject* o) { if (o) o->m_parseError = 0; }
  static void SetLiteralFlags(CC5SpecObject* o, int v) { if (o) o->m_literalFlags = static_cast<std::uint8_t>(v); }
  static void SetDataBodyCode(CC5SpecObject* o, int v) { if (o) o->m_dataBodyCode = v; }
  static int GetDataBodyCode(const CC5SpecObject* o) { return o != nullptr ? o->m_dataBodyCode : -1; }
  // The interpretation state the feature context gives (2 until classified)
  // and the tag of the feature that consumed the object.
  static int GetInterpretationState(const CC5SpecObject* o) { return o != nullptr ? o->m_state : -1; }
  static void SetInterpretationState(CC5SpecObject* o, int v) { if (o) o->m_state = static_cast<std::uint8_t>(v); }
  static std::int32_t GetConsumerWord(const CC5SpecObject* o) { return o != nullptr ? o->m_word : 0; }
  static void SetConsumerWord(CC5SpecObject* o, std::int32_t v) { if (o) o->m_word = v; }
  // Family and code from the type descriptor record: 38 when broken, else the
  // catalogue identifier at bytes 1..17 and the code by release.
  static void IdentifyType(CC5SpecObject* o, int referenceNumber, int release, bool broken);
  const CUtByteBlock* GetTypeDescriptorRecord() const { return m_typeRecord; }

private:
  static void Unlink(CC5SpecObject* self, CC5SpecObject* previous);
  static void Link(CC5SpecObject* self, CC5SpecObject* target);

  // The fields that walks over features read, together at the start.
  CC5SpecObject* m_typeObject = nullptr;
  CC5SpecAttributeList m_attributes;
  std::int32_t m_tag = 0;
  std::int32_t m_recordKind = -1;
  CC5SpecObject* m_owner = nullptr;
  const char* m_name = nullptr;
  CC5SpecVal* m_literal = nullptr;
  std::uint8_t m_state = 2;
  std::uint8_t m_dataObject = 0;
  std::uint8_t m_literalFlags = 1;
  std::int32_t m_instanceNumber = 0;
  CC5SpecBlock* m_block = nullptr;
  CC5SpecSmallList<std::int32_t> m_intList;
  std::int32_t m_dataBodyCode = -1;
  void* m_document = nullptr;
  std::int32_t* m_offsets = nullptr;
  CC5SpecSmallList<CC5SpecProperty*> m_properties;
  CC5SpecReferrers m_referrers;
  CC5SpecObject* m_reference = nullptr;
  CUtByteBlock* m_secondaryLink = nullptr;
  std::int32_t m_referenceTag = -1;
  CUtByteBlock* m_externalLink = nullptr;
  std::int32_t m_linkIndex = -1;
  CC5SpecObject* m_thirdLink = nullptr;
  const char* m_earlyType = nullptr;
  const char* m_secondaryName = nullptr;
  const char* m_lateType = nullptr;
  std::int32_t m_updateStamp = -1;
  CUtByteBlock* m_rawTag = nullptr;
  CUtByteBlock* m_typeRecord = nullptr;
  bool m_typeRecordOwned = false;
  // Which of the external (1) and secondary (2) link records live in the arena.
  std::uint8_t m_arenaLinks = 0;
  // Puts record in one of the two link slots (its m_arenaLinks bit given),
  // freeing the heap record it replaces.
  static void SetLinkRecord(CC5SpecObject* o, CUtByteBlock* CC5SpecObject::*slot, std::uint8_t bit,
                            CUtByteBlock* record, bool arena);
  std::int32_t m_family = 37;
  std::int32_t m_code = -1;
  const char* m_bodyText = nullptr;
  const char* m_literalTypeName = nullptr;
  std::int32_t m_secondTagWord = -1;
  CC5SpecIdList* m_idList = nullptr;
  int m_documentFlag = 0;
  std::int32_t m_declaredBlocks = 0;
  CC5SpecSmallList<CC5SpecDataBlock*> m_dataBlocks;
  std::uint8_t m_ownTypeName = 0;
  std::uint8_t m_parseError = 0;
  std::uint8_t m_arenaOwned = 0;
  bool m_hasRawId = false;
  unsigned char m_rawId[16] = {};
  std::int32_t m_word = 0;
  const char* m_extraText = nullptr;
  CC5SpecArray<CC5SpecObject*> m_parameters;
};
