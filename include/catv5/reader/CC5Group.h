// The top-level records of a part's geometry record table as group entities:
// one class per group kind (points, curves, surfaces, solids, a mix), each
// making its children on request, and the composite curve, a curve group's
// child, which is a chain of curve segments. A group also answers for the
// feature behind it: activity, result and sketch tests, feature index,
// name, material and measures.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Entity.h"

class CC5MassProperty;
class CC5MaterialFeature;
class CC5NodeObject;

// Entity type ids of the group kinds and the composite curve.
inline constexpr int kCC5PointGroupType = 1;
inline constexpr int kCC5CurveGroupType = 2;
inline constexpr int kCC5SurfaceGroupType = 3;
inline constexpr int kCC5SolidGroupType = 4;
inline constexpr int kCC5CompoundGroupType = 5;
inline constexpr int kCC5CompositeCurveType = 1181;

class CATV5_API CC5Group : public CC5Entity {
public:
  // Under the parent (whose document the group takes); the document is taken
  // when the parent gives none.
  CC5Group(std::int32_t recordIndex, CC5Entity* owner, CC5NodeObject* node = nullptr);
  CC5Group(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner, CC5NodeObject* node);
  CC5Group() = default;

  int Traverse() override;
  int GetSeeBodyFlag() const override;
  virtual int GetChildCount() const;
  // A new child entity (the caller deletes it), or null.
  virtual CC5Entity* GetChild(int i) = 0;
  // A new array (malloc) of GetChildCount children, null for a negative count.
  virtual CC5Entity** GetChildren();
  virtual int GetActivity() const;
  virtual int GetRecordEntryCount() const;
  // A new array (malloc) of count x 6 floats, or null; the count.
  virtual int GetRecordEntries(float** out) const;
  virtual int HasRecordEntries() const;
  virtual int IsResult(int mode) const;
  virtual int IsResultObject() const;
  // The children this kind cannot present: 0 with both outputs null.
  virtual int GetUnsupportedChildren(int** indexes, int** types) const;
  virtual int IsSketch() const;
  virtual int IsConsumedSketch() const;

  // The index (tag) of the group's feature: 1, or 0 when it is not found.
  int GetFeatureIndex(int* index) const;
  // The display name of the group's feature (malloc), or null.
  char* GetFeatureName() const;
  bool HasMaterial() const;
  // out = a new material object (the caller deletes it): 0; -1 and null when
  // the group has none, 0 and null when it cannot be made.
  int GetMaterial(CC5MaterialFeature** out) const;
  bool HasMeasures() const;
  int GetMeasureCount() const;
  // out = a new mass property for measure i: the result-object test; 0 and
  // null when there is none.
  int GetMeasure(int i, CC5MassProperty** out) const;
  CC5NodeObject* GetNodeLink() const { return m_node; }
  void SetNodeLink(CC5NodeObject* node) { m_node = node; }

protected:
  // Gives a child made for child record c its owner state: see-body flag and
  // the group's activity as mode word.
  CC5Entity* Adopt(CC5Entity* child) const;
  // The child made for record c of a point group (or a compound's point
  // child): a point, point on a curve or on a surface, or a cloud.
  CC5Entity* MakePointChild(std::int32_t c);
  std::int32_t ChildRecord(int i) const;

private:
  const struct V5FileContext* Context() const;
  // The feature of the group's record tag in the part container, or null.
  class CC5SpecObject* Feature() const;
  class FeatureInterpretationContext* FeatureContext() const;
  // The feature tag of the group's record (GetObjectFeatureIndex), looked up once.
  int FeatureTag() const;
  int SeeBodyFlag(const struct V5FileContext* c) const;

  CC5NodeObject* m_node = nullptr;
  // What the group answers for its feature, found on first use: the map and
  // the feature block do not change once the part is read.
  mutable int m_featureTag = 0;
  mutable bool m_featureTagFound = false;
  mutable int m_seeBody = 0;
  mutable bool m_seeBodyFound = false;
  mutable int m_childMode = 0;
  mutable int m_childSeeBody = 0;
  mutable bool m_childStateFound = false;
};

class CATV5_API CC5PointGroup : public CC5Group {
public:
  using CC5Group::CC5Group;
  int GetType() const override { return kCC5PointGroupType; }
  CC5Entity* GetChild(int i) override;
  int GetUnsupportedChildren(int** indexes, int** types) const override;
};

class CATV5_API CC5CurveGroup : public CC5Group {
public:
  using CC5Group::CC5Group;
  int GetType() const override { return kCC5CurveGroupType; }
  CC5Entity* GetChild(int i) override;
};

class CATV5_API CC5SurfaceGroup : public CC5Group {
public:
  using CC5Group::CC5Group;
  int GetType() const override { return kCC5SurfaceGroupType; }
  CC5Entity* GetChild(int i) override;
};

class CATV5_API CC5SolidGroup : public CC5Group {
public:
  using CC5Group::CC5Group;
  int GetType() const override { return kCC5SolidGroupType; }
  CC5Entity* GetChild(int i) override;
};

class CATV5_API CC5CompoundGroup : public CC5Group {
public:
  using CC5Group::CC5Group;
  int GetType() const override { return kCC5CompoundGroupType; }
  CC5Entity* GetChild(int i) override;
};

class CATV5_API CC5CompositeCurve : public CC5Entity {
public:
  CC5CompositeCurve(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
  CC5CompositeCurve() = default;

  int GetType() const override { return kCC5CompositeCurveType; }
  int Traverse() override;
  int GetSegmentCount() const;
  // A new curve segment for child i (the caller deletes it), or null.
  CC5CurveSegment* GetSegment(int i);
  // A new array (malloc) of GetSegmentCount segments, null for a negative count.
  CC5CurveSegment** GetSegments();
  // The children whose curve no segment class covers, with their curve's raw
  // record type (0 for a missing child): two new arrays (malloc) and their
  // length, 0 and null when there is none.
  int GetUnsupportedSegments(int** indexes, int** types) const;
};
