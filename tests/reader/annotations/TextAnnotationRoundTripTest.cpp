// Texts written by our annotation writer read back as text annotations: the
// characters with their symbol flags, the plain text with its symbols, the
// runs, the frame, the anchor and the leaders as written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

class TextAnnotationReadBack : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A framed text of a plain line and a symbol entry ("M" in the symbol font is
// the thread prefix), anchored at 5 (written as 6), with two leaders.
int Annotate(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 2;
  text.lines = new K7RText[2];
  text.lines[0].text = annotated_part::HostText("Hello");
  text.lines[1].symbolFlag = 1;
  text.lines[1].text = annotated_part::HostText("M");
  text.textProperties.frameType = 1;
  text.textProperties.bold = 1;
  text.textProperties.characterHeight = 3.5;
  text.viewSet.annotationPosition[0] = 150.0;
  text.viewSet.annotationPosition[1] = 120.0;
  text.viewSet.anchorPosition = 5;
  text.viewSet.leaders.leaderCount = 2;
  text.viewSet.leaders.leaderArray = new K7RLeader[2];
  for (int l = 0; l < 2; ++l) {
    K7RLeader& leader = text.viewSet.leaders.leaderArray[l];
    leader.pointCount = 2;
    leader.firstCoordinates = static_cast<double*>(std::malloc(sizeof(double) * 2));
    leader.secondCoordinates = static_cast<double*>(std::malloc(sizeof(double) * 2));
    leader.firstCoordinates[0] = 10.0 * (l + 1);
    leader.firstCoordinates[1] = 20.0 * (l + 1);
    leader.secondCoordinates[0] = 11.0 * (l + 1);
    leader.secondCoordinates[1] = 21.0 * (l + 1);
  }
  return module.SetAnnotation(&text);
}

void CheckText(CC5PartInside& part) {
  CC5TPSSetInside* set = part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  std::int32_t n = -1;
  EXPECT_EQ(set->GetAnnotationCount(kTPSText, &n), 1);
  ASSERT_EQ(n, 1);
  CC5TPSShape* shape = nullptr;
  ASSERT_EQ(set->GetAnnotation(kTPSText, 0, &shape), 1);
  std::unique_ptr<CC5TPSShape> owned(shape);
  auto* text = dynamic_cast<CC5TPSText*>(shape);
  ASSERT_NE(text, nullptr);
  annot_test::Text name;
  EXPECT_EQ(text->GetName(&name.p), 1);
  EXPECT_EQ(Str(name.p).rfind("Text.", 0), 0u) << Str(name.p);

  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  ASSERT_EQ(text->GetText(&info, &style), 1);
  std::unique_ptr<CC5TPSTextStyle> ownedStyle(style);
  EXPECT_EQ(info.PositionX, 150.0);
  EXPECT_EQ(info.PositionY, 120.0);
  // The text entries in one line: the plain one, then the thread prefix as
  // symbol code 26.
  EXPECT_EQ(Str(info.Text), std::string("Hello\x1A"));
  EXPECT_EQ(Str(info.Attributes), "000001");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Bold, 1);
  EXPECT_DOUBLE_EQ(style->CharHeight, 3.5);
  ASSERT_NE(info.FormattedText, nullptr);
  annot_test::Text plain;
  info.FormattedText->GetPlainText(&plain.p);
  EXPECT_EQ(Str(plain.p), "HelloM");
  int count = 0;
  CC5RtfSymbolRecord* symbols = nullptr;
  info.FormattedText->GetSymbols(&count, &symbols);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(symbols[0].Start, 5);
  EXPECT_EQ(symbols[0].Code, 0x004D);
  EXPECT_EQ(Str(symbols[0].Name), "THREADPREFIX");
  CC5FreeSymbolRecords(symbols, count);

  CC5TPSTextFrame frame;
  ASSERT_EQ(text->GetTextFrame(&frame), 1);
  EXPECT_EQ(frame.AnchorTens, 0);
  EXPECT_EQ(frame.AnchorUnits, 6);
  EXPECT_EQ(frame.Justification, 1);

  // The frame type written, as the frame's descriptor.
  EXPECT_EQ(frame.FrameDescriptor, 1);

  // The leaders in the order written, from their first point on.
  std::int32_t leaders = -1;
  EXPECT_EQ(text->GetLeaderCount(&leaders), 1);
  ASSERT_EQ(leaders, 2);
  for (int l = 0; l < 2; ++l) {
    CC5TPSLeader* leader = nullptr;
    ASSERT_EQ(text->GetLeader(&leader, l), 1);
    std::unique_ptr<CC5TPSLeader> ownedLeader(leader);
    double g[6] = {};
    EXPECT_EQ(leader->GetGeometry(g), 1);
    EXPECT_EQ(g[0], 10.0 * (l + 1));
    EXPECT_EQ(g[1], 11.0 * (l + 1));
    double xy[2] = {};
    EXPECT_EQ(leader->GetPoint(xy, 0), 1);
    EXPECT_EQ(xy[0], 20.0 * (l + 1));
    EXPECT_EQ(xy[1], 21.0 * (l + 1));
  }
  std::int32_t shown = -1;
  EXPECT_EQ(text->IsShown(&shown), 1);
  EXPECT_EQ(shown, 1);
}

TEST_F(TextAnnotationReadBack, TextSymbolsFrameAndLeadersReadBack) {
  // Every release index the writer knows.
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("text" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, Annotate), 1);
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    int type = -3;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    CheckText(part);
  }
}

}  // namespace
