/*
 * Reads spec attribute values only when their kind matches, and makes malloc copies of texts that
 * the caller releases with free.
 */
#include "reader/knowledge/CC5KnowledgeValues.h"

#include <cstdlib>
#include <cstring>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

const CC5SpecVal* CC5KnowValue(const CC5SpecObject* o, const char* attribute, int kind) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, attribute));
  // The kind check here is what makes the callers' static_cast to the matching value class valid.
  return CC5SpecVal::GetKind(v) == kind ? v : nullptr;
}

const char* CC5KnowFirstString(const CC5SpecObject* o, const char* attribute) {
  const CC5SpecVal* v = CC5KnowValue(o, attribute, kCC5SpecValString);
  if (CC5SpecVal::GetCount(v) < 1) return nullptr;
  return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
}

char* CC5KnowNewText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  // Copying n + 1 bytes takes the terminating zero along; an empty text thus gives a one-byte
  // block, not null.
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

char* CC5KnowNewText(const std::string& text) { return CC5KnowNewText(text.c_str()); }
