// The records in which a dimension hands out its drawing data: main and dual
// value, value layout, dimension line with the computed value placement,
// extension lines, tolerances and short line. The caller provides a record;
// each query clears what it presets. Texts are malloc'd and belong to the
// record, which frees them when it is refilled or goes.
#pragma once

#include <cstdint>

#include "catv5/Export.h"

struct CATV5_API DimensionValueInfo {
  DimensionValueInfo() = default;
  DimensionValueInfo(const DimensionValueInfo&) = delete;
  DimensionValueInfo& operator=(const DimensionValueInfo&) = delete;
  ~DimensionValueInfo() { Release(); }
  void Release();

  static constexpr int kTextCount = 9;

  std::int32_t Code4 = 0;
  std::int32_t Code2 = 0;
  double Real0 = 0.0;
  double PositionX = 0.0;
  double PositionY = 0.0;
  double LineReal12 = 0.0;
  // kTextCount entries, null entries for empty strings; null without strings.
  char** Texts = nullptr;
  std::int32_t Code3 = 0;
  std::int32_t StyleCode10 = 0;
  std::int32_t ScoringMode1 = 0;
  std::int32_t StyleCode11 = 0;
  char* FirstText = nullptr;
  double Real1 = 0.0;
  std::int32_t Color[3] = {0, 0, 0};
  double LastRealScaled = 0.0;
  double Real2Scaled = 0.0;
  std::uint8_t ScoringMode2 = 0;
  std::uint8_t ScoringMode3 = 0;
  std::int32_t StyleCode6 = 0;
  std::int32_t StyleCode7 = 0;
  std::int32_t StyleCode8 = 0;
};

struct CATV5_API DimensionValueLayout {
  DimensionValueLayout() = default;
  DimensionValueLayout(const DimensionValueLayout&) = delete;
  DimensionValueLayout& operator=(const DimensionValueLayout&) = delete;
  ~DimensionValueLayout() { Release(); }
  void Release();

  std::int32_t Layout = 0;
  std::int32_t Code4 = 0;
  std::int32_t Position = -1;
  std::int32_t OldStyle = 0;
  double Angle = 0.0;
  double OffsetA = 0.0;
  double OffsetB = 0.0;
  std::int32_t TextCount = -1;
  // Two entries when TextCount is 1, else null.
  char** Texts = nullptr;
};

struct CATV5_API DimensionLineInfo {
  double FirstPoint[2] = {0.0, 0.0};
  double SecondPoint[2] = {0.0, 0.0};
  double Centre[2] = {0.0, 0.0};
  std::int32_t AngleSector = -1;
  std::int32_t LineColor[3] = {-1, -1, -1};
  std::int32_t OrientationReference = 0;
  std::int32_t OrientationMode = 0;
  std::int32_t SubCode = -1;
  double LineReal2 = 0.0;
  double BaseAngle = 0.0;
  double FixedTextAngle = 0.0;
  double ValueOffset[2] = {0.0, 0.0};
  double ValueAngle = 0.0;
  double TextAngle = 0.0;
  std::int32_t Anchor = 0;
  std::int32_t PlacementMode = 0;
  std::int32_t LineCode9 = 0;
  std::int32_t FirstEndCode = -1;
  std::int32_t FirstEndColor[3] = {-1, -1, -1};
  double FirstEndReal = 0.0;
  std::int32_t FirstEndKind = 0;
  std::int32_t SecondEndCode = -1;
  std::int32_t SecondEndColor[3] = {-1, -1, -1};
  double SecondEndReal = 0.0;
  std::int32_t SecondEndKind = 0;
};

struct CATV5_API ExtensionLineInfo {
  std::int32_t Color[3] = {-1, -1, -1};
  double Real0 = 0.0;
  double Real7 = 0.0;
  std::int32_t FirstCode = 0;
  std::int32_t FirstShown = 1;
  std::int32_t FirstPresent = 1;
  double FirstReals[2] = {0.0, 0.0};
  double FirstMathPoint[2] = {0.0, 0.0};
  std::int32_t SecondCode = 0;
  std::int32_t SecondShown = 1;
  std::int32_t SecondPresent = 1;
  double SecondReals[2] = {0.0, 0.0};
  double SecondMathPoint[2] = {0.0, 0.0};
  std::int32_t HasFunnel = 0;
  double FunnelReal1 = 0.0;
  double FunnelReal0 = 0.0;
  double FunnelLength = 0.0;
  std::int32_t FunnelInside = 0;
  std::int32_t FunnelMode = 0;
};

struct CATV5_API DimensionToleranceInfo {
  DimensionToleranceInfo() = default;
  DimensionToleranceInfo(const DimensionToleranceInfo&) = delete;
  DimensionToleranceInfo& operator=(const DimensionToleranceInfo&) = delete;
  ~DimensionToleranceInfo() { Release(); }
  void Release();

  std::int32_t Present = 0;
  double Values[2] = {0.0, 0.0};
  // Two entries when read, else null.
  char** Texts = nullptr;
  std::int32_t Format = 0;
  std::int32_t FormatIndex = -1;
};

struct CATV5_API DimensionShortLineInfo {
  std::int32_t Code0 = -1;
  std::int32_t Code1 = -1;
  double Real0 = 0.0;
  double Real2 = 0.0;
  double Real1 = 0.0;
  std::int32_t Code2 = -1;
  double Real3 = 0.0;
  double Real4 = 0.0;
};
