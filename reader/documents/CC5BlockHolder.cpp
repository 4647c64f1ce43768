/*
 * Creates, reads and frees a document's table of feature blocks; lookups give null before the
 * table is made and after it is deleted, and deletion spares blocks the document does not own.
 */
#include "reader/documents/CC5BlockHolder.h"

#include <new>

#include "reader/spec/CC5SpecBlock.h"

void CC5CreateBlockTable(CC5BlockHolder* holder) {
  if (holder == nullptr) return;
  // The trailing () nulls the slots, which the lookup and the delete loop rely on.
  holder->blockTable = new (std::nothrow) CC5SpecBlock*[kCC5BlockTableSlots]();
}

void CC5DeleteBlockTable(CC5BlockHolder* holder) {
  if (holder == nullptr || holder->blockTable == nullptr) return;
  for (int slot : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12}) {
    CC5SpecBlock*& block = holder->blockTable[slot];
    if (block != nullptr && CC5SpecBlock::GetDocumentOwned(block) != 0) {
      delete block;
      block = nullptr;
    }
  }
  delete[] holder->blockTable;
  holder->blockTable = nullptr;
}

CC5SpecBlock* CC5GetBlock(const CC5BlockHolder* holder, int slot) {
  if (holder == nullptr || holder->blockTable == nullptr || slot < 0 || slot >= kCC5BlockTableSlots) return nullptr;
  return holder->blockTable[slot];
}
