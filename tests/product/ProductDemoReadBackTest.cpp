// What the demo host writes, read back at every release index: `v5demo
// product` (the product and its companion written through a product handle)
// and `v5demo annotations`. Each file opens through the reader, its table of
// contents agrees with its storage records, its container directory reads
// record by record, and a product's annotation containers and product
// structure read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/product/TocStorageCheck.h"

namespace {

// The annotation group's containers of the directory, in order, from V5R19 on.
const std::vector<std::string> kProductAnnotationContainers = {
    "CATTTRSCont/CATFeatCont", "CATDrwCont/CATFeatCont", "V4AnndCont/CATFeatCont",      "CATGEO3D/CATContainer",
    "CGMGeom/CATContainer",    "CATMFBRP/CATContainer",  "CATDrwDefaultCont/CATDrwCont", "CATStdCont/CATContainer"};

int RunDemo(const std::string& command, const std::string& path, int release) {
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" " + command + " --release " + std::to_string(release) +
                           " \"" + path + "\" > \"" + path + ".log\" 2>&1";
  return std::system(line.c_str());
}

// The names of the containers the reader lists, each read whole.
std::vector<std::string> ReadContainers(const std::string& path, bool& opened, bool& allRead) {
  std::vector<std::string> names;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  opened = V5FileOpen(path.c_str(), &c, 1) == 0;
  allRead = opened;
  for (int k = 0; opened && k < V5FileStreamCount(&c); ++k) {
    char name[kV5NameBufferSize] = {0};
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(k, name, &bytes, &c);
    std::free(bytes);
    if (size < 0) allRead = false;
    names.push_back(name);
  }
  V5FileClose(&c);
  return names;
}

void ExpectTableAgreesWithStorages(const std::string& path) {
  const test::TocStorageReport report = test::CheckTocAgainstStorages(test::ReadBytes(path));
  EXPECT_TRUE(report.problems.empty()) << path << ": " << report.problems.size() << " problems, the first "
                                       << (report.problems.empty() ? "" : report.problems.front());
  EXPECT_GT(report.storages, 0);
  EXPECT_GT(report.children, 0);
}

// The product structure container inside the directory stream: after the head
// record (one entry, 92 bytes) a u32 of its 8-byte units and the spec stream,
// "SPEC" below release index 5, "OSMB" at 5 and 6, "OSMX" from 7, with the catalog manager and
// the root product's attributes.
void ExpectProductStructure(const test::Bytes& data, int release) {
  constexpr std::size_t kHeadRecord = 92;
  ASSERT_GT(data.size(), kHeadRecord + 8);
  const std::uint32_t units = static_cast<std::uint32_t>(data[kHeadRecord]) | data[kHeadRecord + 1] << 8 |
                              data[kHeadRecord + 2] << 16 | static_cast<std::uint32_t>(data[kHeadRecord + 3]) << 24;
  const std::size_t start = kHeadRecord + 4;
  ASSERT_GT(units, 1u);
  ASSERT_LE(start + (units - 1) * 8, data.size());
  const std::string stream(data.begin() + static_cast<std::ptrdiff_t>(start),
                           data.begin() + static_cast<std::ptrdiff_t>(start + (units - 1) * 8));
  EXPECT_EQ(stream.substr(0, 4), release >= 7 ? "OSMX" : release >= 5 ? "OSMB" : "SPEC");
  EXPECT_NE(stream.find("catalogManager"), std::string::npos);
  EXPECT_NE(stream.find("_RefProduct"), std::string::npos);
  // The late type names from V5R19.
  if (release >= 9) {
    EXPECT_NE(stream.find("ASMPRODUCT"), std::string::npos);
  }
  if (release >= 7) {
    // Objects, counted after the type section (the constant 7C 03 below index
    // 11, the counted 7C 0C with its length from 11): at least the catalog
    // manager, the root and its bag.
    const test::Bytes bytes(stream.begin(), stream.end());
    std::size_t count = std::string::npos;
    if (release < 11) {
      const std::size_t opening = stream.find(std::string("\x7C\x03\x07\x00\x00\x00\xFE", 7));
      if (opening != std::string::npos) count = opening + 7;
    } else {
      const std::size_t opening = stream.find(std::string("\x7C\x0C", 2));
      if (opening != std::string::npos && opening + 6 <= bytes.size()) {
        count = opening + (bytes[opening + 2] | bytes[opening + 3] << 8 | bytes[opening + 4] << 16 |
                           static_cast<std::size_t>(bytes[opening + 5]) << 24);
      }
    }
    ASSERT_NE(count, std::string::npos);
    EXPECT_GE(annotated_part::CompactInt(bytes, count), 3);
  }
}

class DemoReadBack : public ::testing::TestWithParam<int> {
 protected:
  test::TempDir out;
};

TEST_P(DemoReadBack, ProductAndCompanion) {
  const int r = GetParam();
  const std::string path = out.File("demo.CATProduct");
  ASSERT_EQ(RunDemo("product", path, r), 0) << test::ReadText(path + ".log");
  for (const std::string& file : {path, out.File("demo_scenes.CATProduct")}) {
    SCOPED_TRACE(file);
    ExpectTableAgreesWithStorages(file);
    bool opened = false;
    bool allRead = false;
    const std::vector<std::string> containers = ReadContainers(file, opened, allRead);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(allRead);

    const annotated_part::ReadBack back = annotated_part::Read(file, r);
    EXPECT_TRUE(back.opened);
    ASSERT_FALSE(back.directory.empty());
    for (std::size_t k = 0; k < back.directory.size(); ++k) EXPECT_TRUE(back.directory[k].read) << k;
    const std::vector<std::string> names = annotated_part::Containers(back);
    // From V5R19 the product carries its annotations: the group's containers
    // close the directory (the standard records stand before CATStdCont).
    if (r >= 9) {
      ASSERT_GE(names.size(), kProductAnnotationContainers.size());
      EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(kProductAnnotationContainers.size()),
                                         names.end()),
                kProductAnnotationContainers);
      for (const char* container : {"CATTTRSCont", "CATDrwCont", "V4AnndCont", "CATDrwDefaultCont", "CATStdCont"}) {
        EXPECT_NE(std::find(containers.begin(), containers.end(), container), containers.end()) << container;
      }
    } else {
      EXPECT_EQ(std::find(names.begin(), names.end(), "CATDrwCont/CATFeatCont"), names.end());
    }
    ExpectProductStructure(back.streams.at(annotated_part::kDirectoryStream), r);
  }
}

// The companion's camera start-up container parses (the catalog manager and
// the "* Document Default Camera", from V5-6R2015 on with the camera's 15
// knowledge parameters), so the full open of the product reads on
// past it: from V5R19 the companion gives its annotation set, as the product
// does. From V5R19 the product holds the same container and reads it the same.
TEST_P(DemoReadBack, CompanionAnnotationSetAndStartupCamera) {
  const int r = GetParam();
  const std::string path = out.File("demo.CATProduct");
  ASSERT_EQ(RunDemo("product", path, r), 0) << test::ReadText(path + ".log");
  for (const std::string& file : {path, out.File("demo_scenes.CATProduct")}) {
    SCOPED_TRACE(file);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadAnnotations = 1;
    int type = 1;
    CC5SetLastError(0);
    CC5ProductInside product(file.c_str(), &type, &options, 0);
    ASSERT_EQ(product.IsLoaded(), 1);
    EXPECT_EQ(CC5GetLastError(), 0);
    // The product owns the set.
    EXPECT_EQ(product.CreateAnnotationSet() != nullptr, r >= 9);
    const CC5SpecBlock* startup = product.GetApplication()->GetBlock(kCC5ProdCameraStartup);
    // The companion has scenes, and with them the camera start-up group; the
    // product holds the group from V5R19 on, as the saved products do.
    if (file == path && r < 9) {
      EXPECT_EQ(startup, nullptr);
      continue;
    }
    ASSERT_NE(startup, nullptr);
    ASSERT_EQ(CC5SpecBlock::GetObjectCount(startup), r >= 15 ? 17 : 2);
    EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetObject(startup, 1)), "* Document Default Camera");
  }
  CC5SetLastError(0);
}

// The key of each knowledge type row (String, Boolean, ..., whose descriptor
// names their defining document 8086F01C 00006EF1 35DAEBC0 000B71B7) numbers
// that document among the product's document links, from V5R21 on where a row
// opens with its key: our reader finds the document under the key.
class DemoKnowledgeKeys : public DemoReadBack {};

TEST_P(DemoKnowledgeKeys, KnowledgeTypeKeysNumberTheirDocument) {
  const int r = GetParam();
  const std::string path = out.File("demo.CATProduct");
  ASSERT_EQ(RunDemo("product", path, r), 0) << test::ReadText(path + ".log");
  const annotated_part::ReadBack back = annotated_part::Read(path, r);
  ASSERT_TRUE(back.streams.count(annotated_part::kDirectoryStream));
  const test::Bytes& data = back.streams.at(annotated_part::kDirectoryStream);
  const test::Bytes document = {0x80, 0x86, 0xF0, 0x1C, 0x00, 0x00, 0x6E, 0xF1,
                                0x35, 0xDA, 0xEB, 0xC0, 0x00, 0x0B, 0x71, 0xB7};
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = 1;
  CC5SetLastError(0);
  CC5ProductInside product(path.c_str(), &type, &options, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  int rows = 0;
  for (auto at = data.begin(); (at = std::search(at, data.end(), document.begin(), document.end())) != data.end();
       ++at) {
    // E5, the u32 length (46 or 59), 11 03, the identifier; the key before E5.
    const std::size_t i = static_cast<std::size_t>(at - data.begin());
    if (i < 8 || data[i - 2] != 0x11 || data[i - 1] != 0x03 || data[i - 7] != 0xE5) continue;
    const int key = data[i - 8] - 0x81;
    ASSERT_GE(key, 0);
    // The link's identifier, its bytes 1 to 16.
    const unsigned char* found = product.GetApplication()->LookupCatalogue(key);
    ASSERT_NE(found, nullptr) << "key " << key;
    EXPECT_TRUE(std::equal(document.begin(), document.end(), found + 1)) << "key " << key;
    ++rows;
  }
  EXPECT_GT(rows, 0);
  CC5SetLastError(0);
}

TEST_P(DemoReadBack, AnnotatedPart) {
  const int r = GetParam();
  const std::string path = out.File("annotations.CATPart");
  ASSERT_EQ(RunDemo("annotations", path, r), 0) << test::ReadText(path + ".log");
  ExpectTableAgreesWithStorages(path);
  bool opened = false;
  bool allRead = false;
  const std::vector<std::string> containers = ReadContainers(path, opened, allRead);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(allRead);
  for (const char* container : {"CATDrwCont", "V4AnndCont", "CATDrwDefaultCont"}) {
    EXPECT_NE(std::find(containers.begin(), containers.end(), container), containers.end()) << container;
  }
  const annotated_part::ReadBack back = annotated_part::Read(path, r);
  EXPECT_TRUE(back.opened);
  for (std::size_t k = 0; k < back.directory.size(); ++k) EXPECT_TRUE(back.directory[k].read) << k;
  // The lists' object counts as the compact head (0, 1) or the type section (7 on) gives them.
  if (r <= 1 || r >= 7) {
    EXPECT_GT(back.objects[0], 0);
    EXPECT_EQ(back.objects[1], 2);
    // At V5R21 the default container's one object stands under the count 2, as
    // in the saved annotated V5R21 parts.
    EXPECT_EQ(back.objects[2], r == 11 ? 2 : 1);
  }
  for (const char* list : {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                           annotated_part::kThirdListStream}) {
    ASSERT_TRUE(back.streams.count(list)) << list;
    EXPECT_GT(back.streams.at(list).size(), 8u) << list;
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, DemoReadBack, ::testing::Range(0, 19));
INSTANTIATE_TEST_SUITE_P(Releases, DemoKnowledgeKeys, ::testing::Range(11, 19));

}  // namespace
