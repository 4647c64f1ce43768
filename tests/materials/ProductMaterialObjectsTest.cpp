// The product side of the material writer: one material's group of objects in
// the product's material list, with the product's columns (identifier fields
// left at "81", origin word 0x550A0000, link numbers above the material link
// base, the product's type codes and values), by release index.
#include <algorithm>

#include "tests/materials/ProductMaterialFixture.h"

using namespace product_material_test;

namespace {

const std::string kValue2 = "E60000000000000040";  // EncodeRealHex(2.0)
// The leading byte is the text length plus one: "PRESSURE" has 8 characters and starts with 09,
// "DENSITY" has 7 and starts with 08. The label "Steel" below starts with 06 for the same reason.
const std::string kPressureInline = "095052455353555245";
const std::string kDensityInline = "0844454E53495459";
// Later time-stamped objects of the same hour: EncodeIntHex(3164 * 1000000 +
// 0x0A55), the seconds within the hour and the word's bytes reversed.
const std::string kShortOrigin = "8055D996BC";
const std::string kAnalysisRoleDictionary = kAnalysisDictionary;

// Builds a role record as it stands inside a data part. The descriptor mode E5 (record spelled
// out) is part of the text here, while the object headers keep it apart in DescriptorMode.
std::string Role(const char* number, const char* trailer) {
  return "E5" + TypeRecord(kAnalysisRoleDictionary, number, trailer);
}

// Runs the same checks on one isotropic material for a list of release indexes. Object numbers
// count from 1 and small numbers are written as 81 plus the value, so object 5 reads 86 and link
// base + 10 = 13 reads 8E.
class ProductMaterialObjectsTest : public ProductMaterialTest, public ::testing::WithParamInterface<int> {
protected:
  // One isotropic material on the product itself: objects 1 (catalog) to 14.
  std::unique_ptr<CCatV5Product> WithIsotropic(int release) {
    // The 14 objects are the catalog, three group objects (2 to 4), the analysis object and
    // pattern (5, 6), five parameters (7 to 11) and three closing objects (12 to 14). EXPECT is
    // used because ASSERT cannot return from a function with a result. The host material is freed
    // on return, so the tests read the product's lists alone.
    auto product = NewProduct(release);
    auto material = HostMaterial(0);
    EXPECT_EQ(product->m_productStructure->WriteAnalysisMaterial(1, material.get()), 0);
    EXPECT_EQ(Count(*product), 14);
    EXPECT_EQ(product->m_materialLookupMisses, 0);
    return product;
  }
  // The key is the name under which a type was first registered, which is not always the name of
  // the object that uses it: the thermal expansion is looked up as "SAMPoissonRatio".
  static std::string TypeIdHex(const CCatV5Product& product, const char* key) {
    return product.EncodeIntHex(product.FindProductMaterialTypeName(key));
  }
};

TEST_P(ProductMaterialObjectsTest, CatalogAndFeature) {
  const int r = GetParam();
  auto product = WithIsotropic(r);
  const bool sectioned = r >= 7;
  EXPECT_EQ(product->m_materialCatalogWritten, 1);
  EXPECT_EQ(product->m_hasMaterials, 1);

  // Catalog: the product's origin; links base + 6, + 7, + 8 (8A, 8B, 8C).
  const SpecObjectRecord& c = Head(*product, 1);
  EXPECT_EQ(c.ClassTag, "80BF2A0000");
  EXPECT_EQ(c.Stamp1, kStamp);
  EXPECT_EQ(c.Stamp2, kStamp);
  EXPECT_EQ(c.LinkField, "FE");
  EXPECT_EQ(c.LinkByte, 0xF6);
  EXPECT_EQ(c.LinkText, kFullOrigin);
  // The leading 85 counts four links: 82, 8A, 8B and 8C, with E8016F after each. From R 7 each
  // link is also followed by 81, the same separator that the sons list of the analysis object
  // gets.
  const std::string links = sectioned ? "858182E8016F818AE8016F818BE8016F818CE8016F81FE"
                                      : "858182E8016F8AE8016F8BE8016F8CE8016FFE";
  EXPECT_EQ(Rows(c.Attributes), std::vector<std::string>{"catalogLinks|80DF190000E8E018|" + links});

  // Material feature: the product's class tag, origin and type link (base + 10).
  const SpecObjectRecord& f = Head(*product, 2);
  // The catalog, being the first time-stamped object, spells its origin out in LinkText. From this
  // object on the origin is the short form in LinkField, so writing another stamped object before
  // the catalog would swap the two forms.
  EXPECT_EQ(f.ClassTag, "80BF2A0000");
  EXPECT_EQ(f.Stamp1, kStamp);
  EXPECT_EQ(f.LinkField, kShortOrigin);
  EXPECT_EQ(f.DescriptorMode, 0xE5);
  EXPECT_EQ(f.TypeDescriptor, TypeRecord(kMaterialDictionary, "05000000", "C2A6D63A") + "8E");
  EXPECT_EQ(Code(*product, 2, "PixmapX"), "81E9D40704");
  EXPECT_EQ(Code(*product, 2, "PixmapW"), "8018510000E8D41C");
  EXPECT_EQ(Code(*product, 2, "PixmapY"), "8053D30000E8C407");
  EXPECT_EQ(Code(*product, 2, "PixmapH"), "8019510000E8D41C");
  EXPECT_EQ(Code(*product, 2, "ApplicativeSpecList"), "8056837C3DE8E41A");
  // One row per tested release. The byte after D1 is the version number itself: 64 is 100, 8C is
  // 140, 96 is 150 and B4 is 180. Code and value change at different releases: R 9 and R 10 share
  // the code but hold 150 and 180.
  struct Version {
    int r;
    const char* code;
    const char* value;
  };
  static constexpr Version kVersions[] = {
      {0, "802DDB0000E8D41C", "D164FEFE"}, {1, "802DDB0000E8D41C", "D164FEFE"}, {3, "80AE280300E8C41C", "D18CFEFE"},
      {4, "802DDB0000E8D41C", "D164FEFE"}, {6, "8053760000E8C41C", "D196FEFE"}, {7, "8053760000E8C41C", "D196FEFE"},
      {8, "8053760000E8C41C", "D196FEFE"}, {9, "8053760000E8C41C", "D196FEFE"}, {10, "8053760000E8C41C", "D1B4FEFE"},
      {18, "8053760000E8C41C", "D1B4FEFE"}};
  // The search wants an exact match, so a release added to the list at the end of the file needs a
  // row here too. The assertion stops the test before a missing row would be dereferenced.
  const auto version = std::find_if(std::begin(kVersions), std::end(kVersions), [r](const Version& v) { return v.r == r; });
  ASSERT_NE(version, std::end(kVersions));
  EXPECT_EQ(Code(*product, 2, "Version"), version->code);
  EXPECT_EQ(Value(*product, 2, "Version"), version->value);
  // The label: inline the first time up to R 6; from R 7 listed once and by id.
  EXPECT_EQ(Value(*product, 2, "Label"), sectioned ? IdHex(*product, "Steel") + "FE" : "06537465656CFE");
  // The inline label is registered in the string table as well, so one entry is expected in all
  // releases, not just where the label is written by id.
  const std::vector<std::string> strings = Strings(*product);
  EXPECT_EQ(std::count(strings.begin(), strings.end(), "Steel"), 1);
  EXPECT_EQ(PropertyRows(Object(*product, 2)), CatalogProperties(r));
}

TEST_P(ProductMaterialObjectsTest, RenderingAndDrafting) {
  const int r = GetParam();
  auto product = WithIsotropic(r);
  const SpecObjectRecord& h = Head(*product, 3);
  EXPECT_EQ(h.ClassTag, "80BF2A0000");
  EXPECT_EQ(h.LinkField, kShortOrigin);
  EXPECT_EQ(h.TypeDescriptor, TypeRecord(kMaterialDictionary, "09000000", "2521843E") + "8E");
  EXPECT_EQ(h.Attributes.size(), 69u);
  EXPECT_EQ(Code(*product, 3, "ScaleU"), "806B1C0000E8D407");
  EXPECT_EQ(Code(*product, 3, "ScaleV"), "806C1C0000E8D407");
  EXPECT_EQ(Code(*product, 3, "Texture"), r <= 6 ? "80DD670000E8D41201" : "80DD670000E8D41236");
  // R 3 stands apart from its neighbours 1 and 4: it has a code of its own but shares the value
  // 130 (82 after D1) with R 6 and later. A plain "up to R 4" test would be wrong for it.
  const bool version100 = r == 0 || r == 1 || r == 4;
  EXPECT_EQ(Code(*product, 3, "Version"),
            version100 ? "8032DB0000E9D41C04" : r == 3 ? "80AE280300E8C41C" : "8064510000E8D41C");
  EXPECT_EQ(Value(*product, 3, "Version"), version100 ? "D164FE" : "D182FE");
  // Both images name the link base + 14 (92).
  EXPECT_EQ(Code(*product, 3, "ReflectionImage"), "80C8680000E8D418");
  EXPECT_EQ(Value(*product, 3, "ReflectionImage"), "92E8016FFE");
  EXPECT_EQ(Code(*product, 3, "TextureImage"), "8017510000E8D418");
  EXPECT_EQ(Value(*product, 3, "TextureImage"), "92E8016FFE");
  EXPECT_EQ(Code(*product, 3, "3DTextureGain"), r == 3 ? "80AB1D0000E8C407" : "80862D0000E8D407");
  // The defaults of K7RRendering.
  EXPECT_EQ(Value(*product, 3, "Luminosity"), "E7FE");
  // E7 is the short form of the real 1.0. The colour is a list: 84 counts three components, then
  // come the three reals and the closing FE.
  EXPECT_EQ(Value(*product, 3, "DiffuseColor"), "8481E7E7E7FE");
  const SpecObjectData& d = Body(*product, 3);
  EXPECT_EQ(d.ClassSlot, r <= 7 ? 36u : 18u);
  // The closing FE bytes shrink with the release: two up to R 6, one at R 7, none from R 8, where
  // the type id goes in front instead. The data parts of the parameters follow the same steps.
  EXPECT_EQ(d.Path, r <= 6 ? "83FEFE" : r == 7 ? "83FE" : TypeIdHex(*product, "RenderingMaterial") + "83");

  // Drafting object and pattern: identifier fields left at "81", links base + 13 (91).
  for (int number : {4, 6}) {
    const SpecObjectRecord& g = Head(*product, number);
    EXPECT_EQ(g.ClassTag, "81");
    EXPECT_EQ(g.Stamp1, "81");
    EXPECT_EQ(g.Stamp2, "81");
    EXPECT_EQ(g.LinkField, "81");
  }
  EXPECT_EQ(Head(*product, 4).TypeDescriptor, TypeRecord(kDraftingDictionary, "78000000", "0B214137") + "91");
  EXPECT_EQ(Code(*product, 4, "Pattern"), "80A0280300E8C01A");
  // R 0 sets the extra bit 4 here (5 against 1), as it does on the analysis object (21 against
  // 17).
  EXPECT_EQ(Head(*product, 4).HeaderFlags, r == 0 ? 5 : 1);
  EXPECT_EQ(Head(*product, 6).TypeDescriptor,
            TypeRecord(kDraftingDictionary, "4C000000", "D3A7EF35") + "91" + (r <= 6 ? "FE" : ""));
}

TEST_P(ProductMaterialObjectsTest, AnalysisObjectAndParameters) {
  const int r = GetParam();
  auto product = WithIsotropic(r);
  const bool sectioned = r >= 7;
  const SpecObjectRecord& a = Head(*product, 5);
  EXPECT_EQ(a.ClassTag, "81");
  EXPECT_EQ(a.LinkField, "81");
  EXPECT_EQ(a.TypeDescriptor, TypeRecord(kAnalysisDictionary, "07000000", "00000000") + "90");
  EXPECT_EQ(a.HeaderFlags, r == 0 ? 21 : 17);
  EXPECT_EQ(Code(*product, 5, "Comment"), r <= 6 ? "E24AE8C01201" : r <= 8 ? "E24AE8C01236" : "E24AE8C01237");
  // The two list codes trade places at R 7: the one SonsList uses up to R 6 belongs to SupportList
  // afterwards, and the reverse. They have to be changed as a pair.
  EXPECT_EQ(Code(*product, 5, "SonsList"), sectioned ? "81E8F417" : "81E8E41A");
  EXPECT_EQ(Code(*product, 5, "SupportList"), sectioned ? "81E8E41A" : "81E8F417");
  // No late kind on the product's isotropic object; its late name is its type name.
  EXPECT_EQ(a.TypeFlagsB, 0);
  // From R 9 the type name is written by id, so the inline field stays empty. The id is compared
  // as a plain number, not in its hex form.
  if (r >= 9) {
    EXPECT_FALSE(a.SecondTypeName.has_value());
    EXPECT_EQ(a.TypeNameId, static_cast<std::uint32_t>(product->FindProductMaterialString("SAMIsotropicMaterial")));
  }
  // Sons 7 to 11 after the type code 86 81.
  ASSERT_EQ(Body(*product, 5).Attributes.size(), 1u);
  EXPECT_EQ(Body(*product, 5).Attributes[0].TypeCode, "8681");
  // 86 counts the five sons, and 88 to 8C are objects 7 to 11. From R 7 an 81 follows each number.
  EXPECT_EQ(Body(*product, 5).Attributes[0].Value, sectioned ? "888189818A818B818C81FE" : "88898A8B8CFE");

  // The five parameters: names, identifier fields "81", levels, literal links base + 15 (93).
  const char* names[5] = {"SAMYoungModulus", "SAMPoissonRatio", "SAMDensity", "SAMThermalExpansion",
                          "SAMShearModulus"};
  // The names stand in writing order, so parameter i is object 7 + i. Changing the order would
  // also break the sons list, the role numbers and the class slots checked below.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    const SpecObjectRecord& p = Head(*product, 7 + i);
    EXPECT_EQ(NameOf(*product, 7 + i), names[i]);
    EXPECT_EQ(p.Kind, 2);
    EXPECT_EQ(p.ClassTag, "81");
    EXPECT_EQ(p.Stamp1, "81");
    EXPECT_EQ(p.LinkField, "81");
    EXPECT_EQ(p.TypeFlagsB, 0);
  }
  // Levels: 0, but the density (4) and the "Real" thermal expansion (20) from R 4.
  EXPECT_EQ(Head(*product, 7).HeaderFlags, 0);
  EXPECT_EQ(Head(*product, 8).HeaderFlags, 0);
  EXPECT_EQ(Head(*product, 9).HeaderFlags, r >= 4 ? 4 : 0);
  EXPECT_EQ(Head(*product, 10).HeaderFlags, r >= 4 ? 20 : 0);
  EXPECT_EQ(Head(*product, 11).HeaderFlags, 0);

  // Values: the product's prefixes; "PRESSURE" inline the first time (from R 9
  // the late type name has registered it before the value), by id after.
  const std::string pressure = IdHex(*product, "PRESSURE");
  const std::string youngValue = "849681" + (r >= 9 ? pressure : kPressureInline) + kValue2;
  const std::string poissonValue = "848881FE" + kValue2;
  // The density name goes by id from R 7, two releases before the pressure name does in the Young
  // modulus, so the two conditions cannot be merged.
  const std::string densityValue = "859681" + (sectioned ? IdHex(*product, "DENSITY") : kDensityInline) + kValue2;
  const std::string thermalValue = "858881FE" + kValue2;
  const std::string shearValue = "849681" + pressure + kValue2;
  const std::string pressureType = TypeRecord(kLiteralsDictionary, "78000000", "54263E40") + "93";
  const std::string realType = TypeRecord(kLiteralsDictionary, "03000000", "6EA95E36") + "93";
  const std::string densityType = TypeRecord(kLiteralsDictionary, "53000000", "54263E40") + "93";
  // The thermal expansion reuses the type registered by the Poisson ratio, and the shear modulus
  // the one registered by the Young modulus. The later user names the type by id (mode FD) instead
  // of repeating the record (mode E5).
  const std::string realTypeId = TypeIdHex(*product, "SAMPoissonRatio");
  const std::string pressureTypeId = TypeIdHex(*product, "SAMYoungModulus");
  struct Expected {
    int number;
    std::string type;
    std::string value;
    std::uint8_t mode;
  };
  const Expected expected[5] = {{7, pressureType, youngValue, 0xE5},
                                {8, realType, poissonValue, 0xE5},
                                {9, densityType, densityValue, 0xE5},
                                {10, realTypeId, thermalValue, 0xFD},
                                {11, pressureTypeId, shearValue, 0xFD}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.number);
    const SpecObjectRecord& p = Head(*product, e.number);
    EXPECT_EQ(p.DescriptorMode, e.mode);
    // From R 7 the value has a field of its own. Before that it runs on in the descriptor after an
    // FE, so the Poisson ratio ends there in FE, 848881FE and the real.
    if (sectioned) {
      EXPECT_EQ(p.TypeDescriptor, e.type);
      EXPECT_EQ(p.LiteralHex, e.value);
    } else {
      EXPECT_EQ(p.TypeDescriptor, e.type + "FE" + e.value);
    }
  }
  // Data parts: the role record, the analysis-material link (base + 12: 90), the analysis object 5 (86).
  const std::string end = r <= 6 ? "FEFE" : r == 7 ? "FE" : "";
  // The type id is looked up from R 8 on and stays empty before. Role numbers rise from 2 to 6
  // with the parameters even where two of them share a type key, so the role record is spelled out
  // in all five.
  auto prefix = [&](const char* key) { return r >= 8 ? TypeIdHex(*product, key) : std::string(); };
  EXPECT_EQ(Body(*product, 7).Path, prefix("SAMYoungModulus") + Role("02000000", "F6E20F39") + "9086" + end);
  EXPECT_EQ(Body(*product, 8).Path, prefix("SAMPoissonRatio") + Role("03000000", "F6E20F39") + "9086" + end);
  EXPECT_EQ(Body(*product, 9).Path, prefix("SAMDensity") + Role("04000000", "F6E20F39") + "9086" + end);
  EXPECT_EQ(Body(*product, 10).Path, prefix("SAMPoissonRatio") + Role("05000000", "F6E20F39") + "9086" + end);
  EXPECT_EQ(Body(*product, 11).Path, prefix("SAMYoungModulus") + Role("06000000", "F6E20F39") + "9086" + end);
  if (r <= 7) {
    // Class tags of the product: a new key gets 52 + 16 per key, plus its base.
    EXPECT_EQ(Body(*product, 5).ClassSlot, 68u);   // key 3
    EXPECT_EQ(Body(*product, 6).ClassSlot, 84u);   // key 9
    // Slots are handed out in order of first use: 84 is 52 + 2 * 16, 101 is 52 + 3 * 16 + 1, and
    // 133 is 52 + 5 * 16 + 1. Objects 10 and 11 bring no new key and get the slots of 8 and 7
    // again, so a new key earlier in the order would shift the later numbers.
    EXPECT_EQ(Body(*product, 7).ClassSlot, 101u);  // key 10, base 1
    EXPECT_EQ(Body(*product, 8).ClassSlot, 117u);  // key 16
    EXPECT_EQ(Body(*product, 9).ClassSlot, 133u);  // key 11
    EXPECT_EQ(Body(*product, 10).ClassSlot, 117u);
    EXPECT_EQ(Body(*product, 11).ClassSlot, 101u);
  } else {
    for (int number = 7; number <= 11; ++number) EXPECT_EQ(Body(*product, number).ClassSlot, 22u);
  }
}

TEST_P(ProductMaterialObjectsTest, PositionedMaterialAndExtensions) {
  const int r = GetParam();
  auto product = WithIsotropic(r);
  const bool sectioned = r >= 7;
  const SpecObjectRecord& p = Head(*product, 12);
  EXPECT_EQ(p.ClassTag, "81");
  EXPECT_EQ(p.TypeDescriptor, TypeRecord(kMaterialDictionary, "06000000", "C2A6D63A") + "8E");
  // At R 0 the extra bit is 16 here, not the 4 added on the drafting and analysis objects.
  EXPECT_EQ(p.HeaderFlags, r == 0 ? 20 : 4);
  EXPECT_EQ(Code(*product, 12, "ApplicativeSpecList"), sectioned ? "8085817C3DE8E41A" : "80852B0100E8F41A");
  EXPECT_EQ(Code(*product, 12, "ApplicativeNameList"), sectioned ? "81E8F412" : "81E9F41204");
  // From R 7 the list holds the string id of "ApplicativeNameList" itself.
  EXPECT_EQ(Value(*product, 12, "ApplicativeNameList"),
            sectioned ? "8281" + IdHex(*product, "ApplicativeNameList") + "FE" : "FEFE");
  // The record in the value below is a type record with five characters of text where TypeRecord
  // has an empty one. Its length is therefore 51 (33) instead of 46 (2E), and the helper cannot
  // build it. The text's length byte is the plain count 05, without the added one.
  EXPECT_EQ(Code(*product, 12, "MaterialLink"), "80872B0100E8D418");
  // The product's material container id and the feature, object 2.
  EXPECT_EQ(Value(*product, 12, "MaterialLink"),
            "81E533000000" "1103" "000000000000111846E91C3500000A53" "07000000" "05" "0009" "02000000"
            "054341544941" "0C" "00000000000000000000" "04" "00000000" "FE");
  // 82 is the number 1, the inheritance mode the fixture sets on the host material.
  EXPECT_EQ(Value(*product, 12, "Inheritance"), "82FE");
  EXPECT_EQ(Code(*product, 12, "Version"), r <= 4 ? "8032DB0000E8C41C" : "8058760000E8C41C");
  EXPECT_EQ(Code(*product, 12, "AsLink"), sectioned ? "80892B0100E8D41C" : "80892B0100E8C41C");
  EXPECT_EQ(Code(*product, 12, "Matrix"), sectioned ? "80952B0100E8F407" : "80952B0100E8E407");

  const SpecObjectRecord& e = Head(*product, 13);
  EXPECT_EQ(e.Kind, 7);
  EXPECT_EQ(e.ClassTag, "81");
  EXPECT_EQ(e.TypeDescriptor, TypeRecord(kMaterialExtDictionary, "02000000", "00000000") + "8F");
  EXPECT_EQ(Code(*product, 13, "PositionedMaterialLink"), "809C2B0100E8C01A");
  ASSERT_EQ(Body(*product, 13).Attributes.size(), 1u);
  // 8D is 12, the number of the positioned material this extension belongs to. The same byte
  // closes the type record of object 14, where it is link base + 9.
  EXPECT_EQ(Body(*product, 13).Attributes[0].TypeCode, "8DFE");

  // Extension list: the product's document identifier and object 1 + 1 (the root product).
  const SpecObjectRecord& x = Head(*product, 14);
  EXPECT_EQ(x.ClassTag, "81");
  EXPECT_EQ(x.Stamp1, "81");
  EXPECT_EQ(x.LinkField, "81");
  EXPECT_EQ(x.TypeDescriptor, TypeRecord(kObjectSpecsDictionary, "02000000", "00000000") + "8D");
  EXPECT_EQ(Code(*product, 14, "ListOfExtensions"), "80C5280300E8E01A");
  const std::string receiver = std::string("F6") + kProductId + "83";
  EXPECT_EQ(Body(*product, 14).Path,
            r <= 7 ? receiver + "FE" : TypeIdHex(*product, "CATSpecXMan") + receiver);
  ASSERT_EQ(Body(*product, 14).Attributes.size(), 1u);
  // 82 counts one extension and 8E is 13, the extension object just before this one. The separator
  // 81 that follows from R 7 is found in the value.
  EXPECT_EQ(Body(*product, 14).Attributes[0].TypeCode, "82818E");
  EXPECT_EQ(Body(*product, 14).Attributes[0].Value, sectioned ? "81FE" : "FE");
  if (r >= 9) {
    // The late type name comes first: inline, and the object's name then by id.
    EXPECT_EQ(x.TypeFlagsB, 12);
    EXPECT_EQ(x.SecondTypeName, std::optional<std::string>("CATSpecXMan"));
    EXPECT_FALSE(x.TypeName.has_value());
    EXPECT_EQ(x.NameId, static_cast<std::uint32_t>(product->FindProductMaterialString("CATSpecXMan")));
  } else {
    EXPECT_EQ(x.TypeName, std::optional<std::string>("CATSpecXMan"));
  }
  // The catalog, object 1, is left out of this check. The object number is streamed into the
  // message because the loop sets no trace.
  for (int number = 2; number <= 14; ++number) {
    EXPECT_EQ(PropertyRows(Object(*product, number)), CatalogProperties(r)) << number;
  }
}

// The values lie on both sides of the changes at R 4, 7, 8, 9 and 10. R 0 and R 3 are listed for
// their own flags, stamps and codes.
INSTANTIATE_TEST_SUITE_P(Releases, ProductMaterialObjectsTest, ::testing::Values(0, 1, 3, 4, 6, 7, 8, 9, 10, 18));

}  // namespace
