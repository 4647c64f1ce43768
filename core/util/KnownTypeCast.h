// A dynamic_cast that remembers the last dynamic type it let through: the
// writer's hot calls ask the same question of the same kind of object (is the
// session object a part, is this entity a line) many times a face, and a
// typeid compare is a few instructions where the full cast walks the class
// tree. Another type, or a refusal, takes the full cast as before.
#pragma once

#include <atomic>
#include <typeinfo>

namespace catv5 {

template <typename To, typename From>
To* KnownTypeCast(From* object) {
  // One remembered type per pair of classes; type_info objects live as long
  // as the program, so a stale pointer is only a miss.
  static std::atomic<const std::type_info*> passed{nullptr};
  if (object == nullptr) return nullptr;
  const std::type_info* type = &typeid(*object);
  if (type == passed.load(std::memory_order_relaxed)) return static_cast<To*>(object);
  To* cast = dynamic_cast<To*>(object);
  if (cast != nullptr && cast == static_cast<To*>(object)) passed.store(type, std::memory_order_relaxed);
  return cast;
}

}  // namespace catv5
