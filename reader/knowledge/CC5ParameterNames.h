// The names of user parameters, shared by the part's parameter query and the
// user-parameter object: a leaf (the "name" text, else the display name of the
// type text with its instance number) and the path of the parameter sets and
// lists that hold it. The two callers differ in three small rules, given as
// options.
#pragma once

#include <string>

class CC5SpecObject;
class CC5TypeNameDictionary;

struct CC5ParameterNameRules {
  // The type text: false the "CkeType" text of a magnitude, else the own name;
  // true the own name unless it begins with "nls://", then a magnitude's
  // "CkeType" text, else none.
  bool nlsTypeText = false;
  // A list's instance number is added only after a name that is not its alias.
  bool listNumberOnlyWithoutAlias = false;
  // "External Parameters" gets no instance number.
  bool externalWithoutNumber = false;
};

// The part query's rules and the user parameter's.
inline constexpr CC5ParameterNameRules kCC5PartParameterNames{false, false, false};
inline constexpr CC5ParameterNameRules kCC5UserParameterNames{true, true, true};

// The type text of the parameter under the rules; null when there is none.
const char* CC5ParameterTypeText(const CC5SpecObject* p, const CC5ParameterNameRules& rules);
// The display name of the type text (the text itself when the dictionary has
// none); empty without type text.
std::string CC5ParameterDisplayName(const CC5SpecObject* p, const CC5TypeNameDictionary* dictionary,
                                    const CC5ParameterNameRules& rules);
// The first text of the "name" attribute when it is not empty; else null.
const char* CC5ParameterOwnName(const CC5SpecObject* p);
// The leaf: the "name" text, or the display name followed by "." and the
// instance number when that is not 0 and the level is 21 or more.
std::string CC5ParameterLeafName(const CC5SpecObject* p, int level, const CC5TypeNameDictionary* dictionary,
                                 const CC5ParameterNameRules& rules);
// The leaf prefixed by the sets and lists above it, each with "\"; the
// outermost set is removed again unless the path is external (then *external
// is true). The climb stops after as many steps as the block has objects.
std::string CC5ParameterPath(const CC5SpecObject* p, const std::string& leaf, int level,
                             const CC5ParameterNameRules& rules, bool* external);
