// Malformed input for tolerances and roughness symbols: the containers of our
// part with a tolerance and a roughness symbol cut at every record boundary
// and at random lengths and with words set to 0, -1, 0x7FFFFFFF and
// 0xFFFFFFFF, read as a part's annotation set and asked everything; and
// hostile counts, indexes and stored values in the fixtures. Nothing crashes
// or leaks, and the queries answer their statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "fuzz/ReaderFuzzAnnotations.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::BlockData;
using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::Refs;
using annot_test::SpecModel;

namespace {

// Fixture for parts that are written, damaged and read again. The writer's temporary directory
// points into temp for the length of a test. TearDown sets it back to null while temp still
// exists, because gtest calls TearDown before the fixture's members are destroyed. Written parts
// go to out, apart from the writer's own temporary files.
class ToleranceMalformed : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// The array holds exactly one line, so the count stored beside it must be 1.
K7RText* Lines(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = annotated_part::HostText(text);
  return lines;
}

// Sets one tolerance row (type 11, value "0.1", reference "A") with an upper text, then a
// roughness with one text. The roughness is tried only once the tolerance is accepted, so a result
// of 0 means that both were set.
int Annotate(CCatV5Module& module) {
  K7RDrwGeometricalTolerance gt;
  gt.toleranceRowCount = 1;
  gt.toleranceRows = new K7RToleranceDetails[1];
  gt.toleranceRows[0].toleranceType = 11;
  gt.toleranceRows[0].valueLineCount = 1;
  gt.toleranceRows[0].valueLines = Lines("0.1");
  gt.toleranceRows[0].referenceLineCounts[0] = 1;
  gt.toleranceRows[0].referenceLines[0] = Lines("A");
  gt.upperTextLineCount = 1;
  gt.upperTextLines = Lines("UP");
  if (module.SetAnnotation(&gt) != 0) return 1;
  K7RDrwRoughness rough;
  rough.surfaceLay = 3;
  rough.fieldLineCounts[0] = 1;
  rough.fieldLines[0] = Lines("Ra");
  return module.SetAnnotation(&rough);
}

// The stream positions the parser keeps for the container and its objects.
std::vector<std::size_t> Boundaries(const test::Bytes& bytes, int kind) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  // The set sorts the positions and merges equal ones, so a boundary shared by several records is
  // cut once.
  std::set<std::size_t> at;
  {
    // The inner scope destroys the block before the context it was built on is freed below.
    CC5SpecBlock block(&context, nullptr, 1);
    const unsigned char* p = bytes.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kind);
    try {
      CC5SpecBlock::Parse(&block);
    } catch (CC5Exception* e) {
      delete e;
    }
    if (const std::int32_t* o = CC5SpecBlock::GetOffsets(&block)) {
      // A negative offset counts as 0, which becomes the cut that leaves an empty container.
      for (int i = 0; i < 16; ++i) at.insert(static_cast<std::size_t>(std::max(0, o[i])));
    }
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
      const std::int32_t* o = CC5SpecObject::GetOffsets(CC5SpecBlock::GetObject(&block, i));
      for (int k = 0; o != nullptr && k < 10; ++k) at.insert(static_cast<std::size_t>(std::max(0, o[k])));
    }
  }
  V5FileFreeContext(&context);
  std::vector<std::size_t> cuts;
  for (std::size_t a : at) {
    // A position at or past the end would leave the container whole, and past the end the prefix
    // taken by the caller would run out of the buffer.
    if (a < bytes.size()) cuts.push_back(a);
  }
  return cuts;
}

}  // namespace

TEST_F(ToleranceMalformed, CutAndCorruptedContainers) {
  const std::string path = out.File("tolerance.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(10, path, Annotate), 1);
  const annotated_part::ReadBack back = annotated_part::Read(path, 10);
  annot_test::AssembledPart whole(back);
  // Empty bytes would make the modulo by target.size() below divide by zero.
  ASSERT_FALSE(whole.partBytes.empty());
  ASSERT_FALSE(whole.drawingBytes.empty());
  // The whole containers hand out the tolerance and the roughness symbol.
  CC5TPSSetInside* set = whole.part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  std::int32_t n = 0;
  set->GetAnnotationCount(kTPSGeometricTolerance, &n);
  EXPECT_EQ(n, 1);
  set->GetAnnotationCount(kTPSRoughness, &n);
  EXPECT_EQ(n, 1);
  const test::Bytes& features = whole.partBytes;
  const test::Bytes& drawing = whole.drawingBytes;
  // The fixed seed gives the same random cuts on each run, so a failing round can be repeated.
  std::mt19937 random(89);
  int rounds = 0;
  for (int which = 0; which < 2; ++which) {
    const test::Bytes& target = which == 0 ? features : drawing;
    std::vector<std::size_t> cuts = Boundaries(target, which == 0 ? kCC5PartContainer : kCC5DrawingContainer);
    ASSERT_GT(cuts.size(), 10u);
    // The random positions join the same list, so the overwriting loop below uses part of them
    // too.
    for (int k = 0; k < 32; ++k) cuts.push_back(random() % target.size());
    for (std::size_t cut : cuts) {
      // Keeps the bytes before the cut. The other container stays whole, so each round damages one
      // side of the pair.
      test::Bytes cutBytes(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(cut));
      const test::Bytes& f = which == 0 ? cutBytes : features;
      const test::Bytes& d = which == 0 ? drawing : cutBytes;
      catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
      ++rounds;
    }
    const std::uint32_t values[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu};
    // Takes every second position, each with three values. With 11 boundaries, the fewest the
    // assertion above lets through, there are 43 cuts and 22 * 3 = 66 overwrites: 109 rounds for
    // one container.
    for (std::size_t i = 0; i < cuts.size(); i += 2) {
      for (std::uint32_t v : values) {
        test::Bytes changed = target;
        // Moves a position in the last three bytes back to size - 4, so that the four bytes
        // written stay inside the buffer. The position need not be aligned, hence memcpy.
        const std::size_t at = std::min(cuts[i], changed.size() - 4);
        std::memcpy(changed.data() + at, &v, 4);
        const test::Bytes& f = which == 0 ? changed : features;
        const test::Bytes& d = which == 0 ? drawing : changed;
        catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
        ++rounds;
      }
    }
  }
  EXPECT_GT(rounds, 100);
}

// Counts, indexes and stored values of 0, -1, 0x7FFFFFFF, 0xFFFFFFFF and the
// smallest int in every list the tolerance, its semantics and the roughness read.
TEST_F(ToleranceMalformed, HostileValuesInTheFixtures) {
  const std::int32_t hostile[] = {0, -1, INT_MAX, static_cast<std::int32_t>(0xFFFFFFFFu), INT_MIN};
  for (std::int32_t v : hostile) {
    SCOPED_TRACE(v);
    // A new model for each value keeps lists and objects of the previous round out of this one.
    PartModel p;
    SpecModel::Block(p.features.DataObject(10, "CATTPSSet", "f4a2d38f3ddc11d3a929006094b99c4b.1"), "StandardVersion");
    CC5SpecObject* view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    CC5SpecObject* dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    CC5SpecObject* drawing = p.drawing.Feature(1040, 15, 191, dressUp);
    CC5SpecObject* t = p.features.DataObject(40, "CATTPSToleranceWithDRF", "75a60f8b400611d3a92c006094b99c4b.1");
    // The roughness further down links to 1040 as well, so the lists put on this drawing object
    // are read for both symbols.
    SpecModel::Block(t, "AnnotBloc", LinkTags({1040}));
    SpecModel::Ints(drawing, "BoxNumber", {v, v, 2});
    // One string stands against the box counts of "BoxNumber", so the counts and the texts
    // disagree.
    SpecModel::Strings(drawing, "StringList", {"{a}"});
    SpecModel::Ints(drawing, "ToleranceType", {v});
    SpecModel::Ints(drawing, "AnchorPosition", {v});
    SpecModel::Ints(drawing, "TextGlobalParameter", {v});
    SpecModel::Ints(drawing, "DisplayModeTextBox", {v});
    // The drawing object lists itself as its own indicator row, and below as indicator, sub-text
    // and associated object. Following these links without a limit would not end.
    SpecModel::Objects(drawing, "IndicatorRows", {drawing, drawing, drawing});
    SpecModel::Objects(drawing, "Indicators", {drawing});
    SpecModel::Ints(drawing, "Symbol", {v});
    SpecModel::Ints(drawing, "HasCaption", {v});
    SpecModel::Record(drawing, "VPLine", {0xFF, 0xFF, 0xFF, 0xFF});
    BlockData tol = IntsOf({v, v, v, v, v, v, v, v, v});
    tol.references = {v, v, v};
    SpecModel::Block(t, "TolBloc", tol);
    BlockData drf = IntsOf({v, v, v, v, 1});
    // 40 is the tolerance's own tag: a reference that resolves, back to its owner, between two
    // hostile ones.
    drf.references = {v, 40, v};
    SpecModel::Block(t, "TolWiDRF", drf);
    for (const char* name : {"Segment3Bloc", "ProjTolBloc", "TolWithDRFProjExtBloc", "UnitBasisBloc", "ShiftedProfBloc",
                             "IntersectionPlaneBloc", "OrientationPlaneBloc", "CtrlIndElemBloc"}) {
      BlockData d = IntsOf({1, v, 1, 1, v});
      d.references = {v, v, 40, v, v};
      SpecModel::Block(t, name, d);
    }
    SpecModel::Block(t, "TTRSBloc", Refs({v}));
    SpecModel::Block(t, "DimsVisuBloc", Refs({v}));
    CC5SpecObject* r = p.features.DataObject(50, "CATTPSRoughness", "75a60f9a400611d3a92c006094b99c4b.1");
    SpecModel::Block(r, "AnnotBloc", LinkTags({1040}));
    SpecModel::Ints(drawing, "GlobalParameter", {v});
    SpecModel::Objects(drawing, "SubtextList", {drawing});
    SpecModel::Objects(drawing, "AssocOri", {drawing});
    CC5TPSSetInside* set = p.part.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    catv5::fuzz::ExerciseAnnotationSet(set);

    // The shape belongs to the unique_ptr, and the cast pointer below merely borrows it.
    std::unique_ptr<CC5TPSShape> shape(CC5TPSCreateAnnotation(t, p.Context()));
    auto* tolerance = dynamic_cast<CC5TPSGeometricTolerance*>(shape.get());
    ASSERT_NE(tolerance, nullptr);
    catv5::fuzz::ExerciseTolerance(tolerance);
    // Pairs the hostile index with small ones, so that a bad row meets a plausible box and the
    // other way round.
    for (int row : {v, 1, 2}) {
      for (int box : {v, 0, 1}) {
        CC5TPSFormattedText* text = nullptr;
        const int status = tolerance->GetBoxText(row, box, &text);
        // Deleted before the status is looked at. The pointer starts null, so a call that hands
        // out nothing leaves a harmless delete.
        delete text;
        EXPECT_TRUE(status == 0 || status == 1 || status == 3) << row << "/" << box << ": " << status;
      }
    }
    std::unique_ptr<CC5TPSShape> other(CC5TPSCreateAnnotation(r, p.Context()));
    auto* roughness = dynamic_cast<CC5TPSRoughness*>(other.get());
    ASSERT_NE(roughness, nullptr);
    catv5::fuzz::ExerciseRoughness(roughness);
    CC5TPSFormattedText* text = nullptr;
    // Text numbers run from 1 to 8. The values tried here all lie outside that range, so the
    // expected status is 3 in each round.
    EXPECT_EQ(roughness->GetText(v, &text), v >= 1 && v <= 8 ? 4 : 3);
  }
}
