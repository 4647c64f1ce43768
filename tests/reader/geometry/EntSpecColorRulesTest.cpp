// The colour rules of the face attribution on a feature tree and B-rep map
// built in memory: body defaults, the producing feature's colour, face
// labels (post-order: the node's own label wins), pattern items, the hole's
// tool, an Intersect clearing an operation colour but not a label colour, and
// graph colour attributes for both stream byte orders.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geometry/CC5EntSpecColor.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "tests/SamplesDir.h"
#include "tests/reader/features/FeatureFixture.h"
#include "tests/reader/geomlib/BrepMapFixture.h"

using namespace brep_test;

namespace {

using Colour = std::array<int, 4>;
using Obj = CC5SpecObject;

void Mesh(Obj* o, int r, int g, int b) {
  spec_test::ObjectFixture::Record(o, "VPMesh",
                                   {0x00, 0x03, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b), 0x40},
                                   236);
}

// Feature tags double as the hex digits of the name texts: a node of
// feature 0x1A named "abcd3" reads "2(E,1A,3)".
struct ColourTree {
  feature_test::Fixture f;
  Obj *part, *body, *set, *painted, *second, *host;
  std::int32_t next = 0x200;

  ColourTree() {
    part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
    body = f.Feature(3, 8, 62, part, "PartBody", 1);
    set = f.Feature(4, 8, 77, part, "Open_body", 1);
    painted = f.Feature(5, 8, 62, part, "Body", 2);
    // The body "second" is consumed by an Add of the coloured body "host".
    host = f.Feature(7, 8, 62, part, "Body", 4);
    second = f.Feature(6, 8, 62, part, "Body", 3);
    Obj* add = f.Feature(8, 9, 47, host, "Add", 1);
    Mesh(painted, 11, 12, 13);
    Mesh(host, 14, 15, 16);
    spec_test::ObjectFixture::Objects(part, "MainTool", {body});
    spec_test::ObjectFixture::Objects(part, "_FtrList", {body, set, painted, host, second});
    spec_test::ObjectFixture::Objects(host, "_FtrList", {add});
    spec_test::ObjectFixture::Objects(add, "ToolList", {second});
  }
  // A data object naming "(E,<tag>,<digit>)" with nested terms.
  Obj* Support(std::int32_t feature, int digit, std::initializer_list<std::int32_t> nested = {}) {
    Obj* o = f.Add(next++, 7, 1);
    CC5SpecObject::SetRecordKind(o, kCC5RecordDataObject);
    CC5SpecObject::AppendIdListItem(o, feature);
    for (std::int32_t n : nested) CC5SpecObject::AppendIdListItem(o, n);
    for (int v : {1, 2, 3, 4, 48 + digit}) CC5SpecObject::AppendIntListItem(o, v);
    return o;
  }
  // A face label of the feature: a "FeatureRSUR" with the colour, its
  // "BrpRsur" with strategy "None" (or none) and the support.
  void Label(Obj* feature, Obj* support, int r, int g, int b, bool strategy = true) {
    Obj* rsur = f.Add(next++, 8, 19, feature);
    Obj* label = f.Add(next++, 7, 5, rsur);
    Mesh(rsur, r, g, b);
    if (strategy) f.Texts(label, "_Strategy", {"None"});
    spec_test::ObjectFixture::Objects(label, "_Support", {support});
    spec_test::ObjectFixture::Objects(rsur, "Label", {label});
    spec_test::ObjectFixture::Objects(feature, "_FtrList", {rsur});
  }
};

struct Graph {
  std::int32_t link;
  std::vector<std::uint8_t> key, value;
};

// The map: one scope per producing feature (scope id = feature tag), the
// nodes, and for version 10 the attribute graph.
struct ColourMap {
  std::vector<ScopeSpec> scopes;
  std::vector<NodeSpec> nodes;
  std::vector<Graph> graph;

  void Node(std::int32_t id, std::int32_t feature, const std::string& name, int kind = 0,
            std::vector<std::int32_t> children = {}, std::vector<std::int32_t> links = {}) {
    bool known = false;
    for (ScopeSpec& s : scopes)
      if (s.featureTag == feature) {
        s.nodeIds.push_back(id);
        known = true;
      }
    if (!known) {
      ScopeSpec s;
      s.id = feature;
      s.featureTag = feature;
      s.nodeIds = {id};
      s.cells = {{2, 9000 + feature}};
      scopes.push_back(s);
    }
    NodeSpec n;
    n.id = id;
    n.scopeId = feature;
    n.kind = kind;
    n.name = name;
    n.children = std::move(children);
    n.links = std::move(links);
    n.cells = {{1, 5000 + id}};
    nodes.push_back(n);
  }
};

struct Reader {
  std::unique_ptr<ReadMap> map;
  CC5PartInside part;
  Reader(ColourTree& tree, const ColourMap& m, bool little = true, int version = 15) {
    tree.f.Finish();
    MapBuilder b{version, 28, little};
    b.Count(static_cast<std::int64_t>(m.scopes.size()));
    for (const ScopeSpec& s : m.scopes) b.Scope(s);
    b.Count(static_cast<std::int64_t>(m.nodes.size()));
    for (const NodeSpec& n : m.nodes) b.Node(n);
    if (version == 10) {
      b.w.I32(0).I32(static_cast<std::int64_t>(m.graph.size()));
      for (const Graph& g : m.graph) {
        b.w.S16(1).I32(g.link);
        const std::size_t at = b.w.b.size();
        b.w.I32(0).S16(1).S16(static_cast<int>(g.key.size()));
        for (std::uint8_t k : g.key) b.w.U8(k);
        b.w.I32(0).S16(static_cast<int>(g.value.size()));
        for (std::uint8_t v : g.value) b.w.U8(v);
        b.w.PatchI32(at, static_cast<std::int64_t>(b.w.b.size() - at - 4));
      }
      b.w.S16(0);
    }
    map = std::make_unique<ReadMap>(b.bytes(), 28, &tree.f.block);
    EXPECT_EQ(map->Read(), "");
    part.GetBrepHolder()->brepBlock = &map->block;
    part.GetBrepHolder()->blocks.blockTable[1] = &tree.f.block;
  }
  ~Reader() {
    part.GetBrepHolder()->brepBlock = nullptr;
    part.GetBrepHolder()->blocks.blockTable[1] = nullptr;
  }
  Colour FaceColour(std::int32_t node) {
    CC5MfBrpNode* n = CC5MfBrpBlock::FindNodeById(&map->block, node);
    EXPECT_NE(n, nullptr) << node;
    CC5EntSpecColor colour;
    colour.SetPart(&part);
    Colour out{-1, -1, -1, -1};
    EXPECT_EQ(colour.GetFaceColor(out.data(), &n), 0);
    return out;
  }
};

TEST(EntSpecColorRules, BodyDefaultsAndFeatureColour) {
  ColourTree t;
  t.f.Feature(0x10, 9, 32, t.body, "Pad", 1);
  t.f.Feature(0x11, 0, 52, t.set, "GSMOffset", 1);
  t.f.Feature(0x12, 9, 33, t.painted, "Pocket", 1);
  t.f.Feature(0x13, 9, 32, t.second, "Pad", 2);
  Obj* coloured = t.f.Feature(0x14, 9, 32, t.body, "Pad", 3);
  Mesh(coloured, 21, 22, 23);
  ColourMap m;
  m.Node(100, 0x10, "abcd1");
  m.Node(101, 0x11, "abcd1");
  m.Node(102, 0x12, "abcd1");
  m.Node(103, 0x13, "abcd1");
  m.Node(104, 0x14, "abcd1");
  Reader r(t, m);
  EXPECT_EQ(r.FaceColour(100), (Colour{210, 210, 255, 0}));  // a body without colour
  EXPECT_EQ(r.FaceColour(101), (Colour{176, 140, 185, 5}));  // a geometrical set
  EXPECT_EQ(r.FaceColour(102), (Colour{11, 12, 13, 3}));     // the body's own colour
  EXPECT_EQ(r.FaceColour(103), (Colour{14, 15, 16, 3}));     // the body above it (its consumer's)
  EXPECT_EQ(r.FaceColour(104), (Colour{21, 22, 23, 2}));     // the producing feature
}

TEST(EntSpecColorRules, LabelsPostOrder) {
  ColourTree t;
  Obj* pad = t.f.Feature(0x1A, 9, 32, t.body, "Pad", 1);
  Obj* pocket = t.f.Feature(0x1B, 9, 33, t.body, "Pocket", 1);
  Obj* unchecked = t.f.Feature(0x1C, 9, 32, t.body, "Pad", 2);
  Mesh(pad, 21, 22, 23);
  Obj* child = t.Support(0x1A, 3);
  t.Label(pad, child, 31, 32, 33);
  t.Label(pocket, t.Support(0x1B, 5, {CC5SpecObject::GetTag(child)}), 41, 42, 43);
  t.Label(unchecked, t.Support(0x1C, 3), 51, 52, 53, false);  // no "_Strategy": never taken
  ColourMap m;
  m.Node(100, 0x1A, "abcd3");
  m.Node(101, 0x1B, "abcd5", 0, {100});
  m.Node(102, 0x1A, "abcd4");
  m.Node(103, 0x1C, "abcd3");
  Reader r(t, m);
  EXPECT_EQ(r.FaceColour(100), (Colour{31, 32, 33, 1}));  // the label beats the feature's colour
  EXPECT_EQ(r.FaceColour(101), (Colour{41, 42, 43, 1}));  // its own label after the child's
  EXPECT_EQ(r.FaceColour(102), (Colour{21, 22, 23, 2}));  // no label names it
  EXPECT_EQ(r.FaceColour(103), (Colour{210, 210, 255, 0}));
}

TEST(EntSpecColorRules, PatternItemsAndHoleTool) {
  ColourTree t;
  Obj* pattern = t.f.Feature(0x20, 9, 34, t.body, "RectPattern", 1);
  Obj* copy = t.f.Feature(0x21, 8, 10, pattern, "Solid", 1);
  Obj* a = t.f.Feature(0x22, 9, 32, t.body, "Pad", 1);
  Obj* b = t.f.Feature(0x23, 9, 32, t.body, "Pad", 2);
  Obj* plain = t.f.Feature(0x24, 9, 32, t.body, "Pad", 3);
  Mesh(a, 1, 2, 3);
  Mesh(b, 4, 5, 6);
  spec_test::ObjectFixture::Objects(pattern, "Item", {a, b, plain});  // the last coloured item wins
  Obj* fillet = t.f.Feature(0x25, 9, 22, t.body, "EdgeFillet", 1);
  Obj* filleted = t.f.Feature(0x26, 8, 10, fillet, "Solid", 2);
  Mesh(filleted, 7, 7, 7);
  Mesh(fillet, 8, 8, 8);
  Obj* hole = t.f.Feature(0x27, 9, 29, t.body, "Hole", 1);
  Obj* in = t.f.Feature(0x28, 8, 10, t.body, "Solid", 3);
  Obj* tool = t.f.Feature(0x29, 8, 62, t.part, "Body", 5);
  Mesh(in, 61, 62, 63);
  spec_test::ObjectFixture::Objects(hole, "ResultIN", {in});
  spec_test::ObjectFixture::Objects(in, "GenerTool", {tool});
  spec_test::ObjectFixture::Objects(tool, "_FtrList", {hole});
  Obj* other = t.f.Feature(0x2A, 9, 29, t.body, "Hole", 2);
  spec_test::ObjectFixture::Objects(other, "ResultIN", {in});  // the tool lists another hole
  (void)copy;
  ColourMap m;
  m.Node(100, 0x21, "abcd1");
  m.Node(101, 0x26, "abcd1");
  m.Node(102, 0x27, "abcd1");
  m.Node(103, 0x2A, "abcd1");
  Reader r(t, m);
  EXPECT_EQ(r.FaceColour(100), (Colour{4, 5, 6, 2}));
  // A fillet's solid: its own colour, cleared by the fillet, then the fillet's.
  EXPECT_EQ(r.FaceColour(101), (Colour{8, 8, 8, 2}));
  EXPECT_EQ(r.FaceColour(102), (Colour{61, 62, 63, 2}));
  EXPECT_EQ(r.FaceColour(103), (Colour{210, 210, 255, 0}));
}

// A node of another kind than 0 under an Intersect's solid: the operation
// colour its children took is cleared, a label colour is kept.
TEST(EntSpecColorRules, IntersectKeepsOnlyLabelColours) {
  ColourTree t;
  Obj* intersect = t.f.Feature(0x30, 9, 49, t.body, "Intersect", 1);
  t.f.Feature(0x31, 8, 10, intersect, "Solid", 1);
  Mesh(intersect, 71, 72, 73);
  Obj* labelled = t.f.Feature(0x32, 9, 49, t.body, "Intersect", 2);
  t.f.Feature(0x33, 8, 10, labelled, "Solid", 2);
  Mesh(labelled, 71, 72, 73);
  Obj* s1 = t.Support(0x33, 1);
  Obj* s2 = t.Support(0x33, 2);
  Obj* group = t.f.Add(t.next++, 7, 1);
  CC5SpecObject::SetRecordKind(group, kCC5RecordDataObject);
  for (std::int32_t id : {0, CC5SpecObject::GetTag(s1), CC5SpecObject::GetTag(s2)})
    CC5SpecObject::AppendIdListItem(group, id);
  t.Label(labelled, group, 81, 82, 83);
  ColourMap m;
  m.Node(100, 0x31, "abcd1");
  m.Node(101, 0x31, "abcd2");
  m.Node(102, 0x31, "", 1, {100, 101});
  m.Node(110, 0x33, "abcd1");
  m.Node(111, 0x33, "abcd2");
  m.Node(112, 0x33, "", 1, {110, 111});
  Reader r(t, m);
  EXPECT_EQ(r.FaceColour(100), (Colour{71, 72, 73, 2}));
  EXPECT_EQ(r.FaceColour(102), (Colour{210, 210, 255, 0}));
  EXPECT_EQ(r.FaceColour(112), (Colour{81, 82, 83, 1}));
}

// A graph colour attribute: key 6 in 4 bytes, 18 value bytes, red, green and
// blue at bytes 2, 6, 10 of a little-endian stream and 5, 9, 13 of a
// big-endian one; another key or length gives nothing.
TEST(EntSpecColorRules, GraphColourAttributes) {
  std::vector<std::uint8_t> value(18);
  for (int i = 0; i < 18; ++i) value[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(100 + i);
  const std::vector<std::uint8_t> six = {6, 0, 0, 0};
  for (const bool little : {true, false}) {
    SCOPED_TRACE(little);
    ColourTree t;
    t.f.Feature(0x40, 9, 32, t.body, "Pad", 1);
    ColourMap m;
    m.Node(100, 0x40, "abcd1", 0, {}, {7});
    m.Node(101, 0x40, "abcd2", 0, {}, {8});
    m.Node(102, 0x40, "abcd3", 0, {}, {9});
    m.Node(103, 0x40, "abcd4", 0, {}, {77});
    // Two nodes each other's child, the second coloured: the walk ends, the
    // child's colour is written, the answer is the first node's own.
    m.Node(104, 0x40, "", 1, {105});
    m.Node(105, 0x40, "abcd5", 0, {104}, {7});
    m.graph = {{7, six, value}, {8, {7, 0, 0, 0}, value}, {9, six, std::vector<std::uint8_t>(17, 1)}};
    Reader r(t, m, little, 10);
    ASSERT_NE(CC5MfBrpBlock::GetBrpGraph(&r.map->block), nullptr);
    const Colour want = little ? Colour{102, 106, 110, 4} : Colour{105, 109, 113, 4};
    EXPECT_EQ(r.FaceColour(100), want);
    EXPECT_EQ(r.FaceColour(101), (Colour{210, 210, 255, 0}));
    EXPECT_EQ(r.FaceColour(102), (Colour{210, 210, 255, 0}));
    EXPECT_EQ(r.FaceColour(103), (Colour{210, 210, 255, 0}));
    // The graph walk with its result codes.
    CC5EntSpecColor colour;
    colour.SetPart(&r.part);
    Colour out{};
    const struct {
      std::int32_t node;
      int code;
    } walks[] = {{100, 0}, {101, 6}, {102, 8}, {103, 3}, {104, 2}};
    for (const auto& w : walks) {
      out = Colour{-1, -1, -1, -1};
      EXPECT_EQ(colour.FindGraphColor(out.data(), CC5MfBrpBlock::FindNodeById(&r.map->block, w.node)), w.code)
          << w.node;
      if (w.code == 0 || w.node == 104) {
        EXPECT_EQ(out, (Colour{want[0], want[1], want[2], 11})) << w.node;
      }
    }
    EXPECT_EQ(colour.FindGraphColor(out.data(), nullptr), 9);
  }
}

}  // namespace

namespace {

// Naming objects of a block of their own that give the node texts of a saved
// part back: a "ShortBrpLocation" per text, each "(E,<hex tag>" of the text
// written as "(E" with the tag listed in "_SpecList".
struct Locations {
  feature_test::Fixture f;
  std::map<std::int32_t, Obj*> tagged;
  std::int32_t next = 0x7FFF0000;

  Obj* Location(const std::string& text) {
    std::string label;
    std::vector<Obj*> listed;
    for (std::size_t i = 0; i < text.size(); ++i) {
      label += text[i];
      if (text.compare(i, 3, "(E,") != 0) continue;
      label += 'E';
      std::size_t end = i + 3;
      while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
      const auto tag = static_cast<std::int32_t>(std::stoul(text.substr(i + 3, end - i - 3), nullptr, 16));
      Obj*& o = tagged[tag];
      if (o == nullptr) o = f.Add(tag, 7, 1);
      listed.push_back(o);
      i = end - 1;
    }
    Obj* location = f.Add(next++, 7, 8);
    auto* raw = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(raw, "_Label");
    auto* bytes = static_cast<unsigned char*>(std::malloc(label.size() + 1));
    std::memcpy(bytes, label.c_str(), label.size() + 1);
    raw->SetRawBytes(bytes, static_cast<int>(label.size()));
    CC5SpecObject::AddAttribute(location, raw);
    auto* value = new CC5SpecValSpecObject;
    for (Obj* o : listed) CC5SpecValSpecObject::Append(value, o);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, "_SpecList");
    a->SetValue(value);
    CC5SpecObject::AddAttribute(location, a);
    return location;
  }
  Obj* Label(const char* strategy, Obj* support, std::initializer_list<Obj*> limits) {
    Obj* label = f.Add(next++, 7, 5);
    f.Texts(label, "_Strategy", {strategy});
    spec_test::ObjectFixture::Objects(label, "_Support", {support});
    spec_test::ObjectFixture::Objects(label, "_Limits", limits);
    return label;
  }
};

std::string Owned(char* t) {
  std::string s = t != nullptr ? t : "(none)";
  std::free(t);
  return s;
}

// The resolver strategies on the saved cube: a label naming one of its faces
// by that face's node text, with another face as its limit.
TEST(EntSpecColorRules, ResolverStrategiesOnTheSavedCube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((root + "/r28-cube/Cube.CATPart").c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* c = part.GetFeatureContext();
  const int solid = c->GetRecordIndexByTag(3372);
  ASSERT_GE(solid, 0);
  std::vector<std::int32_t> faces;
  ASSERT_EQ(c->CollectGrandchildTags({solid}, &faces, nullptr, 0, false), 6);
  std::vector<CC5MfBrpScope*> scopes(6, nullptr);
  std::vector<CC5MfBrpNode*> nodes(6, nullptr);
  std::vector<std::string> texts(6);
  Locations l;
  std::vector<Obj*> locations(6);
  for (int i = 0; i < 6; ++i) {
    c->FindBrpBody(3485, faces[static_cast<std::size_t>(i)], &scopes[static_cast<std::size_t>(i)],
                   &nodes[static_cast<std::size_t>(i)]);
    ASSERT_NE(nodes[static_cast<std::size_t>(i)], nullptr);
    CC5EntSpecColor colour(&scopes[static_cast<std::size_t>(i)], &nodes[static_cast<std::size_t>(i)], nullptr);
    colour.SetPart(&part);
    texts[static_cast<std::size_t>(i)] = Owned(colour.BuildNodeName(nodes[static_cast<std::size_t>(i)]));
    locations[static_cast<std::size_t>(i)] = l.Location(texts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Owned(colour.BuildLabelName(locations[static_cast<std::size_t>(i)])), texts[static_cast<std::size_t>(i)]);
  }
  // The label's face is narrowed by the faces next to its limit: it resolves
  // to the own face unless the limit is the one face of the cube that shares
  // no edge with it (i itself as its limit counts as next to it).
  for (const char* strategy : {"AllPartiallySharedIncluded", "AtLeastOneNoSharedIncluded"}) {
    SCOPED_TRACE(strategy);
    std::vector<int> opposite(6, -1);
    for (int i = 0; i < 6; ++i) {
      int accepted = 0;
      for (int j = 0; j < 6; ++j) {
        Obj* label = l.Label(strategy, locations[static_cast<std::size_t>(i)], {locations[static_cast<std::size_t>(j)]});
        for (int own = 0; own < 6; ++own) {
          CC5EntSpecColor colour(&scopes[static_cast<std::size_t>(own)], &nodes[static_cast<std::size_t>(own)], nullptr);
          colour.SetPart(&part);
          const bool taken = colour.StrategyAccepts(label, nodes[static_cast<std::size_t>(own)],
                                                    texts[static_cast<std::size_t>(i)].c_str());
          if (own != i) {
            EXPECT_FALSE(taken) << i << " " << j << " " << own;
          } else if (taken) {
            ++accepted;
          } else {
            EXPECT_EQ(opposite[static_cast<std::size_t>(i)], -1) << i;
            opposite[static_cast<std::size_t>(i)] = j;
          }
        }
      }
      EXPECT_EQ(accepted, 5) << i;
      EXPECT_NE(opposite[static_cast<std::size_t>(i)], i);
    }
    for (int i = 0; i < 6; ++i) {
      const int j = opposite[static_cast<std::size_t>(i)];
      ASSERT_GE(j, 0);
      EXPECT_EQ(opposite[static_cast<std::size_t>(j)], i);
    }
  }
  // Without "_Limits" no resolver is made: not accepted.
  Obj* bare = l.f.Add(l.next++, 7, 5);
  l.f.Texts(bare, "_Strategy", {"AllPartiallySharedIncluded"});
  spec_test::ObjectFixture::Objects(bare, "_Support", {locations[0]});
  CC5EntSpecColor colour(&scopes[0], &nodes[0], nullptr);
  colour.SetPart(&part);
  EXPECT_FALSE(colour.StrategyAccepts(bare, nodes[0], texts[0].c_str()));
}

}  // namespace
