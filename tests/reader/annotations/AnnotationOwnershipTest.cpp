// A host that deletes exactly what the annotation queries hand out to it
// reads our annotated parts: texts, a datum and a capture on the part, a text,
// a geometrical tolerance and a roughness symbol on a face of the cube. The
// sanitizer fails the test on a leak or a second free; the tallies show the
// walk reached the kinds, the caller's geometry and the document's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5PartInside.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/reader/annotations/OwningAnnotationHost.h"

namespace {

class AnnotationOwnership : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

K7RText* Lines(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = annotated_part::HostText(text);
  return lines;
}

// A text with a leader, a datum and a capture on the part.
int OnThePart(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = Lines("Owned");
  text.viewSet.leaders.leaderCount = 1;
  text.viewSet.leaders.leaderArray = new K7RLeader[1];
  K7RLeader& leader = text.viewSet.leaders.leaderArray[0];
  leader.pointCount = 2;
  leader.firstCoordinates = static_cast<double*>(std::malloc(sizeof(double) * 2));
  leader.secondCoordinates = static_cast<double*>(std::malloc(sizeof(double) * 2));
  for (int i = 0; i < 2; ++i) {
    leader.firstCoordinates[i] = 10.0 * i;
    leader.secondCoordinates[i] = 5.0 * i;
  }
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  K7RCapture capture;
  const int a = module.SetAnnotation(&text);
  const int b = module.SetAnnotation(&datum);
  const int c = module.CreateCapture(&capture);
  return a == 0 && b == 0 && c > 0 ? 0 : 1;
}

// A text, a tolerance and a roughness symbol on face 0.
v5demo::TopologyHooks OnAFace() {
  v5demo::TopologyHooks hooks;
  hooks.face = [](CK7RFace& f, std::size_t i) {
    if (i != 0) return;
    K7RDrwText text;
    annotated_part::OneLine(text, "Face");
    f.SetAnnotation(&text);
    K7RDrwGeometricalTolerance gt;
    gt.toleranceRowCount = 1;
    gt.toleranceRows = new K7RToleranceDetails[1];
    gt.toleranceRows[0].toleranceType = 1;
    gt.toleranceRows[0].valueLineCount = 1;
    gt.toleranceRows[0].valueLines = Lines("0.05");
    f.SetAnnotation(&gt);
    K7RDrwRoughness rough;
    for (int k = 0; k < K7RDrwRoughness::kTextFields; ++k) {
      rough.fieldLineCounts[k] = 1;
      rough.fieldLines[k] = Lines("R");
    }
    f.SetAnnotation(&rough);
  };
  return hooks;
}

TEST_F(AnnotationOwnership, HostDeletesExactlyWhatItOwns) {
  for (const int r : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("owned" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCubeWithHooks(r, path, OnAFace(), OnThePart), 1);
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    int type = -3;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    // The set stays the part's.
    CC5TPSSet* set = part.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    const owning_host::Tally t = owning_host::WalkSet(set);
    // Texts, datum, capture, tolerance, roughness and their views.
    EXPECT_GE(t.annotations, 7);
    EXPECT_GT(t.objects, t.annotations);
    EXPECT_GT(t.texts, t.annotations);
    // The face text's geometry is the caller's, the tolerance's and the
    // roughness's the document's.
    EXPECT_GE(t.ownGeometry, 1);
    EXPECT_GE(t.keptGeometry, 2);
    // A second walk hands the document's geometry out again without growth.
    const owning_host::Tally again = owning_host::WalkSet(set);
    EXPECT_EQ(again.keptGeometry, t.keptGeometry);
    EXPECT_EQ(again.objects, t.objects);
  }
}

}  // namespace
