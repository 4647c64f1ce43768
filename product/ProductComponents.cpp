// The product's components become their spec objects at close: each component
// is sorted by its file type, its reference/instance objects are appended (one
// more nested-level object per ancestor) and linked into its parent's objects.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/document/DocumentFiles.h"
#include "product/CatV5Product.h"
#include "product/ProductComponentRecords.h"
#include "product/ProductStructureContainer.h"

namespace catv5::product {
namespace {

constexpr int kUnknownFileType = -5103;
constexpr int kComponentFailed = -5109;
constexpr std::size_t kMaxExtensionLength = 255;
// From this release index the data texts of component objects are closed
// without their trailing "FE" digits.
constexpr int kShortLinkRelease = 8;

// Foreign file types and the suffix their base name takes.
struct ForeignTypeRow {
  std::string_view extension;
  std::string_view suffix;
};
constexpr ForeignTypeRow kForeignTypes[] = {
    {".CGR", "_cgr"}, {".IGS", "_igs"}, {".IGES", "_igs"}, {".STP", "_stp"}, {".STEP", "_stp"}, {".MODEL", "_mdl"},
};

// The file name part of a path: after its last "\" or "/".
std::string_view FileNamePart(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::string ComponentBaseName(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string ComponentExtension(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot, kMaxExtensionLength));
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

int AddComponent(CProductSPEC& spec, const char* path, const char* partNumber, const double* placement,
                 int componentNumber, int parentIndex, int level, const K7RFileProperties* properties,
                 const char* instanceName, bool hasPlacements) {
  if (path == nullptr || spec.m_document == nullptr || level < 0) return kComponentFailed;
  try {
    const int r = spec.m_document->m_releaseIndex;
    spec.m_instanceOnly = 0;
    spec.m_currentComponentPath = path;
    spec.m_currentComponentBaseName = ComponentBaseName(path);
    spec.m_currentComponentPartNumber.clear();
    spec.m_currentIsProduct = GetFileTypeFromExtension(path) == 1 ? 1 : 0;
    spec.m_nonV5 = 0;
    spec.m_nonV5WriteCount = 0;

    const std::string extension = ComponentExtension(path);
    const auto foreign = std::find_if(std::begin(kForeignTypes), std::end(kForeignTypes),
                                      [&](const ForeignTypeRow& row) { return row.extension == extension; });
    if (foreign != std::end(kForeignTypes)) {
      // A foreign file: its reference call first, with the host's product properties.
      spec.m_nonV5 = 1;
      spec.m_currentComponentBaseName += foreign->suffix;
      const int reference = WriteComponentObject(spec, placement, level, properties, nullptr, hasPlacements);
      if (reference < 0) return reference;
      spec.m_nonV5WriteCount = 1;
    } else if (extension != ".CATPART" && spec.m_currentIsProduct == 0) {
      return kUnknownFileType;
    } else if (partNumber != nullptr) {
      spec.m_currentComponentPartNumber = partNumber;
    }

    int result = WriteComponentObject(spec, placement, level, nullptr, instanceName, level == 0 && hasPlacements);
    if (result < 0) return result;
    // One nested-level object per ancestor.
    for (int k = 1; k <= level; ++k) {
      spec.m_structureNodes.clear();
      spec.m_instanceOnly = 1;
      result = WriteComponentObject(spec, placement, level, nullptr, nullptr, k == level && hasPlacements);
      if (result < 0) return result;
    }

    const std::vector<int>& chain = spec.m_currentChain;
    const std::size_t n = chain.size();
    if (n > 1) spec.m_componentChains[componentNumber] = chain;

    // Each new object names the parent's object of the same level, and that
    // object lists it among its components.
    const auto parent = parentIndex >= 1 ? spec.m_componentChains.find(parentIndex) : spec.m_componentChains.end();
    if (parent != spec.m_componentChains.end()) {
      spec.m_lastChainLookup = parentIndex;
      const std::vector<int> parentChain = parent->second;
      const std::size_t levels = static_cast<std::size_t>(level) + 1;
      if (n < levels || parentChain.size() < levels) return kComponentFailed;
      for (std::size_t j = 1; j <= levels; ++j) {
        const std::size_t k = levels - j;
        const int o = chain[n - j];
        const int owner = parentChain[k];
        if (o < 1 || static_cast<std::size_t>(o) > spec.m_objects.size() || owner < 1 ||
            static_cast<std::size_t>(owner) > spec.m_perObjectComponentLists.size() ||
            spec.m_objects[static_cast<std::size_t>(o - 1)] == nullptr) {
          return kComponentFailed;
        }
        std::string& text = spec.m_objects[static_cast<std::size_t>(o - 1)]->Data->Path;
        const bool outer = k == 0 && spec.m_nonV5 == 0;
        const std::size_t drop = r < kShortLinkRelease ? (outer ? 4 : 2) : (outer ? 2 : 0);
        if (text.size() < drop) return kComponentFailed;
        text.erase(text.size() - drop);
        text += spec.m_document->EncodeIntHex(owner);
        if (r < kShortLinkRelease) text += "FE";
        if (k > 0 && spec.m_nonV5 == 0 && spec.m_currentIsProduct == 0 && r <= 6) text += "FE";
        spec.m_perObjectComponentLists[static_cast<std::size_t>(owner - 1)].push_back(o);
      }
    }

    if (n == 0) return kComponentFailed;
    const int x = chain.back() - 1;
    spec.m_structureNodesPerComponent[x] = spec.m_structureNodes;
    spec.m_componentObjectIndexes.push_back(x);
    spec.m_structureNodes.clear();
    spec.m_currentChain.clear();
    spec.m_componentScratch.clear();
    return result;
  } catch (...) {
    return kComponentFailed;
  }
}

}  // namespace catv5::product
