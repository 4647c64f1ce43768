// Growth of the writer's long per-id lists: by half again instead of the
// standard doubling, so that a big part carries less unused room at its peak.
#pragma once

#include <cstddef>

namespace catv5::util {

// Room for at least one more element: when the list is full, its capacity
// grows by half (at least by `least`).
template <typename List>
void ReserveOneMore(List& list, std::size_t least = 16) {
  const std::size_t size = list.size();
  if (size == list.capacity()) list.reserve(size + (size / 2 > least ? size / 2 : least));
}

}  // namespace catv5::util
