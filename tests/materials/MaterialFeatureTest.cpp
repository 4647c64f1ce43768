/*
 * Runs the part's material feature and extension writers and compares the whole stored record,
 * header and data part, with literal text. Each test builds a fresh part with links and a catalog,
 * so the object under test gets number 2. What it expects depends on shared state in the part: the
 * string table, the type list, the object list and the count of failed look-ups. An object's names
 * stand inline on first use and as ids afterwards, so the order of calls decides the bytes. Loops
 * over release indexes pin down where the format changes.
 */
#include "tests/materials/MaterialFixture.h"

#include "materials/MaterialSkeleton.h"

using namespace catv5::materials;
using namespace material_test;

namespace {

class MaterialFeatureTest : public MaterialTest {
protected:
  // A part with its catalog (object 1), ready for the feature as object 2.
  std::unique_ptr<CCatV5Part> CatalogPart(int release) {
    // The links must exist before anything else is written, because type records carry link
    // numbers counted back from their base. The catalog then fills the first string ids (52 and 53
    // at release 3), so leaving it out would shift the ids and object numbers the tests expect.
    auto part = LinkedPart(release);
    part->AddMaterialCatalog();
    return part;
  }
};

// 70.0 as a real.
constexpr const char* kReal70 = "E60000000000805140";
// "Rendering", "Drafting", "Analysis" inline.
constexpr const char* kNamesInline = "0A52656E646572696E67094472616674696E6709416E616C79736973";
// The leading byte is the character count plus one: 06 for the five letters of Steel, as 0A stands
// before the nine of Rendering.
constexpr const char* kSteelInline = "06537465656C";

// Holds just the 50-byte record. The link number that follows it in a descriptor depends on the
// part, so the tests append it themselves.
std::string FeatureRecord() { return NewTypeRecord({MaterialDictionary::Material, 5, "C2A6D63A"}); }

}  // namespace

// Nothing of the feature's own is registered yet at this point, so the type, the attribute names
// and their values must all appear as text.
TEST_F(MaterialFeatureTest, FirstFeatureAtRelease3) {
  auto part = CatalogPart(3);
  EXPECT_EQ(part->AddMaterialFeature("Steel"), 2);
  const SpecObjectRecord& h = Head(*part, 2);
  EXPECT_EQ(h.Kind, 0);
  EXPECT_EQ(h.ClassTag, "8032CCE739");
  EXPECT_EQ(h.Stamp1, kStamp);
  EXPECT_EQ(h.Stamp2, kStamp);
  // The short origin shows that the catalog already used the full one: the first time-stamped
  // object of the hour spells its origin out, and under the fixed clock the later ones fall in the
  // same hour.
  EXPECT_EQ(h.LinkField, kShortOrigin);
  EXPECT_EQ(h.LinkByte, 0);
  EXPECT_EQ(h.TypeName, "NewMaterial");
  EXPECT_EQ(h.DescriptorMode, 0xE5);
  // Small numbers are written as 0x81 plus the value, so link 14 becomes 8F. Mode E5 above
  // announces a full record, while FD announces just a type number.
  EXPECT_EQ(h.TypeDescriptor, FeatureRecord() + "8F");  // base - 4 = 14
  EXPECT_EQ(h.HeaderFlags, 5);
  EXPECT_EQ(h.ExtraHex, "80FFFFFFFF");
  EXPECT_EQ(h.InstanceNumber, 0u);
  EXPECT_EQ(h.ObjectId, 2u);
  EXPECT_EQ(h.TypeFlagsB, 0);
  EXPECT_EQ(AttributeRows(h.Attributes),
            (std::vector<std::string>{
                std::string("PixmapX|81E9D40704|") + kReal70 + "FE",
                "PixmapW|805E450000E8D41C|C7FE",
                std::string("PixmapY|81E8C407|") + kReal70 + "FE",
                "PixmapH|805F450000E8D41C|C7FE",
                "ApplicativeSpecList|8031CCE739E8E41A|FEFE",
                std::string("ApplicativeNameList|81E8F412|8481") + kNamesInline + "FE",
                std::string("Label|81E8D412|") + kSteelInline + "FE",
                "Comment|81E8D412|FEFE",
                "Version|8058760000E8C41C|D164FEFE",
            }));
  // After the catalog's two names: the type, the attribute names and the names of
  // their values, each right after its attribute.
  EXPECT_EQ(Strings(*part),
            (std::vector<std::string>{"catalogManager", "catalogLinks", "NewMaterial", "PixmapX", "PixmapW", "PixmapY",
                                      "PixmapH", "ApplicativeSpecList", "ApplicativeNameList", "Rendering", "Drafting",
                                      "Analysis", "Label", "Steel", "Comment", "Version"}));
  // The data part names its attribute by id alone, so the header must have registered that name
  // first. Its list holds 0x81 plus 3, 4 and 5, the three numbers after the feature's own,
  // although those objects are not in the list yet.
  const SpecObjectData& d = Body(*part, 2);
  EXPECT_EQ(d.ClassSlot, 16u);
  EXPECT_EQ(d.Path, "FE");
  // "ApplicativeSpecList" is id 59; the objects 3, 4 and 5.
  EXPECT_EQ(AttributeRows(d.Attributes), (std::vector<std::string>{"#59|8481|848586FE"}));
  EXPECT_EQ(PropertyRows(Object(*part, 2)), CatalogPropertyRows(3));
  EXPECT_EQ(part->FindMaterialTypeName("NewMaterial"), 1);
  // Zero misses means that each name looked up by id had been registered before. A wrong order of
  // writing would show here even if the call itself succeeded.
  EXPECT_EQ(part->m_materialLookupMisses, 0);
}

TEST_F(MaterialFeatureTest, SecondFeatureWithTheSameNameGoesById) {
  auto part = CatalogPart(3);
  part->AddMaterialFeature("Steel");
  EXPECT_EQ(part->AddMaterialFeature("Steel"), 3);
  const SpecObjectRecord& h = Head(*part, 3);
  EXPECT_EQ(h.TypeName, std::nullopt);
  // NewMaterial is the third string, so its id is 52 + 2 = 54. Its type was the first one
  // registered, and number 1 gives the descriptor 82.
  EXPECT_EQ(h.NameId, 54u);
  EXPECT_EQ(h.DescriptorMode, 0xFD);
  EXPECT_EQ(h.TypeDescriptor, "82");
  EXPECT_EQ(h.LinkField, kShortOrigin);
  // Names by id: Rendering 61, Drafting 62, Analysis 63 (3D 3E 3F), Steel 65 (41).
  EXPECT_EQ(AttributeRows(h.Attributes),
            (std::vector<std::string>{
                std::string("#55|81E9D40704|") + kReal70 + "FE",
                "#56|805E450000E8D41C|C7FE",
                std::string("#57|81E8C407|") + kReal70 + "FE",
                "#58|805F450000E8D41C|C7FE",
                "#59|8031CCE739E8E41A|FEFE",
                "#60|81E8F412|84813D3E3FFE",
                "#64|81E8D412|41FE",
                "#66|81E8D412|FEFE",
                "#67|8058760000E8C41C|D164FEFE",
            }));
  // The list follows the object's own number: object 3 names 4, 5 and 6, written 85 86 87. Whoever
  // adds a feature has to append its three companions directly after it for these numbers to fit.
  EXPECT_EQ(AttributeRows(Body(*part, 3).Attributes), (std::vector<std::string>{"#59|8481|858687FE"}));
  EXPECT_EQ(part->GetMaterialStringCount(), 16);  // nothing listed again below R 7
}

TEST_F(MaterialFeatureTest, SectionedReleasesListTheNamesAgain) {
  // From release index 7 a value's name is registered before its attribute is written, so even the
  // first feature refers to its names by id: 61 to 63 are 3D 3E 3F, and 65 is 41.
  auto part = CatalogPart(7);
  EXPECT_EQ(part->AddMaterialFeature("Steel"), 2);
  const SpecObjectRecord& h = Head(*part, 2);
  EXPECT_EQ(h.ExtraHex, "");
  EXPECT_EQ(h.InstanceNumber, 1u);
  EXPECT_EQ(AttributeRows(h.Attributes),
            (std::vector<std::string>{
                std::string("PixmapX|81E9D40704|") + kReal70 + "FE",
                "PixmapW|8018510000E8D41C|C7FE",
                std::string("PixmapY|8053D30000E8C407|") + kReal70 + "FE",
                "PixmapH|8019510000E8D41C|C7FE",
                "ApplicativeSpecList|8056837C3DE8E41A|FEFE",
                "ApplicativeNameList|81E8F412|84813D3E3FFE",
                "Label|81E8D412|41FE",
                "Comment|81E8D412|FEFE",
                "Version|8058760000E8C41C|D164FEFE",
            }));
  // The applicative names and the label's name come before their attributes.
  EXPECT_EQ(Strings(*part),
            (std::vector<std::string>{"catalogManager", "catalogLinks", "", "NewMaterial", "PixmapX", "PixmapW",
                                      "PixmapY", "PixmapH", "ApplicativeSpecList", "Rendering", "Drafting", "Analysis",
                                      "ApplicativeNameList", "Steel", "Label", "Comment", "Version"}));
  const SpecObjectData& d = Body(*part, 2);
  EXPECT_EQ(d.ClassSlot, 16u);
  EXPECT_EQ(d.Path, "FE");
  // One more table entry ahead of NewMaterial moves ApplicativeSpecList from id 59 to 60. Each
  // object number in the list is now followed by 81.
  EXPECT_EQ(AttributeRows(d.Attributes), (std::vector<std::string>{"#60|8481|848185818681FE"}));
  EXPECT_TRUE(Object(*part, 2).Properties.empty());

  // The second material lists the four names again and refers to their first ids.
  part->AddMaterialFeature("Steel");
  // 17 entries after the first material plus the four repeated names make 21. A look-up finds the
  // earliest entry, which is why the ids below stay the same.
  EXPECT_EQ(part->GetMaterialStringCount(), 21);
  EXPECT_EQ(Head(*part, 3).Attributes.at(5).Value, "84813D3E3FFE");
  EXPECT_EQ(Head(*part, 3).Attributes.at(6).Value, "41FE");
}

TEST_F(MaterialFeatureTest, VersionDataPartAndLateTypeByRelease) {
  struct Case {
    int r;
    const char* versionHex;
    std::uint32_t versionNumber;
    std::uint32_t slot;
    const char* dataHex;
  };
  // The changes fall at three places: from 4 the version moves from the extra bytes to the
  // instance number, from 8 the slot is fixed and the data part starts with the type number, and
  // from 9 the late type appears. The indexes on both sides of each step are listed.
  const Case cases[] = {{0, "80FFFFFFFF", 0, 16, "FE"}, {2, "80FFFFFFFF", 0, 16, "FE"}, {3, "80FFFFFFFF", 0, 16, "FE"},
                        {4, "", 1, 16, "FE"},           {6, "", 1, 16, "FE"},           {7, "", 1, 16, "FE"},
                        {8, "", 1, 2, "82"},            {9, "", 1, 2, "82"},            {10, "", 1, 2, "82"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = CatalogPart(c.r);
    part->AddMaterialFeature("Steel");
    const SpecObjectRecord& h = Head(*part, 2);
    EXPECT_EQ(h.ExtraHex, c.versionHex);
    EXPECT_EQ(h.InstanceNumber, c.versionNumber);
    EXPECT_EQ(Body(*part, 2).ClassSlot, c.slot);
    EXPECT_EQ(Body(*part, 2).Path, c.dataHex);
    EXPECT_EQ(PropertyRows(Object(*part, 2)), CatalogPropertyRows(c.r));
    EXPECT_EQ(h.TypeFlagsA, 0);
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 12 : 0);
    EXPECT_EQ(h.SecondTypeName, c.r >= 9 ? std::optional<std::string>("MaterialFeature") : std::nullopt);
    if (c.r >= 9) {
      // The late type is registered before the type name.
      EXPECT_EQ(part->FindMaterialString("MaterialFeature"), 56);
      EXPECT_EQ(part->FindMaterialString("NewMaterial"), 57);
    }
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(MaterialFeatureTest, LabelForms) {
  // 48 characters is the longest name with a one-byte length, 48 + 1 = 0x31. With 49 the form
  // becomes 00 and a four-byte little-endian count without the added one, so 31 appears again with
  // another meaning.
  std::string name48(48, 'x');
  std::string name49(49, 'y');
  std::string hex48, hex49;
  for (int i = 0; i < 48; ++i) hex48 += "78";
  for (int i = 0; i < 49; ++i) hex49 += "79";
  struct Case {
    const char* name;
    std::string label;
  };
  const Case cases[] = {
      {nullptr, "0D4E6577204D6174657269616CFE"},  // "New Material"
      {name48.c_str(), "31" + hex48 + "FE"},
      {name49.c_str(), "0031000000" + hex49 + "FE"},
  };
  for (const Case& c : cases) {
    auto part = CatalogPart(3);
    part->AddMaterialFeature(c.name);
    // Index 6 is the Label attribute in the order the feature writes them.
    EXPECT_EQ(Head(*part, 2).Attributes.at(6).Value, c.label);
  }
}

TEST_F(MaterialFeatureTest, ExtensionListByRelease) {
  // Names the receiving object by the container identifier and its number, 0x81 + 9 = 8A.
  const std::string receiver = std::string("F6") + kPartId + "8A";  // object 9
  struct Case {
    int r;
    const char* listCode;
    std::uint32_t slot;
    std::string dataHex;
    const char* dataValue;
  };
  // Key 15 is the first material class slot at R 0..7: 52 + 16.
  const Case cases[] = {
      {0, "8008390000E8E01A", 68, receiver + "FE", "FE"},  {3, "8008390000E8E01A", 68, receiver + "FE", "FE"},
      {6, "8008390000E8E01A", 68, receiver + "FE", "FE"},  {7, "80C5280300E8E01A", 68, receiver + "FE", "81FE"},
      {8, "80C5280300E8E01A", 18, "82" + receiver, "81FE"}, {9, "80C5280300E8E01A", 18, "82" + receiver, "81FE"},
      {10, "80C5280300E8E01A", 18, "82" + receiver, "81FE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = CatalogPart(c.r);
    // This call returns 0 and not an object number, so the size of the list has to show that an
    // object was appended. The assertion stops the test before the accessors below index a missing
    // entry.
    EXPECT_EQ(part->AddMaterialExtensions(9), 0);
    ASSERT_EQ(part->m_materialSpecObjects.size(), 2u);
    const SpecObjectRecord& h = Head(*part, 2);
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.ClassTag, "8035CCE739");
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "8008734749");
    EXPECT_EQ(h.LinkField, "80683DD14B");
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.LinkText, "");
    EXPECT_EQ(h.TypeName, "CATSpecXMan");
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, NewTypeRecord({MaterialDictionary::ObjectSpecs, 2, "00000000"}) + "8E");  // base - 5
    EXPECT_EQ(h.HeaderFlags, 5);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 2u);
    EXPECT_EQ(AttributeRows(h.Attributes), (std::vector<std::string>{std::string("ListOfExtensions|") + c.listCode + "|FEFEFE"}));
    const int specXMan = part->FindMaterialString("CATSpecXMan");
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 12 : 0);
    // The late type equals the object's own name, which is registered by then, so the header
    // carries its id and no second text.
    EXPECT_EQ(h.TypeNameId, c.r >= 9 ? static_cast<std::uint32_t>(specXMan) : 0u);
    EXPECT_EQ(h.SecondTypeName, std::nullopt);

    const SpecObjectData& d = Body(*part, 2);
    EXPECT_EQ(d.ClassSlot, c.slot);
    EXPECT_EQ(d.Path, c.dataHex);
    // The object before it is the catalog: 8281 and 1.
    const int list = part->FindMaterialString("ListOfExtensions");
    EXPECT_EQ(AttributeRows(d.Attributes),
              (std::vector<std::string>{"#" + std::to_string(list) + "|828182|" + c.dataValue}));
    EXPECT_EQ(PropertyRows(Object(*part, 2)), CatalogPropertyRows(c.r));
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}
