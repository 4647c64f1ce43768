// The part document on the CATIA-saved parts: it identifies and loads the file,
// and its getters by feature, asked with the tags of features found in the
// loaded "CATPrtCont" block, give the values of their visual records (found by
// hand in the container bytes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"

namespace {

CC5ReadOptions SpecOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGraphicProperties = 1;
  return o;
}

// The tag of the first feature of that name that carries the property, or -1.
int FeatureTag(const CC5PartInside& part, const char* name, const char* property) {
  const CC5SpecBlock* block = part.GetSpecBlock();
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const char* own = CC5SpecObject::GetName(o);
    if (own != nullptr && std::strcmp(own, name) == 0 && CC5SpecObject::HasProperty(o, property))
      return CC5SpecObject::GetTag(o);
  }
  return -1;
}

// "CATPrtCont" of the R28 cube: a point's "VPPoint" 84 05 8C 8C 8C 08 (first
// at offset 15014: colour 140, 140, 140).
TEST(PartInsideSampleTest, FeatureColourOfTheR28Cube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  const CC5ReadOptions options = SpecOptions();
  int type = -3;
  CC5SetLastError(5);
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  EXPECT_EQ(CC5GetLastError(), 0);
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(part.LoadFailed());
  EXPECT_EQ(part.GetDocument(), &part);
  ASSERT_NE(part.GetSpecBlock(), nullptr);
  const int point = FeatureTag(part, "Point", "VPPoint");
  ASSERT_GT(point, 0);
  int rgb[3] = {0, 0, 0};
  EXPECT_EQ(part.GetFeatureColor(point, rgb), 1);
  EXPECT_EQ(rgb[0], 140);
  EXPECT_EQ(rgb[1], 140);
  EXPECT_EQ(rgb[2], 140);
  // A tag no feature has.
  EXPECT_EQ(part.GetFeatureColor(0x7FFFFFF0, rgb), -1);
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(part.GetSolidColor(0x7FFFFFF0, rgb), -1);
  EXPECT_EQ(rgb[0], 210);
}

// "CATPrtCont" of Roger_frontwheelshaftcoupling: a circle's "VPLine" 84 19 FF
// FF FF 01 02 (first at offset 19859: line type 1 at byte 5, thickness 2 at
// byte 6) and a sketch's "VPGlobal" 84 CD FF 00 (first at offset 19759: layer
// 0xFF + 3 x 256 = 1023, above 1000 so none).
TEST(PartInsideSampleTest, LineValuesAndLayerOfTheV5R20Part) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/Roger_frontwheelshaftcoupling.CATPart";
  const CC5ReadOptions options = SpecOptions();
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(part.LoadFailed());
  const int circle = FeatureTag(part, "Circle", "VPLine");
  ASSERT_GT(circle, 0);
  int v = 0;
  EXPECT_EQ(part.GetSolidLineType(0, circle, &v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(part.GetSolidLineThickness(0, circle, &v), 1);
  EXPECT_EQ(v, 2);
  const int sketch = FeatureTag(part, "Sketch", "VPGlobal");
  ASSERT_GT(sketch, 0);
  EXPECT_EQ(part.GetFeatureLayer(sketch), -1);
}

TEST(PartInsideSampleTest, FileThatDoesNotOpenSets2107) {
  int type = 0;
  CC5PartInside part("/nonexistent/none.CATPart", nullptr, &type, nullptr, 0);
  EXPECT_EQ(CC5GetLastError(), 2107);
  EXPECT_EQ(part.GetSpecBlock(), nullptr);
  EXPECT_FALSE(part.LoadFailed());
  CC5SetLastError(0);
}

}  // namespace

namespace {

// A file that opens but is no V5 document: the load fails and the document
// says so; identified, it is no part and nothing is loaded.
TEST(PartInsideSampleTest, LoadThatFailsSetsTheLoadFailedFlag) {
  test::TempDir dir;
  const std::string path = dir.File("junk.CATPart");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const char junk[64] = "not a document";
    std::fwrite(junk, 1, sizeof junk, f);
    std::fclose(f);
  }
  int type = 0;
  CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
  EXPECT_TRUE(part.LoadFailed());
  type = -3;
  CC5PartInside identified(path.c_str(), nullptr, &type, nullptr, 0);
  EXPECT_LT(type, 0);
  EXPECT_FALSE(identified.LoadFailed());
  EXPECT_EQ(identified.GetSpecBlock(), nullptr);
  CC5SetLastError(0);
}

}  // namespace

namespace {

// The mode and the options the part document loads with: mode 2 stops after
// the document properties, mode 1 of a part reads no feature container; no
// record takes the process-wide options; graphic properties alone make a
// graphics-only load.
TEST(PartInsideSampleTest, ModesAndOptions) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  const CC5ReadOptions spec = SpecOptions();
  for (int mode : {1, 2}) {
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &spec, mode);
    EXPECT_EQ(type, 0) << mode;
    EXPECT_FALSE(part.LoadFailed()) << mode;
    EXPECT_EQ(part.GetSpecBlock(), nullptr) << mode;
    EXPECT_NE(part.GetLoadedDocument()->DocumentProperty, nullptr) << mode;
  }
  {
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
    const CC5ReadOptions process = V5FileProcessReadOptions();
    EXPECT_EQ(part.GetFileContext()->ReadSpecifications, process.ReadSpecifications);
    EXPECT_EQ(part.GetFileContext()->ReadGeometry, process.ReadGeometry);
    EXPECT_EQ(part.GetFileContext()->ReadGraphicProperties, process.ReadGraphicProperties);
  }
  CC5ReadOptions graphics;
  graphics.ReadGeometry = 0;
  graphics.ReadSpecifications = 0;
  graphics.ReadAnnotations = 0;
  graphics.ReadGraphicProperties = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &graphics, 0);
  EXPECT_EQ(part.GetFileContext()->GraphicsOnly, 1);
  CC5SetLastError(0);
}

}  // namespace

// An axis system our writer writes with a colour: the part document answers
// the colour of its own line record.
TEST(PartInsideSampleTest, AxisSystemTakesTheColourOfItsLineRecord) {
  test::TempDir dir;
  const std::string path = dir.File("axes.CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  ASSERT_GT(module->CreateV5File(file.data(), false), 0);
  CK7RAxisSystem axes;
  ASSERT_GT(axes.CreateEntity(K7RVector{0, 0, 0}, K7RVector{1, 0, 0}, K7RVector{0, 1, 0}, K7RVector{0, 0, 1}, "Axes",
                              false),
            0);
  ASSERT_EQ(axes.SetColor(K7RColor{12, 34, 56}), 0);
  ASSERT_EQ(module->CloseV5File(0), 1);
  CCatiaV5Session::TerminateV5Session();

  const CC5ReadOptions options = SpecOptions();
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  ASSERT_FALSE(part.LoadFailed());
  // Every container of our part loads, its "CATProdCont" included.
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5SetLastError(0);
  const CC5SpecBlock* block = part.GetSpecBlock();
  int tag = -1;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const char* typeName = CC5SpecObject::GetTypeName(o);
    if (typeName != nullptr && std::strcmp(typeName, "AxisSystem") == 0) tag = CC5SpecObject::GetTag(o);
  }
  ASSERT_GT(tag, 0);
  int rgb[3] = {0, 0, 0};
  EXPECT_EQ(part.GetFeatureColor(tag, rgb), 1);
  EXPECT_EQ(rgb[0], 12);
  EXPECT_EQ(rgb[1], 34);
  EXPECT_EQ(rgb[2], 56);
}
