// Offset keeping: the stream positions the parser records for the block's
// sections, its objects, attributes, properties and data blocks, checked on a
// hand-built version-35 container (positions counted from its bytes) and on a
// CATIA-saved part container.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

// A part container parsed with offset keeping as asked.
struct KeptParse : ParsedBlock {
  KeptParse(Bytes data, int keep) : ParsedBlock(std::move(data), kCC5PartContainer, keep) {}
};

std::vector<std::int32_t> Positions(const std::int32_t* p, int n) {
  return p != nullptr ? std::vector<std::int32_t>(p, p + n) : std::vector<std::int32_t>();
}

// Version 35, two features: "F" with one string attribute "N" (default "ab",
// a value written with the 253 form) and one property "P", and the string
// literal "L" ("xy"). The offset of each line's first byte is on its left.
const char* const kFixture =
    /*   0 */ "4F534D58 A4 82"           // "OSMX", version 35, byte order 1
    /*   6 */ "02 69 0C 5635523231535030484630"  // "i", "V5R21SP0HF0"
    /*  20 */ "E6"                       // byte block (empty)
    /*  21 */ "02010000"                 // string table at 258
    /*  25 */ "7C 03 00000000 82"        // descriptor section: one descriptor
    /*  32 */ "81 E7 00 00 FE"           // number 0, a one-byte record, end
    /*  37 */ "83"                       // two objects
    /*  38 */ "7C 04 00000000"           // object-header section
    /*  44 */ "7C 01 00000000 00"        // object "F", record kind 0
    /*  51 */ "7C 02 00000000 00 00 FE 02 46 EA 01000000"
    /*  67 */ "FE F6 00000000 00000000 00000000 00000000"
    /*  85 */ "81 81 81 00 82"           // stamp, two compacts, a skipped byte, type 1
    /*  90 */ "7C 06 00000000"
    /*  96 */ "02 4E 81 E8 00 12 FE 03 6162 FE FE"  // declaration "N", string "ab"
    /* 108 */ "FE F6 00000000 00000000 00000000 00000000"
    /* 126 */ "7C 01 00000000 02"        // object "L", record kind 2
    /* 133 */ "7C 02 00000000 00 00 FE 02 4C EA 02000000"
    /* 149 */ "FE F6 00000000 00000000 00000000 00000000"
    /* 167 */ "81 81 81 00 81"           // no type
    /* 172 */ "7C 06 00000000 FE"        // no declarations
    /* 179 */ "81 93 81 FE 03 7879"      // literal of type 18: "xy"
    /* 186 */ "FE F6 00000000 00000000 00000000 00000000"
    /* 204 */ "DE"                       // end of the headers
    /* 205 */ "7C 05 00000000"           // body section
    /* 211 */ "7C 07 00000000 01 FE 7C 08 00000000"
    /* 225 */ "02 4E FD FE FE FE"        // "N" with a 253 value, end
    /* 231 */ "7C 07 00000000 01 FE 7C 08 00000000 FE"
    /* 246 */ "7C 09 00000000"           // property section
    /* 252 */ "82 02 50 84 85"           // "P", kind 3, a compact
    /* 257 */ "81"
    /* 258 */ "7C 0A 04000000 82 02 54";  // the string table: "T"

}  // namespace

TEST(CC5SpecOffsetsTest, PositionsOfAHandBuiltContainer) {
  KeptParse p(Hex(kFixture), 1);
  ASSERT_EQ(p.message, "no exception");
  ASSERT_EQ(p.bytes.size(), 267u);
  EXPECT_EQ(p.result, 1);
  ASSERT_EQ(CC5SpecBlock::GetObjectCount(&p.block), 2);
  // String-table word, table offset, section length, count size; descriptor
  // section start, length, count; header, body and property sections; the
  // table's end, the object count and the descriptor section's end.
  EXPECT_EQ(Positions(CC5SpecBlock::GetOffsets(&p.block), 16),
            (std::vector<std::int32_t>{21, 258, 4, 1, 25, 12, 1, 38, 167, 205, 41, 246, 12, 267, 2, 37}));
  CC5SpecObject* f = CC5SpecBlock::GetObject(&p.block, 0);
  CC5SpecObject* l = CC5SpecBlock::GetObject(&p.block, 1);
  // header, body, properties start and end, declarations, literal start and
  // length, (unused), attribute values, type reference
  EXPECT_EQ(Positions(f->GetOffsets(), 10), (std::vector<std::int32_t>{44, 211, 252, 257, 96, 0, 0, 0, 219, 1}));
  EXPECT_EQ(Positions(l->GetOffsets(), 10), (std::vector<std::int32_t>{126, 231, 257, 258, 178, 183, 3, 0, 239, 0}));
  CC5SpecAttribute* n = CC5SpecObject::FindAttribute(f, "N");
  ASSERT_NE(n, nullptr);
  // declaration start, value start, declaration end, value end, default string start and length
  EXPECT_EQ(Positions(n->GetOffsets(), kCC5AttrOffsetCount), (std::vector<std::int32_t>{96, 227, 106, 230, 103, 3}));
  ASSERT_EQ(CC5SpecObject::GetPropertyCount(f), 1);
  EXPECT_EQ(Positions(CC5SpecObject::GetProperty(f, 0)->GetOffsets(), 2), (std::vector<std::int32_t>{253, 257}));
}

TEST(CC5SpecOffsetsTest, NoRecordsWithoutOffsetKeeping) {
  for (int keep : {0, 2}) {
    KeptParse p(Hex(kFixture), keep);
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(CC5SpecBlock::GetOffsets(&p.block), nullptr);
    EXPECT_EQ(CC5SpecBlock::GetObject(&p.block, 0)->GetOffsets(), nullptr);
    EXPECT_EQ(CC5SpecObject::FindAttribute(CC5SpecBlock::GetObject(&p.block, 0), "N")->GetOffsets(), nullptr);
  }
}

namespace {

}  // namespace

// The "CATPrtCont" stream of r28-cube/Cube.CATPart, read by hand: the
// string-table word at 101 holds 15408; the descriptor section's prefix at 105
// ("7C 0C 73090000") gives 2419 bytes and is followed by A5 (36 descriptors);
// the object count D1 6C (108) at 2524; the header section's prefix at 2526
// gives 0x25F2 (9714), the body section's at 12240 0x0A20 (2592), the property
// section's at 14832 0x023F (575); the string table at 15408 ("7C 02 76090000
// D1 D8") is 2422 bytes long, counts its strings in two bytes and ends the
// stream at 17830. The first object's header prefix at 2532 ("7C 05 5D000000")
// puts the second at 2625; its body prefix at 12246 ("7C 09 0F000000") puts
// the second body at 12261; its properties at 14838 are the lone byte 81.
TEST(CC5SpecOffsetsSampleTest, PartContainerOfTheR28Cube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Bytes bytes = ReadNamedStream(root + "/r28-cube/Cube.CATPart", "CATPrtCont");
  ASSERT_EQ(bytes.size(), 17830u);
  KeptParse p(bytes, 1);
  ASSERT_EQ(p.message, "no exception");
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(Positions(CC5SpecBlock::GetOffsets(&p.block), 16),
            (std::vector<std::int32_t>{101, 15408, 2422, 2, 105, 2419, 36, 2526, 9714, 12240, 2592, 14832, 575, 17830,
                                       108, 2524}));
  const std::int32_t* first = CC5SpecBlock::GetObject(&p.block, 0)->GetOffsets();
  const std::int32_t* second = CC5SpecBlock::GetObject(&p.block, 1)->GetOffsets();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first[0], 2532);
  EXPECT_EQ(second[0], 2625);
  EXPECT_EQ(first[1], 12246);
  EXPECT_EQ(second[1], 12261);
  EXPECT_EQ(first[2], 14838);
  EXPECT_EQ(first[3], 14839);
}

// A property name running past the end throws the stream's exception; the
// property read so far is freed with the block (the sanitizer checks it).
TEST(CC5SpecOffsetsTest, PropertyNamePastTheEndLeaksNothing) {
  for (int keep : {0, 1}) {
    Bytes bytes = Hex(kFixture);
    bytes[253] = 0x31;  // a 48-byte name where 13 bytes are left
    KeptParse p(bytes, keep);
    EXPECT_EQ(p.message, "Out of buffer range @ Spec Stream");
  }
}
