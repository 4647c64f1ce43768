// Edge curves (an edge's curve, carried by one or two p-curves) and points on
// edge curves (a parameter on the edge curve and on each of its p-curves).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/util/ShortIdList.h"
#include "entities/brep/BRepEntity.h"

class CEdgeCurve : public CBRepEntity {
public:
  CEdgeCurve();
  ~CEdgeCurve() override;
  // kind 0 (one p-curve), 5 (two p-curves) or 3 (axis-system plane edges, with
  // a leading id). The entity id; -5070 for no p-curve or a missing limit pair
  // (firstLimits, curveLimits, and secondLimits for kinds 3 and 5), -5044 for a
  // missing id list or an id that is not a p-curve. A leadingId above 0 is
  // stored before the p-curve ids and is not checked. No record carries the
  // local tolerance: it is not kept.
  int CreateEntity(int pcurveCount, const int* pcurveIds, int kind, int segmentCount, const double* firstLimits,
                   const double* secondLimits, double gap, const double* curveLimits, double localTolerance,
                   int leadingId);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  // New copies (delete[]) of the stored ids, of the curve limits as first limits
  // and, only for two stored ids, of the second limits (else null); 0. Once the
  // record is written the data is gone: count 0 and nulls.
  int GetPCurves(int& count, int*& ids, double*& firstLimits, double*& secondLimits) const;
  // The same values in place, valid while the data is held (no copies).
  void ViewPCurves(int& count, const int*& ids, const double*& firstLimits, const double*& secondLimits) const;

  // Flags of the exported edge-curve handle.
  std::uint8_t m_handleFlags[2] = {1, 0};

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool CountsForRollback() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {193, 37}; }

private:
  struct Data {
    CATV5_POOLED_BLOCK
    // One or two p-curves in place: no block of their own.
    ShortIdList ids;
    int kind = 0;
    int segmentCount = 0;
    double firstLimits[2] = {0.0, 0.0};
    double secondLimits[2] = {0.0, 0.0};
    double gap = 0.0;
    double curveLimits[2] = {0.0, 0.0};
  };
  std::unique_ptr<Data> m_data;
};

class CPOEC : public CBRepEntity {
public:
  CPOEC();
  ~CPOEC() override;
  // valueCount = pcurveCount + 1 parameters and span numbers: entry 0 for the
  // edge curve, entry i + 1 for p-curve i. The entity id; -5042 when edgeCurveId
  // is not an edge curve, -5070 for no p-curve, -5044 for a missing id list or an
  // id that is not a p-curve, -5073 for a wrong value count or missing values.
  int CreateEntity(int edgeCurveId, int pcurveCount, const int* pcurveIds, int valueCount, const double* parameters,
                   const unsigned* spans);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool CountsForRollback() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {14, 6}; }

private:
  // One block of the writer's pool: the edge curve and the value count, then
  // per value (entry 0 for the edge curve, entry i + 1 for p-curve i) its
  // parameter, then its span, then the p-curves' ids (entries 1 on), then per
  // p-curve whether it is a line or an arc (single span, left out from index
  // 13). Each list of one kind stands packed: no padding per value.
  struct alignas(8) Data {
    int edgeCurveId = 0;
    std::uint32_t count = 0;

    static std::size_t BytesFor(std::uint32_t n) {
      return sizeof(Data) + n * (sizeof(double) + sizeof(std::uint32_t)) +
             (n > 0 ? n - 1 : 0) * (sizeof(int) + 1);
    }
    std::size_t Bytes() const { return BytesFor(count); }
    double* Parameters() { return reinterpret_cast<double*>(this + 1); }
    const double* Parameters() const { return reinterpret_cast<const double*>(this + 1); }
    std::uint32_t* Spans() { return reinterpret_cast<std::uint32_t*>(Parameters() + count); }
    const std::uint32_t* Spans() const { return reinterpret_cast<const std::uint32_t*>(Parameters() + count); }
    // The id of p-curve i at [i].
    int* PCurveIds() { return reinterpret_cast<int*>(Spans() + count); }
    const int* PCurveIds() const { return reinterpret_cast<const int*>(Spans() + count); }
    std::uint8_t* SingleSpans() { return reinterpret_cast<std::uint8_t*>(PCurveIds() + (count > 0 ? count - 1 : 0)); }
    const std::uint8_t* SingleSpans() const {
      return reinterpret_cast<const std::uint8_t*>(PCurveIds() + (count > 0 ? count - 1 : 0));
    }
  };
  static_assert(sizeof(Data) % alignof(double) == 0);
  catv5::memory::SizedBlockPtr<Data> m_data;

public:
  // The edge curve the point lies on; 0 once the data is written.
  int EdgeCurveId() const { return m_data != nullptr ? m_data->edgeCurveId : 0; }
};
