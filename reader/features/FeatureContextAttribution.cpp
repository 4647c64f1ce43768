// The attribution pass for persistent identifiers of solids: each solid
// record of a solid group gets the path of the naming nodes of its faces, in
// the order of the record's children; a face is named in the scope of the
// body result that made it, else in the scope of its group. Also the
// lookups the pass is made of.
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "catv5/reader/CC5Exception.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "reader/features/FeatureContextSupport.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

using namespace c5features;

// Walks over file-made links stop after this many steps.
constexpr int kMaxWalk = 1 << 20;

// A node whose scope feature is such a copy gives id 0 in GetNamingNodeId, so its face counts as
// named but adds nothing to the path. Null answers false, so the result of a failed lookup can be
// passed in.
bool IsPatternCopy(const CC5SpecObject* f) {
  return f != nullptr && CC5SpecObject::GetTypeFamily(f) == 9 &&
         (CC5SpecObject::GetTypeCode(f) == 30 || CC5SpecObject::GetTypeCode(f) == 34);
}

// Entries are compared by tag, not by pointer, and null entries are skipped.
bool Listed(const CC5SpecValSpecObject* list, std::int32_t tag) {
  for (int i = 0; i < ListCount(list); ++i)
    if (ListAt(list, i) != nullptr && CC5SpecObject::GetTag(ListAt(list, i)) == tag) return true;
  return false;
}

}  // namespace

// Walks the tool and the bodies and sets nested in it with a growing work list, nearest level
// first. The order of the tags matters: AttributeBrepCells lets the first result that reaches a
// face name it. A result listed under two names is appended twice.
void FeatureInterpretationContext::CollectResults(const CC5SpecObject* tool, std::vector<std::int32_t>* list) {
  if (tool == nullptr || list == nullptr) return;
  static const char* const kResultNames[] = {"ResultOUT", "ShapeFeatureOut", "ResultOUT_ShmFD"};
  // The tool itself counts as visited, so bodies that list one another are walked once and the
  // loop ends.
  std::unordered_set<const CC5SpecObject*> visited{tool};
  std::vector<const CC5SpecObject*> tools{tool};
  // The list grows inside the loop, so it is walked by index; an iterator would be invalidated by
  // push_back.
  for (std::size_t t = 0; t < tools.size() && t < static_cast<std::size_t>(kMaxWalk); ++t) {
    const CC5SpecValSpecObject* features = Features(tools[t]);
    for (int i = 0; i < ListCount(features); ++i) {
      const CC5SpecObject* f = ListAt(features, i);
      if (f == nullptr) continue;
      // A sub-tool's features are walked after those of the tools before it.
      if (IsBodyOrSet(f)) {
        if (visited.insert(f).second) tools.push_back(f);
        continue;
      }
      // The three lists add up: a feature that has more than one of them contributes the results
      // of each, in this order.
      for (const char* name : kResultNames) {
        const CC5SpecValSpecObject* results = List(f, name);
        for (int k = 0; k < ListCount(results); ++k)
          if (ListAt(results, k) != nullptr) list->push_back(CC5SpecObject::GetTag(ListAt(results, k)));
      }
    }
  }
}

// Appends the tags three levels below the records, behind what the list already holds, and returns
// how many were added. With 4 tags in the list and 6 cells found, the list ends with 10 and the
// answer is 6. Duplicates are kept, so a cell shared by two grandchildren appears twice.
int FeatureInterpretationContext::CollectGrandchildTags(const std::vector<int>& records, std::vector<std::int32_t>* out,
                                                        std::map<std::int32_t, std::vector<std::int32_t>>* map,
                                                        std::int32_t ownerTag, bool enter) {
  if (out == nullptr || m_file == nullptr) return 0;
  const std::size_t before = out->size();
  // The index operator creates the owner's entry at once, so an owner without any cells still gets
  // an empty list.
  std::vector<std::int32_t>* entered = enter && map != nullptr ? &(*map)[ownerTag] : nullptr;
  for (int record : records) {
    // The index tests sit in the loop conditions: a negative record or child index ends its own
    // loop at once and the walk goes on with the next one.
    for (int a = 0; record >= 0 && a < CgmGetChildCount(record, m_file); ++a) {
      const int child = CgmGetChildIndex(m_file, record, a);
      for (int b = 0; child >= 0 && b < CgmGetChildCount(child, m_file); ++b) {
        const int grandchild = CgmGetChildIndex(m_file, child, b);
        for (int c = 0; grandchild >= 0 && c < CgmGetChildCount(grandchild, m_file); ++c) {
          const int cell = CgmGetChildIndex(m_file, grandchild, c);
          if (cell < 0) continue;
          const std::int32_t tag = CgmGetRecordTag(cell, m_file);
          out->push_back(tag);
          if (entered != nullptr) entered->push_back(tag);
        }
      }
    }
  }
  return static_cast<int>(out->size() - before);
}

// Looks up the node of cellA in the scope of cellB and answers its id, or 0 when there is no node.
// Suppose node 40 has no name, scope feature 7 and first child 52: asked for feature 7 the answer
// is 52, asked for an unrelated feature it is 40.
std::int32_t FeatureInterpretationContext::GetNamingNodeId(std::int32_t cellA, std::int32_t featureTag, std::int32_t cellB) {
  const CC5MfBrpNode* node = FindNodeByCells(cellA, cellB);
  if (node == nullptr) return 0;
  const std::int32_t scopeFeature = CC5MfBrpNode::GetScopeFeatureTag(node);
  const CC5SpecObject* producer = ObjectOf(scopeFeature);
  if (IsPatternCopy(producer)) return 0;
  const CC5SpecObject* result = First(producer, "ResultOUT");
  // The node is the feature's own when the tag is that of the scope feature or of its first
  // "ResultOUT" object; callers may pass either.
  const bool own = featureTag == scopeFeature || (result != nullptr && CC5SpecObject::GetTag(result) == featureTag);
  if (!own || CC5MfBrpNode::GetNameLength(node) != 0) return CC5MfBrpNode::GetNodeId(node);
  // An own node without a name stands for its first child; without stored children there is no id
  // to give.
  return CC5MfBrpNode::GetStoredChildCount(node) > 0 ? CC5MfBrpNode::GetChildId(node, 0) : 0;
}

// Searches down from the cell's node for a node made by the feature, comparing the tag with the
// scope feature and with that feature's first result. nameGroup uses it to decide whether a face
// belongs to a result.
bool FeatureInterpretationContext::IsNodeOfFeature(std::int32_t cell, std::int32_t nodeCell, std::int32_t featureTag) {
  const CC5MfBrpNode* start = FindNodeByCells(cell, nodeCell);
  if (start == nullptr) return false;
  std::unordered_set<const CC5MfBrpNode*> seen{start};
  std::vector<const CC5MfBrpNode*> pending{start};
  // Besides an empty stack, the size of the visited set ends the walk; a search cut short this way
  // answers false.
  while (!pending.empty() && seen.size() < static_cast<std::size_t>(kMaxWalk)) {
    const CC5MfBrpNode* node = pending.back();
    pending.pop_back();
    const std::int32_t scopeFeature = CC5MfBrpNode::GetScopeFeatureTag(node);
    if (scopeFeature == featureTag) return true;
    const CC5SpecObject* producer = ObjectOf(scopeFeature);
    const CC5SpecObject* result = First(producer, "ResultOUT");
    // "ShapeFeatureOut" is a fallback: it is not looked at when the producer has a "ResultOUT".
    if (result == nullptr) result = First(producer, "ShapeFeatureOut");
    if (result != nullptr && CC5SpecObject::GetTag(result) == featureTag) return true;
    // A named node has been tested itself by now, but the search does not go below it.
    if (CC5MfBrpNode::GetNameLength(node) != 0) continue;
    // Pushed from last to first, so that child 0 is taken from the stack first.
    for (int i = CC5MfBrpNode::GetStoredChildCount(node) - 1; i >= 0; --i) {
      const CC5MfBrpNode* child = CC5MfBrpNode::GetChild(node, i);
      if (child != nullptr && seen.insert(child).second) pending.push_back(child);
    }
  }
  return false;
}

// Two records match when their tags are equal, or when their children and grandchildren carry the
// same tags in the same order. Children tagged 5, 6 do not match children tagged 6, 5.
bool FeatureInterpretationContext::SameRecordChildren(int recordA, int recordB) {
  if (m_file == nullptr || recordA < 0 || recordB < 0) return false;
  if (CgmGetRecordTag(recordA, m_file) == CgmGetRecordTag(recordB, m_file)) return true;
  const int n = CgmGetChildCount(recordA, m_file);
  // Two records without children are not a match, since nothing would be compared. One level down,
  // two children that both have no children do match.
  if (n <= 0 || n != CgmGetChildCount(recordB, m_file)) return false;
  for (int i = 0; i < n; ++i) {
    const int a = CgmGetChildIndex(m_file, recordA, i);
    const int b = CgmGetChildIndex(m_file, recordB, i);
    if (a < 0 || b < 0 || CgmGetRecordTag(a, m_file) != CgmGetRecordTag(b, m_file)) return false;
    const int m = CgmGetChildCount(a, m_file);
    if (m != CgmGetChildCount(b, m_file)) return false;
    for (int k = 0; k < m; ++k) {
      const int ak = CgmGetChildIndex(m_file, a, k);
      const int bk = CgmGetChildIndex(m_file, b, k);
      if (ak < 0 || bk < 0 || CgmGetRecordTag(ak, m_file) != CgmGetRecordTag(bk, m_file)) return false;
    }
  }
  return true;
}

// Tells through out how the operand enters the feature: 1 by "ResultIN", 2 by "ShapeFeatureIn", 3
// when the feature is the operation that consumes the operand's body, 0 not at all. The tests run
// in that order and the first hit counts, so an operand in both lists answers 1.
bool FeatureInterpretationContext::IsInputOfFeature(const CC5SpecObject* feature, const CC5SpecObject* operand, int* out) {
  if (out != nullptr) *out = 0;
  if (feature == nullptr || operand == nullptr) return false;
  const std::int32_t tag = CC5SpecObject::GetTag(operand);
  int how = 0;
  std::int32_t consumer = 0;
  if (Listed(List(feature, "ResultIN"), tag))
    how = 1;
  else if (Listed(List(feature, "ShapeFeatureIn"), tag))
    how = 2;
  else if (FindOperationConsumingBody(tag, &consumer) && consumer == CC5SpecObject::GetTag(feature))
    how = 3;
  if (out != nullptr) *out = how;
  return how != 0;
}

// Collects the ids of the nearest named nodes at or below the node, in child order; a named node
// hides what is below it. A node reached along two ways is taken once. out receives the number of
// ids added, not the length of the list.
void FeatureInterpretationContext::WalkAttributionNodes(CC5PartInside*, const CC5MfBrpNode* node,
                                                        std::vector<std::int32_t>* list, int* out) {
  if (out != nullptr) *out = 0;
  if (node == nullptr || list == nullptr) return;
  const std::size_t before = list->size();
  std::unordered_set<const CC5MfBrpNode*> seen{node};
  std::vector<const CC5MfBrpNode*> pending{node};
  while (!pending.empty()) {
    const CC5MfBrpNode* n = pending.back();
    pending.pop_back();
    if (CC5MfBrpNode::GetNameLength(n) != 0) {
      list->push_back(CC5MfBrpNode::GetNodeId(n));
      continue;
    }
    // A child the node lists must be one of the map's nodes.
    const int count = CC5MfBrpNode::GetChildCount(n);
    // The children are gathered before any is pushed, so that they are checked in order and then
    // pushed in reverse; the first child is then the next one taken.
    std::vector<const CC5MfBrpNode*> children;
    for (int i = 0; i < count; ++i) {
      const CC5MfBrpNode* child =
          i < CC5MfBrpNode::GetStoredChildCount(n) ? CC5MfBrpNode::GetChild(n, i) : nullptr;
      // The exception is thrown as a pointer, so a handler has to catch a pointer. Ids found up to
      // here stay in the list, while out still holds 0.
      if (child == nullptr) throw new CC5Exception("Invalid Vector Subscipt");
      children.push_back(child);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (seen.insert(*it).second) pending.push_back(*it);
  }
  if (out != nullptr) *out = static_cast<int>(list->size() - before);
}

void FeatureInterpretationContext::HandleBlendLimit(CC5SpecObject* feature, CC5SpecObject* limit) {
  if (!Is(feature, 0, 93) || limit == nullptr) return;
  for (const char* name : {"Curve", "Support"})
    if (CC5SpecObject* o = First(limit, name)) IsInputVisible(o);
}

// The features whose cells count as the result's: the result, the owner of
// a Solid or an Assemble, and the first "GenerTool", "CloseElement" and
// "SplitPlane" objects with their "ResultOUT".
std::vector<std::int32_t> FeatureInterpretationContext::AttributedTogether(std::int32_t resultTag) {
  // The result's own tag is present even when no object has it, so nameGroup has at least one
  // feature to test the faces against.
  std::vector<std::int32_t> tags{resultTag};
  const CC5SpecObject* r = ObjectOf(resultTag);
  if (r == nullptr) return tags;
  if ((Is(r, 8, 10) || Is(r, 9, 50)) && CC5SpecObject::GetOwner(r) != nullptr)
    tags.push_back(CC5SpecObject::GetTag(CC5SpecObject::GetOwner(r)));
  for (const char* name : {"GenerTool", "CloseElement", "SplitPlane"}) {
    const CC5SpecObject* o = First(r, name);
    if (o == nullptr) continue;
    tags.push_back(CC5SpecObject::GetTag(o));
    if (const CC5SpecObject* out = First(o, "ResultOUT")) tags.push_back(CC5SpecObject::GetTag(out));
  }
  return tags;
}

// Works in stages: find the solid groups and their bodies, set up the slots of each solid, let the
// results of the bodies name faces, name the remaining faces from their group, then store the
// paths. GetPersistentId reads the stored paths and does not start this pass itself.
void FeatureInterpretationContext::AttributeBrepCells() {
  if (m_attributed) return;
  // Set before the sources are tested, so the pass runs at most once; file and B-rep map have to
  // be in place before the first call.
  m_attributed = 1;
  if (m_file == nullptr || m_brep == nullptr) return;
  // The solid groups, and the bodies that hold the features of their
  // records (a solid is no scope cell in saved files: its group is).
  std::vector<int> groups;
  std::unordered_set<int> groupSet;
  std::vector<const CC5SpecObject*> bodies;
  std::unordered_set<std::int32_t> takenRecords, takenBodies;
  for (int i = 0; i < GetTopLevelRecordCount(); ++i) {
    const int group = m_file->Type500Records[i];
    const int kind = CgmGetGroupKind(group, m_file);
    bool solids = kind == 4;
    // A group of kind 5 counts as soon as one child is a solid; kind 4 is accepted without looking
    // at its children.
    for (int c = 0; kind == 5 && !solids && c < CgmGetChildCount(group, m_file); ++c)
      solids = CgmGetRecordType(CgmGetChildIndex(m_file, group, c), m_file) == kCgmTypeSolid;
    if (!solids) continue;
    groups.push_back(group);
    groupSet.insert(group);
    const std::int32_t groupFeature = GetObjectFeatureTag(CgmGetRecordTag(group, m_file));
    for (int c = 0; c < CgmGetChildCount(group, m_file); ++c) {
      const std::int32_t tag = CgmGetRecordTag(CgmGetChildIndex(m_file, group, c), m_file);
      if (!takenRecords.insert(tag).second) continue;
      std::int32_t featureTag = GetObjectFeatureTag(tag);
      // A record without a feature of its own borrows the group's, so that its body is still
      // found.
      if (featureTag == 0) featureTag = groupFeature;
      const CC5SpecObject* feature = ObjectOf(featureTag);
      const CC5SpecObject* body = IsBodyOrSet(feature) ? feature : ObjectOf(CC5SpecObject::GetOwningBodyTag(feature));
      // Bodies are kept in the order they are first met, which is also the order in which their
      // results get to claim faces.
      if (body != nullptr && takenBodies.insert(CC5SpecObject::GetTag(body)).second) bodies.push_back(body);
    }
  }
  // Per solid record its faces (three levels below) and, once named, the
  // naming node of each.
  struct Slots {
    std::vector<std::int32_t> faces, ids;
    // A flag apart from the id is needed because a face can be named with id 0. The arrays run in
    // parallel: entry k of faces, ids and named is the same face.
    std::vector<std::uint8_t> named;
    // Equals the number of zero flags in named, so it must go down whenever a flag is set; the
    // early exits rely on it.
    std::size_t unnamed = 0;
  };
  std::unordered_map<std::int32_t, Slots> slots;
  std::vector<std::int32_t> order;
  for (int group : groups)
    for (int c = 0; c < CgmGetChildCount(group, m_file); ++c) {
      const int solid = CgmGetChildIndex(m_file, group, c);
      if (solid < 0 || CgmGetRecordType(solid, m_file) != kCgmTypeSolid) continue;
      const std::int32_t solidTag = CgmGetRecordTag(solid, m_file);
      auto [at, fresh] = slots.try_emplace(solidTag);
      // A solid shared by several groups gets its slots once; collecting again would double its
      // faces.
      if (!fresh) continue;
      order.push_back(solidTag);
      CollectGrandchildTags({solid}, &at->second.faces, nullptr, solidTag, false);
      at->second.ids.assign(at->second.faces.size(), 0);
      at->second.named.assign(at->second.faces.size(), 0);
      at->second.unnamed = at->second.faces.size();
    }
  // Names the faces of the group's solids not named yet. With check, the
  // group must match a record of the result's scopes and each face a node of
  // the features attributed with the result.
  auto nameGroup = [&](int group, std::int32_t resultTag, bool check) {
    const std::int32_t groupTag = CgmGetRecordTag(group, m_file);
    // Groups whose faces are all named are not looked at again.
    bool open = false;
    for (int c = 0; c < CgmGetChildCount(group, m_file) && !open; ++c) {
      const auto hit = slots.find(CgmGetRecordTag(CgmGetChildIndex(m_file, group, c), m_file));
      open = hit != slots.end() && hit->second.unnamed != 0;
    }
    if (!open) return;
    std::vector<std::int32_t> together;
    if (check) {
      bool matched = false;
      // A feature can have several scopes; one whose first cell looks like the group is enough. A
      // cell tag without a record gives index -1, which SameRecordChildren rejects.
      const int n = CC5MfBrpBlock::CountScopesByFeatureTag(m_brep, resultTag);
      for (int i = 0; i < n && !matched; ++i) {
        const CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, resultTag, i, true);
        matched = SameRecordChildren(group, GetRecordIndexByTag(CC5MfBrpScope::GetFirstCellTag(scope)));
      }
      if (!matched) return;
      together = AttributedTogether(resultTag);
    }
    for (int c = 0; c < CgmGetChildCount(group, m_file); ++c) {
      const auto hit = slots.find(CgmGetRecordTag(CgmGetChildIndex(m_file, group, c), m_file));
      if (hit == slots.end()) continue;
      Slots& solid = hit->second;
      for (std::size_t k = 0; k < solid.faces.size() && solid.unnamed != 0; ++k) {
        if (solid.named[k]) continue;
        // Without check, each face still open is taken, and the list of features stays empty.
        bool own = !check;
        for (std::size_t t = 0; t < together.size() && !own; ++t)
          own = IsNodeOfFeature(solid.faces[k], groupTag, together[t]);
        if (!own) continue;
        // The face is closed before its id is known. If GetNamingNodeId answers 0, later results
        // and the group's own turn still leave it alone.
        solid.named[k] = 1;
        --solid.unnamed;
        solid.ids[k] = GetNamingNodeId(solid.faces[k], resultTag, groupTag);
      }
    }
  };
  // Each body's results name the faces of the solids of the groups that
  // show them; faces no result reached are named in their group's scope.
  for (const CC5SpecObject* body : bodies) {
    std::vector<std::int32_t> results;
    CollectResults(body, &results);
    for (std::int32_t r : results) {
      const int group = TopLevelRecordIndex(FindTopLevelBody(r));
      // The body found for a result may be a top-level record that is no solid group; the set
      // filters those out.
      if (groupSet.count(group) != 0) nameGroup(group, r, true);
    }
  }
  // Has to come after the results: without check it closes the remaining faces, and no result
  // could name one afterwards.
  for (int group : groups) nameGroup(group, GetObjectFeatureTag(CgmGetRecordTag(group, m_file)), false);
  for (std::int32_t solidTag : order) {
    std::vector<std::int32_t> path;
    // Zeros are dropped, so ids 52, 0, 40 give the path 52, 40. A position in the path is
    // therefore not a face number.
    for (std::int32_t id : slots[solidTag].ids)
      if (id != 0) path.push_back(id);
    // A solid whose faces gave no id still gets an empty path, which GetPersistentId tells apart
    // from an unknown record.
    m_persistentPaths.emplace(solidTag, std::move(path));
  }
}

// Appends to the identifier an identifier per node id that has a path of its
// own, and so on below it; a path met again on the way is not entered.
void FeatureInterpretationContext::AppendSubPaths(const std::vector<std::int32_t>& path, void* identifier,
                                                  std::set<std::int32_t>* visited) {
  // The untyped pointer must be the address of a vector of identifiers; GetPersistentId passes its
  // local one, which then owns what is added.
  auto* id = static_cast<std::vector<CC5PersistentIDInside*>*>(identifier);
  for (std::int32_t n : path) {
    const auto hit = m_persistentPaths.find(n);
    // The set is shared by the whole recursion, so a tag gives at most one sub-identifier and
    // paths that name one another come to an end.
    if (hit == m_persistentPaths.end() || !visited->insert(n).second) continue;
    auto* sub = new (std::nothrow) CC5PersistentIDInside(0);
    if (sub == nullptr) return;
    for (std::int32_t x : hit->second) sub->AppendId(x);
    // Added before the recursion, so a path stands ahead of the paths it leads to.
    id->push_back(sub);
    AppendSubPaths(hit->second, identifier, visited);
  }
}

// Builds an outer identifier with flag 1 and no ids of its own; the paths are its sub-identifiers,
// the record's own first. If the record has path 52, 40 and 40 has path 61, the sub-identifiers
// hold 52, 40 and 61, and the path count is 2. The caller owns the object when the answer is 1.
int FeatureInterpretationContext::GetPersistentId(std::int32_t recordTag, CC5Object** id) {
  if (id == nullptr) return 0;
  *id = nullptr;
  const auto hit = m_persistentPaths.find(recordTag);
  if (hit == m_persistentPaths.end()) return 0;
  std::vector<CC5PersistentIDInside*> subs;
  std::set<std::int32_t> visited{recordTag};
  // An empty path gets no sub-identifier, so such a record answers 1 with path count 0 and a null
  // array.
  if (!hit->second.empty()) {
    auto* own = new (std::nothrow) CC5PersistentIDInside(0);
    if (own == nullptr) return 0;
    for (std::int32_t x : hit->second) own->AppendId(x);
    subs.push_back(own);
  }
  AppendSubPaths(hit->second, &subs, &visited);
  auto* identifier = new (std::nothrow) CC5PersistentIDInside(1);
  auto** array = subs.empty() ? nullptr
                              : static_cast<CC5PersistentIDInside**>(std::calloc(subs.size(), sizeof(CC5PersistentIDInside*)));
  // Both allocations are tested together, and nothing has been handed over yet, so the
  // sub-identifiers, the outer object and the array are released here. Deleting or freeing null
  // does nothing.
  if (identifier == nullptr || (!subs.empty() && array == nullptr)) {
    for (CC5PersistentIDInside* s : subs) delete s;
    delete identifier;
    std::free(array);
    return 0;
  }
  for (std::size_t i = 0; i < subs.size(); ++i) array[i] = subs[i];
  // The count goes first because SetSubIdentifiers takes as many entries as the count says.
  identifier->SetPathCount(static_cast<int>(subs.size()));
  identifier->SetSubIdentifiers(array);
  *id = identifier;
  return 1;
}
