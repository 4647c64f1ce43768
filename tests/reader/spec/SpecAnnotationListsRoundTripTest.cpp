// The three annotation lists of our annotated cube parse back through the spec
// reader at the sectioned release indexes: every object declared, the catalog
// managers, the drafting standard and the font mapping table with their names,
// and up to release index 12 the type of every object the same as at 10, whose
// types stand inline (from 11 on they come through the descriptor table).
// From V5-6R2015 (stream version 37) the header carries the four bytes the
// CATIA-saved feature containers carry there (r28-cube/Cube.CATPart,
// "CATProdCont" offset 0x5F: E7 04 "LS=0").
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/spec/SpecTestSupport.h"

namespace {

struct ParsedList {
  explicit ParsedList(const test::Bytes& data) : bytes(data), block(&context, nullptr, 0) {
    const unsigned char* p = bytes.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kCC5DrawingContainer);
    message = spec_test::ThrownMessage([&] { result = CC5SpecBlock::Parse(&block); });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
      const char* name = CC5SpecObject::GetName(CC5SpecBlock::GetObject(&block, i));
      names.push_back(name != nullptr ? name : "");
    }
    return names;
  }
  std::vector<std::string> Types() const {
    std::vector<std::string> types;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
      const char* type = CC5SpecObject::GetTypeName(CC5SpecBlock::GetObject(&block, i));
      types.push_back(type != nullptr ? type : "");
    }
    return types;
  }
  test::Bytes bytes;
  V5FileContext context;
  CC5SpecBlock block;
  int result = 0;
  std::string message;
};

class SpecAnnotationListsRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

const char* const kLists[3] = {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                               annotated_part::kThirdListStream};

}  // namespace

TEST_F(SpecAnnotationListsRoundTrip, SectionedListsParseWithTheirObjects) {
  std::vector<std::string> typesAt10[3];
  for (int r : {10, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("lists" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, annotated_part::FramedText), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    // Catalog manager, drafting standard, the text's view of seven objects and
    // the text's six; the drawing catalog manager and the font mapping table;
    // the catalog manager.
    const int counts[3] = {15, 2, 1};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kLists[i]);
      ASSERT_EQ(back.streams.count(kLists[i]), 1u);
      const ParsedList list(back.streams.at(kLists[i]));
      EXPECT_EQ(list.message, "no exception");
      EXPECT_EQ(list.result, 1);
      EXPECT_EQ(CC5SpecBlock::GetObjectCount(&list.block), counts[i]);
      // At V5R21 the catalog list's one object stands under the count 2, as in
      // the saved annotated V5R21 parts.
      const int declared = i == 2 && r == 11 ? 2 : counts[i];
      EXPECT_EQ(CC5SpecBlock::GetDeclaredObjectCount(&list.block), declared);
      EXPECT_EQ(back.objects[i], declared);
      const std::vector<std::string> names = list.Names();
      ASSERT_EQ(names.size(), static_cast<std::size_t>(counts[i]));
      EXPECT_EQ(names[0], "catalogManager");
      if (i == 0) {
        EXPECT_EQ(names[1], "DrwStandard");
      } else if (i == 1) {
        EXPECT_EQ(names[1], "DrwMappingTable");
      }
      // From release index 13 (V5R23) the reader types an object by the long
      // descriptor form, which these lists do not carry yet.
      if (r == 10) {
        typesAt10[i] = list.Types();
      } else if (r <= 12) {
        EXPECT_EQ(list.Types(), typesAt10[i]);
      }

      const test::Bytes& bytes = back.streams.at(kLists[i]);
      const std::string head(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(128, bytes.size()));
      if (r >= 15) {
        EXPECT_NE(head.find(std::string("\xE7\x04LS=0", 6)), std::string::npos);
      }
    }
  }
}

// Below release index 7 (stream version 17) the lists are written in the
// compact form, whose strings are numbered in the order they stand in the
// stream: the text's rich text, written in place, is the string right after
// its attribute's name "RTFString", and the names of the dress-up body's
// links ("AssocPos", "LeaderList", "InactivationFlag") resolve to themselves.
TEST_F(SpecAnnotationListsRoundTrip, CompactListsParseWithTheirObjects) {
  for (int r = 0; r <= 6; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("compact" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, annotated_part::FramedText), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    const int counts[3] = {15, 2, 1};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kLists[i]);
      ASSERT_EQ(back.streams.count(kLists[i]), 1u);
      const ParsedList list(back.streams.at(kLists[i]));
      EXPECT_EQ(list.message, "no exception");
      EXPECT_EQ(list.result, 1);
      EXPECT_EQ(CC5SpecBlock::GetObjectCount(&list.block), counts[i]);
      const std::vector<std::string> names = list.Names();
      ASSERT_EQ(names.size(), static_cast<std::size_t>(counts[i]));
      EXPECT_EQ(names[0], "catalogManager");
      if (i != 0) continue;
      EXPECT_EQ(names[1], "DrwStandard");
      const CC5SpecStream* stream = CC5SpecBlock::GetStream(&list.block);
      int rtfString = 0;
      for (int k = 1; k <= stream->GetStringCount(); ++k) {
        if (std::strcmp(stream->GetStringAt(k), "RTFString") == 0) rtfString = k;
      }
      ASSERT_GT(rtfString, 0);
      ASSERT_LT(rtfString, stream->GetStringCount());
      EXPECT_EQ(std::string(stream->GetStringAt(rtfString + 1)).rfind("{{\\fonttbl", 0), 0u);
      const CC5SpecObject* text = nullptr;
      for (int k = 0; k < CC5SpecBlock::GetObjectCount(&list.block); ++k) {
        if (names[static_cast<std::size_t>(k)] == "DrwText") text = CC5SpecBlock::GetObject(&list.block, k);
      }
      ASSERT_NE(text, nullptr);
      // The body links the text's position and its inactivation flag; the
      // orientation stays without a value.
      const auto values = [&](const char* name) {
        return CC5SpecVal::GetCount(CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(text, name)));
      };
      EXPECT_GE(values("AssocPos"), 1);
      EXPECT_GE(values("InactivationFlag"), 1);
      EXPECT_EQ(values("AssocOri"), 0);
    }
  }
}
