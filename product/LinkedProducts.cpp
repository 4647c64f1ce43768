/*
 * Reads the component tree of a CATProduct file into a flat list of node records and looks up the
 * tag of each component's representation. A container read loads and parses the product container
 * and picks its root; a depth-first walk then hands every component to a callback, which fills one
 * record per visit, parents before children. When the product has no represented-by tag, the
 * callback also opens the product documents involved and searches their containers for the
 * representation. The parsed container must stay alive during the whole build, because the walk
 * works on its objects. Negative results mean failure.
 */
#include "product/LinkedProducts.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <map>
#include <memory>
#include <new>
#include <unordered_set>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5ProductInside.h"
#include "product/ProductStructureContainer.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"

namespace catv5::product {
namespace {

// The kind is checked before the cast, so an attribute holding another kind of value gives null,
// just like a missing one.
const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* object, const char* name) {
  const CC5SpecVal* value = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(object, name));
  if (CC5SpecVal::GetKind(value) != kCC5SpecValSpecObject) return nullptr;
  return static_cast<const CC5SpecValSpecObject*>(value);
}

// The tag of the first object of a list attribute, -1 when there is none.
int FirstListTag(const CC5SpecObject* object, const char* name) {
  const CC5SpecObject* first = CC5SpecObject::GetAttributeObject(object, name, 0);
  return first != nullptr ? CC5SpecObject::GetTag(first) : -1;
}

// Whether the object's bag lists a shape representation under a "Shape" owner with shapes.
bool HasShapes(const CC5SpecObject* object) {
  const CC5SpecObject* bag = CC5SpecObject::GetAttributeObject(object, "_BagRepsList", 0);
  const CC5SpecObject* shape = CC5SpecObject::GetAttributeObject(bag, "_Reps", 0);
  if (shape == nullptr) return false;
  // Guards the climb through the owners: a chain that returns to an earlier object ends the
  // search.
  std::unordered_set<const CC5SpecObject*> seen;
  for (const CC5SpecObject* o = CC5SpecObject::GetOwner(shape); o != nullptr && seen.insert(o).second;
       o = CC5SpecObject::GetOwner(o)) {
    const char* name = CC5SpecObject::GetName(o);
    if (name != nullptr && std::strcmp(name, "Shape") == 0 && CC5SpecObject::FindAttribute(o, "_Shapes") != nullptr) {
      return true;
    }
  }
  return false;
}

// True as soon as the attribute exists, even without a value; HasValue below also asks for the
// value. The representation search depends on the difference.
bool HasList(const CC5SpecObject* object, const char* name) { return CC5SpecObject::FindAttribute(object, name) != nullptr; }

bool HasValue(const CC5SpecObject* object, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(object, name)) != nullptr;
}

// One step up from an instance towards the product it instantiates: its
// reference, else the object with its reference tag (from 2 on). Null where
// the walk stops: nothing found, a type other than "ASMPRODUCT", the root, no
// owner, an owner whose bag does not hold "Shape 1", a linked object.
const CC5SpecObject* StepUp(const CC5SpecBlock* block, const CC5SpecObject* current) {
  const CC5SpecObject* next = CC5SpecObject::GetReference(current);
  if (next == nullptr) {
    const int referenceTag = CC5SpecObject::GetReferenceTag(current);
    if (referenceTag >= 2) next = CC5SpecBlock::GetObjectById(block, referenceTag);
  }
  if (next == nullptr) return nullptr;
  const char* type = CC5SpecObject::GetCatalogueTypeName(next);
  // Only a type name that is present and different stops the walk; an object without one is
  // accepted.
  if (type != nullptr && std::strcmp(type, "ASMPRODUCT") != 0) return nullptr;
  if (CC5SpecObject::HasProperty(next, "IsRoot")) return nullptr;
  // The owner and link tests look at the object being left, not at the one being reached.
  const CC5SpecObject* owner = CC5SpecObject::GetOwner(current);
  if (owner == nullptr) return nullptr;
  const CC5SpecObject* bag = CC5SpecObject::GetAttributeObject(owner, "_BagRepsList", 0);
  // An owner without a bag, or whose bag has no "_Reps", does not stop the walk. Only an existing
  // list with the wrong first entry does.
  if (bag != nullptr && HasList(bag, "_Reps")) {
    const CC5SpecObject* shape = CC5SpecObject::GetAttributeObject(bag, "_Reps", 0);
    const char* name = CC5SpecObject::GetName(shape);
    if (!HasValue(bag, "_Reps") && CC5SpecObject::GetExternalLink(owner) != nullptr) return nullptr;
    if (shape == nullptr || name == nullptr || std::strcmp(name, "Shape 1") != 0) return nullptr;
  }
  if (CC5SpecObject::GetExternalLink(current) != nullptr || CC5SpecObject::GetSecondaryLink(current) != nullptr) {
    return nullptr;
  }
  return next;
}

}  // namespace

// Finds the tag by climbing with StepUp from the object, in a way that depends on the kind; an
// unknown object or a kind outside 1 to 3 gives 0. Kind 1 yields the first "_BagRepsList" entry of
// the nearest object that has one, kind 2 the owner of what that entry refers to, and kind 3 the
// tag of the object holding the entry.
int FindRepresentationTag(const CC5SpecBlock* block, int tag, int kind) {
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(block, tag);
  if (o == nullptr || kind < 1 || kind > 3) return 0;
  // Every step moves to an object not seen before: a file whose references
  // loop ends the walk with what was found.
  std::unordered_set<const CC5SpecObject*> seen{o};
  auto up = [&](const CC5SpecObject* current) -> const CC5SpecObject* {
    const CC5SpecObject* next = StepUp(block, current);
    return next != nullptr && seen.insert(next).second ? next : nullptr;
  };
  int result = 0;
  if (kind == 1) {
    if (HasList(o, "_BagRepsList")) {
      const CC5SpecObject* first = CC5SpecObject::GetAttributeObject(o, "_BagRepsList", 0);
      if (first != nullptr) return CC5SpecObject::GetTag(first);
    }
    // Reached also when the object has the list but no first entry, so an empty list does not end
    // the search.
    for (const CC5SpecObject* n = up(o); n != nullptr; n = up(n)) {
      if (!HasList(n, "_BagRepsList")) continue;
      const CC5SpecObject* first = CC5SpecObject::GetAttributeObject(n, "_BagRepsList", 0);
      if (first != nullptr) return CC5SpecObject::GetTag(first);
    }
    return result;
  }
  if (kind == 2) {
    const CC5SpecObject* current = o;
    while (current != nullptr && !HasList(current, "_BagRepsList")) {
      current = up(current);
      // The last object reached is remembered as the fallback. If the climb goes from tag 20 to
      // tag 14 and stops there, the result is 14; if no step succeeds it stays 0.
      if (current != nullptr) result = CC5SpecObject::GetTag(current);
    }
    if (current == nullptr) return result;
    const CC5SpecObject* b = CC5SpecObject::GetAttributeObject(current, "_BagRepsList", 0);
    if (b == nullptr) return result;
    const CC5SpecObject* reference = CC5SpecObject::GetReference(b);
    // The reference may be given only as a tag, which is then resolved in the same block.
    if (reference == nullptr) reference = CC5SpecBlock::GetObjectById(block, CC5SpecObject::GetReferenceTag(b));
    const CC5SpecObject* owner = CC5SpecObject::GetOwner(reference);
    return owner != nullptr ? CC5SpecObject::GetTag(owner) : result;
  }
  if (CC5SpecObject::GetAttributeObject(o, "_BagRepsList", 0) != nullptr) return tag;
  // An object with a "_Component" value ends the climb before its tag is taken, so the result is
  // the last object below it, or 0 when it is the first one reached.
  for (const CC5SpecObject* n = up(o); n != nullptr && !HasValue(n, "_Component"); n = up(n)) {
    result = CC5SpecObject::GetTag(n);
    if (CC5SpecObject::GetAttributeObject(n, "_BagRepsList", 0) != nullptr) break;
  }
  return result;
}

ProductContainerRead::~ProductContainerRead() { Release(); }

// Can be called repeatedly, because every member is reset. The block goes first, since it was
// built on the context and attached to the data that are released after it.
void ProductContainerRead::Release() {
  delete m_block;
  m_block = nullptr;
  m_root = nullptr;
  std::free(m_data);
  m_data = nullptr;
  if (m_contextOpen) V5FileClose(&m_context);
  m_contextOpen = false;
}

// Drops any earlier read first, so one object can open several files in turn. After a failure,
// whatever was acquired stays in the members until the next Open or the destructor releases it.
int ProductContainerRead::Open(const char* path) {
  Release();
  if (path == nullptr) return kLinkedProductUnreadable;
  try {
    V5FileInitContext(&m_context, 0);
    // Set before the file is opened, so that the context is closed even when opening fails.
    m_contextOpen = true;
    if (V5FileOpen(path, &m_context, 1) != 0) return kLinkedProductUnreadable;
    int size = 0;
    // The first "CATProdCont" stream that yields data is used; an empty or unreadable one is freed
    // and the search goes on.
    for (int k = 0; k < V5FileStreamCount(&m_context) && m_data == nullptr; ++k) {
      char name[kV5NameBufferSize] = {};
      V5FileStreamName(k, name, &m_context);
      if (std::strcmp(name, "CATProdCont") != 0) continue;
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(k, nullptr, &data, &m_context);
      if (n > 0 && data != nullptr) {
        m_data = data;
        size = n;
      } else {
        std::free(data);
      }
    }
    if (m_data == nullptr) return kLinkedProductUnreadable;
    m_block = new CC5SpecBlock(&m_context, nullptr, 0);
    // A copy is passed by address, so that m_data keeps the start of the buffer, which std::free
    // needs.
    const unsigned char* p = m_data;
    CC5SpecBlock::AttachStream(m_block, &p, static_cast<std::uint32_t>(size), kCC5ProductContainer);
    if (CC5SpecBlock::Parse(m_block) < 0) return kLinkedProductUnreadable;
    const int count = CC5SpecBlock::GetObjectCount(m_block);
    // Index 0 is not considered. With a count of 1 or less the root stays null although Open
    // succeeds, and BuildLinkedStructure then returns an empty list.
    for (int i = 1; i < count; ++i) {
      m_root = CC5SpecBlock::GetObject(m_block, i);
      if (CC5SpecObject::HasProperty(m_root, "IsRoot")) break;
    }
    return 0;
  } catch (CC5Exception* x) {
    // The exception is thrown as a pointer, so the handler has to delete it.
    delete x;
  } catch (...) {
  }
  return kLinkedProductUnreadable;
}

int ComponentObjectCount(const CC5SpecObject* object) {
  const CC5SpecValSpecObject* list = ObjectList(object, "_Component");
  return list != nullptr ? list->GetCount() : 0;
}

// Visits each component before its own components, using an explicit stack so that deep trees do
// not exhaust the call stack. If the root lists A and B, and A lists C, the order is A, C, B with
// positions 0, 1, 2 and parents -1, 0, -1. A negative result of the visitor ends the walk and is
// returned.
int WalkComponents(const CC5SpecObject* root, const std::function<int(const ComponentWalkNode&)>& visit) {
  if (root == nullptr) return 0;
  // Each frame: the object whose list is walked, the next entry, the walk
  // position of that object (-1 for the root) and its depth.
  struct Frame {
    const CC5SpecObject* object;
    int next;
    int count;
    int position;
    int depth;
  };
  std::vector<Frame> stack;
  // Holds only the current path. A component used in two branches is therefore visited twice,
  // while one that contains itself is refused.
  std::unordered_set<const CC5SpecObject*> onPath;  // the object and its ancestors
  stack.push_back({root, 0, ComponentObjectCount(root), -1, 0});
  onPath.insert(root);
  int position = 0;
  while (!stack.empty()) {
    // This reference becomes invalid at the push_back below, so everything needed from it must be
    // read before that.
    Frame& top = stack.back();
    if (top.next >= top.count) {
      onPath.erase(top.object);
      stack.pop_back();
      continue;
    }
    const CC5SpecObject* child = CC5SpecObject::GetAttributeObject(top.object, "_Component", top.next++);
    if (child == nullptr || onPath.count(child) != 0) return kLinkedProductUnreadable;
    // Checked before the visit, so the visitor is called at most kMaxLinkedComponents times, even
    // if shared components multiply the tree.
    if (static_cast<std::size_t>(position) >= kMaxLinkedComponents) return kLinkedProductUnreadable;
    ComponentWalkNode node;
    node.object = child;
    node.depth = top.depth + 1;
    node.parent = top.position;
    node.childCount = ComponentObjectCount(child);
    const int visited = visit(node);
    if (visited < 0) return visited;
    stack.push_back({child, 0, node.childCount, position++, node.depth});
    onPath.insert(child);
  }
  return 0;
}

// Keeps at most 259 bytes and always terminates the text; a null source gives an empty name.
void CopyNodeName(char (&destination)[260], const char* source) {
  destination[0] = '\0';
  if (source == nullptr) return;
  std::size_t n = 0;
  while (n < sizeof destination - 1 && source[n] != '\0') ++n;
  std::memcpy(destination, source, n);
  destination[n] = '\0';
}

// The error-code overloads report a missing file without throwing. The stamp becomes valid only
// once both size and time are known, and the time is a raw count of file clock ticks, meant for
// comparing with other stamps.
LinkedFileStamp StampOfFile(const char* path) {
  LinkedFileStamp stamp;
  if (path == nullptr) return stamp;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::u8path(path);
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return stamp;
  const auto time = std::filesystem::last_write_time(file, error);
  if (error) return stamp;
  stamp.valid = true;
  stamp.size = size;
  stamp.writeTime = static_cast<std::int64_t>(time.time_since_epoch().count());
  return stamp;
}

// The file at path is the one read, while ownedPath is the text used for the nodes' file path. The
// container is released on return.
int ReadLinkedStructure(const char* path, const std::string* ownedPath, std::vector<StructureNodeRecord>& nodes,
                        std::set<std::string>* paths) {
  nodes.clear();
  ProductContainerRead read;
  const int opened = read.Open(path);
  if (opened < 0) return opened;
  return BuildLinkedStructure(read, ownedPath, nodes, paths);
}

namespace {

// The product documents and component objects a structure read opens, each
// released once when the read ends.
class OpenedProducts {
public:
  // Components go before the documents they were obtained from; documents are handed back to the
  // manager that opened them.
  ~OpenedProducts() {
    for (CC5ProductInside* c : m_components) delete c;
    CC5Manager* manager = CC5Manager::GetManager();
    for (auto& [path, document] : m_documents) {
      CC5Object* object = document;
      if (manager != nullptr) manager->DeleteObject(&object);
    }
  }
  // The product at path opened through the manager (once per path); null
  // when it does not open; -1 in status when it cannot be identified.
  CC5ProductInside* Open(const std::string& path, int& status) {
    status = 0;
    const auto found = m_documents.find(path);
    if (found != m_documents.end()) return dynamic_cast<CC5ProductInside*>(found->second);
    CC5Manager* manager = nullptr;
    if (CC5Manager::CreateManager(&manager) != 1 || manager == nullptr) return nullptr;
    int release = 0, servicePack = 0, flag = 0, type = -1;
    if (manager->IdentifyDocument(path.c_str(), &release, &servicePack, &flag, &type) != 1 || type < 0) {
      status = -1;
      return nullptr;
    }
    CC5Object* document = nullptr;
    if (type == 1) {
      auto options = std::make_unique<CC5ReadOptions>();
      if (manager->OpenProduct(path.c_str(), &document, 1, options.get()) != 1) document = nullptr;
    }
    // Null results are stored too, so a file that is not a product, or did not open, is not tried
    // again. One that could not be identified is not stored.
    m_documents.emplace(path, document);
    return dynamic_cast<CC5ProductInside*>(document);
  }
  // Takes ownership of the component, which is deleted together with this object; null passes
  // through.
  CC5ProductInside* Keep(CC5ProductInside* component) {
    if (component != nullptr) m_components.push_back(component);
    return component;
  }
  // The product container of the file at path, parsed once; null when it does not parse.
  const CC5SpecBlock* Container(const std::string& path) {
    auto& read = m_containers[path];
    if (read == nullptr) {
      read = std::make_unique<ProductContainerRead>();
      if (read->Open(path.c_str()) < 0) return nullptr;
    }
    return read->Block();
  }

private:
  std::map<std::string, CC5Object*> m_documents;
  std::vector<CC5ProductInside*> m_components;
  // Held by pointer, so a container stays in place while others are added, and its block can be
  // used until the read ends.
  std::map<std::string, std::unique_ptr<ProductContainerRead>> m_containers;
};

}  // namespace

// Node numbers count from 1 in list order, so the record of node n is nodes[n - 1]. A null
// ownedPath is accepted: the document search is then skipped and the nodes get no file path.
int BuildLinkedStructure(const ProductContainerRead& read, const std::string* ownedPath,
                         std::vector<StructureNodeRecord>& nodes, std::set<std::string>* paths) {
  nodes.clear();
  const CC5SpecObject* root = read.Root();
  if (root == nullptr) return 0;
  try {
    // The represented-by tag of the product: the first "_RepresentedBy" object of object 2.
    const CC5SpecObject* second = CC5SpecBlock::GetObjectById(read.Block(), 2);
    const int representedBy = FirstListTag(second, "_RepresentedBy");
    StructureNodeRecord top;
    CopyNodeName(top.name, CC5SpecObject::GetName(root));
    top.childCount = ComponentObjectCount(root);
    top.instanceNumber = root->GetInstanceNumber();
    top.tag = CC5SpecObject::GetTag(root);
    top.represented = representedBy > 0 ? 1 : 0;
    top.representedByTag = representedBy;
    top.filePath = ownedPath != nullptr ? ownedPath->c_str() : nullptr;
    nodes.push_back(top);
    // Without a represented-by object the representations are found through
    // the product documents the reader opens: the product itself, then each
    // component product in its turn.
    OpenedProducts opened;
    // The product document of each walked node (index w + 1; 0 the root) and
    // the number of its components visited so far.
    std::vector<CC5ProductInside*> productOf;
    std::vector<int> visitedChildren;
    if (representedBy <= 0 && ownedPath != nullptr) {
      int status = 0;
      productOf.push_back(opened.Open(*ownedPath, status));
      if (status < 0) return -1;
    } else {
      // The null entry keeps index 0 reserved for the root, and the callback finds no product
      // there.
      productOf.push_back(nullptr);
    }
    visitedChildren.push_back(0);
    // Walk positions become node numbers: the root is node 1, walk position w node w + 2.
    int failed = 0;
    const int walked = WalkComponents(root, [&](const ComponentWalkNode& w) {
      StructureNodeRecord node;
      const CC5SpecObject* c = w.object;
      CopyNodeName(node.name, CC5SpecObject::GetName(c));
      node.depth = w.depth;
      node.childCount = w.childCount;
      node.instanceNumber = c->GetInstanceNumber();
      // The root has position -1 and becomes node 1; a parent at position 0 becomes node 2.
      node.parentNode = w.parent + 2;
      node.tag = CC5SpecObject::GetTag(c);
      node.shown = CC5SpecObject::IsShown(c) != 0 ? 1 : 0;
      int rgb[3] = {-1, -1, -1};
      // The colour is taken only when all three channels lie in 0 to 255; otherwise the record
      // keeps its defaults.
      if (CC5SpecObject::GetAssemblyColor(c, rgb) && rgb[0] >= 0 && rgb[0] <= 255 && rgb[1] >= 0 && rgb[1] <= 255 &&
          rgb[2] >= 0 && rgb[2] <= 255) {
        node.red = rgb[0];
        node.green = rgb[1];
        node.blue = rgb[2];
      }
      int transparency = 0;
      if (CC5SpecObject::GetAssemblyTransparency(c, &transparency) == 1) node.transparency = transparency;
      if (const CC5SpecProperty* visual = CC5SpecObject::FindProperty(c, "VPAsm")) {
        int value = -1;
        if (CC5SpecProperty::GetLineType(visual, &value) && value >= 1 && value <= 127) node.lineType = value;
        value = -1;
        if (CC5SpecProperty::GetLineThickness(visual, &value) && value >= 1 && value <= 55) node.lineThickness = value;
      }
      node.filePath = top.filePath;
      const std::size_t parent = static_cast<std::size_t>(w.parent + 1);
      CC5ProductInside* product = parent < productOf.size() ? productOf[parent] : nullptr;
      CC5ProductInside* childProduct = nullptr;
      if (representedBy > 0) {
        node.representationTag = FirstListTag(c, "_BagRepsList");
        node.representedByTag = FirstListTag(c, "_RepresentedBy");
      } else if (product != nullptr) {
        // The instance's representation in the container of the product that holds it.
        const int index = parent < visitedChildren.size() ? visitedChildren[parent]++ : 0;
        // ownedPath cannot be null here: the root has a product document only if it was opened
        // from that path.
        const std::string parentPath =
            parent == 0 ? *ownedPath : std::string(product->GetFilePath(nullptr) ? product->GetFilePath(nullptr) : "");
        CC5ProductInside* child = opened.Keep(product->GetComponent(index));
        if (child != nullptr) {
          const int kind = child->GetComponentType();
          // The root's container is already parsed in read; deeper ones are parsed once per path
          // by OpenedProducts.
          const CC5SpecBlock* block = parent == 0 ? read.Block() : opened.Container(parentPath);
          if (block == nullptr) {
            failed = kLinkedProductUnreadable;
            return failed;
          }
          const int r0 = FindRepresentationTag(block, child->GetLastInstanceId(), kind);
          node.fileKind = kind;
          if (kind == 1) {
            node.representationTag = r0;
            const char* childPath = child->GetFilePath(nullptr);
            if (childPath != nullptr) {
              int status = 0;
              // A component of kind 1 has its own file, so its components are looked up in the
              // document opened from there. For kinds 2 and 3 the component object itself serves
              // as their parent.
              childProduct = opened.Open(childPath, status);
              if (status < 0) {
                failed = -1;
                return failed;
              }
            }
          } else if (kind == 2) {
            // The offset is added even when nothing was found: 30 becomes 34, and 0 becomes 4.
            node.representationTag = r0 + 4;
            childProduct = child;
          } else if (kind == 3) {
            node.representationTag = r0 + 1;
            childProduct = child;
          }
          // The set owns the text, and its elements do not move when more are inserted, so the
          // pointer lasts as long as the entry stays in the caller's set. Direct components of the
          // root keep the path set above.
          if (paths != nullptr && parent != 0) node.filePath = paths->insert(parentPath).first->c_str();
        }
      }
      // One entry is added per visited node, null included, because the callback finds a parent at
      // its walk position plus 1.
      productOf.push_back(childProduct);
      visitedChildren.push_back(0);
      node.hasShapes = HasShapes(c) ? 1 : 0;
      nodes.push_back(node);
      return 0;
    });
    if (walked < 0) {
      nodes.clear();
      return failed < 0 ? failed : walked;
    }
    return 0;
  } catch (CC5Exception* x) {
    delete x;
  } catch (...) {
  }
  nodes.clear();
  return kLinkedProductUnreadable;
}

}  // namespace catv5::product
