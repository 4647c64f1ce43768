// Name pools of a document: every name that a spec record refers to gets a small
// integer id once, from a counter that never goes back.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
  int MapCount() const { return static_cast<int>(ids_.size()); }
  int ListCount() const { return static_cast<int>(list_.size()); }
  // The i-th listed name, or null outside the list.
  const char* Get(int i) const;
  // The name that carries the id; empty when none.
  std::string FindById(int id) const;
  // Moves the id of an existing name to another name.
  void Rename(const char* oldName, const char* newName);
  int Counter() const { return *counter_; }
  int* CounterPtr() { return counter_; }

private:
  void Insert(std::string name, int id);
  const std::string*& Slot(int id);

  // Hashed by the name's bytes, looked up by a view without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids_;
  // In pools whose repeats change nothing (consecutive ids): the name that
  // carries each id (one at most), by id minus the first id given, null for
  // ids without a name. The keys of ids_ stay where they are until erased.
  std::vector<const std::string*> byId_;
  int firstId_ = 0;
  std::vector<std::string> list_;
  int ownCounter_;
  int* counter_;
  NameAddKind kind_;
  bool keepList_;
};
