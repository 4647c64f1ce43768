// Journal records of a product's annotations: the view-set and text-properties
// blocks, the text lists, and the per-kind bodies, entity id 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;

// Returns a malloc copy of the text with its terminator, so the holder must release it with free
// and not with delete. The text must not be null, because strlen reads it at once; callers that
// allow a null text test for it before they call.
char* Owned(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  std::memcpy(copy, text, size);
  return copy;
}

// An owned array of texts: (symbol flag, text) pairs.
K7RText* Texts(std::initializer_list<std::pair<unsigned char, const char*>> items) {
  // The array comes from new[] while each text in it comes from malloc, so the two need different
  // releases. The number of items is not stored anywhere: the caller has to set the matching line
  // count itself, and a larger count would lead a reader past the end.
  auto* texts = new K7RText[items.size()];
  int i = 0;
  for (const auto& [symbol, text] : items) {
    texts[i].symbolFlag = symbol;
    // A null text stays null instead of becoming an empty string, which lets a test show that a
    // line without text is still written as an empty element.
    texts[i].text = text != nullptr ? Owned(text) : nullptr;
    ++i;
  }
  return texts;
}

// View plane 1..9, shift 0.5, leader (2, 3), annotation (4, 5), anchor 4,
// leader flag 1, parallel to screen 1.
void SetViewSet(K7RViewSet& v) {
  // Nine different values, so that a swapped or skipped component changes the expected string.
  for (int i = 0; i < 9; ++i) v.viewPlane[i] = i + 1;
  v.shiftDistance = 0.5;
  v.leaderPosition[0] = 2;
  v.leaderPosition[1] = 3;
  v.annotationPosition[0] = 4;
  v.annotationPosition[1] = 5;
  v.anchorPosition = 4;
  v.leaderFlag = 1;
  // Set for every annotation, yet expected only in the long and text forms of the block; the short
  // form has no element for it.
  v.parallelToScreen = 1;
}

// Height 3.5, bold and underline, text colour 1,2,3, frame colour 4,5,6, frame kind 7.
void SetProperties(K7RTextProperties& p, const char* font) {
  // Bold, italic and underline are 1, 0, 1, which the Font element shows after the height as
  // 3.5000000000000000,1,0,1. The six colour values all differ, so text and frame colours cannot
  // be mixed up unnoticed.
  p.characterHeight = 3.5;
  p.bold = 1;
  p.italic = 0;
  p.underline = 1;
  p.textRed = 1;
  p.textGreen = 2;
  p.textBlue = 3;
  p.frameRed = 4;
  p.frameGreen = 5;
  p.frameBlue = 6;
  // The frame kind reaches the journal only for flag notes and texts; the other records are
  // expected without a Frame_Type element although the value is set here too.
  p.frameType = 7;
  // Without a font the name stays null, and the record is expected to hold an empty Font_Type
  // element rather than none.
  p.fontName = font != nullptr ? Owned(font) : nullptr;
}

// Stops before the closing tag of ShiftDist, because the text record closes that element
// differently from the others. Each real number carries sixteen decimals.
const std::string kPlaneToAnchor =
    "<ViewSet><ViewPlane>1.0000000000000000,2.0000000000000000,3.0000000000000000,4.0000000000000000,"
    "5.0000000000000000,6.0000000000000000,7.0000000000000000,8.0000000000000000,9.0000000000000000"
    "</ViewPlane>\n<ShiftDist>0.5000000000000000";
const std::string kLeaderToAnchor =
    "<LeaderPos>2.0000000000000000,3.0000000000000000</LeaderPos>\n"
    "<AnnotPos>4.0000000000000000,5.0000000000000000</AnnotPos>\n<AnchorPos>4</AnchorPos>\n"
    "<IsLeader>1</IsLeader>\n";
// The form of datum elements and datum targets, without IsParallelToScreen. These constants are
// joined at start-up from the two parts above, and initialisation runs from top to bottom within
// the file, so the parts must stay first.
const std::string kViewSetShort = kPlaneToAnchor + "</ShiftDist>\n" + kLeaderToAnchor + "</ViewSet>";
// The form of flag notes, geometrical tolerances and roughness records: the short form plus the
// parallel-to-screen element.
const std::string kViewSetLong =
    kPlaneToAnchor + "</ShiftDist>\n" + kLeaderToAnchor + "<IsParallelToScreen>1</IsParallelToScreen>\n</ViewSet>";
// The form of the text record. The line feed stands inside the closing tag, before its bracket,
// and not after it; the text has the same length as the long form, so only an exact comparison
// tells them apart.
const std::string kViewSetText = kPlaneToAnchor + "</ShiftDist\n>" + kLeaderToAnchor +
                                 "<IsParallelToScreen>1</IsParallelToScreen>\n</ViewSet>";

// Ends after the frame colour with the block still open. The caller adds either a Frame_Type
// element or an empty line, and then the closing tag.
std::string PropertiesHead(const std::string& font) {
  return "<TextProperties><Font>3.5000000000000000,1,0,1</Font>\n<Font_Type>" + font +
         "</Font_Type>\n<TextColor>1,2,3</TextColor>\n<FrameColor>4,5,6</FrameColor>\n";
}
// The head already ends in a line feed, so the one added here leaves an empty line where other
// records have the frame kind.
const std::string kPropertiesPlain = PropertiesHead("Arial") + "\n</TextProperties>\n";

TEST(ProductAnnotationRecordTest, DatumElementEscapesItsLabelAndEndsWithFeeds) {
  K7RDrwDatumElement datum;
  // Both characters that need escaping follow a plain one: A<& is expected as A&lt;&amp;.
  datum.datumLabel = Owned("A<&");
  SetViewSet(datum.viewSet);
  SetProperties(datum.textProperties, nullptr);
  JournalFile journal;
  EXPECT_EQ(CLogFile::SetK7RDrwDatumElementLogFile(&datum, journal.doc()), 0);
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RDrwDatumElement", 0,
                   "<DatumLabel>A&lt;&amp;</DatumLabel>" + kViewSetShort + PropertiesHead("") +
                       "\n</TextProperties>\n"));
}

// The id in the structure is 7 in both cases. Type 1 writes 7 and type 2 writes -1, while the
// form, the dimensions and the whole NonSemantic block are written for both types.
TEST(ProductAnnotationRecordTest, DatumTargetWritesItsDatumIdOnlyWhenSemantic) {
  struct Case {
    int targetType;
    const char* datumId;
  } cases[] = {{1, "7"}, {2, "-1"}};
  for (const Case& c : cases) {
    K7RDrwDatumTarget target;
    // A null label still gives a DatumLabel element, with nothing in it.
    target.datumLabel = nullptr;
    target.targetType = c.targetType;
    target.semantic.datumId = 7;
    target.semantic.targetForm = 3;
    target.semantic.firstDimension = 1.5;
    target.semantic.secondDimension = 2.5;
    target.nonSemantic.upperText = Owned("U");
    target.nonSemantic.hasDiameter = 1;
    target.nonSemantic.symbolType = K7R_DATUMTARGET_DIAMETER;
    SetViewSet(target.viewSet);
    SetProperties(target.textProperties, "Arial");
    JournalFile journal;
    EXPECT_EQ(CLogFile::SetK7RDrwDatumTargetLogFile(&target, journal.doc()), 0);
    EXPECT_EQ(journal.Records(),
              Record(1, "K7RDrwDatumTarget", 0,
                     "<DatumLabel></DatumLabel>" + kViewSetShort + kPropertiesPlain + "<TargetType>" +
                         std::to_string(c.targetType) + "</TargetType>\n<Semantic><DatumID>" + c.datumId +
                         "</DatumID>\n<TargetForm>3</TargetForm>\n"
                         "<Dimensions>1.5000000000000000,2.5000000000000000</Dimensions>\n</Semantic>\n"
                         "<NonSemantic><UpperText>U</UpperText>\n<Has_Diameter>1</Has_Diameter>\n"
                         "<SymbolType>1</SymbolType>\n</NonSemantic>\n"))
        << c.targetType;
  }
}

// The count is written as it stands, even when it is negative or beyond the table, while the list
// is held to the slots that exist. With 60 the record says NLinks 60 and lists 49 texts.
TEST(ProductAnnotationRecordTest, FlagNoteJoinsItsLinksAndCapsThemAtTheTable) {
  struct Case {
    int linkCount;
    // Null marks the case that fills the whole table and builds its expected list in the loop
    // below.
    const char* links;
  } cases[] = {{3, "L1,L2,L3"}, {0, ""}, {-2, ""}, {60, nullptr}};
  for (const Case& c : cases) {
    K7RDrwFlagNote note;
    note.nameLineCount = 1;
    note.nameLines = Texts({{0, "N"}});
    SetViewSet(note.viewSet);
    SetProperties(note.textProperties, "Arial");
    note.linkCount = c.linkCount;
    std::string links;
    if (c.links != nullptr) {
      links = c.links;
      // Three slots are filled for the counts 0 and -2 as well, so the empty list there follows
      // from the count and not from missing texts.
      for (int i = 0; i < 3; ++i) note.links[i] = Owned(("L" + std::to_string(i + 1)).c_str());
    } else {
      // Every slot filled with "x": all 49 are listed, no more.
      for (int i = 0; i < K7RDrwFlagNote::kLinkSlots; ++i) {
        note.links[i] = Owned("x");
        // The comma goes before each text but the first, so 49 texts give 48 commas and none at
        // the end.
        links += i == 0 ? "x" : ",x";
      }
    }
    JournalFile journal;
    EXPECT_EQ(CLogFile::SetK7RDrwFlagNoteLogFile(&note, journal.doc()), 0);
    EXPECT_EQ(journal.Records(),
              Record(1, "K7RDrwFlagNote", 0,
                     "<Name Size = \"1\">\n<Text1 Symbol = \"NO\">N</Text1>\n</Name>\n" + kViewSetLong +
                         PropertiesHead("Arial") + "<Frame_Type>7</Frame_Type>\n</TextProperties>\n<NLinks>" +
                         std::to_string(c.linkCount) + "</NLinks>\n<Links>" + links +
                         "</Links>\n<Hidden_Text></Hidden_Text>\n"))
        << c.linkCount;
  }
}

// The head is common to all three parts of the test. Neither upper nor lower text is set, and both
// are still written, with size 0.
TEST(ProductAnnotationRecordTest, GeometricalToleranceWithoutRowsAndWithOne) {
  const std::string head = kViewSetLong + kPropertiesPlain +
                           "<ToleranceDetails><UpperText Size = \"0\">\n</UpperText>\n"
                           "<LowerText Size = \"0\">\n</LowerText>\n";
  {
    // With no row the count is followed by an empty line before the details are closed.
    K7RDrwGeometricalTolerance none;
    SetViewSet(none.viewSet);
    SetProperties(none.textProperties, "Arial");
    JournalFile journal;
    EXPECT_EQ(CLogFile::SetK7RDrwGDTLogFile(&none, journal.doc()), 0);
    EXPECT_EQ(journal.Records(),
              Record(1, "K7RDrwGeometricalTolerance", 0, head + "<NRows>0</NRows>\n\n</ToleranceDetails>"));
  }
  {
    // A count without rows lists none, whatever it says.
    K7RDrwGeometricalTolerance missing;
    SetViewSet(missing.viewSet);
    SetProperties(missing.textProperties, "Arial");
    missing.toleranceRowCount = 2;
    JournalFile journal;
    CLogFile::SetK7RDrwGDTLogFile(&missing, journal.doc());
    EXPECT_EQ(journal.Records(),
              Record(1, "K7RDrwGeometricalTolerance", 0, head + "<NRows>2</NRows>\n\n</ToleranceDetails>"));
  }
  K7RDrwGeometricalTolerance one;
  SetViewSet(one.viewSet);
  SetProperties(one.textProperties, "Arial");
  one.toleranceRowCount = 1;
  one.toleranceRows = new K7RToleranceDetails[1];
  K7RToleranceDetails& row = one.toleranceRows[0];
  row.toleranceType = 5;
  row.valueLineCount = 1;
  row.valueLines = Texts({{0, "0.1"}});
  // References are indexed from 0 but named from 1: index 0 becomes Reference1 and index 2 becomes
  // Reference3. Index 1 is left alone and is expected as Reference2 with size 0.
  row.referenceLineCounts[0] = 1;
  // The literal is split because a hex escape takes every hex digit that follows, and A is one. As
  // the symbol flag is set, the byte is expected as the four characters \xB0.
  row.referenceLines[0] = Texts({{1, "\xB0" "A"}});
  row.referenceLineCounts[2] = 2;  // no array: the count alone
  JournalFile journal;
  CLogFile::SetK7RDrwGDTLogFile(&one, journal.doc());
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RDrwGeometricalTolerance", 0,
                   head +
                       "<NRows>1</NRows>\n<Row1><ToleranceType>5</ToleranceType>\n"
                       "<ToleranceValve Size = \"1\">\n<Text1 Symbol = \"NO\">0.1</Text1>\n</ToleranceValve>\n"
                       "<Reference1 Size = \"1\">\n<Text1 Symbol = \"YES\">\\xB0A</Text1>\n</Reference1>\n"
                       "<Reference2 Size = \"0\">\n</Reference2>\n"
                       "<Reference3 Size = \"2\">\n</Reference3>\n</Row1>\n</ToleranceDetails>"));
}

// A closing field tag is followed directly by the next opening tag, with no line feed between
// them, unlike the rows of a tolerance.
TEST(ProductAnnotationRecordTest, RoughnessWritesItsEightFieldsWithoutSeparators) {
  K7RDrwRoughness roughness;
  SetViewSet(roughness.viewSet);
  SetProperties(roughness.textProperties, "Arial");
  roughness.surfaceLay = 2;
  roughness.roughnessContact = 3;
  roughness.roughnessType = 1;
  roughness.fieldLineCounts[0] = 1;
  roughness.fieldLines[0] = Texts({{0, "Ra"}});
  std::string fields = "<Field1 Size = \"1\">\n<Text1 Symbol = \"NO\">Ra</Text1>\n</Field1>";
  // Starts at 2 because only the first field has a line; the other seven must appear with size 0.
  for (int i = 2; i <= 8; ++i) {
    const std::string n = std::to_string(i);
    fields += "<Field" + n + " Size = \"0\">\n</Field" + n + ">";
  }
  JournalFile journal;
  EXPECT_EQ(CLogFile::SetK7RDrwRoughnessLogFile(&roughness, journal.doc()), 0);
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RDrwRoughness", 0,
                   kViewSetLong + kPropertiesPlain +
                       "<Roughness_Details>\n<SurfaceLay>2</SurfaceLay>\n<RoughnessContact>3</RoughnessContact>\n"
                       "<RoughnessType>1</RoughnessType>\n" +
                       fields + "</Roughness_Details>\n"));
}

TEST(ProductAnnotationRecordTest, TextKeepsItsQuirksAndWritesSymbolBytesAsHex) {
  K7RDrwText text;
  text.lineCount = 3;
  text.lines = Texts({{1, "d\xB0<"}, {0, "d\xB0"}, {1, nullptr}});
  SetViewSet(text.viewSet);
  SetProperties(text.textProperties, "Arial");
  JournalFile journal;
  EXPECT_EQ(CLogFile::SetK7RDrwTextLogFile(&text, journal.doc()), 0);
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RDrwText", 0,
                   "<Text Size = \"3\">\n<Text1 Symbol = \"YES\">d\\xB0&lt;</Text1>\n"
                   "<Text2 Symbol = \"NO\">d\xB0</Text2>\n<Text3 Symbol = \"YES\"></Text3>\n</Text>\n" +
                       kViewSetText + PropertiesHead("Arial") + "<Frame_Type>7</Frame_Type>\n</TextProperties>"));
}

// The writers return 0 both when they write and when they do not, so the result alone proves
// nothing. The record counter and the journal content are what show that nothing was written.
TEST(ProductAnnotationRecordTest, NothingIsWrittenWithoutAJournalOrAnnotation) {
  K7RDrwText text;
  CCatiaV5File closed;
  EXPECT_EQ(CLogFile::SetK7RDrwTextLogFile(&text, &closed), 0);
  EXPECT_EQ(closed.m_journalRecordCounter, 0);
  EXPECT_EQ(CLogFile::SetK7RDrwTextLogFile(&text, nullptr), 0);

  // One journal serves all six calls, so a record from any of them would make the final comparison
  // fail.
  JournalFile journal;
  EXPECT_EQ(CLogFile::SetK7RDrwDatumElementLogFile(nullptr, journal.doc()), 0);
  EXPECT_EQ(CLogFile::SetK7RDrwDatumTargetLogFile(nullptr, journal.doc()), 0);
  EXPECT_EQ(CLogFile::SetK7RDrwFlagNoteLogFile(nullptr, journal.doc()), 0);
  EXPECT_EQ(CLogFile::SetK7RDrwGDTLogFile(nullptr, journal.doc()), 0);
  EXPECT_EQ(CLogFile::SetK7RDrwRoughnessLogFile(nullptr, journal.doc()), 0);
  EXPECT_EQ(CLogFile::SetK7RDrwTextLogFile(nullptr, journal.doc()), 0);
  EXPECT_EQ(journal.Records(), "");
}

}  // namespace
