// The product document and its components: the CATIA-saved assembly walked
// (kinds, instance names, file paths found in 01_CATParts/, the parts' own part
// numbers), a copy without one part (its component "not found", status -1),
// our writer's parts and product read back with non-ASCII part and instance
// names, representation kinds and placement comparison, and the properties
// reader of parts and products.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

CC5ReadOptions SpecOptions(int option11 = 0) {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  o.ReadOption11 = option11;
  return o;
}

// The "_PartNumber" of a part file through its properties reader.
std::string PartNumberOf(const std::string& path, int option11 = 0) {
  const CC5ReadOptions o = SpecOptions(option11);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  std::unique_ptr<CC5PartProductInfo> info(part.GetPartProductInfo());
  if (info == nullptr) return "(refused)";
  char* text = info->GetPartNumber();
  const std::string s = text != nullptr ? text : "(none)";
  std::free(text);
  return s;
}

struct Component {
  int kind;
  std::string instance;
  std::string file;  // the file name the path ends in
  int status;
};

std::vector<Component> Walk(const CC5ProductInside& product) {
  std::vector<Component> out;
  for (int i = 0; i < product.GetComponentCount(); ++i) {
    std::unique_ptr<CC5ProductInside> c(product.GetComponent(i));
    if (c == nullptr) continue;
    int status = 7;
    const char* path = c->GetFilePath(&status);
    out.push_back({c->GetComponentType(), c->GetInstanceName() != nullptr ? c->GetInstanceName() : "",
                   path != nullptr ? std::filesystem::path(path).filename().string() : "", status});
  }
  return out;
}

void Copy(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(std::filesystem::path(to).parent_path());
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// Cube_Assembly.CATProduct: "CATProdCont" holds the root "Cube_Assembly"
// (its "_PartNumber" text at offset 1198 of the stream) and a "_Component"
// list of three instances whose "_InstanceName" texts are "Parameters",
// "Cube_part_1" and "Cube_part_2"; their links name the documents 8, 6 and 7
// of its document properties: Parameters.CATPart, Cube.CATPart and
// Cube_part_2.CATPart in 01_CATParts. Each part's own "_PartNumber" (in its
// "CATProdCont": "Cube_part_1" at offset 1893 of Cube.CATPart's, "Cube_part_2"
// at 1891 of Cube_part_2.CATPart's, "Parameters" at 2826 of Parameters.CATPart's).
TEST(ProductInsideTest, SavedAssemblyWalk) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string dir = root + "/r28-cube-assembly";
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product((dir + "/Cube_Assembly.CATProduct").c_str(), &type, &o, 0);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(product.IsLoaded(), 1);
  EXPECT_EQ(CC5GetLastError(), 0);
  EXPECT_EQ(product.GetComponentType(), 1);
  ASSERT_NE(product.GetPartNumber(), nullptr);
  EXPECT_STREQ(product.GetPartNumber(), "Cube_Assembly");
  char* version = product.GetVersionText();
  EXPECT_STREQ(version, "Version 5 Release 28");
  std::free(version);
  std::unique_ptr<CC5PartProductInfo> info(product.GetPartProductInfo());
  ASSERT_NE(info, nullptr);
  char* number = info->GetPartNumber();
  EXPECT_STREQ(number, "Cube_Assembly");
  std::free(number);
  char* source = info->GetSource();
  EXPECT_STREQ(source, "UnKnown");
  std::free(source);

  const std::vector<Component> walked = Walk(product);
  ASSERT_EQ(walked.size(), 3u);
  const Component expected[] = {{3, "Parameters", "Parameters.CATPart", 0},
                                {3, "Cube_part_1", "Cube.CATPart", 0},
                                {3, "Cube_part_2", "Cube_part_2.CATPart", 0}};
  const char* partNumbers[] = {"Parameters", "Cube_part_1", "Cube_part_2"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(walked[i].kind, expected[i].kind);
    EXPECT_EQ(walked[i].instance, expected[i].instance);
    EXPECT_EQ(walked[i].file, expected[i].file);
    EXPECT_EQ(walked[i].status, 0);
    std::unique_ptr<CC5ProductInside> c(product.GetComponent(i));
    int status = 0;
    const std::string path = c->GetFilePath(&status);
    EXPECT_EQ(path, dir + "/01_CATParts/" + expected[i].file);
    EXPECT_EQ(PartNumberOf(path), partNumbers[i]);
    EXPECT_EQ(c->GetComponentCount(), 0);
    int count = 0;
    int* ids = nullptr;
    EXPECT_TRUE(c->GetInstancePath(&count, &ids));
    EXPECT_EQ(count, 1);  // children of the root have paths of one id
    delete[] ids;
  }
  EXPECT_EQ(product.GetComponent(-1), nullptr);
  EXPECT_EQ(product.GetComponent(3), nullptr);
}

// The assembly copied without Parameters.CATPart: the whole tree is still
// there; that component keeps its kind and path looked for, with status -1.
TEST(ProductInsideTest, MissingComponentFile) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string from = root + "/r28-cube-assembly";
  Copy(from + "/Cube_Assembly.CATProduct", dir.File("Cube_Assembly.CATProduct"));
  Copy(from + "/01_CATParts/Cube.CATPart", dir.File("01_CATParts/Cube.CATPart"));
  Copy(from + "/01_CATParts/Cube_part_2.CATPart", dir.File("01_CATParts/Cube_part_2.CATPart"));
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5ProductInside product(dir.File("Cube_Assembly.CATProduct").c_str(), &type, &o, 0);
  const std::vector<Component> walked = Walk(product);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].instance, "Parameters");
  EXPECT_EQ(walked[0].kind, 3);
  EXPECT_EQ(walked[0].file, "Parameters.CATPart");
  EXPECT_EQ(walked[0].status, -1);
  EXPECT_EQ(walked[1].status, 0);
  EXPECT_EQ(walked[2].status, 0);
}

// Opening refusals: another type, a null path, a file that does not exist.
TEST(ProductInsideTest, EmptyObjects) {
  const CC5ReadOptions o = SpecOptions();
  int type = 0;
  CC5ProductInside part("whatever.CATPart", &type, &o, 0);
  EXPECT_EQ(part.GetNode(), nullptr);
  EXPECT_EQ(part.GetComponentCount(), 0);
  EXPECT_EQ(part.GetComponentType(), -1);
  EXPECT_EQ(part.GetComponentNumber(), -1);
  EXPECT_EQ(part.GetPartProductInfo(), nullptr);
  int status = 0;
  EXPECT_EQ(part.GetFilePath(&status), nullptr);
  char* version = part.GetVersionText();
  EXPECT_STREQ(version, "Unknown Version");
  std::free(version);
  CC5ProductInside none(nullptr, nullptr, &o, 0);
  EXPECT_EQ(none.GetNode(), nullptr);
  test::TempDir dir;
  int product = 1;
  // A file that does not open has no streams: the root alone, without components.
  CC5ProductInside missing(dir.File("missing.CATProduct").c_str(), &product, &o, 0);
  EXPECT_EQ(missing.IsLoaded(), 1);
  EXPECT_EQ(missing.GetComponentCount(), 0);
  EXPECT_EQ(missing.Unused(1, 2), -1);
}

TEST(ProductInsideTest, RepresentationKindsAndPlacements) {
  const struct {
    const char* path;
    int kind;
  } cases[] = {{"a.IGES", 4}, {"a.Iges", 4}, {"b.CGR", 1}, {"b.cgr", 1}, {"c.step", 5}, {"d.model", 2},
               {"d.MODEL", 2}, {"e.igs", 3}, {"noextension", 0}, {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(CC5RepresentationKind(c.path), c.kind) << (c.path ? c.path : "null");
  double a[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
  double b[12];
  std::memcpy(b, a, sizeof a);
  EXPECT_FALSE(CC5PlacementsDiffer(a, b));
  b[10] += 1e-9;
  EXPECT_FALSE(CC5PlacementsDiffer(a, b));
  b[10] = a[10] + 1e-8 + 1e-12;
  EXPECT_TRUE(CC5PlacementsDiffer(a, b));
}

// The release of a product stream by its bytes 4 and 87.
TEST(ProductInsideTest, ReleaseOfTheProductStream) {
  const struct {
    int b4;
    char c87;
    int release;
  } cases[] = {{140, 0, -2}, {141, 0, 6}, {144, 0, 7}, {145, 0, 9}, {151, 0, -1}, {159, 0, 18}, {160, 0, 19},
               {161, 0, 20}, {164, 0, 21}, {165, '2', 22}, {165, '3', 23}, {165, '4', 24}, {165, '5', -1},
               {166, 0, 25}, {167, '6', 26}, {167, '8', 28}, {167, '9', -1}, {168, 0, -1}};
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes(100, 0);
    bytes[4] = static_cast<unsigned char>(c.b4);
    bytes[87] = static_cast<unsigned char>(c.c87);
    EXPECT_EQ(CC5ProdApp::ReleaseOfProductStream(bytes.data(), 100), c.release) << c.b4 << " " << c.c87;
  }
}

// The part's properties reader on the CATIA-saved parts ("_PartNumber" texts
// of their "CATProdCont": "Roger_frontwheelshaftcoupling" at offset 962,
// "Roger_breadboardplacementplate" at 967, "Roger_rearwheelshaftcoupling" at
// 967) and its refusals on last errors 2001 and 2002.
TEST(ProductInsideTest, PartProductInfoOfSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    const char* number;
  } cases[] = {{"Roger_frontwheelshaftcoupling.CATPart", "Roger_frontwheelshaftcoupling"},
               {"Roger_breadboardplacementplate.CATPart", "Roger_breadboardplacementplate"},
               {"Roger_rearwheelshaftcoupling.CATPart", "Roger_rearwheelshaftcoupling"},
               {"Roger_Armbaserotationcollar.CATPart", "Roger_Armbaserotationcollar"}};
  for (const auto& c : cases) EXPECT_EQ(PartNumberOf(root + "/" + c.file), c.number) << c.file;
  const std::string path = root + "/" + cases[0].file;
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  for (const int refusing : {2001, 2002}) {
    CC5SetLastError(0);
    CC5SetLastError(refusing);
    EXPECT_EQ(part.GetPartProductInfo(), nullptr) << refusing;
  }
  CC5SetLastError(0);
  // Built on the product object itself, no "IsRoot" lookup.
  CC5SpecBlock* block = CC5GetBlock(part.GetBlockHolder(), 0);
  ASSERT_NE(block, nullptr);
  CC5PartProductInfo direct(CC5SpecBlock::GetRootProductObject(block), 1);
  char* number = direct.GetPartNumber();
  EXPECT_STREQ(number, cases[0].number);
  std::free(number);
  EXPECT_EQ(direct.GetRevision(), nullptr);
  CC5BomRecord* records = nullptr;
  EXPECT_EQ(direct.GetBomLiterals(&records), 0);
  EXPECT_EQ(records, nullptr);  // no "_BOMRefLiterals": the array is not set
  CC5PartProductInfo empty;
  EXPECT_EQ(empty.GetPartNumber(), nullptr);
  char* source = empty.GetSource();
  EXPECT_STREQ(source, "UnKnown");
  std::free(source);
}

namespace {

class OwnProductTest : public test::SessionTest {
protected:
  // A cube part at the release index with the part number.
  bool WriteCube(int release, const std::string& path, const char* partNumber) {
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return false;
    std::string p = path;
    if (module->CreateV5File(p.data(), false) <= 0) return false;
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    K7RFileProperties properties;
    properties.partNumber = strdup(partNumber);
    if (module->SetFileProperties(properties) != 0) return false;
    return module->CloseV5File(0) == 1;
  }
};

}  // namespace

// Our parts open with their part numbers at every release index (geometry
// off; the geometry is real at index 10 only), and a product of two of them
// walks to both, found, with the instance names it was given. Stored UTF-8
// comes back byte for byte; option 11 folds C3 xx to xx + 0x40.
TEST_F(OwnProductTest, PartsAndProductReadBack) {
  const char* kGehause = "Geh\xC3\xA4use-\xC3\x98" "20";  // "Gehäuse-Ø20"
  const char* kBuhin = "\xE9\x83\xA8\xE5\x93\x81-1";       // "部品-1"
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE(release);
    const std::string path = out.File("cube" + std::to_string(release) + ".CATPart");
    ASSERT_TRUE(WriteCube(release, path, kGehause));
    CC5ReadOptions o = SpecOptions();
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(part.LoadFailed());
    EXPECT_EQ(part.GetFileContext()->CgmLevel, release + 12);
    EXPECT_EQ(part.CompleteLoad(), 0);
    // The product container parses at every index: no 2001, the part number as written.
    EXPECT_EQ(CC5GetLastError(), 0);
    EXPECT_EQ(PartNumberOf(path), kGehause);
    CC5SetLastError(0);
  }
  const std::string left = out.File("left.CATPart");
  const std::string right = out.File("right.CATPart");
  ASSERT_TRUE(WriteCube(10, left, kGehause));
  ASSERT_TRUE(WriteCube(10, right, kBuhin));
  EXPECT_EQ(PartNumberOf(left, 1), "Geh\xE4use-\xD8" "20");
  EXPECT_EQ(PartNumberOf(right, 1), kBuhin);  // three-byte sequences are not folded

  const std::string productPath = out.File("pair.CATProduct");
  K7RProdOpt options;
  std::string outputPath = productPath;
  options.outputPath = outputPath.data();
  options.release = K7R_V5R20;
  CK7RCATProduct* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
  std::string a = left, b = right;
  ASSERT_EQ(handle->AddExistingComponent(a.data(), nullptr, 0), 1);
  ASSERT_EQ(handle->AddExistingComponent(b.data(), nullptr, 0), 2);
  ASSERT_EQ(handle->SetComponentInstanceName(2, "B\xC3\xBCgel.1"), 0);  // "Bügel.1"
  ASSERT_EQ(module->CloseV5CATProduct(handle), 1);

  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5ProductInside product(productPath.c_str(), &type, &o, 0);
  EXPECT_EQ(type, 1);
  ASSERT_EQ(product.IsLoaded(), 1);
  const std::vector<Component> walked = Walk(product);
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(walked[0].kind, 3);
  EXPECT_EQ(walked[0].file, "left.CATPart");
  EXPECT_EQ(walked[0].status, 0);
  EXPECT_EQ(walked[1].kind, 3);
  EXPECT_EQ(walked[1].file, "right.CATPart");
  EXPECT_EQ(walked[1].instance, "B\xC3\xBCgel.1");
  EXPECT_EQ(walked[1].status, 0);

  // Option 11 on: the instance name read from the product comes folded to
  // Latin-1 (C3 BC becomes FC); the ASCII file names stay as they are.
  const CC5ReadOptions latin1 = SpecOptions(1);
  type = -3;
  CC5ProductInside folded(productPath.c_str(), &type, &latin1, 0);
  ASSERT_EQ(folded.IsLoaded(), 1);
  const std::vector<Component> foldedWalk = Walk(folded);
  ASSERT_EQ(foldedWalk.size(), 2u);
  EXPECT_EQ(foldedWalk[1].instance, "B\xFCgel.1");
  EXPECT_EQ(foldedWalk[0].file, "left.CATPart");
  EXPECT_EQ(foldedWalk[1].file, "right.CATPart");
  EXPECT_EQ(foldedWalk[1].status, 0);
}

// The assembly with its document properties' id section cut one id short
// (the '$' of id 16, at file offset 37652, made 0x9F): the reader's exception
// becomes last error 2100, the product is kept without a root.
TEST(ProductInsideTest, ReaderExceptionWhileLoadingIs2100) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::Bytes bytes = test::ReadBytes(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  const test::Bytes pattern = {'$', 0x0F, 0, 0, 0, '$', 0x10, 0, 0, 0, 0x9F};
  const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  ASSERT_NE(at, bytes.end());
  EXPECT_EQ(at - bytes.begin(), 37647);
  *(at + 5) = 0x9F;
  test::TempDir dir;
  const std::string path = dir.File("Cube_Assembly.CATProduct");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const CC5ReadOptions o = SpecOptions();
  int type = 1;
  CC5SetLastError(0);
  CC5ProductInside product(path.c_str(), &type, &o, 0);
  EXPECT_EQ(CC5GetLastError(), 2100);
  EXPECT_EQ(product.GetComponentCount(), 0);
  CC5SetLastError(0);
}
