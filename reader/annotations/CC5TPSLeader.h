// A leader ("DrwLeader" under an annotation's drawing object): its points in
// the annotation's plane, gaps, branches, head and tail symbols, orientation
// and anchor deltas. It reads its feature at every query.
#pragma once

#include <cstdint>

#include "reader/annotations/CC5TPSShape.h"

class CC5TPSAppInside;

// Each query returns a status and hands its result out through pointers, so callers test the
// status before they use a value.
class CC5TPSLeader : public CC5TPSShape {
 public:
  virtual int GetHeadSymbol(std::int32_t* out) = 0;
  // In order: first x, first y, anchor delta, the owner's wrapping width, then the second and
  // third values of AnchorLeaderDelta.
  virtual int GetGeometry(double out[6]) = 0;
  virtual int GetAnchorPoint(std::int32_t* out) = 0;
  virtual int GetPointCount(std::int32_t* out) = 0;
  // Index 0 is the second entry of the coordinate lists, since the first one belongs to
  // GetGeometry.
  virtual int GetPoint(double out[2], int index) = 0;
  virtual int GetGapCount(std::int32_t* out) = 0;
  virtual int GetGap(double out[2], int index) = 0;
  virtual int GetBranchCount(std::int32_t* out) = 0;
  // start receives the point of this leader that the branch's anchor names, in the same plane as
  // the other points.
  virtual int GetBranch(CC5TPSLeader** out, double start[2], int index) = 0;
  virtual int HasTailSymbol(std::uint8_t* out) = 0;
  virtual int GetOrientation(CC5TPSShape** out, double values[4]) = 0;
  virtual int GetTailSymbol(std::int32_t* out) = 0;
  // index counts from 1, its sign is ignored, and 0 answers kTPSAbsent.
  virtual int GetAnchorDelta(int index, double* out) = 0;
};

class CC5TPSLeaderInside : public CC5TPSLeader {
 public:
  // The common attribute reader is the handing annotation's, not owned.
  CC5TPSLeaderInside(CC5SpecObject* leaderFeature, CC5TPSAppInside* app);
  // Frees nothing, because the class holds borrowed pointers.
  ~CC5TPSLeaderInside() override = default;
  CC5TPSLeaderInside(const CC5TPSLeaderInside&) = delete;
  CC5TPSLeaderInside& operator=(const CC5TPSLeaderInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  int GetHeadSymbol(std::int32_t* out) override;
  int GetGeometry(double out[6]) override;
  int GetAnchorPoint(std::int32_t* out) override;
  int GetPointCount(std::int32_t* out) override;
  int GetPoint(double out[2], int index) override;
  int GetGapCount(std::int32_t* out) override;
  int GetGap(double out[2], int index) override;
  int GetBranchCount(std::int32_t* out) override;
  int GetBranch(CC5TPSLeader** out, double start[2], int index) override;
  int HasTailSymbol(std::uint8_t* out) override;
  int GetOrientation(CC5TPSShape** out, double values[4]) override;
  int GetTailSymbol(std::int32_t* out) override;
  int GetAnchorDelta(int index, double* out) override;

  CC5SpecObject* GetFeature() const { return m_feature; }

 private:
  CC5SpecObject* m_feature = nullptr;
  // Set at construction and not refreshed, so it would go stale if the feature were given another
  // owner.
  CC5SpecObject* m_owner = nullptr;
  std::int32_t m_type = kTPSLeader;
  // May be null: the association queries then answer without a shape, and the attribute queries
  // still work.
  CC5TPSAppInside* m_app = nullptr;
};
