// v5info --entities FILE...: the curves and surfaces a part hands out through
// its public interface (the children of its groups, the support surfaces of
// their faces, the curves of their edges and composite curves), each record
// once, by entity type id, with their parameter bounds and the point at the
// middle of the bounds; the faces and segments whose geometry the reader has
// no class for are counted by their curve or surface type as not yet read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CC5Part;

namespace catv5::tools {

struct InfoEntityRow {
  std::int32_t record;
  int recordType;
  int typeId;       // the entity's GetType
  bool surface;
  double bounds[4]; // t0, t1 (curves) or u0, u1, v0, v1
  double middle[3];
  int evaluated;    // the evaluator's result at the middle
};

struct InfoEntitySummary {
  std::vector<InfoEntityRow> rows;  // in record order
  std::map<int, int> covered;       // entity type id -> count
  std::map<int, int> notYet;        // curve or surface type -> count
};

// Walks every group of the part and evaluates each curve and surface at the
// middle of its bounds.
InfoEntitySummary InfoCollectEntities(CC5Part* part);
// The summary as v5info prints it; without rows, the counts alone.
std::string InfoFormatEntities(const InfoEntitySummary& summary, bool withRows = true);

}  // namespace catv5::tools
