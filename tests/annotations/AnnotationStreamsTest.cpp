// A part with the annotation set-up and one view closes with its three
// annotation streams, and the file reads back through the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/TestSupport.h"

using test::Bytes;

namespace {

// The first, second and third annotation streams; the group's geometry and
// B-rep streams stand before the third, as in CATIA-saved parts.
constexpr const char* kStream1 = "Cont_ad82fa52_550_4435e9a9_949";
constexpr const char* kStream2 = "Cont_ad82fa52_550_4435e9a9_94c";
constexpr const char* kGeometry = "Cont_ad82fa52_550_4435e9a9_951";
constexpr const char* kReleaseBlock = "Cont_ad82fa52_550_4435e9a9_953";
constexpr const char* kStream3 = "Cont_ad82fa52_550_4435e9a9_955";

// Writes a part of the release whose first annotation ran the set-up and got
// its view (what an annotation writer does first); the close result.
int WriteAnnotatedPart(int release, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp main;
  main.bodyType = 2;
  int result = module->InitializeCATPart(&main, static_cast<K7RV5Rx>(release));
  if (result == 0 && module->CreateV5File(const_cast<char*>(path.c_str()), false) > 0) {
    auto* part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    if (part != nullptr) {
      part->RunAnnotationSetup();
      const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
      part->AddTPSView(plane, false);
      part->m_annotationContainerFlag = 1;
    }
    result = part != nullptr ? module->CloseV5File(0) : -1;
  } else {
    result = -1;
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

// Every stream of the file by name (the first of a name), through the reader's
// directory as v5info lists it; empty when the directory does not read.
std::map<std::string, Bytes> ReadStreams(const std::string& path) {
  std::map<std::string, Bytes> streams;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileBindPath(path.c_str(), nullptr, &c) == 0 && V5FileReadDirectory(&c) >= 0) {
    std::FILE* file = V5FileOpenRead(&c);
    for (int i = 0; file != nullptr && i < c.DirEntryCount; ++i) {
      char* name = nullptr;
      unsigned char* data = nullptr;
      const int n = V5FileReadStreamData(file, i, &data, &c);
      if (V5FileNarrowName(c.DirEntries[i].Name, &name) >= 0 && name != nullptr && n >= 0 && !streams.count(name)) {
        streams[name] = n > 0 && data != nullptr ? Bytes(data, data + n) : Bytes();
      }
      std::free(name);
      std::free(data);
    }
    if (file != nullptr) std::fclose(file);
  }
  V5FileFreeContext(&c);
  return streams;
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

class AnnotationStreams : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

TEST_F(AnnotationStreams, AnnotatedPartClosesWithItsStreams) {
  struct Row {
    int release;
    std::size_t geometry;      // one default plane: 884 bytes at 11 as in saved parts; at 0 a
                               // third of the level-12 records (1229 bytes, 36 more than at 1)
    std::size_t releaseBlock;  // its B-rep stream: 309 bytes at 11 as in saved parts
  };
  for (const Row& row : {Row{0, 1341, 297}, Row{10, 1095, 301}, Row{11, 884, 309}, Row{18, 500, 405}}) {
    const int r = row.release;
    SCOPED_TRACE(r);
    const std::string path = out.File("a" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(WriteAnnotatedPart(r, path), 1);
    auto streams = ReadStreams(path);
    ASSERT_FALSE(streams.empty());
    for (const char* name : {kStream1, kStream2, kStream3, kGeometry, kReleaseBlock}) {
      ASSERT_TRUE(streams.count(name)) << name;
    }
    const Bytes& first = streams[kStream1];
    const Bytes& third = streams[kStream3];
    ASSERT_GT(first.size(), 130u);
    if (r == 0) {
      // "SPEC", its version byte and 0x82, then nine objects; "81FE" ends it.
      EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "SPEC");
      EXPECT_EQ(first[6], 0x81 + 9);
      EXPECT_EQ(first[first.size() - 2], 0x81);
      EXPECT_EQ(first.back(), 0xFE);
      EXPECT_EQ(third[6], 0x82);  // one object
    } else {
      // The header names the part's release: its version byte and build text.
      const std::string build = r == 10   ? "V5R20SP0HF0 built on 10-29-2009.20.00"
                                : r == 11 ? "V5R21SP0HF0 built on 04-14-2011.20.00"
                                          : "V5R28SP0HF0";
      const std::uint8_t version = r == 10 ? 0xA1 : r == 11 ? 0xA4 : 0xA7;
      const std::size_t end = 83 + build.size();
      // The byte block after the build text (E7 05 to V5R20, E7 04 from V5R21),
      // then from V5-6R2015 the four bytes of stream version 37, as the feature
      // containers of CATIA-saved files carry them (r28-cube/Cube.CATPart,
      // "CATProdCont" offset 0x5F: E7 04 "LS=0").
      const std::string tail = r == 10 ? std::string("\xE7\x05") : r == 11 ? std::string("\xE7\x04")
                                                                        : std::string("\xE7\x04LS=0", 6);
      const std::size_t types = end + tail.size() + 4;
      std::size_t count[3] = {0, 0, 0};
      int k = 0;
      for (const Bytes* stream : std::vector<const Bytes*>{&first, &streams[kStream2], &third}) {
        EXPECT_EQ(std::string(stream->begin(), stream->begin() + 4), "OSMX");
        EXPECT_EQ((*stream)[4], version);
        EXPECT_EQ((*stream)[82], build.size() + 1);
        EXPECT_EQ(std::string(stream->begin() + 83, stream->begin() + static_cast<std::ptrdiff_t>(end)), build);
        EXPECT_EQ(std::string(stream->begin() + static_cast<std::ptrdiff_t>(end),
                              stream->begin() + static_cast<std::ptrdiff_t>(end + tail.size())),
                  tail);
        // The string table's offset after them names its section.
        const std::uint32_t table = Le32(*stream, end + tail.size());
        ASSERT_LT(table + 1u, stream->size());
        EXPECT_EQ((*stream)[table], 0x7C);
        EXPECT_EQ((*stream)[table + 1], 0x02);
        // The type section, then the object count: to V5R20 the constant empty
        // section, from V5R21 (stream version 35) the descriptor table.
        if (r == 10) {
          EXPECT_EQ(Bytes(stream->begin() + static_cast<std::ptrdiff_t>(types),
                          stream->begin() + static_cast<std::ptrdiff_t>(types + 7)),
                    (Bytes{0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}));
          count[k] = types + 7;
        } else {
          EXPECT_EQ((*stream)[types], 0x7C);
          EXPECT_EQ((*stream)[types + 1], 0x0C);
          count[k] = types + Le32(*stream, types + 2);
        }
        ++k;
      }
      EXPECT_EQ(first[count[0]], 0x81 + 9);
      // One object; at V5R21 under the count 2 of the saved files' form.
      EXPECT_EQ(third[count[2]], r == 11 ? 0x83 : 0x82);
    }
    // The group's storage block and its empty member stream.
    EXPECT_EQ(streams["ad82fa52_550_4435e9a9_949"].size(), 570u);
    ASSERT_TRUE(streams.count("Cont_ad82fa52_550_4435e9a9_94f"));
    EXPECT_TRUE(streams["Cont_ad82fa52_550_4435e9a9_94f"].empty());
    const Bytes& geometry = streams[kGeometry];
    ASSERT_EQ(geometry.size(), row.geometry);
    EXPECT_EQ(geometry[0], 0x01);
    EXPECT_EQ(Le32(geometry, 1), row.geometry - 5);
    const Bytes& release = streams[kReleaseBlock];
    ASSERT_EQ(release.size(), row.releaseBlock);
    EXPECT_EQ(release[1], 0x00);
    EXPECT_EQ(release[2], 0x01);
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace

// At V5R21 the default container's stream is the 327-byte form of the 11 saved
// annotated V5R21 parts: one catalog manager, serial 2 under an object count of
// 2, its identifier, its two time words (the identifier's time), 03 80FFFFFFFF,
// five catalog links x, 1, 3, y, x + 1 (ours y + 1, 1, 3, y, y + 2), its 32-bit tag
// and 00; every other byte is the one all three saved contents hold.
TEST_F(AnnotationStreams, DefaultStreamAtV5R21IsTheSavedForm) {
  const std::string path = out.File("a11.CATPart");
  ASSERT_EQ(WriteAnnotatedPart(11, path), 1);
  auto streams = ReadStreams(path);
  ASSERT_TRUE(streams.count(kStream3));
  const Bytes& s = streams[kStream3];
  ASSERT_EQ(s.size(), 327u);
  struct Segment {
    std::size_t at;
    const char* hex;
  };
  const Segment fixed[] = {
      {0, "4F534D58A48200470000004E4F5448494E472D434E455854494E464F532D55706461746556657273696F6E2D53747265"
          "616D426C6F636B2D536166654561726C79426C6F636B2D5374726F6E674561726C792656355232315350304846302062"
          "75696C74206F6E2030342D31342D323031312E32302E3030E704110100007C0C0700000081837C046E0000007C056700"
          "0000007C063200000001043435EA02000000FE"},
      {180, "81"},
      {191, "0380FFFFFFFF7C07280000003681E8E018378681"},
      {212, "E8016F8182E8016F8184E8016F81"},
      {227, "E8016F81"},
      {232, "E8016F81FE"},
      {242, "00DE7C08150000007C090F00000001347C0A07000000FE7C0B0700000081FE7C02360000008512434154436174616C6F"
            "674D616E616765720F636174616C6F674D616E616765720D636174616C6F674C696E6B7301"},
      // Ours: the identifier and time words of our catalog manager, its links and tag.
      {163, "F6AD82FA52000005504435E9A900000957"},
      {181, "80A9E9354480A9E93544"},
      {237, "80D9190000"}};
  for (const Segment& segment : fixed) {
    const std::string hex = segment.hex;
    Bytes expected;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      expected.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    ASSERT_LE(segment.at + expected.size(), s.size());
    EXPECT_EQ(Bytes(s.begin() + static_cast<std::ptrdiff_t>(segment.at),
                    s.begin() + static_cast<std::ptrdiff_t>(segment.at + expected.size())),
              expected)
        << "at " << segment.at;
  }
  // The links x, y and x + 1: our manager's own three (y the lowest).
  EXPECT_GT(s[226], 0x84);
  EXPECT_EQ(s[211], s[226] + 1);
  EXPECT_EQ(s[231], s[226] + 2);
}
