// Decoding of the geometry records: the dispatch table from record type to
// decoder, the pass over the table that the loader runs, decoding on demand
// for records that need another one decoded, and the helpers every decoder
// uses to reach its payload and hang its structure on the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmRecords.h"

struct V5FileContext;

using CgmDecoder = int (*)(int index, V5FileContext* context);
// A decoder the loader's pass hands the record it has looked up already.
using CgmRecordDecoder = int (*)(CgmRecord* record, int index, V5FileContext* context);

// One row of the dispatch table: the types first..last go to the decoder; a
// row whose decoder is still null leaves its records undecoded until the
// geometry library's decoder of the type fills it in.
struct CgmDispatchRow {
  CgmRecordType First;
  CgmRecordType Last;
  CgmDecoder Decode;
  bool HelixLawsOnly;  // from level 23 on, only records with a parent of type 106
  CgmRecordDecoder At;  // the same for the loader's pass, which hands over the record it has at hand
};

// The row of a type, or null for a type that is not decoded.
const CgmDispatchRow* CgmFindDispatchRow(CgmRecordType type);
// Walks the table in order and calls the decoder of each record's type: 0, or
// -1 when a decoder failed. A record that does not decode stays undecoded and
// the pass goes on with the others (the trace log names each such record).
int CgmDecodeRecords(V5FileContext* context);
// The loader's decoding step: level-22 streams whose modeller version has the
// bit of value 2 clear are decoded with the level-21 layouts, the level put
// back on every way out.
int V5FileDecodeLoadedRecords(V5FileContext* context);
// True when the loader's decoding step found nothing of any record outside the
// table's blocks but for the records it lists (OutsideRecords), and no
// structure has been put anywhere but a table's blocks since (by any table):
// freeing the table then frees the listed records and its blocks without a
// walk over the others. A later decoding on the heap, here or in another
// table, makes it false, so that the walk frees what it put there.
bool CgmRecordsOnlyInBlocks(const V5FileContext* context);
// Notes memory given to a record outside its table's blocks (a list grown
// onto the heap, a structure allocated apart), which takes every mark back.
void CgmNoteOutsideBlocks();
// Decodes a record another one needs: 0 when it is decoded already or its type
// has no decoder yet, the decoder's result otherwise; -1 for a missing record,
// a record already being decoded (a reference cycle) or nesting deeper than
// the table.
int CgmDecodeOnDemand(int index, V5FileContext* context);

// The record at the index when it has the type, else null. Inline, like the
// two below: every decoder and query starts with them.
inline CgmRecord* CgmGetTypedRecord(int index, CgmRecordType type, const V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  return record != nullptr && record->Type == type ? record : nullptr;
}
// The decoded structure of a record of that type, or null (missing record,
// another type, not decoded): queries test it before they read it.
inline void* CgmGetDecoded(int index, CgmRecordType type, const V5FileContext* context) {
  const CgmRecord* record = CgmGetTypedRecord(index, type, context);
  return record != nullptr ? record->Data : nullptr;
}
// A cursor over the record's payload after its reference lists; false when the
// record has no payload or a header length outside it.
inline bool CgmPayloadCursor(const CgmRecord* record, const V5FileContext* context, catv5::reader::CgmCursor* out) {
  // A header length from 0 to Size also tells that Size is not negative.
  if (record == nullptr || record->Payload == nullptr || record->HeaderLength < 0 || record->HeaderLength > record->Size)
    return false;
  *out = catv5::reader::CgmCursor(record->Payload + record->HeaderLength,
                                  static_cast<std::size_t>(record->Size - record->HeaderLength), context);
  return true;
}
// The context whose loaded records this thread decodes in the loader's
// decoding step: its decoded structures and their arrays are carved from the
// table's blocks. Null elsewhere (a later decoding on demand, a table built by
// hand), where they come from the heap. Constant-initialised, so that reading
// it is a plain thread-local load.
extern constinit thread_local V5FileContext* cgmDecodingInto;

// True for the record types whose decoders take every array their structure
// owns from CgmNewDecodedArray, the types whose structures own none included:
// in the loader's decoding step nothing of theirs lies outside the table's
// blocks. A decoder that takes an array elsewhere leaves its type out.
constexpr bool CgmCarvesArrays(CgmRecordType type) {
  switch (type) {
    case 11:   // point on a curve
    case 14:   // point on an edge
    case 120:  // polynomial curves
    case 160:
    case 191:  // parameter maps
    case 192:
    case 193:
    case 500:  // body
    case 502:  // composite curve
    case 520:  // skin
    case 521:  // loop
      return true;
    // The types whose structures own no array.
    case 10:   // point
    case 12:   // point on a surface
    case 100:  // space conics
    case 101:
    case 102:
    case 150:  // edge line, arc and the other edge conics
    case 151:
    case 152:
    case 153:
    case 154:
    case 200:  // analytic surfaces
    case 201:
    case 202:
    case 203:
    case 204:
    case 510:  // topology without lists
    case 511:
    case 512:
    case 524:
    case 525:
      return true;
    default:
      return false;
  }
}

// The in-block bits that hanging a structure carved in the loader's decoding
// step on a record of each type below 1024 sets: the structure's, and its
// arrays' for the types CgmCarvesArrays names. One byte a type, so that the
// attach every decoder ends with is a single load.
struct CgmAttachBitsTable {
  std::uint8_t Bits[1024];
};
constexpr CgmAttachBitsTable MakeCgmAttachBits() {
  CgmAttachBitsTable table{};
  for (int t = 0; t < 1024; ++t) {
    table.Bits[t] = static_cast<std::uint8_t>(kCgmInBlockData | (CgmCarvesArrays(t) ? kCgmInBlockArrays : 0));
  }
  return table;
}
inline constexpr CgmAttachBitsTable kCgmAttachBits = MakeCgmAttachBits();
inline std::uint8_t CgmCarvedAttachBits(CgmRecordType type) {
  const auto t = static_cast<std::uint32_t>(type);
  return t < 1024 ? kCgmAttachBits.Bits[t] : kCgmInBlockData;
}
inline bool CgmCarvesArraysFast(CgmRecordType type) { return (CgmCarvedAttachBits(type) & kCgmInBlockArrays) != 0; }

// Zeroes n bytes (a multiple of 8, 8-byte aligned) of a carved piece: a jump
// into a run of word stores for the small pieces most structures and arrays
// are, memset beyond.
inline void CgmZeroCarved(unsigned char* at, std::size_t n) {
  constexpr std::uint64_t kZero = 0;
  switch (n >> 3) {
    case 20: std::memcpy(at + 152, &kZero, 8); [[fallthrough]];
    case 19: std::memcpy(at + 144, &kZero, 8); [[fallthrough]];
    case 18: std::memcpy(at + 136, &kZero, 8); [[fallthrough]];
    case 17: std::memcpy(at + 128, &kZero, 8); [[fallthrough]];
    case 16: std::memcpy(at + 120, &kZero, 8); [[fallthrough]];
    case 15: std::memcpy(at + 112, &kZero, 8); [[fallthrough]];
    case 14: std::memcpy(at + 104, &kZero, 8); [[fallthrough]];
    case 13: std::memcpy(at + 96, &kZero, 8); [[fallthrough]];
    case 12: std::memcpy(at + 88, &kZero, 8); [[fallthrough]];
    case 11: std::memcpy(at + 80, &kZero, 8); [[fallthrough]];
    case 10: std::memcpy(at + 72, &kZero, 8); [[fallthrough]];
    case 9: std::memcpy(at + 64, &kZero, 8); [[fallthrough]];
    case 8: std::memcpy(at + 56, &kZero, 8); [[fallthrough]];
    case 7: std::memcpy(at + 48, &kZero, 8); [[fallthrough]];
    case 6: std::memcpy(at + 40, &kZero, 8); [[fallthrough]];
    case 5: std::memcpy(at + 32, &kZero, 8); [[fallthrough]];
    case 4: std::memcpy(at + 24, &kZero, 8); [[fallthrough]];
    case 3: std::memcpy(at + 16, &kZero, 8); [[fallthrough]];
    case 2: std::memcpy(at + 8, &kZero, 8); [[fallthrough]];
    case 1: std::memcpy(at, &kZero, 8); [[fallthrough]];
    case 0: return;
    default: std::memset(at, 0, n);
  }
}

// A piece of the current block of decoded structures in the loader's decoding
// step (zeroed when asked), or null when there is none or it does not fit.
// Without AddressSanitizer only, whose poisoned gaps the out-of-line carve keeps.
inline void* CgmCarveInCurrentBlock(std::size_t bytes, bool zeroed) {
  if constexpr (kCgmPayloadsInPlace) {
    V5FileContext* c = cgmDecodingInto;
    const std::size_t n = bytes > 0 ? (bytes + 7) & ~std::size_t{7} : 8;
    if (c != nullptr && bytes <= kCgmLargestCarved && n <= c->DecodedLeft) {
      unsigned char* at = c->DecodedNext;
      c->DecodedNext = at + n;
      c->DecodedLeft -= n;
      if (zeroed) CgmZeroCarved(at, n);
      return at;
    }
  } else {
    (void)bytes;
    (void)zeroed;
  }
  return nullptr;
}

// The out-of-line paths of the three below.
void* CgmNewDecodedElsewhere(std::size_t size);
void* CgmNewDecodedArrayElsewhere(std::size_t count, std::size_t itemBytes);
void CgmAttachDecodedElsewhere(CgmRecord* record, void* data);

// A new zero-filled decoded structure, or null.
inline void* CgmNewDecoded(std::size_t size) {
  if (void* carved = CgmCarveInCurrentBlock(size, true)) return carved;
  return CgmNewDecodedElsewhere(size);
}
// The same without the zeroing in the loader's decoding step, for a structure
// the caller writes all of (a copy of a whole value).
inline void* CgmNewDecodedRaw(std::size_t size) {
  if (void* carved = CgmCarveInCurrentBlock(size, false)) return carved;
  return CgmNewDecodedElsewhere(size);
}
// Releases a structure on the record with what it owns (CgmResetDecoded's work).
void CgmReleaseDecoded(CgmRecord* record);
// Releases what an earlier decoding left on the record: a decoder calls it
// first, so that a failing one leaves no structure.
inline void CgmResetDecoded(CgmRecord* record) {
  if (record->Data != nullptr) CgmReleaseDecoded(record);
}
// Hangs the structure on the record, releasing one that an earlier decoding
// left there. Inline for the loader's common case: an undecoded record and a
// structure just carved from the current block.
inline void CgmAttachDecoded(CgmRecord* record, void* data) {
  const V5FileContext* c = cgmDecodingInto;
  if (record->Data == nullptr && c != nullptr && CgmInDecodedBlock(c, data)) {
    record->Data = data;
    record->InBlock = static_cast<std::uint8_t>(record->InBlock | CgmCarvedAttachBits(record->Type));
    return;
  }
  CgmAttachDecodedElsewhere(record, data);
}
// Hangs a structure that CgmCarveInCurrentBlock gave in this decoding on the
// record: it lies in the table's blocks, so only a structure an earlier
// decoding left there takes the out-of-line path.
inline void CgmAttachCarved(CgmRecord* record, void* data) {
  if (record->Data == nullptr) {
    record->Data = data;
    record->InBlock = static_cast<std::uint8_t>(record->InBlock | CgmCarvedAttachBits(record->Type));
    return;
  }
  CgmAttachDecodedElsewhere(record, data);
}
// Releases a structure that a failing decoder built, with what it owns.
void CgmDiscardDecoded(CgmRecordType type, void* data);
// A zero-filled array of count items (at least one) owned by a decoded
// structure of the types CgmCarvesArrays names, or null (no memory, a size
// that overflows). In the loader's decoding step it is carved from the table's
// blocks and goes with them; elsewhere it is the heap's.
inline void* CgmNewDecodedArray(std::size_t count, std::size_t itemBytes) {
  const std::size_t n = count > 0 ? count : 1;
  // Counts come from 32-bit fields, items are small: the product fits unless
  // a caller passes something else, which the out-of-line path checks.
  if (n <= 0xFFFFFFFFu && itemBytes <= 0xFFFF) {
    if (void* carved = CgmCarveInCurrentBlock(n * itemBytes, true)) return carved;
  }
  return CgmNewDecodedArrayElsewhere(count, itemBytes);
}
// The same without the zeroing in the loader's decoding step, for an array the
// caller writes every item of before it reads one.
inline void* CgmNewDecodedArrayRaw(std::size_t count, std::size_t itemBytes) {
  const std::size_t n = count > 0 ? count : 1;
  if (n <= 0xFFFFFFFFu && itemBytes <= 0xFFFF) {
    if (void* carved = CgmCarveInCurrentBlock(n * itemBytes, false)) return carved;
  }
  return CgmNewDecodedArrayElsewhere(count, itemBytes);
}
// Frees an array of CgmNewDecodedArray that a failing decoder does not hand over.
void CgmFreeDecodedArray(void* array);
