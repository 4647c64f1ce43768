// Malformed input for weld symbols and captures: the containers of our
// captured part cut at many lengths and with words set to 0, -1, 0x7FFFFFFF
// and 0xFFFFFFFF, read as a part's annotation set and asked everything; and
// hostile counts, values and indexes in the weld and capture fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "fuzz/ReaderFuzzAnnotations.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::BlockData;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::Refs;
using annot_test::SpecModel;

namespace {

// The library's temporary directory is set for each test and reset in TearDown, which runs before
// the TempDir members are destroyed, so the setting does not outlive the directory.
class WeldCaptureMalformed : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// Adds one text annotation and then one capture, and follows the callback convention of 0 for
// success. SetAnnotation must return 0 while CreateCapture must return a positive value, so the
// two results are tested differently.
int Captured(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = annotated_part::HostText("Shown");
  K7RCapture capture;
  capture.threeDState = 1;
  capture.activeViewState = 1;
  capture.manageHideShowBody = 1;
  return module.SetAnnotation(&text) == 0 && module.CreateCapture(&capture) > 0 ? 0 : 1;
}

// Builds a zero-filled record of n bytes whose first byte is 17 and whose bytes 25 to 28 hold the
// tag. The tag is left out when it would not fit: Record(v, 3) keeps just the leading 17, and
// Record(v, 0) is empty.
std::vector<std::uint8_t> Record(std::int32_t tag, std::size_t n) {
  std::vector<std::uint8_t> r(n, 0);
  if (n > 0) r[0] = 17;
  if (n >= 29) std::memcpy(r.data() + 25, &tag, 4);
  return r;
}

}  // namespace

// One container at a time is damaged while the other stays whole, so a failure while reading one
// of them is not hidden by damage in the other. ExerciseAssembledPart returns nothing that is
// checked here; the loops pass when each read ends without a crash.
TEST_F(WeldCaptureMalformed, CutAndCorruptedCaptureContainers) {
  const std::string path = out.File("captured.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(10, path, Captured), 1);
  const annotated_part::ReadBack back = annotated_part::Read(path, 10);
  annot_test::AssembledPart whole(back);
  ASSERT_FALSE(whole.partBytes.empty());
  ASSERT_FALSE(whole.drawingBytes.empty());
  const test::Bytes& features = whole.partBytes;
  const test::Bytes& drawing = whole.drawingBytes;
  // The fixed seed makes the random cut positions the same on each run over the same bytes.
  std::mt19937 random(90);
  int rounds = 0;
  for (int which = 0; which < 2; ++which) {
    const test::Bytes& target = which == 0 ? features : drawing;
    std::vector<std::size_t> cuts;
    // About 96 evenly spaced cuts. The lower bound of 1 matters for a container under 96 bytes,
    // where the division gives 0 and the loop below would not advance.
    const std::size_t step = std::max<std::size_t>(1, target.size() / 96);
    for (std::size_t at = 0; at < target.size(); at += step) cuts.push_back(at);
    for (int k = 0; k < 16; ++k) cuts.push_back(random() % target.size());
    for (std::size_t cut : cuts) {
      // Cut 0 is among the positions, so a fully empty container is read as well.
      test::Bytes cutBytes(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(cut));
      const test::Bytes& f = which == 0 ? cutBytes : features;
      const test::Bytes& d = which == 0 ? drawing : cutBytes;
      catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
      ++rounds;
    }
    const std::uint32_t values[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu};
    // Every second cut position is reused as the place of a changed word, with the length left
    // intact.
    for (std::size_t i = 0; i < cuts.size(); i += 2) {
      for (std::uint32_t v : values) {
        test::Bytes changed = target;
        // Moves a position near the end back so that the four-byte write stays inside: with 1000
        // bytes, cut 998 becomes 996.
        const std::size_t at = std::min(cuts[i], changed.size() - 4);
        std::memcpy(changed.data() + at, &v, 4);
        const test::Bytes& f = which == 0 ? changed : features;
        const test::Bytes& d = which == 0 ? drawing : changed;
        catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
        ++rounds;
      }
    }
  }
  // Guards against loops that hardly ran. A container of 96 bytes or more gives at least 96 + 16 =
  // 112 cuts and 56 * 3 = 168 changed copies, so two of them make at least 560 rounds.
  EXPECT_GT(rounds, 300);
  // The whole containers still give the capture.
  CC5TPSSetInside* set = whole.part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  std::int32_t n = 0;
  set->GetAnnotationCount(kTPSCapture, &n);
  EXPECT_EQ(n, 1);
  catv5::fuzz::ExerciseAnnotationSet(set);
}

TEST_F(WeldCaptureMalformed, HostileValuesInTheFixtures) {
  const std::int32_t hostile[] = {0, -1, INT_MAX, static_cast<std::int32_t>(0xFFFFFFFFu), INT_MIN};
  for (std::int32_t v : hostile) {
    SCOPED_TRACE(v);
    PartModel p;
    CC5SpecObject* drawing = p.drawing.Feature(1040, 15, 191);
    // Fourteen values are enough to fill both sides of the extended layout, but none of the
    // hostile values used for "GlobalParameter" is 84 or 88, so the compact layout is read.
    SpecModel::Ints(drawing, "WeldingSymbols", {v, v, v, v, v, v, v, v, v, v, v, v, v, v});
    SpecModel::Ints(drawing, "GlobalParameter", {v});
    SpecModel::Ints(drawing, "IdentificationLine", {v});
    SpecModel::Ints(drawing, "AnchorLeaderSymbol", {v});
    SpecModel::Ints(drawing, "IsStaggered", {v});
    SpecModel::Ints(drawing, "TextGlobalParameter", {v});
    SpecModel::Ints(drawing, "AnchorPos", {v});
    SpecModel::Strings(drawing, "EncodedStrings", {"{\\rtf1 <SYMBOL:", "", "{", "}"});
    SpecModel::Record(drawing, "VPLine", {1, 2, 3});
    // The list holds a missing object and the drawing annotation itself, which is not a leader.
    SpecModel::Objects(drawing, "LeaderList", {nullptr, drawing});
    CC5SpecObject* weld = p.features.DataObject(40, "CATTPSWeld", "3dccd85dccb211d394740004ac96129f.");
    SpecModel::Block(weld, "AnnotBloc", LinkTags({1040}));
    std::unique_ptr<CC5TPSShape> w(CC5TPSCreateAnnotation(weld, p.Context()));
    ASSERT_NE(w, nullptr);
    catv5::fuzz::ExerciseShape(w.get());
    auto* asWeld = dynamic_cast<CC5TPSWeld*>(w.get());
    std::int32_t out = 0;
    EXPECT_EQ(asWeld->GetSymbol(&out, 0), 1);
    // Whatever was stored, the answer has to be -1 for an unusable symbol or a value up to 33,
    // with status 1. INT_MAX, for example, must come out as -1.
    EXPECT_TRUE(out >= -1 && out <= 33);
    EXPECT_EQ(asWeld->GetSideModifier(&out, 1), 1);
    EXPECT_TRUE(out >= 0 && out <= 7);

    CC5SpecObject* capture = p.features.DataObject(45, "CATTPSCapture");
    SpecModel::Block(capture, "AnnotBloc", LinkTags({1040}));
    // Besides the hostile tags, the references name the capture itself (45) and the weld (40), so
    // a self-reference is followed too. The parallel lists differ in length on purpose: four
    // integers, one link and three records.
    BlockData views = Refs({v, v, 45, 40});
    views.flag = 1;
    views.ints = {v, v, v, v};
    views.links = {v};
    views.bytes = {Record(v, 46), Record(v, 0), Record(v, 45)};
    SpecModel::Block(capture, "CaptureViewBloc", views);
    BlockData annotations = Refs({v, 45, 40, v});
    annotations.ints = {v, v};
    annotations.links = {v, v};
    annotations.bytes = {Record(v, 46), Record(45, 46), Record(v, 51)};
    SpecModel::Block(capture, "CaptureBloc", annotations);
    BlockData cache;
    cache.ints = {v, v};
    cache.reals = std::vector<double>(14, 1.0);
    SpecModel::Block(capture, "CacheCam", cache);
    SpecModel::Property(capture, "TPSManageHideShowBody", 1);
    BlockData bodies = Refs({v});
    bodies.bytes = {Record(v, 51), Record(v, 3)};
    bodies.links = {v};
    SpecModel::Block(capture, "PartBodyBloc", bodies);
    SpecModel::Block(capture, "TextBloc", BlockData{});
    std::unique_ptr<CC5TPSShape> c(CC5TPSCreateAnnotation(capture, p.Context()));
    ASSERT_NE(c, nullptr);
    catv5::fuzz::ExerciseShape(c.get());
    auto* asCapture = dynamic_cast<CC5TPSCapture*>(c.get());
    // The counts are asked twice because a second call must not add to or change what the first
    // one found. Their values are left open, since they depend on v.
    std::int32_t first = 0, second = 0;
    asCapture->GetAnnotationCount(&first);
    asCapture->GetAnnotationCount(&second);
    EXPECT_EQ(first, second);
    asCapture->GetViewCount(&first);
    asCapture->GetViewCount(&second);
    EXPECT_EQ(first, second);
    // At this point first holds the view count. A v inside the range could be a real index, so the
    // refusal, status 0 with a null shape, is expected just for values outside it.
    if (v < 0 || v >= first) {
      CC5TPSShape* shape = nullptr;
      EXPECT_EQ(asCapture->GetView(v, &shape), 0);
      EXPECT_EQ(shape, nullptr);
    }
  }
}
