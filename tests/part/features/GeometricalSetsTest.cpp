/*
 * Checks the geometrical sets of a part, both those that BuildPartSpec creates for body types 0
 * and 3 and those added later with AddGeometricalSet. A plain set has body type 0, an ordered one
 * body type 3 and an extra "_Type" attribute. AddGeometricalSet returns 0 or -1 and no object
 * number, so the tests count: with body type 0 or 3 the first set is object 15 and body 2, and
 * later sets follow in the order of the calls. The last test passes parts of every release index
 * through BuildSpecStream to see that the records can be written.
 */
#include "tests/part/features/SetupFixture.h"

#include "catv5/K7RMaterial.h"
#include "part/SpecStream.h"

using namespace setup_test;

namespace {

// Expected below index 13. Up to index 10 the test adds 86 to its end; at 11 and 12 it stands
// alone.
constexpr const char* kSetDescriptor =
    "2E000000110309DC64110000011E35DC47A100000001070000000500094D000000000C000000000000000000000400000000";
// Expected from index 13 on, with nothing added.
constexpr const char* kSetLongDescriptor =
    "3B000000110309DC64110000011E35DC47A10000000114000000120002108089999B00006FEF371F4B2200094C66000C000000000000000000000440AA704E";

// The body type stays 0 for ordered sets too: the last argument of AddGeometricalSet decides the
// ordering, and such a set is still recorded as type 3.
std::unique_ptr<K7RBodyProp> Props(const char* name = nullptr) {
  auto p = std::make_unique<K7RBodyProp>();
  p->bodyType = 0;
  if (name != nullptr) p->entityName = HostText(name);
  return p;
}

// The three properties that a set carries up to index 6 only. The second and third have 81 at
// indexes 0 and 3 and 8F at the others.
std::vector<std::string> DatedProperties(int r) {
  if (r > 6) return {};
  const std::string stamp = r == 0 || r == 3 ? "81" : "8F";
  return {"CreationDate|81", "Identifier|" + stamp, "OwnerName|" + stamp};
}

}  // namespace

TEST_F(SetupTest, BodyTypeZeroSetsUpAPlainSetAsObjectFifteen) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 0);
    ASSERT_EQ(part->m_partSpecObjects.size(), 15u);
    const SpecObjectRecord& h = Header(*part, 15);
    EXPECT_EQ(h.TypeName, "Open_body");
    EXPECT_EQ(h.ClassTag, "80592C0000");
    EXPECT_EQ(h.Stamp1, kTimeId);
    EXPECT_EQ(h.HeaderFlags, 33);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, 15u);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, r >= 13 ? std::string(kSetLongDescriptor)
                                        : std::string(kSetDescriptor) + (r <= 10 ? "86" : ""));
    EXPECT_EQ(h.TypeCatalogue, 5u);
    EXPECT_EQ(h.TypeNameId, 10u);
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMTool") : std::nullopt);
    EXPECT_EQ(h.LateTypeMode, 0x81);
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{"_FtrList|808B2A0000E9F41A04|FEFEFE"}));
    EXPECT_EQ(Data(*part, 15).ClassSlot, r <= 7 ? 164u : 82u);
    EXPECT_EQ(Data(*part, 15).Path, r <= 7 ? "8383" : "8B8383");
    auto properties = DatedProperties(r);
    // Without a colour a set writes no "VPMesh", unlike a part body, which falls back to a default
    // colour.
    properties.push_back("VPGlobal|8EEA84C4FF00");
    EXPECT_EQ(Rows(Entry(*part, 15).Properties), properties);
    EXPECT_EQ(Entry(*part, 15).PropertyCount, r <= 6 ? 0x85 : 0x84);
    // Appended to the root's feature list; body 2, current.
    const SpecAttributeRecord& list = Data(*part, 2).Attributes[0];
    EXPECT_EQ(list.TypeCode, "8781");
    // The new entry is the last one, so only the end of the list is compared: the object number
    // 0x81 + 15 = 90, followed from index 7 on by the class code of the set, which makes 12 hex
    // digits instead of 2.
    EXPECT_EQ(list.Value.substr(list.Value.size() - (r <= 6 ? 2 : 12)), r <= 6 ? "90" : "9080592C0000");
    EXPECT_EQ(part->GetBodyCount(), 2);
    EXPECT_EQ(part->m_bodies.at(2).type, 0);
    EXPECT_EQ(part->m_bodies.at(2).specObjectId, 15);
    EXPECT_EQ(part->m_bodies.at(2).show, 1);
    EXPECT_EQ(part->m_currentBodyId, 2);
    EXPECT_EQ(part->m_currentBodyObjectId, 15);
    EXPECT_EQ(part->m_geometricalSetPresent, 1);
    ASSERT_EQ(part->m_bodyFeatureLists.size(), 2u);
    // The plain set hangs on the root, so the main body's own list, at index 0, stays empty.
    EXPECT_TRUE(part->m_bodyFeatureLists[0].empty());
  }
}

TEST_F(SetupTest, BodyTypeThreeSetsUpAnOrderedSetInsideTheMainBody) {
  // Body type 3 is tried from index 4 on, here and in the last test.
  for (int r : {4, 6, 7, 8, 9, 13, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 3);
    ASSERT_EQ(part->m_partSpecObjects.size(), 15u);
    const SpecObjectRecord& h = Header(*part, 15);
    EXPECT_EQ(h.HeaderFlags, 33);
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{"_FtrList|808B2A0000E9F41A04|FEFE",
                                                            "_Type|D2C0E8C01C|82FEFE"}));
    // The parent is the main body: 0x81 + 9 = 8A. From index 8 on the type name comes first, 0x81
    // + 10 = 8B.
    EXPECT_EQ(Data(*part, 15).Path, r <= 7 ? "8A83" : "8B8A83");
    EXPECT_EQ(part->m_bodyFeatureLists[0], std::vector<int>{15});
    EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8681");  // not in the root's list
    EXPECT_EQ(part->m_bodies.at(2).type, 3);
  }
}

TEST_F(SetupTest, LaterSetsReferBackAndCountTheirInstances) {
  for (int r : {5, 9, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 0);
    auto props = Props();
    EXPECT_EQ(part->AddGeometricalSet(props.get(), 0, 0, false), 0);
    EXPECT_EQ(part->AddGeometricalSet(props.get(), 0, 0, true), 0);
    const SpecObjectRecord& plain = Header(*part, 16);
    EXPECT_EQ(plain.HeaderFlags, 1);
    EXPECT_EQ(plain.InstanceNumber, 2u);
    EXPECT_EQ(plain.DescriptorMode, 0xFD);
    // A later set refers back to type name 10, 0x81 + 10 = 8B, in place of the long descriptor of
    // the first one.
    EXPECT_EQ(plain.TypeDescriptor, "8B");
    EXPECT_EQ(plain.TypeCatalogue, 0u);
    // Type class 8 from index 9 on, so that the header carries the number.
    EXPECT_EQ(plain.TypeFlagsB, r >= 9 ? 8 : 0);
    const SpecObjectRecord& ordered = Header(*part, 17);
    // Plain and ordered sets share one instance count: the set from set-up is 1, the plain one 2
    // and this one 3.
    EXPECT_EQ(ordered.InstanceNumber, 3u);
    EXPECT_EQ(ordered.TypeFlagsB, r >= 9 ? 8 : 0);
    // A top-level ordered set names object 0 below index 8.
    EXPECT_EQ(Data(*part, 17).Path, r <= 7 ? "8183" : "8B8383");
    // Five entries from set-up and three sets make eight, 0x81 + 8 = 89.
    EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8981");
    EXPECT_EQ(part->m_bodies.at(4).type, 3);
  }
}

TEST_F(SetupTest, SetAttributesFollowNameAndOrdering) {
  auto part = SetUpPart(5, 0);
  auto named = Props("Rails");
  EXPECT_EQ(part->AddGeometricalSet(named.get(), 0, 0, true), 0);  // 16, counter 2
  EXPECT_EQ(Rows(Header(*part, 16).Attributes),
            (std::vector<std::string>{"_FtrList|808B2A0000E9F41A04|FEFE", "_Type|D2C0E8C01C|82FE",
                                      "MMAlias|E17EE8C012|FEFE"}));
  EXPECT_EQ(Header(*part, 16).Attributes[2].Text, "Rails");
  EXPECT_GE(part->FindFeatureName("Rails"), 0);
  // An empty name is not the same as none: a null name writes no "MMAlias" at all, while "" writes
  // one with the default name, numbered by the sets made so far.
  auto empty = Props("");
  EXPECT_EQ(part->AddGeometricalSet(empty.get(), 0, 0, false), 0);  // 17, counter 3
  EXPECT_EQ(Rows(Header(*part, 17).Attributes),
            (std::vector<std::string>{"_FtrList|808B2A0000E9F41A04|FEFE", "MMAlias|E17EE8C012|FEFE"}));
  EXPECT_EQ(Header(*part, 17).Attributes[1].Text, "Body.3");
  auto again = Props("Rails");
  EXPECT_EQ(part->AddGeometricalSet(again.get(), 0, 0, false), 0);
  EXPECT_EQ(Header(*part, 18).Attributes[1].Text, "Rails_2");
}

TEST_F(SetupTest, SetPropertiesLayerColourAndStyles) {
  auto part = SetUpPart(6, 0);
  auto p = Props();
  p->layer = 300;
  p->red = 255;
  p->green = 0;
  p->blue = 128;
  p->curveLineType = 3;
  p->edgeLineType = 9;  // out of range: no "VPEdge"
  p->edgeLineThickness = 56;
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 0, 0, false), 0);
  auto properties = DatedProperties(6);
  properties.insert(properties.end(), {"VPGlobal|8EEA84442C00", "VPMesh|8EEB8401FF0080", "VPLine|8EE9840803"});
  EXPECT_EQ(Rows(Entry(*part, 16).Properties), properties);
  EXPECT_EQ(Entry(*part, 16).PropertyCount, 0x87);
  ASSERT_FALSE(part->m_layers.empty());
  // Under the inherit-colour flag a set writes no colour.
  part->m_inheritColour = 1;
  // The edge values are now in range, so this set gains "VPEdge" while it loses "VPMesh" to the
  // flag. The number of properties, and with it the count 0x87, stays the same.
  p->edgeLineType = 3;
  p->edgeLineThickness = 2;
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 0, 0, false), 0);
  properties = DatedProperties(6);
  properties.insert(properties.end(), {"VPGlobal|8EEA84442C00", "VPLine|8EE9840803", "VPEdge|8EEA84180302"});
  EXPECT_EQ(Rows(Entry(*part, 17).Properties), properties);
  EXPECT_EQ(Entry(*part, 17).PropertyCount, 0x87);
}

TEST_F(SetupTest, ASetInsideAHiddenBodyIsHiddenAndWritesNoLayer) {
  for (int r : {5, 8}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    auto hidden = Props();
    hidden->visibility = K7R_HIDE;
    part->AddHybridBody(hidden.get(), 0, 0);  // body 2, object 15
    auto p = Props();
    p->layer = 300;
    const std::size_t layers = part->m_layers.size();
    // Parent object 0 with body 2 stands for that body's own object, 15, which is the 90 in the
    // path below.
    EXPECT_EQ(part->AddGeometricalSet(p.get(), 0, 2, false), 0);  // body 3, object 16
    EXPECT_EQ(part->m_bodies.at(3).show, 0);
    // The set's record says hidden, but the property still has the shown form C4, and layer 300 is
    // replaced by the code for no layer, C4FF.
    EXPECT_EQ(Rows(Entry(*part, 16).Properties).back(), "VPGlobal|8EEA84C4FF00");
    EXPECT_EQ(part->m_layers.size(), layers);
    EXPECT_EQ(Data(*part, 16).Path, r <= 7 ? "9083" : "8C9083");
    // Body 2 has its list at index 1; the set is entered there and not in the root's list.
    EXPECT_EQ(part->m_bodyFeatureLists[1], std::vector<int>{16});
    // Hidden itself inside a shown body.
    p->visibility = K7R_HIDE;
    EXPECT_EQ(part->AddGeometricalSet(p.get(), 9, 1, false), 0);
    // A set with its own hide flag does write the hidden form, CD. Layer 300 is left out here as
    // well, so it is being inside a body that drops the layer, not a hidden parent.
    EXPECT_EQ(Rows(Entry(*part, 17).Properties).back(), "VPGlobal|8EEA84CDFF00");
    EXPECT_EQ(part->m_bodies.at(4).show, 0);
  }
}

TEST_F(SetupTest, BadSetRequestsCreateNothing) {
  auto part = SetUpPart(5, 2);
  auto p = Props();
  const std::size_t before = part->m_partSpecObjects.size();
  // Properties are required here, whereas AddPartBody and AddHybridBody accept null.
  EXPECT_EQ(part->AddGeometricalSet(nullptr, 0, 0, false), -1);
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 0, -1, false), -1);
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 0, 5, false), -1);   // no such body
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 12, 1, false), -1);  // not body 1's object
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 12, 0, true), -1);   // not the main body
  // Counting the objects shows that each request was turned down before the first record was made.
  EXPECT_EQ(part->m_partSpecObjects.size(), before);
  EXPECT_EQ(part->GetBodyCount(), 1);
}

TEST_F(SetupTest, ASetWithAMaterialIsWrittenWithIt) {
  auto part = SetUpPart(5, 2);
  auto p = Props("Coated");
  p->material = new K7RMaterial();
  EXPECT_EQ(part->AddGeometricalSet(p.get(), 0, 0, false), 0);
  // The set (15) and its literal (16); the material's group in the material list.
  EXPECT_EQ(part->m_partSpecObjects.size(), 16u);
  EXPECT_EQ(part->GetBodyCount(), 2);
  EXPECT_NE(part->FindFeatureName("Coated"), -1);
  EXPECT_EQ(Header(*part, 15).LateTypeMode, 0x82);
  EXPECT_EQ(Header(*part, 15).LateTypeName, "MaterialDataCont");
  EXPECT_EQ(Header(*part, 16).TypeName, "Material");
  // The literal is entered in the feature list of the set, body 2, as though it were a feature of
  // it.
  EXPECT_EQ(part->m_bodyFeatureLists.at(1), (std::vector<int>{16}));
  // Maps the object number of the set to that of its literal.
  EXPECT_EQ(part->m_bodyMaterialObjects.at(15), 16);
  EXPECT_EQ(part->m_materialContainerFlag, 1);
  EXPECT_EQ(part->m_materialSpecObjects.size(), 1u + 13u);
  // A kind the release does not allow is left out: the set is written without it.
  auto q = Props();
  q->material = new K7RMaterial();
  q->material->analysis = new K7ROrthotropicMaterial3D();
  // Index 2 does not allow the orthotropic 3D kind. The set still succeeds, and neither the
  // material list nor the container flag is touched.
  auto early = SetUpPart(2, 2);
  EXPECT_EQ(early->AddGeometricalSet(q.get(), 0, 0, false), 0);
  EXPECT_EQ(Rows(Header(*early, 15).Attributes), (std::vector<std::string>{"_FtrList|808B2A0000E9F41A04|FEFEFE"}));
  EXPECT_EQ(early->m_droppedMaterialCount, 1);
  EXPECT_EQ(early->m_materialContainerFlag, 0);
  EXPECT_TRUE(early->m_materialSpecObjects.empty());
  // At set-up the default material goes with the set, which stays the current body.
  auto setup = NewPart(5, 0);
  setup->m_defaultBodyProps.material = new K7RMaterial();
  setup->BuildPartSpec();
  ASSERT_EQ(setup->m_partSpecObjects.size(), 16u);
  EXPECT_EQ(Header(*setup, 15).LateTypeMode, 0x82);
  // The literal is object 16 and is created after the set, but it must not become the current
  // body.
  EXPECT_EQ(setup->m_currentBodyObjectId, 15);
  EXPECT_EQ(setup->m_materialSpecObjects.size(), 1u + 13u);
  // Set-up leaves the material in the default properties; it does not take the pointer over.
  EXPECT_NE(setup->m_defaultBodyProps.material, nullptr);
}

TEST_F(SetupTest, SetsSerialiseAtEveryRelease) {
  for (int bodyType : {0, 3}) {
    // Body type 0 runs through all 19 indexes and body type 3 through the 15 from 4 on.
    for (int r = bodyType == 3 ? 4 : 0; r <= 18; ++r) {
      SCOPED_TRACE("release " + std::to_string(r) + " body type " + std::to_string(bodyType));
      auto part = SetUpPart(r, bodyType);
      auto p = Props("Set");
      part->AddGeometricalSet(p.get(), 0, 0, true);
      // This plain set goes inside body 2, the set made at set-up, so nested and top-level sets
      // are both in the stream.
      part->AddGeometricalSet(p.get(), 0, 2, false);
      // The feature lists are completed after the last set is added and before the stream is
      // built, so that the stream has the finished lists.
      ASSERT_EQ(part->CompleteBodyFeatureLists(), 0);
      SpecStreamOptions options;
      // The stream has to be built for the index the part was set up with, since the records
      // already have the form of that release.
      options.releaseIndex = r;
      std::vector<std::uint8_t> out;
      EXPECT_GT(BuildSpecStream(*part, part->m_partSpecObjects, options, out), 0);
    }
  }
}
