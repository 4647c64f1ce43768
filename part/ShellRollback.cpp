// Roll-back of a shell build that failed, and the document links a part gets
// with its first material and with its first face or edge attribute.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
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
// The records whose trailers carry a use count: the five in the CATIA document
// space (ObjectSpecsModeler, Material, MaterialExt, AnalysisMaterial and
// DraftCatalog), positions 2 to 6 above.
constexpr int kFirstCountedRecord = 2;
constexpr int kLastCountedRecord = 6;
// The record's closing trailer: 9F, two zero values tagged 22, the tag and u32
// use count, two u16 values tagged 21 (22 bytes); the tag stands 11 bytes
// before the record's end, the count 10.
constexpr std::size_t kTrailerBytes = 22;
constexpr std::size_t kUseTagFromEnd = 11;
constexpr std::size_t kUseCountFromEnd = 10;

// Whether a record (hex text) ends with that trailer: a placeholder does not.
bool HasUseTrailer(const std::string& record) {
  return record.size() >= 2 * kTrailerBytes && record.compare(record.size() - 2 * kTrailerBytes, 4, "9F22") == 0;
}

// The tag before the use count by release index: 23 in the V5R19 files, 22 in
// every file of V5R20, V5-6R2015 and V5-6R2016. V5R21 files hold both (a file
// keeps the tag of the release that added the link, so older files carry 23);
// a link added at 11 to 14 takes 22, as at the releases before and after.
constexpr const char* kUseTagByRelease[19] = {"23", "23", "23", "23", "23", "23", "23", "23", "23", "23",
                                              "22", "22", "22", "22", "22", "22", "22", "22", "22"};

// The face and edge attribute group: kind 3 and its two link templates.
constexpr int kFaceAttributeLinkKind = 3;
constexpr ConstantBlockId kFaceAttributeLinkTemplates[2] = {ConstantBlockId::FaceAttributeLinkFirst,
                                                            ConstantBlockId::FaceAttributeLinkSecond};

bool HasLinkKind(const std::vector<int>& kinds, int kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

void CCatV5Part::DiscardShellEntities() {
  TakeBackWrittenAhead(true);
  if (m_lastPointOnEdgeCurveId != 0) DeleteEntitiesFrom(*this, m_lastPointOnEdgeCurveId + 2);
  m_shellEdgeKeys.Clear();
  m_shellEdgeValues.clear();
}

void CCatV5Part::ResetShellBuilder() {
  // The records written ahead since the build start go first, with the stream's end.
  TakeBackWrittenAhead(false);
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
  // The counted records start with no use; their tag is the release's.
  for (int i = kFirstCountedRecord; i <= kLastCountedRecord; ++i) {
    std::string& record = records[static_cast<std::size_t>(i)];
    if (HasUseTrailer(record)) {
      const std::string tagAndCount = std::string(kUseTagByRelease[m_releaseIndex]) + "00000000";
      record.replace(record.size() - 2 * kUseTagFromEnd, tagAndCount.size(), tagAndCount);
    }
  }
  m_linkKinds.push_back(kMaterialLinkKind);
  for (std::string& record : records) m_linkEntries.push_back(std::move(record));
  m_linkIndexByKind[kMaterialLinkKind] = static_cast<int>(m_linkEntries.size()) + 10;
  return 0;
}

void CCatV5Part::CountMaterialLinkUse(int linkNumber) {
  if (!HasLinkKind(m_linkKinds, kMaterialLinkKind)) return;
  // The records' link numbers end at the kind's index; entry j has number j + 11.
  const int position = linkNumber - (m_linkIndexByKind[kMaterialLinkKind] - 7);
  const int entry = linkNumber - 11;
  if (position < kFirstCountedRecord || position > kLastCountedRecord || entry < 0 ||
      static_cast<std::size_t>(entry) >= m_linkEntries.size()) {
    return;
  }
  std::string& record = m_linkEntries[static_cast<std::size_t>(entry)];
  if (!HasUseTrailer(record)) return;
  const std::size_t at = record.size() - 2 * kUseCountFromEnd;
  std::uint8_t bytes[4] = {};
  HexToBytes(std::string_view(record).substr(at, 8), bytes, sizeof bytes);
  const std::uint32_t count =
      (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24) + 1;
  std::string hex;
  AppendHexU32(count, hex);
  record.replace(at, 8, hex);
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
