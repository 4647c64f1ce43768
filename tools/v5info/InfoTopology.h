// v5info --topology: the B-rep topology of each solid of a part, walked
// through the reader's solid, body, skin, face and loop entities.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CC5PartInside;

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

// Every solid record (525) of the part's record table, walked under the part.
std::vector<InfoSolidRow> InfoCollectTopology(CC5PartInside* part);
std::string InfoFormatTopology(const std::vector<InfoSolidRow>& solids);

}  // namespace catv5::tools
