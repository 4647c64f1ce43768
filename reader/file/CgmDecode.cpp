#include "reader/file/CgmDecode.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/session/TraceLog.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

constinit thread_local V5FileContext* cgmDecodingInto = nullptr;

namespace {

// The pass hands every decoder the record it has looked up: the decoders
// named ...At take it and skip their own lookup; the others are called by index.
template <CgmDecoder Decode>
int ByIndex(CgmRecord*, int index, V5FileContext* context) {
  return Decode(index, context);
}

bool HasHelixParent(const CgmRecord* record, const V5FileContext* c);

// The pass's decoder of a polynomial law: from level 23 on, a law that is not
// under a helix is left undecoded, so that the pass tests no other type for it.
int LawUnderHelixAt(CgmRecord* record, int index, V5FileContext* context) {
  if (context->CgmLevel >= 23 && !HasHelixParent(record, context)) return 0;
  return CgmDecodeLaw304(index, context);
}

// Every decoded type with its decoder; the rows whose decoders the geometry
// library does not have yet carry none. Types without a row (13,
// 212, 239, 247, 303, 513, 523, 703 and -1 among the stored ones) are not
// decoded. The last column is the loader's pass decoder of each row.
constexpr CgmDispatchRow kDispatch[] = {
    {10, 10, CgmDecodePoint, false, ByIndex<CgmDecodePoint>},
    {11, 11, CgmDecodePointOnCurve, false, ByIndex<CgmDecodePointOnCurve>},
    {12, 12, CgmDecodePointOnSurface, false, ByIndex<CgmDecodePointOnSurface>},
    {14, 14, CgmDecodePointOnEdge, false, CgmDecodePointOnEdgeAt},
    {100, 102, CgmDecodeSpaceConic, false, ByIndex<CgmDecodeSpaceConic>},
    {105, 106, CgmDecodeSpiralHelix, false, ByIndex<CgmDecodeSpiralHelix>},
    {110, 110, CgmDecodeProcCurve, false, ByIndex<CgmDecodeProcCurve>},
    {120, 120, CgmDecodePolynomialCurve, false, ByIndex<CgmDecodePolynomialCurve>},
    {130, 130, CgmDecodeBSplineCurve, false, ByIndex<CgmDecodeBSplineCurve>},
    {150, 154, CgmDecodeEdgeConic, false, ByIndex<CgmDecodeEdgeConic>},
    {155, 155, CgmDecodeEdgeEquCurve, false, ByIndex<CgmDecodeEdgeEquCurve>},
    {160, 160, CgmDecodeEdgePolynomialCurve, false, ByIndex<CgmDecodeEdgePolynomialCurve>},
    {170, 170, CgmDecodeEdgeBSplineCurve, false, ByIndex<CgmDecodeEdgeBSplineCurve>},
    {191, 193, CgmDecodeParamMap, false, CgmDecodeParamMapAt},
    {200, 204, CgmDecodeAnalyticSurface, false, ByIndex<CgmDecodeAnalyticSurface>},
    {210, 211, CgmDecodeSweptSurface, false, ByIndex<CgmDecodeSweptSurface>},
    {214, 215, CgmDecodeOffsetSurfaces, false, ByIndex<CgmDecodeOffsetSurfaces>},
    {216, 216, CgmDecodeFilletCR, false, ByIndex<CgmDecodeFilletCR>},
    {231, 231, CgmDecodeBSplineSurface, false, ByIndex<CgmDecodeBSplineSurface>},
    {241, 244, CgmDecodeFilletRuleDraftChamfer, false, ByIndex<CgmDecodeFilletRuleDraftChamfer>},
    {245, 246, CgmDecodeTransformedSurface, false, ByIndex<CgmDecodeTransformedSurface>},
    {251, 251, CgmDecodeSpecSurface, false, ByIndex<CgmDecodeSpecSurface>},
    {300, 301, CgmDecodeLinearLaw, false, ByIndex<CgmDecodeLinearLaw>},
    {304, 304, CgmDecodeLaw304, true, LawUnderHelixAt},
    {400, 400, CgmDecodeCloudBody, false, ByIndex<CgmDecodeCloudBody>},
    {401, 401, CgmDecodeCloudOfPoints, false, ByIndex<CgmDecodeCloudOfPoints>},
    {402, 402, CgmDecodeCloudScan, false, ByIndex<CgmDecodeCloudScan>},
    {403, 403, CgmDecodeCloudGrid, false, ByIndex<CgmDecodeCloudGrid>},
    {404, 404, CgmDecodeCloudMesh, false, ByIndex<CgmDecodeCloudMesh>},
    {405, 405, CgmDecodeCloudSetOfScans, false, ByIndex<CgmDecodeCloudSetOfScans>},
    {406, 406, CgmDecodeCloudSetOfGrids, false, ByIndex<CgmDecodeCloudSetOfGrids>},
    {420, 421, CgmDecodePointSet, false, ByIndex<CgmDecodePointSet>},
    {500, 500, CgmDecodeBody, false, CgmDecodeBodyAt},
    {502, 502, CgmDecodeTopology, false, ByIndex<CgmDecodeTopology>},
    {510, 512, CgmDecodeTopology, false, ByIndex<CgmDecodeTopology>},
    {520, 521, CgmDecodeTopology, false, ByIndex<CgmDecodeTopology>},
    {524, 525, CgmDecodeTopology, false, ByIndex<CgmDecodeTopology>},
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

class DecodingInto {
public:
  explicit DecodingInto(V5FileContext* c) : saved_(cgmDecodingInto) { cgmDecodingInto = c; }
  ~DecodingInto() { cgmDecodingInto = saved_; }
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

// Counts the decoded structures put outside the blocks of the loader's table
// (on the heap, or a structure a decoder allocated itself) in any table: a
// table whose mark is this count plus one has had none put on it since its
// loader's decoding step.
std::atomic<std::uint64_t> outsideBlocks{0};
void NoteOutsideBlocks() { CgmNoteOutsideBlocks(); }

// True when nothing the record points to lies outside the table's blocks.
bool OnlyInBlocks(const CgmRecord* r) {
  const std::uint8_t b = r->InBlock;
  constexpr std::uint8_t kDecoded = kCgmInBlockData | kCgmInBlockArrays;
  constexpr std::uint8_t kAll = kCgmInBlockRecord | kCgmInBlockPayload | kCgmInBlockChildren | kCgmInBlockParents | kDecoded;
  if ((b & kAll) == kAll) return true;
  // A record left undecoded with its record, payload and lists in the blocks.
  if ((b | kDecoded) == (b | kAll) && r->Data == nullptr) return true;
  return (b & kCgmInBlockRecord) != 0 && (r->Payload == nullptr || (b & kCgmInBlockPayload) != 0) &&
         (r->Children == nullptr || (b & kCgmInBlockChildren) != 0) &&
         (r->Parents == nullptr || (b & kCgmInBlockParents) != 0) && (r->Data == nullptr || (b & kDecoded) == kDecoded);
}

// The loader's pass on this thread: where it keeps the index it decodes (a
// decoding on demand of an index before it may change a record already looked
// at), or null. The pass's own variable, so that setting it for each record is
// a plain store to its frame.
thread_local const int* passAt = nullptr;
thread_local bool passRevisited = false;

// Nesting of on-demand decodings on this thread.
thread_local int onDemandDepth = 0;

// Records decoded on demand hold their own entry marks; the depth bound keeps
// a long chain of references from exhausting the call stack.
constexpr int kMaxOnDemandDepth = 64;

}  // namespace

void CgmNoteOutsideBlocks() { outsideBlocks.fetch_add(1, std::memory_order_relaxed); }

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



// The single-type decoders that a row's decoder picks by the record's type
// (each row's decoder does nothing else before it calls them); none for a
// type whose decoder does nothing.
struct DirectDecoder {
  CgmRecordType Type;
  CgmDecoder RowDecode;
  CgmRecordDecoder At;
};
constexpr DirectDecoder kDirect[] = {
    {100, CgmDecodeSpaceConic, ByIndex<CgmDecodeLine>},
    {101, CgmDecodeSpaceConic, ByIndex<CgmDecodeArc>},
    {102, CgmDecodeSpaceConic, ByIndex<CgmDecodeEllipse>},
    {150, CgmDecodeEdgeConic, CgmDecodeEdgeLineAt},
    {151, CgmDecodeEdgeConic, CgmDecodeEdgeArcAt},
    {152, CgmDecodeEdgeConic, ByIndex<CgmDecodeEdgeEllipse>},
    {153, CgmDecodeEdgeConic, ByIndex<CgmDecodeEdgeParabolaOrHyperbola>},
    {154, CgmDecodeEdgeConic, ByIndex<CgmDecodeEdgeParabolaOrHyperbola>},
    {200, CgmDecodeAnalyticSurface, CgmDecodePlaneAt},
    {201, CgmDecodeAnalyticSurface, ByIndex<CgmDecodeCylinder>},
    {202, CgmDecodeAnalyticSurface, ByIndex<CgmDecodeCone>},
    {203, CgmDecodeAnalyticSurface, ByIndex<CgmDecodeSphere>},
    {204, CgmDecodeAnalyticSurface, ByIndex<CgmDecodeTorus>},
    {502, CgmDecodeTopology, CgmDecodeCompositeCurveAt},
    {510, CgmDecodeTopology, CgmDecodeType510At},
    {511, CgmDecodeTopology, nullptr},  // reads nothing and attaches nothing: not called
    {512, CgmDecodeTopology, CgmDecodeFaceAt},
    {520, CgmDecodeTopology, CgmDecodeSkinAt},
    {521, CgmDecodeTopology, CgmDecodeLoopAt},
    {524, CgmDecodeTopology, ByIndex<CgmDecodeType524>},
    {525, CgmDecodeTopology, ByIndex<CgmDecodeSolid>},
};

// The decoder of every type below kTypeSlots for the pass over a loaded
// table: the single-type decoder where the row's one only picks it.
struct RecordDecoderIndex {
  CgmRecordDecoder At[kTypeSlots];
};
constexpr RecordDecoderIndex MakeRecordDecoderIndex() {
  RecordDecoderIndex index{};
  for (int t = 0; t < kTypeSlots; ++t) {
    if (kDispatchIndex.Row[t] >= 0) index.At[t] = kDispatch[kDispatchIndex.Row[t]].At;
  }
  for (const auto& direct : kDirect) {
    const int row = kDispatchIndex.Row[direct.Type];
    if (row >= 0 && kDispatch[row].Decode == direct.RowDecode) index.At[direct.Type] = direct.At;
  }
  return index;
}
constexpr RecordDecoderIndex kRecordDecoderIndex = MakeRecordDecoderIndex();
// Only the polynomial law's row keeps records back by their parents, and its
// pass decoder does it.
constexpr bool OnlyLawsHeldBack() {
  for (const auto& row : kDispatch) {
    if (row.HelixLawsOnly && (row.First != kCgmTypePolynomialLaw || row.Last != kCgmTypePolynomialLaw ||
                              row.At != LawUnderHelixAt))
      return false;
  }
  return true;
}
static_assert(OnlyLawsHeldBack());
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

namespace {

// The records of a table whose memory lies partly outside its blocks, as the
// loader's pass finds them; past a quarter of the table the walk over all of
// them is as good and the list is dropped.
struct OutsideList {
  std::vector<std::int32_t> items;
  std::size_t most = 0;
  bool full = false;
  void Add(int index) {
    if (full) return;
    if (items.size() >= most) {
      full = true;
      return;
    }
    try {
      items.push_back(index);
    } catch (...) {
      full = true;
    }
  }
};

// The pass over the table; with kListOutside, the records whose memory does
// not all lie in the table's blocks once decoded go to `outside` (a pass of
// each kind, so that the loop does not test it for every record).
template <bool kListOutside>
int DecodeAll(V5FileContext* context, OutsideList* outside) {
  if (context == nullptr || context->Records == nullptr) return 0;
  // A record that does not decode stays undecoded (its queries answer that it
  // is missing); the pass goes on with the others.
  int result = 0;
  // The index being decoded, published to decodings on demand for the whole pass.
  int position = -1;
  if constexpr (kListOutside) passAt = &position;
  // Decoders never change the table's list or count: both read once.
  CgmRecord* const* const records = context->Records;
  const int count = context->RecordCount;
  for (int i = 0; i < count; ++i) {
    CgmRecord* record = records[i];
    if (record == nullptr) continue;
    const CgmRecordType type = record->Type;
    const CgmRecordDecoder decode = type >= 0 && type < kTypeSlots ? kRecordDecoderIndex.At[type] : nullptr;
    // The polynomial law's decoder leaves the laws its row holds back.
    if (decode != nullptr) {
      if constexpr (kListOutside) position = i;
      if (decode(record, i, context) != 0) {
        TraceLine("CgmDecodeRecords: record %d (tag %u, type %d, level %d) cannot be decoded\n", i,
                  static_cast<unsigned>(record->Tag), static_cast<int>(record->Type),
                  static_cast<int>(context->CgmLevel));
        result = -1;
      }
    }
    if constexpr (kListOutside) {
      if (!OnlyInBlocks(record)) outside->Add(i);
    }
  }
  return result;
}

// The loader's pass, which marks the table and lists the records that own
// memory outside its blocks, when they are few.
int DecodeLoaded(V5FileContext* context) {
  DecodingInto into(context);
  context->BlocksOnlyMark = 0;
  context->OutsideRecords = nullptr;
  context->OutsideCount = 0;
  OutsideList outside;
  outside.most = static_cast<std::size_t>(std::max(context->RecordCount, 0)) / 4;
  // The outer pass's index and mark come back however this pass ends: the
  // index points into this pass's frame while it runs.
  struct PassScope {
    const int* savedAt = passAt;
    bool savedRevisited = passRevisited;
    ~PassScope() {
      passAt = savedAt;
      passRevisited = savedRevisited;
    }
  } scope;
  passRevisited = false;
  const int result = DecodeAll<true>(context, &outside);
  if (!outside.full && !passRevisited && context->Records != nullptr) {
    const std::size_t n = outside.items.size();
    auto* list = n > 0 ? static_cast<std::int32_t*>(CgmCarveArray(context, n * sizeof(std::int32_t))) : nullptr;
    if (n == 0 || list != nullptr) {
      if (n > 0) std::memcpy(list, outside.items.data(), n * sizeof(std::int32_t));
      context->OutsideRecords = list;
      context->OutsideCount = static_cast<std::int32_t>(n);
      context->BlocksOnlyMark = outsideBlocks.load(std::memory_order_relaxed) + 1;
    }
  }
  return result;
}

}  // namespace

int CgmDecodeRecords(V5FileContext* context) {
  // Outside the loader's step the structures may go on the heap.
  if (context != nullptr && cgmDecodingInto != context) context->BlocksOnlyMark = 0;
  return DecodeAll<false>(context, nullptr);
}

int V5FileDecodeLoadedRecords(V5FileContext* context) {
  if (context == nullptr) return -1;
  if (context->CgmLevel == 22 && (context->ModellerVersion & 2) == 0) {
    LevelHold hold(context, 21);
    return DecodeLoaded(context);
  }
  return DecodeLoaded(context);
}

bool CgmRecordsOnlyInBlocks(const V5FileContext* context) {
  return context != nullptr && context->BlocksOnlyMark != 0 &&
         context->BlocksOnlyMark == outsideBlocks.load(std::memory_order_relaxed) + 1;
}

int CgmDecodeOnDemand(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr) return -1;
  if (record->Data != nullptr || record->Decoded != 0) return 0;
  const CgmDecoder decode = DecoderOf(record, context);
  if (decode == nullptr) return 0;
  if (record->Decoding != 0 || onDemandDepth >= context->RecordCount || onDemandDepth >= kMaxOnDemandDepth) return -1;
  if (cgmDecodingInto == context && passAt != nullptr && index < *passAt) passRevisited = true;
  if (cgmDecodingInto != context) context->BlocksOnlyMark = 0;
  record->Decoding = 1;
  ++onDemandDepth;
  const int result = decode(index, context);
  --onDemandDepth;
  record->Decoding = 0;
  return result;
}

void* CgmNewDecodedElsewhere(std::size_t size) {
  if (cgmDecodingInto != nullptr) {
    if (void* carved = CgmCarveDecodedFast(cgmDecodingInto, size)) return carved;
  }
  NoteOutsideBlocks();
  return std::calloc(1, size == 0 ? 1 : size);
}

void CgmReleaseDecoded(CgmRecord* record) { ReleaseOnRecord(record); }

void CgmAttachDecodedElsewhere(CgmRecord* record, void* data) {
  if (record->Data != data) {
    ReleaseOnRecord(record);
    record->Data = data;
    if (cgmDecodingInto != nullptr && data != nullptr) {
      if (CgmInDecodedBlock(cgmDecodingInto, data) || CgmInBlocks(cgmDecodingInto, data))
        record->InBlock |= kCgmInBlockData;
      if (CgmCarvesArrays(record->Type)) record->InBlock |= kCgmInBlockArrays;
    }
    constexpr std::uint8_t kDecoded = kCgmInBlockData | kCgmInBlockArrays;
    if (data != nullptr && (record->InBlock & kDecoded) != kDecoded) NoteOutsideBlocks();
  }
}

void CgmDiscardDecoded(CgmRecordType type, void* data) {
  if (data == nullptr) return;
  if (cgmDecodingInto == nullptr || !CgmCarvesArrays(type)) V5FileFreeCgmData(type, data);
  if (cgmDecodingInto == nullptr || !CgmInBlocks(cgmDecodingInto, data)) std::free(data);
}

void* CgmNewDecodedArrayElsewhere(std::size_t count, std::size_t itemBytes) {
  const std::size_t n = count > 0 ? count : 1;
  if (itemBytes != 0 && n > static_cast<std::size_t>(-1) / itemBytes) return nullptr;
  if (cgmDecodingInto != nullptr) {
    const std::size_t bytes = n * itemBytes;
    return bytes <= kCgmLargestCarved ? CgmCarveDecodedFast(cgmDecodingInto, bytes)
                                      : CgmCarveArray(cgmDecodingInto, bytes);
  }
  NoteOutsideBlocks();
  return std::calloc(n, itemBytes == 0 ? 1 : itemBytes);
}

void CgmFreeDecodedArray(void* array) {
  if (cgmDecodingInto == nullptr) std::free(array);
}
