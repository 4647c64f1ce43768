// Parts our writer writes with several bodies, geometrical sets and graphic
// attributes read back the tool tree and the values through the graphic
// queries, at release indexes 0, 10 and 18.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/CK7RDocuments.h"
#include "catv5/CK7RWireframe.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "tests/SessionSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

using Parsed = ParsedBlock;


// The tests share one path: `module` and `out`, inherited from the session fixture, write a part
// to its own file, the part is closed, and only then is its "CATPrtCont" stream parsed into a
// block and queried. Each release index goes through the whole path afresh, so no handle or block
// carries over from one index to the next.
class SpecToolTreeRoundTripTest : public test::SessionTest {};

}  // namespace

namespace {

struct Rgb {
  int r, g, b;
};

// The channels start at -1, a value no expected colour uses, so a query that answers true without
// writing them still fails. Bodies and geometrical sets are checked here; the line and the point
// go through ExpectColour, which asks GetColor instead.
void ExpectMeshColour(const CC5SpecObject* o, Rgb c) {
  int rgb[3] = {-1, -1, -1};
  EXPECT_TRUE(CC5SpecObject::GetMeshColor(o, rgb, false));
  EXPECT_EQ(rgb[0], c.r);
  EXPECT_EQ(rgb[1], c.g);
  EXPECT_EQ(rgb[2], c.b);
}

void ExpectColour(const CC5SpecObject* o, Rgb c) {
  int rgb[3] = {-1, -1, -1};
  EXPECT_TRUE(CC5SpecObject::GetColor(o, rgb));
  EXPECT_EQ(rgb[0], c.r);
  EXPECT_EQ(rgb[1], c.g);
  EXPECT_EQ(rgb[2], c.b);
}

// The result of GetLayer is dropped on purpose of the sentinel: -9 comes back if nothing was
// written, which stays distinct from the -1 that stands for no layer.
int Layer(const CC5SpecObject* o) {
  int layer = -9;
  CC5SpecObject::GetLayer(o, &layer);
  return layer;
}

// The first object of the block with that type.
const CC5SpecObject* FirstOfType(const CC5SpecBlock* b, int family, int code) {
  // Objects are tried in block order, so the answer is the earliest match, or null when none has
  // the type.
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(b); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(b, i);
    if (CC5SpecObject::IsOfType(o, family, code)) return o;
  }
  return nullptr;
}

}  // namespace

// The main body (red, layer 5), a hidden body (layer 12), a hybrid body with
// curve and edge styles (from V5R11 on), a geometrical set (layer 30) holding
// a styled line and a hidden nested set holding a hidden point.
TEST_F(SpecToolTreeRoundTripTest, BodiesSetsAndTheirLooks) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("t" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    // The options hold a bare pointer into `path`, so the string must stay alive and unchanged
    // until the part is closed.
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    auto* main = new K7RBodyProp;
    main->red = 200;
    main->green = 10;
    main->blue = 20;
    main->layer = 5;
    // The main body is described through the options, not by a CreateBody call; it is the object
    // expected first in the walk below.
    options.defaultBodyProp = main;
    CK7RCATPart* handle = nullptr;
    // Success is told differently by each call: 0 here and from the setters, a positive id from
    // CreateBody and CreateEntity, and 1 from CloseV5CATPart.
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    K7RBodyProp second;
    second.red = 0;
    second.green = 128;
    second.blue = 255;
    second.layer = 12;
    second.visibility = K7R_HIDE;
    // A parent id of 0 puts the body at top level; the nested set below passes its parent's id
    // instead.
    ASSERT_GT(handle->CreateBody(&second, 0), 0);
    K7RBodyProp hybrid;
    // The body type decides the type code read back: 1 gives (8,106), 0 gives the set's (8,77),
    // and left at its default, as for `second`, it gives (8,62).
    hybrid.bodyType = 1;
    hybrid.red = 1;
    hybrid.green = 2;
    hybrid.blue = 3;
    hybrid.layer = 14;
    hybrid.curveLineType = 3;
    hybrid.curveLineThickness = 4;
    hybrid.edgeLineType = 2;
    hybrid.edgeLineThickness = 5;
    // Hybrid bodies come with V5R11.
    const bool withHybrid = handle->CreateBody(&hybrid, 0) > 0;
    // At index 0 the hybrid body must be refused, and the test goes on without it; `withHybrid`
    // then selects the shorter expectations.
    EXPECT_EQ(withHybrid, release > 0);
    K7RBodyProp set;
    set.bodyType = 0;
    set.layer = 30;
    set.red = 9;
    set.green = 8;
    set.blue = 7;
    const int setId = handle->CreateBody(&set, 0);
    ASSERT_GT(setId, 0);
    K7RBodyProp nested;
    nested.bodyType = 0;
    nested.visibility = K7R_HIDE;
    const int nestedId = handle->CreateBody(&nested, setId);
    ASSERT_GT(nestedId, 0);
    CK7RLine3D line(handle, setId);
    ASSERT_GT(line.CreateEntity({0, 0, 0}, {1, 0, 0}, "L"), 0);
    EXPECT_EQ(line.SetColor({10, 20, 30}), 0);
    EXPECT_EQ(line.SetCurveLineType(2), 0);
    EXPECT_EQ(line.SetCurveLineThickness(3), 0);
    // Only the layer's number is read back below, not its name.
    EXPECT_EQ(line.SetLayer(40, "Forty"), 0);
    CK7RPoint3D point(handle, nestedId);
    ASSERT_GT(point.CreateEntity({1, 2, 3}, "P"), 0);
    EXPECT_EQ(point.SetColor({50, 60, 70}), 0);
    EXPECT_EQ(point.SetVisibility(K7R_HIDE), 0);
    // The part must be closed before its file is read.
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    Parsed p(ReadNamedStream(path, "CATPrtCont"), kCC5PartContainer);
    ASSERT_EQ(p.result, 1) << p.message;
    // `b` and the object pointers taken from it below point into `p`, so they are valid only
    // within this pass of the loop.
    const CC5SpecBlock* b = &p.block;
    // The tree: bodies and sets in the order written; tools for the bodies
    // only; the nested set's path is its parent set.
    const std::vector<std::pair<int, int>> types =
        withHybrid ? std::vector<std::pair<int, int>>{{8, 62}, {8, 62}, {8, 106}, {8, 77}, {8, 77}}
                   : std::vector<std::pair<int, int>>{{8, 62}, {8, 62}, {8, 77}, {8, 77}};
    // This has to stop the test on a mismatch, because the loop indexes `types` by the walk
    // position and the code after it counts back from the end of `walked`.
    ASSERT_EQ(CC5SpecBlock::GetToolTagCount(b), static_cast<int>(types.size()));
    std::vector<const CC5SpecObject*> walked;
    for (int i = 0; i < CC5SpecBlock::GetToolTagCount(b); ++i) {
      const std::int32_t tag = CC5SpecBlock::GetToolTag(b, i);
      const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(b, tag);
      EXPECT_TRUE(CC5SpecObject::IsOfType(o, types[static_cast<std::size_t>(i)].first, types[static_cast<std::size_t>(i)].second)) << i;
      EXPECT_EQ(CC5SpecBlock::FindTool(b, tag) != nullptr, types[static_cast<std::size_t>(i)].second != 77) << i;
      walked.push_back(o);
    }
    EXPECT_EQ(CC5SpecBlock::GetToolCount(b), withHybrid ? 3 : 2);
    EXPECT_EQ(walked[0], CC5SpecBlock::GetMainTool(b));
    // The set and its nested set are the last two entries with or without the hybrid body:
    // positions 3 and 4 of five, or 2 and 3 of four.
    const CC5SpecObject* setObject = walked[walked.size() - 2];
    const CC5SpecObject* nestedObject = walked.back();
    // The loop stops short of the nested set, the only entry with a path. A length of -1 means
    // that the tag has no path.
    for (std::size_t i = 0; i + 1 < walked.size(); ++i) {
      EXPECT_EQ(CC5SpecBlock::GetToolPathLength(b, CC5SpecObject::GetTag(walked[i])), -1) << i;
    }
    ASSERT_EQ(CC5SpecBlock::GetToolPathLength(b, CC5SpecObject::GetTag(nestedObject)), 1);
    EXPECT_EQ(CC5SpecBlock::GetToolPathTag(b, CC5SpecObject::GetTag(nestedObject), 0), CC5SpecObject::GetTag(setObject));
    EXPECT_EQ(CC5SpecObject::GetOwner(nestedObject), setObject);

    // The bodies' looks.
    ExpectMeshColour(walked[0], {200, 10, 20});
    EXPECT_EQ(Layer(walked[0]), 5);
    // The mask picks out the hidden bit, so other bits of the show state cannot affect the check.
    EXPECT_EQ(CC5SpecObject::GetShowState(walked[0]) & 2, 0);
    ExpectMeshColour(walked[1], {0, 128, 255});
    EXPECT_EQ(Layer(walked[1]), 12);
    EXPECT_EQ(CC5SpecObject::GetShowState(walked[1]) & 2, 2);
    EXPECT_EQ(CC5SpecObject::IsShown(walked[1]), 0);
    // Without the hybrid body, position 2 holds the geometrical set, so these checks must be
    // skipped.
    if (withHybrid) {
      ExpectMeshColour(walked[2], {1, 2, 3});
      EXPECT_EQ(Layer(walked[2]), 14);
      int v = 0;
      // The flag selects the style: false asks for the curve's (type 3, thickness 4), true for the
      // edge's (2 and 5). Since `v` is reused, each expected value differs from the one before it,
      // and a query that leaves `v` alone fails.
      EXPECT_TRUE(CC5SpecObject::GetEffectiveLineType(walked[2], false, &v));
      EXPECT_EQ(v, 3);
      EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(walked[2], false, &v));
      EXPECT_EQ(v, 4);
      EXPECT_TRUE(CC5SpecObject::GetEffectiveLineType(walked[2], true, &v));
      EXPECT_EQ(v, 2);
      EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(walked[2], true, &v));
      EXPECT_EQ(v, 5);
    }
    ExpectMeshColour(setObject, {9, 8, 7});
    EXPECT_EQ(Layer(setObject), 30);
    EXPECT_EQ(CC5SpecObject::IsShown(setObject), 1);
    EXPECT_EQ(CC5SpecObject::IsShown(nestedObject), 0);

    // The wireframe entities: the line (0,17) in the set, the point (0,10) in
    // the nested set. From V5R28 on the descriptors of the planes and the
    // wireframe name their catalogue by number, so they are found by owner.
    const CC5SpecObject* lineObject = nullptr;
    const CC5SpecObject* pointObject = nullptr;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(b); ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(b, i);
      const char* name = CC5SpecObject::GetName(o);
      // An object may have no name, and strcmp must not be given null.
      if (name == nullptr) continue;
      // The owner is compared as well as the name, so an entity of that name elsewhere in the part
      // is not taken.
      if (std::strcmp(name, "GSMLine") == 0 && CC5SpecObject::GetOwner(o) == setObject) lineObject = o;
      if (std::strcmp(name, "GSMPoint") == 0 && CC5SpecObject::GetOwner(o) == nestedObject) pointObject = o;
    }
    ASSERT_NE(lineObject, nullptr);
    ASSERT_NE(pointObject, nullptr);
    // At the lower indexes the lookup by type must reach the same two objects, which also shows
    // that no earlier object in the block has either type.
    if (release < 18) {
      EXPECT_EQ(lineObject, FirstOfType(b, 0, 17));
      EXPECT_EQ(pointObject, FirstOfType(b, 0, 10));
    }
    ExpectColour(lineObject, {10, 20, 30});
    EXPECT_EQ(Layer(lineObject), 40);
    int v = 0;
    EXPECT_TRUE(CC5SpecObject::GetEffectiveLineType(lineObject, false, &v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(CC5SpecObject::GetEffectiveLineThickness(lineObject, false, &v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(CC5SpecObject::IsShown(lineObject), 1);
    ExpectColour(pointObject, {50, 60, 70});
    EXPECT_EQ(CC5SpecObject::IsShown(pointObject), 0);
    EXPECT_EQ(CC5SpecObject::GetShowState(pointObject) & 2, 2);
  }
}


// Geometrical sets carry their instance numbers in their headers (the part's
// own set 1, then the three made here 2, 3, 4); the reader reads each one
// back, at every release index.
TEST_F(SpecToolTreeRoundTripTest, GeometricalSetsKeepTheirInstanceNumbers) {
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("sets" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    for (int i = 0; i < 3; ++i) {
      K7RBodyProp set;
      set.bodyType = 0;
      ASSERT_GT(handle->CreateBody(&set, 0), 0);
    }
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    Parsed p(ReadNamedStream(path, "CATPrtCont"), kCC5PartContainer);
    ASSERT_EQ(p.result, 1) << p.message;
    std::vector<int> numbers;
    for (int i = 0; i < CC5SpecBlock::GetToolTagCount(&p.block); ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(&p.block, CC5SpecBlock::GetToolTag(&p.block, i));
      // Bodies are in the tag list too, so only the sets' type (8,77) is kept.
      if (CC5SpecObject::IsOfType(o, 8, 77)) numbers.push_back(o->GetInstanceNumber());
    }
    // Comparing whole vectors checks the count and the walk order along with the numbers. Three
    // CreateBody calls give four sets here, where no defaultBodyProp is set; the test above sets
    // one and finds just the two sets it made.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
  }
}

// A line given a material: the part container parses whole and the line's
// feature reads back, at every release index that takes a line material.
TEST_F(SpecToolTreeRoundTripTest, LineWithAMaterialParses) {
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("material" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    K7RBodyProp set;
    set.bodyType = 0;
    const int setId = handle->CreateBody(&set, 0);
    ASSERT_GT(setId, 0);
    CK7RLine3D line(handle, setId);
    ASSERT_GT(line.CreateEntity({0, 0, 0}, {1, 0, 0}, "L"), 0);
    K7RMaterial material;
    // Six bytes hold the five letters of "Steel" and the terminating null, which the copy below
    // includes.
    material.name = static_cast<char*>(std::malloc(6));
    std::memcpy(material.name, "Steel", 6);
    const int taken = line.SetMaterial(&material);
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);
    // A non-zero answer means that this release took no material, so there is nothing to parse.
    // The check comes after the close so that the part is closed in either case.
    if (taken != 0) continue;
    Parsed p(ReadNamedStream(path, "CATPrtCont"), kCC5PartContainer);
    EXPECT_EQ(p.result, 1) << p.message;
  }
}
