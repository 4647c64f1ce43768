// Existing CATProduct files read through the reader: the "CATProdCont"
// container parsed by the spec layer, its root product and the depth-first walk
// of its "_Component" lists, used when such a file is added as a component and
// again when the product is saved.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "reader/file/V5FileContext.h"

class CC5SpecBlock;
class CC5SpecObject;
struct StructureNodeRecord;

namespace catv5::product {

inline constexpr int kLinkedProductUnreadable = -5108;

// The product structure container of one file, parsed. The destructor frees
// the stream buffer, the block and the file context exactly once, on every path.
class ProductContainerRead {
public:
  ProductContainerRead() = default;
  ~ProductContainerRead();
  ProductContainerRead(const ProductContainerRead&) = delete;
  ProductContainerRead& operator=(const ProductContainerRead&) = delete;

  // Opens the file and parses its first non-empty "CATProdCont": 0, or -5108
  // when the file does not open, holds no such container, or the container
  // does not parse (a reader exception included).
  int Open(const char* path);
  // The root product: the first object from the second on that has "IsRoot";
  // with none, the last object examined; null with fewer than two objects.
  CC5SpecObject* Root() const { return m_root; }
  CC5SpecBlock* Block() const { return m_block; }

private:
  void Release();
  V5FileContext m_context;
  bool m_contextOpen = false;
  unsigned char* m_data = nullptr;
  CC5SpecBlock* m_block = nullptr;
  CC5SpecObject* m_root = nullptr;
};

// The number of objects in the object's "_Component" list (0 when absent or
// not an object list).
int ComponentObjectCount(const CC5SpecObject* object);

// One node of the depth-first walk below a root: the object, its depth (1 for
// the root's own components), its 0-based walk position of the parent (-1 for
// a depth-1 node) and its own component count.
struct ComponentWalkNode {
  const CC5SpecObject* object = nullptr;
  int depth = 0;
  int parent = -1;
  int childCount = 0;
};

// Most component objects one linked product may hold; more is taken as a file
// that loops through shared lists.
inline constexpr std::size_t kMaxLinkedComponents = 1u << 22;

// Walks the root's "_Component" lists depth-first (pre-order, list order)
// without recursion and calls visit for every node. An object that lists one
// of its own ancestors (a product reaching itself), a missing entry or more
// than kMaxLinkedComponents nodes give -5108; otherwise 0, or the first
// negative result of visit.
int WalkComponents(const CC5SpecObject* root, const std::function<int(const ComponentWalkNode&)>& visit);

// Copies a name from a file into a 260-byte record field: at most 259 bytes
// and always terminated.
void CopyNodeName(char (&destination)[260], const char* source);

// A file's size and last write time when it was read, so that the save can
// tell whether it changed since; valid false when the file could not be looked at.
struct LinkedFileStamp {
  bool valid = false;
  std::uintmax_t size = 0;
  std::int64_t writeTime = 0;
  bool operator==(const LinkedFileStamp& other) const {
    return valid && other.valid && size == other.size && writeTime == other.writeTime;
  }
};
LinkedFileStamp StampOfFile(const char* path);

// The tag of the representation of the instance with the given tag in a
// product container, for a component of the reader's kind 1 (product), 2
// (stored in the product) or 3 (part); 0 when nothing is found or for another
// kind. The walk up the instance's references stops at an object seen before.
int FindRepresentationTag(const CC5SpecBlock* block, int tag, int kind);

// The structure of an opened product container as the save writes it (what
// ReadLinkedStructure reads). When the product's object 2 has no
// "_RepresentedBy" object, the product at ownedPath is opened with the
// reader's manager and each instance's representation tag is found in the
// container of the product that holds it (its kind and tag as the reader
// reports them); the paths of those products are kept in paths. 0, -1 when a
// product to open cannot be identified, or -5108.
int BuildLinkedStructure(const ProductContainerRead& read, const std::string* ownedPath,
                         std::vector<StructureNodeRecord>& nodes, std::set<std::string>* paths = nullptr);

// The structure of a linked product as the save writes it: the root node
// (depth 0) then one node per component object in walk order, each with its
// name, depth, child count, instance number, parent node, tag, display values,
// representation tags and the file path (pointing at path, which must outlive
// the nodes). 0, or -5108.
int ReadLinkedStructure(const char* path, const std::string* ownedPath, std::vector<StructureNodeRecord>& nodes,
                        std::set<std::string>* paths = nullptr);

}  // namespace catv5::product
