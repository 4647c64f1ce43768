// The entity write queue: entity ids in the order they were queued, with the
// index up to which their geometry records have been written. Removing an id
// leaves a gap that is skipped, so taking faces out one by one while shells are
// built costs O(1) per face instead of a shift of the whole queue. As long as
// every id queued is a dense one above all queued before it (entities queued
// as they are made), the queue is one bit per id; the first other id turns it
// into the list of positions, once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class EntityWriteQueue {
public:
  void Append(int id) {
    // The common case inline: the next dense id, whose word of bits is there.
    if (sorted_ && id > lastId_ && id < kDenseLimit && static_cast<std::size_t>(id) / 64 < bits_.size()) {
      bits_[static_cast<std::size_t>(id) / 64] |= std::uint64_t{1} << (id % 64);
      lastId_ = id;
      ++live_;
      return;
    }
    AppendOther(id);
  }
  // Removes the first queued occurrence of the id; nothing when it is absent.
  void RemoveFirst(int id);
  // Removes every queued occurrence of the id.
  void RemoveAll(int id);
  // Removes every queued id from firstId on; in id order the queue then takes
  // ids from firstId on again in its one-bit-per-id form (the ids below count
  // as written: the caller has written them all).
  void RemoveFrom(int firstId);
  // Ids queued at or after the written-up-to index, in order; the index then
  // moves to the end of the queue.
  std::vector<int> TakeUnwritten();
  // The queued ids in order.
  std::vector<int> Ids() const;
  std::size_t Size() const { return live_; }
  // Whether the queue is still in rising id order (its one-bit-per-id form).
  bool InIdOrder() const { return sorted_; }
  // In id order only: calls visit(id) for each unwritten id, rising, while it
  // returns true; whether every one was visited.
  template <typename Visit>
  bool VisitUnwritten(Visit visit) const {
    return VisitBits(writtenId_ + 1, visit);
  }
  // In id order only: every id queued counts as written, as after TakeUnwritten.
  void MarkAllWritten() { writtenId_ = lastId_; }
  // In id order only: TakeUnwritten without the list. The index moves to the
  // end first; then take(id) is called for each id the list would hold, rising.
  template <typename Take>
  void TakeUnwrittenInOrder(Take take) {
    const int first = writtenId_ + 1;
    const int last = lastId_;
    writtenId_ = last;
    // Ids queued meanwhile are left for the next take, as they would be by the list.
    VisitBits(first, [&take, last](int id) {
      if (id > last) return false;
      take(id);
      return true;
    });
  }

private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  bool InBits(int id) const {
    return id >= 0 && id < kDenseLimit && static_cast<std::size_t>(id) / 64 < bits_.size() &&
           (bits_[static_cast<std::size_t>(id) / 64] >> (id % 64) & 1u) != 0;
  }
  void ClearBit(int id) { bits_[static_cast<std::size_t>(id) / 64] &= ~(std::uint64_t{1} << (id % 64)); }
  // Calls visit(id) for each queued id of the bits from `first` on, rising,
  // while it returns true; whether every one was visited.
  template <typename Visit>
  bool VisitBits(int first, Visit visit) const {
    for (std::size_t word = static_cast<std::size_t>(first) / 64; word < bits_.size(); ++word) {
      std::uint64_t bits = bits_[word];
      if (word == static_cast<std::size_t>(first) / 64) bits &= ~std::uint64_t{0} << (first % 64);
      for (; bits != 0; bits &= bits - 1) {
        if (!visit(static_cast<int>(64 * word) + __builtin_ctzll(bits))) return false;
      }
    }
    return true;
  }
  // The queued ids of the bits from `first` on, in order, appended to out.
  void AppendBitIds(int first, std::vector<int>& out) const;
  // Append of an id that needs room or leaves the bit form.
  void AppendOther(int id);
  // Turns the bits into the list of positions (the queue's order is the ids' order).
  void LeaveBits();

  // The position of the id's first live occurrence: in the flat table for the
  // ids from 0 to kDenseLimit (the dense geometry tags), in the map for any
  // other; null when the id has none and `create` is false.
  std::uint32_t* First(int id, bool create);
  void Drop(int id);
  // Enters `position` as the id's last occurrence; on a failed allocation the
  // chains stay as they were.
  void Link(int id, std::uint32_t position);
  void Compact();

  static constexpr int kDenseLimit = 1 << 26;

  // While `sorted_`: bit id of bits_ set for each queued id; lastId_ the
  // highest id queued, writtenId_ the highest one taken by TakeUnwritten.
  bool sorted_ = true;
  std::vector<std::uint64_t> bits_;
  int lastId_ = -1;
  int writtenId_ = -1;

  std::vector<int> ids_;
  std::vector<bool> alive_;
  std::vector<std::uint32_t> dense_;
  std::unordered_map<int, std::uint32_t> others_;
  // Only the ids queued more than once at a time have a chain: the position of
  // the last live occurrence, and per live occurrence but the last, the next.
  // An id queued once costs its first position alone.
  std::unordered_map<int, std::uint32_t> last_;
  std::unordered_map<std::uint32_t, std::uint32_t> next_;
  std::size_t written_ = 0;
  std::size_t live_ = 0;
};
