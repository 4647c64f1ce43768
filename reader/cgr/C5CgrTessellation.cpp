/*
 * Keeps tessellated bodies, faces and pipes as heap objects that own their parts, and computes a
 * pipe's strips and end fans on request. A body gathers vertices, normals and faces through its
 * append methods, can absorb another body, and finds its material and transparency by walking from
 * its rep up through the parents. Setters that receive heap objects or arrays take them over and
 * delete what they replace, so the caller must not free them or hand them to a second owner.
 * Getters that return pointers lend them. The arrays Tessellate returns last until a later call
 * replaces them or the pipe is destroyed.
 */
#include "reader/cgr/C5CgrTessellationInside.h"

#include <cstring>
#include <new>

#include "reader/cgr/C5CgrMaterialInside.h"

// ---- CC5CgrFaceInside

CC5CgrFaceInside::~CC5CgrFaceInside() {
  delete[] m_color;
  delete[] m_vectorA;
  delete[] m_vectorB;
  delete[] m_vectorC;
  delete[] m_normal;
}

// The block is allocated once and then reused, so a pointer lent out earlier sees the new values.
// A null source keeps the old vector.
void CC5CgrFaceInside::Copy(float*& mine, const float* given) {
  if (given == nullptr) return;
  if (mine == nullptr) mine = new float[3];
  for (int i = 0; i < 3; ++i) mine[i] = given[i];
}

// Unpacks the colour word afresh on each call into one cached array, so a later call overwrites
// what an earlier caller still holds. The word 0xFF8000FF gives 255, 128, 0; the low byte is not
// returned.
int* CC5CgrFaceInside::GetColor() {
  if (m_color == nullptr) m_color = new (std::nothrow) int[3];
  if (m_color == nullptr) return nullptr;
  const std::uint32_t w = m_attributes.GetColorWord();
  m_color[0] = static_cast<int>((w >> 24) & 0xFF);
  m_color[1] = static_cast<int>((w >> 16) & 0xFF);
  m_color[2] = static_cast<int>((w >> 8) & 0xFF);
  return m_color;
}

int CC5CgrFaceInside::GetFeatureColor(int color[3]) const {
  if (color != nullptr) color[0] = 0;
  return 0;
}

// Shifts all three index lists by the same amount, since they refer to one vertex list. The shift
// adds up, so it must run once per move of the vertices.
void CC5CgrFaceInside::OffsetIndices(std::uint32_t base) {
  for (auto* a : {&m_triangles, &m_stripIndices, &m_fanIndices})
    for (std::uint32_t& v : *a) v += base;
}

// ---- CC5CgrRepInside

CC5CgrRepInside::~CC5CgrRepInside() {
  // The rep owns its sphere and material; the parent it points to is not released here.
  delete m_sphere;
  delete m_material;
}

bool CC5CgrRepInside::GetMaterial(CC5CgrMaterialInheritanceInside** material) const {
  // Written even when there is no material, so the caller's pointer is then null and agrees with
  // the false result.
  if (material != nullptr) *material = m_material;
  return m_material != nullptr;
}

int CC5CgrRepInside::SetBoundingSphere(CC5CgrBoundingSphereInside* sphere) {
  if (sphere == nullptr) return -1;
  // Setting the sphere already held must not delete it, as the pointer is stored again just below.
  if (m_sphere != sphere) delete m_sphere;
  m_sphere = sphere;
  return 1;
}

// Unlike SetBoundingSphere, this accepts null, which drops the present material.
void CC5CgrRepInside::SetMaterial(CC5CgrMaterialInheritanceInside* material) {
  if (m_material != material) delete m_material;
  m_material = material;
}

// ---- CC5CgrBodyInside

CC5CgrBodyInside::~CC5CgrBodyInside() {
  // A body that shares its data releases none of it; the vectors free just their own storage of
  // pointers.
  if (m_sharesData != 0) return;
  if (m_texture != nullptr) {
    // Each vertex has its own row, and the rows must go before the table that points to them.
    for (int i = 0; i < m_vertexCount; ++i) delete[] m_texture[i];
    delete[] m_texture;
  }
  for (float* v : m_vertices) delete[] v;
  for (float* v : m_normals) delete[] v;
  for (CC5CgrFaceInside* f : m_faces) delete f;
  for (CC5EdgeTess* e : m_edges) delete e;
  for (CC5PointTess* p : m_points) delete p;
  delete m_rep;
}

// Counts the vertices actually stored. m_vertexCount is a separate number that AppendVertex does
// not change.
bool CC5CgrBodyInside::GetTotalVertexCount(int* count) const {
  if (count != nullptr) *count = static_cast<int>(m_vertices.size());
  return true;
}

// The nearest material of mode 2 wins at once. Failing that, the mode 1 material highest up the
// chain wins, because each one found replaces the last: with A on the rep and B on its parent,
// both mode 1, the result is B.
CC5MaterialInheritance* CC5CgrBodyInside::GetMaterial() const {
  if (m_openBody == 1 || m_rep == nullptr) return nullptr;
  CC5CgrMaterialInheritanceInside* inherited = nullptr;
  int steps = 0;
  // The step limit ends the walk even if the parent links form a loop.
  for (const CC5CgrRep* rep = m_rep; rep != nullptr && steps < kCgrMaxParentWalk; ++steps) {
    const auto* inside = static_cast<const CC5CgrRepInside*>(rep);
    CC5CgrMaterialInheritanceInside* material = nullptr;
    if (inside->GetMaterial(&material)) {
      if (material->GetInheritanceMode() == 2) return material;
      if (material->GetInheritanceMode() == 1) inherited = material;
    }
    rep = inside->GetParent();
  }
  return inherited;
}

void CC5CgrBodyInside::GetMatrix(float matrix[16]) const {
  if (matrix != nullptr) std::memcpy(matrix, m_placement, sizeof m_placement);
}

// Each flagged rep overwrites the value from below, so the one nearest the top decides. A low
// colour byte of 55 gives a transparency of 200, and 255 gives 0. The result tells whether any rep
// visited had one of the flag bits.
bool CC5CgrBodyInside::GetTransparency(int* transparency) const {
  if (transparency != nullptr) *transparency = 0;
  bool any = false;
  int steps = 0;
  for (const CC5CgrRep* rep = m_rep; rep != nullptr && steps < kCgrMaxParentWalk; ++steps) {
    const auto* inside = static_cast<const CC5CgrRepInside*>(rep);
    if ((inside->GetFlags() & 0x3000u) != 0) {
      any = true;
      if (transparency != nullptr) *transparency = 255 - static_cast<int>(inside->GetAttributeColor() & 0xFF);
    }
    rep = inside->GetParent();
  }
  return any;
}

bool CC5CgrBodyInside::GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const {
  if (dimension != nullptr) *dimension = 0;
  if (coordinates != nullptr) *coordinates = nullptr;
  if (m_textureDimension < 1 || m_textureDimension > 3) return false;
  // The dimension is reported before the table is tested, so a body with dimension 2 and no table
  // yields 2 together with false.
  if (dimension != nullptr) *dimension = m_textureDimension;
  if (m_texture == nullptr) return false;
  if (coordinates != nullptr) *coordinates = m_texture;
  return true;
}

void CC5CgrBodyInside::AppendVertex(const float xyz[3]) {
  if (xyz == nullptr) return;
  // Each vertex gets a block of its own, so its address stays valid when the vector grows.
  m_vertices.push_back(new float[3]{xyz[0], xyz[1], xyz[2]});
}

void CC5CgrBodyInside::AppendNormal(const float xyz[3]) {
  if (xyz == nullptr) return;
  m_normals.push_back(new float[3]{xyz[0], xyz[1], xyz[2]});
}

// The body deletes the face later, so the same face must not be appended twice. Its indices are
// stored as they are and must already count from this body's vertex list.
int CC5CgrBodyInside::AppendFace(CC5CgrFaceInside* face) {
  if (face == nullptr) return -1;
  m_faces.push_back(face);
  return 1;
}

// Edges, like the points below, pass to the body in the same way as faces.
int CC5CgrBodyInside::AppendEdge(CC5EdgeTess* edge) {
  if (edge == nullptr) return -1;
  m_edges.push_back(edge);
  return 1;
}

int CC5CgrBodyInside::AppendPoint(CC5PointTess* point) {
  if (point == nullptr) return -1;
  m_points.push_back(point);
  return 1;
}

int CC5CgrBodyInside::SetCgrRep(CC5CgrRepInside* rep) {
  if (rep == nullptr) return -1;
  if (m_rep != rep) delete m_rep;
  m_rep = rep;
  return 1;
}

void CC5CgrBodyInside::SetMatrix(const float matrix[16]) {
  if (matrix != nullptr) std::memcpy(m_placement, matrix, sizeof m_placement);
}

// The flag lets black, 0 0 0, be told apart from a colour that was not set.
void CC5CgrBodyInside::SetColor(int red, int green, int blue) {
  m_color[0] = red;
  m_color[1] = green;
  m_color[2] = blue;
  m_colorSet = 1;
}

void CC5CgrBodyInside::SetTextureCoordinates(std::uint8_t dimension, float** coordinates) {
  // The old rows are counted by m_vertexCount, so that number must still match the old table when
  // this runs. Passing the table already held changes just the dimension.
  if (m_texture != nullptr && m_texture != coordinates) {
    for (int i = 0; i < m_vertexCount; ++i) delete[] m_texture[i];
    delete[] m_texture;
  }
  m_textureDimension = dimension;
  m_texture = coordinates;
}

// Moves the vertices, normals and faces of sub into this body by pointer, then deletes sub. The
// sub-body must come from new, and the caller must not use it after a result of 1.
int CC5CgrBodyInside::AppendSubBody(CC5CgrBodyInside* sub) {
  if (sub == nullptr || sub == this) return -1;
  // Taken before the vertices are added: with 100 vertices here, index 0 of the sub-body becomes
  // 100.
  const auto base = static_cast<std::uint32_t>(m_vertices.size());
  m_vertices.reserve(m_vertices.size() + sub->m_vertices.size());
  m_vertices.insert(m_vertices.end(), sub->m_vertices.begin(), sub->m_vertices.end());
  m_normals.insert(m_normals.end(), sub->m_normals.begin(), sub->m_normals.end());
  m_faces.reserve(m_faces.size() + sub->m_faces.size());
  for (CC5CgrFaceInside* face : sub->m_faces) {
    face->OffsetIndices(base);
    m_faces.push_back(face);
  }
  // The destructor of sub deletes whatever its lists still hold, so they are emptied to keep the
  // moved objects alive.
  sub->m_vertices.clear();
  sub->m_normals.clear();
  sub->m_faces.clear();
  m_vertexCount += sub->m_vertexCount;
  m_normalCount += sub->m_normalCount;
  m_faceCount += sub->m_faceCount;
  // A body without a rep takes over the one from sub, which must then forget it. Otherwise the
  // sub-body's rep goes with sub.
  if (m_rep == nullptr) {
    m_rep = sub->m_rep;
    sub->m_rep = nullptr;
  }
  delete sub;
  return 1;
}

// ---- CC53DCurvedPipeGeomPrimInside

CC53DCurvedPipeGeomPrimInside::~CC53DCurvedPipeGeomPrimInside() {
  delete[] m_path;
  delete[] m_sections;
  delete[] m_firstEnd;
  delete[] m_secondEnd;
  delete m_bounding;
  FreeGenerated();
}

// Runs from the destructor, before a new tessellation and after a failed one. Clearing the
// pointers and the flag makes a repeated call do nothing.
void CC53DCurvedPipeGeomPrimInside::FreeGenerated() {
  if (m_generated == 0) return;
  delete[] m_genVertices;
  delete[] m_genNormals;
  delete[] m_genFirstEnd;
  delete[] m_genSecondEnd;
  delete[] m_genStripLengths;
  delete[] m_genStripIndices;
  delete[] m_genFanLengths;
  delete[] m_genFanIndices;
  m_genVertices = m_genNormals = m_genFirstEnd = m_genSecondEnd = nullptr;
  m_genStripLengths = m_genStripIndices = m_genFanLengths = m_genFanIndices = nullptr;
  m_generated = 0;
}

// The count is in points, each three floats, and the array must come from new[]. Null leaves path
// and count as they were.
void CC53DCurvedPipeGeomPrimInside::SetPathPoints(float* points, int count) {
  if (points == nullptr) return;
  if (m_path != points) delete[] m_path;
  m_path = points;
  m_pathCount = count;
}

// The array must hold countPerPathPoint points for each path point, as Tessellate reads the
// product of both counts: 3 path points with 4 section points need 36 floats.
void CC53DCurvedPipeGeomPrimInside::SetSectionPoints(float* points, int countPerPathPoint) {
  if (points == nullptr) return;
  if (m_sections != points) delete[] m_sections;
  m_sections = points;
  m_sectionCount = countPerPathPoint;
}

void CC53DCurvedPipeGeomPrimInside::SetFirstEnd(float* v) {
  if (v == nullptr) return;
  if (m_firstEnd != v) delete[] m_firstEnd;
  m_firstEnd = v;
}

void CC53DCurvedPipeGeomPrimInside::SetSecondEnd(float* v) {
  if (v == nullptr) return;
  if (m_secondEnd != v) delete[] m_secondEnd;
  m_secondEnd = v;
}

// Null is ignored, so this call can replace a bounding primitive but not remove one.
void CC53DCurvedPipeGeomPrimInside::SetBoundingPrimitive(CC53DBoundingGeomPrimInside* primitive) {
  if (primitive == nullptr) return;
  if (m_bounding != primitive) delete m_bounding;
  m_bounding = primitive;
}

bool CC53DCurvedPipeGeomPrimInside::GetBoundingPrimitive(CC53DBoundingGeomPrim** primitive) const {
  if (m_bounding == nullptr) return false;
  if (primitive != nullptr) *primitive = m_bounding;
  return true;
}

bool CC53DCurvedPipeGeomPrimInside::GetDefinition(float** path, int* pathCount, float** sections, int* sectionCount,
                                                  float** firstEnd, float** secondEnd, float* radius) const {
  if (path != nullptr) *path = m_path;
  if (pathCount != nullptr) *pathCount = m_pathCount;
  if (sections != nullptr) *sections = m_sections;
  if (sectionCount != nullptr) *sectionCount = m_sectionCount;
  if (firstEnd != nullptr) *firstEnd = m_firstEnd;
  if (secondEnd != nullptr) *secondEnd = m_secondEnd;
  // The pipe stores the inverse of the radius: 0.25 comes back as 4.
  if (radius != nullptr) *radius = 1.0f / m_inverseRadius;
  return true;
}

// Treats the section points as one ring per path point, joins neighbouring rings with triangle
// strips and closes both ends with fans. With 3 path points and 4 section points it yields 12
// vertices, 2 strips of 10 indices and 2 fans of 4. Each output pointer may be null, and the
// arrays stay the property of the pipe.
bool CC53DCurvedPipeGeomPrimInside::Tessellate(float** vertices, int* vertexCount, float** normals, int* normalCount,
                                               float** firstEnd, float** secondEnd, int* stripCount,
                                               int** stripLengths, int** stripIndices, int* fanCount,
                                               int** fanLengths, int** fanIndices) {
  auto clear = [&] {
    for (float** p : {vertices, normals, firstEnd, secondEnd})
      if (p != nullptr) *p = nullptr;
    for (int** p : {stripLengths, stripIndices, fanLengths, fanIndices})
      if (p != nullptr) *p = nullptr;
    for (int* p : {vertexCount, normalCount, stripCount, fanCount})
      if (p != nullptr) *p = 0;
  };
  // Clearing first means that each failing return leaves null pointers and zero counts.
  clear();
  // The counts are widened so that their product cannot overflow. The limit of 2^26 points also
  // keeps the largest index, below 201326592, within an int.
  const std::int64_t n = m_pathCount;
  const std::int64_t m = m_sectionCount;
  if (m == 0) return false;
  // Counts the segment's arrays cannot hold give no tessellation.
  if (n < 1 || m < 1 || m_path == nullptr || m_sections == nullptr || n * m > (std::int64_t{1} << 26)) return false;
  // Placed after the checks, so a call refused above leaves the arrays of an earlier call valid.
  FreeGenerated();
  // Set before the allocations, because FreeGenerated does nothing without it and a partial
  // failure would leak the arrays already obtained.
  m_generated = 1;
  const std::size_t points = static_cast<std::size_t>(n * m);
  const std::size_t strips = static_cast<std::size_t>(n - 1);
  m_genVertices = new (std::nothrow) float[3 * points];
  m_genNormals = new (std::nothrow) float[3 * points];
  m_genFirstEnd = new (std::nothrow) float[3];
  m_genSecondEnd = new (std::nothrow) float[3];
  // A path of one point has no strips; the extra element keeps the array from being empty.
  m_genStripLengths = new (std::nothrow) int[strips + 1];
  m_genStripIndices = new (std::nothrow) int[strips * static_cast<std::size_t>(2 * m + 2) + 1];
  m_genFanLengths = new (std::nothrow) int[2];
  m_genFanIndices = new (std::nothrow) int[static_cast<std::size_t>(2 * m)];
  if (m_genVertices == nullptr || m_genNormals == nullptr || m_genFirstEnd == nullptr || m_genSecondEnd == nullptr ||
      m_genStripLengths == nullptr || m_genStripIndices == nullptr || m_genFanLengths == nullptr ||
      m_genFanIndices == nullptr) {
    FreeGenerated();
    return false;
  }
  std::memcpy(m_genVertices, m_sections, 3 * points * sizeof(float));
  // A normal is the vector from the path point to its section point, scaled by the inverse radius.
  // With radius 4, an offset of 0 4 0 becomes 0 1 0; the length is 1 only if the section point
  // lies one radius away.
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(m); ++j) {
      const std::size_t at = 3 * (k * static_cast<std::size_t>(m) + j);
      for (std::size_t c = 0; c < 3; ++c)
        m_genNormals[at + c] = (m_sections[at + c] - m_path[3 * k + c]) * m_inverseRadius;
    }
  }
  // An end vector that was not set is returned as zeros, so the caller still gets an array.
  for (int c = 0; c < 3; ++c) {
    m_genFirstEnd[c] = m_firstEnd != nullptr ? m_firstEnd[c] : 0.0f;
    m_genSecondEnd[c] = m_secondEnd != nullptr ? m_secondEnd[c] : 0.0f;
  }
  const int mi = static_cast<int>(m);
  std::size_t s = 0;
  // Each strip alternates between ring k and ring k + 1. Indices are offsets into the float array,
  // hence the factor 3: with 4 section points, strip 0 is 0 12 3 15 6 18 9 21 0 12.
  for (int k = 0; k + 1 < static_cast<int>(n); ++k) {
    m_genStripLengths[k] = 2 * mi + 2;
    for (int j = 0; j < mi; ++j) {
      m_genStripIndices[s++] = (k * mi + j) * 3;
      m_genStripIndices[s++] = ((k + 1) * mi + j) * 3;
    }
    // The first pair is repeated to close the tube, which accounts for the 2 in the length 2 * m +
    // 2.
    m_genStripIndices[s++] = (k * mi) * 3;
    m_genStripIndices[s++] = ((k + 1) * mi) * 3;
  }
  m_genFanLengths[0] = mi;
  m_genFanLengths[1] = mi;
  // The fans use the first and last ring directly, with no centre point. With 3 rings of 4 points
  // they are 0 3 6 9 and 24 27 30 33.
  for (int j = 0; j < mi; ++j) {
    m_genFanIndices[j] = j * 3;
    m_genFanIndices[mi + j] = ((static_cast<int>(n) - 1) * mi + j) * 3;
  }
  if (vertices != nullptr) *vertices = m_genVertices;
  // Counts points, not floats; the array holds three times as many values.
  if (vertexCount != nullptr) *vertexCount = static_cast<int>(points);
  if (normals != nullptr) *normals = m_genNormals;
  if (normalCount != nullptr) *normalCount = static_cast<int>(points);
  if (firstEnd != nullptr) *firstEnd = m_genFirstEnd;
  if (secondEnd != nullptr) *secondEnd = m_genSecondEnd;
  if (stripCount != nullptr) *stripCount = static_cast<int>(strips);
  if (stripLengths != nullptr) *stripLengths = m_genStripLengths;
  if (stripIndices != nullptr) *stripIndices = m_genStripIndices;
  if (fanCount != nullptr) *fanCount = 2;
  if (fanLengths != nullptr) *fanLengths = m_genFanLengths;
  if (fanIndices != nullptr) *fanIndices = m_genFanIndices;
  return true;
}

// ---- CC53DCurvedPipeRepInside

CC53DCurvedPipeRepInside::~CC53DCurvedPipeRepInside() {
  delete[] m_color;
  delete[] m_values;
  delete m_sphere;
  // The segments passed to AddSegment belong to this rep, so one segment must not be added twice
  // or to two reps.
  for (CC53DCurvedPipeGeomPrimInside* s : m_segments) delete s;
}

int CC53DCurvedPipeRepInside::GetLayer(int* layer) const {
  if (layer != nullptr) *layer = m_layer;
  return 1;
}

bool CC53DCurvedPipeRepInside::GetColor(std::uint8_t** rgba) const {
  // On false the caller's pointer is left as it was, so the result must be tested before the
  // pointer is used.
  if (m_color == nullptr) return false;
  if (rgba != nullptr) *rgba = m_color;
  return true;
}

bool CC53DCurvedPipeRepInside::GetBoundingSphere(CC5BoundingSphere** sphere) const {
  if (m_sphere == nullptr) return false;
  if (sphere != nullptr) *sphere = m_sphere;
  return true;
}

bool CC53DCurvedPipeRepInside::GetValueCount(int* count) const {
  if (count != nullptr) *count = m_valueCount;
  return true;
}

bool CC53DCurvedPipeRepInside::GetValue(const int* index, int* value) const {
  // The bound is m_valueCount, which SetValues does not change, so the count has to be set to
  // match the array separately.
  if (index == nullptr || *index < 0 || *index >= m_valueCount || m_values == nullptr) return false;
  if (value != nullptr) *value = m_values[*index];
  return true;
}

bool CC53DCurvedPipeRepInside::GetSegment(CC53DCurvedPipeGeomPrim** segment, const int* index) const {
  // Valid indices run from 0 to one less than the number of segments; a refused index leaves
  // *segment unchanged.
  if (index == nullptr || *index < 0 || static_cast<std::size_t>(*index) >= m_segments.size()) return false;
  CC53DCurvedPipeGeomPrimInside* s = m_segments[static_cast<std::size_t>(*index)];
  if (s == nullptr) return false;
  if (segment != nullptr) *segment = s;
  return true;
}

int CC53DCurvedPipeRepInside::AddSegment(CC53DCurvedPipeGeomPrimInside* segment) {
  if (segment == nullptr) return -1;
  m_segments.push_back(segment);
  return 1;
}

void CC53DCurvedPipeRepInside::SetColor(std::uint8_t* rgba) {
  if (rgba == nullptr) return;
  // Keeps the array when it is set again; a replaced one is released with delete[], so it must
  // come from new[].
  if (m_color != rgba) delete[] m_color;
  m_color = rgba;
}

void CC53DCurvedPipeRepInside::SetValues(int* values) {
  if (values == nullptr) return;
  if (m_values != values) delete[] m_values;
  m_values = values;
}

void CC53DCurvedPipeRepInside::SetBoundingSphere(CC5CgrBoundingSphereInside* sphere) {
  if (sphere == nullptr) return;
  if (m_sphere != sphere) delete m_sphere;
  m_sphere = sphere;
}
