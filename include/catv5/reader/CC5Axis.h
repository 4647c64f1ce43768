// An axis-system record of a part (the coordinate-system records that close
// the record table): origin and three directions, with the colour, line
// styles, layer and see-body flag of the feature that made it. Its graphic
// attributes are tied to the record's first child of type 500, whose tag is
// the object id the CGR data and the B-rep map know it by.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Entity.h"

inline constexpr int kCC5AxisType = 9;

class CATV5_API CC5Axis : public CC5Entity {
public:
  CC5Axis(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5Axis(std::int32_t recordIndex, CC5Entity* owner) : CC5Axis(recordIndex, nullptr, owner) {}
  CC5Axis() = default;

  int GetType() const override { return kCC5AxisType; }
  int GetColor(int rgb[3], int* found) override;
  bool GetEdgeLineType(int* value) override;
  bool GetEdgeLineThickness(int* value) override;
  bool GetLineThickness(int* value) override;
  bool GetLineType(int* value) override;
  int GetLayer() override;
  int GetSeeBodyFlag() const override;

  // Doubles 0-2, 3-5, 6-8 and 9-11 of the record: 1 read, 0 missing.
  int GetOrigin(double out[3]) const;
  int GetXDirection(double out[3]) const;
  int GetYDirection(double out[3]) const;
  int GetZDirection(double out[3]) const;
  // The tag of the feature that made the axis system: 1, or 0 with tag 0.
  int GetFeatureTag(int* tag) const;
  // The tag of the first type-500 child, -1 when there is none.
  std::int32_t GetObjectId() const;
  // The feature index of the object id; 0 or below for none.
  int GetFeatureIndex() const;

private:
  bool LineStyle(bool type, int edge, int* value);
};
