// The product-structure node: fields, id path, names with their Latin-1
// copies, representations, the document identifier and the tag index.
#include "reader/product/CC5ProdAsm.h"
#include "core/text/TextCopy.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "reader/product/CC5ProdApp.h"
#include "reader/product/Latin1Fold.h"

namespace {

// Three unit axis vectors followed by a zero translation, the same layout of 12 doubles as the
// placement members.
constexpr double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

char* FoldedCopy(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  auto* out = static_cast<unsigned char*>(std::malloc(n + 1));
  if (out == nullptr) return nullptr;
  // The terminator goes at the returned length k, which may differ from n. The buffer holds n + 1
  // bytes, so the folded text must not be longer than its source.
  const std::size_t k = catv5::reader::FoldLatin1(reinterpret_cast<const unsigned char*>(text), n, out);
  out[k] = 0;
  return reinterpret_cast<char*>(out);
}

// Frees the texts but leaves the stale pointers in the list, so it suits only a list that is about
// to go away. Null entries are harmless to free.
void FreeTexts(CUtTValBaseVector<char*>& list) {
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) std::free(list(i));
}

}  // namespace

CC5ProdAsmProperty::~CC5ProdAsmProperty() {
  // Type 3 marks value.s as the active member, a malloc text owned by the property; other types
  // have nothing to release.
  if (valueType == 3) std::free(value.s);
}

CC5ProdAsm::CC5ProdAsm() {
  std::memcpy(m_placement, kIdentity, sizeof m_placement);
  std::memcpy(m_initialPlacement, kIdentity, sizeof m_initialPlacement);
  // A node's lists mostly hold a few entries: they start small and double.
  constexpr std::uint32_t kFirstSlots = 4;
  m_children.SetGrowth(kFirstSlots);
  m_ownVisual.SetGrowth(kFirstSlots);
  m_rootVisual.SetGrowth(kFirstSlots);
  m_repPaths.SetGrowth(kFirstSlots);
  m_repNames.SetGrowth(kFirstSlots);
  m_repTexts.SetGrowth(kFirstSlots);
}

// The default constructor has finished before this body runs, so if SetIdPath throws on allocation
// the destructor still runs and frees the path text.
CC5ProdAsm::CC5ProdAsm(const char* filePath, int idCount, const int* ids) : CC5ProdAsm() {
  m_filePath = catv5::text::MallocTextCopy(filePath);
  SetIdPath(idCount, ids);
}

CC5ProdAsm::CC5ProdAsm(const char* filePath, const double placement[12], int idCount, const int* ids)
    : CC5ProdAsm(filePath, idCount, ids) {
  // A null placement leaves the identity that the default constructor set.
  if (placement != nullptr) std::memcpy(m_placement, placement, sizeof m_placement);
}

// Texts are copied because each node frees its own, while blocks, readers and the preview are
// shared by pointer. Children, representations, properties, visuals and the tag index are not
// carried over. The Latin-1 path is not copied either; GetFilePath makes it again on demand.
CC5ProdAsm::CC5ProdAsm(const CC5ProdAsm& s, int copyPlacement, int idCount, const int* ids) : CC5ProdAsm() {
  m_instanceNameSet = s.m_instanceNameSet;
  m_preview = s.m_preview;
  m_previewSize = s.m_previewSize;
  m_releaseKnown = s.m_releaseKnown;
  m_documentLoaded = s.m_documentLoaded;
  m_storedInProduct = s.m_storedInProduct;
  m_active = s.m_active;
  std::memcpy(m_initialPlacement, s.m_initialPlacement, sizeof m_initialPlacement);
  m_filePath = catv5::text::MallocTextCopy(s.m_filePath);
  m_partNumber = catv5::text::MallocTextCopy(s.m_partNumber);
  m_objectName = catv5::text::MallocTextCopy(s.m_objectName);
  // A null name is skipped, so the m_instanceNameSet value copied above stands; otherwise
  // SetInstanceName sets it to 1.
  if (s.m_instanceName != nullptr) SetInstanceName(s.m_instanceName);
  m_description = catv5::text::MallocTextCopy(s.m_description);
  m_kind = s.m_kind;
  m_instanceNumber = s.m_instanceNumber;
  m_referenceTag = s.m_referenceTag;
  m_drawingBlock = s.m_drawingBlock;
  m_tolerancingBlock = s.m_tolerancingBlock;
  m_ownerDocProp = s.m_ownerDocProp;
  m_ownId = s.m_ownId;
  m_componentNumber = s.m_componentNumber;
  m_owningReader = s.m_owningReader;
  m_embeddedTag = s.m_embeddedTag;
  m_loadStatus = s.m_loadStatus;
  m_defaultRep = s.m_defaultRep;
  m_parentReader = s.m_parentReader;
  m_utf8 = s.m_utf8;
  // With 0 the new node keeps the identity placement and its default display attributes and
  // material, and takes only the id path given here.
  if (copyPlacement != 0) {
    std::memcpy(m_placement, s.m_placement, sizeof m_placement);
    m_initialPlacementSet = s.m_initialPlacementSet;
    m_pickable = s.m_pickable;
    m_shown = s.m_shown;
    m_layer = s.m_layer;
    m_hasColor = s.m_hasColor;
    m_transparencyKind = s.m_transparencyKind;
    m_transparency = s.m_transparency;
    std::memcpy(m_color, s.m_color, sizeof m_color);
    m_lineType = s.m_lineType;
    m_lineThickness = s.m_lineThickness;
    m_materialIndex = s.m_materialIndex;
    m_materialBlock = s.m_materialBlock;
    m_materialDocProp = s.m_materialDocProp;
  }
  SetIdPath(idCount, ids);
}

// Releases what the node owns: its texts, properties, own visuals and id arrays. Children, root
// visuals and the shared blocks and readers are not deleted here. Texts come from malloc and the
// id arrays from new[], so the two kinds of release must not be mixed.
CC5ProdAsm::~CC5ProdAsm() {
  std::free(m_filePath);
  std::free(m_instanceName);
  std::free(m_objectName);
  std::free(m_partNumber);
  std::free(m_filePartNumber);
  std::free(m_description);
  std::free(m_latin1Path);
  FreeTexts(m_repPaths);
  FreeTexts(m_repNames);
  FreeTexts(m_repTexts);
  for (auto& entry : m_properties) delete entry.second;
  for (std::uint32_t i = 0; i < m_ownVisual.GetCount(); ++i) delete m_ownVisual(i);
  delete[] m_repIds;
  delete[] m_ids;
}

// Takes over a malloc text, which must not be the pointer already held, as that one is freed
// first. Null is allowed: m_filePartNumberTried then records that the part number was sought
// without result.
void CC5ProdAsm::SetFilePartNumber(char* owned) {
  std::free(m_filePartNumber);
  m_filePartNumber = owned;
  m_filePartNumberTried = 1;
}

void CC5ProdAsm::ReplaceText(char*& field, const char* text) {
  if (text == nullptr) return;
  // Copying before freeing lets text point into the field being replaced. A null text keeps the
  // old value.
  char* copy = catv5::text::MallocTextCopy(text);
  std::free(field);
  field = copy;
}

// The old array is freed before the copy, so ids must not point into m_ids. A count of zero or
// less, or null ids, leaves an empty path.
void CC5ProdAsm::SetIdPath(int count, const int* ids) {
  delete[] m_ids;
  m_ids = nullptr;
  m_idCount = 0;
  if (count <= 0 || ids == nullptr) return;
  m_ids = new std::int32_t[static_cast<std::size_t>(count)];
  std::memcpy(m_ids, ids, sizeof(std::int32_t) * static_cast<std::size_t>(count));
  m_idCount = count;
}

int CC5ProdAsm::GetChildCount(const CC5ProdAsm* node) { return node != nullptr ? node->GetChildCount() : 0; }

CC5ProdAsm* CC5ProdAsm::GetChild(const CC5ProdAsm* node, int index) {
  if (node == nullptr || index < 0 || index >= node->GetChildCount()) return nullptr;
  return node->m_children(static_cast<std::uint32_t>(index));
}

void CC5ProdAsm::AddChild(CC5ProdAsm* child) {
  // The owning reader hears of a kind 1 or 2 child before it is appended, so the child is not yet
  // in the list during that call. A null child is appended as well, which is why the searches test
  // for null.
  if (child != nullptr && (child->m_kind == 1 || child->m_kind == 2) && m_owningReader != nullptr) {
    m_owningReader->RegisterChildKnowledge(this, child);
  }
  m_children.Append(child);
}

void CC5ProdAsm::SwapChildren(int i, int j) {
  const int n = GetChildCount();
  if (i < 0 || j < 0 || i >= n || j >= n) return;
  CC5ProdAsm* a = m_children(static_cast<std::uint32_t>(i));
  // The tag index maps tags to nodes and not to positions, so a swap does not upset it.
  m_children[static_cast<std::uint32_t>(i)] = m_children(static_cast<std::uint32_t>(j));
  m_children[static_cast<std::uint32_t>(j)] = a;
}

CC5ProdAsm* CC5ProdAsm::FindChildByInstanceName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < GetChildCount(); ++i) {
    CC5ProdAsm* c = m_children(static_cast<std::uint32_t>(i));
    if (c != nullptr && c->m_instanceName != nullptr && strcasecmp(c->m_instanceName, name) == 0) return c;
  }
  return nullptr;
}

// The walk keeps its own stack, so deep trees cost no call depth.
void CC5ProdAsm::BuildTagIndex() {
  // Set before any work, so a node that cannot be indexed is not tried again. Children added after
  // the first lookup are not indexed; the tree should be complete by then.
  m_indexBuilt = 1;
  if (m_owningReader == nullptr) return;
  const int start = m_kind == 1 ? m_referenceTag : m_kind == 2 ? m_embeddedTag : 0;
  if (start < 1) return;
  struct Step {
    int tag;
    CC5ProdAsm* node;
  };
  std::vector<Step> pending = {{start, this}};
  std::vector<CC5ProdComponentEntry> entries;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    entries.clear();
    if (!m_owningReader->GetComponentList(step.tag, entries) || entries.empty()) continue;
    CC5ProdAsm* p = step.node;
    const int n = p->GetChildCount();
    // With equal counts, entry i is compared with child i first, which usually saves the search.
    // With 3 entries and 4 children, each entry is searched from child 0.
    const bool parallel = static_cast<int>(entries.size()) == n;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const CC5ProdComponentEntry& e = entries[i];
      if (e.specName == nullptr) continue;
      // Both the name and the instance number must agree, since several instances may share one
      // object name.
      auto matches = [&e](const CC5ProdAsm* c) {
        return c != nullptr && c->m_objectName != nullptr && std::strcmp(c->m_objectName, e.specName) == 0 &&
               c->m_instanceNumber == e.instanceNumber;
      };
      CC5ProdAsm* found = nullptr;
      if (parallel && matches(p->GetChild(static_cast<int>(i)))) found = p->GetChild(static_cast<int>(i));
      for (int k = 0; found == nullptr && k < n; ++k) {
        if (matches(p->GetChild(k))) found = p->GetChild(k);
      }
      if (found == nullptr) continue;
      CC5ProdAsm* existing = nullptr;
      // The first node found for a tag keeps it. If tag 7 occurs under two parents, the index
      // holds the node met first and its components are walked once. Tags below 1 are neither
      // indexed nor walked.
      if (e.tag >= 1 && !TagIndex().Lookup(e.tag, existing)) {
        TagIndex().Set(e.tag, found);
        // A tag met again is not walked again, so cycles end.
        pending.push_back({e.tag, found});
      }
    }
  }
}

CC5ProdAsm* CC5ProdAsm::FindComponentByTag(int tag) {
  if (tag < 1) return nullptr;
  // The index is built on first use, here and in the two methods below.
  if (m_indexBuilt == 0) BuildTagIndex();
  CC5ProdAsm* node = nullptr;
  return TagIndex().Lookup(tag, node) ? node : nullptr;
}

int CC5ProdAsm::GetIndexedComponentCount() {
  if (m_indexBuilt == 0) BuildTagIndex();
  return static_cast<int>(TagIndex().GetKeys().GetCount());
}

CC5ProdAsm* CC5ProdAsm::GetIndexedComponent(int index) {
  if (m_indexBuilt == 0) BuildTagIndex();
  if (index < 0 || index >= static_cast<int>(TagIndex().GetKeys().GetCount())) return nullptr;
  return TagIndex().GetValues()(static_cast<std::uint32_t>(index));
}

// Path {4, 7} with id 9 becomes {4, 7, 9}. The new array is filled before the old one is deleted.
void CC5ProdAsm::AppendPathId(int id) {
  auto* grown = new std::int32_t[static_cast<std::size_t>(m_idCount) + 1];
  if (m_idCount > 0) std::memcpy(grown, m_ids, sizeof(std::int32_t) * static_cast<std::size_t>(m_idCount));
  grown[m_idCount] = id;
  delete[] m_ids;
  m_ids = grown;
  ++m_idCount;
}

// The caller gets its own array and must release it with delete[]; an empty path gives count 0 and
// null.
void CC5ProdAsm::GetPathIds(int& count, int*& ids) const {
  count = m_idCount;
  ids = nullptr;
  if (m_idCount < 1) return;
  ids = new int[static_cast<std::size_t>(m_idCount)];
  std::memcpy(ids, m_ids, sizeof(int) * static_cast<std::size_t>(m_idCount));
}

void CC5ProdAsm::GetPlacement(double out[12]) const { std::memcpy(out, m_placement, sizeof m_placement); }
void CC5ProdAsm::SetPlacement(const double in[12]) { std::memcpy(m_placement, in, sizeof m_placement); }
void CC5ProdAsm::GetInitialPlacement(double out[12]) const {
  std::memcpy(out, m_initialPlacement, sizeof m_initialPlacement);
}
void CC5ProdAsm::SetInitialPlacement(const double in[12]) {
  std::memcpy(m_initialPlacement, in, sizeof m_initialPlacement);
}

void CC5ProdAsm::SetFilePath(const char* path) {
  std::free(m_filePath);
  m_filePath = catv5::text::MallocTextCopy(path);
}

// GetFilePath caches the Latin-1 copy, so a path changed after that copy was made has to go
// through here to renew it.
void CC5ProdAsm::ResetFilePath(const char* path) {
  SetFilePath(path);
  if (m_utf8 != 0) {
    std::free(m_latin1Path);
    m_latin1Path = FoldedCopy(m_filePath);
  }
}

// The text stays the node's property, and resetting the path frees it.
const char* CC5ProdAsm::GetFilePath() {
  if (m_utf8 == 0) return m_filePath;
  if (m_latin1Path == nullptr) m_latin1Path = FoldedCopy(m_filePath);
  return m_latin1Path;
}

void CC5ProdAsm::SetInstanceName(const char* name) {
  // The mark is set even for a null name, which leaves the text as it was.
  m_instanceNameSet = 1;
  ReplaceText(m_instanceName, name);
}

// Both returns hand the caller a text to free.
char* CC5ProdAsm::GetVersionText() const {
  if (m_releaseKnown != 0 && m_owningReader != nullptr) {
    if (char* text = m_owningReader->GetVersionText()) return text;
  }
  return catv5::text::MallocTextCopy("Unknown Version");
}

unsigned char* CC5ProdAsm::GetDocumentId() const {
  if (m_parentReader == nullptr) return nullptr;
  const unsigned char* id = nullptr;
  if (m_docPropIndex >= 0) {
    // The identifier starts one byte into the entry data, so the entry must hold at least 17
    // bytes. It takes precedence over the product container's identifier, which serves only kinds
    // 1 and 2.
    if (const unsigned char* data = m_parentReader->GetDocPropEntryData(m_docPropIndex)) id = data + 1;
  }
  if (id == nullptr && (m_kind == 1 || m_kind == 2)) id = m_parentReader->GetProductContainerId();
  if (id == nullptr) return nullptr;
  // The caller frees the 17 bytes. An identifier is binary and may contain zeros, so its length is
  // 16 and must not be taken with strlen.
  auto* out = static_cast<unsigned char*>(std::malloc(17));
  if (out == nullptr) return nullptr;
  std::memcpy(out, id, 16);
  out[16] = 0;
  return out;
}

bool CC5ProdAsm::HasFirstComponentPosition() const {
  if (m_kind == 3 || m_instanceObject == nullptr || m_owningReader == nullptr) return false;
  return m_owningReader->HasFirstComponentPosition(m_instanceObject);
}

void CC5ProdAsm::GetColor(int out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = m_color[i];
}

void CC5ProdAsm::SetColor(const int in[3]) {
  for (int i = 0; i < 3; ++i) m_color[i] = in[i];
}

void CC5ProdAsm::AddRepresentation(const char* path, const char* name) {
  // Folding happens as the path is added, so m_utf8 must be set beforehand. A null name adds
  // nothing to m_repNames, so the two lists are counted separately.
  m_repPaths.Append(m_utf8 != 0 ? FoldedCopy(path) : catv5::text::MallocTextCopy(path));
  if (name != nullptr) m_repNames.Append(catv5::text::MallocTextCopy(name));
}

void CC5ProdAsm::AddRepresentationText(const char* text) {
  if (text != nullptr) m_repTexts.Append(catv5::text::MallocTextCopy(text));
}

void CC5ProdAsm::SetRepresentationDocPropId(int index, int id) {
  if (index < 0 || index >= m_repCapacity || id < 0) return;
  // The array is made for the first valid id and filled with -1, the value the getter gives for no
  // id. Its length is m_repCapacity, which must not grow afterwards, because both methods check
  // the index against it.
  if (m_repIds == nullptr) {
    m_repIds = new std::int32_t[static_cast<std::size_t>(m_repCapacity)];
    for (int i = 0; i < m_repCapacity; ++i) m_repIds[i] = -1;
  }
  m_repIds[index] = id;
}

int CC5ProdAsm::GetRepresentationDocPropId(int index) const {
  if (m_repIds == nullptr || index < 0 || index >= m_repCapacity) return -1;
  return m_repIds[index];
}

const char* CC5ProdAsm::GetRepPath(int index) const {
  if (index < 0 || index >= static_cast<int>(m_repPaths.GetCount())) return nullptr;
  return m_repPaths(static_cast<std::uint32_t>(index));
}

const char* CC5ProdAsm::GetRepName(int index) const {
  if (index < 0 || index >= static_cast<int>(m_repNames.GetCount())) return nullptr;
  return m_repNames(static_cast<std::uint32_t>(index));
}

const char* CC5ProdAsm::GetRepText(int index) const {
  if (index < 0 || index >= static_cast<int>(m_repTexts.GetCount())) return nullptr;
  return m_repTexts(static_cast<std::uint32_t>(index));
}
