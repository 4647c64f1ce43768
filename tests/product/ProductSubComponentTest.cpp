// Existing CATProducts as components: the structure read when they are added
// (sub-component records, object counting, part numbers), the refusals that
// leave nothing behind, the host's sub-component overrides and placements, and
// the written product read back through the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "SessionSupport.h"
#include "TestSupport.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "product/CatV5Product.h"
#include "product/LinkedProducts.h"
#include "product/ProductComponentRecords.h"
#include "product/ProductStructureContainer.h"
#include "reader/file/PathHelpers.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/reader/spec/SpecObjectFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProductSubComponentTest : public test::SessionTest {
protected:
  std::unique_ptr<CCatV5Product> MakeProduct(const std::string& name, int release, bool scenes) {
    return std::make_unique<CCatV5Product>(out.File(name).c_str(), static_cast<K7RV5Rx>(release), scenes, true,
                                           "0123456789abcdef0123456789abcdef", false);
  }
  // A product written by us whose structure is A, B (with B1, B2), C: three
  // foreign components, the second holding two CATParts.
  std::string WriteTree(int release) {
    const std::string path = out.File("tree" + std::to_string(release) + ".CATProduct");
    CCatV5Product tree(path.c_str(), static_cast<K7RV5Rx>(release), false, true, "00112233445566778899aabbccddeeff",
                       false);
    EXPECT_EQ(tree.LinkExistingComponent("A.cgr", nullptr, 0), 1);
    EXPECT_EQ(tree.LinkExistingComponent("B.cgr", nullptr, 0), 2);
    EXPECT_EQ(tree.LinkExistingComponent("B1.CATPart", nullptr, 2), 3);
    EXPECT_EQ(tree.LinkExistingComponent("B2.CATPart", nullptr, 2), 4);
    EXPECT_EQ(tree.LinkExistingComponent("C.cgr", nullptr, 0), 5);
    EXPECT_EQ(tree.SaveAndClose(), 1);
    return path;
  }
  std::string Sample(const std::string& root) const { return root + "/r28-cube-assembly/Cube_Assembly.CATProduct"; }
};

CC5ReadOptions StructureOptions() {
  CC5ReadOptions o;
  o.ReadGeometry = 0;
  return o;
}

}  // namespace

// Three components, the second with two: five records numbered 1 to 5 in
// depth-first order, depths 1, 1, 2, 2, 1, parents -1, -1, 2, 2, -1; the
// listing gives the same; the object counter takes 1 + 5 + 1.
TEST_F(ProductSubComponentTest, RecordsOfATreeInDepthFirstOrder) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    const std::string tree = WriteTree(release);
    auto product = MakeProduct("top.CATProduct", 18, true);
    ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 1);
    const std::vector<SubComponentRecord>& r = product->m_subComponents[1];
    ASSERT_EQ(r.size(), 5u);
    const int depths[] = {1, 1, 2, 2, 1};
    const int parents[] = {-1, -1, 2, 2, -1};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(r[i].number, i + 1);
      EXPECT_EQ(r[i].depth, depths[i]);
      EXPECT_EQ(r[i].parentNumber, parents[i]);
      EXPECT_EQ(r[i].objectNumber, 4 + i);
      EXPECT_EQ(r[i].lineType, -2);
    }
    EXPECT_EQ(r[1].children, (std::vector<int>{3, 4}));
    EXPECT_EQ(r[1].childCount, 2);
    EXPECT_TRUE(r[0].children.empty());
    EXPECT_EQ(product->m_objectCounter, 2 + 1 + 5 + 1);
    EXPECT_EQ(product->m_components[0].descendantCount, 5);
    EXPECT_EQ(product->m_components[0].kind, 0);
    // Scene copies: object number + 1, depth-1 numbers 1, 2, 5; scene numbers C - S, C + 1, -1.
    const SceneComponentRecord& scene = *product->m_sceneComponents[1];
    ASSERT_EQ(scene.subComponents.size(), 5u);
    EXPECT_EQ(scene.subComponents[0].objectNumber, 5);
    EXPECT_EQ(scene.firstLevelNumbers, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(scene.firstObjectNumber, 9 - 5);
    EXPECT_EQ(scene.secondObjectNumber, 10);
    EXPECT_EQ(scene.thirdObjectNumber, -1);
    // Our own components are shown and carry no assembly colour.
    EXPECT_EQ(r[0].shown, 1);
    EXPECT_EQ(r[0].red, -1);

    int count = -1;
    char** names = nullptr;
    int* numbers = nullptr;
    int* levels = nullptr;
    ASSERT_EQ(product->GetSubCompData(1, count, names, numbers, levels), 0);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(levels[i], depths[i]);
      EXPECT_EQ(numbers[i], i + 1);
      EXPECT_EQ(names[i], r[i].name);
    }
    CCatV5Product::FreeSubCompArrays(count, &names, &numbers, &levels);
    EXPECT_EQ(names, nullptr);
  }
}

// Under a CGR component (depth 1) the counter first takes (descendants + 1) x D + 1.
TEST_F(ProductSubComponentTest, ObjectCounterBelowAComponent) {
  const std::string tree = WriteTree(10);
  struct Case {
    int cgrLevels;  // CGRs chained above the CATProduct
    int expected;   // object counter after the CATProduct
  };
  // Each CGR adds D + 6; the CATProduct (S = 5) adds (5 + 1) x D + 1, then 1 + 5, and nothing more below the root.
  const Case cases[] = {{1, 2 + 6 + (6 * 1 + 1) + 6}, {2, 2 + 6 + 7 + (6 * 2 + 1) + 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cgrLevels);
    auto product = MakeProduct("below.CATProduct", 10, false);
    for (int i = 0; i < c.cgrLevels; ++i) ASSERT_EQ(product->LinkExistingComponent("m.cgr", nullptr, i), i + 1);
    ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, c.cgrLevels), c.cgrLevels + 1);
    EXPECT_EQ(product->m_objectCounter, c.expected);
    EXPECT_EQ(product->m_components.back().objectNumber, c.expected);
    EXPECT_EQ(product->m_subComponents[c.cgrLevels + 1].back().objectNumber, c.expected);
    // Written with its nested passes, the product structure parses.
    ASSERT_EQ(product->SaveAndClose(), 1);
    product.reset();
    catv5::product::ProductContainerRead read;
    EXPECT_EQ(read.Open(out.File("below.CATProduct").c_str()), 0);
    EXPECT_NE(read.Root(), nullptr);
  }
}

// Refusals: no file, not a V5 file, truncated and bit-flipped copies of the
// saved assembly; each -5108 (or, for a flip the container survives, added
// whole) with nothing half-added.
TEST_F(ProductSubComponentTest, UnreadableProductsLeaveNothing) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const Bytes sample = ReadFile(Sample(root));
  ASSERT_GT(sample.size(), 1000u);
  auto product = MakeProduct("refusing.CATProduct", 18, true);
  ASSERT_EQ(product->LinkExistingComponent("m.cgr", nullptr, 0), 1);
  const int counter = product->m_objectCounter;
  std::vector<std::string> refused = {out.File("missing.CATProduct")};
  WriteFile(out.File("text.CATProduct"), Bytes{'n', 'o', 't', ' ', 'V', '5'});
  refused.push_back(out.File("text.CATProduct"));
  for (std::size_t cut : {std::size_t{16}, std::size_t{300}, sample.size() / 2, sample.size() - 600}) {
    const std::string path = out.File("cut" + std::to_string(cut) + ".CATProduct");
    WriteFile(path, Bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(cut)));
    refused.push_back(path);
  }
  for (const std::string& path : refused) {
    for (int parent : {0, 1}) {
      SCOPED_TRACE(path + " under " + std::to_string(parent));
      // A file the reader does not identify as a product is refused as of another kind (-5103);
      // one identified whose structure does not read, with -5108.
      const int result = product->LinkExistingComponent(path.c_str(), nullptr, parent);
      if (path == out.File("text.CATProduct")) {
        EXPECT_EQ(result, -5103);
      } else if (path == out.File("missing.CATProduct")) {
        EXPECT_EQ(result, -5108);
      } else {
        EXPECT_TRUE(result == -5103 || result == -5108) << result;
      }
      EXPECT_EQ(product->ComponentCount(), 1);
      EXPECT_EQ(product->m_objectCounter, counter);
      EXPECT_EQ(product->m_sceneComponents.size(), 2u);
      EXPECT_TRUE(product->m_subComponents.empty());
      EXPECT_FALSE(product->m_componentPartNumber.has_value());
    }
  }
  for (std::size_t at = 64; at < sample.size(); at += sample.size() / 37) {
    SCOPED_TRACE(at);
    Bytes flipped = sample;
    flipped[at] ^= 0x5A;
    const std::string path = out.File("flip.CATProduct");
    WriteFile(path, flipped);
    auto fresh = MakeProduct("flip-host.CATProduct", 18, true);
    const int result = fresh->LinkExistingComponent(path.c_str(), nullptr, 0);
    if (result == -5108) {
      EXPECT_EQ(fresh->ComponentCount(), 0);
      EXPECT_EQ(fresh->m_objectCounter, 2);
      EXPECT_TRUE(fresh->m_subComponents.empty());
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(fresh->m_objectCounter, 2 + 1 + fresh->m_components[0].descendantCount + 1);
    }
  }
}

// The saved assembly under the root: records 1, 2, 3 of depth 1 and parent -1,
// named as its three instance objects; its part number "Cube_Assembly"; its
// parts added alone carry their own part numbers.
TEST_F(ProductSubComponentTest, SavedAssemblyAsAComponent) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  auto product = MakeProduct("cubes.CATProduct", 18, false);
  ASSERT_EQ(product->LinkExistingComponent(Sample(root).c_str(), nullptr, 0), 1);
  const std::vector<SubComponentRecord>& r = product->m_subComponents[1];
  ASSERT_EQ(r.size(), 3u);
  // The names of the instance objects of its "CATProdCont", in its root's
  // "_Component" order (their "_InstanceName" texts are Parameters,
  // Cube_part_1 and Cube_part_2).
  const char* names[] = {"Part1", "Cube_part_1", "Copy (1) of Cube_part"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].number, i + 1);
    EXPECT_EQ(r[i].depth, 1);
    EXPECT_EQ(r[i].parentNumber, -1);
    EXPECT_EQ(r[i].name, names[i]);
    EXPECT_EQ(r[i].childCount, 0);
  }
  ASSERT_TRUE(product->m_components[0].partNumber.has_value());
  EXPECT_EQ(*product->m_components[0].partNumber, "Cube_Assembly");

  const struct {
    const char* file;
    const char* partNumber;
  } parts[] = {{"Parameters.CATPart", "Parameters"},
               {"Cube.CATPart", "Cube_part_1"},
               {"Cube_part_2.CATPart", "Cube_part_2"}};
  for (const auto& p : parts) {
    SCOPED_TRACE(p.file);
    auto host = MakeProduct("parts.CATProduct", 18, true);
    const std::string path = root + "/r28-cube-assembly/01_CATParts/" + p.file;
    ASSERT_EQ(host->LinkExistingComponent(path.c_str(), nullptr, 0), 1);
    ASSERT_TRUE(host->m_components[0].partNumber.has_value());
    EXPECT_EQ(*host->m_components[0].partNumber, p.partNumber);
    EXPECT_EQ(host->m_sceneComponents[1]->description.path, p.partNumber);
  }

  // Written and read back: the product walks down to the assembly and its three parts.
  ASSERT_EQ(product->SaveAndClose(), 1);
  product.reset();
  // The written product lies in a scratch folder and refers to the samples'
  // folder: the host lets the reader open documents there.
  CC5PathPolicy::Current().AddAllowedDirectory(root);
  struct ResetPolicy {
    ~ResetPolicy() { CC5PathPolicy::Current().Reset(); }
  } resetPolicy;
  const CC5ReadOptions o = StructureOptions();
  int type = -3;
  CC5ProductInside back(out.File("cubes.CATProduct").c_str(), &type, &o, 0);
  ASSERT_EQ(back.IsLoaded(), 1);
  ASSERT_EQ(back.GetComponentCount(), 1);
  std::unique_ptr<CC5ProductInside> assembly(back.GetComponent(0));
  ASSERT_NE(assembly, nullptr);
  EXPECT_EQ(assembly->GetComponentType(), 1);
  int status = -1;
  const char* path = assembly->GetFilePath(&status);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::filesystem::path(path).filename().string(), "Cube_Assembly.CATProduct");
  ASSERT_EQ(assembly->GetComponentCount(), 3);
  const char* files[] = {"Parameters.CATPart", "Cube.CATPart", "Cube_part_2.CATPart"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::unique_ptr<CC5ProductInside> part(assembly->GetComponent(i));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetComponentType(), 3);
    const char* file = part->GetFilePath(&status);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::filesystem::path(file).parent_path().filename().string(), "01_CATParts");
    EXPECT_EQ(std::filesystem::path(file).filename().string(), files[i]);
  }
}

// Overrides: the pattern of colour, transparency, visibility and line style,
// the listing's refusal for a CATPart, and the codes of a missing number.
TEST_F(ProductSubComponentTest, OverridesAndTheirCodes) {
  const std::string tree = WriteTree(10);
  auto product = MakeProduct("o.CATProduct", 10, true);
  ASSERT_EQ(product->LinkExistingComponent("p.CATPart", nullptr, 0), 1);
  ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 2);
  int count = 7;
  char** names = nullptr;
  int* numbers = nullptr;
  int* levels = nullptr;
  EXPECT_EQ(product->GetSubCompData(1, count, names, numbers, levels), -5105);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(product->GetSubCompData(9, count, names, numbers, levels), -5105);

  K7RColor red;
  red.red = 255;
  struct Call {
    const char* what;
    int component, number, expected;
  };
  const Call calls[] = {{"part", 1, 1, -1}, {"none", 3, 1, -1}, {"number 0", 2, 0, -1}, {"number 6", 2, 6, -1},
                        {"ok", 2, 3, 0}};
  for (const Call& c : calls) {
    SCOPED_TRACE(c.what);
    const int two = 2;
    EXPECT_EQ(product->SetSubCompColor(c.component, c.number, red), c.expected);
    EXPECT_EQ(product->SetSubCompTransparency(c.component, c.number, two), c.expected);
    EXPECT_EQ(product->SetSubCompVisibility(c.component, c.number, static_cast<K7RVisibility>(2)), c.expected);
    EXPECT_EQ(product->SetSubCompLineType(c.component, c.number, two), c.expected);
    EXPECT_EQ(product->SetSubCompLineThickness(c.component, c.number, two), c.expected);
  }
  const SubComponentRecord& r = product->m_subComponents[2][2];
  EXPECT_EQ(r.red, 255);
  EXPECT_EQ(r.transparency, 2);
  EXPECT_EQ(r.shown, 0);  // 2 is not exactly 1
  EXPECT_EQ(r.lineType, 2);
  EXPECT_EQ(r.lineThickness, 2);
  const SubComponentRecord& copy = product->m_sceneComponents[2]->subComponents[2];
  EXPECT_EQ(copy.red, 255);
  EXPECT_EQ(copy.shown, 1);  // non-zero in the scene copy
  EXPECT_EQ(copy.lineType, -2);

  K7RTransform m;
  EXPECT_EQ(product->SetSubCompTransformationMatrix(1, 1, &m), -1);
  EXPECT_EQ(product->SetSubCompTransformationMatrix(2, 0, &m), -5105);
  EXPECT_EQ(product->SetSubCompTransformationMatrix(2, 1, nullptr), -5105);
  EXPECT_EQ(product->SetSubCompTransformationMatrix(2, 6, &m), -5105);
  EXPECT_TRUE(product->m_subComponentPlacements[2].empty());
}

// Placements on A(1), B(2) with B1(3), B2(4), and C(5): B's matrix brings
// identity placements for B1, B2 (number 2, not written) and A, C (written),
// sequence B, B1, B2, A, C; A's matrix then fills A's placement once.
TEST_F(ProductSubComponentTest, PlacementsOfChildrenAndPeers) {
  const std::string tree = WriteTree(10);
  auto product = MakeProduct("m.CATProduct", 10, false);
  ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 1);
  K7RTransform b;
  for (int i = 0; i < 16; ++i) b.m[i] = i == 0 || i == 5 || i == 10 || i == 15 ? 1.0 : 0.0;
  b.m[3] = 10.0;
  ASSERT_EQ(product->SetSubCompTransformationMatrix(1, 2, &b), 0);
  const std::vector<SubComponentPlacement>& p = product->m_subComponentPlacements[1];
  ASSERT_EQ(p.size(), 5u);
  struct Expected {
    int number, objectNumber, depth, parent, write, host;
  };
  // Object numbers: the records' (4 to 8) + 1.
  const Expected expected[] = {
      {2, 6, 1, -1, 1, 1}, {2, 7, 2, 2, 0, 0}, {2, 8, 2, 2, 0, 0}, {1, 5, 1, -1, 1, 0}, {5, 9, 1, -1, 1, 0}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p[i].subComponentNumber, expected[i].number);
    EXPECT_EQ(p[i].objectNumber, expected[i].objectNumber);
    EXPECT_EQ(p[i].depth, expected[i].depth);
    EXPECT_EQ(p[i].parentNumber, expected[i].parent);
    EXPECT_EQ(p[i].writeFlag, expected[i].write);
    EXPECT_EQ(p[i].hostFlag, expected[i].host);
    EXPECT_EQ(product->m_placementSequence[expected[i].objectNumber], i + 1);
    EXPECT_EQ(p[i].matrix[3], i == 0 ? 10.0 : 0.0);
  }
  EXPECT_EQ(product->m_placementDepths[1], (std::vector<int>{1, 2}));
  K7RTransform a = b;
  a.m[3] = 20.0;
  ASSERT_EQ(product->SetSubCompTransformationMatrix(1, 1, &a), 0);
  a.m[3] = 30.0;
  ASSERT_EQ(product->SetSubCompTransformationMatrix(1, 1, &a), 0);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[3].matrix[3], 20.0);
  EXPECT_EQ(p[3].hostFlag, 1);
}

// The sub-products written for a linked structure: root, A (two children),
// A1, A2, B at component object 10 give A = 11 ... B = 14; A lists 12 and 13;
// owners 10 and 11; an override's "VPAsm" bytes.
TEST_F(ProductSubComponentTest, SubProductObjects) {
  for (int r : {6, 7, 11}) {
    SCOPED_TRACE(r);
    auto product = MakeProduct("s.CATProduct", r, false);
    CProductSPEC& spec = *product->m_productStructure;
    ASSERT_EQ(spec.WriteCatalogManager(), 0);
    ASSERT_EQ(spec.WriteRootProduct(nullptr, product->GetParameterRecord()), 0);
    ASSERT_EQ(spec.WriteRepresentationBag(), 0);
    product->AddPartSpecAttributeName("VPAsm");
    product->AddPartSpecAttributeName("VPGlobal");
    while (spec.m_objects.size() < 10) spec.AppendComponentObject(std::make_unique<SpecObjectEntry>());
    const struct {
      const char* name;
      int depth, parent, tag;
    } nodes[] = {{"Root", 0, 0, 1}, {"A", 1, 1, 20}, {"A1", 2, 2, 21}, {"A2", 2, 2, 22}, {"A", 1, 1, 23}};
    for (const auto& n : nodes) {
      StructureNodeRecord node;
      catv5::product::CopyNodeName(node.name, n.name);
      node.depth = n.depth;
      node.parentNode = n.parent;
      node.tag = n.tag;
      node.instanceNumber = 1;
      spec.m_linkedStructure.push_back(node);
    }
    spec.m_linkedStructure[2].red = 255;
    spec.m_linkedStructure[2].green = 0;
    spec.m_linkedStructure[2].blue = 0;
    spec.m_linkedStructure[2].lineType = 2;
    spec.m_linkedStructure[3].shown = 0;
    ASSERT_EQ(catv5::product::AddSubProducts(spec, false), 0);
    ASSERT_EQ(spec.m_objects.size(), 14u);
    const SpecObjectEntry& a = *spec.m_objects[10];
    ASSERT_EQ(a.Data->Attributes.size(), 1u);
    EXPECT_EQ(a.Data->Attributes[0].TypeCode, "8381");
    EXPECT_EQ(a.Data->Attributes[0].Value, r < 7 ? "8D8E" : "8D818E81");
    for (int j : {11, 12, 13}) EXPECT_TRUE(spec.m_objects[static_cast<std::size_t>(j)]->Data->Attributes.empty()) << j;
    // The owner closes each text: 10 (0x8B) for A and the second A, 11 (0x8C) for A1, A2.
    const std::string close = r < 7 ? "FE" : (r == 7 ? "FE" : "");
    EXPECT_EQ(a.Data->Path.substr(a.Data->Path.size() - 2 - (r <= 7 ? 2 : 0)), "8B" + std::string(r <= 7 ? "FE" : ""));
    const std::string& a1 = spec.m_objects[11]->Data->Path;
    EXPECT_EQ(a1.substr(a1.size() - 2 - close.size() - (r <= 6 ? 2 : 0)), "8C" + close + (r <= 6 ? "FE" : ""));
    // The second "A" is named by number.
    EXPECT_TRUE(a.Header->TypeName.has_value());
    EXPECT_FALSE(spec.m_objects[13]->Header->TypeName.has_value());
    // "VPAsm" of A1: colour 255 0 0, no transparency, line type 2, no thickness: flags 1 + 8.
    const SpecObjectEntry& first = *spec.m_objects[11];
    bool found = false;
    for (const SpecPropertyRecord& p : first.Properties) {
      if (p.Value.rfind("8EEF843B", 0) == 0) {
        EXPECT_EQ(p.Value, "8EEF843BFF00000002FF09");
        found = true;
      }
    }
    EXPECT_TRUE(found);
    // A2 is hidden: below index 7 0x86 and "VPGlobal" last.
    const SpecObjectEntry& hidden = *spec.m_objects[12];
    EXPECT_EQ(hidden.Properties.back().Value, "8EEA84EFFF00");
    if (r < 7) {
      EXPECT_EQ(hidden.PropertyCount, 0x86);
      EXPECT_EQ(hidden.Properties.size(), 5u);
      EXPECT_EQ(first.PropertyCount, 0x85);
      EXPECT_EQ(first.Properties.size(), 4u);
    }
    if (r == 11) {
      EXPECT_EQ(a.Data->ClassSlot, 0x14u);
    }
  }
}

// A file that changed before the save (a component more) ends the save with a
// negative result; one that became unreadable too.
TEST_F(ProductSubComponentTest, LinkedFileChangedBeforeTheSave) {
  const std::string tree = WriteTree(10);
  const Bytes original = ReadFile(tree);
  for (const char* change : {"more", "unreadable"}) {
    SCOPED_TRACE(change);
    WriteFile(tree, original);
    auto product = MakeProduct("changed.CATProduct", 10, false);
    ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 1);
    if (std::string(change) == "more") {
      CCatV5Product bigger(tree.c_str(), K7R_V5R20, false, true, "00112233445566778899aabbccddeeff", false);
      ASSERT_EQ(bigger.LinkExistingComponent("A.cgr", nullptr, 0), 1);
      ASSERT_EQ(bigger.SaveAndClose(), 1);
    } else {
      WriteFile(tree, Bytes(original.begin(), original.begin() + 100));
    }
    EXPECT_LT(product->SaveAndClose(), 0);
  }
}

// The structure of a linked file is read once, when it is added: a save
// whose file still has the size and write time of that read writes the
// structure read then, even when the bytes have since been overwritten (same
// size, write time put back); a structure read again would not parse.
TEST_F(ProductSubComponentTest, LinkedStructureReadOnceWhenAdded) {
  const std::string tree = WriteTree(10);
  const Bytes original = ReadFile(tree);
  auto product = MakeProduct("once.CATProduct", 10, false);
  ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 1);
  const auto written = std::filesystem::last_write_time(tree);
  WriteFile(tree, Bytes(original.size(), 0));
  std::filesystem::last_write_time(tree, written);
  EXPECT_EQ(product->SaveAndClose(), 1);
  EXPECT_GT(ReadFile(out.File("once.CATProduct")).size(), 0u);
  WriteFile(tree, original);
}

// A sub-component placement and a colour written and read back: the placement's
// bag follows all components, the sub-product lists it first, the root gets its
// "_geom" object last; the colour is in the sub-product's "VPAsm".
TEST_F(ProductSubComponentTest, OverridesAndPlacementWrittenAndReadBack) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    const std::string tree = WriteTree(release);
    const std::string path = out.File("placed" + std::to_string(release) + ".CATProduct");
    auto product = std::make_unique<CCatV5Product>(path.c_str(), static_cast<K7RV5Rx>(release), false, true,
                                                   "0123456789abcdef0123456789abcdef", false);
    ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 1);
    K7RColor green;
    green.green = 200;
    ASSERT_EQ(product->SetSubCompColor(1, 5, green), 0);
    K7RTransform m;
    for (int i = 0; i < 16; ++i) m.m[i] = i == 0 || i == 5 || i == 10 || i == 15 ? 1.0 : 0.0;
    m.m[3] = 5.0;
    ASSERT_EQ(product->SetSubCompTransformationMatrix(1, 2, &m), 0);
    ASSERT_EQ(product->SaveAndClose(), 1);
    product.reset();

    catv5::product::ProductContainerRead read;
    ASSERT_EQ(read.Open(path.c_str()), 0);
    CC5SpecBlock* block = read.Block();
    bool geometry = false;
    int bags = 0;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
      const char* name = CC5SpecObject::GetName(CC5SpecBlock::GetObject(block, i));
      // The root product's, named after it; nothing else of the tree is represented.
      if (name != nullptr && std::strstr(name, "_geom") != nullptr) {
        EXPECT_EQ(std::string(name), "placed" + std::to_string(release) + "_geom");
        EXPECT_EQ(i + 1, CC5SpecBlock::GetObjectCount(block));
        geometry = true;
      }
      if (name != nullptr && std::strcmp(name, "3DIC") == 0) ++bags;
    }
    EXPECT_TRUE(geometry);
    // The root's, the component's, and one per written placement (B, A, C).
    EXPECT_EQ(bags, 5);
    ASSERT_NE(read.Root(), nullptr);
    const CC5SpecObject* instance = CC5SpecObject::GetAttributeObject(read.Root(), "_Component", 0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(catv5::product::ComponentObjectCount(instance), 3);
    const CC5SpecObject* c = CC5SpecObject::GetAttributeObject(instance, "_Component", 2);
    int rgb[3] = {};
    ASSERT_TRUE(CC5SpecObject::GetAssemblyColor(c, rgb));
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 200);
    EXPECT_EQ(rgb[2], 0);

    const CC5ReadOptions o = StructureOptions();
    int type = -3;
    CC5ProductInside back(path.c_str(), &type, &o, 0);
    ASSERT_EQ(back.IsLoaded(), 1);
    ASSERT_EQ(back.GetComponentCount(), 1);
  }
}

// The walk over "_Component" lists: depth-first in list order; an object that
// lists one of its ancestors (a product reaching itself) or a missing entry is
// -5108, an object listed twice under different parents is walked twice.
TEST(LinkedProductWalk, OrderCyclesAndRepeats) {
  spec_test::ObjectFixture f(27, kCC5ProductContainer);
  CC5SpecObject* root = f.Add(2, 0, 0, nullptr, "Root");
  CC5SpecObject* a = f.Add(10, 0, 0, nullptr, "A");
  CC5SpecObject* b = f.Add(11, 0, 0, nullptr, "B");
  CC5SpecObject* b1 = f.Add(12, 0, 0, nullptr, "B1");
  CC5SpecObject* b2 = f.Add(13, 0, 0, nullptr, "B2");
  CC5SpecObject* c = f.Add(14, 0, 0, nullptr, "C");
  spec_test::ObjectFixture::Objects(root, "_Component", {a, b, c});
  spec_test::ObjectFixture::Objects(b, "_Component", {b1, b2});
  std::vector<catv5::product::ComponentWalkNode> nodes;
  auto collect = [&](const catv5::product::ComponentWalkNode& n) {
    nodes.push_back(n);
    return 0;
  };
  ASSERT_EQ(catv5::product::WalkComponents(root, collect), 0);
  ASSERT_EQ(nodes.size(), 5u);
  const CC5SpecObject* order[] = {a, b, b1, b2, c};
  const int depths[] = {1, 1, 2, 2, 1};
  const int parents[] = {-1, -1, 1, 1, -1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(nodes[i].object, order[i]);
    EXPECT_EQ(nodes[i].depth, depths[i]);
    EXPECT_EQ(nodes[i].parent, parents[i]);
  }
  EXPECT_EQ(nodes[1].childCount, 2);

  // C listed under A too: walked twice, no cycle.
  spec_test::ObjectFixture::Objects(a, "_Component", {c});
  nodes.clear();
  EXPECT_EQ(catv5::product::WalkComponents(root, collect), 0);
  EXPECT_EQ(nodes.size(), 6u);
  // B2 lists the root: the product reaches itself.
  spec_test::ObjectFixture::Objects(b2, "_Component", {root});
  EXPECT_EQ(catv5::product::WalkComponents(root, collect), -5108);
  // A visitor's refusal ends the walk with its result.
  EXPECT_EQ(catv5::product::WalkComponents(a, [](const catv5::product::ComponentWalkNode&) { return -7; }), -7);
}

// Names from files are cut at 259 bytes and always terminated.
TEST(LinkedProductWalk, BoundedNames) {
  const std::string longName(300, 'x');
  StructureNodeRecord node;
  catv5::product::CopyNodeName(node.name, longName.c_str());
  EXPECT_EQ(std::strlen(node.name), 259u);
  catv5::product::CopyNodeName(node.name, nullptr);
  EXPECT_EQ(node.name[0], '\0');
  catv5::product::CopyNodeName(node.name, "Part1");
  EXPECT_STREQ(node.name, "Part1");
}

namespace {

// A product's fixed objects and one object per number up to count.
struct FixedObjects {
  FixedObjects(CCatV5Product& product, std::size_t count) : spec(*product.m_productStructure) {
    EXPECT_EQ(spec.WriteCatalogManager(), 0);
    EXPECT_EQ(spec.WriteRootProduct(nullptr, product.GetParameterRecord()), 0);
    EXPECT_EQ(spec.WriteRepresentationBag(), 0);
    while (spec.m_objects.size() < count) spec.AppendComponentObject(std::make_unique<SpecObjectEntry>());
  }
  CProductSPEC& spec;
};

}  // namespace

// Assembly geometry: the first object defines the "_Geom" descriptor, later
// ones name it; the data text by band; the map keeps a number's first object.
TEST_F(ProductSubComponentTest, AssemblyGeometryObjects) {
  for (int r : {0, 6, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    auto product = MakeProduct("g.CATProduct", r, false);
    FixedObjects fixed(*product, 90);
    CProductSPEC& spec = fixed.spec;
    ASSERT_EQ(catv5::product::AddAssemblyGeometry(spec, 2), 0);
    ASSERT_EQ(catv5::product::AddAssemblyGeometry(spec, 85), 0);
    ASSERT_EQ(catv5::product::AddAssemblyGeometry(spec, 2), 0);
    EXPECT_EQ(catv5::product::AddAssemblyGeometry(spec, 0), kProductSpecBuildFailed);
    EXPECT_EQ(catv5::product::AddAssemblyGeometry(spec, 1000), kProductSpecBuildFailed);
    ASSERT_EQ(spec.m_objects.size(), 93u);
    EXPECT_EQ(spec.m_representationMap[2], 91);
    EXPECT_EQ(spec.m_representationMap[85], 92);
    const SpecObjectRecord& first = *spec.m_objects[90]->Header;
    EXPECT_EQ(first.DescriptorMode, 0xE5);
    EXPECT_EQ(first.TypeCatalogue, 5u);
    const std::string record =
        r <= 12 ? std::string("2E000000110309DC64110000011835DC4AA7000000010700000005000905000000000C0000000000000000000004C14ADC35")
                : std::string("3B000000110309DC64110000011835DC4AA700000001140000001200021009DC64110000011835DC4AA700000007000C000000000000000000000434DF2345");
    EXPECT_EQ(first.TypeDescriptor, record + (r < 11 ? "86" : ""));
    ASSERT_TRUE(first.TypeName.has_value());
    EXPECT_EQ(*first.TypeName, "g_geom");
    const int g = product->FindPartSpecObjectName("_Geom");
    ASSERT_GE(g, 0);
    const SpecObjectRecord& later = *spec.m_objects[91]->Header;
    EXPECT_EQ(later.DescriptorMode, 0xFD);
    EXPECT_EQ(later.TypeDescriptor, product->EncodeIntHex(g));
    EXPECT_EQ(later.TypeCatalogue, 0u);
    ASSERT_EQ(first.Attributes.size(), 3u);
    EXPECT_EQ(first.Attributes[2].Value, "8D81E7E8E8E8E7E8E8E8E7E8E8E8FEFE");
    EXPECT_EQ(first.Attributes[2].TypeCode, r <= 6 ? "DD0CE83407" : "DD0CE8F407");
    EXPECT_EQ(first.SecondTypeName.has_value(), r >= 9);
    const SpecObjectData& d = *spec.m_objects[91]->Data;
    const std::string p = "D155";  // 85 as a two-byte compact integer
    if (r <= 7) {
      EXPECT_EQ(d.ClassSlot, 0x34u);
      EXPECT_EQ(d.Path, p + (r == 7 ? "FE" : "FEFE"));
    } else if (r <= 10) {
      EXPECT_EQ(d.ClassSlot, 0x12u);
      EXPECT_EQ(d.Path, product->EncodeIntHex(g) + p);
    } else {
      EXPECT_EQ(d.ClassSlot, 0x14u);
      EXPECT_EQ(d.Path, "01" + product->EncodeIntHex(g) + p);
    }
    EXPECT_EQ(spec.m_objects[91]->PropertyCount, r < 7 ? 0x83 : 0x84);
    EXPECT_EQ(spec.m_objects[91]->Properties.size(), r < 7 ? 2u : 0u);
  }
}

// The bag of a sub-component placement: listed or not, on a leaf or on a
// sub-product with links, with and without the shape representation after it.
TEST_F(ProductSubComponentTest, SubComponentPlacementBags) {
  for (int r : {5, 7, 8, 11}) {
    SCOPED_TRACE(r);
    auto product = MakeProduct("b.CATProduct", r, false);
    FixedObjects fixed(*product, 12);
    CProductSPEC& spec = fixed.spec;
    spec.m_documentIds["sub.CATProduct"] = std::string(32, 'A');
    spec.m_documentNumbers["sub.CATProduct"] = 6;
    for (int o : {11, 12}) {
      auto info = std::make_unique<LinkedProductRecord>();
      info->path = "sub.CATProduct";
      info->representationTag = 0x40;
      info->fileKind = o == 11 ? -2 : 1;
      spec.m_linkedProducts[o] = std::move(info);
    }
    SpecAttributeRecord existing;
    existing.NameId = 1;
    spec.m_objects[11]->Data->Attributes.push_back(existing);
    SubComponentPlacement leaf;
    leaf.objectNumber = 11;
    leaf.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(catv5::product::AddSubComponentRepresentationBag(spec, leaf, false), 0);
    // Bag 13 and its shape representation 14.
    ASSERT_EQ(spec.m_objects.size(), 14u);
    const std::string ls = "E52E0000001103" + std::string(32, 'A') + "07000000050009" + "40000000" +
                           "000C0000000000000000000004865CC141";
    const SpecObjectData& bag = *spec.m_objects[12]->Data;
    const int g = product->FindProductStructureName("_BagRepsList");
    if (r <= 7) {
      EXPECT_EQ(bag.ClassSlot, 0x2Du);
      // Int(6) for the link number, then the string reference and Int(11).
      EXPECT_EQ(bag.Path, ls + "87" + product->EncodeLengthHex(g) + "82" + "8C" + "FE");
    } else if (r <= 10) {
      EXPECT_EQ(bag.ClassSlot, 0x16u);
    } else {
      EXPECT_EQ(bag.ClassSlot, 0x14u);
      EXPECT_EQ(bag.Path, "00" + ls + "87" + "8C");
    }
    ASSERT_EQ(bag.Attributes.size(), 1u);
    EXPECT_EQ(bag.Attributes[0].Value, std::string("8F") + (r >= 7 ? "81FE" : "FE"));  // n + 2 = 14
    // The leaf's new first link names the bag and closes the list.
    const std::vector<SpecAttributeRecord>& leafLinks = spec.m_objects[10]->Data->Attributes;
    ASSERT_EQ(leafLinks.size(), 1u);
    EXPECT_EQ(leafLinks[0].Value, std::string("8E") + (r >= 7 ? "81" : "") + "FE");
    // The shape representation: tag 0x41, link number 6, its bag 13.
    const SpecObjectData& shape = *spec.m_objects[13]->Data;
    const std::string lq = "E52E0000001103" + std::string(32, 'A') + "07000000050009" + "41000000" +
                           (r <= 7 ? "000C0000000000000000000004865CC141" : "000C0000000000000000000004665CC141");
    if (r <= 7) {
      EXPECT_EQ(shape.ClassSlot, 0x45u);
      EXPECT_EQ(shape.Path, lq + "87" + "8E" + (r == 7 ? "FE" : "FEFE"));
      EXPECT_EQ(spec.m_objects[13]->PropertyCount, r < 7 ? 0x83 : 0x84);
    }

    // A sub-product of kind 1 with a link: no "_Reps" link, no shape representation; inserted before.
    SubComponentPlacement listed = leaf;
    listed.objectNumber = 12;
    ASSERT_EQ(catv5::product::AddSubComponentRepresentationBag(spec, listed, true), 0);
    ASSERT_EQ(spec.m_objects.size(), 15u);
    EXPECT_TRUE(spec.m_objects[14]->Data->Attributes.empty());
    if (r <= 7) {
      EXPECT_EQ(spec.m_objects[14]->Data->ClassSlot, 0x25u);
      EXPECT_EQ(spec.m_objects[14]->Data->Path, ls + "87" + "8D" + "FE" + (r <= 6 ? "FE" : ""));
    }
    const std::vector<SpecAttributeRecord>& links = spec.m_objects[11]->Data->Attributes;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].Value, std::string("90") + (r >= 7 ? "81" : ""));
    EXPECT_EQ(links[1].NameId, 1u);
    // An entry without a sub-product is skipped.
    SubComponentPlacement unknown = leaf;
    unknown.objectNumber = 5;
    EXPECT_EQ(catv5::product::AddSubComponentRepresentationBag(spec, unknown, true), 0);
    EXPECT_EQ(spec.m_objects.size(), 15u);
  }
}

// At close, a sub-component whose display values are all -2 brings no change
// of its "VPAsm" or show state; a colour changes its own sub-product only.
TEST_F(ProductSubComponentTest, DisplayOverridesOnlyWhereSet) {
  const std::string tree = WriteTree(10);
  std::vector<std::vector<std::string>> values;
  for (bool colour : {false, true}) {
    auto product = MakeProduct("d.CATProduct", 10, false);
    ASSERT_EQ(product->LinkExistingComponent(tree.c_str(), nullptr, 0), 1);
    if (colour) {
      K7RColor blue;
      blue.blue = 250;
      ASSERT_EQ(product->SetSubCompColor(1, 3, blue), 0);
    }
    FixedObjects fixed(*product, 3);
    ASSERT_EQ(product->AddComponentObjects(), 0);
    ASSERT_EQ(product->WriteSubComponentOverrides(), 0);
    std::vector<std::string> v;
    for (std::size_t i = 4; i < 9; ++i) {
      std::string all;
      for (const SpecPropertyRecord& p : fixed.spec.m_objects[i]->Properties) all += p.Value + "|";
      v.push_back(all);
    }
    values.push_back(v);
  }
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values[0][i], "8EEF843BFFFFFF00FFFF00|");
    EXPECT_EQ(values[1][i], i == 2 ? "8EEF843B0000FA00FFFF01|" : values[0][i]);
  }
}

// The representation of an instance by the reader's component kind: 1 the
// first bag object up the references, 2 the owner of the bag object's
// reference, 3 the first object (the instance or one up) with a bag object;
// the walk up stops at the root, at a foreign type, at an object without
// owner, at a "_Component" value (kind 3) and at an object seen before.
TEST(LinkedProductRepresentation, TagsByKind) {
  spec_test::ObjectFixture f(27, kCC5ProductContainer);
  // The catalogue family and code of "ASMPRODUCT" and "PRDCONNECTION".
  constexpr int kProduct = 10;
  CC5SpecObject* owner = f.Add(2, 0, 0, nullptr, "Owner");
  // An instance with its own bag object.
  CC5SpecObject* bagged = f.Add(10, 0, 0, owner, "Bagged");
  CC5SpecObject* bag10 = f.Add(30, 0, 0, nullptr, "3DIC");
  spec_test::ObjectFixture::Objects(bagged, "_BagRepsList", {bag10});
  // An instance without bag whose reference has one; the bag object refers to
  // an object owned by tag 60.
  CC5SpecObject* plain = f.Add(11, 0, 0, owner, "Plain");
  CC5SpecObject* reference = f.Add(20, kProduct, 2, nullptr, "Reference");
  CC5SpecObject* bag20 = f.Add(40, 0, 0, nullptr, "3DIC");
  CC5SpecObject* shapeOwner = f.Add(60, 0, 0, nullptr, "ShapeOwner");
  CC5SpecObject* shape = f.Add(50, 0, 0, shapeOwner, "Shape");
  spec_test::ObjectFixture::Objects(reference, "_BagRepsList", {bag20});
  CC5SpecObject::SetReference(plain, reference);
  CC5SpecObject::SetReference(bag20, shape);
  // Found by reference tag only.
  CC5SpecObject* byTag = f.Add(12, 0, 0, owner, "ByTag");
  CC5SpecObject::SetReferenceTag(byTag, 20);
  // Up to the root: the walk stops there.
  CC5SpecObject* toRoot = f.Add(13, 0, 0, owner, "ToRoot");
  CC5SpecObject* root = f.Add(21, kProduct, 2, nullptr, "Root");
  spec_test::ObjectFixture::Objects(root, "_BagRepsList", {bag10});
  spec_test::ObjectFixture::Record(root, "IsRoot", {1});
  CC5SpecObject::SetReference(toRoot, root);
  // Without an owner the walk does not leave the instance.
  CC5SpecObject* orphan = f.Add(14, 0, 0, nullptr, "Orphan");
  CC5SpecObject::SetReference(orphan, reference);
  // Up to an object with components (kind 3 stops there).
  CC5SpecObject* toAssembly = f.Add(15, 0, 0, owner, "ToAssembly");
  CC5SpecObject* assembly = f.Add(22, kProduct, 2, owner, "Assembly");
  spec_test::ObjectFixture::Objects(assembly, "_Component", {plain});
  spec_test::ObjectFixture::Objects(assembly, "_BagRepsList", {bag10});
  CC5SpecObject::SetReference(toAssembly, assembly);
  // Two objects referring to each other.
  CC5SpecObject* loopA = f.Add(16, kProduct, 2, owner, "LoopA");
  CC5SpecObject* loopB = f.Add(17, kProduct, 2, owner, "LoopB");
  CC5SpecObject::SetReference(loopA, loopB);
  CC5SpecObject::SetReference(loopB, loopA);
  // Up to an object of another type: the walk stops.
  CC5SpecObject* toForeign = f.Add(18, 0, 0, owner, "ToForeign");
  CC5SpecObject* foreign = f.Add(23, kProduct, 31, nullptr, "Connection");
  spec_test::ObjectFixture::Objects(foreign, "_BagRepsList", {bag10});
  CC5SpecObject::SetReference(toForeign, foreign);
  f.Finish();
  ASSERT_STREQ(CC5SpecObject::GetCatalogueTypeName(reference), "ASMPRODUCT");
  ASSERT_STREQ(CC5SpecObject::GetCatalogueTypeName(foreign), "PRDCONNECTION");

  struct Case {
    int tag, kind, expected;
  };
  const Case cases[] = {
      {10, 1, 30}, {10, 2, 0},  {10, 3, 10}, {11, 1, 40}, {11, 2, 60}, {11, 3, 20}, {12, 1, 40},
      {12, 3, 20}, {13, 1, 0},  {13, 3, 0},  {14, 1, 0},  {14, 3, 0},  {15, 1, 30}, {15, 3, 0},
      {16, 1, 0},  {16, 2, 17}, {16, 3, 17}, {18, 1, 0},  {18, 3, 0},  {10, 4, 0},  {10, 0, 0},  {99, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(catv5::product::FindRepresentationTag(&f.block, c.tag, c.kind), c.expected);
  }
}
