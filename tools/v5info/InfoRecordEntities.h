// v5info --records: the curve and surface records of a part's record table
// that the reader's entity classes cover, counted by entity type id (each
// with its parameter bounds and middle point), and the records of the other
// curve and surface types, counted as not yet covered.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/v5info/InfoEntities.h"

class CC5PartInside;

namespace catv5::tools {

// Creates every curve (100-170) and surface (200-251) record of the part
// through its factories and evaluates it at the middle of its bounds.
InfoEntitySummary InfoCollectRecordEntities(CC5PartInside* part);

}  // namespace catv5::tools
