// The group of an access feature: the body's face in a skin of its own (or its
// edge in a wire of its own) under a group object, written after the body's
// own object, and the feature's B-rep scope naming that group. The feature's
// face or edge is found from the feature through them: scope, group, skin or
// wire, then the face or edge the body holds.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "entities/brep/Bodies.h"
#include "entities/brep/Topology.h"
#include "entities/wire/CurvePayloads.h"
#include "part/CatV5Part.h"

namespace {

constexpr std::uint16_t kSkinTypeUpToR9 = 520;
constexpr std::uint16_t kSkinTypeFromR10 = 97;
constexpr std::uint8_t kSkinFormat = 0x03;
// Objects of one access feature after the body's: the skin or wire, then the group.
constexpr std::size_t kObjectsPerGroup = 2;

}  // namespace

void CBodyEntity::AddAccessGroup(int feature, int faceNumber, int cellId) {
  if (feature < 1 || faceNumber < 0 || cellId < 1) return;
  AccessGroup group;
  group.feature = feature;
  group.faceNumber = faceNumber;
  group.cell = cellId;
  m_accessGroups.push_back(group);
}

void CBodyEntity::LayOutAccessGroups() {
  if (m_accessGroups.empty() || m_bodyData == nullptr) return;
  // A face keeps in its own skin the orientation it has in the body's shell:
  // one walk over the body's shells, the annotated faces sorted for look-up.
  std::vector<std::pair<int, std::size_t>> faces;
  for (std::size_t i = 0; i < m_accessGroups.size(); ++i) {
    if (m_accessGroups[i].faceNumber != 0) faces.emplace_back(m_accessGroups[i].cell, i);
  }
  std::sort(faces.begin(), faces.end());
  const auto takeOrientations = [&](int shellId) {
    const auto* shell = dynamic_cast<const CShell*>(m_document->FindEntity(shellId));
    if (shell == nullptr) return;
    shell->ForEachFace([&](int face, std::uint8_t orientation) {
      auto at = std::lower_bound(faces.begin(), faces.end(), std::pair<int, std::size_t>(face, 0));
      for (; at != faces.end() && at->first == face; ++at) m_accessGroups[at->second].orientation = orientation;
    });
  };
  if (!faces.empty()) {
    for (int member : m_bodyData->ids) {
      if (m_sheet) {
        takeOrientations(member);
        continue;
      }
      const auto* lump = dynamic_cast<const CLump*>(m_document->FindEntity(member));
      const auto* volume =
          lump != nullptr ? dynamic_cast<const CVolume*>(m_document->FindEntity(lump->VolumeId())) : nullptr;
      if (volume != nullptr) volume->ForEachShell(takeOrientations);
    }
  }

  using namespace catv5::wire;
  for (AccessGroup& group : m_accessGroups) {
    const bool face = group.faceNumber != 0;
    group.childTag = TakeTag();
    std::size_t first = EncodedValues().size();
    PushCount(1);
    PushRef(group.childTag, group.cell);
    if (face) {
      if (Release() < 11) PushCount(1);
      LayOutObject(first, kSkinTypeUpToR9, kSkinTypeFromR10, group.childTag, kSkinFormat);
    } else {
      LayOutObject(first, kTypeWire.upToR9, kTypeWire.fromR10, group.childTag, kFormatTopology);
    }
    group.groupTag = TakeTag();
    first = EncodedValues().size();
    PushCount(1);
    PushRef(group.groupTag, group.childTag);
    LayOutObject(first, kTypeTop.upToR9, kTypeTop.fromR10, group.groupTag, kFormatCurve);
  }
}

void CBodyEntity::EmitAccessGroupObject(std::size_t object, RecordSink& sink) const {
  const std::size_t k = (object - 1) / kObjectsPerGroup;
  if (k >= m_accessGroups.size()) return;
  const AccessGroup& group = m_accessGroups[k];
  const int r = Release();
  if ((object - 1) % kObjectsPerGroup == 1) {
    sink.Piece();
    sink.Piece();
    catv5::wire::EmitTopTail(sink, r);
    return;
  }
  if (group.faceNumber != 0) {
    for (int i = 0; i < (r < 11 ? 3 : 2); ++i) sink.Piece();
    EmitShellTail(sink, r, &group.orientation, 1, false);
    return;
  }
  sink.Piece();
  sink.Piece();
  catv5::wire::EmitWireTail(sink, r, 1);
}

void CBodyEntity::LayOutAccessScopes(std::uint32_t bodyScopeId) {
  m_accessScopes.clear();
  m_accessScopes.reserve(m_accessGroups.size());
  for (const AccessGroup& group : m_accessGroups) {
    const bool face = group.faceNumber != 0;
    BRepScopeRecord scope;
    scope.scopeId = TakeBRepScopeIds(*Part(), face ? 0 : 1);
    scope.classHex = kBRepBodyScopeClass;
    scope.featureTag = static_cast<std::uint32_t>(group.feature);
    scope.cellTag = static_cast<std::uint32_t>(group.groupTag);
    scope.flagCleared = true;
    // A face is named by the body scope's node of the face; an edge, which
    // has none on a solid, by a node of the scope's own.
    if (face) {
      scope.sharedNodeIds.push_back(bodyScopeId + static_cast<std::uint32_t>(group.faceNumber));
    } else {
      scope.nodes.push_back(BRepNodeRecord{"", static_cast<std::uint32_t>(group.cell), 0});
    }
    m_accessScopes.push_back(std::move(scope));
  }
}
