/*
 * Works out the order in which the bodies and open bodies of a block are consumed, and keeps that
 * result for lookups. CC5BuildToolTree runs the walk first, which fills the tool order, the paths,
 * the tools and the feature-to-operand links; only then does each tool collect a record for every
 * entry of its feature list, because that pass loops over the finished tools. The block's methods
 * at the end read the tree and answer with -1, 0, null or false when there is none. Objects refer
 * to each other by tag, and the tree owns the tools and the records registered with it. Two
 * indexes are built late: a tool's sorted map and the block's operand owner index.
 */
#include "reader/spec/CC5SpecToolTree.h"

#include <algorithm>
#include <unordered_set>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// The object list held by the named attribute, or null when the value is of another kind. The kind
// is tested before the cast, so callers only have to check for null.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* value = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(value) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(value) : nullptr;
}

// Types 62 and 106 both count as bodies and get a tool. Type 77, the open body, is walked and
// ordered as well but never gets one.
bool IsBody(const CC5SpecObject* o) { return CC5SpecObject::IsOfType(o, 8, 62) || CC5SpecObject::IsOfType(o, 8, 106); }

// Nesting deeper than this is not followed (real parts nest a few levels).
constexpr int kWalkDepthLimit = 2048;

// The walk over bodies, sets and their operands. Every element visited and
// every path entry copied spends one unit of a budget proportional to the
// block's object count, and a body already on the current path is not walked
// again, so cyclic or exploding links from a damaged file end in bounded time
// with the tree built so far.
class ToolWalk {
public:
  // The budget grows with the block: 100 objects give 8 * 100 + 1024 = 1824 units. The constant
  // part leaves small blocks room for shared bodies that are walked more than once.
  ToolWalk(CC5SpecBlock* block, CC5SpecToolTree* tree)
      : m_block(block), m_tree(tree),
        m_budget(8 * static_cast<long long>(CC5SpecBlock::GetObjectCount(block)) + 1024) {}

  // Starts from the feature list of the part and walks each body or open body in it. Elements
  // entered here get no path, so a tag that is never reached from inside another body has none.
  void Run() {
    const int n = CC5SpecBlock::GetFeatureCount(m_block);
    if (n < 2) return;
    CC5SpecObject* part = nullptr;
    // Feature 0 is not looked at. When no feature is of type 8, 4 the loop leaves the last one in
    // part, and its list is used instead.
    for (int i = 1; i < n; ++i) {
      part = CC5SpecBlock::GetFeature(m_block, i);
      if (CC5SpecObject::IsOfType(part, 8, 4)) break;
    }
    const CC5SpecValSpecObject* list = ObjectList(part, "_FtrList");
    if (list == nullptr) return;
    for (int i = 0; i < list->GetCount() && Spend(1); ++i) {
      CC5SpecObject* e = CC5SpecValSpecObject::GetAt(list, i);
      if (e == nullptr || CC5SpecObject::GetTypeFamily(e) != 8) continue;
      const std::int32_t tag = CC5SpecObject::GetTag(e);
      // An earlier element may already have consumed this one. It then keeps the place and the
      // path it got there.
      if (Known(tag)) continue;
      if (IsBody(e)) {
        // The tool and the order entry must exist before the walk goes down, since the nested
        // levels use Known to decide between adding a tag and moving it.
        CreateTool(e);
        Append(tag);
        WalkTool(tag, 0);
      } else if (CC5SpecObject::IsOfType(e, 8, 77)) {
        Append(tag);
        WalkOpenBody(tag, 0);
      }
    }
    // Also reached when the budget ran out, so the order found up to then is still published.
    Finish();
  }

private:
  // Takes the units even when they exceed what is left. Once the budget is negative it stays so,
  // and every loop and MayWalk on the way back up stops as well.
  bool Spend(long long units) {
    m_budget -= units;
    return m_budget >= 0;
  }
  bool Known(std::int32_t tag) const { return m_position.count(tag) != 0; }
  // The position is the size before the push, which is the index of the new slot. m_order and
  // m_live must grow together.
  void Append(std::int32_t tag) {
    m_position[tag] = m_order.size();
    m_order.push_back(tag);
    m_live.push_back(1);
  }
  // Removes the tag where it stands (through the index, no search) and appends it.
  void MoveToEnd(std::int32_t tag) {
    const auto it = m_position.find(tag);
    if (it != m_position.end()) m_live[it->second] = 0;
    Append(tag);
  }
  void CreateTool(CC5SpecObject* object) {
    auto* tool = new CC5SpecMechanicalTool(object);
    // The count is read before the append, so it is the index the new tool is about to get.
    m_tree->toolIndex.emplace(CC5SpecObject::GetTag(object), m_tree->tools.Count());
    m_tree->tools.Append(tool);
  }
  // The block's object of the operand's tag (the operand itself when the tag is unknown).
  CC5SpecObject* ObjectOfTag(CC5SpecObject* op) const {
    CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_block, CC5SpecObject::GetTag(op));
    return o != nullptr ? o : op;
  }
  // Copies the current path, outermost body first, to the end of the shared pool and stores its
  // start and length. If body 5 consumes 7 and 7 consumes 9, the pool becomes 5, 5, 7, with 7 at
  // {0, 1} and 9 at {1, 2}. A later path for the same tag replaces the pair; the old entries stay
  // in the pool unreferenced.
  void SetPath(std::int32_t tag) {
    // The result is ignored on purpose of the walk's structure: this copy is still completed, and
    // the next loop test or MayWalk ends the walk.
    Spend(static_cast<long long>(m_path.size()));
    const auto start = static_cast<std::uint32_t>(m_tree->pathPool.size());
    m_tree->pathPool.insert(m_tree->pathPool.end(), m_path.begin(), m_path.end());
    m_tree->paths[tag] = {start, static_cast<std::uint32_t>(m_path.size())};
  }
  bool OnPath(std::int32_t tag) const { return std::find(m_path.begin(), m_path.end(), tag) != m_path.end(); }
  // Pushes the tag unless the path holds it; true when pushed.
  bool Push(std::int32_t tag) {
    if (OnPath(tag)) return false;
    m_path.push_back(tag);
    return true;
  }
  // Decides only whether to go down; the order and the path are already set by then. If 5 consumes
  // 7 and 7 consumes 5, tag 5 is moved behind 7 and given the path 5, 7, but is not walked again
  // because it is on the path.
  bool MayWalk(std::int32_t tag, std::int32_t current, int depth) const {
    return depth < kWalkDepthLimit && m_budget >= 0 && tag != current && !OnPath(tag);
  }

  // An Open_body member: moved to the end, given the path and walked.
  void NestedOpenBody(std::int32_t current, CC5SpecObject* f, int depth) {
    const std::int32_t t = CC5SpecObject::GetTag(f);
    MoveToEnd(t);
    const bool pushed = Push(current);
    SetPath(t);
    if (MayWalk(t, current, depth)) WalkOpenBody(t, depth + 1);
    // Pops only what this call pushed, so the caller finds its path unchanged on return.
    if (pushed) m_path.pop_back();
  }

  // The body or set a feature consumes: first object of a body type of its
  // "ToolList" (when that is a non-empty list), else of its "SecondOperand".
  static CC5SpecObject* Operand(const CC5SpecObject* f) {
    const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(f, "ToolList");
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
    if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || v->GetCount() == 0) {
      a = CC5SpecObject::FindAttribute(f, "SecondOperand");
    }
    if (a == nullptr) return nullptr;
    CC5SpecObject* op = CC5SpecAttribute::FindObjectOfType(a, 8, 62);
    return op != nullptr ? op : CC5SpecAttribute::FindObjectOfType(a, 8, 106);
  }

  // Stores the link in both directions, for FindOperand and FindConsumer.
  void Record(const CC5SpecObject* f, const CC5SpecObject* op) {
    m_tree->operands.Set(CC5SpecObject::GetTag(f), CC5SpecObject::GetTag(op));
    m_tree->consumers.Set(CC5SpecObject::GetTag(op), CC5SpecObject::GetTag(f));
  }

  // Enters the consuming body into the path before the operand's path is stored, so the path of an
  // operand ends with its direct consumer unless that one was already further up.
  void WalkOperand(std::int32_t current, CC5SpecObject* op, int depth) {
    const std::int32_t t = CC5SpecObject::GetTag(op);
    const bool pushed = Push(current);
    SetPath(t);
    if (MayWalk(t, current, depth)) WalkTool(t, depth + 1);
    if (pushed) m_path.pop_back();
  }

  // Goes through the features of body T in list order. An operand is placed in the order before
  // its own operands, and one met again moves to the end, so the last visit decides its place.
  void WalkTool(std::int32_t T, int depth) {
    CC5SpecObject* body = CC5SpecBlock::GetFeatureById(m_block, T);
    const CC5SpecValSpecObject* list = ObjectList(body, "_FtrList");
    if (list == nullptr) return;
    const CC5SpecObject* main = CC5SpecBlock::GetMainTool(m_block);
    for (int i = 0; i < list->GetCount() && Spend(1); ++i) {
      CC5SpecObject* f = CC5SpecValSpecObject::GetAt(list, i);
      if (f == nullptr) continue;
      if (CC5SpecObject::IsOfType(f, 8, 77)) {
        NestedOpenBody(T, f, depth);
        continue;
      }
      CC5SpecObject* op = Operand(f);
      if (op == nullptr) continue;
      // Recorded before the tests below, so the link can be looked up even for an operand that is
      // left out of the order.
      Record(f, op);
      const CC5SpecVal* visu = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(op, "VisuOnOff"));
      // Only an integer value with exactly one entry counts; anything else reads as 0.
      const std::int32_t visibility = CC5SpecVal::GetKind(visu) == kCC5SpecValInt && visu->GetCount() == 1
                                          ? CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(visu), 0)
                                          : 0;
      // An operand of type 62 is always kept. The tests below concern type 106 alone.
      bool keep = true;
      if (CC5SpecObject::IsOfType(op, 8, 106)) {
        // In the main tool a type 106 operand is kept without looking at members, provided the
        // main tool is not of type 106 itself.
        if (body == main && main != nullptr && !CC5SpecObject::IsOfType(main, 8, 106)) {
          keep = true;
        } else {
          const CC5SpecValSpecObject* members = ObjectList(f, "_FtrList");
          // Without a member list the body's remaining elements stay unvisited.
          if (members == nullptr) return;
          // The member scan is paid for up front, because long member lists repeated over many
          // features would otherwise cost time outside the budget.
          Spend(members->GetCount());
          keep = false;
          for (int k = 0; k < members->GetCount() && !keep; ++k) {
            const CC5SpecObject* member = CC5SpecValSpecObject::GetAt(members, k);
            keep = member != nullptr && CC5SpecObject::GetTag(member) == CC5SpecObject::GetTag(op);
          }
          // An operand that is not among the feature's members still counts when its owner is of
          // type 62.
          if (!keep) keep = CC5SpecObject::GetTypeCode(CC5SpecObject::GetOwner(op)) == 62;
        }
      }
      // An operand that failed the tests gets a last chance: it stays if it has a "VisuOnOff"
      // attribute that reads as 0. Without the attribute, or with a value such as 1, it is skipped
      // along with everything below it.
      if (!keep && (CC5SpecObject::FindAttribute(op, "VisuOnOff") == nullptr || visibility != 0)) continue;
      const std::int32_t t = CC5SpecObject::GetTag(op);
      if (!Known(t)) {
        Append(t);
        CreateTool(ObjectOfTag(op));
      } else {
        MoveToEnd(t);
      }
      WalkOperand(T, op, depth);
    }
  }

  // Like WalkTool, but without the visibility tests, and it treats known tags differently: a body
  // listed directly is skipped when known, while a known operand of a feature keeps its place in
  // the order yet gets a new path and is walked again.
  void WalkOpenBody(std::int32_t T, int depth) {
    CC5SpecObject* body = CC5SpecBlock::GetFeatureById(m_block, T);
    const CC5SpecValSpecObject* list = ObjectList(body, "_FtrList");
    if (list == nullptr) return;
    for (int i = 0; i < list->GetCount() && Spend(1); ++i) {
      CC5SpecObject* f = CC5SpecValSpecObject::GetAt(list, i);
      if (f == nullptr) continue;
      if (IsBody(f)) {
        const std::int32_t t = CC5SpecObject::GetTag(f);
        if (Known(t)) continue;
        Append(t);
        CreateTool(f);
        WalkOperand(T, f, depth);
        continue;
      }
      if (CC5SpecObject::IsOfType(f, 8, 77)) {
        NestedOpenBody(T, f, depth);
        continue;
      }
      CC5SpecObject* op = Operand(f);
      if (op == nullptr) continue;
      Record(f, op);
      const std::int32_t t = CC5SpecObject::GetTag(op);
      if (!Known(t)) {
        Append(t);
        CreateTool(ObjectOfTag(op));
      }
      WalkOperand(T, op, depth);
    }
  }

  // Copies the live slots in order. Since a move kills the old slot, each tag comes out once, at
  // its last position.
  void Finish() {
    for (std::size_t i = 0; i < m_order.size(); ++i) {
      if (m_live[i] != 0) m_tree->toolTags.Append(m_order[i]);
    }
  }

  CC5SpecBlock* m_block;
  CC5SpecToolTree* m_tree;
  long long m_budget;
  // Tags in the order of entry, dead slots included; m_live runs parallel to it.
  std::vector<std::int32_t> m_order;
  std::vector<std::uint8_t> m_live;
  // For each known tag, the index of its one live slot in m_order.
  std::unordered_map<std::int32_t, std::size_t> m_position;
  // The tags of the bodies being walked, outermost first. It serves both as the source of the
  // stored paths and as the guard against cycles.
  std::vector<std::int32_t> m_path;
};

}  // namespace

// The tools hold plain pointers to the records in featureLists, so each record is deleted here,
// through the array it was registered in.
CC5SpecToolTree::~CC5SpecToolTree() {
  for (int i = 0; i < tools.Count(); ++i) delete tools.GetAt(i, nullptr);
  for (int i = 0; i < featureLists.Count(); ++i) delete featureLists.GetAt(i, nullptr);
}

// The second pass registers its records through the tree pointer the block itself holds, not
// through the tree argument.
void CC5BuildToolTree(CC5SpecBlock* block, CC5SpecToolTree* tree) {
  if (block == nullptr || tree == nullptr) return;
  ToolWalk(block, tree).Run();
  for (int i = 0; i < tree->tools.Count(); ++i) CC5SpecMechanicalTool::CollectFeatureLists(tree->tools.GetAt(i, nullptr));
}

// ---- feature lists ----

CC5SpecFtrList::CC5SpecFtrList(CC5SpecObject* object) : m_given(object) {
  if (object == nullptr) return;
  // A result object of type 8, 10 stands for the tool that owns it. If the owner is of type 62,
  // the object is directly in a body and is taken as the tool itself, with its own "ResultOUT" as
  // the result.
  if (CC5SpecObject::IsOfType(object, 8, 10)) {
    m_resultOut = object;
    m_tool = CC5SpecObject::GetOwner(object);
    // With no owner there is no tool to query, so the input result and both flags keep their
    // initial values.
    if (m_tool == nullptr) return;
    if (CC5SpecObject::GetTypeCode(m_tool) == 62) {
      m_tool = object;
      CC5SpecObject* out = CC5SpecObject::GetAttributeObject(m_tool, "ResultOUT", 0);
      m_resultOut = CC5SpecObject::IsOfType(out, 8, 10) ? out : nullptr;
    }
  } else {
    m_tool = object;
    CC5SpecObject* out = CC5SpecObject::GetAttributeObject(m_tool, "ResultOUT", 0);
    m_resultOut = CC5SpecObject::IsOfType(out, 8, 10) ? out : nullptr;
  }
  // The input result is looked up only for a tool that has a valid output result.
  if (m_tool != nullptr && m_resultOut != nullptr) m_resultIn = CC5SpecObject::GetAttributeObject(m_tool, "ResultIN", 0);
  m_inactive = CC5SpecObject::GetAttributeObject(m_tool, "_MechModInactiveResultOUT", 0) != nullptr ? 1 : 0;
  m_boolean = CC5SpecObject::IsBooleanOperation(m_tool) ? 1 : 0;
}

// As with the other tag getters here, -1 stands for a null record as well as for an object it does
// not have.
std::int32_t CC5SpecFtrList::GetToolTag(const CC5SpecFtrList* l) {
  return l != nullptr && l->m_tool != nullptr ? CC5SpecObject::GetTag(l->m_tool) : -1;
}

std::int32_t CC5SpecFtrList::GetToolBodyTag(const CC5SpecFtrList* l) {
  return l != nullptr && l->m_tool != nullptr ? CC5SpecObject::GetBodyTag(l->m_tool) : -1;
}

std::int32_t CC5SpecFtrList::GetGivenObjectTag(const CC5SpecFtrList* l) {
  return l != nullptr && l->m_given != nullptr ? CC5SpecObject::GetTag(l->m_given) : -1;
}

std::int32_t CC5SpecFtrList::GetResultOutTag(const CC5SpecFtrList* l) {
  return l != nullptr && l->m_resultOut != nullptr ? CC5SpecObject::GetTag(l->m_resultOut) : -1;
}

std::int32_t CC5SpecFtrList::GetResultInTag(const CC5SpecFtrList* l) {
  return l != nullptr && l->m_resultIn != nullptr ? CC5SpecObject::GetTag(l->m_resultIn) : -1;
}

CC5SpecObject* CC5SpecFtrList::GetSecondOperand(const CC5SpecFtrList* l) {
  return l != nullptr ? CC5SpecObject::GetAttributeObject(l->m_tool, "SecondOperand", 0) : nullptr;
}

// ---- mechanical tools ----

void CC5SpecMechanicalTool::MapList(std::int32_t tag, CC5SpecFtrList* list) { m_map.emplace_back(tag, list); }

// Sorts the map by tag and drops repeated tags, on the first read after an addition. MapList only
// appends, so a size different from m_mapSorted means there are new entries. For example (7, A),
// (3, B), (7, C) becomes (3, B), (7, C) with m_mapSorted 2; A remains in m_lists.
void CC5SpecMechanicalTool::SortMap() const {
  if (m_mapSorted == m_map.size()) return;
  // Stable, so that the last list entered under a tag is the one kept.
  std::stable_sort(m_map.begin(), m_map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t out = 0;
  for (std::size_t i = 0; i < m_map.size(); ++i) {
    // Skips an entry when the next one has the same tag, which leaves the last of each run.
    if (i + 1 < m_map.size() && m_map[i + 1].first == m_map[i].first) continue;
    m_map[out++] = m_map[i];
  }
  m_map.resize(out);
  m_mapSorted = out;
}

// Counts distinct tags, which can be fewer than the lists added.
int CC5SpecMechanicalTool::GetFeatureListCount(const CC5SpecMechanicalTool* t) {
  if (t == nullptr) return 0;
  t->SortMap();
  return static_cast<int>(t->m_map.size());
}

// The index follows ascending tags, not the order of adding, so an addition can shift the records
// behind a given index.
CC5SpecFtrList* CC5SpecMechanicalTool::GetFeatureListAt(const CC5SpecMechanicalTool* t, int i) {
  if (t == nullptr || i < 0) return nullptr;
  t->SortMap();
  return static_cast<std::size_t>(i) < t->m_map.size() ? t->m_map[static_cast<std::size_t>(i)].second : nullptr;
}

CC5SpecFtrList* CC5SpecMechanicalTool::FindFeatureList(const CC5SpecMechanicalTool* t, std::int32_t tag) {
  if (t == nullptr) return nullptr;
  // Depth first over the operand tools; operand links added by hand may loop.
  std::vector<const CC5SpecMechanicalTool*> stack{t};
  // Tools are marked when pushed, so one shared by several operands is searched once and a loop
  // ends.
  std::unordered_set<const CC5SpecMechanicalTool*> seen{t};
  while (!stack.empty()) {
    const CC5SpecMechanicalTool* at = stack.back();
    stack.pop_back();
    at->SortMap();
    // The binary search relies on the SortMap call just above.
    const auto it = std::lower_bound(at->m_map.begin(), at->m_map.end(), tag,
                                     [](const auto& entry, std::int32_t key) { return entry.first < key; });
    if (it != at->m_map.end() && it->first == tag) return it->second;
    // Pushed in reverse so that the first operand is taken from the stack first.
    for (int i = at->m_operands.Count() - 1; i >= 0; --i) {
      const CC5SpecMechanicalTool* op = at->m_operands.GetAt(i, nullptr);
      if (op != nullptr && seen.insert(op).second) stack.push_back(op);
    }
  }
  return nullptr;
}

// Enters the list in this tool only. It is not registered with the block, so this call does not
// transfer ownership to the tree.
void CC5SpecMechanicalTool::AddFeatureList(CC5SpecMechanicalTool* t, CC5SpecFtrList* list) {
  if (t == nullptr || list == nullptr) return;
  t->m_lists.Append(list);
  t->MapList(CC5SpecFtrList::GetGivenObjectTag(list), list);
}

void CC5SpecMechanicalTool::AddFeature(CC5SpecMechanicalTool* t, CC5SpecObject* object) {
  if (t == nullptr || object == nullptr) return;
  switch (CC5SpecObject::GetTypeFamily(object)) {
    case 1: case 2: case 4: case 5: case 6: case 11: case 12:
      return;
    default:
      break;
  }
  // The block owns the records: an object outside a block gets none.
  CC5SpecBlock* block = CC5SpecObject::GetBlock(object);
  // The check covers the whole block: an object that already has a record, perhaps under another
  // tool, is not added to this one.
  if (block == nullptr || CC5SpecBlock::FindFeatureList(block, CC5SpecObject::GetTag(object)) != nullptr) return;
  auto* list = new CC5SpecFtrList(object);
  CC5SpecBlock::AddFeatureList(block, list);
  t->m_lists.Append(list);
  t->MapList(CC5SpecObject::GetTag(object), list);
}

// Creates a record for each listed object that has none yet. An object listed by two tools
// therefore goes to the one collected first.
void CC5SpecMechanicalTool::CollectFeatureLists(CC5SpecMechanicalTool* t) {
  if (t == nullptr) return;
  CC5SpecBlock* block = CC5SpecObject::GetBlock(t->m_object);
  if (block == nullptr) return;
  const CC5SpecValSpecObject* list = ObjectList(t->m_object, "_FtrList");
  if (list == nullptr) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    const CC5SpecObject* e = CC5SpecValSpecObject::GetAt(list, i);
    if (e == nullptr) continue;
    const std::int32_t tag = CC5SpecObject::GetTag(e);
    if (CC5SpecBlock::FindFeatureList(block, tag) != nullptr) continue;
    // Resolved through the tag, so the record refers to the block's own object rather than to the
    // list entry.
    auto* record = new CC5SpecFtrList(CC5SpecBlock::GetObjectById(block, tag));
    CC5SpecBlock::AddFeatureList(block, record);
    t->m_lists.Append(record);
    // Keyed by the record's tool, not by the listed object. For a type 8, 10 result owned by a
    // feature this is the tag of that feature, whereas AddFeature uses the object's own tag.
    t->MapList(CC5SpecFtrList::GetToolTag(record), record);
  }
}

// Looks at direct operands only, unlike FindFeatureList, which descends through all levels.
bool CC5SpecMechanicalTool::HasOperandTool(const CC5SpecMechanicalTool* t, std::int32_t tag) {
  if (t == nullptr) return false;
  for (int i = 0; i < t->m_operands.Count(); ++i) {
    if (CC5SpecObject::GetTag(GetObject(t->m_operands.GetAt(i, nullptr))) == tag) return true;
  }
  return false;
}

// Links the tools without taking ownership or checking for duplicates. The block's owner index
// must be invalidated, or GetToolObjectForOperand would go on answering without the new link.
void CC5SpecMechanicalTool::AddOperandTool(CC5SpecMechanicalTool* t, CC5SpecMechanicalTool* operand) {
  if (t == nullptr || operand == nullptr) return;
  t->m_operands.Append(operand);
  CC5SpecBlock::InvalidateOperandIndex(CC5SpecObject::GetBlock(t->m_object));
}

// ---- the block's side ----

int CC5SpecBlock::GetToolTagCount(const CC5SpecBlock* b) {
  return b != nullptr && b->m_tree != nullptr ? b->m_tree->toolTags.Count() : 0;
}

std::int32_t CC5SpecBlock::GetToolTag(const CC5SpecBlock* b, int i) {
  return b != nullptr && b->m_tree != nullptr ? b->m_tree->toolTags.GetAt(i, -1) : -1;
}

// Gives 0 for a null block but -1 for a missing tree or a tag without a path, as with a body
// entered only from the part's own list.
int CC5SpecBlock::GetToolPathLength(const CC5SpecBlock* b, std::int32_t tag) {
  if (b == nullptr) return 0;
  if (b->m_tree == nullptr) return -1;
  const auto it = b->m_tree->paths.find(tag);
  return it == b->m_tree->paths.end() ? -1 : static_cast<int>(it->second.second);
}

// Index 0 is the outermost body and the last index the one nearest to the tag.
std::int32_t CC5SpecBlock::GetToolPathTag(const CC5SpecBlock* b, std::int32_t tag, int i) {
  if (b == nullptr || b->m_tree == nullptr) return -1;
  const auto it = b->m_tree->paths.find(tag);
  if (it == b->m_tree->paths.end() || i < 0 || static_cast<std::uint32_t>(i) >= it->second.second) return -1;
  return b->m_tree->pathPool[it->second.first + static_cast<std::uint32_t>(i)];
}

// Tries the path from the outermost body inwards and returns the first object that has no
// "VisuOnOff" or whose "VisuOnOff" holds an integer. Tags that name no feature are passed over.
// The path is copied into the tree's scratch array, so calls on one block share that state.
std::int32_t CC5SpecBlock::FindVisibleToolInPath(CC5SpecBlock* b, std::int32_t tag) {
  if (b == nullptr || b->m_tree == nullptr) return -1;
  const auto it = b->m_tree->paths.find(tag);
  if (it == b->m_tree->paths.end() || it->second.second == 0) return -1;
  CC5SpecArray<std::int32_t>& path = b->m_tree->scratch;
  path.Clear();
  for (std::uint32_t k = 0; k < it->second.second; ++k) path.Append(b->m_tree->pathPool[it->second.first + k]);
  for (int k = 0; k < path.Count(); ++k) {
    const CC5SpecObject* o = GetFeatureById(b, path.GetAt(k, -1));
    if (o == nullptr) continue;
    const CC5SpecAttribute* visu = CC5SpecObject::FindAttribute(o, "VisuOnOff");
    const CC5SpecVal* value = CC5SpecAttribute::GetValue(visu);
    if (visu == nullptr || (CC5SpecVal::GetKind(value) == kCC5SpecValInt && value->GetCount() > 0)) {
      return CC5SpecObject::GetTag(o);
    }
  }
  return -1;
}

int CC5SpecBlock::GetFeatureListCount(const CC5SpecBlock* b) {
  return b != nullptr && b->m_tree != nullptr ? b->m_tree->featureLists.Count() : 0;
}

CC5SpecFtrList* CC5SpecBlock::GetFeatureList(const CC5SpecBlock* b, int i) {
  return b != nullptr && b->m_tree != nullptr ? b->m_tree->featureLists.GetAt(i, nullptr) : nullptr;
}

CC5SpecFtrList* CC5SpecBlock::FindFeatureList(const CC5SpecBlock* b, std::int32_t tag) {
  if (b == nullptr || b->m_tree == nullptr) return nullptr;
  const auto it = b->m_tree->featureListMap.find(tag);
  return it == b->m_tree->featureListMap.end() ? nullptr : it->second;
}

// Takes ownership of the list, creating a tree if the block has none; with a null block the list
// stays with the caller.
void CC5SpecBlock::AddFeatureList(CC5SpecBlock* b, CC5SpecFtrList* list) {
  if (b == nullptr || list == nullptr) return;
  if (b->m_tree == nullptr) b->m_tree = new CC5SpecToolTree;
  // The array owns every list; the map names the last one of each tag.
  b->m_tree->featureLists.Append(list);
  b->m_tree->featureListMap[CC5SpecFtrList::GetGivenObjectTag(list)] = list;
}

int CC5SpecBlock::GetToolCount(const CC5SpecBlock* b) {
  return b != nullptr && b->m_tree != nullptr ? b->m_tree->tools.Count() : 0;
}

CC5SpecMechanicalTool* CC5SpecBlock::GetTool(const CC5SpecBlock* b, int i) {
  return b != nullptr && b->m_tree != nullptr ? b->m_tree->tools.GetAt(i, nullptr) : nullptr;
}

CC5SpecMechanicalTool* CC5SpecBlock::FindTool(const CC5SpecBlock* b, std::int32_t tag) {
  if (b == nullptr || b->m_tree == nullptr) return nullptr;
  const auto it = b->m_tree->toolIndex.find(tag);
  return it == b->m_tree->toolIndex.end() ? nullptr : b->m_tree->tools.GetAt(it->second, nullptr);
}

// Goes from the feature to the body that contains it. Null also when that body has no tool, as
// with an open body.
CC5SpecMechanicalTool* CC5SpecBlock::FindToolOfFeature(const CC5SpecBlock* b, std::int32_t tag) {
  const CC5SpecObject* feature = GetFeatureById(b, tag);
  if (feature == nullptr) return nullptr;
  return FindTool(b, CC5SpecObject::GetBodyTag(feature));
}

// Returns the object of the first tool that has o as a direct operand, or o itself when no tool
// does. The links come from AddOperandTool; the walk sets none.
CC5SpecObject* CC5SpecBlock::GetToolObjectForOperand(const CC5SpecBlock* b, CC5SpecObject* o) {
  if (b == nullptr) return nullptr;
  if (b->m_tree == nullptr || o == nullptr) return o;
  CC5SpecToolTree& tree = *b->m_tree;
  // Rebuilt only after a link was added, so repeated lookups do not scan all tools again. A call
  // with a const block can therefore still change the tree.
  if (!tree.operandOwnersValid) {
    tree.operandOwners.clear();
    for (int i = 0; i < tree.tools.Count(); ++i) {
      const CC5SpecMechanicalTool* tool = tree.tools.GetAt(i, nullptr);
      for (int k = 0; k < CC5SpecMechanicalTool::GetOperandToolCount(tool); ++k) {
        const std::int32_t tag =
            CC5SpecObject::GetTag(CC5SpecMechanicalTool::GetObject(CC5SpecMechanicalTool::GetOperandTool(tool, k)));
        // The emplace leaves an existing entry alone, so the lowest tool index wins for an operand
        // shared by several tools.
        tree.operandOwners.emplace(tag, i);
      }
    }
    tree.operandOwnersValid = true;
  }
  const auto it = tree.operandOwners.find(CC5SpecObject::GetTag(o));
  return it == tree.operandOwners.end() ? o : CC5SpecMechanicalTool::GetObject(tree.tools.GetAt(it->second, nullptr));
}

bool CC5SpecBlock::FindOperand(const CC5SpecBlock* b, std::int32_t featureTag, std::int32_t* operandTag) {
  return b != nullptr && b->m_tree != nullptr && b->m_tree->operands.Find(featureTag, operandTag);
}

bool CC5SpecBlock::FindConsumer(const CC5SpecBlock* b, std::int32_t operandTag, std::int32_t* featureTag) {
  return b != nullptr && b->m_tree != nullptr && b->m_tree->consumers.Find(operandTag, featureTag);
}

// Only clears the flag; the next GetToolObjectForOperand call does the rebuilding.
void CC5SpecBlock::InvalidateOperandIndex(CC5SpecBlock* b) {
  if (b != nullptr && b->m_tree != nullptr) b->m_tree->operandOwnersValid = false;
}

// Takes ownership in every case: with a null block the object is deleted, so the caller must not
// use it afterwards.
void CC5SpecBlock::AdoptFeature(CC5SpecBlock* b, CC5SpecObject* o) {
  if (b == nullptr || o == nullptr) {
    delete o;
    return;
  }
  CC5SpecObject::SetRecordKind(o, 0);
  CC5SpecObject::SetBlock(o, b);
  // Read before the append, so it is the index at which the object will stand in m_objects.
  const int position = b->m_objects.Count();
  b->m_objects.Append(o);
  b->Append(o, position);
}

// Same ownership rule as AdoptFeature, but the object keeps its record kind.
void CC5SpecBlock::AdoptObject(CC5SpecBlock* b, CC5SpecObject* o) {
  if (b == nullptr || o == nullptr) {
    delete o;
    return;
  }
  CC5SpecObject::SetBlock(o, b);
  const int position = b->m_objects.Count();
  b->m_objects.Append(o);
  b->Append(o, position);
}

// Does nothing for a block without a stream.
void CC5SpecBlock::RunPostParse(CC5SpecBlock* b) {
  if (b != nullptr && b->m_stream != nullptr) b->PostParse();
}
