// The scene graph of a CGR document's representation tree: the root record,
// the default-plane nodes, nested collections, instances and the shared
// pieces of the scene writers. The tree is walked with an explicit stack, so
// a deep tree cannot overflow the call stack.
#include <bit>
#include <climits>
#include <memory>
#include <vector>

#include "cgr/CatV5CGR.h"
#include "cgr/RepCollection.h"
#include "cgr/SceneNodes.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "part/StreamCopy.h"

namespace cgrscene {

void AppendF32(float value, std::string& text) { AppendHexU32(std::bit_cast<std::uint32_t>(value), text); }

void AppendNestedLevelWords(int release, std::string& text) {
  static constexpr ReleaseHexRow kRows[] = {
      {0, 0, "00000000FFFF"},
      {1, 1, "17000000FF03"},
      {2, INT_MAX, "0F000000FF03"},
  };
  text += PickHex(kRows, release);
}

namespace {

// Bag header of a default-plane node.
constexpr ReleaseHexRow kPlaneHeader[] = {
    {0, 0, "6200000000000404FDFF0000000100"},
    {1, 3, "6200000000000504FDFF0000000100"},
    {4, INT_MAX, "6200000404FDFF0000000100"},
};

// The content piece of a default plane: lead and node header, the sphere
// (radius 0, 11.0, centre 0), the plane's number words and its origin, two
// in-plane directions at 45 degrees and the size 15.0. Below index 2 it is a
// graphic attribute record. From index 2 it is a custom rep holding one plane
// item: element id, layer FFFF, mode 2, no material, one item 'V' with the
// plane's tag, origin, directions, size, and the attribute words, as the V5R20
// parts hold it.
struct PlaneContentRow {
  int firstRelease;
  int lastRelease;
  std::string_view lead;
  std::string_view header;
  bool zeroNumber;        // the u32 plane number is 0
  bool planeItem;         // a custom rep with one 'V' item
  std::string_view kind;  // the words after the number
  std::string_view pad;   // after the sizes
  std::string_view tail;  // the last bytes, before the trailing prefix
};
constexpr PlaneContentRow kPlaneContent[] = {
    {0, 0, "74FF5D000000", "00000000000404FDFF0000000100", true, false, "FFFF0000", "000101", ""},
    {1, 1, "74FF5D000000", "00000000000404FDFF0000000100", false, false, "FFFF0000", "000101", ""},
    {2, 3, "64FF97FFFFFF", "00000000000404FDFF0000000100", false, true, "FFFF0200", "0000", "1404FFFFFFFFFF"},
    {4, INT_MAX, "64FF9AFFFFFF", "00000404FDFF0000000100", false, true, "FFFF0200", "0000", "1404FFFFFFFFFF"},
};

const PlaneContentRow& PlaneContentFor(int release) {
  for (const PlaneContentRow& row : kPlaneContent) {
    if (release >= row.firstRelease && release <= row.lastRelease) return row;
  }
  return kPlaneContent[std::size(kPlaneContent) - 1];
}

constexpr float kHalfRoot2 = 0.70710677f;
// Per plane: two in-plane directions, as the V5R20 parts hold them.
struct PlaneAxes {
  float u[3];
  float v[3];
};
constexpr PlaneAxes kPlanes[3] = {
    {{kHalfRoot2, kHalfRoot2, 0.0f}, {kHalfRoot2, -kHalfRoot2, 0.0f}},
    {{0.0f, kHalfRoot2, kHalfRoot2}, {0.0f, kHalfRoot2, -kHalfRoot2}},
    {{kHalfRoot2, 0.0f, kHalfRoot2}, {-kHalfRoot2, 0.0f, kHalfRoot2}},
};

// The planes' element ids (the plane bodies' tags) and the plane items' tags,
// which follow the part's default-plane records: V5R20 parts (index 10) hold
// 3, 41, 79 and 1, 39, 77; the V5-6R2018 part (index 18) 2, 35, 68 and 1, 34,
// 67, the tags the plane records carry from index 11.
struct PlaneIdRow {
  int firstRelease;
  int lastRelease;
  std::uint32_t element[3];
  std::uint32_t tag[3];
};
constexpr PlaneIdRow kPlaneIds[] = {
    {0, 10, {3, 41, 79}, {1, 39, 77}},
    {11, INT_MAX, {2, 35, 68}, {1, 34, 67}},
};

const PlaneIdRow& PlaneIdsFor(int release) {
  for (const PlaneIdRow& row : kPlaneIds) {
    if (release >= row.firstRelease && release <= row.lastRelease) return row;
  }
  return kPlaneIds[std::size(kPlaneIds) - 1];
}

void AppendZeroSphere(float second, std::string& text) {
  AppendF32(0.0f, text);
  AppendF32(second, text);
  for (int i = 0; i < 3; ++i) AppendF32(0.0f, text);
}

}  // namespace

void AppendDefaultPlanes(int release, bool trailingLast, std::string& text) {
  const PlaneContentRow& content = PlaneContentFor(release);
  const PlaneIdRow& ids = PlaneIdsFor(release);
  for (int i = 0; i < 3; ++i) {
    const PlaneAxes& plane = kPlanes[i];
    text += PickHex(kPlaneHeader, release);
    AppendZeroSphere(11.0f, text);
    // The node's element id: 9, 11, 13 in the V5R20 and V5-6R2018 parts.
    AppendHexU32(static_cast<std::uint32_t>(9 + 2 * i), text);
    AppendHexU16(0x03FF, text);
    text += "010000FF0100000000";
    text += content.lead;
    text += content.header;
    AppendZeroSphere(11.0f, text);
    AppendHexU32(content.zeroNumber ? 0u : ids.element[i], text);
    text += content.kind;
    if (content.planeItem) {
      text += "0156";
      AppendHexU32(ids.tag[i], text);
      text += "0000";
    }
    for (int k = 0; k < 3; ++k) AppendF32(0.0f, text);
    for (float c : plane.u) AppendF32(c, text);
    for (float c : plane.v) AppendF32(c, text);
    AppendF32(15.0f, text);
    if (!content.planeItem) AppendF32(15.0f, text);
    text += content.pad;
    text += content.tail;
    if (i < 2 || trailingLast) text += "00";
  }
}

bool WriteHex(CCatiaV5File& document, std::string_view hex, std::int64_t& count) {
  if (hex.empty()) return true;
  const int written = document.WriteHexAsBytes(hex);
  count += written;
  return written == static_cast<int>(hex.size() / 2);
}

bool WriteStagedRecord(CCatiaV5File& document, std::FILE* staging, std::string_view tagHex,
                       std::uint32_t (*lengthCode)(std::int64_t bodyLength, int release), const std::string& body,
                       std::int64_t& count) {
  if (staging == nullptr) return false;
  std::vector<std::uint8_t> bytes(body.size() / 2);
  const std::size_t n = HexToBytes(body, bytes.data(), bytes.size());
  // Each record rewinds the staging, so the temporary file holds at most one record.
  std::rewind(staging);
  if (n != 0 && std::fwrite(bytes.data(), 1, n, staging) != n) return false;
  if (std::fflush(staging) != 0) return false;
  std::string head(tagHex);
  head += "FF";
  AppendHexU32(lengthCode(static_cast<std::int64_t>(n), document.m_releaseIndex), head);
  if (!WriteHex(document, head, count)) return false;
  std::rewind(staging);
  if (!CopyStream(document, staging, static_cast<std::int64_t>(n))) return false;
  count += static_cast<std::int64_t>(n);
  return true;
}

}  // namespace cgrscene

using cgrscene::AppendF32;
using cgrscene::PickHex;
using cgrscene::ReleaseHexRow;
using cgrscene::WriteHex;

namespace {

// Below this release index the root carries the sphere-dependent headers.
constexpr int kModernRelease = 4;

void AppendSharingPrefix(CRep& node, int& counter, std::string& text) {
  if (node.IsInstanced() != 1) {
    text += "00";
    return;
  }
  if (node.SharedIndex() == -1) node.SetSharedIndex(counter++);
  text += "01FF";
  AppendHexU32(static_cast<std::uint32_t>(node.SharedIndex()), text);
}

void AppendColourBytes(const CRepCollectionInside& c, std::string& text) {
  AppendHexByte(static_cast<std::uint8_t>(c.m_opacity), text);
  AppendHexByte(static_cast<std::uint8_t>(c.m_blue), text);
  AppendHexByte(static_cast<std::uint8_t>(c.m_green), text);
  AppendHexByte(static_cast<std::uint8_t>(c.m_red), text);
}

// The colour rows of a bag header: lead, colour bytes, tail. Null when
// neither colour nor transparency is set.
bool AppendColourHeader(const CRepCollectionInside& c, int release, std::string& text) {
  const bool modern = release >= kModernRelease;
  std::string_view lead;
  if (c.m_colourSet && c.m_transparencySet) {
    lead = modern ? "62FF04140000800504FF" : "6204140000800504FF";
  } else if (c.m_colourSet) {
    lead = modern ? "62FF04040000000504FF" : "6204040000000504FF";
  } else if (c.m_transparencySet) {
    lead = modern ? "62FF00100000800504FF" : "6200100000800504FF";
  } else {
    return false;
  }
  text += lead;
  AppendColourBytes(c, text);
  text += modern ? "0101" : "0100";
  return true;
}

bool SphereSet(const CRepCollectionInside& c) { return c.m_sphereSet != 0 && c.m_sphere != nullptr; }

// Sphere record with the given second value; zeros when absent.
void AppendSphere(const K7RBoundingSphere* sphere, float second, std::string& text) {
  if (sphere == nullptr) {
    text.append(40, '0');
    return;
  }
  AppendF32(sphere->radius, text);
  AppendF32(second, text);
  AppendF32(sphere->centerX, text);
  AppendF32(sphere->centerY, text);
  AppendF32(sphere->centerZ, text);
}

// Material slot: a record straight to the output, or "00" into the text.
bool WriteMaterialSlot(CCatiaV5File& document, const CRepCollectionInside& c, std::string& text,
                       std::int64_t& count) {
  if (c.m_materialSet == 0 || c.m_material == nullptr) {
    text += "00";
    return true;
  }
  if (!WriteHex(document, text, count)) return false;
  text.clear();
  count += document.WriteMaterialRecord(c.m_material.get());
  return !document.WriteFailed();
}

const std::array<float, 16>* TransformOf(const CRepCollectionInside& c) {
  return c.m_transformSet != 0 ? c.m_transform.get() : nullptr;
}

// Head of a nested collection up to and including its child count.
bool WriteNestedHead(CCatiaV5File& document, CRepCollectionInside& c, std::int64_t& count) {
  const int release = document.m_releaseIndex;
  std::string text;
  AppendSharingPrefix(c, document.m_repTree.sharedIndexCounter, text);
  if (!AppendColourHeader(c, release, text)) {
    text += release >= kModernRelease ? "6200000504FDFF0000000100" : "6200000000000404FDFF0000000100";
  }
  CCatiaV5File::SphereRecordText(text, SphereSet(c) ? c.m_sphere.get() : nullptr);
  cgrscene::AppendNestedLevelWords(release, text);
  text += "01";
  if (!WriteMaterialSlot(document, c, text, count)) return false;
  CCatiaV5File::TransformRecordText(text, TransformOf(c));
  text += "FF";
  AppendHexU32(static_cast<std::uint32_t>(c.m_children.size()), text);
  return WriteHex(document, text, count);
}

// A leaf child (body, wire, instance); false on a failed write.
bool WriteLeaf(CCatiaV5File& document, CRep& child, std::int64_t& count) {
  switch (child.GetKind()) {
    case kRepKindBody: {
      const int written = document.WriteBodyNode(static_cast<CBodyCGR*>(&child));
      if (written < 0) return false;
      count += written;
      return true;
    }
    case kRepKindWire: {
      const int written = document.WriteWireNode(static_cast<K7RWireTessInside*>(&child));
      if (written < 0) return false;
      count += written;
      return true;
    }
    case kRepKindInstance: {
      const auto& instance = static_cast<const K7RRepInstanceInside&>(child);
      const CRep* target = document.m_repTree.Find(instance.m_referencedId);
      std::string text = "01FF";
      AppendHexU32(static_cast<std::uint32_t>(target != nullptr ? target->SharedIndex() : -1), text);
      return WriteHex(document, text, count);
    }
    default:
      return true;  // a kind outside the known ones writes nothing
  }
}

// The children of a collection and their subtrees, depth first in the order
// added, with an explicit stack of (collection, next child).
bool WriteChildren(CCatiaV5File& document, CRepCollectionInside& top, std::int64_t& count) {
  std::vector<std::pair<CRepCollectionInside*, std::size_t>> stack;
  stack.emplace_back(&top, 0);
  while (!stack.empty()) {
    auto& [collection, next] = stack.back();
    if (next >= collection->m_children.size()) {
      stack.pop_back();
      continue;
    }
    CRep* child = collection->m_children[next++];
    if (child == nullptr) continue;
    if (child->GetKind() == kRepKindCollection) {
      auto* nested = static_cast<CRepCollectionInside*>(child);
      if (!WriteNestedHead(document, *nested, count)) return false;
      stack.emplace_back(nested, 0);
    } else if (!WriteLeaf(document, *child, count)) {
      return false;
    }
  }
  return true;
}

bool WriteRoot(CCatiaV5File& document, CRepCollectionInside& root, std::int64_t& count) {
  const int release = document.m_releaseIndex;
  const bool sphereSet = SphereSet(root);
  const K7RBoundingSphere* sphere = sphereSet ? root.m_sphere.get() : nullptr;
  std::string text;
  if (release <= 1) {
    for (float c : {sphere ? sphere->centerX : 0.0f, sphere ? sphere->centerY : 0.0f,
                    sphere ? sphere->centerZ : 0.0f}) {
      AppendF32(2.0f * c, text);
    }
    text += "00FF00000000";
  } else if (release == 2) {
    text += "0100000000";
  }
  if (release >= kModernRelease) {
    if (!AppendColourHeader(root, release, text)) text += "6200000404FDFF0000000100";
  } else if (!sphereSet) {
    text += "6200000000000404FDFF0000000100";
  } else if (!AppendColourHeader(root, release, text)) {
    text += "6200000000000504FDFF0000000100";
  }
  AppendSphere(sphere, release == 0 ? 0.0f : 11.0f, text);
  AppendHexU32(2, text);
  AppendHexU16(0x03FF, text);
  text += "01";
  if (!WriteHex(document, text, count)) return false;
  text.clear();
  if (!WriteMaterialSlot(document, root, text, count)) return false;
  CCatiaV5File::TransformRecordText(text, TransformOf(root));
  text += "FF";
  const auto children = static_cast<std::uint32_t>(root.m_children.size());
  if (document.m_defaultPlanesOff == 0) {
    AppendHexU32(children + 3, text);
    text += "00";
    cgrscene::AppendDefaultPlanes(release, false, text);
  } else {
    AppendHexU32(children, text);
  }
  if (!WriteHex(document, text, count)) return false;
  return WriteChildren(document, root, count);
}

}  // namespace

std::string& CCatiaV5File::SphereRecordText(std::string& text, const K7RBoundingSphere* sphere) {
  AppendSphere(sphere, 11.0f, text);
  return text;
}

std::string& CCatiaV5File::TransformRecordText(std::string& text, const std::array<float, 16>* matrix) {
  if (matrix == nullptr) {
    text += "00";
    return text;
  }
  text += "01";
  for (float value : *matrix) AppendF32(value, text);
  return text;
}

int CCatiaV5File::WriteCountRecord(int n, int) {
  std::string text;
  if (n == 0) {
    text = "8100";
  } else {
    text = "FEF6F04075B50000052C";
    AppendHexU32(static_cast<std::uint32_t>(n), text);
    text += "0000028E";
  }
  return WriteHexAsBytes(text);
}

int CCatiaV5File::WriteCollectionNode(CRepCollectionInside* collection) {
  if (collection == nullptr) return -1;
  std::int64_t count = 0;
  if (!WriteNestedHead(*this, *collection, count) || !WriteChildren(*this, *collection, count)) return -1;
  return count > INT_MAX ? -1 : static_cast<int>(count);
}

int CCatV5CGR::WriteSceneGraph() {
  CRep* found = m_repTree.Find(m_repTree.rootRepId);
  CRepCollectionInside* root =
      found != nullptr && found->GetKind() == kRepKindCollection ? static_cast<CRepCollectionInside*>(found) : nullptr;
  // Without a root the scene is an empty collection of this save alone: it
  // belongs to no document's tree and goes when the save is done.
  std::unique_ptr<CRepCollectionInside> defaultRoot;
  if (root == nullptr) {
    defaultRoot = std::make_unique<CRepCollectionInside>(nullptr);
    root = defaultRoot.get();
  }
  std::int64_t count = 0;
  const bool ok = WriteRoot(*this, *root, count) && !WriteFailed();
  m_sceneDataLength += static_cast<std::uint32_t>(count);
  m_runningLength += static_cast<std::uint32_t>(count);
  if (!ok || count > INT_MAX) return -1;
  return static_cast<int>(count);
}
