// Small helpers of the knowledge objects: attribute values by kind, and new
// texts and arrays (malloc) that the caller frees.
#pragma once

#include <cstdint>
#include <string>

class CC5SpecObject;
class CC5SpecVal;

// The value of the named attribute when it is of that kind (else null).
const CC5SpecVal* CC5KnowValue(const CC5SpecObject* o, const char* attribute, int kind);
// The first text of a string attribute; null when missing or not text.
const char* CC5KnowFirstString(const CC5SpecObject* o, const char* attribute);
// A new copy of the text (malloc); null when memory runs out.
char* CC5KnowNewText(const std::string& text);
char* CC5KnowNewText(const char* text);
