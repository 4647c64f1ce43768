// Existing files added to a product as components: the codes of the front end
// with its trace and journal lines, the kinds, levels and object counting, the
// scene component records and the release check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "SessionSupport.h"
#include "TestSupport.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

class ExistingComponentTest : public test::SessionTest {
protected:
  // A product document that is not the session's work part.
  std::unique_ptr<CCatV5Product> MakeProduct(K7RV5Rx release, bool scenes) {
    return std::make_unique<CCatV5Product>(out.File("p" + std::to_string(++made) + ".CATProduct").c_str(), release,
                                           scenes, false, nullptr, false);
  }
  int made = 0;
};

}  // namespace

// Codes through the module: no product, negative parent, no path, a missing
// file, a foreign extension, a text file named .CATProduct and one named
// .CATPart (not V5 documents of their kind); then two CGRs. Each call leaves its
// trace lines and, with the product's journal open, its journal record.
TEST(ExistingComponentFrontEnd, CodesTraceAndJournal) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  test::ScopedEnv trace("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  test::ScopedEnv tracePath("VEK_MEROLIN_LOGFILE_PATH", std::nullopt);
  ASSERT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  ASSERT_NE(module, nullptr);
  const std::string text = dir.File("notes.txt");
  const std::string assembly = dir.File("sub.CATProduct");
  const std::string fakePart = dir.File("notes.CATPart");
  const std::string mesh = dir.File("mesh.cgr");
  const std::string mesh2 = dir.File("mesh2.CgR");
  for (const std::string* path : {&text, &assembly, &fakePart, &mesh, &mesh2}) WriteBytes(*path, "not a V5 file");
  std::string missing = dir.File("missing.CATPart");

  std::string meshName = mesh;
  EXPECT_EQ(module->AddExistingComponent(meshName.data(), nullptr, 0), -5101);

  ASSERT_EQ(module->InitializeCATProduct(K7R_V5R28), 0);
  std::string productPath = dir.File("top.CATProduct");
  const int id = module->CreateV5File(productPath.data(), false);
  ASSERT_GT(id, 0);
  CCatiaV5File* product = FindDocument(id);
  ASSERT_NE(product, nullptr);
  const std::string journalPath = dir.File("top.xml");
  ASSERT_EQ(product->OpenJournal(product, journalPath.c_str(), nullptr), 0);

  struct Case {
    std::string path;
    bool null;
    int parent;
    int expected;
  };
  const std::vector<Case> cases = {
      {mesh, false, -1, -5104}, {"", true, 0, -5002},  {missing, false, 0, -5102}, {text, false, 0, -5103},
      {assembly, false, 0, -5103}, {fakePart, false, 0, -5103}, {mesh, false, 2, -5104}, {mesh, false, 0, 1}, {mesh2, false, 1, 2},
  };
  std::string expectedTrace;
  std::string expectedJournal;
  int record = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " under " + std::to_string(c.parent));
    std::string name = c.path;
    EXPECT_EQ(module->AddExistingComponent(c.null ? nullptr : name.data(), nullptr, c.parent), c.expected);
    expectedTrace += "CCatV5Module::AddExistingComponent\nFileName: " + (c.null ? std::string("(null)") : c.path) +
                     "\nTransform\t:NULL\n";
    if (c.parent >= 0) expectedTrace += "Return: " + std::to_string(c.expected) + "\n";
    const std::string file = c.null ? std::string() : "<FileName>" + c.path + "</FileName>";
    expectedJournal += test::Record(++record, "AddExistingComponent", c.expected, "",
                                    "<AddedExistingCompDetails>" + file +
                                        "<Transform>No Transform</Transform><ParentCompID>" +
                                        std::to_string(c.parent) + "</ParentCompID></AddedExistingCompDetails>");
  }
  auto* document = dynamic_cast<CCatV5Product*>(product);
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->m_components.size(), 2u);
  EXPECT_EQ(document->m_components[1].level, 1);
  EXPECT_EQ(document->m_components[1].kind, 1);
  product->CloseJournal();
  const std::string journal = test::ReadText(journalPath);
  EXPECT_NE(journal.find(expectedJournal), std::string::npos) << journal;
  CCatiaV5Session::TerminateV5Session();
  const std::string log = test::ReadText(dir.File("VEK_MEROLIN_LOGFILE.log"));
  EXPECT_NE(log.find(expectedTrace), std::string::npos) << log;
}

// Extensions are compared without regard to case; anything else is -5103.
TEST_F(ExistingComponentTest, KindsByExtension) {
  struct Case {
    const char* path;
    int result;  // kind, or the refusal
  };
  const Case cases[] = {
      {"a.CatPart", -1}, {"dir.x/a.catpart", -1}, {"a.cgr", 1},   {"a.igs", 2},     {"a.IGES", 2},
      {"a.model", 3},    {"a.stp", 4},            {"a.step", 4},  {"a.STEP", 4},    {"a.CATPart.bak", -5103},
      {"a", -5103},      {"dir.cgr/a", -5103},    {"a.", -5103},  {"a.CATDrawing", -5103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto product = MakeProduct(K7R_V5R28, false);
    const int result = product->LinkExistingComponent(c.path, nullptr, 0);
    if (c.result < -1000) {
      EXPECT_EQ(result, c.result);
      EXPECT_TRUE(product->m_components.empty());
      EXPECT_EQ(product->m_objectCounter, 2);
    } else {
      ASSERT_EQ(result, 1);
      EXPECT_EQ(product->m_components[0].kind, c.result);
    }
  }
}

// Parents: above the count, or a CATPart, CATProduct or STEP component, is
// -5104; CGR, IGES and model components take children one level down.
TEST_F(ExistingComponentTest, ParentsAndLevels) {
  auto product = MakeProduct(K7R_V5R28, false);
  EXPECT_EQ(product->LinkExistingComponent("a.cgr", nullptr, 0), 1);
  EXPECT_EQ(product->LinkExistingComponent("b.CATPart", nullptr, 0), 2);
  EXPECT_EQ(product->LinkExistingComponent("c.cgr", nullptr, 3), -5104);
  EXPECT_EQ(product->LinkExistingComponent("c.cgr", nullptr, 2), -5104);
  EXPECT_EQ(product->LinkExistingComponent("d.stp", nullptr, 0), 3);
  EXPECT_EQ(product->LinkExistingComponent("c.cgr", nullptr, 3), -5104);
  EXPECT_EQ(product->LinkExistingComponent("e.igs", nullptr, 1), 4);
  EXPECT_EQ(product->LinkExistingComponent("f.model", nullptr, 4), 5);
  EXPECT_EQ(product->LinkExistingComponent("g.CATPart", nullptr, 5), 6);
  EXPECT_EQ(product->LinkExistingComponent(nullptr, nullptr, 5), -5002);
  ASSERT_EQ(product->ComponentCount(), 6);
  const int levels[] = {0, 0, 0, 1, 2, 3};
  const int parents[] = {0, 0, 0, 1, 4, 5};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(product->m_components[k].level, levels[k]) << k;
    EXPECT_EQ(product->m_components[k].parent, parents[k]) << k;
    EXPECT_EQ(product->m_componentParents[k], parents[k]) << k;
    EXPECT_EQ(product->ComponentDepth(k + 1), levels[k] + 1) << k;
  }
  EXPECT_EQ(product->ComponentDepth(0), 0);
}

// Object counting from 2: a CATPart adds D + 3, the other kinds D + 6; the
// scene record's numbers are C - 1, C, C + 1 at depth 0, else C + 1, C - D, C - D + 1.
TEST_F(ExistingComponentTest, ObjectNumbersAndSceneRecords) {
  auto product = MakeProduct(K7R_V5R28, true);
  K7RTransform placement;
  for (int i = 0; i < 16; ++i) placement.m[i] = i + 0.5;
  EXPECT_EQ(product->LinkExistingComponent("/parts/Bolt.CATPart", &placement, 0), 1);
  EXPECT_EQ(product->m_objectCounter, 5);
  EXPECT_EQ(product->LinkExistingComponent("mesh.cgr", nullptr, 0), 2);     // 5 + 6
  EXPECT_EQ(product->LinkExistingComponent("sub.IGES", nullptr, 2), 3);     // 11 + 7
  EXPECT_EQ(product->LinkExistingComponent("Nut.CATPart", nullptr, 3), 4);  // 18 + 5
  struct Expected {
    int objectNumber;
    int first, second, third;
  };
  const Expected expected[] = {{5, 4, 5, 6}, {11, 10, 11, 12}, {18, 19, 17, 18}, {23, 24, 21, 22}};
  ASSERT_EQ(product->m_sceneComponents.size(), 5u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(product->m_components[k].objectNumber, expected[k].objectNumber);
    const SceneComponentRecord& scene = *product->m_sceneComponents[k + 1];
    EXPECT_EQ(scene.firstObjectNumber, expected[k].first);
    EXPECT_EQ(scene.secondObjectNumber, expected[k].second);
    EXPECT_EQ(scene.thirdObjectNumber, expected[k].third);
    EXPECT_EQ(scene.componentIndex, k + 1);
    EXPECT_EQ(scene.description.kind, product->m_components[k].kind);
    EXPECT_EQ(scene.description.level, product->m_components[k].level);
    EXPECT_EQ(scene.description.parent, product->m_components[k].parent);
    EXPECT_EQ(scene.red, -1);
    EXPECT_EQ(scene.visibility, 1);
    EXPECT_EQ(scene.transparency, -1);
  }
  // A CATPart without a read part number is named by its base name, the others by their path.
  EXPECT_EQ(product->m_sceneComponents[1]->description.path, "Bolt");
  EXPECT_EQ(product->m_sceneComponents[2]->description.path, "mesh.cgr");
  ASSERT_TRUE(product->m_components[0].placement.has_value());
  EXPECT_EQ((*product->m_components[0].placement)[15], 15.5);
  EXPECT_EQ(product->m_sceneComponents[1]->description.placement, product->m_components[0].placement);
  EXPECT_FALSE(product->m_components[1].placement.has_value());
  EXPECT_FALSE(product->m_components[0].partNumber.has_value());
  EXPECT_EQ(product->m_sceneComponents[0]->children, (std::vector<int>{1, 2}));
  EXPECT_EQ(product->m_sceneComponents[2]->children, (std::vector<int>{3}));
  EXPECT_EQ(product->m_sceneComponents[3]->children, (std::vector<int>{4}));
  // Without scenes no scene record is kept.
  auto plain = MakeProduct(K7R_V5R28, false);
  EXPECT_EQ(plain->LinkExistingComponent("Bolt.CATPart", nullptr, 0), 1);
  EXPECT_TRUE(plain->m_sceneComponents.empty());
}

// Object numbers never run past the int range: the component that would push
// the counter (or its scene number C + 1) beyond it is refused.
TEST_F(ExistingComponentTest, ObjectCounterStaysInRange) {
  auto product = MakeProduct(K7R_V5R28, true);
  product->m_objectCounter = std::numeric_limits<int>::max() - 7;
  EXPECT_EQ(product->LinkExistingComponent("a.cgr", nullptr, 0), 1);
  EXPECT_EQ(product->m_sceneComponents[1]->thirdObjectNumber, std::numeric_limits<int>::max());
  EXPECT_EQ(product->LinkExistingComponent("b.cgr", nullptr, 0), -5104);
  EXPECT_EQ(product->LinkExistingComponent("c.CATPart", nullptr, 1), -5104);
  EXPECT_EQ(product->ComponentCount(), 1);
  EXPECT_EQ(product->m_objectCounter, std::numeric_limits<int>::max() - 1);
  EXPECT_EQ(product->m_sceneComponents.size(), 2u);
}

// A CATProduct is refused and leaves nothing behind, at the top and under a CGR.
TEST_F(ExistingComponentTest, CatProductRefusedLeavesNothing) {
  auto product = MakeProduct(K7R_V5R28, true);
  ASSERT_EQ(product->LinkExistingComponent("mesh.cgr", nullptr, 0), 1);
  for (int parent : {0, 1}) {
    EXPECT_EQ(product->LinkExistingComponent("sub.catproduct", nullptr, parent), -5108);
  }
  EXPECT_EQ(product->ComponentCount(), 1);
  EXPECT_EQ(product->m_objectCounter, 8);
  EXPECT_EQ(product->m_sceneComponents.size(), 2u);
}

// The release check: a V5R20 part (index 10) is refused by a product for
// index 9 and accepted by index 10; a V5R19 part passes index 9; a file the
// reader does not identify as a part is refused as not of its extension's kind.
TEST(ExistingComponentRelease, OwnPartsAgainstProductRelease) {
  test::TempDir dir;
  const std::string r19 = dir.File("r19.CATPart");
  const std::string r20 = dir.File("r20.CATPart");
  ASSERT_TRUE(test::WriteEmptyPart(9, r19));
  ASSERT_TRUE(test::WriteEmptyPart(10, r20));
  const std::string junk = dir.File("junk.CATPart");
  WriteBytes(junk, std::string(300, 'x'));
  CK7RSetTemporaryDir(dir.path().string().c_str());
  ASSERT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  struct Case {
    K7RV5Rx release;
    const std::string* path;
    int expected;
  };
  const Case cases[] = {
      {K7R_V5R19, &r20, -5103}, {K7R_V5R20, &r20, 1}, {K7R_V5R19, &r19, 1}, {K7R_V5R10, &r19, -5103},
      {K7R_V5R10, &junk, -5103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.path + " into " + std::to_string(c.release));
    CCatV5Product product(dir.File("p.CATProduct").c_str(), c.release, false, false, nullptr, false);
    EXPECT_EQ(product.LinkExistingComponent(c.path->c_str(), nullptr, 0), c.expected);
    EXPECT_EQ(product.ComponentCount(), c.expected > 0 ? 1 : 0);
  }
  CCatiaV5Session::TerminateV5Session();
  CK7RSetTemporaryDir(nullptr);
}

// Our parts of every release index i (V5R10 + i) pass a product for index i and
// are refused by one for index i - 1.
TEST(ExistingComponentRelease, OwnPartsOfEveryRelease) {
  test::TempDir dir;
  std::vector<std::string> parts;
  for (int i = 0; i <= 18; ++i) {
    parts.push_back(dir.File("r" + std::to_string(i) + ".CATPart"));
    ASSERT_TRUE(test::WriteEmptyPart(i, parts.back())) << i;
  }
  CK7RSetTemporaryDir(dir.path().string().c_str());
  ASSERT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  for (int i = 0; i <= 18; ++i) {
    SCOPED_TRACE(i);
    CCatV5Product same(dir.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(i), false, false, nullptr, false);
    EXPECT_EQ(same.LinkExistingComponent(parts[static_cast<std::size_t>(i)].c_str(), nullptr, 0), 1);
    if (i == 0) continue;
    CCatV5Product older(dir.File("q.CATProduct").c_str(), static_cast<K7RV5Rx>(i - 1), false, false, nullptr, false);
    EXPECT_EQ(older.LinkExistingComponent(parts[static_cast<std::size_t>(i)].c_str(), nullptr, 0), -5103);
  }
  CCatiaV5Session::TerminateV5Session();
  CK7RSetTemporaryDir(nullptr);
}

// The CATIA-saved parts: V5R20 ones are refused below index 10, and the V5R28
// cube only by products below index 18.
TEST(ExistingComponentRelease, SavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  CK7RSetTemporaryDir(dir.path().string().c_str());
  ASSERT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  struct Case {
    std::string path;
    K7RV5Rx refusedBy;
    K7RV5Rx acceptedBy;
  };
  const Case cases[] = {
      {root + "/Roger_frontwheelshaftcoupling.CATPart", K7R_V5R19, K7R_V5R20},
      {root + "/r28-cube/Cube.CATPart", K7R_V5R27, K7R_V5R28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CCatV5Product refusing(dir.File("a.CATProduct").c_str(), c.refusedBy, false, false, nullptr, false);
    EXPECT_EQ(refusing.LinkExistingComponent(c.path.c_str(), nullptr, 0), -5103);
    CCatV5Product accepting(dir.File("b.CATProduct").c_str(), c.acceptedBy, false, false, nullptr, false);
    EXPECT_EQ(accepting.LinkExistingComponent(c.path.c_str(), nullptr, 0), 1);
  }
  CCatiaV5Session::TerminateV5Session();
  CK7RSetTemporaryDir(nullptr);
}

// A CATPart added again is read again once its size or write time changed:
// the release check and the part number follow the file's new contents, and
// an unchanged file gives the same part number as its first read.
TEST(ExistingComponentRelease, PartFileChangedBetweenAdds) {
  test::TempDir dir;
  const std::string a = dir.File("a.CATPart");
  const std::string b = dir.File("b.CATPart");
  const std::string newer = dir.File("newer.CATPart");
  const std::string kept = dir.File("kept.bin");
  ASSERT_TRUE(test::WriteEmptyPart(10, a));
  ASSERT_TRUE(test::WriteEmptyPart(10, b));
  ASSERT_TRUE(test::WriteEmptyPart(18, newer));
  std::filesystem::copy_file(a, kept);
  const auto written = std::filesystem::last_write_time(a);
  CK7RSetTemporaryDir(dir.path().string().c_str());
  ASSERT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  CCatV5Product product(dir.File("p.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  struct Step {
    const std::string* source;  // copied over a.CATPart first, or null
    int hoursBack;              // its write time then: the one written, less this
    int expected;
    const char* partNumber;     // of the new component
  };
  const Step steps[] = {
      {nullptr, 1, 1, "a"},  {nullptr, 1, 2, "a"},    {&newer, 2, -5103, nullptr},
      {&b, 3, 3, "b"},       {&kept, 4, 4, "a"},      {nullptr, 4, 5, "a"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(product.ComponentCount());
    if (s.source != nullptr) std::filesystem::copy_file(*s.source, a, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::last_write_time(a, written - std::chrono::hours(s.hoursBack));
    ASSERT_EQ(product.LinkExistingComponent(a.c_str(), nullptr, 0), s.expected);
    if (s.partNumber == nullptr) continue;
    const ComponentRecord& added = product.m_components.back();
    ASSERT_TRUE(added.partNumber.has_value());
    EXPECT_EQ(*added.partNumber, s.partNumber);
  }
  CCatiaV5Session::TerminateV5Session();
  CK7RSetTemporaryDir(nullptr);
}
