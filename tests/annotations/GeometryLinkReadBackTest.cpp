// The cube with a text on a face, on an edge and on a line, written and read
// back through our reader: the annotation streams are listed and sized, and
// the first annotation list holds the set-up objects, three views and three
// texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/CK7RWireframe.h"
#include "catv5/K7RAnnotation.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

void SetOneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = static_cast<char*>(std::malloc(std::strlen(line) + 1));
  std::strcpy(text.lines[0].text, line);
}

// The running numbers the three texts got, in the order face, edge, line.
struct Numbers {
  int face = 0;
  int edge = 0;
  int line = 0;
};

int WriteCube(int release, const std::string& path, Numbers& numbers) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  int result = -1;
  if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) == 0 && module->CreateV5File(file.data(), false) > 0) {
    v5demo::TopologyHooks hooks;
    hooks.face = [&](CK7RFace& face, std::size_t f) {
      if (f != 2) return;
      K7RDrwText text;
      SetOneLine(text, "Face");
      numbers.face = face.SetAnnotation(&text);
    };
    hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t e) {
      if (e != 5) return;
      K7RDrwText text;
      SetOneLine(text, "Edge");
      numbers.edge = curve.SetAnnotation(&text);
    };
    const v5demo::Written cube = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube", hooks);
    CK7RLine3D line;
    if (cube.body > 0 && line.CreateEntity(K7RVector{0, 0, 150}, K7RVector{100, 0, 150}, "Line") > 0) {
      K7RDrwText text;
      SetOneLine(text, "Line");
      numbers.line = line.SetAnnotation(&text);
    }
    result = module->CloseV5File(0);
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

TEST(GeometryLinkReadBack, CubeWithFaceEdgeAndLineTexts) {
  test::TempDir out;
  for (int r : {0, 10, 11, 18}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("linked" + std::to_string(r) + ".CATPart");
    Numbers numbers;
    ASSERT_EQ(WriteCube(r, path, numbers), 1);
    // The edge curves come before the faces; the line after the body.
    EXPECT_EQ(numbers.edge, 1);
    EXPECT_EQ(numbers.face, 2);
    EXPECT_EQ(numbers.line, 3);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    for (const char* name : {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                             annotated_part::kThirdListStream}) {
      ASSERT_TRUE(back.tocSizes.count(name)) << name;
      EXPECT_GT(back.tocSizes.at(name), 0) << name;
    }
    // First list: the catalog manager and the drafting standard, three views
    // of seven objects and three texts of five (body, activity, implicit
    // leader, its position, annotation position).
    EXPECT_EQ(back.objects[0], 2 + 3 * 7 + 3 * 5);
    // One object; at V5R21 under the count 2 of the saved files' form.
    EXPECT_EQ(back.objects[2], r == 11 ? 2 : 1);
  }
}

}  // namespace
