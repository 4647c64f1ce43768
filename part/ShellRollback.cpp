// Roll-back of a shell build that failed, and the document links a part gets
// with its first material and with its first face or edge attribute.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/entity/CatV5Entity.h"
#include "part/CatV5Part.h"

namespace {

// Deletes and unregisters every entity whose id is at least firstId; the count.
int DeleteEntitiesFrom(CCatV5Part& part, int firstId) {
  std::vector<int> ids;
  for (auto it = part.m_entities.lower_bound(firstId); it != part.m_entities.end(); ++it) ids.push_back(it->first);
  std::vector<CCatV5Entity*> doomed;
  doomed.reserve(ids.size());
  // The write queue first: should it fail (an allocation), every entity is
  // still registered and the part's; leaving the registry and the deletes cannot fail.
  for (int id : ids) part.m_writeQueue.RemoveAll(id);
  CollectDistinct(part.m_entities.lower_bound(firstId), part.m_entities.end(), doomed);
  for (int id : ids) part.m_entities.erase(id);
  for (CCatV5Entity* entity : doomed) delete entity;
  return static_cast<int>(ids.size());
}

// The eight link records the first material adds, in their order.
constexpr ConstantBlockId kMaterialLinkRecords[8] = {
    ConstantBlockId::MaterialLinkMaterialCatalog,      ConstantBlockId::MaterialLinkSpecsModelerCatalog,
    ConstantBlockId::MaterialLinkSpecsModelerDocument, ConstantBlockId::MaterialLinkMaterialDocument,
    ConstantBlockId::MaterialLinkMaterialExtDocument,  ConstantBlockId::MaterialLinkAnalysisDocument,
    ConstantBlockId::MaterialLinkDraftDocument,        ConstantBlockId::MaterialLinkUnloadable,
};
constexpr int kMaterialLinkKind = 4;

// The face and edge attribute group: kind 3 and its two link templates.
constexpr int kFaceAttributeLinkKind = 3;
constexpr ConstantBlockId kFaceAttributeLinkTemplates[2] = {ConstantBlockId::FaceAttributeLinkFirst,
                                                            ConstantBlockId::FaceAttributeLinkSecond};

bool HasLinkKind(const std::vector<int>& kinds, int kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

void CCatV5Part::DiscardShellEntities() {
  if (m_lastPointOnEdgeCurveId != 0) DeleteEntitiesFrom(*this, m_lastPointOnEdgeCurveId + 2);
  m_shellWorkLoops.clear();
  m_shellEdgeKeys.Clear();
  m_shellEdgeValues.clear();
}

void CCatV5Part::ResetShellBuilder() {
  if (m_buildStartRecorded) {
    // The start surface itself stays registered: it is written with the next body.
    DeleteEntitiesFrom(*this, m_buildStartId + 1);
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
  // Added once: the kind list tells, as the index table holds 0, not -1, in a
  // part that was never set up.
  if (HasLinkKind(m_linkKinds, kMaterialLinkKind)) return 0;
  // The records are constant blocks of the format; a release index without rows
  // (outside 0..18) adds none.
  std::vector<std::string> records;
  for (ConstantBlockId id : kMaterialLinkRecords) {
    records.push_back(ConstantBlockHex(id, m_releaseIndex));
    if (records.back().empty()) return -1;
  }
  m_linkKinds.push_back(kMaterialLinkKind);
  for (std::string& record : records) m_linkEntries.push_back(std::move(record));
  m_linkIndexByKind[kMaterialLinkKind] = static_cast<int>(m_linkEntries.size()) + 10;
  return 0;
}

int CCatV5Part::AddFaceAttributeLinks() {
  // Registered once: kind 3, then its two templates; the link index counts them.
  if (HasLinkKind(m_linkKinds, kFaceAttributeLinkKind)) return m_linkIndexByKind[kFaceAttributeLinkKind];
  if (FindConstantBlock(kFaceAttributeLinkTemplates[0], m_releaseIndex) == nullptr) return -1;
  m_linkKinds.push_back(kFaceAttributeLinkKind);
  for (ConstantBlockId entry : kFaceAttributeLinkTemplates) m_linkEntries.push_back(ConstantBlockHex(entry, m_releaseIndex));
  m_linkIndexByKind[kFaceAttributeLinkKind] = static_cast<int>(m_linkEntries.size()) + 10;
  return m_linkIndexByKind[kFaceAttributeLinkKind];
}

int CCatV5Part::BrepAccessLinkNumber() const {
  // The kind list tells whether the group is registered: the index table holds 0,
  // not -1, in a part that was never set up.
  return HasLinkKind(m_linkKinds, kFaceAttributeLinkKind) ? m_linkIndexByKind[kFaceAttributeLinkKind] : -1;
}
