// Assembly constraints over hand-built product and mechanical blocks: the
// manager without and with a root set, sets and their names, the kind tables
// before and from release 23, and the constraint's queries with their
// statuses. The saved assembly: what its blocks give the manager.
#include <gtest/gtest.h>
#include <cmath>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5AssemblyConstraint.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

std::string Take(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  CC5FreeBuffer(&text);
  return s;
}

CC5ReadOptions SpecOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  return o;
}

// A literal holding one integer or one double, for the "first object's
// literal value" attributes.
CC5SpecObject* IntLiteral(SpecModel& m, std::int32_t tag, std::int32_t value) {
  CC5SpecObject* l = m.Literal(tag);
  auto* v = new CC5SpecValInt;
  CC5SpecValInt::Append(v, value);
  CC5SpecObject::SetLiteralValue(l, v);
  return l;
}
CC5SpecObject* RealLiteral(SpecModel& m, std::int32_t tag, double value) {
  CC5SpecObject* l = m.Literal(tag);
  auto* v = new CC5SpecValDouble;
  CC5SpecValDouble::Append(v, value);
  CC5SpecObject::SetLiteralValue(l, v);
  return l;
}

// A product (root tag 2, discipline 5 with three connectors, the second
// without a "_ShapeConnector" link) and a mechanical block at release 22
// holding constraint 101 (offset, "ftype" link to 11 → kind 5) and 103
// ("FixTogether").
struct Assembly {
  SpecModel product{true, kCC5ProductContainer};
  SpecModel mech{true, kCC5ProductContainer};
  CC5SpecObject* root = nullptr;
  CC5SpecObject* connectors[3] = {};
  CC5SpecObject* offset = nullptr;
  CC5SpecObject* fix = nullptr;
  explicit Assembly(int release = 22) {
    product.Feature(1, 10, 31, nullptr, "First");
    root = product.Feature(2, 10, 31, nullptr, "Root");
    SpecModel::Property(root, "IsRoot", 1);
    CC5SpecObject* discipline = product.Feature(5, 10, 5, root, "Root_geom");
    SpecModel::Objects(root, "_RepresentedBy", {discipline});
    connectors[0] = product.Feature(6, 10, 14, discipline, "CONNECTOR_Offset.1");
    connectors[1] = product.Feature(7, 10, 14, discipline, "CONNECTOR");
    connectors[2] = product.Feature(8, 10, 14, discipline, "Fix");
    SpecModel::Objects(discipline, "_hasConnections", {connectors[0], connectors[1], connectors[2]});
    SpecModel::Links(connectors[0], "_ShapeConnector", {101});
    SpecModel::Links(connectors[2], "_ShapeConnector", {103});
    CC5SpecBlock::GetStream(mech.block)->SetReleaseNumber(release);
    offset = mech.Feature(101, 8, 28, nullptr, "Offset");
    SpecModel::Links(offset, "ftype", {11});
    SpecModel::Objects(offset, "values", {RealLiteral(mech, 150, 25.5)});
    SpecModel::Objects(offset, "CstAttr_Orientation", {IntLiteral(mech, 151, 2)});
    SpecModel::Objects(offset, "CstAttr_Side", {IntLiteral(mech, 152, 1)});
    fix = mech.Feature(103, 8, 28, nullptr, "FixTogether");
  }
};

// A reader over the two blocks whose root node is of kind 1 by the root's tag.
struct Reader {
  test::TempDir dir;
  CC5ProdApp app{dir.File("a.CATProduct").c_str(), SpecOptions()};
  std::unique_ptr<CC5ProdAsm> top;
  explicit Reader(Assembly& a) {
    app.AdoptBlock(kCC5ProdMechProduct, a.mech.Release());
    top.reset(app.OpenBlock(a.product.Release()));
    if (top != nullptr) {
      top->SetKind(1);
      top->SetReferenceTag(2);
    }
  }
};

}  // namespace

TEST(CC5AssemblyConstraintTest, ManagerWithoutRootSetNumbersLinkedConnectors) {
  Assembly a;
  Reader r(a);
  ASSERT_NE(r.top, nullptr);
  CC5ConstraintManager* raw = nullptr;
  ASSERT_EQ(CC5CreateConstraintManager(&r.app, r.top.get(), raw), 1);
  std::unique_ptr<CC5ConstraintManager> manager(raw);
  int n = -1;
  EXPECT_EQ(manager->GetConstraintCount(n), 1);
  EXPECT_EQ(n, 2);  // the connector without a link is not counted
  CC5ConstraintObject* object = nullptr;
  ASSERT_EQ(manager->GetConstraint(1, object), 1);
  std::unique_ptr<CC5ConstraintObject> second(object);
  ASSERT_EQ(second->GetObjectType(), 2);
  auto* fix = static_cast<CC5ConstraintInside*>(second.get());
  EXPECT_EQ(fix->GetTag(), 103);
  EXPECT_EQ(fix->GetType(), 10);
  EXPECT_EQ(fix->GetConnector(), a.connectors[2]);
  char* name = nullptr;
  EXPECT_EQ(fix->GetName(name), 1);
  EXPECT_EQ(Take(name), "Fix");  // no '_' in the connector's name
  ASSERT_EQ(manager->GetConstraint(0, object), 1);
  std::unique_ptr<CC5ConstraintObject> first(object);
  auto* offset = static_cast<CC5ConstraintInside*>(first.get());
  EXPECT_EQ(offset->GetType(), 5);
  EXPECT_EQ(offset->GetName(name), 1);
  EXPECT_EQ(Take(name), "Offset.1");
  object = reinterpret_cast<CC5ConstraintObject*>(1);
  EXPECT_EQ(manager->GetConstraint(2, object), 0);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(manager->GetConstraint(-1, object), 0);
  // No reader, or a node of another kind: no manager.
  EXPECT_EQ(CC5CreateConstraintManager(nullptr, r.top.get(), raw), 0);
  EXPECT_EQ(raw, nullptr);
  r.top->SetKind(3);
  EXPECT_EQ(CC5CreateConstraintManager(&r.app, r.top.get(), raw), 0);
}

TEST(CC5AssemblyConstraintTest, RootSetListsConstraintsThenChildSets) {
  Assembly a;
  CC5SpecObject* child = a.mech.Feature(210, 33, 21, nullptr, "ASMCSTSET");
  SpecModel::Ints(child, "_Index", {4});
  CC5SpecObject* bare = a.mech.Feature(211, 33, 21, nullptr, "ASMCSTSET");
  SpecModel::Objects(child, "_SetChildren", {bare});
  // A set aliased "Cst_Set_Root" of another discipline comes first and is passed over.
  CC5SpecObject* other = a.mech.Feature(199, 33, 21, nullptr, "ASMCSTSET");
  SpecModel::Links(other, "_AssocDiscipline", {77});
  SpecModel::Strings(other, "_Alias", {"Cst_Set_Root"});
  CC5SpecObject* set = a.mech.Feature(200, 33, 21, nullptr, "ASMCSTSET");
  SpecModel::Links(set, "_AssocDiscipline", {5});
  SpecModel::Strings(set, "_Alias", {"Cst_Set_Root"});
  SpecModel::Objects(set, "_Constraints", {a.offset, a.fix});
  SpecModel::Objects(set, "_SetChildren", {child});
  Reader r(a);
  CC5ConstraintManager* raw = nullptr;
  ASSERT_EQ(CC5CreateConstraintManager(&r.app, r.top.get(), raw), 1);
  std::unique_ptr<CC5ConstraintManager> manager(raw);
  int n = 0;
  EXPECT_EQ(manager->GetConstraintCount(n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(static_cast<CC5ConstraintManagerInside*>(manager.get())->GetRootSet(), set);
  CC5ConstraintObject* object = nullptr;
  ASSERT_EQ(manager->GetConstraint(1, object), 1);
  std::unique_ptr<CC5ConstraintObject> fix(object);
  EXPECT_EQ(fix->GetObjectType(), 2);
  EXPECT_EQ(static_cast<CC5ConstraintInside*>(fix.get())->GetConnector(), a.connectors[2]);
  ASSERT_EQ(manager->GetConstraint(2, object), 1);
  std::unique_ptr<CC5ConstraintObject> entry(object);
  ASSERT_EQ(entry->GetObjectType(), 1);
  auto* childSet = static_cast<CC5ConstraintSet*>(entry.get());
  char* name = nullptr;
  EXPECT_EQ(childSet->GetName(name), 1);
  EXPECT_EQ(Take(name), "Set.4");
  EXPECT_EQ(childSet->GetCount(n), 1);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(childSet->GetEntry(0, object), 1);
  std::unique_ptr<CC5ConstraintObject> grandChild(object);
  ASSERT_EQ(grandChild->GetObjectType(), 1);
  EXPECT_EQ(static_cast<CC5ConstraintSet*>(grandChild.get())->GetName(name), 1);
  EXPECT_EQ(Take(name), "Set.");
  EXPECT_EQ(childSet->GetEntry(1, object), 0);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(manager->GetConstraint(3, object), 0);
  EXPECT_EQ(object, nullptr);
  // The root set answers its alias; a set without object 4 and 0.
  CC5ConstraintSetInside rootView(set, nullptr, r.top.get(), &r.app, 200);
  EXPECT_EQ(rootView.GetName(name), 1);
  EXPECT_EQ(Take(name), "Cst_Set_Root");
  CC5ConstraintSetInside none(nullptr, nullptr, nullptr, nullptr, -1);
  EXPECT_EQ(none.GetName(name), 4);
  EXPECT_EQ(none.GetCount(n), 0);
  EXPECT_EQ(none.GetEntry(0, object), 0);
}

TEST(CC5AssemblyConstraintTest, KindTables) {
  SpecModel m;
  const struct {
    std::int32_t tag;
    int kind;
  } tags[] = {{2, 9},  {3, 9},  {4, 0},  {6, 1},  {7, 1},  {9, 3},  {10, 2},  {11, 5}, {13, 6},
              {14, 6}, {15, 7}, {16, 8}, {17, 4}, {5, 1001}, {12, 1001}, {0, 1001}};
  for (const auto& t : tags) {
    SCOPED_TRACE(t.tag);
    CC5SpecObject* o = m.Feature(1000 + t.tag, 8, 28, nullptr, "Cst");
    SpecModel::Links(o, "ftype", {t.tag});
    EXPECT_EQ(CC5ConstraintInside::RecogniseKind(o, 22), t.kind);
  }
  // From release 23: bytes 40 and 41 of a record of at least 43 bytes with
  // byte 0 = 17, byte 39 = 4 and byte 42 = 0.
  const struct {
    int b40, b41, kind, length, b39, b42;
  } records[] = {{218, 2, 1, 43, 4, 0},    {215, 207, 1, 43, 4, 0}, {206, 33, 9, 43, 4, 0},
                 {249, 47, 7, 43, 4, 0},   {243, 255, 6, 43, 4, 0}, {211, 214, 0, 43, 4, 0},
                 {252, 136, 8, 48, 4, 0},  {233, 131, 5, 43, 4, 0}, {227, 223, 2, 43, 4, 0},
                 {225, 183, 3, 43, 4, 0},  {220, 49, 4, 43, 4, 0},  {220, 50, 1001, 43, 4, 0},
                 {218, 2, 1001, 42, 4, 0}, {218, 2, 1001, 43, 3, 0}, {218, 2, 1001, 43, 4, 1}};
  int tag = 2000;
  for (const auto& r : records) {
    SCOPED_TRACE(r.kind);
    CC5SpecObject* o = m.Feature(++tag, 8, 28, nullptr, "Cst");
    CC5SpecAttribute* a = SpecModel::Attribute(o, "ftype", nullptr);
    auto* link = new CUtByteBlock(r.length);
    std::memset(link->array->data, 0, static_cast<std::size_t>(r.length));
    link->array->data[0] = 17;
    if (r.length > 39) link->array->data[39] = static_cast<unsigned char>(r.b39);
    if (r.length > 41) {
      link->array->data[40] = static_cast<unsigned char>(r.b40);
      link->array->data[41] = static_cast<unsigned char>(r.b41);
    }
    if (r.length > 42) link->array->data[42] = static_cast<unsigned char>(r.b42);
    link->length = r.length;
    a->AddLink(link);
    EXPECT_EQ(CC5ConstraintInside::RecogniseKind(o, 28), r.kind);
  }
  CC5SpecObject* noType = m.Feature(3000, 8, 28, nullptr, "Cst");
  EXPECT_EQ(CC5ConstraintInside::RecogniseKind(noType, 22), 1001);
  SpecModel::Attribute(noType, "ftype", nullptr);
  EXPECT_EQ(CC5ConstraintInside::RecogniseKind(noType, 22), 1001);
  EXPECT_EQ(CC5ConstraintInside::RecogniseKind(m.Feature(3001, 8, 28, nullptr, "FixTogether"), 28), 10);
}

TEST(CC5AssemblyConstraintTest, QueriesByKind) {
  Assembly a;
  CC5SpecObject* position = a.mech.Feature(104, 8, 28, nullptr, "Fix");
  SpecModel::Links(position, "ftype", {16});  // kind 8
  SpecModel::Reals(position, "pos_x", {1.5});
  SpecModel::Reals(position, "pos_z", {-3.25});
  SpecModel::Reals(position, "pos_rotz", {90.0});
  SpecModel::Ints(position, "activity_boolean", {0});
  CC5SpecObject* coincidence = a.mech.Feature(105, 8, 28, nullptr, "Cst");
  SpecModel::Links(coincidence, "ftype", {4});  // kind 0
  SpecModel::Objects(coincidence, "CstAttr_Orientation", {IntLiteral(a.mech, 153, 1)});
  SpecModel::Objects(coincidence, "Activity", {IntLiteral(a.mech, 154, 1)});
  SpecModel::Record(coincidence, "VPLine", {0, 24, 7, 3});
  Reader r(a);
  const CC5ProdApp* app = &r.app;
  CC5ConstraintInside offset(a.offset, a.connectors[0], app, r.top.get(), 101);
  CC5ConstraintInside fix(a.fix, a.connectors[2], app, r.top.get(), 103);
  CC5ConstraintInside pos(position, nullptr, app, r.top.get(), 104);
  CC5ConstraintInside coin(coincidence, nullptr, app, r.top.get(), 105);
  ASSERT_EQ(offset.GetType(), 5);
  ASSERT_EQ(pos.GetType(), 8);
  ASSERT_EQ(coin.GetType(), 0);

  int count = -1, value = 0;
  double* values = nullptr;
  EXPECT_EQ(offset.GetValues(count, values), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(values[0], 25.5);
  CC5FreeBuffer(reinterpret_cast<char**>(&values));
  EXPECT_EQ(pos.GetValues(count, values), 1);
  ASSERT_EQ(count, 6);
  const double expected[6] = {1.5, 0.0, -3.25, 0.0, 0.0, 90.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;
  CC5FreeBuffer(reinterpret_cast<char**>(&values));
  EXPECT_EQ(coin.GetValues(count, values), 19);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(values, nullptr);
  // Side: orientation 2 and side 1 give 2; other kinds 19; a kind-5
  // constraint without "CstAttr_Side" 5.
  EXPECT_EQ(offset.GetSide(value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(coin.GetSide(value), 19);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(offset.GetOrientation(value), 19);
  EXPECT_EQ(coin.GetOrientation(value), 1);
  EXPECT_EQ(value, 1);
  // Activity: "activity_boolean" 0 → 0; "Activity" literal 1 → 0; the fixed
  // group without "Activity" → 1; an offset without any → 0 with status 0.
  EXPECT_EQ(pos.IsActive(value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(coin.IsActive(value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(fix.IsActive(value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(offset.IsActive(value), 0);
  EXPECT_EQ(value, 0);
  // Line attributes: defaults without "VPLine" and colour; layout 24 takes
  // bytes 2 and 3; the fixed group 19.
  int rgb[3] = {0, 0, 0}, lineType = 0, thickness = 0;
  EXPECT_EQ(offset.GetLineAttributes(rgb, lineType, thickness), 1);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 128);
  EXPECT_EQ(rgb[2], 0);
  EXPECT_EQ(lineType, 1);
  EXPECT_EQ(thickness, 1);
  EXPECT_EQ(coin.GetLineAttributes(rgb, lineType, thickness), 1);
  EXPECT_EQ(lineType, 7);
  EXPECT_EQ(thickness, 3);
  EXPECT_EQ(fix.GetLineAttributes(rgb, lineType, thickness), 19);
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(thickness, -1);
  // Fixed components: not for kind 5; no "_ToConnectorsFamily" 5; no
  // connector names no element.
  int* ids = reinterpret_cast<int*>(1);
  EXPECT_EQ(offset.GetFixedComponents(ids), 19);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(fix.GetFixedComponents(ids), 5);
  EXPECT_EQ(pos.GetElementCount(), 0);
  char* name = nullptr;
  EXPECT_EQ(pos.GetName(name), 4);
  EXPECT_EQ(name, nullptr);
  unsigned char shown = 9;
  EXPECT_EQ(fix.IsShown(shown), 1);
  EXPECT_EQ(shown, 1);
  // Without a constraint object.
  CC5ConstraintInside gone(nullptr, nullptr, app, nullptr, 9);
  EXPECT_EQ(gone.GetType(), 1001);
  EXPECT_EQ(gone.IsActive(value), 4);
  EXPECT_EQ(gone.IsShown(shown), 0);
  EXPECT_EQ(gone.GetOrientation(value), 0);
  EXPECT_EQ(gone.GetLineAttributes(rgb, lineType, thickness), 0);
}

// Fixed components: one own id per connector of the first family; a
// connector whose owner is no component ends the call with 0 and nothing.
TEST(CC5AssemblyConstraintTest, FixedComponents) {
  Assembly a;
  CC5SpecObject* family = a.product.Feature(30, 10, 15, a.connectors[2], "_Reference");
  CC5SpecObject* stray = a.product.Feature(31, 10, 14, a.root, "CONNECTOR");
  SpecModel::Objects(family, "_ToConnectors", {stray});
  SpecModel::Objects(a.connectors[2], "_ToConnectorsFamily", {family});
  Reader r(a);
  CC5ConstraintInside fix(a.fix, a.connectors[2], &r.app, r.top.get(), 103);
  EXPECT_EQ(fix.GetElementCount(), 1);  // the first family's connectors
  int* ids = reinterpret_cast<int*>(1);
  EXPECT_EQ(fix.GetFixedComponents(ids), 0);
  EXPECT_EQ(ids, nullptr);
  // Elements by family: the one family, nothing past it; statuses 4 and 5
  // without connector or without the family list.
  CC5ConstraintElementInside* e = nullptr;
  EXPECT_EQ(fix.GetElement(0, e), 1);
  ASSERT_NE(e, nullptr);
  delete e;
  EXPECT_EQ(fix.GetElement(1, e), 1);
  EXPECT_EQ(e, nullptr);
  CC5ConstraintInside none(a.fix, nullptr, &r.app, r.top.get(), 103);
  e = reinterpret_cast<CC5ConstraintElementInside*>(&none);
  EXPECT_EQ(none.GetElement(0, e), 4);
  EXPECT_EQ(e, nullptr);
  CC5ConstraintInside bare(a.fix, a.connectors[0], &r.app, r.top.get(), 103);
  EXPECT_EQ(bare.GetElement(0, e), 5);
  EXPECT_EQ(e, nullptr);
}

// The saved assembly, read from its own bytes: stream "CATMechProdCont" holds
// "_Alias" "Cst_Set_Root" at offset 6098 (the root set "ASMCSTSET", tag 39)
// and six "ftype" link records of 43 bytes and more at offsets 4056, 4360,
// 4608, 4856, 5104 and 5352, each starting with 17 and holding 4, 206, 33, 0
// at bytes 39..42 (kind 9 from release 23); six doubles 100.0 (00 00 00 00 00
// 00 59 40) at offsets 796, 1446, 1930, 2414, 2898 and 3382. The manager
// answers six constraints of kind 9 with value 100 and two elements each,
// named after their connectors "Offset_X_1" .. "Offset_Z_2".
TEST(CC5AssemblyConstraintTest, SavedAssembly) {
  const std::string root = test::SamplesDir();
  if (!std::filesystem::is_directory(root)) {
    if (test::SamplesRequired()) FAIL() << test::MissingSamplesMessage(root);
    GTEST_SKIP() << test::MissingSamplesMessage(root);
  }
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  {
    V5FileContext context;
    V5FileInitContext(&context, 0);
    ASSERT_EQ(V5FileOpen(path.c_str(), &context, 1), 0);
    std::vector<unsigned char> mech;
    for (int k = 0; k < V5FileStreamCount(&context); ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &context);
      if (std::strcmp(name, "CATMechProdCont") != 0) continue;
      unsigned char* bytes = nullptr;
      const int size = V5FileReadStream(k, nullptr, &bytes, &context);
      if (bytes != nullptr && size > 0) mech.assign(bytes, bytes + size);
      std::free(bytes);
    }
    V5FileClose(&context);
    ASSERT_EQ(mech.size(), 6152U);
    EXPECT_EQ(std::memcmp(mech.data() + 6098, "Cst_Set_Root", 12), 0);
    for (std::size_t at : {4056U, 4360U, 4608U, 4856U, 5104U, 5352U}) {
      SCOPED_TRACE(at);
      EXPECT_EQ(mech[at], 17);
      EXPECT_EQ(mech[at + 39], 4);
      EXPECT_EQ(mech[at + 40], 206);
      EXPECT_EQ(mech[at + 41], 33);
      EXPECT_EQ(mech[at + 42], 0);
    }
    const unsigned char hundred[8] = {0, 0, 0, 0, 0, 0, 0x59, 0x40};
    for (std::size_t at : {796U, 1446U, 1930U, 2414U, 2898U, 3382U})
      EXPECT_EQ(std::memcmp(mech.data() + at, hundred, 8), 0) << at;
  }
  int type = -3;
  CC5ReadOptions options = SpecOptions();
  options.ReadOption12 = 1;  // the mechanical container is read on request
  CC5ProductInside product(path.c_str(), &type, &options, 0);
  ASSERT_EQ(type, 1);
  CC5ConstraintManager* raw = nullptr;
  ASSERT_EQ(product.GetConstraintManager(raw), 1);
  std::unique_ptr<CC5ConstraintManager> manager(raw);
  int n = 0;
  ASSERT_EQ(manager->GetConstraintCount(n), 1);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(CC5SpecObject::GetTag(static_cast<CC5ConstraintManagerInside*>(manager.get())->GetRootSet()), 39);
  const char* names[6] = {"Offset_X_1", "Offset_X_2", "Offset_Y_1", "Offset_Y_2", "Offset_Z_1", "Offset_Z_2"};
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    CC5ConstraintObject* object = nullptr;
    ASSERT_EQ(manager->GetConstraint(i, object), 1);
    std::unique_ptr<CC5ConstraintObject> owned(object);
    ASSERT_EQ(owned->GetObjectType(), 2);
    auto* c = static_cast<CC5Constraint*>(owned.get());
    EXPECT_EQ(c->GetType(), 9);
    char* name = nullptr;
    EXPECT_EQ(c->GetName(name), 1);
    EXPECT_EQ(Take(name), names[i]);
    int count = 0;
    double* values = nullptr;
    ASSERT_EQ(c->GetValues(count, values), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(values[0], 100.0);
    CC5FreeBuffer(reinterpret_cast<char**>(&values));
    EXPECT_EQ(c->GetElementCount(), 2);
    int active = -1;
    EXPECT_EQ(c->IsActive(active), 1);
    EXPECT_EQ(active, 1);
  }
  CC5ConstraintObject* object = nullptr;
  EXPECT_EQ(manager->GetConstraint(6, object), 0);
  EXPECT_EQ(object, nullptr);
}

// Values of the wrong kind, short records and lists that are not lists get
// the statuses and defaults, never a read past the bytes held.
TEST(CC5AssemblyConstraintTest, MalformedValues) {
  Assembly a(28);
  CC5SpecObject* odd = a.mech.Feature(106, 8, 28, nullptr, "Cst");
  CC5SpecAttribute* ftype = SpecModel::Attribute(odd, "ftype", nullptr);
  // A record whose bytes reach 43 but whose length field says 40.
  auto* link = new CUtByteBlock(43);
  std::memset(link->array->data, 0, 43);
  link->array->data[0] = 17;
  link->array->data[39] = 4;
  link->array->data[40] = 206;
  link->array->data[41] = 33;
  link->length = 40;
  ftype->AddLink(link);
  SpecModel::Ints(odd, "values", {3});                  // not an object list
  SpecModel::Strings(odd, "CstAttr_Orientation", {"x"}); // not an object list
  SpecModel::Record(odd, "VPLine", {0});                 // no layout byte
  SpecModel::Strings(odd, "activity_boolean", {"1"});    // not integers
  CC5SpecObject* set = a.mech.Feature(200, 33, 21, nullptr, "ASMCSTSET");
  SpecModel::Links(set, "_AssocDiscipline", {5});
  SpecModel::Strings(set, "_Alias", {"Cst_Set_Root"});
  SpecModel::Ints(set, "_Constraints", {1, 2});  // not an object list: no entry
  CC5SpecObject* unnamed = a.mech.Feature(201, 33, 21, nullptr, nullptr);
  SpecModel::Ints(unnamed, "_Alias", {1});
  Reader r(a);
  CC5ConstraintInside c(odd, a.connectors[0], &r.app, r.top.get(), 106);
  EXPECT_EQ(c.GetType(), 1001);
  int value = 5, count = 5;
  EXPECT_EQ(c.GetOrientation(value), 0);  // unrecognised kinds take the query
  EXPECT_EQ(value, -1);
  double* values = nullptr;
  EXPECT_EQ(c.GetValues(count, values), 19);
  int rgb[3], lineType = 0, thickness = 0;
  EXPECT_EQ(c.GetLineAttributes(rgb, lineType, thickness), 1);
  EXPECT_EQ(lineType, 1);
  EXPECT_EQ(thickness, 1);
  EXPECT_EQ(c.IsActive(value), 0);
  CC5ConstraintManagerInside manager(&r.app, r.top.get());
  int n = -1;
  EXPECT_EQ(manager.GetConstraintCount(n), 1);
  EXPECT_EQ(n, 0);
  CC5ConstraintObject* object = nullptr;
  EXPECT_EQ(manager.GetConstraint(0, object), 0);
  EXPECT_EQ(object, nullptr);
  // No manager is handed out for a product whose root set lists nothing.
  CC5ConstraintManager* made = nullptr;
  EXPECT_EQ(CC5CreateConstraintManager(&r.app, r.top.get(), made), 0);
  EXPECT_EQ(made, nullptr);
  char* name = nullptr;
  CC5ConstraintSetInside bad(unnamed, nullptr, r.top.get(), &r.app, 201);
  EXPECT_EQ(bad.GetName(name), 0);  // an alias that holds no string
  EXPECT_EQ(name, nullptr);
}

// Each offset constraint of the saved assembly hands out its two elements: a
// reference plane of Parameters.CATPart by tag and a cube face by persistent
// name; both resolve to planes (kind 3) with parallel normals along the
// constraint's axis.
TEST(CC5AssemblyConstraintTest, SavedAssemblyElementsResolveToParallelPlanes) {
  const std::string root = test::SamplesDir();
  if (!std::filesystem::is_directory(root)) {
    if (test::SamplesRequired()) FAIL() << test::MissingSamplesMessage(root);
    GTEST_SKIP() << test::MissingSamplesMessage(root);
  }
  int type = -3;
  CC5ReadOptions options = SpecOptions();
  options.ReadOption12 = 1;
  CC5ProductInside product((root + "/r28-cube-assembly/Cube_Assembly.CATProduct").c_str(), &type, &options, 0);
  ASSERT_EQ(type, 1);
  CC5ConstraintManager* raw = nullptr;
  ASSERT_EQ(product.GetConstraintManager(raw), 1);
  std::unique_ptr<CC5ConstraintManager> manager(raw);
  int n = 0;
  ASSERT_EQ(manager->GetConstraintCount(n), 1);
  ASSERT_EQ(n, 6);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    CC5ConstraintObject* object = nullptr;
    ASSERT_EQ(manager->GetConstraint(i, object), 1);
    std::unique_ptr<CC5ConstraintObject> owned(object);
    auto* c = static_cast<CC5Constraint*>(owned.get());
    CC5ConstraintElement* outside = reinterpret_cast<CC5ConstraintElement*>(c);
    EXPECT_EQ(c->GetElement(2, outside), 1);
    EXPECT_EQ(outside, nullptr);
    EXPECT_EQ(c->GetElement(-1, outside), 1);
    EXPECT_EQ(outside, nullptr);
    double normals[2][3] = {};
    int named = 0, tagged = 0;
    for (int k = 0; k < 2; ++k) {
      CC5ConstraintElement* handed = nullptr;
      ASSERT_EQ(c->GetElement(k, handed), 1);
      ASSERT_NE(handed, nullptr);
      std::unique_ptr<CC5ConstraintElement> element(handed);
      // The public interface hands out the reader's own element.
      auto* e = dynamic_cast<CC5ConstraintElementInside*>(handed);
      ASSERT_NE(e, nullptr);
      if (e->GetTag() == -1) ++named;
      else ++tagged;
      CC5Entity* entity = nullptr;
      int kind = -1;
      ASSERT_EQ(e->GetEntity(&entity, &kind), 1);
      std::unique_ptr<CC5Entity> plane(entity);
      EXPECT_EQ(kind, 3);
      auto* p = dynamic_cast<CC5Plane*>(entity);
      ASSERT_NE(p, nullptr);
      double u[3] = {}, v[3] = {};
      ASSERT_EQ(p->GetUDirection(u), 1);
      ASSERT_EQ(p->GetVDirection(v), 1);
      double* m = normals[k];
      m[0] = u[1] * v[2] - u[2] * v[1];
      m[1] = u[2] * v[0] - u[0] * v[2];
      m[2] = u[0] * v[1] - u[1] * v[0];
      const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
      ASSERT_GT(length, 1e-12);
      for (int j = 0; j < 3; ++j) m[j] /= length;
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(tagged, 1);
    const double dot = normals[0][0] * normals[1][0] + normals[0][1] * normals[1][1] + normals[0][2] * normals[1][2];
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-9);
    // Offset_X_1, Offset_X_2, Offset_Y_1 ...: normals along x, y, z in turn.
    EXPECT_NEAR(std::fabs(normals[0][i / 2]), 1.0, 1e-9);
  }
}
