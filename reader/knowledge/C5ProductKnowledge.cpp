// The knowledge queries of a product document or component: its
// publications, user parameters and design tables.
#include <cstdint>
#include <new>
#include <vector>

#include "reader/documents/C5ProductInside.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"

namespace {

// A null node and a node without an owning reader both come out as a null block, so callers test
// one result instead of two steps.
const CC5SpecBlock* ProductBlock(const CC5ProdAsm* node) {
  const CC5ProdApp* owner = node != nullptr ? node->GetOwningReader() : nullptr;
  return owner != nullptr ? owner->GetProductBlock() : nullptr;
}

}  // namespace

bool CC5ProductInside::GetPublicationManager(CC5PublicationManagerInside** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  const CC5SpecObject* reference = CC5PublicationManagerReference(m_node);
  if (reference == nullptr) return false;
  auto* manager = new (std::nothrow) CC5PublicationManagerInside(reference, m_node, this);
  int count = 0;
  // Reading the count doubles as a validity check. A manager that cannot give it is deleted and
  // *out stays null, so the caller gets a working manager or nothing.
  if (manager == nullptr || manager->GetPublicationCount(&count) != 1) {
    delete manager;
    return false;
  }
  *out = manager;
  return true;
}

// The status is 1 even without a node; absence shows only as a count of 0.
int CC5ProductInside::GetParameterCount(int* count) const {
  if (count != nullptr) *count = m_node != nullptr ? m_node->GetLiteralCount() : 0;
  return 1;
}

int CC5ProductInside::GetParameter(int index, CC5UserParameter** out) const {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (m_node == nullptr || index < 0 || index >= m_node->GetLiteralCount()) return 0;
  int tag = 0;
  if (m_node->LiteralMap().Lookup(index, tag) == 0) return 0;
  const CC5SpecBlock* block = ProductBlock(m_node);
  // The literal map turned the index into a tag; that tag is sought among the features first and
  // among the literals second.
  CC5SpecObject* p = CC5SpecBlock::GetFeatureById(block, tag);
  if (p == nullptr) p = CC5SpecBlock::GetLiteralById(block, tag);
  // 4 means the index had a tag but no object carries it, unlike 0 for a bad index or a failed
  // allocation.
  if (p == nullptr) return 4;
  *out = new (std::nothrow) CC5UserParameterInside(p, m_node);
  return *out != nullptr ? 1 : 0;
}

int CC5ProductInside::GetDesignTableCount() const {
  if (ProductBlock(m_node) == nullptr) return 0;
  std::vector<std::int32_t> tables;
  CC5ProdApp::CollectRelations(m_node, tables);
  return static_cast<int>(tables.size());
}

// The list is collected anew on each call, the same way as for the count, so indexes run from 0 to
// count - 1. Each call makes a new wrapper that is not kept here, so the caller must delete it.
CC5DesignTableInside* CC5ProductInside::GetDesignTable(int index) const {
  std::vector<std::int32_t> tables;
  CC5ProdApp::CollectRelations(m_node, tables);
  if (index < 0 || static_cast<std::size_t>(index) >= tables.size()) return nullptr;
  const CC5SpecObject* table = CC5SpecBlock::GetObjectById(ProductBlock(m_node), tables[static_cast<std::size_t>(index)]);
  return table != nullptr ? new (std::nothrow) CC5DesignTableInside(table, m_node, ProductBlock(m_node)) : nullptr;
}
