/*
 * Answers questions about one user parameter: its type, value, allowed values, range, flags,
 * comment, links and names. A parameter belongs either to a part or to a product node, and a few
 * private accessors hide that choice by returning the block, dictionary, part number or document
 * properties of whichever is set. GetValueType is the centre of the value side: the value and list
 * methods ask it first and choose the array element type from its answer. Results are handed out
 * in malloc or calloc memory, and most methods clear their outputs before the first check that can
 * fail.
 */
#include "reader/knowledge/CC5UserParameterInside.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/knowledge/CC5KnowledgeValues.h"
#include "reader/knowledge/CC5ParameterNames.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/CC5TypeDictionary.h"

namespace {

// Null when the part or its feature context is missing, so callers can pass the result on without
// testing each link of the chain.
CC5TypeNameDictionary* DictionaryOf(const CC5PartInside* part) {
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  return context != nullptr ? context->GetTypeNameDictionary() : nullptr;
}

// At least one element is allocated even for n = 0, so a null result means that memory ran out.
// The memory is uninitialised, and callers have to fill every element.
template <typename T>
T* NewArray(int n) {
  return static_cast<T*>(std::malloc(sizeof(T) * static_cast<std::size_t>(n > 0 ? n : 1)));
}

// The list values of the parameter after the current one (first) in a new
// array of count elements, by the value type: texts, ints (reals truncated) or
// doubles. Booleans give no array. False when memory runs out.
bool FillValues(const CC5SpecObject* p, int type, bool withCurrent, int* count, void** values) {
  const CC5SpecVal* current = CC5SpecObject::GetLiteralValue(p);
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(p, "ListOfValues"));
  const int listCount = CC5SpecVal::GetCount(list);
  // The current value counts as one more entry: a list of 3 gives n = 4 with it and 3 without.
  const int n = listCount + (withCurrent ? 1 : 0);
  *count = n;
  // For a Boolean the stored list is left out, and the result is one mapped int when the current
  // value is asked for.
  if (type == kCC5ParameterBoolean) {
    if (withCurrent) {
      *count = 1;
      int* v = NewArray<int>(1);
      if (v == nullptr) return false;
      v[0] = CC5MapBooleanValue(CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(current), 0));
      *values = v;
    }
    return true;
  }
  // Nothing to list is a success with *values left null, not an empty array.
  if (n == 0) return true;
  const int listKind = CC5SpecVal::GetKind(list);
  // Reads a list entry as a double whether the list is stored as doubles or ints, since the list's
  // kind need not match the parameter's type. Lists of another kind give 0.0.
  auto listReal = [&](int i) {
    return listKind == kCC5SpecValDouble ? CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(list), i)
           : listKind == kCC5SpecValInt  ? CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(list), i)
                                         : 0.0;
  };
  // Shifts the list behind the current value: with it, list entry 0 lands at index 1.
  const int first = withCurrent ? 1 : 0;
  if (type == kCC5ParameterString) {
    char** t = NewArray<char*>(n);
    if (t == nullptr) return false;
    if (withCurrent) t[0] = CC5KnowNewText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(current), 0));
    for (int i = 0; i < listCount; ++i) {
      // A list that does not hold strings still fills its entries, with nulls, so the array has no
      // uninitialised pointers.
      t[first + i] = listKind == kCC5SpecValString
                         ? CC5KnowNewText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(list), i))
                         : nullptr;
    }
    *values = t;
  } else if (type == kCC5ParameterInteger) {
    int* v = NewArray<int>(n);
    if (v == nullptr) return false;
    if (withCurrent) v[0] = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(current), 0);
    // The cast cuts the fraction off towards zero, so 2.7 becomes 2 and -2.7 becomes -2.
    for (int i = 0; i < listCount; ++i) v[first + i] = static_cast<int>(listReal(i));
    *values = v;
  } else {
    // Any type that is not Boolean, string or integer ends here, which covers the magnitude codes
    // that CC5ParameterMagnitudeType returns.
    double* v = NewArray<double>(n);
    if (v == nullptr) return false;
    if (withCurrent) v[0] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(current), 0);
    for (int i = 0; i < listCount; ++i) v[first + i] = listReal(i);
    *values = v;
  }
  return true;
}

}  // namespace

// The stored number is turned round: 1 gives 0, while 0 and anything above 1 give 1. A negative
// number gives -1, which GetValue reports as a failure.
int CC5MapBooleanValue(int stored) { return stored == 1 ? 0 : stored >= 0 ? 1 : -1; }

int CC5ParameterMagnitudeType(const CC5SpecObject* p, CC5TypeNameDictionary* dictionary) {
  // A parameter of the general magnitude type names its magnitude in the "CkeType" property; for
  // the others the type name itself is the magnitude.
  const char* name = CC5KnowledgeTypeCode(p) == kCC5KnowMagnitude
                         ? CC5SpecProperty::GetText(CC5SpecObject::FindProperty(p, "CkeType"))
                         : CC5KnowledgeTypeName(p);
  if (name == nullptr || std::strcmp(name, "Real") == 0) return kCC5ParameterReal;
  // The map has to be built before the lookup. A name it does not hold leaves code at 0, and the
  // parameter then counts as a plain real.
  CC5TypeNameDictionary::BuildMagnitudeMap(dictionary);
  std::int32_t code = 0;
  CC5TypeNameDictionary::FindMagnitudeCode(dictionary, &code, name);
  return code != 0 ? code : kCC5ParameterReal;
}

const char* CC5PartNumberOf(const CC5PartInside* part) {
  if (part == nullptr) return nullptr;
  const CC5SpecBlock* products = CC5GetBlock(part->GetBlockHolder(), 0);
  const CC5SpecObject* root = CC5SpecBlock::GetRootProductObject(products);
  // Without a product block the root is the first object of the part's spec block that carries
  // "IsRoot". When a product block exists but has no root, this search is not made.
  if (products == nullptr) {
    const CC5SpecBlock* features = part->GetSpecBlock();
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(features) && root == nullptr; ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(features, i);
      if (CC5SpecObject::HasProperty(o, "IsRoot")) root = o;
    }
  }
  return CC5KnowFirstString(root, "_PartNumber");
}

CC5UserParameterInside::CC5UserParameterInside(const CC5SpecObject* parameter, CC5PartInside* part)
    : m_parameter(parameter), m_part(part) {}

// Leaving m_part null is what makes the accessors below go through the node and its owning reader.
CC5UserParameterInside::CC5UserParameterInside(const CC5SpecObject* parameter, CC5ProdAsm* node)
    : m_parameter(parameter), m_part(nullptr), m_node(node), m_partFlag(0) {}

bool CC5UserParameterInside::HasDocument() const { return m_part != nullptr || m_node != nullptr; }

// The part decides when there is one; else the product block of the node's reader is taken. Null
// means that there is no block to name the parameter from, which the name methods report as 4.
const CC5SpecBlock* CC5UserParameterInside::Block() const {
  if (m_part != nullptr) return m_part->GetSpecBlock();
  const CC5ProdApp* owner = m_node != nullptr ? m_node->GetOwningReader() : nullptr;
  return owner != nullptr ? owner->GetProductBlock() : nullptr;
}

CC5TypeNameDictionary* CC5UserParameterInside::Dictionary() const {
  if (m_part != nullptr) return DictionaryOf(m_part);
  const CC5ProdApp* owner = m_node != nullptr ? m_node->GetOwningReader() : nullptr;
  FeatureInterpretationContext* context = owner != nullptr ? owner->GetFeatureContext() : nullptr;
  return context != nullptr ? context->GetTypeNameDictionary() : nullptr;
}

const char* CC5UserParameterInside::PartNumber() const {
  if (m_part != nullptr) return CC5PartNumberOf(m_part);
  return m_node != nullptr ? m_node->GetPartNumber() : nullptr;
}

CC5DocProp* CC5UserParameterInside::DocProp() const {
  if (m_part != nullptr) return m_part->GetDocProp();
  const CC5ProdApp* owner = m_node != nullptr ? m_node->GetOwningReader() : nullptr;
  return owner != nullptr ? owner->GetDocProp() : nullptr;
}

// This is the version of the block the parameter itself lies in, which need not be looked up
// through Block(). The leaf name and the path must be built with the same level.
int CC5UserParameterInside::Level() const { return CC5SpecBlock::GetStreamVersion(CC5SpecObject::GetBlock(m_parameter)); }

int CC5UserParameterInside::GetDefaultName(char** text) const {
  if (text == nullptr) return 0;
  *text = nullptr;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  if (Block() == nullptr) return 4;
  std::string name = CC5ParameterDisplayName(m_parameter, Dictionary(), kCC5UserParameterNames);
  // Instance number 0 adds nothing; number 3 turns a display name "Length" into "Length.3".
  if (m_parameter->GetInstanceNumber() != 0) {
    name += '.';
    name += std::to_string(m_parameter->GetInstanceNumber());
  }
  *text = CC5KnowNewText(name);
  return 1;
}

int CC5UserParameterInside::GetValueType(int* type) const {
  if (type == nullptr) return 0;
  *type = kCC5ParameterNoValue;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  const CC5SpecVal* value = CC5SpecObject::GetLiteralValue(m_parameter);
  // A parameter without a stored value is no error: the answer is 1 and the type stays
  // kCC5ParameterNoValue.
  if (CC5SpecVal::GetCount(value) < 1) return 1;
  const int kind = CC5SpecVal::GetKind(value);
  const int code = CC5KnowledgeTypeCode(m_parameter);
  // For strings, Booleans and integers the declared type and the stored kind must agree. A stored
  // double is typed by its magnitude whatever the declared type, and any other mismatch leaves the
  // type at no value.
  if (code == kCC5KnowString && kind == kCC5SpecValString) *type = kCC5ParameterString;
  else if (code == kCC5KnowBoolean && kind == kCC5SpecValInt) *type = kCC5ParameterBoolean;
  else if (code == kCC5KnowInteger && kind == kCC5SpecValInt) *type = kCC5ParameterInteger;
  else if (kind == kCC5SpecValDouble) *type = CC5ParameterMagnitudeType(m_parameter, Dictionary());
  return 1;
}

int CC5UserParameterInside::GetValue(void** value) const {
  if (value == nullptr) return 0;
  *value = nullptr;
  int type = kCC5ParameterNoValue;
  // The return value can be ignored, because a failed call leaves type at no value and none of the
  // branches below is then taken.
  GetValueType(&type);
  const CC5SpecVal* literal = CC5SpecObject::GetLiteralValue(m_parameter);
  if (type == kCC5ParameterString) {
    auto** t = static_cast<char**>(std::malloc(sizeof(char*)));
    if (t == nullptr) return 0;
    t[0] = CC5KnowNewText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(literal), 0));
    *value = t;
    return 0;
  }
  if (type == kCC5ParameterInteger || type == kCC5ParameterBoolean) {
    int* v = static_cast<int*>(std::malloc(sizeof(int)));
    if (v == nullptr) return 0;
    const int stored = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(literal), 0);
    v[0] = type == kCC5ParameterBoolean ? CC5MapBooleanValue(stored) : stored;
    *value = v;
    // A Boolean that maps to -1 returns 0, although *value already points to the new int.
    return v[0] < 0 && type == kCC5ParameterBoolean ? 0 : 1;
  }
  if (type >= kCC5ParameterReal && CC5SpecVal::GetKind(literal) == kCC5SpecValDouble) {
    double* v = static_cast<double*>(std::malloc(sizeof(double)));
    if (v == nullptr) return 0;
    v[0] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(literal), 0);
    *value = v;
    return 1;
  }
  return 0;
}

int CC5UserParameterInside::GetListOfValues(int* count, void** values) const {
  if (count == nullptr || values == nullptr) return 0;
  *count = 0;
  *values = nullptr;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  // A parameter without the attribute has no list, which is a success with count 0 and null
  // values.
  if (CC5SpecObject::FindAttribute(m_parameter, "ListOfValues") == nullptr) return 1;
  int type = kCC5ParameterNoValue;
  GetValueType(&type);
  // For a Boolean just the number of stored list entries is given; *values stays null.
  if (type == kCC5ParameterBoolean) {
    *count = CC5SpecVal::GetCount(CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_parameter, "ListOfValues")));
    return 1;
  }
  return FillValues(m_parameter, type, false, count, values) ? 1 : 0;
}

int CC5UserParameterInside::GetValueAndList(int* count, void** values) const {
  if (count == nullptr || values == nullptr) return 0;
  *count = 0;
  *values = nullptr;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  int type = kCC5ParameterNoValue;
  GetValueType(&type);
  // Without a usable type there is no current value to put first, so the call succeeds with count
  // 0.
  if (type == kCC5ParameterNoValue) return 1;
  return FillValues(m_parameter, type, true, count, values) ? 1 : 0;
}

// Tests the bit of value 4 in the literal flags, and gives 0 for a parameter whose record kind is
// 0. The flag is written even when the parameter is null and the method returns 0.
int CC5UserParameterInside::HasFlags28(unsigned char* flag) const {
  if (flag == nullptr) return 0;
  *flag = CC5SpecObject::GetRecordKind(m_parameter) != 0 && (CC5SpecObject::GetLiteralFlags(m_parameter) & 4) != 0;
  return m_parameter != nullptr ? 1 : 0;
}

// Works like HasFlags28 but tests the bit of value 8.
int CC5UserParameterInside::HasFlags50(unsigned char* flag) const {
  if (flag == nullptr) return 0;
  *flag = CC5SpecObject::GetRecordKind(m_parameter) != 0 && (CC5SpecObject::GetLiteralFlags(m_parameter) & 8) != 0;
  return m_parameter != nullptr ? 1 : 0;
}

int CC5UserParameterInside::HasName(unsigned char* flag) const {
  if (flag == nullptr) return 0;
  *flag = CC5KnowFirstString(m_parameter, "name") != nullptr;
  return m_parameter != nullptr ? 1 : 0;
}

int CC5UserParameterInside::GetUserInfo(char** comment, int* count, char*** linkNames, char*** links) const {
  // Each output that was given is cleared before the check that all four are present, so a refused
  // call leaves no stale pointers behind.
  if (comment != nullptr) *comment = nullptr;
  if (count != nullptr) *count = 0;
  if (linkNames != nullptr) *linkNames = nullptr;
  if (links != nullptr) *links = nullptr;
  if (m_parameter == nullptr || !HasDocument() || comment == nullptr || count == nullptr || linkNames == nullptr ||
      links == nullptr)
    return 0;
  *comment = CC5KnowNewText(CC5KnowFirstString(m_parameter, "Comment"));
  const CC5SpecVal* ids = CC5KnowValue(m_parameter, "UserInfoURL", kCC5SpecValInt);
  const int n = CC5SpecVal::GetCount(ids);
  // The comment stands on its own: a parameter without links returns 1 with the comment set and
  // both arrays null.
  if (n == 0) return 1;
  CC5DocProp* properties = DocProp();
  // The zeroed arrays matter: there may be fewer names than links, and the names past the end then
  // stay null.
  char** texts = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
  char** names = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
  if (texts == nullptr || names == nullptr || properties == nullptr) {
    std::free(texts);
    std::free(names);
    return 0;
  }
  const CC5SpecVal* linkTexts = CC5KnowValue(m_parameter, "UserInfoNameOfURL", kCC5SpecValString);
  for (int i = 0; i < n; ++i) {
    unsigned char f1 = 0, f2 = 0;
    const char* literal = properties->GetLiteral(CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(ids), i), &f1, &f2);
    // One id without a literal discards the whole list. Entries 0 to i-1 are freed first, then the
    // arrays; count and both array outputs are set after the loop, so no partial list goes out.
    if (literal == nullptr) {
      for (int k = 0; k < i; ++k) {
        std::free(texts[k]);
        std::free(names[k]);
      }
      std::free(texts);
      std::free(names);
      return 0;
    }
    texts[i] = CC5KnowNewText(literal);
    if (i < CC5SpecVal::GetCount(linkTexts))
      names[i] = CC5KnowNewText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(linkTexts), i));
  }
  *count = n;
  *links = texts;
  *linkNames = names;
  return 1;
}

int CC5UserParameterInside::GetRange(unsigned char* hasRange, double* minimum, double* maximum,
                                     unsigned char* minimumIncluded, unsigned char* maximumIncluded) const {
  if (hasRange == nullptr || minimum == nullptr || maximum == nullptr || minimumIncluded == nullptr ||
      maximumIncluded == nullptr)
    return 0;
  *hasRange = 0;
  *minimum = *maximum = 0.0;
  *minimumIncluded = *maximumIncluded = 0;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  // The presence of the "Range" attribute alone sets *hasRange; the limits keep their 0.0 when the
  // stored value does not supply them.
  if (CC5SpecObject::FindAttribute(m_parameter, "Range") == nullptr) return 1;
  *hasRange = 1;
  // Each limit is followed by its inclusion mark: 0, 1, 10, 0 reads as a minimum of 0 that is
  // included and a maximum of 10 that is not.
  const auto* range = static_cast<const CC5SpecValDouble*>(CC5KnowValue(m_parameter, "Range", kCC5SpecValDouble));
  if (CC5SpecVal::GetCount(range) >= 2) {
    *minimum = CC5SpecValDouble::GetAt(range, 0);
    *maximum = CC5SpecValDouble::GetAt(range, 2);
    *minimumIncluded = CC5SpecValDouble::GetAt(range, 1) == 1.0;
    *maximumIncluded = CC5SpecValDouble::GetAt(range, 3) == 1.0;
  }
  return 1;
}

int CC5UserParameterInside::GetFullName(char** text) const {
  if (text == nullptr) return 0;
  *text = nullptr;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  if (Block() == nullptr) return 4;
  // An own name is returned as it stands, without part number or path.
  if (const char* own = CC5ParameterOwnName(m_parameter)) {
    *text = CC5KnowNewText(own);
    return 1;
  }
  const int level = Level();
  const std::string leaf = CC5ParameterLeafName(m_parameter, level, Dictionary(), kCC5UserParameterNames);
  const std::string path = CC5ParameterPath(m_parameter, leaf, level, kCC5UserParameterNames, nullptr);
  // The part number is put in front with one backslash: "P1" and the path "Length" give
  // "P1\Length". Without a number the path stands alone.
  const char* number = PartNumber();
  *text = CC5KnowNewText(number != nullptr ? std::string(number) + "\\" + path : path);
  return 1;
}

int CC5UserParameterInside::GetRelativeName(char** text) const {
  if (text == nullptr) return 0;
  *text = nullptr;
  if (m_parameter == nullptr || !HasDocument()) return 0;
  if (Block() == nullptr) return 4;
  const int level = Level();
  // Builds the same leaf and path as GetFullName, but does not look for an own name and puts no
  // part number in front.
  const std::string leaf = CC5ParameterLeafName(m_parameter, level, Dictionary(), kCC5UserParameterNames);
  *text = CC5KnowNewText(CC5ParameterPath(m_parameter, leaf, level, kCC5UserParameterNames, nullptr));
  return 1;
}
