#include "reader/geomlib/GeomCurvePoints.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomLines.h"

using catv5::reader::CgmCursor;

namespace {

// CgmGetCurveLimitAt's work, which the point decoder's pass over its children
// has inline.
int CurveLimit(const CgmRecord* c, int at, int endFlag, double* parameter, int* segment, V5FileContext* context);

// A decoded structure with room for count entries (at least one); with
// `zeroArrays` false its arrays are left for the caller to write whole.
inline CgmPointOnCurveData* NewPointData(std::int64_t count, bool* carved, bool zeroArrays = true) {
  const std::size_t n = static_cast<std::size_t>(count > 0 ? count : 1);
  // In the loader's decoding step the structure and both arrays are one
  // piece of the table's block, when it fits there.
  constexpr std::size_t kHead = (sizeof(CgmPointOnCurveData) + 7) & ~std::size_t{7};
  if (n <= 0xFFFFFF) {
    const std::size_t paramBytes = n * sizeof(double);
    auto* at = static_cast<unsigned char*>(
        CgmCarveInCurrentBlock(kHead + paramBytes + n * sizeof(std::int32_t), zeroArrays));
    if (at != nullptr) {
      if (!zeroArrays) CgmZeroCarved(at, kHead);
      auto* d = reinterpret_cast<CgmPointOnCurveData*>(at);
      d->Owned.Arrays[0] = at + kHead;
      d->Owned.Arrays[1] = at + kHead + paramBytes;
      d->Count = static_cast<std::int32_t>(count);
      *carved = true;
      return d;
    }
  }
  *carved = false;
  auto* d = static_cast<CgmPointOnCurveData*>(CgmNewDecoded(sizeof(CgmPointOnCurveData)));
  if (d == nullptr) return nullptr;
  d->Owned.Arrays[0] = CgmNewDecodedArray(n, sizeof(double));
  d->Owned.Arrays[1] = CgmNewDecodedArray(n, sizeof(std::int32_t));
  d->Count = static_cast<std::int32_t>(count);
  return d;
}

// The entries below level 25: a double and a segment number each, read with
// the byte order and integer width fixed for the whole list.
bool ReadEntries(CgmCursor& in, std::int64_t count, bool swapped, bool compact, double* params,
                 std::int32_t* segments) {
  if (!swapped && compact) {
    // When every entry fits at its longest (a double and a five-byte
    // integer), the entries are read without a bound test each.
    if (in.Fits(count, 13)) {
      const unsigned char* const from = in.Here();
      const unsigned char* p = from;
      for (std::int64_t k = 0; k < count; ++k) {
        std::memcpy(&params[k], p, 8);
        p += 8 + CgmCursor::CompactAt(p + 8, false, &segments[k]);
      }
      return in.Skip(static_cast<std::size_t>(p - from));
    }
    for (std::int64_t k = 0; k < count; ++k) {
      if (!in.DoubleUnswapped(&params[k]) || !in.CompactOrdered(&segments[k], false)) return false;
    }
    return true;
  }
  for (std::int64_t k = 0; k < count; ++k) {
    if (!in.Double(&params[k]) || !in.Integer(&segments[k])) return false;
  }
  return true;
}

double* ParamsOf(CgmPointOnCurveData* d) { return static_cast<double*>(d->Owned.Arrays[0]); }
std::int32_t* SegmentsOf(CgmPointOnCurveData* d) { return static_cast<std::int32_t*>(d->Owned.Arrays[1]); }

int Finish(CgmRecord* record, CgmPointOnCurveData* d, bool ok, bool carved) {
  if (!ok || d->Owned.Arrays[0] == nullptr || d->Owned.Arrays[1] == nullptr) {
    CgmDiscardDecoded(record->Type, d);
    return -1;
  }
  if (carved) {
    CgmAttachCarved(record, d);
  } else {
    CgmAttachDecoded(record, d);
  }
  return 0;
}

bool IsEdgeConic(const CgmRecord* child) {
  return child->Type == kCgmTypeEdgeLine || child->Type == kCgmTypeEdgeArc;
}

// One entry of a late edge point: a limit of the child (end flag 0 or 1),
// nothing (-1), or a stored double with a compact segment number (2).
bool ReadLateEntry(CgmCursor& in, const CgmRecord* child, int at, int what, bool conic, double* param,
                   std::int32_t* segment, V5FileContext* c) {
  if (what == 0 || what == 1) return CurveLimit(child, at, what, param, segment, c) == 0;
  if (what < 0) return true;
  if (!in.Double(param)) return false;
  return conic || in.Compact(segment, c);
}

bool DecodeLate(CgmCursor& in, CgmRecord* record, CgmPointOnCurveData* d, V5FileContext* c) {
  std::uint8_t f = 0;
  if (!in.Byte(&f)) return false;
  double* params = ParamsOf(d);
  std::int32_t* segments = SegmentsOf(d);
  const bool copyFirst = (f & 128) != 0;
  // The count is the record's child count: each entry is of the child at its place.
  for (int i = 0; i < d->Count; ++i) {
    const int at = record->Children[i];
    const CgmRecord* child = CgmGetRecord(at, c);
    if (child == nullptr) return false;
    const bool conic = IsEdgeConic(child);
    if (conic) segments[i] = 1;
    if (i == 0 && copyFirst) continue;
    int what = 2;
    if (i < 3) {
      const int shift = 2 * (2 - i);
      const bool high = (f >> (shift + 1) & 1) != 0;
      const bool low = (f >> shift & 1) != 0;
      what = high && low ? -1 : (low ? 1 : (high ? 0 : 2));
    } else {
      std::uint8_t g = 0;
      if (!in.Byte(&g)) return false;
      static constexpr int kByG[4] = {2, 0, 1, -1};
      what = kByG[g & 3];
    }
    if (!ReadLateEntry(in, child, at, what, conic, &params[i], &segments[i], c)) return false;
    if (i == 1 && copyFirst) {
      params[0] = params[1];
      segments[0] = segments[1];
    }
  }
  return true;
}

int DecodeVertexParam(int index, int childSlot, int curve, double* parameter, const V5FileContext* c) {
  const CgmRecord* edge = CgmGetRecord(index, c);
  if (edge == nullptr || edge->Children == nullptr || edge->ChildCount <= childSlot) return kCgmInvalid;
  const int vertex = edge->Children[childSlot];
  const CgmPointOnCurveData* d = CgmGetPointOnCurveData(vertex, c);
  if (d == nullptr) return kCgmInvalid;
  const CgmRecord* point = CgmGetRecord(vertex, c);
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j < point->ChildCount && point->Children != nullptr; ++j) {
      const CgmRecord* child = CgmGetRecord(point->Children[j], c);
      if (child == nullptr || (child->Type == 193) != (pass == 1)) continue;
      if (CgmResolveParamMaps(point->Children[j], c) != curve) continue;
      if (j >= d->Count) return kCgmInvalid;
      *parameter = d->Params()[j];
      return d->Segments()[j];
    }
  }
  return kCgmInvalid;
}

}  // namespace

int CgmDecodePointOnCurve(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypePointOnCurve, context, &in);
  if (record == nullptr) return -1;
  bool carved = false;
  CgmPointOnCurveData* d = NewPointData(1, &carved);
  if (d == nullptr) return -1;
  const bool ok = d->Owned.Arrays[0] != nullptr && d->Owned.Arrays[1] != nullptr && in.Double(ParamsOf(d)) &&
                  in.Integer(SegmentsOf(d));
  return Finish(record, d, ok, carved);
}

int CgmDecodePointOnEdge(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypePointOnEdge, context);
  return record != nullptr ? CgmDecodePointOnEdgeAt(record, index, context) : -1;
}

namespace {

// True when n entries of a double and a compact integer lie in the left bytes at p.
inline bool EntriesFit(const unsigned char* p, std::size_t left, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (left < 9) return false;
    const std::size_t used = 9 + catv5::reader::kCompactValueBytes.Bytes[p[8]];
    if (left < used) return false;
    p += used;
    left -= used;
  }
  return true;
}

// The loader's common case: an undecoded record of a level-22 stream in the
// machine's byte order whose entries are all there, carved in one
// piece of the current block. False, with nothing changed, for any other
// record, which the general path below decodes with its own failures.
inline bool DecodeLevel22InBlock(CgmRecord* record, const V5FileContext* context) {
  if (context->CgmLevel != 22 || context->SwapBytes != 0 || record->Data != nullptr) return false;
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in)) return false;
  std::uint32_t word = 0;
  if (!in.Masked(&word)) return false;
  const std::int32_t count = static_cast<std::int32_t>(word);
  // Short of room for every entry at its longest (the last one's integer
  // ends the payload), the entries' lengths are checked first.
  if (count < 1 || (!in.Fits(count, 13) && !EntriesFit(in.Here(), in.Left(), static_cast<std::size_t>(count))))
    return false;
  constexpr std::size_t kHead = (sizeof(CgmPointOnCurveData) + 7) & ~std::size_t{7};
  static_assert(offsetof(CgmPointOnCurveData, Count) >= kHead - 8 && sizeof(CgmPointOnCurveData) <= kHead);
  const std::size_t n = static_cast<std::size_t>(count);
  auto* at = static_cast<unsigned char*>(CgmCarveInCurrentBlock(kHead + n * (sizeof(double) + sizeof(std::int32_t)), false));
  if (at == nullptr) return false;
  // The head's last word holds the count and padding: zeroed, then the count.
  CgmZeroCarved(at + kHead - 8, 8);
  auto* d = reinterpret_cast<CgmPointOnCurveData*>(at);
  auto* params = reinterpret_cast<double*>(at + kHead);
  auto* segments = reinterpret_cast<std::int32_t*>(at + kHead + n * sizeof(double));
  d->Owned.Arrays[0] = params;
  d->Owned.Arrays[1] = segments;
  d->Count = count;
  // Every entry's bytes are there.
  const unsigned char* p = in.Here();
  for (std::size_t k = 0; k < n; ++k) {
    std::memcpy(&params[k], p, 8);
    p += 8 + CgmCursor::CompactAt(p + 8, false, &segments[k]);
  }
  record->Data = d;
  record->InBlock = static_cast<std::uint8_t>(record->InBlock | kCgmAttachBits.Bits[kCgmTypePointOnEdge]);
  return true;
}

// Every other record: any level and byte order, off the heap or a structure
// an earlier decoding left.
[[gnu::noinline]] int DecodePointOnEdgeGeneral(CgmRecord* record, V5FileContext* context);

}  // namespace

int CgmDecodePointOnEdgeAt(CgmRecord* record, int, V5FileContext* context) {
  if (DecodeLevel22InBlock(record, context)) return 0;
  return DecodePointOnEdgeGeneral(record, context);
}

namespace {

int DecodePointOnEdgeGeneral(CgmRecord* record, V5FileContext* context) {
  CgmResetDecoded(record);
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in)) return -1;
  const int level = context->CgmLevel;
  std::int64_t count = 0;
  if (level < 13) {
    std::uint32_t word = 0;
    if (!in.Word(&word)) return -1;
    count = static_cast<std::int32_t>(word);
  } else if (level <= 22) {
    std::uint32_t word = 0;
    if (!in.Masked(&word)) return -1;
    count = static_cast<std::int32_t>(word);
  } else {
    count = record->Children != nullptr ? record->ChildCount : 0;
  }
  // Below level 25 every entry holds a double and a segment number.
  if (count < 0 || (level < 25 && !in.Fits(count, 9))) return -1;
  // Below level 25 every entry is written before anything reads it.
  bool carved = false;
  CgmPointOnCurveData* d = NewPointData(count, &carved, level >= 25 || count == 0);
  if (d == nullptr) return -1;
  // A carved structure has both arrays.
  bool ok = carved || (d->Owned.Arrays[0] != nullptr && d->Owned.Arrays[1] != nullptr);
  if (ok && level >= 25) {
    ok = DecodeLate(in, record, d, context);
  } else if (ok) {
    ok = ReadEntries(in, count, context->SwapBytes != 0, CgmUsesCompactIntegers(level), ParamsOf(d), SegmentsOf(d));
  }
  if (carved && ok) {
    CgmAttachCarved(record, d);
    return 0;
  }
  return Finish(record, d, ok, carved);
}

}  // namespace

const CgmPointOnCurveData* CgmGetPointOnCurveData(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || (record->Type != kCgmTypePointOnCurve && record->Type != kCgmTypePointOnEdge))
    return nullptr;
  return static_cast<const CgmPointOnCurveData*>(record->Data);
}

int CgmGetPointOnCurveParam(int index, double* parameter, const V5FileContext* context) {
  const CgmPointOnCurveData* d = CgmGetPointOnCurveData(index, context);
  if (d == nullptr || d->Count < 1 || d->Params() == nullptr) return kCgmInvalid;
  *parameter = d->Params()[0];
  return d->Segments()[0];
}

int CgmGetChildCurveLimit(int index, int child, int endFlag, double* parameter, int* segment,
                          V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Children == nullptr || child < 0 || child >= record->ChildCount) return -1;
  const int at = record->Children[child];
  CgmRecord* c = CgmGetRecord(at, context);
  if (c == nullptr) return -1;
  return CurveLimit(c, at, endFlag, parameter, segment, context);
}

int CgmGetCurveLimitAt(const CgmRecord* c, int at, int endFlag, double* parameter, int* segment,
                       V5FileContext* context) {
  return CurveLimit(c, at, endFlag, parameter, segment, context);
}

namespace {

int CurveLimit(const CgmRecord* c, int at, int endFlag, double* parameter, int* segment, V5FileContext* context) {
  const CgmRecordType type = c->Type;
  if (type < 100 || type > 193) return 0;
  const bool decodes = type == kCgmTypeLine || type == kCgmTypeEdgeLine || type == kCgmTypeEdgeArc ||
                       type == kCgmTypeEdgePolynomialCurve || CgmIsParamMapType(type);
  if (!decodes) return 0;
  if (c->Decoded == 0 && c->Data == nullptr && CgmDecodeOnDemand(at, context) != 0) return -1;
  if (c->Data == nullptr) return -1;
  const bool end = endFlag != 0;
  switch (type) {
    case kCgmTypeLine: {
      const auto* d = static_cast<const CgmLineData*>(c->Data);
      *parameter = end ? d->End : d->Start;
      *segment = 1;
      return 0;
    }
    case kCgmTypeEdgeLine: {
      const auto* d = static_cast<const CgmEdgeLineData*>(c->Data);
      *parameter = end ? d->End : d->Start;
      return 0;
    }
    case kCgmTypeEdgeArc: {
      const auto* d = static_cast<const CgmEdgeArcData*>(c->Data);
      *parameter = end ? d->StoredEnd : d->StoredStart;
      return 0;
    }
    case kCgmTypeEdgePolynomialCurve: {
      const auto* d = static_cast<const CgmHermiteCurveData*>(c->Data);
      if (!end) {
        *parameter = 0.0;
        *segment = 1;
        return 0;
      }
      const int m = d->PointCount;
      if (m < 2 || m > d->KnotCount) return -1;
      *parameter = d->Knots()[m - 1] - d->Knots()[m - 2];
      *segment = m - d->IndexOffset - 1;
      return 0;
    }
    default: {
      const auto* d = static_cast<const CgmParamMapData*>(c->Data);
      *parameter = end ? d->Range : d->Start;
      *segment = 1;
      return 0;
    }
  }
}

}  // namespace

int CgmGetStartVertexParam(int index, int curve, double* parameter, const V5FileContext* context) {
  return DecodeVertexParam(index, 3, curve, parameter, context);
}

int CgmGetEndVertexParam(int index, int curve, double* parameter, const V5FileContext* context) {
  return DecodeVertexParam(index, 4, curve, parameter, context);
}
