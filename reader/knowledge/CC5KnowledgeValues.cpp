#include "reader/knowledge/CC5KnowledgeValues.h"

#include <cstdlib>
#include <cstring>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

void CC5KnowFetchChainStep(const CC5SpecObject* o, const std::uint32_t* keys, int names, int step) {
  for (int n = 0; o != nullptr && n < names; ++n, step -= 4) {
    if (step == 0) return CC5KnowPrefetch(o);
    if (step == 1) {
      CC5KnowPrefetch(CC5SpecObject::GetAttributeItems(o));
      CC5KnowPrefetchOne(CC5SpecObject::GetAttributeKeys(o));
      return;
    }
    const CC5SpecAttribute* a = CC5SpecObject::PeekAttribute(o, keys[n]);
    if (step == 2) return CC5KnowPrefetch(a);
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
    if (step == 3) {
      CC5KnowPrefetch(v);
      CC5KnowPrefetchOne(CC5SpecAttribute::GetName(a));
      return;
    }
    if (n + 1 == names) {
      if (CC5SpecVal::GetKind(v) == kCC5SpecValString)
        CC5KnowPrefetchOne(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0));
      return;
    }
    o = CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject
            ? CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), 0)
            : nullptr;
  }
}

const CC5SpecVal* CC5KnowValue(const CC5SpecObject* o, const char* attribute, int kind) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, attribute));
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
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

char* CC5KnowNewText(const std::string& text) { return CC5KnowNewText(text.c_str()); }
