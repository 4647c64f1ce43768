/*
 * Holds the release table, expanded from a macro list, and answers lookups on it. Parsing goes
 * from user text to an index, and display names go from an index back to text. Names for file
 * release numbers are computed without the table, so they also cover numbers beyond its last row.
 */
#include "tools/common/Releases.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace catv5::tools {
namespace {

// Rows must stand in index order, since ReleaseDisplayName uses the index as the position.
constexpr std::array<ReleaseRow, 19> kReleases = {{
#define CATV5_RELEASE(index, enumerator, name, shortName, v56Name, year, cgmLevel) \
  {index, #enumerator, name, shortName, v56Name, year, cgmLevel},
#include "tools/common/Releases.def"
#undef CATV5_RELEASE
}};

bool SameLetters(std::string_view a, std::string_view b) {
  // Older rows have empty names, which an empty text would otherwise match.
  if (a.size() != b.size() || a.empty()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::span<const ReleaseRow> Releases() { return kReleases; }

int ParseRelease(std::string_view text) {
  // A plain index: one or two digits, no sign.
  if (!text.empty() && text.size() <= 2 &&
      std::isdigit(static_cast<unsigned char>(text.front())) != 0 &&
      std::isdigit(static_cast<unsigned char>(text.back())) != 0) {
    const int value = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
    // 18 passes, while 19 gives -1 here without a try at the names.
    return value <= 18 ? value : -1;
  }
  for (const ReleaseRow& row : kReleases) {
    if (SameLetters(text, row.name) || SameLetters(text, row.shortName) || SameLetters(text, row.v56Name) ||
        SameLetters(text, row.year))
      return row.index;
  }
  return -1;
}

const char* ReleaseDisplayName(int index) {
  if (index < 0 || index >= static_cast<int>(kReleases.size())) return "?";
  const ReleaseRow& row = kReleases[static_cast<std::size_t>(index)];
  return row.v56Name[0] != '\0' ? row.v56Name : row.name;
}

std::string_view ReleaseNameOfNumber(int number, char (&buffer)[16]) {
  if (number >= 22 && number < 100) {
    // 29 gives 1990 + 29 = 2019.
    std::snprintf(buffer, sizeof buffer, "V5-6R%d", 1990 + number);
  } else {
    std::snprintf(buffer, sizeof buffer, "V5R%d", number);
  }
  return buffer;
}

}  // namespace catv5::tools
