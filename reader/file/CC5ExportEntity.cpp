/*
 * Stores an entity pointer that starts as null, and answers 1 from both visit calls without other
 * work.
 */
#include "catv5/reader/CC5ExportEntity.h"

CC5ExportEntity::CC5ExportEntity() : m_pEntity(nullptr) {}

CC5ExportEntity::~CC5ExportEntity() = default;

int CC5ExportEntity::BeginVisit() { return 1; }

int CC5ExportEntity::EndVisit() { return 1; }

CC5Entity* CC5ExportEntity::GetEntity() const { return m_pEntity; }

void CC5ExportEntity::SetEntity(CC5Entity* entity) { m_pEntity = entity; }
