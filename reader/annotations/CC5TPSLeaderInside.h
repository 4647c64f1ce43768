// The implementation classes and helpers behind catv5/reader/CC5TPSLeader.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSLeader.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5TPSAppInside;

// Works as a thin reader over a leader feature: there is no load step, and queries may be called
// in any order.
class CC5TPSLeaderInside : public CC5TPSLeader {
 public:
  // The common attribute reader is the handing annotation's, not owned.
  CC5TPSLeaderInside(CC5SpecObject* leaderFeature, CC5TPSAppInside* app);
  // The features and the attribute reader stay with whoever supplied them, so they must live
  // longer than this object.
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
  // Gap and branch indices count from 0, unlike the index of GetAnchorDelta.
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
  // May be null. Most queries then answer kTPSMissingObject instead of reading attributes.
  CC5SpecObject* m_feature = nullptr;
  // Source of the anchor deltas and the wrapping width, which are stored on the owner and not on
  // the leader.
  CC5SpecObject* m_owner = nullptr;
  std::int32_t m_type = kTPSLeader;
  // Needed for the associated shapes, and passed on when a branch is made.
  CC5TPSAppInside* m_app = nullptr;
};
