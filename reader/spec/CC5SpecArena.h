// Contiguous storage for what one spec block parses: its objects, their
// attributes and the values, in the order the parse creates them, so that an
// object's attributes and values sit next to each other in memory. The arena
// frees its chunks when it goes; whatever lives in it is destroyed by its
// owner first. A class placed here carries a flag saying so, and its delete
// (a destroying delete) runs the destructor and gives the memory back only
// for objects of the ordinary heap, so owners delete both kinds alike.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

class CC5SpecArena {
public:
  CC5SpecArena() = default;
  ~CC5SpecArena();
  CC5SpecArena(const CC5SpecArena&) = delete;
  CC5SpecArena& operator=(const CC5SpecArena&) = delete;

  // bytes of storage aligned for any object; null without memory. Inline
  // while the current chunk has room: a parse asks for thousands of pieces.
  void* Allocate(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes > static_cast<std::size_t>(m_end - m_next)) return AllocateInNewChunk(bytes);
    void* place = m_next;
    m_next += bytes;
    return place;
  }

  // Sizes the first chunk from what the arena will likely hold (a small
  // container's objects fit in a few pages rather than a full chunk): the
  // power of two from 16 KiB to the largest chunk that holds it. No effect
  // once a chunk is taken.
  void ExpectBytes(std::size_t bytes);

  // A new T built in the arena and marked as arena-owned (T::MarkArenaOwned),
  // or on the heap when the arena has no memory left.
  template <typename T, typename... Args>
  T* New(Args&&... args) {
    void* place = Allocate(sizeof(T));
    if (place == nullptr) return new T(std::forward<Args>(args)...);
    T* made = ::new (place) T(std::forward<Args>(args)...);
    made->MarkArenaOwned();
    return made;
  }

  // The bytes taken from the chunks so far (the chunks' sizes).
  std::size_t GetReservedBytes() const { return m_reserved; }

private:
  // Allocate's slow path: bytes (aligned) from a new chunk.
  void* AllocateInNewChunk(std::size_t bytes);

  struct Chunk {
    Chunk* next;
    bool huge;  // aligned for huge pages, from the C allocator
  };
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  static constexpr std::size_t kLargestChunkBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;

  Chunk* m_chunks = nullptr;
  unsigned char* m_next = nullptr;
  unsigned char* m_end = nullptr;
  std::size_t m_reserved = 0;
  std::size_t m_nextChunkBytes = kChunkBytes;
};

// The destroying delete of an arena-capable class T with a m_arenaOwned flag:
// runs the (virtual) destructor, then frees heap-born storage only.
template <typename T>
inline void CC5SpecArenaDelete(T* object) {
  const bool inArena = object->IsArenaOwned();
  object->~T();
  if (!inArena) ::operator delete(static_cast<void*>(object));
}
