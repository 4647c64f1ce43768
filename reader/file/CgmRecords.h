// The geometry record table of a part: the "CGMGeom" stream parsed into tag-
// sorted records with the body and cloud-body lists, the coordinate-system
// records of its attribute section appended after them, and the queries that
// reach a record by its table index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/platform/AddressSanitizer.h"

struct V5FileContext;

// Record type codes after mapping; -1 for a stored code without mapping.
using CgmRecordType = std::int32_t;
inline constexpr CgmRecordType kCgmTypeUnknown = -1;
inline constexpr CgmRecordType kCgmTypeSpiral = 105;
inline constexpr CgmRecordType kCgmTypeHelix = 106;
inline constexpr CgmRecordType kCgmTypePolynomialLaw = 304;
inline constexpr CgmRecordType kCgmTypeCloudBody = 400;
inline constexpr CgmRecordType kCgmTypeBody = 500;
inline constexpr CgmRecordType kCgmTypeTopologyEdge = 511;
inline constexpr CgmRecordType kCgmTypeAttribute = 703;

// Highest CGM level the reader knows (V5R28).
inline constexpr int kCgmMaxLevel = 30;

// One geometry record, allocated zeroed and owned by the table. Pointers
// first, then the 32-bit fields, then the bytes: 64 bytes, a cache line.
struct CgmRecord {
  std::int32_t* Children;     // table indexes (malloc)
  std::int32_t* Parents;      // table indexes of the records whose child lists name this one (malloc)
  unsigned char* Payload;     // Size + 10 zeroed bytes (Size + 1 for a coordinate-system record), or Size bytes in the stream
  void* Data;                 // the decoded structure, null until decoded
  CgmRecordType Type;
  std::int32_t Size;          // payload bytes
  std::uint32_t Tag;          // the table is ordered by it
  std::int32_t ChildCount;
  std::int32_t ParentCount;
  std::int32_t ParentCapacity;
  std::int32_t HeaderLength;  // payload bytes consumed by the record's own reference lists
  std::uint8_t Decoded;       // set by decoders that guard against a second decoding
  std::uint8_t Flags;         // the record header's flags byte
  std::uint8_t InBlock;       // kCgmInBlock* bits: what lies in the table's blocks instead of its own allocation
  std::uint8_t BodyFlag : 1;  // 1 on a body that carries a coordinate-system attribute
  std::uint8_t Decoding : 1;  // set while its decoder runs, so that a reference cycle is refused
};
static_assert(sizeof(CgmRecord) <= 64, "a record fits a cache line");

// What of a record lies in one of the table's blocks (freed with the table).
inline constexpr std::uint8_t kCgmInBlockRecord = 1;
inline constexpr std::uint8_t kCgmInBlockPayload = 2;
inline constexpr std::uint8_t kCgmInBlockChildren = 4;
inline constexpr std::uint8_t kCgmInBlockParents = 8;
inline constexpr std::uint8_t kCgmInBlockData = 16;  // the decoded structure
inline constexpr std::uint8_t kCgmInBlockArrays = 32;  // the arrays the decoded structure owns

// `bytes` zeroed bytes (8-byte aligned) in a new block that the context's
// table owns and frees with its records; null when there is no memory.
void* CgmNewBlock(V5FileContext* context, std::size_t bytes);
// The same without zeroing, for bytes the caller writes all of.
void* CgmNewRawBlock(V5FileContext* context, std::size_t bytes);
// `bytes` zeroed bytes (8-byte aligned) for a decoded structure, carved from
// blocks the table owns; null when the size is large or there is no memory.
void* CgmCarveDecoded(V5FileContext* context, std::size_t bytes);
// `bytes` zeroed bytes (8-byte aligned) for an array a decoded structure owns,
// carved like CgmCarveDecoded, a large one in a block of its own; or null.
void* CgmCarveArray(V5FileContext* context, std::size_t bytes);
// `bytes` uninitialised bytes (8-byte aligned) for a pass's own working array,
// from the freed blocks kept for the next table when one fits; null when there
// is no memory. CgmGiveScratch hands them back (null is allowed), so that a
// pass over a large table works in memory already in place.
void* CgmTakeScratch(std::size_t bytes);
void CgmGiveScratch(void* scratch);
// Frees every block kept for later tables (the memory goes back at once).
void CgmDropScratch();
// True when the address lies in one of the blocks the context's table owns.
bool CgmInBlocks(const V5FileContext* context, const void* address);

// 0 (also when the table exists already, or the level or options exclude the
// stream) or -1 (malformed stream, no memory). Records parsed before a failure
// stay in the table; the caller frees the context.
int V5FileParseCgmStream(const unsigned char* data, std::size_t size, V5FileContext* context);
// The same for a stream buffer (malloc) the table may take over: with
// `inPlace` the payloads point into the buffer instead of copies, and the
// table frees the buffer with its records (*data is then null). Payloads read
// in place have no zero bytes after them, so readers keep within Size. Under
// AddressSanitizer the loader copies (kCgmPayloadsInPlace), so that a read past
// a payload lands on poisoned bytes.
int V5FileAdoptCgmStream(unsigned char** data, std::size_t size, V5FileContext* context, bool inPlace);
inline constexpr bool kCgmPayloadsInPlace = !kCatv5AddressSanitizer;
// A block of the context's table (uninitialised, 8-byte aligned) for a stream
// of `bytes` that the caller fills and hands to V5FileParseCgmStreamBlock: its
// pages come from the blocks earlier tables left, not fresh from the system.
// Null when there is no memory.
unsigned char* CgmNewStreamBlock(V5FileContext* context, std::size_t bytes);
// V5FileParseCgmStream for a stream in such a block: with kCgmPayloadsInPlace
// the payloads point into it and it goes with the table's blocks; a block no
// record points into (no table, or payloads copied) is handed back at once.
int V5FileParseCgmStreamBlock(unsigned char* block, std::size_t size, V5FileContext* context);
// V5FileParseCgmStream for a stream lying inside a scratch block
// (CgmTakeScratch) that someone else holds, such as a file's bytes read whole:
// with kCgmPayloadsInPlace the table becomes one more owner of the block and
// its payloads point into it, so that the stream is not copied; the block
// goes when its last owner hands it back (CgmGiveScratch, or the table's
// free). The stream's bytes must not change while the table lives.
int V5FileParseCgmStreamInScratch(unsigned char* scratch, const unsigned char* stream, std::size_t size,
                                  V5FileContext* context);
// Hands one of the table's blocks back before the table is freed.
void CgmDropBlock(V5FileContext* context, void* block);
// Platform byte, swap flag and level of the stream header: the level, or -1.
int V5FileProbeCgmLevel(const unsigned char* data, std::size_t size, V5FileContext* context);
// The level (0-30) of a version text of `length` bytes: the highest level whose
// release text it contains, 0 for none; -1 when length exceeds what is available.
int V5FileFindCgmLevel(const unsigned char* text, std::size_t available, std::int64_t length);
// The release text of a level (1-30) searched for by V5FileFindCgmLevel, or null.
const char* V5FileCgmLevelText(int level);
// Masked integer: bytes used (1-5), or -1.
int V5FileDecodeMaskedInt(const unsigned char* source, std::size_t available, std::uint32_t* value);
// Stored type code of a level-22-and-later record header to its type, or -1.
CgmRecordType V5FileMapCgmTypeCode(int code);
const char* V5FileGetCgmLevelName(const V5FileContext* context);
const char* V5FileGetPlatformName(const V5FileContext* context);

// Frees the record table, the body and cloud-body lists, the header id list,
// the see-body data, the cloud bindings and the record offsets of the context,
// leaving those fields empty.
void V5FileFreeCgmTable(V5FileContext* context);

// The record at a table index, null outside [0, record count). Inline: every
// link and decoder asks for records by index.
CgmRecord* CgmGetRecord(int index, const V5FileContext* context);
// The first child that exists and has the type; 0x80000001 when the record is
// missing, has no children or none matches.
int CgmFindChildOfType(int index, CgmRecordType type, const V5FileContext* context);

#include "reader/file/V5FileContext.h"

inline CgmRecord* CgmGetRecord(int index, const V5FileContext* context) {
  if (context == nullptr || context->Records == nullptr || index < 0 || index >= context->RecordCount) return nullptr;
  return context->Records[index];
}

// Decoded structures and arrays above this size get an allocation of their own.
inline constexpr std::size_t kCgmLargestCarved = 64 * 1024;

// CgmCarveDecoded inline for its common case, a piece of the current block
// that fits: every decoded structure and most arrays take one. Without
// AddressSanitizer only, whose poisoned gaps the out-of-line carve keeps.
inline void* CgmCarveDecodedFast(V5FileContext* context, std::size_t bytes) {
  if constexpr (kCgmPayloadsInPlace) {
    const std::size_t wanted = bytes > 0 ? bytes : 1;
    const std::size_t n = (wanted + 7) & ~std::size_t{7};
    if (context != nullptr && bytes <= kCgmLargestCarved && n <= context->DecodedLeft) {
      unsigned char* at = context->DecodedNext;
      context->DecodedNext = at + n;
      context->DecodedLeft -= n;
      std::memset(at, 0, wanted);
      return at;
    }
  }
  return CgmCarveDecoded(context, bytes);
}

// True when the address lies in the block decoded structures are carved from
// now (it ends DecodedLeft bytes after DecodedNext): CgmInBlocks without the
// walk over the blocks, for a structure just carved.
inline bool CgmInDecodedBlock(const V5FileContext* context, const void* address) {
  if (context == nullptr || context->DecodedNext == nullptr || address == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const auto end = reinterpret_cast<std::uintptr_t>(context->DecodedNext) + context->DecodedLeft;
  return at < end && end - at <= context->DecodedBlockBytes;
}
