#include "core/document/NamePool.h"

NamePool::NamePool(int start, NameAddKind kind, bool keepList, int* sharedCounter)
    : ownCounter_(start), counter_(sharedCounter != nullptr ? sharedCounter : &ownCounter_), kind_(kind),
      keepList_(keepList) {}

void NamePool::Insert(std::string name, int id) {
  names_[id].insert(name);
  ids_.emplace(std::move(name), id);
}

bool NamePool::Add(const char* name) {
  if (name == nullptr) return false;
  std::string_view key(name);
  bool present = ids_.find(key) != ids_.end();
  switch (kind_) {
    case NameAddKind::UnlessPresent:
      if (present) return true;
      break;
    case NameAddKind::Counting:
      if (present) {
        ++*counter_;
        return true;
      }
      break;
    case NameAddKind::Add:
      break;
  }
  int id = (*counter_)++;
  if (!present) Insert(std::string(key), id);
  if (keepList_) list_.emplace_back(key);
  return true;
}

int NamePool::Find(const char* name) const {
  if (name == nullptr) return -1;
  auto it = ids_.find(std::string_view(name));
  return it == ids_.end() ? -1 : it->second;
}

const char* NamePool::Get(int i) const {
  if (i < 0 || i >= ListCount()) return nullptr;
  return list_[static_cast<std::size_t>(i)].c_str();
}

std::string NamePool::FindById(int id) const {
  auto it = names_.find(id);
  if (it == names_.end() || it->second.empty()) return std::string();
  return *it->second.begin();
}

void NamePool::Rename(const char* oldName, const char* newName) {
  if (oldName == nullptr || newName == nullptr) return;
  auto it = ids_.find(std::string_view(oldName));
  if (it == ids_.end()) return;
  int id = it->second;
  names_[id].erase(it->first);
  ids_.erase(it);
  if (ids_.find(std::string_view(newName)) == ids_.end()) Insert(newName, id);
}
