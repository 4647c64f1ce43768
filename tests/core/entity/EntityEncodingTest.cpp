/*
 * Checks the byte forms of integers and the storage behind a CCatV5Entity. Encoded values are
 * pushed as pieces, record headers are pushed beside them in the same block, and a pointer to a
 * handle's flag shares that block too. The tests therefore push enough entries to make the block
 * grow and then check that each part kept its content. The walk that collects distinct entities is
 * covered as well; it leaves marks in the entities that must be cleared before the next
 * independent walk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/entity/CatV5Entity.h"
#include "tests/TestSupport.h"

namespace {

// Takes over the buffer: it copies the bytes and then frees them with delete[], so the buffer must
// come from new[] and must not be used or passed again afterwards.
test::Bytes Take(std::uint8_t* buffer, int count) {
  test::Bytes out(buffer, buffer + count);
  delete[] buffer;
  return out;
}

}  // namespace

TEST(EntityEncodingTest, CompactInt) {
  struct Case {
    int value;
    test::Bytes bytes;
  };
  // Values from 0 to 127 are one byte, 0x80 + value. Otherwise the first byte is a mask of the
  // value's nonzero bytes, 0x08 for the lowest up to 0x40 for the highest, and only those bytes
  // follow. 65537 is 0x00010001, so 0x08 + 0x20 = 0x28 and then two bytes of 01.
  const Case cases[] = {
      {0, test::B({0x80})},
      {5, test::B({0x85})},
      {127, test::B({0xFF})},
      {128, test::B({0x08, 0x80})},
      {200, test::B({0x08, 0xC8})},
      {255, test::B({0x08, 0xFF})},
      {256, test::B({0x10, 0x01})},
      {65280, test::B({0x10, 0xFF})},
      {65536, test::B({0x20, 0x01})},
      {65537, test::B({0x28, 0x01, 0x01})},
      {16777216, test::B({0x40, 0x01})},
      {-1, test::B({0x78, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const auto& c : cases) {
    std::uint8_t* buffer = nullptr;
    int count = EncodeCompactInt(c.value, &buffer);
    EXPECT_EQ(count, static_cast<int>(c.bytes.size())) << c.value;
    EXPECT_EQ(Take(buffer, count), c.bytes) << c.value;
  }
}

TEST(EntityEncodingTest, FixedInt) {
  struct Case {
    int value;
    test::Bytes bytes;
  };
  // The fixed form has 0x10 and then four bytes, lowest first, even for 0. In the compact form
  // 0x10 is followed by a single byte, so the first byte alone does not tell the two forms apart.
  const Case cases[] = {
      {300, test::B({0x10, 0x2C, 0x01, 0x00, 0x00})},
      {-1, test::B({0x10, 0xFF, 0xFF, 0xFF, 0xFF})},
      {0, test::B({0x10, 0x00, 0x00, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    std::uint8_t* buffer = nullptr;
    EXPECT_EQ(EncodeFixedInt(c.value, &buffer), 5);
    EXPECT_EQ(Take(buffer, 5), c.bytes) << c.value;
  }
}

TEST(EntityEncodingTest, EntityBaseDefaults) {
  CCatV5Entity entity;
  EXPECT_EQ(entity.m_specObjectId, 0);
  EXPECT_EQ(entity.m_geometryId, 0);
  EXPECT_EQ(entity.m_colourSet, 0);
  EXPECT_EQ(entity.m_visibilitySet, 0);
  EXPECT_EQ(entity.m_layerSet, 0);
  EXPECT_TRUE(entity.RecordHeaders().empty());
  EXPECT_TRUE(entity.EncodedValues().empty());
  EXPECT_EQ(entity.m_recordLength, 0);
  EXPECT_EQ(entity.m_show, 1);
  // The base entity writes nothing: its build and write calls return 0 and its id texts are null,
  // so a derived kind that overrides none of them adds no record.
  EXPECT_EQ(entity.Build(), 0);
  EXPECT_EQ(entity.WriteGeometryRecord(), 0);
  EXPECT_EQ(entity.WriteObjectRecord(), 0);
  EXPECT_EQ(entity.GetGeometryIdText(), nullptr);
  EXPECT_EQ(entity.GetSpecIdText(), nullptr);
}

// The distinct entities of registries: once each, in entry order, no null,
// marked across calls until the marks are cleared.
TEST(EntityEncodingTest, CollectDistinctTakesEachEntityOnce) {
  CCatV5Entity a, b, c;
  const std::vector<std::pair<int, CCatV5Entity*>> first = {{1, &b}, {2, nullptr}, {3, &a}, {4, &b}};
  const std::vector<std::pair<int, CCatV5Entity*>> second = {{9, &a}, {10, &c}, {11, &c}};
  std::vector<CCatV5Entity*> out;
  // There is room for the case that all seven entries are distinct.
  out.reserve(first.size() + second.size());
  CollectDistinct(first.begin(), first.end(), out);
  EXPECT_EQ(out, (std::vector<CCatV5Entity*>{&b, &a}));
  // The entity a was marked by the first call and is skipped, though this is another registry, and
  // c is taken once for its two entries.
  CollectDistinct(second.begin(), second.end(), out);
  EXPECT_EQ(out, (std::vector<CCatV5Entity*>{&b, &a, &c}));
  ClearWalkMarks(out);
  for (const CCatV5Entity* entity : out) EXPECT_EQ(entity->m_walkMark, 0);
  std::vector<CCatV5Entity*> again;
  again.reserve(second.size());
  // With the marks cleared a is collected again. Had its mark stayed, this walk would give only c.
  CollectDistinct(second.begin(), second.end(), again);
  EXPECT_EQ(again, (std::vector<CCatV5Entity*>{&a, &c}));
  ClearWalkMarks(again);
}

// An entity's pieces stand in a block that grows as they come; each keeps its
// bytes and order, and a released list starts over empty.
TEST(EntityEncodingTest, PiecesKeepTheirOrderAsTheirRoomGrows) {
  CCatV5Entity entity;
  // The pieces differ in length: 0 takes one byte, 32000 is 0x7D00 and takes two, and the other
  // values take three. A piece copied with the wrong count or order would show.
  for (int n = 0; n < 40; ++n) {
    EntityEncodedValue piece;
    piece.count = static_cast<std::uint8_t>(EncodeCompactIntTo(1000 * n, piece.buffer));
    entity.PushEncodedValue(piece);
  }
  // The view is fetched after the last push, since a push can make the block grow.
  const auto pieces = entity.EncodedValues();
  ASSERT_EQ(pieces.size(), 40u);
  for (int n = 0; n < 40; ++n) {
    std::uint8_t expected[5];
    const int count = EncodeCompactIntTo(1000 * n, expected);
    ASSERT_EQ(pieces[static_cast<std::size_t>(n)].count, count) << n;
    EXPECT_EQ(std::vector<std::uint8_t>(pieces[static_cast<std::size_t>(n)].buffer,
                                        pieces[static_cast<std::size_t>(n)].buffer + count),
              std::vector<std::uint8_t>(expected, expected + count))
        << n;
  }
  // Valid positions are 0 to 39, and at() checks the range.
  EXPECT_THROW(pieces.at(40), std::out_of_range);
  entity.ReleasePieces();
  EXPECT_TRUE(entity.EncodedValues().empty());
  EntityEncodedValue one;
  one.count = static_cast<std::uint8_t>(EncodeFixedIntTo(7, one.buffer));
  entity.PushEncodedValue(one);
  EXPECT_EQ(entity.EncodedValues().at(0).count, 5);
}

// Headers stand in the same block before the pieces: each keeps its fields as
// the room of either list grows (and is trimmed after the first objects), and
// released lists start over empty.
TEST(EntityEncodingTest, RecordHeadersKeepTheirOrderAsTheirRoomGrows) {
  CCatV5Entity entity;
  for (std::uint32_t n = 0; n < 37; ++n) {
    // Between headers come 0, 1 or 2 pieces in turn, so both lists grow in mixed steps. The 37
    // rounds push 36 pieces in all.
    for (std::uint32_t k = 0; k < n % 3; ++k) {
      EntityEncodedValue piece;
      piece.count = static_cast<std::uint8_t>(EncodeCompactIntTo(static_cast<int>(n), piece.buffer));
      entity.PushEncodedValue(piece);
    }
    EntityRecordHeader header;
    header.type = static_cast<std::uint8_t>(n + 1);
    header.length = 10 * n;
    header.tag = 115 + n;
    entity.PushRecordHeader(header);
  }
  const auto headers = entity.RecordHeaders();
  ASSERT_EQ(headers.size(), 37u);
  for (std::uint32_t n = 0; n < 37; ++n) {
    EXPECT_EQ(headers[n].type, n + 1) << n;
    EXPECT_EQ(headers[n].length, 10 * n) << n;
    EXPECT_EQ(headers[n].tag, 115 + n) << n;
  }
  const auto pieces = entity.EncodedValues();
  std::size_t at = 0;
  for (std::uint32_t n = 0; n < 37; ++n) {
    for (std::uint32_t k = 0; k < n % 3; ++k, ++at) {
      ASSERT_LT(at, pieces.size());
      std::uint8_t expected[5];
      EncodeCompactIntTo(static_cast<int>(n), expected);
      // Comparing one byte is enough: n stays below 128, so its whole compact form is that byte,
      // such as 0x85 for 5.
      EXPECT_EQ(pieces[at].buffer[0], expected[0]) << n;
    }
  }
  // Also catches surplus pieces, which the loop above would never look at.
  EXPECT_EQ(at, pieces.size());
  entity.ReleaseRecords();
  EXPECT_TRUE(entity.RecordHeaders().empty());
  EXPECT_TRUE(entity.EncodedValues().empty());
  EntityRecordHeader again;
  again.tag = 9;
  entity.PushRecordHeader(again);
  entity.PushRecordHeader(again);
  EXPECT_EQ(entity.RecordHeaders().size(), 2u);
  EXPECT_EQ(entity.RecordHeaders()[1].tag, 9u);
}

// The handle's flag shares the block: it stays through the records' growth and
// release, and the records stay when it is cleared.
TEST(EntityEncodingTest, HandleFlagStaysBesideTheRecords) {
  CCatV5Entity entity;
  bool owns = true;
  // The entity keeps the address of the caller's flag, not its value, so the checks compare
  // pointers.
  entity.SetHandleOwns(&owns);
  EXPECT_EQ(entity.HandleOwns(), &owns);
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(EncodeCompactIntTo(3, piece.buffer));
  // Nine pieces and a header make the block grow around the flag pointer, which has to be carried
  // along.
  for (int n = 0; n < 9; ++n) entity.PushEncodedValue(piece);
  EntityRecordHeader header;
  header.tag = 120;
  entity.PushRecordHeader(header);
  EXPECT_EQ(entity.HandleOwns(), &owns);
  entity.SetHandleOwns(nullptr);
  EXPECT_EQ(entity.HandleOwns(), nullptr);
  ASSERT_EQ(entity.RecordHeaders().size(), 1u);
  EXPECT_EQ(entity.RecordHeaders()[0].tag, 120u);
  EXPECT_EQ(entity.EncodedValues().size(), 9u);
  entity.SetHandleOwns(&owns);
  // Releasing the records empties both lists but leaves the flag pointer, so an entity stays tied
  // to its handle when its records are dropped.
  entity.ReleaseRecords();
  EXPECT_EQ(entity.HandleOwns(), &owns);
  EXPECT_TRUE(entity.RecordHeaders().empty());
}

// Two entities owned by handles at once: the first one's flag moves into its
// block and each keeps its own through its records' layout and its release.
TEST(EntityEncodingTest, HandleFlagsOfTwoEntitiesAtOnce) {
  // The flags are declared before the entities and so outlive them.
  bool firstOwns = true;
  bool secondOwns = true;
  CCatV5Entity first;
  CCatV5Entity second;
  first.SetHandleOwns(&firstOwns);
  EntityRecordHeader header;
  header.tag = 7;
  // The first entity gets its block here, while its flag is already set, so the flag pointer has
  // to move in without getting lost.
  first.PushRecordHeader(header);
  second.SetHandleOwns(&secondOwns);
  EXPECT_EQ(first.HandleOwns(), &firstOwns);
  EXPECT_EQ(second.HandleOwns(), &secondOwns);
  ASSERT_EQ(first.RecordHeaders().size(), 1u);
  EXPECT_EQ(first.RecordHeaders()[0].tag, 7u);
  second.PushRecordHeader(header);
  // Clearing one entity's flag must leave the other's alone, and the header pushed before stays as
  // well.
  second.SetHandleOwns(nullptr);
  EXPECT_EQ(second.HandleOwns(), nullptr);
  EXPECT_EQ(first.HandleOwns(), &firstOwns);
  first.SetHandleOwns(nullptr);
  EXPECT_EQ(first.HandleOwns(), nullptr);
  EXPECT_EQ(first.RecordHeaders()[0].tag, 7u);
  {
    CCatV5Entity gone;
    // This entity is destroyed with its flag still set. Nothing of it may turn up in second, whose
    // own flag was cleared above.
    gone.SetHandleOwns(&secondOwns);
  }
  EXPECT_EQ(second.HandleOwns(), nullptr);
}
