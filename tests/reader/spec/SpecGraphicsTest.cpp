// Graphic attributes of spec objects from fixture records: own-record
// queries, the defaults, the climbs over owners, the tool tree and the product
// structure's type-31 parents, and the show tests of the older records.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/reader/spec/SpecObjectFixture.h"

using namespace spec_test;

namespace {

using Rgb = std::array<int, 3>;

Rgb Colour(bool (*query)(const CC5SpecObject*, int*), const CC5SpecObject* o, bool* result) {
  Rgb rgb{-7, -7, -7};
  *result = query(o, rgb.data());
  return rgb;
}

}  // namespace

TEST(CC5SpecGraphicsTest, DefaultsWithoutRecords) {
  ObjectFixture t;
  CC5SpecObject* lone = t.Add(5, 9, 30);
  t.Finish();
  Rgb rgb{0, 0, 0};
  EXPECT_FALSE(CC5SpecObject::GetColor(lone, rgb.data()));
  EXPECT_EQ(rgb, (Rgb{243, 254, 177}));
  EXPECT_EQ(CC5SpecObject::GetShowState(lone), 0);
  EXPECT_EQ(CC5SpecObject::GetShowState(nullptr), 4);
  EXPECT_EQ(CC5SpecObject::IsShown(lone), 1);
  int v = 9;
  EXPECT_FALSE(CC5SpecObject::GetLineThickness(lone, &v));
  EXPECT_EQ(v, 1);
  int layer = 9;
  EXPECT_FALSE(CC5SpecObject::GetLayerIfFlagged(lone, &layer));
  EXPECT_EQ(layer, -1);
  EXPECT_EQ(CC5SpecObject::GetAssemblyTransparency(lone, &v), -1);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(CC5SpecObject::GetColor(nullptr, rgb.data()));
  EXPECT_FALSE(CC5SpecObject::IsPickableInAssembly(nullptr));
  // Stream version 28: the show state without a "VPGlobal" is 4.
  ObjectFixture v28(28);
  CC5SpecObject* other = v28.Add(5, 9, 30);
  EXPECT_EQ(CC5SpecObject::GetShowState(other), 4);
  // A nameless property met first answers 4 too.
  ObjectFixture::Record(lone, nullptr, {0x00, 0x09, 0x00});
  EXPECT_EQ(CC5SpecObject::GetShowState(lone), 4);
}

TEST(CC5SpecGraphicsTest, OwnRecords) {
  ObjectFixture t;
  CC5SpecObject* o = t.Add(5, 9, 30);
  // A "VPGlobal" of layer 773 (F = 0xC4: layer bit, F / 64 = 3), a "VPMesh"
  // with F = 3 (colour and opacity 0x40 at byte 5), a "VPLine" 01 11 C8 00 00 FF 03.
  ObjectFixture::Record(o, "VPGlobal", {0x00, 0xC4, 0x05, 0x00});
  ObjectFixture::Record(o, "VPMesh", {0x00, 0x03, 0x10, 0x20, 0x30, 0x40});
  ObjectFixture::Record(o, "VPLine", {0x01, 0x11, 0xC8, 0x00, 0x00, 0xFF, 0x03});
  t.Finish();
  bool r = false;
  EXPECT_EQ(Colour(CC5SpecObject::GetMeshColorIfColorKind, o, &r), (Rgb{0x10, 0x20, 0x30}));
  EXPECT_TRUE(r);
  // The "VPGlobal" (kind 234) is not a colour kind; the "VPMesh" comes next.
  EXPECT_EQ(Colour(CC5SpecObject::GetAnyColor, o, &r), (Rgb{0x10, 0x20, 0x30}));
  EXPECT_EQ(Colour(CC5SpecObject::GetLineRecordColor, o, &r), (Rgb{0xC8, 0x00, 0x00}));
  EXPECT_EQ(Colour(CC5SpecObject::GetLineColor, o, &r), (Rgb{0xC8, 0x00, 0x00}));
  EXPECT_TRUE(r);
  EXPECT_EQ(Colour(CC5SpecObject::GetMeshAttr1Color, o, &r), (Rgb{-7, -7, -7}));
  EXPECT_FALSE(r);
  EXPECT_EQ(Colour(CC5SpecObject::GetAssemblyColor, o, &r), (Rgb{255, 255, 255}));
  EXPECT_FALSE(r);
  int v = 0;
  EXPECT_TRUE(CC5SpecObject::GetMeshTransparency(o, &v, false));
  EXPECT_EQ(v, 255 - 0x40);
  EXPECT_TRUE(CC5SpecObject::GetTransparency(o, &v));
  EXPECT_EQ(v, 191);  // the "VPMesh" comes before the "VPLine"
  CC5SpecObject* lineOnly = t.Add(7, 9, 30);
  ObjectFixture::Record(lineOnly, "VPLine", {0x01, 0x11, 0xC8, 0x00, 0x00, 0xFF, 0x03});
  v = 5;
  EXPECT_TRUE(CC5SpecObject::GetTransparency(lineOnly, &v));
  EXPECT_EQ(v, 0);  // no opacity: -1 ends the search with 0
  EXPECT_TRUE(CC5SpecObject::GetMeshOrGlobalTransparency(o, &v));
  EXPECT_EQ(v, 0);  // the "VPGlobal" comes first and has no opacity
  EXPECT_EQ(CC5SpecObject::GetAssemblyTransparency(o, &v), 2);
  EXPECT_EQ(v, 191);
  int layer = 0;
  EXPECT_TRUE(CC5SpecObject::GetLayer(o, &layer));
  EXPECT_EQ(layer, 773);
  layer = 0;
  EXPECT_TRUE(CC5SpecObject::GetLayerChecked(o, &layer));
  EXPECT_EQ(layer, 773);
  layer = 0;
  EXPECT_TRUE(CC5SpecObject::GetFirstGlobalLayer(o, &layer));
  EXPECT_EQ(layer, 773);
  EXPECT_TRUE(CC5SpecObject::GetLayerIfFlagged(o, &layer));
  EXPECT_EQ(layer, 773);
  // Legacy layout of the object-level line getter: thickness at byte 6.
  EXPECT_TRUE(CC5SpecObject::GetLineThickness(o, &v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(CC5SpecObject::GetLineType(o, &v));
  EXPECT_EQ(v, 1);
  EXPECT_EQ(CC5SpecObject::GetShowState(o), 0);
  // A three-byte "VPGlobal" has no layer for the checked forms.
  CC5SpecObject* short3 = t.Add(6, 9, 30);
  ObjectFixture::Record(short3, "VPGlobal", {0x00, 0xC4, 0x05});
  layer = 0;
  EXPECT_FALSE(CC5SpecObject::GetLayerChecked(short3, &layer));
  EXPECT_FALSE(CC5SpecObject::GetFirstGlobalLayer(short3, &layer));
  EXPECT_EQ(layer, 0);
  EXPECT_TRUE(CC5SpecObject::GetLayer(short3, &layer));
  EXPECT_EQ(layer, 773);
}

TEST(CC5SpecGraphicsTest, ShowStatesAndOlderRecords) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int kind;
    int shown;
    int elementShown;
  } rows[] = {
      {"LineicVisuAttr", {0x00, 0x01, 0x00, 0x01}, -1, 0, 0},
      {"LineicVisuAttr", {0x02, 0x01, 0x00, 0x01}, -1, 1, 0},
      {"LineicVisuAttr", {0x03, 0x01, 0x00, 0x01}, -1, 0, 1},
      {"LineicVisuAttr", {0x01}, -1, 0, 0},
      {"LineicVisuAttr", {0x02}, -1, 1, 1},
      {"MeshVisuAttr", {0x02, 0x00, 0x00, 0x00}, -1, 1, 1},
      {"MeshVisuAttr", {0x01, 0x00, 0x00, 0x00}, -1, 0, 0},
      {"MeshVisuAttr", {0x01}, -1, 1, 0},
      {"PointVisuAttr", {0x01, 0x00, 0x00, 0x00}, 128, 1, 1},
      {"PointVisuAttr", {0x01, 0x00, 0x00, 0x00}, 234, 0, 0},
      {"VPGlobal", {0x00, 0x09, 0x00}, -1, 0, 0},
      {"VPGlobal", {0x00, 0x01, 0x00}, -1, 1, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.bytes[0]));
    ObjectFixture t;
    CC5SpecObject* o = t.Add(5, 9, 30);
    ObjectFixture::Record(o, r.name, r.bytes, r.kind);
    EXPECT_EQ(CC5SpecObject::IsShown(o), r.shown);
    EXPECT_EQ(CC5SpecObject::IsElementShown(o), r.elementShown);
  }
  // Show states of "VPGlobal": F = 9 hidden, F = 2 not pickable, F = 34 neither.
  const struct {
    int flag, state;
  } states[] = {{9, 2}, {2, 1}, {34, 0}, {11, 3}};
  for (const auto& s : states) {
    ObjectFixture t;
    CC5SpecObject* o = t.Add(5, 9, 30);
    ObjectFixture::Record(o, "VPGlobal", {0x00, static_cast<std::uint8_t>(s.flag), 0x00});
    EXPECT_EQ(CC5SpecObject::GetShowState(o), s.state) << s.flag;
  }
}

// A part: main body 10 (red mesh, layer 7) holding a boolean 11 that consumes
// body 20 (hidden: "VisuOnOff" 0, no records) whose pad 21 carries nothing; a
// geometrical set 30 (Open_body) holding a line 31 without records; a
// HybridBody 40 with a blue mesh holding a point 41.
struct ColouredPart : ObjectFixture {
  explicit ColouredPart(int version = 27) : ObjectFixture(version) {
    part = Add(2, 8, 4);
    main = Add(10, 8, 62, part);
    boolean = Add(11, 9, 47, main);
    body = Add(20, 8, 62, main);
    pad = Add(21, 9, 30, body);
    set = Add(30, 8, 77, part);
    line = Add(31, 0, 40, set);
    hybrid = Add(40, 8, 106, part);
    point = Add(41, 9, 2, hybrid);
    Objects(part, "MainTool", {main});
    Objects(part, "_FtrList", {main, set, hybrid});
    Objects(main, "_FtrList", {boolean});
    Objects(boolean, "ToolList", {body});
    Objects(body, "_FtrList", {pad});
    Ints(body, "VisuOnOff", {0});
    Objects(set, "_FtrList", {line});
    Objects(hybrid, "_FtrList", {point});
    Record(main, "VPGlobal", {0x00, 0x04, 0x07, 0x00});
    Record(main, "VPMesh", {0x00, 0x01, 0xFF, 0x00, 0x00});
    Record(hybrid, "VPGlobal", {0x00, 0x04, 0x09, 0x00});
    Record(hybrid, "VPMesh", {0x00, 0x03, 0x00, 0x00, 0xFF, 0x80});
    Record(set, "VPGlobal", {0x00, 0x04, 0x0B, 0x00});
    Finish();
  }
  CC5SpecObject *part, *main, *boolean, *body, *pad, *set, *line, *hybrid, *point;
};

TEST(CC5SpecGraphicsTest, ClimbsOverOwnersAndTools) {
  ColouredPart t;
  Rgb rgb{};
  // The pad climbs to the main body's red mesh (through its owner chain).
  EXPECT_TRUE(CC5SpecObject::GetColor(t.pad, rgb.data()));
  EXPECT_EQ(rgb, (Rgb{255, 0, 0}));
  EXPECT_TRUE(CC5SpecObject::GetMeshColor(t.pad, rgb.data(), true));
  EXPECT_FALSE(CC5SpecObject::GetMeshColor(t.pad, rgb.data(), false));
  // The line in the geometrical set: the Open_body has no mesh colour, so the climb stops there.
  rgb = {0, 0, 0};
  EXPECT_FALSE(CC5SpecObject::GetColor(t.line, rgb.data()));
  EXPECT_EQ(rgb, (Rgb{243, 254, 177}));
  // Body mesh colour: the hidden body 20 stands for the first visible tool of its path (10).
  int found = 0;
  EXPECT_FALSE(CC5SpecObject::GetBodyMeshColor(t.pad, rgb.data(), &found));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(rgb, (Rgb{255, 0, 0}));
  EXPECT_FALSE(CC5SpecObject::GetOwnerMeshColor(t.pad, rgb.data(), &found));  // found already set
  EXPECT_EQ(rgb, (Rgb{210, 210, 255}));
  found = 0;
  EXPECT_TRUE(CC5SpecObject::GetOwnerMeshColor(t.line, rgb.data(), &found));
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb, (Rgb{210, 210, 255}));
  int v = -5;
  EXPECT_TRUE(CC5SpecObject::GetOwnerMeshTransparency(t.point, &v));
  EXPECT_EQ(v, 255 - 0x80);
  EXPECT_TRUE(CC5SpecObject::GetOwnerMeshTransparency(t.part, &v));  // no owner
  EXPECT_EQ(v, 0);
  // Inherited mesh colour: the point under the HybridBody finds blue; the main
  // tool and objects under it end with false.
  EXPECT_TRUE(CC5SpecObject::GetInheritedMeshColor(t.point, rgb.data()));
  EXPECT_EQ(rgb, (Rgb{0, 0, 255}));
  EXPECT_FALSE(CC5SpecObject::GetInheritedMeshColor(t.main, rgb.data()));
  EXPECT_FALSE(CC5SpecObject::GetInheritedMeshColor(t.boolean, rgb.data()));
  EXPECT_TRUE(CC5SpecObject::GetInheritedMeshTransparency(t.hybrid, &v));
  EXPECT_EQ(v, 127);
  // Inherited colour by tag: body 20 has no path record of its own colour, so
  // its path's last tool (the main body) answers.
  rgb = {0, 0, 0};
  EXPECT_TRUE(CC5SpecObject::GetInheritedColor(t.pad, 21, "VPMesh", rgb.data(), nullptr));
  EXPECT_EQ(rgb, (Rgb{255, 0, 0}));
  EXPECT_FALSE(CC5SpecObject::GetInheritedColor(t.line, 31, "VPLine", rgb.data(), "VPPoint"));
  // Layers: the pad's body 20 (hidden) stands for the main body, layer 7; the
  // line in the set takes the set's layer 11; the point under the HybridBody 9.
  int layer = 0;
  CC5SpecObject::GetBodyLayer(t.pad, &layer);
  EXPECT_EQ(layer, 7);
  layer = 0;
  CC5SpecObject::GetBodyLayer(t.line, &layer);
  EXPECT_EQ(layer, -1);  // the line itself answers at an Open_body: it has no record
  found = 0;
  EXPECT_FALSE(CC5SpecObject::GetEntityLayer(t.line, &layer, &found));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(layer, 11);
  EXPECT_FALSE(CC5SpecObject::GetEntityLayer(t.point, &layer, &found));
  EXPECT_EQ(layer, 9);
  EXPECT_FALSE(CC5SpecObject::GetEntityLayer(t.pad, &layer, &found));
  EXPECT_EQ(layer, 7);
  found = 5;
  EXPECT_FALSE(CC5SpecObject::GetEntityLayer(t.part, &layer, &found));
  EXPECT_EQ(found, 0);
  // HybridBody from stream version 30: the first family-9 member answers.
  ColouredPart v30(30);
  ObjectFixture::Record(v30.point, "VPGlobal", {0x00, 0x04, 0x0D, 0x00});
  layer = 0;
  CC5SpecObject::GetBodyLayer(v30.point, &layer);
  EXPECT_EQ(layer, 13);
  // Assembly transparency up the chain: the HybridBody's mesh (plain record) answers for the point.
  EXPECT_TRUE(CC5SpecObject::GetAssemblyTransparencyUp(t.point, &v));
  EXPECT_EQ(v, 127);
}

TEST(CC5SpecGraphicsTest, LineThicknessAndType) {
  ColouredPart t;
  int v = 0;
  // An edge inside an Open_body without a "VPEdge": 2, true; a line: 1.
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(t.line, true, &v));
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(t.line, false, &v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineType(t.line, false, &v));
  EXPECT_EQ(v, 1);
  // A "VPLine" on the HybridBody: F = 0x18 (type and thickness), type at byte
  // 2, thickness at byte 3, read by the current decoder for the point below.
  ObjectFixture::Record(t.hybrid, "VPLine", {0x00, 0x18, 0x04, 0x06});
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(t.point, false, &v));
  EXPECT_EQ(v, 6);
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineType(t.point, false, &v));
  EXPECT_EQ(v, 4);
  // Through the main body's tree: no records, the part ends with the default.
  EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(t.pad, true, &v));
  EXPECT_EQ(v, 2);
  // By geometry kind.
  const struct {
    CC5SpecObject* o;
    bool edge;
    int kind;
    bool thickness;
    bool result;
    int value;
  } rows[] = {
      {t.point, false, 3, true, true, 1},   // kind 3 answers 1
      {t.point, true, 2, true, true, 1},    // kind 2 with edge answers 1
      {t.line, true, 1, true, true, 1},     // a (0,40) edge answers 1
      {t.point, false, 1, true, true, 1},   // kinds 1 and 4 without edge answer 1
      {t.point, false, 2, true, true, 6},   // the HybridBody under the part answers from its record
      {t.point, false, 2, false, true, 4},
      {t.pad, true, 1, true, true, 2},      // the part ends with the edge default
      {t.line, false, 2, true, true, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(CC5SpecObject::GetTag(r.o)) + " kind " + std::to_string(r.kind));
    int value = -9;
    const bool result = r.thickness ? CC5SpecObject::GetLineThicknessForKind(r.o, r.edge, r.kind, &value)
                                    : CC5SpecObject::GetLineTypeForKind(r.o, r.edge, r.kind, &value);
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(value, r.value);
  }
}

// A product: root 1 (10,2), component 2 (10,31) whose "VPAsm" is red (F = 1,
// byte 0 = 132), and its child 3 (10,31) whose "VPAsm" has no colour.
TEST(CC5SpecGraphicsTest, AssemblyClimbsOverProductParents) {
  ObjectFixture t(27, kCC5ProductContainer);
  CC5SpecObject* root = t.Add(2, 10, 2);
  CC5SpecObject* parent = t.Add(3, 10, 31, root);
  CC5SpecObject* child = t.Add(4, 10, 31, parent);
  ObjectFixture::Record(parent, "VPAsm", {0x84, 0x19, 0xFF, 0x00, 0x00, 0x05, 0x03});
  ObjectFixture::Record(parent, "VPGlobal", {0x00, 0x02, 0x00});
  ObjectFixture::Record(child, "VPAsm", {0x00, 0x02, 0x40});
  t.Finish();
  Rgb rgb{};
  int found = 0;
  EXPECT_TRUE(CC5SpecObject::GetInheritedAssemblyColor(child, rgb.data(), &found));
  EXPECT_EQ(rgb, (Rgb{255, 0, 0}));
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(CC5SpecObject::HasAssemblyColor(parent));
  EXPECT_FALSE(CC5SpecObject::HasAssemblyColor(child));
  // Line thickness and type: the parent's record (F = 0x19: colour, type at
  // byte 5, thickness at byte 6) answers; the child's has neither.
  int v = 0;
  EXPECT_EQ(CC5SpecObject::GetInheritedAssemblyLineThickness(child, &v), 1);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(CC5SpecObject::GetInheritedAssemblyLineType(child, &v), 1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(CC5SpecObject::GetInheritedAssemblyLineType(root, &v), 1);
  EXPECT_EQ(v, -1);
  // Transparency: the child's plain record with opacity 0x40 answers 191.
  EXPECT_EQ(CC5SpecObject::GetInheritedAssemblyTransparency(child, &v), 1);
  EXPECT_EQ(v, 191);
  // Show and pick: the parent's "VPGlobal" F = 2 is shown but not pickable.
  EXPECT_TRUE(CC5SpecObject::IsShownInAssembly(child));
  EXPECT_FALSE(CC5SpecObject::IsPickableInAssembly(child));
  EXPECT_TRUE(CC5SpecObject::IsPickableInAssembly(root));
  // An object of another family answers at once.
  ObjectFixture part;
  CC5SpecObject* feature = part.Add(5, 9, 30);
  EXPECT_TRUE(CC5SpecObject::IsShownInAssembly(feature));
  EXPECT_EQ(CC5SpecObject::GetInheritedAssemblyLineThickness(feature, &v), 1);
  EXPECT_FALSE(CC5SpecObject::GetInheritedAssemblyColor(feature, rgb.data(), &found));
  // A loop of type-31 parents ends with the null answer.
  CC5SpecObject::SetOwner(parent, child);
  EXPECT_FALSE(CC5SpecObject::GetInheritedAssemblyColor(child, rgb.data(), &found));
  EXPECT_EQ(CC5SpecObject::GetInheritedAssemblyTransparency(child, &v), 0);
  EXPECT_FALSE(CC5SpecObject::IsPickableInAssembly(child));
}
