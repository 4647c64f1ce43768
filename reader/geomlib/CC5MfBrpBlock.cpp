#include "reader/geomlib/CC5MfBrpBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

// Reads `count` 32-bit ints in stream order onto the end of `out`; a negative
// count reads none. Ints that all lie in the stream are taken at once; else
// they are appended as they are read, so a count larger than the stream
// allocates no more than the bytes that exist.
template <typename List>
void ReadInts(CC5MfBrpStream* s, std::int64_t count, List& out) {
  if (count <= 0) return;
  const std::size_t at = out.size();
  if (static_cast<std::uint64_t>(count) * 4 <= s->GetSize() - s->GetOffset()) {
    out.resize(at + static_cast<std::size_t>(count));
    if (s->ReadIntsWithin(out.data() + at, static_cast<std::uint32_t>(count))) return;
    out.resize(at);
  }
  for (std::int64_t i = 0; i < count; ++i) out.push_back(s->ReadInt());
}

template <typename T, typename A>
CC5MfBrpRun RunFrom(const std::vector<T, A>& list, std::size_t begin) {
  return CC5MfBrpRun{static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(list.size() - begin)};
}

template <typename T, typename A>
std::span<const T> SpanOf(const std::vector<T, A>& list, CC5MfBrpRun run) {
  return std::span<const T>(list.data() + run.begin, run.size);
}

// The fewest bytes a scope and a node record take: the fields every version
// and owner level reads.
constexpr std::uint32_t kMinScopeBytes = 29;
constexpr std::uint32_t kMinNodeBytes = 23;

// Room for a file-given count of records, no more than the bytes left hold.
std::size_t CappedCount(std::int32_t count, const CC5MfBrpStream* s, std::uint32_t minBytes) {
  if (count <= 0) return 0;
  const std::uint32_t left = s->GetSize() - s->GetOffset();
  return std::min(static_cast<std::size_t>(count), static_cast<std::size_t>(left / minBytes));
}

// The node at a position of a scope's list; null outside it or for an absent node.
CC5MfBrpNode* NodeAtOrNull(const CC5MfBrpBlock* b, std::span<const std::int32_t> list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return CC5MfBrpBlock::GetNode(b, list[static_cast<std::size_t>(index)]);
}

}  // namespace

// ---- scope ----

// Inline (as the other per-record helpers here): called once per record,
// millions of times, and through the PLT otherwise.
inline void CC5MfBrpScope::Read() {
  if (m_part == nullptr || m_part->features == nullptr || m_part->stream == nullptr) return;
  CC5MfBrpStream* s = m_part->stream;
  const int version = CC5MfBrpBlock::GetVersion(m_part->block);
  const int level = CC5MfBrpBlock::GetOwnerLevel(m_part->block);
  m_fieldA = s->ReadShort();
  m_scopeId = s->ReadInt();
  m_fieldB = s->ReadInt();
  m_fieldC = s->ReadUChar();
  m_fieldD = s->ReadInt();
  m_fieldE = s->ReadInt();
  m_fieldF = s->ReadShort();
  m_featureTag = s->ReadRawInt();
  m_feature = CC5SpecBlock::GetFeatureById(m_part->features, m_featureTag);
  if (version >= 10) m_flag = static_cast<std::int8_t>(s->ReadUChar());
  if (level < 20)
    m_nodeIdCount = static_cast<std::uint16_t>(s->ReadShort());
  else
    m_nodeIdCount = s->ReadInt();
  CC5MfBrpBlock* block = m_part->block;
  const std::size_t ids = block->m_ids.size();
  ReadInts(s, m_nodeIdCount, block->m_ids);
  if (version >= 10) {
    m_extraIdCount = s->ReadShort();
    ReadInts(s, m_extraIdCount, block->m_ids);
  }
  m_nodeIds = RunFrom(block->m_ids, ids);
  // The listed ids, which the linking turns into node positions.
  const std::size_t listed = std::min(static_cast<std::size_t>(m_nodeIds.size),
                                      static_cast<std::size_t>(std::max(0, m_nodeIdCount)));
  const std::size_t listBegin = block->m_listedNodes.size();
  block->m_listedNodes.insert(block->m_listedNodes.end(), block->m_ids.begin() + static_cast<std::ptrdiff_t>(ids),
                              block->m_ids.begin() + static_cast<std::ptrdiff_t>(ids + listed));
  m_nodes = RunFrom(block->m_listedNodes, listBegin);
  m_cellCount = s->ReadShort();
  const std::size_t cells = block->m_cellList.size();
  for (int i = 0; i < m_cellCount; ++i) {
    CC5MfBrep_GUUID cell;
    cell.kind = s->ReadShort();
    if (cell.kind == 0) continue;
    cell.cellTag = s->ReadRawInt();
    block->m_cellList.push_back(cell);
  }
  m_cells = RunFrom(block->m_cellList, cells);
  if (level >= 20) {
    const std::int16_t n = s->ReadShort();
    for (int i = 0; i < n; ++i) s->ReadInt();
  }
  if (level >= 21) s->ReadInt();
  block->m_keys.Add(m_scopeId, m_cells.size != 0 ? block->m_cellList[m_cells.begin].cellTag : 0, m_featureTag);
}

CC5MfBrpScope::CC5MfBrpScope(const CC5MfBrpPart* part) : m_part(part) { Read(); }

std::span<const std::int32_t> CC5MfBrpScope::NodeIds() const { return SpanOf(m_part->block->m_ids, m_nodeIds); }
std::span<const CC5MfBrep_GUUID> CC5MfBrpScope::Cells() const { return SpanOf(m_part->block->m_cellList, m_cells); }

bool CC5MfBrpScope::HasBooleanTool(const CC5MfBrpScope* s) {
  return s != nullptr && s->m_tool != nullptr && CC5SpecObject::IsBooleanOperation(s->m_tool);
}

CC5MfBrpNode* CC5MfBrpScope::GetNode(const CC5MfBrpScope* s, int index) {
  return s != nullptr ? NodeAtOrNull(s->m_part->block, s->Nodes(), index) : nullptr;
}

std::int32_t CC5MfBrpScope::GetNodeId(const CC5MfBrpScope* s, int index) {
  if (s == nullptr || index < 0 || static_cast<std::size_t>(index) >= s->m_nodeIds.size) return 0;
  return s->NodeIds()[static_cast<std::size_t>(index)];
}

int CC5MfBrpScope::HasNodeId(const CC5MfBrpScope* s, std::int32_t id) {
  if (s == nullptr) return -1;
  const std::span<const std::int32_t> ids = s->NodeIds();
  const std::size_t n = std::min(ids.size(), static_cast<std::size_t>(std::max(0, s->m_nodeIdCount)));
  for (std::size_t i = 0; i < n; ++i)
    if (ids[i] == id) return 0;
  return -1;
}

CC5MfBrpNode* CC5MfBrpScope::GetMemberNode(const CC5MfBrpScope* s, int index) {
  return s != nullptr ? NodeAtOrNull(s->m_part->block, s->Members(), index) : nullptr;
}

std::int32_t CC5MfBrpScope::GetCellTag(const CC5MfBrpScope* s, int index) {
  if (s == nullptr || index < 0 || static_cast<std::size_t>(index) >= s->m_cells.size) return 0;
  return s->Cells()[static_cast<std::size_t>(index)].cellTag;
}

int CC5MfBrpScope::HasCellTag(const CC5MfBrpScope* s, std::int32_t tag) {
  if (s == nullptr) return -1;
  for (const CC5MfBrep_GUUID& c : s->Cells())
    if (c.cellTag == tag) return 0;
  return -1;
}

std::span<const std::pair<std::int32_t, CC5MfBrpNode*>> CC5MfBrpScope::ListedByCellTag(std::int32_t tag) const {
  if (m_part == nullptr || m_part->block == nullptr) return {};
  CC5MfBrpBlock* block = m_part->block;
  if (!block->m_cellIndexed) block->IndexListedNodes();
  const std::span<const std::pair<std::int32_t, CC5MfBrpNode*>> index = SpanOf(block->m_cellNodeList, m_byCellTag);
  const auto [first, last] = std::equal_range(
      index.begin(), index.end(), std::pair<std::int32_t, CC5MfBrpNode*>(tag, nullptr),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  return {first, last};
}

CC5MfBrpNode* CC5MfBrpScope::FindNodeByCellTag(const CC5MfBrpScope* s, std::int32_t tag) {
  if (s == nullptr) return nullptr;
  const auto nodes = s->ListedByCellTag(tag);
  return nodes.empty() ? nullptr : nodes.back().second;
}

CC5MfBrpNode* CC5MfBrpScope::FindFirstListedNodeByCellTag(const CC5MfBrpScope* s, std::int32_t tag) {
  if (s == nullptr) return nullptr;
  const auto nodes = s->ListedByCellTag(tag);
  return nodes.empty() ? nullptr : nodes.front().second;
}

// ---- node ----

inline void CC5MfBrpNode::Read() {
  if (m_part == nullptr || m_part->stream == nullptr) return;
  CC5MfBrpStream* s = m_part->stream;
  const int version = CC5MfBrpBlock::GetVersion(m_part->block);
  const int level = CC5MfBrpBlock::GetOwnerLevel(m_part->block);
  const std::uint32_t start = s->GetOffset();
  m_fieldA = s->ReadShort();
  m_nodeId = s->ReadInt();
  const std::int32_t length = s->ReadInt();
  // The record must end after its start and inside the stream, so that every
  // node consumes bytes and a file-given count cannot re-read the same ones.
  const std::int64_t end = static_cast<std::int64_t>(s->GetOffset()) + length;
  if (end <= static_cast<std::int64_t>(start) || end > static_cast<std::int64_t>(s->GetSize()))
    CC5MfBrpStream::ThrowOverflow();
  m_scopeId = s->ReadInt();
  CC5MfBrpBlock* block = m_part->block;
  auto& ids = block->m_ids;
  auto& bytes = block->m_bytes;
  m_idsBegin = static_cast<std::uint32_t>(ids.size());
  m_bytesBegin = static_cast<std::uint32_t>(bytes.size());
  m_childCount = s->ReadShort();
  ReadInts(s, m_childCount, ids);
  m_kind = s->ReadUChar();
  m_nameLength = s->ReadShort();
  for (int i = 0; i < m_nameLength; ++i) bytes.push_back(s->ReadUChar());
  m_codeCount = s->ReadShort();
  for (int i = 0; i < m_codeCount; ++i) bytes.push_back(s->ReadUChar());
  if (version >= 10) m_flag = s->ReadUChar();
  if (version == 15) s->ReadUChar();
  if (version >= 10) {
    m_linkCount = s->ReadShort();
    ReadInts(s, m_linkCount, ids);
  }
  m_cellCount = s->ReadShort();
  auto& cells = block->m_cellList;
  const std::size_t begin = cells.size();
  m_cellsBegin = static_cast<std::uint32_t>(begin);
  for (int i = 0; i < m_cellCount; ++i) {
    CC5MfBrep_GUUID cell;
    cell.kind = s->ReadShort();
    if (cell.kind <= 0) {
      cells.push_back(cell);
      break;
    }
    cell.cellTag = s->ReadRawInt();
    cells.push_back(cell);
  }
  m_storedCells = static_cast<std::uint16_t>(cells.size() - begin);
  if (level >= 17) s->ReadUChar();
  // The block's index directly: this runs once per node of the map.
  const std::int32_t scope = block->m_scopeMap.Find(m_scopeId);
  m_scope = scope >= 0 ? &block->m_scopes[static_cast<std::size_t>(scope)] : nullptr;
  if (s->GetOffset() != static_cast<std::uint32_t>(end)) s->Seek(static_cast<std::uint32_t>(end));
  block->m_keys.Add(m_nodeId, m_storedCells != 0 ? cells[begin].cellTag : 0, scope);
}

CC5MfBrpNode::CC5MfBrpNode(const CC5MfBrpPart* part) : m_part(part) { Read(); }

std::span<const std::int32_t> CC5MfBrpNode::ChildIds() const {
  return SpanOf(m_part->block->m_ids, {m_idsBegin, static_cast<std::uint32_t>(StoredCount(m_childCount))});
}
std::span<const unsigned char> CC5MfBrpNode::Name() const {
  return SpanOf(m_part->block->m_bytes, {m_bytesBegin, static_cast<std::uint32_t>(StoredCount(m_nameLength))});
}
std::span<const unsigned char> CC5MfBrpNode::Codes() const {
  const auto at = m_bytesBegin + static_cast<std::uint32_t>(StoredCount(m_nameLength));
  return SpanOf(m_part->block->m_bytes, {at, static_cast<std::uint32_t>(StoredCount(m_codeCount))});
}
std::span<const std::int32_t> CC5MfBrpNode::LinkIds() const {
  const auto at = m_idsBegin + static_cast<std::uint32_t>(StoredCount(m_childCount));
  return SpanOf(m_part->block->m_ids, {at, static_cast<std::uint32_t>(StoredCount(m_linkCount))});
}
std::span<const CC5MfBrep_GUUID> CC5MfBrpNode::Cells() const {
  return SpanOf(m_part->block->m_cellList, {m_cellsBegin, m_storedCells});
}

const CC5MfBrpNodeLinks* CC5MfBrpNode::Links() const {
  const std::ptrdiff_t at = Index();
  if (at < 0 || static_cast<std::size_t>(at) >= m_part->block->m_nodeLinks.size()) return nullptr;
  return &m_part->block->m_nodeLinks[static_cast<std::size_t>(at)];
}

CC5MfBrpNodeLinks* CC5MfBrpNode::MutableLinks() {
  const std::ptrdiff_t at = Index();
  if (at < 0) return nullptr;
  CC5MfBrpBlock* block = m_part->block;
  if (block->m_nodeLinks.size() < block->m_nodes.size()) block->m_nodeLinks.resize(block->m_nodes.size());
  return &block->m_nodeLinks[static_cast<std::size_t>(at)];
}

CC5SpecObject* CC5MfBrpNode::GetPlainResultTool(const CC5MfBrpNode* n) {
  const CC5MfBrpNodeLinks* links = n != nullptr ? n->Links() : nullptr;
  return links != nullptr ? links->plainResult : nullptr;
}

CC5SpecObject* CC5MfBrpNode::GetMeshOwner(const CC5MfBrpNode* n) {
  const CC5MfBrpNodeLinks* links = n != nullptr ? n->Links() : nullptr;
  return links != nullptr ? links->meshOwner : nullptr;
}

void CC5MfBrpNode::SetMeshOwner(CC5MfBrpNode* n, CC5SpecObject* owner) {
  if (n == nullptr || owner == nullptr) return;
  if (CC5MfBrpNodeLinks* links = n->MutableLinks()) links->meshOwner = owner;
}

int CC5MfBrpNode::GetNamedDescendantCount(const CC5MfBrpNode* n) {
  const std::ptrdiff_t at = n != nullptr ? n->Index() : -1;
  if (at < 0 || static_cast<std::size_t>(at) >= n->m_part->block->m_namedRuns.size()) return 0;
  return static_cast<int>(n->m_part->block->m_namedRuns[static_cast<std::size_t>(at)].size);
}

std::uint32_t CC5MfBrpNode::GetRecordOffset(const CC5MfBrpNode* n) {
  const std::ptrdiff_t at = n != nullptr ? n->Index() : -1;
  return at >= 0 ? n->m_part->block->m_nodeStarts[static_cast<std::size_t>(at)] : 0;
}

// Records follow each other, so a record ends where the next one starts.
std::uint32_t CC5MfBrpNode::GetRecordLength(const CC5MfBrpNode* n) {
  const std::ptrdiff_t at = n != nullptr ? n->Index() : -1;
  if (at < 0) return 0;
  const CC5LargeVector<std::uint32_t>& starts = n->m_part->block->m_nodeStarts;
  return starts[static_cast<std::size_t>(at) + 1] - starts[static_cast<std::size_t>(at)];
}

std::int32_t CC5MfBrpNode::GetChildId(const CC5MfBrpNode* n, int index) {
  if (n == nullptr || index < 0 || index >= StoredCount(n->m_childCount)) return 0;
  return n->ChildIds()[static_cast<std::size_t>(index)];
}

CC5MfBrpNode* CC5MfBrpNode::GetChild(const CC5MfBrpNode* n, int index) {
  if (n == nullptr || index < 0 || index >= StoredCount(n->m_childCount)) return nullptr;
  return CC5MfBrpBlock::FindNodeById(n->m_part->block, n->ChildIds()[static_cast<std::size_t>(index)]);
}

unsigned char CC5MfBrpNode::GetNameChar(const CC5MfBrpNode* n, int index) {
  if (n == nullptr || index < 0 || index >= StoredCount(n->m_nameLength)) return 0;
  return n->Name()[static_cast<std::size_t>(index)];
}

char* CC5MfBrpNode::GetName(const CC5MfBrpNode* n) {
  if (n == nullptr || StoredCount(n->m_nameLength) == 0) return nullptr;
  const std::span<const unsigned char> name = n->Name();
  char* copy = static_cast<char*>(std::malloc(name.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, name.data(), name.size());
  copy[name.size()] = '\0';
  return copy;
}

unsigned char CC5MfBrpNode::GetCodeByte(const CC5MfBrpNode* n, int index) {
  if (n == nullptr || index < 0 || index >= StoredCount(n->m_codeCount)) return 0;
  return n->Codes()[static_cast<std::size_t>(index)];
}

int CC5MfBrpNode::GetFirstLinkId(const CC5MfBrpNode* n, std::int32_t* id) {
  if (n == nullptr || id == nullptr) return 0;
  *id = StoredCount(n->m_linkCount) == 0 ? 0 : n->LinkIds().front();
  return 0;
}

int CC5MfBrpNode::HasCellTag(const CC5MfBrpNode* n, std::int32_t tag) {
  if (n == nullptr) return -1;
  for (const CC5MfBrep_GUUID& c : n->Cells())
    if (c.cellTag == tag) return 0;
  return -1;
}

CC5MfBrpNode* CC5MfBrpNode::GetNamedDescendant(const CC5MfBrpNode* n, int index) {
  if (n == nullptr || index < 0 || index >= GetNamedDescendantCount(n)) return nullptr;
  const CC5MfBrpBlock* block = n->m_part->block;
  return block->m_named[block->m_namedRuns[static_cast<std::size_t>(n->Index())].begin + static_cast<std::size_t>(index)];
}

CC5SpecObject* CC5MfBrpNode::GetFirstNamedDescendantTool(const CC5MfBrpNode* n) {
  const CC5MfBrpNode* d = GetNamedDescendant(n, 0);
  return d != nullptr ? CC5MfBrpScope::GetTool(d->m_scope) : nullptr;
}

// ---- block ----

CC5MfBrpBlock::CC5MfBrpBlock() { m_part.block = this; }

CC5MfBrpBlock::~CC5MfBrpBlock() = default;

void CC5MfBrpBlock::SetSources(CC5MfBrpBlock* b, CC5MfBrpStream* stream, CC5SpecBlock* features) {
  if (b == nullptr) return;
  b->m_part.stream = stream;
  b->m_part.features = features;
}

int CC5MfBrpBlock::Read(CC5MfBrpBlock* b) {
  if (b == nullptr || b->m_readState != 0) return 0;
  // Without a feature block scope records take no bytes and every later count
  // would come from the wrong place: such a map is not read.
  if (b->m_part.stream == nullptr || b->m_part.features == nullptr) {
    b->m_readState = 2;
    return 0;
  }
  b->m_readState = 1;
  b->ReadRecords();
  b->LinkPass();
  b->m_readState = 2;
  if (b->m_version == 10) {
    b->m_graph = std::make_unique<CC5BrpGraph>();
    CC5MfBrpBlock* self = b;
    CC5BrpGraph::SetBlock(b->m_graph.get(), self);
    CC5BrpGraph::Read(b->m_graph.get(), b->m_part.stream);
  } else if (b->m_version == 12 || b->m_version == 13 || b->m_version == 15) {
    b->ReadTrailingGraph();
  }
  return 1;
}

// Saved maps of versions 12, 13 and 15 end with the attribute graph too, in
// the version-10 layout: a prefix length (0 in every saved map), the
// attributes, then a short count of 32-bit ids with its ids (the ids of the
// attributes no node links to: 1, or 1 to 4 from version 15). Version 15
// adds 8 bytes, zero in every saved map, which are not read. The attributes
// seen are kind 14 (id 1) and 19 to 21 (ids 2 to 4) valued "0", and kind 3,
// whose value is the decimal tag of the feature that a linking node's cells
// come from. A map that ends with its nodes has no graph; a graph that does
// not read keeps the attributes read before the fault and costs the map
// nothing else.
void CC5MfBrpBlock::ReadTrailingGraph() {
  CC5MfBrpStream* s = m_part.stream;
  if (s->GetOffset() >= s->GetSize()) return;
  m_graph = std::make_unique<CC5BrpGraph>();
  CC5MfBrpBlock* self = this;
  CC5BrpGraph::SetBlock(m_graph.get(), self);
  try {
    CC5BrpGraph::Read(m_graph.get(), s);
  } catch (CC5Exception* e) {
    delete e;
  }
}

void CC5MfBrpBlock::ReadRecords() {
  CC5MfBrpStream* s = m_part.stream;
  s->Seek(0);
  m_version = s->ReadUChar();
  s->Skip(6);
  m_scopeCount = s->ReadInt();
  m_scopes.reserve(CappedCount(m_scopeCount, s, kMinScopeBytes));
  // The lookups are built once a list is read, and also when reading stops
  // inside it, as what was read stays usable.
  m_keys.Reserve(m_scopes.capacity());
  try {
  for (std::int32_t i = 0; i < m_scopeCount; ++i) {
    const std::uint32_t before = s->GetOffset();
    CC5MfBrpScope& scope = m_scopes.emplace_back(&m_part);
    scope.m_recordOffset = before;
    scope.m_recordLength = s->GetOffset() - before;
  }
  } catch (...) {
    IndexScopes();
    throw;
  }
  IndexScopes();
  try {
  m_nodeCount = s->ReadInt();
  m_nodes.reserve(CappedCount(m_nodeCount, s, kMinNodeBytes));
  m_nodeStarts.reserve(m_nodes.capacity() + 1);
  m_nodeStarts.push_back(s->GetOffset());
  m_keys.Reserve(m_nodes.capacity());
  // Nodes usually map one cell each.
  m_cellList.reserve(m_cellList.size() + m_nodes.capacity());
  for (std::int32_t i = 0; i < m_nodeCount; ++i) {
    const CC5MfBrpNode& node = m_nodes.emplace_back(&m_part);
    m_nodeStarts.push_back(s->GetOffset());
    if (IsNamed(&node)) ++m_namedNodeCount;
  }
  } catch (...) {
    IndexNodes();
    throw;
  }
  IndexNodes();
}

void CC5MfBrpBlock::RecordKeys::Reserve(std::size_t n) {
  id.reserve(n);
  cell.reserve(n);
  other.reserve(n);
}

inline void CC5MfBrpBlock::RecordKeys::Add(std::int32_t idKey, std::int32_t cellKey, std::int32_t otherKey) {
  id.push_back(idKey);
  cell.push_back(cellKey);
  other.push_back(otherKey);
  idLow = std::min<std::int64_t>(idLow, idKey);
  idHigh = std::max<std::int64_t>(idHigh, idKey);
  cellLow = std::min<std::int64_t>(cellLow, cellKey);
  cellHigh = std::max<std::int64_t>(cellHigh, cellKey);
}

void CC5MfBrpBlock::IndexScopes() {
  const RecordKeys& keys = m_keys;
  m_scopeMap.BuildInRange(keys.id.size(), [&keys](std::size_t i) { return keys.id[i]; }, true, keys.idLow,
                          keys.idHigh);
  ChainScopes(m_scopesByCellTag, keys.cell);
  ChainScopes(m_scopesByFeatureTag, keys.other);
  m_keys = RecordKeys{};
}

// Tag 0 is not chained.
void CC5MfBrpBlock::ChainScopes(ScopeChains& chains, const CC5LargeVector<std::int32_t>& keys) {
  const std::size_t n = keys.size();
  chains.first.Build(n, [&keys](std::size_t i) { return keys[i]; }, false, [](std::int32_t key) { return key == 0; });
  chains.next.assign(n, -1);
  chains.count.assign(n, 0);
  // The last scope of each chain so far, kept at the chain's first scope.
  CC5LargeVector<std::int32_t> last(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t key = keys[i];
    if (key == 0) continue;
    const auto head = static_cast<std::size_t>(chains.first.Find(key));
    const auto scope = static_cast<std::int32_t>(i);
    if (chains.count[head]++ != 0) chains.next[static_cast<std::size_t>(last[head])] = scope;
    last[head] = scope;
  }
}

int CC5MfBrpBlock::CountOf(const ScopeChains& chains, std::int32_t key) {
  const std::int32_t head = chains.first.Find(key);
  return head >= 0 ? chains.count[static_cast<std::size_t>(head)] : 0;
}

void CC5MfBrpBlock::IndexNodes() {
  const RecordKeys& keys = m_keys;
  m_nodeMap.BuildInRange(keys.id.size(), [&keys](std::size_t i) { return keys.id[i]; }, true, keys.idLow,
                         keys.idHigh);
  m_nodeByCellTag.BuildInRange(keys.cell.size(), [&keys](std::size_t i) { return keys.cell[i]; }, false,
                               keys.cellLow, keys.cellHigh);
  // The linking pass lays out the scopes' member lists from the nodes' scopes.
  m_nodeScopes.swap(m_keys.other);
  m_keys = RecordKeys{};
}

CC5MfBrpScope* CC5MfBrpBlock::NthOf(const ScopeChains& chains, std::int32_t key, int index) const {
  if (index < 0 || index >= CountOf(chains, key)) return nullptr;
  std::int32_t at = chains.first.Find(key);
  for (int i = 0; i < index && at >= 0; ++i) at = chains.next[static_cast<std::size_t>(at)];
  return at >= 0 ? const_cast<CC5MfBrpScope*>(&m_scopes[static_cast<std::size_t>(at)]) : nullptr;
}

inline bool CC5MfBrpBlock::IsNamed(const CC5MfBrpNode* n) const {
  if (n->m_nameLength > 0) return true;
  // The scope found its feature when it was read.
  const CC5SpecObject* f = n->m_scope != nullptr ? n->m_scope->m_feature
                                                 : CC5SpecBlock::GetFeatureById(m_part.features, -1);
  return f != nullptr && CC5SpecObject::GetTypeFamily(f) == 9 && CC5SpecObject::GetTypeCode(f) == 30;
}

// The named descendants of every node at once. Where the child links form a
// tree below a node (no node below it reached twice, no cycle), its named
// descendants are the named nodes of its subtree in one depth-first preorder
// over all nodes, so each node's list is a run of one shared list: linear on
// chains, where a walk per node is quadratic. A node above a node with two
// parents or above a cycle gets a walk of its own (each node entered once)
// within a budget of steps; once that is spent the remaining such nodes keep
// their run of the preorder, which holds the named nodes first reached through
// them.
void CC5MfBrpBlock::CollectNamedDescendants() {
  const std::size_t n = m_nodes.size();
  m_named.clear();
  m_namedRuns.clear();
  // Without a named node (counted as the nodes were read) every list is empty.
  if (m_namedNodeCount == 0) return;
  CC5LargeVector<unsigned char> named(n, 0);
  for (std::size_t i = 0; i < n; ++i) named[i] = IsNamed(&m_nodes[i]) ? 1 : 0;
  // Children as node indexes, absent ones passed over. Offsets are 32-bit:
  // the stream's bytes bound the links, and the lists stay half the size.
  CC5LargeVector<std::uint32_t> childStart(n + 1, 0);
  CC5LargeVector<int> children;
  for (std::size_t i = 0; i < n; ++i) {
    childStart[i] = static_cast<std::uint32_t>(children.size());
    for (const std::int32_t id : m_nodes[i].ChildIds())
      if (const std::int32_t c = m_nodeMap.Find(id); c >= 0) children.push_back(c);
  }
  childStart[n] = static_cast<std::uint32_t>(children.size());
  m_namedRuns.assign(n, CC5MfBrpRun{});
  if (children.empty()) {
    // No links: a node's named descendants are the node itself when named.
    for (std::size_t i = 0; i < n; ++i) {
      m_namedRuns[i].begin = static_cast<std::uint32_t>(m_named.size());
      if (named[i] != 0) m_named.push_back(&m_nodes[i]);
      m_namedRuns[i].size = static_cast<std::uint32_t>(m_named.size()) - m_namedRuns[i].begin;
    }
    return;
  }
  CC5LargeVector<int> inDegree(n, 0);
  for (const int c : children) ++inDegree[static_cast<std::size_t>(c)];
  CC5LargeVector<std::uint32_t> parentStart(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) parentStart[i + 1] = parentStart[i] + static_cast<std::uint32_t>(inDegree[i]);
  CC5LargeVector<int> parents(children.size());
  {
    CC5LargeVector<std::uint32_t> fill(parentStart.begin(), parentStart.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = childStart[i]; k < childStart[i + 1]; ++k)
        parents[fill[static_cast<std::size_t>(children[k])]++] = static_cast<int>(i);
  }
  // Nodes that reach a cycle: those left when leaves are taken off repeatedly.
  CC5LargeVector<std::uint32_t> childrenLeft(n);
  CC5LargeVector<int> queue;
  for (std::size_t i = 0; i < n; ++i) {
    childrenLeft[i] = childStart[i + 1] - childStart[i];
    if (childrenLeft[i] == 0) queue.push_back(static_cast<int>(i));
  }
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const auto v = static_cast<std::size_t>(queue[q]);
    for (std::size_t k = parentStart[v]; k < parentStart[v + 1]; ++k)
      if (--childrenLeft[static_cast<std::size_t>(parents[k])] == 0) queue.push_back(parents[k]);
  }
  // Walked on their own: those nodes and every ancestor of a node with two parents.
  CC5LargeVector<unsigned char> own(n, 0);
  queue.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (childrenLeft[i] != 0 && own[i] == 0) {
      own[i] = 1;
      queue.push_back(static_cast<int>(i));
    }
    if (inDegree[i] >= 2)
      for (std::size_t k = parentStart[i]; k < parentStart[i + 1]; ++k)
        if (own[static_cast<std::size_t>(parents[k])] == 0) {
          own[static_cast<std::size_t>(parents[k])] = 1;
          queue.push_back(parents[k]);
        }
  }
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const auto v = static_cast<std::size_t>(queue[q]);
    for (std::size_t k = parentStart[v]; k < parentStart[v + 1]; ++k)
      if (own[static_cast<std::size_t>(parents[k])] == 0) {
        own[static_cast<std::size_t>(parents[k])] = 1;
        queue.push_back(parents[k]);
      }
  }
  // One preorder over all nodes: roots (no parent) in read order, then what a
  // cycle keeps from them. An entry ~i on the stack closes node i's run.
  CC5LargeVector<unsigned char> seen(n, 0);
  CC5LargeVector<int> stack;
  auto preorder = [&](int root) {
    stack.push_back(root);
    while (!stack.empty()) {
      const int top = stack.back();
      stack.pop_back();
      if (top < 0) {
        CC5MfBrpRun& closed = m_namedRuns[static_cast<std::size_t>(~top)];
        closed.size = static_cast<std::uint32_t>(m_named.size()) - closed.begin;
        continue;
      }
      const auto i = static_cast<std::size_t>(top);
      if (seen[i] != 0) continue;
      seen[i] = 1;
      CC5MfBrpNode* node = &m_nodes[i];
      m_namedRuns[i].begin = static_cast<std::uint32_t>(m_named.size());
      if (named[i] != 0) m_named.push_back(node);
      stack.push_back(~top);
      for (std::size_t k = childStart[i + 1]; k-- > childStart[i];)
        if (seen[static_cast<std::size_t>(children[k])] == 0) stack.push_back(children[k]);
    }
  };
  for (std::size_t i = 0; i < n; ++i)
    if (inDegree[i] == 0) preorder(static_cast<int>(i));
  for (std::size_t i = 0; i < n; ++i)
    if (seen[i] == 0) preorder(static_cast<int>(i));
  // The walks of their own, depth first in child order, each node entered once.
  // The budget also bounds what they add to the list: a few entries per node
  // and link, about the bytes the stream holds for them.
  std::int64_t budget = 4 * static_cast<std::int64_t>(n + children.size()) + 65536;
  CC5LargeVector<int> touched;
  std::fill(seen.begin(), seen.end(), 0);
  for (std::size_t r = 0; r < n && budget > 0; ++r) {
    if (own[r] == 0) continue;
    const std::size_t begin = m_named.size();
    touched.clear();
    stack.assign(1, static_cast<int>(r));
    while (!stack.empty() && budget > 0) {
      const auto i = static_cast<std::size_t>(stack.back());
      stack.pop_back();
      --budget;
      if (seen[i] != 0) continue;
      seen[i] = 1;
      touched.push_back(static_cast<int>(i));
      if (named[i] != 0) m_named.push_back(&m_nodes[i]);
      budget -= static_cast<std::int64_t>(childStart[i + 1] - childStart[i]);
      for (std::size_t k = childStart[i + 1]; k-- > childStart[i];)
        if (seen[static_cast<std::size_t>(children[k])] == 0) stack.push_back(children[k]);
    }
    for (const int i : touched) seen[static_cast<std::size_t>(i)] = 0;
    if (!stack.empty()) {
      m_named.resize(begin);  // budget spent inside the walk: the preorder run stays
      break;
    }
    m_namedRuns[r] = RunFrom(m_named, begin);
  }
  stack.clear();
}

void CC5MfBrpBlock::LinkPass() {
  m_cellIndexed = false;
  if (m_part.features == nullptr) return;
  // Named descendants do not depend on the scopes' member lists: collected for
  // all nodes first, in one pass.
  if (CC5SpecBlock::GetStreamVersion(m_part.features) < 17) CollectNamedDescendants();
  // A node found its scope as it was read (the scopes come first); the
  // read kept each node's scope position in a compact list.
  if (m_nodeScopes.size() != m_nodes.size()) {
    m_nodeScopes.clear();
    for (const CC5MfBrpNode& node : m_nodes)
      m_nodeScopes.push_back(node.m_scope != nullptr ? static_cast<std::int32_t>(node.m_scope - m_scopes.data()) : -1);
  }
  // Each scope's member nodes (the nodes naming it, in read order), laid out
  // by a counting sort over the nodes' scope positions: the scope records
  // themselves are not visited. Counts go two places up, so that filling
  // moves each start one place up and leaves start i at scope i's first member.
  const std::size_t scopes = m_scopes.size();
  CC5LargeVector<std::uint32_t> starts(scopes + 2, 0);
  for (const std::int32_t scope : m_nodeScopes)
    if (scope >= 0) ++starts[static_cast<std::size_t>(scope) + 2];
  for (std::size_t i = 2; i < starts.size(); ++i) starts[i] += starts[i - 1];
  m_memberNodes.resize(starts.back());
  for (std::size_t i = 0; i < m_nodeScopes.size(); ++i)
    if (const std::int32_t scope = m_nodeScopes[i]; scope >= 0)
      m_memberNodes[starts[static_cast<std::size_t>(scope) + 1]++] = static_cast<std::int32_t>(i);
  starts.pop_back();
  CC5LargeVector<std::int32_t>().swap(m_nodeScopes);
  // The listed ids, read with the scopes, become node positions.
  for (std::int32_t& listed : m_listedNodes) listed = m_nodeMap.Find(listed);
  m_memberStarts.swap(starts);
}

// Each scope's listed nodes sorted by first cell tag, equal tags in list
// order, so that a tag's range starts with its first node and ends with its last.
void CC5MfBrpBlock::IndexListedNodes() {
  m_cellIndexed = true;
  m_cellNodeList.clear();
  m_cellNodeList.reserve(m_listedNodes.size());
  const auto byTag = [](const auto& a, const auto& b) { return a.first < b.first; };
  for (CC5MfBrpScope& scope : m_scopes) {
    const std::size_t begin = m_cellNodeList.size();
    for (const std::int32_t at : scope.Nodes())
      if (CC5MfBrpNode* node = GetNode(this, at)) m_cellNodeList.emplace_back(CC5MfBrpNode::GetFirstCellTag(node), node);
    const auto first = m_cellNodeList.begin() + static_cast<std::ptrdiff_t>(begin);
    if (!std::is_sorted(first, m_cellNodeList.end(), byTag)) std::stable_sort(first, m_cellNodeList.end(), byTag);
    scope.m_byCellTag = RunFrom(m_cellNodeList, begin);
  }
}

CC5MfBrpScope* CC5MfBrpBlock::GetScope(const CC5MfBrpBlock* b, int index) {
  if (b == nullptr || index < 0 || static_cast<std::size_t>(index) >= b->m_scopes.size()) return nullptr;
  return const_cast<CC5MfBrpScope*>(&b->m_scopes[static_cast<std::size_t>(index)]);
}

CC5MfBrpNode* CC5MfBrpBlock::GetNode(const CC5MfBrpBlock* b, int index) {
  if (b == nullptr || index < 0 || static_cast<std::size_t>(index) >= b->m_nodes.size()) return nullptr;
  return const_cast<CC5MfBrpNode*>(&b->m_nodes[static_cast<std::size_t>(index)]);
}

CC5MfBrpScope* CC5MfBrpBlock::FindScopeById(const CC5MfBrpBlock* b, const std::int32_t& id) {
  if (b == nullptr) return nullptr;
  const std::int32_t at = b->m_scopeMap.Find(id);
  return at >= 0 ? const_cast<CC5MfBrpScope*>(&b->m_scopes[static_cast<std::size_t>(at)]) : nullptr;
}

CC5MfBrpNode* CC5MfBrpBlock::FindNodeById(const CC5MfBrpBlock* b, std::int32_t id) {
  if (b == nullptr) return nullptr;
  const std::int32_t at = b->m_nodeMap.Find(id);
  return at >= 0 ? const_cast<CC5MfBrpNode*>(&b->m_nodes[static_cast<std::size_t>(at)]) : nullptr;
}

CC5MfBrpNode* CC5MfBrpBlock::FindNodeByCellTag(const CC5MfBrpBlock* b, const std::int32_t& tag) {
  if (b == nullptr) return nullptr;
  const std::int32_t at = b->m_nodeByCellTag.Find(tag);
  return at >= 0 ? const_cast<CC5MfBrpNode*>(&b->m_nodes[static_cast<std::size_t>(at)]) : nullptr;
}

int CC5MfBrpBlock::CountScopesByFeatureTag(const CC5MfBrpBlock* b, std::int32_t tag) {
  if (b == nullptr) return 0;
  return CountOf(b->m_scopesByFeatureTag, tag);
}

CC5MfBrpScope* CC5MfBrpBlock::GetScopeByFeatureTag(const CC5MfBrpBlock* b, std::int32_t tag, int index, bool useIndex) {
  if (b == nullptr) return nullptr;
  return b->NthOf(b->m_scopesByFeatureTag, tag, useIndex ? index : 0);
}

int CC5MfBrpBlock::CountScopesByCellTag(const CC5MfBrpBlock* b, std::int32_t tag) {
  if (b == nullptr) return 0;
  return CountOf(b->m_scopesByCellTag, tag);
}

CC5MfBrpScope* CC5MfBrpBlock::FindScopeByCellTag(const CC5MfBrpBlock* b, std::int32_t tag) {
  return b != nullptr ? b->NthOf(b->m_scopesByCellTag, tag, 0) : nullptr;
}

CC5MfBrpScope* CC5MfBrpBlock::GetScopeByCellTag(const CC5MfBrpBlock* b, std::int32_t tag, int index) {
  return b != nullptr ? b->NthOf(b->m_scopesByCellTag, tag, index) : nullptr;
}

std::int32_t CC5MfBrpBlock::GetFeatureTagForCell(const CC5MfBrpBlock* b, std::int32_t tag) {
  if (b == nullptr || b->m_part.features == nullptr) return 0;
  const CC5MfBrpScope* s = FindScopeByCellTag(b, tag);
  if (s == nullptr) return -1;
  if (CC5SpecBlock::GetObjectById(b->m_part.features, s->m_featureTag) != nullptr) return s->m_featureTag;
  for (std::int32_t at = b->m_scopesByCellTag.first.Find(tag); at >= 0;
       at = b->m_scopesByCellTag.next[static_cast<std::size_t>(at)]) {
    const CC5MfBrpScope& scope = b->m_scopes[static_cast<std::size_t>(at)];
    if (CC5SpecBlock::GetObjectById(b->m_part.features, scope.m_featureTag) != nullptr) return scope.m_featureTag;
  }
  return -1;
}

std::int32_t CC5MfBrpBlock::GetNodeFeatureTagForCell(const CC5MfBrpBlock* b, std::int32_t tag) {
  return CC5MfBrpNode::GetScopeFeatureTag(FindNodeByCellTag(b, tag));
}

int CC5MfBrpBlock::CollectLinkedFeatures(CC5MfBrpBlock* b, std::int32_t tag) {
  if (b == nullptr) return 0;
  b->m_linkedScratch.clear();
  const CC5MfBrpScope* s = FindScopeByCellTag(b, tag);
  if (s == nullptr || s->Members().empty()) return 0;
  for (const std::int32_t at : s->Members()) {
    const CC5MfBrpNode* m = &b->m_nodes[static_cast<std::size_t>(at)];
    if (m->m_kind != 1 || CC5MfBrpNode::GetScopeFeatureTag(m) != s->m_featureTag ||
        CC5MfBrpNode::GetStoredChildCount(m) == 0)
      continue;
    const CC5MfBrpNode* child = CC5MfBrpNode::GetChild(m, 0);
    if (child == nullptr) continue;
    const std::int32_t linked = CC5MfBrpNode::GetScopeFeatureTag(child);
    if (std::find(b->m_linkedScratch.begin(), b->m_linkedScratch.end(), linked) == b->m_linkedScratch.end())
      b->m_linkedScratch.push_back(linked);
  }
  if (!b->m_linkedScratch.empty()) b->m_linkedFeatures[s->m_featureTag] = b->m_linkedScratch;
  return 1;
}

std::int32_t CC5MfBrpBlock::GetLinkedFeature(CC5MfBrpBlock* b, std::int32_t featureTag, int index) {
  if (b == nullptr) return 0;
  const auto it = b->m_linkedFeatures.find(featureTag);
  if (it == b->m_linkedFeatures.end()) return 0;
  b->m_linkedScratch = it->second;
  if (index < 0 || static_cast<std::size_t>(index) >= b->m_linkedScratch.size()) return 0;
  return b->m_linkedScratch[static_cast<std::size_t>(index)];
}

int CC5MfBrpBlock::GetLinkedFeatureCount(CC5MfBrpBlock* b, std::int32_t featureTag) {
  if (b == nullptr) return 0;
  const auto it = b->m_linkedFeatures.find(featureTag);
  if (it == b->m_linkedFeatures.end()) return 0;
  b->m_linkedScratch = it->second;
  return static_cast<int>(b->m_linkedScratch.size());
}

static_assert(sizeof(CC5MfBrpNode) <= 64, "a node record stays within one cache line");
