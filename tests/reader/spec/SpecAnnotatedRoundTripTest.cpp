// Our annotated parts read back through the container directory (the full
// open refuses them while the directory's standard-settings record is a
// placeholder): their part container parses, with offsets kept, with its root,
// main tool and every declared object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/spec/SpecTestSupport.h"

namespace {

struct KeptBlock {
  KeptBlock(const test::Bytes& data, int kind) : block(&context, nullptr, 1) {
    const unsigned char* p = data.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(data.size()), kind);
    message = spec_test::ThrownMessage([&] { result = CC5SpecBlock::Parse(&block); });
  }
  V5FileContext context;
  CC5SpecBlock block;
  int result = 0;
  std::string message;
};

class SpecAnnotatedRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

}  // namespace

TEST_F(SpecAnnotatedRoundTrip, PartContainerParsesThroughTheDirectory) {
  for (int r : {10, 18}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("annotated" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, annotated_part::FramedText), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    // The part container's stream name is made per file: of all the streams,
    // exactly one parses as a part with its main tool and the objects the
    // header section declares.
    int parts = 0;
    for (const auto& [name, bytes] : back.streams) {
      if (bytes.size() < 4) continue;
      KeptBlock block(bytes, kCC5PartContainer);
      const CC5SpecObject* root = CC5SpecBlock::GetRoot(&block.block);
      if (!CC5SpecObject::IsOfType(root, 8, 4)) continue;
      ++parts;
      EXPECT_EQ(block.message, "no exception") << name;
      EXPECT_EQ(block.result, 1) << name;
      EXPECT_NE(CC5SpecBlock::GetMainTool(&block.block), nullptr) << name;
      EXPECT_EQ(CC5SpecBlock::GetObjectCount(&block.block), CC5SpecBlock::GetDeclaredObjectCount(&block.block));
      const std::int32_t* kept = CC5SpecBlock::GetOffsets(&block.block);
      ASSERT_NE(kept, nullptr);
      // The string table ends the stream, as in the CATIA-saved parts.
      EXPECT_EQ(kept[13], static_cast<std::int32_t>(bytes.size())) << name;
    }
    EXPECT_EQ(parts, 1);
  }
}
