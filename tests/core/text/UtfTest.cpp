/*
 * Pins the exact results of the UTF-8, UTF-16 and UTF-32 helpers, mostly by running tables of
 * inputs through one loop. The checking functions answer yes or no, while the whole-string
 * converter and validator answer a count or -1. The range converters take the addresses of a
 * source and a target cursor and advance both past what they converted. They return 0 when done, 1
 * when the source ends inside a sequence, 2 when the target is full and 3 for ill-formed input.
 * The file tests create files under the test temp directory and remove them again, so they leave
 * nothing behind when they pass.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/platform/Platform.h"
#include "core/text/Utf.h"

using namespace catv5::text;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<unsigned char>(v));
  return bytes;
}

// The process id keeps test processes that run at the same time off each other's files. Within one
// process the caller must choose distinct names.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "catv5_utf_" + std::to_string(catv5::platform::CurrentProcessId()) + "_" + name;
}

}  // namespace

TEST(UtfLeadByteTable, ContinuationCountsByLeadRange) {
  struct Case { int lead; int trailing; };
  // Each pair of rows holds the first and last byte of a range. The function only classifies the
  // byte: 80 to BF answer 0 although they cannot lead, and F8 to FF answer 4 or 5 although
  // CheckUtf8Sequence refuses the lengths 5 and 6.
  const Case cases[] = {{0x00, 0}, {0x7F, 0}, {0x80, 0}, {0xBF, 0}, {0xC0, 1}, {0xDF, 1},
                        {0xE0, 2}, {0xEF, 2}, {0xF0, 3}, {0xF7, 3}, {0xF8, 4}, {0xFB, 4},
                        {0xFC, 5}, {0xFF, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8TrailingBytes(static_cast<unsigned char>(c.lead)), c.trailing) << std::hex << c.lead;
  }
}

TEST(UtfCheckSequence, WellFormednessTable) {
  struct Case { Bytes bytes; int length; bool ok; };
  // The rows sit on both sides of each limit. E0 9F BF would decode to U+07FF, which fits two
  // bytes, so it is overlong; E0 A0 80 is U+0800, the first value that needs three. F4 8F BF BF is
  // U+10FFFF, the last valid value. The length is passed apart from the bytes and must match what
  // the lead announces: 41 with length 2 or 0 is refused.
  const Case cases[] = {
      {B({0x41}), 1, true},
      {B({0x80}), 1, false},                    // continuation byte as lead
      {B({0xC3, 0xA9}), 2, true},
      {B({0xC0, 0x80}), 2, false},              // overlong
      {B({0xC1, 0xBF}), 2, false},
      {B({0xC2, 0x7F}), 2, false},              // continuation below 80
      {B({0xC2, 0xC0}), 2, false},              // continuation above BF
      {B({0xE0, 0xA0, 0x80}), 3, true},
      {B({0xE0, 0x9F, 0xBF}), 3, false},        // overlong after E0
      {B({0xED, 0x9F, 0xBF}), 3, true},
      {B({0xED, 0xA0, 0x80}), 3, false},        // surrogate
      {B({0xF0, 0x90, 0x80, 0x80}), 4, true},
      {B({0xF0, 0x8F, 0xBF, 0xBF}), 4, false},  // overlong after F0
      {B({0xF4, 0x8F, 0xBF, 0xBF}), 4, true},
      {B({0xF4, 0x90, 0x80, 0x80}), 4, false},  // above U+10FFFF
      {B({0xF5, 0x80, 0x80, 0x80}), 4, false},
      {B({0xF8, 0x88, 0x80, 0x80, 0x80}), 5, false},
      {B({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), 6, false},
      {B({0x41, 0x80}), 2, false},              // lead announces another length
      {B({0x41}), 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckUtf8Sequence(c.bytes.data(), c.length), c.ok) << "length " << c.length;
  }
}

TEST(UtfCheckSequence, AtRequiresTheWholeSequenceBeforeTheEnd) {
  Bytes euro = B({0xE2, 0x82, 0xAC});
  // The lead E2 announces two trailing bytes, so the three bytes must all lie before the end
  // pointer. With the end at +2 the answer must be false even though the missing byte is there in
  // memory.
  EXPECT_TRUE(CheckUtf8SequenceAt(euro.data(), euro.data() + 3));
  EXPECT_FALSE(CheckUtf8SequenceAt(euro.data(), euro.data() + 2));
  // An empty range has no lead byte and is refused, whereas an empty string below counts as
  // well-formed.
  EXPECT_FALSE(CheckUtf8SequenceAt(euro.data(), euro.data()));
  EXPECT_TRUE(IsWellFormedUtf8("t\xC3\xA9st \xE2\x82\xAC"));
  EXPECT_TRUE(IsWellFormedUtf8(""));
  // E9 announces two more bytes, but the terminator follows at once.
  EXPECT_FALSE(IsWellFormedUtf8("ok\xE9"));
  EXPECT_FALSE(IsWellFormedUtf8(nullptr));
}

TEST(UtfConvertUtf16ToUtf8, EncodesTheBasicMultilingualPlane) {
  struct Case { std::u16string text; Bytes bytes; };
  // The texts cover the borders between encoded lengths: 007F takes one byte, 0080 and 07FF take
  // two, 0800 takes three.
  const Case cases[] = {
      {u"\u00E9", B({0xC3, 0xA9})},
      {u"\u20AC", B({0xE2, 0x82, 0xAC})},
      {u"A\u007F", B({0x41, 0x7F})},
      {u"\u0080\u07FF", B({0xC2, 0x80, 0xDF, 0xBF})},
      {u"\u0800", B({0xE0, 0xA0, 0x80})},
      {u"\uFFFD", B({0xEF, 0xBF, 0xBD})},
      {u"", B({})},
  };
  for (const Case& c : cases) {
    unsigned char* out = nullptr;
    // The returned count leaves out the terminator, which is checked separately at that index. The
    // empty text gives 0 and still yields a buffer holding just the terminator. The assertions
    // stop the test before a bad pointer is read.
    ASSERT_EQ(ConvertUtf16ToUtf8(c.text.c_str(), &out), static_cast<int>(c.bytes.size()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Bytes(out, out + c.bytes.size()), c.bytes);
    EXPECT_EQ(out[c.bytes.size()], 0);
    // The converter allocates the buffer and the caller owns it; it is released with std::free,
    // not delete.
    std::free(out);
  }
}

TEST(UtfConvertUtf16ToUtf8, RefusesSurrogatesAndNoncharacters) {
  const std::u16string refused[] = {u"\xD83D\xDE00", u"a\xDC00", u"\xD800", u"\xFFFE", u"x\xFFFF"};
  for (const std::u16string& text : refused) {
    // Starting from the address of a local shows that a refusal leaves the caller's pointer
    // untouched, so there is nothing to free after -1.
    unsigned char marker = 0;
    unsigned char* out = &marker;
    EXPECT_EQ(ConvertUtf16ToUtf8(text.c_str(), &out), -1);
    EXPECT_EQ(out, &marker);
  }
  unsigned char* out = nullptr;
  // The cast gives the null pointer a unit type, because the function also accepts unsigned short
  // text, as the next call shows.
  EXPECT_EQ(ConvertUtf16ToUtf8(static_cast<const char16_t*>(nullptr), &out), -1);
  const unsigned short wide[] = {0x20AC, 0};
  ASSERT_EQ(ConvertUtf16ToUtf8(wide, &out), 3);
  EXPECT_EQ(Bytes(out, out + 3), B({0xE2, 0x82, 0xAC}));
  std::free(out);
}

TEST(UtfValidateUtf8, CountsCharactersOrRefuses) {
  struct Case { Bytes text; int result; };
  // The result counts characters, not bytes: 41 E2 82 AC 42 is five bytes but 3 characters. F0 9F
  // 98 80 passes CheckUtf8Sequence's rules yet gives -1 here. EF BF BF, which is U+FFFF, is
  // counted, although ConvertUtf16ToUtf8 refuses that unit.
  const Case cases[] = {
      {B({}), 0},
      {B({0x61, 0x62, 0x63}), 3},
      {B({0xC3, 0xA9}), 1},
      {B({0x41, 0xE2, 0x82, 0xAC, 0x42}), 3},
      {B({0xED, 0x9F, 0xBF}), 1},
      {B({0xEF, 0xBF, 0xBF}), 1},
      {B({0xC0, 0x80}), -1},              // overlong
      {B({0xED, 0xA0, 0x80}), -1},        // surrogate
      {B({0xF0, 0x9F, 0x98, 0x80}), -1},  // outside the Basic Multilingual Plane
      {B({0xE2, 0x82}), -1},              // truncated
      {B({0x80}), -1},
      {B({0xC1, 0xBF}), -1},
      {B({0xE0, 0x9F, 0xBF}), -1},
      {B({0xC3, 0x41}), -1},
  };
  for (const Case& c : cases) {
    Bytes text = c.text;
    // The function gets no length, so the zero byte marks the end. It also makes the truncated E2
    // 82 fail, as zero is no continuation byte, and gives the empty row a real address.
    text.push_back(0);
    EXPECT_EQ(ValidateUtf8(text.data()), c.result);
  }
  EXPECT_EQ(ValidateUtf8(nullptr), -1);
}

TEST(UtfRangeUtf8ToUtf16, ConvertsAndStopsAtTheFailingSequence) {
  Bytes smile = B({0xF0, 0x9F, 0x98, 0x80});
  char16_t target[4] = {};
  const unsigned char* source = smile.data();
  char16_t* out = target;
  EXPECT_EQ(ConvertRangeUtf8ToUtf16(&source, smile.data() + 4, &out, target + 4, kStrictConversion), 0);
  // U+1F600 less 10000 hex is F600. Its upper ten bits, 3D, added to D800 give D83D, and its lower
  // ten, 200, added to DC00 give DE00.
  EXPECT_EQ(out - target, 2);
  EXPECT_EQ(target[0], 0xD83D);
  EXPECT_EQ(target[1], 0xDE00);
  EXPECT_EQ(source, smile.data() + 4);

  struct Case { Bytes bytes; int flags; int result; int consumed; int written; };
  // The consumed and written counts cover only the whole sequences before the stop. For 41 E2 82
  // the source cursor stays on E2, so a caller can resume there once the missing byte arrives;
  // that is why a cut sequence gives 1 and an ill-formed one 3.
  const Case cases[] = {
      {B({0x80}), kLenientConversion, 3, 0, 0},             // ill-formed in lenient mode too
      {B({0x41, 0xED, 0xA0, 0x80}), kLenientConversion, 3, 1, 1},
      {B({0x41, 0xE2, 0x82}), kStrictConversion, 1, 1, 1},  // ends inside a sequence
      {B({0x41, 0xC3, 0xA9}), kStrictConversion, 0, 3, 2},
  };
  for (const Case& c : cases) {
    char16_t units[8] = {};
    const unsigned char* from = c.bytes.data();
    char16_t* to = units;
    // Eight units are more than any row needs, so result 2 cannot mask the expected one.
    EXPECT_EQ(ConvertRangeUtf8ToUtf16(&from, c.bytes.data() + c.bytes.size(), &to, units + 8, c.flags), c.result);
    EXPECT_EQ(from - c.bytes.data(), c.consumed);
    EXPECT_EQ(to - units, c.written);
  }
}

TEST(UtfRangeUtf8ToUtf16, FullTarget) {
  Bytes text = B({0x41, 0xF0, 0x9F, 0x98, 0x80});
  char16_t units[2] = {};
  const unsigned char* from = text.data();
  char16_t* to = units;
  // Room for 'A' and one unit: the pair does not fit.
  EXPECT_EQ(ConvertRangeUtf8ToUtf16(&from, text.data() + 5, &to, units + 2, kStrictConversion), 2);
  // Neither cursor moves for the pair: the source stays on F0 and the target stops after 'A', so
  // no half pair counts as output.
  EXPECT_EQ(from, text.data() + 1);
  EXPECT_EQ(to, units + 1);
  EXPECT_EQ(units[0], u'A');
}

TEST(UtfRangeUtf8ToUtf32, ConvertsAndRefusesIllFormedInput) {
  Bytes text = B({0x41, 0xF0, 0x9F, 0x98, 0x80, 0xED, 0xA0, 0x80});
  char32_t values[4] = {};
  const unsigned char* from = text.data();
  char32_t* to = values;
  // Lenient mode does not admit an encoded surrogate in UTF-8 input. The source stops on ED after
  // 1 + 4 bytes, with two values written.
  EXPECT_EQ(ConvertRangeUtf8ToUtf32(&from, text.data() + text.size(), &to, values + 4, kLenientConversion), 3);
  EXPECT_EQ(to - values, 2);
  EXPECT_EQ(values[0], U'A');
  EXPECT_EQ(values[1], 0x1F600u);
  EXPECT_EQ(from, text.data() + 5);
}

TEST(UtfRangeUtf16ToUtf8, SurrogateHandlingByMode) {
  struct Case { std::u16string text; int flags; int result; Bytes bytes; int consumed; };
  // A high surrogate at the very end gives 1 in both modes, since its partner may still follow.
  // Followed by another unit it is an error in strict mode, while lenient mode encodes it alone:
  // D83D becomes ED A0 BD. The UTF-8 range converters refuse such bytes even in lenient mode, so
  // this output does not convert back. The literals are split before "A" because A is a hex digit
  // and would join the \x escape.
  const Case cases[] = {
      {u"\xD83D\xDE00", kStrictConversion, 0, B({0xF0, 0x9F, 0x98, 0x80}), 2},
      {u"A\xD83D", kStrictConversion, 1, B({0x41}), 1},       // high surrogate at the end
      {u"A\xD83D", kLenientConversion, 1, B({0x41}), 1},
      {u"\xD83D" u"A", kStrictConversion, 3, B({}), 0},
      {u"\xD83D" u"A", kLenientConversion, 0, B({0xED, 0xA0, 0xBD, 0x41}), 2},
      {u"\xDC00", kStrictConversion, 3, B({}), 0},
      {u"\xDC00", kLenientConversion, 0, B({0xED, 0xB0, 0x80}), 1},
      {u"\u00E9\u20AC", kStrictConversion, 0, B({0xC3, 0xA9, 0xE2, 0x82, 0xAC}), 2},
  };
  for (const Case& c : cases) {
    unsigned char bytes[16] = {};
    const char16_t* from = c.text.data();
    unsigned char* to = bytes;
    EXPECT_EQ(ConvertRangeUtf16ToUtf8(&from, c.text.data() + c.text.size(), &to, bytes + 16, c.flags), c.result);
    EXPECT_EQ(Bytes(bytes, to), c.bytes);
    EXPECT_EQ(from - c.text.data(), c.consumed);
  }
}

TEST(UtfRangeUtf16ToUtf8, FullTargetLeavesTheSequence) {
  std::u16string text = u"A\u20AC";
  unsigned char bytes[3] = {};
  const char16_t* from = text.data();
  unsigned char* to = bytes;
  // 'A' takes one of the three bytes and the euro sign needs three, so two free bytes are not
  // enough. Both cursors stay just behind 'A'.
  EXPECT_EQ(ConvertRangeUtf16ToUtf8(&from, text.data() + 2, &to, bytes + 3, kStrictConversion), 2);
  EXPECT_EQ(from, text.data() + 1);
  EXPECT_EQ(to, bytes + 1);
}

TEST(UtfRangeUtf16ToUtf32, PairsAndLoneSurrogates) {
  struct Case { std::u16string text; int flags; int result; std::u32string values; };
  // Lenient mode passes a lone low surrogate through as its own value, but a high one at the end
  // still gives 1 and writes nothing.
  const Case cases[] = {
      {u"\xD83D\xDE00" u"B", kStrictConversion, 0, U"\U0001F600B"},
      {u"\xDC00", kStrictConversion, 3, U""},
      {u"\xDC00", kLenientConversion, 0, std::u32string(1, char32_t{0xDC00})},
      {u"\xD800", kLenientConversion, 1, U""},
  };
  for (const Case& c : cases) {
    char32_t values[4] = {};
    const char16_t* from = c.text.data();
    char32_t* to = values;
    EXPECT_EQ(ConvertRangeUtf16ToUtf32(&from, c.text.data() + c.text.size(), &to, values + 4, c.flags), c.result);
    EXPECT_EQ(std::u32string(values, to), c.values);
  }
}

TEST(UtfRangeUtf32ToUtf16, SurrogatesAndValuesAboveTheRange) {
  struct Case { std::u32string text; int flags; int result; std::u16string units; int consumed; };
  // A surrogate value stops strict conversion with nothing consumed, unlike a value above the
  // range. Lenient mode replaces both kinds with U+FFFD and returns 0. The surrogates are built
  // from char32_t because \U may not name them.
  const Case cases[] = {
      {U"\U0001F600", kStrictConversion, 0, u"\xD83D\xDE00", 1},
      {std::u32string(1, char32_t{0xD800}), kStrictConversion, 3, u"", 0},
      {std::u32string(1, char32_t{0xD800}), kLenientConversion, 0, u"\uFFFD", 1},
      // Strict skips a value above U+10FFFF, goes on, and reports 3 at the end.
      {std::u32string({char32_t{0x110000}, U'A'}), kStrictConversion, 3, u"A", 2},
      {std::u32string({char32_t{0x110000}, U'A'}), kLenientConversion, 0, u"\uFFFDA", 2},
  };
  for (const Case& c : cases) {
    char16_t units[4] = {};
    const char32_t* from = c.text.data();
    char16_t* to = units;
    EXPECT_EQ(ConvertRangeUtf32ToUtf16(&from, c.text.data() + c.text.size(), &to, units + 4, c.flags), c.result);
    EXPECT_EQ(std::u16string(units, to), c.units);
    EXPECT_EQ(from - c.text.data(), c.consumed);
  }
  // Room for one unit only: the pair does not fit.
  std::u32string smile = U"\U0001F600";
  char16_t one[1] = {};
  const char32_t* from = smile.data();
  char16_t* to = one;
  // The pair is written whole or not at all, so both cursors stay where they began.
  EXPECT_EQ(ConvertRangeUtf32ToUtf16(&from, smile.data() + 1, &to, one + 1, kStrictConversion), 2);
  EXPECT_EQ(from, smile.data());
  EXPECT_EQ(to, one);
}

TEST(UtfRangeUtf32ToUtf8, EncodingsAndReplacement) {
  struct Case { std::u32string text; int flags; int result; Bytes bytes; };
  // Here a value above U+10FFFF is written as U+FFFD and still reported as 3 in both modes,
  // whereas the UTF-16 target reports 0 for it in lenient mode. A surrogate is encoded as three
  // bytes in lenient mode and refused in strict mode.
  const Case cases[] = {
      {U"\u20AC", kStrictConversion, 0, B({0xE2, 0x82, 0xAC})},
      {U"\U0010FFFF", kStrictConversion, 0, B({0xF4, 0x8F, 0xBF, 0xBF})},
      {std::u32string(1, char32_t{0xD800}), kStrictConversion, 3, B({})},
      {std::u32string(1, char32_t{0xD800}), kLenientConversion, 0, B({0xED, 0xA0, 0x80})},
      {std::u32string(1, char32_t{0x110000}), kLenientConversion, 3, B({0xEF, 0xBF, 0xBD})},
      {std::u32string(1, char32_t{0x110000}), kStrictConversion, 3, B({0xEF, 0xBF, 0xBD})},
  };
  for (const Case& c : cases) {
    unsigned char bytes[8] = {};
    const char32_t* from = c.text.data();
    unsigned char* to = bytes;
    EXPECT_EQ(ConvertRangeUtf32ToUtf8(&from, c.text.data() + c.text.size(), &to, bytes + 8, c.flags), c.result);
    EXPECT_EQ(Bytes(bytes, to), c.bytes);
  }
}

TEST(UtfFiles, OpenAndRemoveByUtf8Path) {
  const std::string path = TempPath("t\xC3\xA9st_\xE2\x82\xAC.txt");
  std::FILE* stream = OpenFileUtf8(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fputs("x", stream), 1);
  std::fclose(stream);
  // The check gives 0 while the file exists and -1 after the removal, so it confirms the effect
  // and not just the return value. Removing the file a second time must fail.
  EXPECT_EQ(catv5::platform::AccessNarrow(path.c_str(), 0), 0);
  EXPECT_EQ(RemoveFileUtf8(path.c_str()), 0);
  EXPECT_EQ(catv5::platform::AccessNarrow(path.c_str(), 0), -1);
  EXPECT_EQ(RemoveFileUtf8(path.c_str()), -1);
}

TEST(UtfFiles, PathThatIsNotUtf8FallsBackToTheNarrowForm) {
  // E9 announces two continuation bytes and '.' is not one, so the path is not UTF-8. Opening and
  // removing must fall back alike, or the removal would miss the file just created.
  const std::string path = TempPath("latin1_\xE9.txt");
  std::FILE* stream = OpenFileUtf8(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_EQ(catv5::platform::AccessNarrow(path.c_str(), 0), 0);
  EXPECT_EQ(RemoveFileUtf8(path.c_str()), 0);
  EXPECT_EQ(catv5::platform::AccessNarrow(path.c_str(), 0), -1);
}

TEST(UtfFiles, NullArgumentsAndMissingFiles) {
  EXPECT_EQ(OpenFileUtf8(nullptr, "rb"), nullptr);
  // A null mode is refused as well as a null path.
  EXPECT_EQ(OpenFileUtf8("x", nullptr), nullptr);
  EXPECT_EQ(RemoveFileUtf8(nullptr), -1);
  const std::string missing = TempPath("missing.txt");
  EXPECT_EQ(OpenFileUtf8(missing.c_str(), "rb"), nullptr);
}
