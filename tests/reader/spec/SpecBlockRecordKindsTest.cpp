// Record kinds of product-structure and camera objects: CATIA writes 0 (a
// feature) for the catalog manager, the products, their bags, shape
// representations and cameras, and our writer's products with components and
// a part's named-view container parse back in our reader with every object.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

using Parsed = ParsedBlock;

std::string NameOf(const CC5SpecObject* o) {
  const char* name = CC5SpecObject::GetName(o);
  return name != nullptr ? name : "";
}

// Every object is a feature (0) or a literal (2); returns the object names.
std::multiset<std::string> FeatureNames(const CC5SpecBlock* block) {
  std::multiset<std::string> names;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const int kind = CC5SpecObject::GetRecordKind(o);
    EXPECT_TRUE(kind == 0 || kind == 2) << i << " " << NameOf(o) << " kind " << kind;
    names.insert(NameOf(o));
  }
  return names;
}

}  // namespace

// In the R28 assembly every object section (7C 05 and its u32 length) is
// followed by the record kind 0: catalog manager, the products (root and
// instances), their bags ("3DIC") and shape representations ("Shape 1"); the
// same in its camera start-up container for the catalog manager and the camera.
TEST(CC5SpecRecordKindSampleTest, CatiaWritesKindZeroForProductsAndCameras) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  auto streams = ReadStreams(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(streams.count("CATProdCont"), 1u);
  ASSERT_EQ(streams.count("CameraStartupContainer"), 1u);
  const struct {
    const char* stream;
    int container;
    std::uint32_t at;  // the record kind byte
    int position;      // the object's position in the container
    const char* name;
  } rows[] = {
      {"CATProdCont", kCC5ProductContainer, 930, 0, "catalogManager"},
      {"CATProdCont", kCC5ProductContainer, 1013, 1, "Cube_Assembly"},
      {"CATProdCont", kCC5ProductContainer, 1183, 2, "3DIC"},
      {"CATProdCont", kCC5ProductContainer, 1258, 3, "Copy (1) of Cube_part"},
      {"CATProdCont", kCC5ProductContainer, 1505, 5, "Shape 1"},
      {"CATProdCont", kCC5ProductContainer, 1563, 6, "Part1"},
      {"CATProdCont", kCC5ProductContainer, 1777, 8, "Shape 1"},
      {"CATProdCont", kCC5ProductContainer, 4301, 32, "Cube_part_1"},
      {"CATProdCont", kCC5ProductContainer, 4548, 34, "Shape 1"},
      {"CameraStartupContainer", kCC5StartupCameraContainer, 460, 0, "catalogManager"},
      {"CameraStartupContainer", kCC5StartupCameraContainer, 537, 1, "* Document Default Camera"},
  };
  std::map<std::string, std::unique_ptr<Parsed>> parsed;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.stream) + " " + std::to_string(row.at));
    const Bytes& s = streams[row.stream];
    ASSERT_LT(row.at, s.size());
    EXPECT_EQ(s[row.at - 6], 0x7C);
    EXPECT_EQ(s[row.at - 5], 0x05);
    EXPECT_EQ(s[row.at], 0x00);
    auto& p = parsed[row.stream];
    if (!p) p = std::make_unique<Parsed>(s, row.container);
    ASSERT_EQ(p->result, 1) << p->message;
    const CC5SpecObject* o = CC5SpecBlock::GetObject(&p->block, row.position);
    EXPECT_EQ(CC5SpecObject::GetRecordKind(o), 0);
    EXPECT_EQ(NameOf(o), row.name);
  }
}

namespace {

// Two parts and a foreign file placed under the root, and a fourth part under
// the foreign one, with relative paths; 1 when closed.
int WriteAssembly(int release, const std::filesystem::path& folder, bool overrides = false) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::filesystem::create_directories("parts");
  bool ready = true;
  for (int i = 1; i <= 3; ++i) ready = ready && test::WriteEmptyPart(release, "parts/Part" + std::to_string(i) + ".CATPart");
  if (std::FILE* f = std::fopen("parts/mesh.cgr", "wb")) {
    std::fputs("not a V5 file", f);
    std::fclose(f);
  }
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int result = -1;
  if (ready && module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) == 0) {
    std::string name = "asm.CATProduct";
    const int id = module->CreateV5File(name.data(), false);
    const struct {
      const char* path;
      int parent;
    } components[] = {{"parts/Part1.CATPart", 0}, {"parts/Part2.CATPart", 0}, {"parts/mesh.cgr", 0},
                      {"parts/Part3.CATPart", 3}};
    int number = 0;
    for (const auto& c : components) {
      if (id <= 0) break;
      K7RTransform placement{};
      for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
      placement.m[12] = 100.0 * number;
      std::string path = c.path;
      if (module->AddExistingComponent(path.data(), &placement, c.parent) != ++number) ready = false;
    }
    if (overrides && ready) {
      // The first part red and half transparent, the second hidden, the foreign
      // file (parent of the fourth component) green.
      ready = module->SetComponentColor(1, K7RColor{200, 30, 40}) == 0 &&
              module->SetComponentTransparency(1, 128) == 0 && module->SetComponentVisibility(2, K7R_HIDE) == 0 &&
              module->SetComponentColor(3, K7RColor{10, 220, 30}) == 0;
    }
    result = id > 0 ? module->CloseV5File(id) : -1;
  }
  CCatiaV5Session::TerminateV5Session();
  std::filesystem::current_path(before);
  return ready ? result : -1;
}

// A part with two named views ("Top" and one left to its default name).
bool WritePartWithViews(int release, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  bool written = module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) == 0 &&
                 module->CreateV5File(file.data(), false) > 0;
  if (written) {
    K7RPartNamedView view;
    view.focus = 100.0;
    view.sight[2] = -1.0;
    view.zenith[1] = 1.0;
    written = module->CreateNamedView(&view) == 0;
    view.name = strdup("Top");
    written = module->CreateNamedView(&view) == 1 && written;
    written = module->CloseV5File(0) == 1 && written;
  }
  CCatiaV5Session::TerminateV5Session();
  return written;
}

}  // namespace

// The product container of an assembly our writer writes parses with every
// object: the instances, bags, shape representations and the foreign file's
// reference are features (record kind 0).
TEST(CC5SpecRecordKindWriterTest, WrittenProductWithComponentsParses) {
  for (int release : {5, 7, 8, 11, 13, 18}) {
    SCOPED_TRACE(release);
    test::TempDir dir;
    ASSERT_EQ(WriteAssembly(release, dir.path()), 1);
    auto streams = ReadStreams((dir.path() / "asm.CATProduct").string());
    ASSERT_EQ(streams.count("CATProdCont"), 1u);
    Parsed p(streams["CATProdCont"], kCC5ProductContainer);
    EXPECT_EQ(p.message, "no exception");
    ASSERT_EQ(p.result, 1);
    EXPECT_GE(CC5SpecBlock::GetObjectCount(&p.block), 18);
    const std::multiset<std::string> names = FeatureNames(&p.block);
    EXPECT_EQ(names.count("catalogManager"), 1u);
    EXPECT_EQ(names.count("asm"), 1u);
    for (const char* part : {"Part1", "Part2", "Part3"}) EXPECT_GE(names.count(part), 1u) << part;
    EXPECT_GE(names.count("3DIC"), 4u);
    EXPECT_GE(names.count("Shape 1"), 3u);
  }
}

// A part's named-view container parses with its catalog manager and both cameras.
TEST(CC5SpecRecordKindWriterTest, WrittenPartCameraContainerParses) {
  for (int release : {0, 5, 6, 10, 18}) {
    SCOPED_TRACE(release);
    test::TempDir dir;
    const std::string path = dir.File("views.CATPart");
    ASSERT_TRUE(WritePartWithViews(release, path));
    auto streams = ReadStreams(path);
    ASSERT_EQ(streams.count("CATCameraContainer"), 1u);
    Parsed p(streams["CATCameraContainer"], kCC5CameraContainer);
    EXPECT_EQ(p.message, "no exception");
    ASSERT_EQ(p.result, 1);
    ASSERT_EQ(CC5SpecBlock::GetObjectCount(&p.block), 3);
    const std::multiset<std::string> names = FeatureNames(&p.block);
    EXPECT_EQ(NameOf(CC5SpecBlock::GetObject(&p.block, 0)), "catalogManager");
    EXPECT_EQ(names.count("Top"), 1u);
  }
}

// The overrides of an assembly our writer writes read back through the
// assembly queries of the product objects: colour, transparency and show
// state. The writer's components are instance products (10,2), so the climb
// over (10,31) parents is not met here (the fixtures of the graphics tests
// cover it).
TEST(CC5SpecRecordKindWriterTest, WrittenComponentOverridesReadBack) {
  for (int release : {5, 11, 18}) {
    SCOPED_TRACE(release);
    test::TempDir dir;
    ASSERT_EQ(WriteAssembly(release, dir.path(), true), 1);
    auto streams = ReadStreams((dir.path() / "asm.CATProduct").string());
    Parsed p(streams["CATProdCont"], kCC5ProductContainer);
    ASSERT_EQ(p.result, 1) << p.message;
    // Each component is an instance product (10,2) named after its file; the
    // override records sit on one of the objects of that name.
    std::map<std::string, int> coloured, hidden, transparent;
    std::map<std::string, std::array<int, 3>> colours;
    int others = 0;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(&p.block, i);
      const std::string name = NameOf(o);
      int rgb[3] = {0, 0, 0};
      int t = 0;
      if (CC5SpecObject::GetAssemblyColor(o, rgb)) {
        ++coloured[name];
        colours[name] = {rgb[0], rgb[1], rgb[2]};
      }
      if (CC5SpecObject::GetAssemblyTransparency(o, &t) == 1) transparent[name] = t;
      if (!CC5SpecObject::IsShownInAssembly(o)) ++hidden[name];
      if (name != "Part1" && name != "Part2" && name != "mesh_cgr") {
        others += CC5SpecObject::HasAssemblyColor(o) ? 1 : 0;
        others += CC5SpecObject::IsShownInAssembly(o) ? 0 : 1;
      }
    }
    EXPECT_EQ(coloured["Part1"], 1);
    EXPECT_EQ(colours["Part1"], (std::array<int, 3>{200, 30, 40}));
    EXPECT_EQ(transparent.count("Part1"), 1u);
    EXPECT_EQ(transparent["Part1"], 128);
    EXPECT_EQ(hidden["Part2"], 1);
    EXPECT_EQ(coloured["Part2"], 0);
    EXPECT_EQ(coloured["mesh_cgr"], 1);
    EXPECT_EQ(colours["mesh_cgr"], (std::array<int, 3>{10, 220, 30}));
    EXPECT_EQ(hidden["mesh_cgr"], 0);
    EXPECT_EQ(hidden["Part1"], 0);
    EXPECT_EQ(others, 0);
  }
}
