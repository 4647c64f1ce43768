#include "reader/file/CgmParamMaps.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

namespace {

constexpr CgmRecordType kEdgeLine = 150;
constexpr CgmRecordType kEdgeArc = 151;
constexpr CgmRecordType kEdgePolynomial = 160;

// A count: a 32-bit word below level 13, a masked integer from it.
bool ReadCount(CgmCursor& in, int level, std::uint32_t* out) {
  return level < 13 ? in.Word(out) : in.Masked(out);
}

// The doubles of a piece block by kind (3, 5, 7, or 5 and two arrays for
// kind 5); the other kinds have none.
bool ReadPiece(CgmCursor& in, int level, CgmParamMapPiece* piece, std::int32_t kind) {
  switch (kind) {
    case 1: return in.FixedDoubles<3>(piece->Values);
    case 2: return in.FixedDoubles<5>(piece->Values);
    case 3: return in.FixedDoubles<7>(piece->Values);
    case 5: break;
    default: return true;
  }
  if (!in.FixedDoubles<5>(piece->Values)) return false;
  std::uint32_t m = 0;
  if (!ReadCount(in, level, &m)) return false;
  if (!in.Fits(std::int64_t{m} * 2, 8)) return false;
  piece->Count = static_cast<std::int32_t>(m);
  // Both arrays are read whole next: in the loader's decoding step one
  // unzeroed piece of the table's block holds them, when it fits there.
  const std::size_t n = m > 0 ? m : 1;
  if (auto* both = static_cast<double*>(CgmCarveInCurrentBlock(2 * n * sizeof(double), false))) {
    piece->First = both;
    piece->Second = both + n;
    if (m == 0) {
      piece->First[0] = piece->Second[0] = 0.0;
      return true;
    }
    // The two arrays follow each other in the payload as in the piece: one read.
    return in.Doubles(both, std::int64_t{m} * 2);
  } else {
    piece->First = static_cast<double*>(CgmNewDecodedArray(m, sizeof(double)));
    piece->Second = static_cast<double*>(CgmNewDecodedArray(m, sizeof(double)));
  }
  return piece->First != nullptr && piece->Second != nullptr && in.Doubles(piece->First, m) &&
         in.Doubles(piece->Second, m);
}

// A zeroed map structure with its kinds and pieces for n > 0 (none for the
// others); in the loader's decoding step the three are one piece of the
// table's block when they fit there.
CgmParamMapData* NewMapData(std::int64_t n, bool* carved) {
  constexpr std::size_t kHead = (sizeof(CgmParamMapData) + 7) & ~std::size_t{7};
  static_assert(sizeof(CgmParamMapPiece) % 8 == 0);
  if (n > 0 && n <= 0xFFFF) {
    const std::size_t pieceBytes = static_cast<std::size_t>(n) * sizeof(CgmParamMapPiece);
    auto* at = static_cast<unsigned char*>(
        CgmCarveInCurrentBlock(kHead + pieceBytes + static_cast<std::size_t>(n) * sizeof(std::int32_t), true));
    if (at != nullptr) {
      auto* d = reinterpret_cast<CgmParamMapData*>(at);
      d->Pieces.Pieces = reinterpret_cast<CgmParamMapPiece*>(at + kHead);
      d->Pieces.Kinds = reinterpret_cast<std::int32_t*>(at + kHead + pieceBytes);
      *carved = true;
      return d;
    }
  }
  *carved = false;
  auto* d = static_cast<CgmParamMapData*>(CgmNewDecoded(sizeof(CgmParamMapData)));
  if (d == nullptr || n <= 0) return d;
  d->Pieces.Kinds = static_cast<std::int32_t*>(CgmNewDecodedArray(static_cast<std::size_t>(n), sizeof(std::int32_t)));
  d->Pieces.Pieces =
      static_cast<CgmParamMapPiece*>(CgmNewDecodedArray(static_cast<std::size_t>(n), sizeof(CgmParamMapPiece)));
  return d;
}

// Start (end flag 0) or range (1) value a level-25 map takes from its child;
// children of other types leave it at 0.
bool ChildValue(const CgmRecord* child, int at, int endFlag, double* out, V5FileContext* c) {
  *out = 0.0;
  const CgmRecordType childType = child->Type;
  if (childType != kEdgeLine && childType != kEdgeArc && childType != kEdgePolynomial &&
      !CgmIsParamMapType(childType))
    return true;
  int segment = 0;
  return CgmGetCurveLimitAt(child, at, endFlag, out, &segment, c) == 0;
}

// Decodes the map into a structure it makes once the count is known (*out,
// left for the caller to discard on failure).
int Decode(CgmRecord* record, int index, CgmParamMapData** out, bool* carved, V5FileContext* c) {
  CgmCursor in(nullptr, 0, c);
  if (!CgmPayloadCursor(record, c, &in)) return -1;
  const int level = c->CgmLevel;
  std::int64_t n = 0;
  bool single = false;
  std::uint8_t head = 0;
  std::int32_t headByte = -1;
  std::int32_t endMode = 0;
  if (level < 23) {
    std::uint32_t word = 0;
    if (level < 13 ? !in.Word(&word) : !in.Masked(&word)) return -1;
    n = static_cast<std::int32_t>(word);
  } else {
    n = 1;
    if (!in.Byte(&head)) return -1;
    headByte = head;
    if (head == 14 || head == 15 || ((head & 0x04) != 0 && (head & 0x08) == 0)) {
      single = true;
      // The end-mode byte is consumed after the pieces.
      if (level >= 25) {
        if (in.Left() < 1) return -1;
        endMode = in.Here()[0] & 3;
      }
    } else if ((head & 0x08) == 0) {
      if (level < 25) {
        std::uint32_t word = 0;
        if (!in.Masked(&word)) return -1;
        n = static_cast<std::int32_t>(word);
      } else {
        std::uint8_t b = 0;
        if (!in.Byte(&b)) return -1;
        n = (b >> 2) & 15;
        endMode = b & 3;
      }
    }
  }
  // Every piece but a single map's kindless one reads at least a byte.
  if (n > 0 && !single && !in.Fits(n, 1)) return -1;
  CgmParamMapData* d = NewMapData(n, carved);
  *out = d;
  if (d == nullptr) return -1;
  d->HeadByte = headByte;
  d->EndMode = endMode;
  d->Pieces.Count = static_cast<std::int32_t>(n);
  if (n > 0 && (d->Pieces.Kinds == nullptr || d->Pieces.Pieces == nullptr)) return -1;
  for (std::int64_t k = 0; k < n; ++k) {
    std::int32_t kind = 0;
    if (!single) {
      if (level >= 25 && n == 1) {
        std::uint8_t b = 0;
        if (!in.Byte(&b)) return -1;
        d->EndMode = b & 3;
      }
      std::uint16_t v = 0;
      if (!in.Short(&v)) return -1;
      kind = static_cast<std::int16_t>(v);
      if (level >= 23 && head == 13) {
        const std::size_t x = level < 25 ? 16 : (d->EndMode == 0 ? 16 : (d->EndMode == 3 ? 0 : 8));
        if (in.Left() < 24 + x) kind = 0;
      }
    }
    d->Pieces.Kinds[k] = kind;
    if (!ReadPiece(in, level, &d->Pieces.Pieces[k], kind)) return -1;
  }
  if (level < 23) {
    double v[3];
    if (!in.FixedDoubles<3>(v)) return -1;
    d->Start = v[0];
    d->Range = v[1];
    d->Extra = v[2];
    return in.Integer(&d->ExtraInteger) ? 0 : -1;
  }
  if (level < 25) {
    if (!in.Double(&d->Start) || !in.Double(&d->Range)) return -1;
  } else {
    if (single && !in.Skip(1)) return -1;
    const int child = record->ChildCount > 0 && record->Children != nullptr ? record->Children[0] : -1;
    const CgmRecord* first = CgmGetRecord(child, c);
    if (first == nullptr) return -1;
    if (child != index && CgmDecodeOnDemand(child, c) != 0) return -1;
    const int mode = d->EndMode;
    if (mode == 1 || mode == 3) {
      if (!ChildValue(first, child, 0, &d->Start, c)) return -1;
    } else if (!in.Double(&d->Start)) {
      return -1;
    }
    if (mode == 2 || mode == 3) {
      if (!ChildValue(first, child, 1, &d->Range, c)) return -1;
    } else if (!in.Double(&d->Range)) {
      return -1;
    }
  }
  // The extra double and integer are optional: a short payload leaves them 0.
  if (in.Left() >= 8) in.Double(&d->Extra);
  if (level >= 24) {
    if (in.Left() >= 1 && !in.Compact(&d->ExtraInteger, c)) d->ExtraInteger = 0;
  } else if (in.Left() >= 4) {
    std::uint32_t word = 0;
    if (in.Word(&word)) d->ExtraInteger = static_cast<std::int32_t>(word);
  }
  return 0;
}

// The common map of level 22 in the stream's own order, one piece (its
// doubles by kind, and for kind 5 a count m and two arrays of m), then start,
// range, extra and a compact integer: every read is checked before anything is
// taken, and the map is written in place (in one carved piece in the loader's
// decoding step). False, with nothing done, for any other map or when memory
// runs out; the general decoder then reads it.
static_assert(offsetof(CgmParamMapData, Range) == offsetof(CgmParamMapData, Start) + 8 &&
              offsetof(CgmParamMapData, Extra) == offsetof(CgmParamMapData, Start) + 16);
[[gnu::always_inline]] inline bool DecodeSimpleMap(CgmRecord* record, CgmCursor in, V5FileContext* c) {
  std::uint32_t n = 0;
  std::uint16_t v = 0;
  if (!in.Masked(&n) || n != 1 || !in.Short(&v)) return false;
  const auto kind = static_cast<std::int16_t>(v);
  // The doubles of a piece by kind, as ReadPiece reads them.
  const std::size_t doubles = kind == 1 ? 3 : (kind == 2 || kind == 5 ? 5 : (kind == 3 ? 7 : 0));
  if (in.Left() < doubles * 8) return false;
  const unsigned char* values = in.Here();
  in.Skip(doubles * 8);
  std::uint32_t m = 0;
  const unsigned char* arrays = nullptr;
  if (kind == 5) {
    if (!in.Masked(&m) || !in.Fits(std::int64_t{m} * 2, 8)) return false;
    arrays = in.Here();
    in.Skip(std::uint64_t{m} * 16);
  }
  if (in.Left() < 24) return false;
  const unsigned char* tail = in.Here();
  in.Skip(24);
  std::int32_t extraInteger = 0;
  if (!in.Compact(&extraInteger, c)) return false;
  constexpr std::size_t kHead = (sizeof(CgmParamMapData) + 7) & ~std::size_t{7};
  constexpr std::size_t kPiece = sizeof(CgmParamMapPiece);
  constexpr std::size_t kKinds = 8;
  const std::size_t items = kind != 5 ? 0 : (m > 0 ? m : 1);
  if (items > kCgmLargestCarved / 16) return false;
  CgmParamMapData* d = nullptr;
  CgmParamMapPiece* piece = nullptr;
  std::int32_t* kinds = nullptr;
  double* first = nullptr;
  double* second = nullptr;
  auto* at = static_cast<unsigned char*>(CgmCarveInCurrentBlock(kHead + kPiece + kKinds + 16 * items, false));
  const bool carved = at != nullptr;
  if (carved) {
    d = reinterpret_cast<CgmParamMapData*>(at);
    piece = reinterpret_cast<CgmParamMapPiece*>(at + kHead);
    kinds = reinterpret_cast<std::int32_t*>(at + kHead + kPiece);
    kinds[1] = 0;
    if (items > 0) {
      first = reinterpret_cast<double*>(at + kHead + kPiece + kKinds);
      second = first + items;
    }
  } else {
    // Apart, as the general decoder takes them, so that freeing the map frees each.
    d = static_cast<CgmParamMapData*>(CgmNewDecoded(sizeof(CgmParamMapData)));
    if (d == nullptr) return false;
    kinds = static_cast<std::int32_t*>(CgmNewDecodedArray(1, sizeof(std::int32_t)));
    piece = static_cast<CgmParamMapPiece*>(CgmNewDecodedArray(1, sizeof(CgmParamMapPiece)));
    d->Pieces.Kinds = kinds;
    d->Pieces.Pieces = piece;
    if (kinds == nullptr || piece == nullptr) {
      CgmDiscardDecoded(record->Type, d);
      return false;
    }
    // Counted and of its kind before its arrays are taken, so that a discard frees them.
    d->Pieces.Count = 1;
    kinds[0] = kind;
    if (items > 0) {
      first = piece->First = static_cast<double*>(CgmNewDecodedArray(items, sizeof(double)));
      second = piece->Second = static_cast<double*>(CgmNewDecodedArray(items, sizeof(double)));
      if (first == nullptr || second == nullptr) {
        CgmDiscardDecoded(record->Type, d);
        return false;
      }
    }
  }
  d->Pieces.Count = 1;
  d->Pieces.Kinds = kinds;
  d->Pieces.Pieces = piece;
  std::memcpy(&d->Start, tail, 24);
  d->ExtraInteger = extraInteger;
  d->EndMode = 0;
  d->HeadByte = -1;
  double* to = piece->Values;
  switch (doubles) {
    case 3:
      std::memcpy(to, values, 24);
      to[3] = to[4] = to[5] = to[6] = 0.0;
      break;
    case 5:
      std::memcpy(to, values, 40);
      to[5] = to[6] = 0.0;
      break;
    case 7:
      std::memcpy(to, values, 56);
      break;
    default:
      for (int k = 0; k < 7; ++k) to[k] = 0.0;
      break;
  }
  piece->Count = static_cast<std::int32_t>(m);
  piece->First = first;
  piece->Second = second;
  if (kind == 5) {
    if (m == 2) {
      // Two items a list, the most common: a copy of known size each.
      std::memcpy(first, arrays, 16);
      std::memcpy(second, arrays + 16, 16);
    } else if (m > 0) {
      std::memcpy(first, arrays, std::size_t{m} * 8);
      std::memcpy(second, arrays + std::size_t{m} * 8, std::size_t{m} * 8);
    } else {
      first[0] = second[0] = 0.0;
    }
  }
  kinds[0] = kind;
  if (carved) {
    CgmAttachCarved(record, d);
  } else {
    CgmAttachDecoded(record, d);
  }
  return true;
}

// Every map the path above does not take, with its own failures; out of line,
// so that the common map does not pay for its registers.
[[gnu::noinline]] int DecodeGeneralMap(CgmRecord* record, int index, V5FileContext* context);

}  // namespace

int CgmDecodeParamMap(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || !CgmIsParamMapType(record->Type)) return -1;
  return CgmDecodeParamMapAt(record, index, context);
}

int CgmDecodeParamMapAt(CgmRecord* record, int index, V5FileContext* context) {
  if (record->Decoded != 0) return 0;
  record->Decoded = 1;
  CgmResetDecoded(record);
  if (context->CgmLevel == 22 && context->SwapBytes == 0) {
    CgmCursor in(nullptr, 0, context);
    if (CgmPayloadCursor(record, context, &in) && DecodeSimpleMap(record, in, context)) return 0;
  }
  return DecodeGeneralMap(record, index, context);
}

namespace {

int DecodeGeneralMap(CgmRecord* record, int index, V5FileContext* context) {
  CgmParamMapData* d = nullptr;
  bool carved = false;
  if (Decode(record, index, &d, &carved, context) != 0) {
    CgmDiscardDecoded(record->Type, d);
    record->Decoded = 0;
    return -1;
  }
  if (carved) {
    CgmAttachCarved(record, d);
  } else {
    CgmAttachDecoded(record, d);
  }
  return 0;
}

}  // namespace

const CgmParamMapData* CgmGetParamMapData(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || !CgmIsParamMapType(record->Type)) return nullptr;
  return static_cast<const CgmParamMapData*>(record->Data);
}
