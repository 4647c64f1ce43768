#include "entities/brep/BRepEntity.h"

#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"

int CBRepEntity::TypeOf(int id) const {
  return m_document != nullptr ? m_document->EntityTypeOf(id) : 0;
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
