// The rendering aspect over hand-built rendering objects: the preview type
// and adaptive coefficient, the reflection mode, the texture type map, the
// lighting record's defaults for absent and for wrong values, and the ISL
// shader names and values with the colour rounding at 0.5.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "reader/material/RenderingMaterialLiterals.h"
#include "reader/material/RmaShaderObjects.h"
#include "reader/material/ShaderDefaults.h"
#include "reader/material/ShaderNames.h"
#include "tests/reader/features/FeatureFixture.h"
#include "tools/v5info/InfoMaterialTextures.h"

namespace {

using feature_test::Fixture;

// Builds rendering, shader and parameter objects in a fixture's block, without any file, and
// checks what the readers make of each state an attribute can be in. An object is added under a
// tag and given attributes; a reader is then made from the tag and the block. In these tests 4
// typically answers a tag without an object, 5 an absent attribute, 13 one without a value and 16
// a value of the wrong type, but several getters answer 1 with a default instead. Output is
// therefore checked beside the status, including after failures. Arrays handed out are freed by
// the test.
void Doubles(CC5SpecObject* o, const char* name, std::initializer_list<double> values) {
  auto* value = new CC5SpecValDouble;
  for (double v : values) CC5SpecValDouble::Append(value, v);
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, name);
  a->SetValue(value);
  CC5SpecObject::AddAttribute(o, a);
}

// Releases the arrays of one GetLighting call but leaves the pointers as they are. Call it once
// per filled record, before the record is used again, and do not read the colours afterwards; the
// next GetLighting sets the pointers anew.
void FreeColors(CC5RmaLighting& l) {
  std::free(l.ambientColor);
  std::free(l.diffuseColor);
  std::free(l.specularColor);
  std::free(l.transparencyColor);
}

}  // namespace

// The stored number is not always the reported one: 0, 1, 6 and 7 come back unchanged, 9 is
// reported as 8, and 8 itself, like -1 and 10, is reported as 0. Code that compares with a texture
// type has to know which of the two numbers it holds.
TEST(RenderingMaterial, TextureTypeMap) {
  struct Row {
    int stored, reported;
  };
  for (const Row r : {Row{0, 0}, Row{1, 1}, Row{6, 6}, Row{7, 7}, Row{8, 0}, Row{9, 8}, Row{-1, 0}, Row{10, 0}}) {
    Fixture f;
    Fixture::Ints(f.Add(10, 6, 9), "TextureType", {r.stored});
    CC5RenderingMaterial m(10, &f.block, nullptr, nullptr);
    int type = -1;
    EXPECT_EQ(m.GetTextureType(&type), 1);
    EXPECT_EQ(type, r.reported) << r.stored;
  }
  // Absent and empty integer lists both count as type 0 with status 1, while an attribute without
  // a value gives 13, doubles give 16 and a missing object gives 4. The output is 0 in all five
  // cases, so only the status tells them apart.
  Fixture f;
  f.Add(10, 6, 9);
  Fixture::Ints(f.Add(11, 6, 9), "TextureType", {});
  Fixture::Empty(f.Add(12, 6, 9), "TextureType");
  Doubles(f.Add(13, 6, 9), "TextureType", {9.0});
  struct Status {
    std::int32_t tag;
    int status;
  };
  for (const Status s : {Status{10, 1}, Status{11, 1}, Status{12, 13}, Status{13, 16}, Status{99, 4}}) {
    CC5RenderingMaterial m(s.tag, &f.block, nullptr, nullptr);
    int type = -1;
    EXPECT_EQ(m.GetTextureType(&type), s.status) << s.tag;
    EXPECT_EQ(type, 0);
  }
  // GetType is a different question from GetTextureType: it answers 1 even for a reader made
  // without any object.
  CC5RenderingMaterial none;
  int type = -1;
  EXPECT_EQ(none.GetType(&type), 1);
  EXPECT_EQ(type, 1);
}

TEST(RenderingMaterial, PreviewAndReflection) {
  Fixture f;
  Fixture::Ints(f.Add(10, 6, 9), "PreviewType", {3});
  Fixture::Ints(f.Add(11, 6, 9), "PreviewType", {6});
  Doubles(f.Add(12, 6, 9), "PreviewType", {5.0});
  CC5SpecObject* adaptive = f.Add(13, 6, 9);
  Fixture::Ints(adaptive, "PreviewType", {5});
  Fixture::Ints(adaptive, "AdaptativCoeff", {7});
  Doubles(adaptive, "PreviewSize", {2.5});
  Fixture::Ints(adaptive, "ReflectionMode", {7});
  CC5SpecObject* bare = f.Add(14, 6, 9);
  Fixture::Ints(bare, "ReflectionMode", {4});
  // All three report preview type 3 with status 1: tag 10 stores it, tag 11 stores 6 and tag 12
  // stores doubles, and both of those fall back to 3. The coefficient then answers 0; only tag 13,
  // with type 5 and a stored coefficient, gets status 1 for it.
  for (std::int32_t tag : {10, 11, 12}) {
    CC5RenderingMaterial m(tag, &f.block, nullptr, nullptr);
    int preview = -1, coeff = -1;
    EXPECT_EQ(m.GetPreviewType(&preview), 1);
    EXPECT_EQ(preview, 3);
    EXPECT_EQ(m.GetAdaptativCoeff(&coeff), 0);
    EXPECT_EQ(coeff, 0);
    int mode = -1;
    // The getters treat an absent attribute differently. The reflection mode answers 5 and writes
    // 0, whereas the preview size answers 1 and writes its default 1.0.
    EXPECT_EQ(m.GetReflectionMode(&mode), 5);  // absent
    EXPECT_EQ(mode, 0);
    double size = 0;
    EXPECT_EQ(m.GetPreviewSize(&size), 1);
    EXPECT_EQ(size, 1.0);
  }
  CC5RenderingMaterial a(13, &f.block, nullptr, nullptr);
  int preview = -1, coeff = -1, mode = -1;
  double size = 0;
  EXPECT_EQ(a.GetPreviewType(&preview), 1);
  EXPECT_EQ(preview, 5);
  EXPECT_EQ(a.GetAdaptativCoeff(&coeff), 1);
  EXPECT_EQ(coeff, 7);
  EXPECT_EQ(a.GetPreviewSize(&size), 1);
  EXPECT_EQ(size, 2.5);
  EXPECT_EQ(a.GetReflectionMode(&mode), 1);
  EXPECT_EQ(mode, 0);  // 7 is outside 0..4
  CC5RenderingMaterial b(14, &f.block, nullptr, nullptr);
  // With no preview type stored the status is 5, but the output is still set to 3. A wrong value
  // such as the 6 of tag 11 gives the same 3 with status 1.
  EXPECT_EQ(b.GetPreviewType(&preview), 5);
  EXPECT_EQ(preview, 3);
  EXPECT_EQ(b.GetAdaptativCoeff(&coeff), 0);
  CC5RenderingMaterial none(99, &f.block, nullptr, nullptr);
  // 42 is a marker: without an object the mode is not written at all, unlike the absent attribute
  // above, which sets it to 0. A caller must not read the mode after status 4.
  mode = 42;
  EXPECT_EQ(none.GetReflectionMode(&mode), 4);
  EXPECT_EQ(mode, 42);  // untouched
  EXPECT_EQ(none.GetPreviewType(&preview), 4);
  EXPECT_EQ(none.GetPreviewSize(&size), 4);
}

// The four objects cover a record with nothing stored, one with every lighting value of the wrong
// type, one filled in part, and one that stops early. The same record l is used for all of them,
// so each call must set it up again.
TEST(RenderingMaterial, LightingRecord) {
  Fixture f;
  f.Add(10, 6, 9);  // no lighting attribute at all
  CC5SpecObject* wrong = f.Add(11, 6, 9);
  for (const char* name : {"Luminosity", "AmbientColor", "Contrast", "DiffuseColor", "Shininess", "SpecularColor",
                           "SpecularExponent", "Transparency", "TransparencyColor", "Refraction", "Reflectivity"})
    Fixture::Ints(wrong, name, {1});
  CC5SpecObject* set = f.Add(12, 6, 9);
  Doubles(set, "Luminosity", {0.5});
  Doubles(set, "AmbientColor", {1.0, 0.5});  // the third double reads -1.0
  Doubles(set, "DiffuseColor", {0.2, 0.4, 0.6});
  Doubles(set, "Refraction", {1.33});
  Fixture::Ints(set, "ReflectionMode", {4});
  Doubles(set, "NonLinearLength", {12.0});
  Fixture::Empty(set, "NonLinearHeight");
  CC5SpecObject* stops = f.Add(13, 6, 9);
  Doubles(stops, "Luminosity", {0.25});
  Fixture::Empty(stops, "Contrast");

  CC5RmaLighting l;
  CC5RenderingMaterial absent(10, &f.block, nullptr, nullptr);
  ASSERT_EQ(absent.GetLighting(&l), 1);
  EXPECT_EQ(l.luminosity, 1.0);
  EXPECT_EQ(l.contrast, 1.0);
  EXPECT_EQ(l.refraction, 1.0);
  for (const int* c : {l.ambientColor, l.diffuseColor, l.specularColor, l.transparencyColor}) {
    EXPECT_EQ(c[0], 178);
    EXPECT_EQ(c[1], 178);
    EXPECT_EQ(c[2], 178);
  }
  EXPECT_EQ(l.shininess, 0.0);
  EXPECT_EQ(l.reflectivity, 0.0);
  EXPECT_EQ(l.reflectionImage, nullptr);
  EXPECT_EQ(l.reflectionMode, 0);
  FreeColors(l);

  CC5RenderingMaterial w(11, &f.block, nullptr, nullptr);
  ASSERT_EQ(w.GetLighting(&l), 1);
  // A wrong type is not treated like an absent attribute. Luminosity and refraction keep 1.0, but
  // contrast drops from 1.0 to 0.0 and the colours from 178 to 0, and the status is still 1.
  EXPECT_EQ(l.luminosity, 1.0);
  EXPECT_EQ(l.contrast, 0.0);
  EXPECT_EQ(l.refraction, 1.0);
  for (const int* c : {l.ambientColor, l.diffuseColor, l.specularColor, l.transparencyColor}) {
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[2], 0);
  }
  FreeColors(l);

  CC5RenderingMaterial s(12, &f.block, nullptr, nullptr);
  // The failure comes late, so everything read before it stays in the record, and the four colour
  // arrays still have to be freed despite the status.
  EXPECT_EQ(s.GetLighting(&l), 13);  // "NonLinearHeight" without value
  EXPECT_EQ(l.luminosity, 0.5);
  EXPECT_EQ(l.ambientColor[0], 255);
  // Lighting colours are multiplied by 255 and the fraction is cut: 0.5 gives 127.5 and so 127.
  // The missing third component is read as -1.0 and becomes -255, which means that a component can
  // lie outside 0 to 255.
  EXPECT_EQ(l.ambientColor[1], 127);
  EXPECT_EQ(l.ambientColor[2], -255);
  EXPECT_EQ(l.diffuseColor[0], 51);
  EXPECT_EQ(l.diffuseColor[1], 102);
  EXPECT_EQ(l.diffuseColor[2], 153);
  EXPECT_EQ(l.refraction, 1.33);
  EXPECT_EQ(l.reflectionMode, 4);
  EXPECT_EQ(l.nonLinearLength, 12.0);
  FreeColors(l);

  CC5RenderingMaterial st(13, &f.block, nullptr, nullptr);
  EXPECT_EQ(st.GetLighting(&l), 13);
  // Reading goes luminosity, ambient colour, contrast, and the contrast without a value ends it.
  // The ambient colour already has its default 178, while the diffuse array exists but holds only
  // zeros.
  EXPECT_EQ(l.luminosity, 0.25);
  EXPECT_EQ(l.ambientColor[0], 178);  // read before the stop
  EXPECT_EQ(l.diffuseColor[0], 0);    // made, not reached
  FreeColors(l);

  CC5RenderingMaterial none(99, &f.block, nullptr, nullptr);
  EXPECT_EQ(none.GetLighting(&l), 4);
  // Without an object no arrays are made and the pointers are set to null, replacing the stale
  // ones that FreeColors left. That is why no FreeColors call follows.
  EXPECT_EQ(l.ambientColor, nullptr);
  EXPECT_EQ(l.refraction, 1.0);
}

// The ISL getters answer only for stored texture type 9, which is reported as 8. The names and the
// values are separate lists, and the tests show that the two do not treat an index past the end
// alike.
TEST(RenderingMaterial, IslShaderNamesAndValues) {
  Fixture f;
  CC5SpecObject* o = f.Add(10, 6, 9);
  Fixture::Ints(o, "TextureType", {9});
  f.Texts(o, "ShaderISLFile", {"wood.isl"});
  f.Texts(o, "ISLShaderColorName", {"base", "grain"});
  // Colour i takes the doubles from 3 * i to 3 * i + 2, so colour 1 is 0.2, 0.4, 0.6 and reads 51,
  // 102, 153. Colour 2 would need elements 6 to 8, and only element 6 is there.
  Doubles(o, "ISLShaderColorValue", {1.0, 0.5, 0.0, 0.2, 0.4, 0.6, 0.9});
  f.Texts(o, "ISLShaderFloatName", {"scale"});
  Doubles(o, "ISLShaderFloatValue", {3.5});
  f.Texts(o, "ISLShaderStringName", {"map"});
  f.Texts(o, "ISLShaderStringValue", {"grain.jpg"});
  CC5RenderingMaterial m(10, &f.block, nullptr, nullptr);
  char* text = nullptr;
  EXPECT_EQ(m.GetISLShaderFile(&text), 1);
  EXPECT_EQ(feature_test::Name(text), "wood.isl");
  int count = 0;
  EXPECT_EQ(m.GetISLShaderColorCount(&count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(m.GetISLShaderColorName(1, &text), 1);
  EXPECT_EQ(feature_test::Name(text), "grain");
  // An index past the names answers 0 with a null text. Past the values it is 13 with -1 in the
  // outputs, for colours and floats alike, so a loop should rely on the count and not on one
  // common stop status.
  EXPECT_EQ(m.GetISLShaderColorName(2, &text), 0);
  EXPECT_EQ(text, nullptr);
  int rgb[3];
  double intensity = 0;
  EXPECT_EQ(m.GetISLShaderColorValue(0, rgb, &intensity), 1);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 128);  // 127.5 rounds up
  EXPECT_EQ(rgb[2], 0);
  EXPECT_EQ(intensity, 1.0);
  EXPECT_EQ(m.GetISLShaderColorValue(1, rgb, &intensity), 1);
  EXPECT_EQ(rgb[0], 51);
  EXPECT_EQ(rgb[2], 153);
  EXPECT_EQ(m.GetISLShaderColorValue(2, rgb, &intensity), 13);  // 7 doubles: two colours
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(intensity, -1.0);
  EXPECT_EQ(m.GetISLShaderFloatCount(&count), 1);
  EXPECT_EQ(count, 1);
  double value = 0;
  EXPECT_EQ(m.GetISLShaderFloatValue(0, &value), 1);
  EXPECT_EQ(value, 3.5);
  EXPECT_EQ(m.GetISLShaderFloatValue(1, &value), 13);
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(m.GetISLShaderStringName(0, &text), 1);
  EXPECT_EQ(feature_test::Name(text), "map");
  EXPECT_EQ(m.GetISLShaderStringValue(0, &text), 1);
  EXPECT_EQ(feature_test::Name(text), "grain.jpg");
  EXPECT_EQ(m.GetISLShaderStringCount(&count), 1);

  // Texture type 8 stored: reported 0, no ISL answers.
  CC5SpecObject* plain = f.Add(11, 6, 9);
  Fixture::Ints(plain, "TextureType", {8});
  // The same file name as above is stored, so it is the texture type alone that turns the answer
  // into 0 and the text into null.
  f.Texts(plain, "ShaderISLFile", {"wood.isl"});
  CC5RenderingMaterial p(11, &f.block, nullptr, nullptr);
  EXPECT_EQ(p.GetISLShaderFile(&text), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(p.GetISLShaderColorCount(&count), 0);
  EXPECT_EQ(p.GetISLShaderColorValue(0, rgb, &intensity), 0);
  EXPECT_EQ(p.GetISLShaderStringValue(0, &text), 0);
  CC5RenderingMaterial none(99, &f.block, nullptr, nullptr);
  // The object is missing, yet the status is 0 and not the 4 that GetTextureType gives for the
  // same tag.
  EXPECT_EQ(none.GetISLShaderFloatCount(&count), 0);  // through the texture type
}

// The names are compared exactly: a capital M or a trailing space is enough to give 500, the
// number for an unknown shader. An unknown name still answers 1, so the status does not show
// whether the shader was recognised.
TEST(RenderingMaterial, ShaderTypeTable) {
  struct Row {
    const char* name;
    int type;
  };
  const Row rows[] = {
      {"mia_phen_diffuse", 0}, {"mia_phen_polished_metal", 1}, {"mia_phen_satinated_metal", 2},
      {"mia_phen_anisotropic_metal", 3}, {"mia_phen_clear_glass", 4}, {"mia_phen_colored_glass", 5},
      {"mia_phen_frosted_glass", 6}, {"mia_phen_polished_plastic", 7}, {"mia_phen_soft_plastic", 8},
      {"mia_phen_reflective_translucent", 9}, {"mip_metallic_paint", 10}, {"mip_car_paint", 11},
      {"mia_material", 12}, {"misss_fast_simple_phen", 13}, {"cat_texture_coord", 100}, {"cat_phen_bump", 101},
      {"mia_phen_roundcorners", 102}, {"cat_phen_texture", 103}, {"cat_noise", 104}, {"cat_phen_scalar", 105},
      {"Mia_material", 500}, {"mia_material ", 500}, {"", 500},
  };
  Fixture f;
  std::int32_t tag = 100;
  for (const Row& r : rows) {
    CC5SpecObject* o = f.Add(tag, 6, 20, nullptr, "Shader");
    // The type comes from the late type name. The object's own name is "Shader" in every row and
    // plays no part in the result.
    CC5SpecObject::SetLateType(o, r.name);
    CC5RmaShader shader(tag++, &f.block, nullptr, nullptr);
    int type = -1;
    EXPECT_EQ(shader.GetShaderType(&type), 1) << r.name;
    EXPECT_EQ(type, r.type) << r.name;
  }
  // Without a late type name the output is the same 500 as for an unknown name, but the status is
  // 13.
  f.Add(200, 6, 20, nullptr, "Shader");  // no late type name
  CC5RmaShader old(200, &f.block, nullptr, nullptr);
  int type = -1;
  EXPECT_EQ(old.GetShaderType(&type), 13);
  EXPECT_EQ(type, 500);
  CC5RmaShader none(999, &f.block, nullptr, nullptr);
  EXPECT_EQ(none.GetShaderType(&type), 4);
}

// Objects are created from the far end of the chain, since each link needs the object it points
// to. The walk goes from rendering 10 to shader 30, then through "Node" to shader 40, and ends at
// object 41, whose name is not "Shader".
TEST(RenderingMaterial, ShaderWalk) {
  Fixture f;
  CC5SpecObject* gloss = f.Add(31, 6, 30, nullptr, "refl_gloss");
  CC5SpecObject::SetLateType(gloss, "CATRmaScalar");
  CC5SpecObject* color = f.Add(32, 6, 30, nullptr, "diffuse");
  CC5SpecObject::SetLateType(color, "CATRmaColor");
  CC5SpecObject* texture = f.Add(41, 6, 20, nullptr, "Texture");
  CC5SpecObject* second = f.Add(40, 6, 20, nullptr, "Shader");
  CC5SpecObject::SetLateType(second, "cat_phen_texture");
  Fixture::Ints(second, "Parameters", {1, 2});
  Fixture::Objects(second, "Node", {texture});
  CC5SpecObject* first = f.Add(30, 6, 20, nullptr, "Shader");
  CC5SpecObject::SetLateType(first, "mia_material");
  Fixture::Objects(first, "Parameters", {gloss, color});
  Fixture::Objects(first, "Node", {second});
  CC5SpecObject* rendering = f.Add(10, 6, 9);
  Fixture::Objects(rendering, "Shader", {first});
  CC5SpecObject* otherName = f.Add(11, 6, 9);
  Fixture::Objects(otherName, "Shader", {texture});
  Fixture::Objects(f.Add(12, 6, 9), "Shader", {});
  Fixture::Ints(f.Add(13, 6, 9), "Shader", {1});
  Fixture::Empty(f.Add(14, 6, 9), "Shader");
  f.Add(15, 6, 9);

  CC5RenderingMaterial m(10, &f.block, nullptr, nullptr);
  CC5RmaShader* shader = nullptr;
  ASSERT_EQ(m.GetShader(&shader), 1);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetParameterCount(), 2);
  CC5RmaParameter* p = nullptr;
  ASSERT_EQ(shader->GetParameter(1, &p), 1);
  // Parameters are counted from 0 in list order, so index 1 is the colour with tag 32.
  EXPECT_EQ(p->GetTag(), 32);
  EXPECT_EQ(p->GetShaderType(), 12);  // the shader's type, not the index
  const char* type = nullptr;
  EXPECT_EQ(p->GetParameterType(&type), 1);
  EXPECT_STREQ(type, "CATRmaColor");
  // Parameters, shaders and nodes handed out by these getters are deleted by the caller.
  delete p;
  // p still holds the address deleted just above. The null check after the two calls shows that an
  // index out of range clears the output and does not leave it alone.
  EXPECT_EQ(shader->GetParameter(-1, &p), 0);
  EXPECT_EQ(shader->GetParameter(2, &p), 0);
  EXPECT_EQ(p, nullptr);
  CC5RmaShader* next = nullptr;
  ASSERT_EQ(shader->GetNode(&next), 1);
  EXPECT_EQ(next->GetTag(), 40);
  EXPECT_EQ(next->GetParameterCount(), 0);  // "Parameters" of integers
  EXPECT_EQ(next->GetParameter(0, &p), 0);
  // The fixture's address only serves as a non-null start value and is never read through. It
  // shows that GetNode itself writes the null.
  CC5RmaShader* last = reinterpret_cast<CC5RmaShader*>(&f);
  EXPECT_EQ(next->GetNode(&last), 0);  // named "Texture"
  EXPECT_EQ(last, nullptr);
  delete next;
  delete shader;

  struct Row {
    std::int32_t tag;
    int status;
  };
  // The shader link separates its failures: an object of another name gives 0, an empty list 4,
  // integers 16, no value 13, an absent attribute 5 and a missing object 4. In every case the
  // pointer is cleared, which matters here because it still held the deleted shader.
  for (const Row r : {Row{11, 0}, Row{12, 4}, Row{13, 16}, Row{14, 13}, Row{15, 5}, Row{99, 4}}) {
    CC5RenderingMaterial x(r.tag, &f.block, nullptr, nullptr);
    EXPECT_EQ(x.GetShader(&shader), r.status) << r.tag;
    EXPECT_EQ(shader, nullptr);
  }
  // A parameter made without an object has shader type -1, a number that the display name table
  // does not know either.
  CC5RmaParameter bare;
  EXPECT_EQ(bare.GetShaderType(), -1);
  EXPECT_EQ(bare.GetParameterType(&type), 4);
}

TEST(RenderingMaterial, ParameterDisplayNames) {
  // The row count guards the table as a whole: adding or dropping a row fails here even when none
  // of the names below is affected.
  EXPECT_EQ(CC5ShaderDisplayNameRowCount(), 244);
  // The display name depends on the shader type and the name together: "refl_gloss" is
  // "Reflectivity Glossiness" for type 12, "Glossiness" for type 2 and has none for type 3. For
  // type 500 the name itself is returned, while -1 and 14 give none. The status is 1 in all these
  // rows, so callers must check the pointer.
  struct Row {
    int shaderType;
    const char* name;
    const char* display;  // null: none
  };
  const Row rows[] = {
      {12, "refl_gloss", "Reflectivity Glossiness"},
      {2, "refl_gloss", "Glossiness"},
      {3, "refl_gloss", nullptr},
      {9, "refl_color", "refl_color"},
      {3, "refl_color", "Reflection Color"},
      {7, "refl_color", "Reflection Color"},
      {8, "refl_color", "Reflection Color"},
      {13, "refl_color", "Reflection Color"},
      {12, "refl_color", "Reflectivity Color"},
      {101, "bump", "Height"},
      {102, "bump", "Bump"},
      {104, "coord", "coord"},
      {104, "Color1", nullptr},
      {3, "anisotropy", "Anisotrophy"},
      {0, "diffuse", "Color"},
      {7, "diffuse", "Diffuse Color"},
      {9, "diffuse", "Front Color"},
      {103, "offset_u", "Offset U"},
      {105, "angle", "Angle"},
      {100, "tex", "Texture"},
      {0, "Diffuse", nullptr},  // case counts
      {500, "Reflectivity Glossiness", "Reflectivity Glossiness"},
      {500, "anything", "anything"},
      {-1, "diffuse", nullptr},
      {14, "diffuse", nullptr},
  };
  Fixture f;
  std::int32_t tag = 100;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.shaderType) + " " + r.name);
    f.Add(tag, 6, 30, nullptr, r.name);
    CC5RmaParameter p(tag++, r.shaderType, &f.block, nullptr, nullptr);
    // The start value 1 is a marker that is never read through. For rows without a display name it
    // proves that the getter really writes null.
    char* display = reinterpret_cast<char*>(1);
    EXPECT_EQ(p.GetDisplayName(&display), 1);
    EXPECT_EQ(feature_test::Name(display), r.display != nullptr ? r.display : "(null)");
  }
  // The misspelling "Fallof" is kept where the table has it.
  bool fallof = false;
  // These are the twenty shader types of the type table, without 500. One row with this spelling
  // is enough, so correcting the word throughout the table would fail the test.
  for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100, 101, 102, 103, 104, 105}) {
    const char* display = nullptr;
    if (CC5ShaderDisplayName(type, "falloff", &display) == 1 && std::string(display) == "Fallof") fallof = true;
  }
  EXPECT_TRUE(fallof);
  CC5RmaParameter missing(999, 12, &f.block, nullptr, nullptr);
  char* display = nullptr;
  EXPECT_EQ(missing.GetDisplayName(&display), 4);
  EXPECT_EQ(display, nullptr);
}

namespace {

// A parameter object of the value type named name, with an optional "Value".
CC5SpecObject* Parameter(Fixture& f, std::int32_t tag, const char* name, const char* type) {
  // No "Value" is added here. The returned object starts with the attribute absent, and callers
  // attach whichever kind of value their case needs.
  CC5SpecObject* o = f.Add(tag, 6, 30, nullptr, name);
  CC5SpecObject::SetLateType(o, type);
  return o;
}

}  // namespace

// Each row sets a shader type, a parameter name, a value type and one state of "Value". Name and
// shader type together choose the default and any scaling, so the same stored 2.0 can give
// different results.
TEST(RenderingMaterial, ParameterValuesAndDefaults) {
  EXPECT_EQ(CC5ShaderDefaultNumberRowCount(), 164);
  EXPECT_EQ(CC5ShaderDefaultColorRowCount(), 40);
  Fixture f;
  struct Row {
    int shaderType;
    const char* name;
    const char* type;
    int valueKind;  // -1 no "Value", 4 present without value, 0 ints {2}, 1 doubles {2.0}, 9 empty doubles
    int status;
    double expected;  // NaN-free: -999 for null out
  };
  const Row rows[] = {
      {12, "refl_gloss", "CATRmaScalar", -1, 5, 1.0},
      {12, "refl_gloss", "CATRmaScalar", 0, 16, 1.0},
      {12, "refl_gloss", "CATRmaScalar", 4, 13, 1.0},
      {12, "refl_gloss", "CATRmaScalar", 1, 1, 2.0},
      {12, "refl_gloss", "CATRmaScalar", 9, 1, -1.0},
      {103, "angle", "CATRmaScalar", 1, 1, 114.59737699710037},
      {103, "offset_u", "CATRmaScalar", 1, 1, 2000.0},
      {5, "refr_falloff_dist", "CATRmaScalar", 1, 1, 2000.0},
      {12, "refr_falloff_dist", "CATRmaScalar", 1, 1, 2.0},
      {5, "refr_falloff_dist", "CATRmaScalar", -1, 5, 10000.0},
      {12, "reflectivity", "CATRmaInteger", -1, 5, -999},
      {12, "refl_gloss_samples", "CATRmaInteger", -1, 5, 8},
      {12, "refl_gloss_samples", "CATRmaInteger", 0, 1, 2},
      {12, "refl_gloss_samples", "CATRmaBoolean", 1, 16, 8},
      {500, "refl_gloss", "CATRmaScalar", -1, 5, -999},
  };
  std::int32_t tag = 300;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.shaderType) + " " + r.name + " " + std::to_string(r.valueKind));
    CC5SpecObject* o = Parameter(f, tag, r.name, r.type);
    if (r.valueKind == 4) Fixture::Empty(o, "Value");
    if (r.valueKind == 0) Fixture::Ints(o, "Value", {2});
    if (r.valueKind == 1) Doubles(o, "Value", {2.0});
    if (r.valueKind == 9) Doubles(o, "Value", {});
    CC5RmaParameter p(tag++, r.shaderType, &f.block, nullptr, nullptr);
    void* value = nullptr;
    EXPECT_EQ(p.GetValue(&value), r.status);
    // -999 marks rows that have no default to give: the pointer must be null, and the status still
    // tells why.
    if (r.expected == -999) {
      EXPECT_EQ(value, nullptr);
    } else if (std::string(r.type) == "CATRmaScalar") {
      ASSERT_NE(value, nullptr);
      // The value comes back as an untyped pointer whose content follows the parameter's type: a
      // double for CATRmaScalar, a 32-bit integer for CATRmaInteger and CATRmaBoolean. Reading it
      // as the wrong one would give nonsense.
      EXPECT_EQ(*static_cast<double*>(value), r.expected);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(*static_cast<std::int32_t*>(value), static_cast<std::int32_t>(r.expected));
    }
    // The caller frees the value, also after statuses such as 5 or 16 that come with a default.
    // For the rows with a null value free does nothing.
    std::free(value);
  }

  // Texture, string and vector pre-sets; colour, void and matrix answer 0.
  void* value = nullptr;
  CC5SpecObject* texture = Parameter(f, 400, "tex", "CATRmaTexture");
  Fixture::Ints(texture, "Value", {5});
  // A texture value of the wrong type is not reported: integers answer 1 with the preset file
  // name, where a scalar would answer 16.
  EXPECT_EQ(CC5RmaParameter(400, 103, &f.block, nullptr, nullptr).GetValue(&value), 1);
  EXPECT_EQ(feature_test::Name(static_cast<char*>(value)), "chessboard.jpg");
  Parameter(f, 401, "name", "CATRmaString");
  // For strings the preset "A" comes with 5 when "Value" is absent, but with 1 when doubles are
  // stored. The status alone does not tell a caller that the text is a preset.
  EXPECT_EQ(CC5RmaParameter(401, 500, &f.block, nullptr, nullptr).GetValue(&value), 5);
  EXPECT_EQ(feature_test::Name(static_cast<char*>(value)), "A");
  Doubles(Parameter(f, 402, "name", "CATRmaString"), "Value", {1.0});
  EXPECT_EQ(CC5RmaParameter(402, 500, &f.block, nullptr, nullptr).GetValue(&value), 1);
  EXPECT_EQ(feature_test::Name(static_cast<char*>(value)), "A");
  f.Texts(Parameter(f, 403, "name", "CATRmaString"), "Value", {"wood"});
  EXPECT_EQ(CC5RmaParameter(403, 500, &f.block, nullptr, nullptr).GetValue(&value), 1);
  EXPECT_EQ(feature_test::Name(static_cast<char*>(value)), "wood");
  Doubles(Parameter(f, 404, "v", "CATRmaVector"), "Value", {1.0, 2.0});
  EXPECT_EQ(CC5RmaParameter(404, 500, &f.block, nullptr, nullptr).GetValue(&value), 1);
  ASSERT_NE(value, nullptr);
  // Two doubles are too few for a vector. The result is the zero preset and not a partly filled
  // vector, and the status is still 1.
  EXPECT_EQ(static_cast<double*>(value)[0], 0.0);
  EXPECT_EQ(static_cast<double*>(value)[2], 0.0);
  std::free(value);
  Doubles(Parameter(f, 405, "v", "CATRmaVector"), "Value", {1.0, 2.0, 3.0});
  EXPECT_EQ(CC5RmaParameter(405, 500, &f.block, nullptr, nullptr).GetValue(&value), 1);
  EXPECT_EQ(static_cast<double*>(value)[2], 3.0);
  std::free(value);
  std::int32_t t = 406;
  // Colours are read with GetColorValue; through GetValue they answer 0 like the void and matrix
  // types. The marker 1 in value shows that the pointer is cleared for them.
  for (const char* type : {"CATRmaColor", "CATRmaVoid", "CATRmaMatrix"}) {
    Parameter(f, t, "diffuse", type);
    value = reinterpret_cast<void*>(1);
    EXPECT_EQ(CC5RmaParameter(t++, 0, &f.block, nullptr, nullptr).GetValue(&value), 0) << type;
    EXPECT_EQ(value, nullptr);
  }
  EXPECT_EQ(CC5RmaParameter(999, 0, &f.block, nullptr, nullptr).GetValue(&value), 4);
}

TEST(RenderingMaterial, ParameterColorValues) {
  Fixture f;
  Parameter(f, 10, "diffuse", "CATRmaColor");
  Doubles(Parameter(f, 11, "diffuse", "CATRmaColor"), "Value", {0.5, 0.25, 1.0});
  Doubles(Parameter(f, 12, "diffuse", "CATRmaColor"), "Value", {0.5, 0.25});
  Parameter(f, 13, "diffuse", "CATRmaScalar");
  int rgb[3];
  double intensity = 0;
  EXPECT_EQ(CC5RmaParameter(10, 0, &f.block, nullptr, nullptr).GetColorValue(rgb, &intensity), 5);
  // The default for this shader type and name is not even: red is 128, green and blue are 127.
  // Writing one number for all three would break the check.
  EXPECT_EQ(rgb[0], 128);
  EXPECT_EQ(rgb[1], 127);
  EXPECT_EQ(rgb[2], 127);
  EXPECT_EQ(intensity, 0.5);
  EXPECT_EQ(CC5RmaParameter(11, 0, &f.block, nullptr, nullptr).GetColorValue(rgb, &intensity), 1);
  // Parameter colours are rounded, not cut: 0.5 gives 127.5 and so 128, and 0.25 gives 63.75 and
  // so 64. The lighting record turns the same 0.5 into 127.
  EXPECT_EQ(rgb[0], 128);
  EXPECT_EQ(rgb[1], 64);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_EQ(intensity, 1.0);
  EXPECT_EQ(CC5RmaParameter(12, 0, &f.block, nullptr, nullptr).GetColorValue(rgb, &intensity), 16);
  // A parameter that is not a colour answers 0 and sets the outputs to -1. A colour with only two
  // doubles answers 16 instead.
  EXPECT_EQ(CC5RmaParameter(13, 0, &f.block, nullptr, nullptr).GetColorValue(rgb, &intensity), 0);
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(intensity, -1.0);
  EXPECT_EQ(CC5RmaParameter(99, 0, &f.block, nullptr, nullptr).GetColorValue(rgb, &intensity), 4);
}

namespace {

// For the type 3 record only, which holds a coefficient array next to the colours and the three
// placement arrays. The pointers are not cleared, so the record must be filled again before the
// next call.
void Free3(CC5Rma3DTexture3& t) {
  std::free(t.colors);
  std::free(t.coefficients);
  std::free(t.scale);
  std::free(t.rotation);
  std::free(t.translation);
}

}  // namespace

TEST(RenderingMaterial, ImageAndType3Textures) {
  Fixture f;
  CC5SpecObject* image = f.Add(10, 6, 9);
  Fixture::Ints(image, "TextureType", {1});
  Doubles(image, "TranslationU", {0.5});
  Doubles(image, "PreviewSize", {2.0});
  Doubles(image, "ScaleU", {3.0});
  Doubles(image, "Rotation", {1.0});
  CC5RenderingMaterial m(10, &f.block, nullptr, nullptr);
  CC5RmaImageTexture it;
  EXPECT_EQ(m.GetImageTexture(&it), 1);
  // The stored translation 0.5 is returned scaled: 0.5 times the preview size 2.0 times the scale
  // 3.0 is 3.0.
  EXPECT_EQ(it.translationU, 3.0);
  // 57.2957549575152 is 1 / 0.0174533, not the more exact 180 / pi. The same constant makes the
  // stored 0.0174533 further down come back as exactly 1.0, and both are compared for equality.
  EXPECT_EQ(it.rotation, 57.2957549575152);
  EXPECT_EQ(it.repeatU, 1);
  EXPECT_EQ(it.scaleV, 1.0);
  EXPECT_EQ(it.imageFile, nullptr);
  CC5Rma3DTexture3 t;
  EXPECT_EQ(m.Get3DTexture3(&t), 0);  // another type; the arrays are made
  ASSERT_NE(t.colors, nullptr);
  // Status 0 does not mean that nothing was allocated, so the arrays must be freed here as well.
  Free3(t);

  Fixture::Ints(f.Add(11, 6, 9), "TextureType", {3});
  CC5RenderingMaterial bare(11, &f.block, nullptr, nullptr);
  EXPECT_EQ(bare.GetImageTexture(&it), 0);
  ASSERT_EQ(bare.Get3DTexture3(&t), 1);
  const int colours[15] = {252, 242, 229, 94, 28, 0, 127, 0, 0, 178, 0, 0, 51, 0, 0};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t.colors[i], colours[i]) << i;
  // The five default coefficients run evenly from 0 to 1: 0, 0.25, 0.5, 0.75, 1.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.coefficients[i], 0.25 * i);
  EXPECT_EQ(t.complexity, 5);
  EXPECT_EQ(t.lacunarity, 2.5);
  EXPECT_EQ(t.gain, 0.5);
  EXPECT_EQ(t.filterWidth, 1.0);
  EXPECT_EQ(t.scale[2], 1.0);
  EXPECT_EQ(t.rotation[0], 0.0);
  EXPECT_EQ(t.amplitude, 0.0);
  Free3(t);

  CC5SpecObject* set = f.Add(12, 6, 9);
  Fixture::Ints(set, "TextureType", {3});
  Doubles(set, "3DTextureColors", {1, 0, 0, 1, 0, 1, 0, 1});
  Doubles(set, "3DTextureFilterWidth", {4.0});
  Fixture::Ints(set, "3DTextureComplexity", {});
  Doubles(set, "RotationV", {0.0174533});
  Fixture::Empty(set, "TranslationW");
  CC5RenderingMaterial s(12, &f.block, nullptr, nullptr);
  EXPECT_EQ(s.Get3DTexture3(&t), 13);  // "TranslationW" without value
  // Eight doubles make two whole colours, red and green, and the two left over are ignored. The
  // remaining entries are zero and not the default colours, as the short initialiser here also
  // fills up with zeros.
  const int two[15] = {255, 0, 0, 0, 255, 0};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t.colors[i], two[i]) << i;
  EXPECT_EQ(t.filterWidth, 1.0);
  EXPECT_EQ(t.complexity, 5);  // present and empty
  EXPECT_EQ(t.rotation[1], 1.0);
  Free3(t);
  CC5RenderingMaterial none(99, &f.block, nullptr, nullptr);
  EXPECT_EQ(none.Get3DTexture3(&t), 4);
  // Even without an object this call sets up the arrays again, so they are freed once more. The
  // pointers left by the previous Free3 are no longer in the record.
  Free3(t);
  EXPECT_EQ(none.GetImageTexture(&it), 4);
}

namespace {

// Covers the four arrays that the records of types 2, 4, 5 and 6 share. Coefficients and
// coefficient signs are not in every one of them, type 5 has neither, so the tests free those
// separately and first. The pointers keep their old values.
template <class T>
void FreePlacement(T& t) {
  std::free(t.colors);
  std::free(t.scale);
  std::free(t.rotation);
  std::free(t.translation);
}

}  // namespace

TEST(RenderingMaterial, OtherTextureTypesWithoutAttributes) {
  Fixture f;
  // The tag is 10 plus the texture type, so the reader for tag 14 below is the one with type 4.
  for (int type = 2; type <= 6; ++type) Fixture::Ints(f.Add(10 + type, 6, 9), "TextureType", {type});
  const int five[15] = {252, 242, 229, 94, 28, 0, 127, 0, 0, 178, 0, 0, 51, 0, 0};

  CC5Rma3DTexture2 t2;
  ASSERT_EQ(CC5RenderingMaterial(12, &f.block, nullptr, nullptr).Get3DTexture2(&t2), 1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t2.colors[i], five[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t2.coefficients[i], 0.25 * i);
  EXPECT_EQ(t2.complexity, 5);
  EXPECT_EQ(t2.lacunarity, 2.5);
  EXPECT_EQ(t2.gain, 0.5);
  EXPECT_EQ(t2.filterWidth, 1.0);
  EXPECT_EQ(t2.useTurbulence, 0);
  EXPECT_EQ(t2.scale[0], 1.0);
  std::free(t2.coefficients);
  FreePlacement(t2);

  CC5Rma3DTexture4 t4;
  ASSERT_EQ(CC5RenderingMaterial(14, &f.block, nullptr, nullptr).Get3DTexture4(&t4), 1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t4.colors[i], five[i]) << i;
  // Type 4 has four coefficients and starts at 0.25, where type 2 has five and starts at 0. Both
  // end at 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t4.coefficients[i], 0.25 * (i + 1));
  EXPECT_EQ(t4.complexity, 5);
  EXPECT_EQ(t4.lacunarity, 2.5);
  EXPECT_EQ(t4.gain, 0.5);
  EXPECT_EQ(t4.filterWidth, 1.0);
  EXPECT_EQ(t4.amplitude, 0.0);
  std::free(t4.coefficients);
  FreePlacement(t4);

  CC5Rma3DTexture5 t5;
  ASSERT_EQ(CC5RenderingMaterial(15, &f.block, nullptr, nullptr).Get3DTexture5(&t5), 1);
  // Type 5 has only two colours, six numbers, and they are the first two of the five default
  // colours. Reading fifteen as for the other types would run past the array.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t5.colors[i], five[i]) << i;
  EXPECT_EQ(t5.complexity, 5);
  EXPECT_EQ(t5.filterWidth, 1.0);
  EXPECT_EQ(t5.translation[2], 0.0);
  FreePlacement(t5);

  CC5Rma3DTexture6 t6;
  ASSERT_EQ(CC5RenderingMaterial(16, &f.block, nullptr, nullptr).Get3DTexture6(&t6), 1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t6.colors[i], five[i]) << i;
  // With no coefficients stored, all three signs stay 0.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t6.coefficientSigns[i], 0) << i;
  EXPECT_EQ(t6.tileU, 5.0);
  EXPECT_EQ(t6.tileV, 3.0);
  EXPECT_EQ(t6.jointU, 1.0);
  EXPECT_EQ(t6.jointV, 1.0);
  EXPECT_EQ(t6.blend, 0.5);
  EXPECT_EQ(t6.bumpAmplitude, 0.0);
  EXPECT_EQ(t6.scale[1], 1.0);
  std::free(t6.coefficientSigns);
  FreePlacement(t6);
}

TEST(RenderingMaterial, OtherTextureTypesStoredValues) {
  Fixture f;
  CC5SpecObject* four = f.Add(10, 6, 9);
  Fixture::Ints(four, "TextureType", {4});
  // Five coefficients are stored but type 4 has room for four. The first is skipped, so 0.1 to 0.4
  // are expected and not 0 to 0.3.
  Doubles(four, "3DTextureColorsCoef", {0, 0.1, 0.2, 0.3, 0.4});
  Fixture::Ints(four, "3DTextureComplexity", {});
  Doubles(four, "3DTextureLacunarity", {});
  Doubles(four, "3DTextureGain", {});
  Doubles(four, "3DTextureFilterWidth", {});
  Doubles(four, "RotationU", {0.0174533});
  CC5Rma3DTexture4 t4;
  ASSERT_EQ(CC5RenderingMaterial(10, &f.block, nullptr, nullptr).Get3DTexture4(&t4), 1);
  const double coef[4] = {0.1, 0.2, 0.3, 0.4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t4.coefficients[i], coef[i]) << i;
  EXPECT_EQ(t4.complexity, 0);  // present and empty stays 0 in type 4 only
  EXPECT_EQ(t4.lacunarity, 0.0);
  EXPECT_EQ(t4.gain, 0.0);
  EXPECT_EQ(t4.filterWidth, 0.0);
  EXPECT_EQ(t4.rotation[0], 1.0);
  std::free(t4.coefficients);
  FreePlacement(t4);

  // Four doubles: elements 4 to 6 read as -1.0, the second colour -255.
  CC5SpecObject* five = f.Add(11, 6, 9);
  Fixture::Ints(five, "TextureType", {5});
  Doubles(five, "3DTextureColors", {1, 0.5, 0, 1});
  CC5Rma3DTexture5 t5;
  ASSERT_EQ(CC5RenderingMaterial(11, &f.block, nullptr, nullptr).Get3DTexture5(&t5), 1);
  // These colours are cut like those of the lighting record: 0.5 becomes 127.
  const int two[6] = {255, 127, 0, -255, -255, -255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t5.colors[i], two[i]) << i;
  FreePlacement(t5);

  CC5SpecObject* empty5 = f.Add(12, 6, 9);
  Fixture::Ints(empty5, "TextureType", {5});
  Doubles(empty5, "3DTextureColors", {});
  ASSERT_EQ(CC5RenderingMaterial(12, &f.block, nullptr, nullptr).Get3DTexture5(&t5), 1);
  // A list that is present and empty gives zeros. The default colours appear only when the
  // attribute is absent.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t5.colors[i], 0) << i;
  FreePlacement(t5);

  CC5SpecObject* chess = f.Add(13, 6, 9);
  Fixture::Ints(chess, "TextureType", {6});
  Doubles(chess, "3DTextureColors", {1, 0, 0, 1, 0, 1, 0, 1});
  Doubles(chess, "3DTextureColorsCoef", {0, -1, 1, -1, 1});
  Doubles(chess, "3DTextureChessboardTile", {2.0, 4.0});
  Doubles(chess, "3DTextureChessboardJoint", {});
  Doubles(chess, "3DTextureChessboardBlend", {});
  Doubles(chess, "3DTextureBumpAmplitude", {0.25});
  Doubles(chess, "TranslationV", {7.0});
  CC5Rma3DTexture6 t6;
  ASSERT_EQ(CC5RenderingMaterial(13, &f.block, nullptr, nullptr).Get3DTexture6(&t6), 1);
  const int colours[15] = {255, 0, 0, 0, 255, 0};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t6.colors[i], colours[i]) << i;
  // The signs start at the second coefficient: from 0, -1, 1, -1, 1 the middle three give -1, 1,
  // -1. The first and the last are not used.
  const int signs[3] = {-1, 1, -1};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t6.coefficientSigns[i], signs[i]) << i;
  EXPECT_EQ(t6.tileU, 2.0);
  EXPECT_EQ(t6.tileV, 4.0);
  // An empty list for joint or blend counts as stored and gives 0.0, not the defaults 1.0 and 0.5
  // of an absent attribute.
  EXPECT_EQ(t6.jointU, 0.0);
  EXPECT_EQ(t6.jointV, 0.0);
  EXPECT_EQ(t6.blend, 0.0);
  EXPECT_EQ(t6.bumpAmplitude, 0.25);
  EXPECT_EQ(t6.translation[1], 7.0);
  std::free(t6.coefficientSigns);
  FreePlacement(t6);

  // Two signs for a list of four, none for two.
  CC5SpecObject* shortList = f.Add(14, 6, 9);
  Fixture::Ints(shortList, "TextureType", {6});
  Doubles(shortList, "3DTextureColorsCoef", {0, -1, 0.5, 1});
  ASSERT_EQ(CC5RenderingMaterial(14, &f.block, nullptr, nullptr).Get3DTexture6(&t6), 1);
  // Only the sign is kept, so 0.5 becomes 1. Of the four coefficients the first and the last are
  // left out again, and the third sign has no source and stays 0.
  EXPECT_EQ(t6.coefficientSigns[0], -1);
  EXPECT_EQ(t6.coefficientSigns[1], 1);
  EXPECT_EQ(t6.coefficientSigns[2], 0);
  std::free(t6.coefficientSigns);
  FreePlacement(t6);
}

// Covers calls that do not end with 1 and what they leave behind. Whether arrays exist depends on
// the type and the failure, so each case frees exactly what was made.
TEST(RenderingMaterial, OtherTextureTypesStatuses) {
  Fixture f;
  Fixture::Ints(f.Add(10, 6, 9), "TextureType", {3});
  CC5SpecObject* noValue = f.Add(11, 6, 9);
  Fixture::Ints(noValue, "TextureType", {6});
  Doubles(noValue, "3DTextureChessboardTile", {2.0, 4.0});
  Fixture::Empty(noValue, "3DTextureChessboardJoint");
  CC5SpecObject* wrong = f.Add(12, 6, 9);
  Fixture::Ints(wrong, "TextureType", {5});
  Doubles(wrong, "3DTextureComplexity", {3.0});
  CC5SpecObject* wrongColours = f.Add(13, 6, 9);
  Fixture::Ints(wrongColours, "TextureType", {2});
  Fixture::Ints(wrongColours, "3DTextureColors", {1, 0, 0, 1});

  // Another type: 0 with the arrays made (type 2 too, its object exists).
  CC5RenderingMaterial other(10, &f.block, nullptr, nullptr);
  CC5Rma3DTexture2 t2;
  EXPECT_EQ(other.Get3DTexture2(&t2), 0);
  ASSERT_NE(t2.colors, nullptr);
  std::free(t2.coefficients);
  FreePlacement(t2);
  CC5Rma3DTexture4 t4;
  EXPECT_EQ(other.Get3DTexture4(&t4), 0);
  ASSERT_NE(t4.coefficients, nullptr);
  std::free(t4.coefficients);
  FreePlacement(t4);
  CC5Rma3DTexture5 t5;
  EXPECT_EQ(other.Get3DTexture5(&t5), 0);
  ASSERT_NE(t5.colors, nullptr);
  FreePlacement(t5);
  CC5Rma3DTexture6 t6;
  EXPECT_EQ(other.Get3DTexture6(&t6), 0);
  ASSERT_NE(t6.coefficientSigns, nullptr);
  std::free(t6.coefficientSigns);
  FreePlacement(t6);

  // 13 stops at the joint: the tile read before keeps its values, the blend
  // not yet read keeps 0.
  EXPECT_EQ(CC5RenderingMaterial(11, &f.block, nullptr, nullptr).Get3DTexture6(&t6), 13);
  EXPECT_EQ(t6.tileU, 2.0);
  EXPECT_EQ(t6.blend, 0.0);
  EXPECT_EQ(t6.colors[0], 252);
  std::free(t6.coefficientSigns);
  FreePlacement(t6);
  EXPECT_EQ(CC5RenderingMaterial(12, &f.block, nullptr, nullptr).Get3DTexture5(&t5), 16);
  // The wrong type ends the reading at once, and the complexity becomes 0 and not its default 5.
  // The scale, read later, keeps the zeros it was made with. The colours of type 2 below behave in
  // the same way.
  EXPECT_EQ(t5.complexity, 0);
  EXPECT_EQ(t5.scale[0], 0.0);  // not yet read
  FreePlacement(t5);
  EXPECT_EQ(CC5RenderingMaterial(13, &f.block, nullptr, nullptr).Get3DTexture2(&t2), 16);
  EXPECT_EQ(t2.colors[0], 0);
  std::free(t2.coefficients);
  FreePlacement(t2);

  // No object: 4; type 2 makes no arrays then, the others do.
  CC5RenderingMaterial none(99, &f.block, nullptr, nullptr);
  EXPECT_EQ(none.Get3DTexture2(&t2), 4);
  // The record still held the pointers freed after the previous call. The null checks show that
  // the getter clears them, so nothing may be freed here.
  EXPECT_EQ(t2.colors, nullptr);
  EXPECT_EQ(t2.coefficients, nullptr);
  EXPECT_EQ(t2.scale, nullptr);
  EXPECT_EQ(none.Get3DTexture4(&t4), 4);
  EXPECT_NE(t4.colors, nullptr);
  std::free(t4.coefficients);
  FreePlacement(t4);
  EXPECT_EQ(none.Get3DTexture5(&t5), 4);
  EXPECT_NE(t5.colors, nullptr);
  FreePlacement(t5);
  EXPECT_EQ(none.Get3DTexture6(&t6), 4);
  EXPECT_NE(t6.coefficientSigns, nullptr);
  std::free(t6.coefficientSigns);
  FreePlacement(t6);
  // A reader made without tag and block behaves like one whose tag names no object.
  CC5RenderingMaterial bare;
  EXPECT_EQ(bare.Get3DTexture2(&t2), 4);
  EXPECT_EQ(t2.colors, nullptr);
}

namespace {

// Collects what PrintMaterialTexture writes by sending it to a temporary file. The rewind is
// needed between writing and reading, and c is an int so that EOF differs from every character. If
// no file can be opened, the text "(no file)" makes the comparison fail with a clear reason.
std::string Printed(const CC5RenderingMaterial& m) {
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return "(no file)";
  PrintMaterialTexture(m, out);
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

}  // namespace

// The texture line of v5info --materials: the record of the stored type.
TEST(RenderingMaterial, PrintedTextureLines) {
  Fixture f;
  CC5SpecObject* chess = f.Add(10, 6, 9);
  Fixture::Ints(chess, "TextureType", {6});
  Doubles(chess, "3DTextureColors", {1, 0, 0, 1, 0, 1, 0, 1});
  Doubles(chess, "3DTextureColorsCoef", {0, -1, 1, -1, 1});
  CC5SpecObject* image = f.Add(11, 6, 9);
  Fixture::Ints(image, "TextureType", {1});
  Doubles(image, "Rotation", {1.0});
  CC5SpecObject* five = f.Add(12, 6, 9);
  Fixture::Ints(five, "TextureType", {5});
  Fixture::Ints(f.Add(13, 6, 9), "TextureType", {8});
  // The whole line is compared, so spacing, order and number format are fixed too. Two colours are
  // stored but five are printed, the unset ones as (0, 0, 0); tile, joint and blend show their
  // defaults.
  EXPECT_EQ(Printed(CC5RenderingMaterial(10, &f.block, nullptr, nullptr)),
            "    chessboard texture (status 1): colours (255, 0, 0) (0, 255, 0) (0, 0, 0) (0, 0, 0) (0, 0, 0) "
            "signs -1 1 -1 tile 5 3 joint 1 1 blend 0.5 bump amplitude 0 scale 1 1 1 rotation 0 0 0 "
            "translation 0 0 0\n");
  EXPECT_EQ(Printed(CC5RenderingMaterial(11, &f.block, nullptr, nullptr)),
            "    image texture (status 1): file (none) repeat 1 1 flip 0 0 scale 1 1 translation 0 0 "
            "rotation 57.2957549575152 bump amplitude 0\n");
  // The type 5 record prints just its two colours, here the defaults, since this object stores
  // nothing but its type.
  EXPECT_EQ(Printed(CC5RenderingMaterial(12, &f.block, nullptr, nullptr)),
            "    3D texture 5 (status 1): colours (252, 242, 229) (94, 28, 0) turbulence 0 complexity 5 "
            "lacunarity 2.5 gain 0.5 filter width 1 bump amplitude 0 scale 1 1 1 rotation 0 0 0 "
            "translation 0 0 0\n");
  EXPECT_EQ(Printed(CC5RenderingMaterial(13, &f.block, nullptr, nullptr)), "");  // the ISL texture
}
