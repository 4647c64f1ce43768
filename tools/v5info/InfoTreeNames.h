// Localised feature names for v5info --specs --lang N: a feature shows the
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
// "Open_body") shows its localised body name. An object whose own name is a
// name key (for most features the name of their type, "Sketch", "Pad") shows
// its default name: the key's display name where it has a non-empty one, else
// the key, then "." and its instance number. Any other own name ("Part1") is
// shown as it is. Empty for a null object, a nameless one or a language
// outside 0 to 7.
std::string InfoFeatureName(const CC5SpecObject* feature, int language);

// A name in the code page of its language as UTF-8 for the terminal; its bytes
// in hex ("<BD B9 AF C1>") when they do not convert.
std::string InfoNameForTerminal(const std::string& bytes, int language);

}  // namespace catv5::tools
