/*
 * Checks a part file's table of contents against fixed offsets and lengths. The fixture opens a
 * part on a temporary file and gives its streams made-up sizes; the tests then set the flags and
 * the running length by hand. Table() writes a table into the part's own output and cuts it out of
 * the file on disk, so one test can write several tables and look at each alone.
 */
#include <gtest/gtest.h>

#include "catv5/catv5.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"

namespace {

class TocTest : public ::testing::Test {
protected:
  void SetUp() override {
    CK7RSetTemporaryDir(temp.path().string().c_str());
    part = std::make_unique<CCatV5Part>(out.File("toc.CATPart").c_str(), false, nullptr);
    ASSERT_EQ(part->m_errorState, 0);
    K7RPartOpt options;
    options.release = K7R_V5R20;
    part->InitializePartDocument(&options, false);
    // Every recorded size above what the table subtracts, so no entry is empty.
    for (int slot = 0; slot < CCatV5Part::kStreamSizeSlotCount; ++slot) {
      part->StreamSize(static_cast<CCatV5Part::StreamSizeSlot>(slot)) = 5000 + slot;
    }
  }
  void TearDown() override {
    part.reset();
    CK7RSetTemporaryDir(nullptr);
  }
  // Writes the table at the current running length and returns its bytes.
  test::Bytes Table() {
    const long start = std::ftell(part->m_output);
    // The return value is 8 for tables of 9294 and 13290 bytes alike, so the length has to come
    // from the file. The flush must come before the file is read by its path, or bytes still in
    // the buffer would be missing.
    EXPECT_EQ(part->WriteTableOfContents(), 8);
    std::fflush(part->m_output);
    test::Bytes all = test::ReadBytes(out.File("toc.CATPart"));
    if (static_cast<long>(all.size()) < start) return {};
    return test::Bytes(all.begin() + start, all.end());
  }
  // Numbers in the table are big-endian. Widening before the shift keeps a first byte of 0x80 or
  // more out of the sign bit of an int.
  static std::uint32_t U32(const test::Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
  }
  static std::uint32_t U16(const test::Bytes& b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }

  test::TempDir temp;
  test::TempDir out;
  std::unique_ptr<CCatV5Part> part;
};

}  // namespace

TEST_F(TocTest, PlainPart) {
  ASSERT_EQ(part->m_idTextB.size(), 23u);
  ASSERT_EQ(part->m_idTextC.size(), 25u);
  EXPECT_EQ(part->LayoutIndex(), 0);
  EXPECT_EQ(part->TableOfContentsLength(false), 9294u);
  part->m_runningLength = 1000;
  test::Bytes table = Table();
  ASSERT_EQ(table.size(), 9294u);
  EXPECT_EQ(std::string(table.begin(), table.begin() + 15), "CATIA_V5 CB0001");
  EXPECT_EQ(U16(table, 15), 78u);
  EXPECT_EQ(U16(table, 17), 1000u);
  EXPECT_EQ(U16(table, 19), 64u);
  EXPECT_EQ(U16(table, 21), 12u);
  EXPECT_EQ(U16(table, 23), 40u);
  EXPECT_EQ(U16(table, 25), 41u);
  // The unsigned arithmetic wraps: 10294 - 13610 is expected as 2^32 - 3316 = 4294963980.
  EXPECT_EQ(U32(table, 27), 1000u + 9294u - 13610u);
  EXPECT_EQ(U32(table, 31), 1000u + 9294u);
  EXPECT_EQ(U32(table, 35 + 29), 86u);
  EXPECT_EQ(U32(table, 35 + 33), 1u);
  EXPECT_EQ(std::string(table.end() - 8, table.end()), std::string("CB__END\0", 8));
  // The last entry is the second "CATStorageProperty" with the table length as its link.
  EXPECT_EQ(U32(table, table.size() - 8 - 4), 9294u);

  // The first record: the identifier stream, storage, 94 bytes, offset after the CATIA1 stream.
  const std::size_t first = 162;
  EXPECT_EQ(U32(table, first), 1u);
  EXPECT_EQ(U32(table, first + 4), 94u);
  const std::size_t nameSize = U32(table, first + 72);
  EXPECT_EQ(nameSize, 2u * 33 + 2);
  // The fields after the name have no fixed place, so the size just read is used to step over it:
  // 162 + 76 + 68 = 306.
  const std::size_t tail = first + 76 + nameSize;
  EXPECT_EQ(U32(table, tail), 106u);
  EXPECT_EQ(U32(table, tail + 4), 2u);  // entry number
}

// The selection set adds 248 bytes to the plain table and one to the number at offset 23 (40 to
// 41). The other three containers together add 3996 bytes and 17, and the preview a further 210
// bytes and one.
TEST_F(TocTest, OptionalGroupsAndPreview) {
  part->m_selectionSetContainerFlag = 1;
  EXPECT_EQ(part->TableOfContentsLength(false), 9542u);
  test::Bytes table = Table();
  EXPECT_EQ(table.size(), 9542u);
  EXPECT_EQ(U16(table, 23), 41u);

  part->m_selectionSetContainerFlag = 0;
  part->m_annotationContainerFlag = part->m_materialContainerFlag = part->m_cameraContainerFlag = 1;
  EXPECT_EQ(part->LayoutIndex(), 7);
  EXPECT_EQ(part->TableOfContentsLength(false), 13290u);
  part->m_runningLength = 0;
  table = Table();
  EXPECT_EQ(table.size(), 13290u);
  EXPECT_EQ(U16(table, 23), 57u);
  EXPECT_EQ(U32(table, 27), 13290u - 18900u);

  part->m_previewFlag = 1;
  part->m_previewByteCount = 104;
  EXPECT_EQ(part->TableOfContentsLength(true), 13290u + 210u);
  table = Table();
  EXPECT_EQ(table.size(), 13290u + 210u);
  EXPECT_EQ(U16(table, 23), 58u);
  EXPECT_EQ(U32(table, table.size() - 12), 13290u + 210u);
}
