// The point-cloud entity: a "CLDGeom" feature, three geometry objects (the
// cloud, its points, its protection and activation flags) and one object
// record. The geometry is written from the host's cloud during the call that
// creates the entity; nothing of it is kept.
#pragma once

#include "catv5/K7RDataClasses.h"
#include "entities/wire/CloudEntity.h"

class CCloudOfPoints : public CCloudEntity {
public:
  CCloudOfPoints();
  ~CCloudOfPoints() override;

  // Builds, registers and writes the cloud; the geometry id.
  // kErrCloudRefused for a cloud that fails its checks or does not fit the
  // length fields, kErrCloudBodyRefused for a given body id that names no
  // body, kErrWireNoPart off a CATPart, kErrSecondCreation for an entity
  // created before; nothing is stored in any of these cases.
  int CreateEntity(const K7RCloudBody* cloud, const char* name);

  // The host's cloud while its geometry is written, else null.
  const K7RCloudBody* Cloud() const { return m_cloud; }

protected:
  const K7RCloudPoints* Points() const override;
  void EmitThirdTail(RecordSink& sink) const override;
  std::uint16_t ThirdType(int releaseIndex) const override;
  void ReleaseData() override;

private:
  const K7RCloudBody* m_cloud = nullptr;
};
