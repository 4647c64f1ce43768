// The cloud-mesh entity: written like a point cloud, with the triangles and
// the neighbour across each triangle edge in its third geometry object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "entities/wire/CloudEntity.h"
#include "entities/wire/CloudPayloads.h"

class CCloudMesh : public CCloudEntity {
public:
  CCloudMesh();
  ~CCloudMesh() override;

  // Finds the neighbours, builds, registers and writes the mesh; the
  // geometry id. kErrMeshRefused for a mesh that fails its checks (an index
  // outside 1..point count included) or does not fit the length fields,
  // kErrCloudBodyRefused, kErrWireNoPart and kErrSecondCreation as for the
  // point cloud; nothing is stored in any of these cases.
  int CreateEntity(const K7RCloudPolygon* mesh, const char* name);

  // The host's mesh while its geometry is written, and its neighbours when
  // they were found for the whole mesh first.
  const K7RCloudPolygon* Mesh() const { return m_mesh; }
  const std::vector<std::uint32_t>& Neighbours() const { return m_neighbours; }

protected:
  const K7RCloudPoints* Points() const override;
  void EmitThirdTail(RecordSink& sink) const override;
  std::uint16_t ThirdType(int releaseIndex) const override;
  int TriangleCount() const override { return m_mesh ? m_mesh->triangleCount : 0; }
  void ReleaseData() override;

private:
  const K7RCloudPolygon* m_mesh = nullptr;
  // The neighbours to be found while the triangles are written (taken by the
  // write), else those found for the whole mesh first.
  mutable std::unique_ptr<catv5::wire::MeshNeighbourStream> m_stream;
  std::vector<std::uint32_t> m_neighbours;
};
