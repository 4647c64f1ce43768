// The shared texts of the journal: material analysis and rendering, body
// properties and the CGR material of a body tessellation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RTessellation.h"
#include "journal/LogFile.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::MakeAnalysis;
using test::SetRendering;
using test::Vals;

// Checks the functions that append material, body and tessellation texts to a string, without
// opening a journal file. A test fills a struct with known values, passes it with a string to a
// CLogFile function, and compares the string with the full expected text or a telling part of it.
// The functions extend the string and also return its content, so several tests compare the
// returned copy as well. Because text is appended, a string is cleared or reassigned before it
// serves a second call. A null struct must leave it as it was.
char* Dup(const char* text) { return strdup(text); }

// The text that belongs to the values SetRendering stores; the two have to be changed together.
const std::string& kRendering = test::kRendering;

struct AnalysisCase {
  // Handed to MakeAnalysis, and also used to label a failure.
  int kind;
  std::string analysis;  // the text up to and including "</Analysis>\n"
};

}  // namespace

// The analysis objects hold the values 1, 2, 3 and so on, so a number in the expected text tells
// which value landed in which element. The two-dimensional orthotropic text ends in
// "ShearStressLimit_XY" here, while the part's own material record uses "ShearStressLimit".
TEST(JournalMaterialTextTest, AnalysisOfEveryKind) {
  // Tensile and compressive values alternate in the numbering: for kind 1, 8 and 10 are tensile, 9
  // and 11 compressive. Elements need not follow the numbering either: for kind 2, thermal
  // expansion holds 7 and 8 but comes after the stresses 9 to 12. Isotropic values stand in the
  // analysis element without inner elements.
  const AnalysisCase cases[] = {
      {0, "<Analysis Type = \"Isotropic\">" + Vals({1, 2, 3, 4, 5}) + "</Analysis>\n"},
      {1, "<Analysis Type = \"Orthotropic2D\"><YoungsModulus>" + Vals({1, 2}) + "</YoungsModulus><PoissonRatio>" +
              Vals({3}) + "</PoissonRatio><ShearModulus>" + Vals({4, 5, 6}) + "</ShearModulus><Density>" +
              Vals({7}) + "</Density><TensileStress>" + Vals({8, 10}) + "</TensileStress><CompressiveStress>" +
              Vals({9, 11}) + "</CompressiveStress><ThermalExpansion>" + Vals({12, 13}) +
              "</ThermalExpansion><TensileStrain>" + Vals({14, 16}) + "</TensileStrain><CompressiveStrain>" +
              Vals({15, 17}) + "</CompressiveStrain><YieldStrength>" + Vals({18}) +
              "</YieldStrength><ShearStressLimit_XY>" + Vals({19}) + "</ShearStressLimit_XY></Analysis>\n"},
      {2, "<Analysis Type = \"Fiber\"><YoungsModulus>" + Vals({1, 2}) + "</YoungsModulus><PoissonRatio>" +
              Vals({3}) + "</PoissonRatio><ShearModulus>" + Vals({4, 5}) + "</ShearModulus><Density>" + Vals({6}) +
              "</Density><TensileStress>" + Vals({9, 11}) + "</TensileStress><CompressiveStress>" +
              Vals({10, 12}) + "</CompressiveStress><ThermalExpansion>" + Vals({7, 8}) +
              "</ThermalExpansion><ShearStressLimit>" + Vals({13, 14}) + "</ShearStressLimit></Analysis>\n"},
      {3, "<Analysis Type = \"HoneyComb\"><NormalYoungsModulus>" + Vals({1}) +
              "</NormalYoungsModulus><ShearModulus>" + Vals({2, 3}) + "</ShearModulus><Density>" + Vals({4}) +
              "</Density><ShearStressLimit>" + Vals({5, 6}) + "</ShearStressLimit><NormalThermalExpansion>" +
              Vals({7}) + "</NormalThermalExpansion></Analysis>\n"},
      {4, "<Analysis Type = \"Orthotropic3D\"><YoungsModulus>" + Vals({1, 2, 3}) + "</YoungsModulus><PoissonRatio>" +
              Vals({4, 5, 6}) + "</PoissonRatio><ShearModulus>" + Vals({7, 8, 9}) + "</ShearModulus><Density>" +
              Vals({10}) + "</Density><TensileStress>" + Vals({14, 16}) + "</TensileStress><CompressiveStress>" +
              Vals({15, 17}) + "</CompressiveStress><ThermalExpansion>" + Vals({11, 12, 13}) +
              "</ThermalExpansion><ShearStressLimit>" + Vals({18, 19, 20}) + "</ShearStressLimit></Analysis>\n"},
      {5, "<Analysis Type = \"AnIsotropic\"><ShearModulus>" + Vals({1, 4, 6, 2, 3, 5}) + "</ShearModulus><Density>" +
              Vals({7}) + "</Density><ThermalExpansion>" + Vals({8, 9, 10}) + "</ThermalExpansion><Stress>" +
              Vals({11, 12, 13}) + "</Stress></Analysis>\n"},
      {6, "<Analysis Type = \"NotDefined\"></Analysis>\n"},
      {-1, "<Analysis Type = \"NotDefined\"></Analysis>\n"},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.kind);
    K7RMaterial material;
    material.analysis = MakeAnalysis(c.kind);
    SetRendering(material.rendering);
    // A non-empty start shows that the function appends: "head" must survive in front of the
    // analysis.
    std::string text = "head";
    // The text comes back in two ways, through the string argument and as the return value, and
    // both must agree.
    const std::string copy = CLogFile::MaterialPropAnalysRendering(&material, text);
    EXPECT_EQ(text, "head" + c.analysis + kRendering);
    EXPECT_EQ(copy, text);
  }
}

// Three ways to have no usable analysis. A missing object and a wrong kind still produce the empty
// "NotDefined" element and the rendering, while a null material adds nothing at all.
TEST(JournalMaterialTextTest, MissingOrMismatchedAnalysisIsNotDefined) {
  K7RMaterial material;
  SetRendering(material.rendering);
  std::string text;
  CLogFile::MaterialPropAnalysRendering(&material, text);
  EXPECT_EQ(text, "<Analysis Type = \"NotDefined\"></Analysis>\n" + kRendering);

  // The kind names a class that the object is not: nothing of it is read.
  material.analysis = new K7RIsotropicMaterial;
  // Kind 4 would be the three-dimensional orthotropic analysis with twenty values, which the
  // isotropic object does not have.
  material.analysis->kind = 4;
  // Without this the second text would be appended to the first and the comparison would fail.
  text.clear();
  CLogFile::MaterialPropAnalysRendering(&material, text);
  EXPECT_EQ(text, "<Analysis Type = \"NotDefined\"></Analysis>\n" + kRendering);

  text = "x";
  EXPECT_EQ(CLogFile::MaterialPropAnalysRendering(nullptr, text), "x");
  EXPECT_EQ(text, "x");
}

// Without a material the material element is still written, but empty. The struct's colour, layer,
// visibility and body type each get an element.
TEST(JournalMaterialTextTest, BodyPropertiesWithoutMaterial) {
  K7RBodyProp prop;
  prop.entityName = Dup("Body.1");
  prop.red = 10;
  prop.green = 20;
  prop.blue = 30;
  prop.layer = 7;
  prop.visibility = K7R_HIDE;
  prop.bodyType = 3;
  // Text from an earlier step: the properties begin with a line break of their own, so they start
  // on a new line after it.
  std::string text = "<Release>V5R20</Release>";
  // The last argument is the parent id, which is not part of the struct.
  const std::string copy = CLogFile::BodyProp_LogFile(&prop, text, 12);
  EXPECT_EQ(text,
            "<Release>V5R20</Release>\n<EntityName>Body.1</EntityName>\n<ParentID>12</ParentID>\n"
            "<Color>10,20,30</Color>\n<LayerNumber>7</LayerNumber>\n<Visibility>K7R_HIDE</Visibility>\n"
            "<BodyType>Ordered GeometricalSet</BodyType>\n<MaterialProp></MaterialProp>\n");
  EXPECT_EQ(copy, text);
}

// Only the material is filled in, so the expected text also shows the struct's defaults: no name,
// -1 for colours and layer, shown, and "PartBody".
TEST(JournalMaterialTextTest, BodyPropertiesWithMaterial) {
  K7RBodyProp prop;
  prop.material = new K7RMaterial;
  prop.material->name = Dup("Steel");
  prop.material->inheritanceMode = 2;
  // Kind 0, the isotropic analysis with the values 1 to 5.
  prop.material->analysis = MakeAnalysis(0);
  SetRendering(prop.material->rendering);
  std::string text;
  // The parent id -1 is written as given.
  CLogFile::BodyProp_LogFile(&prop, text, -1);
  EXPECT_EQ(text,
            "\n<EntityName></EntityName>\n<ParentID>-1</ParentID>\n<Color>-1,-1,-1</Color>\n"
            "<LayerNumber>-1</LayerNumber>\n<Visibility>K7R_SHOW</Visibility>\n<BodyType>PartBody</BodyType>\n"
            "<MaterialProp><Name>Steel</Name>\n<InheritanceMode>2</InheritanceMode>\n"
            "<Analysis Type = \"Isotropic\">" + Vals({1, 2, 3, 4, 5}) + "</Analysis>\n" + kRendering +
            "</MaterialProp>\n");

  // A material without a name leaves its name element empty.
  std::free(prop.material->name);
  // Freed and then set to null, so the second call sees a material without a name and not a
  // dangling pointer.
  prop.material->name = nullptr;
  text.clear();
  CLogFile::BodyProp_LogFile(&prop, text, 0);
  // Only the start of the material element is searched for, since the rest was compared in full
  // above.
  EXPECT_NE(text.find("<MaterialProp><Name></Name>\n<InheritanceMode>2</InheritanceMode>\n"), std::string::npos);
}

// The body type numbers 0, 2 and 3 have names of their own; 1 and the numbers 4 and -2 give
// "HybridBodySet". For visibility, 0 means hidden, while 1, 2 and -1 are written as shown.
TEST(JournalMaterialTextTest, BodyTypesAndVisibility) {
  struct Case {
    int bodyType;
    int visibility;
    const char* typeName;
    const char* visibilityWord;
  };
  const Case cases[] = {{0, 1, "GeometricalSet", "K7R_SHOW"}, {1, 0, "HybridBodySet", "K7R_HIDE"},
                        {2, 2, "PartBody", "K7R_SHOW"},       {3, -1, "Ordered GeometricalSet", "K7R_SHOW"},
                        {4, 1, "HybridBodySet", "K7R_SHOW"},  {-2, 1, "HybridBodySet", "K7R_SHOW"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bodyType);
    K7RBodyProp prop;
    prop.bodyType = c.bodyType;
    // The cast lets the table use numbers such as 2 and -1 that have to fall back to the shown
    // state.
    prop.visibility = static_cast<K7RVisibility>(c.visibility);
    std::string text;
    CLogFile::BodyProp_LogFile(&prop, text, 1);
    // Both elements are searched for as one piece, which also checks that the body type follows
    // directly after the visibility.
    EXPECT_NE(text.find(std::string("<Visibility>") + c.visibilityWord + "</Visibility>\n<BodyType>" + c.typeName +
                        "</BodyType>\n"),
              std::string::npos);
  }
}

// Markup characters and quotes become entities. The control characters 1 and 31 disappear, while
// tab, carriage return and line feed stay, matching the control characters XML 1.0 allows.
TEST(JournalMaterialTextTest, BodyPropertiesNameIsEscapedAndNullAppendsNothing) {
  K7RBodyProp prop;
  // A hex escape takes in as many hex digits as follow. The one for 31 ends at the backslash of
  // the tab; written directly before the "d", it would swallow that letter.
  prop.entityName = Dup("a<b>&\"c\"\x01\x1F\td\r\ne");
  std::string text;
  CLogFile::BodyProp_LogFile(&prop, text, 1);
  const std::string expected = "\n<EntityName>a&lt;b&gt;&amp;&quot;c&quot;\td\r\ne</EntityName>\n<ParentID>";
  // Compares only the beginning, up to the opening of the parent element, because the name is what
  // matters here.
  EXPECT_EQ(text.substr(0, expected.size()), expected);

  text = "kept";
  EXPECT_EQ(CLogFile::BodyProp_LogFile(nullptr, text, 1), "kept");
  EXPECT_EQ(text, "kept");
}

namespace {

void SetCgrMaterial(K7RCGRMaterial& m) {
  m.ambientCoefficient = 0.25f;
  m.specularExponent = 8.0f;
  m.specularCoefficient = 0.5f;
  m.diffuseCoefficient = 0.75f;
  m.transparencyCoefficient = 0.0f;
  m.reflectivityCoefficient = 1.0f;
  const float ambient[3] = {1.0f, 0.5f, 0.25f};
  const float diffuse[3] = {0.125f, 0.0f, 1.0f};
  const float specular[3] = {0.0f, 0.0f, 0.0f};
  const float blend[3] = {1.0f, 1.0f, 1.5f};
  const float s[4] = {1, 0, 0, 0}, t[4] = {0, 1, 0, 0}, r[4] = {0, 0, 1, 0}, q[4] = {0, 0, 0, -2};
  // The sizes come from the local arrays, three floats for a colour and four for a plane, so the
  // target arrays must be at least that long.
  std::memcpy(m.ambient, ambient, sizeof ambient);
  std::memcpy(m.diffuse, diffuse, sizeof diffuse);
  std::memcpy(m.specular, specular, sizeof specular);
  std::memcpy(m.blend, blend, sizeof blend);
  std::memcpy(m.texturePlaneS, s, sizeof s);
  std::memcpy(m.texturePlaneT, t, sizeof t);
  std::memcpy(m.texturePlaneR, r, sizeof r);
  std::memcpy(m.texturePlaneQ, q, sizeof q);
}

// Opens the outer element without closing it. The texture flag goes between this and the colour
// text, and each test adds the closing tag itself.
const std::string kCgrMaterialHead =
    "<BodyMaterialData><AmbientCoef>0.250000</AmbientCoef><SpecularExpt>8.000000</SpecularExpt>"
    "<SpecularCoef>0.500000</SpecularCoef><DiffuseCoef>0.750000</DiffuseCoef>"
    "<TransparencyCoef>0.000000</TransparencyCoef><ReflectivityCoef>1.000000</ReflectivityCoef>";

const std::string kCgrMaterialColours =
    "<AmbientColor>1.000000,0.500000,0.250000</AmbientColor><DiffuseColor>0.125000,0.000000,1.000000</DiffuseColor>"
    "<SpecularColor>0.000000,0.000000,0.000000</SpecularColor><BlendColor>1.000000,1.000000,1.500000</BlendColor>"
    "<PlanarS>1.000000,0.000000,0.000000,0.000000</PlanarS><PlanarT>0.000000,1.000000,0.000000,0.000000</PlanarT>"
    "<PlanarR>0.000000,0.000000,1.000000,0.000000</PlanarR><PlanarQ>0.000000,0.000000,0.000000,-2.000000</PlanarQ>";

}  // namespace

// The texture is switched on by the value 1 of the flag; 2 counts as no texture, just like 0.
TEST(JournalMaterialTextTest, CgrMaterialWithoutTexture) {
  for (unsigned char flag : {0, 2}) {
    // Converted to a number because an unsigned char would be printed as a character.
    SCOPED_TRACE(static_cast<int>(flag));
    K7RBodyTess tess;
    SetCgrMaterial(tess.material);
    tess.material.textureFlag = flag;
    // A texture size is present although the flag is off, to show that the flag alone decides: no
    // texture data may appear.
    tess.material.texture.sizeX = 9;
    std::string text = "<IsMaterial>Yes</IsMaterial>";
    const std::string copy = CLogFile::BodyMaterialData(&tess, text);
    EXPECT_EQ(text, "<IsMaterial>Yes</IsMaterial>" + kCgrMaterialHead + "<IsTexture>No</IsTexture>" +
                        kCgrMaterialColours + "</BodyMaterialData>");
    EXPECT_EQ(copy, text);
  }
}

// The texture data comes last, after the colours. Image sizes and the pixel length are written as
// whole numbers, pixel sizes as decimals.
TEST(JournalMaterialTextTest, CgrMaterialWithTexture) {
  K7RBodyTess tess;
  SetCgrMaterial(tess.material);
  tess.material.textureFlag = 1;
  // A reference into the struct, so the changes made further down are seen by the second call.
  K7RCGRTexture& texture = tess.material.texture;
  texture.sizeX = 2;
  texture.sizeY = 1;
  texture.pixelSizeX = 3;
  texture.pixelSizeY = 4;
  // Must match the number of bytes allocated below, since it tells the writer how much to read.
  texture.pixelLength = 3;
  texture.pixels = static_cast<unsigned char*>(std::malloc(3));
  // A zero byte in first place shows that the pixels are treated as counted data and not as a
  // string. Bytes become two upper-case hex digits, so 00, AB and 7F give "00AB7F".
  texture.pixels[0] = 0x00;
  texture.pixels[1] = 0xAB;
  texture.pixels[2] = 0x7F;
  texture.pathName = Dup("C:\\tex\\a<b>.png");
  std::string text;
  CLogFile::BodyMaterialData(&tess, text);
  EXPECT_EQ(text, kCgrMaterialHead + "<IsTexture>Yes</IsTexture>" + kCgrMaterialColours +
                      "<TextureData><X-Size>2</X-Size><Y-Size>1</Y-Size><X-PixelSize>3.000000</X-PixelSize>"
                      "<Y-PixelSize>4.000000</Y-PixelSize><PixelLength>3</PixelLength><Pixels>00AB7F</Pixels>"
                      "<PathName>C:\\tex\\a&lt;b&gt;.png</PathName></TextureData></BodyMaterialData>");

  // Without pixel bytes or path only the sizes are listed.
  std::free(texture.pixels);
  // The pixel length stays 3 while the pointer is null. The length is still listed, but the pixel
  // element is left out.
  texture.pixels = nullptr;
  std::free(texture.pathName);
  texture.pathName = nullptr;
  text.clear();
  CLogFile::BodyMaterialData(&tess, text);
  EXPECT_EQ(text, kCgrMaterialHead + "<IsTexture>Yes</IsTexture>" + kCgrMaterialColours +
                      "<TextureData><X-Size>2</X-Size><Y-Size>1</Y-Size><X-PixelSize>3.000000</X-PixelSize>"
                      "<Y-PixelSize>4.000000</Y-PixelSize><PixelLength>3</PixelLength></TextureData>"
                      "</BodyMaterialData>");

  // A null tessellation returns the text as it was, without even the outer element.
  text = "kept";
  EXPECT_EQ(CLogFile::BodyMaterialData(nullptr, text), "kept");
}
