// The product's sub-component overrides (the display overrides, product
// properties and instance names are in ProductOverrides.cpp, the material in
// ProductMaterials.cpp).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/session/TraceLog.h"
#include "product/CatV5Product.h"

namespace {

// Hands out a linked CATProduct's sub-components as arrays and stores overrides on their records,
// which are looked up by component id and 1-based number. Colour, transparency and visibility also
// go to the scene writer's copy when there is one. A matrix takes another path: it becomes an
// entry in the component's placement list, joined by identity entries for the children and peers.
// That list, its index by object number, the list of depths seen and the running sequence numbers
// describe the same placements and have to be updated together.
constexpr int kNoSubComponent = -1;
constexpr int kBadSubComponent = -5105;

// The copy comes from malloc and includes the terminator, so it is released with free, as
// FreeSubCompArrays does. Null means out of memory.
char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The braces zero all 16 values; 0, 5, 10 and 15 are then the diagonal of a 4 x 4 matrix.
std::array<double, 16> Identity() {
  std::array<double, 16> m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

// Keeps each depth once, in the order first seen.
void NoteDepth(std::vector<int>& depths, int depth) {
  if (std::find(depths.begin(), depths.end(), depth) == depths.end()) depths.push_back(depth);
}

}  // namespace

int CCatV5Product::GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) {
  const auto found = m_subComponents.find(componentId);
  count = found == m_subComponents.end() ? 0 : static_cast<int>(found->second.size());
  // An unknown component also arrives here with count 0, so found->second below is never reached
  // through the end iterator. names, ids and levels are left untouched on failure.
  if (count == 0) return kBadSubComponent;
  const std::vector<SubComponentRecord>& records = found->second;
  // Zeroed memory matters here: if a copy fails midway, the remaining slots are null and can be
  // passed to free with the full count.
  char** nameArray = static_cast<char**>(std::calloc(records.size() + 1, sizeof(char*)));
  int* levelArray = static_cast<int*>(std::malloc(records.size() * sizeof(int)));
  int* numberArray = static_cast<int*>(std::malloc(records.size() * sizeof(int)));
  bool complete = nameArray != nullptr && levelArray != nullptr && numberArray != nullptr;
  for (std::size_t i = 0; complete && i < records.size(); ++i) {
    nameArray[i] = CopyText(records[i].name);
    levelArray[i] = records[i].depth;
    numberArray[i] = records[i].number;
    complete = nameArray[i] != nullptr;
  }
  if (!complete) {
    // Out of memory: nothing is handed out.
    FreeSubCompArrays(count, &nameArray, &numberArray, &levelArray);
    // Cleared only after the release above, which needs the count to free each name.
    count = 0;
    return kBadSubComponent;
  }
  names = nameArray;
  ids = numberArray;
  levels = levelArray;
  return 0;
}

// Takes the addresses of the caller's pointers so that it can null them, which makes a second call
// harmless. count must be the one GetSubCompData returned, or names are leaked or read past the
// end.
void CCatV5Product::FreeSubCompArrays(int count, char*** names, int** ids, int** levels) {
  if (names != nullptr) {
    if (*names != nullptr) {
      for (int i = 0; i < count; ++i) std::free((*names)[i]);
      std::free(*names);
    }
    *names = nullptr;
  }
  if (ids != nullptr) {
    std::free(*ids);
    *ids = nullptr;
  }
  if (levels != nullptr) {
    std::free(*levels);
    *levels = nullptr;
  }
}

// The scene writer's copy of a sub-component, or null.
static SubComponentRecord* SceneCopy(CCatV5Product& product, int componentId, int number) {
  // Element 0 is the root product and component k sits at element k, so ids below 1 are refused.
  // The size check covers components that have no scene record.
  if (!product.m_sceneSwitch || componentId < 1 ||
      static_cast<std::size_t>(componentId) >= product.m_sceneComponents.size()) {
    return nullptr;
  }
  auto& copies = product.m_sceneComponents[static_cast<std::size_t>(componentId)]->subComponents;
  if (number < 1 || static_cast<std::size_t>(number) > copies.size()) return nullptr;
  // Copies are stored in number order, so number 1 is element 0.
  return &copies[static_cast<std::size_t>(number) - 1];
}

int CCatV5Product::SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) {
  SubComponentRecord* r = FindSubComponent(componentId, subComponentId);
  if (r == nullptr) return kNoSubComponent;
  r->red = color.red;
  r->green = color.green;
  r->blue = color.blue;
  if (SubComponentRecord* copy = SceneCopy(*this, componentId, subComponentId)) {
    copy->red = color.red;
    copy->green = color.green;
    copy->blue = color.blue;
  }
  return 0;
}

int CCatV5Product::SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) {
  SubComponentRecord* r = FindSubComponent(componentId, subComponentId);
  if (r == nullptr) return kNoSubComponent;
  // Stored as given, without a range check.
  r->transparency = transparency;
  if (SubComponentRecord* copy = SceneCopy(*this, componentId, subComponentId)) copy->transparency = transparency;
  return 0;
}

int CCatV5Product::SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) {
  SubComponentRecord* r = FindSubComponent(componentId, subComponentId);
  if (r == nullptr) return kNoSubComponent;
  const int value = static_cast<int>(visibility);
  r->shown = value == 1 ? 1 : 0;
  if (SubComponentRecord* copy = SceneCopy(*this, componentId, subComponentId)) copy->shown = value != 0 ? 1 : 0;
  return 0;
}

int CCatV5Product::SetSubCompLineType(int componentId, int subComponentId, const int& lineType) {
  SubComponentRecord* r = FindSubComponent(componentId, subComponentId);
  if (r == nullptr) return kNoSubComponent;
  // Only the product's record changes; the scene copy keeps the -2 it was given when the component
  // was linked. Line thickness works the same way.
  r->lineType = lineType;
  return 0;
}

int CCatV5Product::SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) {
  SubComponentRecord* r = FindSubComponent(componentId, subComponentId);
  if (r == nullptr) return kNoSubComponent;
  r->lineThickness = lineThickness;
  return 0;
}

void CCatV5Product::AppendPlacement(int componentId, const SubComponentPlacement& placement) {
  std::vector<SubComponentPlacement>& list = m_subComponentPlacements[componentId];
  // The size before the push is the new entry's position: with 3 entries present, 3 is indexed and
  // the entry lands at element 3. Entries must therefore not be erased or reordered without
  // rebuilding the index.
  m_placementsByObject[componentId].emplace(placement.objectNumber, list.size());
  list.push_back(placement);
}

// Returns the first entry with this number. The pointer is valid only until the next append for
// the component, which may move the list.
SubComponentPlacement* CCatV5Product::FindSubComponentPlacement(int componentId, int number) {
  const auto found = m_subComponentPlacements.find(componentId);
  if (found == m_subComponentPlacements.end()) return nullptr;
  for (SubComponentPlacement& p : found->second) {
    if (p.subComponentNumber == number) return &p;
  }
  return nullptr;
}

void CCatV5Product::AddChildPlacements(const SubComponentRecord& record, int componentId, int number) {
  // The children are numbered after the record; their numbers are listed, so
  // each is found directly and the walk ends with the list.
  for (int childNumber : record.children) {
    const SubComponentRecord* child = FindSubComponent(componentId, childNumber);
    if (child == nullptr) continue;
    SubComponentPlacement p;
    p.matrix = Identity();
    // This is the number of the record whose children are added, not the child's own, so several
    // entries can share it. The object number is what tells the children apart.
    p.subComponentNumber = number;
    // One above the record's number, as in the scene copies: record 40 gives 41.
    // SetSubCompTransformationMatrix searches with the same + 1.
    p.objectNumber = child->objectNumber + 1;
    p.depth = child->depth;
    p.parentNumber = child->parentNumber;
    AppendPlacement(componentId, p);
    NoteDepth(m_placementDepths[componentId], child->depth);
    m_placementSequence[p.objectNumber] = m_placementSequenceCounter++;
  }
}

void CCatV5Product::AddPeerPlacements(const SubComponentRecord& record, int componentId) {
  const auto found = m_subComponents.find(componentId);
  if (found == m_subComponents.end()) return;
  // Sub-component numbers that already have a placement, to avoid a scan per record.
  std::vector<std::uint8_t> placed(found->second.size() + 1, 0);
  for (const SubComponentPlacement& p : m_subComponentPlacements[componentId]) {
    if (p.subComponentNumber >= 1 && static_cast<std::size_t>(p.subComponentNumber) < placed.size()) {
      placed[static_cast<std::size_t>(p.subComponentNumber)] = 1;
    }
  }
  for (const SubComponentRecord& peer : found->second) {
    // Deeper records get no entry here; those at the same depth or above do, whatever their
    // parent.
    if (peer.depth > record.depth) continue;
    if (peer.depth == record.depth && peer.objectNumber == record.objectNumber) continue;
    if (placed[static_cast<std::size_t>(peer.number)] != 0) continue;
    SubComponentPlacement p;
    p.matrix = Identity();
    p.subComponentNumber = peer.number;
    p.objectNumber = peer.objectNumber + 1;
    p.depth = peer.depth;
    p.parentNumber = peer.parentNumber;
    // The peer is written with its identity matrix, but hostFlag stays 0 so that a later call can
    // still give it the host's matrix.
    p.writeFlag = 1;
    m_placementSequence[p.objectNumber] = m_placementSequenceCounter++;
    AppendPlacement(componentId, p);
    placed[static_cast<std::size_t>(peer.number)] = 1;
    NoteDepth(m_placementDepths[componentId], peer.depth);
  }
}

int CCatV5Product::SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) {
  if (m_subComponents.find(componentId) == m_subComponents.end()) return kNoSubComponent;
  if (subComponentId < 1 || componentId < 1 || transform == nullptr) return kBadSubComponent;
  SubComponentRecord* found = FindSubComponent(componentId, subComponentId);
  if (found == nullptr) return kBadSubComponent;
  const SubComponentRecord r = *found;
  std::array<double, 16> matrix;
  std::copy(std::begin(transform->m), std::end(transform->m), matrix.begin());
  std::vector<int>& depths = m_placementDepths[componentId];
  std::vector<SubComponentPlacement>& placements = m_subComponentPlacements[componentId];
  // Taken before anything is appended, because adding children can note further depths and the
  // decision at the end must rest on the state at entry.
  const bool depthKnown = std::find(depths.begin(), depths.end(), r.depth) != depths.end();
  if (depthKnown) {
    bool set = false;
    const auto range = m_placementsByObject[componentId].equal_range(r.objectNumber + 1);
    for (auto it = range.first; it != range.second; ++it) {
      SubComponentPlacement& p = placements[it->second];
      // An entry that already holds a host matrix is passed over, so a second matrix for the same
      // sub-component does not replace the first.
      if (p.hostFlag != 0) continue;
      p.matrix = matrix;
      p.writeFlag = p.hostFlag = 1;
      set = true;
      break;
    }
    // Children are appended after the loop because growing the list may move the entries that p
    // refers to and changes the index being walked.
    if (set && r.childCount >= 1) AddChildPlacements(r, componentId, subComponentId);
  }
  // The peers at the same depth under the same parent are written too.
  for (SubComponentPlacement& p : m_subComponentPlacements[componentId]) {
    // Child entries start with writeFlag 0 and are switched on here once a sibling receives a
    // matrix. For a depth not seen before there is nothing to match, since each append in this
    // code also notes its depth.
    if (p.depth == r.depth && p.parentNumber == r.parentNumber && p.hostFlag == 0) p.writeFlag = 1;
  }
  if (depthKnown) return 0;
  // First matrix at this depth. Say records 1 and 4 have depth 1, and 2 and 3 have depth 2: a
  // matrix for 2 adds its own entry, then identity entries for 1, 3 and 4. A later matrix for 3
  // finds depth 2 known and fills the entry already there.
  SubComponentPlacement own;
  own.matrix = matrix;
  own.subComponentNumber = subComponentId;
  own.objectNumber = r.objectNumber + 1;
  own.depth = r.depth;
  own.parentNumber = r.parentNumber;
  own.writeFlag = own.hostFlag = 1;
  AppendPlacement(componentId, own);
  m_placementSequence[own.objectNumber] = m_placementSequenceCounter++;
  NoteDepth(m_placementDepths[componentId], r.depth);
  if (r.childCount >= 1) AddChildPlacements(r, componentId, subComponentId);
  AddPeerPlacements(r, componentId);
  return 0;
}
