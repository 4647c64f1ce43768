// The reference direction of an axis line: a hidden "GSMDirection" feature
// with its three ratio parameters, written as the bounded line from the origin
// to the direction's point.
#pragma once

#include <array>
#include <memory>

#include "entities/wire/SingleEdgeCurve.h"

// What a direction keeps until its geometry is written.
struct AxisDirectionData {
  std::array<double, 3> direction{};
  int axisLineSpecId = 0;
};

class CAxisDirection : public CLineCurve {
public:
  CAxisDirection();
  ~CAxisDirection() override;

  // Builds, registers and writes the direction of the axis line whose feature
  // is axisLineSpecId; the entity id. kErrZeroDirection for a zero or
  // non-finite direction (its unit vector would divide by zero), kErrWireNoPart
  // outside a CATPart, kErrSecondCreation for an entity created before.
  int CreateEntity(int axisLineSpecId, double x, double y, double z);
  // The direction object's nine doubles: the mid point d / 2 as origin, the unit
  // direction, scale 1.0 and the range [-|d| / 2, |d| / 2].
  int GetLineParameters(LineParameters& out) const;
  int Build() override;

  // Whether a reference direction can be written (not zero, finite).
  static bool IsUsableDirection(double x, double y, double z);

  static constexpr int kErrZeroDirection = -5211;
  static constexpr int kErrSecondCreation = -12003;

protected:
  void ReleaseData() override;

private:
  int BuildFeature();
  // One literal parameter "RatioX", "RatioY" or "RatioZ".
  void AddRatioParameter(char component);

  std::unique_ptr<AxisDirectionData> m_data;
};
