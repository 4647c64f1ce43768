/*
 * Resolves a material feature, known by its tag in a spec block, to the object that holds the
 * material, and reads the label, the name and the typed aspects from there. The steps build on
 * each other: the positioned link leads to the material, the material's applicative list leads to
 * a data object, and an aspect is made over that object's tag. The link flag set at construction
 * decides whether the first step is skipped. Results come as a status with an output pointer, and
 * a done status can still come with a null pointer, so callers test both.
 */
#include "catv5/reader/CC5MaterialFeature.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "catv5/reader/CC5TypedMaterials.h"
#include "reader/material/RenderingMaterialLiterals.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

bool Is(const CC5SpecObject* o, int family, int code) {
  return CC5SpecObject::GetTypeFamily(o) == family && CC5SpecObject::GetTypeCode(o) == code;
}

const CC5SpecVal* ValueOf(const CC5SpecAttribute* a) { return CC5SpecAttribute::GetValue(a); }

// The kind is tested before the count, and callers cast to the matching value type only after this
// returns true. The later reads of element 0 depend on both halves.
bool NonEmpty(const CC5SpecVal* v, int kind) { return CC5SpecVal::GetKind(v) == kind && v->GetCount() >= 1; }

// The copy comes from malloc, so it is released with free. Null means either null input or a
// failed allocation.
char* Copy(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

// Type codes accepted for each aspect. The getters below pass the array length as a separate
// number, so a code added here also needs that number raised.
constexpr int kAnalysisCodes[] = {7, 8, 30, 45, 52, 67};
constexpr int kCompositeCodes[] = {3};
constexpr int kDrawingCodes[] = {120};
constexpr int kRenderingCodes[] = {9};

}  // namespace

// The flag is worked out in the body because GetAsLink looks the feature up through the block and
// the tag, which must be set first. GetAsLink leaves 0 on failure, so an unreadable flag counts as
// not a link; a stored 2 becomes 1 and a stored -1 becomes 0.
CC5MaterialFeature::CC5MaterialFeature(std::int32_t featureTag, CC5SpecBlock* block, CC5DocProp* properties)
    : CC5Material(block, properties), m_tag(featureTag) {
  int value = 0;
  GetAsLink(&value);
  m_isLink = value > 0 ? 1 : 0;
}

CC5MaterialFeature::CC5MaterialFeature(CC5PartInside* part, std::int32_t featureTag, CC5SpecBlock* block, int isLink)
    : CC5Material(block), m_tag(featureTag), m_isLink(isLink != 0 ? 1 : 0), m_part(part) {}

CC5MaterialFeature::CC5MaterialFeature() {
  int value = 0;
  GetAsLink(&value);
  m_isLink = value > 0 ? 1 : 0;
}

// The link hangs on an application object of family 19, code 2. The feature may be that object
// itself, or a 20/2 object whose first extension is used in its place; other types count as
// missing. The output stays null unless the status is done.
int CC5MaterialFeature::FindPositionedLink(const CC5SpecObject** link) const {
  *link = nullptr;
  const CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_block, m_tag);
  if (f == nullptr) return kCC5MaterialMissing;
  const CC5SpecObject* a = nullptr;
  if (Is(f, 19, 2))
    a = f;
  else if (Is(f, 20, 2))
    a = CC5SpecObject::GetAttributeObject(f, "ListOfExtensions", 0);
  if (a == nullptr) return kCC5MaterialMissing;
  const CC5SpecObject* p = CC5SpecObject::GetAttributeObject(a, "PositionedMaterialLink", 0);
  if (p == nullptr) return kCC5MaterialMissing;
  // A link object of another type gets its own status, because GetMaterialName treats that case as
  // a valid material without a name rather than as an error.
  if (!Is(p, 6, 6)) return kCC5MaterialNotPositioned;
  *link = p;
  return kCC5MaterialDone;
}

int CC5MaterialFeature::GetAsLink(int* value) const {
  *value = 0;
  const CC5SpecObject* p = nullptr;
  const int r = FindPositionedLink(&p);
  if (r != kCC5MaterialDone) return r;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(p, "AsLink");
  if (a == nullptr) return kCC5MaterialMissing;
  const CC5SpecVal* v = ValueOf(a);
  // The attribute exists but holds no integer: the output keeps its 0.
  if (!NonEmpty(v, kCC5SpecValInt)) return 0;
  *value = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return kCC5MaterialDone;
}

// Unlike GetAsLink, an absent attribute has a status of its own, and an attribute without an
// integer still counts as done, with the value 0.
int CC5MaterialFeature::GetInheritance(int* value) const {
  *value = 0;
  const CC5SpecObject* p = nullptr;
  const int r = FindPositionedLink(&p);
  if (r != kCC5MaterialDone) return r;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(p, "Inheritance");
  if (a == nullptr) return kCC5MaterialNoInheritance;
  const CC5SpecVal* v = ValueOf(a);
  if (NonEmpty(v, kCC5SpecValInt)) *value = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return kCC5MaterialDone;
}

int CC5MaterialFeature::FindMaterial(const CC5SpecObject** material) const {
  *material = nullptr;
  // A feature that is the material itself (a library's material, reached
  // through its family) has no positioned link to pass through.
  if (m_isLink != 0) {
    *material = CC5SpecBlock::GetFeatureById(m_block, m_tag);
    return *material != nullptr ? kCC5MaterialDone : kCC5MaterialMissing;
  }
  const CC5SpecObject* p = nullptr;
  const int r = FindPositionedLink(&p);
  if (r != kCC5MaterialDone) return r;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(p, "MaterialLink");
  if (a == nullptr) return kCC5MaterialMissing;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kCC5MaterialNoValue;
  // An empty link is not an error: the status is done and the material stays null. This is why
  // GetLabel and FindApplicativeData also test the pointer.
  if (!NonEmpty(v, kCC5SpecValInt)) return kCC5MaterialDone;
  // The material is found by the tag inside the link, not by the attribute's integer, and is
  // looked up in this feature's own block.
  const CUtByteBlock* link = CC5SpecAttribute::GetLink(a, 0);
  if (link == nullptr) return kCC5MaterialNoValue;
  *material = CC5SpecBlock::GetFeatureById(m_block, CUtByteBlock::GetLinkTag(link));
  return *material != nullptr ? kCC5MaterialDone : kCC5MaterialMissing;
}

int CC5MaterialFeature::GetLabel(char** label) const {
  *label = nullptr;
  const CC5SpecObject* m = nullptr;
  const int r = FindMaterial(&m);
  if (r != kCC5MaterialDone || m == nullptr) return r;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m, "Label");
  if (a == nullptr) return kCC5MaterialMissing;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kCC5MaterialNoValue;
  if (!NonEmpty(v, kCC5SpecValString)) return kCC5MaterialNotText;
  *label = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
  return kCC5MaterialDone;
}

// Works from the positioned link rather than through FindMaterial, because it needs both the
// integer and the link stored in the "MaterialLink" attribute. On an early return the name is null
// and the tag is -1.
int CC5MaterialFeature::GetMaterialName(char** name, std::int32_t* linkTag) const {
  *name = nullptr;
  *linkTag = -1;
  const CC5SpecObject* p = nullptr;
  const int r = FindPositionedLink(&p);
  if (r == kCC5MaterialNotPositioned) return kCC5MaterialDone;
  if (r != kCC5MaterialDone) return r;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(p, "MaterialLink");
  if (a == nullptr) return kCC5MaterialMissing;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kCC5MaterialNoValue;
  if (!NonEmpty(v, kCC5SpecValInt)) return 0;
  // The integer is an entry number in the document properties, while the tag handed out comes from
  // the link.
  const std::int32_t entry = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  // Properties given at construction win; the part is asked only when there are none.
  CC5DocProp* d = m_properties;
  if (d == nullptr && m_part != nullptr) d = m_part->GetDocProp();
  if (d == nullptr) return 0;
  const char* text = d->GetEntryText(entry);
  if (text == nullptr) return 0;
  unsigned char first = 0, second = 0;
  const char* literal = d->GetLiteral(entry, &first, &second);
  // The literal replaces the plain text only when both flags are nonzero. With first 1 and second
  // 0 the text is used, even if a literal was returned.
  const char* chosen = second != 0 && first != 0 && literal != nullptr ? literal : text;
  const CUtByteBlock* link = CC5SpecAttribute::GetLink(a, 0);
  if (link == nullptr) return kCC5MaterialNoValue;
  *name = Copy(chosen);
  *linkTag = CUtByteBlock::GetLinkTag(link);
  return *name != nullptr ? kCC5MaterialDone : 0;
}

// The order of the list decides, not the order of the codes: for family 18, a list holding code 30
// and then code 7 yields the object with code 30. No match is reported as done with null data.
int CC5MaterialFeature::FindApplicativeData(int family, const int* codes, int codeCount,
                                            const CC5SpecObject** data) const {
  *data = nullptr;
  const CC5SpecObject* m = nullptr;
  const int r = FindMaterial(&m);
  if (r != kCC5MaterialDone || m == nullptr) return r;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m, "ApplicativeSpecList");
  if (a == nullptr) return kCC5MaterialMissing;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kCC5MaterialNoValue;
  if (!NonEmpty(v, kCC5SpecValSpecObject)) return kCC5MaterialDone;
  const auto* list = static_cast<const CC5SpecValSpecObject*>(v);
  for (int i = 0; i < list->GetCount(); ++i) {
    const CC5SpecObject* o = CC5SpecValSpecObject::GetAt(list, i);
    if (CC5SpecObject::GetTypeFamily(o) != family) continue;
    for (int k = 0; k < codeCount; ++k)
      if (CC5SpecObject::GetTypeCode(o) == codes[k]) {
        *data = o;
        return kCC5MaterialDone;
      }
  }
  return kCC5MaterialDone;
}

// A typed aspect over the first data object of its family and codes.
template <class T>
int MakeAspect(const CC5MaterialFeature& m, CC5SpecBlock* block, int family, const int* codes, int codeCount,
               T** material) {
  *material = nullptr;
  const CC5SpecObject* data = nullptr;
  const int r = m.FindApplicativeData(family, codes, codeCount, &data);
  // The aspect is built on the data object's tag, not on the material's. A failed allocation
  // leaves null while the status stays done.
  if (r == kCC5MaterialDone && data != nullptr) *material = new (std::nothrow) T(CC5SpecObject::GetTag(data), block);
  return r;
}

int CC5MaterialFeature::GetAnalysisMaterial(CC5AnalysisMaterial** material) const {
  return MakeAspect(*this, m_block, 18, kAnalysisCodes, 6, material);
}

int CC5MaterialFeature::GetCompositeMaterial(CC5CompositeMaterial** material) const {
  return MakeAspect(*this, m_block, 21, kCompositeCodes, 1, material);
}

int CC5MaterialFeature::GetDrawingMaterial(CC5DrawingMaterial** material) const {
  return MakeAspect(*this, m_block, 15, kDrawingCodes, 1, material);
}

// Built here rather than through MakeAspect because this constructor also takes the document
// properties and the part.
int CC5MaterialFeature::GetRenderingMaterial(CC5RenderingMaterial** material) const {
  *material = nullptr;
  const CC5SpecObject* data = nullptr;
  const int r = FindApplicativeData(6, kRenderingCodes, 1, &data);
  if (r == kCC5MaterialDone && data != nullptr)
    *material = new (std::nothrow) CC5RenderingMaterial(CC5SpecObject::GetTag(data), m_block, m_properties, m_part);
  return r;
}
