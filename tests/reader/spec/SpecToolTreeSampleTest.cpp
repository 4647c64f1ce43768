// The tool trees and graphic values of the CATIA-saved parts: each part has
// its main body as its only tool, at top level; the visual records the files
// hold (found by hand in "CATPrtCont") answer through the object queries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

struct ParsedPart : ParsedBlock {
  explicit ParsedPart(const std::string& path)
      : ParsedBlock(ReadNamedStream(path, "CATPrtCont"), kCC5PartContainer) {}
  // The first object of that name that carries the property.
  CC5SpecObject* Named(const char* name, const char* property) {
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
      CC5SpecObject* o = CC5SpecBlock::GetObject(&block, i);
      const char* own = CC5SpecObject::GetName(o);
      if (own != nullptr && std::strcmp(own, name) == 0 && CC5SpecObject::HasProperty(o, property)) return o;
    }
    return nullptr;
  }
};

}  // namespace

TEST(CC5SpecToolTreeSampleTest, MainBodyIsTheOnlyTool) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    int mainToolCode;
  } rows[] = {
      {"/Roger_frontwheelshaftcoupling.CATPart", 106}, {"/Roger_rearwheelshaftcoupling.CATPart", 106},
      {"/Roger_Armbaserotationcollar.CATPart", 106},   {"/Roger_breadboardplacementplate.CATPart", 106},
      {"/r28-cube/Cube.CATPart", 62},                  {"/r28-cube-assembly/01_CATParts/Cube.CATPart", 62},
  };
  const CC5TypeNameDictionary dictionary;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    ParsedPart p(root + r.file);
    ASSERT_EQ(p.result, 1) << p.message;
    const CC5SpecObject* main = CC5SpecBlock::GetMainTool(&p.block);
    ASSERT_TRUE(CC5SpecObject::IsOfType(main, 8, r.mainToolCode));
    ASSERT_EQ(CC5SpecBlock::GetToolTagCount(&p.block), 1);
    EXPECT_EQ(CC5SpecBlock::GetToolTag(&p.block, 0), CC5SpecObject::GetTag(main));
    ASSERT_EQ(CC5SpecBlock::GetToolCount(&p.block), 1);
    EXPECT_EQ(CC5SpecMechanicalTool::GetObject(CC5SpecBlock::GetTool(&p.block, 0)), main);
    EXPECT_EQ(CC5SpecBlock::GetToolPathLength(&p.block, CC5SpecObject::GetTag(main)), -1);
    // The main body's type, HybridBody or MechanicalTool, shows as "Body".
    char* display = nullptr;
    EXPECT_EQ(CC5TypeNameDictionary::FindDisplayName(&dictionary, &display, 8, CC5SpecObject::GetTypeName(main)), 1);
    EXPECT_STREQ(display, "Body");
    delete[] display;
    // Every member of the main body has its record, whose tool lies in the body.
    const CC5SpecMechanicalTool* tool = CC5SpecBlock::GetTool(&p.block, 0);
    for (int i = 0; i < CC5SpecMechanicalTool::GetFeatureListArrayCount(tool); ++i) {
      const CC5SpecFtrList* list = CC5SpecMechanicalTool::GetFeatureListArrayAt(tool, i);
      EXPECT_EQ(CC5SpecFtrList::GetToolBodyTag(list), CC5SpecObject::GetTag(main));
    }
  }
}

// "CATPrtCont" of Roger_frontwheelshaftcoupling: a circle's "VPLine" 84 19 FF
// FF FF 01 02 (first at offset 19859: F = 0x19, colour white, line type 1 at
// byte 5, thickness 2 at byte 6) and a sketch's "VPGlobal" 84 CD FF 00 (first
// at offset 19759: hidden, layer 0xFF + 3 x 256 = 1023, above 1000 so none).
TEST(CC5SpecToolTreeSampleTest, VisualRecordsOfTheV5R20Part) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  ParsedPart p(root + "/Roger_frontwheelshaftcoupling.CATPart");
  ASSERT_EQ(p.result, 1) << p.message;
  const CC5SpecObject* circle = p.Named("Circle", "VPLine");
  ASSERT_NE(circle, nullptr);
  int rgb[3] = {0, 0, 0};
  EXPECT_TRUE(CC5SpecObject::GetLineColor(circle, rgb));
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 255);
  int v = 0;
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineType(circle, false, &v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(circle, false, &v));
  EXPECT_EQ(v, 2);
  const CC5SpecObject* sketch = p.Named("Sketch", "VPGlobal");
  ASSERT_NE(sketch, nullptr);
  EXPECT_EQ(CC5SpecObject::GetShowState(sketch), 2);
  EXPECT_EQ(CC5SpecObject::IsShown(sketch), 0);
  int layer = 0;
  EXPECT_TRUE(CC5SpecObject::GetLayer(sketch, &layer));
  EXPECT_EQ(layer, -1);
}

// "CATPrtCont" of the R28 cube: the planes' "VPGlobal" 84 09 00 (first at
// offset 14854: hidden) and a point's "VPPoint" 84 05 8C 8C 8C 08 (first at
// offset 15014: colour 140, 140, 140).
TEST(CC5SpecToolTreeSampleTest, VisualRecordsOfTheR28Cube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  ParsedPart p(root + "/r28-cube/Cube.CATPart");
  ASSERT_EQ(p.result, 1) << p.message;
  for (const char* plane : {"xy-plane", "yz-plane", "zx-plane"}) {
    const CC5SpecObject* o = p.Named(plane, "VPGlobal");
    ASSERT_NE(o, nullptr) << plane;
    EXPECT_EQ(CC5SpecObject::GetShowState(o), 2) << plane;
    EXPECT_EQ(CC5SpecObject::IsShown(o), 0) << plane;
  }
  const CC5SpecObject* point = p.Named("Point", "VPPoint");
  ASSERT_NE(point, nullptr);
  int rgb[3] = {0, 0, 0};
  EXPECT_TRUE(CC5SpecObject::GetColor(point, rgb));
  EXPECT_EQ(rgb[0], 140);
  EXPECT_EQ(rgb[1], 140);
  EXPECT_EQ(rgb[2], 140);
}
