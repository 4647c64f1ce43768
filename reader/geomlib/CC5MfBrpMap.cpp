/*
 * Walks a body record down through skins, faces, loops and edges and keeps, by tag, which faces
 * and edges belong together; separately, it turns a scope's nodes into a sorted table from cell
 * tag to node, so that mesh colour and transparency can be asked for by cell. A map starts without
 * bodies and gets them one AddBody at a time, each walked at once in the body's constructor. The
 * cell table is built once, in the map's constructor. Records are addressed by table index during
 * the walk, but the adjacency is stored by record tag.
 */
#include "reader/geomlib/CC5MfBrpMap.h"

#include <algorithm>

#include "reader/file/CgmBodyTag.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"

namespace {

constexpr CgmRecordType kFace = 512;
constexpr CgmRecordType kLoop = 521;
constexpr CgmRecordType kEdge = 511;

// Calls f with the index of every child of the record that has the type.
template <typename F>
void ForChildren(const V5FileContext* c, int index, CgmRecordType type, F f) {
  const int n = CgmGetChildCount(index, c);
  for (int k = 0; k < n; ++k) {
    // A negative child index is dropped before its type is asked for, so f gets valid-looking
    // indices of one type only.
    const int child = CgmGetChildIndex(c, index, k);
    if (child >= 0 && CgmGetRecordType(child, c) == type) f(child);
  }
}

// Null means the key is absent, which differs from a key with an empty list. The pointer leads
// into the map and lasts as long as the entry does.
const std::vector<std::int32_t>* Find(const std::map<std::int32_t, std::vector<std::int32_t>>& m, std::int32_t key) {
  const auto it = m.find(key);
  return it != m.end() ? &it->second : nullptr;
}

void Append(const std::map<std::int32_t, std::vector<std::int32_t>>& m, std::int32_t key,
            std::vector<std::int32_t>& out) {
  if (const auto* list = Find(m, key)) out.insert(out.end(), list->begin(), list->end());
}

}  // namespace

CC5MfBrpBody::CC5MfBrpBody(int body, const V5FileContext* part) : m_part(part), m_body(body) {
  m_bodyTag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(body, part));
  if (body < 0 || part == nullptr || CgmGetRecord(body, part) == nullptr) return;
  ForChildren(part, body, kCgmTypeSkin, [&](int skin) {
    ForChildren(part, skin, kFace, [&](int face) {
      const auto faceTag = static_cast<std::int32_t>(CgmGetRecordTag(face, part));
      std::vector<std::int32_t> faceEdges;
      ForChildren(part, face, kLoop, [&](int loop) {
        ForChildren(part, loop, kEdge, [&](int edge) {
          const auto edgeTag = static_cast<std::int32_t>(CgmGetRecordTag(edge, part));
          // The face is added once per use of the edge, so an edge that one face runs along twice,
          // such as the seam of a cylinder, gives {10, 10} for face 10.
          m_edgeFaces[edgeTag].push_back(faceTag);
          faceEdges.push_back(edgeTag);
          m_edges.push_back(edgeTag);
        });
      });
      m_faces.push_back(faceTag);
      m_faceEdges[faceTag] = std::move(faceEdges);
    });
  });
  // Has to wait for the whole walk: the second face of an edge may be visited long after the
  // first.
  BuildAdjacency();
}

// A neighbour sharing two edges with a face is listed twice; every face with
// an edge gets a list, possibly empty.
void CC5MfBrpBody::BuildAdjacency() {
  for (const std::int32_t f : m_faces) {
    const auto* edges = Find(m_faceEdges, f);
    if (edges == nullptr) continue;
    // With faces 10 and 11 on edge 7, m_edgeFaces[7] is {10, 11}: the pass for 10 appends 11 and
    // the pass for 11 appends 10.
    for (const std::int32_t e : *edges) {
      std::vector<std::int32_t>& adjacent = m_adjacentFaces[f];
      const auto* faces = Find(m_edgeFaces, e);
      if (faces == nullptr) continue;
      for (const std::int32_t g : *faces)
        if (g != f) adjacent.push_back(g);
    }
  }
}

void CC5MfBrpBody::GetEdgeFaces(const CC5MfBrpBody* b, std::int32_t edge, std::vector<std::int32_t>& out) {
  if (b != nullptr) Append(b->m_edgeFaces, edge, out);
}

void CC5MfBrpBody::GetFaceEdges(const CC5MfBrpBody* b, std::int32_t face, std::vector<std::int32_t>& out) {
  if (b != nullptr) Append(b->m_faceEdges, face, out);
}

void CC5MfBrpBody::GetAdjacentFaces(const CC5MfBrpBody* b, std::int32_t face, std::vector<std::int32_t>& out) {
  if (b != nullptr) Append(b->m_adjacentFaces, face, out);
}

CC5MfBrpMap::CC5MfBrpMap(int /*body*/, CC5MfBrpScope* scope, CC5SpecFtrList* /*list*/, const V5FileContext* part)
    : m_part(part), m_scope(scope) {
  const int n = CC5MfBrpScope::GetNodeIdCount(scope);
  for (int i = 0; i < n; ++i)
    if (const CC5MfBrpNode* node = CC5MfBrpScope::GetNode(scope, i))
      for (const CC5MfBrep_GUUID& c : node->Cells()) m_cellNodes.emplace_back(c.cellTag, node);
  // Equal tags keep the scope's order, so the first entry of a tag is its first node.
  std::stable_sort(m_cellNodes.begin(), m_cellNodes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Works only on the sorted list, where equal tags are neighbours. Cells (5, A), (3, B), (5, C)
  // sort to (3, B), (5, A), (5, C) and end as (3, B), (5, A).
  m_cellNodes.erase(std::unique(m_cellNodes.begin(), m_cellNodes.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    m_cellNodes.end());
}

void CC5MfBrpMap::AddBody(CC5MfBrpMap* m, int body) {
  if (m == nullptr || body < 0) return;
  // Both lists grow together, so index i means the same body in either.
  m->m_bodies.push_back(body);
  m->m_brpBodies.push_back(std::make_unique<CC5MfBrpBody>(body, m->m_part));
}

CC5MfBrpBody* CC5MfBrpMap::GetBrpBody(const CC5MfBrpMap* m, int i) {
  if (m == nullptr || i < 0 || static_cast<std::size_t>(i) >= m->m_brpBodies.size()) return nullptr;
  return m->m_brpBodies[static_cast<std::size_t>(i)].get();
}

CC5MfBrpBody* CC5MfBrpMap::FindBrpBody(const CC5MfBrpMap* m, int record) {
  if (m == nullptr || record < 1) return nullptr;
  // The tag is taken the same way as in the body's constructor, so a match goes by tag and not by
  // record index.
  const auto tag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(record, m->m_part));
  for (const auto& b : m->m_brpBodies)
    if (CC5MfBrpBody::GetBodyTag(b.get()) == tag) return b.get();
  return nullptr;
}

const CC5MfBrpNode* CC5MfBrpMap::FindCellNode(std::int32_t cell) const {
  // The search stops at the first tag not below the cell, which may be a larger one: with tags 3
  // and 5, cell 4 lands on 5, and the equality test turns that into null.
  const auto it = std::lower_bound(m_cellNodes.begin(), m_cellNodes.end(), cell,
                                   [](const auto& entry, std::int32_t tag) { return entry.first < tag; });
  return it != m_cellNodes.end() && it->first == cell ? it->second : nullptr;
}

// True says only that a node carries the cell; whether it had a colour is in the flag. The flag is
// cleared before the lookup, so an unknown cell leaves it at 0, while a null map leaves it
// untouched.
bool CC5MfBrpMap::GetCellMeshColor(const CC5MfBrpMap* m, std::int32_t cell, int rgb[3], int* flag) {
  if (m == nullptr) return false;
  if (flag != nullptr) *flag = 0;
  const CC5MfBrpNode* node = m->FindCellNode(cell);
  if (node == nullptr) return false;
  const bool found = CC5MfBrpNode::GetResultMeshColor(node, rgb);
  if (flag != nullptr) *flag = found ? 1 : 0;
  return true;
}

// Keeps the same split between return value and flag as GetCellMeshColor.
bool CC5MfBrpMap::GetCellMeshTransparency(const CC5MfBrpMap* m, std::int32_t cell, int* value, int* flag) {
  if (m == nullptr) return false;
  if (flag != nullptr) *flag = 0;
  const CC5MfBrpNode* node = m->FindCellNode(cell);
  if (node == nullptr) return false;
  const bool found = CC5MfBrpNode::GetResultMeshTransparency(node, value);
  if (flag != nullptr) *flag = found ? 1 : 0;
  return true;
}

void CC5MfBrpMap::ResolveMeshOwners(CC5MfBrpMap* m, CC5SpecMechanicalTool* tool, int /*word*/) {
  if (m == nullptr || m->m_scope == nullptr || tool == nullptr) return;
  const int n = CC5MfBrpScope::GetNodeIdCount(m->m_scope);
  // Goes over the scope's nodes and not over m_cellNodes, so nodes without cells are reached too.
  for (int i = 0; i < n; ++i) {
    CC5MfBrpNode* node = CC5MfBrpScope::GetNode(m->m_scope, i);
    if (node == nullptr) continue;
    // The lookup of the result in the tool's lists answers nothing that is used.
    CC5SpecMechanicalTool::FindFeatureList(tool, CC5SpecObject::GetTag(CC5MfBrpNode::GetResultTool(node)));
    CC5MfBrpNode::ResolveMeshOwner(node);
  }
}
