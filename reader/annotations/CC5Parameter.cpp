/*
 * Reads a parameter's default name, value, value type, allowed values, user info and range out of
 * its spec object. The getters set their outputs to a neutral value first and then return
 * kTPSAnswered or kTPSAbsent; answered can still mean that nothing is stored, as when GetValue
 * finds no literal and leaves null. Values are chosen by the object's type code together with the
 * kind in which the literal is stored. Context and DocProp settle whether document data comes from
 * the owning product's reader or from the part. Buffers allocated for the outputs pass to the
 * caller.
 */
#include "reader/annotations/CC5Parameter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/CC5TypeDictionary.h"

namespace {

// Codes that GetTypeCode reports for a spec object. They are not the numbers GetValueType answers
// with: an integer is 4 here and 0 there.
constexpr int kRealCode = 3;
constexpr int kIntegerCode = 4;
constexpr int kStringCode = 5;
constexpr int kMagnitudeCode = 8;
constexpr int kBooleanCode = 44;

// Answers of GetValueType. It can also give -1 for undecided, or a magnitude code from the
// dictionary.
constexpr int kTypeInteger = 0;
constexpr int kTypeReal = 1;
constexpr int kTypeString = 2;
constexpr int kTypeBoolean = 3;

// The literal's value when it holds at least one entry, else null.
CC5SpecVal* Value(const CC5SpecObject* o) {
  CC5SpecVal* v = CC5SpecObject::GetLiteralValue(o);
  return CC5SpecVal::GetCount(v) > 0 ? v : nullptr;
}

CC5SpecVal* AttributeValue(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

// This and the two helpers below test the stored kind before casting, so a value of another kind
// gives null instead of being misread. The getters use them as test and cast in one.
const CC5SpecValString* Strings(const CC5SpecVal* v) {
  return CC5SpecVal::GetKind(v) == kCC5SpecValString ? static_cast<const CC5SpecValString*>(v) : nullptr;
}
const CC5SpecValInt* Integers(const CC5SpecVal* v) {
  return CC5SpecVal::GetKind(v) == kCC5SpecValInt ? static_cast<const CC5SpecValInt*>(v) : nullptr;
}
const CC5SpecValDouble* Doubles(const CC5SpecVal* v) {
  return CC5SpecVal::GetKind(v) == kCC5SpecValDouble ? static_cast<const CC5SpecValDouble*>(v) : nullptr;
}

// The text of the object's first "CkeType" property, or null.
const char* MagnitudeProperty(const CC5SpecObject* o) {
  return CC5SpecProperty::GetText(CC5SpecObject::FindProperty(o, "CkeType"));
}

// Both bits of a literal flag value in the flags word.
bool HasLiteralBits(const CC5SpecObject* o, int bits) {
  // Comparing with bits demands all of them, where a plain nonzero test would accept one. For
  // 0x28, flags of 0x20 leave 0x20 and fail, while 0x38 leaves 0x28 and passes.
  return CC5SpecObject::GetRecordKind(o) != 0 && (CC5SpecObject::GetLiteralFlags(o) & bits) == bits;
}

}  // namespace

CC5ParameterInside::CC5ParameterInside(CC5SpecObject* parameter, CC5ProdAsm* owner, std::uint8_t partFlag)
    : m_parameter(parameter), m_owner(owner), m_partFlag(partFlag) {
  // A product's parameter names itself through its document reader's context,
  // made (empty) when the reader has none yet.
  if (partFlag == 0 && owner != nullptr && owner->GetOwningReader() != nullptr) {
    owner->GetOwningReader()->EnsureFeatureContext();
  }
}

// With flag 0 the context comes from the owner's reader, otherwise from m_part, which the
// constructor does not take as an argument. Null is a normal answer, and the callers turn it into
// kTPSAbsent.
FeatureInterpretationContext* CC5ParameterInside::Context() const {
  if (m_partFlag == 0) {
    CC5ProdApp* reader = m_owner != nullptr ? m_owner->GetOwningReader() : nullptr;
    return reader != nullptr ? reader->GetFeatureContext() : nullptr;
  }
  return m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
}

// Makes the same choice between reader and part as Context. GetUserInfo needs it to turn stored
// literal numbers into text.
CC5DocProp* CC5ParameterInside::DocProp() const {
  if (m_partFlag != 0) return m_part != nullptr ? m_part->GetDocProp() : nullptr;
  CC5ProdApp* reader = m_owner != nullptr ? m_owner->GetOwningReader() : nullptr;
  return reader != nullptr ? reader->GetDocProp() : nullptr;
}

// Builds the dictionary's display name plus the instance number: "Length" with instance 3 gives
// "Length.3", and with instance 0 plain "Length".
int CC5ParameterInside::GetDefaultName(char** out) const {
  *out = nullptr;
  if (m_parameter == nullptr) return kTPSAbsent;
  const char* name = CC5SpecObject::GetName(m_parameter);
  const char* lookup = name;
  // The 6 is the length of the prefix. A name starting this way is not used for the lookup: a
  // magnitude parameter is looked up by its CkeType text, any other with null.
  if (name != nullptr && std::strncmp(name, "nls://", 6) == 0) {
    lookup = CC5SpecObject::GetTypeCode(m_parameter) == kMagnitudeCode ? MagnitudeProperty(m_parameter) : nullptr;
  }
  FeatureInterpretationContext* context = Context();
  CC5TypeNameDictionary* dictionary = context != nullptr ? context->GetTypeNameDictionary() : nullptr;
  if (dictionary == nullptr) return kTPSAbsent;
  char* display = nullptr;
  CC5TypeNameDictionary::FindDisplayName(dictionary, &display, CC5SpecObject::GetTypeFamily(m_parameter), lookup);
  if (display == nullptr) return kTPSAnswered;
  const std::int32_t n = m_parameter->GetInstanceNumber();
  // The first snprintf only measures, and its result leaves out the terminator. "Length.3"
  // measures 8, so 9 bytes are allocated and passed as the limit when writing.
  const int size = n == 0 ? std::snprintf(nullptr, 0, "%s", display) : std::snprintf(nullptr, 0, "%s.%d", display, n);
  char* text = size >= 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1)) : nullptr;
  if (text != nullptr) {
    if (n == 0) {
      std::snprintf(text, static_cast<std::size_t>(size) + 1, "%s", display);
    } else {
      std::snprintf(text, static_cast<std::size_t>(size) + 1, "%s.%d", display, n);
    }
  }
  // The display text comes from new[], while the returned text comes from malloc, so the two must
  // be released differently.
  delete[] display;
  *out = text;
  return kTPSAnswered;
}

// Leaves -1 when there is no literal or when code and stored kind do not fit together. Without a
// type name dictionary the answer is kTPSAbsent, even for types that need no lookup.
int CC5ParameterInside::GetValueType(int* out) const {
  *out = -1;
  if (m_parameter == nullptr) return kTPSAbsent;
  FeatureInterpretationContext* context = Context();
  CC5TypeNameDictionary* dictionary = context != nullptr ? context->GetTypeNameDictionary() : nullptr;
  if (dictionary == nullptr) return kTPSAbsent;
  const CC5SpecVal* v = Value(m_parameter);
  if (v == nullptr) return kTPSAnswered;
  const int code = CC5SpecObject::GetTypeCode(m_parameter);
  const int kind = CC5SpecVal::GetKind(v);
  if (code == kStringCode && kind == kCC5SpecValString) {
    *out = kTypeString;
    return kTPSAnswered;
  }
  if (code == kBooleanCode && kind == kCC5SpecValInt) {
    *out = kTypeBoolean;
    return kTPSAnswered;
  }
  if (code == kIntegerCode && kind == kCC5SpecValInt) {
    *out = kTypeInteger;
    return kTPSAnswered;
  }
  // Every remaining double is treated as a magnitude, whatever its code. Code 8 names it through
  // CkeType and any other code through the object's type name.
  if (kind != kCC5SpecValDouble) return kTPSAnswered;
  const char* magnitude =
      code == kMagnitudeCode ? MagnitudeProperty(m_parameter) : CC5SpecObject::GetTypeName(m_parameter);
  if (magnitude == nullptr) return kTPSAbsent;
  CC5TypeNameDictionary::BuildMagnitudeMap(dictionary);
  if (std::strcmp(magnitude, "Real") == 0) {
    *out = kTypeReal;
    return kTPSAnswered;
  }
  // Zero means the dictionary knows no such magnitude, and the parameter then counts as a plain
  // real, 1.
  std::int32_t found = 0;
  CC5TypeNameDictionary::FindMagnitudeCode(dictionary, &found, magnitude);
  *out = found != 0 ? found : kTypeReal;
  return kTPSAnswered;
}

// Hands out a text, a 32-bit integer or a double behind a void pointer. The caller has to tell
// from the type which one it got, and owns the buffer.
int CC5ParameterInside::GetValue(void** out) const {
  *out = nullptr;
  if (m_parameter == nullptr) return kTPSAbsent;
  const CC5SpecVal* v = Value(m_parameter);
  if (v == nullptr) return kTPSAnswered;
  const int code = CC5SpecObject::GetTypeCode(m_parameter);
  if (code == kStringCode && Strings(v) != nullptr) {
    const char* s = CC5SpecValString::GetAt(Strings(v), 0);
    // An empty text is reported as absent, unlike a missing literal, which is answered with null.
    if (s == nullptr || *s == '\0') return kTPSAbsent;
    *out = CC5TPSCopyText(s);
    return *out != nullptr ? kTPSAnswered : kTPSAbsent;
  }
  if ((code == kBooleanCode || code == kIntegerCode) && Integers(v) != nullptr) {
    auto* b = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
    if (b == nullptr) return kTPSAbsent;
    const std::int32_t i = CC5SpecValInt::GetAt(Integers(v), 0);
    int result = kTPSAnswered;
    if (code == kIntegerCode) {
      *b = i;
    } else if (i < 0) {
      *b = -1;
      // The buffer holding -1 is still handed out below, so here the caller gets memory to release
      // along with kTPSAbsent.
      result = kTPSAbsent;
    } else {
      // Stored 1 reads as 0, any other value as 1.
      *b = i == 1 ? 0 : 1;
    }
    *out = b;
    return result;
  }
  if (Doubles(v) != nullptr) {
    auto* d = static_cast<double*>(std::malloc(sizeof(double)));
    if (d == nullptr) return kTPSAbsent;
    *d = CC5SpecValDouble::GetAt(Doubles(v), 0);
    *out = d;
    return kTPSAnswered;
  }
  return kTPSAbsent;
}

// The element type of the list follows the type code and the kind of the parameter's own literal,
// so a parameter without a literal gives an empty list even if ListOfValues has entries.
int CC5ParameterInside::GetListOfValues(int* count, void** out) const {
  *count = 0;
  *out = nullptr;
  if (m_parameter == nullptr) return kTPSAbsent;
  const CC5SpecVal* v = Value(m_parameter);
  const CC5SpecVal* list = AttributeValue(m_parameter, "ListOfValues");
  if (v == nullptr || CC5SpecVal::GetCount(list) == 0) return kTPSAnswered;
  // The count is set before any array exists. It can be nonzero while out stays null, as for a
  // boolean, so callers must test the pointer as well.
  const int n = CC5SpecVal::GetCount(list);
  *count = n;
  const int code = CC5SpecObject::GetTypeCode(m_parameter);
  const auto size = static_cast<std::size_t>(n);
  if (code == kStringCode && Strings(v) != nullptr) {
    auto** texts = static_cast<char**>(std::calloc(size, sizeof(char*)));
    if (texts == nullptr) return kTPSAbsent;
    for (int i = 0; i < n; ++i) {
      const char* s = CC5SpecValString::GetAt(Strings(list), i);
      // calloc has zeroed the array, so an empty entry stays null and keeps its position: "A", "",
      // "C" gives a null at index 1.
      if (s != nullptr && *s != '\0') texts[i] = CC5TPSCopyText(s);
    }
    *out = texts;
    return kTPSAnswered;
  }
  if (code == kBooleanCode && Integers(v) != nullptr) return kTPSAnswered;
  if (code == kIntegerCode && Integers(v) != nullptr) {
    auto* ints = static_cast<std::int32_t*>(std::malloc(size * sizeof(std::int32_t)));
    if (ints == nullptr) return kTPSAbsent;
    // The allowed values of an integer parameter are read as doubles, and the cast cuts toward
    // zero, so 2.9 becomes 2.
    for (int i = 0; i < n; ++i) ints[i] = static_cast<std::int32_t>(CC5SpecValDouble::GetAt(Doubles(list), i));
    *out = ints;
    return kTPSAnswered;
  }
  if (Doubles(v) == nullptr) return kTPSAbsent;
  if (Doubles(list) == nullptr) return kTPSAnswered;
  auto* doubles = static_cast<double*>(std::malloc(size * sizeof(double)));
  if (doubles == nullptr) return kTPSAbsent;
  for (int i = 0; i < n; ++i) doubles[i] = CC5SpecValDouble::GetAt(Doubles(list), i);
  *out = doubles;
  return kTPSAnswered;
}

int CC5ParameterInside::HasFlags28(unsigned char* out) const {
  *out = 0;
  // 0x28 is 0x20 and 0x08 together. If either is missing the answer is kTPSAbsent with 0, so a 0
  // never comes with kTPSAnswered.
  if (m_parameter == nullptr || !HasLiteralBits(m_parameter, 0x28)) return kTPSAbsent;
  *out = 1;
  return kTPSAnswered;
}

int CC5ParameterInside::GetLiteralFlagB(std::uint8_t* out) const {
  *out = 0;
  // Works like HasFlags28, with 0x40 and 0x10 as the required pair.
  if (m_parameter == nullptr || !HasLiteralBits(m_parameter, 0x50)) return kTPSAbsent;
  *out = 1;
  return kTPSAnswered;
}

int CC5ParameterInside::HasName(unsigned char* out) const {
  *out = 0;
  if (m_parameter == nullptr) return kTPSAbsent;
  // Tests the "name" attribute, not the object name that GetDefaultName starts from. An attribute
  // that is missing or empty is an answered 0.
  const CC5SpecValString* names = Strings(AttributeValue(m_parameter, "name"));
  if (CC5SpecVal::GetCount(names) == 0) return kTPSAnswered;
  const char* s = CC5SpecValString::GetAt(names, 0);
  *out = s != nullptr && *s != '\0' ? 1 : 0;
  return kTPSAnswered;
}

// Fills the outputs step by step and leaves early on trouble, so kTPSAbsent can come with a
// comment or partly filled arrays. The caller has to release what is set whatever the status.
int CC5ParameterInside::GetUserInfo(char** comment, int* count, char*** linkNames, char*** linkTexts) const {
  *comment = nullptr;
  *count = 0;
  *linkNames = nullptr;
  *linkTexts = nullptr;
  if (m_parameter == nullptr) return kTPSAbsent;
  const CC5SpecValString* comments = Strings(AttributeValue(m_parameter, "Comment"));
  const char* c = CC5SpecValString::GetAt(comments, 0);
  if (CC5SpecVal::GetCount(comments) >= 1 && c != nullptr && *c != '\0') {
    *comment = CC5TPSCopyText(c);
    if (*comment == nullptr) return kTPSAbsent;
  }
  const CC5SpecVal* urls = AttributeValue(m_parameter, "UserInfoURL");
  if (urls != nullptr) {
    const int n = CC5SpecVal::GetCount(urls);
    *count = n;
    if (n > 0) {
      *linkTexts = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
      if (*linkTexts == nullptr) return kTPSAbsent;
      CC5DocProp* docProp = DocProp();
      if (docProp == nullptr) return kTPSAbsent;
      for (int i = 0; i < n; ++i) {
        unsigned char f1 = 0;
        unsigned char f2 = 0;
        // The URL attribute stores integers, each the number of a literal in the document's
        // properties. The two flags are required by the call and not used.
        const char* text = docProp->GetLiteral(CC5SpecValInt::GetAt(Integers(urls), i), &f1, &f2);
        if (text == nullptr) return kTPSAbsent;
        (*linkTexts)[i] = CC5TPSCopyText(text);
      }
    }
  }
  CC5SpecAttribute* names = CC5SpecObject::FindAttribute(m_parameter, "UserInfoNameOfURL");
  if (names == nullptr) return kTPSAnswered;
  // The name array is sized by the number of URLs, not by the number of stored names, so that
  // linkNames[i] belongs to linkTexts[i]. With URLs but an empty name list, all its entries stay
  // null.
  if (*count > 0) {
    *linkNames = static_cast<char**>(std::calloc(static_cast<std::size_t>(*count), sizeof(char*)));
    if (*linkNames == nullptr) return kTPSAbsent;
  }
  const CC5SpecValString* list = Strings(CC5SpecAttribute::GetValue(names));
  if (CC5SpecVal::GetCount(list) == 0 || *count < 1) return kTPSAnswered;
  for (int i = 0; i < *count; ++i) {
    const char* s = CC5SpecValString::GetAt(list, i);
    // The first empty name ends the reading; names before it stay filled and the rest stay null.
    if (s == nullptr || *s == '\0') return kTPSAbsent;
    (*linkNames)[i] = CC5TPSCopyText(s);
  }
  return kTPSAnswered;
}

int CC5ParameterInside::GetRange(unsigned char* hasRange, double* minimum, double* maximum,
                                 unsigned char* minimumIncluded, unsigned char* maximumIncluded) const {
  // Left without initial values because the other overload writes all four before its first
  // return.
  double bounds[2];
  std::uint8_t flags[2];
  const int status = GetRange(hasRange, bounds, flags);
  *minimum = bounds[0];
  *maximum = bounds[1];
  *minimumIncluded = flags[0];
  *maximumIncluded = flags[1];
  return status;
}

int CC5ParameterInside::GetRange(std::uint8_t* hasRange, double bounds[2], std::uint8_t flags[2]) const {
  *hasRange = 0;
  bounds[0] = bounds[1] = 0.0;
  flags[0] = flags[1] = 0;
  if (m_parameter == nullptr) return kTPSAbsent;
  CC5SpecAttribute* range = CC5SpecObject::FindAttribute(m_parameter, "Range");
  if (range == nullptr) return kTPSAnswered;
  *hasRange = 1;
  const CC5SpecValDouble* d = Doubles(CC5SpecAttribute::GetValue(range));
  // The attribute exists but lacks usable numbers: hasRange stays 1, with both bounds 0 and
  // neither end included.
  if (CC5SpecVal::GetCount(d) < 2) return kTPSAnswered;
  // A double past the end reads as -1.0.
  bounds[0] = CC5SpecValDouble::GetAt(d, 0);
  // The doubles lie as minimum, its flag, maximum, its flag. Stored 0, 1, 10, 0 gives the range 0
  // to 10 with the minimum included and the maximum not.
  bounds[1] = CC5SpecValDouble::GetAt(d, 2);
  flags[0] = CC5SpecValDouble::GetAt(d, 1) == 1.0 ? 1 : 0;
  // Only exactly 1.0 means included, so the -1.0 read for an entry past the end counts as not
  // included.
  flags[1] = CC5SpecValDouble::GetAt(d, 3) == 1.0 ? 1 : 0;
  return kTPSAnswered;
}
