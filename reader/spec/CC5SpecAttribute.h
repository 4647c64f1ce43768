// One named attribute of a spec object: its link records, descriptor bytes,
// value, link names, raw octets and raw words. Getters take the attribute as a
// pointer and answer a fixed empty value for null.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"
#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecArray.h"
#include "reader/spec/CC5SpecSmallList.h"
#include "reader/spec/CC5SpecVal.h"

class CC5SpecObject;
class CC5SpecVal;
class CUtByteArray;
class CUtByteBlock;

// The four bytes of an integer stored in its long form (marker and word), as stored.
struct CC5RawWord {
  unsigned char bytes[4] = {0, 0, 0, 0};
};

// Positions kept in offset-keeping mode.
enum CC5SpecAttributeOffset : int {
  kCC5AttrDeclStart = 0,
  kCC5AttrValueStart = 1,
  kCC5AttrDeclEnd = 2,
  kCC5AttrValueEnd = 3,
  kCC5AttrStringStart = 4,
  kCC5AttrStringLength = 5,
  kCC5AttrOffsetCount = 6,
};

class CC5SpecAttribute final : public CC5Object {
public:
  // keepOffsets 1 creates the six stream positions, all 0.
  explicit CC5SpecAttribute(int keepOffsets) {
    if (keepOffsets == 1) m_offsets = new std::int32_t[kCC5AttrOffsetCount]();
  }
  ~CC5SpecAttribute() override;
  CC5SpecAttribute(const CC5SpecAttribute&) = delete;
  CC5SpecAttribute& operator=(const CC5SpecAttribute&) = delete;
  // Attributes a block parses live in its arena; delete frees heap ones only.
  static void operator delete(CC5SpecAttribute* a, std::destroying_delete_t) { CC5SpecArenaDelete(a); }
  void MarkArenaOwned() { m_arenaOwned = 1; }
  bool IsArenaOwned() const { return m_arenaOwned != 0; }
  // Whether destroying the attribute can be left out: it lives in an arena and
  // holds nothing that needs freeing (most parsed attributes).
  bool NeedsDestroying() const;

  static const char* GetName(const CC5SpecAttribute* a) { return a != nullptr ? a->m_name : nullptr; }
  // The name is not copied; an attribute already added to an object updates
  // that object's name lookup.
  static void SetName(CC5SpecAttribute* a, const char* name);
  // The object the attribute was added to (set by CC5SpecObject::AddAttribute).
  void SetHolder(CC5SpecObject* o) { m_holder = o; }
  static CC5SpecVal* GetValue(const CC5SpecAttribute* a) { return a != nullptr ? a->m_value : nullptr; }
  // Takes the value over, freeing the one held before.
  void SetValue(CC5SpecVal* value);
  // The declared type code; the first form assumes a valid attribute.
  int GetTypeKind() const { return m_typeCode; }
  static int GetTypeCode(const CC5SpecAttribute* a) { return a != nullptr ? a->m_typeCode : -1; }
  static int GetLegacyFlag(const CC5SpecAttribute* a) { return a != nullptr ? a->m_legacy : 0; }

  static int GetLinkCount(const CC5SpecAttribute* a) { return a != nullptr ? a->m_links.Count() : 0; }
  static CUtByteBlock* GetLink(const CC5SpecAttribute* a, int i) {
    return a != nullptr ? a->m_links.GetAt(i, nullptr) : nullptr;
  }
  // Takes the record over; a null record is not appended.
  void AddLink(CUtByteBlock* record);
  // Appends a record placed in the block's arena (with its array and bytes),
  // which the attribute never frees; an attribute that already holds heap
  // records takes a heap copy instead.
  void AddArenaLink(CUtByteBlock* record);

  // The raw octets: their length (-1 when none) with the buffer in out (null
  // when none); -1 for a null attribute, out untouched.
  static int GetRawBytes(const CC5SpecAttribute* a, const unsigned char** out);
  // Takes the buffer (malloc) over with its length.
  void SetRawBytes(unsigned char* data, int length);

  // Appends the 4 bytes of the buffer: the new count; -1 (nothing appended) for
  // a null attribute or buffer.
  static int AppendRawWord(CC5SpecAttribute* a, const unsigned char* buffer);
  // Buffer i (valid until the next append), null outside the list.
  static const unsigned char* GetRawWord(const CC5SpecAttribute* a, int i);
  static int GetRawWordCount(const CC5SpecAttribute* a) { return a != nullptr ? a->m_rawWords.Count() : 0; }

  // The descriptor bytes as read, not copied: they must outlive the attribute
  // (a parsed attribute's sit in its block's arena).
  void SetDescriptor(const unsigned char* bytes, int length) {
    m_descriptor = bytes;
    m_descriptorLength = bytes != nullptr ? length : 0;
  }
  // The first spec object of the value whose type family and code both match;
  // null for a null attribute, no value, a value of another kind, or no match.
  static CC5SpecObject* FindObjectOfType(const CC5SpecAttribute* a, int family, int typeCode);
  // The descriptor's length (0 when none) with its bytes in out; 0 for null.
  static int GetDescriptor(const CC5SpecAttribute* a, const unsigned char** out) {
    if (out != nullptr) *out = a != nullptr ? a->m_descriptor : nullptr;
    return a != nullptr ? a->m_descriptorLength : 0;
  }

  // Link names: a copy of each name (null stays null); the list grows as names come.
  void AppendLinkName(const char* name);
  static int GetLinkNameCount(const CC5SpecAttribute* a) { return a != nullptr ? a->m_linkNames.Count() : 0; }
  static const char* GetLinkName(const CC5SpecAttribute* a, int i) {
    return a != nullptr ? a->m_linkNames.GetAt(i, nullptr) : nullptr;
  }
  // The identifier list of the last link read with a non-empty list (its first
  // element is the element count); taken over (new[]).
  void SetLinkIdList(std::int32_t* list);
  static const std::int32_t* GetLinkIdList(const CC5SpecAttribute* a) { return a != nullptr ? a->m_linkIds : nullptr; }

  // Where the value and the link text sit in the attribute, for fetching ahead.
  static const void* GetValuePlace(const CC5SpecAttribute* a) { return a != nullptr ? &a->m_value : nullptr; }
  static const void* GetLinkTextPlace(const CC5SpecAttribute* a) { return a != nullptr ? &a->m_linkText : nullptr; }
  void SetLinkText(const char* text) { m_linkText = text; }
  static const char* GetLinkText(const CC5SpecAttribute* a) { return a != nullptr ? a->m_linkText : nullptr; }

  void SetListFlag(std::uint8_t v) { m_list = v; }
  void SetLegacyFlag(std::uint8_t v) { m_legacy = v; }
  void SetTypeCode(std::uint8_t v) { m_typeCode = v; }
  void SetNamedLinkFlag(std::uint8_t v) { m_namedLink = v; }
  void SetCollectLinkNamesFlag(std::uint8_t v) { m_collectNames = v; }
  std::uint8_t GetListFlag() const { return m_list; }
  std::uint8_t GetNamedLinkFlag() const { return m_namedLink; }
  std::uint8_t GetCollectLinkNamesFlag() const { return m_collectNames; }

  // The six positions, or null without offset keeping.
  std::int32_t* GetOffsets() { return m_offsets; }

private:
  // The name and value first: a lookup reads them from one cache line.
  const char* m_name = nullptr;
  CC5SpecVal* m_value = nullptr;
  CC5SpecSmallList<CUtByteBlock*> m_links;
  const unsigned char* m_descriptor = nullptr;
  CC5SpecSmallList<char*> m_linkNames;
  std::int32_t* m_linkIds = nullptr;
  const char* m_linkText = nullptr;
  std::uint8_t m_list = 0;
  std::uint8_t m_legacy = 0;
  std::uint8_t m_typeCode = 0;
  std::uint8_t m_namedLink = 0;
  std::uint8_t m_collectNames = 0;
  std::uint8_t m_arenaOwned = 0;
  // Set while every link record lives in an arena (none is freed here).
  std::uint8_t m_arenaLinks = 0;
  unsigned char* m_rawOctets = nullptr;
  std::int32_t m_rawOctetLength = -1;
  std::int32_t m_descriptorLength = 0;
  std::int32_t* m_offsets = nullptr;
  CC5SpecSmallList<CC5RawWord> m_rawWords;
  CC5SpecObject* m_holder = nullptr;
};

inline bool CC5SpecAttribute::NeedsDestroying() const {
  const bool links = m_arenaLinks != 0 ? m_links.HasBuffer() : !m_links.IsBare();
  return m_arenaOwned == 0 || (m_value != nullptr && m_value->NeedsDestroying()) || links ||
         !m_linkNames.IsBare() || m_linkIds != nullptr || m_rawOctets != nullptr || m_offsets != nullptr ||
         !m_rawWords.IsBare();
}
