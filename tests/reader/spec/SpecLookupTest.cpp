// Name and tag lookups of the spec layer: an object's attributes by name (the
// first of that name, nameless ones skipped, a name changed after the
// attribute was added), the activity read from its attributes, and a block's
// tag lookups over consecutive, colliding, negative and repeated tags.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/reader/spec/SpecObjectFixture.h"

namespace {

CC5SpecAttribute* Named(CC5SpecObject* o, const char* name, std::int32_t value) {
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, name);
  auto* v = new CC5SpecValInt;
  CC5SpecValInt::Append(v, value);
  a->SetValue(v);
  CC5SpecObject::AddAttribute(o, a);
  return a;
}

std::int32_t FirstInt(const CC5SpecAttribute* a) {
  return CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(CC5SpecAttribute::GetValue(a)), 0);
}

}  // namespace

TEST(SpecLookup, AttributesByName) {
  CC5SpecObject o(nullptr, 0, 0);
  Named(&o, nullptr, 1);
  Named(&o, "Activity", 2);
  Named(&o, "Activity2", 3);
  Named(&o, "Activity", 4);
  Named(&o, "", 5);
  Named(&o, "activity", 6);
  ASSERT_EQ(CC5SpecObject::GetAttributeCount(&o), 6);
  const struct {
    const char* name;
    std::int32_t value;  // 0: not found
  } cases[] = {
      {"Activity", 2}, {"Activity2", 3}, {"", 5}, {"activity", 6}, {"Activit", 0}, {"Activity3", 0}, {"MMAlias", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(&o, c.name);
    if (c.value == 0) {
      EXPECT_EQ(a, nullptr);
    } else {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(FirstInt(a), c.value);
    }
  }
  EXPECT_EQ(CC5SpecObject::FindAttribute(&o, nullptr), nullptr);
  // The attributes keep their order by position.
  EXPECT_EQ(FirstInt(CC5SpecObject::GetAttribute(&o, 3)), 4);
  EXPECT_EQ(CC5SpecObject::GetAttribute(&o, 6), nullptr);
  EXPECT_EQ(CC5SpecObject::GetAttribute(&o, -1), nullptr);
}

TEST(SpecLookup, NameChangedAfterTheAttributeWasAdded) {
  CC5SpecObject o(nullptr, 0, 0);
  CC5SpecAttribute* first = Named(&o, "MMAlias", 1);
  Named(&o, "Other", 2);
  CC5SpecAttribute::SetName(first, "Renamed");
  EXPECT_EQ(CC5SpecObject::FindAttribute(&o, "MMAlias"), nullptr);
  EXPECT_EQ(CC5SpecObject::FindAttribute(&o, "Renamed"), first);
  // Named like a later attribute, the first one is found first.
  CC5SpecAttribute::SetName(first, "Other");
  EXPECT_EQ(CC5SpecObject::FindAttribute(&o, "Other"), first);
  // Made nameless, it is skipped.
  CC5SpecAttribute::SetName(first, nullptr);
  EXPECT_EQ(FirstInt(CC5SpecObject::FindAttribute(&o, "Other")), 2);
}

// "UdfActivity" decides alone; "_MechModInactiveResultOUT" makes the object
// inactive; a single integer of "Activity", "NewActivity" or "Activity2" is
// the answer, in that order of names whatever the order of the attributes.
TEST(SpecLookup, ActivityFromTheAttributes) {
  const struct {
    std::vector<std::pair<const char*, std::int32_t>> attributes;
    int activity;
  } cases[] = {
      {{}, 1},
      {{{"_MechModInactiveResultOUT", 7}}, 0},
      {{{"Activity2", 0}, {"NewActivity", 1}}, 1},
      {{{"Activity2", 0}}, 0},
      {{{"Activity2", 1}, {"Activity", 0}}, 0},
      {{{"UdfActivity", 3}, {"_MechModInactiveResultOUT", 7}}, 1},
      {{{"activity", 0}, {"Activity3", 0}}, 1},
  };
  for (const auto& c : cases) {
    CC5SpecObject o(nullptr, 0, 0);
    std::string trace;
    for (const auto& [name, value] : c.attributes) {
      Named(&o, name, value);
      trace += std::string(name) + "=" + std::to_string(value) + " ";
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(CC5SpecObject::GetActivity(&o), c.activity);
  }
}

TEST(SpecLookup, TagsOfABlock) {
  // Tags first + i * step; "missing" is none of them.
  const struct {
    const char* what;
    std::int32_t first;
    std::int32_t step;
    int count;
    std::int32_t missing;
  } cases[] = {
      {"consecutive", 2, 1, 5000, 5002},
      {"high and low halves alike", 65537, 65537, 3000, 65536},
      {"wide steps", 7, 1 << 20, 2000, 8},
      {"negative", -1, -3, 1000, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spec_test::ObjectFixture f;  // feature 0 has tag 1
    std::vector<CC5SpecObject*> added;
    for (int i = 0; i < c.count; ++i) added.push_back(f.Add(c.first + i * c.step, 0, 1));
    for (int i = 0; i < c.count; ++i) {
      const std::int32_t tag = c.first + i * c.step;
      ASSERT_EQ(CC5SpecBlock::GetFeatureById(&f.block, tag), added[i]) << tag;
      ASSERT_EQ(CC5SpecBlock::GetObjectById(&f.block, tag), added[i]) << tag;
      ASSERT_EQ(CC5SpecBlock::GetObjectIndex(&f.block, tag), i + 1) << tag;
    }
    EXPECT_EQ(CC5SpecBlock::GetFeatureById(&f.block, c.missing), nullptr);
    EXPECT_EQ(CC5SpecBlock::GetObjectIndex(&f.block, c.missing), 0);
    EXPECT_EQ(CC5SpecBlock::GetLiteralById(&f.block, c.first), nullptr);
    EXPECT_NE(CC5SpecBlock::GetFeatureById(&f.block, 1), nullptr);
  }
  // A tag given twice answers its last object.
  spec_test::ObjectFixture f;
  f.Add(5, 0, 1);
  CC5SpecObject* again = f.Add(5, 0, 2);
  EXPECT_EQ(CC5SpecBlock::GetFeatureById(&f.block, 5), again);
  EXPECT_EQ(CC5SpecBlock::GetObjectIndex(&f.block, 5), 2);
}
