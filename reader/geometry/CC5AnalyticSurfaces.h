// Planes, cylinders, cones, spheres and tori (record types 200-204): each
// reads its frame and dimensions from the record on every query and evaluates
// in closed form with exact first and second derivatives, taking the stored
// parameters unscaled. A record that cannot be read gives 0 with zeroed
// outputs.
#pragma once

#include "catv5/reader/CC5Surface.h"

// |end - start - 2 pi| < 1e-8.
int CC5IsFullTurn(double start, double end);

// The parameter bounds here are inline constants, so they need no record and stay the same even
// when the record cannot be read. The other four classes declare theirs without a fixed value.
// Closure in U and V is left to the base class.
class CC5Plane : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  int GetType() const override { return 200; }
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  // P receives the point, Pu and Pv the first derivatives, and Puu, Puv and Pvv the second ones,
  // Puv being the mixed derivative. Each array needs room for three doubles.
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  // An unbounded plane: -1e6 and 1e6.
  double GetUStartParameter() override { return -1e6; }
  // The range is finite but 2e6 wide, so code that samples it evenly gets very coarse steps: 100
  // steps are 20000 units apart.
  double GetUEndParameter() override { return 1e6; }
  double GetVStartParameter() override { return -1e6; }
  double GetVEndParameter() override { return 1e6; }
  int IsParameterScaled() override;
  // 1 when read, else 0.
  int GetOrigin(double out[3]);
  // U and V are the two vectors that MapParameterDirection combines. With d = {2, 3} it gives 2 U
  // + 3 V. The origin is not added, so the result is a direction and not a point.
  int GetUDirection(double out[3]);
  int GetVDirection(double out[3]);
  // out = d[0] U + d[1] V: 1 for a plane record, else 0.
  int MapParameterDirection(const double d[2], double out[3]);
};

// Offers only the X and Y axes of its frame. A caller that needs the direction of the axis has to
// form it from those two.
class CC5Cylinder : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  int GetType() const override { return 201; }
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  // When the record cannot be read, both ends come back as 0. CC5IsFullTurn(0, 0) then compares 2
  // pi with 1e-8 and answers no, so an unreadable range never counts as a full turn.
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  int IsClosedInU() override;
  int GetOrigin(double out[3]);
  int GetXAxis(double out[3]);
  int GetYAxis(double out[3]);
  // A result of 0 also stands for an unreadable record, so test it before dividing by it.
  double GetRadius();
};

class CC5Cone : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  int GetType() const override { return 202; }
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  int IsClosedInU() override;
  // Only the plane and the cone override this. The cylinder, sphere and torus keep the answer of
  // the base class.
  int IsParameterScaled() override;
  int GetOrigin(double out[3]);
  int GetXAxis(double out[3]);
  int GetYAxis(double out[3]);
  int GetZAxis(double out[3]);
  double GetRadius();
  double GetHalfAngle();
  double GetUScaleFactor();
  // Tells the hand of the frame: with X = (1,0,0) and Y = (0,1,0), a Z of (0,0,1) is right-handed
  // and (0,0,-1) is left-handed. A mirrored frame reverses Pu x Pv relative to the surface, which
  // matters to code that derives normals.
  int IsFrameRightHanded();
};

class CC5Sphere : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  int GetType() const override { return 203; }
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  int IsClosedInU() override;
  int IsClosedInV() override;
  int GetCentre(double out[3]);
  int GetXAxis(double out[3]);
  int GetYAxis(double out[3]);
  int GetZAxis(double out[3]);
  double GetRadius();
  // A single factor is offered here, where the torus has one for U and one for V.
  double GetScaleFactor();
  int IsFrameRightHanded();
};

class CC5Torus : public CC5Surface {
public:
  using CC5Surface::CC5Surface;
  int GetType() const override { return 204; }
  double ScaleUParameter(double u, int order) override;
  double UnscaleUParameter(double u, int order) override;
  double ScaleVParameter(double v, int order) override;
  double UnscaleVParameter(double v, int order) override;
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override;
  double GetUStartParameter() override;
  double GetUEndParameter() override;
  double GetVStartParameter() override;
  double GetVEndParameter() override;
  // Closure is asked separately for U and V because a torus patch can run all the way round one
  // circle and still be open along the other.
  int IsClosedInU() override;
  int IsClosedInV() override;
  int GetCentre(double out[3]);
  int GetXAxis(double out[3]);
  int GetYAxis(double out[3]);
  int GetZAxis(double out[3]);
  double GetMajorRadius();
  double GetMinorRadius();
  double GetUScaleFactor();
  double GetVScaleFactor();
  int IsFrameRightHanded();
};
