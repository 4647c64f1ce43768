// What the writer's value encoders produce reads back to the same value through
// the spec stream, over the whole range of each form: the one-byte, two-byte
// and word integers, the four real forms, both string-reference forms and
// new texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/document/SpecValueEncoders.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

std::int32_t DecodeInt(int v, std::uint32_t* consumed) {
  StreamFixture f(Hex(EncodeIntHex(v)));
  const std::int32_t read = f.stream.ReadInt();
  *consumed = f.stream.GetPosition();
  EXPECT_EQ(f.stream.GetRemaining(), 0u) << v;
  return read;
}

}  // namespace

TEST(CC5SpecEncoderRoundTrip, IntegersOfEveryForm) {
  std::uint32_t consumed = 0;
  for (int v = 0; v <= 79; ++v) {
    EXPECT_EQ(DecodeInt(v, &consumed), v);
    EXPECT_EQ(consumed, 1u);
  }
  for (int v = 80; v <= 5119; ++v) {
    EXPECT_EQ(DecodeInt(v, &consumed), v);
    EXPECT_EQ(consumed, 2u);
  }
  const int longValues[] = {5120, 5121, 65535, 65536, 0x12345678, INT_MAX, -1, -2, -80, -5119, INT_MIN, INT_MIN + 1};
  for (int v : longValues) {
    EXPECT_EQ(DecodeInt(v, &consumed), v);
    EXPECT_EQ(consumed, 5u);
  }
  // A spread over the whole 32-bit range.
  for (std::int64_t v = INT_MIN; v <= INT_MAX; v += 65537 * 13) {
    EXPECT_EQ(DecodeInt(static_cast<int>(v), &consumed), v);
  }
}

TEST(CC5SpecEncoderRoundTrip, RealsOfEveryForm) {
  const struct {
    double value;
    const char* lead;
  } cases[] = {
      {1.0, "E7"},
      {0.0, "E8"},
      {-0.0, "E8"},
      {-1.0, "E9"},
      {2.0, "E6"},
      {-2.5, "E6"},
      {0.1, "E6"},
      {1e300, "E6"},
      {-1e-300, "E6"},
      {std::numeric_limits<double>::denorm_min(), "E6"},
      {std::numeric_limits<double>::max(), "E6"},
      {std::numeric_limits<double>::infinity(), "E6"},
      {1.0000000000000002, "E6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string hex = EncodeRealHex(c.value);
    EXPECT_EQ(hex.substr(0, 2), c.lead);
    StreamFixture f(Hex(hex));
    const double read = f.stream.ReadReal();
    EXPECT_EQ(f.stream.GetRemaining(), 0u);
    if (c.value == 0.0) {
      EXPECT_EQ(read, 0.0);
    } else {
      EXPECT_EQ(std::memcmp(&read, &c.value, sizeof read), 0);
    }
  }
  for (double v = -1000.0; v <= 1000.0; v += 0.37) {
    StreamFixture f(Hex(EncodeRealHex(v)));
    EXPECT_EQ(f.stream.ReadReal(), v);
  }
}

// A name id of the writer's tables (from 52) is the reference to entry id - 51.
TEST(CC5SpecEncoderRoundTrip, ReferenceLengthsOfBothForms) {
  for (int id = 52; id <= 253; ++id) {
    StreamFixture f(Hex(EncodeLengthHex(id)));
    EXPECT_EQ(f.stream.ReadCompact(50, 204, 0), id - 51);
    EXPECT_EQ(f.stream.GetPosition(), 1u);
  }
  for (int id : {254, 255, 300, 5000, 1000000, INT_MAX}) {
    StreamFixture f(Hex(EncodeLengthHex(id)));
    EXPECT_EQ(f.stream.ReadCompact(50, 204, 0), id - 51);
    EXPECT_EQ(f.stream.GetPosition(), 5u);
  }
  // Through ReadString: the reference names the table entry.
  Bytes bytes;
  for (int k = 0; k < 300; ++k) {
    const Bytes s = NewString("n" + std::to_string(k));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  const Bytes ref = Hex(EncodeLengthHex(52 + 250) + EncodeLengthHex(52 + 10) + EncodeLengthHex(52));
  bytes.insert(bytes.end(), ref.begin(), ref.end());
  StreamFixture f(bytes);
  for (int k = 0; k < 300; ++k) f.stream.ReadString();
  EXPECT_STREQ(f.stream.ReadString(), "n250");
  EXPECT_STREQ(f.stream.ReadString(), "n10");
  EXPECT_STREQ(f.stream.ReadString(), "n0");
}

TEST(CC5SpecEncoderRoundTrip, NewTexts) {
  const struct {
    const char* text;
    const char* read;
  } cases[] = {
      {"PartBody", "PartBody"},
      {"xy-plane", "xy-plane"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"a\xFE" "b\xFF", "a_b_"},  // the writer spells 0xFE and 0xFF as '_'
      {"A", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    const std::optional<std::string> hex = EncodeTextHex(c.text);
    ASSERT_TRUE(hex.has_value());
    Bytes stored{static_cast<std::uint8_t>(std::strlen(c.text) + 1)};
    const Bytes text = Hex(*hex);
    stored.insert(stored.end(), text.begin(), text.end());
    StreamFixture f(stored);
    EXPECT_STREQ(f.stream.ReadString(), c.read);
  }
  EXPECT_FALSE(EncodeTextHex(nullptr).has_value());
}
