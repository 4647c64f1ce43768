// Result codes and limits of the attribute operations that bodies, surfaces and
// wireframe entities share.
#pragma once

#include <cstddef>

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

}  // namespace catv5::attributes
