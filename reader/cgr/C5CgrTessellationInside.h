// The implementation classes and helpers behind catv5/reader/CC5CgrTessellation.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5CgrTessellation.h"
#include "reader/cgr/C5CgrPrimitivesInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

// Keeps tessellated geometry in memory behind the abstract reader interfaces: setters and
// appenders fill the objects, the overriding getters hand the data out. A body holds the vertices,
// normals and faces, while a face holds just index lists for triangles, strips and fans, so its
// numbers have a meaning only together with its body. Element id, bounding sphere and attribute
// words sit in a rep that the body takes over. Counts are stored apart from the arrays, so whoever
// fills an object has to set both.
class CC5CgrMaterialInheritanceInside;

// Longest parent chain the body queries follow (the chains of release-7 reps
// are built by the reader and cannot loop, but a bound keeps a fault harmless).
inline constexpr int kCgrMaxParentWalk = 4096;

// Owns its float arrays through raw pointers, so copying is deleted; a member-wise copy would
// leave two faces holding the same arrays. The index lists are vectors and release themselves.
class CC5CgrFaceInside : public CC5FaceTess {
public:
  CC5CgrFaceInside() = default;
  ~CC5CgrFaceInside() override;
  CC5CgrFaceInside(const CC5CgrFaceInside&) = delete;
  CC5CgrFaceInside& operator=(const CC5CgrFaceInside&) = delete;

  int* GetColor() override;
  int GetFaceId() const override { return m_faceId; }
  int GetTriangleCount() const override { return m_triangleCount; }
  int GetStripCount() const override { return m_stripCount; }
  int GetFanCount() const override { return m_fanCount; }
  int GetTriangleIndex(int i) const override { return At(m_triangles, i); }
  int GetStripLength(int i) const override { return At(m_stripLengths, i); }
  int GetStripIndex(int i) const override { return At(m_stripIndices, i); }
  int GetStripLengthCount() const override { return static_cast<int>(m_stripIndices.size()); }
  int GetFanLength(int i) const override { return At(m_fanLengths, i); }
  int GetFanIndex(int i) const override { return At(m_fanIndices, i); }
  int GetFanLengthCount() const override { return static_cast<int>(m_fanIndices.size()); }
  // Two separate bytes describe the normal: this one comes from SetNormalFlag, IsFaceNormalRead
  // from SetNormalPresent. Neither is derived from m_normal, so a caller still has to test
  // GetFaceNormal for null.
  std::uint8_t HasFaceNormal() const override { return m_normalFlag; }
  // Null until the matching setter has been given a non-null vector. The array stays the face's
  // own, so a caller must not free it or keep it beyond the face's life.
  float* GetBoundingVectorA() const override { return m_vectorA; }
  float* GetBoundingVectorB() const override { return m_vectorB; }
  float* GetBoundingVectorC() const override { return m_vectorC; }
  float GetBoundingScalar() const override { return m_scalar; }
  float* GetFaceNormal() const override { return m_normal; }
  std::uint8_t IsFaceNormalRead() const override { return m_normalPresent; }
  // The low byte of the colour word runs the other way round, as opacity: 255 gives transparency
  // 0, 0 gives 255, and 0x40 gives 255 - 64 = 191.
  int GetTransparency() const override { return 255 - static_cast<int>(m_attributes.GetColorWord() & 0xFF); }
  // A face of this class uses the vertices of its body, so this and the next two queries answer 0
  // and leave the output arguments untouched.
  std::uint8_t HasOwnVertices() const override { return 0; }
  int GetOwnVertices(int*, float**) const override { return 0; }
  int GetOwnNormals(int*, float**) const override { return 0; }
  int GetFeatureColor(int color[3]) const override;

  void SetTriangleCount(std::int32_t n) { m_triangleCount = n; }
  void SetStripCount(std::int32_t n) { m_stripCount = n; }
  void SetFanCount(std::int32_t n) { m_fanCount = n; }
  void AppendTriangleIndex(std::uint32_t v) { m_triangles.push_back(v); }
  void AppendStripLength(std::uint32_t v) { m_stripLengths.push_back(v); }
  void AppendStripIndex(std::uint32_t v) { m_stripIndices.push_back(v); }
  void AppendFanLength(std::uint32_t v) { m_fanLengths.push_back(v); }
  void AppendFanIndex(std::uint32_t v) { m_fanIndices.push_back(v); }
  // Capacity ahead of appends whose number is known.
  void ReserveTriangleIndices(std::size_t n) { m_triangles.reserve(n); }
  void ReserveStripIndices(std::size_t n) { m_stripIndices.reserve(n); }
  void ReserveFanIndices(std::size_t n) { m_fanIndices.reserve(n); }
  int GetTriangleIndexLength() const { return static_cast<int>(m_triangles.size()); }
  int GetStripLengthArrayLength() const { return static_cast<int>(m_stripLengths.size()); }
  int GetFanLengthArrayLength() const { return static_cast<int>(m_fanLengths.size()); }
  // Tests for empty first, as back() on an empty vector is undefined. A result of 0 can mean
  // either no strip yet or a last strip of length 0.
  std::uint32_t LastStripLength() const { return m_stripLengths.empty() ? 0 : m_stripLengths.back(); }
  std::uint32_t LastFanLength() const { return m_fanLengths.empty() ? 0 : m_fanLengths.back(); }
  // Copy three floats into the face's own array; null changes nothing.
  void SetBoundingVectorA(const float* v) { Copy(m_vectorA, v); }
  void SetBoundingVectorB(const float* v) { Copy(m_vectorB, v); }
  void SetBoundingVectorC(const float* v) { Copy(m_vectorC, v); }
  void SetFaceNormal(const float* v) { Copy(m_normal, v); }
  void SetBoundingScalar(float s) { m_scalar = s; }
  void SetNormalFlag(std::uint8_t flag) { m_normalFlag = flag; }
  void SetNormalPresent() { m_normalPresent = 1; }
  void SetFaceId(std::int32_t id) { m_faceId = id; }
  void SetAttributes(const CC5GraphicAttributeSet& set) { m_attributes.SetWords(set.GetFlags(), set.GetColorWord()); }
  void GetAttributes(CC5GraphicAttributeSet* set) const {
    if (set != nullptr) set->SetWords(m_attributes.GetFlags(), m_attributes.GetColorWord());
  }
  // Adds base to every index (sub-bodies appended into one body).
  void OffsetIndices(std::uint32_t base);

private:
  // Gives -1 for an index outside the list: with three entries, i = 2 returns the last one, while
  // i = 3 and i = -1 both return -1.
  static int At(const std::vector<std::uint32_t>& a, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < a.size() ? static_cast<int>(a[static_cast<std::size_t>(i)]) : -1;
  }
  static void Copy(float*& mine, const float* given);

  int* m_color = nullptr;
  std::int32_t m_faceId = -1;
  std::int32_t m_triangleCount = 0;
  std::int32_t m_stripCount = 0;
  std::int32_t m_fanCount = 0;
  std::uint8_t m_normalFlag = 0;
  float* m_vectorC = nullptr;
  float* m_vectorA = nullptr;
  float* m_vectorB = nullptr;
  float* m_normal = nullptr;
  float m_scalar = 0;
  std::uint8_t m_normalPresent = 0;
  std::vector<std::uint32_t> m_triangles;
  std::vector<std::uint32_t> m_stripLengths;
  std::vector<std::uint32_t> m_stripIndices;
  std::vector<std::uint32_t> m_fanLengths;
  std::vector<std::uint32_t> m_fanIndices;
  CC5GraphicAttributeSet m_attributes;
};

class CC5CgrRepInside : public CC5CgrRep {
public:
  // Attributes start with flag word 0 and colour word 255: the colour bytes are 0 and the low byte
  // is 255, which a face would report as transparency 0.
  CC5CgrRepInside() : m_attributes(0u, 255u) {}
  ~CC5CgrRepInside() override;
  CC5CgrRepInside(const CC5CgrRepInside&) = delete;
  CC5CgrRepInside& operator=(const CC5CgrRepInside&) = delete;

  CC5BoundingSphere* GetBoundingSphere() const override { return m_sphere; }
  // These words come from the attribute set and differ from m_flags, which GetFlags returns;
  // SetAttributeWords changes the former, SetFlags the latter.
  std::uint32_t GetAttributeFlags() const override { return m_attributes.GetFlags(); }
  std::uint32_t GetAttributeColor() const override { return m_attributes.GetColorWord(); }

  std::int32_t GetElementId() const { return m_elementId; }
  void GetAttributeSet(CC5GraphicAttributeSet* set) const {
    if (set != nullptr) set->SetWords(m_attributes.GetFlags(), m_attributes.GetColorWord());
  }
  std::uint32_t GetFlags() const { return m_flags; }
  bool GetMaterial(CC5CgrMaterialInheritanceInside** material) const;
  CC5CgrRep* GetParent() const { return m_parent; }
  void SetElementId(std::int32_t id) { m_elementId = id; }
  // Takes over the sphere: -1 for null, else 1.
  int SetBoundingSphere(CC5CgrBoundingSphereInside* sphere);
  void SetAttributeWords(const CC5GraphicAttributeSet& set) { m_attributes.SetWords(set.GetFlags(), set.GetColorWord()); }
  void SetByteValue(std::int8_t v) { m_byteValue = v; }
  void SetShortValue(std::int16_t v) { m_shortValue = v; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  // Takes over the material (one held before is deleted).
  void SetMaterial(CC5CgrMaterialInheritanceInside* material);
  // Stores the link unchecked, so the caller must not build a loop with it.
  void SetParent(CC5CgrRep* parent) { m_parent = parent; }

private:
  CC5CgrBoundingSphereInside* m_sphere = nullptr;
  std::int32_t m_elementId = -1;
  std::int8_t m_byteValue = -1;
  std::int16_t m_shortValue = -1;
  CC5CgrMaterialInheritanceInside* m_material = nullptr;
  CC5CgrRep* m_parent = nullptr;
  CC5GraphicAttributeSet m_attributes;
  std::uint32_t m_flags = 0;
};

// Takes over the faces, the rep and the texture arrays it is given, so each of them may be handed
// to one body only. Copying is deleted because two bodies would then hold the same pointers.
class CC5CgrBodyInside : public CC5BodyTess {
public:
  CC5CgrBodyInside() = default;
  ~CC5CgrBodyInside() override;
  CC5CgrBodyInside(const CC5CgrBodyInside&) = delete;
  CC5CgrBodyInside& operator=(const CC5CgrBodyInside&) = delete;

  // A stored number, not the size of m_vertices: SetVertexCount(8) with nothing appended makes
  // this 8 while GetVertex(0) is still null. Normals, faces, edges and points work alike.
  int GetVertexCount() const override { return m_vertexCount; }
  bool GetTotalVertexCount(int* count) const override;
  // Two values can stand for a missing id: 0 when the body has no rep, -1 when it has one whose id
  // was never set.
  int GetElementId() const override { return m_rep != nullptr ? m_rep->GetElementId() : 0; }
  int GetNormalCount() const override { return m_normalCount; }
  int GetFaceCount() const override { return m_faceCount; }
  int GetEdgeCount() const override { return m_edgeCount; }
  int GetPointCount() const override { return m_pointCount; }
  int IsOpenBody() const override { return m_openBody; }
  float* GetVertex(int i) const override { return Item(m_vertices, i); }
  float* GetNormal(int i) const override { return Item(m_normals, i); }
  CC5FaceTess* GetFace(int i) const override { return Item(m_faces, i); }
  CC5EdgeTess* GetEdge(int i) const override { return Item(m_edges, i); }
  CC5PointTess* GetPoint(int i) const override { return Item(m_points, i); }
  // The sphere belongs to the rep, so the pointer must not be kept once SetCgrRep has replaced
  // that rep. Null means either no rep or a rep without a sphere.
  CC5BoundingSphere* GetBoundingSphere() const override {
    return m_rep != nullptr ? m_rep->GetBoundingSphere() : nullptr;
  }
  CC5MaterialInheritance* GetMaterial() const override;
  void GetMatrix(float matrix[16]) const override;
  // Ask this before GetColor, which returns its array in every case; a body whose colour was never
  // set has -1 in all three places.
  std::uint8_t HasColor() const override { return m_colorSet; }
  int* GetColor() override { return m_color; }
  bool GetTransparency(int* transparency) const override;
  bool GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const override;
  // This class keeps no name, feature index or layers: these three answer 0 and do not write to
  // their arguments.
  int GetBodyName(char**) const override { return 0; }
  int GetFeatureIndex(int*) const override { return 0; }
  int GetLayers(int*, int**) const override { return 0; }

  void SetVertexCount(int n) { m_vertexCount = n; }
  void SetNormalCount(int n) { m_normalCount = n; }
  void SetFaceCount(int n) { m_faceCount = n; }
  void SetEdgeCount(int n) { m_edgeCount = n; }
  void SetPointCount(int n) { m_pointCount = n; }
  // Copies the three floats into a new array of the body.
  void AppendVertex(const float xyz[3]);
  void AppendNormal(const float xyz[3]);
  // Takes over the face (null refused: -1; else 1).
  int AppendFace(CC5CgrFaceInside* face);
  int AppendEdge(CC5EdgeTess* edge);
  int AppendPoint(CC5PointTess* point);
  // Takes over the rep; null refused (-1), else 1 (a rep held before is deleted).
  int SetCgrRep(CC5CgrRepInside* rep);
  CC5CgrRepInside* GetCgrRep() const { return m_rep; }
  void SetMatrix(const float matrix[16]);
  void SetNoNormalFace(std::uint8_t flag) { m_noNormalFace = flag; }
  std::uint8_t GetNoNormalFace() const { return m_noNormalFace; }
  void SetColor(int red, int green, int blue);
  void SetOpenBody(int word) { m_openBody = word; }
  // Takes over vertex-count arrays of dimension floats and their array (new[]).
  void SetTextureCoordinates(std::uint8_t dimension, float** coordinates);
  // Moves the sub-body's vertices, normals and faces behind this body's own:
  // its face indices are shifted by this body's vertex count, the counts are
  // summed, and the sub-body's rep is deleted when this body has one already
  // (otherwise it becomes this body's). The sub-body is deleted; 1, -1 for null.
  int AppendSubBody(CC5CgrBodyInside* sub);

private:
  // Shared bounds check of the item getters, giving null outside the list. With two faces
  // appended, GetFace(1) returns the second and GetFace(2) null, whatever the stored face count
  // says.
  template <typename T>
  static T* Item(const std::vector<T*>& a, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < a.size() ? a[static_cast<std::size_t>(i)] : nullptr;
  }

  int m_vertexCount = 0;
  int m_normalCount = 0;
  int m_faceCount = 0;
  int m_edgeCount = 0;
  int m_pointCount = 0;
  int m_sixth = 0;
  int m_openBody = -1;
  int m_color[3] = {-1, -1, -1};
  std::uint8_t m_colorSet = 0;
  CC5CgrRepInside* m_rep = nullptr;
  std::vector<float*> m_vertices;
  std::vector<float*> m_normals;
  std::uint8_t m_textureDimension = 0;
  // Has no length of its own: the number of inner arrays is the vertex count, so code that walks
  // them depends on m_vertexCount still matching.
  float** m_texture = nullptr;
  std::vector<CC5CgrFaceInside*> m_faces;
  std::vector<CC5EdgeTess*> m_edges;
  std::vector<CC5PointTess*> m_points;
  // Starts as the identity, with ones at places 0, 5, 10 and 15, so a body never given a matrix is
  // not moved.
  float m_placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::uint8_t m_sharesData = 0;
  std::uint8_t m_colorBytes[3] = {0, 0, 0};
  std::uint8_t m_noNormalFace = 0;
  int m_valueA = 0;
  int m_valueB = 0;
};

// Input arrays and generated arrays are kept in separate members, all of them raw pointers, hence
// the deleted copy operations.
class CC53DCurvedPipeGeomPrimInside : public CC53DCurvedPipeGeomPrim {
public:
  CC53DCurvedPipeGeomPrimInside() = default;
  ~CC53DCurvedPipeGeomPrimInside() override;
  CC53DCurvedPipeGeomPrimInside(const CC53DCurvedPipeGeomPrimInside&) = delete;
  CC53DCurvedPipeGeomPrimInside& operator=(const CC53DCurvedPipeGeomPrimInside&) = delete;

  bool Tessellate(float** vertices, int* vertexCount, float** normals, int* normalCount, float** firstEnd,
                  float** secondEnd, int* stripCount, int** stripLengths, int** stripIndices, int* fanCount,
                  int** fanLengths, int** fanIndices) override;
  bool GetDefinition(float** path, int* pathCount, float** sections, int* sectionCount, float** firstEnd,
                     float** secondEnd, float* radius) const override;
  // Goes by the section count alone; the byte set with SetHasSectionsFlag is stored separately and
  // has no say here.
  bool HasSections() const override { return m_sectionCount != 0; }
  bool GetBoundingPrimitive(CC53DBoundingGeomPrim** primitive) const override;

  // Pointer setters take over arrays (new[]) and ignore null.
  void SetPathPoints(float* points, int count);
  void SetSectionPoints(float* points, int countPerPathPoint);
  void SetFirstEnd(float* v);
  void SetSecondEnd(float* v);
  void SetInverseRadius(float f) { m_inverseRadius = f; }
  void SetHasSectionsFlag(std::uint8_t flag) { m_hasSectionsFlag = flag; }
  std::uint8_t GetHasSectionsFlag() const { return m_hasSectionsFlag; }
  void SetBoundingPrimitive(CC53DBoundingGeomPrimInside* primitive);

private:
  void FreeGenerated();

  float* m_path = nullptr;
  int m_pathCount = 0;
  float* m_sections = nullptr;
  int m_sectionCount = 0;
  float* m_firstEnd = nullptr;
  float* m_secondEnd = nullptr;
  float m_inverseRadius = 0;
  std::uint8_t m_hasSectionsFlag = 0;
  CC53DBoundingGeomPrimInside* m_bounding = nullptr;
  int m_generated = 0;
  float* m_genVertices = nullptr;
  float* m_genNormals = nullptr;
  float* m_genFirstEnd = nullptr;
  float* m_genSecondEnd = nullptr;
  int* m_genStripLengths = nullptr;
  int* m_genStripIndices = nullptr;
  int* m_genFanLengths = nullptr;
  int* m_genFanIndices = nullptr;
};

class CC53DCurvedPipeRepInside : public CC53DCurvedPipeRep {
public:
  CC53DCurvedPipeRepInside() = default;
  ~CC53DCurvedPipeRepInside() override;
  CC53DCurvedPipeRepInside(const CC53DCurvedPipeRepInside&) = delete;
  CC53DCurvedPipeRepInside& operator=(const CC53DCurvedPipeRepInside&) = delete;

  // Reports the stored kind, which SetRepType can change; code that casts by kind depends on it
  // staying in step with the class.
  int GetRepType() const override { return m_kind; }
  int GetLayer(int* layer) const override;
  bool GetColor(std::uint8_t** rgba) const override;
  bool GetBoundingSphere(CC5BoundingSphere** sphere) const override;
  int GetElementId() const override { return m_elementId; }
  bool GetValueCount(int* count) const override;
  bool GetValue(const int* index, int* value) const override;
  bool GetSegment(CC53DCurvedPipeGeomPrim** segment, const int* index) const override;

  // Takes over a non-null segment: 1; -1 for null.
  int AddSegment(CC53DCurvedPipeGeomPrimInside* segment);
  void SetRepType(int kind) { m_kind = kind; }
  void SetElementId(int id) { m_elementId = id; }
  void SetLayer(std::int16_t layer) { m_layer = layer; }
  // Sets the count alone. SetValues hands over a bare array without a length, so the two calls
  // must agree or the count will not describe the array.
  void SetValueCount(int count) { m_valueCount = count; }
  // Take over a non-null pointer (new[] / new); null is ignored.
  void SetColor(std::uint8_t* rgba);
  void SetValues(int* values);
  void SetBoundingSphere(CC5CgrBoundingSphereInside* sphere);
  void SetParent(CC5Rep* parent) { m_parent = parent; }
  // CgrParentOf has no case for this class, so an upward walk made with it does not pass through
  // this link.
  CC5Rep* GetParent() const { return m_parent; }

private:
  std::uint8_t* m_color = nullptr;
  int m_elementId = 0;
  std::int16_t m_layer = 0;
  int m_valueCount = 0;
  int* m_values = nullptr;
  CC5CgrBoundingSphereInside* m_sphere = nullptr;
  std::vector<CC53DCurvedPipeGeomPrimInside*> m_segments;
  int m_kind = kCgrCurvedPipeRep;
  CC5Rep* m_parent = nullptr;
};
