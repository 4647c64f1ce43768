// The part document's standards slot and its loader for "CATStdCont", kept
// here until the reader's part document exists; the part document will hold
// the slot and call the loader the same way.
#pragma once

#include "reader/product/CC5StdBlock.h"

struct V5FileContext;

// Last error recorded when a part's standards container cannot be read.
inline constexpr int kStdContainerUnreadableError = 2103;

class CC5PartStandards {
 public:
  // readOption11: the document's copy of the UTF-8 option; readAnnotations: option 0.
  CC5PartStandards(int readOption11, int readAnnotations)
      : m_readOption11(readOption11), m_readAnnotations(readAnnotations) {}
  ~CC5PartStandards() { delete m_block; }
  CC5PartStandards(const CC5PartStandards&) = delete;
  CC5PartStandards& operator=(const CC5PartStandards&) = delete;

  // The block, or null before any container was handed over.
  CC5StdBlock* GetBlock() const { return m_block; }
  // Borrowed facades over the kept block: the block owns them; null without one.
  CC5Layer* GetLayerObject();
  CC5Filter* GetFilterObject();

 private:
  friend int CC5LoadPartStandards(CC5PartStandards* part, const unsigned char* buffer, int length);
  CC5StdBlock* KeptBlock();
  int m_readOption11;
  int m_readAnnotations;
  CC5StdBlock* m_block = nullptr;
};

// Hands one "CATStdCont" container over to the part: the block is made on first
// use and kept, its layers and filters read and, with ReadAnnotations, its
// standards. 0; -1 when the container cannot be read: the part keeps an empty
// block and the reader's last error becomes kStdContainerUnreadableError.
int CC5LoadPartStandards(CC5PartStandards* part, const unsigned char* buffer, int length);

// The bytes of the document's "CATStdCont" stream in a new buffer (malloc):
// their count; 0 without such a stream; -1 when it cannot be read.
int V5FileReadStdContainer(unsigned char** data, V5FileContext* context);
