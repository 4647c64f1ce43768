// The implementation classes and helpers behind catv5/reader/CC5CgrPrimitives.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CgrPrimitives.h"

class CC5Rep;
class CC5PartInside;
class CC5GraphicAttributeSet;

class CC53DBoundingGeomPrimInside : public CC53DBoundingGeomPrim {
public:
  CC53DBoundingGeomPrimInside() = default;
  ~CC53DBoundingGeomPrimInside() override;
  CC53DBoundingGeomPrimInside(const CC53DBoundingGeomPrimInside&) = delete;
  CC53DBoundingGeomPrimInside& operator=(const CC53DBoundingGeomPrimInside&) = delete;
  bool GetVectorA(float** vector) const override { return Get(m_a, vector); }
  bool GetVectorB(float** vector) const override { return Get(m_b, vector); }
  bool GetVectorC(float** vector) const override { return Get(m_c, vector); }
  bool GetScalar(float* value) const override;
  // Take over a 3-float array (new[]); null leaves the vector as it is.
  void SetVectorA(float* vector) { Set(m_a, vector); }
  void SetVectorB(float* vector) { Set(m_b, vector); }
  void SetVectorC(float* vector) { Set(m_c, vector); }
  void SetScalar(float value) { m_scalar = value; }
  float* VectorA() const { return m_a; }
  float* VectorB() const { return m_b; }
  float* VectorC() const { return m_c; }
  float Scalar() const { return m_scalar; }

private:
  static bool Get(float* v, float** out);
  static void Set(float*& v, float* given);
  float* m_a = nullptr;
  float* m_b = nullptr;
  float* m_c = nullptr;
  float m_scalar = 0;
};

// Packed vertex indices: each index takes the owning rep's index width in
// bytes, little-endian. Faces and points of surfacic and custom reps.
class CC5FaceGPInside : public CC5FaceTess {
public:
  explicit CC5FaceGPInside(CC5PartInside* owner);
  ~CC5FaceGPInside() override;
  CC5FaceGPInside(const CC5FaceGPInside&) = delete;
  CC5FaceGPInside& operator=(const CC5FaceGPInside&) = delete;

  // The colour of the face's attribute set; of the default set (black) when the
  // face has none.
  int* GetColor() override;
  int GetFaceId() const override { return m_faceId; }
  int GetTriangleCount() const override { return m_triangleCount; }
  int GetStripCount() const override { return m_stripCount; }
  int GetFanCount() const override { return m_fanCount; }
  int GetTriangleIndex(int i) const override;
  int GetStripLength(int i) const override;
  int GetStripIndex(int i) const override;
  int GetStripLengthCount() const override { return m_stripCount; }
  int GetFanLength(int i) const override;
  int GetFanIndex(int i) const override;
  int GetFanLengthCount() const override { return m_fanCount; }
  std::uint8_t HasFaceNormal() const override { return m_hasFaceNormal; }
  float* GetBoundingVectorA() const override;
  float* GetBoundingVectorB() const override;
  float* GetBoundingVectorC() const override;
  float GetBoundingScalar() const override;
  float* GetFaceNormal() const override { return m_faceNormal; }
  std::uint8_t IsFaceNormalRead() const override { return m_faceNormalRead; }
  int GetTransparency() const override;
  std::uint8_t HasOwnVertices() const override { return m_hasOwnVertices; }
  int GetOwnVertices(int* count, float** vertices) const override;
  int GetOwnNormals(int* count, float** normals) const override;
  // 0 for a stand-alone CGR file; 0 as long as the part's feature
  // interpretation, which finds the face's feature, is not part of the reader.
  int GetFeatureColor(int color[3]) const override;

  // The packed index arrays (CC5AllocateLargeArray) and the length arrays
  // (new[]) are owned from then on.
  void SetTriangles(std::uint8_t* indices, int count);
  void SetStrips(std::uint8_t* indices, int count, int* lengths, int totalIndexCount);
  void SetFans(std::uint8_t* indices, int count, int* lengths, int totalIndexCount);
  int GetAttributeSet(CC5GraphicAttributeSet** set) const;
  // Takes over the set, the bounding primitive, the normal (new[] of 3).
  void SetAttributeSet(CC5GraphicAttributeSet* set);
  void SetBoundingPrimitive(CC53DBoundingGeomPrimInside* primitive);
  void SetFaceNormal(float* normal);
  void SetOwningRep(CC5Rep* rep) { m_rep = rep; }
  CC5Rep* GetOwningRep() const { return m_rep; }
  void SetFaceId(int id) { m_faceId = id; }
  void SetFaceKind(int kind) { m_faceKind = kind; }
  int GetFaceKind() const { return m_faceKind; }
  // Takes over own vertices and normals (CC5AllocateLargeArray, 3 floats each).
  void SetOwnVertices(int count, float* vertices);
  void SetOwnNormals(int count, float* normals);

private:
  int PackedIndex(const std::uint8_t* packed, int i) const;

  std::uint8_t m_hasFaceNormal = 0;
  std::uint8_t m_faceNormalRead = 0;
  int m_faceKind = 80;
  CC5Rep* m_rep = nullptr;
  int m_faceId = 0;
  CC5GraphicAttributeSet* m_attributes = nullptr;
  CC53DBoundingGeomPrimInside* m_bounding = nullptr;
  int m_color[3] = {0, 0, 0};
  float* m_faceNormal = nullptr;
  std::uint8_t* m_triangles = nullptr;
  int m_triangleCount = 0;
  std::uint8_t* m_strips = nullptr;
  int m_stripCount = 0;
  int* m_stripLengths = nullptr;
  std::uint8_t* m_fans = nullptr;
  int m_fanCount = 0;
  int* m_fanLengths = nullptr;
  int m_stripIndexCount = 0;
  int m_fanIndexCount = 0;
  std::uint8_t m_hasOwnVertices = 0;
  int m_ownVertexCount = 0;
  float* m_ownVertices = nullptr;
  int m_ownNormalCount = 0;
  float* m_ownNormals = nullptr;
  CC5PartInside* m_owner = nullptr;
};

class CC5PointGPInside : public CC5PointTess {
public:
  explicit CC5PointGPInside(CC5Rep* rep = nullptr) : m_rep(rep) {}
  ~CC5PointGPInside() override;
  CC5PointGPInside(const CC5PointGPInside&) = delete;
  CC5PointGPInside& operator=(const CC5PointGPInside&) = delete;
  float* GetCoordinates() override { return m_xyz; }
  // Zeros made on first use, then the owning rep's attribute set at the
  // point's attribute index when that entry exists.
  int* GetColor() override;
  // Ignored when null.
  void SetCoordinates(const float xyz[3]);
  void SetAttributeIndex(std::uint8_t index) { m_attributeIndex = index; }
  std::uint8_t GetAttributeIndex() const { return m_attributeIndex; }
  std::uint8_t GetPointKind() const { return m_kind; }
  void SetPointKind(std::uint8_t kind) { m_kind = kind; }
  std::uint8_t GetPointByte() const { return m_zero; }

protected:
  int* Colour();
  CC5Rep* m_rep = nullptr;
  float m_xyz[3] = {0, 0, 0};
  int* m_color = nullptr;
  std::uint8_t m_kind = 84;
  std::uint8_t m_zero = 0;
  std::uint8_t m_attributeIndex = 0;
};

class CC5PointGPWASInside : public CC5PointGPInside {
public:
  explicit CC5PointGPWASInside(CC5Rep* rep = nullptr) : CC5PointGPInside(rep) {}
  // The colour of its own RGBA word.
  int* GetColor() override;
  void SetColorWord(std::uint32_t rgba) { m_rgba = rgba; }

private:
  std::uint32_t m_rgba = 0;
};

class CC5EdgeGPInside : public CC5EdgeTess {
public:
  explicit CC5EdgeGPInside(CC5Rep* rep = nullptr) : m_rep(rep) {}
  ~CC5EdgeGPInside() override;
  CC5EdgeGPInside(const CC5EdgeGPInside&) = delete;
  CC5EdgeGPInside& operator=(const CC5EdgeGPInside&) = delete;
  int GetPointCount() const override { return m_pointCount; }
  bool GetPointIndices(int** indices) const override;
  int GetEdgeId() const override { return m_edgeId; }
  int* GetColor() override;
  CC5PointTess* GetPoint(int i) const override;
  // With a surfacic owning rep: 1 with its set at the attribute index (null
  // when its list is empty); 0 and null otherwise.
  virtual int GetAttributeSet(CC5GraphicAttributeSet** set) const;

  // Takes over the index array (new[]).
  void SetPoints(int count, int* indices);
  void SetEdgeId(int id) { m_edgeId = id; }
  void SetAttributeIndex(std::uint8_t index) { m_attributeIndex = index; }
  std::uint8_t GetPointMode() const { return m_pointMode; }
  std::uint8_t GetEdgeKind() const { return m_kind; }
  std::uint8_t GetEdgeByte() const { return m_byte255; }
  // The edge type of a sectioned body's edge section, and where its points are.
  void SetEdgeType(std::uint8_t type) { m_byte255 = type; }
  void SetPointMode(std::uint8_t mode) { m_pointMode = mode; }

protected:
  CC5Rep* m_rep = nullptr;
  int* m_color = nullptr;
  int m_edgeId = -1;
  int m_pointCount = 0;
  int* m_indices = nullptr;
  std::uint8_t m_byte255 = 255;
  std::uint8_t m_kind = 96;
  std::uint8_t m_pointMode = 1;
  std::uint8_t m_attributeIndex = 0;
};

class CC5EdgeGPWASInside : public CC5EdgeGPInside {
public:
  explicit CC5EdgeGPWASInside(CC5Rep* rep = nullptr) : CC5EdgeGPInside(rep) { m_pointMode = 2; }
  ~CC5EdgeGPWASInside() override;
  int* GetColor() override;
  CC5PointTess* GetPoint(int i) const override;
  int GetAttributeSet(CC5GraphicAttributeSet** set) const override;
  // Takes over the points (new[], 3 floats each) and the set.
  void SetOwnPoints(int count, float* points);
  void SetOwnAttributeSet(CC5GraphicAttributeSet* set);

private:
  float* m_points = nullptr;
  int* m_ownColor = nullptr;
  CC5GraphicAttributeSet* m_set = nullptr;
};

class CC5FixedPlaneGP {
public:
  virtual int GetPlane(float** origin, float** first, float** second, int* value) = 0;
  virtual ~CC5FixedPlaneGP() = default;
};

class CC5FixedPlaneGPInside : public CC5FixedPlaneGP {
public:
  CC5FixedPlaneGPInside() = default;
  ~CC5FixedPlaneGPInside() override;
  CC5FixedPlaneGPInside(const CC5FixedPlaneGPInside&) = delete;
  CC5FixedPlaneGPInside& operator=(const CC5FixedPlaneGPInside&) = delete;
  int GetPlane(float** origin, float** first, float** second, int* value) override;
  // Copies the nine floats and the value when all three arrays are given.
  void SetPlane(const float* origin, const float* first, const float* second, int value);
  int GetKindCode() const { return m_kindCode; }
  int GetFurtherValue() const { return m_further; }
  // Takes over an object deleted with the primitive.
  void SetOwnedObject(CC5Object* object);

private:
  float m_origin[3] = {0, 0, 0};
  float m_first[3] = {1, 0, 0};
  float m_second[3] = {0, 1, 0};
  int m_value = 0;
  int m_kindCode = 86;
  int m_further = 0;
  CC5Object* m_owned = nullptr;
};
