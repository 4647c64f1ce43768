// Surfaces answered through another surface record, their first child (the
// base): CC5DummySurface forwards every geometric query to a base surface it
// makes on the first query and keeps, with a fallback answer when there is no
// base. The six stored-approximation proxies (sweep, offset, fillet,
// draft, chamfer and type-251 surfaces) evaluate exactly as their base.
#pragma once

#include <memory>

#include "catv5/reader/CC5Surface.h"

class CC5DummySurface : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  // A new surface entity for the first child, owned by this surface's owner
  // (the caller deletes it), or null.
  CC5Surface* GetBaseSurface();
  // The base every query of this surface goes to: made once, on the first
  // query that asks, and owned by this surface; null without one. A query
  // nested too deep (a chain of proxies) asks for none, so a damaged chain
  // costs at most one base per level.
  CC5Surface* SharedBase();

  // The base's traversal; 0 without a base.
  int Traverse() override;
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  int GetUSegmentCount() override;
  int GetVSegmentCount() override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  int IsClosedInU() override;
  int IsClosedInV() override;
  int LocateUSegment(double u, double* localU) override;
  double GetUParameterFromSegment(double localU, int segment) override;
  int LocateVSegment(double v, double* localV) override;
  double GetVParameterFromSegment(double localV, int segment) override;
  int IsParameterScaled() override;
  int ApplyUIndexOffset(int index) override;
  int ApplyVIndexOffset(int index) override;
  // -1e7 and 1e7 written before the base is sought; 0 without a base.
  int GetUParameterRange(double* umin, double* umax) override;
  int GetVParameterRange(double* vmin, double* vmax) override;

private:
  std::unique_ptr<CC5Surface> m_base;
  bool m_baseSought = false;
};

// A proxy whose traversal visits its base inside its own visit: 0 without an
// attached object.
class CC5StoredApproximation : public CC5DummySurface {
public:
  using CC5DummySurface::CC5DummySurface;
  int Traverse() override;
};

class CC5Sweep : public CC5StoredApproximation {
public:
  using CC5StoredApproximation::CC5StoredApproximation;
  int GetType() const override { return 212; }
};

class CC5OffsetSurface : public CC5StoredApproximation {
public:
  using CC5StoredApproximation::CC5StoredApproximation;
  int GetType() const override { return 214; }
};

class CC5Fillet : public CC5StoredApproximation {
public:
  using CC5StoredApproximation::CC5StoredApproximation;
  int GetType() const override { return 241; }
  // The stored constant of a fillet record of kind 1; -1e38 otherwise.
  double GetConstantValue();
};

class CC5DraftSurface : public CC5StoredApproximation {
public:
  using CC5StoredApproximation::CC5StoredApproximation;
  int GetType() const override { return 242; }
};

class CC5ChamferSurface : public CC5StoredApproximation {
public:
  using CC5StoredApproximation::CC5StoredApproximation;
  int GetType() const override { return 244; }
};

class CC5SpecSurface : public CC5StoredApproximation {
public:
  using CC5StoredApproximation::CC5StoredApproximation;
  int GetType() const override { return 251; }
};
