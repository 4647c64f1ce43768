/*
 * Checks how material literals are added to a part and how the bodies' feature lists refer to them
 * at save time. AddMaterialLink appends a literal object after the fourteen set-up objects, and
 * CompleteBodyFeatureLists then writes the list, the result and the material link into the body's
 * data part. The tests feed that second step by filling m_bodyFeatureLists, m_bodies and
 * m_bodyMaterialObjects before the call. In the expected hex a small object or type-name id is
 * written as the number plus 0x81, so object 15 reads 90, and a list opens with its length coded
 * the same way.
 */
#include "tests/part/features/SetupFixture.h"

#include <map>

#include "catv5/K7RMaterial.h"
#include "part/SpecStream.h"
#include "part/features/FeatureTemplates.h"

using namespace setup_test;

namespace {

// Expected up to release index 12. The cases append 8A at indexes up to 10 and a closing FE at 0
// and 5; from 13 the long form stands without a suffix.
constexpr const char* kMaterialDescriptor =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C00000000000000000000046EA95E36";
constexpr const char* kMaterialLongDescriptor =
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000023000C000000000000000000000400000000";

// Ids count from 1, so object 15 sits at index 14. The fixture's Entry gives a const reference,
// through which a header cannot be changed.
SpecObjectEntry& MutableEntry(CCatV5Part& part, int id) { return *part.m_partSpecObjects.at(id - 1); }

// With this late type on a body, CompleteBodyFeatureLists adds a MaterialLiteral link to its data
// part; bodies left untagged get no such row.
void TagWithMaterial(CCatV5Part& part, int id) {
  MutableEntry(part, id).Header->LateTypeMode = 0x82;
  MutableEntry(part, id).Header->LateTypeName = "MaterialDataCont";
}

}  // namespace

TEST_F(SetupTest, TheFirstMaterialLiteral) {
  struct Case {
    int r;
    std::string descriptor;
    std::uint32_t code;
  };
  // The compact cases expect catalogue code 0 although their descriptor carries the 8A suffix;
  // from index 7 the code is 9, with or without a suffix.
  const Case cases[] = {{0, std::string(kMaterialDescriptor) + "8AFE", 0}, {5, std::string(kMaterialDescriptor) + "8AFE", 0},
                        {7, std::string(kMaterialDescriptor) + "8A", 9},    {10, std::string(kMaterialDescriptor) + "8A", 9},
                        {11, kMaterialDescriptor, 9},                        {12, kMaterialDescriptor, 9},
                        {13, kMaterialLongDescriptor, 9},                    {18, kMaterialLongDescriptor, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    EXPECT_EQ(part->AddMaterialLink(9, "Steel", 1), 15);
    const SpecObjectRecord& h = Header(*part, 15);
    EXPECT_EQ(h.Kind, 2);
    EXPECT_EQ(h.TypeName, "Material");
    EXPECT_EQ(h.ClassTag, "8036CCE739");
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "81");
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 246);
    EXPECT_EQ(h.LinkText, "0000000000001220460124670000138E");
    EXPECT_EQ(h.SecondTypeName, c.r >= 9 ? std::optional<std::string>("String") : std::nullopt);
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(h.ObjectId, 15u);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, c.descriptor);
    EXPECT_EQ(h.TypeCatalogue, c.code);
    // The nine set-up types hold ids 1 to 9, so Material becomes the tenth type name whatever the
    // release.
    EXPECT_EQ(h.TypeNameId, 10u);
    EXPECT_EQ(h.LiteralHex, "849382FE");
    EXPECT_EQ(h.LiteralText, "Steel");
    EXPECT_EQ(part->FindPartSpecObjectName("Material"), 10);
    EXPECT_GE(part->FindPartSpecName("Material"), 0);
    std::vector<std::string> properties;
    // Dated properties are expected up to index 6 only, yet PropertyCount is 0x84 with and without
    // them.
    if (c.r <= 6) properties = {"CreationDate|81", std::string("Identifier|") + (c.r == 0 ? "81" : "8F"),
                                std::string("OwnerName|") + (c.r == 0 ? "81" : "8F")};
    EXPECT_EQ(Rows(Entry(*part, 15).Properties), properties);
    EXPECT_EQ(Entry(*part, 15).PropertyCount, 0x84);
  }
}

// A second literal does not repeat the descriptor: mode FD and 8B (10 + 0x81) point back to type
// name 10. Up to index 6 the FE that ended the first literal's descriptor now leads LiteralHex. A
// null name gives "New Material".
TEST_F(SetupTest, LaterMaterialLiteralsReferBack) {
  for (int r : {5, 8}) {
    auto part = SetUpPart(r, 2);
    part->AddMaterialLink(9, "Steel", 1);
    EXPECT_EQ(part->AddMaterialLink(9, nullptr, 0), 16);
    const SpecObjectRecord& h = Header(*part, 16);
    EXPECT_EQ(h.DescriptorMode, 0xFD);
    EXPECT_EQ(h.TypeDescriptor, "8B");
    EXPECT_EQ(h.TypeCatalogue, 0u);
    EXPECT_EQ(h.TypeNameId, 10u);
    EXPECT_EQ(h.LiteralHex, r <= 6 ? "FE849382FE" : "849382FE");
    EXPECT_EQ(h.LiteralText, "New Material");
  }
}

TEST_F(SetupTest, TheMaterialLiteralDataPartByReleaseAndOwnerFlag) {
  struct Case {
    int r;
    std::uint8_t flag;
    std::uint32_t slot;
    const char* path;
  };
  // The path is built from the owner, 8A for object 9, then 83 for flag 1 or FE for flag 0. Below
  // index 7 a closing FE follows, as in 8A83FE; from index 8 the type-name reference 8B comes
  // first, as in 8B8A83, and the slot changes to 82.
  const Case cases[] = {{3, 1, 164, "8A83FE"}, {6, 0, 164, "8AFEFE"}, {7, 1, 164, "8A83"},
                        {7, 0, 164, "8AFE"},   {8, 1, 82, "8B8A83"},  {18, 0, 82, "8B8AFE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r) + " flag " + std::to_string(c.flag));
    auto part = SetUpPart(c.r, 2);
    part->AddMaterialLink(9, "Steel", c.flag);
    EXPECT_EQ(Data(*part, 15).ClassSlot, c.slot);
    EXPECT_EQ(Data(*part, 15).Path, c.path);
    EXPECT_TRUE(Data(*part, 15).Attributes.empty());
  }
}

// Valid owners here are 1 to 14. A refused call must leave no trace: no object is added and the
// type name "Material" is not registered.
TEST_F(SetupTest, AMaterialLiteralNeedsAnOwnerOfThePart) {
  auto part = SetUpPart(5, 2);
  EXPECT_EQ(part->AddMaterialLink(0, "x", 1), -1);
  EXPECT_EQ(part->AddMaterialLink(15, "x", 1), -1);
  EXPECT_EQ(part->m_partSpecObjects.size(), 14u);
  EXPECT_EQ(part->FindPartSpecObjectName("Material"), -1);
}

TEST_F(SetupTest, BodyListsWithoutMaterials) {
  for (int r : {3, 7}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    const int a = part->AddMaterialLink(9, "a", 0);  // two features with a known class tag
    const int b = part->AddMaterialLink(9, "b", 0);
    // List 0 and body 1 both belong to the main body, object 9.
    part->m_bodyFeatureLists[0] = {a, b};
    part->m_bodies[1].second = 1;  // the body holds a solid
    EXPECT_EQ(part->CompleteBodyFeatureLists(), 0);
    const std::string tag = r >= 7 ? "8036CCE739" : "";
    // Two entries give 83, then 90 and 91 for objects 15 and 16, each followed by its class tag
    // from index 7. With a solid present, ResultOUT names the first entry, and FE closes the last
    // attribute.
    EXPECT_EQ(Rows(Data(*part, 9).Attributes),
              (std::vector<std::string>{"_FtrList|8381|90" + tag + "91" + tag, "ResultOUT|90|FE"}));
    EXPECT_EQ(Data(*part, 9).Path, "8383");
    EXPECT_EQ(part->FindPartSpecObjectName("Material"), 10);
    EXPECT_EQ(part->m_partSpecObjects.size(), 16u);  // no literal of its own
  }
}

TEST_F(SetupTest, BodyListsByKindAndEmptyLists) {
  // A part body without a solid closes its list; an empty list closes the class text below index 7.
  for (int r : {0, 6, 7}) {
    auto part = SetUpPart(r, 2);
    part->AddHybridBody(nullptr, 0, 0);  // body 2, object 15, empty
    part->m_bodyFeatureLists[0] = {part->AddMaterialLink(9, "f", 0)};  // 16
    EXPECT_EQ(part->CompleteBodyFeatureLists(), 0);
    EXPECT_EQ(Rows(Data(*part, 9).Attributes),
              (std::vector<std::string>{std::string("_FtrList|8281|91") + (r >= 7 ? "8036CCE739" : "") + "FE"}));
    EXPECT_TRUE(Data(*part, 15).Attributes.empty());
    EXPECT_EQ(Data(*part, 15).Path, r <= 6 ? "8383FE" : "8383");
  }
  auto hybrid = SetUpPart(5, 1);
  // Object 13 reads 8E. No solid means no ResultOUT row, so FE falls on the list itself.
  hybrid->m_bodyFeatureLists[0] = {13};
  EXPECT_EQ(hybrid->CompleteBodyFeatureLists(), 0);
  EXPECT_EQ(Rows(Data(*hybrid, 9).Attributes), (std::vector<std::string>{"_FtrList|8281|8EFE"}));
}

// ResultOUT must skip the body's own material literal when that heads the list, so it names 16
// (91) rather than 15 (90). The closing FE moves to the MaterialLiteral row, now the last one.
TEST_F(SetupTest, TheResultIsTheSecondEntryWhenTheFirstIsTheMaterial) {
  auto part = SetUpPart(3, 2);
  const int material = part->AddMaterialLink(9, "m", 1);  // 15
  const int solid = part->AddMaterialLink(9, "s", 0);     // 16
  TagWithMaterial(*part, 9);
  part->m_bodyMaterialObjects[9] = material;
  part->m_bodyFeatureLists[0] = {material, solid};
  part->m_bodies[1].second = 1;
  EXPECT_EQ(part->CompleteBodyFeatureLists(), 0);
  EXPECT_EQ(Rows(Data(*part, 9).Attributes),
            (std::vector<std::string>{"_FtrList|8381|9091", "ResultOUT|91|", "MaterialLiteral|90|FE"}));

  // With the material object alone, the result is that object.
  auto single = SetUpPart(3, 2);
  const int only = single->AddMaterialLink(9, "m", 1);
  TagWithMaterial(*single, 9);
  single->m_bodyMaterialObjects[9] = only;
  single->m_bodyFeatureLists[0] = {only};
  single->m_bodies[1].second = 1;
  EXPECT_EQ(single->CompleteBodyFeatureLists(), 0);
  EXPECT_EQ(Rows(Data(*single, 9).Attributes),
            (std::vector<std::string>{"_FtrList|8281|90", "ResultOUT|90|", "MaterialLiteral|90|FE"}));
}

// The body is tagged but has no entry in m_bodyMaterialObjects, so the link holds 80 and four FF
// bytes, which is -1, instead of an object reference.
TEST_F(SetupTest, AnUnmappedMaterialTagLinksToMinusOne) {
  auto part = SetUpPart(8, 1);
  TagWithMaterial(*part, 9);
  part->m_bodyFeatureLists[0] = {part->AddMaterialLink(9, "f", 0)};  // 15
  EXPECT_EQ(part->CompleteBodyFeatureLists(), 0);
  EXPECT_EQ(Rows(Data(*part, 9).Attributes),
            (std::vector<std::string>{"_FtrList|8281|908036CCE739", "MaterialLiteral|80FFFFFFFF|FE"}));
}

TEST_F(SetupTest, PendingMaterialsAreWrittenByTheMaterialWriter) {
  // The default material has to be in place before BuildPartSpec, which queues it for the main
  // body; SetUpPart would build too early.
  auto part = NewPart(5, 2);
  auto* material = new K7RMaterial();
  material->name = HostText("Steel");
  part->m_defaultBodyProps.material = material;
  part->BuildPartSpec();
  part->m_bodyMaterials[2] = catv5::features::MakeBodyMaterialCopy(*material);  // the part's own material
  ASSERT_EQ(part->m_bodyMaterials.size(), 2u);
  EXPECT_EQ(part->CompleteBodyFeatureLists(), 0);
  EXPECT_TRUE(part->m_bodyMaterials.empty());
  // The part's literal (15), then the main body's (16).
  EXPECT_EQ(part->m_partSpecObjects.size(), 16u);
  EXPECT_EQ(part->m_partMaterialLiteralId, 15);
  // The keys are owner object ids: 2 is the part root and 9 the main body.
  EXPECT_EQ(part->m_bodyMaterialObjects, (std::map<int, int>{{2, 15}, {9, 16}}));
  // Two isotropic groups: the catalog once, then per material the feature, the
  // rendering, drafting and analysis objects, the pattern, five parameters, the
  // positioned material, its extension and the extension list.
  EXPECT_EQ(part->m_materialSpecObjects.size(), 1u + 2u * 13u);
  EXPECT_EQ(part->m_linkKinds, (std::vector<int>{4}));
  EXPECT_EQ(part->m_linkEntries.size(), 8u);
  // The tagged body lists its literal and links to it.
  EXPECT_EQ(Rows(Data(*part, 9).Attributes), (std::vector<std::string>{"_FtrList|8281|91", "MaterialLiteral|91|FE"}));
  // A material applied directly: its literal and its group.
  EXPECT_EQ(part->ApplyBodyMaterial(9, material, 1), 0);
  // The direct call adds one more literal and another 13 material objects, but no second catalog.
  // The two refused calls after it, a null material and a third argument of 5, leave both counts
  // alone.
  EXPECT_EQ(part->m_partSpecObjects.size(), 17u);
  EXPECT_EQ(part->m_materialSpecObjects.size(), 1u + 3u * 13u);
  EXPECT_EQ(part->ApplyBodyMaterial(9, nullptr, 1), -1);
  EXPECT_EQ(part->ApplyBodyMaterial(9, material, 5), -1);
  EXPECT_EQ(part->m_partSpecObjects.size(), 17u);
  EXPECT_EQ(part->m_materialSpecObjects.size(), 1u + 3u * 13u);
}

// Covers a literal with a full descriptor and one that refers back, at each boundary release. The
// stream options carry their own release index, set here to the one the part was built with.
TEST_F(SetupTest, MaterialLiteralsSerialise) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    part->AddMaterialLink(9, "Steel", 1);
    part->AddMaterialLink(9, nullptr, 0);
    ASSERT_EQ(part->CompleteBodyFeatureLists(), 0);
    SpecStreamOptions options;
    options.releaseIndex = r;
    std::vector<std::uint8_t> out;
    EXPECT_GT(BuildSpecStream(*part, part->m_partSpecObjects, options, out), 0);
  }
}
