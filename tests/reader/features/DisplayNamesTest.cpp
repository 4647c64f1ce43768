// Display names composed by the feature context, table by table: the main
// body, other bodies, sets, reference planes, the absolute axis system, copy
// names, loft names by stream version, instance suffixes and String
// parameters, through the four naming operations.
#include <gtest/gtest.h>

#include <string>

#include "reader/spec/CC5SpecBlock.h"
#include "tests/reader/features/FeatureFixture.h"

using feature_test::Fixture;
using feature_test::Name;

namespace {

struct NamedPart : Fixture {
  explicit NamedPart(int version = 27) : Fixture(version) {
    part = Feature(2, 8, 4, nullptr, "Part1", 1);
    xy = Feature(3, 0, 40, part, "xy-plane", 1);
    yz = Feature(4, 0, 40, part, "yz-plane", 2);
    zx = Feature(5, 0, 40, part, "zx-plane", 3);
    main = Feature(10, 8, 62, part, "PartBody", 1);
    pad = Feature(11, 9, 32, main, "Pad", 1);
    copy = Feature(12, 9, 32, main, "Pad", 2);
    Ints(copy, "_MMListOfInt", {0, 1, 1, 2});
    Texts(copy, "_MMCopyAlias", {"Pad.1"});
    body2 = Feature(20, 8, 62, part, "PartBody", 2);
    pocket = Feature(21, 9, 33, body2, "Pocket", 1);
    body3 = Feature(25, 8, 62, part, "MechanicalTool", 3);
    hybrid = Feature(26, 8, 106, part, "HybridBody", 4);
    set = Feature(30, 8, 77, part, "Open_body", 1);
    extrude = Feature(31, 0, 78, set, "GSMExtrude", 3);
    line = Feature(32, 0, 17, set, "GSMLine", -1);
    point = Feature(33, 0, 10, set, "GSMPoint", 0);
    curve = Feature(34, 0, 33, set, "CATSt3DCurveFeatureName", 1);
    axisY = Feature(35, 0, 187, set, "GSMAxisExplicit", 5);
    Ints(axisY, "AxisReferenceNumber", {2});
    ordered = Feature(40, 8, 77, part, "Open_body", 1);
    Ints(ordered, "_Type", {1});
    loftSolid = Feature(41, 0, 59, ordered, "GSMLoft", 1);
    Ints(loftSolid, "VisuGraph", {0x020000});
    loftSurface = Feature(42, 0, 59, ordered, "GSMLoft", 2);
    Ints(loftSurface, "VisuGraph", {0x010000});
    Ints(loftSurface, "Context", {0});
    loftVolume = Feature(43, 0, 59, ordered, "GSMLoft", 3);
    Ints(loftVolume, "VisuGraph", {0x010000});
    Ints(loftVolume, "Context", {1});
    axis = Feature(50, 3, 2, part, "AxisSystem", 1);
    for (std::int32_t t : {51, 52, 53}) {
      CC5SpecObject* length = Feature(t, 5, 56, axis, "LENGTH", 0);
      Doubles(length, {0.0});
      lengths.push_back(length);
    }
    Objects(axis, "_Coord", {lengths[0], lengths[1], lengths[2]});
    Ints(axis, "_Mode", {0x8E | 0x01});
    Objects(axis, "_Elts", {yz, zx, xy});
    note = Feature(60, 5, 5, part, "Note", 0);
    StringValue(note, "abc");
    aliased = Feature(70, 8, 62, part, "MechanicalTool", 7);
    Texts(aliased, "MMAlias", {"MyBody"});
    Objects(part, "MainTool", {main});
    Objects(part, "_ReferencePlanes", {xy, yz, zx});
    Objects(part, "_FtrList", {xy, yz, zx, main, body2, body3, hybrid, set, ordered, axis, note, aliased});
    Objects(main, "_FtrList", {pad, copy});
    Objects(body2, "_FtrList", {pocket});
    Objects(set, "_FtrList", {extrude, line, point, curve, axisY});
    Objects(ordered, "_FtrList", {loftSolid, loftSurface, loftVolume});
    Finish();
    Context().SetFirstAxisSystem(50);
  }
  CC5SpecObject *part, *xy, *yz, *zx, *main, *pad, *copy, *body2, *pocket, *body3, *hybrid, *set, *extrude, *line,
      *point, *curve, *axisY, *ordered, *loftSolid, *loftSurface, *loftVolume, *axis, *note, *aliased;
  std::vector<CC5SpecObject*> lengths;
};

}  // namespace

// Each row: tag, then the names of GetBodyFeatureName (mode 2),
// GetElementFeatureName, GetToolName and GetLegacyFeatureName (whose names
// that still begin with "GSM" lose those letters).
TEST(FeatureDisplayNamesTest, FourNamingOperations) {
  NamedPart p;
  FeatureInterpretationContext& c = p.ctx;
  const struct {
    std::int32_t tag;
    const char* body;
    const char* element;
    const char* tool;
    const char* legacy;
  } rows[] = {
      {10, "PartBody", "PartBody", "PartBody", "PartBody"},
      {20, "Body.2", "Body.2", "Body.2", "PartBody.2"},
      {25, "Body.3", "Body.3", "Body.3", "Body.3"},
      {26, "Body.4", "Body.4", "Body.4", "Body.4"},
      {30, "Geometrical Set.1", "Geometrical Set.1", "Geometrical Set.1", "Geometrical Set.1"},
      {40, "Ordered Geometrical Set.1", "Ordered Geometrical Set.1", "Ordered Geometrical Set.1",
       "Ordered Geometrical Set.1"},
      {3, "xy plane", "xy plane", "(null)", "xy-plane"},
      {4, "yz plane", "yz plane", "(null)", "yz-plane"},
      {5, "zx plane", "zx plane", "(null)", "zx-plane"},
      {11, "Pad.1", "Pad.1", "PartBody", "Pad.1"},
      {12, "Result (2) of Copy of Pad.1", "Result (2) of Copy of Pad.1", "PartBody", "Pad.2"},
      {21, "Pocket.1", "Pocket.1", "Body.2", "Pocket.1"},
      {31, "Extrude.3", "Extrude.3", "Geometrical Set.1", "Extrude.3"},
      // Instance suffixes: not 0 for bodies and tools, above 0 for elements.
      {32, "Line.-1", "Line", "Geometrical Set.1", "Line.-1"},
      {33, "Point", "Point", "Geometrical Set.1", "Point"},
      {34, "3D Curve.1", "3D Curve.1", "Geometrical Set.1", "3D Curve.1"},
      {35, "Y Axis", "Y Axis", "Geometrical Set.1", "AxisExplicit.5"},
      {41, "Multi-sections Solid.1", "Multi-sections Solid.1", "Ordered Geometrical Set.1", "Loft.1"},
      {42, "Multi-sections Surface.2", "Multi-sections Surface.2", "Ordered Geometrical Set.1", "Loft.2"},
      {43, "Multi-sections Volume.3", "Multi-sections Volume.3", "Ordered Geometrical Set.1", "Loft.3"},
      {50, "Absolute Axis System", "Axis System.1", "(null)", "AxisSystem.1"},
      {60, "Note", "`Note`=abc", "(null)", "Note"},
      {70, "MyBody", "MyBody", "MyBody", "MyBody"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.tag);
    EXPECT_EQ(Name(c.GetBodyFeatureName(r.tag, 0, 0, 2)), r.body);
    EXPECT_EQ(Name(c.GetElementFeatureName(r.tag, 0, 0)), r.element);
    EXPECT_EQ(Name(c.GetToolName(r.tag)), r.tool);
    EXPECT_EQ(Name(c.GetLegacyFeatureName(r.tag, 0)), r.legacy);
  }
}

// The legacy table loses "GSM" and takes "Volume " with the volume flag; the
// other operations put "Volume " before the display name of a GSM type
// unless the plain flag is set (and, for body features, in mode 1).
TEST(FeatureDisplayNamesTest, VolumeDecoration) {
  NamedPart p;
  FeatureInterpretationContext& c = p.ctx;
  EXPECT_EQ(Name(c.GetElementFeatureName(31, 1, 0)), "Volume Extrude.3");
  EXPECT_EQ(Name(c.GetElementFeatureName(31, 1, 1)), "Extrude.3");
  EXPECT_EQ(Name(c.GetBodyFeatureName(31, 1, 0, 2)), "Volume Extrude.3");
  EXPECT_EQ(Name(c.GetBodyFeatureName(31, 1, 0, 1)), "Extrude.3");
  EXPECT_EQ(Name(c.GetLegacyFeatureName(31, 1)), "Volume Extrude.3");
  EXPECT_EQ(Name(c.GetLegacyFeatureName(11, 1)), "Pad.1");
}

// The climbing mode names a part-design feature by its MechanicalTool and a
// set's element by itself; modes 1 and 2 name the object itself.
TEST(FeatureDisplayNamesTest, ClimbChoosesTheNamingObject) {
  NamedPart p;
  FeatureInterpretationContext& c = p.ctx;
  EXPECT_EQ(Name(c.GetBodyFeatureName(11, 0, 0, 0)), "PartBody");
  EXPECT_EQ(Name(c.GetBodyFeatureName(21, 0, 0, 0)), "Body.2");
  EXPECT_EQ(Name(c.GetBodyFeatureName(31, 0, 0, 0)), "Extrude.3");
  EXPECT_EQ(Name(c.GetBodyFeatureName(11, 0, 0, 1)), "Pad.1");
  EXPECT_EQ(Name(c.GetBodyFeatureName(11, 0, 0, 2)), "Pad.1");
  // The spec layer's choice: MechanicalTool -> the body unless the feature
  // is of family 12; HybridBody -> families 0 and 12 name themselves;
  // Open_body -> the feature, or the owner of a "Solid".
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(&p.block, nullptr, p.main, p.pad), p.main);
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(&p.block, nullptr, p.set, p.extrude), p.extrude);
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(&p.block, nullptr, p.hybrid, p.extrude), p.extrude);
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(&p.block, nullptr, p.hybrid, p.pad), p.hybrid);
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(&p.block, nullptr, p.part, p.pad), nullptr);
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(&p.block, nullptr, p.main, nullptr), nullptr);
  EXPECT_EQ(CC5SpecBlock::SelectBodyNameObject(nullptr, nullptr, p.main, p.pad), nullptr);
}

// Up to stream version 18 a loft is "Loft" with its suffix.
TEST(FeatureDisplayNamesTest, LoftNamesByStreamVersion) {
  for (const auto& [version, expected] : {std::pair{18, "Loft.1"}, std::pair{19, "Multi-sections Solid.1"}}) {
    NamedPart p(version);
    EXPECT_EQ(Name(p.ctx.GetBodyFeatureName(41, 0, 0, 2)), expected) << version;
  }
}

// The absolute axis system needs every condition: first axis system, zero
// coordinates, mode bits and the planes in the order P1, P2, P0.
TEST(FeatureDisplayNamesTest, AbsoluteAxisSystemConditions) {
  NamedPart p;
  EXPECT_TRUE(p.ctx.IsAbsoluteAxisSystem(p.axis));
  p.ctx.SetFirstAxisSystem(99);
  EXPECT_FALSE(p.ctx.IsAbsoluteAxisSystem(p.axis));
  p.ctx.SetFirstAxisSystem(50);
  NamedPart q;
  feature_test::Fixture::Doubles(q.lengths[1], {5.0});
  EXPECT_FALSE(q.ctx.IsAbsoluteAxisSystem(q.axis));
  EXPECT_EQ(Name(q.ctx.GetBodyFeatureName(50, 0, 0, 2)), "Axis System.1");
}

// A copy name of one pair is the plain prefix; counts above 1 are written.
TEST(FeatureDisplayNamesTest, CopyNames) {
  const struct {
    std::initializer_list<std::int32_t> pairs;
    const char* expected;
  } rows[] = {
      {{0, 1}, "Copy of Pad.1"},
      {{1, 1}, "Result of Pad.1"},
      {{0, 3}, "Copy (3) of Pad.1"},
      {{0, 1, 1, 2}, "Result (2) of Copy of Pad.1"},
  };
  for (const auto& r : rows) {
    feature_test::Fixture f;
    CC5SpecObject* o = f.Feature(5, 9, 32, nullptr, "Pad", 4);
    f.Ints(o, "_MMListOfInt", r.pairs);
    f.Texts(o, "_MMCopyAlias", {"Pad.1"});
    f.Finish();
    EXPECT_EQ(Name(f.Context().GetCopyName(o)), r.expected);
  }
}

// Every naming operation answers null while a reader error other than 2009 is pending.
TEST(FeatureDisplayNamesTest, PendingErrorsAnswerNull) {
  NamedPart p;
  CC5SetLastError(2002);
  EXPECT_EQ(Name(p.ctx.GetBodyFeatureName(10, 0, 0, 2)), "(null)");
  EXPECT_EQ(Name(p.ctx.GetToolName(10)), "(null)");
  CC5SetLastError(0);
  CC5SetLastError(2009);
  EXPECT_EQ(Name(p.ctx.GetToolName(10)), "PartBody");
  CC5SetLastError(0);
  EXPECT_EQ(Name(p.ctx.GetToolName(12345)), "(null)");
}

// The owner path: legacy names from the nearest owner up.
TEST(FeatureDisplayNamesTest, OwnerPathNames) {
  NamedPart p;
  char** names = nullptr;
  std::int32_t* tags = nullptr;
  ASSERT_EQ(p.ctx.GetOwnerPathNames(11, &names, &tags), 2);
  EXPECT_STREQ(names[0], "PartBody");
  EXPECT_EQ(tags[0], 10);
  EXPECT_STREQ(names[1], "Part1.1");
  EXPECT_EQ(tags[1], 2);
  for (int i = 0; i < 2; ++i) std::free(names[i]);
  std::free(names);
  std::free(tags);
  EXPECT_EQ(p.ctx.GetOwnerPathNames(2, &names, &tags), 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(tags, nullptr);
}

// Files of release 23 on leave a String parameter's type code unset and give
// its late type name "String" (as Parameters.CATPart of V5-6R2018 does for its
// knowledge objects): its element name still shows the value.
TEST(FeatureDisplayNamesTest, StringParameterOfUnsetTypeCode) {
  Fixture f(28);
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* note = f.Feature(60, 5, -1, part, "Note", 0);
  CC5SpecObject::SetLateType(note, "String");
  f.StringValue(note, "abc");
  CC5SpecObject* other = f.Feature(61, 5, -1, part, "Flag", 0);
  CC5SpecObject::SetLateType(other, "Boolean");
  f.StringValue(other, "abc");
  f.Objects(part, "_FtrList", {note, other});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  EXPECT_EQ(Name(c.GetElementFeatureName(60, 0, 0)), "`Note`=abc");
  EXPECT_EQ(Name(c.GetElementFeatureName(61, 0, 0)), "Flag");
}
