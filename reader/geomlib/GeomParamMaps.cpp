/*
 * Evaluates piecewise parameter maps and reports on them. The apply, range and kind queries fetch
 * the structure through MapOf, walk the pieces in stored order and write the caller's output only
 * once the whole walk has succeeded. A map without pieces returns kCgmOk and leaves the output
 * untouched, so callers should initialise it first. The first-child variants resolve child 0 and
 * pass it to the same queries, folding failures into one code.
 */
#include "reader/geomlib/GeomParamMaps.h"

#include "reader/file/CgmParamMaps.h"
#include "reader/file/CgmQueries.h"
#include "reader/geomlib/GeomRecords.h"

namespace {

// The map's structure; the status is -1 for a missing record or another
// type, 0x80000001 for a map without structure.
const CgmParamMapData* MapOf(int index, const V5FileContext* c, int* status) {
  const CgmRecord* record = CgmGetRecord(index, c);
  // The type has to be confirmed before Data is cast below, since the cast itself checks nothing.
  if (record == nullptr || !CgmIsParamMapType(record->Type)) {
    *status = kCgmFailed;
    return nullptr;
  }
  *status = record->Data != nullptr ? kCgmOk : kCgmInvalid;
  // A null Data stays null through the cast, so callers can test the pointer alone and use the
  // status only to tell the causes apart.
  return static_cast<const CgmParamMapData*>(record->Data);
}

// The breakpoint interval j of a table for t: the first j in 1..n-1 with
// x[j] >= t, else n - 1.
int BreakpointInterval(const CgmParamMapPiece& piece, double t) {
  // Starting at 1 keeps j - 1 a valid index. With breakpoints 0, 1, 3, t = 1 gives j = 1, t = 2
  // gives j = 2, and t = 5 falls out of the loop to 2. Parameters outside the table thus use the
  // first or last interval. The table must have passed UsableTable, or j - 1 could be negative.
  for (int j = 1; j < piece.Count; ++j) {
    if (piece.First[j] >= t) return j;
  }
  return piece.Count - 1;
}

bool UsableTable(const CgmParamMapPiece& piece) {
  return piece.Count >= 2 && piece.First != nullptr && piece.Second != nullptr;
}

// Value of one piece at t; false for a kind without a rule or a zero denominator.
bool ApplyPiece(std::int32_t kind, const CgmParamMapPiece& piece, double t, double* s) {
  const double* v = piece.Values;
  switch (kind) {
    case 1: *s = t; return true;
    case 2:
      // Linear map from v[0]..v[1] onto v[3]..v[4]: with 0..2 onto 10..20, t = 0.5 gives 10 * 0.5
      // / 2 + 10 = 12.5. Values outside the source interval are extrapolated, not clamped.
      if (v[1] == v[0]) return false;
      *s = (v[4] - v[3]) * (t - v[0]) / (v[1] - v[0]) + v[3];
      return true;
    case 3:
      // Inverts t = v[5] * s + v[6]: with v[5] = 2 and v[6] = 1, t = 5 gives s = 2.
      if (v[5] == 0.0) return false;
      *s = (t - v[6]) / v[5];
      return true;
    case 5: {
      if (!UsableTable(piece)) return false;
      const int j = BreakpointInterval(piece, t);
      const double* x = piece.First;
      const double* y = piece.Second;
      // The tiny term keeps the divisor nonzero when two breakpoints coincide and is lost in
      // rounding at ordinary spacings. For x = 0, 1, 3 and y = 0, 10, 30, t = 2 gives 20 * 1 / 2 +
      // 10 = 20.
      const double dx = x[j] - x[j - 1] + 1e-30;
      if (dx == 0.0) return false;
      *s = (y[j] - y[j - 1]) * (t - x[j - 1]) / dx + y[j - 1];
      return true;
    }
    default: return false;
  }
}

// Only kind 5 depends on t; the others return stored bounds. Nothing sorts the pair, so a falling
// table yields lo above hi.
bool RangeOfPiece(std::int32_t kind, const CgmParamMapPiece& piece, double t, double* lo, double* hi) {
  const double* v = piece.Values;
  switch (kind) {
    case 1: *lo = v[0]; *hi = v[1]; return true;
    case 2:
    case 3: *lo = v[3]; *hi = v[4]; return true;
    case 5: {
      if (!UsableTable(piece)) return false;
      const int j = BreakpointInterval(piece, t);
      *lo = piece.Second[j - 1];
      *hi = piece.Second[j];
      return true;
    }
    default: return false;
  }
}

bool HasKinds(const CgmParamMapData* d) { return d->Pieces.Kinds != nullptr && d->Pieces.Pieces != nullptr; }

int FirstChildResult(int result) { return result == kCgmOk ? kCgmOk : kCgmInvalid; }

}  // namespace

int CgmGetParamMapTolerance(int index, double* value, const V5FileContext* context) {
  int status = 0;
  const CgmParamMapData* d = MapOf(index, context, &status);
  // MapOf returns null for both failures, so the status decides whether the default tolerance is
  // written.
  if (status == kCgmFailed) return kCgmFailed;
  if (d == nullptr) {
    *value = 0.001;
    return kCgmInvalid;
  }
  if (d->Pieces.Count < 1) return kCgmOk;
  *value = d->Extra;
  return kCgmOk;
}

int CgmApplyParamMap(int index, double t, double* s, const V5FileContext* context) {
  int status = 0;
  const CgmParamMapData* d = MapOf(index, context, &status);
  if (d == nullptr) return kCgmInvalid;
  if (d->Pieces.Count < 1) return kCgmOk;
  // Tested after the piece count, so an empty map may have null arrays and still succeed.
  if (!HasKinds(d)) return kCgmInvalid;
  double value = 0.0;
  for (int k = 0; k < d->Pieces.Count; ++k) {
    // Each piece receives the original t, not the previous piece's result, yet a failing piece
    // anywhere in the list rejects the whole map.
    if (!ApplyPiece(d->Pieces.Kinds[k], d->Pieces.Pieces[k], t, &value)) return kCgmInvalid;
  }
  *s = value;
  return kCgmOk;
}

int CgmGetParamMapTargetRange(int index, double t, double* lo, double* hi, const V5FileContext* context) {
  int status = 0;
  const CgmParamMapData* d = MapOf(index, context, &status);
  if (d == nullptr) return status;
  if (d->Pieces.Count < 1) return kCgmOk;
  if (!HasKinds(d)) return kCgmInvalid;
  double a = 0.0, b = 0.0;
  for (int k = 0; k < d->Pieces.Count; ++k) {
    if (!RangeOfPiece(d->Pieces.Kinds[k], d->Pieces.Pieces[k], t, &a, &b)) return kCgmInvalid;
  }
  *lo = a;
  *hi = b;
  return kCgmOk;
}

int CgmGetParamMapKind(int index, std::int32_t* kind, const V5FileContext* context) {
  int status = 0;
  const CgmParamMapData* d = MapOf(index, context, &status);
  if (d == nullptr) return status;
  if (d->Pieces.Count < 1) return kCgmOk;
  if (!HasKinds(d)) return kCgmInvalid;
  std::int32_t last = 0;
  for (int k = 0; k < d->Pieces.Count; ++k) {
    last = d->Pieces.Kinds[k];
    if (last == 5) {
      const CgmParamMapPiece& piece = d->Pieces.Pieces[k];
      if (!UsableTable(piece)) return kCgmInvalid;
      // Two entries make a single interval, which is one straight line. The -1 goes into *kind and
      // is separate from the returned status.
      if (piece.Count == 2) last = -1;
    }
  }
  *kind = last;
  return kCgmOk;
}

int CgmGetFirstChildParamMapTolerance(int index, double* value, const V5FileContext* context) {
  const int child = CgmGetChildIndex(context, index, 0);
  // A child map without structure still has 0.001 written to *value, although the result is
  // kCgmInvalid.
  return child < 0 ? kCgmInvalid : FirstChildResult(CgmGetParamMapTolerance(child, value, context));
}

int CgmApplyFirstChildParamMap(int index, double t, double* s, const V5FileContext* context) {
  const int child = CgmGetChildIndex(context, index, 0);
  return child < 0 ? kCgmInvalid : FirstChildResult(CgmApplyParamMap(child, t, s, context));
}

int CgmGetFirstChildParamMapTargetRange(int index, double t, double* lo, double* hi, const V5FileContext* context) {
  const int child = CgmGetChildIndex(context, index, 0);
  return child < 0 ? kCgmInvalid : FirstChildResult(CgmGetParamMapTargetRange(child, t, lo, hi, context));
}

int CgmGetFirstChildParamMapKind(int index, std::int32_t* kind, const V5FileContext* context) {
  const int child = CgmGetChildIndex(context, index, 0);
  return child < 0 ? kCgmInvalid : FirstChildResult(CgmGetParamMapKind(child, kind, context));
}
