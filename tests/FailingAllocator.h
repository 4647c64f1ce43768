// A failing allocator for the tests of the paths a failed allocation takes:
// the binary of these tests replaces the global operator new, which fails the
// n-th allocation after being armed and otherwise allocates as usual.
#pragma once

#include <cstddef>
#include <vector>

namespace test::allocation {

// Arms a single failure: the n-th allocation from now (1: the next) throws
// std::bad_alloc (or gives null to a nothrow new).
void FailNth(std::size_t n);
// Disarms; whether the armed failure happened.
bool Disarm();
// Allocations made since the process started.
std::size_t Count();

// The allocations of a call to fail one by one: 1 to total, or `most` of them
// spread evenly over that range (the first and the last among them).
inline std::vector<std::size_t> Spread(std::size_t total, std::size_t most) {
  std::vector<std::size_t> picks;
  if (total == 0 || most == 0) return picks;
  if (total <= most) {
    for (std::size_t n = 1; n <= total; ++n) picks.push_back(n);
    return picks;
  }
  for (std::size_t i = 0; i < most; ++i) picks.push_back(1 + i * (total - 1) / (most - 1));
  return picks;
}

}  // namespace test::allocation
