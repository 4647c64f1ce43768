// Queries on a linked geometry record table by record index: type, tag,
// children and parents, the body list, group kinds, parameter maps of maps,
// the entries of body records and the see-body test; and the body decoder.
#pragma once

#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmRecords.h"

struct V5FileContext;

// Decoded body record (500): the entries (Count x 6 floats, null below 1) own
// the first slot.
struct CgmBodyData {
  CgmOwnedArrays<1> Owned;  // float entries
  std::int32_t Value;
  std::int8_t Count;
};

inline constexpr CgmRecordType kCgmTypeSkin = 520;
inline constexpr CgmRecordType kCgmTypeComposite = 502;
inline constexpr CgmRecordType kCgmTypeTopology524 = 524;
inline constexpr CgmRecordType kCgmTypeSolid = 525;

// The type; 0x80000001 outside the table.
int CgmGetRecordType(int index, const V5FileContext* context);
// The tag; a negative index comes back unchanged, 0x80000001 at or past the
// record count.
int CgmGetRecordTag(int index, const V5FileContext* context);
// Child count; 0 for a missing record.
int CgmGetChildCount(int index, const V5FileContext* context);
// The k-th child's index; 0x80000001 for k outside the children, a missing
// record or one without a child array.
int CgmGetChild(int index, int k, const V5FileContext* context);
// The k-th child's index, or -1 (no table, index outside it, k outside the children).
int CgmGetChildIndex(const V5FileContext* context, int index, int k);
// The k-th parent's index, or -1 under the same conditions on the parents.
int CgmGetLinkedRecord(const V5FileContext* context, int index, int k);
// Entries of the body list (type-500 records).
int CgmGetRootRecordCount(const V5FileContext* context);
// The k-th entry of the body list; 0x80000001 outside it.
int CgmGetRootRecord(int k, const V5FileContext* context);
// 1 point, 2 curve, 3 surface, 4 solid group by the common type of the
// children (524, 502, 520, 525), 5 for mixed children; 0x80000001 otherwise.
int CgmGetGroupKind(int index, const V5FileContext* context);
// 1 when the record is a parameter map (191-193) whose first child is one too.
int CgmIsMapOfMap(int index, const V5FileContext* context);
// Entry count of a decoded body record; 0 for a missing, undecoded or other record.
int CgmGetType500EntryCount(int index, const V5FileContext* context);
// A new array (malloc, the caller frees it) with the body's entries, 6 floats
// each; returns the count. Below 1 the array is null and the count returned;
// 0 and null for a missing, undecoded or other record.
int CgmCopyType500Entries(int index, float** entries, const V5FileContext* context);
// 1 when the record exists, carries no coordinate-system attribute (body flag
// 0) and the see-body lists hold the element; else 0.
int CgmIsSeeBodyElement(int index, std::int32_t elementId, const V5FileContext* context, const void* document);

// Body record: a value (by the integer width of the level), a signed count
// byte and count x 6 floats. 0, or -1 (missing or other record, short payload,
// no memory; nothing is kept then).
int CgmDecodeBody(int index, V5FileContext* context);
