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

}  // namespace
