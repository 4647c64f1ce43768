// Override index over a node's root visual records and the six override
// objects that read their values from the records.
#include "reader/product/CC5OverrideManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/product/CC5ObjectCollection.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"

namespace {

// 255 has bit 0 set as well and needs its own test: 1 and 3 count as flagged, 2 and 255 do not.
bool Flagged(const CC5ProdAsmVisualRecord* r) { return (r->flagByte & 1) != 0 && r->flagByte != 255; }

// The first flagged record of the record's node's own list, or null.
const CC5ProdAsmVisualRecord* FirstFlaggedOfNode(const CC5ProdAsmVisualRecord* r) {
  if (r->node == nullptr) return nullptr;
  auto& own = r->node->OwnVisualRecords();
  for (std::uint32_t i = 0; i < own.GetCount(); ++i)
    if (own(i) != nullptr && Flagged(own(i))) return own(i);
  return nullptr;
}

// GetPathIds hands over a new[] array, which has to be released even though only the count is
// wanted here.
int PathLength(const CC5ProdAsm* node) {
  int count = 0;
  int* ids = nullptr;
  if (node != nullptr) node->GetPathIds(count, ids);
  delete[] ids;
  return count;
}

// One component other than -1 is enough for a colour to count as set, so {-1, 0, 0} is set; a null
// pointer counts as unset.
bool AllUnset(const std::int32_t* c) { return c == nullptr || (c[0] == -1 && c[1] == -1 && c[2] == -1); }

// A null colour leaves the outputs as they are, which is why callers store -1 in them first.
void Take(const std::int32_t* c, int& red, int& green, int& blue) {
  if (c == nullptr) return;
  red = c[0];
  green = c[1];
  blue = c[2];
}

// The kinds are also the keys of the manager's index and the values the classes report from
// GetKind, so the three must change together.
CC5Object* NewOverride(int kind, CC5ProdAsm* node, CC5ProdAsmVisualRecord* record) {
  switch (kind) {
    case 1: return new (std::nothrow) CC5OverrideColorInside(node, record);
    case 2: return new (std::nothrow) CC5OverrideTransMatrixInside(node, record);
    case 3: return new (std::nothrow) CC5OverrideTransparencyInside(node, record);
    case 4: return new (std::nothrow) CC5OverrideVisibilityInside(node, record);
    case 5: return new (std::nothrow) CC5OverrideLineTypeInside(node, record);
    case 6: return new (std::nothrow) CC5OverrideLineThicknessInside(node, record);
    default: return nullptr;
  }
}

}  // namespace

// The path is that of the record's node, not of the manager's node. It is moved from a new[] array
// into a malloc block, so the caller releases it with free; count stays 0 unless that copy was
// made.
int CC5OverridePropBase::InstancePath(int& count, int*& ids) const {
  count = 0;
  ids = nullptr;
  const CC5ProdAsm* owner = m_record != nullptr ? m_record->node : nullptr;
  if (owner == nullptr) return 0;
  int n = 0;
  int* path = nullptr;
  owner->GetPathIds(n, path);
  if (n >= 1 && path != nullptr) {
    ids = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(n)));
    if (ids != nullptr) {
      std::memcpy(ids, path, sizeof(int) * static_cast<std::size_t>(n));
      count = n;
    }
  }
  delete[] path;
  return count > 0 ? 1 : 0;
}

// The result is 1 even when no colour is found; the caller recognises that by three values of -1.
// A flagged record holding {-1, -1, -1} whose node's first flagged record holds {10, 20, 30} gives
// 10, 20, 30.
int CC5OverrideColorInside::GetValue(int& red, int& green, int& blue) const {
  red = green = blue = -1;
  const CC5ProdAsmVisualRecord* r = Record();
  if (r == nullptr) return 1;
  if (r->hasColor != 0 && Flagged(r)) {
    Take(r->color, red, green, blue);
    if (!AllUnset(r->color)) return 1;
    // A flagged record without a colour of its own takes its node's first flagged one.
    red = green = blue = -1;
    if (const CC5ProdAsmVisualRecord* o = FirstFlaggedOfNode(r)) Take(o->color, red, green, blue);
    return 1;
  }
  // In this case the node must have a flagged record before a colour is given, even the record's
  // own. The manager's constructor applies the same condition and leaves such records out of the
  // colour index.
  if (r->flagByte == 255 && r->hasAsmRecord != 0) {
    const CC5ProdAsmVisualRecord* o = FirstFlaggedOfNode(r);
    if (o == nullptr) return 1;
    Take(AllUnset(r->color) ? o->color : r->color, red, green, blue);
    return 1;
  }
  if (!Flagged(r)) {
    if (r->hasColor != 0) Take(r->color, red, green, blue);
    return 1;
  }
  Take(r->color, red, green, blue);
  if (AllUnset(r->color)) {
    red = green = blue = -1;
    if (const CC5ProdAsmVisualRecord* o = FirstFlaggedOfNode(r)) Take(o->color, red, green, blue);
  }
  return 1;
}

// Without a placement the twelve values become 0, which is no identity matrix, so the result has
// to be tested before the matrix is used.
int CC5OverrideTransMatrixInside::GetValue(double matrix[12]) const {
  const CC5ProdAsmVisualRecord* r = Record();
  if (r == nullptr || r->hasPlacement != 1 || r->placement == nullptr) {
    for (int i = 0; i < 12; ++i) matrix[i] = 0;
    return 0;
  }
  std::memcpy(matrix, r->placement, sizeof(double) * 12);
  return 1;
}

int CC5OverrideTransparencyInside::GetValue(int& value) const {
  value = Record() != nullptr ? Record()->transparency : 0;
  return 1;
}

// An instance without a record counts as shown, hence 1 where the other simple values fall back to
// 0.
int CC5OverrideVisibilityInside::GetValue(unsigned char& shown) const {
  shown = Record() != nullptr ? Record()->shown : 1;
  return 1;
}

int CC5OverrideLineTypeInside::GetValue(int& value) const {
  value = Record() != nullptr ? Record()->lineType : 0;
  return 1;
}

int CC5OverrideLineThicknessInside::GetValue(int& value) const {
  value = Record() != nullptr ? Record()->lineThickness : 0;
  return 1;
}

// One record can be entered under several kinds. The index and the override objects made from it
// only borrow the records, which therefore have to outlive both.
CC5OverrideManagerInside::CC5OverrideManagerInside(CC5ProdAsm* node) : m_node(node) {
  if (node == nullptr) return;
  const CC5ProdApp* owner = node->GetOwningReader();
  // A node with two path ids gives length 2 under a top-level reader and 3 under a nested one.
  // Records on nodes whose path has that length are skipped below.
  const int length = PathLength(node) + (owner != nullptr && owner->IsTopLevel() == 0 ? 1 : 0);
  auto& records = node->RootVisualRecords();
  for (std::uint32_t i = 0; i < records.GetCount(); ++i) {
    CC5ProdAsmVisualRecord* r = records(i);
    if (r == nullptr || r->node == nullptr) continue;
    if (r->node->GetOwnId() == node->GetOwnId() || PathLength(r->node) == length) continue;
    const bool colour = r->hasColor == 1 && !(r->flagByte == 255 && r->hasAsmRecord != 0 &&
                                              FirstFlaggedOfNode(r) == nullptr);
    if (colour) m_index.emplace(1, r);
    if (r->hasPlacement == 1) m_index.emplace(2, r);
    if (r->transparencyKind == 1) m_index.emplace(3, r);
    if (r->hasGlobalRecord == 1) m_index.emplace(4, r);
    if (r->hasLineType == 1) m_index.emplace(5, r);
    if (r->hasLineThickness == 1) m_index.emplace(6, r);
  }
}

CC5OverrideManagerInside::~CC5OverrideManagerInside() { m_index.clear(); }

// Kind 0 selects the whole index in ascending order of kind, another value that kind alone. The
// result 0 means that nothing matched.
int CC5OverrideManagerInside::GetOverrides(int& kind, CC5ObjectCollection*& collection) const {
  collection = nullptr;
  if (m_index.empty()) return 0;
  auto first = m_index.begin();
  auto last = m_index.end();
  if (kind != 0) {
    const auto range = m_index.equal_range(kind);
    first = range.first;
    last = range.second;
  }
  const std::size_t n = static_cast<std::size_t>(std::distance(first, last));
  if (n == 0) return 0;
  CC5Object** objects = new (std::nothrow) CC5Object*[n];
  if (objects == nullptr) return 1;
  std::size_t k = 0;
  for (auto it = first; it != last; ++it) objects[k++] = NewOverride(it->first, m_node, it->second);
  collection = new (std::nothrow) CC5ObjectCollectionInside(static_cast<int>(n), objects);
  // Until a collection exists nothing else owns the array and its objects, so they are released
  // here.
  if (collection == nullptr) {
    for (std::size_t i = 0; i < n; ++i) delete objects[i];
    delete[] objects;
  }
  return 1;
}
