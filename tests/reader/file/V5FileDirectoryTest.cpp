#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/V5FileBuilder.h"

namespace {

using test::v5::Block;
using test::v5::BuildFile;
using test::v5::Bytes;
using test::v5::Entry;
using test::v5::Set32;
using test::v5::Text;

class Reader {
public:
  Reader() { V5FileInitContext(&c, 0); }
  ~Reader() { V5FileFreeContext(&c); }
  V5FileContext c;
};

class V5FileDirectoryTest : public ::testing::Test {
protected:
  std::string Write(const Bytes& bytes, const std::string& name = "t.CATPart") {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Binds and reads the directory.
  int Open(Reader& r, const Bytes& bytes) {
    const std::string path = Write(bytes);
    EXPECT_EQ(V5FileBindPath(path.c_str(), nullptr, &r.c), 0);
    return V5FileReadDirectory(&r.c);
  }
  std::string Stream(Reader& r, int index, int* result = nullptr) {
    std::FILE* f = V5FileOpenRead(&r.c);
    EXPECT_NE(f, nullptr);
    unsigned char* data = nullptr;
    const int n = V5FileReadStreamData(f, index, &data, &r.c);
    std::fclose(f);
    if (result != nullptr) *result = n;
    std::string s;
    if (n > 0 && data != nullptr) s.assign(reinterpret_cast<char*>(data), static_cast<std::size_t>(n));
    if (n < 0) {
      EXPECT_EQ(data, nullptr);
    }
    std::free(data);
    return s;
  }
  test::TempDir dir;
};

std::string Name(const V5FileDirEntry& e) {
  char* narrow = nullptr;
  V5FileNarrowName(e.Name, &narrow);
  std::string s = narrow != nullptr ? narrow : "";
  std::free(narrow);
  return s;
}

}  // namespace

TEST_F(V5FileDirectoryTest, ShortAndBadHeaders) {
  Reader r;
  EXPECT_EQ(Open(r, Bytes(99, 0)), -2);
  Reader r2;
  Bytes hundred(100, 0);
  std::memcpy(hundred.data(), "V5_CFV2", 7);
  Set32(hundred, 8, 5000);
  Set32(hundred, 12, 10);
  EXPECT_EQ(Open(r2, hundred), -1);
  // D + E summed in 64 bits: large words cannot wrap past the size test.
  Set32(hundred, 8, 0x7FFFFFF0);
  Set32(hundred, 12, 0x7FFFFFF0);
  EXPECT_EQ(Open(r2, hundred), -1);
  Set32(hundred, 8, 0);
  Set32(hundred, 12, 10);
  EXPECT_EQ(Open(r2, hundred), -1);
  Set32(hundred, 8, 10);
  Set32(hundred, 12, 0xFFFFFFFF);
  EXPECT_EQ(Open(r2, hundred), -1);
  EXPECT_EQ(r2.c.DirEntryCount, 0);
  Reader none;
  EXPECT_EQ(V5FileBindPath(dir.File("absent").c_str(), "comp", &none.c), -1);
  EXPECT_STREQ(none.c.CompanionName, "comp");
}

TEST_F(V5FileDirectoryTest, EmptyDirectoryAndLowerCaseTag) {
  Bytes payload(40, 0);
  Reader r;
  EXPECT_EQ(Open(r, BuildFile({}, payload, 0, "catia_v5 cb0001")), 0);
  EXPECT_EQ(r.c.DirEntryCount, 0);
  Reader bad;
  EXPECT_EQ(Open(bad, BuildFile({}, payload, 0, "CATIA_V5 CB0002")), -1);
}

TEST_F(V5FileDirectoryTest, StreamsInBlockOrderAndMagicAtFour) {
  const Bytes payload = Text("aaaaaaaaaabbbbbbbbbbccccc0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  std::vector<Entry> entries = {
      {"Forward", 25, {{64, 10}, {74, 10}, {84, 5}}},
      {"Backward", 25, {{64, 10, 1}, {74, 10}, {84, 5}}},
      {"Empty87", 0, {{0, 0}}, 87},
      {"Empty86", 0, {}, 86},
      {"Overfull", 30, {{89, 20}, {109, 20}}},
      {"SceneGraph1", 3, {{64, 3}}},
  };
  for (std::size_t prefix : {std::size_t{0}, std::size_t{4}}) {
    Reader r;
    ASSERT_EQ(Open(r, BuildFile(entries, payload, prefix)), 0) << prefix;
    EXPECT_EQ(r.c.MagicOffset, prefix);
    ASSERT_EQ(r.c.DirEntryCount, 6);
    EXPECT_EQ(Name(r.c.DirEntries[0]), "Forward");
    EXPECT_EQ(r.c.StreamEntries[0].BlockCount, 3);
    EXPECT_EQ(r.c.StreamEntries[0].Blocks[0].word[1], 64u + prefix);
    EXPECT_EQ(Stream(r, 0), "aaaaaaaaaabbbbbbbbbbccccc");
    EXPECT_EQ(Stream(r, 1), "cccccbbbbbbbbbbaaaaaaaaaa");
    EXPECT_EQ(r.c.StreamEntries[2].BlockCount, 1);
    EXPECT_EQ(r.c.StreamEntries[3].BlockCount, 0);
    int n = 1;
    EXPECT_EQ(Stream(r, 2, &n), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Stream(r, 4, &n), "");  // the second block would overflow S
    EXPECT_EQ(n, -1);
    EXPECT_EQ(Stream(r, 99, &n), "");
    EXPECT_EQ(n, -1);
    EXPECT_EQ(r.c.DocumentType, -1);
    std::int64_t extent[4];
    ASSERT_EQ(V5FileReadDirectoryExtent(&r.c, extent), 0);
    EXPECT_EQ(extent[0], static_cast<std::int64_t>(64 + payload.size() + prefix));
    EXPECT_EQ(extent[2], 76 + 4);
  }
}

// Blocks that follow each other in chain order read as one run; the bytes
// come out the same whichever way the chain runs through the file.
TEST_F(V5FileDirectoryTest, RunsOfAdjacentBlocks) {
  // From the magic: 64 ten 'a', 74 ten 'b', 84 five 'c', 89 "0123456789".
  const Bytes payload = Text("aaaaaaaaaabbbbbbbbbbccccc0123456789");
  const std::vector<Entry> entries = {
      {"Backward", 25, {{84, 5, 1}, {74, 10}, {64, 10}}},  // listed last to first: one run
      {"TwoRuns", 25, {{74, 10}, {84, 5}, {64, 10}}},
      {"EmptyInside", 20, {{64, 10}, {0, 0}, {74, 10}}},
      {"Twice", 20, {{64, 10}, {64, 10}}},
      {"Tail", 8, {{87, 2}, {89, 6}}},
  };
  const struct {
    int stream;
    std::string whole;
    std::vector<std::pair<int, std::string>> prefixes;
  } cases[] = {
      {0, "aaaaaaaaaabbbbbbbbbbccccc", {{12, "aaaaaaaaaabb"}, {25, "aaaaaaaaaabbbbbbbbbbccccc"}}},
      {1, "bbbbbbbbbbccccc" "aaaaaaaaaa", {{12, "bbbbbbbbbbcc"}, {17, "bbbbbbbbbbcccccaa"}, {15, "bbbbbbbbbbccccc"}}},
      {2, "aaaaaaaaaabbbbbbbbbb", {{11, "aaaaaaaaaab"}}},
      {3, "aaaaaaaaaaaaaaaaaaaa", {{13, "aaaaaaaaaaaaa"}}},
      {4, "cc012345", {{1, "c"}, {3, "cc0"}}},
  };
  Reader r;
  ASSERT_EQ(Open(r, BuildFile(entries, payload)), 0);
  ASSERT_EQ(V5FileBuildStreamList(&r.c), 0);
  std::FILE* f = V5FileOpenRead(&r.c);
  ASSERT_NE(f, nullptr);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stream);
    EXPECT_EQ(Stream(r, k.stream), k.whole);
    unsigned char* data = nullptr;
    EXPECT_EQ(V5FileReadStream(k.stream, nullptr, &data, &r.c), static_cast<int>(k.whole.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), data != nullptr ? k.whole.size() : 0), k.whole);
    std::free(data);
    for (const auto& [maximum, bytes] : k.prefixes) {
      for (int through = 0; through < 2; ++through) {
        data = nullptr;
        const int got = through == 0 ? V5FileReadStreamPrefixData(f, k.stream, maximum, &data, &r.c)
                                     : V5FileReadStreamPrefix(k.stream, nullptr, maximum, &data, &r.c);
        EXPECT_EQ(got, static_cast<int>(bytes.size())) << maximum << " " << through;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), data != nullptr ? bytes.size() : 0), bytes);
        std::free(data);
      }
    }
  }
  std::fclose(f);
}

TEST_F(V5FileDirectoryTest, SceneGraphAndUnterminatedName) {
  const Bytes payload = Text("xyz");
  Entry named{"SceneGraph", 3, {{64, 3}}};
  named.nameTerminated = false;
  Reader r;
  EXPECT_EQ(Open(r, BuildFile({named}, payload)), 2);
  EXPECT_EQ(r.c.DocumentType, 2);
  EXPECT_EQ(Name(r.c.DirEntries[0]), "SceneGraph");
  EXPECT_EQ(Stream(r, 0), "xyz");
}

// Every entry's name is narrowed once while the directory is read: the low
// byte of each unit, up to the first unit whose low byte is 0. Stream names
// and lookups by name read that text.
TEST_F(V5FileDirectoryTest, NamesNarrowedOnce) {
  const Bytes payload = Text("abcdefgh");
  Bytes bytes = BuildFile({{"CATIA1", 2, {{64, 2}}}, {"Xy", 2, {{66, 2}}}, {"QRS", 2, {{68, 2}}}, {"", 2, {{70, 2}}}},
                          payload);
  // "Xy" gets a unit 0x4158 (low byte 'X'); "QRS" a middle unit 0x0100 (low byte 0).
  const auto patch = [&](const Bytes& units, std::size_t at, unsigned char high, unsigned char low) {
    const auto it = std::search(bytes.begin(), bytes.end(), units.begin(), units.end());
    ASSERT_NE(it, bytes.end());
    it[static_cast<std::ptrdiff_t>(2 * at)] = high;
    it[static_cast<std::ptrdiff_t>(2 * at + 1)] = low;
  };
  patch(Bytes{0, 'X', 0, 'y'}, 0, 0x41, 'X');
  patch(Bytes{0, 'Q', 0, 'R', 0, 'S'}, 1, 0x01, 0);
  Reader r;
  ASSERT_EQ(Open(r, bytes), 0);
  ASSERT_EQ(r.c.DirEntryCount, 4);
  const struct {
    const char* narrow;
    char16_t first;
    std::size_t units;
  } cases[] = {{"CATIA1", u'C', 6}, {"Xy", 0x4158, 2}, {"Q", u'Q', 3}, {"", 0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const V5FileDirEntry& e = r.c.DirEntries[i];
    ASSERT_NE(e.Narrow, nullptr);
    EXPECT_EQ(std::string(e.Narrow), cases[i].narrow);
    EXPECT_EQ(e.NarrowLength, std::strlen(cases[i].narrow));
    EXPECT_EQ(e.Name[0], cases[i].first);
    EXPECT_EQ(e.Name[cases[i].units], 0);
    std::string narrowed = "left over";
    V5FileNarrowNameInto(e.Name, narrowed);
    EXPECT_EQ(narrowed, cases[i].narrow);
    std::string scratch;
    EXPECT_EQ(V5FileEntryName(e, scratch), cases[i].narrow);
  }
  // An entry made without the narrowed text is narrowed from its units.
  V5FileDirEntry made{};
  made.Name = const_cast<char16_t*>(u"A\u4142C");
  std::string scratch;
  EXPECT_EQ(V5FileEntryName(made, scratch), "ABC");
}

// Names of every length up to three steps of eight units come out whole,
// wide and narrowed, each ending where it should, the last one too; a unit
// with a low byte of 0 ends the narrowed text wherever it stands.
TEST_F(V5FileDirectoryTest, NamesOfEveryLengthAndTheirEnds) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  std::vector<Entry> entries;
  for (std::size_t n = 0; n <= 24; ++n) entries.push_back({letters.substr(0, n), 2, {{64, 2}}});
  // Twelve units, one of them 0x0100 at unit 3, 8 or 11.
  for (const char* name : {"ABC#EFGHIJKL", "ABCDEFGH#JKL", "ABCDEFGHIJK#"}) entries.push_back({name, 2, {{64, 2}}});
  Bytes bytes = BuildFile(entries, Text("ab"));
  for (const char* name : {"ABC#EFGHIJKL", "ABCDEFGH#JKL", "ABCDEFGHIJK#"}) {
    Bytes units;
    for (const char* at = name; *at != 0; ++at) units.insert(units.end(), {0, static_cast<unsigned char>(*at)});
    const auto it = std::search(bytes.begin(), bytes.end(), units.begin(), units.end());
    ASSERT_NE(it, bytes.end());
    const auto hash = static_cast<std::ptrdiff_t>(std::strchr(name, '#') - name);
    it[2 * hash] = 0x01;
    it[2 * hash + 1] = 0;
  }
  Reader r;
  ASSERT_EQ(Open(r, bytes), 0);
  ASSERT_EQ(r.c.DirEntryCount, static_cast<int>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(k);
    const V5FileDirEntry& e = r.c.DirEntries[k];
    const std::string& stored = entries[k].name;
    const std::size_t hash = std::min(stored.find('#'), stored.size());
    EXPECT_EQ(std::string(e.Narrow), stored.substr(0, hash));
    EXPECT_EQ(e.NarrowLength, hash);
    for (std::size_t i = 0; i < stored.size(); ++i) {
      EXPECT_EQ(e.Name[i], i == hash ? char16_t{0x0100} : static_cast<char16_t>(stored[i])) << i;
    }
    EXPECT_EQ(e.Name[stored.size()], 0);
  }
}

// A directory of a few kilobytes and one past a mebibyte (which is counted
// before it is filled) read the same: every entry's name, size and blocks.
TEST_F(V5FileDirectoryTest, SmallAndLargeDirectoriesReadAlike) {
  const Bytes payload = Text("0123456789abcdef");
  for (const auto& [count, nameUnits] : {std::pair{30, 12}, std::pair{1800, 300}}) {
    SCOPED_TRACE(count);
    std::vector<Entry> entries;
    for (int k = 0; k < count; ++k) {
      std::string name = "S" + std::to_string(k) + "_";
      name.resize(static_cast<std::size_t>(nameUnits), static_cast<char>('a' + k % 26));
      // One, two or no blocks, the last at a different offset each.
      std::vector<Block> blocks;
      if (k % 3 != 2) blocks.push_back({64 + static_cast<std::uint32_t>(k % 8), 4});
      if (k % 3 == 1) blocks.push_back({72, 4});
      entries.push_back({name, static_cast<std::int32_t>(4 * blocks.size()), blocks, k % 3 == 2 ? 86u : 106u});
    }
    const Bytes bytes = BuildFile(entries, payload);
    if (count > 100) {
      ASSERT_GT(bytes.size(), std::size_t{1} << 20);
    }
    Reader r;
    ASSERT_EQ(Open(r, bytes), 0);
    ASSERT_EQ(r.c.DirEntryCount, count);
    for (int k = 0; k < count; ++k) {
      const V5FileDirEntry& e = r.c.DirEntries[k];
      const V5FileStreamEntry& s = r.c.StreamEntries[k];
      ASSERT_EQ(std::string(e.Narrow), entries[static_cast<std::size_t>(k)].name) << k;
      ASSERT_EQ(e.NameLength, static_cast<std::uint32_t>(2 * nameUnits + 2)) << k;  // with its NUL unit
      ASSERT_EQ(s.Size, entries[static_cast<std::size_t>(k)].size) << k;
      ASSERT_EQ(s.BlockCount, static_cast<std::int32_t>(entries[static_cast<std::size_t>(k)].blocks.size())) << k;
      for (int b = 0; b < s.BlockCount; ++b) {
        EXPECT_EQ(s.Blocks[b].word[1], entries[static_cast<std::size_t>(k)].blocks[static_cast<std::size_t>(b)].offset);
        EXPECT_EQ(s.Blocks[b].word[2], 4u);
      }
    }
    EXPECT_EQ(Stream(r, 0), "0123");
    EXPECT_EQ(Stream(r, 1), "123489ab");
  }
}

TEST_F(V5FileDirectoryTest, HostileBlocksAreRefused) {
  const Bytes payload = Text("0123456789");
  int n = 0;
  {
    // A block outside the file.
    Reader r;
    ASSERT_EQ(Open(r, BuildFile({{"Far", 5, {{0x10000, 5}}}}, payload)), 0);
    EXPECT_EQ(Stream(r, 0, &n), "");
    EXPECT_EQ(n, -1);
  }
  {
    // S far above the file size is never allocated.
    Reader r;
    ASSERT_EQ(Open(r, BuildFile({{"Huge", 0x7FFFFFFF, {{64, 0x7FFFFFFF}}}}, payload)), 0);
    EXPECT_EQ(Stream(r, 0, &n), "");
    EXPECT_EQ(n, -1);
  }
  {
    // A negative block length refuses the directory.
    Reader r;
    EXPECT_EQ(Open(r, BuildFile({{"Neg", 5, {{64, -3}, {64, 8}}}}, payload)), -1);
    EXPECT_EQ(r.c.DirEntryCount, 0);
  }
  {
    // Zero-length blocks: the chain ends with the file, not in an endless loop.
    Reader r;
    std::vector<Block> zeros(3, Block{64, 0});
    EXPECT_EQ(Open(r, BuildFile({{"Zero", 5, zeros}}, payload)), -1);
  }
  {
    // A name length past the file end.
    Bytes f = BuildFile({{"Name", 4, {{64, 4}}}}, payload);
    const std::size_t d = 64 + payload.size();
    Set32(f, d + 76 + 4 + 8 + 64, 0xFFFFFFF0u);
    Reader r;
    EXPECT_EQ(Open(r, f), -1);
  }
  {
    // n near 2^32 cannot wrap to a small skip.
    Bytes f = BuildFile({}, payload);
    Set32(f, 64 + payload.size() + 64, 0xFFFFFFF8u);
    Reader r;
    EXPECT_EQ(Open(r, f), -1);
    std::int64_t extent[4];
    EXPECT_EQ(V5FileReadDirectoryExtent(&r.c, extent), -1);
  }
  {
    // Blocks adding up to more than S: the whole stream is refused, while a
    // prefix stops at S whatever maximum is asked for.
    Reader r;
    ASSERT_EQ(Open(r, BuildFile({{"Over", 6, {{64, 4}, {70, 4}}}}, payload)), 0);
    EXPECT_EQ(Stream(r, 0, &n), "");
    EXPECT_EQ(n, -1);
    std::FILE* f = V5FileOpenRead(&r.c);
    ASSERT_NE(f, nullptr);
    for (const auto& [maximum, bytes] : {std::pair{5, "01236"}, {6, "012367"}, {100, "012367"}, {0, ""}}) {
      unsigned char* data = nullptr;
      const int got = V5FileReadStreamPrefixData(f, 0, maximum, &data, &r.c);
      EXPECT_EQ(got, static_cast<int>(std::strlen(bytes))) << maximum;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), data != nullptr ? got : 0), bytes);
      std::free(data);
    }
    std::fclose(f);
  }
  // Every truncation of a good file is refused or read without fault.
  const Bytes good = BuildFile({{"A", 10, {{64, 10}}}, {"B", 4, {{64, 4}}}}, payload);
  for (std::size_t cut = 0; cut < good.size(); cut += 7) {
    Reader r;
    const int result = Open(r, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_LT(result, 0) << cut;
  }
}

TEST_F(V5FileDirectoryTest, CodePagePathAndRebinding) {
  const Bytes file = BuildFile({{"Data", 4, {{64, 4}}}}, Text("abcd"));
  // Not UTF-8: bound through the 8-bit path.
  const std::string latin = Write(file, "\xE9t\xE9.CATPart");
  Reader r;
  ASSERT_EQ(V5FileBindPath(latin.c_str(), "first", &r.c), 0);
  EXPECT_EQ(r.c.WidePath, nullptr);
  ASSERT_NE(r.c.Path, nullptr);
  EXPECT_EQ(std::string(r.c.Path), latin);
  ASSERT_EQ(V5FileReadDirectory(&r.c), 0);
  EXPECT_EQ(Stream(r, 0), "abcd");
  // Binding again replaces the paths and the companion name; reading the
  // directory again replaces the entry arrays.
  const std::string utf8 = Write(file, "u.CATPart");
  ASSERT_EQ(V5FileBindPath(utf8.c_str(), "second", &r.c), 0);
  EXPECT_NE(r.c.WidePath, nullptr);
  EXPECT_EQ(r.c.Path, nullptr);
  EXPECT_STREQ(r.c.CompanionName, "second");
  ASSERT_EQ(V5FileReadDirectory(&r.c), 0);
  EXPECT_EQ(r.c.DirEntryCount, 1);
  EXPECT_EQ(Stream(r, 0), "abcd");
  // UTF-8 beyond ASCII: bound through its UTF-16 form, spelt back for the system.
  const std::string accented = Write(file, "caf\xC3\xA9.CATPart");
  ASSERT_EQ(V5FileBindPath(accented.c_str(), nullptr, &r.c), 0);
  ASSERT_NE(r.c.WidePath, nullptr);
  EXPECT_EQ(r.c.Path, nullptr);
  const std::u16string wide(r.c.WidePath);
  EXPECT_EQ(wide.substr(wide.size() - 12), u"caf\u00E9.CATPart");
  ASSERT_EQ(V5FileReadDirectory(&r.c), 0);
  EXPECT_EQ(Stream(r, 0), "abcd");
}

TEST_F(V5FileDirectoryTest, ChangedBytesNeverFault) {
  const Bytes good = BuildFile({{"A", 10, {{64, 6}, {70, 4}}}, {"B", 4, {{64, 4}}}, {"C", 0, {{0, 0}}, 90}},
                               Text("0123456789"));
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
      Bytes f = good;
      f[at] = value;
      Reader r;
      const int result = Open(r, f);
      if (result < 0) continue;
      std::FILE* file = V5FileOpenRead(&r.c);
      ASSERT_NE(file, nullptr);
      for (int i = 0; i < r.c.DirEntryCount; ++i) {
        unsigned char* data = nullptr;
        const int n = V5FileReadStreamData(file, i, &data, &r.c);
        EXPECT_LE(n, static_cast<int>(f.size()));
        if (n < 0) {
          EXPECT_EQ(data, nullptr);
        }
        std::free(data);
      }
      std::fclose(file);
    }
  }
}

namespace {

// Reads every directory entry and every stream of a file; returns the entry count.
int ReadAll(const std::string& path, std::vector<std::string>* names = nullptr, bool* nestedStore = nullptr) {
  Reader r;
  EXPECT_EQ(V5FileBindPath(path.c_str(), nullptr, &r.c), 0) << path;
  EXPECT_EQ(r.c.MagicOffset, 0);
  const int result = V5FileReadDirectory(&r.c);
  EXPECT_EQ(result, 0) << path;
  if (result != 0) return -1;
  std::FILE* f = V5FileOpenRead(&r.c);
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return -1;
  for (int i = 0; i < r.c.DirEntryCount; ++i) {
    const V5FileDirEntry& e = r.c.DirEntries[i];
    EXPECT_EQ(e.DirectoryId, static_cast<std::uint32_t>(i + 2)) << path << " " << i;
    EXPECT_TRUE(e.TagWord1 == 1 || e.TagWord1 == 2) << path << " " << i;
    EXPECT_EQ(static_cast<std::int32_t>(e.TagWord2), r.c.StreamEntries[i].Size) << path << " " << i;
    unsigned char* data = nullptr;
    const int n = V5FileReadStreamData(f, i, &data, &r.c);
    EXPECT_EQ(n, r.c.StreamEntries[i].Size) << path << " " << Name(e);
    if (n > 0) {
      EXPECT_NE(data, nullptr);
      const std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
      if (nestedStore != nullptr && bytes.find(std::string("V5_CFV2\0", 8)) != std::string::npos) *nestedStore = true;
    }
    std::free(data);
    if (names != nullptr) names->push_back(Name(e));
  }
  std::fclose(f);
  return r.c.DirEntryCount;
}

}  // namespace

TEST(V5FileSamplesTest, CatiaSavedFilesReadWhole) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const char* files[] = {"Roger_frontwheelshaftcoupling.CATPart", "Roger_rearwheelshaftcoupling.CATPart",
                         "Roger_breadboardplacementplate.CATPart", "Roger_Armbaserotationcollar.CATPart",
                         "r28-cube/Cube.CATPart", "r28-cube-assembly/Cube_Assembly.CATProduct",
                         "r28-cube-assembly/01_CATParts/Cube.CATPart",
                         "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart",
                         "r28-cube-assembly/01_CATParts/Parameters.CATPart"};
  for (const char* name : files) {
    const std::string path = root + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // Header facts of these files: D + E is the file size.
    Reader r;
    ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &r.c), 0);
    std::int64_t extent[4];
    ASSERT_EQ(V5FileReadDirectoryExtent(&r.c, extent), 0) << name;
    EXPECT_EQ(extent[0] + extent[1], extent[3]) << name;
    EXPECT_EQ(extent[3], static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::vector<std::string> names;
    bool nested = false;
    EXPECT_GT(ReadAll(path, &names, &nested), 0) << name;
    // Each CATPart holds a nested "V5_CFV2" store inside one of its streams.
    if (std::string(name).ends_with(".CATPart")) {
      EXPECT_TRUE(nested) << name;
    }
    // "SceneGraph" occurs only in a nested store, not in the outer directory.
    for (const std::string& n : names) EXPECT_NE(n, "SceneGraph") << name;
  }
}

TEST(V5FileSamplesTest, WrittenPartsReadWhole) {
  test::TempDir temp;
  test::TempDir out;
  CK7RSetTemporaryDir(temp.path().string().c_str());
  for (int release = 0; release <= 18; ++release) {
    std::string path = out.File("r" + std::to_string(release) + ".CATPart");
    ASSERT_TRUE(test::WriteEmptyPart(release, path)) << release;
    std::vector<std::string> names;
    EXPECT_GT(ReadAll(path, &names), 0) << release;
    EXPECT_NE(std::find(names.begin(), names.end(), "Format"), names.end()) << release;
  }
  CK7RSetTemporaryDir(nullptr);
}

// The check a prefix reader makes for what a full read would refuse: block
// lengths adding up to the stream's size, none negative, all inside the file.
TEST(V5FileStreamBlocksSoundTest, RefusesWhatAFullReadRefuses) {
  const struct {
    const char* what;
    std::int32_t size;
    std::vector<V5FileBlock> blocks;
    std::int64_t fileSize;
    bool sound;
  } cases[] = {
      {"two blocks covering the size", 300, {{{0, 100, 200, 0, 0}}, {{0, 400, 100, 0, 0}}}, 1000, true},
      {"an empty stream", 0, {}, 1000, true},
      {"blocks short of the size", 300, {{{0, 100, 200, 0, 0}}}, 1000, false},
      {"blocks past the size", 300, {{{0, 100, 200, 0, 0}}, {{0, 400, 200, 0, 0}}}, 1000, false},
      {"a block past the file's end", 300, {{{0, 900, 300, 0, 0}}}, 1000, false},
      {"a negative length", 300, {{{0, 100, 400, 0, 0}}, {{0, 600, 0xFFFFFF9Cu, 0, 0}}}, 1000, false},
      {"a stream larger than the file", 3000, {{{0, 0, 3000, 0, 0}}}, 1000, false},
      {"an unknown file size", 300, {{{0, 100, 300, 0, 0}}}, -1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    V5FileContext c;
    V5FileInitContext(&c, 0);
    V5FileStreamEntry stream{};
    stream.Size = k.size;
    std::vector<V5FileBlock> blocks = k.blocks;
    stream.BlockCount = static_cast<std::int32_t>(blocks.size());
    stream.Blocks = blocks.empty() ? nullptr : blocks.data();
    V5FileDirEntry entry{};
    c.DirEntryCount = 1;
    c.DirEntries = &entry;
    c.StreamEntries = &stream;
    EXPECT_EQ(V5FileStreamBlocksSound(k.fileSize, 0, &c), k.sound);
    EXPECT_FALSE(V5FileStreamBlocksSound(k.fileSize, 1, &c));
  }
  EXPECT_FALSE(V5FileStreamBlocksSound(1000, 0, nullptr));
}
