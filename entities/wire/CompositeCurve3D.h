// The composite curve entity: an ordered chain of member curves (lines,
// circular and elliptic arcs, B-spline curves) written as one "GSMMonoDim"
// feature with one edge per member. Members are joined by their order only:
// member i + 1 starts where member i ends, without any geometric test.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/CompositeSegment.h"
#include "entities/wire/WireEntity.h"

class CCompositeCurve3D : public CWireEntity {
public:
  CCompositeCurve3D();
  ~CCompositeCurve3D() override;

  // Each appends one member, or refuses it with nothing appended (members added
  // before stay). A line member of zero or non-finite length: kErrDegenerate.
  int AddLineData(const K7RVector& start, const K7RVector& end);
  // Angles in degrees: kErrCircleTooSmall.
  int AddCircleData(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                    double endAngle);
  // The standalone ellipse's tests: -5030 to -5033.
  int AddEllipseData(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b,
                     double startAngle, double endAngle);
  // The standalone B-spline's tests: -5012, -5013 (fewer than 2 knots), -5014, -5020.
  int AddBSplineData(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                     const K7RVector* points, const double* weights);

  // Builds, registers and writes the curve; the geometry id. kErrTooFewMembers
  // with fewer than 2 members (every member is released and the entity cannot
  // be used further), kErrWireNoPart, kErrSecondCreation; kErrNodeCountLimit
  // before V5R20 for more than 65,533 members (65,535 closed), nothing written.
  int CreateEntity(const char* name, bool closed);

  int Build() override;

  std::size_t MemberCount() const { return m_members.size(); }
  const std::vector<int>& EdgeNumbers() const { return m_edgeNumbers; }
  int FirstVertexNumber() const { return m_firstVertex; }
  int LastVertexNumber() const { return m_lastVertex; }

  static constexpr int kErrTooFewMembers = -5029;
  static constexpr int kErrCircleTooSmall = -5022;
  static constexpr int kErrDegenerate = -5022;
  static constexpr int kErrSecondCreation = -12003;
  // The limit of 65,535 nodes of a scope before V5R20, as for faces and edges.
  static constexpr int kErrNodeCountLimit = -11000;
  static constexpr std::size_t kMaxNodesBeforeR20 = 65535;


protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  // The members keep their data blocks; only the layout plan goes.
  void ReleaseData() override;

private:
  enum class Role : std::uint8_t { Segment, Vertex, VertexPoint, Edge, Wire, Top };
  struct PlannedObject {
    Role role;
    int index;    // member (segment, edge) or vertex number from 0
    int segment;  // segment object (curve, domain, start, end)
    // Link count and links pushed: the wire object has one per member.
    std::uint32_t pieces;
  };

  // Takes the object numbers and lays the objects out; the geometry id.
  int LayOutGeometry();

  std::vector<std::unique_ptr<CWireEntity>> m_members;
  std::vector<catv5::wire::SegmentShape> m_shapes;
  std::optional<std::string> m_name;
  bool m_closed = false;
  // Refused for too few members: nothing more can be done with it.
  bool m_released = false;
  std::vector<int> m_edgeNumbers;
  int m_firstVertex = -1;
  int m_lastVertex = -1;
  std::vector<PlannedObject> m_plan;
};
