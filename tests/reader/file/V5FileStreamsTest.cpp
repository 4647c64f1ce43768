#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/V5FileBuilder.h"

using namespace test::v5;

namespace {

std::string Str(const unsigned char* p, int n) {
  return p == nullptr || n <= 0 ? std::string() : std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

Bytes Pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>('a' + i % 26);
  return b;
}

const Bytes kInline24 = Text("twenty-four inline bytes");

// Descriptors of this process open on that file, a removed one included (its
// link then reads "... (deleted)"); -1 where the system does not list them.
int DescriptorsOn(const std::string& file) {
  std::error_code ec;
  std::filesystem::directory_iterator fds("/proc/self/fd", ec);
  if (ec) return -1;
  int n = 0;
  for (const auto& fd : fds) {
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (!ec && (target == file || target == file + " (deleted)")) ++n;
  }
  return n;
}

// Directory indexes of the sample document.
enum : int {
  kAlpha = 4,        // 12 bytes in 3 blocks of 4
  kPropertySets,     // 0x03 + "CATPropertySets"
  kBeta,             // 0xC3 + "Beta"
  kPreview,          // 0x05 + "CATPreview"
  kPartId,           // storage record of the part container
  kPartData,         // "Cont_" stream of the part container
  kBig,              // 300 bytes
  kExact,            // 256 bytes
  kEmpty,            // 0 bytes
  kNoStreamId,       // storage record of a container without "Cont_" stream
  kLow,              // 0x1F + "Low"
  kSpace,            // " Space"
  kDel,              // 0x7F + "Del"
  kHigh,             // 0x80 + "High"
  kNameless,         // an empty name
  kEntries
};

// A document with plain streams, a container in its own "Cont_" stream, one
// with an identifier stream only, and inline containers of 24, 304 and 0 bytes.
std::vector<Stream> SampleDocument() {
  const std::vector<Container> containers = {
      {"CATPrtCont", Identifier(0x1c, 0x2b, 0x100, 0x0a0b0c0d)},
      {"CATNoStream", Identifier(5, 6, 7, 8)},
      {"CATInline", Identifier(1, 1, 1, 1), kInline24, true},
      {"CATBigInline", Identifier(2, 2, 2, 2), Pattern(304), true},
      {"CATZeroInline", Identifier(3, 3, 3, 3), Bytes{}, true},
  };
  std::vector<Stream> s = BookkeepingStreams(containers);
  s.push_back({"Alpha", Text("ABCDEFGHIJKL"), 4});
  s.push_back({"\x03" "CATPropertySets", Text("props")});
  s.push_back({"\xC3" "Beta", Text("beta")});
  s.push_back({"\x05" "CATPreview", Text("HEADpixels")});
  s.push_back({"1c_2b_100_a0b0c0d", StorageRecord(10, {{kPartData + 2, 2, "Cont_1c_2b_100_a0b0c0d"}})});
  s.push_back({"Cont_1c_2b_100_a0b0c0d", Text("part container bytes")});
  s.push_back({"Big", Pattern(300)});
  s.push_back({"Exact", Pattern(256)});
  s.push_back({"Empty", Bytes{}});
  s.push_back({"5_6_7_8", StorageRecord(11, {{40, 2, "Cont_5_6_7_8"}})});
  s.push_back({"\x1F" "Low", Text("l")});
  s.push_back({" Space", Text("s")});
  s.push_back({"\x7F" "Del", Text("d")});
  s.push_back({"\x80" "High", Text("h")});
  s.push_back({"", Text("n")});
  return s;
}

class V5FileStreamsTest : public ::testing::Test {
protected:
  std::string Write(const Bytes& bytes, const std::string& name = "doc.CATPart") {
    path = dir.File(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  int Open(Doc& d, const std::vector<Stream>& streams) {
    file = BuildDocument(streams, &layout);
    Write(file);
    return V5FileOpen(path.c_str(), &d.c, 1);
  }
  void OpenSample(Doc& d) {
    ASSERT_EQ(Open(d, SampleDocument()), 0);
    ASSERT_EQ(d.c.DirEntryCount, kEntries);
  }
  test::TempDir dir;
  std::string path;
  Bytes file;
  Layout layout;
};

}  // namespace

// Containers are listed under their own names: at their "Cont_" stream's
// number, or after the directory's streams when they carry inline data.
TEST_F(V5FileStreamsTest, StreamListAndNames) {
  Doc d;
  OpenSample(d);
  ASSERT_EQ(V5FileStreamCount(&d.c), kEntries + 2);
  ASSERT_EQ(d.c.StreamListCount, kEntries + 2);
  for (int i = 0; i < kEntries; ++i) EXPECT_EQ(d.c.StreamList[i], i == kPartData ? 0 : -1) << i;
  EXPECT_EQ(d.c.StreamList[kEntries], 2);
  EXPECT_EQ(d.c.StreamList[kEntries + 1], 3);
  EXPECT_EQ(d.c.Containers[1].DataStream, static_cast<std::int32_t>(0x80000001u));

  const struct {
    int stream;
    const char* name;
  } names[] = {
      {0, "CATIA1"},
      {kAlpha, "Alpha"},
      {kPropertySets, "_CATPropertySets"},
      {kBeta, "_Beta"},
      {kPreview, "_CATPreview"},
      {kPartId, "1c_2b_100_a0b0c0d"},
      {kPartData, "CATPrtCont"},
      {kNoStreamId, "5_6_7_8"},
      {kLow, "_Low"},
      {kSpace, " Space"},
      {kDel, "\x7F" "Del"},
      {kHigh, "_High"},
      {kNameless, "_"},
      {kEntries, "CATInline"},
      {kEntries + 1, "CATBigInline"},
  };
  for (const auto& n : names) {
    char buffer[kV5NameBufferSize];
    std::memset(buffer, 'Q', sizeof buffer);
    EXPECT_EQ(V5FileStreamName(n.stream, buffer, &d.c), 0);
    EXPECT_STREQ(buffer, n.name) << n.stream;
  }
  for (int outside : {-1, kEntries + 2}) {
    char buffer[kV5NameBufferSize];
    std::memset(buffer, 'Q', sizeof buffer);
    EXPECT_EQ(V5FileStreamName(outside, buffer, &d.c), 0);
    for (char c : buffer) ASSERT_EQ(c, 'Q') << outside;
  }
}

// Whole streams: directory streams gathered from their blocks, containers
// under their names, inline containers with one more zero byte.
TEST_F(V5FileStreamsTest, ReadStream) {
  Doc d;
  OpenSample(d);
  const struct {
    int stream;
    int result;
    std::string bytes;
    const char* name;  // null: the name buffer is left as it was
  } cases[] = {
      {kAlpha, 12, "ABCDEFGHIJKL", "Alpha"},
      {kPartData, 20, "part container bytes", "CATPrtCont"},
      {kPropertySets, 5, "props", "_CATPropertySets"},
      {kEntries, 24, Str(kInline24) + std::string(1, '\0'), "CATInline"},
      {kEntries + 1, 304, Str(Pattern(304)) + std::string(1, '\0'), "CATBigInline"},
      {-1, 0, "", nullptr},
      {kEntries + 2, 0, "", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stream);
    char name[kV5NameBufferSize] = "unchanged";
    unsigned char* data = reinterpret_cast<unsigned char*>(name);
    const int n = V5FileReadStream(k.stream, name, &data, &d.c);
    EXPECT_EQ(n, k.result);
    if (k.result > 0) {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(Str(data, static_cast<int>(k.bytes.size())), k.bytes);
      EXPECT_STREQ(name, k.name);
    } else {
      EXPECT_EQ(data, nullptr);
      EXPECT_STREQ(name, "unchanged");
    }
    if (data != reinterpret_cast<unsigned char*>(name)) std::free(data);
  }
  // An empty stream, and a null name pointer.
  unsigned char* data = nullptr;
  EXPECT_LE(V5FileReadStream(kEmpty, nullptr, &data, &d.c), 0);
  EXPECT_EQ(data, nullptr);
  std::free(data);
  EXPECT_EQ(V5FileReadStream(kBeta, nullptr, &data, &d.c), 4);
  EXPECT_EQ(Str(data, 4), "beta");
  std::free(data);
}

// Prefixes stop as soon as the maximum is read, across block boundaries.
TEST_F(V5FileStreamsTest, ReadStreamPrefix) {
  Doc d;
  OpenSample(d);
  const struct {
    int stream;
    int maximum;
    std::string bytes;  // the result is its length
  } cases[] = {
      {kAlpha, 5, "ABCDE"},  // 4 bytes of the first block, 1 of the second
      {kAlpha, 4, "ABCD"},
      {kAlpha, 9, "ABCDEFGHI"},
      {kAlpha, 100, "ABCDEFGHIJKL"},
      {kPartData, 4, "part"},
      {kEntries, 6, "twenty"},
      {kEntries, 100, Str(kInline24)},
      {kEmpty, 5, ""},
      {-1, 5, ""},
      {kEntries + 2, 5, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.stream << " " << k.maximum);
    unsigned char* data = nullptr;
    const int n = V5FileReadStreamPrefix(k.stream, nullptr, k.maximum, &data, &d.c);
    EXPECT_EQ(n, static_cast<int>(k.bytes.size()));
    if (n > 0) {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(Str(data, n), k.bytes);
      if (k.stream >= kEntries) {
        EXPECT_EQ(data[n], 0);
      }
    }
    std::free(data);
  }
  char name[kV5NameBufferSize] = "";
  unsigned char* data = nullptr;
  EXPECT_EQ(V5FileReadStreamPrefix(kPartData, name, 1, &data, &d.c), 1);
  EXPECT_STREQ(name, "CATPrtCont");
  std::free(data);
}

// Small streams fit a 256-byte buffer; sizes come from the inline length or
// the directory stream.
TEST_F(V5FileStreamsTest, SmallStreamsAndSizes) {
  Doc d;
  OpenSample(d);
  const struct {
    int stream;
    int small;
    int size;
    std::string bytes;
  } cases[] = {
      {kAlpha, 12, 12, "ABCDEFGHIJKL"},
      {kExact, 256, 256, Str(Pattern(256))},
      {kBig, 0, 300, ""},
      {kEntries, 24, 24, Str(kInline24)},
      {kEntries + 1, -1, 304, ""},
      {kEmpty, 0, 0, ""},
      {-1, 0, 0, ""},
      {kEntries + 2, 0, 0, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stream);
    unsigned char buffer[kV5NameBufferSize] = {};
    EXPECT_EQ(V5FileReadSmallStream(k.stream, buffer, &d.c), k.small);
    EXPECT_EQ(Str(buffer, static_cast<int>(k.bytes.size())), k.bytes);
    EXPECT_EQ(V5FileStreamSize(k.stream, &d.c), k.size);
  }
}

// Raw reads at file offsets, and a stream's block chain.
TEST_F(V5FileStreamsTest, ReadAtAndBlocks) {
  Doc d;
  OpenSample(d);
  const std::vector<Block>& alpha = layout.blocks[kAlpha];
  ASSERT_EQ(alpha.size(), 3u);
  const std::int64_t size = static_cast<std::int64_t>(file.size());
  const struct {
    std::int64_t offset;
    int count;
    int result;
    std::string bytes;
  } cases[] = {
      {alpha[1].offset, 4, 1, "EFGH"},
      {alpha[0].offset, 4 + static_cast<int>(kBlockGap) + 2, 1, "ABCD\xEE\xEE\xEE\xEE" "EF"},
      {0, 7, 1, "V5_CFV2"},
      {size - 8, 7, 1, "CB__END"},
      {size - 2, 4, -1, ""},
      {size, 1, -1, ""},
      {size + 100, 1, -1, ""},
      {-1, 4, -1, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.offset);
    unsigned char* data = nullptr;
    EXPECT_EQ(V5FileReadAt(k.offset, k.count, &data, &d.c), k.result);
    if (k.result == 1) {
      EXPECT_EQ(Str(data, k.count), k.bytes);
    }
    std::free(data);
  }

  int count = -7;
  std::int64_t offsets[4] = {-7, -7, -7, -7};
  std::int32_t lengths[4] = {-7, -7, -7, -7};
  EXPECT_EQ(V5FileGetStreamBlocks(kAlpha, &count, offsets, lengths, 4, &d.c), 12);
  EXPECT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(offsets[i], alpha[static_cast<std::size_t>(i)].offset) << i;
    EXPECT_EQ(lengths[i], 4) << i;
  }
  EXPECT_EQ(offsets[3], -7);
  std::int64_t two[3] = {-7, -7, -7};
  std::int32_t twoLengths[3] = {-7, -7, -7};
  EXPECT_EQ(V5FileGetStreamBlocks(kAlpha, &count, two, twoLengths, 2, &d.c), 12);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(two[1], alpha[1].offset);
  EXPECT_EQ(two[2], -7);
  EXPECT_EQ(twoLengths[2], -7);
  count = -7;
  EXPECT_EQ(V5FileGetStreamBlocks(kEmpty, &count, offsets, lengths, 4, &d.c), 0);
  EXPECT_EQ(count, -7);
}

// What V5FileOpen makes of different files; a refused open leaves tables
// that V5FileClose frees.
TEST_F(V5FileStreamsTest, OpenResults) {
  std::vector<Stream> noCatia1 = BookkeepingStreams({{"CATPrtCont", Identifier(1, 2, 3, 4)}}, {false, {}});
  const struct {
    const char* label;
    Bytes bytes;
    int result;
  } cases[] = {
      {"document", BuildDocument(SampleDocument()), 0},
      {"no CATIA1", BuildDocument(noCatia1), -1},
      {"not a V5 file", Bytes(200, 'x'), -1},
      {"too short", Bytes(50, 0), -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    Write(k.bytes);
    Doc d;
    EXPECT_EQ(V5FileOpen(path.c_str(), &d.c, 1), k.result);
  }
  Doc missing;
  EXPECT_EQ(V5FileOpen(dir.File("absent.CATPart").c_str(), &missing.c, 1), -1);
}

// A scene-graph file stops after the directory: only plain streams, listed by
// their directory names.
TEST_F(V5FileStreamsTest, SceneGraphFile) {
  std::vector<Stream> streams = {
      {"SceneGraph", Text("xyz")},
      {"Cont_1c_2b_100_a0b0c0d", Text("cont")},
      {"\x05" "CATPreview", Text("HEADpix")},
  };
  Doc d;
  ASSERT_EQ(Open(d, streams), 2);
  EXPECT_EQ(d.c.DocumentType, 2);
  ASSERT_EQ(V5FileStreamCount(&d.c), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.c.StreamList[i], -1) << i;
  EXPECT_EQ(d.c.ContainerCount, 0);
  EXPECT_EQ(d.c.HeaderStream, -1);
  const char* expected[] = {"SceneGraph", "Cont_1c_2b_100_a0b0c0d", "_CATPreview"};
  for (int i = 0; i < 3; ++i) {
    char name[kV5NameBufferSize] = "";
    EXPECT_EQ(V5FileStreamName(i, name, &d.c), 0);
    EXPECT_STREQ(name, expected[i]);
  }
  unsigned char* data = nullptr;
  EXPECT_EQ(V5FileReadStream(1, nullptr, &data, &d.c), 4);
  EXPECT_EQ(Str(data, 4), "cont");
  std::free(data);
}

// init 1 returns the options to their defaults; close keeps them and empties
// everything else; the stream list can be dropped and rebuilt.
TEST_F(V5FileStreamsTest, InitCloseAndStreamList) {
  Write(BuildDocument(SampleDocument()));
  {
    Doc d;
    V5FileSetReadAnnotations(1, &d.c);
    ASSERT_EQ(V5FileOpen(path.c_str(), &d.c, 1), 0);
    EXPECT_EQ(V5FileGetReadAnnotations(&d.c), 0);
  }
  Doc d;
  V5FileSetReadAnnotations(1, &d.c);
  ASSERT_EQ(V5FileOpen(path.c_str(), &d.c, 0), 0);
  EXPECT_EQ(V5FileGetReadAnnotations(&d.c), 1);

  const std::vector<std::int32_t> list(d.c.StreamList, d.c.StreamList + d.c.StreamListCount);
  EXPECT_EQ(V5FileDropStreamList(&d.c), 0);
  EXPECT_EQ(d.c.StreamList, nullptr);
  EXPECT_EQ(d.c.DirEntryCount, kEntries);
  EXPECT_EQ(V5FileBuildStreamList(&d.c), 0);
  ASSERT_EQ(d.c.StreamListCount, static_cast<int>(list.size()));
  EXPECT_EQ(std::vector<std::int32_t>(d.c.StreamList, d.c.StreamList + d.c.StreamListCount), list);

  EXPECT_EQ(V5FileClose(&d.c), 0);
  EXPECT_EQ(V5FileGetReadAnnotations(&d.c), 1);
  EXPECT_EQ(d.c.DirEntryCount, 0);
  EXPECT_EQ(d.c.DirEntries, nullptr);
  EXPECT_EQ(d.c.StreamListCount, 0);
  EXPECT_EQ(d.c.StreamList, nullptr);
  EXPECT_EQ(d.c.ContainerCount, 0);
  EXPECT_EQ(d.c.Containers, nullptr);
  EXPECT_EQ(d.c.HeaderData, nullptr);
  EXPECT_EQ(d.c.IndexData, nullptr);
  EXPECT_EQ(d.c.DataData, nullptr);
  EXPECT_EQ(d.c.WidePath, nullptr);
  EXPECT_EQ(d.c.Path, nullptr);

  ASSERT_EQ(V5FileOpen(path.c_str(), &d.c, 1), 0);
  EXPECT_EQ(V5FileRelease(&d.c), 0);
  EXPECT_EQ(d.c.DirEntryCount, 0);
  EXPECT_EQ(d.c.Containers, nullptr);
}

// The preview image is the first stream listed as "?CATPreview" that holds
// more than 4 bytes, without those 4; the context is closed afterwards.
TEST_F(V5FileStreamsTest, ReadPreview) {
  const struct {
    const char* label;
    std::vector<Bytes> previews;
    int result;
    std::string image;
  } cases[] = {
      {"4 bytes", {Text("HEAD")}, -1, ""},
      {"image", {Text("HEADpixels")}, 6, "pixels"},
      {"4 bytes, then an image", {Text("HEAD"), Text("HEADpix")}, 3, "pix"},
      {"no preview", {}, -1, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    std::vector<Stream> streams = BookkeepingStreams({{"CATPrtCont", Identifier(1, 2, 3, 4)}});
    for (const Bytes& p : k.previews) streams.push_back({"\x05" "CATPreview", p});
    Write(BuildDocument(streams));
    Doc d;
    unsigned char* image = nullptr;
    EXPECT_EQ(V5FileReadPreview(path.c_str(), &image, &d.c), k.result);
    if (k.result > 0) {
      EXPECT_EQ(Str(image, k.result), k.image);
    }
    std::free(image);
    EXPECT_EQ(d.c.DirEntryCount, 0);
    EXPECT_EQ(d.c.StreamListCount, 0);
  }
  Doc d;
  unsigned char* image = nullptr;
  EXPECT_EQ(V5FileReadPreview(dir.File("absent.CATPart").c_str(), &image, &d.c), -1);
  std::free(image);
}

// Open and directory extent together; a failed open leaves an empty context.
TEST_F(V5FileStreamsTest, OpenExtent) {
  const Bytes good = BuildDocument(SampleDocument());
  const auto word = [&](std::size_t at) {
    return (static_cast<std::int64_t>(good[at]) << 24) | (good[at + 1] << 16) | (good[at + 2] << 8) | good[at + 3];
  };
  Write(good);
  {
    Doc d;
    std::int64_t out[4] = {};
    EXPECT_EQ(V5FileOpenExtent(path.c_str(), &d.c, out), 0);
    EXPECT_EQ(out[0], word(8));
    EXPECT_EQ(out[1], word(12));
    EXPECT_EQ(out[2], 76 + 4);
    EXPECT_EQ(out[3], static_cast<std::int64_t>(good.size()));
    EXPECT_EQ(out[0] + out[1], out[3]);
    EXPECT_EQ(d.c.DirEntryCount, kEntries);
  }
  std::vector<Stream> noCatia1 = BookkeepingStreams({{"CATPrtCont", Identifier(1, 2, 3, 4)}}, {false, {}});
  for (const Bytes& bad : {BuildDocument(noCatia1), Bytes(120, 'x')}) {
    Write(bad);
    Doc d;
    std::int64_t out[4] = {};
    EXPECT_LT(V5FileOpenExtent(path.c_str(), &d.c, out), 0);
    EXPECT_EQ(d.c.DirEntryCount, 0);
    EXPECT_EQ(d.c.DirEntries, nullptr);
    EXPECT_EQ(d.c.StreamList, nullptr);
    EXPECT_EQ(d.c.WidePath, nullptr);
    EXPECT_EQ(d.c.Path, nullptr);
  }
}

// Paths and companion name handed back into 256-byte buffers; a copied
// context shares the source's tables.
TEST_F(V5FileStreamsTest, PathsAndCopies) {
  Doc d;
  OpenSample(d);
  char* copy = V5FileCopyPath(&d.c);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy), path);
  std::free(copy);
  char buffer[kV5NameBufferSize];
  std::strcpy(buffer, "junk");
  EXPECT_EQ(V5FileGetPath(buffer, &d.c), 0);
  EXPECT_EQ(std::string(buffer), path);
  std::strcpy(buffer, "junk");
  EXPECT_EQ(V5FileGetCompanionName(buffer, &d.c), 0);
  EXPECT_STREQ(buffer, "junk");

  V5FileContext shared;
  V5FileInitContext(&shared, 0);
  EXPECT_EQ(V5FileCopyContext(&shared, &d.c), 0);
  EXPECT_EQ(shared.StreamList, d.c.StreamList);
  EXPECT_EQ(shared.Containers, d.c.Containers);
  EXPECT_EQ(V5FileStreamCount(&shared), kEntries + 2);
  V5FileInitContext(&shared, 0);  // forget the shared tables without freeing them

  Doc empty;
  EXPECT_EQ(V5FileCopyPath(&empty.c), nullptr);
  std::strcpy(buffer, "junk");
  EXPECT_EQ(V5FileGetPath(buffer, &empty.c), -1);
  EXPECT_STREQ(buffer, "");

  Doc named;
  ASSERT_EQ(V5FileBindPath(path.c_str(), "companion", &named.c), 0);
  EXPECT_EQ(V5FileGetCompanionName(buffer, &named.c), 0);
  EXPECT_STREQ(buffer, "companion");
  const std::string longName(300, 'n');
  Doc longCompanion;
  ASSERT_EQ(V5FileBindPath(path.c_str(), longName.c_str(), &longCompanion.c), 0);
  std::strcpy(buffer, "junk");
  EXPECT_EQ(V5FileGetCompanionName(buffer, &longCompanion.c), -1);
  EXPECT_STREQ(buffer, "");
  Doc longPath;
  longPath.c.Path = static_cast<char*>(std::malloc(longName.size() + 1));
  std::strcpy(longPath.c.Path, longName.c_str());
  std::strcpy(buffer, "junk");
  EXPECT_EQ(V5FileGetPath(buffer, &longPath.c), -1);
  EXPECT_STREQ(buffer, "");
}

// Reading from a document whose file has gone prints the open failure and
// gives 0 (-1 for raw reads).
TEST_F(V5FileStreamsTest, FileGoneAfterOpen) {
  Doc d;
  OpenSample(d);
  const std::string held = std::filesystem::canonical(path).string();
  std::filesystem::remove(path);
  unsigned char* data = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(V5FileReadStream(kAlpha, nullptr, &data, &d.c), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  EXPECT_EQ(data, nullptr);
  std::free(data);
  testing::internal::CaptureStdout();
  EXPECT_EQ(V5FileReadStreamPrefix(kAlpha, nullptr, 5, &data, &d.c), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  std::free(data);
  data = nullptr;
  unsigned char buffer[kV5NameBufferSize];
  testing::internal::CaptureStdout();
  EXPECT_EQ(V5FileReadSmallStream(kAlpha, buffer, &d.c), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  testing::internal::CaptureStdout();
  EXPECT_EQ(V5FileStreamSize(kAlpha, &d.c), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  EXPECT_EQ(V5FileReadAt(0, 4, &data, &d.c), -1);
  std::free(data);
  // The handle of the removed file was closed by the first of these reads.
  if (DescriptorsOn(held) >= 0) {
    EXPECT_EQ(DescriptorsOn(held), 0);
  }
}

// The context holds its document file open between operations, and each
// operation still reads the file its path names then: one rewritten in place
// or replaced reads as opening it anew would. Nothing stays open once the
// context is bound to another file or closed.
TEST_F(V5FileStreamsTest, HeldFileFollowsThePath) {
  Doc d;
  OpenSample(d);
  const std::string held = std::filesystem::canonical(path).string();
  if (DescriptorsOn(held) < 0) GTEST_SKIP() << "open descriptors are not listed here";
  EXPECT_EQ(DescriptorsOn(held), 1);
  const auto readAlpha = [&] {
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(kAlpha, nullptr, &data, &d.c);
    const std::string bytes = Str(data, n);
    std::free(data);
    return bytes;
  };
  EXPECT_EQ(readAlpha(), "ABCDEFGHIJKL");
  EXPECT_EQ(DescriptorsOn(held), 1);

  const std::vector<Block>& alpha = layout.blocks[kAlpha];
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(alpha[1].offset));
    f.write("wxyz", 4);
  }
  EXPECT_EQ(readAlpha(), "ABCDwxyzIJKL");

  Bytes replacement = file;
  for (std::size_t b = 0; b < alpha.size(); ++b)
    for (std::size_t i = 0; i < 4; ++i) replacement[alpha[b].offset + i] = static_cast<unsigned char>('0' + 4 * b + i);
  const std::string next = dir.File("next.CATPart");
  std::ofstream(next, std::ios::binary)
      .write(reinterpret_cast<const char*>(replacement.data()), static_cast<std::streamsize>(replacement.size()));
  std::filesystem::rename(next, path);
  EXPECT_EQ(readAlpha(), "0123456789:;");
  EXPECT_EQ(DescriptorsOn(held), 1);  // the new file only: the replaced one's handle is closed
  unsigned char* data = nullptr;
  EXPECT_EQ(V5FileReadAt(static_cast<std::int64_t>(alpha[2].offset), 4, &data, &d.c), 1);
  EXPECT_EQ(Str(data, 4), "89:;");
  std::free(data);

  const std::string other = Write(file, "other.CATPart");
  ASSERT_EQ(V5FileBindPath(other.c_str(), nullptr, &d.c), 0);
  EXPECT_EQ(DescriptorsOn(held), 0);
  EXPECT_EQ(V5FileReadDirectory(&d.c), 0);
  EXPECT_EQ(DescriptorsOn(std::filesystem::canonical(other).string()), 1);
  V5FileClose(&d.c);
  EXPECT_EQ(DescriptorsOn(std::filesystem::canonical(other).string()), 0);

  // A context that only read a file and failed holds nothing either.
  Doc failed;
  const std::string empty = Write(Bytes(50, 0), "short.CATPart");
  EXPECT_EQ(V5FileOpen(empty.c_str(), &failed.c, 1), -1);
  V5FileClose(&failed.c);
  EXPECT_EQ(DescriptorsOn(std::filesystem::canonical(empty).string()), 0);
}

// A file last written well before it is opened keeps the bytes its open read
// whole for the operations after (no read of the file per stream), as long as
// the file's size and times stay as they were: a write in place, a cut, or a
// replacement reads as opening the file anew would. A file written just before
// it is opened is read again by each operation.
TEST_F(V5FileStreamsTest, SettledFileBytesServeUntilTheFileChanges) {
  const auto readAlpha = [](Doc& d) {
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(kAlpha, nullptr, &data, &d.c);
    const std::string bytes = Str(data, n);
    std::free(data);
    return bytes;
  };
  const auto servedWhole = [](Doc& d) {
    const V5FileLease lease(&d.c);
    return lease.WholeBytes() != nullptr;
  };
  {
    Doc fresh;
    OpenSample(fresh);
    EXPECT_FALSE(servedWhole(fresh));
    EXPECT_EQ(readAlpha(fresh), "ABCDEFGHIJKL");
  }
  const auto settle = [&] {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  settle();
  Doc d;
  ASSERT_EQ(V5FileOpen(path.c_str(), &d.c, 1), 0);
  EXPECT_TRUE(servedWhole(d));
  EXPECT_EQ(readAlpha(d), "ABCDEFGHIJKL");
  EXPECT_TRUE(servedWhole(d));

  const std::vector<Block>& alpha = layout.blocks[kAlpha];
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(alpha[1].offset));
    f.write("wxyz", 4);
  }
  EXPECT_EQ(readAlpha(d), "ABCDwxyzIJKL");
  EXPECT_FALSE(servedWhole(d));

  // Opened again once settled; then cut short of the stream's last block.
  settle();
  Doc again;
  ASSERT_EQ(V5FileOpen(path.c_str(), &again.c, 1), 0);
  EXPECT_TRUE(servedWhole(again));
  EXPECT_EQ(readAlpha(again), "ABCDwxyzIJKL");
  std::filesystem::resize_file(path, alpha[2].offset + 2);
  unsigned char* data = nullptr;
  EXPECT_EQ(V5FileReadStream(kAlpha, nullptr, &data, &again.c), -1);
  EXPECT_EQ(data, nullptr);
  std::free(data);

  // Replaced under its name by a settled file of the same size.
  Bytes replacement = file;
  for (std::size_t b = 0; b < alpha.size(); ++b)
    for (std::size_t i = 0; i < 4; ++i) replacement[alpha[b].offset + i] = static_cast<unsigned char>('0' + 4 * b + i);
  Write(file);
  settle();
  Doc third;
  ASSERT_EQ(V5FileOpen(path.c_str(), &third.c, 1), 0);
  EXPECT_TRUE(servedWhole(third));
  const std::string next = dir.File("next.CATPart");
  std::ofstream(next, std::ios::binary)
      .write(reinterpret_cast<const char*>(replacement.data()), static_cast<std::streamsize>(replacement.size()));
  std::filesystem::last_write_time(next, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  std::filesystem::rename(next, path);
  EXPECT_EQ(readAlpha(third), "0123456789:;");
}

// Past the share of held handles, a context opens its file for each operation
// (and closes it before returning); a handle given back makes room for another.
TEST_F(V5FileStreamsTest, HeldHandlesAreBounded) {
  Doc first;
  OpenSample(first);
  const std::string held = std::filesystem::canonical(path).string();
  if (DescriptorsOn(held) < 0) GTEST_SKIP() << "open descriptors are not listed here";
  std::vector<std::unique_ptr<Doc>> more;
  for (int i = 0; i < kV5MaxKeptFiles + 3; ++i) {
    more.push_back(std::make_unique<Doc>());
    ASSERT_EQ(V5FileOpen(path.c_str(), &more.back()->c, 1), 0) << i;
  }
  EXPECT_EQ(DescriptorsOn(held), kV5MaxKeptFiles);
  const auto readAlpha = [](Doc& d) {
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(kAlpha, nullptr, &data, &d.c);
    const std::string bytes = Str(data, n);
    std::free(data);
    return bytes;
  };
  EXPECT_EQ(readAlpha(*more.back()), "ABCDEFGHIJKL");
  EXPECT_EQ(DescriptorsOn(held), kV5MaxKeptFiles);
  V5FileClose(&first.c);
  EXPECT_EQ(DescriptorsOn(held), kV5MaxKeptFiles - 1);
  EXPECT_EQ(readAlpha(*more.back()), "ABCDEFGHIJKL");
  EXPECT_EQ(DescriptorsOn(held), kV5MaxKeptFiles);
  more.clear();
  EXPECT_EQ(DescriptorsOn(held), 0);
}

// How long a file must have gone unwritten before the bytes an open read whole
// serve the operations after it follows the file's times: a time with a part
// below the second (a file system of fine times) settles within a fraction of
// a second, a time in whole seconds only after some seconds.
TEST_F(V5FileStreamsTest, SettlingFollowsTheFileTimes) {
  Doc first;
  OpenSample(first);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto second = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  const struct {
    long long seconds;  // before the current whole second
    long nanoseconds;
    bool served;
  } cases[] = {
      {1, 0, false},          // whole seconds, 1 to 2 s old
      {10, 0, true},          // whole seconds, 10 s old
      {2, 500000000, true},   // a fine time 1.5 to 2.5 s old
      {-5, 250000000, false}, // a fine time in the future
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.seconds);
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(second - k.seconds);
    times[0].tv_nsec = times[1].tv_nsec = k.nanoseconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    if (k.nanoseconds != 0 && st.st_mtim.tv_nsec == 0) continue;  // a file system of whole seconds
    Doc d;
    ASSERT_EQ(V5FileOpen(path.c_str(), &d.c, 1), 0);
    const V5FileLease lease(&d.c);
    EXPECT_EQ(lease.WholeBytes() != nullptr, k.served);
  }
}

// A settled file above the size read whole by every open is read whole once
// its streams have been read one by one often enough: every stream reads the
// same before and after, and a write in place still reads as it is now.
TEST_F(V5FileStreamsTest, ManyStreamFileIsReadWholeOnceReadInPieces) {
  std::vector<Stream> streams = SampleDocument();
  constexpr int kMany = 600;
  const std::size_t each = 4096;
  for (int i = 0; i < kMany; ++i) {
    Bytes b(each);
    for (std::size_t j = 0; j < each; ++j) b[j] = static_cast<unsigned char>((i * 7 + j) % 251);
    streams.push_back({"S" + std::to_string(i), b});
  }
  Doc fresh;
  ASSERT_EQ(Open(fresh, streams), 0);
  // Its last write ahead of the clock: never settled while the test runs.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  ASSERT_GT(static_cast<std::int64_t>(file.size()), kV5WholeReadBytes);
  ASSERT_LE(static_cast<std::int64_t>(file.size()), kV5LastingReadBytes);
  const auto servedWhole = [](Doc& d) {
    const V5FileLease lease(&d.c);
    return lease.WholeBytes() != nullptr;
  };
  const auto readAll = [&](Doc& d) {
    for (int i = 0; i < kMany; ++i) {
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(kEntries + i, nullptr, &data, &d.c);
      const Bytes& wanted = streams[static_cast<std::size_t>(kEntries + i)].bytes;
      EXPECT_EQ(Str(data, n), Str(wanted)) << i;
      std::free(data);
    }
  };
  // Not settled: read by pieces throughout.
  readAll(fresh);
  EXPECT_FALSE(servedWhole(fresh));

  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  Doc d;
  ASSERT_EQ(V5FileOpen(path.c_str(), &d.c, 1), 0);
  readAll(d);
  EXPECT_TRUE(servedWhole(d));
  readAll(d);

  const std::vector<Block>& last = layout.blocks[static_cast<std::size_t>(kEntries + kMany - 1)];
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(last[0].offset));
    f.write("wxyz", 4);
  }
  unsigned char* data = nullptr;
  const int n = V5FileReadStream(kEntries + kMany - 1, nullptr, &data, &d.c);
  ASSERT_EQ(n, static_cast<int>(each));
  EXPECT_EQ(Str(data, 4), "wxyz");
  std::free(data);
  EXPECT_FALSE(servedWhole(d));
}
