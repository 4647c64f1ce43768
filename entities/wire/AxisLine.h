// The axis line of a circle: an unbounded "GSMAxisLine" feature through the
// circle's centre with its own name, colour, layer and visibility, written
// like a line; an axis derived from a reference direction also creates its
// "GSMDirection" feature.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/SingleEdgeCurve.h"

class K7RAxisLine;

struct AxisLineData {
  // Red, green, blue; a value outside 0..255 means unset.
  std::array<int, 3> colour{-1, -1, -1};
  std::array<double, 3> centre{};
  std::array<double, 3> direction{};
  std::optional<std::string> name;
  int circleSpecId = 0;
  int layer = -1;
  int visible = 1;
  // 0 normal to the circle, 1 along the reference direction, 2 normal to it.
  int axisType = 0;
  std::optional<std::string> layerName;
};

class CAxisLine : public CSingleEdgeCurve {
public:
  CAxisLine();
  ~CAxisLine() override;

  // Builds, registers and writes the axis line of the circle whose feature is
  // circleSpecId, through `centre` along `direction` (written unchanged), then
  // its direction feature when the axis type is not 0; the axis line's entity
  // id. The entity must be bound to the circle's document and body first.
  // kErrZeroDirection when the axis type is not 0 and the reference direction
  // is zero or not finite, kErrWireNoPart outside a CATPart,
  // kErrSecondCreation for an entity created before; nothing is built then.
  // A null axis counts as a default K7RAxisLine.
  int CreateEntity(const K7RVector& centre, const K7RVector& direction, int circleSpecId, const K7RAxisLine* axis,
                   const char* name);
  int Build() override;

  const AxisLineData* GetData() const { return m_data.get(); }
  // The direction entity made with the axis line, or null.
  int DirectionId() const { return m_directionId; }

  static constexpr int kErrZeroDirection = -5211;
  static constexpr int kErrSecondCreation = -12003;

protected:
  void EmitCurve(RecordSink& sink) const override;
  void DomainRange(double& t0, double& t1) const override;
  CurvePoint StartPoint() const override;
  CurvePoint EndPoint() const override;
  // The axis line keeps its data block until it is destroyed.
  void ReleaseData() override {}

private:
  int BuildFeature();

  std::unique_ptr<AxisLineData> m_data;
  std::array<double, 3> m_referenceDirection{};
  int m_directionId = 0;
};
