// The knowledge queries of a product document or component: its publications.
#include <new>

#include "reader/documents/C5ProductInside.h"
#include "reader/knowledge/CC5Publication.h"

bool CC5ProductInside::GetPublicationManager(CC5PublicationManagerInside** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  const CC5SpecObject* reference = CC5PublicationManagerReference(m_node);
  if (reference == nullptr) return false;
  auto* manager = new (std::nothrow) CC5PublicationManagerInside(reference, m_node, this);
  int count = 0;
  if (manager == nullptr || manager->GetPublicationCount(&count) != 1) {
    delete manager;
    return false;
  }
  *out = manager;
  return true;
}
