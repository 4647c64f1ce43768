#include "core/document/DocumentLife.h"

#include <limits>
#include <new>
#include <vector>

namespace catv5::document {

namespace {

// One byte per document made in the process, 1 while it exists; never destroyed,
// so that documents ended during the static destructors still find it.
std::vector<std::uint8_t>& LifeTable() {
  static auto* lives = new std::vector<std::uint8_t>(1, 0);
  return *lives;
}

}  // namespace

DocumentLife::DocumentLife() {
  std::vector<std::uint8_t>& lives = LifeTable();
  if (lives.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  lives.push_back(1);
  number_ = static_cast<std::uint32_t>(lives.size() - 1);
}

DocumentLife::~DocumentLife() { LifeTable()[number_] = 0; }

bool DocumentLife::Lives(std::uint32_t number) noexcept {
  const std::vector<std::uint8_t>& lives = LifeTable();
  return number < lives.size() && lives[number] != 0;
}

}  // namespace catv5::document
