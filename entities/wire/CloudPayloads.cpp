#include "entities/wire/CloudPayloads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <array>
#include <limits>
#include <numeric>

#include "core/entity/CatV5Entity.h"
#include "entities/GeometryEntity.h"

namespace catv5::wire {
namespace {

constexpr std::array<CloudReleaseRow, 4> kCloudReleases{{
    {9, 400, 420, 401, 404, false, true},
    {10, 73, 83, 74, 77, true, true},
    {11, 73, 83, 74, 77, false, false},
    {std::numeric_limits<int>::max(), 73, 83, 74, 77, true, false},
}};

constexpr std::uint64_t kMaxLength = std::numeric_limits<std::uint32_t>::max();

std::uint32_t CompactBytes(int value) {
  std::uint8_t buffer[5];
  return static_cast<std::uint32_t>(EncodeCompactIntTo(value, buffer));
}

// A link: the compact number of the linked object below index 11, the fixed
// five-byte difference from 11.
std::uint32_t LinkBytes(int releaseIndex, int linked) {
  return releaseIndex < 11 ? CompactBytes(linked) : 5u;
}

bool Fit(int releaseIndex, std::uint64_t o1, std::uint64_t o2, std::uint64_t o3, CloudPayloadLengths& out) {
  const auto header = static_cast<std::uint64_t>(GeometryHeaderSize(releaseIndex));
  if (o1 > kMaxLength || o2 > kMaxLength || o3 > kMaxLength) return false;
  if (o1 + o2 + o3 + 3 * header > kMaxLength) return false;
  out.o1 = static_cast<std::uint32_t>(o1);
  out.o2 = static_cast<std::uint32_t>(o2);
  out.o3 = static_cast<std::uint32_t>(o3);
  return true;
}

bool ValidPoints(const K7RCloudPoints* points) {
  return points != nullptr && points->pointCount > 0 && points->coordinates != nullptr;
}

// The host's points: count, coordinates (malloc'd, as the host classes free
// them) and extents taken unchanged.
std::unique_ptr<K7RCloudPoints> CopyPoints(const K7RCloudPoints& source) {
  const std::size_t bytes = 3 * sizeof(float) * static_cast<std::size_t>(source.pointCount);
  auto* coordinates = static_cast<float*>(std::malloc(bytes));
  if (coordinates == nullptr) return nullptr;
  std::memcpy(coordinates, source.coordinates, bytes);
  auto copy = std::make_unique<K7RCloudPoints>();
  copy->pointCount = source.pointCount;
  copy->coordinates = coordinates;
  copy->minX = source.minX;
  copy->minY = source.minY;
  copy->minZ = source.minZ;
  copy->maxX = source.maxX;
  copy->maxY = source.maxY;
  copy->maxZ = source.maxZ;
  return copy;
}

}  // namespace

std::unique_ptr<K7RCloudBody> CopyCloud(const K7RCloudBody* cloud, int releaseIndex) {
  if (CheckCloud(cloud, releaseIndex) != 0) return nullptr;
  auto points = CopyPoints(*cloud->points);
  if (!points) return nullptr;
  const auto count = static_cast<std::size_t>(cloud->points->pointCount);
  auto* flags = static_cast<unsigned char*>(std::malloc(count));
  if (flags == nullptr) return nullptr;
  std::memcpy(flags, cloud->activationFlags, count);
  auto copy = std::make_unique<K7RCloudBody>();
  copy->points = points.release();
  copy->activationFlags = flags;
  copy->protection = cloud->protection;
  return copy;
}

std::unique_ptr<K7RCloudPolygon> CopyMesh(const K7RCloudPolygon* mesh, int releaseIndex) {
  if (CheckMesh(mesh, releaseIndex) != 0) return nullptr;
  auto points = CopyPoints(*mesh->points);
  if (!points) return nullptr;
  const std::size_t bytes = 3 * sizeof(int) * static_cast<std::size_t>(mesh->triangleCount);
  auto* triangles = static_cast<int*>(std::malloc(bytes));
  if (triangles == nullptr) return nullptr;
  std::memcpy(triangles, mesh->triangles, bytes);
  auto copy = std::make_unique<K7RCloudPolygon>();
  copy->points = points.release();
  copy->triangleCount = mesh->triangleCount;
  copy->triangles = triangles;
  return copy;
}

const CloudReleaseRow& CloudRelease(int releaseIndex) {
  for (const auto& row : kCloudReleases)
    if (releaseIndex <= row.lastIndex) return row;
  return kCloudReleases.back();
}

CloudLinkBytes CloudLinks(int releaseIndex, int firstObject) {
  const int o2 = firstObject + 1;
  const int o3 = firstObject + 2;
  const bool counts = CloudRelease(releaseIndex).optionalLinkCounts;
  CloudLinkBytes links{};
  // The count is one byte, 0x80 + count.
  links.o1 = 1u + LinkBytes(releaseIndex, o2) + LinkBytes(releaseIndex, o3);
  links.o2 = counts ? 1u : 0u;
  links.o3 = (counts ? 1u : 0u) + LinkBytes(releaseIndex, o2);
  return links;
}

bool CloudPayloads(int releaseIndex, int firstObject, int pointCount, CloudPayloadLengths& out) {
  if (pointCount <= 0) return false;
  const auto p = static_cast<std::uint64_t>(pointCount);
  const bool prefix = CloudRelease(releaseIndex).countPrefix;
  const CloudLinkBytes links = CloudLinks(releaseIndex, firstObject);
  const std::uint64_t o1 = links.o1 + 56ull;
  const std::uint64_t o2 = links.o2 + 56ull + 16 * p + (prefix ? p + 2 : 0);
  const std::uint64_t o3 = links.o3 + 53ull + 5 * p + (prefix ? p + 1 : 0);
  return Fit(releaseIndex, o1, o2, o3, out);
}

bool MeshPayloads(int releaseIndex, int firstObject, int pointCount, int triangleCount, CloudPayloadLengths& out) {
  if (pointCount <= 0 || triangleCount <= 0) return false;
  CloudPayloadLengths cloud;
  if (!CloudPayloads(releaseIndex, firstObject, pointCount, cloud)) return false;
  const auto p = static_cast<std::uint64_t>(pointCount);
  const auto t = static_cast<std::uint64_t>(triangleCount);
  const bool prefix = CloudRelease(releaseIndex).countPrefix;
  const std::uint64_t o3 =
      CloudLinks(releaseIndex, firstObject).o3 + 61ull + 5 * p + 24 * t + (prefix ? p + 6 * t + 2 : 0);
  return Fit(releaseIndex, cloud.o1, cloud.o2, o3, out);
}

int CheckCloud(const K7RCloudBody* cloud, int releaseIndex) {
  if (cloud == nullptr || !ValidPoints(cloud->points) || cloud->activationFlags == nullptr) return kErrCloudRefused;
  // The largest object numbers give the longest links.
  CloudPayloadLengths lengths;
  if (!CloudPayloads(releaseIndex, std::numeric_limits<int>::max() - 2, cloud->points->pointCount, lengths))
    return kErrCloudRefused;
  return 0;
}

int CheckMesh(const K7RCloudPolygon* mesh, int releaseIndex) {
  if (mesh == nullptr || mesh->triangles == nullptr || !ValidPoints(mesh->points) || mesh->triangleCount <= 0)
    return kErrMeshRefused;
  CloudPayloadLengths lengths;
  if (!MeshPayloads(releaseIndex, std::numeric_limits<int>::max() - 2, mesh->points->pointCount,
                    mesh->triangleCount, lengths))
    return kErrMeshRefused;
  const std::uint64_t indices = 3ull * static_cast<std::uint64_t>(mesh->triangleCount);
  for (std::uint64_t i = 0; i < indices; ++i)
    if (mesh->triangles[i] <= 0 || mesh->triangles[i] > mesh->points->pointCount) return kErrMeshRefused;
  return 0;
}

namespace {

// The edge numbers ordered by key, equal keys in edge order (a stable sort by
// key). The keys' lower points are counted into buckets first, so a mesh costs
// a pass over its edges and a short sort per point; keys far above the edge
// count, and crowded buckets, are sorted as they are.
std::vector<std::uint32_t> EdgesByKey(const std::vector<std::uint64_t>& keys) {
  const std::size_t edges = keys.size();
  std::vector<std::uint32_t> order(edges);
  const auto byKey = [&keys](std::uint32_t l, std::uint32_t r) { return keys[l] < keys[r]; };
  std::uint64_t highest = 0;
  for (std::uint64_t key : keys) highest = std::max(highest, key >> 32);
  if (highest > 4 * static_cast<std::uint64_t>(edges) + 1024) {
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::stable_sort(order.begin(), order.end(), byKey);
    return order;
  }
  std::vector<std::uint32_t> starts(static_cast<std::size_t>(highest) + 2, 0);
  for (std::uint64_t key : keys) ++starts[static_cast<std::size_t>(key >> 32) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t e = 0; e < edges; ++e) order[next[static_cast<std::size_t>(keys[e] >> 32)]++] = static_cast<std::uint32_t>(e);
  // Each bucket in edge order, sorted by the higher point, equal ones kept in order.
  constexpr std::uint32_t kShortBucket = 32;
  for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
    const std::uint32_t first = starts[b], last = starts[b + 1];
    if (last - first < 2) continue;
    if (last - first > kShortBucket) {
      std::stable_sort(order.begin() + first, order.begin() + last, byKey);
      continue;
    }
    for (std::uint32_t i = first + 1; i < last; ++i) {
      const std::uint32_t e = order[i];
      std::uint32_t j = i;
      while (j > first && keys[order[j - 1]] > keys[e]) {
        order[j] = order[j - 1];
        --j;
      }
      order[j] = e;
    }
  }
  return order;
}

}  // namespace

std::vector<std::uint32_t> MeshNeighbours(const int* triangles, int triangleCount) {
  if (triangles == nullptr || triangleCount <= 0) return {};
  const std::size_t edges = 3 * static_cast<std::size_t>(triangleCount);
  // Edge numbers are kept 32-bit; meshes that fit the length fields have far fewer edges.
  if (edges > std::numeric_limits<std::uint32_t>::max()) return {};
  // Edge e joins point k and point (k + 1) mod 3 of triangle e / 3.
  std::vector<std::uint64_t> keys(edges);
  for (std::size_t e = 0; e < edges; e += 3) {
    const auto p0 = static_cast<std::uint32_t>(triangles[e]);
    const auto p1 = static_cast<std::uint32_t>(triangles[e + 1]);
    const auto p2 = static_cast<std::uint32_t>(triangles[e + 2]);
    const auto key = [](std::uint32_t a, std::uint32_t b) {
      return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
    };
    keys[e] = key(p0, p1);
    keys[e + 1] = key(p1, p2);
    keys[e + 2] = key(p2, p0);
  }
  // Edges grouped by pair, each group in triangle and edge order.
  std::vector<std::uint32_t> order = EdgesByKey(keys);

  // A pairing touches only edges of one group, so each group is walked on its
  // own in the order the edges come in the mesh.
  std::vector<std::uint32_t> neighbours(edges, 0);
  std::vector<bool> set(edges, false);
  for (std::size_t group = 0; group < edges;) {
    std::size_t end = group + 1;
    while (end < edges && keys[order[end]] == keys[order[group]]) ++end;
    for (std::size_t i = group; i < end; ++i) {
      const std::uint32_t e = order[i];
      if (set[e]) continue;
      const std::uint32_t t = e / 3;
      // The first equal edge of a later triangle: past this triangle's own edges.
      std::size_t s = i + 1;
      while (s < end && order[s] / 3 == t) ++s;
      if (s == end) continue;
      const std::uint32_t other = order[s];
      neighbours[e] = other / 3 + 1;
      neighbours[other] = t + 1;
      set[e] = true;
      set[other] = true;
    }
    group = end;
  }
  return neighbours;
}

}  // namespace catv5::wire
