// Opens whole documents, CATIA-saved ones and our own, through the stream list:
// containers found by name, their streams matched, every stream readable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

// The narrowed name arrives in a buffer the caller owns, so it is copied into the string and then
// released with std::free. A null buffer becomes an empty string. The index goes straight into
// DirEntries unchecked, so a caller holding an optional stream number tests it for >= 0 first.
std::string DirName(const V5FileContext& c, int index) {
  char* narrow = nullptr;
  V5FileNarrowName(c.DirEntries[index].Name, &narrow);
  std::string s = narrow != nullptr ? narrow : "";
  std::free(narrow);
  return s;
}

// Opens a document and checks what holds for every well-formed one; names
// receives the container names listed.
void CheckDocumentInto(const std::string& path, std::set<std::string>& names) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  const int opened = V5FileOpen(path.c_str(), &c, 1);
  EXPECT_EQ(opened, 0) << path;
  // Leaves early because the checks below read tables that a failed open need not have filled. The
  // context is closed on this path as well.
  if (opened != 0) {
    V5FileClose(&c);
    return;
  }
  // Little-endian data: host order, decided by "Format" or the header's first word.
  EXPECT_EQ(c.FormatWord, 0) << path;
  EXPECT_EQ(c.SwapBytes, 0) << path;
  EXPECT_NE(c.HeaderData, nullptr);
  if (c.HeaderData != nullptr) {
    EXPECT_EQ(c.HeaderData->Words[0], kV5HeaderStreamSize) << path;
  }
  EXPECT_EQ(DirName(c, c.HeaderStream), "GesToler");
  EXPECT_EQ(DirName(c, c.IndexStream), "Indexe");
  EXPECT_EQ(DirName(c, c.DataStream), "Data");
  EXPECT_GE(c.PropertyStream, 0) << path;
  // EXPECT_GE records a failure but lets the function run on, so this guard keeps a negative index
  // from reaching DirName.
  if (c.PropertyStream >= 0) {
    // The literal is split because a hex escape takes in every hex digit that follows it: written
    // in one piece, the C and A of CATPropertySets would become part of the escape.
    EXPECT_EQ(DirName(c, c.PropertyStream), "\x03" "CATPropertySets") << path;
  }
  EXPECT_GT(c.ContainerCount, 0) << path;
  EXPECT_GE(c.StreamListCount, c.DirEntryCount);

  // Cross-checks the container table against the directory and the stream list. For a container
  // with IdText "12", say, IdStream must be an entry named "12" and DataStream one named
  // "Cont_12", and StreamList at that DataStream must lead back to k. Negative stream numbers and
  // a null StorageName mean the container has no such part, and are skipped.
  for (int k = 0; k < c.ContainerCount; ++k) {
    const V5FileContainerEntry& e = c.Containers[k];
    ASSERT_NE(e.IdText, nullptr);
    ASSERT_NE(e.Name, nullptr);
    const std::string id = e.IdText;
    if (e.IdStream >= 0) {
      EXPECT_EQ(DirName(c, e.IdStream), id) << path;
    }
    if (e.StorageName != nullptr) {
      EXPECT_EQ(std::string(e.StorageName), "Cont_" + id) << path;
    }
    if (e.DataStream >= 0) {
      EXPECT_EQ(DirName(c, e.DataStream), "Cont_" + id) << path;
      EXPECT_EQ(c.StreamList[e.DataStream], k);
    }
    // A container without stream of its own is listed only when it holds data inline.
    if (e.DataStream < 0) {
      bool listed = false;
      // Slots below DirEntryCount stand for directory entries, so a container with inline data can
      // appear only in the slots after them. The comparison works both ways: inline data must be
      // listed, and a container with InlineLength 0 must not be.
      for (int s = c.DirEntryCount; s < c.StreamListCount; ++s) listed = listed || c.StreamList[s] == k;
      EXPECT_EQ(listed, e.InlineLength > 0) << path << " " << e.Name;
    }
  }

  // Every listed stream reads whole, and a container reads as its stream.
  for (int s = 0; s < V5FileStreamCount(&c); ++s) {
    // The preset text shows whether the read filled in the name at all, whatever the stream turns
    // out to be called.
    char name[kV5NameBufferSize] = "unset";
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(s, name, &data, &c);
    EXPECT_NE(std::string(name), "unset");
    EXPECT_GE(n, 0) << path << " " << name;
    EXPECT_EQ(V5FileStreamSize(s, &c), n) << path << " " << name;
    // A slot of StreamList holds a container number, or a negative value for a stream that belongs
    // to no container. Filtering on it keeps plain directory streams out of the set that the tests
    // search.
    if (c.StreamList[s] >= 0) names.insert(name);
    // StreamEntries is compared only for slots that have a directory entry. The prefix read is
    // capped by the stream's length: a stream of 3 bytes gives 3, one of 500 gives 7, and an empty
    // one gives 0, in which case memcmp is skipped because prefix may still be null.
    if (s < c.DirEntryCount) {
      EXPECT_EQ(n, c.StreamEntries[s].Size) << path << " " << name;
      unsigned char* prefix = nullptr;
      const int m = V5FileReadStreamPrefix(s, nullptr, 7, &prefix, &c);
      EXPECT_EQ(m, std::min(n, 7));
      if (m > 0) {
        EXPECT_EQ(std::memcmp(prefix, data, static_cast<std::size_t>(m)), 0);
      }
      std::free(prefix);
    }
    std::free(data);
  }

  // Each container record's references name records of the table.
  for (int s = 0; s < c.StreamListCount; ++s) {
    if (c.StreamList[s] < 0) continue;
    // The lookup takes a stream number, not a container number. The record found must carry the
    // same name as the container that StreamList gives for that stream, which ties the index data
    // to the container table.
    const int record = V5FileFindStreamRecord(s, &c);
    ASSERT_GE(record, 0);
    EXPECT_EQ(c.IndexData[record].Words[2], kV5ContainerRecordKind);
    const unsigned char* identifier = nullptr;
    const char* containerName = nullptr;
    V5FileGetEntryIds(record, &identifier, &containerName, &c);
    ASSERT_NE(containerName, nullptr);
    EXPECT_STREQ(containerName, c.Containers[c.StreamList[s]].Name);
    int count = 0;
    int* linked = nullptr;
    V5FileGetLinkedRecords(s, &count, &linked, &c);
    for (int i = 0; i < count; ++i) EXPECT_LT(linked[i], c.PropertyEntryCount);
    std::free(linked);
  }
  V5FileClose(&c);
  // The pointers must be null after closing, not merely freed, so that a context can be handed to
  // another call afterwards.
  EXPECT_EQ(c.DirEntries, nullptr);
  EXPECT_EQ(c.StreamList, nullptr);
  EXPECT_EQ(c.Containers, nullptr);
}

std::set<std::string> CheckDocument(const std::string& path) {
  // A separate void function does the checking because gtest's ASSERT macros return without a
  // value, which a function returning a set cannot do. When one of them stops the checks, the
  // names gathered up to then are still returned.
  std::set<std::string> names;
  CheckDocumentInto(path, names);
  return names;
}

}  // namespace

TEST(V5FileOpenFilesTest, CatiaSavedDocuments) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const char* parts[] = {"Roger_frontwheelshaftcoupling.CATPart", "Roger_rearwheelshaftcoupling.CATPart",
                         "Roger_breadboardplacementplate.CATPart", "Roger_Armbaserotationcollar.CATPart",
                         "r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Cube.CATPart",
                         "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart",
                         "r28-cube-assembly/01_CATParts/Parameters.CATPart"};
  for (const char* name : parts) {
    const std::set<std::string> containers = CheckDocument(root + "/" + name);
    EXPECT_TRUE(containers.count("CATPrtCont")) << name;
    EXPECT_TRUE(containers.count("CGMGeom")) << name;
  }
  // An assembly is checked for its own root container, not for the part containers expected above.
  const std::set<std::string> product = CheckDocument(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  EXPECT_TRUE(product.count("CATProdCont"));
}

TEST(V5FileOpenFilesTest, CatiaSavedPreviewAndExtent) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/Roger_frontwheelshaftcoupling.CATPart";
  V5FileContext c;
  V5FileInitContext(&c, 0);
  std::int64_t extent[4] = {0, 0, 0, 0};
  ASSERT_EQ(V5FileOpenExtent(path.c_str(), &c, extent), 0);
  // The first two values must add up to the fourth. The number belongs to this one sample, so
  // replacing the sample means replacing the number here and below.
  EXPECT_EQ(extent[0] + extent[1], 90169);
  EXPECT_EQ(extent[3], 90169);
  ASSERT_GE(c.PreviewStream, 0);
  // Kept in a local because it is needed again after the context is closed. The image is four
  // bytes shorter than its stream, so the size must exceed 4 for there to be any image.
  const int previewSize = c.StreamEntries[c.PreviewStream].Size;
  EXPECT_GT(previewSize, 4);
  unsigned char* image = nullptr;
  EXPECT_EQ(V5FileReadPreviewImage(&image, &c), previewSize - 4);
  std::free(image);
  char held[kV5NameBufferSize];
  EXPECT_EQ(V5FileGetPath(held, &c), 0);
  EXPECT_EQ(std::string(held), path);
  V5FileClose(&c);

  // The preview reader opens and closes the document itself.
  image = nullptr;
  EXPECT_EQ(V5FileReadPreview(path.c_str(), &image, &c), previewSize - 4);
  EXPECT_NE(image, nullptr);
  std::free(image);
  EXPECT_EQ(c.DirEntries, nullptr);
}

TEST(V5FileOpenFilesTest, WrittenPartsOfEveryRelease) {
  test::TempDir temp;
  test::TempDir out;
  CK7RSetTemporaryDir(temp.path().string().c_str());
  // Covers 0 to 18 inclusive, one file per release. Each written part goes through the same checks
  // as the CATIA-saved documents, then must hold the three named containers.
  for (int release = 0; release <= 18; ++release) {
    const std::string path = out.File("r" + std::to_string(release) + ".CATPart");
    ASSERT_TRUE(test::WriteEmptyPart(release, path)) << release;
    const std::set<std::string> containers = CheckDocument(path);
    for (const char* name : {"CATPrtCont", "CGMGeom", "CATMFBRP"})
      EXPECT_TRUE(containers.count(name)) << release << " " << name;
  }
  // Clears the setting before temp goes out of scope, so tests that run later in the same process
  // do not inherit its path.
  CK7RSetTemporaryDir(nullptr);
}
