// V5R20 parts written by the library for the reader benches: points in
// geometrical sets, each part written once per size and removed at exit
// (kept with CATV5_BENCH_KEEP, bench/ScratchFiles.h).
#pragma once

#include <string>

namespace bench {

// The path of a part whose points (0, 0, 0), (1, 0, 0), ... lie in `sets`
// geometrical sets directly under the part, the points spread evenly.
const std::string& PointsPart(int points, int sets = 1);

}  // namespace bench
