/*
 * Takes over an array of objects, lends out its pointers singly or in bulk, and releases the
 * objects and then the array on destruction.
 */
#include "reader/product/CC5ObjectCollection.h"

#include "catv5/reader/CC5Reader.h"

CC5ObjectCollectionInside::CC5ObjectCollectionInside(int count, CC5Object** objects)
    : m_count(objects != nullptr && count > 0 ? count : 0), m_objects(objects) {}

CC5ObjectCollectionInside::~CC5ObjectCollectionInside() {
  for (int i = 0; m_objects != nullptr && i < m_count; ++i) CC5ReleaseObject(&m_objects[i]);
  delete[] m_objects;
  m_objects = nullptr;
}

int CC5ObjectCollectionInside::GetCount(int& n) const {
  n = m_count;
  return m_count != 0 ? 1 : 0;
}

// The object is lent, not handed over: the collection still releases it.
int CC5ObjectCollectionInside::GetObject(int i, CC5Object*& object) const {
  object = nullptr;
  if (m_objects == nullptr || i < 0 || i >= m_count) return 0;
  object = m_objects[i];
  return 1;
}

// No size is passed, so target must have room for the number of entries that GetCount reports.
int CC5ObjectCollectionInside::CopyObjects(CC5Object** target) const {
  if (m_objects == nullptr || target == nullptr) return 0;
  for (int i = 0; i < m_count; ++i) target[i] = m_objects[i];
  return 1;
}
