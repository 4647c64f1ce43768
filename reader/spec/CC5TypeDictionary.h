// The feature type name dictionary: the display name of an internal type name
// for each feature family that has a name table ("GSMMonoDim" -> "Curve" in
// family 0), and the code of a magnitude name ("LENGTH" -> 4), filled on demand.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/util/CUtString.h"
#include "core/util/CUtTValVector.h"

// One row of a name table: internal type name and display name.
struct CC5TypeNameRow {
  const char* key;
  const char* name;
};

// The rows of one family in insertion order (a repeated key included).
struct CC5TypeNameTable {
  int family;
  int rowCount;
  const CC5TypeNameRow* rows;
};

struct CC5MagnitudeRow {
  std::int32_t code;
  const char* name;
};

// Thirteen name tables and the knowledge names of family 5.
constexpr int kCC5TypeNameTableCount = 14;
// 403 magnitude names, one of them inserted twice.
constexpr int kCC5MagnitudeRowCount = 404;
extern const CC5TypeNameTable kCC5TypeNameTables[kCC5TypeNameTableCount];
extern const CC5MagnitudeRow kCC5MagnitudeRows[kCC5MagnitudeRowCount];

class CC5TypeNameDictionary {
 public:
  // Builds every name table and the knowledge names; the magnitude codes stay empty.
  CC5TypeNameDictionary();
  ~CC5TypeNameDictionary();
  CC5TypeNameDictionary(const CC5TypeNameDictionary&) = delete;
  CC5TypeNameDictionary& operator=(const CC5TypeNameDictionary&) = delete;

  // 1 and the display name when the table of the family holds the type name;
  // -1 and a copy of the type name otherwise. *displayName receives a new array
  // (release it with delete[]). A null dictionary, type name or out pointer
  // answers -1 and writes nothing.
  static int FindDisplayName(const CC5TypeNameDictionary* dictionary, char** displayName, int family,
                             const char* typeName);

  // Fills the magnitude codes when they are empty; nothing otherwise.
  static void BuildMagnitudeMap(CC5TypeNameDictionary* dictionary);

  // Always 0: writes the code of the magnitude name (case-sensitive), or 0 when
  // the map does not hold it. A null dictionary or out pointer writes nothing.
  static int FindMagnitudeCode(const CC5TypeNameDictionary* dictionary, std::int32_t* code, const char* name);

  // Rows of the family's table (0 for a family without one), and of the magnitude codes.
  int GetRowCount(int family) const;
  int GetMagnitudeCount() const { return static_cast<int>(m_magnitudeCodes.size()); }

 private:
  using NameTable = CUtTValMap<CUtString, CUtString>;

  const NameTable* TableOf(int family) const;
  NameTable* TableOf(int family);

  NameTable m_family3;
  NameTable m_family0;
  NameTable m_family14;
  NameTable m_family8;
  NameTable m_family9;
  NameTable m_family17;
  NameTable m_family10;
  NameTable m_family11;
  NameTable m_family16;
  NameTable m_family12;
  NameTable m_family2;
  NameTable m_family28;
  std::map<std::string, CUtString, std::less<>> m_knowledgeNames;
  NameTable m_family36;
  std::map<std::string, std::int32_t, std::less<>> m_magnitudeCodes;
};
