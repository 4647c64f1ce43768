// The colour and transparency an entity takes from the feature that produced
// its B-rep scope: the scope whose first cell is the record's tag, the node
// of the entity's own cell in it, and the visual-property records of the
// scope's feature. Made, asked once and deleted by an entity's slot.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"

class CC5MfBrpNode;
class CC5MfBrpScope;
class CC5PartInside;
class CC5SpecObject;

// Bytes 2, 3 and 4 of the named property's record as red, green and blue
// when the record is there and of a colour kind (128, 235..239); else the
// output stays.
void ReadVisualPropertyColor(int rgb[3], const CC5SpecObject* object, const char* name);
// 255 minus the stored alpha when the record is marked transparent; the
// previous value when it is not; 0 for a layout the record reader refuses.
void ReadVisualPropertyTransparency(int* value, const CC5SpecObject* object, const char* name);

class CC5EntColor : public CC5Object {
public:
  CC5EntColor() = default;
  // recordTag selects the scope, entityTag (0: none) the node inside it.
  CC5EntColor(std::int32_t recordTag, CC5PartInside* part, std::int32_t entityTag);
  ~CC5EntColor() override;
  CC5EntColor(const CC5EntColor&) = delete;
  CC5EntColor& operator=(const CC5EntColor&) = delete;

  // -1, -1, -1 and -1 when no label of the feature gave a colour.
  void GetColor(int rgb[3]) const;
  void GetTransparency(int* value) const;
  // The scope's feature's "VPPoint" (kind 0), "VPLine" (1) or "VPMesh" (2)
  // record, over a default: 243, 254, 177 unless the part reads its visuals
  // from the features (then -1), and 255, 255, 255 for kind 1.
  void GetVisualColor(int rgb[3], int kind) const;
  void GetVisualTransparency(int* value, int kind) const;
  void GetFeatureMeshColor(int rgb[3]) const;

  CC5MfBrpScope* GetScope() const { return m_scope; }
  CC5MfBrpNode* GetNode() const { return m_node; }

private:
  void FindScopeAndNode(std::int32_t recordTag, std::int32_t entityTag);
  void FindLabelVisuals();
  CC5SpecObject* ScopeFeature() const;

  CC5PartInside* m_part = nullptr;
  CC5MfBrpScope* m_scope = nullptr;
  CC5MfBrpNode* m_node = nullptr;
  CC5SpecObject* m_feature = nullptr;
  std::int32_t* m_nameCodes = nullptr;
  std::int32_t m_nameCodeCount = 0;
  int* m_colour = nullptr;
  std::int32_t m_transparency = -1;
};
