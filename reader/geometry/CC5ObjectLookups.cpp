/*
 * Answers feature lookups through the B-rep map block that the holder carries, and returns -1 at
 * once when the holder or its block is null.
 */
#include "reader/geometry/CC5ObjectLookups.h"

#include "reader/documents/CC5BrepHolder.h"
#include "reader/geomlib/CC5MfBrpBlock.h"

int CC5GetObjectFeatureIndex(std::int32_t objectId, const CC5BrepHolder* holder) {
  if (holder == nullptr || holder->brepBlock == nullptr) return -1;
  return CC5MfBrpBlock::GetFeatureTagForCell(holder->brepBlock, objectId);
}

int CC5GetNodeFeatureIndex(std::int32_t cellTag, const CC5BrepHolder* holder) {
  if (holder == nullptr || holder->brepBlock == nullptr) return -1;
  // A cell tag may have no node, hence the null test before the scope query.
  const CC5MfBrpNode* node = CC5MfBrpBlock::FindNodeByCellTag(holder->brepBlock, cellTag);
  return node != nullptr ? CC5MfBrpNode::GetScopeFeatureTag(node) : -1;
}
