// The holder of a document's feature blocks: its first field is the 13-slot
// table, one slot per feature container kind (slots 4 and 5 stay empty).
#pragma once

class CC5SpecBlock;

inline constexpr int kCC5BlockTableSlots = 13;

struct CC5BlockHolder {
  CC5SpecBlock** blockTable = nullptr;
  // The "CATDocumentProperty" bytes, for the document-property reader.
  void* documentProperties = nullptr;
  // The alternate holder of a document is used only when it is enabled.
  int enabled = 1;
};

// Allocates the table, all slots null; the field stays null without memory.
void CC5CreateBlockTable(CC5BlockHolder* holder);
// Deletes the blocks of slots 0-3 and 6-12 whose document-owned flag is set,
// then frees the table; nothing for a holder without a table.
void CC5DeleteBlockTable(CC5BlockHolder* holder);
// The block in a slot, null outside the table or without one.
CC5SpecBlock* CC5GetBlock(const CC5BlockHolder* holder, int slot);
