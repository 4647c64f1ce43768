// The feature context's lifetime, object cache, extra tags and the lookups
// over spec fixtures; persistent identifiers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "reader/features/CC5PersistentIDInside.h"
#include "tests/reader/features/FeatureFixture.h"

using feature_test::Fixture;

namespace {

// Counts its destructions.
struct Counted : CC5Object {
  // Keeps only the address, so the counter must outlive the object, including one destroyed late
  // by its owner.
  explicit Counted(int* deaths) : deaths(deaths) {}
  ~Counted() override { ++*deaths; }
  int* deaths;
};

}  // namespace

TEST(FeatureContextCoreTest, CreateDestroy) {
  FeatureInterpretationContext* c = nullptr;
  FeatureInterpretationContext::Create(&c);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetOwner(), nullptr);
  EXPECT_EQ(c->GetTopLevelRecordCount(), 0);
  EXPECT_EQ(c->FindGroup(5), nullptr);
  // Absence has no single value on an empty context: pointer lookups give null, this index and the
  // body tool give -1, and the top-level body and the yes/no questions give 0.
  EXPECT_EQ(c->GetRecordIndexByTag(5), -1);
  EXPECT_EQ(c->FindTopLevelBody(5), 0);
  EXPECT_EQ(c->GetBodyTool(5), -1);
  EXPECT_EQ(c->ContainsDocumentId(5), 0);
  EXPECT_EQ(c->GetCurrentFeature(), nullptr);
  EXPECT_EQ(c->IsCurrentResult(5), 0);
  FeatureInterpretationContext::Destroy(&c);
  EXPECT_EQ(c, nullptr);
  // Destroy takes the address of the pointer and nulls it, so this repeat sees a null context; the
  // next call passes no address at all. Both must be harmless.
  FeatureInterpretationContext::Destroy(&c);
  FeatureInterpretationContext::Destroy(nullptr);
}

TEST(FeatureContextCoreTest, ObjectCacheAndTags) {
  // Declared outside the inner block because the context's destructor still raises it when that
  // block ends.
  int deaths = 0;
  {
    FeatureInterpretationContext c;
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    c.SetCachedObject(7, a);
    // A second object under the same tag is kept beside the first and does not replace it.
    c.SetCachedObject(7, b);
    c.SetCachedObject(8, new Counted(&deaths));
    // Objects without owner entity answer owner index 0 only, first in insertion order.
    EXPECT_EQ(c.FindCachedObject(7, 0), a);
    EXPECT_EQ(c.FindCachedObject(7, 3), nullptr);
    EXPECT_EQ(c.FindCachedObject(9, 0), nullptr);
    // Storing null removes what the tag holds. Tag 9 holds nothing, so no object dies.
    c.SetCachedObject(9, nullptr);
    EXPECT_EQ(deaths, 0);
    // Both objects of tag 7 are deleted here, so a and b dangle from now on. The one under tag 8
    // stays until the context goes, which makes the third death.
    c.SetCachedObject(7, nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(c.FindCachedObject(7, 0), nullptr);
    EXPECT_EQ(c.GetTagAt(0), -1);
    c.AppendTag(40);
    c.AppendTag(41);
    EXPECT_EQ(c.GetTagAt(-1), -1);
    EXPECT_EQ(c.GetTagAt(0), 40);
    EXPECT_EQ(c.GetTagAt(1), 41);
    EXPECT_EQ(c.GetTagAt(2), -1);
    EXPECT_NE(c.GetTypeNameDictionary(), nullptr);
    EXPECT_EQ(c.GetTypeNameDictionary(), c.GetTypeNameDictionary());
  }
  // The context releases what is still cached.
  EXPECT_EQ(deaths, 3);
}

TEST(FeatureContextCoreTest, FeatureLookups) {
  Fixture f;
  // The arguments are tag, family, type code, owner, type name and instance suffix.
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* body = f.Feature(10, 8, 62, part, "PartBody", 1);
  CC5SpecObject* pad = f.Feature(11, 9, 32, body, "Pad", 1);
  CC5SpecObject* off = f.Feature(12, 9, 33, body, "Pocket", 1);
  // Activity 0 switches a feature off; the pad has no such attribute and counts as active.
  f.Ints(off, "Activity", {0});
  CC5SpecObject* other = f.Feature(20, 8, 62, part, "PartBody", 2);
  CC5SpecObject* add = f.Feature(13, 9, 47, body, "Add", 1);
  CC5SpecObject* inOther = f.Feature(21, 9, 32, other, "Pad", 2);
  CC5SpecObject* set = f.Feature(30, 8, 77, part, "Open_body", 1);
  CC5SpecObject* sketch = f.Feature(31, 11, 2, set, "Sketch", 1);
  CC5SpecObject* line = f.Feature(32, 12, 13, sketch, "Line", 1);
  // This link makes operation 13 the consumer of body 20.
  f.Objects(add, "ToolList", {other});
  f.Objects(part, "MainTool", {body});
  f.Objects(part, "_FtrList", {body, set});
  f.Objects(body, "_FtrList", {pad, off, add});
  f.Objects(other, "_FtrList", {inOther});
  f.Objects(set, "_FtrList", {sketch});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  EXPECT_EQ(c.IndexInFeatureList(body, off), 1);
  EXPECT_EQ(c.IndexInFeatureList(body, inOther), -1);
  EXPECT_EQ(c.IndexInFeatureList(nullptr, pad), -1);
  EXPECT_EQ(c.FindToolOfFeature(pad), body);
  EXPECT_EQ(c.FindToolOfFeature(inOther), other);
  EXPECT_EQ(c.FindToolOfFeature(nullptr), nullptr);
  EXPECT_EQ(c.FindOwningSetOrSketch(line), sketch);
  // The search starts at the owner, so a sketch answers its set and not itself.
  EXPECT_EQ(c.FindOwningSetOrSketch(sketch), set);
  EXPECT_EQ(c.GetFeatureOwner(11), body);
  EXPECT_EQ(c.GetFeatureOwner(999), nullptr);
  EXPECT_EQ(c.GetFeatureFamily(11), 9);
  EXPECT_EQ(c.GetFeatureFamily(999), -1);
  std::int32_t operation = 0;
  EXPECT_TRUE(c.FindOperationConsumingBody(20, &operation));
  EXPECT_EQ(operation, 13);
  // Body 10 is in no ToolList, so nothing consumes it.
  EXPECT_FALSE(c.FindOperationConsumingBody(10, &operation));
  // Activity: family 8 always, an inactive feature, a feature of a consumed
  // body climbs through the consuming operation.
  EXPECT_EQ(c.IsFeatureActive(body), 1);
  EXPECT_EQ(c.IsFeatureActive(off), 0);
  EXPECT_EQ(c.IsFeatureActive(pad), 1);
  EXPECT_EQ(c.IsFeatureActive(inOther), 1);
  // Null gives -1, which is nonzero: a plain truth test would take it for active.
  EXPECT_EQ(c.IsFeatureActive(nullptr), -1);
  // Feature 21 has no Activity of its own. Its body 20 is consumed by operation 13, now inactive,
  // so the answer turns from 1 to 0, which also shows that the earlier answer is not reused.
  f.Ints(add, "Activity", {0});
  EXPECT_EQ(c.IsFeatureActive(inOther), 0);
  // A pending error other than 2009: absence, the family as the negated code.
  CC5SetLastError(2002);
  EXPECT_EQ(c.GetFeatureOwner(11), nullptr);
  // An unknown tag gives -1, so a caller can tell it from this pending error.
  EXPECT_EQ(c.GetFeatureFamily(11), -2002);
  EXPECT_EQ(c.IndexInFeatureList(body, off), -1);
  CC5SetLastError(0);
  CC5SetLastError(2009);
  EXPECT_EQ(c.GetFeatureOwner(11), body);
  // The error code is not tied to the fixture, so it is cleared for the tests that follow.
  CC5SetLastError(0);
}

TEST(PersistentIdTest, PathsAndCopies) {
  CC5PersistentIDInside single(3);
  for (std::int32_t id : {7, 8, 9}) single.AppendId(id);
  EXPECT_EQ(single.GetPathCount(), 1);
  EXPECT_EQ(single.GetFlag(), 3);
  single.ClearFlag();
  EXPECT_EQ(single.GetFlag(), 0);
  int count = -1;
  std::int32_t* ids = nullptr;
  // The identifier keeps ownership of the returned array: the caller must not free it, nor use it
  // after the next GetIds call on the same object.
  EXPECT_TRUE(single.GetIds(0, &count, &ids));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ids[0], 7);
  EXPECT_EQ(ids[2], 9);
  // Out of range: refused, not read past the path.
  EXPECT_FALSE(single.GetIds(1, &count, &ids));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  EXPECT_FALSE(single.GetIds(-1, &count, &ids));

  CC5PersistentIDInside empty(0);
  // With no ids appended, even index 0 is refused.
  EXPECT_FALSE(empty.GetIds(0, &count, &ids));
  EXPECT_EQ(count, 0);

  auto* parts = static_cast<CC5PersistentIDInside**>(std::malloc(2 * sizeof(CC5PersistentIDInside*)));
  parts[0] = new CC5PersistentIDInside(0);
  parts[0]->AppendId(1);
  parts[1] = new CC5PersistentIDInside(0);
  parts[1]->AppendId(2);
  parts[1]->AppendId(3);
  CC5PersistentIDInside multi(1);
  multi.SetPathCount(2);
  // The array itself is kept, not copied, and the test frees neither it nor its elements
  // afterwards. The path count set before must match its length, here 2.
  multi.SetSubIdentifiers(parts);
  EXPECT_EQ(multi.GetPathCount(), 2);
  EXPECT_EQ(multi.GetSubIdentifiers(), parts);
  EXPECT_TRUE(multi.GetIds(1, &count, &ids));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 3);
  // A second call replaces the copy (the first one is freed, not leaked).
  EXPECT_TRUE(multi.GetIds(0, &count, &ids));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ids[0], 1);
  EXPECT_FALSE(multi.GetIds(2, &count, &ids));
}
