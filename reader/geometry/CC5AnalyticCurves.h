// Lines, circular arcs, ellipses, planar spirals and helices (record types
// 100, 101, 102, 105 and 106) as curves: each evaluator reads the record's
// frame and dimensions on every call and applies the closed formula; a
// record that cannot be read gives 0 with zeroed outputs.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Curve.h"

class CC5Line : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 100; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  // The foot of the perpendicular on the infinite line (not clamped): 1 when
  // it lies within tol of Q.
  int ProjectPoint(const double Q[3], double* t, double tol) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  // 1 an axis line, 2 an explicit axis (by the producing feature); else by
  // the owning segment's end parameters: 3 one of them, 4 both at least 1e6
  // in magnitude, 0 none (or no segment, or no parameter).
  int GetLineKind() const;
};

class CC5Arc : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 101; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
};

class CC5Ellipse : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 102; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
};

// A type-105 record with its radius and angle limits (children 0 and 2 of
// type 301).
class CC5Spiral : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 105; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  double ScaleParameter(double t, int order) override;
  double UnscaleParameter(double s, int order) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  // 1 when read, else 0.
  int GetCentre(double out[3]);
  int GetAxis(double out[3]);
  int GetReferenceDirection(double out[3]);
  // -1e38 when unreadable.
  double GetStartRadius();
  double GetEndRadius();
};

// Type 106 records and type-105 records that are not spirals; it reports 106.
class CC5Helix : public CC5Curve {
public:
  using CC5Curve::CC5Curve;
  int GetType() const override { return 106; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  double GetStartParameter() override;
  double GetEndParameter() override;
  // The three laws at t: 1 when evaluated, else 0.
  int EvalHeight(double t, double* h, double* h1, double* h2);
  int EvalRadius(double t, double* r, double* r1, double* r2);
  int EvalAngle(double t, double* a, double* a1, double* a2);
  int GetAxis(double origin[3], double direction[3]);
  int GetStartPoint(double out[3]);
  // -1e38 when unreadable.
  double GetPitch();
  double GetEndPitch();
  double GetTaperAngle();
  double GetStartAngle();
  double GetEndAngle();
  double GetEndHeight();
  double GetEndTurns();
  // 0x80000001 when unreadable.
  std::int32_t GetOrientation();
};
