// Named data blocks over hand-built fixtures: the block without class, the two
// forms of the six-group layout from version 28 with their trailer, a layout
// fixture per class family below version 28, the set-record and byte-array
// rules by container kind and class, the getters' answers outside the lists,
// and the 106-entry class table.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileValues.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

// One fixture and the lists it must produce. The body holds the bytes after the block name and
// class string. The expected lists are complete and in reading order, so a value that the layout
// reads but does not keep must be absent from them.
struct BlockCase {
  const char* what;
  const char* className;  // null: the class string is 0xFE (no class)
  int version;
  int kind;
  std::string body;
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<std::string> strings;
  int rawTags;
  int byteArrays;
  int setRecordLength;  // -1: none
  std::vector<int> referenceTags;
};

// Builds the stream from name, class and body, reads one block and compares its lists with the
// case. The body is read by the rules of the version and container kind given, so the same bytes
// can have different results in two cases.
void Check(const BlockCase& c) {
  SCOPED_TRACE(std::string(c.what) + " v" + std::to_string(c.version) + " kind " + std::to_string(c.kind));
  // A block without class still has one byte in the class string's place. Leaving it out would
  // shift the whole body by a byte.
  const Bytes klass = c.className != nullptr ? NewString(c.className) : Hex("FE");
  StreamFixture f(Cat({NewString("Bloc"), klass, Hex(c.body)}), c.version, c.kind);
  CC5SpecDataBlock block(&f.stream, 0);
  ASSERT_EQ(block.Read(), 1);
  // Lists can come out right even when a layout stops too early or skips a field. Demanding that
  // nothing remains catches that, and matters because a block that ends at the wrong place would
  // misplace whatever is read next.
  EXPECT_EQ(f.stream.GetRemaining(), 0u) << "the block reads exactly its bytes";
  EXPECT_STREQ(CC5SpecDataBlock::GetName(&block), "Bloc");
  if (c.className == nullptr) {
    EXPECT_EQ(CC5SpecDataBlock::GetClassName(&block), nullptr);
  }
  std::vector<int> ints;
  for (int i = 0; i < CC5SpecDataBlock::GetIntCount(&block); ++i) ints.push_back(CC5SpecDataBlock::GetInt(&block, i));
  EXPECT_EQ(ints, c.ints);
  std::vector<double> reals;
  for (int i = 0; i < CC5SpecDataBlock::GetRealCount(&block); ++i) reals.push_back(CC5SpecDataBlock::GetReal(&block, i));
  EXPECT_EQ(reals, c.reals);
  std::vector<std::string> strings;
  for (int i = 0; i < CC5SpecDataBlock::GetStringCount(&block); ++i) {
    const char* s = CC5SpecDataBlock::GetString(&block, i);
    // A std::string must not be built from a null pointer, so a null entry becomes a visible
    // marker that differs from an empty string.
    strings.push_back(s != nullptr ? s : "(null)");
  }
  EXPECT_EQ(strings, c.strings);
  EXPECT_EQ(CC5SpecDataBlock::GetRawTagCount(&block), c.rawTags);
  EXPECT_EQ(CC5SpecDataBlock::GetByteArrayCount(&block), c.byteArrays);
  // With no set record the getter gives null, and the length of a null array must be 0. The next
  // check is needed because a record of length 0 would look the same here.
  EXPECT_EQ(CUtByteArray::GetLength(CC5SpecDataBlock::GetSetRecord(&block)),
            c.setRecordLength < 0 ? 0 : c.setRecordLength);
  EXPECT_EQ(CC5SpecDataBlock::GetSetRecord(&block) != nullptr, c.setRecordLength >= 0);
  std::vector<int> refs;
  for (int i = 0; i < CC5SpecDataBlock::GetReferenceCount(&block); ++i) {
    refs.push_back(CC5SpecDataBlock::GetReferenceTag(&block, i));
  }
  EXPECT_EQ(refs, c.referenceTags);
}

// Six empty groups and the byte after them.
constexpr const char* kEmptyGroups = "81 81 81 81 81 81 00";

}  // namespace

TEST(CC5SpecDataBlockTest, BlocksWithoutClassAndTheTrailer) {
  // Small numbers are stored as compacts: a byte from 81 up holds its distance from 81, so 85 is
  // 4. D1 and the bytes after it start a two-byte form: D4 FF is 3 * 256 + 255 = 1023, and D5 00
  // is 1024. A trailer is one compact, and from 1024 on three more follow it. The two sides of
  // that limit are tested here. From version 28 a byte precedes the trailer, below 28 it does not.
  const BlockCase cases[] = {
      {"trailer 1023", nullptr, 28, 0, "00 D4 FF", {}, {}, {}, 0, 0, -1, {}},
      {"trailer 1024", nullptr, 28, 0, "00 D5 00 81 82 83", {}, {}, {}, 0, 0, -1, {}},
      {"below 28: no skipped byte", nullptr, 27, 0, "D4 FF", {}, {}, {}, 0, 0, -1, {}},
      {"below 28, trailer 1024", nullptr, 12, 0, "D5 00 80 01 00 00 00 81 81", {}, {}, {}, 0, 0, -1, {}},
  };
  for (const BlockCase& c : cases) Check(c);
}

TEST(CC5SpecDataBlockTest, SixGroupFormsFromVersion28) {
  // Each group starts with a compact count, so 83 announces two entries. The groups hold integers,
  // reals, strings, two more integer lists and references. In the first case 80 78 56 34 12 is the
  // long form of 0x12345678, and 85 is 4. Among the reals E7 is 1.0 and E6 introduces eight bytes,
  // here 2.5. The last group adds 2 from 83, while its FE entry adds only a raw tag: four raw
  // tags, but three integers.
  const BlockCase cases[] = {
      // form T: groups, then the trailer
      {"T: every group", "CATTPSTTRSData", 28, 0,
       "83 80 78 56 34 12 85  83 E7 E6 00 00 00 00 00 00 04 40  81  81  81  83 83 FD 81 FE 84  00  D5 00 81 81 81",
       {0x12345678, 4, 2}, {1.0, 2.5}, {}, 4, 0, -1, {}},
      {"T: strings and later groups", "RGESpecObject", 35, 0,
       "81 81 83 02 61 36 82 84 82 86 83 8A FD 81 8B FD 81 00 81", {3, 5, 9, 10}, {}, {"a", "a"}, 4, 0, -1, {}},
      {"T: any other code", "NoSuchClass", 28, 0, "81 81 81 81 81 81 00 81", {}, {}, {}, 0, 0, -1, {}},
      // form O: groups, then one compact
      {"O", "CATTPSSetViewData", 28, 0, "81 81 81 81 81 81 00 D1 07", {}, {}, {}, 0, 0, -1, {}},
      {"O: SetObject", "SetObject", 29, 0, "82 85 81 81 81 81 81 00 81", {4}, {}, {}, 1, 0, -1, {}},
      // a reference entry that begins with 254 appends a raw tag but no integer
      {"T: 254 reference", "CATTPSTTRSData", 28, 0, "81 81 81 81 81 83 FE 85 FE 81 00 81", {}, {}, {}, 2, 0, -1, {}},
  };
  for (const BlockCase& c : cases) Check(c);
}

// The raw tag keeps the four bytes as they stand in the stream, while the integer reads them
// little-endian: 0A 0B 0C 0D gives 0x0D0C0B0A. The second entry, 8A, is the short form of 9 and
// has no such word, so its raw tag is four zero bytes. That tag still exists, which keeps the
// index of tags and integers in step; index 2 is the first without one.
TEST(CC5SpecDataBlockTest, IntegerEntryInLongFormKeepsItsWordAsRawTag) {
  StreamFixture f(Cat({NewString("Bloc"), NewString("CATTPSTTRSData"), Hex("83 80 0A 0B 0C 0D 8A 81 81 81 81 81 00 81")}));
  CC5SpecDataBlock block(&f.stream, 0);
  ASSERT_EQ(block.Read(), 1);
  EXPECT_EQ(CC5SpecDataBlock::GetInt(&block, 0), 0x0D0C0B0A);
  const unsigned char* tag = CC5SpecDataBlock::GetRawTag(&block, 0);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(Bytes(tag, tag + 4), Hex("0A 0B 0C 0D"));
  tag = CC5SpecDataBlock::GetRawTag(&block, 1);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(Bytes(tag, tag + 4), Hex("00 00 00 00"));
  EXPECT_EQ(CC5SpecDataBlock::GetInt(&block, 1), 9);
  EXPECT_EQ(CC5SpecDataBlock::GetRawTag(&block, 2), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetClassCode(&block), 5);
}

// Reference byte blocks: the set record of class 3 in an annotation container
// (first only), the byte arrays of class 37 there, of 38, 39 and -29 anywhere.
TEST(CC5SpecDataBlockTest, SetRecordAndByteArraysByKindAndClass) {
  // group 5 with two references carrying blocks E7 AA and E8 BB CC
  const std::string refs = "81 81 81 81 81 83 81 E7 AA 81 82 E8 BB CC 81 00";
  // A byte block's marker gives its length as the distance from E6: E7 is followed by one byte, E8
  // by two. Each reference here is an integer, its block and a compact, so 0 comes with AA and 1
  // with BB CC. The integers are kept in each case and only the fate of the blocks differs. The
  // set record takes the first block, hence length 1. FD means no block, and an E6 block is empty
  // and adds no byte array: the "-29 below 28" case has two entries but one array.
  const BlockCase cases[] = {
      {"set data in kind 4", "CATTPSSetData", 28, 4, refs + " 81", {0, 1}, {}, {}, 2, 0, 1, {}},
      {"set data elsewhere", "CATTPSSetData", 28, 0, refs + " 81", {0, 1}, {}, {}, 2, 0, -1, {}},
      {"class 37 in kind 4", "CATTPSCaptureViewDataUpgrade01", 28, 4, refs + " 81", {0, 1}, {}, {}, 2, 2, -1, {}},
      {"class 37 elsewhere", "CATTPSCaptureViewDataUpgrade01", 28, 11, refs + " 81", {0, 1}, {}, {}, 2, 0, -1, {}},
      {"class 38", "CATTPSCaptureDataUpgrade01", 28, 0, refs + " 81", {0, 1}, {}, {}, 2, 2, -1, {}},
      {"class 39", "CATTPSCapturePartInstAndBodyDataUpgrade01", 30, 8, refs + " 81", {0, 1}, {}, {}, 2, 2, -1, {}},
      {"class -29", "CATTPSCapturePartInstAndBodyData", 28, 0, refs + " 81", {0, 1}, {}, {}, 2, 2, -1, {}},
      {"class 18 drops them", "CATTPSCaptureData", 28, 4, refs + " 81", {0, 1}, {}, {}, 2, 0, -1, {}},
      // below 28
      {"set data below 28, kind 4", "CATTPSSetData", 27, 4, "81 82 83 84 85 86 E8 01 02 81", {}, {}, {}, 0, 0, 2, {}},
      {"set data below 28, kind 0", "CATTPSSetData", 27, 0, "81 82 83 84 85 86 E8 01 02 81", {}, {}, {}, 0, 0, -1, {}},
      {"set data below 28, 253", "CATTPSSetData", 27, 4, "81 82 83 84 85 86 FD 85 81", {}, {}, {}, 0, 0, -1, {}},
      {"-29 below 28", "CATTPSCapturePartInstAndBodyData", 27, 0, "83 82 E7 AA 83 E6 81", {1, 2}, {}, {}, 0, 1, -1, {}},
      {"-29 below 28, 253", "CATTPSCapturePartInstAndBodyData", 27, 0, "82 82 FD 81 81", {1}, {}, {}, 0, 0, -1, {}},
  };
  for (const BlockCase& c : cases) Check(c);
}

TEST(CC5SpecDataBlockTest, LayoutsBelowVersion28) {
  // Below version 28 the class code picks the layout. In the names I, R and S are lists of
  // integers, reals and strings, and C is one compact. Some lists are read only to get past them:
  // the string in "I S C" and "133" is not kept. "1003" nests its lists: 83 announces two inner
  // lists, 82 81 holds 0, and 83 82 83 holds 1 and 2. "127" turns reals into integers by cutting
  // the fraction, so 2.7 gives 2 and -2.7 gives -2, a value too large gives INT_MAX, and "128"
  // turns NaN into 0. An unknown class reads nothing, yet the read succeeds.
  const BlockCase cases[] = {
      {"trailer only", "CATTPSDatumData", 27, 0, "D5 00 81 81 81", {}, {}, {}, 0, 0, -1, {}},
      {"C only", "CATTPSViewData", 27, 0, "85", {}, {}, {}, 0, 0, -1, {}},
      {"R I ref C", "CATTPSAnnotData", 27, 0, "82 E9 82 83 E5 01 00 00 00 AA 81", {2}, {-1.0}, {}, 0, 0, -1, {}},
      {"R I C", "CATEarlyBoxData", 27, 0, "81 81 81", {}, {}, {}, 0, 0, -1, {}},
      {"I I trailer", "CATTPSToleranceData", 27, 0, "82 83 83 84 85 81", {2, 3, 4}, {}, {}, 0, 0, -1, {}},
      {"I trailer", "RGEInteger", 27, 0, "82 D1 64 81", {100}, {}, {}, 0, 0, -1, {}},
      {"I C", "Set", 27, 0, "83 81 82 81", {0, 1}, {}, {}, 0, 0, -1, {}},
      {"I nothing", "CATTPSCaptureCGData", 27, 0, "82 83", {2}, {}, {}, 0, 0, -1, {}},
      {"I S C", "CATTPSNoaData", 27, 0, "82 83 82 02 61 81", {2}, {}, {}, 0, 0, -1, {}},
      {"I I C", "CATTPSNoaEditData", 27, 0, "81 82 84 81", {3}, {}, {}, 0, 0, -1, {}},
      // 101 appends each non-empty entry twice
      {"101", "CATEarlyGenDataEvol", 27, 0, "81 84 FE 83 84 E5 01 00 00 00 AA 81", {2, 2, 3, 3}, {}, {}, 0, 0, -1, {}},
      {"102", "CATEarlyExternalDataEvol", 27, 0,
       "81 84 FE 83 E5 01 00 00 00 AA 84 F8 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 81",
       {2, 3}, {}, {}, 0, 0, -1, {}},
      {"103", "CATEarlyExternalDataEvol2", 27, 0, "81 83 AA BB 84 FE 83 FD 81 84 E6 E5 00 00 00 00 81", {2, 3}, {}, {}, 0, 0, -1, {}},
      {"105", "CATEarlyGenItem", 27, 0, "82 85 83 81 D1 50 81", {4}, {}, {}, 0, 0, -1, {}},
      {"I R C", "CATEarlyShapeData", 27, 0, "82 85 82 E7 81", {4}, {1.0}, {}, 0, 0, -1, {}},
      {"126", "CATGenDimEarlyData", 27, 0,
       "82 85 81 83 81 81 F8 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 81", {4}, {}, {}, 0, 0, -1, {}},
      {"127 truncates reals", "CATTransfoData", 27, 0,
       "85 E6 9A 99 99 99 99 99 05 40 E6 9A 99 99 99 99 99 05 C0 E6 9C 75 00 88 3C E4 37 7E E8 81",
       {2, -2, INT_MAX, 0}, {}, {}, 0, 0, -1, {}},
      {"128 NaN", "CATMathPlaneData", 27, 0, "82 E6 00 00 00 00 00 00 F8 7F 81", {0}, {}, {}, 0, 0, -1, {}},
      {"133", "CATEarlyTransfoStableData", 27, 0, "82 02 61 83 84 85 81", {3, 4}, {}, {}, 0, 0, -1, {}},
      {"202", "CATEarlyGenPointData2", 27, 0, "82 82 81 83 AA BB 81", {1}, {}, {}, 0, 0, -1, {}},
      {"-2", "RGEBlocMath", 27, 0, "81 8B 82 E9 81", {10}, {-1.0}, {}, 0, 0, -1, {}},
      {"S trailer", "CATTPSTextData", 27, 0, "83 02 61 02 62 81", {}, {}, {"a", "b"}, 0, 0, -1, {}},
      {"S trailer", "CATTPSTargetLabelData", 6, 0, "82 03 41 31 D5 00 83 81 82", {}, {}, {"A1"}, 0, 0, -1, {}},
      {"R trailer", "CATTasStatValues", 27, 0, "82 E7 81", {}, {1.0}, {}, 0, 0, -1, {}},
      {"I R I C", "CATTPSCameraCache", 27, 0, "82 82 82 E8 82 83 81", {1, 2}, {0.0}, {}, 0, 0, -1, {}},
      {"R I C", "CATTPSCaptureView3DData", 27, 0, "82 E7 82 83 81", {2}, {1.0}, {}, 0, 0, -1, {}},
      {"1003", "CATTPSTargetData", 27, 0, "83 82 81 83 82 83 81", {0, 1, 2}, {}, {}, 0, 0, -1, {}},
      {"I R trailer", "CATTPSDeviationCorrelatedData", 27, 0, "82 81 82 E9 81", {0}, {-1.0}, {}, 0, 0, -1, {}},
      {"1006", "BasicEasy", 27, 0, "82 80 01 00 00 00 81 82 02 74 81 82 85 81 81", {1, 4}, {}, {"t"}, 1, 0, -1, {}},
      {"other code", "NoSuchClass", 27, 0, "", {}, {}, {}, 0, 0, -1, {}},
      {"case differs", "settpssetdata", 20, 0, "", {}, {}, {}, 0, 0, -1, {}},
  };
  for (const BlockCase& c : cases) Check(c);
}

TEST(CC5SpecDataBlockTest, LayoutsAtEveryVersion) {
  // These classes have rules of their own from version 28 too. Classes -22 and -25 then read the
  // six groups and their trailer first, followed by a tail that can add more integers: for -22 the
  // tail 82 83 81 81 adds 2 in both versions. Class 132 stays a single compact even at version 30.
  // For -6 from 28, five bytes come before the entry list and add nothing; the fixtures use 01 to
  // 05 there, which shows that they are not read as group counts.
  const BlockCase cases[] = {
      {"129 C", "PComponent", 27, 0, "85", {}, {}, {}, 0, 0, -1, {}},
      {"132 C", "PSpecObjectList", 30, 0, "85", {}, {}, {}, 0, 0, -1, {}},
      {"106 ref", "CATDrwExternalLink", 27, 0, "82 85 E5 01 00 00 00 AA 81", {4}, {}, {}, 0, 0, -1, {}},
      {"106 C C", "CATDrwExternalLink", 28, 0, "81 81 81", {}, {}, {}, 0, 0, -1, {}},
      {"-104", "CATEarlyExternalData", 27, 0, "82 83 81 83 FD 81 E6 81", {2, 0, 0}, {}, {}, 0, 0, -1, {}},
      {"-104 ref", "CATEarlyExternalData", 28, 0, "81 E6 81 81", {}, {}, {}, 0, 0, -1, {}},
      {"-22 below 28", "RGEGSMCurve", 27, 0, "82 E7 81 82 83 81 81", {2}, {1.0}, {}, 0, 0, -1, {}},
      {"-22 from 28", "RGEGSMCurve", 28, 0, "81 82 E9 81 81 81 81 00 81 82 83 81 81", {2}, {-1.0}, {}, 0, 0, -1, {}},
      {"-25 below 28", "TTRSLocalAxis", 27, 0, "82 84 83 E7 E8 81 82 85 81 81", {3, 4}, {1.0, 0.0}, {}, 0, 0, -1, {}},
      {"-25 from 28", "TTRSLocalAxis", 28, 0, "81 81 81 81 81 81 00 81 81 81 81", {}, {}, {}, 0, 0, -1, {}},
      // -6: E6 skips a byte, E8 two, FA two and a word (w + 1 bytes, or a short
      // string when 0), any other byte a compact (kept unless 0) and a block
      {"a misspelt class reads nothing", "CATTPSFlagNote", 27, 0, "", {}, {}, {}, 0, 0, -1, {}},
      {"-6 below 28 entries", "CATTPSFlagNoteData", 27, 0,
       "88 E6 AA E8 AA BB FA AA BB 02 00 00 00 01 02 03 FA AA BB 00 00 00 00 02 41 42 85 E6 81 E7 CC E5 E7 DD 81",
       {4}, {}, {}, 0, 0, -1, {}},
      {"-6 from 28", "CATTPSFlagNoteData", 28, 0, "01 02 03 04 05 83 E8 AA BB 81 FE 81 00 81", {}, {}, {}, 0, 0, -1, {}},
      {"-6 from 28 other", "CATTPSFlagNoteData", 28, 0, "01 02 03 04 05 82 86 E6 81 00 81", {5}, {}, {}, 0, 0, -1, {}},
  };
  for (const BlockCase& c : cases) Check(c);
}

// SetPath: an integer list (its last value L), entries whose byte arrays name a
// reference tag when the 16-bit value at k + 5 is 5.
TEST(CC5SpecDataBlockTest, SetPathReferences) {
  // A 12-byte array with k = 0, 05 00 at bytes 5..6 and the tag 42 at 8..11.
  const std::string array = "E5 0C 00 00 00 00 01 02 03 04 05 00 07 2A 00 00 00";
  // In the third case the last list value is 2 and the reference is found at i = 1, so 2 = i + 1
  // and the extra byte is left out: one 00 follows the array, where the case before, with last
  // value 5, has two. The count 80 FF FF FF 7F is 0x7FFFFFFF; without the stop at an entry that
  // reads nothing, the loop would run some two billion times. In the last case the array has four
  // bytes, too few for a value at 5..6, so it is kept but names no tag.
  const BlockCase cases[] = {
      {"below 28", "SetPath", 27, 0, "82 83 83 83 84 " + array + " 81", {2, 2}, {}, {}, 0, 1, -1, {42}},
      // from 28: four bytes after the list, a byte per entry (254 ends it), the
      // byte after a found reference unless L = i + 1, then a byte and a string
      {"from 28", "SetPath", 28, 0,
       "82 86 01 02 03 04 83 83 84 " + array + " 00 00 02 61 81", {5, 2}, {}, {}, 0, 1, -1, {42}},
      {"from 28, L = i + 1", "SetPath", 28, 0,
       "82 83 01 02 03 04 83 83 FE 84 " + array + " 00 02 61 81", {2}, {}, {}, 0, 1, -1, {42}},
      // entries that read nothing end the list however large its count
      {"zero-length entries", "SetPath", 27, 0, "81 80 FF FF FF 7F 00", {0}, {}, {}, 0, 0, -1, {}},
      {"zero-length entries from 28", "SetPath", 28, 0, "81 01 02 03 04 80 FF FF FF 7F 00 02 61 81", {0}, {}, {}, 0, 0, -1, {}},
      {"not a reference", "SetPath", 27, 0, "81 82 83 E5 04 00 00 00 00 01 02 03 81", {}, {}, {}, 0, 1, -1, {}},
  };
  for (const BlockCase& c : cases) Check(c);
}

TEST(CC5SpecDataBlockTest, GettersOutsideTheListsAndOnANullBlock) {
  // The body gives the integers 4 and 5 and the reals 1.0 and -1.0, so index 2 is the first one
  // outside both lists and -1 lies below them.
  StreamFixture f(Cat({NewString("Bloc"), NewString("CATTPSTTRSData"), Hex("83 85 86 83 E7 E9 81 81 81 81 00 81")}));
  CC5SpecDataBlock block(&f.stream, 1);
  ASSERT_EQ(block.Read(), 1);
  ASSERT_NE(block.GetOffsets(), nullptr);
  // The block was built with 1 as its second argument, unlike in the other tests, and has an
  // offset table that starts out as zeros.
  for (int i = 0; i < kCC5BlockOffsetCount; ++i) EXPECT_EQ(block.GetOffsets()[i], 0);
  EXPECT_EQ(CC5SpecDataBlock::GetIntCount(&block), 2);
  // A bad index never throws; each getter has its own answer for it. Integers give the invalid
  // value, reals -1e38, pointers null and tags -1, so a caller must compare with the right one.
  EXPECT_EQ(CC5SpecDataBlock::GetInt(&block, 2), kV5FileInvalid);
  EXPECT_EQ(CC5SpecDataBlock::GetInt(&block, -1), kV5FileInvalid);
  EXPECT_EQ(CC5SpecDataBlock::GetReal(&block, 2), -1e38);
  EXPECT_EQ(CC5SpecDataBlock::GetReal(&block, -1), -1e38);
  EXPECT_EQ(CC5SpecDataBlock::GetString(&block, 0), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetString(&block, -1), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetByteArray(&block, 0), nullptr);

  // Tags and ids are added after the read and go into separate lists. The reference tag 7 and the
  // link tag 8 are therefore both found at index 0, and each list has its own end at index 1.
  CC5SpecDataBlock::AddReferenceTag(&block, 7);
  CC5SpecDataBlock::AddLinkTag(&block, 8);
  CC5SpecDataBlock::AddReferenceId(&block, "id-1");
  CC5SpecDataBlock::SetFlag(&block, 3);
  EXPECT_EQ(CC5SpecDataBlock::GetFlag(&block), 3);
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceTag(&block, 0), 7);
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceTag(&block, 1), -1);
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceTag(&block, -1), -1);
  EXPECT_EQ(CC5SpecDataBlock::GetLinkTag(&block, 0), 8);
  EXPECT_EQ(CC5SpecDataBlock::GetLinkTag(&block, 1), -1);
  EXPECT_EQ(CC5SpecDataBlock::GetLinkTag(&block, -1), -1);
  EXPECT_STREQ(CC5SpecDataBlock::GetReferenceId(&block, 0), "id-1");
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceId(&block, 1), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceId(&block, -1), nullptr);

  // A null block must behave like an empty one: counts are 0, and the getters give the same
  // answers as for an index outside the list. Callers can pass on a missing block without a check
  // of their own.
  const CC5SpecDataBlock* none = nullptr;
  EXPECT_EQ(CC5SpecDataBlock::Read(nullptr), -1);
  EXPECT_EQ(CC5SpecDataBlock::GetName(none), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetClassName(none), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetFlag(none), 0);
  EXPECT_EQ(CC5SpecDataBlock::GetIntCount(none), 0);
  EXPECT_EQ(CC5SpecDataBlock::GetInt(none, 0), kV5FileInvalid);
  EXPECT_EQ(CC5SpecDataBlock::GetReal(none, 0), -1e38);
  EXPECT_EQ(CC5SpecDataBlock::GetRawTag(none, 0), nullptr);
  EXPECT_EQ(CC5SpecDataBlock::GetStringCount(none), 0);
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceCount(none), 0);
  EXPECT_EQ(CC5SpecDataBlock::GetLinkTagCount(none), 0);
  EXPECT_EQ(CC5SpecDataBlock::GetByteArrayCount(none), 0);
  EXPECT_EQ(CC5SpecDataBlock::GetSetRecord(none), nullptr);
  // These two calls have no result to compare. The test passes if they return without touching the
  // null block.
  CC5SpecDataBlock::IdentifyClass(nullptr);
  CC5SpecDataBlock::AddReferenceTag(nullptr, 1);
}

// Truncated blocks throw the stream's exception and free what they read.
TEST(CC5SpecDataBlockTest, TruncatedAndHugeBlocksThrowTheStreamException) {
  // Some bodies just end too soon, such as 82 85, which stops after the first group. Others claim
  // far more than they hold: a length of FF FF FF FF is -1 as a signed number, FF FF FF 7F is the
  // largest positive one, and the count 80 FF FF FF 7F has a single entry behind it. In the FA
  // case the length is w + 1, which with w = FF FF FF FF would wrap to 0 in 32 bits, yet the read
  // must still throw.
  const struct {
    const char* className;
    int version;
    const char* body;
  } cases[] = {
      {"CATTPSTTRSData", 28, "82 85"},
      {"CATTPSCaptureDataUpgrade01", 28, "81 81 81 81 81 82 81 E7 AA 81"},
      {"SetPath", 27, "81 82 84 E5 FF FF FF FF 00"},
      {"SetPath", 27, "81 82 84 E5 FF FF FF 7F 00"},
      {"CATTPSFlagNoteData", 27, "82 FA AA BB FF FF FF FF 00"},
      {"CATTPSFlagNoteData", 27, "82 85 E5 FF FF FF FF"},
      {"CATTPSTTRSData", 28, "80 FF FF FF 7F 85"},
      {"CATEarlyExternalDataEvol2", 27, "81 80 FF FF FF FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + c.body);
    StreamFixture f(Cat({NewString("Bloc"), NewString(c.className), Hex(c.body)}), c.version, kCC5AnnotationContainer);
    CC5SpecDataBlock block(&f.stream, 0);
    // Taken after the fixture and the block exist, so that the difference shows only what the read
    // itself leaves allocated.
    const std::size_t before = HeapInUse();
    EXPECT_EQ(ThrownMessage([&] { block.Read(); }), "Out of buffer range @ Spec Stream");
    // The block is still alive at this point, so the memory it keeps after the exception counts as
    // well. The 64 KiB leave room for small pieces, whereas a buffer kept at the claimed
    // 0x7FFFFFFF bytes would be about 2 GiB.
    EXPECT_LT(HeapInUse(), before + 65536);
  }
}

TEST(CC5SpecDataBlockTest, ClassTableHoldsAll106NamesAndCodes) {
  // Sets drop repeats, so 106 in each means that there are 106 different names and as many
  // different codes. A name or a code used twice would lower one of the two sizes.
  std::set<int> codes;
  std::set<std::string> names;
  for (const CC5SpecDataBlockClass& row : kCC5SpecDataBlockClasses) {
    codes.insert(row.code);
    names.insert(row.name);
    // Each row is also looked up by its own name, which shows that no entry hides another one.
    EXPECT_EQ(CC5SpecDataBlockClassCode(row.name), row.code) << row.name;
  }
  EXPECT_EQ(codes.size(), 106u);
  EXPECT_EQ(names.size(), 106u);
  // The set is ordered, so its first and last elements are the smallest and the largest code in
  // the table.
  EXPECT_EQ(*codes.begin(), -502);
  EXPECT_EQ(*codes.rbegin(), 1008);
  // Many of these names begin with another one: Set, SetPath and SetObject have the codes 501,
  // -502 and 503, and CATTPSCapturePartInstAndBodyData is the start of its Upgrade01 name. A
  // lookup by prefix would mix them up. A name that does not match in full gives 0, the same
  // answer as a null name.
  const struct {
    const char* name;
    int code;
  } rows[] = {
      {"Set", 501}, {"SetPath", -502}, {"SetObject", 503},
      {"CATTPSCapturePartInstAndBodyData", -29}, {"CATTPSCapturePartInstAndBodyDataUpgrade01", 39},
      {"CATEarlyBox2DData", -303}, {"CATEarlyBoxData", -200}, {"CATEarlyExternalData", -104},
      {"CATTPSDimTolGeneralStringData", -37}, {"RGEInteger", -1}, {"RGESpecObject", 1}, {"CATTPSSetData", 3},
      {"CATTPSFlagNoteData", -6}, {"RGEBlocMath", -2}, {"CATTPSViewTSData", 53}, {"CATEarlyGenDataEvol", 101},
      {"CATDrwExternalLink", 106}, {"PComponent", 129}, {"PSpecObjectList", 132}, {"CATEarlyTransfoStableData", 133},
      {"CATEarlyGenPointData2", 202}, {"CATTPSToleranceData", 1001}, {"BasicEasy", 1006},
      {"CATTPSDistancePtPtData", 1008}, {"TTRSLocalAxis", -25}, {"RGEGSMCurve", -22},
      // no partial, case-folded or empty matches
      {"Se", 0}, {"SetPat", 0}, {"SetPathX", 0}, {"set", 0}, {"SETPATH", 0}, {"rgeinteger", 0}, {"", 0},
      {"CATTPSCapturePartInstAndBodyDataUpgrade0", 0},
  };
  for (const auto& r : rows) EXPECT_EQ(CC5SpecDataBlockClassCode(r.name), r.code) << r.name;
  EXPECT_EQ(CC5SpecDataBlockClassCode(nullptr), 0);
}
