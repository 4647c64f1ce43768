// Unique names of named views, scenes and sections: a name already used gets
// "_" and a use count appended. The tables themselves are members of the
// product (Add/Find...UserName, Get/Set...NameUseCount) and of the part
// (camera names); this is the numbering rule they share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace catv5::product {

// The name with "_" and k appended: k is the stored use count (2 when there is
// none, useCount < 0), raised while the numbered name is itself already used,
// so that "A_2", "A", "A" give "A_2", "A", "A_3". nextUseCount gets k + 1, the
// count to store for the name.
std::string SuffixedName(std::string_view name, int useCount, const std::function<bool(const std::string&)>& isUsed,
                         int& nextUseCount);

// A host's view, scene or section name cleaned for use: codes 7 to 13 become
// blanks; nullopt for a null or empty name.
std::optional<std::string> CleanHostName(const char* name);

}  // namespace catv5::product
