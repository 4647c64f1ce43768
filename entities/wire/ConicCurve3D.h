// Circles and ellipses, as arcs or whole curves: one edge between two vertices
// (eleven geometry objects) or two edges meeting at the start and the middle
// (thirteen), on one curve object, and the object record of their edges and
// vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/CurvePayloads.h"
#include "entities/wire/WireEntity.h"

class CConicCurve3D : public CWireEntity {
public:
  // Object number offsets from the geometry id of the edges and vertices
  // that the object record names.
  static constexpr int kFirstEdgeOffset = 2;
  static constexpr int kStartVertexOffset = 5;
  static constexpr int kEndVertexOffset = 8;
  static constexpr int kSecondEdgeOffset = 12;

protected:
  explicit CConicCurve3D(int typeCode);

  // Takes twelve numbers unused, then lays out the objects of an arc or a whole
  // curve over the parameters [s, e]; the geometry id (the top object's number).
  int LayOutConic(bool whole, double s, double e);
  // The object record: three sub-records for an arc, two for a whole curve.
  void InitConicObjectRecord();

  // The start of a composite-curve member's journal body: its centre and its
  // two plane directions as the elements "Cent", "u" and "v".
  static std::string MemberJournalFrame(const K7RVector& centre, const K7RVector& u, const K7RVector& v);

  void EmitBody(std::size_t object, RecordSink& sink) const override;
  bool WriteOwnHeader(std::size_t object, const EntityRecordHeader& header, RecordSink& sink) override;

  // The curve object's values after its link count.
  virtual void EmitCurveValues(RecordSink& sink) const = 0;
  virtual catv5::wire::CurveTypeCode CurveType() const = 0;
  // Whether the curve object takes the five-byte header of the class at this release.
  virtual bool CompactCurveHeader() const { return false; }

private:
  bool m_whole = false;
  double m_start = 0.0;
  double m_end = 0.0;
  // Link pieces pushed for each object.
  std::vector<std::uint8_t> m_pieceCounts;
};
