// The body tessellation the CGR document hands out for a surfacic, custom or
// wire rep of the rep tree: geometry from the rep's body data, placement,
// colour, transparency and material accumulated from the enclosing bags.
#pragma once

#include <cstdint>

#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5CgrTessellationInside.h"

class CC5BodyTessInside : public CC5BodyTess {
public:
  // Points at the body data (not owned; null answers nothing).
  explicit CC5BodyTessInside(CC5CGRBodyData* data) : m_data(data) {}
  ~CC5BodyTessInside() override;
  CC5BodyTessInside(const CC5BodyTessInside&) = delete;
  CC5BodyTessInside& operator=(const CC5BodyTessInside&) = delete;

  int GetVertexCount() const override { return m_data != nullptr ? m_data->GetVertexCount() : 0; }
  bool GetTotalVertexCount(int* count) const override {
    return m_data != nullptr && m_data->GetTotalVertexCount(count);
  }
  int GetElementId() const override { return m_data != nullptr ? m_data->GetElementId() : 0; }
  int GetNormalCount() const override { return m_data != nullptr ? m_data->GetNormalCount() : 0; }
  int GetFaceCount() const override { return m_data != nullptr ? m_data->GetFaceCount() : 0; }
  int GetEdgeCount() const override { return m_data != nullptr ? m_data->GetEdgeCount() : 0; }
  int GetPointCount() const override { return m_data != nullptr ? m_data->GetPointCount() : 0; }
  int IsOpenBody() const override { return m_data != nullptr ? m_data->IsOpenBody() : 0; }
  float* GetVertex(int i) const override { return m_data != nullptr ? m_data->GetVertex(i) : nullptr; }
  float* GetNormal(int i) const override { return m_data != nullptr ? m_data->GetNormal(i) : nullptr; }
  CC5FaceTess* GetFace(int i) const override { return m_data != nullptr ? m_data->GetFace(i) : nullptr; }
  CC5EdgeTess* GetEdge(int i) const override { return m_data != nullptr ? m_data->GetEdge(i) : nullptr; }
  CC5PointTess* GetPoint(int i) const override { return m_data != nullptr ? m_data->GetPoint(i) : nullptr; }
  CC5BoundingSphere* GetBoundingSphere() const override {
    return m_data != nullptr ? m_data->GetBoundingSphere() : nullptr;
  }
  CC5MaterialInheritance* GetMaterial() const override { return m_material; }
  void GetMatrix(float matrix[16]) const override;
  std::uint8_t HasColor() const override { return m_colorSet; }
  int* GetColor() override { return m_color; }
  bool GetTransparency(int* transparency) const override;
  bool GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const override {
    return m_data != nullptr && m_data->GetTextureCoordinates(dimension, coordinates);
  }
  int GetBodyName(char** name) const override { return m_data != nullptr ? m_data->GetBodyName(name) : 0; }
  int GetFeatureIndex(int* index) const override { return m_data != nullptr ? m_data->GetFeatureIndex(index) : 0; }
  int GetLayers(int* count, int** layers) const override {
    return m_data != nullptr ? m_data->GetLayers(count, layers) : 0;
  }

  CC5CGRBodyData* GetBodyData() const { return m_data; }
  void SetPlacement(const float matrix[16]);
  // Three bytes red, green, blue; null changes nothing. The colour-set flag is the caller's.
  void SetColor(const std::uint8_t* rgb);
  void SetColorFlag(std::uint8_t flag) { m_colorSet = flag; }
  // Stores the value only when the flag is 1.
  void SetTransparency(int value, std::uint8_t flag);
  void SetMaterial(CC5MaterialInheritance* material) { m_material = material; }

private:
  CC5CGRBodyData* m_data = nullptr;
  float m_placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::uint8_t m_colorSet = 0;
  int m_color[3] = {-1, -1, -1};
  CC5MaterialInheritance* m_material = nullptr;
  std::uint8_t m_transparencySet = 0;
  int m_transparency = 0;
};

// a := a × b for row-major 4x4 matrices.
void MultiplyMatrix4x4(float a[16], const float b[16]);
// Copies the placement and the inherited colour record (set flag, red, green, blue).
void CopyPlacementAndColor(float toPlacement[16], std::uint8_t toColor[4], const float fromPlacement[16],
                           const std::uint8_t fromColor[4]);
