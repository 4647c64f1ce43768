// Proxy surfaces that compute their geometry from their base surface: the
// procedural offset (record type 215) along the base's unit normal, and the
// linear (246) and non-linear (245) transformations of the base. They visit
// without descending into the base and report one segment in u and in v.
#pragma once

#include <cstdint>

#include "reader/geometry/CC5ProxySurfaces.h"

class CC5ComputedProxy : public CC5DummySurface {
public:
  using CC5DummySurface::CC5DummySurface;
  int Traverse() override { return CC5Entity::Traverse(); }
  int GetUSegmentCount() override { return 1; }
  int GetVSegmentCount() override { return 1; }
};

class CC5ProcOffsetSurface : public CC5ComputedProxy {
public:
  using CC5ComputedProxy::CC5ComputedProxy;
  int GetType() const override { return 215; }
  // P = B + d N with N the base's unit normal, found near poles through
  // neighbouring parameters; 0 when no normal can be normalised. Derivatives
  // by finite differences, or the base's under the finite-difference guard.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  // The stored limits through the base's unscaling.
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  // -1e38 when unreadable.
  double GetOffsetDistance();
};

// The bounds of a transformed surface: (segment, local) limits through the
// base's segments; the v limits through its v index offset as well.
class CC5TransformedSurface : public CC5ComputedProxy {
public:
  using CC5ComputedProxy::CC5ComputedProxy;
  double GetUStartParameter() override { return Bound(0); }
  double GetUEndParameter() override { return Bound(1); }
  double GetVStartParameter() override { return Bound(2); }
  double GetVEndParameter() override { return Bound(3); }

protected:
  using Limit = int (*)(int, std::int32_t*, double*, const V5FileContext*);
  // u min, u max, v min, v max.
  virtual Limit LimitFunction(int which) const = 0;
  virtual double Bound(int which);
  // The u bound of a base, before any step of a derived class.
  double BoundOn(CC5Surface* base, int which, int* segment);
};

class CC5LinTrfSurface : public CC5TransformedSurface {
public:
  using CC5TransformedSurface::CC5TransformedSurface;
  int GetType() const override { return 246; }
  // M B + t, derivatives M Bx.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  // The 3 x 3 matrix by columns and the translation: 1 when read, else 0.
  int GetTransformation(double out[12]);

protected:
  Limit LimitFunction(int which) const override;
};

class CC5NonLinTrfSurface : public CC5TransformedSurface {
public:
  using CC5TransformedSurface::CC5TransformedSurface;
  int GetType() const override { return 245; }
  // T(B) with T(p) = M2 (qx cos phi, qx sin phi, qz) + t2, q = M1 p + t1,
  // phi = k qy; derivatives through the chain rule.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  int GetAngleFactor(double* out);
  int GetFirstMap(double out[12]);
  int GetSecondMap(double out[12]);

protected:
  Limit LimitFunction(int which) const override;
  // Over an extrusion whose profile is an edge polynomial curve the u bounds
  // go once more through the profile's segments.
  double Bound(int which) override;
};
