// Builds, in the current part, a solid of `faces` faces on one B-spline support,
// all bounded by the same loop: the geometry the benchmarks write and read.
// Returns the solid's id, or its negative code (before V5R20 a solid of more
// than 65,535 faces is refused with -11000).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/Bodies.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/Topology.h"

namespace bench {

template <typename Entity, typename... Args>
int Make(Args... args) {
  auto* entity = new Entity();
  const int id = entity->CreateEntity(args...);
  if (id < 0) delete entity;
  return id;
}

inline int BuildSolidOfFaces(int faces) {
  double knots[] = {0.0, 1.0};
  int mults[] = {2, 2};
  K7RVector points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const int surface = Make<CBSplineSurface>(1, 2, knots, mults, 1, 2, knots, mults, 4, points,
                                            static_cast<const double*>(nullptr));
  const double origin[2] = {0, 0};
  const double direction[2] = {1, 0};
  const double limits[2] = {0, 1};
  int pcurves[2] = {Make<CEdgeLine>(surface, origin, direction, limits, 1.0),
                    Make<CEdgeLine>(surface, origin, direction, limits, 1.0)};
  const int curve = Make<CEdgeCurve>(1, pcurves, 0, 1, limits, limits, 0.0, limits, 0.0, 0);
  int one[] = {pcurves[0]};
  double values[2] = {0, 0};
  unsigned spans[2] = {1, 1};
  int poecs[2] = {Make<CPOEC>(curve, 1, one, 2, values, spans), Make<CPOEC>(curve, 1, one, 2, values, spans)};
  const int vertex = Make<CVertex>(2, poecs);
  int edges[2] = {Make<CEdge>(curve, vertex, vertex), Make<CEdge>(curve, vertex, vertex)};
  bool flags[2] = {true, true};
  int loop[1] = {Make<CLoop>(2, pcurves, edges, surface, true, true, flags, flags)};

  std::vector<int> faceIds;
  faceIds.reserve(static_cast<std::size_t>(faces));
  for (int i = 0; i < faces; ++i) faceIds.push_back(Make<CFace>(surface, 1, loop, true, true));
  std::vector<std::uint8_t> orientations(static_cast<std::size_t>(faces), 1);
  int shell[1] = {Make<CShell>(faces, faceIds.data(), orientations.data(), 1)};
  const int volume = Make<CVolume>(1, shell);
  int lump[1] = {Make<CLump>(volume)};
  return Make<CSolidBody>(1, lump, static_cast<const double*>(nullptr), static_cast<const double*>(nullptr),
                          static_cast<const char*>(nullptr), false);
}

// Writes a part at `release` holding one solid of `faces` faces in a session of
// its own: true once the solid is in it and the part is closed.
inline bool WriteSolidOfFacesPart(int faces, const std::string& path, K7RV5Rx release) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, release);
  std::string file = path;
  bool written = module->CreateV5File(file.data(), false) > 0;
  if (written) {
    const bool solid = BuildSolidOfFaces(faces) > 0;
    written = module->CloseV5File(0) == 1 && solid;
  }
  CCatiaV5Session::TerminateV5Session();
  return written;
}

}  // namespace bench
