// Free-form (B-spline or NURBS) support surface of a part body: one geometry
// record that faces and p-curves refer to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/brep/BRepEntity.h"

class CBSplineSurface : public CBRepEntity {
public:
  // The surface as created; read back by the shell builder to derive new surfaces.
  struct SurfaceData {
    int uDegree = 0;
    int uKnotCount = 0;
    std::vector<double> uKnots;
    std::vector<int> uMultiplicities;
    int vDegree = 0;
    int vKnotCount = 0;
    std::vector<double> vKnots;
    std::vector<int> vMultiplicities;
    // 1 when weights were given.
    std::uint16_t rational = 0;
    // u-rows of v-points.
    std::vector<K7RVector> controlPoints;
    // One per control point, only when rational.
    std::vector<double> weights;
    // First and last patch: 1 and knot count - 1.
    std::uint16_t uPatchRange[2] = {0, 0};
    std::uint16_t vPatchRange[2] = {0, 0};
    // u start, u end, v start, v end: local parameters within the first and
    // last patch (0 and the length of the last knot interval).
    double parameterLimits[4] = {0.0, 0.0, 0.0, 0.0};
    int controlCount = 0;
  };

  CBSplineSurface();
  ~CBSplineSurface() override;

  // The surface id, or -5012 (degree), -5013 (knot count below 2), -5014
  // (control count), -5021 (missing arrays, control counts or end
  // multiplicities that do not fit), -1 (no part). Null weights: non-rational.
  int CreateEntity(int uDegree, int uKnotCount, const double* uKnots, const int* uMultiplicities, int vDegree,
                   int vKnotCount, const double* vKnots, const int* vMultiplicities, int controlCount,
                   const K7RVector* controlPoints, const double* weights);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  // The data block; null once it was freed after writing.
  const SurfaceData* GetSurfaceData() const { return m_data.get(); }

  // Used only by the exported handle.
  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {231, 52}; }

private:
  void EmitLayoutA(RecordSink& sink) const;
  void EmitLayoutB(RecordSink& sink) const;

  std::unique_ptr<SurfaceData> m_data;
};
