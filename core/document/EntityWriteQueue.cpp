#include "core/document/EntityWriteQueue.h"

void EntityWriteQueue::Link(int id, std::uint32_t position) {
  auto [it, inserted] = chains_.try_emplace(id, Chain{position, position});
  if (!inserted) {
    next_[it->second.last] = position;
    it->second.last = position;
  }
}

void EntityWriteQueue::Append(int id) {
  const auto position = static_cast<std::uint32_t>(ids_.size());
  ids_.push_back(id);
  alive_.push_back(true);
  next_.push_back(kNone);
  Link(id, position);
  ++live_;
}

void EntityWriteQueue::RemoveFirst(int id) {
  auto it = chains_.find(id);
  if (it == chains_.end()) return;
  const std::uint32_t position = it->second.first;
  alive_[position] = false;
  if (next_[position] == kNone) {
    chains_.erase(it);
  } else {
    it->second.first = next_[position];
  }
  --live_;
  Compact();
}

void EntityWriteQueue::RemoveAll(int id) {
  auto it = chains_.find(id);
  if (it == chains_.end()) return;
  for (std::uint32_t position = it->second.first; position != kNone; position = next_[position]) {
    alive_[position] = false;
    --live_;
  }
  chains_.erase(it);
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
  ids.reserve(live_);
  std::size_t written = 0;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (i == written_) written = ids.size();
    if (alive_[i]) ids.push_back(ids_[i]);
  }
  if (written_ >= ids_.size()) written = ids.size();
  alive_.assign(ids.size(), true);
  next_.assign(ids.size(), kNone);
  chains_.clear();
  for (std::size_t i = 0; i < ids.size(); ++i) Link(ids[i], static_cast<std::uint32_t>(i));
  ids_ = std::move(ids);
  written_ = written;
}
