// The product reader's feature-interpretation context: the material passes
// over hand-built material, extension and weld blocks (records by link index,
// the materials of the product's own material container, weld extensions,
// the last errors that bar the passes), the extension properties of a node,
// the knowledge relations and literals of a product, and a product of our
// writer whose component carries a material, read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5ProductInside.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/CC5NamedView.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using annot_test::SpecModel;

CC5ReadOptions SpecOptions(int materials) {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  o.ReadOption11 = 0;
  o.ReadMaterials = materials;
  return o;
}

constexpr unsigned char kOwnId[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                      0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};

// A link record of length bytes naming tag (bytes 25..28 when they fit) in
// the document whose identifier stands at bytes 2..17.
CUtByteBlock* DocumentLink(const unsigned char id[16], std::int32_t tag, int length) {
  auto* r = new CUtByteBlock(length);
  std::memset(r->array->data, 0, static_cast<std::size_t>(length));
  r->array->data[0] = 17;
  std::memcpy(r->array->data + 2, id, static_cast<std::size_t>(std::min(16, length - 2)));
  if (length >= 29) std::memcpy(r->array->data + 25, &tag, 4);
  r->length = length;
  return r;
}

// An application "CATSpecXMan" (20, 2) under link index linkIndex whose
// extension list holds the objects.
CC5SpecObject* Application(SpecModel& m, std::int32_t tag, std::int32_t linkIndex,
                           std::initializer_list<CC5SpecObject*> extensions) {
  CC5SpecObject* a = m.Feature(tag, 20, 2, nullptr, "CATSpecXMan");
  CC5SpecObject::SetLinkIndex(a, linkIndex);
  SpecModel::Objects(a, "ListOfExtensions", extensions);
  return a;
}

// A positioned material (6, 6) of its extension whose "MaterialLink" is the
// link record (null: none) and "AsLink" 0 unless asLink is false.
CC5SpecObject* Positioned(SpecModel& m, std::int32_t tag, CUtByteBlock* link, bool asLink = true) {
  CC5SpecObject* p = m.Feature(tag, 6, 6, nullptr, "PositionedMaterial");
  if (link != nullptr) {
    CC5SpecAttribute* a = SpecModel::Ints(p, "MaterialLink", {0});
    a->AddLink(link);
  }
  if (asLink) SpecModel::Ints(p, "AsLink", {0});
  CC5SpecObject* e = m.Feature(tag + 1, 19, 2, nullptr, "PositionedMaterialExtension");
  SpecModel::Objects(e, "PositionedMaterialLink", {p});
  return e;
}

}  // namespace

// Records by link index over a material block (kind 6) and two extension
// blocks (19, 22); extension entries count only kinds 19..24; materials of
// the own container by the identifier rule; weld extensions (27, 2).
TEST(ProductContextTest, MaterialPassesOverHandBuiltBlocks) {
  SpecModel materials(true, 6);
  materials.Feature(5, 6, 5, nullptr, "NewMaterial");
  Application(materials, 10, 7, {Positioned(materials, 11, DocumentLink(kOwnId, 5, 51))});
  unsigned char other[16];
  std::memcpy(other, kOwnId, 16);
  other[15] ^= 0xFF;
  Application(materials, 20, 8, {Positioned(materials, 21, DocumentLink(other, 5, 51))});  // another document
  Application(materials, 30, 9, {Positioned(materials, 31, DocumentLink(kOwnId, 5, 17))});  // record of 17 bytes
  Application(materials, 40, 12, {Positioned(materials, 41, DocumentLink(kOwnId, 99, 51))});  // no such material
  Application(materials, 50, 13, {Positioned(materials, 51, DocumentLink(kOwnId, 5, 51), false)});  // no "AsLink"
  Application(materials, 60, 14, {Positioned(materials, 61, nullptr)});  // no "MaterialLink"
  SpecModel piping(true, 19);
  Application(piping, 70, 7, {piping.Feature(71, 30, 1, nullptr, "PipingAttributes")});
  SpecModel equipment(true, 22);
  Application(equipment, 80, 7, {equipment.Feature(81, 30, 1, nullptr, "EquipmentAttributes")});
  Application(equipment, 82, 7, {});
  SpecModel welds(true, 12);
  Application(welds, 90, 7, {welds.Feature(91, 27, 2, nullptr, "CATAsdWeld")});
  Application(welds, 92, 8, {welds.Feature(93, 27, 3, nullptr, "Other")});

  struct Case {
    int lastError;
    bool collected;
  };
  for (const Case c : {Case{0, true}, Case{2009, true}, Case{1002, false}, Case{1006, false}, Case{1008, false}}) {
    SCOPED_TRACE(c.lastError);
    FeatureInterpretationContext context;
    CC5SetLastError(c.lastError);
    context.CollectMaterialApplications(materials.block, 6);
    context.CollectMaterialApplications(piping.block, 19);
    context.CollectMaterialApplications(equipment.block, 22);
    context.ResolveProductMaterials(materials.block, kOwnId);
    context.CollectWeldExtensions(welds.block);
    CC5SetLastError(0);
    if (!c.collected) {
      EXPECT_EQ(context.GetApplicationCount(7), 0);
      EXPECT_EQ(context.FindProductMaterial(7), -1);
      EXPECT_EQ(context.FindWeldExtension(7), 0);
      continue;
    }
    EXPECT_EQ(context.GetApplicationCount(7), 4);  // 10 (kind 6), 70 (19), 80 and 82 (22)
    EXPECT_EQ(context.GetApplicationCount(9), 1);
    EXPECT_EQ(context.GetApplicationCount(1000), 0);
    int position = 0;
    FeatureInterpretationContext::MaterialApplication record;
    std::vector<std::pair<int, int>> records;
    while (context.GetMaterialApplication(7, &position, &record)) records.emplace_back(record.kind, record.tag);
    EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{6, 10}, {19, 70}, {22, 80}, {22, 82}}));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(record.tag, -1);
    EXPECT_EQ(context.GetExtensionEntryCount(7), 3);
    EXPECT_EQ(context.GetExtensionEntryCount(9), 0);
    int kind = 0;
    std::int32_t tag = 0;
    EXPECT_EQ(context.GetExtensionEntry(7, 0, &kind, &tag), 1);
    EXPECT_EQ(kind, 19);
    EXPECT_EQ(tag, 70);
    EXPECT_EQ(context.GetExtensionEntry(7, 2, &kind, &tag), 1);
    EXPECT_EQ(tag, 82);
    EXPECT_EQ(context.GetExtensionEntry(7, 3, &kind, &tag), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(tag, -1);
    // Only the application linking a material of the own container counts.
    EXPECT_EQ(context.GetMaterialIndex(7), 10);
    for (int link : {8, 9, 12, 13, 14, 1000}) EXPECT_EQ(context.GetMaterialIndex(link), -1) << link;
    EXPECT_EQ(context.FindWeldExtension(7), 91);
    EXPECT_EQ(context.FindWeldDefinition(7), 91);
    EXPECT_EQ(context.FindWeldExtension(8), 0);
    // Without the container's identifier nothing is resolved.
    FeatureInterpretationContext bare;
    bare.ResolveProductMaterials(materials.block, nullptr);
    EXPECT_EQ(bare.FindProductMaterial(7), -1);
  }
}

// The extension properties of a node: every attribute of the extension
// objects registered for its own id, typed by its first value, the category
// from the container kind, the first of two equal names kept.
TEST(ProductContextTest, ExtensionProperties) {
  // The models outlive the reader that owns their blocks (the blocks keep
  // the models' file contexts).
  auto piping = std::make_unique<SpecModel>(true, 19);
  CC5SpecObject* pipe = piping->Feature(71, 30, 1, nullptr, "PipingAttributes");
  SpecModel::Ints(pipe, "Diameter", {25, 26});
  SpecModel::Reals(pipe, "Length", {1.5});
  SpecModel::Strings(pipe, "Rating", {"CS150", "x"});
  SpecModel::Ints(pipe, "Empty", {});
  Application(*piping, 70, 7, {pipe});
  auto equipment = std::make_unique<SpecModel>(true, 22);
  CC5SpecObject* pump = equipment->Feature(81, 30, 1, nullptr, "EquipmentAttributes");
  SpecModel::Reals(pump, "Diameter", {9.0});
  SpecModel::Strings(pump, "Maker", {"ACME"});
  Application(*equipment, 80, 7, {pump});
  Application(*equipment, 83, 9, {equipment->Feature(84, 30, 1, nullptr, "Bare")});

  test::TempDir dir;
  CC5ProdApp app(dir.File("ext.CATProduct").c_str(), SpecOptions(0));
  app.AdoptBlock(kCC5ProdPiping, piping->Release());
  app.AdoptBlock(kCC5ProdEquipment, equipment->Release());
  EXPECT_EQ(app.GetFeatureContext(), nullptr);
  app.RunMaterialPasses();
  ASSERT_NE(app.GetFeatureContext(), nullptr);
  EXPECT_EQ(app.GetFeatureContext()->IsProductOwner(), 1);
  EXPECT_EQ(app.GetFeatureContext()->GetOwner(), &app);
  CC5SpecObject* found = nullptr;
  EXPECT_TRUE(app.GetExtensionObject(22, 80, &found));
  EXPECT_EQ(CC5SpecObject::GetTag(found), 80);
  EXPECT_FALSE(app.GetExtensionObject(18, 80, &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(app.GetExtensionObject(19, 80, &found));

  CC5ProdAsm node("n", 0, nullptr);
  app.ReadExtensionProperties(&node, 7);
  struct Expected {
    const char* name;
    int type, category;
    std::int32_t i;
    double d;
    const char* s;
  };
  const Expected expected[] = {
      {"Diameter", 1, 1, 25, 0, nullptr}, {"Empty", 0, 1, 0, 0, nullptr}, {"Length", 2, 1, 0, 1.5, nullptr},
      {"Maker", 3, 4, 0, 0, "ACME"},      {"Rating", 3, 1, 0, 0, "CS150"},
  };
  auto& properties = node.Properties();
  ASSERT_EQ(properties.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const auto it = properties.find(e.name);
    ASSERT_NE(it, properties.end());
    EXPECT_EQ(it->second->valueType, e.type);
    EXPECT_EQ(it->second->category, e.category);
    if (e.type == 1) {
      EXPECT_EQ(it->second->value.i, e.i);
    }
    if (e.type == 2) {
      EXPECT_DOUBLE_EQ(it->second->value.d, e.d);
    }
    if (e.type == 3) {
      EXPECT_STREQ(it->second->value.s, e.s);
    }
  }
  // An object without attributes, and an id without entries, add nothing.
  CC5ProdAsm bare("b", 0, nullptr);
  app.ReadExtensionProperties(&bare, 9);
  app.ReadExtensionProperties(&bare, 1000);
  EXPECT_TRUE(bare.Properties().empty());
}

// Relations: the relation sets (5, 43) of the root's literals and the sets
// they own, their relations (5, 173) entered in the context. Literals: each
// family-5 object numbered in order, groups (5, 177 and 5, 232) by their
// "Size" and then their members, a group inside itself walked once.
TEST(ProductContextTest, RelationsAndLiterals) {
  SpecModel m(true, kCC5ProductContainer);
  m.Feature(1, 10, 31, nullptr, "First");
  CC5SpecObject* root = m.Feature(2, 10, 31, nullptr, "Root");
  SpecModel::Property(root, "IsRoot", 1);
  CC5SpecObject* literal = m.Feature(10, 5, 1, root, "Length.1");
  CC5SpecObject* set = m.Feature(20, 5, 43, root, "Relations");
  CC5SpecObject* r21 = m.Feature(21, 5, 173, set, "Formula.1");
  CC5SpecObject* r22 = m.Feature(22, 5, 173, set, "Formula.2");
  CC5SpecObject* l23 = m.Feature(23, 5, 1, set, "NotARelation");
  SpecModel::Objects(set, "Components", {r21, l23, r22});
  CC5SpecObject* nested = m.Feature(25, 5, 43, set, "Nested");
  SpecModel::Objects(nested, "Components", {m.Feature(26, 5, 173, nested, "Rule.1")});
  CC5SpecObject* stray = m.Feature(27, 5, 43, nullptr, "Stray");  // owned by no listed set
  SpecModel::Objects(stray, "Components", {m.Feature(28, 5, 173, stray, "Rule.2")});
  CC5SpecObject* group = m.Feature(30, 5, 177, root, "Parameters");
  CC5SpecObject* size = m.Feature(31, 5, 2, group, "Size");
  CC5SpecObject* l32 = m.Feature(32, 5, 1, group, "A");
  CC5SpecObject* list = m.Feature(33, 5, 232, group, "List");
  CC5SpecObject* l34 = m.Feature(34, 5, 1, list, "B");
  CC5SpecObject* l35 = m.Feature(35, 5, 1, group, "C");
  CC5SpecObject* product = m.Feature(40, 10, 2, root, "NotALiteral");
  SpecModel::Objects(list, "Components", {l34, group});
  SpecModel::Objects(group, "Components", {l32, list, l35});
  SpecModel::Objects(group, "Size", {size});
  SpecModel::Objects(root, "_AttrForLiterals", {literal, set, group, product});

  test::TempDir dir;
  CC5ProdApp app(dir.File("knowledge.CATProduct").c_str(), SpecOptions(0));
  std::unique_ptr<CC5ProdAsm> top(app.OpenBlock(m.Release()));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(app.GetFeatureContext(), nullptr);  // no material-bearing container
  CC5ProdApp::RegisterRelations(top.get());
  ASSERT_NE(app.GetFeatureContext(), nullptr);
  EXPECT_EQ(top->GetRelationCount(), 3);
  EXPECT_EQ(app.GetFeatureContext()->GetRelations(), (std::vector<std::int32_t>{21, 22, 26}));
  CC5ProdApp::RegisterLiterals(top.get());
  EXPECT_EQ(top->GetLiteralCount(), 6);
  const std::int32_t numbered[] = {10, 20, 31, 32, 34, 35};
  for (int k = 0; k < 6; ++k) {
    int tag = 0;
    EXPECT_EQ(top->LiteralMap().Lookup(k, tag), 1) << k;
    EXPECT_EQ(tag, numbered[k]) << k;
  }
  int tag = 0;
  EXPECT_EQ(top->LiteralMap().Lookup(6, tag), 0);
  // A part node has no literals; a node without a reader nothing at all.
  CC5ProdAsm part("p", 0, nullptr);
  part.SetKind(3);
  part.SetLiteralCount(5);
  CC5ProdApp::RegisterLiterals(&part);
  CC5ProdApp::RegisterRelations(&part);
  EXPECT_EQ(part.GetLiteralCount(), 0);
  EXPECT_EQ(part.GetRelationCount(), 0);
}

namespace {

class ProductMaterialReadBackTest : public test::SessionTest {
 protected:
  bool WriteCube(const std::string& path, K7RV5Rx release) {
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, release) != 0) return false;
    std::string p = path;
    if (module->CreateV5File(p.data(), false) <= 0) return false;
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    return module->CloseV5File(0) == 1;
  }
};

}  // namespace

// Our writer's product (release indexes 0, 10 and 18) of two instances of one
// cube, the second with the material "Steel_Pc": read with materials, the second node gets the
// material block, the application of its instance object and the document
// properties, and the material feature made from them names the material;
// the first has none. Read without materials, no context is made.
TEST_F(ProductMaterialReadBackTest, ComponentMaterial) {
  // Release indexes 0, 10 and 18, the cube at the product's release (read
  // with geometry off: only its file is needed).
  for (const K7RV5Rx release : {K7R_V5R10, K7R_V5R20, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string cube = out.File("Cube" + std::to_string(release) + ".CATPart");
    ASSERT_TRUE(WriteCube(cube, release));
    const std::string top = out.File("Top" + std::to_string(release) + ".CATProduct");
    K7RProdOpt options;
    std::string outputPath = top;
    options.outputPath = outputPath.data();
    options.release = release;
    CK7RCATProduct* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
    K7RTransform identity{};
    for (int k = 0; k < 4; ++k) identity.m[5 * k] = 1.0;
    for (int k = 0; k < 2; ++k) {
      std::string p = cube;
      ASSERT_GE(handle->AddExistingComponent(p.data(), &identity, 0), 1);
    }
    K7RMaterial material;
    material.name = strdup("Steel_Pc");
    material.inheritanceMode = 1;
    ASSERT_EQ(handle->SetComponentMaterial(2, &material), 0);
    K7RProductNamedView view;
    view.name = strdup("View_Pc");
    view.focus = 50.0;
    view.param = 0.25;
    view.origin[0] = 4.0;
    view.origin[1] = 5.0;
    view.origin[2] = 6.0;
    view.sight[0] = 1.0;
    view.zenith[2] = 1.0;
    ASSERT_EQ(handle->CreateNamedView(&view), 0);
    ASSERT_EQ(module->CloseV5CATProduct(handle), 1);

    CC5SetLastError(0);
    const CC5ReadOptions withMaterials = SpecOptions(1);
    int type = -3;
    CC5ProductInside product(top.c_str(), &type, &withMaterials, 0);
    ASSERT_EQ(product.IsLoaded(), 1);
    CC5ProdApp* app = product.GetApplication();
    CC5SpecBlock* block = app->GetBlock(kCC5ProdMaterial);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(app->GetFeatureContext(), nullptr);
    CC5ProdAsm* root = product.GetNode();
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(0)->GetMaterialIndex(), -1);
    EXPECT_EQ(root->GetChild(0)->GetMaterialBlock(), nullptr);
    CC5ProdAsm* second = root->GetChild(1);
    const std::int32_t index = second->GetMaterialIndex();
    ASSERT_NE(index, -1);
    EXPECT_EQ(second->GetMaterialBlock(), block);
    EXPECT_EQ(second->GetMaterialDocProp(), app->GetDocProp());
    // The application applies to the second instance object.
    const CC5SpecObject* application = CC5SpecBlock::GetFeatureById(block, index);
    ASSERT_NE(application, nullptr);
    EXPECT_STREQ(CC5SpecObject::GetName(application), "CATSpecXMan");
    EXPECT_EQ(application->GetLinkIndex(), second->GetOwnId());
    EXPECT_EQ(app->GetFeatureContext()->GetApplicationCount(second->GetOwnId()), 1);
    CC5MaterialFeature feature(index, block, second->GetMaterialDocProp());
    char* label = nullptr;
    EXPECT_EQ(feature.GetLabel(&label), 1);
    EXPECT_STREQ(label, "Steel_Pc");
    std::free(label);
    int inheritance = -1;
    EXPECT_EQ(feature.GetInheritance(&inheritance), 1);
    EXPECT_EQ(inheritance, 1);

    // Through the facade: the component objects' materials, the named view.
    std::unique_ptr<CC5ProductInside> c0(product.GetComponent(0)), c1(product.GetComponent(1));
    EXPECT_EQ(std::unique_ptr<CC5MaterialFeature>(c0->GetMaterial()), nullptr);
    EXPECT_EQ(std::unique_ptr<CC5MaterialFeature>(product.GetMaterial()), nullptr);
    std::unique_ptr<CC5MaterialFeature> applied(c1->GetMaterial());
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->GetLabel(&label), 1);
    EXPECT_STREQ(label, "Steel_Pc");
    std::free(label);
    ASSERT_EQ(product.GetNamedViewCount(), 1);
    EXPECT_EQ(product.GetNamedView(1), nullptr);
    EXPECT_EQ(product.GetNamedView(-1), nullptr);
    std::unique_ptr<CC5NamedView> v(product.GetNamedView(0));
    ASSERT_NE(v, nullptr);
    char* name = nullptr;
    EXPECT_EQ(v->GetName(&name), 1);
    EXPECT_STREQ(name, "View_Pc");
    std::free(name);
    double p[3];
    EXPECT_EQ(v->GetOrigin(p), 1);
    EXPECT_EQ(p[0], 4.0);
    EXPECT_EQ(p[2], 6.0);
    EXPECT_EQ(v->GetDirection(p), 1);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(v->GetUpDirection(p), 1);
    EXPECT_EQ(p[2], 1.0);
    double focus = 0;
    EXPECT_EQ(v->GetFocus(&focus), 1);
    EXPECT_EQ(focus, 50.0);
    EXPECT_EQ(v->GetTarget(p), 1);
    EXPECT_EQ(p[0], 54.0);
    CC5NamedView* current = nullptr;
    const int hasCurrent = product.GetCurrentView(&current);
    EXPECT_EQ(hasCurrent, app->GetBlock(kCC5ProdCameraStartup) != nullptr ? 1 : 0);
    delete current;

    const CC5ReadOptions without = SpecOptions(0);
    type = -3;
    CC5ProductInside plain(top.c_str(), &type, &without, 0);
    ASSERT_EQ(plain.IsLoaded(), 1);
    EXPECT_EQ(plain.GetApplication()->GetBlock(kCC5ProdMaterial), nullptr);
    EXPECT_EQ(plain.GetApplication()->GetFeatureContext(), nullptr);
    EXPECT_EQ(plain.GetNode()->GetChild(1)->GetMaterialIndex(), -1);
    CC5SetLastError(0);
  }
}

// The CATIA-saved assembly: its root product's "_AttrForLiterals" holds one
// object, named "RelationSet" (the product container as the file layer
// reads it, offset 12799, after its length byte 0x0C), of the knowledge
// family 5: the literal numbering gives it number 0 and makes the reader's
// context. The file has no material or camera container: no component
// carries a material and there is no named view.
TEST(ProductContextTest, SavedAssemblyKnowledge) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const CC5ReadOptions o = SpecOptions(1);
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product((root + "/r28-cube-assembly/Cube_Assembly.CATProduct").c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  CC5ProdApp* app = product.GetApplication();
  CC5ProdAsm* top = product.GetNode();
  ASSERT_EQ(top->GetLiteralCount(), 1);
  int tag = 0;
  ASSERT_EQ(top->LiteralMap().Lookup(0, tag), 1);
  const CC5SpecObject* literal = CC5SpecBlock::GetObjectById(app->GetProductBlock(), tag);
  EXPECT_STREQ(CC5SpecObject::GetName(literal), "RelationSet");
  EXPECT_EQ(CC5SpecObject::GetTypeFamily(literal), 5);
  ASSERT_NE(app->GetFeatureContext(), nullptr);
  EXPECT_EQ(app->GetFeatureContext()->IsProductOwner(), 1);
  EXPECT_EQ(app->GetFeatureContext()->GetParameterList().at(0), tag);
  for (const CC5ProdScanEntry& e : app->GetScanLog()) {
    EXPECT_NE(e.name, "CATMaterialCont");
    EXPECT_NE(e.name, "CATCameraContainer");
  }
  ASSERT_EQ(top->GetChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(top->GetChild(i)->GetMaterialIndex(), -1);
    std::unique_ptr<CC5ProductInside> component(product.GetComponent(i));
    EXPECT_EQ(std::unique_ptr<CC5MaterialFeature>(component->GetMaterial()), nullptr);
  }
  EXPECT_EQ(product.GetNamedViewCount(), 0);
  EXPECT_EQ(product.GetNamedView(0), nullptr);
  // Its camera start-up container gives the current view, though the
  // document properties name no catalogue for it.
  ASSERT_NE(app->GetBlock(kCC5ProdCameraStartup), nullptr);
  CC5NamedView* current = nullptr;
  EXPECT_EQ(product.GetCurrentView(&current), 1);
  ASSERT_NE(current, nullptr);
  char* name = nullptr;
  EXPECT_EQ(current->GetName(&name), 1);
  EXPECT_STREQ(name, "* Document Default Camera");
  std::free(name);
  delete current;
  CC5SetLastError(0);
}

// A sub-product whose second component carries a material, referenced twice
// by the top product: the nested reader's own context gives both sub-product
// nodes' second child the material (the second node is a copy, refreshed by
// the details pass), and the top reader, whose file holds no material
// container, has no material of its own.
TEST_F(ProductMaterialReadBackTest, MaterialInsideASubProductReferencedTwice) {
  const std::string cube = out.File("Cube.CATPart");
  ASSERT_TRUE(WriteCube(cube, K7R_V5R20));
  const auto write = [&](const std::string& path, const std::vector<std::string>& components, bool material) {
    K7RProdOpt options;
    std::string outputPath = path;
    options.outputPath = outputPath.data();
    options.release = K7R_V5R20;
    CK7RCATProduct* handle = nullptr;
    if (module->CreateV5CATProduct(&options, handle) != 0) return false;
    K7RTransform identity{};
    for (int k = 0; k < 4; ++k) identity.m[5 * k] = 1.0;
    for (const std::string& c : components) {
      std::string p = c;
      if (handle->AddExistingComponent(p.data(), &identity, 0) < 1) return false;
    }
    if (material) {
      K7RMaterial m;
      m.name = strdup("Copper_Sub");
      m.inheritanceMode = 1;
      if (handle->SetComponentMaterial(2, &m) != 0) return false;
    }
    return module->CloseV5CATProduct(handle) == 1;
  };
  const std::string sub = out.File("Sub.CATProduct"), top = out.File("Top.CATProduct");
  ASSERT_TRUE(write(sub, {cube, cube}, true));
  ASSERT_TRUE(write(top, {sub, sub}, false));
  CC5SetLastError(0);
  const CC5ReadOptions o = SpecOptions(1);
  int type = -3;
  CC5ProductInside product(top.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  CC5ProdAsm* root = product.GetNode();
  ASSERT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(product.GetApplication()->GetBlock(kCC5ProdMaterial), nullptr);
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    CC5ProdAsm* node = root->GetChild(s);
    ASSERT_EQ(node->GetChildCount(), 2);
    EXPECT_EQ(node->GetChild(0)->GetMaterialIndex(), -1);
    CC5ProdAsm* second = node->GetChild(1);
    ASSERT_NE(second->GetMaterialIndex(), -1);
    ASSERT_NE(second->GetOwningReader(), nullptr);
    EXPECT_EQ(second->GetMaterialBlock(), second->GetOwningReader()->GetBlock(kCC5ProdMaterial));
    CC5MaterialFeature feature(second->GetMaterialIndex(), second->GetMaterialBlock(), second->GetMaterialDocProp());
    char* label = nullptr;
    EXPECT_EQ(feature.GetLabel(&label), 1);
    EXPECT_STREQ(label, "Copper_Sub");
    std::free(label);
  }
  CC5SetLastError(0);
}
