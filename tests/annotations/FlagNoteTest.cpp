// Flag notes of a part: the "CATTPSFlagNote" feature and its blocks, the URL
// link templates and their numbers, the "DrwText" body without orientation
// and its companions, and the part operation's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "tests/annotations/AnnotationInspect.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

using namespace annotation_test;
using setup_test::HostText;

// Fixed hex that precedes the body's object number in the feature's link to its "DrwText"; the
// tests append U32 of that number and a fixed tail.
constexpr const char* kPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

void SetName(K7RDrwFlagNote& note, std::initializer_list<const char*> lines) {
  note.nameLineCount = static_cast<int>(lines.size());
  note.nameLines = Lines(lines);
}

// A null entry still counts as a link and leaves its slot null, which is how the empty URL is
// tested. The list must fit the note's fixed links array, as nothing here checks it.
void SetLinks(K7RDrwFlagNote& note, std::initializer_list<const char*> links) {
  note.linkCount = static_cast<int>(links.size());
  int i = 0;
  for (const char* link : links) note.links[i++] = link != nullptr ? HostText(link) : nullptr;
}

// The template of "http://a.b" (10 characters), byte by byte as the format lays it out.
const std::string kUrlHead = "9F2200000000220000000023010000002100002100009F";
// Four lengths depend on the URL, each low byte first. For 10 characters they are 64 (40000000),
// 40 (28 00 00 00), 32 (20 00) and 10 (0A 00). The first is plain; from there on every byte has
// 3B01 in front, lengths and text alike. Another URL would change these four and the closing
// characters only.
const std::string kUrlLocation =
    "E00200000000220A000000E0030000000022"
    "40000000"  // U(10 + 54)
    "3B01013B016F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B01743B0165"
    "3B01283B01003B01003B0100"  // P(U(10 + 30))
    "3B01053B01443B016F3B01633B01493B0164"
    "3B01203B0100"  // P(W16(10 + 22))
    "3B01013B01043B01463B01693B016C3B01653B010D3B01433B01413B01543B01553B016E3B016C3B016F3B01613B01643B01613B01623B016C3B0165"
    "3B010A3B0100"  // P(W16(10))
    "3B01683B01743B01743B01703B013A3B012F3B012F3B01613B012E3B0162";  // P(H("http://a.b"))

// Gives the tests their own suite name; the parts and their set-up come from the base fixture.
class FlagNote : public annotation_test::AnnotationPartTest {};

TEST_F(FlagNote, FeatureRecordByRelease) {
  struct Row {
    int r;
    const char* release;  // null: no block
  };
  // The rows sit on both sides of each change: no release block at 0, a literal type name only at
  // 2, the longer block forms from 7, and a release value that no longer changes from 9 on.
  const Row rows[] = {{0, nullptr},
                      {2, "828000C80000D50081818281"},
                      {3, "828064C80000D50081818281"},
                      {6, "828090C90000D50081818281"},
                      {7, "8280F8C90000818181818102D50081818281"},
                      {8, "828059CA0000818181818102D50081818281"},
                      {9, "8280BCCA0000818181818102D50081818281"},
                      {10, "8280BCCA0000818181818102D50081818281"},
                      {11, "8280BCCA0000818181818102D50081818281"},
                      {18, "8280BCCA0000818181818102D50081818281"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    auto part = Part(row.r, true);
    K7RDrwFlagNote note;
    SetName(note, {"N"});
    // Taken before the note is set, to show below that a note without URLs adds no link template.
    const std::size_t links = part->m_linkEntries.size();
    ASSERT_EQ(part->SetAnnotation(&note), 0);
    // Object numbers start at 1 and the feature is added last, so the size of the list is also the
    // feature's number.
    const std::uint32_t n = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    const SpecObjectEntry& feature = *part->m_partSpecObjects.back();
    const SpecObjectRecord& h = *feature.Header;
    EXPECT_EQ(h.Kind, 3);
    EXPECT_EQ(*h.EarlyType, "CATTPSFlagNote");
    EXPECT_EQ(*h.TypeName, row.r == 2 ? "Flag Note.1" : "75a60f98400611d3a92c006094b99c4b.1");
    EXPECT_EQ(h.ClassTag, "81");
    EXPECT_EQ(h.Stamp1, "808C2C0000");
    EXPECT_EQ(h.ObjectId, n);
    EXPECT_GT(part->FindPartSpecName("AnnotationFlag"), 0);
    const bool late = row.r >= 7;
    // Every index has these three blocks, in this order. The flag note block always carries 50
    // link slots: an empty one is FE81 from index 7 and FE before, and index 0 closes with one
    // more 81.
    std::vector<std::string> blocks = {
        std::string("TTRSBloc/CATTPSTTRSData=") + (late ? "81818181818100D5008282808A2C0000" : "D5008282808A2C0000"),
        std::string("AnnotBloc/CATTPSAnnotData=") + (late ? "8182E881818182FE814481" : "82E882FE81"),
        "FlagNoteBloc/CATTPSFlagNoteData=" + (late ? "8181818181B3" + Repeat("FE81", 50) + "4081"
                                                   : "B3" + Repeat("FE", 50) + (row.r == 0 ? "8181" : "81"))};
    // Also keeps the null release of index 0 out of the string below.
    if (row.r >= 1) {
      blocks.push_back(late ? "TextBloc/CATTPSTextData=81818236+8181810881" : "TextBloc/CATTPSTextData=820181");
      blocks.push_back(std::string("CATIARelease/CATTPSCATIAReleaseData=") + row.release);
    }
    EXPECT_EQ(Blocks(feature), blocks);
    // No URL: the document's link templates are unchanged.
    EXPECT_EQ(part->m_linkEntries.size(), links);

    // Find gives 0 when there is no such object, which can't be mistaken for a real number.
    const std::uint32_t d = Find(*part, "DrwText");
    ASSERT_GT(d, 0u);
    // Up to index 6 the feature's links are two unnamed attributes; from 7 they move into the
    // block values, with the same prefix, body number and nearly the same tail.
    if (row.r <= 6) {
      EXPECT_EQ(feature.Data->Path, "FEFE");
      EXPECT_EQ(Links(*part, feature),
                (std::vector<std::string>{"?:8282=FE81", "?:8382=" + std::string(kPrefix) + U32(d) +
                                                        "0543415449410C0000000000000000000004ADE935448181"}));
      EXPECT_EQ(feature.PropertyCount, 129);
    } else {
      EXPECT_EQ(feature.Data->ClassSlot, row.r == 7 ? 0u : 16u);
      const std::string s = part->EncodeIntHex(part->m_annotationReleaseObjectId);
      // From index 11 the leading FE is gone and the path is the release object's number alone.
      EXPECT_EQ(feature.Data->Path, row.r <= 10 ? "FE" + s : s);
      // One value for each of the five blocks; only the first two carry anything.
      EXPECT_EQ(BlockValues(feature),
                (std::vector<std::string>{"82FE8102",
                                          "82" + std::string(kPrefix) + U32(d) +
                                              "0543415449410C0000000000000000000004ADE93544818102",
                                          "", "", ""}));
      EXPECT_EQ(feature.PropertyCount, 132);
    }
    EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kFlagNoteCounter], 1);
    ASSERT_EQ(part->m_annotationObjectIds.size(), 1u);
    // The map leads from the annotation's number, 1 for the first, to the feature's object number.
    EXPECT_EQ(part->m_annotationObjectIds.at(1), static_cast<int>(n));
  }
}

// The default flag note (leader flag, frame kind 7): D, activity, leader, its
// position, the annotation position, the frame; the body is the text's
// without "AssocOri".
TEST_F(FlagNote, BodyWithoutOrientationAndItsCompanions) {
  for (int r : {0, 3, 7, 9, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RDrwFlagNote note;
    SetName(note, {"Hello"});
    // The expected companions rest on this default: without a frame kind there would be no sixth
    // object and the count below would be wrong.
    ASSERT_EQ(note.textProperties.frameType, 7);
    ASSERT_EQ(part->SetAnnotation(&note), 0);
    const std::uint32_t d = Find(*part, "DrwText");
    ASSERT_GT(d, 0u);
    // The body's number plus five: its companions follow it directly and nothing comes after them,
    // so they can be addressed as d + 1 to d + 5.
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), d + 5);
    const char* types[] = {"Activity", "DrwLeader", "DrwAssociativePosition", "DrwAssociativePosition", "DrwAnnFrame"};
    for (std::uint32_t k = 1; k <= 5; ++k) EXPECT_EQ(TypeOf(*part, First(*part, d + k)), types[k - 1]) << k;
    const SpecObjectEntry& body = First(*part, d);
    const std::vector<std::string> names = AttributeNames(*part, body);
    EXPECT_EQ(std::count(names.begin(), names.end(), "AssocOri"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "RTFString"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GlobalTextFrame"), 1);
    // Nothing else wrote a text: the orientation's name never entered the table.
    EXPECT_LT(part->FindAnnotationString("AssocOri"), 1);
    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    // The body names the annotation position (d + 4), leader (d + 2), frame (d + 5) and activity
    // (d + 1). It does not name d + 3, the leader's own position. FE closes the last link, and
    // from index 7 the leader list ends in an extra 81.
    EXPECT_EQ(Links(*part, body),
              (std::vector<std::string>{"AssocPos:" + E(d + 4), "LeaderList:8281" + E(d + 2) + (r >= 7 ? "81" : ""),
                                        "GlobalTextFrame:" + E(d + 5), "InactivationFlag:" + E(d + 1) + "FE"}));
  }
  // Frame kind 0 and no leader flag: only the activity and the annotation position.
  auto part = Part(10);
  K7RDrwFlagNote note;
  SetName(note, {"X"});
  note.textProperties.frameType = 0;
  note.viewSet.leaderFlag = 0;
  ASSERT_EQ(part->SetAnnotation(&note), 0);
  const std::uint32_t d = Find(*part, "DrwText");
  // The companions left are numbered without gaps, so the total shrinks from d + 5 to d + 2.
  EXPECT_EQ(part->m_annotationSpecObjects1.size(), d + 2);
  EXPECT_EQ(Find(*part, "DrwAnnFrame"), 0u);
}

TEST_F(FlagNote, UrlTemplatesAreWrittenOnceAndNumberedFromSixteen) {
  // The flag swaps the two halves of the template and changes neither. The part at index 10 below
  // uses the order that false gives.
  EXPECT_EQ(catv5::annotations::FlagNoteLinkTemplate("http://a.b", false), kUrlHead + kUrlLocation);
  EXPECT_EQ(catv5::annotations::FlagNoteLinkTemplate("http://a.b", true), kUrlLocation + kUrlHead);

  auto part = Part(10, true);
  // The set-up's five templates and no other link.
  ASSERT_EQ(part->m_linkEntries.size(), 5u);
  K7RDrwFlagNote first, second;
  SetName(first, {"A"});
  SetName(second, {"B"});
  // The second note repeats a URL of the first and cites it twice itself, so reuse is tried both
  // between notes and within one.
  SetLinks(first, {"http://a.b", "http://c.d"});
  SetLinks(second, {"http://e.f", "http://a.b", "http://a.b"});
  ASSERT_EQ(part->SetAnnotation(&first), 0);
  // Refers to the entry the list element points at, not to the element, so it holds when the
  // second note makes the list grow.
  const SpecObjectEntry& one = *part->m_partSpecObjects.back();
  ASSERT_EQ(part->SetAnnotation(&second), 0);
  const SpecObjectEntry& two = *part->m_partSpecObjects.back();
  // Three URLs, three templates: 16 = "91", 17 = "92", 18 = "93".
  ASSERT_EQ(part->m_linkEntries.size(), 8u);
  // The set-up's templates fill places 0 to 4, so 5 is the first URL's.
  EXPECT_EQ(part->m_linkEntries[5], kUrlHead + kUrlLocation);
  EXPECT_EQ(part->m_flagNoteUrlNumbers.at("http://a.b"), 16);
  EXPECT_EQ(part->m_flagNoteUrlNumbers.at("http://c.d"), 17);
  EXPECT_EQ(part->m_flagNoteUrlNumbers.at("http://e.f"), 18);
  // Small numbers are coded as 81 plus the value in hex, so 16 gives 91. Filled slots come first
  // and empty ones bring the total to 50: 2 + 48 here, 3 + 47 for the second note.
  EXPECT_EQ(one.Header->DataBlocks.at(2).ValueHex,
            "8181818181B3" "91E8016F81" "92E8016F81" + Repeat("FE81", 48) + "4081");
  // A repeated URL keeps its slots, in the order given, but each of them carries the first use's
  // number: 93, 91, 91.
  EXPECT_EQ(two.Header->DataBlocks.at(2).ValueHex,
            "8181818181B3" "93E8016F81" "91E8016F81" "91E8016F81" + Repeat("FE81", 47) + "4081");
  // The early form at index 3.
  auto early = Part(3, true);
  K7RDrwFlagNote note;
  SetName(note, {"A"});
  SetLinks(note, {"http://a.b"});
  ASSERT_EQ(early->SetAnnotation(&note), 0);
  // Before index 7 the block has no leading 81s and the slots no trailing 81; the total is still
  // 50, one filled and 49 empty.
  EXPECT_EQ(early->m_partSpecObjects.back()->Header->DataBlocks.at(2).ValueHex,
            "B3" "91E8016F" + Repeat("FE", 49) + "81");
}

TEST_F(FlagNote, HiddenTextAndDisplayProperties) {
  struct Row {
    int r;
    const char* hidden;
    const char* textBloc;
  };
  // Indexes 4 and 7 lie on either side of the block's change of form. The null rows show what
  // stands in the hidden text's place when there is none.
  for (const Row& row : {Row{4, "secret", "TextBloc/CATTPSTextData=82[secret]+81"},
                         Row{4, nullptr, "TextBloc/CATTPSTextData=820181"},
                         Row{7, "secret", "TextBloc/CATTPSTextData=818182[secret]+8181810881"},
                         Row{11, nullptr, "TextBloc/CATTPSTextData=81818236+8181810881"}}) {
    SCOPED_TRACE(row.r);
    auto part = Part(row.r);
    K7RDrwFlagNote note;
    SetName(note, {"A"});
    if (row.hidden != nullptr) note.hiddenText = HostText(row.hidden);
    ASSERT_EQ(part->SetAnnotation(&note), 0);
    // The text block is fourth, after the TTRS, annotation and flag note blocks.
    EXPECT_EQ(Blocks(*part->m_partSpecObjects.back()).at(3), row.textBloc);
  }
  // A feature without these properties counts 129 up to index 6 and 132 from 7. So one property
  // gives 130 at index 2 and two give 131 at 5, while at 7 the count stays 132 with two properties
  // present.
  for (const auto& [r, count] : {std::pair{2, 130}, std::pair{5, 131}, std::pair{7, 132}}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RDrwFlagNote note;
    SetName(note, {"A"});
    note.viewSet.parallelToScreen = 1;
    ASSERT_EQ(part->SetAnnotation(&note), 0);
    const SpecObjectEntry& feature = *part->m_partSpecObjects.back();
    std::vector<std::string> names;
    for (const SpecPropertyRecord& p : feature.Properties) names.push_back(p.Name.value_or("") + "=" + p.Value);
    std::vector<std::string> expected = {"TPSDisplayParallelOnScreen=8382"};
    // The zoom property joins the parallel one from index 4, always second.
    if (r >= 4) expected.push_back("TPSZoomableOnScreen=8382");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(feature.PropertyCount, count);
  }
}

// Refusals change nothing: no counter, object, link template, flag or record.
TEST_F(FlagNote, RefusedFlagNoteChangesNothing) {
  auto part = Part(10);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("refused.xml").c_str(), nullptr), 0);
  // Taken after the journal is open, so Added returns only what the refused calls would have
  // written.
  const test::JournalMark journal(part.get());
  const std::size_t specs = part->m_partSpecObjects.size();
  const std::size_t links = part->m_linkEntries.size();
  // Each note breaks one rule and is otherwise acceptable, so its code can only come from that
  // rule. 256 is the first value above a colour byte.
  K7RDrwFlagNote colour, leaders, tooManyLinks, negativeLinks, longUrl;
  colour.textProperties.textRed = 256;
  leaders.viewSet.leaders.leaderCount = 1;
  tooManyLinks.linkCount = 50;
  negativeLinks.linkCount = -1;
  const std::string url(catv5::annotations::kMaxUrlLength + 1, 'u');
  SetLinks(longUrl, {"http://a.b", url.c_str()});
  struct Case {
    const char* what;
    int code;
    K7RDrwFlagNote* note;
  };
  // A null note, a link count out of range and an overlong URL share -5086; colour and leaders
  // have codes of their own.
  const Case cases[] = {{"null", -5086, nullptr},
                        {"text colour", -5080, &colour},
                        {"leader count without leaders", -5087, &leaders},
                        {"50 links", -5086, &tooManyLinks},
                        {"-1 links", -5086, &negativeLinks},
                        {"URL longer than its template's lengths", -5086, &longUrl}};
  // All cases run on the same part, so the checks that follow cover every refusal at once,
  // including anything that adds up.
  for (const Case& c : cases) EXPECT_EQ(part->SetAnnotation(c.note), c.code) << c.what;
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_firstAnnotationFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_TRUE(part->m_annotationObjectIds.empty());
  EXPECT_TRUE(part->m_annotationSpecObjects1.empty());
  EXPECT_TRUE(part->m_flagNoteUrlNumbers.empty());
  EXPECT_EQ(part->m_linkEntries.size(), links);
  EXPECT_EQ(part->m_partSpecObjects.size(), specs);
  part->CloseJournal();
}

// What the intake takes is written: a flag note without name lines, a link
// slot without a string (an empty URL) and the longest URL that fits.
TEST_F(FlagNote, TakenEdgeCasesAreWrittenAndJournalled) {
  auto part = Part(10, true);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("taken.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  K7RDrwFlagNote empty, longest;
  SetLinks(empty, {nullptr});
  // Exactly the limit, the counterpart of the refused URL with one character more.
  const std::string url(catv5::annotations::kMaxUrlLength, 'u');
  SetName(longest, {"L"});
  SetLinks(longest, {url.c_str()});
  ASSERT_EQ(part->SetAnnotation(&empty), 0);
  ASSERT_EQ(part->SetAnnotation(&longest), 0);
  // The empty URL is a key like any other and takes the first number, 16.
  EXPECT_EQ(part->m_flagNoteUrlNumbers.at(""), 16);
  EXPECT_EQ(part->m_flagNoteUrlNumbers.at(url), 17);
  // W16(Lk + 22) = FFFF for the longest.
  const std::string& last = part->m_linkEntries.back();
  // The length is written in 16 bits with 22 added, so the longest URL has 65535 - 22 = 65513
  // characters; one more would overflow the field.
  EXPECT_NE(last.find("3B01053B01443B016F3B01633B01493B0164" "3B01FF3B01FF"), std::string::npos);
  EXPECT_EQ(part->m_annotationObjectIds.size(), 2u);
  const std::string added = journal.Added();
  const std::string first = "<Entity" + std::to_string(journal.Next()) + " Type = \"K7RDrwFlagNote\">";
  const std::string second = "<Entity" + std::to_string(journal.Next() + 1) + " Type = \"K7RDrwFlagNote\">";
  // Position 0 means that nothing was journalled ahead of the first note; the second need only
  // appear after it with the next number.
  EXPECT_EQ(added.find(first), 0u);
  EXPECT_NE(added.find(second), std::string::npos);
  part->CloseJournal();
}

}  // namespace
