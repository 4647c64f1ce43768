// Existing files linked into the product as components: the parent, extension
// and release checks, the object counting and the scene component records.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "catv5/reader/CC5Manager.h"
#include "product/CatV5Product.h"

namespace {

constexpr int kKindCatPart = -1;
constexpr int kKindCatProduct = 0;
constexpr int kKindStep = 4;

// Recognised extensions (upper case) and the component kind each gives.
struct ExtensionRow {
  std::string_view extension;
  int kind;
};
constexpr ExtensionRow kExtensions[] = {
    {".CATPRODUCT", kKindCatProduct}, {".CATPART", kKindCatPart}, {".CGR", 1},  {".IGS", 2},
    {".IGES", 2},                     {".STP", kKindStep},        {".STEP", kKindStep}, {".MODEL", 3},
};
// The V5 release number the reader's manager finds in the file (19 = V5R19);
// 0 when there is no manager or the file cannot be identified.
int FileRelease(const char* path) {
  CC5Manager* manager = CC5Manager::GetManager();
  if (manager == nullptr) return 0;
  int release = 0;
  int servicePack = 0;
  int extensionFlag = 0;
  int type = 0;
  if (manager->IdentifyDocument(path, &release, &servicePack, &extensionFlag, &type) != 1 || type < 0) return 0;
  return release;
}

// Objects a component adds to the object counter, by kind, at depth D.
int CountedObjects(int kind, int depth) {
  if (kind == kKindCatPart) return depth + 3;
  if (kind == kKindCatProduct) return depth == 0 ? 1 : 0;
  return depth + 6;
}

}  // namespace

int CCatV5Product::ComponentDepth(int parentComponentId) const {
  // A component's level counts its component ancestors, so the parent's level
  // + 1 is the walk from the parent down to the root, without walking.
  if (parentComponentId < 1 || parentComponentId > static_cast<int>(m_components.size())) return 0;
  return m_components[static_cast<std::size_t>(parentComponentId - 1)].level + 1;
}

int CCatV5Product::LinkExistingComponent(const char* fileName, K7RTransform* placement, int parentComponentId) {
  const int count = static_cast<int>(m_components.size());
  if (parentComponentId < 0 || parentComponentId > count) return -5104;
  if (parentComponentId >= 1) {
    const int parentKind = m_components[static_cast<std::size_t>(parentComponentId - 1)].kind;
    if (parentKind == kKindCatPart || parentKind == kKindCatProduct || parentKind == kKindStep) return -5104;
  }
  if (fileName == nullptr) return -5002;

  const std::string extension = catv5::product::ComponentExtension(fileName);
  const auto row = std::find_if(std::begin(kExtensions), std::end(kExtensions),
                                [&](const ExtensionRow& r) { return r.extension == extension; });
  if (row == std::end(kExtensions)) return -5103;
  const int kind = row->kind;

  if (kind == kKindCatPart || kind == kKindCatProduct) {
    if (FileRelease(fileName) > m_productReleaseIndex + 10) return -5103;
  }
  // The structure of an existing CATProduct cannot be read yet.
  if (kind == kKindCatProduct) return -5108;

  const int depth = ComponentDepth(parentComponentId);
  // Object numbers are ints and the scene record uses the counter + 1: a nesting
  // so deep that the numbers would run past that is refused as a parent.
  const std::int64_t counter = static_cast<std::int64_t>(m_objectCounter) + CountedObjects(kind, depth);
  if (counter >= std::numeric_limits<int>::max()) return -5104;
  m_descendantCount = 0;
  m_objectCounter = static_cast<int>(counter);

  ComponentRecord record;
  record.path = fileName;
  if (placement != nullptr) {
    std::array<double, 16> copy;
    std::copy(std::begin(placement->m), std::end(placement->m), copy.begin());
    record.placement = copy;
  }
  record.parent = parentComponentId;
  record.level = depth;  // the parent's level + 1, or 0 under the root
  record.kind = kind;
  record.objectNumber = m_objectCounter;
  record.partNumber = m_componentPartNumber;
  const int level = record.level;
  const std::optional<std::array<double, 16>> placementCopy = record.placement;
  m_componentParents.push_back(parentComponentId);
  m_components.push_back(std::move(record));
  m_componentCount = static_cast<int>(m_components.size());
  const int index = m_componentCount;

  // Scene record k sits at element k, after the root's (absent when the output did not open).
  if (m_sceneSwitch && m_sceneComponents.size() == static_cast<std::size_t>(index)) {
    auto scene = std::make_unique<SceneComponentRecord>();
    const int c = m_objectCounter;
    if (depth == 0) {
      scene->firstObjectNumber = c - 1;
      scene->secondObjectNumber = c;
      scene->thirdObjectNumber = c + 1;
    } else {
      scene->firstObjectNumber = c + 1;
      scene->secondObjectNumber = c - depth;
      scene->thirdObjectNumber = c - depth + 1;
    }
    // A CATPart is named by its part number; unread, its base name stands in.
    scene->description.path =
        kind == kKindCatPart ? m_componentPartNumber.value_or(catv5::product::ComponentBaseName(fileName)) : std::string(fileName);
    scene->description.placement = placementCopy;
    scene->description.parent = parentComponentId;
    scene->description.level = level;
    scene->description.kind = kind;
    scene->componentIndex = index;
    m_sceneComponents[static_cast<std::size_t>(parentComponentId)]->children.push_back(index);
    m_sceneComponents.push_back(std::move(scene));
  }
  m_componentPartNumber.reset();
  return index;
}
