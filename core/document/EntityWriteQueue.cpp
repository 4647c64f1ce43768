#include "core/document/EntityWriteQueue.h"

void EntityWriteQueue::Append(int id) {
  positions_[id].push_back(ids_.size());
  ids_.push_back(id);
  alive_.push_back(true);
  ++live_;
}

void EntityWriteQueue::RemoveFirst(int id) {
  auto it = positions_.find(id);
  if (it == positions_.end() || it->second.empty()) return;
  alive_[it->second.front()] = false;
  it->second.pop_front();
  if (it->second.empty()) positions_.erase(it);
  --live_;
  Compact();
}

void EntityWriteQueue::RemoveAll(int id) {
  auto it = positions_.find(id);
  if (it == positions_.end()) return;
  for (std::size_t position : it->second) alive_[position] = false;
  live_ -= it->second.size();
  positions_.erase(it);
  Compact();
}

std::vector<int> EntityWriteQueue::TakeUnwritten() {
  std::vector<int> out;
  for (std::size_t i = written_; i < ids_.size(); ++i) {
    if (alive_[i]) out.push_back(ids_[i]);
  }
  written_ = ids_.size();
  return out;
}

std::vector<int> EntityWriteQueue::Ids() const {
  std::vector<int> out;
  out.reserve(live_);
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (alive_[i]) out.push_back(ids_[i]);
  }
  return out;
}

// Drops the gaps once they outnumber the live entries; amortised O(1) per removal.
void EntityWriteQueue::Compact() {
  std::size_t dead = ids_.size() - live_;
  if (dead < 64 || dead < live_) return;
  std::vector<int> ids;
  std::vector<bool> alive;
  ids.reserve(live_);
  std::size_t written = 0;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (i == written_) written = ids.size();
    if (alive_[i]) ids.push_back(ids_[i]);
  }
  if (written_ >= ids_.size()) written = ids.size();
  alive.assign(ids.size(), true);
  positions_.clear();
  for (std::size_t i = 0; i < ids.size(); ++i) positions_[ids[i]].push_back(i);
  ids_ = std::move(ids);
  alive_ = std::move(alive);
  written_ = written;
}
