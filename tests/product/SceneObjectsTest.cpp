// Scenes of a product: the checks of the writer and of the handle, the scene
// objects from V5R13 (feature, camera, the scene's product tree) and up to V5R12
// (feature, camera, work-scene components, bag and shape), the numbered names,
// the refused long name and the catalog references completed at close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "TestSupport.h"
#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RViews.h"
#include "core/containers/FixedContainers.h"
#include "core/platform/Clock.h"
#include "product/CatV5Product.h"
#include "product/ProductScenes.h"
#include "product/ProductStructureContainer.h"

namespace {

constexpr const char* kIdentity = "8D81E7E8E8E8E7E8E8E8E7E8E8E8FE";
constexpr const char* kNewTail = "0543415449410C00000000000000000000042EEF4D4A81";
constexpr const char* kWorkTail = "0543415449410C0000000000000000000004E972404A";

// A scene with a camera looking down -Z, a two-byte image and the given
// components (id, sub-component id, target).
struct SceneInput {
  const char* name = nullptr;
  std::vector<std::array<int, 3>> components;
};

std::unique_ptr<K7RScene> MakeScene(const SceneInput& input) {
  auto scene = std::make_unique<K7RScene>();
  if (input.name != nullptr) scene->name = strdup(input.name);
  scene->dataLength = 2;
  scene->data = static_cast<unsigned char*>(std::malloc(2));
  scene->data[0] = 0xAB;
  scene->data[1] = 0x01;
  scene->camera = new K7RSceneCamera;
  scene->camera->focus = 10.0;
  scene->camera->param = 0.6;
  scene->camera->sight[2] = -1.0;
  scene->camera->zenith[1] = 1.0;
  scene->componentCount = static_cast<int>(input.components.size());
  scene->components = new K7RSceneComp[input.components.size()];
  for (std::size_t i = 0; i < input.components.size(); ++i) {
    scene->components[i].componentId = input.components[i][0];
    scene->components[i].subComponentId = input.components[i][1];
    scene->components[i].targetComponent = input.components[i][2];
  }
  return scene;
}

// A component record under the root: objects first, first + 1, first + 2.
void AddComponent(CCatV5Product& product, const char* name, int kind, int first, int parent = 0) {
  auto record = std::make_unique<SceneComponentRecord>();
  record->firstObjectNumber = first;
  record->secondObjectNumber = first + 1;
  record->thirdObjectNumber = first + 2;
  record->description.path = name;
  record->description.kind = kind;
  record->description.parent = parent;
  record->componentIndex = static_cast<int>(product.m_sceneComponents.size());
  product.m_sceneComponents[static_cast<std::size_t>(parent)]->children.push_back(record->componentIndex);
  product.m_sceneComponents.push_back(std::move(record));
  ++product.m_componentCount;
}

class SceneObjectsTest : public test::StillClockTest {
protected:
  std::unique_ptr<CCatV5Product> MakeProduct(int release) {
    return std::make_unique<CCatV5Product>(out.File("root.CATProduct").c_str(), static_cast<K7RV5Rx>(release), true,
                                           false, nullptr, false);
  }
  static int Create(CCatV5Product& product, const K7RScene& scene) {
    CProductScene writer(product);
    return writer.CreateScene(&scene);
  }
};

const SpecAttributeRecord* Attribute(const SpecObjectRecord& h, const char* name, int id) {
  for (const SpecAttributeRecord& a : h.Attributes) {
    if ((a.Name && *a.Name == name) || (id > 0 && a.NameId == static_cast<std::uint32_t>(id))) return &a;
  }
  return nullptr;
}

std::string Property(const SpecObjectEntry& e, const char* name, int id) {
  for (const SpecPropertyRecord& p : e.Properties) {
    if ((p.Name && *p.Name == name) || (id > 0 && p.NameId == static_cast<std::uint32_t>(id))) return p.Value;
  }
  return "<none>";
}

// The name of an object: its text, or the text of its id in the table.
std::string NameOf(const SpecObjectRecord& h, const std::vector<std::string>& known, int (CCatiaV5File::*find)(const char*) const,
                   const CCatiaV5File& doc) {
  if (h.TypeName) return *h.TypeName;
  for (const std::string& name : known) {
    if ((doc.*find)(name.c_str()) == static_cast<int>(h.NameId)) return name;
  }
  return "<id " + std::to_string(h.NameId) + ">";
}

}  // namespace

// The writer's own checks: component ids, sub-component numbers; nothing is
// written for a refused scene.
TEST_F(SceneObjectsTest, WriterChecks) {
  auto product = MakeProduct(18);
  AddComponent(*product, "Bolt", -1, 4);
  product->m_sceneComponents[1]->subComponents.resize(2);
  struct Case {
    std::array<int, 3> component;
    int expected;
  };
  const Case cases[] = {{{2, -1, 1}, -6212}, {{1, 0, 1}, -6264}, {{1, -2, 1}, -6264}, {{1, 3, 1}, -6264}};
  for (const Case& c : cases) {
    const auto scene = MakeScene({"A", {{0, -1, 0}, c.component}});
    EXPECT_EQ(Create(*product, *scene), c.expected);
  }
  EXPECT_EQ(product->m_hasScenes, 0);
  EXPECT_TRUE(product->m_newSceneObjects.empty());
  EXPECT_EQ(product->m_sceneCounter, 0);
  EXPECT_EQ(product->FindSceneUserName("A"), -1);
  // A sub-component number equal to the count is valid.
  const auto scene = MakeScene({"A", {{1, 2, 0}, {1, -1, 1}}});
  EXPECT_EQ(Create(*product, *scene), 0);
}

// The first scene on a CATPart under the root, for every release from V5R13:
// catalog, feature, camera, the root's scene product and the part's.
TEST_F(SceneObjectsTest, NewSceneObjects) {
  for (int release : {3, 6, 7, 10, 18}) {
    SCOPED_TRACE(release);
    auto product = MakeProduct(release);
    AddComponent(*product, "Bolt", -1, 4);
    AddComponent(*product, "mesh.cgr", 1, 7);
    const auto scene = MakeScene({"Top", {{1, -1, 1}, {2, -1, 0}}});
    K7RSceneComp& part = scene->components[0];
    part.red = 10;
    part.green = 20;
    part.blue = 30;
    part.transparency = 55;
    part.transformation = new K7RTransform;
    part.transformation->m[0] = part.transformation->m[5] = part.transformation->m[10] = 1.0;
    part.transformation->m[12] = 1.0;
    part.transformation->m[13] = 2.0;
    part.transformation->m[14] = 3.0;
    // The CGR is neither a target nor related to one: its colour changes nothing.
    scene->components[1].red = 1;
    scene->components[1].green = 1;
    scene->components[1].blue = 1;
    ASSERT_EQ(Create(*product, *scene), 0);
    EXPECT_EQ(product->m_hasScenes, 1);
    EXPECT_EQ(product->m_sceneCounter, 1);
    const SpecObjectList& list = product->m_newSceneObjects;
    ASSERT_EQ(list.size(), 5u);
    const std::string& id = product->m_productIdentifier;
    const auto find = &CCatiaV5File::FindNewSceneAttributeName;
    const auto nameId = [&](const char* n) { return product->FindNewSceneName(n); };

    const SpecObjectRecord& feature = *list[1]->Header;
    EXPECT_EQ(feature.TypeName, "CATNewSceneFeat");
    EXPECT_EQ(feature.Kind, 0);
    EXPECT_EQ(feature.HeaderFlags, 5);
    EXPECT_EQ(feature.InstanceNumber, 1u);
    EXPECT_EQ(feature.Stamp1, "802C1B3A5F");
    EXPECT_NE(feature.LinkField, "81");
    EXPECT_EQ(feature.TypeDescriptor,
              "2E000000110347C7F87E000013C43EE0A875000000010700000005000902000000000C000000000000000000000483204A3F");
    const char* names[] = {"SceneRoot", "SceneCamera", "SceneImage", "SceneMode", "ScenePrdData", "PersistentName"};
    const char* codes[] = {"E24EE8C01801", "E265E8C01A01", "E2A8E8E00A01", "E29BE8C00A01", "E29EE8C41A01", "E15CE8C01201"};
    const std::string values[] = {
        "81E5330000001103" + id + "07000000050009020000000543415449410C00000000000000000000042EEF4D4AFE", "FEFE",
        "8381AB01FE", "82FE", "FEFE", "04546F70FEFE"};
    ASSERT_EQ(feature.Attributes.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const SpecAttributeRecord* a = Attribute(feature, names[i], nameId(names[i]));
      ASSERT_NE(a, nullptr) << names[i];
      EXPECT_EQ(a->TypeCode, codes[i]);
      EXPECT_EQ(a->Value, values[i]);
    }
    EXPECT_EQ(list[1]->Data->ClassSlot, 16u);
    ASSERT_EQ(list[1]->Data->Attributes.size(), 2u);
    EXPECT_EQ(list[1]->Data->Attributes[0].TypeCode, "84");
    EXPECT_EQ(list[1]->Data->Attributes[1].TypeCode, "85FE");
    EXPECT_EQ(Property(*list[1], "VPGlobal", product->FindNewSceneAttributeName("VPGlobal")), "<none>");
    (void)find;

    EXPECT_EQ(list[2]->Header->TypeName, "Camera Scene1");
    EXPECT_EQ(list[2]->Header->Kind, 0);
    EXPECT_EQ(list[2]->Header->HeaderFlags, 0x44);

    // The root: one child, object 5.
    const SpecObjectEntry& root = *list[3];
    EXPECT_EQ(root.Header->TypeName, "root");
    EXPECT_EQ(root.Header->TypeDescriptor,
              "2E000000110347C7F87E000013C43EE0A875000000010700000005000903000000000C000000000000000000000475A8E03E");
    EXPECT_EQ(Attribute(*root.Header, "Position", nameId("Position"))->Value, kIdentity);
    EXPECT_EQ(root.Data->ClassSlot, 52u);
    EXPECT_EQ(root.Data->Path, "83FE");
    ASSERT_EQ(root.Data->Attributes.size(), 2u);
    EXPECT_EQ(root.Data->Attributes[0].Value, "E5330000001103" + id + "07000000050009" "02000000" + kNewTail);
    EXPECT_EQ(root.Data->Attributes[1].Value, "828186FE");
    EXPECT_EQ(Property(root, "VPAsm", product->FindNewSceneAttributeName("VPAsm")), "8EEF843BFFFFFFFF010200");
    EXPECT_EQ(Property(root, "VPGlobal", product->FindNewSceneAttributeName("VPGlobal")), "8EE9842300");

    // The part: its overrides, its placement, no children.
    const SpecObjectEntry& bolt = *list[4];
    EXPECT_EQ(bolt.Header->TypeName, "Bolt");
    EXPECT_EQ(bolt.Header->DescriptorMode, 0xFD);
    EXPECT_EQ(Attribute(*bolt.Header, "Position", nameId("Position"))->Value,
              "8D81" "E7E8E8" "E8E7E8" "E8E8E7" "E7E60000000000000040E60000000000000840" "FE");
    EXPECT_EQ(bolt.Data->Path, "85FE");
    ASSERT_EQ(bolt.Data->Attributes.size(), 1u);
    EXPECT_EQ(bolt.Data->Attributes[0].Value, "E5330000001103" + id + "07000000050009" "04000000" + kNewTail + "FE");
    EXPECT_EQ(Property(bolt, "VPAsm", product->FindNewSceneAttributeName("VPAsm")), "8EEF843B0A141EC8010203");
  }
}

// Names and targets over several scenes: a repeated name is numbered, a scene
// without a name has no persistent name, a hidden scene carries VPGlobal, and a
// scene targeting the root writes every node.
TEST_F(SceneObjectsTest, NamesAndRootTarget) {
  auto product = MakeProduct(18);
  AddComponent(*product, "Bolt", -1, 4);
  AddComponent(*product, "C:\\v1.2\\mesh.cgr", 1, 7);
  const auto top = MakeScene({"Top", {{0, -1, 1}}});
  ASSERT_EQ(Create(*product, *top), 0);
  ASSERT_EQ(Create(*product, *top), 0);
  const auto unnamed = MakeScene({nullptr, {{0, -1, 1}}});
  unnamed->visibility = K7R_HIDE;
  ASSERT_EQ(Create(*product, *unnamed), 0);
  const auto tab = MakeScene({"Top", {{0, -1, 1}}});
  ASSERT_EQ(Create(*product, *tab), 0);
  const auto blanks = MakeScene({"a\tb\nc", {{2, -1, 1}}});
  ASSERT_EQ(Create(*product, *blanks), 0);

  const SpecObjectList& list = product->m_newSceneObjects;
  // Scene k (from 0): feature at 2 + 5k, camera, root, Bolt, mesh; the last
  // scene targets the CGR: feature, camera, root, mesh.
  ASSERT_EQ(list.size(), 1u + 4 * 5 + 4);
  const int persistent = product->FindNewSceneName("PersistentName");
  const int prd = product->FindNewSceneName("ScenePrdData");
  const auto persistentOf = [&](std::size_t at) {
    const SpecAttributeRecord* a = Attribute(*list[at]->Header, "PersistentName", persistent);
    return a == nullptr ? std::string("<none>") : a->Value;
  };
  EXPECT_EQ(persistentOf(1), "04546F70FEFE");
  EXPECT_EQ(persistentOf(6), "06546F705F32FEFE");
  EXPECT_EQ(persistentOf(11), "<none>");
  EXPECT_EQ(Attribute(*list[11]->Header, "ScenePrdData", prd)->Value, "FEFEFE");
  EXPECT_EQ(Property(*list[11], "VPGlobal", product->FindNewSceneAttributeName("VPGlobal")), "8EE9842B00");
  EXPECT_EQ(persistentOf(16), "06546F705F33FEFE");
  EXPECT_EQ(persistentOf(21), "066120622063FEFE");
  EXPECT_EQ(list[12]->Header->TypeName, "Camera Scene3");

  // The root target writes root, Bolt and mesh; the root lists both children.
  const std::vector<std::string> known = {"root", "Bolt", "mesh_cgr"};
  EXPECT_EQ(NameOf(*list[8]->Header, known, &CCatiaV5File::FindNewSceneName, *product), "root");
  EXPECT_EQ(NameOf(*list[9]->Header, known, &CCatiaV5File::FindNewSceneName, *product), "Bolt");
  EXPECT_EQ(NameOf(*list[10]->Header, known, &CCatiaV5File::FindNewSceneName, *product), "mesh_cgr");
  EXPECT_EQ(list[8]->Data->Attributes[1].Value, "83818B8CFE");
  // The CGR target: its ancestor the root, then itself.
  EXPECT_EQ(list[23]->Data->Attributes[1].Value, "82819AFE");
  EXPECT_EQ(NameOf(*list[24]->Header, known, &CCatiaV5File::FindNewSceneName, *product), "mesh_cgr");
}

// A persistent name longer than 254 characters is refused before anything is
// stored; 254 characters are written with the length byte FF.
TEST_F(SceneObjectsTest, LongNameRefused) {
  auto product = MakeProduct(7);
  const std::string longest(254, 'x');
  const auto refused = MakeScene({(longest + "y").c_str(), {{0, -1, 1}}});
  EXPECT_EQ(Create(*product, *refused), -1);
  EXPECT_EQ(product->m_hasScenes, 0);
  EXPECT_TRUE(product->m_newSceneObjects.empty());
  EXPECT_EQ(product->FindSceneUserName((longest + "y").c_str()), -1);
  const auto written = MakeScene({longest.c_str(), {{0, -1, 1}}});
  ASSERT_EQ(Create(*product, *written), 0);
  const SpecAttributeRecord& name = product->m_newSceneObjects[1]->Header->Attributes.back();
  EXPECT_EQ(name.Value.substr(0, 4), "FF78");
  // The same name again would need 256 characters: refused, the use count kept.
  EXPECT_EQ(Create(*product, *written), -1);
  EXPECT_EQ(product->m_newSceneObjects.size(), 4u);
}

// Scenes up to V5R12: a CGR, a CATProduct and then the root product as the
// work scene's root.
TEST_F(SceneObjectsTest, WorkSceneObjects) {
  for (int release : {0, 2}) {
    SCOPED_TRACE(release);
    auto product = MakeProduct(release);
    AddComponent(*product, "mesh.cgr", 1, 4);
    AddComponent(*product, "Sub", 0, 7);
    const auto first = MakeScene({nullptr, {{1, -1, 1}}});
    first->components[0].transformation = new K7RTransform;
    first->components[0].red = 10;
    first->components[0].green = 20;
    first->components[0].blue = 30;
    ASSERT_EQ(Create(*product, *first), 0);
    const auto second = MakeScene({"Scene1", {{2, -1, 1}}});
    ASSERT_EQ(Create(*product, *second), 0);
    const auto third = MakeScene({"Scene1", {{0, -1, 1}}});
    ASSERT_EQ(Create(*product, *third), 0);
    const std::string& id = product->m_productIdentifier;

    // Scene list: catalog, then feature and camera per scene.
    const SpecObjectList& scenes = product->m_sceneObjects;
    ASSERT_EQ(scenes.size(), 7u);
    const SpecObjectRecord& feature = *scenes[1]->Header;
    EXPECT_EQ(feature.TypeName, "Scene1");
    EXPECT_EQ(feature.Kind, 0);
    EXPECT_EQ(feature.HeaderFlags, 4);
    EXPECT_EQ(feature.TypeDescriptor,
              "2E000000110380A2BE370000312D37D91AF400050A8E0700000005000901000000000C000000000000000000000400000000");
    ASSERT_EQ(feature.Attributes.size(), 3u);
    EXPECT_EQ(feature.Attributes[0].TypeCode, "DDB5E8C01801");
    EXPECT_EQ(feature.Attributes[0].Value,
              "81E53300000011037274EC3A0000046C4A40767A0000035B07000000050009" "02000000"
              "0543415449410C000000000000000000000400000000FE");
    EXPECT_EQ(feature.Attributes[2].Value, "8381AB01FEFE");
    EXPECT_EQ(scenes[1]->Data->ClassSlot, 16u);
    EXPECT_EQ(scenes[1]->Data->Path, "FE");
    EXPECT_EQ(scenes[1]->Data->Attributes[0].TypeCode, "84FE");
    EXPECT_EQ(scenes[2]->Header->TypeName, "Camera Scene1");
    EXPECT_EQ(scenes[3]->Header->TypeName, "Scene1_2");
    EXPECT_EQ(scenes[5]->Header->TypeName, "Scene1_3");
    EXPECT_EQ(scenes[3]->Header->Attributes[0].Value.substr(62, 8), "05000000");

    // Work-scene list: catalog; CGR: component, bag, shape; CATProduct:
    // component, bag; root: component with two leaves, bag.
    const SpecObjectList& work = product->m_workSceneObjects;
    ASSERT_EQ(work.size(), 10u);
    const SpecObjectEntry& cgr = *work[1];
    EXPECT_EQ(cgr.Header->TypeName, "mesh_cgr");
    EXPECT_EQ(cgr.Header->TypeDescriptor,
              "2E000000110309DC64110000011835DC4AA7000000010700000005000902000000000C00000000000000000000040000000086");
    ASSERT_EQ(cgr.Header->Attributes.size(), 7u);
    EXPECT_EQ(cgr.Header->Attributes[4].Name, "_BagRepsList");
    EXPECT_EQ(cgr.Header->Attributes[6].Value, "FEFEFE");
    EXPECT_EQ(cgr.Data->ClassSlot, 17u);
    EXPECT_EQ(cgr.Data->Path, "E5330000001103" + id + "07000000050009" "04000000" + kWorkTail + "81FE");
    ASSERT_EQ(cgr.Data->Attributes.size(), 1u);
    EXPECT_EQ(cgr.Data->Attributes[0].TypeCode, "828184FE");
    EXPECT_EQ(Property(cgr, "VPAsm", product->FindWorkSceneAttributeName("VPAsm")), "8EEF843B0A141EFF010201");

    const SpecObjectEntry& bag = *work[2];
    EXPECT_EQ(bag.Header->TypeName, "3DIC");
    ASSERT_EQ(bag.Header->Attributes.size(), 2u);
    EXPECT_EQ(bag.Header->Attributes[0].TypeCode, "DD0CE8340701");
    EXPECT_EQ(bag.Header->Attributes[0].Value, "8D81E8E8E8E8E8E8E8E8E8E8E8E8FE");
    EXPECT_EQ(bag.Data->ClassSlot, 37u);
    EXPECT_EQ(bag.Data->Path, "E5330000001103" + id + "07000000050009" "05000000" + kWorkTail + "8183FE");
    EXPECT_EQ(bag.Data->Attributes[0].TypeCode, "828185FE");
    EXPECT_EQ(Property(bag, "InSceneActivated", product->FindWorkSceneAttributeName("InSceneActivated")),
              "8C0844656661756C74");
    EXPECT_GE(product->FindWorkSceneAttributeName("Default"), 1);

    const SpecObjectEntry& shape = *work[3];
    EXPECT_EQ(shape.Header->TypeName, "Shape 1");
    EXPECT_EQ(shape.Header->TypeDescriptor,
              "2E000000110309DC64110000011835DC4AA7000000010700000005000917000000000C00000000000000000000040000000086FE");
    EXPECT_TRUE(shape.Header->Attributes.empty());
    EXPECT_EQ(shape.Data->ClassSlot, 53u);
    EXPECT_EQ(shape.Data->Path, "E5330000001103" + id + "07000000050009" "06000000" + kWorkTail + "8184FEFE");

    // The CATProduct: no shape, the bag's data ends in FEFE without a link.
    EXPECT_EQ(work[4]->Header->NameId, 0u);
    EXPECT_EQ(work[4]->Header->TypeName, "Sub");
    EXPECT_EQ(work[4]->Header->DescriptorMode, 0xFD);
    EXPECT_EQ(Property(*work[4], "VPAsm", product->FindWorkSceneAttributeName("VPAsm")), "<none>");
    EXPECT_EQ(work[5]->Data->Path, "E5330000001103" + id + "07000000050009" "08000000" + kWorkTail + "8186FEFE");
    EXPECT_TRUE(work[5]->Data->Attributes.empty());
    EXPECT_EQ(work[5]->Header->Attributes.size(), 1u);

    // The root product: children 8 and 9, bag 10; the leaves carry no link.
    const SpecObjectEntry& root = *work[6];
    EXPECT_EQ(root.Header->TypeName, "root");
    ASSERT_EQ(root.Data->Attributes.size(), 2u);
    EXPECT_EQ(root.Data->Attributes[0].TypeCode, "8381");
    EXPECT_EQ(root.Data->Attributes[0].Value, "898A");
    EXPECT_EQ(root.Data->Attributes[1].TypeCode, "82818BFE");
    EXPECT_EQ(work[7]->Data->ClassSlot, 21u);
    EXPECT_EQ(work[7]->Data->Path, "E5330000001103" + id + "07000000050009" "04000000" + kWorkTail + "8188FEFE");
    EXPECT_TRUE(work[7]->Data->Attributes.empty());
    EXPECT_EQ(work[7]->Header->Attributes.size(), 6u);
    EXPECT_EQ(work[9]->Data->Path, "E5330000001103" + id + "07000000050009" "03000000" + kWorkTail + "8188FEFE");
    EXPECT_TRUE(product->m_newSceneObjects.empty());
  }
}

// The catalog references completed at close, both eras.
TEST_F(SceneObjectsTest, LinkFixUps) {
  for (int release : {2, 3}) {
    auto product = MakeProduct(release);
    const auto scene = MakeScene({"A", {{0, -1, 1}}});
    ASSERT_EQ(Create(*product, *scene), 0);
    SpecObjectList& list = release < 3 ? product->m_sceneObjects : product->m_newSceneObjects;
    std::vector<std::string> types;
    for (const auto& e : list) types.push_back(e->Header->TypeDescriptor);
    const std::string links = list[0]->Header->Attributes[0].Value;
    product->FixSceneLinks(20);
    EXPECT_EQ(list[0]->Header->Attributes[0].Value, links + "95E8016FFE");
    for (std::size_t i = 1; i < list.size(); ++i) {
      const bool completed = i == 1 || (release >= 3 && i == 3);
      EXPECT_EQ(list[i]->Header->TypeDescriptor, completed ? types[i] + "96" : types[i]) << i;
    }
  }
}

// The handle's checks in their order.
TEST_F(SceneObjectsTest, HandleChecks) {
  for (int release : {2, 18}) {
    SCOPED_TRACE(release);
    for (int scenes = 0; scenes < 2; ++scenes) {
      K7RProdOpt options;
      std::string path = out.File("h" + std::to_string(release) + std::to_string(scenes) + ".CATProduct");
      options.outputPath = path.data();
      options.release = static_cast<K7RV5Rx>(release);
      options.sceneSwitch = static_cast<unsigned char>(scenes);
      CK7RCATProduct* handle = nullptr;
      ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
      auto* inside = static_cast<CK7RCATProductInside*>(handle);
      EXPECT_EQ(inside->CreateScene(nullptr), -6260);
      const auto plain = MakeScene({"A", {{0, -1, 1}}});
      if (scenes == 0) {
        EXPECT_EQ(inside->CreateScene(plain.get()), -6266);
        EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
        continue;
      }
      struct Case {
        void (*prepare)(K7RScene&);
        int expected;
      };
      const Case cases[] = {
          {[](K7RScene& s) { delete s.camera; s.camera = nullptr; }, -6261},
          {[](K7RScene& s) { s.camera->focus = -1.0; s.camera->zenith[2] = 1.0; }, -6201},
          {[](K7RScene& s) { s.camera->zenith[2] = 1.0; }, -6202},
          {[](K7RScene& s) { s.componentCount = 0; }, -6262},
          {[](K7RScene& s) { s.dataLength = 0; }, -6263},
          {[](K7RScene& s) { s.components[0].componentId = -1; }, -6212},
          {[](K7RScene& s) { s.components[0].green = 256; }, -5008},
          {[](K7RScene& s) { s.components[0].transparency = -2; }, -8000},
      };
      for (const Case& c : cases) {
        const auto scene = MakeScene({"A", {{0, -1, 1}}});
        c.prepare(*scene);
        EXPECT_EQ(inside->CreateScene(scene.get()), c.expected);
      }
      // Two components: too many below V5R13; no target from V5R13.
      const auto two = MakeScene({"A", {{0, -1, 0}, {0, -1, 0}}});
      EXPECT_EQ(inside->CreateScene(two.get()), release < 3 ? -6262 : -6265);
      const auto bad = MakeScene({"A", {{3, -1, 1}}});
      EXPECT_EQ(inside->CreateScene(bad.get()), -6212);
      EXPECT_EQ(inside->m_product->m_hasScenes, 0);
      EXPECT_EQ(inside->CreateScene(plain.get()), 0);
      EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
    }
  }
}

namespace {

std::uint32_t AnnouncedTable(const test::Bytes& file) {
  return file.size() < 16 ? 0 : (std::uint32_t{file[12]} << 24) | (std::uint32_t{file[13]} << 16) |
                                    (std::uint32_t{file[14]} << 8) | file[15];
}

}  // namespace

// A product with a scene closes with the scene group: the table grows by 2576
// below V5R13 and by 1864 from V5R13; the new-scene stream starts "SPEC" 95 82
// FE, the old lists "SPEC" 92 82 with the camera and the work scene's root by name.
TEST_F(SceneObjectsTest, ProductFileWithScene) {
  for (int release : {0, 2, 3, 10, 18}) {
    SCOPED_TRACE(release);
    test::Bytes files[2];
    for (int withScene = 0; withScene < 2; ++withScene) {
      K7RProdOpt options;
      std::string path = out.File("f" + std::to_string(release) + "_" + std::to_string(withScene) + ".CATProduct");
      options.outputPath = path.data();
      options.release = static_cast<K7RV5Rx>(release);
      options.sceneSwitch = 1;
      CK7RCATProduct* handle = nullptr;
      ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
      if (withScene) {
        const auto scene = MakeScene({"Top", {{0, -1, 1}}});
        ASSERT_EQ(static_cast<CK7RCATProductInside*>(handle)->CreateScene(scene.get()), 0);
      }
      ASSERT_EQ(module->CloseV5CATProduct(handle), 1);
      files[withScene] = test::ReadBytes(path);
      ASSERT_FALSE(files[withScene].empty());
    }
    // From V5R19 the product without a scene holds the camera start-up group
    // (932 of those bytes) already.
    const std::uint32_t startup = ProductHoldsCameraStartup(release) ? 932u : 0u;
    EXPECT_EQ(AnnouncedTable(files[1]), AnnouncedTable(files[0]) + (release < 3 ? 2576u : 1864u) - startup);
    const std::string bytes(files[1].begin(), files[1].end());
    if (release < 3) {
      EXPECT_NE(bytes.find(std::string("SPEC") + "\x92\x82"), std::string::npos);
      EXPECT_NE(bytes.find("\x0E" "Camera Scene1"), std::string::npos);
      const std::string root = "f" + std::to_string(release) + "_1";
      EXPECT_NE(bytes.find(static_cast<char>(root.size() + 1) + root), std::string::npos);
    } else {
      EXPECT_NE(bytes.find(std::string("SPEC") + "\x95\x82\xFE"), std::string::npos);
      EXPECT_NE(bytes.find("Top"), std::string::npos);
    }
  }
}

// A chain of 20000 components, each under the one before, targeted at its
// root: every node is written, each the father of the next.
TEST_F(SceneObjectsTest, DeepComponentChain) {
  for (int release : {2, 18}) {
    auto product = MakeProduct(release);
    constexpr int kDepth = 20000;
    for (int i = 1; i <= kDepth; ++i) AddComponent(*product, "mesh.cgr", 1, 3 * i + 1, i - 1);
    const auto scene = MakeScene({"Deep", {{0, -1, 1}}});
    ASSERT_EQ(Create(*product, *scene), 0);
    if (release >= 3) {
      const SpecObjectList& list = product->m_newSceneObjects;
      ASSERT_EQ(list.size(), 3u + kDepth + 1);
      EXPECT_EQ(list.back()->Data->Path, "80" "234E0000" "FE");  // father 20003 as a long integer
    } else {
      EXPECT_EQ(product->m_workSceneObjects.size(), 2u + kDepth + 1);
    }
  }
}
