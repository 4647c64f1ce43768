// The spec objects that reference one face or edge of a body: access features,
// B-rep reference objects, location objects, face colour features, the chains
// they form, and the document's link group of face attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/brep/AccessFeatures.h"
#include "entities/brep/Bodies.h"
#include "part/SpecObjectRecords.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

constexpr int kSetupObjects = 14;
constexpr int kSupport = 9;  // the main body: Int(9) = "8A"

// Descriptors of the late types.
constexpr const char* kRsurShort =
    "2E000000110309DC64110000011E35DC47A1000000010700000005000913000000000C000000000000000000000400000000";
constexpr const char* kRsurLong =
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A100000016000C0000000000000000000004A147DC35";
constexpr const char* kRedgeShort =
    "2E000000110309DC64110000011E35DC47A1000000010700000005000915000000000C000000000000000000000400000000";
constexpr const char* kRedgeLong =
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A100000018000C0000000000000000000004A147DC35";
constexpr const char* kBorderShort =
    "2E000000110309DC64110000011E35DC47A1000000010700000005000917000000000C000000000000000000000400000000";
constexpr const char* kBorderLong =
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A10000001A000C0000000000000000000004A147DC35";
constexpr const char* kBrpRsurShort =
    "2E0000001103808998C700004E46364C066900098F570700000005000905000000000C000000000000000000000400000000";
constexpr const char* kBrpRsurLong =
    "3B0000001103808998C700004E46364C066900098F571400000012000210808998C700004E46364C0669000F08E7000C000000000000000000000469064C36";
constexpr const char* kBrpIRedgeShort =
    "2E0000001103808998C700004E46364C066900098F570700000005000904000000000C000000000000000000000400000000";
constexpr const char* kBrpIRedgeLong =
    "3B0000001103808998C700004E46364C066900098F571400000012000210808998C700004E46364C0669000F039B000C000000000000000000000469064C36";
constexpr const char* kBrpBRedgeShort =
    "2E0000001103808998C700004E46364C066900098F570700000005000902000000000C000000000000000000000400000000";
constexpr const char* kBrpBRedgeLong =
    "3B0000001103808998C700004E46364C066900098F571400000012000210808998C700004E46364C0669000EFA40000C0000000000000000000004B754713B";

constexpr const char* kAlgorithmConfiguration =
    "AA814E6C7F7ABA6ADED511804A001083FF913C010000000B26E6DD5DE5D311A7870004AC5BFA4C00010000FEFE";
constexpr const char* kFaceStamp = "AD82FA5200000C9C448F8FE6000005E0";
constexpr const char* kEdgeStamp = "AD82FA52000003904497B7BC00001C2E";

// The two link templates of the face-attribute group.
constexpr const char* kLinkTemplate1 =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E00300000000223C0000003B01013B016F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B01743B01653B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01423B01723B01653B01703B01413B01633B01633B01653B01733B01733B012E3B01663B01653B01613B0174";
constexpr const char* kLinkTemplate2 =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022440000003B01113B01033B01803B01893B01983B01C73B01003B01003B014E3B01463B01363B014C3B01063B01693B01003B01093B018F3B01573B01003B01003B01003B01003B01053B01433B01413B01543B01493B01413B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01423B01723B01653B01703B01413B01633B01633B01653B01733B01733B012E3B01663B01653B01613B0174";

std::string Row(const SpecAttributeRecord& a) {
  std::string row = a.Name.value_or("?") + "|" + a.TypeCode + "|" + a.Value;
  if (a.Text) row += "|" + *a.Text;
  return row;
}
std::vector<std::string> Rows(const std::vector<SpecAttributeRecord>& list) {
  std::vector<std::string> rows;
  for (const auto& a : list) rows.push_back(Row(a));
  return rows;
}
std::vector<std::string> Rows(const std::vector<SpecPropertyRecord>& list) {
  std::vector<std::string> rows;
  for (const auto& p : list) rows.push_back(p.Name.value_or("?") + "|" + p.Value);
  return rows;
}

// "Identifier" and "OwnerName" of the compact releases.
const char* OwnerStamp(int r) { return r == 0 || r == 3 ? "81" : "8F"; }
std::vector<std::string> DatedProperties(int r) {
  if (r > 6) return {};
  return {"CreationDate|81", std::string("Identifier|") + OwnerStamp(r), std::string("OwnerName|") + OwnerStamp(r)};
}

// The full descriptor of a type at a release; the code suffix is the given text.
std::string FullDescriptor(int r, const char* shortForm, const char* longForm, const char* suffix) {
  if (r >= 13) return longForm;
  return std::string(shortForm) + (r <= 10 ? suffix : "");
}

class ChainTest : public test::BRepTest {
protected:
  // A new part of the release; with links, the face-attribute group is registered first (index 12).
  void Start(int r, bool links = true) {
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(kSetupObjects));
    if (links) {
      ASSERT_EQ(part->AddFaceAttributeLinks(), 12);
    }
  }
  SpecObjectEntry& Entry(int id) { return *part->m_partSpecObjects.at(static_cast<std::size_t>(id - 1)); }
  SpecObjectRecord& Header(int id) { return *Entry(id).Header; }
  SpecObjectData& Data(int id) { return *Entry(id).Data; }
  int Size() const { return static_cast<int>(part->m_partSpecObjects.size()); }
  int TypeId(const char* name) const { return part->FindPartSpecObjectName(name); }
  // Int(type id), the start of a chain object's class text from release index 8.
  std::string TypeIdHex(const char* name) const { return part->EncodeIntHex(TypeId(name)); }
  int NameCounter() { return part->m_poolPartSpecName.Counter(); }
  int LinkDraws() { return part->m_linkCounters[1]; }
  // The class slot of a key up to release index 7, 18 from 8.
  std::uint32_t ChainSlot(int r, int key) const {
    return r <= 7 ? static_cast<std::uint32_t>(part->GetClassSlot(key)) : 18u;
  }
};

class AccessFeatureTest : public ChainTest {};
class ColourFeatureTest : public ChainTest {};
class BrpLocationTest : public ChainTest {};
class FaceAttributeLinksTest : public ChainTest {};

// ---------------------------------------------------------------------------
// Access features

TEST_F(AccessFeatureTest, FaceFeatureOfASolidAtEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    CSolidBody solid;
    const int names = NameCounter();
    const int draws = LinkDraws();
    ASSERT_EQ(solid.AddFeatureRSUR(kSupport), 15);
    ASSERT_EQ(Size(), 15);
    const SpecObjectRecord& h = Header(15);
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.TypeName, "FeatureRSUR");
    EXPECT_EQ(h.ClassTag, "81");
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 246);
    EXPECT_EQ(h.LinkText, kFaceStamp);
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.ExtraHex, "80FFFFFFFF");
    EXPECT_EQ(h.InstanceNumber, 0u);
    EXPECT_EQ(h.ObjectId, 15u);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, FullDescriptor(r, kRsurShort, kRsurLong, "86"));
    EXPECT_EQ(h.TypeCatalogue, 5u);
    ASSERT_GT(TypeId("FeatureRSUR"), 0);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(TypeId("FeatureRSUR")));
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("FeatureRSUR") : std::nullopt);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{
                  "Label|80402A0000E8D41A|FEFE",
                  std::string("Support|") + (r <= 6 ? "E2B3E8D417" : "808B2A0000E8D417") + "|FEFE",
                  "BRepType|E2B2E8C01C|8040224000FE",
                  "CurrentResolveScopeInfo|E2B8E8C01C|94FE",
                  "SuperBRep|D4B6E9D41704|FEFE",
                  "IntersectionBRepShape1|D4B8E9D41704|FEFE",
                  "IntersectionBRepShape2|D4B8E9D41704|FEFE",
                  "AdjacentsLabels|81E9F41204|FEFE",
                  std::string("_AlgorithmConfiguration|E2B9E8E00A|") + kAlgorithmConfiguration,
              }));
    // Owner 18 (id + 3), then the reference object 16 and the support 9.
    const SpecObjectData& d = Data(15);
    EXPECT_EQ(d.ClassSlot, ChainSlot(r, 27));
    if (r <= 7) {
      EXPECT_NE(part->GetClassSlot(27), -1);
    }
    EXPECT_EQ(d.Path, r <= 7 ? std::string("93FE") : TypeIdHex("FeatureRSUR") + "93");
    EXPECT_EQ(d.DataHex, "");
    EXPECT_EQ(Rows(d.Attributes), (std::vector<std::string>{"Label|91|", "Support|8A|FE"}));
    EXPECT_EQ(Rows(Entry(15).Properties), DatedProperties(r));
    EXPECT_EQ(Entry(15).PropertyCount, 0x84);
    // One link number of key 1 per access feature; no part spec name.
    EXPECT_EQ(LinkDraws(), draws + 1);
    EXPECT_EQ(NameCounter(), names);
    EXPECT_EQ(part->FindPartSpecName("FeatureRSUR"), -1);
  }
}

TEST_F(AccessFeatureTest, SecondObjectOfATypeRefersBack) {
  for (int r : {3, 11, 13}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    CSolidBody solid;
    CSheetBody sheet;
    ASSERT_EQ(solid.AddFeatureRSUR(kSupport), 15);
    ASSERT_EQ(sheet.AddFeatureRSUR(kSupport), 16);
    const int id = TypeId("FeatureRSUR");
    const SpecObjectRecord& h = Header(16);
    EXPECT_EQ(h.DescriptorMode, 0xFD);
    EXPECT_EQ(h.TypeDescriptor, part->EncodeIntHex(id));
    EXPECT_EQ(h.TypeCatalogue, 0u);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(id));
    // The sheet's face feature: flags 17, owner 19 (id + 3).
    EXPECT_EQ(h.HeaderFlags, 17);
    EXPECT_EQ(Data(16).Path, r <= 7 ? std::string("94FE") : TypeIdHex("FeatureRSUR") + "94");
    // One class slot per class key.
    EXPECT_EQ(Data(16).ClassSlot, Data(15).ClassSlot);
  }
}

TEST_F(AccessFeatureTest, EdgeFeaturesOfTheTwoClasses) {
  struct Case {
    const char* what;
    int r;
    int kind;  // 0 solid REDGE, 1 sheet REDGE, 2 sheet BORDERREDGE
    const char* type;
    std::uint8_t flags;
    const char* ownerHex;  // Int(15 + offset)
    int classKey;
    const char* bRepType;
    const char* shortForm;
    const char* longForm;
  };
  const Case cases[] = {
      {"solid edge r0", 0, 0, "FeatureREDGE", 1, "96", 31, "BRepType|E137E8C01C|8040224000FE", kRedgeShort, kRedgeLong},
      {"solid edge r8", 8, 0, "FeatureREDGE", 1, "96", 31, "BRepType|E137E8C01C|8040224000FE", kRedgeShort, kRedgeLong},
      {"sheet edge r6", 6, 1, "FeatureREDGE", 1, "93", 31, "BRepType|E137E8C01C|8040224000FE", kRedgeShort, kRedgeLong},
      {"sheet edge r14", 14, 1, "FeatureREDGE", 1, "93", 31, "BRepType|E137E8C01C|8040224000FE", kRedgeShort,
       kRedgeLong},
      {"border edge r2", 2, 2, "FeatureBORDERREDGE", 17, "93", 29, "BRepType|E2B2E8C01C|8080224000FE", kBorderShort,
       kBorderLong},
      {"border edge r7", 7, 2, "FeatureBORDERREDGE", 17, "93", 29, "BRepType|E2B2E8C01C|8080224000FE", kBorderShort,
       kBorderLong},
      {"border edge r12", 12, 2, "FeatureBORDERREDGE", 17, "93", 29, "BRepType|E2B2E8C01C|8080224000FE",
       kBorderShort, kBorderLong},
      {"border edge r18", 18, 2, "FeatureBORDERREDGE", 17, "93", 29, "BRepType|E2B2E8C01C|8080224000FE",
       kBorderShort, kBorderLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.r);
    CSolidBody solid;
    CSheetBody sheet;
    const int draws = LinkDraws();
    const int id = c.kind == 0   ? solid.AddFeatureREDGE(kSupport)
                   : c.kind == 1 ? sheet.AddFeatureREDGE(kSupport)
                                 : sheet.AddFeatureBORDERREDGE(kSupport);
    ASSERT_EQ(id, 15);
    const SpecObjectRecord& h = Header(15);
    EXPECT_EQ(h.TypeName, c.type);
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 246);
    EXPECT_EQ(h.LinkText, kEdgeStamp);
    EXPECT_EQ(h.HeaderFlags, c.flags);
    EXPECT_EQ(h.ExtraHex, "80FFFFFFFF");
    EXPECT_EQ(h.TypeDescriptor, FullDescriptor(c.r, c.shortForm, c.longForm, "86"));
    EXPECT_EQ(h.TypeCatalogue, 5u);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{
                  "Label|80402A0000E8D41A|FEFE",
                  std::string("Support|") + (c.r <= 6 ? "E2B3E8D417" : "808B2A0000E8D417") + "|FEFE",
                  c.bRepType,
                  "CurrentResolveScopeInfo|E2B8E8C01C|94FE",
                  "SuperBRep|D4B6E9D41704|FEFE",
                  "IntersectionBRepShape1|D4B8E9D41704|FEFE",
                  "IntersectionBRepShape2|D4B8E9D41704|FEFE",
                  std::string("_AlgorithmConfiguration|E2B9E8E00A|") + kAlgorithmConfiguration,
              }));
    EXPECT_EQ(Data(15).ClassSlot, ChainSlot(c.r, c.classKey));
    EXPECT_EQ(Data(15).Path, c.r <= 7 ? std::string(c.ownerHex) + "FE" : TypeIdHex(c.type) + c.ownerHex);
    EXPECT_EQ(Rows(Data(15).Attributes), (std::vector<std::string>{"Label|91|", "Support|8A|FE"}));
    EXPECT_EQ(Rows(Entry(15).Properties), DatedProperties(c.r));
    EXPECT_EQ(LinkDraws(), draws + 1);
  }
}

TEST_F(AccessFeatureTest, ReferenceObjects) {
  struct Case {
    int r;
    int kind;  // 0 BrpRsur(owner), 1 BrpRsur(), 2 BrpIRedge, 3 BrpBRedge
  };
  const std::vector<std::string> rsurAttributes = {"_Algo|E069E8C01C|88FE", "_Support|E06BE8C01A|FEFE",
                                                   "_Strategy|E06CE8C012|FE|None", "_Limits|E068E8E01A|FEFEFE"};
  const std::vector<std::string> iredgeAttributes = {
      "_Algo|E069E8C01C|88FE",        "_LeftSupport|E164E8C01A|FEFE", "_RightSupport|E16BE8C01A|FEFE",
      "_Strategy|E06CE8C012|FE|None", "_BeginLimits|E068E8E01A|FEFE", "_EndLimits|E068E8E01A|FEFEFE"};
  const std::vector<std::string> bredgeAttributes = {
      "_Algo|E069E8C01C|88FE",        "_Support|E06BE8C01A|FEFE",   "_Strategy|E06CE8C012|FE|None",
      "_BeginLimits|E068E8E01A|FEFE", "_EndLimits|E068E8E01A|FEFE", "_RelativeSens|E068E8C01C|82FEFE"};
  const Case cases[] = {{0, 0}, {7, 0}, {10, 1}, {13, 1}, {1, 2}, {8, 2}, {11, 2}, {5, 3}, {9, 3}, {18, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r) + " kind " + std::to_string(c.kind));
    Start(c.r);
    CSolidBody solid;
    CSheetBody sheet;
    const int draws = LinkDraws();
    const int names = NameCounter();
    const char* type = c.kind <= 1 ? "BrpRsur" : c.kind == 2 ? "BrpIRedge" : "BrpBRedge";
    // Object 15; the explicit owner is 12 (Int = "8D"), the implicit one 14 ("8F").
    int result = 0;
    switch (c.kind) {
      case 0: result = solid.AddBrpRsur(12); break;
      case 1: result = sheet.AddBrpRsur(); break;
      case 2: result = solid.AddBrpIRedge(); break;
      default: result = sheet.AddBrpBRedge(); break;
    }
    EXPECT_EQ(result, c.kind <= 1 ? 0 : 15);
    ASSERT_EQ(Size(), 15);
    const SpecObjectRecord& h = Header(15);
    EXPECT_EQ(h.TypeName, type);
    EXPECT_EQ(h.LinkField, "81");
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.LinkText, "");
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.ExtraHex, "");
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 15u);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    // The late-type code is the face-attribute link number 12 (Int = "8D").
    const char* shortForm = c.kind <= 1 ? kBrpRsurShort : c.kind == 2 ? kBrpIRedgeShort : kBrpBRedgeShort;
    const char* longForm = c.kind <= 1 ? kBrpRsurLong : c.kind == 2 ? kBrpIRedgeLong : kBrpBRedgeLong;
    EXPECT_EQ(h.TypeDescriptor, FullDescriptor(c.r, shortForm, longForm, "8D"));
    EXPECT_EQ(h.TypeCatalogue, 12u);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(TypeId(type)));
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 8 : 0);
    EXPECT_EQ(h.SecondTypeName, c.r >= 9 ? std::optional<std::string>(type) : std::nullopt);
    EXPECT_EQ(Rows(h.Attributes), c.kind <= 1 ? rsurAttributes : c.kind == 2 ? iredgeAttributes : bredgeAttributes);

    const int key = c.kind <= 1 ? 28 : c.kind == 2 ? 32 : 30;
    const std::string owner = c.kind == 0 ? "8D" : "8F";
    EXPECT_EQ(Data(15).ClassSlot, ChainSlot(c.r, key));
    EXPECT_EQ(Data(15).Path, c.r <= 7 ? owner + "FE" : TypeIdHex(type) + owner);
    const std::vector<std::string> links =
        c.kind == 2 ? std::vector<std::string>{"_LeftSupport|91|", "_RightSupport|93FE|"}
                    : std::vector<std::string>{"_Support|91FE|"};
    EXPECT_EQ(Rows(Data(15).Attributes), links);
    EXPECT_EQ(Rows(Entry(15).Properties), DatedProperties(c.r));
    EXPECT_EQ(Entry(15).PropertyCount, 0x84);
    // A part spec name, and no link number.
    EXPECT_EQ(NameCounter(), names + 1);
    EXPECT_NE(part->FindPartSpecName(type), -1);
    EXPECT_EQ(LinkDraws(), draws);
  }
}

TEST_F(AccessFeatureTest, ReferenceObjectWithoutTheLinkGroupWritesMinusOne) {
  for (int r : {4, 12, 15}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r, false);
    ASSERT_EQ(part->BrepAccessLinkNumber(), -1);
    CSolidBody solid;
    ASSERT_EQ(solid.AddBrpIRedge(), 15);
    EXPECT_EQ(Header(15).TypeDescriptor, FullDescriptor(r, kBrpIRedgeShort, kBrpIRedgeLong, "80FFFFFFFF"));
    EXPECT_EQ(Header(15).TypeCatalogue, 0xFFFFFFFFu);
  }
}

TEST_F(AccessFeatureTest, WithoutAPartNothingIsBuilt) {
  Restart();
  CSolidBody solid;
  CSheetBody sheet;
  const K7RColor red{255, 0, 0};
  EXPECT_EQ(solid.AddFeatureRSUR(kSupport), -1);
  EXPECT_EQ(solid.AddFeatureREDGE(kSupport), -1);
  EXPECT_EQ(solid.AddBrpRsur(), -1);
  EXPECT_EQ(solid.AddBrpRsur(3), -1);
  EXPECT_EQ(solid.AddBrpIRedge(), -1);
  EXPECT_EQ(solid.AddBrpLocation(1, kSupport), -1);
  EXPECT_EQ(solid.AddFeatureForColor(&red, kSupport, -1), -1);
  EXPECT_EQ(sheet.AddFeatureBORDERREDGE(kSupport), -1);
  EXPECT_EQ(sheet.AddBrpBRedge(), -1);
}

// ---------------------------------------------------------------------------
// Chains

TEST_F(AccessFeatureTest, SolidEdgeChain) {
  for (int r : {3, 12}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    ASSERT_EQ(catv5::brep::BuildSolidEdgeChain(*part, kSupport, 4, 27), 15);
    // N = 15 to N + 5 = 20; the geometric component N + 6 = 21 is the caller's.
    ASSERT_EQ(Size(), 20);
    const char* types[] = {"FeatureREDGE", "BrpIRedge", "BrpRsur", nullptr, "BrpRsur", nullptr};
    for (int i = 0; i < 6; ++i) {
      if (types[i] != nullptr) {
        EXPECT_EQ(Header(15 + i).TypeName, types[i]) << i;
      } else {
        EXPECT_EQ(Header(15 + i).Kind, 3) << i;
      }
    }
    // Owners: 21 of the access feature, 15 of BrpIRedge, 16 of both BrpRsur, 17 and 19 of the locations.
    auto path = [&](const char* type, const char* owner) {
      return r <= 7 ? std::string(owner) + "FE" : TypeIdHex(type) + owner;
    };
    EXPECT_EQ(Data(15).Path, path("FeatureREDGE", "96"));
    EXPECT_EQ(Data(16).Path, path("BrpIRedge", "90"));
    EXPECT_EQ(Data(17).Path, path("BrpRsur", "91"));
    EXPECT_EQ(Data(19).Path, path("BrpRsur", "91"));
    EXPECT_EQ(Data(18).Path, r <= 6 ? "FE9282828A8281" : "9282");
    EXPECT_EQ(Data(20).Path, r <= 6 ? "FE9482828A8281" : "9482");
    // Links: to 16, to 17 and 19, to 18 and 20.
    EXPECT_EQ(Rows(Data(15).Attributes), (std::vector<std::string>{"Label|91|", "Support|8A|FE"}));
    EXPECT_EQ(Rows(Data(16).Attributes), (std::vector<std::string>{"_LeftSupport|92|", "_RightSupport|94FE|"}));
    EXPECT_EQ(Rows(Data(17).Attributes), (std::vector<std::string>{"_Support|93FE|"}));
    EXPECT_EQ(Rows(Data(19).Attributes), (std::vector<std::string>{"_Support|95FE|"}));
    // Face labels 4 and 27.
    const std::string tail = r >= 7 ? "8120" : "";
    EXPECT_EQ(Header(18).DataBlockHex, "8682818181B5" + tail + "DD0081838B868484848484988284818781");
    EXPECT_EQ(Header(20).DataBlockHex, "8783818181B3B8" + tail + "DD0081838B87848484848484988284818881");
    // The second BrpRsur refers back to its type.
    EXPECT_EQ(Header(17).DescriptorMode, 0xE5);
    EXPECT_EQ(Header(19).DescriptorMode, 0xFD);
  }
}

TEST_F(AccessFeatureTest, SheetEdgeChains) {
  for (bool border : {true, false}) {
    SCOPED_TRACE(border ? "border edge" : "inner edge");
    Start(5);
    ASSERT_EQ(catv5::brep::BuildSheetEdgeChain(*part, kSupport, 40, border), 15);
    ASSERT_EQ(Size(), 17);
    EXPECT_EQ(Header(15).TypeName, border ? "FeatureBORDERREDGE" : "FeatureREDGE");
    EXPECT_EQ(Header(15).HeaderFlags, border ? 17 : 1);
    EXPECT_EQ(Rows(Header(15).Attributes)[2],
              border ? "BRepType|E2B2E8C01C|8080224000FE" : "BRepType|E137E8C01C|8040224000FE");
    // Owner 18 (N + 3) either way.
    EXPECT_EQ(Data(15).Path, "93FE");
    EXPECT_EQ(Header(16).TypeName, "BrpBRedge");
    EXPECT_EQ(Data(16).Path, "90FE");
    EXPECT_EQ(Rows(Data(16).Attributes), (std::vector<std::string>{"_Support|92FE|"}));
    EXPECT_EQ(Data(17).Path, "FE9182828A8281");
  }
}

TEST_F(AccessFeatureTest, FaceChains) {
  for (std::uint8_t flags : {catv5::brep::kSolidFaceFeatureFlags, catv5::brep::kSheetFaceFeatureFlags}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    Start(9);
    ASSERT_EQ(catv5::brep::BuildFaceChain(*part, kSupport, 3, flags), 15);
    ASSERT_EQ(Size(), 17);
    EXPECT_EQ(Header(15).HeaderFlags, flags);
    EXPECT_EQ(Data(15).Path, TypeIdHex("FeatureRSUR") + "93");
    EXPECT_EQ(Data(16).Path, TypeIdHex("BrpRsur") + "90");
    EXPECT_EQ(Rows(Data(16).Attributes), (std::vector<std::string>{"_Support|92FE|"}));
    EXPECT_EQ(Data(17).Path, "FE9182");
    EXPECT_EQ(Data(17).DataHex, "828A8106");
  }
}

TEST_F(AccessFeatureTest, ChainWithARefusedLabelBuildsNothing) {
  Start(7);
  const int draws = LinkDraws();
  const int names = NameCounter();
  const K7RColor red{255, 0, 0};
  EXPECT_EQ(catv5::brep::BuildFaceChain(*part, kSupport, 0, 1), -1);
  EXPECT_EQ(catv5::brep::BuildSolidEdgeChain(*part, kSupport, 5, 100000), -1);
  EXPECT_EQ(catv5::brep::BuildSolidEdgeChain(*part, kSupport, -1, 5), -1);
  EXPECT_EQ(catv5::brep::BuildSheetEdgeChain(*part, kSupport, 123456, true), -1);
  EXPECT_EQ(catv5::brep::BuildColourChain(*part, &red, kSupport, -1, 0), -1);
  EXPECT_EQ(Size(), kSetupObjects);
  EXPECT_EQ(LinkDraws(), draws);
  EXPECT_EQ(NameCounter(), names);
  EXPECT_EQ(TypeId("FeatureRSUR"), -1);
}

TEST_F(AccessFeatureTest, PartWithEveryChainSaves) {
  // The stream writers of both layouts take the chain objects (owners ahead of
  // the list are links only).
  for (int r : {0, 5, 7, 9, 11, 13, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    const K7RColor red{255, 0, 0};
    ASSERT_EQ(catv5::brep::BuildColourChain(*part, &red, kSupport, 10, 2), 15);
    ASSERT_EQ(catv5::brep::BuildFaceChain(*part, kSupport, 3, catv5::brep::kSolidFaceFeatureFlags), 18);
    ASSERT_EQ(catv5::brep::BuildSolidEdgeChain(*part, kSupport, 3, 4), 21);
    ASSERT_EQ(catv5::brep::BuildSheetEdgeChain(*part, kSupport, 5, true), 27);
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

// ---------------------------------------------------------------------------
// Location objects

TEST_F(BrpLocationTest, LocationData) {
  struct Case {
    int label;
    int r;
    const char* data;
  };
  const Case cases[] = {
      {23, 0, "8783818181B3B4DD0081838B87848484848484988284818881"},
      {23, 6, "8783818181B3B4DD0081838B87848484848484988284818881"},
      {23, 7, "8783818181B3B48120DD0081838B87848484848484988284818881"},
      {23, 18, "8783818181B3B48120DD0081838B87848484848484988284818881"},
      {7, 3, "8682818181B8DD0081838B868484848484988284818781"},
      {7, 11, "8682818181B88120DD0081838B868484848484988284818781"},
      {1, 0, "8682818181B2DD0081838B868484848484988284818781"},
      {100, 2, "8884818181B2B1B1DD0081838B8884848484848484988284818981"},
      {99999, 4, "8A86818181BABABABABADD0081838B8A848484848484848484988284818B81"},
      {99999, 13, "8A86818181BABABABABA8120DD0081838B8A848484848484848484988284818B81"},
      {0, 0, ""},
      {-1, 7, ""},
      {-99999, 7, ""},
      {100000, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("label " + std::to_string(c.label) + " release " + std::to_string(c.r));
    EXPECT_EQ(catv5::brep::BrpLocationData(c.label, c.r), c.data);
  }
}

TEST_F(BrpLocationTest, ObjectPerRelease) {
  struct Case {
    int r;
    std::uint32_t slot;
    const char* path;     // owner 14 = "8F", support 9 = "8A"
    const char* dataHex;
  };
  const Case cases[] = {
      {0, 0, "FE8F82828A8281", ""},   {3, 0, "FE8F82828A8281", ""},   {6, 0, "FE8F82828A8281", ""},
      {7, 0, "8F82", "828A8106"},   {8, 16, "FE8F82", "828A8106"},  {10, 16, "FE8F82", "828A8106"},
      {11, 16, "8F82", "828A8106"},   {13, 16, "8F82", "828A8106"},   {18, 16, "8F82", "828A8106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    Start(c.r);
    CSheetBody sheet;
    const int names = NameCounter();
    const int draws = LinkDraws();
    EXPECT_EQ(sheet.AddBrpLocation(23, kSupport), 0);
    ASSERT_EQ(Size(), 15);
    const SpecObjectRecord& h = Header(15);
    EXPECT_EQ(h.Kind, 3);
    EXPECT_EQ(h.DataByte, 1);
    EXPECT_EQ(h.HasNamedBlock, 1);
    EXPECT_EQ(h.TypeName, c.r <= 6 ? std::optional<std::string>("CATEarlySpecBrpLocation") : std::nullopt);
    EXPECT_EQ(h.EarlyType, c.r >= 7 ? std::optional<std::string>("CATEarlySpecBrpLocation") : std::nullopt);
    EXPECT_EQ(h.ObjectId, 15u);
    EXPECT_EQ(h.DataBlockName, "data");
    EXPECT_EQ(h.DataBlockClass, "BrpLocation");
    EXPECT_EQ(h.DataBlockHex, std::string("8783818181B3B4") + (c.r >= 7 ? "8120" : "") +
                                  "DD0081838B87848484848484988284818881");
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, "");
    EXPECT_EQ(h.TypeCatalogue, 0u);
    EXPECT_EQ(h.TypeNameId, 0u);
    EXPECT_TRUE(h.Attributes.empty());
    EXPECT_EQ(Data(15).ClassSlot, c.slot);
    EXPECT_EQ(Data(15).Path, c.path);
    EXPECT_EQ(Data(15).DataHex, c.dataHex);
    EXPECT_TRUE(Data(15).Attributes.empty());
    EXPECT_TRUE(Entry(15).Properties.empty());
    EXPECT_EQ(Entry(15).PropertyCount, c.r <= 6 ? 0x81 : 0x84);
    // The class name is registered, and every call advances the counter.
    EXPECT_EQ(NameCounter(), names + 1);
    EXPECT_NE(part->FindPartSpecName("CATEarlySpecBrpLocation"), -1);
    EXPECT_EQ(sheet.AddBrpLocation(7, kSupport), 0);
    EXPECT_EQ(NameCounter(), names + 2);
    EXPECT_EQ(LinkDraws(), draws);
  }
}

TEST_F(BrpLocationTest, LabelsOutsideTheRangeAreRefused) {
  Start(7);
  CSolidBody solid;
  const int names = NameCounter();
  for (int label : {0, -1, 100000, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE("label " + std::to_string(label));
    EXPECT_EQ(solid.AddBrpLocation(label, kSupport), -1);
  }
  EXPECT_EQ(Size(), kSetupObjects);
  EXPECT_EQ(NameCounter(), names);
  EXPECT_EQ(part->FindPartSpecName("CATEarlySpecBrpLocation"), -1);
  EXPECT_EQ(solid.AddBrpLocation(99999, kSupport), 0);
  EXPECT_EQ(solid.AddBrpLocation(1, kSupport), 0);
  EXPECT_EQ(Size(), kSetupObjects + 2);
}

// ---------------------------------------------------------------------------
// Face colour features

TEST_F(ColourFeatureTest, MeshValues) {
  struct Case {
    K7RColor colour;
    int transparency;
    const char* value;
  };
  const Case cases[] = {
      {{255, 0, 0}, -1, "8EEB8401FF0000"},
      {{-1, -1, -1}, 64, "8EE98402BF"},
      {{0, 128, 255}, 0, "8EEC84030080FFFF"},
      {{-1, -1, -1}, 255, "8EE9840200"},
      {{12, 34, 56}, 200, "8EEC84030C223837"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(catv5::brep::FaceMeshValue(&c.colour, c.transparency), c.value);
  }
  // No colour record at all reads as the colour (-1, -1, -1).
  EXPECT_EQ(catv5::brep::FaceMeshValue(nullptr, 64), "8EE98402BF");
}

TEST_F(ColourFeatureTest, FeaturePerRelease) {
  for (int r : {0, 1, 3, 6, 7, 8, 9, 10, 11, 12, 13, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    CSolidBody solid;
    const K7RColor colour{0, 128, 255};
    const int names = NameCounter();
    const int draws = LinkDraws();
    ASSERT_EQ(solid.AddFeatureForColor(&colour, kSupport, 0), 15);
    const SpecObjectRecord& h = Header(15);
    EXPECT_EQ(h.TypeName, "FeatureRSUR");
    EXPECT_EQ(h.HeaderFlags, 21);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 15u);
    EXPECT_EQ(h.ClassTag, "81");
    EXPECT_EQ(h.Stamp1, "81");
    EXPECT_EQ(h.LinkField, "81");
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.LinkText, "");
    EXPECT_EQ(h.ExtraHex, "");
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, FullDescriptor(r, kRsurShort, kRsurLong, "86"));
    EXPECT_EQ(h.TypeCatalogue, 5u);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(TypeId("FeatureRSUR")));
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("FeatureRSUR") : std::nullopt);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{"Label|E06FE8C41A|FEFE", "BRepType|E06DE8C01C|8040228000FE",
                                        "_AlgorithmConfiguration|E071E8E00A|FEFEFE"}));
    // The class text ends with the one-byte index of "CATPart1".
    const int partName = part->FindPartSpecName("CATPart1");
    ASSERT_GT(partName, 0);
    ASSERT_LT(partName, 254);
    char l[3];
    std::snprintf(l, sizeof l, "%02X", partName);
    EXPECT_EQ(Data(15).ClassSlot, r <= 7 ? static_cast<std::uint32_t>(part->GetClassSlot(27)) : 82u);
    EXPECT_EQ(Data(15).Path, (r <= 7 ? std::string() : TypeIdHex("FeatureRSUR")) + "8A" + l);
    EXPECT_EQ(Rows(Data(15).Attributes), (std::vector<std::string>{"Label|91FE|"}));
    std::vector<std::string> properties = DatedProperties(r);
    properties.push_back("FeatureForColor|81");
    properties.push_back("VPMesh|8EEC84030080FFFF");
    EXPECT_EQ(Rows(Entry(15).Properties), properties);
    EXPECT_EQ(Entry(15).PropertyCount, r <= 6 ? 0x86 : 0x84);
    // A part spec name, no link number.
    EXPECT_EQ(NameCounter(), names + 1);
    EXPECT_NE(part->FindPartSpecName("FeatureRSUR"), -1);
    EXPECT_EQ(LinkDraws(), draws);
  }
}

TEST_F(ColourFeatureTest, SharesTypeAndClassSlotWithTheFaceFeature) {
  for (int r : {2, 7, 14}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    CSheetBody sheet;
    const K7RColor none{-1, -1, -1};
    ASSERT_EQ(sheet.AddFeatureForColor(&none, kSupport, 64), 15);
    ASSERT_EQ(sheet.AddFeatureRSUR(kSupport), 16);
    EXPECT_EQ(Header(16).DescriptorMode, 0xFD);
    EXPECT_EQ(Header(16).TypeDescriptor, part->EncodeIntHex(TypeId("FeatureRSUR")));
    if (r <= 7) {
      EXPECT_EQ(Data(16).ClassSlot, Data(15).ClassSlot);
    }
    EXPECT_EQ(Rows(Entry(15).Properties).back(), "VPMesh|8EE98402BF");
  }
}

TEST_F(ColourFeatureTest, ColourChain) {
  Start(4);
  const K7RColor red{255, 0, 0};
  CSolidBody solid;
  ASSERT_EQ(solid.AddFeatureRSUR(kSupport), 15);
  ASSERT_EQ(catv5::brep::BuildColourChain(*part, &red, kSupport, -1, 31), 16);
  ASSERT_EQ(Size(), 18);
  EXPECT_EQ(Header(16).DescriptorMode, 0xFD);
  EXPECT_EQ(Header(16).HeaderFlags, 21);
  EXPECT_EQ(Data(16).ClassSlot, Data(15).ClassSlot);
  EXPECT_EQ(Rows(Data(16).Attributes), (std::vector<std::string>{"Label|92FE|"}));
  EXPECT_EQ(Rows(Entry(16).Properties).back(), "VPMesh|8EEB8401FF0000");
  // BrpRsur 17 owned by 16, location 18 owned by 17 naming face 31.
  EXPECT_EQ(Header(17).TypeName, "BrpRsur");
  EXPECT_EQ(Data(17).Path, "91FE");
  EXPECT_EQ(Rows(Data(17).Attributes), (std::vector<std::string>{"_Support|93FE|"}));
  EXPECT_EQ(Data(18).Path, "FE9282828A8281");
  EXPECT_EQ(Header(18).DataBlockHex, "8783818181B4B2DD0081838B87848484848484988284818881");
}

// ---------------------------------------------------------------------------
// Link group

TEST_F(FaceAttributeLinksTest, FirstRegistrationAppendsKind3AndTheTwoTemplates) {
  Start(3, false);
  ASSERT_TRUE(part->m_linkEntries.empty());
  EXPECT_EQ(part->BrepAccessLinkNumber(), -1);
  EXPECT_EQ(part->AddFaceAttributeLinks(), 12);
  EXPECT_EQ(part->BrepAccessLinkNumber(), 12);
  EXPECT_EQ(part->m_linkKinds, (std::vector<int>{3}));
  ASSERT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->m_linkEntries[0].size(), 450u);
  EXPECT_EQ(part->m_linkEntries[1].size(), 498u);
  EXPECT_EQ(part->m_linkEntries[0], kLinkTemplate1);
  EXPECT_EQ(part->m_linkEntries[1], kLinkTemplate2);
  // A second call appends nothing.
  EXPECT_EQ(part->AddFaceAttributeLinks(), 12);
  EXPECT_EQ(part->m_linkKinds, (std::vector<int>{3}));
  EXPECT_EQ(part->m_linkEntries.size(), 2u);
  // The catalog manager lists link 12 as Int(11) = "8C".
  EXPECT_EQ(part->UpdateCatalogLinks(), 0);
  EXPECT_EQ(Header(1).Attributes[0].Value, "868182E8016F84E8016F87E8016F8BE8016F8CE8016FFE");
}

TEST_F(FaceAttributeLinksTest, IndexCountsTheTemplatesBefore) {
  Start(9, false);
  ASSERT_EQ(part->AddMaterialDocumentLinks(), 0);
  ASSERT_EQ(part->m_linkEntries.size(), 8u);
  EXPECT_EQ(part->AddFaceAttributeLinks(), 20);
  EXPECT_EQ(part->BrepAccessLinkNumber(), 20);
  EXPECT_EQ(part->m_linkKinds, (std::vector<int>{4, 3}));
  ASSERT_EQ(part->m_linkEntries.size(), 10u);
  EXPECT_EQ(part->m_linkEntries[8], kLinkTemplate1);
  EXPECT_EQ(part->m_linkEntries[9], kLinkTemplate2);
  // The reference objects take it as their late-type code: Int(20) = "95" before release index 11.
  CSolidBody solid;
  EXPECT_EQ(solid.AddBrpRsur(kSupport), 0);
  EXPECT_EQ(Header(15).TypeCatalogue, 20u);
  EXPECT_EQ(Header(15).TypeDescriptor, std::string(kBrpRsurShort) + "95");
}

}  // namespace
