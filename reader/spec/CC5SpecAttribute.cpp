/*
 * Manages what one attribute owns: its value, link records, link names, raw octets, identifier
 * list and offsets. Link records are held in one of two ways, all on the heap or all in an arena,
 * and m_arenaLinks tells which for the whole list; AddLink and AddArenaLink copy records where
 * needed so that the two do not mix.
 */
#include "reader/spec/CC5SpecAttribute.h"

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

CC5SpecAttribute::~CC5SpecAttribute() {
  if (m_arenaLinks == 0)
    for (int i = 0; i < m_links.Count(); ++i) delete m_links.GetAt(i, nullptr);
  // Link names and raw octets come from malloc, the identifier list and the offsets from new[];
  // the calls here must follow that.
  for (int i = 0; i < m_linkNames.Count(); ++i) std::free(m_linkNames.GetAt(i, nullptr));
  // Most parsed attributes own none of these: test before each call.
  if (m_value != nullptr && m_value->NeedsDestroying()) delete m_value;
  if (m_linkIds != nullptr) delete[] m_linkIds;
  if (m_rawOctets != nullptr) std::free(m_rawOctets);
  if (m_offsets != nullptr) delete[] m_offsets;
}

void CC5SpecAttribute::SetName(CC5SpecAttribute* a, const char* name) {
  if (a == nullptr) return;
  a->m_name = name;
  if (a->m_holder != nullptr) CC5SpecObject::RenameAttribute(a->m_holder, a);
}

void CC5SpecAttribute::SetValue(CC5SpecVal* value) {
  // Setting the held value again must not free it.
  if (value == m_value) return;
  delete m_value;
  m_value = value;
}

namespace {

// A heap copy of a link record: its own array and bytes.
CUtByteBlock* HeapCopy(const CUtByteBlock* record) {
  auto* copy = new CUtByteBlock();
  const CUtByteArray* array = record->array;
  if (array != nullptr) {
    copy->array = new CUtByteArray(array->length);
    if (array->length > 0 && copy->array->data != nullptr && array->data != nullptr)
      std::memcpy(copy->array->data, array->data, static_cast<std::size_t>(array->length));
  }
  copy->length = record->length;
  return copy;
}

}  // namespace

void CC5SpecAttribute::AddLink(CUtByteBlock* record) {
  if (record == nullptr) return;
  if (m_arenaLinks != 0) {
    // The arena records held so far become heap copies, so that every
    // record of the list is freed alike.
    for (int i = 0; i < m_links.Count(); ++i) m_links.SetAt(i, HeapCopy(m_links.GetAt(i, nullptr)));
    m_arenaLinks = 0;
  }
  // The record is taken over even on failure: one that cannot be appended is freed before the
  // exception goes on, so the caller must not free it.
  try {
    m_links.Append(record);
  } catch (...) {
    delete record;
    throw;
  }
}

void CC5SpecAttribute::AddArenaLink(CUtByteBlock* record) {
  if (record == nullptr) return;
  if (m_arenaLinks == 0 && m_links.Count() != 0) {
    // One flag covers the whole list, so the arena record joins a heap list as a copy, or the
    // destructor would free arena memory.
    AddLink(HeapCopy(record));
    return;
  }
  m_arenaLinks = 1;
  m_links.Append(record);
}

int CC5SpecAttribute::GetRawBytes(const CC5SpecAttribute* a, const unsigned char** out) {
  if (a == nullptr) return -1;
  if (out != nullptr) *out = a->m_rawOctetLength >= 0 ? a->m_rawOctets : nullptr;
  return a->m_rawOctetLength;
}

void CC5SpecAttribute::SetRawBytes(unsigned char* data, int length) {
  // The old buffer is freed first, so the new one must be a different buffer; a null one makes the
  // length -1 whatever was passed.
  std::free(m_rawOctets);
  m_rawOctets = data;
  m_rawOctetLength = data != nullptr ? length : -1;
}

int CC5SpecAttribute::AppendRawWord(CC5SpecAttribute* a, const unsigned char* buffer) {
  if (a == nullptr || buffer == nullptr) return -1;
  CC5RawWord word;
  std::memcpy(word.bytes, buffer, sizeof word.bytes);
  a->m_rawWords.Append(word);
  return a->m_rawWords.Count();
}

const unsigned char* CC5SpecAttribute::GetRawWord(const CC5SpecAttribute* a, int i) {
  if (a == nullptr) return nullptr;
  const CC5RawWord* word = a->m_rawWords.At(i);
  return word != nullptr ? word->bytes : nullptr;
}

void CC5SpecAttribute::AppendLinkName(const char* name) {
  char* copy = nullptr;
  if (name != nullptr) {
    const std::size_t n = std::strlen(name);
    copy = static_cast<char*>(std::malloc(n + 1));
    // A copy that finds no memory is appended as null, which keeps the later names at their
    // indexes.
    if (copy != nullptr) std::memcpy(copy, name, n + 1);
  }
  m_linkNames.Append(copy);
}

void CC5SpecAttribute::SetLinkIdList(std::int32_t* list) {
  if (list == m_linkIds) return;
  delete[] m_linkIds;
  m_linkIds = list;
}

CC5SpecObject* CC5SpecAttribute::FindObjectOfType(const CC5SpecAttribute* a, int family, int typeCode) {
  const CC5SpecVal* value = GetValue(a);
  // The cast below holds only for this kind of value.
  if (CC5SpecVal::GetKind(value) != kCC5SpecValSpecObject) return nullptr;
  const auto* objects = static_cast<const CC5SpecValSpecObject*>(value);
  for (int i = 0; i < objects->GetCount(); ++i) {
    CC5SpecObject* object = CC5SpecValSpecObject::GetAt(objects, i);
    if (object != nullptr && CC5SpecObject::GetTypeFamily(object) == family &&
        CC5SpecObject::GetTypeCode(object) == typeCode) {
      return object;
    }
  }
  return nullptr;
}
