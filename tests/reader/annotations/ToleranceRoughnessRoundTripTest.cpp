// Geometrical tolerances and roughness symbols written by our annotation
// writer read back: the tolerance's kind and semantic flag, rows with their
// tolerance symbols, boxes and box texts, upper and lower texts; the
// roughness's type, contact area, inverted flag, lay and the eight texts.
// Each part is read through the full open and, as a check that does not
// depend on it, through its containers put together into a part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSGeometricToleranceInside.h"
#include "reader/annotations/CC5TPSRoughnessInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

class ToleranceRoughnessReadBack : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

K7RText* Lines(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = annotated_part::HostText(text);
  return lines;
}

// The writer's first rows: a form tolerance (type 1, one box) and a
// position (type 11) with two datum references.
struct Written {
  int lay = 4;
  int contact = 2;
  int type = 3;
};

// Sets the tolerance and the roughness on a module or an entity; the two
// results (0 for a module, the object numbers for an entity).
template <class Target>
std::pair<int, int> AnnotateOn(Target& target, const Written& w) {
  K7RDrwGeometricalTolerance gt;
  gt.toleranceRowCount = 2;
  gt.toleranceRows = new K7RToleranceDetails[2];
  gt.toleranceRows[0].toleranceType = 1;
  gt.toleranceRows[0].valueLineCount = 1;
  gt.toleranceRows[0].valueLines = Lines("0.05");
  gt.toleranceRows[1].toleranceType = 11;
  gt.toleranceRows[1].valueLineCount = 1;
  gt.toleranceRows[1].valueLines = Lines("0.1");
  gt.toleranceRows[1].referenceLineCounts[0] = 1;
  gt.toleranceRows[1].referenceLines[0] = Lines("A");
  gt.toleranceRows[1].referenceLineCounts[1] = 1;
  gt.toleranceRows[1].referenceLines[1] = Lines("B");
  gt.upperTextLineCount = 1;
  gt.upperTextLines = Lines("UP");
  gt.lowerTextLineCount = 1;
  gt.lowerTextLines = Lines("LOW");
  gt.viewSet.annotationPosition[0] = 40.0;
  gt.viewSet.annotationPosition[1] = 50.0;
  const int first = target.SetAnnotation(&gt);
  K7RDrwRoughness rough;
  rough.surfaceLay = w.lay;
  rough.roughnessContact = w.contact;
  rough.roughnessType = w.type;
  for (int f = 0; f < K7RDrwRoughness::kTextFields; ++f) {
    rough.fieldLineCounts[f] = 1;
    rough.fieldLines[f] = Lines(("F" + std::to_string(f + 1)).c_str());
  }
  return {first, target.SetAnnotation(&rough)};
}

int Annotate(CCatV5Module& module, const Written& w) {
  const std::pair<int, int> results = AnnotateOn(module, w);
  return results.first == 0 && results.second == 0 ? 0 : -1;
}

std::string Chars(char* characters, char* flags) {
  std::string s = Str(characters);
  std::free(characters);
  std::free(flags);
  return s;
}

void CheckTolerance(CC5TPSSetInside* set) {
  std::int32_t n = -1;
  EXPECT_EQ(set->GetAnnotationCount(kTPSGeometricTolerance, &n), 1);
  ASSERT_EQ(n, 1);
  CC5TPSShape* shape = nullptr;
  ASSERT_EQ(set->GetAnnotation(kTPSGeometricTolerance, 0, &shape), 1);
  std::unique_ptr<CC5TPSShape> owned(shape);
  auto* t = dynamic_cast<CC5TPSGeometricTolerance*>(shape);
  ASSERT_NE(t, nullptr);
  annot_test::Text name;
  EXPECT_EQ(t->GetName(&name.p), 1);
  // Class id character "0" (or the short name of release index 2): not semantic.
  EXPECT_EQ(Str(name.p), "Geometrical Tolerance.1");
  std::uint8_t semantic = 9;
  EXPECT_EQ(t->IsSemantic(&semantic), 0);
  EXPECT_EQ(semantic, 0);
  std::int32_t rows = 0, boxes = 0, type = 0;
  EXPECT_EQ(t->GetRowCount(&rows), 1);
  ASSERT_EQ(rows, 2);
  EXPECT_EQ(t->GetBoxCount(1, &boxes), 1);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(t->GetBoxCount(2, &boxes), 1);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(t->GetRowToleranceType(1, &type), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(t->GetRowToleranceType(2, &type), 1);
  EXPECT_EQ(type, 11);
  const struct {
    int row, box;
    const char* text;
  } box[] = {{1, 0, "0.05"}, {2, 0, "0.1"}, {2, 1, "A"}, {2, 2, "B"}};
  for (const auto& b : box) {
    char* characters = nullptr;
    char* flags = nullptr;
    EXPECT_EQ(t->GetBoxString(b.row, b.box, &characters, &flags), 1);
    EXPECT_EQ(Chars(characters, flags), b.text);
  }
  char* characters = nullptr;
  char* flags = nullptr;
  EXPECT_EQ(t->GetUpperString(&characters, &flags), 1);
  EXPECT_EQ(Chars(characters, flags), "UP");
  EXPECT_EQ(t->GetLowerString(&characters, &flags), 1);
  EXPECT_EQ(Chars(characters, flags), "LOW");
  double position[4];
  EXPECT_EQ(t->GetPositionAndAngle(position), 1);
  EXPECT_EQ(position[0], 40.0);
  EXPECT_EQ(position[1], 50.0);
}

void CheckRoughness(CC5TPSSetInside* set, int r, const Written& w, std::int32_t lay) {
  std::int32_t n = -1;
  EXPECT_EQ(set->GetAnnotationCount(kTPSRoughness, &n), 1);
  ASSERT_EQ(n, 1);
  CC5TPSShape* shape = nullptr;
  ASSERT_EQ(set->GetAnnotation(kTPSRoughness, 0, &shape), 1);
  std::unique_ptr<CC5TPSShape> owned(shape);
  auto* rough = dynamic_cast<CC5TPSRoughness*>(shape);
  ASSERT_NE(rough, nullptr);
  annot_test::Text name;
  EXPECT_EQ(rough->GetName(&name.p), 1);
  EXPECT_EQ(Str(name.p), "Roughness.1");
  std::int32_t type = 0, contact = 0, invert = 9, mode = 0;
  EXPECT_EQ(rough->GetRoughType(&type, &contact), 1);
  EXPECT_EQ(type, w.type);
  EXPECT_EQ(contact, w.contact);
  EXPECT_EQ(rough->GetRoughInvert(&invert), r < 3 ? 0 : 1);  // no "GlobalParameter" before index 3
  EXPECT_EQ(invert, 0);
  EXPECT_EQ(rough->GetRoughMode(&mode), 1);
  EXPECT_EQ(mode, lay);
  for (int i = 1; i <= 8; ++i) {
    char* characters = nullptr;
    char* flags = nullptr;
    // Before index 3 the symbol carries its texts in sub-texts the writer leaves empty.
    const int status = rough->GetString(i, &characters, &flags);
    if (r >= 3) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(Chars(characters, flags), "F" + std::to_string(i));
    } else {
      Chars(characters, flags);
    }
  }
}

void ReadBoth(const std::string& path, int r, const Written& w, std::int32_t lay) {
  {
    SCOPED_TRACE("opened");
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    int type = -3;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    CC5TPSSetInside* set = part.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    CheckTolerance(set);
    CheckRoughness(set, r, w, lay);
  }
  SCOPED_TRACE("assembled");
  const annotated_part::ReadBack back = annotated_part::Read(path, r);
  annot_test::AssembledPart a(back);
  CC5TPSSetInside* set = a.part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  CheckTolerance(set);
  CheckRoughness(set, r, w, lay);
}

// At every release index the writer knows.
TEST_F(ToleranceRoughnessReadBack, EveryReleaseIndex) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("gdt" + std::to_string(r) + ".CATPart");
    const Written w;
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, [&](CCatV5Module& m) { return Annotate(m, w); }), 1);
    ReadBoth(path, r, w, w.lay);
  }
}

// Each lay, type and contact area the writer takes, at every release index.
// Below index 3 the lay is read from "RoughMode"; from 3 from its symbol text,
// where lay 8 is the up tack in the symbol font (symbol code 81, "Q").
TEST_F(ToleranceRoughnessReadBack, LaysTypesAndContactAreas) {
  for (int r = 0; r <= 18; ++r) {
    for (int lay = 1; lay <= 8; ++lay) {
      SCOPED_TRACE("release index " + std::to_string(r) + ", lay " + std::to_string(lay));
      Written w;
      w.lay = lay;
      w.type = 1 + lay % 4;
      w.contact = 1 + (lay / 2) % 4;
      const std::string path = out.File("lay" + std::to_string(r) + "-" + std::to_string(lay) + ".CATPart");
      ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, [&](CCatV5Module& m) { return Annotate(m, w); }), 1);
      ReadBoth(path, r, w, lay);
    }
  }
}

}  // namespace


int InfoAnnotationsMain(int argc, char** argv);

namespace {

// v5info --annotations on our part: the tolerance's kind, rows with their
// symbols and box texts, upper and lower texts; the roughness's type, lay and texts.
TEST_F(ToleranceRoughnessReadBack, Listing) {
  const std::string path = out.File("listing.CATPart");
  const Written w;
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(10, path, [&](CCatV5Module& m) { return Annotate(m, w); }), 1);
  std::string file = path;
  char command[] = "v5info";
  char option[] = "--annotations";
  char* argv[] = {command, option, file.data()};
  testing::internal::CaptureStdout();
  const int status = InfoAnnotationsMain(3, argv);
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  for (const char* line : {"    0: type 7, name Geometrical Tolerance.1, view Front View.1, leaders 1\n"
                           "      tolerance: type 0, semantic 0, rows 2\n"
                           "      row 1: symbol 1, boxes \"0.05\"\n"
                           "      row 2: symbol 11, boxes \"0.1\" \"A\" \"B\"\n"
                           "      upper \"UP\", lower \"LOW\"\n",
                           "      roughness: type 3, contact area 2, inverted 0, lay 4\n"
                           "      texts: \"F1\" \"F2\" \"F3\" \"F4\" \"F5\" \"F6\" \"F7\" \"F8\"\n"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\nin\n" << listing;
  }
}

// A tolerance and a roughness set on the cube's first face, at every release
// index: both read back through the set, on a component of the face.
TEST_F(ToleranceRoughnessReadBack, OnAFaceOfTheCube) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("face" + std::to_string(r) + ".CATPart");
    const Written w;
    std::pair<int, int> results{-1, -1};
    v5demo::TopologyHooks hooks;
    hooks.face = [&](CK7RFace& face, std::size_t f) {
      if (f == 0) results = AnnotateOn(face, w);
    };
    ASSERT_EQ(annotated_part::WriteAnnotatedCubeWithHooks(r, path, hooks, [](CCatV5Module&) { return 0; }), 1);
    EXPECT_GT(results.first, 0);
    EXPECT_GT(results.second, 0);
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    int type = -3;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    CC5TPSSetInside* set = part.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    for (int t : {kTPSGeometricTolerance, kTPSRoughness}) {
      std::int32_t n = -1;
      set->GetAnnotationCount(t, &n);
      EXPECT_EQ(n, 1) << t;
    }
    CheckTolerance(set);
    CheckRoughness(set, r, w, w.lay);
  }
}

}  // namespace
