/*
 * Answers index-based questions about a geometry record table that has already been parsed, and
 * decodes the body records (type 500) that some of those answers draw on. Lookups go through
 * CgmGetRecord and turn a missing record into a failure value, which differs between functions:
 * kV5FileInvalid, -1 or 0. The entry queries read only the structure CgmDecodeBodyAt attaches to a
 * record, so a body must be decoded before they report its entries. Child and parent queries
 * likewise depend on the records having been linked.
 */
#include "reader/file/CgmQueries.h"

#include <cstdlib>
#include <cstring>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileSeeBody.h"
#include "reader/file/V5FileValues.h"

using catv5::reader::CgmCursor;

namespace {

bool IsParamMap(CgmRecordType type) { return type >= 191 && type <= 193; }

const CgmBodyData* BodyOf(int index, const V5FileContext* c) {
  return static_cast<const CgmBodyData*>(CgmGetDecoded(index, kCgmTypeBody, c));
}

}  // namespace

int CgmGetRecordType(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  return record != nullptr ? record->Type : kV5FileInvalid;
}

// Handing a negative index back lets a failed lookup pass straight through: the kV5FileInvalid of
// CgmGetChild comes out as kV5FileInvalid, and a -1 as -1.
int CgmGetRecordTag(int index, const V5FileContext* context) {
  if (index < 0) return index;
  const CgmRecord* record = CgmGetRecord(index, context);
  return record != nullptr ? static_cast<int>(record->Tag) : kV5FileInvalid;
}

int CgmGetChildCount(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  return record != nullptr ? record->ChildCount : 0;
}

int CgmGetChild(int index, int k, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Children == nullptr || k < 0 || k >= record->ChildCount) return kV5FileInvalid;
  return record->Children[k];
}

// Same lookup as CgmGetChild, but with the context first and -1 on failure, so the two are not
// interchangeable where the caller tests the result.
int CgmGetChildIndex(const V5FileContext* context, int index, int k) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Children == nullptr || k < 0 || k >= record->ChildCount) return -1;
  return record->Children[k];
}

// ScanRecords zeroes a new record, so before linking Parents is null and this answers -1.
int CgmGetLinkedRecord(const V5FileContext* context, int index, int k) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Parents == nullptr || k < 0 || k >= record->ParentCount) return -1;
  return record->Parents[k];
}

// A null context or list counts as 0, which is what lets CgmGetRootRecord dereference both after
// its range test alone.
int CgmGetRootRecordCount(const V5FileContext* context) {
  return context != nullptr && context->Type500Records != nullptr ? context->Type500Count : 0;
}

int CgmGetRootRecord(int k, const V5FileContext* context) {
  if (k < 0 || k >= CgmGetRootRecordCount(context)) return kV5FileInvalid;
  return context->Type500Records[k];
}

int CgmGetGroupKind(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->ChildCount < 1 || record->Children == nullptr) return kV5FileInvalid;
  const CgmRecord* first = CgmGetRecord(record->Children[0], context);
  if (first == nullptr) return kV5FileInvalid;
  // The loop runs on after a mismatch because a missing child must still fail the whole group: 5
  // is returned only when every child exists.
  bool mixed = false;
  for (int k = 1; k < record->ChildCount; ++k) {
    const CgmRecord* child = CgmGetRecord(record->Children[k], context);
    if (child == nullptr) return kV5FileInvalid;
    if (child->Type != first->Type) mixed = true;
  }
  if (mixed) return 5;
  switch (first->Type) {
    case kCgmTypeTopology524: return 1;
    case kCgmTypeComposite: return 2;
    case kCgmTypeSkin: return 3;
    case kCgmTypeSolid: return 4;
    default: return kV5FileInvalid;
  }
}

// Looks one level down only; how much further a chain of maps goes is not reported.
int CgmIsMapOfMap(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || !IsParamMap(record->Type) || record->ChildCount < 1 || record->Children == nullptr) return 0;
  const CgmRecord* first = CgmGetRecord(record->Children[0], context);
  return first != nullptr && IsParamMap(first->Type) ? 1 : 0;
}

int CgmGetType500EntryCount(int index, const V5FileContext* context) {
  const CgmBodyData* body = BodyOf(index, context);
  return body != nullptr ? body->Count : 0;
}

int CgmCopyType500Entries(int index, float** entries, const V5FileContext* context) {
  if (entries != nullptr) *entries = nullptr;
  const CgmBodyData* body = BodyOf(index, context);
  if (body == nullptr || entries == nullptr) return 0;
  // Count can be negative and is returned as it is, with *entries already null; callers should
  // test for a count above 0, not for nonzero.
  if (body->Count < 1) return body->Count;
  const std::size_t bytes = std::size_t(body->Count) * 6 * sizeof(float);
  auto* copy = static_cast<float*>(std::malloc(bytes));
  if (copy == nullptr) return 0;
  std::memcpy(copy, body->Owned.Arrays[0], bytes);
  *entries = copy;
  return body->Count;
}

int CgmIsSeeBodyElement(int index, std::int32_t elementId, const V5FileContext* context, const void* document) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->BodyFlag != 0) return 0;
  return V5FileFindSeeBodyElement(elementId, context, document) != 0 ? 1 : 0;
}

int CgmDecodeBody(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeBody, context);
  return record != nullptr ? CgmDecodeBodyAt(record, index, context) : -1;
}

// Expects a record already known to be of type 500, which CgmDecodeBody checks. Unlike
// CgmDecodeParamMapAt it does not test record->Decoded, so a repeated call reads the payload
// again.
int CgmDecodeBodyAt(CgmRecord* record, int, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmResetDecoded(record);
  if (!CgmPayloadCursor(record, context, &in)) return -1;
  std::int32_t value = 0;
  std::uint8_t count = 0;
  if (!in.Integer(&value) || !in.Byte(&count)) return -1;
  // The byte is signed: 127 entries is the most, and a stored 200 becomes -56, which reads no
  // floats but is kept as the count.
  const std::int8_t n = static_cast<std::int8_t>(count);
  // Checked before allocating: a count of 3 needs 18 floats, or 72 bytes, left in the payload.
  if (n > 0 && !in.Fits(std::int64_t{n} * 6, 4)) return -1;
  auto* body = static_cast<CgmBodyData*>(CgmNewDecoded(sizeof(CgmBodyData)));
  if (body == nullptr) return -1;
  body->Value = value;
  body->Count = n;
  if (n > 0) {
    // Every float is read before the structure is attached.
    auto* floats = static_cast<float*>(CgmNewDecodedArrayRaw(std::size_t(n) * 6, sizeof(float)));
    // Stored before the read is checked, so that discarding the body on failure also releases the
    // floats.
    body->Owned.Arrays[0] = floats;
    if (floats == nullptr || !in.Floats(floats, std::int64_t{n} * 6)) {
      CgmDiscardDecoded(kCgmTypeBody, body);
      return -1;
    }
  }
  CgmAttachDecoded(record, body);
  return 0;
}
