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

// The direction object's nine doubles: mid point d / 2, unit direction, scale
// 1.0 and the range [-|d| / 2, |d| / 2].
struct DirectionLineParameters {
  std::array<double, 3> midPoint{};
  std::array<double, 3> direction{};
  double scale = 1.0;
  double startParameter = 0.0;
  double endParameter = 0.0;
};

class CAxisDirection : public CSingleEdgeCurve {
public:
  CAxisDirection();
  ~CAxisDirection() override;

  // Builds, registers and writes the direction of the axis line whose feature
  // is axisLineSpecId; the entity id. kErrZeroDirection for a zero or
  // non-finite direction (its unit vector would divide by zero), kErrWireNoPart
  // outside a CATPart, kErrSecondCreation for an entity created before.
  int CreateEntity(int axisLineSpecId, double x, double y, double z);
  int GetLineParameters(DirectionLineParameters& out) const;
  int Build() override;

  // Whether a reference direction can be written (not zero, finite).
  static bool IsUsableDirection(double x, double y, double z);

  static constexpr int kErrZeroDirection = -5211;
  static constexpr int kErrSecondCreation = -12003;

protected:
  void EmitCurve(RecordSink& sink) const override;
  void DomainRange(double& t0, double& t1) const override;
  CurvePoint StartPoint() const override;
  CurvePoint EndPoint() const override;
  void ReleaseData() override;

private:
  int BuildFeature();
  // One literal parameter "RatioX", "RatioY" or "RatioZ".
  void AddRatioParameter(char component);

  std::unique_ptr<AxisDirectionData> m_data;
  DirectionLineParameters m_parameters;
};
