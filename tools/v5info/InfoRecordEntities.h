// v5info --entities FILE...: the curve and surface records of a part that the
// reader's entity classes cover, by entity type id, with their parameter
// bounds and the point at the middle of the bounds; records of the other
// curve and surface types are counted as not yet covered.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CC5PartInside;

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
  std::map<int, int> notYet;        // record type -> count
};

// Creates every curve (100-170) and surface (200-251) record of the part
// through its factories and evaluates it at the middle of its bounds.
InfoEntitySummary InfoCollectEntities(CC5PartInside* part);
// The summary as v5info prints it.
std::string InfoFormatEntities(const InfoEntitySummary& summary);

}  // namespace catv5::tools
