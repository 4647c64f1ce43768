// Localised feature names for v5info --tree --lang N: a feature shows the
// display name of its type key in the chosen language where the name tables
// give one, and its own name otherwise.
#pragma once

#include <string>

class CC5SpecObject;

namespace catv5::tools {

// The value of "--lang N": N from 0 (English) to 7 (Russian); -1 for anything else.
int InfoParseLanguage(const char* text);

// The name of a feature in language 0 to 7, as bytes in that language's code
// page. A body or geometrical set (type "HybridBody", "MechanicalTool" or
// "Open_body") shows its localised body name. Any other object shows its
// default name: its own name (for most features the name of their type),
// replaced by the key's display name where the key has a non-empty one, then
// "." and its instance number. Empty for a null object or a nameless one.
std::string InfoFeatureName(const CC5SpecObject* feature, int language);

// A name in the code page of its language as UTF-8 for the terminal; its bytes
// in hex ("<BD B9 AF C1>") when they do not convert.
std::string InfoNameForTerminal(const std::string& bytes, int language);

}  // namespace catv5::tools
