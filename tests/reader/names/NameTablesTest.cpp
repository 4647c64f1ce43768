/*
 * Checks the display names stored per group, index and language, where a name is a byte string in
 * the code page of its language. Fixed samples and the limits of the arguments come first, then
 * the places of empty texts and the agreement of the per-language lookups with the general one.
 * The widest check reads the UTF-8 source files, decodes each stored name with iconv and compares
 * the two, and also expects null wherever the source gives no name. A null result means no name
 * and differs from an empty text, which counts as a name.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "reader/names/CC5BodyNames.h"
#include "reader/names/CC5NameTables.h"
#include "reader/names/CC5Names.h"

namespace {

// Makes names comparable by content, as EXPECT_EQ on two char pointers compares addresses. Null
// becomes a visible text instead of undefined behaviour in the string constructor.
std::string Bytes(const char* text) { return text == nullptr ? std::string("(null)") : std::string(text); }

// Which groups each language has.
TEST(CC5NameTables, GroupsPresentPerLanguage) {
  // One string per language in the order English, French, German, Italian, Japanese, Korean,
  // Chinese, Russian, with character g - 1 for group g. Italian lacks group 10; Russian lacks 7,
  // 9, 10, 11 and 13.
  const char* const present[8] = {"11111111111111", "11111111111111", "11111111111111", "11111111101111",
                                  "11111111111111", "11111111111111", "11111111111111", "11111101000101"};
  for (std::int32_t language = 0; language < 8; ++language) {
    for (std::int32_t g = 1; g <= 14; ++g) {
      const bool has = present[language][g - 1] == '1';
      EXPECT_EQ(kCC5NameGroupTables[g - 1].Names[language] != nullptr, has) << "language " << language << " group " << g;
      // The table pointer and the lookup must agree: a group that is present gives at least one
      // name, an absent one gives none at any index.
      bool named = false;
      for (std::int32_t i = 0; i < kCC5NameGroupTables[g - 1].Count; ++i) named |= CC5GetLocalizedName(g, i, language) != nullptr;
      EXPECT_EQ(named, has) << "language " << language << " group " << g;
    }
  }
}

TEST(CC5NameTables, OutOfRangeArgumentsGiveNull) {
  // The extreme values catch a range check that subtracts or adds before it compares.
  for (std::int32_t language : {8, 9, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(CC5GetLocalizedName(1, 0, language), nullptr);
  for (std::int32_t language = 0; language < 8; ++language) {
    for (std::int32_t group : {0, 15, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(CC5GetLocalizedName(group, 0, language), nullptr);
    // Group 1 has three keys, so 3 is the first index past its end, as 464 is for group 9 and 2
    // for group 14.
    for (std::int32_t index : {-1, 3, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(CC5GetLocalizedName(1, index, language), nullptr);
    EXPECT_EQ(CC5GetLocalizedName(9, 464, language), nullptr);
    EXPECT_EQ(CC5GetLocalizedName(14, 2, language), nullptr);
  }
  // The last valid index of the largest group still gives a name, so the bound isn't one too low.
  EXPECT_STREQ(CC5GetLocalizedName(9, 463, 0), "Total Operating Weight");
  // These places are in range, but the language has no table for the group.
  EXPECT_EQ(CC5GetLocalizedName(10, 278, 3), nullptr);
  EXPECT_EQ(CC5GetLocalizedName(7, 0, 7), nullptr);
  EXPECT_EQ(CC5GetLocalizedName(13, 0, 7), nullptr);
  EXPECT_EQ(CC5GetItalianName(10, 0), nullptr);
  EXPECT_EQ(CC5GetRussianName(9, 0), nullptr);
}

// The bytes stored, in the code page of each language.
TEST(CC5NameTables, NamesInTheirCodePages) {
  struct Case {
    std::int32_t group;
    std::int32_t index;
    std::int32_t language;
    const char* bytes;  // null: no name
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xE9" "f"
  // in one piece would read as the escape E9F. Leading and trailing spaces belong to the stored
  // names and must stay. In the full-width Japanese sample each character takes two bytes, the
  // second of which can be an ASCII code such as "J" or "^".
  const Case cases[] = {
      {1, 0, 0, "Sketch"},
      {1, 0, 1, "Esquisse"},
      {1, 0, 4, "\xBD\xB9\xAF\xC1"},          // half-width katakana
      {1, 0, 5, "\xBD\xBA\xC4\xC9\xC4\xA1"},  // EUC-KR
      {1, 0, 6, "\xB2\xDD\xCD\xBC"},          // GBK
      {1, 0, 7, "\xDD\xF1\xEA\xE8\xE7"},      // Windows-1251
      {2, 7, 0, "Part Number"},
      {2, 7, 1, "R\xE9" "f\xE9rence"},
      {2, 8, 2, "\xDC" "berarbeitung "},
      {2, 10, 2, "Nomenklatur "},
      {2, 4, 4, "Product"},
      {2, 0, 4, "\xCC\xDF\xDB\xC0\xDE\xB8\xC4"},
      {3, 56, 0, "Pitch"},
      {3, 56, 1, "Pas"},
      {3, 56, 2, "Steigung"},
      {3, 83, 7, "i"},
      {3, 1, 0, nullptr},  // a key without display names
      {5, 2, 0, "Origin\\X"},
      {5, 16, 2, "X-Achse:"},
      {6, 109, 3, "Sub-"},
      {6, 109, 4, "Sub-"},
      {6, 197, 2, "Genauigkeit "},
      {7, 28, 0, "ETBS Group Of "},
      {7, 28, 6, "ETBS \xD7\xE9"},
      {8, 98, 0, "IntersectRadius"},
      {9, 344, 0, "Hexagonal Bolt Diameter"},
      {9, 256, 2, "                Verwendung               "},
      {10, 271, 1, "Diam\xE8tre calcul\xE9 \xE0 partir des fils"},
      {10, 272, 1, "Segments multiples"},
      {10, 278, 4, "\x83J\x83^\x83\x8D\x83O"},  // full-width katakana
      {10, 278, 5, "\xC4\xAB\xC5\xBB\xB7\xCE\xB1\xD7"},
      {10, 278, 6, "\xC4\xBF\xC2\xBC"},
      {11, 77, 2, "Minimum - Keine Kontur und Minimum - Keine Kontur  "},
      {12, 221, 2, " X"},
      {12, 222, 2, " Y"},
      {12, 223, 2, " Z"},
      {12, 0, 7, "\xD2\xE5\xEB\xEE"},
      {14, 0, 1, "Tabledeparam\xE9trage"},
  };
  for (const Case& c : cases) {
    const char* name = CC5GetLocalizedName(c.group, c.index, c.language);
    if (c.bytes == nullptr) {
      // Compared with null itself, since an empty text would be a different answer.
      EXPECT_EQ(name, nullptr) << c.group << "/" << c.index << "/" << c.language;
    } else {
      EXPECT_EQ(Bytes(name), std::string(c.bytes)) << c.group << "/" << c.index << "/" << c.language;
    }
  }
}

// The entries that hold the empty text, and only those.
TEST(CC5NameTables, EmptyTexts) {
  struct Place {
    std::int32_t group;
    std::int32_t index;
    const char* languages;  // a '1' per language holding the empty text
  };
  // The character at position l stands for language l: 8/96 is empty in Korean alone, while 8/42
  // and 8/98 are empty in all languages but English.
  const Place empties[] = {{8, 42, "01111111"}, {8, 98, "01111111"}, {8, 96, "00000100"},
                           {10, 255, "00000010"}, {10, 256, "00000010"}, {10, 257, "00000010"}};
  int count = 0;
  for (std::int32_t g = 1; g <= 14; ++g) {
    for (std::int32_t i = 0; i < kCC5NameGroupTables[g - 1].Count; ++i) {
      for (std::int32_t language = 0; language < 8; ++language) {
        const char* name = CC5GetLocalizedName(g, i, language);
        bool expected = false;
        for (const Place& p : empties) expected |= p.group == g && p.index == i && p.languages[language] == '1';
        // Tests both directions at once: a listed entry must be there and empty, and an unlisted
        // one must be null or hold text.
        EXPECT_EQ(name != nullptr && *name == '\0', expected) << g << "/" << i << "/" << language;
        count += expected;
      }
    }
  }
  // Two rows with seven languages and four with one make 18; a row outside the tables would lower
  // the sum.
  EXPECT_EQ(count, 18);
  EXPECT_STREQ(CC5GetLocalizedName(8, 42, 0), "Default Value");
  EXPECT_STREQ(CC5GetLocalizedName(8, 96, 6), "\xBC\xE4\xB8\xF4\xD6\xB5");
}

// Group 7's rows 10/21, 11/22 and 20/23 hold the same names.
TEST(CC5NameTables, RepeatedRowsOfGroup7) {
  // Stops before Russian, which has no group 7.
  for (std::int32_t language = 0; language < 7; ++language) {
    for (auto [a, b] : {std::pair{10, 21}, std::pair{11, 22}, std::pair{20, 23}}) {
      EXPECT_EQ(Bytes(CC5GetLocalizedName(7, a, language)), Bytes(CC5GetLocalizedName(7, b, language)));
    }
  }
}

// The per-language lookups answer as the dispatching one.
TEST(CC5NameTables, PerLanguageLookups) {
  // The position in this array is the language number, so the order must be that of the general
  // lookup.
  const char* (*const getters[8])(std::int32_t, std::int32_t) = {
      CC5GetEnglishName, CC5GetFrenchName,   CC5GetGermanName,  CC5GetItalianName,
      CC5GetJapaneseName, CC5GetKoreanName, CC5GetChineseName, CC5GetRussianName};
  for (std::int32_t language = 0; language < 8; ++language) {
    // Includes 0 and 15, the numbers just outside the valid groups.
    for (std::int32_t g = 0; g <= 15; ++g) {
      // Holds the last index of several groups, such as 14 for group 2, 278 for group 10 and 463
      // for group 9; 464 is past the end of every group.
      for (std::int32_t i : {-1, 0, 1, 2, 14, 121, 278, 463, 464}) {
        // Compares the pointers, so both lookups must return the same stored string and not just
        // equal text.
        EXPECT_EQ(getters[language](g, i), CC5GetLocalizedName(g, i, language));
      }
    }
  }
}

// The UTF-8 texts the tables are generated from, decoded back from the stored
// bytes by the C library's converters.
struct SourceRow {
  std::int32_t index;
  std::string key;
  std::vector<std::pair<std::int32_t, std::string>> names;  // language, UTF-8 text
};

// Reads tab-separated lines: an index, a key and then one name per language. The "languages" line
// must come before the rows, as it says which language each name column has. Blank lines and those
// starting with "#" are skipped.
std::vector<SourceRow> ReadSource(const std::string& file) {
  const std::string path = std::string(CATV5_TEST_SOURCE_DIR) + "/../reader/names/tables/" + file;
  std::ifstream in(path);
  // ASSERT_TRUE can't be used in a function that returns a value. A file that doesn't open gives
  // no rows, and the callers' check of the row count then ends the test.
  EXPECT_TRUE(in) << path;
  const std::string codes[8] = {"en", "fr", "de", "it", "ja", "ko", "zh", "ru"};
  std::vector<std::int32_t> languages;
  std::vector<SourceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    // Splits at each tab and keeps empty fields, so that later columns don't shift to another
    // language.
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields[0] == "languages") {
      for (std::size_t k = 1; k < fields.size(); ++k) {
        for (std::int32_t l = 0; l < 8; ++l) {
          if (fields[k] == codes[l]) languages.push_back(l);
        }
      }
      continue;
    }
    SourceRow row;
    row.index = std::stoi(fields[0]);
    // Drops the first and last character, which enclose the text; spaces inside them survive, and
    // a field of just these two gives an empty text.
    row.key = fields[1].substr(1, fields[1].size() - 2);
    for (std::size_t k = 2; k < fields.size(); ++k) {
      // Names start at field 2, so field k belongs to language column k - 2. A row with more names
      // than columns makes at() throw.
      row.names.push_back({languages.at(k - 2), fields[k].substr(1, fields[k].size() - 2)});
    }
    rows.push_back(row);
  }
  return rows;
}

// Japanese decodes as Windows Shift_JIS, where 0x5C is the backslash of
// names such as "原点\X" (plain Shift_JIS reads it as the yen sign).
std::string ToUtf8(const char* bytes, std::int32_t language) {
  // English is decoded as plain ASCII, so a byte above 0x7F in an English name fails the
  // conversion.
  const char* const codePages[8] = {"ASCII", "CP1252", "CP1252", "CP1252", "CP932", "EUC-KR", "GBK", "CP1251"};
  iconv_t cd = iconv_open("UTF-8", codePages[language]);
  // Failures return a text in parentheses, which shows up in the comparison with the source text.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no converter)";
  std::string in(bytes);
  // Each character takes at least one input byte and at most four bytes of UTF-8, so the output
  // can't run out of room.
  std::string out(in.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return "(not convertible)";
  // Cuts off the unused tail. Four half-width katakana bytes get a buffer of 20 and fill 12, which
  // leaves outLeft at 8.
  out.resize(out.size() - outLeft);
  return out;
}

// The keys listed without names of their own whose key has an English name in
// another group: in English they show that name, in the other languages none.
struct Fallback {
  std::int32_t group;
  std::int32_t index;
  const char* english;
};
const Fallback kEnglishFallbacks[] = {
    {8, 54, "Activity"},      // "NewActivity", named at group 3 index 121 (and group 5 index 14)
    {11, 0, "Sheet Metal Parameter"},  // "ShePart", named at group 8 index 0
    {11, 42, "NumberInDir1"},  // "Nb1", named at group 3 index 76
    {11, 49, "i"},             // "i", named at group 3 index 83
    {11, 119, "Activity"},     // "NewActivity"
};

// Null means that the place has no borrowed English name, so a missing name there is expected.
const char* EnglishFallback(std::int32_t group, std::int32_t index) {
  for (const Fallback& f : kEnglishFallbacks) {
    if (f.group == group && f.index == index) return f.english;
  }
  return nullptr;
}

TEST(CC5NameTables, KeysWithoutNamesShowTheEnglishNameOfTheirKeyElsewhere) {
  for (const Fallback& f : kEnglishFallbacks) {
    EXPECT_STREQ(CC5GetLocalizedName(f.group, f.index, CC5NameEnglish), f.english) << f.group << "/" << f.index;
    EXPECT_STREQ(CC5GetEnglishName(f.group, f.index), f.english) << f.group << "/" << f.index;
    // Starts after English, which is language 0, because the borrowed name is given for English
    // alone.
    for (std::int32_t language = 1; language < 8; ++language) {
      EXPECT_EQ(CC5GetLocalizedName(f.group, f.index, language), nullptr) << f.group << "/" << f.index << "/" << language;
    }
  }
  // Keys named nowhere have no name in any language: "FirstLimit", "Pad",
  // "Length" (groups 3, 6, 8, 9), "BendAngle" (groups 8, 11).
  const std::pair<std::int32_t, std::int32_t> unnamed[] = {{3, 1}, {3, 70}, {3, 3}, {6, 187}, {8, 89}, {9, 158}, {8, 20}, {11, 10}};
  // Includes each group that holds "Length" and "BendAngle" from the comment above, so a key's
  // other places can't supply a name either.
  for (const auto& [group, index] : unnamed) {
    for (std::int32_t language = 0; language < 8; ++language) {
      EXPECT_EQ(CC5GetLocalizedName(group, index, language), nullptr) << group << "/" << index << "/" << language;
    }
  }
  // Every English name of the tables: the 180 named rows and the five above.
  int english = 0;
  for (std::int32_t g = 1; g <= 14; ++g) {
    for (std::int32_t i = 0; i < kCC5NameGroupTables[g - 1].Count; ++i) english += CC5GetEnglishName(g, i) != nullptr;
  }
  EXPECT_EQ(english, 185);
}

TEST(CC5NameTables, StoredBytesDecodeBackToTheSourceTexts) {
  int names = 0;
  for (std::int32_t g = 1; g <= 14; ++g) {
    // "group01.txt" takes 12 bytes with its terminator.
    char file[16];
    std::snprintf(file, sizeof file, "group%02d.txt", g);
    const std::vector<SourceRow> rows = ReadSource(file);
    // Ends the test before row.index is used on a table of another size.
    ASSERT_EQ(static_cast<std::int32_t>(rows.size()), kCC5NameGroupTables[g - 1].Count) << file;
    for (const SourceRow& row : rows) {
      // Finds the key by the index written in the row, so the order of lines in the file doesn't
      // matter. The left side is a std::string, which makes this a comparison of texts.
      EXPECT_EQ(row.key, kCC5NameGroupTables[g - 1].Keys[row.index]) << file;
      std::vector<bool> given(8, false);
      for (const auto& [language, text] : row.names) {
        given[language] = true;
        const char* stored = CC5GetLocalizedName(g, row.index, language);
        // ToUtf8 builds a string from the pointer and needs it to be non-null, hence ASSERT.
        ASSERT_NE(stored, nullptr) << file << " " << row.index << " " << language;
        EXPECT_EQ(ToUtf8(stored, language), text) << file << " " << row.index << " " << language;
        ++names;
      }
      // The reverse check: a language without a source text must have no stored name, except for
      // the English names borrowed from another group.
      for (std::int32_t language = 0; language < 8; ++language) {
        if (given[language]) continue;
        const char* fallback = language == CC5NameEnglish ? EnglishFallback(g, row.index) : nullptr;
        if (fallback != nullptr) {
          EXPECT_STREQ(CC5GetLocalizedName(g, row.index, language), fallback) << file << " " << row.index;
        } else {
          EXPECT_EQ(CC5GetLocalizedName(g, row.index, language), nullptr) << file << " " << row.index << " " << language;
        }
      }
    }
  }
  // 180 rows with names: 8 languages in groups 1-6, 8, 12, 14; 7 in 7, 9, 11, 13; 6 in 10.
  EXPECT_EQ(names, (3 + 15 + 9 + 9 + 22 + 9 + 7 + 8 + 2) * 8 + (34 + 10 + 7 + 28) * 7 + 17 * 6);
}

TEST(CC5NameTables, BodyAndConstraintBytesDecodeBackToTheSourceTexts) {
  const std::vector<SourceRow> bodies = ReadSource("bodies.txt");
  ASSERT_EQ(bodies.size(), 3u);
  // Indexed by the row's index. Rows 1 and 2 share a type name and differ in the second argument
  // of the lookup, which is 1 for row 1 and 0 for the others.
  const char* const typeNames[3] = {"HybridBody", "Open_body", "Open_body"};
  for (const SourceRow& row : bodies) {
    for (const auto& [language, text] : row.names) {
      const char* stored = CC5GetLocalizedBodyTypeName(typeNames[row.index], row.index == 1 ? 1 : 0, language);
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(ToUtf8(stored, language), text) << "body " << row.index << " " << language;
    }
  }
  const std::vector<SourceRow> constraints = ReadSource("constraints.txt");
  ASSERT_EQ(constraints.size(), 22u);
  for (const SourceRow& row : constraints) {
    // Constraints 0 to 19 are named in all eight languages, 20 and 21 in one.
    EXPECT_EQ(row.names.size(), row.index <= 19 ? 8u : 1u);
    for (const auto& [language, text] : row.names) {
      // Takes the language first and the index second, unlike CC5GetLocalizedName; both are
      // integers, so the compiler wouldn't notice a swap.
      const char* stored = CC5GetLocalizedConstraintName(language, row.index);
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(ToUtf8(stored, language), text) << "constraint " << row.index << " " << language;
    }
  }
}

}  // namespace
