// The feature-interpretation context on arbitrary bytes: the file opened as a
// part with its complete load, then its context's feature tree built and
// walked with every node's names, state, visibility, order and result test,
// and the body tool of every B-rep scope's first cell.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace catv5::fuzz {

// The persistent-id pass and its lookups: every solid record's identifier,
// the node walk of every map node (its subscript error caught), records
// compared with the next one.
inline void AttributionRound(FeatureInterpretationContext* context) {
  const V5FileContext* file = context->GetFileContext();
  if (file == nullptr) return;
  context->AttributeBrepCells();
  for (int i = 0; i < file->RecordCount; ++i) {
    if (CgmGetRecordType(i, file) != kCgmTypeSolid) continue;
    CC5Object* id = nullptr;
    if (context->GetPersistentId(CgmGetRecordTag(i, file), &id)) delete id;
    // The last record is paired with itself, which keeps the second index below RecordCount: with
    // 5 records, i = 3 compares 3 with 4 and i = 4 compares 4 with 4.
    context->SameRecordChildren(i, i + 1 < file->RecordCount ? i + 1 : i);
  }
  CC5MfBrpBlock* brep = context->GetBrepBlock();
  for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(brep) && i < 256; ++i) {
    const CC5MfBrpNode* node = CC5MfBrpBlock::GetNode(brep, i);
    std::vector<std::int32_t> list;
    int out = 0;
    // The exception arrives as a pointer, so the handler deletes it. Catching it per node lets the
    // remaining lookups for this node, and the nodes after it, still run.
    try {
      context->WalkAttributionNodes(nullptr, node, &list, &out);
    } catch (CC5Exception* x) {
      delete x;
    }
    const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(node);
    const std::int32_t scopeCell = CC5MfBrpScope::GetFirstCellTag(CC5MfBrpNode::GetScope(node));
    // These two calls take the same three values in a different order: the scope's cell comes
    // second here and last in GetNamingNodeId.
    context->IsNodeOfFeature(cell, scopeCell, CC5MfBrpNode::GetScopeFeatureTag(node));
    context->GetNamingNodeId(cell, CC5MfBrpNode::GetScopeFeatureTag(node), scopeCell);
  }
}

// Opens the part, completes its load, then walks the feature tree, the B-rep scopes and finally
// the attribution pass. The context comes from the part and is not deleted here, so it is used
// only while the part is in scope.
inline void FeatureContextRound(const std::string& path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 1;
  CC5SetLastError(0);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  // A part whose load failed is not completed, but its context is still asked for; a null one ends
  // the round.
  if (!part.LoadFailed()) part.CompleteLoad();
  FeatureInterpretationContext* context = part.GetFeatureContext();
  if (context == nullptr) return;
  CC5SetLastError(0);
  CC5SpecBlock* block = context->GetFeatureBlock();
  std::vector<std::int32_t> pending;
  for (int i = 0; i < context->GetChildCount(0); ++i) pending.push_back(context->GetChild(i, nullptr, 0));
  // A damaged tree can list a tag under several parents or in a cycle. Each tag is expanded once,
  // so the walk ends: with 7 holding 9 and 9 holding 7, the second 7 is popped and skipped.
  std::unordered_set<std::int32_t> seen;
  while (!pending.empty()) {
    const std::int32_t tag = pending.back();
    pending.pop_back();
    if (!seen.insert(tag).second) continue;
    CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, tag);
    // Modes 0, 1 and 2 give the second argument 0, 1 and 0. The returned name belongs to the
    // caller, and free accepts null.
    for (int mode = 0; mode < 3; ++mode) std::free(context->GetBodyFeatureName(tag, mode & 1, 0, mode));
    std::free(context->GetToolName(tag));
    std::free(context->GetElementFeatureName(tag, 1, 0));
    std::free(context->GetLegacyFeatureName(tag, 1));
    char** names = nullptr;
    std::int32_t* tags = nullptr;
    const int n = context->GetOwnerPathNames(tag, &names, &tags);
    for (int k = 0; k < n; ++k) std::free(names[k]);
    std::free(names);
    std::free(tags);
    context->IsFeatureVisible(o, tag);
    context->IsFeatureVisibleChecked(o);
    context->GetFeatureOrder(tag);
    context->IsResultFeature(o, 2);
    context->GetToolResult(o);
    context->IsFeatureActive(o);
    std::int32_t* children = nullptr;
    context->GetChild(0, &children, tag);
    // children[0] holds the count and the tags follow it: {2, 14, 15} pushes 14 and 15.
    if (children != nullptr)
      for (int k = 1; k <= children[0]; ++k) pending.push_back(children[k]);
    std::free(children);
  }
  CC5MfBrpBlock* brep = context->GetBrepBlock();
  for (int i = 0; i < CC5MfBrpBlock::GetScopeCount(brep); ++i) {
    const std::int32_t cell = CC5MfBrpScope::GetFirstCellTag(CC5MfBrpBlock::GetScope(brep, i));
    context->GetBodyTool(cell);
    for (int mode = 0; mode < 3; ++mode) context->IsResultObject(cell, mode);
    context->IsConsumedSketchCell(cell);
    context->IsCellVisible(1, &cell, cell);
  }
  AttributionRound(context);
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
