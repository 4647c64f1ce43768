// Queries on parameter maps (types 191-193): the tolerance, the mapped
// parameter, the target interval and the kind, on a map or on the first
// child of a record.
#pragma once

#include <cstdint>

struct V5FileContext;

// 0 with the trailing double; 0.001 and 0x80000001 when the map has no
// structure; -1 for a missing record or another type.
int CgmGetParamMapTolerance(int index, double* value, const V5FileContext* context);
// s for t, every piece applied in turn (the last one's value stays): 0;
// 0x80000001 for a missing record, another type, no structure or kinds, a
// piece of another kind than 1, 2, 3 or 5, a breakpoint table of fewer than
// two entries or a zero denominator (nothing written then).
int CgmApplyParamMap(int index, double t, double* s, const V5FileContext* context);
// The target interval of the piece t lies in: 0; -1 for a missing record or
// another type; 0x80000001 as CgmApplyParamMap.
int CgmGetParamMapTargetRange(int index, double t, double* lo, double* hi, const V5FileContext* context);
// The last piece's kind, a breakpoint table of exactly two entries reported
// as -1: 0; -1 for a missing record or another type; 0x80000001 for no
// structure or a breakpoint table of fewer than two entries.
int CgmGetParamMapKind(int index, std::int32_t* kind, const V5FileContext* context);
// The same on the record's first child: 0, or 0x80000001 for a missing child
// and every other result.
int CgmGetFirstChildParamMapTolerance(int index, double* value, const V5FileContext* context);
int CgmApplyFirstChildParamMap(int index, double t, double* s, const V5FileContext* context);
int CgmGetFirstChildParamMapTargetRange(int index, double t, double* lo, double* hi, const V5FileContext* context);
int CgmGetFirstChildParamMapKind(int index, std::int32_t* kind, const V5FileContext* context);
