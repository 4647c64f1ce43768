/*
 * Checks the hex text that the encoders give for integers, reals, lengths and strings, and the
 * container links a document builds from them. The link tests depend on call order, because the
 * document remembers per key which buckets it has already written in full.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/document/CatiaV5File.h"
#include "core/document/SpecValueEncoders.h"

TEST(SpecValueEncodersTest, IntegerForms) {
  struct Case {
    int value;
    const char* hex;
  };
  // Up to 79 one byte holds 0x81 + value. Up to 5119 two bytes hold 0xD1 + the high byte, then the
  // low byte: 5119 is 0x13FF, so E4 FF. Larger and negative values take 80 and four bytes, lowest
  // first.
  const Case cases[] = {
      {0, "81"},         {1, "82"},           {79, "D0"},           {80, "D150"},
      {5119, "E4FF"},    {5120, "8000140000"}, {-1, "80FFFFFFFF"},   {1000654, "80CE440F00"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeIntHex(c.value), c.hex) << c.value;
}

TEST(SpecValueEncodersTest, RealForms) {
  EXPECT_EQ(EncodeRealHex(1.0), "E7");
  EXPECT_EQ(EncodeRealHex(0.0), "E8");
  // Negative zero compares equal to zero and loses its sign here.
  EXPECT_EQ(EncodeRealHex(-0.0), "E8");
  EXPECT_EQ(EncodeRealHex(-1.0), "E9");
  EXPECT_EQ(EncodeRealHex(2.0), "E60000000000000040");
  EXPECT_EQ(EncodeRealHex(std::numeric_limits<double>::quiet_NaN()), "E6000000000000F87F");
}

TEST(SpecValueEncodersTest, LengthAndTextForms) {
  EXPECT_EQ(EncodeLengthHex(253), "FD");
  // 254 would fit in one byte as FE, but that is the byte -2 gives, so it takes the long form.
  EXPECT_EQ(EncodeLengthHex(254), "32CB000000");
  EXPECT_EQ(EncodeLengthHex(-2), "FE");
  EXPECT_EQ(EncodeTextHex("abc"), "616263");
  // The literal is split because b is a hex digit and would be read as part of the escape \xFF.
  EXPECT_EQ(EncodeTextHex("a\xFF" "b\xFE"), "615F625F");
  EXPECT_EQ(EncodeTextHex(""), "");
  EXPECT_FALSE(EncodeTextHex(nullptr).has_value());
}

TEST(SpecValueEncodersTest, EarlierResultsStayValid) {
  CCatiaV5File doc;
  std::string first = doc.EncodeIntHex(5120);
  std::string second = doc.EncodeIntHex(3);
  EXPECT_EQ(first, "8000140000");
  EXPECT_EQ(second, "84");
}

TEST(SpecValueEncodersTest, LinkNumbersPerKey) {
  CCatiaV5File doc;
  EXPECT_EQ(doc.NextLinkNumber(1), 1);
  EXPECT_EQ(doc.NextLinkNumber(1), 2);
  EXPECT_EQ(doc.NextLinkNumber(9), 1);
  EXPECT_EQ(doc.NextLinkNumber(1), 3);
}

TEST(SpecValueEncodersTest, ContainerLinks) {
  CCatiaV5File doc;
  std::string reference;
  std::uint8_t linkByte = 0;
  std::optional<std::string> full;
  const char* container = "F04075B50000052C";
  doc.BuildContainerLinkHex(reference, linkByte, full, 1, 7200, 0x8E020000u, container);
  EXPECT_EQ(reference, "FE");
  EXPECT_EQ(linkByte, 0xF6);
  EXPECT_EQ(full, "F04075B50000052C00001C208E020000");

  // 7201 lies in bucket 7201 / 3600 = 2, already written, so a short form follows: the remainder 1
  // * 1000000 + 654 is 1000654. The link byte is the link number less one.
  doc.BuildContainerLinkHex(reference, linkByte, full, 1, 7201, 0x8E020000u, container);
  EXPECT_EQ(linkByte, 0);
  EXPECT_EQ(reference, "80CE440F00");
  EXPECT_FALSE(full.has_value());

  // Another bucket is written in full and gets link number 2.
  doc.BuildContainerLinkHex(reference, linkByte, full, 1, 3599, 0x8E020000u, container);
  EXPECT_EQ(reference, "FE");
  EXPECT_EQ(full, "F04075B50000052C00000E0F8E020000");
  doc.BuildContainerLinkHex(reference, linkByte, full, 1, 0, 0x8E020000u, container);
  EXPECT_EQ(linkByte, 1);
  EXPECT_EQ(reference, "D38E");  // 0 * 1000000 + 654
  // Only the two full forms used up link numbers, so the next one is 3.
  EXPECT_EQ(doc.NextLinkNumber(1), 3);
}

TEST(SpecValueEncodersTest, NinthBucketIsAlwaysWrittenInFull) {
  CCatiaV5File doc;
  std::string reference;
  std::uint8_t linkByte = 0;
  std::optional<std::string> full;
  // Eight buckets are remembered per key, so the ninth, bucket 8, never gets a short form.
  for (int bucket = 0; bucket < 9; ++bucket) {
    doc.BuildContainerLinkHex(reference, linkByte, full, 9, 3600u * bucket, 0x90130000u, "0000000000001220");
  }
  for (int i = 0; i < 3; ++i) {
    doc.BuildContainerLinkHex(reference, linkByte, full, 9, 3600u * 8 + 1, 0x90130000u, "0000000000001220");
    EXPECT_EQ(reference, "FE");
    EXPECT_EQ(linkByte, 0xF6);
    EXPECT_TRUE(full.has_value());
  }
  // The eighth bucket still has its short form.
  doc.BuildContainerLinkHex(reference, linkByte, full, 9, 3600u * 7 + 1, 0x90130000u, "0000000000001220");
  EXPECT_EQ(linkByte, 7);
  // An offset whose value passes 2^31 reads as a negative int: the long form.
  doc.BuildContainerLinkHex(reference, linkByte, full, 10, 3599, 0x01060000u, "225861540000096C");
  doc.BuildContainerLinkHex(reference, linkByte, full, 10, 3599, 0x01060000u, "225861540000096C");
  EXPECT_EQ(linkByte, 0);
  EXPECT_EQ(reference, "80C16784D6");  // 3599 * 1000000 + 0x0601 = 0xD68467C1
}
