// The tessellation of one body as the CGR writer reads it (CBodyCGR), its face
// and edge records, and the visual record that embeds one for every body or
// curve given visual data.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/K7RTessellation.h"
#include "cgr/Rep.h"

// One tessellated polyline: a body edge, or a polyline of a curve's record.
struct EdgeTessRecord {
  // Opacity, blue, green, red order as in the face records.
  std::uint8_t colour[4] = {0xFF, 0x00, 0xFF, 0xFF};
  std::int32_t pointCount = 0;
  // x, y, z per point and one spare value; empty when given by indices.
  std::vector<float> coordinates;
  // 0 for body edges; the curve entities fill it for their polylines.
  std::int32_t extraWord = 0;
  // Indexes into the body's vertices, when the edge is given by indices.
  std::vector<std::int32_t> pointIndices;
  std::uint8_t indexed = 0;
};

// The tessellation of one face, or the holder of a curve's polylines (kind 0).
struct FaceTessRecord {
  FaceTessRecord() = default;
  FaceTessRecord(const FaceTessRecord&) = delete;
  FaceTessRecord& operator=(const FaceTessRecord&) = delete;
  ~FaceTessRecord() { Release(); }

  // Frees the index arrays and the polylines and resets kind, planar flag and
  // normal to their defaults.
  void Release();

  std::uint8_t kind = 1;
  std::uint8_t planar = 1;
  std::uint8_t colourSet = 0;
  std::uint8_t transparencySet = 0;
  float boxCentre[3] = {0.0f, 0.0f, 0.0f};
  float boxDimension[3] = {0.0f, 0.0f, 0.0f};
  K7RBoundingSphere boundingSphere;  // radius -1: none
  float normal[3] = {1.0f, 0.0f, 0.0f};
  // 255 - transparency, blue, green, red.
  std::uint8_t colour[4] = {0xFF, 0x00, 0xFF, 0xFF};
  std::int32_t faceId = 0;
  std::int32_t triangleCount = 0;
  std::vector<std::int32_t> triangles;  // three per triangle
  std::int32_t stripCount = 0;
  std::vector<std::int32_t> stripLengths;
  std::vector<std::int32_t> stripIndices;
  std::int32_t fanCount = 0;
  std::vector<std::int32_t> fanLengths;
  std::vector<std::int32_t> fanIndices;
  std::vector<std::unique_ptr<EdgeTessRecord>> polylines;
};

class CBodyCGR : public CRep {
public:
  // The form held by visual records and internal entities: kind 0, no document,
  // every count, array and material field cleared.
  CBodyCGR();
  // A body node of the document's representation tree (kind 1), which owns it.
  explicit CBodyCGR(CCatiaV5File* document);
  ~CBodyCGR() override;

  // Frees the arrays, the face and edge records and the material's texture, and
  // clears the counts and the sphere.
  void Release();

  // Float counts: three per vertex and per normal.
  std::int32_t vertexCount = 0;
  std::vector<float> vertices;
  std::int32_t normalCount = 0;
  std::vector<float> normals;
  K7RBoundingSphere boundingSphere;
  std::int32_t textureDimension = 0;
  // (vertex count / 3) x dimension values, for a dimension of 1 to 3.
  std::vector<float> textureCoordinates;
  // 1: the material applies.
  std::int32_t materialFlag = 0;
  K7RCGRMaterial material;
  std::vector<std::unique_ptr<FaceTessRecord>> faces;
  std::vector<std::unique_ptr<EdgeTessRecord>> edges;
};

// One visual record of a document's visual record list.
struct BodyTessRecord {
  // 1 a body tessellation (or a curve's polyline), 0 a curve's single point.
  std::uint32_t kind = 1;
  CBodyCGR body;
  // The colour word's bytes from low to high.
  std::uint8_t colour[4] = {0xFF, 0x00, 0xFF, 0xFF};
  std::uint32_t flag = 1;
  // A single-point curve's point and the word after it; zero for bodies.
  float point[3] = {0.0f, 0.0f, 0.0f};
  std::uint32_t pointWord = 0;
};
