// The vectors and the sorted map on CUtString elements: growth, insertion and
// removal, searches by text, the string-keyed map, and the exact messages of
// accesses out of range (a read out of range answers an empty string).
#include <gtest/gtest.h>

#include <string>

#include "core/util/CUtString.h"
#include "core/util/CUtTValVector.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

// Joins the elements with a space after each one, so expected texts end in a space and an empty
// element would show as an extra space.
template <typename Vector>
std::string Texts(const Vector& v) {
  std::string text;
  for (std::uint32_t i = 0; i < v.GetCount(); ++i) text += std::string(v(i).GetText()) + " ";
  return text;
}

template <typename Vector>
void Fill(Vector& v, std::initializer_list<const char*> texts) {
  for (const char* t : texts) v.Append(CUtString(t));
}

}  // namespace

TEST(CUtStringVector, GrowsFrom100To200KeepingTheTexts) {
  CUtTValBaseVector<CUtString> base;
  CUtTValOrderedVector<CUtString> ordered;
  // Both vector kinds start with room for 100 elements and grow in steps of 100.
  EXPECT_EQ(base.GetCapacity(), 100u);
  EXPECT_EQ(base.GetGrowth(), 100u);
  EXPECT_EQ(ordered.GetCapacity(), 100u);
  EXPECT_EQ(ordered.GetGrowth(), 100u);
  for (int i = 0; i < 100; ++i) {
    base.Append(CUtString("text %d", i));
    ordered.Append(CUtString("text %d", i));
  }
  // A full vector does not grow yet; only the next element makes it do so.
  EXPECT_EQ(base.GetCapacity(), 100u);
  base.Append(CUtString("text 100"));  // the 101st element
  ordered.Append(CUtString("text 100"));
  EXPECT_EQ(base.GetCapacity(), 200u);
  EXPECT_EQ(ordered.GetCapacity(), 200u);
  ASSERT_EQ(base.GetCount(), 101u);
  for (std::uint32_t i = 0; i <= 100; ++i) {
    // Checks all 101 texts, since growth has to carry every element over to the larger storage.
    // The cast is needed because %d reads an int from the variable arguments.
    EXPECT_EQ(base(i), CUtString("text %d", static_cast<int>(i)));
    EXPECT_EQ(ordered(i), CUtString("text %d", static_cast<int>(i)));
  }
}

TEST(CUtStringVector, InsertAtRemoveAtAndResize) {
  CUtTValOrderedVector<CUtString> v;
  Fill(v, {"a", "c"});
  v.insertAt(1, CUtString("b"));
  v.insertAt(3, CUtString("d"));  // index count appends without a message
  EXPECT_EQ(Texts(v), "a b c d ");
  // removeAt returns the removed element, and the later ones move down by one.
  EXPECT_EQ(v.removeAt(0), "a");
  EXPECT_EQ(Texts(v), "b c d ");

  CUtTValOrderedVector<CUtString> ordered;
  CUtTValBaseVector<CUtString> base;
  Fill(ordered, {"x", "y"});
  Fill(base, {"x", "y"});
  CaptureStdout();
  // Index 7 with two elements prints the message but still appends, so "z" lands at index 2 and is
  // not lost. The base vector prints the same text, with the ordered vector's name in it.
  ordered.insertAt(2 + 5, CUtString("z"));
  base.insertAt(2 + 5, CUtString("z"));
  // The count is 3 by now, so index 3 is one past the last element. Unlike insertAt, removeAt then
  // changes nothing and returns an empty string.
  EXPECT_EQ(ordered.removeAt(3), "");
  EXPECT_EQ(GetCapturedStdout(),
            "Out of range in CUtTValOrderedVector::insertAt(size_t,T)\n"
            "Out of range in CUtTValOrderedVector::insertAt(size_t,T)\n"
            "Out of range in CUtTValOrderedVector::removeAt(size_t)\n");
  EXPECT_EQ(Texts(ordered), "x y z ");
  EXPECT_EQ(Texts(base), "x y z ");

  // Shrinking below the count drops the elements past the new capacity, here "z".
  base.resize(2);
  EXPECT_EQ(base.GetCapacity(), 2u);
  EXPECT_EQ(Texts(base), "x y ");
  // resize changes the capacity and not the count: the next Append goes to index 2, with no empty
  // elements before it.
  base.resize(5);
  base.Append(CUtString("w"));
  EXPECT_EQ(Texts(base), "x y w ");
}

TEST(CUtStringVector, SearchesCompareTheBytesCaseSensitively) {
  CUtTValOrderedVector<CUtString> v;
  EXPECT_EQ(v.IndexOf(CUtString("x")), -1);
  Fill(v, {"x", "y", "x", "X"});
  // The first match is returned, although "x" also stands at index 2.
  EXPECT_EQ(v.IndexOf(CUtString("x")), 0);
  EXPECT_EQ(v.IndexOf(CUtString("X")), 3);
  EXPECT_EQ(v.IndexOf(CUtString("Y")), -1);
  // Remove and RemoveAll answer how many elements they took out, so 0 means the text was not
  // found.
  EXPECT_EQ(v.Remove(CUtString("absent")), 0);
  EXPECT_EQ(Texts(v), "x y x X ");
  EXPECT_EQ(v.RemoveAll(CUtString("x")), 2);
  EXPECT_EQ(Texts(v), "y X ");
  EXPECT_EQ(v.Remove(CUtString("X")), 1);
  EXPECT_EQ(Texts(v), "y ");

  CUtTValOrderedVector<CUtString> three;
  // The matches stand at both ends. Taking out the first moves the other from index 2 to 1, and it
  // must still be found.
  Fill(three, {"x", "y", "x"});
  EXPECT_EQ(three.RemoveAll(CUtString("x")), 2);
  EXPECT_EQ(Texts(three), "y ");
  EXPECT_EQ(three.GetCount(), 1u);
}

// Reads out of range print their message and answer an empty string (by value)
// or a spare slot (by reference); no slot of the vector is touched.
TEST(CUtStringVector, AccessOutOfRangeReportsAndAnswersAnEmptyString) {
  CUtTValBaseVector<CUtString> v;
  Fill(v, {"one", "two"});
  const CUtTValBaseVector<CUtString>& constant = v;
  CaptureStdout();
  // The limit is the count and not the capacity: index 2 lies within the 100 slots but holds no
  // element.
  CUtString beyondCount = constant(2);
  CUtString beyondCapacity = constant(100);
  // The largest 32-bit index would wrap to 0 if the range check added 1 to it.
  CUtString farAway = constant(0xFFFFFFFFu);
  // The non-const forms have to return a reference, so the assigned text goes into the spare slot
  // and is dropped.
  v(7) = CUtString("lost");
  v[200] = CUtString("lost");
  EXPECT_EQ(GetCapturedStdout(),
            "Out of range in T CUtTValVector::operator()(size_t)\n"
            "Out of range in T CUtTValVector::operator()(size_t)\n"
            "Out of range in T CUtTValVector::operator()(size_t)\n"
            "Out of range in T& CUtTValVector::operator()(size_t)\n"
            "Out of range in T& CUtTValVector::operator[](size_t)\n");
  EXPECT_TRUE(beyondCount.IsEmpty());
  EXPECT_TRUE(beyondCapacity.IsEmpty());
  EXPECT_TRUE(farAway.IsEmpty());
  EXPECT_EQ(Texts(v), "one two ");
  // The next element takes index 2 as usual, and the unchanged capacity shows that the writes to 7
  // and 200 did not enlarge the vector.
  v.Append(CUtString("three"));
  EXPECT_EQ(v(2), "three");
  EXPECT_EQ(v.GetCapacity(), 100u);

  CUtTValOrderedVector<CUtString> empty;
  CaptureStdout();
  // Last on an empty vector gives the same message as a read by value, and an empty string.
  EXPECT_TRUE(empty.Last().IsEmpty());
  EXPECT_EQ(GetCapturedStdout(), "Out of range in T CUtTValVector::operator()(size_t)\n");
}

TEST(CUtStringMap, SetKeepsTheKeysAscendingWithTheirValues) {
  CUtTValMap<CUtString, CUtString> map;
  // The map keeps keys and values in two parallel vectors: the value at an index belongs to the
  // key at that index. An insertion must therefore shift both in the same way.
  EXPECT_EQ(map.GetKeys().GetCapacity(), 100u);
  EXPECT_EQ(map.GetValues().GetCapacity(), 100u);
  EXPECT_EQ(map.GetKeys().GetGrowth(), 100u);
  EXPECT_EQ(map.GetValues().GetGrowth(), 100u);
  map.Set(CUtString("b"), CUtString("value b"));
  map.Set(CUtString("a"), CUtString("value a"));
  map.Set(CUtString("c"), CUtString("value c"));
  EXPECT_EQ(Texts(map.GetKeys()), "a b c ");
  EXPECT_EQ(map.GetValues()(0), "value a");
  EXPECT_EQ(map.GetValues()(1), "value b");
  EXPECT_EQ(map.GetValues()(2), "value c");
  // Setting an existing key replaces its value in place, so both counts stay at 3.
  map.Set(CUtString("b"), CUtString("second b"));
  EXPECT_EQ(map.GetKeys().GetCount(), 3u);
  EXPECT_EQ(map.GetValues().GetCount(), 3u);
  EXPECT_EQ(map.GetValues()(1), "second b");
  // Capitals sort before lower case in byte order.
  map.Set(CUtString("B"), CUtString("capital"));
  EXPECT_EQ(Texts(map.GetKeys()), "B a b c ");
}

TEST(CUtStringMap, LookupFindsOnlyExactKeys) {
  CUtTValMap<CUtString, CUtString> map;
  CUtString out("unchanged");
  EXPECT_EQ(map.Lookup(CUtString("a"), out), 0);  // empty map
  // A failed lookup leaves the output untouched, so the caller must look at the result and not at
  // the text.
  EXPECT_EQ(out, "unchanged");
  // The keys arrive unsorted, so the lookups below rely on the order that Set establishes.
  for (const char* key : {"delta", "bravo", "foxtrot", "alpha", "echo", "charlie"}) {
    map.Set(CUtString(key), CUtString(key) + " value");
  }
  struct Case { const char* key; int found; const char* value; };
  // The misses probe different places in the order: "" comes before the first key, "zulu" after
  // the last and "cat" between "bravo" and "charlie". "a" and "alpha " are shorter and longer than
  // a real key, which shows that a common beginning is not a match.
  const Case cases[] = {
      {"alpha", 1, "alpha value"}, {"bravo", 1, "bravo value"}, {"charlie", 1, "charlie value"},
      {"delta", 1, "delta value"}, {"echo", 1, "echo value"},   {"foxtrot", 1, "foxtrot value"},
      {"Alpha", 0, nullptr},       {"a", 0, nullptr},           {"cat", 0, nullptr},
      {"zulu", 0, nullptr},        {"", 0, nullptr},            {"alpha ", 0, nullptr},
  };
  for (const Case& c : cases) {
    CUtString value("unchanged");
    EXPECT_EQ(map.Lookup(CUtString(c.key), value), c.found) << c.key;
    EXPECT_EQ(value, c.found ? c.value : "unchanged") << c.key;
  }
}

TEST(CUtStringMap, ManyKeysInAnyOrderStaySortedAndFound) {
  CUtTValMap<CUtString, CUtString> map;
  // 250 keys inserted in a scrambled order: the vectors grow past 100 and 200.
  for (int i = 0; i < 250; ++i) {
    // 97 and 250 have no common factor, so k takes each value from 0 to 249 once, in the order 0,
    // 97, 194, 41 and so on.
    int k = (i * 97) % 250;
    // The zero padding makes text order equal number order; without it "key10" would sort before
    // "key9" and the check by index below would fail.
    map.Set(CUtString("key%03d", k), CUtString("v%d", k));
  }
  ASSERT_EQ(map.GetKeys().GetCount(), 250u);
  for (std::uint32_t i = 0; i < 250; ++i) {
    EXPECT_EQ(map.GetKeys()(i), CUtString("key%03d", static_cast<int>(i)));
    CUtString value;
    // The key at index i was made from the number i, so its value must be "v" and the same number.
    // This shows that keys and values stayed paired through all the shifts and both growth steps.
    ASSERT_EQ(map.Lookup(CUtString("key%03d", static_cast<int>(i)), value), 1);
    EXPECT_EQ(value, CUtString("v%d", static_cast<int>(i)));
  }
}
