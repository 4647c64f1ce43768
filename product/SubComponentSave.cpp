// The sub-components of CATProduct components at save: the structure read once
// per component, their display overrides, and their placements with the
// representation bags and assembly geometry objects they bring.
#include <cstring>
#include <string>
#include <vector>

#include "core/containers/DocumentProperty.h"
#include "product/CatV5Product.h"
#include "product/LinkedProducts.h"
#include "product/ProductComponentRecords.h"
#include "product/ProductStructureContainer.h"

namespace {

constexpr int kBuildFailed = -5604;

}  // namespace

int CCatV5Product::PrepareLinkedStructure(int componentId) {
  CProductSPEC& spec = *m_productStructure;
  spec.m_linkedStructure.clear();
  spec.m_subProductSerials.clear();
  if (componentId < 1 || static_cast<std::size_t>(componentId) > m_components.size()) return kBuildFailed;
  const ComponentRecord& component = m_components[static_cast<std::size_t>(componentId) - 1];
  if (component.kind != 0) return 0;
  const std::string& path = *spec.m_structurePaths.insert(component.path).first;
  std::vector<StructureNodeRecord> nodes;
  const auto kept = spec.m_linkedStructureReads.find(componentId);
  if (kept != spec.m_linkedStructureReads.end()) {
    // Read when the component was added; the file must be the one read then.
    const catv5::product::LinkedFileStamp now = catv5::product::StampOfFile(path.c_str());
    if (!kept->second.stamped || !now.valid || now.size != kept->second.size ||
        now.writeTime != kept->second.writeTime)
      return catv5::product::kLinkedProductUnreadable;
    nodes = kept->second.nodes;
  } else {
    const int read = catv5::product::ReadLinkedStructure(path.c_str(), &path, nodes, &spec.m_structurePaths);
    if (read < 0) return catv5::product::kLinkedProductUnreadable;
  }
  // The file must still hold the structure its records were made from.
  const auto found = m_subComponents.find(componentId);
  const std::size_t records = found == m_subComponents.end() ? 0 : found->second.size();
  const std::size_t held = nodes.empty() ? 0 : nodes.size() - 1;
  if (held != records) return catv5::product::kLinkedProductUnreadable;
  for (std::size_t j = 0; j < records; ++j) {
    const SubComponentRecord& r = found->second[j];
    const StructureNodeRecord& node = nodes[j + 1];
    if (node.depth != r.depth || r.name.compare(0, std::string::npos, node.name) != 0) {
      return catv5::product::kLinkedProductUnreadable;
    }
  }
  // The product files that hold the instances, with the first representation tag found in each.
  for (std::size_t j = 1; j < nodes.size(); ++j) {
    if (nodes[j].fileKind != -2 && nodes[j].filePath != nullptr) {
      spec.m_linkedProductFiles.emplace(nodes[j].filePath, nodes[j].representationTag);
    }
  }
  spec.m_linkedStructure = std::move(nodes);
  m_writtenPlacements.clear();
  const auto placed = m_subComponentPlacements.find(componentId);
  if (placed != m_subComponentPlacements.end()) {
    for (const SubComponentPlacement& p : placed->second) {
      if (p.writeFlag == 0) continue;
      const auto sequence = m_placementSequence.find(p.objectNumber);
      if (sequence != m_placementSequence.end()) m_writtenPlacements[p.objectNumber] = sequence->second;
    }
  }
  spec.m_overriddenSubProducts = &m_writtenPlacements;
  return 0;
}

int CCatV5Product::WriteSubComponentOverrides() {
  CProductSPEC& spec = *m_productStructure;
  spec.m_overriddenSubProducts = nullptr;
  spec.m_linkedStructure.clear();
  for (const auto& [component, records] : m_subComponents) {
    for (const SubComponentRecord& r : records) {
      // The sub-product object is record's object number + 1, at 0-based index objectNumber.
      if (r.red != -2 || r.transparency != -2 || r.lineType != -2 || r.lineThickness != -2) {
        if (spec.UpdateAssemblyGraphicProperty(r.objectNumber, r.red, r.green, r.blue, r.transparency, r.lineType,
                                               r.lineThickness) < 0) {
          return kBuildFailed;
        }
      }
      if (r.shown == 0 || r.shown == 1) {
        if (spec.SetComponentShowState(r.objectNumber, r.shown) < 0) return kBuildFailed;
      }
    }
  }
  std::size_t placements = 0;
  for (const auto& [component, list] : m_subComponentPlacements) placements += list.size();
  if (placements == 0) return 0;
  spec.m_subComponentTransformCount = static_cast<int>(placements);
  // Component files got their identifier and link number when their objects
  // were written; the other product files that hold instances get theirs now.
  if (!spec.m_linkedProductFiles.empty()) {
    std::string identifier;
    for (const std::string& path : spec.IdentifyLinkedProducts()) {
      if (m_documentProperty == nullptr ||
          m_documentProperty->AddComponentDocument(path.c_str(), spec.FindDocumentIdentifier(identifier, path).c_str(),
                                                   *this) < 0) {
        return kBuildFailed;
      }
    }
  }
  for (const auto& [component, list] : m_subComponentPlacements) {
    for (const SubComponentPlacement& p : list) {
      if (p.writeFlag == 0) continue;
      const bool listed = m_placementSequence.count(p.objectNumber) != 0;
      if (catv5::product::AddSubComponentRepresentationBag(spec, p, listed) < 0) return kBuildFailed;
    }
  }
  spec.m_representedObjects.push_back(2);
  for (std::size_t i = 0; i < spec.m_representedObjects.size(); ++i) {
    if (catv5::product::AddAssemblyGeometry(spec, spec.m_representedObjects[i]) < 0) return kBuildFailed;
  }
  return 0;
}
