/*
 * Adds rendering materials to parts of several release indexes and compares the records written
 * with expected rows, mostly as hex text. PartWithFeature supplies a part whose feature is object
 * 2, so the first rendering becomes object 3, and its header, data and entry are then read through
 * the fixture's helpers. DefaultRowsAtR0 holds the complete attribute list for release index 0,
 * while the release test compares selected type codes that change between releases. Order matters
 * in the last test: the first rendering registers the type and the names that the second refers to
 * by id.
 */
#include "tests/materials/ObjectWritersFixture.h"

using namespace material_objects_test;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RenderingMaterialTest : public ObjectWritersTest {};

// The doubles' eight bytes, least significant first, after E6.
constexpr const char* kScale = "E60A966FFCB268E33F";  // 0.6065306597126334 = 3FE368B2FC6F960A
// 0.7 is 3FE6666666666666, so its bytes read backwards after E6. The values 1.0, 0.0 and -1.0 do
// not take this nine-byte form: the rows carry them as the single bytes E7, E8 and E9.
constexpr const char* k0_7 = "E6666666666666E63F";
constexpr const char* k0_5 = "E6000000000000E03F";
constexpr const char* k0_25 = "E6000000000000D03F";
constexpr const char* k0_75 = "E6000000000000E83F";
constexpr const char* k0_99 = "E6AE47E17A14AEEF3F";
constexpr const char* k0_95 = "E6666666666666EE3F";
constexpr const char* k0_9 = "E6CDCCCCCCCCCCEC3F";
constexpr const char* k0_37 = "E6AE47E17A14AED73F";
constexpr const char* k0_11 = "E6295C8FC2F528BC3F";
constexpr const char* k0_2 = "E69A9999999999C93F";
constexpr const char* k0_17 = "E6C3F5285C8FC2C53F";
constexpr const char* k0_33 = "E61F85EB51B81ED53F";
constexpr const char* k0_438 = "E6D578E9263108DC3F";
constexpr const char* k2_5 = "E60000000000000440";
constexpr const char* k3 = "E60000000000000840";
constexpr const char* k4 = "E60000000000001040";
constexpr const char* k5 = "E60000000000001440";
constexpr const char* k200 = "E60000000000006940";
// Colour channels run from 0 to 255 and are stored divided by 255. 128 is 1 times 2^7, so this
// value and the next share their fraction bits and differ only in the exponent, 3FE against 3F7.
constexpr const char* k128th = "E6101010101010E03F";  // 128 / 255
constexpr const char* k1th = "E6101010101010703F";    // 1 / 255

// Joins literals and the constants above into one row. A null part is not allowed, because
// appending a null pointer to a std::string is undefined.
std::string S(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* p : parts) out += p;
  return out;
}

// The 69 attributes at release index 0 for the default rendering, names as the
// first rendering of a part writes them ("Version" is the feature's name).
std::vector<std::string> DefaultRowsAtR0(const std::string& versionId) {
  // Small numbers are written as 0x81 + n, so 82 is 1 and 86 is 5. An array starts with its
  // element count in that form, followed by 81: white is 84 for three channels, then three times
  // E7, then the closing FE. In the same way 3DTextureColors starts with 95, since 0x95 - 0x81 =
  // 20 doubles follow. The order of the rows is part of the expectation, as the tests below
  // address attributes by position.
  const std::string white = "8481E7E7E7FE";
  return {
      "Shininess|81E8D407|E8FE",
      S({"ScaleU|80711C0000E8D407|", kScale, "FE"}),
      "TranslationU|81E8D407|E8FE",
      S({"ScaleV|80721C0000E8D407|", kScale, "FE"}),
      "Luminosity|81E8D407|E7FE",
      "Texture|81E8D41201|FE",
      "RepeatU|81E8D41C|82FE",
      "Reflectivity|81E8D407|E8FE",
      "Transparency|81E8D407|E8FE",
      "Color|81E8F407|" + white,
      "Contrast|81E8D407|E7FE",
      "RepeatV|81E8D41C|82FE",
      "TranslationV|81E8D407|E8FE",
      "Rotation|81E8D407|E8FE",
      versionId + "|80442A0000E9D41C04|D164FE",
      "AmbientColor|81E8F407|" + white,
      "DiffuseColor|81E8F407|" + white,
      "SpecularColor|81E8F407|" + white,
      "TransparencyColor|81E8F407|" + white,
      "SpecularExponent|81E8D407|E8FE",
      "Refraction|81E8D407|E7FE",
      "LinkedFilter|81E8D41C|81FE",
      "LinkedScale|81E8D41C|82FE",
      "ReflectionImage|81E8D418|93E8016FFE",  // the link base 18
      "TransparentMode|81E8D41C|81FE",
      S({"TransparentColor|81E8F407|8481", k0_7, k0_7, k0_7, "FE"}),
      "FlipU|81E8D408|81FE",
      "FlipV|81E8D408|81FE",
      "TextureImage|80D51C0000E8D418|93E8016FFE",
      "ReflectionMode|81E8D41C|81FE",
      "NonLinearHeight|81E8D407|E8FE",
      "NonLinearLength|81E8D407|E8FE",
      "ScaleW|D16CE8D407|E7FE",
      "TranslationW|D16FE8D407|E8FE",
      "RotationU|D172E8D407|E8FE",
      "RotationV|D175E8D407|E8FE",
      "TextureType|D178E8D41C|81FE",
      "3DTextureAmplitude|D18CE8D407|E8FE",
      "3DTextureComplexity|D18DE8D41C|86FE",
      "3DTextureColorsNumber|D18EE8D41C|86FE",
      S({"3DTextureColors|D1A2E8F407|9581", k0_99, k0_95, k0_9, "E7", k0_37, k0_11, "E8E7", k0_5, "E8E8E7", k0_7,
         "E8E8E7", k0_2, "E8E8E7FE"}),
      S({"3DTextureColorsCoef|D1A7E8F407|8681E8", k0_25, k0_5, k0_75, "E7FE"}),
      S({"3DTextureFilterWidth|D1A8E8D407|", k4, "FE"}),
      S({"3DTextureLacunarity|D1A9E8D407|", k2_5, "FE"}),
      "3DTextureFilamentSize|D1AAE8D407|E8FE",
      "3DTextureRayNumber|D1AAE8D41C|82FE",
      "3DTextureSharpness|D1ABE8D407|E7FE",
      S({"3DTextureChessboardBlend|D1ADE8F407|8381", k0_5, k0_5, "FE"}),
      "3DTextureChessboardJoint|D1B0E8F407|" + white,
      "3DTextureUseTurbulence|D17DE8D408|81FE",
      "3DTextureAlternateColor|D180E8D408|81FE",
      "3DTextureBumpAmplitude|D183E8D407|E8FE",
      "3DTextureGain|D186E8D407|E7FE",
      S({"3DTextureChessboardTile|D18BE8F407|8481", k5, k3, k3, "FE"}),
      S({"CarPaintIntensity|D186E8D407|", k0_7, "FE"}),
      S({"CarPaintParticleColor|D18BE8F407|8481E8", k0_17, k0_33, "FE"}),
      S({"CarPaintReflectivity|D18EE8D407|", k0_25, "FE"}),
      S({"CarPaintShininess|D191E8D407|", k0_438, "FE"}),
      "CarPaintDensity|D194E8D41C|82FE",
      "ShaderISLFile|D197E8D41201|FE",
      "ISLShaderStringName|D199E8F412|FEFE",
      "ISLShaderStringValue|D19BE8F412|FEFE",
      "ISLShaderFloatName|D19DE8F412|FEFE",
      "ISLShaderFloatValue|D19FE8F407|FEFE",
      "ISLShaderColorName|D1A1E8F412|FEFE",
      "ISLShaderColorValue|D1A3E8F407|FEFE",
      S({"PreviewSize|81E8D407|", k200, "FE"}),
      "PreviewType|81E8D41C|84FE",
      "AdaptativCoeff|81E8D41C|82FEFE",
  };
}

// The byte that links the record to its dictionary is left out here and appended in the
// comparison. With link base 18 it is 18 - 4 = 14, written as 0x81 + 14 = 0x8F.
const std::string kRenderingRecord = TypeRecord(kMaterialDictionary, "09000000", "2521843E");

}  // namespace

TEST_F(RenderingMaterialTest, TheFirstRenderingOfAPartAtReleaseZero) {
  auto part = PartWithFeature(0);
  // String ids start at 52, so the next new string gets 52 plus the present count. The count has
  // to be read before the rendering is added, because adding it registers the type name and the
  // attribute names.
  const int firstNewId = 52 + part->GetMaterialStringCount();
  EXPECT_EQ(part->AddRenderingMaterial(K7RRendering{}), 0);
  ASSERT_EQ(Count(*part), 3);
  const SpecObjectRecord& h = Header(*part, 3);
  EXPECT_EQ(h.Kind, 0);
  EXPECT_EQ(h.TypeName, "RenderingMaterial");
  // The type name is written out as text at its first use, so the id beside it stays 0. A later
  // rendering has this the other way round: no text, but an id.
  EXPECT_EQ(h.NameId, 0u);
  EXPECT_EQ(h.ClassTag, "802ACCE739");
  EXPECT_EQ(h.Stamp1, kTimeStamp);
  EXPECT_EQ(h.Stamp2, kTimeStamp);
  // The catalog took the first reference to the hour of the clock: this one is
  // short, (t mod 3600) * 1000000 + the reversed word 0x00001390, link 1 - 1.
  EXPECT_EQ(h.LinkField, "8090E296BC");
  EXPECT_EQ(h.LinkByte, 0);
  EXPECT_EQ(h.LinkText, "");
  EXPECT_EQ(h.HeaderFlags, 1);
  EXPECT_EQ(h.ExtraHex, "");
  EXPECT_EQ(h.InstanceNumber, 1u);
  EXPECT_EQ(h.IdPrefix, 0xEA);
  EXPECT_EQ(h.ObjectId, 3u);
  EXPECT_EQ(h.LateTypeMode, 0x81);
  EXPECT_EQ(h.DescriptorMode, 0xE5);
  EXPECT_EQ(h.TypeDescriptor, kRenderingRecord + "8F");  // the material dictionary: base - 4 = 14
  EXPECT_EQ(h.LiteralHex, "");
  EXPECT_EQ(h.TypeFlagsA, 0);
  EXPECT_EQ(h.TypeFlagsB, 0);
  EXPECT_FALSE(h.SecondTypeName.has_value());
  EXPECT_EQ(Rows(h.Attributes), DefaultRowsAtR0(Id(*part, "Version")));

  // String ids follow the table: the type name first, then each new attribute name.
  EXPECT_EQ(part->FindMaterialString("RenderingMaterial"), firstNewId);
  // Ids advance only for names that are new to the table. Rows 1 to 14 take +1 to +14, so Rotation
  // is +14. Row 15, "Version", is already known from the feature and takes none, so AmbientColor
  // in row 16 is +15 and AdaptativCoeff in row 69 is +68.
  EXPECT_EQ(part->FindMaterialString("Shininess"), firstNewId + 1);
  EXPECT_EQ(part->FindMaterialString("ScaleU"), firstNewId + 2);
  EXPECT_EQ(part->FindMaterialString("Rotation"), firstNewId + 14);
  EXPECT_EQ(part->FindMaterialString("AmbientColor"), firstNewId + 15);
  EXPECT_EQ(part->FindMaterialString("AdaptativCoeff"), firstNewId + 68);
  EXPECT_EQ(part->FindMaterialTypeName("RenderingMaterial"), 2);
  EXPECT_GE(part->FindMaterialObjectName("RenderingMaterial"), 0);

  const SpecObjectData& d = Data(*part, 3);
  EXPECT_EQ(d.ClassSlot, 36u);
  EXPECT_EQ(d.Path, "83FEFE");  // the feature, object 2
  // A rendering keeps its attributes in the header part; the data part holds only the path to its
  // feature.
  EXPECT_TRUE(d.Attributes.empty());
  EXPECT_EQ(Entry(*part, 3).PropertyCount, 0x84);
  EXPECT_EQ(PropertyRows(Entry(*part, 3)), CatalogProperties(*part, 0));
  // Looking up names while the rendering is written must not count as a miss.
  EXPECT_EQ(part->m_materialLookupMisses, 0);
}

// Walks the release indexes at which a header field or a type code changes. The codes do not move
// in one direction: "Version" has the same code at 1, 2 and 4 but another at 3, and the one from 1
// comes back at 8. The level is 37 at 2 and 3 only among the releases listed. A change to one
// release must therefore not be written as "from here on" without checking the later rows.
TEST_F(RenderingMaterialTest, ReleaseSwitchesOfTheHeaderAndTheTypeCodes) {
  struct Case {
    int r;
    std::uint8_t level;
    const char* scaleU;
    const char* scaleV;
    const char* texture;
    const char* version;
    const char* reflectionImage;
    const char* textureImage;
    const char* textureType;
    const char* textureGain;
    const char* shaderFile;
  };
  // Most of the codes switch at 7, for example ScaleU from 80711C to 806B1C. The texture and
  // shader file codes switch a second time at 9, where their last byte goes from 36 to 37. The
  // gain has forms of its own at 2 and 3, returns to the first one from 4 to 6 and changes again
  // at 7.
  const Case cases[] = {
      {0, 1, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "80442A0000E9D41C04", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "D186E8D407", "D197E8D41201"},
      {1, 1, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "8032DB0000E9D41C04", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "D186E8D407", "D197E8D41201"},
      {2, 37, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "8032DB0000E9D41C04", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "80862D0000E8C407", "D197E8D41201"},
      {3, 37, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "80AE280300E8C41C", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "80AB1D0000E8C407", "D197E8D41201"},
      {4, 1, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "8032DB0000E9D41C04", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "D186E8D407", "D197E8D41201"},
      {5, 1, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "802DDB0000E9D41C04", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "D186E8D407", "D197E8D41201"},
      {6, 1, "80711C0000E8D407", "80721C0000E8D407", "81E8D41201", "8064510000E8D41C", "81E8D418",
       "80D51C0000E8D418", "D178E8D41C", "D186E8D407", "D197E8D41201"},
      {7, 1, "806B1C0000E8D407", "806C1C0000E8D407", "80DD670000E8D41236", "8064510000E8D41C",
       "80C8680000E8D418", "8017510000E8D418", "D179E8C41C", "80862D0000E8D407", "D197E8D41236"},
      {8, 1, "806B1C0000E8D407", "806C1C0000E8D407", "80DD670000E8D41236", "8032DB0000E9D41C04",
       "80C8680000E8D418", "8017510000E8D418", "D179E8C41C", "80862D0000E8D407", "D197E8D41236"},
      {9, 1, "806B1C0000E8D407", "806C1C0000E8D407", "80DD670000E8D41237", "8032DB0000E9D41C04",
       "80C8680000E8D418", "8017510000E8D418", "D179E8C41C", "80862D0000E8D407", "D197E8D41237"},
      {10, 1, "806B1C0000E8D407", "806C1C0000E8D407", "80DD670000E8D41237", "8032DB0000E9D41C04",
       "80C8680000E8D418", "8017510000E8D418", "D179E8C41C", "80862D0000E8D407", "D197E8D41237"},
      {18, 1, "806B1C0000E8D407", "806C1C0000E8D407", "80DD670000E8D41237", "8032DB0000E9D41C04",
       "80C8680000E8D418", "8017510000E8D418", "D179E8C41C", "80862D0000E8D407", "D197E8D41237"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = PartWithFeature(c.r);
    part->AddRenderingMaterial(K7RRendering{});
    const SpecObjectRecord& h = Header(*part, 3);
    EXPECT_EQ(h.HeaderFlags, c.level);
    // The lambda below indexes without a bounds check, so a wrong count has to stop the test here.
    ASSERT_EQ(h.Attributes.size(), 69u);
    // Rows are counted from 1, in the order of DefaultRowsAtR0: row 15 is "Version" and sits at
    // index 14.
    auto code = [&](int row) { return h.Attributes[static_cast<std::size_t>(row) - 1].TypeCode; };
    EXPECT_EQ(code(2), c.scaleU);
    EXPECT_EQ(code(4), c.scaleV);
    EXPECT_EQ(code(6), c.texture);
    EXPECT_EQ(code(15), c.version);
    EXPECT_EQ(code(24), c.reflectionImage);
    EXPECT_EQ(code(29), c.textureImage);
    EXPECT_EQ(code(37), c.textureType);
    EXPECT_EQ(code(53), c.textureGain);
    EXPECT_EQ(code(60), c.shaderFile);
    // "Version" keeps its value on every release; the images name the link base.
    EXPECT_EQ(h.Attributes[14].Value, "D164FE");
    EXPECT_EQ(h.Attributes[23].Value, "93E8016FFE");
    EXPECT_EQ(h.Attributes[28].Value, "93E8016FFE");
    if (c.r >= 9) {
      EXPECT_EQ(h.TypeFlagsA, 0);
      EXPECT_EQ(h.TypeFlagsB, 8);
      EXPECT_EQ(h.SecondTypeName, "PlasticMaterial");
      // The late type name follows the rule of the type name: text at its first use and id 0.
      EXPECT_EQ(h.TypeNameId, 0u);
      // The late type name is registered before the type name.
      EXPECT_EQ(part->FindMaterialString("RenderingMaterial"), part->FindMaterialString("PlasticMaterial") + 1);
    } else {
      EXPECT_EQ(h.TypeFlagsB, 0);
      EXPECT_FALSE(h.SecondTypeName.has_value());
      // A negative result means that the string is not in the table, so below release index 9 the
      // late type name is not registered at all.
      EXPECT_LT(part->FindMaterialString("PlasticMaterial"), 0);
    }
    EXPECT_EQ(PropertyRows(Entry(*part, 3)), CatalogProperties(*part, c.r));
  }
}

// The path names the feature as 0x81 + object number, so object 2 gives 83. Up to release index 6
// two FE bytes follow and at 7 one. From 8 on the type id comes first and no FE follows; here both
// numbers are 2, hence 8383. The order of the two shows only with another feature, as in the 8385
// of the last test.
TEST_F(RenderingMaterialTest, TheDataPartByRelease) {
  struct Case {
    int r;
    std::uint32_t slot;
    const char* data;
  };
  // The feature is object 2; at 8 and above the type id of "RenderingMaterial" (2) leads.
  const Case cases[] = {{0, 36, "83FEFE"}, {3, 36, "83FEFE"}, {6, 36, "83FEFE"}, {7, 36, "83FE"},
                        {8, 18, "8383"},   {9, 18, "8383"},   {10, 18, "8383"}, {18, 18, "8383"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = PartWithFeature(c.r);
    part->AddRenderingMaterial(K7RRendering{});
    EXPECT_EQ(Data(*part, 3).ClassSlot, c.slot);
    EXPECT_EQ(Data(*part, 3).Path, c.data);
    EXPECT_TRUE(Data(*part, 3).Attributes.empty());
    EXPECT_EQ(Entry(*part, 3).PropertyCount, 0x84);
  }
}

// Gives the fields values that differ from the defaults, so that a value landing in the wrong row
// is noticed. Channels that are not set keep 255, which is written as E7: a diffuse red of 1 gives
// 1/255, E7, E7.
TEST_F(RenderingMaterialTest, TheHostValuesGoToTheirRows) {
  auto part = PartWithFeature(3);
  K7RRendering r;
  r.ambient = 0.5;
  r.ambientRed = 128;
  r.ambientGreen = 0;
  r.ambientBlue = 255;
  r.diffuse = 0.25;
  r.diffuseRed = 1;
  r.specular = 1.0;
  r.specularBlue = 0;
  r.roughness = -1.0;
  r.transparency = 0.75;
  r.transparencyGreen = 128;
  r.refraction = 2.5;
  r.reflectivity = 0.7;
  part->AddRenderingMaterial(r);
  const auto& a = Header(*part, 3).Attributes;
  // Takes the row number counted from 1, like the lambda of the release test.
  auto value = [&](int row) { return a[static_cast<std::size_t>(row) - 1].Value; };
  EXPECT_EQ(value(1), "E7FE");                   // Shininess: specular
  EXPECT_EQ(value(5), S({k0_5, "FE"}));          // Luminosity: ambient
  EXPECT_EQ(value(8), S({k0_7, "FE"}));          // Reflectivity
  EXPECT_EQ(value(9), S({k0_75, "FE"}));         // Transparency
  EXPECT_EQ(value(11), S({k0_25, "FE"}));        // Contrast: diffuse
  EXPECT_EQ(value(16), S({"8481", k128th, "E8E7FE"}));  // AmbientColor: red, green, blue
  EXPECT_EQ(value(17), S({"8481", k1th, "E7E7FE"}));
  EXPECT_EQ(value(18), "8481E7E7E8FE");
  EXPECT_EQ(value(19), S({"8481E7", k128th, "E7FE"}));
  EXPECT_EQ(value(20), "E9FE");  // SpecularExponent: roughness
  EXPECT_EQ(value(21), S({k2_5, "FE"}));  // Refraction
  // The fixed colours stay.
  EXPECT_EQ(value(10), "8481E7E7E7FE");
}

// The releases 3, 7 and 9 stand for the three forms of the data path, and 9 also brings in the
// late type name. The first rendering is object 3, the new feature object 4 and the second
// rendering object 5, so the path names 0x81 + 4 = 85.
TEST_F(RenderingMaterialTest, ASecondRenderingRefersToTheTypeAndNamesById) {
  for (int r : {3, 7, 9}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = PartWithFeature(r);
    part->AddRenderingMaterial(K7RRendering{});
    const int n = part->AddMaterialFeature("Steel");
    EXPECT_EQ(n, 4);
    // Counted after the feature is added, so that strings the feature may bring are not charged to
    // the rendering.
    const int strings = part->GetMaterialStringCount();
    part->AddRenderingMaterial(K7RRendering{});
    const SpecObjectRecord& h = Header(*part, 5);
    // The mode is FD instead of E5, and the descriptor shrinks from the full type record to the
    // type id alone.
    EXPECT_EQ(h.DescriptorMode, 0xFD);
    EXPECT_EQ(h.TypeDescriptor, "83");  // type id 2
    EXPECT_FALSE(h.TypeName.has_value());
    EXPECT_EQ(h.NameId, static_cast<std::uint32_t>(part->FindMaterialString("RenderingMaterial")));
    for (const SpecAttributeRecord& a : h.Attributes) {
      // No name is repeated as text, including "Version", and each id lies in the table's range,
      // which starts at 52.
      EXPECT_FALSE(a.Name.has_value());
      EXPECT_GE(a.NameId, 52u);
    }
    EXPECT_EQ(h.Attributes[0].NameId, static_cast<std::uint32_t>(part->FindMaterialString("Shininess")));
    if (r >= 9) {
      EXPECT_FALSE(h.SecondTypeName.has_value());
      EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindMaterialString("PlasticMaterial")));
    }
    // The second rendering adds no string.
    EXPECT_EQ(part->GetMaterialStringCount(), strings);
    EXPECT_EQ(Data(*part, 5).Path, r >= 8 ? "8385" : r == 7 ? "85FE" : "85FEFE");
  }
}
