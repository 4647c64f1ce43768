// The annotation spine: type codes and the factory, the set's fill over a
// part's data objects and through a product's set feature, the shown
// dimensions taken off the list, the index statuses, display names, the
// drawing standard, the editor and shown flags and the data-block record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reader/annotations/CC5TPSConstructionGeometryInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/CC5DataBlock.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::BlockData;
using annot_test::PartModel;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Builds small specification containers in memory, object by object, and compares what the
// classifiers, the factory and the set answer with tables of expected codes, statuses and tags.
// Parts come from PartModel, whose containers sit in the part's block table; products come from
// ProductModel, which reaches its set through an extension feature. The objects and their named
// blocks are added first and the set is made after them. The last error is shared state that can
// stop a part from making its set, so the test that sets it puts it back to 0.
constexpr const char* kSetId = "f4a2d38f3ddc11d3a929006094b99c4b";

// Building a std::string from a null pointer is undefined, so null becomes a visible text. Two
// null names therefore compare equal, which the drawing standard rows rely on.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

}  // namespace

TEST(AnnotationTypeCodes, ClassifiedInTheTableOrder) {
  SpecModel m;
  struct Row {
    const char* early;
    int code;
  };
  // Several class names share one code, such as the three tolerance names under 7. The whole name
  // has to match: "CATTPSDatumX" begins like a datum but gives -1, as does the empty name.
  const Row rows[] = {
      {"CATTPSSet", 0},
      {"CATTPSView", 1},
      {"CATTPSText", 2},
      {"CATTPSFlagNote", 3},
      {"CATTPSDatum", 4},
      {"CATTPSNonSemanticDatum", 4},
      {"CATTPSTarget", 5},
      {"CATTPSNonSemanticTarget", 5},
      {"CATTPSReferenceFrame", 6},
      {"CATTPSNonSemanticGDT", 7},
      {"CATTPSToleranceWithDRF", 7},
      {"CATTPSToleranceWithoutDRF", 7},
      {"CATTPSRoughness", 8},
      {"CATTPSDimension", 9},
      {"CATTPSNonSemanticDimension", 9},
      {"CATTPSBasicDim", 9},
      {"CATTPSCoordDim", 10},
      {"CATTPSWeld", 12},
      {"CATTPSCapture", 13},
      {"CATTPSDatumX", -1},
      {"CATMmrTTRS", -1},
      {"", -1},
  };
  int tag = 100;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.early);
    CC5SpecObject* o = m.DataObject(tag++, r.early);
    EXPECT_EQ(CC5GetTPSTypeCode(o), r.code);
    EXPECT_EQ(CC5GetTPSViewMemberTypeCode(o), r.code);
  }
  EXPECT_EQ(CC5GetTPSTypeCode(nullptr), -1);
  EXPECT_EQ(CC5GetTPSViewMemberTypeCode(nullptr), -1);
  // A leader by its name first, whatever its class name.
  CC5SpecObject* leader = m.DataObject(200, "CATTPSText", "DrwLeader");
  EXPECT_EQ(CC5GetTPSTypeCode(leader), 11);
  EXPECT_EQ(CC5GetTPSViewMemberTypeCode(leader), 11);
  // Construction geometry: features of family 34 with code 15 or 22.
  const struct {
    int code;
    int type;
  } construction[] = {{15, 15}, {22, 14}, {16, -1}, {0, -1}};
  // This is where the two classifiers part: the general one maps code 15 to type 15 and code 22 to
  // type 14, while the view member one answers -1 for the same features.
  for (const auto& c : construction) {
    CC5SpecObject* f = m.Feature(300 + c.code, 34, c.code);
    EXPECT_EQ(CC5GetTPSTypeCode(f), c.type) << c.code;
    EXPECT_EQ(CC5GetTPSViewMemberTypeCode(f), -1) << c.code;
  }
  // Family 34 is tested on features only; an ordinary feature has no kind.
  CC5SpecObject* data = m.DataObject(400, "CATTPSText");
  // The data object now carries the family and code of a construction plane, yet it still reads as
  // 2 from its class name.
  CC5SpecObject::SetTypeObject(data, m.Type(34, 15));
  EXPECT_EQ(CC5GetTPSTypeCode(data), 2);
  EXPECT_EQ(CC5GetTPSTypeCode(m.Feature(401, 15, 13)), -1);
}

TEST(AnnotationFactory, BuildsViewsTextsAndConstructionGeometryAndRefusesTheRest) {
  PartModel p;
  SpecModel& a = p.features;
  CC5SpecObject* view = a.DataObject(10, "CATTPSView");
  CC5SpecObject* text = a.DataObject(13, "CATTPSText");
  CC5SpecObject* cylinder = a.Feature(11, 34, 22);
  CC5SpecObject* plane = a.Feature(12, 34, 15);
  const CC5TPSContext c = p.Context();
  const struct {
    CC5SpecObject* feature;
    int type;
  } made[] = {{view, 1},
               {text, 2},
               {cylinder, 14},
               {plane, 15},
               {a.DataObject(49, "CATTPSFlagNote"), 3},
               {a.DataObject(48, "CATTPSDatum"), 4},
               {a.DataObject(47, "CATTPSTarget"), 5},
               {a.DataObject(46, "CATTPSReferenceFrame"), 6}};
  // The expected type is checked through the built object's own GetType, so a maker that returned
  // the wrong class for a feature would show up here.
  for (const auto& e : made) {
    std::unique_ptr<CC5TPSShape> shape(CC5TPSCreateAnnotation(e.feature, c));
    ASSERT_NE(shape, nullptr) << e.type;
    std::int32_t type = -5;
    EXPECT_EQ(shape->GetType(&type), 1);
    EXPECT_EQ(type, e.type);
    // Each call builds an object of its own.
    std::unique_ptr<CC5TPSShape> again(CC5TPSCreateAnnotation(e.feature, c));
    EXPECT_NE(again.get(), shape.get());
  }
  // Refused: no kind, the set and a leader.
  const char* refused[] = {"CATTPSSet", "CATMmrTTRS"};
  int tag = 50;
  for (const char* early : refused) {
    EXPECT_EQ(CC5TPSCreateAnnotation(a.DataObject(tag++, early), c), nullptr) << early;
  }
  CC5SpecObject* leader = a.Feature(80, 15, 20, nullptr, "DrwLeader");
  EXPECT_EQ(CC5TPSCreateAnnotation(leader, c), nullptr);
  CC5TPSReference reference(leader);
  // A leader has its own way in: the factory refuses the feature, but a reference over it builds
  // the leader, here even with a null second argument. The same call on a view gives null.
  std::unique_ptr<CC5TPSLeaderInside> built(reference.CreateLeader(1, nullptr));
  EXPECT_NE(built, nullptr);
  CC5TPSReference notLeader(view);
  EXPECT_EQ(notLeader.CreateLeader(1, nullptr), nullptr);
  EXPECT_EQ(CC5TPSCreateAnnotation(nullptr, c), nullptr);
  // Any missing context object refuses every feature.
  for (int k = 0; k < 4; ++k) {
    // Each round starts from a fresh copy of the full context, so exactly one pointer is missing
    // at a time. The view stands for data objects and the plane for construction features.
    CC5TPSContext missing = c;
    if (k == 0) missing.annotationContainer = nullptr;
    if (k == 1) missing.drawingContainer = nullptr;
    if (k == 2) missing.docProp = nullptr;
    if (k == 3) missing.document = nullptr;
    EXPECT_EQ(CC5TPSCreateAnnotation(view, missing), nullptr) << k;
    EXPECT_EQ(CC5TPSCreateAnnotation(plane, missing), nullptr) << k;
  }
  // Every kind has a maker but 0, 11 and -1.
  for (int t = -1; t <= 16; ++t) {
    const bool maker = (t >= 1 && t <= 10) || (t >= 12 && t <= 15);
    EXPECT_EQ(CC5TPSFindKindMaker(t) != nullptr, maker) << t;
  }
}

// A part's data objects: views, captures and frames always, the others with
// an "AnnotBloc" link; the last set object is the set feature; the dimensions
// datums and tolerances show are taken off.
TEST(AnnotationSet, PartFillAndShownDimensions) {
  PartModel p;
  SpecModel& a = p.features;
  // Two set objects are present. The later one, tag 10, must win, which the id and the name
  // "Annotation Set.1" confirm further down.
  a.DataObject(9, "CATTPSSet", "Other.7");
  CC5SpecObject* set = a.DataObject(10, "CATTPSSet", "f4a2d38f3ddc11d3a929006094b99c4b.1");
  a.DataObject(20, "CATTPSView");
  a.DataObject(21, "CATTPSCapture");
  a.DataObject(22, "CATTPSReferenceFrame");
  // Of the three texts, 30 alone is listed: 31 has no "AnnotBloc", and 32 has the block but no
  // link in it.
  SpecModel::Block(a.DataObject(30, "CATTPSText"), "AnnotBloc", annot_test::LinkTags({500}));
  a.DataObject(31, "CATTPSText");
  SpecModel::Block(a.DataObject(32, "CATTPSText"), "AnnotBloc");
  CC5SpecObject* datum = a.DataObject(40, "CATTPSDatum");
  SpecModel::Block(datum, "AnnotBloc", annot_test::LinkTags({501}));
  // Dimension 57 is named by this datum and by the next one. Taking it off the list must cope with
  // the second mention, when it is already gone.
  SpecModel::Block(datum, "DimsVisuBloc", annot_test::Refs({57}));
  CC5SpecObject* second = a.DataObject(41, "CATTPSDatum");
  SpecModel::Block(second, "AnnotBloc", annot_test::LinkTags({502}));
  SpecModel::Block(second, "DimVisuBloc", annot_test::Refs({57}));
  CC5SpecObject* tolerance = a.DataObject(42, "CATTPSNonSemanticGDT");
  SpecModel::Block(tolerance, "AnnotBloc", annot_test::LinkTags({503}));
  // The block name matters for a tolerance: 58, named in "DimsVisuBloc", is taken off, while 59,
  // named in "DimVisuBloc", stays in the list.
  SpecModel::Block(tolerance, "DimVisuBloc", annot_test::Refs({59}));
  SpecModel::Block(tolerance, "DimsVisuBloc", annot_test::Refs({58}));
  // All four dimensions carry a link, so each would be listed by itself. Those missing from the
  // result, 57 and 58, are gone because another annotation shows them.
  for (std::int32_t d : {57, 58, 59, 60}) SpecModel::Block(a.DataObject(d, "CATTPSDimension"), "AnnotBloc", annot_test::LinkTags({600}));
  // Two references are no shown dimension.
  CC5SpecObject* third = a.DataObject(43, "CATTPSDatum");
  SpecModel::Block(third, "AnnotBloc", annot_test::LinkTags({504}));
  // The block names 60 twice, and two entries do not count as one shown dimension even when they
  // are equal, so 60 stays.
  SpecModel::Block(third, "DimsVisuBloc", annot_test::Refs({60, 60}));
  // Not read as named data blocks: never listed.
  CC5SpecObject::SetDataObjectFlag(a.DataObject(70, "CATTPSView"), 0);

  CC5TPSSetInside s(&p.part, p.part.GetBrepHolder()->blocks.blockTable, p.drawing.block, nullptr, nullptr, 0,
                    nullptr, nullptr);
  ASSERT_TRUE(s.HasSetFeature());
  std::int32_t id = 0;
  EXPECT_EQ(s.GetId(&id), 1);
  EXPECT_EQ(id, CC5SpecObject::GetTag(set));
  // The set object does not list itself under type 0, and type -1 stays empty for a part.
  // Dimensions come out as 59 and 60 after the shown ones are removed.
  const struct {
    int type;
    std::vector<std::int32_t> tags;
  } expected[] = {{0, {}}, {1, {20}}, {2, {30}}, {4, {40, 41, 43}}, {6, {22}}, {7, {42}}, {9, {59, 60}}, {13, {21}},
                  {3, {}}, {-1, {}}, {11, {}}};
  for (const auto& e : expected) {
    std::int32_t n = -1;
    EXPECT_EQ(s.GetAnnotationCount(e.type, &n), 1);
    // This has to be an ASSERT: the loop below indexes e.tags up to n, so a larger count would
    // read past its end.
    ASSERT_EQ(n, static_cast<int>(e.tags.size())) << e.type;
    for (int i = 0; i < n; ++i) {
      std::int32_t tag = 0;
      EXPECT_EQ(s.GetAnnotationTag(e.type, i, &tag), 1);
      EXPECT_EQ(tag, e.tags[static_cast<std::size_t>(i)]) << e.type << " " << i;
    }
  }
  Text name;
  EXPECT_EQ(s.GetName(&name.p), 1);
  EXPECT_EQ(Str(name.p), "Annotation Set.1");
  std::int32_t type = -5;
  EXPECT_EQ(s.GetType(&type), 1);
  EXPECT_EQ(type, 0);

  // The document makes the same set once and keeps it.
  CC5TPSSetInside* kept = p.part.CreateAnnotationSet();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(p.part.CreateAnnotationSet(), kept);
}

TEST(AnnotationSet, GetAnnotationStatuses) {
  PartModel p;
  SpecModel& a = p.features;
  a.DataObject(10, "CATTPSSet", kSetId);
  a.DataObject(20, "CATTPSView");
  SpecModel::Block(a.DataObject(30, "CATTPSText"), "AnnotBloc", annot_test::LinkTags({500}));
  CC5TPSSetInside* s = p.part.CreateAnnotationSet();
  ASSERT_NE(s, nullptr);
  // The status depends on how the index compares with the count. With one view, index 0 gives 1,
  // index 1 equals the count and gives 4, and -1 or 2 give 3. With no target at all, index 0
  // already equals the count and gives 4.
  const struct {
    int type;
    int index;
    int status;
    bool made;
  } rows[] = {{1, -1, 3, false}, {1, 0, 1, true},  {1, 1, 4, false}, {1, 2, 3, false},
              {2, 0, 1, true},   {2, 1, 4, false}, {5, 0, 4, false}, {5, 1, 3, false}};
  for (const auto& r : rows) {
    // The pointer starts as a non-null marker, so a refused row passes only if the call writes
    // null itself. That also matters for the delete below, which must never receive the address of
    // p.
    CC5TPSShape* out = reinterpret_cast<CC5TPSShape*>(&p);
    EXPECT_EQ(s->GetAnnotation(r.type, r.index, &out), r.status) << r.type << " " << r.index;
    EXPECT_EQ(out != nullptr, r.made);
    delete out;
  }
}

TEST(AnnotationSet, NoAnnotationsWithoutTheLoadedFlagOrTheDrawingContainer) {
  {
    // The objects are in place, but the model is built with its flag off. The set then comes out
    // empty instead of failing: the count call still returns 1, with 0 as its result.
    PartModel p(false);
    p.features.DataObject(10, "CATTPSSet", kSetId);
    p.features.DataObject(20, "CATTPSView");
    CC5TPSSetInside s(&p.part, p.part.GetBrepHolder()->blocks.blockTable, p.drawing.block, nullptr, nullptr, 0,
                      nullptr, nullptr);
    EXPECT_FALSE(s.HasSetFeature());
    std::int32_t n = -1;
    EXPECT_EQ(s.GetAnnotationCount(1, &n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(p.part.CreateAnnotationSet(), nullptr);
  }
  {
    PartModel p;
    p.features.DataObject(10, "CATTPSSet", kSetId);
    // Slot 2 of the block table is where the part finds its drawing container. Clearing it takes
    // the block away from the part, which leaves the test to delete it.
    p.part.GetBrepHolder()->blocks.blockTable[2] = nullptr;
    EXPECT_EQ(p.part.CreateAnnotationSet(), nullptr);
    delete p.drawing.block;  // taken out of the table again
  }
  // Each of these last errors makes the document refuse a set. The refusal is not remembered: once
  // the error is cleared, the same part makes its set.
  for (int error : {2002, 2003, 2004, 1101}) {
    PartModel p;
    p.features.DataObject(10, "CATTPSSet", kSetId);
    CC5SetLastError(error);
    EXPECT_EQ(p.part.CreateAnnotationSet(), nullptr) << error;
    CC5SetLastError(0);
    EXPECT_NE(p.part.CreateAnnotationSet(), nullptr);
  }
  // A part without set object makes no set.
  PartModel p;
  p.features.DataObject(20, "CATTPSView");
  EXPECT_EQ(p.part.CreateAnnotationSet(), nullptr);
}

namespace {

// A product's annotation container: the extension feature under link index 7,
// its "CATTPSExtension" naming set 10.
struct ProductModel {
  // Lays the path a product's set is found by: link index 7 leads to the holder, its
  // "ListOfExtensions" to the extension feature, and that feature's "TPSSets" link to tag 10.
  // Object 10 is not created here; each test adds it with the class name it needs.
  ProductModel() : annotation(false, kCC5AnnotationContainer) {
    CC5SetLastError(0);
    CC5SpecObject* ext = annotation.Feature(6, 20, 3, nullptr, "CATTPSExtension");
    SpecModel::Links(ext, "TPSSets", {10});
    CC5SpecObject* holder = annotation.Feature(5, 20, 2);
    CC5SpecObject::SetLinkIndex(holder, 7);
    CC5SpecObject::SetExternalLink(holder, SpecModel::LinkRecord(0));
    SpecModel::Objects(holder, "ListOfExtensions", {ext});
  }
  // The extensions must be registered before the set is constructed, because the set looks its
  // link index up among them. The returned pointer belongs to the model, and a second call
  // destroys the earlier set.
  CC5TPSSetInside* Make(std::int32_t link = 7) {
    CC5SpecBlock::RegisterExtensions(annotation.block);
    set = std::make_unique<CC5TPSSetInside>(&product, nullptr, drawing.block, annotation.block, &docProp, link,
                                            nullptr, nullptr);
    return set.get();
  }
  SpecModel annotation;
  SpecModel drawing{false, kCC5DrawingContainer};
  CC5DocProp docProp{0};
  CC5ProductInside product{nullptr, nullptr};
  // Declared last so that it is destroyed first, while the containers, the properties and the
  // product it was given still exist.
  std::unique_ptr<CC5TPSSetInside> set;
};

}  // namespace

TEST(AnnotationSet, ProductFillThroughTheSetFeature) {
  ProductModel m;
  SpecModel& a = m.annotation;
  CC5SpecObject* set = a.DataObject(10, "CATTPSSet", "f4a2d38f3ddc11d3a929006094b99c4b.4");
  // Two views are referenced but only 21 is expected: the first entry, 20, is not listed.
  SpecModel::Block(set, "SetViewBloc", annot_test::Refs({20, 21}));
  // Covers the odd entries of one block: 99 names no object and is skipped, 41 has no annotation
  // kind and is listed under -1, and 57 drops out because datum 40 shows it.
  SpecModel::Block(set, "SetBloc", annot_test::Refs({30, 99, 40, 41, 57}));
  // The set does not read a block of this name, so text 31 stays out although it exists.
  SpecModel::Block(set, "Other", annot_test::Refs({31}));
  SpecModel::Block(set, "SetCaptureBloc", annot_test::Refs({22}));
  a.DataObject(20, "CATTPSView");
  a.DataObject(21, "CATTPSView");
  a.DataObject(22, "CATTPSCapture");
  // The text has no "AnnotBloc" and is still listed. In a product the reference from the set
  // object is enough, unlike in a part.
  a.DataObject(30, "CATTPSText");
  a.DataObject(31, "CATTPSText");
  CC5SpecObject* datum = a.DataObject(40, "CATTPSDatum");
  SpecModel::Block(datum, "DimsVisuBloc", annot_test::Refs({57}));
  a.DataObject(41, "CATMmrTTRS");
  a.DataObject(57, "CATTPSDimension");
  CC5TPSSetInside* s = m.Make();
  ASSERT_TRUE(s->HasSetFeature());
  const struct {
    int type;
    std::vector<std::int32_t> tags;
  } expected[] = {{1, {21}}, {2, {30}}, {4, {40}}, {9, {}}, {13, {22}}, {-1, {41}}};
  for (const auto& e : expected) {
    std::int32_t n = -1;
    s->GetAnnotationCount(e.type, &n);
    ASSERT_EQ(n, static_cast<int>(e.tags.size())) << e.type;
    for (int i = 0; i < n; ++i) {
      std::int32_t tag = 0;
      s->GetAnnotationTag(e.type, i, &tag);
      EXPECT_EQ(tag, e.tags[static_cast<std::size_t>(i)]);
    }
  }
  Text name;
  EXPECT_EQ(s->GetName(&name.p), 1);
  EXPECT_EQ(Str(name.p), "Annotation Set.4");
  // A product keeps no data block: no tolerance information.
  std::int32_t count = -1;
  EXPECT_EQ(s->GetToleranceInfoCount(&count), 0);
  EXPECT_EQ(count, 0);
}

TEST(AnnotationSet, ProductWithoutSetFeatureIsEmpty) {
  const struct {
    const char* what;
    std::int32_t link;
    const char* early;
  } rows[] = {{"unregistered link index", 8, "CATTPSSet"}, {"set object of another kind", 7, "CATTPSView"}};
  // The path breaks at its start in the first row, where no holder has link index 8, and at its
  // end in the second, where tag 10 is a view.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ProductModel m;
    m.annotation.DataObject(10, r.early, kSetId);
    CC5TPSSetInside* s = m.Make(r.link);
    EXPECT_FALSE(s->HasSetFeature());
    // Without a set feature the calls differ in what they write. GetType returns 4 and leaves -5
    // alone, while GetId returns 0 and writes -1.
    std::int32_t v = -5;
    EXPECT_EQ(s->GetType(&v), 4);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(s->GetId(&v), 0);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(s->IsShown(&v), 4);
    // Here the status is 4, yet the flag is still written: 9 becomes the default 1.
    std::uint8_t editor = 9;
    EXPECT_EQ(s->GetEditorVisu(&editor), 4);
    EXPECT_EQ(editor, 1);
    Text name;
    EXPECT_EQ(s->GetName(&name.p), 4);
    EXPECT_EQ(name.p, nullptr);
    EXPECT_EQ(s->GetAnnotationCount(1, &v), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(s->GetToleranceInfoCount(&v), 0);
  }
  // A set object without data blocks is the set feature of an empty set.
  ProductModel m;
  m.annotation.DataObject(10, "CATTPSSet", kSetId);
  CC5TPSSetInside* s = m.Make();
  EXPECT_TRUE(s->HasSetFeature());
  Text name;
  s->GetName(&name.p);
  EXPECT_EQ(Str(name.p), "Annotation Set");
}

TEST(AnnotationSet, DisplayNamesAndFlags) {
  const struct {
    const char* name;
    const char* display;
  } names[] = {{"f4a2d38f3ddc11d3a929006094b99c4b", "Annotation Set"},
               {"f4a2d38f3ddc11d3a929006094b99c4b.12", "Annotation Set.12"},
               {"f4a2d38f3ddc11d3a929006094b99c4b.1.2", "f4a2d38f3ddc11d3a929006094b99c4b.1.2"},
               {"f4a2d38f3ddc11d3a929006094b99c4c.1", "f4a2d38f3ddc11d3a929006094b99c4c.1"},
               {"My Set.2", "My Set.2"}};
  // The id is replaced when it is the whole name or is followed by a single ".n" suffix, which is
  // kept: ".12" gives "Annotation Set.12". With two suffixes, or with one character of the id
  // changed, the name comes back as it was.
  for (const auto& n : names) {
    Text t;
    t.p = CC5TPSDisplayName(n.name, kSetId, "Annotation Set");
    EXPECT_EQ(Str(t.p), n.display);
  }
  const struct {
    int editorProperty;  // -1 none
    bool hidden;
    std::uint8_t editor;
    std::int32_t shown;
  } flags[] = {{-1, false, 1, 1}, {0, true, 0, 0}, {1, false, 1, 1}, {5, false, 1, 1}};
  // Without the property the editor flag is 1, and any non-zero value reads as 1 too, so 5 does
  // not come through as 5. The shown flag follows the hidden state of the set object.
  for (const auto& f : flags) {
    PartModel p;
    CC5SpecObject* set = p.features.DataObject(10, "CATTPSSet", kSetId);
    if (f.editorProperty >= 0) SpecModel::Property(set, "EditorVisu", f.editorProperty);
    if (f.hidden) SpecModel::Hide(set);
    CC5TPSSetInside* s = p.part.CreateAnnotationSet();
    ASSERT_NE(s, nullptr);
    std::uint8_t editor = 7;
    EXPECT_EQ(s->GetEditorVisu(&editor), 1);
    EXPECT_EQ(editor, f.editor) << f.editorProperty;
    std::int32_t shown = -1;
    EXPECT_EQ(s->IsShown(&shown), 1);
    EXPECT_EQ(shown, f.shown);
    CC5TPSShape* none = nullptr;
    EXPECT_EQ(s->GetAssocPos(&none), 19);
    EXPECT_EQ(s->GetAssocOri(&none), 19);
    EXPECT_EQ(none, nullptr);
    // Status 19 means the set does not answer this question, and the output must stay untouched:
    // the 3 here and the marker address in mode below are both still there after the call.
    std::uint8_t leader = 3;
    EXPECT_EQ(s->GetLeaderStd(&leader), 19);
    EXPECT_EQ(leader, 3);
    CC5TPSAnnotApplicationMode* mode = reinterpret_cast<CC5TPSAnnotApplicationMode*>(&p);
    EXPECT_EQ(s->GetApplicationMode(&mode), 19);
    EXPECT_EQ(mode, reinterpret_cast<CC5TPSAnnotApplicationMode*>(&p));
  }
}

// "StandardName", "ParentName" and "Version" of the first "DrwStandard".
TEST(AnnotationSet, DrawingStandard) {
  // The order of the enumerators matters, because the drawing is built up with >= comparisons:
  // from kNoStandard on it has another feature, and from kNoAttribute on it has the standards as
  // well.
  enum Shape { kNoContainer, kNoFeatures, kNoStandard, kNoAttribute, kWrongKind, kFound };
  // The name, parent and version columns are the returned statuses and the last three are the
  // outputs. Without a standard the name call still returns 1 and the parent call returns 4, both
  // with null text.
  const struct {
    Shape shape;
    int name, parent, version;
    const char* nameText;
    const char* parentText;
    std::int32_t versionValue;
  } rows[] = {
      {kNoContainer, 0, 0, 0, nullptr, nullptr, 0}, {kNoFeatures, 1, 4, 1, nullptr, nullptr, 0},
      {kNoStandard, 1, 4, 1, nullptr, nullptr, 0},  {kNoAttribute, 0, 0, 1, nullptr, nullptr, 0},
      {kWrongKind, 0, 0, 1, nullptr, nullptr, 0},   {kFound, 1, 1, 1, "ISO", "ANSI", 7},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.shape));
    PartModel p;
    p.features.DataObject(10, "CATTPSSet", kSetId);
    SpecModel& d = p.drawing;
    if (r.shape >= kNoStandard) d.Feature(1, 15, 13, nullptr, "DrwDressUp");
    // The standard comes second, after "DrwDressUp", so the search has to go by feature name and
    // not take the first feature.
    CC5SpecObject* standard = r.shape >= kNoAttribute ? d.Feature(2, 15, 99, nullptr, "DrwStandard") : nullptr;
    // A second standard is never read.
    if (r.shape >= kNoAttribute) {
      // This one is complete, so if a missing attribute made the search go on, "JIS" and 9 would
      // appear in the kNoAttribute and kWrongKind rows.
      CC5SpecObject* later = d.Feature(3, 15, 99, nullptr, "DrwStandard");
      SpecModel::Strings(later, "StandardName", {"JIS"});
      SpecModel::Strings(later, "ParentName", {"JIS"});
      SpecModel::Ints(later, "Version", {9});
    }
    if (r.shape == kWrongKind) {
      // An integer name, an empty list of parents and a text version each count as missing. The
      // version call still returns 1, but with value 0 and not the 8 from the text.
      SpecModel::Ints(standard, "StandardName", {1});
      SpecModel::Strings(standard, "ParentName", {});
      SpecModel::Strings(standard, "Version", {"8"});
    }
    if (r.shape == kFound) {
      SpecModel::Strings(standard, "StandardName", {"ISO"});
      SpecModel::Strings(standard, "ParentName", {"ANSI"});
      SpecModel::Ints(standard, "Version", {7});
    }
    CC5TPSSetInside s(&p.part, p.part.GetBrepHolder()->blocks.blockTable,
                      r.shape == kNoContainer ? nullptr : d.block, nullptr, nullptr, 0, nullptr, nullptr);
    Text name, parent;
    // Starting from -1 shows that 0 is really written when there is no version to read.
    std::int32_t version = -1;
    EXPECT_EQ(s.GetStandardName(&name.p), r.name);
    EXPECT_EQ(s.GetParentStandardName(&parent.p), r.parent);
    EXPECT_EQ(s.GetStandardVersion(&version), r.version);
    EXPECT_EQ(Str(name.p), Str(r.nameText));
    EXPECT_EQ(Str(parent.p), Str(r.parentText));
    EXPECT_EQ(version, r.versionValue);
  }
}

TEST(AnnotationSet, DataBlockRecord) {
  PartModel p;
  p.features.DataObject(10, "CATTPSSet", kSetId);
  auto* block = new CC5DataBlock(0);
  auto* first = new CC5DimensionRecord;
  // Each value tells its own index: 0.5 is element 0 and 17.5 is element 17. A wrong pairing below
  // is therefore visible from the number alone.
  for (int i = 0; i < 21; ++i) first->F[i] = static_cast<float>(i) + 0.5f;
  first->B1 = 11;
  first->B2 = 12;
  first->B3 = 13;
  first->B4 = 14;
  *block->FirstRecordSlot() = first;
  p.part.SetDataBlock(block);
  {
    CC5TPSSetInside s(&p.part, p.part.GetBrepHolder()->blocks.blockTable, p.drawing.block, nullptr, nullptr, 0,
                      nullptr, nullptr);
    CC5TPSDataBlockValue values[kTPSDataBlockValueCount];
    // With only the first record in place the call returns 0 and must not touch the array, so the
    // 77 has to survive.
    values[0].kind = 77;
    EXPECT_EQ(s.GetDataBlockValues(values), 0);
    EXPECT_EQ(values[0].kind, 77);
  }
  // Only the four small values are set in this record, since every expected number pair comes from
  // the first one.
  auto* second = new CC5DimensionRecord;
  second->B1 = 21;
  second->B2 = 22;
  second->B3 = 23;
  second->B4 = -24;
  *block->SecondRecordSlot() = second;
  CC5TPSSetInside s(&p.part, p.part.GetBrepHolder()->blocks.blockTable, p.drawing.block, nullptr, nullptr, 0,
                    nullptr, nullptr);
  CC5TPSDataBlockValue values[kTPSDataBlockValueCount];
  ASSERT_EQ(s.GetDataBlockValues(values), 1);
  const struct {
    float a, b;
    std::uint8_t kind;
  } expected[kTPSDataBlockValueCount] = {{0.5f, 1.5f, 3},   {0.5f, 1.5f, 9},   {2.5f, 3.5f, 11},  {4.5f, 5.5f, 12},
                                         {6.5f, 7.5f, 13},  {8.5f, 9.5f, 14},  {10.5f, 11.5f, 21}, {12.5f, 13.5f, 22},
                                         {14.5f, 15.5f, 23}, {16.5f, 17.5f, 232}};
  // Entries 0 and 1 both use elements 0 and 1, with kinds 3 and 9. From entry 1 on, entry k takes
  // elements 2(k-1) and 2(k-1)+1, so entry 9 takes 16 and 17. Kinds 2 to 5 come from the first
  // record and 6 to 9 from the second, where -24 stored in an unsigned byte reads as 256 - 24 =
  // 232.
  for (int k = 0; k < kTPSDataBlockValueCount; ++k) {
    EXPECT_EQ(values[k].first, expected[k].a) << k;
    EXPECT_EQ(values[k].second, expected[k].b) << k;
    EXPECT_EQ(values[k].kind, expected[k].kind) << k;
  }
}
