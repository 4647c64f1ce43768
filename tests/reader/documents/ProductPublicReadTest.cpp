// A product our writer makes, read back through the public product interface
// only: the components' placements (the 4x4 matrices written, their rotation
// rows and translation row as 12 values), the display overrides the top
// product gives its components (colour, transparency, line type and
// thickness, show) and those it gives a sub-component deeper down, at release
// indexes 0, 9, 10 and 18.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Product.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CC5TPSSet.h"
#include "reader/documents/C5ProductInside.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using Placement = std::array<double, 12>;

constexpr Placement kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// A 4x4 placement: the rotation rows x, y, z and the translation row.
K7RTransform Transform(const Placement& p) {
  K7RTransform t;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) t.m[4 * row + column] = p[static_cast<std::size_t>(3 * row + column)];
  }
  t.m[15] = 1.0;
  return t;
}

Placement TransformationOf(const CC5Product& c) {
  Placement p{};
  c.GetTransformation(p.data());
  return p;
}

Placement PositionOf(const CC5Product& c) {
  Placement second{}, first{};
  int differ = -1;
  EXPECT_EQ(c.GetPositions(second.data(), &differ, first.data()), 1);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(second, first);
  return second;
}

std::string FileName(const CC5Product& c) {
  int status = -1;
  const char* path = c.GetFilePath(&status);
  EXPECT_EQ(status, 0);
  return path != nullptr ? std::filesystem::path(path).filename().string() : "";
}

// The sub-product's second cube moves 100 along x; the sub-product is turned
// a quarter about z and moved; the top product's own cube moves (10, 20, 30).
constexpr Placement kSecondCube = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
constexpr Placement kTurnedSub = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 200, 0};
constexpr Placement kTopCube = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
constexpr Placement kLifted = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 50};

class ProductPublicRead : public test::SessionTest, public ::testing::WithParamInterface<int> {
protected:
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

  // Starts a product at the release: 1 when its file is open.
  bool StartProduct(int release, const std::string& path) {
    if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) != 0) return false;
    std::string p = path;
    return module->CreateV5File(p.data(), false) > 0;
  }

  // The assembly at the release: its top product's path, or "" when a write failed.
  std::string WriteAssembly(int release) {
    const std::string cubeA = out.File("CubeA.CATPart");
    const std::string cubeB = out.File("CubeB.CATPart");
    if (!WriteCube(release, cubeA, "Cube-A")) return "";
    if (!WriteCube(release, cubeB, "Cube-B")) return "";
    const std::string sub = out.File("Sub.CATProduct");
    if (!StartProduct(release, sub)) return "";
    if (Add(cubeA, kIdentity) != 1) return "";
    if (Add(cubeB, kSecondCube) != 2) return "";
    if (module->CloseV5File(0) != 1) return "";

    const std::string top = out.File("Top.CATProduct");
    if (!StartProduct(release, top)) return "";
    if (Add(sub, kTurnedSub) != 1) return "";
    if (Add(cubeA, kTopCube) != 2) return "";
    if (module->SetComponentColor(2, K7RColor{10, 20, 30}) != 0) return "";
    if (module->SetComponentTransparency(2, 100) != 0) return "";
    if (module->SetComponentLineType(2, 3) != 0) return "";
    if (module->SetComponentLineThickness(2, 4) != 0) return "";
    if (module->SetComponentVisibility(2, K7R_HIDE) != 0) return "";
    // The sub-product's second cube: green and lifted by 50 in the top product.
    if (module->SetSubCompColor(1, 2, K7RColor{30, 200, 30}) != 0) return "";
    K7RTransform lift = Transform(kLifted);
    if (module->SetSubCompTransformationMatrix(1, 2, &lift) != 0) return "";
    if (module->CloseV5File(0) != 1) return "";
    return top;
  }

  int Add(const std::string& file, const Placement& placement) {
    K7RTransform t = Transform(placement);
    std::string f = file;
    return module->AddExistingComponent(f.data(), &t, 0);
  }
};

}  // namespace

TEST_P(ProductPublicRead, PlacementsAndOverrides) {
  const std::string top = WriteAssembly(GetParam());
  ASSERT_FALSE(top.empty());
  CC5Object* opened = CC5OpenProductDocument(top.c_str(), -3);
  ASSERT_NE(opened, nullptr);
  auto* product = dynamic_cast<CC5Product*>(opened);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->IsLoaded(), 1);
  EXPECT_EQ(product->GetComponentType(), 1);
  // The top product itself has no placement and no overrides.
  EXPECT_EQ(TransformationOf(*product), kIdentity);
  EXPECT_EQ(product->GetShow(), 1);
  ASSERT_EQ(product->GetComponentCount(), 2);

  CC5Product* subProduct = product->GetComponent(0);
  CC5Product* topCube = product->GetComponent(1);
  ASSERT_NE(subProduct, nullptr);
  ASSERT_NE(topCube, nullptr);
  EXPECT_EQ(subProduct->GetComponentType(), 1);
  EXPECT_EQ(FileName(*subProduct), "Sub.CATProduct");
  EXPECT_EQ(TransformationOf(*subProduct), kTurnedSub);
  EXPECT_EQ(PositionOf(*subProduct), kTurnedSub);
  EXPECT_EQ(subProduct->GetShow(), 1);
  int rgb[3] = {0, 0, 0};
  EXPECT_EQ(subProduct->GetColor(rgb), 0);

  EXPECT_EQ(topCube->GetComponentType(), 3);
  EXPECT_EQ(FileName(*topCube), "CubeA.CATPart");
  EXPECT_EQ(TransformationOf(*topCube), kTopCube);
  EXPECT_EQ(topCube->GetColor(rgb), 1);
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_EQ(rgb[2], 30);
  int value = -1;
  EXPECT_EQ(topCube->GetTransparency(&value), 1);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(topCube->GetLineType(&value), 1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(topCube->GetLineThickness(&value), 1);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(topCube->GetShow(), 0);
  EXPECT_EQ(topCube->IsShown(), 0);

  ASSERT_EQ(subProduct->GetComponentCount(), 2);
  CC5Product* first = subProduct->GetComponent(0);
  CC5Product* second = subProduct->GetComponent(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FileName(*first), "CubeA.CATPart");
  EXPECT_EQ(FileName(*second), "CubeB.CATPart");
  EXPECT_EQ(TransformationOf(*first), kIdentity);
  EXPECT_EQ(first->GetColor(rgb), 0);
  // The top product's placement and colour of the second cube win over the sub-product's own.
  EXPECT_EQ(TransformationOf(*second), kLifted);
  EXPECT_EQ(second->GetColor(rgb), 1);
  EXPECT_EQ(rgb[0], 30);
  EXPECT_EQ(rgb[1], 200);
  EXPECT_EQ(rgb[2], 30);
  EXPECT_EQ(second->GetShow(), 1);

  // What the top product applies to that cube, asked from the top.
  int sub3[3] = {0, 0, 0};
  EXPECT_EQ(product->GetComponentColor(second, sub3), 1);
  EXPECT_EQ(sub3[0], 30);
  EXPECT_EQ(sub3[1], 200);
  EXPECT_EQ(sub3[2], 30);
  Placement m{};
  EXPECT_EQ(product->GetComponentTransformation(second, m.data()), 1);
  EXPECT_EQ(m, kLifted);
  // Nothing for the node itself; nothing without a sub-component.
  EXPECT_EQ(product->GetComponentColor(product, sub3), 18);
  EXPECT_EQ(product->GetComponentColor(nullptr, sub3), 0);
  EXPECT_EQ(product->GetComponentTransparency(second, &value), 18);

  // The first cube keeps the placement the sub-product gives it.
  EXPECT_EQ(product->GetComponentTransformation(first, m.data()), 1);
  EXPECT_EQ(m, kIdentity);
  // The top product's own cube lies outside the sub-product: no entry of the
  // sub-product targets it, all zeros and 18.
  EXPECT_EQ(subProduct->GetComponentTransformation(topCube, m.data()), 18);
  EXPECT_EQ(m, Placement{});
  unsigned char shown = 7;
  EXPECT_EQ(subProduct->GetComponentShow(topCube, &shown), 18);
  EXPECT_EQ(shown, 7);

  CC5OverrideManager* manager = nullptr;
  EXPECT_EQ(product->GetOverrideManager(&manager), 1);
  EXPECT_NE(manager, nullptr);
  delete manager;

  delete first;
  delete second;
  delete subProduct;
  delete topCube;
  CC5ReleaseObject(&opened);
  EXPECT_EQ(opened, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductPublicRead, ::testing::Values(0, 9, 10, 18));

// A part component's instance holds no part number: the node answers the one
// its part's file holds, read on the first call, owned by the node (the same
// text for every component object of that node), with the last error left as
// it was. A product component answers its instance's own.
TEST_P(ProductPublicRead, PartComponentsAnswerTheirFilesPartNumbers) {
  const std::string top = WriteAssembly(GetParam());
  ASSERT_FALSE(top.empty());
  CC5Object* opened = CC5OpenProductDocument(top.c_str(), -3);
  auto* product = dynamic_cast<CC5Product*>(opened);
  ASSERT_NE(product, nullptr);
  ASSERT_EQ(product->GetComponentCount(), 2);
  CC5SetLastError(4321);
  CC5Product* subProduct = product->GetComponent(0);
  CC5Product* topCube = product->GetComponent(1);
  ASSERT_NE(subProduct, nullptr);
  ASSERT_NE(topCube, nullptr);
  EXPECT_STREQ(subProduct->GetPartNumber(), "Sub");
  const char* number = topCube->GetPartNumber();
  EXPECT_STREQ(number, "Cube-A");
  EXPECT_EQ(CC5GetLastError(), 4321);
  EXPECT_EQ(topCube->GetPartNumber(), number);
  delete topCube;
  topCube = product->GetComponent(1);
  ASSERT_NE(topCube, nullptr);
  EXPECT_EQ(topCube->GetPartNumber(), number);
  ASSERT_EQ(subProduct->GetComponentCount(), 2);
  const char* expected[] = {"Cube-A", "Cube-B"};
  for (int i = 0; i < 2; ++i) {
    CC5Product* c = subProduct->GetComponent(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponentType(), 3);
    EXPECT_STREQ(c->GetPartNumber(), expected[i]) << i;
    delete c;
  }
  EXPECT_EQ(CC5GetLastError(), 4321);
  delete topCube;
  delete subProduct;
  CC5ReleaseObject(&opened);
  CC5SetLastError(0);
}

// A part whose file was missing when the product loaded answers null, and so
// does one whose file no longer opens as a part when first asked; that one is
// not tried again once the file is back.
TEST_F(ProductPublicRead, PartComponentWithoutItsFileAnswersNull) {
  const std::string top = WriteAssembly(10);
  ASSERT_FALSE(top.empty());
  const std::string cubeA = out.File("CubeA.CATPart");
  const std::string cubeB = out.File("CubeB.CATPart");
  const std::string kept = out.File("CubeB.kept");
  std::filesystem::rename(cubeB, kept);
  CC5Object* opened = CC5OpenProductDocument(top.c_str(), -3);
  auto* product = dynamic_cast<CC5Product*>(opened);
  ASSERT_NE(product, nullptr);
  ASSERT_EQ(product->GetComponentCount(), 2);
  CC5Product* subProduct = product->GetComponent(0);
  CC5Product* topCube = product->GetComponent(1);
  ASSERT_NE(subProduct, nullptr);
  ASSERT_NE(topCube, nullptr);
  ASSERT_EQ(subProduct->GetComponentCount(), 2);
  CC5Product* missing = subProduct->GetComponent(1);
  ASSERT_NE(missing, nullptr);
  int status = 0;
  missing->GetFilePath(&status);
  EXPECT_EQ(status, -1);
  CC5SetLastError(77);
  EXPECT_EQ(missing->GetPartNumber(), nullptr);
  EXPECT_EQ(CC5GetLastError(), 77);

  // The top product's cube: its file replaced by bytes that are no part.
  const std::string good = out.File("CubeA.kept");
  std::filesystem::rename(cubeA, good);
  std::FILE* f = std::fopen(cubeA.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a part at all", f);
  std::fclose(f);
  EXPECT_EQ(topCube->GetPartNumber(), nullptr);
  EXPECT_EQ(CC5GetLastError(), 77);
  std::filesystem::remove(cubeA);
  std::filesystem::rename(good, cubeA);
  EXPECT_EQ(topCube->GetPartNumber(), nullptr);
  CC5Product* first = subProduct->GetComponent(0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetPartNumber(), "Cube-A");
  EXPECT_EQ(CC5GetLastError(), 77);
  delete first;
  delete missing;
  delete topCube;
  delete subProduct;
  CC5ReleaseObject(&opened);
  std::filesystem::rename(kept, cubeB);
  CC5SetLastError(0);
}

// v5info --tree prints each component's placement in its parent: rotation
// rows, then translation (the install test checks the read example's).
TEST_F(ProductPublicRead, ToolPrintsPlacements) {
  const std::string top = WriteAssembly(10);
  ASSERT_FALSE(top.empty());
  const std::string log = out.File("tree.txt");
  const std::string command = std::string("\"") + CATV5_V5INFO + "\" --tree \"" + top + "\" > \"" + log + "\" 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = test::ReadText(log);
  for (const char* line : {"depth 1 product \"Sub.1\" part number \"Sub\" #0, rotation (0 1 0) (-1 0 0) (0 0 1), translation (0 200 0)",
                           ", rotation (1 0 0) (0 1 0) (0 0 1), translation (0 0 50)\n",
                           ", rotation (1 0 0) (0 1 0) (0 0 1), translation (10 20 30)\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Cube_Assembly.CATProduct: its "CATProdCont" holds three placement bags
// ("8D81" then 12 values, E7 = 1.0, E8 = 0.0, E6 and 8 little-endian bytes):
// the identity at offset 4596 of the file, and two that keep the identity
// rotation and move by 150.00000000000011 (bytes 04 00 00 00 00 C0 62 40) and
// its negative (... 62 C0): (+, -, +) at offset 4033 and (-, +, -) at 7076.
// The instances they place, in "_Component" order: "Parameters" (identity),
// "Cube_part_1" (-, +, -) and "Cube_part_2" (+, -, +).
TEST(ProductPublicReadSample, SavedAssemblyPlacements) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  CC5Object* opened = CC5OpenProductDocument(path.c_str(), -3);
  auto* product = dynamic_cast<CC5Product*>(opened);
  ASSERT_NE(product, nullptr);
  const double d = std::bit_cast<double>(std::uint64_t{0x4062C00000000004u});
  const struct {
    const char* instance;
    Placement placement;
    const char* partNumber;
  } expected[] = {{"Parameters", kIdentity, "Parameters"},
                  {"Cube_part_1", {1, 0, 0, 0, 1, 0, 0, 0, 1, -d, d, -d}, "Cube_part_1"},
                  {"Cube_part_2", {1, 0, 0, 0, 1, 0, 0, 0, 1, d, -d, d}, "Cube_part_2"}};
  ASSERT_EQ(product->GetComponentCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CC5Product* c = product->GetComponent(i);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetInstanceName(), expected[i].instance);
    EXPECT_EQ(TransformationOf(*c), expected[i].placement);
    EXPECT_EQ(PositionOf(*c), expected[i].placement);
    EXPECT_EQ(c->GetShow(), 1);
    // Each part's number, as its own file holds it (01_CATParts/Parameters,
    // Cube and Cube_part_2.CATPart), the last error untouched.
    CC5SetLastError(55);
    EXPECT_STREQ(c->GetPartNumber(), expected[i].partNumber);
    EXPECT_EQ(CC5GetLastError(), 55);
    delete c;
  }
  CC5SetLastError(0);
  CC5ReleaseObject(&opened);
}

// The demo product (release index 10) carries annotations: each call of
// GetAnnotationSet makes a new set that the caller deletes, before or after
// the product is released; a product without annotations gives null.
TEST(ProductPublicReadAnnotations, NewSetPerCall) {
  test::TempDir dir;
  const std::string path = dir.File("demo.CATProduct");
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" product --release 10 \"" + path + "\" > \"" + path +
                           ".log\" 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadAnnotations = 1;
  CC5Manager* manager = nullptr;
  ASSERT_EQ(CC5Manager::CreateManager(&manager), 1);
  CC5SetLastError(0);
  CC5Object* document = nullptr;
  ASSERT_EQ(manager->OpenProduct(path.c_str(), &document, 1, &options), 1);
  const auto* product = dynamic_cast<const CC5Product*>(document);
  ASSERT_NE(product, nullptr);
  CC5TPSSet* first = product->GetAnnotationSet();
  CC5TPSSet* second = product->GetAnnotationSet();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  delete first;
  EXPECT_EQ(manager->DeleteObject(&document), 1);
  delete second;
  CC5Manager::DeleteManager();
  CC5SetLastError(0);
}

// A product object without a node (made without a path): every query of the
// public interface answers its default.
TEST(ProductPublicReadEmpty, Defaults) {
  CC5ReadOptions options;
  CC5ProductInside empty(nullptr, nullptr, &options, 0);
  const CC5Product* product = &empty;
  EXPECT_EQ(product->GetComponentCount(), 0);
  EXPECT_EQ(product->GetComponentType(), -1);
  EXPECT_EQ(TransformationOf(*product), kIdentity);
  EXPECT_EQ(product->GetShow(), 1);
  int rgb[3] = {0, 0, 0};
  EXPECT_EQ(product->GetColor(rgb), 0);
  EXPECT_EQ(rgb[0], 255);
  int kind = 9, status = 9;
  EXPECT_EQ(product->GetRepresentation(&kind, &status), nullptr);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(status, -1);
  char* id = reinterpret_cast<char*>(1);
  EXPECT_EQ(product->GetDocumentIdentifier(&id), 0);
  EXPECT_EQ(id, nullptr);
  int count = 5;
  EXPECT_EQ(product->GetProperties(&count, nullptr), 1);
  EXPECT_EQ(count, 0);
  CC5OverrideManager* manager = nullptr;
  EXPECT_EQ(product->GetOverrideManager(&manager), 0);
  EXPECT_EQ(manager, nullptr);
  EXPECT_EQ(product->Unused(1, 2), -1);
}
