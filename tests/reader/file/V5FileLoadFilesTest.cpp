// The document loader on CATIA-saved samples (default options and a few option
// sets), on the parts our demo host writes (round trips at every release
// index), and on truncated and bit-flipped copies of both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/V5FileSeeBody.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tests/reader/file/V5FileLoaderSupport.h"

using namespace test::load;
using test::v5::Bytes;

namespace {

constexpr int Bit(int slot) { return 1 << slot; }

int RunDemo(const std::string& command, const std::string& output, int release) {
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" " + command + " --release " +
                           std::to_string(release) + " \"" + output + "\" > \"" + output + ".log\" 2>&1";
  return std::system(line.c_str());
}

void Options(V5FileContext& c, int specifications, int geometry, int annotations) {
  c.ReadSpecifications = specifications;
  c.ReadGeometry = geometry;
  c.ReadAnnotations = annotations;
}

int LoadFile(Loaded& x, const std::string& path, int mode = 0) {
  return x.LoadBytes(test::ReadBytes(path), mode);
}

// The record count of the plain reading path: parse, link and decode.
int PlainRecordCount(const std::string& path) {
  V5FileContext c;
  const bool loaded = test::LoadPartGeometry(path, &c);
  const int n = loaded ? c.RecordCount : -1;
  V5FileClose(&c);
  return n;
}

}  // namespace

// The samples' "CATProdCont" (slot 0) reads with the default options, their
// "CATPrtCont" (slot 1) with the specifications; mode 1 reads the former
// alone, mode 2 neither. The levels and record counts are those of their
// "CGMGeom" streams' headers (the record tables' tests), tail records apart.
TEST(V5FileLoadFilesTest, Samples) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const struct {
    const char* file;
    int level, records;
  } samples[] = {{"Roger_frontwheelshaftcoupling.CATPart", 22, 626}, {"Roger_Armbaserotationcollar.CATPart", 22, 1532},
                 {"r28-cube/Cube.CATPart", 30, 328}, {"r28-cube-assembly/01_CATParts/Parameters.CATPart", 30, 175}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.file);
    const std::string path = dir + "/" + s.file;
    {
      Loaded x;  // the defaults: geometry on, specifications off
      ASSERT_EQ(LoadFile(x, path), 0);
      EXPECT_EQ(x.c.CgmLevel, s.level);
      EXPECT_EQ(x.c.RecordCount - x.c.TailRecordCount, s.records);
      EXPECT_EQ(x.FilledSlots(), Bit(0));
      ASSERT_NE(x.c.SeeBodyData, nullptr);
      EXPECT_EQ(V5FileCheckSeeBodyData(x.c.SeeBodyData, x.c.SeeBodySize), 0);
      EXPECT_GT(x.c.CgrContSize, 0u);
      EXPECT_EQ(x.d.DataBlock, nullptr);
    }
    {
      Loaded x;
      Options(x.c, 1, 1, 1);
      ASSERT_EQ(LoadFile(x, path), 0);
      EXPECT_EQ(x.FilledSlots() & (Bit(0) | Bit(1)), Bit(0) | Bit(1));
      EXPECT_EQ(x.c.RecordCount - x.c.TailRecordCount, s.records);
    }
    {
      Loaded x;
      Options(x.c, 1, 0, 0);
      ASSERT_EQ(LoadFile(x, path), 0);
      EXPECT_EQ(x.c.RecordCount, 0);
      EXPECT_EQ(x.c.CgmLevel, s.level);
    }
    for (int mode : {1, 2}) {
      Loaded x;
      Options(x.c, 1, 1, 1);
      ASSERT_EQ(LoadFile(x, path, mode), 0);
      EXPECT_EQ(x.FilledSlots(), mode == 1 ? Bit(0) : 0);
      EXPECT_EQ(x.c.RecordCount, 0);
      EXPECT_EQ(x.c.SeeBodyData, nullptr);
    }
  }
}

// Our parts: at release index 10 the demo's part, cube and wire load with
// their containers, records and blocks; at every index with geometry off, and
// in mode 1 with "CATProdCont" alone.
TEST(V5FileLoadFilesTest, OwnPartsRoundTrip) {
  test::TempDir out;
  for (const char* command : {"cube", "wire"}) {
    SCOPED_TRACE(command);
    const std::string folder = out.File(command);
    ASSERT_EQ(RunDemo(command, folder, 10), 0);
    const std::string path = folder + "/" + command + ".CATPart";
    Loaded x;
    Options(x.c, 1, 1, 1);
    ASSERT_EQ(LoadFile(x, path), 0);
    EXPECT_EQ(x.c.CgmLevel, 22);
    EXPECT_GT(x.c.RecordCount, 0);
    EXPECT_EQ(x.c.RecordCount, PlainRecordCount(path));
    EXPECT_EQ(x.FilledSlots() & (Bit(0) | Bit(1)), Bit(0) | Bit(1));
    ASSERT_NE(x.c.SeeBodyData, nullptr);
  }
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    const std::string path = out.File("part" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(RunDemo("part", path, r), 0);
    {
      Loaded x;
      Options(x.c, 1, 0, 1);
      ASSERT_EQ(LoadFile(x, path), 0);
      EXPECT_EQ(x.c.CgmLevel, 12 + r);
      EXPECT_EQ(x.c.RecordCount, 0);
      EXPECT_NE(x.Slot(1), nullptr);
    }
    {
      Loaded x;
      Options(x.c, 1, 1, 1);
      ASSERT_EQ(LoadFile(x, path, 1), 0);
      EXPECT_EQ(x.FilledSlots(), Bit(0));
    }
    {
      // With geometry on the records decode at every index, the default
      // planes' too: counts as 32-bit words at level 12 (index 0), one-byte
      // edge-line kinds at level 24 (index 12).
      Loaded x;
      EXPECT_EQ(LoadFile(x, path), 0);
      EXPECT_EQ(x.c.RecordCount, PlainRecordCount(path));
    }
  }
}

// Truncated and bit-flipped copies load or fail, never crash.
TEST(V5FileLoadFilesTest, DamagedCopies) {
  test::TempDir out;
  const std::string folder = out.File("cube");
  ASSERT_EQ(RunDemo("cube", folder, 10), 0);
  const Bytes whole = test::ReadBytes(folder + "/cube.CATPart");
  ASSERT_GT(whole.size(), 1000u);
  for (int k = 1; k <= 24; ++k) {
    SCOPED_TRACE(k);
    const std::size_t at = whole.size() * std::size_t(k) / 25;
    Loaded cut;
    Options(cut.c, 1, 1, 1);
    cut.c.ReadGraphicProperties = 1;
    const int a = cut.LoadBytes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(at)));
    EXPECT_TRUE(a == 0 || a == -1) << a;
    Bytes flipped = whole;
    for (std::size_t i = at % 97; i < flipped.size(); i += flipped.size() / 8 + k) flipped[i] ^= 0x5A;
    Loaded bad;
    Options(bad.c, 1, 1, 1);
    bad.c.ReadMaterials = 1;
    const int b = bad.LoadBytes(flipped);
    EXPECT_TRUE(b == 0 || b == -1) << b;
  }
}
