// The "CATProdCont" our writer puts in every part parses back at every release
// index: its objects, the root product with the file properties' texts, the
// shape representation named "Shape 1" and a publication's name. A text attribute closes with
// its end byte as in the CATIA-saved parts ("_Name": 4C D3C2 E8 C012 37 4B FE,
// Roger_frontwheelshaftcoupling.CATPart, "CATProdCont" offset 0x2C3).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "catv5/catv5.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"

using namespace spec_test;

namespace {

// The first string value of an object's attribute, or "" when it has none.
std::string Text(const CC5SpecObject* o, const char* attribute) {
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, attribute);
  const CC5SpecVal* v = a != nullptr ? CC5SpecAttribute::GetValue(a) : nullptr;
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || v->GetCount() < 1) return "";
  const char* text = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
  return text != nullptr ? text : "";
}

// The first object of that name (type names are not known at every release
// until the catalogue lookup exists, object names are).
const CC5SpecObject* ObjectNamed(const CC5SpecBlock* block, const char* wanted) {
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const char* name = CC5SpecObject::GetName(o);
    if (name != nullptr && std::strcmp(name, wanted) == 0) return o;
  }
  return nullptr;
}


class SpecPartProductContainerTest : public test::SessionTest {};

}  // namespace

TEST_F(SpecPartProductContainerTest, ParsesAtEveryReleaseIndex) {
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string stem = "Prod" + std::to_string(release);
    std::string path = out.File(stem + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)), 0);
    ASSERT_GT(module->CreateV5File(path.data(), false), 0);
    const v5demo::Written cube = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    ASSERT_GT(cube.body, 0);
    ASSERT_EQ(module->PublishBody(1, "Pub_A"), 0);
    K7RFileProperties properties;
    properties.partNumber = test::MallocCopy(stem.c_str());
    properties.revision = test::MallocCopy("Rev_B");
    properties.definition = test::MallocCopy("Def_text");
    properties.nomenclature = test::MallocCopy("Nom_text");
    properties.description = test::MallocCopy("Desc_text");
    properties.source = K7R_MADE;
    ASSERT_EQ(module->SetFileProperties(properties), 0);
    ASSERT_EQ(module->CloseV5File(0), 1);

    ParsedBlock p(ReadNamedStream(path, "CATProdCont"), kCC5ProductContainer);
    ASSERT_FALSE(p.bytes.empty());
    EXPECT_EQ(p.message, "no exception");
    EXPECT_EQ(p.result, 1);
    // Catalog manager, root product, representation bag, shape representation,
    // then the publication's connector and publishing object.
    EXPECT_EQ(CC5SpecBlock::GetObjectCount(&p.block), 6);
    EXPECT_EQ(CC5SpecBlock::GetDeclaredObjectCount(&p.block), 6);
    const CC5SpecObject* root = CC5SpecBlock::GetRoot(&p.block);
    EXPECT_TRUE(CC5SpecObject::IsOfType(root, 10, 2));
    EXPECT_EQ(CC5SpecBlock::GetRootProductObject(&p.block), root);
    EXPECT_STREQ(CC5SpecObject::GetName(root), stem.c_str());
    if (release >= 7) {
      // Text attributes by their string numbers.
      EXPECT_EQ(Text(root, "_PartNumber"), stem);
      EXPECT_EQ(Text(root, "_Revision"), "Rev_B");
      EXPECT_EQ(Text(root, "_Source"), "made");
      EXPECT_EQ(Text(root, "_Definition"), "Def_text");
      EXPECT_EQ(Text(root, "_Nomenclature"), "Nom_text");
      EXPECT_EQ(Text(root, "_DescriptionRef"), "Desc_text");
      EXPECT_EQ(Text(ObjectNamed(&p.block, "Shape 1"), "_Name"), "Shape 1");
      EXPECT_EQ(Text(ObjectNamed(&p.block, "Pub_A"), "_PubName"), "Pub_A");
    }
    EXPECT_NE(ObjectNamed(&p.block, "Shape 1"), nullptr);
    EXPECT_NE(ObjectNamed(&p.block, "3DIC"), nullptr);
    EXPECT_NE(ObjectNamed(&p.block, "CONNECTOR"), nullptr);
    EXPECT_NE(ObjectNamed(&p.block, "Pub_A"), nullptr);
  }
}

// The CATIA-saved parts' own "CATProdCont" parses with the same four objects.
TEST(SpecPartProductContainerSampleTest, CatiaSavedPartsHoldTheSameFourObjects) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : {"Roger_frontwheelshaftcoupling.CATPart", "r28-cube/Cube.CATPart"}) {
    SCOPED_TRACE(file);
    ParsedBlock p(ReadNamedStream(root + "/" + file, "CATProdCont"), kCC5ProductContainer);
    EXPECT_EQ(p.message, "no exception");
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(CC5SpecBlock::GetObjectCount(&p.block), 4);
    EXPECT_TRUE(CC5SpecObject::IsOfType(CC5SpecBlock::GetRoot(&p.block), 10, 2));
  }
}
