#include <gtest/gtest.h>

#include "core/document/CatiaV5File.h"
#include "tests/TestSupport.h"

namespace {

// A document whose output, geometry and caller's streams are temporary files.
class OutputTest : public ::testing::Test {
protected:
  void SetUp() override {
    doc.m_output = std::tmpfile();
    doc.m_geometryStream = std::tmpfile();
    stream = std::tmpfile();
    ASSERT_NE(doc.m_output, nullptr);
    ASSERT_NE(doc.m_geometryStream, nullptr);
    ASSERT_NE(stream, nullptr);
  }
  void TearDown() override {
    std::fclose(doc.m_output);
    std::fclose(doc.m_geometryStream);
    std::fclose(stream);
    doc.m_output = nullptr;
    doc.m_geometryStream = nullptr;
  }
  test::Bytes Output() { return test::StreamBytes(doc.m_output); }
  test::Bytes Geometry() { return test::StreamBytes(doc.m_geometryStream); }
  test::Bytes Stream() { return test::StreamBytes(stream); }
  // Sets swap and suspension flags.
  void Order(int swap, int suspended) {
    doc.m_swap = static_cast<std::uint8_t>(swap);
    doc.m_swapSuspended = static_cast<std::uint8_t>(suspended);
  }

  CCatiaV5File doc;
  std::FILE* stream = nullptr;
};

}  // namespace

TEST_F(OutputTest, FixedWidthValuesFollowTheByteOrderFlags) {
  struct Case {
    int swap, suspended;
    test::Bytes bytes;
  };
  const Case cases[] = {
      {1, 0, test::B({0x12, 0x34, 0x56, 0x78})},
      {1, 1, test::B({0x78, 0x56, 0x34, 0x12})},
      {0, 0, test::B({0x78, 0x56, 0x34, 0x12})},
      {0, 1, test::B({0x78, 0x56, 0x34, 0x12})},
  };
  for (const auto& c : cases) {
    std::FILE* out = std::tmpfile();
    std::swap(out, doc.m_output);
    Order(c.swap, c.suspended);
    EXPECT_EQ(doc.WriteU32(0x12345678u), 4);
    EXPECT_EQ(Output(), c.bytes) << c.swap << c.suspended;
    std::swap(out, doc.m_output);
    std::fclose(out);
  }
}

TEST_F(OutputTest, EachWidthOnTheOutput) {
  EXPECT_EQ(doc.WriteU8(0xAB), 1);
  EXPECT_EQ(doc.WriteU16(0x0102), 2);
  EXPECT_EQ(doc.WriteF64(1.0), 8);
  const std::uint8_t raw[3] = {1, 2, 3};
  EXPECT_EQ(doc.WriteBytes(raw, 3), 3);
  Order(0, 0);
  EXPECT_EQ(doc.WriteU16(0x0102), 2);
  EXPECT_EQ(doc.WriteF64(1.0), 8);
  EXPECT_EQ(doc.WriteBytes(raw, 3), 3);
  EXPECT_EQ(Output(), test::B({0xAB, 0x01, 0x02, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 3, 2, 1,  //
                               0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 2, 3}));
  EXPECT_FALSE(doc.WriteFailed());
}

TEST_F(OutputTest, HexTextIsWrittenInTextOrder) {
  EXPECT_EQ(doc.WriteHexAsBytes("0A0B0"), 2);
  EXPECT_EQ(doc.WriteHexAsBytes("F"), 0);
  EXPECT_EQ(doc.WriteHexAsBytes("12345678"), 4);
  EXPECT_EQ(Output(), test::B({0x0A, 0x0B, 0x12, 0x34, 0x56, 0x78}));
}

TEST_F(OutputTest, WideString) {
  EXPECT_EQ(doc.WriteWideString("AB"), 6);
  EXPECT_EQ(Output(), test::B({0x00, 0x41, 0x00, 0x42, 0x00, 0x00}));
  Order(0, 0);
  const char accented[] = {static_cast<char>(0xE9), 0};
  EXPECT_EQ(doc.WriteWideString(accented), 4);
  EXPECT_EQ(Output(), test::B({0x00, 0x41, 0x00, 0x42, 0x00, 0x00, 0xE9, 0xFF, 0x00, 0x00}));
}

TEST_F(OutputTest, CompactLength) {
  struct Case {
    int n;
    test::Bytes bytes;
  };
  const Case cases[] = {
      {0, test::B({0x00})},
      {244, test::B({0xF4})},
      {245, test::B({0x04, 0xFD, 0x90})},
      {260, test::B({0x04, 0xFD, 0x91})},
      {1268, test::B({0x04, 0xFD, 0xD0})},
      {1284, test::B({0x04, 0xFD, 0xD1, 0x50})},
  };
  for (const auto& c : cases) {
    for (int swap = 0; swap <= 1; ++swap) {
      std::FILE* out = std::tmpfile();
      std::swap(out, doc.m_output);
      Order(swap, 0);
      EXPECT_EQ(doc.WriteCompactLength(c.n), static_cast<int>(c.bytes.size())) << c.n;
      EXPECT_EQ(Output(), c.bytes) << c.n << " swap " << swap;
      std::swap(out, doc.m_output);
      std::fclose(out);
    }
  }
}

TEST_F(OutputTest, CompactLengthForRelease) {
  EXPECT_EQ(doc.WriteCompactLengthForRelease(10, 11), 2);
  EXPECT_EQ(doc.WriteCompactLengthForRelease(10, 10), 1);
  EXPECT_EQ(doc.WriteCompactLengthForRelease(244, 11), 2);
  EXPECT_EQ(doc.WriteCompactLengthForRelease(245, 18), 3);
  EXPECT_EQ(Output(), test::B({0x0C, 0x01, 0x0A, 0xF6, 0x01, 0x04, 0xFD, 0x90}));
}

TEST_F(OutputTest, CompactIndex) {
  EXPECT_EQ(doc.WriteCompactIndex(253), 1);
  EXPECT_EQ(doc.WriteCompactIndex(254), 5);
  Order(0, 0);
  EXPECT_EQ(doc.WriteCompactIndex(254), 5);
  EXPECT_EQ(Output(), test::B({0xFD, 0x32, 0x00, 0x00, 0x00, 0xCB, 0x32, 0xCB, 0x00, 0x00, 0x00}));
}

TEST_F(OutputTest, PatchU32FillsAnEarlierLengthField) {
  const std::uint8_t zeros[24] = {};
  doc.WriteBytes(zeros, 4);
  for (int i = 0; i < 20; ++i) doc.WriteU8(0xEE);
  // The field 16 bytes before the end receives 20, big-endian while swapping.
  doc.PatchU32(4, 20);
  EXPECT_EQ(std::ftell(doc.m_output), 24);
  test::Bytes expected(24, 0xEE);
  for (int i = 0; i < 4; ++i) expected[i] = 0;
  expected[8] = 0;
  expected[9] = 0;
  expected[10] = 0;
  expected[11] = 20;
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(doc.m_runningLength, 0u);
}

TEST_F(OutputTest, CallerStreamWriters) {
  EXPECT_EQ(doc.WriteStreamU8(0x01, stream), 1);
  EXPECT_EQ(doc.WriteStreamU16(0x0203, stream), 2);
  EXPECT_EQ(doc.WriteStreamU32(0x04050607u, stream), 4);
  EXPECT_EQ(doc.WriteStreamCompactLength(245, stream), 3);
  EXPECT_EQ(doc.WriteStreamCompactLength(1284, stream), 4);
  EXPECT_EQ(doc.WriteStreamCompactIndex(254, stream), 5);
  EXPECT_EQ(CCatiaV5File::WriteStreamHex("FEFE0", stream), 2);
  Order(0, 0);
  EXPECT_EQ(doc.WriteStreamU32(0x04050607u, stream), 4);
  EXPECT_EQ(doc.WriteStreamF64(-2.0, stream), 8);
  EXPECT_EQ(Stream(), test::B({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x04, 0xFD, 0x90, 0x04, 0xFD,
                               0xD1, 0x50, 0x32, 0x00, 0x00, 0x00, 0xCB, 0xFE, 0xFE, 0x07, 0x06, 0x05,
                               0x04, 0, 0, 0, 0, 0, 0, 0, 0xC0}));
  EXPECT_TRUE(Output().empty());
}

TEST_F(OutputTest, GeometryStreamWritersAndTags) {
  Order(0, 0);
  EXPECT_EQ(doc.WriteGeometryU8(0x01), 1);
  EXPECT_EQ(doc.WriteGeometryU16(0x0302), 2);
  EXPECT_EQ(doc.WriteGeometryI32(-2), 4);
  EXPECT_EQ(doc.WriteGeometryHex("AABB"), 2);
  EXPECT_EQ(doc.m_geometryTag, 114);
  // A tag above 10 is written as the difference to the last tag.
  EXPECT_EQ(doc.WriteGeometryTag(120), 5);
  EXPECT_EQ(doc.m_geometryTag, 120);
  EXPECT_EQ(doc.WriteGeometryTag(118), 5);
  EXPECT_EQ(doc.WriteGeometryTag(10), 4);
  EXPECT_EQ(doc.m_geometryTag, 118);
  EXPECT_EQ(Geometry(), test::B({0x01, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB, 0x10, 0x06, 0, 0, 0,
                                 0x10, 0xFE, 0xFF, 0xFF, 0xFF, 0x0A, 0, 0, 0}));
  EXPECT_TRUE(Output().empty());
}

TEST(OutputFailureTest, WritesWithoutAStreamFailAndCountNothing) {
  CCatiaV5File doc;
  EXPECT_FALSE(doc.WriteFailed());
  EXPECT_EQ(doc.WriteU32(1), 0);
  EXPECT_TRUE(doc.WriteFailed());
  EXPECT_EQ(doc.WriteGeometryHex("0102"), 0);
  EXPECT_EQ(CCatiaV5File::WriteStreamHex("0102", nullptr), 0);
}

TEST(OutputFailureTest, AFailedWriteIsRecorded) {
  test::TempDir dir;
  std::string path = dir.File("readonly.bin");
  { std::ofstream(path) << "x"; }
  CCatiaV5File doc;
  doc.m_output = std::fopen(path.c_str(), "rb");
  ASSERT_NE(doc.m_output, nullptr);
  std::setvbuf(doc.m_output, nullptr, _IONBF, 0);
  EXPECT_EQ(doc.WriteHexAsBytes("01020304"), 0);
  EXPECT_TRUE(doc.WriteFailed());
  std::fclose(doc.m_output);
  doc.m_output = nullptr;
}
