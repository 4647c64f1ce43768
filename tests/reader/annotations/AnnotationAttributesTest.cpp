// The common annotation attributes: the anchor table and the "AnchorPos"
// rule, positions, the text style, construction names, the view axis, the
// view of an annotation, associations, the drawing standard, the application
// mode, TTRS and components.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSApplicationModeInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::RealsOf;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Building a std::string from a null pointer is undefined, so null becomes a readable marker. It
// also keeps a null result apart from an empty one in the comparisons.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// An annotation feature (tag 30) whose drawing object (tag 102, of the drawing
// type code) lies in a dress-up (101) of a drawing view (100).
struct Annotated {
  // Builds the chain from the top down, because Feature takes the owner as a pointer and the owner
  // has to exist first. The drawing type code selects the anchor rule under test, and the early
  // type decides which kind of annotation the feature is.
  explicit Annotated(int drawingCode = 200, const char* early = "CATTPSText") {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(102, 15, drawingCode, dressUp, "DrwText");
    feature = p.features.DataObject(30, early);
    // This link is how the feature in the part container reaches its drawing object: by tag 102,
    // not by pointer. Features built without the block stand for an annotation without a drawing
    // object.
    SpecModel::Block(feature, "AnnotBloc", LinkTags({102}));
  }
  // Each call builds a new object, so anything one call has collected or remembered is not carried
  // into the next. The object points into p and must not outlive this struct.
  std::unique_ptr<CC5TPSAppInside> App(CC5SpecObject* set = nullptr) {
    return std::make_unique<CC5TPSAppInside>(feature, &p.part, p.features.block, p.drawing.block, p.part.GetDocProp(),
                                             nullptr, nullptr, set);
  }
  PartModel p;
  CC5SpecObject* view;
  CC5SpecObject* dressUp;
  CC5SpecObject* drawing;
  CC5SpecObject* feature;
};

}  // namespace

TEST(AnnotationAttributes, AnchorByHorizontalAndVerticalAnchors) {
  // Rows are the horizontal anchor and columns the vertical one, which amounts to 3 * h + 3 - v.
  // For example h = 1, v = 2 gives 3 + 3 - 2 = 4.
  const int table[3][3] = {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}};
  // Both loops go one step past the table at each end, so 9 of the 25 pairs hit it and the other
  // 16 have to give anchor 1.
  for (int h = -1; h <= 3; ++h) {
    for (int v = -1; v <= 3; ++v) {
      Annotated a;
      SpecModel::Ints(a.drawing, "HorzAnchor", {h});
      SpecModel::Ints(a.drawing, "VertAnchor", {v});
      // Only X is written. The missing Y reads as -1.0, which differs from the 0.0 that the next
      // test expects for x when there is no drawing object at all.
      SpecModel::Reals(a.drawing, "AnnPositionX", {12.5});
      std::int32_t anchor = 0, kind = 0;
      double x = 0, y = 0;
      EXPECT_EQ(a.App()->GetPositionAndAnchorKind(&anchor, &x, &y, &kind), 1);
      const bool inTable = h >= 0 && h <= 2 && v >= 0 && v <= 2;
      EXPECT_EQ(anchor, inTable ? table[h][v] : 1) << h << " " << v;
      EXPECT_EQ(kind, -1);
      EXPECT_EQ(x, 12.5);
      EXPECT_EQ(y, -1.0);
    }
  }
  // Both missing read as 0: anchor 3.
  Annotated a;
  std::int32_t anchor = 0;
  double x = 0, y = 0;
  EXPECT_EQ(a.App()->GetPosition(&anchor, &x, &y), 1);
  EXPECT_EQ(anchor, 3);
}

TEST(AnnotationAttributes, AnchorPosOfTheDrawingTypeCodes) {
  // For codes 191, 192 and 238, values 21 to 29 give the anchor as value - 20 with kind 2, so 25
  // gives 5. The neighbours 20 and 30, and 0, fall back to anchor 1 with kind 0. With no
  // "AnchorPos" the anchor is 1 and the kind -1.
  const struct {
    int code;
    int anchorPos;  // -1 none
    std::int32_t anchor, kind;
  } rows[] = {{191, 25, 5, 2}, {192, 21, 1, 2}, {238, 29, 9, 2}, {191, 30, 1, 0}, {192, 20, 1, 0},
              {238, -1, 1, -1}, {191, 0, 1, 0}, {200, 25, 3, -1}};
  for (const auto& r : rows) {
    Annotated a(r.code);
    if (r.anchorPos >= 0) SpecModel::Ints(a.drawing, "AnchorPos", {r.anchorPos});
    // The anchor pair is not read for these codes.
    SpecModel::Ints(a.drawing, "HorzAnchor", {2});
    std::int32_t anchor = 0, kind = 0;
    double x = 0, y = 0;
    EXPECT_EQ(a.App()->GetPositionAndAnchorKind(&anchor, &x, &y, &kind), 1);
    // Code 200 ignores "AnchorPos" and uses the anchor pair: horizontal 2 with the missing
    // vertical read as 0 gives table entry [2][0], which is 9.
    EXPECT_EQ(anchor, r.code == 200 ? 9 : r.anchor) << r.code << " " << r.anchorPos;
    EXPECT_EQ(kind, r.kind) << r.code << " " << r.anchorPos;
  }
  // Without drawing object: 4 with the presets.
  PartModel p;
  CC5SpecObject* f = p.features.DataObject(30, "CATTPSText");
  CC5TPSAppInside app(f, &p.part, p.features.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
  std::int32_t anchor = 0, kind = 0;
  // The outputs start at 5 so that the 0.0 expected below shows they are reset even when the
  // answer is 4.
  double x = 5, y = 5;
  EXPECT_EQ(app.GetPositionAndAnchorKind(&anchor, &x, &y, &kind), 4);
  EXPECT_EQ(anchor, 1);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(app.GetPosition(&anchor, &x, &y), 4);
}

TEST(AnnotationAttributes, TextStyle) {
  // The colour is taken from the upper three bytes and the lowest is dropped: 0x11223344 gives
  // 0x11, 0x22, 0x33, and 255 gives black. Scoring 1, 2 and 3 set underline, strike and overline;
  // 4 or no value sets none, and noScoring suppresses it. The width ratio is 100 in the rows for
  // releases 13 and 30 and 0 for 12.
  const struct {
    int release;
    int scoring;  // -1 none
    int noScoring;
    std::int32_t color;
    double widthRatio;
    int underline, strike, over;
    int r, g, b;
  } rows[] = {
      {13, 1, 0, 0x11223344, 100.0, 1, 0, 0, 0x11, 0x22, 0x33}, {12, 2, 0, 255, 0.0, 0, 1, 0, 0, 0, 0},
      {30, 3, 0, -1, 100.0, 0, 0, 1, 255, 255, 255},            {13, 1, 1, 0x01000000, 100.0, 0, 0, 0, 1, 0, 0},
      {13, 4, 0, 0x00000100, 100.0, 0, 0, 0, 0, 0, 1},          {13, -1, 0, 0, 100.0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    Annotated a;
    // The release is read from the file context, so it has to be set before GetTextStyle runs.
    a.p.part.GetFileContext()->CgmLevel = r.release;
    CC5SpecObject* style = a.p.drawing.Feature(103, 15, 300, a.drawing);
    SpecModel::Objects(a.drawing, "TextStyle", {style});
    SpecModel::Reals(style, "CharHeight", {3.5});
    SpecModel::Ints(style, "Bold", {1});
    SpecModel::Strings(style, "PoliceName", {"SSS1"});
    SpecModel::Ints(style, "Color", {r.color});
    // The scoring belongs to the drawing object itself, while height, weight, font and colour sit
    // on the style object that "TextStyle" refers to.
    if (r.scoring >= 0) SpecModel::Ints(a.drawing, "GlobalTextScoring", {r.scoring});
    CC5TPSTextStyle s;
    // The fields are filled with odd values beforehand to show what the call resets. Underline,
    // Justification, Slant and ParameterFlag have to be overwritten; Subscript has to keep its 1.
    s.Underline = 7;
    s.Justification = 5;
    s.Slant = 2.0;
    s.ParameterFlag = 3;
    s.Subscript = 1;
    EXPECT_EQ(a.App()->GetTextStyle(&s, r.noScoring), 1);
    EXPECT_EQ(s.WidthRatio, r.widthRatio) << r.release;
    EXPECT_EQ(s.CharHeight, 3.5);
    EXPECT_EQ(s.Bold, 1);
    // "Italic" was never written to the style, and a missing integer comes back as -1 instead of
    // 0.
    EXPECT_EQ(s.Italic, -1);
    EXPECT_EQ(Str(s.FontName), "SSS1");
    ASSERT_NE(s.Color, nullptr);
    EXPECT_EQ(s.Color[0], r.r);
    EXPECT_EQ(s.Color[1], r.g);
    EXPECT_EQ(s.Color[2], r.b);
    EXPECT_EQ(s.Underline, r.underline);
    EXPECT_EQ(s.Strikethrough, r.strike);
    EXPECT_EQ(s.Overline, r.over);
    EXPECT_EQ(s.Justification, 0);
    EXPECT_EQ(s.Slant, 0.0);
    EXPECT_EQ(s.ParameterFlag, 0);
    EXPECT_EQ(s.Subscript, 1);
  }
  // Without "TextStyle" object: 4, the cleared fields cleared.
  Annotated a;
  CC5TPSTextStyle s;
  s.Underline = 1;
  EXPECT_EQ(a.App()->GetTextStyle(&s, 0), 4);
  EXPECT_EQ(s.Underline, 0);
  EXPECT_EQ(s.FontName, nullptr);
}

TEST(AnnotationAttributes, ConstructionNames) {
  // The prefix has to be exactly 32 characters followed by a dot. With the extra "x" in the last
  // row it has 33, and the name comes back unchanged.
  const std::string id = "0123456789abcdef0123456789abcdef";
  // The key runs from the prefix to the next dot, and the rest is kept: "ElementsThread.1.7" swaps
  // the key and keeps ".1.7". A name with nothing after the key stays as it is. The space in
  // "TorusPoint .2" is part of the table key, so the spelling without it is not translated.
  const struct {
    std::string name;
    std::string display;
  } rows[] = {
      {id + ".ConePoint.3", "Cone Apex.3"},
      {id + ".ExtendedCylinder.5", "Extended Cylinder.5"},
      {id + ".TorusPoint .2", "Torus Center Point.2"},
      {id + ".RefCirclingCylinder.1", "Circling Cylinder.1"},
      {id + ".CirclingCylinder.1", "Circling Cylinder.1"},
      {id + ".ElementsThread.1.7", "Geometrical Representation of Thread.1.7"},
      // The key must match a table key whole.
      {id + ".C.3", id + ".C.3"},
      {id + ".Cone.3", id + ".Cone.3"},
      {id + ".TorusPoint.2", id + ".TorusPoint.2"},
      {id + ".ConePoint", id + ".ConePoint"},
      {"x" + id + ".ConePoint.3", "x" + id + ".ConePoint.3"},
  };
  for (const auto& r : rows) {
    PartModel p;
    CC5SpecObject* f = p.features.Feature(30, 34, 22);
    SpecModel::Strings(f, "Name", {r.name.c_str()});
    CC5TPSAppInside app(f, &p.part, p.features.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
    Text out;
    EXPECT_EQ(app.GetConstructionName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display);
  }
  // The value's kind when it is no string list, 0 without a value.
  const struct {
    // Kind 5 writes no attribute at all, and kind 4 writes a string list without strings; both
    // have to answer 0. In every row the output text stays null, so a result of 1 alone does not
    // promise a name.
    int kind;
    int result;
  } kinds[] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {5, 0}};
  for (const auto& k : kinds) {
    PartModel p;
    CC5SpecObject* f = p.features.Feature(30, 34, 22);
    if (k.kind == 0) SpecModel::Ints(f, "Name", {1});
    if (k.kind == 1) SpecModel::Reals(f, "Name", {1.0});
    if (k.kind == 3) SpecModel::Objects(f, "Name", {f});
    if (k.kind == 4) SpecModel::Strings(f, "Name", {});
    CC5TPSAppInside app(f, &p.part, p.features.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
    Text out;
    EXPECT_EQ(app.GetConstructionName(&out.p), k.result) << k.kind;
    EXPECT_EQ(out.p, nullptr);
  }
  const char* name = nullptr;
  // A null key or a length of 0 answers 0. Any other key here answers 1 even when the table has no
  // entry for it, so the caller has to test the name as well.
  EXPECT_EQ(CC5LookupConstructionName(nullptr, 3, &name), 0);
  EXPECT_EQ(CC5LookupConstructionName("Curve", 0, &name), 0);
  EXPECT_EQ(CC5LookupConstructionName("C", 1, &name), 1);
  EXPECT_EQ(name, nullptr);
  // The length limits the comparison: only the first 5 characters of "Curves" count, and they
  // match the key "Curve".
  EXPECT_EQ(CC5LookupConstructionName("Curves", 5, &name), 1);
  EXPECT_EQ(Str(name), "Curve");
  Text even;
  char odd[8];
  // Characters at even positions go into the returned string and those at odd positions into the
  // caller's buffer: "AaBbC" splits into "ABC" and "ab". The buffer needs room for half the input
  // plus the terminator.
  even.p = CC5SplitAlternateBytes("AaBbC", odd);
  EXPECT_EQ(Str(even.p), "ABC");
  EXPECT_EQ(std::string(odd), "ab");
}

TEST(AnnotationAttributes, ViewAxis) {
  enum Shape { kNoAnnotBloc, kZeroSum, kNaNSum, kFound, kWrongOwner, kNoAxis, kNoDataBloc, kIntDataBloc };
  // The normal is a cross product that is not scaled to length 1. From (4, 5, 6) and (7, 8, 9) it
  // is (45 - 48, 42 - 36, 32 - 35) = (-3, 6, -3); (1, 2, 3) and (4, 5, 6) give the same. The first
  // three rows answer 1 with a zero normal, so a result of 1 does not prove that an axis was
  // found.
  const struct {
    Shape shape;
    int result;
    double n0, n1, n2;
  } rows[] = {{kNoAnnotBloc, 1, 0, 0, 0}, {kZeroSum, 1, 0, 0, 0}, {kNaNSum, 1, 0, 0, 0}, {kFound, 1, -3, 6, -3},
              {kWrongOwner, 4, 0, 0, 0},  {kNoAxis, 4, 0, 0, 0},  {kNoDataBloc, 5, 0, 0, 0}, {kIntDataBloc, 0, 0, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.shape));
    PartModel p;
    CC5SpecObject* view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    CC5SpecObject* dressUp = p.drawing.Feature(101, 15, 13, view, r.shape == kWrongOwner ? "DrwDressUp2" : "DrwDressUp");
    p.drawing.Feature(102, 15, 200, dressUp);
    CC5SpecObject* f = p.features.DataObject(30, "CATTPSText");
    if (r.shape != kNoAnnotBloc) {
      annot_test::BlockData d;
      d.links = {102};
      // The sum of the block's reals decides whether the axis is looked up. 1.0 and -1.0 cancel to
      // zero and NaN is treated the same way; 0.5 lets the search go on.
      d.reals = r.shape == kZeroSum ? std::vector<double>{1.0, -1.0} : r.shape == kNaNSum ? std::vector<double>{NAN}
                                                                                          : std::vector<double>{0.5};
      SpecModel::Block(f, "AnnotBloc", d);
    }
    CC5SpecObject* axis = p.drawing.Feature(104, 12, 11, view);
    if (r.shape != kNoAxis) SpecModel::Objects(view, "AbsoluteAxis", {axis});
    if (r.shape == kIntDataBloc) SpecModel::Ints(axis, "DataBloc", {1, 2, 3, 4, 5, 6});
    if (r.shape != kNoDataBloc && r.shape != kIntDataBloc) SpecModel::Reals(axis, "DataBloc", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    CC5TPSAppInside app(f, &p.part, p.features.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
    // The nines show that the normal is cleared on every path, including those that answer 0, 4 or
    // 5.
    double sum = 9, normal[3] = {9, 9, 9};
    EXPECT_EQ(app.GetViewAxis(&sum, normal), r.result);
    EXPECT_EQ(normal[0], r.n0);
    EXPECT_EQ(normal[1], r.n1);
    EXPECT_EQ(normal[2], r.n2);
  }
  CC5TPSAppInside none(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  double sum = 0, normal[3];
  EXPECT_EQ(none.GetViewAxis(&sum, normal), 4);
}

TEST(AnnotationAttributes, ViewOfAnAnnotationOncePerSet) {
  // View 20 links to another drawing view, while 21 and 22 both link to view 100, where the
  // annotation lies. The search goes in order and takes 21. When 20 has an empty "ViewBloc" the
  // search ends there with -1 and never reaches 21.
  const struct {
    const char* what;
    bool firstViewUsable;
    bool underDressUp;
    std::int32_t expected;
  } rows[] = {{"found", true, true, 21}, {"a view without link stops the search", false, true, -1},
              {"not under a dress-up", true, false, -1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Annotated a;
    a.p.features.DataObject(10, "CATTPSSet", "Set");
    CC5SpecObject* other = a.p.drawing.Feature(110, 15, 16);
    CC5SpecObject* first = a.p.features.DataObject(20, "CATTPSView");
    SpecModel::Block(first, "ViewBloc", r.firstViewUsable ? LinkTags({110}) : annot_test::BlockData{});
    SpecModel::Block(a.p.features.DataObject(21, "CATTPSView"), "ViewBloc", LinkTags({100}));
    SpecModel::Block(a.p.features.DataObject(22, "CATTPSView"), "ViewBloc", LinkTags({100}));
    // Moves the drawing object directly under the view. It still lies in view 100, but the
    // dress-up between them is gone, and the lookup then gives -1.
    if (!r.underDressUp) CC5SpecObject::SetOwner(a.drawing, a.view);
    (void)other;
    EXPECT_EQ(a.App()->FindViewTag(a.drawing), r.expected);
    CC5TPSSetInside* s = a.p.part.CreateAnnotationSet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FindViewTagOf(30), r.expected);
    // The set is asked twice because the repeated answer has to equal the first, also when that
    // answer was -1.
    EXPECT_EQ(s->FindViewTagOf(30), r.expected);
  }
  CC5TPSAppInside none(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(none.FindViewTag(nullptr), -1);
}

TEST(AnnotationAttributes, AssociatedAnnotation) {
  // The result code does not tell whether an object was made: 4 comes back with one for a view or
  // a text, and without one for an unknown type or a missing attribute. Callers have to test the
  // pointer.
  const struct {
    const char* target;  // early type of object 40; null: no attribute
    int result;
    bool made;
  } rows[] = {{"CATMmrTTRS", 1, false}, {"CATTPSView", 4, true}, {"CATTPSText", 4, true},
              {"Unknown", 4, false},    {nullptr, 4, false}};
  for (const auto& r : rows) {
    Annotated a;
    if (r.target != nullptr) {
      a.p.features.DataObject(40, r.target);
      // The lookup takes two steps: "AssocPos" on the drawing object names a position object,
      // whose "PositionnalReference" links by tag to object 40 in the part container.
      CC5SpecObject* position = a.p.drawing.Feature(105, 15, 400, a.drawing);
      SpecModel::Links(position, "PositionnalReference", {40});
      SpecModel::Objects(a.drawing, "AssocPos", {position});
    }
    CC5TPSShape* out = nullptr;
    EXPECT_EQ(a.App()->GetAssociatedAnnotation("AssocPos", &out, nullptr), r.result) << Str(r.target);
    EXPECT_EQ(out != nullptr, r.made) << Str(r.target);
    delete out;
    EXPECT_EQ(a.App()->GetAssociatedAnnotation(nullptr, &out, nullptr), 4);
  }
}

TEST(AnnotationAttributes, DrawingStandardOfAnAnnotation) {
  // The order of the values matters, because the set-up below uses >= to add one more piece from
  // each stage to the next. A new shape has to go where its pieces fit.
  enum Shape { kNoContainer, kNoFeatures, kNoStandard, kNoAttribute, kNoValue, kFound };
  // The two getters disagree on purpose: without a standard object the parent name answers 4 but
  // the version answers 1 with value 0. Only a missing container makes both answer 0.
  const struct {
    Shape shape;
    int parent, version;
    const char* parentText;
    std::int32_t versionValue;
  } rows[] = {{kNoContainer, 0, 0, nullptr, 0}, {kNoFeatures, 4, 1, nullptr, 0}, {kNoStandard, 4, 1, nullptr, 0},
              {kNoAttribute, 0, 1, nullptr, 0}, {kNoValue, 1, 1, nullptr, 0},   {kFound, 1, 1, "ISO", 3}};
  for (const auto& r : rows) {
    PartModel p;
    CC5SpecObject* f = p.features.DataObject(30, "CATTPSText");
    if (r.shape >= kNoStandard) p.drawing.Feature(1, 15, 13, nullptr, "DrwDressUp");
    CC5SpecObject* standard = r.shape >= kNoAttribute ? p.drawing.Feature(2, 15, 99, nullptr, "DrwStandard") : nullptr;
    if (r.shape == kNoValue) {
      // A null value creates the attribute without content. Both getters then answer 1, with a
      // null text and version 0.
      SpecModel::Attribute(standard, "ParentName", nullptr);
      SpecModel::Attribute(standard, "Version", nullptr);
    }
    if (r.shape == kFound) {
      SpecModel::Strings(standard, "ParentName", {"ISO"});
      SpecModel::Ints(standard, "Version", {3});
    }
    CC5TPSAppInside app(f, &p.part, p.features.block, r.shape == kNoContainer ? nullptr : p.drawing.block,
                        p.part.GetDocProp(), nullptr, nullptr, nullptr);
    Text parent;
    std::int32_t version = -1;
    EXPECT_EQ(app.GetDrwStandardParentName(&parent.p), r.parent) << r.shape;
    EXPECT_EQ(Str(parent.p), Str(r.parentText));
    EXPECT_EQ(app.GetDrwStandardVersion(&version), r.version) << r.shape;
    EXPECT_EQ(version, r.versionValue);
  }
  // The set's "StandardVersion": integer 0 only when the block holds one.
  const struct {
    bool block;
    std::vector<std::int32_t> ints;
    std::int32_t value;
  } versions[] = {{false, {}, 0}, {true, {}, 0}, {true, {6, 1}, 6}};
  for (const auto& v : versions) {
    PartModel p;
    CC5SpecObject* set = p.features.DataObject(10, "CATTPSSet");
    if (v.block) SpecModel::Block(set, "StandardVersion", IntsOf(v.ints));
    // The annotation feature is null here; the set alone is enough for GetStandardVersion. It
    // answers 1 in each row, so a value of 0 can also mean that nothing was stored.
    CC5TPSAppInside app(nullptr, &p.part, p.features.block, p.drawing.block, nullptr, nullptr, nullptr, set);
    std::int32_t out = -1;
    EXPECT_EQ(app.GetStandardVersion(&out), 1);
    EXPECT_EQ(out, v.value);
  }
}

TEST(AnnotationAttributes, ApplicationMode) {
  // "DefAnnotBloc" holds the mode value first and the mode selector second: a selector of 0 gives
  // mode 1 and 4 gives mode 2. With a single integer there is no selector and so no mode. A value
  // of 9 is reported as -1 although the call answers 1. Getters that do not apply to the current
  // mode answer 19.
  const struct {
    const char* what;
    bool isBlock;
    std::vector<std::int32_t> isInts;
    bool defBlock;
    std::vector<std::int32_t> defInts;
    int result;
    bool made;
    int mode;  // GetMode result 0 -> -1
    int modeValueResult;
    std::int32_t modeValue;
    int parameterResult;
    int countResult;
  } rows[] = {
      {"no IsADefAnnotBloc", false, {}, false, {}, 1, false, 0, 0, 0, 0, 0},
      {"IsADefAnnotBloc without integers", true, {}, false, {}, 0, false, 0, 0, 0, 0, 0},
      {"not a default annotation", true, {0}, true, {3, 0}, 1, false, 0, 0, 0, 0, 0},
      {"no DefAnnotBloc", true, {1}, false, {}, 1, false, 0, 0, 0, 0, 0},
      {"one integer: no mode", true, {1}, true, {3}, 1, true, -1, 19, -1, 19, 19},
      {"mode 1, value 3", true, {1}, true, {3, 0}, 1, true, 1, 1, 3, 19, 19},
      {"mode 1, value 9", true, {1}, true, {9, 0}, 1, true, 1, 1, -1, 19, 19},
      {"mode 1, value 8 without reference", true, {1}, true, {8, 0}, 1, true, 1, 1, 8, 0, 19},
      {"mode 2 without TTRSBloc", true, {1}, true, {0, 4}, 1, true, 2, 19, -1, 19, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    PartModel p;
    CC5SpecObject* f = p.features.DataObject(30, "CATTPSText");
    if (r.isBlock) SpecModel::Block(f, "IsADefAnnotBloc", IntsOf(r.isInts));
    if (r.defBlock) SpecModel::Block(f, "DefAnnotBloc", IntsOf(r.defInts));
    CC5TPSAppInside app(f, &p.part, p.features.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
    // The pointer starts as a non-null dummy that is never followed. The rows without a mode can
    // therefore pass only if the call sets it to null itself.
    CC5TPSAnnotApplicationMode* mode = reinterpret_cast<CC5TPSAnnotApplicationMode*>(&p);
    EXPECT_EQ(app.GetApplicationMode(&mode), r.result);
    ASSERT_EQ(mode != nullptr, r.made);
    if (mode == nullptr) continue;
    std::unique_ptr<CC5TPSAnnotApplicationMode> owned(mode);
    std::int32_t m = -7;
    // When there is no mode, GetMode answers 0 and leaves the output alone, so the starting -7 has
    // to survive.
    EXPECT_EQ(mode->GetMode(&m), r.mode == -1 ? 0 : 1);
    EXPECT_EQ(m, r.mode == -1 ? -7 : r.mode);
    std::int32_t value = 0;
    EXPECT_EQ(mode->GetModeValue(&value), r.modeValueResult);
    EXPECT_EQ(value, r.modeValue);
    CC5Parameter* parameter = nullptr;
    EXPECT_EQ(mode->GetParameter(&parameter), r.parameterResult);
    std::int32_t count = -1;
    EXPECT_EQ(mode->GetUserSurfaceCount(&count), r.countResult);
    EXPECT_EQ(count, 0);
    CC5UserSurface* surface = nullptr;
    EXPECT_EQ(mode->GetUserSurface(0, &surface), r.mode == 2 ? 0 : 19);
  }
  CC5TPSAppInside none(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  CC5TPSAnnotApplicationMode* mode = nullptr;
  EXPECT_EQ(none.GetApplicationMode(&mode), 4);
}

TEST(AnnotationAttributes, UserSurfacesAndComponents) {
  PartModel p;
  SpecModel& a = p.features;
  CC5SpecObject* f = a.DataObject(30, "CATTPSText");
  // 42 is not a TTRS and 99 does not exist. Both count as references, yet neither gets into the
  // tag list.
  SpecModel::Block(f, "TTRSBloc", Refs({40, 41, 42, 99}));
  CC5SpecObject* t = a.DataObject(40, "CATMmrTTRS");
  a.DataObject(41, "CATMmrTTRS");
  a.DataObject(42, "CATMmrRGE");
  SpecModel::Block(t, "Components", Refs({50, 51}));
  CC5SpecObject* c0 = a.DataObject(50, "CATMmrRGE");
  CC5SpecObject* c1 = a.DataObject(51, "CATMmrRGE");
  SpecModel::Block(c0, "AgregatedGeom", Refs({700}));
  SpecModel::Block(c1, "ReferencedGeom", Refs({701}));
  a.Feature(700, 34, 15);
  a.Feature(701, 8, 1);
  CC5TPSAppInside app(f, &p.part, a.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
  // n references on the filling call, the list's length afterwards.
  EXPECT_EQ(app.CollectUserSurfaces(1), 4);
  // The first call counted the 4 references it went through; from now on the list is filled and
  // its length, 2, comes back. Code that needs the number of surfaces must not rely on the filling
  // call.
  EXPECT_EQ(app.CollectUserSurfaces(1), 2);
  EXPECT_EQ(app.CollectUserSurfaces(0), 1);
  EXPECT_EQ(app.GetTTRSTags(), (std::vector<std::int32_t>{40, 41}));
  CC5UserSurface* surface = nullptr;
  EXPECT_EQ(app.GetUserSurface(-1, &surface, 1), 0);
  // The valid indexes are 0 and 1. The indexes just outside, -1 and 2, answer 0 and leave the
  // surface null.
  EXPECT_EQ(app.GetUserSurface(2, &surface, 1), 0);
  EXPECT_EQ(surface, nullptr);
  // A user surface on the TTRS object of each tag.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(app.GetUserSurface(i, &surface, 1), 1);
    std::unique_ptr<CC5UserSurface> owned(surface);
    auto* inside = dynamic_cast<CC5UserSurfaceInside*>(surface);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(CC5SpecObject::GetTag(inside->GetTTRSObject()), 40 + i);
    EXPECT_TRUE(inside->IsPart());
  }

  EXPECT_EQ(app.CollectComponents(), 2);
  EXPECT_EQ(app.GetComponentTags(), (std::vector<std::int32_t>{50, 51}));
  EXPECT_EQ(app.CollectComponents(), 2);
  std::int32_t cell = -1;
  // Component 0 reaches its geometry through "AgregatedGeom" and gets 25. Component 1 has only
  // "ReferencedGeom", to an object of another type, and gets 0, as do the indexes outside the
  // list.
  EXPECT_EQ(app.GetComponentCellTag(0, &cell), 25);
  EXPECT_EQ(app.GetComponentCellTag(1, &cell), 0);
  EXPECT_EQ(app.GetComponentCellTag(2, &cell), 0);
  EXPECT_EQ(app.GetComponentCellTag(-1, &cell), 0);
  EXPECT_EQ(cell, 0);

  // Nested components are walked to their leaves.
  SpecModel::Block(c0, "Components", Refs({52, 53, 98}));
  a.DataObject(52, "CATMmrRGE");
  a.DataObject(53, "CATMmrRGE");
  // A new object is needed because app keeps the component list it has already collected and would
  // still answer 2.
  CC5TPSAppInside nested(f, &p.part, a.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
  EXPECT_EQ(nested.CollectComponents(), 3);
  // Component 50 is replaced by its children 52 and 53, in place and before 51. The missing 98 is
  // skipped, which leaves 3.
  EXPECT_EQ(nested.GetComponentTags(), (std::vector<std::int32_t>{52, 53, 51}));

  // A datum reaches its TTRS through "RepresentedTTRS"; read status 1 answers -1.
  CC5SpecObject* datum = a.DataObject(31, "CATTPSDatum");
  SpecModel::Block(datum, "TTRSBloc", Refs({60}));
  SpecModel::Block(a.DataObject(60, "CATMmrTTRS"), "RepresentedTTRS", Refs({40}));
  // The tag list holds 40, the TTRS that 60 represents, and not 60 itself. The components are then
  // those of 40, again 3.
  CC5TPSAppInside d(datum, &p.part, a.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
  EXPECT_EQ(d.CollectUserSurfaces(1), 1);
  EXPECT_EQ(d.GetTTRSTags(), (std::vector<std::int32_t>{40}));
  EXPECT_EQ(d.CollectComponents(), 3);
  // The status belongs to the shared document properties and stays at 1 from here on, so checks
  // that need a readable document have to come before this line.
  p.part.GetDocProp()->SetStatus(1);
  CC5TPSAppInside unread(f, &p.part, a.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
  EXPECT_EQ(unread.CollectComponents(), -1);
  EXPECT_EQ(unread.GetComponentCellTag(0, &cell), 0);
  // Without "TTRSBloc": -1 for both.
  CC5SpecObject* bare = a.DataObject(32, "CATTPSText");
  // The document properties are null here, so the -1 comes from the missing "TTRSBloc" and not
  // from the status set above.
  CC5TPSAppInside b(bare, &p.part, a.block, p.drawing.block, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(b.CollectUserSurfaces(1), -1);
  EXPECT_EQ(b.CollectComponents(), -1);
}

// A component cycle ends at the nesting bound instead of recursing forever.
TEST(AnnotationAttributes, ComponentCycleEnds) {
  PartModel p;
  SpecModel& a = p.features;
  CC5SpecObject* f = a.DataObject(30, "CATTPSText");
  SpecModel::Block(f, "TTRSBloc", Refs({40}));
  // 40 lists 41 and 41 lists 40, so the walk never meets a leaf. It has to return with an empty
  // list, which is 0 and not the -1 of an annotation without "TTRSBloc".
  SpecModel::Block(a.DataObject(40, "CATMmrTTRS"), "Components", Refs({41}));
  SpecModel::Block(a.DataObject(41, "CATMmrTTRS"), "Components", Refs({40}));
  CC5TPSAppInside app(f, &p.part, a.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, nullptr);
  EXPECT_EQ(app.CollectComponents(), 0);
}
