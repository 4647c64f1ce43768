#include "entities/brep/BRepEntity.h"

#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"

void CBRepEntity::Enter(int id) {
  m_document->AppendToWriteQueue(id);
  m_document->RegisterEntity(id, this);
}
