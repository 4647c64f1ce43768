// The annotation intake: the checks every host annotation passes before it is
// written, and the writer's deep copy of it. Every refusal comes before the
// first change, so a refused annotation leaves the caller's object and the
// destination as they were.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "core/data/AnnotationDeepCopy.h"
#include "core/document/CatiaV5File.h"

namespace catv5::annotations {
namespace {

constexpr int kMaxDatumLeaders = 32;
constexpr int kMaxDatumLeaderPoints = 15;
constexpr int kMaxLeaderDepth = 32;
constexpr long kMaxLeaderTotal = 1L << 20;
constexpr int kMaxAnchorPosition = 8;
constexpr double kDefaultCharacterHeight = 0.2;

bool ChannelOk(int value) { return value >= 0 && value <= 255; }

bool TextColourOk(const K7RTextProperties& properties) {
  return ChannelOk(properties.textBlue) && ChannelOk(properties.textGreen) && ChannelOk(properties.textRed);
}

// A text written with a one-byte length must stay below 254 bytes.
bool ShortTextOk(const char* text) { return text == nullptr || std::strlen(text) < kMaxShortTextLength; }

// Whether the copy can follow the leader tree: every positive count has its
// array, nesting stays within 32 levels and the tree within a million leaders.
bool LeaderTreeOk(const K7RLeader* leaders, int count, int depth, long& budget) {
  if (count <= 0) return true;
  if (leaders == nullptr || depth > kMaxLeaderDepth || count > budget) return false;
  budget -= count;
  for (int i = 0; i < count; ++i) {
    const K7RLeader& leader = leaders[i];
    if (leader.pointCount > 0 && (leader.firstCoordinates == nullptr || leader.secondCoordinates == nullptr)) {
      return false;
    }
    if (leader.secondCount > 0 && leader.secondPoints == nullptr) return false;
    if (!LeaderTreeOk(leader.nestedLeaders, leader.nestedLeaderCount, depth + 1, budget)) return false;
  }
  return true;
}

bool LeaderTreeOk(const K7RViewSet& viewSet) {
  long budget = kMaxLeaderTotal;
  return LeaderTreeOk(viewSet.leaders.leaderArray, viewSet.leaders.leaderCount, 1, budget);
}

// The short test: a positive count needs its array.
bool ShortLeaderTestOk(const K7RViewSet& viewSet) {
  return viewSet.leaders.leaderCount <= 0 || viewSet.leaders.leaderArray != nullptr;
}

// The full test of the datum kinds: at most 32 leaders, each with fewer than
// 16 points, no gaps and no nested leaders.
bool FullLeaderTestOk(const K7RViewSet& viewSet) {
  const K7RLeaderMultiple& leaders = viewSet.leaders;
  if (leaders.leaderCount <= 0) return true;
  if (leaders.leaderArray == nullptr || leaders.leaderCount > kMaxDatumLeaders) return false;
  for (int i = 0; i < leaders.leaderCount; ++i) {
    const K7RLeader& leader = leaders.leaderArray[i];
    if (leader.pointCount > kMaxDatumLeaderPoints || leader.secondCount > 0 || leader.nestedLeaderCount > 0) {
      return false;
    }
  }
  return true;
}

void BlankTexts(K7RText* lines, int count, bool lineFeedToo) {
  if (lines == nullptr) return;
  for (int i = 0; i < count; ++i) BlankControlCharacters(lines[i].text, lineFeedToo);
}

// Lines without a string become empty strings (the copies the writers read).
void FillMissingTexts(K7RText* lines, int count) {
  if (lines == nullptr) return;
  for (int i = 0; i < count; ++i) {
    if (lines[i].text == nullptr) lines[i].text = DuplicateText("");
  }
}

// The parts every copy takes; the height and leaders as the kind asks.
void CopyCommon(const K7RTextProperties& sourceText, const K7RViewSet& sourceView, K7RTextProperties& targetText,
                K7RViewSet& targetView, bool withLeaders, bool defaultHeight) {
  CopyTextProperties(sourceText, targetText);
  if (defaultHeight && targetText.characterHeight <= 0.0) targetText.characterHeight = kDefaultCharacterHeight;
  CopyViewSet(sourceView, targetView, withLeaders);
  if (targetView.anchorPosition < 0 || targetView.anchorPosition > kMaxAnchorPosition) {
    targetView.anchorPosition = kDefaultAnchorPosition;
  }
}

// The destination object: the caller's, or a new one stored there at the end.
template <typename T>
class Destination {
 public:
  explicit Destination(T*& slot) : slot_(slot) {
    if (slot_ == nullptr) owned_ = std::make_unique<T>();
  }
  T& Get() { return owned_ ? *owned_ : *slot_; }
  void Commit() {
    if (owned_) slot_ = owned_.release();
  }

 private:
  T*& slot_;
  std::unique_ptr<T> owned_;
};

void FillDatumElement(const K7RDrwDatumElement& source, K7RDrwDatumElement& target) {
  char* label = DuplicateText(source.datumLabel);
  std::free(target.datumLabel);
  target.datumLabel = label;
  CopyCommon(source.textProperties, source.viewSet, target.textProperties, target.viewSet, true, false);
}

int CheckDatumElement(const K7RDrwDatumElement* source) {
  if (source == nullptr) return kCodeDatumElementLabel;
  if (!TextColourOk(source->textProperties)) return kCodeColour;
  if (source->datumLabel == nullptr) return kCodeDatumElementLabel;
  return 0;
}

// The checks after the specified ones: lengths and the leader tree.
int CheckDatumElementRest(const K7RDrwDatumElement& source) {
  if (!FullLeaderTestOk(source.viewSet)) return kCodeLeader;
  if (!LeaderTreeOk(source.viewSet)) return kCodeLeader;
  if (!ShortTextOk(source.datumLabel) || !ShortTextOk(source.textProperties.fontName)) {
    return kCodeDatumElementLabel;
  }
  return 0;
}

}  // namespace

void BlankControlCharacters(char* text, bool lineFeedToo) {
  if (text == nullptr) return;
  for (char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '\t':
      case '\a':
      case '\b':
      case '\f':
      case '\r':
      case '\v':
        *c = ' ';
        break;
      case '\n':
        if (lineFeedToo) *c = ' ';
        break;
      default:
        break;
    }
  }
}

}  // namespace catv5::annotations

using namespace catv5::annotations;

int CCatiaV5File::CopyLeaders(K7RLeader*& destination, const K7RLeader* source, int count) {
  long budget = kMaxLeaderTotal;
  if (!LeaderTreeOk(source, count, 1, budget)) return kCodeLeader;
  K7RLeader* copy = nullptr;
  int copied = 0;
  ::CopyLeaders(source, count, copy, copied);
  destination = copy;
  return 0;
}

int CCatiaV5File::CheckAndCopyDatumElement(K7RDrwDatumElement*& source, K7RDrwDatumElement*& destination,
                                           int skipLabelCheck) {
  if (const int code = CheckDatumElement(source)) return code;
  if (skipLabelCheck == 0 && m_datumLabelMap.find(std::string_view(source->datumLabel)) != m_datumLabelMap.end()) {
    return kCodeDatumElementLabelUsed;
  }
  if (const int code = CheckDatumElementRest(*source)) return code;
  Destination<K7RDrwDatumElement> target(destination);
  FillDatumElement(*source, target.Get());
  target.Commit();
  return 0;
}

int CCatiaV5File::CheckAndCopyProductDatumElement(K7RDrwDatumElement*& source, K7RDrwDatumElement*& destination) {
  if (const int code = CheckDatumElement(source)) return code;
  if (const int code = CheckDatumElementRest(*source)) return code;
  Destination<K7RDrwDatumElement> target(destination);
  FillDatumElement(*source, target.Get());
  target.Commit();
  return 0;
}

int CCatiaV5File::CheckAndCopyDatumTarget(K7RDrwDatumTarget*& source, K7RDrwDatumTarget*& destination) {
  if (source == nullptr) return kCodeDatumTarget;
  if (!TextColourOk(source->textProperties)) return kCodeColour;
  if (!FullLeaderTestOk(source->viewSet) || !LeaderTreeOk(source->viewSet)) return kCodeLeader;
  if (source->targetType != 1 && source->targetType != 2) return kCodeDatumTarget;
  if (!ShortTextOk(source->datumLabel) || !ShortTextOk(source->nonSemantic.upperText) ||
      !ShortTextOk(source->textProperties.fontName)) {
    return kCodeDatumTarget;
  }

  Destination<K7RDrwDatumTarget> slot(destination);
  K7RDrwDatumTarget& target = slot.Get();
  target.semantic = source->semantic;
  target.targetType = source->targetType;
  char* label = DuplicateText(source->datumLabel);
  std::free(target.datumLabel);
  target.datumLabel = label;
  char* upper = DuplicateText(source->nonSemantic.upperText);
  std::free(target.nonSemantic.upperText);
  target.nonSemantic.upperText = upper;
  const int symbol = static_cast<int>(source->nonSemantic.symbolType);
  if (symbol == K7R_DATUMTARGET_NOSYMBOL) {
    const bool diameter = source->nonSemantic.hasDiameter == 1;
    target.nonSemantic.symbolType = static_cast<K7RDrwDatumTargetSymbolType>(diameter ? 1 : 0);
    target.nonSemantic.hasDiameter = diameter ? 1 : 0;
  } else {
    target.nonSemantic.symbolType = source->nonSemantic.symbolType;
    target.nonSemantic.hasDiameter = symbol == K7R_DATUMTARGET_DIAMETER ? 1 : 0;
  }
  CopyCommon(source->textProperties, source->viewSet, target.textProperties, target.viewSet, true, false);
  slot.Commit();
  return 0;
}

int CCatiaV5File::CheckAndCopyFlagNote(K7RDrwFlagNote*& source, K7RDrwFlagNote*& destination) {
  if (source == nullptr) return kCodeFlagNote;
  if (!TextColourOk(source->textProperties)) return kCodeColour;
  if (!ShortLeaderTestOk(source->viewSet) || !LeaderTreeOk(source->viewSet)) return kCodeLeader;
  if (source->linkCount < 0 || source->linkCount > K7RDrwFlagNote::kLinkSlots) return kCodeFlagNote;
  if (!ShortTextOk(source->textProperties.fontName)) return kCodeFlagNote;

  Destination<K7RDrwFlagNote> slot(destination);
  K7RDrwFlagNote& target = slot.Get();
  CopyCommon(source->textProperties, source->viewSet, target.textProperties, target.viewSet, true, true);
  char* hidden = DuplicateText(source->hiddenText);
  std::free(target.hiddenText);
  target.hiddenText = hidden;
  BlankControlCharacters(target.hiddenText, false);
  target.linkCount = source->linkCount;
  for (int i = 0; i < K7RDrwFlagNote::kLinkSlots; ++i) {
    char* link = i < source->linkCount ? DuplicateText(source->links[i]) : nullptr;
    std::free(target.links[i]);
    target.links[i] = link;
  }
  CopyTexts(source->nameLines, source->nameLineCount, target.nameLines, target.nameLineCount);
  FillMissingTexts(target.nameLines, target.nameLineCount);
  BlankTexts(target.nameLines, target.nameLineCount, true);
  slot.Commit();
  return 0;
}

int CCatiaV5File::CheckAndCopyGeometricalTolerance(K7RDrwGeometricalTolerance*& source,
                                                   K7RDrwGeometricalTolerance*& destination) {
  if (source == nullptr) return kCodeTolerance;
  if (source->toleranceRows != nullptr && source->toleranceRowCount >= 1 &&
      source->toleranceRows[0].toleranceType == 0) {
    return kCodeToleranceType;
  }
  // Rows counted but not given are no rows.
  if (source->toleranceRowCount < 1 || source->toleranceRows == nullptr) return kCodeToleranceRows;
  if (!TextColourOk(source->textProperties)) return kCodeColour;
  if (!ShortLeaderTestOk(source->viewSet) || !LeaderTreeOk(source->viewSet)) return kCodeLeader;
  if (!ShortTextOk(source->textProperties.fontName)) return kCodeTolerance;

  // The caller's own texts lose their control characters.
  BlankTexts(source->upperTextLines, source->upperTextLineCount, true);
  BlankTexts(source->lowerTextLines, source->lowerTextLineCount, true);
  for (int i = 0; i < source->toleranceRowCount; ++i) {
    K7RToleranceDetails& row = source->toleranceRows[i];
    BlankTexts(row.valueLines, row.valueLineCount, true);
    for (int k = 0; k < 3; ++k) BlankTexts(row.referenceLines[k], row.referenceLineCounts[k], true);
  }

  Destination<K7RDrwGeometricalTolerance> slot(destination);
  K7RDrwGeometricalTolerance& target = slot.Get();
  CopyCommon(source->textProperties, source->viewSet, target.textProperties, target.viewSet, true, true);
  CopyTexts(source->upperTextLines, source->upperTextLineCount, target.upperTextLines, target.upperTextLineCount);
  CopyTexts(source->lowerTextLines, source->lowerTextLineCount, target.lowerTextLines, target.lowerTextLineCount);
  FillMissingTexts(target.upperTextLines, target.upperTextLineCount);
  FillMissingTexts(target.lowerTextLines, target.lowerTextLineCount);
  auto rows = std::make_unique<K7RToleranceDetails[]>(static_cast<std::size_t>(source->toleranceRowCount));
  for (int i = 0; i < source->toleranceRowCount; ++i) {
    CopyToleranceDetails(source->toleranceRows[i], rows[i]);
    FillMissingTexts(rows[i].valueLines, rows[i].valueLineCount);
    for (int k = 0; k < 3; ++k) FillMissingTexts(rows[i].referenceLines[k], rows[i].referenceLineCounts[k]);
  }
  delete[] target.toleranceRows;
  target.toleranceRows = rows.release();
  target.toleranceRowCount = source->toleranceRowCount;
  slot.Commit();
  return 0;
}

int CCatiaV5File::CheckAndCopyRoughness(K7RDrwRoughness*& source, K7RDrwRoughness*& destination) {
  if (source == nullptr) return kCodeRoughness;
  if (!TextColourOk(source->textProperties)) return kCodeColour;
  if (source->surfaceLay < 1 || source->surfaceLay > 8) return kCodeRoughness;
  if (!ShortTextOk(source->textProperties.fontName)) return kCodeRoughness;

  for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
    BlankTexts(source->fieldLines[i], source->fieldLineCounts[i], true);
  }

  Destination<K7RDrwRoughness> slot(destination);
  K7RDrwRoughness& target = slot.Get();
  CopyCommon(source->textProperties, source->viewSet, target.textProperties, target.viewSet, false, true);
  target.surfaceLay = source->surfaceLay;
  target.roughnessContact = source->roughnessContact;
  target.roughnessType = source->roughnessType;
  for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
    CopyTexts(source->fieldLines[i], source->fieldLineCounts[i], target.fieldLines[i], target.fieldLineCounts[i]);
  }
  slot.Commit();
  return 0;
}

int CCatiaV5File::CheckAndCopyText(K7RDrwText*& source, K7RDrwText*& destination) {
  if (source == nullptr || source->lineCount < 1 || source->lines == nullptr) return kCodeText;
  bool anyString = false;
  bool symbolsOk = true;
  for (int i = 0; i < source->lineCount; ++i) {
    if (source->lines[i].text != nullptr) anyString = true;
    if (source->lines[i].symbolFlag > 2) symbolsOk = false;
  }
  if (!anyString) return kCodeText;
  if (!TextColourOk(source->textProperties)) return kCodeColour;
  if (!ShortLeaderTestOk(source->viewSet) || !LeaderTreeOk(source->viewSet)) return kCodeLeader;
  if (!symbolsOk || !ShortTextOk(source->textProperties.fontName)) return kCodeText;

  if (source->textProperties.characterHeight <= 0.0) source->textProperties.characterHeight = kDefaultCharacterHeight;

  Destination<K7RDrwText> slot(destination);
  K7RDrwText& target = slot.Get();
  CopyCommon(source->textProperties, source->viewSet, target.textProperties, target.viewSet, true, true);
  CopyTexts(source->lines, source->lineCount, target.lines, target.lineCount);
  FillMissingTexts(target.lines, target.lineCount);
  BlankTexts(target.lines, target.lineCount, false);
  slot.Commit();
  return 0;
}
