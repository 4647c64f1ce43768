// The implementation classes and helpers behind catv5/reader/CC5BodyReps.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5BodyReps.h"
#include "reader/cgr/C5CgrPrimitivesInside.h"
#include "reader/cgr/C5RepInside.h"

// Declared without its definition: that is enough to store and pass pointers, but converting one
// to CC5MaterialInheritance* or deleting it needs the full class, so such code belongs in a source
// file that includes it.
class CC5CgrMaterialInheritanceInside;

// The attribute set at that position of a surfacic, custom or wire rep's
// attribute list; null for another rep or a position outside the list.
CC5GraphicAttributeSet* CgrRepAttributeAt(const CC5Rep* rep, unsigned index);

// The packed-index width of a surfacic or custom rep; 0 for any other rep.
int CgrRepIndexWidth(const CC5Rep* rep);

// What the three body reps share: owner, parent, placement, attribute list,
// material, sphere and the primitive lists (elements owned).
class CgrBodyRepParts {
public:
  CgrBodyRepParts(CC5PartInside* owner) : m_owner(owner) {}
  ~CgrBodyRepParts();
  // A copy would hold the same raw element pointers, and both destructors would then release them.
  CgrBodyRepParts(const CgrBodyRepParts&) = delete;
  CgrBodyRepParts& operator=(const CgrBodyRepParts&) = delete;

  // A set whose first word (flags) equals one in the list gives that
  // position; the new set is then deleted and the caller's pointer cleared.
  // Otherwise the set is appended: its position. -1 for null.
  int AddAttributeSet(CC5GraphicAttributeSet** set);
  // 0 with null for an empty list or a position outside it; 1 with the entry.
  int GetAttributeSet(std::uint8_t index, CC5GraphicAttributeSet** set) const;
  // Takes a full unsigned position, while GetAttributeSet has an 8-bit index and so reaches
  // positions 0 to 255; a position of 256 passed there would arrive as 0.
  CC5GraphicAttributeSet* AttributeAt(unsigned index) const;
  int AttributeSetCount() const { return static_cast<int>(m_attributeList.size()); }

  std::vector<CC5FaceGPInside*> m_faces;
  std::vector<CC5EdgeGPInside*> m_edges;
  std::vector<CC5PointGPInside*> m_points;
  std::vector<float*> m_extraVertices;
  std::vector<CC5GraphicAttributeSet*> m_attributeList;
  // SetParent only replaces this pointer. It neither tells the former parent nor adds the rep to
  // the new one, so the caller keeps both sides in step.
  CC5Rep* m_parent = nullptr;
  int m_elementId = 0;
  CC5CgrMaterialInheritanceInside* m_material = nullptr;
  CC5CgrBoundingSphereInside* m_sphere = nullptr;
  // Starts as the identity: the ones stand at positions 0, 5, 10 and 15, which reads the same in
  // row or column order.
  float m_placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // SetLayerWord stores all 32 bits; SetLayer of the custom and wire reps fills the low 16 and
  // leaves the upper 16 zero.
  std::uint32_t m_layerWord = 0;
  // The wire rep declares no setter for this, and CgrRepIndexWidth answers 0 for a wire rep
  // instead of the default here.
  std::uint8_t m_indexWidth = 4;
  CC5PartInside* m_owner = nullptr;
};

// Operations the readers use on all three classes.
#define CATV5_CGR_BODY_REP_SETTERS                                                                      \
  int AddAttributeSet(CC5GraphicAttributeSet** set) { return m_parts.AddAttributeSet(set); }           \
  int GetAttributeSet(std::uint8_t index, CC5GraphicAttributeSet** set) const {                         \
    return m_parts.GetAttributeSet(index, set);                                                          \
  }                                                                                                      \
  CC5GraphicAttributeSet* AttributeAt(unsigned index) const { return m_parts.AttributeAt(index); }      \
  int SetBoundingSphere(CC5CgrBoundingSphereInside* sphere);                                            \
  void SetMaterial(CC5CgrMaterialInheritanceInside* material);                                          \
  void SetMatrix(const float matrix[16]);                                                               \
  void SetParent(CC5Rep* parent) { m_parts.m_parent = parent; }                                         \
  CC5Rep* GetParent() const { return m_parts.m_parent; }                                                \
  void SetElementId(int id) { m_parts.m_elementId = id; }                                               \
  void SetLayerWord(std::uint32_t word) { m_parts.m_layerWord = word; }                                 \
  std::uint32_t GetLayerWord() const { return m_parts.m_layerWord; }                                    \
  int AppendEdge(CC5EdgeGPInside* edge);                                                                \
  int AppendPoint(CC5PointGPInside* point);                                                             \
  CC5PartInside* GetOwner() const { return m_parts.m_owner; }

// A faced body that holds its own vertices and normals, unlike the custom rep, which borrows them
// from a face. It is built through the setters and then queried through two polymorphic bases.
// These sit at different addresses in the object, so go from one to the other with static_cast or
// dynamic_cast, never through void*.
class CC5SurfacicRepInside : public CC5SurfacicRep, public CC5CGRBodyData {
public:
  explicit CC5SurfacicRepInside(CC5PartInside* owner);
  ~CC5SurfacicRepInside() override;
  CC5SurfacicRepInside(const CC5SurfacicRepInside&) = delete;
  CC5SurfacicRepInside& operator=(const CC5SurfacicRepInside&) = delete;

  int GetRepType() const override { return kCgrSurfacicRep; }
  int GetLayer(int* layer) const override;
  int GetBoundingSphere(CC5BoundingSphere** sphere) const override;
  int GetVertexCount() const override { return m_vertexCount; }
  int GetVertex(const int* index, float** vertex) const override;
  int GetNormalCount() const override { return m_normalCount; }
  int GetNormal(const int* index, float** normal) const override;
  // Narrowed to int to match the position GetFace takes; the entries run from 0 to this count
  // minus 1, and an empty list gives 0.
  int GetFaceCount() const override { return static_cast<int>(m_parts.m_faces.size()); }
  int GetEdgeCount() const override { return static_cast<int>(m_parts.m_edges.size()); }
  int GetPointCount() const override { return static_cast<int>(m_parts.m_points.size()); }
  int GetElementId() const override { return m_parts.m_elementId; }
  CC5FaceTess* GetFace(int i) const override;
  CC5EdgeTess* GetEdge(int i) const override;
  CC5PointTess* GetPoint(int i) const override;
  bool GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const override;
  int GetGraphicAttributes(CC5GraphicAttributeSet** set) const override;
  int GetMaterial(CC5MaterialInheritance** material, int* mode) const override;
  int GetFeatureIndex(int* index) const override;
  // Body data.
  bool GetTotalVertexCount(int* count) const override;
  // Fixed by the class and not worked out from the geometry: 0 for a surfacic rep, 1 for custom
  // and wire reps.
  int IsOpenBody() const override { return 0; }
  float* GetVertex(int i) const override;
  float* GetNormal(int i) const override;
  // Hands out the held pointer itself, which the rep goes on using, so the caller must not delete
  // it. It is null while no sphere is stored.
  CC5BoundingSphere* GetBoundingSphere() const override { return m_parts.m_sphere; }
  CC5MaterialInheritance* GetMaterial() const override;
  void GetMatrix(float matrix[16]) const override;
  int GetBodyName(char** name) const override;
  int GetLayers(int* count, int** layers) const override;

  // The macro's inline bodies need a member named exactly m_parts. SetBoundingSphere, SetMaterial,
  // SetMatrix, AppendEdge and AppendPoint are only declared by it, so a class that uses the macro
  // also needs its own definitions of them in a source file.
  CATV5_CGR_BODY_REP_SETTERS
  // Takes over the arrays (CC5AllocateLargeArray, 3 floats per vertex or
  // normal; released with CC5FreeLarge).
  void SetVertices(int count, float* vertices);
  // The normal count is kept apart from the vertex count, so a normal index has to be checked
  // against GetNormalCount and not against GetVertexCount.
  void SetNormals(int count, float* normals);
  // Takes over count (vertex count) arrays of dimension floats and their array (new[]).
  void SetTextureCoordinates(std::uint8_t dimension, float** coordinates);
  int AppendFace(CC5FaceGPInside* face);
  int AppendExtraVertex(float* vertex);
  void SetGraphicAttributes(CC5GraphicAttributeSet* set);
  void SetPartBody(int flag) { m_partBody = flag; }
  int IsPartBody() const { return m_partBody; }
  void SetSectionOrder(const char order[3]);
  const char* GetSectionOrder() const { return m_sectionOrder; }
  void SetDetailOffset(std::uint32_t offset) { m_detailOffset = offset; }
  std::uint32_t GetDetailOffset() const { return m_detailOffset; }
  void SetIndexWidth(std::uint8_t width) { m_parts.m_indexWidth = width; }
  std::uint8_t GetIndexWidth() const { return m_parts.m_indexWidth; }
  // Entries of a sectioned body's compact face list (its detail record skips as many).
  void SetCompactFaceCount(std::uint32_t count) { m_compactFaceCount = count; }
  std::uint32_t GetCompactFaceCount() const { return m_compactFaceCount; }

private:
  // As the first member it is destroyed last, after the destructor body and the members below, so
  // its elements still exist while that body runs.
  CgrBodyRepParts m_parts;
  std::uint32_t m_compactFaceCount = 0;
  int m_vertexCount = 0;
  int m_normalCount = 0;
  int m_partBody = 0;
  // One flat array: vertex i starts at float 3 * i, so vertex 2 takes floats 6 to 8. m_normals is
  // laid out the same way.
  float* m_vertices = nullptr;
  float* m_normals = nullptr;
  std::uint8_t m_textureDimension = 0;
  // Has no count of its own. There is one array per vertex, so m_vertexCount tells how many there
  // are, and changing that count without new coordinates would put the two out of step.
  float** m_textureCoordinates = nullptr;
  // Three plain characters with no room for a terminating zero, so a user of GetSectionOrder must
  // read exactly three and not treat them as a C string.
  char m_sectionOrder[3] = {0, 0, 0};
  std::uint32_t m_detailOffset = 0;
  CC5GraphicAttributeSet* m_attributes = nullptr;
};

// A body whose faces bring the geometry. It has no setter for vertices or normals; the body-level
// vertex and normal queries speak for the first face, so their counts must not be taken as sizes
// for the other faces.
class CC5CustomRepInside : public CC5CustomRep, public CC5CGRBodyData {
public:
  explicit CC5CustomRepInside(CC5PartInside* owner);
  ~CC5CustomRepInside() override;
  CC5CustomRepInside(const CC5CustomRepInside&) = delete;
  CC5CustomRepInside& operator=(const CC5CustomRepInside&) = delete;

  int GetRepType() const override { return kCgrCustomRep; }
  int GetLayer(int* layer) const override;
  int GetBoundingSphere(CC5BoundingSphere** sphere) const override;
  int GetFaceCount() const override { return static_cast<int>(m_parts.m_faces.size()); }
  int GetEdgeCount() const override { return static_cast<int>(m_parts.m_edges.size()); }
  int GetPointCount() const override { return static_cast<int>(m_parts.m_points.size()); }
  CC5FaceTess* GetFace(int i) const override;
  CC5EdgeTess* GetEdge(int i) const override;
  CC5PointTess* GetPoint(int i) const override;
  int GetElementId() const override { return m_parts.m_elementId; }
  int GetFeatureIndex(int* index) const override;
  // Body data: vertices and normals borrowed from the first face.
  int GetVertexCount() const override;
  bool GetTotalVertexCount(int* count) const override;
  int GetNormalCount() const override;
  int IsOpenBody() const override { return 1; }
  float* GetVertex(int i) const override;
  float* GetNormal(int i) const override;
  CC5BoundingSphere* GetBoundingSphere() const override { return m_parts.m_sphere; }
  void GetMatrix(float matrix[16]) const override;
  int GetBodyName(char** name) const override;
  int GetLayers(int* count, int** layers) const override;

  CATV5_CGR_BODY_REP_SETTERS
  int AppendFace(CC5FaceGPInside* face);
  int AppendExtraVertex(float* vertex);
  void SetGraphicAttributes(CC5GraphicAttributeSet* set);
  // The cast to unsigned 16 bits prevents sign extension: layer -1 is stored as 65535
  // (0x0000FFFF), not as 0xFFFFFFFF. Whatever SetLayerWord had put in the upper half is lost.
  void SetLayer(std::int16_t layer) { m_parts.m_layerWord = static_cast<std::uint16_t>(layer); }
  void SetIndexWidth(std::uint8_t width) { m_parts.m_indexWidth = width; }
  std::uint8_t GetIndexWidth() const { return m_parts.m_indexWidth; }
  // Whether the borrowed geometry was looked up.
  bool IsGeometryShared() const { return m_shared != 0; }

private:
  // Const so that the const getters can use it, which is why the fields it fills are mutable. The
  // arrays still belong to the face: they last no longer than it does and must not be freed
  // through this class.
  void Borrow() const;

  CgrBodyRepParts m_parts;
  CC5GraphicAttributeSet* m_attributes = nullptr;
  mutable int m_vertexCount = 0;
  mutable int m_normalCount = 0;
  mutable float* m_vertices = nullptr;
  mutable float* m_normals = nullptr;
  // Kept beside the pointers because null pointers and zero counts can also be the outcome of a
  // lookup; this tells "not looked up yet" from "nothing there".
  mutable std::uint8_t m_shared = 0;
};

// Edges and points only: there is no way to append a face, so the face list in m_parts stays
// empty, and no normals are kept.
class CC5WireRepInside : public CC5WireRep, public CC5CGRBodyData {
public:
  explicit CC5WireRepInside(CC5PartInside* owner);
  ~CC5WireRepInside() override;
  CC5WireRepInside(const CC5WireRepInside&) = delete;
  CC5WireRepInside& operator=(const CC5WireRepInside&) = delete;

  int GetRepType() const override { return kCgrWireRep; }
  int GetLayer(int* layer) const override;
  int GetBoundingSphere(CC5BoundingSphere** sphere) const override;
  int GetEdgeCount() const override { return static_cast<int>(m_parts.m_edges.size()); }
  int GetPointCount() const override { return static_cast<int>(m_parts.m_points.size()); }
  CC5EdgeTess* GetEdge(int i) const override;
  int GetElementId() const override { return m_parts.m_elementId; }
  CC5PointTess* GetPoint(int i) const override;
  int GetFeatureIndex(int* index) const override;
  // Body data.
  bool GetTotalVertexCount(int* count) const override;
  int IsOpenBody() const override { return 1; }
  float* GetVertex(int i) const override;
  CC5BoundingSphere* GetBoundingSphere() const override { return m_parts.m_sphere; }
  void GetMatrix(float matrix[16]) const override;
  int GetBodyName(char** name) const override;
  int GetLayers(int* count, int** layers) const override;

  CATV5_CGR_BODY_REP_SETTERS
  // Takes over the vertex (new[] of 3): -1 for null, else 1.
  int AppendVertex(float* vertex);
  void SetPointAttributes(CC5GraphicAttributeSet* set);
  CC5GraphicAttributeSet* GetPointAttributes() const { return m_pointAttributes; }
  void SetLayer(std::int16_t layer) { m_parts.m_layerWord = static_cast<std::uint16_t>(layer); }

private:
  CgrBodyRepParts m_parts;
  // Each entry is a separate allocation of three floats, so vertex i is m_vertices[i]. Unlike the
  // surfacic rep's array, neighbouring vertices are not adjacent in memory and cannot be read as
  // one block.
  std::vector<float*> m_vertices;
  CC5GraphicAttributeSet* m_pointAttributes = nullptr;
};
