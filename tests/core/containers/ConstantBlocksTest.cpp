#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/ContainerDirectory.h"
#include "core/containers/FixedContainers.h"

TEST(ConstantBlocksTest, EveryBlockHasOneRowPerReleaseIndex) {
  std::set<ConstantBlockId> ids;
  for (const ConstantBlockRow& row : ConstantBlockTable()) ids.insert(row.id);
  for (ConstantBlockId id : ids) {
    for (int r = 0; r <= 18; ++r) {
      int rows = 0;
      for (const ConstantBlockRow& row : ConstantBlockTable()) {
        if (row.id == id && r >= row.firstRelease && r <= row.lastRelease) ++rows;
      }
      EXPECT_EQ(rows, 1) << static_cast<int>(id) << " at " << r;
      const ConstantBlockRow* row = FindConstantBlock(id, r);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(ConstantBlockHex(id, r).size(), 2u * static_cast<std::size_t>(row->length));
    }
  }
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartProjectEntries, 19), nullptr);
  EXPECT_TRUE(ConstantBlockHex(ConstantBlockId::PartProjectEntries, -1).empty());
}

TEST(ConstantBlocksTest, LengthsAndLeadingBytes) {
  for (int r = 0; r <= 18; ++r) {
    EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartProjectEntries, r)->length, 165 + 10 * (PartProjectTenCount(r) - 1));
  }
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::ProductProjectEntries, 4)->length, 40);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::AnnotationStandardHead, 0)->length, 31324);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::AnnotationStandardMiddle, 0)->length, 3880);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::AnnotationStandardTail, 0)->length, 15736);
  // The standard-settings record after its leading number: the size word 1084
  // (8-byte units of the whole record) and two items, the first of 299 units.
  for (int r = 0; r <= 18; ++r) {
    EXPECT_EQ(FindConstantBlock(ConstantBlockId::StandardSettings, r)->length, 1084 * 8 - 4) << r;
    // The directory's index and sizes count the record by the same units.
    EXPECT_EQ(kStandardSettingsUnits, 1084);
    EXPECT_EQ(ConstantBlockHex(ConstantBlockId::StandardSettings, r).substr(0, 46),
              "3C04000001000200020000000100A8002B01000049534F") << r;
  }
  // The camera start-up stream: "OSMX", the version byte and 0x82; the V5R19
  // form (A0, 703 bytes) up to 9, the saved V5R20 part's (A1, 698) at 10, the
  // V5R21 form (A4, 715) at 11 to 14, the long form from 15 (A6 with the long
  // build text, 3,636 bytes; A7, 3,610 from 16).
  for (int r = 0; r <= 18; ++r) {
    const int length = r <= 9 ? 703 : r == 10 ? 698 : r <= 14 ? 715 : r == 15 ? 3636 : 3610;
    const char* lead = r <= 9    ? "4F534D58A082"
                       : r == 10 ? "4F534D58A182"
                       : r <= 14 ? "4F534D58A482"
                       : r == 15 ? "4F534D58A682"
                                 : "4F534D58A782";
    EXPECT_EQ(FindConstantBlock(ConstantBlockId::CameraStartupSpecStream, r)->length, length) << r;
    EXPECT_EQ(ConstantBlockHex(ConstantBlockId::CameraStartupSpecStream, r).substr(0, 12), lead) << r;
  }
  // Property-set entries: the sums of the entry lengths of each stream.
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 6)->length, 137);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 7)->length, 187);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 9)->length, 197);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 10)->length, 217);
  // CATIA-saved files of later releases hold 24, 25 and 27 entries of the part
  // spec, two see-body entries at V5R19 and 12 camera bytes at V5R21.
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 15)->length, 217 + 4 * 10);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 16)->length, 217 + 5 * 10);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 18)->length, 217 + 7 * 10);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::SeeBodyPropertySets, 9)->length, 34);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::CameraPropertySets, 11)->length, 12);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::SeeBodyPropertySets, 10)->length, 34);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::DrwPropertySets, 6)->length, 14);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::DrwPropertySets, 7)->length, 28);
}

namespace {

bool AllZero(const std::string& hex) { return hex.find_first_not_of('0') == std::string::npos; }

}  // namespace

// A placeholder holds only its leading bytes and zeros; a row read from a saved
// file holds its whole block, not all zeros, and names its file and stream (a
// shared sample of V5R20 or V5-6R2018) or the format-facts file and the release;
// a derived row says so; any other row spells its whole block.
TEST(ConstantBlocksTest, PlaceholdersAreZeroAndTakenRowsAreWhole) {
  int taken = 0, facts = 0, realFiles = 0, derived = 0, turn4 = 0;
  for (const ConstantBlockRow& row : ConstantBlockTable()) {
    const std::size_t digits = 2 * static_cast<std::size_t>(row.length);
    const std::size_t leading = std::strlen(row.leadingHex);
    const std::string hex = ConstantBlockHex(row.id, row.firstRelease);
    ASSERT_EQ(hex.size(), digits);
    if (row.placeholder) {
      EXPECT_EQ(row.source, nullptr);
      EXPECT_LT(leading, digits) << static_cast<int>(row.id) << " at " << row.firstRelease;
      EXPECT_TRUE(AllZero(hex.substr(leading))) << static_cast<int>(row.id) << " at " << row.firstRelease;
    } else {
      EXPECT_EQ(leading, digits) << static_cast<int>(row.id) << " at " << row.firstRelease;
    }
    if (row.source != nullptr) {
      const std::string source = row.source;
      EXPECT_FALSE(row.placeholder);
      EXPECT_FALSE(AllZero(hex)) << source;
      // A derived row may hold for a range of releases; a block read from a
      // file holds for that file's release.
      if (source.rfind("derived (", 0) == 0) {
        ++derived;
      } else if (source.rfind("constant-blocks-more-releases.md, ", 0) == 0) {
        EXPECT_EQ(row.firstRelease, row.lastRelease) << source;
        ++facts;
      } else if (source.rfind("blocks-turn4.md, ", 0) == 0) {
        // The blocks of the document's property sets, storage properties, the
        // camera start-up and annotation default spec streams, one release each.
        EXPECT_EQ(row.firstRelease, row.lastRelease) << source;
        ++turn4;
      } else if (source.rfind("constant-blocks-real-files.md, ", 0) == 0) {
        // The release the saved files came from (the geometry and B-rep rows'
        // releases are checked in RowsReadFromSavedFiles).
        EXPECT_EQ(row.firstRelease, row.lastRelease) << source;
        ++realFiles;
      } else {
        EXPECT_EQ(row.firstRelease, row.lastRelease) << source;
        ++taken;
        EXPECT_NE(source.find(".CAT"), std::string::npos) << source;
        EXPECT_NE(source.find(", stream "), std::string::npos) << source;
        // Read from a file saved by V5R20 (10) or V5-6R2018 (18), for that release only.
        EXPECT_TRUE(row.firstRelease == 10 || row.firstRelease == 18) << source;
      }
    }
  }
  // The samples give 11 rows, the facts of more releases 22, the facts of the
  // real files 81: 45 of the hundreds of saved parts (tag tails, model
  // templates, trailers, the B-rep blocks and both storage properties at six
  // releases) and 36 of annotated parts and products (the four annotation
  // records at 11 and 16, the first plane record of the group's geometry at 16,
  // and the property-set entries, project streams and descriptor tails at their
  // releases); 13 release tags, the two camera link blocks, the view containers'
  // property sets, 28 geometry and B-rep rows of the releases without saved
  // parts, the four annotation records of the other releases (three ranges
  // each), the group's plane record at 17 and 18 and 22 ranges of entries and
  // tails between and around the releases at hand (the drawing entries of parts
  // at 9 and 10 and of products from 9, the TTRS entries from 9 but at 11
  // among them) are derived.
  // Five material link records at V5R19, V5R20 (but the first, from the
  // sample), V5R21, V5-6R2015 and V5-6R2016 add 24 real rows and 10 derived
  // ones (12 to 14, 17 and 18); the part's camera entries 2 derived ranges;
  // the default-plane records of level 12 (release index 0) one more; the
  // camera start-up stream of the V5R20 sample one taken row and two derived
  // ranges (0-9, 11-18).
  EXPECT_EQ(taken, 11 + 1);
  EXPECT_EQ(facts, 22);
  EXPECT_EQ(realFiles, 45 + 36 + 24);
  // The document storage properties' head: six real rows, three derived ranges
  // (0-8, 12-14, 17); the camera start-up stream at 9, 11, 15, 16 and 18 (its
  // derived ranges 0-8, 12-14 and 17); the annotation default stream at 11.
  EXPECT_EQ(turn4, 6 + 5 + 1);
  EXPECT_EQ(derived, 44 + 12 + 1 + 22 + 10 + 2 + 1 + 3 + 3);
}

TEST(ConstantBlocksTest, RowsReadFromSavedFiles) {
  using Id = ConstantBlockId;
  const auto source = [](Id id, int r) {
    const ConstantBlockRow* row = FindConstantBlock(id, r);
    return row != nullptr && row->source != nullptr;
  };
  for (int r = 0; r <= 18; ++r) {
    EXPECT_EQ(source(Id::PartProjectEntries, r), r == 9 || r == 10 || r == 11 || r == 15 || r == 16 || r == 18) << r;
    EXPECT_EQ(source(Id::ProductProjectEntries, r), r >= 9) << r;
    EXPECT_EQ(source(Id::PartSpecPropertySets, r), r == 9 || r == 10 || r == 11 || r == 15 || r == 16 || r == 18) << r;
    EXPECT_EQ(source(Id::SeeBodyPropertySets, r), r == 9 || r == 10 || r == 11 || r == 15 || r == 16 || r == 18) << r;
    EXPECT_EQ(source(Id::ReleaseTag, r), true) << r;
    // The geometry and B-rep blocks are real or derived at every release.
    for (Id id : {Id::ModelTemplate, Id::Trailer, Id::BRepHead, Id::BRepMiddle, Id::BRepClosing,
                  Id::BRepStorageProperty, Id::GeometryStorageProperty}) {
      EXPECT_TRUE(source(id, r)) << static_cast<int>(id) << " at " << r;
      const std::string from = FindConstantBlock(id, r)->source;
      const bool real = r == 9 || r == 10 || r == 11 || r == 15 || r == 16 || r == 18;
      EXPECT_EQ(from.rfind(real ? "constant-blocks-real-files.md, " : "derived (", 0), 0u) << from;
    }
    EXPECT_EQ(source(Id::ProductContainerPropertySets, r), r >= 9) << r;
  }
  // The project stream of a part opens with its first 39-byte entry, the part spec
  // property sets with the same entry.
  EXPECT_EQ(ConstantBlockHex(Id::PartProjectEntries, 10).substr(0, 78),
            ConstantBlockHex(Id::PartSpecPropertySets, 10).substr(0, 78));
  EXPECT_EQ(ConstantBlockHex(Id::SeeBodyPropertySets, 10), ConstantBlockHex(Id::SeeBodyPropertySets, 18));
}

TEST(ConstantBlocksTest, PartStreamBlockLengths) {
  using Id = ConstantBlockId;
  const int tag[19] = {10, 12, 18, 18, 18, 18, 18, 18, 18, 18, 20, 18, 16, 14, 13, 21, 18, 21, 21};
  // The saved parts' lengths at 9, 10, 11, 15, 16 and 18 (918 and 921 bytes of
  // model template, 72 bytes of trailer from V5-6R2015); the neighbours' elsewhere.
  const int model[19] = {3687, 3579, 3579, 3579, 3579, 3579, 3579, 3579, 3579, 3579,
                         2823, 2187, 2175, 918,  918,  918,  918,  918,  921};
  const int trailer[19] = {75, 75, 77, 77, 77, 77, 77, 81, 81, 81, 82, 75, 72, 72, 72, 72, 72, 72, 72};
  const int tagTail[19] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 4, 5, 5, 13, 23, 23, 23};
  for (int r = 0; r <= 18; ++r) {
    EXPECT_EQ(ConstantBlockLength(Id::ReleaseTag, r), tag[r]) << r;
    EXPECT_EQ(ConstantBlockLength(Id::ModelTemplate, r), model[r]) << r;
    EXPECT_EQ(ConstantBlockLength(Id::Trailer, r), trailer[r]) << r;
    EXPECT_EQ(ConstantBlockLength(Id::TagTail, r), tagTail[r]) << r;
    EXPECT_EQ(ConstantBlockLength(Id::BRepHead, r), r <= 9 ? 174 : r == 10 ? 186 : 198) << r;
    EXPECT_EQ(ConstantBlockLength(Id::BRepMiddle, r), r <= 13 ? 555 : 570) << r;
    EXPECT_EQ(ConstantBlockLength(Id::BRepClosing, r), r <= 10 ? 39 : r <= 12 ? 43 : r == 13 ? 47 : r <= 15 ? 76 : 134)
        << r;
    // The short form at every release (V5R19 writes it too).
    EXPECT_EQ(ConstantBlockLength(Id::BRepStorageProperty, r), 240) << r;
    EXPECT_EQ(ConstantBlockLength(Id::GeometryStorageProperty, r), 240) << r;
    // The annotation group's plane keeps the template's first record up to 15.
    EXPECT_EQ(ConstantBlockLength(Id::AnnotationPlaneRecord, r), r <= 15 ? 0 : 16) << r;
  }
  EXPECT_EQ(ConstantBlockLength(Id::ReleaseTag, 19), -1);
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 8), "0300");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 10), "0B00");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 11), "B577");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 12), "06B57501");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 14), "08B575C107");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 15).substr(0, 10), "08B575C107");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 16).substr(0, 12), "08B575C10F2B");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 17).substr(0, 12), "08B575C10F2C");
  EXPECT_EQ(ConstantBlockHex(Id::TagTail, 18).substr(0, 12), "08B575C10F2D");
  // The closing record of a part without features at V5R19: u32 0, one record,
  // the list of its id.
  EXPECT_EQ(ConstantBlockHex(Id::BRepClosing, 9), "00000000010000000500010000000F000000010004000E00000001000000010030010001000000");
  for (int r : {0, 10, 14}) {
    EXPECT_EQ(ConstantBlockHex(Id::BRepStorageProperty, r).substr(2, 82),
              "110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350");
    // 4E up to V5R21, 4D from V5-6R2015; the owner "FINJPL  ".
    EXPECT_EQ(ConstantBlockHex(Id::BRepStorageProperty, r).substr(0, 2), r <= 11 ? "4E" : "4D");
    EXPECT_EQ(ConstantBlockHex(Id::BRepStorageProperty, r).substr(2 * 229), "9F360846494E4A504C2020");
  }
}

// At release index 0 (level 12) the default-plane records are the V5R19 ones
// with the count that opens each point on an edge (type 14) and parameter map
// (type 192) as a 32-bit word: three bytes more in each record's length word.
TEST(ConstantBlocksTest, ModelTemplateCountsAsWordsAtLevel12) {
  using Id = ConstantBlockId;
  const std::string v5r19 = ConstantBlockHex(Id::ModelTemplate, 1);
  const std::string level12 = ConstantBlockHex(Id::ModelTemplate, 0);
  ASSERT_EQ(v5r19.size(), 2u * 3579);
  ASSERT_EQ(level12.size(), 2u * (3579 + 36 * 3));
  // The records before the first parameter map (at byte 525) are kept.
  EXPECT_EQ(level12.substr(0, 2 * 525), v5r19.substr(0, 2 * 525));
  // The parameter map: tag 0x12, child 0x08, count 1 (81 -> 01000000), then
  // kind 0 and its start, range and extra value.
  EXPECT_EQ(v5r19.substr(2 * 525, 2 * 26), "E50D03C0002100000012000000818881000000000000D01263C1");
  EXPECT_EQ(level12.substr(2 * 525, 2 * 29), "E50D03C0002400000012000000818801000000000000000000D01263C1");
  // The point on edge after it: children 0x12, 0x08, count 2 (82 -> 02000000),
  // then the parameter and segment of each point.
  EXPECT_EQ(v5r19.substr(2 * 571, 2 * 41),
            "E50D030E001C0000001300000082928882" "00000000D01263C101000000" "00000000D01263C101000000");
  EXPECT_EQ(level12.substr(2 * 574, 2 * 44),
            "E50D030E001F0000001300000082928802000000" "00000000D01263C101000000" "00000000D01263C101000000");
  // Each plane's third grows alike, so the planes keep equal thirds.
  EXPECT_EQ(level12.substr(2 * 1229, 2 * 13), "E50D03C8005A00000027000000");
}

// At release index 12 (level 24, whose option word gives edge lines a one-byte
// kind) the default-plane records are the V5R21 ones with each edge line's
// 16-bit kind as the byte (kind << 2) | 1: one byte less in its length byte.
TEST(ConstantBlocksTest, ModelTemplateEdgeLineKindsAsBytesAtLevel24) {
  using Id = ConstantBlockId;
  const std::string v5r21 = ConstantBlockHex(Id::ModelTemplate, 11);
  const std::string level24 = ConstantBlockHex(Id::ModelTemplate, 12);
  ASSERT_EQ(v5r21.size(), 2u * 2187);
  ASSERT_EQ(level24.size(), 2u * (2187 - 12));
  // The plane body and the record of the software level are kept.
  EXPECT_EQ(level24.substr(0, 2 * 60), v5r21.substr(0, 2 * 60));
  // The four edge lines of the first plane: code 24, tag difference 1, the
  // child, kinds 2, 1, 0 and 0 (0200 -> 09, 0100 -> 05, 0000 -> 01).
  EXPECT_EQ(v5r21.substr(2 * 60, 2 * 7), "B203181B050902");
  EXPECT_EQ(level24.substr(2 * 60, 2 * 7), "B203181A050909");
  EXPECT_EQ(level24.substr(2 * 91, 2 * 7), "B203181A050D05");
  EXPECT_EQ(level24.substr(2 * 122, 2 * 7), "B2031832051101");
  EXPECT_EQ(level24.substr(2 * 177, 2 * 7), "B2031832051501");
  // The rest of each edge line is kept.
  EXPECT_EQ(level24.substr(2 * 67, 2 * 24), v5r21.substr(2 * 68, 2 * 24));
  // Each plane's third shrinks alike (725 bytes), from the same plane body.
  EXPECT_EQ(level24.substr(2 * 725, 2 * 60), v5r21.substr(2 * 729, 2 * 60));
}

// No row holds one saved file's identity: the time words and document
// identifier of every trailer, the per-file bytes after the release tags, the
// plane scopes' times and the storage properties' container identifiers are
// zero in the table (the writer puts the file's own there).
TEST(ConstantBlocksTest, NoRowHoldsOneFilesIdentity) {
  using Id = ConstantBlockId;
  const auto zero = [](Id id, int r, int first, int count) {
    const std::string hex = ConstantBlockHex(id, r);
    return hex.size() >= 2u * static_cast<std::size_t>(first + count) &&
           hex.substr(2 * static_cast<std::size_t>(first), 2 * static_cast<std::size_t>(count)) ==
               std::string(2 * static_cast<std::size_t>(count), '0');
  };
  for (int r = 0; r <= 18; ++r) {
    // Trailer: time word (up to V5R21) and the 16-byte identifier.
    const int time = r <= 6 || r == 11 ? 0 : r <= 9 ? 4 : r == 10 ? 5 : -1;
    const int id = r <= 6 || r == 11 ? 54 : r <= 9 ? 58 : r == 10 ? 59 : 51;
    if (time >= 0) {
      EXPECT_TRUE(zero(Id::Trailer, r, time, 4)) << r;
    }
    EXPECT_TRUE(zero(Id::Trailer, r, id, 16)) << r;
    if (r == 15) {
      EXPECT_TRUE(zero(Id::TagTail, r, 5, 8));
    }
    if (r >= 16) {
      EXPECT_TRUE(zero(Id::TagTail, r, 6, 8)) << r;
      EXPECT_TRUE(zero(Id::TagTail, r, 15, 8)) << r;
    }
    const int scope = ConstantBlockLength(Id::BRepHead, r) / 3;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(zero(Id::BRepHead, r, k * scope + 11, 8)) << r;
    EXPECT_TRUE(zero(Id::BRepStorageProperty, r, 213, 16)) << r;
    EXPECT_TRUE(zero(Id::GeometryStorageProperty, r, 213, 16)) << r;
  }
}

// The entries and project streams that constant-blocks-real-files.md gives for
// the releases at hand, with the bytes it spells; between and around those
// releases the rows hold the same bytes (derived).
TEST(ConstantBlocksTest, EntriesOfTheRealFiles) {
  using Id = ConstantBlockId;
  const std::string project = "AF221D0B11161754631B0A66772C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";
  const std::string productContainer = "AF221D0B11161754631B0A66";
  const std::string material = "B22C1511171B080D4C76636763007606";
  const std::string drawing = "B2241B001D1D312C011A072C1004BB361307121D070947631B0A6307";
  const std::string camera = "BC220C081713417663676303";
  for (int r = 9; r <= 18; ++r) {
    EXPECT_EQ(ConstantBlockHex(Id::ProductProjectEntries, r), project) << r;
    EXPECT_EQ(ConstantBlockHex(Id::ProductContainerPropertySets, r), productContainer) << r;
    EXPECT_EQ(ConstantBlockHex(Id::MaterialPropertySets, r), material) << r;
  }
  // The drawing and TTRS entries (V5R21, V5-6R2016) at every release from 9, a
  // product's CATDrwCont with the part's.
  const std::string ttrs = "BC021500000601102C011A5476636765";
  for (int r = 9; r <= 18; ++r) {
    EXPECT_EQ(ConstantBlockHex(Id::DrwPropertySets, r), drawing) << r;
    EXPECT_EQ(ConstantBlockHex(Id::ProductDrwPropertySets, r), drawing) << r;
    EXPECT_EQ(ConstantBlockHex(Id::TTRSPropertySets, r), ttrs) << r;
  }
  for (int r = 0; r <= 18; ++r) {
    // A part's CATCameraContainer: 12 bytes at V5R21 (constant-blocks-real-files.md,
    // "CameraPropertySets, release index 11"), the same as every camera entry.
    EXPECT_EQ(ConstantBlockHex(Id::CameraPropertySets, r), camera) << r;
    EXPECT_EQ(ConstantBlockHex(Id::ProductCamStUpPropertySets, r), camera) << r;
    EXPECT_EQ(ConstantBlockHex(Id::ProductCameraPropertySets, r), camera) << r;
    EXPECT_EQ(ConstantBlockHex(Id::ProductWorkSceneProdPropertySets, r), productContainer) << r;
  }
  // The ASMPRODUCT descriptor's last four bytes: 34DF2345 to V5R21, then per release.
  const char* tails[19] = {"34DF2345", "34DF2345", "34DF2345", "34DF2345", "34DF2345", "34DF2345", "34DF2345",
                           "34DF2345", "34DF2345", "34DF2345", "34DF2345", "34DF2345", "34DF2345", "34DF2345",
                           "34DF2345", "AE44B653", "EA2A3558", "EA2A3558", "C81C3558"};
  for (int r = 0; r <= 18; ++r) EXPECT_EQ(ConstantBlockHex(Id::ProductDescriptorTail, r), tails[r]) << r;
}
