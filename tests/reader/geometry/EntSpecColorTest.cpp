// The attribution of faces and edges to features: the owning body through the
// tools of boolean operations, and the colour bytes of a B-rep graph
// attribute for both stream byte orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

namespace {

std::string Text(char* t) {
  std::string s = t != nullptr ? t : "(none)";
  std::free(t);
  return s;
}

CC5SpecObject* DataObject(feature_test::Fixture& f, std::int32_t tag, std::initializer_list<std::int32_t> ids,
                          std::initializer_list<std::int32_t> ints) {
  CC5SpecObject* o = f.Add(tag, 7, 1);
  CC5SpecObject::SetRecordKind(o, kCC5RecordDataObject);
  for (std::int32_t id : ids) CC5SpecObject::AppendIdListItem(o, id);
  for (std::int32_t v : ints) CC5SpecObject::AppendIntListItem(o, v);
  return o;
}

// Label name texts of naming objects: E-terms with a 4-item value (bytes
// most significant first from item 3; a zero value writes no digits), codes
// from item 4 (48 and above as (item - 48) in hex, 45 as "-", others
// nothing), nested terms of the sub-objects, S-terms for id lists of 3 or
// more items starting with 0; a "ShortBrpLocation" label text gets the
// "_SpecList" tags after its "(E" pairs, and none when the counts differ.
TEST(EntSpecColor, LabelNameTexts) {
  feature_test::Fixture f;
  CC5EntSpecColor colour;
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 20, {0x1A}, {0, 0, 0, 0}))), "2(E,1A,*)");
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 21, {0x1A}, {0x2A, 0x01, 0, 0}))), "2(E,1A,*12A)");
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 22, {0x1A}, {1, 2, 3, 4, 49, 45, 65, 10}))), "2(E,1A,1-11)");
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 23, {0x2B}, {}))), "2(E,2B)");
  DataObject(f, 30, {0x3C}, {1, 2, 3, 4, 50});
  DataObject(f, 31, {0x3D}, {});
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 24, {0, 30, 31}, {}))), "2(S(E,3C,2)(E,3D))");
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 25, {0x4E, 31}, {}))), "2(E,4E(E,3D))");
  EXPECT_EQ(Text(colour.BuildLabelName(DataObject(f, 26, {7, 30, 31}, {}))), "2(E,7(E,3C,2)(E,3D))");
  // "ShortBrpLocation": the label text with the listed tags.
  CC5SpecObject* location = f.Add(27, 7, 8);
  CC5SpecObject* a = f.Add(0x30, 7, 1);
  CC5SpecObject* b = f.Add(0x31, 7, 1);
  const char label[] = "2(S(E)(E))";
  auto* raw = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(raw, "_Label");
  auto* bytes = static_cast<unsigned char*>(std::malloc(sizeof label));
  std::memcpy(bytes, label, sizeof label);
  raw->SetRawBytes(bytes, static_cast<int>(sizeof label - 1));
  CC5SpecObject::AddAttribute(location, raw);
  spec_test::ObjectFixture::Objects(location, "_SpecList", {a, b});
  EXPECT_EQ(Text(colour.BuildLabelName(location)), "2(S(E,30)(E,31))");
  CC5SpecObject* shortList = f.Add(28, 7, 8);
  auto* raw2 = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(raw2, "_Label");
  auto* bytes2 = static_cast<unsigned char*>(std::malloc(sizeof label));
  std::memcpy(bytes2, label, sizeof label);
  raw2->SetRawBytes(bytes2, static_cast<int>(sizeof label - 1));
  CC5SpecObject::AddAttribute(shortList, raw2);
  spec_test::ObjectFixture::Objects(shortList, "_SpecList", {a});
  EXPECT_EQ(Text(colour.BuildLabelName(shortList)), "(none)");
  // Any other object has no name.
  EXPECT_EQ(Text(colour.BuildLabelName(f.Add(29, 9, 32))), "(none)");
  EXPECT_EQ(Text(colour.BuildLabelName(nullptr)), "(none)");
}

// A label without "_Strategy" is never accepted, "None" always is, an
// unknown strategy never; the resolver strategies need "_Limits".
TEST(EntSpecColor, LabelStrategies) {
  feature_test::Fixture f;
  CC5EntSpecColor colour;
  CC5SpecObject* none = f.Add(40, 7, 5);
  CC5SpecObject* plain = f.Add(41, 7, 5);
  f.Texts(plain, "_Strategy", {"None"});
  CC5SpecObject* odd = f.Add(42, 7, 5);
  f.Texts(odd, "_Strategy", {"Sometimes"});
  CC5SpecObject* shared = f.Add(43, 7, 5);
  f.Texts(shared, "_Strategy", {"AllPartiallySharedIncluded"});
  EXPECT_FALSE(colour.StrategyAccepts(none, nullptr, "2(E,1)"));
  EXPECT_TRUE(colour.StrategyAccepts(plain, nullptr, "2(E,1)"));
  EXPECT_FALSE(colour.StrategyAccepts(odd, nullptr, "2(E,1)"));
  EXPECT_FALSE(colour.StrategyAccepts(shared, nullptr, "2(E,1)"));
  EXPECT_EQ(colour.CreateLabelResolver(shared, "2(E,1)", nullptr), nullptr);
}

}  // namespace
