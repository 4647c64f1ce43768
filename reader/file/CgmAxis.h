// Coordinate-system records: the axis-system attributes of bodies, appended
// after the sorted geometry records, decoded into four triples of doubles.
#pragma once

#include <cstdint>

struct V5FileContext;

// The twelve doubles of a decoded coordinate-system record.
struct CgmAxisData {
  double Values[12];
};

// 0 decoded; -1 record missing, not an attribute record, or doubles unreadable;
// -2 children but no body.
int CgmReadAxisRecord(int index, V5FileContext* context);
// The first, second, third or fourth triple: 0, or -1 (missing, not decoded).
int CgmGetAxisVector1(int index, double out[3], const V5FileContext* context);
int CgmGetAxisVector2(int index, double out[3], const V5FileContext* context);
int CgmGetAxisVector3(int index, double out[3], const V5FileContext* context);
int CgmGetAxisVector4(int index, double out[3], const V5FileContext* context);
// Tag of the record's first child of type 500, or -1.
std::int64_t CgmFindType500Tag(int index, const V5FileContext* context);
int V5FileGetTailRecordCount(const V5FileContext* context);
// Table index of the i-th tail record, or 0x80000001.
int CgmGetTailRecordIndex(int i, const V5FileContext* context);
