// The part document's load: the order of its steps (last error cleared, type
// detection, which types bind and load, the graphic-only flag), the B-rep
// holder (block table, B-rep map block read through the "CATMFBRP" row,
// standards block through "CATStdCont"), CompleteLoad with the B-rep link
// passes and the post-load flag, and the error codes 2107, 1101, 2009.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BrepHolder.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/cgr/C5Cgr.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

namespace {

CC5ReadOptions SpecOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 1;
  return o;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A parsed "CATPrtCont" block of a file, owned by the table it is put in.
CC5SpecBlock* PartBlock(const std::string& path, std::vector<std::uint8_t>& keep, V5FileContext* context) {
  keep = brep_test::ReadNamedStream(path, "CATPrtCont");
  auto* block = new CC5SpecBlock(context, nullptr, 0);
  const unsigned char* p = keep.data();
  CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(keep.size()), kCC5PartContainer);
  CC5SpecBlock::Parse(block);
  CC5SpecBlock::SetDocumentOwned(block, 1);
  return block;
}

}  // namespace

// Every CATIA-saved part loads with its B-rep map read over its feature
// block, its standards block made, and CompleteLoad links the map: the solid
// bodies of the part's solid groups are collected. The scope counts are the
// 32-bit counts at offset 7 of each "CATMFBRP" stream (Roger_frontwheel...:
// 29; the R28 cube: 14).
TEST(PartLoadTest, SavedPartsLoadTheirBrepMapAndStandards) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    int scopes;  // -1: not checked
    bool solid;  // Parameters.CATPart holds parameters and no solid
  } cases[] = {
      {"Roger_frontwheelshaftcoupling.CATPart", 29, true}, {"r28-cube/Cube.CATPart", 14, true},
      {"Roger_Armbaserotationcollar.CATPart", -1, true},   {"Roger_breadboardplacementplate.CATPart", -1, true},
      {"Roger_rearwheelshaftcoupling.CATPart", -1, true},  {"r28-cube-assembly/01_CATParts/Cube.CATPart", -1, true},
      {"r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", -1, true},
      {"r28-cube-assembly/01_CATParts/Parameters.CATPart", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = root + "/" + c.file;
    const CC5ReadOptions options = SpecOptions();
    int type = -3;
    CC5SetLastError(7);
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(part.LoadFailed());
    EXPECT_EQ(CC5GetLastError(), 0);  // cleared first, nothing failed
    const CC5BrepHolder* holder = part.GetBrepHolder();
    ASSERT_NE(holder->brepBlock, nullptr);
    EXPECT_EQ(CC5MfBrpBlock::GetReadState(holder->brepBlock), 2);
    if (c.solid) {
      EXPECT_GT(CC5MfBrpBlock::GetScopeCount(holder->brepBlock), 0);
    }
    if (c.scopes >= 0) {
      EXPECT_EQ(CC5MfBrpBlock::GetScopeCount(holder->brepBlock), c.scopes);
    }
    // The document's level (its release code) less 2.
    EXPECT_EQ(CC5MfBrpBlock::GetOwnerLevel(holder->brepBlock), part.GetFileContext()->CgmLevel - 2);
    ASSERT_NE(holder->standards, nullptr);
    EXPECT_NE(holder->standards->GetBlock(), nullptr);
    EXPECT_EQ(CC5SpecBlock::GetPostLoad(part.GetSpecBlock()), 0);
    EXPECT_EQ(part.CompleteLoad(), 0);
    EXPECT_EQ(CC5SpecBlock::GetPostLoad(part.GetSpecBlock()), 1);
    EXPECT_EQ(CC5MfBrpBlock::GetBodyCount(holder->brepBlock) >= 1, c.solid);
    // A second CompleteLoad links nothing twice.
    const int bodies = CC5MfBrpBlock::GetBodyCount(holder->brepBlock);
    EXPECT_EQ(part.CompleteLoad(), 0);
    EXPECT_EQ(CC5MfBrpBlock::GetBodyCount(holder->brepBlock), bodies);
  }
}

// ReadSpecifications off: neither the B-rep map nor the standards are read,
// and CompleteLoad links nothing.
TEST(PartLoadTest, WithoutSpecificationsNoMapNoStandards) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  CC5ReadOptions options;
  options.ReadSpecifications = 0;
  int type = 0;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  EXPECT_FALSE(part.LoadFailed());
  ASSERT_NE(part.GetBrepHolder()->brepBlock, nullptr);
  EXPECT_EQ(CC5MfBrpBlock::GetReadState(part.GetBrepHolder()->brepBlock), 0);
  EXPECT_EQ(part.GetBrepHolder()->standards, nullptr);
  EXPECT_EQ(part.CompleteLoad(), 0);
  EXPECT_EQ(CC5MfBrpBlock::GetBodyCount(part.GetBrepHolder()->brepBlock), 0);
}

// The B-rep map loader: skipped on last error 2002 and once read; a map cut
// short throws inside the read, which becomes last error 1101 with what was
// read kept; the part goes on.
TEST(PartLoadTest, BrepMapLoaderSkipsAndReportsItsError) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/Roger_frontwheelshaftcoupling.CATPart";
  const std::vector<std::uint8_t> map = brep_test::ReadNamedStream(path, "CATMFBRP");
  ASSERT_GT(map.size(), 100u);
  V5FileContext context;
  V5FileInitContext(&context, 0);
  context.CgmLevel = 22;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    CC5PartInside part;
    CC5BrepHolder* holder = part.GetBrepHolder();
    std::vector<std::uint8_t> keep;
    holder->blocks.blockTable[1] = PartBlock(path, keep, part.GetFileContext());
    CC5CreateMfBrpBlock(&holder->brepBlock);
    ASSERT_NE(holder->brepBlock, nullptr);
    CC5SetLastError(0);
    if (round == 0) {
      CC5SetLastError(2002);
      CC5LoadMfBrpBlock(map.data(), static_cast<int>(map.size()), 0, &context, &part);
      EXPECT_EQ(CC5MfBrpBlock::GetReadState(holder->brepBlock), 0);
      EXPECT_EQ(CC5GetLastError(), 2002);
    } else if (round == 1) {
      CC5LoadMfBrpBlock(map.data(), static_cast<int>(map.size()), 0, &context, &part);
      EXPECT_EQ(CC5MfBrpBlock::GetReadState(holder->brepBlock), 2);
      EXPECT_EQ(CC5MfBrpBlock::GetOwnerLevel(holder->brepBlock), 20);
      const int scopes = CC5MfBrpBlock::GetScopeCount(holder->brepBlock);
      EXPECT_EQ(scopes, 29);
      // Read once: a second container changes nothing.
      CC5LoadMfBrpBlock(map.data(), 40, 0, &context, &part);
      EXPECT_EQ(CC5MfBrpBlock::GetScopeCount(holder->brepBlock), scopes);
      EXPECT_EQ(CC5GetLastError(), 0);
    } else {
      CC5LoadMfBrpBlock(map.data(), static_cast<int>(map.size() / 2), 0, &context, &part);
      EXPECT_EQ(CC5GetLastError(), kCC5BrepMapUnreadable);
      EXPECT_NE(CC5MfBrpBlock::GetReadState(holder->brepBlock), 0);
    }
    CC5SetLastError(0);
  }
  V5FileFreeContext(&context);
}

// The standards loader makes its block on the first container and reads a
// second one into the same block.
TEST(PartLoadTest, StandardsLoaderKeepsOneBlock) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::vector<std::uint8_t> std =
      brep_test::ReadNamedStream(root + "/Roger_frontwheelshaftcoupling.CATPart", "CATStdCont");
  ASSERT_FALSE(std.empty());
  CC5PartInside part;
  V5FileContext context;
  V5FileInitContext(&context, 0);
  context.ReadAnnotations = 1;
  CC5LoadStdBlock(std.data(), static_cast<int>(std.size()), &context, &part);
  ASSERT_NE(part.GetBrepHolder()->standards, nullptr);
  const CC5StdBlock* block = part.GetBrepHolder()->standards->GetBlock();
  ASSERT_NE(block, nullptr);
  CC5LoadStdBlock(std.data(), static_cast<int>(std.size()), &context, &part);
  EXPECT_EQ(part.GetBrepHolder()->standards->GetBlock(), block);
  V5FileFreeContext(&context);
}

// The block table: a second delete finds no table; a block whose
// document-owned flag is 0 is left to whoever made it.
TEST(PartLoadTest, BlockTableDeletesOnlyOwnedBlocks) {
  CC5BlockHolder holder;
  CC5CreateBlockTable(&holder);
  ASSERT_NE(holder.blockTable, nullptr);
  for (int s = 0; s < kCC5BlockTableSlots; ++s) EXPECT_EQ(holder.blockTable[s], nullptr);
  auto* notOwned = new CC5SpecBlock(nullptr, nullptr, 0);
  auto* owned = new CC5SpecBlock(nullptr, nullptr, 0);
  CC5SpecBlock::SetDocumentOwned(owned, 1);
  holder.blockTable[1] = notOwned;
  holder.blockTable[0] = owned;
  CC5DeleteBlockTable(&holder);
  EXPECT_EQ(holder.blockTable, nullptr);
  CC5DeleteBlockTable(&holder);
  EXPECT_EQ(holder.blockTable, nullptr);
  delete notOwned;  // still ours: ASan reports it if the table freed it too
  CC5MfBrpBlock* block = nullptr;
  CC5CreateMfBrpBlock(&block);
  ASSERT_NE(block, nullptr);
  CC5DeleteMfBrpBlock(&block);
  EXPECT_EQ(block, nullptr);
  CC5DeleteMfBrpBlock(&block);
  CC5PartStandards* standards = nullptr;
  CC5DeleteStdBlock(&standards);
}

// Types: a product file with -3 detects 1 and leaves an empty part without an
// error; a path that does not exist as a part gives 2107 with the load-failed
// flag clear; a damaged part gives the load-failed flag; a mode above 2 an
// empty part that is safe to query and delete.
TEST(PartLoadTest, TypesAndFailures) {
  test::TempDir dir;
  const CC5ReadOptions options = SpecOptions();
  {
    int type = 0;
    const std::string missing = dir.File("missing.CATPart");
    CC5PartInside part(missing.c_str(), nullptr, &type, &options, 0);
    EXPECT_EQ(CC5GetLastError(), 2107);
    EXPECT_FALSE(part.LoadFailed());
    EXPECT_EQ(part.GetSpecBlock(), nullptr);
    EXPECT_EQ(part.CompleteLoad(), 0);
  }
  {
    int type = 3;  // a drawing: nothing bound, no error
    const std::string missing = dir.File("missing.CATDrawing");
    CC5PartInside part(missing.c_str(), nullptr, &type, &options, 0);
    EXPECT_EQ(CC5GetLastError(), 0);
    EXPECT_FALSE(part.LoadFailed());
    EXPECT_EQ(part.GetBrepHolder()->brepBlock, nullptr);
  }
  {
    int type = 0;
    CC5PartInside part("unused.CATPart", nullptr, &type, &options, 5);
    EXPECT_EQ(part.GetSpecBlock(), nullptr);
    EXPECT_EQ(part.CompleteLoad(), 0);
    CC5PartProductInfo* info = part.GetPartProductInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetPartNumber(), nullptr);
    delete info;
  }
  CC5SetLastError(0);
}

TEST(PartLoadTest, ProductWithDetectionGivesAnEmptyPart) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const CC5ReadOptions options = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(CC5GetLastError(), 0);
  EXPECT_FALSE(part.LoadFailed());
  EXPECT_EQ(part.GetSpecBlock(), nullptr);
  CC5PartProductInfo* info = part.GetPartProductInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetPartNumber(), nullptr);
  delete info;
}

// A part cut short in its container table does not load: the load-failed flag.
TEST(PartLoadTest, TruncatedPartSetsTheLoadFailedFlag) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::vector<std::uint8_t> whole = test::ReadBytes(root + "/r28-cube/Cube.CATPart");
  ASSERT_GT(whole.size(), 1000u);
  const CC5ReadOptions options = SpecOptions();
  int failed = 0;
  // Cuts at a spread of offsets: each gives a clear answer, never a crash.
  for (std::size_t cut = 0; cut < whole.size(); cut += whole.size() / 37 + 1) {
    const std::string path = dir.File("cut.CATPart");
    WriteFile(path, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    int type = 0;
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    if (part.LoadFailed() || CC5GetLastError() == 2107) ++failed;
    part.CompleteLoad();
    delete part.GetPartProductInfo();
    part.GetDocProp();
    CC5SetLastError(0);
  }
  EXPECT_GT(failed, 0);
}

// The graphic-only flag: exactly ReadGeometry 0, ReadSpecifications 0,
// ReadAnnotations 0 and ReadGraphicProperties not 0.
TEST(PartLoadTest, GraphicOnlyFlag) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  const struct {
    int geometry, specifications, annotations, graphics, flag;
  } cases[] = {{0, 0, 0, 1, 1}, {0, 0, 0, 2, 1}, {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    CC5ReadOptions o;
    o.ReadGeometry = c.geometry;
    o.ReadSpecifications = c.specifications;
    o.ReadAnnotations = c.annotations;
    o.ReadGraphicProperties = c.graphics;
    int type = 0;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    EXPECT_EQ(part.GetFileContext()->GraphicsOnly, c.flag)
        << c.geometry << c.specifications << c.annotations << c.graphics;
  }
}

// A CGR face-colour collector that throws: CompleteLoad answers 2009 and
// sets it as the last error.
TEST(PartLoadTest, FaceColourCollectorErrorIs2009) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  CC5ReadOptions o = SpecOptions();
  o.ReadGraphicProperties = 1;
  int type = 0;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  ASSERT_NE(part.GetCgrDocument(), nullptr);  // its "CATCGRCont" data
  const CC5CgrFaceColorCollector before =
      CC5SetCgrFaceColorCollector([](CC5PartInside*) { throw new CC5Exception("collector"); });
  EXPECT_EQ(part.CompleteLoad(), 2009);
  EXPECT_EQ(CC5GetLastError(), 2009);
  CC5SetCgrFaceColorCollector(before);
  CC5SetLastError(0);
}

// ReadCgrFile answers 2 for a CGR file, read and parsed; for another file the
// type its description gives (0 a CATPart, -2 a path that does not open),
// reading nothing. A last error set before the read survives it; without one,
// the read itself sets none for a sound file. Opening a .cgr path with type
// -3 detects type 2 and reads it the same way.
class PartReadCgrFile : public test::SessionTest {};

TEST_F(PartReadCgrFile, AnswersTwoOrTheFileType) {
  const std::string cgr = out.File("empty.cgr");
  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, false), 0);
  const int id = module->CreateV5File(const_cast<char*>(cgr.c_str()), false);
  ASSERT_GT(id, 0);
  ASSERT_EQ(module->CloseV5File(id), 1);
  ASSERT_TRUE(test::WriteEmptyPart(10, out.File("empty.CATPart")));
  CC5SetLastError(0);
  {
    CC5PartInside part;
    EXPECT_EQ(part.ReadCgrFile(cgr.c_str()), 2);
    ASSERT_NE(part.GetCgrDocument(), nullptr);
    EXPECT_NE(part.GetCgrDocument()->GetStatus(), -1);
    EXPECT_EQ(CC5GetLastError(), 0);
  }
  {
    CC5PartInside part;
    CC5SetLastError(1101);
    EXPECT_EQ(part.ReadCgrFile(cgr.c_str()), 2);
    EXPECT_EQ(CC5GetLastError(), 1101);
    CC5SetLastError(0);
  }
  {
    CC5PartInside part;
    EXPECT_EQ(part.ReadCgrFile(out.File("empty.CATPart").c_str()), 0);
    EXPECT_EQ(part.GetCgrDocument(), nullptr);
    EXPECT_EQ(part.ReadCgrFile(out.File("missing.cgr").c_str()), -2);
    EXPECT_EQ(part.GetCgrDocument(), nullptr);
  }
  {
    int type = -3;
    CC5PartInside part(cgr.c_str(), nullptr, &type, nullptr, 0);
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(part.LoadFailed());
    EXPECT_NE(part.GetCgrDocument(), nullptr);
  }
  CC5SetLastError(0);
}
