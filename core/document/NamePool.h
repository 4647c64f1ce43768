// Name pools of a document: every name that a spec record refers to gets a small
// integer id once, from a counter that never goes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class NameAddKind {
  Add,            // a repeat consumes an id (the pool keeps the first) and is listed again
  UnlessPresent,  // a repeat changes nothing
  Counting,       // a repeat only advances the counter
};

class NamePool {
public:
  // counter: where the ids come from; null gives the pool a counter of its own.
  NamePool(int start, NameAddKind kind, bool keepList, int* sharedCounter = nullptr);
  NamePool(const NamePool&) = delete;
  NamePool& operator=(const NamePool&) = delete;

  // Always true for a name; false for a null name, which is refused.
  bool Add(const char* name);
  // The id of the name, or -1.
  int Find(const char* name) const;
  // Names in the pool, and names in the list (a string table lists repeats too).
  int MapCount() const { return static_cast<int>(live_); }
  int ListCount() const { return static_cast<int>(list_.size()); }
  // The i-th listed name, or null outside the list; it stays valid as long as
  // the pool.
  const char* Get(int i) const;
  // The name that carries the id; empty when none.
  std::string FindById(int id) const;
  // Moves the id of an existing name to another name.
  void Rename(const char* oldName, const char* newName);
  int Counter() const { return *counter_; }
  int* CounterPtr() { return counter_; }

private:
  // A name of the pool: its text in the pool's text chunks (NUL-terminated),
  // its id, and its hash. Erased names stay, marked dead.
  struct Entry {
    const char* text;
    std::uint32_t length;
    std::int32_t id;
    std::size_t hash;
    bool live;
  };
  // A slot of the open-addressed table: entry index + 1 (0 empty, kErased
  // after an erase) and the low bits of the name's hash, so that a miss mostly
  // reads the slot only.
  struct Slot {
    std::uint32_t entry;
    std::uint32_t hash;
  };
  static constexpr std::uint32_t kErased = 0xFFFFFFFFu;

  // Slot index of the live name, or the table size when absent.
  std::size_t Locate(std::string_view name, std::size_t hash) const;
  std::uint32_t Insert(std::string_view name, std::size_t hash, int id);
  void Grow();
  const char* KeepText(std::string_view name);
  std::uint32_t& ByIdSlot(int id);

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  std::size_t live_ = 0;
  std::size_t used_ = 0;  // slots holding a live or an erased name
  // The names' texts, in chunks that never move (doubling up to 64 KiB).
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* room_ = nullptr;
  std::size_t roomLeft_ = 0;
  // In pools whose repeats change nothing (consecutive ids): entry index + 1
  // of the name that carries each id (one at most), by id minus the first id
  // given; 0 for ids without a name.
  std::vector<std::uint32_t> byId_;
  int firstId_ = 0;
  std::vector<const char*> list_;
  int ownCounter_;
  int* counter_;
  NameAddKind kind_;
  bool keepList_;
};
