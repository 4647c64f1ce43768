// The surfaces evaluated entirely by a record evaluator over knots:
// B-spline surfaces (record type 231, plain or rational), fillets with a
// circular section (216) and ruled surfaces (243), the last two in segments
// along a spine. The fillet takes its derivatives from finite differences.
#pragma once

#include "catv5/reader/CC5Surface.h"

class CC5BSplineSurface : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  int GetType() const override { return 231; }
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  int GetUSegmentCount() override;
  int GetVSegmentCount() override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  // 1 when the rows at the two u bounds meet (1e-4) at both v bounds.
  int IsClosedInU() override;
  int IsClosedInV() override;
  int LocateUSegment(double u, double* localU) override;
  double GetUParameterFromSegment(double localU, int segment) override;
  int LocateVSegment(double v, double* localV) override;
  double GetVParameterFromSegment(double localV, int segment) override;
  int ApplyUIndexOffset(int index) override;
  int ApplyVIndexOffset(int index) override;
  // The bounds in increasing order: 1.
  int GetUParameterRange(double* umin, double* umax) override;
  int GetVParameterRange(double* vmin, double* vmax) override;

  int GetUDegree();
  int GetVDegree();
  int GetUKnotCount();
  int GetVKnotCount();
  int IsRational();
  // New arrays (malloc, the caller frees them): the element count, 0 and null
  // when nothing was copied.
  int GetUKnots(double** out);
  int GetVKnots(double** out);
  int GetControlPoints(double** out);
  int GetWeights(double** out);
  // The stored limits as parameters (u min, u max, v min, v max): 1 when read.
  int GetLimits(double out[4]);
  // The two stored range codes and, per direction, the first and last knot of
  // the span in use: true when all were read.
  bool GetKnotInfo(int codes[2], double uSpan[2], double vSpan[2]);
};

// A surface in segments along a spine: one segment in u for the base class's
// queries, the spine's own segments through these.
class CC5SpineSurface : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  virtual int GetSpineSegmentCount() = 0;
  virtual int LocateSpineSegment(double u, double* localU) = 0;
  virtual double GetSpineParameterFromSegment(double localU, int segment) = 0;
};

class CC5FilletCR : public CC5SpineSurface {
public:
  using CC5SpineSurface::CC5SpineSurface;
  int GetType() const override { return 216; }
  // The record's point; derivatives by finite differences, except under the
  // finite-difference guard, where the record is asked for them too.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  int LocateUSegment(double u, double* localU) override;
  double GetUParameterFromSegment(double localU, int segment) override;
  int ApplyUIndexOffset(int index) override;
  // The u bounds in increasing order widened by 1.0 on each side: 1.
  int GetUParameterRange(double* umin, double* umax) override;
  int GetSpineSegmentCount() override;
  int LocateSpineSegment(double u, double* localU) override;
  double GetSpineParameterFromSegment(double localU, int segment) override;

  // Quintic coefficients of a segment (1 to knots - 1): the angle, and per
  // coordinate the start, centre and end point channels: 1 when read.
  int GetSegmentCoefficients(int segment, double c[6]);
  int GetSegmentCoefficientsA(int segment, double x[6], double y[6], double z[6]);
  int GetSegmentCoefficientsB(int segment, double x[6], double y[6], double z[6]);
  int GetSegmentCoefficientsC(int segment, double x[6], double y[6], double z[6]);
  // The expanded spine knot vector: its length, and a new array (malloc).
  int GetPackedDataCount();
  int GetPackedData(double** out);
  // The record's section length L (the one double the record keeps for the
  // section itself, beside its v bounds); 0.0 when unreadable.
  double GetStoredValue();
  // Whether the record's 16-bit kind is 1.
  bool HasFlag();
};

class CC5RuleSurface : public CC5SpineSurface {
public:
  using CC5SpineSurface::CC5SpineSurface;
  int GetType() const override { return 243; }
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  int LocateUSegment(double u, double* localU) override;
  double GetUParameterFromSegment(double localU, int segment) override;
  int ApplyUIndexOffset(int index) override;
  int GetUParameterRange(double* umin, double* umax) override;
  int GetSpineSegmentCount() override;
  int LocateSpineSegment(double u, double* localU) override;
  double GetSpineParameterFromSegment(double localU, int segment) override;

  // Quintic coefficients of a segment of the first and second rail: 1 when read.
  int GetSegmentCoefficientsA(int segment, double x[6], double y[6], double z[6]);
  int GetSegmentCoefficientsB(int segment, double x[6], double y[6], double z[6]);
  int GetPackedDataCount();
  int GetPackedData(double** out);
  // The ruling's start and end; 0.0 when unreadable.
  double GetStoredValueA();
  double GetStoredValueB();
};
