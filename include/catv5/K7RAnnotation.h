// Exported annotation data classes: the 3D annotations a host hands to
// SetAnnotation (datum elements, datum targets, flag notes, geometrical
// tolerances, roughness symbols and texts) with their shared text properties,
// placement, leaders and text lines.
//
// Owned strings and number arrays are released with free, so the host
// allocates them with malloc; arrays of K7RText, K7RLeader and
// K7RToleranceDetails are made with new[] and released with delete[]. Classes
// that own memory cannot be copied, so no buffer ever has two owners; the
// writer makes its own copies with the functions of its annotation copier.
#pragma once

#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

// One text line or text entry. It owns nothing: the class holding the array
// of entries releases each entry's text, then the array.
class CATV5_API K7RText {
 public:
  K7RText();
  K7RText(const K7RText&) = default;
  K7RText& operator=(const K7RText&) = default;
  K7RText& operator=(K7RText&&) = default;

  unsigned char symbolFlag = 0;  // 0 plain text, 1 text in the symbol fonts
  char* text = nullptr;          // released by the owner of the array
};

// Style, colours and frame of an annotation's text.
class CATV5_API K7RTextProperties {
 public:
  K7RTextProperties();
  ~K7RTextProperties();
  K7RTextProperties(const K7RTextProperties&) = delete;
  K7RTextProperties& operator=(const K7RTextProperties&) = delete;

  unsigned char bold = 0;
  unsigned char italic = 0;
  unsigned char underline = 0;
  int textRed = 255;  // 0..255
  int textGreen = 255;
  int textBlue = 255;
  char* fontName = nullptr;  // owned
  double characterHeight = 0.2;
  int frameType = 0;
  int frameRed = 255;
  int frameGreen = 255;
  int frameBlue = 255;
};

// One leader of an annotation, with optional nested leaders.
class CATV5_API K7RLeader {
 public:
  K7RLeader();
  ~K7RLeader();
  K7RLeader(const K7RLeader&) = delete;
  K7RLeader& operator=(const K7RLeader&) = delete;

  int pointCount = 0;                   // at most 15 pass the annotation checks
  double* firstCoordinates = nullptr;   // owned, pointCount values
  double* secondCoordinates = nullptr;  // owned, pointCount values
  int fourthValue = 0;
  int secondCount = 0;                  // only 0 or less pass the annotation checks
  double* secondPoints = nullptr;       // owned, 2 x secondCount values
  int nestedLeaderCount = 0;            // only 0 or less pass the annotation checks
  K7RLeader* nestedLeaders = nullptr;   // owned array (new[])
};

// The leaders of a view set.
class CATV5_API K7RLeaderMultiple {
 public:
  K7RLeaderMultiple();
  ~K7RLeaderMultiple();
  K7RLeaderMultiple(const K7RLeaderMultiple&) = delete;
  K7RLeaderMultiple& operator=(const K7RLeaderMultiple&) = delete;

  int leaderCount = 0;
  K7RLeader* leaderArray = nullptr;  // owned array (new[]) of leaderCount leaders
};

// Placement of an annotation.
class CATV5_API K7RViewSet {
 public:
  K7RViewSet();
  ~K7RViewSet();
  K7RViewSet(const K7RViewSet&) = delete;
  K7RViewSet& operator=(const K7RViewSet&) = delete;

  double viewPlane[9] = {};  // origin, first direction, second direction (x, y, z each)
  double leaderPosition[2] = {0.0, 0.0};
  double shiftDistance = 0.0;
  double annotationPosition[2] = {0.0, 0.0};
  int anchorPosition = 0;
  unsigned char leaderFlag = 1;
  unsigned char parallelToScreen = 0;
  K7RLeaderMultiple leaders;
};

class CATV5_API K7RDrwDatumElement {
 public:
  K7RDrwDatumElement();
  ~K7RDrwDatumElement();
  K7RDrwDatumElement(const K7RDrwDatumElement&) = delete;
  K7RDrwDatumElement& operator=(const K7RDrwDatumElement&) = delete;

  char* datumLabel = nullptr;  // owned
  K7RTextProperties textProperties;
  K7RViewSet viewSet;          // anchor position 4
};

// The semantic part of a datum target: bound to a datum element by its id.
class CATV5_API K7RDrwSemanticDatumTarget {
 public:
  K7RDrwSemanticDatumTarget();
  K7RDrwSemanticDatumTarget(const K7RDrwSemanticDatumTarget&) = default;
  K7RDrwSemanticDatumTarget& operator=(const K7RDrwSemanticDatumTarget&) = default;
  K7RDrwSemanticDatumTarget& operator=(K7RDrwSemanticDatumTarget&&) = default;

  int datumId = 0;
  int targetForm = 1;
  double firstDimension = 0.0;
  double secondDimension = 0.0;
};

// The non-semantic part of a datum target: free texts and a symbol.
class CATV5_API K7RDrwNonSemanticDatumTarget {
 public:
  K7RDrwNonSemanticDatumTarget();
  ~K7RDrwNonSemanticDatumTarget();
  K7RDrwNonSemanticDatumTarget(const K7RDrwNonSemanticDatumTarget&) = delete;
  K7RDrwNonSemanticDatumTarget& operator=(const K7RDrwNonSemanticDatumTarget&) = delete;

  K7RDrwDatumTargetSymbolType GetSymbolType() const;
  // Stores the symbol; the has-diameter flag is 1 exactly for the diameter (1).
  void SetSymbolType(K7RDrwDatumTargetSymbolType symbol);

  char* upperText = nullptr;  // owned
  unsigned char hasDiameter = 0;
  K7RDrwDatumTargetSymbolType symbolType = K7R_DATUMTARGET_NOSYMBOL;
};

class CATV5_API K7RDrwDatumTarget {
 public:
  K7RDrwDatumTarget();
  ~K7RDrwDatumTarget();
  K7RDrwDatumTarget(const K7RDrwDatumTarget&) = delete;
  K7RDrwDatumTarget& operator=(const K7RDrwDatumTarget&) = delete;

  K7RDrwSemanticDatumTarget semantic;
  K7RDrwNonSemanticDatumTarget nonSemantic;
  int targetType = 2;          // 1 semantic, 2 non-semantic
  char* datumLabel = nullptr;  // owned
  K7RTextProperties textProperties;
  K7RViewSet viewSet;
};

class CATV5_API K7RDrwFlagNote {
 public:
  static constexpr int kLinkSlots = 49;

  K7RDrwFlagNote();
  ~K7RDrwFlagNote();
  K7RDrwFlagNote(const K7RDrwFlagNote&) = delete;
  K7RDrwFlagNote& operator=(const K7RDrwFlagNote&) = delete;

  K7RTextProperties textProperties;  // frame type 7
  K7RViewSet viewSet;
  char* hiddenText = nullptr;        // owned
  int linkCount = 0;                 // slots in use
  char* links[kLinkSlots] = {};      // each owned
  int nameLineCount = 0;
  K7RText* nameLines = nullptr;      // owned array (new[]), each text owned
};

// One row of a geometrical tolerance.
class CATV5_API K7RToleranceDetails {
 public:
  K7RToleranceDetails();
  ~K7RToleranceDetails();
  K7RToleranceDetails(const K7RToleranceDetails&) = delete;
  K7RToleranceDetails& operator=(const K7RToleranceDetails&) = delete;

  int toleranceType = 0;
  int valueLineCount = 0;
  K7RText* valueLines = nullptr;              // owned array (new[]), each text owned
  int referenceLineCounts[3] = {0, 0, 0};     // references 1, 2, 3
  K7RText* referenceLines[3] = {};            // each an owned array (new[]), each text owned
};

class CATV5_API K7RDrwGeometricalTolerance {
 public:
  K7RDrwGeometricalTolerance();
  ~K7RDrwGeometricalTolerance();
  K7RDrwGeometricalTolerance(const K7RDrwGeometricalTolerance&) = delete;
  K7RDrwGeometricalTolerance& operator=(const K7RDrwGeometricalTolerance&) = delete;

  K7RViewSet viewSet;                             // anchor position 1
  int toleranceRowCount = 0;
  K7RToleranceDetails* toleranceRows = nullptr;   // owned array (new[])
  K7RTextProperties textProperties;
  int upperTextLineCount = 0;
  K7RText* upperTextLines = nullptr;              // owned array (new[]), each text owned
  int lowerTextLineCount = 0;
  K7RText* lowerTextLines = nullptr;              // owned array (new[]), each text owned
};

class CATV5_API K7RDrwRoughness {
 public:
  static constexpr int kTextFields = 8;

  K7RDrwRoughness();
  ~K7RDrwRoughness();
  K7RDrwRoughness(const K7RDrwRoughness&) = delete;
  K7RDrwRoughness& operator=(const K7RDrwRoughness&) = delete;

  K7RTextProperties textProperties;
  K7RViewSet viewSet;                        // anchor position 5, leader flag 0
  int surfaceLay = 1;
  int roughnessContact = 1;
  int roughnessType = 1;
  int fieldLineCounts[kTextFields] = {};
  K7RText* fieldLines[kTextFields] = {};     // each an owned array (new[]), each text owned
};

class CATV5_API K7RDrwText {
 public:
  K7RDrwText();
  ~K7RDrwText();
  K7RDrwText(const K7RDrwText&) = delete;
  K7RDrwText& operator=(const K7RDrwText&) = delete;

  K7RTextProperties textProperties;
  K7RViewSet viewSet;
  int lineCount = 0;
  K7RText* lines = nullptr;  // owned array (new[]), each text owned
};
