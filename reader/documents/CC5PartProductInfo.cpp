/*
 * Reads a product's source text and its bill-of-material literals from the spec data. Both start
 * from the product object, which is either the target itself or the root product of the target
 * block, as m_targetIsObject says. Strings are handed out as copies the caller frees, and the
 * literal records go back through CC5FreeBomRecords.
 */
#include "catv5/reader/CC5PartProductInfo.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

char* CopyOf(const char* text) {
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

CC5SpecObject* CC5PartProductInfo::GetProductObject() const {
  if (m_target == nullptr) return nullptr;
  // m_target is untyped, so the flag must match what was stored: a wrong flag would cast a block
  // to an object.
  if (m_targetIsObject != 0) return static_cast<CC5SpecObject*>(m_target);
  return CC5SpecBlock::GetRootProductObject(static_cast<const CC5SpecBlock*>(m_target));
}

// Returns a copy of the attribute's first string, or null when there is no product or the value is
// not a string with at least one element.
char* CC5PartProductInfo::Text(const char* attribute) const {
  const CC5SpecObject* product = GetProductObject();
  if (product == nullptr) return nullptr;
  const CC5SpecVal* value = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(product, attribute));
  if (CC5SpecVal::GetKind(value) != kCC5SpecValString || CC5SpecVal::GetCount(value) < 1) return nullptr;
  return CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(value), 0);
}

char* CC5PartProductInfo::GetSource() const {
  char* text = Text("_Source");
  // The fallback is copied too, so the caller can free the result without knowing where it came
  // from.
  return text != nullptr ? text : CopyOf("UnKnown");
}

int CC5PartProductInfo::GetBomLiterals(CC5BomRecord** records) const {
  const CC5SpecObject* product = GetProductObject();
  if (product == nullptr || records == nullptr) return 0;
  const CC5SpecObject* bom = CC5SpecObject::GetAttributeObject(product, "_BOMRefLiterals", 0);
  if (bom == nullptr) return 0;
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(bom, "Components"));
  const int count = CC5SpecVal::GetKind(list) == kCC5SpecValSpecObject ? CC5SpecVal::GetCount(list) : 0;
  *records = new (std::nothrow) CC5BomRecord[count > 0 ? count : 0];
  // An empty list still leaves an allocated array of length 0 in *records, to be released like any
  // other. The earlier returns leave *records untouched.
  if (count < 1 || *records == nullptr) return count < 1 ? count : 0;
  const auto* objects = static_cast<const CC5SpecValSpecObject*>(list);
  for (int i = 0; i < count; ++i) {
    const CC5SpecObject* literal = CC5SpecValSpecObject::GetAt(objects, i);
    // Records keep the positions of the list: a missing literal leaves its record as constructed
    // and is still counted.
    if (literal == nullptr) continue;
    CC5BomRecord& r = (*records)[i];
    r.name = CC5SpecObject::GetName(literal);
    const CC5SpecVal* value = CC5SpecObject::GetLiteralValue(literal);
    // Without a value the record has only its name; the type name is skipped as well.
    if (value == nullptr) continue;
    if (CC5SpecVal::GetKind(value) == kCC5SpecValDouble && CC5SpecVal::GetCount(value) > 0) {
      r.valueKind = 2;
      r.value.d = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(value), 0);
    } else if (CC5SpecVal::GetKind(value) == kCC5SpecValInt && CC5SpecVal::GetCount(value) > 0) {
      r.valueKind = 1;
      r.value.i = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(value), 0);
    } else if (CC5SpecVal::GetKind(value) == kCC5SpecValString && CC5SpecVal::GetCount(value) > 0) {
      r.valueKind = 3;
      r.value.s = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(value), 0);
    }
    const char* own = CC5SpecObject::GetLiteralTypeName(literal);
    if (own != nullptr) {
      // Type code 8 takes its name from the "CkeType" property; other codes use their own name,
      // with "BOOLEAN" turned into "Boolean".
      if (CC5SpecObject::GetTypeCode(literal) != 8) {
        r.typeName = std::strcmp(own, "BOOLEAN") == 0 ? "Boolean" : own;
      } else {
        const CC5SpecProperty* cke = CC5SpecObject::FindProperty(literal, "CkeType");
        r.typeName = cke != nullptr ? CC5SpecProperty::GetText(cke) : nullptr;
      }
    } else {
      r.typeName = CC5SpecObject::GetCatalogueTypeName(literal);
    }
  }
  return count;
}

// Needs the count GetBomLiterals returned. Only string values (kind 3) are freed one by one; name
// and typeName are borrowed.
void CC5FreeBomRecords(CC5BomRecord* records, int count) {
  if (records == nullptr) return;
  for (int i = 0; i < count; ++i)
    if (records[i].valueKind == 3) std::free(records[i].value.s);
  delete[] records;
}
