/*
 * Works in two steps: CC5FindNameKey turns a key into a group and an index, and those numbers then
 * select the display text in a given language, so one search serves all eight. The getters end in
 * NameAt, which holds the range tests. A failed search may go straight into the second step, since
 * group 0 or -1 reads as null.
 */
#include "reader/names/CC5Names.h"

#include "reader/names/CC5NameTables.h"

namespace {

// The groups in the order they are searched: knowledge before the axis system.
constexpr std::int32_t kSearchOrder[14] = {1, 2, 3, 4, 14, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The name at group and index in one language's table, null outside the tables.
const char* NameAt(std::int32_t group, std::int32_t index, std::int32_t language) {
  // Unsigned arithmetic folds both ends into one test: group 0 wraps to 4294967295 and fails, 14
  // gives 13 and passes.
  if (static_cast<std::uint32_t>(group) - 1u > 13u) return nullptr;
  const CC5NameGroupTable& table = kCC5NameGroupTables[group - 1];
  // The language is not tested here; the getters pass one of the eight constants.
  const char* const* names = table.Names[language];
  if (names == nullptr || index < 0 || index >= table.Count) return nullptr;
  return names[index];
}

}  // namespace

void CC5FindNameInTable(std::int32_t count, const char* const* table, const char* name, std::int32_t* found,
                        std::int32_t* index) {
  if (table != nullptr && name != nullptr) {
    for (std::int32_t i = 0; i < count; ++i) {
      const auto* a = reinterpret_cast<const unsigned char*>(table[i]);
      const auto* b = reinterpret_cast<const unsigned char*>(name);
      // A null entry is skipped but keeps its place, so the indices after it still line up.
      if (a == nullptr) continue;
      while (*a != 0 && *a == *b) {
        ++a;
        ++b;
      }
      // True only when both texts ended together: "ab" against "abc" stops at the terminator
      // against 'c' and does not match.
      if (*a == *b) {
        if (index != nullptr) *index = i;
        // A hit leaves found as it was, which CC5FindNameKey relies on.
        return;
      }
    }
  }
  if (found != nullptr) *found = 0;
}

void CC5FindNameKey(const char* name, std::int32_t* group, std::int32_t* index) {
  if (group == nullptr) return;
  if (name == nullptr) {
    *group = -1;
    return;
  }
  for (const std::int32_t g : kSearchOrder) {
    *group = g;
    const CC5NameGroupTable& table = kCC5NameGroupTables[g - 1];
    // group doubles as the found flag: it already holds g, a hit keeps it and a miss sets it to 0.
    // After the last group misses, that 0 is the answer.
    CC5FindNameInTable(table.Count, table.Keys, name, group, index);
    if (*group != 0) return;
  }
}

const char* CC5GetLocalizedName(std::int32_t group, std::int32_t index, std::int32_t language) {
  switch (static_cast<std::uint32_t>(language)) {
    case CC5NameEnglish: return CC5GetEnglishName(group, index);
    case CC5NameFrench: return CC5GetFrenchName(group, index);
    case CC5NameGerman: return CC5GetGermanName(group, index);
    case CC5NameItalian: return CC5GetItalianName(group, index);
    case CC5NameJapanese: return CC5GetJapaneseName(group, index);
    case CC5NameKorean: return CC5GetKoreanName(group, index);
    case CC5NameChinese: return CC5GetChineseName(group, index);
    case CC5NameRussian: return CC5GetRussianName(group, index);
    default: return nullptr;
  }
}

const char* CC5GetEnglishName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameEnglish); }
const char* CC5GetFrenchName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameFrench); }
const char* CC5GetGermanName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameGerman); }
const char* CC5GetItalianName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameItalian); }
const char* CC5GetJapaneseName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameJapanese); }
const char* CC5GetKoreanName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameKorean); }
const char* CC5GetChineseName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameChinese); }
const char* CC5GetRussianName(std::int32_t group, std::int32_t index) { return NameAt(group, index, CC5NameRussian); }
