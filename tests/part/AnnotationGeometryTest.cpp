// The geometry and B-rep streams of an annotation group (one default plane):
// at release indexes 11 and 16 the bytes of CATIA-saved annotated parts outside
// the time words, identifiers and per-file bytes; at every release index a
// stream our own reader parses into the plane's 33 records, linked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/output/HexText.h"
#include "part/AnnotationGeometry.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two digits make one byte, so the text needs an even number of digits; an odd last digit falls
// away in the division.
Bytes FromHex(const std::string& hex) {
  Bytes bytes(hex.size() / 2);
  HexToBytes(hex, bytes.data(), bytes.size());
  return bytes;
}

// The streams of the annotation group of CATIA-saved parts (format facts,
// constant-blocks-real-files.md): V5R21 SP0 and V5-6R2016 SP4.
const char* const kGeometry11 =
    "016F0300001200000032303131537072696E67403364732E636F6D1200000032303131537072696E67403364732E636F"
    "6DB577A1801700A8067A4D000000D9020000B203272905000000000000000000000000000000000000000000000000EE"
    "000000000000F03F000000000000F03FB2135B090581130100000000EA0FB203181B0509020000000000D01263C10000"
    "0000D01263C100000000D0126341B203181B050D010000000000D012634100000000D01263C100000000D0126341B203"
    "183305110000000000000000000000000000D0126341000000000000F0BF000000000000000000000000D01263C10000"
    "0000D0126341B20318330515000000000000D01263C100000000000000000000000000000000000000000000F0BF0000"
    "0000D01263C100000000D0126341B203610505810313FFFFB2835F0505821D030100B20362100589190B1523113B0D53"
    "218441FF0F0000B2035D02050300B203050305820B57B2035E0505090F070B21B20324130581290F00000000D01263C1"
    "00000000D0126341B203061B0582052D00000000D01263C10100000000000000D01263C101000000B203061B05820931"
    "00000000D01263410100000000000000D012634101000000B2035D02050300B20305030582090BB2035E0505090F070B"
    "21B203241305813D0F00000000D01263C100000000D0126341B203061B0582054100000000D01263C101000000000000"
    "00D01263C101000000B203061B0582094500000000D01263410100000000000000D012634101000000B2035D02050300"
    "B20305030582090BB2035E0505090F070B21B20324130581510F00000000D01263C100000000D0126341B203061B0582"
    "055500000000D01263C10100000000000000D01263C101000000B203061B0582095900000000D0126341010000000000"
    "0000D012634101000000B2035D02050300B20305030582090BB2035E05050951070B21B20324130581650F00000000D0"
    "1263C100000000D0126341B203061B0582056900000000D01263C10100000000000000D01263C101000000B203061B05"
    "82096D00000000D01263410100000000000000D01263410100000080A16CC37E5AFCA9F1D24D62503F0000000080842E"
    "41FCA9F1D24D62503F00000000D01263410FB5B2A346DF813F2D431CEBE2361A3F95959CB0BFA3000016B45A7EC36C00"
    "001E2918EA0F0000010100000080010100000080";
const char* const kGeometry16 =
    "01E7010000120000003230313546616C6C4050726F746F74797065120000003230313546616C6C4050726F746F747970"
    "6508B575C10F2B83E61E71249F90A801DED7FC0D4FB53B0F02000000A100801700A8067A4A0000003A010000B203270B"
    "8908EB1D0000000000003E40B2135B07058113050008FD1AB203180205091EB203180A050D0D00000000D0126341B203"
    "18020511A4B2031802051554B20361040581031303B2835F0405821D0305B203620F0589190B1523113B0D53218441FF"
    "0F01B2035D02050300B203050305820B57B2035E060503090F070B21B20324040581290F87B20306040582052D88B203"
    "06040582093184B2035D02050300B20305030582090BB2035E060503090F070B21B203240405813D0F87B20306040582"
    "054188B20306040582094584B2035D02050300B20305030582090BB2035E060503090F070B21B20324040581510F87B2"
    "0306040582055588B20306040582095984B2035D02050300B20305030582090BB2035E0605030951070B21B203240405"
    "81650F87B20306040582056988B20306040582096D8480C801FCA9F1D24D62503F0000000080842E41FCA9F1D24D6250"
    "3F00000000D01263410FB5B2A346DF813F2D431CEBE2361A3F9595166A3DA600001CF0654C5FE800000B6F18FD1A0000"
    "010100000080010100000080";
const char* const kBRep11 =
    "0D0001000000000100000002000200000038000000003BC37E5AD8880D00040005000000010500000003000000040000"
    "000500000006000000070000000000010004000200000000000000000005000000030003000000170000000200000000"
    "0000000000000100000100040008000000000300040000001C0000000200000000000005000100000032000001000001"
    "0004000C000000000300050000001C000000020000000000000500010000003300000100000100040012000000000300"
    "060000001C000000020000000000000500010000003400000100000100040018000000000300070000001C0000000200"
    "0000000000050001000000350000010000010004001E0000000000000000010000000500010000000F00000001000400"
    "0E0000000100000001003001000100000000000000";
const char* const kBRep16 =
    "0F0001000000000100000002000B0000003800000000EB5D4C65C814050004000500000001050000000C0000000D0000"
    "000E0000000F00000010000000000001000400230000000000000000000500000003000C000000180000000B00000000"
    "0000000000000100000001000400290000000003000D0000001D0000000B000000000000050001000000320000010000"
    "00010004002D0000000003000E0000001D0000000B000000000000050001000000330000010000000100040033000000"
    "0003000F0000001D0000000B000000000000050001000000340000010000000100040039000000000300100000001D00"
    "00000B00000000000005000100000035000001000000010004003F0000000000000000040000000500010000000F0000"
    "00010004000E000000010000000100300500020000000F0000000100040014000000010000000100300500030000000F"
    "0000000100040015000000010000000100300500040000000F0000000100040013000000010000000100300400010000"
    "000200000003000000040000000000000000000000";

// Byte ranges that vary from file to file: [first, first + count).
struct Range {
  // The end is exclusive: {55, 8} covers bytes 55 to 62. A count of 0 covers nothing, which lets a
  // table row say that it has no such range.
  std::size_t first, count;
};

// The bytes outside the ranges are equal.
void ExpectEqualOutside(const Bytes& ours, const Bytes& real, std::initializer_list<Range> ranges) {
  // The loop reads both streams up to the size of the real one, so unequal sizes must stop here.
  // The ASSERT leaves only this helper; the calling test goes on with its next line.
  ASSERT_EQ(ours.size(), real.size());
  for (std::size_t i = 0; i < real.size(); ++i) {
    bool varying = false;
    // One matching range is enough, so ranges may overlap and come in any order.
    for (const Range& r : ranges) varying = varying || (i >= r.first && i < r.first + r.count);
    if (!varying) {
      // EXPECT rather than ASSERT: one run reports each differing byte with its offset, which
      // shows whether a single field or everything after some point has moved.
      EXPECT_EQ(ours[i], real[i]) << "byte " << i;
    }
  }
}

// The range is not checked, so at + count must not go past the end of the stream.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t count) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
}
// Highest byte first: 0x5A7EC36C becomes 5A 7E C3 6C, the order used inside the trailer's
// identifier.
Bytes BigEndian(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}
// Lowest byte first: 0x5A7EC36C becomes 6C C3 7E 5A, the order of the separate time words in both
// kinds of stream.
Bytes LittleEndian(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

// The test expects only the first 16 of these 32 digits in the identifier.
constexpr const char* kDocument = "0123456789ABCDEF00000000FEDCBA98";
// This is the save time found in the release 11 sample, where it stands as 6C C3 7E 5A at byte 797
// and as 5A 7E C3 6C at byte 859.
constexpr std::uint32_t kSaved = 0x5A7EC36C;

TEST(AnnotationGeometry, GeometryStreamsAreThoseOfSavedParts) {
  struct Row {
    int release;
    const char* real;
    std::size_t timeAt;  // the trailer's time word, or 0
    std::size_t idAt;    // the trailer's document identifier
    // The tag that ends the identifier. It need not be the tag of the last record: at release
    // index 16 it is 72, while the reader test below finds 66 on record 33.
    std::size_t lastTag;
    Range tailA, tailB;  // the per-file bytes after the release tags
  };
  // At index 16 there is no separate time word, hence timeAt 0, but there are two tail ranges.
  // They cover bytes 55 to 62 and 64 to 71, so byte 63 between them is still compared.
  for (const Row& row : {Row{11, kGeometry11, 797, 851, 33, {0, 0}, {0, 0}},
                        Row{16, kGeometry16, 0, 459, 72, {55, 8}, {64, 8}}}) {
    SCOPED_TRACE(row.release);
    const Bytes ours = AnnotationGeometryStream(row.release, kDocument, kSaved);
    const Bytes real = FromHex(row.real);
    // With timeAt 0 the first range must have count 0; otherwise the first four bytes of the
    // stream would go unchecked. The fields masked here, except the tails, are checked by value
    // below.
    ExpectEqualOutside(ours, real, {{row.timeAt, row.timeAt ? 4u : 0u}, {row.idAt, 16}, row.tailA, row.tailB});
    if (row.timeAt != 0) {
      EXPECT_EQ(Slice(ours, row.timeAt, 4), LittleEndian(kSaved));
    }
    // The identifier: the document's first two words, the save time and the last tag.
    EXPECT_EQ(Slice(ours, row.idAt, 8), FromHex("0123456789ABCDEF"));
    // Bytes 8 to 11 of the identifier hold the time with the highest byte first, unlike the time
    // word just checked.
    EXPECT_EQ(Slice(ours, row.idAt + 8, 4), BigEndian(kSaved));
    EXPECT_EQ(Slice(ours, row.idAt + 12, 4), BigEndian(static_cast<std::uint32_t>(row.lastTag)));
  }
  // The per-file tail bytes follow the identifier, so another document gives other ones.
  const Bytes first = AnnotationGeometryStream(16, kDocument, kSaved);
  // The two documents differ in their first digit alone, and that must be enough to change both
  // tail ranges.
  const Bytes second = AnnotationGeometryStream(16, "1123456789ABCDEF00000000FEDCBA98", kSaved);
  EXPECT_NE(Slice(first, 55, 8), Slice(second, 55, 8));
  EXPECT_NE(Slice(first, 64, 8), Slice(second, 64, 8));
  // Release indexes run from 0 to 18. The first index on either side gives an empty stream instead
  // of an error code.
  EXPECT_TRUE(AnnotationGeometryStream(-1, kDocument, kSaved).empty());
  EXPECT_TRUE(AnnotationGeometryStream(19, kDocument, kSaved).empty());
}

TEST(AnnotationGeometry, BRepStreamsAreThoseOfSavedParts) {
  // 887000 is 0x000D88D8, so the stream holds D8 88 0D 00, the same four bytes as the release 11
  // sample at byte 26.
  constexpr std::uint32_t kMicroseconds = 887000;
  for (const auto& [release, real] : {std::pair{11, kBRep11}, std::pair{16, kBRep16}}) {
    SCOPED_TRACE(release);
    const Bytes ours = AnnotationBRepStream(release, kSaved, kMicroseconds);
    // One range masks two adjacent words, the seconds at byte 22 and the microseconds at byte 26.
    // Both releases have them at the same place.
    ExpectEqualOutside(ours, FromHex(real), {{22, 8}});
    EXPECT_EQ(Slice(ours, 22, 4), LittleEndian(kSaved));
    EXPECT_EQ(Slice(ours, 26, 4), LittleEndian(kMicroseconds));
  }
  EXPECT_TRUE(AnnotationBRepStream(19, kSaved, 0).empty());
}

// The CGM level our reader finds for each release index.
constexpr int kLevels[19] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

TEST(AnnotationGeometry, ReaderParsesTheGeometryStreamAtEveryRelease) {
  // A plane, its body, four edge lines, a face set, a loop and a face, then four
  // times a vertex, a point, an edge, a parameter map and two points on curves.
  std::vector<int> types = {200, 500, 150, 150, 150, 150, 520, 512, 521};
  // The 9 leading types and 4 times 6 more make the 33 records counted below.
  for (int k = 0; k < 4; ++k) types.insert(types.end(), {510, 13, 511, 192, 14, 14});
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Bytes stream = AnnotationGeometryStream(r, kDocument, kSaved);
    // An empty stream means a refused release index, so it is ruled out before the parser gets the
    // data pointer. A failed ASSERT here ends the whole test, not just this release.
    ASSERT_FALSE(stream.empty());
    V5FileContext c;
    V5FileInitContext(&c, 0);
    // The flag belongs to the context, so it is set between the init call and the parse that uses
    // the context.
    c.ReadGeometry = 1;
    ASSERT_EQ(V5FileParseCgmStream(stream.data(), stream.size(), &c), 0);
    // The expected level is the release index plus 12, for example 23 for index 11.
    EXPECT_EQ(c.CgmLevel, kLevels[r]);
    EXPECT_EQ(c.IdListCount, 0);
    // The checks below index up to Records[32], so the count has to be exact before they run.
    ASSERT_EQ(c.RecordCount, 33);
    // The order matters as well as the set of types, since each record is compared with the entry
    // at its own position.
    for (int i = 0; i < 33; ++i) EXPECT_EQ(static_cast<int>(c.Records[i]->Type), types[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(c.Type500Count, 1);
    // The plane's tags: 1 to 38 of the template up to V5R20, 1 to 33 up to
    // V5-6R2015, then 34 to 66.
    const std::uint32_t firstTag = r >= 16 ? 34 : 1;
    // Tags 1 to 33 and 34 to 66 give exactly one tag per record. Up to index 10 the range 1 to 38
    // is wider than the 33 records, so a tag cannot be worked out from the record's position
    // there.
    const std::uint32_t lastTag = r <= 10 ? 38 : r >= 16 ? 66 : 33;
    EXPECT_EQ(c.Records[0]->Tag, firstTag);
    EXPECT_EQ(c.Records[32]->Tag, lastTag);
    // Linking works on the parsed records, so it comes after the parse and before the table is
    // freed. A result of 0 means that the references between the records were resolved.
    EXPECT_EQ(V5FileLinkCgmRecords(&c), 0);
    V5FileFreeCgmTable(&c);
    V5FileClose(&c);
  }
}

}  // namespace
