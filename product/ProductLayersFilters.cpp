// The layers and layer filters of a product's annotations: the standard
// container's fixed blocks, the default records, the container's stream and
// its property block.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/PartContainers.h"
#include "part/FilterRecord.h"
#include "product/CatV5Product.h"

namespace {

constexpr int kBuildFailed = -5604;
// The counter of the context that holds the standard container's stream size.
constexpr std::size_t kStandardSize = 7;
// Sizes of the value records ("_STD", "_ENM", "_TYP", "_VAL"), the layers
// record and the layers-filters record.
constexpr std::size_t kValueRecordSizes[4] = {61, 8, 267, 149};
// The layers record is checked against this size when it is stored and again before the stream is
// written; another length fails the build instead of shifting what follows it.
constexpr std::size_t kLayersRecordSize = 52;
constexpr std::size_t kLayersFiltersRecordSize = 66;
// The property block: current-layer record (it counts with the stream),
// storage property and storage block.
constexpr std::size_t kStreamPartOfBlocks = 59;
// Comes to 449 bytes, of which the first 59 join the stream's counter and the other 390 are added
// to the running length alone.
constexpr std::size_t kStandardBlockBytes = 59 + 246 + 144;

struct LayerRow {
  int number;
  const char* name;
};
// The order matters: AddAnnotationLayer renames layer 1 by its position in the list, index 1,
// without looking up its number.
constexpr LayerRow kDefaultLayers[] = {{0, ""}, {1, "Basic geometry"}};

struct FilterRow {
  const char* name;
  const char* value;
};
constexpr FilterRow kDefaultFilters[] = {{"None", ""}, {"All", "*"}, {"Current", "$"}};

// Lowest byte first whatever the host's byte order: 258 is appended as 02 01 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The built container, when the document registered it under its number.
const CStdCont* Registered(const CCatV5Product& product, const CStdCont& container) {
  // Compares addresses, so another container registered under the same number counts as not
  // registered.
  return product.FindContainer(ContainerRegistry::Feature, kStdContainer) == &container ? &container : nullptr;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// Appends without looking at what is listed already, so a second call would list both layers
// twice.
int CCatV5Product::AddDefaultAnnotationLayers() {
  if (m_annotationContext == nullptr) return kBuildFailed;
  for (const LayerRow& row : kDefaultLayers) {
    m_annotationContext->layers.push_back(std::make_unique<FilterRecord>(MakeLayerRecord(row.number, row.name)));
  }
  return 0;
}

// Adds a layer numbered 2 or higher once, or renames layer 1. A repeated number, a number below 1
// and a missing context change nothing and still return 0, so the result does not tell whether a
// layer was added.
int CCatV5Product::AddAnnotationLayer(int number, const char* name) {
  if (m_annotationContext == nullptr) return 0;
  auto& layers = m_annotationContext->layers;
  auto listed = [&layers](int n) {
    return std::any_of(layers.begin(), layers.end(), [n](const auto& layer) { return LayerNumber(*layer) == n; });
  };
  auto nameTaken = [&layers](const std::string& candidate) {
    return std::any_of(layers.begin(), layers.end(),
                       [&candidate](const auto& layer) { return LayerName(*layer) == candidate; });
  };
  if (number > 1 && !listed(number)) {
    // A null name or one already in use falls back to the numbered name: number 5 with the name
    // "Basic geometry" becomes "Layer 5".
    const std::string base = name != nullptr && !nameTaken(name) ? std::string(name) : "Layer " + std::to_string(number);
    std::string candidate = base;
    // The fallback can be taken too, by a layer the host named that way; suffixes are then tried
    // in turn, "Layer 5_1", "Layer 5_2", until one is free.
    for (int k = 1; nameTaken(candidate); ++k) candidate = base + "_" + std::to_string(k);
    layers.push_back(std::make_unique<FilterRecord>(MakeLayerRecord(number, candidate)));
  } else if (number == 1 && name != nullptr && layers.size() >= 2) {
    SetLayerName(*layers[1], name);
  }
  return 0;
}

int CCatV5Product::AddDefaultAnnotationFilters() {
  if (m_annotationContext == nullptr) return kBuildFailed;
  for (const FilterRow& row : kDefaultFilters) {
    m_annotationContext->filters.push_back(std::make_unique<FilterRecord>(MakeFilterRecord(row.name, row.value)));
  }
  return 0;
}

// Builds the three fixed blocks and fills the default lists that WriteAnnotationStandardStream
// later joins. The registration is checked again after each build step, because the records are
// only used while this container is the registered one.
int CCatV5Product::PrepareAnnotationStandardContainer() {
  if (m_annotationContext == nullptr) return kBuildFailed;
  ProductAnnotationContext& context = *m_annotationContext;
  m_swap = 0;
  CStdCont container;
  container.BuildValueRecords(*this);
  if (Registered(*this, container) == nullptr) return kBuildFailed;
  const std::string* pieces[4] = {&container.m_std, &container.m_enm, &container.m_typ, &container.m_val};
  std::vector<std::uint8_t> values;
  for (int i = 0; i < 4; ++i) {
    if (pieces[i]->size() != kValueRecordSizes[i]) return kBuildFailed;
    values.insert(values.end(), pieces[i]->begin(), pieces[i]->end());
  }
  container.BuildLayersRecord(*this);
  if (Registered(*this, container) == nullptr || container.m_layersRecord.size() != kLayersRecordSize) {
    return kBuildFailed;
  }
  // Stored only after both records passed their checks. If the filters record fails below, these
  // two blocks and the default layers stay in the context.
  context.standardBlocks[0] = std::move(values);
  context.standardBlocks[1] = Bytes(container.m_layersRecord);
  AddDefaultAnnotationLayers();
  container.BuildLayersFiltersRecord(*this);
  if (Registered(*this, container) == nullptr ||
      container.m_layersFiltersRecord.size() != kLayersFiltersRecordSize) {
    return kBuildFailed;
  }
  context.standardBlocks[2] = Bytes(container.m_layersFiltersRecord);
  return AddDefaultAnnotationFilters();
}

// Writes values, layers record, layer count, layers, filters record, filter count and filters as
// one block, and returns its length. Needs the blocks of PrepareAnnotationStandardContainer; 485
// is the sum of the four value records, 61 + 8 + 267 + 149.
int CCatV5Product::WriteAnnotationStandardStream() {
  if (m_annotationContext == nullptr || m_output == nullptr) return kBuildFailed;
  ProductAnnotationContext& context = *m_annotationContext;
  std::vector<std::uint8_t>* blocks = context.standardBlocks;
  if (blocks[0].size() != 485 || blocks[1].size() != kLayersRecordSize ||
      blocks[2].size() != kLayersFiltersRecordSize) {
    return kBuildFailed;
  }
  m_swap = 0;
  // A copy, so the context's blocks are still there when a later step fails.
  std::vector<std::uint8_t> data = blocks[0];
  data.insert(data.end(), blocks[1].begin(), blocks[1].end());
  PutU32(data, static_cast<std::uint32_t>(context.layers.size()));
  for (const auto& layer : context.layers) {
    if (layer == nullptr || !AppendLayerRecord(data, *layer)) return kBuildFailed;
  }
  data.insert(data.end(), blocks[2].begin(), blocks[2].end());
  PutU32(data, static_cast<std::uint32_t>(context.filters.size()));
  for (std::size_t i = 0; i < context.filters.size(); ++i) {
    // The flag is true for the first filter of the list only.
    if (context.filters[i] == nullptr || !AppendFilterRecord(data, *context.filters[i], i == 0)) return kBuildFailed;
  }
  // The length is returned and counted as a signed 32-bit number, so a larger stream is refused
  // before anything is written.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
      WriteBlock(data.data(), data.size()) != static_cast<int>(data.size())) {
    return kBuildFailed;
  }
  // Swapping with an empty vector gives the memory back, which clear() need not do. With the
  // blocks gone, a second call stops at the size check.
  for (int i = 0; i < 3; ++i) std::vector<std::uint8_t>().swap(blocks[i]);
  context.counters[kStandardSize] += static_cast<std::int32_t>(data.size());
  return static_cast<int>(data.size());
}

// Must follow WriteAnnotationStandardStream, since the running length is advanced here by the
// counter which that method filled.
int CCatV5Product::WriteAnnotationStandardBlocks() {
  if (m_annotationContext == nullptr || m_output == nullptr) return kBuildFailed;
  CStdCont container;
  container.BuildContainerBlocks(*this);
  m_swap = 0;
  ProductAnnotationContext& context = *m_annotationContext;
  // A container the build did not register ends the group (no short group).
  if (Registered(*this, container) == nullptr || container.m_content.size() != kStandardBlockBytes ||
      WriteBlock(container.m_content.data(), kStandardBlockBytes) != static_cast<int>(kStandardBlockBytes)) {
    return kBuildFailed;
  }
  context.counters[kStandardSize] += static_cast<std::int32_t>(kStreamPartOfBlocks);
  // With a counter that started at 0 and a stream of 1000 bytes, the counter is now 1059 and the
  // running length grows by 1059 + 390 = 1449.
  m_runningLength += static_cast<std::uint32_t>(context.counters[kStandardSize]) +
                     static_cast<std::uint32_t>(kStandardBlockBytes - kStreamPartOfBlocks);
  return static_cast<int>(kStandardBlockBytes);
}
