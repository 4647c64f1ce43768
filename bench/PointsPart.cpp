/*
 * Writes a part of evenly spread points on the first request for a size and hands back the stored
 * path on later ones. The paths live in a function-local static whose destructor passes each to
 * RemoveScratch at exit. A new size opens and ends its own V5 session.
 */
#include "bench/PointsPart.h"

#include <map>
#include <utility>

#include "bench/BenchSupport.h"
#include "bench/ScratchFiles.h"
#include "catv5/catv5.h"

namespace bench {

namespace {

struct WrittenParts {
  std::map<std::pair<int, int>, std::string> paths;
  ~WrittenParts() {
    for (const auto& entry : paths) RemoveScratch(entry.second);
  }
};

}  // namespace

const std::string& PointsPart(int points, int sets) {
  static WrittenParts written;
  // Clamped before the key is made, so 0 and 1 sets share one file.
  if (sets < 1) sets = 1;
  const auto key = std::make_pair(points, sets);
  auto it = written.paths.find(key);
  if (it != written.paths.end()) return it->second;
  std::string name = "catv5-points-";
  name += std::to_string(points);
  name += "-in-";
  name += std::to_string(sets);
  name += ".CATPart";
  const std::string path = BenchPath(name);
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R20);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  int written_points = 0;
  for (int s = 0; s < sets; ++s) {
    K7RBodyProp set;
    set.bodyType = 0;
    module->CreateCurrentBody(&set, 0);
    // Running total due after set s: 10 points in 3 sets stop at 3, 6 and 10. The product needs 64
    // bits, as 100,000 points in 100,000 sets overflow an int.
    const int until = static_cast<int>(static_cast<long long>(points) * (s + 1) / sets);
    for (; written_points < until; ++written_points) {
      CK7RPoint3D point;
      point.CreateEntity(K7RVector{static_cast<double>(written_points), 0.0, 0.0}, nullptr);
    }
  }
  module->CloseV5File(0);
  CCatiaV5Session::TerminateV5Session();
  // References to map entries stay valid when others are added, so callers may keep the result.
  return written.paths.emplace(key, path).first->second;
}

}  // namespace bench
