/*
 * Answers whether an element id occurs in the lists packed one after another in a context's
 * SeeBodyData. Loading copies the bytes, checks that they divide exactly into lists and notes in
 * SeeBodySorted which of the first three ascend. A lookup splits the same bytes again and uses
 * those bits to skip needless walks. The split lists point into the context's buffer, so they last
 * only until the next load replaces it.
 */
#include "reader/file/V5FileSeeBody.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"

namespace {

// A view, not a copy. The ids stay raw bytes and are read through IdAt, so no alignment is
// assumed; the default count of 0 keeps the searches away from the null pointer.
struct List {
  std::int32_t count = 0;
  const unsigned char* ids = nullptr;
};

std::int32_t IdAt(const List& list, std::int32_t k) {
  std::int32_t id = 0;
  std::memcpy(&id, list.ids + 4 * std::size_t(k), 4);
  return id;
}

// In an unsorted list a hit is still real but a miss proves nothing. An empty list gives high =
// -1, so the loop never runs.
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

// Equal neighbours pass, since halving copes with duplicates; lists of zero or one id count as
// ascending.
bool Ascending(const List& list) {
  for (std::int32_t k = 1; k < list.count; ++k) {
    if (IdAt(list, k - 1) > IdAt(list, k)) return false;
  }
  return true;
}

// The first four lists the data holds; the rest stay empty.
void SplitLists(const V5FileContext* c, List lists[4]) {
  std::size_t at = 0;
  const std::size_t size = c->SeeBodySize > 0 ? static_cast<std::size_t>(c->SeeBodySize) : 0;
  for (int n = 0; n < 4 && size - at >= 4; ++n) {
    std::int32_t count = 0;
    std::memcpy(&count, c->SeeBodyData + at, 4);
    at += 4;
    // A count that does not fit ends the split, keeping the lists already found. With 20 bytes
    // holding 2, a, b, 1, c, the ids start at offsets 4 and 16.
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
  // A walk finds nothing a halving missed in an ascending list.
  for (int n = 0; n < 3; ++n) {
    // Bit n belongs to lists[n]: with SeeBodySorted 5, only lists[1] is walked.
    if ((context->SeeBodySorted & (1 << n)) == 0 && Contains(lists[n], elementId)) return 1;
  }
  if (context->CgmLevel != 12) return 0;
  // Loading records no sorted bit for this list, so a walk follows each missed halving.
  if (!SortedContains(lists[3], elementId) && !Contains(lists[3], elementId)) return 0;
  // Level 12 leaves the decision on list 4 to the part document's own tests,
  // which a lookup without a document cannot make.
  const auto* d = static_cast<const V5FileDocument*>(document);
  if (d == nullptr || d->SeeBodyNeedsCheck == nullptr || d->SeeBodyCheckElement == nullptr) return 0;
  if (d->SeeBodyNeedsCheck(context->SeeBodyData, elementId, d->Owner) == 0) return 0;
  return d->SeeBodyCheckElement(lists[3].count, reinterpret_cast<const std::int32_t*>(lists[3].ids), elementId,
                                d->Owner);
}

int V5FileCheckSeeBodyData(const unsigned char* data, std::int32_t size) {
  if (data == nullptr || size < 0) return -1;
  std::size_t at = 0;
  const std::size_t total = static_cast<std::size_t>(size);
  while (at < total) {
    if (total - at < 4) return -1;
    // The count is unsigned and bounded by the bytes left, so that neither a
    // wrapped product nor a negative count gets past the check.
    std::uint32_t count = 0;
    std::memcpy(&count, data + at, 4);
    at += 4;
    if (count > (total - at) / 4) return -1;
    at += 4 * std::size_t(count);
  }
  return 0;
}

int V5FileLoadSeeBodyData(const unsigned char* bytes, std::int32_t size, V5FileContext* context) {
  if (context == nullptr || bytes == nullptr || size < 1) return kV5SeeBodyNoData;
  auto* copy = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
  if (copy == nullptr) return kV5SeeBodyNoData;
  std::memcpy(copy, bytes, static_cast<std::size_t>(size));
  // Freed only once the new copy is complete: a failed allocation leaves the context as it was.
  std::free(context->SeeBodyData);
  context->SeeBodyData = copy;
  context->SeeBodySize = size;
  // Bits left from earlier data would suppress the walk through a list that is now unsorted.
  context->SeeBodySorted = 0;
  if (V5FileCheckSeeBodyData(copy, size) == 0) {
    List lists[4];
    SplitLists(context, lists);
    for (int n = 0; n < 3; ++n)
      if (Ascending(lists[n])) context->SeeBodySorted |= 1 << n;
    return 0;
  }
  // Lists that do not fit are not kept for the lookups.
  std::free(context->SeeBodyData);
  context->SeeBodyData = nullptr;
  context->SeeBodySize = 0;
  return -1;
}
