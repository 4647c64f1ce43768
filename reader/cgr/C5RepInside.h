// The implementation classes and helpers behind catv5/reader/CC5Rep.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Rep.h"

class CC5PartInside;
class CC5GraphicAttributeSet;
class CC5MaterialInheritance;
class CC5CgrMaterialInheritanceInside;

// The packed layer word of collections and surfacic reps: the signed 16-bit
// layer in bits 3 to 18, a 2-bit value in bits 30 and 31.
std::uint32_t CgrPackLayerWord(std::int16_t layer, unsigned twoBits);

// The layer of a packed word; 1023 and negative layers give -1 (no layer).
int CgrLayerOfPackedWord(std::uint32_t word);

// 1023 and negative layers read as -1.
int CgrReportedLayer(int layer);

class CC5CgrBoundingSphereInside : public CC5BoundingSphere {
public:
  CC5CgrBoundingSphereInside() = default;
  CC5CgrBoundingSphereInside(const CC5CgrBoundingSphereInside& other);
  CC5CgrBoundingSphereInside& operator=(const CC5CgrBoundingSphereInside&) = delete;
  ~CC5CgrBoundingSphereInside() override;
  float GetRadius() const override { return m_radius; }
  float GetSecondScalar() const override { return m_second; }
  float* GetCenter() const override { return m_center; }
  // Takes over a 3-float array (new[]) and clears the caller's pointer: 1; -1 for null.
  int SetCenter(float** center);
  void SetRadius(float radius) { m_radius = radius; }
  void SetSecondScalar(float value) { m_second = value; }

private:
  float m_radius = 0;
  float m_second = 0;
  float* m_center = nullptr;
};

// Parent link of the reps that have one (collections, surfacic, custom and
// wire reps); null for any other rep.
CC5Rep* CgrParentOf(const CC5Rep* rep);

class CC5RepCollectionInside : public CC5RepCollection {
public:
  explicit CC5RepCollectionInside(CC5PartInside* owner);
  ~CC5RepCollectionInside() override;
  CC5RepCollectionInside(const CC5RepCollectionInside&) = delete;
  CC5RepCollectionInside& operator=(const CC5RepCollectionInside&) = delete;

  int GetRepType() const override { return m_kind; }
  int GetLayer(int* layer) const override;
  int GetBoundingSphere(CC5BoundingSphere** sphere) const override;
  void GetMatrix(float matrix[16]) const override;
  int GetMaterial(CC5MaterialInheritance** material, int* mode) const override;
  int GetChildCount() const override { return static_cast<int>(m_children.size()); }
  int GetChild(const int* index, CC5Rep** child) const override;
  int GetGraphicAttributes(CC5GraphicAttributeSet** set, std::uint8_t* colorApplies,
                           std::uint8_t* transparencyApplies) const override;
  // 2 for data of no part document; 0 otherwise, as long as the part's
  // feature interpretation is not there to name the element's feature.
  int GetFeatureName(char** name) const override;

  void SetMatrix(const float matrix[16]);
  bool HasColor() const { return (m_flags & 0xFF) != 0; }
  CC5Rep* GetParent() const { return m_parent; }
  void SetParent(CC5Rep* parent) { m_parent = parent; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  std::uint32_t GetFlags() const { return m_flags; }
  // Takes over the set (owned; one held before is deleted).
  void SetGraphicAttributes(CC5GraphicAttributeSet* set);
  // Takes over the sphere: -1 for null, else 1.
  int SetBoundingSphere(CC5CgrBoundingSphereInside* sphere);
  void SetElementId(int id) { m_elementId = id; }
  int GetElementId() const { return m_elementId; }
  void SetLayerWord(std::uint32_t word) { m_layerWord = word; }
  std::uint32_t GetLayerWord() const { return m_layerWord; }
  // Owned when its internal kind is 2 (private); a shared one belongs to the table.
  void SetMaterial(CC5CgrMaterialInheritanceInside* material);
  // Appends the child (owned): -1 for null, else 1.
  int AddChild(CC5Rep* child);
  CC5PartInside* GetOwner() const { return m_owner; }

private:
  int m_kind = kCgrCollectionRep;
  CC5Rep* m_parent = nullptr;
  std::uint32_t m_flags = 0;
  CC5GraphicAttributeSet* m_attributes = nullptr;
  CC5CgrBoundingSphereInside* m_sphere = nullptr;
  int m_elementId = 0;
  std::uint32_t m_layerWord = 0;
  float m_placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  CC5CgrMaterialInheritanceInside* m_material = nullptr;
  std::vector<CC5Rep*> m_children;
  CC5PartInside* m_owner = nullptr;
};

class CC5RepInstanceInside : public CC5RepInstance {
public:
  CC5RepInstanceInside() = default;
  int GetRepType() const override { return m_kind; }
  // The referenced rep's layer; -1 without one.
  int GetLayer(int* layer) const override;
  CC5Rep* GetReferencedRep() const override { return m_referenced; }
  // -1, nothing changed, for the instance itself or a rep above it (the tree
  // stays acyclic); else 1.
  int SetReferencedRep(CC5Rep* rep);
  CC5Rep* GetParent() const { return m_parent; }
  void SetParent(CC5Rep* parent) { m_parent = parent; }

private:
  CC5Rep* m_parent = nullptr;
  int m_kind = kCgrInstanceRep;
  CC5Rep* m_referenced = nullptr;
};
