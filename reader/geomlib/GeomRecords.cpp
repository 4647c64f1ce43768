#include "reader/geomlib/GeomRecords.h"

#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

bool CgmReadPiecewiseExtras(CgmCursor& in, std::int32_t out[2], const V5FileContext* context) {
  out[0] = out[1] = 0;
  const int level = context->CgmLevel;
  if (level > 22) return true;
  for (int k = 0; k < 2; ++k) {
    if (level == 22) {
      if (!in.Compact(&out[k], context)) return false;
    } else {
      std::uint32_t word = 0;
      if (!in.Word(&word)) return false;
      out[k] = static_cast<std::int32_t>(word);
    }
  }
  return true;
}

bool CgmReadPiecewiseHeader(CgmCursor& in, std::int32_t* indexOffset, bool* uniform, const V5FileContext* context) {
  *indexOffset = 0;
  *uniform = false;
  const int level = context->CgmLevel;
  bool offsetFollows = true;
  if (level >= 23) {
    std::uint8_t flags = 0;
    if (!in.Byte(&flags)) return false;
    if (level <= 24) {
      offsetFollows = flags == 0;
    } else {
      offsetFollows = (flags & 4) == 0;
      *uniform = (flags & 8) != 0;
    }
  }
  return !offsetFollows || in.Integer(indexOffset);
}

void CgmUniformMultiplicities(int degree, int knotCount, std::int32_t* out) {
  for (int k = 0; k < knotCount; ++k) out[k] = k == 0 || k == knotCount - 1 ? degree + 1 : degree - 2;
}

int CgmSegmentCount(int distinctKnotCount) { return distinctKnotCount > 1 ? distinctKnotCount - 1 : 0; }

int CgmLocateSegment(const double* knots, int knotCount, double t, double* local) {
  if (knots == nullptr || knotCount < 2) return 0;
  for (int i = 1; i < knotCount; ++i) {
    if (knots[i] > t) {
      if (local != nullptr) *local = t - knots[i - 1];
      return i;
    }
  }
  if (local != nullptr) *local = t - knots[knotCount - 2];
  return knotCount - 1;
}

double CgmSegmentParameter(const double* knots, int knotCount, double local, int i) {
  if (knots == nullptr || knotCount < 1) return 0.0;
  if (i < 1) return knots[0];
  if (i >= knotCount) return knots[knotCount - 1];
  return knots[i - 1] + local;
}

int CgmApplyIndexOffset(int index, int indexOffset) { return index + indexOffset; }
