// Small helpers of the knowledge objects: attribute values by kind, and new
// texts and arrays (malloc) that the caller frees.
#pragma once

#include <cstdint>
#include <string>

class CC5SpecObject;
class CC5SpecVal;

// Asks the processor for an object's first fields (its attribute list, owner
// and literal) ahead of a lookup; nothing for null. A walk over a long list in
// order calls it for the item a few places on, so that the object is in the
// cache when its turn comes.
inline void CC5KnowPrefetch(const void* object) {
  if (object == nullptr) return;
  __builtin_prefetch(object);
  __builtin_prefetch(static_cast<const char*>(object) + 64);
}
// How many places on: about a memory load's latency over the time one item takes.
inline constexpr int kCC5KnowFetchAhead = 4;

// The value of the named attribute when it is of that kind (else null).
const CC5SpecVal* CC5KnowValue(const CC5SpecObject* o, const char* attribute, int kind);
// The first text of a string attribute; null when missing or not text.
const char* CC5KnowFirstString(const CC5SpecObject* o, const char* attribute);
// A new copy of the text (malloc); null when memory runs out.
char* CC5KnowNewText(const std::string& text);
char* CC5KnowNewText(const char* text);
