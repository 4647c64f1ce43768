// The feature map of one body of a part's B-rep map, and the face adjacency of
// a body: which edges bound each face, which faces use each edge and which
// faces touch each face. Bodies are geometry records (type 513) of the part's
// record table; their skins, faces, loops and edges are found through the
// records' child lists by type.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "catv5/reader/CC5Object.h"

struct V5FileContext;
class CC5MfBrpNode;
class CC5MfBrpScope;
class CC5SpecFtrList;
class CC5SpecMechanicalTool;

class CC5MfBrpBody : public CC5Object {
public:
  // The default form: no body, body tag -1.
  CC5MfBrpBody() = default;
  // Walks the body record (an index of the context's table; below 0 leaves
  // everything empty) and builds its adjacency.
  CC5MfBrpBody(int body, const V5FileContext* part);
  ~CC5MfBrpBody() override = default;

  // 0x80000001 for null.
  static std::int32_t GetBodyTag(const CC5MfBrpBody* b) {
    return b != nullptr ? b->m_bodyTag : static_cast<std::int32_t>(0x80000001u);
  }
  static int GetBody(const CC5MfBrpBody* b) { return b != nullptr ? b->m_body : -1; }
  // Append to the caller's list; nothing for an unknown tag or a null body.
  static void GetEdgeFaces(const CC5MfBrpBody* b, std::int32_t edge, std::vector<std::int32_t>& out);
  static void GetFaceEdges(const CC5MfBrpBody* b, std::int32_t face, std::vector<std::int32_t>& out);
  static void GetAdjacentFaces(const CC5MfBrpBody* b, std::int32_t face, std::vector<std::int32_t>& out);
  // Faces and loop edges in visiting order (an edge once per use).
  static const std::vector<std::int32_t>* GetFaces(const CC5MfBrpBody* b) { return b != nullptr ? &b->m_faces : nullptr; }
  static const std::vector<std::int32_t>* GetEdges(const CC5MfBrpBody* b) { return b != nullptr ? &b->m_edges : nullptr; }
  // Distinct edges (the edge-face map's size).
  static int GetDistinctEdgeCount(const CC5MfBrpBody* b) {
    return b != nullptr ? static_cast<int>(b->m_edgeFaces.size()) : 0;
  }

private:
  void BuildAdjacency();

  const V5FileContext* m_part = nullptr;
  int m_body = -1;
  std::map<std::int32_t, std::vector<std::int32_t>> m_edgeFaces;
  std::vector<std::int32_t> m_faces;
  std::vector<std::int32_t> m_edges;
  std::map<std::int32_t, std::vector<std::int32_t>> m_faceEdges;
  std::map<std::int32_t, std::vector<std::int32_t>> m_adjacentFaces;
  std::int32_t m_bodyTag = -1;
};

class CC5MfBrpMap : public CC5Object {
public:
  // Keeps the part and the scope; the body and the feature list are not kept.
  CC5MfBrpMap(int body, CC5MfBrpScope* scope, CC5SpecFtrList* list, const V5FileContext* part);
  ~CC5MfBrpMap() override = default;

  static CC5MfBrpScope* GetScope(const CC5MfBrpMap* m) { return m != nullptr ? m->m_scope : nullptr; }
  // Appends the body record and a B-rep body built from it; nothing for a
  // null map or a body below 0.
  static void AddBody(CC5MfBrpMap* m, int body);
  static int GetBodyCount(const CC5MfBrpMap* m) { return m != nullptr ? static_cast<int>(m->m_bodies.size()) : 0; }
  static CC5MfBrpBody* GetBrpBody(const CC5MfBrpMap* m, int i);
  // The first B-rep body whose tag is the record's first grandchild tag; null
  // for a null map, an index below 1 or no match.
  static CC5MfBrpBody* FindBrpBody(const CC5MfBrpMap* m, int record);
  // Colour of the cell through its node's result tool: false for a null map
  // or no resolved node of the scope carrying the cell; else true with the
  // flag set to the node's answer.
  static bool GetCellMeshColor(const CC5MfBrpMap* m, std::int32_t cell, int rgb[3], int* flag);
  static bool GetCellMeshTransparency(const CC5MfBrpMap* m, std::int32_t cell, int* value, int* flag);
  // Gives each resolved node of the scope its mesh owner; nothing for a null
  // map, no scope or a null tool. The word is not used.
  static void ResolveMeshOwners(CC5MfBrpMap* m, CC5SpecMechanicalTool* tool, int word);

private:
  // The first non-null resolved node of the scope that carries the cell.
  const CC5MfBrpNode* FindCellNode(std::int32_t cell) const;

  const V5FileContext* m_part = nullptr;
  CC5MfBrpScope* m_scope = nullptr;
  // Every cell tag of the scope's resolved nodes with the first node carrying
  // it, sorted by tag: a face's node is found without a walk over the nodes.
  std::vector<std::pair<std::int32_t, const CC5MfBrpNode*>> m_cellNodes;
  std::vector<int> m_bodies;
  std::vector<std::unique_ptr<CC5MfBrpBody>> m_brpBodies;
};
