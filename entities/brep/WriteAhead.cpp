#include "entities/brep/WriteAhead.h"

#include "entities/brep/BRepEntity.h"
#include "part/CatV5Part.h"

int WriteBuiltTopologyAhead(CCatV5Part& part, int firstBuiltId) {
  WriteAheadRules rules;
  for (int type = kTypeFace; type <= kTypePOEC; ++type) {
    // A named plane flushes the queue itself.
    if (type != kTypeNamedPlane) rules.writable.set(static_cast<std::size_t>(type));
  }
  // Faces keep theirs: the shell and face annotations read them after they are made.
  for (int type : {kTypeLoop, kTypeEdge, kTypeVertex}) rules.droppable.set(static_cast<std::size_t>(type));
  rules.firstDroppableId = firstBuiltId;
  return part.WriteQueueAhead(rules);
}
