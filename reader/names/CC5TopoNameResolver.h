// Persistent topological names: a stored name (tag + text, in its readable,
// coded or letter-coded form) read into one token list, and B-rep map nodes
// written as name texts in the same notation so that the two compare.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CC5Entity;
class CC5MfBrpNode;
class CC5MfBrpScope;
class CC5PartInside;
class CC5PersistentIDInside;
class CUtCharBuffer;

class CC5TopoNameResolver {
public:
  // Reads the stored name: 4 tag bytes, then a zero-terminated text; nothing
  // for a null name.
  CC5TopoNameResolver(const unsigned char* name, CC5PartInside* part, bool tagIsFeature, int mode);
  // The same over a buffer of `size` bytes: nothing is read past it (a text
  // without its zero byte ends at the buffer's end).
  CC5TopoNameResolver(const unsigned char* name, std::size_t size, CC5PartInside* part, bool tagIsFeature,
                      int mode);
  // Empty: no token, tag 0.
  explicit CC5TopoNameResolver(CC5PartInside* part);
  ~CC5TopoNameResolver();
  CC5TopoNameResolver(const CC5TopoNameResolver&) = delete;
  CC5TopoNameResolver& operator=(const CC5TopoNameResolver&) = delete;

  void SetFeatureTag(std::int32_t tag) { m_featureTag = tag; }
  std::int32_t GetFeatureTag() const { return m_featureTag; }
  // The stored name's tag (its first 4 bytes, little-endian); 0 when none.
  std::int32_t GetNameTag() const { return m_nameTag; }
  void AddName(const char* text);
  int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
  // Null outside the list.
  const char* GetToken(int index) const;

  // The plain name text of a node, appended to text.
  void AppendNodeText(const CC5MfBrpNode* node, CUtCharBuffer* text);
  // The node text with repeated nodes written as "#" references; 1, or -1 for
  // a null node (or a single-child group whose child gives -1).
  int GetNodeName(const CC5MfBrpNode* node, CUtCharBuffer* text, std::string* scratch);
  static bool SharesTerm(const char* a, const char* b);
  // A new malloc'ed text without references; the caller frees it.
  static void ExpandReferences(const char* text, char** result);

  // The number sequence of a node, appended to nodeNumbers.
  void ResolveNode(const CC5MfBrpNode* node);
  // Copies nodeNumbers (malloc'ed, the caller frees it) when not empty;
  // otherwise leaves both outputs unchanged.
  void GetResolvedIds(int* count, std::int32_t** ids) const;
  // Fills the identifier from the node; -1 for a null node.
  int GetPersistentID(const CC5MfBrpNode* node, CC5PersistentIDInside* id);

  // Writes every node of the scope as a name text ("2" + the node's text, with
  // references when asked) keyed to the node's first cell tag, both ways.
  void BuildNodeTexts(const CC5MfBrpScope* scope, bool references);
  // The text of the first node text with that cell; empty when none. Fills
  // the texts from the scope first when none are held.
  void GetCellText(const CC5MfBrpScope* scope, std::int32_t cellTag, std::string* text);
  // The number of node texts equal to the text (0 for an empty text).
  void CountCellsWithText(const CC5MfBrpScope* scope, const char* text, int* count);

  // Stores, in key order, the cell of each node text holding "*" and the
  // fragment into the next free face slot; at most 10 slots (count stops at 10).
  void FillFaceSlots(int* count, const char* fragment);
  // The face of a filled slot (0 to 9) from the part's feature context; face
  // unchanged for an empty or invalid slot.
  void GetFaceInSlot(int slot, CC5Entity** face);

  // Resolution of the tokens added with AddName for the feature set with
  // SetFeatureTag, in the last scope registered under that feature.
  void Resolve();
  // 1 with the number of resolved cells in count when there is one, else 0.
  int GetResolvedCount(int* count) const;
  // The index-th resolved cell tag; 0 outside the list.
  std::int32_t GetResolvedId(int index) const;
  // The entity of the index-th resolved cell: faces, edges and composite
  // segments are the feature context's, points are new (the caller deletes
  // them). 0 for a bad index or missing vertex records, else 1.
  int GetResolvedEntity(int index, std::int32_t* recordTag, CC5Entity** entity);
  // 1 face, 2 edge, 3 vertex, 4 direct; 0 before a resolution.
  int GetNameKind() const { return m_nameKind; }
  // The feature tag that a stored name's tag stands for; 0 when none.
  std::int32_t MapNameTag(std::int32_t tag);
  // True when the faces around the entity's same-named region, taken as a
  // cycle, carry the texts of tokens 3 onward in that order.
  bool IsOrientedIncluded(CC5Entity** entity);
  // The record tags of the edges of a face's loops, in loop order (kept per
  // resolver); empty for a face the feature context does not know.
  const std::vector<std::int32_t>& GetFaceEdgeTags(std::int32_t faceTag);
  // Appends to common every element of a equal to an element of b (once per
  // equal pair); true when common is not empty.
  static bool IntersectTags(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b,
                            std::vector<std::int32_t>* common);

  // Letter decoding: character pairs 'A'+nibble, high first, ending at the
  // text's end, at "!" or at a character below 'A'.
  static std::string DecodeLetters(std::string_view text);

private:
  void Parse(const unsigned char* name, std::size_t size);
  void Tokenize(std::string_view text);
  void ParseCodedName(std::string_view text);
  void ParseSubNames();
  void ConvertSubNameRecords(int k);
  void ConvertElementE(const std::string& record, CUtCharBuffer* text);
  void ConvertElementS(const std::string& record, CUtCharBuffer* text);
  bool ReadElementHead(const std::string& record, char* type);
  bool ReadInt(const std::string& record, std::int32_t* value);
  void CloseElements(CUtCharBuffer* text);
  // The children as a group writes them: kind-0 children, kind-1 children of a
  // new scope feature tag, then groups expanded until none is left.
  static std::vector<const CC5MfBrpNode*> CollectGroup(const CC5MfBrpNode* node);
  void AppendText(const CC5MfBrpNode* node, CUtCharBuffer* text, int depth);
  int WriteNamed(const CC5MfBrpNode* node, CUtCharBuffer* text, int depth);
  void AppendNumbers(const CC5MfBrpNode* node, int depth);
  int FillIdentifier(const CC5MfBrpNode* node, CC5PersistentIDInside* id, int depth);

  void ResolveStored();
  void RunResolution(int mode);
  bool IsDirectName();
  void ResolveDirect(int mode);
  void FindCellsByText(const std::string& text, std::vector<std::int32_t>* cells, bool keepReferences);
  void CountGroups();
  void MatchGroupItems();
  void ResolveByNeighbours();
  void ResolveByContext();
  void CollectResults();
  void ReleaseGroups();
  bool ShareEdge(std::int32_t a, std::int32_t b);
  bool IsAdjacentToItems(std::int32_t cell, std::size_t m, std::size_t g);
  // The candidate cells of item k of group g, in insertion order.
  std::vector<std::int32_t> Candidates(std::size_t g, int k) const;
  // The tags of a record's children 1 and 2; false when a child or the record
  // is missing.
  bool VertexTagsOfRecord(int record, std::int32_t* first, std::int32_t* second) const;
  CC5MfBrpScope* LastScopeOfFeature(std::int32_t featureTag) const;

  CC5PartInside* m_part = nullptr;
  bool m_tagIsFeature = true;
  int m_mode = 0;
  std::int32_t m_nameTag = 0;
  std::vector<std::string> m_tokens;
  std::int32_t m_featureTag = 0;
  std::int32_t m_faceSlots[10] = {};
  std::vector<std::string> m_codedSubNames;
  std::multimap<int, std::string> m_subNameItems;
  std::vector<std::string> m_recordItems;
  std::vector<std::int32_t> m_endOffsets;
  std::vector<std::int32_t> m_nodeNumbers;
  std::int32_t m_readOffset = 0;
  // The node texts of a scope both ways; a resolver of a part shares them
  // with the part's other resolvers of that scope until it adds its own.
  struct NodeTexts {
    std::multimap<std::string, std::int32_t> cellsByText;
    std::multimap<std::int32_t, std::string> textByCell;
  };
  std::shared_ptr<NodeTexts> m_texts = std::make_shared<NodeTexts>();
  void WriteNodeTexts(const CC5MfBrpScope* scope, bool references, NodeTexts* texts);
  // GetNodeName's working tables: node id -> reference written, and the
  // number of "(" written so far.
  std::map<std::int32_t, std::string> m_references;
  int m_openCount = 0;

  // Resolution: the cells found, the name kind, and per token group its
  // candidates (item index -> cell), the items that matched and its cells.
  std::vector<std::int32_t> m_resolvedIds;
  int m_nameKind = 0;
  std::size_t m_groupCount = 0;
  std::vector<std::multimap<int, std::int32_t>> m_groupCandidates;
  std::vector<std::vector<int>> m_groupItems;
  std::vector<std::vector<std::int32_t>> m_groupResults;
  std::map<std::int32_t, std::vector<std::int32_t>> m_faceEdges;
};
