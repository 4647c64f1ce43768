// The CGR reader on the CGR files our writer writes at every release index,
// on the CGR data nested in our parts, and on the CGR data that CATIA saved
// in the sample parts (where only facts of those files are asserted).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrContainer.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"

namespace {

// Opened (and parsed, which the open of a .cgr file and of a part's CGR data
// now does) without a failure: the open leaves no error text; the parse then
// copies its stream's last status text, never the overflow text, and leaves
// the status other than -1.
::testing::AssertionResult OpenedWithoutError(CC5Cgr* cgr) {
  const char* text = cgr->GetErrorText();
  if (cgr->GetStatus() == -1) return ::testing::AssertionFailure() << "status -1";
  if (text == nullptr) return ::testing::AssertionSuccess();
  if (cgr->GetMainStream() == nullptr || std::string(text) != cgr->GetMainStream()->GetStatusText() ||
      std::string(text) == kCgrOverflowStatus)
    return ::testing::AssertionFailure() << "error text " << text;
  return ::testing::AssertionSuccess();
}

using test::Bytes;

// The release stamp our writer gives a CGR of each release index.
std::uint32_t Stamp(int r) {
  const std::uint32_t stamps[] = {1101050, 1101110, 1101240, 1101340, 1101430, 1101510, 1101610, 1101730, 1101860};
  return r <= 8 ? stamps[r] : 1101910u;
}
int StampRelease(int r) { return static_cast<int>((Stamp(r) / 100) % 100); }

struct Entry {
  const char* name;
  int kind;
  int size;  // -1: the scene data, whatever its length
};

// The directory of an empty CGR by release index (index 2: five streams;
// from index 3 the three storages with their streams).
std::vector<Entry> ExpectedEntries(int r) {
  if (r == 2)
    return {{".0dc130000ee9b6e45c5040000", 1, 132}, {"SceneGraph", 2, -1}, {"Header", 2, 62}, {"Describe", 2, 24},
            {"MAIN", 2, 5}};
  return {{".0440a000083b46b45e1040000", 1, 132},
          {"MAIN", 2, 9},
          {"Describe", 1, 88},
          {"Describe", 2, 9},
          {"MainDataStream", 2, 19},
          {"Header", 1, 84},
          {"Header", 2, 9},
          {"MainDataStream", 2, r >= 8 ? 63 : 59},
          {"SceneGraph", 1, -1},
          {"SceneGraph", 2, 9},
          {"MainDataStream", 2, -1}};
}

class CgrOwnFiles : public test::SessionTest {
protected:
  std::string WriteCgr(int r) {
    std::string path = out.File("empty-r" + std::to_string(r) + ".cgr");
    EXPECT_EQ(module->InitializeCATCGR(static_cast<K7RV5Rx>(r), false), 0);
    const int id = module->CreateV5File(path.data(), false);
    EXPECT_GT(id, 0);
    EXPECT_EQ(module->CloseV5File(id), 1);
    return path;
  }
  std::string WritePart(int r, float radius) {
    std::string path = out.File("part-r" + std::to_string(r) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(r)), 0);
    const int id = module->CreateV5File(path.data(), false);
    EXPECT_GT(id, 0);
    EXPECT_EQ(module->EnableVisualization(), 0);
    K7RBoundingSphere sphere;
    sphere.radius = radius;
    EXPECT_EQ(module->SetBoundingSphere(sphere), 0);
    EXPECT_EQ(module->CloseV5File(id), 1);
    return path;
  }
};

// Each block the document assembles holds the bytes the file layer reads for
// the same directory entry.
void ExpectBlocksAsTheFileLayerReadsThem(const std::string& path, CC5Cgr* cgr) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &c), 0);
  ASSERT_EQ(V5FileReadDirectory(&c), 2);
  ASSERT_EQ(c.DirEntryCount, cgr->GetBlockCount());
  std::FILE* f = V5FileOpenRead(&c);
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < c.DirEntryCount; ++i) {
    unsigned char* expected = nullptr;
    const int n = V5FileReadStreamData(f, i, &expected, &c);
    unsigned char* got = nullptr;
    const int m = cgr->ReadBlock(i, &got);
    if (n >= 1) {
      ASSERT_EQ(m, n + 1) << i;
      EXPECT_EQ(std::memcmp(expected, got, static_cast<std::size_t>(n)), 0) << i;
      EXPECT_EQ(got[n], 0) << i;
    } else {
      EXPECT_EQ(got, nullptr) << i;
    }
    std::free(expected);
    std::free(got);
  }
  std::fclose(f);
  V5FileFreeContext(&c);
}

}  // namespace

// Empty CGR files of release indexes 0 to 18: the release their stamp gives,
// and from index 2 the directory with the streams and sizes of the layout.
TEST_F(CgrOwnFiles, EveryReleaseIndexOpens) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    const std::string path = WriteCgr(r);
    CC5PartInside part;
    EXPECT_EQ(part.ReadCgrFile(path.c_str()), 2);
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    EXPECT_TRUE(OpenedWithoutError(cgr));
    EXPECT_EQ(cgr->GetRelease(), StampRelease(r));
    EXPECT_EQ(cgr->GetByteOrder(), 1);
    ASSERT_NE(cgr->GetMainStream(), nullptr);
    if (r < 2) {
      // The flat files: the whole 8192 bytes, read from offset 170.
      EXPECT_EQ(cgr->GetBlockCount(), 0);
      EXPECT_EQ(cgr->GetMainStream()->GetLength(), 8192u);
      EXPECT_EQ(cgr->GetDataStart(), 170u);
      continue;
    }
    EXPECT_EQ(cgr->GetLevel(), r == 2 ? 0 : static_cast<std::int32_t>(Stamp(r)));
    EXPECT_EQ(cgr->GetDataStart(), r == 2 ? 5u : 0u);
    EXPECT_FLOAT_EQ(cgr->GetHeaderValue(), 0.2f);
    const std::vector<Entry> entries = ExpectedEntries(r);
    ASSERT_GE(cgr->GetBlockCount(), static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      char* name = cgr->CopyBlockName(static_cast<int>(i));
      EXPECT_STREQ(name, entries[i].name) << i;
      std::free(name);
      EXPECT_EQ(static_cast<int>(cgr->GetDirectoryRecord(static_cast<int>(i))->TagWord1), entries[i].kind) << i;
      if (entries[i].size >= 0) {
        EXPECT_EQ(cgr->GetStreamRecord(static_cast<int>(i))->Size, entries[i].size) << i;
      }
    }
    const int scene = r == 2 ? 1 : 10;
    EXPECT_EQ(cgr->GetMainStream()->GetLength(),
              static_cast<std::uint32_t>(cgr->GetStreamRecord(scene)->Size) + 1u);
    ExpectBlocksAsTheFileLayerReadsThem(path, cgr);
  }
}

// A part with a positive bounding sphere nests a CGR store that opens at the
// part's release; without one its container holds 4096 zero bytes, which give
// no CGR document and leave the part open.
TEST_F(CgrOwnFiles, CgrDataOfOurParts) {
  for (int r : {0, 1, 2, 3, 9, 10, 18}) {
    SCOPED_TRACE(r);
    {
      const std::string path = WritePart(r, 5.0f);
      CC5PartInside part;
      ASSERT_EQ(part.OpenPartFile(path.c_str()), 0);
      CC5Cgr* cgr = nullptr;
      ASSERT_EQ(part.GetCgr(&cgr), 1);
      EXPECT_TRUE(OpenedWithoutError(cgr));
      EXPECT_EQ(cgr->GetRelease(), CC5CgrReleaseOfPart(part.GetFileRelease()));
      if (r >= 3) {
        EXPECT_EQ(cgr->GetLevel(), static_cast<std::int32_t>(Stamp(r)));
      }
      EXPECT_NE(cgr->GetMainStream(), nullptr);
    }
    {
      const std::string path = WritePart(r, 0.0f);
      CC5PartInside part;
      ASSERT_EQ(part.OpenPartFile(path.c_str()), 0);
      EXPECT_EQ(part.GetCgrDocument(), nullptr);
      EXPECT_GT(V5FileStreamCount(part.GetFileContext()), 10);
    }
  }
  // The release a part's CGR data is opened at.
  EXPECT_EQ(CC5CgrReleaseOfPart(10), 10);
  EXPECT_EQ(CC5CgrReleaseOfPart(18), 18);
  EXPECT_EQ(CC5CgrReleaseOfPart(20), 19);
  EXPECT_EQ(CC5CgrReleaseOfPart(28), 19);
}

// Zero bytes make no document; the data passed in is freed either way.
TEST(CgrEmbedded, ZeroBytesMakeNoDocument) {
  CC5PartInside part;
  auto* zeros = static_cast<unsigned char*>(std::calloc(4096, 1));
  EXPECT_EQ(CC5OpenEmbeddedCgr(&zeros, 4096, 19, 1, &part), nullptr);
  EXPECT_EQ(zeros, nullptr);
  EXPECT_EQ(part.GetCgrDocument(), nullptr);
  unsigned char* none = nullptr;
  EXPECT_EQ(CC5OpenEmbeddedCgr(&none, 0, 19, 1, &part), nullptr);
  auto* junk = static_cast<unsigned char*>(std::malloc(3));
  junk[0] = 0;
  junk[1] = 0;
  junk[2] = 1;
  CC5Cgr* cgr = CC5OpenEmbeddedCgr(&junk, 3, 12, 1, &part);
  EXPECT_EQ(junk, nullptr);
  ASSERT_EQ(cgr, part.GetCgrDocument());
  EXPECT_STREQ(cgr->GetErrorText(), "Corrupted cgr block");
  EXPECT_EQ(cgr->GetStatus(), -1);
}

// The CGR data CATIA saved in every sample CATPart: it opens without error,
// its level gives the release a part of that release carries, and its block
// directory covers the data (A + B is the data's length, every segment lies in
// it). Cut short anywhere it fails cleanly.
TEST(CgrSavedParts, EmbeddedDataOpens) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  for (const char* file : test::kSavedParts) {
    SCOPED_TRACE(file);
    CC5PartInside part;
    ASSERT_EQ(part.OpenPartFile((dir + "/" + file).c_str()), 0);
    CC5Cgr* cgr = nullptr;
    ASSERT_EQ(part.GetCgr(&cgr), 1);
    EXPECT_TRUE(OpenedWithoutError(cgr));
    EXPECT_EQ(cgr->GetStatus(), 0);
    EXPECT_EQ((cgr->GetLevel() / 100) % 100, CC5CgrReleaseOfPart(part.GetFileRelease()));
    ASSERT_NE(cgr->GetMainStream(), nullptr);
    EXPECT_NE(cgr->GetRootContainer(), nullptr);
    const unsigned char* d = cgr->GetData();
    const std::uint32_t a = (std::uint32_t{d[8]} << 24) | (d[9] << 16) | (d[10] << 8) | d[11];
    const std::uint32_t b = (std::uint32_t{d[12]} << 24) | (d[13] << 16) | (d[14] << 8) | d[15];
    EXPECT_EQ(std::uint64_t{a} + b, cgr->GetSize());
    ASSERT_GT(cgr->GetBlockCount(), 0);
    std::uint64_t sizes = 0;
    for (int i = 0; i < cgr->GetBlockCount(); ++i) {
      const V5FileStreamEntry* s = cgr->GetStreamRecord(i);
      sizes += s->Size > 0 ? static_cast<std::uint64_t>(s->Size) : 0;
      for (int k = 0; k < s->BlockCount; ++k)
        EXPECT_LE(std::uint64_t{s->Blocks[k].word[1]} + s->Blocks[k].word[2], a) << i;
    }
    EXPECT_LE(sizes, a);

    // Cut at each of 80 spread lengths and at every segment's end.
    const Bytes data(d, d + cgr->GetSize());
    std::vector<std::size_t> cuts;
    for (std::size_t c = 0; c < data.size(); c += 1 + data.size() / 80) cuts.push_back(c);
    for (int i = 0; i < cgr->GetBlockCount(); ++i)
      for (int k = 0; k < cgr->GetStreamRecord(i)->BlockCount; ++k)
        cuts.push_back(cgr->GetStreamRecord(i)->Blocks[k].word[1] + cgr->GetStreamRecord(i)->Blocks[k].word[2]);
    int failed = 0;
    for (std::size_t c : cuts) {
      if (c >= data.size()) continue;
      CC5PartInside cutPart;
      auto* copy = static_cast<unsigned char*>(std::malloc(c + 1));
      std::memcpy(copy, data.data(), c);
      CC5Cgr* opened = CC5OpenEmbeddedCgr(&copy, static_cast<std::uint32_t>(c), 19, 1, &cutPart);
      EXPECT_EQ(copy, nullptr);
      if (opened != nullptr && opened->GetErrorText() != nullptr) ++failed;
    }
    EXPECT_GT(failed, 0);
  }
}

// The directory of a saved part's CGR data with every 4-byte field position
// set to 0, -1, 0x7FFFFFFF and 0xFFFFFFFF in turn (stream sizes, name lengths,
// segment offsets and counts among them): each open ends in an error text, a
// thrown failure caught by the open, or a sound document.
TEST(CgrSavedParts, DamagedDirectoryFields) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  CC5PartInside part;
  ASSERT_EQ(part.OpenPartFile((dir + "/r28-cube/Cube.CATPart").c_str()), 0);
  ASSERT_NE(part.GetCgrDocument(), nullptr);
  const CC5Cgr* cgr = part.GetCgrDocument();
  const Bytes data(cgr->GetData(), cgr->GetData() + cgr->GetSize());
  const std::uint32_t a = (std::uint32_t{data[8]} << 24) | (data[9] << 16) | (data[10] << 8) | data[11];
  int errors = 0;
  for (std::size_t at = a; at + 4 <= data.size(); ++at) {
    for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
      Bytes b = data;
      for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
      CC5PartInside damaged;
      auto* copy = static_cast<unsigned char*>(std::malloc(b.size()));
      std::memcpy(copy, b.data(), b.size());
      CC5Cgr* opened = CC5OpenEmbeddedCgr(&copy, static_cast<std::uint32_t>(b.size()), 19, 1, &damaged);
      ASSERT_NE(opened, nullptr);
      if (opened->GetErrorText() != nullptr || opened->GetMainStream() == nullptr) ++errors;
    }
  }
  EXPECT_GT(errors, 500);
}
