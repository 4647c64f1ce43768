// Malformed input: the annotation containers of our annotated part cut at
// every record boundary the parser keeps and at random lengths, and with
// words set to 0, -1, 0x7FFFFFFF and 0xFFFFFFFF at those boundaries, read as
// a part's annotation set and asked everything; and hostile counts and
// indexes in the fixtures. Nothing crashes, nothing leaks, and the set
// answers its statuses.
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

using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::Refs;
using annot_test::SpecModel;

namespace {

// The library writes its temporary files under temp while the generated part goes to out, and each
// test gets new directories for both.
class AnnotationMalformed : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  // Runs before the fixture's members are destroyed, so the library stops pointing at temp before
  // that directory goes.
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// Follows the callback convention of 0 for success. The && means the datum is added only after the
// framed text returned 0, so a failure of either gives 1.
int Annotate(CCatV5Module& module) {
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  return annotated_part::FramedText(module) == 0 && module.SetAnnotation(&datum) == 0 ? 0 : 1;
}

}  // namespace

// Reads one good part back, then replays its two containers with one damaged at a time and the
// other intact, so a failure can be traced to a single container.
TEST_F(AnnotationMalformed, CutAndCorruptedContainers) {
  const std::string path = out.File("malformed.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(10, path, Annotate), 1);
  const annotated_part::ReadBack back = annotated_part::Read(path, 10);
  annot_test::AssembledPart whole(back);
  ASSERT_FALSE(whole.partBytes.empty());
  ASSERT_FALSE(whole.drawingBytes.empty());
  // References into whole, which has to outlive both loops and is queried again at the end.
  const test::Bytes& features = whole.partBytes;
  const test::Bytes& drawing = whole.drawingBytes;
  // The fixed seed gives the same random cuts on every run for the same container sizes, so a
  // failure can be repeated.
  std::mt19937 random(85);
  int rounds = 0;
  for (int which = 0; which < 2; ++which) {
    const test::Bytes& target = which == 0 ? features : drawing;
    std::vector<std::size_t> cuts = annot_test::ContainerBoundaries(target, which == 0 ? kCC5PartContainer : kCC5DrawingContainer);
    ASSERT_GT(cuts.size(), 10u);
    // The remainder is below the size, so a random cut always drops at least one byte, and a cut
    // of 0 gives an empty container.
    for (int k = 0; k < 32; ++k) cuts.push_back(random() % target.size());
    for (std::size_t cut : cuts) {
      test::Bytes cutBytes(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(cut));
      const test::Bytes& f = which == 0 ? cutBytes : features;
      const test::Bytes& d = which == 0 ? drawing : cutBytes;
      catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
      ++rounds;
    }
    // Words at the boundaries set to the hostile values.
    const std::uint32_t values[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu};
    // Every third position, random ones included, takes three values: 43 cuts give 15 positions
    // and 45 changed containers.
    for (std::size_t i = 0; i < cuts.size(); i += 3) {
      for (std::uint32_t v : values) {
        test::Bytes changed = target;
        // Pulls the position back so that the four bytes end inside the container: with 100 bytes,
        // a cut at 98 becomes 96 and bytes 96 to 99 change.
        const std::size_t at = std::min(cuts[i], changed.size() - 4);
        std::memcpy(changed.data() + at, &v, 4);
        const test::Bytes& f = which == 0 ? changed : features;
        const test::Bytes& d = which == 0 ? drawing : changed;
        catv5::fuzz::ExerciseAssembledPart(f.data(), f.size(), d.data(), d.size());
        ++rounds;
      }
    }
  }
  // Guards against loops that barely ran. With at least 11 boundaries and 32 random cuts, a
  // container gives at least 43 + 45 = 88 rounds, so the two give at least 176.
  EXPECT_GT(rounds, 100);
  // The whole containers still read.
  CC5SetLastError(0);
  CC5TPSSetInside* set = whole.part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  std::int32_t n = 0;
  set->GetAnnotationCount(1, &n);
  EXPECT_EQ(n, 2);
  catv5::fuzz::ExerciseAnnotationSet(set);
}

// Counts, indexes and stored values of 0, -1, 0x7FFFFFFF, 0xFFFFFFFF and the
// smallest int in the fixtures' lists.
TEST_F(AnnotationMalformed, HostileValuesInTheFixtures) {
  const std::int32_t hostile[] = {0, -1, INT_MAX, static_cast<std::int32_t>(0xFFFFFFFFu), INT_MIN};
  for (std::int32_t v : hostile) {
    SCOPED_TRACE(v);
    PartModel p;
    // The part already holds this container, so features added here are in place when the set is
    // created below.
    SpecModel& a = p.features;
    CC5SpecObject* set = a.DataObject(10, "CATTPSSet", "f4a2d38f3ddc11d3a929006094b99c4b.1");
    SpecModel::Block(set, "StandardVersion");
    CC5SpecObject* view = a.DataObject(20, "CATTPSView");
    SpecModel::Block(view, "ViewBloc", LinkTags({v}));
    SpecModel::Block(view, "DisplayRatioBloc");
    CC5SpecObject* drawingView = p.drawing.Feature(100, 15, 16, nullptr, "View");
    CC5SpecObject* dressUp = p.drawing.Feature(101, 15, 13, drawingView, "DrwDressUp");
    CC5SpecObject* text = p.drawing.Feature(102, 15, 191, dressUp, "DrwText");
    SpecModel::Ints(text, "AnchorPos", {v});
    SpecModel::Ints(text, "HorzAnchor", {v});
    SpecModel::Ints(text, "VertAnchor", {v});
    CC5SpecObject* leader = p.drawing.Feature(103, 15, 20, text, "DrwLeader");
    SpecModel::Ints(leader, "AnchorPoint", {v});
    // One x against no y, so the coordinate lists differ in length.
    SpecModel::Reals(leader, "XList", {1.0});
    SpecModel::Reals(leader, "YList", {});
    SpecModel::Ints(leader, "SymbolType", {v});
    SpecModel::Ints(leader, "SymbolTypeTail", {v});
    CC5SpecObject* branch = p.drawing.Feature(104, 15, 20, leader, "DrwLeader");
    SpecModel::Ints(branch, "AnchorPoint", {v});
    // The leader lists itself after its real branch, a cycle that an unbounded walk over branches
    // would never leave.
    SpecModel::Objects(leader, "LeaderList", {branch, leader});
    // Two positions against the single delta stored next.
    SpecModel::Ints(text, "LeaderDeltaPos", {v, v});
    SpecModel::Reals(text, "LeaderDelta", {2.0});
    CC5SpecObject* f = a.DataObject(30, "CATTPSDatum");
    // 102 is the tag of the text above, so a link that resolves stands beside the hostile one.
    SpecModel::Block(f, "AnnotBloc", LinkTags({102, v}));
    SpecModel::Block(f, "DimsVisuBloc", Refs({v}));
    // 30 is this datum's own tag, which makes the feature refer to itself.
    SpecModel::Block(f, "TTRSBloc", Refs({v, 30}));
    SpecModel::Block(f, "IsADefAnnotBloc", annot_test::IntsOf({v}));
    SpecModel::Block(f, "DefAnnotBloc", annot_test::IntsOf({v, v}));
    SpecModel::Block(a.DataObject(40, "CATTPSDimension"), "AnnotBloc", LinkTags({v}));
    CC5TPSSetInside* s = p.part.CreateAnnotationSet();
    ASSERT_NE(s, nullptr);
    catv5::fuzz::ExerciseAnnotationSet(s);
    CC5TPSShape* shape = nullptr;
    EXPECT_EQ(s->GetAnnotation(v, v, &shape), v == 0 ? 4 : 3);
    CC5TolDisplayInfo* info = nullptr;
    EXPECT_EQ(s->GetToleranceInfo(v, &info), 0);
    CC5TPSAppInside app(f, &p.part, a.block, p.drawing.block, p.part.GetDocProp(), nullptr, nullptr, set);
    std::int32_t anchor = 0, kind = 0;
    double x = 0, y = 0;
    EXPECT_EQ(app.GetPositionAndAnchorKind(&anchor, &x, &y, &kind), 1);
    // anchor starts at 0, outside 1 to 9, so this also shows that the call stored a value,
    // whatever v the text holds.
    EXPECT_GE(anchor, 1);
    EXPECT_LE(anchor, 9);
    CC5TPSReference reference(leader);
    // Declared after app and reference, so the leader is destroyed before the objects it was made
    // from.
    std::unique_ptr<CC5TPSLeaderInside> l(reference.CreateLeader(1, &app));
    ASSERT_NE(l, nullptr);
    double xy[2];
    EXPECT_EQ(l->GetPoint(xy, v), v == 0 ? 1 : 3);
    EXPECT_EQ(l->GetGap(xy, v), v == 0 ? 5 : 3);
    CC5TPSLeader* b = nullptr;
    // The status is kept in a local and checked without leaving the test, so the delete below is
    // reached even on a mismatch. b stays null if no branch is handed out, and deleting null does
    // nothing.
    const int branchStatus = l->GetBranch(&b, xy, v);
    EXPECT_EQ(branchStatus, v == 0 ? 1 : 3);
    delete b;
    double delta = 0;
    EXPECT_EQ(l->GetAnchorDelta(v, &delta), v == 0 ? 0 : 1);
  }
}
