// The rep classes the CGR annotation reader builds its scene graphs from.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CGRReps.h"
#include "reader/cgr/annotations/C5CgrAnnotPrimitives.h"
#include "reader/spec/C5GraphicAttributeSet.h"

class CC5CGR3DBoundingSphereInside : public CC5CGR3DBoundingSphere {
public:
  // The sphere takes the centre array (malloc, 3 floats; may be null).
  CC5CGR3DBoundingSphereInside(float radius, float second, float* centre);
  CC5CGR3DBoundingSphereInside(const CC5CGR3DBoundingSphereInside& other);
  CC5CGR3DBoundingSphereInside& operator=(const CC5CGR3DBoundingSphereInside&) = delete;
  ~CC5CGR3DBoundingSphereInside() override;
  bool GetCenter(const float** centre) const override;
  float GetRadius() const override { return m_radius; }
  float GetSecondScalar() const override { return m_second; }

private:
  float* m_centre = nullptr;
  float m_radius = 0;
  float m_second = 0;
};

class CC5CGR2DBoundingBoxInside : public CC5CGR2DBoundingBox {
public:
  CC5CGR2DBoundingBoxInside() = default;
  explicit CC5CGR2DBoundingBoxInside(const float values[5]);
  CC5CGR2DBoundingBoxInside(const CC5CGR2DBoundingBoxInside& other) = default;
  bool GetHalfSize(float* halfWidth, float* halfHeight) const override;
  bool GetBounds(float* xMin, float* xMax, float* yMin, float* yMax) const override;
  float GetFifthValue() const override { return m_fifth; }

private:
  float m_xMin = -0.5f, m_xMax = 0.5f, m_yMin = -0.5f, m_yMax = 0.5f, m_fifth = 0;
};

// The fields and queries the four rep classes share.
template <class Interface>
class CC5CGRRepFields : public Interface {
public:
  ~CC5CGRRepFields() override;
  CC5CGRRepFields& operator=(const CC5CGRRepFields&) = delete;

  int GetRepType() const override { return m_repType; }
  bool GetGraphicAttributes(CC5GraphicAttributeSet* set) const override {
    if (set != nullptr) set->SetWords(m_attributes.GetFlags(), m_attributes.GetColorWord());
    return true;
  }
  int GetElementId() const override { return m_elementId; }
  int GetLayer() const override { return m_layer; }
  int GetChildCount() const override { return m_childCount; }
  bool GetChild(CC5CGRReps** child, int& index) const override {
    if (m_children == nullptr || index < 0 || index >= m_childCount) return false;
    if (child != nullptr) *child = m_children[index];
    return true;
  }

  bool GetParent(CC5CGRReps** parent) const {
    if (m_parent == nullptr) return false;
    if (parent != nullptr) *parent = m_parent;
    return true;
  }
  CC5CGRReps* GetParentRep() const { return m_parent; }
  CC5CGRMatrix* GetOwnMatrix() const { return m_local; }
  CC5CGRMatrix* GetOwnAccumulatedMatrix() const { return m_accumulated; }
  void SetRepType(std::uint8_t type) { m_repType = type; }
  void SetGraphicAttributes(const CC5GraphicAttributeSet& set) { m_attributes.SetWords(set.GetFlags(), set.GetColorWord()); }
  void SetElementId(std::int32_t id) { m_elementId = id; }
  void SetLayer(std::int16_t layer) { m_layer = layer; }
  // The rep takes the matrices (new) and the children array (new[]) and its reps.
  void SetLocalMatrix(CC5CGRMatrix* matrix);
  void SetAccumulatedMatrix(CC5CGRMatrix* matrix);
  void SetChildCount(std::int32_t count) { m_childCount = count; }
  void SetChildren(CC5CGRReps** children);
  void SetParent(CC5CGRReps* parent) { m_parent = parent; }

protected:
  CC5CGRRepFields() = default;
  // Rep type, element id, layer and child count; none of the rest.
  CC5CGRRepFields(const CC5CGRRepFields& other)
      : Interface(other), m_repType(other.m_repType), m_elementId(other.m_elementId), m_layer(other.m_layer),
        m_childCount(other.m_childCount) {}

  // The record tag (137 does not fit a signed byte); -1 until set.
  std::int16_t m_repType = -1;
  CC5GraphicAttributeSet m_attributes;
  std::int32_t m_elementId = 0;
  std::int16_t m_layer = -1;
  CC5CGRMatrix* m_local = nullptr;
  CC5CGRMatrix* m_accumulated = nullptr;
  std::int32_t m_childCount = 0;
  CC5CGRReps** m_children = nullptr;
  CC5CGRReps* m_parent = nullptr;
};

class CC5CGR3DBagRepInside : public CC5CGRRepFields<CC5CGR3DBagRep> {
public:
  CC5CGR3DBagRepInside() = default;
  // Also copies the local matrix and the sphere.
  CC5CGR3DBagRepInside(const CC5CGR3DBagRepInside& other);
  ~CC5CGR3DBagRepInside() override;
  bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const override;
  bool GetLocalMatrix(CC5CGRMatrix** matrix) const override;
  bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const override;
  void SetBoundingSphere(CC5CGR3DBoundingSphereInside* sphere);

private:
  CC5CGR3DBoundingSphereInside* m_sphere = nullptr;
};

class CC5CGR2DTo3DRepInside : public CC5CGRRepFields<CC5CGR2DTo3DRep> {
public:
  CC5CGR2DTo3DRepInside() = default;
  // Copies the sphere, not the local matrix.
  CC5CGR2DTo3DRepInside(const CC5CGR2DTo3DRepInside& other);
  ~CC5CGR2DTo3DRepInside() override;
  bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const override;
  bool GetLocalMatrix(CC5CGRMatrix** matrix) const override;
  // True also without a matrix (the out value then unchanged).
  bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const override;
  void SetBoundingSphere(CC5CGR3DBoundingSphereInside* sphere);

private:
  CC5CGR3DBoundingSphereInside* m_sphere = nullptr;
};

class CC5CGR2DBagRepInside : public CC5CGRRepFields<CC5CGR2DBagRep> {
public:
  CC5CGR2DBagRepInside() = default;
  // Copies the box, the flag and the point.
  CC5CGR2DBagRepInside(const CC5CGR2DBagRepInside& other);
  ~CC5CGR2DBagRepInside() override;
  bool GetBoundingBox(CC5CGR2DBoundingBox** box) const override;
  bool GetLocalMatrix(CC5CGRMatrix** matrix) const override;
  bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const override;
  void SetBoundingBox(CC5CGR2DBoundingBoxInside* box);
  std::uint8_t GetFlag() const { return m_flag; }
  void SetFlag(std::uint8_t flag) { m_flag = flag; }
  bool GetPoint(const float** point) const;
  // Takes the array (malloc, 3 floats); null is ignored.
  void SetPoint(float* point);

private:
  CC5CGR2DBoundingBoxInside* m_box = nullptr;
  std::uint8_t m_flag = 0;
  float* m_point = nullptr;
};

class CC5CGR2DCustomRepInside : public CC5CGRRepFields<CC5CGR2DCustomRep>, public CC5CGRFrame, public CC5CGRLeader {
public:
  CC5CGR2DCustomRepInside() = default;
  // Copies the box and the primitive count, not the primitives.
  CC5CGR2DCustomRepInside(const CC5CGR2DCustomRepInside& other);
  ~CC5CGR2DCustomRepInside() override;
  bool GetBoundingBox(CC5CGR2DBoundingBox** box) const override;
  bool GetLocalMatrix(CC5CGRMatrix** matrix) const override;
  bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const override;
  int GetPrimitiveCount() const override { return m_primitiveCount; }
  bool GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const override;
  void SetBoundingBox(CC5CGR2DBoundingBoxInside* box);
  void SetPrimitiveCount(std::int32_t count) { m_primitiveCount = count; }
  // Takes the array (new[]) and its primitives.
  void SetPrimitives(CC5CGRGraphicPrimitive** primitives);
  CC5CGRGraphicPrimitive* const* GetPrimitives() const { return m_primitives; }
  CC5CGRLeader* AsLeader() { return this; }
  CC5CGRFrame* AsFrame() { return this; }

private:
  CC5CGR2DBoundingBoxInside* m_box = nullptr;
  std::int32_t m_primitiveCount = 0;
  CC5CGRGraphicPrimitive** m_primitives = nullptr;
};

// The parent and the local matrix of a rep of the four kinds; null for others.
CC5CGRReps* CgrAnnotRepParent(const CC5CGRReps* rep);
CC5CGRMatrix* CgrAnnotRepLocalMatrix(const CC5CGRReps* rep);
// The child at index, null when there is none.
CC5CGRReps* CgrAnnotRepChild(const CC5CGRReps* rep, int index);
