// A tessellated sphere of an exact triangle count: latitude bands of equal
// slices between two poles, the last band cut short when the count asks for it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "catv5/catv5.h"

namespace v5demo {

struct SphereMesh {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<float> normals;   // one unit normal per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  float radius = 1.0f;
};

// A sphere of the radius with exactly `count` triangles (at least 1).
inline SphereMesh Sphere(int count, float radius) {
  SphereMesh mesh;
  mesh.radius = radius;
  count = std::max(count, 1);
  const int slices = std::max(3, static_cast<int>(std::sqrt(static_cast<double>(count))));
  // Two cap triangles per slice and two per slice in each band between them.
  const int bands = std::max(1, (count + 2 * slices - 1) / (2 * slices));
  const int rings = bands;  // rings of vertices between the poles
  const double pi = std::acos(-1.0);
  auto add = [&mesh, radius](double x, double y, double z) {
    for (double v : {x, y, z}) {
      mesh.normals.push_back(static_cast<float>(v));
      mesh.vertices.push_back(static_cast<float>(v * radius));
    }
  };
  add(0.0, 0.0, 1.0);  // north pole, vertex 0
  for (int ring = 1; ring <= rings; ++ring) {
    const double polar = pi * ring / (rings + 1);
    for (int s = 0; s < slices; ++s) {
      const double azimuth = 2.0 * pi * s / slices;
      add(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
    }
  }
  const int south = 1 + rings * slices;
  add(0.0, 0.0, -1.0);
  auto at = [slices](int ring, int s) { return 1 + (ring - 1) * slices + (s % slices); };
  auto triangle = [&mesh, count](int a, int b, int c) {
    if (static_cast<int>(mesh.triangles.size() / 3) >= count) return;
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  };
  for (int s = 0; s < slices; ++s) triangle(0, at(1, s), at(1, s + 1));
  for (int ring = 1; ring < rings; ++ring) {
    for (int s = 0; s < slices; ++s) {
      triangle(at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
      triangle(at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
    }
  }
  for (int s = 0; s < slices; ++s) triangle(south, at(rings, s + 1), at(rings, s));
  // A count beyond what the bands hold (small counts) repeats the caps.
  while (static_cast<int>(mesh.triangles.size() / 3) < count) triangle(0, at(1, 0), at(1, 1));
  return mesh;
}

// The host's tessellation record of a mesh: one face of every triangle. The
// record points into the mesh and into face, which must outlive it.
inline void DescribeBody(SphereMesh& mesh, K7RFaceTess& face, K7RBodyTess& body) {
  face.triangleCount = static_cast<int>(mesh.triangles.size() / 3);
  face.triangles = mesh.triangles.data();
  face.faceId = 1;
  face.planar = 0;
  face.boundingSphere.radius = mesh.radius;
  body.vertexCount = static_cast<int>(mesh.vertices.size());
  body.vertices = mesh.vertices.data();
  body.normalCount = static_cast<int>(mesh.normals.size());
  body.normals = mesh.normals.data();
  body.faceCount = 1;
  body.faces = &face;
  body.boundingSphere.radius = mesh.radius;
}

}  // namespace v5demo
