// v5info --topology: the B-rep topology of each solid of a part, walked
// through the public solid, body, skin, face and loop entities its groups
// hand out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CC5Part;

namespace catv5::tools {

struct InfoFaceRow {
  int record = -1;
  int typeId = 0;
  int loops = 0;
  int boxResult = 0;
  double box[4] = {0, 0, 0, 0};
  int bounded = 0;
  int orientation = -1;
  int rgb[3] = {0, 0, 0};
  int colorResult = 0;
  int found = 0;
};

struct InfoBodyRow {
  int record = -1;
  int skins = 0;
  int faces = 0;
  int loops = 0;
  int edges = 0;                     // loop entries
  std::map<int, int> edgeUses;       // edge record -> loop entries naming it
  std::vector<InfoFaceRow> faceRows;
};

struct InfoSolidRow {
  int record = -1;
  std::vector<InfoBodyRow> bodies;
};

// Every solid of the part's groups, walked under its group, in record order.
std::vector<InfoSolidRow> InfoCollectTopology(CC5Part* part);
std::string InfoFormatTopology(const std::vector<InfoSolidRow>& solids);

// v5info --topology --ids: each face and edge of the solid groups with its
// tag, its persistent id paths and the feature that produced it.
struct InfoCellRow {
  bool face = true;
  std::int32_t tag = 0;
  std::vector<std::vector<std::int32_t>> ids;  // one id path per sub-identifier
  std::int32_t feature = 0;                    // 0 when none
  std::string featureName;
};
std::vector<InfoCellRow> InfoCollectCells(CC5Part* part);
std::string InfoFormatCells(const std::vector<InfoCellRow>& rows);

}  // namespace catv5::tools
