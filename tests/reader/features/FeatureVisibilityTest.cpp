// Visibility of spec fixtures: a hidden set hides its content and the answer
// stays cached; HideFeature's refusals; the layer filter's tokens; the
// once-computed solid-cell verdict; the display order.
#include <gtest/gtest.h>

#include "tests/reader/features/FeatureFixture.h"

using feature_test::Fixture;

namespace {

// "VPGlobal" records: bit 3 of byte 1 set hides (0x84 0x09 0x00 as the
// R28 cube's planes hold); layer 12 in byte 2 of a shown record whose flag
// byte carries the layer bit (4).
const std::vector<std::uint8_t> kHidden = {0x84, 0x09, 0x00};
const std::vector<std::uint8_t> kShownLayer12 = {0x84, 0x05, 0x0C};

struct VisibleParts : Fixture {
  VisibleParts() {
    part = Feature(2, 8, 4, nullptr, "Part1", 1);
    hiddenSet = Feature(30, 8, 77, part, "Open_body", 1);
    Record(hiddenSet, "VPGlobal", kHidden);
    inHidden = Feature(31, 0, 17, hiddenSet, "GSMLine", 1);
    shownSet = Feature(40, 8, 77, part, "Open_body", 2);
    inShown = Feature(41, 0, 17, shownSet, "GSMLine", 2);
    hiddenLine = Feature(42, 0, 17, shownSet, "GSMLine", 3);
    Record(hiddenLine, "VPGlobal", kHidden);
    body = Feature(10, 8, 62, part, "PartBody", 1);
    Record(body, "VPGlobal", kShownLayer12);
    pad = Feature(11, 9, 32, body, "Pad", 1);
    fillet = Feature(12, 9, 22, pad, "EdgeFillet", 1);
    sketch = Feature(13, 11, 2, body, "Sketch", 1);
    Objects(pad, "_FtrList", {fillet});
    Objects(part, "MainTool", {body});
    Objects(part, "_FtrList", {body, hiddenSet, shownSet});
    Objects(body, "_FtrList", {sketch, pad});
    Objects(hiddenSet, "_FtrList", {inHidden});
    Objects(shownSet, "_FtrList", {inShown, hiddenLine});
    Finish();
    Context();
  }
  CC5SpecObject *part, *hiddenSet, *inHidden, *shownSet, *inShown, *hiddenLine, *body, *pad, *fillet, *sketch;
};

}  // namespace

TEST(FeatureVisibilityTest, HiddenSetHidesItsContent) {
  VisibleParts p;
  FeatureInterpretationContext& c = p.ctx;
  EXPECT_EQ(FeatureInterpretationContext::IsShownByGlobalRecord(p.hiddenSet), 0);
  EXPECT_EQ(FeatureInterpretationContext::IsShownByGlobalRecord(p.inHidden), 1);
  EXPECT_EQ(c.IsFeatureVisible(p.inHidden, 31), 0);
  EXPECT_EQ(c.GetCachedVisibility(31), 0);
  EXPECT_EQ(c.IsFeatureVisible(p.inShown, 41), 1);
  EXPECT_EQ(c.IsFeatureVisible(p.hiddenLine, 42), 0);
  EXPECT_EQ(c.IsFeatureVisibleChecked(nullptr), 0);
  EXPECT_EQ(c.IsFeatureVisible(nullptr, 99), 0);
  // Cached answers stand: only HideFeature changes an entry.
  CC5SpecObject::SetOwner(p.inHidden, p.shownSet);
  EXPECT_EQ(c.IsFeatureVisible(p.inHidden, 31), 0);
}

TEST(FeatureVisibilityTest, HideFeatureAndItsRefusals) {
  VisibleParts p;
  FeatureInterpretationContext& c = p.ctx;
  EXPECT_EQ(c.HideFeature(nullptr, 0), -1);
  EXPECT_EQ(c.HideFeature(p.sketch, 0), -1);
  EXPECT_EQ(c.HideFeature(p.inShown, 0), -1);
  EXPECT_EQ(c.GetCachedVisibility(13), -1);
  EXPECT_EQ(c.IsFeatureVisible(p.pad, 11), 1);
  // The pad and the family-9 elements of its list.
  EXPECT_EQ(c.HideFeature(p.pad, 0), 0);
  EXPECT_EQ(c.GetCachedVisibility(11), 0);
  EXPECT_EQ(c.GetCachedVisibility(12), 0);
  EXPECT_EQ(c.IsFeatureVisible(p.pad, 11), 0);
}

// Each row: the filter's definition, the answer for the body's feature on layer 12.
TEST(FeatureVisibilityTest, LayerFilterTokens) {
  const struct {
    const char* definition;
    bool standards;
    int expected;
  } rows[] = {
      {nullptr, false, 1},         {"*", true, 1},          {"Layers=12", true, 1}, {"Layers=5", true, 0},
      {"A=07 Layers=12", true, 1}, {"Layers=012", true, 1}, {"L=9 X=12", true, 1},  {"", true, 0},
      {"Layers", true, 0},
  };
  for (const auto& r : rows) {
    VisibleParts p;
    p.ctx.SetLayerFilter(r.definition, r.standards);
    EXPECT_EQ(p.ctx.PassesLayerFilter(p.pad), r.expected) << (r.definition != nullptr ? r.definition : "(none)");
  }
  // A one-character value does not count.
  Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* body = f.Feature(10, 8, 62, part, "PartBody", 1);
  f.Record(body, "VPGlobal", {0x84, 0x05, 0x09});
  CC5SpecObject* pad = f.Feature(11, 9, 32, body, "Pad", 1);
  f.Objects(part, "_FtrList", {body});
  f.Finish();
  f.Context().SetLayerFilter("L=9", true);
  EXPECT_EQ(f.ctx.PassesLayerFilter(pad), 0);
  f.ctx.SetLayerFilter("L=09", true);
  EXPECT_EQ(f.ctx.PassesLayerFilter(pad), 1);
}

TEST(FeatureVisibilityTest, SolidCellVerdictOnceAndCellTest) {
  VisibleParts p;
  FeatureInterpretationContext& c = p.ctx;
  const std::int32_t lists[] = {1, 500, 0, 0};
  EXPECT_EQ(c.HasNoSolidCells(lists, 4), 1);
  EXPECT_EQ(c.HasNoSolidCells(nullptr, 0), 1);
  const std::int32_t cell = 500;
  // Without a B-rep map no cell is visible.
  EXPECT_EQ(c.IsCellVisible(1, &cell, 500), 0);
  EXPECT_EQ(c.IsCellVisible(0, &cell, 500), 0);
}

// Features numbered in walk order: the part's list, each body's list below it.
TEST(FeatureVisibilityTest, DisplayOrder) {
  VisibleParts p;
  FeatureInterpretationContext& c = p.ctx;
  EXPECT_EQ(c.GetFeatureOrder(10), 0);
  EXPECT_EQ(c.GetFeatureOrder(13), 1);
  EXPECT_EQ(c.GetFeatureOrder(11), 2);
  EXPECT_EQ(c.GetFeatureOrder(30), 3);
  EXPECT_EQ(c.GetFeatureOrder(31), 4);
  EXPECT_EQ(c.GetFeatureOrder(40), 5);
  EXPECT_EQ(c.GetFeatureOrder(41), 6);
  EXPECT_EQ(c.GetFeatureOrder(42), 7);
  EXPECT_EQ(c.GetFeatureOrder(12345), 0);
}

namespace {

// Ordered sets A and D and the plain set B under the part, the ordered set C
// inside a hybrid body; each element carries its own line colour (r, g, b) =
// (tag, tag + 1, tag + 2) in a five-byte "VPLine" record.
struct ColouredSets : Fixture {
  ColouredSets() {
    part = Feature(2, 8, 4, nullptr, "Part1", 1);
    body = Feature(10, 8, 62, part, "PartBody", 1);
    setA = Set(30, part, true);
    setB = Set(40, part, false);
    hybrid = Feature(50, 8, 106, part, "Body", 2);
    setC = Set(51, hybrid, true);
    setD = Set(60, part, true);
    b1 = Element(41, 17, setB);
    a1 = Element(31, 70, setA);  // a split: its input is its "Support"
    a2 = Element(32, 17, setA);
    a3 = Element(33, 70, setA);
    a4 = Element(34, 66, setA);  // a join: its input is its "Elements"
    a5 = Element(35, 70, setA);
    c1 = Element(52, 70, setC);
    d1 = Element(61, 70, setD);
    d2 = Element(62, 70, setD);
    Objects(a1, "Support", {b1});
    Objects(a3, "Support", {a2});
    Objects(a4, "Elements", {d1});
    Objects(d1, "Support", {b1});
    Objects(a5, "Support", {d2});
    Objects(d2, "Support", {a5});
    Objects(c1, "Support", {b1});
    Objects(part, "MainTool", {body});
    Objects(part, "_FtrList", {body, setA, setB, hybrid, setD});
    Objects(hybrid, "_FtrList", {setC});
    Objects(setA, "_FtrList", {a1, a2, a3, a4, a5});
    Objects(setB, "_FtrList", {b1});
    Objects(setC, "_FtrList", {c1});
    Objects(setD, "_FtrList", {d1, d2});
    Finish();
    Context();
  }
  CC5SpecObject* Set(std::int32_t tag, CC5SpecObject* owner, bool ordered) {
    CC5SpecObject* s = Feature(tag, 8, 77, owner, "Open_body", tag);
    Ints(s, "_Type", {ordered ? 1 : 0});
    return s;
  }
  CC5SpecObject* Element(std::int32_t tag, int code, CC5SpecObject* set) {
    CC5SpecObject* e = Feature(tag, 0, code, set, "GSMElement", 1);
    const auto v = static_cast<std::uint8_t>(tag);
    Record(e, "VPLine", {0x84, 0x01, v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2)});
    return e;
  }
  CC5SpecObject *part, *body, *setA, *setB, *hybrid, *setC, *setD, *a1, *a2, *a3, *a4, *a5, *b1, *c1, *d1, *d2;
};

}  // namespace

// Each row: the element asked for, the tag whose colour it shows.
TEST(FeatureVisibilityTest, VisibleColourThroughTheConsumedInput) {
  ColouredSets p;
  const struct {
    std::int32_t tag;
    std::int32_t shown;
  } rows[] = {
      {31, 41},  // a split in an ordered set, its support in another set of the part
      {32, 32},  // no input attribute
      {33, 33},  // its support in the same set
      {34, 41},  // a join whose element is itself a split in a third set: followed on
      {35, 35},  // two splits consuming each other: the walk ends where it began
      {52, 52},  // in a set under the hybrid body: another tool level
      {41, 41},  // in a plain set
      {10, 10},  // not an element of a set: the body's own record (none)
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    std::int32_t tag = row.tag;
    int rgb[3] = {0, 0, 0};
    const int found = p.ctx.GetVisibleColour(&tag, "VPLine", rgb, nullptr);
    EXPECT_EQ(tag, row.shown);
    if (row.shown == 10) {
      EXPECT_EQ(found, 0);
      EXPECT_EQ(rgb[0], -1);
    } else {
      EXPECT_EQ(found, 1);
      EXPECT_EQ(rgb[0], row.shown);
      EXPECT_EQ(rgb[1], row.shown + 1);
      EXPECT_EQ(rgb[2], row.shown + 2);
    }
  }
  // The second property answers when the first is absent; nothing for an unknown tag.
  std::int32_t tag = 32;
  int rgb[3] = {0, 0, 0};
  EXPECT_EQ(p.ctx.GetVisibleColour(&tag, "VPPoint", rgb, "VPLine"), 1);
  EXPECT_EQ(rgb[0], 32);
  tag = 999;
  EXPECT_EQ(p.ctx.GetVisibleColour(&tag, "VPLine", rgb, nullptr), 0);
  EXPECT_EQ(rgb[2], -1);
  EXPECT_EQ(p.ctx.GetVisibleColour(nullptr, "VPLine", rgb, nullptr), 0);
}
