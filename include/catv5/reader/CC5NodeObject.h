// One node of a part's feature tree (a body, a geometrical set or a feature
// with a visible result) as an entity that can be traversed, named and asked
// for its display attributes. Feature tag -1 stands for the reference
// elements (the geometry lying directly under the part). Nodes handed out
// are new and the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5Entity.h"

class CC5SpecObject;

inline constexpr int kCC5BodyNodeType = 4000;
inline constexpr int kCC5SetNodeType = 4001;
inline constexpr int kCC5GeometryNodeType = 6;

class CATV5_API CC5NodeObject : public CC5Entity {
public:
  // The node of the feature with that tag in the part's container, under the
  // owner (null: the part is the document and there is no owner).
  CC5NodeObject(std::int32_t specIndex, CC5PartInside* part, CC5Entity* owner);
  ~CC5NodeObject() override;
  CC5NodeObject(const CC5NodeObject&) = delete;
  CC5NodeObject& operator=(const CC5NodeObject&) = delete;

  int GetType() const override;
  int Traverse() override;
  int GetColor(int rgb[3], int* isSet) override;
  bool GetEdgeLineType(int* value) override { return Unset(value); }
  bool GetEdgeLineThickness(int* value) override { return Unset(value); }
  bool GetLineThickness(int* value) override { return Unset(value); }
  bool GetLineType(int* value) override { return Unset(value); }
  int GetLayer() override;
  int GetSeeBodyFlag() const override { return GetShowState(1); }

  std::int32_t GetSpecIndex() const { return m_specIndex; }
  // The top-level entity that shows the feature's result, or null (a cloud
  // body belongs to the node, a group to the feature context).
  CC5Entity* GetResultEntity() const { return m_result; }
  int GetChildCount() const;
  // A new node for child i with this node as owner (the caller deletes it).
  CC5NodeObject* GetChild(int i);
  // New texts (malloc, the caller frees), or null.
  char* GetNodeToolName() const;
  char* GetDisplayName() const;
  char* GetBodyDisplayName() const;
  bool GetConsumer(std::int32_t* tag, int includeSetConsumption) const;
  bool IsOrderedSet() const;
  int GetShowState(int withOwners) const;

private:
  static bool Unset(int* value) {
    *value = -1;
    return true;
  }
  CC5SpecObject* Feature() const;
  const std::vector<std::int32_t>& ChildTags();

  std::int32_t m_specIndex;
  CC5Entity* m_result = nullptr;
  std::vector<std::int32_t> m_childTags;
  bool m_childTagsRead = false;
};
