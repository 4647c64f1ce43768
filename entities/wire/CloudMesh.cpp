#include "entities/wire/CloudMesh.h"

#include <limits>

using namespace catv5::wire;

namespace {

// "IconName" and "_AlgorithmConfiguration" from release index 2 on.
const CCloudEntity::FeatureRow kMeshFeature = {2, std::numeric_limits<int>::max(), "8023180000E8E00A"};

}  // namespace

CCloudMesh::CCloudMesh() : CCloudEntity(kTypeCloudMesh, kMeshFeature) {}
CCloudMesh::~CCloudMesh() = default;

int CCloudMesh::CreateEntity(const K7RCloudPolygon* mesh, const char* name) {
  if (m_createdFlag) return kErrSecondCreation;
  if (CheckMesh(mesh, Release()) != 0) return kErrMeshRefused;
  const int status = CheckBeforeCopy(mesh->points->pointCount, mesh->triangleCount, kErrMeshRefused);
  if (status != 0) return status;
  // The geometry is written before the call returns: the host's mesh serves
  // for the write and is dropped then.
  // The neighbours are found while the triangles are written, unless the
  // point numbers are too sparse for that: then first, for the whole mesh.
  // The stream takes its room and scans the mesh here, before any byte of
  // the mesh is written.
  if (MeshNeighbourStream::Suits(mesh->triangleCount, mesh->points->pointCount)) {
    m_stream = std::make_unique<MeshNeighbourStream>(mesh->triangles, mesh->triangleCount, mesh->points->pointCount);
    if (!m_stream->Ready()) m_stream.reset();
  }
  if (m_stream == nullptr) {
    m_neighbours = MeshNeighbours(mesh->triangles, mesh->triangleCount);
    if (m_neighbours.size() != 3 * static_cast<std::size_t>(mesh->triangleCount)) {
      ReleaseData();
      return kErrMeshRefused;
    }
  }
  m_mesh = mesh;
  const int result = RegisterAndWrite(name);
  ReleaseData();
  return result;
}

const K7RCloudPoints* CCloudMesh::Points() const { return m_mesh ? m_mesh->points : nullptr; }

void CCloudMesh::EmitThirdTail(RecordSink& sink) const {
  if (m_mesh == nullptr) return;
  if (m_stream != nullptr) {
    // The stream hands each triangle out once: it serves one write.
    const std::unique_ptr<MeshNeighbourStream> stream = std::move(m_stream);
    EmitTrianglesTail(sink, Release(), *m_mesh, *stream);
    return;
  }
  if (!m_neighbours.empty()) {
    EmitTrianglesTail(sink, Release(), *m_mesh, m_neighbours);
    return;
  }
  // Written again after the stream served: a stream of its own.
  MeshNeighbourStream stream(m_mesh->triangles, m_mesh->triangleCount, m_mesh->points->pointCount);
  if (stream.Ready()) {
    EmitTrianglesTail(sink, Release(), *m_mesh, stream);
  } else {
    EmitTrianglesTail(sink, Release(), *m_mesh, MeshNeighbours(m_mesh->triangles, m_mesh->triangleCount));
  }
}

std::uint16_t CCloudMesh::ThirdType(int releaseIndex) const { return CloudRelease(releaseIndex).meshType; }

void CCloudMesh::ReleaseData() {
  m_mesh = nullptr;
  m_stream.reset();
  m_neighbours.clear();
  m_neighbours.shrink_to_fit();
}
