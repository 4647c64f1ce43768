// The edge curves (record types 150-170): lines, arcs, ellipses, parabolas,
// hyperbolas, equation curves, polynomial and B-spline curves drawn in the
// (u, v) space of a support surface. Each supplies its 2-D evaluator, its
// (u, v) box and its parameter queries; the 3-D values come from CC5Edge.
// Values computed from the record are in the record's parameters and leave
// Eval2D unscaled through the support (order 0 point, 1 and 2 derivatives).
// A record value that cannot be read gives 0 with zeroed outputs.
#pragma once

#include "catv5/reader/CC5Edge.h"

// A polynomial edge curve of a higher degree does not evaluate.
inline constexpr int kCC5EdgePolynomialMaxDegree = 5;

class CATV5_API CC5EdgeLine : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 150; }
  // The composition without the terms in u'' and v'' (zero on a line).
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  // On a plane in closed form over the stored 2-D line (unscaled), t
  // unclamped: 1 when the foot lies within tol of Q; elsewhere the generic
  // projection.
  int ProjectPoint(const double Q[3], double* t, double tol) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
};

class CATV5_API CC5EdgeArc : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 151; }
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
  // The centre as support parameters, placed through a new support surface
  // and its segments: 1, or 0.
  int GetCentre(double out[2]);
};

class CATV5_API CC5EdgeEllipse : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 152; }
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
  int GetCentre(double out[2]);
};

class CATV5_API CC5EdgeParabola : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 153; }
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int IsParameterScaled() override { return 1; }
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
};

class CATV5_API CC5EdgeHyperbola : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 154; }
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int IsParameterScaled() override { return 1; }
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
};

class CATV5_API CC5EdgeEquCurve : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 155; }
  // The stored bounds as they are (0.0 for a record of another type).
  double GetStartParameter() override;
  double GetEndParameter() override;
  int GetParameterRange(double* t0, double* t1) override;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
};

class CATV5_API CC5EdgePolynomialCurve : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 160; }
  int GetSegmentCount() override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int LocateSegment(double t, double* localT) override;
  double GetParameterFromSegment(double localT, int segment) override;
  int ApplyIndexOffset(int index) override;
  int GetParameterRange(double* t0, double* t1) override;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
  int GetDegree();
};

class CATV5_API CC5EdgeBSplineCurve : public CC5Edge {
public:
  using CC5Edge::CC5Edge;
  int GetType() const override { return 170; }
  int GetSegmentCount() override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  int LocateSegment(double t, double* localT) override;
  double GetParameterFromSegment(double localT, int segment) override;
  int ApplyIndexOffset(int index) override;
  int GetParameterRange(double* t0, double* t1) override;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override;
  int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) override;
  int GetDegree();
  int GetKnotCount();
  int IsRational();
  // New arrays (malloc, the caller frees them) of the knots, the 2-D control
  // points (two doubles each) and the weights (none for a plain curve): the
  // element count, 0 and null when nothing was copied.
  int GetKnots(double** out);
  int GetControlPoints(double** out);
  int GetWeights(double** out);
};
