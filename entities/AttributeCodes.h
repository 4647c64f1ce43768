// Result codes and limits of the attribute operations that bodies, surfaces and
// wireframe entities share, and the checks of those limits.
#pragma once

#include <cstddef>
#include <cstring>

namespace catv5::attributes {

constexpr int kNoObject = -1;
constexpr int kErrColourRange = -5008;
constexpr int kErrColourSet = -5009;
constexpr int kErrVisibilityValue = -5010;
constexpr int kErrVisibilitySet = -5011;
constexpr int kErrLayerSet = -5015;
constexpr int kErrHybridBodyLayer = -6005;
constexpr int kErrMaterialSet = -6100;
constexpr int kErrMaterialKind = -6101;
constexpr int kErrTransparencyRange = -8000;
constexpr int kErrTransparencySet = -8001;
constexpr int kErrLineType = -8002;
constexpr int kErrLineThickness = -8003;
constexpr int kErrSelectionSet = -8102;
constexpr int kErrNameTaken = -8201;
constexpr int kErrPublished = -8203;

constexpr int kHybridBodyKind = 1;
constexpr int kPartBodyKind = 2;
constexpr int kMaxLayer = 999;
constexpr int kMaxLineType = 7;
constexpr int kMaxLineThickness = 55;
// Longest publication and layer name kept.
constexpr std::size_t kMaxNameLength = 255;
// Release index from which the sectioned stream form is written.
constexpr int kSectionedRelease = 7;

// A colour or transparency value: 0 to 255.
inline bool InByteRange(int value) { return value >= 0 && value <= 255; }
// Whether a publication or layer name is kept: 1 to kMaxNameLength bytes (no
// more than one byte past the longest is looked at).
inline bool IsKeptName(const char* name) {
  const std::size_t length = name != nullptr ? strnlen(name, kMaxNameLength + 1) : 0;
  return length > 0 && length <= kMaxNameLength;
}

}  // namespace catv5::attributes
