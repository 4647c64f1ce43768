// Localised feature and parameter names: a language-neutral key (a feature type
// name such as "GSMLinePtPt" or a parameter name such as "_PartNumber") finds its
// group and index, and the display name at that place is read in one of eight
// languages. The names are constant byte texts in the code page of their
// language (ASCII, Windows-1252, Shift_JIS, EUC-KR, GBK, Windows-1251); callers
// never free them.
#pragma once

#include <cstdint>

enum CC5NameLanguage : std::int32_t {
  CC5NameEnglish = 0,
  CC5NameFrench = 1,
  CC5NameGerman = 2,
  CC5NameItalian = 3,
  CC5NameJapanese = 4,
  CC5NameKorean = 5,
  CC5NameChinese = 6,  // Simplified Chinese
  CC5NameRussian = 7,
};

enum CC5NameGroup : std::int32_t {
  CC5NameGroupSketch = 1,
  CC5NameGroupProduct = 2,
  CC5NameGroupPartFeatures = 3,
  CC5NameGroupAssemblyFeatures = 4,
  CC5NameGroupAxisSystem = 5,
  CC5NameGroupWireframeSurface = 6,
  CC5NameGroupComposites = 7,
  CC5NameGroupSheetMetal = 8,
  CC5NameGroupPiping = 9,
  CC5NameGroupElectrical = 10,
  CC5NameGroupSheetMetal2 = 11,
  CC5NameGroupFunctionalPart = 12,
  CC5NameGroupCompositesStacking = 13,
  CC5NameGroupKnowledge = 14,
};

// Linear byte-for-byte search of name among the first count entries of table:
// the index of the first equal entry is written to index; on a miss (count 0 or
// less included) found is cleared and index left alone.
void CC5FindNameInTable(std::int32_t count, const char* const* table, const char* name, std::int32_t* found,
                        std::int32_t* index);

// The group and index of a key, groups searched in the order 1, 2, 3, 4, 14, 5,
// 6 .. 13, the first hit winning. A null name gives group -1, a name that is no
// key group 0; in both cases index is not written.
void CC5FindNameKey(const char* name, std::int32_t* group, std::int32_t* index);

// The display name at group and index in a language (CC5NameLanguage): null for
// a language outside 0 to 7, a group outside 1 to 14, a group the language
// lacks, an index outside the group or a key without a display name.
const char* CC5GetLocalizedName(std::int32_t group, std::int32_t index, std::int32_t language);

// One language each, with the tests of CC5GetLocalizedName.
const char* CC5GetEnglishName(std::int32_t group, std::int32_t index);
const char* CC5GetFrenchName(std::int32_t group, std::int32_t index);
const char* CC5GetGermanName(std::int32_t group, std::int32_t index);
const char* CC5GetItalianName(std::int32_t group, std::int32_t index);
const char* CC5GetJapaneseName(std::int32_t group, std::int32_t index);
const char* CC5GetKoreanName(std::int32_t group, std::int32_t index);
const char* CC5GetChineseName(std::int32_t group, std::int32_t index);
const char* CC5GetRussianName(std::int32_t group, std::int32_t index);
