// Topology records of the geometry table: composite curves (502), the
// records 510 and 511, faces (512), skins (520), loops (521), point-group
// members (524) and solids (525); the skin's face-sense queries.
#pragma once

#include <cstdint>

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/CgmQueries.h"
#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeCompositeCurve = 502;
inline constexpr CgmRecordType kCgmType510 = 510;
inline constexpr CgmRecordType kCgmType511 = 511;
inline constexpr CgmRecordType kCgmTypeFace = 512;
inline constexpr CgmRecordType kCgmTypeLoop = 521;
inline constexpr CgmRecordType kCgmType524 = 524;

// The owned arrays come first, as the release table expects.
struct CgmCompositeCurveData {
  std::int16_t* Values;  // 2n + 1
  std::int32_t Count;
  std::int16_t Last;
};

struct CgmType510Data {
  std::uint8_t Value;
};

struct CgmFaceData {
  std::int16_t Sense;
};

struct CgmSkinData {
  std::int16_t* Senses;  // n + 2: a leading value, one per face, a trailing value
  std::int32_t Count;
};

struct CgmLoopExtra {
  double Doubles[4];
  std::int32_t Ints[4];
  std::uint8_t Byte;
  float Floats[6];
};

struct CgmLoopData {
  std::int16_t* Values;  // 3n + 3: the loop's own three, then three per edge
  CgmLoopExtra* Extra;   // null unless the kind calls for it
  std::int32_t Count;
  std::int16_t Kind;
};

struct CgmType524Data {
  std::int16_t Value;
};

struct CgmSolidData {
  std::int32_t Value;
  std::int16_t Short;
};

// Reads nothing and attaches no structure: 0. The decoders of the other
// types are named with the dispatch table's ones in CgmGeometryDecoders.h.
int CgmDecodeType511(int index, V5FileContext* context);
// The dispatch table's decoder of the topology types.
int CgmDecodeTopology(int index, V5FileContext* context);

// -1 (the flag left) for a missing skin or another type; 0x80000001 (the flag
// too) when the face is not a child of the skin or has no decoded sense; else
// 0 with the flag 1 for a reversed face, 0 otherwise.
int CgmIsSkinFaceReversed(int skin, int face, int* flag, const V5FileContext* context);
// 1 for each reversed face of the skin, 0 for the others, in child order;
// nothing written unless its decoded count lies between 1 and its child
// count. 0 in every case.
int CgmGetSkinFaceReversals(int skin, int* out, const V5FileContext* context);
