// Points on curves, parameter maps, edge navigation, laws, helices and
// spirals for the geometry rounds of the reader's fuzz entry: every query on
// one record index whatever its type, and a round that builds a small table
// of linked records (children and parents) from the input and decodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomHelix.h"
#include "reader/geomlib/GeomLaws.h"
#include "reader/geomlib/GeomParamMaps.h"

namespace catv5::fuzz {

// The index may be out of range, since the caller below also passes -1 and the record count, and
// the record may be of a type the query does not expect. The callees have to check both; the
// results are discarded.
inline void QueryPointsAndLaws(int i, const V5FileContext* c) {
  // Child limits decode children on demand; the fuzz entry owns the context.
  auto* mutableContext = const_cast<V5FileContext*>(c);
  // The scalars start at 0 because t is also read as an input below, and a query that refuses the
  // record may leave it unwritten. The vectors serve only as output.
  double t = 0, lo = 0, hi = 0, P[3], D1[3], D2[3], v[3];
  std::int32_t kind = 0, sense = 0;
  int segment = 0, vertex = 0;
  CgmGetPointOnCurveParam(i, &t, c);
  for (int k = 0; k < 3; ++k) {
    CgmGetChildCurveLimit(i, k, 0, &t, &segment, mutableContext);
    CgmGetChildCurveLimit(i, k, 1, &t, &segment, mutableContext);
  }
  CgmGetParamMapTolerance(i, &t, c);
  // The parameter is whatever the tolerance query left in t, and the mapped value then feeds the
  // range query. Passing t by value and by address is fine, as the value is copied before the
  // call.
  CgmApplyParamMap(i, t, &t, c);
  CgmGetParamMapTargetRange(i, t, &lo, &hi, c);
  CgmGetParamMapKind(i, &kind, c);
  CgmGetFirstChildParamMapTolerance(i, &t, c);
  CgmApplyFirstChildParamMap(i, 0.5, &t, c);
  CgmGetFirstChildParamMapTargetRange(i, 0.5, &lo, &hi, c);
  CgmGetFirstChildParamMapKind(i, &kind, c);
  // Kept for the two vertex parameter queries further down, which thus receive the answer even
  // when the record is no edge.
  const int curve = CgmGetEdgeCurve(i, c);
  CgmGetEdgeCurveAnyType(i, c);
  CgmGetEdgeCurveType(i, c);
  CgmResolveParamMaps(i, c);
  CgmGetFirstGrandchild(i, c);
  CgmGetGrandchildPointKind(i, c);
  CgmGetEdgeStartVertex(i, &vertex, c);
  CgmGetEdgeEndVertex(i, &vertex, c);
  CgmGetStartVertexParam(i, curve, &t, c);
  CgmGetEndVertexParam(i, curve, &t, c);
  CgmEvalLaw304(i, 0.5, &v[0], &v[1], &v[2], &t, c);
  CgmEvalHelix(i, 0.5, P, D1, D2, c);
  CgmGetHelixStartParam(i, &t, c);
  CgmGetHelixEndParam(i, &t, c);
  CgmGetHelixAxis(i, P, D1, c);
  CgmGetHelixSense(i, &sense, c);
  CgmGetHelixStartPoint(i, P, c);
  CgmGetHelixPitch(i, &t, c);
  CgmGetHelixEndPitch(i, &t, c);
  CgmGetHelixTaperAngle(i, &t, c);
  CgmGetHelixStartAngle(i, &t, c);
  CgmGetHelixEndAngle(i, &t, c);
  CgmGetHelixEndHeight(i, &t, c);
  CgmGetHelixEndTurns(i, &t, c);
  CgmEvalHelixHeight(i, 1.0, &v[0], &v[1], &v[2], c);
  CgmEvalHelixRadius(i, 1.0, &v[0], &v[1], &v[2], c);
  CgmEvalHelixAngle(i, 1.0, &v[0], &v[1], &v[2], c);
  CgmEvalSpiral(i, 0.5, P, D1, D2, c);
  CgmGetSpiralOrigin(i, P, c);
  CgmGetSpiralAxis(i, P, c);
  CgmGetSpiralReference(i, P, c);
  CgmGetSpiralSense(i, &sense, c);
  CgmGetSpiralScales(i, &v[0], &v[1], &v[2], c);
  CgmGetSpiralStartAngle(i, &t, c);
  CgmGetSpiralEndAngle(i, &t, c);
  CgmGetSpiralStartRadius(i, &t, c);
  CgmGetSpiralEndRadius(i, &t, c);
  // Scales 0.5 and feeds the result straight into the inverse, first with selector 0 and then with
  // 1. The outcome is not compared with 0.5.
  CgmUnscaleSpiralParam(i, CgmScaleSpiralParam(i, 0.5, 0, c), 0, c);
  CgmUnscaleSpiralParam(i, CgmScaleSpiralParam(i, 0.5, 1, c), 1, c);
  CgmCheckSpiralLimits(i, c);
}

// Input after the selector, level and swap bytes: a record count, then per
// record a type selector, a child count and the children (indexes modulo the
// count), a payload length and the payload.
inline void DecodeLinkedRecords(const std::uint8_t* data, std::size_t size) {
  static constexpr CgmRecordType kTypes[] = {10,  11,  14,  100, 105, 106, 150, 151, 160,
                                             191, 192, 193, 200, 300, 301, 304, 510, 511};
  constexpr int kTypeCount = static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]));
  // Bytes 0 to 3 are the header and byte 4 holds the record count, so five bytes are the least
  // that can be read.
  if (size < 5) return;
  std::size_t at = 4;
  // Gives 1 to 6 records, never 0, which keeps the later modulo by n valid: a byte of 13 gives 13
  // % 6 + 1 = 2.
  const int n = data[at++] % 6 + 1;
  V5FileContext context;
  V5FileInitContext(&context, 0);
  context.CgmLevel = data[2] % 31;
  context.SwapBytes = data[3] & 1;
  context.ModelValueA = 1e6;
  // Zeroed so that slots not yet filled are null if building stops early, because the count set
  // below already covers all n slots.
  context.Records = static_cast<CgmRecord**>(std::calloc(static_cast<std::size_t>(n), sizeof(CgmRecord*)));
  if (context.Records == nullptr) return;
  context.RecordCount = n;
  // Past the end of the input this yields 0, so a truncated input still builds its remaining
  // records: type 10, no children, empty payload.
  const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
  bool ok = true;
  for (int r = 0; r < n && ok; ++r) {
    auto* record = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
    // Stored before the null check, so the context owns the record from the start and the final
    // free covers it on any later failure.
    context.Records[r] = record;
    if (record == nullptr) {
      ok = false;
      break;
    }
    // Wraps over the 18 listed types: a byte of 20 picks entry 2, which is type 14.
    record->Type = kTypes[next() % kTypeCount];
    record->Tag = static_cast<std::uint32_t>(r + 1);
    const int children = next() % 6;
    if (children > 0) {
      record->Children = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * children));
      if (record->Children == nullptr) ok = false;
      // Children are indexes from 0 to n - 1, whereas tags start at 1. A record may name itself, a
      // later record or the same child twice, so cycles can occur. ChildCount is set only once the
      // list is filled.
      for (int k = 0; ok && k < children; ++k) record->Children[k] = next() % n;
      if (ok) record->ChildCount = children;
    }
    std::size_t length = static_cast<std::size_t>(next());
    // Since at never passes size, the subtraction cannot wrap. A length byte of 200 with 30 bytes
    // left becomes 30.
    if (length > size - at) length = size - at;
    // Ten zero bytes follow the payload but are not counted in Size, and they keep the allocation
    // non-empty for a length of 0.
    record->Payload = static_cast<unsigned char*>(std::calloc(length + 10, 1));
    if (record->Payload == nullptr) {
      ok = false;
      break;
    }
    if (length != 0) std::memcpy(record->Payload, data + at, length);
    at += length;
    record->Size = static_cast<std::int32_t>(length);
  }
  // Parents from the children, as the linker records them.
  for (int r = 0; r < n && ok; ++r) {
    const CgmRecord* record = context.Records[r];
    for (int k = 0; k < record->ChildCount && ok; ++k) {
      // Needs the finished table, as a child may come after its parent. A child listed twice gets
      // the parent twice: record 0 with children 2 and 2 gives record 2 the parents 0 and 0.
      CgmRecord* child = context.Records[record->Children[k]];
      auto* grown = static_cast<std::int32_t*>(
          std::realloc(child->Parents, sizeof(std::int32_t) * (static_cast<std::size_t>(child->ParentCount) + 1)));
      if (grown == nullptr) {
        ok = false;
        break;
      }
      // Assigned only after the null check, because a failed realloc leaves the old list valid and
      // still owned by the record.
      child->Parents = grown;
      child->Parents[child->ParentCount++] = r;
    }
  }
  if (ok) {
    V5FileDecodeLoadedRecords(&context);
    for (int r = 0; r < n; ++r) CgmDecodeOnDemand(r, &context);
    // Runs from -1 to n inclusive, so both indexes just outside the table are queried after
    // decoding.
    for (int r = -1; r <= n; ++r) QueryPointsAndLaws(r, &context);
  }
  // Reached with a complete or a partly built table, and releases either.
  V5FileFreeContext(&context);
}

}  // namespace catv5::fuzz
