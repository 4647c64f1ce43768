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

// The eight link records the first material adds, in their order.
constexpr ConstantBlockId kMaterialLinkRecords[8] = {
    ConstantBlockId::MaterialLinkMaterialCatalog,      ConstantBlockId::MaterialLinkSpecsModelerCatalog,
    ConstantBlockId::MaterialLinkSpecsModelerDocument, ConstantBlockId::MaterialLinkMaterialDocument,
    ConstantBlockId::MaterialLinkMaterialExtDocument,  ConstantBlockId::MaterialLinkAnalysisDocument,
    ConstantBlockId::MaterialLinkDraftDocument,        ConstantBlockId::MaterialLinkUnloadable,
};
constexpr int kMaterialLinkKind = 4;

// The two link templates of the face and edge attribute group, in their order.
constexpr int kFaceAttributeLinkKind = 3;
constexpr const char* kFaceAttributeLinkTemplates[2] = {
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E00300000000223C0000003B01013B01"
    "6F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B"
    "01743B01653B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B0146"
    "3B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01423B01723B01653B01703B01413B01633B01"
    "633B01653B01733B01733B012E3B01663B01653B01613B0174",
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022440000003B01113B01"
    "033B01803B01893B01983B01C73B01003B01003B014E3B01463B01363B014C3B01063B01693B01003B01093B018F3B01573B"
    "01003B01003B01003B01003B01053B01433B01413B01543B01493B01413B01243B01003B01003B01003B01053B01443B016F"
    "3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01"
    "0F3B01003B01423B01723B01653B01703B01413B01633B01633B01653B01733B01733B012E3B01663B01653B01613B0174",
};

bool HasLinkKind(const std::vector<int>& kinds, int kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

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
  m_linkKinds.push_back(kFaceAttributeLinkKind);
  for (const char* entry : kFaceAttributeLinkTemplates) m_linkEntries.emplace_back(entry);
  m_linkIndexByKind[kFaceAttributeLinkKind] = static_cast<int>(m_linkEntries.size()) + 10;
  return m_linkIndexByKind[kFaceAttributeLinkKind];
}

int CCatV5Part::BrepAccessLinkNumber() const {
  // The kind list tells whether the group is registered: the index table holds 0,
  // not -1, in a part that was never set up.
  return HasLinkKind(m_linkKinds, kFaceAttributeLinkKind) ? m_linkIndexByKind[kFaceAttributeLinkKind] : -1;
}
