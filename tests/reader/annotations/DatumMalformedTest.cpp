// Malformed input for flag notes, datums, targets and frames: the annotation
// containers of our part with a flag note, a datum and a target cut at every
// record boundary and at random lengths, and with words set to 0, -1,
// 0x7FFFFFFF and 0xFFFFFFFF there; and the fixtures with hostile counts,
// codes and indexes. Every query answers a status; nothing crashes or leaks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "fuzz/ReaderFuzzAnnotations.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/DatumFixture.h"
#include "tests/reader/annotations/DocPropFixture.h"

using annot_test::DatumModel;
using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::Refs;
using annot_test::SpecModel;

namespace {

// Fixture for both tests: temp is the directory handed to the reader for its temporary files, out
// takes the part that the first test writes. gtest calls TearDown before the fixture is destroyed,
// so the null is passed while temp still exists.
class DatumMalformed : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// Callback for WriteAnnotatedCube that adds one annotation of each kind. The three results are
// kept before they are compared, so a failure of the first call does not stop the other two, and 0
// comes back only if all three gave 0. The counts of 1 at the end of the container test rest on
// this.
int Annotate(CCatV5Module& module) {
  K7RDrwFlagNote note;
  note.hiddenText = annotated_part::HostText("Hidden");
  note.linkCount = 1;
  note.links[0] = annotated_part::HostText("http://www.example.com/a");
  note.nameLineCount = 1;
  note.nameLines = new K7RText[1];
  // One line is allocated because nameLineCount is 1; the two must change together.
  note.nameLines[0].text = annotated_part::HostText("Note");
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  K7RDrwDatumTarget target;
  target.targetType = 2;
  target.datumLabel = annotated_part::HostText("A1");
  target.nonSemantic.upperText = annotated_part::HostText("8");
  target.nonSemantic.SetSymbolType(K7R_DATUMTARGET_DIAMETER);
  const int a = module.SetAnnotation(&note);
  const int b = module.SetAnnotation(&datum);
  const int c = module.SetAnnotation(&target);
  return a == 0 && b == 0 && c == 0 ? 0 : 1;
}

}  // namespace

// Damages one container at a time and passes the other whole, so the damage is met next to an
// intact partner. The positions gathered for cutting are used again as the places to overwrite.
TEST_F(DatumMalformed, CutAndCorruptedContainers) {
  const std::string path = out.File("datums.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(10, path, Annotate), 1);
  const annotated_part::ReadBack back = annotated_part::Read(path, 10);
  annot_test::AssembledPart whole(back);
  ASSERT_FALSE(whole.partBytes.empty());
  ASSERT_FALSE(whole.drawingBytes.empty());
  const test::Bytes& features = whole.partBytes;
  const test::Bytes& drawing = whole.drawingBytes;
  // The fixed seed makes std::mt19937 give the same sequence in every run, so a failing length
  // comes up again.
  std::mt19937 random(87);
  int rounds = 0;
  for (int which = 0; which < 2; ++which) {
    const test::Bytes& target = which == 0 ? features : drawing;
    std::vector<std::size_t> cuts =
        annot_test::ContainerBoundaries(target, which == 0 ? kCC5PartContainer : kCC5DrawingContainer);
    // Without this check an empty boundary list would go unnoticed, because the random cuts alone
    // would keep the loops busy.
    ASSERT_GT(cuts.size(), 10u);
    // The remainder lies between 0 and size - 1, so a random cut can leave an empty container but
    // never the whole one.
    for (int k = 0; k < 32; ++k) cuts.push_back(random() % target.size());
    for (std::size_t cut : cuts) {
      test::Bytes cutBytes(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(cut));
      const test::Bytes& f = which == 0 ? cutBytes : features;
      const test::Bytes& d = which == 0 ? drawing : cutBytes;
      catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
      ++rounds;
    }
    // Three words cover the four values named at the top, since -1 and 0xFFFFFFFF have the same
    // bits.
    const std::uint32_t values[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu};
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      for (std::uint32_t v : values) {
        // A fresh copy for each value keeps the damage to a single word; earlier overwrites do not
        // add up.
        test::Bytes changed = target;
        // A cut near the end is moved back so that the four bytes still fit: with 100 bytes, a cut
        // at 98 writes bytes 96 to 99.
        const std::size_t at = std::min(cuts[i], changed.size() - 4);
        // memcpy is used because a record boundary need not be aligned for a 32-bit store.
        std::memcpy(changed.data() + at, &v, 4);
        const test::Bytes& f = which == 0 ? changed : features;
        const test::Bytes& d = which == 0 ? drawing : changed;
        catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
        ++rounds;
      }
    }
  }
  // More than 10 boundaries and 32 random cuts make at least 43 positions, each used for one cut
  // and three overwrites. That is 172 rounds a container and 344 in all, so a lower count means
  // that loops were skipped.
  EXPECT_GT(rounds, 100);
  // The whole containers still give the three kinds.
  CC5SetLastError(0);
  CC5TPSSetInside* set = whole.part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  for (int t : {kTPSFlagNote, kTPSDatum, kTPSDatumTarget}) {
    std::int32_t n = 0;
    set->GetAnnotationCount(t, &n);
    EXPECT_EQ(n, 1) << t;
  }
  catv5::fuzz::ExerciseAnnotationSet(set);
}

// Counts, codes, ids and indexes of 0, -1, 0x7FFFFFFF, 0xFFFFFFFF and the
// smallest int in every block these kinds read.
TEST_F(DatumMalformed, HostileValuesInTheFixtures) {
  // The cast value is -1 again, so that case runs twice. 32767 and -32768 are the limits of the
  // 16-bit fields filled further down.
  const std::int32_t hostile[] = {0, -1, INT_MAX, static_cast<std::int32_t>(0xFFFFFFFFu), INT_MIN, 32767, -32768};
  for (std::int32_t v : hostile) {
    SCOPED_TRACE(v);
    // Negating INT_MIN overflows, which is undefined for a signed integer, so INT_MAX stands in
    // for it.
    const std::int32_t minus = v == INT_MIN ? INT_MAX : -v;
    annot_test::StoredTextDecoding decoding;
    DatumModel m("CATTPSDatum");
    m.p.part.SetDocProp(annot_test::DocPropBytes("T", {{5, "x"}}).Read());
    CC5SpecObject* note = m.p.features.DataObject(31, "CATTPSFlagNote");
    SpecModel::Block(note, "AnnotBloc", LinkTags({1030, v}));
    SpecModel::Block(note, "FlagNoteBloc", IntsOf({v, 5, v}));
    SpecModel::Ints(m.drawing, "AnchorPos", {v});
    SpecModel::Ints(m.drawing, "DisplayModeTextBox", {v});
    SpecModel::Ints(m.drawing, "HasDiameter", {v});
    SpecModel::Ints(m.drawing, "Movable", {v});
    // The hostile reference is followed by 32, an object added only below. The order does not
    // matter here because no annotation is created until the model is complete.
    SpecModel::Block(m.feature, "TargetsBloc", Refs({v, 32}));
    SpecModel::Block(m.feature, "DimsVisuBloc", Refs({v}));
    SpecModel::Block(m.feature, "DatumTheoExactBloc", IntsOf({v, v}));
    SpecModel::Block(m.feature, "BasicDimBloc", Refs({v, v}));
    SpecModel::Block(m.feature, "DatumType", IntsOf({v}));
    annot_test::BlockData ext = Refs({v, 31});
    ext.ints = {v, v};
    SpecModel::Block(m.feature, "DatumProjExtBloc", ext);
    SpecModel::Block(m.feature, "TTRSBloc", Refs({v}));
    CC5SpecObject* target = m.p.features.DataObject(32, "CATTPSTarget");
    SpecModel::Block(target, "AnnotBloc", LinkTags({1030}));
    annot_test::BlockData tb = Refs({v, v, v, v});
    tb.ints = {v, v};
    SpecModel::Block(target, "TargetBloc", tb);
    SpecModel::Block(target, "TargetSizeDisplayBloc", IntsOf({v}));
    CC5SpecObject* frame = m.p.features.DataObject(33, "CATTPSReferenceFrame");
    annot_test::BlockData fb = IntsOf({2, 1, 1});
    fb.references = {30, v, 30, 30};
    SpecModel::Block(frame, "FrameBloc", fb);
    SpecModel::Block(frame, "DRFCollectionsBloc", IntsOf({v, 0, v, minus, v}));
    annot_test::BlockData drf = IntsOf({v, v, -1, v, 0, v, v, v});
    drf.references = {v};
    drf.reals = {1.0};
    SpecModel::Block(frame, "DRFBloc", drf);
    SpecModel::Block(frame, "DRFModifierBloc", IntsOf({v, 10, -1, v}));
    SpecModel::Block(frame, "DRFDOFBloc", IntsOf({v, v, v}));
    SpecModel::Block(frame, "FrameBoxBloc", Refs({v, v, v}));
    const CC5TPSContext c = m.Context();
    // Bad values must not stop the creation itself: a shape is required for all four features, and
    // only its queries may fail. The shape belongs to the caller.
    for (CC5SpecObject* f : {m.feature, note, target, frame}) {
      CC5TPSShape* shape = CC5TPSCreateAnnotation(f, c);
      ASSERT_NE(shape, nullptr);
      catv5::fuzz::ExerciseShape(shape);
      delete shape;
    }
    // The frame's semantics with the ISO and the other family.
    for (const char* parent : {"ISO", "ASME"}) {
      // The frame is now the model's own feature, because the standard's name goes in through the
      // model's constructor.
      DatumModel n("CATTPSReferenceFrame", nullptr, parent);
      SpecModel::Block(n.feature, "FrameBloc", fb);
      SpecModel::Block(n.feature, "DRFCollectionsBloc", IntsOf({v, v, 0, v}));
      SpecModel::Block(n.feature, "DRFBloc", drf);
      SpecModel::Block(n.feature, "DRFModifierBloc", IntsOf({v, 10, -1, v, 11, -1}));
      CC5TPSShape* shape = CC5TPSCreateAnnotation(n.feature, n.Context());
      catv5::fuzz::ExerciseShape(shape);
      delete shape;
    }
    // Ranges with hostile codes and bounds go through the builder unharmed.
    DRFDatumRange range;
    // The casts keep the low 16 bits: INT_MAX becomes -1, INT_MIN becomes 0, and 32767 stays. As
    // first equals last, the range spans a single index.
    range.first = static_cast<std::int16_t>(v);
    range.last = static_cast<std::int16_t>(v);
    range.family = 1;
    range.base = static_cast<std::int16_t>(v);
    range.codes = {static_cast<std::int16_t>(v), static_cast<std::int16_t>(minus)};
    // Starts as null so that the delete below is valid even if the builder sets nothing. The name
    // hides the fixture's directory inside this loop.
    CC5ObjectCollection* out = nullptr;
    CC5BuildDRFDatums(frame, range, c.annotationContainer, c.drawingContainer, c.docProp, c.document, nullptr, nullptr,
                      c.setFeature, &out);
    catv5::fuzz::ExerciseFrameDatums(out, 0);
    delete out;
    std::vector<std::int32_t> list;
    CC5ReadDRFModifierCodes(v, "DRFBloc", frame, 1, &list);
    // The list is not emptied in between, so this call starts with whatever the first one left in
    // it.
    CC5ReadDRFModifierCodes(v, "DRFBloc", frame, 2, &list);
  }
}
