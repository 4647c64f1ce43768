/*
 * Compares the drafting object and its pattern with the expected header, attributes and data part
 * over the releases. PartWithDrafting places the isotropic object between them, so they get the
 * ids 4 and 6, and each refers to the other: the drafting object ahead by its Pattern attribute,
 * the pattern back by its path. The forward reference is written before the pattern exists, as own
 * id plus 2, so it is right only when exactly one object comes between. The last test adds a
 * second group, where both types are already known and only their numbers are written.
 */
#include "tests/materials/ObjectWritersFixture.h"

using namespace material_objects_test;

namespace {

class DraftingMaterialTest : public ObjectWritersTest {
protected:
  // Feature 2, rendering 3, drafting object 4, isotropic object 5, pattern 6.
  std::unique_ptr<CCatV5Part> PartWithDrafting(int release) {
    auto part = PartWithFeature(release);
    part->AddRenderingMaterial(K7RRendering{});
    // Returns 0 and not the new id, as does AddDraftingPattern, while AddIsotropicMaterial returns
    // its id. The count at the end is therefore what confirms that all six objects are there.
    EXPECT_EQ(part->AddDraftingMaterial(), 0);
    EXPECT_EQ(part->AddIsotropicMaterial(), 5);
    EXPECT_EQ(part->AddDraftingPattern(), 0);
    EXPECT_EQ(Count(*part), 6);
    return part;
  }
};

// The record without its ending. The tests add 92, the catalog number 17 written as 81 hex plus
// 17.
const std::string kDrwSpecRecord = TypeRecord(kDraftingDictionary, "78000000", "0B214137");
const std::string kPatternRecord = TypeRecord(kDraftingDictionary, "4C000000", "D3A7EF35");

}  // namespace

TEST_F(DraftingMaterialTest, TheDraftingObjectByRelease) {
  struct Case {
    int r;
    std::uint8_t level;
    const char* comment;
    const char* pattern;
    // The slot is 52 up to release 7 and 18 from 8 on, and the data path changes at the same step:
    // 83FE names feature 2 alone, 8483 puts type 3 before it.
    std::uint32_t slot;
    const char* data;
  };
  // Type ids: "NewMaterial" 1, "RenderingMaterial" 2, "DrwSpec" 3. own - 2 = 2, own + 2 = 6.
  const Case cases[] = {
      {0, 5, "81E8C01201", "80E8380000E8C01A", 52, "83FE"}, {1, 1, "81E8C01201", "80E8380000E8C01A", 52, "83FE"},
      {3, 1, "81E8C01201", "80E8380000E8C01A", 52, "83FE"}, {6, 1, "81E8C01201", "80E8380000E8C01A", 52, "83FE"},
      {7, 1, "81E8C01236", "80A0280300E8C01A", 52, "83FE"}, {8, 1, "81E8C01236", "80A0280300E8C01A", 18, "8483"},
      {9, 1, "81E8C01237", "80A0280300E8C01A", 18, "8483"}, {10, 1, "81E8C01237", "80A0280300E8C01A", 18, "8483"},
      {18, 1, "81E8C01237", "80A0280300E8C01A", 18, "8483"},
  };
  // The steps fall at different releases: the header flags change after 0, the attribute codes
  // after 6, the slot and path after 7, and the comment code and late type fields after 8.
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = PartWithDrafting(c.r);
    const SpecObjectRecord& h = Header(*part, 4);
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.ClassTag, "802BCCE739");
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "8008734749");
    EXPECT_EQ(h.LinkField, "805D3DD14B");
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.LinkText, "");
    EXPECT_EQ(h.TypeName, "DrwSpec");
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, kDrwSpecRecord + "92");  // the drafting catalog: base - 1 = 17
    EXPECT_EQ(h.HeaderFlags, c.level);
    EXPECT_EQ(h.ExtraHex, "");
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 4u);
    if (c.r >= 9) {
      EXPECT_EQ(h.TypeFlagsB, 8);
      // Only the second name is new at release 9; the first type name stays DrwSpec in every
      // release.
      EXPECT_EQ(h.SecondTypeName, "DrwFeatureMaterial");
    } else {
      EXPECT_EQ(h.TypeFlagsB, 0);
      EXPECT_FALSE(h.SecondTypeName.has_value());
    }
    // "Comment" is the feature's name; "Pattern" is new.
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{Id(*part, "Comment") + "|" + c.comment + "|FE",
                                                            std::string("Pattern|") + c.pattern + "|FEFEFE"}));
    const SpecObjectData& d = Data(*part, 4);
    EXPECT_EQ(d.ClassSlot, c.slot);
    EXPECT_EQ(d.Path, c.data);
    // 87 is 81 hex plus 6, the id of the pattern that is added two objects later.
    EXPECT_EQ(Rows(d.Attributes), (std::vector<std::string>{Id(*part, "Pattern") + "|87|FE"}));
    EXPECT_EQ(PropertyRows(Entry(*part, 4)), CatalogProperties(*part, c.r));
    EXPECT_EQ(part->FindMaterialTypeName("DrwSpec"), 3);
  }
}

TEST_F(DraftingMaterialTest, ThePatternByRelease) {
  struct Case {
    int r;
    // The FE that closes the type descriptor up to release 6. From 7 on the descriptor ends with
    // the catalog number.
    const char* typeEnd;
    bool keySlot;
    // 85 is the drafting object 4. It is followed by two FE up to release 6 and by one at 7; from
    // 8 on it stands after 86, the pattern's type 5.
    const char* data;
  };
  // own - 2 = 4, the drafting object; "Pattern" is type 5 after "SAMIsotropicMaterial" (4).
  const Case cases[] = {{0, "FE", true, "85FEFE"}, {4, "FE", true, "85FEFE"}, {6, "FE", true, "85FEFE"},
                        {7, "", true, "85FE"},     {8, "", false, "8685"},    {9, "", false, "8685"},
                        {18, "", false, "8685"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = PartWithDrafting(c.r);
    const SpecObjectRecord& h = Header(*part, 6);
    EXPECT_EQ(h.ClassTag, "8026CCE739");
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "8008734749");
    EXPECT_EQ(h.LinkField, "805E3DD14B");
    // The name is already in the part's strings, introduced by the Pattern attribute of the
    // drafting object, so the header holds its id even for the first pattern.
    EXPECT_FALSE(h.TypeName.has_value());
    EXPECT_EQ(h.NameId, static_cast<std::uint32_t>(part->FindMaterialString("Pattern")));
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, kPatternRecord + "92" + c.typeEnd);
    EXPECT_EQ(h.HeaderFlags, 5);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 6u);
    EXPECT_TRUE(h.Attributes.empty());
    if (c.r >= 9) {
      EXPECT_EQ(h.TypeFlagsB, 12);
      EXPECT_FALSE(h.SecondTypeName.has_value());
      EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindMaterialString("Pattern")));
    } else {
      EXPECT_EQ(h.TypeFlagsB, 0);
    }
    const SpecObjectData& d = Data(*part, 6);
    // Key 9 is the second material class key of the part, after the isotropic 3: 52 + 2 * 16.
    if (c.keySlot) {
      // The slots go up by 16 with each new class key: 52 + 16 = 68 went to the isotropic object,
      // 52 + 32 = 84 goes to this one. Without the isotropic object in the group this number would
      // differ.
      EXPECT_EQ(d.ClassSlot, 84u);
      EXPECT_EQ(part->GetMaterialClassSlot(9), 84);
    } else {
      EXPECT_EQ(d.ClassSlot, 18u);
    }
    EXPECT_EQ(d.Path, c.data);
    EXPECT_TRUE(d.Attributes.empty());
    EXPECT_EQ(PropertyRows(Entry(*part, 6)), CatalogProperties(*part, c.r));
    // Every lookup by name has to succeed, which holds only while the objects are added in the
    // order that registers each name before its use.
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(DraftingMaterialTest, ASecondMaterialRefersToBothTypesById) {
  for (int r : {4, 8}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = PartWithDrafting(r);
    // A null name is accepted and the feature still gets the next id, 7. The calls below then give
    // rendering 8, drafting 9, isotropic 10 and pattern 11.
    EXPECT_EQ(part->AddMaterialFeature(nullptr), 7);
    part->AddRenderingMaterial(K7RRendering{});
    part->AddDraftingMaterial();
    part->AddIsotropicMaterial();
    part->AddDraftingPattern();
    const SpecObjectRecord& drafting = Header(*part, 9);
    EXPECT_EQ(drafting.DescriptorMode, 0xFD);
    // 84 is type 3, DrwSpec, which the first group registered; the full type record is not
    // repeated.
    EXPECT_EQ(drafting.TypeDescriptor, "84");
    EXPECT_EQ(drafting.NameId, static_cast<std::uint32_t>(part->FindMaterialString("DrwSpec")));
    // Row 1 is the Pattern attribute. Its name was spelled out in the first drafting object and is
    // an id in this one, while the code after it still depends on the release.
    EXPECT_EQ(Rows(drafting.Attributes)[1], Id(*part, "Pattern") + "|" +
                                                (r <= 6 ? "80E8380000E8C01A" : "80A0280300E8C01A") + "|FEFEFE");
    // own - 2 = 7, own + 2 = 11.
    EXPECT_EQ(Data(*part, 9).Path, r <= 7 ? "88FE" : "8488");
    // 8C is 81 hex plus 11, the pattern of the second group.
    EXPECT_EQ(Rows(Data(*part, 9).Attributes)[0], Id(*part, "Pattern") + "|8C|FE");
    const SpecObjectRecord& pattern = Header(*part, 11);
    EXPECT_EQ(pattern.DescriptorMode, 0xFD);
    EXPECT_EQ(pattern.TypeDescriptor, r <= 6 ? "86FE" : "86");
    // 8A is the drafting object 9. Release 4 closes it with two FE, and release 8 puts type 5
    // before it as 86.
    EXPECT_EQ(Data(*part, 11).Path, r <= 6 ? "8AFEFE" : "868A");
  }
}
