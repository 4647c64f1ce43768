// The entity write queue: entity ids in the order they were queued, with the
// index up to which their geometry records have been written. Removing an id
// leaves a gap that is skipped, so taking faces out one by one while shells are
// built costs O(1) per face instead of a shift of the whole queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class EntityWriteQueue {
public:
  void Append(int id);
  // Removes the first queued occurrence of the id; nothing when it is absent.
  void RemoveFirst(int id);
  // Removes every queued occurrence of the id.
  void RemoveAll(int id);
  // Ids queued at or after the written-up-to index, in order; the index then
  // moves to the end of the queue.
  std::vector<int> TakeUnwritten();
  // The queued ids in order.
  std::vector<int> Ids() const;
  std::size_t Size() const { return live_; }

private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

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
