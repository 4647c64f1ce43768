// Base of the objects through which a user of the reader visits the entities
// of a part: a user class derives from it, and the entity traversal hands each
// object its entity and calls the two visit operations.
#pragma once

#include "catv5/Export.h"

class CC5Entity;

class CATV5_API CC5ExportEntity {
public:
  CC5ExportEntity();
  virtual ~CC5ExportEntity();
  // Called when the traversal reaches the entity, then when it leaves it; a
  // result other than 1 from the first is the traversal's result.
  virtual int BeginVisit();
  virtual int EndVisit();

  CC5Entity* GetEntity() const;
  void SetEntity(CC5Entity* entity);

private:
  CC5Entity* m_pEntity;
};
