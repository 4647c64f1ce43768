#include "reader/file/CgmDecode.h"

#include <cstdlib>

#include "core/session/TraceLog.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

namespace {

// Every decoded type with its decoder; the rows whose decoders the geometry
// library does not have yet carry none. Types without a row (13,
// 212, 239, 247, 303, 513, 523, 703 and -1 among the stored ones) are not
// decoded.
constexpr CgmDispatchRow kDispatch[] = {
    {10, 10, CgmDecodePoint, false},
    {11, 11, CgmDecodePointOnCurve, false},
    {12, 12, CgmDecodePointOnSurface, false},
    {14, 14, CgmDecodePointOnEdge, false},
    {100, 102, CgmDecodeSpaceConic, false},
    {105, 106, CgmDecodeSpiralHelix, false},
    {110, 110, CgmDecodeProcCurve, false},
    {120, 120, CgmDecodePolynomialCurve, false},
    {130, 130, CgmDecodeBSplineCurve, false},
    {150, 154, CgmDecodeEdgeConic, false},
    {155, 155, CgmDecodeEdgeEquCurve, false},
    {160, 160, CgmDecodeEdgePolynomialCurve, false},
    {170, 170, CgmDecodeEdgeBSplineCurve, false},
    {191, 193, CgmDecodeParamMap, false},
    {200, 204, CgmDecodeAnalyticSurface, false},
    {210, 211, CgmDecodeSweptSurface, false},
    {214, 215, CgmDecodeOffsetSurfaces, false},
    {216, 216, CgmDecodeFilletCR, false},
    {231, 231, CgmDecodeBSplineSurface, false},
    {241, 244, CgmDecodeFilletRuleDraftChamfer, false},
    {245, 246, CgmDecodeTransformedSurface, false},
    {251, 251, CgmDecodeSpecSurface, false},
    {300, 301, CgmDecodeLinearLaw, false},
    {304, 304, CgmDecodeLaw304, true},
    {400, 400, CgmDecodeCloudBody, false},
    {401, 401, CgmDecodeCloudOfPoints, false},
    {402, 402, CgmDecodeCloudScan, false},
    {403, 403, CgmDecodeCloudGrid, false},
    {404, 404, CgmDecodeCloudMesh, false},
    {405, 405, CgmDecodeCloudSetOfScans, false},
    {406, 406, CgmDecodeCloudSetOfGrids, false},
    {420, 421, CgmDecodePointSet, false},
    {500, 500, CgmDecodeBody, false},
    {502, 502, CgmDecodeTopology, false},
    {510, 512, CgmDecodeTopology, false},
    {520, 521, CgmDecodeTopology, false},
    {524, 525, CgmDecodeTopology, false},
};

// A polynomial law is decoded, from level 23 on, only under a helix.
bool HasHelixParent(const CgmRecord* record, const V5FileContext* c) {
  for (int k = 0; k < record->ParentCount; ++k) {
    const CgmRecord* parent = CgmGetRecord(record->Parents[k], c);
    if (parent != nullptr && parent->Type == kCgmTypeHelix) return true;
  }
  return false;
}

// The decoder the table gives the record, or null.
CgmDecoder DecoderOf(const CgmRecord* record, const V5FileContext* c) {
  const CgmDispatchRow* row = CgmFindDispatchRow(record->Type);
  if (row == nullptr || row->Decode == nullptr) return nullptr;
  if (row->HelixLawsOnly && c->CgmLevel >= 23 && !HasHelixParent(record, c)) return nullptr;
  return row->Decode;
}

// Puts the stream level back on every way out.
class LevelHold {
public:
  LevelHold(V5FileContext* c, int level) : c_(c), saved_(c->CgmLevel) { c->CgmLevel = level; }
  ~LevelHold() { c_->CgmLevel = saved_; }
  LevelHold(const LevelHold&) = delete;
  LevelHold& operator=(const LevelHold&) = delete;

private:
  V5FileContext* c_;
  int saved_;
};

// The context whose loaded records this thread decodes: its decoded
// structures are carved from the table's blocks. Null outside the loader's
// decoding step (a later decoding on demand, a table built by hand), where
// structures come from the heap.
thread_local V5FileContext* decodingInto = nullptr;

class DecodingInto {
public:
  explicit DecodingInto(V5FileContext* c) : saved_(decodingInto) { decodingInto = c; }
  ~DecodingInto() { decodingInto = saved_; }
  DecodingInto(const DecodingInto&) = delete;
  DecodingInto& operator=(const DecodingInto&) = delete;

private:
  V5FileContext* saved_;
};

// Releases a record's structure with what it owns; a carved one goes with the table's blocks.
void ReleaseOnRecord(CgmRecord* record) {
  if (record->Data == nullptr) return;
  if ((record->InBlock & kCgmInBlockArrays) == 0) V5FileFreeCgmData(record->Type, record->Data);
  if ((record->InBlock & kCgmInBlockData) == 0) std::free(record->Data);
  record->InBlock = static_cast<std::uint8_t>(record->InBlock & ~(kCgmInBlockData | kCgmInBlockArrays));
  record->Data = nullptr;
}

// Nesting of on-demand decodings on this thread.
thread_local int onDemandDepth = 0;

// Records decoded on demand hold their own entry marks; the depth bound keeps
// a long chain of references from exhausting the call stack.
constexpr int kMaxOnDemandDepth = 64;

}  // namespace

namespace {

// The dispatch row of every type below kTypeSlots (-1 for none), so that a
// record finds its decoder without a scan of the table.
constexpr int kTypeSlots = 1024;
struct DispatchIndex {
  std::int8_t Row[kTypeSlots];
};
constexpr DispatchIndex MakeDispatchIndex() {
  static_assert(sizeof(kDispatch) / sizeof(kDispatch[0]) < 127);
  DispatchIndex index{};
  for (int t = 0; t < kTypeSlots; ++t) index.Row[t] = -1;
  for (int r = static_cast<int>(sizeof(kDispatch) / sizeof(kDispatch[0])) - 1; r >= 0; --r) {
    for (int t = kDispatch[r].First; t <= kDispatch[r].Last; ++t) {
      if (t >= 0 && t < kTypeSlots) index.Row[t] = static_cast<std::int8_t>(r);
    }
  }
  return index;
}
constexpr DispatchIndex kDispatchIndex = MakeDispatchIndex();
constexpr bool AllRowsIndexed() {
  for (const auto& row : kDispatch) {
    if (row.Last >= kTypeSlots) return false;
  }
  return true;
}
static_assert(AllRowsIndexed());

}  // namespace

const CgmDispatchRow* CgmFindDispatchRow(CgmRecordType type) {
  if (type < 0 || type >= kTypeSlots) return nullptr;
  const int row = kDispatchIndex.Row[type];
  return row >= 0 ? &kDispatch[row] : nullptr;
}

int CgmDecodeRecords(V5FileContext* context) {
  if (context == nullptr || context->Records == nullptr) return 0;
  // A record that does not decode stays undecoded (its queries answer that it
  // is missing); the pass goes on with the others.
  int result = 0;
  for (int i = 0; i < context->RecordCount; ++i) {
    CgmRecord* record = context->Records[i];
    if (record == nullptr) continue;
    const CgmDecoder decode = DecoderOf(record, context);
    if (decode == nullptr) continue;
    if (decode(i, context) != 0) {
      TraceLine("CgmDecodeRecords: record %d (tag %u, type %d, level %d) cannot be decoded\n", i,
                static_cast<unsigned>(record->Tag), static_cast<int>(record->Type), static_cast<int>(context->CgmLevel));
      result = -1;
    }
  }
  return result;
}

int V5FileDecodeLoadedRecords(V5FileContext* context) {
  if (context == nullptr) return -1;
  DecodingInto into(context);
  if (context->CgmLevel == 22 && (context->ModellerVersion & 2) == 0) {
    LevelHold hold(context, 21);
    return CgmDecodeRecords(context);
  }
  return CgmDecodeRecords(context);
}

int CgmDecodeOnDemand(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr) return -1;
  if (record->Data != nullptr || record->Decoded != 0) return 0;
  const CgmDecoder decode = DecoderOf(record, context);
  if (decode == nullptr) return 0;
  if (record->Decoding != 0 || onDemandDepth >= context->RecordCount || onDemandDepth >= kMaxOnDemandDepth) return -1;
  record->Decoding = 1;
  ++onDemandDepth;
  const int result = decode(index, context);
  --onDemandDepth;
  record->Decoding = 0;
  return result;
}

void* CgmNewDecoded(std::size_t size) {
  if (decodingInto != nullptr) {
    if (void* carved = CgmCarveDecodedFast(decodingInto, size)) return carved;
  }
  return std::calloc(1, size == 0 ? 1 : size);
}

void CgmReleaseDecoded(CgmRecord* record) { ReleaseOnRecord(record); }

void CgmAttachDecoded(CgmRecord* record, void* data) {
  if (record->Data != data) {
    ReleaseOnRecord(record);
    record->Data = data;
    if (decodingInto != nullptr && data != nullptr) {
      if (CgmInDecodedBlock(decodingInto, data) || CgmInBlocks(decodingInto, data)) record->InBlock |= kCgmInBlockData;
      if (CgmCarvesArrays(record->Type)) record->InBlock |= kCgmInBlockArrays;
    }
  }
}

void CgmDiscardDecoded(CgmRecordType type, void* data) {
  if (data == nullptr) return;
  if (decodingInto == nullptr || !CgmCarvesArrays(type)) V5FileFreeCgmData(type, data);
  if (decodingInto == nullptr || !CgmInBlocks(decodingInto, data)) std::free(data);
}

void* CgmNewDecodedArray(std::size_t count, std::size_t itemBytes) {
  const std::size_t n = count > 0 ? count : 1;
  if (itemBytes != 0 && n > static_cast<std::size_t>(-1) / itemBytes) return nullptr;
  if (decodingInto != nullptr) {
    const std::size_t bytes = n * itemBytes;
    return bytes <= kCgmLargestCarved ? CgmCarveDecodedFast(decodingInto, bytes) : CgmCarveArray(decodingInto, bytes);
  }
  return std::calloc(n, itemBytes == 0 ? 1 : itemBytes);
}

void CgmFreeDecodedArray(void* array) {
  if (decodingInto == nullptr) std::free(array);
}

bool CgmCarvesArrays(CgmRecordType type) {
  switch (type) {
    case 11:   // point on a curve
    case 14:   // point on an edge
    case 191:  // parameter maps
    case 192:
    case 193:
    case 502:  // composite curve
    case 520:  // skin
    case 521:  // loop
      return true;
    default:
      return false;
  }
}
