/*
 * Answers questions about an edge record by walking child indices in the context's record table,
 * without changing any record. The curve queries share one walk, which passes through parameter
 * maps, and differ in how they report its failures. The grandchild queries go down exactly two
 * levels and do not skip maps, while the vertex queries read a child slot directly.
 */
#include "reader/file/CgmNavigation.h"

#include "reader/file/CgmParamMaps.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

namespace {

constexpr int kInvalid = kV5FileInvalid;

bool HasChildren(const CgmRecord* record) { return record->ChildCount > 0 && record->Children != nullptr; }

// Follows maps by their first children from a record that exists. The visits
// are counted up to the record count, so a chain that loops ends.
int FollowMaps(int index, const V5FileContext* c) {
  int steps = 0;
  for (;;) {
    const CgmRecord* record = CgmGetRecord(index, c);
    if (record == nullptr) return -1;
    if (!CgmIsParamMapType(record->Type)) return index;
    if (!HasChildren(record)) return kInvalid;
    const int next = record->Children[0];
    // A chain without repeats over N records needs at most N-1 hops, so the limit never cuts a
    // valid one. With 3 records the fourth hop is refused.
    if (next == index || ++steps > c->RecordCount) return kInvalid;
    index = next;
  }
}

// The walk's status: 0 with the curve, 1 when the edge has no first child,
// or the negative result.
int FindCurve(int index, const V5FileContext* c, int* curve) {
  const CgmRecord* record = CgmGetRecord(index, c);
  if (record == nullptr) return -1;
  // Status 1 is positive to stay apart from the walk's negative results; CgmGetEdgeCurve turns it
  // into 0, the type queries into their own failure values.
  if (!HasChildren(record) || CgmGetRecord(record->Children[0], c) == nullptr) return 1;
  const int found = FollowMaps(record->Children[0], c);
  if (found < 0) return found;
  *curve = found;
  return 0;
}

bool IsCurveType(CgmRecordType t) {
  return (t >= 100 && t <= 102) || t == 105 || t == 106 || t == 110 || t == 120 || t == 130 ||
         (t >= 150 && t <= 155) || t == 160 || t == 170;
}

int ChildOf(int index, int k, const V5FileContext* c) {
  const CgmRecord* record = CgmGetRecord(index, c);
  // Only the upper bound is tested, so k must not be negative. With two children, k = 1 gives an
  // index and k = 2 gives -1.
  if (record == nullptr || record->Children == nullptr || k >= record->ChildCount) return -1;
  return record->Children[k];
}

}  // namespace

int CgmGetEdgeCurve(int index, const V5FileContext* context) {
  int curve = 0;
  const int status = FindCurve(index, context, &curve);
  return status == 0 ? curve : (status == 1 ? 0 : status);
}

int CgmGetEdgeCurveAnyType(int index, const V5FileContext* context) {
  int curve = 0;
  if (FindCurve(index, context, &curve) != 0) return -1;
  // No null test is needed: status 0 means the walk has already fetched this record.
  return CgmGetRecord(curve, context)->Type;
}

int CgmGetEdgeCurveType(int index, const V5FileContext* context) {
  // Tested first because the next check folds every failed walk, even a -1 from a missing record
  // along the maps, into kInvalid.
  if (CgmGetRecord(index, context) == nullptr) return -1;
  int curve = 0;
  if (FindCurve(index, context, &curve) != 0) return kInvalid;
  const CgmRecordType type = CgmGetRecord(curve, context)->Type;
  return IsCurveType(type) ? type : kInvalid;
}

int CgmResolveParamMaps(int index, const V5FileContext* context) {
  if (CgmGetRecord(index, context) == nullptr) return -1;
  return FollowMaps(index, context);
}

int CgmGetFirstGrandchild(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || !HasChildren(record)) return kInvalid;
  const CgmRecord* child = CgmGetRecord(record->Children[0], context);
  if (child == nullptr || !HasChildren(child)) return kInvalid;
  // This index is not looked up here, so the record it names may be missing.
  return child->Children[0];
}

int CgmGetFirstGrandchildType(int index, const V5FileContext* context) {
  const CgmRecord* grandchild = CgmGetRecord(CgmGetFirstGrandchild(index, context), context);
  return grandchild != nullptr ? grandchild->Type : kInvalid;
}

int CgmGetGrandchildPointKind(int index, const V5FileContext* context) {
  switch (CgmGetFirstGrandchildType(index, context)) {
    case 10: return 10;
    case 11:
    case 14: return 11;
    case 12: return 12;
    default: return kInvalid;
  }
}

int CgmGetEdgeStartVertex(int index, int* vertex, const V5FileContext* context) {
  *vertex = ChildOf(index, 1, context);
  // The result is 0 even without a vertex; callers must test the out index for -1.
  return 0;
}

int CgmGetEdgeEndVertex(int index, int* vertex, const V5FileContext* context) {
  *vertex = ChildOf(index, 2, context);
  return 0;
}
