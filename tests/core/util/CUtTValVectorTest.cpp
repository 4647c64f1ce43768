/*
 * Checks the growth, bounds checks, searches and copies of the value vectors, the map that pairs
 * keys with values, and CUtNewArray. Fill loads a vector through Append and Elements turns it into
 * text, so one string comparison covers both order and count. Out-of-range calls report on stdout,
 * so those tests wrap the call in CaptureStdout and GetCapturedStdout and afterwards check what
 * the vector still holds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/util/CUtString.h"
#include "core/util/CUtTValVector.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

template <typename Vector>
void Fill(Vector& v, std::initializer_list<int> values) {
  for (int x : values) v.Append(x);
}

template <typename Vector>
std::string Elements(Vector& v) {
  std::string text;
  // Stops at the count, so spare slots up to the capacity don't show. Each element brings its own
  // trailing space: 10 and 15 give "10 15 ", hence the space that ends the expected strings.
  for (std::uint32_t i = 0; i < v.GetCount(); ++i) text += std::to_string(v[i]) + " ";
  return text;
}

}  // namespace

TEST(CUtTValVector, NewVectorAndGrowth) {
  CUtTValOrderedVector<int> v;
  EXPECT_EQ(v.GetCapacity(), 100u);
  EXPECT_EQ(v.GetCount(), 0u);
  EXPECT_EQ(v.GetGrowth(), 100u);
  for (int i = 0; i < 100; ++i) v.Append(i * 3);
  EXPECT_EQ(v.GetCapacity(), 100u);
  // The vector is exactly full here, so this append must enlarge it: 100 slots become 200, and the
  // earlier elements have to survive the move.
  v.Append(300);  // the 101st element
  EXPECT_EQ(v.GetCapacity(), 200u);
  EXPECT_EQ(v.GetCount(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(v[static_cast<std::uint32_t>(i)], i * 3);
}

TEST(CUtTValVector, GrowthIsGeometricForLargeVectors) {
  CUtTValBaseVector<int> v;
  // A set keeps one entry per distinct capacity. Doubling from 100 needs 14 steps to pass a
  // million (100 * 2^14 = 1638400), which makes 15 capacities; steps of 100 would leave about
  // 10000.
  std::set<std::uint32_t> capacities;
  for (int i = 0; i < 1000000; ++i) {
    v.Append(i);
    capacities.insert(v.GetCapacity());
  }
  EXPECT_EQ(v.GetCount(), 1000000u);
  EXPECT_EQ(v.Last(), 999999);
  // 100, 200, 400, ... : a handful of reallocations, not one per 100 elements.
  EXPECT_LE(capacities.size(), 15u);
}

TEST(CUtTValVector, ZeroCapacityOrGrowthStillGrows) {
  CUtTValBaseVector<int> v;
  v.resize(0);
  // With no capacity and no growth, adding the growth to the capacity gives zero again, so Append
  // has to find a larger size by itself. The second append checks that this works beyond the first
  // slot.
  v.SetGrowth(0);
  v.Append(7);
  v.Append(8);
  EXPECT_EQ(v.GetCount(), 2u);
  EXPECT_EQ(v[0], 7);
  EXPECT_EQ(v[1], 8);
}

// A vector asked to start empty holds no storage until its first append,
// then grows as one made with its storage.
TEST(CUtTValVector, EmptyStartAllocatesOnFirstAppend) {
  CUtTValBaseVector<int> v{CUtEmptyStart{}};
  EXPECT_EQ(v.GetCapacity(), 0u);
  EXPECT_EQ(v.GetCount(), 0u);
  EXPECT_EQ(v(0), 0);  // out of range: the default value, no slot touched
  for (int i = 0; i < 101; ++i) v.Append(i * 3);
  EXPECT_EQ(v.GetCapacity(), 200u);
  EXPECT_EQ(v.GetCount(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(v[static_cast<std::uint32_t>(i)], i * 3);
}

TEST(CUtTValVector, AppendOfOwnElementWhileFull) {
  CUtTValOrderedVector<CUtString> v;
  for (int i = 0; i < 100; ++i) v.Append(CUtString("%d", i));
  // The argument refers into the storage that this append must replace, as all 100 slots are
  // taken. The element has to be copied before the old storage goes, or the new one would be built
  // from a destroyed string.
  v.Append(v[42]);
  EXPECT_EQ(v.GetCount(), 101u);
  EXPECT_EQ(v[100], "42");
}

TEST(CUtTValVector, InsertAtShiftsOrAppendsWithMessage) {
  CUtTValOrderedVector<int> ordered;
  Fill(ordered, {10, 20, 30});
  ordered.insertAt(1, 15);
  EXPECT_EQ(Elements(ordered), "10 15 20 30 ");
  ordered.insertAt(0, 5);
  ordered.insertAt(5, 35);  // at the end: no message
  EXPECT_EQ(Elements(ordered), "5 10 15 20 30 35 ");

  CUtTValOrderedVector<int> small;
  CUtTValBaseVector<int> base;
  Fill(small, {1, 2, 3});
  Fill(base, {1, 2, 3});
  CaptureStdout();
  // Index 5 lies past the count of three. The value is not lost: it is appended at index 3,
  // without a gap, and the message is printed.
  small.insertAt(5, 9);
  base.insertAt(5, 9);
  EXPECT_EQ(GetCapturedStdout(),
            "Out of range in CUtTValOrderedVector::insertAt(size_t,T)\n"
            "Out of range in CUtTValOrderedVector::insertAt(size_t,T)\n");
  EXPECT_EQ(Elements(small), "1 2 3 9 ");
  EXPECT_EQ(Elements(base), "1 2 3 9 ");
}

TEST(CUtTValVector, RemoveAtReturnsTheElementOrReports) {
  CUtTValOrderedVector<int> ordered;
  CUtTValBaseVector<int> base;
  Fill(ordered, {1, 2, 3});
  Fill(base, {1, 2, 3});
  EXPECT_EQ(ordered.removeAt(0), 1);
  EXPECT_EQ(base.removeAt(1), 2);
  EXPECT_EQ(Elements(ordered), "2 3 ");
  EXPECT_EQ(Elements(base), "1 3 ");
  CaptureStdout();
  // One removal left two elements, so index 2 equals the count and is the first bad index. Unlike
  // insertAt, removeAt has no valid use for it.
  ordered.removeAt(2);
  base.removeAt(7);
  EXPECT_EQ(GetCapturedStdout(),
            "Out of range in CUtTValOrderedVector::removeAt(size_t)\n"
            "Out of range in CUtTValBaseVector::removeAt(size_t)\n");
  EXPECT_EQ(Elements(ordered), "2 3 ");
  EXPECT_EQ(Elements(base), "1 3 ");
}

// Access is checked against the element count: slots between the count and the
// capacity are not elements.
TEST(CUtTValVector, AccessBeyondTheCountReports) {
  CUtTValOrderedVector<int> v;
  Fill(v, {4, 5});
  // The const reference selects the const call operator, whose message names T and not T&. Calling
  // through v would reach the other overload.
  const CUtTValOrderedVector<int>& constant = v;
  struct Case { std::function<void()> access; const char* message; };
  const Case cases[] = {
      {[&] { (void)constant(2); }, "Out of range in T CUtTValVector::operator()(size_t)\n"},
      {[&] { v(2) = 99; }, "Out of range in T& CUtTValVector::operator()(size_t)\n"},
      {[&] { v[50] = 99; }, "Out of range in T& CUtTValVector::operator[](size_t)\n"},
      {[&] { v[100] = 99; }, "Out of range in T& CUtTValVector::operator[](size_t)\n"},
  };
  for (const Case& c : cases) {
    CaptureStdout();
    c.access();
    EXPECT_EQ(GetCapturedStdout(), c.message);
  }
  EXPECT_EQ(Elements(v), "4 5 ");
  EXPECT_EQ(constant(1), 5);
  // This append fills slot 2, the one the bad v(2) asked for, and must leave its own value there.
  v.Append(6);
  EXPECT_EQ(v[2], 6);  // the write through the bad reference went nowhere

  CUtTValBaseVector<int> empty;
  CaptureStdout();
  // Last reports with the text of the call operator, not one of its own.
  empty.Last();
  EXPECT_EQ(GetCapturedStdout(), "Out of range in T CUtTValVector::operator()(size_t)\n");
}

TEST(CUtTValVector, SearchesAndRemoval) {
  CUtTValOrderedVector<int> v;
  Fill(v, {2, 1, 2, 3});
  EXPECT_EQ(v.IndexOf(2), 0);
  EXPECT_EQ(v.IndexOf(3), 3);
  EXPECT_EQ(v.IndexOf(9), -1);
  // RemoveAll returns how many elements it took out, while Remove takes at most one and returns 0
  // or 1.
  EXPECT_EQ(v.RemoveAll(2), 2);
  EXPECT_EQ(Elements(v), "1 3 ");
  EXPECT_EQ(v.Remove(7), 0);
  EXPECT_EQ(v.Remove(3), 1);
  EXPECT_EQ(Elements(v), "1 ");

  CUtTValOrderedVector<int> twice;
  Fill(twice, {5, 6, 5});
  // Only the first 5 goes; the later one stays and moves up behind the 6.
  EXPECT_EQ(twice.Remove(5), 1);
  EXPECT_EQ(Elements(twice), "6 5 ");
}

TEST(CUtTValVector, BinarySearch) {
  CUtTValOrderedVector<int> empty;
  EXPECT_EQ(empty.BinarySearch(1), -1);
  CUtTValOrderedVector<int> v;
  // The values are given in ascending order because the search depends on it and Append does not
  // sort. The misses lie below, between and above the elements.
  Fill(v, {1, 3, 5, 7, 9});
  struct Case { int value; int index; };
  const Case cases[] = {{1, 0}, {3, 1}, {5, 2}, {7, 3}, {9, 4}, {0, -1}, {4, -1}, {10, -1}};
  for (const Case& c : cases) EXPECT_EQ(v.BinarySearch(c.value), c.index) << c.value;
}

TEST(CUtTValVector, ResizeKeepsTheFirstSlots) {
  CUtTValBaseVector<int> v;
  Fill(v, {1, 2, 3, 4});
  v.resize(100);  // same capacity: nothing
  EXPECT_EQ(v.GetCapacity(), 100u);
  // Shrinking below the count drops the tail, and the count falls from 4 to 2 with the capacity.
  v.resize(2);
  EXPECT_EQ(v.GetCapacity(), 2u);
  EXPECT_EQ(v.GetCount(), 2u);
  EXPECT_EQ(Elements(v), "1 2 ");
  v.resize(10);
  // The new element goes to index 2, right after the count, whatever the capacity is.
  v.Append(5);
  EXPECT_EQ(Elements(v), "1 2 5 ");
}

TEST(CUtTValVector, VectorsOfVectorsCopyDeeply) {
  CUtTValBaseVector<CUtTValOrderedVector<int>> outer;
  CUtTValOrderedVector<int> inner;
  Fill(inner, {1, 2});
  // A capacity that growth from 100 would not produce shows that copies take over the capacity as
  // well as the elements.
  inner.resize(150);
  outer.Append(inner);
  CUtTValBaseVector<CUtTValOrderedVector<int>> copy(outer);
  copy[0].Append(3);
  EXPECT_EQ(outer[0].GetCount(), 2u);
  EXPECT_EQ(copy[0].GetCount(), 3u);
  EXPECT_EQ(outer[0].GetCapacity(), 150u);
  EXPECT_EQ(copy.GetCapacity(), outer.GetCapacity());
  copy = outer;
  EXPECT_EQ(copy[0].GetCount(), 2u);
}

TEST(CUtTValMap, KeepsKeysSortedWithTheirValues) {
  CUtTValMap<int> map;
  map.Set(5, 50);
  map.Set(1, 10);
  map.Set(3, 30);
  EXPECT_EQ(map.GetKeys()(0), 1);
  EXPECT_EQ(map.GetKeys()(1), 3);
  EXPECT_EQ(map.GetKeys()(2), 5);
  EXPECT_EQ(map.GetValues()(0), 10);
  EXPECT_EQ(map.GetValues()(1), 30);
  EXPECT_EQ(map.GetValues()(2), 50);
  // Setting a key that is present replaces its value in place, so the count stays at three.
  map.Set(3, 33);
  EXPECT_EQ(map.GetKeys().GetCount(), 3u);
  // The odd start value shows that a failed Lookup leaves the output argument alone.
  int value = -7;
  EXPECT_EQ(map.Lookup(4, value), 0);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(map.Lookup(3, value), 1);
  EXPECT_EQ(value, 33);
  // These three keys go to the front, the end and the middle; each time the values must shift
  // along with the keys.
  map.Set(0, 0);
  map.Set(9, 90);
  map.Set(4, 40);
  EXPECT_EQ(map.GetKeys()(0), 0);
  EXPECT_EQ(map.GetKeys()(3), 4);
  EXPECT_EQ(map.GetKeys().Last(), 9);
  EXPECT_EQ(map.Lookup(4, value), 1);
  EXPECT_EQ(value, 40);
}

TEST(CUtTValMap, EmptyMapAndVectorValues) {
  CUtTValMap<CUtTValOrderedVector<int>> map;
  CUtTValOrderedVector<int> out;
  EXPECT_EQ(map.Lookup(1, out), 0);
  CUtTValOrderedVector<int> ids;
  Fill(ids, {7, 8});
  map.Set(2, ids);
  // Key 1 sorts before key 2, so the stored vector has to move up one place and keep its elements.
  map.Set(1, CUtTValOrderedVector<int>());
  ASSERT_EQ(map.Lookup(2, out), 1);
  EXPECT_EQ(Elements(out), "7 8 ");
}

TEST(CUtNewArray, AllocatesOrRefusesNegativeCounts) {
  EXPECT_EQ(CUtNewArray<int>(-1), nullptr);
  EXPECT_EQ(CUtNewArray<char>(-5), nullptr);
  int* ints = CUtNewArray<int>(4);
  ASSERT_NE(ints, nullptr);
  for (int i = 0; i < 4; ++i) ints[i] = i;
  EXPECT_EQ(ints[3], 3);
  delete[] ints;
  // A zero count may give any pointer that delete[] accepts, null included, so only the release is
  // exercised.
  char* none = CUtNewArray<char>(0);
  delete[] none;
}
