/*
 * Implements the surfacic, custom and wire body reps over a shared block of parts that holds
 * faces, edges, points, attribute sets, sphere and material. Set and Append methods keep the
 * pointers they are given, the destructors free what is owned, and getters lend pointers into the
 * rep. A surfacic rep has its own packed vertex and normal arrays, a custom rep borrows those of
 * its first face at the first query, and a wire rep holds one allocation per vertex. In surfacic
 * and custom reps, extra vertices are numbered after the packed ones. Faces must therefore be in
 * place before a custom rep is queried.
 */
#include "reader/cgr/C5BodyRepsInside.h"

#include <cstdlib>
#include <cstring>

#include "core/util/CC5LargeArray.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Longest parent chain a layer walk follows.
constexpr int kMaxParentChain = 1 << 16;

// A null stored in the list looks the same to the caller as an index out of range.
template <typename T>
T* At(const std::vector<T*>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : nullptr;
}

// Data without an owning part counts as stand-alone. An owner, when given, must have a file
// context.
bool StandAlone(const CC5PartInside* owner) {
  return owner == nullptr || owner->GetFileContext()->DocumentType == kCC5CgrFileDocument;
}

// GetFeatureIndex of the three reps: 0 for a stand-alone CGR file; 4 while
// the part's feature interpretation, which finds the element's group, is not
// part of this reader.
int FeatureIndex(const CC5PartInside* owner, int* index) {
  (void)index;
  // The index is not written in either case, so callers must go by the result.
  return StandAlone(owner) ? 0 : 4;
}

// GetBodyName of the three reps: 2 for data of no part document, 4 without an
// element id; the feature that produced the element would come from the
// part's B-rep block, which this reader does not hold yet: 0.
int BodyName(const CC5PartInside* owner, int elementId, char** name) {
  if (name != nullptr) *name = nullptr;
  if (owner == nullptr || owner->GetFileContext()->DocumentType != kCC5PartDocument) return 2;
  // Custom and wire reps start with element id -1, which passes this test; only 0 counts as no id.
  if (elementId == 0) return 4;
  return 0;
}

// Collects the layers from the rep upwards, nearest first. A rep on layer 3 whose parent has none
// and whose grandparent is on 7 gives {3, 7}, count 2 and result 1. No layer at all gives 24, a
// failed allocation 0. The array comes from calloc, so the caller releases it with free.
int Layers(const CC5Rep* rep, int* count, int** layers) {
  if (count != nullptr) *count = 0;
  if (layers != nullptr) *layers = nullptr;
  std::vector<int> found;
  // The step limit of 65536 ends the walk even if the parent links form a loop.
  for (int steps = 0; rep != nullptr && steps < kMaxParentChain; ++steps, rep = CgrParentOf(rep)) {
    // Reset for each rep, so that a layer found further down is not counted again if GetLayer
    // writes nothing.
    int layer = -1;
    rep->GetLayer(&layer);
    if (layer != -1) found.push_back(layer);
  }
  if (found.empty()) return 24;
  auto* array = static_cast<int*>(std::calloc(found.size(), sizeof(int)));
  if (array == nullptr) return 0;
  std::memcpy(array, found.data(), found.size() * sizeof(int));
  if (count != nullptr) *count = static_cast<int>(found.size());
  // Without a taker for the array it is freed here; the count has still been delivered.
  if (layers != nullptr)
    *layers = array;
  else
    std::free(array);
  return 1;
}

// Without a sphere the caller's pointer is left untouched, so the result must be checked first.
int SphereOut(CC5CgrBoundingSphereInside* sphere, CC5BoundingSphere** out) {
  if (sphere == nullptr) return 0;
  if (out != nullptr) *out = sphere;
  return 1;
}

}  // namespace

// The type tag picks the class and dynamic_cast confirms it. A rep whose tag and class disagree
// gives null instead of being read as the wrong class.
CC5GraphicAttributeSet* CgrRepAttributeAt(const CC5Rep* rep, unsigned index) {
  if (rep == nullptr) return nullptr;
  switch (rep->GetRepType()) {
    case kCgrSurfacicRep:
      if (const auto* s = dynamic_cast<const CC5SurfacicRepInside*>(rep)) return s->AttributeAt(index);
      break;
    case kCgrCustomRep:
      if (const auto* c = dynamic_cast<const CC5CustomRepInside*>(rep)) return c->AttributeAt(index);
      break;
    case kCgrWireRep:
      if (const auto* w = dynamic_cast<const CC5WireRepInside*>(rep)) return w->AttributeAt(index);
      break;
    default:
      break;
  }
  return nullptr;
}

// Only surfacic and custom reps have an index width; wire reps and other types give 0.
int CgrRepIndexWidth(const CC5Rep* rep) {
  if (rep == nullptr) return 0;
  if (rep->GetRepType() == kCgrSurfacicRep)
    if (const auto* s = dynamic_cast<const CC5SurfacicRepInside*>(rep)) return s->GetIndexWidth();
  if (rep->GetRepType() == kCgrCustomRep)
    if (const auto* c = dynamic_cast<const CC5CustomRepInside*>(rep)) return c->GetIndexWidth();
  return 0;
}

// --- Body data defaults ---

bool CC5CGRBodyData::GetTotalVertexCount(int*) const { return false; }
int CC5CGRBodyData::GetFeatureIndex(int*) const { return 0; }
float* CC5CGRBodyData::GetVertex(int) const { return nullptr; }
float* CC5CGRBodyData::GetNormal(int) const { return nullptr; }
CC5FaceTess* CC5CGRBodyData::GetFace(int) const { return nullptr; }
CC5EdgeTess* CC5CGRBodyData::GetEdge(int) const { return nullptr; }
CC5PointTess* CC5CGRBodyData::GetPoint(int) const { return nullptr; }
void CC5CGRBodyData::GetMatrix(float matrix[16]) const {
  if (matrix != nullptr) std::memcpy(matrix, kIdentity, sizeof kIdentity);
}
bool CC5CGRBodyData::GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const {
  if (dimension != nullptr) *dimension = 0;
  if (coordinates != nullptr) *coordinates = nullptr;
  return false;
}
int CC5CGRBodyData::GetBodyName(char** name) const {
  if (name != nullptr) *name = nullptr;
  return 0;
}
// The default reports count -1 with result 0, whereas Layers reports count 0 with result 24 when
// it finds no layer.
int CC5CGRBodyData::GetLayers(int* count, int** layers) const {
  if (count != nullptr) *count = -1;
  if (layers != nullptr) *layers = nullptr;
  return 0;
}

// --- Shared parts ---

CgrBodyRepParts::~CgrBodyRepParts() {
  // Only a private material is owned here. The kind is asked of the object itself, so a material
  // of another kind must still exist when the rep is destroyed.
  if (m_material != nullptr && m_material->GetInternalKind() == kCgrPrivateMaterial) delete m_material;
  m_material = nullptr;
  delete m_sphere;
  m_sphere = nullptr;
  for (CC5GraphicAttributeSet*& set : m_attributeList) {
    delete set;
    set = nullptr;
  }
  // Extra vertices must come from new[], whereas faces, edges and points below must come from
  // plain new.
  for (float*& v : m_extraVertices) {
    delete[] v;
    v = nullptr;
  }
  // Clearing a slot does not clear a second slot with the same pointer, so an object may be
  // appended only once, and to one rep only.
  for (CC5FaceGPInside*& f : m_faces) {
    delete f;
    f = nullptr;
  }
  for (CC5EdgeGPInside*& e : m_edges) {
    delete e;
    e = nullptr;
  }
  for (CC5PointGPInside*& p : m_points) {
    delete p;
    p = nullptr;
  }
}

// Adds a set unless one with equal flags is listed, and returns its index, or -1 for null. With
// flags {A, B} listed, a new set with flags B is deleted, the caller's pointer becomes null and 1
// is returned. The caller must go on with the index, not with a pointer it kept.
int CgrBodyRepParts::AddAttributeSet(CC5GraphicAttributeSet** set) {
  if (set == nullptr || *set == nullptr) return -1;
  const std::uint32_t first = (*set)->GetFlags();
  for (std::size_t i = 0; i < m_attributeList.size(); ++i) {
    // The identity test keeps a set that is already listed from being deleted as its own
    // duplicate; the test further down returns its index instead.
    if (m_attributeList[i] != nullptr && m_attributeList[i] != *set && m_attributeList[i]->GetFlags() == first) {
      delete *set;
      *set = nullptr;
      return static_cast<int>(i);
    }
    if (m_attributeList[i] == *set) return static_cast<int>(i);
  }
  m_attributeList.push_back(*set);
  return static_cast<int>(m_attributeList.size() - 1);
}

// The 8-bit index reaches only the first 256 sets; AttributeAt takes a wider one.
int CgrBodyRepParts::GetAttributeSet(std::uint8_t index, CC5GraphicAttributeSet** set) const {
  CC5GraphicAttributeSet* found = AttributeAt(index);
  if (set != nullptr) *set = found;
  return found != nullptr ? 1 : 0;
}

CC5GraphicAttributeSet* CgrBodyRepParts::AttributeAt(unsigned index) const {
  return index < m_attributeList.size() ? m_attributeList[index] : nullptr;
}

// Defines the members that are the same in the three reps; a class using it needs an m_parts
// member. A null sphere is refused with -1 and the held one stays, while a null material drops the
// held one. Setting the object already held does not free it. GetLayers passes the rep itself
// instead of m_parts, because the walk follows its parents.
#define CATV5_CGR_BODY_REP_COMMON(Class)                                                       \
  int Class::SetBoundingSphere(CC5CgrBoundingSphereInside* sphere) {                           \
    if (sphere == nullptr) return -1;                                                          \
    if (m_parts.m_sphere != sphere) delete m_parts.m_sphere;                                   \
    m_parts.m_sphere = sphere;                                                                 \
    return 1;                                                                                  \
  }                                                                                            \
  void Class::SetMaterial(CC5CgrMaterialInheritanceInside* material) {                         \
    CC5CgrMaterialInheritanceInside*& held = m_parts.m_material;                               \
    if (held != nullptr && held != material && held->GetInternalKind() == kCgrPrivateMaterial) \
      delete held;                                                                             \
    held = material;                                                                           \
  }                                                                                            \
  void Class::SetMatrix(const float matrix[16]) {                                              \
    if (matrix != nullptr) std::memcpy(m_parts.m_placement, matrix, sizeof m_parts.m_placement); \
  }                                                                                            \
  int Class::AppendEdge(CC5EdgeGPInside* edge) {                                               \
    if (edge == nullptr) return -1;                                                            \
    m_parts.m_edges.push_back(edge);                                                           \
    return 1;                                                                                  \
  }                                                                                            \
  int Class::AppendPoint(CC5PointGPInside* point) {                                            \
    if (point == nullptr) return -1;                                                           \
    m_parts.m_points.push_back(point);                                                         \
    return 1;                                                                                  \
  }                                                                                            \
  int Class::GetBoundingSphere(CC5BoundingSphere** sphere) const { return SphereOut(m_parts.m_sphere, sphere); } \
  void Class::GetMatrix(float matrix[16]) const {                                              \
    if (matrix != nullptr) std::memcpy(matrix, m_parts.m_placement, sizeof m_parts.m_placement); \
  }                                                                                            \
  int Class::GetFeatureIndex(int* index) const { return FeatureIndex(m_parts.m_owner, index); } \
  int Class::GetBodyName(char** name) const { return BodyName(m_parts.m_owner, m_parts.m_elementId, name); } \
  int Class::GetLayers(int* count, int** layers) const { return Layers(this, count, layers); } \
  CC5EdgeTess* Class::GetEdge(int i) const { return At(m_parts.m_edges, i); }                  \
  CC5PointTess* Class::GetPoint(int i) const { return At(m_parts.m_points, i); }

CATV5_CGR_BODY_REP_COMMON(CC5SurfacicRepInside)
CATV5_CGR_BODY_REP_COMMON(CC5CustomRepInside)
CATV5_CGR_BODY_REP_COMMON(CC5WireRepInside)

#undef CATV5_CGR_BODY_REP_COMMON

// --- Surfacic rep ---

CC5SurfacicRepInside::CC5SurfacicRepInside(CC5PartInside* owner) : m_parts(owner) {}

// The shared parts are released after this body, by the destructor of m_parts.
CC5SurfacicRepInside::~CC5SurfacicRepInside() {
  delete m_attributes;
  m_attributes = nullptr;
  if (m_textureCoordinates != nullptr) {
    // There is one coordinate array per vertex, so m_vertexCount must still be the count they were
    // made for.
    for (int i = 0; i < m_vertexCount; ++i) delete[] m_textureCoordinates[i];
    delete[] m_textureCoordinates;
    m_textureCoordinates = nullptr;
  }
  // Vertices and normals belong to the large-array allocator and must not be released with
  // delete[].
  CC5FreeLarge(m_vertices);
  m_vertices = nullptr;
  CC5FreeLarge(m_normals);
  m_normals = nullptr;
}

int CC5SurfacicRepInside::GetLayer(int* layer) const {
  if (layer != nullptr) *layer = CgrLayerOfPackedWord(m_parts.m_layerWord);
  return 1;
}

// Reaches the packed vertices only; extra ones need the overload taking an int. Vertex 2 starts at
// float 6, and the index is widened before the multiplication so that 3 * index cannot overflow an
// int.
int CC5SurfacicRepInside::GetVertex(const int* index, float** vertex) const {
  if (index == nullptr || *index < 0 || *index >= m_vertexCount || m_vertices == nullptr) return 0;
  if (vertex != nullptr) *vertex = m_vertices + 3 * static_cast<std::size_t>(*index);
  return 1;
}

int CC5SurfacicRepInside::GetNormal(const int* index, float** normal) const {
  if (index == nullptr || *index < 0 || *index >= m_normalCount || m_normals == nullptr) return 0;
  if (normal != nullptr) *normal = m_normals + 3 * static_cast<std::size_t>(*index);
  return 1;
}

CC5FaceTess* CC5SurfacicRepInside::GetFace(int i) const { return At(m_parts.m_faces, i); }

// A dimension outside 1 to 3 or a missing array gives dimension 0 and null together, so callers
// never see one without the other.
bool CC5SurfacicRepInside::GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const {
  const bool valid = m_textureDimension >= 1 && m_textureDimension <= 3 && m_textureCoordinates != nullptr;
  if (dimension != nullptr) *dimension = valid ? m_textureDimension : 0;
  if (coordinates != nullptr) *coordinates = valid ? m_textureCoordinates : nullptr;
  return valid;
}

// The result is 1 even when no attributes are set, so the returned pointer needs its own null
// check.
int CC5SurfacicRepInside::GetGraphicAttributes(CC5GraphicAttributeSet** set) const {
  if (set != nullptr) *set = m_attributes;
  return 1;
}

// Without a material both outputs keep their old values and the result is 0.
int CC5SurfacicRepInside::GetMaterial(CC5MaterialInheritance** material, int* mode) const {
  if (m_parts.m_material == nullptr) return 0;
  if (material != nullptr) *material = m_parts.m_material;
  if (mode != nullptr) *mode = m_parts.m_material->GetInheritanceMode();
  return 1;
}

CC5MaterialInheritance* CC5SurfacicRepInside::GetMaterial() const { return m_parts.m_material; }

bool CC5SurfacicRepInside::GetTotalVertexCount(int* count) const {
  if (count != nullptr) *count = m_vertexCount + static_cast<int>(m_parts.m_extraVertices.size());
  return true;
}

float* CC5SurfacicRepInside::GetVertex(int i) const {
  if (i >= 0 && i < m_vertexCount && m_vertices != nullptr) return m_vertices + 3 * static_cast<std::size_t>(i);
  // With 10 packed vertices, index 12 is extra vertex 2. A negative index gives null.
  return i >= m_vertexCount ? At(m_parts.m_extraVertices, i - m_vertexCount) : nullptr;
}

// Extra vertices have no normals here: an index from m_normalCount on gives null.
float* CC5SurfacicRepInside::GetNormal(int i) const {
  const int index = i;
  float* normal = nullptr;
  return GetNormal(&index, &normal) == 1 ? normal : nullptr;
}

// Takes over the array and frees the previous one. Texture coordinates are freed by m_vertexCount,
// so set the vertices first and keep their count while coordinates are held.
void CC5SurfacicRepInside::SetVertices(int count, float* vertices) {
  if (m_vertices != vertices) CC5FreeLarge(m_vertices);
  m_vertices = vertices;
  m_vertexCount = vertices != nullptr && count > 0 ? count : 0;
}

void CC5SurfacicRepInside::SetNormals(int count, float* normals) {
  if (m_normals != normals) CC5FreeLarge(m_normals);
  m_normals = normals;
  m_normalCount = normals != nullptr && count > 0 ? count : 0;
}

// The dimension is stored unchecked; GetTextureCoordinates hides an unusable one, yet the arrays
// are still owned and freed.
void CC5SurfacicRepInside::SetTextureCoordinates(std::uint8_t dimension, float** coordinates) {
  if (m_textureCoordinates != nullptr && m_textureCoordinates != coordinates) {
    for (int i = 0; i < m_vertexCount; ++i) delete[] m_textureCoordinates[i];
    delete[] m_textureCoordinates;
  }
  m_textureDimension = dimension;
  m_textureCoordinates = coordinates;
}

int CC5SurfacicRepInside::AppendFace(CC5FaceGPInside* face) {
  if (face == nullptr) return -1;
  m_parts.m_faces.push_back(face);
  return 1;
}

// The first extra vertex gets index m_vertexCount, so its number shifts if SetVertices later
// changes the count.
int CC5SurfacicRepInside::AppendExtraVertex(float* vertex) {
  if (vertex == nullptr) return -1;
  m_parts.m_extraVertices.push_back(vertex);
  return 1;
}

// The set is deleted separately from the shared list, so it must not be one that was handed to
// AddAttributeSet.
void CC5SurfacicRepInside::SetGraphicAttributes(CC5GraphicAttributeSet* set) {
  if (m_attributes != set) delete m_attributes;
  m_attributes = set;
}

// Copies exactly three characters; no terminator is needed or added.
void CC5SurfacicRepInside::SetSectionOrder(const char order[3]) {
  if (order != nullptr) std::memcpy(m_sectionOrder, order, 3);
}

// --- Custom rep ---

CC5CustomRepInside::CC5CustomRepInside(CC5PartInside* owner) : m_parts(owner) { m_parts.m_elementId = -1; }

// The vertex and normal arrays are not freed here because they belong to the first face, which
// goes with m_parts.
CC5CustomRepInside::~CC5CustomRepInside() { delete m_attributes; }

int CC5CustomRepInside::GetLayer(int* layer) const {
  // Only the low 16 bits count, read as a signed number: 0x1FFFF gives 0xFFFF, that is -1, before
  // CgrReportedLayer sees it.
  if (layer != nullptr) *layer = CgrReportedLayer(static_cast<std::int16_t>(m_parts.m_layerWord & 0xFFFF));
  return 1;
}

CC5FaceTess* CC5CustomRepInside::GetFace(int i) const { return At(m_parts.m_faces, i); }

// Takes the vertex and normal arrays of the first face, once and on demand. The rep and that face
// then share them, so the face must keep its arrays as long as the rep is queried.
void CC5CustomRepInside::Borrow() const {
  if (m_shared != 0) return;
  // Set before the search, so a query made while there is no face fixes the counts as they are; a
  // face appended later is not looked at.
  m_shared = 1;
  const CC5FaceGPInside* first = At(m_parts.m_faces, 0);
  if (first == nullptr || first->HasOwnVertices() == 0) return;
  int count = 0;
  float* vertices = nullptr;
  if (first->GetOwnVertices(&count, &vertices) == 1) {
    m_vertexCount = count;
    m_vertices = vertices;
  }
  float* normals = nullptr;
  // The count variable is reused, which is why the vertex count had to be stored before this call.
  if (first->GetOwnNormals(&count, &normals) == 1) {
    m_normalCount = count;
    m_normals = normals;
  }
}

int CC5CustomRepInside::GetVertexCount() const {
  Borrow();
  return m_vertexCount;
}

bool CC5CustomRepInside::GetTotalVertexCount(int* count) const {
  Borrow();
  if (count != nullptr) *count = m_vertexCount + static_cast<int>(m_parts.m_extraVertices.size());
  return true;
}

int CC5CustomRepInside::GetNormalCount() const {
  Borrow();
  return m_normalCount;
}

float* CC5CustomRepInside::GetVertex(int i) const {
  // Must come before the range tests: with the count not yet borrowed, index 0 could be taken for
  // extra vertex 0.
  Borrow();
  if (i >= 0 && i < m_vertexCount && m_vertices != nullptr) return m_vertices + 3 * static_cast<std::size_t>(i);
  return i >= m_vertexCount ? At(m_parts.m_extraVertices, i - m_vertexCount) : nullptr;
}

float* CC5CustomRepInside::GetNormal(int i) const {
  Borrow();
  return i >= 0 && i < m_normalCount && m_normals != nullptr ? m_normals + 3 * static_cast<std::size_t>(i) : nullptr;
}

// The first face supplies the rep's vertices and normals, so append it before asking for a count,
// vertex or normal.
int CC5CustomRepInside::AppendFace(CC5FaceGPInside* face) {
  if (face == nullptr) return -1;
  m_parts.m_faces.push_back(face);
  return 1;
}

int CC5CustomRepInside::AppendExtraVertex(float* vertex) {
  if (vertex == nullptr) return -1;
  m_parts.m_extraVertices.push_back(vertex);
  return 1;
}

void CC5CustomRepInside::SetGraphicAttributes(CC5GraphicAttributeSet* set) {
  if (m_attributes != set) delete m_attributes;
  m_attributes = set;
}

// --- Wire rep ---

CC5WireRepInside::CC5WireRepInside(CC5PartInside* owner) : m_parts(owner) { m_parts.m_elementId = -1; }

// Vertices are separate new[] allocations, unlike the single packed array of a surfacic rep.
CC5WireRepInside::~CC5WireRepInside() {
  delete m_pointAttributes;
  m_pointAttributes = nullptr;
  for (float*& v : m_vertices) {
    delete[] v;
    v = nullptr;
  }
}

int CC5WireRepInside::GetLayer(int* layer) const {
  if (layer != nullptr) *layer = CgrReportedLayer(static_cast<std::int16_t>(m_parts.m_layerWord & 0xFFFF));
  return 1;
}

// Counts the wire's own list alone; the extra vertices of the shared parts are not included.
bool CC5WireRepInside::GetTotalVertexCount(int* count) const {
  if (count != nullptr) *count = static_cast<int>(m_vertices.size());
  return true;
}

float* CC5WireRepInside::GetVertex(int i) const { return At(m_vertices, i); }

// A vertex's index is its place in the order of appending; a refused null takes up no index.
int CC5WireRepInside::AppendVertex(float* vertex) {
  if (vertex == nullptr) return -1;
  m_vertices.push_back(vertex);
  return 1;
}

// Passing the held set again keeps it, and passing null deletes it and leaves the points without
// attributes.
void CC5WireRepInside::SetPointAttributes(CC5GraphicAttributeSet* set) {
  if (m_pointAttributes != set) delete m_pointAttributes;
  m_pointAttributes = set;
}
