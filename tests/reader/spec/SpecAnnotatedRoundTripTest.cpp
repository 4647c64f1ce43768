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
#include "reader/spec/CC5SpecDataBlock.h"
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

namespace {

// The text a string read at that offset gives: a new string (lead 0x01 ..
// 0x31, its length + 1, then its bytes) or a reference (lead 0x33 .. 0xFD to
// table entries 1 .. 202); "?" otherwise.
std::string StringAt(const test::Bytes& bytes, std::int32_t at, const CC5SpecStream* stream) {
  if (at < 0 || static_cast<std::size_t>(at) >= bytes.size()) return "?";
  const int b = bytes[at];
  if (b >= 0x01 && b <= 0x31) {
    const std::size_t n = static_cast<std::size_t>(b - 1);
    if (static_cast<std::size_t>(at) + 1 + n > bytes.size()) return "?";
    return std::string(reinterpret_cast<const char*>(bytes.data()) + at + 1, n);
  }
  if (b >= 0x33 && b <= 0xFD) {
    const char* entry = stream->GetStringAt(b - 51);
    return entry != nullptr ? entry : "?";
  }
  return "?";
}

}  // namespace

// With offsets kept, each data block of the annotation data objects records
// where its record and its references begin and end: the record begins with
// the block's name, the references with the name again (two strings lead
// both); the blocks of an object follow one another without a gap, the
// records inside the object's header, the references inside its body.
TEST_F(SpecAnnotatedRoundTrip, DataBlockPositions) {
  for (int r : {10, 18}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("blocks" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, annotated_part::FramedText), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    int blocksSeen = 0;
    for (const auto& [name, bytes] : back.streams) {
      if (bytes.size() < 4) continue;
      KeptBlock kept(bytes, kCC5PartContainer);
      if (!CC5SpecObject::IsOfType(CC5SpecBlock::GetRoot(&kept.block), 8, 4)) continue;
      ASSERT_EQ(kept.result, 1);
      const CC5SpecStream* stream = CC5SpecBlock::GetStream(&kept.block);
      const int objects = CC5SpecBlock::GetObjectCount(&kept.block);
      for (int i = 0; i < objects; ++i) {
        CC5SpecObject* o = CC5SpecBlock::GetObject(&kept.block, i);
        const int n = CC5SpecObject::GetDataBlockCount(o);
        if (n == 0) continue;
        const std::int32_t* object = o->GetOffsets();
        ASSERT_NE(object, nullptr);
        const std::int32_t* next = i + 1 < objects ? CC5SpecBlock::GetObject(&kept.block, i + 1)->GetOffsets() : nullptr;
        for (int k = 0; k < n; ++k) {
          CC5SpecDataBlock* block = CC5SpecObject::GetDataBlock(o, k);
          const std::int32_t* p = block->GetOffsets();
          ASSERT_NE(p, nullptr);
          const std::string blockName = CC5SpecDataBlock::GetName(block) != nullptr ? CC5SpecDataBlock::GetName(block) : "";
          SCOPED_TRACE(blockName);
          ++blocksSeen;
          EXPECT_FALSE(blockName.empty());
          EXPECT_EQ(StringAt(bytes, p[kCC5BlockStart], stream), blockName);
          EXPECT_EQ(StringAt(bytes, p[kCC5BlockReferencesStart], stream), blockName);
          EXPECT_LT(p[kCC5BlockStart], p[kCC5BlockEnd]);
          EXPECT_LT(p[kCC5BlockReferencesStart], p[kCC5BlockReferencesEnd]);
          EXPECT_GT(p[kCC5BlockStart], object[0]);
          EXPECT_GT(p[kCC5BlockReferencesStart], object[1]);
          if (next != nullptr) {
            EXPECT_LE(p[kCC5BlockEnd], next[0]);
            EXPECT_LE(p[kCC5BlockReferencesEnd], next[1]);
          }
          if (k + 1 < n) {
            const std::int32_t* q = CC5SpecObject::GetDataBlock(o, k + 1)->GetOffsets();
            EXPECT_EQ(p[kCC5BlockEnd], q[kCC5BlockStart]);
            EXPECT_EQ(p[kCC5BlockReferencesEnd], q[kCC5BlockReferencesStart]);
          }
        }
      }
    }
    // The set's, the view's and the text's data objects carry named blocks.
    EXPECT_GE(blocksSeen, 3);
  }
}

// Below release index 7 (the compact form) every block reference list of the
// annotation set, the view and the text ends with the count of its second
// list, so the annotated part's container reads back whole: each annotation
// data object's body starts at the path bytes "FE FE" its writer puts first,
// and the last object's properties end right before the stream's closing
// bytes (81 FE up to index 2, FE from 3).
TEST_F(SpecAnnotatedRoundTrip, CompactPartContainerReadsToItsEnd) {
  for (int r = 0; r <= 6; ++r) {
    SCOPED_TRACE(r);
    const std::string path = out.File("compact" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, annotated_part::FramedText), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    int parts = 0;
    for (const auto& [name, bytes] : back.streams) {
      if (bytes.size() < 4) continue;
      KeptBlock kept(bytes, kCC5PartContainer);
      if (!CC5SpecObject::IsOfType(CC5SpecBlock::GetRoot(&kept.block), 8, 4)) continue;
      ++parts;
      EXPECT_EQ(kept.message, "no exception");
      EXPECT_EQ(kept.result, 1);
      EXPECT_NE(CC5SpecBlock::GetMainTool(&kept.block), nullptr);
      const int n = CC5SpecBlock::GetObjectCount(&kept.block);
      EXPECT_EQ(n, CC5SpecBlock::GetDeclaredObjectCount(&kept.block));
      int bodies = 0;
      for (int i = 0; i < n; ++i) {
        CC5SpecObject* o = CC5SpecBlock::GetObject(&kept.block, i);
        const char* early = CC5SpecObject::GetEarlyType(o);
        if (early == nullptr || (std::strcmp(early, "CATTPSView") != 0 && std::strcmp(early, "CATTPSText") != 0)) continue;
        const std::int32_t body = o->GetOffsets()[1];
        ASSERT_GT(body, 0);
        ASSERT_LT(static_cast<std::size_t>(body) + 1, bytes.size());
        EXPECT_EQ(bytes[body], 0xFE) << early;
        EXPECT_EQ(bytes[body + 1], 0xFE) << early;
        ++bodies;
      }
      EXPECT_EQ(bodies, 2);
      ASSERT_GT(n, 0);
      const std::int32_t end = CC5SpecBlock::GetObject(&kept.block, n - 1)->GetOffsets()[3];
      EXPECT_EQ(end, static_cast<std::int32_t>(bytes.size()) - (r <= 2 ? 2 : 1));
    }
    EXPECT_EQ(parts, 1);
  }
}
