// Which documents still exist, by a number each document takes when it is made:
// an entity handle keeps the number and asks here, so that making and dropping
// a handle keeps up no reference count.
#pragma once

#include <cstdint>

namespace catv5::document {

class DocumentLife {
public:
  // A new number (from 1); throws std::bad_alloc.
  DocumentLife();
  ~DocumentLife();
  DocumentLife(const DocumentLife&) = delete;
  DocumentLife& operator=(const DocumentLife&) = delete;

  std::uint32_t Number() const { return number_; }
  // Whether the document of the number still exists (never for 0).
  static bool Lives(std::uint32_t number) noexcept;

private:
  std::uint32_t number_;
};

}  // namespace catv5::document
