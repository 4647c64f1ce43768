/*
 * Checks that the K7R annotation objects start from fixed defaults, release what they own, and are
 * copied deeply by the functions of AnnotationDeepCopy.h. The Fill functions give an object
 * distinct values and owned memory; the ExpectSame functions compare two objects and require
 * separate memory behind equal contents. CheckCopyOutlivesSource joins both: it copies a filled
 * object, destroys it and compares the copy again. The static assertions settle at compile time
 * which classes may be copied by assignment. The ownership tests hold few expectations and depend
 * on a leak and address checker to report a wrong release.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

#include "catv5/K7RData.h"
#include "core/data/AnnotationDeepCopy.h"

namespace {

// Owned strings and number arrays come from malloc, as the host allocates them.
char* HostText(const char* text) {
  // strlen leaves out the terminating zero, so one byte is added for it: "A1" takes 3 bytes.
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// count is a number of elements, not bytes. The values rise by 1, so a shifted or dropped element
// shows in a comparison: HostDoubles(3, 101.0) gives 101, 102, 103.
double* HostDoubles(int count, double first) {
  auto* values = static_cast<double*>(std::malloc(static_cast<std::size_t>(count) * sizeof(double)));
  for (int i = 0; i < count; ++i) values[i] = first + i;
  return values;
}

// One entry to be built by HostTexts. The literal is copied to the heap there, so an annotation
// never holds a pointer into this struct.
struct Line {
  const char* text;  // null: an entry without a text
  unsigned char symbol;
};

// A text array made with new[], each text with malloc.
K7RText* HostTexts(std::initializer_list<Line> lines) {
  auto* texts = new K7RText[lines.size()];
  int i = 0;
  for (const Line& line : lines) {
    texts[i].symbolFlag = line.symbol;
    // A null text stays null and does not become an empty string, so the copy tests can tell the
    // two cases apart.
    texts[i].text = line.text != nullptr ? HostText(line.text) : nullptr;
    ++i;
  }
  // The number of entries is not returned. The caller has to store it in the matching count field,
  // because the owner frees the entry texts by that count.
  return texts;
}

// A leader with points, second points and, when nested is set, one nested
// leader with points of its own.
void FillLeader(K7RLeader& leader, double base, bool nested) {
  // One count covers both coordinate arrays, so each gets 3 values.
  leader.pointCount = 3;
  leader.firstCoordinates = HostDoubles(3, base);
  leader.secondCoordinates = HostDoubles(3, base + 10.0);
  // Derived from base so that leaders differ: base 1 gives 8, and its nested leader with base 101
  // gives 108.
  leader.fourthValue = static_cast<int>(base) + 7;
  // This count is in points of two numbers each, so 2 points need the 4 doubles allocated below.
  leader.secondCount = 2;
  leader.secondPoints = HostDoubles(4, base + 20.0);
  if (nested) {
    leader.nestedLeaderCount = 1;
    leader.nestedLeaders = new K7RLeader[1];
    // Passing false ends the recursion after one level. The offset of 100 keeps the numbers apart:
    // under base 1.0 the nested first coordinates are 101, 102, 103.
    FillLeader(leader.nestedLeaders[0], base + 100.0, false);
  }
}

// Gives the six colour fields six different values, so a copy that mixes up two of them fails. The
// object must hold no font name yet: the pointer is overwritten without a free. The same holds for
// the owned pointers in the other Fill functions.
void FillTextProperties(K7RTextProperties& properties) {
  properties.bold = 1;
  properties.italic = 1;
  properties.underline = 0;
  properties.textRed = 10;
  properties.textGreen = 20;
  properties.textBlue = 30;
  properties.fontName = HostText("SSS1");
  properties.characterHeight = 3.5;
  properties.frameType = 3;
  properties.frameRed = 40;
  properties.frameGreen = 50;
  properties.frameBlue = 60;
}

void FillViewSet(K7RViewSet& viewSet) {
  // The values run from 0.0 in steps of 0.5 up to 4.0 at index 8.
  for (int i = 0; i < 9; ++i) viewSet.viewPlane[i] = 0.5 * i;
  viewSet.leaderPosition[0] = 1.25;
  viewSet.leaderPosition[1] = -2.5;
  viewSet.shiftDistance = 4.0;
  viewSet.annotationPosition[0] = 7.0;
  viewSet.annotationPosition[1] = 8.0;
  viewSet.anchorPosition = 6;
  viewSet.leaderFlag = 1;
  viewSet.parallelToScreen = 1;
  viewSet.leaders.leaderCount = 2;
  // One leader with a nested leader and one without, so a single view set takes the copy through
  // both cases.
  viewSet.leaders.leaderArray = new K7RLeader[2];
  FillLeader(viewSet.leaders.leaderArray[0], 1.0, true);
  FillLeader(viewSet.leaders.leaderArray[1], 2.0, false);
}

void FillDatumElement(K7RDrwDatumElement& element) {
  element.datumLabel = HostText("A");
  FillTextProperties(element.textProperties);
  FillViewSet(element.viewSet);
}

// Fills the semantic and the non-semantic part together, whatever targetType says, so a copy that
// carries just the part in use fails the comparison.
void FillDatumTarget(K7RDrwDatumTarget& target) {
  target.semantic.datumId = 3;
  target.semantic.targetForm = 2;
  target.semantic.firstDimension = 5.5;
  target.semantic.secondDimension = 6.5;
  target.nonSemantic.upperText = HostText("10");
  // The setter is used because it also sets hasDiameter to 1; writing symbolType directly would
  // leave that flag at 0.
  target.nonSemantic.SetSymbolType(K7R_DATUMTARGET_DIAMETER);
  // Differs from the default of 2, so a copy that leaves the field at its default is noticed.
  target.targetType = 1;
  target.datumLabel = HostText("A1");
  FillTextProperties(target.textProperties);
  FillViewSet(target.viewSet);
}

void FillFlagNote(K7RDrwFlagNote& note) {
  FillTextProperties(note.textProperties);
  FillViewSet(note.viewSet);
  note.hiddenText = HostText("hidden");
  // The count stays at 2 although three slots are filled: the third text sits in the last of the
  // 49 slots, index 48, where a copy bounded by linkCount would not reach it.
  note.linkCount = 2;
  note.links[0] = HostText("http://a");
  note.links[1] = HostText("file:///b");
  note.links[48] = HostText("beyond the count");  // every slot is owned
  note.nameLineCount = 2;
  // The second entry holds bytes above 0x7F, so the text must pass through the copy byte for byte.
  note.nameLines = HostTexts({{"Note", 0}, {"\xC3\x98", 1}});
}

// Fills reference slots 0 and 2 and leaves slot 1 empty, so a copy that closes the gap or stops at
// the first empty slot fails. The count stored beside each array must equal the number of entries
// listed for it.
void FillToleranceRow(K7RToleranceDetails& row, int type) {
  row.toleranceType = type;
  row.valueLineCount = 1;
  row.valueLines = HostTexts({{"0.05", 0}});
  row.referenceLineCounts[0] = 1;
  row.referenceLines[0] = HostTexts({{"A", 0}});
  row.referenceLineCounts[2] = 2;
  row.referenceLines[2] = HostTexts({{"C", 0}, {nullptr, 1}});
}

void FillGeometricalTolerance(K7RDrwGeometricalTolerance& tolerance) {
  FillViewSet(tolerance.viewSet);
  tolerance.toleranceRowCount = 2;
  tolerance.toleranceRows = new K7RToleranceDetails[2];
  // The two rows differ in their type alone, 4 against 9, which is what reveals rows copied in the
  // wrong order.
  FillToleranceRow(tolerance.toleranceRows[0], 4);
  FillToleranceRow(tolerance.toleranceRows[1], 9);
  FillTextProperties(tolerance.textProperties);
  tolerance.upperTextLineCount = 1;
  tolerance.upperTextLines = HostTexts({{"ALL AROUND", 0}});
  tolerance.lowerTextLineCount = 2;
  tolerance.lowerTextLines = HostTexts({{"low", 0}, {"er", 1}});
}

void FillRoughness(K7RDrwRoughness& roughness) {
  FillTextProperties(roughness.textProperties);
  FillViewSet(roughness.viewSet);
  roughness.surfaceLay = 3;
  roughness.roughnessContact = 2;
  roughness.roughnessType = 4;
  // Steps by 2, so of the eight fields 0, 2, 4 and 6 hold two lines each, while 1, 3, 5 and 7 keep
  // a null array and a count of 0.
  for (int i = 0; i < K7RDrwRoughness::kTextFields; i += 2) {
    roughness.fieldLineCounts[i] = 2;
    roughness.fieldLines[i] = HostTexts({{"Ra", 0}, {nullptr, 0}});
  }
}

void FillText(K7RDrwText& text) {
  FillTextProperties(text.textProperties);
  FillViewSet(text.viewSet);
  text.lineCount = 3;
  // The last entry is an empty string, not a null: it is an allocated block of one byte, and its
  // copy must be non-null as well.
  text.lines = HostTexts({{"first", 0}, {"second", 1}, {"", 0}});
}

// Equal contents in separate memory.
void ExpectSameText(const char* copy, const char* source) {
  // Without a source text the copy must be null too; an empty string in its place counts as a
  // failure.
  if (source == nullptr) {
    EXPECT_EQ(copy, nullptr);
    return;
  }
  // A failed ASSERT returns from this helper only; the calling comparison carries on with its next
  // field.
  ASSERT_NE(copy, nullptr);
  // Compares the addresses. A copy that merely took over the pointer would still pass the content
  // check below.
  EXPECT_NE(copy, source);
  EXPECT_STREQ(copy, source);
}

// The counts are compared first and end the function when they differ, because the loop indexes
// both arrays by sourceCount.
void ExpectSameTexts(const K7RText* copy, int copyCount, const K7RText* source, int sourceCount) {
  ASSERT_EQ(copyCount, sourceCount);
  // A count of 0 demands a null array in the copy, not an allocation without entries.
  if (sourceCount == 0) {
    EXPECT_EQ(copy, nullptr);
    return;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  for (int i = 0; i < sourceCount; ++i) {
    EXPECT_EQ(copy[i].symbolFlag, source[i].symbolFlag) << i;
    ExpectSameText(copy[i].text, source[i].text);
  }
}

// Takes a single count for both arrays, so the caller must have asserted that the counts agree
// before calling; otherwise the loop could read past the end of the copy.
void ExpectSameDoubles(const double* copy, const double* source, int count) {
  if (count == 0) {
    EXPECT_EQ(copy, nullptr);
    return;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  for (int i = 0; i < count; ++i) EXPECT_EQ(copy[i], source[i]) << i;
}

// Walks the leader tree, calling itself for nested leaders until it meets a count of 0. With the
// data of FillLeader that is one level below the first leader.
void ExpectSameLeaders(const K7RLeader* copy, int copyCount, const K7RLeader* source, int sourceCount) {
  ASSERT_EQ(copyCount, sourceCount);
  if (sourceCount == 0) {
    EXPECT_EQ(copy, nullptr);
    return;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  for (int i = 0; i < sourceCount; ++i) {
    const K7RLeader& c = copy[i];
    const K7RLeader& s = source[i];
    // Has to be an ASSERT: pointCount sets how far the next two comparisons read in both objects.
    ASSERT_EQ(c.pointCount, s.pointCount);
    ExpectSameDoubles(c.firstCoordinates, s.firstCoordinates, s.pointCount);
    ExpectSameDoubles(c.secondCoordinates, s.secondCoordinates, s.pointCount);
    EXPECT_EQ(c.fourthValue, s.fourthValue);
    ASSERT_EQ(c.secondCount, s.secondCount);
    // Each second point is two doubles, so a secondCount of 2 compares 4 values.
    ExpectSameDoubles(c.secondPoints, s.secondPoints, 2 * s.secondCount);
    ExpectSameLeaders(c.nestedLeaders, c.nestedLeaderCount, s.nestedLeaders, s.nestedLeaderCount);
  }
}

void ExpectSameTextProperties(const K7RTextProperties& copy, const K7RTextProperties& source) {
  EXPECT_EQ(copy.bold, source.bold);
  EXPECT_EQ(copy.italic, source.italic);
  EXPECT_EQ(copy.underline, source.underline);
  EXPECT_EQ(copy.textRed, source.textRed);
  EXPECT_EQ(copy.textGreen, source.textGreen);
  EXPECT_EQ(copy.textBlue, source.textBlue);
  ExpectSameText(copy.fontName, source.fontName);
  // Exact equality is right here, since the number is copied and not calculated.
  EXPECT_EQ(copy.characterHeight, source.characterHeight);
  EXPECT_EQ(copy.frameType, source.frameType);
  EXPECT_EQ(copy.frameRed, source.frameRed);
  EXPECT_EQ(copy.frameGreen, source.frameGreen);
  EXPECT_EQ(copy.frameBlue, source.frameBlue);
}

void ExpectSameViewSet(const K7RViewSet& copy, const K7RViewSet& source) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(copy.viewPlane[i], source.viewPlane[i]) << i;
  EXPECT_EQ(copy.leaderPosition[0], source.leaderPosition[0]);
  EXPECT_EQ(copy.leaderPosition[1], source.leaderPosition[1]);
  EXPECT_EQ(copy.shiftDistance, source.shiftDistance);
  EXPECT_EQ(copy.annotationPosition[0], source.annotationPosition[0]);
  EXPECT_EQ(copy.annotationPosition[1], source.annotationPosition[1]);
  EXPECT_EQ(copy.anchorPosition, source.anchorPosition);
  EXPECT_EQ(copy.leaderFlag, source.leaderFlag);
  EXPECT_EQ(copy.parallelToScreen, source.parallelToScreen);
  ExpectSameLeaders(copy.leaders.leaderArray, copy.leaders.leaderCount, source.leaders.leaderArray,
                    source.leaders.leaderCount);
}

// Has no case for an empty list: copy must be non-null even when both counts are 0. Use it only
// for a source that has rows.
void ExpectSameRows(const K7RToleranceDetails* copy, int copyCount, const K7RToleranceDetails* source,
                    int sourceCount) {
  ASSERT_EQ(copyCount, sourceCount);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  for (int i = 0; i < sourceCount; ++i) {
    EXPECT_EQ(copy[i].toleranceType, source[i].toleranceType);
    ExpectSameTexts(copy[i].valueLines, copy[i].valueLineCount, source[i].valueLines, source[i].valueLineCount);
    // Each of the three reference slots has its own count, so an empty slot is checked as empty in
    // its own place.
    for (int r = 0; r < 3; ++r) {
      ExpectSameTexts(copy[i].referenceLines[r], copy[i].referenceLineCounts[r], source[i].referenceLines[r],
                      source[i].referenceLineCounts[r]);
    }
  }
}

// Builds a populated source, copies it, destroys the source and compares the
// copy with a second object built the same way: the copy is equal to the
// source and shares none of its memory.
template <typename T, typename Fill, typename Copy, typename Compare>
void CheckCopyOutlivesSource(Fill fill, Copy copyOf, Compare compare) {
  // Held on the heap so that it can be destroyed before the copy.
  auto source = std::make_unique<T>();
  fill(*source);
  std::unique_ptr<T> copy = copyOf(*source);
  ASSERT_NE(copy, nullptr);
  // Source and copy are both alive here, so different addresses prove that they use separate
  // blocks.
  compare(*copy, *source);
  // From here on, a pointer the copy still shared with the source would dangle, and the comparison
  // below would read freed memory.
  source.reset();
  // The fill functions use fixed values, so a second filled object stands in for the destroyed
  // source. It also has to pass the address checks, which it can because its blocks and those of
  // the copy are alive together.
  T reference;
  fill(reference);
  compare(*copy, reference);
}

}  // namespace

// Classes that own memory cannot be copied, so no buffer has two owners; the
// classes that own nothing keep their member-wise copy.
static_assert(std::is_copy_assignable_v<K7RText> && std::is_copy_constructible_v<K7RText>);
// Copying this part member by member creates no second owner: it holds just numbers, unlike the
// non-semantic part asserted below.
static_assert(std::is_copy_assignable_v<K7RDrwSemanticDatumTarget>);
// Copying has to be ruled out because a member-wise copy would duplicate the fontName pointer, and
// both destructors would then free the same string.
static_assert(!std::is_copy_assignable_v<K7RTextProperties> && !std::is_copy_constructible_v<K7RTextProperties>);
static_assert(!std::is_copy_assignable_v<K7RLeader> && !std::is_copy_constructible_v<K7RLeader>);
static_assert(!std::is_copy_assignable_v<K7RLeaderMultiple>);
static_assert(!std::is_copy_assignable_v<K7RViewSet>);
static_assert(!std::is_copy_assignable_v<K7RToleranceDetails>);
static_assert(!std::is_copy_assignable_v<K7RDrwNonSemanticDatumTarget>);
static_assert(!std::is_copy_assignable_v<K7RDrwDatumElement>);
static_assert(!std::is_copy_assignable_v<K7RDrwDatumTarget>);
static_assert(!std::is_copy_assignable_v<K7RDrwFlagNote>);
static_assert(!std::is_copy_assignable_v<K7RDrwGeometricalTolerance>);
static_assert(!std::is_copy_assignable_v<K7RDrwRoughness>);
static_assert(!std::is_copy_assignable_v<K7RDrwText>);
// decltype does not evaluate its operand, so no object is made. The assertion fails if the field
// is declared as a plain int instead of the enumeration.
static_assert(std::is_same_v<decltype(K7RDrwNonSemanticDatumTarget().symbolType), K7RDrwDatumTargetSymbolType>);
// Array size divided by pointer size gives the number of slots. With 49 of them the last index is
// 48, the one FillFlagNote uses.
static_assert(sizeof(K7RDrwFlagNote::links) / sizeof(char*) == 49);

TEST(K7RAnnotationDefaults, TextAndTextProperties) {
  K7RText text;
  EXPECT_EQ(text.symbolFlag, 0);
  EXPECT_EQ(text.text, nullptr);

  K7RTextProperties p;
  EXPECT_EQ(p.bold, 0);
  EXPECT_EQ(p.italic, 0);
  EXPECT_EQ(p.underline, 0);
  EXPECT_EQ(p.fontName, nullptr);
  // An exact comparison: the default must be the same double as the literal 0.2. A value that had
  // been stored as a float would not be equal.
  EXPECT_EQ(p.characterHeight, 0.2);
  EXPECT_EQ(p.frameType, 0);
  for (int colour : {p.textRed, p.textGreen, p.textBlue, p.frameRed, p.frameGreen, p.frameBlue}) {
    EXPECT_EQ(colour, 255);
  }
}

TEST(K7RAnnotationDefaults, ViewSetHasTheLeaderFlagAndNoLeaders) {
  K7RViewSet v;
  for (double value : v.viewPlane) EXPECT_EQ(value, 0.0);
  EXPECT_EQ(v.leaderPosition[0], 0.0);
  EXPECT_EQ(v.leaderPosition[1], 0.0);
  EXPECT_EQ(v.shiftDistance, 0.0);
  EXPECT_EQ(v.annotationPosition[0], 0.0);
  EXPECT_EQ(v.annotationPosition[1], 0.0);
  EXPECT_EQ(v.anchorPosition, 0);
  // A view set on its own starts with the flag on. Of the annotations tested below, roughness is
  // the one that starts with it off.
  EXPECT_EQ(v.leaderFlag, 1);
  EXPECT_EQ(v.parallelToScreen, 0);
  EXPECT_EQ(v.leaders.leaderCount, 0);
  EXPECT_EQ(v.leaders.leaderArray, nullptr);

  K7RLeader leader;
  EXPECT_EQ(leader.pointCount, 0);
  EXPECT_EQ(leader.firstCoordinates, nullptr);
  EXPECT_EQ(leader.secondCoordinates, nullptr);
  EXPECT_EQ(leader.fourthValue, 0);
  EXPECT_EQ(leader.secondCount, 0);
  EXPECT_EQ(leader.secondPoints, nullptr);
  EXPECT_EQ(leader.nestedLeaderCount, 0);
  EXPECT_EQ(leader.nestedLeaders, nullptr);
}

// The text properties and placement each annotation starts from.
TEST(K7RAnnotationDefaults, TextPropertiesAndViewSetOfEachAnnotation) {
  K7RDrwDatumElement element;
  K7RDrwDatumTarget target;
  K7RDrwFlagNote note;
  K7RDrwGeometricalTolerance tolerance;
  K7RDrwRoughness roughness;
  K7RDrwText text;
  // Holds references because K7RTextProperties and K7RViewSet cannot be copied; the six
  // annotations above must therefore outlive the table.
  struct Case {
    const char* name;
    const K7RTextProperties& properties;
    const K7RViewSet& viewSet;
    int frameType;
    int anchorPosition;
    unsigned char leaderFlag;
  };
  // The last three columns are what an annotation may change from the defaults of its parts: the
  // flag note has frame type 7, the datum element anchor 4, the tolerance anchor 1, and roughness
  // anchor 5 with the leader flag off.
  const Case cases[] = {
      {"datum element", element.textProperties, element.viewSet, 0, 4, 1},
      {"datum target", target.textProperties, target.viewSet, 0, 0, 1},
      {"flag note", note.textProperties, note.viewSet, 7, 0, 1},
      {"geometrical tolerance", tolerance.textProperties, tolerance.viewSet, 0, 1, 1},
      {"roughness", roughness.textProperties, roughness.viewSet, 0, 5, 0},
      {"text", text.textProperties, text.viewSet, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.properties.frameType, c.frameType) << c.name;
    EXPECT_EQ(c.properties.characterHeight, 0.2) << c.name;
    EXPECT_EQ(c.properties.textRed, 255) << c.name;
    EXPECT_EQ(c.properties.fontName, nullptr) << c.name;
    EXPECT_EQ(c.viewSet.anchorPosition, c.anchorPosition) << c.name;
    EXPECT_EQ(c.viewSet.leaderFlag, c.leaderFlag) << c.name;
    EXPECT_EQ(c.viewSet.parallelToScreen, 0) << c.name;
    EXPECT_EQ(c.viewSet.leaders.leaderCount, 0) << c.name;
    EXPECT_EQ(c.viewSet.leaders.leaderArray, nullptr) << c.name;
  }
}

TEST(K7RAnnotationDefaults, DatumElementAndDatumTarget) {
  K7RDrwDatumElement element;
  EXPECT_EQ(element.datumLabel, nullptr);

  K7RDrwDatumTarget target;
  EXPECT_EQ(target.targetType, 2);  // non-semantic
  EXPECT_EQ(target.datumLabel, nullptr);
  EXPECT_EQ(target.semantic.targetForm, 1);
  EXPECT_EQ(target.semantic.firstDimension, 0.0);
  EXPECT_EQ(target.semantic.secondDimension, 0.0);
  EXPECT_EQ(target.nonSemantic.upperText, nullptr);
  EXPECT_EQ(target.nonSemantic.hasDiameter, 0);
  EXPECT_EQ(target.nonSemantic.GetSymbolType(), K7R_DATUMTARGET_NOSYMBOL);
  // Reads the field itself and not the getter, and pins the number behind the enumerator: no
  // symbol is -1, so a zero-filled object would not be a default one.
  EXPECT_EQ(static_cast<int>(target.nonSemantic.symbolType), -1);
}

TEST(K7RAnnotationDefaults, FlagNoteHasNoLinksAndNoNameLines) {
  K7RDrwFlagNote note;
  EXPECT_EQ(note.textProperties.frameType, 7);
  EXPECT_EQ(note.hiddenText, nullptr);
  EXPECT_EQ(note.linkCount, 0);
  // All 49 slots must be null, not just those below linkCount, because the annotation owns and
  // releases each of them.
  for (const char* link : note.links) EXPECT_EQ(link, nullptr);
  EXPECT_EQ(note.nameLineCount, 0);
  EXPECT_EQ(note.nameLines, nullptr);
}

TEST(K7RAnnotationDefaults, ToleranceRoughnessAndText) {
  K7RToleranceDetails row;
  EXPECT_EQ(row.toleranceType, 0);
  EXPECT_EQ(row.valueLineCount, 0);
  EXPECT_EQ(row.valueLines, nullptr);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(row.referenceLineCounts[r], 0);
    EXPECT_EQ(row.referenceLines[r], nullptr);
  }

  K7RDrwGeometricalTolerance tolerance;
  EXPECT_EQ(tolerance.toleranceRowCount, 0);
  EXPECT_EQ(tolerance.toleranceRows, nullptr);
  EXPECT_EQ(tolerance.upperTextLineCount, 0);
  EXPECT_EQ(tolerance.upperTextLines, nullptr);
  EXPECT_EQ(tolerance.lowerTextLineCount, 0);
  EXPECT_EQ(tolerance.lowerTextLines, nullptr);

  K7RDrwRoughness roughness;
  // These three codes start at 1, so they must be set explicitly; clearing the object to zero
  // would give other values.
  EXPECT_EQ(roughness.surfaceLay, 1);
  EXPECT_EQ(roughness.roughnessContact, 1);
  EXPECT_EQ(roughness.roughnessType, 1);
  for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
    EXPECT_EQ(roughness.fieldLineCounts[i], 0) << i;
    EXPECT_EQ(roughness.fieldLines[i], nullptr) << i;
  }

  K7RDrwText text;
  EXPECT_EQ(text.lineCount, 0);
  EXPECT_EQ(text.lines, nullptr);
}

// hasDiameter follows from the symbol: it is 1 for the diameter and 0 for the others tried here.
// Each call must set it anew, so the test goes from the diameter to another symbol and looks for
// the flag to fall back to 0.
TEST(K7RAnnotationSymbolType, SetStoresTheSymbolAndTheDiameterFlag) {
  K7RDrwNonSemanticDatumTarget target;
  EXPECT_EQ(target.GetSymbolType(), K7R_DATUMTARGET_NOSYMBOL);
  target.SetSymbolType(K7R_DATUMTARGET_DIAMETER);
  EXPECT_EQ(target.hasDiameter, 1);
  EXPECT_EQ(target.GetSymbolType(), K7R_DATUMTARGET_DIAMETER);
  const K7RDrwDatumTargetSymbolType square = K7R_DATUMTARGET_SQUARE;
  EXPECT_EQ(static_cast<int>(square), 2);
  target.SetSymbolType(square);
  EXPECT_EQ(target.hasDiameter, 0);
  EXPECT_EQ(target.GetSymbolType(), square);
  // Raises the flag to 1 again; otherwise the next call would start from 0 and could not show that
  // choosing no symbol clears it.
  target.SetSymbolType(K7R_DATUMTARGET_DIAMETER);
  target.SetSymbolType(K7R_DATUMTARGET_NOSYMBOL);
  EXPECT_EQ(target.hasDiameter, 0);
  EXPECT_EQ(target.GetSymbolType(), K7R_DATUMTARGET_NOSYMBOL);
  // Any other value is stored unchanged.
  target.SetSymbolType(static_cast<K7RDrwDatumTargetSymbolType>(17));
  EXPECT_EQ(static_cast<int>(target.GetSymbolType()), 17);
  EXPECT_EQ(target.hasDiameter, 0);
}

// An entry does not own its text: the array's owner frees it.
TEST(K7RAnnotationOwnership, TextEntryLeavesItsTextAlone) {
  // The inner block ends before the text is read, so the destructors of both entries have run by
  // then. Had either of them freed the text, the comparison would read released memory and the
  // free below would be a second one.
  char* text = HostText("kept");
  {
    K7RText entry;
    entry.text = text;
    K7RText copy = entry;  // member-wise: both point at the same text
    EXPECT_EQ(copy.text, text);
  }
  EXPECT_STREQ(text, "kept");
  std::free(text);
}

// Destroying default objects releases nothing and does not fault.
TEST(K7RAnnotationOwnership, DefaultObjectsDestroyCleanly) {
  // In a default object the owned pointers are null, and both free and delete[] accept null. There
  // is nothing to compare: the test passes if no destructor faults.
  delete new K7RText;
  delete new K7RTextProperties;
  delete new K7RLeader;
  delete new K7RLeaderMultiple;
  delete new K7RViewSet;
  delete new K7RToleranceDetails;
  delete new K7RDrwDatumElement;
  delete new K7RDrwSemanticDatumTarget;
  delete new K7RDrwNonSemanticDatumTarget;
  delete new K7RDrwDatumTarget;
  delete new K7RDrwFlagNote;
  delete new K7RDrwGeometricalTolerance;
  delete new K7RDrwRoughness;
  delete new K7RDrwText;
  // The array forms run the destructor once per element, the way leader arrays and tolerance rows
  // are released by their owners.
  delete[] new K7RLeader[3];
  delete[] new K7RToleranceDetails[2];
}

// Fully populated annotations release every string and array once: the leak
// checker sees every block freed, the address checker no double free.
TEST(K7RAnnotationOwnership, PopulatedAnnotationsReleaseEverything) {
  // Created with new so that the destructor runs at a known point. Without a memory checker this
  // test shows no more than that the six destructors do not fault.
  auto* element = new K7RDrwDatumElement;
  FillDatumElement(*element);
  delete element;

  auto* target = new K7RDrwDatumTarget;
  FillDatumTarget(*target);
  delete target;

  auto* note = new K7RDrwFlagNote;
  FillFlagNote(*note);
  delete note;

  auto* tolerance = new K7RDrwGeometricalTolerance;
  FillGeometricalTolerance(*tolerance);
  delete tolerance;

  auto* roughness = new K7RDrwRoughness;
  FillRoughness(*roughness);
  delete roughness;

  auto* text = new K7RDrwText;
  FillText(*text);
  delete text;
}

// Arrays left with a count of 0 or less are still released, so nothing leaks;
// with such a count no entry text is read.
TEST(K7RAnnotationOwnership, ArraysWithCountZeroOrLessAreReleased) {
  auto* text = new K7RDrwText;
  text->lineCount = 0;
  // The entries keep their null texts, so nothing is lost when the count of 0 keeps the destructor
  // from looking at them.
  text->lines = new K7RText[2];
  delete text;

  auto* leader = new K7RLeader;
  leader->pointCount = -1;
  leader->firstCoordinates = HostDoubles(2, 0.0);
  leader->secondCoordinates = HostDoubles(2, 0.0);
  leader->secondCount = 0;
  leader->secondPoints = HostDoubles(2, 0.0);
  leader->nestedLeaderCount = 0;
  leader->nestedLeaders = new K7RLeader[1];
  // The nested leader owns arrays and a nested leader of its own. delete[] knows the real length
  // of the array, so this element is destroyed and frees them although nestedLeaderCount is 0.
  FillLeader(leader->nestedLeaders[0], 3.0, true);
  delete leader;

  auto* multiple = new K7RLeaderMultiple;
  multiple->leaderCount = -2;
  multiple->leaderArray = new K7RLeader[1];
  delete multiple;

  auto* tolerance = new K7RDrwGeometricalTolerance;
  tolerance->toleranceRowCount = 0;
  tolerance->toleranceRows = new K7RToleranceDetails[1];
  // The row keeps correct counts for its own texts, so its destructor can free them even though
  // the tolerance counts no rows.
  FillToleranceRow(tolerance->toleranceRows[0], 1);
  delete tolerance;
}

TEST(K7RAnnotationCopy, DatumElement) {
  CheckCopyOutlivesSource<K7RDrwDatumElement>(
      FillDatumElement, CopyDrwDatumElement, [](const K7RDrwDatumElement& copy, const K7RDrwDatumElement& source) {
        ExpectSameText(copy.datumLabel, source.datumLabel);
        ExpectSameTextProperties(copy.textProperties, source.textProperties);
        ExpectSameViewSet(copy.viewSet, source.viewSet);
      });
}

TEST(K7RAnnotationCopy, DatumTarget) {
  CheckCopyOutlivesSource<K7RDrwDatumTarget>(
      FillDatumTarget, CopyDrwDatumTarget, [](const K7RDrwDatumTarget& copy, const K7RDrwDatumTarget& source) {
        // Both parts are compared in full because FillDatumTarget fills both, regardless of
        // targetType.
        EXPECT_EQ(copy.semantic.datumId, source.semantic.datumId);
        EXPECT_EQ(copy.semantic.targetForm, source.semantic.targetForm);
        EXPECT_EQ(copy.semantic.firstDimension, source.semantic.firstDimension);
        EXPECT_EQ(copy.semantic.secondDimension, source.semantic.secondDimension);
        ExpectSameText(copy.nonSemantic.upperText, source.nonSemantic.upperText);
        EXPECT_EQ(copy.nonSemantic.hasDiameter, source.nonSemantic.hasDiameter);
        EXPECT_EQ(copy.nonSemantic.GetSymbolType(), source.nonSemantic.GetSymbolType());
        EXPECT_EQ(copy.targetType, source.targetType);
        ExpectSameText(copy.datumLabel, source.datumLabel);
        ExpectSameTextProperties(copy.textProperties, source.textProperties);
        ExpectSameViewSet(copy.viewSet, source.viewSet);
      });
}

TEST(K7RAnnotationCopy, FlagNoteWithAllLinkSlots) {
  CheckCopyOutlivesSource<K7RDrwFlagNote>(
      FillFlagNote, CopyDrwFlagNote, [](const K7RDrwFlagNote& copy, const K7RDrwFlagNote& source) {
        ExpectSameTextProperties(copy.textProperties, source.textProperties);
        ExpectSameViewSet(copy.viewSet, source.viewSet);
        ExpectSameText(copy.hiddenText, source.hiddenText);
        EXPECT_EQ(copy.linkCount, source.linkCount);
        // Runs over all slots and not up to linkCount: the text in slot 48 must be copied, and the
        // slots left null must be null in the copy.
        for (int i = 0; i < K7RDrwFlagNote::kLinkSlots; ++i) ExpectSameText(copy.links[i], source.links[i]);
        ExpectSameTexts(copy.nameLines, copy.nameLineCount, source.nameLines, source.nameLineCount);
      });
}

TEST(K7RAnnotationCopy, GeometricalToleranceWithRows) {
  CheckCopyOutlivesSource<K7RDrwGeometricalTolerance>(
      FillGeometricalTolerance, CopyDrwGeometricalTolerance,
      [](const K7RDrwGeometricalTolerance& copy, const K7RDrwGeometricalTolerance& source) {
        ExpectSameViewSet(copy.viewSet, source.viewSet);
        // The rows are compared by ExpectSameRows, which needs at least one row; the fill function
        // supplies two.
        ExpectSameRows(copy.toleranceRows, copy.toleranceRowCount, source.toleranceRows, source.toleranceRowCount);
        ExpectSameTextProperties(copy.textProperties, source.textProperties);
        ExpectSameTexts(copy.upperTextLines, copy.upperTextLineCount, source.upperTextLines,
                        source.upperTextLineCount);
        ExpectSameTexts(copy.lowerTextLines, copy.lowerTextLineCount, source.lowerTextLines,
                        source.lowerTextLineCount);
      });
}

TEST(K7RAnnotationCopy, RoughnessWithItsEightFields) {
  CheckCopyOutlivesSource<K7RDrwRoughness>(
      FillRoughness, CopyDrwRoughness, [](const K7RDrwRoughness& copy, const K7RDrwRoughness& source) {
        ExpectSameTextProperties(copy.textProperties, source.textProperties);
        ExpectSameViewSet(copy.viewSet, source.viewSet);
        EXPECT_EQ(copy.surfaceLay, source.surfaceLay);
        EXPECT_EQ(copy.roughnessContact, source.roughnessContact);
        EXPECT_EQ(copy.roughnessType, source.roughnessType);
        for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
          // The odd-numbered fields have a count of 0, for which this demands a null array in the
          // copy.
          ExpectSameTexts(copy.fieldLines[i], copy.fieldLineCounts[i], source.fieldLines[i],
                          source.fieldLineCounts[i]);
        }
      });
}

TEST(K7RAnnotationCopy, Text) {
  CheckCopyOutlivesSource<K7RDrwText>(FillText, CopyDrwText, [](const K7RDrwText& copy, const K7RDrwText& source) {
    ExpectSameTextProperties(copy.textProperties, source.textProperties);
    ExpectSameViewSet(copy.viewSet, source.viewSet);
    ExpectSameTexts(copy.lines, copy.lineCount, source.lines, source.lineCount);
  });
}

TEST(K7RAnnotationCopy, DefaultAnnotationsCopyAsDefaults) {
  // The source is a temporary that is destroyed at the end of this statement, so the checks below
  // already run on a copy without its source.
  auto text = CopyDrwText(K7RDrwText());
  EXPECT_EQ(text->lineCount, 0);
  EXPECT_EQ(text->lines, nullptr);
  EXPECT_EQ(text->textProperties.fontName, nullptr);
  EXPECT_EQ(text->viewSet.leaders.leaderArray, nullptr);

  auto target = CopyDrwDatumTarget(K7RDrwDatumTarget());
  // The defaults checked from here on include values other than zero, so a copy that began from
  // cleared memory and skipped such a field would fail.
  EXPECT_EQ(target->targetType, 2);
  EXPECT_EQ(target->nonSemantic.GetSymbolType(), K7R_DATUMTARGET_NOSYMBOL);
  EXPECT_EQ(target->datumLabel, nullptr);

  auto roughness = CopyDrwRoughness(K7RDrwRoughness());
  EXPECT_EQ(roughness->viewSet.anchorPosition, 5);
  EXPECT_EQ(roughness->viewSet.leaderFlag, 0);

  auto note = CopyDrwFlagNote(K7RDrwFlagNote());
  EXPECT_EQ(note->textProperties.frameType, 7);
  for (const char* link : note->links) EXPECT_EQ(link, nullptr);
}

// Negative counts, and null arrays with a positive count, copy as empty;
// nothing is read through null or past a count.
TEST(K7RAnnotationCopy, NegativeCountsAndNullArraysCopyAsEmpty) {
  K7RDrwText text;
  // The copy brings count and array back into agreement: 4 with a null array becomes 0, so code
  // that loops over the copy by its count never reaches the null array.
  text.lineCount = 4;  // no array
  auto textCopy = CopyDrwText(text);
  EXPECT_EQ(textCopy->lineCount, 0);
  EXPECT_EQ(textCopy->lines, nullptr);

  text.lineCount = -3;
  text.lines = HostTexts({{"unread", 0}});
  textCopy = CopyDrwText(text);
  EXPECT_EQ(textCopy->lineCount, 0);
  EXPECT_EQ(textCopy->lines, nullptr);
  text.lineCount = 1;  // so the source frees its text

  K7RDrwGeometricalTolerance tolerance;
  tolerance.toleranceRowCount = 3;  // no rows
  tolerance.upperTextLineCount = -1;
  tolerance.upperTextLines = HostTexts({{"unread", 0}});
  tolerance.viewSet.leaders.leaderCount = 5;  // no leaders
  auto toleranceCopy = CopyDrwGeometricalTolerance(tolerance);
  EXPECT_EQ(toleranceCopy->toleranceRowCount, 0);
  EXPECT_EQ(toleranceCopy->toleranceRows, nullptr);
  EXPECT_EQ(toleranceCopy->upperTextLineCount, 0);
  EXPECT_EQ(toleranceCopy->upperTextLines, nullptr);
  EXPECT_EQ(toleranceCopy->viewSet.leaders.leaderCount, 0);
  EXPECT_EQ(toleranceCopy->viewSet.leaders.leaderArray, nullptr);
  // Set back to 1 so that the destructor frees the entry's text. The counts 3 and 5 stay as they
  // are, so the destructor also meets positive counts with null arrays.
  tolerance.upperTextLineCount = 1;

  K7RDrwRoughness roughness;
  roughness.fieldLineCounts[7] = 2;  // no array
  // A negative count beside a real array; field 7 above is the reverse, a positive count without
  // an array. Both have to come out as 0 and null.
  roughness.fieldLineCounts[3] = -8;
  roughness.fieldLines[3] = HostTexts({{"unread", 0}});
  auto roughnessCopy = CopyDrwRoughness(roughness);
  EXPECT_EQ(roughnessCopy->fieldLineCounts[7], 0);
  EXPECT_EQ(roughnessCopy->fieldLines[7], nullptr);
  EXPECT_EQ(roughnessCopy->fieldLineCounts[3], 0);
  EXPECT_EQ(roughnessCopy->fieldLines[3], nullptr);
  roughness.fieldLineCounts[3] = 1;

  K7RDrwFlagNote note;
  // More links than there are slots: the copied count is cut from 400 to 49, so a loop over the
  // copied links stays inside the array.
  note.linkCount = 400;
  note.nameLineCount = 2;  // no array
  auto noteCopy = CopyDrwFlagNote(note);
  EXPECT_EQ(noteCopy->linkCount, K7RDrwFlagNote::kLinkSlots);
  EXPECT_EQ(noteCopy->nameLineCount, 0);
  EXPECT_EQ(noteCopy->nameLines, nullptr);
  // The lower limit: a negative link count is copied as 0.
  note.linkCount = -4;
  EXPECT_EQ(CopyDrwFlagNote(note)->linkCount, 0);
}

TEST(K7RAnnotationCopy, LeaderArraysMissingOrWithBadCountsCopyAsEmpty) {
  K7RDrwDatumElement element;
  element.viewSet.leaders.leaderCount = 3;
  element.viewSet.leaders.leaderArray = new K7RLeader[3];
  K7RLeader* leaders = element.viewSet.leaders.leaderArray;
  // Points with one coordinate array missing: both share the count.
  leaders[0].pointCount = 2;
  // secondCoordinates stays null, so the copy cannot keep a pointCount of 2 that would hold for
  // both arrays. It drops the two values of this array as well and sets the count to 0.
  leaders[0].firstCoordinates = HostDoubles(2, 1.0);
  // Second points and nested leaders with counts but no arrays.
  leaders[1].secondCount = 3;
  leaders[1].nestedLeaderCount = 2;
  // Negative counts with arrays.
  leaders[2].pointCount = -1;
  leaders[2].firstCoordinates = HostDoubles(1, 0.0);
  leaders[2].secondCoordinates = HostDoubles(1, 0.0);
  leaders[2].secondCount = -2;
  leaders[2].secondPoints = HostDoubles(1, 0.0);
  leaders[2].nestedLeaderCount = -1;
  leaders[2].nestedLeaders = new K7RLeader[1];
  leaders[2].fourthValue = 12;

  auto copy = CopyDrwDatumElement(element);
  // The list itself is valid, so all three leaders must arrive; just the faulty arrays inside them
  // are emptied.
  ASSERT_EQ(copy->viewSet.leaders.leaderCount, 3);
  const K7RLeader* copied = copy->viewSet.leaders.leaderArray;
  ASSERT_NE(copied, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copied[i].pointCount, 0) << i;
    EXPECT_EQ(copied[i].firstCoordinates, nullptr) << i;
    EXPECT_EQ(copied[i].secondCoordinates, nullptr) << i;
    EXPECT_EQ(copied[i].secondCount, 0) << i;
    EXPECT_EQ(copied[i].secondPoints, nullptr) << i;
    EXPECT_EQ(copied[i].nestedLeaderCount, 0) << i;
    EXPECT_EQ(copied[i].nestedLeaders, nullptr) << i;
  }
  // A leader with unusable arrays still keeps its plain values.
  EXPECT_EQ(copied[2].fourthValue, 12);
}

// A leader list that contains itself is copied to a bounded depth instead of
// recursing without end.
TEST(K7RAnnotationCopy, CyclicNestedLeadersStopAtABoundedDepth) {
  auto* cycle = new K7RLeader[1];
  cycle[0].nestedLeaderCount = 1;
  // The array's element names the array itself as its nested list, so following nestedLeaders
  // never comes to an end.
  cycle[0].nestedLeaders = cycle;
  cycle[0].fourthValue = 5;
  K7RLeader* copy = nullptr;
  int copyCount = 0;
  // Target and count are passed by reference and replaced. They start as null and 0, so there is
  // nothing to release first.
  CopyLeaders(cycle, 1, copy, copyCount);
  cycle[0].nestedLeaders = nullptr;  // the host's cycle is undone before it is destroyed
  // The copy is examined after the source is gone, so it must not point back into the cycle.
  delete[] cycle;

  ASSERT_EQ(copyCount, 1);
  int depth = 0;
  // Follows the first element of each nested list down to the null that ends the copied chain.
  for (const K7RLeader* level = copy; level != nullptr; level = level->nestedLeaders) {
    EXPECT_EQ(level->fourthValue, 5);
    ++depth;
    // Stops the walk if the copy has itself become a cycle or is far deeper than expected. An
    // exact depth is not demanded, only one from 2 to 99.
    ASSERT_LT(depth, 100);
  }
  // At least two levels are required, so that dropping nested leaders altogether does not pass as
  // a bounded copy.
  EXPECT_GT(depth, 1);
  delete[] copy;
}

// The building blocks replace what the target holds, and a target may be its
// own source.
TEST(K7RAnnotationCopy, BuildingBlocksReplaceTheTarget) {
  K7RDrwText text;
  FillText(text);
  // Source and target are the same array. If the old entries were released before they had been
  // read, the texts checked below would be lost.
  CopyTexts(text.lines, text.lineCount, text.lines, text.lineCount);
  ASSERT_EQ(text.lineCount, 3);
  EXPECT_STREQ(text.lines[1].text, "second");
  EXPECT_EQ(text.lines[1].symbolFlag, 1);

  K7RTextProperties properties;
  FillTextProperties(properties);
  CopyTextProperties(properties, properties);
  EXPECT_STREQ(properties.fontName, "SSS1");
  K7RTextProperties other;
  // The target already owns a string, which the copy must free when it takes the new name;
  // otherwise the block would leak.
  other.fontName = HostText("replaced");
  CopyTextProperties(properties, other);
  ExpectSameTextProperties(other, properties);

  K7RViewSet viewSet;
  FillViewSet(viewSet);
  CopyViewSet(viewSet, viewSet);
  ASSERT_EQ(viewSet.leaders.leaderCount, 2);
  // Follows the numbers from FillViewSet: the first leader has base 1.0, its nested leader base
  // 101.0, and index 2 adds 2, which gives 103.0.
  EXPECT_EQ(viewSet.leaders.leaderArray[0].nestedLeaders[0].firstCoordinates[2], 103.0);
  K7RViewSet placementOnly;
  FillViewSet(placementOnly);
  // With false as the last argument the placement is copied without leaders. The two leaders the
  // target had are removed, not kept.
  CopyViewSet(viewSet, placementOnly, false);
  EXPECT_EQ(placementOnly.leaders.leaderCount, 0);
  EXPECT_EQ(placementOnly.leaders.leaderArray, nullptr);
  EXPECT_EQ(placementOnly.anchorPosition, 6);
  // The last plane value of FillViewSet, 0.5 * 8 = 4.0.
  EXPECT_EQ(placementOnly.viewPlane[8], 4.0);

  K7RToleranceDetails row;
  FillToleranceRow(row, 2);
  K7RToleranceDetails rowCopy;
  // Filled first with another type and its own texts, so the copy has to release these arrays and
  // replace the 8 by 2.
  FillToleranceRow(rowCopy, 8);
  CopyToleranceDetails(row, rowCopy);
  EXPECT_EQ(rowCopy.toleranceType, 2);
  // Slot 2 is the one with two entries, the second without a text, so this covers both the count
  // and a null entry.
  ExpectSameTexts(rowCopy.referenceLines[2], rowCopy.referenceLineCounts[2], row.referenceLines[2],
                  row.referenceLineCounts[2]);
}
