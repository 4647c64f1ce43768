// Plain structures and enumerations through which the host hands geometry and
// settings to the writer.
#pragma once

#include "catv5/Export.h"

// Target release: n stands for V5R(n + 10), from V5R10 (0) to V5R28 (18).
enum K7RV5Rx : int {
  K7R_V5R10 = 0, K7R_V5R11, K7R_V5R12, K7R_V5R13, K7R_V5R14, K7R_V5R15, K7R_V5R16,
  K7R_V5R17, K7R_V5R18, K7R_V5R19, K7R_V5R20, K7R_V5R21, K7R_V5R22, K7R_V5R23,
  K7R_V5R24, K7R_V5R25, K7R_V5R26, K7R_V5R27, K7R_V5R28
};

enum K7RVisibility : int { K7R_HIDE = 0, K7R_SHOW = 1 };

enum K7R_InfiniteLineType : int {
  K7R_INFINITELINE_BOTHDIRECTION = 0,
  K7R_INFINITELINE_ONEDIRECTION = 1
};

// Symbol of a non-semantic datum target: -1 none, 1 diameter, 2 square.
enum K7RDrwDatumTargetSymbolType : int {
  K7R_DATUMTARGET_NOSYMBOL = -1,
  K7R_DATUMTARGET_DIAMETER = 1,
  K7R_DATUMTARGET_SQUARE = 2
};

// Entity kind made by the CGR document handle.
enum K7R_CGREntityType : int { K7R_CGR_CURVE = 0, K7R_CGR_SHEETBODY = 1, K7R_CGR_SOLIDBODY = 2 };

// Where a point on an edge curve lies.
enum K7RParamType : int { K7R_START_PARAM = 0, K7R_END_PARAM = 1 };

// Source of a part (K7RFileProperties).
enum : int { K7R_UNKNOWN = 0, K7R_MADE = 1, K7R_BOUGHT = 2 };

// Projection of named views and scene cameras.
enum : int { K7R_PERSPECTIVE = 0, K7R_PARALLEL = 1 };

// Point or direction in model space.
struct K7RVector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A plane or local frame.
struct K7RPlane {
  K7RVector origin;
  K7RVector u;
  K7RVector v;
};

// A pair of doubles: (u, v), (start, end) or two limits, as the operation says.
struct K7RLimit {
  double first = 0.0;
  double second = 0.0;
};

// Colour components 0..255; -1 means not set where a data class says so.
struct K7RColor {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// 4 x 4 matrix stored row by row: element (row, column) at 4 * row + column.
struct K7RTransform {
  double m[16] = {};
};

// The last shell-building error of a part: count entity ids. Owned by the part.
struct K7RShellErrDetails {
  int count = 0;
  int* ids = nullptr;
};

class K7RMaterial;

// Material holder used by the file properties. It releases nothing itself: the
// file properties that own it also own its material.
struct CATV5_API K7RDisplayProp {
  K7RDisplayProp();
  K7RMaterial* material;
  int visibility;
  int transparency;
  int red;
  int green;
  int blue;
  int lineThickness;
  int lineType;
};

// Value or list of values of a knowledge parameter. Type: 0 integer, 1 real,
// 2 Boolean, 3 string, 4 and above real. Owns its arrays and its count strings
// (all released with free, so allocated with malloc); it is not copyable.
struct CATV5_API K7RParamVal {
  K7RParamVal();
  ~K7RParamVal();
  K7RParamVal(const K7RParamVal&) = delete;
  K7RParamVal& operator=(const K7RParamVal&) = delete;

  int count;
  unsigned char type;
  int* intValues;
  double* realValues;
  char** stringValues;
};
