// Errors 1002 and 1004 of the product reader: a product container linked to a
// "CATCompoundCont" record (a compound container) that does not parse, read
// first or replacing the one read before, stores 1002 and ends the scan; a
// plain product container that fails leaves no block and no code, and a
// later plain one does not replace the block read first. The good product
// container is the one of Cube_Assembly.CATProduct as the file layer reads it.
// A drawing container that does not parse is 1004 when the tolerancing
// container's annotation set names it: its "SetBloc" set record holds the
// drawing stream's identifier at bytes 2..17.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/V5FileBuilder.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tests/reader/geomlib/BrepTestSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

namespace {

void WriteBytes(const std::string& path, const test::Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

struct Listed {
  std::string name;
  test::Bytes bytes;
  bool compound;  // linked to the "CATCompoundCont" record
};

// The containers in order, then one "CATCompoundCont" record; a compound
// container's index record references it (by its start in units, plus 1).
test::Bytes Document(const std::vector<Listed>& listed) {
  std::vector<test::v5::Container> containers;
  for (std::size_t i = 0; i < listed.size(); ++i)
    containers.push_back({listed[i].name, test::v5::Identifier(static_cast<std::uint32_t>(i + 1), 2, 3, 4)});
  containers.push_back({"CATCompoundCont", test::v5::Identifier(99, 2, 3, 4)});
  // Records: the head (no references), then one per container.
  std::uint32_t start = test::v5::IndexUnits(0);
  for (std::size_t i = 0; i < listed.size(); ++i) start += test::v5::IndexUnits(listed[i].compound ? 1 : 0);
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (listed[i].compound) containers[i].references = {start + 1};
  std::vector<test::v5::Stream> streams = test::v5::BookkeepingStreams(containers);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const std::string id = std::to_string(i + 1) + "_2_3_4";
    const auto contIndex = static_cast<std::uint32_t>(streams.size() + 1);
    streams.push_back(
        {id, test::v5::StorageRecord(static_cast<std::uint32_t>(10 + i), {{contIndex + 2, 2, "Cont_" + id}})});
    streams.push_back({"Cont_" + id, listed[i].bytes});
  }
  return test::v5::BuildDocument(streams);
}

}  // namespace

TEST(ProductContainerTest, CompoundProductContainersThatFailGive1002) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const test::Bytes good = brep_test::ReadNamedStream(root + "/r28-cube-assembly/Cube_Assembly.CATProduct", "CATProdCont");
  ASSERT_FALSE(good.empty());
  const test::Bytes garbage(64, 0xA5);
  const struct {
    const char* what;
    std::vector<Listed> listed;
    int error;
    bool opens;     // a root is built
    bool hasBlock;  // the good block is the reader's
  } cases[] = {
      {"plain, fails", {{"CATProdCont", garbage, false}}, 0, true, false},
      {"compound, fails", {{"CATProdCont", garbage, true}}, 1002, false, false},
      {"good, then a plain one that fails", {{"CATProdCont", good, false}, {"CATProdCont", garbage, false}}, 0, true, true},
      {"good, then a compound one that fails", {{"CATProdCont", good, false}, {"CATProdCont", garbage, true}}, 1002,
       false, true},
      {"compound, good", {{"CATProdCont", good, true}}, 0, true, true},
  };
  test::TempDir dir;
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("compound.CATProduct");
    WriteBytes(path, Document(c.listed));
    CC5SetLastError(0);
    CC5ProdApp app(path.c_str(), o);
    const bool opened = app.Open(0);
    const std::unique_ptr<CC5ProdAsm> owned(app.GetRoot());
    EXPECT_EQ(CC5GetLastError(), c.error);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(app.GetProductBlock() != nullptr, c.hasBlock);
    if (c.error != 0) {
      ASSERT_FALSE(app.GetScanLog().empty());
      EXPECT_EQ(app.GetScanLog().back().name, "CATProdCont");
      EXPECT_EQ(app.GetScanLog().back().error, 1002);
    }
    if (c.hasBlock && c.opens) {
      EXPECT_GT(app.GetRoot()->GetChildCount(), 0);
    }
  }
  CC5SetLastError(0);
}

// The scan reads a stream as the product container only under that exact
// name: a name that is one character short or long, or differs in case, is
// left alone (no block, no scan entry).
TEST(ProductContainerTest, OnlyTheExactNameIsReadAsTheProductContainer) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const test::Bytes good = brep_test::ReadNamedStream(root + "/r28-cube-assembly/Cube_Assembly.CATProduct", "CATProdCont");
  ASSERT_FALSE(good.empty());
  const struct {
    const char* name;
    bool read;
  } cases[] = {{"CATProdCont", true}, {"CATProdCon", false}, {"CATProdContX", false}, {"catprodcont", false}};
  test::TempDir dir;
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("named.CATProduct");
    WriteBytes(path, Document({{c.name, good, false}}));
    CC5SetLastError(0);
    CC5ProdApp app(path.c_str(), o);
    app.Open(0);
    const std::unique_ptr<CC5ProdAsm> owned(app.GetRoot());
    EXPECT_EQ(CC5GetLastError(), 0);
    EXPECT_EQ(app.GetProductBlock() != nullptr, c.read);
    bool logged = false;
    for (const CC5ProdScanEntry& e : app.GetScanLog()) logged = logged || e.name == c.name;
    EXPECT_EQ(logged, c.read);
  }
  CC5SetLastError(0);
}

TEST(ProductContainerTest, NamedDrawingContainerThatFailsGives1004) {
  const test::Bytes garbage(64, 0xA5);
  test::TempDir dir;
  const std::string path = dir.File("drawing.CATProduct");
  // The drawing container is stream 2: identifier (2, 2, 3, 4).
  std::vector<Listed> listed = {{"CATProdCont", garbage, false}, {"CATDrwCont", garbage, false}};
  WriteBytes(path, Document(listed));
  const test::Bytes named = test::v5::Identifier(2, 2, 3, 4), other = test::v5::Identifier(3, 2, 3, 4);
  struct Case {
    const char* what;
    const test::Bytes* identifier;
    int recordLength;  // of the set record
    int error;
  };
  const Case cases[] = {
      {"named", &named, 20, 1004},
      {"another identifier", &other, 20, 0},
      {"a record of 18 bytes", &named, 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The set's data block, parsed as a tolerancing container's (kind 4,
    // version 27): six compacts, then the set record as a byte block.
    test::Bytes record(static_cast<std::size_t>(c.recordLength), 0);
    std::copy(c.identifier->begin(), c.identifier->end(), record.begin() + 2);
    test::Bytes body = spec_test::Hex("81 82 83 84 85 86");
    body.push_back(static_cast<std::uint8_t>(0xE6 + c.recordLength));
    body.insert(body.end(), record.begin(), record.end());
    body.push_back(0x81);
    spec_test::StreamFixture f(
        spec_test::Cat({spec_test::NewString("SetBloc"), spec_test::NewString("CATTPSSetData"), body}), 27,
        kCC5AnnotationContainer);
    auto* setData = new CC5SpecDataBlock(&f.stream, 0);
    ASSERT_EQ(setData->Read(), 1);
    ASSERT_EQ(CUtByteArray::GetLength(CC5SpecDataBlock::GetSetRecord(setData)), c.recordLength);
    annot_test::SpecModel tolerancing(true, kCC5AnnotationContainer);
    CC5SpecObject* set = tolerancing.Feature(30, 21, 1, nullptr, "Set");
    CC5SpecObject::AddDataBlock(set, setData);
    CC5SpecObject* extension = tolerancing.Feature(11, 22, 1, nullptr, "CATTPSExtension");
    annot_test::SpecModel::Links(extension, "TPSSets", {30});
    CC5SpecObject* application = tolerancing.Feature(10, 20, 2, nullptr, "CATSpecXMan");
    annot_test::SpecModel::Objects(application, "ListOfExtensions", {extension});
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadGeometry = 0;
    o.ReadAnnotations = 1;
    CC5ProdApp app(path.c_str(), o);
    app.AdoptBlock(kCC5ProdTolerancing, tolerancing.Release());
    CC5SetLastError(0);
    app.Open(0);
    const std::unique_ptr<CC5ProdAsm> owned(app.GetRoot());
    EXPECT_EQ(CC5GetLastError(), c.error);
    EXPECT_EQ(app.GetBlock(kCC5ProdDrawing), nullptr);
    for (const CC5ProdScanEntry& e : app.GetScanLog()) {
      if (e.name == "CATDrwCont") {
        EXPECT_EQ(e.error, c.error);
      }
    }
  }
  CC5SetLastError(0);
}
