// v5info --brep --ids: per face and edge of each solid, the persistent id
// its B-rep map node names, the feature it is attributed to and the source of
// its colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CC5PartInside;

namespace catv5::tools {

struct InfoCellIdRow {
  bool face = true;
  std::int32_t tag = 0;
  std::vector<std::vector<std::int32_t>> ids;  // one id path per sub-identifier
  std::string text;                            // the node's name text, empty without a node
  std::int32_t feature = 0;                    // 0 when none
  std::string featureName;
  std::string featureType;
  std::int32_t body = 0;                       // the feature's owning body, 0 when none
  int rgb[3] = {0, 0, 0};
  int source = 0;
};

// The faces and edges of every solid group of the part, walked under the
// group so that each finds its node.
std::vector<InfoCellIdRow> InfoCollectCellIds(CC5PartInside* part);
std::string InfoFormatCellIds(const std::vector<InfoCellIdRow>& rows);

}  // namespace catv5::tools
