#include "reader/file/CgmRecords.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>

#include "reader/file/CgmAttributes.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

#include "core/platform/AddressSanitizer.h"
#include "core/platform/Platform.h"
#if CATV5_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

using catv5::reader::CgmCursor;

namespace {

// Release texts by level, searched from the highest level down. From level 22
// the modeller writes its yearly release text joined with a vendor tag; the
// year and season alone find the same levels.
constexpr std::array<const char*, kCgmMaxLevel + 1> kLevelTexts = {
    nullptr,     "V2R0",     "V2R1",       "V2R2",     "V2R3",       "V2R4",     "CXR4",     "CXR5",
    "CXR6",      "CXR7",     "V5R8",       "V5R9",     "V5R10",      "V5R11",    "V5R12",    "V5R13",
    "V5R14",     "V5R15",    "V5R16",      "V5R17",    "V5R18",      "V5R19",    "2009Fall", "2011Spring",
    "2011Fall",  "2012Spring", "2013Fall", "2014Fall", "2015Fall",   "2016Fall", "2017Fall"};

constexpr std::array<const char*, 6> kEarlyLevelNames = {
    "Unknown version",     "Version 5 Release 0", "Version 5 Release 1",
    "Version 5 Release 2", "Version 5 Release 2 SP1", "Version 5 Release 3"};
// "Version 5 Release " and n - 2 for the levels from 6 on.
constexpr std::array<const char*, kCgmMaxLevel + 1 - 6> kLaterLevelNames = {
    "Version 5 Release 4",  "Version 5 Release 5",  "Version 5 Release 6",  "Version 5 Release 7",
    "Version 5 Release 8",  "Version 5 Release 9",  "Version 5 Release 10", "Version 5 Release 11",
    "Version 5 Release 12", "Version 5 Release 13", "Version 5 Release 14", "Version 5 Release 15",
    "Version 5 Release 16", "Version 5 Release 17", "Version 5 Release 18", "Version 5 Release 19",
    "Version 5 Release 20", "Version 5 Release 21", "Version 5 Release 22", "Version 5 Release 23",
    "Version 5 Release 24", "Version 5 Release 25", "Version 5 Release 26", "Version 5 Release 27",
    "Version 5 Release 28"};

// Stored type codes of the level-22 record header and their types.
struct TypeCodeRow {
  int code;
  CgmRecordType type;
};
constexpr TypeCodeRow kTypeCodes[] = {
    {2, 10},    {3, 11},    {4, 12},    {5, 13},    {6, 14},    {14, 100},  {15, 101},  {16, 102},  {19, 105},
    {20, 110},  {21, 120},  {22, 130},  {24, 150},  {25, 151},  {26, 152},  {27, 153},  {28, 154},  {29, 155},
    {32, 160},  {33, 170},  {35, 191},  {36, 192},  {37, 193},  {39, 200},  {40, 201},  {41, 202},  {42, 203},
    {43, 204},  {44, 210},  {45, 211},  {46, 212},  {48, 214},  {49, 215},  {50, 216},  {52, 231},  {53, 239},
    {55, 241},  {56, 242},  {57, 243},  {59, 244},  {60, 245},  {61, 246},  {62, 247},  {64, 251},  {68, 300},
    {69, 301},  {71, 303},  {72, 304},  {73, 400},  {74, 401},  {75, 402},  {76, 403},  {77, 404},  {78, 405},
    {79, 406},  {83, 420},  {91, 500},  {92, 502},  {93, 510},  {94, 511},  {95, 512},  {96, 513},  {97, 520},
    {98, 521},  {99, 523},  {100, 524}, {101, 525}};

// Longest record header from level 22: three bytes, a 4-byte length and a
// 4-byte tag or a tag delta of up to five bytes.
constexpr std::size_t kLongestHeader = 12;

// A 32-bit header word in the stream's byte order (`swapped`: reversed).
inline std::uint32_t HeaderWord(const unsigned char* at, bool swapped) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, 4);
  return swapped ? __builtin_bswap32(word) : word;
}

// Smallest record header by level: a record uses at least this many bytes of
// the record area, which bounds how many records an area can hold.
std::size_t MinimumRecordBytes(int level) {
  if (level < 22) return 13;
  return level == 22 ? 8 : 5;
}

// Under AddressSanitizer the carved pieces of a block are separated by
// poisoned gaps and the block's unused bytes stay poisoned, so that a decoder
// reading past its piece is still caught; otherwise pieces sit side by side.
#if CATV5_ADDRESS_SANITIZER
constexpr std::size_t kCarveGap = 16;
void PoisonBytes(const void* at, std::size_t n) { ASAN_POISON_MEMORY_REGION(at, n); }
void UnpoisonBytes(const void* at, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(at, n); }
#else
constexpr std::size_t kCarveGap = 0;
void PoisonBytes(const void*, std::size_t) {}
void UnpoisonBytes(const void*, std::size_t) {}
#endif

// Inline with a test of each pointer first: most records of a loaded table own
// nothing outside the table's blocks, and freeing them calls nothing.
inline void FreeRecord(CgmRecord* record) {
  if (record == nullptr) return;
  const std::uint8_t inBlock = record->InBlock;
  if (record->Data != nullptr) {
    if ((inBlock & kCgmInBlockArrays) == 0) V5FileFreeCgmData(record->Type, record->Data);
    if ((inBlock & kCgmInBlockData) == 0) std::free(record->Data);
  }
  if ((inBlock & kCgmInBlockChildren) == 0 && record->Children != nullptr) std::free(record->Children);
  if ((inBlock & kCgmInBlockParents) == 0 && record->Parents != nullptr) std::free(record->Parents);
  if ((inBlock & kCgmInBlockPayload) == 0 && record->Payload != nullptr) std::free(record->Payload);
  if ((inBlock & kCgmInBlockRecord) == 0) std::free(record);
}

// A block's header: the blocks of a table form a list.
struct alignas(16) BlockHeader {
  BlockHeader* next;
  std::size_t bytes;     // after the header, as asked for
  std::size_t capacity;  // after the header, as allocated (a block taken again may be larger)
  std::uint32_t shares;  // owners besides the first: a block goes only when the last lets it go
};

// One owner lets a block go: true when it was the last, and the block is to be freed or kept.
inline bool LastShare(BlockHeader* block) {
  if (block->shares == 0) return true;
  --block->shares;
  return false;
}

// Freed table blocks kept for the next table: a program that opens part after
// part then carves from memory it has touched already instead of having the
// system map and zero fresh pages for every open. Bounded in count and bytes;
// past the first 256 MiB, kept blocks' pages are the system's to take back
// when memory runs short, so that a large part's blocks cost the rest of the
// machine nothing.
// A block sits in it poisoned under AddressSanitizer, so a pointer kept into
// a freed table is still caught.
class BlockCache {
public:
  // A kept block of at least `bytes` (and not wastefully larger), or null.
  BlockHeader* Take(std::size_t bytes) {
    if (bytes < kSmallest) return TakeSmall(bytes);
    const std::lock_guard<std::mutex> lock(mutex_);
    // The smallest that fits, the latest kept of those: its bytes were touched last.
    int best = -1;
    for (int k = 0; k < count_; ++k) {
      const std::size_t capacity = kept_[k]->capacity;
      if (capacity < bytes || capacity - bytes > bytes / 2 + kSmallest) continue;
      if (best < 0 || capacity <= kept_[best]->capacity) best = k;
    }
    if (best < 0) {
      // A miss makes room, so that kept blocks and the new one stay within the bound.
      while (count_ > 0 && held_ + bytes > kMostBytes) Drop(0);
      return nullptr;
    }
    BlockHeader* block = kept_[best];
    held_ -= block->capacity;
    // The others stay in the order they were kept, the oldest first.
    for (int j = best + 1; j < count_; ++j) kept_[j - 1] = kept_[j];
    --count_;
    // What lies past the bytes asked for stays poisoned.
    UnpoisonBytes(block + 1, bytes);
    return block;
  }
  // Keeps the block (true) or leaves it to the caller to free.
  bool Keep(BlockHeader* block) {
    const std::size_t capacity = block->capacity;
    if (capacity < kSmallest) return KeepSmall(block);
    if (capacity > kMostBytes) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    // The oldest go first when the new one does not fit.
    while (count_ > 0 && (count_ == kMostBlocks || held_ + capacity > kMostBytes)) Drop(0);
    // Past the first bytes kept, the system may take the pages back when it
    // runs short (nothing of a kept block is read before it is written again).
    // Not below: a page handed back and written again costs more than a copy
    // of a small file.
    if (held_ + capacity > kHeldInFull) catv5::platform::ReleasePagesLazily(block + 1, capacity);
    PoisonBytes(block + 1, capacity);
    kept_[count_++] = block;
    held_ += capacity;
    return true;
  }
  // Frees every kept block, large and small.
  void DropAll() {
    const std::lock_guard<std::mutex> lock(mutex_);
    while (count_ > 0) Drop(count_ - 1);
    for (int k = 0; k < smallCount_; ++k) {
      UnpoisonBytes(small_[k] + 1, small_[k]->capacity);
      std::free(small_[k]);
    }
    smallCount_ = 0;
    smallHeld_ = 0;
  }

private:
  // Small blocks (the few blocks of a small table) are kept apart, a few and
  // few bytes, so that they never push the large ones out.
  BlockHeader* TakeSmall(std::size_t bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    int best = -1;
    for (int k = 0; k < smallCount_; ++k) {
      const std::size_t capacity = small_[k]->capacity;
      if (capacity < bytes || capacity - bytes > bytes + kSmallSlack) continue;
      if (best < 0 || capacity <= small_[best]->capacity) best = k;
    }
    if (best < 0) return nullptr;
    BlockHeader* block = small_[best];
    smallHeld_ -= block->capacity;
    for (int j = best + 1; j < smallCount_; ++j) small_[j - 1] = small_[j];
    --smallCount_;
    UnpoisonBytes(block + 1, bytes);
    return block;
  }
  bool KeepSmall(BlockHeader* block) {
    const std::size_t capacity = block->capacity;
    if (capacity > kSmallMostBytes) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    // The oldest go first when the new one does not fit.
    while (smallCount_ > 0 && (smallCount_ == kSmallMostBlocks || smallHeld_ + capacity > kSmallMostBytes)) {
      BlockHeader* oldest = small_[0];
      smallHeld_ -= oldest->capacity;
      UnpoisonBytes(oldest + 1, oldest->capacity);
      std::free(oldest);
      for (int j = 1; j < smallCount_; ++j) small_[j - 1] = small_[j];
      --smallCount_;
    }
    PoisonBytes(block + 1, capacity);
    small_[smallCount_++] = block;
    smallHeld_ += capacity;
    return true;
  }
  void Drop(int k) {
    BlockHeader* block = kept_[k];
    held_ -= block->capacity;
    UnpoisonBytes(block + 1, block->capacity);
    std::free(block);
    for (int j = k + 1; j < count_; ++j) kept_[j - 1] = kept_[j];
    --count_;
  }
  static constexpr std::size_t kSmallest = std::size_t{64} << 10;
  static constexpr std::size_t kMostBytes = std::size_t{1} << 30;
  static constexpr std::size_t kHeldInFull = std::size_t{256} << 20;
  static constexpr int kMostBlocks = 32;
  static constexpr int kSmallMostBlocks = 32;
  static constexpr std::size_t kSmallMostBytes = std::size_t{1} << 20;
  static constexpr std::size_t kSmallSlack = 4096;
  std::mutex mutex_;
  BlockHeader* kept_[kMostBlocks] = {};
  int count_ = 0;
  std::size_t held_ = 0;
  BlockHeader* small_[kSmallMostBlocks] = {};
  int smallCount_ = 0;
  std::size_t smallHeld_ = 0;
};

// Never destroyed: a table freed while the program exits may still hand blocks back.
BlockCache& Blocks() {
  static BlockCache* const cache = new BlockCache;
  return *cache;
}

// Records and payloads carved in order from blocks the table owns: one block
// of payloads sized from the record area, records in blocks that double.
class RecordCarver {
public:
  RecordCarver(V5FileContext* c, std::size_t payloadBytes, std::size_t slots)
      : c_(c), payloadBytes_(payloadBytes), slotsLeft_(slots) {}
  // The uncarved records of the current block, for the record loop to carve
  // itself and hand back what it leaves (Unused); false without memory.
  bool Run(CgmRecord** next, std::size_t* left) {
    if (recordsLeft_ == 0 && !Refill()) return false;
    *next = records_;
    *left = recordsLeft_;
    carved_ += recordsLeft_;
    recordsLeft_ = 0;
    return true;
  }
  void Unused(CgmRecord* next, std::size_t left) {
    records_ = next;
    recordsLeft_ = left;
    carved_ -= left;
  }
  // `n` bytes, 8-byte aligned, of which those past the first `written` are zeroed; or null.
  unsigned char* Payload(std::size_t n, std::size_t written) {
    const std::size_t wanted = n;
    n = ((n + 7) & ~std::size_t{7}) + kCarveGap;
    if (n > payloadLeft_) {
      // The block is sized once for the whole area; a second one only when the
      // area's payloads do not fit it after all.
      const std::size_t bytes = std::max(n, payloadBytes_);
      payload_ = static_cast<unsigned char*>(CgmNewRawBlock(c_, bytes));
      if (payload_ == nullptr) return nullptr;
      PoisonBytes(payload_, bytes);
      payloadLeft_ = bytes;
      payloadBytes_ = std::max<std::size_t>(payloadBytes_ / 4, 4096);
    }
    unsigned char* at = payload_;
    UnpoisonBytes(at, wanted);
    std::memset(at + written, 0, wanted - written);
    payload_ += n;
    payloadLeft_ -= n;
    return at;
  }

private:
  // A new block of records, each doubling the records carved so far.
  bool Refill() {
    const std::size_t n = std::min(slotsLeft_, std::max<std::size_t>(1024, 2 * carved_));
    if (n == 0) return false;
    records_ = static_cast<CgmRecord*>(CgmNewRawBlock(c_, n * sizeof(CgmRecord)));
    if (records_ == nullptr) return false;
    recordsLeft_ = n;
    slotsLeft_ -= n;
    return true;
  }
  V5FileContext* c_;
  std::size_t payloadBytes_;
  std::size_t slotsLeft_;
  std::size_t carved_ = 0;
  CgmRecord* records_ = nullptr;
  std::size_t recordsLeft_ = 0;
  unsigned char* payload_ = nullptr;
  std::size_t payloadLeft_ = 0;
};

// An index list that grows by doubling.
struct IndexList {
  std::int32_t* items = nullptr;
  std::int32_t count = 0;
  std::size_t capacity = 0;
  bool Reserve(std::size_t n) {
    if (n <= capacity) return true;
    auto* grown = static_cast<std::int32_t*>(std::realloc(items, std::max<std::size_t>(n, 1) * sizeof(std::int32_t)));
    if (grown == nullptr) return false;
    items = grown;
    capacity = n;
    return true;
  }
  void Shrink() {
    auto* shrunk = static_cast<std::int32_t*>(std::realloc(items, std::size_t(count) * sizeof(std::int32_t)));
    if (shrunk != nullptr) {
      items = shrunk;
      capacity = static_cast<std::size_t>(count);
    }
  }
  bool Push(std::int32_t value) {
    if (static_cast<std::size_t>(count) == capacity && !Reserve(std::max<std::size_t>(2 * capacity, 4))) return false;
    items[count++] = value;
    return true;
  }
};

// Where the record loop stands: the next header, the table as filled, the
// running tag of the tag deltas and the order seen so far.
struct RecordScan {
  const unsigned char* at;
  std::int32_t filled;
  std::uint32_t runningTag;
  std::uint32_t previousTag;
  bool unsorted;
};

// Header layouts of the record area by level.
enum class HeaderKind { kFixed, kTagWord, kTagDelta };

// The body and cloud-body lists as the records come.
struct BodyLists {
  IndexList& bodies;
  IndexList& clouds;
};

// The records up to `limit` in the table, the area's end or a byte 0x80, with
// the byte orders fixed and the locals in registers: true, or false on a
// malformed record or without memory, with scan->filled records in the table.
template <HeaderKind kKind, bool kSwapped, bool kTagsSwapped, bool kInPlace>
bool ScanRecords(RecordScan* scan, const unsigned char* areaEnd, const unsigned char* streamEnd, std::size_t limit,
                 CgmRecord** table, RecordCarver& carver, BodyLists& lists) {
  constexpr std::size_t kHeaderRoom = kKind == HeaderKind::kFixed ? 13 : kLongestHeader;
  const unsigned char* at = scan->at;
  if (static_cast<std::size_t>(streamEnd - at) < kHeaderRoom) return true;
  // Headers before fastEnd have their bytes; one after it would end the
  // table as the area's end does (the caller's stream leaves none there).
  const unsigned char* const fastEnd = std::min(areaEnd, streamEnd - (kHeaderRoom - 1));
  CgmRecord** slot = table + scan->filled;
  CgmRecord** const slotEnd = table + limit;
  std::uint32_t runningTag = scan->runningTag;
  std::uint32_t previousTag = scan->previousTag;
  bool unsorted = scan->unsorted;
  CgmRecord* next = nullptr;
  std::size_t carvable = 0;
  bool ok = true;
  while (slot < slotEnd && at < fastEnd && *at != 0x80) {
    std::uint8_t flags = 0;
    CgmRecordType type = 0;
    std::uint32_t length = 0, tag = 0;
    const unsigned char* payload = nullptr;
    if constexpr (kKind == HeaderKind::kFixed) {
      // Two bytes, the flags, a 16-bit code, the length and the tag.
      flags = at[2];
      std::uint16_t code = 0;
      std::memcpy(&code, at + 3, 2);
      type = kSwapped ? __builtin_bswap16(code) : code;
      length = HeaderWord(at + 5, kSwapped);
      tag = HeaderWord(at + 9, kSwapped);
      payload = at + 13;
    } else {
      const unsigned first = at[0];
      flags = at[1];
      type = V5FileMapCgmTypeCode(at[2]);
      std::size_t used = 4;
      if (first >= 165 && first <= 170) {
        length = HeaderWord(at + 3, kSwapped);
        used = 7;
      } else {
        length = at[3];
      }
      if constexpr (kKind == HeaderKind::kTagWord) {
        tag = HeaderWord(at + used, kSwapped);
        used += 4;
      } else {
        // The delta takes five bytes at the most, all there.
        CgmCursor deltaAt(at + used, 5, nullptr);
        std::int32_t delta = 0;
        deltaAt.CompactOrdered(&delta, kTagsSwapped);
        used += deltaAt.Position();
        runningTag += static_cast<std::uint32_t>(delta);
        tag = runningTag;
      }
      payload = at + used;
    }
    if ((flags & 0x2B) == 0x0B) {
      if (streamEnd - payload < 2) {
        ok = false;
        break;
      }
      payload += 2;
    }
    if (length > static_cast<std::size_t>(streamEnd - payload)) {
      ok = false;
      break;
    }
    if (carvable == 0 && !carver.Run(&next, &carvable)) {
      ok = false;
      break;
    }
    CgmRecord* record = next;
    unsigned char* kept = const_cast<unsigned char*>(payload);
    if constexpr (!kInPlace) {
      kept = carver.Payload(std::size_t{length} + 10, length);
      if (kept == nullptr) {
        ok = false;
        break;
      }
      if (length > 0) std::memcpy(kept, payload, length);
    }
    ++next;
    --carvable;
    std::memset(static_cast<void*>(record), 0, sizeof(CgmRecord));
    record->Payload = kept;
    record->Type = type;
    record->Size = static_cast<std::int32_t>(length);
    record->Tag = tag;
    record->Flags = flags;
    record->InBlock = kCgmInBlockRecord | kCgmInBlockPayload;
    at = payload + length;
    *slot++ = record;
    unsorted |= tag < previousTag;
    previousTag = tag;
    if (type == kCgmTypeBody || type == kCgmTypeCloudBody) [[unlikely]] {
      const auto index = static_cast<std::int32_t>(slot - 1 - table);
      if (!(type == kCgmTypeBody ? lists.bodies : lists.clouds).Push(index)) {
        ok = false;
        break;
      }
    }
  }
  if (carvable > 0) carver.Unused(next, carvable);
  scan->at = at;
  scan->filled = static_cast<std::int32_t>(slot - table);
  scan->runningTag = runningTag;
  scan->previousTag = previousTag;
  scan->unsorted = unsorted;
  return ok;
}

// ScanRecords for the level's header layout and the stream's byte orders.
template <bool kInPlace>
bool ScanRecordsFor(int level, bool swapped, bool tagsSwapped, RecordScan* scan, const unsigned char* areaEnd,
                    const unsigned char* streamEnd, std::size_t limit, CgmRecord** table, RecordCarver& carver,
                    BodyLists& lists) {
  const auto run = [&](auto scanner) { return scanner(scan, areaEnd, streamEnd, limit, table, carver, lists); };
  if (level < 22) {
    return swapped ? run(ScanRecords<HeaderKind::kFixed, true, false, kInPlace>)
                   : run(ScanRecords<HeaderKind::kFixed, false, false, kInPlace>);
  }
  if (level == 22) {
    return swapped ? run(ScanRecords<HeaderKind::kTagWord, true, false, kInPlace>)
                   : run(ScanRecords<HeaderKind::kTagWord, false, false, kInPlace>);
  }
  if (swapped) {
    return tagsSwapped ? run(ScanRecords<HeaderKind::kTagDelta, true, true, kInPlace>)
                       : run(ScanRecords<HeaderKind::kTagDelta, true, false, kInPlace>);
  }
  return tagsSwapped ? run(ScanRecords<HeaderKind::kTagDelta, false, true, kInPlace>)
                     : run(ScanRecords<HeaderKind::kTagDelta, false, false, kInPlace>);
}

// The table's slots: the parser's in scratch memory, any others (a table laid
// out by hand) from malloc.
void FreeRecordSlots(V5FileContext* c) {
  if (c->RecordsScratch != nullptr) {
    if (c->Records == c->RecordsScratch) c->Records = nullptr;
    CgmGiveScratch(c->RecordsScratch);
    c->RecordsScratch = nullptr;
  }
  std::free(c->Records);
  c->Records = nullptr;
}

// Body and cloud-body lists of the table as it stands.
bool RebuildLists(V5FileContext* c, IndexList& bodies, IndexList& clouds) {
  bodies.count = 0;
  clouds.count = 0;
  for (int i = 0; i < c->RecordCount; ++i) {
    const CgmRecordType type = c->Records[i]->Type;
    if (type == kCgmTypeBody && !bodies.Push(i)) return false;
    if (type == kCgmTypeCloudBody && !clouds.Push(i)) return false;
  }
  return true;
}

void StoreLists(V5FileContext* c, IndexList& bodies, IndexList& clouds) {
  std::free(c->Type500Records);
  std::free(c->Type400Records);
  c->Type500Records = bodies.items;
  c->Type500Count = bodies.count;
  c->Type400Records = clouds.items;
  c->Type400Count = clouds.count;
  bodies = IndexList();
  clouds = IndexList();
}

// Removes the record at the end of the table again: only its own index leaves
// its children's parent lists, whatever else they hold. It was linked last, so
// its entries are the last of each list.
void DropLastRecord(V5FileContext* c) {
  const int index = c->RecordCount - 1;
  CgmRecord* record = c->Records[index];
  for (int k = 0; k < record->ChildCount; ++k) {
    CgmRecord* child = CgmGetRecord(record->Children[k], c);
    if (child == nullptr || child == record) continue;
    while (child->ParentCount > 0 && child->Parents[child->ParentCount - 1] == index) --child->ParentCount;
  }
  FreeRecord(record);
  c->Records[index] = nullptr;
  --c->RecordCount;
  --c->TailRecordCount;
}

void FreeMade(CgmRecord** made, int from, int count) {
  if (made == nullptr) return;
  for (int k = from; k < count; ++k) FreeRecord(made[k]);
  std::free(made);
}

// The attribute section's start, or -1 when the stream has none. Names of the
// section's classes stand 29 bytes after its start.
std::int64_t FindAttributeSection(const unsigned char* data, std::size_t size, std::size_t globalEnd,
                                  std::size_t sectionEnd, int level) {
  if (level < 14) return globalEnd < sectionEnd ? static_cast<std::int64_t>(globalEnd) : -1;
  for (std::size_t p = globalEnd; size - p > 24; ++p) {
    const unsigned char b = data[p];
    if (b != 'C' && b != 'S' && b != 'N' && b != 'A') continue;
    int length = 0;
    if (V5FileIsKnownAttributeName(data + p, std::min<std::size_t>(31, size - p), &length) == 0) continue;
    // A start inside the global block is no section.
    if (p < globalEnd + 29) return -1;
    const std::size_t start = p - 29;
    return start < sectionEnd ? static_cast<std::int64_t>(start) : -1;
  }
  return -1;
}

// Parses the attribute section: its coordinate-system records into *made, its
// cloud attributes into the context. -1 only when the coordinate-system records
// cannot be made; any other failure ends the section quietly.
int ParseAttributeSection(const unsigned char* section, std::size_t length, int* madeCount, CgmRecord*** made,
                          V5FileContext* c) {
  CgmAttributeClassTable classes;
  CgmAttributeRecordTable records;
  int result = 0;
  if (V5FileParseCgmAttributes(section, length, &classes, &records, c) == 0) {
    if (V5FileMakeCoordSystemRecords(&classes, &records, madeCount, made, c) != 0) {
      result = -1;
    } else {
      V5FileBindCloudAttributes(&classes, &records, c);
    }
  }
  V5FileFreeCgmAttributes(&classes, &records);
  return result;
}

}  // namespace

int V5FileDecodeMaskedInt(const unsigned char* source, std::size_t available, std::uint32_t* value) {
  if (source == nullptr || value == nullptr || available < 1) return -1;
  const unsigned char b = source[0];
  if ((b & 0x87) == 0) {
    std::uint32_t v = 0;
    std::size_t used = 1;
    for (int i = 0; i < 4; ++i) {
      if ((b & (0x08 << i)) == 0) continue;
      if (used >= available) return -1;
      v |= std::uint32_t{source[used++]} << (8 * i);
    }
    *value = v;
    return static_cast<int>(used);
  }
  if (b == 0x0B) {
    if (available < 2) return -1;
    *value = source[1];
    return 2;
  }
  *value = b & 0x7Fu;
  return 1;
}

int V5FileFindCgmLevel(const unsigned char* text, std::size_t available, std::int64_t length) {
  if (length < 0 || static_cast<std::uint64_t>(length) > available) return -1;
  if (length > 0 && text == nullptr) return -1;
  // The text ends at its first zero byte, if it has one.
  const auto* chars = reinterpret_cast<const char*>(text);
  const char* end = length > 0 ? std::find(chars, chars + length, '\0') : chars;
  const std::string_view version(chars, static_cast<std::size_t>(end - chars));
  for (int n = kCgmMaxLevel; n >= 1; --n) {
    if (version.find(kLevelTexts[static_cast<std::size_t>(n)]) != std::string_view::npos) return n;
  }
  return 0;
}

const char* V5FileCgmLevelText(int level) {
  return level >= 1 && level <= kCgmMaxLevel ? kLevelTexts[static_cast<std::size_t>(level)] : nullptr;
}

namespace {

// The rows by stored code, built once: every record header maps its code.
constexpr int kTypeCodeSlots = 256;
struct TypeCodeIndex {
  CgmRecordType Type[kTypeCodeSlots];
};
constexpr TypeCodeIndex MakeTypeCodeIndex() {
  TypeCodeIndex index{};
  for (CgmRecordType& type : index.Type) type = kCgmTypeUnknown;
  for (int r = static_cast<int>(sizeof(kTypeCodes) / sizeof(kTypeCodes[0])) - 1; r >= 0; --r)
    index.Type[kTypeCodes[r].code] = kTypeCodes[r].type;
  return index;
}
constexpr TypeCodeIndex kTypeCodeIndex = MakeTypeCodeIndex();

}  // namespace

CgmRecordType V5FileMapCgmTypeCode(int code) {
  return code >= 0 && code < kTypeCodeSlots ? kTypeCodeIndex.Type[code] : kCgmTypeUnknown;
}

const char* V5FileGetCgmLevelName(const V5FileContext* context) {
  const int level = context != nullptr ? context->CgmLevel : 0;
  if (level >= 6 && level <= kCgmMaxLevel) return kLaterLevelNames[static_cast<std::size_t>(level - 6)];
  if (level >= 0 && level < 6) return kEarlyLevelNames[static_cast<std::size_t>(level)];
  return kEarlyLevelNames[0];
}

const char* V5FileGetPlatformName(const V5FileContext* context) {
  if (context == nullptr) return "Unknown";
  if (context->Platform == 0) return "Unix";
  if (context->Platform == 1) return "PC";
  return "Unknown";
}

int V5FileProbeCgmLevel(const unsigned char* data, std::size_t size, V5FileContext* context) {
  if (context == nullptr || data == nullptr || size < 1) return -1;
  CgmCursor in(data, size, context);
  std::uint8_t platform = 0;
  in.Byte(&platform);
  context->Platform = static_cast<std::int8_t>(platform);
  context->SwapBytes = platform == 0 ? 1 : 0;
  std::uint32_t attributeEnd = 0, textLength = 0;
  if (!in.Word(&attributeEnd) || !in.Word(&textLength)) return -1;
  const int level = V5FileFindCgmLevel(in.Here(), in.Left(), textLength);
  if (level < 0) return -1;
  context->CgmLevel = level;
  return level;
}

namespace {

// Parses the stream into the table; with `inPlace` the payloads point into `data`.
int ParseStream(const unsigned char* data, std::size_t size, V5FileContext* c, bool inPlace) {
  if (c == nullptr) return -1;
  if (c->RecordCount > 0) return 0;
  if (data == nullptr || size < 1 || size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return -1;
  CgmCursor in(data, size, c);

  // Platform byte and swap flag, the attribute end A, the version text.
  std::uint8_t platform = 0;
  in.Byte(&platform);
  c->Platform = static_cast<std::int8_t>(platform);
  c->SwapBytes = platform == 0 ? 1 : 0;
  const int storedSwap = c->SwapBytes;
  std::uint32_t attributeEnd = 0, textLength = 0;
  if (!in.Word(&attributeEnd) || !in.Word(&textLength)) return -1;
  const int level = V5FileFindCgmLevel(in.Here(), in.Left(), textLength);
  if (level < 0) return -1;
  in.Skip(textLength);
  c->CgmLevel = level;

  // Levels and options that leave the table empty.
  if (c->ReadGeometry == 0 || (level >= 1 && level <= 7)) return 0;

  // The header after the version text. From level 24 everything up to the
  // end of the global block is read as stored.
  std::int64_t headerLeft = 0;
  if (level < 22) {
    if ((level == 20 || level == 21) && !in.Skip(2)) return -1;
  } else {
    std::uint32_t skip = 0;
    if (!in.Word(&skip) || static_cast<std::int32_t>(skip) < 0 || !in.Skip(skip)) return -1;
    if (level >= 24) c->SwapBytes = 0;
    std::uint16_t version = 0;
    if (!in.Half(&version)) return -1;
    c->ModellerVersion = version;
    if (level >= 24 && !in.Skip(2)) return -1;
    if (level >= 25) {
      if (level >= 27 && !in.Skip(8)) return -1;
      if (level >= 28 && !in.Skip(10)) return -1;
      std::uint32_t h = 0;
      if (!in.Skip(1) || !in.Word(&h)) return -1;
      headerLeft = static_cast<std::int32_t>(h);
    }
  }

  // The record count N and the header id list.
  std::uint32_t count = 0;
  const std::size_t countAt = in.Position();
  if (!in.Masked(&count)) return -1;
  if (level >= 14) {
    if (level >= 25) {
      headerLeft -= static_cast<std::int64_t>(in.Position() - countAt);
      std::uint8_t flag = 0;
      if (!in.Byte(&flag)) return -1;
      headerLeft -= 1;
      if (flag == 1 && headerLeft > 3) {
        std::uint32_t ignored = 0;
        if (!in.Word(&ignored)) return -1;
        headerLeft -= 4;
      }
      if (headerLeft < 0 || !in.Skip(static_cast<std::uint64_t>(headerLeft))) return -1;
    }
    std::uint32_t idCount = 0;
    if (!in.Masked(&idCount)) return -1;
    // Each id takes at least one byte: a count beyond the bytes left is refused
    // before anything is allocated for it.
    if (idCount > in.Left()) return -1;
    const bool keep = c->CgrContSize < 21;
    std::int32_t* ids = nullptr;
    if (keep && idCount > 0) {
      ids = static_cast<std::int32_t*>(std::malloc(std::size_t{idCount} * sizeof(std::int32_t)));
      if (ids == nullptr) return -1;
    }
    for (std::uint32_t k = 0; k < idCount; ++k) {
      std::uint32_t id = 0;
      if (!in.Masked(&id)) {
        std::free(ids);
        return -1;
      }
      if (ids != nullptr) ids[k] = static_cast<std::int32_t>(id);
    }
    if (keep) {
      std::free(c->IdLists);
      c->IdLists = ids;
      c->IdListCount = static_cast<std::int32_t>(idCount);
    }
    if (level >= 29 && !in.Skip(1)) return -1;
  }

  // The record-area header with the global-block and record-area lengths.
  if (count == 0) return 0;
  if (!in.Skip(2)) return -1;
  if (level < 22) {
    std::uint16_t ignored = 0;
    if (!in.Skip(3) || !in.Half(&ignored)) return -1;
  } else if (!in.Skip(3)) {
    return -1;
  }
  std::uint32_t globalLength = 0, areaLength = 0;
  if (!in.Word(&globalLength) || !in.Word(&areaLength)) return -1;
  const std::size_t areaStart = in.Position();
  if (std::uint64_t{areaStart} + areaLength + globalLength > size) return -1;
  const std::size_t globalEnd = areaStart + areaLength + globalLength;

  // The global block.
  {
    CgmCursor block(data + areaStart + areaLength, globalLength, c);
    std::uint32_t n = 0, ignored = 0;
    if (!block.Masked(&n)) return -1;
    for (std::uint32_t k = 0; k < n; ++k) {
      if (!block.Masked(&ignored)) return -1;
    }
    if (!block.Masked(&ignored)) return -1;
    if (level >= 19 && level <= 22) {
      for (int k = 0; k < 4; ++k) {
        if (!block.Masked(&ignored)) return -1;
      }
    }
    if (level == 22 || level >= 24) {
      std::uint8_t b = 0;
      if (!block.Byte(&b)) return -1;
      if (b == 16 && !block.Word(&ignored)) return -1;
    } else if (!block.Word(&ignored)) {
      return -1;
    }
    double values[4] = {0, 0, 0, 0};
    for (double& v : values) {
      if (!block.Double(&v)) return -1;
    }
    c->ModelValueA = values[3];
    c->ModelValueB = values[2];
  }

  // The attribute section, which ends at A + 5 (never past the stream).
  const std::size_t sectionEnd = static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{attributeEnd} + 5, size));
  int madeCount = 0;
  CgmRecord** made = nullptr;
  const std::int64_t sectionStart = FindAttributeSection(data, size, globalEnd, sectionEnd, level);
  if (sectionStart >= 0) {
    const int levelSwap = c->SwapBytes;
    c->SwapBytes = storedSwap;
    const int section = ParseAttributeSection(data + sectionStart, sectionEnd - static_cast<std::size_t>(sectionStart),
                                              &madeCount, &made, c);
    c->SwapBytes = levelSwap;
    if (section != 0) return -1;
  }

  // The table, sized by what the record area can hold. From level 24 the
  // records and everything decoded from them are read as stored.
  if (level >= 24) c->SwapBytes = 0;
  const std::size_t minimum = MinimumRecordBytes(level);
  const std::size_t fitting = (std::size_t{areaLength} + minimum - 1) / minimum;
  const std::size_t slots = std::min<std::size_t>(count, fitting) + static_cast<std::size_t>(madeCount);
  if (slots > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    FreeMade(made, 0, madeCount);
    return -1;
  }
  FreeRecordSlots(c);
  // Not zeroed: only the first RecordCount slots are read, each written as it
  // is filled. In scratch memory, so that a large table's slots lie in pages
  // an earlier table has touched already.
  c->Records = static_cast<CgmRecord**>(CgmTakeScratch(std::max<std::size_t>(slots, 1) * sizeof(CgmRecord*)));
  c->RecordsScratch = c->Records;
  c->RecordCount = 0;
  c->TailRecordCount = 0;
  IndexList bodies, clouds;
  const std::size_t third = std::min<std::size_t>(count, fitting) / 3;
  if (c->Records == nullptr || !bodies.Reserve(third) || !clouds.Reserve(third)) {
    FreeMade(made, 0, madeCount);
    std::free(bodies.items);
    std::free(clouds.items);
    return -1;
  }
  auto fail = [&]() {
    FreeMade(made, 0, madeCount);
    StoreLists(c, bodies, clouds);
    return -1;
  };

  // The records, up to N, the end of the record area or a byte 0x80, with
  // their payloads (and 10 zero bytes after each) carved from blocks sized
  // from the area: at most its bytes and 16 more a record.
  const std::size_t records = std::min<std::size_t>(count, fitting);
  RecordCarver carver(c, inPlace ? 0 : std::min<std::size_t>(areaLength, size - areaStart) + (16 + kCarveGap) * records,
                      slots - static_cast<std::size_t>(madeCount));
  const bool plainTags = level == 23 && c->ModellerVersion == 30133;
  // The byte order of the header words and of the tag deltas, the same for every record.
  const bool swapped = c->SwapBytes != 0;
  const bool tagsSwapped = !plainTags && swapped;
  // The table as it fills; the context's count is set when the loop ends.
  CgmRecord** const table = c->Records;
  const std::size_t room = slots - static_cast<std::size_t>(madeCount);
  const std::size_t limit = std::min<std::size_t>(count, room);
  // The record area's bytes by pointer: the area ends within the stream, a
  // record's payload may run on to the stream's end. The global block's 35
  // bytes or more follow the area, so every header in it has its bytes.
  RecordScan scan{data + areaStart, 0, 0, 0, false};
  const unsigned char* const areaEnd = scan.at + areaLength;
  const unsigned char* const streamEnd = data + size;
  BodyLists lists{bodies, clouds};
  const auto scanFor = inPlace ? ScanRecordsFor<true> : ScanRecordsFor<false>;
  const bool scanned = scanFor(level, swapped, tagsSwapped, &scan, areaEnd, streamEnd, limit, table, carver, lists);
  // Records parsed before a failure stay in the table.
  c->RecordCount = scan.filled;
  if (!scanned) return fail();
  const bool unsorted = scan.unsorted;

  // Tag order, and the lists in it; a sorted table's body list is shrunk to its count.
  if (unsorted) {
    std::stable_sort(c->Records, c->Records + c->RecordCount,
                     [](const CgmRecord* a, const CgmRecord* b) { return a->Tag < b->Tag; });
    if (!RebuildLists(c, bodies, clouds)) return fail();
  } else if (bodies.count > 0) {
    bodies.Shrink();
  }
  StoreLists(c, bodies, clouds);

  // The coordinate-system records after the sorted ones, each linked to its
  // body; one without a body among its children is dropped again.
  const int sorted = c->RecordCount;
  const std::uint32_t highestTag = sorted > 0 ? c->Records[sorted - 1]->Tag : 0;
  // Tags are found among the sorted records by halving, among the tail records
  // by a map kept as they come and go.
  std::multimap<std::uint32_t, int> tails;
  const CgmTagFinder find = [c, sorted, &tails](std::uint32_t tag) {
    CgmRecord** end = c->Records + sorted;
    CgmRecord** at = std::lower_bound(c->Records, end, tag, [](const CgmRecord* r, std::uint32_t t) { return r->Tag < t; });
    if (at != end && (*at)->Tag == tag) return static_cast<int>(at - c->Records);
    const auto tail = tails.find(tag);
    return tail != tails.end() ? tail->second : -1;
  };
  for (int k = 0; k < madeCount; ++k) {
    const int index = c->RecordCount;
    c->Records[c->RecordCount++] = made[k];
    ++c->TailRecordCount;
    made[k] = nullptr;
    const auto entry = tails.emplace(c->Records[index]->Tag, index);
    if (V5FileLinkCgmRecordWith(index, find, c) != 0 || V5FileLinkCgmRecordWith(index, find, c) != 0) {
      FreeMade(made, k + 1, madeCount);
      return -1;
    }
    tails.erase(entry);
    if (CgmReadAxisRecord(index, c) == -2) {
      DropLastRecord(c);
    } else {
      c->Records[index]->Tag += highestTag;
      tails.emplace(c->Records[index]->Tag, index);
    }
  }
  std::free(made);
  return 0;
}

}  // namespace

int V5FileParseCgmStream(const unsigned char* data, std::size_t size, V5FileContext* c) {
  return ParseStream(data, size, c, false);
}

int V5FileAdoptCgmStream(unsigned char** data, std::size_t size, V5FileContext* c, bool inPlace) {
  if (data == nullptr) return -1;
  if (!inPlace || c == nullptr || c->RecordCount > 0) return ParseStream(*data, size, c, false);
  // A table left empty by an earlier stream holds no payload in its buffer.
  std::free(c->CgmStreamBytes);
  c->CgmStreamBytes = nullptr;
  const int result = ParseStream(*data, size, c, true);
  // Records parsed before a failure point into the buffer as well.
  if (c->RecordCount > 0) {
    c->CgmStreamBytes = *data;
    *data = nullptr;
  }
  return result;
}

void V5FileFreeCgmTable(V5FileContext* c) {
  if (c == nullptr) return;
  // Of a table whose loader listed the records that own memory outside its
  // blocks, only those are freed one by one: the others go with the blocks.
  if (c->Records != nullptr) {
    if (CgmRecordsOnlyInBlocks(c)) {
      for (int k = 0; k < c->OutsideCount; ++k) FreeRecord(CgmGetRecord(c->OutsideRecords[k], c));
    } else {
      for (int i = 0; i < c->RecordCount; ++i) FreeRecord(c->Records[i]);
    }
  }
  c->BlocksOnlyMark = 0;
  c->OutsideRecords = nullptr;
  c->OutsideCount = 0;
  FreeRecordSlots(c);
  c->RecordCount = 0;
  c->TailRecordCount = 0;
  for (auto* block = static_cast<BlockHeader*>(c->RecordBlocks); block != nullptr;) {
    BlockHeader* next = block->next;
    if (LastShare(block) && !Blocks().Keep(block)) {
      UnpoisonBytes(block + 1, block->capacity);
      std::free(block);
    }
    block = next;
  }
  c->RecordBlocks = nullptr;
  std::free(c->CgmStreamBytes);
  c->CgmStreamBytes = nullptr;
  c->DecodedNext = nullptr;
  c->DecodedLeft = 0;
  c->DecodedBlockBytes = 0;
  std::free(c->Type500Records);
  c->Type500Records = nullptr;
  c->Type500Count = 0;
  std::free(c->Type400Records);
  c->Type400Records = nullptr;
  c->Type400Count = 0;
  std::free(c->IdLists);
  c->IdLists = nullptr;
  c->IdListCount = 0;
  std::free(c->SeeBodyData);
  c->SeeBodyData = nullptr;
  c->SeeBodySize = 0;
  c->SeeBodySorted = 0;
  V5FileFreeCloudBindings(c->CloudBindings);
  c->CloudBindings = nullptr;
  std::free(c->RecordOffsets);
  c->RecordOffsets = nullptr;
}

namespace {

void* NewBlock(V5FileContext* context, std::size_t bytes, bool zeroed) {
  if (context == nullptr || bytes > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) return nullptr;
  BlockHeader* block = Blocks().Take(bytes);
  if (block != nullptr) {
    if (zeroed) std::memset(static_cast<void*>(block + 1), 0, bytes);
  } else {
    void* bytesAt = zeroed ? std::calloc(1, sizeof(BlockHeader) + bytes) : V5FileAllocateBuffer(sizeof(BlockHeader) + bytes);
    block = static_cast<BlockHeader*>(bytesAt);
    if (block == nullptr) return nullptr;
    block->capacity = bytes;
  }
  block->next = static_cast<BlockHeader*>(context->RecordBlocks);
  block->bytes = bytes;
  block->shares = 0;
  context->RecordBlocks = block;
  return block + 1;
}


}  // namespace

void* CgmCarveDecoded(V5FileContext* c, std::size_t bytes) {
  if (c == nullptr || bytes > kCgmLargestCarved) return nullptr;
  const std::size_t wanted = std::max<std::size_t>(bytes, 1);
  const std::size_t n = ((wanted + 7) & ~std::size_t{7}) + kCarveGap;
  if (n > c->DecodedLeft) {
    // The first block is sized from the record count, each later one twice the
    // last, so that a table takes a few blocks whatever the share decoded.
    const std::size_t records = static_cast<std::size_t>(std::max(c->RecordCount, 0));
    std::size_t size = c->DecodedBlockBytes == 0 ? std::clamp<std::size_t>(records * 32, 4096, std::size_t{4} << 20)
                                                 : std::min<std::size_t>(2 * c->DecodedBlockBytes, std::size_t{32} << 20);
    size = std::max(size, n);
    auto* block = static_cast<unsigned char*>(NewBlock(c, size, false));
    if (block == nullptr) return nullptr;
    PoisonBytes(block, size);
    c->DecodedNext = block;
    c->DecodedLeft = size;
    c->DecodedBlockBytes = size;
  }
  unsigned char* at = c->DecodedNext;
  c->DecodedNext += n;
  c->DecodedLeft -= n;
  UnpoisonBytes(at, wanted);
  // Zeroed piece by piece: the decoder writes the same lines next.
  std::memset(at, 0, wanted);
  return at;
}

void* CgmCarveArray(V5FileContext* c, std::size_t bytes) {
  if (c == nullptr) return nullptr;
  if (bytes <= kCgmLargestCarved) return CgmCarveDecoded(c, bytes);
  return NewBlock(c, bytes, true);
}

bool CgmInBlocks(const V5FileContext* c, const void* p) {
  if (c == nullptr || p == nullptr) return false;
  const auto* at = static_cast<const unsigned char*>(p);
  // Most often asked of a structure just carved.
  if (CgmInDecodedBlock(c, p)) return true;
  for (auto* block = static_cast<const BlockHeader*>(c->RecordBlocks); block != nullptr; block = block->next) {
    const auto* first = reinterpret_cast<const unsigned char*>(block + 1);
    if (std::less_equal<>()(first, at) && std::less<>()(at, first + block->bytes)) return true;
  }
  return false;
}

void* CgmTakeScratch(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader) - 0x10000) return nullptr;
  // A block that may be kept is rounded up to 64 KiB, so that arrays of nearly
  // the same length (n and n + 1 items) take each other's blocks.
  bytes = std::max<std::size_t>(bytes, 1);
  if (bytes >= 0x10000) bytes = (bytes + 0xFFFF) & ~std::size_t{0xFFFF};
  BlockHeader* block = Blocks().Take(bytes);
  if (block == nullptr) {
    block = static_cast<BlockHeader*>(V5FileAllocateBuffer(sizeof(BlockHeader) + bytes));
    if (block == nullptr) return nullptr;
    block->capacity = bytes;
  }
  block->next = nullptr;
  block->bytes = bytes;
  block->shares = 0;
  return block + 1;
}

void CgmGiveScratch(void* scratch) {
  if (scratch == nullptr) return;
  BlockHeader* block = static_cast<BlockHeader*>(scratch) - 1;
  if (!LastShare(block)) return;
  if (!Blocks().Keep(block)) {
    UnpoisonBytes(block + 1, block->capacity);
    std::free(block);
  }
}

void CgmDropScratch() { Blocks().DropAll(); }

void* CgmNewBlock(V5FileContext* context, std::size_t bytes) { return NewBlock(context, bytes, true); }

unsigned char* CgmNewStreamBlock(V5FileContext* context, std::size_t bytes) {
  return static_cast<unsigned char*>(NewBlock(context, bytes, false));
}

void CgmDropBlock(V5FileContext* c, void* bytes) {
  if (c == nullptr || bytes == nullptr) return;
  // Most often the last block made, at the head of the list.
  BlockHeader* before = nullptr;
  for (auto* block = static_cast<BlockHeader*>(c->RecordBlocks); block != nullptr; block = block->next) {
    if (block + 1 != bytes) {
      before = block;
      continue;
    }
    if (before == nullptr)
      c->RecordBlocks = block->next;
    else
      before->next = block->next;
    if (LastShare(block) && !Blocks().Keep(block)) {
      UnpoisonBytes(block + 1, block->capacity);
      std::free(block);
    }
    return;
  }
}

int V5FileParseCgmStreamBlock(unsigned char* block, std::size_t size, V5FileContext* c) {
  if (c == nullptr) return -1;
  // A table made before keeps its own bytes; this stream is not read then.
  const bool fresh = c->RecordCount == 0;
  const int result = ParseStream(block, size, c, kCgmPayloadsInPlace);
  // Records parsed before a failure point into the block as well.
  if (!kCgmPayloadsInPlace || !fresh || c->RecordCount == 0) CgmDropBlock(c, block);
  return result;
}

int V5FileParseCgmStreamInScratch(unsigned char* scratch, const unsigned char* stream, std::size_t size,
                                  V5FileContext* c) {
  if (c == nullptr || scratch == nullptr) return -1;
  if (!kCgmPayloadsInPlace || c->RecordCount > 0) return ParseStream(stream, size, c, false);
  // The table becomes an owner of the scratch block: its payloads point into it.
  BlockHeader* block = reinterpret_cast<BlockHeader*>(scratch) - 1;
  const auto* first = reinterpret_cast<const unsigned char*>(block + 1);
  if (std::less<>()(stream, first) || size > block->bytes || std::less<>()(first + (block->bytes - size), stream))
    return ParseStream(stream, size, c, false);
  ++block->shares;
  block->next = static_cast<BlockHeader*>(c->RecordBlocks);
  c->RecordBlocks = block;
  const int result = ParseStream(stream, size, c, true);
  // Records parsed before a failure point into the block as well.
  if (c->RecordCount == 0) CgmDropBlock(c, scratch);
  return result;
}

void* CgmNewRawBlock(V5FileContext* context, std::size_t bytes) { return NewBlock(context, bytes, false); }

int CgmFindChildOfType(int index, CgmRecordType type, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->ChildCount < 1 || record->Children == nullptr) return kV5FileInvalid;
  for (int k = 0; k < record->ChildCount; ++k) {
    const CgmRecord* child = CgmGetRecord(record->Children[k], context);
    if (child != nullptr && child->Type == type) return record->Children[k];
  }
  return kV5FileInvalid;
}
