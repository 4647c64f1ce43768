#include "reader/file/CgmLinks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

namespace {

// Reference counts by record type; a type without a row starts its list with a
// masked count.
struct ReferenceRow {
  CgmRecordType type;
  int count;
};
constexpr ReferenceRow kReferenceCounts[] = {
    {10, 0},  {100, 0}, {101, 0}, {102, 0}, {120, 0}, {130, 0}, {200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0},
    {216, 0}, {231, 0}, {243, 0}, {300, 0}, {301, 0}, {303, 0}, {304, 0}, {420, 0}, {11, 1},  {12, 1},  {110, 1},
    {150, 1}, {151, 1}, {152, 1}, {153, 1}, {154, 1}, {155, 1}, {160, 1}, {170, 1}, {210, 1}, {211, 1}, {212, 1},
    {215, 1}, {246, 1}, {401, 1}, {402, 1}, {403, 1}, {404, 1}, {510, 1}, {524, 1}, {214, 2}, {239, 2}, {511, 5}};

// The rows by type code, built once: every record looks its type up.
constexpr int kReferenceTypeLimit = 1024;
struct ReferenceTable {
  std::int8_t counts[kReferenceTypeLimit];
};
constexpr ReferenceTable MakeReferenceTable() {
  ReferenceTable table{};
  for (std::int8_t& count : table.counts) count = -1;
  for (const ReferenceRow& row : kReferenceCounts) table.counts[row.type] = static_cast<std::int8_t>(row.count);
  return table;
}
constexpr ReferenceTable kReferenceTable = MakeReferenceTable();

int FixedReferenceCount(CgmRecordType type) {
  return static_cast<std::uint32_t>(type) < kReferenceTypeLimit ? kReferenceTable.counts[type] : -1;
}

// The same for the walk over a whole table, which passes over the attribute
// records: kNoList for those, kCounted for a list that starts with its count.
constexpr int kCounted = -1;
constexpr int kNoList = -2;
constexpr ReferenceTable MakeWalkTable() {
  ReferenceTable table = MakeReferenceTable();
  table.counts[kCgmTypeAttribute] = kNoList;
  return table;
}
constexpr ReferenceTable kWalkTable = MakeWalkTable();
int WalkKind(CgmRecordType type) {
  return static_cast<std::uint32_t>(type) < kReferenceTypeLimit ? kWalkTable.counts[type] : kCounted;
}

// A tail (coordinate-system) record: linked where it is made, with masked tags.
bool IsTail(int index, const V5FileContext* c) { return index >= c->RecordCount - c->TailRecordCount; }

// Halving search for the first record of that tag in records [begin, end),
// which are sorted by tag.
int SearchSorted(std::uint32_t tag, int begin, int end, const V5FileContext* c) {
  CgmRecord** first = c->Records + begin;
  CgmRecord** last = c->Records + end;
  CgmRecord** at = std::lower_bound(first, last, tag, [](const CgmRecord* r, std::uint32_t t) { return r->Tag < t; });
  return at != last && (*at)->Tag == tag ? static_cast<int>(at - c->Records) : -1;
}

// Grows a child or parent list to `capacity` entries: a list in one of the
// table's blocks moves to an allocation of its own.
bool GrowList(std::int32_t** list, std::int32_t count, std::size_t capacity, CgmRecord* record, std::uint8_t bit) {
  // The list lies on the heap from here on: a table freed without its walk must know.
  CgmNoteOutsideBlocks();
  if ((record->InBlock & bit) == 0) {
    auto* grown = static_cast<std::int32_t*>(std::realloc(*list, capacity * sizeof(std::int32_t)));
    if (grown == nullptr) return false;
    *list = grown;
    return true;
  }
  auto* moved = static_cast<std::int32_t*>(std::malloc(capacity * sizeof(std::int32_t)));
  if (moved == nullptr) return false;
  if (count > 0) std::memcpy(moved, *list, std::size_t(count) * sizeof(std::int32_t));
  *list = moved;
  record->InBlock = static_cast<std::uint8_t>(record->InBlock & ~bit);
  return true;
}

bool ReserveParents(CgmRecord* child, std::size_t more) {
  const std::size_t needed = std::size_t(child->ParentCount) + more;
  if (needed <= static_cast<std::size_t>(std::max(child->ParentCapacity, 0))) return true;
  // Room for 8 at first, then doubled: many parents cost no repeated copies.
  std::size_t capacity = child->ParentCapacity < 8 ? 8 : 2 * std::size_t(child->ParentCapacity);
  capacity = std::max(capacity, needed);
  if (capacity > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  if (!GrowList(&child->Parents, child->ParentCount, capacity, child, kCgmInBlockParents)) return false;
  child->ParentCapacity = static_cast<std::int32_t>(capacity);
  return true;
}

bool AppendParent(CgmRecord* child, int parent) {
  if (!ReserveParents(child, 1)) return false;
  child->Parents[child->ParentCount++] = parent;
  return true;
}

// Keeps SwapBytes as it was on every way out.
class SwapHold {
public:
  SwapHold(V5FileContext* c, bool hostOrder) : c_(c), saved_(c->SwapBytes) {
    if (hostOrder) c->SwapBytes = 0;
  }
  ~SwapHold() { c_->SwapBytes = saved_; }
  SwapHold(const SwapHold&) = delete;
  SwapHold& operator=(const SwapHold&) = delete;

private:
  V5FileContext* c_;
  int saved_;
};

// Resolves each tag as it comes and appends the child to the record's own
// list and the record to the child's parent list; a tag of no record is dropped.
template <typename Find>
class DirectLinks {
public:
  DirectLinks(V5FileContext* c, const Find& find) : c_(c), find_(find) {}
  bool Reserve(CgmRecord* record, std::uint32_t n) {
    return GrowList(&record->Children, record->ChildCount, std::size_t(record->ChildCount) + n, record,
                    kCgmInBlockChildren);
  }
  bool Tag(CgmRecord* record, int index, std::uint32_t tag) {
    const int child = find_(tag);
    if (child < 0 || child >= c_->RecordCount) return true;
    CgmRecord* named = CgmGetRecord(child, c_);
    if (named == nullptr) return true;
    if (!AppendParent(named, index)) return false;
    record->Children[record->ChildCount++] = child;
    return true;
  }

private:
  V5FileContext* c_;
  const Find& find_;
};

// Reads one reference list of the record at its header length into `links`
// (its length first, Reserve, then each tag, Tag) and advances the header
// length: 0 or -1. `tail` for a coordinate-system record, whose list is counted
// and masked. Inline: the pass over a table calls it for every record.
template <typename Links>
inline int ReadList(CgmRecord* record, int index, bool tail, V5FileContext* c, Links& links) {
  if (record->HeaderLength < 0 || record->HeaderLength > record->Size || record->Payload == nullptr) return -1;
  CgmCursor in(record->Payload + record->HeaderLength, static_cast<std::size_t>(record->Size - record->HeaderLength), c);
  const int level = c->CgmLevel;
  const bool maskedTags = level <= 22 || record->Type == kCgmTypeAttribute || tail;
  std::uint32_t n = 0;
  const int fixed = FixedReferenceCount(record->Type);
  if (fixed >= 0 && !tail) {
    if (level <= 22 && !in.Skip(1)) return -1;
    n = static_cast<std::uint32_t>(fixed);
  } else {
    if (!in.Masked(&n)) return -1;
    // Each reference takes a byte at least.
    if (n > static_cast<std::uint32_t>(c->RecordCount) || n > in.Left()) return -1;
  }
  if (n > 0 && !links.Reserve(record, n)) return -1;
  // A loop for each way the tags are stored, so that none branches per tag on it.
  if (maskedTags) {
    for (std::uint32_t k = 0; k < n; ++k) {
      std::uint32_t tag = 0;
      if (!in.Masked(&tag) || !links.Tag(record, index, tag)) return -1;
    }
  } else {
    const std::uint32_t own = record->Tag;
    for (std::uint32_t k = 0; k < n; ++k) {
      std::int32_t delta = 0;
      if (!in.Compact(&delta, c) || !links.Tag(record, index, own - static_cast<std::uint32_t>(delta))) return -1;
    }
  }
  record->HeaderLength += static_cast<std::int32_t>(in.Position());
  return 0;
}

// Links one list of the record; `given` (five tags, -1 for none) replaces the
// list and consumes nothing.
template <typename Links>
int LinkRecord(int index, const std::int64_t* given, V5FileContext* c, Links& links) {
  CgmRecord* record = CgmGetRecord(index, c);
  if (record == nullptr) return -1;
  SwapHold hold(c, c->CgmLevel == 23 && c->ModellerVersion == 30133);
  if (given == nullptr) return ReadList(record, index, IsTail(index, c), c, links);
  if (record->HeaderLength < 0 || record->HeaderLength > record->Size || record->Payload == nullptr) return -1;
  if (!links.Reserve(record, 5)) return -1;
  for (int k = 0; k < 5; ++k) {
    if (given[k] >= 0 && !links.Tag(record, index, static_cast<std::uint32_t>(given[k]))) return -1;
  }
  return 0;
}

// The five references of a level-23 edge of the later modeller versions: four
// from its own list, the first from the list head of the record its third names.
template <typename Find>
bool EdgeReferences(int index, V5FileContext* c, const Find& find, std::int64_t tags[5]) {
  const CgmRecord* record = CgmGetRecord(index, c);
  if (record->HeaderLength < 0 || record->HeaderLength > record->Size) return false;
  CgmCursor in(record->Payload + record->HeaderLength, static_cast<std::size_t>(record->Size - record->HeaderLength), c);
  for (int j = 1; j <= 4; ++j) {
    std::int32_t value = 0;
    if (!in.Compact(&value, c)) return false;
    tags[j] = record->Tag - static_cast<std::uint32_t>(value);
  }
  tags[0] = -1;
  const CgmRecord* named = CgmGetRecord(find(static_cast<std::uint32_t>(tags[3])), c);
  if (named != nullptr && named->Payload != nullptr) {
    CgmCursor head(named->Payload, static_cast<std::size_t>(named->Size), c);
    std::uint32_t count = 0;
    std::int32_t value = 0;
    if (head.Masked(&count) && head.Compact(&value, c)) tags[0] = named->Tag - static_cast<std::uint32_t>(value);
  }
  return true;
}

// A flat working array of plain values for one linking pass, in scratch
// memory kept between tables (CgmTakeScratch): a large table's pass does not
// map and zero fresh pages for every open. Items are not initialised.
template <typename T>
class PassArray {
  static_assert(std::is_trivially_copyable_v<T>);

public:
  PassArray() = default;
  PassArray(const PassArray&) = delete;
  PassArray& operator=(const PassArray&) = delete;
  ~PassArray() { CgmGiveScratch(items_); }
  // Room for n items, those held kept; false without memory.
  bool Reserve(std::size_t n) {
    if (n <= capacity_) return true;
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
    auto* grown = static_cast<T*>(CgmTakeScratch(std::max<std::size_t>(n, 1) * sizeof(T)));
    if (grown == nullptr) return false;
    if (size_ > 0) std::memcpy(static_cast<void*>(grown), items_, size_ * sizeof(T));
    CgmGiveScratch(items_);
    items_ = grown;
    capacity_ = n;
    return true;
  }
  // n items left as they are, for a caller that writes every one it reads; false without memory.
  bool Resize(std::size_t n) {
    if (!Reserve(n)) return false;
    size_ = n;
    return true;
  }
  // n items, each `fill`; false without memory.
  bool Assign(std::size_t n, T fill) {
    size_ = 0;
    if (!Reserve(n)) return false;
    std::fill_n(items_, n, fill);
    size_ = n;
    return true;
  }
  // n items, every byte of each `byte`; false without memory.
  bool FillBytes(std::size_t n, unsigned char byte) {
    if (!Resize(n)) return false;
    std::memset(static_cast<void*>(items_), byte, n * sizeof(T));
    return true;
  }
  bool Push(T value) {
    if (size_ == capacity_ && !Reserve(std::max<std::size_t>(2 * capacity_, 1024))) return false;
    items_[size_++] = value;
    return true;
  }
  T& operator[](std::size_t k) { return items_[k]; }
  const T& operator[](std::size_t k) const { return items_[k]; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return items_; }
  T* data() { return items_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }

private:
  T* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Widest span of tags, in tags a record, that a table by tag covers: CATIA
// saves tags 16 to 22 times as far apart as its records, ours count up from 1.
// The table then takes at most 128 bytes a record (and 256 more).
constexpr std::uint64_t kDirectSpan = 32;

// Entries a table by tag has past its end, for FillHoles.
constexpr std::size_t kHoleSlack = 32;

// Entries [from, to) of a table by tag set to -1, 32 at a time: up to 31 past
// `to` as well, into the table's slack.
inline void FillHoles(std::int32_t* table, std::size_t from, std::size_t to) {
  static constexpr auto kHoles = [] {
    std::array<std::int32_t, kHoleSlack> holes{};
    holes.fill(-1);
    return holes;
  }();
  for (; from < to; from += kHoleSlack) std::memcpy(table + from, kHoles.data(), sizeof(kHoles));
}

// Tag lookup for a whole pass: the lowest table index of each tag, from a
// table by tag when the tags lie close together (kDirectSpan), else from an
// open-addressed hash of (tag, index) slots, at most half full: a lookup is a
// probe or two, not a halving search over the table.
class TagIndex {
public:
  // From the records of a table in tag order before `firstTail` (as parsing
  // leaves it), their tags taken into tags[i] when a table by tag does not
  // serve (tags[i] is left as it is otherwise); see BuildInRange. The n
  // entries of `zero` (a per-record array of the caller's) are set to 0 on
  // the way. False without memory.
  bool BuildFromTable(CgmRecord* const* records, int n, int firstTail, std::uint32_t* tags, std::int32_t* zero) {
    const int direct = BuildInRange([records](int i) { return records[i]->Tag; }, n, firstTail, zero);
    if (direct >= 0) return direct > 0;
    std::fill_n(zero, n, 0);
    for (int i = 0; i < n; ++i) tags[i] = records[i]->Tag;
    return Build(tags, n);
  }
  // The same from the tags of the records in table order, taken on a walk.
  bool BuildFromTags(const std::uint32_t* tags, int n, int firstTail, std::int32_t* zero) {
    const int direct = BuildInRange([tags](int i) { return tags[i]; }, n, firstTail, zero);
    if (direct >= 0) return direct > 0;
    std::fill_n(zero, n, 0);
    return Build(tags, n);
  }
  // From the tags of the n records in table order; false without memory.
  bool Build(const std::uint32_t* tags, int n) {
    if (n <= 0) return true;
    std::uint32_t lowest = tags[0], highest = lowest;
    for (int i = 1; i < n; ++i) {
      lowest = std::min(lowest, tags[i]);
      highest = std::max(highest, tags[i]);
    }
    if (Close(lowest, highest, n)) {
      std::int32_t* table = StartDirect(lowest, highest);
      if (table == nullptr) return false;
      // From the last record back: a tag held twice keeps its first record.
      for (int i = n - 1; i >= 0; --i) table[tags[i] - lowest] = i;
      return true;
    }
    const int hashed = BuildHash(tags, n);
    if (hashed != 0) return hashed > 0;
    // Tags that crowd the hash (a file made to): halving over sorted pairs,
    // whose lookups stay logarithmic whatever the tags.
    slots_.Resize(0);
    pairs_.reserve(static_cast<std::size_t>(n));
    bool sorted = true;
    for (int i = 0; i < n; ++i) {
      sorted = sorted && (i == 0 || tags[i - 1] <= tags[i]);
      pairs_.emplace_back(tags[i], i);
    }
    if (!sorted) std::sort(pairs_.begin(), pairs_.end());
    return true;
  }
  int operator()(std::uint32_t tag) const { return !direct_.empty() ? Direct()(tag) : Hashed(tag); }
  bool IsDirect() const { return !direct_.empty(); }
  // The lookup of a table by tag, as a value a loop keeps in registers.
  struct DirectLookup {
    const std::int32_t* table;
    std::uint32_t base;
    std::size_t size;
    int operator()(std::uint32_t tag) const {
      const std::uint32_t at = tag - base;
      return at < size ? table[at] : -1;
    }
  };
  DirectLookup Direct() const { return DirectLookup{direct_.data(), base_, span_}; }
  int Hashed(std::uint32_t tag) const {
    if (slots_.empty()) {
      const auto at = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(tag, -1));
      return at != pairs_.end() && at->first == tag ? at->second : -1;
    }
    // A tag held lies at most farthest_ slots past its own.
    std::uint32_t at = Hash(tag);
    for (std::uint32_t probes = 0; probes <= farthest_; ++probes, at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.index < 0 || slot.tag == tag) return slot.index;
    }
    return -1;
  }

private:
  // The table by tag of n records whose tags before `firstTail` are in order
  // (as parsing leaves them): the range of the tags comes from the first and
  // last of those and the tail records, and is checked against every tag.
  // 1 built, 0 without memory, -1 when the tags are not close or lie outside
  // that range (a table out of order): the caller builds as Build builds.
  // When built, zero[0..n) is 0: the walk over the records clears it as well.
  template <typename TagOf>
  int BuildInRange(const TagOf& tagOf, int n, int firstTail, std::int32_t* zero) {
    if (n <= 0) return 1;
    std::uint32_t lowest = tagOf(0), highest = lowest;
    const auto widen = [&](int i) {
      lowest = std::min(lowest, tagOf(i));
      highest = std::max(highest, tagOf(i));
    };
    const int sorted = std::clamp(firstTail, 0, n);
    if (sorted > 0) widen(sorted - 1);
    for (int i = sorted; i < n; ++i) widen(i);
    if (!Close(lowest, highest, n)) return -1;
    std::int32_t* table = StartDirect(lowest, highest);
    if (table == nullptr) return 0;
    bool inside = true;
    const auto place = [&](int i) {
      const std::uint32_t at = tagOf(i) - lowest;
      if (at < span_) {
        table[at] = i;
      } else {
        inside = false;
      }
    };
    // From the last record back, four a round: a tag held twice keeps its first record.
    int i = n - 1;
    for (; i >= 3; i -= 4) {
      zero[i] = 0;
      zero[i - 1] = 0;
      zero[i - 2] = 0;
      zero[i - 3] = 0;
      place(i);
      place(i - 1);
      place(i - 2);
      place(i - 3);
    }
    for (; i >= 0; --i) {
      zero[i] = 0;
      place(i);
    }
    if (inside) return 1;
    direct_.Resize(0);
    return -1;
  }
  // Whether n tags from lowest to highest lie close enough for a table by tag.
  static bool Close(std::uint32_t lowest, std::uint32_t highest, int n) {
    return std::uint64_t{highest} - lowest < kDirectSpan * std::uint64_t(n) + 64;
  }
  // The table by tag for tags lowest..highest, every entry -1; null without memory.
  std::int32_t* StartDirect(std::uint32_t lowest, std::uint32_t highest) {
    base_ = lowest;
    span_ = std::size_t{highest - lowest} + 1;
    if (!direct_.Resize(span_ + kHoleSlack)) return nullptr;
    std::int32_t* table = direct_.data();
    FillHoles(table, 0, span_);
    return table;
  }
  // Farthest a tag may lie past its own slot: a lookup probes no more.
  static constexpr std::uint32_t kFarthest = 64;
  // The hash of the tags: 1; 0 when a tag would lie farther than kFarthest
  // past its own slot, so that no lookup probes long; -1 without memory.
  int BuildHash(const std::uint32_t* tags, int n) {
    int bits = 4;
    while (bits < 31 && (std::size_t{1} << bits) < 2 * static_cast<std::size_t>(n)) ++bits;
    shift_ = 32 - bits;
    mask_ = (std::uint32_t{1} << bits) - 1;
    // All bits set: the index -1 of an empty slot.
    if (!slots_.FillBytes(std::size_t{mask_} + 1, 0xFF)) return -1;
    for (int i = 0; i < n; ++i) {
      const std::uint32_t tag = tags[i];
      // The first record of a tag keeps its slot.
      std::uint32_t at = Hash(tag);
      for (std::uint32_t probes = 0;; at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (slot.index < 0) {
          slot = Slot{tag, i};
          farthest_ = std::max(farthest_, probes);
          break;
        }
        if (slot.tag == tag) break;
        if (++probes > kFarthest) return 0;
      }
    }
    return 1;
  }

  struct Slot {
    std::uint32_t tag;
    std::int32_t index;  // -1: empty
  };
  std::uint32_t Hash(std::uint32_t tag) const { return (tag * 0x9E3779B1u) >> shift_; }
  std::uint32_t base_ = 0;
  std::size_t span_ = 0;  // entries of direct_ before its slack
  PassArray<std::int32_t> direct_;
  int shift_ = 28;
  std::uint32_t mask_ = 0;
  std::uint32_t farthest_ = 0;
  PassArray<Slot> slots_;
  std::vector<std::pair<std::uint32_t, int>> pairs_;
};

// The children of every record linked in one pass, resolved as read into one
// flat list in table order (a tag of no record is dropped), each child's
// parent count taken on the way: the index of the tags is built before the walk.
class GatheredLinks {
public:
  GatheredLinks(const TagIndex& find, int count, std::int32_t* counts) : find_(find), count_(count), counts_(counts) {}
  bool Reserve(CgmRecord*, std::uint32_t) {
    reserved = true;
    return true;
  }
  bool Tag(CgmRecord*, int, std::uint32_t tag) {
    const int child = find_(tag);
    if (static_cast<unsigned>(child) >= static_cast<unsigned>(count_)) return true;
    if (!children.Push(child)) return false;
    ++counts_[child];
    return true;
  }
  PassArray<std::int32_t> children;
  bool reserved = false;

private:
  const TagIndex& find_;
  int count_;
  std::int32_t* counts_;
};

// How a masked integer and a compact one read by lead byte, for the reading
// without bounds checks below: the value is (the four bytes after the lead
// byte, as stored, & mask) ^ bits, and takes the lead byte's length in bytes;
// a masked length of 0 leaves it to the cursor (value bytes out of order).
// (The value a lead byte holds itself and the bytes after it never both
// count, and a negative compact value is the complement: one xor does both.)
struct LeadRow {
  std::uint32_t mask;
  std::uint32_t bits;
};
struct LeadTables {
  LeadRow masked[256];
  LeadRow compact[256];
  std::uint8_t maskedLength[256];
  std::uint8_t compactLength[256];
};
constexpr std::uint32_t kLowBytes[5] = {0, 0xFFu, 0xFFFFu, 0xFFFFFFu, 0xFFFFFFFFu};
constexpr LeadTables MakeLeadTables() {
  LeadTables t{};
  for (unsigned b = 0; b < 256; ++b) {
    int extra = 0;
    if ((b & 0x87) != 0) {
      extra = b == 0x0B ? 1 : 0;
    } else {
      // Value bytes 0..k-1 in order; any other mask goes to the cursor.
      const unsigned mask = b >> 3;
      extra = mask == 0 ? 0 : mask == 1 ? 1 : mask == 3 ? 2 : mask == 7 ? 3 : mask == 15 ? 4 : -1;
    }
    if (extra >= 0) {
      t.masked[b] = LeadRow{kLowBytes[extra], extra == 0 ? (b & 0x7Fu) : 0u};
      t.maskedLength[b] = static_cast<std::uint8_t>(1 + extra);
    }
    const unsigned kind = b & ~2u;
    extra = kind == 4 ? 1 : kind == 8 ? 2 : kind == 12 ? 3 : kind == 16 ? 4 : 0;
    t.compact[b] = LeadRow{kLowBytes[extra], (extra == 0 ? b >> 2 : 0u) ^ ((b & 2u) != 0 ? 0xFFFFFFFFu : 0u)};
    t.compactLength[b] = static_cast<std::uint8_t>(1 + extra);
  }
  return t;
}
constexpr LeadTables kLeads = MakeLeadTables();

// The reference list bytes of one record, read as CgmCursor reads them: while
// five bytes are left (or for the whole list when `kRoomy`: the caller saw
// five bytes a reference) an integer is taken from the bytes as they lie
// (the four after its lead byte in one load), the last few through the cursor.
class ListReader {
public:
  ListReader(const unsigned char* at, std::size_t size, const V5FileContext* c, bool reverse)
      : at_(at), end_(at + size), c_(c), fast_(std::endian::native == std::endian::little && !reverse) {}
  std::size_t Left() const { return static_cast<std::size_t>(end_ - at_); }
  bool Skip() {
    if (at_ == end_) return false;
    ++at_;
    return true;
  }
  template <bool kRoomy = false>
  [[gnu::always_inline]] bool Masked(std::uint32_t* out) {
    if (kRoomy || end_ - at_ >= 5) [[likely]] {
      const unsigned lead = at_[0];
      // The leads of one, two and three value bytes, most tags of a table,
      // advance by a constant under a predicted branch: the next lead's
      // address then does not wait for this one's length to be looked up.
      if (lead == 0x18) {
        *out = Word(at_ + 1) & 0xFFFFu;
        at_ += 3;
        return true;
      }
      if (lead == 0x38) {
        *out = Word(at_ + 1) & 0xFFFFFFu;
        at_ += 4;
        return true;
      }
      if (lead == 0x08) {
        *out = at_[1];
        at_ += 2;
        return true;
      }
      const unsigned length = kLeads.maskedLength[lead];
      if (length != 0) [[likely]] {
        *out = (Word(at_ + 1) & kLeads.masked[lead].mask) ^ kLeads.masked[lead].bits;
        at_ += length;
        return true;
      }
    }
    CgmCursor in(at_, Left(), c_);
    if (!in.Masked(out)) return false;
    at_ += in.Position();
    return true;
  }
  template <bool kRoomy = false>
  [[gnu::always_inline]] bool Compact(std::int32_t* out) {
    // With the host's byte order little-endian and the stream's not swapped,
    // the 2- and 4-byte values lie as the 1- and 3-byte ones do.
    if (fast_ && (kRoomy || end_ - at_ >= 5)) [[likely]] {
      const unsigned lead = at_[0];
      // A value in the lead byte itself (most deltas) advances by one under a
      // predicted branch, as the common masked leads do.
      const unsigned kind = lead & ~2u;
      if (kind - 4u > 12u || (kind & 3u) != 0) {
        *out = static_cast<std::int32_t>((lead >> 2) ^ ((lead & 2u) != 0 ? 0xFFFFFFFFu : 0u));
        ++at_;
        return true;
      }
      *out = static_cast<std::int32_t>((Word(at_ + 1) & kLeads.compact[lead].mask) ^ kLeads.compact[lead].bits);
      at_ += kLeads.compactLength[lead];
      return true;
    }
    CgmCursor in(at_, Left(), c_);
    if (!in.Compact(out, c_)) return false;
    at_ += in.Position();
    return true;
  }

private:
  static std::uint32_t Word(const unsigned char* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  }
  const unsigned char* at_;
  const unsigned char* end_;
  const V5FileContext* c_;
  bool fast_;
};

// The lookup of a walk that keeps the tags as read, for a pass after it.
struct RawTags {};

// The walk of LinkAll for tables without later edges: ReadList for every
// record (masked tags up to level 22, compact deltas after), each tag resolved
// by `find` as read into `children` and counted in counts[child] (with
// RawTags kept as read, and every record's tag taken into tags[i], for a pass
// after), with what holds for the whole pass read once and each list's room
// taken before its tags. start[i] is written for every record walked,
// reserved[i] for every record. 0, or -1 at the first record whose list
// cannot be read (*linked is then the records walked).
// Out of line: one instantiation for each way tags are stored and found.
template <bool kMaskedTags, typename Lookup>
[[gnu::noinline]] int GatherPlain(V5FileContext* c, const Lookup& lookup, PassArray<std::int32_t>& children,
                                  std::int32_t* counts, std::int32_t* start, std::uint8_t* reserved, std::uint32_t* tags,
                                  int* linked) {
  constexpr bool kRaw = std::is_same_v<Lookup, RawTags>;
  // A copy of its own, which the stores of the walk cannot reach: kept in registers.
  const Lookup find = lookup;
  const int count = c->RecordCount;
  // The coordinate-system records after the others read no list here: they
  // are passed over after the walk.
  const int walked = std::clamp(count - c->TailRecordCount, 0, count);
  CgmRecord* const* records = c->Records;
  const bool reverse = c->SwapBytes != 0;
  std::size_t size = children.size();
  std::size_t room = children.capacity();
  std::int32_t* out = children.data();
  int i = 0;
  int result = 0;
  // Every record's flag cleared at once, set below for those that read a list.
  if (count > 0) std::memset(reserved, 0, static_cast<std::size_t>(count));
  for (; i < walked; ++i) {
    start[i] = static_cast<std::int32_t>(size);
    CgmRecord* record = records[i];
    if constexpr (kRaw) tags[i] = record->Tag;
    const int fixed = WalkKind(record->Type);
    if (fixed == kNoList) continue;
    const std::int32_t headerLength = record->HeaderLength;
    if (headerLength < 0 || headerLength > record->Size || record->Payload == nullptr) {
      result = -1;
      break;
    }
    ListReader in(record->Payload + headerLength, static_cast<std::size_t>(record->Size - headerLength), c, reverse);
    std::uint32_t n = 0;
    if (fixed >= 0) {
      if (kMaskedTags && !in.Skip()) {
        result = -1;
        break;
      }
      n = static_cast<std::uint32_t>(fixed);
    } else if (!in.Masked(&n) || n > static_cast<std::uint32_t>(count) || n > in.Left()) {
      result = -1;
      break;
    }
    if (n > 0) {
      reserved[i] = 1;
      if (size + n > room) {
        // n is at most the record count and the bytes left: the room stays bounded.
        if (!children.Resize(size) || !children.Reserve(std::max<std::size_t>({size + n, 2 * room, 1024}))) {
          result = -1;
          break;
        }
        out = children.data();
        room = children.capacity();
      }
      const std::uint32_t own = record->Tag;
      const auto readTags = [&](auto roomy) {
        // Where a tag may be dropped the loop counts down to 0 (n is at least
        // 1 here), one branch a tag; where each is kept, its count is the
        // entries written.
        for (std::uint32_t k = kRaw ? 0 : n; kRaw ? k < n : k != 0; kRaw ? ++k : --k) {
          std::uint32_t tag = 0;
          if constexpr (kMaskedTags) {
            if (!in.template Masked<decltype(roomy)::value>(&tag)) return false;
          } else {
            std::int32_t delta = 0;
            if (!in.template Compact<decltype(roomy)::value>(&delta)) return false;
            tag = own - static_cast<std::uint32_t>(delta);
          }
          if constexpr (kRaw) {
            out[size++] = static_cast<std::int32_t>(tag);
          } else {
            // The index names records of the table only, or -1.
            const int child = find(tag);
            if (child < 0) [[unlikely]]
              continue;
            out[size++] = child;
            ++counts[child];
          }
        }
        return true;
      };
      // Five bytes a reference (the longest) leave every read within the list.
      // (n is at most the record count: five times it cannot wrap.)
      const bool read = in.Left() >= 5 * std::size_t{n} ? readTags(std::true_type{}) : readTags(std::false_type{});
      if (!read) {
        result = -1;
        break;
      }
    }
    // The header length advances past what was read.
    record->HeaderLength = record->Size - static_cast<std::int32_t>(in.Left());
  }
  if (result == 0) {
    for (; i < count; ++i) {
      start[i] = static_cast<std::int32_t>(size);
      if constexpr (kRaw) tags[i] = records[i]->Tag;
    }
  }
  children.Resize(size);
  *linked = result != 0 ? i + 1 : count;
  if constexpr (kRaw) {
    // The lists read before a failing record may name the records after it.
    for (int j = *linked; j < count; ++j) tags[j] = records[j]->Tag;
  }
  return result;
}

// The walk of LinkAll for tables with the later edges: each record's list
// into `links` from start[i] on, reserved[i] set when it was read, in table
// order (the coordinate-system and attribute records excepted). 0, or -1 at
// the first record whose list cannot be read (*linked is then the records
// walked).
int GatherLists(V5FileContext* c, const TagIndex& find, GatheredLinks& links, std::int32_t* start,
                std::uint8_t* reserved, int* linked) {
  // The byte order of the lists is the same for every record of the pass.
  const SwapHold hold(c, c->CgmLevel == 23 && c->ModellerVersion == 30133);
  const int count = c->RecordCount;
  const int tails = count - c->TailRecordCount;
  for (int i = 0; i < count; ++i) {
    start[i] = static_cast<std::int32_t>(links.children.size());
    reserved[i] = 0;
    CgmRecord* record = c->Records[i];
    if (record->Type == kCgmTypeAttribute || i >= tails) continue;
    links.reserved = false;
    int result = 0;
    if (record->Type == kCgmTypeTopologyEdge) {
      std::int64_t given[5];
      result = EdgeReferences(i, c, find, given) ? LinkRecord(i, given, c, links) : -1;
    } else {
      result = ReadList(record, i, false, c, links);
    }
    reserved[i] = links.reserved ? 1 : 0;
    if (result != 0) {
      *linked = i + 1;
      return -1;
    }
  }
  *linked = count;
  return 0;
}

// The n tags gathered resolved by `find` into children[k], each child counted
// in counts[child] (counts[-1] for a tag of no record). Out of line, as the
// loops below: each keeps its few values in registers.
template <typename Find>
[[gnu::noinline]] void ResolveTags(const Find find, const std::int32_t* tags, std::size_t n, std::int32_t* children,
                                   std::int32_t* counts) {
  // The index names records of the table only, or -1. Two at a time: the
  // loop's own compare and branch come once a pair.
  std::size_t k = 0;
  for (; k + 2 <= n; k += 2) {
    const int first = find(static_cast<std::uint32_t>(tags[k]));
    const int second = find(static_cast<std::uint32_t>(tags[k + 1]));
    children[k] = first;
    children[k + 1] = second;
    ++counts[first];
    ++counts[second];
  }
  if (k < n) {
    const int child = find(static_cast<std::uint32_t>(tags[k]));
    children[k] = child;
    ++counts[child];
  }
}

// Record i's children name it as their parent: cursor[c] is where child c's
// next parent goes in parentBlock. Two at a time: most lists hold two or three.
inline void ScatterRun(int i, const std::int32_t* child, const std::int32_t* end, std::int32_t* cursor,
                       std::int32_t* parentBlock) {
  const std::int32_t* const pairs = child + ((end - child) & ~std::ptrdiff_t{1});
  for (; child != pairs; child += 2) {
    parentBlock[cursor[child[0]]++] = i;
    parentBlock[cursor[child[1]]++] = i;
  }
  if (child != end) parentBlock[cursor[*child]++] = i;
}

// Lays out the lists of records [i, end) while each is linked for the first
// time, has no lists before and is not a spiral (the common record): its
// parent run from `carved` on, as long as counts[i], its children the run
// `runs` gives when it read a list; and its children name it as their parent
// (ScatterRun). The first record that is not such a one, or `end`.
[[gnu::noinline]] int LayOutFresh(CgmRecord* const* table, int i, int end, const std::int32_t* counts,
                                  const std::int32_t* runs, const std::uint8_t* read, std::int32_t* childBlock,
                                  std::int32_t* parentBlock, std::int32_t* cursor, std::int32_t* carved) {
  std::int32_t* next = parentBlock + *carved;
  // Each record's run starts where the one before it ends.
  std::int32_t* first = childBlock + runs[i];
  for (; i < end; ++i) {
    CgmRecord* record = table[i];
    // Tested all at once (every field is there to read).
    if (((reinterpret_cast<std::uintptr_t>(record->Parents) | reinterpret_cast<std::uintptr_t>(record->Children) |
          static_cast<std::uint32_t>(record->ParentCount | record->ChildCount)) != 0) |
        (record->Type == kCgmTypeSpiral))
      break;
    const std::int32_t more = counts[i];
    std::uint8_t bits = 0;
    if (more != 0) {
      record->Parents = next;
      record->ParentCapacity = more;
      record->ParentCount = more;
      next += more;
      bits = kCgmInBlockParents;
    }
    std::int32_t* const last = childBlock + runs[i + 1];
    if (read[i] != 0) {
      record->Children = first;
      record->ChildCount = static_cast<std::int32_t>(last - first);
      bits |= kCgmInBlockChildren;
    }
    record->InBlock |= bits;
    ScatterRun(i, first, last, cursor, parentBlock);
    first = last;
  }
  *carved = static_cast<std::int32_t>(next - parentBlock);
  return i;
}

// The child block and the parent block of up to n entries each (and one
// more), one after the other in one block of the table; null without memory.
std::int32_t* NewListBlocks(V5FileContext* c, std::size_t n) {
  return static_cast<std::int32_t*>(CgmNewRawBlock(c, 2 * (n + 1) * sizeof(std::int32_t)));
}

// Tables up to this many records (2 MiB of them) are walked for their tags
// before their lists, the others once for both.
constexpr int kIndexFirstRecords = 1 << 15;

// Links the records in table order (the coordinate-system and attribute
// records excepted): each reads its lists into one flat list of children
// (resolved as read from an index of the tags built first, or after the walk
// for a large table), then the child and parent lists are laid out in two
// blocks of the table, sized from the counts. -1 at the first
// record whose list cannot be read, with the records before it (and what it
// read) linked.
int LinkAll(V5FileContext* c) {
  const int count = c->RecordCount;
  if (count < 0) return -1;
  const std::size_t records = static_cast<std::size_t>(count);
  TagIndex find;
  const bool laterEdges = c->CgmLevel == 23 && (c->ModellerVersion & 0x200) != 0;
  // The pass's per-record arrays in one piece of scratch memory: where each
  // record's children start (runs, records + 1), each record's count of new
  // parents after one entry for the tags of no record (records + 1), the tags
  // (records) and whether each record read a list (a byte a record). runs[i]
  // and reserved[i] are written for every record walked, runs[linked] after
  // the walk.
  PassArray<std::int32_t> work;
  if (!work.Resize(3 * records + 2 + (records + 3) / 4)) return -1;
  std::int32_t* const runs = work.data();
  std::int32_t* const parents = runs + records + 1;
  // Its first entry here, the others where the index is built.
  parents[0] = 0;
  std::uint32_t* const tags = reinterpret_cast<std::uint32_t*>(parents + records + 1);
  std::uint8_t* const reserved = reinterpret_cast<std::uint8_t*>(parents + records + 1 + records);
  std::int32_t* const slots = parents + 1;
  GatheredLinks links(find, count, slots);
  // Three references a record cover solids (faces, loops, edges, points) without regrowing.
  if (!links.children.Reserve(3 * records)) return -1;
  int linked = count;
  int result = 0;
  std::int32_t* childBlock = nullptr;
  std::int32_t* parentBlock = nullptr;
  std::size_t total = 0;
  if (laterEdges || count <= kIndexFirstRecords) {
    // The index comes first, and each tag is resolved as it is read: the
    // later edges look a record up while their lists are read, and a small
    // table is walked a second time in cache.
    if (!find.BuildFromTable(c->Records, count, count - c->TailRecordCount, tags, slots)) return -1;
    if (laterEdges) {
      result = GatherLists(c, find, links, runs, reserved, &linked);
    } else {
      // The byte order of the lists is the same for every record of the pass.
      const SwapHold hold(c, c->CgmLevel == 23 && c->ModellerVersion == 30133);
      const auto walk = [&](const auto& lookup) {
        return c->CgmLevel <= 22 ? GatherPlain<true>(c, lookup, links.children, slots, runs, reserved, nullptr,
                                                     &linked)
                                 : GatherPlain<false>(c, lookup, links.children, slots, runs, reserved, nullptr,
                                                      &linked);
      };
      result = find.IsDirect() ? walk(find.Direct()) : walk([&find](std::uint32_t tag) { return find.Hashed(tag); });
    }
    total = links.children.size();
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    runs[linked] = static_cast<std::int32_t>(total);
    childBlock = NewListBlocks(c, total);
    if (childBlock == nullptr) return -1;
    parentBlock = childBlock + total + 1;
    if (total > 0) std::memcpy(childBlock, links.children.data(), total * sizeof(std::int32_t));
  } else {
    // A large table: the tags are taken on the walk and resolved after it,
    // once every record's tag is known, so that the records are walked once
    // for both.
    {
      // The byte order of the lists is the same for every record of the pass.
      const SwapHold hold(c, c->CgmLevel == 23 && c->ModellerVersion == 30133);
      result = c->CgmLevel <= 22 ? GatherPlain<true>(c, RawTags{}, links.children, slots, runs, reserved,
                                                     tags, &linked)
                                 : GatherPlain<false>(c, RawTags{}, links.children, slots, runs, reserved,
                                                      tags, &linked);
    }
    const std::size_t gathered = links.children.size();
    if (gathered > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    runs[linked] = static_cast<std::int32_t>(gathered);
    if (!find.BuildFromTags(tags, count, count - c->TailRecordCount, slots)) return -1;
    // The tags resolved, in place of the runs, into the child block: a tag of
    // no record is dropped. Each child's parent count is taken on the way.
    childBlock = NewListBlocks(c, gathered);
    if (childBlock == nullptr) return -1;
    parentBlock = childBlock + gathered + 1;
    if (find.IsDirect()) {
      ResolveTags(find.Direct(), links.children.data(), gathered, childBlock, slots);
    } else {
      ResolveTags([&find](std::uint32_t tag) { return find.Hashed(tag); }, links.children.data(), gathered, childBlock,
                  slots);
    }
    std::int32_t kept = static_cast<std::int32_t>(gathered);
    if (slots[-1] != 0) {
      // The tags of no record taken out of the runs.
      kept = 0;
      for (int i = 0; i < linked; ++i) {
        const std::int32_t first = runs[i];
        const std::int32_t last = runs[i + 1];
        runs[i] = kept;
        for (std::int32_t k = first; k < last; ++k) {
          if (childBlock[k] >= 0) childBlock[kept++] = childBlock[k];
        }
      }
      runs[linked] = kept;
    }
    total = static_cast<std::size_t>(kept);
  }

  // Children: a record without children before takes its run of the child
  // block. Parents: a record without parents before takes a run of the parent
  // block as long as its count. Both are laid out in one walk over the
  // records, in which each record's children name it as their parent in turn
  // (cursor[c], from the counts of the records before c, is where child c's
  // next parent goes); a record with parents before has its run copied to its
  // own list at the end.
  // The cursors lie in the tags' array, whose index is built.
  std::int32_t* const cursor = reinterpret_cast<std::int32_t*>(tags);
  {
    // Four a round: the loop's own compare and branch come once in four.
    std::int32_t next = 0;
    std::size_t j = 0;
    for (; j + 4 <= records; j += 4) {
      for (std::size_t k = j; k < j + 4; ++k) {
        cursor[k] = next;
        next += slots[k];
      }
    }
    for (; j < records; ++j) {
      cursor[j] = next;
      next += slots[j];
    }
  }
  CgmRecord* const* table = c->Records;
  const std::uint8_t* const read = reserved;
  std::int32_t carved = 0;
  // The records that had parents before, each with its count of new ones.
  PassArray<std::int32_t> appended;
  const auto layParents = [&](CgmRecord* child, int j) {
    const std::int32_t more = slots[j];
    if (more == 0) return true;
    if (child->ParentCount == 0) {
      if ((child->InBlock & kCgmInBlockParents) == 0 && child->Parents != nullptr) std::free(child->Parents);
      child->Parents = parentBlock + carved;
      child->ParentCapacity = more;
      child->ParentCount = more;
      child->InBlock |= kCgmInBlockParents;
      carved += more;
    } else {
      // Its new parents go to the block as well, and are appended to its own list after.
      if (!ReserveParents(child, static_cast<std::size_t>(more)) || !appended.Push(j) || !appended.Push(more))
        return false;
      carved += more;
    }
    return true;
  };
  // Without memory part way, the lists laid out in the block so far are
  // emptied again: not all their entries are written.
  const auto unwind = [&](int laidOut) {
    for (int j = 0; j < laidOut; ++j) {
      CgmRecord* child = table[j];
      if (std::less_equal<>()(parentBlock, child->Parents) && std::less<>()(child->Parents, parentBlock + total + 1))
        child->ParentCount = 0;
    }
    return -1;
  };
  // A spiral whose list was read is retyped once its children are in place
  // (in the same pass: the records are walked once).
  const int retyped = result != 0 ? linked - 1 : linked;
  for (int i = 0; i < linked; ++i) {
    // The common records, linked for the first time: both lists in the blocks.
    i = LayOutFresh(table, i, retyped, slots, runs, read, childBlock, parentBlock, cursor, &carved);
    if (i >= linked) break;
    CgmRecord* record = table[i];
    if (!layParents(record, i)) return unwind(i);
    if (read[i] != 0) {
      const std::int32_t first = runs[i];
      const std::int32_t n = runs[i + 1] - first;
      if (record->ChildCount == 0) {
        if ((record->InBlock & kCgmInBlockChildren) == 0 && record->Children != nullptr) std::free(record->Children);
        record->Children = childBlock + first;
        record->InBlock |= kCgmInBlockChildren;
      } else {
        if (!GrowList(&record->Children, record->ChildCount, std::size_t(record->ChildCount) + std::size_t(n), record,
                      kCgmInBlockChildren))
          return unwind(i + 1);
        if (n > 0)
          std::memcpy(record->Children + record->ChildCount, childBlock + first, std::size_t(n) * sizeof(std::int32_t));
      }
      record->ChildCount += n;
    }
    if (i < retyped && record->Type == kCgmTypeSpiral) V5FileRetypeCgmRecord(i, c);
    ScatterRun(i, childBlock + runs[i], childBlock + runs[i + 1], cursor, parentBlock);
  }
  for (int j = linked; j < count; ++j) {
    if (!layParents(table[j], j)) return unwind(j);
  }
  // A record that had parents before: its run of the block (which ends where
  // its cursor is now) after them, in its own list.
  for (std::size_t k = 0; k < appended.size(); k += 2) {
    const std::int32_t j = appended[k];
    const std::int32_t more = appended[k + 1];
    CgmRecord* child = table[j];
    std::memcpy(child->Parents + child->ParentCount, parentBlock + (cursor[j] - more), std::size_t(more) * sizeof(std::int32_t));
    child->ParentCount += more;
  }
  return result != 0 ? -1 : 0;
}

template <int N>
void FreeArrays(void* data) {
  auto* owned = static_cast<CgmOwnedArrays<N>*>(data);
  for (void* array : owned->Arrays) std::free(array);
}

void FreeElements(std::int32_t count, CgmElementEntry* elements) {
  if (elements == nullptr) return;
  for (std::int32_t k = 0; k < count; ++k) {
    if (elements[k].Attribute != nullptr) std::free(elements[k].Attribute->Text);
    std::free(elements[k].Attribute);
  }
  std::free(elements);
}

void FreeList(void** list, std::int64_t count) {
  if (list == nullptr) return;
  for (std::int64_t k = 0; k < count; ++k) std::free(list[k]);
  std::free(list);
}

void FreeParamMap(void* data) {
  auto* map = static_cast<CgmParamMapArrays*>(data);
  if (map->Pieces != nullptr) {
    for (std::int32_t k = 0; k < map->Count; ++k) {
      if (map->Kinds != nullptr && map->Kinds[k] == 5) {
        std::free(map->Pieces[k].First);
        std::free(map->Pieces[k].Second);
      }
    }
  }
  std::free(map->Kinds);
  std::free(map->Pieces);
}

void FreeSurface(void* data) {
  auto* surface = static_cast<CgmSurfaceArrays*>(data);
  FreeArrays<9>(data);
  FreeList(surface->List, std::int64_t{surface->Count} - surface->FirstIndex - 1);
}

void FreeLaw(void* data) {
  auto* law = static_cast<CgmLawArrays*>(data);
  FreeArrays<5>(data);
  FreeList(law->List, law->FirstCount != 0 ? law->FirstCount : law->SecondCount);
}

void FreePointCloud(void* data) {
  auto* cloud = static_cast<CgmPointCloudArrays*>(data);
  FreeArrays<2>(data);
  FreeElements(cloud->ElementCount, cloud->Elements);
}

void FreeElementList(void* data) {
  auto* list = static_cast<CgmElementArrays*>(data);
  FreeElements(list->ElementCount, list->Elements);
}

void FreeEquation(void* data) {
  auto* equation = static_cast<CgmEquationArrays*>(data);
  for (int k = 0; k < 2; ++k) V5FileFreeExpression(equation->Kinds[k], equation->Trees[k]);
}

// What each record type's decoded structure owns.
struct ReleaseRow {
  CgmRecordType first;
  CgmRecordType last;
  void (*release)(void*);
};
constexpr ReleaseRow kReleases[] = {
    {11, 11, FreeArrays<2>},    {14, 14, FreeArrays<2>},   {110, 110, FreeArrays<1>}, {120, 120, FreeArrays<11>},
    {130, 130, FreeArrays<6>},  {155, 155, FreeEquation},  {160, 160, FreeArrays<8>}, {170, 170, FreeArrays<6>},
    {191, 193, FreeParamMap},   {216, 216, FreeArrays<33>}, {231, 231, FreeSurface},  {242, 242, FreeArrays<1>},
    {243, 243, FreeArrays<20>}, {245, 245, FreeArrays<1>}, {304, 304, FreeLaw},       {401, 401, FreePointCloud},
    {402, 403, FreeElementList}, {404, 404, FreeArrays<4>}, {420, 421, FreeArrays<3>}, {500, 500, FreeArrays<1>},
    {502, 502, FreeArrays<1>},  {520, 520, FreeArrays<1>}, {521, 521, FreeArrays<2>}};

}  // namespace

int V5FileFindCgmRecordByTag(std::uint32_t tag, const V5FileContext* c) {
  if (c == nullptr || c->Records == nullptr || c->RecordCount <= 0) return -1;
  // The records before the tail ones are in tag order after parsing.
  const int sorted = std::max(0, c->RecordCount - std::max(0, c->TailRecordCount));
  const int found = SearchSorted(tag, 0, sorted, c);
  if (found >= 0) return found;
  for (int i = sorted; i < c->RecordCount; ++i) {
    if (c->Records[i]->Tag == tag) return i;
  }
  return -1;
}

int V5FileLinkCgmRecord(int index, const std::uint32_t* tags, V5FileContext* context) {
  if (context == nullptr) return -1;
  std::int64_t given[5];
  if (tags != nullptr) {
    for (int k = 0; k < 5; ++k) given[k] = tags[k];
  }
  const auto find = [context](std::uint32_t tag) { return V5FileFindCgmRecordByTag(tag, context); };
  DirectLinks<decltype(find)> links(context, find);
  return LinkRecord(index, tags != nullptr ? given : nullptr, context, links);
}

int V5FileLinkCgmRecordWith(int index, const CgmTagFinder& find, V5FileContext* context) {
  if (context == nullptr) return -1;
  DirectLinks<CgmTagFinder> links(context, find);
  return LinkRecord(index, nullptr, context, links);
}

int V5FileLinkCgmRecords(V5FileContext* context) {
  if (context == nullptr || context->Records == nullptr) return 0;
  return LinkAll(context);
}

void V5FileRetypeCgmRecord(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Type != kCgmTypeSpiral) return;
  bool helix = record->ChildCount == 0;
  for (int k = 0; k < record->ChildCount && !helix; ++k) {
    const CgmRecord* child = CgmGetRecord(record->Children[k], context);
    helix = child != nullptr && child->Type == kCgmTypePolynomialLaw;
  }
  if (helix) record->Type = kCgmTypeHelix;
}

namespace {

// The release row of every type below kReleaseSlots (-1 for none): a
// structure finds what it owns without a scan of the table.
constexpr int kReleaseSlots = 1024;
struct ReleaseIndex {
  std::int8_t Row[kReleaseSlots];
};
constexpr ReleaseIndex MakeReleaseIndex() {
  static_assert(sizeof(kReleases) / sizeof(kReleases[0]) < 127);
  ReleaseIndex index{};
  for (int t = 0; t < kReleaseSlots; ++t) index.Row[t] = -1;
  for (int r = static_cast<int>(sizeof(kReleases) / sizeof(kReleases[0])) - 1; r >= 0; --r) {
    for (int t = kReleases[r].first; t <= kReleases[r].last; ++t) {
      if (t >= 0 && t < kReleaseSlots) index.Row[t] = static_cast<std::int8_t>(r);
    }
  }
  return index;
}
constexpr ReleaseIndex kReleaseIndex = MakeReleaseIndex();
constexpr bool AllRowsIndexed() {
  for (const auto& row : kReleases) {
    if (row.last >= kReleaseSlots) return false;
  }
  return true;
}
static_assert(AllRowsIndexed());

}  // namespace

int V5FileFreeCgmData(std::int32_t type, void* data) {
  if (data == nullptr) return 0;
  if (type >= 0 && type < kReleaseSlots) {
    const int row = kReleaseIndex.Row[type];
    if (row >= 0) kReleases[row].release(data);
  } else {
    for (const ReleaseRow& row : kReleases) {
      if (type >= row.first && type <= row.last) {
        row.release(data);
        break;
      }
    }
  }
  return 0;
}

void V5FileFreeExpression(std::int32_t kind, void* node) {
  // Walked with a stack of its own: a deep tree read from a file cannot
  // exhaust the call stack.
  std::vector<std::pair<std::int32_t, void*>> pending;
  if (node != nullptr) pending.emplace_back(kind, node);
  while (!pending.empty()) {
    auto [k, item] = pending.back();
    pending.pop_back();
    auto* n = static_cast<CgmExpressionNode*>(item);
    if (k == 1) {
      std::free(n->Values);
    } else if (k == 3 || k == 11) {
      for (int j = 0; j < 2; ++j) {
        if (n->Nodes[j] != nullptr) pending.emplace_back(n->Kinds[j], n->Nodes[j]);
      }
    } else if (k == 4) {
      std::free(n->Values);
      if (n->OperandKinds != nullptr && n->OperandNodes != nullptr) {
        for (std::int32_t j = 0; j < n->OperandCount; ++j) {
          if (n->OperandNodes[j] != nullptr) pending.emplace_back(n->OperandKinds[j], n->OperandNodes[j]);
        }
      }
      std::free(n->OperandKinds);
      std::free(n->OperandNodes);
    }
    std::free(n);
  }
}

void V5FileFreeCellAttributes(void* decoded) {
  if (decoded == nullptr) return;
  std::free(static_cast<CgmCellAttributes*>(decoded)->Text);
}

void V5FileFreeVectorsModes(void* decoded) {
  if (decoded == nullptr) return;
  auto* modes = static_cast<CgmVectorsModes*>(decoded);
  std::free(modes->Text);
  std::free(modes->SecondText);
  std::free(modes->Integers);
  std::free(modes->DoubleValues);
}
