/*
 * Loads the static name rows into one map per family at construction and answers display-name
 * lookups from them. TableOf picks the map for both filling and reading, and family 5 goes to a
 * separate ordered map. The magnitude codes are a second stage: BuildMagnitudeMap has to run
 * before FindMagnitudeCode can find a name.
 */
#include "reader/spec/CC5TypeDictionary.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kKnowledgeFamily = 5;

// A new terminated copy of the text, released with delete[].
char* CopyText(const char* text) {
  std::size_t length = std::strlen(text);
  char* copy = CUtNewArray<char>(static_cast<int>(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

CC5TypeNameDictionary::CC5TypeNameDictionary() {
  for (const CC5TypeNameTable& table : kCC5TypeNameTables) {
    // Null sends the rows to the knowledge names. A family added to the static tables therefore
    // needs its own case in TableOf, or its rows would mix with those of family 5.
    NameTable* names = TableOf(table.family);
    for (int i = 0; i < table.rowCount; ++i) {
      const CC5TypeNameRow& row = table.rows[i];
      // A name table keeps the last display name of a repeated key, the
      // knowledge names the first.
      if (names != nullptr) names->Set(CUtString(row.key), CUtString(row.name));
      else m_knowledgeNames.emplace(row.key, CUtString(row.name));
    }
  }
}

CC5TypeNameDictionary::~CC5TypeNameDictionary() {
  m_knowledgeNames.clear();
  m_magnitudeCodes.clear();
}

const CC5TypeNameDictionary::NameTable* CC5TypeNameDictionary::TableOf(int family) const {
  switch (family) {
    case 0: return &m_family0;
    case 2: return &m_family2;
    case 3: return &m_family3;
    case 8: return &m_family8;
    case 9: return &m_family9;
    case 10: return &m_family10;
    case 11: return &m_family11;
    case 12: return &m_family12;
    case 14: return &m_family14;
    case 16: return &m_family16;
    case 17: return &m_family17;
    case 28: return &m_family28;
    case 36: return &m_family36;
    default: return nullptr;  // the knowledge names, or no table
  }
}

CC5TypeNameDictionary::NameTable* CC5TypeNameDictionary::TableOf(int family) {
  // Casting const away is valid here because this overload runs on a non-const object.
  return const_cast<NameTable*>(static_cast<const CC5TypeNameDictionary*>(this)->TableOf(family));
}

// Counts distinct keys, so a family with a repeated key reports fewer rows than its static table
// lists.
int CC5TypeNameDictionary::GetRowCount(int family) const {
  if (family == kKnowledgeFamily) return static_cast<int>(m_knowledgeNames.size());
  const NameTable* names = TableOf(family);
  return names != nullptr ? static_cast<int>(names->GetKeys().GetCount()) : 0;
}

int CC5TypeNameDictionary::FindDisplayName(const CC5TypeNameDictionary* dictionary, char** displayName, int family,
                                           const char* typeName) {
  if (dictionary == nullptr || displayName == nullptr || typeName == nullptr) return -1;
  if (family == kKnowledgeFamily) {
    // The map's transparent comparator lets the view be compared directly, without building a
    // std::string.
    auto found = dictionary->m_knowledgeNames.find(std::string_view(typeName));
    if (found != dictionary->m_knowledgeNames.end()) {
      *displayName = CopyText(found->second.GetText());
      return 1;
    }
  } else if (const NameTable* names = dictionary->TableOf(family)) {
    CUtString name;
    if (names->Lookup(CUtString(typeName), name) == 1) {
      *displayName = CopyText(name.GetText());
      return 1;
    }
  }
  *displayName = CopyText(typeName);
  // Reached for a missing key and for a family without a table: family 1 with "GSMMonoDim" hands
  // back a copy of "GSMMonoDim". The caller has an array to release here, unlike after the -1 for
  // null arguments.
  return -1;
}

void CC5TypeNameDictionary::BuildMagnitudeMap(CC5TypeNameDictionary* dictionary) {
  if (dictionary == nullptr || !dictionary->m_magnitudeCodes.empty()) return;
  // A repeated name keeps its first code.
  for (const CC5MagnitudeRow& row : kCC5MagnitudeRows) dictionary->m_magnitudeCodes.emplace(row.name, row.code);
}

int CC5TypeNameDictionary::FindMagnitudeCode(const CC5TypeNameDictionary* dictionary, std::int32_t* code,
                                             const char* name) {
  if (dictionary == nullptr || code == nullptr) return 0;
  *code = 0;
  // The code is already zeroed, so a null name reads like an unknown one.
  if (name == nullptr) return 0;
  auto found = dictionary->m_magnitudeCodes.find(std::string_view(name));
  if (found != dictionary->m_magnitudeCodes.end()) *code = found->second;
  // The result does not tell a hit from a miss; only *code does. "LENGTH" gives 4 once the map is
  // built and 0 before.
  return 0;
}
