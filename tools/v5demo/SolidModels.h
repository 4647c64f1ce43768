// Solids written from surfaces up through the public classes alone, as a host
// writes them: a support per face, a p-curve per loop position, an edge curve
// per edge followed by its start and end points, a loop and a face per face,
// then the shell builder, a volume, a lump and the solid body. The same code
// runs in the work-part style (plain handles) and in the handle style (every
// handle made by the part handle's factory).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "catv5/catv5.h"

namespace v5demo {

// A 2D curve of a face in its support's (u, v) space: a line origin + t x
// direction (t over the limits) or an arc of a radius about a centre (the
// angles as limits, counter-clockwise).
struct PCurve {
  bool arc = false;
  K7RLimit a;  // line origin, or arc centre
  K7RLimit direction;
  K7RLimit limits;  // line: t range; arc: angles
  double radius = 0.0;
};

// One position of a face's loop: the edge, whether the loop runs along the
// edge's direction, and the face's p-curve of the edge (which runs along it).
struct LoopUse {
  int edge = 0;
  bool sense = true;
  PCurve pcurve;
};

// A support: a plane (origin, U, V) or a cylinder about the normal of the
// plane (origin, U, V) with its radius.
struct Support {
  bool cylinder = false;
  K7RVector origin, u, v;
  double radius = 0.0;
};

struct Face {
  int support = 0;
  std::vector<LoopUse> loop;
  // False: the face's outside is against its support's normal (its loop then runs clockwise).
  bool orientation = true;
};

struct Model {
  std::vector<Support> supports;
  std::vector<Face> faces;
  int edgeCount = 0;
};

// The factory types of the part handle.
enum FactoryType : int {
  kPlanarSurface = 6,
  kCylindricalSurface = 7,
  kEdgeLine = 12,
  kEdgeArc = 13,
  kEdgeCurve = 16,
  kPOEC = 17,
  kLoop = 18,
  kFace = 19,
  kShell = 20,
  kVolume = 21,
  kLump = 22,
  kSolidBody = 24,
};

// Makes one handle for one call: a plain object, or one of the part handle's
// factory, removed after the call. A factory refusal is the call's result.
class Handles {
public:
  explicit Handles(CK7RCATPart* partHandle = nullptr, int bodyId = 1) : part_(partHandle), body_(bodyId) {}

  template <typename H, typename Call>
  int With(int type, Call call, bool inBody = false) const {
    if (part_ == nullptr) {
      H handle;
      return call(handle);
    }
    CK7REntity* entity = nullptr;
    const int status = part_->CreateK7REntity(type, entity, inBody ? body_ : -1);
    H* handle = dynamic_cast<H*>(entity);
    const int result = status < 0 ? status : handle != nullptr ? call(*handle) : -1;
    if (entity != nullptr) part_->RemoveEntity(entity);
    return result;
  }

private:
  CK7RCATPart* part_;
  int body_;
};

// What a build gives back: the face ids, the shell builder's result and the solid body id.
struct Written {
  std::vector<int> faceIds;
  int shell = 0;
  int body = 0;
};

// Calls made right after an edge curve or a face is created, while it is the
// topology entity created last (its attributes are set then).
struct TopologyHooks {
  std::function<void(CK7REdgeCurve&, std::size_t edge)> edgeCurve;
  std::function<void(CK7RFace&, std::size_t face)> face;
};

// Writes the faces of the model; each edge's p-curves are those of the faces
// that use it, in face order.
inline std::vector<int> WriteFaces(const Handles& h, const Model& model, const TopologyHooks& hooks = {}) {
  std::vector<int> supports;
  supports.reserve(model.supports.size());
  for (const Support& s : model.supports) {
    if (s.cylinder) {
      supports.push_back(h.With<CK7RCylindricalSurface>(
          kCylindricalSurface,
          [&](CK7RCylindricalSurface& c) {
            return c.CreateEntity(K7RPlane{s.origin, s.u, s.v}, s.radius, 0.0, 2.0 * std::numbers::pi, 0.0, 1.0,
                                  false, nullptr);
          },
          true));
    } else {
      supports.push_back(h.With<CK7RPlanarSurface>(
          kPlanarSurface, [&](CK7RPlanarSurface& p) { return p.CreateEntity(s.origin, s.u, s.v, false, nullptr); },
          true));
    }
  }
  // The p-curve ids of every face in one list (face f's from loopStart[f] on),
  // and those of every edge in another (edge e's from edgeStart[e] on, in face
  // order) with their limits: no list per face or per edge.
  std::vector<std::size_t> loopStart(model.faces.size() + 1, 0);
  std::vector<std::size_t> edgeStart(static_cast<std::size_t>(model.edgeCount) + 1, 0);
  std::size_t longestLoop = 0;
  for (std::size_t f = 0; f < model.faces.size(); ++f) {
    const std::size_t n = model.faces[f].loop.size();
    loopStart[f + 1] = loopStart[f] + n;
    longestLoop = std::max(longestLoop, n);
    for (const LoopUse& use : model.faces[f].loop) ++edgeStart[static_cast<std::size_t>(use.edge) + 1];
  }
  for (std::size_t e = 0; e + 1 < edgeStart.size(); ++e) edgeStart[e + 1] += edgeStart[e];
  std::vector<int> loopIds(loopStart.back());
  std::vector<std::pair<int, K7RLimit>> edgeUses(edgeStart.back());
  std::vector<std::size_t> edgeFill(edgeStart.begin(), edgeStart.end() - 1);
  for (std::size_t f = 0; f < model.faces.size(); ++f) {
    const Face& face = model.faces[f];
    const int support = supports[static_cast<std::size_t>(face.support)];
    for (std::size_t k = 0; k < face.loop.size(); ++k) {
      const LoopUse& use = face.loop[k];
      const PCurve& p = use.pcurve;
      int id = 0;
      K7RLimit range = p.limits;
      if (p.arc) {
        id = h.With<CK7REdgeArc>(kEdgeArc, [&](CK7REdgeArc& a) {
          return a.CreateEntity(support, p.a, K7RLimit{0, 0}, p.radius, p.limits, 1.0);
        });
        range = {p.limits.first * p.radius, p.limits.second * p.radius};
      } else {
        id = h.With<CK7REdgeLine>(kEdgeLine, [&](CK7REdgeLine& l) {
          return l.CreateEntity(support, p.a, p.direction, p.limits, 1.0);
        });
      }
      loopIds[loopStart[f] + k] = id;
      edgeUses[edgeFill[static_cast<std::size_t>(use.edge)]++] = {id, range};
    }
  }
  std::vector<int> ids;
  for (std::size_t edge = 0; edge + 1 < edgeStart.size(); ++edge) {
    ids.clear();
    for (std::size_t i = edgeStart[edge]; i < edgeStart[edge + 1]; ++i) ids.push_back(edgeUses[i].first);
    const std::size_t count = ids.size();
    const K7RLimit first = count > 0 ? edgeUses[edgeStart[edge]].second : K7RLimit{};
    const K7RLimit second = count > 1 ? edgeUses[edgeStart[edge] + 1].second : K7RLimit{};
    const int curve = h.With<CK7REdgeCurve>(kEdgeCurve, [&](CK7REdgeCurve& c) {
      const int id = c.CreateEntity(static_cast<int>(count), ids.data(), first, second, 0.0, 0.0);
      if (id > 0 && hooks.edgeCurve) hooks.edgeCurve(c, edge);
      return id;
    });
    h.With<CK7RPOEC>(kPOEC, [&](CK7RPOEC& p) { return p.CreateEntity(curve, K7R_START_PARAM); });
    h.With<CK7RPOEC>(kPOEC, [&](CK7RPOEC& p) { return p.CreateEntity(curve, K7R_END_PARAM); });
  }
  std::vector<int> faceIds;
  faceIds.reserve(model.faces.size());
  std::unique_ptr<bool[]> senses(new bool[std::max<std::size_t>(longestLoop, 1)]);
  for (std::size_t f = 0; f < model.faces.size(); ++f) {
    const std::size_t n = model.faces[f].loop.size();
    for (std::size_t i = 0; i < n; ++i) senses[i] = model.faces[f].loop[i].sense;
    int loop = h.With<CK7RLoop>(kLoop, [&](CK7RLoop& l) {
      return l.CreateEntity(static_cast<int>(n), loopIds.data() + loopStart[f], true, senses.get());
    });
    faceIds.push_back(h.With<CK7RFace>(kFace, [&](CK7RFace& fc) {
      const int id = fc.CreateEntity(1, &loop, model.faces[f].orientation);
      if (id > 0 && hooks.face) hooks.face(fc, f);
      return id;
    }));
  }
  return faceIds;
}

// Builds the shell of all faces (solid or sheet) with the shell handle given,
// so that its error details can be asked for afterwards.
inline int WriteShell(CK7RShell& shell, std::vector<int>& faceIds, bool solid) {
  std::unique_ptr<bool[]> orientations(new bool[faceIds.size()]);
  for (std::size_t i = 0; i < faceIds.size(); ++i) orientations[i] = true;
  return shell.CreateEntity(static_cast<int>(faceIds.size()), faceIds.data(), orientations.get(), solid);
}

// The whole solid: faces, shell, volume, lump and the solid body named `name`.
inline Written WriteSolid(const Handles& h, const Model& model, const char* name, const TopologyHooks& hooks = {}) {
  Written w;
  w.faceIds = WriteFaces(h, model, hooks);
  w.shell = h.With<CK7RShell>(kShell, [&](CK7RShell& s) { return WriteShell(s, w.faceIds, true); });
  int shells[1] = {w.shell};
  const int volume = h.With<CK7RVolume>(kVolume, [&](CK7RVolume& v) { return v.CreateEntity(1, shells); });
  int lumps[1] = {h.With<CK7RLump>(kLump, [&](CK7RLump& l) { return l.CreateEntity(volume); })};
  w.body = h.With<CK7RSolidBody>(
      kSolidBody, [&](CK7RSolidBody& b) { return b.CreateEntity(1, lumps, nullptr, name, false); }, true);
  return w;
}

namespace detail {

inline K7RVector Sub(const K7RVector& a, const K7RVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(const K7RVector& a, const K7RVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline K7RVector Cross(const K7RVector& a, const K7RVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline K7RVector Unit(const K7RVector& a) {
  const double n = std::sqrt(Dot(a, a));
  return n > 0.0 ? K7RVector{a.x / n, a.y / n, a.z / n} : a;
}

// Edges of a polyhedron, each from its lower to its higher vertex number.
struct EdgeIndex {
  std::vector<std::vector<std::pair<int, int>>> byLow;  // low vertex -> (high vertex, edge)
  int count = 0;
  int Find(int a, int b) {
    const int low = a < b ? a : b, high = a < b ? b : a;
    auto& list = byLow[static_cast<std::size_t>(low)];
    for (const auto& [other, edge] : list) {
      if (other == high) return edge;
    }
    list.push_back({high, count});
    return count++;
  }
};

}  // namespace detail

// A solid of planar faces given as vertex rings, counter-clockwise seen from
// outside; each face's plane has its first vertex as origin and its first side
// as U direction, so that every p-curve is a line in true lengths.
inline Model Polyhedron(const std::vector<K7RVector>& points, const std::vector<std::vector<int>>& rings) {
  using namespace detail;
  Model model;
  EdgeIndex edges;
  edges.byLow.resize(points.size());
  model.supports.reserve(rings.size());
  model.faces.reserve(rings.size());
  for (const std::vector<int>& ring : rings) {
    const K7RVector& p0 = points[static_cast<std::size_t>(ring[0])];
    const K7RVector u = Unit(Sub(points[static_cast<std::size_t>(ring[1])], p0));
    const K7RVector normal = Unit(Cross(u, Sub(points[static_cast<std::size_t>(ring[2])], p0)));
    const K7RVector v = Cross(normal, u);
    Face face;
    face.support = static_cast<int>(model.supports.size());
    model.supports.push_back(Support{false, p0, u, v, 0.0});
    auto uv = [&](int i) {
      const K7RVector d = Sub(points[static_cast<std::size_t>(i)], p0);
      return K7RLimit{Dot(d, u), Dot(d, v)};
    };
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const int a = ring[k], b = ring[(k + 1) % ring.size()];
      const int low = a < b ? a : b, high = a < b ? b : a;
      const K7RLimit from = uv(low), to = uv(high);
      const double du = to.first - from.first, dv = to.second - from.second;
      const double length = std::sqrt(du * du + dv * dv);
      PCurve line;
      line.a = from;
      line.direction = {du / length, dv / length};
      line.limits = {0.0, length};
      face.loop.push_back(LoopUse{edges.Find(a, b), a == low, line});
    }
    model.faces.push_back(std::move(face));
  }
  model.edgeCount = edges.count;
  return model;
}

// A box of side `size` whose every side is cut into n x n square faces (6 n^2 faces).
inline Model SubdividedBox(int n, double size = 100.0) {
  std::vector<K7RVector> points;
  std::vector<std::vector<int>> rings;
  // Grid points of each side, shared along the box edges through a lookup of
  // the integer coordinates.
  const long long m = n + 1;
  std::unordered_map<long long, int> index;
  index.reserve(static_cast<std::size_t>(6 * m * m));
  auto point = [&](int i, int j, int k) {
    const auto [it, added] = index.try_emplace((i * m + j) * m + k, static_cast<int>(points.size()));
    if (added) {
      const double s = size / n;
      points.push_back({i * s, j * s, k * s});
    }
    return it->second;
  };
  // Each side: a fixed axis at 0 or n, and two running axes ordered so that the
  // ring runs counter-clockwise seen from outside.
  struct Side {
    int axis, value, first, second;
  };
  const std::array<Side, 6> sides = {{{2, 0, 1, 0}, {2, 1, 0, 1}, {1, 0, 0, 2}, {1, 1, 2, 0}, {0, 0, 2, 1}, {0, 1, 1, 2}}};
  for (const Side& side : sides) {
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b < n; ++b) {
        auto at = [&](int da, int db) {
          int c[3] = {0, 0, 0};
          c[side.axis] = side.value * n;
          c[side.first] = a + da;
          c[side.second] = b + db;
          return point(c[0], c[1], c[2]);
        };
        rings.push_back({at(0, 0), at(1, 0), at(1, 1), at(0, 1)});
      }
    }
  }
  return Polyhedron(points, rings);
}

// The cube: one box side cut into one face each.
inline Model Cube(double size = 100.0) { return SubdividedBox(1, size); }

// A cylinder of radius r and height hgt about z, of two half-cylinder faces on
// one cylindrical support between two planar caps of two arcs each; no seam.
// Edges: 0, 1 bottom arcs; 2, 3 top arcs; 4 the line at angle 0; 5 at angle pi.
inline Model HalvesCylinder(double r = 20.0, double hgt = 50.0) {
  const double pi = std::numbers::pi;
  auto line = [](double u, double v, double du, double dv, double length) {
    PCurve p;
    p.a = {u, v};
    p.direction = {du, dv};
    p.limits = {0.0, length};
    return p;
  };
  auto arc = [r](double from, double to) {
    PCurve p;
    p.arc = true;
    p.a = {0.0, 0.0};
    p.radius = r;
    p.limits = {from, to};
    return p;
  };
  Model model;
  // The side's u is the arc length r x angle, its v the height.
  model.supports.push_back(Support{true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, r});
  // Both caps have U = x and V = y; the bottom cap faces down, against its plane's normal.
  model.supports.push_back(Support{false, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0});
  model.supports.push_back(Support{false, {0, 0, hgt}, {1, 0, 0}, {0, 1, 0}, 0.0});
  const double half = pi * r;
  model.faces.push_back(Face{0,
                             {{0, true, line(0, 0, 1, 0, half)},
                              {5, true, line(half, 0, 0, 1, hgt)},
                              {2, false, line(0, hgt, 1, 0, half)},
                              {4, false, line(0, 0, 0, 1, hgt)}},
                             true});
  model.faces.push_back(Face{0,
                             {{1, true, line(half, 0, 1, 0, half)},
                              {4, true, line(2 * half, 0, 0, 1, hgt)},
                              {3, false, line(half, hgt, 1, 0, half)},
                              {5, false, line(half, 0, 0, 1, hgt)}},
                             true});
  model.faces.push_back(Face{1, {{1, false, arc(pi, 2 * pi)}, {0, false, arc(0, pi)}}, false});
  model.faces.push_back(Face{2, {{2, true, arc(0, pi)}, {3, true, arc(pi, 2 * pi)}}, true});
  model.edgeCount = 6;
  return model;
}

// The same cylinder with one full side face whose loop runs over its seam
// (edge 4, at angle 0 and at angle 2 pi) twice.
inline Model SeamedCylinder(double r = 20.0, double hgt = 50.0) {
  Model model = HalvesCylinder(r, hgt);
  const std::vector<LoopUse>& first = model.faces[0].loop;
  const std::vector<LoopUse>& second = model.faces[1].loop;
  Face side{0, {first[0], second[0], second[1], second[2], first[2], first[3]}, true};
  model.faces.erase(model.faces.begin(), model.faces.begin() + 2);
  model.faces.insert(model.faces.begin(), side);
  // Edge 5 (the line at angle pi) is no longer used.
  model.edgeCount = 5;
  return model;
}

}  // namespace v5demo
