// P-curves: 2D curves in the parameter space of a support surface that carry
// the edge curves of a body (straight line, circular arc, spline through points
// with tangents, NURBS).
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/brep/BRepEntity.h"

// Parameter location on a knot list x0..x(k-1): the first span j (1-based) with
// x(j) > t and t - x(j-1) (not below 0); past the end, the last span and its
// length. With fewer than two knots: span 1, local 0.
unsigned LocateKnotParameter(const std::vector<double>& knots, double t, double& local);
// Start (span 1, local 0) or end (last span, its length) of a knot list; 0.
int KnotEndSpan(const std::vector<double>& knots, bool atEnd, double& local, unsigned& span);

// What every p-curve has: its data until it is written (kept on request), one
// object with a reference to its support surface, and the exported handle's flag.
template <typename CurveData>
class CPCurve : public CBRepEntity {
public:
  using Data = CurveData;

  // One object, laid out from the data at the write: its body starts with the
  // reference to the support surface.
  int Build() override {
    if (m_data == nullptr || Part() == nullptr) return 0;
    return LayOutDataObject();
  }
  bool HasData() const override { return m_data != nullptr; }

  // The stored data (null once written); the shell builder re-creates curves from it.
  const Data* StoredData() const { return m_data.get(); }

  std::uint8_t m_created = 0;

private:
  // Beside m_created, in the hole before the data's address.
  std::uint16_t m_typeWordUpToR9;
  std::uint16_t m_typeWordFromR10;

protected:
  CPCurve(int typeCode, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10)
      : CBRepEntity(typeCode), m_typeWordUpToR9(typeWordUpToR9), m_typeWordFromR10(typeWordFromR10) {}

  // Keeps the data and lays the curve out: the entity id.
  int Store(std::unique_ptr<Data> data) {
    m_data = std::move(data);
    const int id = Build();
    Enter(id);
    return id;
  }
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {m_typeWordUpToR9, m_typeWordFromR10}; }

  std::unique_ptr<Data> m_data;
};

// A p-curve on a knot list (spline, NURBS).
template <typename CurveData>
class CKnotPCurve : public CPCurve<CurveData> {
public:
  // The 1-based knot span holding t and the parameter local to it.
  unsigned LocateParameter(double t, double& local) const { return LocateKnotParameter(Knots(), t, local); }
  // Start (span 1, local 0) or end (last span, its length) of the knot list; 0.
  int GetEndSpan(bool atEnd, double& local, unsigned& span) const { return KnotEndSpan(Knots(), atEnd, local, span); }

protected:
  using CPCurve<CurveData>::CPCurve;

  // The checks every knotted curve starts with: a part, degree 1 or more and at
  // least two knots (parameter location reads the last two); 0 when they pass.
  int CheckKnots(int degree, int knotCount) const {
    if (this->Part() == nullptr) return kErrNoPart;
    if (degree < 1) return kErrDegree;
    if (knotCount < 2) return kErrKnotCount;
    return 0;
  }
  // The support surface, the degree and the knots with their multiplicities.
  static void SetKnots(CurveData& data, int surfaceId, int degree, int knotCount, const double* knots,
                       const int* multiplicities) {
    data.surfaceId = surfaceId;
    data.degree = degree;
    const auto k = static_cast<std::size_t>(knotCount);
    data.knots.assign(knots, knots + k);
    data.multiplicities.assign(multiplicities, multiplicities + k);
  }

private:
  const std::vector<double>& Knots() const {
    static const std::vector<double> none;
    return this->m_data != nullptr ? this->m_data->knots : none;
  }
};

struct EdgeLineData {
  CATV5_POOLED_BLOCK
  int surfaceId = 0;
  double origin[2] = {0.0, 0.0};
  double direction[2] = {0.0, 0.0};
  double limits[2] = {0.0, 0.0};
  double scale = 0.0;
};

class CEdgeLine : public CPCurve<EdgeLineData> {
public:
  CEdgeLine();
  ~CEdgeLine() override;
  // origin, direction and limits are (u, v) / (start, end) pairs; a null pair is
  // taken as (0, 0). The entity id, or -5045 when surfaceId is not a surface.
  int CreateEntity(int surfaceId, const double* origin, const double* direction, const double* limits, double scale);

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};

struct EdgeArcData {
  CATV5_POOLED_BLOCK
  int surfaceId = 0;
  // Whether the support is a B-spline surface (its patch numbers are written then).
  bool onBSplineSurface = false;
  double center[2] = {0.0, 0.0};
  std::int32_t uvPatches[2] = {0, 0};
  double radius = 0.0;
  // Angles times the radius.
  double start = 0.0;
  double end = 0.0;
  double scale = 0.0;
};

class CEdgeArc : public CPCurve<EdgeArcData> {
public:
  CEdgeArc();
  ~CEdgeArc() override;
  // The entity id; -5045 when surfaceId is not a surface, -5022 for a radius
  // below 0.001 or an arc shorter than 0.058.
  int CreateEntity(int surfaceId, K7RLimit center, K7RLimit uvPatches, double radius, K7RLimit angles, double scale);

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};

struct EdgeSplineData {
  int surfaceId = 0;
  int degree = 0;
  std::vector<double> knots;
  std::vector<std::int32_t> multiplicities;
  std::vector<double> pointU;
  std::vector<double> pointV;
  std::vector<double> tangentU;
  std::vector<double> tangentV;
};

class CEdgeSpline : public CKnotPCurve<EdgeSplineData> {
public:
  CEdgeSpline();
  ~CEdgeSpline() override;
  // The entity id; -5012 degree below 1, -5013 fewer than 2 knots, -5023 missing
  // arrays or a negative point count, -5045 when surfaceId is not a surface.
  int CreateEntity(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                   int pointCount, const double* pointU, const double* pointV, const double* tangentU,
                   const double* tangentV);

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};

struct EdgeNurbsData {
  int surfaceId = 0;
  std::uint16_t rational = 0;
  int degree = 0;
  std::vector<double> knots;
  std::vector<std::int32_t> multiplicities;
  std::vector<K7RLimit> controlPoints;
  std::vector<double> weights;
  std::uint16_t startSpan = 1;
  double startLocal = 0.0;
  std::uint16_t endSpan = 1;
  double endLocal = 0.0;
};

class CEdgeNURBS : public CKnotPCurve<EdgeNurbsData> {
public:
  CEdgeNURBS();
  ~CEdgeNURBS() override;
  // The entity id; -5012 degree below 1, -5013 fewer than 2 knots, -5028 missing
  // arrays, a negative control count or a control count that does not match the
  // multiplicities, -5045 when surfaceId is not a surface. Null weights make the
  // curve non-rational.
  int CreateEntity(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                   int controlCount, const K7RLimit* controlPoints, const double* weights, const K7RLimit& limits);

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};
