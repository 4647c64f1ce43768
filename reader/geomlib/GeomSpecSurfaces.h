// Draft (242), chamfer (244) and specification (251) surfaces: surfaces the
// reader answers through an underlying surface, of which only the stored
// codes and values are decoded; and the decoder the dispatch table gives the
// types 241 to 244.
#pragma once

#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypeDraftSurface = 242;
inline constexpr std::int32_t kCgmTypeChamferSurface = 244;
inline constexpr std::int32_t kCgmTypeSpecSurface = 251;

struct CgmDraftSurfaceData {
  CgmOwnedArrays<1> Owned;  // left null by the decoder
  std::uint16_t Code1, Code2;
};

struct CgmChamferSurfaceData {
  std::uint16_t Code1, Code2;
  std::uint8_t Flag;
  std::uint16_t Code3;
};

struct CgmSpecSurfaceData {
  std::uint16_t Code;
  double Values[4];
};

int CgmDecodeDraftSurface(int index, V5FileContext* context);
int CgmDecodeChamferSurface(int index, V5FileContext* context);
int CgmDecodeSpecSurface(int index, V5FileContext* context);

const CgmDraftSurfaceData* CgmGetDraftSurfaceData(int index, const V5FileContext* context);
const CgmChamferSurfaceData* CgmGetChamferSurfaceData(int index, const V5FileContext* context);
const CgmSpecSurfaceData* CgmGetSpecSurfaceData(int index, const V5FileContext* context);
