// v5info --tree and --entities, the part's groups with their children, its
// points, axis systems and cloud bodies as the part's public interface gives
// them.
#pragma once

#include <string>

class CC5Part;

namespace catv5::tools {

// "groups: N" with one line per group (kind, record, child count), its applied
// material (label, inheritance) when it has one, and one line per child (type,
// a point's coordinates, a composite curve's segment count).
std::string InfoFormatGroups(CC5Part* part);
// "axis systems: N" with origin and directions, then "cloud bodies: N" with
// the point count and the clouds of each.
std::string InfoFormatAxesAndClouds(CC5Part* part);
// "named views: N" (name, origin, direction), the part's applied material
// (label, inheritance) and "mass properties: N" (kind, name, up to date).
std::string InfoFormatViewsMaterialMeasures(CC5Part* part);

}  // namespace catv5::tools
