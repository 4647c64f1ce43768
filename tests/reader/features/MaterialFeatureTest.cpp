// Material features built by hand in a "CATMaterialCont" block: the way to
// the positioned material link (family 19/2 directly, 20/2 through its
// extensions), the status codes 0/1/4/5/13/16, the is-link flag and the
// search of the applicative data by the family table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5MaterialFeature.h"
#include "catv5/reader/CC5TypedMaterials.h"
#include "reader/material/RenderingMaterialLiterals.h"
#include "tests/reader/features/FeatureFixture.h"

namespace {

CUtByteBlock* LinkTo(std::int32_t tag) {
  CUtByteArray bytes(29);
  std::memset(bytes.data, 0, 29);
  bytes.data[0] = 17;
  std::memcpy(bytes.data + 25, &tag, sizeof tag);
  auto* block = new CUtByteBlock(bytes);
  block->length = 29;
  return block;
}

void IntsWithLink(CC5SpecObject* o, const char* name, std::initializer_list<std::int32_t> values, std::int32_t tag) {
  auto* value = new CC5SpecValInt;
  for (std::int32_t v : values) CC5SpecValInt::Append(value, v);
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, name);
  a->SetValue(value);
  a->AddLink(LinkTo(tag));
  CC5SpecObject::AddAttribute(o, a);
}

}  // namespace

TEST(MaterialFeature, StatusCodesAndFamilies) {
  feature_test::Fixture f;
  // The material (tag 30) with analysis data twice and rendering data.
  CC5SpecObject* material = f.Add(30, 19, 1);
  f.Texts(material, "Label", {"Steel"});
  CC5SpecObject* analysisA = f.Add(31, 18, 45);
  CC5SpecObject* analysisB = f.Add(32, 18, 7);
  CC5SpecObject* rendering = f.Add(33, 6, 9);
  feature_test::Fixture::Objects(material, "ApplicativeSpecList", {f.Add(34, 18, 99), analysisA, analysisB, rendering});
  // 20/2 with an extension whose link is a positioned material.
  CC5SpecObject* positioned = f.Add(12, 6, 6);
  feature_test::Fixture::Ints(positioned, "Inheritance", {2});
  feature_test::Fixture::Ints(positioned, "AsLink", {0});
  IntsWithLink(positioned, "MaterialLink", {3}, 30);
  CC5SpecObject* extension = f.Add(11, 20, 5);
  feature_test::Fixture::Objects(extension, "PositionedMaterialLink", {positioned});
  CC5SpecObject* applied = f.Add(10, 20, 2);
  feature_test::Fixture::Objects(applied, "ListOfExtensions", {extension});
  // 19/2 read directly, whose link is of another type.
  CC5SpecObject* direct = f.Add(20, 19, 2);
  feature_test::Fixture::Objects(direct, "PositionedMaterialLink", {f.Add(21, 6, 7)});
  // 20/2 without extensions; 19/2 with a positioned link without attributes.
  f.Add(40, 20, 2);
  CC5SpecObject* bare = f.Add(50, 19, 2);
  feature_test::Fixture::Objects(bare, "PositionedMaterialLink", {f.Add(51, 6, 6)});

  CC5MaterialFeature m(10, &f.block, nullptr);
  int value = -1;
  EXPECT_EQ(m.GetInheritance(&value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(m.GetAsLink(&value), 1);
  EXPECT_EQ(value, 0);
  char* label = nullptr;
  EXPECT_EQ(m.GetLabel(&label), 1);
  EXPECT_EQ(feature_test::Name(label), "Steel");
  const CC5SpecObject* data = nullptr;
  static const int kAnalysis[] = {7, 8, 30, 45, 52, 67};
  EXPECT_EQ(m.FindApplicativeData(18, kAnalysis, 6, &data), 1);
  EXPECT_EQ(data, analysisA);  // the first of the two
  static const int kRendering[] = {9};
  EXPECT_EQ(m.FindApplicativeData(6, kRendering, 1, &data), 1);
  EXPECT_EQ(data, rendering);
  static const int kComposite[] = {3};
  EXPECT_EQ(m.FindApplicativeData(21, kComposite, 1, &data), 1);
  EXPECT_EQ(data, nullptr);
  CC5AnalysisMaterial* analysis = nullptr;
  EXPECT_EQ(m.GetAnalysisMaterial(&analysis), 1);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->GetTag(), 31);  // the first of the two
  delete analysis;
  CC5CompositeMaterial* composite = reinterpret_cast<CC5CompositeMaterial*>(1);
  EXPECT_EQ(m.GetCompositeMaterial(&composite), 1);
  EXPECT_EQ(composite, nullptr);
  CC5RenderingMaterial* typed = nullptr;
  char* name = nullptr;
  std::int32_t link = 0;
  EXPECT_EQ(m.GetMaterialName(&name, &link), 0);  // no document properties
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(link, -1);

  struct Row {
    std::int32_t tag;
    int inheritance, asLink, label, name;
  };
  const Row rows[] = {
      {20, 0, 0, 0, 1},   // a link of another type: 0, and 1 for the name
      {40, 4, 4, 4, 4},   // no extensions
      {50, 5, 4, 4, 4},   // no "Inheritance", no "AsLink", no "MaterialLink"
      {99, 4, 4, 4, 4},   // no feature
  };
  for (const Row& r : rows) {
    CC5MaterialFeature x(r.tag, &f.block, nullptr);
    EXPECT_EQ(x.GetInheritance(&value), r.inheritance) << r.tag;
    EXPECT_EQ(x.GetAsLink(&value), r.asLink) << r.tag;
    EXPECT_EQ(x.GetLabel(&label), r.label) << r.tag;
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(x.GetMaterialName(&name, &link), r.name) << r.tag;
    EXPECT_EQ(name, nullptr);
  }

  // The is-link flag: the feature itself is the material.
  CC5MaterialFeature self(nullptr, 10, &f.block, 1);
  const CC5SpecObject* found = nullptr;
  EXPECT_EQ(self.FindMaterial(&found), 1);
  EXPECT_EQ(found, applied);
  // A "MaterialLink" without integers: 1 and nothing.
  CC5SpecObject* empty = f.Add(61, 6, 6);
  feature_test::Fixture::Empty(empty, "Inheritance");
  f.Texts(empty, "MaterialLink", {"x"});
  CC5SpecObject* holder = f.Add(60, 19, 2);
  feature_test::Fixture::Objects(holder, "PositionedMaterialLink", {empty});
  CC5MaterialFeature noInts(60, &f.block, nullptr);
  EXPECT_EQ(noInts.FindMaterial(&found), 1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(noInts.GetRenderingMaterial(&typed), 1);
  EXPECT_EQ(noInts.GetInheritance(&value), 1);  // value missing: 1 with 0
  EXPECT_EQ(value, 0);
  EXPECT_EQ(noInts.GetMaterialType(), 0);
}
