#include "core/document/DocumentLife.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace catv5::document {

namespace {

// One byte per document made in the process, 1 while it exists, and the count
// of numbers handed out. The table is grown by value, so that no byte of it is
// left uninitialised (a leak check reading it finds no stale address there).
// Never destroyed: documents ended during the static destructors still find it.
struct LifeTable {
  std::vector<std::uint8_t> lives;
  std::size_t made = 1;
};

LifeTable& Table() {
  static auto* table = new LifeTable();
  return *table;
}

}  // namespace

DocumentLife::DocumentLife() {
  LifeTable& table = Table();
  if (table.made >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  if (table.made >= table.lives.size()) table.lives.resize(std::max<std::size_t>(64, 2 * table.lives.size()), 0);
  table.lives[table.made] = 1;
  number_ = static_cast<std::uint32_t>(table.made++);
}

DocumentLife::~DocumentLife() { Table().lives[number_] = 0; }

bool DocumentLife::Lives(std::uint32_t number) noexcept {
  const LifeTable& table = Table();
  // Before the first document the table is empty: no number lives.
  return number < table.made && number < table.lives.size() && table.lives[number] != 0;
}

}  // namespace catv5::document
