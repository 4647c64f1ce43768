// The base of the reader's 3-D curve entities (record types 100-170): the
// interface every curve answers, its default answers, and the numeric
// algorithms that work on any curve through its evaluator alone (projection
// and inversion of points, chordal subdivision, closedness, finite-difference
// derivatives). Nothing of the record is cached: every query reads it again.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Entity.h"

struct V5FileContext;

// Result of an evaluator that failed inside the subdivision operations.
inline constexpr int kCC5CurveEvalFailed = static_cast<int>(0x80000001u);
// The most samples Subdivide hands back: 2000 entries doubled 7 times. A walk
// that needs more fails with kCC5CurveEvalFailed and hands back nothing.
inline constexpr int kCC5SubdivideMaxSamples = 2000 << 7;
// A bound that cannot be read.
inline constexpr double kCC5NoParameter = -1e38;

class CATV5_API CC5Curve : public CC5Entity {
public:
  CC5Curve(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
  CC5Curve() = default;

  // Fills each requested output with the point and derivatives at t: 1 when it
  // evaluated; any other value is a failure and the outputs hold zeros.
  virtual int Eval(double t, double P[3], double D1[3], double D2[3]) = 0;
  // Stored to scaled parameter and back; order 0 converts a value, any other
  // order an increment.
  virtual double ScaleParameter(double t, int order);
  virtual double UnscaleParameter(double s, int order);
  // Newton from tStart for a point on the curve: 1 when |P(t) - Q| < tol; the
  // parameter is written in every case.
  virtual int InvertPoint(const double Q[3], double tStart, double* t, double tol);
  // The parameter of the point nearest to Q in [t0, t1]: 1 found, 0 not found,
  // or a code an evaluation returned.
  virtual int ProjectPointInRange(const double Q[3], double t0, double t1, double* t, double tol);
  // ProjectPointInRange over the curve's bounds.
  virtual int ProjectPoint(const double Q[3], double* t, double tol);
  virtual int GetSegmentCount();
  virtual double GetStartParameter() = 0;
  virtual double GetEndParameter() = 0;
  // Chordal samples from t0 to t1 in two new arrays (malloc; the caller frees
  // them): 0, or kCC5CurveEvalFailed (no arrays) when an evaluation fails or
  // the walk would pass kCC5SubdivideMaxSamples.
  virtual int Subdivide(double t0, double t1, int* count, double** points, double** params, double maxChord,
                        double tol);
  // 1-based segment containing t and the parameter local to it.
  virtual int LocateSegment(double t, double* localT);
  virtual double GetParameterFromSegment(double localT, int segment);
  // 1 when the end points lie less than 1e-4 apart (and, tangent-closed, the
  // first derivatives too).
  virtual int IsClosed();
  virtual int IsTangentClosed();
  virtual int ApplyIndexOffset(int index);
  virtual int IsEdge();
  virtual int IsParameterScaled();
  // Non-zero when it wrote a finite range; else -1e7 and 1e7 and 0.
  virtual int GetParameterRange(double* t0, double* t1);
  // Shortens the chord from ta towards tb until it is acceptable: 1 when the
  // whole chord is, 0 with the shortened end in tb and Pb, kCC5CurveEvalFailed.
  virtual int FindChordEnd(double ta, const double Pa[3], double* tb, double Pb[3], double maxChord, double tol);

  // The parameter on the chord's line nearest to Q (not clamped) and its
  // distance to Q.
  static double EstimateChordParameter(double ta, const double Pa[3], double tb, const double Pb[3],
                                       const double Q[3], double* d);
  // Newton on the foot of the perpendicular from Q inside [tmin, tmax]; writes
  // the best parameter, point and distance.
  int RefineProjection(double tol, const double Q[3], double tStart, double tmin, double tmax, double* t, double P[3],
                       double* d);
  // Finite-difference derivatives of Eval at t inside the range (or
  // GetParameterRange): the evaluator's result when it fails, else 1.
  int EvalNumericDerivatives(double t, const double range[2], double D1[3], double D2[3]);

protected:
  // The document's file context, null without a document.
  const V5FileContext* Context() const;
};
