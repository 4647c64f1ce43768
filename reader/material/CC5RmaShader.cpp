/*
 * Turns the shader objects of a spec block into parameters with typed values, and falls back on
 * the default tables. A CC5RmaShader keeps a tag and a block, finds its object again on each call,
 * and hands out CC5RmaParameter objects that carry the shader type along, because display names
 * and defaults are looked up by that type. GetNode steps to a nested shader in the same way.
 * Methods share status numbers: 1 done, 0 not applicable, 4 no object, 5 no attribute, 13 no
 * value, 16 value of another kind. Results may hold a default even when the status is 5, 13 or 16.
 */
#include "reader/material/RmaShaderObjects.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/material/RenderingMaterialLiterals.h"
#include "reader/material/ShaderDefaults.h"
#include "reader/material/ShaderNames.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

struct ShaderTypeRow {
  const char* name;
  int type;
};

// The numbers are the keys of the default tables, so changing one here without its rows there
// loses those defaults. The fallback 500 has no row in either table.
constexpr ShaderTypeRow kShaderTypes[] = {
    {"mia_phen_diffuse", 0},
    {"mia_phen_polished_metal", 1},
    {"mia_phen_satinated_metal", 2},
    {"mia_phen_anisotropic_metal", 3},
    {"mia_phen_clear_glass", 4},
    {"mia_phen_colored_glass", 5},
    {"mia_phen_frosted_glass", 6},
    {"mia_phen_polished_plastic", 7},
    {"mia_phen_soft_plastic", 8},
    {"mia_phen_reflective_translucent", 9},
    {"mip_metallic_paint", 10},
    {"mip_car_paint", 11},
    {"mia_material", 12},
    {"misss_fast_simple_phen", 13},
    {"cat_texture_coord", 100},
    {"cat_phen_bump", 101},
    {"mia_phen_roundcorners", 102},
    {"cat_phen_texture", 103},
    {"cat_noise", 104},
    {"cat_phen_scalar", 105},
};

}  // namespace

int CC5ShaderTypeOfName(const char* lateType) {
  if (lateType == nullptr) return 500;
  for (const ShaderTypeRow& row : kShaderTypes)
    if (std::strcmp(row.name, lateType) == 0) return row.type;
  return 500;
}

int CC5FindShaderObject(const CC5SpecObject* owner, const char* attribute, const CC5SpecObject** shader) {
  *shader = nullptr;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(owner, attribute);
  if (a == nullptr) return 5;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (v == nullptr) return 13;
  // The kind must be known before the cast below, which checks nothing itself.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return 16;
  const CC5SpecObject* first = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), 0);
  if (first == nullptr) return 4;
  const char* name = CC5SpecObject::GetName(first);
  // A first object of another name is no failure but gives 0 with a null shader, so callers test
  // for exactly 1.
  if (name == nullptr || std::strcmp(name, "Shader") != 0) return 0;
  *shader = first;
  return 1;
}

// The text is handed out without a copy and is not the caller's to free. It can be null with
// status 1, which is why Is accepts a null type.
int CC5RmaParameter::GetParameterType(const char** type) const {
  *type = nullptr;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetObjectById(m_block, m_tag) : nullptr;
  if (o == nullptr) return 4;
  *type = CC5SpecObject::GetLateType(o);
  return 1;
}

// Status 1 does not promise a name: the pointer stays null when the shader type has no display
// text for the parameter or when malloc fails. A name that is set belongs to the caller, who
// releases it with free.
int CC5RmaParameter::GetDisplayName(char** name) const {
  *name = nullptr;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetObjectById(m_block, m_tag) : nullptr;
  if (o == nullptr) return 4;
  const char* display = nullptr;
  if (CC5ShaderDisplayName(m_shaderType, CC5SpecObject::GetName(o), &display) == 0 || display == nullptr) return 1;
  const std::size_t n = std::strlen(display);
  *name = static_cast<char*>(std::malloc(n + 1));
  if (*name != nullptr) std::memcpy(*name, display, n + 1);
  return 1;
}

namespace {

char* CopyText(const char* text) {
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

bool Is(const char* type, const char* name) { return type != nullptr && std::strcmp(type, name) == 0; }

}  // namespace

// The block in out belongs to the caller, and its layout follows the parameter type: characters
// for texture and string, three doubles for a vector, one double for a scalar, one 32-bit integer
// for integer and boolean.
int CC5RmaParameter::GetValue(void** out) const {
  *out = nullptr;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetObjectById(m_block, m_tag) : nullptr;
  if (o == nullptr) return 4;
  const char* type = nullptr;
  GetParameterType(&type);
  if (Is(type, "CATRmaColor") || Is(type, "CATRmaVoid") || Is(type, "CATRmaMatrix")) return 0;
  // Missing attributes are not reported yet, because the branches below first put their default in
  // out and then return 5 or 13.
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, "Value");
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  const int kind = CC5SpecVal::GetKind(v);
  const int count = CC5SpecVal::GetCount(v);
  if (Is(type, "CATRmaTexture")) {
    char* text = CopyText("chessboard.jpg");
    *out = text;
    if (a == nullptr) return 5;
    if (v == nullptr) return 13;
    if (kind != kCC5SpecValInt || count < 1) return 1;
    // The stored integer is an id, not a name; the file name comes from the document properties,
    // where the part's text wins.
    const char* found = CC5ResolvePartOverrides(
        m_properties, m_part, CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0));
    if (found == nullptr) return 1;
    std::free(text);
    *out = CopyText(found);
    return 1;
  }
  if (Is(type, "CATRmaString")) {
    char* text = CopyText("A");
    *out = text;
    if (a == nullptr) return 5;
    if (v == nullptr) return 13;
    const char* first = kind == kCC5SpecValString && count >= 1
                            ? CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0)
                            : nullptr;
    if (first == nullptr || first[0] == 0) return 1;
    // The copy is made before the default is freed, so a failed copy still leaves a valid "A" in
    // out.
    char* copy = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
    if (copy == nullptr) return 1;
    std::free(text);
    *out = copy;
    return 1;
  }
  if (Is(type, "CATRmaVector")) {
    auto* xyz = static_cast<double*>(std::calloc(3, sizeof(double)));
    *out = xyz;
    if (a == nullptr) return 5;
    if (v == nullptr) return 13;
    // Anything but exactly three doubles keeps the zeros from calloc and still counts as done.
    if (xyz == nullptr || kind != kCC5SpecValDouble || count != 3) return 1;
    for (int i = 0; i < 3; ++i) xyz[i] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), i);
    return 1;
  }
  const bool scalar = Is(type, "CATRmaScalar");
  const bool integer = Is(type, "CATRmaInteger") || Is(type, "CATRmaBoolean");
  if (!scalar && !integer) {
    if (a == nullptr) return 5;
    if (v == nullptr) return 13;
    return 1;
  }
  // The value buffer, handed out once a default or the stored value is in it.
  void* buffer = std::malloc(scalar ? sizeof(double) : sizeof(std::int32_t));
  if (buffer == nullptr) return 1;
  char* display = nullptr;
  GetDisplayName(&display);
  double fallback = 0.0;
  // The integer flag picks the row as well as the buffer layout: "Glossy Samples" of type 2 gives
  // 32 as an integer. Without a row, out stays null for now.
  if (CC5ShaderDefaultNumber(m_shaderType, display, integer, &fallback) == 1) {
    if (scalar)
      *static_cast<double*>(buffer) = fallback;
    else
      *static_cast<std::int32_t*>(buffer) = static_cast<std::int32_t>(fallback);
    *out = buffer;
  }
  int status = 1;
  if (a == nullptr)
    status = 5;
  else if (v == nullptr)
    status = 13;
  else if (kind != (scalar ? kCC5SpecValDouble : kCC5SpecValInt))
    status = 16;
  // A stored value replaces the default already in the buffer; an empty integer list gives -1, not
  // the default.
  if (status == 1 && integer) {
    *static_cast<std::int32_t*>(buffer) =
        count >= 1 ? CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0) : -1;
    *out = buffer;
  } else if (status == 1) {
    double x = count >= 1 ? CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0) : -1.0;
    // Radians to degrees with the sine of one degree as divisor, metres to
    // millimetres, for these exact display names only.
    if (Is(display, "Angle")) x /= 0.01745240643728351;
    // A stored offset of 0.25 becomes 250. Defaults skip this step, so their table values are
    // already in the unit handed out.
    if (Is(display, "Offset U") || Is(display, "Offset V") || Is(display, "Falloff Distance")) x *= 1000.0;
    *static_cast<double*>(buffer) = x;
    *out = buffer;
  }
  // Neither a default nor a stored value was handed out, so the buffer is still owned here.
  if (*out != buffer) std::free(buffer);
  std::free(display);
  return status;
}

// Status 4 or 0 leaves -1 in all outputs. The default goes in before the attribute is read, so 5,
// 13 and 16 can still come with a usable colour.
int CC5RmaParameter::GetColorValue(int* rgb, double* intensity) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  *intensity = -1.0;
  const CC5SpecObject* o = m_block != nullptr ? CC5SpecBlock::GetObjectById(m_block, m_tag) : nullptr;
  if (o == nullptr) return 4;
  const char* type = nullptr;
  GetParameterType(&type);
  if (!Is(type, "CATRmaColor")) return 0;
  char* display = nullptr;
  GetDisplayName(&display);
  CC5ShaderDefaultColor(m_shaderType, display, rgb, intensity);
  std::free(display);
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, "Value");
  if (a == nullptr) return 5;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (v == nullptr) return 13;
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || CC5SpecVal::GetCount(v) < 3) return 16;
  for (int c = 0; c < 3; ++c) {
    // Rounds halves up: 0.5 gives 127.5, whole is 127, the rest is 0.5, and the channel becomes
    // 128.
    const double x = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), c) * 255.0;
    const int whole = static_cast<int>(x);
    rgb[c] = whole + (x - whole >= 0.5 ? 1 : 0);
  }
  // Intensity comes from the rounded channels: 204, 26, 0 gives 204 / 255 = 0.8.
  int largest = rgb[0];
  if (rgb[1] > largest) largest = rgb[1];
  if (rgb[2] > largest) largest = rgb[2];
  *intensity = largest / 255.0;
  return 1;
}

CC5RmaShader::CC5RmaShader(std::int32_t tag, CC5SpecBlock* block, CC5DocProp* properties, CC5PartInside* part)
    : m_tag(tag), m_block(block), m_properties(properties), m_part(part) {
  // Object() reads m_block and m_tag, which the initialiser list has set by now. The count is
  // taken once, and GetParameter checks its index against it.
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(Object(), "Parameters"));
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject) m_parameterCount = CC5SpecVal::GetCount(v);
}

const CC5SpecObject* CC5RmaShader::Object() const {
  return m_block != nullptr ? CC5SpecBlock::GetObjectById(m_block, m_tag) : nullptr;
}

int CC5RmaShader::GetShaderType(int* type) const {
  *type = 500;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return 4;
  const char* late = CC5SpecObject::GetLateType(o);
  if (late == nullptr) return 13;
  *type = CC5ShaderTypeOfName(late);
  return 1;
}

int CC5RmaShader::GetParameter(int index, CC5RmaParameter** parameter) const {
  *parameter = nullptr;
  if (index < 0 || m_block == nullptr || index >= m_parameterCount) return 0;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return 4;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, "Parameters");
  if (a == nullptr) return 5;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (v == nullptr) return 13;
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return 16;
  const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), index);
  if (entry == nullptr) return 4;
  int type = 500;
  // The status is ignored on purpose of the 500 set above: a parameter of an unknown shader type
  // is still created, but finds no table defaults.
  GetShaderType(&type);
  *parameter = new (std::nothrow) CC5RmaParameter(CC5SpecObject::GetTag(entry), type, m_block, m_properties, m_part);
  return 1;
}

// The caller owns the new shader and can call GetNode on it to go deeper. Allocation is nothrow,
// so the pointer needs a test even with status 1.
int CC5RmaShader::GetNode(CC5RmaShader** node) const {
  *node = nullptr;
  const CC5SpecObject* o = Object();
  if (o == nullptr) return 4;
  const CC5SpecObject* next = nullptr;
  const int r = CC5FindShaderObject(o, "Node", &next);
  if (r != 1) return r;
  *node = new (std::nothrow) CC5RmaShader(CC5SpecObject::GetTag(next), m_block, m_properties, m_part);
  return 1;
}
