// Section planes over hand-built section and simulation-list blocks: the
// factory's count and index (other features between the sections), the
// position of exactly 12 doubles, the grid values and the auto filter, the
// modes, names, selection texts and tag orders, the result list with its
// coordinates and display values, and the statuses 0/1/4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Reader.h"
#include "reader/product/features/CC5SectionPlane.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

// A link record whose bytes 2..17 are id (16 bytes) and that names tag.
CUtByteBlock* ContainerLink(const unsigned char id[16], std::int32_t tag, int length = 29) {
  auto* r = new CUtByteBlock(length);
  std::memset(r->array->data, 0, static_cast<std::size_t>(length));
  r->array->data[0] = 17;
  std::memcpy(r->array->data + 2, id, static_cast<std::size_t>(std::min(16, length - 2)));
  if (length >= 29) std::memcpy(r->array->data + 25, &tag, 4);
  r->length = length;
  return r;
}

struct Sections {
  SpecModel sections{true, kCC5SectionPlaneContainer};
  SpecModel simList{true, kCC5SimListContainer};
  unsigned char id[16];
  Sections() {
    for (int i = 0; i < 16; ++i) id[i] = static_cast<unsigned char>(0xA0 + i);
  }
  CC5SectionPlaneFactoryInside Factory() { return {sections.block, {id, 16}, simList.block}; }
  std::unique_ptr<CC5SectionPlane> Plane(int index) {
    CC5SectionPlane* plane = nullptr;
    EXPECT_EQ(Factory().GetSectionPlane(index, plane), 1);
    return std::unique_ptr<CC5SectionPlane>(plane);
  }
};

}  // namespace

// Only (13, 13) features count; the index walks them in block order.
TEST(CC5SectionPlaneTest, FactoryCountsSectionFeaturesOnly) {
  Sections s;
  CC5SectionPlaneFactoryInside empty = s.Factory();
  int count = -1;
  EXPECT_EQ(empty.GetSectionPlaneCount(count), 1);
  EXPECT_EQ(count, 0);
  CC5SectionPlane* plane = reinterpret_cast<CC5SectionPlane*>(1);
  EXPECT_EQ(empty.GetSectionPlane(0, plane), 0);
  EXPECT_EQ(plane, nullptr);
  s.sections.Feature(1, 13, 13, nullptr, "Section.1");
  s.sections.Feature(2, 13, 14, nullptr, "SECTION_RESULT");
  s.sections.Feature(3, 10, 31, nullptr, "Other");
  s.sections.Feature(4, 13, 13, nullptr, "Section.2");
  CC5SectionPlaneFactoryInside factory = s.Factory();
  EXPECT_EQ(factory.GetSectionPlaneCount(count), 1);
  EXPECT_EQ(count, 2);
  for (int index : {-1, 2}) {
    EXPECT_EQ(factory.GetSectionPlane(index, plane), 0);
    EXPECT_EQ(plane, nullptr);
  }
  const char* name = nullptr;
  EXPECT_EQ(s.Plane(1)->GetName(name), 4);  // no result: 4, the feature's name
  EXPECT_STREQ(name, "Section.2");
  CC5SectionPlaneFactoryInside none(nullptr, {}, nullptr);
  EXPECT_EQ(none.GetSectionPlaneCount(count), 4);
  EXPECT_EQ(none.GetSectionPlane(0, plane), 4);
}

// "SectionPlanePos" of exactly 12 doubles: axes 0..8, origin 9..11; 9, 11
// or 13 values leave all zeros; size and modes by index.
TEST(CC5SectionPlaneTest, PositionSizeAndModes) {
  for (int n : {12, 11, 9, 13}) {
    SCOPED_TRACE(n);
    Sections s;
    CC5SpecObject* f = s.sections.Feature(1, 13, 13, nullptr, "Section.1");
    auto* values = new CC5SpecValDouble;
    for (int i = 0; i < n; ++i) CC5SpecValDouble::Append(values, 1.0 + i);
    SpecModel::Attribute(f, "SectionPlanePos", values);
    SpecModel::Reals(f, "SectionPlaneHeight", {250.0});
    SpecModel::Reals(f, "SectionPlaneWidth", {120.5});
    SpecModel::Ints(f, "SectionPlaneModes", {7, 1, 2, 0});
    auto plane = s.Plane(0);
    double origin[3] = {9, 9, 9}, axes[9];
    EXPECT_EQ(plane->GetPosition(origin, axes), 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(axes[i], n == 12 ? 1.0 + i : 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(origin[i], n == 12 ? 10.0 + i : 0.0);
    double h = 0, w = 0, t = -1;
    EXPECT_EQ(plane->GetHeight(h), 1);
    EXPECT_EQ(plane->GetWidth(w), 1);
    EXPECT_EQ(plane->GetThickness(t), 1);
    EXPECT_EQ(h, 250.0);
    EXPECT_EQ(w, 120.5);
    EXPECT_EQ(t, 0.0);
    int m1 = 0, m3 = 0, m2 = 0;
    EXPECT_EQ(plane->GetPlaneMode1(m1), 1);
    EXPECT_EQ(plane->GetPlaneMode3(m3), 1);
    EXPECT_EQ(m1, 1);
    EXPECT_EQ(m3, 0);
    EXPECT_EQ(plane->GetPlaneMode2(m2), 4);  // no result
    EXPECT_EQ(m2, 2);
  }
}

// The result: its name over the feature's unless "SECTION_RESULT"; the
// freeze mode 3; the result and grid modes; window and clash from
// "ResultVisuMode"; the grid values of exactly 5 doubles.
TEST(CC5SectionPlaneTest, ResultModesAndGrid) {
  const struct {
    const char* resultName;
    const char* name;
    int visu, window, clash;
    int resultMode, gridMode;
    std::vector<double> grid;
    int mode, style, autoFilter;
    double height, width;
  } cases[] = {
      {"Cut.1", "Cut.1", 1, 1, 0, 1, 1, {1.0, 1.0, 1.0, 20.0, 30.0}, 1, 1, 1, 20.0, 30.0},
      {"SECTION_RESULT", "Section.1", 11, 1, 1, 1, 1, {2.9, -1.7, 1.0000001, 5.0, 6.0}, 2, -1, 0, 5.0, 6.0},
      {"Cut.2", "Cut.2", 10, 0, 1, 1, 1, {1.0, 1.0, 1.0, 20.0}, 0, 0, 0, 100.0, 100.0},
      {"Cut.3", "Cut.3", 0, 0, 0, 0, -1, {1.0, 1.0, 1.0, 20.0, 30.0}, 0, 0, 0, 100.0, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resultName);
    Sections s;
    CC5SpecObject* f = s.sections.Feature(1, 13, 13, nullptr, "Section.1");
    CC5SpecObject* r = s.sections.Feature(2, 13, 14, nullptr, c.resultName);
    SpecModel::Objects(f, "SectionResult", {r});
    SpecModel::Ints(f, "SectionPlaneModes", {0, 0, 2, 0});
    SpecModel::Ints(r, "FreezeMode", {1});
    SpecModel::Ints(r, "ResultVisuMode", {c.visu});
    SpecModel::Ints(r, "SectionResultModes", {0, 1, c.resultMode});
    auto* grid = new CC5SpecValDouble;
    for (double v : c.grid) CC5SpecValDouble::Append(grid, v);
    SpecModel::Attribute(r, "GridValues", grid);
    auto plane = s.Plane(0);
    const char* name = nullptr;
    EXPECT_EQ(plane->GetName(name), 1);
    EXPECT_STREQ(name, c.name);
    int m = 0, on = 0;
    EXPECT_EQ(plane->GetPlaneMode2(m), 1);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(plane->GetResultWindow(on), 1);
    EXPECT_EQ(on, c.window);
    EXPECT_EQ(plane->GetClashDetection(on), 1);
    EXPECT_EQ(on, c.clash);
    EXPECT_EQ(plane->GetResultMode(m), 1);
    EXPECT_EQ(m, c.resultMode);
    EXPECT_EQ(plane->GetGridMode(m), 1);
    EXPECT_EQ(m, c.gridMode);
    int mode = 9, style = 9, autoFilter = 9;
    double height = 0, width = 0;
    EXPECT_EQ(plane->GetGrid(mode, style, autoFilter, height, width), 1);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(autoFilter, c.autoFilter);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(width, c.width);
  }
}

// Selections: an object list's first "explicit_in" links ("1 product",
// "3 products", "No selection"); a link into the simulation list (name and
// instance number, own links then nested lists depth first); a link into
// another container or a record shorter than 18 bytes: 1 with nothing.
TEST(CC5SectionPlaneTest, Selections) {
  for (int links : {1, 3, 0}) {
    SCOPED_TRACE(links);
    Sections s;
    CC5SpecObject* f = s.sections.Feature(1, 13, 13);
    CC5SpecObject* list = s.sections.Feature(2, -1, 0);
    CC5SpecAttribute* in = SpecModel::Attribute(list, "explicit_in", nullptr);
    for (int k = 0; k < links; ++k) in->AddLink(SpecModel::LinkRecord(100 + k));
    SpecModel::Objects(f, "SectionPlaneList", {list});
    char* text = nullptr;
    int count = -1;
    int* tags = nullptr;
    EXPECT_EQ(s.Plane(0)->GetSelection(text, count, tags), 1);
    EXPECT_STREQ(text, links == 1 ? "1 product" : links == 3 ? "3 products" : "No selection");
    EXPECT_EQ(count, links);
    for (int k = 0; k < links; ++k) EXPECT_EQ(tags[k], 100 + k);
    if (links == 0) {
      EXPECT_EQ(tags, nullptr);
    }
    CC5FreeBuffer(&text);
    CC5FreeBuffer(&tags);
  }
  const struct {
    bool sameContainer;
    int length;
    const char* text;
    int count;
  } links[] = {{true, 29, "Selection.4", 4}, {false, 29, nullptr, 0}, {true, 17, nullptr, 0}};
  for (const auto& c : links) {
    SCOPED_TRACE(c.length * 10 + c.sameContainer);
    Sections s;
    CC5SpecObject* f = s.sections.Feature(1, 13, 13);
    // Selection.4 links 7; its nested list links 8 and 9 and holds a list linking 10.
    CC5SpecObject* selection = s.simList.Feature(50, -1, 0, nullptr, "Selection");
    CC5SpecObject::SetInstanceNumber(selection, 4);
    CC5SpecObject* nested = s.simList.Feature(51, -1, 0);
    CC5SpecObject* deeper = s.simList.Feature(52, -1, 0);
    SpecModel::Links(selection, "explicit_in", {7});
    SpecModel::Links(nested, "explicit_in", {8, 9});
    SpecModel::Links(deeper, "explicit_in", {10});
    SpecModel::Objects(nested, "links_list", {deeper});
    SpecModel::Objects(selection, "links_list", {nested});
    unsigned char other[16];
    std::memcpy(other, s.id, 16);
    other[15] ^= 1;
    CC5SpecAttribute* a = SpecModel::Attribute(f, "SectionPlaneList", new CC5SpecValSpecObject);
    a->AddLink(ContainerLink(c.sameContainer ? s.id : other, 50, c.length));
    char* text = nullptr;
    int count = -1;
    int* tags = nullptr;
    EXPECT_EQ(s.Plane(0)->GetSelection(text, count, tags), 1);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(count, c.count);
    if (c.count == 4) {
      const int expected[] = {7, 8, 9, 10};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(tags[k], expected[k]);
    }
    CC5FreeBuffer(&text);
    CC5FreeBuffer(&tags);
  }
  // A missing attribute or value: 4.
  Sections s;
  s.sections.Feature(1, 13, 13);
  char* text = nullptr;
  int count = 0;
  int* tags = nullptr;
  EXPECT_EQ(s.Plane(0)->GetSelection(text, count, tags), 4);
  CC5SpecObject* f = s.sections.Feature(2, 13, 13);
  SpecModel::Attribute(f, "SectionPlaneList", nullptr);
  EXPECT_EQ(s.Plane(1)->GetSelection(text, count, tags), 4);
  EXPECT_EQ(text, nullptr);
}

// The result list: count, product tags from "InterfPathElem2", coordinates
// (n from value 2, values 3..) and display values; an index equal to the
// count gives 1 with the defaults.
TEST(CC5SectionPlaneTest, ResultList) {
  Sections s;
  CC5SpecObject* f = s.sections.Feature(1, 13, 13, nullptr, "Section.1");
  CC5SpecObject* r = s.sections.Feature(2, 13, 14, nullptr, "SECTION_RESULT");
  CC5SpecObject* e0 = s.sections.Feature(3, -1, 0);
  CC5SpecObject* e1 = s.sections.Feature(4, -1, 0);
  SpecModel::Objects(f, "SectionResult", {r});
  SpecModel::Links(e0, "InterfPathElem2", {33, 34});
  SpecModel::Reals(e0, "InterfCoord", {0.0, 0.0, 3.0, 1.5, 2.5, 3.5});
  SpecModel::Reals(e1, "InterfCoord", {0.0, 0.0, 9.0, 1.0});  // more than it holds
  SpecModel::Hide(e1);
  auto plane = s.Plane(0);
  int n = 0;
  EXPECT_EQ(plane->GetResultCount(n), 4);  // no "SectionResultList" yet
  SpecModel::Objects(r, "SectionResultList", {e0, e1});
  EXPECT_EQ(plane->GetResultCount(n), 1);
  EXPECT_EQ(n, 2);
  int tag = 0;
  EXPECT_EQ(plane->GetResultProductTag(0, tag), 1);
  EXPECT_EQ(tag, 33);
  EXPECT_EQ(plane->GetResultProductTag(1, tag), 4);
  EXPECT_EQ(plane->GetResultProductTag(2, tag), 1);
  EXPECT_EQ(tag, -1);
  double* values = nullptr;
  EXPECT_EQ(plane->GetResultCoordinates(0, n, values), 1);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(values[2], 3.5);
  CC5FreeBuffer(&values);
  EXPECT_EQ(plane->GetResultCoordinates(1, n, values), 4);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(plane->GetResultCoordinates(2, n, values), 1);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(values, nullptr);
  CC5SectionResultDisplay d;
  EXPECT_EQ(plane->GetResultDisplayProperties(2, d), 1);
  EXPECT_EQ(d.fillRed, 210);
  EXPECT_EQ(d.fillBlue, 255);
  EXPECT_EQ(d.shown, 1);
  EXPECT_EQ(plane->GetResultDisplayProperties(1, d), 1);
  EXPECT_EQ(d.shown, 0);
  EXPECT_EQ(d.lineType, 1);
  EXPECT_EQ(d.lineRed, 255);
  CC5SectionPlaneDisplay pd;
  EXPECT_EQ(plane->GetDisplayProperties(pd), 1);
  EXPECT_STREQ(pd.planeName, "Section.1");
  EXPECT_STREQ(pd.resultName, "SECTION_RESULT");
  EXPECT_EQ(pd.planeShown, 1);
  EXPECT_EQ(pd.resultLineType, 1);
  EXPECT_EQ(pd.resultFillRed, -1);  // no mesh record
  // A feature gone from the block: 4 everywhere.
  CC5SectionPlaneInside gone(s.sections.block, 999, {}, nullptr);
  double h = 1.0;
  EXPECT_EQ(gone.GetHeight(h), 4);
  EXPECT_EQ(h, 0.0);
}
