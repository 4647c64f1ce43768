// Procedural curves (record type 110): an offset of a base curve along a
// direction computed at each point (kinds 1 and 2) or its image under a
// stored affine map (kind 3). The base curve, found below the record's first
// child, is made afresh for every question and deleted once it is answered;
// derivatives come from finite differences of the point evaluation.
#pragma once

#include "catv5/reader/CC5Curve.h"

// The parameter bounds of a procedural curve without base curve.
inline constexpr double kCC5ProcCurveNoBound = -2147483647.0;

class CC5ProcCurve : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 110; }
  // The point, and each derivative asked for by finite differences: the
  // result of the last output computed; 0 when none is asked.
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  int GetSegmentCount() override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int LocateSegment(double t, double* localT) override;
  double GetParameterFromSegment(double localT, int segment) override;
  int ApplyIndexOffset(int index) override;
  int IsParameterScaled() override;
  int GetParameterRange(double* t0, double* t1) override;

  // A new base curve (the caller deletes it), or null.
  CC5Curve* CreateBaseCurve();
  // The record's reference direction: 1 when read, else 0.
  int GetReferenceDirection(double out[3]);

  int EvalPoint(double t, double P[3]);
  int EvalFirstDerivative(double t, double D1[3]);
  int EvalSecondDerivative(double t, double D2[3]);
};
