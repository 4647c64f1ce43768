// The annotation listing of the read example, on our annotated cube: it
// compiles against the installed interface alone (the part's annotation set
// comes from a stand-in part that hands out a new set, as the part does) and
// prints each kind with its annotations' index, type, name and text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace read_host_test {

// Stands in for the part: a new set over the read part's containers.
struct CC5Part {
  CC5PartInside* inside;
  CC5TPSSet* GetAnnotationSet() {
    CC5SpecBlock** table = inside->GetBrepHolder()->blocks.blockTable;
    return new CC5TPSSetInside(inside, table, table[2], table[3], nullptr, 0, nullptr, nullptr);
  }
};

#include "tools/examples/read_host_annotations.inc"

}  // namespace read_host_test

namespace {

class ReadHostAnnotations : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

int TextAndDatum(CCatV5Module& module) {
  K7RDrwText text;
  annotated_part::OneLine(text, "Hello host");
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("B");
  return module.SetAnnotation(&text) == 0 && module.SetAnnotation(&datum) == 0 ? 0 : 1;
}

TEST_F(ReadHostAnnotations, PrintsTheAnnotationsByKind) {
  const std::string path = out.File("host.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(18, path, TextAndDatum), 1);
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadAnnotations = 1;
  int type = -3;
  CC5PartInside inside(path.c_str(), nullptr, &type, &o, 0);
  ASSERT_FALSE(inside.LoadFailed());
  inside.CompleteLoad();
  read_host_test::CC5Part part{&inside};
  testing::internal::CaptureStdout();
  read_host_test::PrintAnnotations(&part);
  read_host_test::PrintAnnotations(nullptr);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("annotations of Annotation Set.1:\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  text (type 2): 1\n    [0] type 2, Text.1, text \"Hello host\"\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("  datum (type 4): 1\n    [0] type 4, Datum.1, text \"B\"\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("  view (type 1): "), std::string::npos) << printed;
  EXPECT_NE(printed.find("annotations: none\n"), std::string::npos) << printed;
}

}  // namespace
