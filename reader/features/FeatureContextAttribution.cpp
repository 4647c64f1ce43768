// The attribution pass for persistent identifiers of solids: each solid
// record of a solid group gets the path of the naming nodes of its faces, in
// the order of the record's children, from the B-rep map scope of its group.
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "reader/features/CC5PersistentIDInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

bool IsPatternCopy(const CC5SpecObject* f) {
  return f != nullptr && CC5SpecObject::GetTypeFamily(f) == 9 &&
         (CC5SpecObject::GetTypeCode(f) == 30 || CC5SpecObject::GetTypeCode(f) == 34);
}

}  // namespace

void FeatureInterpretationContext::AttributeBrepCells() {
  if (m_attributed) return;
  m_attributed = 1;
  if (m_file == nullptr || m_brep == nullptr) return;
  std::unordered_set<std::int32_t> taken;
  for (int i = 0; i < GetTopLevelRecordCount(); ++i) {
    const int group = m_file->Type500Records[i];
    const int kind = CgmGetGroupKind(group, m_file);
    if (kind != 4 && kind != 5) continue;
    const std::int32_t groupTag = CgmGetRecordTag(group, m_file);
    // The scope of the group's cell, and each cell's first node in it.
    CC5MfBrpScope* scope = nullptr;
    FindBrpBody(groupTag, 0, &scope, nullptr);
    if (scope == nullptr) continue;
    std::unordered_map<std::int32_t, const CC5MfBrpNode*> nodeOfCell;
    for (int k = 0; k < CC5MfBrpScope::GetNodeCount(scope); ++k)
      if (const CC5MfBrpNode* n = CC5MfBrpScope::GetNode(scope, k))
        nodeOfCell.emplace(CC5MfBrpNode::GetFirstCellTag(n), n);
    for (int c = 0; c < CgmGetChildCount(group, m_file); ++c) {
      const int solid = CgmGetChildIndex(m_file, group, c);
      if (solid < 0 || CgmGetRecordType(solid, m_file) != kCgmTypeSolid) continue;
      const std::int32_t solidTag = CgmGetRecordTag(solid, m_file);
      if (!taken.insert(solidTag).second) continue;
      const std::int32_t featureTag = GetObjectFeatureTag(solidTag);
      const CC5SpecObject* feature = ObjectOf(featureTag);
      const CC5SpecObject* result = CC5SpecObject::GetAttributeObject(feature, "ResultOUT", 0);
      // The faces three levels below the solid (bodies, skins, faces), each
      // named by its node (a nameless node of the solid's feature by its
      // first child); pattern copies name none.
      std::vector<std::int32_t> path;
      for (int b = 0; b < CgmGetChildCount(solid, m_file); ++b) {
        const int body = CgmGetChildIndex(m_file, solid, b);
        for (int s = 0; body >= 0 && s < CgmGetChildCount(body, m_file); ++s) {
          const int skin = CgmGetChildIndex(m_file, body, s);
          for (int f = 0; skin >= 0 && f < CgmGetChildCount(skin, m_file); ++f) {
            const int face = CgmGetChildIndex(m_file, skin, f);
            const auto hit = nodeOfCell.find(CgmGetRecordTag(face, m_file));
            if (face < 0 || hit == nodeOfCell.end()) continue;
            const CC5MfBrpNode* node = hit->second;
            const std::int32_t nodeFeature = CC5MfBrpNode::GetScopeFeatureTag(node);
            if (IsPatternCopy(ObjectOf(nodeFeature))) continue;
            std::int32_t id = CC5MfBrpNode::GetNodeId(node);
            const bool own = nodeFeature == featureTag || (result != nullptr && CC5SpecObject::GetTag(result) == nodeFeature);
            if (own && CC5MfBrpNode::GetNameLength(node) == 0)
              id = CC5MfBrpNode::GetStoredChildCount(node) > 0 ? CC5MfBrpNode::GetChildId(node, 0) : 0;
            if (id != 0) path.push_back(id);
          }
        }
      }
      m_persistentPaths.emplace(solidTag, std::move(path));
    }
  }
}

// Appends to the identifier an identifier per node id that has a path of its
// own, and so on below it; a path met again on the way is not entered.
void FeatureInterpretationContext::AppendSubPaths(const std::vector<std::int32_t>& path, void* identifier,
                                                  std::set<std::int32_t>* visited) {
  auto* id = static_cast<std::vector<CC5PersistentIDInside*>*>(identifier);
  for (std::int32_t n : path) {
    const auto hit = m_persistentPaths.find(n);
    if (hit == m_persistentPaths.end() || !visited->insert(n).second) continue;
    auto* sub = new (std::nothrow) CC5PersistentIDInside(0);
    if (sub == nullptr) return;
    for (std::int32_t x : hit->second) sub->AppendId(x);
    id->push_back(sub);
    AppendSubPaths(hit->second, identifier, visited);
  }
}

int FeatureInterpretationContext::GetPersistentId(std::int32_t recordTag, CC5Object** id) {
  if (id == nullptr) return 0;
  *id = nullptr;
  const auto hit = m_persistentPaths.find(recordTag);
  if (hit == m_persistentPaths.end()) return 0;
  std::vector<CC5PersistentIDInside*> subs;
  std::set<std::int32_t> visited{recordTag};
  if (!hit->second.empty()) {
    auto* own = new (std::nothrow) CC5PersistentIDInside(0);
    if (own == nullptr) return 0;
    for (std::int32_t x : hit->second) own->AppendId(x);
    subs.push_back(own);
  }
  AppendSubPaths(hit->second, &subs, &visited);
  auto* identifier = new (std::nothrow) CC5PersistentIDInside(1);
  auto** array = subs.empty() ? nullptr
                              : static_cast<CC5PersistentIDInside**>(std::calloc(subs.size(), sizeof(CC5PersistentIDInside*)));
  if (identifier == nullptr || (!subs.empty() && array == nullptr)) {
    for (CC5PersistentIDInside* s : subs) delete s;
    delete identifier;
    std::free(array);
    return 0;
  }
  for (std::size_t i = 0; i < subs.size(); ++i) array[i] = subs[i];
  identifier->SetPathCount(static_cast<int>(subs.size()));
  identifier->SetSubIdentifiers(array);
  *id = identifier;
  return 1;
}
