// The container loaders: each puts its block into its slot of the 13-slot
// table, drops failed blocks by its rule and reports failures through the
// last error (2002 of the part container stops every later loader); the block
// holder deletes only the blocks its document owns. Also: truncated and
// bit-flipped copies of feature containers give a loader status, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5ContainerLoaders.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

Bytes Magic(const char* m) { return Bytes(m, m + 4); }

// A version-12 container with no objects: parses with 1.
const Bytes kGood = Cat({Magic("SPEC"), Hex("8D 82 81 DE")});
// Version 11: -2.
const Bytes kOld = Cat({Magic("OSMX"), Hex("8C 82")});
// A version-12 feature whose declaration has no name: -1.
const Bytes kNameless = Cat({Magic("SPEC"), Hex("8D 82 81 00"), NewString("F"),
                             Hex("81 81 FE F6 00000000 00000000 00000000 00000000 00 EA 02000000 81 FD 81"
                                 "33 81 E7 00 FE FE")});
// An unknown magic: throws inside the loader.
const Bytes kThrows = Cat({Magic("ABCD"), Hex("8D 82")});

struct Holder {
  Holder() { CC5CreateBlockTable(&holder); }
  ~Holder() { CC5DeleteBlockTable(&holder); }
  CC5BlockHolder holder;
};

int LoadInto(const CC5ContainerLoaderRow& row, const Bytes& bytes, Holder& h) {
  V5FileContext context;
  return row.load(bytes.data(), static_cast<int>(bytes.size()), &context, h.holder.blockTable, 0);
}

}  // namespace

TEST(CC5ContainerLoaderTest, SlotsKindsAndCodes) {
  const struct {
    const char* container;
    int slot, kind, error;
  } expected[] = {
      {"CATProdCont", 0, 2, 2001},          {"CATPrtCont", 1, 0, 2002},
      {"CATDrwCont", 2, 3, 2003},           {"CATTTRSCont", 3, 4, 2004},
      {"contmeasure", 6, 5, 2005},          {"CATTechnoResultContainer", 7, 7, 2006},
      {"CATMaterialCont", 8, 6, 2007},      {"CATCameraContainer", 9, 8, 2008},
      {"CATSelSetsCont", 10, 11, 2012},     {"CATXDocLinkCont", 11, 17, 2012},
      {"CameraStartupContainer", 12, 25, 2014},
  };
  for (int i = 0; i < 11; ++i) {
    const CC5ContainerLoaderRow& row = kCC5ContainerLoaders[i];
    SCOPED_TRACE(row.container);
    EXPECT_STREQ(row.container, expected[i].container);
    EXPECT_EQ(row.slot, expected[i].slot);
    EXPECT_EQ(row.kind, expected[i].kind);
    EXPECT_EQ(row.error, expected[i].error);
    const bool camera = row.slot == 9 || row.slot == 12;
    EXPECT_EQ(row.dropOnAnyNegative, camera);
    for (const auto& [what, bytes] : std::map<std::string, Bytes>{{"good", kGood}, {"old", kOld},
                                                                   {"nameless", kNameless}, {"throws", kThrows}}) {
      SCOPED_TRACE(what);
      CC5SetLastError(0);
      Holder h;
      const int result = LoadInto(row, bytes, h);
      CC5SpecBlock* block = CC5GetBlock(&h.holder, row.slot);
      if (what == "good") {
        EXPECT_EQ(result, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(CC5SpecBlock::GetDocumentOwned(block), 1);
        EXPECT_EQ(CC5GetLastError(), 0);
      } else if (what == "old") {
        EXPECT_EQ(result, -2);
        EXPECT_EQ(block == nullptr, camera);
        EXPECT_EQ(CC5GetLastError(), 0);
      } else if (what == "nameless") {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(CC5GetLastError(), row.error);
      } else {
        EXPECT_EQ(result, -1);
        EXPECT_NE(block, nullptr);  // kept as far as the parse reached
        EXPECT_EQ(CC5GetLastError(), row.error);
      }
      for (int slot = 0; slot < kCC5BlockTableSlots; ++slot) {
        if (slot != row.slot) {
          EXPECT_EQ(CC5GetBlock(&h.holder, slot), nullptr);
        }
      }
    }
  }
  CC5SetLastError(0);
}

TEST(CC5ContainerLoaderTest, PartFailureStopsLaterLoadersUntilCleared) {
  CC5SetLastError(0);
  Holder h;
  EXPECT_EQ(LoadInto(kCC5ContainerLoaders[1], kNameless, h), -1);
  EXPECT_EQ(CC5GetLastError(), 2002);
  for (int i = 0; i < 11; ++i) {
    if (i == 1) continue;
    SCOPED_TRACE(kCC5ContainerLoaders[i].container);
    EXPECT_EQ(LoadInto(kCC5ContainerLoaders[i], kGood, h), 0);
    EXPECT_EQ(CC5GetBlock(&h.holder, kCC5ContainerLoaders[i].slot), nullptr);
  }
  // The part loader itself still runs; a document load clears the error first.
  CC5SetLastError(0);
  Holder next;
  EXPECT_EQ(LoadInto(kCC5ContainerLoaders[0], kGood, next), 1);
  EXPECT_NE(CC5GetBlock(&next.holder, 0), nullptr);
  CC5SetLastError(0);
}

TEST(CC5ContainerLoaderTest, HolderDeletesOnlyDocumentOwnedBlocks) {
  CC5BlockHolder holder;
  CC5CreateBlockTable(&holder);
  ASSERT_NE(holder.blockTable, nullptr);
  V5FileContext context;
  CC5SpecBlock own(&context, nullptr, 0);  // flag 0: left to its maker
  holder.blockTable[1] = &own;
  holder.blockTable[8] = new CC5SpecBlock(&context, nullptr, 0);
  CC5SpecBlock::SetDocumentOwned(holder.blockTable[8], 1);
  CC5DeleteBlockTable(&holder);
  EXPECT_EQ(holder.blockTable, nullptr);
  CC5DeleteBlockTable(&holder);  // a second call finds no table
  EXPECT_EQ(CC5GetBlock(&holder, 1), nullptr);
  EXPECT_EQ(CC5GetBlock(nullptr, 1), nullptr);
}

// Truncated and bit-flipped copies of the samples' feature containers load
// with a status (1, -1 or -2) and the loader's error, never a crash.
TEST(CC5ContainerLoaderSampleTest, DamagedContainersGiveAStatus) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::map<std::string, int> rows = {{"CATPrtCont", 1}, {"CATProdCont", 0}, {"CameraStartupContainer", 10}};
  for (const char* file : {"/Roger_frontwheelshaftcoupling.CATPart", "/r28-cube/Cube.CATPart"}) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileOpen((root + file).c_str(), &c, 1), 0);
    for (int k = 0; k < V5FileStreamCount(&c); ++k) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(k, name, &data, &c);
      const auto row = rows.find(name);
      if (row != rows.end() && n > 0 && data != nullptr) {
        SCOPED_TRACE(std::string(file) + " " + name);
        const CC5ContainerLoaderRow& loader = kCC5ContainerLoaders[row->second];
        const Bytes whole(data, data + n);
        std::uint32_t seed = 12345;
        for (int trial = 0; trial < 160; ++trial) {
          Bytes damaged = whole;
          seed = seed * 1103515245u + 12345u;
          const std::size_t at = (seed >> 8) % whole.size();
          if (trial % 2 == 0) {
            damaged.resize(at);
          } else {
            damaged[at] ^= static_cast<std::uint8_t>(1u << (seed % 8));
          }
          CC5SetLastError(0);
          Holder h;
          const int result = LoadInto(loader, damaged, h);
          EXPECT_TRUE(result == 1 || result == -1 || result == -2) << result;
          if (result == -1) {
            EXPECT_EQ(CC5GetLastError(), loader.error);
          }
        }
      }
      std::free(data);
    }
    V5FileClose(&c);
  }
  CC5SetLastError(0);
}
