// Complete CGR files: the header block, the fixed streams, the scene data and
// "SurfacicReps" in the order of each release index, the stream directory read
// back through the reader's directory layer, and the flat files of V5R10/V5R11.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "cgr/CatV5CGR.h"
#include "cgr/CgrContainers.h"
#include "cgr/CgrFileLayout.h"
#include "cgr/CgrSave.h"
#include "core/platform/Platform.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileValues.h"
#include "tests/SessionSupport.h"

namespace {

using test::Bytes;

// Expected bytes, built field by field.
struct Expect {
  Bytes b;
  Expect& U8(int v) { return b.push_back(static_cast<std::uint8_t>(v)), *this; }
  Expect& LE32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Expect& BE32(std::uint32_t v) {
    for (int i = 3; i >= 0; --i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Expect& BE16(int v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  Expect& Hex(const char* hex) {
    for (std::size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2) {
      const char pair[3] = {hex[i], hex[i + 1], 0};
      U8(static_cast<int>(std::strtol(pair, nullptr, 16)));
    }
    return *this;
  }
  Expect& Zeros(std::size_t n) { return b.insert(b.end(), n, 0), *this; }
  Expect& Text(const char* t) {
    for (; *t != 0; ++t) U8(static_cast<unsigned char>(*t));
    return *this;
  }
  // A storage record's child: entry length, id, kind, name length, UTF-16BE name.
  Expect& Child(int id, int kind, const char* name) {
    const auto units = static_cast<std::uint32_t>(std::strlen(name) + 1);
    BE32(14 + 2 * units).BE32(static_cast<std::uint32_t>(id)).BE16(kind).BE32(2 * units);
    for (const char* c = name; *c != 0; ++c) BE16(static_cast<unsigned char>(*c));
    return BE16(0);
  }
};

Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
  if (at > b.size()) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
               b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + n)));
}
std::uint32_t ReadBE32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Release stamps by release index.
std::uint32_t Stamp(int r) {
  const std::uint32_t stamps[] = {1101050, 1101110, 1101240, 1101340, 1101430, 1101510, 1101610, 1101730, 1101860};
  return r <= 8 ? stamps[r] : 1101910u;
}
Bytes StampStream(int r, std::uint32_t word) { return Expect().U8(1).LE32(Stamp(r)).LE32(word).b; }
Bytes Describe1(int r) { return Expect().LE32(Stamp(r)).Hex("3600000007000000B1010B0108024F").b; }
Bytes HeaderMainData(int r) {
  Expect e;
  e.U8(0xFF).LE32(r >= 8 ? 62 : 58).Hex("C0157D45").U8(0).U8(1).Hex("CDCC4C3E0000803F").U8(1).Hex("0AD7A33C");
  e.U8(0).U8(r >= 8 ? 1 : 0).U8(1).Zeros(27).U8(0xFF).LE32(0);
  if (r >= 8) e.LE32(0);
  return e.b;
}
Bytes Header2Stream() {
  Expect e;
  e.U8(1).LE32(0).U8(0xFF).LE32(56).Hex("EE9B6E45").U8(0).U8(1).Hex("CDCC4C3E0000803F").U8(1).Hex("0AD7A33C");
  e.U8(0).U8(1).U8(1).Zeros(12).Hex("00002041").Hex("0000A041").Hex("0000F041").U8(0).U8(0xFF).LE32(0);
  return e.b;
}

// One expected directory entry.
struct Entry {
  const char* name;
  int kind;
  std::uint32_t lastWord;
  Bytes content;
};

const char* kSceneBytes = "scene data of the test";
const char* kSurfacicHex = "FF0E0000000102030405";

Bytes SceneBytes() { return Expect().Text(kSceneBytes).b; }
Bytes SurfacicBytes() { return Expect().Hex(kSurfacicHex).b; }

// The entries of the Part's tables, in index order, and the file order.
std::vector<Entry> Entries(int r, bool surfacic) {
  if (r == 2) {
    Expect root;
    root.BE32(132).BE32(2).BE32(4).Child(6, 2, "MAIN").Child(5, 2, "Describe").Child(4, 2, "Header").Child(3, 2,
                                                                                                       "SceneGraph");
    return {{".0dc130000ee9b6e45c5040000", 1, 2, root.b},
            {"SceneGraph", 2, 2, SceneBytes()},
            {"Header", 2, 2, Header2Stream()},
            {"Describe", 2, 2, Expect().Hex("0100000000").LE32(1101240).Hex("3600000007000000B1010B0108024F").b},
            {"MAIN", 2, 1218, Expect().Hex("0101000000").b}};
  }
  Expect root, describe, header, scene;
  root.BE32(132).BE32(2).BE32(4).Child(10, 1, "SceneGraph").Child(7, 1, "Header").Child(4, 1, "Describe");
  root.Child(3, 2, "MAIN");
  describe.BE32(88).BE32(4).BE32(2).Child(6, 2, "MainDataStream").Child(5, 2, "Describe");
  header.BE32(84).BE32(7).BE32(2).Child(9, 2, "MainDataStream").Child(8, 2, "Header");
  scene.BE32(surfacic ? 132 : 92).BE32(10).BE32(surfacic ? 3 : 2);
  if (surfacic) scene.Child(13, 2, "SurfacicReps");
  scene.Child(12, 2, "MainDataStream").Child(11, 2, "SceneGraph");
  std::vector<Entry> e = {{".0440a000083b46b45e1040000", 1, 2, root.b},
                          {"MAIN", 2, 2, StampStream(r, 1)},
                          {"Describe", 1, 4, describe.b},
                          {"Describe", 2, 4, StampStream(r, 0)},
                          {"MainDataStream", 2, 2, Describe1(r)},
                          {"Header", 1, 7, header.b},
                          {"Header", 2, 7, StampStream(r, 0)},
                          {"MainDataStream", 2, 2, HeaderMainData(r)},
                          {"SceneGraph", 1, 10, scene.b},
                          {"SceneGraph", 2, 10, StampStream(r, 0)},
                          {"MainDataStream", 2, surfacic ? 10u : 2478u, SceneBytes()}};
  if (surfacic) e.push_back({"SurfacicReps", 2, 2690, SurfacicBytes()});
  return e;
}

std::vector<int> FileOrder(int r, bool surfacic) {
  if (r == 2) return {1, 2, 3, 4, 0};
  if (r == 3) return {9, 10, 8, 6, 7, 5, 3, 4, 2, 1, 0};
  if (surfacic) return {3, 4, 2, 6, 7, 5, 9, 10, 11, 8, 1, 0};
  return {3, 4, 2, 6, 7, 5, 9, 10, 8, 1, 0};
}

std::uint32_t DirectoryLength(int r, bool surfacic) {
  if (r == 2) return 3072;
  if (r == 3) return 4096;
  return surfacic ? 2690 : 2478;
}

std::string NameOf(const V5FileDirEntry& e) {
  char* narrow = nullptr;
  V5FileNarrowName(e.Name, &narrow);
  std::string s = narrow != nullptr ? narrow : "";
  std::free(narrow);
  return s;
}

class Reader {
public:
  Reader() { V5FileInitContext(&c, 0); }
  ~Reader() { V5FileFreeContext(&c); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  Bytes Stream(int index) {
    std::FILE* f = V5FileOpenRead(&c);
    unsigned char* data = nullptr;
    const int n = f != nullptr ? V5FileReadStreamData(f, index, &data, &c) : -1;
    if (f != nullptr) std::fclose(f);
    Bytes out;
    if (n > 0 && data != nullptr) out.assign(data, data + n);
    std::free(data);
    return out;
  }
  V5FileContext c;
};

class CgrFileTest : public test::SessionTest {
protected:
  // A CGR document (handle style: not registered) of release r.
  std::unique_ptr<CCatV5CGR> Document(int r, bool surfacic, const std::string& name = "t.cgr") {
    path = out.File(name);
    auto doc = std::make_unique<CCatV5CGR>(path.c_str(), static_cast<K7RV5Rx>(r), false, false);
    EXPECT_EQ(doc->m_errorState, 0);
    if (surfacic) {
      doc->m_visualDataFlag = 1;
      doc->m_hexText = kSurfacicHex;
    }
    return doc;
  }
  // Writes the store with a scene writer that puts `scene` out, as the scene
  // writers do (running length and kept scene length), and closes the output.
  int WriteStore(CCatV5CGR& doc, const Bytes& scene) {
    doc.m_swap = 0;
    auto writer = [&] {
      const int n = doc.WriteBlock(scene.data(), scene.size());
      doc.m_runningLength += static_cast<std::uint32_t>(n);
      doc.m_sceneDataLength += static_cast<std::uint32_t>(n);
      return n;
    };
    int result = CgrWriteStoreHeader(doc, doc.m_cgrStore);
    if (result == 0) result = CgrWriteStoreStreams(doc, doc.m_cgrStore, writer, &doc.m_sceneDataLength) == 1 ? 0 : -1;
    if (result == 0) result = CgrWriteStoreDirectory(doc, doc.m_cgrStore);
    std::fclose(doc.m_output);
    doc.m_output = nullptr;
    return result;
  }
  std::string path;
};

}  // namespace

TEST_F(CgrFileTest, FlatStreamsOfTheHeaderAndDescribeByRelease) {
  struct Case {
    int r;
    int headerNumber;    // -1: nothing registered
    std::size_t headerBytes;
    int describeNumber;
    std::size_t describeBytes;
  };
  const Case cases[] = {{0, -1, 0, -1, 0}, {1, -1, 0, -1, 0}, {2, 0, 62, 1, 24}, {3, 9, 84, 5, 88}, {18, 9, 84, 5, 88}};
  for (const Case& c : cases) {
    auto doc = Document(c.r, false);
    CCGRHeader header;
    CCGRDescribe describe;
    ASSERT_EQ(header.BuildContent(*doc), 0);
    ASSERT_EQ(describe.BuildContent(*doc), 0);
    EXPECT_EQ(header.m_content.size(), 2 * c.headerBytes) << c.r;
    EXPECT_EQ(describe.m_content.size(), 2 * c.describeBytes) << c.r;
    if (c.headerNumber >= 0) {
      EXPECT_EQ(doc->FindContainer(ContainerRegistry::CgrStream, c.headerNumber), &header);
      EXPECT_EQ(doc->FindContainer(ContainerRegistry::CgrStream, c.describeNumber), &describe);
    } else {
      EXPECT_TRUE(doc->m_containerRegistries[static_cast<int>(ContainerRegistry::CgrStream)].empty());
    }
    // Nothing is written below release index 2.
    if (c.r < 2) {
      doc->m_swap = 0;
      EXPECT_EQ(doc->WriteCgrHeaderContainer(), 0);
      EXPECT_EQ(doc->WriteCgrDescribeContainer(), 0);
      EXPECT_EQ(doc->m_runningLength, 0u);
    }
  }
  // The main data of the header: 59 bytes up to release index 7, 63 from 8.
  for (int r : {3, 7, 8, 18}) {
    auto doc = Document(r, false);
    CCGRMainDataStream2 data;
    ASSERT_EQ(data.BuildContent(*doc), 0);
    EXPECT_EQ(data.m_content.size(), r <= 7 ? 118u : 126u);
  }
  // An invalid release index builds nothing.
  auto doc = Document(4, false);
  doc->m_cgrReleaseIndex = 19;
  CCGRMain main;
  EXPECT_EQ(main.BuildContent(*doc), -1);
  EXPECT_EQ(doc->WriteCgrMainContainer(), -1);
}

TEST_F(CgrFileTest, FlatLengths) {
  EXPECT_EQ(CgrFlatEndSize(0), 0u);
  EXPECT_EQ(CgrFlatEndSize(100), 8192u);
  EXPECT_EQ(CgrFlatEndSize(8192), 8192u);
  EXPECT_EQ(CgrFlatEndSize(8193), 12288u);
  EXPECT_EQ(CgrFlatEndSize(12289), 16384u);
}

// Release index 2 and later: header, streams in the order of the release,
// directory; read back through the reader's directory layer.
TEST_F(CgrFileTest, ContainerFilesReadBackEntryByEntry) {
  for (int r : {2, 3, 4, 7, 8, 10, 11, 18}) {
    for (bool surfacic : {false, true}) {
      if (surfacic && r < 4) continue;
      SCOPED_TRACE("release " + std::to_string(r) + (surfacic ? " surfacic" : ""));
      auto doc = Document(r, surfacic);
      ASSERT_EQ(WriteStore(*doc, SceneBytes()), 0);
      const Bytes file = test::ReadBytes(path);
      const std::vector<Entry> entries = Entries(r, surfacic);
      const std::vector<int> order = FileOrder(r, surfacic);
      const std::uint32_t b = DirectoryLength(r, surfacic);
      std::uint32_t a = 64;
      for (const Entry& e : entries) a += static_cast<std::uint32_t>(e.content.size());
      ASSERT_EQ(file.size(), std::size_t{a} + b);

      // Header block: magic, A and B big-endian, 8 x FF, 36 zeros, "_\r\n\0".
      Expect header;
      header.Text("V5_CFV2").U8(0).BE32(a).BE32(b);
      for (int i = 0; i < 8; ++i) header.U8(0xFF);
      header.Zeros(36).Hex("5F0D0A00");
      EXPECT_EQ(Slice(file, 0, 64), header.b);

      // Directory preamble and end.
      const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
      const std::uint32_t back = r == 2 ? 196 : (surfacic ? 500 : 460);
      Expect lead;
      lead.Text("CATIA_V5 CB0001").BE16(78).BE16(1000).BE16(64).BE16(12).BE16(static_cast<int>(n));
      lead.BE16(static_cast<int>(n + 1)).BE32(a - back).BE32(a + b).Zeros(29).BE32(86).BE32(1).Zeros(90);
      EXPECT_EQ(Slice(file, a, lead.b.size()), lead.b);
      const std::size_t pad = r == 2 ? 1854 : (r == 3 ? 1618 : 0);
      EXPECT_EQ(Slice(file, file.size() - pad - 8, 8 + pad), Expect().Text("CB__END").Zeros(1 + pad).b);

      // Every entry: name, id, kind, stamp, offset, length, last word, content.
      Reader reader;
      ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
      ASSERT_EQ(V5FileReadDirectory(&reader.c), 2);
      ASSERT_EQ(reader.c.DirEntryCount, static_cast<int>(n));
      const char* stampRoot = r == 2 ? "F1859A0001C7145C" : "D5403CE001C712A1";
      for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const V5FileDirEntry& d = reader.c.DirEntries[i];
        const V5FileStreamEntry& s = reader.c.StreamEntries[i];
        EXPECT_EQ(NameOf(d), entries[i].name);
        EXPECT_EQ(d.TagWord1, static_cast<std::uint32_t>(entries[i].kind));
        EXPECT_EQ(d.TagWord2, entries[i].content.size());
        EXPECT_EQ(d.NameLength, 2 * (std::strlen(entries[i].name) + 1));
        EXPECT_EQ(d.KindWord, 106u);
        EXPECT_EQ(d.DirectoryId, i + 2);
        EXPECT_EQ(d.Word16, entries[i].kind);
        EXPECT_EQ(s.Word0, static_cast<std::uint32_t>(entries[i].kind));
        EXPECT_EQ(s.Size, static_cast<int>(entries[i].content.size()));
        EXPECT_EQ(d.Words[0], 17u);
        EXPECT_EQ(s.Words[0], 17u);
        Expect stamp;
        stamp.Hex(stampRoot);
        if (i == 0) {
          stamp.Zeros(16);
        } else {
          stamp.Hex(stampRoot).Hex(stampRoot);
        }
        EXPECT_EQ(Bytes(d.Stamp, d.Stamp + 24), stamp.b);
        EXPECT_EQ(Bytes(s.Stamp, s.Stamp + 24), stamp.b);
        ASSERT_EQ(s.BlockCount, 1);
        EXPECT_EQ(s.Blocks[0].word[0], 1u);
        EXPECT_EQ(s.Blocks[0].word[2], entries[i].content.size());
        EXPECT_EQ(s.Blocks[0].word[3], entries[i].content.size());
        EXPECT_EQ(s.Closing[0], 1u);
        EXPECT_EQ(s.Closing[1], entries[i].lastWord);
        EXPECT_EQ(reader.Stream(static_cast<int>(i)), entries[i].content);
      }
      // The streams tile the file from 64 to A in the file order of the release.
      std::uint32_t at = 64;
      for (int i : order) {
        EXPECT_EQ(reader.c.StreamEntries[i].Blocks[0].word[1], at) << "entry " << i;
        at += static_cast<std::uint32_t>(entries[static_cast<std::size_t>(i)].content.size());
      }
      EXPECT_EQ(at, a);
      if (r == 2) {
        EXPECT_EQ(Slice(file, 64, std::strlen(kSceneBytes)), SceneBytes());
      }
    }
  }
}

TEST_F(CgrFileTest, EmptySceneKeepsItsEntryWithOneBlock) {
  for (int r : {2, 10}) {
    auto doc = Document(r, false);
    ASSERT_EQ(WriteStore(*doc, {}), 0);
    Reader reader;
    ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
    ASSERT_EQ(V5FileReadDirectory(&reader.c), 2);
    const int scene = r == 2 ? 1 : 10;
    EXPECT_EQ(reader.c.StreamEntries[scene].Size, 0);
    EXPECT_EQ(reader.c.StreamEntries[scene].BlockCount, 1);
    const Bytes file = test::ReadBytes(path);
    EXPECT_EQ(ReadBE32(file, 8) + ReadBE32(file, 12), file.size());
  }
}

TEST_F(CgrFileTest, FlatFilesOfReleaseZeroAndOne) {
  struct Case {
    int r;
    std::size_t scene;
    std::size_t size;
  };
  const Case cases[] = {{0, 0, 8192}, {1, 0, 8192}, {0, 8192 - 152, 8192}, {1, 8192 - 151, 12288}, {0, 12300, 16384}};
  for (const Case& c : cases) {
    auto doc = Document(c.r, false);
    const Bytes scene(c.scene, 0xAB);
    ASSERT_EQ(WriteStore(*doc, scene), 0);
    const Bytes file = test::ReadBytes(path);
    ASSERT_EQ(file.size(), c.size) << c.r << " " << c.scene;
    Expect header;
    header.U8(1).Zeros(100).LE32(Stamp(c.r)).Hex("3600000007000000B1010B0108024F");
    header.Hex("FF310000006E88784200FFFFFFFFFF0000000001000000000000000000000000");
    ASSERT_EQ(header.b.size(), 152u);
    EXPECT_EQ(Slice(file, 0, 152), header.b);
    EXPECT_EQ(Slice(file, 152, c.scene), scene);
    EXPECT_EQ(Slice(file, 152 + c.scene, file.size()), Bytes(file.size() - 152 - c.scene, 0));
  }
}

// The close of the document: the whole file, no temporary file after it.
TEST_F(CgrFileTest, CloseWritesTheWholeFileForEveryRelease) {
  for (int r : {0, 1, 2, 3, 4, 7, 8, 10, 11, 18}) {
    for (bool surfacic : {false, true}) {
      auto doc = Document(r, surfacic);
      const std::string temporary = doc->m_tempPath;
      ASSERT_TRUE(std::filesystem::exists(temporary));
      EXPECT_EQ(doc->SaveAndClose(), 1) << r;
      doc.reset();
      EXPECT_FALSE(std::filesystem::exists(temporary));
      const Bytes file = test::ReadBytes(path);
      if (r < 2) {
        EXPECT_EQ(file.size(), 8192u);
        continue;
      }
      const bool s = surfacic && r >= 4;
      EXPECT_EQ(ReadBE32(file, 12), DirectoryLength(r, s)) << r;
      EXPECT_EQ(std::size_t{ReadBE32(file, 8)} + ReadBE32(file, 12), file.size()) << r;
      Reader reader;
      ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
      ASSERT_EQ(V5FileReadDirectory(&reader.c), 2) << r;
      EXPECT_EQ(reader.c.DirEntryCount, r == 2 ? 5 : (s ? 12 : 11)) << r;
    }
  }
}

TEST_F(CgrFileTest, FailedWritesLeaveNoFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (int r : {1, 2, 10}) {
    auto doc = Document(r, false);
    const std::string temporary = doc->m_tempPath;
    // The output refuses every write (as a full disk would).
    std::fclose(doc->m_output);
    doc->m_output = std::fopen("/dev/full", "wb");
    ASSERT_NE(doc->m_output, nullptr);
    EXPECT_EQ(doc->SaveAndClose(), -1) << r;
    EXPECT_FALSE(std::filesystem::exists(path)) << r;
    EXPECT_FALSE(std::filesystem::exists(temporary)) << r;
  }
}

TEST_F(CgrFileTest, LengthsThatDisagreeFailTheStore) {
  // A scene writer that counts bytes it did not write, or writes bytes the
  // kept scene length does not count.
  auto doc = Document(10, false);
  doc->m_swap = 0;
  ASSERT_EQ(CgrWriteStoreHeader(*doc, doc->m_cgrStore), 0);
  auto miscounted = [&] {
    doc->m_runningLength += 10;
    doc->m_sceneDataLength += 10;
    return 10;
  };
  EXPECT_EQ(CgrWriteStoreStreams(*doc, doc->m_cgrStore, miscounted, &doc->m_sceneDataLength), -1);
  EXPECT_EQ(CgrWriteStoreDirectory(*doc, doc->m_cgrStore), -1);

  auto second = Document(10, false, "u.cgr");
  second->m_swap = 0;
  ASSERT_EQ(CgrWriteStoreHeader(*second, second->m_cgrStore), 0);
  auto uncounted = [&] {
    const std::uint8_t bytes[3] = {1, 2, 3};
    second->m_runningLength += static_cast<std::uint32_t>(second->WriteBlock(bytes, 3));
    return 3;
  };
  EXPECT_EQ(CgrWriteStoreStreams(*second, second->m_cgrStore, uncounted, &second->m_sceneDataLength), -1);
}

TEST_F(CgrFileTest, StoreBeyondThirtyTwoBitOffsetsIsRefused) {
  auto doc = Document(10, false);
  doc->m_swap = 0;
  ASSERT_EQ(CgrWriteStoreHeader(*doc, doc->m_cgrStore), 0);
  // A scene that moves the output 4 GiB on (a hole in the file, nothing written).
  constexpr std::int64_t kHuge = std::int64_t{1} << 32;
  auto huge = [&] {
    const std::int64_t at = catv5::platform::Tell64(doc->m_output);
    catv5::platform::Seek64(doc->m_output, at + kHuge, SEEK_SET);
    doc->m_runningLength += static_cast<std::uint32_t>(kHuge);
    doc->m_sceneDataLength += static_cast<std::uint32_t>(kHuge);
    return 0;
  };
  EXPECT_EQ(CgrWriteStoreStreams(*doc, doc->m_cgrStore, huge, &doc->m_sceneDataLength), -1);
  EXPECT_TRUE(doc->m_cgrStore.failed);
}

TEST_F(CgrFileTest, AnnotationsAreRefusedAtClose) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  test::ScopedEnv where("VEK_MEROLIN_LOGFILE_PATH", temp.path().string());
  CCatiaV5Session::TerminateV5Session();
  CCatiaV5Session::InitializeV5Session();
  auto doc = Document(10, false);
  const std::string temporary = doc->m_tempPath;
  doc->m_hasCgrAnnotations = 1;
  EXPECT_EQ(doc->SaveAndClose(), -1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(temporary));
  CCatiaV5Session::TerminateV5Session();
  EXPECT_NE(test::ReadText(temp.File("VEK_MEROLIN_LOGFILE.log")).find("CGR annotations are not written yet\n"),
            std::string::npos);
  CCatiaV5Session::InitializeV5Session();
}

TEST_F(CgrFileTest, BothStylesCloseAWholeFileOrNothing) {
  auto readsBack = [](const std::string& file) {
    Reader reader;
    return V5FileBindPath(file.c_str(), nullptr, &reader.c) == 0 ? V5FileReadDirectory(&reader.c) : -1;
  };
  auto temporaryFiles = [this] { return std::distance(std::filesystem::directory_iterator(temp.path()), {}); };
  // Work-part style.
  std::string work = out.File("work.cgr");
  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, false), 0);
  const int id = module->CreateV5File(work.data(), false);
  ASSERT_GT(id, 0);
  EXPECT_EQ(temporaryFiles(), 1);
  EXPECT_EQ(module->CloseV5File(id), 1);
  EXPECT_EQ(readsBack(work), 2);
  EXPECT_EQ(temporaryFiles(), 0);
  // Handle style, written and failed.
  for (bool fail : {false, true}) {
    if (fail && !std::filesystem::exists("/dev/full")) continue;
    const std::string file = out.File(fail ? "failed.cgr" : "handle.cgr");
    K7RCgrOpt options;
    options.outputPath = static_cast<char*>(std::malloc(file.size() + 1));
    std::memcpy(options.outputPath, file.c_str(), file.size() + 1);
    options.release = K7R_V5R12;
    CK7RCATCgr* handle = nullptr;
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    if (fail) {
      CCatiaV5File* document = dynamic_cast<CK7RCATCgrInside*>(handle)->m_document;
      std::fclose(document->m_output);
      document->m_output = std::fopen("/dev/full", "wb");
    }
    EXPECT_EQ(module->CloseV5CATCgr(handle), fail ? -1 : 1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(std::filesystem::exists(file), !fail);
    if (!fail) {
      EXPECT_EQ(readsBack(file), 2);
    }
    EXPECT_EQ(temporaryFiles(), 0);
  }
}
