/*
 * Holds the triangles, strips, fans, edges, points, normals, bounding data and colours of
 * tessellated geometry and hands them out through bounds-checked getters. Setters that receive a
 * pointer to a heap array or object take ownership of it and free what they replace, while
 * coordinates and plane vectors are copied in. Getters mostly lend pointers to internal storage,
 * so these stay valid only until the next matching setter or the destructor. Colours are resolved
 * on request by ColourOf from an attribute set, which belongs to the primitive itself or is looked
 * up in its rep by index.
 */
#include "reader/cgr/C5CgrPrimitivesInside.h"

#include <cstring>

#include "core/util/CC5LargeArray.h"

#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

// A null set leaves rgb as it was, so callers must pass a buffer that already holds usable values.
void ColourOf(const CC5GraphicAttributeSet* set, int rgb[3]) {
  if (set != nullptr) set->GetColor(rgb, nullptr);
}

int* NewZeroColour() { return new int[3]{0, 0, 0}; }

}  // namespace

// --- Bounding primitive ---

CC53DBoundingGeomPrimInside::~CC53DBoundingGeomPrimInside() {
  delete[] m_a;
  delete[] m_b;
  delete[] m_c;
  m_a = m_b = m_c = nullptr;
}

// Reports whether the vector has been set. The output is written even when it is null, so callers
// may test either one.
bool CC53DBoundingGeomPrimInside::Get(float* v, float** out) {
  if (out != nullptr) *out = v;
  return v != nullptr;
}

// Takes the member pointer by reference so that it can free and replace it in place. A null
// argument keeps the current vector, unlike the face setters below, where null clears the stored
// data. Passing the array already held is harmless because it is not freed first.
void CC53DBoundingGeomPrimInside::Set(float*& v, float* given) {
  if (given == nullptr) return;
  if (v != given) delete[] v;
  v = given;
}

// There is no unset state for the scalar, so this succeeds even when value is null.
bool CC53DBoundingGeomPrimInside::GetScalar(float* value) const {
  if (value != nullptr) *value = m_scalar;
  return true;
}

// --- Face ---

CC5FaceGPInside::CC5FaceGPInside(CC5PartInside* owner) : m_owner(owner) {}

CC5FaceGPInside::~CC5FaceGPInside() {
  CC5FreeLarge(m_ownVertices);
  CC5FreeLarge(m_ownNormals);
  delete[] m_faceNormal;
  CC5FreeLarge(m_triangles);
  CC5FreeLarge(m_strips);
  delete[] m_stripLengths;
  CC5FreeLarge(m_fans);
  delete[] m_fanLengths;
  delete m_bounding;
  delete m_attributes;
  m_ownVertices = m_ownNormals = m_faceNormal = nullptr;
  m_triangles = m_strips = m_fans = nullptr;
  m_stripLengths = m_fanLengths = nullptr;
  m_bounding = nullptr;
  m_attributes = nullptr;
}

// Refills the face's own buffer on each call, so the caller must not free the result and should
// copy it to keep an earlier colour. Without attributes the colour comes from a
// default-constructed set.
int* CC5FaceGPInside::GetColor() {
  if (m_attributes != nullptr) {
    ColourOf(m_attributes, m_color);
  } else {
    const CC5GraphicAttributeSet fallback;
    ColourOf(&fallback, m_color);
  }
  return m_color;
}

// Reads the i-th little-endian index from a byte array whose entry width is set by the rep. With
// width 2 and i = 3 it starts at byte 6, and the bytes 0x34, 0x12 give 0x1234, or 4660. It does
// not know the array's length, so callers must check i first.
int CC5FaceGPInside::PackedIndex(const std::uint8_t* packed, int i) const {
  const int width = CgrRepIndexWidth(m_rep);
  if (width > 4 || packed == nullptr) return -1;
  std::uint32_t value = 0;
  const std::uint8_t* p = packed + static_cast<std::size_t>(width) * static_cast<std::size_t>(i);
  // Assembling byte by byte avoids unaligned reads and gives the same result on any host byte
  // order.
  for (int b = 0; b < width; ++b) value |= std::uint32_t{p[b]} << (8 * b);
  return static_cast<int>(value);
}

int CC5FaceGPInside::GetTriangleIndex(int i) const {
  // The count is in triangles and i is in corners, so 2 triangles allow i from 0 to 5. The product
  // is taken in 64 bits because three times a count above 715827882 would overflow an int.
  if (i < 0 || std::int64_t{i} >= 3 * std::int64_t{m_triangleCount}) return -1;
  return PackedIndex(m_triangles, i);
}

int CC5FaceGPInside::GetStripLength(int i) const {
  return i >= 0 && i < m_stripCount && m_stripLengths != nullptr ? m_stripLengths[i] : -1;
}

int CC5FaceGPInside::GetStripIndex(int i) const {
  if (i < 0 || i >= m_stripIndexCount) return -1;
  return PackedIndex(m_strips, i);
}

int CC5FaceGPInside::GetFanLength(int i) const {
  return i >= 0 && i < m_fanCount && m_fanLengths != nullptr ? m_fanLengths[i] : -1;
}

int CC5FaceGPInside::GetFanIndex(int i) const {
  if (i < 0 || i >= m_fanIndexCount) return -1;
  return PackedIndex(m_fans, i);
}

float* CC5FaceGPInside::GetBoundingVectorA() const { return m_bounding != nullptr ? m_bounding->VectorA() : nullptr; }
float* CC5FaceGPInside::GetBoundingVectorB() const { return m_bounding != nullptr ? m_bounding->VectorB() : nullptr; }
float* CC5FaceGPInside::GetBoundingVectorC() const { return m_bounding != nullptr ? m_bounding->VectorC() : nullptr; }
float CC5FaceGPInside::GetBoundingScalar() const { return m_bounding != nullptr ? m_bounding->Scalar() : 0.0f; }

int CC5FaceGPInside::GetTransparency() const {
  const CC5GraphicAttributeSet fallback;
  // The fallback is declared outside the choice so that it is still alive when set is used below.
  const CC5GraphicAttributeSet* set = m_attributes != nullptr ? m_attributes : &fallback;
  int transparency = 0;
  set->GetColor(nullptr, &transparency);
  return transparency;
}

// On a return of 0 the outputs are left untouched, so callers must test the result before reading
// them.
int CC5FaceGPInside::GetOwnVertices(int* count, float** vertices) const {
  if (m_ownVertexCount < 1 || m_ownVertices == nullptr) return 0;
  if (count != nullptr) *count = m_ownVertexCount;
  if (vertices != nullptr) *vertices = m_ownVertices;
  return 1;
}

int CC5FaceGPInside::GetOwnNormals(int* count, float** normals) const {
  if (m_ownNormalCount < 1) return 0;
  if (count != nullptr) *count = m_ownNormalCount;
  if (normals != nullptr) *normals = m_ownNormals;
  return 1;
}

int CC5FaceGPInside::GetFeatureColor(int color[3]) const {
  if (m_owner == nullptr || m_owner->GetFileContext()->DocumentType == kCC5CgrFileDocument) {
    if (color != nullptr) color[0] = color[1] = color[2] = 0;
    return 0;
  }
  // The part's feature interpretation, which finds the face entity, is not
  // part of this reader yet.
  return 0;
}

void CC5FaceGPInside::SetTriangles(std::uint8_t* indices, int count) {
  if (m_triangles != indices) CC5FreeLarge(m_triangles);
  m_triangles = indices;
  m_triangleCount = indices != nullptr && count > 0 ? count : 0;
}

// The two counts guard different getters: count limits GetStripLength, and totalIndexCount limits
// GetStripIndex. Each drops to 0 when its own array is null, so that getter then answers -1.
// SetFans follows the same scheme.
void CC5FaceGPInside::SetStrips(std::uint8_t* indices, int count, int* lengths, int totalIndexCount) {
  if (m_strips != indices) CC5FreeLarge(m_strips);
  if (m_stripLengths != lengths) delete[] m_stripLengths;
  m_strips = indices;
  m_stripLengths = lengths;
  m_stripCount = lengths != nullptr && count > 0 ? count : 0;
  m_stripIndexCount = indices != nullptr && totalIndexCount > 0 ? totalIndexCount : 0;
}

void CC5FaceGPInside::SetFans(std::uint8_t* indices, int count, int* lengths, int totalIndexCount) {
  if (m_fans != indices) CC5FreeLarge(m_fans);
  if (m_fanLengths != lengths) delete[] m_fanLengths;
  m_fans = indices;
  m_fanLengths = lengths;
  m_fanCount = lengths != nullptr && count > 0 ? count : 0;
  m_fanIndexCount = indices != nullptr && totalIndexCount > 0 ? totalIndexCount : 0;
}

int CC5FaceGPInside::GetAttributeSet(CC5GraphicAttributeSet** set) const {
  if (set != nullptr) *set = m_attributes;
  return m_attributes != nullptr ? 1 : 0;
}

void CC5FaceGPInside::SetAttributeSet(CC5GraphicAttributeSet* set) {
  if (m_attributes != set) delete m_attributes;
  m_attributes = set;
}

// The face becomes the owner, and null removes the primitive, after which the bounding getters
// return null vectors and a scalar of 0.
void CC5FaceGPInside::SetBoundingPrimitive(CC53DBoundingGeomPrimInside* primitive) {
  if (m_bounding != primitive) delete m_bounding;
  m_bounding = primitive;
}

// The flags and the face kind are derived from the pointer alone, so they must change together
// with it: a normal gives flags of 1 and kind 81, null gives flags of 0 and kind 80.
void CC5FaceGPInside::SetFaceNormal(float* normal) {
  if (m_faceNormal != normal) delete[] m_faceNormal;
  m_faceNormal = normal;
  m_hasFaceNormal = m_faceNormalRead = normal != nullptr ? 1 : 0;
  m_faceKind = normal != nullptr ? 81 : 80;
}

void CC5FaceGPInside::SetOwnVertices(int count, float* vertices) {
  if (m_ownVertices != vertices) CC5FreeLarge(m_ownVertices);
  m_ownVertices = vertices;
  m_ownVertexCount = vertices != nullptr && count > 0 ? count : 0;
  m_hasOwnVertices = m_ownVertexCount > 0 ? 1 : 0;
}

void CC5FaceGPInside::SetOwnNormals(int count, float* normals) {
  if (m_ownNormals != normals) CC5FreeLarge(m_ownNormals);
  m_ownNormals = normals;
  m_ownNormalCount = normals != nullptr && count > 0 ? count : 0;
}

// --- Points ---

CC5PointGPInside::~CC5PointGPInside() {
  delete[] m_color;
  m_color = nullptr;
}

// Allocates the buffer on first use, so points whose colour is never requested cost no allocation.
// The destructor frees it.
int* CC5PointGPInside::Colour() {
  if (m_color == nullptr) m_color = NewZeroColour();
  return m_color;
}

int* CC5PointGPInside::GetColor() {
  int* rgb = Colour();
  ColourOf(CgrRepAttributeAt(m_rep, m_attributeIndex), rgb);
  return rgb;
}

void CC5PointGPInside::SetCoordinates(const float xyz[3]) {
  if (xyz != nullptr) std::memcpy(m_xyz, xyz, sizeof m_xyz);
}

// The attribute set is a temporary built from the point's own values; the colour is copied into
// the member buffer, so the result outlives it.
int* CC5PointGPWASInside::GetColor() {
  int* rgb = Colour();
  const CC5GraphicAttributeSet own(0, m_rgba);
  ColourOf(&own, rgb);
  return rgb;
}

// --- Edges ---

CC5EdgeGPInside::~CC5EdgeGPInside() {
  delete[] m_color;
  m_color = nullptr;
  delete[] m_indices;
  m_indices = nullptr;
}

bool CC5EdgeGPInside::GetPointIndices(int** indices) const {
  if (indices != nullptr) *indices = m_indices;
  return m_indices != nullptr;
}

int* CC5EdgeGPInside::GetColor() {
  if (m_color == nullptr) m_color = NewZeroColour();
  // Only a surfacic rep supplies attributes by index. For other reps the buffer keeps its initial
  // zeros, which read as black.
  if (m_rep != nullptr && m_rep->GetRepType() == kCgrSurfacicRep)
    ColourOf(CgrRepAttributeAt(m_rep, m_attributeIndex), m_color);
  return m_color;
}

// Resolves the edge's i-th entry to a vertex of the body and wraps a copy of its coordinates in a
// new point. The edge keeps no reference to that point, so the caller has to delete it.
CC5PointTess* CC5EdgeGPInside::GetPoint(int i) const {
  if (m_rep == nullptr || m_indices == nullptr || i < 0 || i >= m_pointCount || m_rep->GetRepType() != kCgrSurfacicRep)
    return nullptr;
  const auto* body = dynamic_cast<const CC5CGRBodyData*>(m_rep);
  // The range check above covers the position in m_indices, not the stored vertex number, so a
  // null vertex is handled separately.
  const float* vertex = body != nullptr ? body->GetVertex(m_indices[i]) : nullptr;
  if (vertex == nullptr) return nullptr;
  auto* point = new CC5PointGPInside(m_rep);
  point->SetCoordinates(vertex);
  return point;
}

// The set is borrowed from the rep and must not be deleted by the caller. The return value tells
// whether the rep is surfacic, not whether a set was found.
int CC5EdgeGPInside::GetAttributeSet(CC5GraphicAttributeSet** set) const {
  if (set != nullptr) *set = nullptr;
  if (m_rep == nullptr || m_rep->GetRepType() != kCgrSurfacicRep) return 0;
  if (set != nullptr) *set = CgrRepAttributeAt(m_rep, m_attributeIndex);
  return 1;
}

void CC5EdgeGPInside::SetPoints(int count, int* indices) {
  if (m_indices != indices) delete[] m_indices;
  m_indices = indices;
  m_pointCount = indices != nullptr && count > 0 ? count : 0;
}

CC5EdgeGPWASInside::~CC5EdgeGPWASInside() {
  delete[] m_points;
  m_points = nullptr;
  delete[] m_ownColor;
  m_ownColor = nullptr;
  delete m_set;
  m_set = nullptr;
}

int* CC5EdgeGPWASInside::GetColor() {
  if (m_ownColor == nullptr) m_ownColor = NewZeroColour();
  ColourOf(m_set, m_ownColor);
  return m_ownColor;
}

// Reads from the edge's own coordinates instead of the body, three floats per point, so i = 2
// takes floats 6 to 8. As in the base edge, the caller owns the new point.
CC5PointTess* CC5EdgeGPWASInside::GetPoint(int i) const {
  if (m_points == nullptr || i < 0 || i >= m_pointCount) return nullptr;
  auto* point = new CC5PointGPInside(m_rep);
  point->SetCoordinates(m_points + 3 * static_cast<std::size_t>(i));
  return point;
}

int CC5EdgeGPWASInside::GetAttributeSet(CC5GraphicAttributeSet** set) const {
  if (set != nullptr) *set = m_set;
  return m_set != nullptr ? 1 : 0;
}

// The count is in points, so the array must hold at least three times as many floats.
void CC5EdgeGPWASInside::SetOwnPoints(int count, float* points) {
  if (m_points != points) delete[] m_points;
  m_points = points;
  m_pointCount = points != nullptr && count > 0 ? count : 0;
}

void CC5EdgeGPWASInside::SetOwnAttributeSet(CC5GraphicAttributeSet* set) {
  if (m_set != set) delete m_set;
  m_set = set;
}

// --- Fixed plane ---

CC5FixedPlaneGPInside::~CC5FixedPlaneGPInside() {
  delete m_owned;
  m_owned = nullptr;
}

// Hands out pointers to the live members, so writing through them changes the plane itself.
int CC5FixedPlaneGPInside::GetPlane(float** origin, float** first, float** second, int* value) {
  if (origin != nullptr) *origin = m_origin;
  if (first != nullptr) *first = m_first;
  if (second != nullptr) *second = m_second;
  if (value != nullptr) *value = m_value;
  return 1;
}

void CC5FixedPlaneGPInside::SetPlane(const float* origin, const float* first, const float* second, int value) {
  // All three vectors are required before anything is copied, so a rejected call leaves the
  // previous plane and value intact.
  if (origin == nullptr || first == nullptr || second == nullptr) return;
  std::memcpy(m_origin, origin, sizeof m_origin);
  std::memcpy(m_first, first, sizeof m_first);
  std::memcpy(m_second, second, sizeof m_second);
  m_value = value;
}

// The plane deletes this object on replacement or destruction, so the caller must not delete it
// too.
void CC5FixedPlaneGPInside::SetOwnedObject(CC5Object* object) {
  if (m_owned != object) delete m_owned;
  m_owned = object;
}
