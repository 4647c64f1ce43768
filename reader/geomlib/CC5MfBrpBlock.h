// The B-rep map of a part: scopes (one per feature result) and nodes (mapped
// cells and their child nodes), read from the part's "CATMFBRP" stream, with
// lookups by scope id, node id, cell tag and feature tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/document/IdTable.h"
#include "core/util/CC5LargeArray.h"
#include "reader/geomlib/CC5MfBrpIndex.h"

#include "catv5/reader/CC5Object.h"

struct V5FileContext;

class CC5BrpGraph;
class CC5MfBrpBlock;
class CC5MfBrpNode;
class CC5MfBrpMap;
class CC5MfBrpStream;
class CC5SpecBlock;
class CC5SpecObject;

// A node's result tools and mesh owner, set by the linking passes.
struct CC5MfBrpNodeLinks {
  CC5SpecObject* result = nullptr;
  CC5SpecObject* plainResult = nullptr;
  CC5SpecObject* meshOwner = nullptr;
};

// One stored cell reference of a scope or node.
struct CC5MfBrep_GUUID {
  std::int16_t kind = 0;
  std::int32_t cellTag = -1;
};

// A run of entries in one of the block's shared lists.
struct CC5MfBrpRun {
  std::uint32_t begin = 0;
  std::uint32_t size = 0;
};

// What a scope or node reads through: the map's stream, its block and the
// part's feature block (null when the part has none).
struct CC5MfBrpPart {
  CC5MfBrpStream* stream = nullptr;
  CC5MfBrpBlock* block = nullptr;
  CC5SpecBlock* features = nullptr;
};

class CC5MfBrpScope final : public CC5Object {
public:
  // Reads its record from the part's stream.
  explicit CC5MfBrpScope(const CC5MfBrpPart* part);
  ~CC5MfBrpScope() override = default;

  static std::int32_t GetScopeId(const CC5MfBrpScope* s) { return s->m_scopeId; }
  static std::int32_t GetFeatureTag(const CC5MfBrpScope* s) { return s->m_featureTag; }
  static CC5SpecObject* GetFeature(const CC5MfBrpScope* s) { return s != nullptr ? s->m_feature : nullptr; }
  static CC5SpecObject* GetTool(const CC5MfBrpScope* s) { return s != nullptr ? s->m_tool : nullptr; }
  static void SetTool(CC5MfBrpScope* s, CC5SpecObject* tool) {
    if (s != nullptr && tool != nullptr) s->m_tool = tool;
  }
  static bool HasBooleanTool(const CC5MfBrpScope* s);
  static int GetNodeCount(const CC5MfBrpScope* s) { return s != nullptr ? static_cast<int>(s->Nodes().size()) : 0; }
  static CC5MfBrpNode* GetNode(const CC5MfBrpScope* s, int index);
  static int GetNodeIdCount(const CC5MfBrpScope* s) { return s != nullptr ? s->m_nodeIdCount : 0; }
  // 0 outside the list.
  static std::int32_t GetNodeId(const CC5MfBrpScope* s, int index);
  static int HasNodeId(const CC5MfBrpScope* s, std::int32_t id);
  static int GetMemberNodeCount(const CC5MfBrpScope* s) {
    return s != nullptr ? static_cast<int>(s->Members().size()) : 0;
  }
  static CC5MfBrpNode* GetMemberNode(const CC5MfBrpScope* s, int index);
  static std::int32_t GetFirstCellTag(const CC5MfBrpScope* s) {
    return s != nullptr && s->m_cells.size != 0 ? s->Cells().front().cellTag : 0;
  }
  static int GetCellCount(const CC5MfBrpScope* s) { return s->m_cellCount; }
  static int GetStoredCellCount(const CC5MfBrpScope* s) { return s != nullptr ? static_cast<int>(s->m_cells.size) : 0; }
  // 0 outside the stored entries.
  static std::int32_t GetCellTag(const CC5MfBrpScope* s, int index);
  static std::int32_t GetFirstCellTagOrNone(const CC5MfBrpScope* s) {
    return s != nullptr && s->m_cells.size != 0 ? s->Cells().front().cellTag : -1;
  }
  static int HasCellTag(const CC5MfBrpScope* s, std::int32_t tag);
  static int GetFlagByte(const CC5MfBrpScope* s) { return s->m_flag; }
  static CC5MfBrpNode* FindNodeByCellTag(const CC5MfBrpScope* s, std::int32_t tag);
  // The first of the scope's listed nodes whose first cell tag is the tag;
  // null when none. Both lookups share an index over every scope, built on
  // the first call of either.
  static CC5MfBrpNode* FindFirstListedNodeByCellTag(const CC5MfBrpScope* s, std::int32_t tag);
  static std::uint32_t GetRecordOffset(const CC5MfBrpScope* s) { return s != nullptr ? s->m_recordOffset : 0; }
  static std::uint32_t GetRecordLength(const CC5MfBrpScope* s) { return s != nullptr ? s->m_recordLength : 0; }

private:
  friend class CC5MfBrpBlock;
  void Read();
  // The scope's lists, runs of the block's shared lists.
  std::span<const std::int32_t> NodeIds() const;
  std::span<const CC5MfBrep_GUUID> Cells() const;
  // Node positions in the block's node list, -1 for a listed id without a
  // node; both empty until the map is linked.
  std::span<const std::int32_t> Nodes() const;
  std::span<const std::int32_t> Members() const;
  // The scope's position in its block's scope list.
  std::size_t Position() const;
  // The listed nodes whose first cell tag is the tag, in list order.
  std::span<const std::pair<std::int32_t, CC5MfBrpNode*>> ListedByCellTag(std::int32_t tag) const;

  const CC5MfBrpPart* m_part;
  std::int16_t m_fieldA = 0;
  std::int32_t m_scopeId = 0;
  std::int32_t m_fieldB = 0;
  std::uint8_t m_fieldC = 0;
  std::int32_t m_fieldD = 0;
  std::int32_t m_fieldE = 0;
  std::int16_t m_fieldF = 0;
  std::int32_t m_featureTag = 0;
  std::int8_t m_flag = -1;
  std::int32_t m_nodeIdCount = 0;
  CC5MfBrpRun m_nodeIds;  // the node ids, then the extra ids
  std::int16_t m_extraIdCount = 0;
  std::int16_t m_cellCount = 0;
  CC5MfBrpRun m_cells;
  std::uint32_t m_recordOffset = 0;
  std::uint32_t m_recordLength = 0;
  CC5MfBrpRun m_nodes;  // the listed nodes, of the block's listed-node list
  CC5MfBrpRun m_byCellTag;  // the listed nodes by first cell tag, read order within a tag
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_tool = nullptr;
};

class CC5MfBrpNode final : public CC5Object {
public:
  // Reads its record from the part's stream and finds its scope.
  explicit CC5MfBrpNode(const CC5MfBrpPart* part);
  ~CC5MfBrpNode() override = default;

  static std::int32_t GetNodeId(const CC5MfBrpNode* n) { return n->m_nodeId; }
  static std::int32_t GetScopeId(const CC5MfBrpNode* n) {
    return n != nullptr ? n->m_scopeId : static_cast<std::int32_t>(0x80000001u);
  }
  static CC5MfBrpScope* GetScope(const CC5MfBrpNode* n) { return n != nullptr ? n->m_scope : nullptr; }
  static std::int32_t GetScopeFeatureTag(const CC5MfBrpNode* n) {
    return n != nullptr && n->m_scope != nullptr ? n->m_scope->GetFeatureTag(n->m_scope) : -1;
  }
  static int GetKind(const CC5MfBrpNode* n) { return n != nullptr ? n->m_kind : -1; }
  static int GetChildCount(const CC5MfBrpNode* n) { return n != nullptr ? n->m_childCount : -1; }
  static int GetStoredChildCount(const CC5MfBrpNode* n) { return n != nullptr ? n->StoredCount(n->m_childCount) : 0; }
  static std::int32_t GetChildId(const CC5MfBrpNode* n, int index);
  // The node with the index-th child id; null outside the list or when absent.
  static CC5MfBrpNode* GetChild(const CC5MfBrpNode* n, int index);
  static int GetNameLength(const CC5MfBrpNode* n) { return n != nullptr ? n->m_nameLength : -1; }
  // 0 outside the stored name.
  static unsigned char GetNameChar(const CC5MfBrpNode* n, int index);
  // A new malloc'ed zero-terminated copy of the name (the caller frees it); null when empty.
  static char* GetName(const CC5MfBrpNode* n);
  static int GetCodeCount(const CC5MfBrpNode* n) { return n != nullptr ? n->m_codeCount : -1; }
  static unsigned char GetCodeByte(const CC5MfBrpNode* n, int index);
  static int GetFlagByte(const CC5MfBrpNode* n) { return n->m_flag; }
  static int GetFirstLinkId(const CC5MfBrpNode* n, std::int32_t* id);
  static std::int32_t GetFirstCellTag(const CC5MfBrpNode* n);
  static int GetCellCount(const CC5MfBrpNode* n) { return n->m_cellCount; }
  static int HasCellTag(const CC5MfBrpNode* n, std::int32_t tag);
  // The named nodes reached from the node, itself first when named, depth
  // first in child order; each a run of the block's one list. Null -> 0.
  static int GetNamedDescendantCount(const CC5MfBrpNode* n);
  static CC5MfBrpNode* GetNamedDescendant(const CC5MfBrpNode* n, int index);
  static CC5SpecObject* GetScopeTool(const CC5MfBrpNode* n) {
    return n != nullptr ? CC5MfBrpScope::GetTool(n->m_scope) : nullptr;
  }
  static CC5SpecObject* GetFirstNamedDescendantTool(const CC5MfBrpNode* n);
  static std::uint32_t GetRecordOffset(const CC5MfBrpNode* n);
  static std::uint32_t GetRecordLength(const CC5MfBrpNode* n);
  // The body or set the node's cell ends up in, resolved once through the
  // children (each node entered once per walk, so child cycles end).
  static void ResolveResultTool(CC5MfBrpNode* n);
  static void ResolvePlainResultTool(CC5MfBrpNode* n);
  // The result tool, climbing through first named descendants while it is a
  // boolean operation; the climb ends when the node does not change or comes
  // back to one climbed before. Null -> 0.
  static CC5SpecObject* GetResultTool(const CC5MfBrpNode* n);
  static CC5SpecObject* GetPlainResultTool(const CC5MfBrpNode* n);
  static bool IsResultResolved(const CC5MfBrpNode* n) { return n != nullptr && n->m_resultResolved; }
  static bool IsPlainResultResolved(const CC5MfBrpNode* n) { return n != nullptr && n->m_plainResolved; }
  // The result tool's mesh colour, trying its owners; false without a result tool.
  static bool GetResultMeshColor(const CC5MfBrpNode* n, int rgb[3]);
  static bool GetResultMeshTransparency(const CC5MfBrpNode* n, int* value);
  // The object whose mesh attributes the node's cell takes, from the node's
  // children or its result tool; only a feature map's ResolveMeshOwners sets it.
  static void ResolveMeshOwner(CC5MfBrpNode* n);
  static CC5SpecObject* GetMeshOwner(const CC5MfBrpNode* n);
  // A null owner is not stored.
  static void SetMeshOwner(CC5MfBrpNode* n, CC5SpecObject* owner);
  // The mesh owner's own mesh colour (no climb to its owners); false without one.
  static bool GetMeshOwnerColor(const CC5MfBrpNode* n, int rgb[3]);

private:
  friend class CC5MfBrpBlock;
  friend class CC5MfBrpMap;
  void Read();
  void Resolve(bool plain);
  // The node's lists, runs of the block's shared lists: the child ids and
  // then the link ids in one, the name and then the code bytes in another.
  std::span<const std::int32_t> ChildIds() const;
  std::span<const unsigned char> Name() const;
  std::span<const unsigned char> Codes() const;
  std::span<const std::int32_t> LinkIds() const;
  std::span<const CC5MfBrep_GUUID> Cells() const;
  // How many entries a file-given count stored (none for a negative one).
  static int StoredCount(std::int16_t count) { return count > 0 ? count : 0; }
  // The node's position in its block's node list; -1 for a node outside it.
  std::ptrdiff_t Index() const;
  // What the linking passes set, kept by the block beside the node records;
  // null before any pass set something.
  const CC5MfBrpNodeLinks* Links() const;
  CC5MfBrpNodeLinks* MutableLinks();

  // One cache line: a map holds millions of nodes, and what only the linking
  // passes, the named-descendant walks or the record queries use is kept in
  // the block's arrays indexed by node.
  const CC5MfBrpPart* m_part;
  CC5MfBrpScope* m_scope = nullptr;
  std::uint32_t m_idsBegin = 0;
  std::uint32_t m_bytesBegin = 0;
  std::uint32_t m_cellsBegin = 0;
  std::int32_t m_nodeId = 0;
  std::int32_t m_scopeId = 0;
  std::int16_t m_fieldA = 0;
  std::int16_t m_childCount = 0;
  std::int16_t m_nameLength = 0;
  std::int16_t m_codeCount = 0;
  std::int16_t m_linkCount = 0;
  std::int16_t m_cellCount = 0;
  std::uint16_t m_storedCells = 0;
  std::uint8_t m_kind = 0;
  std::uint8_t m_flag = 0;
  bool m_resultResolved = false;
  bool m_plainResolved = false;
  bool m_onPath = false;  // set while a resolve walk is inside the node
};

class CC5MfBrpBlock : public CC5Object {
public:
  CC5MfBrpBlock();
  ~CC5MfBrpBlock() override;
  CC5MfBrpBlock(const CC5MfBrpBlock&) = delete;
  CC5MfBrpBlock& operator=(const CC5MfBrpBlock&) = delete;

  // The stream the block reads (attached by the caller) and the part's
  // feature block (null when the part has none).
  static void SetSources(CC5MfBrpBlock* b, CC5MfBrpStream* stream, CC5SpecBlock* features);
  static void SetOwnerLevel(CC5MfBrpBlock* b, int level) {
    if (b != nullptr) b->m_ownerLevel = level;
  }
  static int GetOwnerLevel(const CC5MfBrpBlock* b) { return b != nullptr ? b->m_ownerLevel : -1; }
  static int GetReadState(const CC5MfBrpBlock* b) { return b != nullptr ? b->m_readState : 0; }
  static std::uint8_t GetVersion(const CC5MfBrpBlock* b) { return b != nullptr ? b->m_version : 0; }
  // Reads the attached stream once: 1 when read, 0 when the block was read
  // before, has no stream or the part no feature block (nothing read, state 2).
  // A stream that passes its end throws CC5Exception*; what was read stays.
  static int Read(CC5MfBrpBlock* b);
  // The attribute graph after the nodes: always made for version 10; for
  // versions 12, 13 and 15 when bytes follow the nodes. Null otherwise.
  static CC5BrpGraph* GetBrpGraph(const CC5MfBrpBlock* b) { return b != nullptr ? b->m_graph.get() : nullptr; }
  static int GetScopeCount(const CC5MfBrpBlock* b) { return b != nullptr ? static_cast<int>(b->m_scopes.size()) : 0; }
  static CC5MfBrpScope* GetScope(const CC5MfBrpBlock* b, int index);
  static int GetNodeCount(const CC5MfBrpBlock* b) { return b != nullptr ? static_cast<int>(b->m_nodes.size()) : 0; }
  static CC5MfBrpNode* GetNode(const CC5MfBrpBlock* b, int index);
  static CC5MfBrpScope* FindScopeById(const CC5MfBrpBlock* b, const std::int32_t& id);
  static CC5MfBrpNode* FindNodeById(const CC5MfBrpBlock* b, std::int32_t id);
  static CC5MfBrpNode* FindNodeByCellTag(const CC5MfBrpBlock* b, const std::int32_t& tag);
  static int CountScopesByFeatureTag(const CC5MfBrpBlock* b, std::int32_t tag);
  static CC5MfBrpScope* GetScopeByFeatureTag(const CC5MfBrpBlock* b, std::int32_t tag, int index, bool useIndex);
  static int CountScopesByCellTag(const CC5MfBrpBlock* b, std::int32_t tag);
  static CC5MfBrpScope* FindScopeByCellTag(const CC5MfBrpBlock* b, std::int32_t tag);
  static CC5MfBrpScope* GetScopeByCellTag(const CC5MfBrpBlock* b, std::int32_t tag, int index);
  static std::int32_t GetFeatureTagForCell(const CC5MfBrpBlock* b, std::int32_t tag);
  static std::int32_t GetNodeFeatureTagForCell(const CC5MfBrpBlock* b, std::int32_t tag);
  static int CollectLinkedFeatures(CC5MfBrpBlock* b, std::int32_t tag);
  // 0 when no list is stored for the tag or the index lies outside it.
  static std::int32_t GetLinkedFeature(CC5MfBrpBlock* b, std::int32_t featureTag, int index);
  static int GetLinkedFeatureCount(CC5MfBrpBlock* b, std::int32_t featureTag);
  static CC5SpecBlock* GetFeatureBlock(const CC5MfBrpBlock* b) { return b != nullptr ? b->m_part.features : nullptr; }
  static CC5MfBrpStream* GetStream(const CC5MfBrpBlock* b) { return b != nullptr ? b->m_part.stream : nullptr; }

  // The linking passes, run in this order once the map is read; each does
  // nothing for a null block, and 2 to 5 nothing without a feature block.
  // 1: the bodies (type 513 records) of the solids (525) of the part's solid
  // groups, and the tags of those in see-body groups.
  static void CollectSolidBodies(CC5MfBrpBlock* b, const V5FileContext* part, const void* document);
  // 2: scope features registered with their bodies' tools.
  static void AddScopeFeatures(CC5MfBrpBlock* b);
  // 3: scope tools from the feature lists, then every node's results.
  static void LinkScopeTools(CC5MfBrpBlock* b);
  static void ResolveNodeResults(CC5MfBrpBlock* b);
  // 4: one feature map per collected body whose tag names a scope's cell.
  static void BuildFeatureMaps(CC5MfBrpBlock* b);
  // 5: the second-operand tools of every tool's boolean features.
  static void CollectOperandTools(CC5MfBrpBlock* b);
  static int GetBodyCount(const CC5MfBrpBlock* b) { return b != nullptr ? static_cast<int>(b->m_bodies.size()) : 0; }
  // Record index of the i-th collected body; -1 outside.
  static int GetBody(const CC5MfBrpBlock* b, int i);
  static int GetSeeBodyTagCount(const CC5MfBrpBlock* b) { return b != nullptr ? static_cast<int>(b->m_seeBodyTags.size()) : 0; }
  static int GetFeatureMapCount(const CC5MfBrpBlock* b) { return b != nullptr ? static_cast<int>(b->m_featureMaps.size()) : 0; }
  // 0 when absent or for a null block.
  static CC5MfBrpMap* FindFeatureMap(const CC5MfBrpBlock* b, std::int32_t bodyTag);
  // Through the body's feature map; outputs unchanged without one.
  static void GetCellMeshColor(const CC5MfBrpBlock* b, std::int32_t cell, std::int32_t bodyTag, int rgb[3], int* flag);
  static void GetCellMeshTransparency(const CC5MfBrpBlock* b, std::int32_t cell, std::int32_t bodyTag, int* value,
                                      int* flag);
  // A face's colour and transparency as the faces ask them: the cell
  // queries above with the face tag; found is 1 when a value was written.
  static void GetFaceColor(const CC5MfBrpBlock* b, std::int32_t faceTag, std::int32_t bodyTag, int rgb[3], int* found) {
    GetCellMeshColor(b, faceTag, bodyTag, rgb, found);
  }
  static void GetFaceTransparency(const CC5MfBrpBlock* b, std::int32_t faceTag, std::int32_t bodyTag, int* value,
                                  int* found) {
    GetCellMeshTransparency(b, faceTag, bodyTag, value, found);
  }

private:
  friend class CC5MfBrpNode;
  friend class CC5MfBrpScope;
  // Scopes sharing a key (feature tag or first cell tag) in read order: the
  // index gives a key's first scope; next and count are indexed by scope.
  struct ScopeChains {
    CC5MfBrpIndex first;
    CC5LargeVector<std::int32_t> next;   // the next scope with the key, -1 after the last
    CC5LargeVector<std::int32_t> count;  // at a key's first scope, how many scopes share it
  };
  void ChainScopes(ScopeChains& chains, const CC5LargeVector<std::int32_t>& keys);
  // The keys of the scopes or nodes read so far, gathered by the records'
  // reads, so that the indexes are built from compact lists and not from the
  // records: ids, first cell tags and feature tags (scopes) or scope positions
  // (nodes), with the least and greatest id and first cell tag.
  struct RecordKeys {
    CC5LargeVector<std::int32_t> id;
    CC5LargeVector<std::int32_t> cell;
    CC5LargeVector<std::int32_t> other;
    std::int64_t idLow = INT64_MAX, idHigh = INT64_MIN;
    std::int64_t cellLow = INT64_MAX, cellHigh = INT64_MIN;
    void Reserve(std::size_t n);
    void Add(std::int32_t idKey, std::int32_t cellKey, std::int32_t otherKey);
  };
  static int CountOf(const ScopeChains& chains, std::int32_t key);
  CC5MfBrpScope* NthOf(const ScopeChains& chains, std::int32_t key, int index) const;
  void ReadRecords();
  // The graph after the nodes of a version 12, 13 or 15 map; never throws.
  void ReadTrailingGraph();
  void IndexScopes();
  void IndexNodes();
  void LinkPass();
  bool IsNamed(const CC5MfBrpNode* n) const;
  void CollectNamedDescendants();
  void IndexListedNodes();

  CC5MfBrpPart m_part;
  std::int32_t m_scopeCount = 0;
  std::int32_t m_nodeCount = 0;
  std::int32_t m_ownerLevel = -1;
  std::uint8_t m_version = 0;
  // Scopes and nodes in read order, each list one array reserved for its
  // count (capped by the bytes left); nothing keeps their addresses until
  // both lists are read.
  CC5LargeVector<CC5MfBrpScope> m_scopes;
  CC5LargeVector<CC5MfBrpNode> m_nodes;
  // The lists of every scope and node, each a run of one of these.
  CC5LargeVector<std::int32_t> m_ids;
  CC5LargeVector<unsigned char> m_bytes;
  CC5LargeVector<CC5MfBrep_GUUID> m_cellList;
  // Every scope's listed nodes (the listed ids until the map is linked), and
  // its member nodes, scope after scope; scope i's members are the run from
  // m_memberStarts[i] to m_memberStarts[i + 1], which the linking lays out.
  CC5LargeVector<std::int32_t> m_listedNodes;
  CC5LargeVector<std::int32_t> m_memberNodes;
  CC5LargeVector<std::uint32_t> m_memberStarts;
  // Each node's scope position, from the read until the linking pass.
  CC5LargeVector<std::int32_t> m_nodeScopes;
  // What the scope or node records being read add their keys to.
  RecordKeys m_keys;
  CC5LargeVector<std::pair<std::int32_t, CC5MfBrpNode*>> m_cellNodeList;
  bool m_cellIndexed = false;
  // Every node's named descendants, a run per node (see CollectNamedDescendants).
  CC5LargeVector<CC5MfBrpNode*> m_named;
  CC5LargeVector<CC5MfBrpRun> m_namedRuns;
  std::size_t m_namedNodeCount = 0;
  // Per node: where its record starts (then where the last one ends), and
  // what the linking passes set (allocated by the first pass that sets one).
  CC5LargeVector<std::uint32_t> m_nodeStarts;
  CC5LargeVector<CC5MfBrpNodeLinks> m_nodeLinks;
  // Lookups by id and by first cell tag: open-addressed, as a map holds up to
  // millions of nodes.
  CC5MfBrpIndex m_scopeMap;
  CC5MfBrpIndex m_nodeMap;
  CC5MfBrpIndex m_nodeByCellTag;
  ScopeChains m_scopesByFeatureTag;
  ScopeChains m_scopesByCellTag;
  std::vector<std::int32_t> m_linkedScratch;
  std::map<std::int32_t, std::vector<std::int32_t>> m_linkedFeatures;
  std::int32_t m_readState = 0;
  std::unique_ptr<CC5BrpGraph> m_graph;
  const V5FileContext* m_geometry = nullptr;
  std::vector<int> m_bodies;
  std::vector<std::int32_t> m_seeBodyTags;
  std::map<std::int32_t, std::unique_ptr<CC5MfBrpMap>> m_featureMaps;
};

inline std::ptrdiff_t CC5MfBrpNode::Index() const {
  if (m_part == nullptr || m_part->block == nullptr) return -1;
  const CC5LargeVector<CC5MfBrpNode>& nodes = m_part->block->m_nodes;
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  const auto base = reinterpret_cast<std::uintptr_t>(nodes.data());
  if (self < base || self - base >= nodes.size() * sizeof(CC5MfBrpNode)) return -1;
  return static_cast<std::ptrdiff_t>((self - base) / sizeof(CC5MfBrpNode));
}

inline std::size_t CC5MfBrpScope::Position() const {
  return static_cast<std::size_t>(this - m_part->block->m_scopes.data());
}

inline std::span<const std::int32_t> CC5MfBrpScope::Nodes() const {
  const CC5MfBrpBlock* block = m_part != nullptr ? m_part->block : nullptr;
  if (block == nullptr || block->m_memberStarts.empty()) return {};
  return std::span<const std::int32_t>(block->m_listedNodes.data() + m_nodes.begin, m_nodes.size);
}

inline std::span<const std::int32_t> CC5MfBrpScope::Members() const {
  const CC5MfBrpBlock* block = m_part != nullptr ? m_part->block : nullptr;
  if (block == nullptr || block->m_memberStarts.empty()) return {};
  const std::size_t at = Position();
  const std::uint32_t begin = block->m_memberStarts[at];
  return std::span<const std::int32_t>(block->m_memberNodes.data() + begin, block->m_memberStarts[at + 1] - begin);
}

inline std::int32_t CC5MfBrpNode::GetFirstCellTag(const CC5MfBrpNode* n) {
  if (n == nullptr) return -1;
  return n->m_storedCells == 0 ? 0 : n->m_part->block->m_cellList[n->m_cellsBegin].cellTag;
}
