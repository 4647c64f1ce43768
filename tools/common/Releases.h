// The release table of the tools (Releases.def) and the parser of the
// release a user names on a command line.
#pragma once

#include <span>
#include <string_view>

namespace catv5::tools {

struct ReleaseRow {
  int index;
  const char* enumerator;  // "K7R_V5R21"
  const char* name;        // "V5R21"
  const char* shortName;   // "R21"
  const char* v56Name;     // "V5-6R2015", empty before V5R22
  const char* year;        // "2015", empty before V5R22
  int cgmLevel;
};

// Every row, by release index 0 to 18.
std::span<const ReleaseRow> Releases();

// The release index of an index "0".."18" or a name of the table ("V5R21",
// "R21", "V5-6R2015", "2015"; letter case aside); -1 for anything else.
int ParseRelease(std::string_view text);

// The name a user knows the release by: "V5-6R2015" from V5R22, else "V5R21";
// "?" outside the table.
const char* ReleaseDisplayName(int index);

// The user's name of a file release number ("V5-6R2019" for 29, "V5R20" for 20).
std::string_view ReleaseNameOfNumber(int number, char (&buffer)[16]);

}  // namespace catv5::tools
