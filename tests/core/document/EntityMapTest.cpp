#include "core/document/EntityMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

namespace {

CCatV5Entity* Tag(int id) { return reinterpret_cast<CCatV5Entity*>(static_cast<std::intptr_t>(0x1000 + 16 * id)); }

using EntryList = std::vector<std::pair<int, CCatV5Entity*>>;

// The map's entries in visiting order.
EntryList Entries(const EntityMap& map) {
  EntryList out;
  for (const auto& [id, entity] : map) out.emplace_back(id, entity);
  return out;
}

// Ids below zero, in the flat range and beyond it, in a scrambled order.
const int kIds[] = {7, -3, EntityMap::kDenseLimit + 5, 0, 114, -40, 2, EntityMap::kDenseLimit, 113, 1 << 20};

// The reference: the same operations on an ordered map.
struct Pair {
  EntityMap map;
  std::map<int, CCatV5Entity*> reference;
  void Add(int id, CCatV5Entity* entity) {
    EXPECT_EQ(map.emplace(id, entity), reference.emplace(id, entity).second) << id;
  }
  void Check() const {
    EXPECT_EQ(Entries(map), EntryList(reference.begin(), reference.end()));
    EXPECT_EQ(map.size(), reference.size());
    EXPECT_EQ(map.empty(), reference.empty());
  }
};

TEST(EntityMapTest, VisitsInIdOrderAndKeepsTheFirstEntity) {
  Pair p;
  p.Check();
  for (int id : kIds) p.Add(id, Tag(id));
  p.Add(114, Tag(1));
  p.Add(-3, Tag(1));
  p.Add(EntityMap::kDenseLimit, Tag(1));
  p.Add(50, nullptr);  // a null entity is an entry too
  p.Check();
  for (int id : kIds) EXPECT_EQ(p.map.Find(id), Tag(id)) << id;
  EXPECT_EQ(p.map.Find(50), nullptr);
  EXPECT_NE(p.map.find(50), p.map.end());
  EXPECT_EQ(p.map.find(51), p.map.end());
  EXPECT_EQ(p.map.count(-40), 1u);
  EXPECT_EQ(p.map.count(-41), 0u);
}

TEST(EntityMapTest, BoundsAgreeWithAnOrderedMap) {
  Pair p;
  for (int id : kIds) p.Add(id, Tag(id));
  const int probes[] = {std::numeric_limits<int>::min(), -41, -40, -3, -1, 0, 1, 3, 113, 115, 1 << 20,
                        EntityMap::kDenseLimit - 1, EntityMap::kDenseLimit + 1, EntityMap::kDenseLimit + 6,
                        std::numeric_limits<int>::max()};
  for (int probe : probes) {
    SCOPED_TRACE(probe);
    std::vector<int> lower, upper, expectedLower, expectedUpper;
    for (auto it = p.map.lower_bound(probe); it != p.map.end(); ++it) lower.push_back(it->first);
    for (auto it = p.map.upper_bound(probe); it != p.map.end(); ++it) upper.push_back(it->first);
    for (auto it = p.reference.lower_bound(probe); it != p.reference.end(); ++it) expectedLower.push_back(it->first);
    for (auto it = p.reference.upper_bound(probe); it != p.reference.end(); ++it) expectedUpper.push_back(it->first);
    EXPECT_EQ(lower, expectedLower);
    EXPECT_EQ(upper, expectedUpper);
  }
}

TEST(EntityMapTest, ErasesByIdByPositionAndByPredicate) {
  Pair p;
  for (int id : kIds) p.Add(id, Tag(id));
  EXPECT_EQ(p.map.erase(114), 1u);
  EXPECT_EQ(p.map.erase(114), 0u);
  EXPECT_EQ(p.map.erase(-3), 1u);
  EXPECT_EQ(p.map.erase(EntityMap::kDenseLimit + 5), 1u);
  p.reference.erase(114);
  p.reference.erase(-3);
  p.reference.erase(EntityMap::kDenseLimit + 5);
  p.Check();

  // Erasing while walking, as the registries do.
  for (auto it = p.map.begin(); it != p.map.end();) it = it->first % 2 == 0 ? p.map.erase(it) : std::next(it);
  std::erase_if(p.reference, [](const auto& entry) { return entry.first % 2 == 0; });
  p.Check();

  p.Add(4, Tag(4));
  p.Add(-6, Tag(-6));
  EXPECT_EQ(p.map.EraseIf([](const auto& entry) { return entry.second == Tag(7) || entry.first < 0; }), 2u);
  std::erase_if(p.reference, [](const auto& entry) { return entry.second == Tag(7) || entry.first < 0; });
  p.Check();

  p.map.clear();
  p.reference.clear();
  p.Check();
  p.Add(3, Tag(3));
  p.Check();
}

// The type codes beside the flat slots follow every way an entry is added,
// kept, erased and cleared.
TEST(EntityMapTest, KeepsTheTypeCodeOfEachFlatEntry) {
  EntityMap map;
  EXPECT_EQ(map.TypeOf(5), 0);
  EXPECT_TRUE(map.emplace(5, Tag(5), 19));
  EXPECT_TRUE(map.emplace(9, Tag(9), 25));
  // An id already present keeps its entity and its type.
  EXPECT_FALSE(map.emplace(5, Tag(6), 11));
  EXPECT_EQ(map.TypeOf(5), 19);
  EXPECT_EQ(map.TypeOf(9), 25);
  EXPECT_EQ(map.TypeOf(7), 0);
  EXPECT_EQ(map.TypeOf(1 << 20), 0);
  EXPECT_EQ(map.erase(5), 1u);
  EXPECT_EQ(map.TypeOf(5), 0);
  EXPECT_TRUE(map.emplace(5, Tag(5), 12));
  EXPECT_EQ(map.TypeOf(5), 12);
  EXPECT_EQ(map.EraseIf([](const auto& entry) { return entry.first == 9; }), 1u);
  EXPECT_EQ(map.TypeOf(9), 0);
  map.clear();
  EXPECT_EQ(map.TypeOf(5), 0);
  EXPECT_TRUE(EntityMap::Dense(0));
  EXPECT_FALSE(EntityMap::Dense(-1));
  EXPECT_FALSE(EntityMap::Dense(EntityMap::kDenseLimit));
}

// Type codes outside the range of the byte beside each slot come back as
// entered, beside the flag, and leave with their entries.
TEST(EntityMapTest, KeepsTypeCodesBeyondTheSlotByte) {
  EntityMap map;
  const int codes[] = {126, 127, 128, 300, -7, 1 << 30};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(map.emplace(i + 1, Tag(i + 1), codes[i], i % 2 == 0));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(map.TypeOf(i + 1), codes[i]) << i;
    EXPECT_EQ(map.NamesGeometryId(i + 1), i % 2 == 0) << i;
  }
  EXPECT_EQ(map.erase(4), 1u);
  EXPECT_EQ(map.TypeOf(4), 0);
  EXPECT_TRUE(map.emplace(4, Tag(4), 9));
  EXPECT_EQ(map.TypeOf(4), 9);
  EXPECT_EQ(map.EraseIf([](const auto& entry) { return entry.first == 5; }), 1u);
  EXPECT_EQ(map.TypeOf(5), 0);
  EXPECT_EQ(map.TypeOf(6), 1 << 30);
  map.clear();
  EXPECT_EQ(map.TypeOf(6), 0);
}

// Entries entered as naming no geometry id say so until they leave; every
// other id, also outside the flat range, answers true.
TEST(EntityMapTest, KeepsWhetherAFlatEntryNamesAGeometryId) {
  EntityMap map;
  EXPECT_TRUE(map.emplace(3, Tag(3), 10, false));
  EXPECT_TRUE(map.emplace(4, Tag(4), 5, true));
  EXPECT_TRUE(map.emplace(-2, Tag(2), 10, false));
  EXPECT_FALSE(map.NamesGeometryId(3));
  EXPECT_TRUE(map.NamesGeometryId(4));
  EXPECT_TRUE(map.NamesGeometryId(-2));
  EXPECT_TRUE(map.NamesGeometryId(1 << 20));
  // An id already present keeps its flag.
  EXPECT_FALSE(map.emplace(3, Tag(5), 5, true));
  EXPECT_FALSE(map.NamesGeometryId(3));
  EXPECT_EQ(map.erase(3), 1u);
  EXPECT_TRUE(map.NamesGeometryId(3));
  EXPECT_TRUE(map.emplace(7, Tag(7), 10, false));
  EXPECT_EQ(map.EraseIf([](const auto& entry) { return entry.first == 7; }), 1u);
  EXPECT_TRUE(map.NamesGeometryId(7));
  EXPECT_TRUE(map.emplace(8, Tag(8), 10, false));
  map.clear();
  EXPECT_TRUE(map.NamesGeometryId(8));
}

// The reference with a type code per id (1 + id % modulus).
struct TypedPair {
  Pair p;
  int modulus;
  std::map<int, int> types;
  void Add(int id) {
    const int type = 1 + id % modulus;
    const bool added = p.map.emplace(id, Tag(id), type);
    EXPECT_EQ(added, p.reference.emplace(id, Tag(id)).second) << id;
    if (added) types.emplace(id, type);
  }
  void Erase(int id) {
    EXPECT_EQ(p.map.erase(id), p.reference.erase(id)) << id;
    types.erase(id);
  }
  // Entries, then type and entity of every id up to `last`.
  void Check(int last) const {
    p.Check();
    for (int id = 0; id <= last; ++id) {
      const auto it = types.find(id);
      EXPECT_EQ(p.map.TypeOf(id), it != types.end() ? it->second : 0) << id;
      EXPECT_EQ(p.map.Find(id), it != types.end() ? Tag(id) : nullptr) << id;
    }
  }
};

// Ids one after another (each the next slot), with gaps and lower ids between
// runs: entries, types and the visiting order stay those of an ordered map.
TEST(EntityMapTest, RunsOfNextIdsAndGapsAgreeWithAnOrderedMap) {
  TypedPair t{{}, 7, {}};
  for (int id = 0; id < 300; ++id) t.Add(id);
  for (int id = 1000; id < 1300; ++id) t.Add(id);
  for (int id : {1300, 299, 500, 1301, 1302, 2}) t.Add(id);
  t.Check(1400);
}

// Runs of next ids over many thousands of slots, a jump far ahead and ids
// entered below it afterwards, erasures on both sides of the jump: entries,
// types and bounds stay those of an ordered map wherever a slot stands.
TEST(EntityMapTest, LongRunsJumpsAndErasuresAgreeWithAnOrderedMap) {
  TypedPair t{{}, 61, {}};
  for (int id = 0; id < 9000; ++id) t.Add(id);
  t.Add(20000);
  for (int id = 12000; id < 12100; ++id) t.Add(id);
  for (int id : {8999, 9000, 4095, 4096, 19999, 20001}) t.Add(id);
  for (int id : {4095, 4096, 8191, 12050, 20000}) t.Erase(id);
  t.Check(20100);
  for (int id : {0, 4095, 4096, 8192, 9001, 12049, 12050, 19999, 20000, 20002}) {
    const auto it = t.p.map.lower_bound(id);
    const auto expected = t.p.reference.lower_bound(id);
    ASSERT_EQ(it == t.p.map.end(), expected == t.p.reference.end()) << id;
    if (expected != t.p.reference.end()) {
      EXPECT_EQ(it->first, expected->first) << id;
    }
  }
}

}  // namespace

// An entry whose object went keeps its id, type and flag; the walks pass it
// without entity.
TEST(EntityMapTest, AnEntryKeepsItsTypeWithoutItsObject) {
  EntityMap map;
  EXPECT_TRUE(map.emplace(4, Tag(4), 13, false));
  EXPECT_TRUE(map.emplace(6, Tag(6), 12));
  EXPECT_TRUE(map.DropObject(4));
  EXPECT_FALSE(map.DropObject(5));
  EXPECT_FALSE(map.DropObject(-3));
  EXPECT_EQ(map.Find(4), nullptr);
  EXPECT_EQ(map.TypeOf(4), 13);
  EXPECT_FALSE(map.NamesGeometryId(4));
  EXPECT_EQ(map.count(4), 1u);
  EXPECT_EQ(map.size(), 2u);
  std::vector<std::pair<int, CCatV5Entity*>> entries(map.begin(), map.end());
  EXPECT_EQ(entries, (std::vector<std::pair<int, CCatV5Entity*>>{{4, nullptr}, {6, Tag(6)}}));
  // The id cannot be entered again while its entry stands.
  EXPECT_FALSE(map.emplace(4, Tag(4), 13));
  EXPECT_EQ(map.erase(4), 1u);
  EXPECT_EQ(map.TypeOf(4), 0);
}
