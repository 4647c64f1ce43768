// Frame of the curves written as one curve object and the topology of one edge
// (lines, axis lines, axis directions, B-spline curves): eleven geometry
// objects and an object record of the edge and its two vertices.
#pragma once

#include <array>
#include <cstdint>

#include "entities/wire/CurvePayloads.h"
#include "entities/wire/WireEntity.h"

class CSingleEdgeCurve : public CWireEntity {
public:
  explicit CSingleEdgeCurve(int typeCode);
  ~CSingleEdgeCurve() override;

  // The eleven objects in writing order: curve, top, wire, curve domain, start
  // and end points on curve, the vertices' point objects, the start and end
  // vertices, the edge.
  enum Object : std::size_t {
    kCurve,
    kTop,
    kWire,
    kDomain,
    kStartOnCurve,
    kEndOnCurve,
    kStartPoint,
    kEndPoint,
    kStartVertex,
    kEndVertex,
    kEdge,
    kObjectCount
  };

protected:
  struct EdgeLayout {
    // Numbers passed over before the curve object.
    int skipBefore;
    catv5::wire::CurveTypeCode curveType;
    std::uint8_t curveFormat;
    std::uint8_t edgeFormat;
    catv5::wire::CurveDomainForm domain;
  };
  // A point on the curve: its parameter and span.
  struct CurvePoint {
    double t;
    std::uint32_t span;
    catv5::wire::SpanForm form;
  };

  // Takes the numbers (the curve object after `skipBefore` unused ones, the top
  // object next, one unused, the other nine) and lays the objects out; the
  // geometry id, the top object's number.
  int LayOutSingleEdge(const EdgeLayout& layout);
  // The object record: the edge, then the two vertices with their texts.
  void InitSingleEdgeRecord(const char* classHex = kWireRecordClass);

  // The curve object's payload after its optional link count.
  virtual void EmitCurve(RecordSink& sink) const = 0;
  // The curve-domain range and the two points on curve.
  virtual void DomainRange(double& t0, double& t1) const = 0;
  virtual CurvePoint StartPoint() const = 0;
  virtual CurvePoint EndPoint() const = 0;

  void EmitBody(std::size_t object, RecordSink& sink) const override;

private:
  // Pieces (link count and links) pushed for an object at a release index.
  static int PieceCount(std::size_t object, int releaseIndex);

  catv5::wire::CurveDomainForm m_domainForm = catv5::wire::CurveDomainForm::EndOnly;
};

// The nine doubles of a line curve object in writing order.
struct LineParameters {
  std::array<double, 3> origin{};
  std::array<double, 3> direction{};
  double scale = 1.0;
  double startParameter = 0.0;
  double endParameter = 0.0;
};

// A single-edge curve whose curve object is a line of stored parameters (lines
// and axis directions): its range runs from the start to the end parameter,
// both points on the first span.
class CLineCurve : public CSingleEdgeCurve {
public:
  using CSingleEdgeCurve::CSingleEdgeCurve;

protected:
  void EmitCurve(RecordSink& sink) const override;
  void DomainRange(double& t0, double& t1) const override;
  CurvePoint StartPoint() const override;
  CurvePoint EndPoint() const override;

  LineParameters m_parameters;
};
