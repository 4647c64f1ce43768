#include <gtest/gtest.h>

#include <bit>

#include "core/output/HexText.h"
#include "tests/TestSupport.h"

TEST(HexTextTest, BuildersAppendLeastSignificantByteFirst) {
  std::string text = "AB";
  AppendHexU32(0x12345678u, text);
  EXPECT_EQ(text, "AB78563412");
  AppendHexU16(0x0102, text);
  EXPECT_EQ(text, "AB785634120201");
  AppendHexByte(0x0F, text);
  EXPECT_EQ(text, "AB7856341202010F");
  AppendHexU64(std::bit_cast<std::uint64_t>(1.0), text);
  EXPECT_EQ(text, "AB7856341202010F000000000000F03F");
}

TEST(HexTextTest, CopyFlagReplacesTheText) {
  std::string text = "FFFF";
  AppendHexU16(0x0102, text, 1);
  EXPECT_EQ(text, "0201");
  AppendHexU32(0xA0B0C0D0u, text, 1);
  EXPECT_EQ(text, "D0C0B0A0");
  // Any value other than 1 appends.
  AppendHexByte(0x01, text, 2);
  EXPECT_EQ(text, "D0C0B0A001");
}

TEST(HexTextTest, HexToBytes) {
  struct Case {
    const char* hex;
    test::Bytes bytes;
  };
  const Case cases[] = {
      {"F", test::B({0x0F})},
      {"0a0B", test::B({0x0A, 0x0B})},
      {"0A0B0", test::B({0x0A, 0x0B})},
      {"", {}},
      {"FE82", test::B({0xFE, 0x82})},
  };
  for (const auto& c : cases) {
    std::uint8_t out[8] = {};
    std::size_t n = HexToBytes(c.hex, out, sizeof out);
    EXPECT_EQ(test::Bytes(out, out + n), c.bytes) << c.hex;
  }
}

TEST(HexTextTest, HexToBytesStopsAtTheCapacity) {
  std::uint8_t out[3] = {0, 0, 0x55};
  EXPECT_EQ(HexToBytes("01020304", out, 2), 2u);
  EXPECT_EQ(test::Bytes(out, out + 3), test::B({0x01, 0x02, 0x55}));
}
