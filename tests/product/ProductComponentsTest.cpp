// Components by file type at close: base names and extensions, the objects each
// kind appends and their numbers, the links under a parent, the errors, and a
// product of three parts written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "SessionSupport.h"
#include "TestSupport.h"
#include "catv5/catv5.h"
#include "core/containers/FixedContainers.h"
#include "core/document/DocumentFiles.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductFileTocReader.h"
#include "product/ProductStructureContainer.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"

namespace {

using catv5::product::AddComponent;

class ProductComponentsTest : public test::SessionTest {
protected:
  // A container with its three fixed objects, for a product of release index r.
  CProductSPEC& Fixed(int r) {
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>("D:\\cad\\Engine.CATProduct");
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    EXPECT_EQ(spec->WriteCatalogManager(), 0);
    EXPECT_EQ(spec->WriteRootProduct(nullptr, {}), 0);
    EXPECT_EQ(spec->WriteRepresentationBag(), 0);
    return *spec;
  }
  int Add(const char* path, int number, int parent = 0, int level = 0) {
    return AddComponent(*spec, path, nullptr, nullptr, number, parent, level, nullptr, nullptr, false);
  }
  std::size_t Count() const { return spec->m_objects.size(); }
  const std::string& Text(int object) const { return spec->m_objects[static_cast<std::size_t>(object - 1)]->Data->Path; }

  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

}  // namespace

// The folder part ends at the last "\" or "/", the extension at the last "."
// after it; a name without a dot keeps its whole name.
TEST(ProductComponentNames, BaseNameAndExtension) {
  struct Case {
    const char* path;
    const char* base;
    const char* extension;
  };
  const Case cases[] = {
      {"D:\\cad\\bolt.igs", "bolt", ".IGS"},      {"D:\\cad\\bolt.StEp", "bolt", ".STEP"},
      {"/home/cad/nut.CATPart", "nut", ".CATPART"}, {"C:\\v1.2\\part", "part", ""},
      {"part", "part", ""},                        {"a.b.cgr", "a.b", ".CGR"},
      {"dir.x/a.model", "a", ".MODEL"},            {"D:\\cad\\drawing.CATDrawing", "drawing", ".CATDRAWING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(catv5::product::ComponentBaseName(c.path), c.base);
    EXPECT_EQ(catv5::product::ComponentExtension(c.path), c.extension);
  }
}

// Each file type at the root: the suffix of its base name, the foreign flag and
// the objects appended (instance, bag, shape for a CATPart; reference, bag,
// shape, then instance, bag, shape for a foreign file), the instance in the
// root's component list.
TEST_F(ProductComponentsTest, ObjectsByFileType) {
  struct Case {
    const char* path;
    const char* base;
    int foreign;
    std::size_t objects;
    int instance;  // object number of the instance
  };
  const Case cases[] = {
      {"D:\\cad\\nut.CATPart", "nut", 0, 3, 4}, {"D:\\cad\\mesh.cgr", "mesh_cgr", 1, 6, 7},
      {"D:\\cad\\bolt.igs", "bolt_igs", 1, 6, 7}, {"D:\\cad\\bolt.IGES", "bolt_igs", 1, 6, 7},
      {"D:\\cad\\bolt.StEp", "bolt_stp", 1, 6, 7}, {"/cad/shaft.stp", "shaft_stp", 1, 6, 7},
      {"D:\\cad\\old.model", "old_mdl", 1, 6, 7},
  };
  for (int r : {0, 5, 7, 8, 10, 11, 13, 18}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(r));
      Fixed(r);
      EXPECT_GE(Add(c.path, 1), 0);
      EXPECT_EQ(spec->m_currentComponentBaseName, c.base);
      EXPECT_EQ(spec->m_nonV5, c.foreign);
      EXPECT_EQ(spec->m_nonV5WriteCount, c.foreign);
      ASSERT_EQ(Count(), 3 + c.objects);
      // Objects are numbered in list order; the first shape representation,
      // object 6 after the first bag, defines "Shape 1".
      for (std::size_t i = 0; i < Count(); ++i) EXPECT_EQ(spec->m_objects[i]->Header->ObjectId, i + 1);
      EXPECT_EQ(spec->m_objects[5]->Header->TypeName, std::optional<std::string>("Shape 1"));
      EXPECT_EQ(spec->m_rootComponentList, std::vector<int>{c.instance});
      // The index of the chain's last object (the instance) is recorded; the chain is emptied.
      EXPECT_EQ(spec->m_componentObjectIndexes, std::vector<int>{c.instance - 1});
      EXPECT_TRUE(spec->m_currentChain.empty());
      // Only a foreign component has a chain of more than one object (reference, instance).
      EXPECT_EQ(spec->m_componentChains.count(1), static_cast<std::size_t>(c.foreign));
      if (c.foreign) {
        EXPECT_EQ(spec->m_componentChains[1], (std::vector<int>{4, 7}));
      }
    }
  }
}

// A file type that is no component is refused and appends nothing; the path
// is the current one all the same.
TEST_F(ProductComponentsTest, UnknownFileType) {
  for (const char* path : {"D:\\cad\\drawing.CATDrawing", "D:\\cad\\notes", "D:\\cad\\v1.2\\part"}) {
    SCOPED_TRACE(path);
    Fixed(18);
    EXPECT_EQ(Add(path, 1), -5103);
    EXPECT_EQ(Count(), 3u);
    EXPECT_TRUE(spec->m_rootComponentList.empty());
    EXPECT_EQ(spec->m_currentComponentPath, path);
  }
  Fixed(18);
  EXPECT_EQ(AddComponent(*spec, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, false), -5109);
}

// A CATPart under a CGR: its instance and nested object name the parent's
// reference and instance. At index 7 the object paired with level 0 drops 4
// digits and gets the parent's number and "FE"; at 8 it drops 2, without "FE";
// the nested object drops 2 (index 7) or none (index 8).
TEST_F(ProductComponentsTest, LinksUnderForeignParent) {
  struct Case {
    int r;
    std::size_t dropOuter, dropNested;
    const char* close;
  };
  for (const Case& c : {Case{5, 4, 2, "FE"}, Case{7, 4, 2, "FE"}, Case{8, 2, 0, ""}, Case{13, 2, 0, ""}}) {
    SCOPED_TRACE(c.r);
    // The texts as the writer leaves them: the same component without a parent.
    Fixed(c.r);
    ASSERT_GE(Add("D:\\cad\\mesh.cgr", 1), 0);
    ASSERT_GE(Add("D:\\cad\\nut.CATPart", 2, 0, 1), 0);
    const std::string outer = Text(10);
    const std::string nested = Text(13);

    Fixed(c.r);
    ASSERT_GE(Add("D:\\cad\\mesh.cgr", 1), 0);
    ASSERT_GE(Add("D:\\cad\\nut.CATPart", 2, 1, 1), 0);
    ASSERT_EQ(Count(), 3u + 6 + 4);  // instance 10, bag 11, shape 12, nested 13
    // Parent reference 4 ("85") and parent instance 7 ("88").
    EXPECT_EQ(Text(10), outer.substr(0, outer.size() - c.dropOuter) + "85" + c.close);
    // The nested object takes a further "FE" below index 7 (a CATPart component).
    const std::string extra = c.r <= 6 ? "FE" : "";
    EXPECT_EQ(Text(13), nested.substr(0, nested.size() - c.dropNested) + "88" + c.close + extra);
    EXPECT_EQ(spec->m_perObjectComponentLists[3], std::vector<int>{10});
    EXPECT_EQ(spec->m_perObjectComponentLists[6], std::vector<int>{13});
    EXPECT_EQ(spec->m_componentChains[2], (std::vector<int>{10, 13}));
    EXPECT_EQ(spec->m_rootComponentList, std::vector<int>{7});
    EXPECT_EQ(spec->m_componentObjectIndexes, (std::vector<int>{6, 12}));
  }
}

// A level-2 CATPart makes three writer calls: its instance with bag and shape,
// then two nested objects; a parent whose chain is too short ends in -5109.
TEST_F(ProductComponentsTest, LevelTwoAndShortChain) {
  Fixed(18);
  ASSERT_GE(Add("D:\\cad\\a.cgr", 1), 0);
  ASSERT_GE(Add("D:\\cad\\b.cgr", 2, 1, 1), 0);
  const std::size_t before = Count();
  ASSERT_GE(Add("D:\\cad\\c.CATPart", 3, 2, 2), 0);
  EXPECT_EQ(Count(), before + 5);
  ASSERT_EQ(spec->m_componentChains[3].size(), 3u);
  EXPECT_EQ(spec->m_instanceOnly, 1);

  Fixed(18);
  ASSERT_GE(Add("D:\\cad\\a.cgr", 1), 0);
  // Claimed level 2 under a level-0 parent: the parent's chain has 2 objects.
  EXPECT_EQ(Add("D:\\cad\\c.CATPart", 2, 1, 2), -5109);
}

namespace {

struct Listed {
  std::string name;
  std::uint32_t kind;
  std::int64_t size;
};

std::vector<Listed> ListStreams(const std::string& file) {
  std::vector<Listed> entries;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(file.c_str(), &c, 1) == 0) {
    for (int i = 0; i < c.DirEntryCount; ++i) {
      const V5FileDirEntry& e = c.DirEntries[i];
      std::string name;
      for (const char16_t* u = e.Name; u != nullptr && *u != 0; ++u) {
        if (*u >= 0x20) name += static_cast<char>(*u);
      }
      entries.push_back({name, e.TagWord1, c.StreamEntries != nullptr ? c.StreamEntries[i].Size : -1});
    }
  }
  V5FileClose(&c);
  return entries;
}

// The bytes of the stream with that name (empty when absent).
std::string StreamBytes(V5FileContext& c, const std::string& wanted) {
  std::string bytes;
  for (int i = 0; i < V5FileStreamCount(&c); ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    const int size = V5FileReadStream(i, name, &data, &c);
    if (wanted == name && data != nullptr && size > 0) {
      bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    std::free(data);
  }
  return bytes;
}

// Three empty parts and a product placing them side by side; the close result.
int WriteAssembly(int release, const std::string& folder, const std::string& product) {
  for (int i = 1; i <= 3; ++i) {
    if (!test::WriteEmptyPart(release, folder + "/Part" + std::to_string(i) + ".CATPart")) return -1;
  }
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int closed = module->InitializeCATProduct(static_cast<K7RV5Rx>(release));
  std::string name = product;
  const int id = closed == 0 ? module->CreateV5File(name.data(), false) : -1;
  for (int i = 1; i <= 3 && id > 0; ++i) {
    K7RTransform placement{};
    for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
    placement.m[12] = 100.0 * i;  // translation along x (the fourth row)
    std::string part = folder + "/Part" + std::to_string(i) + ".CATPart";
    if (module->AddExistingComponent(part.data(), &placement, 0) != i) closed = -2;
  }
  const int result = id > 0 ? module->CloseV5File(id) : id;
  CCatiaV5Session::TerminateV5Session();
  return closed < 0 ? closed : result;
}

}  // namespace

// A product of three parts at every band: closed, read back whole, its
// document property naming the three parts.
TEST(ProductComponentFiles, ThreePartsReadBack) {
  for (int r : {0, 5, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    test::TempDir dir;
    const std::string folder = dir.File("parts");
    std::filesystem::create_directories(folder);
    const std::string path = dir.File("asm.CATProduct");
    ASSERT_EQ(WriteAssembly(r, folder, path), 1);
    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
    const int count = V5FileStreamCount(&c);
    bool property = false;
    for (int i = 0; i < count; ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(i, name, &data, &c);
      EXPECT_GE(size, 0) << name;
      // Property stream names start with a control character.
      const std::string streamName(name);
      if (streamName.size() >= 19 && streamName.compare(streamName.size() - 19, 19, "CATDocumentProperty") == 0 &&
          data != nullptr) {
        property = true;
        const std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        // Link entry bodies carry every byte behind 3B 01.
        for (const char* part : {"Part1", "Part2", "Part3"}) {
          std::string spread;
          for (const char* p = part; *p != 0; ++p) spread += std::string("\x3B\x01") + *p;
          EXPECT_NE(bytes.find(spread), std::string::npos) << part;
        }
      }
      std::free(data);
    }
    EXPECT_TRUE(property);
    // The product structure's link blocks carry each part's identifier: the
    // bytes after E5, length 46 (2E000000), 11 03.
    const std::string structure = StreamBytes(c, "CATProdCont");
    for (int i = 1; i <= 3; ++i) {
      const std::optional<std::string> id =
          ReadExistingDocumentId((folder + "/Part" + std::to_string(i) + ".CATPart").c_str());
      ASSERT_TRUE(id.has_value());
      std::string block("\xE5\x2E\x00\x00\x00\x11\x03", 7);
      for (std::size_t k = 0; k < 32; k += 2) block += static_cast<char>(std::stoi(id->substr(k, 2), nullptr, 16));
      EXPECT_NE(structure.find(block), std::string::npos) << "Part" << i << " " << *id;
    }
    V5FileClose(&c);
  }
}

namespace {

std::vector<std::string> ContainerNames(const std::string& file) {
  std::vector<std::string> names;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(file.c_str(), &c, 1) == 0) {
    for (int i = 0; i < c.ContainerCount; ++i) {
      if (c.Containers[i].Name != nullptr) names.emplace_back(c.Containers[i].Name);
    }
  }
  V5FileClose(&c);
  return names;
}

}  // namespace

// At index 18 the product of three parts against the CATIA-saved V5-6R2018
// assembly of three cubes: the stream list (names, kinds, order) and the
// containers. Sizes differ and are printed.
TEST(ProductComponentFiles, ComparedWithSavedR28Assembly) {
  const std::string root = test::SamplesDir();
  if (!std::filesystem::exists(root)) {
    if (test::SamplesRequired()) FAIL() << test::MissingSamplesMessage(root);
    GTEST_SKIP() << test::MissingSamplesMessage(root);
  }
  test::TempDir dir;
  const std::string folder = dir.File("parts");
  std::filesystem::create_directories(folder);
  const std::string path = dir.File("Cube_Assembly.CATProduct");
  ASSERT_EQ(WriteAssembly(18, folder, path), 1);
  const std::vector<Listed> ours = ListStreams(path);
  const std::vector<Listed> theirs = ListStreams(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_FALSE(ours.empty());
  ASSERT_FALSE(theirs.empty());
  std::printf("entry                              kind     ours   sample   difference\n");
  for (std::size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
    const Listed none{"-", 0, 0};
    const Listed& a = i < ours.size() ? ours[i] : none;
    const Listed& b = i < theirs.size() ? theirs[i] : none;
    std::printf("%-32s %2u/%-2u %8lld %8lld %+10lld\n", (a.name + (a.name == b.name ? "" : " | " + b.name)).c_str(),
                a.kind, b.kind, static_cast<long long>(a.size), static_cast<long long>(b.size),
                static_cast<long long>(a.size - b.size));
  }
  // Each of our streams is in the sample with its kind (the root storage is
  // named after each file's own identifier, and so are the camera start-up
  // group's storage and its "Cont_" stream); the sample's others belong to the
  // groups and containers not written yet.
  std::vector<bool> used(theirs.size(), false);
  for (std::size_t k = 0; k < ours.size(); ++k) {
    bool matched = false;
    for (std::size_t i = 0; i < theirs.size() && !matched; ++i) {
      const bool rootPair = k == 0 && i == 0 && ours[k].name[0] == '.' && theirs[i].name[0] == '.';
      const bool identifierPair = test::IdentifierName(ours[k].name) && test::IdentifierName(theirs[i].name) &&
                                  ours[k].name.starts_with("Cont_") == theirs[i].name.starts_with("Cont_");
      if (used[i] || (!rootPair && !identifierPair && theirs[i].name != ours[k].name)) continue;
      used[i] = matched = true;
      EXPECT_EQ(theirs[i].kind, ours[k].kind) << ours[k].name;
    }
    EXPECT_TRUE(matched) << ours[k].name << " is not in the sample";
  }
  const std::vector<std::string> sampleContainers =
      ContainerNames(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  const std::vector<std::string> ourContainers = ContainerNames(path);
  EXPECT_EQ(ourContainers, (std::vector<std::string>{"CATProdCont", "CATCompoundCont", "CameraStartupContainer"}));
  for (const std::string& name : ourContainers) {
    EXPECT_NE(std::find(sampleContainers.begin(), sampleContainers.end(), name), sampleContainers.end()) << name;
  }
  for (const std::string& name : sampleContainers) {
    if (std::find(ourContainers.begin(), ourContainers.end(), name) == ourContainers.end()) {
      std::printf("sample only: container %s\n", name.c_str());
    }
  }
}

// A component the spec build refuses ends the close with its code, and the
// output is not left behind.
TEST(ProductComponentFiles, RefusedComponentEndsTheClose) {
  test::TempDir dir;
  const std::string folder = dir.File("parts");
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(test::WriteEmptyPart(18, folder + "/Part1.CATPart"));
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  ASSERT_EQ(module->InitializeCATProduct(K7R_V5R28), 0);
  std::string path = dir.File("refused.CATProduct");
  const int id = module->CreateV5File(path.data(), false);
  ASSERT_GT(id, 0);
  std::string part = folder + "/Part1.CATPart";
  ASSERT_EQ(module->AddExistingComponent(part.data(), nullptr, 0), 1);
  auto* product = dynamic_cast<CCatV5Product*>(FindDocument(id));
  ASSERT_NE(product, nullptr);
  // A record no front end would accept: a drawing as the second component.
  ComponentRecord drawing;
  drawing.path = folder + "/sheet.CATDrawing";
  product->m_components.push_back(drawing);
  EXPECT_EQ(module->CloseV5File(id), -5103);
  CCatiaV5Session::TerminateV5Session();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Foreign components and a part under a CGR, closed and read back at every band.
TEST(ProductComponentFiles, ForeignComponentsReadBack) {
  for (int r : {0, 5, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    test::TempDir dir;
    const std::string folder = dir.File("parts");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(test::WriteEmptyPart(r, folder + "/Part1.CATPart"));
    for (const char* name : {"/mesh.cgr", "/bolt.igs", "/shaft.stp", "/old.model"}) {
      std::FILE* f = std::fopen((folder + name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs("not a V5 file", f);
      std::fclose(f);
    }
    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(r)), 0);
    std::string path = dir.File("mixed.CATProduct");
    const int id = module->CreateV5File(path.data(), false);
    ASSERT_GT(id, 0);
    struct Component {
      const char* name;
      int parent;
    };
    int index = 0;
    for (const Component& c : {Component{"/mesh.cgr", 0}, Component{"/Part1.CATPart", 1}, Component{"/bolt.igs", 0},
                               Component{"/shaft.stp", 0}, Component{"/old.model", 3}}) {
      std::string file = folder + c.name;
      EXPECT_EQ(module->AddExistingComponent(file.data(), nullptr, c.parent), ++index) << c.name;
    }
    EXPECT_EQ(module->CloseV5File(id), 1);
    CCatiaV5Session::TerminateV5Session();
    const std::vector<Listed> streams = ListStreams(path);
    // The 13 mandatory entries, and the camera start-up group's 4 from index 9.
    EXPECT_EQ(streams.size(), ProductHoldsCameraStartup(r) ? 17u : 13u);
  }
}
