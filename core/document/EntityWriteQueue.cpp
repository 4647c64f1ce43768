/*
 * Holds entity ids waiting to be written, in one of two forms told apart by sorted_. The bit form
 * lives in bits_, lastId_ and writtenId_; LeaveBits copies it into ids_, alive_ and the position
 * tables, and nothing here turns it back. In list form a removal only clears a flag in alive_,
 * while First, last_ and next_ chain the live positions of each id, so no removal by id scans the
 * list. Positions and written_ index ids_ with its gaps counted, so Compact, which renumbers them,
 * has to rebuild the chains and move written_ along.
 */
#include "core/document/EntityWriteQueue.h"

#include "core/util/VectorGrowth.h"

std::uint32_t* EntityWriteQueue::First(int id, bool create) {
  if (id >= 0 && id < kDenseLimit) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= dense_.size()) {
      if (!create) return nullptr;
      if (index == dense_.size()) {
        catv5::util::ReserveOneMore(dense_);
        dense_.push_back(kNone);
      } else {
        dense_.resize(index + 1, kNone);
      }
    }
    std::uint32_t& first = dense_[index];
    // With `create` the slot may still hold kNone, which the caller must fill. Without it kNone
    // counts as absent. The pointer lasts only until dense_ grows again.
    return first != kNone || create ? &first : nullptr;
  }
  if (create) return &others_.try_emplace(id, kNone).first->second;
  auto it = others_.find(id);
  return it != others_.end() ? &it->second : nullptr;
}

void EntityWriteQueue::Drop(int id) {
  if (id >= 0 && id < kDenseLimit) {
    dense_[static_cast<std::size_t>(id)] = kNone;
  } else {
    others_.erase(id);
  }
}

void EntityWriteQueue::Link(int id, std::uint32_t position) {
  std::uint32_t& first = *First(id, true);
  if (first == kNone) {
    first = position;
    return;
  }
  // The second occurrence starts the chain, with the sole position so far as its last. An id
  // queued at 2, 5 and 9 ends with first 2, next_ 2 to 5 and 5 to 9, and last_ 9.
  const auto [last, added] = last_.try_emplace(id, first);
  try {
    next_.emplace(last->second, position);
  } catch (...) {
    if (added) last_.erase(last);
    throw;
  }
  last->second = position;
}

void EntityWriteQueue::AppendBitIds(int first, std::vector<int>& out) const {
  VisitBits(first, [&out](int id) {
    out.push_back(id);
    return true;
  });
}

void EntityWriteQueue::LeaveBits() {
  std::vector<int> ids;
  ids.reserve(live_);
  AppendBitIds(0, ids);
  std::size_t written = 0;
  while (written < ids.size() && ids[written] <= writtenId_) ++written;
  try {
    alive_.assign(ids.size(), true);
    for (std::size_t i = 0; i < ids.size(); ++i) Link(ids[i], static_cast<std::uint32_t>(i));
  } catch (...) {
    // The bits stay the queue.
    alive_.clear();
    for (int id : ids) {
      // Link may have failed before dense_ reached this id, so the size is checked. Bit-form ids
      // are all dense, which is why others_ needs no undoing.
      if (static_cast<std::size_t>(id) < dense_.size()) dense_[static_cast<std::size_t>(id)] = kNone;
    }
    last_.clear();
    next_.clear();
    throw;
  }
  ids_ = std::move(ids);
  written_ = written;
  std::vector<std::uint64_t>().swap(bits_);
  sorted_ = false;
}

void EntityWriteQueue::AppendOther(int id) {
  // Id 200 sets bit 8 of word 3. A repeated, lower, negative or too large id falls through to the
  // list form.
  if (sorted_ && id > lastId_ && id < kDenseLimit) {
    const auto word = static_cast<std::size_t>(id) / 64;
    if (word >= bits_.size()) {
      if (word == bits_.size()) {
        catv5::util::ReserveOneMore(bits_);
        bits_.push_back(0);
      } else {
        bits_.resize(word + 1, 0);
      }
    }
    bits_[word] |= std::uint64_t{1} << (id % 64);
    lastId_ = id;
    ++live_;
    return;
  }
  if (sorted_) LeaveBits();
  // Room in every list and the id's chain first: a failed allocation then
  // leaves the queue as it was, never with lists of different lengths.
  const std::size_t size = ids_.size();
  catv5::util::ReserveOneMore(ids_);
  catv5::util::ReserveOneMore(alive_, 64);
  const auto position = static_cast<std::uint32_t>(size);
  Link(id, position);
  ids_.push_back(id);
  alive_.push_back(true);
  ++live_;
}

void EntityWriteQueue::RemoveFirst(int id) {
  if (sorted_) {
    if (InBits(id)) {
      ClearBit(id);
      --live_;
    }
    return;
  }
  std::uint32_t* first = First(id, false);
  if (first == nullptr) return;
  const std::uint32_t position = *first;
  alive_[position] = false;
  auto next = next_.find(position);
  if (next == next_.end()) {
    Drop(id);
  } else {
    *first = next->second;
    // With positions 2, 5 and 9, removing 2 makes 5 the first and keeps the link from 5 to 9.
    next_.erase(next);
    // One occurrence left: the id has no chain any more.
    if (next_.count(*first) == 0) last_.erase(id);
  }
  // Must come before Compact, which works out the gaps from live_.
  --live_;
  Compact();
}

void EntityWriteQueue::RemoveAll(int id) {
  if (sorted_) {
    // A bit holds an id at most once, so removing the first occurrence removes all.
    RemoveFirst(id);
    return;
  }
  std::uint32_t* first = First(id, false);
  if (first == nullptr) return;
  std::uint32_t position = *first;
  while (position != kNone) {
    alive_[position] = false;
    --live_;
    auto next = next_.find(position);
    if (next == next_.end()) break;
    position = next->second;
    next_.erase(next);
  }
  last_.erase(id);
  Drop(id);
  Compact();
}

void EntityWriteQueue::RemoveFrom(int firstId) {
  if (!sorted_) {
    // Collected beforehand because RemoveAll may compact ids_ under the loop. A repeated id is
    // listed twice, and its second RemoveAll finds nothing.
    std::vector<int> doomed;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      if (alive_[i] && ids_[i] >= firstId) doomed.push_back(ids_[i]);
    }
    for (int id : doomed) RemoveAll(id);
    return;
  }
  const int first = firstId < 0 ? 0 : firstId;
  VisitBits(first, [this](int id) {
    ClearBit(id);
    --live_;
    return true;
  });
  // Lowering lastId_ lets the removed ids be queued again as bits: after RemoveFrom(100) with
  // lastId_ 150 it is 99, and 100 is accepted.
  if (lastId_ >= first) lastId_ = first - 1;
  if (writtenId_ >= first) writtenId_ = first - 1;
}

std::vector<int> EntityWriteQueue::TakeUnwritten() {
  std::vector<int> out;
  if (sorted_) {
    AppendBitIds(writtenId_ + 1, out);
    writtenId_ = lastId_;
    return out;
  }
  for (std::size_t i = written_; i < ids_.size(); ++i) {
    if (alive_[i]) out.push_back(ids_[i]);
  }
  written_ = ids_.size();
  return out;
}

std::vector<int> EntityWriteQueue::Ids() const {
  std::vector<int> out;
  out.reserve(live_);
  if (sorted_) {
    AppendBitIds(0, out);
    return out;
  }
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (alive_[i]) out.push_back(ids_[i]);
  }
  return out;
}

// Drops the gaps once they outnumber the live entries; amortised O(1) per removal.
void EntityWriteQueue::Compact() {
  std::size_t dead = ids_.size() - live_;
  // With 100 live ids, 99 gaps are left alone and 100 are cleared; with 10 live ids it takes 64.
  if (dead < 64 || dead < live_) return;
  std::vector<int> ids;
  ids.reserve(live_);
  std::size_t written = 0;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    // The new index is the number of live ids before the old one: with the second of four entries
    // dead, written_ 3 becomes 2.
    if (i == written_) written = ids.size();
    if (alive_[i]) ids.push_back(ids_[i]);
  }
  // The loop never reaches an index equal to the old size, so a fully written queue is handled
  // here.
  if (written_ >= ids_.size()) written = ids.size();
  alive_.assign(ids.size(), true);
  // Only the ids that stood in the queue have first positions to reset.
  for (int id : ids_) {
    if (id >= 0 && id < kDenseLimit) dense_[static_cast<std::size_t>(id)] = kNone;
  }
  others_.clear();
  last_.clear();
  next_.clear();
  for (std::size_t i = 0; i < ids.size(); ++i) Link(ids[i], static_cast<std::uint32_t>(i));
  ids_ = std::move(ids);
  written_ = written;
}
