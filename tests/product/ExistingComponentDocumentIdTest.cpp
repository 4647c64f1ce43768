// Link numbers, document identifiers and the lookups and texts of the product
// structure container for component files.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "SamplesDir.h"
#include "SessionSupport.h"
#include "TestSupport.h"
#include "product/ProductStructureContainer.h"

namespace {

const std::string kNoId(32, 'F');
// "CATProdCont", a zero byte, "CATFeatCont".
const std::string kPattern = std::string("CATProdCont") + '\0' + "CATFeatCont";

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

// 32 upper-case hex digits, not all "F".
bool ReadIdentifier(const std::string& id) {
  if (id.size() != 32 || id == kNoId) return false;
  for (char c : id) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string ScanOf(const std::string& path, bool foreign = false) {
  CProductSPEC spec("scan");
  spec.m_currentComponentPath = path;
  spec.m_nonV5 = foreign ? 1 : 0;
  spec.ScanComponentDocumentId();
  std::string id;
  return spec.GetCurrentDocumentIdentifier(id);
}

}  // namespace

// Link numbers run from 6; a known path keeps its number while the counter moves on.
TEST(ExistingComponentLinks, LinkNumbersFromSix) {
  CProductSPEC spec("links");
  EXPECT_EQ(spec.FindDocumentNumber("a.CATPart"), -1);
  EXPECT_EQ(spec.GetCurrentDocumentNumber(), -1);
  for (const char* path : {"a.CATPart", "b.cgr", "a.CATPart", "c.stp"}) {
    spec.m_currentComponentPath = path;
    spec.AllocateLinkNumber();
  }
  EXPECT_EQ(spec.FindDocumentNumber("a.CATPart"), 6);
  EXPECT_EQ(spec.FindDocumentNumber("b.cgr"), 7);
  EXPECT_EQ(spec.FindDocumentNumber("c.stp"), 9);
  EXPECT_EQ(spec.GetCurrentDocumentNumber(), 9);
  EXPECT_EQ(spec.FindDocumentNumber("A.CATPart"), -1);
  std::string id = "stale";
  EXPECT_EQ(spec.FindDocumentIdentifier(id, "a.CATPart"), "");
}

// A match whose pattern crosses the first 1000-byte border (offset 990) is
// found; the 16 bytes at P + 32 give the digits in file order.
TEST(ExistingComponentLinks, DocumentIdOfSyntheticFiles) {
  test::TempDir dir;
  std::string idBytes;
  for (int i = 0; i < 16; ++i) idBytes += static_cast<char>(0xA0 + i * 3);
  const std::string idText = "A0A3A6A9ACAFB2B5B8BBBEC1C4C7CACD";
  struct Case {
    const char* label;
    std::string bytes;
    std::string expected;
  };
  const std::string at990 = std::string(990, 'x') + kPattern + std::string(9, 'y') + idBytes + "tail";
  const Case cases[] = {
      {"at 990", at990, idText},
      {"at 0", kPattern + std::string(9, '\0') + idBytes, idText},
      {"no pattern", std::string(5000, 'z'), kNoId},
      {"id cut short", kPattern + std::string(9, 'y') + idBytes.substr(0, 15), kNoId},
      {"pattern cut short", kPattern.substr(0, 22), kNoId},
      {"empty", "", kNoId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = dir.File("c.CATPart");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(ScanOf(path), c.expected);
  }
  EXPECT_EQ(ScanOf(dir.File("gone.CATPart")), kNoId);
  // A foreign file is not opened: its identifier is "F" digits even when it holds the pattern.
  const std::string mesh = dir.File("m.cgr");
  WriteBytes(mesh, at990);
  EXPECT_EQ(ScanOf(mesh, true), kNoId);
  EXPECT_EQ(ScanOf(dir.File("missing.stp"), true), kNoId);
}

// A path keeps the identifier it got first.
TEST(ExistingComponentLinks, KnownPathKeepsItsIdentifier) {
  test::TempDir dir;
  const std::string path = dir.File("k.CATPart");
  CProductSPEC spec("keep");
  spec.m_currentComponentPath = path;
  spec.ScanComponentDocumentId();
  WriteBytes(path, kPattern + std::string(9, 'y') + std::string(16, '\x11'));
  spec.ScanComponentDocumentId();
  std::string id;
  EXPECT_EQ(spec.GetCurrentDocumentIdentifier(id), kNoId);
}

TEST(ExistingComponentLinks, DocumentIdOfWrittenPart) {
  test::TempDir dir;
  const std::string path = dir.File("w.CATPart");
  ASSERT_TRUE(test::WriteEmptyPart(18, path));
  EXPECT_TRUE(ReadIdentifier(ScanOf(path))) << ScanOf(path);
}

TEST(ExistingComponentLinks, DocumentIdOfSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* name : {"/Roger_frontwheelshaftcoupling.CATPart", "/r28-cube/Cube.CATPart"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadIdentifier(ScanOf(root + name))) << ScanOf(root + name);
  }
}

// Instance names count the used bases equal to the part number (or the base
// name); a foreign file's name always uses its base name.
TEST(ExistingComponentLinks, InstanceNameAndPlacementTexts) {
  CProductSPEC spec("names");
  for (const char* base : {"Part1", "Part1", "Part2"}) spec.NoteInstanceBase(base);
  spec.m_currentComponentPartNumber = "Part1";
  spec.m_currentComponentBaseName = "Part2";
  EXPECT_EQ(spec.CountInstanceName(), 2);
  EXPECT_EQ(spec.GetInstanceNameHex(), "50617274312E32");  // "Part1.2"
  spec.m_nonV5 = 1;
  EXPECT_EQ(spec.GetInstanceNameHex(), "50617274322E32");  // "Part2.2"
  spec.m_nonV5 = 0;
  spec.m_currentComponentPartNumber.clear();
  EXPECT_EQ(spec.CountInstanceName(), 1);
  EXPECT_EQ(spec.GetInstanceNameHex(), "50617274322E31");  // "Part2.1"
  spec.m_currentComponentBaseName = "part1";
  EXPECT_EQ(spec.CountInstanceName(), 0);

  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(CProductSPEC::EncodePlacementHex(identity), "E7E8E8E8E7E8E8E8E7E8E8E8");
  // Only the first three values of each row count: 2.0 in column 3 is left out.
  const double moved[16] = {-1, 0, 0, 2, 0, 1, 0, 2, 0, 0, 1, 2, 2, 0, 0, 1};
  EXPECT_EQ(CProductSPEC::EncodePlacementHex(moved), "E9E8E8E8E7E8E8E8E7E60000000000000040E8E8");
}
