/*
 * Gives names integer ids and finds either from the other. Add, Find and Rename hash the name and
 * let Locate probe slots_, whose entries are indices from 1 into entries_; 0 marks a slot never
 * used and kErased one given up. Insert copies the text into chunks_ through KeepText, so the
 * pointers in entries_ and list_ stay good while the vectors grow. What a repeated name does
 * depends on kind_, and only UnlessPresent pools keep byId_ for the way back from id to name.
 */
#include "core/document/NamePool.h"

#include <cstring>
#include <functional>

namespace {

// Only a pool whose repeats change nothing hands out consecutive ids; in the
// others repeats use up ids, and a table by id would hold a hole for each.
bool IndexedById(NameAddKind kind) { return kind == NameAddKind::UnlessPresent; }

std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// Must be a power of two, as must every later size, because slots are picked with a mask of size -
// 1.
constexpr std::size_t kFirstSlots = 16;
// Text chunks start small (most pools of a document hold a few names) and
// double up to this size.
constexpr std::size_t kFirstTextChunk = 256;
constexpr std::size_t kTextChunk = 64 * 1024;

}  // namespace

// With a shared counter `start` has no effect on the ids, and ids taken by other users of the
// counter leave gaps in this pool.
NamePool::NamePool(int start, NameAddKind kind, bool keepList, int* sharedCounter)
    : ownCounter_(start), counter_(sharedCounter != nullptr ? sharedCounter : &ownCounter_), kind_(kind),
      keepList_(keepList) {}

std::uint32_t& NamePool::ByIdSlot(int id) {
  // Ids come from a counter that only goes up, so the first one is the lowest.
  if (byId_.empty()) firstId_ = id;
  // With a first id of 100, id 103 makes the table four long, and the zeros at 101 and 102 mean no
  // name.
  const std::size_t at = static_cast<std::size_t>(id - firstId_);
  if (at >= byId_.size()) byId_.resize(at + 1, 0);
  return byId_[at];
}

// Returns the slot, or slots_.size() when the name is absent, which also covers the empty table (0
// equals 0). The loop ends because Insert keeps at least half of the slots at 0.
std::size_t NamePool::Locate(std::string_view name, std::size_t hash) const {
  const std::size_t size = slots_.size();
  if (size == 0) return 0;
  const std::size_t mask = size - 1;
  const auto low = static_cast<std::uint32_t>(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == 0) return size;
    // An erased slot is stepped over, not taken as the end, since the name may have been placed
    // beyond it. The 32 stored hash bits spare most reads of entries_.
    if (slot.entry != kErased && slot.hash == low) {
      const Entry& entry = entries_[slot.entry - 1];
      if (entry.length == name.size() && std::memcmp(entry.text, name.data(), name.size()) == 0) return i;
    }
  }
}

const char* NamePool::KeepText(std::string_view name) {
  const std::size_t bytes = name.size() + 1;
  if (bytes > roomLeft_) {
    std::size_t chunk = kFirstTextChunk;
    // Chunk sizes run 256, 512, 1024 and so on, reaching 65536 after eight chunks. A longer name
    // gets a chunk of its exact size, and what was left of the former chunk is given up.
    for (std::size_t n = 0; n < chunks_.size() && chunk < kTextChunk; ++n) chunk *= 2;
    if (bytes > chunk) chunk = bytes;
    chunks_.push_back(std::make_unique<char[]>(chunk));
    room_ = chunks_.back().get();
    roomLeft_ = chunk;
  }
  char* text = room_;
  std::memcpy(text, name.data(), name.size());
  text[name.size()] = '\0';
  room_ += bytes;
  roomLeft_ -= bytes;
  return text;
}

void NamePool::Grow() {
  // Doubles only if live names would fill more than a quarter. Of 16 slots, 8 live ones lead to
  // 32, while 3 live ones among many erased keep 16 and only shed the erased.
  const std::size_t size = slots_.empty() ? kFirstSlots : (live_ + 1) * 2 > slots_.size() / 2 ? slots_.size() * 2
                                                                                                : slots_.size();
  std::vector<Slot> grown(size, Slot{0, 0});
  const std::size_t mask = size - 1;
  for (const Slot& slot : slots_) {
    if (slot.entry == 0 || slot.entry == kErased) continue;
    std::size_t i = entries_[slot.entry - 1].hash & mask;
    while (grown[i].entry != 0) i = (i + 1) & mask;
    grown[i] = slot;
  }
  slots_.swap(grown);
  // Erased slots were not carried over, so the taken count falls back to the live one.
  used_ = live_;
}

// The name must not be in the table yet; callers check with Locate first.
std::uint32_t NamePool::Insert(std::string_view name, std::size_t hash, int id) {
  // At most half of the slots are taken (erased ones count until the next growth).
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  entries_.push_back(Entry{KeepText(name), static_cast<std::uint32_t>(name.size()), id, hash, true});
  const auto index = static_cast<std::uint32_t>(entries_.size());
  // Taken after the possible Grow, which may have changed the size.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  slots_[i] = Slot{index, static_cast<std::uint32_t>(hash)};
  ++used_;
  ++live_;
  if (IndexedById(kind_)) ByIdSlot(id) = index;
  return index;
}

bool NamePool::Add(const char* name) {
  if (name == nullptr) return false;
  const std::string_view key(name);
  const std::size_t hash = HashOf(key);
  const std::size_t at = Locate(key, hash);
  const bool present = at < slots_.size();
  switch (kind_) {
    case NameAddKind::UnlessPresent:
      if (present) return true;
      break;
    case NameAddKind::Counting:
      if (present) {
        // A repeat uses up an id without giving it to anyone: if "A" got 5, a second "A" takes 6
        // and "B" gets 7.
        ++*counter_;
        return true;
      }
      break;
    case NameAddKind::Add:
      break;
  }
  const int id = (*counter_)++;
  // Only the Add kind gets here with a present name. The repeat uses up an id and is listed again,
  // but Find still returns the id of the first.
  const std::uint32_t index = present ? slots_[at].entry : Insert(key, hash, id);
  if (keepList_) list_.push_back(entries_[index - 1].text);
  return true;
}

int NamePool::Find(const char* name) const {
  if (name == nullptr) return -1;
  const std::string_view key(name);
  const std::size_t at = Locate(key, HashOf(key));
  return at < slots_.size() ? entries_[slots_[at].entry - 1].id : -1;
}

const char* NamePool::Get(int i) const {
  if (i < 0 || i >= ListCount()) return nullptr;
  return list_[static_cast<std::size_t>(i)];
}

std::string NamePool::FindById(int id) const {
  if (!IndexedById(kind_)) {
    // An id has one name at most: the first one found is the one.
    for (const Entry& entry : entries_) {
      // Renamed entries stay in entries_ with their old id, so the live flag has to be checked.
      if (entry.live && entry.id == id) return std::string(entry.text, entry.length);
    }
    return std::string();
  }
  if (byId_.empty() || id < firstId_) return std::string();
  const std::size_t at = static_cast<std::size_t>(id - firstId_);
  // Zero stands for an id that was skipped or whose name was taken away by Rename.
  if (at >= byId_.size() || byId_[at] == 0) return std::string();
  const Entry& entry = entries_[byId_[at] - 1];
  return std::string(entry.text, entry.length);
}

void NamePool::Rename(const char* oldName, const char* newName) {
  if (oldName == nullptr || newName == nullptr) return;
  const std::string_view oldKey(oldName);
  const std::size_t at = Locate(oldKey, HashOf(oldKey));
  if (at == slots_.size()) return;
  Entry& entry = entries_[slots_[at].entry - 1];
  // Copied out because Insert appends to entries_, which may move the entry referred to.
  const int id = entry.id;
  if (IndexedById(kind_)) ByIdSlot(id) = 0;
  entry.live = false;
  // The old name goes first, so renaming a name to itself finds it absent and enters it again
  // under the same id.
  slots_[at].entry = kErased;
  --live_;
  const std::string_view newKey(newName);
  const std::size_t hash = HashOf(newKey);
  // If the new name is already present it keeps its own id, and the old id is left without a name.
  if (Locate(newKey, hash) == slots_.size()) Insert(newKey, hash, id);
}
