#include "entities/wire/CloudOfPoints.h"

using namespace catv5::wire;

namespace {

// "IconName" and "_AlgorithmConfiguration" at release indexes 2 to 6 only.
const CCloudEntity::FeatureRow kCloudFeature = {2, 6, "E2E5E8E00A"};

}  // namespace

CCloudOfPoints::CCloudOfPoints() : CCloudEntity(kTypeCloudOfPoints, kCloudFeature) {}
CCloudOfPoints::~CCloudOfPoints() = default;

int CCloudOfPoints::CreateEntity(const K7RCloudBody* cloud, const char* name) {
  if (m_createdFlag) return kErrSecondCreation;
  if (CheckCloud(cloud, Release()) != 0) return kErrCloudRefused;
  const int status = CheckBeforeCopy(cloud->points->pointCount, 0, kErrCloudRefused);
  if (status != 0) return status;
  // The geometry is written before the call returns: the host's cloud serves
  // for the write and is dropped then.
  m_cloud = cloud;
  const int result = RegisterAndWrite(name);
  ReleaseData();
  return result;
}

const K7RCloudPoints* CCloudOfPoints::Points() const { return m_cloud ? m_cloud->points : nullptr; }

void CCloudOfPoints::EmitThirdTail(RecordSink& sink) const {
  if (m_cloud) EmitFlagsTail(sink, Release(), *m_cloud);
}

std::uint16_t CCloudOfPoints::ThirdType(int releaseIndex) const { return CloudRelease(releaseIndex).flagsType; }

void CCloudOfPoints::ReleaseData() { m_cloud = nullptr; }
