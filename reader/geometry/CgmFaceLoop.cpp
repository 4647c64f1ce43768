/*
 * Answers queries on faces and loops straight from the decoded geometry table and keeps no state
 * of its own. Structure comes from a record's children: a loop's children alternate curve and
 * edge, so edge i owns children 2i and 2i + 1. Signs come from the loop's decoded value table,
 * which one helper validates and another reads with a bounds test. The two sources carry separate
 * edge counts, child count / 2 and the decoded Count, and a single-edge sense query needs a
 * position that lies within both.
 */
#include "reader/geometry/CgmFaceLoop.h"

#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/geomlib/GeomTopology.h"

namespace {

constexpr int kInvalid = kCgmInvalid;

// The type is tested before the cast because it decides what Data points to. A non-null result has
// a value table and a count of at least 0, which the callers rely on without testing again.
const CgmLoopData* Loop(int loop, const V5FileContext* context) {
  const CgmRecord* r = CgmGetRecord(loop, context);
  if (r == nullptr || r->Type != kCgmTypeLoop) return nullptr;
  const auto* d = static_cast<const CgmLoopData*>(r->Data);
  return d != nullptr && d->Values != nullptr && d->Count >= 0 ? d : nullptr;
}

// Sign entry k of the loop's table, 0 outside it.
int Sign(const CgmLoopData* d, long long k) { return k >= 0 && k < 3LL * d->Count + 3 ? d->Values[k] : 0; }

// A missing child and a missing record both give -1, which neither type list below contains, so it
// cannot pass as a supported type.
int TypeOfChild(int index, int k, const V5FileContext* context) {
  const int child = CgmGetChildIndex(context, index, k);
  const CgmRecord* r = child >= 0 ? CgmGetRecord(child, context) : nullptr;
  return r != nullptr ? r->Type : -1;
}

// The position of edge i, or of the edge record when i lies outside the edges.
int EdgePosition(int loop, int edge, int i, const V5FileContext* context) {
  const int n = CgmGetLoopEdgeCount(loop, context);
  // An index in range is taken as it is, without comparing the child there with the edge argument.
  if (i >= 0 && i < n) return i;
  // Edges are the odd children. If the loop uses an edge twice the first position is returned, so
  // the second use is reached only through its own index.
  for (int k = 0; k < n; ++k)
    if (CgmGetChildIndex(context, loop, 2 * k + 1) == edge) return k;
  return -1;
}

// The value table starts with three loop-wide entries, then holds three per edge. For k = 2 the
// curve sense is entry 9 and the edge sense entry 11; the latter is multiplied by entry 0, so an
// edge sense of 1 in a loop of sign -1 gives -1.
int Sense(int loop, int edge, int i, int* out, bool curve, const V5FileContext* context) {
  const CgmLoopData* d = Loop(loop, context);
  if (d == nullptr) return kInvalid;
  const int n = CgmGetLoopEdgeCount(loop, context);
  // Cleared before the search, so an edge that is not found leaves 0 in out. With an index in
  // range a failure leaves out untouched.
  if (i < 0 || i >= n) *out = 0;
  const int k = EdgePosition(loop, edge, i, context);
  if (k < 0 || k >= d->Count) return kInvalid;
  *out = curve ? Sign(d, 3LL * k + 3) : Sign(d, 3LL * k + 5) * Sign(d, 0);
  return 0;
}

// The result is 0 in every case and does not tell how many senses were written: that is the
// smaller of the decoded count and the capacity, and none for a record that is not a loop.
int Senses(int loop, int* out, int capacity, bool curve, const V5FileContext* context) {
  const CgmLoopData* d = Loop(loop, context);
  if (d == nullptr || out == nullptr) return 0;
  const int n = d->Count < capacity ? d->Count : capacity;
  for (int k = 0; k < n; ++k) out[k] = curve ? Sign(d, 3LL * k + 3) : Sign(d, 3LL * k + 5) * Sign(d, 0);
  return 0;
}

}  // namespace

bool CgmIsEdgeCurveType(int type) {
  switch (type) {
    case 100: case 101: case 102: case 105: case 106: case 110: case 120: case 130:
    case 150: case 151: case 152: case 153: case 154: case 155: case 160: case 170:
      return true;
    default:
      return false;
  }
}

// Mapped values map to themselves (247 gives 212, and 212 stays 212), so mapping a type twice does
// no harm.
int CgmMapFaceSurfaceType(int type) {
  switch (type) {
    case 200: case 201: case 202: case 203: case 204: case 210: case 211: case 212: case 214: case 215:
    case 216: case 231: case 241: case 242: case 243: case 244: case 245: case 246: case 251:
      return type;
    case 247: return 212;
    case 239: return 251;
    default: return kInvalid;
  }
}

int CgmGetFaceSurfaceType(int face, const V5FileContext* context) {
  const CgmRecord* r = CgmGetRecord(face, context);
  if (r == nullptr || r->Children == nullptr || r->ChildCount < 1) return kInvalid;
  const int type = TypeOfChild(face, 0, context);
  return type < 0 ? kInvalid : CgmMapFaceSurfaceType(type);
}

int CgmGetFirstChild(int index, const V5FileContext* context) { return CgmGetChildIndex(context, index, 0); }

int CgmGetFirstChildType(int index, const V5FileContext* context) { return TypeOfChild(index, 0, context); }

int CgmGetSecondChild(int index, const V5FileContext* context) { return CgmGetChildIndex(context, index, 1); }

int CgmGetSecondChildSurfaceType(int index, const V5FileContext* context) {
  const int type = TypeOfChild(index, 1, context);
  return type < 0 ? kInvalid : CgmMapFaceSurfaceType(type);
}

int CgmGetFaceOrientation(int face, const V5FileContext* context) {
  const CgmRecord* r = CgmGetRecord(face, context);
  if (r == nullptr || r->Type != kCgmTypeFace || r->Data == nullptr) return 0;
  return static_cast<const CgmFaceData*>(r->Data)->Sense;
}

int CgmTestRecordFlags(int index, const V5FileContext* context) {
  const CgmRecord* r = CgmGetRecord(index, context);
  if (r == nullptr) return 0;
  // The four values differ only in bits 0x10 and 0x40; the remaining bits must match exactly.
  switch (r->Flags) {
    case 0x83: case 0x93: case 0xC3: case 0xD3: return 0;
    default: return 1;
  }
}

int CgmGetLoopEdgeCount(int loop, const V5FileContext* context) {
  const CgmRecord* r = CgmGetRecord(loop, context);
  // The division drops an unpaired last child: 7 children give 3 edges.
  return r != nullptr && r->Children != nullptr && r->ChildCount > 0 ? r->ChildCount / 2 : 0;
}

int CgmGetLoopCurve(int loop, int i, const V5FileContext* context) {
  // Tested against the edges, not the children: with 7 children, i = 3 would otherwise return
  // child 6, a curve without an edge.
  if (i < 0 || i >= CgmGetLoopEdgeCount(loop, context)) return kInvalid;
  return CgmGetChildIndex(context, loop, 2 * i);
}

int CgmGetLoopEdge(int loop, int i, const V5FileContext* context) {
  if (i < 0 || i >= CgmGetLoopEdgeCount(loop, context)) return kInvalid;
  return CgmGetChildIndex(context, loop, 2 * i + 1);
}

int CgmGetLoopCurveType(int loop, int i, const V5FileContext* context) {
  if (i < 0 || i >= CgmGetLoopEdgeCount(loop, context)) return kInvalid;
  const int type = TypeOfChild(loop, 2 * i, context);
  return CgmIsEdgeCurveType(type) ? type : kInvalid;
}

int CgmGetLoopEdgeSense(int loop, int edge, int i, int* out, const V5FileContext* context) {
  return Sense(loop, edge, i, out, false, context);
}

int CgmGetLoopCurveSense(int loop, int edge, int i, int* out, const V5FileContext* context) {
  return Sense(loop, edge, i, out, true, context);
}

int CgmGetLoopCurveSenses(int loop, int* out, int capacity, const V5FileContext* context) {
  return Senses(loop, out, capacity, true, context);
}

int CgmGetLoopEdgeSenses(int loop, int* out, int capacity, const V5FileContext* context) {
  return Senses(loop, out, capacity, false, context);
}

int CgmIsLoopSignNegative(int loop, const V5FileContext* context) {
  const CgmLoopData* d = Loop(loop, context);
  // Only an exact -1 counts as negative; a stored 0 or any other value answers 0.
  return d != nullptr && Sign(d, 0) == -1 ? 1 : 0;
}

int CgmIsLoopSecondSignNegative(int loop, const V5FileContext* context) {
  const CgmLoopData* d = Loop(loop, context);
  return d != nullptr && Sign(d, 1) == -1 ? 1 : 0;
}

int CgmGetLoopBox(int loop, double* a, double* b, double* c, double* d, const V5FileContext* context) {
  const CgmLoopData* data = Loop(loop, context);
  // The outputs are written only once these tests pass, so a failure leaves them as they were.
  if (data == nullptr || data->Kind != 3 || data->Extra == nullptr) return kInvalid;
  *a = data->Extra->Doubles[0];
  *b = data->Extra->Doubles[2];
  *c = data->Extra->Doubles[1];
  *d = data->Extra->Doubles[3];
  return 0;
}
