// Parameter maps (types 191-193): the decoder of their pieces and limits. A
// map carries an edge's parameter over to the parameter of the curve under
// it (its first child); the queries on maps live with the point records.
#pragma once

#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeFirstParamMap = 191;
inline constexpr CgmRecordType kCgmTypeLastParamMap = 193;

inline bool CgmIsParamMapType(CgmRecordType type) {
  return type >= kCgmTypeFirstParamMap && type <= kCgmTypeLastParamMap;
}

// Decoded structure: the pieces first (what the release walks), then the
// start and range values, the trailing tolerance and the extra integer.
struct CgmParamMapData {
  CgmParamMapArrays Pieces;
  double Start;
  double Range;
  double Extra;
  std::int32_t ExtraInteger;
  std::int32_t EndMode;  // from level 23: where start and range come from (0-3)
  std::int32_t HeadByte; // from level 23, else -1
};

// Decodes a map once (its decoded flag is set at once, so a map reached again
// as the child of another map answers 0); from level 25 its first child must
// exist and is decoded first. 0, or -1 for a missing record, another type, a
// short payload, counts beyond the payload, a missing first child or a child
// that fails to decode (the map is then left without structure).
int CgmDecodeParamMap(int index, V5FileContext* context);

const CgmParamMapData* CgmGetParamMapData(int index, const V5FileContext* context);
