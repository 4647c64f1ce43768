#include "reader/file/V5FileSeeBody.h"

#include <cstring>
#include <vector>

#include "reader/file/V5FileContext.h"

namespace {

struct List {
  std::int32_t count = 0;
  const unsigned char* ids = nullptr;
};

std::int32_t IdAt(const List& list, std::int32_t k) {
  std::int32_t id = 0;
  std::memcpy(&id, list.ids + 4 * std::size_t(k), 4);
  return id;
}

bool SortedContains(const List& list, std::int32_t id) {
  std::int32_t low = 0, high = list.count - 1;
  while (low <= high) {
    const std::int32_t middle = (low + high) / 2;
    const std::int32_t at = IdAt(list, middle);
    if (at == id) return true;
    if (at < id) low = middle + 1;
    else high = middle - 1;
  }
  return false;
}

bool Contains(const List& list, std::int32_t id) {
  for (std::int32_t k = 0; k < list.count; ++k) {
    if (IdAt(list, k) == id) return true;
  }
  return false;
}

// The first four lists the data holds; the rest stay empty.
void SplitLists(const V5FileContext* c, List lists[4]) {
  std::size_t at = 0;
  const std::size_t size = c->SeeBodySize > 0 ? static_cast<std::size_t>(c->SeeBodySize) : 0;
  for (int n = 0; n < 4 && size - at >= 4; ++n) {
    std::int32_t count = 0;
    std::memcpy(&count, c->SeeBodyData + at, 4);
    at += 4;
    if (count < 0 || static_cast<std::uint64_t>(count) > (size - at) / 4) return;
    lists[n].count = count;
    lists[n].ids = c->SeeBodyData + at;
    at += 4 * std::size_t(count);
  }
}

}  // namespace

int V5FileSortedListContains(std::int32_t count, const std::int32_t* list, std::int32_t id) {
  if (count < 1 || list == nullptr) return 0;
  return SortedContains(List{count, reinterpret_cast<const unsigned char*>(list)}, id) ? 1 : 0;
}

int V5FileListContains(std::int32_t count, const std::int32_t* list, std::int32_t id) {
  if (count < 1 || list == nullptr) return 0;
  return Contains(List{count, reinterpret_cast<const unsigned char*>(list)}, id) ? 1 : 0;
}

int V5FileFindSeeBodyElement(std::int32_t elementId, const V5FileContext* context, const void* document) {
  if (context == nullptr || context->SeeBodyData == nullptr) return 0;
  List lists[4];
  SplitLists(context, lists);
  for (int n = 0; n < 3; ++n) {
    if (SortedContains(lists[n], elementId)) return 1;
  }
  for (int n = 0; n < 3; ++n) {
    if (Contains(lists[n], elementId)) return 1;
  }
  // Level 12 leaves the decision on list 4 to the part document's own tests,
  // which a lookup without a document cannot make.
  (void)document;
  return 0;
}
