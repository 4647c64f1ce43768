// Flag notes with URL links, datum elements and datum targets written by our
// annotation writer, read back through the full open of the part or product:
// the hyperlinks, the "TextBloc" string, the datum's label and targets, the
// target's texts and semantics, and their v5info --annotations listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/CK7RWireframe.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSDatumTargetInside.h"
#include "reader/annotations/CC5TPSFlagNoteInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "reader/documents/C5ProductInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

int InfoAnnotationsMain(int argc, char** argv);

namespace {

class DatumFlagNoteReadBack : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

int Annotate(CCatV5Module& module) {
  K7RDrwFlagNote note;
  note.hiddenText = annotated_part::HostText("Hidden note");
  note.linkCount = 2;
  note.links[0] = annotated_part::HostText("http://www.example.com/first");
  note.links[1] = annotated_part::HostText("http://www.example.com/second");
  note.nameLineCount = 1;
  note.nameLines = new K7RText[1];
  note.nameLines[0].text = annotated_part::HostText("Note");
  note.viewSet.annotationPosition[0] = 10.0;
  note.viewSet.annotationPosition[1] = 20.0;
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  datum.viewSet.viewPlane[3] = 1.0;
  datum.viewSet.viewPlane[7] = 1.0;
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

template <class T>
std::unique_ptr<T> Take(CC5TPSSetInside* set, int type) {
  CC5TPSShape* shape = nullptr;
  set->GetAnnotation(type, 0, &shape);
  auto* typed = dynamic_cast<T*>(shape);
  if (typed == nullptr) delete shape;
  return std::unique_ptr<T>(typed);
}

// At every release index: two hyperlinks, the hidden text as "TextBloc", the name line as text; the
// datum's label; the target's upper text with its diameter sign and the label
// as lower text.
TEST_F(DatumFlagNoteReadBack, FlagNoteDatumAndTargetReadBack) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("datum" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, Annotate), 1);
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
    const std::int32_t expected[kTPSTypeCount] = {0, 3, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int t = 0; t < kTPSTypeCount; ++t) {
      std::int32_t c = -1;
      set->GetAnnotationCount(t, &c);
      EXPECT_EQ(c, expected[t]) << t;
    }
    auto note = Take<CC5TPSFlagNote>(set, kTPSFlagNote);
    ASSERT_NE(note, nullptr);
    annot_test::Text name;
    EXPECT_EQ(note->GetName(&name.p), 1);
    EXPECT_EQ(Str(name.p), "Flag Note.1");
    std::int32_t links = -1;
    EXPECT_EQ(note->GetHyperlinkCount(&links), 1);
    ASSERT_EQ(links, 2);
    // The literal ids kept name the URLs written; the part's document
    // properties hand a link they do not find back as stored.
    const char* written[2] = {"http://www.example.com/first", "http://www.example.com/second"};
    for (int k = 0; k < 2; ++k) {
      const char* link = nullptr;
      EXPECT_EQ(note->GetHyperlink(&link, k), 1);
      EXPECT_EQ(Str(link), written[k]);
      bool stored = false;
      for (int id = 0; id < 100 && !stored; ++id) {
        stored = part.GetDocProp()->GetLiteral(id, nullptr, nullptr) == link &&
                 Str(part.GetDocProp()->GetEntryText(id)) == written[k];
      }
      EXPECT_TRUE(stored) << k;
    }
    const char* link = nullptr;
    EXPECT_EQ(note->GetHyperlink(&link, 2), 3);
    annot_test::Text bloc;
    EXPECT_EQ(note->GetTextBlocString(&bloc.p), 1);
    // Index 0 writes no "TextBloc"; 1-6 keep the hidden text in the block's
    // string list, 7 and later in its string group.
    EXPECT_EQ(Str(bloc.p), r == 0 ? "(null)" : "Hidden note");
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(note->GetText(&info, &style), 1);
    delete style;
    EXPECT_EQ(Str(info.Text), "Note");
    EXPECT_EQ(info.PositionX, 10.0);
    EXPECT_EQ(info.PositionY, 20.0);

    auto datum = Take<CC5TPSSimpleDatum>(set, kTPSDatum);
    ASSERT_NE(datum, nullptr);
    annot_test::Text label, datumName;
    EXPECT_EQ(datum->GetLabel(&label.p), 1);
    EXPECT_EQ(Str(label.p), "A");
    EXPECT_EQ(datum->GetName(&datumName.p), 1);
    EXPECT_EQ(Str(datumName.p), "Datum.1");
    std::int32_t semantic = -1;
    EXPECT_EQ(datum->IsSemantic(&semantic), 1);
    EXPECT_EQ(semantic, 0);

    auto target = Take<CC5TPSDatumTarget>(set, kTPSDatumTarget);
    ASSERT_NE(target, nullptr);
    annot_test::Text upper, lower, targetName;
    std::int32_t diameter = -1;
    EXPECT_EQ(target->GetUpperText(&upper.p, &diameter), 1);
    EXPECT_EQ(Str(upper.p), "8");
    EXPECT_EQ(diameter, 1);
    EXPECT_EQ(target->GetLowerText(&lower.p), 1);
    EXPECT_EQ(Str(lower.p), "A1");
    EXPECT_EQ(target->GetName(&targetName.p), 1);
    EXPECT_EQ(Str(targetName.p), "Datum Target.1");
  }
}

// v5info --annotations on such a part lists the links, the datum's label and the target's texts.
TEST_F(DatumFlagNoteReadBack, AnnotationListing) {
  const std::string path = out.File("listing.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(10, path, Annotate), 1);
  std::string file = path;
  char tool[] = "v5info";
  char option[] = "--annotations";
  char* argv[] = {tool, option, file.data()};
  testing::internal::CaptureStdout();
  const int status = InfoAnnotationsMain(3, argv);
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  for (const char* line : {"type 3 flag note: 1", "name Flag Note.1", "text: \"Note\"", "links: 2 \"http://www.example.com/first\" \"http://www.example.com/second\"",
                           "text bloc: Hidden note", "datum: label A, semantic 0, targets 0",
                           "target: upper \"8\", diameter 1, lower \"A1\", movable 0", "type 6 reference frame: 0"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  }
}

// Every kind of link a flag note takes, at every release index: what is not
// found as a file reads back as written; a link whose file lies beside the part
// reads back as that file's path.
TEST_F(DatumFlagNoteReadBack, EveryLinkKindAtEveryReleaseIndex) {
  struct Link {
    const char* written;
    const char* read;  // null: as written
  };
  const Link links[] = {
      {"http://www.example.com/first", nullptr},
      {"https://example.org/a/b.html?c=1&d=2#top", nullptr},
      {"ftp://ftp.example.net/pub/file.zip", nullptr},
      {"mailto:someone@example.com", nullptr},
      {"file:///C:/docs/manual.pdf", nullptr},
      {"C:\\docs\\bracket.CATPart", nullptr},
      {"\\\\server\\share\\drawing.pdf", nullptr},
      {"/usr/share/doc/notes.txt", nullptr},
      {"../notes/relative.html", nullptr},
      {"readme.txt", nullptr},
      {"www.example.com", nullptr},
      {"C:\\moved\\beside.txt", "beside.txt"},
  };
  constexpr int kLinks = static_cast<int>(sizeof links / sizeof links[0]);
  { std::FILE* f = std::fopen(out.File("beside.txt").c_str(), "wb"); ASSERT_NE(f, nullptr); std::fclose(f); }
  const auto annotate = [&](CCatV5Module& module) {
    K7RDrwFlagNote note;
    note.linkCount = kLinks;
    for (int k = 0; k < kLinks; ++k) note.links[k] = annotated_part::HostText(links[k].written);
    note.nameLineCount = 1;
    note.nameLines = new K7RText[1];
    note.nameLines[0].text = annotated_part::HostText("Links");
    return module.SetAnnotation(&note);
  };
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("links" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, annotate), 1);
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
    auto note = Take<CC5TPSFlagNote>(set, kTPSFlagNote);
    ASSERT_NE(note, nullptr);
    std::int32_t count = -1;
    EXPECT_EQ(note->GetHyperlinkCount(&count), 1);
    ASSERT_EQ(count, kLinks);
    for (int k = 0; k < kLinks; ++k) {
      const char* link = nullptr;
      EXPECT_EQ(note->GetHyperlink(&link, k), 1);
      const std::string expected = links[k].read == nullptr ? links[k].written : out.File(links[k].read);
      EXPECT_EQ(Str(link), expected) << k;
    }
  }
}

}  // namespace

namespace {

// A datum element on one line and a semantic target of two sizes bound to it on another.
int AnnotateLines(CCatV5Module& module) {
  CK7RLine3D first;
  if (first.CreateEntity(K7RVector{0.0, 0.0, 0.0}, K7RVector{10.0, 0.0, 0.0}, "L1") <= 0) return 1;
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("B");
  if (first.SetAnnotation(&datum) <= 0) return 1;
  char label[] = "B";
  const int number = module.GetDatumElementID(label);
  CK7RLine3D second;
  if (second.CreateEntity(K7RVector{0.0, 5.0, 0.0}, K7RVector{10.0, 5.0, 0.0}, "L2") <= 0) return 1;
  K7RDrwDatumTarget target;
  target.targetType = 1;
  target.semantic.datumId = number;
  target.semantic.targetForm = 3;
  target.semantic.firstDimension = 4.0;
  target.semantic.secondDimension = 20.0;
  target.datumLabel = annotated_part::HostText("B1");
  return second.SetAnnotation(&target) > 0 ? 0 : 1;
}

// The semantic datum lists its target; the target's label, form (two sizes
// written: form 2), size display and label parameter literal read back.
TEST_F(DatumFlagNoteReadBack, SemanticDatumAndTargetOnLines) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("lines" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, AnnotateLines), 1);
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
    auto datum = Take<CC5TPSSimpleDatum>(set, kTPSDatum);
    ASSERT_NE(datum, nullptr);
    annot_test::Text name, label;
    EXPECT_EQ(datum->GetName(&name.p), 1);
    EXPECT_EQ(Str(name.p), "Simple Datum.1");
    EXPECT_EQ(datum->GetLabel(&label.p), 1);
    EXPECT_EQ(Str(label.p), "B");
    // The datum is on the first line: one component, whose geometry is the
    // line's (the caller's entity).
    std::int32_t components = 0;
    EXPECT_EQ(datum->GetSurfaceCount(&components, 1), 1);
    EXPECT_EQ(components, 1);
    CC5Entity* entity = nullptr;
    EXPECT_EQ(datum->GetGeometry(0, &entity), 1);
    EXPECT_NE(entity, nullptr);
    delete entity;
    std::int32_t semantic = 0, targets = 0, targetTag = 0;
    EXPECT_EQ(datum->IsSemantic(&semantic), 1);
    EXPECT_EQ(semantic, 1);
    EXPECT_EQ(datum->GetTargetCount(&targets), 1);
    ASSERT_EQ(targets, 1);
    CC5TPSShape* listed = nullptr;
    EXPECT_EQ(datum->GetTarget(0, &listed), 1);
    std::unique_ptr<CC5TPSShape> ownedListed(listed);
    ASSERT_NE(listed, nullptr);
    std::int32_t listedType = 0, listedId = -1;
    listed->GetType(&listedType);
    listed->GetId(&listedId);
    EXPECT_EQ(listedType, 5);
    set->GetAnnotationTag(kTPSDatumTarget, 0, &targetTag);
    EXPECT_EQ(listedId, targetTag);
    CC5TPSSimpleDatumSemantic* datumSemantic = nullptr;
    EXPECT_EQ(datum->GetSemantic(&datumSemantic), 1);
    std::unique_ptr<CC5TPSSimpleDatumSemantic> ownedDatumSemantic(datumSemantic);
    ASSERT_NE(datumSemantic, nullptr);
    // Our writer's standard version is 2: the ISO-gated queries answer 19.
    std::uint8_t f1 = 9, f2 = 9;
    CC5TPSShape *d1 = nullptr, *d2 = nullptr;
    EXPECT_EQ(datumSemantic->GetExactDimensions(&f1, &d1, &f2, &d2), 19);

    auto target = Take<CC5TPSDatumTarget>(set, kTPSDatumTarget);
    ASSERT_NE(target, nullptr);
    annot_test::Text lower;
    EXPECT_EQ(target->GetLowerText(&lower.p), 1);
    EXPECT_EQ(Str(lower.p), "B1");
    // From release index 16 our writer leaves the sizes out of the target's
    // rich text (its first line is empty): the upper text answers 4.
    annot_test::Text upper;
    std::int32_t diameter = -1;
    EXPECT_EQ(target->GetUpperText(&upper.p, &diameter), r <= 15 ? 1 : 4);
    EXPECT_EQ(Str(upper.p), r <= 15 ? "4x20" : "(null)");
    EXPECT_EQ(diameter, 0);
    CC5TPSDatumTargetSemantic* s = nullptr;
    EXPECT_EQ(target->GetSemantic(&s), 1);
    std::unique_ptr<CC5TPSDatumTargetSemantic> owned(s);
    ASSERT_NE(s, nullptr);
    std::int32_t form = -1, display = -1;
    CC5Parameter *first = nullptr, *second = nullptr;
    EXPECT_EQ(s->GetTargetForm(&form, &first, &second), 1);
    const std::unique_ptr<CC5Parameter> ownedFirst(first), ownedSecond(second);
    EXPECT_EQ(form, 2);
    // The two sizes written (4 x 20) as the target's size parameters.
    const double sizes[2] = {4.0, 20.0};
    const CC5Parameter* made[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
      ASSERT_NE(made[k], nullptr) << k;
      void* value = nullptr;
      EXPECT_EQ(made[k]->GetValue(&value), 1) << k;
      if (value != nullptr) {
        EXPECT_EQ(*static_cast<double*>(value), sizes[k]) << k;
      }
      std::free(value);
    }
    EXPECT_EQ(s->GetSizeDisplay(&display), 1);
    EXPECT_EQ(display, 1);
    std::uint8_t flag = 9;
    annot_test::Text targetLabel;
    EXPECT_EQ(s->GetTargetLabel(&flag, &targetLabel.p), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Str(targetLabel.p), "B1");
    // The label literal as a parameter.
    CC5Parameter* parameter = nullptr;
    EXPECT_EQ(s->GetLabelParameter(&parameter), 1);
    const std::unique_ptr<CC5Parameter> ownedParameter(parameter);
    EXPECT_NE(parameter, nullptr);
  }
}

}  // namespace

namespace {

// A product of no components with a text, a flag note, a datum element and a target of its own.
int WriteProduct(int release, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  std::string file = path;
  int result = -1;
  if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) == 0) {
    const int id = module->CreateV5File(file.data(), false);
    if (id > 0) {
      K7RDrwFlagNote note;
      note.hiddenText = annotated_part::HostText("Product note");
      note.linkCount = 1;
      note.links[0] = annotated_part::HostText("http://www.example.com/p");
      note.nameLineCount = 1;
      note.nameLines = new K7RText[1];
      note.nameLines[0].text = annotated_part::HostText("PN");
      K7RDrwDatumElement datum;
      datum.datumLabel = annotated_part::HostText("P");
      K7RDrwDatumTarget target;
      target.targetType = 2;
      target.datumLabel = annotated_part::HostText("P1");
      target.nonSemantic.upperText = annotated_part::HostText("6");
      K7RDrwText text;
      text.lineCount = 1;
      text.lines = new K7RText[1];
      text.lines[0].text = annotated_part::HostText("PT");
      if (module->SetAnnotation(&text) != 0) result = -2;
      const int a = module->SetAnnotation(&note);
      const int b = module->SetAnnotation(&datum);
      const int c = module->SetAnnotation(&target);
      const int closed = module->CloseV5File(id);
      result = a != 0 || b != 0 || c != 0 || result == -2 ? -1 : closed;
    }
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

// A product's own text, flag note, datum and target at every release index
// that takes product annotations (from 9): the note's link and "TextBloc",
// the target's texts, no component count and no geometry.
TEST_F(DatumFlagNoteReadBack, ProductFlagNoteDatumAndTarget) {
  for (int r = 9; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("product" + std::to_string(r) + ".CATProduct");
    ASSERT_EQ(WriteProduct(r, path), 1);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadAnnotations = 1;
    int type = 1;
    CC5SetLastError(0);
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    CC5TPSSetInside* set = product.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    for (int t : {kTPSText, kTPSFlagNote, kTPSDatum, kTPSDatumTarget}) {
      std::int32_t c = -1;
      set->GetAnnotationCount(t, &c);
      EXPECT_EQ(c, 1) << t;
    }
    auto note = Take<CC5TPSFlagNote>(set, kTPSFlagNote);
    ASSERT_NE(note, nullptr);
    std::int32_t links = -1;
    EXPECT_EQ(note->GetHyperlinkCount(&links), 1);
    EXPECT_EQ(links, 1);
    const char* link = nullptr;
    EXPECT_EQ(note->GetHyperlink(&link, 0), 1);
    const std::string text = Str(link);
    // A product's document properties report a link they do not find as the
    // last place looked at: beside the product.
    EXPECT_EQ(text.substr(text.size() - 2), "/p") << text;
    // Nor do they let a product's annotations count components: no geometry.
    std::int32_t components = 0;
    EXPECT_EQ(note->GetSurfaceCount(&components, 1), 0);
    EXPECT_EQ(components, -1);
    CC5Entity* entity = nullptr;
    EXPECT_EQ(note->GetGeometry(0, &entity), 4);
    EXPECT_EQ(entity, nullptr);
    auto ownText = Take<CC5TPSText>(set, kTPSText);
    ASSERT_NE(ownText, nullptr);
    components = 0;
    EXPECT_EQ(ownText->GetSurfaceCount(&components, 1), 0);
    EXPECT_EQ(components, -1);
    EXPECT_EQ(ownText->GetGeometry(0, &entity), 0);
    EXPECT_EQ(entity, nullptr);
    annot_test::Text bloc;
    EXPECT_EQ(note->GetTextBlocString(&bloc.p), 1);
    EXPECT_EQ(Str(bloc.p), "Product note");
    auto target = Take<CC5TPSDatumTarget>(set, kTPSDatumTarget);
    ASSERT_NE(target, nullptr);
    annot_test::Text upper, lower;
    std::int32_t diameter = -1;
    EXPECT_EQ(target->GetUpperText(&upper.p, &diameter), 1);
    EXPECT_EQ(Str(upper.p), "6");
    EXPECT_EQ(diameter, 0);
    EXPECT_EQ(target->GetLowerText(&lower.p), 1);
    EXPECT_EQ(Str(lower.p), "P1");
    auto datum = Take<CC5TPSSimpleDatum>(set, kTPSDatum);
    ASSERT_NE(datum, nullptr);
    annot_test::Text name;
    EXPECT_EQ(datum->GetName(&name.p), 1);
    EXPECT_EQ(Str(name.p), "Datum.1");
  }
}

}  // namespace
