#include "core/document/EntityWriteQueue.h"

#include "core/util/VectorGrowth.h"

EntityWriteQueue::Chain* EntityWriteQueue::Find(int id, bool create) {
  if (id >= 0 && id < kDenseLimit) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= dense_.size()) {
      if (!create) return nullptr;
      if (index == dense_.size()) {
        catv5::util::ReserveOneMore(dense_);
        dense_.push_back(Chain{kNone, kNone});
      } else {
        dense_.resize(index + 1, Chain{kNone, kNone});
      }
    }
    Chain& chain = dense_[index];
    return chain.first != kNone || create ? &chain : nullptr;
  }
  if (create) return &others_.try_emplace(id, Chain{kNone, kNone}).first->second;
  auto it = others_.find(id);
  return it != others_.end() ? &it->second : nullptr;
}

void EntityWriteQueue::Drop(int id) {
  if (id >= 0 && id < kDenseLimit) {
    dense_[static_cast<std::size_t>(id)] = Chain{kNone, kNone};
  } else {
    others_.erase(id);
  }
}

void EntityWriteQueue::Link(int id, std::uint32_t position) {
  Chain& chain = *Find(id, true);
  if (chain.first == kNone) {
    chain = Chain{position, position};
  } else {
    next_[chain.last] = position;
    chain.last = position;
  }
}

void EntityWriteQueue::Append(int id) {
  // Room in every list and the id's chain first: a failed allocation then
  // leaves the queue as it was, never with lists of different lengths.
  const std::size_t size = ids_.size();
  catv5::util::ReserveOneMore(ids_);
  catv5::util::ReserveOneMore(alive_, 64);
  catv5::util::ReserveOneMore(next_);
  Find(id, true);
  const auto position = static_cast<std::uint32_t>(size);
  ids_.push_back(id);
  alive_.push_back(true);
  next_.push_back(kNone);
  Link(id, position);
  ++live_;
}

void EntityWriteQueue::RemoveFirst(int id) {
  Chain* chain = Find(id, false);
  if (chain == nullptr) return;
  const std::uint32_t position = chain->first;
  alive_[position] = false;
  if (next_[position] == kNone) {
    Drop(id);
  } else {
    chain->first = next_[position];
  }
  --live_;
  Compact();
}

void EntityWriteQueue::RemoveAll(int id) {
  Chain* chain = Find(id, false);
  if (chain == nullptr) return;
  for (std::uint32_t position = chain->first; position != kNone; position = next_[position]) {
    alive_[position] = false;
    --live_;
  }
  Drop(id);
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
  // Only the ids that stood in the queue have chains to reset.
  for (int id : ids_) {
    if (id >= 0 && id < kDenseLimit) dense_[static_cast<std::size_t>(id)] = Chain{kNone, kNone};
  }
  others_.clear();
  for (std::size_t i = 0; i < ids.size(); ++i) Link(ids[i], static_cast<std::uint32_t>(i));
  ids_ = std::move(ids);
  written_ = written;
}
