// Existing files linked into the product as components: the parent, extension
// and release checks, the object counting and the scene component records.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <cstring>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "product/CatV5Product.h"
#include "product/LinkedProducts.h"
#include "product/ProductStructureContainer.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

constexpr int kKindCatPart = -1;
constexpr int kKindCatProduct = 0;
constexpr int kKindStep = 4;
// Document types of the reader's identification.
constexpr int kV5PartType = 0;
constexpr int kV5ProductType = 1;
constexpr int kV5NotOpenable = -2;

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
// A CATPart or CATProduct component that exists must be a V5 document of
// that kind: 0 when it is (or cannot be opened here: the caller checked that
// it exists), -5103 when it is not (a text file named .CATPart).
int CheckComponentKind(const char* path, int kind) {
  const int expected = kind == kKindCatPart ? kV5PartType : kV5ProductType;
  int release = -1, servicePack = -1, extensionFlag = -1;
  const int type = CC5IdentifyDocument(path, &release, &servicePack, &extensionFlag);
  if (type == kV5NotOpenable) return 0;
  return type == expected ? 0 : -5103;
}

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

// A file is taken as unchanged while its size and write time are, once it was
// last written this long before it was read: a later write within the file
// system's time step then still gives it a new write time.
constexpr std::int64_t kSettledFileTime =
    std::chrono::duration_cast<std::filesystem::file_time_type::duration>(std::chrono::seconds(2)).count();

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

  // A CATPart read before (with the reader's manager in place, as now) and
  // unchanged since gives the same release and part number without a read.
  const bool managed = CC5Manager::GetManager() != nullptr;
  catv5::product::LinkedFileStamp stamp;
  std::int64_t readTime = 0;
  const ReadPartFile* known = nullptr;
  if (kind == kKindCatPart && managed) {
    readTime = static_cast<std::int64_t>(std::filesystem::file_time_type::clock::now().time_since_epoch().count());
    stamp = catv5::product::StampOfFile(fileName);
    const auto found = stamp.valid ? m_readPartFiles.find(fileName) : m_readPartFiles.end();
    if (found != m_readPartFiles.end() && found->second.size == stamp.size &&
        found->second.writeTime == stamp.writeTime) {
      known = &found->second;
    }
  }
  if (known == nullptr && (kind == kKindCatPart || kind == kKindCatProduct)) {
    if (const int refused = CheckComponentKind(fileName, kind); refused != 0) return refused;
  }
  int release = 0;
  if (kind == kKindCatPart || kind == kKindCatProduct) {
    release = known != nullptr ? known->release : FileRelease(fileName);
    if (release > m_productReleaseIndex + 10) return -5103;
  }
  const int depth = ComponentDepth(parentComponentId);
  std::int64_t counter = m_objectCounter;
  std::vector<SubComponentRecord> subComponents;
  if (kind == kKindCatProduct) {
    // The structure is read once; a file whose structure cannot be read is
    // refused, so that the save never meets a component it cannot write.
    const int loaded = LoadSubComponents(fileName, depth, parentComponentId, counter, subComponents);
    if (loaded < 0) {
      m_componentPartNumber.reset();
      m_productStructure->m_pendingLinkedRead = {};
      return loaded;
    }
  }
  // A CATProduct's part number came with its structure, from the same read.
  if (known != nullptr) {
    m_componentPartNumber = known->partNumber;
  } else if (kind == kKindCatPart && ReadPartNumber(fileName, false) == 1 && stamp.valid &&
             stamp.writeTime < readTime - kSettledFileTime) {
    m_readPartFiles[fileName] = ReadPartFile{stamp.size, stamp.writeTime, release, m_componentPartNumber};
  }

  // Object numbers are ints and the scene record uses the counter + 1: a nesting
  // so deep that the numbers would run past that is refused as a parent.
  counter += CountedObjects(kind, depth);
  if (counter >= std::numeric_limits<int>::max()) {
    m_componentPartNumber.reset();
    m_productStructure->m_pendingLinkedRead = {};
    return -5104;
  }
  m_descendantCount = static_cast<int>(subComponents.size());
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
  record.descendantCount = kind == kKindCatProduct ? m_descendantCount : 0;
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
    const int sCount = static_cast<int>(subComponents.size());
    if (kind == kKindCatProduct) {
      scene->firstObjectNumber = depth == 0 ? c - sCount : c - sCount + 1;
      scene->secondObjectNumber = depth == 0 ? c + 1 : c - (sCount + 1) * depth + 1;
      scene->thirdObjectNumber = -1;
      for (const SubComponentRecord& sub : subComponents) {
        scene->subComponents.push_back(sub);
        SubComponentRecord& copy = scene->subComponents.back();
        copy.objectNumber += 1;
        copy.lineType = -2;
        copy.lineThickness = -2;
        copy.childCount = 0;
        if (sub.depth == 1) scene->firstLevelNumbers.push_back(sub.number);
      }
    } else if (depth == 0) {
      scene->firstObjectNumber = c - 1;
      scene->secondObjectNumber = c;
      scene->thirdObjectNumber = c + 1;
    } else {
      scene->firstObjectNumber = c + 1;
      scene->secondObjectNumber = c - depth;
      scene->thirdObjectNumber = c - depth + 1;
    }
    // A CATPart or CATProduct is named by its part number; unread, its base name stands in.
    scene->description.path = kind == kKindCatPart || kind == kKindCatProduct
                                  ? m_componentPartNumber.value_or(catv5::product::ComponentBaseName(fileName))
                                  : std::string(fileName);
    scene->description.placement = placementCopy;
    scene->description.parent = parentComponentId;
    scene->description.level = level;
    scene->description.kind = kind;
    scene->componentIndex = index;
    m_sceneComponents[static_cast<std::size_t>(parentComponentId)]->children.push_back(index);
    m_sceneComponents.push_back(std::move(scene));
  }
  if (!subComponents.empty()) m_subComponents[index] = std::move(subComponents);
  if (kind == kKindCatProduct) {
    m_productStructure->m_linkedStructureReads[index] = std::move(m_productStructure->m_pendingLinkedRead);
    m_productStructure->m_pendingLinkedRead = {};
  }
  m_componentPartNumber.reset();
  return index;
}

int CCatV5Product::LoadSubComponents(const char* path, int depth, int parentComponentId, std::int64_t& counter,
                                     std::vector<SubComponentRecord>& records) {
  records.clear();
  CProductSPEC::LinkedStructureRead& kept = m_productStructure->m_pendingLinkedRead;
  kept = {};
  catv5::product::ProductContainerRead read;
  if (read.Open(path) < 0) return catv5::product::kLinkedProductUnreadable;
  // The file is read once: its structure as the save writes it, its part
  // number and its stamp are taken from this read.
  const catv5::product::LinkedFileStamp stamp = catv5::product::StampOfFile(path);
  const std::string& stablePath = *m_productStructure->m_structurePaths.insert(path).first;
  if (catv5::product::BuildLinkedStructure(read, &stablePath, kept.nodes, &m_productStructure->m_structurePaths) < 0)
    return catv5::product::kLinkedProductUnreadable;
  kept.stamped = stamp.valid;
  kept.size = stamp.size;
  kept.writeTime = stamp.writeTime;
  {
    CC5PartProductInfo info(read.Block(), 0);
    char* number = info.GetPartNumber();
    if (number != nullptr) m_componentPartNumber = std::string(number, strnlen(number, kMaxSubComponentName));
    CC5FreeBuffer(&number);
  }
  // Counting and reading walk the same parsed container.
  std::vector<catv5::product::ComponentWalkNode> nodes;
  const int walked = catv5::product::WalkComponents(read.Root(), [&](const catv5::product::ComponentWalkNode& n) {
    nodes.push_back(n);
    return 0;
  });
  if (walked < 0) return walked;
  const std::int64_t descendants = static_cast<std::int64_t>(nodes.size());
  if (parentComponentId >= 1) counter += (descendants + 1) * depth + 1;
  counter += 1;
  if (counter + descendants + 1 >= std::numeric_limits<int>::max()) return -5104;
  m_subComponentCounter = 0;
  records.reserve(nodes.size());
  for (const catv5::product::ComponentWalkNode& n : nodes) {
    ++counter;
    SubComponentRecord r;
    const char* name = CC5SpecObject::GetName(n.object);
    // Names from the file are bounded like the structure records' names.
    if (name != nullptr) r.name.assign(name, strnlen(name, kMaxSubComponentName));
    r.depth = n.depth;
    r.objectNumber = static_cast<int>(counter);
    r.number = ++m_subComponentCounter;
    r.parentNumber = n.parent < 0 ? -1 : n.parent + 1;
    r.childCount = n.childCount;
    if (m_sceneSwitch) {
      int rgb[3] = {-1, -1, -1};
      if (!CC5SpecObject::GetAssemblyColor(n.object, rgb)) rgb[0] = rgb[1] = rgb[2] = -1;
      r.red = rgb[0];
      r.green = rgb[1];
      r.blue = rgb[2];
      int transparency = -1;
      r.transparency = CC5SpecObject::GetAssemblyTransparency(n.object, &transparency) == 1 ? transparency : -1;
      r.shown = CC5SpecObject::IsShown(n.object) != 0 ? 1 : 0;
    }
    if (r.parentNumber > 0) records[static_cast<std::size_t>(r.parentNumber - 1)].children.push_back(r.number);
    records.push_back(std::move(r));
  }
  return 0;
}

int CCatV5Product::ReadPartNumber(const char* path, bool isProduct) {
  CC5Manager* manager = nullptr;
  if (CC5Manager::CreateManager(&manager) != 1 || manager == nullptr) return 0;
  CC5ReadOptions options;
  if (isProduct) {
    options.ReadOption2 = 0;
    options.ReadOption7 = 0;
  } else {
    options.ReadAnnotations = 0;
    options.ReadMaterials = 0;
    options.ReadSelectionSets = 0;
    options.ReadGraphicProperties = 0;
    options.ReadCgrSceneGraph = 0;
    options.ReadGeometry = 0;
  }
  CC5PartProductInfo* info = nullptr;
  CC5Object* document = nullptr;
  if (isProduct) {
    if (manager->OpenProduct(path, &document, 1, &options) == 1 && document != nullptr) {
      if (auto* product = dynamic_cast<CC5ProductInside*>(document)) info = product->GetPartProductInfo();
    }
  } else {
    CC5Part* part = nullptr;
    if (manager->OpenPart(path, nullptr, &part, 0, &options) == 1 && part != nullptr) {
      document = part;
      if (auto* inside = dynamic_cast<CC5PartInside*>(part)) info = inside->GetPartProductInfo();
    }
  }
  if (info != nullptr) {
    char* number = info->GetPartNumber();
    if (number != nullptr) m_componentPartNumber = std::string(number, strnlen(number, kMaxSubComponentName));
    CC5FreeBuffer(&number);
    CC5Object* object = info;
    CC5ReleaseObject(&object);
  }
  const int opened = document != nullptr ? 1 : 0;
  if (document != nullptr) manager->DeleteObject(&document);
  return opened;
}

SubComponentRecord* CCatV5Product::FindSubComponent(int componentId, int number) {
  const auto found = m_subComponents.find(componentId);
  if (found == m_subComponents.end() || number < 1 || static_cast<std::size_t>(number) > found->second.size()) {
    return nullptr;
  }
  // Numbers are 1, 2, ... in record order.
  return &found->second[static_cast<std::size_t>(number) - 1];
}
