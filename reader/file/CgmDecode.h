// Decoding of the geometry records: the dispatch table from record type to
// decoder, the pass over the table that the loader runs, decoding on demand
// for records that need another one decoded, and the helpers every decoder
// uses to reach its payload and hang its structure on the record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmRecords.h"

struct V5FileContext;

using CgmDecoder = int (*)(int index, V5FileContext* context);

// One row of the dispatch table: the types first..last go to the decoder; a
// row whose decoder is still null leaves its records undecoded until the
// geometry library's decoder of the type fills it in.
struct CgmDispatchRow {
  CgmRecordType First;
  CgmRecordType Last;
  CgmDecoder Decode;
  bool HelixLawsOnly;  // from level 23 on, only records with a parent of type 106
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
  if (record == nullptr || record->Payload == nullptr || record->HeaderLength < 0 || record->Size < 0 ||
      record->HeaderLength > record->Size)
    return false;
  *out = catv5::reader::CgmCursor(record->Payload + record->HeaderLength,
                                  static_cast<std::size_t>(record->Size - record->HeaderLength), context);
  return true;
}
// A new zero-filled decoded structure, or null.
void* CgmNewDecoded(std::size_t size);
// Releases a structure on the record with what it owns (CgmResetDecoded's work).
void CgmReleaseDecoded(CgmRecord* record);
// Releases what an earlier decoding left on the record: a decoder calls it
// first, so that a failing one leaves no structure.
inline void CgmResetDecoded(CgmRecord* record) {
  if (record->Data != nullptr) CgmReleaseDecoded(record);
}
// Hangs the structure on the record, releasing one that an earlier decoding
// left there.
void CgmAttachDecoded(CgmRecord* record, void* data);
// Releases a structure that a failing decoder built, with what it owns.
void CgmDiscardDecoded(CgmRecordType type, void* data);
// A zero-filled array of count items (at least one) owned by a decoded
// structure of the types CgmCarvesArrays names, or null (no memory, a size
// that overflows). In the loader's decoding step it is carved from the table's
// blocks and goes with them; elsewhere it is the heap's.
void* CgmNewDecodedArray(std::size_t count, std::size_t itemBytes);
// Frees an array of CgmNewDecodedArray that a failing decoder does not hand over.
void CgmFreeDecodedArray(void* array);
// True for the record types whose decoders take every array their structure
// owns from CgmNewDecodedArray.
bool CgmCarvesArrays(CgmRecordType type);
