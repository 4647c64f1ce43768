// The entities the context makes on request and keeps for callers that do
// not own what they are given.
#include <new>

#include "reader/features/FeatureInterpretationContext.h"
#include "catv5/reader/CC5Group.h"

CC5Entity* FeatureInterpretationContext::FindKeptGroupChild(std::int32_t objectId) {
  const auto kept = m_keptGroupChildren.find(objectId);
  if (kept != m_keptGroupChildren.end()) return kept->second;
  auto* group = dynamic_cast<CC5Group*>(FindGroup(objectId));
  if (group == nullptr || group->GetChildCount() != 1) return nullptr;
  CC5Entity* child = group->GetChild(0);
  if (child == nullptr) return nullptr;
  try {
    m_ownedEntities.push_back(child);
  } catch (const std::bad_alloc&) {
    delete child;
    return nullptr;
  }
  try {
    m_keptGroupChildren.emplace(objectId, child);
  } catch (const std::bad_alloc&) {
    // Kept in the owner list all the same: a later request makes another.
  }
  return child;
}
