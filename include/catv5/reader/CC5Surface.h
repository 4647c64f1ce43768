// The base of the reader's surface entities (record types 200-251): the
// interface every surface answers, the defaults of a one-patch, unscaled,
// open surface, the test whether the parameter scaling is linear and
// finite-difference derivatives. Nothing of the record is cached.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Entity.h"

struct V5FileContext;

// The guard the finite-difference routine passes to every evaluation it makes;
// every other caller passes 0.
inline constexpr int kCC5NumericGuard = 20080808;

class CATV5_API CC5Surface : public CC5Entity {
public:
  CC5Surface(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
  CC5Surface() = default;

  virtual double ScaleUParameter(double u, int order);
  virtual double UnscaleUParameter(double u, int order);
  virtual double ScaleVParameter(double v, int order);
  virtual double UnscaleVParameter(double v, int order);
  // Fills the non-null outputs: 1 when it evaluated; any other value is a
  // failure and the outputs hold zeros.
  virtual int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                   double Pvv[3], int guard) = 0;
  virtual int GetUSegmentCount();
  virtual int GetVSegmentCount();
  virtual double GetUStartParameter() = 0;
  virtual double GetUEndParameter() = 0;
  virtual double GetVStartParameter() = 0;
  virtual double GetVEndParameter() = 0;
  virtual int IsClosedInU();
  virtual int IsClosedInV();
  virtual int LocateUSegment(double u, double* localU);
  virtual double GetUParameterFromSegment(double localU, int segment);
  virtual int LocateVSegment(double v, double* localV);
  virtual double GetVParameterFromSegment(double localV, int segment);
  virtual int IsParameterScaled();
  // u = au S(u) + bu and v = av T(v) + bv over the bounds: 0 identity, 1 a
  // pure shift, 2 the same scale in u and v, 3 different scales, 4 not linear.
  virtual int GetParameterMap(double* au, double* bu, double* av, double* bv);
  // Finite-difference derivatives of Eval in the box (or the ranges): the
  // first evaluation's result when it fails, else 1; 1 at once when no output
  // is asked for.
  virtual int EvalNumericDerivatives(double u, double v, const double box[4], double Pu[3], double Pv[3],
                                     double Puu[3], double Puv[3], double Pvv[3]);
  virtual int ApplyUIndexOffset(int index);
  virtual int ApplyVIndexOffset(int index);
  // Non-zero when a finite range was written; else -1e7, 1e7 and 0.
  virtual int GetUParameterRange(double* umin, double* umax);
  virtual int GetVParameterRange(double* vmin, double* vmax);

protected:
  const V5FileContext* Context() const;
};
