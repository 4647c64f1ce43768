// The base of the edge curves (record types 150-170): a 2-D curve in the
// (u, v) space of a support surface, the record's child 0. The 3-D point and
// derivatives compose the curve's own 2-D evaluator with the support's. The
// support used for evaluation is shared through the feature-interpretation
// context's object cache, which owns it.
#pragma once

#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Topology.h"

class CC5Surface;

class CATV5_API CC5Edge : public CC5Curve {
public:
  using CC5Curve::CC5Curve;

  // D1 = Pu u' + Pv v', D2 = Puu u'^2 + 2 Puv u' v' + Pvv v'^2 + Pu u'' + Pv v''.
  int Eval(double t, double P[3], double D1[3], double D2[3]) override;
  int IsEdge() override { return 1; }
  // The point and derivatives of the 2-D curve in the support's own
  // parameters: 1, or 0 with zeroed outputs.
  virtual int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) = 0;
  // The (u, v) box the curve covers between t0 and t1, in the support's own
  // parameters: 1, or 0.
  virtual int GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) = 0;

  // Mode 0: the face's own surface entity; 1: a new surface entity; the
  // caller deletes both. Mode 2: the surface shared through the object cache,
  // which the cache owns. Null without a support.
  CC5Surface* GetSupportSurface(int mode);
  // Finite differences of Eval2D, with the steps and rules of the 3-D ones.
  int EvalNumericDerivatives2D(double t, const double range[2], double D1uv[2], double D2uv[2]);
  // The shared support's IsParameterScaled; 0 without one.
  int IsSupportParameterScaled();

protected:
  // Eval with the two terms of the second derivative in u'' and v'' left out
  // when withSecondOrder2D is false (the 2-D curve is then not asked for D2).
  int Compose(double t, double P[3], double D1[3], double D2[3], bool withSecondOrder2D);
};
