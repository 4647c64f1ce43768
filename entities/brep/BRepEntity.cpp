#include "entities/brep/BRepEntity.h"

#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"

int CBRepEntity::TypeOf(int id) const {
  CCatV5Entity* entity = m_document != nullptr ? m_document->FindEntity(id) : nullptr;
  return entity != nullptr ? entity->m_typeCode : 0;
}

bool CBRepEntity::IsRegisteredAs(int id, int typeCode) const { return TypeOf(id) == typeCode; }

bool CBRepEntity::IsSurface(int id) const {
  const int type = TypeOf(id);
  return type >= kTypePlanarSurface && type <= kTypeBSplineSurface;
}

bool CBRepEntity::IsPCurve(int id) const {
  const int type = TypeOf(id);
  return type >= kTypeEdgeLine && type <= kTypeEdgeNURBS;
}

void CBRepEntity::Enter(int id) {
  m_document->AppendToWriteQueue(id);
  m_document->RegisterEntity(id, this);
}
