// What point clouds and cloud meshes share: the "CLDGeom" feature, the three
// geometry objects (the cloud, its points, and the flags or the triangles), the
// object record, the document's cloud link group and the checks made before
// any of the host's data is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "entities/wire/CloudPayloads.h"
#include "entities/wire/WireEntity.h"

class CCatiaV5File;

namespace catv5::wire {

// Link kind of the cloud link group, shared by clouds and meshes.
inline constexpr int kCloudLinkKind = 2;
// A body id given through a handle that names no body of the part.
inline constexpr int kErrCloudBodyRefused = -12001;

// The document's cloud link index, -1 until its first cloud or mesh.
int CloudLinkIndex(const CCatiaV5File& document);
// Appends the kind and the two cloud link templates once per document; the
// cloud link index (-1 when the release has no templates).
int AddCloudLinks(CCatiaV5File& document);

}  // namespace catv5::wire

class CCloudEntity : public CWireEntity {
public:
  ~CCloudEntity() override;

  int Build() override;

  static constexpr int kErrSecondCreation = -12003;

  // What differs between the point cloud and the mesh feature.
  struct FeatureRow {
    int iconFirst;                 // "IconName" and "_AlgorithmConfiguration" from this release index
    int iconLast;                  // up to this one
    const char* algorithmTypeCode; // "_AlgorithmConfiguration" type code
  };

protected:
  CCloudEntity(int typeCode, const FeatureRow& feature);

  // The checks every creation makes after the data check, before anything is
  // stored: a CATPart, a body that exists when the body id was given, three
  // objects (triangleCount 0 for a point cloud) within the entity's byte count
  // and the 32-bit lengths of the geometry stream. 0 or the negative code
  // (refusedCode for sizes).
  int CheckBeforeCopy(int pointCount, int triangleCount, int refusedCode) const;

  // Link group, then the common creation steps; the geometry id.
  int RegisterAndWrite(const char* name);

  // The host data as it is laid out and written.
  virtual const K7RCloudPoints* Points() const = 0;
  // O3 after its links.
  virtual void EmitThirdTail(RecordSink& sink) const = 0;
  virtual std::uint16_t ThirdType(int releaseIndex) const = 0;
  // The triangles of a mesh; 0 for a point cloud.
  virtual int TriangleCount() const { return 0; }

  void EmitBody(std::size_t object, RecordSink& sink) const override;

private:
  int BuildFeature();
  int LayOutGeometry();

  const FeatureRow& m_featureRow;
  std::optional<std::string> m_name;
};
