// Welds over hand-built product and weld blocks: the definition index, the
// "AwmType" table, the values and their defaults by the weld stream's
// version, surface states, the dash, the annotation name and activity, and
// the refusals of a weld outside the type table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5Weld.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

// Copies the text before releasing it, and turns a null into "(null)" so that a missing text fails
// a comparison instead of building a string from null. Only the local pointer is handed to the
// release, so the caller's variable keeps its old address and must not be read until another query
// refills it.
std::string Take(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  CC5FreeBuffer(&text);
  return s;
}

// Element 30 of the product block; its definition 500 in the weld block
// (found through the "CATSpecXMan" feature of link index 30).
struct Welds {
  SpecModel product{true, kCC5ProductContainer};
  SpecModel welds;
  CC5SpecObject* element = nullptr;
  CC5SpecObject* definition = nullptr;
  // Declared before node, which is given its address, so that node is destroyed first.
  CC5ProdApp app;
  CC5ProdAsm node;
  std::unordered_map<std::int32_t, std::int32_t> index;
  // The version goes to the weld block alone; the product block is built without it.
  explicit Welds(int version = 22) : welds(true, kCC5NoContainer, version) {
    element = product.Feature(30, 10, 31, nullptr, "Weld.1");
    SpecModel::Strings(element, "_UserAlias", {"Fillet weld"});
    definition = welds.Feature(500, 27, 2, nullptr, "CATAsdWeld");
    CC5SpecObject* manager = welds.Feature(400, 20, 2, nullptr, "CATSpecXMan");
    // The link index becomes the key and the extension's tag the value, so this manager yields the
    // pair 30 to 500.
    CC5SpecObject::SetLinkIndex(manager, 30);
    SpecModel::Objects(manager, "ListOfExtensions", {definition});
    // An extension of another type is not indexed.
    CC5SpecObject* other = welds.Feature(401, 20, 2, nullptr, "CATSpecXMan");
    CC5SpecObject::SetLinkIndex(other, 31);
    SpecModel::Objects(other, "ListOfExtensions", {welds.Feature(501, 27, 3, nullptr, "Other")});
    node.SetOwningReader(&app);
  }
  void Index() {
    // An error left by earlier work could make the index come back empty, so it is cleared before
    // indexing.
    CC5SetLastError(0);
    index = CC5IndexWeldDefinitions(welds.block);
  }
  // The weld receives the addresses of node and index, so it must not outlive this fixture.
  // Index() has to run first, or the tag leads to no definition. Attributes set on the definition
  // after Index() are still seen, since the index holds only tags.
  CC5WeldInside Weld(std::int32_t tag = 30) { return CC5WeldInside(product.block, tag, welds.block, &node, 0, 0, &index); }
};

}  // namespace

TEST(CC5WeldTest, DefinitionIndexAndTypeTable) {
  Welds w;
  w.Index();
  ASSERT_EQ(w.index.size(), 1U);
  EXPECT_EQ(w.index.at(30), 500);
  // Codes 11 to 17 give types 1 to 7 and codes 112 to 117 give types 9 to 14. Codes 118 and 0 give
  // 16, the type outside the table, yet the query still returns 1 because the attribute was read.
  const struct {
    int code, type;
  } rows[] = {{1, 0},   {11, 1},  {12, 2},  {13, 3},  {14, 4},  {15, 5},  {16, 6},  {17, 7},
              {101, 8}, {112, 9}, {113, 10}, {114, 11}, {115, 12}, {116, 13}, {117, 14}, {118, 16}, {0, 16}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    Welds each;
    SpecModel::Ints(each.definition, "AwmType", {r.code});
    each.Index();
    int type = -1;
    EXPECT_EQ(each.Weld().GetWeldType(type), 1);
    EXPECT_EQ(type, r.type);
  }
  // Starts at 0, a valid type, so that the 16 below proves a failed query writes its output too.
  int type = 0;
  EXPECT_EQ(w.Weld().GetWeldType(type), 0);  // no "AwmType"
  EXPECT_EQ(type, 16);
  EXPECT_EQ(w.Weld(31).GetWeldType(type), 0);  // no definition
  // The results tell the failures apart: 13 for an attribute holding text instead of integers, and
  // 4 when the index leads to tag 999, which the weld block does not hold.
  SpecModel::Strings(w.definition, "AwmType", {"12"});
  EXPECT_EQ(w.Weld().GetWeldType(type), 13);
  w.index[30] = 999;
  EXPECT_EQ(w.Weld().GetWeldType(type), 4);
  // A reader error 1002 leaves the index empty.
  CC5SetLastError(1002);
  // The same block gave one entry above, so the empty result comes from the error alone.
  EXPECT_TRUE(CC5IndexWeldDefinitions(w.welds.block).empty());
  CC5SetLastError(0);
}

TEST(CC5WeldTest, ValuesAndDefaultsByVersion) {
  // A value of -1.0 means that no default applies. Type 0 (code 1) shows the effect of the
  // version: its length defaults to 5.0 in version 22 but 3.0 in version 17. Preparation 0 removes
  // the width, angle and length that code 13 otherwise gets, and the surface state is 0 in the
  // rows of versions 17 and 18.
  const struct {
    int version, code, preparation;
    double width, angle, length;
    int state;
  } rows[] = {{22, 13, 1, 2.0, 45.0, 1.0, 3},   {22, 13, 0, -1.0, -1.0, -1.0, 3}, {22, 1, 1, -1.0, -1.0, 5.0, 3},
              {22, 16, 1, 2.0, 50.0, 3.0, 3},   {20, 112, 1, 2.0, 50.0, 1.0, 3},  {22, 11, 1, 4.0, -1.0, -1.0, 3},
              {18, 12, 1, -1.0, 45.0, -1.0, 0}, {17, 1, 1, -1.0, -1.0, 3.0, 0}};
  for (const auto& r : rows) {
    // Version 22 with code 13 is traced as 22013; the first two rows share that number and differ
    // in their preparation.
    SCOPED_TRACE(r.version * 1000 + r.code);
    Welds w(r.version);
    SpecModel::Ints(w.definition, "AwmType", {r.code});
    SpecModel::Ints(w.definition, "PreparationMode", {r.preparation});
    w.Index();
    CC5WeldValues v;
    EXPECT_EQ(w.Weld().GetWeldValues(v), 1);
    EXPECT_EQ(v.width, r.width);
    EXPECT_EQ(v.angle, r.angle);
    EXPECT_EQ(v.length, r.length);
    EXPECT_EQ(v.surfaceState, r.state);
    EXPECT_EQ(v.surfaceStateValue, -1.0);
  }
  // Version 18, type 1: the length goes to the type-1 length.
  Welds older(18);
  SpecModel::Ints(older.definition, "AwmType", {11});
  SpecModel::Reals(older.definition, "AwmLengthValue", {7.5});
  older.Index();
  CC5WeldValues v;
  EXPECT_EQ(older.Weld().GetWeldValues(v), 1);
  EXPECT_EQ(v.length, -1.0);
  EXPECT_EQ(v.olderLength1, 7.5);
  // Surface state 22 without a value: state 2, value 0.0; limits read.
  Welds w;
  SpecModel::Ints(w.definition, "AwmType", {13});
  SpecModel::Ints(w.definition, "AwmSurfState", {22});
  SpecModel::Reals(w.definition, "AwmFirstLim", {1.25});
  // The stored 6.0 must win over the default width of 2.0 that the table above gives for code 13.
  // The second limit has no attribute and reads 0.0.
  SpecModel::Reals(w.definition, "AwmWidthValue", {6.0});
  w.Index();
  EXPECT_EQ(w.Weld().GetWeldValues(v), 1);
  EXPECT_EQ(v.surfaceState, 2);
  EXPECT_EQ(v.surfaceStateValue, 0.0);
  EXPECT_EQ(v.firstLimit, 1.25);
  EXPECT_EQ(v.secondLimit, 0.0);
  EXPECT_EQ(v.width, 6.0);
  // Before version 17: refused.
  Welds oldest(16);
  SpecModel::Ints(oldest.definition, "AwmType", {13});
  oldest.Index();
  // Code 13 is inside the type table, so the version alone causes this refusal.
  EXPECT_EQ(oldest.Weld().GetWeldValues(v), 0);
}

TEST(CC5WeldTest, DashAnnotationActivityAndRefusals) {
  Welds w;
  SpecModel::Ints(w.definition, "AwmType", {12});
  SpecModel::Ints(w.definition, "AwmDashNumber", {4});
  SpecModel::Reals(w.definition, "AwmDashLength", {2.5});
  SpecModel::Ints(w.definition, "AwmActivity", {0});
  SpecModel::Links(w.definition, "AwmAnnotation", {77});
  SpecModel annotations(true, kCC5AnnotationContainer);
  annotations.Feature(77, 10, 31, nullptr, "3dccd85dccb211d394740004ac96129f.3");
  annotations.Feature(78, 10, 31, nullptr, "Plain note");
  // The app takes over the block, so its features are added beforehand. The weld reaches it
  // through node, whose owning reader is the app, and looks up the tag from "AwmAnnotation" there.
  w.app.AdoptBlock(kCC5ProdTolerancing, annotations.Release());
  w.Index();
  CC5WeldInside weld = w.Weld();
  CC5WeldDash d;
  EXPECT_EQ(weld.GetDash(d), 1);
  EXPECT_EQ(d.dashed, 1);
  EXPECT_EQ(d.dashNumber, 4);
  EXPECT_EQ(d.dashLength, 2.5);
  char* text = nullptr;
  EXPECT_EQ(weld.GetAnnotationName(text), 1);
  EXPECT_EQ(Take(text), "WeldSymbol.3");
  // The stored 0 means active, the reverse of what the attribute's name suggests.
  EXPECT_TRUE(weld.IsActive());
  EXPECT_EQ(weld.GetUserAlias(text), 1);
  EXPECT_EQ(Take(text), "Fillet weld");
  int shown = 0;
  EXPECT_EQ(weld.IsShown(shown), 1);
  EXPECT_EQ(shown, 1);
  // Without the attribute the mode follows the type: type 2 gives 1 here, and type 0 gives 0
  // further down.
  EXPECT_EQ(weld.GetPreparationMode(), 1);  // no "PreparationMode"
  int tag = 0;
  EXPECT_EQ(weld.GetTag(tag), 1);
  EXPECT_EQ(tag, 30);

  // A plain annotation name is copied; "AwmActivity" 1 is inactive.
  Welds plain;
  SpecModel::Ints(plain.definition, "AwmType", {1});
  SpecModel::Links(plain.definition, "AwmAnnotation", {78});
  SpecModel::Ints(plain.definition, "AwmActivity", {1});
  SpecModel annotations2(true, kCC5AnnotationContainer);
  annotations2.Feature(78, 10, 31, nullptr, "Plain note");
  plain.app.AdoptBlock(kCC5ProdTolerancing, annotations2.Release());
  plain.Index();
  EXPECT_EQ(plain.Weld().GetAnnotationName(text), 1);
  EXPECT_EQ(Take(text), "Plain note");
  EXPECT_FALSE(plain.Weld().IsActive());
  EXPECT_EQ(plain.Weld().GetPreparationMode(), 0);  // type 0
  EXPECT_EQ(plain.Weld().GetDash(d), 1);
  // The structure still holds the previous weld's dash, so these checks also show that 1 and 4
  // were overwritten.
  EXPECT_EQ(d.dashed, 0);
  EXPECT_EQ(d.dashNumber, 1);

  // A weld outside the type table refuses its queries with their defaults.
  Welds odd;
  SpecModel::Ints(odd.definition, "AwmType", {118});
  SpecModel::Links(odd.definition, "AwmAnnotation", {77});
  odd.Index();
  // The element keeps its alias and the definition its annotation link, so the refusals below come
  // from type 16 and not from absent data.
  CC5WeldInside refused = odd.Weld();
  EXPECT_EQ(refused.GetDash(d), 0);
  EXPECT_EQ(d.dashNumber, -1);
  EXPECT_EQ(d.dashLength, -1.0);
  EXPECT_EQ(refused.GetAnnotationName(text), 0);
  // The variable still held the address released by Take, so a refused query must reset it to
  // null.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(refused.IsShown(shown), 0);
  EXPECT_EQ(shown, -1);
  EXPECT_EQ(refused.GetUserAlias(text), 0);
  EXPECT_FALSE(refused.IsActive());
  CC5WeldValues v;
  EXPECT_EQ(refused.GetWeldValues(v), 0);
  EXPECT_EQ(v.width, -1.0);
  EXPECT_EQ(v.firstLimit, -1.0);
  EXPECT_EQ(v.surfaceState, 3);
  CC5AssemblyDisplay display;
  EXPECT_EQ(refused.GetDisplayProperties(display), 0);
  int kind = 0;
  EXPECT_EQ(refused.GetElementKind(kind), 0);
  EXPECT_EQ(kind, 1);

  // Annotation statuses: no "AwmAnnotation" 5; a link to tag 0 13; no
  // annotation block 13; an object not there 4.
  Welds statuses;
  SpecModel::Ints(statuses.definition, "AwmType", {12});
  statuses.Index();
  EXPECT_EQ(statuses.Weld().GetAnnotationName(text), 5);
  SpecModel::Links(statuses.definition, "AwmAnnotation", {0});
  // The link was added after indexing; no new index is needed because the definition's tag is
  // unchanged.
  EXPECT_EQ(statuses.Weld().GetAnnotationName(text), 13);
  Welds noBlock;
  SpecModel::Ints(noBlock.definition, "AwmType", {12});
  SpecModel::Links(noBlock.definition, "AwmAnnotation", {77});
  noBlock.Index();
  EXPECT_EQ(noBlock.Weld().GetAnnotationName(text), 13);
  SpecModel empty(true, kCC5AnnotationContainer);
  noBlock.app.AdoptBlock(kCC5ProdTolerancing, empty.Release());
  EXPECT_EQ(noBlock.Weld().GetAnnotationName(text), 4);
}
