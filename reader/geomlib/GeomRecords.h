// What every geometry record decoder and query shares beyond the file layer's
// cursor (integer width by level, count bounds) and decoding helpers (record
// by type, payload cursor, attachment of a decoded structure, decoding on
// demand): the result codes, the header rules of piecewise curves and their
// segment arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileValues.h"

struct V5FileContext;

// Result codes of the record functions.
inline constexpr int kCgmOk = 0;
inline constexpr int kCgmFailed = -1;               // wrong type, missing record, short stream
inline constexpr int kCgmInvalid = kV5FileInvalid;  // invalid request
// A double with no value.
inline constexpr double kCgmNoValue = -1e38;

// The two integers of a piecewise curve after its degree: compact at level 22,
// 32-bit words below it, absent from level 23 on (both 0 then).
bool CgmReadPiecewiseExtras(catv5::reader::CgmCursor& in, std::int32_t out[2], const V5FileContext* context);
// The header flag byte (from level 23) and the index offset of a piecewise
// curve: at levels 23 and 24 a non-zero byte means no offset follows; from
// level 25 the bit 4 means no offset and the bit 8 uniform multiplicities.
// The offset is 0 when none is stored.
bool CgmReadPiecewiseHeader(catv5::reader::CgmCursor& in, std::int32_t* indexOffset, bool* uniform,
                            const V5FileContext* context);
// Uniform multiplicities of knotCount knots: first and last degree + 1, every
// interior knot degree - 2.
void CgmUniformMultiplicities(int degree, int knotCount, std::int32_t* out);

// Segments of a piecewise curve over its distinct knots, numbered from 1.
int CgmSegmentCount(int distinctKnotCount);
// The first segment whose end knot is above t, with local = t - its start knot;
// a t at or past the last knot gives the last segment (local from its start).
// 0 when there is no segment.
int CgmLocateSegment(const double* knots, int knotCount, double t, double* local);
// knot[i-1] + local for 1 <= i < knotCount; the first knot below, the last
// knot from knotCount on.
double CgmSegmentParameter(const double* knots, int knotCount, double local, int i);
int CgmApplyIndexOffset(int index, int indexOffset);
