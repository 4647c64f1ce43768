// Typed objects whose type descriptor is a back reference (lead 0x82, an
// object of the container) still carry the identifier-list text, a compact
// and the identifier-list bytes. Made from the saved assembly's
// "CATCtorProxyCont": one typed object at a time (the first, one in the
// middle, the last) has its record-form descriptor (byte block, then the
// number 1) cut to the back-reference form (the 0x82 alone), its section
// length and the string table's offset moved to match.
#include <gtest/gtest.h>

#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

constexpr int kProxyContainer = 26;

std::uint32_t Word(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutWord(Bytes& b, std::size_t at, std::uint32_t w) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(w >> (8 * k));
}

}  // namespace

TEST(SpecTypedObjectSampleTest, BackReferenceDescriptorsReadTheIdentifierListText) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const Bytes container = ReadNamedStream(root + "/r28-cube-assembly/Cube_Assembly.CATProduct", "CATCtorProxyCont");
  ASSERT_FALSE(container.empty());
  ParsedBlock whole(container, kProxyContainer, 1);
  ASSERT_EQ(whole.result, 1);
  ASSERT_EQ(CC5SpecBlock::GetStreamVersion(&whole.block), 38);
  const int n = CC5SpecBlock::GetObjectCount(&whole.block);
  ASSERT_EQ(n, 10);
  // Object 0 is the feature of tag 1 the back reference names.
  ASSERT_EQ(CC5SpecObject::GetTag(CC5SpecBlock::GetObject(&whole.block, 0)), 1);
  const std::uint32_t tableWord = static_cast<std::uint32_t>(CC5SpecBlock::GetOffsets(&whole.block)[0]);
  for (int k : {1, 5, 9}) {
    SCOPED_TRACE("typed object " + std::to_string(k));
    const CC5SpecObject* typed = CC5SpecBlock::GetObject(&whole.block, k);
    ASSERT_EQ(CC5SpecObject::GetRecordKind(typed), kCC5RecordTypedObject);
    ASSERT_STREQ(CC5SpecObject::GetIdListText(typed), "PRODUCTSTRUCTURE");
    const int idBytes = CC5SpecObject::GetIdListBytes(typed)->length;
    const std::size_t start = static_cast<std::size_t>(CC5SpecObject::GetOffsets(typed)[0]);
    const std::uint32_t length = Word(container, start + 2);
    // The record-form descriptor: 0xE5, its 32-bit length, the record, then 0x82.
    std::size_t at = start;
    while (at < start + length && !(container[at] == 0xE5 && container[at + 5 + Word(container, at + 1)] == 0x82)) ++at;
    ASSERT_LT(at, start + length);
    const std::size_t cut = 5 + Word(container, at + 1);
    Bytes edited(container.begin(), container.begin() + static_cast<std::ptrdiff_t>(at));
    edited.insert(edited.end(), container.begin() + static_cast<std::ptrdiff_t>(at + cut), container.end());
    PutWord(edited, start + 2, length - static_cast<std::uint32_t>(cut));
    const std::uint32_t table = Word(container, tableWord);
    ASSERT_GT(table, at);
    PutWord(edited, tableWord, table - static_cast<std::uint32_t>(cut));

    ParsedBlock p(edited, kProxyContainer);
    EXPECT_EQ(p.message, "no exception");
    ASSERT_EQ(p.result, 1);
    EXPECT_EQ(CC5SpecBlock::GetDamageCount(&p.block), 0);
    ASSERT_EQ(CC5SpecBlock::GetObjectCount(&p.block), n);
    EXPECT_EQ(CC5SpecBlock::GetTypedObjectCount(&p.block), n - 1);
    for (int i = 1; i < n; ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(&p.block, i);
      EXPECT_EQ(CC5SpecObject::GetTag(o), CC5SpecObject::GetTag(CC5SpecBlock::GetObject(&whole.block, i))) << i;
      EXPECT_STREQ(CC5SpecObject::GetIdListText(o), "PRODUCTSTRUCTURE") << i;
    }
    const CC5SpecObject* back = CC5SpecBlock::GetObject(&p.block, k);
    ASSERT_NE(CC5SpecObject::GetIdListBytes(back), nullptr);
    EXPECT_EQ(CC5SpecObject::GetIdListBytes(back)->length, idBytes);
  }
}
