/*
 * Checks the records that part bodies and hybrid bodies leave in a part: header, data, properties,
 * body record, the root's feature list, layers and copied materials. A test sets up a part for a
 * release index and a body type, adds bodies with AddPartBody or AddHybridBody, and looks the
 * results up by the object number these calls return. Object 2 is the root and object 9 the main
 * body, which is body 1; the first body added after set-up is object 15. The expected codes change
 * with the release index, so some tests loop over the indexes where they differ.
 */
#include "tests/part/features/SetupFixture.h"

#include "catv5/K7RMaterial.h"

using namespace setup_test;

namespace {

// A null name leaves entityName as the constructor made it, while "" sets an empty text.
std::unique_ptr<K7RBodyProp> Props(const char* name = nullptr) {
  auto p = std::make_unique<K7RBodyProp>();
  if (name != nullptr) p->entityName = HostText(name);
  return p;
}

// The tab in the name shows which text is looked at: the part's copy is expected to read "Steel
// A", the host's own material keeps the tab.
K7RMaterial* NewMaterial(K7RAnalysis* analysis) {
  auto* m = new K7RMaterial();
  m->name = HostText("Steel\tA");
  m->analysis = analysis;
  return m;
}

const BodyRecord& Record(const CCatV5Part& part, int bodyId) { return part.m_bodies.at(bodyId); }

}  // namespace

TEST_F(SetupTest, MainPartBodyWithDefaultProperties) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    const SpecObjectRecord& h = Header(*part, 9);
    EXPECT_EQ(h.ClassTag, "808C2A0000");
    EXPECT_EQ(h.Stamp1, kTimeId);
    EXPECT_EQ(h.HeaderFlags, 17);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.LateTypeMode, 0x81);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{"_FtrList|808B2A0000E8F41A|FEFE",
                                        std::string("ResultOUT|") + (r <= 6 ? "81E8D817" : "81E9D81704") + "|FEFE",
                                        "MMAlias|E4A1E8C012|FEFE"}));
    EXPECT_EQ(h.Attributes[2].Text, "PartBody");
    EXPECT_TRUE(Data(*part, 9).Attributes.empty());
    std::vector<std::string> properties;
    if (r <= 6) properties = {"CreationDate|81", std::string("Identifier|") + (r == 0 ? "81" : "8F"),
                              std::string("OwnerName|") + (r == 0 ? "81" : "8F")};
    properties.push_back("VPGlobal|8EEA84C4FF00");
    properties.push_back("VPMesh|8EEB8401D2D2FF");
    EXPECT_EQ(Rows(Entry(*part, 9).Properties), properties);
    // The count is not simply the number of properties: five properties give 0x86 up to index 6,
    // which is 0x81 + 5, but two give 0x84 from index 7 on.
    EXPECT_EQ(Entry(*part, 9).PropertyCount, r <= 6 ? 0x86 : 0x84);
    // The root lists the main body already.
    EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8681");
    EXPECT_EQ(Record(*part, 1).type, 2);
    EXPECT_EQ(Record(*part, 1).specObjectId, 9);
    EXPECT_EQ(Record(*part, 1).show, 1);
    // The feature lists are indexed by body number minus one, so the main body's list is at 0.
    ASSERT_EQ(part->m_bodyFeatureLists.size(), 1u);
    EXPECT_TRUE(part->m_bodyFeatureLists[0].empty());
  }
}

TEST_F(SetupTest, HybridMainBodyIsPartBodyAndDatedPropertiesAre8F) {
  for (int r : {0, 3, 6, 7, 9}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = NewPart(r, 1);
    // The colour has to be in the defaults before BuildPartSpec runs, because that call creates
    // the main body from them. Hence NewPart here and not SetUpPart.
    part->m_defaultBodyProps.red = 255;
    part->m_defaultBodyProps.green = 0;
    part->m_defaultBodyProps.blue = 128;
    part->BuildPartSpec();
    const SpecObjectRecord& h = Header(*part, 9);
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{"_FtrList|808B2A0000E8F41A|FEFE", "MMAlias|E17EE8C012|FEFE"}));
    EXPECT_EQ(h.Attributes[1].Text, "PartBody");
    EXPECT_EQ(h.TypeFlagsB, 0);
    std::vector<std::string> properties;
    // A hybrid main body has 8F at index 0 too, where the part body of the test above has 81.
    if (r <= 6) properties = {"CreationDate|81", "Identifier|8F", "OwnerName|8F"};
    properties.push_back("VPGlobal|8EEA84C4FF00");
    // The colour 255, 0, 128 follows as plain bytes, FF0080. The part body above, with no colour
    // given, has D2D2FF in this place.
    properties.push_back("VPMesh|8EEB8401FF0080");
    EXPECT_EQ(Rows(Entry(*part, 9).Properties), properties);
    EXPECT_EQ(Entry(*part, 9).PropertyCount, r <= 6 ? 0x86 : 0x84);
    EXPECT_EQ(Data(*part, 9).ClassSlot, r <= 7 ? 68u : 82u);
    EXPECT_EQ(Record(*part, 1).type, 1);
  }
}

TEST_F(SetupTest, LaterBodiesNamesBackReferencesSlotsAndRootList) {
  auto part = SetUpPart(0, 2);
  // A second part body without a name.
  EXPECT_EQ(part->AddPartBody(0, nullptr), 15);
  const SpecObjectRecord& second = Header(*part, 15);
  EXPECT_EQ(second.Attributes[2].Text, "Body.2");
  // A later body of the same type refers back to the type instead of repeating its descriptor. The
  // reference 85 is 0x81 + 4, which agrees with the type name number 4 below.
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  EXPECT_EQ(second.TypeDescriptor, "85");
  EXPECT_EQ(second.TypeNameId, 4u);
  EXPECT_EQ(second.InstanceNumber, 2u);
  // The type code starts with 0x81 plus the number of entries, and an entry in the value is 0x81
  // plus the object number. Six entries give 87, and object 15 is the closing 90.
  EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8781");
  EXPECT_EQ(Data(*part, 2).Attributes[0].Value, "8486888A8C90");
  // A hybrid body after part bodies: "Body.1", the class slot of key 41 (the first slot, 164).
  EXPECT_EQ(part->AddHybridBody(nullptr, 0, 0), 16);
  // Unnamed bodies are numbered within their own kind, so this one is number 1 although the part
  // already holds two part bodies.
  EXPECT_EQ(Header(*part, 16).Attributes[1].Text, "Body.1");
  EXPECT_EQ(Data(*part, 16).ClassSlot, 164u);
  EXPECT_EQ(Header(*part, 2).ClassTag, "805A2C0000");
  EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8881");
  EXPECT_EQ(Data(*part, 2).Attributes[0].Value, "8486888A8C9091");
  EXPECT_EQ(Entry(*part, 16).PropertyCount, 0x85);  // no colour
  EXPECT_EQ(part->m_featureNameCounter, 7);
  EXPECT_EQ(part->GetBodyCount(), 3);
  EXPECT_EQ(Record(*part, 3).type, 1);
  EXPECT_EQ(Record(*part, 3).specObjectId, 16);
}

TEST_F(SetupTest, SectionedFeatureListEntriesCarryTheirClassCodes) {
  auto part = SetUpPart(9, 2);
  EXPECT_EQ(part->AddPartBody(0, nullptr), 15);
  EXPECT_EQ(part->AddHybridBody(nullptr, 0, 0), 16);
  // At index 9 an entry is the object number followed by a class code of five bytes, where index 0
  // has the number alone. Object 15 reads 90 808C2A0000 and object 16 reads 91 8026690000.
  EXPECT_EQ(Data(*part, 2).Attributes[0].Value,
            "8480312A00008680332A00008880352A00008A808C2A00008C802F2A000090808C2A0000918026690000");
  // With part bodies present, the first hybrid body does not rewrite the root's list.
  EXPECT_EQ(Data(*part, 16).ClassSlot, 82u);
  // "HybridBody" is the tenth type name.
  EXPECT_EQ(Data(*part, 16).Path, "8B8383");
}

// Part bodies and hybrid bodies share one pool of names, so a repeated name gets _2 and then _3
// whatever the kind. The number in "Body.n" also counts bodies that have a name: "Wheel_3" is the
// first hybrid body, the one without properties the second, and the one with the empty name the
// third.
TEST_F(SetupTest, DisplayNamesOfRepeatedAndEmptyNames) {
  auto part = SetUpPart(4, 2);
  auto wheel = Props("Wheel");
  EXPECT_EQ(Header(*part, part->AddPartBody(0, wheel.get())).Attributes[2].Text, "Wheel");
  EXPECT_EQ(Header(*part, part->AddPartBody(0, wheel.get())).Attributes[2].Text, "Wheel_2");
  EXPECT_EQ(Header(*part, part->AddHybridBody(wheel.get(), 0, 0)).Attributes[1].Text, "Wheel_3");
  auto empty = Props("");
  part->AddHybridBody(nullptr, 0, 0);
  // Third hybrid body with an empty name.
  EXPECT_EQ(Header(*part, part->AddHybridBody(empty.get(), 0, 0)).Attributes[1].Text, "Body.3");
  EXPECT_STREQ(wheel->entityName, "Wheel");
}

TEST_F(SetupTest, VisualPropertyEncodings) {
  // One set of input properties and the codes expected for it. An input of -1 means that no value
  // is given, and a null code means that the property must be absent.
  struct Case {
    // Layers 0 to 999 are split over two bytes: the top two bits go into the first byte after 84,
    // the low eight into the next. 300 is 256 + 44 and gives 40 and 2C. Both -1 and 1000 are out
    // of range and give C0 and FF.
    int layer;
    // Visibility adds 04 (shown) or 0D (hidden) to the byte with the top layer bits: layer 300
    // shown is 40 + 04 = 44, layer 256 hidden is 40 + 0D = 4D.
    K7RVisibility visibility;
    // One component out of range drops the whole colour, so 300, 0, 0 writes none.
    int red, green, blue;
    // A type is written after 08, a thickness after 10, and both together after 18: type 3 with
    // thickness 2 gives 180302. The cases sit on the limits: edge type 7 and thickness 55 are
    // written, while types 8 and 9 and thicknesses 0 and 56 are left out.
    int lineType, lineThickness, edgeType, edgeThickness;
    const char* global;
    const char* mesh;  // hybrid body: null when no colour
    const char* line;
    const char* edge;
    std::uint8_t show;
  };
  const Case cases[] = {
      {300, K7R_SHOW, -1, -1, -1, -1, -1, -1, -1, "8EEA84442C00", nullptr, nullptr, nullptr, 1},
      {5, K7R_HIDE, -1, -1, -1, -1, -1, -1, -1, "8EEA840D0500", nullptr, nullptr, nullptr, 0},
      {-1, K7R_SHOW, -1, -1, -1, -1, -1, -1, -1, "8EEA84C4FF00", nullptr, nullptr, nullptr, 1},
      {1000, K7R_HIDE, -1, -1, -1, -1, -1, -1, -1, "8EEA84CDFF00", nullptr, nullptr, nullptr, 0},
      {999, K7R_SHOW, 255, 0, 128, 3, -1, -1, 2, "8EEA84C4E700", "8EEB8401FF0080", "8EE9840803", "8EE9841002", 1},
      {0, K7R_SHOW, 1, 2, 3, 3, 2, 9, 56, "8EEA84040000", "8EEB8401010203", "8EEA84180302", nullptr, 1},
      {256, K7R_HIDE, 300, 0, 0, 8, 0, 7, 55, "8EEA844D0000", nullptr, nullptr, "8EEA84180737", 0},
  };
  // Indexes 6 and 7 lie on either side of the change: the dated properties end with 6.
  for (int r : {6, 7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("release " + std::to_string(r) + " layer " + std::to_string(c.layer));
      auto part = SetUpPart(r, 2);
      auto p = Props("B");
      p->layer = c.layer;
      p->visibility = c.visibility;
      p->red = c.red;
      p->green = c.green;
      p->blue = c.blue;
      p->curveLineType = c.lineType;
      p->curveLineThickness = c.lineThickness;
      p->edgeLineType = c.edgeType;
      p->edgeLineThickness = c.edgeThickness;
      // The order matters: the hybrid body becomes body 2 and the part body 3, the numbers of the
      // records checked at the end of the loop.
      const int hybrid = part->AddHybridBody(p.get(), 0, 0);
      const int body = part->AddPartBody(0, p.get());
      std::vector<std::string> dated;
      if (r <= 6) dated = {"CreationDate|81", "Identifier|8F", "OwnerName|8F"};
      std::vector<std::string> expected = dated;
      expected.push_back(std::string("VPGlobal|") + c.global);
      if (c.mesh != nullptr) expected.push_back(std::string("VPMesh|") + c.mesh);
      if (c.line != nullptr) expected.push_back(std::string("VPLine|") + c.line);
      if (c.edge != nullptr) expected.push_back(std::string("VPEdge|") + c.edge);
      EXPECT_EQ(Rows(Entry(*part, hybrid).Properties), expected);
      // Up to index 6 a missing mesh colour lowers the count by one. From 7 on the count starts at
      // 0x84 with or without the colour, and line and edge styles add one each in both ranges.
      const int base = r <= 6 ? (c.mesh != nullptr ? 0x86 : 0x85) : 0x84;
      EXPECT_EQ(Entry(*part, hybrid).PropertyCount, base + (c.line != nullptr) + (c.edge != nullptr));
      // A part body always has a mesh colour and never a line style.
      expected = dated;
      expected.push_back(std::string("VPGlobal|") + c.global);
      expected.push_back(std::string("VPMesh|") + (c.mesh != nullptr ? c.mesh : "8EEB8401D2D2FF"));
      if (c.edge != nullptr) expected.push_back(std::string("VPEdge|") + c.edge);
      EXPECT_EQ(Rows(Entry(*part, body).Properties), expected);
      EXPECT_EQ(Entry(*part, body).PropertyCount, (r <= 6 ? 0x86 : 0x84) + (c.edge != nullptr));
      EXPECT_EQ(Record(*part, 2).show, c.show);
      EXPECT_EQ(Record(*part, 3).show, c.show);
    }
  }
}

TEST_F(SetupTest, BodyLayersAreRegisteredWithACopiedName) {
  auto part = SetUpPart(5, 2);
  // The standard layers have to be there first: they take places 0 and 1, so the layer registered
  // by the body is expected at 2.
  part->BuildLayersAndFilters();
  auto p = Props();
  p->layer = 5;
  p->furtherText = HostText("Five\tX");
  const char* host = p->furtherText;
  part->AddPartBody(0, p.get());
  // The host keeps its text untouched.
  EXPECT_EQ(p->furtherText, host);
  EXPECT_STREQ(p->furtherText, "Five\tX");
  ASSERT_EQ(part->m_layers.size(), 3u);
  EXPECT_EQ(LayerNumber(part->m_layers[2]), 5);
  EXPECT_EQ(LayerName(part->m_layers[2]), "Five X");
  // Layer 1 only renames the default layer; a name over 255 characters is not used.
  auto q = Props();
  q->layer = 7;
  q->furtherText = HostText(std::string(256, 'n').c_str());
  part->AddHybridBody(q.get(), 0, 0);
  ASSERT_EQ(part->m_layers.size(), 4u);
  EXPECT_EQ(LayerNumber(part->m_layers[3]), 7);
  // A name that is too long costs the layer its name but not its entry; the number supplies a
  // default name instead.
  EXPECT_EQ(LayerName(part->m_layers[3]), "Layer 7");
}

TEST_F(SetupTest, NestedHybridBodyAndSolidMember) {
  auto part = SetUpPart(8, 2);
  const int child = part->AddHybridBody(nullptr, 9, 1);
  EXPECT_EQ(child, 15);
  // Type name "HybridBody" is 10, the parent object 9.
  EXPECT_EQ(Data(*part, 15).Path, "8B8A83");
  // A nested body goes into the feature list of its parent body. The root's list does not grow, so
  // its code stays at 86, five entries.
  EXPECT_EQ(part->m_bodyFeatureLists[0], std::vector<int>{15});
  EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8681");
  auto r6 = SetUpPart(6, 2);
  // Parent object 0 together with body 1 stands for that body's own object, so the child still
  // ends up under object 9.
  EXPECT_EQ(r6->AddHybridBody(nullptr, 0, 1), 15);
  // At index 6 the path leaves out the type name that index 8 puts first. The parent comes next as
  // 0x81 + 9 = 8A.
  EXPECT_EQ(Data(*r6, 15).Path, "8A83");
  EXPECT_EQ(Data(*r6, 15).ClassSlot, 164u);
  // A solid's feature opens its part body.
  EXPECT_EQ(r6->AddPartBody(42, nullptr), 16);
  // The main body is body 1 and the nested one body 2, so the solid's body is number 3 and its
  // list is at index 2.
  EXPECT_EQ(r6->m_bodyFeatureLists[2], std::vector<int>{42});
  EXPECT_EQ(Record(*r6, 3).second, 1);
}

TEST_F(SetupTest, BodyWritersRefuseBadParentsAndAPartWithoutRoot) {
  auto part = SetUpPart(8, 2);
  const std::size_t before = part->m_partSpecObjects.size();
  EXPECT_EQ(part->AddHybridBody(nullptr, 0, 2), -1);
  EXPECT_EQ(part->AddHybridBody(nullptr, 0, -1), -1);
  EXPECT_EQ(part->AddHybridBody(nullptr, 5, 1), -1);  // object 5 is no body of body 1
  // The parent is checked before anything is written, so a refused call leaves no object, no body
  // record and no change in the root.
  EXPECT_EQ(part->m_partSpecObjects.size(), before);
  EXPECT_EQ(part->GetBodyCount(), 1);
  EXPECT_EQ(Header(*part, 2).ClassTag, "808D2A0000");
  // Without BuildPartSpec there is no root object to list a body under, and all three calls must
  // refuse.
  auto bare = NewPart(8, 2);
  EXPECT_EQ(bare->AddPartBody(0, nullptr), -1);
  EXPECT_EQ(bare->AddHybridBody(nullptr, 0, 0), -1);
  EXPECT_EQ(bare->AddToPartFeatureList(3, "81"), -1);
  EXPECT_EQ(bare->GetBodyCount(), 0);
}

TEST_F(SetupTest, AddToPartFeatureListRefusesBadInput) {
  auto part = SetUpPart(7, 2);
  EXPECT_EQ(part->AddToPartFeatureList(0, "81"), -1);
  EXPECT_EQ(part->AddToPartFeatureList(20, nullptr), -1);
  EXPECT_EQ(part->AddToPartFeatureList(20, "8"), -1);
  // The refused inputs are object 0, a null class code and one with an odd number of hex digits;
  // none of them moves the counter. An accepted entry adds one, also for objects 20 and 100, which
  // nothing in this test creates.
  EXPECT_EQ(part->m_featureNameCounter, 5);
  EXPECT_EQ(part->AddToPartFeatureList(20, "80972C0000"), 0);
  EXPECT_EQ(part->AddToPartFeatureList(100, "81"), 0);
  EXPECT_EQ(Data(*part, 2).Attributes[0].TypeCode, "8881");
  // Object 20 fits the short form, 0x81 + 20 = 95. Object 100 is written as D1 followed by the
  // number itself, 64 in hex. The class code comes after the number in both forms.
  EXPECT_EQ(Data(*part, 2).Attributes[0].Value,
            "8480312A00008680332A00008880352A00008A808C2A00008C802F2A00009580972C0000D16481");
  EXPECT_EQ(part->m_featureNameCounter, 7);
}

TEST_F(SetupTest, BodyMaterialsAllowedByReleaseValidatedAndCopied) {
  // Release index 3 refuses an orthotropic 3D material.
  {
    auto part = SetUpPart(3, 2);
    auto p = Props();
    p->material = NewMaterial(new K7ROrthotropicMaterial3D());
    // A material the release does not allow is no reason to refuse the body. The body is written
    // as if none had been given, and the loss shows in m_droppedMaterialCount.
    const int body = part->AddPartBody(0, p.get());
    EXPECT_EQ(Header(*part, body).LateTypeMode, 0x81);
    EXPECT_FALSE(Header(*part, body).LateTypeName.has_value());
    EXPECT_EQ(Header(*part, body).Attributes.size(), 3u);
    EXPECT_EQ(Header(*part, body).Attributes[2].Value, "FEFE");
    EXPECT_TRUE(part->m_bodyMaterials.empty());
    EXPECT_EQ(part->m_materialsPresent, 0);
    EXPECT_EQ(part->m_droppedMaterialCount, 1);
  }
  // An allowed material: alternative name, literal, a validated copy under the body.
  {
    auto part = SetUpPart(3, 2);
    auto p = Props();
    p->material = NewMaterial(new K7ROrthotropicMaterial2D());
    p->material->rendering.ambient = 1.5;
    p->material->rendering.diffuseRed = 300;
    p->material->rendering.diffuseGreen = 10;
    p->material->rendering.diffuseBlue = 10;
    p->material->rendering.refraction = 0.5;
    p->material->rendering.specular = 0.25;
    const int body = part->AddHybridBody(p.get(), 0, 0);
    const SpecObjectRecord& h = Header(*part, body);
    EXPECT_EQ(h.LateTypeMode, 0x82);
    EXPECT_EQ(h.LateTypeName, "MaterialDataCont");
    // The literal is now the last attribute, so the alias before it ends in a single FE, where an
    // alias in last place ends in FEFE.
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{"_FtrList|808B2A0000E8F41A|FEFE", "MMAlias|E17EE8C012|FE",
                                                             "MaterialLiteral|809F2B0100E8C017|FEFEFE"}));
    EXPECT_EQ(part->m_materialsPresent, 1);
    ASSERT_EQ(part->m_bodyMaterials.count(body), 1u);
    const K7RMaterial& copy = *part->m_bodyMaterials.at(body);
    // The copy is a separate object down to its analysis data, so the host may change or delete
    // its own material later without touching the part.
    EXPECT_NE(&copy, p->material);
    EXPECT_STREQ(copy.name, "Steel A");
    EXPECT_STREQ(p->material->name, "Steel\tA");
    EXPECT_EQ(copy.rendering.ambient, 1.0);
    EXPECT_EQ(copy.rendering.specular, 0.25);
    EXPECT_EQ(copy.rendering.refraction, 1.0);
    // Red 300 is out of range and resets the whole colour, so green and blue become 255 although
    // 10 is valid. Ambient 1.5 and refraction 0.5 both become 1.0, while specular 0.25 is kept.
    EXPECT_EQ(copy.rendering.diffuseRed, 255);
    EXPECT_EQ(copy.rendering.diffuseGreen, 255);
    EXPECT_EQ(copy.rendering.diffuseBlue, 255);
    ASSERT_NE(copy.analysis, nullptr);
    EXPECT_EQ(copy.analysis->kind, 1);
    EXPECT_NE(copy.analysis, p->material->analysis);
  }
  // Release index 0 allows the isotropic kind only.
  {
    auto part = SetUpPart(0, 2);
    auto p = Props();
    p->material = NewMaterial(new K7ROrthotropicMaterial2D());
    EXPECT_EQ(Header(*part, part->AddPartBody(0, p.get())).Attributes.size(), 3u);
    // The old material is deleted before its pointer is overwritten, as nothing else in the test
    // holds it. The fourth attribute of the new body is the material literal.
    p->material = (delete p->material, NewMaterial(new K7RIsotropicMaterial()));
    EXPECT_EQ(Header(*part, part->AddPartBody(0, p.get())).Attributes.size(), 4u);
  }
}

TEST_F(SetupTest, MainBodyMaterialIsKeptUnderTheMainBody) {
  for (int bodyType : {1, 2}) {
    auto part = NewPart(5, bodyType);
    part->m_defaultBodyProps.material = NewMaterial(new K7RFiberMaterial());
    part->BuildPartSpec();
    ASSERT_EQ(part->m_bodyMaterials.size(), 1u);
    // The key is the object number of the main body, 9, and not its body number, 1.
    ASSERT_EQ(part->m_bodyMaterials.count(9), 1u);
    EXPECT_EQ(part->m_bodyMaterials.at(9)->analysis->kind, 2);
    EXPECT_EQ(part->m_materialsPresent, 1);
    EXPECT_EQ(Header(*part, 9).LateTypeName, "MaterialDataCont");
  }
  // Body type 3 starts without properties: no material.
  auto part = NewPart(5, 3);
  part->m_defaultBodyProps.material = NewMaterial(new K7RIsotropicMaterial());
  part->BuildPartSpec();
  EXPECT_TRUE(part->m_bodyMaterials.empty());
  EXPECT_EQ(Header(*part, 9).TypeName, "HybridBody");
  EXPECT_EQ(Header(*part, 9).Attributes[1].Text, "PartBody");
}
