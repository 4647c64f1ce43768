// Registries of the document: pool-addressed forms, material tags, body lookups,
// container registries and the entity map's parking.
#include "core/document/CatiaV5File.h"
#include "core/entity/CatV5Entity.h"

namespace {

int CountOrMinusOne(const NamePool& pool) { return pool.MapCount() == 0 ? -1 : pool.MapCount(); }

}  // namespace

void CCatiaV5File::RenameProductStructureName(const char* oldName, const char* newName) {
  m_poolProductStructureName.Rename(oldName, newName);
}

int CCatiaV5File::GetPartSpecObjectNameCount() const { return CountOrMinusOne(m_poolPartSpecObjectName); }
int CCatiaV5File::GetProductSpecObjectNameCount() const { return CountOrMinusOne(m_poolProductSpecObjectName); }
int CCatiaV5File::GetAnnotationExtensionNameCount() const {
  return CountOrMinusOne(m_poolAnnotationExtensionName);
}

bool CCatiaV5File::AddSelectionSetName(int pool, const char* name) {
  if (pool == 1) return m_poolProductStructureName.Add(name);
  if (pool == 2) return m_poolSelectionSetString.Add(name);
  return false;
}

int CCatiaV5File::FindSelectionSetName(int pool, const char* name) const {
  if (pool == 1) return m_poolProductStructureName.Find(name);
  if (pool == 2) return m_poolSelectionSetString.Find(name);
  return -1;
}

const char* CCatiaV5File::GetSelectionSetPoolString(int pool, int i) const {
  if (pool == 1) return m_poolProductStructureName.Get(i);
  if (pool == 2) return m_poolSelectionSetString.Get(i);
  return nullptr;
}

int CCatiaV5File::GetSelectionSetPoolCount(int pool) const {
  if (pool == 1) return m_poolProductStructureName.MapCount();
  if (pool == 2) return m_poolSelectionSetString.MapCount();
  return -1;
}

bool CCatiaV5File::AddSpecAttributeNameToPool(int pool, const char* name) {
  if (pool == 1) return m_poolPartSpecAttributeName.Add(name);
  if (pool == 2) return m_poolSelectionSetAttributeName.Add(name);
  return false;
}

int CCatiaV5File::FindPartSpecAttributeName(int pool, const char* name) const {
  if (pool == 1) return m_poolPartSpecAttributeName.Find(name);
  if (pool == 2) return m_poolSelectionSetAttributeName.Find(name);
  return -1;
}

bool CCatiaV5File::AddSpecObjectNameToPool(int pool, const char* name) {
  if (pool == 1) return m_poolPartSpecObjectName.Add(name);
  if (pool == 2) return m_poolSelectionSetObjectName.Add(name);
  return false;
}

int CCatiaV5File::FindSpecObjectNameInPool(int pool, const char* name) const {
  if (pool == 1) return m_poolPartSpecObjectName.Find(name);
  if (pool == 2) return m_poolSelectionSetObjectName.Find(name);
  return -1;
}

void CCatiaV5File::AddProductMaterialTag(int key, int base) {
  if (m_productMaterialTags.count(key) != 0) return;
  m_productMaterialTagCounter += 16;
  m_productMaterialTags.emplace(key, base + m_productMaterialTagCounter);
}

int CCatiaV5File::FindProductMaterialTag(int key) const {
  auto it = m_productMaterialTags.find(key);
  return it == m_productMaterialTags.end() ? -1 : it->second;
}

int CCatiaV5File::FindBody(int bodyId) {
  auto it = m_bodies.find(bodyId);
  return it == m_bodies.end() ? 2 : it->second.type;
}

int CCatiaV5File::GetCurrentBody() { return FindBody(m_currentBodyId); }

int CCatiaV5File::GetCurrentBodyIndex() {
  auto it = m_bodies.find(m_currentBodyId);
  if (it != m_bodies.end()) m_currentBodyObjectId = it->second.specObjectId;
  return m_currentBodyObjectId;
}

int CCatiaV5File::FindBodyIdByIndex(int specObjectId) const {
  for (const auto& [id, record] : m_bodies) {
    if (record.specObjectId == specObjectId) return id;
  }
  return -1;
}

int CCatiaV5File::GetDrawingTypeIndex(int i) const {
  if (i < 0 || i > 7) return -1;
  const bool materials = m_hasMaterials != 0;
  int t = m_baseEntryCount + 5;
  if (m_hasNamedViews) t += 2;
  if (materials) t += 10;
  if (m_hasSections) t += 2;
  if (m_hasScenes) t += 2;
  if ((m_hasComponentAnnotations && !materials) || m_hasParameters || m_hasAnnotations) t += 1;
  const int p = m_productAnnotationEntryCount;
  switch (i) {
    case 0: return materials ? p + 8 : t + 2;
    case 1: return materials ? p + 9 : t + 3;
    case 2: return materials ? t + 1 : t + 4;
    case 3: return materials ? p + 13 : t + 1;
    case 4: return materials ? t + 2 : t + 5;
    case 5: return materials ? t + 4 : t + 7;
    case 6: return materials ? t + 3 : t + 6;
    default: return t;
  }
}

bool CCatiaV5File::EnterContainer(ContainerRegistry kind, int number, CContainerObject* container,
                                  bool replace) {
  if (container == nullptr) return true;
  auto& registry = m_containerRegistries[static_cast<int>(kind)];
  auto [it, inserted] = registry.emplace(number, container);
  if (!inserted) {
    if (!replace) return true;
    it->second = container;
  }
  container->m_registeredIn = this;
  container->m_registry = kind;
  container->m_number = number;
  return true;
}

bool CCatiaV5File::RegisterContainer(int number, CContainerObject* container) {
  return EnterContainer(ContainerRegistry::Feature, number, container, true);
}
bool CCatiaV5File::RegisterFixedContainer(int number, CContainerObject* container) {
  return EnterContainer(ContainerRegistry::Fixed, number, container, false);
}
bool CCatiaV5File::RegisterFileContainer(int number, CContainerObject* container) {
  return EnterContainer(ContainerRegistry::File, number, container, false);
}
bool CCatiaV5File::RegisterCgrStream(int number, CContainerObject* container) {
  return EnterContainer(ContainerRegistry::CgrStream, number, container, false);
}
bool CCatiaV5File::RegisterCgrFileContainer(int number, CContainerObject* container) {
  return EnterContainer(ContainerRegistry::CgrFile, number, container, false);
}

CContainerObject* CCatiaV5File::FindContainer(ContainerRegistry registry, int number) const {
  const auto& map = m_containerRegistries[static_cast<int>(registry)];
  auto it = map.find(number);
  return it == map.end() ? nullptr : it->second;
}

void CCatiaV5File::UnregisterContainer(CContainerObject* container) {
  if (container == nullptr || container->m_registeredIn != this) return;
  auto& map = m_containerRegistries[static_cast<int>(container->m_registry)];
  auto it = map.find(container->m_number);
  if (it != map.end() && it->second == container) map.erase(it);
  container->m_registeredIn = nullptr;
}

bool CCatiaV5File::RegisterContainerText(int number, std::string content) {
  m_containerTexts.emplace(number, std::move(content));
  return true;
}

bool CCatiaV5File::RegisterVisualData(int visualId, CCatV5Entity* entity) {
  m_visualData.emplace(visualId, entity);
  return true;
}

bool CCatiaV5File::RegisterCgrStreamText(int number, std::string text) {
  m_cgrStreamTexts.emplace(number, std::move(text));
  return true;
}

bool CCatiaV5File::RegisterCgrAnnotation(int number, std::unique_ptr<K7RCGRAnnotation> annotation) {
  m_cgrAnnotations.emplace(number, std::move(annotation));
  return true;
}

bool CCatiaV5File::RegisterCgrViewPlane(int number, std::unique_ptr<K7RCGRViewPlane> viewPlane) {
  m_cgrViewPlanes.emplace(number, std::move(viewPlane));
  return true;
}

const std::string* CCatiaV5File::FindContainerText(int number) const {
  auto it = m_containerTexts.find(number);
  return it == m_containerTexts.end() ? nullptr : &it->second;
}

CContainerObject::~CContainerObject() {
  if (m_registeredIn != nullptr) m_registeredIn->UnregisterContainer(this);
}

void CCatiaV5File::UnregisterEntity(int entityId) {
  m_entities.erase(entityId);
  m_writeQueue.RemoveAll(entityId);
}

void CCatiaV5File::ParkEntity(int entityId) {
  auto it = m_entities.find(entityId);
  if (it == m_entities.end()) return;
  m_parkedEntities.emplace(entityId, it->second);
  m_entities.erase(it);
}

void CCatiaV5File::UnparkEntity(int entityId) {
  auto it = m_parkedEntities.find(entityId);
  if (it == m_parkedEntities.end()) return;
  CCatV5Entity* entity = it->second;
  const bool entered = m_entities.emplace(entityId, entity, entity != nullptr ? entity->m_typeCode : 0,
                                          entity == nullptr || entity->m_namesGeometryId != 0);
  // Back in the map and the queue, or on a failed allocation still parked only.
  try {
    m_writeQueue.Append(entityId);
  } catch (...) {
    if (entered) m_entities.erase(entityId);
    throw;
  }
  m_parkedEntities.erase(it);
}
