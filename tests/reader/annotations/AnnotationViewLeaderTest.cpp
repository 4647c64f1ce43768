// Annotation views (members by index and type, names, axis, display ratio),
// leaders (points, gaps, branches, symbols, anchor deltas), the tolerance
// display information and the construction geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSConstructionGeometryInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/ToleranceInfoInside.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::RealsOf;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// Two drawing views (100, 110), each with a dress-up; annotation features
// placed in one of them; the annotation view 20 links to drawing view 100.
struct Views {
  // Drawing features and annotation features go into two separate models, and only link tags join
  // them: "ViewBloc" holds 100, the tag of v100 in the drawing model. The dress-up d101 lies
  // between the view and most of the annotations placed later.
  Views() {
    v100 = p.drawing.Feature(100, 15, 16, nullptr, "View");
    d101 = p.drawing.Feature(101, 15, 13, v100, "DrwDressUp");
    v110 = p.drawing.Feature(110, 15, 16, nullptr, "View");
    d111 = p.drawing.Feature(111, 15, 13, v110, "DrwDressUp");
    view = p.features.DataObject(20, "CATTPSView", "83ac740f150011d4949b0004ac96129fProjView.3");
    SpecModel::Block(view, "ViewBloc", LinkTags({100}));
  }
  // An annotation of that class whose drawing object lies under the owner.
  CC5SpecObject* Place(std::int32_t tag, const char* early, CC5SpecObject* owner) {
    // The drawing object takes the annotation's tag plus 1000, so annotation 30 links to drawing
    // object 1030. Only that object has the owner; the annotation itself names no view, so its
    // membership has to be found through "AnnotBloc" and the drawing object's owner.
    p.drawing.Feature(tag + 1000, 15, 200, owner);
    CC5SpecObject* f = p.features.DataObject(tag, early);
    SpecModel::Block(f, "AnnotBloc", LinkTags({tag + 1000}));
    return f;
  }
  // Builds a new reader over the model as it stands, so a test may still add blocks, rename the
  // feature or replace the member view before calling this.
  std::unique_ptr<CC5TPSProjectedViewInside> Make() {
    return std::make_unique<CC5TPSProjectedViewInside>(view, p.features.block, p.drawing.block, p.part.GetDocProp(),
                                                       &p.part, nullptr, nullptr, nullptr);
  }
  PartModel p;
  CC5SpecObject *v100, *d101, *v110, *d111, *view;
};

}  // namespace

TEST(AnnotationViews, MembersByIndexAndType) {
  // Annotations 30 to 38 are placed, and five of them count as members. Text 31 belongs to the
  // other view, text 32 has no dress-up above it, and dimension 34 is already shown by datum 33.
  Views v;
  v.Place(30, "CATTPSText", v.d101);
  v.Place(31, "CATTPSText", v.d111);  // the other view
  v.Place(32, "CATTPSText", v.v100);  // directly under the view
  CC5SpecObject* datum = v.Place(33, "CATTPSDatum", v.d101);
  SpecModel::Block(datum, "DimsVisuBloc", Refs({34}));
  v.Place(34, "CATTPSDimension", v.d101);  // shown by the datum
  v.Place(35, "CATTPSDimension", v.d101);
  v.Place(36, "CATTPSReferenceFrame", v.d101);
  // The capture lies under the same dress-up as the members, but with 31, 32 and 34 left out the
  // expected count of five has no room for it.
  v.Place(37, "CATTPSCapture", v.d101);
  v.Place(38, "CATTPSFlagNote", v.d101);
  // A leader straight under the dress-up adds no member either: the count of type 11, the type a
  // leader reports, stays 0 below.
  CC5SpecObject* leader = v.p.drawing.Feature(1039, 15, 20, v.d101, "DrwLeader");
  (void)leader;
  // This feature links to drawing object 1030, which text 30 also uses. Sharing a drawing object
  // must not add a second member for it.
  CC5SpecObject* cg = v.p.features.Feature(39, 34, 15);
  SpecModel::Block(cg, "AnnotBloc", LinkTags({1030}));
  auto view = v.Make();
  // Starting at -1 shows that the call wrote the count, as -1 is no possible result.
  std::int32_t n = -1;
  EXPECT_EQ(view->GetAnnotationCount(&n), 1);
  EXPECT_EQ(n, 5);
  // The types with one member and those with none are listed together, and the sum of their counts
  // has to equal the overall count, so no member can have a type outside this table.
  const struct {
    int type;
    int count;
  } types[] = {{2, 1}, {4, 1}, {9, 1}, {13, 1}, {3, 1}, {6, 0}, {11, 0}, {15, 0}, {1, 0}};
  int total = 0;
  for (const auto& t : types) {
    std::int32_t c = -1;
    EXPECT_EQ(view->GetAnnotationCountOfType(t.type, &c), 1);
    EXPECT_EQ(c, t.count) << t.type;
    total += c;
  }
  EXPECT_EQ(total, n);
  // With five members, index 5 equals the count and gets its own status, 10, while 6 and -1 are
  // out of range and give 3. A caller can't treat the two cases as one status.
  const struct {
    int index;
    int status;
  } indexes[] = {{-1, 3}, {0, 1}, {4, 1}, {5, 10}, {6, 3}};
  for (const auto& i : indexes) {
    // The out pointer starts as a non-null address that is never dereferenced. A failing call has
    // to overwrite it with null, otherwise the check below fails and the delete would hit the
    // test's own object.
    CC5TPSShape* out = reinterpret_cast<CC5TPSShape*>(&v);
    EXPECT_EQ(view->GetAnnotation(i.index, &out), i.status) << i.index;
    // Index 0 is the text, index 4 the flag note.
    EXPECT_EQ(out != nullptr, i.status == 1) << i.index;
    delete out;
  }
  // Within one type the same edge exists with another status: index 1 of the single type 2 member
  // equals the count and gives 4, index 2 gives 3. Type 6 has no member, so its index 0 is that
  // edge too.
  const struct {
    int type, index, status;
  } typed[] = {{2, -1, 3}, {2, 0, 1}, {2, 1, 4}, {2, 2, 3}, {3, 0, 1}, {6, 0, 4}};
  for (const auto& t : typed) {
    CC5TPSShape* out = nullptr;
    EXPECT_EQ(view->GetAnnotationOfType(t.type, t.index, &out), t.status) << t.type << " " << t.index;
    delete out;
  }
  Text name;
  EXPECT_EQ(view->GetName(&name.p), 1);
  EXPECT_EQ(name.p, nullptr);  // the drawing view has no "Type"
  std::int32_t id = 0;
  EXPECT_EQ(view->GetId(&id), 1);
  EXPECT_EQ(id, 20);
  CC5TPSShape* none = nullptr;
  EXPECT_EQ(view->GetAssocPos(&none), 19);
  EXPECT_EQ(view->GetAssocOri(&none), 19);
  std::uint8_t leaderStd = 0;
  EXPECT_EQ(view->GetLeaderStd(&leaderStd), 19);
}

TEST(AnnotationViews, NamesAxisRatioAndMissingDrawingView) {
  // The 32-digit prefix is dropped, the drawing view's "Type" decides the wording and a trailing
  // number is kept: "ProjView.4" with type 5 becomes "View.4", while "ProjView.3" with type 1
  // becomes "Front View.3". Without a "Type" the name is null though the status is still 1. A name
  // without the prefix comes back unchanged.
  const struct {
    const char* name;
    int type;  // drawing view "Type", -1 none
    const char* display;
  } names[] = {{"83ac740f150011d4949b0004ac96129fProjView.3", 1, "Front View.3"},
               {"83ac740f150011d4949b0004ac96129fSectView.2", 9, "Section View.2"},
               {"83ac740f150011d4949b0004ac96129fSCutView", 10, "Section Cut View"},
               {"83ac740f150011d4949b0004ac96129fProjView.4", 5, "View.4"},
               {"83ac740f150011d4949b0004ac96129fProjView.4", -1, nullptr},
               {"My View.1", 1, "My View.1"}};
  for (const auto& n : names) {
    Views v;
    CC5SpecObject::SetName(v.view, n.name);
    // A type of -1 adds no attribute at all, which is a different case from an attribute holding
    // some unknown value.
    if (n.type >= 0) SpecModel::Ints(v.v100, "Type", {n.type});
    Text out;
    EXPECT_EQ(v.Make()->GetName(&out.p), 1) << n.name;
    EXPECT_EQ(Str(out.p), Str(n.display)) << n.name;
  }
  Views v;
  CC5SpecObject* axis = v.p.drawing.Feature(105, 12, 11, v.v100);
  SpecModel::Objects(v.v100, "AbsoluteAxis", {axis});
  // Nine doubles are needed, read here as three triples: (0, 0, 0), (1, 0, 0) and (0, 1, 0). The
  // two ones sit at indexes 3 and 7, which are the elements checked below.
  SpecModel::Reals(axis, "DataBloc", {0, 0, 0, 1, 0, 0, 0, 1, 0});
  SpecModel::Block(v.view, "DisplayRatioBloc", RealsOf({2.5}));
  SpecModel::Hide(v.view);
  auto view = v.Make();
  double a[9] = {};
  EXPECT_EQ(view->GetAbsoluteAxis(a), 1);
  EXPECT_EQ(a[3], 1.0);
  EXPECT_EQ(a[7], 1.0);
  double ratio = 0;
  EXPECT_EQ(view->GetDisplayRatio(&ratio), 1);
  EXPECT_EQ(ratio, 2.5);
  std::int32_t shown = -1;
  EXPECT_EQ(view->IsShown(&shown), 1);
  EXPECT_EQ(shown, 0);
  // Eight doubles are no axis.
  Views eight;
  CC5SpecObject* axis8 = eight.p.drawing.Feature(105, 12, 11, eight.v100);
  SpecModel::Objects(eight.v100, "AbsoluteAxis", {axis8});
  SpecModel::Reals(axis8, "DataBloc", {0, 0, 0, 1, 0, 0, 0, 1});
  EXPECT_EQ(eight.Make()->GetAbsoluteAxis(a), 0);
  // Without a "DisplayRatioBloc" the ratio is 1.0 and the status stays 1. The variable still holds
  // 2.5 from the earlier view, so the call must really write the default.
  EXPECT_EQ(eight.Make()->GetDisplayRatio(&ratio), 1);
  EXPECT_EQ(ratio, 1.0);
  // A "ViewBloc" that leads nowhere: no members, no axis, no name.
  Views lost;
  CC5SpecObject::SetName(lost.view, "83ac740f150011d4949b0004ac96129fProjView.1");
  SpecModel::Block(lost.view, "ViewBloc", LinkTags({999}));  // the first block still wins
  // As the first view already has a "ViewBloc" leading to 100, a second feature is needed whose
  // only block names the absent tag 999. It replaces the member before Make() reads it.
  CC5SpecObject* other = lost.p.features.DataObject(21, "CATTPSView", "83ac740f150011d4949b0004ac96129fProjView.2");
  SpecModel::Block(other, "ViewBloc", LinkTags({999}));
  lost.view = other;
  auto missing = lost.Make();
  std::int32_t n = -1;
  missing->GetAnnotationCount(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(missing->GetAbsoluteAxis(a), 7);
  Text name;
  EXPECT_EQ(missing->GetName(&name.p), 4);
  CC5TPSShape* out = nullptr;
  // The count is 0 here, so index 0 is the index equal to the count and gives 10, and index 1 is
  // past it and gives 3, the same rule as in the view with five members.
  EXPECT_EQ(missing->GetAnnotation(0, &out), 10);
  EXPECT_EQ(missing->GetAnnotation(1, &out), 3);
}

namespace {

// A leader (tag 200) under its owner (tag 150, family 15, code given).
struct Lead {
  // The owner's code is a parameter because the head symbol depends on it; the other tests keep
  // 200.
  explicit Lead(int ownerCode = 200) {
    owner = p.drawing.Feature(150, 15, ownerCode);
    leader = p.drawing.Feature(200, 15, 20, owner, "DrwLeader");
  }
  // Every call reads the leader afresh, so tests can call it several times on one model.
  std::unique_ptr<CC5TPSLeaderInside> Make() { return std::make_unique<CC5TPSLeaderInside>(leader, nullptr); }
  PartModel p;
  CC5SpecObject* owner;
  CC5SpecObject* leader;
};

}  // namespace

TEST(AnnotationLeaders, PointsGapsAndGeometry) {
  Lead l;
  // The first pair of the lists is the start of the leader and isn't counted as a point. Three
  // values therefore give two points, and point i is taken from index i + 1: point 0 is (20, 21).
  SpecModel::Reals(l.leader, "XList", {10, 20, 30});
  SpecModel::Reals(l.leader, "YList", {11, 21, 31});
  SpecModel::Reals(l.leader, "GapList", {1, 2, 3, 4, 5});
  auto leader = l.Make();
  std::int32_t n = -1;
  EXPECT_EQ(leader->GetPointCount(&n), 1);
  EXPECT_EQ(n, 2);
  // Index 2 equals the count and still answers 1, but with -1 in both coordinates, so status 1
  // alone does not prove a real point. Out of range the status is 3 and the caller's values stay
  // untouched, seen by the 7s.
  const struct {
    int index, status;
    double x, y;
  } points[] = {{0, 1, 20, 21}, {1, 1, 30, 31}, {2, 1, -1, -1}, {3, 3, 7, 7}, {-1, 3, 7, 7}};
  for (const auto& pt : points) {
    double xy[2] = {7, 7};
    EXPECT_EQ(leader->GetPoint(xy, pt.index), pt.status) << pt.index;
    EXPECT_EQ(xy[0], pt.x) << pt.index;
    EXPECT_EQ(xy[1], pt.y) << pt.index;
  }
  EXPECT_EQ(leader->GetGapCount(&n), 1);
  EXPECT_EQ(n, 2);
  // Gaps are pairs, so five values make two full gaps. Index 2 reaches the odd last value and
  // gives (5, -1) with status 1. Unlike GetPoint, an index out of range overwrites both outputs
  // with -1.
  const struct {
    int index, status;
    double a, b;
  } gaps[] = {{0, 1, 1, 2}, {1, 1, 3, 4}, {2, 1, 5, -1}, {3, 3, -1, -1}, {-1, 3, -1, -1}};
  for (const auto& g : gaps) {
    double ab[2] = {7, 7};
    EXPECT_EQ(leader->GetGap(ab, g.index), g.status) << g.index;
    EXPECT_EQ(ab[0], g.a);
    EXPECT_EQ(ab[1], g.b);
  }
  double geometry[6];
  EXPECT_EQ(leader->GetGeometry(geometry), 1);
  // The first two numbers are the start pair (10, 11). The owner has neither an anchor delta nor a
  // "WrappingWidth", which leaves 0.0 and -10000 in the next two places.
  const double expected[6] = {10, 11, 0.0, -10000, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(geometry[i], expected[i]) << i;

  // One "XList" value: no point; index 0 gives -1 and 1, index 1 gives 3.
  Lead one;
  SpecModel::Reals(one.leader, "XList", {5});
  SpecModel::Reals(one.leader, "YList", {6});
  auto single = one.Make();
  EXPECT_EQ(single->GetPointCount(&n), 1);
  EXPECT_EQ(n, 0);
  double xy[2] = {0, 0};
  EXPECT_EQ(single->GetPoint(xy, 0), 1);
  EXPECT_EQ(xy[0], -1.0);
  EXPECT_EQ(xy[1], -1.0);
  EXPECT_EQ(single->GetPoint(xy, 1), 3);
  // Without lists.
  Lead bare;
  auto empty = bare.Make();
  // Missing lists still count as zero points with status 1, but asking for a point or a gap then
  // gives 5 instead of the 1 that an index equal to the count gives on an existing list.
  EXPECT_EQ(empty->GetPointCount(&n), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(empty->GetPoint(xy, 0), 5);
  EXPECT_EQ(empty->GetGapCount(&n), 1);
  EXPECT_EQ(empty->GetGap(xy, 0), 5);
  std::int32_t anchor = 0;
  EXPECT_EQ(empty->GetAnchorPoint(&anchor), 5);
  // An absent "AnchorPoint" gives status 5 and also writes -100, so the output differs from a
  // stored anchor of 0.
  EXPECT_EQ(anchor, -100);
  // Without feature every query answers 4.
  CC5TPSLeaderInside none(nullptr, nullptr);
  EXPECT_EQ(none.GetPointCount(&n), 4);
  EXPECT_EQ(none.GetGeometry(geometry), 4);
  EXPECT_EQ(none.GetHeadSymbol(&n), 4);
  EXPECT_EQ(none.GetAnchorDelta(1, geometry), 4);
}

TEST(AnnotationLeaders, AnchorDeltas) {
  // One to three values fill geometry places 2, 4 and 5 in order, and a single value leaves -1 in
  // place 4 and 0 in place 5. Four values are not accepted for the geometry, which then gets
  // -10000 in place 2 and zeros in the others.
  const struct {
    std::vector<double> anchorDelta;  // empty: no attribute
    double e2, e4, e5;
  } rows[] = {{{4.0}, 4.0, -1.0, 0.0}, {{4.0, 5.0}, 4.0, 5.0, 0.0}, {{4.0, 5.0, 6.0}, 4.0, 5.0, 6.0},
              {{4.0, 5.0, 6.0, 7.0}, -10000.0, 0.0, 0.0}};
  for (const auto& r : rows) {
    Lead l;
    // The value is filled by hand because SpecModel::Reals takes an initializer list, which can't
    // be made from the row's vector.
    auto* v = new CC5SpecValDouble;
    for (double d : r.anchorDelta) CC5SpecValDouble::Append(v, d);
    SpecModel::Attribute(l.owner, "AnchorLeaderDelta", v);
    SpecModel::Reals(l.owner, "WrappingWidth", {80.0});
    double g[6];
    EXPECT_EQ(l.Make()->GetGeometry(g), 1);
    EXPECT_EQ(g[2], r.e2) << r.anchorDelta.size();
    EXPECT_EQ(g[3], 80.0);
    EXPECT_EQ(g[4], r.e4);
    EXPECT_EQ(g[5], r.e5);
    double d = 9;
    // The argument -2 selects the second value, index 1, and does so even for the four-value list
    // that the geometry turns down. With a single value the delta is 0.0, still with status 1.
    EXPECT_EQ(l.Make()->GetAnchorDelta(-2, &d), 1);
    EXPECT_EQ(d, r.anchorDelta.size() >= 2 ? r.anchorDelta[1] : 0.0);
    // Zero is no usable anchor: the status is 0, and the output is cleared instead of keeping the
    // delta of the call before.
    EXPECT_EQ(l.Make()->GetAnchorDelta(0, &d), 0);
    EXPECT_EQ(d, 0.0);
  }
  // Parallel lists: the delta at the leader's anchor point.
  Lead l;
  SpecModel::Ints(l.leader, "AnchorPoint", {3});
  // The value 3 stands at positions 1 and 2 of this list, with deltas 0.3 and 0.33. The geometry
  // takes the first match and GetAnchorDelta the last, so the two queries differ for the same
  // anchor.
  SpecModel::Ints(l.owner, "LeaderDeltaPos", {1, 3, 3, 2});
  SpecModel::Reals(l.owner, "LeaderDelta", {0.1, 0.3, 0.33});
  double g[6];
  EXPECT_EQ(l.Make()->GetGeometry(g), 1);
  EXPECT_EQ(g[2], 0.3);
  double d = 0;
  EXPECT_EQ(l.Make()->GetAnchorDelta(3, &d), 1);
  EXPECT_EQ(d, 0.33);  // the last position of 3 wins
  // The value 2 stands at position 3 of "LeaderDeltaPos", but "LeaderDelta" ends at index 2. The
  // shorter list must not be read past its end, so the delta falls back to 0.0.
  EXPECT_EQ(l.Make()->GetAnchorDelta(-2, &d), 1);
  EXPECT_EQ(d, 0.0);  // position 3 is past "LeaderDelta"
  // This is the smallest 32-bit integer, written as a subtraction because the literal 2147483648
  // doesn't fit an int. Its negation doesn't fit either, so it tests the handling of negative
  // arguments at the limit.
  EXPECT_EQ(l.Make()->GetAnchorDelta(-2147483647 - 1, &d), 1);
  std::int32_t anchor = 0;
  EXPECT_EQ(l.Make()->GetAnchorPoint(&anchor), 1);
  EXPECT_EQ(anchor, 3);
}

TEST(AnnotationLeaders, Symbols) {
  // Under an owner of code 65 the heads 22, 23, 30, 31 and 32 are reported as -1, while 21 passes.
  // The same values 30 and 22 come through unchanged under owners 191 and 200, so the owner
  // decides, not the symbol alone.
  const struct {
    int ownerCode;
    std::int32_t head;
    std::int32_t expectedHead;
  } heads[] = {{65, 30, -1}, {65, 22, -1}, {65, 23, -1}, {65, 31, -1}, {65, 32, -1},
               {65, 21, 21}, {191, 30, 30}, {200, 22, 22}};
  for (const auto& h : heads) {
    Lead l(h.ownerCode);
    SpecModel::Ints(l.leader, "SymbolType", {h.head});
    std::int32_t s = 0;
    EXPECT_EQ(l.Make()->GetHeadSymbol(&s), 1);
    EXPECT_EQ(s, h.expectedHead) << h.ownerCode << " " << h.head;
  }
  // The flag and the symbol are separate answers. The rows from 1 to 79 set the flag, yet 11 and
  // 79 have symbol 0, so a tail can be present without a symbol; 18 is mapped to 1. Zero, negative
  // values and 80 give neither.
  const struct {
    std::int32_t tail;
    std::int32_t symbol;
    std::uint8_t flag;
  } tails[] = {{18, 1, 1}, {80, 0, 0}, {1, 1, 1}, {10, 10, 1}, {11, 0, 1}, {79, 0, 1}, {0, 0, 0}, {-3, 0, 0}};
  for (const auto& t : tails) {
    Lead l;
    SpecModel::Ints(l.leader, "SymbolTypeTail", {t.tail});
    // Both outputs start at values that no row expects, so a call that leaves them unwritten is
    // noticed.
    std::int32_t s = -1;
    std::uint8_t f = 9;
    EXPECT_EQ(l.Make()->GetTailSymbol(&s), 1);
    EXPECT_EQ(l.Make()->HasTailSymbol(&f), 1);
    EXPECT_EQ(s, t.symbol) << t.tail;
    EXPECT_EQ(f, t.flag) << t.tail;
  }
  Lead l;
  auto leader = l.Make();
  std::int32_t v = 0;
  EXPECT_EQ(leader->GetType(&v), 1);
  EXPECT_EQ(v, 11);
  // A leader has no identifier: the status is 19, but the output is still set to -1.
  EXPECT_EQ(leader->GetId(&v), 19);
  EXPECT_EQ(v, -1);
  Text name;
  EXPECT_EQ(leader->GetName(&name.p), 19);
  std::uint8_t b = 0;
  EXPECT_EQ(leader->GetLeaderStd(&b), 19);
  CC5TPSShape* shape = nullptr;
  // These two answer 0 for a leader, where the view and the construction geometry answer 19 to the
  // same queries.
  EXPECT_EQ(leader->GetAssocPos(&shape), 0);
  EXPECT_EQ(leader->GetAssocOri(&shape), 0);
}

TEST(AnnotationLeaders, BranchesAndOrientation) {
  Lead l;
  SpecModel::Reals(l.leader, "XList", {10, 20, 30});
  SpecModel::Reals(l.leader, "YList", {11, 21, 31});
  CC5SpecObject* b0 = l.p.drawing.Feature(201, 15, 20, l.leader, "DrwLeader");
  // A branch's "AnchorPoint" counts the parent's list entries from 1: the value 2 gives the start
  // (20, 21), which is list index 1.
  SpecModel::Ints(b0, "AnchorPoint", {2});
  CC5SpecObject* b1 = l.p.drawing.Feature(202, 15, 20, l.leader, "DrwLeader");
  // An anchor of 0 names no entry of the parent's lists. The branch is still made, with its start
  // at (0, 0).
  SpecModel::Ints(b1, "AnchorPoint", {0});
  // This branch has no "AnchorPoint". The expected result is status 5 and no object.
  CC5SpecObject* b2 = l.p.drawing.Feature(203, 15, 20, l.leader, "DrwLeader");
  // Family and code are the same as for the real branches and only the name differs, which is
  // enough to refuse it with 7. The start is nevertheless filled from anchor 1, giving (10, 11).
  CC5SpecObject* b3 = l.p.drawing.Feature(204, 15, 20, l.leader, "DrwText");
  SpecModel::Ints(b3, "AnchorPoint", {1});
  SpecModel::Objects(l.leader, "LeaderList", {b0, b1, b2, b3});
  CC5SpecObject* orient = l.p.drawing.Feature(205, 15, 21, l.leader);
  SpecModel::Reals(orient, "Point", {0, 1, 2, 3, 4, 5, 6, 7});
  SpecModel::Objects(l.leader, "OrientAssoc", {orient});
  auto leader = l.Make();
  std::int32_t n = 0;
  EXPECT_EQ(leader->GetBranchCount(&n), 1);
  EXPECT_EQ(n, 4);
  const struct {
    int index, status;
    bool made;
    double x, y;
  } rows[] = {{0, 1, true, 20, 21}, {1, 1, true, 0, 0}, {2, 5, false, 0, 0}, {3, 7, false, 10, 11},
              {4, 1, false, 0, 0},  {5, 3, false, 0, 0}, {-1, 3, false, 0, 0}};
  // The start is preset to 9, so the zeros expected in the failing rows show that it is cleared
  // even when no branch is made. Index 4 equals the count and gives status 1 with a null branch,
  // so the pointer has to be tested as well as the status.
  for (const auto& r : rows) {
    CC5TPSLeader* branch = nullptr;
    double start[2] = {9, 9};
    EXPECT_EQ(leader->GetBranch(&branch, start, r.index), r.status) << r.index;
    EXPECT_EQ(branch != nullptr, r.made) << r.index;
    EXPECT_EQ(start[0], r.x) << r.index;
    EXPECT_EQ(start[1], r.y) << r.index;
    delete branch;
  }
  CC5TPSShape* oriented = reinterpret_cast<CC5TPSShape*>(&l);
  double values[4] = {9, 9, 9, 9};
  // The last four of the eight "Point" values are handed out, indexes 4 to 7, even though the
  // status is 0 and the shape is reset to null. The status therefore says nothing about the
  // values.
  EXPECT_EQ(leader->GetOrientation(&oriented, values), 0);
  EXPECT_EQ(oriented, nullptr);
  EXPECT_EQ(values[0], 4.0);
  EXPECT_EQ(values[3], 7.0);
}

namespace {

// Copying the bytes avoids a misaligned or wrongly typed access into the byte buffer. Nothing is
// checked here: the caller must keep the offset plus the size of the value inside the vector.
void PutD(std::vector<unsigned char>& b, std::size_t at, double v) { std::memcpy(b.data() + at, &v, 8); }
void PutI(std::vector<unsigned char>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// A stored tolerance entry: the simple layout with its bytes at their
// offsets, or the combined one.
struct StoredEntry {
  // Copied into a field of 16 blanks, so it must not be longer than 16 bytes.
  const char* name;
  // Only 2 selects the combined layout; every other value is written with the simple one.
  int kind;
  std::int8_t mode1 = 1, mode2 = 0;
  // The numbering doesn't follow the storage order: b1, b3, b4 and b5 go to offsets 176, 177, 180
  // and 181, and b2 to 184.
  std::uint8_t b1 = 51, b2 = 56, b3 = 53, b4 = 54, b5 = 55;
};

std::vector<unsigned char> Entry(const StoredEntry& s) {
  std::vector<unsigned char> b(kCC5DataBlockEntrySize, 0);
  // The name field is padded with blanks instead of zeros, and the test expects the name back
  // without them.
  std::memset(b.data(), ' ', 16);
  std::memcpy(b.data(), s.name, std::strlen(s.name));
  b[17] = static_cast<unsigned char>(s.kind);
  // The combined layout puts other values at overlapping offsets, such as a double at 280 where
  // the simple one has an integer, so this branch returns before any simple field is written.
  if (s.kind == 2) {
    PutD(b, 216, 2.25);
    PutD(b, 224, 3.25);
    b[241] = 41;
    b[242] = 42;
    PutI(b, 244, 71);
    PutI(b, 248, 25);
    PutD(b, 280, 5.25);
    PutI(b, 292, 72);
    return b;
  }
  b[22] = static_cast<unsigned char>(s.mode1);
  b[23] = static_cast<unsigned char>(s.mode2);
  PutD(b, 24, 2.5);
  PutD(b, 32, 1.5);
  PutD(b, 40, 4.5);
  PutD(b, 48, 3.5);
  PutD(b, 56, 5.5);
  b[69] = 31;
  b[70] = 32;
  PutI(b, 84, 5);
  PutI(b, 120, 18);
  PutD(b, 152, 6.5);
  PutD(b, 160, 7.5);
  b[176] = s.b1;
  b[177] = s.b3;
  b[180] = s.b4;
  b[181] = s.b5;
  // Offset 184 has two uses: a double when the second mode is 1, otherwise the single byte b2.
  // Writing both would damage the double's first byte.
  if (s.mode2 == 1) {
    PutD(b, 184, 8.5);
  } else {
    b[184] = s.b2;
  }
  PutI(b, 200, -1);
  PutI(b, 240, 0);
  PutI(b, 280, 12);
  return b;
}

CC5DataBlock* Table(const std::vector<StoredEntry>& entries) {
  // A head of 56 bytes comes first, with the entry count at offset 36, and the entries follow
  // without space between them. The count has to match the entries appended, as nothing else tells
  // how many there are.
  std::vector<unsigned char> t(56, 0);
  PutI(t, 36, static_cast<std::int32_t>(entries.size()));
  for (const StoredEntry& e : entries) {
    const std::vector<unsigned char> b = Entry(e);
    t.insert(t.end(), b.begin(), b.end());
  }
  auto* block = new CC5DataBlock(0);
  // The buffer ends with this function, so whatever the block keeps of the entries must be taken
  // over during this call.
  block->ReadEntryTable(t.data(), static_cast<std::int64_t>(t.size()));
  return block;
}

}  // namespace

TEST(AnnotationToleranceInfo, SimpleAndCombinedRecords) {
  PartModel p;
  p.features.DataObject(10, "CATTPSSet", "Set");
  // The six entries vary the modes and the bytes b1 to b5. "C" is the one whose second mode is 1,
  // and "F" has the unknown kind 7, which is expected to be read as a simple record.
  p.part.SetDataBlock(Table({{"AB", 1},
                             {"COMBO", 2},
                             {"C", 1, 2, 1, 0xF0, 0, 32, 1, 9},
                             {"D", 1, 1, 0, 0xF0, 1, 5, 0, 2},
                             {"E", 1, 1, 0, 0xF0, 2, 1, 0, 32},
                             {"F", 7, 1, 0, 0xF0, 200, 1, 0, 7}}));
  CC5TPSSetInside* s = p.part.CreateAnnotationSet();
  ASSERT_NE(s, nullptr);
  std::int32_t count = 0;
  EXPECT_EQ(s->GetToleranceInfoCount(&count), 1);
  ASSERT_EQ(count, 6);
  CC5TolDisplayInfo* out = nullptr;
  // The index equal to the count is plainly out of range here: it gives 0 and a null pointer, just
  // as -1 does.
  EXPECT_EQ(s->GetToleranceInfo(6, &out), 0);
  EXPECT_EQ(s->GetToleranceInfo(-1, &out), 0);
  EXPECT_EQ(out, nullptr);

  // Simple record fields, in order, from the stored bytes.
  const struct {
    int index;
    const char* name;
    std::int32_t mode1, mode2;
    double d7;
    std::int32_t f18, f19, f20, f21;
  } simple[] = {{0, "AB", 1, 0, -1.0, 2, 2, 51, 56},
                {2, "C", 2, 1, 8.5, 0, -1, -1, -1},
                {3, "D", 1, 0, -1.0, 1, 2, -16, 1},
                {4, "E", 1, 0, -1.0, -1, 1, -16, 2},
                {5, "F", 1, 0, -1.0, 2, 1, -16, -56}};
  // The expected field20 and field21 are signed bytes: 0xF0 is 240, read as 240 - 256 = -16, and
  // 200 is read as -56. For "C" both are -1, and only there does d7 hold the stored 8.5 instead of
  // -1.0.
  for (const auto& e : simple) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(s->GetToleranceInfo(e.index, &out), 1);
    // Ownership is taken before the next assertion, because a failing ASSERT returns from the test
    // at once and would leak the record.
    std::unique_ptr<CC5TolDisplayInfo> info(out);
    auto* simpleInfo = dynamic_cast<CC5SimpleTolInfo*>(out);
    ASSERT_NE(simpleInfo, nullptr);
    std::int32_t kind = 0;
    EXPECT_EQ(out->GetKind(&kind), 1);
    // This holds for "F" as well: the stored kind 7 is reported as 1.
    EXPECT_EQ(kind, 1);
    Text name;
    EXPECT_EQ(out->GetName(&name.p), 1);
    EXPECT_EQ(Str(name.p), e.name);
    CC5SimpleTolValues v;
    EXPECT_EQ(simpleInfo->GetValues(&v), 1);
    EXPECT_EQ(v.modeByte1, e.mode1);
    EXPECT_EQ(v.modeByte2, e.mode2);
    EXPECT_EQ(v.flagByte1, 31);
    EXPECT_EQ(v.flagByte2, 32);
    // Stored at 24, 32, 40, 48: d1, d0, d3, d2.
    EXPECT_EQ(v.d2, 3.5);
    EXPECT_EQ(v.d3, 4.5);
    EXPECT_EQ(v.d0, 1.5);
    EXPECT_EQ(v.d1, 2.5);
    EXPECT_EQ(v.d5, 6.5);
    EXPECT_EQ(v.index1, 5);
    EXPECT_EQ(v.index2, 18);
    EXPECT_EQ(v.d4, 5.5);
    EXPECT_EQ(v.index3, 0);
    EXPECT_EQ(v.index4, 0);
    EXPECT_EQ(v.index5, 12);
    EXPECT_EQ(v.d7, e.d7);
    EXPECT_EQ(v.d6, e.mode1 > 2 ? 1.0 : 7.5);
    EXPECT_EQ(v.field18, e.f18);
    EXPECT_EQ(v.field19, e.f19);
    EXPECT_EQ(v.field20, e.f20);
    EXPECT_EQ(v.field21, e.f21);
  }
  // The entry at index 1 is the combined one. Its values come from offsets of its own, for example
  // 71 from 244 and 72 from 292, so mixing up the two layouts would show here.
  ASSERT_EQ(s->GetToleranceInfo(1, &out), 1);
  std::unique_ptr<CC5TolDisplayInfo> combo(out);
  auto* comboInfo = dynamic_cast<CC5ComboTolInfo*>(out);
  ASSERT_NE(comboInfo, nullptr);
  std::int32_t kind = 0;
  out->GetKind(&kind);
  EXPECT_EQ(kind, 2);
  CC5ComboTolValues c;
  EXPECT_EQ(comboInfo->GetValues(&c), 1);
  EXPECT_EQ(c.flagByte2, 42);
  EXPECT_EQ(c.flagByte1, 41);
  EXPECT_EQ(c.combined1, 71);
  EXPECT_EQ(c.combined2, 72);
  EXPECT_EQ(c.d0, 2.25);
  EXPECT_EQ(c.d1, 3.25);
  EXPECT_EQ(c.index1, 25);
  EXPECT_EQ(c.d4, 5.25);
}

TEST(AnnotationConstructionGeometry, CylinderAndPlane) {
  PartModel p;
  SpecModel& a = p.features;
  CC5SpecObject* cylinder = a.Feature(30, 34, 22);
  // The prefix and the dot after it are dropped and the class word is spelled with a space, while
  // the number stays: the result is "Extended Cylinder.5".
  SpecModel::Strings(cylinder, "Name", {"0123456789abcdef0123456789abcdef.ExtendedCylinder.5"});
  CC5SpecObject* plane = a.Feature(31, 34, 15);
  SpecModel::Hide(plane);
  const CC5TPSContext c = p.Context();
  std::unique_ptr<CC5TPSShape> cyl(CC5TPSCreateAnnotation(cylinder, c));
  std::unique_ptr<CC5TPSShape> pl(CC5TPSCreateAnnotation(plane, c));
  ASSERT_NE(cyl, nullptr);
  ASSERT_NE(pl, nullptr);
  for (CC5TPSShape* s : {cyl.get(), pl.get()}) {
    // Both association queries must reset the pointer even though they answer 19, so it starts
    // non-null each time. The leader byte below behaves differently and keeps its 4.
    CC5TPSShape* out = reinterpret_cast<CC5TPSShape*>(&p);
    EXPECT_EQ(s->GetAssocPos(&out), 19);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<CC5TPSShape*>(&p);
    EXPECT_EQ(s->GetAssocOri(&out), 19);
    EXPECT_EQ(out, nullptr);
    std::uint8_t b = 4;
    EXPECT_EQ(s->GetLeaderStd(&b), 19);
    EXPECT_EQ(b, 4);
    CC5TPSAnnotApplicationMode* mode = nullptr;
    EXPECT_EQ(s->GetApplicationMode(&mode), 19);
  }
  Text name;
  EXPECT_EQ(cyl->GetName(&name.p), 1);
  EXPECT_EQ(Str(name.p), "Extended Cylinder.5");
  Text none;
  // The plane has no "Name" attribute, which gives status 0 here, whereas a view without a display
  // name answers 1 with null.
  EXPECT_EQ(pl->GetName(&none.p), 0);
  std::int32_t v = 0;
  EXPECT_EQ(cyl->GetId(&v), 1);
  EXPECT_EQ(v, 30);
  auto* cg = dynamic_cast<CC5TPSConstructionGeometry*>(pl.get());
  ASSERT_NE(cg, nullptr);
  EXPECT_EQ(cg->IsShown(&v), 1);
  EXPECT_EQ(v, 0);
  auto* ext = dynamic_cast<CC5TPSCGExtendedCylinder*>(cyl.get());
  ASSERT_NE(ext, nullptr);
  CC5TPSShape* own = reinterpret_cast<CC5TPSShape*>(&p);
  CC5TPSShape* planeDim = reinterpret_cast<CC5TPSShape*>(&p);
  // Without "BasicDim": 1 and both outs null.
  EXPECT_EQ(ext->GetBasicDimensions(&own, &planeDim), 1);
  EXPECT_EQ(own, nullptr);
  EXPECT_EQ(planeDim, nullptr);
  // With "BasicDim" but no "TTRS": 0.
  CC5SpecObject* basic = a.DataObject(40, "CATTPSBasicDim");
  SpecModel::Objects(cylinder, "BasicDim", {basic});
  CC5SpecObject* rp = a.DataObject(50, "CATMmrTTRS");
  SpecModel::Objects(cylinder, "ReferencePlaneTTRS", {rp});
  EXPECT_EQ(ext->GetBasicDimensions(&own, &planeDim), 0);
  // A literal of another family is no parameter; the reference plane is a
  // user surface on its TTRS object.
  CC5SpecObject* notLiteral = a.Feature(60, 8, 1);
  SpecModel::Objects(cylinder, "Length", {notLiteral});
  CC5Parameter* parameter = reinterpret_cast<CC5Parameter*>(&p);
  EXPECT_EQ(ext->GetLength(&parameter), 0);
  EXPECT_EQ(parameter, nullptr);
  // A literal is a parameter of the part.
  CC5SpecObject* offset = a.Literal(61, 5, 8);
  SpecModel::Objects(cylinder, "Offset", {offset});
  ASSERT_EQ(ext->GetOffset(&parameter), 1);
  ASSERT_NE(dynamic_cast<CC5ParameterInside*>(parameter), nullptr);
  // Comparing addresses proves that the parameter refers to the very literal from the model and
  // not just to an equal one.
  EXPECT_EQ(static_cast<CC5ParameterInside*>(parameter)->GetParameterObject(), offset);
  // The object handed out belongs to the caller, so the test deletes it, as it does with the
  // surface below.
  delete parameter;
  CC5UserSurface* surface = reinterpret_cast<CC5UserSurface*>(&p);
  ASSERT_EQ(ext->GetReferencePlane(&surface), 1);
  ASSERT_NE(dynamic_cast<CC5UserSurfaceInside*>(surface), nullptr);
  EXPECT_EQ(static_cast<CC5UserSurfaceInside*>(surface)->GetTTRSObject(), rp);
  delete surface;
  surface = reinterpret_cast<CC5UserSurface*>(&p);
  EXPECT_EQ(ext->GetRepresentedSurface(&surface), 0);
  EXPECT_EQ(surface, nullptr);
  // Built without a feature, the object answers GetType with status 1 and the value -1, while the
  // identifier and the visibility give 0.
  CC5TPSCGPlaneInside empty;
  EXPECT_EQ(empty.GetType(&v), 1);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(empty.GetId(&v), 0);
  EXPECT_EQ(empty.IsShown(&v), 0);
  EXPECT_EQ(v, -1);
}

// The basic dimensions: a TTRS of the cylinder's TTRS and its reference
// plane fills the plane out, the cylinder's TTRS itself the own out, three
// TTRS are skipped; a match is handed out as a dimension (type 9).
TEST(AnnotationConstructionGeometry, BasicDimensionMatching) {
  // Tag 51 is the cylinder's TTRS, 50 the reference plane and 52 an unrelated one. Only the pair
  // {51, 50} fills the plane output; {51, 52} fails on its second member. The result is 1 in every
  // row, even when nothing matches, so callers have to look at the pointers.
  const struct {
    const char* what;
    std::vector<std::int32_t> components;  // of the basic dimension's TTRS 70
    bool ttrsIsCylinderTTRS;
    int result;
    bool ownMade, planeMade;
  } rows[] = {{"pair of TTRS and reference plane", {51, 50}, false, 1, false, true},
              {"the cylinder's TTRS itself", {}, true, 1, true, false},
              {"three TTRS skipped", {50, 51, 52}, false, 1, false, false},
              {"one TTRS skipped", {51}, false, 1, false, false},
              {"pair not matching", {51, 52}, false, 1, false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    PartModel p;
    SpecModel& a = p.features;
    CC5SpecObject* cylinder = a.Feature(30, 34, 22);
    CC5SpecObject* rp = a.DataObject(50, "CATMmrTTRS");
    // In the second row the cylinder's own TTRS takes tag 70, so the basic dimension's reference
    // leads straight to it. Elsewhere it is 51, and 70 is a separate object created further down.
    CC5SpecObject* tt = a.DataObject(r.ttrsIsCylinderTTRS ? 70 : 51, "CATMmrTTRS");
    if (!r.ttrsIsCylinderTTRS) a.DataObject(52, "CATMmrTTRS");
    SpecModel::Objects(cylinder, "ReferencePlaneTTRS", {rp});
    SpecModel::Objects(cylinder, "TTRS", {tt});
    // Placed first in "BasicDim", this entry has nothing to match and must be passed over without
    // ending the search, or the real one after it would never be reached.
    CC5SpecObject* skipped = a.DataObject(39, "CATTPSBasicDim");  // no "TTRSBloc"
    CC5SpecObject* basic = a.DataObject(40, "CATTPSBasicDim");
    SpecModel::Block(basic, "TTRSBloc", Refs({70}));
    CC5SpecObject* ttrs = r.ttrsIsCylinderTTRS ? tt : a.DataObject(70, "CATMmrTTRS");
    SpecModel::Block(ttrs, "Components", Refs(r.components));
    SpecModel::Objects(cylinder, "BasicDim", {skipped, basic});
    CC5TPSCGExtendedCylinderInside c(cylinder, a.block, p.drawing.block, p.part.GetDocProp(), &p.part, nullptr,
                                     nullptr, nullptr);
    CC5TPSShape* own = nullptr;
    CC5TPSShape* plane = nullptr;
    EXPECT_EQ(c.GetBasicDimensions(&own, &plane), r.result);
    // Both results get an owner before anything is checked. The raw pointers stay in use below
    // only to look at the objects.
    std::unique_ptr<CC5TPSShape> ownMade(own), planeMade(plane);
    EXPECT_EQ(own != nullptr, r.ownMade);
    EXPECT_EQ(plane != nullptr, r.planeMade);
    for (CC5TPSShape* made : {own, plane}) {
      if (made == nullptr) continue;
      std::int32_t type = -1;
      made->GetType(&type);
      EXPECT_EQ(type, 9);
    }
  }
}
