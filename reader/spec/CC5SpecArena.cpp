#include "reader/spec/CC5SpecArena.h"

#include <cstdint>
#include <cstdlib>

#include "core/platform/Platform.h"
#include "reader/file/CgmRecords.h"

CC5SpecArena::~CC5SpecArena() {
  while (m_chunks != nullptr) {
    Chunk* next = m_chunks->next;
    if (m_chunks->huge)
      std::free(m_chunks);
    else
      CgmGiveScratch(m_chunks);
    m_chunks = next;
  }
}

void CC5SpecArena::ExpectBytes(std::size_t bytes) {
  if (m_chunks != nullptr) return;
  // A power of two, so that the doubled sizes reach the largest one exactly
  // (huge-page chunks are whole multiples of the huge page).
  std::size_t size = 16 * 1024;
  while (size < bytes && size < kLargestChunkBytes) size *= 2;
  m_nextChunkBytes = size;
}

void* CC5SpecArena::AllocateInNewChunk(std::size_t bytes) {
  // A request larger than a quarter chunk gets a chunk of its own, so the
  // current chunk's rest is not wasted on it; so does one the next chunk
  // could not hold past its header.
  const std::size_t header = (sizeof(Chunk) + kAlign - 1) & ~(kAlign - 1);
  const bool own = bytes > kChunkBytes / 4 || header + bytes > m_nextChunkBytes;
  // Chunks double up to the largest size, which is taken aligned to huge
  // pages and asked to stand in them: a walk over a big part's objects then
  // does not miss the TLB at every 4 KiB page.
  const bool huge = !own && m_nextChunkBytes >= kLargestChunkBytes;
  const std::size_t size = own ? header + bytes : m_nextChunkBytes;
  // Other chunks come from the reader's kept blocks: opening document after
  // document then reuses memory in place instead of growing the heap and
  // handing it back to the system at every release.
  auto* chunk = static_cast<Chunk*>(huge ? std::aligned_alloc(kHugePageBytes, size) : CgmTakeScratch(size));
  if (chunk == nullptr) return nullptr;
  chunk->huge = huge;
  m_reserved += size;
  if (huge) catv5::platform::AdviseHugePages(chunk, size);
  else if (!own) m_nextChunkBytes *= 2;
  auto* start = reinterpret_cast<unsigned char*>(chunk) + header;
  if (own && m_chunks != nullptr) {
    // Linked behind the current chunk, which keeps serving small requests.
    chunk->next = m_chunks->next;
    m_chunks->next = chunk;
    return start;
  }
  chunk->next = m_chunks;
  m_chunks = chunk;
  m_next = start;
  m_end = reinterpret_cast<unsigned char*>(chunk) + size;
  if (own) {
    m_next = m_end;
    return start;
  }
  void* place = m_next;
  m_next += bytes;
  return place;
}
