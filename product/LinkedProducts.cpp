#include "product/LinkedProducts.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <new>
#include <unordered_set>

#include "catv5/reader/CC5Exception.h"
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

}  // namespace

ProductContainerRead::~ProductContainerRead() { Release(); }

void ProductContainerRead::Release() {
  delete m_block;
  m_block = nullptr;
  m_root = nullptr;
  std::free(m_data);
  m_data = nullptr;
  if (m_contextOpen) V5FileClose(&m_context);
  m_contextOpen = false;
}

int ProductContainerRead::Open(const char* path) {
  Release();
  if (path == nullptr) return kLinkedProductUnreadable;
  try {
    V5FileInitContext(&m_context, 0);
    m_contextOpen = true;
    if (V5FileOpen(path, &m_context, 1) != 0) return kLinkedProductUnreadable;
    int size = 0;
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
    const unsigned char* p = m_data;
    CC5SpecBlock::AttachStream(m_block, &p, static_cast<std::uint32_t>(size), kCC5ProductContainer);
    if (CC5SpecBlock::Parse(m_block) < 0) return kLinkedProductUnreadable;
    const int count = CC5SpecBlock::GetObjectCount(m_block);
    for (int i = 1; i < count; ++i) {
      m_root = CC5SpecBlock::GetObject(m_block, i);
      if (CC5SpecObject::HasProperty(m_root, "IsRoot")) break;
    }
    return 0;
  } catch (CC5Exception* x) {
    delete x;
  } catch (...) {
  }
  return kLinkedProductUnreadable;
}

int ComponentObjectCount(const CC5SpecObject* object) {
  const CC5SpecValSpecObject* list = ObjectList(object, "_Component");
  return list != nullptr ? list->GetCount() : 0;
}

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
  std::unordered_set<const CC5SpecObject*> onPath;  // the object and its ancestors
  stack.push_back({root, 0, ComponentObjectCount(root), -1, 0});
  onPath.insert(root);
  int position = 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.count) {
      onPath.erase(top.object);
      stack.pop_back();
      continue;
    }
    const CC5SpecObject* child = CC5SpecObject::GetAttributeObject(top.object, "_Component", top.next++);
    if (child == nullptr || onPath.count(child) != 0) return kLinkedProductUnreadable;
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

void CopyNodeName(char (&destination)[260], const char* source) {
  destination[0] = '\0';
  if (source == nullptr) return;
  std::size_t n = 0;
  while (n < sizeof destination - 1 && source[n] != '\0') ++n;
  std::memcpy(destination, source, n);
  destination[n] = '\0';
}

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

int ReadLinkedStructure(const char* path, const std::string* ownedPath, std::vector<StructureNodeRecord>& nodes) {
  nodes.clear();
  ProductContainerRead read;
  const int opened = read.Open(path);
  if (opened < 0) return opened;
  return BuildLinkedStructure(read, ownedPath, nodes);
}

int BuildLinkedStructure(const ProductContainerRead& read, const std::string* ownedPath,
                         std::vector<StructureNodeRecord>& nodes) {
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
    // Walk positions become node numbers: the root is node 1, walk position w node w + 2.
    const int walked = WalkComponents(root, [&](const ComponentWalkNode& w) {
      StructureNodeRecord node;
      const CC5SpecObject* c = w.object;
      CopyNodeName(node.name, CC5SpecObject::GetName(c));
      node.depth = w.depth;
      node.childCount = w.childCount;
      node.instanceNumber = c->GetInstanceNumber();
      node.parentNode = w.parent + 2;
      node.tag = CC5SpecObject::GetTag(c);
      node.shown = CC5SpecObject::IsShown(c) != 0 ? 1 : 0;
      int rgb[3] = {-1, -1, -1};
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
      if (representedBy > 0) {
        node.representationTag = FirstListTag(c, "_BagRepsList");
        node.representedByTag = FirstListTag(c, "_RepresentedBy");
      }
      node.hasShapes = HasShapes(c) ? 1 : 0;
      node.filePath = top.filePath;
      nodes.push_back(node);
      return 0;
    });
    if (walked < 0) {
      nodes.clear();
      return walked;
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
