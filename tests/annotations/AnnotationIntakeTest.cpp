// The annotation intake: codes in their check order, the repairs, and copies
// that own their memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"

namespace {

// Copies with malloc, since the tests and the annotation classes release texts with free. The size
// includes the terminator. It takes a string so that cases can pass names of an exact length, such
// as 253 or 254 bytes.
char* Dup(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Every line gets the same symbol flag. A null entry makes a line without a string, which the
// intake treats differently from a line with an empty one.
K7RText* Lines(const std::vector<const char*>& texts, unsigned char symbol = 0) {
  auto* lines = new K7RText[texts.size()];
  for (std::size_t i = 0; i < texts.size(); ++i) {
    lines[i].symbolFlag = symbol;
    lines[i].text = texts[i] != nullptr ? Dup(texts[i]) : nullptr;
  }
  return lines;
}

// Each value tells its own position, element 1 being 1.5 and element 2 being 2.5, so a copy that
// is cut short or shifted shows up in the comparison.
double* Doubles(int n) {
  auto* values = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(n)));
  for (int i = 0; i < n; ++i) values[i] = i + 0.5;
  return values;
}

// count leaders of `points` points each.
void SetLeaders(K7RViewSet& viewSet, int count, int points) {
  // Meant for a fresh view set, because an array already there is replaced without being released.
  viewSet.leaders.leaderCount = count;
  viewSet.leaders.leaderArray = new K7RLeader[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) {
    K7RLeader& leader = viewSet.leaders.leaderArray[i];
    leader.pointCount = points;
    // With 0 points no coordinates are allocated. The case "points without coordinates" relies on
    // this when it raises pointCount afterwards.
    if (points > 0) {
      leader.firstCoordinates = Doubles(points);
      leader.secondCoordinates = Doubles(points);
    }
  }
}

// A chain of nested leaders `depth` levels below the first.
void Nest(K7RLeader& leader, int depth) {
  // Each level holds one nested leader with two points. The first leader counts as a level of its
  // own, so a depth of 31 below it makes the 32 levels that are still accepted, and 32 makes the
  // 33 that are refused.
  if (depth == 0) return;
  leader.nestedLeaderCount = 1;
  leader.nestedLeaders = new K7RLeader[1];
  leader.nestedLeaders[0].pointCount = 2;
  leader.nestedLeaders[0].firstCoordinates = Doubles(2);
  leader.nestedLeaders[0].secondCoordinates = Doubles(2);
  Nest(leader.nestedLeaders[0], depth - 1);
}

// Releases a text's line strings (the array stays).
void FreeTexts(K7RDrwText& text) {
  // The loop runs to lineCount, so a case must call this before it changes the count. Clearing
  // each pointer keeps a later release of the text from freeing the string twice.
  for (int i = 0; i < text.lineCount; ++i) {
    std::free(text.lines[i].text);
    text.lines[i].text = nullptr;
  }
}

// Follows the first nested leader at each level and does not count the leader it is given, so it
// returns the same number that was passed to Nest.
int NestDepth(const K7RLeader& leader) {
  return leader.nestedLeaderCount > 0 ? 1 + NestDepth(leader.nestedLeaders[0]) : 0;
}

// One row of a code table: the change breaks or varies a valid annotation, and the expected code
// is 0 when the intake must still accept it.
template <typename T>
struct Case {
  const char* name;
  std::function<void(T&)> change;  // applied to a valid annotation
  int expected;
};

// The builders return annotations that pass the intake unchanged, so a code in a table row comes
// from that row's change alone.
class AnnotationIntake : public ::testing::Test {
 protected:
  // The test framework makes a new fixture for each test, so datum labels entered in one test are
  // not seen by another.
  CCatiaV5File doc_;

  // The first line holds both a TAB and an LF, because the copy must treat them differently.
  static std::unique_ptr<K7RDrwText> Text() {
    auto text = std::make_unique<K7RDrwText>();
    text->textProperties.fontName = Dup("Arial");
    text->lineCount = 2;
    text->lines = Lines({"A\tB\nC", "D"});
    return text;
  }
  static std::unique_ptr<K7RDrwDatumElement> Datum() {
    auto datum = std::make_unique<K7RDrwDatumElement>();
    datum->datumLabel = Dup("A");
    return datum;
  }
  static std::unique_ptr<K7RDrwDatumTarget> Target() {
    auto target = std::make_unique<K7RDrwDatumTarget>();
    target->datumLabel = Dup("A1");
    return target;
  }
  // Two link slots are filled but only one is counted, which lets the test see that the copy stops
  // at the count.
  static std::unique_ptr<K7RDrwFlagNote> Note() {
    auto note = std::make_unique<K7RDrwFlagNote>();
    note->nameLineCount = 1;
    note->nameLines = Lines({"N\nM"});
    note->hiddenText = Dup("h\ni\tj");
    note->linkCount = 1;
    note->links[0] = Dup("http://a");
    note->links[1] = Dup("http://b");
    return note;
  }
  // The row type must not be 0, since a first row of type 0 is refused before anything else. The
  // texts end in control characters to show the blanking.
  static std::unique_ptr<K7RDrwGeometricalTolerance> Tolerance() {
    auto gdt = std::make_unique<K7RDrwGeometricalTolerance>();
    gdt->toleranceRowCount = 1;
    gdt->toleranceRows = new K7RToleranceDetails[1];
    gdt->toleranceRows[0].toleranceType = 3;
    gdt->toleranceRows[0].valueLineCount = 1;
    gdt->toleranceRows[0].valueLines = Lines({"0.1\t"});
    gdt->upperTextLineCount = 1;
    gdt->upperTextLines = Lines({"u\tp\n"});
    return gdt;
  }
  // The second field line has no string; it must pass the checks and stay that way in the copy.
  static std::unique_ptr<K7RDrwRoughness> Roughness() {
    auto r = std::make_unique<K7RDrwRoughness>();
    r->fieldLineCounts[0] = 2;
    r->fieldLines[0] = Lines({"Ra\t3", nullptr});
    return r;
  }
};

TEST_F(AnnotationIntake, TextCodesInTheirOrder) {
  // Rows with two errors fix the order of the checks: a bad colour (-5080) is reported before bad
  // leaders (-5087). Colour parts run from 0 to 255, and the frame colour is not tested. A single
  // empty string counts as text, while lines without any string do not. Text leaders have no limit
  // of 32 leaders or 15 points, only one of 32 nesting levels.
  const std::vector<Case<K7RDrwText>> cases = {
      {"valid", [](K7RDrwText&) {}, 0},
      {"no line", [](K7RDrwText& t) { FreeTexts(t); t.lineCount = 0; }, -5078},
      {"lines without strings", [](K7RDrwText& t) { std::free(t.lines[0].text); t.lines[0].text = nullptr;
                                                    std::free(t.lines[1].text); t.lines[1].text = nullptr; }, -5078},
      {"only an empty string", [](K7RDrwText& t) { std::free(t.lines[0].text); t.lines[0].text = Dup("");
                                                   std::free(t.lines[1].text); t.lines[1].text = nullptr; }, 0},
      {"count without lines", [](K7RDrwText& t) { FreeTexts(t); delete[] t.lines; t.lines = nullptr; t.lineCount = 3; }, -5078},
      {"red 256", [](K7RDrwText& t) { t.textProperties.textRed = 256; }, -5080},
      {"blue -1", [](K7RDrwText& t) { t.textProperties.textBlue = -1; }, -5080},
      {"frame colour 300", [](K7RDrwText& t) { t.textProperties.frameRed = 300; }, 0},
      {"leader count without leaders", [](K7RDrwText& t) { t.viewSet.leaders.leaderCount = 1; }, -5087},
      {"colour before leaders", [](K7RDrwText& t) { t.viewSet.leaders.leaderCount = 1; t.textProperties.textGreen = 999; }, -5080},
      {"40 leaders of 20 points", [](K7RDrwText& t) { SetLeaders(t.viewSet, 40, 20); }, 0},
      {"points without coordinates", [](K7RDrwText& t) { SetLeaders(t.viewSet, 1, 0); t.viewSet.leaders.leaderArray[0].pointCount = 3; }, -5087},
      {"gaps without values", [](K7RDrwText& t) { SetLeaders(t.viewSet, 1, 1); t.viewSet.leaders.leaderArray[0].secondCount = 2; }, -5087},
      {"nesting 32 deep", [](K7RDrwText& t) { SetLeaders(t.viewSet, 1, 1); Nest(t.viewSet.leaders.leaderArray[0], 31); }, 0},
      {"nesting 33 deep", [](K7RDrwText& t) { SetLeaders(t.viewSet, 1, 1); Nest(t.viewSet.leaders.leaderArray[0], 32); }, -5087},
      {"symbol flag 3", [](K7RDrwText& t) { t.lines[1].symbolFlag = 3; }, -5078},
      {"symbol flag 2", [](K7RDrwText& t) { t.lines[1].symbolFlag = 2; }, 0},
      {"font of 253 bytes", [](K7RDrwText& t) { std::free(t.textProperties.fontName); t.textProperties.fontName = Dup(std::string(253, 'f')); }, 0},
      {"font of 254 bytes", [](K7RDrwText& t) { std::free(t.textProperties.fontName); t.textProperties.fontName = Dup(std::string(254, 'f')); }, -5078},
  };
  for (const auto& c : cases) {
    // A new text for each row, because both the change and the intake itself can alter the object.
    auto text = Text();
    c.change(*text);
    K7RDrwText* source = text.get();
    // A null destination asks the intake to make the object; the caller then owns it and deletes
    // it.
    K7RDrwText* copy = nullptr;
    EXPECT_EQ(doc_.CheckAndCopyText(source, copy), c.expected) << c.name;
    // A refused annotation must leave the destination null, so the caller has nothing to release.
    if (c.expected != 0) {
      EXPECT_EQ(copy, nullptr) << c.name;
      EXPECT_STREQ(text->lines == nullptr || text->lines[0].text == nullptr ? "" : "A\tB\nC",
                   text->lines == nullptr || text->lines[0].text == nullptr ? "" : text->lines[0].text)
          << c.name;  // the caller's text is left as it was
    }
    delete copy;
  }
  // A null source gives the same code as a text without lines.
  K7RDrwText* none = nullptr;
  K7RDrwText* copy = nullptr;
  EXPECT_EQ(doc_.CheckAndCopyText(none, copy), -5078);
}

TEST_F(AnnotationIntake, TextCopyOwnsItsMemoryAndCarriesTheRepairs) {
  auto text = Text();
  // Two values outside their range, a height of 0 and an anchor position of 9, are repaired rather
  // than refused: the height becomes 0.2 and the anchor 0.
  text->textProperties.characterHeight = 0.0;
  text->viewSet.anchorPosition = 9;
  SetLeaders(text->viewSet, 1, 2);
  // Three levels of nested leaders check that the copy goes all the way down and does not share
  // the inner arrays.
  Nest(text->viewSet.leaders.leaderArray[0], 3);
  K7RDrwText* source = text.get();
  K7RDrwText* copy = nullptr;
  ASSERT_EQ(doc_.CheckAndCopyText(source, copy), 0);
  std::unique_ptr<K7RDrwText> owned(copy);
  // Height 0 becomes 0.2 in the caller's object and the copy; the blanking is the copy's.
  EXPECT_DOUBLE_EQ(text->textProperties.characterHeight, 0.2);
  EXPECT_STREQ(text->lines[0].text, "A\tB\nC");
  // Everything read after this comes from the copy alone; a pointer still shared with the source
  // would now lead to freed memory.
  text.reset();  // the host frees its object first
  EXPECT_DOUBLE_EQ(copy->textProperties.characterHeight, 0.2);
  EXPECT_STREQ(copy->textProperties.fontName, "Arial");
  ASSERT_EQ(copy->lineCount, 2);
  EXPECT_STREQ(copy->lines[0].text, "A B\nC");  // TAB blanked, LF kept
  EXPECT_STREQ(copy->lines[1].text, "D");
  EXPECT_EQ(copy->viewSet.anchorPosition, 0);
  ASSERT_EQ(copy->viewSet.leaders.leaderCount, 1);
  EXPECT_EQ(NestDepth(copy->viewSet.leaders.leaderArray[0]), 3);
  // The second value, two levels below the first leader, is 1 + 0.5.
  EXPECT_DOUBLE_EQ(copy->viewSet.leaders.leaderArray[0].nestedLeaders[0].nestedLeaders[0].firstCoordinates[1], 1.5);
}

// With a destination that is not null, the intake fills that object in place and replaces its old
// lines, instead of making a new one. Here the object is on the stack, so it must not be deleted.
TEST_F(AnnotationIntake, FillsTheObjectTheDestinationPointsTo) {
  auto text = Text();
  K7RDrwText target;
  target.lineCount = 1;
  target.lines = Lines({"old"});
  K7RDrwText* source = text.get();
  K7RDrwText* destination = &target;
  ASSERT_EQ(doc_.CheckAndCopyText(source, destination), 0);
  EXPECT_EQ(destination, &target);
  ASSERT_EQ(target.lineCount, 2);
  EXPECT_STREQ(target.lines[1].text, "D");
}

TEST_F(AnnotationIntake, DatumElementCodesInTheirOrder) {
  // Only the presence of the key marks a label as taken.
  doc_.m_datumLabelMap["USED"] = 1;
  // The order shown is colour, label, then leaders: a bad colour hides a missing label, and a used
  // label (-5099) hides bad leaders. Limits are tighter than for texts: at most 32 leaders of 15
  // points, with no gaps and no nested leaders, even when their arrays are complete.
  const std::vector<Case<K7RDrwDatumElement>> cases = {
      {"valid", [](K7RDrwDatumElement&) {}, 0},
      {"no label", [](K7RDrwDatumElement& d) { std::free(d.datumLabel); d.datumLabel = nullptr; }, -5098},
      {"colour before label", [](K7RDrwDatumElement& d) { std::free(d.datumLabel); d.datumLabel = nullptr; d.textProperties.textRed = 256; }, -5080},
      {"label used", [](K7RDrwDatumElement& d) { std::free(d.datumLabel); d.datumLabel = Dup("USED"); }, -5099},
      {"label used before leaders", [](K7RDrwDatumElement& d) { std::free(d.datumLabel); d.datumLabel = Dup("USED"); d.viewSet.leaders.leaderCount = 1; }, -5099},
      {"32 leaders of 15 points", [](K7RDrwDatumElement& d) { SetLeaders(d.viewSet, 32, 15); }, 0},
      {"33 leaders", [](K7RDrwDatumElement& d) { SetLeaders(d.viewSet, 33, 1); }, -5087},
      {"16 points", [](K7RDrwDatumElement& d) { SetLeaders(d.viewSet, 1, 16); }, -5087},
      {"a gap", [](K7RDrwDatumElement& d) { SetLeaders(d.viewSet, 1, 1); d.viewSet.leaders.leaderArray[0].secondCount = 1;
                                           d.viewSet.leaders.leaderArray[0].secondPoints = Doubles(2); }, -5087},
      {"a nested leader", [](K7RDrwDatumElement& d) { SetLeaders(d.viewSet, 1, 1); Nest(d.viewSet.leaders.leaderArray[0], 1); }, -5087},
      {"label of 254 bytes", [](K7RDrwDatumElement& d) { std::free(d.datumLabel); d.datumLabel = Dup(std::string(254, 'L')); }, -5098},
  };
  for (const auto& c : cases) {
    auto datum = Datum();
    c.change(*datum);
    K7RDrwDatumElement* source = datum.get();
    K7RDrwDatumElement* copy = nullptr;
    // The last argument 0 turns on the test for labels already in use.
    EXPECT_EQ(doc_.CheckAndCopyDatumElement(source, copy, 0), c.expected) << c.name;
    if (c.expected != 0) {
      EXPECT_EQ(copy, nullptr) << c.name;
    }
    delete copy;
  }
  K7RDrwDatumElement* none = nullptr;
  K7RDrwDatumElement* copy = nullptr;
  EXPECT_EQ(doc_.CheckAndCopyDatumElement(none, copy, 0), -5098);
}

// The same label is refused with flag 0, accepted with flag 1, and accepted by the product form,
// which has no flag.
TEST_F(AnnotationIntake, DatumLabelTestFollowsTheFlagAndTheProductSkipsIt) {
  doc_.m_datumLabelMap["A"] = 1;
  auto datum = Datum();
  K7RDrwDatumElement* source = datum.get();
  K7RDrwDatumElement* copy = nullptr;
  EXPECT_EQ(doc_.CheckAndCopyDatumElement(source, copy, 0), -5099);
  ASSERT_EQ(doc_.CheckAndCopyDatumElement(source, copy, 1), 0);
  std::unique_ptr<K7RDrwDatumElement> first(copy);
  // The first copy already has an owner. Without this the next call would receive that object as
  // its destination, and two owners could end up releasing it.
  copy = nullptr;
  ASSERT_EQ(doc_.CheckAndCopyProductDatumElement(source, copy), 0);
  std::unique_ptr<K7RDrwDatumElement> second(copy);
  datum.reset();
  EXPECT_STREQ(first->datumLabel, "A");
  EXPECT_STREQ(second->datumLabel, "A");
  // Accepting a datum element does not enter its label; the map keeps just the entry made above.
  EXPECT_EQ(doc_.m_datumLabelMap.size(), 1u);  // read, never written
}

TEST_F(AnnotationIntake, DatumTargetCodesAndSymbolNormalisation) {
  // Leader limits are those of the datum element, 32 leaders of 15 points. Target type 3 and an
  // upper text of 254 bytes share the code -5089, which a null source gives too.
  const std::vector<Case<K7RDrwDatumTarget>> cases = {
      {"valid", [](K7RDrwDatumTarget&) {}, 0},
      {"colour", [](K7RDrwDatumTarget& t) { t.textProperties.textGreen = -1; }, -5080},
      {"33 leaders", [](K7RDrwDatumTarget& t) { SetLeaders(t.viewSet, 33, 1); }, -5087},
      {"16 points", [](K7RDrwDatumTarget& t) { SetLeaders(t.viewSet, 2, 16); }, -5087},
      {"target type 3", [](K7RDrwDatumTarget& t) { t.targetType = 3; }, -5089},
      {"target type 1", [](K7RDrwDatumTarget& t) { t.targetType = 1; }, 0},
      {"upper text of 254 bytes", [](K7RDrwDatumTarget& t) { t.nonSemantic.upperText = Dup(std::string(254, 'u')); }, -5089},
  };
  for (const auto& c : cases) {
    auto target = Target();
    c.change(*target);
    K7RDrwDatumTarget* source = target.get();
    K7RDrwDatumTarget* copy = nullptr;
    EXPECT_EQ(doc_.CheckAndCopyDatumTarget(source, copy), c.expected) << c.name;
    delete copy;
  }
  K7RDrwDatumTarget* none = nullptr;
  K7RDrwDatumTarget* copy = nullptr;
  EXPECT_EQ(doc_.CheckAndCopyDatumTarget(none, copy), -5089);

  // The symbol and diameter flag as the host sets them, then the pair expected in the copy.
  struct Symbol {
    int symbol;
    unsigned char flag;
    int copiedSymbol;
    unsigned char copiedFlag;
  };
  // Symbol -1 means not given, so it is taken from the flag: flag 1 gives symbol 1, flag 0 gives
  // symbol 0. A given symbol wins over the flag, so 3 with flag 1 is copied as 3 with flag 0, and
  // 1 with flag 0 as 1 with flag 1. In the copy the flag is 1 exactly when the symbol is 1.
  for (const Symbol& s : {Symbol{-1, 1, 1, 1}, Symbol{-1, 0, 0, 0}, Symbol{3, 1, 3, 0}, Symbol{1, 0, 1, 1},
                          Symbol{2, 1, 2, 0}}) {
    auto target = Target();
    target->nonSemantic.symbolType = static_cast<K7RDrwDatumTargetSymbolType>(s.symbol);
    target->nonSemantic.hasDiameter = s.flag;
    target->nonSemantic.upperText = Dup("up");
    K7RDrwDatumTarget* source = target.get();
    K7RDrwDatumTarget* result = nullptr;
    ASSERT_EQ(doc_.CheckAndCopyDatumTarget(source, result), 0);
    std::unique_ptr<K7RDrwDatumTarget> owned(result);
    // The texts are compared after the source is gone, so they must be the copy's own.
    target.reset();
    EXPECT_EQ(static_cast<int>(result->nonSemantic.symbolType), s.copiedSymbol) << s.symbol;
    EXPECT_EQ(result->nonSemantic.hasDiameter, s.copiedFlag) << s.symbol;
    EXPECT_STREQ(result->nonSemantic.upperText, "up");
    EXPECT_STREQ(result->datumLabel, "A1");
  }
}

TEST_F(AnnotationIntake, FlagNoteCodesAndCopy) {
  // Flag notes get a shorter leader test: a count without an array is refused, but 33 leaders of
  // 16 points pass. The link count may run from 0 to 49, and the rows raise the count only,
  // without adding links.
  const std::vector<Case<K7RDrwFlagNote>> cases = {
      {"valid", [](K7RDrwFlagNote&) {}, 0},
      {"colour", [](K7RDrwFlagNote& n) { n.textProperties.textRed = 256; }, -5080},
      {"leader count without leaders", [](K7RDrwFlagNote& n) { n.viewSet.leaders.leaderCount = 2; }, -5087},
      {"33 leaders pass the short test", [](K7RDrwFlagNote& n) { SetLeaders(n.viewSet, 33, 16); }, 0},
      {"49 links", [](K7RDrwFlagNote& n) { n.linkCount = 49; }, 0},
      {"50 links", [](K7RDrwFlagNote& n) { n.linkCount = 50; }, -5086},
      {"-1 links", [](K7RDrwFlagNote& n) { n.linkCount = -1; }, -5086},
  };
  for (const auto& c : cases) {
    auto note = Note();
    c.change(*note);
    K7RDrwFlagNote* source = note.get();
    K7RDrwFlagNote* copy = nullptr;
    EXPECT_EQ(doc_.CheckAndCopyFlagNote(source, copy), c.expected) << c.name;
    delete copy;
  }
  K7RDrwFlagNote* none = nullptr;
  K7RDrwFlagNote* copy = nullptr;
  EXPECT_EQ(doc_.CheckAndCopyFlagNote(none, copy), -5086);

  auto note = Note();
  note->textProperties.characterHeight = -1.0;
  K7RDrwFlagNote* source = note.get();
  ASSERT_EQ(doc_.CheckAndCopyFlagNote(source, copy), 0);
  std::unique_ptr<K7RDrwFlagNote> owned(copy);
  // Unlike the text intake, which also repairs the height in the caller's object, this one leaves
  // the caller's -1.0 alone and puts 0.2 in the copy only.
  EXPECT_DOUBLE_EQ(note->textProperties.characterHeight, -1.0);
  // The blanking does not reach the caller's name lines either.
  EXPECT_STREQ(note->nameLines[0].text, "N\nM");
  note.reset();
  EXPECT_DOUBLE_EQ(copy->textProperties.characterHeight, 0.2);
  EXPECT_STREQ(copy->nameLines[0].text, "N M");   // LF blanked in name lines
  EXPECT_STREQ(copy->hiddenText, "h\ni j");       // LF kept in the hidden text
  EXPECT_EQ(copy->linkCount, 1);
  EXPECT_STREQ(copy->links[0], "http://a");
  EXPECT_EQ(copy->links[1], nullptr);  // slots above the count are not taken
}

TEST_F(AnnotationIntake, GeometricalToleranceCodesAndBlankingInTheCallersObject) {
  // The type of the first row is tested first, so -5091 comes even with a bad colour. A row count
  // of 0 and a missing row array both give -5093.
  const std::vector<Case<K7RDrwGeometricalTolerance>> cases = {
      {"valid", [](K7RDrwGeometricalTolerance&) {}, 0},
      {"first row of type 0", [](K7RDrwGeometricalTolerance& g) { g.toleranceRows[0].toleranceType = 0; }, -5091},
      {"type 0 before the colour", [](K7RDrwGeometricalTolerance& g) { g.toleranceRows[0].toleranceType = 0; g.textProperties.textRed = -5; }, -5091},
      {"no row", [](K7RDrwGeometricalTolerance& g) { g.toleranceRowCount = 0; }, -5093},
      {"rows counted but absent", [](K7RDrwGeometricalTolerance& g) { delete[] g.toleranceRows; g.toleranceRows = nullptr; }, -5093},
      {"colour", [](K7RDrwGeometricalTolerance& g) { g.textProperties.textBlue = 256; }, -5080},
      {"leaders", [](K7RDrwGeometricalTolerance& g) { g.viewSet.leaders.leaderCount = 1; }, -5087},
  };
  for (const auto& c : cases) {
    auto gdt = Tolerance();
    c.change(*gdt);
    K7RDrwGeometricalTolerance* source = gdt.get();
    K7RDrwGeometricalTolerance* copy = nullptr;
    EXPECT_EQ(doc_.CheckAndCopyGeometricalTolerance(source, copy), c.expected) << c.name;
    // Blanking in the caller's texts happens only once the annotation is accepted; after a refusal
    // the TAB and LF are still there.
    if (c.expected != 0) {
      EXPECT_STREQ(gdt->upperTextLines[0].text, "u\tp\n") << c.name;  // untouched
    }
    delete copy;
  }
  K7RDrwGeometricalTolerance* none = nullptr;
  K7RDrwGeometricalTolerance* copy = nullptr;
  // A null source has a code of its own here, -5090, not shared with the rows above.
  EXPECT_EQ(doc_.CheckAndCopyGeometricalTolerance(none, copy), -5090);

  auto gdt = Tolerance();
  K7RDrwGeometricalTolerance* source = gdt.get();
  ASSERT_EQ(doc_.CheckAndCopyGeometricalTolerance(source, copy), 0);
  std::unique_ptr<K7RDrwGeometricalTolerance> owned(copy);
  // Here the caller's own strings are changed, in the upper text and in the row values. TAB and LF
  // each become one space, so the length stays the same.
  EXPECT_STREQ(gdt->upperTextLines[0].text, "u p ");
  EXPECT_STREQ(gdt->toleranceRows[0].valueLines[0].text, "0.1 ");
  // The rows and their value lines are read after the source is released, to show that the nested
  // arrays were copied as well.
  gdt.reset();
  EXPECT_STREQ(copy->upperTextLines[0].text, "u p ");
  ASSERT_EQ(copy->toleranceRowCount, 1);
  EXPECT_EQ(copy->toleranceRows[0].toleranceType, 3);
  EXPECT_STREQ(copy->toleranceRows[0].valueLines[0].text, "0.1 ");
}

TEST_F(AnnotationIntake, RoughnessCodesAndCopy) {
  // The surface lay may run from 1 to 8, and a value outside gives -5095, the code for a null
  // source too. A leader count without an array, refused for the other annotations, is accepted
  // here.
  const std::vector<Case<K7RDrwRoughness>> cases = {
      {"valid", [](K7RDrwRoughness&) {}, 0},
      {"colour", [](K7RDrwRoughness& r) { r.textProperties.textGreen = 256; }, -5080},
      {"lay 0", [](K7RDrwRoughness& r) { r.surfaceLay = 0; }, -5095},
      {"lay 9", [](K7RDrwRoughness& r) { r.surfaceLay = 9; }, -5095},
      {"lay 8", [](K7RDrwRoughness& r) { r.surfaceLay = 8; }, 0},
      {"leaders are not tested", [](K7RDrwRoughness& r) { r.viewSet.leaders.leaderCount = 3; }, 0},
  };
  for (const auto& c : cases) {
    auto rough = Roughness();
    c.change(*rough);
    K7RDrwRoughness* source = rough.get();
    K7RDrwRoughness* copy = nullptr;
    EXPECT_EQ(doc_.CheckAndCopyRoughness(source, copy), c.expected) << c.name;
    // Only accepted rows have a copy, and it never takes over the leader count: the source's 3
    // becomes 0, so nobody walks an array that does not exist.
    if (copy != nullptr) {
      EXPECT_EQ(copy->viewSet.leaders.leaderCount, 0) << c.name;
    }
    delete copy;
  }
  K7RDrwRoughness* none = nullptr;
  K7RDrwRoughness* copy = nullptr;
  EXPECT_EQ(doc_.CheckAndCopyRoughness(none, copy), -5095);

  auto rough = Roughness();
  rough->textProperties.characterHeight = 0.0;
  K7RDrwRoughness* source = rough.get();
  ASSERT_EQ(doc_.CheckAndCopyRoughness(source, copy), 0);
  std::unique_ptr<K7RDrwRoughness> owned(copy);
  // The two changes go to different places: the field text is blanked in the caller's object,
  // while the height is repaired only in the copy.
  EXPECT_STREQ(rough->fieldLines[0][0].text, "Ra 3");
  EXPECT_DOUBLE_EQ(rough->textProperties.characterHeight, 0.0);
  rough.reset();
  EXPECT_DOUBLE_EQ(copy->textProperties.characterHeight, 0.2);
  ASSERT_EQ(copy->fieldLineCounts[0], 2);
  EXPECT_STREQ(copy->fieldLines[0][0].text, "Ra 3");
  EXPECT_EQ(copy->fieldLines[0][1].text, nullptr);  // stays without a string
}

// Calls the leader copy directly, without the checks the intake runs before it, to show that it
// tests the arrays behind the counts itself.
TEST_F(AnnotationIntake, CopyLeadersRefusesWhatItCannotFollow) {
  K7RLeader* destination = nullptr;
  // No leaders is a valid request: it succeeds and allocates nothing. A count of 2 without an
  // array is refused.
  EXPECT_EQ(doc_.CopyLeaders(destination, nullptr, 0), 0);
  EXPECT_EQ(destination, nullptr);
  EXPECT_EQ(doc_.CopyLeaders(destination, nullptr, 2), -5087);

  K7RViewSet viewSet;
  SetLeaders(viewSet, 2, 3);
  // One gap goes with two values, so the array has two elements for a count of 1.
  viewSet.leaders.leaderArray[1].secondCount = 1;
  viewSet.leaders.leaderArray[1].secondPoints = Doubles(2);
  Nest(viewSet.leaders.leaderArray[0], 2);
  ASSERT_EQ(doc_.CopyLeaders(destination, viewSet.leaders.leaderArray, 2), 0);
  // The copy is an array, so the owner must release it with delete[].
  std::unique_ptr<K7RLeader[]> owned(destination);
  EXPECT_EQ(destination[0].pointCount, 3);
  EXPECT_DOUBLE_EQ(destination[0].secondCoordinates[2], 2.5);
  EXPECT_EQ(NestDepth(destination[0]), 2);
  EXPECT_EQ(destination[1].secondCount, 1);
  // Reading the second value shows that both values of the gap were copied, not just as many as
  // the count says.
  EXPECT_DOUBLE_EQ(destination[1].secondPoints[1], 1.5);

  K7RLeader* untouched = nullptr;
  // The bad count sits one level below the first leader, so the copy has already begun when it
  // meets it.
  viewSet.leaders.leaderArray[0].nestedLeaders[0].nestedLeaderCount = 4;  // no array behind the count
  // The real array is kept aside because the leader is about to lose its only pointer to it; the
  // test deletes it at the end.
  K7RLeader* keep = viewSet.leaders.leaderArray[0].nestedLeaders[0].nestedLeaders;
  viewSet.leaders.leaderArray[0].nestedLeaders[0].nestedLeaders = nullptr;
  // A fault deep in the nesting refuses the whole copy, and the destination stays null rather than
  // pointing to a partly filled array.
  EXPECT_EQ(doc_.CopyLeaders(untouched, viewSet.leaders.leaderArray, 2), -5087);
  EXPECT_EQ(untouched, nullptr);
  delete[] keep;
}

}  // namespace
