/*
 * Decodes a geometric tolerance by reading integers, references and strings at fixed places in the
 * named data blocks of its feature, and makes new parameters, surfaces and annotations from what
 * the references name. The first class covers the tolerance itself and can hand out the second,
 * which reads segments 2 and 3 of a composite tolerance. Queries reset their outputs before
 * reading and report through a status. Two results are cached between calls: the value selector,
 * fetched on demand by the value and zone queries, and the modifier flags, which the
 * projected-zone queries can also set.
 */
#include "reader/annotations/CC5TPSGDTSemanticInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/product/CC5ObjectCollection.h"

namespace {

constexpr int kLiteralFamily = 5;
constexpr int kThreadSurfaceClass = 12;
// Modifier codes run from 1 to 14, and code c lives in m_modifiers[c - 1]. Adding a code means
// enlarging both this number and the array.
constexpr int kModifierCount = 14;

CC5SpecDataBlock* Bloc(const CC5SpecObject* feature, const char* name) {
  return CC5SpecObject::FindDataBlock(feature, name);
}

// Integer i of the block when it holds it.
bool IntAt(const CC5SpecDataBlock* b, int i, std::int32_t* out) {
  // When the block is too short, *out is left alone, so callers can preset a default and ignore
  // the result.
  if (i < 0 || i >= CC5SpecDataBlock::GetIntCount(b)) return false;
  *out = CC5SpecDataBlock::GetInt(b, i);
  return true;
}

bool IntIs(const CC5SpecDataBlock* b, int i, std::int32_t value) {
  std::int32_t v = 0;
  // An integer that is not there matches nothing, not even the value 0.
  return IntAt(b, i, &v) && v == value;
}

// The tag of the value literal a selector names: 0 and 1 the last two
// references, 2 the tag 0; false with fewer than two references.
bool SelectedTag(const CC5SpecDataBlock* b, std::int32_t selector, std::int32_t* tag) {
  const int n = CC5SpecDataBlock::GetReferenceCount(b);
  // Even selector 2, which uses no reference, needs two of them. With five references, selector 0
  // takes reference 3 and selector 1 takes reference 4. Any other selector leaves *tag unchanged,
  // so callers check the range 0 to 2 beforehand.
  if (n < 2) return false;
  if (selector == 0) *tag = CC5SpecDataBlock::GetReferenceTag(b, n - 2);
  if (selector == 1) *tag = CC5SpecDataBlock::GetReferenceTag(b, n - 1);
  if (selector == 2) *tag = 0;
  return true;
}

bool IsLiteral(const CC5SpecObject* literal) {
  // Callers that accept a found object of another family tell it apart from a missing one by
  // testing for null themselves.
  return literal != nullptr && CC5SpecObject::GetTypeFamily(literal) == kLiteralFamily;
}

// A query that fails part-way hands out nothing: what it made is released.
template <class... T>
int Released(int status, T**... outs) {
  ((delete *outs, *outs = nullptr), ...);
  // Each output has been deleted and nulled by now. Deleting null does nothing, so outputs that
  // were never filled may be passed too.
  return status;
}

// The surface class of a TTRS object: integer 0 of its "SurfCan" block (-1 without).
std::int32_t SurfaceClass(const CC5SpecObject* ttrs) {
  std::int32_t v = -1;
  IntAt(Bloc(ttrs, "SurfCan"), 0, &v);
  return v;
}

bool IsDimensionClass(const char* early) {
  return tps::SameText(early, "CATTPSNonSemanticDimension") || tps::SameText(early, "CATTPSDimension") ||
         tps::SameText(early, "CATTPSBasicDim");
}

// The first double of a literal's value when it is a non-empty double list.
bool FirstDoubleAbove0(const CC5SpecObject* literal) {
  CC5SpecVal* v = CC5SpecObject::GetLiteralValue(literal);
  // The order of the tests matters: the kind makes the cast valid, and the count makes element 0
  // readable.
  return CC5SpecVal::GetKind(v) == kCC5SpecValDouble && v->GetCount() > 0 &&
         CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0) > 0.0;
}

}  // namespace

// Decodes no block of the feature. Each query looks up its own block when called, so a missing
// block affects only the queries that use it.
CC5TPSGDTSemanticInside::CC5TPSGDTSemanticInside(CC5SpecObject* feature, CC5DocProp* docProp,
                                                 std::int32_t toleranceType, CC5SpecBlock* annotationContainer,
                                                 CC5SpecBlock* drawingContainer, CC5Object* document,
                                                 CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                                 CC5SpecObject* setFeature)
    : m_docProp(docProp),
      m_feature(feature),
      m_annotation(annotationContainer),
      m_drawingContainer(drawingContainer),
      m_productContainer(productContainer),
      m_document(document),
      m_node(productNode),
      m_setFeature(setFeature),
      m_part(CC5SpecBlock::IsLoaded(annotationContainer) != 0 ? 1 : 0),
      m_toleranceType(toleranceType) {}

// Bundles the stored pointers for the helpers that build annotations, surfaces and parameters, so
// that what they make sees the same containers and document as this tolerance.
CC5TPSContext CC5TPSGDTSemanticInside::Context() const {
  return {m_annotation, m_drawingContainer, m_docProp, m_document, m_productContainer, m_node, m_setFeature};
}

int CC5TPSGDTSemanticInside::GetToleranceType(std::int32_t* out) {
  *out = m_toleranceType;
  // A type of 0 stands for no type.
  return m_toleranceType != 0 ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSGDTSemanticInside::GetToleranceCode(std::int32_t* out) {
  *out = -1;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolBloc");
  if (b == nullptr) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetIntCount(b) < 5) return kTPSAbsent;
  // As an unsigned number a negative code becomes very large, so the one test against 20 rejects
  // it as well: -3 turns into 4294967293. A rejected code gives -1, still with the answered
  // status.
  const auto code = static_cast<std::uint32_t>(CC5SpecDataBlock::GetInt(b, 4));
  *out = code <= 20 ? static_cast<std::int32_t>(code) : -1;
  return kTPSAnswered;
}

// Also stores the selector in m_selector for GetToleranceValue and GetZoneSurfaces. A stored 1 is
// kept as it is; a stored 3, or a block with fewer than two integers, puts the cache back to -1.
int CC5TPSGDTSemanticInside::GetValueSelector(std::int32_t* out) {
  *out = -1;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolBloc");
  if (b == nullptr) return kTPSMissingObject;
  std::int32_t v = -1;
  if (IntAt(b, 1, &v) && v >= 0 && v <= 2) {
    m_selector = v;
    *out = v;
    return kTPSAnswered;
  }
  m_selector = -1;
  return kTPSAbsent;
}

// Follows a chain from the selector to a tag, from the tag to a literal in the annotation
// container, and from the literal to a new parameter. A break at any link leaves *out null.
int CC5TPSGDTSemanticInside::GetToleranceValue(CC5Parameter** out) {
  *out = nullptr;
  // -1 means not read yet or not valid. The local result is discarded, because the call leaves its
  // answer in m_selector.
  if (m_selector == -1) {
    std::int32_t s = 0;
    GetValueSelector(&s);
  }
  CC5SpecDataBlock* b = Bloc(m_feature, "TolBloc");
  if (b == nullptr) return kTPSMissingObject;
  std::int32_t tag = 0;
  if (m_selector == -1 || !SelectedTag(b, m_selector, &tag)) return kTPSAbsent;
  CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, tag);
  if (!IsLiteral(literal)) return kTPSAbsent;
  *out = CC5TPSMakeParameter(literal, Context());
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Only selector 2 has zone surfaces. They come from references 0 and 1, and the two are handed out
// together or not at all.
int CC5TPSGDTSemanticInside::GetZoneSurfaces(CC5UserSurface** first, CC5UserSurface** second) {
  *first = nullptr;
  *second = nullptr;
  if (m_selector == -1) {
    std::int32_t s = 0;
    GetValueSelector(&s);
  }
  if (m_selector != 2) return kTPSAbsent;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolBloc");
  if (b == nullptr) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetReferenceCount(b) < 3) return kTPSAbsent;
  for (int i = 0; i < 2; ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, i));
    if (o == nullptr) break;
    // A reference to another type leaves its side null, which makes the pair incomplete below.
    if (tps::SameText(CC5SpecObject::GetEarlyType(o), "CATMmrTTRS")) {
      (i == 0 ? *first : *second) = CC5TPSMakeUserSurface(o, Context());
    }
  }
  if (*first != nullptr && *second != nullptr) return kTPSAnswered;
  // If the first surface was built and the second was not, the first is deleted here, so the
  // caller has nothing to free after this status.
  return Released(kTPSAbsent, first, second);
}

int CC5TPSGDTSemanticInside::GetCompositeTolerance(CC5GDTCompositeTolerance** out) {
  *out = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolWiDRF");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 5) return kTPSMissingObject;
  m_composite = CC5SpecDataBlock::GetInt(b, 4);
  // Integer 4 must be exactly 1. Each success then makes a new object to which no pointer is kept
  // here.
  if (m_composite != 1) return kTPSAbsent;
  *out = new (std::nothrow) CC5GDTCompositeToleranceInside(m_feature, m_annotation, m_drawingContainer,
                                                           m_productContainer, m_document, m_node);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Gathers the flags from the blocks on the first call, then lists the codes that are set in
// ascending order. With flags for codes 3 and 13, *count is 2 and the list holds 3, 13.
int CC5TPSGDTSemanticInside::GetModifiers(std::int32_t* count, std::int32_t** list) {
  *count = 0;
  *list = nullptr;
  auto set = [this](int code) { m_modifiers[code - 1] = 1; };
  // The blocks are read once. Flags are set but never cleared here, so a code 13 already raised by
  // a projected-zone query survives this read.
  if (m_modifiersRead == 0) {
    if (CC5SpecDataBlock* tol = Bloc(m_feature, "TolBloc")) {
      std::int32_t word = 0;
      if (IntAt(tol, 2, &word)) {
        const auto w = static_cast<std::uint32_t>(word);
        // Bits 24 to 27 holding 9, 10 or 11 give codes 1, 2 or 3. The word 0x0A000040 has 10 here,
        // so it sets code 2.
        const unsigned high = (w >> 24) & 0xF;
        if (high >= 9 && high <= 11) set(static_cast<int>(high) - 8);
        // Bits 4 to 7 holding 4, 8 or 12 give codes 4, 5 or 6. The same word 0x0A000040 has 4 here
        // and so sets code 4 as well.
        const unsigned low = (w >> 4) & 0xF;
        if (low == 4 || low == 8 || low == 12) set(3 + static_cast<int>(low) / 4);
      }
      // Code 3 has two sources: the value 11 in the word above, or integer 6 of the block.
      if (m_modifiers[2] == 0 && IntIs(tol, 6, 1)) set(3);
      // This one is set by a stored 0, where the others need a 1. A block too short to hold
      // integer 3 does not set it.
      if (IntIs(tol, 3, 0)) set(8);
      if (IntIs(tol, 7, 1)) set(9);
      if (IntIs(tol, 8, 1)) set(12);
    }
    CC5SpecDataBlock* drf = Bloc(m_feature, "TolWiDRF");
    if (CC5SpecDataBlock::GetIntCount(drf) >= 4 && IntIs(drf, 3, 1)) set(7);
    if (IntIs(Bloc(m_feature, "MedianFeatureBloc"), 0, 1)) set(10);
    if (IntIs(Bloc(m_feature, "DisplayCZModifierBloc"), 0, 1)) set(11);
    CC5SpecDataBlock* extension = Bloc(m_feature, "TolWithDRFProjExtBloc");
    // The extension block wins as soon as it holds an integer, even a 0; "ProjTolBloc" is then not
    // asked.
    CC5SpecDataBlock* projected =
        CC5SpecDataBlock::GetIntCount(extension) >= 1 ? extension : Bloc(m_feature, "ProjTolBloc");
    if (IntIs(projected, 0, 1)) set(13);
    CC5SpecDataBlock* shifted = Bloc(m_feature, "ShiftedProfBloc");
    // Integer 1 says whether the shift applies; integer 0, which GetShiftedProfile reads, tells
    // its kind.
    if (CC5SpecDataBlock::GetIntCount(shifted) >= 2 && IntIs(shifted, 1, 1)) set(14);
    m_modifiersRead = 1;
  }
  // Counted anew on each call, since a projected-zone query may have raised code 13 after the
  // blocks were read.
  int n = 0;
  for (std::uint8_t f : m_modifiers) n += f != 0 ? 1 : 0;
  m_modifierCount = n;
  if (n == 0) return kTPSAnswered;
  // The list comes from malloc, so it has to be released with free and not with delete.
  auto* codes = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * static_cast<std::size_t>(n)));
  if (codes == nullptr) return kTPSAnswered;
  for (int code = 1, k = 0; code <= kModifierCount; ++code) {
    if (m_modifiers[code - 1] != 0) codes[k++] = code;
  }
  *count = n;
  *list = codes;
  return kTPSAnswered;
}

int CC5TPSGDTSemanticInside::GetIntersectionPlane(std::int32_t* code, CC5TPSShape** datum) {
  *code = 0;
  *datum = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "IntersectionPlaneBloc");
  if (b == nullptr) return kTPSMissingObject;
  std::int32_t stored = 0;
  // Stored 1, 2 and 3 become 4, 3 and 5. GetOrientationPlane turns 3 into 1 instead, so the two
  // mappings cannot be merged.
  if (IntAt(b, 0, &stored)) *code = stored == 1 ? 4 : stored == 2 ? 3 : stored == 3 ? 5 : 0;
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 0));
  if (o == nullptr) return kTPSAbsent;
  // An object that is not a datum still leaves a usable code, so the query is answered with a null
  // datum.
  if (!tps::SameText(CC5SpecObject::GetEarlyType(o), "CATTPSDatum")) return kTPSAnswered;
  *datum = CC5TPSCreateAnnotation(o, Context());
  return *datum != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Reference 0 may name the datum. Reference 1 names a feature whose "Angle" attribute holds the
// angle, and it is read only for a stored 3, which gives code 1.
int CC5TPSGDTSemanticInside::GetOrientationPlane(std::int32_t* code, CC5TPSShape** datum, CC5Parameter** angle) {
  *code = 0;
  *datum = nullptr;
  *angle = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "OrientationPlaneBloc");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSMissingObject;
  const std::int32_t stored = CC5SpecDataBlock::GetInt(b, 0);
  *code = stored == 1 ? 4 : stored == 2 ? 3 : stored == 3 ? 1 : 0;
  if (CC5SpecDataBlock::GetReferenceCount(b) < 1) return kTPSAbsent;
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 0));
  if (o == nullptr) return kTPSAbsent;
  if (tps::SameText(CC5SpecObject::GetEarlyType(o), "CATTPSDatum")) {
    *datum = CC5TPSCreateAnnotation(o, Context());
    if (*datum == nullptr) return kTPSAbsent;
  }
  // Codes 0, 3 and 4 have no angle, so the query is complete here.
  if (*code != 1) return kTPSAnswered;
  if (CC5SpecDataBlock::GetReferenceCount(b) < 2) return kTPSAbsent;
  CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 1));
  if (f == nullptr) return kTPSAbsent;
  CC5SpecObject* literal = CC5SpecObject::GetAttributeObject(f, "Angle", 0);
  if (literal == nullptr) return kTPSAbsent;
  // An attribute object of another family is accepted without an angle, unlike a missing one.
  if (!IsLiteral(literal)) return kTPSAnswered;
  *angle = CC5TPSMakeParameter(literal, Context());
  return *angle != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSGDTSemanticInside::GetOrientationPlaneElements(CC5TPSShape** first, CC5TPSShape** second) {
  *first = nullptr;
  *second = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "OrientationPlaneBloc");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSMissingObject;
  // Only a stored 3 with at least three references has the two elements; anything else is answered
  // with two nulls. Reference 0 is skipped because GetOrientationPlane reads it as the datum.
  if (CC5SpecDataBlock::GetInt(b, 0) != 3 || CC5SpecDataBlock::GetReferenceCount(b) < 3) return kTPSAnswered;
  CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 1));
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 2));
  if (f == nullptr || o == nullptr) return kTPSAbsent;
  *first = CC5TPSCreateAnnotation(f, Context());
  *second = CC5TPSCreateAnnotation(o, Context());
  if (*first != nullptr && *second != nullptr) return kTPSAnswered;
  // Only the pair goes out.
  delete *first;
  delete *second;
  *first = nullptr;
  *second = nullptr;
  return kTPSAbsent;
}

int CC5TPSGDTSemanticInside::GetThreadModifier(std::int32_t* out) {
  *out = 0;
  CC5SpecDataBlock* ttrs = Bloc(m_feature, "TTRSBloc");
  // Without a reference to a toleranced surface there is nothing to check, and the string below
  // decides alone.
  if (CC5SpecDataBlock::GetReferenceCount(ttrs) > 0) {
    CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(ttrs, 0));
    if (o == nullptr) return kTPSAbsent;
    // The toleranced surface must be a thread (surface class 12).
    if (SurfaceClass(o) != kThreadSurfaceClass) return kTPSNotApplicable;
  }
  CC5SpecDataBlock* thread = Bloc(m_feature, "ThreadGeomSpecBloc");
  if (thread == nullptr) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetStringCount(thread) < 1) return kTPSAbsent;
  const char* s = CC5SpecDataBlock::GetString(thread, 0);
  // A null or empty string gives 1, "MD" gives 2 and "LD" gives 3. Any other string leaves 0 and
  // is still answered.
  if (s == nullptr || s[0] == 0) {
    *out = 1;
  } else if (std::strcmp(s, "LD") == 0) {
    *out = 3;
  } else if (std::strcmp(s, "MD") == 0) {
    *out = 2;
  }
  return kTPSAnswered;
}

int CC5TPSGDTSemanticInside::GetControlledElement(std::int32_t* out, CC5UserSurface** surface) {
  *out = 0;
  *surface = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "CtrlIndElemBloc");
  if (b == nullptr) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSAbsent;
  *out = CC5SpecDataBlock::GetInt(b, 0);
  // *out already holds the stored integer here, so this status speaks only of the surface.
  if (CC5SpecDataBlock::GetReferenceCount(b) < 1) return kTPSNotApplicable;
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 0));
  if (o == nullptr) return kTPSAbsent;
  // An object of another type counts as no surface, not as a failure.
  if (!tps::SameText(CC5SpecObject::GetEarlyType(o), "CATMmrTTRS")) return kTPSAnswered;
  *surface = CC5TPSMakeUserSurface(o, Context());
  return *surface != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSGDTSemanticInside::GetUnitBasisFlag(std::uint8_t* out) {
  *out = 0;
  CC5SpecDataBlock* b = Bloc(m_feature, "UnitBasisBloc");
  if (b == nullptr) return kTPSMissingObject;
  // Four integers are required because the flag is the last of them; a stored value other than 1
  // reads as 0.
  if (CC5SpecDataBlock::GetIntCount(b) < 4) return kTPSAbsent;
  *out = CC5SpecDataBlock::GetInt(b, 3) == 1 ? 1 : 0;
  return kTPSAnswered;
}

// Integer 0 is the kind, integer 2 switches it on and integer 4 is the value. References 0 and 1
// belong to kinds 0 and 1, references 2 and 3 to the first and second parameter.
int CC5TPSGDTSemanticInside::GetUnitBasis(std::int32_t* value, CC5Parameter** first, CC5Parameter** second,
                                          std::int32_t* kind, CC5Parameter** kindValue) {
  *value = 0;
  *first = nullptr;
  *second = nullptr;
  *kind = -1;
  *kindValue = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "UnitBasisBloc");
  if (b == nullptr) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetIntCount(b) < 4) return kTPSAbsent;
  const std::int32_t k = CC5SpecDataBlock::GetInt(b, 0);
  // Integers 1, 0, 1, 0 give kind 1, whose parameter comes from reference 1. With 1, 0, 0, 0 the
  // kind stays -1 and no parameter is looked up for it.
  if (CC5SpecDataBlock::GetInt(b, 2) == 1 && k >= 0 && k <= 2) *kind = k;
  if (CC5SpecDataBlock::GetReferenceCount(b) < 4) return kTPSAbsent;
  if (*kind != -1) {
    // Kind 2 has no reference of its own and uses tag 0, as selector 2 does in SelectedTag.
    const std::int32_t tag = *kind == 2 ? 0 : CC5SpecDataBlock::GetReferenceTag(b, *kind);
    CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, tag);
    if (literal == nullptr) return kTPSAbsent;
    if (IsLiteral(literal)) {
      *kindValue = CC5TPSMakeParameter(literal, Context());
      if (*kindValue == nullptr) return kTPSAbsent;
    }
  }
  for (int r = 2; r <= 3; ++r) {
    CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, r));
    // A missing literal undoes the whole query, including the kind's parameter. A literal object
    // of another family only leaves its own output null.
    if (literal == nullptr) return Released(kTPSAbsent, first, second, kindValue);
    if (IsLiteral(literal)) (r == 2 ? *first : *second) = CC5TPSMakeParameter(literal, Context());
  }
  // The value is optional: a block with just four integers passes the tests above and leaves it at
  // 0.
  IntAt(b, 4, value);
  return kTPSAnswered;
}

// The last two references name the two parameters, and reference 0 names the surface when there
// are more than two.
int CC5TPSGDTSemanticInside::GetProjectedZone(CC5UserSurface** surface, CC5Parameter** first,
                                              CC5Parameter** second) {
  *surface = nullptr;
  *first = nullptr;
  *second = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "ProjTolBloc");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSMissingObject;
  // Index 12 is modifier code 13. Raising it here lets this query work before GetModifiers has
  // run, and a flag raised earlier from the extension block lets it go on even if this integer is
  // 0.
  if (CC5SpecDataBlock::GetInt(b, 0) == 1) m_modifiers[12] = 1;
  if (m_modifiers[12] == 0) return kTPSMissingObject;
  const int n = CC5SpecDataBlock::GetReferenceCount(b);
  if (n < 2) return kTPSAbsent;
  // With four references, reference 2 gives the first parameter and reference 3 the second.
  for (int r = n - 2; r <= n - 1; ++r) {
    CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, r));
    if (literal == nullptr) return Released(kTPSAbsent, first, second);
    if (IsLiteral(literal)) (r == n - 2 ? *first : *second) = CC5TPSMakeParameter(literal, Context());
  }
  // With exactly two references, reference 0 is already the first parameter, so no surface is
  // sought.
  if (n > 2) {
    CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, 0));
    if (o == nullptr) return Released(kTPSAbsent, first, second);
    if (tps::SameText(CC5SpecObject::GetEarlyType(o), "CATMmrTTRS")) *surface = CC5TPSMakeUserSurface(o, Context());
  }
  if (*first != nullptr && *second != nullptr) return kTPSAnswered;
  // The surface goes too, because it is not handed out without both parameters.
  return Released(kTPSAbsent, surface, first, second);
}

int CC5TPSGDTSemanticInside::GetProjectedZoneExtensions(CC5ObjectCollection** out, std::uint8_t* extension) {
  *out = nullptr;
  *extension = 0;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolWithDRFProjExtBloc");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetInt(b, 0) == 1) m_modifiers[12] = 1;
  if (m_modifiers[12] == 0) return kTPSMissingObject;
  if (IntIs(b, 1, 1)) *extension = 1;
  const int n = CC5SpecDataBlock::GetReferenceCount(b);
  // No references is an answer with a null collection; the extension flag may still be set.
  if (n == 0) return kTPSAnswered;
  auto** objects = new (std::nothrow) CC5Object*[static_cast<std::size_t>(n)];
  if (objects == nullptr) return kTPSAbsent;
  const CC5TPSContext context = Context();
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, i));
    // A reference that resolves to nothing keeps its place as a null entry, so entry i always
    // belongs to reference i.
    objects[i] = f != nullptr ? CC5TPSCreateAnnotation(f, context) : nullptr;
  }
  *out = new (std::nothrow) CC5ObjectCollectionInside(n, objects);
  // Without the collection nothing else points to the annotations, so they and the array are
  // released here.
  if (*out == nullptr) {
    for (int i = 0; i < n; ++i) delete objects[i];
    delete[] objects;
    return kTPSAbsent;
  }
  return kTPSAnswered;
}

// Pairs each of the two projected lengths with the dimension annotation behind it. The lengths are
// the last two references and the dimensions start at reference 1; a length that is not above 0
// has no dimension in the list.
int CC5TPSGDTSemanticInside::GetProjectedZoneDimensions(CC5TPSShape** first, CC5TPSShape** second) {
  *first = nullptr;
  *second = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "ProjTolBloc");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetInt(b, 0) == 1) m_modifiers[12] = 1;
  if (m_modifiers[12] == 0) return kTPSMissingObject;
  const int n = CC5SpecDataBlock::GetReferenceCount(b);
  if (n < 4) return kTPSAnswered;
  int result = kTPSAnswered;
  const CC5TPSContext context = Context();
  auto dimensionAt = [&](int r) -> CC5SpecObject* {
    CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, r));
    // An object of another type yields null, so a literal met at this place is not taken for a
    // dimension.
    return IsDimensionClass(CC5SpecObject::GetEarlyType(o)) ? o : nullptr;
  };
  CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, n - 2));
  if (literal == nullptr) return kTPSAbsent;
  bool found = false;
  if (IsLiteral(literal) && FirstDoubleAbove0(literal)) {
    if (CC5SpecObject* d = dimensionAt(1)) {
      *first = CC5TPSCreateAnnotation(d, context);
      result = *first != nullptr ? kTPSAnswered : kTPSAbsent;
      // Set even if the annotation could not be made, because reference 1 is used up either way.
      found = true;
    }
  }
  literal = CC5SpecBlock::GetLiteralById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, n - 1));
  if (literal == nullptr) return kTPSAbsent;
  if (!IsLiteral(literal) || !FirstDoubleAbove0(literal)) return result;
  // With lengths 5.0 and 3.0 the second dimension is reference 2. With 0.0 and 3.0 nothing was
  // taken for the first, so reference 1 belongs to the second.
  CC5SpecObject* d = dimensionAt(found ? 2 : 1);
  if (d == nullptr) return result;
  *second = CC5TPSCreateAnnotation(d, context);
  // Returning result, not a fixed status, keeps an earlier failure to make the first annotation
  // visible.
  return *second != nullptr ? result : kTPSAbsent;
}

int CC5TPSGDTSemanticInside::GetShiftedProfile(std::int32_t* kind, CC5Parameter** value) {
  *kind = -1;
  *value = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "ShiftedProfBloc");
  // A 0 in integer 1 means that no shift applies, which is reported like a missing block.
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 2 || CC5SpecDataBlock::GetInt(b, 1) == 0) {
    return kTPSMissingObject;
  }
  const std::int32_t k = CC5SpecDataBlock::GetInt(b, 0);
  if (k < 0 || k > 2) return kTPSAbsent;
  *kind = k;
  // Kinds 0 and 1 index the references from the front, while SelectedTag counts from the end. Kind
  // 2 uses tag 0.
  const std::int32_t tag = k == 2 ? 0 : CC5SpecDataBlock::GetReferenceTag(b, k);
  CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, tag);
  if (!IsLiteral(literal)) return kTPSAbsent;
  *value = CC5TPSMakeParameter(literal, Context());
  return *value != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Goes through all references and picks frames by their early type. If none is found, the query is
// answered with a null frame.
int CC5TPSGDTSemanticInside::GetReferenceFrame(CC5TPSShape** out) {
  *out = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolWiDRF");
  if (b == nullptr) return kTPSMissingObject;
  const int n = CC5SpecDataBlock::GetReferenceCount(b);
  const CC5TPSContext context = Context();
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(b, i));
    if (!tps::SameText(CC5SpecObject::GetEarlyType(o), "CATTPSReferenceFrame")) continue;
    CC5TPSShape* frame = CC5TPSCreateAnnotation(o, context);
    // A later frame replaces an earlier one, which is released.
    delete *out;
    *out = frame;
    // The earlier frame has been deleted by now, so a failure here leaves *out null.
    if (frame == nullptr) return kTPSAbsent;
  }
  return kTPSAnswered;
}

CC5GDTCompositeToleranceInside::CC5GDTCompositeToleranceInside(CC5SpecObject* feature,
                                                               CC5SpecBlock* annotationContainer,
                                                               CC5SpecBlock* drawingContainer,
                                                               CC5SpecBlock* productContainer, CC5Object* document,
                                                               CC5ProdAsm* productNode)
    : m_feature(feature),
      m_annotation(annotationContainer),
      m_drawingContainer(drawingContainer),
      m_productContainer(productContainer),
      m_document(document),
      m_node(productNode),
      m_part(CC5SpecBlock::IsLoaded(annotationContainer) != 0 ? 1 : 0) {}

CC5TPSContext CC5GDTCompositeToleranceInside::Context() const {
  // This class is given neither document properties nor a set feature, so both stay null for
  // whatever is built from this context.
  return {m_annotation, m_drawingContainer, nullptr, m_document, m_productContainer, m_node, nullptr};
}

// Integer 4 tells whether the composite is present and integer 0 is the selector, resolved by the
// same rules as the main value. With selector 1 the literal is the one named by the last
// reference.
int CC5GDTCompositeToleranceInside::GetSegment2Value(std::int32_t* selector, CC5Parameter** value) {
  *selector = -1;
  *value = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolWiDRF");
  if (b == nullptr) return kTPSAbsent;
  if (CC5SpecDataBlock::GetIntCount(b) < 5 || CC5SpecDataBlock::GetInt(b, 4) == 0) return kTPSMissingObject;
  const std::int32_t s = CC5SpecDataBlock::GetInt(b, 0);
  // A selector out of range is answered with -1 and no value.
  if (s < 0 || s > 2) return kTPSAnswered;
  *selector = s;
  std::int32_t tag = 0;
  if (!SelectedTag(b, s, &tag)) return kTPSAbsent;
  CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, tag);
  if (literal == nullptr) return kTPSAbsent;
  if (!IsLiteral(literal)) return kTPSAnswered;
  *value = CC5TPSMakeParameter(literal, Context());
  return *value != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Integer 1 is a count, and that many flags are set from the front: 2 gives 1, 1, 0.
int CC5GDTCompositeToleranceInside::GetSegment2Flags(std::uint8_t flags[3]) {
  flags[0] = flags[1] = flags[2] = 0;
  CC5SpecDataBlock* b = Bloc(m_feature, "TolWiDRF");
  if (b == nullptr) return kTPSMissingAttribute;
  if (CC5SpecDataBlock::GetIntCount(b) < 2) return kTPSAbsent;
  const std::int32_t n = CC5SpecDataBlock::GetInt(b, 1);
  if (n < 1) return kTPSAbsent;
  // The bound keeps the writes inside the three flags. A larger count is still answered, with all
  // flags 0.
  if (n <= 3) {
    for (int i = 0; i < n; ++i) flags[i] = 1;
  }
  return kTPSAnswered;
}

// Integer 3 tells whether the segment is present and integer 1 is the selector. Integer 0, the
// count GetSegment3Flags reads, must also lie in 0 to 2, or the query is answered with selector
// -1.
int CC5GDTCompositeToleranceInside::GetSegment3Value(std::int32_t* selector, CC5Parameter** value) {
  *selector = -1;
  *value = nullptr;
  CC5SpecDataBlock* b = Bloc(m_feature, "Segment3Bloc");
  if (b == nullptr || CC5SpecDataBlock::GetIntCount(b) < 4 || CC5SpecDataBlock::GetInt(b, 3) == 0) {
    return kTPSMissingObject;
  }
  const std::int32_t gate = CC5SpecDataBlock::GetInt(b, 0);
  if (gate < 0 || gate > 2) return kTPSAnswered;
  const std::int32_t s = CC5SpecDataBlock::GetInt(b, 1);
  if (s < 0 || s > 2) return kTPSAnswered;
  *selector = s;
  std::int32_t tag = 0;
  if (!SelectedTag(b, s, &tag)) return kTPSAbsent;
  CC5SpecObject* literal = CC5SpecBlock::GetLiteralById(m_annotation, tag);
  if (literal == nullptr) return kTPSAbsent;
  // The status stays answered whether or not a parameter results, so *value must be tested for
  // null.
  if (IsLiteral(literal)) *value = CC5TPSMakeParameter(literal, Context());
  return kTPSAnswered;
}

// Works like GetSegment2Flags, but with two flags and the count in integer 0: 1 gives 1, 0, and 3
// is answered with both flags 0.
int CC5GDTCompositeToleranceInside::GetSegment3Flags(std::uint8_t flags[2]) {
  flags[0] = flags[1] = 0;
  CC5SpecDataBlock* b = Bloc(m_feature, "Segment3Bloc");
  if (b == nullptr) return kTPSMissingObject;
  if (CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSAbsent;
  const std::int32_t n = CC5SpecDataBlock::GetInt(b, 0);
  if (n < 1) return kTPSAbsent;
  if (n <= 2) {
    for (int i = 0; i < n; ++i) flags[i] = 1;
  }
  return kTPSAnswered;
}
