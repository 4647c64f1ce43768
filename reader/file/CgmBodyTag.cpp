#include "reader/file/CgmBodyTag.h"

#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"

std::uint32_t CgmGetFirstGrandchildTag(int index, const V5FileContext* context) {
  // The parent lists, not the child lists: in saved parts a scope's first cell
  // is the body record above the lump, while the first face of the first shell
  // names no scope.
  const int parent = CgmGetLinkedRecord(context, index, 0);
  if (parent < 0) return 0;
  const CgmRecord* grandparent = CgmGetRecord(CgmGetLinkedRecord(context, parent, 0), context);
  return grandparent != nullptr ? grandparent->Tag : 0;
}
