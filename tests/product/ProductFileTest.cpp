// An empty CATProduct written end to end: the header block, the table of
// contents, the stream offsets and sizes, the patches of the fixed streams and
// the leading word of the product structure stream, the streams tiling the file,
// the file read back through the reader; the failures of the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "SessionSupport.h"
#include "TestSupport.h"
#include "catv5/catv5.h"
#include "core/containers/FixedContainers.h"
#include "core/document/CatiaV5File.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductFileTocReader.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"

namespace {

using test::Bytes;

std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

std::uint32_t LittleEndian32(const Bytes& b, std::size_t at) {
  return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// "CATPropertySets" by release index range.
std::uint32_t PropertySetsSize(int release) {
  struct Row {
    int lastRelease;
    std::uint32_t size;
  };
  // From index 9 the three sets, the link set naming the CATCompoundCont record.
  static constexpr Row kRows[] = {{6, 289}, {8, 354}, {18, 696}};
  for (const Row& row : kRows) {
    if (release <= row.lastRelease) return row.size;
  }
  return 0;
}

class ProductFileTest : public test::SessionTest {
protected:
  // Writes an empty product in the work-part style: the close's result.
  int WriteEmpty(int release, const std::string& path) {
    if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) != 0) return -1;
    std::string file = path;
    const int id = module->CreateV5File(file.data(), false);
    if (id <= 0) return id;
    return module->CloseV5File(id);
  }
};

class ProductFileByRelease : public ProductFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProductFileByRelease, LayoutOfTheFile) {
  const int release = GetParam();
  const std::string path = out.File("empty.CATProduct");
  ASSERT_EQ(WriteEmpty(release, path), 1);
  const Bytes file = test::ReadBytes(path);
  ASSERT_GT(file.size(), 1716u + 188u + 2944u);

  // Header block.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), Bytes({'V', '5', '_', 'C', 'F', 'V', '2', 0}));
  // From index 9 the camera start-up group's four entries (932 bytes of the
  // table) follow the first nine, as in the saved products.
  const bool group = ProductHoldsCameraStartup(release);
  const std::uint32_t tableSize = group ? 2944u + 932u : 2944u;
  const std::size_t entryCount = group ? 17u : 13u;
  const std::uint32_t tableOffset = BigEndian32(file, 8);
  EXPECT_EQ(tableOffset, file.size() - tableSize);
  EXPECT_EQ(BigEndian32(file, 12), tableSize);
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 24), Bytes(8, 0xFF));
  EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 60), Bytes(36, 0));
  EXPECT_EQ(Bytes(file.begin() + 60, file.begin() + 64), Bytes({0x5F, 0x0D, 0x0A, 0x00}));

  // Table of contents.
  const test::TocFields t = test::ReadToc(file, tableOffset);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.magic, "CATIA_V5 CB0001");
  EXPECT_EQ(std::vector<int>(t.values, t.values + 4), (std::vector<int>{78, 1000, 64, 12}));
  EXPECT_EQ(t.count, static_cast<int>(entryCount));
  EXPECT_EQ(t.countPlusOne, static_cast<int>(entryCount) + 1);
  EXPECT_EQ(t.end, file.size());
  EXPECT_EQ(t.endLess4642, file.size() - 4642);
  EXPECT_EQ(t.trailer, std::string("CB__END\0", 8));
  EXPECT_EQ(t.size, tableSize);
  ASSERT_EQ(t.entries.size(), entryCount);

  // The group's directory record ("CameraStartupContainer", 13 units of 8
  // bytes) makes "Data" longer.
  const std::uint32_t groupRecord = group ? 104 : 0;
  const std::uint32_t dataSize = t.entries[5].size;
  const std::uint32_t p = dataSize - 188 - groupRecord;
  struct Row {
    const char* name;
    std::uint32_t kind, link, size;  // size 0: only checked > 0
  };
  std::vector<Row> rows = {{".499a8dbab0050000cee2aa417030000", 1, 2, 94},
                      {"CATIA1", 1, 3, 0},
                      {"Format", 2, 3, 24},
                      {"GesToler", 2, 3, 1540},
                      {"Indexe", 2, 3, group ? 88u + 48u : 88u},
                      {"Data", 2, 3, 0},
                      {"Project", 2, 3, 40},
                      {"ProjectHeader", 2, 3, 12},
                      {"TimeStamp", 2, 3, 7}};
  if (group) {
    // The group's storage (linked to the entry before it), its spec stream,
    // storage property (raw form) and property sets.
    rows.push_back({"7274ec3a_504_4a4072ae_346", 1, 10, 190});
    rows.push_back({"Cont_7274ec3a_504_4a4072ae_346", 2, 10, 0});
    rows.push_back({"CATStorageProperty", 2, 10, 270});
    rows.push_back({"CATPropertySets", 2, 3, 70});
  }
  rows.push_back({"CATStorageProperty", 2, 3, release <= 6 ? 329u : 264u});
  rows.push_back({"CATDocumentProperty", 2, 3, 0});
  rows.push_back({"CATPropertySets", 2, 2, PropertySetsSize(release)});
  rows.push_back({"CATStorageProperty", 2, tableSize, 0});
  for (std::size_t i = 0; i < entryCount; ++i) {
    const auto& e = t.entries[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(e.name, rows[i].name);
    EXPECT_EQ(e.kind, rows[i].kind);
    EXPECT_EQ(e.link, rows[i].link);
    EXPECT_EQ(e.number, i + 2);
    EXPECT_EQ(e.recordLength, 106u);
    EXPECT_EQ(e.nameLength, 2 * std::strlen(rows[i].name) + (e.prefix ? 4 : 2));
    if (rows[i].size != 0) {
      EXPECT_EQ(e.size, rows[i].size);
    }
    EXPECT_GT(e.size, 0u);
    EXPECT_EQ(e.blockWords[1 + 1], e.size);
  }

  // Offsets: the fixed streams first; then every stream after the previous
  // one, up to the table, with no gap.
  EXPECT_EQ(t.entries[2].blockWords[1], 64u);
  EXPECT_EQ(t.entries[3].blockWords[1], 88u);
  EXPECT_EQ(t.entries[4].blockWords[1], 1628u);
  // Indexe: the group's index record (40 bytes) and one storage pair (8).
  const std::uint32_t dataAt = group ? 1716u + 48u : 1716u;
  EXPECT_EQ(t.entries[5].blockWords[1], dataAt);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const auto& e : t.entries) spans.emplace_back(e.blockWords[1], e.size);
  std::sort(spans.begin(), spans.end());
  std::uint32_t at = 64;
  for (const auto& [offset, size] : spans) {
    EXPECT_EQ(offset, at);
    at = offset + size;
  }
  EXPECT_EQ(at, tableOffset);
  EXPECT_EQ(t.entries[0].blockWords[1], tableOffset - 94);

  // The product structure stream behind the product container directory: its
  // leading word n / 8 + 1, n a multiple of 8.
  ASSERT_EQ((p - 4) % 8, 0u);
  const std::uint32_t q = (p - 4) / 8 + 1;
  EXPECT_EQ(LittleEndian32(file, dataAt + 92), q);

  // Patches of "GesToler" and "Indexe": with the group K1 = 24 + 13 (its
  // record's units), K2 = H + 5 Ns + 12 with Ns = H = 1, and the Indexe run
  // one pair (8 bytes) later with the group's step of 40 bytes and 12.
  const std::uint32_t k1 = group ? 24 + 13 : 24;
  const std::uint32_t k2 = group ? 1 + 5 + 12 : 12;
  EXPECT_EQ(LittleEndian32(file, 100), k1 + q);
  EXPECT_EQ(LittleEndian32(file, 104), k2);
  EXPECT_EQ(LittleEndian32(file, 116), k1 + q);
  EXPECT_EQ(LittleEndian32(file, 120), k2);
  EXPECT_EQ(LittleEndian32(file, 1696), q + 12);
  if (group) {
    EXPECT_EQ(LittleEndian32(file, 1744), q + 24);
    EXPECT_EQ(LittleEndian32(file, 1768), q + 11);
  } else {
    EXPECT_EQ(LittleEndian32(file, 1720), q + 11);
  }

  // The reader opens the file, finds the product structure container and
  // reads every stream whole.
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  bool found = false;
  for (int i = 0; i < c.ContainerCount; ++i) {
    if (c.Containers[i].Name != nullptr && std::string(c.Containers[i].Name) == "CATProdCont") found = true;
  }
  EXPECT_TRUE(found);
  const int count = V5FileStreamCount(&c);
  EXPECT_GE(count, 11);
  for (int i = 0; i < count; ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    EXPECT_GE(V5FileReadStream(i, name, &data, &c), 0) << name;
    std::free(data);
  }
  V5FileClose(&c);
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductFileByRelease, ::testing::Values(0, 5, 6, 7, 8, 10, 11, 13, 16, 18));

// Every release index gets a file the reader opens.
TEST_F(ProductFileTest, EveryRelease) {
  for (int release = 0; release <= 18; ++release) {
    const std::string path = out.File("r" + std::to_string(release) + ".CATProduct");
    ASSERT_EQ(WriteEmpty(release, path), 1) << release;
    V5FileContext c;
    V5FileInitContext(&c, 0);
    EXPECT_EQ(V5FileOpen(path.c_str(), &c, 1), 0) << release;
    V5FileClose(&c);
  }
}

TEST_F(ProductFileTest, HandleStyle) {
  const std::string path = out.File("handle.CATProduct");
  K7RProdOpt options;
  options.outputPath = const_cast<char*>(path.c_str());
  options.release = K7R_V5R28;
  CK7RCATProduct* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
  EXPECT_EQ(handle, nullptr);
  const Bytes file = test::ReadBytes(path);
  ASSERT_GT(file.size(), 2944u + 932u);
  // The mandatory entries and the camera start-up group's.
  EXPECT_EQ(BigEndian32(file, 8), file.size() - 2944 - 932);
}

// A path that cannot be opened: -10001 and no document (the work-part style
// refuses it before, when it probes the path: -5001).
TEST_F(ProductFileTest, OutputThatCannotBeOpened) {
  const std::string path = out.File("no-such-folder/p.CATProduct");
  std::string file = path;
  const auto documents = SessionState().m_documents.size();
  EXPECT_EQ(module->CreateV5File(file.data(), false), -5001);
  EXPECT_EQ(SessionState().m_documents.size(), documents);
  K7RProdOpt options;
  options.outputPath = file.data();
  CK7RCATProduct* handle = nullptr;
  EXPECT_EQ(module->CreateV5CATProduct(&options, handle), -10001);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A close that cannot complete leaves no file behind and no document in the session.
TEST_F(ProductFileTest, FailedCloseRemovesTheOutput) {
  struct Case {
    const char* what;
    void (*spoil)(CCatiaV5File& document, const std::string& path);
  };
  const Case cases[] = {
      // Every write fails: the output is a read-only stream of the same file.
      {"failed write",
       [](CCatiaV5File& d, const std::string& path) {
         std::fclose(d.m_output);
         d.m_output = std::fopen(path.c_str(), "rb");
       }},
      // The file already stands just below 4 GiB (a sparse file): the running
      // length would pass 2^32 - 1 while the start of the file is written.
      {"running length past 2^32 - 1",
       [](CCatiaV5File& d, const std::string&) {
         ASSERT_EQ(catv5::platform::Seek64(d.m_output, 0xFFFFF000, SEEK_SET), 0);
         d.m_runningLength = 0xFFFFF000u;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = out.File("failing.CATProduct");
    std::string file = path;
    ASSERT_EQ(module->InitializeCATProduct(K7R_V5R28), 0);
    const int id = module->CreateV5File(file.data(), false);
    ASSERT_GT(id, 0);
    CCatiaV5File* document = FindDocument(id);
    ASSERT_NE(document, nullptr);
    c.spoil(*document, path);
    const int result = module->CloseV5File(id);
    EXPECT_TRUE(result == -5604 || result == -5605) << result;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(FindDocument(id), nullptr);
  }
}

// The header's S follows the records written: an entry without data (here
// "CATIA1") has the 20 bytes of its block less than the group sizes announced.
TEST_F(ProductFileTest, TableSizeFollowsTheRecords) {
  const std::string path = out.File("s.CATProduct");
  {
    CCatV5Product product(path.c_str(), K7R_V5R28, false, false, nullptr, false);
    ASSERT_GT(product.PrepareDocument(), 0);
    EXPECT_EQ(product.m_runningLength, 64u + 24 + 1540 + 88 + 92);
    product.m_productStructureSize = 12;
    product.m_storageProperty1Size = 329;
    product.m_documentPropertySize = 10;
    product.m_propertySetsSize = 696;
    product.m_storageProperty2Size = 10;
    product.m_catia1Size = 0;
    ASSERT_EQ(product.WriteTableOfContents(), 1);
    ASSERT_EQ(std::fflush(product.m_output), 0);
    const Bytes file = test::ReadBytes(path);
    ASSERT_EQ(file.size(), 1808u + 2924u);
    EXPECT_EQ(BigEndian32(file, 12), 2924u);
    const test::TocFields t = test::ReadToc(file, 1808);
    ASSERT_EQ(t.entries.size(), 13u);
    EXPECT_EQ(t.size, 2924u);
    EXPECT_EQ(t.entries[1].recordLength, 86u);
    EXPECT_EQ(t.entries[1].hasData, 0u);
    EXPECT_EQ(t.entries[12].link, 2924u);
    // Q = 2 for a 12-byte product structure stream.
    EXPECT_EQ(LittleEndian32(file, 100), 26u);
    EXPECT_EQ(LittleEndian32(file, 1696), 14u);
    EXPECT_EQ(LittleEndian32(file, 1720), 13u);
  }
}

// A table whose end would pass 2^32 - 1 is not written.
TEST_F(ProductFileTest, TableEndPastTheFormatRefused) {
  const std::string path = out.File("t.CATProduct");
  CCatV5Product product(path.c_str(), K7R_V5R28, false, false, nullptr, false);
  ASSERT_EQ(catv5::platform::Seek64(product.m_output, 0xFFFFF800, SEEK_SET), 0);
  product.m_runningLength = 0xFFFFF800u;
  EXPECT_EQ(product.WriteTableOfContents(), -5605);
  EXPECT_EQ(catv5::platform::Tell64(product.m_output), 0xFFFFF800);
}

// The empty product at index 18 against a CATIA-saved V5-6R2018 product: each
// of our entries exists in the sample with the same kind; the sample's others
// come from its components and groups. The size differences are printed.
TEST_F(ProductFileTest, ComparedWithSavedR28Product) {
  const std::string root = test::SamplesDir();
  if (!std::filesystem::exists(root)) {
    if (test::SamplesRequired()) FAIL() << test::MissingSamplesMessage(root);
    GTEST_SKIP() << test::MissingSamplesMessage(root);
  }
  const std::string sample = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const std::string path = out.File("r28.CATProduct");
  ASSERT_EQ(WriteEmpty(18, path), 1);

  struct Listed {
    std::string name;
    std::uint32_t kind;
    std::int64_t size;
  };
  auto list = [](const std::string& file) {
    std::vector<Listed> entries;
    V5FileContext c;
    V5FileInitContext(&c, 0);
    if (V5FileOpen(file.c_str(), &c, 1) == 0) {
      for (int i = 0; i < c.DirEntryCount; ++i) {
        const V5FileDirEntry& e = c.DirEntries[i];
        std::string name;
        for (const char16_t* u = e.Name; u != nullptr && *u != 0; ++u) {
          if (*u >= 0x20) name += static_cast<char>(*u);
        }
        entries.push_back({name, e.TagWord1, c.StreamEntries != nullptr ? c.StreamEntries[i].Size : -1});
      }
    }
    V5FileClose(&c);
    return entries;
  };
  std::vector<Listed> ours = list(path);
  std::vector<Listed> theirs = list(sample);
  ASSERT_EQ(ours.size(), 17u);
  ASSERT_FALSE(theirs.empty());
  // The root storage has a name of its own in each file: it is matched as the
  // storage whose name begins with a dot. The property streams that close the
  // file are matched among the sample's last ones (from the storage property
  // before "CATDocumentProperty"), not among its groups'.
  auto tail = [](const std::vector<Listed>& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (entries[i].name == "CATDocumentProperty") return i - 1;
    }
    return entries.size();
  };
  for (auto* entries : {&ours, &theirs}) {
    const std::size_t from = tail(*entries);
    for (std::size_t i = 0; i < entries->size(); ++i) {
      Listed& e = (*entries)[i];
      if (!e.name.empty() && e.name[0] == '.') e.name = ".root";
      else if (i >= from) e.name = "last " + e.name;
      // The camera start-up group's storage is named after each file's own
      // identifier too.
      else if (test::IdentifierName(e.name)) e.name = e.name.starts_with("Cont_") ? "Cont_<identifier>" : "<identifier>";
    }
  }
  auto key = [](const Listed& e) { return e.name; };
  std::vector<bool> used(theirs.size(), false);
  std::printf("entry                              ours   sample   difference\n");
  for (const Listed& e : ours) {
    bool matched = false;
    for (std::size_t i = 0; i < theirs.size() && !matched; ++i) {
      if (used[i] || key(theirs[i]) != key(e)) continue;
      used[i] = matched = true;
      EXPECT_EQ(theirs[i].kind, e.kind) << e.name;
      std::printf("%-32s %6lld %8lld %+10lld\n", key(e).c_str(), static_cast<long long>(e.size),
                  static_cast<long long>(theirs[i].size), static_cast<long long>(e.size - theirs[i].size));
    }
    EXPECT_TRUE(matched) << e.name << " is not in the sample";
  }
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    if (!used[i]) std::printf("sample only: %s (%lld bytes)\n", theirs[i].name.c_str(), static_cast<long long>(theirs[i].size));
  }
}

}  // namespace
