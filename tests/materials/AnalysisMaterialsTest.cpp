/*
 * Builds parts with one material group and compares the analysis object of each of six kinds with
 * the expected header, attributes, data part and properties, release by release. PartWithAnalysis
 * adds feature, rendering, drafting and analysis object in that order, which gives the last one
 * the id 5 that most expectations rest on. The part numbers its types, names and class slots as
 * objects are added, so a changed order of calls changes the expected values. Two tests add a
 * second group to the same part, where ids are higher and known types are named by number.
 */
#include "tests/materials/ObjectWritersFixture.h"

using namespace material_objects_test;

namespace {

class AnalysisMaterialTest : public ObjectWritersTest {
protected:
  // Feature 2, rendering 3, drafting 4, then the analysis object of the kind: 5.
  std::unique_ptr<CCatV5Part> PartWithAnalysis(int release, int kind) {
    auto part = PartWithFeature(release);
    part->AddRenderingMaterial(K7RRendering{});
    part->AddDraftingMaterial();
    // Only reports a wrong id and goes on: the fatal form of the check cannot be used in a
    // function that returns a value.
    EXPECT_EQ(Add(*part, kind), 5);
    return part;
  }
  static int Add(CCatV5Part& part, int kind) {
    switch (kind) {
      case 0: return part.AddIsotropicMaterial();
      case 1: return part.AddOrthotropicMaterial();
      case 2: return part.AddFiberMaterial();
      case 3: return part.AddHoneyCombMaterial();
      case 4: return part.AddOrthotropic3DMaterial();
      // Takes kind 5 and also any other number, so a wrong kind would silently produce an
      // anisotropic object.
      default: return part.AddAnisotropicMaterial();
    }
  }
};

// What tells one kind from another in the header: number and trailer go into the type record, and
// lateKind is the value of TypeFlagsB from release 9 on.
struct Kind {
  int kind;
  const char* typeName;
  const char* number;
  const char* trailer;
  std::uint8_t lateKind;
};
// The kind numbers must agree with the switch in Add and with the order of the class keys in the
// data part test.
const Kind kKinds[] = {
    {0, "SAMIsotropicMaterial", "07000000", "00000000", 8},
    {1, "SAMOrthotropicMaterial", "08000000", "23CF5E40", 8},
    {2, "SAMFiberMaterial", "1E000000", "23CF5E40", 12},
    {3, "SAMHoneyCombMaterial", "2D000000", "85786D40", 8},
    {4, "SAMOrthotropic3DMaterial", "43000000", "4D7E7240", 12},
    {5, "SAMAnisotropicMaterial", "34000000", "23CF5E40", 8},
};

}  // namespace

TEST_F(AnalysisMaterialTest, TheHeaderOfEachKind) {
  for (const Kind& k : kKinds) {
    // The releases lie on both sides of each change: after 0 the isotropic flags drop from 21 to
    // 17, after 6 the attribute codes change, and from 9 the late type fields are filled.
    for (int r : {0, 1, 3, 6, 7, 8, 9, 10}) {
      SCOPED_TRACE(std::string(k.typeName) + " at release " + std::to_string(r));
      auto part = PartWithAnalysis(r, k.kind);
      const SpecObjectRecord& h = Header(*part, 5);
      // The isotropic object is the odd one out. It has an instance number and three attributes,
      // whereas the other five have extra bytes, no instance number and the sons list alone.
      const bool isotropic = k.kind == 0;
      EXPECT_EQ(h.Kind, 0);
      EXPECT_EQ(h.ClassTag, "8031CCE739");
      EXPECT_EQ(h.Stamp1, "8008734749");
      EXPECT_EQ(h.Stamp2, "8008734749");
      EXPECT_EQ(h.LinkField, "80603DD14B");
      EXPECT_EQ(h.TypeName, k.typeName);
      EXPECT_EQ(h.DescriptorMode, 0xE5);
      // The analysis-material catalog: base - 2 = 16.
      EXPECT_EQ(h.TypeDescriptor, TypeRecord(kAnalysisDictionary, k.number, k.trailer) + "91");
      EXPECT_EQ(h.HeaderFlags, isotropic ? (r == 0 ? 21 : 17) : 1);
      EXPECT_EQ(h.ExtraHex, isotropic ? "" : "80FFFFFFFF");
      EXPECT_EQ(h.InstanceNumber, isotropic ? 1u : 0u);
      EXPECT_EQ(h.ObjectId, 5u);
      if (r >= 9) {
        EXPECT_EQ(h.TypeFlagsA, 0);
        EXPECT_EQ(h.TypeFlagsB, k.lateKind);
        EXPECT_FALSE(h.SecondTypeName.has_value());
        EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindMaterialString(k.typeName)));
      } else {
        EXPECT_EQ(h.TypeFlagsB, 0);
      }
      std::vector<std::string> rows;
      if (isotropic) {
        // Comment is expected by its id because the part already knows that name, while SonsList
        // and SupportList appear here for the first time and are spelled out.
        rows = {Id(*part, "Comment") + (r <= 6 ? "|E260E8C01201|FE" : "|E24AE8C01236|FE"),
                std::string("SonsList|") + (r <= 6 ? "8030CCE739E8E41A" : "81E8E41A") + "|FEFE",
                "SupportList|81E8F417|FEFEFE"};
      } else {
        rows = {std::string("SonsList|") + (r <= 6 ? "8030CCE739E8F41A" : "8044807C3DE8F41A") + "|FEFEFE"};
      }
      EXPECT_EQ(Rows(h.Attributes), rows);
      EXPECT_EQ(PropertyRows(Entry(*part, 5)), CatalogProperties(*part, r));
      // Type 4, since the feature, the rendering and the drafting object registered the three
      // types before it.
      EXPECT_EQ(part->FindMaterialTypeName(k.typeName), 4);
      EXPECT_GE(part->FindMaterialObjectName(k.typeName), 0);
    }
  }
}

TEST_F(AnalysisMaterialTest, TheSonsListAndTheDataPart) {
  struct Case {
    int kind;
    int r;
    const char* code;
    const char* sons;  // a = 5: the sons from 7
  };
  // An id is written as 81 hex plus the id, so son 7 is 88. The code starts with the number of
  // sons in the same way: 86 stands for five, and 88 to 8C are the ids 7 to 11. FE ends the list,
  // and at release 7 each son is followed by 81. The number of sons does not simply grow with the
  // release: the orthotropic kind has 15 at 1, 14 at 2 and 3, and 18 at 4.
  const Case cases[] = {
      {0, 3, "8681", "88898A8B8CFE"},
      {0, 7, "8681", "888189818A818B818C81FE"},
      {1, 0, "", "88FE"},  // no parameter at release index 0: a + 2 alone
      {1, 1, "9081", "88898A8B8C8D8E8F90919293949596FE"},
      {1, 2, "8F81", "88898A8B8C8D8E8F909192939495FE"},
      {1, 3, "8F81", "88898A8B8C8D8E8F909192939495FE"},
      {1, 4, "9381", "88898A8B8C8D8E8F909192939495969798" "99FE"},
      {2, 3, "8F81", "88898A8B8C8D8E8F909192939495FE"},
      {3, 3, "8881", "88898A8B8C8D8EFE"},
      {4, 3, "9581", "88898A8B8C8D8E8F909192939495969798999A9BFE"},
      {5, 3, "8E81", "88898A8B8C8D8E8F9091929394FE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at release " + std::to_string(c.r));
    auto part = PartWithAnalysis(c.r, c.kind);
    const SpecObjectData& d = Data(*part, 5);
    // The name is given by id, because the header of the same object has already introduced it.
    EXPECT_EQ(Rows(d.Attributes), (std::vector<std::string>{Id(*part, "SonsList") + "|" + c.code + "|" + c.sons}));
  }
}

TEST_F(AnalysisMaterialTest, TheDataPartByRelease) {
  // Class keys 3, 4, 8, 7, 6, 5 for the kinds 0 to 5: the first material class
  // key of the part gets 52 + 16. a - 3 = 2 is the feature; the type id is 4.
  for (const Kind& k : kKinds) {
    const int keys[] = {3, 4, 8, 7, 6, 5};
    for (int r : {0, 6, 7, 8, 9, 18}) {
      SCOPED_TRACE(std::string(k.typeName) + " at release " + std::to_string(r));
      auto part = PartWithAnalysis(r, k.kind);
      const SpecObjectData& d = Data(*part, 5);
      // Up to release 7 the slot belongs to the class key, and the path 83FE names feature 2
      // alone. From 8 on the slot is 18 for all kinds, and the path 8583 holds type 4 followed by
      // feature 2.
      if (r <= 7) {
        EXPECT_EQ(d.ClassSlot, 68u);
        EXPECT_EQ(part->GetMaterialClassSlot(keys[k.kind]), 68);
        EXPECT_EQ(d.Path, "83FE");
      } else {
        EXPECT_EQ(d.ClassSlot, 18u);
        EXPECT_EQ(d.Path, "8583");
      }
    }
  }
}

TEST_F(AnalysisMaterialTest, AnAnisotropicObjectNumberedTen) {
  // A second material after an isotropic group without parameters: feature 7,
  // rendering 8, drafting 9, the anisotropic object 10 (type 6), sons 12 to 24.
  for (int r : {3, 7, 8}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = PartWithAnalysis(r, 0);
    // The pattern takes id 6 and completes the first group, so the next feature gets 7.
    part->AddDraftingPattern();
    EXPECT_EQ(part->AddMaterialFeature("Steel"), 7);
    part->AddRenderingMaterial(K7RRendering{});
    part->AddDraftingMaterial();
    EXPECT_EQ(part->AddAnisotropicMaterial(), 10);
    const SpecObjectData& d = Data(*part, 10);
    // Thirteen sons, 12 to 24, run from 8D to 99, which agrees with the leading 8E of the code.
    const std::string sons = r >= 7 ? "8D818E818F819081918192819381948195819681978198819981FE"
                                    : "8D8E8F90919293949596979899FE";
    EXPECT_EQ(Rows(d.Attributes), (std::vector<std::string>{Id(*part, "SonsList") + "|8E81|" + sons}));
    // At release 8 the path is type 6 and then feature 7, 87 and 88; before that it is the feature
    // alone.
    EXPECT_EQ(d.Path, r == 8 ? "8788" : "88FE");
    if (r <= 7) {
      // Compared with the part's own table instead of a fixed number, because the slot depends on
      // which class keys were used before.
      EXPECT_EQ(d.ClassSlot, static_cast<std::uint32_t>(part->GetMaterialClassSlot(5)));
    }
  }
}

TEST_F(AnalysisMaterialTest, ASecondObjectOfAKindRefersToItsTypeById) {
  for (int r : {3, 9}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = PartWithAnalysis(r, 0);
    part->AddDraftingPattern();
    part->AddMaterialFeature("Steel");
    part->AddRenderingMaterial(K7RRendering{});
    part->AddDraftingMaterial();
    EXPECT_EQ(part->AddIsotropicMaterial(), 10);
    const SpecObjectRecord& h = Header(*part, 10);
    // A known type switches the mode from E5 to FD, and the descriptor shrinks from a whole type
    // record to 85, the type id 4.
    EXPECT_EQ(h.DescriptorMode, 0xFD);
    EXPECT_EQ(h.TypeDescriptor, "85");
    EXPECT_FALSE(h.TypeName.has_value());
    EXPECT_EQ(h.NameId, static_cast<std::uint32_t>(part->FindMaterialString("SAMIsotropicMaterial")));
    for (const SpecAttributeRecord& a : h.Attributes) EXPECT_FALSE(a.Name.has_value());
    // Each name and type referred to by number has to be registered beforehand; a miss would mean
    // that a reference was written without its target.
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(AnalysisMaterialTest, AKindOutsideTheSixWritesNoAnalysisObject) {
  for (int r : {0, 4, 9}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = NewPart(r, 2);
    part->m_linkIndexByKind.fill(-1);
    K7RMaterial material;
    // The call still returns 0 for such a kind, so the checks below have to show from the part
    // itself that no analysis object was added.
    EXPECT_EQ(part->AddMaterial(&material, 6, 9), 0);
    for (const Kind& k : kKinds) EXPECT_LT(part->FindMaterialTypeName(k.typeName), 0);
    for (const auto& entry : part->m_materialSpecObjects) EXPECT_NE(entry->Header->Kind, 2);
    // The pattern follows the drafting object directly.
    EXPECT_EQ(Header(*part, 5).NameId, static_cast<std::uint32_t>(part->FindMaterialString("Pattern")));
  }
}
