// The linking passes of the B-rep map: the part's solid bodies, the scopes'
// features and tools, every node's result tools, the feature maps of the
// bodies and the operand tools of the feature block's tools.
#include <set>

#include "reader/file/CgmBodyTag.h"
#include "reader/file/CgmQueries.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"

namespace {

// Nested resolves of a chain of children stop this deep: the child is then
// passed over like an absent one, so a crafted chain cannot exhaust the stack.
constexpr int kMaxResolveDepth = 4096;
// Counts the Resolve calls now open on this thread. A call raises it only after its early returns
// and lowers it on its single way out, so it is zero again between top-level walks.
thread_local int g_resolveDepth = 0;

// Reads a child's result in the same mode as the walk. In the non-plain mode the parent gets what
// GetResultTool settles on, which can lie past the child's own link when that is a Boolean
// operation.
CC5SpecObject* ResultOf(const CC5MfBrpNode* n, bool plain) {
  return plain ? CC5MfBrpNode::GetPlainResultTool(n) : CC5MfBrpNode::GetResultTool(n);
}

}  // namespace

// ---- node results ----

void CC5MfBrpNode::ResolveResultTool(CC5MfBrpNode* n) {
  if (n != nullptr) n->Resolve(false);
}

void CC5MfBrpNode::ResolvePlainResultTool(CC5MfBrpNode* n) {
  if (n != nullptr) n->Resolve(true);
}

// A child that is being resolved further up the walk (a child cycle) or lies
// beyond the depth bound counts as absent.
void CC5MfBrpNode::Resolve(bool plain) {
  // Each mode has its own flag and result link, while m_onPath is shared by both.
  bool& resolved = plain ? m_plainResolved : m_resultResolved;
  if (m_scope == nullptr || resolved || m_onPath) return;
  // Without links the call leaves before the path mark and the depth counter are set, so there is
  // nothing to undo.
  CC5MfBrpNodeLinks* links = MutableLinks();
  if (links == nullptr) return;
  // This reference is held across the recursion below, so this node's links must not move while
  // its children obtain theirs.
  CC5SpecObject*& result = plain ? links->plainResult : links->result;
  m_onPath = true;
  ++g_resolveDepth;
  CC5SpecObject* tool = CC5MfBrpScope::GetTool(m_scope);
  const CC5MfBrpBlock* block = m_part != nullptr ? m_part->block : nullptr;
  // Besides testing the child this resolves it on demand, so its result can be read straight
  // afterwards. The depth bound refuses only unresolved children: inside the 4096th nested call a
  // finished child is still accepted, since reading it needs no further nesting.
  auto usable = [&](CC5MfBrpNode* child) {
    if (child == nullptr || child->m_onPath) return false;
    const bool done = plain ? child->m_plainResolved : child->m_resultResolved;
    if (!done && g_resolveDepth >= kMaxResolveDepth) return false;
    if (!done) child->Resolve(plain);
    return true;
  };
  if (m_kind == 0 || (m_kind == 1 && m_codeCount == 7)) {
    result = tool;
    resolved = true;
  } else if (m_kind == 1 && m_childCount >= 2) {
    // The first child in stored order whose result shares the body tag of the scope's tool wins,
    // and later children are then not visited from here. If none matches, the fallback below
    // applies.
    for (const std::int32_t id : ChildIds()) {
      CC5MfBrpNode* child = CC5MfBrpBlock::FindNodeById(block, id);
      if (!usable(child)) continue;
      CC5SpecObject* childResult = ResultOf(child, plain);
      if (CC5MfBrpScope::HasBooleanTool(m_scope) && childResult != nullptr &&
          CC5SpecObject::GetBodyTag(childResult) == CC5SpecObject::GetBodyTag(tool)) {
        result = childResult;
        resolved = true;
        break;
      }
    }
  } else if (m_childCount == 1) {
    // The stored count is tested apart from m_childCount because front() on an empty id range is
    // undefined. The id 0 is a mere filler whose lookup is ignored when nothing is stored.
    const bool stored = StoredCount(m_childCount) != 0;
    CC5MfBrpNode* child = CC5MfBrpBlock::FindNodeById(block, stored ? ChildIds().front() : 0);
    if (stored && usable(child)) {
      // A single child's result is taken as it is, even when null, with no comparison of body
      // tags.
      result = ResultOf(child, plain);
      resolved = true;
    }
  }
  // This also covers children passed over because of a cycle or the depth bound. As the flag is
  // set here too, later calls in this mode return at once and keep the scope's tool.
  if (!resolved) {
    result = tool;
    resolved = true;
  }
  --g_resolveDepth;
  m_onPath = false;
}

// Follows links from n while the result is a Boolean operation, moving to the named descendant
// each time. If n links to a Boolean operation and its descendant to another kind of tool, the
// latter is returned; a descendant with no result gives null. When there is no new descendant to
// go to, the last Boolean operation is returned.
CC5SpecObject* CC5MfBrpNode::GetResultTool(const CC5MfBrpNode* n) {
  std::set<const CC5MfBrpNode*> climbed;
  for (const CC5MfBrpNode* m = n; m != nullptr;) {
    const CC5MfBrpNodeLinks* links = m->Links();
    CC5SpecObject* r = links != nullptr ? links->result : nullptr;
    if (r == nullptr || !CC5SpecObject::IsBooleanOperation(r)) return r;
    climbed.insert(m);
    const CC5MfBrpNode* next = GetNamedDescendant(m, 0);
    if (next == nullptr || next == m || climbed.count(next) != 0) return r;
    m = next;
  }
  return nullptr;
}

bool CC5MfBrpNode::GetResultMeshColor(const CC5MfBrpNode* n, int rgb[3]) {
  CC5SpecObject* tool = GetResultTool(n);
  return tool != nullptr && CC5SpecObject::GetMeshColor(tool, rgb, true);
}

bool CC5MfBrpNode::GetResultMeshTransparency(const CC5MfBrpNode* n, int* value) {
  CC5SpecObject* tool = GetResultTool(n);
  return tool != nullptr && CC5SpecObject::GetMeshTransparency(tool, value, true);
}

// ---- mesh owners ----

void CC5MfBrpNode::ResolveMeshOwner(CC5MfBrpNode* n) {
  // Nothing here recurses: the owners of the children and this node's result are read as they
  // stand, so both have to be settled before the node is handled. An owner already set is kept.
  if (n == nullptr || n->m_kind == 0 || GetMeshOwner(n) != nullptr) return;
  const CC5MfBrpNodeLinks* links = n->Links();
  CC5SpecObject* result = links != nullptr ? links->result : nullptr;
  if (n->m_kind == 1 && n->m_codeCount == 7 && CC5SpecObject::HasProperty(result, "VPMesh")) return;
  if (n->m_childCount == 1) {
    if (const CC5MfBrpNode* child = GetChild(n, 0)) {
      // The child's owner is copied even when null; the node's own result is not tried in that
      // case.
      SetMeshOwner(n, GetMeshOwner(child));
      return;
    }
  }
  if (n->m_childCount == 0) {
    SetMeshOwner(n, result);
    return;
  }
  // The first stored child with an owner decides: owners null, A, B give A. The node's own result
  // serves only if no child has one.
  for (int i = 0; i < GetStoredChildCount(n); ++i) {
    const CC5MfBrpNode* child = GetChild(n, i);
    if (CC5SpecObject* owner = GetMeshOwner(child)) {
      SetMeshOwner(n, owner);
      return;
    }
  }
  SetMeshOwner(n, result);
}

bool CC5MfBrpNode::GetMeshOwnerColor(const CC5MfBrpNode* n, int rgb[3]) {
  const CC5SpecObject* owner = GetMeshOwner(n);
  return owner != nullptr && CC5SpecObject::GetMeshColor(owner, rgb, false);
}

// ---- passes ----

void CC5MfBrpBlock::CollectSolidBodies(CC5MfBrpBlock* b, const V5FileContext* part, const void* document) {
  if (b == nullptr) return;
  // BuildFeatureMaps reads body tags through this pointer later, so the context has to outlive
  // that pass.
  b->m_geometry = part;
  const int groups = CgmGetRootRecordCount(part);
  for (int i = 0; i < groups; ++i) {
    const int group = CgmGetRootRecord(i, part);
    if (CgmGetRecord(group, part) == nullptr || CgmGetGroupKind(group, part) != 4) continue;
    const bool seen = CgmIsSeeBodyElement(group, CgmGetRecordTag(group, part), part, document) != 0;
    for (int j = 0; j < CgmGetChildCount(group, part); ++j) {
      const int solid = CgmGetChildIndex(part, group, j);
      if (solid < 0 || CgmGetRecordType(solid, part) != kCgmTypeSolid) continue;
      for (int k = 0; k < CgmGetChildCount(solid, part); ++k) {
        const int body = CgmGetChildIndex(part, solid, k);
        if (body < 0) continue;
        // Bodies are appended without clearing, so a second call would add to the first. Tags go
        // only to m_seeBodyTags for groups that pass the see test, hence positions in the two
        // lists need not correspond.
        b->m_bodies.push_back(body);
        if (seen) b->m_seeBodyTags.push_back(static_cast<std::int32_t>(CgmGetFirstGrandchildTag(body, part)));
      }
    }
  }
}

void CC5MfBrpBlock::AddScopeFeatures(CC5MfBrpBlock* b) {
  if (b == nullptr || b->m_part.features == nullptr) return;
  for (CC5MfBrpScope& scope : b->m_scopes) {
    CC5SpecObject* feature = CC5MfBrpScope::GetFeature(&scope);
    if (feature == nullptr) continue;
    CC5SpecMechanicalTool* tool = CC5SpecBlock::FindTool(b->m_part.features, CC5SpecObject::GetBodyTag(feature));
    // Asking for the list first keeps a feature the tool already lists from being added again.
    if (tool != nullptr && CC5SpecMechanicalTool::FindFeatureList(tool, CC5SpecObject::GetTag(feature)) == nullptr)
      CC5SpecMechanicalTool::AddFeature(tool, feature);
  }
}

void CC5MfBrpBlock::LinkScopeTools(CC5MfBrpBlock* b) {
  if (b == nullptr || b->m_part.features == nullptr) return;
  for (CC5MfBrpScope& scope : b->m_scopes) {
    const CC5SpecFtrList* list = CC5SpecBlock::FindFeatureList(b->m_part.features, scope.m_featureTag);
    // A scope whose feature has no list keeps the tool it had.
    if (list != nullptr) CC5MfBrpScope::SetTool(&scope, CC5SpecFtrList::GetTool(list));
  }
  // This has to follow the whole loop: resolving reads the scopes' tools, and a resolved node is
  // not computed again.
  ResolveNodeResults(b);
}

void CC5MfBrpBlock::ResolveNodeResults(CC5MfBrpBlock* b) {
  if (b == nullptr || b->m_part.features == nullptr) return;
  for (CC5MfBrpNode& node : b->m_nodes) {
    // Nodes already reached through a parent return at once, so the order of m_nodes need not put
    // children first.
    CC5MfBrpNode::ResolveResultTool(&node);
    CC5MfBrpNode::ResolvePlainResultTool(&node);
  }
}

void CC5MfBrpBlock::BuildFeatureMaps(CC5MfBrpBlock* b) {
  if (b == nullptr || b->m_part.features == nullptr) return;
  CC5SpecBlock* features = b->m_part.features;
  for (const int body : b->m_bodies) {
    const auto tag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(body, b->m_geometry));
    // Among bodies with the same tag, the first one that gets a map keeps it.
    if (b->m_featureMaps.count(tag) != 0) continue;
    CC5MfBrpScope* s = FindScopeByCellTag(b, tag);
    if (s == nullptr) continue;
    CC5SpecObject* f = CC5SpecBlock::GetFeatureById(features, s->m_featureTag);
    if (f == nullptr) continue;
    CC5SpecMechanicalTool* tool = CC5SpecBlock::FindTool(features, CC5SpecObject::GetBodyTag(f));
    CC5SpecFtrList* list = nullptr;
    if (tool != nullptr) {
      // The tool's own list is preferred, then one found anywhere in the block; only if both fail
      // is the feature added and looked up again.
      list = CC5SpecMechanicalTool::FindFeatureList(tool, s->m_featureTag);
      if (list == nullptr) list = CC5SpecBlock::FindFeatureList(features, s->m_featureTag);
      if (list == nullptr) {
        CC5SpecMechanicalTool::AddFeature(tool, f);
        list = CC5SpecMechanicalTool::FindFeatureList(tool, s->m_featureTag);
      }
    }
    // The map is made even when list is null. The block owns it, and FindFeatureMap hands out a
    // plain pointer that is valid only while the entry exists.
    b->m_featureMaps[tag] = std::make_unique<CC5MfBrpMap>(body, s, list, b->m_geometry);
  }
}

namespace {

// Depth first over second operands; a tool met again on the way down (an
// operand cycle) is linked but not entered a second time.
void AddOperandTools(CC5SpecBlock* features, CC5SpecMechanicalTool* t, std::set<CC5SpecMechanicalTool*>& onPath) {
  // The visited mark means finished, while onPath holds the tools still being walked. If A has
  // operand B and B has operand A, the second entry into A returns here, then A is linked to B and
  // B to A.
  if (t == nullptr || CC5SpecMechanicalTool::IsVisited(t) || !onPath.insert(t).second) return;
  for (int i = 0; i < CC5SpecMechanicalTool::GetFeatureListCount(t); ++i) {
    const CC5SpecFtrList* list = CC5SpecMechanicalTool::GetFeatureListAt(t, i);
    if (!CC5SpecFtrList::IsBooleanOperation(list)) continue;
    const CC5SpecObject* operand = CC5SpecFtrList::GetSecondOperand(list);
    if (operand == nullptr) continue;
    CC5SpecMechanicalTool* u = CC5SpecBlock::FindTool(features, CC5SpecObject::GetBodyTag(operand));
    if (u == t || u == nullptr) continue;
    // Entering u before linking it means its own operand tools are in place by then, except where
    // a cycle leads back to a tool still on the path.
    AddOperandTools(features, u, onPath);
    CC5SpecMechanicalTool::AddOperandTool(t, u);
  }
  CC5SpecMechanicalTool::SetVisited(t);
  onPath.erase(t);
}

}  // namespace

void CC5MfBrpBlock::CollectOperandTools(CC5MfBrpBlock* b) {
  if (b == nullptr || b->m_part.features == nullptr) return;
  // One set serves all the walks, because each call erases the tool it inserted.
  std::set<CC5SpecMechanicalTool*> onPath;
  for (int i = 0; i < CC5SpecBlock::GetToolCount(b->m_part.features); ++i) {
    CC5SpecMechanicalTool* t = CC5SpecBlock::GetTool(b->m_part.features, i);
    if (!CC5SpecMechanicalTool::IsVisited(t)) AddOperandTools(b->m_part.features, t, onPath);
  }
}

int CC5MfBrpBlock::GetBody(const CC5MfBrpBlock* b, int i) {
  if (b == nullptr || i < 0 || static_cast<std::size_t>(i) >= b->m_bodies.size()) return -1;
  return b->m_bodies[static_cast<std::size_t>(i)];
}

CC5MfBrpMap* CC5MfBrpBlock::FindFeatureMap(const CC5MfBrpBlock* b, std::int32_t bodyTag) {
  if (b == nullptr) return nullptr;
  const auto it = b->m_featureMaps.find(bodyTag);
  return it != b->m_featureMaps.end() ? it->second.get() : nullptr;
}

void CC5MfBrpBlock::GetCellMeshColor(const CC5MfBrpBlock* b, std::int32_t cell, std::int32_t bodyTag, int rgb[3],
                                     int* flag) {
  // With no map for the body tag, rgb and flag are left untouched, so the caller has to set them
  // beforehand.
  if (const CC5MfBrpMap* map = FindFeatureMap(b, bodyTag)) CC5MfBrpMap::GetCellMeshColor(map, cell, rgb, flag);
}

void CC5MfBrpBlock::GetCellMeshTransparency(const CC5MfBrpBlock* b, std::int32_t cell, std::int32_t bodyTag, int* value,
                                            int* flag) {
  if (const CC5MfBrpMap* map = FindFeatureMap(b, bodyTag)) CC5MfBrpMap::GetCellMeshTransparency(map, cell, value, flag);
}
