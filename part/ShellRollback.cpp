// Roll-back of a shell build that failed, and the material links a part gets
// with its first material.
#include <set>
#include <string>

#include "core/entity/CatV5Entity.h"
#include "part/CatV5Part.h"

namespace {

// Deletes and unregisters every entity whose id is at least firstId; the count.
int DeleteEntitiesFrom(CCatV5Part& part, int firstId) {
  std::set<CCatV5Entity*> doomed;
  std::vector<int> ids;
  for (auto it = part.m_entities.lower_bound(firstId); it != part.m_entities.end(); ++it) {
    ids.push_back(it->first);
    doomed.insert(it->second);
  }
  for (int id : ids) part.UnregisterEntity(id);
  for (CCatV5Entity* entity : doomed) delete entity;
  return static_cast<int>(ids.size());
}

// Sizes of the eight link records the first material adds.
constexpr int kMaterialLinkRecordSizes[8] = {241, 249, 273, 243, 252, 267, 255, 179};
constexpr int kMaterialLinkKind = 4;

}  // namespace

void CCatV5Part::DiscardShellEntities() {
  if (m_lastPointOnEdgeCurveId != 0) DeleteEntitiesFrom(*this, m_lastPointOnEdgeCurveId + 2);
  m_shellWorkFaces.clear();
  m_shellEdgeKeys.clear();
  m_shellEdgeValues.clear();
}

void CCatV5Part::ResetShellBuilder() {
  if (m_buildStartRecorded) {
    DeleteEntitiesFrom(*this, m_buildStartId);
    // The running numbers that the entities since the build start advanced go back.
    m_geometryNumbers[kNextTag] -= m_buildStartTagCount;
    m_geometryNumbers[kObjectCount] -= m_buildStartObjectCount;
  }
  m_keepEdgeData = 1;
  m_buildStartRecorded = 0;
  m_buildStartId = 0;
  m_buildStartTagCount = 0;
  m_buildStartObjectCount = 0;
  ClearTopologyMaps();
}

int CCatV5Part::AddMaterialDocumentLinks() {
  const int index = m_linkIndexByKind[kMaterialLinkKind];
  if (index != -1) return 0;
  m_linkKinds.push_back(kMaterialLinkKind);
  // The records' bytes are fixed data of the format; they are placeholders of
  // their exact lengths until the format's bytes are supplied.
  for (int size : kMaterialLinkRecordSizes) m_linkEntries.push_back(std::string(2 * static_cast<std::size_t>(size), '0'));
  m_linkIndexByKind[kMaterialLinkKind] = static_cast<int>(m_linkEntries.size()) + 10;
  return 0;
}
