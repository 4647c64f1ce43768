// Where the value text of a dimension sits relative to its dimension line:
// the 2D helpers on annotation-plane points (-1e38 is an unset coordinate),
// the inputs read from the dimension line and the values the dimension
// gathers for the computation.
#pragma once

#include <cstdint>

#include "reader/annotations/dimensions/DimensionRecordsInside.h"

inline constexpr double kDimUnset = -1e38;

struct DimPoint {
  double x = kDimUnset;
  double y = kDimUnset;
};

namespace dimplace {

// 0 when any coordinate is unset, else the Euclidean distance.
double Distance2D(DimPoint a, DimPoint b);
// Larger minus smaller of the polar angles of a - c and b - c in [0, 2 pi).
double AngleAroundCentre(DimPoint a, DimPoint b, DimPoint c);
DimPoint Midpoint2D(DimPoint a, DimPoint b);
// Arc length from a to b around c; angle is used when above 0, else computed.
double ArcLength(DimPoint a, DimPoint b, DimPoint c, double* angle);
// Polar angle (radians) of p around c moved by the arc length n; -1.0 for p on c.
double ArcAngleWithOffset(int n, DimPoint p, DimPoint c, bool forward);
// Angle class 1-8 of degrees; -1 below -360, not finite or outside the
// range an int32 holds.
int ClassifyAngle(double a);
// Classes 1, 4, 5, 6, 8.
bool IsRightHand(int angleClass);
bool IsLeftHand(int angleClass);
double FoldValueAngle(double a, int A, int B, DimPoint p1, DimPoint p2);
void ExtensionLineVisibility(const ExtensionLineInfo& el, int* e1, int* e2);
// Reduces degrees above 360 by whole turns; false when that cannot be done
// in int32 (not finite or too large), the angle then unchanged.
bool ReduceAngle(double* a);

}  // namespace dimplace

// What GetDimensionLine reads for the placement ("DimMath", "DimLine", the
// dimension's codes).
struct DimensionPlacementInput {
  DimPoint P1, P2, C;
  double M = kDimUnset;
  double R5 = kDimUnset;
  double R7 = kDimUnset;
  int side = 0;
  int mode = 0;
  int Ref = 0;
  int Ori = 0;
  int Sub = -1;
  double B0 = 0.0;
  double F = 0.0;
  int t = 2;
};

// What the dimension gathers for the placement from its other queries.
struct DimensionPlacementContext {
  int K = 4;                 // standard index
  int L = 0;                 // value layout, 0 when unset
  int layoutPosition = -1;   // Position of the value layout
  ExtensionLineInfo EL;
  int S = 0;                 // one-sided
  double scale = 1.0;        // display ratio of the view
  int pos = -1;              // value position code
  int st = 0;                // style code
  double O = kDimUnset;      // first stored offset
  double float18 = 0.0, float19 = 0.0, float20 = 0.0;  // document data-block fallbacks
  std::uint8_t shortLineFlag = 0;
  DimensionShortLineInfo shortLine;
  int dimStyle0 = 0;         // integer 0 of "DimStyle"
};
