#include "reader/file/CgmLinks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

namespace {

// Reference counts by record type; a type without a row starts its list with a
// masked count.
struct ReferenceRow {
  CgmRecordType type;
  int count;
};
constexpr ReferenceRow kReferenceCounts[] = {
    {10, 0},  {100, 0}, {101, 0}, {102, 0}, {120, 0}, {130, 0}, {200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0},
    {216, 0}, {231, 0}, {243, 0}, {300, 0}, {301, 0}, {303, 0}, {304, 0}, {420, 0}, {11, 1},  {12, 1},  {110, 1},
    {150, 1}, {151, 1}, {152, 1}, {153, 1}, {154, 1}, {155, 1}, {160, 1}, {170, 1}, {210, 1}, {211, 1}, {212, 1},
    {215, 1}, {246, 1}, {401, 1}, {402, 1}, {403, 1}, {404, 1}, {510, 1}, {524, 1}, {214, 2}, {239, 2}, {511, 5}};

int FixedReferenceCount(CgmRecordType type) {
  for (const ReferenceRow& row : kReferenceCounts) {
    if (row.type == type) return row.count;
  }
  return -1;
}

using Resolver = CgmTagFinder;

// A tail (coordinate-system) record: linked where it is made, with masked tags.
bool IsTail(int index, const V5FileContext* c) { return index >= c->RecordCount - c->TailRecordCount; }

// Halving search for the first record of that tag in records [begin, end),
// which are sorted by tag.
int SearchSorted(std::uint32_t tag, int begin, int end, const V5FileContext* c) {
  CgmRecord** first = c->Records + begin;
  CgmRecord** last = c->Records + end;
  CgmRecord** at = std::lower_bound(first, last, tag, [](const CgmRecord* r, std::uint32_t t) { return r->Tag < t; });
  return at != last && (*at)->Tag == tag ? static_cast<int>(at - c->Records) : -1;
}

bool AppendParent(CgmRecord* child, int parent) {
  if (child->ParentCount == child->ParentCapacity) {
    // Room for 8 at first, then doubled: many parents cost no repeated copies.
    const std::int32_t capacity = child->ParentCapacity < 8 ? 8 : 2 * child->ParentCapacity;
    auto* grown = static_cast<std::int32_t*>(std::realloc(child->Parents, std::size_t(capacity) * sizeof(std::int32_t)));
    if (grown == nullptr) return false;
    child->Parents = grown;
    child->ParentCapacity = capacity;
  }
  child->Parents[child->ParentCount++] = parent;
  return true;
}

// Keeps SwapBytes as it was on every way out.
class SwapHold {
public:
  SwapHold(V5FileContext* c, bool hostOrder) : c_(c), saved_(c->SwapBytes) {
    if (hostOrder) c->SwapBytes = 0;
  }
  ~SwapHold() { c_->SwapBytes = saved_; }
  SwapHold(const SwapHold&) = delete;
  SwapHold& operator=(const SwapHold&) = delete;

private:
  V5FileContext* c_;
  int saved_;
};

// Links one list of the record; `given` (five tags, -1 for none) replaces the
// list and consumes nothing.
int LinkRecord(int index, const std::int64_t* given, V5FileContext* c, const Resolver& find) {
  CgmRecord* record = CgmGetRecord(index, c);
  if (record == nullptr) return -1;
  const int level = c->CgmLevel;
  SwapHold hold(c, level == 23 && c->ModellerVersion == 30133);
  if (record->HeaderLength < 0 || record->HeaderLength > record->Size || record->Payload == nullptr) return -1;
  CgmCursor in(record->Payload + record->HeaderLength, static_cast<std::size_t>(record->Size - record->HeaderLength), c);
  const bool maskedTags = level <= 22 || record->Type == kCgmTypeAttribute || IsTail(index, c);
  std::uint32_t n = 0;
  if (given != nullptr) {
    n = 5;
  } else {
    const int fixed = FixedReferenceCount(record->Type);
    if (fixed >= 0 && !IsTail(index, c)) {
      if (level <= 22 && !in.Skip(1)) return -1;
      n = static_cast<std::uint32_t>(fixed);
    } else {
      if (!in.Masked(&n)) return -1;
      // Each reference takes a byte at least.
      if (n > static_cast<std::uint32_t>(c->RecordCount) || n > in.Left()) return -1;
    }
  }
  if (n > 0) {
    auto* grown = static_cast<std::int32_t*>(
        std::realloc(record->Children, (std::size_t(record->ChildCount) + n) * sizeof(std::int32_t)));
    if (grown == nullptr) return -1;
    record->Children = grown;
  }
  for (std::uint32_t k = 0; k < n; ++k) {
    std::uint32_t tag = 0;
    if (given != nullptr) {
      if (given[k] < 0) continue;
      tag = static_cast<std::uint32_t>(given[k]);
    } else if (maskedTags) {
      if (!in.Masked(&tag)) return -1;
    } else {
      std::int32_t delta = 0;
      if (!in.Compact(&delta, c)) return -1;
      tag = record->Tag - static_cast<std::uint32_t>(delta);
    }
    const int child = find(tag);
    CgmRecord* target = CgmGetRecord(child, c);
    if (target == nullptr) continue;  // a tag of no record is dropped
    if (!AppendParent(target, index)) return -1;
    record->Children[record->ChildCount++] = child;
  }
  if (given == nullptr) record->HeaderLength += static_cast<std::int32_t>(in.Position());
  return 0;
}

// The five references of a level-23 edge of the later modeller versions: four
// from its own list, the first from the list head of the record its third names.
bool EdgeReferences(int index, V5FileContext* c, const Resolver& find, std::int64_t tags[5]) {
  const CgmRecord* record = CgmGetRecord(index, c);
  if (record->HeaderLength < 0 || record->HeaderLength > record->Size) return false;
  CgmCursor in(record->Payload + record->HeaderLength, static_cast<std::size_t>(record->Size - record->HeaderLength), c);
  for (int j = 1; j <= 4; ++j) {
    std::int32_t value = 0;
    if (!in.Compact(&value, c)) return false;
    tags[j] = record->Tag - static_cast<std::uint32_t>(value);
  }
  tags[0] = -1;
  const CgmRecord* named = CgmGetRecord(find(static_cast<std::uint32_t>(tags[3])), c);
  if (named != nullptr && named->Payload != nullptr) {
    CgmCursor head(named->Payload, static_cast<std::size_t>(named->Size), c);
    std::uint32_t count = 0;
    std::int32_t value = 0;
    if (head.Masked(&count) && head.Compact(&value, c)) tags[0] = named->Tag - static_cast<std::uint32_t>(value);
  }
  return true;
}

// Tag lookup for a whole pass: the table itself when it is in tag order, else a
// sorted copy of (tag, index) pairs; either finds the first record of a tag.
class TagIndex {
public:
  explicit TagIndex(const V5FileContext* c) : c_(c) {
    bool sorted = true;
    for (int i = 1; i < c->RecordCount && sorted; ++i) sorted = c->Records[i - 1]->Tag <= c->Records[i]->Tag;
    if (sorted) return;
    pairs_.reserve(static_cast<std::size_t>(c->RecordCount));
    for (int i = 0; i < c->RecordCount; ++i) pairs_.emplace_back(c->Records[i]->Tag, i);
    std::sort(pairs_.begin(), pairs_.end());
    useTable_ = false;
  }
  int Find(std::uint32_t tag) const {
    if (useTable_) return SearchSorted(tag, 0, c_->RecordCount, c_);
    auto at = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(tag, -1));
    return at != pairs_.end() && at->first == tag ? at->second : -1;
  }

private:
  const V5FileContext* c_;
  bool useTable_ = true;
  std::vector<std::pair<std::uint32_t, int>> pairs_;
};

template <int N>
void FreeArrays(void* data) {
  auto* owned = static_cast<CgmOwnedArrays<N>*>(data);
  for (void* array : owned->Arrays) std::free(array);
}

void FreeElements(std::int32_t count, CgmElementEntry* elements) {
  if (elements == nullptr) return;
  for (std::int32_t k = 0; k < count; ++k) {
    if (elements[k].Attribute != nullptr) std::free(elements[k].Attribute->Text);
    std::free(elements[k].Attribute);
  }
  std::free(elements);
}

void FreeList(void** list, std::int64_t count) {
  if (list == nullptr) return;
  for (std::int64_t k = 0; k < count; ++k) std::free(list[k]);
  std::free(list);
}

void FreeParamMap(void* data) {
  auto* map = static_cast<CgmParamMapArrays*>(data);
  if (map->Pieces != nullptr) {
    for (std::int32_t k = 0; k < map->Count; ++k) {
      if (map->Kinds != nullptr && map->Kinds[k] == 5) {
        std::free(map->Pieces[k].First);
        std::free(map->Pieces[k].Second);
      }
    }
  }
  std::free(map->Kinds);
  std::free(map->Pieces);
}

void FreeSurface(void* data) {
  auto* surface = static_cast<CgmSurfaceArrays*>(data);
  FreeArrays<9>(data);
  FreeList(surface->List, std::int64_t{surface->Count} - surface->FirstIndex - 1);
}

void FreeLaw(void* data) {
  auto* law = static_cast<CgmLawArrays*>(data);
  FreeArrays<5>(data);
  FreeList(law->List, law->FirstCount != 0 ? law->FirstCount : law->SecondCount);
}

void FreePointCloud(void* data) {
  auto* cloud = static_cast<CgmPointCloudArrays*>(data);
  FreeArrays<2>(data);
  FreeElements(cloud->ElementCount, cloud->Elements);
}

void FreeElementList(void* data) {
  auto* list = static_cast<CgmElementArrays*>(data);
  FreeElements(list->ElementCount, list->Elements);
}

void FreeEquation(void* data) {
  auto* equation = static_cast<CgmEquationArrays*>(data);
  for (int k = 0; k < 2; ++k) V5FileFreeExpression(equation->Kinds[k], equation->Trees[k]);
}

// What each record type's decoded structure owns.
struct ReleaseRow {
  CgmRecordType first;
  CgmRecordType last;
  void (*release)(void*);
};
constexpr ReleaseRow kReleases[] = {
    {11, 11, FreeArrays<2>},    {14, 14, FreeArrays<2>},   {110, 110, FreeArrays<1>}, {120, 120, FreeArrays<11>},
    {130, 130, FreeArrays<6>},  {155, 155, FreeEquation},  {160, 160, FreeArrays<8>}, {170, 170, FreeArrays<6>},
    {191, 193, FreeParamMap},   {216, 216, FreeArrays<33>}, {231, 231, FreeSurface},  {242, 242, FreeArrays<1>},
    {243, 243, FreeArrays<20>}, {245, 245, FreeArrays<1>}, {304, 304, FreeLaw},       {401, 401, FreePointCloud},
    {402, 403, FreeElementList}, {404, 404, FreeArrays<4>}, {420, 421, FreeArrays<3>}, {500, 500, FreeArrays<1>},
    {502, 502, FreeArrays<1>},  {520, 520, FreeArrays<1>}, {521, 521, FreeArrays<2>}};

}  // namespace

int V5FileFindCgmRecordByTag(std::uint32_t tag, const V5FileContext* c) {
  if (c == nullptr || c->Records == nullptr || c->RecordCount <= 0) return -1;
  // The records before the tail ones are in tag order after parsing.
  const int sorted = std::max(0, c->RecordCount - std::max(0, c->TailRecordCount));
  const int found = SearchSorted(tag, 0, sorted, c);
  if (found >= 0) return found;
  for (int i = sorted; i < c->RecordCount; ++i) {
    if (c->Records[i]->Tag == tag) return i;
  }
  return -1;
}

int V5FileLinkCgmRecord(int index, const std::uint32_t* tags, V5FileContext* context) {
  if (context == nullptr) return -1;
  std::int64_t given[5];
  if (tags != nullptr) {
    for (int k = 0; k < 5; ++k) given[k] = tags[k];
  }
  const Resolver find = [context](std::uint32_t tag) { return V5FileFindCgmRecordByTag(tag, context); };
  return LinkRecord(index, tags != nullptr ? given : nullptr, context, find);
}

int V5FileLinkCgmRecordWith(int index, const CgmTagFinder& find, V5FileContext* context) {
  if (context == nullptr) return -1;
  return LinkRecord(index, nullptr, context, find);
}

int V5FileLinkCgmRecords(V5FileContext* context) {
  if (context == nullptr || context->Records == nullptr) return 0;
  const TagIndex index(context);
  const Resolver find = [&index](std::uint32_t tag) { return index.Find(tag); };
  const bool laterEdges = context->CgmLevel == 23 && (context->ModellerVersion & 0x200) != 0;
  for (int i = 0; i < context->RecordCount; ++i) {
    const CgmRecord* record = context->Records[i];
    if (record->Type == kCgmTypeAttribute || IsTail(i, context)) continue;
    int result = 0;
    if (laterEdges && record->Type == kCgmTypeTopologyEdge) {
      std::int64_t tags[5];
      result = EdgeReferences(i, context, find, tags) ? LinkRecord(i, tags, context, find) : -1;
    } else {
      result = LinkRecord(i, nullptr, context, find);
    }
    if (result != 0) return -1;
    if (record->Type == kCgmTypeSpiral) V5FileRetypeCgmRecord(i, context);
  }
  return 0;
}

void V5FileRetypeCgmRecord(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Type != kCgmTypeSpiral) return;
  bool helix = record->ChildCount == 0;
  for (int k = 0; k < record->ChildCount && !helix; ++k) {
    const CgmRecord* child = CgmGetRecord(record->Children[k], context);
    helix = child != nullptr && child->Type == kCgmTypePolynomialLaw;
  }
  if (helix) record->Type = kCgmTypeHelix;
}

int V5FileFreeCgmData(std::int32_t type, void* data) {
  if (data == nullptr) return 0;
  for (const ReleaseRow& row : kReleases) {
    if (type >= row.first && type <= row.last) {
      row.release(data);
      break;
    }
  }
  return 0;
}

void V5FileFreeExpression(std::int32_t kind, void* node) {
  // Walked with a stack of its own: a deep tree read from a file cannot
  // exhaust the call stack.
  std::vector<std::pair<std::int32_t, void*>> pending;
  if (node != nullptr) pending.emplace_back(kind, node);
  while (!pending.empty()) {
    auto [k, item] = pending.back();
    pending.pop_back();
    auto* n = static_cast<CgmExpressionNode*>(item);
    if (k == 1) {
      std::free(n->Values);
    } else if (k == 3 || k == 11) {
      for (int j = 0; j < 2; ++j) {
        if (n->Nodes[j] != nullptr) pending.emplace_back(n->Kinds[j], n->Nodes[j]);
      }
    } else if (k == 4) {
      std::free(n->Values);
      if (n->OperandKinds != nullptr && n->OperandNodes != nullptr) {
        for (std::int32_t j = 0; j < n->OperandCount; ++j) {
          if (n->OperandNodes[j] != nullptr) pending.emplace_back(n->OperandKinds[j], n->OperandNodes[j]);
        }
      }
      std::free(n->OperandKinds);
      std::free(n->OperandNodes);
    }
    std::free(n);
  }
}

void V5FileFreeCellAttributes(void* decoded) {
  if (decoded == nullptr) return;
  std::free(static_cast<CgmCellAttributes*>(decoded)->Text);
}

void V5FileFreeVectorsModes(void* decoded) {
  if (decoded == nullptr) return;
  auto* modes = static_cast<CgmVectorsModes*>(decoded);
  std::free(modes->Text);
  std::free(modes->SecondText);
  std::free(modes->Integers);
  std::free(modes->DoubleValues);
}
