/*
 * Reads analysis, composite and drawing materials, each found by tag in its spec block, into plain
 * numbers, copied texts and colour bytes. Analysis and composite values are literals of child
 * objects taken by position, while drawing values are named attributes of a pattern object whose
 * type code decides which getter applies. The helpers at the top check presence and kind first, so
 * the casts that follow are valid. A read stops at the first bad value, and what was stored before
 * it stays in the outputs.
 */
#include "catv5/reader/CC5TypedMaterials.h"

#include <cstdlib>
#include <cstring>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

constexpr int kDone = 1;
// Read uses the same number 0 for an absent attribute, so that status has to be translated before
// it is returned, as GetHatchingCount does with kMissing.
constexpr int kOtherKind = 0;
constexpr int kMissing = 4;
constexpr int kNoValue = 13;
constexpr int kWrongKind = 16;

// What an attribute read found: absent, present without value, of another
// kind, or a value of the kind asked for (possibly empty).
struct Read {
  int status;  // 0 absent, kNoValue, kWrongKind, kDone
  // Non-null only together with kDone.
  const CC5SpecVal* value;
};

// The kind comparison here is what lets FirstDouble, FirstInt and StringAttribute cast the value
// without a test of their own.
Read ReadAttribute(const CC5SpecObject* o, const char* name, int kind) {
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, name);
  if (a == nullptr) return {0, nullptr};
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (v == nullptr) return {kNoValue, nullptr};
  if (CC5SpecVal::GetKind(v) != kind) return {kWrongKind, nullptr};
  return {kDone, v};
}

// The caller must have checked that the value holds doubles. An empty value returns false and
// leaves out untouched, so callers can put in their own substitute.
bool FirstDouble(const CC5SpecVal* v, double* out) {
  if (CC5SpecVal::GetCount(v) < 1) return false;
  *out = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
  return true;
}

bool FirstInt(const CC5SpecVal* v, int* out) {
  if (CC5SpecVal::GetCount(v) < 1) return false;
  *out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

// A double attribute: 13/16 on a bad value, else out = the first double or
// the fallback when absent or empty. Returns 1 when the read may go on.
int DoubleAttribute(const CC5SpecObject* o, const char* name, double fallback, double* out) {
  const Read r = ReadAttribute(o, name, kCC5SpecValDouble);
  if (r.status == kNoValue || r.status == kWrongKind) return r.status;
  // The status test comes first because value is null for an absent attribute and must not reach
  // FirstDouble.
  if (r.status != kDone || !FirstDouble(r.value, out)) *out = fallback;
  return kDone;
}

// Same rules as DoubleAttribute: absent or empty gives the fallback with status 1, while 13 and 16
// leave out as it was.
int IntAttribute(const CC5SpecObject* o, const char* name, int fallback, int* out) {
  const Read r = ReadAttribute(o, name, kCC5SpecValInt);
  if (r.status == kNoValue || r.status == kWrongKind) return r.status;
  if (r.status != kDone || !FirstInt(r.value, out)) *out = fallback;
  return kDone;
}

// An absent or empty text still returns 1 and leaves out as the caller set it, so callers null it
// beforehand. A copy that is made passes to the caller.
int StringAttribute(const CC5SpecObject* o, const char* name, char** out) {
  const Read r = ReadAttribute(o, name, kCC5SpecValString);
  if (r.status == kNoValue || r.status == kWrongKind) return r.status;
  if (r.status == kDone && CC5SpecVal::GetCount(r.value) >= 1)
    *out = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(r.value), 0);
  return kDone;
}

// "Color": a 3-byte red, green, blue array from the first integer, only when
// present with integers; anything else leaves the colour null.
void ColorAttribute(const CC5SpecObject* o, unsigned char** color) {
  const Read r = ReadAttribute(o, "Color", kCC5SpecValInt);
  int c = 0;
  // Problems with the colour are not reported, so a getter can succeed with a null colour.
  if (r.status != kDone || !FirstInt(r.value, &c)) return;
  auto* bytes = static_cast<unsigned char*>(std::malloc(3));
  if (bytes == nullptr) return;
  // Unsigned, so that the shifts are well defined for negative integers too. 16744448 is 0xFF8000
  // and gives 255, 128, 0; the top eight bits are dropped.
  const auto u = static_cast<std::uint32_t>(c);
  bytes[0] = static_cast<unsigned char>((u >> 16) & 255);
  bytes[1] = static_cast<unsigned char>((u >> 8) & 255);
  bytes[2] = static_cast<unsigned char>(u & 255);
  *color = bytes;
}

int AnalysisKind(int typeCode) {
  switch (typeCode) {
    case 8: return kCC5AnalysisOrthotropic;
    case 30: return kCC5AnalysisFiber;
    case 45: return kCC5AnalysisHoneyComb;
    case 67: return kCC5AnalysisOrthotropic3D;
    case 52: return kCC5AnalysisAnisotropic;
    // Every code not listed counts as isotropic, so GetIsotropicValues accepts those features as
    // well.
    default: return kCC5AnalysisIsotropic;
  }
}

// The result selects the getter: 0 hatching, 1 pitch, 2 colour, 3 motif. Kind 4 is reported by
// GetPatternType, but the other getters answer it with kOtherKind.
int PatternKindOf(int typeCode) {
  switch (typeCode) {
    case 74: return 1;
    case 75: return 2;
    case 200: return 3;
    case 76: return 4;
    default: return 0;
  }
}

}  // namespace

// ---- analysis -------------------------------------------------------------

int CC5AnalysisMaterial::GetAnalysisType(int* kind) const {
  *kind = 0;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetFeatureById(m_block, m_tag) : nullptr;
  if (o == nullptr) return kMissing;
  *kind = AnalysisKind(CC5SpecObject::GetTypeCode(o));
  return kDone;
}

// values needs room for count doubles. They are zeroed first, so after an early return the slots
// not reached hold 0.0.
int CC5AnalysisMaterial::ReadValues(int kind, int count, double* values) const {
  for (int i = 0; i < count; ++i) values[i] = 0.0;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetFeatureById(m_block, m_tag) : nullptr;
  if (o == nullptr) return kMissing;
  int found = 0;
  GetAnalysisType(&found);
  if (found != kind) return kOtherKind;
  for (int i = 0; i < count; ++i) {
    const CC5SpecObject* child = CC5SpecObject::GetAttributeObject(o, "SonsList", i);
    if (child == nullptr) return kMissing;
    const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(child);
    if (v == nullptr) return kNoValue;
    if (kind == kCC5AnalysisIsotropic && i >= 3) {
      // Shear modulus and thermal expansion are placed by their names.
      const char* name = CC5SpecObject::GetName(child);
      // A fourth child named "SAMThermalExpansion" goes to slot 4, not 3. A child with neither
      // name is skipped and its slot keeps 0.0.
      int slot = -1;
      if (name != nullptr && std::strcmp(name, "SAMShearModulus") == 0) slot = 3;
      if (name != nullptr && std::strcmp(name, "SAMThermalExpansion") == 0) slot = 4;
      if (slot < 0 || CC5SpecVal::GetKind(v) != kCC5SpecValDouble) continue;
      // An empty literal is marked with -1.0 here, whereas in the positional slots it leaves 0.0.
      if (!FirstDouble(v, &values[slot])) values[slot] = -1.0;
      continue;
    }
    // A literal of another kind is not an error; its slot stays 0.0 and the loop goes on.
    if (CC5SpecVal::GetKind(v) == kCC5SpecValDouble) FirstDouble(v, &values[i]);
  }
  return kDone;
}

// The count is both the size the caller's array must have and the number of children that must
// exist: with four children this returns 4.
int CC5AnalysisMaterial::GetIsotropicValues(double* values) const { return ReadValues(kCC5AnalysisIsotropic, 5, values); }
int CC5AnalysisMaterial::GetOrthotropicValues(double* values) const {
  return ReadValues(kCC5AnalysisOrthotropic, 18, values);
}
int CC5AnalysisMaterial::GetFiberValues(double* values) const { return ReadValues(kCC5AnalysisFiber, 14, values); }
int CC5AnalysisMaterial::GetHoneyCombValues(double* values) const { return ReadValues(kCC5AnalysisHoneyComb, 7, values); }
int CC5AnalysisMaterial::GetOrthotropic3DValues(double* values) const {
  return ReadValues(kCC5AnalysisOrthotropic3D, 20, values);
}
int CC5AnalysisMaterial::GetAnisotropicValues(double* values) const {
  return ReadValues(kCC5AnalysisAnisotropic, 13, values);
}

// ---- composite ------------------------------------------------------------

int CC5CompositeMaterial::GetCompositeValues(CC5CompositeValues* out) const {
  for (double& d : out->values) d = 0.0;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetFeatureById(m_block, m_tag) : nullptr;
  if (o == nullptr) return kMissing;
  // Children 0 to 6 hold the numbers; child 7 holds the kind and is read by GetCompositeKind.
  for (int i = 0; i < 7; ++i) {
    const CC5SpecObject* child = CC5SpecObject::GetAttributeObject(o, "ListOfCompMaterialParams", i);
    if (child == nullptr) return kMissing;
    const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(child);
    if (v == nullptr) return kNoValue;
    if (CC5SpecVal::GetKind(v) == kCC5SpecValDouble) FirstDouble(v, &out->values[i]);
  }
  int kind = 0;
  // The status is not passed on: without a readable eighth child the kind is 0 and the result is
  // still kDone.
  GetCompositeKind(&kind);
  out->kind = kind;
  return kDone;
}

int CC5CompositeMaterial::GetCompositeKind(int* kind) const {
  *kind = 0;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetFeatureById(m_block, m_tag) : nullptr;
  if (o == nullptr) return kMissing;
  const CC5SpecObject* child = CC5SpecObject::GetAttributeObject(o, "ListOfCompMaterialParams", 7);
  if (child == nullptr) return kMissing;
  const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(child);
  if (v == nullptr) return kNoValue;
  int first = 0;
  // Numbers outside 0 to 3 are ignored: a stored 5 gives kind 0 with kDone.
  if (CC5SpecVal::GetKind(v) == kCC5SpecValInt && FirstInt(v, &first) && first >= 0 && first <= 3) *kind = first;
  return kDone;
}

// ---- drawing --------------------------------------------------------------

const CC5SpecObject* CC5DrawingMaterial::Object() const {
  return m_block != nullptr ? CC5SpecBlock::GetFeatureById(m_block, m_tag) : nullptr;
}

// Returns 0 for a hatching and also when there is no pattern, so callers that accept 0 must test
// the pointer too.
int CC5DrawingMaterial::PatternKind(const CC5SpecObject** pattern) const {
  *pattern = CC5SpecObject::GetAttributeObject(Object(), "Pattern", 0);
  return *pattern != nullptr ? PatternKindOf(CC5SpecObject::GetTypeCode(*pattern)) : 0;
}

int CC5DrawingMaterial::GetPatternType(int* kind) const {
  *kind = 0;
  if (Object() == nullptr) return kMissing;
  const CC5SpecObject* pattern = nullptr;
  *kind = PatternKind(&pattern);
  return pattern != nullptr ? kDone : kMissing;
}

int CC5DrawingMaterial::GetHatchingCount(int* count) const {
  *count = 0;
  if (Object() == nullptr) return kMissing;
  const CC5SpecObject* pattern = nullptr;
  if (PatternKind(&pattern) != 0) return kOtherKind;
  if (pattern == nullptr) return kMissing;
  const Read r = ReadAttribute(pattern, "Hatching", kCC5SpecValSpecObject);
  if (r.status == 0) return kMissing;
  // A list without value still counts the pattern itself, so the count is 1 although the status is
  // 13.
  if (r.status == kNoValue) {
    *count = 1;
    return kNoValue;
  }
  if (r.status == kWrongKind) return kWrongKind;
  *count = CC5SpecVal::GetCount(r.value) + 1;
  return kDone;
}

int CC5DrawingMaterial::GetHatching(int index, char** comment, double* angle, double* pitch, double* offset,
                                    unsigned char** color, int* texture, int* thickness) const {
  *comment = nullptr;
  *color = nullptr;
  *pitch = 0.0;
  *offset = 0.0;
  *texture = 0;
  *thickness = 0;
  if (Object() == nullptr) return kMissing;
  int count = 0;
  // Only the count matters here, not the status, so index 0 can still be read when the list has no
  // value.
  GetHatchingCount(&count);
  if (count == 0) return kOtherKind;
  const CC5SpecObject* pattern = nullptr;
  PatternKind(&pattern);
  if (pattern == nullptr) return kMissing;
  // The comment belongs to the pattern and is the same for every index. It is allocated before the
  // other reads, so the caller has to free it even when a later one fails.
  int r = StringAttribute(pattern, "Comment", comment);
  if (r != kDone) return r;
  // Index 0 is the pattern, index 1 the first object of the list, index 2 the second.
  const CC5SpecObject* h = index == 0 ? pattern : CC5SpecObject::GetAttributeObject(pattern, "Hatching", index - 1);
  if (h == nullptr) return kMissing;
  if ((r = DoubleAttribute(h, "Angle", 45.0, angle)) != kDone) return r;
  if ((r = DoubleAttribute(h, "Pitch", 4.0, pitch)) != kDone) return r;
  if ((r = DoubleAttribute(h, "Offset", 0.0, offset)) != kDone) return r;
  ColorAttribute(h, color);
  // The spelling is the lookup key and must stay as it is.
  if ((r = IntAttribute(h, "Thikness", 1, thickness)) != kDone) return r;
  return IntAttribute(h, "Texture", 1, texture);
}

int CC5DrawingMaterial::GetPitchPattern(double* pitch, int* zigzag, unsigned char** color) const {
  *pitch = 0.0;
  *zigzag = 0;
  *color = nullptr;
  if (Object() == nullptr) return kMissing;
  const CC5SpecObject* pattern = nullptr;
  // A missing pattern has kind 0 and is turned away here as well, so pattern is not null below.
  if (PatternKind(&pattern) != 1) return kOtherKind;
  int r = DoubleAttribute(pattern, "Pitch", 0.0, pitch);
  if (r != kDone) return r;
  if ((r = IntAttribute(pattern, "ZigZag", 0, zigzag)) != kDone) return r;
  ColorAttribute(pattern, color);
  return kDone;
}

// Status 1 says that the pattern is a colour pattern, not that a colour was found; the pointer can
// still be null.
int CC5DrawingMaterial::GetColorPattern(unsigned char** color) const {
  *color = nullptr;
  if (Object() == nullptr) return kMissing;
  const CC5SpecObject* pattern = nullptr;
  if (PatternKind(&pattern) != 2) return kOtherKind;
  ColorAttribute(pattern, color);
  return kDone;
}

int CC5DrawingMaterial::GetMotifPattern(char** fileName, double* angle, double* scale) const {
  *fileName = nullptr;
  *angle = 0.0;
  *scale = 0.0;
  if (Object() == nullptr) return kMissing;
  const CC5SpecObject* pattern = nullptr;
  if (PatternKind(&pattern) != 3) return kOtherKind;
  int r = StringAttribute(pattern, "MotifFileName", fileName);
  if (r != kDone) return r;
  if ((r = DoubleAttribute(pattern, "MotifAngle", 0.0, angle)) != kDone) return r;
  // Read without DoubleAttribute because absent and empty differ here: absent keeps 0.0, empty
  // gives -1.0, and both return 1.
  const Read s = ReadAttribute(pattern, "MotifScale", kCC5SpecValDouble);
  if (s.status != kDone) return s.status == 0 ? kDone : s.status;
  if (!FirstDouble(s.value, scale)) *scale = -1.0;
  return kDone;
}
