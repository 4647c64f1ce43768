/*
 * Exercises a growing text buffer that tracks its length and the capacity of its block separately.
 * It starts with no block, a reserved block or a copied text, and appends enlarge the block to
 * exactly the length plus the terminator. Several tests therefore check exact capacities and
 * whether the block's address stays the same. Duplicate hands out separate copies that the caller
 * releases with free.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reader/names/CUtCharBuffer.h"

namespace {

TEST(CUtCharBuffer, DefaultIsEmptyWithoutBlock) {
  CUtCharBuffer buffer;
  EXPECT_EQ(buffer.GetLength(), 0);
  EXPECT_EQ(buffer.GetCapacity(), 0);
  EXPECT_EQ(buffer.GetGrowthStep(), 1);
  EXPECT_EQ(buffer.GetText(), nullptr);
  EXPECT_EQ(buffer.Duplicate(), nullptr);
}

// The capacities of the piece-by-piece name building: each growth is exact.
TEST(CUtCharBuffer, AppendsGrowToExactlyTheBytesNeeded) {
  struct Case {
    const char* start;  // text constructor, or null for the default one
    const char* pieces[3];
    const char* text;
    int length;
    int capacities[3];
  };
  // Capacity after an append is old length + piece length + 1 when that exceeds the block: "(E,"
  // needs 3 + 1 = 4, then "2" needs 4 + 1 = 5. Starting from "2" the block has 3 bytes, and "(S"
  // needs 1 + 2 + 1 = 4.
  const Case cases[] = {
      {nullptr, {"(E,", "2", nullptr}, "(E,2", 4, {4, 5, 0}},
      {"2", {"(S", nullptr, nullptr}, "2(S", 3, {4, 0, 0}},
      {nullptr, {"", nullptr, nullptr}, "", 0, {1, 0, 0}},
      {nullptr, {"", "", "a"}, "a", 1, {1, 1, 2}},
      {"", {"xy", nullptr, nullptr}, "xy", 2, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    CUtCharBuffer buffer(c.start);
    // A null piece ends the row, so the capacities after it are just filler.
    for (int k = 0; k < 3 && c.pieces[k] != nullptr; ++k) {
      EXPECT_EQ(buffer.Append(c.pieces[k]), 0);
      EXPECT_EQ(buffer.GetCapacity(), c.capacities[k]) << "after piece " << k;
    }
    ASSERT_NE(buffer.GetText(), nullptr);
    EXPECT_STREQ(buffer.GetText(), c.text);
    EXPECT_EQ(buffer.GetLength(), c.length);
    EXPECT_EQ(buffer.GetGrowthStep(), 1);
  }
}

TEST(CUtCharBuffer, TextConstructorReservesLengthPlusTwo) {
  CUtCharBuffer two("2");
  EXPECT_STREQ(two.GetText(), "2");
  EXPECT_EQ(two.GetLength(), 1);
  EXPECT_EQ(two.GetCapacity(), 3);
  // Room left: "" needs 2 bytes of 3, no growth.
  EXPECT_EQ(two.Append(""), 0);
  EXPECT_EQ(two.GetCapacity(), 3);
  CUtCharBuffer empty("");
  EXPECT_STREQ(empty.GetText(), "");
  EXPECT_EQ(empty.GetCapacity(), 2);
  // A null text acts like the default constructor, whereas "" does allocate a block.
  CUtCharBuffer none(static_cast<const char*>(nullptr));
  EXPECT_EQ(none.GetText(), nullptr);
  EXPECT_EQ(none.GetCapacity(), 0);
  EXPECT_EQ(none.GetLength(), 0);
}

TEST(CUtCharBuffer, ReserveConstructorZeroesItsBlock) {
  CUtCharBuffer buffer(7);
  // The argument counts characters, so one byte is added for the terminator: 7 gives 8.
  EXPECT_EQ(buffer.GetCapacity(), 8);
  EXPECT_EQ(buffer.GetLength(), 0);
  ASSERT_NE(buffer.GetText(), nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer.GetText()[i], '\0');
  // Appends within the capacity keep the block.
  const char* block = buffer.GetText();
  EXPECT_EQ(buffer.Append("abcdef"), 0);
  EXPECT_EQ(buffer.GetText(), block);
  EXPECT_EQ(buffer.GetCapacity(), 8);
  EXPECT_STREQ(buffer.GetText(), "abcdef");
  // 7 + 1 bytes reach the capacity of 8: resized to exactly 8.
  EXPECT_EQ(buffer.Append("g"), 0);
  EXPECT_EQ(buffer.GetCapacity(), 8);
  EXPECT_STREQ(buffer.GetText(), "abcdefg");
  EXPECT_EQ(buffer.Append("h"), 0);
  EXPECT_EQ(buffer.GetCapacity(), 9);
  EXPECT_STREQ(buffer.GetText(), "abcdefgh");
}

TEST(CUtCharBuffer, ReserveActsOnlyWithoutBlock) {
  CUtCharBuffer buffer;
  // A negative size is ignored and the buffer remains without a block, so the later Reserve(4)
  // still takes effect.
  buffer.Reserve(-5);
  EXPECT_EQ(buffer.GetText(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 0);
  buffer.Reserve(4);
  EXPECT_EQ(buffer.GetCapacity(), 5);
  ASSERT_NE(buffer.GetText(), nullptr);
  EXPECT_STREQ(buffer.GetText(), "");
  EXPECT_EQ(buffer.Append("ab"), 0);
  const char* block = buffer.GetText();
  // Once a block exists, even a larger request is ignored; only appends make it grow.
  buffer.Reserve(100);
  EXPECT_EQ(buffer.GetCapacity(), 5);
  EXPECT_EQ(buffer.GetText(), block);
  EXPECT_STREQ(buffer.GetText(), "ab");
  // A reserved but unwritten block duplicates as the empty text.
  CUtCharBuffer reserved;
  reserved.Reserve(3);
  char* copy = reserved.Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "");
  std::free(copy);
}

TEST(CUtCharBuffer, NullAppendChangesNothing) {
  CUtCharBuffer empty;
  // Null differs from an empty text here: appending "" to a blockless buffer allocates one byte,
  // appending null allocates nothing.
  EXPECT_EQ(empty.Append(nullptr), 0);
  EXPECT_EQ(empty.GetText(), nullptr);
  EXPECT_EQ(empty.GetCapacity(), 0);
  CUtCharBuffer held("ab");
  const char* block = held.GetText();
  EXPECT_EQ(held.Append(nullptr), 0);
  EXPECT_EQ(held.GetText(), block);
  EXPECT_EQ(held.GetLength(), 2);
  EXPECT_EQ(held.GetCapacity(), 4);
  EXPECT_STREQ(held.GetText(), "ab");
}

TEST(CUtCharBuffer, DuplicatesAreDistinctCopies) {
  CUtCharBuffer buffer("(E,");
  char* first = buffer.Duplicate();
  char* second = buffer.Duplicate();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first, buffer.GetText());
  // Appending after the copies were taken shows that they do not follow the buffer.
  buffer.Append("2)");
  EXPECT_STREQ(first, "(E,");
  EXPECT_STREQ(second, "(E,");
  EXPECT_STREQ(buffer.GetText(), "(E,2)");
  std::free(first);
  std::free(second);
  // An empty held text gives an empty copy.
  CUtCharBuffer empty;
  empty.Append("");
  char* copy = empty.Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "");
  std::free(copy);
}

// Appending the buffer's own text survives the block moving.
TEST(CUtCharBuffer, AppendOfItsOwnText) {
  CUtCharBuffer buffer("abc");
  // The source lies inside the block being enlarged: 3 + 3 + 1 = 7 bytes exceed the 5 reserved, so
  // the text must stay readable while the block is replaced.
  EXPECT_EQ(buffer.Append(buffer.GetText()), 0);
  EXPECT_STREQ(buffer.GetText(), "abcabc");
  // Offset 4 in "abcabc" points at "bc", so a source starting in the middle of the block must work
  // too.
  EXPECT_EQ(buffer.Append(buffer.GetText() + 4), 0);
  EXPECT_STREQ(buffer.GetText(), "abcabcbc");
  EXPECT_EQ(buffer.GetLength(), 8);
}

TEST(CUtCharBuffer, ManyPiecesBuildTheWholeText) {
  CUtCharBuffer buffer;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    // The longest piece is "3e7;" for 999, which takes 5 bytes with its terminator.
    char piece[16];
    std::snprintf(piece, sizeof piece, "%x;", static_cast<unsigned>(i));
    ASSERT_EQ(buffer.Append(piece), 0);
    expected += piece;
    // Checked after each piece, so any spare room added by a growth step would fail at once; the
    // last capacity is 3728 + 1.
    ASSERT_EQ(buffer.GetCapacity(), static_cast<int>(expected.size()) + 1);
  }
  EXPECT_EQ(buffer.GetLength(), static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(buffer.GetText()), expected);
}

}  // namespace
