/*
 * Checks the release table of the tools and the functions that read it: parsing a user's text into
 * an index, and turning an index or a file's release number back into a name. The index counts
 * from V5R10 as 0 to V5R28 as 18, so V5R21 is 11.
 */
#include <gtest/gtest.h>

#include <string>

#include "catv5/K7RTypes.h"
#include "tools/common/Releases.h"

namespace {

struct ParseCase {
  const char* text;
  int index;  // -1: refused
};

// A bare number up to 18 is an index, while an R or a four-digit year names a release: "18" gives
// 18, "R21" gives 11 and "2015" gives 15. Signs, trailing spaces and values outside the table are
// refused.
constexpr ParseCase kParseCases[] = {
    {"V5R21", 11},  {"v5r21", 11}, {"r21", 11},   {"R21", 11},  {"V5-6R2015", 15}, {"v5-6r2015", 15},
    {"2015", 15},   {"18", 18},    {"0", 0},      {"00", 0},    {"9", 9},          {"V5R10", 0},
    {"V5-6R2018", 18}, {"V5R28", 18}, {"2012", 12}, {"abc", -1}, {"19", -1},       {"-1", -1},
    {"", -1},       {"+5", -1},    {"V5R29", -1}, {"V5-6R2019", -1}, {"2011", -1}, {"V5R21 ", -1},
    {"R", -1},      {"100", -1},
};

}  // namespace

TEST(ToolReleases, ParsesAnIndexOrAName) {
  for (const ParseCase& c : kParseCases) {
    EXPECT_EQ(catv5::tools::ParseRelease(c.text), c.index) << '"' << c.text << '"';
  }
}

TEST(ToolReleases, TableFollowsTheEnumeration) {
  const auto rows = catv5::tools::Releases();
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0].index, K7R_V5R10);
  EXPECT_EQ(rows[11].index, K7R_V5R21);
  EXPECT_EQ(rows[18].index, K7R_V5R28);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].index, static_cast<int>(i));
    EXPECT_EQ(std::string(rows[i].enumerator), "K7R_" + std::string(rows[i].name));
    EXPECT_EQ("V5" + std::string(rows[i].shortName), rows[i].name);
    // The parser finds every name of the row.
    for (const char* name : {rows[i].name, rows[i].shortName, rows[i].v56Name, rows[i].year}) {
      // An empty field means the row has no such name, and the parser refuses empty text.
      if (*name != '\0') {
        EXPECT_EQ(catv5::tools::ParseRelease(name), static_cast<int>(i)) << name;
      }
    }
  }
  // V5R20 parts carry CGM level 22; V5-6R2015 is V5R25.
  EXPECT_EQ(rows[10].cgmLevel, 22);
  EXPECT_EQ(std::string(rows[15].name), "V5R25");
  EXPECT_EQ(std::string(rows[15].v56Name), "V5-6R2015");
  EXPECT_EQ(std::string(catv5::tools::ReleaseDisplayName(15)), "V5-6R2015");
  EXPECT_EQ(std::string(catv5::tools::ReleaseDisplayName(11)), "V5R21");
  EXPECT_EQ(std::string(catv5::tools::ReleaseDisplayName(19)), "?");
  EXPECT_EQ(std::string(catv5::tools::ReleaseDisplayName(-1)), "?");
}

TEST(ToolReleases, NamesAFileReleaseNumber) {
  char buffer[16];
  // Takes the release number itself, not an index, and also names 29, which is past the table's
  // end.
  EXPECT_EQ(catv5::tools::ReleaseNameOfNumber(29, buffer), "V5-6R2019");
  EXPECT_EQ(catv5::tools::ReleaseNameOfNumber(20, buffer), "V5R20");
}
