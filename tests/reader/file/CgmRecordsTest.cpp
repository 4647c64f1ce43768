// The geometry record table: masked integers, type codes, CGM levels, and the
// "CGMGeom" stream parsed by level, byte order and record layout, with hostile
// streams refused or cut without overrun.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileValues.h"
#include "tests/reader/file/CgmStreamBuilder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CGM_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CGM_TEST_ASAN)
#define CGM_TEST_ASAN 1
#endif
#ifdef CGM_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using test::Bytes;
using test::cgm::Build;
using test::cgm::Ctx;
using test::cgm::Record;
using test::cgm::Stream;

}  // namespace

TEST(CgmValuesTest, MaskedIntegers) {
  struct Case {
    Bytes bytes;
    int used;
    std::uint32_t value;
  };
  const Case cases[] = {
      {{0x00}, 1, 0},
      {{0x05}, 1, 5},
      {{0x85}, 1, 5},
      {{0x0B, 0xC8}, 2, 200},
      {{0x18, 0x34, 0x12}, 3, 0x1234},
      {{0x48, 0x01, 0x02}, 3, 0x02000001},  // bits 0x08 and 0x40: bytes 0 and 3
      {{0x78, 0x01, 0x02, 0x03, 0x04}, 5, 0x04030201},
      {{0x78, 0x01, 0x02, 0x03}, -1, 0},  // four bytes announced, three left
      {{0x0B}, -1, 0},
      {{0x10}, -1, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t value = 0xDEAD;
    EXPECT_EQ(V5FileDecodeMaskedInt(c.bytes.data(), c.bytes.size(), &value), c.used) << int(c.bytes[0]);
    if (c.used > 0) {
      EXPECT_EQ(value, c.value) << int(c.bytes[0]);
    }
  }
  std::uint32_t value = 0;
  const unsigned char none[1] = {0x05};
  EXPECT_EQ(V5FileDecodeMaskedInt(none, 0, &value), -1);
  EXPECT_EQ(V5FileDecodeMaskedInt(nullptr, 4, &value), -1);
}

TEST(CgmValuesTest, StoredTypeCodes) {
  const std::pair<int, int> cases[] = {{2, 10},   {6, 14},   {14, 100}, {19, 105}, {22, 130}, {29, 155}, {35, 191},
                                       {39, 200}, {52, 231}, {64, 251}, {72, 304}, {73, 400}, {79, 406}, {83, 420},
                                       {91, 500}, {94, 511}, {97, 520}, {101, 525}, {0, -1},  {1, -1},   {7, -1},
                                       {30, -1},  {84, -1},  {102, -1}, {255, -1}};
  for (auto [code, type] : cases) EXPECT_EQ(V5FileMapCgmTypeCode(code), type) << code;
  // No stored code gives the helix, the old point set or the attribute type.
  for (int code = -1; code < 300; ++code) {
    const int type = V5FileMapCgmTypeCode(code);
    EXPECT_TRUE(type != 106 && type != 421 && type != 703) << code;
  }
}

TEST(CgmValuesTest, LevelOfVersionTexts) {
  struct Case {
    const char* text;
    int level;
  };
  const Case cases[] = {{"V5R18 V5R19", 21},        {"CATIA V5R19 then V5R18", 21},
                        {"nothing known", 0},       {"", 0},
                        {"CXR4", 6},                {"V2R0", 1},
                        {"V5R10", 12},              {"V5R9", 11},
                        {"www.3ds.com/2009Fall", 22}, {"2011Spring@3ds.com", 23},
                        {"2017Fall@3DExperience", 30}, {"  V5R19-JMA:112007", 21}};
  for (const Case& c : cases) {
    const auto* text = reinterpret_cast<const unsigned char*>(c.text);
    EXPECT_EQ(V5FileFindCgmLevel(text, std::strlen(c.text), static_cast<std::int64_t>(std::strlen(c.text))), c.level)
        << c.text;
  }
  const auto* text = reinterpret_cast<const unsigned char*>("V5R12");
  EXPECT_EQ(V5FileFindCgmLevel(text, 4, 5), -1);   // longer than available
  EXPECT_EQ(V5FileFindCgmLevel(text, 5, -1), -1);
  EXPECT_EQ(V5FileFindCgmLevel(text, 5, 4), 0);    // "V5R1" alone names no level
}

// The release tag written for release index r gives the CGM level 12 + r.
TEST(CgmValuesTest, ReleaseTagOfEveryReleaseIndexGivesItsLevel) {
  for (int r = 0; r <= 18; ++r) {
    const std::string hex = ConstantBlockHex(ConstantBlockId::ReleaseTag, r);
    ASSERT_FALSE(hex.empty()) << r;
    Bytes tag(hex.size() / 2);
    for (std::size_t i = 0; i < tag.size(); ++i) tag[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    EXPECT_EQ(V5FileFindCgmLevel(tag.data(), tag.size(), static_cast<std::int64_t>(tag.size())), 12 + r) << r;
  }
}

TEST(CgmValuesTest, LevelAndPlatformNames) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  const std::pair<int, const char*> levels[] = {{0, "Unknown version"},          {1, "Version 5 Release 0"},
                                                {4, "Version 5 Release 2 SP1"},  {5, "Version 5 Release 3"},
                                                {6, "Version 5 Release 4"},      {12, "Version 5 Release 10"},
                                                {22, "Version 5 Release 20"},    {30, "Version 5 Release 28"}};
  for (auto [level, name] : levels) {
    c.CgmLevel = level;
    EXPECT_STREQ(V5FileGetCgmLevelName(&c), name) << level;
  }
  const std::pair<int, const char*> platforms[] = {{0, "Unix"}, {1, "PC"}, {2, "Unknown"}, {-1, "Unknown"}};
  for (auto [platform, name] : platforms) {
    c.Platform = platform;
    EXPECT_STREQ(V5FileGetPlatformName(&c), name) << platform;
  }
}

namespace {

// A level-22 stream: a plane, a body, a line and a second body, tags ascending.
Stream Level22() {
  Stream s;
  s.level = 22;
  s.records = {{39, 1, Bytes(121, 0)}, {91, 3, {0x81, 0x8C, 0x05, 0x00, 0xD4, 0xEB}}, {14, 7, Bytes(48, 1)},
               {91, 9, {0x81, 0x87, 0x05, 0x00, 0xD4, 0xEB}}};
  return s;
}

}  // namespace

TEST(CgmStreamTest, Level22RecordsInTagOrder) {
  Ctx x;
  ASSERT_EQ(x.Parse(Build(Level22())), 0);
  EXPECT_EQ(x.c.CgmLevel, 22);
  EXPECT_EQ(x.c.Platform, 1);
  EXPECT_EQ(x.c.SwapBytes, 0);
  EXPECT_EQ(x.c.ModellerVersion, 11);
  ASSERT_EQ(x.c.RecordCount, 4);
  EXPECT_EQ(x.c.TailRecordCount, 0);
  const int types[] = {200, 500, 100, 500};
  const std::uint32_t tags[] = {1, 3, 7, 9};
  const int sizes[] = {121, 6, 48, 6};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(x.At(i).Type, types[i]) << i;
    EXPECT_EQ(x.At(i).Tag, tags[i]) << i;
    EXPECT_EQ(x.At(i).Size, sizes[i]) << i;
    EXPECT_EQ(x.At(i).Flags, 3) << i;
    EXPECT_EQ(x.At(i).ChildCount, 0) << i;
    EXPECT_EQ(x.At(i).Decoded, 0) << i;
  }
  EXPECT_EQ(x.At(1).Payload[1], 0x8C);
  EXPECT_EQ(x.At(1).Payload[6], 0);  // ten zeroed bytes after the payload
  ASSERT_EQ(x.c.Type500Count, 2);
  EXPECT_EQ(x.c.Type500Records[0], 1);
  EXPECT_EQ(x.c.Type500Records[1], 3);
  EXPECT_EQ(x.c.Type400Count, 0);
  ASSERT_EQ(x.c.IdListCount, 3);
  EXPECT_EQ(x.c.IdLists[0], 3);
  EXPECT_EQ(x.c.IdLists[1], 41);
  EXPECT_EQ(x.c.IdLists[2], 79);
  // The fourth double of the global block, then the third.
  EXPECT_EQ(x.c.ModelValueA, 1.0e7);
  EXPECT_EQ(x.c.ModelValueB, 0.001);
  EXPECT_EQ(CgmGetRecord(3, &x.c), x.c.Records[3]);
  EXPECT_EQ(CgmGetRecord(4, &x.c), nullptr);
  EXPECT_EQ(CgmGetRecord(-1, &x.c), nullptr);
  // A second call on a filled table does nothing.
  EXPECT_EQ(x.Parse(Build(Level22())), 0);
  EXPECT_EQ(x.c.RecordCount, 4);
}

TEST(CgmStreamTest, DescendingTagsAreSortedAndTheListsFollow) {
  Stream s = Level22();
  s.records = {{91, 9, {0x80}}, {73, 8, {}}, {39, 5, {}}, {91, 2, {0x80}}, {73, 1, {}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(x.c.RecordCount, 5);
  const std::uint32_t tags[] = {1, 2, 5, 8, 9};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(x.At(i).Tag, tags[i]);
  ASSERT_EQ(x.c.Type500Count, 2);
  EXPECT_EQ(x.c.Type500Records[0], 1);
  EXPECT_EQ(x.c.Type500Records[1], 4);
  ASSERT_EQ(x.c.Type400Count, 2);
  EXPECT_EQ(x.c.Type400Records[0], 0);
  EXPECT_EQ(x.c.Type400Records[1], 3);
}

TEST(CgmStreamTest, Level23TagsAreARunningSum) {
  Stream s;
  s.level = 23;
  // Deltas 10, 5 and -3 (complemented): tags 10, 15, 12.
  s.records = {{2, 10, {}}, {2, 5, {}}, {2, static_cast<std::uint32_t>(-3), {}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(x.c.RecordCount, 3);
  EXPECT_EQ(x.At(0).Tag, 10u);
  EXPECT_EQ(x.At(1).Tag, 12u);
  EXPECT_EQ(x.At(2).Tag, 15u);
  EXPECT_EQ(x.At(0).Type, 10);
}

// Tag deltas in every compact form, read in the stream's byte order: from
// level 24, and at level 23 for modeller version 30133, as stored.
TEST(CgmStreamTest, TagDeltasInEveryFormAndByteOrder) {
  struct Case {
    int level;
    int platform;
    std::uint16_t modellerVersion;
    std::vector<std::uint32_t> tags;  // in table order
  };
  // Deltas 10 (in the lead byte), 5 (one byte), -6 (one byte, complemented),
  // 0x0201 or 0x0102 (two bytes in the stream's order), 0x030201 (three bytes,
  // always little-endian), 1 or 0x01000000 (four bytes in the stream's order).
  const std::vector<std::uint32_t> stored = {9, 10, 15, 522, 197643, 197644};
  const std::vector<std::uint32_t> swapped = {9, 10, 15, 267, 197388, 16974604};
  const Case cases[] = {{23, 1, 11, stored},    {23, 0, 11, swapped}, {23, 0, 30133, stored},
                        {24, 0, 11, stored},    {28, 1, 11, stored}};
  for (const Case& k : cases) {
    Stream s;
    s.level = k.level;
    s.platform = k.platform;
    s.modellerVersion = k.modellerVersion;
    s.records = {{2, 0, Bytes(3, 1), 0x03, false, {0x28}},
                 {3, 0, Bytes(300, 2), 0x03, true, {0x04, 0x05}},
                 {4, 0, {}, 0x0B, false, {0x06, 0x05}},
                 {5, 0, Bytes(7, 4), 0x03, false, {0x08, 0x01, 0x02}},
                 {6, 0, Bytes(1, 5), 0x03, true, {0x0C, 0x01, 0x02, 0x03}},
                 {91, 0, {0x80}, 0x03, false, {0x10, 0x01, 0x00, 0x00, 0x00}}};
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0) << k.level << " " << k.platform;
    ASSERT_EQ(x.c.RecordCount, 6) << k.level << " " << k.platform;
    // Table order is tag order: the third record (tag 9) comes first.
    const int types[] = {12, 10, 11, 13, 14, 500};
    const int sizes[] = {0, 3, 300, 7, 1, 1};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(x.At(i).Tag, k.tags[static_cast<std::size_t>(i)]) << k.level << " " << k.platform << " " << i;
      EXPECT_EQ(x.At(i).Type, types[i]) << i;
      EXPECT_EQ(x.At(i).Size, sizes[i]) << i;
    }
    EXPECT_EQ(x.At(0).Flags, 0x0B);
    EXPECT_EQ(x.At(2).Payload[299], 2);
    EXPECT_EQ(x.At(5).Payload[0], 0x80);
    ASSERT_EQ(x.c.Type500Count, 1);
    EXPECT_EQ(x.c.Type500Records[0], 5);
  }
}

TEST(CgmStreamTest, TableEndsAtTheRecordAreaOrAByte80) {
  // N says 10, the area holds 2 records.
  Stream s = Level22();
  s.records.resize(2);
  s.count = 10;
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  EXPECT_EQ(x.c.RecordCount, 2);
  // A record starting with 0x80 ends the table.
  Stream t = Level22();
  Bytes stream = Build(t);
  Ctx y;
  const Bytes area = test::cgm::RecordArea(t, false);
  const std::size_t second = 129;  // the plane record: 8 header bytes and 121
  auto at = std::search(stream.begin(), stream.end(), area.begin(), area.end());
  ASSERT_NE(at, stream.end());
  *(at + static_cast<std::ptrdiff_t>(second)) = 0x80;
  ASSERT_EQ(y.Parse(stream), 0);
  EXPECT_EQ(y.c.RecordCount, 1);
}

TEST(CgmStreamTest, ByteOrderByPlatformAndLevel) {
  // First byte 0 and level 21: every word swapped.
  Stream s;
  s.level = 21;
  s.platform = 0;
  s.records = {{500, 0x01020304, {0x80}}, {100, 0x01020305, Bytes(3, 7)}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  EXPECT_EQ(x.c.Platform, 0);
  EXPECT_EQ(x.c.SwapBytes, 1);
  ASSERT_EQ(x.c.RecordCount, 2);
  EXPECT_EQ(x.At(0).Type, 500);
  EXPECT_EQ(x.At(0).Tag, 0x01020304u);
  EXPECT_EQ(x.At(1).Size, 3);
  EXPECT_EQ(x.c.ModelValueA, 1.0e7);
  // First byte 0 and level 24: the words before the modeller version swapped,
  // the rest as stored; the flag ends at 0.
  s.level = 24;
  s.modellerVersion = 0x1234;
  s.records = {{91, 4, {0x80}}, {14, 6, Bytes(3, 7)}};
  Ctx y;
  ASSERT_EQ(y.Parse(Build(s)), 0);
  EXPECT_EQ(y.c.SwapBytes, 0);
  EXPECT_EQ(y.c.ModellerVersion, 0x1234);
  ASSERT_EQ(y.c.RecordCount, 2);
  EXPECT_EQ(y.At(0).Tag, 4u);
  EXPECT_EQ(y.At(1).Tag, 10u);
  EXPECT_EQ(y.c.ModelValueB, 0.001);
  // First byte 1: nothing swapped.
  s.platform = 1;
  Ctx z;
  ASSERT_EQ(z.Parse(Build(s)), 0);
  EXPECT_EQ(z.c.SwapBytes, 0);
  EXPECT_EQ(z.At(1).Tag, 10u);
}

TEST(CgmStreamTest, HeaderFormsOfTheLaterLevels) {
  // Levels 25 to 30 skip their header blocks and read the records with a
  // running tag; an A8 record carries a 32-bit size; flags 0x0B add 2 bytes.
  for (int level : {25, 27, 28, 29, 30}) {
    Stream s;
    s.level = level;
    s.records = {{91, 2, {0x81, 0x15, 0x05, 0x00}}, {97, 5, Bytes(300, 9), 0x0B, true}};
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0) << level;
    EXPECT_EQ(x.c.CgmLevel, level);
    ASSERT_EQ(x.c.RecordCount, 2) << level;
    EXPECT_EQ(x.At(1).Tag, 7u);
    EXPECT_EQ(x.At(1).Size, 300);
    EXPECT_EQ(x.At(1).Payload[0], 9);
    EXPECT_EQ(x.At(1).Flags, 0x0B);
    EXPECT_EQ(x.c.IdListCount, 3) << level;
  }
}

TEST(CgmStreamTest, LevelsAndOptionsThatLeaveTheTableEmpty) {
  for (int level : {1, 5, 7}) {
    Stream s = Level22();
    s.level = level;
    Ctx x;
    EXPECT_EQ(x.Parse(Build(s)), 0) << level;
    EXPECT_EQ(x.c.CgmLevel, level);
    EXPECT_EQ(x.c.RecordCount, 0);
  }
  Ctx x;
  x.c.ReadGeometry = 0;
  EXPECT_EQ(x.Parse(Build(Level22())), 0);
  EXPECT_EQ(x.c.CgmLevel, 22);
  EXPECT_EQ(x.c.RecordCount, 0);
  // An unknown text is level 0, read with the oldest layout (no id list).
  Stream s;
  s.level = 0;
  s.text = "unknown";
  s.ids.clear();
  s.records = {{500, 3, {0x80}}};
  Ctx y;
  ASSERT_EQ(y.Parse(Build(s)), 0);
  EXPECT_EQ(y.c.CgmLevel, 0);
  ASSERT_EQ(y.c.RecordCount, 1);
  EXPECT_EQ(y.At(0).Type, 500);
  // N = 0: nothing after the id list is read.
  Stream empty = Level22();
  empty.records.clear();
  Ctx z;
  EXPECT_EQ(z.Parse(Build(empty)), 0);
  EXPECT_EQ(z.c.RecordCount, 0);
  EXPECT_EQ(z.c.IdListCount, 3);
}

TEST(CgmStreamTest, IdListKeptOnlyForASmallGraphicsStream) {
  Ctx x;
  x.c.CgrContSize = 21;
  ASSERT_EQ(x.Parse(Build(Level22())), 0);
  EXPECT_EQ(x.c.IdListCount, 0);
  EXPECT_EQ(x.c.IdLists, nullptr);
  EXPECT_EQ(x.c.RecordCount, 4);
}

TEST(CgmStreamTest, ProbeReadsOnlyTheLevel) {
  const Bytes stream = Build(Level22());
  V5FileContext c;
  V5FileInitContext(&c, 0);
  EXPECT_EQ(V5FileProbeCgmLevel(stream.data(), stream.size(), &c), 22);
  EXPECT_EQ(c.CgmLevel, 22);
  EXPECT_EQ(c.Platform, 1);
  EXPECT_EQ(c.RecordCount, 0);
  EXPECT_EQ(V5FileProbeCgmLevel(stream.data(), 12, &c), -1);  // the text cut short
  V5FileFreeContext(&c);
}

// Bounds of the counts and lengths a stream states.
TEST(CgmStreamTest, HostileCountsAndLengths) {
  struct Case {
    const char* what;
    Stream stream;
    int result;
  };
  std::vector<Case> cases;
  {
    Stream s = Level22();
    s.count = 0xFFFFFFFF;  // a masked N of 2^32 - 1 over four records
    cases.push_back({"huge N", s, 0});
  }
  {
    Stream s = Level22();
    s.ids.assign(5000, 1);  // fits: the ids are there
    cases.push_back({"long id list", s, 0});
  }
  for (const Case& c : cases) {
    Ctx x;
    EXPECT_EQ(x.Parse(Build(c.stream)), c.result) << c.what;
    EXPECT_EQ(x.c.RecordCount, 4) << c.what;
  }
  // An id count beyond the bytes left is refused before anything is allocated.
  {
    Stream s = Level22();
    s.records.clear();
    s.ids.clear();
    Bytes b = Build(s);
    const auto at = std::find(b.begin(), b.end(), 0x80);  // the id count 0
    ASSERT_NE(at, b.end());
    const Bytes huge = {0x78, 0xFF, 0xFF, 0xFF, 0xFF};
    b.erase(at);
    b.insert(at, huge.begin(), huge.end());
    Ctx x;
    EXPECT_EQ(x.Parse(b), -1);
  }
  // Record area and global block beyond the stream, summed in 64 bits.
  {
    const Stream s = Level22();
    Bytes b = Build(s);
    const Bytes area = test::cgm::RecordArea(s, false);
    const auto at = std::search(b.begin(), b.end(), area.begin(), area.end()) - b.begin();
    for (std::uint32_t g : {0xFFFFFFF0u, 0x10u}) {
      Bytes bad = b;
      for (int k = 0; k < 4; ++k) bad[static_cast<std::size_t>(at - 8 + k)] = static_cast<std::uint8_t>(g >> (8 * k));
      for (int k = 0; k < 4; ++k) bad[static_cast<std::size_t>(at - 4 + k)] = static_cast<std::uint8_t>(0xFFFFFFF0u >> (8 * k));
      Ctx x;
      EXPECT_EQ(x.Parse(bad), -1);
      EXPECT_EQ(x.c.RecordCount, 0);
    }
  }
  // A negative skip length S.
  {
    Bytes b = Build(Level22());
    const std::size_t s = 9 + 8;  // after the 8-byte text "2009Fall"
    for (int k = 0; k < 4; ++k) b[s + k] = 0xFF;
    Ctx x;
    EXPECT_EQ(x.Parse(b), -1);
  }
  // A record size beyond the stream.
  {
    Stream s = Level22();
    s.records.back().wideSize = true;
    Bytes b = Build(s);
    const Bytes area = test::cgm::RecordArea(s, false);
    const auto at = std::search(b.begin(), b.end(), area.begin(), area.end()) - b.begin();
    const std::size_t last = static_cast<std::size_t>(at) + 129 + 14 + 56;
    ASSERT_EQ(b[last], 0xA8);
    b[last + 6] = 0x7F;  // the size's high byte
    Ctx x;
    EXPECT_EQ(x.Parse(b), -1);
    EXPECT_EQ(x.c.RecordCount, 3);  // the records before it stay
  }
  // An attribute end past the stream is taken as the stream's end.
  {
    Stream s = Level22();
    s.attributeEnd = 0x7FFFFFF0;
    Ctx x;
    EXPECT_EQ(x.Parse(Build(s)), 0);
    EXPECT_EQ(x.c.RecordCount, 4);
  }
}

// Every cut of a stream parses or fails without reading past it.
TEST(CgmStreamTest, TruncatedStreams) {
  for (int level : {12, 21, 22, 23, 24, 25, 30}) {
    Stream s = Level22();
    s.level = level;
    if (level < 22) {
      for (Record& r : s.records) r.code = V5FileMapCgmTypeCode(r.code);
    }
    const Bytes full = Build(s);
    for (std::size_t n = 0; n < full.size(); ++n) {
      Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      Ctx x;
      const int result = x.Parse(cut);
      EXPECT_TRUE(result == 0 || result == -1);
      EXPECT_LE(x.c.RecordCount, 4);
    }
    Ctx x;
    EXPECT_EQ(x.Parse(full), 0) << level;
    EXPECT_EQ(x.c.RecordCount, 4) << level;
  }
}

// Decoded structures carved from the table's blocks: zeroed, 8-byte aligned,
// known as the table's; a heap allocation is not.
TEST(CgmStreamTest, DecodedStructuresAreCarvedFromTheTablesBlocks) {
  Ctx x;
  ASSERT_EQ(x.Parse(Build(Level22())), 0);
  void* first = CgmCarveDecoded(&x.c, 20);
  void* second = CgmCarveDecoded(&x.c, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % 8, 0u);
  const auto* bytes = static_cast<const unsigned char*>(first);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(bytes[k], 0) << k;
  EXPECT_TRUE(CgmInBlocks(&x.c, first));
  EXPECT_TRUE(CgmInBlocks(&x.c, second));
  EXPECT_TRUE(CgmInBlocks(&x.c, x.c.Records[0]->Payload));
  void* heap = std::malloc(8);
  EXPECT_FALSE(CgmInBlocks(&x.c, heap));
  std::free(heap);
  EXPECT_EQ(CgmCarveDecoded(nullptr, 8), nullptr);
  // Many structures take new blocks as the first fills.
  for (int k = 0; k < 2000; ++k) ASSERT_NE(CgmCarveDecoded(&x.c, 48), nullptr) << k;
}

// Under AddressSanitizer a read past a payload's ten zero bytes, or past a
// carved structure, lands on poisoned bytes although the pieces share a block.
TEST(CgmStreamTest, BytesPastACarvedPieceArePoisoned) {
#ifndef CGM_TEST_ASAN
  GTEST_SKIP() << "needs AddressSanitizer";
#else
  Ctx x;
  ASSERT_EQ(x.Parse(Build(Level22())), 0);
  for (int i = 0; i < x.c.RecordCount; ++i) {
    const unsigned char* payload = x.At(i).Payload;
    const std::size_t kept = std::size_t(x.At(i).Size) + 10;
    EXPECT_EQ(__asan_region_is_poisoned(const_cast<unsigned char*>(payload), kept), nullptr) << i;
    EXPECT_TRUE(__asan_address_is_poisoned(payload + kept)) << i;
  }
  auto* carved = static_cast<unsigned char*>(CgmCarveDecoded(&x.c, 20));
  ASSERT_NE(carved, nullptr);
  EXPECT_EQ(__asan_region_is_poisoned(carved, 20), nullptr);
  EXPECT_TRUE(__asan_address_is_poisoned(carved + 20));
#endif
}

// Arrays a decoded structure owns: carved zeroed and 8-byte aligned from the
// table's blocks, a large one in a block of its own; outside the loader's
// decoding step they are the heap's.
TEST(CgmStreamTest, DecodedArraysAreCarvedFromTheTablesBlocks) {
  Ctx x;
  ASSERT_EQ(x.Parse(Build(Level22())), 0);
  const std::size_t sizes[] = {1, 24, 4096, 64 * 1024, 64 * 1024 + 1, 300000};
  for (const std::size_t size : sizes) {
    auto* array = static_cast<unsigned char*>(CgmCarveArray(&x.c, size));
    ASSERT_NE(array, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array) % 8, 0u) << size;
    EXPECT_TRUE(CgmInBlocks(&x.c, array)) << size;
    EXPECT_TRUE(CgmInBlocks(&x.c, array + size - 1)) << size;
    bool zero = true;
    for (std::size_t k = 0; k < size; ++k) zero = zero && array[k] == 0;
    EXPECT_TRUE(zero) << size;
#ifdef CGM_TEST_ASAN
    EXPECT_EQ(__asan_region_is_poisoned(array, size), nullptr) << size;
    if (size <= 64 * 1024) {
      EXPECT_TRUE(__asan_address_is_poisoned(array + ((size + 7) & ~std::size_t{7}))) << size;
    }
#endif
  }
  EXPECT_EQ(CgmCarveArray(nullptr, 8), nullptr);
  // Outside the loader's decoding step: zeroed heap memory, freed by its owner.
  auto* heap = static_cast<double*>(CgmNewDecodedArray(3, sizeof(double)));
  ASSERT_NE(heap, nullptr);
  EXPECT_FALSE(CgmInBlocks(&x.c, heap));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(heap[k], 0.0) << k;
  CgmFreeDecodedArray(heap);
  EXPECT_EQ(CgmNewDecodedArray(static_cast<std::size_t>(-1) / 4, 8), nullptr);
  // The types whose structures own only such arrays, or none.
  for (const CgmRecordType type : {10, 11, 14, 120, 150, 160, 191, 192, 193, 200, 500, 502, 512, 520, 521})
    EXPECT_TRUE(CgmCarvesArrays(type)) << type;
  for (const CgmRecordType type : {130, 170, 216, 231, 304, 401}) EXPECT_FALSE(CgmCarvesArrays(type)) << type;
}

namespace {

// Gives the record a heap copy of its payload, as a table built by hand has.
void MovePayloadToHeap(CgmRecord* record) {
  auto* bytes = static_cast<unsigned char*>(std::malloc(std::size_t(record->Size) + 1));
  ASSERT_NE(bytes, nullptr);
  std::memcpy(bytes, record->Payload, std::size_t(record->Size));
  record->Payload = bytes;
  record->InBlock = static_cast<std::uint8_t>(record->InBlock & ~kCgmInBlockPayload);
}

}  // namespace

// The loader's decoding step marks a table whose records own nothing outside
// its blocks (those that do not decode included) and lists the few that do: freeing it frees those and the
// blocks. A decoding on the heap afterwards, in this table or another, takes
// the mark back, so that the table is freed record by record (the leak
// checker sees the heap structures go).
TEST(CgmStreamTest, LoadedTablesKnowWhatLiesOutsideTheirBlocks) {
  {
    Ctx x;
    ASSERT_EQ(x.Parse(Build(Level22())), 0);
    EXPECT_FALSE(CgmRecordsOnlyInBlocks(&x.c));
    V5FileDecodeLoadedRecords(&x.c);
    EXPECT_TRUE(CgmRecordsOnlyInBlocks(&x.c));
    EXPECT_EQ(x.c.OutsideCount, 0);
    ASSERT_NE(x.At(1).Data, nullptr);
    // Decoded again outside the loader's step: the structures are the heap's.
    CgmDecodeRecords(&x.c);
    EXPECT_FALSE(CgmRecordsOnlyInBlocks(&x.c));
    EXPECT_FALSE(CgmInBlocks(&x.c, x.At(1).Data));
  }
  {
    Ctx x;
    ASSERT_EQ(x.Parse(Build(Level22())), 0);
    MovePayloadToHeap(x.c.Records[2]);
    V5FileDecodeLoadedRecords(&x.c);
    EXPECT_TRUE(CgmRecordsOnlyInBlocks(&x.c));
    ASSERT_EQ(x.c.OutsideCount, 1);
    EXPECT_EQ(x.c.OutsideRecords[0], 2);
    EXPECT_TRUE(CgmInBlocks(&x.c, x.c.OutsideRecords));
    // Another table decoded on the heap takes the mark back as well.
    Ctx y;
    ASSERT_EQ(y.Parse(Build(Level22())), 0);
    CgmDecodeRecords(&y.c);
    EXPECT_FALSE(CgmRecordsOnlyInBlocks(&x.c));
  }
  {
    // Past a quarter of the records the list is dropped: the walk frees all.
    Ctx x;
    ASSERT_EQ(x.Parse(Build(Level22())), 0);
    MovePayloadToHeap(x.c.Records[0]);
    MovePayloadToHeap(x.c.Records[3]);
    V5FileDecodeLoadedRecords(&x.c);
    EXPECT_FALSE(CgmRecordsOnlyInBlocks(&x.c));
    EXPECT_EQ(x.c.OutsideCount, 0);
  }
  {
    // A record linked again after the step: its list grows onto the heap, the
    // mark goes, and the walk frees the list (the leak checker sees it go).
    Ctx x;
    ASSERT_EQ(x.Parse(Build(Level22())), 0);
    V5FileDecodeLoadedRecords(&x.c);
    ASSERT_TRUE(CgmRecordsOnlyInBlocks(&x.c));
    const std::uint32_t tags[5] = {x.At(0).Tag, x.At(2).Tag, 0, 0, 0};
    ASSERT_EQ(V5FileLinkCgmRecord(1, tags, &x.c), 0);
    EXPECT_FALSE(CgmRecordsOnlyInBlocks(&x.c));
    EXPECT_FALSE(CgmInBlocks(&x.c, x.At(1).Children));
  }
}

namespace {

// A malloc copy of a built stream, as the loader hands a stream buffer over.
unsigned char* MallocCopy(const Bytes& bytes) {
  auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size()));
  if (copy != nullptr) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

}  // namespace

// A stream buffer the table takes over: the payloads point into it and hold
// the bytes a copying parse gives, in the same table order; the table frees
// it with its records (a leak or a double free fails under the sanitizers).
TEST(CgmStreamTest, PayloadsReadInPlaceMatchTheCopiedOnes) {
  Stream unsorted = Level22();
  unsorted.records = {{91, 9, {0x81, 0x87, 0x05}}, {73, 8, {}}, {39, 5, Bytes(17, 3)}, {91, 2, {0x80}}, {14, 1, {1, 2}}};
  Stream level24;
  level24.level = 24;
  level24.records = {{2, 10, {9, 8, 7}}, {2, 5, {}}, {2, 4, Bytes(300, 5)}};
  const Stream streams[] = {Level22(), unsorted, level24};
  for (const Stream& s : streams) {
    const Bytes bytes = Build(s);
    Ctx copied;
    ASSERT_EQ(copied.Parse(bytes), 0);
    Ctx adopted;
    unsigned char* buffer = MallocCopy(bytes);
    ASSERT_NE(buffer, nullptr);
    const unsigned char* first = buffer;
    ASSERT_EQ(V5FileAdoptCgmStream(&buffer, bytes.size(), &adopted.c, true), 0) << s.level;
    EXPECT_EQ(buffer, nullptr) << s.level;
    EXPECT_EQ(adopted.c.CgmStreamBytes, first) << s.level;
    ASSERT_EQ(adopted.c.RecordCount, copied.c.RecordCount) << s.level;
    ASSERT_GT(adopted.c.RecordCount, 0) << s.level;
    for (int i = 0; i < adopted.c.RecordCount; ++i) {
      const CgmRecord& a = adopted.At(i);
      const CgmRecord& b = copied.At(i);
      EXPECT_EQ(a.Tag, b.Tag) << i;
      EXPECT_EQ(a.Type, b.Type) << i;
      ASSERT_EQ(a.Size, b.Size) << i;
      EXPECT_GE(a.Payload, first) << i;
      EXPECT_LE(a.Payload + a.Size, first + bytes.size()) << i;
      EXPECT_EQ(std::memcmp(a.Payload, b.Payload, static_cast<std::size_t>(a.Size)), 0) << i;
    }
    EXPECT_EQ(adopted.c.Type500Count, copied.c.Type500Count) << s.level;
    EXPECT_EQ(adopted.c.Type400Count, copied.c.Type400Count) << s.level;
  }
}

// The buffer stays the caller's when no record points into it: a table that
// exists already, a stream without records, a copying parse.
TEST(CgmStreamTest, AStreamBufferIsTakenOnlyWhenPayloadsPointIntoIt) {
  const Bytes bytes = Build(Level22());
  Ctx x;
  ASSERT_EQ(x.Parse(bytes), 0);
  unsigned char* again = MallocCopy(bytes);
  EXPECT_EQ(V5FileAdoptCgmStream(&again, bytes.size(), &x.c, true), 0);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(x.c.CgmStreamBytes, nullptr);
  std::free(again);

  Stream empty = Level22();
  empty.records.clear();
  const Bytes none = Build(empty);
  Ctx y;
  unsigned char* buffer = MallocCopy(none);
  EXPECT_EQ(V5FileAdoptCgmStream(&buffer, none.size(), &y.c, true), 0);
  EXPECT_NE(buffer, nullptr);
  EXPECT_EQ(y.c.RecordCount, 0);
  std::free(buffer);

  Ctx z;
  unsigned char* copied = MallocCopy(bytes);
  EXPECT_EQ(V5FileAdoptCgmStream(&copied, bytes.size(), &z.c, false), 0);
  EXPECT_NE(copied, nullptr);
  EXPECT_EQ(z.c.RecordCount, 4);
  EXPECT_EQ(z.At(1).Payload[6], 0);  // a copy with its ten zero bytes
  std::free(copied);
}

// A stream cut inside a record: the records parsed before the cut stay in the
// table and still read their payloads from the buffer it took over.
TEST(CgmStreamTest, RecordsBeforeACutKeepTheBufferTheyPointInto) {
  Stream s = Level22();
  s.count = 4;
  Bytes bytes = Build(s);
  const Bytes area = test::cgm::RecordArea(s, false);
  auto at = std::search(bytes.begin(), bytes.end(), area.begin(), area.end());
  ASSERT_NE(at, bytes.end());
  // The third record's length byte names more bytes than the stream holds.
  const std::size_t third = 129 + 14;
  *(at + static_cast<std::ptrdiff_t>(third) + 3) = 0xFF;
  Ctx copied;
  const int expected = copied.Parse(bytes);
  Ctx adopted;
  unsigned char* buffer = MallocCopy(bytes);
  EXPECT_EQ(V5FileAdoptCgmStream(&buffer, bytes.size(), &adopted.c, true), expected);
  ASSERT_EQ(adopted.c.RecordCount, copied.c.RecordCount);
  if (adopted.c.RecordCount > 0) {
    EXPECT_EQ(buffer, nullptr);
    for (int i = 0; i < adopted.c.RecordCount; ++i)
      EXPECT_EQ(std::memcmp(adopted.At(i).Payload, copied.At(i).Payload, std::size_t(copied.At(i).Size)), 0) << i;
  }
  std::free(buffer);
}

// A stream read into a block of the table parses as a copy of it does; the
// block stays with the table only while payloads point into it (in place, a
// fresh table with records), else it is handed back at once. The cut stream's
// records before the cut keep theirs.
namespace {

// Level-22 streams to parse into memory the table may keep: with records,
// with a table made before, and without records.
struct KeptStreamCase {
  const char* name;
  Bytes bytes;
  bool tableBefore;
};
std::vector<KeptStreamCase> KeptStreamCases() {
  Stream empty = Level22();
  empty.records.clear();
  return {{"records", Build(Level22()), false},
          {"table made before", Build(Level22()), true},
          {"no records", Build(empty), false}};
}

}  // namespace

TEST(CgmStreamTest, AStreamBlockStaysOnlyWhilePayloadsPointIntoIt) {
  Stream cut = Level22();
  cut.count = 4;
  Bytes cutBytes = Build(cut);
  const Bytes area = test::cgm::RecordArea(cut, false);
  auto at = std::search(cutBytes.begin(), cutBytes.end(), area.begin(), area.end());
  ASSERT_NE(at, cutBytes.end());
  *(at + static_cast<std::ptrdiff_t>(129 + 14) + 3) = 0xFF;  // the third record runs past the stream
  std::vector<KeptStreamCase> cases = KeptStreamCases();
  cases.push_back({"cut", cutBytes, false});
  for (const KeptStreamCase& k : cases) {
    Ctx copied;
    const int expected = copied.Parse(k.bytes);
    Ctx x;
    if (k.tableBefore) {
      ASSERT_EQ(x.Parse(k.bytes), 0) << k.name;
    }
    const CgmRecord* firstBefore = x.c.RecordCount > 0 ? x.c.Records[0] : nullptr;
    unsigned char* block = CgmNewStreamBlock(&x.c, k.bytes.size());
    ASSERT_NE(block, nullptr) << k.name;
    ASSERT_TRUE(CgmInBlocks(&x.c, block)) << k.name;
    std::memcpy(block, k.bytes.data(), k.bytes.size());
    EXPECT_EQ(V5FileParseCgmStreamBlock(block, k.bytes.size(), &x.c), k.tableBefore ? 0 : expected) << k.name;
    ASSERT_EQ(x.c.RecordCount, copied.c.RecordCount) << k.name;
    if (k.tableBefore) {
      EXPECT_EQ(x.c.Records[0], firstBefore) << k.name;
    }
    const bool kept = kCgmPayloadsInPlace && !k.tableBefore && x.c.RecordCount > 0;
    EXPECT_EQ(CgmInBlocks(&x.c, block), kept) << k.name;
    for (int i = 0; i < x.c.RecordCount; ++i) {
      const CgmRecord& a = x.At(i);
      ASSERT_EQ(a.Size, copied.At(i).Size) << k.name << i;
      if (kept) {
        EXPECT_TRUE(a.Payload >= block && a.Payload + a.Size <= block + k.bytes.size()) << k.name << i;
      }
      EXPECT_EQ(std::memcmp(a.Payload, copied.At(i).Payload, std::size_t(a.Size)), 0) << k.name << i;
    }
  }
}

// A stream inside scratch memory someone else holds (a file's bytes read
// whole) parses as a copy of it does. The table shares the block while its
// payloads point into it (in place, a fresh table with records), and the
// block goes only when both owners have let it go, in either order.
TEST(CgmStreamTest, AStreamInSharedScratchGoesWithItsLastOwner) {
  constexpr std::size_t kLead = 40;  // the stream lies inside the block, as in a file
  for (const KeptStreamCase& k : KeptStreamCases()) {
    for (const bool tableFirst : {false, true}) {
      const std::string name = std::string(k.name) + (tableFirst ? ", table first" : ", block first");
      Ctx copied;
      const int expected = copied.Parse(k.bytes);
      auto x = std::make_unique<Ctx>();
      if (k.tableBefore) {
        ASSERT_EQ(x->Parse(k.bytes), 0) << name;
      }
      const std::size_t bytes = kLead + k.bytes.size() + 24;
      auto* scratch = static_cast<unsigned char*>(CgmTakeScratch(bytes));
      ASSERT_NE(scratch, nullptr) << name;
      std::memcpy(scratch + kLead, k.bytes.data(), k.bytes.size());
      EXPECT_EQ(V5FileParseCgmStreamInScratch(scratch, scratch + kLead, k.bytes.size(), &x->c),
                k.tableBefore ? 0 : expected)
          << name;
      ASSERT_EQ(x->c.RecordCount, copied.c.RecordCount) << name;
      const bool shared = kCgmPayloadsInPlace && !k.tableBefore && x->c.RecordCount > 0;
      EXPECT_EQ(CgmInBlocks(&x->c, scratch + kLead), shared) << name;
      const auto samePayloads = [&] {
        for (int i = 0; i < x->c.RecordCount; ++i) {
          const CgmRecord& a = x->At(i);
          ASSERT_EQ(a.Size, copied.At(i).Size) << name << i;
          if (shared) {
            EXPECT_TRUE(a.Payload >= scratch + kLead && a.Payload + a.Size <= scratch + kLead + k.bytes.size())
                << name << i;
          }
          EXPECT_EQ(std::memcmp(a.Payload, copied.At(i).Payload, std::size_t(a.Size)), 0) << name << i;
        }
      };
      samePayloads();
      if (tableFirst) {
        x.reset();
        CgmGiveScratch(scratch);
        continue;
      }
      CgmGiveScratch(scratch);
      if (shared) {
        // Still the table's: scratch of its size is another block.
        void* other = CgmTakeScratch(bytes);
        EXPECT_NE(other, scratch) << name;
        CgmGiveScratch(other);
      }
      samePayloads();
      x.reset();
    }
  }
}

// A block handed back leaves the table's other blocks where they are.
TEST(CgmStreamTest, ABlockHandedBackLeavesTheOthers) {
  Ctx x;
  void* first = CgmNewBlock(&x.c, 64);
  void* middle = CgmNewBlock(&x.c, 64);
  void* last = CgmNewBlock(&x.c, 64);
  ASSERT_TRUE(first != nullptr && middle != nullptr && last != nullptr);
  CgmDropBlock(&x.c, middle);
  EXPECT_TRUE(CgmInBlocks(&x.c, first));
  EXPECT_FALSE(CgmInBlocks(&x.c, middle));
  EXPECT_TRUE(CgmInBlocks(&x.c, last));
  int heap = 0;
  CgmDropBlock(&x.c, &heap);  // not one of the table's: nothing changes
  CgmDropBlock(&x.c, last);
  EXPECT_TRUE(CgmInBlocks(&x.c, first));
  EXPECT_FALSE(CgmInBlocks(&x.c, last));
}

// Scratch memory handed back is taken again by the next pass of about that
// size, as large tables link part after part.
TEST(CgmStreamTest, ScratchHandedBackIsTakenAgain) {
  void* first = CgmTakeScratch(300000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
  std::memset(first, 0xAB, 300000);
  CgmGiveScratch(first);
  void* second = CgmTakeScratch(299999);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, first);
  std::memset(second, 0xCD, 299999);
  CgmGiveScratch(second);
  CgmGiveScratch(nullptr);
  void* small = CgmTakeScratch(1);
  ASSERT_NE(small, nullptr);
  CgmGiveScratch(small);
}

// Of scratch blocks that fit alike, the one handed back last is taken first:
// its bytes were touched last.
TEST(CgmStreamTest, TheLatestOfEquallyFittingScratchIsTakenFirst) {
  // Blocks kept by earlier tables could fit better than the two below.
  CgmDropScratch();
  void* first = CgmTakeScratch(200000);
  void* second = CgmTakeScratch(200000);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CgmGiveScratch(first);
  CgmGiveScratch(second);
  void* again = CgmTakeScratch(200000);
  void* then = CgmTakeScratch(199999);
  EXPECT_EQ(again, second);
  EXPECT_EQ(then, first);
  CgmGiveScratch(again);
  CgmGiveScratch(then);
}

// A large part's blocks together pass 256 MiB; all of them are kept for the
// next part, and those whose pages the system may take back are written and
// read as before when taken again.
TEST(CgmStreamTest, BlocksOfALargePartAreAllKept) {
  CgmDropScratch();
  constexpr std::size_t kBlock = std::size_t{64} << 20;
  constexpr int kBlocks = 6;
  void* taken[kBlocks] = {};
  for (void*& block : taken) {
    block = CgmTakeScratch(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, kBlock);
  }
  for (void* block : taken) CgmGiveScratch(block);
  for (int k = kBlocks - 1; k >= 0; --k) {
    auto* again = static_cast<unsigned char*>(CgmTakeScratch(kBlock));
    EXPECT_EQ(again, taken[k]);
    std::memset(again, k, kBlock);
    EXPECT_EQ(again[0], k);
    EXPECT_EQ(again[kBlock / 2], k);
    EXPECT_EQ(again[kBlock - 1], k);
    taken[k] = again;
  }
  for (void* block : taken) CgmGiveScratch(block);
  CgmDropScratch();
}

// The table's slots lie in scratch memory given back with the table and taken
// again by the next; a table laid out by hand keeps its own slots, freed as
// before, and so does one whose slots a caller replaced.
TEST(CgmStreamTest, TableSlotsComeFromScratchAndGoBack) {
  Stream s = Level22();
  s.records.clear();
  for (std::uint32_t k = 0; k < 20000; ++k) s.records.push_back({14, 2 * k + 1, Bytes(k % 5, 7)});
  const Bytes bytes = Build(s);
  for (int round = 0; round < 3; ++round) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileParseCgmStream(bytes.data(), bytes.size(), &c), 0);
    ASSERT_EQ(c.RecordCount, 20000);
    EXPECT_NE(c.RecordsScratch, nullptr);
    EXPECT_EQ(static_cast<void*>(c.Records), c.RecordsScratch);
    EXPECT_EQ(c.Records[19999]->Tag, 39999u);
    EXPECT_EQ(c.Records[19999]->Size, 4);
    if (round == 2) {
      // A caller's own slots in place of the parser's: both are released.
      auto** own = static_cast<CgmRecord**>(std::calloc(1, sizeof(CgmRecord*)));
      ASSERT_NE(own, nullptr);
      c.Records = own;
      c.RecordCount = 1;
    }
    V5FileFreeCgmTable(&c);
    EXPECT_EQ(c.Records, nullptr);
    EXPECT_EQ(c.RecordsScratch, nullptr);
    EXPECT_EQ(c.RecordCount, 0);
    V5FileFreeContext(&c);
  }
  // Slots from malloc, as a table laid out by hand has them.
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.Records = static_cast<CgmRecord**>(std::calloc(2, sizeof(CgmRecord*)));
  ASSERT_NE(c.Records, nullptr);
  V5FileFreeCgmTable(&c);
  EXPECT_EQ(c.Records, nullptr);
  V5FileFreeContext(&c);
}

// The cursor's compact integers: each lead kind with its value bytes in both
// byte orders, complemented, and cut short; then every lead byte at every
// length agrees with V5FileDecodeCompactInt.
TEST(CgmCursorTest, CompactIntegersByLeadKind) {
  struct Case {
    Bytes bytes;
    int swap;
    bool ok;
    std::int32_t value;
    std::size_t used;
  };
  const Case cases[] = {
      {{0x14}, 0, true, 5, 1},
      {{0x16}, 0, true, -6, 1},
      {{0x04, 0xC8}, 0, true, 200, 2},
      {{0x06, 0xC8}, 1, true, -201, 2},
      {{0x08, 0x34, 0x12}, 0, true, 0x1234, 3},
      {{0x08, 0x34, 0x12}, 1, true, 0x3412, 3},
      {{0x0A, 0x01, 0x00}, 0, true, -2, 3},
      {{0x0C, 0x01, 0x02, 0x03}, 0, true, 0x030201, 4},
      {{0x0C, 0x01, 0x02, 0x03}, 1, true, 0x030201, 4},
      {{0x10, 0x78, 0x56, 0x34, 0x12}, 0, true, 0x12345678, 5},
      {{0x10, 0x78, 0x56, 0x34, 0x12}, 1, true, 0x78563412, 5},
      {{0x12, 0x00, 0x00, 0x00, 0x00}, 0, true, -1, 5},
      {{0x04}, 0, false, 0, 0},
      {{0x08, 0x34}, 0, false, 0, 0},
      {{0x0C, 0x01, 0x02}, 0, false, 0, 0},
      {{0x10, 0x01, 0x02, 0x03}, 1, false, 0, 0},
      {{}, 0, false, 0, 0},
  };
  for (const Case& t : cases) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    c.SwapBytes = t.swap;
    catv5::reader::CgmCursor in(t.bytes.data(), t.bytes.size(), &c);
    std::int32_t value = 0;
    ASSERT_EQ(in.Compact(&value, &c), t.ok) << int(t.bytes.empty() ? -1 : t.bytes[0]);
    if (!t.ok) {
      EXPECT_EQ(in.Position(), 0u);
      continue;
    }
    EXPECT_EQ(value, t.value) << int(t.bytes[0]);
    EXPECT_EQ(in.Position(), t.used) << int(t.bytes[0]);
  }
  for (int swap = 0; swap < 2; ++swap) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    c.SwapBytes = swap;
    for (int lead = 0; lead < 256; ++lead) {
      const unsigned char bytes[6] = {static_cast<unsigned char>(lead), 0x9A, 0x01, 0xFE, 0x55, 0x80};
      for (std::size_t length = 1; length <= 6; ++length) {
        std::int32_t expected = 0;
        const int used = V5FileDecodeCompactInt(bytes, &expected, length, &c);
        catv5::reader::CgmCursor in(bytes, length, &c);
        std::int32_t value = 0;
        ASSERT_EQ(in.Compact(&value, &c), used > 0) << lead << " " << length;
        if (used > 0) {
          EXPECT_EQ(value, expected) << lead << " " << length;
          EXPECT_EQ(in.Position(), std::size_t(used)) << lead << " " << length;
        }
      }
    }
  }
}
