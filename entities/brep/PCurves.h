// P-curves: 2D curves in the parameter space of a support surface that carry
// the edge curves of a body (straight line, circular arc, spline through points
// with tangents, NURBS).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/brep/BRepEntity.h"

class CEdgeLine : public CBRepEntity {
public:
  CEdgeLine();
  ~CEdgeLine() override;
  // origin, direction and limits are (u, v) / (start, end) pairs; a null pair is
  // taken as (0, 0). The entity id, or -5045 when surfaceId is not a surface.
  int CreateEntity(int surfaceId, const double* origin, const double* direction, const double* limits, double scale);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }

private:
  struct Data {
    int surfaceId = 0;
    double origin[2] = {0.0, 0.0};
    double direction[2] = {0.0, 0.0};
    double limits[2] = {0.0, 0.0};
    double scale = 0.0;
  };
  std::unique_ptr<Data> m_data;

public:
  // The stored data (null once written); the shell builder re-creates curves from it.
  const Data* StoredData() const { return m_data.get(); }
};

class CEdgeArc : public CBRepEntity {
public:
  CEdgeArc();
  ~CEdgeArc() override;
  // The entity id; -5045 when surfaceId is not a surface, -5022 for a radius
  // below 0.001 or an arc shorter than 0.058.
  int CreateEntity(int surfaceId, K7RLimit center, K7RLimit uvPatches, double radius, K7RLimit angles, double scale);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }

private:
  struct Data {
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
  std::unique_ptr<Data> m_data;

public:
  // The stored data (null once written); the shell builder re-creates curves from it.
  const Data* StoredData() const { return m_data.get(); }
};

class CEdgeSpline : public CBRepEntity {
public:
  CEdgeSpline();
  ~CEdgeSpline() override;
  // The entity id; -5012 degree below 1, -5013 fewer than 2 knots, -5023 missing
  // arrays or a negative point count, -5045 when surfaceId is not a surface.
  int CreateEntity(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                   int pointCount, const double* pointU, const double* pointV, const double* tangentU,
                   const double* tangentV);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  // The 1-based knot span holding t and the parameter local to it.
  unsigned LocateParameter(double t, double& local) const;
  // Start (span 1, local 0) or end (last span, its length) of the knot list; 0.
  int GetEndSpan(bool atEnd, double& local, unsigned& span) const;

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }

private:
  struct Data {
    int surfaceId = 0;
    int degree = 0;
    std::vector<double> knots;
    std::vector<std::int32_t> multiplicities;
    std::vector<double> pointU;
    std::vector<double> pointV;
    std::vector<double> tangentU;
    std::vector<double> tangentV;
  };
  std::unique_ptr<Data> m_data;

public:
  // The stored data (null once written); the shell builder re-creates curves from it.
  const Data* StoredData() const { return m_data.get(); }
};

class CEdgeNURBS : public CBRepEntity {
public:
  CEdgeNURBS();
  ~CEdgeNURBS() override;
  // The entity id; -5012 degree below 1, -5013 fewer than 2 knots, -5028 missing
  // arrays, a negative control count or a control count that does not match the
  // multiplicities, -5045 when surfaceId is not a surface. Null weights make the
  // curve non-rational.
  int CreateEntity(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                   int controlCount, const K7RLimit* controlPoints, const double* weights, const K7RLimit& limits);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  unsigned LocateParameter(double t, double& local) const;
  int GetEndSpan(bool atEnd, double& local, unsigned& span) const;

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }

private:
  struct Data {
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
  std::unique_ptr<Data> m_data;

public:
  // The stored data (null once written); the shell builder re-creates curves from it.
  const Data* StoredData() const { return m_data.get(); }
};

// Parameter location on a knot list x0..x(k-1): the first span j (1-based) with
// x(j) > t and t - x(j-1) (not below 0); past the end, the last span and its
// length. With fewer than two knots: span 1, local 0.
unsigned LocateKnotParameter(const std::vector<double>& knots, double t, double& local);
