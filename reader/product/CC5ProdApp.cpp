// The product document reader: open, container scan, root and the component
// walk with typing by extension, numbering of referenced products and the
// nested readers that load each referenced CATProduct once.
#include "reader/product/CC5ProdApp.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/file/PathHelpers.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/CC5StdBlock.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// The dot is part of the result, and a dot inside a directory name does not count: "a/b.CATPart"
// gives ".CATPart", while "a.b/part" gives an empty text because its last separator follows the
// dot.
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string::npos && separator > dot) return std::string();
  return name.substr(dot);
}


// The kind is tested before the cast because an attribute of this name may hold another sort of
// value; the result is then null, and callers treat that as having no list.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}


// The path as the file system resolves it, or as given when it cannot.
std::string CanonicalPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
  return error ? path : canonical.string();
}

}  // namespace

// The last component is cut at the separator the path uses: '\' when it
// holds one and holds no '/' or its first '/' (from the second character on)
// comes before its first '\', else '/'.
std::string CC5ProdApp::DirectoryOf(const std::string& path) {
  const std::size_t back = path.find('\\', 1);
  const std::size_t slash = path.find('/', 1);
  const char separator = (back != std::string::npos && (slash == std::string::npos || back > slash)) ? '\\' : '/';
  const std::size_t cut = path.rfind(separator);
  // "C:\a\b.CATProduct" gives "C:\a". A path without the chosen separator comes back whole, and
  // "/b" gives an empty text, since the cut is then at position 0.
  return cut == std::string::npos ? path : path.substr(0, cut);
}

// Only prepares the context; the file is not touched before Open or Load. The options go in after
// the context has been initialised, because the initialisation would otherwise overwrite them.
CC5ProdApp::CC5ProdApp(const char* path, const CC5ReadOptions& options)
    : m_path(path != nullptr ? path : ""), m_options(options) {
  m_directory = DirectoryOf(m_path);
  V5FileInitContext(&m_context, 0);
  V5FileApplyReadOptions(m_options, &m_context);
  m_context.ReadOption11 = m_options.ReadOption11;
}

// m_root is not deleted here. The root of a nested reader is listed in m_created of the reader
// that refers to it, so a nested reader that deleted its own root would free it twice.
CC5ProdApp::~CC5ProdApp() {
  for (CC5ProdAsm* node : m_created) delete node;
  for (CC5ProdApp* reader : m_nested) delete reader;
  FeatureInterpretationContext::Destroy(&m_featureContext);
  delete m_docProp;
  for (CC5SpecBlock* block : m_blocks) delete block;
  delete m_standards;
  std::free(m_preview);
  delete m_productBlock;
  for (unsigned char* bytes : m_keptBytes) std::free(bytes);
  V5FileFreeDocument(&m_loaded);
  V5FileFreeContext(&m_context);
}

// Most values of byte 4 decide the result alone. 165 and 167 each cover three results, which the
// character in byte 87 tells apart: 165 with '3' gives 23. -2 stands for values below 141, -1 for
// a short stream or a value without an entry, such as 151.
int CC5ProdApp::ReleaseOfProductStream(const unsigned char* data, int size) {
  // Bytes 4 and 87 are read only from a stream that holds both.
  if (data == nullptr || size < 88) return -1;
  const int b = data[4];
  const int c = data[87];
  if (b < 141) return -2;
  switch (b) {
    case 141: case 142: return 6;
    case 143: case 144: return 7;
    case 145: return 9;
    case 146: return 10;
    case 147: return 11;
    case 148: return 12;
    case 149: return 13;
    case 150: return 14;
    case 153: return 15;
    case 154: return 16;
    case 157: return 17;
    case 159: return 18;
    case 160: return 19;
    case 161: return 20;
    case 164: return 21;
    case 165: return c == '2' ? 22 : c == '3' ? 23 : c == '4' ? 24 : -1;
    case 166: return 25;
    case 167: return c == '6' ? 26 : c == '7' ? 27 : c == '8' ? 28 : -1;
    default: return -1;
  }
}

// The caller releases the text with free. The longest text, with a two-digit release, takes 20
// characters and the zero byte, so 30 bytes are enough.
char* CC5ProdApp::VersionTextOf(int release) {
  char* text = static_cast<char*>(std::malloc(30));
  if (text == nullptr) return nullptr;
  if (release >= 6 && release <= 28)
    std::snprintf(text, 30, "Version 5 Release %d", release);
  else
    std::snprintf(text, 30, "Unknown Version");
  return text;
}

char* CC5ProdApp::GetVersionText() const {
  if (m_path.empty()) return nullptr;
  return VersionTextOf(m_release);
}

// The pointer is the one held by the property entry, not a copy, so it must not be freed and ends
// with m_docProp.
const unsigned char* CC5ProdApp::GetDocPropEntryData(int id) const {
  const DocumPropStruct* e = m_docProp != nullptr ? m_docProp->FindEntry(id) : nullptr;
  return e != nullptr && e->hasIdentifier != 0 ? e->identifier : nullptr;
}

// Entries are appended to what out already holds. A null list element still gets an entry, with
// instance number -1, so the positions added match those of the list.
bool CC5ProdApp::GetComponentList(int tag, std::vector<CC5ProdComponentEntry>& out) const {
  const CC5SpecValSpecObject* list = ObjectList(Object(tag), "_Component");
  if (list == nullptr) return false;
  for (int i = 0; i < list->GetCount(); ++i) {
    const CC5SpecObject* e = CC5SpecValSpecObject::GetAt(list, i);
    CC5ProdComponentEntry entry;
    entry.tag = CC5SpecObject::GetTag(e);
    entry.specName = CC5SpecObject::GetName(e);
    entry.instanceNumber = e != nullptr ? e->GetInstanceNumber() : -1;
    out.push_back(entry);
  }
  return true;
}

CC5SpecObject* CC5ProdApp::Object(std::int32_t tag) const {
  return m_productBlock != nullptr ? CC5SpecBlock::GetObjectById(m_productBlock, tag) : nullptr;
}

// The search starts at index 1, so a block with fewer than two objects has no root. 0 means none
// was found; otherwise the first object with the property wins.
std::int32_t CC5ProdApp::FindRootObject(const CC5SpecBlock* block) {
  const int n = CC5SpecBlock::GetObjectCount(block);
  if (n < 2) return 0;
  for (int i = 1; i < n; ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    if (CC5SpecObject::HasProperty(o, "IsRoot")) return CC5SpecObject::GetTag(o);
  }
  return 0;
}

// The root node is made before Load because Load fills it and gives up without one. Relations,
// literals and cameras come last, since they work on the finished tree. After a failed load the
// root stays in place, but the result is false.
bool CC5ProdApp::Open(int mode) {
  m_topLevel = 1;
  // The product's own path is entered among the documents being loaded only when the first
  // reference is followed, so a product without references never has its path resolved for that.
  m_selfLoadingPending = true;
  m_root = new CC5ProdAsm(m_path.c_str(), 0, nullptr);
  m_root->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  m_root->SetOwningReader(this);
  m_root->SetParentReader(this);
  m_root->SetDocPropIndex(0);
  if (Load(mode) == nullptr) return false;
  RegisterRelations(m_root);
  RegisterLiterals(m_root);
  NumberCameras(this);
  return true;
}

// Does nothing unless the context was opened for a load. This reader's old context is freed first.
// After the assignment both would refer to the same open file, so the source is put back to its
// initial state and this reader alone goes on to close it.
void CC5ProdApp::TakeOpenedContext(V5FileContext* opened) {
  if (opened == nullptr || opened->OpenedForLoad == 0) return;
  V5FileFreeContext(&m_context);
  m_context = *opened;
  V5FileInitContext(opened, 0);
  // The open read the file alone; what the load does with it follows the options.
  m_context.DocumentType = -1;
  V5FileApplyReadOptions(m_options, &m_context);
  m_context.ReadOption11 = m_options.ReadOption11;
}

CC5ProdAsm* CC5ProdApp::Load(int mode) {
  bool scanned = false;
  try {
    // The mark is cleared once it has been seen, so an opened context is used for one load; a
    // later Load binds the path again.
    const bool handed = m_context.OpenedForLoad != 0;
    if (handed) {
      // Opened by the identification: its hold of the file goes on here.
      m_context.OpenedForLoad = 0;
      m_openFailed = false;
    } else {
      m_openFailed = V5FileBindPath(m_path.c_str(), nullptr, &m_context) != 0;
    }
    // One hold of the file for the open, the scan and the data block: it is
    // checked once and, when small, read once for all of them.
    const V5FileReadScope scope(&m_context);
    V5FileTakeOverReadScope(&m_context);
    if (!handed && !m_openFailed) m_openFailed = V5FileOpenBound(&m_context) != 0;
    scanned = ScanContainers(mode);
    // The drawing values of the annotations come from the property records,
    // which go with the file's closing.
    if (scanned) CC5LoadDataBlock(&m_context, &m_loaded, 1);
  } catch (...) {
    // The file is closed whatever the scan meets; the caller reports it.
    V5FileClose(&m_context);
    throw;
  }
  // The file is closed before the tree is built. BuildTree works on the blocks in memory and may
  // load referenced products, so a chain of nested loads does not keep every parent file open.
  V5FileClose(&m_context);
  V5FileApplyReadOptions(m_options, &m_context);
  m_context.ReadOption11 = m_options.ReadOption11;
  if (!scanned || m_root == nullptr) return nullptr;
  RunMaterialPasses();
  return BuildTree();
}

// The root tag and its entry in the tag table must be set before the walk: BuildComponents
// recognises the root product by m_rootTag, and components find their parent node through the
// table. The walk's own result is not used, so a product without components still returns its
// root.
CC5ProdAsm* CC5ProdApp::BuildTree() {
  m_rootTag = FindRootObject(m_productBlock);
  m_root->SetReleaseKnown(1);
  m_root->SetKind(1);
  m_root->SetReferenceTag(m_rootTag);
  m_tagTable[m_rootTag] = m_root;
  int count = 0;
  int* ids = nullptr;
  m_root->GetPathIds(count, ids);
  BuildComponents(m_rootTag, count, ids);
  delete[] ids;
  m_root->SetPreview(m_preview, m_previewSize);
  return m_root;
}

// Builds the tree from a block that is already in memory. On success the reader takes over the
// block and deletes it in its destructor; if a root already exists the result is null and the
// block stays with the caller.
CC5ProdAsm* CC5ProdApp::OpenBlock(CC5SpecBlock* productBlock) {
  if (m_root != nullptr) return nullptr;
  m_topLevel = 1;
  delete m_productBlock;
  m_productBlock = productBlock;
  m_root = new CC5ProdAsm(m_path.c_str(), 0, nullptr);
  m_root->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  m_root->SetOwningReader(this);
  m_root->SetParentReader(this);
  m_root->SetDocPropIndex(0);
  return BuildTree();
}

// Climbs from reader to reader through the parent stored in each root node until one is marked as
// top level. A root whose parent reader is its own reader ends the climb with null, and the step
// limit ends it if the links form a ring.
CC5ProdApp* CC5ProdApp::GetTopReader() {
  CC5ProdApp* reader = this;
  for (int guard = 0; reader != nullptr && guard < 100000; ++guard) {
    if (reader->m_topLevel != 0) return reader;
    CC5ProdApp* up = reader->m_root != nullptr ? reader->m_root->GetParentReader() : nullptr;
    if (up == reader) return nullptr;
    reader = up;
  }
  return nullptr;
}

// The numbers are kept in the top reader, so a product loaded by one nested reader is found from
// another one too. out may be null when only the existence matters.
bool CC5ProdApp::FindComponentByNumber(int number, CC5ProdAsm** out) {
  CC5ProdApp* top = GetTopReader();
  if (top == nullptr) return false;
  const auto it = top->m_componentNumbers.find(number);
  if (it == top->m_componentNumbers.end()) return false;
  if (out != nullptr) *out = it->second;
  return true;
}

// The key is the document name as the link gives it, not the resolved path, so two spellings of
// one file are two entries here.
bool CC5ProdApp::FindComponentNumberByName(const char* name, int* out) {
  CC5ProdApp* top = GetTopReader();
  if (top == nullptr || name == nullptr) return false;
  const auto it = top->m_componentNumberByName.find(name);
  if (it == top->m_componentNumberByName.end()) return false;
  if (out != nullptr) *out = it->second;
  return true;
}

// The tables and the counter belong together: numbering starts at 0 again, so an old entry left
// behind would clash with a new number. Only this reader's own tables are cleared.
void CC5ProdApp::ClearComponentNumbers() {
  m_componentNames.clear();
  m_componentNumberByName.clear();
  m_componentNumbers.clear();
  m_componentCounter = 0;
}

// The node has no owner yet. Callers have to return it to the walk or pass it to RegisterNode,
// which enters it in m_created for deletion. Both reader links start as this reader; a copied
// product changes the owning one afterwards.
CC5ProdAsm* CC5ProdApp::NewNode(const char* path, int idCount, const int* ids) {
  auto* node = new CC5ProdAsm(path, idCount, ids);
  node->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  node->SetOwningReader(this);
  node->SetParentReader(this);
  return node;
}

// Tag -1 enters the node for deletion only, so no component can find it as a parent. A second node
// with the same tag replaces the first in the table, while both stay in m_created.
void CC5ProdApp::RegisterNode(std::int32_t tag, CC5ProdAsm* node) {
  if (node == nullptr || tag == 0) return;
  if (tag != -1) m_tagTable[tag] = node;
  m_created.push_back(node);
}

// The first attribute with double values and type code 7 or -1 decides. If it has fewer than 12
// values the search ends with 0, and out is left untouched, so callers can fill it with a default
// beforehand.
int CC5ProdApp::ReadPlacement(std::int32_t tag, double out[12]) const {
  const CC5SpecObject* o = Object(tag);
  if (o == nullptr) return 0;
  for (int a = 0; a < CC5SpecObject::GetAttributeCount(o); ++a) {
    const CC5SpecAttribute* attribute = CC5SpecObject::GetAttribute(o, a);
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(attribute);
    if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || CC5SpecVal::GetCount(v) < 1) continue;
    if (CC5SpecAttribute::GetTypeCode(attribute) != 7 && CC5SpecAttribute::GetTypeCode(attribute) != -1) continue;
    const auto* d = static_cast<const CC5SpecValDouble*>(v);
    if (d->GetCount() < 12) return 0;
    for (int i = 0; i < 12; ++i) out[i] = CC5SpecValDouble::GetAt(d, i);
    return 1;
  }
  return 0;
}

// Finds the first element of the entry's "_BagRepsList", or of its type object's list when the
// entry has none itself. Without a bag the result is null, and ownerTag is still the entry's own
// tag.
CC5SpecObject* CC5ProdApp::FindInstanceBag(const CC5SpecObject* entry, std::int32_t* ownerTag, bool* hasPlacement,
                                           double placement[12]) const {
  *hasPlacement = false;
  *ownerTag = CC5SpecObject::GetTag(entry);
  const bool ownList = CC5SpecObject::FindAttribute(entry, "_BagRepsList") != nullptr;
  const CC5SpecObject* source = ownList ? entry : CC5SpecObject::GetTypeObject(entry);
  const CC5SpecValSpecObject* bags = ObjectList(source, "_BagRepsList");
  CC5SpecObject* bag = bags != nullptr ? CC5SpecValSpecObject::GetAt(bags, 0) : nullptr;
  if (bag == nullptr) return nullptr;
  // Only a bag from the entry's own list supplies the owner and the placement. One reached through
  // the type object belongs to the type, so the entry's tag is kept and no placement is reported.
  if (ownList) {
    const CC5SpecObject* owner = CC5SpecObject::GetOwner(bag);
    if (owner != nullptr) *ownerTag = CC5SpecObject::GetTag(owner);
    *hasPlacement = ReadPlacement(CC5SpecObject::GetTag(bag), placement) == 1;
  }
  return bag;
}

// Has two results: the tag of the object's owner is returned, and its reference tag is left in
// m_currentReferenceTag, which BuildComponents compares with the link right afterwards.
std::int32_t CC5ProdApp::GetInstanceLinks(std::int32_t tag) {
  const CC5SpecObject* o = Object(tag);
  if (o == nullptr) return -1;
  m_currentReferenceTag = CC5SpecObject::GetReferenceTag(o);
  return CC5SpecObject::GetTag(CC5SpecObject::GetOwner(o));
}

// found tells that the link has a non-empty document name, exists whether the property table marks
// that document as present. An empty result is what makes BuildComponents treat a component as
// embedded.
std::string CC5ProdApp::ResolveDocumentName(std::int32_t linkId, bool* found, bool* exists) const {
  *found = false;
  *exists = false;
  if (m_docProp == nullptr || m_docProp->FindEntry(linkId) == nullptr) return std::string();
  unsigned char f1 = 0, f2 = 0;
  const char* text = m_docProp->GetLiteral(linkId, &f1, &f2);
  if (text == nullptr || text[0] == 0) return std::string();
  *found = true;
  *exists = f1 != 0;
  return text;
}

// Walks one product's component list and hangs a node for each usable entry under its parent. It
// calls itself through CreateEmbeddedInstanceNode for products defined in the same document, and
// reaches other documents through CreateComponentNode. The result is the node of the walked
// product, or null if the product is not found or the nesting is too deep.
CC5ProdAsm* CC5ProdApp::BuildComponents(std::int32_t productTag, int idCount, const int* ids) {
  if (m_productBlock == nullptr || m_walkDepth >= kMaxNesting) return nullptr;
  // Counts the level down again on every way out, including an exception from a nested load;
  // otherwise later walks would reach kMaxNesting too early.
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(m_walkDepth);
  const CC5SpecObject* product = CC5SpecBlock::GetFeatureById(m_productBlock, productTag);
  if (product == nullptr) return nullptr;
  // Any product other than the root is a definition inside this document. It gets a node of its
  // own, whose children are later copied to the instances.
  CC5ProdAsm* target = productTag == m_rootTag ? m_root : CreateEmbeddedProductNode(productTag);
  if (target == nullptr) return nullptr;
  ReadRepresentations(product, target);
  const CC5SpecValSpecObject* entries = ObjectList(product, "_Component");
  for (int i = 0; entries != nullptr && i < entries->GetCount(); ++i) {
    const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(entries, i);
    if (entry == nullptr) continue;
    std::int32_t owner = 0;
    bool hasPlacement = false;
    double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const CC5SpecObject* bag = FindInstanceBag(entry, &owner, &hasPlacement, placement);
    if (bag == nullptr) continue;
    const std::int32_t parentTag = GetInstanceLinks(owner);
    // The link is taken from the bag, then from the owner object, then from the bag's own owner.
    // If the bag has -1 and the owner refers to 42, the link is 42 and the last step is not
    // reached.
    std::int32_t link = CC5SpecObject::GetReferenceTag(bag);
    if (link == -1) link = CC5SpecObject::GetReferenceTag(Object(owner));
    if (link == -1) link = CC5SpecObject::GetTag(CC5SpecObject::GetOwner(bag));
    // The create functions below read the link from this member, not from a parameter, so it must
    // be set before they are called. A nested walk overwrites it.
    m_currentLinkId = link;
    bool embedded = false;
    // Two tests decide whether the component is embedded. In this branch it is embedded if the
    // link names no document; in the other the linked object itself is examined by its type or its
    // name.
    if (link == m_currentReferenceTag || m_currentReferenceTag == -1 || CC5SpecObject::GetSecondaryLink(bag) != nullptr) {
      bool found = false, exists = false;
      embedded = ResolveDocumentName(link, &found, &exists).empty();
    } else {
      const CC5SpecObject* linked = Object(link);
      if (linked == nullptr) continue;
      const char* name = CC5SpecObject::GetName(linked);
      embedded = (CC5SpecObject::GetTypeFamily(linked) == 10 &&
                  (CC5SpecObject::GetTypeCode(linked) == 22 || CC5SpecObject::GetTypeCode(linked) == 18)) ||
                 (name != nullptr && std::strcmp(name, "3DIC") == 0);
    }
    CC5ProdAsm* node = nullptr;
    if (embedded) {
      node = CreateEmbeddedInstanceNode(CC5SpecObject::GetTag(bag), owner, idCount, ids);
    } else {
      node = CreateComponentNode(owner, hasPlacement, placement, idCount, ids, -1);
    }
    if (node == nullptr) continue;
    if (!embedded) {
      // Components naming one document under different paths share the path found.
      CC5ProdApp* top = GetTopReader();
      unsigned char* identifier = node->GetDocumentId();
      const char* file = node->GetFilePath();
      if (top != nullptr && identifier != nullptr && file != nullptr && file[0] != 0)
        top->RegisterDocument(identifier, file, node);
      // GetDocumentId returned a heap block that belongs to this caller.
      std::free(identifier);
    }
    // A loaded product can have fewer children than the component list of its instance in this
    // document; the rest is then filled in from that list. Placeholders are left out by the test
    // of IsDocumentLoaded.
    if (!embedded && node->GetKind() == 1 && node->IsDocumentLoaded() != 0) {
      const CC5SpecObject* reference = Object(owner);
      if (reference == nullptr) {
        RegisterNode(-1, node);  // kept for deletion only, out of the tree
        continue;
      }
      const CC5SpecValSpecObject* list = ObjectList(reference, "_Component");
      if (list != nullptr && list->GetCount() > node->GetChildCount()) FillRepeatedChildren(reference, node);
    }
    // Registering comes before the parent lookup, so components further down the list can find
    // this node as their parent. It also means that the lookup can return the node itself when
    // owner and parent tag are equal. A node without a parent in the table stays out of the tree
    // but is still deleted with the reader.
    RegisterNode(owner, node);
    const auto parent = m_tagTable.find(parentTag);
    // A node never becomes its own child (an object that owns itself).
    if (parent != m_tagTable.end() && parent->second != node) {
      parent->second->AddChild(node);
    }
  }
  ReadComponentDetails(target, product, false);
  // The root's pass covers the whole tree; an embedded product's pass would
  // only repeat the records of nodes the root's pass reaches.
  if (productTag == m_rootTag) BuildVisualRecords(m_root, m_root, false);
  return target;
}

// A product without an instance bag gets no node, and its walk ends there. The node is registered
// under the product's tag at once, because the components walked next look up their parent by that
// tag.
CC5ProdAsm* CC5ProdApp::CreateEmbeddedProductNode(std::int32_t productTag) {
  const CC5SpecObject* product = Object(productTag);
  std::int32_t owner = 0;
  bool hasPlacement = false;
  double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  if (product == nullptr || FindInstanceBag(product, &owner, &hasPlacement, placement) == nullptr) return nullptr;
  CC5ProdAsm* node = NewNode(CC5SpecObject::GetName(product), 0, nullptr);
  if (hasPlacement) node->SetPlacement(placement);
  node->SetKind(2);
  node->SetStoredInProduct(1);
  RegisterNode(productTag, node);
  return node;
}

// The instance is a node of this same document. Its content comes from the definition, the product
// that owns the linked object: the definition is walked once, and its structure is copied to each
// instance.
CC5ProdAsm* CC5ProdApp::CreateEmbeddedInstanceNode(std::int32_t bagTag, std::int32_t ownerTag, int idCount,
                                                   const int* ids) {
  if (Object(bagTag) == nullptr) return nullptr;
  CC5ProdAsm* node = NewNode(m_path.c_str(), idCount, ids);
  double placement[12];
  if (ReadPlacement(bagTag, placement) == 1) node->SetPlacement(placement);
  node->SetStoredInProduct(1);
  node->SetKind(2);
  node->SetDocPropIndex(0);
  node->AppendPathId(ownerTag);
  const CC5SpecObject* linked = Object(m_currentLinkId);
  const std::int32_t p = linked != nullptr && CC5SpecObject::GetOwner(linked) != nullptr
                             ? CC5SpecObject::GetTag(CC5SpecObject::GetOwner(linked))
                             : 0;
  CC5ProdAsm* definition = nullptr;
  // A definition that was walked before, or is being walked now, is taken from the tag table
  // instead of being walked again.
  if (m_expanded.count(p) != 0 || p == m_rootTag) {
    const auto it = m_tagTable.find(p);
    definition = it != m_tagTable.end() ? it->second : nullptr;
    // The product itself never becomes its own instance's definition.
    if (p == m_rootTag) definition = nullptr;
  } else if (p != 0) {
    m_embeddedMap[p] = ownerTag;
    int count = 0;
    int* path = nullptr;
    node->GetPathIds(count, path);
    // Entered before the walk starts. A definition that contains itself then finds its own tag
    // here, and the recursion stops.
    m_expanded.insert(p);
    definition = BuildComponents(p, count, path);
    delete[] path;
  }
  if (definition != nullptr) {
    node->SetEmbeddedComponentTag(p);
    CopyStructure(definition, node, definition->IsStoredInProduct() != 0);
  }
  return node;
}

// Representations are copied only to a target that has none. The loop index is then also the index
// in the target, which SetRepresentationDocPropId relies on.
void CC5ProdApp::CopyNodeData(const CC5ProdAsm* source, CC5ProdAsm* target) {
  target->SetDrawingBlock(source->GetDrawingBlock());
  target->SetTolerancingBlock(source->GetTolerancingBlock());
  target->SetOwnerDocProp(source->GetOwnerDocProp());
  target->SetDocPropIndex(source->GetDocPropIndex());
  if (target->GetRepCount() == 0 && source->GetRepCount() > 0) {
    target->SetRepresentationCapacity(source->GetRepCount());
    for (int i = 0; i < source->GetRepCount(); ++i) {
      target->AddRepresentation(source->GetRepPath(i), source->GetRepName(i));
      target->AddRepresentationText(source->GetRepText(i));
      target->SetRepresentationDocPropId(i, source->GetRepresentationDocPropId(i));
    }
  }
  target->SetDefaultRepIndex(source->GetDefaultRepIndex());
}

// Copies the children of source below target, level by level, with new nodes that this reader
// owns. embedded selects the rules for a definition stored in the product: the visual records go
// along and placeholder copies are kept.
void CC5ProdApp::CopyStructure(const CC5ProdAsm* source, CC5ProdAsm* target, bool embedded) {
  // The walk keeps its own stack, so a deep structure costs no call depth.
  struct Step {
    const CC5ProdAsm* source;
    CC5ProdAsm* target;
  };
  std::vector<Step> pending = {{source, target}};
  std::size_t copies = 0;
  // A copy's id path: its parent copy's, then the copied child's own id.
  std::vector<std::int32_t> path;
  while (!pending.empty()) {
    // The stack takes the last entry first, so branches are visited in reverse. The order of
    // children is still that of the source, because all children of a node are added in one step.
    const Step step = pending.back();
    pending.pop_back();
    if (step.source->GetPartNumber() != nullptr) step.target->SetPartNumber(step.source->GetPartNumber());
    if (step.target->GetProductInfoObject() == nullptr)
      step.target->SetProductInfoObject(step.source->GetProductInfoObject());
    CopyNodeData(step.source, step.target);
    // Only the topmost target receives the root visual records. The pointers are shared, not the
    // records.
    if (embedded && step.source == source) {
      CUtTValBaseVector<CC5ProdAsmVisualRecord*>& from = const_cast<CC5ProdAsm*>(source)->RootVisualRecords();
      for (std::uint32_t r = 0; r < from.GetCount(); ++r) step.target->RootVisualRecords().Append(from(r));
    }
    const int count = step.target->GetPathIdCount();
    const std::int32_t* ids = step.target->GetPathIdData();
    path.assign(ids, ids + count);
    // Reserves the last place for the child's id. Under a copy with path {7, 12}, a child whose
    // last id is 30 gets {7, 12, 30}; the next child only replaces the 30.
    path.push_back(0);
    for (int i = 0; i < step.source->GetChildCount(); ++i) {
      const CC5ProdAsm* child = step.source->GetChild(i);
      if (child == nullptr) {
        if (embedded) break;
        continue;
      }
      if (!embedded && child->IsPlaceholderCopy() != 0) continue;
      // A structure that reaches itself again is copied no further.
      if (child == target || ++copies > 1000000) continue;
      path.back() = child->GetLastPathId();
      auto* copy = new CC5ProdAsm(*child, embedded ? 1 : 0, count + 1, path.data());
      copy->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
      step.target->AddChild(copy);
      m_created.push_back(copy);
      pending.push_back({child, copy});
    }
  }
}

// Makes the node for a component in another document. The kind comes from the extension or,
// failing that, from the file's content; then a product is copied or loaded and a part has its
// representations read. A document that is named but not present still gives a node, without
// content.
CC5ProdAsm* CC5ProdApp::CreateComponentNode(std::int32_t ownerTag, bool hasPlacement, const double placement[12],
                                            int idCount, const int* ids, std::int32_t instanceId) {
  if (m_productBlock == nullptr || CC5SpecBlock::GetFeatureById(m_productBlock, ownerTag) == nullptr) return nullptr;
  // The node's path ends in the instance id if one is given, otherwise in the tag of the owner.
  const std::int32_t appended = instanceId == -1 ? ownerTag : instanceId;
  const std::int32_t link = m_currentLinkId;
  std::string name;
  std::string extension;
  bool found = false, exists = false;
  CC5ProdAsm* early = nullptr;
  if (link != 0) {
    name = ResolveDocumentName(link, &found, &exists);
    // A path the policy refuses is an unretrieved document.
    if (found && exists && !CC5PathPolicy::AllowsForDocument(name, m_path)) exists = false;
    // A link without a name returns at once with kind 0. A named document that is not available
    // goes on, so that its extension can still supply the kind before the node is returned.
    if (!found || !exists) {
      early = NewNode(name.c_str(), idCount, ids);
      early->SetDocPropIndex(link);
      early->AppendPathId(appended);
      if (!found) {
        early->SetDocumentLoaded(0);
        early->SetKind(0);
        return early;
      }
    }
    extension = ExtensionOf(name);
  } else {
    // No extension matches this text and exists is still false, so a link of 0 ends with kind -1
    // and a null result.
    extension = "NULL";
  }
  int kind = -1;
  if (strcasecmp(extension.c_str(), ".CATPart") == 0) {
    kind = 3;
  } else if (strcasecmp(extension.c_str(), ".CATProduct") == 0) {
    // The file is opened for identification only if it exists and its extension is neither of the
    // two above. Identified type 0 becomes kind 3, type 1 becomes kind 1.
    kind = 1;
  } else if (!extension.empty() && exists) {
    int release = -1, servicePack = -1, flag = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 1);
    const int type = V5FileIdentify(name.c_str(), &release, &servicePack, &flag, &platform, &probe);
    kind = type == 0 ? 3 : type == 1 ? 1 : -1;
  }
  if (early != nullptr) {
    early->SetKind(kind < 0 ? 0 : kind);
    early->SetLoadStatus(-1);
    return early;
  }
  if (kind < 0) return nullptr;
  CC5ProdAsm* node = nullptr;
  if (kind == 1) {
    int number = -1;
    CC5ProdAsm* first = nullptr;
    // A product that already has a number is not loaded again. The new node takes over the
    // structure of the first one and also its owning reader, since the reference tag it copies
    // belongs to that reader's block.
    if (FindComponentNumberByName(name.c_str(), &number) && FindComponentByNumber(number, &first) && first != nullptr) {
      node = NewNode(name.c_str(), idCount, ids);
      node->SetOwningReader(first->GetOwningReader());
      node->SetReferenceTag(first->GetReferenceTag());
      node->AppendPathId(appended);
      CopyStructure(first, node, first->IsStoredInProduct() != 0);
      node->SetComponentNumber(number);
      node->SetKind(1);
      RefreshCopiedProduct(node);
    } else {
      node = LoadReferencedProduct(name, idCount, ids, appended);
      CC5ProdApp* top = GetTopReader();
      if (top != nullptr && node != nullptr) {
        // Numbers are given after the load, so inner products come first: if the top product
        // refers to B and B to C, C gets 0 and B gets 1. A second reference to C under the same
        // name finds 0 and copies.
        const int next = top->m_componentCounter++;
        top->m_componentNumbers[next] = node;
        top->m_componentNames.push_back(name);
        top->m_componentNumberByName.emplace(name, next);
        node->SetComponentNumber(next);
      }
    }
    if (node != nullptr) node->SetReleaseKnown(1);
  } else {
    node = NewNode(name.c_str(), idCount, ids);
    node->SetDocPropIndex(link);
    node->AppendPathId(appended);
    // The read's own open tells whether the part reads: one that does not
    // open leaves the node as it is, without a separate permission check.
    ReadPartRepresentations(name, node);
  }
  if (node == nullptr) return nullptr;
  if (hasPlacement) {
    // The initial placement is written once and then kept, while the current placement is replaced
    // on each pass through here.
    if (node->IsInitialPlacementSet() == 0) {
      node->SetInitialPlacement(placement);
      node->SetInitialPlacementSet(1);
    }
    node->SetPlacement(placement);
  }
  node->SetHasPlacement(hasPlacement ? 1 : 0);
  node->SetKind(kind);
  return node;
}

// The placeholder carries a fixed path text in place of the document's name. Its cleared loaded
// state keeps the walk from filling in children.
CC5ProdAsm* CC5ProdApp::Unretrieved(const std::string& name) {
  (void)name;
  CC5ProdAsm* placeholder = NewNode(kUnretrieved, 0, nullptr);
  placeholder->SetDocumentLoaded(0);
  placeholder->SetLoadStatus(-1);
  return placeholder;
}

// Loads the document with a reader of its own and returns that reader's root as the component's
// node. The top reader's m_loading holds the documents on the current chain of loads; a name is
// removed when its load ends, so the same document may appear again elsewhere in the tree.
CC5ProdAsm* CC5ProdApp::LoadReferencedProduct(const std::string& name, int idCount, const int* ids, std::int32_t id) {
  // A document that is being loaded further up (A -> B -> A) and a nesting
  // deeper than kMaxNesting become unretrieved placeholders, not another load.
  CC5ProdApp* top = GetTopReader();
  // The top document is entered on the first reference, so that a component pointing back to it is
  // recognised as a cycle as well.
  if (top != nullptr && top->m_selfLoadingPending) {
    top->m_selfLoadingPending = false;
    top->m_loading.insert(CanonicalPath(top->m_path));
  }
  const std::string canonical = CanonicalPath(name);
  int depth = 0;
  // Counts the readers from this one up to the top, which is 1 when this is the top reader. A root
  // that names its own reader as parent ends the count.
  for (CC5ProdApp* r = this; r != nullptr && depth <= kMaxNesting; ++depth) {
    CC5ProdApp* up = r->m_root != nullptr ? r->m_root->GetParentReader() : nullptr;
    r = up == r ? nullptr : up;
  }
  if (depth > kMaxNesting || (top != nullptr && top->m_loading.count(canonical) != 0)) return Unretrieved(name);
  if (top != nullptr) top->m_loading.insert(canonical);
  auto* nested = new CC5ProdApp(name.c_str(), m_options);
  auto* root = new CC5ProdAsm(name.c_str(), idCount, ids);
  root->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  root->SetOwningReader(nested);
  // Owning and parent reader differ here: the nested reader holds the blocks the node was read
  // from, while the parent link is the one GetTopReader climbs.
  root->SetParentReader(this);
  root->SetDocPropIndex(m_currentLinkId);
  root->AppendPathId(id);
  nested->m_root = root;
  CC5ProdAsm* loaded = nullptr;
  try {
    loaded = nested->Load(0);
  } catch (...) {
    // The name has to leave m_loading before the exception goes on; otherwise a later reference to
    // this document would be taken for a cycle.
    if (top != nullptr) top->m_loading.erase(canonical);
    delete root;
    nested->m_root = nullptr;
    delete nested;
    throw;
  }
  if (top != nullptr) top->m_loading.erase(canonical);
  if (loaded == nullptr) {
    delete root;
    // The root was deleted here, so the pointer is cleared and the nested reader holds no freed
    // node while it is destroyed.
    nested->m_root = nullptr;
    delete nested;
    CC5ProdAsm* placeholder = NewNode(name.c_str(), 0, nullptr);
    placeholder->SetDocumentLoaded(0);
    return placeholder;
  }
  // The nested reader is kept because its root stays in the tree and names it as owning reader. It
  // is deleted with this reader, after the nodes.
  m_nested.push_back(nested);
  return root;  // the walk enters it in this reader's creation table
}
