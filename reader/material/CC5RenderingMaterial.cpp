/*
 * Reads a rendering material's preview, lighting, shader and texture attributes from one spec
 * object, which is looked up by tag in the material's block. The getters answer a status code, and
 * shared helpers turn absent, valueless and wrong-kind attributes into codes or defaults. Texture
 * getters deliver values only when GetTextureType gives their own type. For types 2 to 6 a getter
 * allocates arrays, points a Texture3DFields at them and lets Read3DTexture do the reading. The
 * ISL getters work on type 8.
 */
#include "reader/material/RenderingMaterialLiterals.h"

#include <cstdlib>
#include <new>

#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/material/RmaShaderObjects.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Status codes of the getters. 0 means the request does not fit the stored type or the index, 4
// that the object or an array could not be had, 5 that an attribute is absent where absence is
// reported, 13 that it has no usable value, 16 that the value is of the wrong kind.
constexpr int kDone = 1;
constexpr int kNotApplicable = 0;
constexpr int kMissing = 4;
constexpr int kAbsent = 5;
constexpr int kNoValue = 13;
constexpr int kWrongKind = 16;
// A texture type, not a status: GetTextureType hands it out for a stored 9.
constexpr int kIslTexture = 8;

const CC5SpecAttribute* Find(const CC5SpecObject* o, const char* name) { return CC5SpecObject::FindAttribute(o, name); }
const CC5SpecVal* ValueOf(const CC5SpecAttribute* a) { return CC5SpecAttribute::GetValue(a); }
// DoubleAt and IntAt cast without looking at the kind, so a kind test like this one has to come
// before them. The count test keeps element 0 within the list.
bool NonEmpty(const CC5SpecVal* v, int kind) { return CC5SpecVal::GetKind(v) == kind && CC5SpecVal::GetCount(v) >= 1; }
double DoubleAt(const CC5SpecVal* v, int i) { return CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), i); }
std::int32_t IntAt(const CC5SpecVal* v, int i) { return CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), i); }

// A lighting double: absent keeps the absent default; present without value
// is 13; of another kind or empty takes the wrong-value default.
int LightingDouble(const CC5SpecObject* o, const char* name, double absent, double wrong, double* out) {
  const CC5SpecAttribute* a = Find(o, name);
  if (a == nullptr) {
    *out = absent;
    return kDone;
  }
  const CC5SpecVal* v = ValueOf(a);
  // This return leaves out unwritten, so the field keeps the value the caller gave it.
  if (v == nullptr) return kNoValue;
  *out = NonEmpty(v, kCC5SpecValDouble) ? DoubleAt(v, 0) : wrong;
  return kDone;
}

// A lighting colour into its int[3] of zeros: 178 each when absent, doubles
// 0..2 × 255 truncated when present with doubles.
int LightingColor(const CC5SpecObject* o, const char* name, int* rgb) {
  const CC5SpecAttribute* a = Find(o, name);
  if (a == nullptr) {
    rgb[0] = rgb[1] = rgb[2] = 178;
    return kDone;
  }
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  // A value of another kind, or an empty one, leaves the zeros and still answers 1, so it gives
  // black where an absent attribute gives grey. The cast drops the fraction: 0.5 gives 127.5 and
  // then 127.
  if (NonEmpty(v, kCC5SpecValDouble))
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<int>(DoubleAt(v, c) * 255.0);
  return kDone;
}

// A texture attribute: 0 absent, 13 no value, 16 wrong kind, 1 with the
// value (possibly empty).
int TextureValue(const CC5SpecObject* o, const char* name, int kind, const CC5SpecVal** value) {
  *value = nullptr;
  const CC5SpecAttribute* a = Find(o, name);
  if (a == nullptr) return 0;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  if (CC5SpecVal::GetKind(v) != kind) return kWrongKind;
  *value = v;
  return kDone;
}

// A double field: the first double, or the fallback when absent or empty.
int TextureDouble(const CC5SpecObject* o, const char* name, double fallback, double* out) {
  const CC5SpecVal* v = nullptr;
  const int r = TextureValue(o, name, kCC5SpecValDouble, &v);
  // Only 13 and 16 are failures here. The 0 of an absent attribute goes on to the fallback, so out
  // is always written when 1 is returned.
  if (r == kNoValue || r == kWrongKind) return r;
  *out = r == kDone && CC5SpecVal::GetCount(v) >= 1 ? DoubleAt(v, 0) : fallback;
  return kDone;
}

// The int counterpart of TextureDouble: absent and empty both take the fallback, while 13 and 16
// pass through with out untouched.
int TextureInt(const CC5SpecObject* o, const char* name, int fallback, int* out) {
  const CC5SpecVal* v = nullptr;
  const int r = TextureValue(o, name, kCC5SpecValInt, &v);
  if (r == kNoValue || r == kWrongKind) return r;
  *out = r == kDone && CC5SpecVal::GetCount(v) >= 1 ? IntAt(v, 0) : fallback;
  return kDone;
}

// calloc supplies the zeros that LightingColor counts on when a colour holds no doubles. The
// memory is released with free.
int* NewColor() { return static_cast<int*>(std::calloc(3, sizeof(int))); }

}  // namespace

// Searches by tag on each call and keeps no result. The getters turn a null from here into status
// 4.
const CC5SpecObject* CC5RenderingMaterial::Object() const {
  return m_block != nullptr ? CC5SpecBlock::GetFeatureById(m_block, m_tag) : nullptr;
}

// Properties that are given have the last word: their answer is returned even when it is null, and
// the part is not asked. With null properties the part's own entry is used, provided FindEntry
// finds the id.
const char* CC5ResolveMaterialFirst(CC5DocProp* properties, CC5PartInside* part, std::int32_t id) {
  if (properties != nullptr) return properties->GetEntryText(id);
  CC5DocProp* own = part != nullptr ? part->GetDocProp() : nullptr;
  if (own != nullptr && own->FindEntry(id) != nullptr) return own->GetEntryText(id);
  return nullptr;
}

const char* CC5RenderingMaterial::ResolveMaterialFirst(std::int32_t id) const {
  return CC5ResolveMaterialFirst(m_properties, m_part, id);
}

// Here the part wins: its entry replaces the text from the properties whenever the part has the
// id, even if the new text is null. For an id held by both, this gives the part's text where
// CC5ResolveMaterialFirst gives the properties' text.
const char* CC5ResolvePartOverrides(CC5DocProp* properties, CC5PartInside* part, std::int32_t id) {
  const char* text = properties != nullptr ? properties->GetEntryText(id) : nullptr;
  CC5DocProp* own = part != nullptr ? part->GetDocProp() : nullptr;
  if (own != nullptr && own->FindEntry(id) != nullptr) text = own->GetEntryText(id);
  return text;
}

// Type 3 is the default and stays for any stored number not accepted below, so a stored 3 and a
// stored 9 both give 3 with status 1. An absent attribute also leaves 3, but answers 5.
int CC5RenderingMaterial::GetPreviewType(int* type) const {
  *type = 3;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "PreviewType");
  if (a == nullptr) return kAbsent;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  if (NonEmpty(v, kCC5SpecValInt)) {
    const std::int32_t t = IntAt(v, 0);
    if (t == 0 || t == 1 || t == 2 || t == 4 || t == 5) *type = t;
  }
  return kDone;
}

// The 1.0 is written before anything can fail, so a caller that ignores the status, as
// GetImageTexture does, still has a neutral factor. An absent attribute counts as success, unlike
// in GetPreviewType.
int CC5RenderingMaterial::GetPreviewSize(double* size) const {
  *size = 1.0;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "PreviewSize");
  if (a == nullptr) return kDone;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  if (NonEmpty(v, kCC5SpecValDouble)) *size = DoubleAt(v, 0);
  return kDone;
}

int CC5RenderingMaterial::GetAdaptativCoeff(int* coeff) const {
  *coeff = 0;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  int preview = 0;
  // The status can be dropped because GetPreviewType writes 3 before it can fail, and the next
  // test turns 3 away.
  GetPreviewType(&preview);
  if (preview != 5) return kNotApplicable;
  const CC5SpecAttribute* a = Find(o, "AdaptativCoeff");
  if (a == nullptr) return kAbsent;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  if (NonEmpty(v, kCC5SpecValInt)) *coeff = IntAt(v, 0);
  return kDone;
}

// Without an object or a value the mode is not written, so a caller that ignores the status must
// set it beforehand, as GetLighting does. Numbers outside 0 to 4 become 0 with status 1.
int CC5RenderingMaterial::GetReflectionMode(int* mode) const {
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "ReflectionMode");
  if (a == nullptr) {
    *mode = 0;
    return kAbsent;
  }
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  const std::int32_t m = NonEmpty(v, kCC5SpecValInt) ? IntAt(v, 0) : 0;
  *mode = m >= 0 && m <= 4 ? m : 0;
  return kDone;
}

int CC5RenderingMaterial::GetTextureType(int* type) const {
  *type = 0;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "TextureType");
  if (a == nullptr) return kDone;
  const CC5SpecVal* v = ValueOf(a);
  if (v == nullptr) return kNoValue;
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt) return kWrongKind;
  if (CC5SpecVal::GetCount(v) < 1) return kDone;
  const std::int32_t stored = IntAt(v, 0);
  // Stored 0 to 7 pass unchanged, 9 becomes 8, and anything else stays 0. A stored 8 therefore
  // gives 0, not the ISL type.
  if (stored >= 0 && stored <= 7) *type = stored;
  if (stored == 9) *type = kIslTexture;
  return kDone;
}

// The attributes are read in a fixed order and the first failing one ends the call, with the
// fields after it still at their initial values. The colour arrays stay attached to the struct on
// such a return.
int CC5RenderingMaterial::GetLighting(CC5RmaLighting* l) const {
  *l = CC5RmaLighting{};
  // Written before the object lookup, so even a call that ends with 4 leaves the value that an
  // absent "Refraction" would give.
  l->refraction = 1.0;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  l->ambientColor = NewColor();
  l->diffuseColor = NewColor();
  l->specularColor = NewColor();
  l->transparencyColor = NewColor();
  if (l->ambientColor == nullptr || l->diffuseColor == nullptr || l->specularColor == nullptr ||
      l->transparencyColor == nullptr)
    return kMissing;
  int r = kDone;
  if ((r = LightingDouble(o, "Luminosity", 1.0, 1.0, &l->luminosity)) != kDone) return r;
  if ((r = LightingColor(o, "AmbientColor", l->ambientColor)) != kDone) return r;
  // Contrast is the one double here whose two defaults differ: 1.0 when absent, 0.0 when empty or
  // of another kind.
  if ((r = LightingDouble(o, "Contrast", 1.0, 0.0, &l->contrast)) != kDone) return r;
  if ((r = LightingColor(o, "DiffuseColor", l->diffuseColor)) != kDone) return r;
  if ((r = LightingDouble(o, "Shininess", 0.0, 0.0, &l->shininess)) != kDone) return r;
  if ((r = LightingColor(o, "SpecularColor", l->specularColor)) != kDone) return r;
  if ((r = LightingDouble(o, "SpecularExponent", 0.0, 0.0, &l->specularExponent)) != kDone) return r;
  if ((r = LightingDouble(o, "Transparency", 0.0, 0.0, &l->transparency)) != kDone) return r;
  if ((r = LightingColor(o, "TransparencyColor", l->transparencyColor)) != kDone) return r;
  if ((r = LightingDouble(o, "Refraction", 1.0, 1.0, &l->refraction)) != kDone) return r;
  if ((r = LightingDouble(o, "Reflectivity", 0.0, 0.0, &l->reflectivity)) != kDone) return r;
  // The stored int is an entry id, resolved with the properties ahead of the part. A value of
  // another kind leaves the field as it was and is no error.
  if (const CC5SpecAttribute* a = Find(o, "ReflectionImage")) {
    const CC5SpecVal* v = ValueOf(a);
    if (v == nullptr) return kNoValue;
    if (NonEmpty(v, kCC5SpecValInt)) l->reflectionImage = ResolveMaterialFirst(IntAt(v, 0));
  }
  // Starts at 0 because GetReflectionMode can fail without writing it. Its status is dropped, so
  // an absent mode does not make the lighting fail.
  int mode = 0;
  GetReflectionMode(&mode);
  l->reflectionMode = mode;
  // The two non-linear lengths are read for mode 4 only; the other modes finish with success here.
  if (mode != 4) return kDone;
  if ((r = LightingDouble(o, "NonLinearLength", 0.0, 0.0, &l->nonLinearLength)) != kDone) return r;
  return LightingDouble(o, "NonLinearHeight", 0.0, 0.0, &l->nonLinearHeight);
}

int CC5RenderingMaterial::GetShader(CC5RmaShader** shader) const {
  *shader = nullptr;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecObject* first = nullptr;
  // The new shader gets the tag of the object found, not its pointer, together with the block, the
  // properties and the part. No pointer to the shader is kept here, so it passes to the caller.
  const int r = CC5FindShaderObject(o, "Shader", &first);
  if (r != kDone) return r;
  *shader = new (std::nothrow) CC5RmaShader(CC5SpecObject::GetTag(first), m_block, m_properties, m_part);
  return kDone;
}

// ---- texture mappings -----------------------------------------------------

int CC5RenderingMaterial::GetImageTexture(CC5RmaImageTexture* t) const {
  *t = CC5RmaImageTexture{};
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  int type = 0;
  // A failed read leaves type 0, which ends in the same 0 answer as a texture of another type.
  GetTextureType(&type);
  if (type != 1) return kNotApplicable;
  const CC5SpecVal* v = nullptr;
  int r = TextureValue(o, "TextureImage", kCC5SpecValInt, &v);
  if (r == kNoValue || r == kWrongKind) return r;
  // Image ids are resolved with the part's entry ahead of the properties', the opposite of the
  // reflection image in GetLighting. An absent or empty list leaves imageFile at its initial
  // value.
  if (r == kDone && CC5SpecVal::GetCount(v) >= 1) t->imageFile = CC5ResolvePartOverrides(m_properties, m_part, IntAt(v, 0));
  if ((r = TextureInt(o, "RepeatU", 1, &t->repeatU)) != kDone) return r;
  if ((r = TextureInt(o, "RepeatV", 1, &t->repeatV)) != kDone) return r;
  if ((r = TextureInt(o, "FlipU", 0, &t->flipU)) != kDone) return r;
  if ((r = TextureInt(o, "FlipV", 0, &t->flipV)) != kDone) return r;
  if ((r = TextureDouble(o, "ScaleU", 1.0, &t->scaleU)) != kDone) return r;
  if ((r = TextureDouble(o, "ScaleV", 1.0, &t->scaleV)) != kDone) return r;
  double size = 1.0;
  if ((r = TextureDouble(o, "TranslationU", 0.0, &t->translationU)) != kDone) return r;
  GetPreviewSize(&size);
  // The scales have to be read before the translations, because they are a factor here along with
  // the preview size. A stored 0.5 with size 2.0 and scale 3.0 comes out as 3.0.
  t->translationU *= size * t->scaleU;
  if ((r = TextureDouble(o, "TranslationV", 0.0, &t->translationV)) != kDone) return r;
  GetPreviewSize(&size);
  t->translationV *= size * t->scaleV;
  if ((r = TextureDouble(o, "Rotation", 0.0, &t->rotation)) != kDone) return r;
  // Turns radians into degrees: 0.0174533 becomes about 1. Read3DTexture divides by 0.0174533
  // instead, which is practically the same factor.
  t->rotation *= 57.2957549575152;
  return TextureDouble(o, "3DTextureBumpAmplitude", 0.0, &t->bumpAmplitude);
}

// The fields one 3D texture type has; a null pointer is a field the type
// does not have. The fields are read in this order.
struct CC5RenderingMaterial::Texture3DFields {
  int* colors = nullptr;
  // Counted in ints, three per colour: 15 is five colours, 6 is two.
  int colorCount = 15;
  double* coefficients = nullptr;
  // The list element that goes into coefficients[0]. Type 4 sets it to 1 and so skips the first
  // element.
  int coefficientFirst = 0;
  int coefficientCount = 0;
  // Read3DTexture answers 4 if tileU is set while this is null.
  int* signs = nullptr;
  double* tileU = nullptr;
  double* tileV = nullptr;
  double* jointU = nullptr;
  double* jointV = nullptr;
  double* blend = nullptr;
  int* useTurbulence = nullptr;
  double* amplitude = nullptr;
  int* complexity = nullptr;
  double* lacunarity = nullptr;
  double* gain = nullptr;
  double* filterWidth = nullptr;
  bool emptyStaysZero = false;  // complexity, lacunarity, gain, filter width
  double* bumpAmplitude = nullptr;
  double* scale = nullptr;
  double* rotation = nullptr;
  double* translation = nullptr;
};

namespace {

// A field with one default when the attribute is absent and another when it
// is present and empty.
int TextureDouble(const CC5SpecObject* o, const char* name, double absent, double empty, double* out) {
  const CC5SpecVal* v = nullptr;
  const int r = TextureValue(o, name, kCC5SpecValDouble, &v);
  if (r == kNoValue || r == kWrongKind) return r;
  *out = r != kDone ? absent : CC5SpecVal::GetCount(v) >= 1 ? DoubleAt(v, 0) : empty;
  return kDone;
}

// Has one argument more than the other TextureInt, to keep the defaults for absent and empty
// apart. Complexity needs this: for type 4 it is 5 when absent but 0 when empty.
int TextureInt(const CC5SpecObject* o, const char* name, int absent, int empty, int* out) {
  const CC5SpecVal* v = nullptr;
  const int r = TextureValue(o, name, kCC5SpecValInt, &v);
  if (r == kNoValue || r == kWrongKind) return r;
  *out = r != kDone ? absent : CC5SpecVal::GetCount(v) >= 1 ? IntAt(v, 0) : empty;
  return kDone;
}

// Elements 0 and 1 of one attribute.
int TexturePair(const CC5SpecObject* o, const char* name, double absent0, double absent1, double* out0,
                double* out1) {
  const CC5SpecVal* v = nullptr;
  const int r = TextureValue(o, name, kCC5SpecValDouble, &v);
  if (r == kNoValue || r == kWrongKind) return r;
  // A list that is present but empty gives 0.0 for both outputs, not the two absent defaults.
  const bool stored = r == kDone && CC5SpecVal::GetCount(v) >= 1;
  *out0 = r != kDone ? absent0 : stored ? DoubleAt(v, 0) : 0.0;
  *out1 = r != kDone ? absent1 : stored ? DoubleAt(v, 1) : 0.0;
  return kDone;
}

// The zeros matter: Read3DTexture does not write entries for which the list has no element, so
// they come out as 0.
int* NewInts(int n) { return static_cast<int*>(std::calloc(static_cast<std::size_t>(n), sizeof(int))); }
double* NewDoubles(int n) { return static_cast<double*>(std::calloc(static_cast<std::size_t>(n), sizeof(double))); }

}  // namespace

// Fills what f points to on behalf of the Get3DTexture getters. The type is checked before any
// field is written, and the first failing attribute ends the read, leaving the later fields as the
// getter set them up.
int CC5RenderingMaterial::Read3DTexture(int type, const Texture3DFields& f) const {
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  // This is where a failed array allocation is noticed, since the getters pass calloc results on
  // as they are. Coefficients and signs may be null for types that do not use them, so they are
  // required only when a count or the tile fields ask for them.
  if (f.colors == nullptr || f.scale == nullptr || f.rotation == nullptr || f.translation == nullptr ||
      (f.coefficientCount > 0 && f.coefficients == nullptr) || (f.tileU != nullptr && f.signs == nullptr))
    return kMissing;
  int stored = 0;
  GetTextureType(&stored);
  if (stored != type) return kNotApplicable;
  const CC5SpecVal* v = nullptr;
  int r = TextureValue(o, "3DTextureColors", kCC5SpecValDouble, &v);
  if (r == kNoValue || r == kWrongKind) return r;
  if (r == 0) {
    // Three ints per colour. Type 5 takes only the first six: 252, 242, 229 and 94, 28, 0.
    static constexpr int kDefault[15] = {252, 242, 229, 94, 28, 0, 127, 0, 0, 178, 0, 0, 51, 0, 0};
    for (int i = 0; i < f.colorCount; ++i) f.colors[i] = kDefault[i];
  } else {
    // Four doubles per colour, the fourth not used. Two colours read their
    // seven elements whenever the list holds any.
    const int count = CC5SpecVal::GetCount(v);
    const int last = f.colorCount == 6 ? (count >= 1 ? 7 : 0) : (count < 20 ? count : 20);
    // k advances only for kept elements. With eight doubles, elements 0, 1, 2, 4, 5 and 6 fill
    // colors[0] to colors[5], elements 3 and 7 are dropped, and the other nine ints of a
    // five-colour texture keep their zeros.
    for (int i = 0, k = 0; i < last && k < f.colorCount; ++i)
      if ((i + 1) % 4 != 0) f.colors[k++] = static_cast<int>(DoubleAt(v, i) * 255.0);
  }
  if (f.coefficients != nullptr) {
    r = TextureValue(o, "3DTextureColorsCoef", kCC5SpecValDouble, &v);
    if (r == kNoValue || r == kWrongKind) return r;
    // Absent coefficients are spaced evenly by element number: types 2 and 3 get 0, 0.25, 0.5,
    // 0.75 and 1.0, type 4 gets 0.25 to 1.0. A list that is too short leaves the remaining entries
    // at 0.
    for (int i = 0; i < f.coefficientCount; ++i) {
      const int element = f.coefficientFirst + i;
      if (r == 0)
        f.coefficients[i] = 0.25 * element;
      else if (element < CC5SpecVal::GetCount(v))
        f.coefficients[i] = DoubleAt(v, element);
    }
  }
  if (f.signs != nullptr) {
    r = TextureValue(o, "3DTextureColorsCoef", kCC5SpecValDouble, &v);
    if (r == kNoValue || r == kWrongKind) return r;
    const int count = r == kDone ? CC5SpecVal::GetCount(v) : 0;
    // The first and last elements are left out. Five elements fill all three signs from elements 1
    // to 3; four elements fill two and leave the third 0. Only an exact -1.0 gives -1, so -0.5
    // gives 1.
    for (int i = 1; i <= count - 2 && i <= 3; ++i) f.signs[i - 1] = DoubleAt(v, i) == -1.0 ? -1 : 1;
  }
  if (f.tileU != nullptr) {
    if ((r = TexturePair(o, "3DTextureChessboardTile", 5.0, 3.0, f.tileU, f.tileV)) != kDone) return r;
    if ((r = TexturePair(o, "3DTextureChessboardJoint", 1.0, 1.0, f.jointU, f.jointV)) != kDone) return r;
    if ((r = TextureDouble(o, "3DTextureChessboardBlend", 0.5, 0.0, f.blend)) != kDone) return r;
  }
  // useTurbulence stands for the whole group: once it is set, the complexity, lacunarity, gain and
  // filter width pointers are used without a test. Only amplitude may be null.
  if (f.useTurbulence != nullptr) {
    const bool zero = f.emptyStaysZero;
    if ((r = TextureInt(o, "3DTextureUseTurbulence", 0, f.useTurbulence)) != kDone) return r;
    if (f.amplitude != nullptr && (r = TextureDouble(o, "3DTextureAmplitude", 0.0, f.amplitude)) != kDone) return r;
    if ((r = TextureInt(o, "3DTextureComplexity", 5, zero ? 0 : 5, f.complexity)) != kDone) return r;
    if ((r = TextureDouble(o, "3DTextureLacunarity", 2.5, zero ? 0.0 : 2.5, f.lacunarity)) != kDone) return r;
    if ((r = TextureDouble(o, "3DTextureGain", 0.5, zero ? 0.0 : 0.5, f.gain)) != kDone) return r;
    // The stored filter width is handed out as (stored - 2.0) * 0.5.
    r = TextureValue(o, "3DTextureFilterWidth", kCC5SpecValDouble, &v);
    // A stored 4.0 comes out as 1.0, the same as an absent width. An empty list gives 0.0 for type
    // 4 and 1.0 for types 2, 3 and 5.
    if (r == kNoValue || r == kWrongKind) return r;
    *f.filterWidth = r != kDone ? 1.0 : CC5SpecVal::GetCount(v) >= 1 ? (DoubleAt(v, 0) - 2.0) * 0.5 : zero ? 0.0 : 1.0;
  }
  if ((r = TextureDouble(o, "3DTextureBumpAmplitude", 0.0, f.bumpAmplitude)) != kDone) return r;
  const char* scales[] = {"ScaleU", "ScaleV", "ScaleW"};
  // The third rotation attribute has no W in its name, unlike the third scale and translation.
  const char* rotations[] = {"RotationU", "RotationV", "Rotation"};
  const char* translations[] = {"TranslationU", "TranslationV", "TranslationW"};
  for (int i = 0; i < 3; ++i)
    if ((r = TextureDouble(o, scales[i], 1.0, &f.scale[i])) != kDone) return r;
  for (int i = 0; i < 3; ++i) {
    if ((r = TextureDouble(o, rotations[i], 0.0, &f.rotation[i])) != kDone) return r;
    // Radians to degrees, done right after each read, so a later failure leaves the earlier
    // rotations already converted.
    f.rotation[i] /= 0.0174533;
  }
  for (int i = 0; i < 3; ++i)
    if ((r = TextureDouble(o, translations[i], 0.0, &f.translation[i])) != kDone) return r;
  return kDone;
}

namespace {

// Every 3D texture hands out its placement: three scales, rotations and translations.
template <class T, class Fields> void WirePlacement(T* t, Fields& f) {
  // The arrays are attached to the texture, and f only points at them. A null is left for
  // Read3DTexture to find, so the wiring has to come before that call.
  t->scale = NewDoubles(3);
  t->rotation = NewDoubles(3);
  t->translation = NewDoubles(3);
  f.scale = t->scale;
  f.rotation = t->rotation;
  f.translation = t->translation;
  f.bumpAmplitude = &t->bumpAmplitude;
}

// The noise textures (types 2 to 5) share their turbulence fields; some add an amplitude.
template <class T, class Fields> void WireTurbulence(T* t, Fields& f) {
  f.useTurbulence = &t->useTurbulence;
  // Decided at compile time: a texture struct without an amplitude member keeps f.amplitude null,
  // and Read3DTexture then skips "3DTextureAmplitude".
  if constexpr (requires { t->amplitude; }) f.amplitude = &t->amplitude;
  f.complexity = &t->complexity;
  f.lacunarity = &t->lacunarity;
  f.gain = &t->gain;
  f.filterWidth = &t->filterWidth;
  WirePlacement(t, f);
}

}  // namespace

// The arrays are attached before the type is checked, so after a 0 answer they are there too,
// still filled with zeros.
int CC5RenderingMaterial::Get3DTexture2(CC5Rma3DTexture2* t) const {
  *t = CC5Rma3DTexture2{};
  if (Object() == nullptr) return kMissing;
  t->colors = NewInts(15);
  t->coefficients = NewDoubles(5);
  Texture3DFields f;
  f.colors = t->colors;
  f.coefficients = t->coefficients;
  f.coefficientCount = 5;
  WireTurbulence(t, f);
  return Read3DTexture(2, f);
}

// Wired like type 2, but the object check is left to Read3DTexture, so a 4 can come with arrays
// already attached.
int CC5RenderingMaterial::Get3DTexture3(CC5Rma3DTexture3* t) const {
  *t = CC5Rma3DTexture3{};
  t->colors = NewInts(15);
  t->coefficients = NewDoubles(5);
  Texture3DFields f;
  f.colors = t->colors;
  f.coefficients = t->coefficients;
  f.coefficientCount = 5;
  WireTurbulence(t, f);
  return Read3DTexture(3, f);
}

// Hands out list elements 1 to 4 as its four coefficients. Empty noise attributes give 0 here,
// where types 2, 3 and 5 fall back to the same defaults as for absent ones.
int CC5RenderingMaterial::Get3DTexture4(CC5Rma3DTexture4* t) const {
  *t = CC5Rma3DTexture4{};
  t->colors = NewInts(15);
  t->coefficients = NewDoubles(4);
  Texture3DFields f;
  f.colors = t->colors;
  f.coefficients = t->coefficients;
  f.coefficientFirst = 1;
  f.coefficientCount = 4;
  f.emptyStaysZero = true;
  WireTurbulence(t, f);
  return Read3DTexture(4, f);
}

// Two colours and no coefficients: f.coefficients stays null, so Read3DTexture passes over the
// coefficient list.
int CC5RenderingMaterial::Get3DTexture5(CC5Rma3DTexture5* t) const {
  *t = CC5Rma3DTexture5{};
  t->colors = NewInts(6);
  Texture3DFields f;
  f.colors = t->colors;
  f.colorCount = 6;
  WireTurbulence(t, f);
  return Read3DTexture(5, f);
}

// Takes signs instead of coefficient values, and tile, joint and blend fields in place of
// turbulence. Once tileU is set the other tile, joint and blend pointers are used without a test,
// so they must be wired together.
int CC5RenderingMaterial::Get3DTexture6(CC5Rma3DTexture6* t) const {
  *t = CC5Rma3DTexture6{};
  t->colors = NewInts(15);
  t->coefficientSigns = NewInts(3);
  Texture3DFields f;
  f.colors = t->colors;
  f.signs = t->coefficientSigns;
  f.tileU = &t->tileU;
  f.tileV = &t->tileV;
  f.jointU = &t->jointU;
  f.jointV = &t->jointV;
  f.blend = &t->blend;
  WirePlacement(t, f);
  return Read3DTexture(6, f);
}

// ---- ISL shader texture ---------------------------------------------------

int CC5RenderingMaterial::IslCount(const char* attribute, int* count) const {
  *count = 0;
  // Each failure below leaves the count at 0, which IslName relies on because it looks at the
  // count and not the status.
  int texture = 0;
  GetTextureType(&texture);
  if (texture != kIslTexture || m_block == nullptr) return kNotApplicable;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, attribute);
  if (a == nullptr) return kAbsent;
  const CC5SpecVal* v = ValueOf(a);
  if (!NonEmpty(v, kCC5SpecValString)) return kNoValue;
  *count = CC5SpecVal::GetCount(v);
  return kDone;
}

// An absent attribute and an index out of range both answer 0. A count above 0 also proves that
// the object and the attribute exist, so the second lookup needs no checks.
int CC5RenderingMaterial::IslName(const char* attribute, int index, char** name) const {
  *name = nullptr;
  int count = 0;
  IslCount(attribute, &count);
  if (count == 0 || index < 0 || index >= count) return kNotApplicable;
  const CC5SpecVal* v = ValueOf(Find(Object(), attribute));
  *name = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), index);
  return kDone;
}

int CC5RenderingMaterial::GetISLShaderColorCount(int* count) const { return IslCount("ISLShaderColorName", count); }
int CC5RenderingMaterial::GetISLShaderFloatCount(int* count) const { return IslCount("ISLShaderFloatName", count); }
int CC5RenderingMaterial::GetISLShaderStringCount(int* count) const { return IslCount("ISLShaderStringName", count); }
int CC5RenderingMaterial::GetISLShaderColorName(int index, char** name) const {
  return IslName("ISLShaderColorName", index, name);
}
int CC5RenderingMaterial::GetISLShaderFloatName(int index, char** name) const {
  return IslName("ISLShaderFloatName", index, name);
}
int CC5RenderingMaterial::GetISLShaderStringName(int index, char** name) const {
  return IslName("ISLShaderStringName", index, name);
}

int CC5RenderingMaterial::GetISLShaderFile(char** file) const {
  *file = nullptr;
  int count = 0;
  // The status is passed on, unlike in IslName, so an absent attribute (5) can be told from one
  // without strings (13). Of several strings only the first is copied.
  const int r = IslCount("ShaderISLFile", &count);
  if (r != kDone) return r;
  *file = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(ValueOf(Find(Object(), "ShaderISLFile"))), 0);
  return kDone;
}

int CC5RenderingMaterial::GetISLShaderStringValue(int index, char** value) const {
  *value = nullptr;
  int texture = 0;
  GetTextureType(&texture);
  if (texture != kIslTexture) return kNotApplicable;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "ISLShaderStringValue");
  if (a == nullptr) return kAbsent;
  const CC5SpecVal* v = ValueOf(a);
  // The index is checked against the value list, not against GetISLShaderStringCount, which counts
  // names. With three names and two values, index 2 answers 13.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || index < 0 || index >= CC5SpecVal::GetCount(v)) return kNoValue;
  *value = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), index);
  return kDone;
}

// The -1.0 stays on failure but could also be a stored number, so the status decides whether the
// value counts.
int CC5RenderingMaterial::GetISLShaderFloatValue(int index, double* value) const {
  *value = -1.0;
  int texture = 0;
  GetTextureType(&texture);
  if (texture != kIslTexture || m_block == nullptr) return kNotApplicable;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "ISLShaderFloatValue");
  if (a == nullptr) return kAbsent;
  const CC5SpecVal* v = ValueOf(a);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || index < 0 || index >= CC5SpecVal::GetCount(v)) return kNoValue;
  *value = DoubleAt(v, index);
  return kDone;
}

int CC5RenderingMaterial::GetISLShaderColorValue(int index, int* rgb, double* intensity) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  *intensity = -1.0;
  int texture = 0;
  GetTextureType(&texture);
  if (texture != kIslTexture) return kNotApplicable;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return kMissing;
  const CC5SpecAttribute* a = Find(o, "ISLShaderColorValue");
  if (a == nullptr) return kAbsent;
  const CC5SpecVal* v = ValueOf(a);
  // Three doubles make one colour, and the integer division drops an incomplete last one: seven
  // doubles give two colours, so index 2 answers 13.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || index < 0 || index >= CC5SpecVal::GetCount(v) / 3)
    return kNoValue;
  for (int c = 0; c < 3; ++c) {
    const double x = DoubleAt(v, 3 * index + c) * 255.0;
    // Rounds to the nearest int where LightingColor truncates: a stored 0.5 gives 127.5 and
    // becomes 128, not 127.
    const int whole = static_cast<int>(x);
    rgb[c] = whole + (x - whole >= 0.5 ? 1 : 0);
  }
  // The intensity comes from the rounded components, not from the stored doubles: 128, 64 and 0
  // give 128 / 255, about 0.502.
  int largest = rgb[0];
  if (rgb[1] > largest) largest = rgb[1];
  if (rgb[2] > largest) largest = rgb[2];
  *intensity = largest / 255.0;
  return kDone;
}
