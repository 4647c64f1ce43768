// The standard container's kept blocks, the default layers and the default
// layer filters of a new part.
#include <algorithm>

#include "core/containers/PartContainers.h"
#include "part/CatV5Part.h"

namespace {

// Sizes of the four value-record pieces: "_STD", "_ENM", "_TYP", "_VAL".
constexpr std::size_t kValueRecordSizes[4] = {61, 8, 267, 149};

struct FilterRow {
  const char* name;
  const char* value;
};
constexpr FilterRow kDefaultFilters[3] = {{"None", ""}, {"All", "*"}, {"Current", "$"}};

}  // namespace

int CCatV5Part::BuildLayersAndFilters() {
  CStdCont container;
  // Fixed-width values are written least significant byte first from here on.
  m_swap = 0;

  container.BuildValueRecords(*this);
  const auto* registered = dynamic_cast<const CStdCont*>(FindContainer(ContainerRegistry::Feature, kStdContainer));
  if (registered == nullptr) return -1;
  const std::string* pieces[4] = {&registered->m_std, &registered->m_enm, &registered->m_typ, &registered->m_val};
  std::string valueRecords;
  for (int i = 0; i < 4; ++i) {
    if (pieces[i]->size() != kValueRecordSizes[i]) return -1;
    valueRecords += *pieces[i];
  }
  m_stdValueRecords = std::move(valueRecords);

  container.BuildLayersRecord(*this);
  m_stdLayersRecord = container.m_layersRecord;
  AddDefaultLayers();

  container.BuildLayersFiltersRecord(*this);
  m_stdLayersFiltersRecord = container.m_layersFiltersRecord;
  // The local container leaves the registry when it goes.
  return AddDefaultFilters();
}

int CCatV5Part::AddDefaultLayers() {
  // Layers 0 and 1 always lead the list; layers registered before stay after them.
  const bool present = std::any_of(m_layers.begin(), m_layers.end(), [](const FilterRecord& layer) {
    return LayerNumber(layer) == 0 || LayerNumber(layer) == 1;
  });
  if (present) return -1;
  m_layers.insert(m_layers.begin(), {MakeLayerRecord(0, ""), MakeLayerRecord(1, "Basic geometry")});
  return 0;
}

int CCatV5Part::AddDefaultFilters() {
  const bool present = std::any_of(m_filters.begin(), m_filters.end(), [](const FilterRecord& filter) {
    for (const FilterRow& row : kDefaultFilters) {
      if (!filter.attributes.empty() && filter.attributes[0].text == row.name) return true;
    }
    return false;
  });
  if (present) return -1;
  std::vector<FilterRecord> defaults;
  for (const FilterRow& row : kDefaultFilters) {
    defaults.push_back(MakeFilterRecord(row.name, row.value));
  }
  m_filters.insert(m_filters.begin(), defaults.begin(), defaults.end());
  return 0;
}
