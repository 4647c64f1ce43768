/*
 * Keeps the container tree as nodes that own their name and children and point back to a parent
 * they do not own. The child count and the child array arrive through separate setters, so lookups
 * test the array for null and stay below the count. Deleting a node deletes the whole subtree
 * under it.
 */
#include "reader/cgr/C5CgrContainer.h"

#include <cstdlib>
#include <cstring>

CC5CGRContainer::~CC5CGRContainer() {
  m_blockIndex = 0;
  std::free(m_name);
  m_name = nullptr;
  // The count may have been set while the array was not, so the array is tested too. Deleting a
  // child runs this same destructor for its own children.
  for (int i = 0; m_children != nullptr && i < m_childCount; ++i) {
    delete m_children[i];
    m_children[i] = nullptr;
  }
  delete[] m_children;
  m_children = nullptr;
  m_childCount = 0;
}

int CC5CGRContainer::GetBlockIndex(const CC5CGRContainer* node) { return node != nullptr ? node->m_blockIndex : 0; }

void CC5CGRContainer::SetBlockIndex(CC5CGRContainer* node, const std::int32_t* index) {
  if (node != nullptr && index != nullptr) node->m_blockIndex = *index;
}

int CC5CGRContainer::GetName(const CC5CGRContainer* node, char** name) {
  if (node == nullptr || name == nullptr || node->m_name == nullptr) return 0;
  *name = node->m_name;
  return 1;
}

void CC5CGRContainer::SetName(CC5CGRContainer* node, char** name) {
  if (node == nullptr || name == nullptr || *name == nullptr) return;
  std::free(node->m_name);
  node->m_name = *name;
}

int CC5CGRContainer::GetChildCount(const CC5CGRContainer* node) { return node != nullptr ? node->m_childCount : 0; }

// The count must not exceed the length of the array given to SetChildren, since GetChild,
// FindChild and the destructor index up to it.
void CC5CGRContainer::SetChildCount(CC5CGRContainer* node, const std::int32_t* count) {
  if (node != nullptr && count != nullptr) node->m_childCount = *count;
}

void CC5CGRContainer::SetChildren(CC5CGRContainer* node, CC5CGRContainer** children) {
  if (node != nullptr) node->m_children = children;
}

void CC5CGRContainer::GetChild(const CC5CGRContainer* node, CC5CGRContainer** child, int i) {
  if (node == nullptr || child == nullptr || node->m_children == nullptr || i < 0 || i >= node->m_childCount) return;
  // An empty slot is treated like an index out of range: the caller's pointer keeps its value, so
  // it should be initialised before the call.
  if (node->m_children[i] != nullptr) *child = node->m_children[i];
}

CC5CGRContainer* CC5CGRContainer::FindChild(const CC5CGRContainer* node, const char** name) {
  if (node == nullptr || name == nullptr || *name == nullptr || node->m_children == nullptr) return nullptr;
  for (int i = 0; i < node->m_childCount; ++i) {
    CC5CGRContainer* c = node->m_children[i];
    if (c != nullptr && c->m_name != nullptr && std::strcmp(c->m_name, *name) == 0) return c;
  }
  return nullptr;
}

int CC5CGRContainer::GetDataSize(const CC5CGRContainer* node) { return node != nullptr ? node->m_dataSize : 0; }

void CC5CGRContainer::SetDataSize(CC5CGRContainer* node, int size) {
  if (node != nullptr) node->m_dataSize = size;
}

CC5CGRContainer* CC5CGRContainer::GetParent(const CC5CGRContainer* node) {
  return node != nullptr ? node->m_parent : nullptr;
}

void CC5CGRContainer::SetParent(CC5CGRContainer* node, const CC5CGRContainer* parent) {
  if (node != nullptr) node->m_parent = const_cast<CC5CGRContainer*>(parent);
}

// The walk ends only at a node without parent, so the parent links must not form a ring.
CC5CGRContainer* CC5CGRContainer::GetRoot(CC5CGRContainer* node) {
  while (node != nullptr && node->m_parent != nullptr) node = node->m_parent;
  return node;
}
