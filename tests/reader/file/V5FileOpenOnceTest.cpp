// One open of a document reads its file once: the identifying open handed to
// the load finds what a load of its own finds, a read scope serves the bytes it
// found, and directory names are compared in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"

namespace {

// What a load leaves in the context, compared between the two ways in.
struct Loaded {
  // The starting values are placeholders that Take overwrites. A field added here must be copied
  // there too, otherwise it keeps its default on both sides and the comparison passes without
  // testing it.
  int result = 99, entries = -1, properties = -1, containers = -1, records = -1, level = -1, platform = -9;
  int swap = -1, modeller = -1, error = -1;
  std::int32_t header = -2, index = -2, data = -2, preview = -2, property = -2;
  bool operator==(const Loaded&) const = default;
};

Loaded Take(const V5FileContext& c, int result) {
  Loaded out;
  out.result = result;
  out.entries = c.DirEntryCount;
  out.properties = c.PropertyEntryCount;
  out.containers = c.ContainerCount;
  out.records = c.RecordCount;
  out.level = c.CgmLevel;
  out.platform = c.Platform;
  out.swap = c.SwapBytes;
  out.modeller = c.ModellerVersion;
  out.error = c.Error;
  out.header = c.HeaderStream;
  out.index = c.IndexStream;
  out.data = c.DataStream;
  out.preview = c.PreviewStream;
  out.property = c.PropertyStream;
  return out;
}

Loaded LoadAfresh(const std::string& path) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  V5FileDocument d;
  // Stays -9 when binding the path fails, so the caller's check for 0 catches that as well as a
  // failed load.
  int result = -9;
  if (V5FileBindPath(path.c_str(), nullptr, &c) == 0) {
    c.DocumentType = 0;
    result = V5FileLoadDocument(&c, &d, kV5LoadFull);
  }
  // The values are copied out before the document and context are released, since closing empties
  // the context. V5FileFreeDocument also runs when the load was skipped, so it has to cope with a
  // document that was just constructed.
  const Loaded out = Take(c, result);
  V5FileFreeDocument(&d);
  V5FileClose(&c);
  return out;
}

Loaded LoadHandedOver(const std::string& path) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  int release = 0, pack = 0, extension = 0, platform = 0;
  const int type = V5FileIdentifyForLoad(path.c_str(), &release, &pack, &extension, &platform, &c);
  EXPECT_EQ(type, kV5TypePart);
  // The state between the two steps: the directory and the container table are already read and
  // the flag is set, but the stream list does not exist yet.
  EXPECT_EQ(c.OpenedForLoad, 1);
  EXPECT_EQ(c.StreamList, nullptr);
  EXPECT_GT(c.DirEntryCount, 0);
  EXPECT_GT(c.ContainerCount, 0);
  V5FileDocument d;
  // Identifying sets DocumentType in the context. Putting it back to 0 gives this load the same
  // starting point as LoadAfresh, so a difference in the results comes from the way in.
  c.DocumentType = 0;
  const int result = V5FileLoadDocument(&c, &d, kV5LoadFull);
  // The load uses up the handed-over open and clears the flag.
  EXPECT_EQ(c.OpenedForLoad, 0);
  const Loaded out = Take(c, result);
  V5FileFreeDocument(&d);
  V5FileClose(&c);
  return out;
}

struct Identified {
  // An output that a call leaves unwritten keeps its 99, so comparing two results also shows when
  // one way in fills a value that the other does not.
  int result = 99, release = 99, servicePack = 99, extensionFlag = 99, platform = 99, documentType = 99;
  bool operator==(const Identified&) const = default;
};

Identified IdentifyWith(const std::string& path, bool forLoad) {
  Identified id;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  id.result = forLoad ? V5FileIdentifyForLoad(path.c_str(), &id.release, &id.servicePack, &id.extensionFlag,
                                              &id.platform, &c)
                      : V5FileIdentify(path.c_str(), &id.release, &id.servicePack, &id.extensionFlag, &id.platform, &c);
  // Read before the close, as the type is reported through the context as well as by the return
  // value.
  id.documentType = c.DocumentType;
  // Left open and never loaded: closing frees all of it.
  V5FileClose(&c);
  return id;
}

}  // namespace

TEST(V5FileOpenOnceTest, HandedOverLoadFindsWhatItsOwnLoadFinds) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* part : test::kSavedParts) {
    SCOPED_TRACE(part);
    const std::string path = root + "/" + part;
    const Loaded own = LoadAfresh(path);
    // Two loads failing alike would compare equal, so the reference load must first succeed and
    // find records before the comparison means anything.
    ASSERT_EQ(own.result, 0);
    EXPECT_GT(own.records, 0);
    EXPECT_EQ(LoadHandedOver(path), own);
    EXPECT_EQ(IdentifyWith(path, true), IdentifyWith(path, false));
  }
}

TEST(V5FileOpenOnceTest, OtherDocumentsAreLeftClosed) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string product = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  V5FileContext c;
  V5FileInitContext(&c, 0);
  int release = 0, pack = 0, extension = 0, platform = 0;
  EXPECT_EQ(V5FileIdentifyForLoad(product.c_str(), &release, &pack, &extension, &platform, &c), kV5TypeProduct);
  EXPECT_EQ(release, 28);
  // For a product the type and release are still reported, but the context goes back to holding no
  // directory, containers, kept file or paths. DocumentType is the exception and keeps the answer.
  EXPECT_EQ(c.OpenedForLoad, 0);
  EXPECT_EQ(c.DirEntryCount, 0);
  EXPECT_EQ(c.Containers, nullptr);
  EXPECT_EQ(c.KeptFile, nullptr);
  EXPECT_EQ(c.Path, nullptr);
  EXPECT_EQ(c.WidePath, nullptr);
  EXPECT_EQ(c.DocumentType, kV5TypeProduct);
  EXPECT_EQ(IdentifyWith(product, true), IdentifyWith(product, false));

  // Not a V5 file, and no file at all.
  test::TempDir dir;
  const std::string text = dir.File("note.CATPart");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is identified. The extension says part but the content is 200 letters, so the
  // result must be -1, distinct from the code for a file that cannot be opened.
  std::ofstream(text) << std::string(200, 'x');
  EXPECT_EQ(IdentifyWith(text, true).result, -1);
  EXPECT_EQ(IdentifyWith(dir.File("missing.CATPart"), true).result, kV5IdentifyNotOpenable);
}

// Inside a scope a small file reads as the scope found it; after the scope a
// file rewritten in place reads as it is now.
TEST(V5FileOpenOnceTest, ScopeServesTheBytesItFound) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string path = dir.File("copy.CATPart");
  std::filesystem::copy_file(root + "/r28-cube/Cube.CATPart", path);
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  const int stream = V5FileFindEntry(&c, "CATIA1", false);
  ASSERT_GE(stream, 0);
  // Each call takes a lease of its own and gives it up on return, so whether two calls see the
  // same bytes depends on a read scope being open around them. A negative count is clamped to 0,
  // which leaves out empty and does no arithmetic on a null pointer.
  const auto read = [&](std::vector<unsigned char>& out) {
    const V5FileLease lease(&c);
    unsigned char* bytes = nullptr;
    const int n = V5FileReadStreamData(lease, stream, &bytes, &c);
    out.assign(bytes, bytes + std::max(n, 0));
    std::free(bytes);
    return n;
  };
  std::vector<unsigned char> before, inside, after;
  ASSERT_GT(read(before), 0);
  // The second word of the first block is used as the stream's position in the file. The rewrite
  // below covers before.size() bytes in one run from there, so the test relies on this stream
  // lying in one piece.
  const std::int64_t blockOffset = c.StreamEntries[stream].Blocks[0].word[1];
  {
    const V5FileReadScope scope(&c);
    {
      // Rewritten in place: the same file, other bytes where the stream lies.
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      // Opening for both input and output without truncation keeps the file's length and its other
      // bytes. The enclosing braces close the file, so the zeros are written out before the next
      // read.
      f.seekp(blockOffset);
      const std::string zeros(before.size(), '\0');
      f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    ASSERT_EQ(read(inside), static_cast<int>(before.size()));
    EXPECT_EQ(inside, before);
  }
  ASSERT_EQ(read(after), static_cast<int>(before.size()));
  // Guards the test itself: had the stream been all zeros from the start, the match inside the
  // scope would have proved nothing.
  EXPECT_NE(after, before);
  EXPECT_EQ(after, std::vector<unsigned char>(before.size(), 0));
  V5FileClose(&c);
}

TEST(V5FileOpenOnceTest, NamesComparedInPlace) {
  const struct {
    // With fromSecond the first unit is skipped before comparing, so "X" leaves an empty text that
    // equals "", while an empty name has no unit to skip and fails even against "". Only low bytes
    // count: 0x4142 narrows to 0x42, the letter B. A null name behaves as an empty one.
    const char16_t* name;
    const char* wanted;
    bool fromSecond;
    bool same;
    const char* narrowed;
  } cases[] = {
      {u"CATIA1", "CATIA1", false, true, "CATIA1"},
      {u"CATIA1", "CATIA", false, false, "CATIA1"},
      {u"CATIA", "CATIA1", false, false, "CATIA"},
      {u"\u0005CATPreview", "CATPreview", true, true, "\x05" "CATPreview"},
      {u"\u0005CATPreview", "CATPreview", false, false, "\x05" "CATPreview"},
      {u"", "", false, true, ""},
      {u"", "", true, false, ""},
      {u"X", "", true, true, "X"},
      {u"\u4142C", "BC", false, true, "BC"},        // the low byte of each unit
      {u"AB\u0100CD", "AB", false, true, "AB"},     // a unit of low byte 0 ends the name
      {nullptr, "", false, true, ""},
      {nullptr, "A", false, false, ""},
  };
  // Starts non-empty and is reused for each case, so the function must replace the old text, not
  // append to it, even when the name is empty or null.
  std::string narrowed = "left over";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.wanted);
    EXPECT_EQ(V5FileNarrowNameIs(k.name, k.wanted, k.fromSecond), k.same);
    V5FileNarrowNameInto(k.name, narrowed);
    EXPECT_EQ(narrowed, k.narrowed);
  }
  // A null wanted text matches nothing and must be answered without being read.
  EXPECT_FALSE(V5FileNarrowNameIs(u"A", nullptr, false));
}
