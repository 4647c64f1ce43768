// The product's display overrides of its components and of itself, their
// product properties and instance names. They only record values: the save
// turns them into the graphic properties and attributes of the objects.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/data/FilePropertiesCopy.h"
#include "core/session/TraceLog.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"

namespace {

// Gathers display settings, file properties and instance names per component, then writes the
// display part into the product structure during the save. The component setters accept ids from 1
// to m_componentCount and refuse a value that was already set. Display values share
// m_componentOverrides, reached through OverrideRecord, where key 0 is the product itself and -1
// marks a number not yet set. Colour, visibility and transparency also go to the scene record when
// there is one. In the save, WriteProductDisplayOverride has to run before
// WriteComponentDisplayOverrides, because the second empties the shared map.
bool IsColourComponent(int value) { return value >= 0 && value <= 255; }
bool IsColour(const K7RColor& color) {
  return IsColourComponent(color.red) && IsColourComponent(color.green) && IsColourComponent(color.blue);
}

int TracedReturn(int result) {
  TraceLine("Return: %d\n", result);
  return result;
}

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// The component kinds that take product properties: CGR, IGES and model files.
bool TakesProductProperties(int kind) { return kind >= 1 && kind <= 3; }

}  // namespace

// Creates the record on first use and stamps it with its id, which WriteProductDisplayOverride
// later compares with 0. Any id gets an entry, so callers check the range first. The record sits
// behind a unique_ptr, so the returned reference stays valid when other entries are added.
ComponentOverrideRecord& CCatV5Product::OverrideRecord(int componentId) {
  auto& slot = m_componentOverrides[componentId];
  if (slot == nullptr) {
    slot = std::make_unique<ComponentOverrideRecord>();
    slot->componentIndex = componentId;
  }
  return *slot;
}

namespace {

// The scene writer's copy of a component, when scenes are processed.
SceneComponentRecord* SceneRecord(CCatV5Product& product, int componentId) {
  if (!product.m_sceneSwitch) return nullptr;
  // The id is the index as it stands, without subtracting 1: component 3 reads element 3. A
  // negative id becomes a huge unsigned number and fails the size test. An element may itself be
  // null, so callers test the result.
  const auto k = static_cast<std::size_t>(componentId);
  return k < product.m_sceneComponents.size() ? product.m_sceneComponents[k].get() : nullptr;
}

}  // namespace

int CCatV5Product::SetComponentColor(int componentId, const K7RColor& color) {
  if (!IsColour(color)) return -5008;
  TraceLine("CCatV5Module::SetComponentColor\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
  if (componentId < 1 || componentId > m_componentCount) return TracedReturn(-1);
  ComponentOverrideRecord& record = OverrideRecord(componentId);
  // Red stands for the whole colour: IsColour has ruled out -1, so another value here means a
  // colour was set before. After 10 20 30, a second call returns -1 and changes nothing.
  if (record.red != -1) return -1;
  record.red = color.red;
  record.green = color.green;
  record.blue = color.blue;
  if (SceneComponentRecord* scene = SceneRecord(*this, componentId)) {
    scene->red = color.red;
    scene->green = color.green;
    scene->blue = color.blue;
  }
  return TracedReturn(0);
}

int CCatV5Product::SetComponentVisibility(int componentId, K7RVisibility visibility) {
  TraceLine("CCatV5Module::SetComponentVisibility\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Visibility: %d\n", static_cast<int>(visibility));
  if (componentId < 1 || componentId > m_componentCount) return TracedReturn(-1);
  ComponentOverrideRecord& record = OverrideRecord(componentId);
  // Once hidden a component stays hidden.
  if (record.visibility == 0) return -1;
  record.visibility = static_cast<int>(visibility);
  // The record keeps the enum value as given, while the scene copy is reduced to 0 or 1.
  if (SceneComponentRecord* scene = SceneRecord(*this, componentId)) scene->visibility = visibility != 0 ? 1 : 0;
  return TracedReturn(0);
}

int CCatV5Product::SetComponentTransparency(int componentId, const int& transparency) {
  // The colour range 0 to 255 applies here too, so 256 gives -8000. It also keeps -1 out of the
  // record, which the duplicate test below relies on.
  if (!IsColourComponent(transparency)) return -8000;
  TraceLine("CCatV5Module::SetComponentTransparency\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Transparency: %d\n", transparency);
  if (componentId < 1 || componentId > m_componentCount) return TracedReturn(-1);
  ComponentOverrideRecord& record = OverrideRecord(componentId);
  if (record.transparency != -1) return -1;
  record.transparency = transparency;
  if (SceneComponentRecord* scene = SceneRecord(*this, componentId)) scene->transparency = transparency;
  return TracedReturn(0);
}

int CCatV5Product::SetComponentLineType(int componentId, const int& lineType) {
  TraceLine("CCatV5Module::SetComponentLineType\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Line Type: %d\n", lineType);
  if (componentId < 1 || componentId > m_componentCount) return TracedReturn(-1);
  ComponentOverrideRecord& record = OverrideRecord(componentId);
  if (record.lineType != -1) return -1;
  // Stored without a range check and without a scene copy. A line type of -1 still reads as not
  // set, so a later call can fill it.
  record.lineType = lineType;
  return TracedReturn(0);
}

int CCatV5Product::SetComponentLineThickness(int componentId, const int& lineThickness) {
  TraceLine("CCatV5Module::SetComponentLineThickness\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Line Thickness: %d\n", lineThickness);
  if (componentId < 1 || componentId > m_componentCount) return TracedReturn(-1);
  ComponentOverrideRecord& record = OverrideRecord(componentId);
  if (record.lineThickness != -1) return -1;
  record.lineThickness = lineThickness;
  return TracedReturn(0);
}

int CCatV5Product::SetComponentProductProp(int componentId, const K7RFileProperties* properties) {
  TraceLine("CCatV5Module::SetComponentProductProp\n");
  TraceLine("ComponentId: %d\n", componentId);
  // The order matters: the id must be known to lie in range before id - 1 indexes m_components.
  // The count test allows one set of properties per component.
  if (properties == nullptr || componentId < 1 || componentId > m_componentCount ||
      m_componentProductProperties.count(componentId) != 0 ||
      !TakesProductProperties(m_components[static_cast<std::size_t>(componentId - 1)].kind)) {
    return TracedReturn(-1);
  }
  // A count without its array would be read through null.
  if (properties->addedPropertyCount > 0 && properties->addedProperties == nullptr) return TracedReturn(-1);
  // Every name is checked before the map is touched, so a refused call leaves no entry and the
  // component can be tried again. A count of 0 or less skips the loop.
  for (int i = 0; i < properties->addedPropertyCount; ++i) {
    if (!HasText(properties->addedProperties[i].name)) return TracedReturn(-1);
  }
  m_componentProductProperties[componentId] = CopyFilePropertiesRecord(*properties, true);
  return TracedReturn(0);
}

int CCatV5Product::SetComponentInstanceName(int componentId, const char* name) {
  TraceLine("CCatV5Module::SetComponentInstanceName\n");
  TraceLine("ComponentId: %d\n", componentId);
  // A null name, a bad id and a second name share one code; an empty name is accepted.
  // AddComponentObjects looks the name up by the same id and clears the map after the last
  // component.
  if (name == nullptr || componentId < 1 || componentId > m_componentCount ||
      m_componentInstanceNames.count(componentId) != 0) {
    return TracedReturn(-5106);
  }
  m_componentInstanceNames.emplace(componentId, name);
  return TracedReturn(0);
}

int CCatV5Product::SetProductDisplayProperties(const K7RDisplayProp* properties) {
  if (properties == nullptr) return -1;
  const K7RDisplayProp& p = *properties;
  // A request in which everything has its neutral value is refused. Only red is examined for the
  // colour, so green and blue are ignored while red is -1.
  if (p.red == -1 && p.lineThickness == -1 && p.lineType == -1 && p.material == nullptr && p.visibility == 1 &&
      p.transparency == -1) {
    return -1;
  }
  // Key 0 cannot be reached through the component setters, which demand an id of at least 1.
  ComponentOverrideRecord& record = OverrideRecord(0);
  if (p.red != -1) {
    if (!IsColour(K7RColor{p.red, p.green, p.blue})) return -5008;
    if (record.red != -1) return -1;
    record.red = p.red;
    record.green = p.green;
    record.blue = p.blue;
  }
  if (p.lineThickness != -1) {
    if (record.lineThickness != -1) return -1;
    record.lineThickness = p.lineThickness;
  }
  if (p.lineType != -1) {
    if (record.lineType != -1) return -1;
    record.lineType = p.lineType;
  }
  if (p.transparency != -1) {
    if (record.transparency != -1) return -1;
    record.transparency = p.transparency;
  }
  // Visibility 1 means no change and is never recorded here, so it cannot undo an earlier 0.
  if (p.visibility != 1) {
    if (record.visibility == 0) return -1;
    record.visibility = p.visibility;
  }
  if (p.material == nullptr) return 0;
  if (HasProductMaterial()) return -1;
  return StoreComponentMaterial(0, *p.material);
}

namespace {

constexpr int kBuildFailed = -5604;

// Visibility is left out because SetShowState writes it separately: a component that is only
// hidden gets no graphic property.
bool HasGraphics(const ComponentOverrideRecord& record) {
  return record.red != -1 || record.transparency != -1 || record.lineType != -1 || record.lineThickness != -1;
}

}  // namespace

int CCatV5Product::WriteProductDisplayOverride() {
  const auto found = m_componentOverrides.find(0);
  if (found == m_componentOverrides.end() || found->second == nullptr || found->second->componentIndex != 0) return 0;
  const ComponentOverrideRecord& record = *found->second;
  CProductSPEC& spec = *m_productStructure;
  // Unset parts are passed on as -1. With only a line type recorded, the colour handed over is -1
  // -1 -1.
  const K7RColor colour{record.red, record.green, record.blue};
  // The root product is object 2, index 1 of the object list.
  if (HasGraphics(record) &&
      spec.SetAssemblyGraphicProperty(1, &colour, record.transparency, record.lineType, record.lineThickness) < 0) {
    return kBuildFailed;
  }
  if (record.visibility == 0 && spec.SetShowState(0, 0) < 0) return kBuildFailed;
  return 0;
}

// Needs m_componentObjectIndexes to cover each recorded id, so SaveDocument calls it after
// AddComponentObjects.
int CCatV5Product::WriteComponentDisplayOverrides() {
  CProductSPEC& spec = *m_productStructure;
  for (const auto& [index, record] : m_componentOverrides) {
    if (index == 0 || record == nullptr) continue;
    // The component's instance object, by its 0-based index in the object list.
    if (index < 1 || static_cast<std::size_t>(index) > spec.m_componentObjectIndexes.size()) return kBuildFailed;
    const int object = spec.m_componentObjectIndexes[static_cast<std::size_t>(index - 1)];
    const K7RColor colour{record->red, record->green, record->blue};
    if (HasGraphics(*record) &&
        spec.SetAssemblyGraphicProperty(object, &colour, record->transparency, record->lineType,
                                        record->lineThickness) < 0) {
      return kBuildFailed;
    }
    if (record->visibility == 0 && spec.SetShowState(object, 0) < 0) return kBuildFailed;
  }
  // Reached only when every record was written; a failure returns earlier and keeps the map. The
  // product's record at key 0 is dropped as well.
  m_componentOverrides.clear();
  return 0;
}
