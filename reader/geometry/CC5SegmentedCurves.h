// Polynomial (120) and B-spline (130) curves: curves made of segments whose global
// parameter runs over the record's knots; the segment operations translate
// between it and a segment number with a local parameter.
#pragma once

#include "catv5/reader/CC5Curve.h"

class CC5PolynomialCurve : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 120; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  int GetSegmentCount() override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int LocateSegment(double t, double* localT) override;
  double GetParameterFromSegment(double localT, int segment) override;
  int ApplyIndexOffset(int index) override;
  // The first and last knot, in increasing order: 1.
  int GetParameterRange(double* t0, double* t1) override;
  // The degree (0 for another record) and a segment's degree + 1 power-basis
  // coefficients of x, y or z (at most 6): 1 when read, else 0.
  int GetDegree();
  int GetXCoefficients(int segment, double* out);
  int GetYCoefficients(int segment, double* out);
  int GetZCoefficients(int segment, double* out);
};

class CC5BSplineCurve : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 130; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  int GetSegmentCount() override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int LocateSegment(double t, double* localT) override;
  double GetParameterFromSegment(double localT, int segment) override;
  int ApplyIndexOffset(int index) override;
  int GetParameterRange(double* t0, double* t1) override;
  int GetDegree();
  int GetKnotCount();
  int IsRational();
  // New arrays (malloc, the caller frees them) of the distinct knots, the
  // control points (three doubles each) and the weights (none for a plain
  // curve): the element count, 0 and null when nothing was copied.
  int GetKnots(double** out);
  int GetControlPoints(double** out);
  int GetWeights(double** out);
};
