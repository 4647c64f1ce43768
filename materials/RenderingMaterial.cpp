// The rendering object of a material ("RenderingMaterial", late type
// "PlasticMaterial"): the host's seven coefficients and four colours among the
// fixed defaults of texture mapping, 3D textures, car paint, shader and preview.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "catv5/K7RMaterial.h"
#include "materials/MaterialSkeleton.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

using Codes = ReleaseRows<const char*>;

constexpr const char* kTypeName = "RenderingMaterial";
constexpr const char* kLateTypeName = "PlasticMaterial";
constexpr std::uint8_t kLateKind = 8;
constexpr MaterialType kRenderingType = {MaterialDictionary::Material, 9, "2521843E"};
constexpr std::uint32_t kVersionNumber = 1;
constexpr ReleaseRow<std::uint32_t> kDataSlots[] = {{7, 36}, {18, kFeatureSlot}};
constexpr ReleaseRow<std::uint8_t> kLevelBytes[] = {{1, 1}, {3, 37}, {18, 1}};

// The rows whose type code (or value) a document side gives.
enum SideColumn : std::uint8_t {
  kScaleU,
  kScaleV,
  kTexture,
  kVersion,
  kReflectionImage,
  kTextureImage,
  kTextureGain,
  kSideColumnCount,
  kShared = 0xFF,
};

// What differs between the sides: the class tag, the type codes of the side
// columns and the value of "Version".
struct RenderingSide {
  const char* classTag;
  std::array<Codes, kSideColumnCount> codes;
  Codes versionValues;
};

constexpr ReleaseRow<const char*> kPartScaleU[] = {{6, "80711C0000E8D407"}, {18, "806B1C0000E8D407"}};
constexpr ReleaseRow<const char*> kPartScaleV[] = {{6, "80721C0000E8D407"}, {18, "806C1C0000E8D407"}};
constexpr ReleaseRow<const char*> kPartTexture[] = {
    {6, "81E8D41201"}, {8, "80DD670000E8D41236"}, {18, "80DD670000E8D41237"}};
constexpr ReleaseRow<const char*> kPartVersion[] = {
    {0, "80442A0000E9D41C04"}, {2, "8032DB0000E9D41C04"}, {3, "80AE280300E8C41C"}, {4, "8032DB0000E9D41C04"},
    {5, "802DDB0000E9D41C04"}, {7, "8064510000E8D41C"},   {18, "8032DB0000E9D41C04"}};
constexpr ReleaseRow<const char*> kPartReflectionImage[] = {{6, "81E8D418"}, {18, "80C8680000E8D418"}};
constexpr ReleaseRow<const char*> kPartTextureImage[] = {{6, "80D51C0000E8D418"}, {18, "8017510000E8D418"}};
constexpr ReleaseRow<const char*> kPartTextureGain[] = {
    {1, "D186E8D407"}, {2, "80862D0000E8C407"}, {3, "80AB1D0000E8C407"}, {6, "D186E8D407"}, {18, "80862D0000E8D407"}};
constexpr ReleaseRow<const char*> kPartVersionValues[] = {{18, "D164FE"}};

constexpr RenderingSide kPartSide = {
    "802ACCE739",
    {Codes(kPartScaleU), Codes(kPartScaleV), Codes(kPartTexture), Codes(kPartVersion), Codes(kPartReflectionImage),
     Codes(kPartTextureImage), Codes(kPartTextureGain)},
    Codes(kPartVersionValues)};

constexpr ReleaseRow<const char*> kProductScaleU[] = {{18, "806B1C0000E8D407"}};
constexpr ReleaseRow<const char*> kProductScaleV[] = {{18, "806C1C0000E8D407"}};
constexpr ReleaseRow<const char*> kProductTexture[] = {{6, "80DD670000E8D41201"}, {18, "80DD670000E8D41236"}};
constexpr ReleaseRow<const char*> kProductVersion[] = {
    {2, "8032DB0000E9D41C04"}, {3, "80AE280300E8C41C"}, {5, "8032DB0000E9D41C04"}, {18, "8064510000E8D41C"}};
constexpr ReleaseRow<const char*> kProductReflectionImage[] = {{18, "80C8680000E8D418"}};
constexpr ReleaseRow<const char*> kProductTextureImage[] = {{18, "8017510000E8D418"}};
constexpr ReleaseRow<const char*> kProductTextureGain[] = {
    {1, "80862D0000E8D407"}, {2, "80862D0000E8C407"}, {3, "80AB1D0000E8C407"}, {18, "80862D0000E8D407"}};
constexpr ReleaseRow<const char*> kProductVersionValues[] = {
    {2, "D164FE"}, {3, "D182FE"}, {5, "D164FE"}, {18, "D182FE"}};

constexpr RenderingSide kProductSide = {
    "80BF2A0000",
    {Codes(kProductScaleU), Codes(kProductScaleV), Codes(kProductTexture), Codes(kProductVersion),
     Codes(kProductReflectionImage), Codes(kProductTextureImage), Codes(kProductTextureGain)},
    Codes(kProductVersionValues)};

// Type codes by release that both sides share.
constexpr ReleaseRow<const char*> kTextureTypeCodes[] = {{6, "D178E8D41C"}, {18, "D179E8C41C"}};
constexpr ReleaseRow<const char*> kShaderFileCodes[] = {
    {6, "D197E8D41201"}, {8, "D197E8D41236"}, {18, "D197E8D41237"}};

// How a row's value is made.
enum class Form : std::uint8_t {
  Text,         // the fixed text
  Real,         // EncodeRealHex(real) + "FE"
  Int,          // EncodeIntHex(integer) + the end text
  Reals,        // a list of reals
  Coefficient,  // the host's coefficient, as Real
  Colour,       // the host's colour: a list of three reals, each component / 255
  Image,        // the unloadable-document link + "E8016FFE"
};

struct RenderingRow {
  const char* name;
  const char* code = nullptr;  // the type code when it is the same on every release
  Codes codes = {};            // else by release
  std::uint8_t column = kShared;
  Form form = Form::Text;
  const char* text = "FE";  // Text: the value; Int: what ends it
  double real = 0.0;
  int integer = 0;
  std::span<const double> reals = {};
  double K7RRendering::*coefficient = nullptr;
  int K7RRendering::*red = nullptr;
  int K7RRendering::*green = nullptr;
  int K7RRendering::*blue = nullptr;
};

constexpr const char* kRealCode = "81E8D407";
constexpr const char* kColourCode = "81E8F407";
constexpr const char* kIntCode = "81E8D41C";

constexpr RenderingRow Coefficient(const char* name, double K7RRendering::*field) {
  RenderingRow row{name};
  row.code = kRealCode;
  row.form = Form::Coefficient;
  row.coefficient = field;
  return row;
}
constexpr RenderingRow Colour(const char* name, int K7RRendering::*red, int K7RRendering::*green,
                              int K7RRendering::*blue) {
  RenderingRow row{name};
  row.code = kColourCode;
  row.form = Form::Colour;
  row.red = red;
  row.green = green;
  row.blue = blue;
  return row;
}
constexpr RenderingRow Real(const char* name, const char* code, double value) {
  RenderingRow row{name};
  row.code = code;
  row.form = Form::Real;
  row.real = value;
  return row;
}
constexpr RenderingRow Int(const char* name, const char* code, int value, const char* end = "FE") {
  RenderingRow row{name};
  row.code = code;
  row.form = Form::Int;
  row.integer = value;
  row.text = end;
  return row;
}
constexpr RenderingRow Reals(const char* name, const char* code, std::span<const double> values) {
  RenderingRow row{name};
  row.code = code;
  row.form = Form::Reals;
  row.reals = values;
  return row;
}
constexpr RenderingRow Text(const char* name, const char* code, const char* value) {
  RenderingRow row{name};
  row.code = code;
  row.text = value;
  return row;
}
// A row whose type code changes with the release index on both sides alike.
constexpr RenderingRow ByRelease(RenderingRow row, Codes codes) {
  row.code = nullptr;
  row.codes = codes;
  return row;
}
// A row whose type code the side gives.
constexpr RenderingRow BySide(RenderingRow row, SideColumn column) {
  row.code = nullptr;
  row.column = column;
  return row;
}

// 0.6065306597126334 is the double with the bits 3FE368B2FC6F960A.
constexpr double kDefaultScale = 0.6065306597126334;
constexpr double kWhite[] = {1.0, 1.0, 1.0};
constexpr double kTransparentColour[] = {0.7, 0.7, 0.7};
constexpr double kTextureColours[] = {0.99, 0.95, 0.9, 1.0, 0.37, 0.11, 0.0, 1.0, 0.5, 0.0,
                                      0.0,  1.0,  0.7, 0.0, 0.0,  1.0,  0.2, 0.0, 0.0, 1.0};
constexpr double kTextureColourCoefficients[] = {0.0, 0.25, 0.5, 0.75, 1.0};
constexpr double kChessboardBlend[] = {0.5, 0.5};
constexpr double kChessboardTile[] = {5.0, 3.0, 3.0};
constexpr double kCarPaintParticleColour[] = {0.0, 0.17, 0.33};

using R = K7RRendering;

// The 69 attributes in writing order.
constexpr RenderingRow kRows[] = {
    Coefficient("Shininess", &R::specular),
    BySide(Real("ScaleU", nullptr, kDefaultScale), kScaleU),
    Real("TranslationU", kRealCode, 0.0),
    BySide(Real("ScaleV", nullptr, kDefaultScale), kScaleV),
    Coefficient("Luminosity", &R::ambient),
    BySide(Text("Texture", nullptr, "FE"), kTexture),
    Text("RepeatU", "81E8D41C", "82FE"),
    Coefficient("Reflectivity", &R::reflectivity),
    Coefficient("Transparency", &R::transparency),
    Reals("Color", kColourCode, kWhite),
    Coefficient("Contrast", &R::diffuse),
    Text("RepeatV", "81E8D41C", "82FE"),
    Real("TranslationV", kRealCode, 0.0),
    Real("Rotation", kRealCode, 0.0),
    BySide(Text("Version", nullptr, nullptr), kVersion),
    Colour("AmbientColor", &R::ambientRed, &R::ambientGreen, &R::ambientBlue),
    Colour("DiffuseColor", &R::diffuseRed, &R::diffuseGreen, &R::diffuseBlue),
    Colour("SpecularColor", &R::specularRed, &R::specularGreen, &R::specularBlue),
    Colour("TransparencyColor", &R::transparencyRed, &R::transparencyGreen, &R::transparencyBlue),
    Coefficient("SpecularExponent", &R::roughness),
    Coefficient("Refraction", &R::refraction),
    Text("LinkedFilter", "81E8D41C", "81FE"),
    Text("LinkedScale", "81E8D41C", "82FE"),
    BySide(RenderingRow{"ReflectionImage", nullptr, {}, kShared, Form::Image}, kReflectionImage),
    Text("TransparentMode", "81E8D41C", "81FE"),
    Reals("TransparentColor", kColourCode, kTransparentColour),
    Text("FlipU", "81E8D408", "81FE"),
    Text("FlipV", "81E8D408", "81FE"),
    BySide(RenderingRow{"TextureImage", nullptr, {}, kShared, Form::Image}, kTextureImage),
    Text("ReflectionMode", "81E8D41C", "81FE"),
    Real("NonLinearHeight", kRealCode, 0.0),
    Real("NonLinearLength", kRealCode, 0.0),
    Real("ScaleW", "D16CE8D407", 1.0),
    Real("TranslationW", "D16FE8D407", 0.0),
    Real("RotationU", "D172E8D407", 0.0),
    Real("RotationV", "D175E8D407", 0.0),
    ByRelease(Text("TextureType", nullptr, "81FE"), kTextureTypeCodes),
    Real("3DTextureAmplitude", "D18CE8D407", 0.0),
    Int("3DTextureComplexity", "D18DE8D41C", 5),
    Int("3DTextureColorsNumber", "D18EE8D41C", 5),
    Reals("3DTextureColors", "D1A2E8F407", kTextureColours),
    Reals("3DTextureColorsCoef", "D1A7E8F407", kTextureColourCoefficients),
    Real("3DTextureFilterWidth", "D1A8E8D407", 4.0),
    Real("3DTextureLacunarity", "D1A9E8D407", 2.5),
    Real("3DTextureFilamentSize", "D1AAE8D407", 0.0),
    Int("3DTextureRayNumber", "D1AAE8D41C", 1),
    Real("3DTextureSharpness", "D1ABE8D407", 1.0),
    Reals("3DTextureChessboardBlend", "D1ADE8F407", kChessboardBlend),
    Reals("3DTextureChessboardJoint", "D1B0E8F407", kWhite),
    Int("3DTextureUseTurbulence", "D17DE8D408", 0),
    Int("3DTextureAlternateColor", "D180E8D408", 0),
    Real("3DTextureBumpAmplitude", "D183E8D407", 0.0),
    BySide(Real("3DTextureGain", nullptr, 1.0), kTextureGain),
    Reals("3DTextureChessboardTile", "D18BE8F407", kChessboardTile),
    Real("CarPaintIntensity", "D186E8D407", 0.7),
    Reals("CarPaintParticleColor", "D18BE8F407", kCarPaintParticleColour),
    Real("CarPaintReflectivity", "D18EE8D407", 0.25),
    Real("CarPaintShininess", "D191E8D407", 0.438),
    Int("CarPaintDensity", "D194E8D41C", 1),
    ByRelease(Text("ShaderISLFile", nullptr, "FE"), kShaderFileCodes),
    Text("ISLShaderStringName", "D199E8F412", "FEFE"),
    Text("ISLShaderStringValue", "D19BE8F412", "FEFE"),
    Text("ISLShaderFloatName", "D19DE8F412", "FEFE"),
    Text("ISLShaderFloatValue", "D19FE8F407", "FEFE"),
    Text("ISLShaderColorName", "D1A1E8F412", "FEFE"),
    Text("ISLShaderColorValue", "D1A3E8F407", "FEFE"),
    Real("PreviewSize", kRealCode, 200.0),
    Int("PreviewType", kIntCode, 3),
    Int("AdaptativCoeff", kIntCode, 1, "FEFE"),
};
static_assert(std::size(kRows) == 69);

// Int(count) + "81", the reals, "FE".
std::string RealList(const CCatiaV5File& document, std::span<const double> values) {
  std::string out = document.EncodeIntHex(static_cast<int>(values.size())) + "81";
  for (double v : values) out += document.EncodeRealHex(v);
  return out + "FE";
}

const char* RowCode(const RenderingRow& row, const RenderingSide& side, int releaseIndex) {
  if (row.column != kShared) return ForRelease(side.codes[row.column], releaseIndex);
  if (row.code != nullptr) return row.code;
  return ForRelease(row.codes, releaseIndex);
}

std::string RowValue(MaterialTarget& target, const RenderingRow& row, const RenderingSide& side,
                     const K7RRendering& rendering) {
  const CCatiaV5File& document = target.Document();
  switch (row.form) {
    case Form::Real:
      return document.EncodeRealHex(row.real) + "FE";
    case Form::Int:
      return document.EncodeIntHex(row.integer) + row.text;
    case Form::Reals:
      return RealList(document, row.reals);
    case Form::Coefficient:
      return document.EncodeRealHex(rendering.*row.coefficient) + "FE";
    case Form::Colour: {
      const double rgb[3] = {rendering.*row.red / 255.0, rendering.*row.green / 255.0, rendering.*row.blue / 255.0};
      return RealList(document, rgb);
    }
    case Form::Image:
      return target.Document().EncodeIntHex(target.LinkNumber(MaterialLink::Unloadable)) + "E8016FFE";
    case Form::Text:
      break;
  }
  if (row.column == kVersion) return ForRelease(side.versionValues, target.ReleaseIndex());
  return row.text;
}

// The rendering object of the material whose feature is the last object of the
// list: always 0.
int WriteRenderingMaterial(MaterialTarget& target, const RenderingSide& side, const K7RRendering& rendering) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  MaterialObject object = BeginMaterialObject(target);
  SpecObjectRecord& header = object.Header();

  SetTimedIdentifierFields(target, header, side.classTag);
  SetLateTypeName(target, header, 0, kLateKind, kLateTypeName);
  SetObjectName(target, header, kTypeName);
  SetObjectType(target, header, kTypeName, kRenderingType);
  SetHeaderValues(header, {0, ForRelease(ReleaseRows<std::uint8_t>(kLevelBytes), r), nullptr, kVersionNumber});

  // Each name is registered before the next row is built, so string ids follow the table.
  for (const RenderingRow& row : kRows) {
    AddHeaderAttribute(target, header, row.name, RowCode(row, side, r), RowValue(target, row, side, rendering));
  }

  SpecObjectData& data = object.Data();
  data.ClassSlot = ForRelease(ReleaseRows<std::uint32_t>(kDataSlots), r);
  // own - 1 is the material feature of the group.
  SetDataHex(data, TypeIdPrefix(target, kTypeName) + target.Document().EncodeIntHex(object.number - 1) +
                       DataTerminator(*traits));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

}  // namespace
}  // namespace catv5::materials

int CCatV5Part::AddRenderingMaterial(K7RRendering rendering) {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WriteRenderingMaterial(target, catv5::materials::kPartSide, rendering);
}

// A null rendering writes the defaults of K7RRendering.
int CCatV5Product::AddRenderingMaterial(const K7RRendering* rendering) {
  catv5::materials::ProductMaterialTarget target(*this);
  const K7RRendering defaults;
  return catv5::materials::WriteRenderingMaterial(target, catv5::materials::kProductSide,
                                                  rendering != nullptr ? *rendering : defaults);
}
