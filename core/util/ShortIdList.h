// A short list of ids in insertion order: up to two in place (a p-curve lies in
// one or two loops, an edge curve has one or two p-curves), more in a block of
// their own. The registries keep one per id, so the common case costs no
// allocation and a third of a vector's room.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class ShortIdList {
public:
  static constexpr std::uint32_t kInPlace = 2;

  ShortIdList() = default;
  ShortIdList(const int* ids, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) push_back(ids[i]);
  }
  ~ShortIdList() { Release(); }
  ShortIdList(const ShortIdList& other) : ShortIdList(other.begin(), other.size()) {}
  ShortIdList& operator=(const ShortIdList& other) {
    if (this != &other) {
      ShortIdList copy(other);
      Swap(copy);
    }
    return *this;
  }
  ShortIdList(ShortIdList&& other) noexcept { Swap(other); }
  ShortIdList& operator=(ShortIdList&& other) noexcept {
    if (this != &other) {
      Release();
      Swap(other);
    }
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const int* begin() const { return Data(); }
  const int* end() const { return Data() + size_; }
  int back() const { return Data()[size_ - 1]; }
  void push_back(int id) {
    if (size_ == capacity_) Grow();
    Data()[size_++] = id;
  }
  // Takes every occurrence of the id out, the others keep their order.
  void Remove(int id) {
    int* data = Data();
    size_ = static_cast<std::uint32_t>(std::remove(data, data + size_, id) - data);
  }
  std::vector<int> ToVector() const { return std::vector<int>(begin(), end()); }

private:
  int* Data() { return capacity_ > kInPlace ? storage_.block : storage_.inPlace; }
  const int* Data() const { return capacity_ > kInPlace ? storage_.block : storage_.inPlace; }
  void Grow() {
    const std::uint32_t capacity = 2 * capacity_;
    int* block = new int[capacity];
    std::copy(Data(), Data() + size_, block);
    if (capacity_ > kInPlace) delete[] storage_.block;
    storage_.block = block;
    capacity_ = capacity;
  }
  void Release() {
    if (capacity_ > kInPlace) delete[] storage_.block;
    capacity_ = kInPlace;
    size_ = 0;
  }
  void Swap(ShortIdList& other) noexcept {
    std::swap(storage_, other.storage_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  union Storage {
    int inPlace[kInPlace];
    int* block;
  } storage_{};
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInPlace;
};
