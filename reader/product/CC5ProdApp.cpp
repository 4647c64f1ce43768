// The product document reader: open, container scan, root and the component
// walk with typing by extension, numbering of referenced products and the
// nested readers that load each referenced CATProduct once.
#include "reader/product/CC5ProdApp.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// The last component is cut at the separator the path uses: '\' when its
// first '\' (from the second character on) comes after its first '/'.
std::string DirectoryOf(const std::string& path) {
  const std::size_t back = path.find('\\', 1);
  const std::size_t slash = path.find('/', 1);
  const char separator = (back != std::string::npos && (slash == std::string::npos || back > slash)) ? '\\' : '/';
  const std::size_t cut = path.rfind(separator);
  return cut == std::string::npos ? path : path.substr(0, cut);
}

std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string::npos && separator > dot) return std::string();
  return name.substr(dot);
}


const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

const char* StringAttribute(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || CC5SpecVal::GetCount(v) < 1) return nullptr;
  return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
}

}  // namespace

CC5ProdApp::CC5ProdApp(const char* path, const CC5ReadOptions& options)
    : m_path(path != nullptr ? path : ""), m_options(options) {
  m_directory = DirectoryOf(m_path);
  V5FileInitContext(&m_context, 0);
  V5FileApplyReadOptions(m_options, &m_context);
  m_context.ReadOption11 = m_options.ReadOption11;
}

CC5ProdApp::~CC5ProdApp() {
  for (CC5ProdAsm* node : m_created) delete node;
  for (CC5ProdApp* reader : m_nested) delete reader;
  delete m_docProp;
  for (unsigned char* bytes : m_keptBytes) std::free(bytes);
  delete m_productBlock;
  V5FileFreeContext(&m_context);
}

int CC5ProdApp::ReleaseOfProductStream(const unsigned char* data, int size) {
  if (data == nullptr || size < 5) return -1;
  const int b = data[4];
  const int c = size > 87 ? data[87] : 0;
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

char* CC5ProdApp::GetVersionText() const {
  if (m_path.empty()) return nullptr;
  char* text = static_cast<char*>(std::malloc(30));
  if (text == nullptr) return nullptr;
  if (m_release >= 6 && m_release <= 28)
    std::snprintf(text, 30, "Version 5 Release %d", m_release);
  else
    std::snprintf(text, 30, "Unknown Version");
  return text;
}

const unsigned char* CC5ProdApp::GetDocPropEntryData(int id) const {
  const DocumPropStruct* e = m_docProp != nullptr ? m_docProp->FindEntry(id) : nullptr;
  return e != nullptr && e->hasIdentifier != 0 ? e->identifier : nullptr;
}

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

std::int32_t CC5ProdApp::FindRootObject(const CC5SpecBlock* block) {
  const int n = CC5SpecBlock::GetObjectCount(block);
  if (n < 2) return 0;
  for (int i = 1; i < n; ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    if (CC5SpecObject::HasProperty(o, "IsRoot")) return CC5SpecObject::GetTag(o);
  }
  return 0;
}

bool CC5ProdApp::Open(int mode) {
  m_topLevel = 1;
  m_root = new CC5ProdAsm(m_path.c_str(), 0, nullptr);
  m_root->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  m_root->SetOwningReader(this);
  m_root->SetParentReader(this);
  m_root->SetDocPropIndex(0);
  return Load(mode) != nullptr;
}

CC5ProdAsm* CC5ProdApp::Load(int mode) {
  m_openFailed = V5FileOpen(m_path.c_str(), &m_context, 0) != 0;
  bool scanned = false;
  try {
    scanned = ScanContainers(mode);
  } catch (...) {
    // The file is closed whatever the scan meets; the caller reports it.
    V5FileClose(&m_context);
    throw;
  }
  V5FileClose(&m_context);
  V5FileApplyReadOptions(m_options, &m_context);
  m_context.ReadOption11 = m_options.ReadOption11;
  if (!scanned || m_root == nullptr) return nullptr;
  m_rootTag = FindRootObject(m_productBlock);
  m_root->SetReleaseKnown(1);
  m_root->SetKind(1);
  m_root->SetReferenceTag(m_rootTag);
  m_tagTable[m_rootTag] = m_root;
  if (const CC5SpecObject* root = Object(m_rootTag)) {
    if (const char* number = StringAttribute(root, "_PartNumber")) m_root->SetPartNumber(number);
    m_root->SetProductInfoObject(const_cast<CC5SpecObject*>(root));
    m_root->SetObjectName(CC5SpecObject::GetName(root));
  }
  int count = 0;
  int* ids = nullptr;
  m_root->GetPathIds(count, ids);
  BuildComponents(m_rootTag, count, ids);
  delete[] ids;
  return m_root;
}

bool CC5ProdApp::ScanContainers(int mode) {
  bool haveProperties = false;
  for (int k = 0; k < V5FileStreamCount(&m_context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &m_context);
    const bool properties = !haveProperties && std::strcmp(name, "_CATDocumentProperty") == 0;
    const bool product = m_productBlock == nullptr && std::strcmp(name, "CATProdCont") == 0;
    if (!properties && !product) continue;
    unsigned char* data = nullptr;
    const int size = V5FileReadStream(k, nullptr, &data, &m_context);
    if (size == -1) {
      std::free(data);
      return false;
    }
    if (size < 1 || data == nullptr) {
      std::free(data);
      continue;
    }
    if (properties) {
      haveProperties = true;
      // The buffer reads the bytes in place; the reader keeps them.
      // A reader exception goes to the product document (last error 2100).
      CC5Buffer buffer(data, size);
      CC5DocProp* docProp = new CC5DocProp(&buffer, mode != 0 ? 1 : 0);
      if (docProp == nullptr || CC5DocProp::GetStatus(docProp) == -1) {
        delete docProp;
        return false;
      }
      docProp->SetFileContext(&m_context);
      docProp->SetDocumentPath(m_path.c_str());
      m_docProp = docProp;
      continue;
    }
    m_release = static_cast<signed char>(ReleaseOfProductStream(data, size));
    auto* block = new CC5SpecBlock(&m_context, this, mode);
    const unsigned char* p = data;
    CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(size), kCC5ProductContainer);
    int parsed = -1;
    try {
      parsed = CC5SpecBlock::Parse(block);
    } catch (CC5Exception* x) {
      delete x;
      parsed = -1;
    }
    if (parsed == -1) {
      delete block;
      std::free(data);
      // A first, non-compound product container that fails leaves no block.
      continue;
    }
    CC5SpecBlock::SetDocumentOwned(block, 1);
    m_productBlock = block;
    // The block reads its texts from the stream bytes: they stay with it.
    m_keptBytes.push_back(data);
  }
  return true;
}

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

bool CC5ProdApp::FindComponentByNumber(int number, CC5ProdAsm** out) {
  CC5ProdApp* top = GetTopReader();
  if (top == nullptr) return false;
  const auto it = top->m_componentNumbers.find(number);
  if (it == top->m_componentNumbers.end()) return false;
  if (out != nullptr) *out = it->second;
  return true;
}

bool CC5ProdApp::FindComponentNumberByName(const char* name, int* out) {
  CC5ProdApp* top = GetTopReader();
  if (top == nullptr || name == nullptr) return false;
  const auto it = top->m_componentNumberByName.find(name);
  if (it == top->m_componentNumberByName.end()) return false;
  if (out != nullptr) *out = it->second;
  return true;
}

void CC5ProdApp::ClearComponentNumbers() {
  m_componentNames.clear();
  m_componentNumberByName.clear();
  m_componentNumbers.clear();
  m_componentCounter = 0;
}

CC5ProdAsm* CC5ProdApp::NewNode(const char* path, int idCount, const int* ids) {
  auto* node = new CC5ProdAsm(path, idCount, ids);
  node->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  node->SetOwningReader(this);
  node->SetParentReader(this);
  return node;
}

void CC5ProdApp::RegisterNode(std::int32_t tag, CC5ProdAsm* node) {
  if (node == nullptr || tag == 0) return;
  if (tag != -1) m_tagTable[tag] = node;
  m_created.push_back(node);
}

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

CC5SpecObject* CC5ProdApp::FindInstanceBag(const CC5SpecObject* entry, std::int32_t* ownerTag, bool* hasPlacement,
                                           double placement[12]) const {
  *hasPlacement = false;
  *ownerTag = CC5SpecObject::GetTag(entry);
  const bool ownList = CC5SpecObject::FindAttribute(entry, "_BagRepsList") != nullptr;
  const CC5SpecObject* source = ownList ? entry : CC5SpecObject::GetTypeObject(entry);
  const CC5SpecValSpecObject* bags = ObjectList(source, "_BagRepsList");
  CC5SpecObject* bag = bags != nullptr ? CC5SpecValSpecObject::GetAt(bags, 0) : nullptr;
  if (bag == nullptr) return nullptr;
  if (ownList) {
    const CC5SpecObject* owner = CC5SpecObject::GetOwner(bag);
    if (owner != nullptr) *ownerTag = CC5SpecObject::GetTag(owner);
    *hasPlacement = ReadPlacement(CC5SpecObject::GetTag(bag), placement) == 1;
  }
  return bag;
}

std::int32_t CC5ProdApp::GetInstanceLinks(std::int32_t tag) {
  const CC5SpecObject* o = Object(tag);
  if (o == nullptr) return -1;
  m_currentReferenceTag = CC5SpecObject::GetReferenceTag(o);
  return CC5SpecObject::GetTag(CC5SpecObject::GetOwner(o));
}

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

void CC5ProdApp::SetInstanceDetails(CC5ProdAsm* node, std::int32_t ownerTag) const {
  CC5SpecObject* instance = Object(ownerTag);
  if (node == nullptr || instance == nullptr) return;
  node->SetInstanceObject(instance);
  node->SetObjectName(CC5SpecObject::GetName(instance));
  node->SetInstanceNumber(instance->GetInstanceNumber());
  if (const char* name = StringAttribute(instance, "_InstanceName")) {
    node->SetInstanceName(name);
  } else if (const char* reference = CC5SpecObject::GetName(instance)) {
    const std::string text = std::string(reference) + "." + std::to_string(instance->GetInstanceNumber());
    node->SetInstanceName(text.c_str());
  }
  if (const char* description = StringAttribute(instance, "_DescriptionInst")) node->SetDescription(description);
  const CC5SpecVal* active = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(instance, "_ComponentActivationState"));
  if (CC5SpecVal::GetKind(active) == kCC5SpecValInt && CC5SpecVal::GetCount(active) > 0 &&
      CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(active), 0) == 0)
    node->SetActive(0);
}

CC5ProdAsm* CC5ProdApp::BuildComponents(std::int32_t productTag, int idCount, const int* ids) {
  if (m_productBlock == nullptr || m_walkDepth >= kMaxNesting) return nullptr;
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(m_walkDepth);
  const CC5SpecObject* product = CC5SpecBlock::GetFeatureById(m_productBlock, productTag);
  if (product == nullptr) return nullptr;
  CC5ProdAsm* target = productTag == m_rootTag ? m_root : CreateEmbeddedProductNode(productTag);
  if (target == nullptr) return nullptr;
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
    std::int32_t link = CC5SpecObject::GetReferenceTag(bag);
    if (link == -1) link = CC5SpecObject::GetReferenceTag(Object(owner));
    if (link == -1) link = CC5SpecObject::GetTag(CC5SpecObject::GetOwner(bag));
    m_currentLinkId = link;
    bool embedded = false;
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
    SetInstanceDetails(node, owner);
    RegisterNode(owner, node);
    const auto parent = m_tagTable.find(parentTag);
    if (parent != m_tagTable.end()) {
      parent->second->AddChild(node);
    }
  }
  return target;
}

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
  if (const char* number = StringAttribute(product, "_PartNumber")) node->SetPartNumber(number);
  RegisterNode(productTag, node);
  return node;
}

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

void CC5ProdApp::CopyStructure(const CC5ProdAsm* source, CC5ProdAsm* target, bool embedded) {
  // The walk keeps its own stack, so a deep structure costs no call depth.
  struct Step {
    const CC5ProdAsm* source;
    CC5ProdAsm* target;
  };
  std::vector<Step> pending = {{source, target}};
  std::size_t copies = 0;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    if (step.source->GetPartNumber() != nullptr) step.target->SetPartNumber(step.source->GetPartNumber());
    if (step.target->GetProductInfoObject() == nullptr)
      step.target->SetProductInfoObject(step.source->GetProductInfoObject());
    int count = 0;
    int* ids = nullptr;
    step.target->GetPathIds(count, ids);
    for (int i = 0; i < step.source->GetChildCount(); ++i) {
      const CC5ProdAsm* child = step.source->GetChild(i);
      if (child == nullptr) {
        if (embedded) break;
        continue;
      }
      if (!embedded && child->IsPlaceholderCopy() != 0) continue;
      // A structure that reaches itself again is copied no further.
      if (child == target || ++copies > 1000000) continue;
      auto* copy = new CC5ProdAsm(*child, embedded ? 1 : 0, count, ids);
      copy->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
      copy->AppendPathId(child->GetLastPathId());
      step.target->AddChild(copy);
      m_created.push_back(copy);
      pending.push_back({child, copy});
    }
    delete[] ids;
  }
}

CC5ProdAsm* CC5ProdApp::CreateComponentNode(std::int32_t ownerTag, bool hasPlacement, const double placement[12],
                                            int idCount, const int* ids, std::int32_t instanceId) {
  if (m_productBlock == nullptr || CC5SpecBlock::GetFeatureById(m_productBlock, ownerTag) == nullptr) return nullptr;
  const std::int32_t appended = instanceId == -1 ? ownerTag : instanceId;
  const std::int32_t link = m_currentLinkId;
  std::string name;
  std::string extension;
  bool found = false, exists = false;
  CC5ProdAsm* early = nullptr;
  if (link != 0) {
    name = ResolveDocumentName(link, &found, &exists);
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
    extension = "NULL";
  }
  int kind = -1;
  if (strcasecmp(extension.c_str(), ".CATPart") == 0) {
    kind = 3;
  } else if (strcasecmp(extension.c_str(), ".CATProduct") == 0) {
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
    if (FindComponentNumberByName(name.c_str(), &number) && FindComponentByNumber(number, &first) && first != nullptr) {
      node = NewNode(name.c_str(), idCount, ids);
      node->SetOwningReader(first->GetOwningReader());
      node->SetReferenceTag(first->GetReferenceTag());
      node->AppendPathId(appended);
      CopyStructure(first, node, first->IsStoredInProduct() != 0);
      node->SetOwnId(number);
    } else {
      node = LoadReferencedProduct(name, idCount, ids, appended);
      CC5ProdApp* top = GetTopReader();
      if (top != nullptr && node != nullptr) {
        const int next = top->m_componentCounter++;
        top->m_componentNumbers[next] = node;
        top->m_componentNames.push_back(name);
        top->m_componentNumberByName.emplace(name, next);
        node->SetOwnId(next);
      }
    }
    if (node != nullptr) node->SetReleaseKnown(1);
  } else {
    node = NewNode(name.c_str(), idCount, ids);
    node->SetDocPropIndex(link);
    node->AppendPathId(appended);
  }
  if (node == nullptr) return nullptr;
  if (hasPlacement) {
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

CC5ProdAsm* CC5ProdApp::LoadReferencedProduct(const std::string& name, int idCount, const int* ids, std::int32_t id) {
  // A product that contains itself, directly or further down, and a nesting
  // deeper than kMaxNesting get a placeholder instead of another load.
  int depth = 0;
  for (CC5ProdApp* r = this; r != nullptr; ++depth) {
    if (r->m_path == name || depth >= kMaxNesting) {
      CC5ProdAsm* placeholder = NewNode(name.c_str(), 0, nullptr);
      placeholder->SetDocumentLoaded(0);
      return placeholder;
    }
    CC5ProdApp* up = r->m_root != nullptr ? r->m_root->GetParentReader() : nullptr;
    r = up == r ? nullptr : up;
  }
  auto* nested = new CC5ProdApp(name.c_str(), m_options);
  auto* root = new CC5ProdAsm(name.c_str(), idCount, ids);
  root->SetUtf8Flag(static_cast<unsigned int>(m_options.ReadOption11));
  root->SetOwningReader(nested);
  root->SetParentReader(this);
  root->SetDocPropIndex(m_currentLinkId);
  root->AppendPathId(id);
  nested->m_root = root;
  if (nested->Load(0) == nullptr) {
    delete root;
    nested->m_root = nullptr;
    delete nested;
    CC5ProdAsm* placeholder = NewNode(name.c_str(), 0, nullptr);
    placeholder->SetDocumentLoaded(0);
    return placeholder;
  }
  m_nested.push_back(nested);
  return root;
}
