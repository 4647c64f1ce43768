// A leader ("DrwLeader" under an annotation's drawing object): its points in
// the annotation's plane, gaps, branches, head and tail symbols, orientation
// and anchor deltas. It reads its feature at every query.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CATV5_API CC5TPSLeader : public CC5TPSShape {
 public:
  virtual int GetHeadSymbol(std::int32_t* out) = 0;
  virtual int GetGeometry(double out[6]) = 0;
  virtual int GetAnchorPoint(std::int32_t* out) = 0;
  virtual int GetPointCount(std::int32_t* out) = 0;
  virtual int GetPoint(double out[2], int index) = 0;
  virtual int GetGapCount(std::int32_t* out) = 0;
  virtual int GetGap(double out[2], int index) = 0;
  virtual int GetBranchCount(std::int32_t* out) = 0;
  virtual int GetBranch(CC5TPSLeader** out, double start[2], int index) = 0;
  virtual int HasTailSymbol(std::uint8_t* out) = 0;
  virtual int GetOrientation(CC5TPSShape** out, double values[4]) = 0;
  virtual int GetTailSymbol(std::int32_t* out) = 0;
  virtual int GetAnchorDelta(int index, double* out) = 0;
};
