// The wireframe demo: one entity of each wireframe kind, an axis system, a small
// point cloud and a mesh, made through the public handles in the work-part style.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "catv5/catv5.h"

namespace v5demo {

// Fills a host-owned point set (malloc'ed, as the data classes free it).
inline K7RCloudPoints* NewCloudPoints(const std::vector<float>& xyz) {
  // The struct comes from new but its coordinate array from malloc, so the two must be released by
  // matching means.
  auto* points = new K7RCloudPoints();
  // Three floats make one point: 15 values give a count of 5. Integer division leaves an
  // incomplete trailing triple out of the count, though its values are still copied below.
  points->pointCount = static_cast<int>(xyz.size() / 3);
  points->coordinates = static_cast<float*>(std::malloc(xyz.size() * sizeof(float)));
  for (std::size_t i = 0; i < xyz.size(); ++i) points->coordinates[i] = xyz[i];
  // The box starts inside out so that the first point replaces both limits on each axis. With no
  // points it stays inverted, at 1e30 and -1e30.
  points->minX = points->minY = points->minZ = 1e30;
  points->maxX = points->maxY = points->maxZ = -1e30;
  // Written as i + 2 < size because size() - 2 would wrap round on an empty unsigned size.
  for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
    // The explicit double is needed: the limits are double and the coordinates float, so the
    // template type could not be deduced.
    points->minX = std::min<double>(points->minX, xyz[i]);
    points->maxX = std::max<double>(points->maxX, xyz[i]);
    points->minY = std::min<double>(points->minY, xyz[i + 1]);
    points->maxY = std::max<double>(points->maxY, xyz[i + 1]);
    points->minZ = std::min<double>(points->minZ, xyz[i + 2]);
    points->maxZ = std::max<double>(points->maxZ, xyz[i + 2]);
  }
  return points;
}

// Creates the entities into the work part; prints each result. 0 when every
// creation gave an id.
inline int WriteWireEntities() {
  struct Result {
    const char* what;
    int id;
  };
  // Entities are created while this list fills, so the work part's file must already be open, as
  // RunModel arranges.
  std::vector<Result> results;
  const K7RPlane xy{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};

  results.push_back({"point", CK7RPoint3D().CreateEntity({1.0, 2.0, 3.0}, "Point")});
  results.push_back({"line", CK7RLine3D().CreateEntity({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, "Line")});
  results.push_back({"infinite line", CK7RLine3D().CreateEntity({0.0, 5.0, 0.0}, {0.0, 0.0, 1.0},
                                                                  K7R_INFINITELINE_BOTHDIRECTION, "Axis")});
  results.push_back({"circle", CK7RCircle3D().CreateEntity({0.0, 0.0, 0.0}, xy, 5.0, 0.0, 360.0, "Circle")});
  // Two knots of multiplicity 4 give 8 knot values, matching 4 poles + degree 3 + 1. The full end
  // multiplicity makes the curve start at the first pole and end at the last.
  double knots[] = {0.0, 1.0};
  int multiplicities[] = {4, 4};
  K7RVector poles[] = {{0.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {3.0, 2.0, 0.0}, {4.0, 0.0, 0.0}};
  results.push_back({"B-spline curve", CK7RBSpline3D().CreateEntity(3, 2, knots, multiplicities, 4, poles, nullptr,
                                                                    "Spline")});
  results.push_back({"ellipse", CK7REllipse3D().CreateEntity({0.0, 0.0, 2.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 6.0,
                                                            3.0, 0.0, 360.0, "Ellipse")});
  CK7RCompositeCurve composite;
  composite.AddLineData({0.0, 0.0, 0.0}, {4.0, 0.0, 0.0});
  // The arc about (4, 2) with radius 2 runs from (4, 0) at -90 degrees to (4, 4) at 90, joining
  // the two lines end to end.
  composite.AddCircleData({4.0, 2.0, 0.0}, xy, 2.0, -90.0, 90.0);
  composite.AddLineData({4.0, 4.0, 0.0}, {0.0, 4.0, 0.0});
  results.push_back({"composite curve", composite.CreateEntity("Composite", false)});
  results.push_back({"axis system", CK7RAxisSystem().CreateEntity({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0},
                                                                 {0.0, 0.0, 1.0}, "Axes", false)});

  // Four corners of a unit square, then an apex at (0.5, 0.5, 1).
  const std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1};
  K7RCloudBody cloud;
  cloud.points = NewCloudPoints(square);
  cloud.activationFlags = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(cloud.points->pointCount)));
  for (int i = 0; i < cloud.points->pointCount; ++i) cloud.activationFlags[i] = 1;
  results.push_back({"point cloud", CK7RCloudOfPoint().CreateEntity(&cloud, "Cloud")});
  K7RCloudPolygon mesh;
  // A second copy, not the cloud's pointer, since each data object frees its own points.
  mesh.points = NewCloudPoints(square);
  // Indices count from 1, unlike the sphere's: 5 is the apex, shared by four side triangles, and
  // the square base stays open.
  const int triangles[] = {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5};
  mesh.triangleCount = 4;
  mesh.triangles = static_cast<int*>(std::malloc(sizeof triangles));
  for (std::size_t i = 0; i < std::size(triangles); ++i) mesh.triangles[i] = triangles[i];
  results.push_back({"mesh", CK7RCloudMesh().CreateEntity(&mesh, "Mesh")});

  int failed = 0;
  // A failed creation does not stop the later ones, so every result is printed before the status
  // is returned.
  for (const Result& r : results) {
    std::cout << r.what << ": " << r.id << "\n";
    if (r.id <= 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace v5demo
