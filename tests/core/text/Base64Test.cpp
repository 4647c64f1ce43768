#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/Base64.h"

namespace {

using catv5::text::Base64Decode;
using catv5::text::Base64Encode;

TEST(Base64Test, EncodesTheStandardVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    const std::string plain(c.plain);
    EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>(plain.begin(), plain.end())), c.encoded) << c.plain;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(Base64Decode(c.encoded, back));
    EXPECT_EQ(std::string(back.begin(), back.end()), plain);
  }
  // The upper half of the alphabet.
  EXPECT_EQ(Base64Encode({0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(Base64Test, RefusesMalformedText) {
  std::vector<std::uint8_t> out{1};
  for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zm9v"}) {
    EXPECT_FALSE(Base64Decode(bad, out)) << bad;
    EXPECT_TRUE(out.empty());
  }
}

// The variant of CGR tolerancing documents: ':' as '+', no fill, the short
// group first, other characters taken as 255.
TEST(Base64Test, VariantOfTolerancingDocuments) {
  using catv5::text::Base64DecodeVariant;
  struct Case {
    const char* text;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {{"QUJD", {0x41, 0x42, 0x43}},
                        {"QQ", {0x10}},
                        {"QUI", {0x05, 0x08}},
                        {"QQQUJD", {0x10, 0x41, 0x42, 0x43}},
                        {"+/+/", {0xFB, 0xFF, 0xBF}},
                        {":/:/", {0xFB, 0xFF, 0xBF}},
                        {"", {}},
                        // '=' is no fill here: 255, its bits modulo 256.
                        {"QQ==", {0x41, static_cast<std::uint8_t>((16 % 16) * 16 + 255 / 4), static_cast<std::uint8_t>((255 % 4) * 64 + 255)}}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out{9};
    ASSERT_TRUE(Base64DecodeVariant(c.text, std::char_traits<char>::length(c.text), out)) << c.text;
    EXPECT_EQ(out, c.bytes) << c.text;
  }
  std::vector<std::uint8_t> out{9};
  EXPECT_FALSE(Base64DecodeVariant("QUJDQ", 5, out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(catv5::text::Base64VariantValue(':'), 62);
  EXPECT_EQ(catv5::text::Base64VariantValue(' '), 255);
}

}  // namespace
