// Points on a curve (type 11) and on the curves of an edge (type 14): one
// parameter and segment number per curve; the start and end limits of a
// record's child curves, which the edge points of late streams refer to; and
// the parameters of an edge's vertices on its curve.
#pragma once

#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypePointOnCurve = 11;
inline constexpr CgmRecordType kCgmTypePointOnEdge = 14;

// Decoded structure of both types: the parameters and the segment numbers
// (Count each), then the count.
struct CgmPointOnCurveData {
  CgmOwnedArrays<2> Owned;
  std::int32_t Count;

  const double* Params() const { return static_cast<const double*>(Owned.Arrays[0]); }
  const std::int32_t* Segments() const { return static_cast<const std::int32_t*>(Owned.Arrays[1]); }
};

int CgmDecodePointOnCurve(int index, V5FileContext* context);
// From level 25 the entries follow a flag byte and refer to the children's
// limits; a missing child or one that fails to decode fails the record.
int CgmDecodePointOnEdge(int index, V5FileContext* context);

const CgmPointOnCurveData* CgmGetPointOnCurveData(int index, const V5FileContext* context);
// Writes the first parameter and returns the first segment number;
// 0x80000001 for a missing record, another type, no structure or an empty list.
int CgmGetPointOnCurveParam(int index, double* parameter, const V5FileContext* context);
// Start (end flag 0) or end (1) limit of the record's i-th child curve, the
// child decoded first when it needs it: 0 (children of types outside 100-193
// and curves without stored limits write nothing); -1 for i outside the
// children, a missing child or one whose decoding leaves no structure.
int CgmGetChildCurveLimit(int index, int child, int endFlag, double* parameter, int* segment,
                          V5FileContext* context);

// The parameter on the curve of the edge's start (child 3) or end (child 4)
// vertex point: the point's children are searched for one resolving to the
// curve (first those not of type 193, then those of type 193); the parameter
// at the matching position is written and its segment number returned.
// 0x80000001 when the edge has too few children, the vertex is not a decoded
// point on curves, or no child resolves to the curve.
int CgmGetStartVertexParam(int index, int curve, double* parameter, const V5FileContext* context);
int CgmGetEndVertexParam(int index, int curve, double* parameter, const V5FileContext* context);
