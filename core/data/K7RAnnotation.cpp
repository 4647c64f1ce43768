#include "catv5/K7RAnnotation.h"

#include "core/data/OwnedFields.h"

namespace {

using catv5::data::FreeOwned;

// Releases the texts of the first count entries, then the array itself. The
// array goes whenever it is there, so a count left at 0 cannot leak it.
void ReleaseTexts(K7RText*& lines, int& count) {
  if (lines != nullptr) {
    for (int i = 0; i < count; ++i) FreeOwned(lines[i].text);
    delete[] lines;
    lines = nullptr;
  }
  count = 0;
}

}  // namespace

K7RText::K7RText() = default;

K7RTextProperties::K7RTextProperties() = default;

// Leaves the text colour unset and the height at 0, as a released record.
K7RTextProperties::~K7RTextProperties() {
  FreeOwned(fontName);
  textRed = textGreen = textBlue = -1;
  characterHeight = 0.0;
}

K7RLeader::K7RLeader() = default;

// Nested leaders release their own arrays through their destructors.
K7RLeader::~K7RLeader() {
  FreeOwned(firstCoordinates);
  FreeOwned(secondCoordinates);
  pointCount = 0;
  FreeOwned(secondPoints);
  secondCount = 0;
  delete[] nestedLeaders;
  nestedLeaders = nullptr;
  nestedLeaderCount = 0;
}

K7RLeaderMultiple::K7RLeaderMultiple() = default;

K7RLeaderMultiple::~K7RLeaderMultiple() {
  delete[] leaderArray;
  leaderArray = nullptr;
  leaderCount = 0;
}

K7RViewSet::K7RViewSet() = default;
K7RViewSet::~K7RViewSet() = default;

K7RDrwDatumElement::K7RDrwDatumElement() { viewSet.anchorPosition = 4; }

K7RDrwDatumElement::~K7RDrwDatumElement() { FreeOwned(datumLabel); }

K7RDrwSemanticDatumTarget::K7RDrwSemanticDatumTarget() = default;

K7RDrwNonSemanticDatumTarget::K7RDrwNonSemanticDatumTarget() = default;

K7RDrwNonSemanticDatumTarget::~K7RDrwNonSemanticDatumTarget() { FreeOwned(upperText); }

K7RDrwDatumTargetSymbolType K7RDrwNonSemanticDatumTarget::GetSymbolType() const { return symbolType; }

void K7RDrwNonSemanticDatumTarget::SetSymbolType(K7RDrwDatumTargetSymbolType symbol) {
  symbolType = symbol;
  hasDiameter = symbol == K7R_DATUMTARGET_DIAMETER ? 1 : 0;
}

K7RDrwDatumTarget::K7RDrwDatumTarget() = default;

K7RDrwDatumTarget::~K7RDrwDatumTarget() { FreeOwned(datumLabel); }

K7RDrwFlagNote::K7RDrwFlagNote() { textProperties.frameType = 7; }

// Every link slot is owned, whatever the link count says.
K7RDrwFlagNote::~K7RDrwFlagNote() {
  FreeOwned(hiddenText);
  for (char*& link : links) FreeOwned(link);
  linkCount = 0;
  ReleaseTexts(nameLines, nameLineCount);
}

K7RToleranceDetails::K7RToleranceDetails() = default;

K7RToleranceDetails::~K7RToleranceDetails() {
  toleranceType = 0;
  ReleaseTexts(valueLines, valueLineCount);
  for (int i = 0; i < 3; ++i) ReleaseTexts(referenceLines[i], referenceLineCounts[i]);
}

K7RDrwGeometricalTolerance::K7RDrwGeometricalTolerance() { viewSet.anchorPosition = 1; }

// The rows release their own texts through their destructors.
K7RDrwGeometricalTolerance::~K7RDrwGeometricalTolerance() {
  delete[] toleranceRows;
  toleranceRows = nullptr;
  toleranceRowCount = 0;
  ReleaseTexts(upperTextLines, upperTextLineCount);
  ReleaseTexts(lowerTextLines, lowerTextLineCount);
}

K7RDrwRoughness::K7RDrwRoughness() {
  viewSet.anchorPosition = 5;
  viewSet.leaderFlag = 0;
}

K7RDrwRoughness::~K7RDrwRoughness() {
  for (int i = 0; i < kTextFields; ++i) ReleaseTexts(fieldLines[i], fieldLineCounts[i]);
}

K7RDrwText::K7RDrwText() = default;

K7RDrwText::~K7RDrwText() { ReleaseTexts(lines, lineCount); }
