// The feature tree of spec fixtures (no B-rep map, groups absent): the edges
// the pass gives, first parent wins, the child arrays; the interpretation
// states and the result test by family and type; cycles and a deep owner
// chain that end without deep recursion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "tests/reader/features/FeatureFixture.h"

using feature_test::Fixture;
using feature_test::Name;

namespace {

std::vector<std::int32_t> Children(FeatureInterpretationContext& c, std::int32_t parent) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < c.GetChildCount(parent); ++i) out.push_back(c.GetChild(i, nullptr, parent));
  return out;
}

// Part 2: planes 3-5 (in "_ReferencePlanes"), axis system 6, main body 10
// whose result is its Solid 12 after Pad 11, a plain set 30 holding a line
// and the HybridBody 40, which holds an extrude.
struct TreePart : Fixture {
  TreePart() {
    part = Feature(2, 8, 4, nullptr, "Part1", 1);
    xy = Feature(3, 0, 40, part, "xy-plane", 1);
    yz = Feature(4, 0, 40, part, "yz-plane", 2);
    zx = Feature(5, 0, 40, part, "zx-plane", 3);
    axis = Feature(6, 3, 2, part, "AxisSystem", 1);
    main = Feature(10, 8, 62, part, "PartBody", 1);
    pad = Feature(11, 9, 32, main, "Pad", 1);
    solid = Feature(12, 8, 10, main, "Solid", 1);
    set = Feature(30, 8, 77, part, "Open_body", 1);
    line = Feature(31, 0, 17, set, "GSMLine", 1);
    hybrid = Feature(40, 8, 106, set, "HybridBody", 1);
    extrude = Feature(41, 0, 78, hybrid, "GSMExtrude", 1);
    Objects(part, "MainTool", {main});
    Objects(part, "_ReferencePlanes", {xy, yz, zx});
    Objects(part, "_FtrList", {xy, yz, zx, axis, main, set});
    Objects(main, "_FtrList", {pad, solid});
    Objects(main, "ResultOUT", {solid});
    Objects(set, "_FtrList", {line, hybrid});
    Objects(hybrid, "_FtrList", {extrude});
    Finish();
    Context();
  }
  CC5SpecObject *part, *xy, *yz, *zx, *axis, *main, *pad, *solid, *set, *line, *hybrid, *extrude;
};

}  // namespace

TEST(FeatureTreeTest, EdgesOfThePass) {
  TreePart p;
  FeatureInterpretationContext& c = p.ctx;
  // Planes and axis systems under the root in list order, then the top-level tools.
  EXPECT_EQ(Children(c, 0), (std::vector<std::int32_t>{3, 4, 5, 6, 10, 30}));
  // The body's result first, then its features (the Solid kept under its first parent).
  EXPECT_EQ(Children(c, 10), (std::vector<std::int32_t>{12, 11}));
  EXPECT_EQ(Children(c, 30), (std::vector<std::int32_t>{40}));
  EXPECT_EQ(c.GetChildCount(12345), 0);
  // Index outside the children: 0; the array holds the count and the children.
  EXPECT_EQ(c.GetChild(2, nullptr, 10), 0);
  EXPECT_EQ(c.GetChild(-1, nullptr, 0), 0);
  std::int32_t* array = nullptr;
  EXPECT_EQ(c.GetChild(1, &array, 10), 11);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array[0], 2);
  EXPECT_EQ(array[1], 12);
  EXPECT_EQ(array[2], 11);
  std::free(array);
  EXPECT_EQ(c.GetChild(0, &array, 0), 3);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(c.GetToolResult(p.main), 12);
}

TEST(FeatureTreeTest, FirstParentWins) {
  FeatureInterpretationContext c;
  c.AddTreeRelation(1, 5);
  c.AddTreeRelation(2, 5);
  c.AddTreeRelation(1, -1);
  c.AddTreeRelation(-1, 7);
  EXPECT_TRUE(c.IsInTree(5));
  EXPECT_TRUE(c.IsInTree(-1));
  // No feature container: the tree answers nothing.
  EXPECT_EQ(c.GetChildCount(1), 0);
  EXPECT_EQ(c.GetChild(0, nullptr, 1), 0);
}

// Planes not listed in "_ReferencePlanes" go under the pseudo-parent -1;
// without the list every plane goes under the root.
TEST(FeatureTreeTest, ReferencePlaneAttachment) {
  for (const bool listed : {true, false}) {
    Fixture f;
    CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
    CC5SpecObject* xy = f.Feature(3, 0, 40, part, "xy-plane", 1);
    CC5SpecObject* other = f.Feature(4, 0, 40, part, "Plane", 1);
    f.Objects(part, "_FtrList", {xy, other});
    if (listed) f.Objects(part, "_ReferencePlanes", {xy});
    f.Finish();
    FeatureInterpretationContext& c = f.Context();
    if (listed) {
      EXPECT_EQ(Children(c, 0), (std::vector<std::int32_t>{3, -1}));
      EXPECT_EQ(Children(c, -1), (std::vector<std::int32_t>{4}));
    } else {
      EXPECT_EQ(Children(c, 0), (std::vector<std::int32_t>{3, 4}));
    }
  }
}

// Each row: family, code, name, preset state, activity, then the answers of
// modes 0, 1, 2 and the state after the test.
TEST(FeatureTreeTest, ResultTestByFamilyTypeAndState) {
  const struct {
    int family, code;
    const char* name;
    int state;
    bool active;
    int mode0, mode1, mode2, after;
  } rows[] = {
      {0, 40, "GSMPlane", 2, true, 1, 1, 1, 4},
      {0, 17, "GSMLine", 1, true, 1, 0, 0, 1},
      {0, 17, "GSMLine", 3, true, 1, 1, 0, 3},
      {0, 17, "GSMLine", 0, true, 1, 1, 1, 0},
      {0, 38, "GSMDirection", 2, true, 0, 0, 0, 4},
      {3, 2, "AxisSystem", 2, true, 0, 0, 0, 4},
      {9, 32, "Pad", 2, true, 0, 0, 0, 4},
      {11, 2, "Sketch", 2, true, 1, 1, 1, 4},
      {11, 28, "Origin", 2, true, 0, 0, 0, 4},
      {8, 20, "FeatureXXX", 2, true, 0, 0, 0, 4},
      {8, 10, "Solid", 2, true, 0, 0, 0, 4},
      {36, 1, "Other", 2, true, 1, 1, 1, 4},
      {5, 56, "GSMPlane", 2, true, 1, 1, 1, 4},
      {5, 56, "Length", 2, true, 0, 0, 0, 4},
      // Inactive below stream version 21: refused.
      {0, 17, "GSMLine", 2, false, 0, 0, 0, 4},
  };
  for (const auto& r : rows) {
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(r.name) + " mode " + std::to_string(mode));
      Fixture f(20);
      CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
      CC5SpecObject* body = f.Feature(10, 8, 62, part, "PartBody", 1);
      CC5SpecObject* o = f.Feature(20, r.family, r.code, body, r.name, 1);
      if (!r.active) f.Ints(o, "Activity", {0});
      // Owned by the body but not in its list: the tree pass leaves the preset state.
      f.Objects(part, "_FtrList", {body});
      f.Finish();
      CC5SpecObject::SetInterpretationState(o, r.state);
      const int expected = mode == 0 ? r.mode0 : mode == 1 ? r.mode1 : r.mode2;
      EXPECT_EQ(f.Context().IsResultFeature(o, mode), expected);
      EXPECT_EQ(CC5SpecObject::GetInterpretationState(o), r.after);
    }
  }
}

// A sketch is refused under a Hole; a Solid passes as a current result.
TEST(FeatureTreeTest, ResultTestOwnersAndCurrentResults) {
  Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* body = f.Feature(10, 8, 62, part, "PartBody", 1);
  CC5SpecObject* hole = f.Feature(11, 9, 29, body, "Hole", 1);
  CC5SpecObject* sketch = f.Feature(12, 11, 2, hole, "Sketch", 1);
  CC5SpecObject* solid = f.Feature(13, 8, 10, body, "Solid", 1);
  f.Objects(part, "MainTool", {body});
  f.Objects(part, "_FtrList", {body});
  f.Objects(body, "_FtrList", {hole, solid});
  f.Objects(body, "ResultOUT", {solid});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  EXPECT_EQ(c.IsResultFeature(sketch, 0), 0);
  EXPECT_EQ(c.IsCurrentResult(13), 1);
  EXPECT_EQ(c.IsCurrentResult(11), 0);
  EXPECT_EQ(c.IsResultFeature(solid, 0), 1);
  EXPECT_EQ(c.GetCurrentResults(), (std::vector<std::int32_t>{13}));
  // Pending reader errors answer their negated code.
  CC5SetLastError(2002);
  EXPECT_EQ(c.IsResultFeature(solid, 0), -2002);
  EXPECT_EQ(c.IsResultObject(13, 1), -2002);
  EXPECT_EQ(c.GetBodyTool(13), -2002);
  CC5SetLastError(0);
  CC5SetLastError(1101);
  EXPECT_EQ(c.IsResultObject(13, 2), -1101);
  EXPECT_EQ(c.GetBodyTool(13), -1101);
  CC5SetLastError(0);
  // No B-rep map: no scope owns the id.
  EXPECT_EQ(c.GetBodyTool(13), -1);
  EXPECT_EQ(c.IsResultObject(13, 0), 0);
}

// A trim in a plain set consumes its input (state 3), in an ordered set or a
// HybridBody absorbs it (state 1); the consumer word names the trim.
TEST(FeatureTreeTest, ClassificationOfConsumedInputs) {
  const struct {
    int code;
    bool ordered;
    int inputState;
  } rows[] = {{77, false, 3}, {77, true, 1}, {106, false, 1}};
  for (const auto& r : rows) {
    Fixture f;
    CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
    CC5SpecObject* set = f.Feature(30, 8, r.code, part, r.code == 77 ? "Open_body" : "HybridBody", 1);
    if (r.ordered) f.Ints(set, "_Type", {1});
    CC5SpecObject* input = f.Feature(31, 0, 5, set, "GSMBiDim", 1);
    CC5SpecObject* trim = f.Feature(32, 0, 69, set, "GSMTrim", 1);
    f.Objects(trim, "Trimmed", {input});
    f.Objects(part, "_FtrList", {set});
    f.Objects(set, "_FtrList", {input, trim});
    f.Finish();
    FeatureInterpretationContext& c = f.Context();
    c.ClassifyToolFeatures(set);
    EXPECT_EQ(CC5SpecObject::GetInterpretationState(input), r.inputState) << r.code << r.ordered;
    EXPECT_EQ(CC5SpecObject::GetConsumerWord(input), 32);
    EXPECT_EQ(CC5SpecObject::GetInterpretationState(trim), 0);
    // Mode 2 refuses an input consumed in a plain set, mode 1 only an absorbed one.
    EXPECT_EQ(c.IsResultFeature(input, 2), 0);
    EXPECT_EQ(c.IsResultFeature(input, 1), r.inputState == 1 ? 0 : 1);
  }
}

// Links that form cycles: owners, tool results through user-feature outputs,
// consumed inputs. Each query ends with an answer.
TEST(FeatureTreeTest, CyclesEnd) {
  Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* a = f.Feature(10, 9, 32, nullptr, "Pad", 1);
  CC5SpecObject* b = f.Feature(11, 9, 33, a, "Pocket", 1);
  CC5SpecObject::SetOwner(a, b);
  CC5SpecObject* tool = f.Feature(20, 8, 62, part, "PartBody", 1);
  CC5SpecObject* udf = f.Feature(21, 1, 4, tool, "UdfFeature", 1);
  f.Objects(tool, "ResultOUT", {udf});
  f.Objects(udf, "UdfOutputs", {tool});
  f.Objects(tool, "_FtrList", {udf});
  f.Objects(udf, "_FtrList", {tool});
  CC5SpecObject* set = f.Feature(30, 8, 77, part, "Open_body", 1);
  CC5SpecObject* t1 = f.Feature(31, 0, 69, set, "GSMTrim", 1);
  CC5SpecObject* t2 = f.Feature(32, 0, 69, set, "GSMTrim", 2);
  f.Objects(t1, "Trimmed", {t2});
  f.Objects(t2, "Trimmed", {t1});
  f.Objects(set, "_FtrList", {t1, t2});
  f.Objects(part, "_FtrList", {tool, set});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  EXPECT_EQ(c.GetToolResult(tool), -1);
  EXPECT_EQ(c.IsFeatureVisible(a, 10), 1);
  EXPECT_EQ(c.IsFeatureActive(a), 1);
  EXPECT_EQ(c.FindOwningSetOrSketch(a), nullptr);
  EXPECT_EQ(Name(c.GetBodyFeatureName(10, 0, 0, 0)), "(null)");
  char** names = nullptr;
  std::int32_t* tags = nullptr;
  const int n = c.GetOwnerPathNames(10, &names, &tags);
  EXPECT_EQ(n, 1);
  for (int i = 0; i < n; ++i) std::free(names[i]);
  std::free(names);
  std::free(tags);
  EXPECT_EQ(c.IsInputVisible(t1), 1);
  c.BuildFeatureTree();
  EXPECT_GE(c.GetChildCount(0), 2);
  EXPECT_GE(c.GetFeatureOrder(20), 0);
  std::int32_t operation = 0;
  EXPECT_FALSE(c.FindOperationConsumingBody(20, &operation));
}

// A chain of 10000 owners: the climbs are loops, so every query answers.
TEST(FeatureTreeTest, TenThousandOwners) {
  Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* body = f.Feature(10, 8, 106, part, "HybridBody", 1);
  CC5SpecObject* owner = body;
  constexpr int kDepth = 10000;
  for (int i = 0; i < kDepth; ++i) owner = f.Feature(100 + i, 9, 32, owner, "Pad", i + 1);
  CC5SpecObject* deepest = owner;
  f.Objects(part, "_FtrList", {body});
  f.Objects(body, "_FtrList", {deepest});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  EXPECT_EQ(c.IsFeatureVisible(deepest, CC5SpecObject::GetTag(deepest)), 1);
  EXPECT_EQ(c.IsFeatureActive(deepest), 1);
  char** names = nullptr;
  std::int32_t* tags = nullptr;
  const int n = c.GetOwnerPathNames(CC5SpecObject::GetTag(deepest), &names, &tags);
  ASSERT_EQ(n, kDepth + 1);
  EXPECT_STREQ(names[0], ("Pad." + std::to_string(kDepth - 1)).c_str());
  EXPECT_STREQ(names[kDepth - 1], "Body.1");
  for (int i = 0; i < n; ++i) std::free(names[i]);
  std::free(names);
  std::free(tags);
  EXPECT_EQ(Name(c.GetBodyFeatureName(CC5SpecObject::GetTag(deepest), 0, 0, 0)), "Body.1");
  EXPECT_EQ(c.GetChildCount(0), 1);
}

// At stream version 17 the see-body lists' ids join the tree only through a
// group (none without the group classes): the tree is the same with lists
// of every shape, one whose count runs past its bytes included.
TEST(FeatureTreeTest, SeeBodyIdsAtVersion17NeedAGroup) {
  const std::vector<std::vector<std::int32_t>> lists = {
      {}, {2, 11, 12}, {1, 11, 0, 2, 12, 13}, {1000, 11}, {-1}, {3, 11, 12}};
  std::vector<std::int32_t> rootChildren, bodyChildren;
  for (const auto& words : lists) {
    SCOPED_TRACE(words.size());
    Fixture f(17);
    CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
    CC5SpecObject* main = f.Feature(10, 8, 62, part, "PartBody", 1);
    CC5SpecObject* pad = f.Feature(11, 9, 32, main, "Pad", 1);
    Fixture::Objects(part, "MainTool", {main});
    Fixture::Objects(part, "_FtrList", {main});
    Fixture::Objects(main, "_FtrList", {pad});
    f.Finish();
    V5FileContext file;
    std::vector<unsigned char> bytes(words.size() * 4);
    if (!bytes.empty()) std::memcpy(bytes.data(), words.data(), bytes.size());
    file.SeeBodyData = bytes.empty() ? nullptr : bytes.data();
    file.SeeBodySize = static_cast<std::int32_t>(bytes.size());
    f.ctx.SetSources(&f.block, nullptr, &file);
    if (words.empty()) {
      rootChildren = Children(f.ctx, 0);
      bodyChildren = Children(f.ctx, 10);
      EXPECT_EQ(rootChildren, (std::vector<std::int32_t>{10}));
    } else {
      EXPECT_EQ(Children(f.ctx, 0), rootChildren);
      EXPECT_EQ(Children(f.ctx, 10), bodyChildren);
    }
    file.SeeBodyData = nullptr;
  }
}

// The geometric-feature test of an object: by its stored family and code, and
// for a knowledge object (family 5) whose code is unset, as files of release
// 23 on leave it, by its late type name.
TEST(FeatureTreeTest, GeometricFeatureByCodeOrLateTypeName) {
  Fixture f(28);
  const struct {
    int family, code;
    const char* late;
    bool geometric;
  } rows[] = {
      {5, 5, nullptr, true},      {5, 43, nullptr, true},         {5, 56, nullptr, true},
      {5, 177, nullptr, true},    {5, 44, nullptr, false},        {5, -1, "String", true},
      {5, -1, "RelationSet", true}, {5, -1, "LENGTH", true},      {5, -1, "ParameterSet", true},
      {5, -1, "Boolean", false},  {5, -1, "NoSuchType", false},   {5, -1, nullptr, false},
      {9, 32, nullptr, true},     {9, -1, "Pad", false},          {0, 3, nullptr, true},
  };
  std::int32_t tag = 100;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.late != nullptr ? r.late : "(coded)");
    CC5SpecObject* o = f.Feature(tag++, r.family, r.code, nullptr, "Object", 0);
    if (r.late != nullptr) CC5SpecObject::SetLateType(o, r.late);
    EXPECT_EQ(IsGeometricFeature(o), r.geometric) << r.family << " " << r.code;
  }
  EXPECT_FALSE(IsGeometricFeature(nullptr));
}
