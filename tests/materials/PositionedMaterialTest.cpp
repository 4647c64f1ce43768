/*
 * Pins the header fields and hex text written for the objects that place a material: the
 * positioned material, its extension and the rendering variant. A test takes a part with its
 * links, adds the catalog as object 1, calls one of the writers and compares the new object with
 * what its release index calls for. A new object is numbered by its place in the list and refers
 * to its neighbours by numbers worked out from its own, so the order in which objects are appended
 * is part of what is tested.
 */
#include "tests/materials/MaterialFixture.h"

#include "core/document/SpecValueEncoders.h"

using namespace catv5::materials;
using namespace material_test;

namespace {

class PositionedMaterialTest : public MaterialTest {
protected:
  // A part with its catalog (object 1) and the positioned material of feature 2 as object 2.
  std::unique_ptr<CCatV5Part> PositionedPart(int release, int inheritance) {
    // The catalog must go in first, or the positioned material would become object 1. The 2 passed
    // below is the number of the feature to link to, not of the object being created. No such
    // feature is in the list here; the writer stores the number as given.
    auto part = LinkedPart(release);
    part->AddMaterialCatalog();
    EXPECT_EQ(part->AddPositionedMaterial(2, inheritance), 0);
    return part;
  }
};

// The link to material feature 2: the length 51 of what follows up to the
// final FE, 11 03, the part's material container id, 7, 05 00 09, f, "CATIA".
constexpr const char* kMaterialLinkOfFeature2 =
    "81E5"
    "33000000"
    "1103"
    "0000000000001220460124670000138E"
    "07000000"
    "05"
    "0009"
    "02000000"
    "054341544941"
    "0C"
    "00000000000000000000"
    "04"
    "00000000"
    "FE";

// E7 is the one-byte form of 1.0 and E8 that of 0.0. The three origin values take E6 and the eight
// bytes of a little-endian double, so 25.0 becomes E6 0000000000003940.
constexpr const char* kMatrix =
    "8D81E7E8E8E8E7E8E8E8E7E62485166F6B182340E66232AF21E76E2240E60000000000003940FEFE";

}  // namespace

TEST_F(PositionedMaterialTest, TheMatrixConstants) {
  // Twelve reals: the identity's nine direction entries, then the three origin values.
  std::string expected = "8D81";
  for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 9.547694655894311, 9.21660714400895, 25.0}) {
    expected += EncodeRealHex(v);
  }
  // Rebuilding the constant with EncodeRealHex ties the literal to the encoder, so the release
  // cases below can compare plain text.
  EXPECT_EQ(expected + "FEFE", kMatrix);
  // Two hex digits per byte: 81E5 and the length field take 6 bytes, the counted part 51 (0x33)
  // and the closing FE one, 116 characters in all.
  EXPECT_EQ(std::string(kMaterialLinkOfFeature2).size(), 2u * (6 + 51 + 1));
}

TEST_F(PositionedMaterialTest, PositionedMaterialByRelease) {
  // The columns change at different indexes, so a row can't be copied from its neighbour
  // unchecked. The level drops from 20 to 4 after index 0, the "Version" code changes at 5 and
  // again at 6, the other four codes at 7, the slot at 8, and the data text at both 7 and 8.
  struct Case {
    int r;
    std::uint8_t level;
    const char* specList;
    const char* materialLink;
    const char* version;
    const char* asLink;
    const char* matrix;
    std::uint32_t slot;
    const char* dataHex;
  };
  // Key 13 is the first material class slot up to R 7: 52 + 16. The extension is object 3.
  const Case cases[] = {
      {0, 20, "80F4380000E8F41A", "80F6380000E8D418", "80F7380000E8C41C", "80F8380000E8C41C", "8004390000E8E407", 68, "84FEFE"},
      {2, 4, "80F4380000E8F41A", "80F6380000E8D418", "80F7380000E8C41C", "80F8380000E8C41C", "8004390000E8E407", 68, "84FEFE"},
      {3, 4, "80F4380000E8F41A", "80F6380000E8D418", "80F7380000E8C41C", "80F8380000E8C41C", "8004390000E8E407", 68, "84FEFE"},
      {4, 4, "80F4380000E8F41A", "80F6380000E8D418", "80F7380000E8C41C", "80F8380000E8C41C", "8004390000E8E407", 68, "84FEFE"},
      {5, 4, "80F4380000E8F41A", "80F6380000E8D418", "802DDB0000E8D41C", "80F8380000E8C41C", "8004390000E8E407", 68, "84FEFE"},
      {6, 4, "80F4380000E8F41A", "80F6380000E8D418", "8058760000E8C41C", "80F8380000E8C41C", "8004390000E8E407", 68, "84FEFE"},
      {7, 4, "8015690000E8E41A", "80872B0100E8D418", "8058760000E8C41C", "80892B0100E8C41C", "80952B0100E8E407", 68, "84FE"},
      {8, 4, "8015690000E8E41A", "80872B0100E8D418", "8058760000E8C41C", "80892B0100E8C41C", "80952B0100E8E407", 18, "8284"},
      {9, 4, "8015690000E8E41A", "80872B0100E8D418", "8058760000E8C41C", "80892B0100E8C41C", "80952B0100E8E407", 18, "8284"},
      {10, 4, "8015690000E8E41A", "80872B0100E8D418", "8058760000E8C41C", "80892B0100E8C41C", "80952B0100E8E407", 18, "8284"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = PositionedPart(c.r, 0);
    const SpecObjectRecord& h = Head(*part, 2);
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.ClassTag, "8033CCE739");
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "8008734749");
    EXPECT_EQ(h.LinkField, "80663DD14B");
    EXPECT_EQ(h.TypeName, "PositionedMaterial");
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, NewTypeRecord({MaterialDictionary::Material, 6, "C2A6D63A"}) + "8F");  // base - 4
    EXPECT_EQ(h.HeaderFlags, c.level);
    EXPECT_EQ(h.ObjectId, 2u);
    EXPECT_EQ(AttributeRows(h.Attributes),
              (std::vector<std::string>{
                  std::string("ApplicativeSpecList|") + c.specList + "|FEFE",
                  "ApplicativeNameList|81E9F41204|FEFE",
                  std::string("MaterialLink|") + c.materialLink + "|" + kMaterialLinkOfFeature2,
                  "Inheritance|C8E9D41C04|81FE",
                  std::string("Version|") + c.version + "|D164FE",
                  std::string("AsLink|") + c.asLink + "|81FE",
                  "FreeSpace01|CDE9D41C04|FEFE",
                  "FreeSpace02|CFE9D41C04|FEFE",
                  std::string("Matrix|") + c.matrix + "|" + kMatrix,
              }));
    EXPECT_EQ(h.TypeFlagsA, 0);
    // From index 9 the header also carries a type flag and the string id of its type name; below
    // that both are 0.
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 4 : 0);
    EXPECT_EQ(h.SecondTypeName, std::nullopt);
    EXPECT_EQ(h.TypeNameId,
              c.r >= 9 ? static_cast<std::uint32_t>(part->FindMaterialString("PositionedMaterial")) : 0u);
    EXPECT_EQ(Body(*part, 2).ClassSlot, c.slot);
    // The 84 in each of these texts is 0x81 + 3, the number of an object not yet in the list. The
    // extension therefore has to be appended directly after the positioned material.
    EXPECT_EQ(Body(*part, 2).Path, c.dataHex);
    EXPECT_TRUE(Body(*part, 2).Attributes.empty());
    EXPECT_EQ(PropertyRows(Object(*part, 2)), CatalogPropertyRows(c.r));
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(PositionedMaterialTest, InheritanceAndFeatureNumber) {
  const struct {
    int mode;
    // The values show the integer forms: 0 and 1 fit in one byte as 0x81 plus the value, 100 takes
    // D1 and the byte 64, and -1 takes 80 and four bytes. FE closes each one.
    const char* value;
  } cases[] = {{0, "81FE"}, {1, "82FE"}, {100, "D164FE"}, {-1, "80FFFFFFFFFE"}};
  for (const auto& c : cases) {
    auto part = PositionedPart(3, c.mode);
    EXPECT_EQ(Head(*part, 2).Attributes.at(3).Value, c.value);
  }
  auto part = LinkedPart(3);
  part->AddMaterialCatalog();
  // Four different bytes make the byte order visible, which a small number such as 2 would show
  // less clearly.
  part->AddPositionedMaterial(0x01020304, 0);
  // f after "0009" as four little-endian bytes.
  EXPECT_EQ(Head(*part, 2).Attributes.at(2).Value.substr(62, 8), "04030201");
}

TEST_F(PositionedMaterialTest, ExtensionNumbered30) {
  struct Case {
    int r;
    const char* linkCode;
    std::uint32_t slot;
    const char* dataHex;
  };
  // Key 14 is the first material class slot: 52 + 16.
  const Case cases[] = {{0, "800A390000E8C01A", 68, "A0FE"},  {6, "800A390000E8C01A", 68, "A0FE"},
                        {7, "809C2B0100E8C01A", 68, "A0FE"},  {8, "809C2B0100E8C01A", 18, "82A0"},
                        {9, "809C2B0100E8C01A", 18, "82A0"},  {10, "809C2B0100E8C01A", 18, "82A0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = LinkedPart(c.r);
    // The catalog is object 1, and 28 empty entries after it bring the list to 29, so the
    // extension becomes number 30.
    part->AddMaterialCatalog();
    while (part->m_materialSpecObjects.size() < 29) part->m_materialSpecObjects.push_back(std::make_unique<SpecObjectEntry>());
    EXPECT_EQ(part->AddPositionedMaterialExtension(), 0);
    ASSERT_EQ(part->m_materialSpecObjects.size(), 30u);
    const SpecObjectRecord& h = Head(*part, 30);
    EXPECT_EQ(h.Kind, 7);
    EXPECT_EQ(h.ClassTag, "8034CCE739");
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "8008734749");
    EXPECT_EQ(h.LinkField, "80673DD14B");
    EXPECT_EQ(h.TypeName, "PositionedMaterialExtension");
    // The closing 90 is one above the 8F of the positioned material, so this type refers to the
    // next link, base - 3.
    EXPECT_EQ(h.TypeDescriptor, NewTypeRecord({MaterialDictionary::MaterialExtension, 2, "00000000"}) + "90");
    EXPECT_EQ(h.HeaderFlags, 5);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 30u);
    EXPECT_EQ(h.TypeFlagsA, c.r >= 9 ? 6 : 0);
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 12 : 0);
    EXPECT_EQ(AttributeRows(h.Attributes),
              (std::vector<std::string>{std::string("PositionedMaterialLink|") + c.linkCode + "|FEFEFE"}));
    const SpecObjectData& d = Body(*part, 30);
    EXPECT_EQ(d.ClassSlot, c.slot);
    // A0 is 0x81 + 31, the object after the extension, which in a full group is "CATSpecXMan".
    EXPECT_EQ(d.Path, c.dataHex);
    const int link = part->FindMaterialString("PositionedMaterialLink");
    // 9E is 0x81 + 29, the object just before the extension. The link back holds only if that
    // object is the positioned material, so nothing may be appended between the two.
    EXPECT_EQ(AttributeRows(d.Attributes), (std::vector<std::string>{"#" + std::to_string(link) + "|9EFE|"}));
    EXPECT_EQ(PropertyRows(Object(*part, 30)), CatalogPropertyRows(c.r));
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(PositionedMaterialTest, RenderingPositionedMaterial) {
  // These indexes lie on both sides of the changes at 7, 8 and 9 seen in the other two objects.
  // Here the attribute codes, the slot and the data text stay the same throughout, and only the
  // type flag and the catalog properties depend on the release.
  for (int r : {3, 7, 8, 9}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = LinkedPart(r);
    part->AddMaterialCatalog();
    while (part->m_materialSpecObjects.size() < 3) part->m_materialSpecObjects.push_back(std::make_unique<SpecObjectEntry>());
    EXPECT_EQ(part->AddRenderingPositionedMaterial(), 0);
    // Three entries come first, so the new object is number 4.
    const SpecObjectRecord& h = Head(*part, 4);
    EXPECT_EQ(h.ClassTag, "81");
    EXPECT_EQ(h.LinkField, "81");
    EXPECT_EQ(h.TypeName, "RenderingPositionedMaterial");
    EXPECT_EQ(h.TypeDescriptor, NewTypeRecord({MaterialDictionary::Material, 8, "4FD3C136"}) + "8F");
    EXPECT_EQ(h.HeaderFlags, 4);
    EXPECT_EQ(AttributeRows(h.Attributes),
              (std::vector<std::string>{"Matrix|80A56D0000E8E40701|FEFE", "Type|809F6D0000E8D41C0184|FE",
                                        "MaterialLink|80A26D0000E8C41801|FEFEFE"}));
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 4 : 0);
    EXPECT_EQ(Body(*part, 4).ClassSlot, 68u);
    // The leading 82 is 0x81 + 1, where 1 is the object's own number less three.
    EXPECT_EQ(Body(*part, 4).Path, "82FE40FD83403AFD833AFE");  // r - 3 = 1
    EXPECT_EQ(PropertyRows(Object(*part, 4)), CatalogPropertyRows(r));
  }
}
