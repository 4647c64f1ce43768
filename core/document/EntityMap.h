// Entities of a document by id, visited in id order. Ids from 0 to kDenseLimit
// stand in a flat array indexed by id (the geometry tags of a part are dense),
// any other id in an ordered map; lookups of the flat part cost one index.
// The flat part stands in pages of a fixed number of slots (the first grows up
// to that number): it grows without copying what it holds, and never has its
// old and new rooms at once.
// Beside each flat slot stands one byte: whether the slot holds an entry, the
// type code it was entered with (a code beyond 62 in a side table), so that the
// checks on ids received need not visit the entity itself, and whether it names
// a geometry id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/VectorGrowth.h"

class CCatV5Entity;

class EntityMap {
public:
  static constexpr int kDenseLimit = 1 << 26;

  EntityMap() = default;
  EntityMap(const EntityMap&) = delete;
  EntityMap& operator=(const EntityMap&) = delete;
  ~EntityMap() { FreePages(); }

  class iterator {
  public:
    using value_type = std::pair<int, CCatV5Entity*>;
    using reference = const value_type&;
    using pointer = const value_type*;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;

    iterator() = default;
    reference operator*() const { return current_; }
    pointer operator->() const { return &current_; }
    iterator& operator++() {
      if (dense_) {
        SeekDense(index_ + 1);
      } else {
        ++it_;
        // The negative ids are visited first, then the flat array, then the high ids.
        if (!visitedDense_ && (it_ == map_->others_.end() || it_->first >= 0)) {
          SeekDense(0);
        } else {
          Load();
        }
      }
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& other) const {
      if (dense_ != other.dense_) return false;
      return dense_ ? index_ == other.index_ : it_ == other.it_;
    }

  private:
    friend class EntityMap;
    using MapIterator = std::map<int, CCatV5Entity*>::const_iterator;

    // The first present slot at or after index, else the high ids.
    void SeekDense(std::size_t index) {
      visitedDense_ = true;
      const std::size_t size = map_->size_;
      while (index < size && !map_->Present(index)) ++index;
      if (index < size) {
        dense_ = true;
        index_ = index;
        current_ = {static_cast<int>(index), map_->Slot(index)};
        return;
      }
      dense_ = false;
      it_ = map_->others_.lower_bound(0);
      Load();
    }
    void Load() {
      if (!dense_ && it_ != map_->others_.end()) current_ = {it_->first, it_->second};
    }

    const EntityMap* map_ = nullptr;
    bool dense_ = false;
    bool visitedDense_ = false;
    std::size_t index_ = 0;
    MapIterator it_;
    value_type current_{0, nullptr};
  };
  using const_iterator = iterator;

  iterator begin() const { return lower_bound(std::numeric_limits<int>::min()); }
  iterator end() const {
    iterator it;
    it.map_ = this;
    it.dense_ = false;
    it.visitedDense_ = true;
    it.it_ = others_.end();
    return it;
  }
  // The first entry whose id is at least id.
  iterator lower_bound(int id) const {
    iterator it;
    it.map_ = this;
    if (id < 0) {
      it.it_ = others_.lower_bound(id);
      if (it.it_ != others_.end() && it.it_->first < 0) {
        it.Load();
        return it;
      }
      id = 0;
    }
    if (id < kDenseLimit) {
      it.SeekDense(static_cast<std::size_t>(id));
      return it;
    }
    it.visitedDense_ = true;
    it.it_ = others_.lower_bound(id);
    it.Load();
    return it;
  }
  // The first entry whose id is above id.
  iterator upper_bound(int id) const {
    return id == std::numeric_limits<int>::max() ? end() : lower_bound(id + 1);
  }
  iterator find(int id) const {
    if (Dense(id)) {
      const auto index = static_cast<std::size_t>(id);
      if (index >= size_ || !Present(index)) return end();
      iterator it;
      it.map_ = this;
      it.dense_ = true;
      it.visitedDense_ = true;
      it.index_ = index;
      it.current_ = {id, Slot(index)};
      return it;
    }
    iterator it;
    it.map_ = this;
    it.visitedDense_ = id >= 0;
    it.it_ = others_.find(id);
    if (it.it_ == others_.end()) return end();
    it.Load();
    return it;
  }
  // The entity of the id, null when the id has none.
  CCatV5Entity* Find(int id) const {
    if (Dense(id)) {
      const auto index = static_cast<std::size_t>(id);
      return index < size_ && Present(index) ? Slot(index) : nullptr;
    }
    auto it = others_.find(id);
    return it == others_.end() ? nullptr : it->second;
  }
  std::size_t count(int id) const { return find(id) == end() ? 0 : 1; }
  // Whether the id stands in the flat part, where TypeOf answers.
  static bool Dense(int id) { return id >= 0 && id < kDenseLimit; }
  // The type code an id of the flat part was entered with; 0 when it has no entity.
  int TypeOf(int id) const {
    const auto index = static_cast<std::size_t>(id);
    if (index >= size_) return 0;
    const int type = Mark(index) & kTypeBits;
    if (type != kWideType) return type;
    auto it = wideTypes_.find(id);
    return it == wideTypes_.end() ? 0 : it->second;
  }
  // False for an id of the flat part entered as naming no geometry id; true
  // for any other id.
  bool NamesGeometryId(int id) const {
    const auto index = static_cast<std::size_t>(id);
    return !Dense(id) || index >= size_ || (Mark(index) & kSilent) == 0;
  }

  // An id already present keeps its entity; true when the entry was added.
  bool emplace(int id, CCatV5Entity* entity, int typeCode = 0, bool namesGeometryId = true) {
    if (!Dense(id)) return others_.emplace(id, entity).second;
    const auto index = static_cast<std::size_t>(id);
    const bool narrow = typeCode >= 0 && typeCode < kWideType;
    const auto mark =
        static_cast<std::uint8_t>(kPresent | (narrow ? typeCode : kWideType) | (namesGeometryId ? 0 : kSilent));
    // Ids mostly come one after another, each the next slot: a store into room already there.
    if (narrow && index == size_ && index < room_) {
      Slot(index) = entity;
      Mark(index) = mark;
      ++size_;
      ++denseCount_;
      return true;
    }
    if (index >= size_) {
      // The room grows, then the extent over empty slots up to the id.
      if (index >= room_) Grow(index + 1);
      for (std::size_t i = size_; i <= index; ++i) {
        Slot(i) = nullptr;
        Mark(i) = 0;
      }
      size_ = index + 1;
    }
    if (Present(index)) return false;
    if (!narrow) wideTypes_[id] = typeCode;
    Slot(index) = entity;
    Mark(index) = mark;
    ++denseCount_;
    return true;
  }
  std::size_t erase(int id) {
    if (!Dense(id)) return others_.erase(id);
    const auto index = static_cast<std::size_t>(id);
    if (index >= size_ || !Present(index)) return 0;
    ClearSlot(index);
    return 1;
  }
  // Keeps the id's entry, type and flag but no object: the walks then pass the
  // id as an entry without entity. Dense ids only; false for another.
  bool DropObject(int id) {
    const auto index = static_cast<std::size_t>(id);
    if (!Dense(id) || index >= size_ || !Present(index)) return false;
    Slot(index) = nullptr;
    return true;
  }
  // Erases the entry; the next one.
  iterator erase(iterator position) {
    iterator next = position;
    ++next;
    erase(position->first);
    return next;
  }
  // Erases every entry for which pred(entry) holds; the count erased.
  template <typename Pred>
  std::size_t EraseIf(Pred pred) {
    std::size_t erased = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      if (Present(i) && pred(iterator::value_type{static_cast<int>(i), Slot(i)})) {
        ClearSlot(i);
        ++erased;
      }
    }
    erased += std::erase_if(others_, [&pred](const auto& entry) {
      return pred(iterator::value_type{entry.first, entry.second});
    });
    return erased;
  }

  std::size_t size() const { return denseCount_ + others_.size(); }
  bool empty() const { return size() == 0; }
  // Empties the map and releases its memory.
  void clear() {
    FreePages();
    std::unordered_map<int, int>().swap(wideTypes_);
    others_.clear();
    denseCount_ = 0;
  }

private:
  static constexpr std::uint8_t kTypeBits = 0x3F;
  // The type bits of a code outside 0..62, which stands in wideTypes_.
  static constexpr int kWideType = 0x3F;
  // Set beside an entry whose entity names no geometry id.
  static constexpr std::uint8_t kSilent = 0x40;
  // Set for a slot that holds an entry (its entity may be null).
  static constexpr std::uint8_t kPresent = 0x80;

  // The slots of a page, then a byte per slot; one block.
  struct Page {
    CCatV5Entity** slots;
    std::uint8_t* marks;
  };
  static constexpr std::size_t kPageBits = 12;
  static constexpr std::size_t kPageSlots = std::size_t{1} << kPageBits;
  static constexpr std::size_t kFirstRoom = 16;
  static constexpr std::size_t kSlotBytes = sizeof(CCatV5Entity*) + 1;

  CCatV5Entity*& Slot(std::size_t index) const {
    return pages_[index >> kPageBits].slots[index & (kPageSlots - 1)];
  }
  std::uint8_t& Mark(std::size_t index) const { return pages_[index >> kPageBits].marks[index & (kPageSlots - 1)]; }
  bool Present(std::size_t index) const { return (Mark(index) & kPresent) != 0; }

  // A page's slots beyond the extent are set when the extent reaches them.
  static Page NewPage(std::size_t room) {
    auto* block = static_cast<unsigned char*>(::operator new(room * kSlotBytes));
    auto* slots = reinterpret_cast<CCatV5Entity**>(block);
    return Page{slots, reinterpret_cast<std::uint8_t*>(slots + room)};
  }
  static void FreePage(Page page) { ::operator delete(static_cast<void*>(page.slots)); }
  void FreePages() {
    for (Page page : pages_) FreePage(page);
    std::vector<Page>().swap(pages_);
    size_ = room_ = 0;
  }
  // Room for at least `least` slots; the map is unchanged should a page fail to come.
  void Grow(std::size_t least) {
    if (room_ < kPageSlots) {
      // The first page grows by half (copying at most one page) up to the page size.
      std::size_t room = room_ + (room_ / 2 > kFirstRoom ? room_ / 2 : kFirstRoom);
      if (room < least) room = least;
      if (room > kPageSlots) room = kPageSlots;
      if (pages_.empty()) pages_.reserve(1);
      const Page page = NewPage(room);
      if (!pages_.empty()) {
        std::memcpy(page.slots, pages_[0].slots, size_ * sizeof(CCatV5Entity*));
        std::memcpy(page.marks, pages_[0].marks, size_);
        FreePage(pages_[0]);
        pages_[0] = page;
      } else {
        pages_.push_back(page);
      }
      room_ = room;
    }
    while (room_ < least) {
      catv5::util::ReserveOneMore(pages_);
      pages_.push_back(NewPage(kPageSlots));
      room_ += kPageSlots;
    }
  }

  void ClearSlot(std::size_t index) {
    if ((Mark(index) & kTypeBits) == kWideType) wideTypes_.erase(static_cast<int>(index));
    Slot(index) = nullptr;
    Mark(index) = 0;
    --denseCount_;
  }

  std::vector<Page> pages_;
  // The flat part's extent (one past the highest id entered there; the slots
  // up to it are set) and room.
  std::size_t size_ = 0;
  std::size_t room_ = 0;
  std::unordered_map<int, int> wideTypes_;
  std::size_t denseCount_ = 0;
  std::map<int, CCatV5Entity*> others_;
};
