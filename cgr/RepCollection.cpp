/*
 * Builds the representation tree of a CGR document from the host's tessellation structures. Each
 * AddRep overload checks its input, copies it into a new node where one is needed, and appends the
 * node to this collection's children; the setters store optional attributes together with a flag
 * that marks them as set. Nodes made for a document belong to its rep tree, and m_children merely
 * refers to them. Refusals come back as negative codes, and standard exceptions are caught and
 * returned as -5603 by the methods that allocate.
 */
#include "cgr/RepCollection.h"

#include <cstdint>
#include <exception>
#include <unordered_set>

#include "catv5/K7RTypes.h"
#include "cgr/TessellationCopy.h"
#include "core/document/CatiaV5File.h"
#include "core/util/IndexRange.h"

namespace {

constexpr int kRefused = -1;
constexpr int kErrTessellation = -5006;
constexpr int kErrNoFaces = -7001;
constexpr int kErrFailed = -5603;
// From this release index a body's tessellation also goes to "SurfacicReps".
constexpr int kSurfacicRelease = 4;

// Whether a host array of count values is missing although count announces some.
template <typename T>
bool Missing(const T* values, std::int64_t count) {
  // The count is 64 bits wide so that callers can pass products such as three times an int count.
  // A zero or negative count needs no array.
  return count > 0 && values == nullptr;
}

// Checks strips or fans whose indices lie one run after another in a single array. Lengths 3 and 4
// need an index array for 7 values, while lengths 0 and 0 may come without one. It must pass
// before RunsOutOfRange, which reads the lengths without checking the pointer.
bool RunsRefused(int count, const int* lengths, const int* indices) {
  if (count <= 0) return false;
  if (lengths == nullptr) return true;
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    if (lengths[i] < 0) return true;
    total += lengths[i];
  }
  return Missing(indices, total);
}

// Without the texture flag the pixel fields are ignored; with it, a length of 0 is accepted
// without pixels.
bool TextureRefused(const K7RCGRMaterial& material) {
  if (material.textureFlag == 0) return false;
  return material.texture.pixelLength < 0 || Missing(material.texture.pixels, material.texture.pixelLength);
}

// What the scene record can hold: vertex indices of at most three bytes, and
// strip and fan lengths of the body's index width (1, 2 or 3 bytes by the
// float count: below 768, below 196608, above).
constexpr std::int64_t kMaxVertices = std::int64_t{1} << 24;
constexpr int kMaxWireItems = 255;

// The argument counts floats, three per vertex: 765 floats are 255 vertices and fall under the
// one-byte limit, while 768 floats are 256 vertices and take the two-byte one.
std::int64_t IndexLimit(int vertexFloats) {
  if (vertexFloats < 768) return std::int64_t{1} << 8;
  if (vertexFloats < 196608) return std::int64_t{1} << 16;
  return kMaxVertices;
}

bool IndicesRefused(const int* indices, std::int64_t count, std::int64_t vertices) {
  if (count <= 0) return false;
  // Below kMaxVertices, so the highest index fits an int.
  if (vertices <= 0) return true;
  // With 100 vertices the accepted indices are 0 to 99.
  return !catv5::IndicesWithin(indices, static_cast<std::uint64_t>(count), 0, static_cast<int>(vertices - 1));
}

bool RunsOutOfRange(int count, const int* lengths, const int* indices, std::int64_t vertices, std::int64_t limit) {
  if (count <= 0) return false;
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    // The limit is the first length that no longer fits: at one byte a run of 255 passes and one
    // of 256 is refused.
    if (lengths[i] >= limit) return true;
    total += lengths[i];
  }
  return IndicesRefused(indices, total, vertices);
}

// The checks of a body tessellation, made before anything is built: 0, -5006
// or -7001.
int BodyRefusal(const K7RBodyTess& tess) {
  const bool vertexArray = tess.vertices != nullptr;
  // An array needs a positive count, and a missing array needs a count of exactly 0, so a count
  // without data is refused as well.
  if (vertexArray ? tess.vertexCount <= 0 : tess.vertexCount != 0) return kErrTessellation;
  // Tested after the vertices, so a body with bad vertices and no faces reports -5006, not -7001.
  if (tess.faceCount < 1) return kErrNoFaces;
  if (tess.faces == nullptr || Missing(tess.normals, tess.normalCount)) return kErrTessellation;
  // vertexCount is a number of floats: 300 of them make 100 vertices.
  const std::int64_t vertices = tess.vertexCount / 3;
  if (vertices >= kMaxVertices) return kErrTessellation;
  const std::int64_t limit = IndexLimit(tess.vertexCount);
  for (int i = 0; i < tess.faceCount; ++i) {
    const K7RFaceTess& face = tess.faces[i];
    // Widened before the multiplication, since three times a large triangle count would overflow
    // an int.
    const std::int64_t triangleIndices = 3 * static_cast<std::int64_t>(face.triangleCount);
    if (Missing(face.triangles, triangleIndices)) return kErrTessellation;
    if (RunsRefused(face.stripCount, face.stripLengths, face.stripIndices)) return kErrTessellation;
    if (RunsRefused(face.fanCount, face.fanLengths, face.fanIndices)) return kErrTessellation;
    // These checks read the arrays, so they have to follow the missing-array checks above.
    if (IndicesRefused(face.triangles, triangleIndices, vertices) ||
        RunsOutOfRange(face.stripCount, face.stripLengths, face.stripIndices, vertices, limit) ||
        RunsOutOfRange(face.fanCount, face.fanLengths, face.fanIndices, vertices, limit)) {
      return kErrTessellation;
    }
  }
  if (tess.edgeCount > 0 && tess.edges == nullptr) return kErrTessellation;
  for (int i = 0; i < tess.edgeCount; ++i) {
    const K7REdgeTess& edge = tess.edges[i];
    // An indexed edge needs one index per point into the body's vertices; any other edge brings
    // three coordinates per point of its own.
    const bool missing = edge.indexed != 0 ? Missing(edge.pointIndices, edge.pointCount)
                                           : Missing(edge.coordinates, 3 * static_cast<std::int64_t>(edge.pointCount));
    if (missing) return kErrTessellation;
    if (edge.indexed != 0 && IndicesRefused(edge.pointIndices, edge.pointCount, vertices)) return kErrTessellation;
  }
  // The dimension is the number of texture values per vertex: 300 floats at dimension 2 call for
  // 200 values. Outside 1 to 3 the coordinates are not examined here.
  if (tess.textureDimension >= 1 && tess.textureDimension <= 3 &&
      Missing(tess.textureCoordinates, static_cast<std::int64_t>(tess.vertexCount / 3) * tess.textureDimension)) {
    return kErrTessellation;
  }
  if (tess.materialFlag == 1 && TextureRefused(tess.material)) return kErrTessellation;
  return 0;
}

// Whether target is child or lies below it. Only collections have children.
bool Reaches(CRepCollectionInside* child, const CRepCollectionInside* target) {
  // Collections can be shared between parents, so visited nodes are remembered and each is
  // expanded once. The explicit stack keeps deep trees off the call stack.
  std::unordered_set<const CRepCollectionInside*> visited;
  std::vector<CRepCollectionInside*> pending{child};
  while (!pending.empty()) {
    CRepCollectionInside* node = pending.back();
    pending.pop_back();
    if (node == target) return true;
    if (!visited.insert(node).second) continue;
    for (CRep* grandchild : node->m_children) {
      if (grandchild != nullptr && grandchild->GetKind() == kRepKindCollection) {
        pending.push_back(static_cast<CRepCollectionInside*>(grandchild));
      }
    }
  }
  return false;
}

}  // namespace

CRepCollectionInside::CRepCollectionInside(CCatiaV5File* document) : CRep(document, kRepKindCollection) {}

// The children are plain pointers to nodes that the document's rep tree deletes, so nothing is
// deleted here.
CRepCollectionInside::~CRepCollectionInside() = default;

int CRepCollectionInside::AddRep(CRepCollectionInside* child) {
  try {
    // Rep ids and node ownership are per document, so a child from another document cannot be
    // taken in.
    if (child == nullptr || child->Document() != Document()) return kRefused;
    // The scene writer descends through children: a cycle would never end.
    if (Reaches(child, this)) return kRefused;
    m_children.push_back(child);
    // The id is 0 when the document is not a rep-collection document, so 0 is not a failure here.
    return child->RepId();
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::AddRep(const K7RBodyTess* body) {
  try {
    if (body == nullptr) return kErrTessellation;
    // All checks come before the node is made, because its constructor already enters it in the
    // document's tree.
    if (int refusal = BodyRefusal(*body); refusal != 0) return refusal;
    auto* node = new CBodyCGR(Document());
    if (!CopyBodyTess(*body, *node)) return kErrTessellation;
    for (int i = 0; i < body->faceCount; ++i) {
      const K7RFaceTess& face = body->faces[i];
      FaceTessRecord& record = *node->faces[static_cast<std::size_t>(i)];
      record.transparencySet = face.transparency != 0 ? 1 : 0;
      // Red 255, green 0, blue 255 stands for a face without a colour of its own; a near value
      // such as 255, 0, 254 counts as a colour.
      record.colourSet = face.red == 255 && face.green == 0 && face.blue == 255 ? 0 : 1;
    }
    m_children.push_back(node);
    CCatiaV5File* document = Document();
    // The flag makes the store writer put out the buffered "SurfacicReps" data; while it is 0 that
    // stream is written empty.
    if (document != nullptr && document->m_releaseIndex >= kSurfacicRelease) document->m_visualDataFlag = 1;
    return node->RepId();
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::AddRep(const K7RWireTess* wire) {
  try {
    if (wire == nullptr) return kErrTessellation;
    // The wire record counts its edges and its loose points in one byte each.
    if (wire->edgeCount > kMaxWireItems || wire->pointCount > kMaxWireItems) return kErrTessellation;
    auto* node = new K7RWireTessInside(Document());
    // The sphere is optional; without one the node keeps its initial value.
    if (wire->boundingSphere != nullptr) node->m_sphere = *wire->boundingSphere;
    // Stored in the order blue, green, red, transparency.
    node->m_colour[0] = wire->blue;
    node->m_colour[1] = wire->green;
    node->m_colour[2] = wire->red;
    node->m_colour[3] = wire->transparency;
    if (wire->edgeCount >= 1) {
      node->m_edgeCount = wire->edgeCount;
      if (wire->edges == nullptr) return kErrTessellation;
      node->m_edges.reserve(static_cast<std::size_t>(wire->edgeCount));
      for (int i = 0; i < wire->edgeCount; ++i) {
        // Wire edges must bring their own coordinates; the indexed flag is not consulted.
        const K7REdgeTess& edge = wire->edges[i];
        auto record = std::make_unique<EdgeTessRecord>();
        record->colour[1] = edge.blue;
        record->colour[2] = edge.green;
        record->colour[3] = edge.red;
        // The node keeps its id, outside the tree.
        if (edge.pointCount < 1 || edge.coordinates == nullptr) return kErrTessellation;
        record->pointCount = edge.pointCount;
        // Three floats per point, so an edge of 4 points copies 12 values. The product is formed
        // as size_t so that a large count does not overflow an int.
        const std::size_t values = 3 * static_cast<std::size_t>(edge.pointCount);
        record->coordinates.assign(edge.coordinates, edge.coordinates + values);
        node->m_edges.push_back(std::move(record));
      }
    }
    if (wire->pointCount >= 1) {
      if (wire->points == nullptr) return kErrTessellation;
      node->m_pointCount = wire->pointCount;
      const std::size_t values = 3 * static_cast<std::size_t>(wire->pointCount);
      node->m_points.assign(wire->points, wire->points + values);
      node->m_pointsPresent = 1;
    }
    // Appended last, so a wire refused partway through does not become a child.
    m_children.push_back(node);
    return node->RepId();
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::AddRepInstance(int repId) {
  try {
    CCatiaV5File* document = Document();
    // Find sees registered nodes only, so instances can be made just in a rep-collection document
    // and of a node that already exists.
    CRep* target = document != nullptr ? document->m_repTree.Find(repId) : nullptr;
    // An instance cannot refer to another instance.
    if (target == nullptr || target->GetKind() == kRepKindInstance) return kRefused;
    // Reserve the child's place first so that a failed append leaves no loose node.
    m_children.reserve(m_children.size() + 1);
    auto* instance = new K7RRepInstanceInside(document);
    instance->m_referencedId = repId;
    // Marked once the instance exists, so a failed allocation leaves the target unmarked.
    target->SetInstanced(1);
    m_children.push_back(instance);
    // This is the id of the referenced node, not the one the instance itself took.
    return repId;
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::SetAsRootRep() {
  // A later call replaces the earlier root, as one id is kept per document.
  if (Document() != nullptr) Document()->m_repTree.rootRepId = RepId();
  return RepId();
}

int CRepCollectionInside::SetBoundingSphere(const K7RBoundingSphere* sphere) {
  try {
    if (sphere == nullptr) return kErrTessellation;
    // Allocated on the first call and overwritten by later ones. A null argument returns earlier
    // and leaves a previous sphere in place.
    if (m_sphere == nullptr) m_sphere = std::make_unique<K7RBoundingSphere>();
    *m_sphere = *sphere;
    m_sphereSet = 1;
    return 0;
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::SetTransformationMatrix(const K7RTransform* transform) {
  try {
    if (transform == nullptr) return kErrTessellation;
    if (m_transform == nullptr) m_transform = std::make_unique<std::array<float, 16>>();
    // The sixteen values keep their order and are converted to float.
    for (std::size_t i = 0; i < 16; ++i) (*m_transform)[i] = static_cast<float>(transform->m[i]);
    m_transformSet = 1;
    return 0;
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::SetColor(int red, int green, int blue) {
  auto outside = [](int value) { return value < 0 || value > 255; };
  // All three are tested before any is stored, so a refused call leaves the previous colour whole.
  if (outside(red) || outside(green) || outside(blue)) return kRefused;
  m_red = red;
  m_green = green;
  m_blue = blue;
  m_colourSet = 1;
  return 0;
}

int CRepCollectionInside::SetMaterial(const K7RCGRMaterial* material) {
  try {
    if (material == nullptr) return kRefused;
    // Tested ahead of TextureRefused, which would also catch a negative length but lead to -5006
    // instead of -1.
    if (material->textureFlag != 0 && material->texture.pixelLength < 0) return kRefused;
    if (TextureRefused(*material)) return kErrTessellation;
    if (m_material == nullptr) m_material = std::make_unique<K7RCGRMaterial>();
    if (!CopyCGRMaterial(*material, *m_material)) return kErrTessellation;
    // Set after the copy has succeeded. After a failed first copy m_material exists while the flag
    // is unset, so the flag and not the pointer tells whether there is a material.
    m_materialSet = 1;
    return 0;
  } catch (const std::exception&) {
    return kErrFailed;
  }
}

int CRepCollectionInside::SetTransparency(int transparency) {
  // The unsigned cast covers both ends in one test: -1 becomes a huge value and is refused like
  // 256.
  if (static_cast<unsigned>(transparency) > 255u) return kRefused;
  // Kept as opacity: transparency 0 is stored as 255, and 200 as 55.
  m_opacity = 255 - transparency;
  m_transparencySet = 1;
  return 0;
}

K7RWireTessInside::K7RWireTessInside(CCatiaV5File* document) : CRep(document, kRepKindWire) {}

K7RWireTessInside::~K7RWireTessInside() = default;

K7RRepInstanceInside::K7RRepInstanceInside(CCatiaV5File* document) : CRep(document, kRepKindInstance) {}

K7RRepInstanceInside::~K7RRepInstanceInside() = default;

// Null when the entity is null or not a collection, so the result has to be tested.
CRepCollectionInside* CollectionOf(CK7REntity* entity) { return dynamic_cast<CRepCollectionInside*>(entity); }
