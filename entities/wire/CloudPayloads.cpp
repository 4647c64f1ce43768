#include "entities/wire/CloudPayloads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <array>
#include <iterator>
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

// Edge e joins point k and point (k + 1) mod 3 of triangle e / 3; its key is
// the pair of points, the lower one in the high half. Keys are worked out from
// the triangles when needed rather than held for every edge.
struct EdgeKeys {
  const int* triangles;
  std::uint64_t operator()(std::uint32_t e) const {
    const std::uint32_t base = e - e % 3;
    const auto a = static_cast<std::uint32_t>(triangles[e]);
    const auto b = static_cast<std::uint32_t>(triangles[e % 3 == 2 ? base : e + 1]);
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
  }
};

// An edge of a bucket: its higher point and its number.
struct EdgeEntry {
  std::uint32_t high;
  std::uint32_t edge;
};

// The edge numbers grouped by lower point (bucket b from starts[b] to
// starts[b + 1]), each bucket in edge order. The lower points are counted into
// buckets, so a mesh costs a pass over its edges; lower points far above the
// edge count are sorted by key instead (each bucket then comes sorted already).
void EdgesByLowerPoint(const EdgeKeys& key, std::size_t edges, std::vector<std::uint32_t>& order,
                       std::vector<std::uint32_t>& starts) {
  order.resize(edges);
  const int* corners = key.triangles;
  // The lower point of each edge of each triangle, without a division per edge.
  const auto eachEdge = [corners, edges](auto visit) {
    for (std::size_t e = 0; e < edges; e += 3) {
      const auto p0 = static_cast<std::uint32_t>(corners[e]);
      const auto p1 = static_cast<std::uint32_t>(corners[e + 1]);
      const auto p2 = static_cast<std::uint32_t>(corners[e + 2]);
      visit(static_cast<std::uint32_t>(e), std::min(p0, p1));
      visit(static_cast<std::uint32_t>(e + 1), std::min(p1, p2));
      visit(static_cast<std::uint32_t>(e + 2), std::min(p2, p0));
    }
  };
  std::uint32_t highest = 0;
  eachEdge([&highest](std::uint32_t, std::uint32_t low) { highest = std::max(highest, low); });
  if (highest > 4 * static_cast<std::uint64_t>(edges) + 1024) {
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::stable_sort(order.begin(), order.end(), [&key](std::uint32_t l, std::uint32_t r) { return key(l) < key(r); });
    starts.clear();
    std::uint32_t low = 0;
    for (std::size_t i = 0; i < edges; ++i) {
      const auto k = static_cast<std::uint32_t>(key(order[i]) >> 32);
      if (i == 0 || k != low) starts.push_back(static_cast<std::uint32_t>(i));
      low = k;
    }
    starts.push_back(static_cast<std::uint32_t>(edges));
    return;
  }
  // Counted two places up, summed, then each bucket's start moves one place
  // down as its edges go in: afterwards starts[b] is where bucket b begins.
  starts.assign(static_cast<std::size_t>(highest) + 3, 0);
  eachEdge([&starts](std::uint32_t, std::uint32_t low) { ++starts[low + 2]; });
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  eachEdge([&](std::uint32_t e, std::uint32_t low) { order[starts[low + 1]++] = e; });
  starts.pop_back();
}

// Sorts one bucket by the higher point, equal ones kept in edge order.
void SortBucket(EdgeEntry* first, EdgeEntry* last) {
  constexpr std::ptrdiff_t kShortBucket = 32;
  if (last - first < 2) return;
  if (last - first > kShortBucket) {
    std::stable_sort(first, last, [](const EdgeEntry& l, const EdgeEntry& r) { return l.high < r.high; });
    return;
  }
  for (EdgeEntry* i = first + 1; i < last; ++i) {
    const EdgeEntry e = *i;
    EdgeEntry* j = i;
    while (j > first && (j - 1)->high > e.high) {
      *j = *(j - 1);
      --j;
    }
    *j = e;
  }
}

}  // namespace

std::vector<std::uint32_t> MeshNeighbours(const int* triangles, int triangleCount) {
  if (triangles == nullptr || triangleCount <= 0) return {};
  const std::size_t edges = 3 * static_cast<std::size_t>(triangleCount);
  // Edge numbers are kept 32-bit; meshes that fit the length fields have far fewer edges.
  if (edges > std::numeric_limits<std::uint32_t>::max()) return {};
  const EdgeKeys keys{triangles};
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> starts;
  EdgesByLowerPoint(keys, edges, order, starts);

  // A pairing touches only edges of one group (one pair of points), so each
  // group is walked on its own in the order the edges come in the mesh, while
  // its bucket is at hand. An edge is paired once its neighbour is non-zero.
  std::vector<std::uint32_t> neighbours(edges, 0);
  EdgeEntry small[32];
  std::vector<EdgeEntry> large;
  for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
    const std::size_t size = starts[b + 1] - starts[b];
    if (size < 2) continue;
    EdgeEntry* bucket = small;
    if (size > std::size(small)) {
      large.resize(size);
      bucket = large.data();
    }
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint32_t e = order[starts[b] + i];
      bucket[i] = EdgeEntry{static_cast<std::uint32_t>(keys(e)), e};
    }
    SortBucket(bucket, bucket + size);
    for (std::size_t group = 0; group < size;) {
      std::size_t end = group + 1;
      while (end < size && bucket[end].high == bucket[group].high) ++end;
      for (std::size_t i = group; i + 1 < end; ++i) {
        const std::uint32_t e = bucket[i].edge;
        if (neighbours[e] != 0) continue;
        const std::uint32_t t = e / 3;
        // The first equal edge of a later triangle: past this triangle's own edges.
        std::size_t s = i + 1;
        while (s < end && bucket[s].edge / 3 == t) ++s;
        if (s == end) continue;
        const std::uint32_t other = bucket[s].edge;
        neighbours[e] = other / 3 + 1;
        neighbours[other] = t + 1;
      }
      group = end;
    }
  }
  return neighbours;
}

}  // namespace catv5::wire
