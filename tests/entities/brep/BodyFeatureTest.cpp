// The body result object of solid, volume and sheet bodies: its header, data
// part and properties per release, its alias, its owner and the body it goes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "entities/brep/Bodies.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using setup_test::kShortStamp;
using setup_test::kTimeId;
using setup_test::Rows;

constexpr const char* kNoneShort =
    "2E000000110309DC64110000011E35DC47A100000001070000000500090A000000000C000000000000000000000400000000";
constexpr const char* kNoneLong =
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A10000000D000C0000000000000000000004E788B93B";
constexpr const char* kTriDimShort =
    "2E0000001103809BE8250000584B36FA40D80008119E07000000050009AC000000000C000000000000000000000400000000";
constexpr const char* kTriDimLong =
    "3B0000001103809BE8250000584B36FA40D80008119E140000001200021000000000000009203F98D689000003DC000C000000000000000000000489D6983F";
constexpr const char* kBiDimShort =
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000905000000000C000000000000000000000400000000";
constexpr const char* kBiDimLong =
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001164C000C0000000000000000000004D940FA36";

// The releases where some field of the object changes.
constexpr int kReleases[] = {0, 1, 3, 6, 7, 8, 9, 10, 11, 12, 13, 18};

// The full descriptor of the release: the short one, with the type code up to 10.
std::string Descriptor(int r, const char* shortForm, const char* longForm, const char* code) {
  if (r >= 13) return longForm;
  return std::string(shortForm) + (r <= 10 ? code : "");
}

// "CreationDate", "Identifier", "OwnerName" up to release index 6.
std::vector<std::string> Dated(int r) {
  if (r > 6) return {};
  const std::string stamp = r == 0 || r == 3 ? "81" : "8F";
  return {"CreationDate|81", "Identifier|" + stamp, "OwnerName|" + stamp};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BodyFeatureTest : public test::BRepTest {
protected:
  void SetUp() override {
    catv5::platform::SetClock(&clock_);
    test::BRepTest::SetUp();
  }
  void TearDown() override {
    test::BRepTest::TearDown();
    catv5::platform::SetClock(nullptr);
  }

  // A part set up with a default body of the type (0: main body and a set, current).
  CCatV5Part* NewPartOfType(int release, int bodyType) {
    K7RBodyProp body;
    body.bodyType = bodyType;
    std::string path = out.File("typed.CATPart");
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return nullptr;
    if (module->CreateV5File(path.data(), false) <= 0) return nullptr;
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    return part;
  }
  // A part created without InitializeCATPart: release index 0, main body (object
  // 9, body 1) and a geometrical set (object 15, body 2) as the current body.
  CCatV5Part* NewUninitialisedPart() {
    std::string path = out.File("plain.CATPart");
    if (module->CreateV5File(path.data(), false) <= 0) return nullptr;
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    return part;
  }
  // A geometrical set made current the way the module does it; its body id.
  int NewCurrentSet(K7RVisibility visibility = K7R_SHOW) {
    K7RBodyProp set;
    set.bodyType = 0;
    set.visibility = visibility;
    const int body = module->CreateCurrentBody(&set, 0);
    EXPECT_GT(body, 0);
    EXPECT_EQ(module->SetCurrentBody(body), 0);
    return body;
  }

  // Builds one body result object and frees the entity; the object id.
  struct Built {
    int id;
    int holdingBody;
    int holdingBodyObject;
    int show;
  };
  Built Solid(bool volume, const char* name = nullptr, int boundBody = 0) {
    auto solid = std::make_unique<CSolidBody>();
    if (name != nullptr) solid->m_bodyData->name = name;
    if (boundBody > 0) solid->BindToBody(part, boundBody);
    const int id = solid->BuildFeature(volume);
    return {id, solid->m_holdingBody, solid->m_holdingBodyObject, solid->m_show};
  }
  // A sheet in the body that CreateEntity would choose: the current body, or the bound body.
  Built Sheet(const char* name = nullptr, int boundBody = 0) {
    auto sheet = std::make_unique<CSheetBody>();
    if (name != nullptr) sheet->m_bodyData->name = name;
    if (boundBody > 0) sheet->BindToBody(part, boundBody);
    else sheet->m_holdingBody = part->m_currentBodyId;
    const int id = sheet->BuildFeature();
    return {id, sheet->m_holdingBody, 0, sheet->m_show};
  }

  const SpecObjectEntry& Entry(int id) const { return *part->m_partSpecObjects.at(static_cast<std::size_t>(id) - 1); }
  const SpecObjectRecord& Header(int id) const { return *Entry(id).Header; }
  const SpecObjectData& Data(int id) const { return *Entry(id).Data; }
  std::string Alias(int id) const {
    for (const SpecAttributeRecord& a : Header(id).Attributes) {
      if (a.Name == "MMAlias") return a.Text.value_or("?");
    }
    return "<none>";
  }
  std::vector<int> Features(int body) const { return part->m_bodyFeatureLists.at(static_cast<std::size_t>(body) - 1); }

  void ExpectStamped(const SpecObjectRecord& h) {
    EXPECT_EQ(h.ClassTag, "808B2A0000");
    EXPECT_EQ(h.Stamp1, kTimeId);
    EXPECT_EQ(h.Stamp2, kTimeId);
    EXPECT_EQ(h.LinkField, kShortStamp);
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.LinkText, "");
  }

  setup_test::FixedClock clock_;
};

const std::vector<std::string> kSolidAttributeRows = {
    "Activity|D4CCE9D41704|FEFE", "NewActivity|D4FBE9D40804|FEFE", "MMAlias|E04AE8C012|FE",
    "FromExternalSpecification|D4CAE9D41A04|FEFEFE"};
const std::vector<std::string> kVolumeAttributeRows = {
    "VisuGraph|83E8C01C|8001000020FE",
    "Component|81E8E01A|FEFE",
    "FromExternalSpecification|D4CAE8D41A|FEFE",
    "Activity|D76BE8D417|FEFE",
    "NewActivity|D76DE8D408|FEFE",
    "MMAlias|E04AE8C012|FE",
    "Activity2|801B160000E9D40804|82FE",
    "NewTMLayDownTolerance|801B160000E9D40804|FEFE",
    "GSMApproximation|81E9D41704|FEFEFE"};
const std::vector<std::string> kSheetAttributeRows = {
    "VisuGraph|8020180000E8C01C|8001000020FE",   "Activity|D76BE9D41704|FEFE",
    "NewActivity|D76DE9D40804|FEFE",             "_AlgorithmConfiguration|8023180000E8E00A|FEFE",
    "MMAlias|8025180000E8C012|FE",               "FromExternalSpecification|D4CAE9D41A04|FEFEFE"};

TEST_F(BodyFeatureTest, FirstSolidOfAPartPerRelease) {
  for (int r : kReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_EQ(part->m_partSpecObjects.size(), 14u);
    const Built solid = Solid(false);
    ASSERT_EQ(solid.id, 15);
    ASSERT_EQ(part->m_partSpecObjects.size(), 15u);

    const SpecObjectRecord& h = Header(15);
    EXPECT_EQ(h.TypeName, "NONE");
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("Solid") : std::nullopt);
    EXPECT_EQ(h.TypeFlagsB, 0);
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(h.InstanceNumber, 0u);
    EXPECT_EQ(h.ObjectId, 15u);
    ExpectStamped(h);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, Descriptor(r, kNoneShort, kNoneLong, "86"));
    EXPECT_EQ(h.TypeCatalogue, 5u);
    // Nine type names come with the set-up objects.
    EXPECT_EQ(h.TypeNameId, 10u);
    EXPECT_EQ(part->FindPartSpecObjectName("NONE"), 10);
    EXPECT_EQ(Rows(h.Attributes), kSolidAttributeRows);
    EXPECT_EQ(Alias(15), "Solid.1");

    // Owner: the main body, object 9; "CATPart1" is part spec name 131.
    const SpecObjectData& d = Data(15);
    EXPECT_EQ(d.ClassSlot, r <= 7 ? 164u : 82u);
    EXPECT_EQ(d.Path, r >= 8 ? "8B8A83" : "8A83");
    if (r <= 6) {
      ASSERT_EQ(d.Attributes.size(), 1u);
      EXPECT_EQ(d.Attributes[0].Name, std::nullopt);
      EXPECT_EQ(d.Attributes[0].TypeCode, "FE");
      EXPECT_EQ(d.Attributes[0].Value, "");
    } else {
      EXPECT_TRUE(d.Attributes.empty());
    }

    const SpecObjectEntry& e = Entry(15);
    EXPECT_EQ(Rows(e.Properties), Concat(Dated(r), {r == 0 ? "FromArtToShape|8382" : "VPGlobal|8EEA84C4FF00"}));
    EXPECT_EQ(e.PropertyCount, r <= 6 ? 0x85 : 0x84);

    // The current part body takes it and is marked as holding a solid.
    EXPECT_EQ(Features(1), std::vector<int>{15});
    EXPECT_EQ(part->m_bodies.at(1).second, 1);
    EXPECT_EQ(part->m_bodies.at(1).type, 2);
    EXPECT_EQ(solid.holdingBody, 1);
    EXPECT_EQ(solid.holdingBodyObject, 9);
    EXPECT_EQ(solid.show, 1);
    EXPECT_EQ(part->m_solidBodyCount, 1);
    EXPECT_EQ(part->GetBodyCount(), 1);
  }
}

TEST_F(BodyFeatureTest, SecondSolidRefersBackAndOpensAPartBodyAtOwnIdPlusOne) {
  for (int r : {0, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    Solid(false);
    const Built second = Solid(false);
    ASSERT_EQ(second.id, 16);
    // The new part body is object 17, body 2, with the solid as its first feature.
    ASSERT_EQ(part->m_partSpecObjects.size(), 17u);
    EXPECT_EQ(Header(17).TypeName, "MechanicalTool");

    const SpecObjectRecord& h = Header(16);
    EXPECT_EQ(h.DescriptorMode, 0xFD);
    EXPECT_EQ(h.TypeDescriptor, "8B");
    EXPECT_EQ(h.TypeCatalogue, 0u);
    EXPECT_EQ(h.TypeNameId, 10u);
    ExpectStamped(h);
    EXPECT_EQ(Alias(16), "Solid.2");
    EXPECT_EQ(Data(16).Path, r >= 8 ? "8B9283" : "9283");
    // The class slot of key 5 is the one of the first solid.
    EXPECT_EQ(Data(16).ClassSlot, r <= 7 ? 164u : 82u);

    EXPECT_EQ(second.holdingBodyObject, 17);
    EXPECT_EQ(second.holdingBody, 2);
    EXPECT_EQ(part->GetBodyCount(), 2);
    EXPECT_EQ(Features(1), std::vector<int>{15});
    EXPECT_EQ(Features(2), std::vector<int>{16});
    EXPECT_EQ(part->m_bodies.at(2).type, 2);
    EXPECT_EQ(part->m_bodies.at(2).second, 1);
    EXPECT_EQ(part->m_bodies.at(2).specObjectId, 17);
    EXPECT_EQ(part->m_mainBodyObjectId, 17);
    // The current body stays the first one.
    EXPECT_EQ(part->m_currentBodyId, 1);
  }
}

TEST_F(BodyFeatureTest, VolumeOpensAGeometricalSetThatBecomesCurrent) {
  for (int r : kReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    Solid(false);                          // 15, body 1
    Solid(false);                          // 16, part body 17 (body 2)
    const Built volume = Solid(true);      // 18, set 19 (body 3)
    ASSERT_EQ(volume.id, 18);
    ASSERT_EQ(part->m_partSpecObjects.size(), 19u);
    EXPECT_EQ(Header(19).TypeName, "Open_body");

    const SpecObjectRecord& h = Header(18);
    EXPECT_EQ(h.TypeName, "GSMTriDim");
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("Volume") : std::nullopt);
    EXPECT_EQ(h.TypeFlagsB, 0);
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(h.InstanceNumber, 0u);
    EXPECT_EQ(h.ObjectId, 18u);
    ExpectStamped(h);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, Descriptor(r, kTriDimShort, kTriDimLong, "88"));
    EXPECT_EQ(h.TypeCatalogue, 7u);
    EXPECT_EQ(h.TypeNameId, 11u);
    EXPECT_EQ(Rows(h.Attributes), kVolumeAttributeRows);
    EXPECT_EQ(Alias(18), "Volume.3");

    // Owner: the new set, object 19; the key of the volume follows the solid's.
    const SpecObjectData& d = Data(18);
    EXPECT_EQ(d.ClassSlot, r <= 7 ? 180u : 82u);
    EXPECT_EQ(d.Path, r >= 8 ? "8C9483" : r <= 6 ? "9483FE" : "9483");
    EXPECT_TRUE(d.Attributes.empty());

    const SpecObjectEntry& e = Entry(18);
    const std::vector<std::string> own =
        r == 0 ? std::vector<std::string>{"FromArtToShape|8382"}
               : std::vector<std::string>{"VPGlobal|8EEA84C4FF00", "VPEdge|8EE88400"};
    EXPECT_EQ(Rows(e.Properties), Concat(Dated(r), own));
    EXPECT_EQ(e.PropertyCount, r == 0 ? 0x85 : r <= 6 ? 0x86 : 0x84);

    EXPECT_EQ(part->GetBodyCount(), 3);
    EXPECT_EQ(part->m_bodies.at(3).type, 0);
    EXPECT_EQ(part->m_bodies.at(3).specObjectId, 19);
    EXPECT_EQ(part->m_currentBodyId, 3);
    EXPECT_EQ(Features(3), std::vector<int>{18});
    EXPECT_EQ(volume.holdingBody, 3);
    EXPECT_EQ(volume.holdingBodyObject, 19);
    EXPECT_EQ(volume.show, 1);
    // The volume does not mark the body map.
    EXPECT_EQ(part->m_bodies.at(3).second, 0);
    EXPECT_EQ(part->m_solidBodyCount, 3);
  }
}

TEST_F(BodyFeatureTest, LaterSheetsAndVolumesGoIntoTheVolumesSet) {
  ASSERT_NE(NewPart(12), nullptr);
  const Built volume = Solid(true);  // 15, set 16 (body 2)
  ASSERT_EQ(volume.id, 15);
  EXPECT_EQ(part->m_currentBodyId, 2);
  const Built sheet = Sheet();  // 17
  const Built again = Solid(true);  // 18
  EXPECT_EQ(sheet.id, 17);
  EXPECT_EQ(again.id, 18);
  EXPECT_EQ(part->m_partSpecObjects.size(), 18u);
  EXPECT_EQ(part->GetBodyCount(), 2);
  EXPECT_EQ(Features(2), (std::vector<int>{15, 17, 18}));
  // Both name the set (object 16): type id ("GSMTriDim" 10, "Open_body" 11,
  // "GSMBiDim" 12), owner, "CATPart1".
  EXPECT_EQ(Data(17).Path, "8D9183");
  EXPECT_EQ(again.holdingBodyObject, 16);
  EXPECT_EQ(Header(18).DescriptorMode, 0xFD);
  EXPECT_EQ(Header(18).TypeDescriptor, "8B");
  EXPECT_EQ(Data(18).Path, "8B9183");
  EXPECT_EQ(Alias(15), "Volume.1");
  EXPECT_EQ(Alias(17), "Sheet.1");
  EXPECT_EQ(Alias(18), "Volume.2");
}

TEST_F(BodyFeatureTest, SheetPerRelease) {
  for (int r : kReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    EXPECT_EQ(NewCurrentSet(), 2);  // object 15
    const Built sheet = Sheet();
    ASSERT_EQ(sheet.id, 16);

    const SpecObjectRecord& h = Header(16);
    EXPECT_EQ(h.TypeName, "GSMBiDim");
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMBiDim") : std::nullopt);
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(h.HeaderFlags, 17);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 16u);
    ExpectStamped(h);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, Descriptor(r, kBiDimShort, kBiDimLong, "88"));
    EXPECT_EQ(h.TypeCatalogue, 7u);
    // "Open_body" of the set is type name 10.
    EXPECT_EQ(h.TypeNameId, 11u);
    EXPECT_EQ(Rows(h.Attributes), kSheetAttributeRows);
    EXPECT_EQ(Alias(16), "Sheet.1");

    // The set took the first class slot (key 0), the sheet (key 6) the next.
    const SpecObjectData& d = Data(16);
    EXPECT_EQ(d.ClassSlot, r <= 7 ? 180u : 82u);
    EXPECT_EQ(d.Path, r >= 8 ? "8C9083" : "9083");
    if (r <= 6) {
      ASSERT_EQ(d.Attributes.size(), 1u);
      EXPECT_EQ(d.Attributes[0].Name, std::nullopt);
      EXPECT_EQ(d.Attributes[0].TypeCode, "FE");
    } else {
      EXPECT_TRUE(d.Attributes.empty());
    }

    const SpecObjectEntry& e = Entry(16);
    const std::vector<std::string> own =
        r == 0 ? std::vector<std::string>{"FromArtToShape|8382", "VPGlobal|8EE9842200", "VPEdge|8EE88400"}
               : std::vector<std::string>{"FromArtToShape|8382", "VPGlobal|8EEA84C4FF00", "VPEdge|8EE88400"};
    EXPECT_EQ(Rows(e.Properties), Concat(Dated(r), own));
    EXPECT_EQ(e.PropertyCount, r <= 6 ? 0x87 : 0x84);

    EXPECT_EQ(Features(2), std::vector<int>{16});
    EXPECT_EQ(sheet.holdingBody, 2);
    EXPECT_EQ(sheet.show, 1);
    // A sheet leaves the solid flag alone.
    EXPECT_EQ(part->m_bodies.at(2).second, 0);

    // The second sheet counts 2 and refers back.
    const Built next = Sheet();
    ASSERT_EQ(next.id, 17);
    EXPECT_EQ(Header(17).InstanceNumber, 2u);
    EXPECT_EQ(Header(17).DescriptorMode, 0xFD);
    EXPECT_EQ(Header(17).TypeDescriptor, "8C");
    EXPECT_EQ(Header(17).TypeCatalogue, 0u);
    EXPECT_EQ(Alias(17), "Sheet.2");
    EXPECT_EQ(Features(2), (std::vector<int>{16, 17}));
    EXPECT_EQ(part->m_sheetBodyCount, 2);
  }
}

TEST_F(BodyFeatureTest, SheetInstanceNumberCountsTheSheetsBeforeIt) {
  ASSERT_NE(NewPart(9), nullptr);
  NewCurrentSet();
  // Sheets made earlier (by surfaces, say) count too.
  part->m_sheetBodyCount = 4;
  const Built sheet = Sheet();
  EXPECT_EQ(Header(sheet.id).InstanceNumber, 5u);
  EXPECT_EQ(part->m_sheetBodyCount, 5);
}

TEST_F(BodyFeatureTest, AliasesOfUnnamedAndNamedBodies) {
  ASSERT_NE(NewPart(11), nullptr);
  const int first = Solid(false).id;
  const int second = Solid(false).id;
  const int volume = Solid(true).id;
  const int sheet = Sheet().id;
  EXPECT_EQ(Alias(first), "Solid.1");
  EXPECT_EQ(Alias(second), "Solid.2");
  EXPECT_EQ(Alias(volume), "Volume.3");
  EXPECT_EQ(Alias(sheet), "Sheet.1");
  EXPECT_GE(part->FindFeatureName("Solid.1"), 0);
  EXPECT_GE(part->FindFeatureName("Volume.3"), 0);
  EXPECT_GE(part->FindFeatureName("Sheet.1"), 0);

  const int skin1 = Sheet("Skin").id;
  const int skin2 = Sheet("Skin").id;
  const int skin3 = Sheet("Skin").id;
  EXPECT_EQ(Alias(skin1), "Skin");
  EXPECT_EQ(Alias(skin2), "Skin_2");
  EXPECT_EQ(Alias(skin3), "Skin_3");
  EXPECT_EQ(part->GetNameUseCount(part->FindFeatureName("Skin")), 4);
  EXPECT_GE(part->FindFeatureName("Skin_2"), 0);
  EXPECT_GE(part->FindFeatureName("Skin_3"), 0);

  const int block1 = Solid(false, "Block").id;
  const int block2 = Solid(false, "Block").id;
  EXPECT_EQ(Alias(block1), "Block");
  EXPECT_EQ(Alias(block2), "Block");
  EXPECT_EQ(part->GetNameUseCount(part->FindFeatureName("Block")), -1);
  // Named bodies leave the counters alone.
  EXPECT_EQ(Alias(Sheet().id), "Sheet.2");
  EXPECT_EQ(Alias(Solid(true).id), "Volume.4");
  EXPECT_EQ(part->m_solidAliasCounter, 4);
  EXPECT_EQ(part->m_sheetAliasCounter, 2);
}

TEST_F(BodyFeatureTest, SheetNamedLikeASolidGetsASuffix) {
  ASSERT_NE(NewPart(10), nullptr);
  Solid(false, "Part");
  EXPECT_EQ(Alias(Sheet("Part").id), "Part_2");
  // A solid after that takes the name as it is.
  EXPECT_EQ(Alias(Solid(false, "Part").id), "Part");
}

TEST_F(BodyFeatureTest, PartWithoutInitializeCATPartPutsTheFirstSolidInTheMainBody) {
  ASSERT_NE(NewUninitialisedPart(), nullptr);
  ASSERT_EQ(part->m_releaseIndex, 0);
  ASSERT_EQ(part->m_partInitialised, 0);
  ASSERT_EQ(part->m_partSpecObjects.size(), 15u);
  ASSERT_EQ(part->m_currentBodyId, 2);
  ASSERT_EQ(part->m_bodies.at(2).type, 0);
  part->m_bodies.at(2).show = 0;

  const Built solid = Solid(false);
  ASSERT_EQ(solid.id, 16);
  EXPECT_EQ(solid.holdingBodyObject, 9);
  EXPECT_EQ(solid.holdingBody, 1);
  EXPECT_EQ(Data(16).Path, "8A83");
  // "Open_body" took type name 10 and class slot 164.
  EXPECT_EQ(Header(16).TypeNameId, 11u);
  EXPECT_EQ(Data(16).ClassSlot, 180u);
  EXPECT_EQ(Features(1), std::vector<int>{16});
  EXPECT_TRUE(Features(2).empty());
  const BodyRecord& main = part->m_bodies.at(1);
  EXPECT_EQ(main.type, 2);
  EXPECT_EQ(main.second, 1);
  EXPECT_EQ(main.specObjectId, 9);
  // The main body takes the visibility of the current set, and the solid with it.
  EXPECT_EQ(main.show, 0);
  EXPECT_EQ(solid.show, 0);
  EXPECT_EQ(part->m_partSpecObjects.size(), 16u);

  // The second solid opens a part body of its own.
  const Built second = Solid(false);
  ASSERT_EQ(second.id, 17);
  EXPECT_EQ(second.holdingBodyObject, 18);
  EXPECT_EQ(Data(17).Path, "9383");
  EXPECT_EQ(Header(18).TypeName, "MechanicalTool");
  EXPECT_EQ(part->GetBodyCount(), 3);
  EXPECT_EQ(Features(3), std::vector<int>{17});
  EXPECT_EQ(second.holdingBody, 3);
  EXPECT_EQ(second.show, 1);
  EXPECT_EQ(part->m_currentBodyId, 2);
}

TEST_F(BodyFeatureTest, InitialisedPartWithACurrentSetOpensAPartBodyForTheFirstSolid) {
  ASSERT_NE(NewPartOfType(0, 0), nullptr);
  ASSERT_EQ(part->m_partInitialised, 1);
  ASSERT_EQ(part->m_currentBodyId, 2);
  const Built solid = Solid(false);
  ASSERT_EQ(solid.id, 16);
  EXPECT_EQ(solid.holdingBodyObject, 17);
  EXPECT_EQ(Data(16).Path, "9283");
  EXPECT_EQ(part->GetBodyCount(), 3);
  EXPECT_EQ(Features(3), std::vector<int>{16});
  EXPECT_TRUE(Features(1).empty());
  EXPECT_EQ(part->m_bodies.at(1).second, 0);
}

TEST_F(BodyFeatureTest, VolumeInTheCurrentSetNamesTheSet) {
  ASSERT_NE(NewPartOfType(13, 0), nullptr);
  const Built volume = Solid(true);
  ASSERT_EQ(volume.id, 16);
  EXPECT_EQ(volume.holdingBodyObject, 15);
  EXPECT_EQ(volume.holdingBody, 2);
  // Types: "Open_body" 10, "GSMTriDim" 11.
  EXPECT_EQ(Data(16).Path, "8C9083");
  EXPECT_EQ(Features(2), std::vector<int>{16});
  EXPECT_EQ(part->GetBodyCount(), 2);
  EXPECT_EQ(part->m_partSpecObjects.size(), 16u);
}

TEST_F(BodyFeatureTest, HandleStyleBodiesGoIntoTheBoundBody) {
  ASSERT_NE(NewPart(8), nullptr);
  // A solid bound to the main body.
  const Built solid = Solid(false, nullptr, 1);
  ASSERT_EQ(solid.id, 15);
  EXPECT_EQ(solid.holdingBody, 1);
  EXPECT_EQ(solid.holdingBodyObject, 9);
  EXPECT_EQ(part->m_bodies.at(1).second, 1);
  // A second one bound there too: the handle's body takes it all the same.
  const Built again = Solid(false, nullptr, 1);
  EXPECT_EQ(again.holdingBodyObject, 9);
  EXPECT_EQ(Features(1), (std::vector<int>{15, 16}));
  EXPECT_EQ(part->GetBodyCount(), 1);

  // A volume bound to the part body: a new set (object 18, body 2) holds it and
  // the current body stays.
  const Built volume = Solid(true, nullptr, 1);
  ASSERT_EQ(volume.id, 17);
  EXPECT_EQ(volume.holdingBodyObject, 18);
  EXPECT_EQ(volume.holdingBody, 2);
  EXPECT_EQ(Header(18).TypeName, "Open_body");
  EXPECT_EQ(part->m_bodies.at(2).type, 0);
  EXPECT_EQ(Features(2), std::vector<int>{17});
  EXPECT_EQ(part->m_currentBodyId, 1);
  // Types: "NONE" 10, "GSMTriDim" 11; owner 18.
  EXPECT_EQ(Data(17).Path, "8C9383");

  // A volume bound to that set: the set is its owner.
  const Built inSet = Solid(true, nullptr, 2);
  EXPECT_EQ(inSet.id, 19);
  EXPECT_EQ(inSet.holdingBodyObject, 18);
  EXPECT_EQ(inSet.holdingBody, 2);
  EXPECT_EQ(Features(2), (std::vector<int>{17, 19}));
  EXPECT_EQ(part->GetBodyCount(), 2);

  // A sheet bound to the part body.
  const Built sheet = Sheet(nullptr, 1);
  EXPECT_EQ(sheet.id, 20);
  EXPECT_EQ(Features(1), (std::vector<int>{15, 16, 20}));
  // Type "GSMBiDim" 13, owner 9.
  EXPECT_EQ(Data(20).Path, "8E8A83");
}

TEST_F(BodyFeatureTest, ShowFlagFollowsTheHoldingBody) {
  ASSERT_NE(NewPart(9), nullptr);
  const int hidden = NewCurrentSet(K7R_HIDE);
  ASSERT_EQ(part->m_bodies.at(hidden).show, 0);
  EXPECT_EQ(Sheet().show, 0);
  EXPECT_EQ(Solid(true).show, 0);
  const int shown = NewCurrentSet(K7R_SHOW);
  EXPECT_EQ(Sheet().show, 1);
  EXPECT_EQ(Solid(true).holdingBody, shown);
  // A hidden main body hides the solid placed in it.
  part->m_bodies.at(1).show = 0;
  EXPECT_EQ(Solid(false, nullptr, 1).show, 0);
  // A body that is not in the map counts as shown.
  EXPECT_EQ(Sheet(nullptr, 40).show, 1);
}

TEST_F(BodyFeatureTest, FeatureListAttributeOnlyWithPendingFaceItems) {
  for (int r : {0, 12}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    NewCurrentSet();
    ASSERT_FALSE(part->HasPendingFaceEdgeItems());
    ASSERT_TRUE(part->AddBuiltFaceColor(1, K7RColor{10, 20, 30}));
    ASSERT_TRUE(part->HasPendingFaceEdgeItems());

    const int solid = Solid(false, nullptr, 1).id;
    std::vector<std::string> solidRows = kSolidAttributeRows;
    solidRows.insert(solidRows.begin() + 2, "_FtrList|E073E8E01A|FEFE");
    EXPECT_EQ(Rows(Header(solid).Attributes), solidRows);

    // The solid drained the first colour.
    ASSERT_FALSE(part->HasPendingFaceEdgeItems());
    ASSERT_TRUE(part->AddBuiltFaceColor(1, K7RColor{10, 20, 30}));
    const int sheet = Sheet().id;
    std::vector<std::string> sheetRows = kSheetAttributeRows;
    sheetRows.insert(sheetRows.begin() + 3, "_FtrList|E073E8E01A|FEFE");
    EXPECT_EQ(Rows(Header(sheet).Attributes), sheetRows);

    // The volume has no such attribute.
    EXPECT_EQ(Rows(Header(Solid(true).id).Attributes), kVolumeAttributeRows);
  }
}

TEST_F(BodyFeatureTest, NoPartOrNoReleaseRowBuildsNothing) {
  ASSERT_NE(NewPart(5), nullptr);
  {
    CSolidBody solid;
    solid.BindDocument(nullptr);
    EXPECT_EQ(solid.BuildFeature(false), 0);
    EXPECT_EQ(solid.BuildFeature(true), 0);
    CSheetBody sheet;
    sheet.BindDocument(nullptr);
    EXPECT_EQ(sheet.BuildFeature(), 0);
  }
  part->m_releaseIndex = 40;
  {
    CSolidBody solid;
    EXPECT_EQ(solid.BuildFeature(false), 0);
    CSheetBody sheet;
    EXPECT_EQ(sheet.BuildFeature(), 0);
  }
  EXPECT_EQ(part->m_partSpecObjects.size(), 14u);
  EXPECT_EQ(part->m_solidBodyCount, 0);
  EXPECT_EQ(part->m_sheetBodyCount, 0);
  part->m_releaseIndex = 5;
}

TEST_F(BodyFeatureTest, OddBodyStatesDoNotBreakThePlacement) {
  ASSERT_NE(NewPart(7), nullptr);
  // No current body: the solid is listed nowhere and names the last current object.
  part->m_currentBodyId = 0;
  const Built solid = Solid(false);
  EXPECT_EQ(solid.holdingBodyObject, 9);
  EXPECT_EQ(Features(1), std::vector<int>{});
  // A sheet bound to a body that does not exist.
  const Built sheet = Sheet(nullptr, 77);
  EXPECT_EQ(sheet.id, 16);
  EXPECT_EQ(Data(16).Path, "80FFFFFFFF83");
  // A solid without body data.
  auto bare = std::make_unique<CSolidBody>();
  bare->m_bodyData.reset();
  EXPECT_EQ(bare->BuildFeature(false), 17);
  EXPECT_EQ(Alias(17), "Solid.2");
}

TEST_F(BodyFeatureTest, ObjectsReachTheFileAtClose) {
  ASSERT_NE(NewPart(3), nullptr);
  Solid(false, "Block");
  NewCurrentSet();
  Sheet("Skin");
  const std::string path = out.File("brep.CATPart");
  ASSERT_EQ(module->CloseV5File(0), 1);
  part = nullptr;
  const test::Bytes file = test::ReadBytes(path);
  ASSERT_FALSE(file.empty());
  auto contains = [&](const test::Bytes& needle) {
    return std::search(file.begin(), file.end(), needle.begin(), needle.end()) != file.end();
  };
  auto hex = [](const std::string& text) {
    test::Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return out;
  };
  EXPECT_TRUE(contains(hex(std::string(kNoneShort) + "86")));
  EXPECT_TRUE(contains(hex(std::string(kBiDimShort) + "88")));
  EXPECT_TRUE(contains(test::Bytes{'N', 'O', 'N', 'E'}));
  EXPECT_TRUE(contains(test::Bytes{'G', 'S', 'M', 'B', 'i', 'D', 'i', 'm'}));
  EXPECT_TRUE(contains(test::Bytes{'B', 'l', 'o', 'c', 'k'}));
  EXPECT_TRUE(contains(test::Bytes{'S', 'k', 'i', 'n'}));
}

}  // namespace
