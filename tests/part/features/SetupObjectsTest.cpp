/*
 * Checks the fourteen objects that BuildPartSpec creates: catalog manager, part root, three
 * reference planes with their configurations, main body, default values, part properties and three
 * measures. Tests build a part at the release indexes where the format changes and compare
 * headers, data parts and properties with expected tables, while the fixture's fixed clock keeps
 * time-based stamps constant. Object order matters, because later records refer to earlier ones by
 * object id or type-name id. In the hex such a small id is the number plus 0x81, so object 9 reads
 * 8A, and list counts follow the same rule.
 */
#include "tests/part/features/SetupFixture.h"

#include <vector>

using namespace setup_test;

namespace {

// Late-type descriptors of the set-up objects: 50-byte form, 63-byte form.
struct Descriptor {
  // Used up to release index 12, with a suffix up to index 10 and, for some types, a closing FE up
  // to index 6.
  const char* shortForm;
  // Used from index 13 as it stands, with neither suffix nor closing byte.
  const char* longForm;
};
constexpr Descriptor kRoot = {
    "2E000000110309DC64110000011E35DC47A1000000010700000005000904000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A100000007000C0000000000000000000004F9D23248"};
constexpr Descriptor kPlane = {
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000928000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001DF59000C0000000000000000000004D940FA36"};
constexpr Descriptor kConfiguration = {
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000909000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001203D000C00000000000000000000044F640742"};
constexpr Descriptor kPartBody = {
    "2E000000110309DC64110000011E35DC47A100000001070000000500093E000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A900000041000C000000000000000000000440AA704E"};
constexpr Descriptor kHybridBody = {
    "2E000000110309DC64110000011E35DC47A100000001070000000500096A000000000C00000000000000000000044895993D",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021000000000000001BB3D999548000002C3000C000000000000000000000440AA704E"};
constexpr Descriptor kBag = {
    "2E000000110309DC64110000011E35DC47A1000000010700000005000944000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A900000047000C0000000000000000000004A947DC35"};
constexpr Descriptor kProperties = {
    "2E000000110309DC64110000011E35DC47A1000000010700000005000945000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A900000048000C0000000000000000000004A947DC35"};
constexpr Descriptor kVolume = {
    "2E00000011038086F01C00006EF135DAEBC0000B71B7070000000500094F000000000C000000000000000000000400000000",
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F70000003B000C000000000000000000000400000000"};
constexpr Descriptor kArea = {
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000959000000000C000000000000000000000400000000",
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F70000003D000C000000000000000000000400000000"};
constexpr Descriptor kMass = {
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000948000000000C000000000000000000000400000000",
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F70000003A000C000000000000000000000400000000"};

// What each boundary release index gives, worked out by hand.
struct ReleaseCase {
  // A column belongs to one object or to a group that changes together. Paths are written so that
  // the ids in them can be recognised: from index 8 many begin with the type-name id.
  int r;
  const char* stamp;   // "Identifier"/"OwnerName"; null: no dated properties
  // The three suffixes go with catalogue codes 5, 7 and 9 and are the code plus 0x81. They end
  // after index 10.
  const char* code5;   // suffix of the code-5 descriptors ("86") or ""
  const char* code7;   // "88" or ""
  const char* code9;   // "8A" or ""
  bool longForm;
  std::uint32_t rootSlot;
  // From index 8 this is 82, the reference to type name 1.
  const char* rootPath;
  std::uint32_t catalogSlot;
  const char* catalogPath;
  std::uint32_t bagSlot;
  // From index 8 this is 86, the reference to type name 5.
  const char* bagPath;
  std::uint32_t planeSlot;
  std::uint32_t configurationSlot;
  // The 84 is owner 3. From index 8 the path reads 8484, where the first 84 is type name 3 and the
  // second is the owner, so the two must not be confused when one of them changes.
  const char* xyConfigurationPath;  // owner 3
  std::uint32_t bodySlot;
  // The 85 that leads 858383 is type name 4; before index 8 the path is 8383 without it.
  const char* bodyPath;             // type-name id 4 from index 8
  std::uint32_t propertiesSlot;
  const char* propertiesPath;       // type-name id 6 from index 8
  // The 8C is owner 11, the part properties. At index 8 the path is 888C: type name 7, then the
  // owner.
  const char* volumePath;
};

// Rows 0 and 6 differ in the stamp alone. Index 7 drops the dated properties and shortens several
// paths, 8 changes slots and puts type-name ids into paths, 11 drops the suffixes and 13 switches
// to the long descriptor. Rows 8 to 10 are equal, since what changes at index 9 is checked in
// other tests.
constexpr ReleaseCase kCases[] = {
    {0, "81", "86", "88", "8A", false, 16, "FE", 222, "04FEFE", 80, "FEFE", 36, 52, "84FEFE", 68, "8383", 100, "8383", "8C83FE"},
    {6, "8F", "86", "88", "8A", false, 16, "FE", 222, "04FEFE", 80, "FEFE", 36, 52, "84FEFE", 68, "8383", 100, "8383", "8C83FE"},
    {7, nullptr, "86", "88", "8A", false, 16, "FE", 4, "", 80, "FE", 36, 52, "84FE", 68, "8383", 100, "83FE", "8C83"},
    {8, nullptr, "86", "88", "8A", false, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
    {9, nullptr, "86", "88", "8A", false, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
    {10, nullptr, "86", "88", "8A", false, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
    {11, nullptr, "", "", "", false, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
    {12, nullptr, "", "", "", false, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
    {13, nullptr, "", "", "", true, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
    {18, nullptr, "", "", "", true, 2, "82", 1, "", 2, "86", 18, 18, "8484", 82, "858383", 18, "8783", "888C"},
};

// Gives the descriptor expected for one object at one release. The long form returns before a
// suffix can be added. Otherwise the suffix comes first and the closing FE last: the default
// values bag ends with 86FE at index 6, with 86 at index 7 and with nothing extra at index 11.
std::string Full(const Descriptor& d, const ReleaseCase& c, const char* suffix, bool closesList = false) {
  if (c.longForm) return d.longForm;
  return std::string(d.shortForm) + suffix + (closesList && c.r <= 6 ? "FE" : "");
}

// A null stamp means the release has no dated properties, so the expected list is empty. Otherwise
// CreationDate is 81 in both compact rows, and the other two take the row's stamp, 81 at index 0
// or 8F at index 6.
std::vector<std::string> Dated(const ReleaseCase& c) {
  if (c.stamp == nullptr) return {};
  return {"CreationDate|81", std::string("Identifier|") + c.stamp, std::string("OwnerName|") + c.stamp};
}

}  // namespace

// Guards the tables above against typing errors. The first four bytes hold the count of what
// follows, least significant byte first: 0x2E is 46, so 4 + 46 bytes make 100 hex digits, and 0x3B
// is 59, so 4 + 59 bytes make 126. It builds no part and so needs no fixture.
TEST(SetupDescriptors, EveryDescriptorCountsItsOwnBytes) {
  for (const Descriptor* d : {&kRoot, &kPlane, &kConfiguration, &kPartBody, &kHybridBody, &kBag, &kProperties,
                              &kVolume, &kArea, &kMass}) {
    EXPECT_EQ(std::string(d->shortForm).size(), 100u);
    EXPECT_EQ(std::string(d->shortForm).substr(0, 8), "2E000000");  // 46 bytes follow the count
    EXPECT_EQ(std::string(d->longForm).size(), 126u);
    EXPECT_EQ(std::string(d->longForm).substr(0, 8), "3B000000");  // 59 bytes follow
  }
}

TEST_F(SetupTest, ObjectsOneToFourteenInTheirOrderWithTheirNameIds) {
  for (int bodyType : {1, 2}) {
    for (int r : kBoundaryReleases) {
      SCOPED_TRACE("release " + std::to_string(r) + " body type " + std::to_string(bodyType));
      auto part = SetUpPart(r, bodyType);
      // Body type 1 makes the main body a HybridBody and type 2 a MechanicalTool; the other
      // thirteen names stay the same.
      const char* body = bodyType == 1 ? "HybridBody" : "MechanicalTool";
      const std::vector<std::string> names = {"catalogManager", "Part1", "xy-plane", "GSMInternal", "yz-plane",
                                              "GSMInternal", "zx-plane", "GSMInternal", body, "DefaultValuesBag",
                                              "MechanicalPartProperties", "Volume", "WetArea", "Mass"};
      ASSERT_EQ(part->m_partSpecObjects.size(), names.size());
      for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Header(*part, static_cast<int>(i) + 1).TypeName, names[i]);
        // The id stored in the header must equal the position plus one, as the fixture's Entry
        // relies on that position.
        EXPECT_EQ(Header(*part, static_cast<int>(i) + 1).ObjectId, i + 1);
      }
      EXPECT_EQ(part->FindPartSpecName("catalogManager"), 130);
      EXPECT_EQ(part->FindPartSpecName("CATPart1"), 131);
      // Type names are numbered by first use, and a repeated type takes no new number. The three
      // planes share id 2 and their configurations id 3, so the body gets 4 and Mass gets 9. These
      // names can differ from the object's own, as with "CATPart1" and "Part1".
      const std::vector<std::string> types = {"CATPart1", "xyzplane", "GSMInternal", body, "DefaultValuesBag",
                                              "MechanicalPartProperties", "Volume", "WetArea", "Mass"};
      for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(part->FindPartSpecObjectName(types[i].c_str()), static_cast<int>(i) + 1) << types[i];
      }
      EXPECT_EQ(part->m_mainBodyObjectId, 9);
      EXPECT_EQ(part->m_currentBodyId, 1);
      EXPECT_EQ(part->m_firstBodyIsHybrid, bodyType == 1 ? 1 : 0);
      // The root body id is set for a hybrid main body alone, whereas m_mainBodyObjectId is 9 in
      // both cases.
      EXPECT_EQ(part->m_rootBodyObjectId, bodyType == 1 ? 9 : 0);
      EXPECT_EQ(part->GetBodyCount(), 1);
      EXPECT_EQ(part->m_featureNameCounter, 5);
    }
  }
}

TEST_F(SetupTest, DescriptorsCodesAndBackReferencesFollowTheRelease) {
  for (const ReleaseCase& c : kCases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    struct Row {
      int id;
      const Descriptor* d;
      const char* suffix;
      std::uint32_t code;
      std::uint32_t typeId;
      bool closesList;
    };
    const bool sectioned = c.r >= 7;
    // The first object of each late type carries a full descriptor. Up to index 6 the bag and the
    // three measures have code 0 and type id 0 and their descriptor takes the closing FE; from
    // index 7 they have real codes and ids. The other five types keep their code and id
    // throughout.
    const Row rows[] = {{2, &kRoot, c.code5, 5, 1, false},
                        {3, &kPlane, c.code7, 7, 2, false},
                        {4, &kConfiguration, c.code7, 7, 3, false},
                        {9, &kPartBody, c.code5, 5, 4, false},
                        {10, &kBag, c.code5, sectioned ? 5u : 0u, sectioned ? 5u : 0u, true},
                        {11, &kProperties, c.code5, 5, 6, false},
                        {12, &kVolume, c.code9, sectioned ? 9u : 0u, sectioned ? 7u : 0u, true},
                        {13, &kArea, c.code9, sectioned ? 9u : 0u, sectioned ? 8u : 0u, true},
                        {14, &kMass, c.code9, sectioned ? 9u : 0u, sectioned ? 9u : 0u, true}};
    for (const Row& row : rows) {
      const SpecObjectRecord& h = Header(*part, row.id);
      SCOPED_TRACE("object " + std::to_string(row.id));
      EXPECT_EQ(h.DescriptorMode, 0xE5);
      EXPECT_EQ(h.TypeDescriptor, Full(*row.d, c, row.suffix, row.closesList));
      EXPECT_EQ(h.TypeCatalogue, row.code);
      EXPECT_EQ(h.TypeNameId, row.typeId);
    }
    // Later objects of a type refer back to it by its type-name id.
    for (int id : {5, 7}) {
      EXPECT_EQ(Header(*part, id).DescriptorMode, 0xFD);
      // 83 is type name 2 plus 0x81. A back reference carries no catalogue code, so that is 0 even
      // where the first plane has 7.
      EXPECT_EQ(Header(*part, id).TypeDescriptor, "83");
      EXPECT_EQ(Header(*part, id).TypeCatalogue, 0u);
      EXPECT_EQ(Header(*part, id).TypeNameId, 2u);
    }
    for (int id : {6, 8}) {
      EXPECT_EQ(Header(*part, id).DescriptorMode, 0xFD);
      // 84 is type name 3, first used by object 4.
      EXPECT_EQ(Header(*part, id).TypeDescriptor, "84");
      EXPECT_EQ(Header(*part, id).TypeNameId, 3u);
    }
    // The catalog manager has no late type.
    EXPECT_EQ(Header(*part, 1).DescriptorMode, 0x81);
    EXPECT_EQ(Header(*part, 1).TypeDescriptor, "");
    EXPECT_EQ(Header(*part, 1).TypeCatalogue, 0u);
  }
}

TEST_F(SetupTest, DataPartsAndDatedPropertiesFollowTheRelease) {
  for (const ReleaseCase& c : kCases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    EXPECT_EQ(Data(*part, 1).ClassSlot, c.catalogSlot);
    EXPECT_EQ(Data(*part, 1).Path, c.catalogPath);
    EXPECT_EQ(Data(*part, 2).ClassSlot, c.rootSlot);
    EXPECT_EQ(Data(*part, 2).Path, c.rootPath);
    // The planes keep the path 8383 at all the releases tested; only their slot changes, from 36
    // to 18 at index 8.
    for (int id : {3, 5, 7}) {
      EXPECT_EQ(Data(*part, id).ClassSlot, c.planeSlot);
      EXPECT_EQ(Data(*part, id).Path, "8383");
    }
    EXPECT_EQ(Data(*part, 4).ClassSlot, c.configurationSlot);
    // Object 4 is checked here with its owner 3; the paths of the other two configurations are
    // checked with the planes.
    EXPECT_EQ(Data(*part, 4).Path, c.xyConfigurationPath);
    EXPECT_EQ(Data(*part, 9).ClassSlot, c.bodySlot);
    EXPECT_EQ(Data(*part, 9).Path, c.bodyPath);
    EXPECT_EQ(Data(*part, 10).ClassSlot, c.bagSlot);
    EXPECT_EQ(Data(*part, 10).Path, c.bagPath);
    EXPECT_EQ(Data(*part, 11).ClassSlot, c.propertiesSlot);
    EXPECT_EQ(Data(*part, 11).Path, c.propertiesPath);
    const std::uint32_t measureSlots[3] = {116, 132, 148};
    // Below index 8 the three measures share one path, because it names just the owner. From index
    // 8 the type name comes first, so Volume, WetArea and Mass read 888C, 898C and 8A8C for type
    // names 7, 8 and 9.
    const char* measurePaths[3] = {c.volumePath, c.r >= 8 ? "898C" : c.volumePath, c.r >= 8 ? "8A8C" : c.volumePath};
    for (int i = 0; i < 3; ++i) {
      // Before index 8 each measure has a slot of its own, 16 apart; afterwards they share slot
      // 18.
      EXPECT_EQ(Data(*part, 12 + i).ClassSlot, c.r >= 8 ? 18u : measureSlots[i]);
      EXPECT_EQ(Data(*part, 12 + i).Path, measurePaths[i]);
    }
    // The objects with only the dated properties.
    for (int id : {1, 2, 4, 6, 8, 10, 11, 12, 13, 14}) {
      EXPECT_EQ(Rows(Entry(*part, id).Properties), Dated(c)) << "object " << id;
      // The count is 0x84 even from index 7, where the list is empty, so it cannot be taken as the
      // number of rows.
      EXPECT_EQ(Entry(*part, id).PropertyCount, 0x84) << "object " << id;
    }
  }
}

// Below index 9 the second type name has to be absent, not merely empty, and both flag bytes are
// 0. From index 9 the names are compared exactly: the measures use upper case here, VOLUME for the
// type registered as Volume.
TEST_F(SetupTest, TypeNamesAndTypeFlagsStartAtReleaseNine) {
  struct Expect {
    int id;
    const char* typeName;
    std::uint8_t flagsA;
    std::uint8_t flagsB;
  };
  const Expect expected[] = {{1, "CATCatalogManager", 1, 4}, {2, "MechanicalPart", 0, 0}, {3, "GSMPlane", 0, 0},
                             {4, "GSMInternal", 0, 8},       {9, "MechanicalTool", 0, 8}, {10, "DefaultValuesBag", 0, 12},
                             {11, "MechanicalPartProperties", 0, 0}, {12, "VOLUME", 0, 4}, {13, "AREA", 0, 4},
                             {14, "MASS", 0, 4}};
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    for (const Expect& e : expected) {
      const SpecObjectRecord& h = Header(*part, e.id);
      if (r >= 9) {
        EXPECT_EQ(h.SecondTypeName, e.typeName) << e.id;
        EXPECT_EQ(h.TypeFlagsA, e.flagsA) << e.id;
        EXPECT_EQ(h.TypeFlagsB, e.flagsB) << e.id;
      } else {
        EXPECT_FALSE(h.SecondTypeName.has_value()) << e.id;
        EXPECT_EQ(h.TypeFlagsA, 0) << e.id;
        EXPECT_EQ(h.TypeFlagsB, 0) << e.id;
      }
    }
  }
}

// The catalog manager is the first stamped object, so its link is written in full, with FE in
// LinkField and the text in LinkText. The root falls in the same hour and needs just the short
// form, which leaves LinkByte 0 and LinkText empty. Creating a stamped object before the manager
// would move the full form to that object.
TEST_F(SetupTest, CatalogManagerHeaderStampAndLinks) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    const SpecObjectRecord& h = Header(*part, 1);
    EXPECT_EQ(h.ClassTag, "D848");
    EXPECT_EQ(h.Stamp1, kTimeId);
    EXPECT_EQ(h.Stamp2, kTimeId);
    // First link into the hour: written in full.
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 0xF6);
    EXPECT_EQ(h.LinkText, kFullStampText);
    EXPECT_EQ(h.HeaderFlags, 20);
    // Seven links give the leading 88. This is the state after set-up; the save-time catalog step
    // rewrites the value.
    EXPECT_EQ(Rows(h.Attributes),
              std::vector<std::string>{std::string("catalogLinks|80171A0000E8E018|") +
                                       (r <= 6 ? "888182E8016F84E8016F87E8016F8BE8016F8CE8016F8EE8016F90E8016FFE"
                                               : "888182E8016F8184E8016F8187E8016F818BE8016F818CE8016F818EE8016F81"
                                                 "90E8016F81FE")});
    EXPECT_EQ(Rows(Data(*part, 1).Attributes), std::vector<std::string>{"CATCatalogManager|FEFEFE|"});
    // The root, a later object of the same hour, links by offset.
    EXPECT_EQ(Header(*part, 2).LinkField, kShortStamp);
    EXPECT_EQ(Header(*part, 2).LinkByte, 0);
    EXPECT_EQ(Header(*part, 2).LinkText, "");
    // From release index 11 one link number of key 1 was drawn and discarded.
    EXPECT_EQ(part->NextLinkNumber(1), r >= 11 ? 3 : 2);
  }
}

TEST_F(SetupTest, PartRootAttributesAndLists) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    const SpecObjectRecord& h = Header(*part, 2);
    // A mechanical main body leaves this tag in place; a hybrid one replaces it.
    EXPECT_EQ(h.ClassTag, "808D2A0000");
    EXPECT_EQ(h.Stamp1, kTimeId);
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{"_FtrList|808C2A0000E8F41A|FEFE", "_PartProperties|E0F2E8C017|FEFE",
                                        "_DefaultValuesObject|E0E7E8C017|FEFE", "_ReferencePlanes|E0C9E8E017|FEFE",
                                        "CurrentFeature|E0CFE8C017|FEFE", "MainTool|E0CEE8C017|FEFE",
                                        "ExternalPartInputs|D498E9F41704|FEFEFE"}));
    EXPECT_EQ(h.Attributes[5].Text2, "MechanicalTool");
    const bool sectioned = r >= 7;
    // The five list entries are objects 3, 5, 7, 9 and 11. The compact form is just 84 86 88 8A
    // 8C; the sectioned form adds the class tag of the object after each id, so a changed tag on a
    // plane, the body or the part properties has to be changed here too. The plane list puts 81
    // after each id instead. FE closes the last attribute, MainTool.
    EXPECT_EQ(Rows(Data(*part, 2).Attributes),
              (std::vector<std::string>{
                  std::string("_FtrList|8681|") +
                      (sectioned ? "8480312A00008680332A00008880352A00008A808C2A00008C802F2A0000" : "8486888A8C"),
                  "_PartProperties|8C|", "_DefaultValuesObject|8B|",
                  std::string("_ReferencePlanes|8481|") + (sectioned ? "848186818881" : "848688"), "CurrentFeature|8A|",
                  "MainTool|8AFE|"}));
  }
}

// With body type 1 the root's class tag and its first header and data attributes change after the
// hybrid body is known. The compact list stays the same, as it holds ids without tags.
TEST_F(SetupTest, AHybridMainBodyRewritesTheRoot) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 1);
    const SpecObjectRecord& h = Header(*part, 2);
    EXPECT_EQ(h.ClassTag, "805A2C0000");
    // This code keeps 80592C0000 at each release, even from index 9, where the body's own tag
    // becomes 8026690000.
    EXPECT_EQ(h.Attributes[0].TypeCode, "80592C0000E8F41A");
    // From index 9 two tags in the list differ from index 8: those of object 9, the body, and
    // object 11, the part properties. Both must agree with the tags in the headers of those
    // objects.
    const char* expected = r <= 6   ? "8486888A8C"
                           : r <= 8 ? "8480312A00008680332A00008880352A00008A80592C00008C802F2A0000"
                                    : "8480312A00008680332A00008880352A00008A80266900008C8052690000";
    EXPECT_EQ(Data(*part, 2).Attributes[0].Value, expected);
    EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8681");
    EXPECT_EQ(Header(*part, 9).ClassTag, r <= 8 ? "80592C0000" : "8026690000");
  }
}

TEST_F(SetupTest, ReferencePlanesAndTheirConfigurations) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    const bool sectioned = r >= 7;
    struct Plane {
      int id;
      const char* tag;
      const char* type;
      const char* typeObject;
      const char* position;
      const char* visuGraph;
      const char* newActivity;
      const char* noModify;
      const char* dataCode;
    };
    // Each row describes one plane. TypeObject starts with the class tag of the configuration that
    // follows the plane, 80302A0000 for object 4, and dataCode holds the id of that same object,
    // 85 for 4, with a closing FE. The third plane alone has Position and NewActivity codes that
    // depend on the release.
    const Plane planes[] = {
        {3, "80312A0000", "E0A8E8D41C", "80302A0000E8D41A", "81E9F40704", "E0ABE8C01C", "D76DE9D40804", "E0ADE8C01C",
         "85FE"},
        {5, "80332A0000", "E0B3E8D41C", "80322A0000E8D41A", "81E9F40704", "E0B6E8C01C", "D76DE9D40804", "E0B8E8C01C",
         "87FE"},
        {7, "80352A0000", "E0BEE8D41C", "80342A0000E8D41A", sectioned ? "81E9D41704" : "81E9F40704", "E0C1E8C01C",
         sectioned ? "D76DE9F40704" : "D76DE9D40804", "E0C3E8C01C", "89FE"},
    };
    for (const Plane& p : planes) {
      SCOPED_TRACE("plane " + std::to_string(p.id));
      const SpecObjectRecord& h = Header(*part, p.id);
      EXPECT_EQ(h.ClassTag, p.tag);
      EXPECT_EQ(h.Stamp1, kTimeId);
      EXPECT_EQ(h.HeaderFlags, 16);
      std::vector<std::string> attributes = {std::string("Type|") + p.type + "|9FFE",
                                             std::string("TypeObject|") + p.typeObject + "|FEFE",
                                             std::string("Position|") + p.position + "|FEFE"};
      // VisuGraph exists in the compact form alone and sits between Position and Activity, so it
      // is added at this point to keep the order of the rows.
      if (!sectioned) attributes.push_back(std::string("VisuGraph|") + p.visuGraph + "|8001000010FE");
      attributes.push_back("Activity|D76BE9D41704|FEFE");
      attributes.push_back(std::string("NewActivity|") + p.newActivity + "|FEFE");
      attributes.push_back(std::string("NO_MODIFY|") + p.noModify + "|FEFE");
      attributes.push_back("FromExternalSpecification|D4CAE9D41A04|FEFEFE");
      EXPECT_EQ(Rows(h.Attributes), attributes);
      EXPECT_EQ(Rows(Data(*part, p.id).Attributes), std::vector<std::string>{std::string("TypeObject|") + p.dataCode + "|"});
      std::vector<std::string> properties;
      if (!sectioned) {
        const char* stamp = r == 0 ? "81" : "8F";
        properties = {"CreationDate|81", std::string("Identifier|") + stamp, std::string("OwnerName|") + stamp};
      }
      // These two follow the dated properties in the compact form and stand alone in the sectioned
      // form.
      properties.push_back("FromArtToShape|8382");
      properties.push_back("VPGlobal|8EE9840100");
      EXPECT_EQ(Rows(Entry(*part, p.id).Properties), properties);
      // In the compact form the two extra rows raise the count from 0x84 to 0x86. From index 7 it
      // stays 0x84 although the two rows are there.
      EXPECT_EQ(Entry(*part, p.id).PropertyCount, sectioned ? 0x84 : 0x86);
    }
    struct Configuration {
      int id;
      const char* a;
      const char* d;
      const char* component;
      const char* configuration;
      const char* ownerHex;
    };
    // The configurations belong to planes 3, 5 and 7, written as 84, 86 and 88. Their stamps are
    // fixed texts, so unlike those of the planes they do not follow the clock.
    const Configuration configurations[] = {{4, "80302A0000", "801A67598F", "E0A5E8E01A", "E0A7E8E00A", "84"},
                                            {6, "80322A0000", "801C67598F", "E0B0E8E01A", "E0B2E8E00A", "86"},
                                            {8, "80342A0000", "801E67598F", "E0BBE8E01A", "E0BDE8E00A", "88"}};
    for (const Configuration& g : configurations) {
      const SpecObjectRecord& h = Header(*part, g.id);
      EXPECT_EQ(h.ClassTag, g.a);
      EXPECT_EQ(h.Stamp1, "8015234749");
      EXPECT_EQ(h.Stamp2, "8015234749");
      EXPECT_EQ(h.LinkField, g.d);
      EXPECT_EQ(h.HeaderFlags, 1);
      EXPECT_EQ(h.InstanceNumber, 1u);
      EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{std::string("Component|") + g.component + "|FEFE",
                                                               std::string("_AlgorithmConfiguration|") +
                                                                   g.configuration + "|FEFEFE"}));
      // The owner is the fixed part of the path: two FE bytes follow it up to index 6, one at
      // index 7, and from index 8 the type name 84 stands in front instead. For plane 5 this gives
      // 86FEFE, 86FE and 8486.
      const std::string path = r <= 6 ? std::string(g.ownerHex) + "FEFE"
                               : r == 7 ? std::string(g.ownerHex) + "FE"
                                        : "84" + std::string(g.ownerHex);
      EXPECT_EQ(Data(*part, g.id).Path, path);
    }
  }
}

// Arguments are checked before anything is stored, so a refused call must not change the number of
// objects. Refused are owners 0 and 99, a text of twelve digits, a text with an odd digit, a null
// text and one that is not hex.
TEST_F(SetupTest, AlgorithmConfigurationRefusesBadTextsAndOwners) {
  auto part = SetUpPart(5, 2);
  const std::size_t before = part->m_partSpecObjects.size();
  const char* ok = "808A2A0000";
  EXPECT_EQ(part->AddAlgorithmConfiguration(0, ok, ok, ok, ok, "8019180000", "801B180000"), -1);
  EXPECT_EQ(part->AddAlgorithmConfiguration(99, ok, ok, ok, ok, "8019180000", "801B180000"), -1);
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, "808A2A000000", ok, ok, ok, "8019180000", "801B180000"), -1);
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, ok, "8", ok, ok, "8019180000", "801B180000"), -1);
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, ok, ok, nullptr, ok, "8019180000", "801B180000"), -1);
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, ok, ok, ok, "80ZZ", "8019180000", "801B180000"), -1);
  // 28 + 6 digits fit the 34-digit code; 30 + 6 do not.
  const std::string code28(28, 'A');
  const std::string code30(30, 'A');
  // Six digits, E8E01A for the first code, are added to these texts, so 30 digits would give 36.
  // Both code arguments are tried, since each is bound by the same limit.
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, ok, ok, ok, ok, code30.c_str(), "801B180000"), -1);
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, ok, ok, ok, ok, "8019180000", code30.c_str()), -1);
  EXPECT_EQ(part->m_partSpecObjects.size(), before);
  EXPECT_EQ(part->AddAlgorithmConfiguration(3, ok, "80E96A4749", "80E96A4749", "802FD479A6", code28.c_str(),
                                            "801B180000"),
            0);
  // The accepted call creates object 15. As set-up has already made configurations, the new one
  // refers back to type name 3, and its path is owner 3 with the compact ending.
  const SpecObjectRecord& h = Header(*part, static_cast<int>(before) + 1);
  EXPECT_EQ(h.Attributes[0].TypeCode, code28 + "E8E01A");
  EXPECT_EQ(h.DescriptorMode, 0xFD);
  EXPECT_EQ(h.TypeDescriptor, "84");
  EXPECT_EQ(Data(*part, static_cast<int>(before) + 1).Path, "84FEFE");
}

// Unlike the root and the planes, the bag takes no stamp from the clock: its ids and link are the
// same texts at each release, and a change of the fixed time must not affect them.
TEST_F(SetupTest, DefaultValuesBagHasFixedIdsAndNoAttributes) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    const SpecObjectRecord& h = Header(*part, 10);
    EXPECT_EQ(h.ClassTag, "802D2A0000");
    EXPECT_EQ(h.Stamp1, "80FE724749");
    EXPECT_EQ(h.Stamp2, "8015234749");
    EXPECT_EQ(h.LinkField, "802367598F");
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.LinkText, "");
    EXPECT_EQ(h.HeaderFlags, 21);
    // 80 followed by four FF bytes is the full-width form of -1.
    EXPECT_EQ(h.ExtraHex, "80FFFFFFFF");
    EXPECT_TRUE(h.Attributes.empty());
    EXPECT_TRUE(Data(*part, 10).Attributes.empty());
  }
}

TEST_F(SetupTest, PartPropertiesAndMeasures) {
  struct Case {
    int r;
    int bodyType;
    const char* tag;
    const char* resultIn;
  };
  // The cases cover both body types on either side of indexes 7 and 9. ResultIN is the fixed
  // E0F0E8D417 in the compact form. In the sectioned form it begins with the body's class tag:
  // 808C2A0000 for a mechanical body, 80592C0000 for a hybrid one at index 8 and 8026690000 from
  // index 9, where the properties object's own tag changes too.
  const Case cases[] = {{6, 2, "802F2A0000", "E0F0E8D417"}, {6, 1, "802F2A0000", "E0F0E8D417"},
                        {8, 2, "802F2A0000", "808C2A0000E8D417"}, {8, 1, "802F2A0000", "80592C0000E8D417"},
                        {9, 2, "802F2A0000", "808C2A0000E8D417"}, {9, 1, "8052690000", "8026690000E8D417"},
                        {18, 1, "8052690000", "8026690000E8D417"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r) + " body type " + std::to_string(c.bodyType));
    auto part = SetUpPart(c.r, c.bodyType);
    const SpecObjectRecord& h = Header(*part, 11);
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.ClassTag, c.tag);
    EXPECT_EQ(h.Stamp1, kTimeId);
    EXPECT_EQ(h.HeaderFlags, 16);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{"_FtrList|E0EEE8E01A|FEFE", "WetArea|E0EAE8C817|FEFE",
                                        std::string("ResultIN|") + c.resultIn + "|FEFE", "Volume|E0E9E8C817|FEFE",
                                        "Density|81E9D41704|FEFE", "Mass|E0EBE8C817|FEFEFE"}));
    const bool sectioned = c.r >= 7;
    // The list order is Volume, Mass, WetArea (objects 12, 14 and 13), not the order of ids. In
    // the sectioned form each id is followed by 81, the class tag of the measures. Density appears
    // in the header but has no row here, and the body reference 8A is wrapped in FD and 4D in the
    // compact form.
    EXPECT_EQ(Rows(Data(*part, 11).Attributes),
              (std::vector<std::string>{std::string("_FtrList|8481|") + (sectioned ? "8D818F818E81" : "8D8F8E"),
                                        "WetArea|8E|", std::string("ResultIN|") + (sectioned ? "8A" : "FD8A4D") + "|",
                                        "Volume|8D|", "Mass|8FFE|"}));
    const char* magnitudes[3] = {"VOLUME", "AREA", "MASS"};
    const char* links[3] = {"802567598F", "802767598F", "802867598F"};
    for (int i = 0; i < 3; ++i) {
      const SpecObjectRecord& m = Header(*part, 12 + i);
      // The measures are literals, kind 2, as the material literals are. They have 81 in place of
      // a tag and of both stamps, so they do not depend on the clock.
      EXPECT_EQ(m.Kind, 2);
      EXPECT_EQ(m.ClassTag, "81");
      EXPECT_EQ(m.Stamp1, "81");
      EXPECT_EQ(m.Stamp2, "81");
      EXPECT_EQ(m.LinkField, links[i]);
      EXPECT_EQ(m.HeaderFlags, 4);
      EXPECT_EQ(m.LiteralHex, "829681");
      EXPECT_EQ(m.LiteralText, magnitudes[i]);
      // The flag marks a value that is present, so a measure of 0.0 differs from a literal without
      // a number.
      EXPECT_EQ(m.HasLiteralReal, 1);
      EXPECT_EQ(m.LiteralReal, 0.0);
      EXPECT_TRUE(m.Attributes.empty());
    }
  }
}
