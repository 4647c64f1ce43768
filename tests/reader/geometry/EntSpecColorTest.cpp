// The attribution of faces and edges to features: the owning body through the
// tools of boolean operations, and the colour bytes of a B-rep graph
// attribute for both stream byte orders.
#include <gtest/gtest.h>

#include <cstdint>

#include "reader/geometry/CC5EntSpecColor.h"
#include "tests/reader/features/FeatureFixture.h"

namespace {

TEST(EntSpecColor, GraphColourBytesByStreamByteOrder) {
  unsigned char value[18];
  for (int i = 0; i < 18; ++i) value[i] = static_cast<unsigned char>(100 + i);
  std::int32_t rgb[3] = {-1, -1, -1};
  ReadGraphColorBytes(value, true, rgb);
  EXPECT_EQ(rgb[0], 102);
  EXPECT_EQ(rgb[1], 106);
  EXPECT_EQ(rgb[2], 110);
  ReadGraphColorBytes(value, false, rgb);
  EXPECT_EQ(rgb[0], 105);
  EXPECT_EQ(rgb[1], 109);
  EXPECT_EQ(rgb[2], 113);
}

TEST(EntSpecColor, EmptyRecordAndMissingBlock) {
  const ColorAttribution record;
  EXPECT_EQ(record.red, 0);
  EXPECT_EQ(record.source, 0);
  EXPECT_EQ(record.family, 37);
  EXPECT_EQ(record.typeCode, 0);
  // Without the part's container block: 0, 0, 0, 0 and 1.
  CC5EntSpecColor colour;
  int out[4] = {9, 9, 9, 9};
  EXPECT_EQ(colour.GetFaceColor(out, nullptr), 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(colour.GetNodeColor(nullptr, out), -1);
  CC5EntSpecColor placeholder;
  CC5Object* id = &placeholder;
  EXPECT_EQ(colour.GetPersistentID(nullptr, &id), -1);
  EXPECT_EQ(id, nullptr);
  int count = 7;
  std::int32_t* ids = nullptr;
  colour.GetCellIds(nullptr, &count, &ids);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(colour.FindGraphColor(out, nullptr), 9);
}

// The walk climbs owners to a body; a boolean operation hands over to the
// first MechanicalTool of its "ToolList", else the first HybridBody, else of
// its "SecondOperand"; a list with neither climbs on.
TEST(EntSpecColor, OwningBodyThroughBooleanOperations) {
  feature_test::Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 1, nullptr, "Part", 1);
  CC5SpecObject* body = f.Feature(3, 8, 62, part, "PartBody", 1);
  CC5SpecObject* hybrid = f.Feature(4, 8, 106, part, "Body", 2);
  CC5SpecObject* set = f.Feature(5, 8, 77, part, "Geometrical Set", 1);
  CC5SpecObject* pad = f.Feature(10, 9, 32, body, "Pad", 1);
  CC5SpecObject* add = f.Feature(11, 9, 47, body, "Add", 1);
  CC5SpecObject* remove = f.Feature(12, 9, 48, hybrid, "Remove", 1);
  CC5SpecObject* intersect = f.Feature(13, 9, 49, body, "Intersect", 1);
  CC5SpecObject* other = f.Feature(14, 9, 47, set, "Add", 2);
  CC5SpecObject* tool = f.Feature(15, 8, 62, part, "Body", 3);
  CC5SpecObject* line = f.Feature(16, 0, 12, set, "Line", 1);
  spec_test::ObjectFixture::Objects(add, "ToolList", {pad, tool});
  spec_test::ObjectFixture::Objects(remove, "ToolList", {add});  // only an operation: climbs to its owner
  spec_test::ObjectFixture::Objects(intersect, "SecondOperand", {hybrid});
  spec_test::ObjectFixture::Objects(other, "ToolList", {});      // empty: the "SecondOperand" (none): owner
  CC5EntSpecColor colour;
  EXPECT_EQ(colour.FindOwningBody(pad), body);
  EXPECT_EQ(colour.FindOwningBody(add), tool);
  EXPECT_EQ(colour.FindOwningBody(remove), hybrid);
  EXPECT_EQ(colour.FindOwningBody(intersect), hybrid);
  EXPECT_EQ(colour.FindOwningBody(other), set);
  EXPECT_EQ(colour.FindOwningBody(line), set);
  EXPECT_EQ(colour.FindOwningBody(part), nullptr);
  EXPECT_EQ(colour.FindOwningBody(nullptr), nullptr);
}

}  // namespace
