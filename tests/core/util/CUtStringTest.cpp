/*
 * Pins the behaviour of the string class through its public interface, above all at the edges:
 * null and empty texts, counts and positions past the end, and texts longer than the internal
 * buffers. Misuse is not signalled by exceptions: null texts are ignored or read as empty, and a
 * character access out of range prints a message to standard output, which the tests capture and
 * compare. Searches and comparisons take a numeric mode, where 1 respects case and 0 ignores it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "core/util/CUtString.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST(CUtString, Construction) {
  EXPECT_STREQ(CUtString().GetText(), "");
  // The cast selects the constructor from text; null gives an empty string.
  EXPECT_STREQ(CUtString(static_cast<const char*>(nullptr)).GetText(), "");
  EXPECT_TRUE(CUtString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_STREQ(CUtString("abc").GetText(), "abc");
  EXPECT_STREQ(CUtString('x').GetText(), "x");
  EXPECT_STREQ(CUtString('z', 3).GetText(), "zzz");
  EXPECT_STREQ(CUtString('z', 0).GetText(), "");
  // A negative repeat count is treated like zero.
  EXPECT_STREQ(CUtString('z', -2).GetText(), "");
  EXPECT_STREQ(CUtString("id=%d", 42).GetText(), "id=42");
  EXPECT_STREQ(CUtString("%.2f", 1.5).GetText(), "1.50");
  // Printed into 200 characters: at most 199 remain.
  EXPECT_EQ(CUtString("%0250d", 7).GetLength(), 199);
  CUtString original("copy");
  CUtString copy(original);
  // Each string has its own text, so changing the copy must not reach the original.
  copy.Append("!");
  EXPECT_STREQ(original.GetText(), "copy");
  EXPECT_STREQ(copy.GetText(), "copy!");
}

TEST(CUtString, Assignment) {
  CUtString s("old");
  // Assigning null keeps the old text, unlike construction from null, which gives an empty string.
  s = static_cast<const char*>(nullptr);
  EXPECT_STREQ(s.GetText(), "old");
  const CUtString& same = s;
  s = same;
  EXPECT_STREQ(s.GetText(), "old");
  s = "new";
  EXPECT_STREQ(s.GetText(), "new");
  // "new" from its second character is "ew". The assignment must not destroy the old text before
  // it has copied from it.
  s = s.GetText() + 1;  // a text taken from the string's own buffer
  EXPECT_STREQ(s.GetText(), "ew");
  CUtString other("other");
  s = other;
  EXPECT_STREQ(s.GetText(), "other");
  EXPECT_EQ(s.GetLength(), 5);
}

TEST(CUtString, CharacterAccessOutOfRangeReports) {
  CUtString s("ab");
  // The const reference selects the const overloads, which have messages of their own.
  const CUtString& c = s;
  EXPECT_EQ(s[1], 'b');
  EXPECT_EQ(s(0), 'a');
  EXPECT_EQ(c[0], 'a');
  EXPECT_EQ(c(1), 'b');
  struct Case { std::function<void()> access; const char* message; };
  // Valid indexes are 0 and 1, so index 2, where the terminator stands, already counts as out of
  // range. The messages are compared character for character, so a change of wording in the class
  // must be repeated here.
  const Case cases[] = {
      {[&] { s[2] = 'x'; }, "Out of range in CUtString::operator[]\n"},
      {[&] { (void)c[5]; }, "Out of range in CUtString::operator[] const\n"},
      {[&] { s(2) = 'x'; }, "Out of range in CUtString::operator()\n"},
      {[&] { (void)c(9); }, "Out of range in CUtString::operator() const\n"},
      {[&] { (void)c(2, 1); }, "Out of range in CUtString::operater()(size_t, size_t)\n"},
  };
  for (const Case& k : cases) {
    // Capturing anew for each access ties one message to one call.
    CaptureStdout();
    k.access();
    EXPECT_EQ(GetCapturedStdout(), k.message);
  }
  // The two writes out of range must not have reached the text.
  EXPECT_STREQ(s.GetText(), "ab");
}

TEST(CUtString, Substring) {
  CUtString s("abcdef");
  EXPECT_STREQ(s(1, 2).GetText(), "bc");
  // The arguments are start and length; a length past the end is cut, here from 100 to 2.
  EXPECT_STREQ(s(4, 100).GetText(), "ef");
  EXPECT_STREQ(s(0, 0).GetText(), "");
}

TEST(CUtString, CompareAndOperators) {
  struct Case { const char* a; const char* b; int mode; int result; };
  // Results are exactly -1, 0 or 1, so callers may test for the value and not just the sign. A
  // null text ranks below a real one in either mode.
  const Case cases[] = {
      {"ABC", "abc", 1, -1}, {"ABC", "abc", 0, 0}, {"abc", "abd", 1, -1},
      {"b", "a", 1, 1},      {"same", "same", 1, 0}, {"", "a", 1, -1},
      {"abc", nullptr, 1, 1}, {"abc", nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CUtString(c.a).Compare(c.b, c.mode), c.result) << c.a << " " << (c.b ? c.b : "(null)");
  }
  // Mode 2 ignores case here just as 0 does.
  EXPECT_EQ(CUtString("x").Compare(CUtString("X"), 2), 0);
  CUtString a("apple");
  CUtString b("banana");
  EXPECT_TRUE(a == "apple");
  // The operators must also work with a plain text on the left.
  EXPECT_TRUE("apple" == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE("apple" < b);
  EXPECT_TRUE(b > "apple");
  EXPECT_TRUE("cherry" > b);
  EXPECT_TRUE(a <= "apple");
  EXPECT_TRUE(a >= "apple");
  EXPECT_TRUE("banana" <= b);
  EXPECT_TRUE("banana" >= b);
  EXPECT_FALSE(a == CUtString("Apple"));
}

TEST(CUtString, FindAndContains) {
  CUtString s("abcb");
  // The arguments are text, start and mode. The start position is included in the search, and the
  // result counts from the beginning of the string, not from the start position. A start equal to
  // the length finds nothing.
  EXPECT_EQ(s.Find("B", 1, 0), 1);
  EXPECT_EQ(s.Find("B", 4, 0), -1);
  EXPECT_EQ(s.Find("B", 1, 1), -1);
  EXPECT_EQ(s.Find("b", 2, 1), 3);
  EXPECT_EQ(s.Find(static_cast<const char*>(nullptr), 0, 1), -1);
  EXPECT_EQ(s.Find(CUtString("cb"), 0, 1), 2);
  EXPECT_EQ(s.Find('b'), 1);
  EXPECT_EQ(s.ReverseFind('b'), 3);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  // The second argument is the mode, not a start position.
  EXPECT_TRUE(s.Contains("BC", 0));
  EXPECT_FALSE(s.Contains("BC", 1));
  EXPECT_TRUE(s.Contains(CUtString("bc"), 1));
  EXPECT_FALSE(s.Contains(static_cast<const char*>(nullptr), 1));
}

TEST(CUtString, AppendAndConcatenate) {
  CUtString s("ab");
  // Append returns the string, so calls can be chained, and null adds nothing.
  s.Append("cd").Append(static_cast<const char*>(nullptr));
  s += "e";
  s += CUtString("f");
  s.Append('-', 2);
  s.Append('-', 0);
  EXPECT_STREQ(s.GetText(), "abcdef--");
  EXPECT_STREQ((CUtString("x") + CUtString("y")).GetText(), "xy");
  EXPECT_STREQ((CUtString("x") + "z").GetText(), "xz");
  EXPECT_STREQ(("w" + CUtString("x")).GetText(), "wx");
}

TEST(CUtString, ReplaceInsertRemove) {
  struct Case { const char* text; int pos; int n; const char* with; const char* result; };
  // The count is cut to what remains after the position, and a position past the end appends. A
  // count of 0 inserts without removing, and a null replacement just removes.
  const Case cases[] = {
      {"abcdef", 2, 100, "X", "abX"},
      {"abc", 10, 1, "X", "abcX"},
      {"abc", 3, 1, "X", "abcX"},
      {"abcdef", 1, 2, nullptr, "adef"},
      {"abc", 0, 0, "XY", "XYabc"},
      {"abc", 1, 1, "", "ac"},
      {"", 0, 0, "new", "new"},
  };
  for (const Case& c : cases) {
    CUtString s(c.text);
    s.Replace(c.pos, c.n, c.with);
    EXPECT_STREQ(s.GetText(), c.result) << c.text << " " << c.pos;
  }
  CUtString s("abcdef");
  s.Insert(3, "-");
  s.Insert(0, CUtString(">"));
  EXPECT_STREQ(s.GetText(), ">abc-def");
  // After the insertion at 0 the dash has moved from index 3 to 4.
  s.Remove(4, 1);
  EXPECT_STREQ(s.GetText(), ">abcdef");
  // Without a count everything from the position on is removed.
  s.Remove(4);
  EXPECT_STREQ(s.GetText(), ">abc");
}

TEST(CUtString, CaseAndAscii) {
  CUtString s("MiXeD 1");
  s.ToLower();
  EXPECT_STREQ(s.GetText(), "mixed 1");
  s.ToUpper();
  EXPECT_STREQ(s.GetText(), "MIXED 1");
  EXPECT_TRUE(CUtString("abc").IsAscii());
  EXPECT_TRUE(CUtString("").IsAscii());
  EXPECT_FALSE(CUtString("caf\xC3\xA9").IsAscii());
}

TEST(CUtString, NumberConversions) {
  long number = 0;
  // False does not mean the output is untouched: "12a" stores the leading 12 and reports the
  // leftover text. Only an empty text leaves the old number alone.
  EXPECT_FALSE(CUtString("12a").ToLong(number));
  EXPECT_EQ(number, 12);
  number = 5;
  EXPECT_FALSE(CUtString("").ToLong(number));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(CUtString("-42").ToLong(number));
  EXPECT_EQ(number, -42);
  double real = 0.0;
  EXPECT_TRUE(CUtString("1.5").ToDouble(real));
  EXPECT_DOUBLE_EQ(real, 1.5);
  EXPECT_FALSE(CUtString("1.5x").ToDouble(real));
  EXPECT_FALSE(CUtString("").ToDouble(real));
}

TEST(CUtString, NextToken) {
  struct Case { const char* text; const char* separators; const char* result; };
  // The result is the whole rest of the string after the first run of separators, not a single
  // token: "ab  cd ef" gives "cd ef". Each character of the separator text counts on its own, so
  // ",;" is skipped as one run. A leading separator ends an empty first token, and null separators
  // give an empty result.
  const Case cases[] = {
      {"ab  cd ef", " ", "cd ef"},
      {"abc", " ", ""},
      {" ab", " ", "ab"},
      {"a,;b", ",;", "b"},
      {"ab ", " ", ""},
      {"ab cd", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(CUtString(c.text).NextToken(c.separators).GetText(), c.result) << c.text;
}

TEST(CUtString, StreamInputAndOutput) {
  std::istringstream lines("first line\nsecond");
  CUtString line;
  line.GetLine(lines, '\n');
  EXPECT_STREQ(line.GetText(), "first line");
  line.GetLine(lines, '\n');
  EXPECT_STREQ(line.GetText(), "second");

  std::istringstream longLine(std::string(2500, 'a') + "\n");
  line.GetLine(longLine, '\n');
  // GetLine keeps at most 1998 characters of a line, one fewer than the word input below.
  EXPECT_EQ(line.GetLength(), 1998);

  std::istringstream words("  hello world " + std::string(2500, 'w') + " end");
  CUtString word;
  words >> word;
  EXPECT_STREQ(word.GetText(), "hello");
  words >> word;
  EXPECT_STREQ(word.GetText(), "world");
  words >> word;
  EXPECT_EQ(word.GetLength(), 1999);  // a word longer than the buffer is cut
  // The next word is "end", so the 501 characters cut from the long word were read and dropped,
  // not left for this call.
  words >> word;
  EXPECT_STREQ(word.GetText(), "end");

  std::ostringstream out;
  out << CUtString("shown") << '|';
  EXPECT_EQ(out.str(), "shown|");
}
