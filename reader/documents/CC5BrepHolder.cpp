/*
 * Fills and frees the B-rep map block and the standards block of a part document. The map block
 * must already stand in the holder when its loader runs, while the standards loader makes its own.
 * The map also draws on slot 1 of the feature block table, so that slot has to be filled first.
 * Neither loader returns a status.
 */
#include "reader/documents/CC5BrepHolder.h"

#include <new>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5PartStandards.h"

void CC5CreateMfBrpBlock(CC5MfBrpBlock** out) {
  if (out != nullptr) *out = new (std::nothrow) CC5MfBrpBlock();
}

void CC5DeleteMfBrpBlock(CC5MfBrpBlock** block) {
  if (block == nullptr) return;
  delete *block;
  *block = nullptr;
}

void CC5DeleteStdBlock(CC5PartStandards** block) {
  if (block == nullptr) return;
  delete *block;
  *block = nullptr;
}

void CC5LoadMfBrpBlock(const unsigned char* data, int size, int /*word*/, V5FileContext* context,
                       CC5PartInside* document) {
  if (document == nullptr || context == nullptr) return;
  if (CC5GetLastError() == 2002) return;
  CC5BrepHolder* holder = document->GetBrepHolder();
  CC5MfBrpBlock* block = holder->brepBlock;
  if (block == nullptr || CC5MfBrpBlock::GetReadState(block) != 0) return;
  try {
    // Thrown inside the try so that unusable bytes end in the same last error as a failed read.
    if (data == nullptr || size < 0 || holder->brepStream.Attach(data, static_cast<std::uint32_t>(size), 0) == 0)
      throw new CC5Exception("B-rep map without header");
    CC5MfBrpBlock::SetSources(block, &holder->brepStream, CC5GetBlock(&holder->blocks, 1));
    // A CgmLevel of 20, for example, gives an owner level of 18.
    CC5MfBrpBlock::SetOwnerLevel(block, context->CgmLevel - 2);
    CC5MfBrpBlock::Read(block);
  } catch (CC5Exception* e) {
    // The exception is thrown as a pointer, so the handler has to free it.
    delete e;
    CC5SetLastError(kCC5BrepMapUnreadable);
  }
}

void CC5LoadStdBlock(const unsigned char* data, int size, V5FileContext* context, CC5PartInside* document) {
  if (document == nullptr || context == nullptr) return;
  CC5BrepHolder* holder = document->GetBrepHolder();
  // The options are fixed when the block is made; later containers do not change them.
  if (holder->standards == nullptr)
    holder->standards = new (std::nothrow) CC5PartStandards(document->GetReadOption11(), context->ReadAnnotations);
  if (holder->standards == nullptr) return;
  CC5LoadPartStandards(holder->standards, data, size);
}
