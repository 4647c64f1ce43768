/*
 * Copies annotations field by field, duplicating the strings and arrays they point to. The six
 * CopyDrw functions create a new object and fill it through the shared building blocks for texts,
 * text properties, leaders and tolerance rows. Blocks that replace an array build the new one
 * first, under an owner that frees it on an exception, and release the target's old one last; that
 * order lets source and target be the same. Leader copying recurses between FillLeader and
 * CopyLeaderArray, and a depth limit and a shared budget end it on cyclic lists.
 */
#include "core/data/AnnotationDeepCopy.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/K7RAnnotation.h"

// Null and empty stay distinct: null gives null, while an empty text gives a one-byte copy holding
// just the terminator.
char* DuplicateText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text, size);
  return copy;
}

namespace {

// Top-level leaders are depth 0 and depth 32 is still copied. A leader that lists itself as its
// one nested leader thus becomes a chain of 33, the last without nested leaders.
constexpr int kMaxLeaderDepth = 32;
constexpr long kMaxLeaders = 1L << 20;

// A malloc'ed copy of count doubles (count above 0).
double* CopyDoubles(const double* values, std::size_t count) {
  // Without this test the product could wrap to a small allocation that the memcpy then overruns.
  if (count > SIZE_MAX / sizeof(double)) throw std::bad_alloc();
  auto* copy = static_cast<double*>(std::malloc(count * sizeof(double)));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, values, count * sizeof(double));
  return copy;
}

// Replaces an owned string by a duplicate; the duplicate is made first, so the
// field may be its own source.
void ReplaceText(char*& field, const char* text) {
  char* copy = DuplicateText(text);
  std::free(field);
  field = copy;
}

// A text array under construction: released whole if the copy fails midway.
struct TextArray {
  K7RText* lines = nullptr;
  int count = 0;

  TextArray() = default;
  // Two owners of the same lines would free them twice, so copying is ruled out.
  TextArray(const TextArray&) = delete;
  TextArray& operator=(const TextArray&) = delete;
  // The texts go first because their pointers live in the array. The loop covers the full count
  // even after a failure midway, so it relies on a new K7RText starting with a null text.
  ~TextArray() {
    if (lines == nullptr) return;
    for (int i = 0; i < count; ++i) std::free(lines[i].text);
    delete[] lines;
  }
};

// How many more leaders one copy may make, nested ones included.
struct LeaderBudget {
  // One object is passed by reference through a whole recursion, so sibling and nested arrays draw
  // on the same amount. Depth alone would not do: a cyclic list with several leaders per level
  // multiplies at each step down.
  long remaining = kMaxLeaders;
};

// Declared ahead because FillLeader and CopyLeaderArray call each other.
std::unique_ptr<K7RLeader[]> CopyLeaderArray(const K7RLeader* source, int count, int depth,
                                             LeaderBudget& budget, int& copied);

// Fills a default leader from source. Each array is stored as soon as it is
// made, so the leader's destructor releases it should a later one fail.
void FillLeader(const K7RLeader& source, K7RLeader& target, int depth, LeaderBudget& budget) {
  target.fourthValue = source.fourthValue;
  // The count is set after both arrays exist, so it never promises points that a failed allocation
  // left out.
  if (source.pointCount > 0 && source.firstCoordinates != nullptr && source.secondCoordinates != nullptr) {
    const auto n = static_cast<std::size_t>(source.pointCount);
    target.firstCoordinates = CopyDoubles(source.firstCoordinates, n);
    target.secondCoordinates = CopyDoubles(source.secondCoordinates, n);
    target.pointCount = source.pointCount;
  }
  if (source.secondCount > 0 && source.secondPoints != nullptr) {
    // Two doubles per point: a secondCount of 3 copies 6 values.
    target.secondPoints = CopyDoubles(source.secondPoints, 2 * static_cast<std::size_t>(source.secondCount));
    target.secondCount = source.secondCount;
  }
  int nested = 0;
  // The count stored is the one reported back, not the source's, so a nested list refused by a
  // limit ends as null with 0.
  auto leaders = CopyLeaderArray(source.nestedLeaders, source.nestedLeaderCount, depth + 1, budget, nested);
  target.nestedLeaders = leaders.release();
  target.nestedLeaderCount = nested;
}

std::unique_ptr<K7RLeader[]> CopyLeaderArray(const K7RLeader* source, int count, int depth,
                                             LeaderBudget& budget, int& copied) {
  copied = 0;
  // An array over a limit is dropped whole, not cut short. If 1,000,000 leaders have been taken
  // from the budget, 48,576 remain, and a nested array of 50,000 copies as none.
  if (source == nullptr || count <= 0 || depth > kMaxLeaderDepth || count > budget.remaining) return nullptr;
  // Charged before the recursion, so that nested arrays see what is left after this one.
  budget.remaining -= count;
  auto leaders = std::make_unique<K7RLeader[]>(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) FillLeader(source[i], leaders[i], depth, budget);
  copied = count;
  return leaders;
}

// count rows, each with its texts, in place of the target's rows.
void CopyRows(const K7RToleranceDetails* source, int count, K7RToleranceDetails*& target, int& targetCount) {
  // The rows are built aside, so an exception leaves the target as it was, and the old rows can
  // still be read if they are the source.
  std::unique_ptr<K7RToleranceDetails[]> rows;
  int copied = 0;
  if (source != nullptr && count > 0) {
    rows = std::make_unique<K7RToleranceDetails[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) CopyToleranceDetails(source[i], rows[i]);
    copied = count;
  }
  delete[] target;
  target = rows.release();
  targetCount = copied;
}

}  // namespace

// targetCount must be the true length of the array in target, since it decides how many old texts
// are freed.
void CopyTexts(const K7RText* source, int count, K7RText*& target, int& targetCount) {
  TextArray copy;
  if (source != nullptr && count > 0) {
    copy.lines = new K7RText[static_cast<std::size_t>(count)];
    // Set before the loop so that the destructor also frees the texts already made if a later
    // duplicate throws.
    copy.count = count;
    for (int i = 0; i < count; ++i) {
      copy.lines[i].symbolFlag = source[i].symbolFlag;
      copy.lines[i].text = DuplicateText(source[i].text);
    }
  }
  // The old array goes only now, so target may be the source itself.
  TextArray old;
  // The old array is handed to a TextArray, whose destructor frees its texts and then the array on
  // return.
  old.lines = target;
  old.count = targetCount;
  target = copy.lines;
  targetCount = copy.count;
  // The target owns the new lines from here on; clearing the pointer stops the destructor of copy
  // from freeing them.
  copy.lines = nullptr;
  copy.count = 0;
}

void CopyTextProperties(const K7RTextProperties& source, K7RTextProperties& target) {
  // The one step here that can throw comes first, so a failure leaves the target's properties
  // unchanged.
  ReplaceText(target.fontName, source.fontName);
  target.bold = source.bold;
  target.italic = source.italic;
  target.underline = source.underline;
  target.textRed = source.textRed;
  target.textGreen = source.textGreen;
  target.textBlue = source.textBlue;
  target.characterHeight = source.characterHeight;
  target.frameType = source.frameType;
  target.frameRed = source.frameRed;
  target.frameGreen = source.frameGreen;
  target.frameBlue = source.frameBlue;
}

// Each call starts with a full budget. The old leaders are deleted after the copy is complete,
// since they may be the source.
void CopyLeaders(const K7RLeader* source, int count, K7RLeader*& target, int& targetCount) {
  LeaderBudget budget;
  int copied = 0;
  auto leaders = CopyLeaderArray(source, count, 0, budget, copied);
  delete[] target;
  target = leaders.release();
  targetCount = copied;
}

void CopyViewSet(const K7RViewSet& source, K7RViewSet& target, bool withLeaders) {
  if (withLeaders) {
    CopyLeaders(source.leaders.leaderArray, source.leaders.leaderCount, target.leaders.leaderArray,
                target.leaders.leaderCount);
  } else {
    // A null source copies as empty, which releases the target's leaders and sets its count to 0.
    CopyLeaders(nullptr, 0, target.leaders.leaderArray, target.leaders.leaderCount);
  }
  // memmove, because source and target may be the same object and memcpy does not allow overlap.
  std::memmove(target.viewPlane, source.viewPlane, sizeof(target.viewPlane));
  std::memmove(target.leaderPosition, source.leaderPosition, sizeof(target.leaderPosition));
  target.shiftDistance = source.shiftDistance;
  std::memmove(target.annotationPosition, source.annotationPosition, sizeof(target.annotationPosition));
  target.anchorPosition = source.anchorPosition;
  // Copied as it is, even when the leaders were left out, so the flag alone does not show that the
  // copy has leaders.
  target.leaderFlag = source.leaderFlag;
  target.parallelToScreen = source.parallelToScreen;
}

// The four arrays are replaced one after another. If one throws, the earlier ones are already new
// and the later ones still old, but each pointer still matches its count.
void CopyToleranceDetails(const K7RToleranceDetails& source, K7RToleranceDetails& target) {
  target.toleranceType = source.toleranceType;
  CopyTexts(source.valueLines, source.valueLineCount, target.valueLines, target.valueLineCount);
  for (int i = 0; i < 3; ++i) {
    CopyTexts(source.referenceLines[i], source.referenceLineCounts[i], target.referenceLines[i],
              target.referenceLineCounts[i]);
  }
}

// The annotation is held by a unique_ptr while it is filled, so a failure midway destroys it
// together with the parts it has received.
std::unique_ptr<K7RDrwDatumElement> CopyDrwDatumElement(const K7RDrwDatumElement& source) {
  auto copy = std::make_unique<K7RDrwDatumElement>();
  copy->datumLabel = DuplicateText(source.datumLabel);
  CopyTextProperties(source.textProperties, copy->textProperties);
  CopyViewSet(source.viewSet, copy->viewSet);
  return copy;
}

std::unique_ptr<K7RDrwDatumTarget> CopyDrwDatumTarget(const K7RDrwDatumTarget& source) {
  auto copy = std::make_unique<K7RDrwDatumTarget>();
  copy->semantic = source.semantic;
  // nonSemantic is copied by field because upperText needs its own duplicate; assigning the whole
  // would leave two objects with one pointer.
  copy->nonSemantic.upperText = DuplicateText(source.nonSemantic.upperText);
  copy->nonSemantic.hasDiameter = source.nonSemantic.hasDiameter;
  copy->nonSemantic.symbolType = source.nonSemantic.symbolType;
  copy->targetType = source.targetType;
  copy->datumLabel = DuplicateText(source.datumLabel);
  CopyTextProperties(source.textProperties, copy->textProperties);
  CopyViewSet(source.viewSet, copy->viewSet);
  return copy;
}

std::unique_ptr<K7RDrwFlagNote> CopyDrwFlagNote(const K7RDrwFlagNote& source) {
  auto copy = std::make_unique<K7RDrwFlagNote>();
  CopyTextProperties(source.textProperties, copy->textProperties);
  CopyViewSet(source.viewSet, copy->viewSet);
  copy->hiddenText = DuplicateText(source.hiddenText);
  int links = source.linkCount;
  // Brings the count into the range of the slots: -3 becomes 0 and 60 becomes 49.
  if (links < 0) links = 0;
  if (links > K7RDrwFlagNote::kLinkSlots) links = K7RDrwFlagNote::kLinkSlots;
  copy->linkCount = links;
  // Runs over the slots, not the count, so a text beyond linkCount is kept too and an empty slot
  // stays null.
  for (int i = 0; i < K7RDrwFlagNote::kLinkSlots; ++i) copy->links[i] = DuplicateText(source.links[i]);
  CopyTexts(source.nameLines, source.nameLineCount, copy->nameLines, copy->nameLineCount);
  return copy;
}

std::unique_ptr<K7RDrwGeometricalTolerance> CopyDrwGeometricalTolerance(
    const K7RDrwGeometricalTolerance& source) {
  auto copy = std::make_unique<K7RDrwGeometricalTolerance>();
  CopyViewSet(source.viewSet, copy->viewSet);
  // Goes through CopyToleranceDetails for each row, so value and reference texts are duplicated
  // along with the rows.
  CopyRows(source.toleranceRows, source.toleranceRowCount, copy->toleranceRows, copy->toleranceRowCount);
  CopyTextProperties(source.textProperties, copy->textProperties);
  CopyTexts(source.upperTextLines, source.upperTextLineCount, copy->upperTextLines, copy->upperTextLineCount);
  CopyTexts(source.lowerTextLines, source.lowerTextLineCount, copy->lowerTextLines, copy->lowerTextLineCount);
  return copy;
}

std::unique_ptr<K7RDrwRoughness> CopyDrwRoughness(const K7RDrwRoughness& source) {
  auto copy = std::make_unique<K7RDrwRoughness>();
  CopyTextProperties(source.textProperties, copy->textProperties);
  CopyViewSet(source.viewSet, copy->viewSet);
  copy->surfaceLay = source.surfaceLay;
  copy->roughnessContact = source.roughnessContact;
  copy->roughnessType = source.roughnessType;
  for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
    // Each field has its own line count, so one without lines copies as null with 0 and leaves the
    // others unaffected.
    CopyTexts(source.fieldLines[i], source.fieldLineCounts[i], copy->fieldLines[i], copy->fieldLineCounts[i]);
  }
  return copy;
}

std::unique_ptr<K7RDrwText> CopyDrwText(const K7RDrwText& source) {
  auto copy = std::make_unique<K7RDrwText>();
  CopyTextProperties(source.textProperties, copy->textProperties);
  CopyViewSet(source.viewSet, copy->viewSet);
  // Lines keep their order and symbol flags; a source without lines gives null with a count of 0.
  CopyTexts(source.lines, source.lineCount, copy->lines, copy->lineCount);
  return copy;
}
