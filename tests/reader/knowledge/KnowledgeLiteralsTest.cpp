// Literal groups of release 28 files, whose parameter sets and lists carry no
// stored type code: they are told by their late type name, both in the group
// walk of the feature context and in a product node's literals.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

// The family-5 members of the root's "_FtrList" whose stored code is unset.
std::vector<const CC5SpecObject*> UncodedKnowledge(const CC5SpecBlock* block) {
  std::vector<const CC5SpecObject*> found;
  const CC5SpecObject* root = CC5SpecBlock::GetRoot(block);
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(root, "_FtrList"));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return found;
  const auto* list = static_cast<const CC5SpecValSpecObject*>(v);
  for (int i = 0; i < list->GetCount(); ++i) {
    const CC5SpecObject* o = CC5SpecValSpecObject::GetAt(list, i);
    if (CC5SpecObject::GetTypeFamily(o) == 5 && CC5SpecObject::GetTypeCode(o) == -1) found.push_back(o);
  }
  return found;
}

std::string NameOf(const CC5SpecBlock* block, std::int32_t tag) {
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, tag);
  if (o == nullptr) o = CC5SpecBlock::GetLiteralById(block, tag);
  const char* name = CC5SpecObject::GetName(o);
  return name != nullptr ? name : "";
}

}  // namespace

// Parameters.CATPart (V5R28): the part's "ParameterSet" (late type name at
// file offset 14916, CATPrtCont string table) holds the sets "Cube_1",
// "Cube_2" and "Offsets" and in them the nine lengths named at file offsets
// 14979 .. 15323 ("Cube_length_1" .. "Offset_Z"); the outer set's relation
// set ("RelationSet") is no group. The group walk enters the sets by their
// late type name and numbers the nine lengths in order.
TEST(KnowledgeLiterals, R28ParameterSetsWalkedByLateTypeName) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = -3;
  const std::string path = root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart";
  std::unique_ptr<CC5PartInside> part(new CC5PartInside(path.c_str(), nullptr, &type, &options, 0));
  part->CompleteLoad();
  ASSERT_FALSE(part->LoadFailed());
  const CC5SpecBlock* block = part->GetSpecBlock();
  ASSERT_NE(block, nullptr);
  const CC5SpecObject* set = nullptr;
  for (const CC5SpecObject* o : UncodedKnowledge(block))
    if (CC5KnowledgeTypeCode(o) == kCC5KnowParameterSet) set = o;
  ASSERT_NE(set, nullptr) << "no parameter set with an unset type code";
  EXPECT_STREQ(CC5SpecObject::GetLateType(set), "ParameterSet");
  EXPECT_TRUE(CC5IsKnowledgeGroup(set));
  // The feature tree types them by that name too: the parameter set and the
  // relation set count as geometric features, as a coded one does.
  int typed = 0;
  for (const CC5SpecObject* o : UncodedKnowledge(block)) {
    const int code = CC5KnowledgeTypeCode(o);
    if (code != kCC5KnowParameterSet && code != kCC5KnowRelationSet) continue;
    EXPECT_FALSE(IsGeometricFeatureType(5, CC5SpecObject::GetTypeCode(o)));
    EXPECT_TRUE(IsGeometricFeature(o)) << CC5SpecObject::GetLateType(o);
    ++typed;
  }
  EXPECT_GE(typed, 1);

  FeatureInterpretationContext* context = nullptr;
  FeatureInterpretationContext::Create(&context);
  ASSERT_NE(context, nullptr);
  int counter = 0;
  context->RegisterLiteralGroup(set, &counter);
  const char* names[] = {"Cube_length_1", "Cube_width_1",  "Cube_height_1", "Cube_length_2", "Cube_height_2",
                         "Cube_width_2",  "Offset_X", "Offset_Y", "Offset_Z"};
  EXPECT_EQ(counter, 9);
  std::vector<std::string> got;
  for (const auto& [number, tag] : context->GetParameterList()) got.push_back(NameOf(block, tag));
  EXPECT_EQ(got, std::vector<std::string>(std::begin(names), std::end(names)));
  FeatureInterpretationContext::Destroy(&context);
}

// The saved assembly's root literal is its relation set ("RelationSet" at
// file offset 15387 of Cube_Assembly.CATProduct), code unset: one literal,
// not a group.
TEST(KnowledgeLiterals, R28RelationSetOfTheAssemblyIsOneLiteral) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = -3;
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  std::unique_ptr<CC5ProductInside> product(new CC5ProductInside(path.c_str(), &type, &options, 0));
  CC5ProdAsm* top = product->GetNode();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->GetOwningReader(), nullptr);
  CC5ProdApp::RegisterLiterals(top);
  EXPECT_EQ(top->GetLiteralCount(), 1);
  int tag = 0;
  ASSERT_EQ(top->LiteralMap().Lookup(0, tag), 1);
  const CC5SpecObject* set = CC5SpecBlock::GetObjectById(top->GetOwningReader()->GetProductBlock(), tag);
  EXPECT_EQ(CC5SpecObject::GetTypeCode(set), -1);
  EXPECT_TRUE(CC5IsKnowledgeType(set, 5, kCC5KnowRelationSet));
  EXPECT_FALSE(CC5IsKnowledgeGroup(set));
}

// A product node whose literals are a parameter set and, inside it, a list,
// both with unset codes and their late type names: their members are
// numbered after the set's "Size"; a group of an unknown late type name
// counts as one literal.
TEST(KnowledgeLiterals, ProductGroupsOfUnsetCode) {
  SpecModel m(true, kCC5ProductContainer);
  m.Feature(1, 10, 31, nullptr, "First");
  CC5SpecObject* root = m.Feature(2, 10, 31, nullptr, "Root");
  SpecModel::Property(root, "IsRoot", 1);
  CC5SpecObject* group = m.Feature(30, 5, -1, root, "Parameters");
  CC5SpecObject::SetLateType(group, "ParameterSet");
  CC5SpecObject* size = m.Feature(31, 5, 2, group, "Size");
  CC5SpecObject* a = m.Feature(32, 5, 1, group, "A");
  CC5SpecObject* list = m.Feature(33, 5, -1, group, "List");
  CC5SpecObject::SetLateType(list, "ListType");
  CC5SpecObject* b = m.Feature(34, 5, 1, list, "B");
  SpecModel::Objects(list, "Components", {b});
  SpecModel::Objects(group, "Components", {a, list});
  SpecModel::Objects(group, "Size", {size});
  CC5SpecObject* odd = m.Feature(40, 5, -1, root, "Odd");
  CC5SpecObject::SetLateType(odd, "NoSuchKnowledgeType");
  SpecModel::Objects(odd, "Components", {m.Feature(41, 5, 1, odd, "Hidden")});
  SpecModel::Objects(root, "_AttrForLiterals", {group, odd});
  ASSERT_EQ(CC5SpecObject::GetTypeCode(group), -1);
  ASSERT_EQ(CC5SpecObject::GetTypeFamily(group), 5);

  test::TempDir dir;
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  CC5ProdApp app(dir.File("literals.CATProduct").c_str(), options);
  std::unique_ptr<CC5ProdAsm> top(app.OpenBlock(m.Release()));
  ASSERT_NE(top, nullptr);
  CC5ProdApp::RegisterLiterals(top.get());
  ASSERT_EQ(top->GetLiteralCount(), 4);
  const std::int32_t numbered[] = {31, 32, 34, 40};
  for (int k = 0; k < 4; ++k) {
    int tag = 0;
    EXPECT_EQ(top->LiteralMap().Lookup(k, tag), 1) << k;
    EXPECT_EQ(tag, numbered[k]) << k;
  }
}
