// Scene products over hand-built scene data: the override mask of
// "OverloadedVisProp", new-scene and work-scene overrides against the
// component node's own values, the visual flag byte, the component found by
// link, the children by scene mode and a scene's root product.
#include <gtest/gtest.h>

#include <memory>

#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/features/CC5NamedView.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5Scene.h"
#include "reader/product/features/CC5SceneProduct.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

using Owned = std::unique_ptr<CC5SceneProduct>;

// A component node with its own visual values, named by own id 5.
void Dress(CC5ProdAsm& node) {
  // The id that the tests' "AssociatedProduct" links and link indexes of 5 resolve to; changing it
  // detaches every data object that expects this node.
  node.SetOwnId(5);
  // Twelve values, with the origin in the last three. The matrix is not the identity, so a
  // fallback to the node shows up in m[1] == 1 and m[11] == 30.
  const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
  node.SetPlacement(placement);
  const int rgb[3] = {200, 100, 50};
  node.SetColor(rgb);
  node.SetHasColor(1);
  node.SetTransparency(77);
  node.SetTransparencyKind(1);
  node.SetLineType(6);
  node.SetLineThickness(2);
  // Hidden and not pickable, so an answer of 1 from a scene product cannot have been read from
  // this node.
  node.SetShown(0);
  node.SetPickable(0);
}

// "VPAsm" of layout 27: colour at bytes 2..4, opacity 55 at 5, line type 4, thickness 3.
const std::vector<std::uint8_t> kFullAsm = {132, 27, 10, 20, 30, 55, 4, 3};

}  // namespace

TEST(CC5SceneProductTest, OverloadedVisPropGivesTheMask) {
  struct Row {
    int value;
    unsigned char mask;
  };
  // The rows fit this pattern: the low four bits count only when 16 is set, while 32 and 64 move
  // down to 16 and 32. So 88 = 64 + 16 + 8 gives 32 + 8 = 40, and 33 = 32 + 1 gives only 16
  // because 16 is missing. 255 stays 255, and the values outside 0..255 (256 and -1) give 0.
  const Row rows[] = {{17, 1},  {33, 16}, {255, 255}, {16, 0}, {0, 0},   {256, 0},
                      {88, 40}, {127, 63}, {-1, 0},   {31, 15}, {96, 48}};
  CC5ProdAsm node;
  Dress(node);
  for (const Row& row : rows) {
    // A fresh model per row, so each data object carries a single "OverloadedVisProp" and feature
    // tag 1 can be reused.
    SpecModel scenes(true, kCC5NewSceneContainer);
    CC5SpecObject* data = scenes.Feature(1, -1, 0, nullptr, "Data");
    SpecModel::Links(data, "AssociatedProduct", {5});
    SpecModel::Ints(data, "OverloadedVisProp", {row.value});
    CC5SceneProductInside product(nullptr, scenes.block, nullptr, &node, data, 2, nullptr);
    // 0xAA is 170, which no row expects, so a call that leaves the mask unwritten fails even in
    // the rows that expect 0.
    unsigned char mask = 0xAA;
    EXPECT_EQ(product.GetOverrideMask(mask), 1);
    EXPECT_EQ(mask, row.mask) << row.value;
    EXPECT_EQ(product.GetComponent(), &node) << row.value;
  }
}

// Three data objects against one node: one that overrides everything, one that overrides only the
// show state, and one whose link finds no component. The output variables are shared between them,
// so the later checks also prove that old values are overwritten.
TEST(CC5SceneProductTest, NewSceneOverridesAgainstTheComponent) {
  CC5ProdAsm node;
  Dress(node);
  SpecModel scenes(true, kCC5NewSceneContainer);
  // Everything overridden: "OverloadedVisProp" 255, "Position", activation 0, hidden.
  CC5SpecObject* all = scenes.Feature(1, -1, 0, nullptr, "All");
  SpecModel::Links(all, "AssociatedProduct", {5});
  SpecModel::Reals(all, "Position", {1, 0, 0, 0, 0, 1, 0, -1, 0, 7, 8, 9});
  SpecModel::Ints(all, "NodeActivation", {0});
  SpecModel::Ints(all, "OverloadedVisProp", {255});
  SpecModel::Record(all, "VPAsm", kFullAsm);
  SpecModel::Hide(all);
  SpecModel::Ints(all, "RootNode", {1});
  // The last argument, the component, is null here, so the product has to find the node itself
  // through the link to id 5.
  CC5SceneProductInside a(nullptr, scenes.block, nullptr, &node, all, 2, nullptr);
  double m[12] = {};
  EXPECT_EQ(a.GetPlacement(m), 1);
  const double expected[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 7, 8, 9};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(m[k], expected[k]) << k;
  int rgb[3] = {};
  EXPECT_EQ(a.GetColor(rgb), 1);
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_EQ(rgb[2], 30);
  int value = -1;
  unsigned char kind = 9;
  EXPECT_EQ(a.GetTransparency(value, kind), 1);
  // The record holds opacity and the getter answers transparency: 255 - 55 = 200. The node's own
  // value would be 77.
  EXPECT_EQ(value, 200);
  EXPECT_EQ(kind, 0);  // a plain record (2) sets no kind
  int type = -1, thickness = -1;
  EXPECT_EQ(a.GetLineType(type), 1);
  // Type 4 and thickness 3 come from the record; the node has 6 and 2.
  EXPECT_EQ(type, 4);
  EXPECT_EQ(a.GetLineThickness(thickness), 1);
  EXPECT_EQ(thickness, 3);
  unsigned char shown = 9, pickable = 9, active = 9;
  EXPECT_EQ(a.IsShown(shown), 1);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(a.IsPickable(pickable), 1);
  // The node is not pickable, so this 1 is the scene's answer: hiding the data object clears the
  // show state and leaves picking alone.
  EXPECT_EQ(pickable, 1);
  EXPECT_EQ(a.IsActive(active), 1);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(a.IsRoot(), 1);
  // The flag byte is byte 1 of the "VPAsm" record, the one that also selects its layout.
  EXPECT_EQ(a.GetVisualFlagByte(), 27);

  // "OverloadedVisProp" 33: shown from the scene, colour from the node (flag
  // byte 27 by default), no "Position", no "NodeActivation".
  CC5SpecObject* few = scenes.Feature(2, -1, 0, nullptr, "Few");
  SpecModel::Links(few, "AssociatedProduct", {5});
  SpecModel::Ints(few, "OverloadedVisProp", {33});
  CC5SceneProductInside b(nullptr, scenes.block, nullptr, &node, few, 3, nullptr);
  EXPECT_EQ(b.GetPlacement(m), 1);
  // m still holds the first product's "Position", where m[1] is 0 and m[11] is 9, so these values
  // show that the node's placement was really copied in.
  EXPECT_EQ(m[1], 1);
  EXPECT_EQ(m[11], 30);
  EXPECT_EQ(b.GetColor(rgb), 1);
  EXPECT_EQ(rgb[0], 200);
  EXPECT_EQ(rgb[2], 50);
  EXPECT_EQ(b.GetTransparency(value, kind), 1);
  // A value taken from the node is passed on as it is, without the 255 - x step used for a record,
  // and the node's kind comes with it.
  EXPECT_EQ(value, 77);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(b.GetLineType(type), 1);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(b.GetLineThickness(thickness), 1);
  EXPECT_EQ(thickness, 2);
  EXPECT_EQ(b.IsShown(shown), 1);
  EXPECT_EQ(shown, 1);  // no show state: (1, 1)
  EXPECT_EQ(b.IsPickable(pickable), 1);
  EXPECT_EQ(pickable, 0);  // from the node
  EXPECT_EQ(b.IsActive(active), 1);
  // A missing "NodeActivation" means active.
  EXPECT_EQ(active, 1);

  // A link to no component: every node query refuses with its default.
  CC5SpecObject* lost = scenes.Feature(3, -1, 0, nullptr, "Lost");
  SpecModel::Links(lost, "AssociatedProduct", {0});
  // The node is supplied, yet link 0 does not match its id 5, so there is no fallback to it.
  CC5SceneProductInside c(nullptr, scenes.block, nullptr, &node, lost, 2, nullptr);
  EXPECT_EQ(c.GetComponent(), nullptr);
  EXPECT_EQ(c.GetColor(rgb), 0);
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(c.IsShown(shown), 0);
  EXPECT_EQ(shown, 1);
  // Activation does not depend on the component, so the status stays 1 where colour and show state
  // answer 0.
  EXPECT_EQ(c.IsActive(active), 1);
  // An invalid non-null pointer, used only to prove that a refused call resets the output to null;
  // it must never be dereferenced.
  CC5Product* facade = reinterpret_cast<CC5Product*>(1);
  EXPECT_EQ(c.GetProduct(facade), 0);
  EXPECT_EQ(facade, nullptr);
}

// Work scene data lives in the products block and is read in mode 1. The component comes from a
// link index instead of "AssociatedProduct", and the placement from "_Position" on a bag in
// "_BagRepsList" instead of from the data object itself.
TEST(CC5SceneProductTest, WorkSceneOverrides) {
  CC5ProdAsm node;
  Dress(node);
  SpecModel products(true, kCC5WorkSceneProdContainer);
  // Component by link index; a bag with a position, activated with empty text and a rep.
  CC5SpecObject* rep = products.Feature(20, -1, 0, nullptr, "Rep");
  CC5SpecObject* bag = products.Feature(21, -1, 0, nullptr, "Bag");
  SpecModel::Reals(bag, "_Position", {1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6});
  SpecModel::Property(bag, "InSceneActivated", 0);
  SpecModel::Objects(bag, "_Reps", {rep});
  CC5SpecObject* data = products.Feature(22, -1, 0, nullptr, "Data");
  CC5SpecObject::SetLinkIndex(data, 5);
  SpecModel::Objects(data, "_BagRepsList", {bag});
  // Byte 1 is the flag byte, here 2. With no colour bytes in this layout the opacity moves up from
  // byte 5 to byte 2.
  SpecModel::Record(data, "VPAsm", {0, 2, 155});  // opacity only, no colour
  SpecModel::Record(data, "VPGlobal", {0, 2, 0});  // not pickable
  CC5SceneProductInside a(nullptr, nullptr, products.block, &node, data, 1, nullptr);
  ASSERT_EQ(a.GetComponent(), &node);
  unsigned char mask = 0;
  a.GetOverrideMask(mask);
  EXPECT_EQ(mask, 255);
  double m[12] = {};
  a.GetPlacement(m);
  EXPECT_EQ(m[9], 4);
  EXPECT_EQ(m[11], 6);
  int rgb[3] = {};
  // Status 1 does not promise a usable colour: callers must also check for -1 components.
  EXPECT_EQ(a.GetColor(rgb), 1);
  EXPECT_EQ(rgb[0], -1);  // flagged, but the record has no colour
  EXPECT_EQ(rgb[2], -1);
  int value = -1;
  unsigned char kind = 9;
  a.GetTransparency(value, kind);
  // 255 - 155 = 100, by the same inversion as in new scenes.
  EXPECT_EQ(value, 100);
  unsigned char shown = 9, pickable = 9, active = 9;
  a.IsShown(shown);
  a.IsPickable(pickable);
  a.IsActive(active);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(pickable, 0);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(a.GetVisualFlagByte(), 2);
  CC5Product* facade = nullptr;
  EXPECT_EQ(a.GetProduct(facade), 1);
  EXPECT_NE(facade, nullptr);
  // The facade belongs to the caller and has to be deleted here.
  delete facade;

  // No "VPAsm": visual flag byte 0, so nothing comes from the node either.
  CC5SpecObject* plain = products.Feature(23, -1, 0, nullptr, "Plain");
  CC5SpecObject::SetLinkIndex(plain, 5);
  CC5SceneProductInside b(nullptr, nullptr, products.block, &node, plain, 1, nullptr);
  b.GetOverrideMask(mask);
  EXPECT_EQ(mask, 0);
  // Without a record the default depends on the kind of scene: 0 here, 27 for a new scene. That is
  // why the new scene above could fall back to the node's colour and this product cannot.
  EXPECT_EQ(b.GetVisualFlagByte(), 0);
  EXPECT_EQ(b.GetColor(rgb), 1);
  EXPECT_EQ(rgb[0], -1);
  b.GetTransparency(value, kind);
  // Neither the node's 77 nor the 100 left from the previous product.
  EXPECT_EQ(value, 0);
  int type = -1;
  b.GetLineType(type);
  EXPECT_EQ(type, 0);
  b.GetLineThickness(type);
  EXPECT_EQ(type, 0);
  // The show state is not governed by the visual flag byte, so it still falls back to the node.
  b.IsShown(shown);
  EXPECT_EQ(shown, 0);  // the node's
  b.IsActive(active);
  EXPECT_EQ(active, 1);
}

// Where the children come from depends on the mode, the root flag and whether there is a data
// object. The statuses for an index past the end differ as well, so each source gets its own
// product.
TEST(CC5SceneProductTest, ChildrenByMode) {
  CC5ProdAsm node, first, second;
  Dress(node);
  first.SetOwnId(7);
  second.SetOwnId(8);
  node.AddChild(&first);
  node.AddChild(&second);
  SpecModel scenes(true, kCC5NewSceneContainer);
  CC5SpecObject* toFirst = scenes.Feature(1, -1, 0, nullptr, "ToFirst");
  SpecModel::Links(toFirst, "AssociatedProduct", {7});
  CC5SpecObject* toNothing = scenes.Feature(2, -1, 0, nullptr, "ToNothing");
  // Link 0 names no product. This entry separates counting list entries (3) from counting entries
  // that name a product (2).
  SpecModel::Links(toNothing, "AssociatedProduct", {0});
  CC5SpecObject* toSecond = scenes.Feature(3, -1, 0, nullptr, "ToSecond");
  SpecModel::Links(toSecond, "AssociatedProduct", {8});
  CC5SpecObject* root = scenes.Feature(4, -1, 0, nullptr, "Root");
  SpecModel::Links(root, "AssociatedProduct", {5});
  SpecModel::Objects(root, "ChildPrdData", {toFirst, toNothing, toSecond});

  // Mode 3: the entries that name a product.
  CC5SceneProductInside listed(nullptr, scenes.block, nullptr, &node, root, 3, nullptr);
  int n = -1;
  EXPECT_EQ(listed.GetChildCount(n), 1);
  EXPECT_EQ(n, 2);
  CC5SceneProduct* raw = nullptr;
  EXPECT_EQ(listed.GetChild(1, raw), 1);
  // Each child returned is owned by the caller. It is wrapped at once because raw is overwritten
  // by the next GetChild call.
  Owned child(raw);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(static_cast<CC5SceneProductInside*>(child.get())->GetComponent(), nullptr);  // 8: not indexed
  // In mode 3 an index equal to the count answers 1 with a null child, so the pointer must be
  // tested and not only the status. Modes 1 and 2 answer 0 for the same case below.
  EXPECT_EQ(listed.GetChild(2, raw), 1);
  EXPECT_EQ(raw, nullptr);

  // Mode 2 with the root flag: the node's children, matched to the entries.
  CC5SpecObject* flagged = scenes.Feature(5, -1, 0, nullptr, "Flagged");
  SpecModel::Links(flagged, "AssociatedProduct", {5});
  SpecModel::Ints(flagged, "RootNode", {1});
  // Only one entry for two node children: the count of 2 below can therefore come only from the
  // node.
  SpecModel::Objects(flagged, "ChildPrdData", {toFirst});
  CC5SceneProductInside rooted(nullptr, scenes.block, nullptr, &node, flagged, 2, nullptr);
  EXPECT_EQ(rooted.GetChildCount(n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rooted.GetChild(0, raw), 1);
  Owned matched(raw);
  ASSERT_NE(matched, nullptr);
  auto* m = static_cast<CC5SceneProductInside*>(matched.get());
  // The node's child 0 has own id 7, and the entry linking 7 supplies its data object.
  EXPECT_EQ(m->GetComponent(), &first);
  EXPECT_EQ(m->IsRoot(), 1);
  EXPECT_EQ(rooted.GetChild(1, raw), 1);
  Owned unmatched(raw);
  ASSERT_NE(unmatched, nullptr);
  auto* u = static_cast<CC5SceneProductInside*>(unmatched.get());
  // Own id 8 has no entry, yet the child is still made, with its component set and no data object.
  EXPECT_EQ(u->GetComponent(), &second);
  // The root flag is handed down to both children, matched or not.
  EXPECT_EQ(u->IsRoot(), 1);
  // A child without a data object lists the node's children.
  EXPECT_EQ(u->GetChildCount(n), 1);
  // The component second has no children of its own.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(rooted.GetChild(2, raw), 0);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(rooted.GetChild(-1, raw), 0);
  // The child whose own id is the last tag examined without a match: 0.
  second.SetOwnId(7);
  CC5SpecObject* unnamed = scenes.Feature(6, -1, 0, nullptr, "Unnamed");
  SpecModel::Links(unnamed, "AssociatedProduct", {5});
  SpecModel::Ints(unnamed, "RootNode", {1});
  SpecModel::Objects(unnamed, "ChildPrdData", {toNothing});
  CC5SceneProductInside zero(nullptr, scenes.block, nullptr, &node, unnamed, 2, nullptr);
  // Child 0 now has own id 0, equal to the tag 0 of the only entry, which names nothing. The call
  // is refused, whereas id 8 against a last tag of 7 still produced a child above.
  first.SetOwnId(0);
  EXPECT_EQ(zero.GetChild(0, raw), 0);
  EXPECT_EQ(raw, nullptr);

  // Without a data object, mode 2: the component's children.
  CC5SceneProductInside bare(nullptr, scenes.block, nullptr, &node, nullptr, 2, &node);
  EXPECT_EQ(bare.GetChildCount(n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(bare.GetChild(1, raw), 1);
  Owned second2(raw);
  ASSERT_NE(second2, nullptr);
  EXPECT_EQ(static_cast<CC5SceneProductInside*>(second2.get())->GetComponent(), &second);
  EXPECT_EQ(bare.GetChild(2, raw), 0);
  // Mode 1 takes its children from the data object alone, so without one the component's two
  // children are not used.
  CC5SceneProductInside bareWork(nullptr, nullptr, nullptr, &node, nullptr, 1, &node);
  EXPECT_EQ(bareWork.GetChild(0, raw), 0);

  // Mode 1: the "_Component" list.
  SpecModel products(true, kCC5WorkSceneProdContainer);
  CC5SpecObject* w1 = products.Feature(30, -1, 0, nullptr, "W1");
  CC5SpecObject* w2 = products.Feature(31, -1, 0, nullptr, "W2");
  CC5SpecObject* top = products.Feature(32, -1, 0, nullptr, "Top");
  SpecModel::Objects(top, "_Component", {w1, w2});
  CC5SceneProductInside work(nullptr, nullptr, products.block, &node, top, 1, nullptr);
  EXPECT_EQ(work.GetChildCount(n), 1);
  EXPECT_EQ(n, 2);
  // The entries W1 and W2 carry no link index; a work scene child is made all the same.
  EXPECT_EQ(work.GetChild(1, raw), 1);
  Owned w(raw);
  EXPECT_NE(w, nullptr);
  EXPECT_EQ(work.GetChild(2, raw), 0);
  CC5SceneProductInside leaf(nullptr, nullptr, products.block, &node, w1, 1, nullptr);
  // No "_Component" list gives status 0 and a count of 0, unlike the childless component above,
  // which answers 1.
  EXPECT_EQ(leaf.GetChildCount(n), 0);
  EXPECT_EQ(n, 0);
}

// Follows the path from manager to scene to root product. New scenes reach their product through
// "ScenePrdData", work scenes through a "SceneRoot" link into the products block.
TEST(CC5SceneProductTest, SceneRootProducts) {
  CC5ProdAsm node;
  Dress(node);
  SpecModel newScenes(true, kCC5NewSceneContainer);
  SpecModel workScenes(true, kCC5WorkSceneContainer);
  SpecModel workProducts(true, kCC5WorkSceneProdContainer);
  CC5SpecObject* data = newScenes.Feature(1, -1, 0, nullptr, "Data");
  SpecModel::Links(data, "AssociatedProduct", {5});
  SpecModel::Ints(data, "OverloadedVisProp", {17});
  CC5SpecObject* scene = newScenes.Feature(2, 31, 2, nullptr, "CATNewSceneFeat");
  SpecModel::Ints(scene, "SceneMode", {7});  // mode 0, yet GetMode answers 1
  SpecModel::Objects(scene, "ScenePrdData", {data});
  CC5SpecObject* camera = newScenes.Feature(5, -1, 0, nullptr, "Camera.1");
  SpecModel::Objects(scene, "SceneCamera", {camera});
  // No "ScenePrdData", so this scene exists but has no root product.
  CC5SpecObject* empty = newScenes.Feature(3, 31, 2, nullptr, "CATNewSceneFeat");
  SpecModel::Ints(empty, "SceneMode", {0});
  CC5SpecObject* modeTwo = newScenes.Feature(4, 31, 2, nullptr, "CATNewSceneFeat");
  // "SceneMode" 0 is read as mode 2, in which the data's mask value 17 is honoured and gives 1.
  SpecModel::Ints(modeTwo, "SceneMode", {0});
  SpecModel::Objects(modeTwo, "ScenePrdData", {data});
  CC5SpecObject* workData = workProducts.Feature(40, -1, 0, nullptr, "WorkData");
  CC5SpecObject::SetLinkIndex(workData, 5);
  CC5SpecObject* work = workScenes.Feature(10, 30, 1, nullptr, "Scene.1");
  SpecModel::Links(work, "SceneRoot", {40});
  CC5SpecObject* dangling = workScenes.Feature(11, 30, 1, nullptr, "Scene.2");
  // Tag 41 does not exist in the products block, so the root product is refused.
  SpecModel::Links(dangling, "SceneRoot", {41});
  CC5ScenesManagerInside manager(nullptr, newScenes.block, workScenes.block, workProducts.block, &node);
  int n = 0;
  // The count has to come first: it builds the list that GetScene reads. The five are the three
  // new scene features and the two work scenes; the data and camera features are not counted.
  manager.GetSceneCount(n);
  ASSERT_EQ(n, 5);
  struct Row {
    int index, status;
    bool made;
    unsigned char mask;
    bool component;
  };
  // Scene 0 has mode 0: its product reads no overrides and finds no component.
  const Row rows[] = {{0, 1, true, 0, false}, {1, 0, false, 0, false}, {2, 1, true, 1, true},
                      {3, 1, true, 0, true}, {4, 0, false, 0, false}};
  for (const Row& row : rows) {
    CC5Scene* s = nullptr;
    ASSERT_EQ(manager.GetScene(row.index, s), 1);
    // GetRootProduct must overwrite this value even when it refuses, because the pointer is handed
    // to an owner that would delete it.
    CC5SceneProduct* raw = reinterpret_cast<CC5SceneProduct*>(1);
    EXPECT_EQ(s->GetRootProduct(raw), row.status) << row.index;
    Owned product(raw);
    EXPECT_EQ(product != nullptr, row.made) << row.index;
    CC5NamedView* view = reinterpret_cast<CC5NamedView*>(1);
    EXPECT_EQ(s->GetCamera(view), row.index == 0 ? 1 : 0) << row.index;
    std::unique_ptr<CC5NamedView> ownedView(view);
    EXPECT_EQ(view != nullptr, row.index == 0) << row.index;
    if (product != nullptr) {
      unsigned char mask = 0xAA;
      product->GetOverrideMask(mask);
      EXPECT_EQ(mask, row.mask) << row.index;
      EXPECT_EQ(static_cast<CC5SceneProductInside*>(product.get())->GetComponent(), row.component ? &node : nullptr) << row.index;
    }
    // The scene goes first: product and ownedView are destroyed only at the end of the loop body,
    // so their destructors must not need the scene.
    delete s;
  }
}
