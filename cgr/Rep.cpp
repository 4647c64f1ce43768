#include "cgr/Rep.h"

#include "core/document/CatiaV5File.h"

CRep::CRep(CCatiaV5File* document, int kind) : m_kind(kind), m_document(document) {
  if (document == nullptr) return;
  CRepTree& tree = document->m_repTree;
  if (document->m_cgrOptionFlag == 1) {
    // Reserve the slot first, so a failed insert leaves the counter as it was.
    if (tree.reps.emplace(tree.repIdCounter + 1, this).second) m_repId = ++tree.repIdCounter;
  } else {
    tree.unregistered.push_back(this);
  }
}

// The base owns nothing.
CRep::~CRep() = default;

CRepTree::~CRepTree() {
  std::map<int, CRep*> registered;
  registered.swap(reps);
  for (auto& entry : registered) delete entry.second;
  std::vector<CRep*> loose;
  loose.swap(unregistered);
  for (CRep* node : loose) delete node;
  repIdCounter = 0;
  sharedIndexCounter = 0;
}

CRep* CRepTree::Find(int repId) const {
  auto it = reps.find(repId);
  return it != reps.end() ? it->second : nullptr;
}
