// Extrusions (record type 210) and revolutions (211) of a profile curve, the
// curve below the record's first child: u is the profile's parameter, v the
// extrusion length or the rotation angle. Every query that involves the
// profile makes the profile curve, asks it and deletes it again.
#pragma once

#include "catv5/reader/CC5Surface.h"

class CC5Curve;

// The u bounds of an extrusion or revolution: (segment, local) limits taken
// through the profile's segments and the surface's u unscaling.
class CC5SweptSurface : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  // A new profile curve owned by this surface (the caller deletes it), or null.
  CC5Curve* GetProfileCurve();
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  int IsClosedInU() override;
  int IsParameterScaled() override;
  // -1e7 and 1e7, then the profile's range and result.
  int GetUParameterRange(double* umin, double* umax) override;

protected:
  using Limit = int (*)(int, double*, const V5FileContext*);
  using Scale = double (*)(int, double, int, const V5FileContext*);
  virtual Limit ULimit(bool start) const = 0;
  virtual Scale UScale(bool unscale) const = 0;
  double UBound(bool start);
};

class CC5Extrude : public CC5SweptSurface {
public:
  using CC5SweptSurface::CC5SweptSurface;
  int GetType() const override { return 210; }
  // P = C(u) + v D, Pu = C', Pv = D, Puu = C'', Puv = Pvv = 0.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  // The stored v limits; -1e38 when unreadable.
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  // The stored direction, not normalised: 1 when read, else 0.
  int GetDirection(double out[3]);

protected:
  Limit ULimit(bool start) const override;
  Scale UScale(bool unscale) const override;
};

class CC5Revolve : public CC5SweptSurface {
public:
  using CC5SweptSurface::CC5SweptSurface;
  int GetType() const override { return 211; }
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  // The profile turned about the axis by sigma v, sigma = 1 for a
  // right-handed frame (X, Y, a), else -1.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  // The stored v limits; 0.0 when unreadable.
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  // |vEnd - vStart - 2 pi| < 1e-6.
  int IsClosedInV() override;
  int GetAxisOrigin(double out[3]);
  int GetAxisDirection(double out[3]);
  int GetXAxis(double out[3]);
  int GetYAxis(double out[3]);
  // -1.0 when unreadable.
  double GetVScaleFactor();
  int IsFrameRightHanded();

protected:
  Limit ULimit(bool start) const override;
  Scale UScale(bool unscale) const override;
};
