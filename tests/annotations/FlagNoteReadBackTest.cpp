// The cube with a text, a flag note citing two URLs (one twice) and a
// geometrical tolerance, written at several release indexes and read back
// through the reader: the table of contents, the annotation lists' object
// counts and the URL link templates, each written once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

using annotated_part::HostText;

K7RText* OneLine(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = HostText(text);
  return lines;
}

int Annotate(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = OneLine("Cube");
  text.textProperties.frameType = 1;
  K7RDrwFlagNote note;
  note.nameLineCount = 1;
  note.nameLines = OneLine("See the drawing");
  note.linkCount = 3;
  note.links[0] = HostText("https://example.com/cube");
  note.links[1] = HostText("https://example.com/cube/tolerances");
  note.links[2] = HostText("https://example.com/cube");
  K7RDrwGeometricalTolerance gdt;
  gdt.toleranceRowCount = 1;
  gdt.toleranceRows = new K7RToleranceDetails[1];
  gdt.toleranceRows[0].toleranceType = 6;
  gdt.toleranceRows[0].valueLineCount = 1;
  gdt.toleranceRows[0].valueLines = OneLine("0.05");
  gdt.toleranceRows[0].referenceLineCounts[0] = 1;
  gdt.toleranceRows[0].referenceLines[0] = OneLine("A");
  for (int status : {module.SetAnnotation(&text), module.SetAnnotation(&note), module.SetAnnotation(&gdt)}) {
    if (status != 0) return status;
  }
  return 0;
}

// The bytes of the text with 3B 01 before each, as a link template carries it.
test::Bytes Prefixed(const std::string& text) {
  test::Bytes out;
  for (unsigned char c : text) {
    out.push_back(0x3B);
    out.push_back(0x01);
    out.push_back(c);
  }
  return out;
}

int Occurrences(const test::Bytes& in, const test::Bytes& what) {
  int n = 0;
  for (auto at = in.begin(); (at = std::search(at, in.end(), what.begin(), what.end())) != in.end(); ++at) ++n;
  return n;
}

class FlagNoteReadBack : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

TEST_F(FlagNoteReadBack, CubeWithFlagNoteAndToleranceReadsBack) {
  for (int r : {0, 10, 11, 18}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("flagnote" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, Annotate), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);

    EXPECT_EQ(back.tocSizes.at("ad82fa52_550_4435e9a9_949"), 570);
    for (const char* name : {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                             annotated_part::kThirdListStream}) {
      ASSERT_TRUE(back.tocSizes.count(name)) << name;
      EXPECT_GT(back.tocSizes.at(name), 0) << name;
    }
    // First list: the set-up's two objects, three views of seven, the text's
    // five (body, activity, leader, its position, annotation position) and
    // frame, the flag note's same six, the tolerance's five (no frame).
    EXPECT_EQ(back.objects[0], 2 + 3 * 7 + 6 + 6 + 5);
    EXPECT_EQ(back.objects[1], 2);
    // One object; at V5R21 under the count 2 of the saved files' form.
    EXPECT_EQ(back.objects[2], r == 11 ? 2 : 1);

    // Each URL's template once, in the whole file.
    int first = 0, second = 0;
    for (const auto& [name, bytes] : back.streams) {
      first += Occurrences(bytes, Prefixed("https://example.com/cube"));
      second += Occurrences(bytes, Prefixed("https://example.com/cube/tolerances"));
    }
    // The second URL starts with the first: it holds one occurrence of it.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 2);
  }
}

}  // namespace
