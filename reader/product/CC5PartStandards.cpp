// The part's standards slot: loading of "CATStdCont", which never aborts the
// part, and the facades handed out over the kept block.
#include "reader/product/CC5PartStandards.h"

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/file/V5FileStreams.h"

// The returned block is stored back in the slot, so later calls and the destructor work with that
// one.
CC5StdBlock* CC5PartStandards::KeptBlock() {
  m_block = CC5KeepLoadedStdBlock(m_block);
  return m_block;
}

CC5Layer* CC5PartStandards::GetLayerObject() {
  CC5StdBlock* block = KeptBlock();
  return block != nullptr ? block->NewLayer() : nullptr;
}

CC5Filter* CC5PartStandards::GetFilterObject() {
  CC5StdBlock* block = KeptBlock();
  return block != nullptr ? block->NewFilter() : nullptr;
}

// Except for a null part, success and an unreadable container both leave a block marked as kept in
// the slot. A further container is read into the block that is already there.
int CC5LoadPartStandards(CC5PartStandards* part, const unsigned char* buffer, int length) {
  if (part == nullptr) return -1;
  if (part->m_block == nullptr) part->m_block = new CC5StdBlock(part->m_readOption11, 0);
  part->m_block->SetKept();
  try {
    part->m_block->ReadLayersAndFilters(buffer, length);
  } catch (CC5Exception* exception) {
    // The exception is thrown as a pointer, so this handler owns it.
    delete exception;
    // Nothing of a half-read container is kept: the part goes on without standards.
    delete part->m_block;
    part->m_block = new CC5StdBlock(part->m_readOption11, 0);
    part->m_block->SetKept();
    CC5SetLastError(kStdContainerUnreadableError);
    return -1;
  }
  // Goes through the same bytes a second time, and only once the layers and filters have been
  // read.
  if (part->m_readAnnotations != 0) part->m_block->LoadStandards(buffer, length);
  return 0;
}

// The first stream of that name decides; later ones are not looked at. *data is non-null only with
// a positive count, so the caller has a buffer to free in that case alone.
int V5FileReadStdContainer(unsigned char** data, V5FileContext* context) {
  *data = nullptr;
  for (int k = 0; k < V5FileStreamCount(context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, context);
    if (std::strcmp(name, "CATStdCont") != 0) continue;
    const int n = V5FileReadStream(k, nullptr, data, context);
    if (n <= 0) {
      std::free(*data);
      *data = nullptr;
    }
    return n < 0 ? -1 : n;
  }
  return 0;
}
