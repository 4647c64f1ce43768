// Captures read from feature models built object by object: names, the four
// state flags, the camera (named view, cached camera, neither), bodies,
// hidden text, text and leaders, and the listed views and annotations with
// their link records, literal ids and excluded dimensions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/features/CC5NamedView.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::BlockData;
using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// A null becomes "(null)", so a missing name fails as an ordinary mismatch; building a std::string
// from a null pointer would be undefined.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A link record of n bytes naming the tag (byte 0 is 17, the tag at bytes 25..28).
std::vector<std::uint8_t> Record(std::int32_t tag, std::size_t n = 46) {
  std::vector<std::uint8_t> r(n, 0);
  r[0] = 17;
  // The tag fills bytes 25..28, so it needs at least 29 bytes. The 40- and 45-byte records used
  // below therefore do carry their tag; where a test expects tag 0 from a short record, that is
  // the reader's answer.
  if (n >= 29) std::memcpy(r.data() + 25, &tag, 4);
  return r;
}

// A capture feature (45) of a part whose "AnnotBloc" links to its drawing
// annotation (1045); the cameras container lies in slot 9 of the part.
struct CaptureModel {
  // The drawing annotation 1045 is created in either case; withDrawing only decides whether the
  // capture links to it. The tests can so compare a linked capture with one that has to answer
  // from its own feature.
  explicit CaptureModel(const char* name = nullptr, bool withDrawing = true) {
    p.part.GetBrepHolder()->blocks.blockTable[9] = cameras.Release();
    drawing = p.drawing.Feature(1045, 15, 191);
    feature = p.features.DataObject(45, "CATTPSCapture", name);
    if (withDrawing) SpecModel::Block(feature, "AnnotBloc", LinkTags({1045}));
  }
  // The caller owns the result, which is null when the factory gives no capture. Blocks may still
  // be added to the feature after this call, as some tests do, so the model has to outlive the
  // capture.
  std::unique_ptr<CC5TPSCapture> Make() {
    return std::unique_ptr<CC5TPSCapture>(
        dynamic_cast<CC5TPSCapture*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  // Declared first: the part deletes the cameras container before the model goes.
  SpecModel cameras;
  PartModel p;
  // Borrowed pointers to objects made through p's models; nothing here deletes them.
  CC5SpecObject *drawing, *feature;
};

TEST(CaptureReader, TypeNameAndFixedAnswers) {
  const struct {
    const char* name;
    const char* display;
  } rows[] = {{"c0074552099b11d6be990003479ec69d", "Capture"},
              {"c0074552099b11d6be990003479ec69d.3", "Capture.3"},
              {"Capture of the front", "Capture of the front"}};
  // The hexadecimal name is shown as "Capture" and a suffix such as ".3" is kept behind it; an
  // ordinary name passes through unchanged.
  for (const auto& r : rows) {
    CaptureModel m(r.name);
    auto capture = m.Make();
    ASSERT_NE(capture, nullptr);
    Text out;
    EXPECT_EQ(capture->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display);
  }
  CaptureModel m;
  auto capture = m.Make();
  std::int32_t v = 0;
  EXPECT_EQ(capture->GetType(&v), 1);
  EXPECT_EQ(v, 13);
  EXPECT_EQ(capture->GetId(&v), 1);
  EXPECT_EQ(v, 45);
  Text name;
  // The feature was made without a name: status 4, unlike the named rows above.
  EXPECT_EQ(capture->GetName(&name.p), 4);
  // A non-null start value that is never dereferenced: it makes visible that the call resets the
  // pointer to null although it answers 19.
  CC5TPSShape* assoc = reinterpret_cast<CC5TPSShape*>(&m);
  EXPECT_EQ(capture->GetAssocPos(&assoc), 19);
  EXPECT_EQ(assoc, nullptr);
  EXPECT_EQ(capture->GetAssocOri(&assoc), 19);
  std::uint8_t leaderStd = 5;
  EXPECT_EQ(capture->GetLeaderStd(&leaderStd), 19);
  // Unlike the association calls, this one leaves its output alone: the 5 put in before is still
  // there.
  EXPECT_EQ(leaderStd, 5);
  EXPECT_EQ(capture->IsShown(&v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(capture->GetLayer(&v), 1);
  // Without drawing annotation: the feature's visibility, layer 4.
  CaptureModel bare(nullptr, false);
  auto other = bare.Make();
  // Hidden only after the capture was made, so the 0 below shows that visibility is read at the
  // time of the call and not stored at construction.
  SpecModel::Hide(bare.feature);
  EXPECT_EQ(other->IsShown(&v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(other->GetLayer(&v), 4);
  EXPECT_EQ(v, -1);
}

TEST(CaptureReader, StateFlagsFromTheirBlocks) {
  // Each flag is one integer compared with 1: integer 0 of "3DView" is the 3D state, integers 1
  // and 2 of "CaptureViewBloc" are the active view and the clipping plane, and integer 0 of
  // "CaptureBloc" is the current state. A 2 counts as not set, and so does a missing integer: {0,
  // 1} gives active 1 and clipping 0.
  const struct {
    std::vector<std::int32_t> threeD, viewBloc, captureBloc;
    std::uint8_t threeDState, clipping, active, current;
  } rows[] = {
      {{1}, {0, 1, 1}, {1}, 1, 1, 1, 1},
      {{0}, {0, 1}, {0}, 0, 0, 1, 0},  // too few integers for the clipping plane
      {{2}, {9}, {2}, 0, 0, 0, 0},
      {{}, {}, {}, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    CaptureModel m;
    SpecModel::Block(m.feature, "3DView", IntsOf(r.threeD));
    SpecModel::Block(m.feature, "CaptureViewBloc", IntsOf(r.viewBloc));
    SpecModel::Block(m.feature, "CaptureBloc", IntsOf(r.captureBloc));
    auto capture = m.Make();
    // 9 is neither answer, so an output the reader failed to write would show up. The status is 1
    // even for empty blocks.
    std::uint8_t a = 9, b = 9, c = 9, d = 9;
    EXPECT_EQ(capture->GetThreeDState(&a), 1);
    EXPECT_EQ(capture->GetClippingPlaneState(&b), 1);
    EXPECT_EQ(capture->GetActiveViewState(&c), 1);
    EXPECT_EQ(capture->GetCurrentState(&d), 1);
    EXPECT_EQ(a, r.threeDState);
    EXPECT_EQ(b, r.clipping);
    EXPECT_EQ(c, r.active);
    EXPECT_EQ(d, r.current);
  }
}

TEST(CaptureReader, CameraNamedViewCachedCameraOrNone) {
  std::vector<double> fourteen;
  for (int i = 0; i < 14; ++i) fourteen.push_back(0.5 * i);
  // The cache counts as a camera (kind 2) only with exactly 14 reals and a second integer of 1.
  // The flag is the first integer and is delivered even without a camera: {1, 0} gives kind 0 with
  // flag 1. With a single integer the flag stays 0 too, although that integer is 1.
  const struct {
    const char* what;
    std::vector<std::int32_t> ints;
    int reals;
    std::int32_t kind;
    std::uint8_t flag;
  } rows[] = {
      {"14 reals, 1 1", {1, 1}, 14, 2, 1},
      {"14 reals, 0 1", {0, 1}, 14, 2, 0},
      {"14 reals, 1 0", {1, 0}, 14, 0, 1},
      {"13 reals", {1, 1}, 13, 0, 1},
      {"15 reals", {1, 1}, 15, 0, 1},
      {"one integer", {1}, 14, 0, 0},
  };
  for (const auto& r : rows) {
    CaptureModel m;
    BlockData cache = IntsOf(r.ints);
    for (int i = 0; i < r.reals; ++i) cache.reals.push_back(0.5 * i);
    SpecModel::Block(m.feature, "CacheCam", cache);
    auto capture = m.Make();
    std::int32_t kind = -1;
    CaptureCamera camera;
    CC5NamedView* named = reinterpret_cast<CC5NamedView*>(&m);
    EXPECT_EQ(capture->GetCamera(&kind, &camera, &named), 1);
    EXPECT_EQ(kind, r.kind) << r.what;
    EXPECT_EQ(camera.Flag, r.flag) << r.what;
    EXPECT_EQ(named, reinterpret_cast<CC5NamedView*>(&m)) << r.what;  // not touched
    // When the cache is refused none of its reals may leak out: 13 or 15 reals leave all 14 values
    // at 0.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(camera.Values[i], r.kind == 2 ? 0.5 * i : 0.0);
  }
  // A camera link naming a family-23 object of slot 9: a named view, the cache unread.
  for (int family : {23, 12}) {
    CaptureModel m;
    m.cameras.Feature(300, family, 2, nullptr, "Front");
    BlockData views = LinkTags({300});
    SpecModel::Block(m.feature, "CaptureViewBloc", views);
    // On its own this cache would give kind 2 and Values[1] = 0.5. The 0.0 expected below shows
    // that a camera link shuts the cache out, even when it names an object of family 12, which is
    // no named view.
    BlockData cache = IntsOf({1, 1});
    cache.reals = fourteen;
    SpecModel::Block(m.feature, "CacheCam", cache);
    auto capture = m.Make();
    std::int32_t kind = -1;
    CaptureCamera camera;
    CC5NamedView* named = reinterpret_cast<CC5NamedView*>(&m);
    EXPECT_EQ(capture->GetCamera(&kind, &camera, &named), 1);
    // With a camera link the call sets the pointer itself, to a new view owned by the caller for
    // family 23 and to null for family 12. Without a link it stays untouched, as the rows above
    // check.
    std::unique_ptr<CC5NamedView> owned(named);
    EXPECT_EQ(kind, family == 23 ? 1 : 0);
    EXPECT_EQ(named != nullptr, family == 23);
    EXPECT_EQ(camera.Values[1], 0.0);
    if (named != nullptr) {
      Text n;
      EXPECT_EQ(named->GetName(&n.p), 1);
      EXPECT_EQ(Str(n.p), "Front");
    }
  }
}

TEST(CaptureReader, BodiesHiddenTextTextAndLeaders) {
  CaptureModel m;
  // This property makes the body count come from "PartBodyBloc"; the plain capture at the end of
  // this test has the block but not the property and counts 0.
  SpecModel::Property(m.feature, "TPSManageHideShowBody", 1);
  BlockData bodies;
  bodies.bytes = {Record(500, 51), Record(501, 46), Record(0, 51)};
  bodies.references = {7, 8};
  SpecModel::Block(m.feature, "PartBodyBloc", bodies);
  BlockData hidden;
  hidden.strings = {"hidden words"};
  SpecModel::Block(m.feature, "TextBloc", hidden);
  // Text and leaders are stored on the linked drawing annotation, while the hidden text and the
  // bodies belong to the capture feature itself.
  SpecModel::Strings(m.drawing, "RTFString", {"{\\rtf1 Cap}"});
  auto* leader = m.p.drawing.Feature(1050, 15, 190, nullptr, "DrwLeader");
  SpecModel::Objects(m.drawing, "LeaderList", {leader});
  auto capture = m.Make();

  std::uint8_t managed = 0;
  EXPECT_EQ(capture->GetManageHideShowBody(&managed), 1);
  EXPECT_EQ(managed, 1);
  std::int32_t n = -1;
  EXPECT_EQ(capture->GetPartBodyCount(&n), 1);
  EXPECT_EQ(n, 3);  // byte arrays first
  std::int32_t count = -1;
  CC5Entity** array = reinterpret_cast<CC5Entity**>(&m);
  // A record too short for a body is no failure: the status is 1, and both outputs are reset to an
  // empty result.
  EXPECT_EQ(capture->GetPartBody(1, &count, &array), 1);  // 46 bytes: no body
  EXPECT_EQ(count, 0);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(capture->GetProductBodyCount(&n), 1);  // a part capture
  EXPECT_EQ(n, 0);
  std::int32_t tag = 9;
  EXPECT_EQ(capture->GetProductBody(0, &tag), 1);
  EXPECT_EQ(tag, 0);

  Text text;
  EXPECT_EQ(capture->GetHiddenText(&text.p), 1);
  EXPECT_EQ(Str(text.p), "hidden words");

  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  EXPECT_EQ(capture->GetText(&info, &style), 1);
  delete style;
  EXPECT_EQ(info.ParallelToScreen, 1);
  EXPECT_EQ(Str(info.Text), "Cap");
  EXPECT_EQ(info.Attributes, nullptr);
  EXPECT_NE(info.FormattedText, nullptr);
  CC5TPSTextFrame frame;
  EXPECT_EQ(capture->GetTextFrame(&frame), 1);
  EXPECT_EQ(frame.SubscriptOffset, 0.2772);

  EXPECT_EQ(capture->GetLeaderCount(&n), 1);
  EXPECT_EQ(n, 1);
  CC5TPSLeader* made = nullptr;
  EXPECT_EQ(capture->GetLeader(0, &made), 1);
  ASSERT_NE(made, nullptr);
  delete made;
  // Valid indexes run from 0 to count - 1; with one leader both -1 and 1 answer 3.
  EXPECT_EQ(capture->GetLeader(-1, &made), 3);
  EXPECT_EQ(capture->GetLeader(1, &made), 3);

  // Without the property the count is the cache: 0 on a fresh capture.
  CaptureModel plain;
  SpecModel::Block(plain.feature, "PartBodyBloc", Refs({7, 8}));
  auto fresh = plain.Make();
  EXPECT_EQ(fresh->GetPartBodyCount(&n), 1);
  EXPECT_EQ(n, 0);
  Text none;
  // A missing "TextBloc" also answers 1, so callers have to check the pointer and not just the
  // status.
  EXPECT_EQ(fresh->GetHiddenText(&none.p), 1);
  EXPECT_EQ(none.p, nullptr);
}

TEST(CaptureReader, ViewsListedOnceWithLinkRecordsAndLiteralIds) {
  for (int integers : {4, 5}) {
    CaptureModel m;
    m.p.features.DataObject(50, "CATTPSView", "Own");
    m.p.features.DataObject(51, "CATTPSView", "Listed");
    m.p.features.DataObject(52, "CATTPSViewX", "Not exact");
    m.p.features.DataObject(60, "CATTPSText");
    // With the flag set, reference 0 (50) is the capture's own view and is not listed. Of the
    // others only 51 has exactly the class "CATTPSView"; 52 merely starts with it and 60 is a
    // text.
    BlockData views = Refs({50, 51, 52, 60});
    views.flag = 1;
    views.ints = {0, 1, 0, 5, 6};
    // The list is cut to four integers in one pass and keeps five in the other; the count must not
    // depend on it, nor on the third record having only 45 bytes.
    views.ints.resize(static_cast<std::size_t>(integers));
    views.bytes = {Record(70), Record(71), Record(72, 45)};
    SpecModel::Block(m.feature, "CaptureViewBloc", views);
    SpecModel::Block(m.feature, "3DView", IntsOf({1}));
    auto capture = m.Make();
    std::int32_t count = -1;
    EXPECT_EQ(capture->GetViewCount(&count), 1);
    EXPECT_EQ(count, 4);  // 51 and the three records
    EXPECT_EQ(capture->GetViewCount(&count), 1);
    EXPECT_EQ(count, 4);  // the same count when asked twice
    CC5TPSShape* view = nullptr;
    EXPECT_EQ(capture->GetView(0, &view), 1);
    ASSERT_NE(view, nullptr);
    Text name;
    view->GetName(&name.p);
    EXPECT_EQ(Str(name.p), "Listed");
    delete view;
    // An entry of another document whose literal names no file: 4.
    EXPECT_EQ(capture->GetView(1, &view), 4);
    // Index 4 equals the count: past the end a view answers 0 with a null pointer, where a leader
    // index out of range answers 3.
    EXPECT_EQ(capture->GetView(4, &view), 0);
    EXPECT_EQ(view, nullptr);
    // The capture's own view: reference 0 under the flag.
    CC5TPSShape* own = nullptr;
    EXPECT_EQ(capture->GetCaptureView(&own), 1);
    ASSERT_NE(own, nullptr);
    Text ownName;
    own->GetName(&ownName.p);
    EXPECT_EQ(Str(ownName.p), "Own");
    delete own;
  }
}

TEST(CaptureReader, AnnotationsWithoutCapturesAndExcludedDimensions) {
  CaptureModel m;
  m.p.features.DataObject(60, "CATTPSText", "Note");
  CC5SpecObject* tolerance = m.p.features.DataObject(61, "CATTPSToleranceWithDRF");
  // The tolerance shows dimension 62 itself, so the capture must not list 62 a second time,
  // although its own list names it.
  SpecModel::Block(tolerance, "DimsVisuBloc", Refs({62}));
  m.p.features.DataObject(62, "CATTPSDimension");
  m.p.features.DataObject(63, "CATTPSCapture");
  BlockData list = Refs({60, 61, 62, 63, 64});  // 64 names nothing
  // Integer 0 is the current-state flag, so the literals start at integer 1: the first record gets
  // 9, and the second would need integer 2.
  list.ints = {1, 9};
  list.bytes = {Record(80), Record(81, 40)};
  SpecModel::Block(m.feature, "CaptureBloc", list);
  auto capture = m.Make();
  auto* inside = dynamic_cast<CC5TPSCaptureInside*>(capture.get());
  ASSERT_NE(inside, nullptr);
  std::int32_t count = -1;
  EXPECT_EQ(capture->GetAnnotationCount(&count), 1);
  // 60, 61 and the two records (80 with literal 9; the short one with tag 0 and,
  // integer 2 missing, literal 0); 62 is the tolerance's dimension, 63 a capture.
  EXPECT_EQ(count, 4);
  // The excluded tags are only kept while counting. They are empty again afterwards, and the
  // second count gives the same 4.
  EXPECT_TRUE(inside->GetExcludedTags().empty());
  EXPECT_EQ(capture->GetAnnotationCount(&count), 1);
  EXPECT_EQ(count, 4);
  CC5TPSShape* shape = nullptr;
  // The indexes follow the list: 0 is text 60, 1 is tolerance 61, 2 and 3 are the two records.
  EXPECT_EQ(capture->GetAnnotation(0, &shape), 1);
  ASSERT_NE(shape, nullptr);
  std::int32_t type = -1;
  shape->GetType(&type);
  EXPECT_EQ(type, 2);
  delete shape;
  EXPECT_EQ(capture->GetAnnotation(2, &shape), 0);  // literal 9: another document
  EXPECT_EQ(capture->GetAnnotation(3, &shape), 4);  // tag 0 in the own document
  EXPECT_EQ(capture->GetAnnotation(4, &shape), 0);
  EXPECT_EQ(capture->GetAnnotation(-1, &shape), 0);

  // A reference to a capture object lists nothing; with link tags the
  // external pair follows under the next index.
  CaptureModel n;
  n.p.features.DataObject(63, "CATTPSCapture");
  n.p.features.DataObject(60, "CATTPSText");
  BlockData linked = Refs({63, 60});
  linked.links = {900, 901};
  SpecModel::Block(n.feature, "CaptureBloc", linked);
  auto second = n.Make();
  EXPECT_EQ(second->GetAnnotationCount(&count), 1);
  EXPECT_EQ(count, 3);  // (900, 63), (60, 0), (901, 60)
  // Index 0 is the external pair of the unlisted capture 63, so the text 60 of the own document
  // comes at index 1 and its pair (901, 60) at 2.
  EXPECT_EQ(second->GetAnnotation(1, &shape), 1);
  ASSERT_NE(shape, nullptr);
  delete shape;
}

TEST(CaptureReader, CompareNoCase) {
  EXPECT_EQ(CC5CompareNoCase(".catpart", ".CATPart"), 0);
  EXPECT_EQ(CC5CompareNoCase(".CATProduct", ".catproduct"), 0);
  EXPECT_NE(CC5CompareNoCase(".model", ".CATPart"), 0);
  EXPECT_NE(CC5CompareNoCase(".CATPar", ".CATPart"), 0);
  // The null cases are not symmetric: a null first argument compares as equal, a null second one
  // as different. Swapping the arguments would change the result.
  EXPECT_EQ(CC5CompareNoCase(nullptr, ".CATPart"), 0);
  EXPECT_NE(CC5CompareNoCase(".CATPart", nullptr), 0);
}

TEST(CaptureReader, WithoutFeatureBlocks) {
  CaptureModel m;
  auto capture = m.Make();
  std::int32_t count = -1;
  EXPECT_EQ(capture->GetViewCount(&count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(capture->GetAnnotationCount(&count), 1);
  EXPECT_EQ(count, 0);
  CC5TPSShape* view = nullptr;
  // Without the block there is no own view to name: 5. The lists above treat the same absence as
  // empty and answer 1.
  EXPECT_EQ(capture->GetCaptureView(&view), 5);
  // Added after the capture was made and after a first call had failed: the block is looked up
  // again on the next call, so the status changes from 5 to 13.
  SpecModel::Block(m.feature, "CaptureViewBloc", Refs({50}));
  EXPECT_EQ(capture->GetCaptureView(&view), 13);  // the flag is 0
}

}  // namespace
