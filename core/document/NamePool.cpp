#include "core/document/NamePool.h"

NamePool::NamePool(int start, NameAddKind kind, bool keepList, int* sharedCounter)
    : ownCounter_(start), counter_(sharedCounter != nullptr ? sharedCounter : &ownCounter_), kind_(kind),
      keepList_(keepList) {}

const std::string*& NamePool::Slot(int id) {
  // Ids come from a counter that only goes up, so the first one is the lowest.
  if (byId_.empty()) firstId_ = id;
  const std::size_t at = static_cast<std::size_t>(id - firstId_);
  if (at >= byId_.size()) byId_.resize(at + 1, nullptr);
  return byId_[at];
}

namespace {

// Only a pool whose repeats change nothing hands out consecutive ids; in the
// others repeats use up ids, and a table by id would hold a hole for each.
bool IndexedById(NameAddKind kind) { return kind == NameAddKind::UnlessPresent; }

}  // namespace

void NamePool::Insert(std::string name, int id) {
  auto placed = ids_.emplace(std::move(name), id);
  if (IndexedById(kind_)) Slot(id) = &placed.first->first;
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
  if (!IndexedById(kind_)) {
    // An id has one name at most: the first one found is the one.
    for (const auto& [name, nameId] : ids_) {
      if (nameId == id) return name;
    }
    return std::string();
  }
  if (byId_.empty() || id < firstId_) return std::string();
  const std::size_t at = static_cast<std::size_t>(id - firstId_);
  if (at >= byId_.size() || byId_[at] == nullptr) return std::string();
  return *byId_[at];
}

void NamePool::Rename(const char* oldName, const char* newName) {
  if (oldName == nullptr || newName == nullptr) return;
  auto it = ids_.find(std::string_view(oldName));
  if (it == ids_.end()) return;
  int id = it->second;
  if (IndexedById(kind_)) Slot(id) = nullptr;
  ids_.erase(it);
  if (ids_.find(std::string_view(newName)) == ids_.end()) Insert(newName, id);
}
