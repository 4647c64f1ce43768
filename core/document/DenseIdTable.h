// Values by id for ids that come mostly one after another, in any order (the
// registries a part fills as it hands out ids): the values stand in pages of
// 64 ids, made when an id of theirs first comes and freed when their last id
// goes, found through a list of pages by id. No page ever moves, so a growing
// table never holds its values twice; ids met far ahead of the others (as the
// second p-curve of an edge) cost a page each. While the pages hold at most
// three ids per entry (or a first 32768) and the list of pages (8 bytes per 64
// ids) reaches at most 64 pages per page made (or 65536 pages), the table stays
// paged; the first id that breaks this moves the entries into an IdTable once,
// which stays hashed until the table is cleared. Same calls as IdTable.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/IdTable.h"

template <typename V>
class DenseIdTable {
public:
  // The value of the id, null when the id has none.
  V* Find(int id) {
    if (hashed_) return table_.Find(id);
    Page* page = PageOf(id);
    const unsigned bit = Bit(id);
    return page != nullptr && (page->used >> bit & 1u) != 0 ? &page->values[bit] : nullptr;
  }
  const V* Find(int id) const {
    if (hashed_) return table_.Find(id);
    const Page* page = PageOf(id);
    const unsigned bit = Bit(id);
    return page != nullptr && (page->used >> bit & 1u) != 0 ? &page->values[bit] : nullptr;
  }
  bool Contains(int id) const { return Find(id) != nullptr; }

  // The value of the id, a new V{} when the id had none.
  V& operator[](int id) {
    if (!hashed_) {
      if (Page* page = Place(id)) {
        const unsigned bit = Bit(id);
        if ((page->used >> bit & 1u) == 0) {
          page->used |= std::uint64_t{1} << bit;
          ++size_;
        }
        return page->values[bit];
      }
    }
    return table_[id];
  }

  // An id already present keeps its value; true when the entry was added.
  bool Emplace(int id, V value) {
    if (!hashed_) {
      if (Page* page = Place(id)) {
        const unsigned bit = Bit(id);
        if ((page->used >> bit & 1u) != 0) return false;
        page->values[bit] = std::move(value);
        page->used |= std::uint64_t{1} << bit;
        ++size_;
        return true;
      }
    }
    return table_.Emplace(id, std::move(value));
  }

  // Takes the id's entry out; true when there was one. A page whose last id
  // goes is freed.
  bool Erase(int id) {
    if (hashed_) return table_.Erase(id);
    Page* page = PageOf(id);
    const unsigned bit = Bit(id);
    if (page == nullptr || (page->used >> bit & 1u) == 0) return false;
    page->used &= ~(std::uint64_t{1} << bit);
    page->values[bit] = V{};
    --size_;
    if (page->used == 0) {
      pages_[static_cast<std::size_t>(PageNumber(id) - firstPage_)].reset();
      --pageCount_;
    }
    return true;
  }

  std::size_t Size() const { return hashed_ ? table_.Size() : size_; }
  bool Empty() const { return Size() == 0; }
  // Empties the table and releases its memory; it is paged again.
  void Clear() {
    std::vector<std::unique_ptr<Page>>().swap(pages_);
    table_.Clear();
    firstPage_ = 0;
    pageCount_ = 0;
    size_ = 0;
    hashed_ = false;
  }
  // Whether the entries have moved into the hashed table.
  bool Hashed() const { return hashed_; }

private:
  static constexpr int kPageBits = 6;
  static constexpr std::int64_t kPageIds = std::int64_t{1} << kPageBits;
  static constexpr std::int64_t kFirstIds = 32768;
  static constexpr std::int64_t kIdsPerEntry = 3;
  static constexpr std::int64_t kFirstListPages = 65536;
  static constexpr std::int64_t kListPerPage = 64;

  struct Page {
    std::uint64_t used = 0;
    V values[kPageIds]{};
  };

  static std::int64_t PageNumber(int id) { return std::int64_t{id} >> kPageBits; }
  static unsigned Bit(int id) { return static_cast<unsigned>(id) & static_cast<unsigned>(kPageIds - 1); }
  Page* PageOf(int id) const {
    const std::int64_t at = PageNumber(id) - firstPage_;
    return at >= 0 && at < static_cast<std::int64_t>(pages_.size()) ? pages_[static_cast<std::size_t>(at)].get()
                                                                      : nullptr;
  }
  // The id's page, made when it has none; null when the table is hashed now.
  Page* Place(int id) {
    if (Page* page = PageOf(id)) return page;
    if (size_ == 0) {
      // An empty table starts again where its next id is.
      std::vector<std::unique_ptr<Page>>().swap(pages_);
      pageCount_ = 0;
    }
    const std::int64_t number = PageNumber(id);
    const std::int64_t low = pages_.empty() ? number : std::min(number, firstPage_);
    const std::int64_t high =
        pages_.empty() ? number : std::max(number, firstPage_ + static_cast<std::int64_t>(pages_.size()) - 1);
    const auto pages = static_cast<std::int64_t>(pageCount_ + 1);
    if (pages * kPageIds > std::max(kFirstIds, kIdsPerEntry * static_cast<std::int64_t>(size_ + 1)) ||
        high - low + 1 > std::max(kFirstListPages, kListPerPage * pages)) {
      Hash();
      return nullptr;
    }
    // The page first: should the list then fail to grow, nothing has changed.
    auto page = std::make_unique<Page>();
    if (pages_.empty()) {
      pages_.resize(1);
      firstPage_ = number;
    } else if (number < firstPage_) {
      // Room below as well, half the list's length again, so that falling ids
      // move the list seldom.
      const std::int64_t grow = std::max(firstPage_ - number, static_cast<std::int64_t>(pages_.size() / 2));
      std::vector<std::unique_ptr<Page>> list(static_cast<std::size_t>(grow) + pages_.size());
      std::move(pages_.begin(), pages_.end(), list.begin() + static_cast<std::ptrdiff_t>(grow));
      pages_.swap(list);
      firstPage_ -= grow;
    } else if (number - firstPage_ >= static_cast<std::int64_t>(pages_.size())) {
      pages_.resize(static_cast<std::size_t>(number - firstPage_ + 1));
    }
    std::unique_ptr<Page>& slot = pages_[static_cast<std::size_t>(number - firstPage_)];
    slot = std::move(page);
    ++pageCount_;
    return slot.get();
  }
  // Moves every entry into the hashed table. The ids go in first, with empty
  // values: should that fail (an allocation), nothing has moved yet.
  void Hash() {
    RunIdTable<V> table;
    auto visit = [this](auto&& each) {
      for (std::size_t p = 0; p < pages_.size(); ++p) {
        Page* page = pages_[p].get();
        if (page == nullptr) continue;
        for (unsigned bit = 0; bit < kPageIds; ++bit) {
          if ((page->used >> bit & 1u) == 0) continue;
          const std::int64_t id = (firstPage_ + static_cast<std::int64_t>(p)) * kPageIds + bit;
          each(static_cast<int>(id), page->values[bit]);
        }
      }
    };
    visit([&table](int id, V&) { table[id]; });
    visit([&table](int id, V& value) { *table.Find(id) = std::move(value); });
    table_ = std::move(table);
    std::vector<std::unique_ptr<Page>>().swap(pages_);
    pageCount_ = 0;
    size_ = 0;
    hashed_ = true;
  }

  std::vector<std::unique_ptr<Page>> pages_;
  std::int64_t firstPage_ = 0;
  std::size_t pageCount_ = 0;
  std::size_t size_ = 0;
  bool hashed_ = false;
  RunIdTable<V> table_;
};
