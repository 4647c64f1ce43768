#include "reader/file/CgmBodyTag.h"

#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"

std::uint32_t CgmGetFirstGrandchildTag(int index, const V5FileContext* context) {
  // The child lists, not the parent lists: a body record is named by no other
  // record, so its parent list is empty in every saved part.
  const int child = CgmGetChildIndex(context, index, 0);
  if (child < 0) return 0;
  const CgmRecord* grandchild = CgmGetRecord(CgmGetChildIndex(context, child, 0), context);
  return grandchild != nullptr ? grandchild->Tag : 0;
}
