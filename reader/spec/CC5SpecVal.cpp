/*
 * Fills and reads the typed value lists through static helpers that accept a null value. Each
 * Append stores the element, then refreshes m_heapItems, which NeedsDestroying reads to decide
 * whether an arena value can go without its destructor.
 */
#include "reader/spec/CC5SpecVal.h"

#include <cstdlib>
#include <cstring>

#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecStream.h"

CC5SpecVal::~CC5SpecVal() = default;

void CC5SpecValInt::Append(CC5SpecValInt* value, std::int32_t element) {
  if (value == nullptr) return;
  value->m_values.Append(element);
  // The second element moves the list into a buffer of 4, so the flag turns 1 there; left at 0, an
  // arena value would skip its destructor and leak the buffer.
  value->m_heapItems = value->m_values.HasBuffer() ? 1 : 0;
}

std::int32_t CC5SpecValInt::GetAt(const CC5SpecValInt* value, int i) {
  return value != nullptr ? value->m_values.GetAt(i, -1) : -1;
}

void CC5SpecValDouble::Append(CC5SpecValDouble* value, double element) {
  if (value == nullptr) return;
  value->m_values.Append(element);
  value->m_heapItems = value->m_values.HasBuffer() ? 1 : 0;
}

double CC5SpecValDouble::GetAt(const CC5SpecValDouble* value, int i) {
  return value != nullptr ? value->m_values.GetAt(i, -1.0) : -1.0;
}

void CC5SpecValString::Append(CC5SpecValString* value, const char* text) {
  if (value == nullptr) return;
  value->m_values.Append(text);
  value->m_heapItems = value->m_values.HasBuffer() ? 1 : 0;
}

const char* CC5SpecValString::GetAt(const CC5SpecValString* value, int i) {
  return value != nullptr ? value->m_values.GetAt(i, nullptr) : nullptr;
}

char* CC5SpecValString::GetCopyAt(const CC5SpecValString* value, int i) {
  const char* text = GetAt(value, i);
  // Past this test value is non-null too, as GetAt answers null for a null value; the m_context
  // read below relies on that.
  if (text == nullptr || text[0] == 0) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, n + 1);
  // Folds the copy, so the string table's text stays as stored.
  if (value->m_context != nullptr && value->m_context->ReadOption11 != 0) CC5FoldLatin1(copy);
  return copy;
}

void CC5SpecValSpecObject::Append(CC5SpecValSpecObject* value, CC5SpecObject* object) {
  if (value == nullptr) return;
  value->m_values.Append(object);
  value->m_heapItems = value->m_values.HasBuffer() ? 1 : 0;
}

CC5SpecObject* CC5SpecValSpecObject::GetAt(const CC5SpecValSpecObject* value, int i) {
  return value != nullptr ? value->m_values.GetAt(i, nullptr) : nullptr;
}

double* CC5NewDoubleArray(int n) {
  if (n < 0) return nullptr;
  // malloc(0) may return null, so n = 0 asks for one byte.
  return static_cast<double*>(std::malloc(n == 0 ? 1 : static_cast<std::size_t>(n) * sizeof(double)));
}
