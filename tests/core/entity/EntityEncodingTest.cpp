#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/entity/CatV5Entity.h"
#include "tests/TestSupport.h"

namespace {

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
  EXPECT_TRUE(entity.m_recordHeaders.empty());
  EXPECT_TRUE(entity.m_encodedValues.empty());
  EXPECT_EQ(entity.m_recordLength, 0);
  EXPECT_EQ(entity.m_show, 1);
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
  out.reserve(first.size() + second.size());
  CollectDistinct(first.begin(), first.end(), out);
  EXPECT_EQ(out, (std::vector<CCatV5Entity*>{&b, &a}));
  CollectDistinct(second.begin(), second.end(), out);
  EXPECT_EQ(out, (std::vector<CCatV5Entity*>{&b, &a, &c}));
  ClearWalkMarks(out);
  for (const CCatV5Entity* entity : out) EXPECT_EQ(entity->m_walkMark, 0);
  std::vector<CCatV5Entity*> again;
  again.reserve(second.size());
  CollectDistinct(second.begin(), second.end(), again);
  EXPECT_EQ(again, (std::vector<CCatV5Entity*>{&a, &c}));
  ClearWalkMarks(again);
}
