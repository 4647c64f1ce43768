// The string table of the spec stream over many strings: every text keeps its
// bytes and its address while the table grows (short, empty and long texts
// mixed), references name the same texts, and a cleared table starts afresh;
// the name key kept beside each text is that of the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/spec/CC5SpecAttributeList.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

void PushWord(Bytes& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

// A new string: lengths 1..48 in one byte (length + 1), others as 00 + word.
void PushString(Bytes& bytes, const std::string& text) {
  if (!text.empty() && text.size() <= 48) {
    bytes.push_back(static_cast<std::uint8_t>(text.size() + 1));
  } else {
    bytes.push_back(0x00);
    PushWord(bytes, static_cast<std::uint32_t>(text.size()));
  }
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// A reference to entry k: 33 + k up to 202, else 32 + word.
void PushReference(Bytes& bytes, std::uint32_t k) {
  if (k <= 202) {
    bytes.push_back(static_cast<std::uint8_t>(0x33 + k));
  } else {
    bytes.push_back(0x32);
    PushWord(bytes, k);
  }
}

std::string TextOf(int k) {
  if (k % 997 == 5) return std::string(3000 + k % 7, static_cast<char>('a' + k % 26));  // longer than a block share
  if (k % 1499 == 7) return std::string(70000, 'L');                                     // longer than any block
  if (k % 101 == 3) return "";                                                           // an entry from version 28
  return "text" + std::to_string(k) + std::string(static_cast<std::size_t>(k % 40), 'x');
}

}  // namespace

TEST(CC5SpecStringTableTest, TextsKeepTheirBytesAndAddressesWhileTheTableGrows) {
  constexpr int kStrings = 6000;
  Bytes bytes;
  for (int k = 0; k < kStrings; ++k) PushString(bytes, TextOf(k));
  for (int k = kStrings; k >= 1; k -= 7) PushReference(bytes, static_cast<std::uint32_t>(k));
  StreamFixture f(bytes);

  std::vector<const char*> read;
  for (int k = 0; k < kStrings; ++k) {
    const char* text = f.stream.ReadString();
    ASSERT_NE(text, nullptr) << k;
    ASSERT_EQ(std::string(text), TextOf(k)) << k;
    read.push_back(text);
  }
  ASSERT_EQ(f.stream.GetStringCount(), kStrings);
  for (int k = 0; k < kStrings; ++k) {
    const char* entry = f.stream.GetStringAt(k + 1);
    ASSERT_NE(entry, nullptr) << k;
    EXPECT_EQ(std::string(entry), TextOf(k)) << k;
    // An empty string reads as the stream's empty text; its entry is its own.
    if (!TextOf(k).empty()) {
      EXPECT_EQ(entry, read[static_cast<std::size_t>(k)]) << k;
    }
  }
  for (int k = kStrings; k >= 1; k -= 7) {
    const char* text = f.stream.ReadString();
    ASSERT_NE(text, nullptr) << k;
    EXPECT_EQ(text, f.stream.GetStringAt(k)) << k;
  }
  EXPECT_EQ(f.stream.GetRemaining(), 0u);

  f.stream.ClearStringTable();
  EXPECT_EQ(f.stream.GetStringCount(), 0);
  EXPECT_EQ(f.stream.GetStringAt(1), nullptr);
  f.stream.SetPosition(0);
  EXPECT_STREQ(f.stream.ReadString(), TextOf(0).c_str());
  EXPECT_EQ(f.stream.GetStringCount(), 1);
}

TEST(CC5SpecStringTableTest, NameKeysAreThoseOfTheTextsRead) {
  // A short text, one folded from UTF-8, the empty text, a text in a block of
  // its own, references to the first and second, and reference 0 (null).
  const std::string folded = "Pi\xC3\xA8" "ce";
  const std::string own(70000, 'k');
  Bytes bytes;
  PushString(bytes, "catalogLinks");
  PushString(bytes, folded);
  PushString(bytes, "");
  PushString(bytes, own);
  PushReference(bytes, 1);
  PushReference(bytes, 2);
  PushReference(bytes, 0);
  StreamFixture f(bytes);
  f.context.ReadOption11 = 1;
  std::vector<const char*> read;
  for (int k = 0; k < 7; ++k) read.push_back(f.stream.ReadString());
  ASSERT_STREQ(read[1], "Pi\xE8" "ce");
  ASSERT_EQ(read[4], read[0]);
  ASSERT_EQ(read[6], nullptr);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(CC5SpecStream::NameKey(read[static_cast<std::size_t>(k)]), CC5SpecNameKey(read[static_cast<std::size_t>(k)]))
        << k;
  }
  // Asked again, from a reference or for the table's own empty entry.
  EXPECT_EQ(CC5SpecStream::NameKey(read[4]), CC5SpecNameKey("catalogLinks"));
  EXPECT_EQ(CC5SpecStream::NameKey(read[5]), CC5SpecNameKey("Pi\xE8" "ce"));
  EXPECT_EQ(CC5SpecStream::NameKey(f.stream.GetStringAt(3)), CC5SpecNameKey(""));
  EXPECT_EQ(CC5SpecStream::NameKey(nullptr), 0u);
  EXPECT_STREQ(read[3], own.c_str());
}
