// The line entity: a bounded segment or an infinite line, written as a
// "GSMLine" feature, eleven geometry objects (the line and the topology of one
// edge) and an object record of the edge and its two vertices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/SingleEdgeCurve.h"

// What a line keeps until its geometry is written.
struct LineData {
  std::array<double, 3> start{};
  // For an infinite line the constant (1e7, 1e7, 1e7).
  std::array<double, 3> end{};
  std::optional<std::string> name;
  std::uint8_t infinite = 0;
  // 1 one direction; any other value both directions.
  int infiniteType = K7R_INFINITELINE_BOTHDIRECTION;
};

class CLine3D : public CLineCurve {
public:
  // A line of the session's current work part.
  CLine3D();
  // A member line of a composite curve on `document`: it keeps its two points
  // for the composite curve to read and is never built or written itself.
  // Journals itself when the document's journal is on.
  CLine3D(const K7RVector& start, const K7RVector& end, CCatiaV5File* document);
  ~CLine3D() override;

  // A segment; the geometry id. kErrSameEnds when start equals end,
  // kErrDegenerateLine when its length is zero or not finite (the direction
  // would divide by it), kErrWireNoPart outside a CATPart, kErrSecondCreation
  // for an entity created before; nothing is built in any of these cases.
  int CreateEntity(const K7RVector& start, const K7RVector& end, const char* name);
  // An infinite line through `point` along `direction`, written unnormalised;
  // kErrSameEnds when the point is the constant end, kErrDegenerateLine for a
  // zero or non-finite direction.
  int CreateEntity(const K7RVector& point, const K7RVector& direction, K7R_InfiniteLineType type,
                   const char* name);

  int GetLineParameters(LineParameters& out) const;
  // Null once the geometry was written.
  const LineData* GetData() const { return m_data.get(); }

  int Build() override;

  static constexpr int kErrSameEnds = -1;
  static constexpr int kErrDegenerateLine = -5022;
  static constexpr int kErrSecondCreation = -12003;
  // The end point an infinite line stores.
  static constexpr double kInfiniteEnd = 1.0e7;


protected:
  void ReleaseData() override;

private:
  // The parameters, from the data block and the stored direction.
  LineParameters Parameters() const;
  int StoreAndCreate(const char* name);

  std::unique_ptr<LineData> m_data;
};
