#include "entities/wire/CloudPayloads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <array>
#include <bit>
#include <limits>

#include "core/entity/CatV5Entity.h"
#include "core/platform/Platform.h"
#include "core/util/IndexRange.h"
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
  if (!IndicesWithin(mesh->triangles, indices, 1, mesh->points->pointCount)) return kErrMeshRefused;
  return 0;
}

namespace {

// The open edges of a mesh walk: by key (lower point in the high half), the
// edges of one triangle still waiting for a later triangle across them. In a
// mesh whose triangles come in some spatial order only the front of the walk
// is open, so the table stays small. Fibonacci hashing and linear probing, at
// most an eighth full (probe runs stay short on the structured keys of a
// mesh); a pairing empties its slot by moving the rest of the probe run back.
class OpenEdges {
public:
  struct Slot {
    std::uint64_t key;
    std::uint32_t triangle;  // 1-based; 0 for an empty slot
    std::uint32_t edges;     // bit k: edge k of the triangle
  };

  OpenEdges() : slots_(kInitialSlots, Slot{0, 0, 0}) {}

  // The slot holding key, or null with `at` the empty slot where it goes.
  Slot* Find(std::uint64_t key, std::size_t& at) {
    std::size_t i = Home(key);
    while (slots_[i].triangle != 0) {
      if (slots_[i].key == key) {
        at = i;
        return &slots_[i];
      }
      i = (i + 1) & mask_;
    }
    at = i;
    return nullptr;
  }

  void Insert(std::size_t at, std::uint64_t key, std::uint32_t triangle, std::uint32_t edges) {
    slots_[at] = Slot{key, triangle, edges};
    if (++used_ * 8 > slots_.size()) Grow();
  }

  void Erase(std::size_t at) {
    --used_;
    std::size_t hole = at;
    for (std::size_t i = (at + 1) & mask_; slots_[i].triangle != 0; i = (i + 1) & mask_) {
      // A later slot of the run fills the hole unless its home lies between the hole and it.
      if (((i - Home(slots_[i].key)) & mask_) >= ((i - hole) & mask_)) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole].triangle = 0;
  }

private:
  static constexpr std::size_t kInitialSlots = 1024;
  static constexpr int kInitialShift = 64 - 10;

  // The top bits of the product.
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void Grow() {
    std::vector<Slot> old(2 * slots_.size(), Slot{0, 0, 0});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    --shift_;
    for (const Slot& s : old) {
      if (s.triangle == 0) continue;
      std::size_t i = Home(s.key);
      while (slots_[i].triangle != 0) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = kInitialSlots - 1;
  int shift_ = kInitialShift;
  std::size_t used_ = 0;
};

}  // namespace

std::vector<std::uint32_t> MeshNeighbours(const int* triangles, int triangleCount) {
  if (triangles == nullptr || triangleCount <= 0) return {};
  const std::size_t edges = 3 * static_cast<std::size_t>(triangleCount);
  // Edge numbers are kept 32-bit; meshes that fit the length fields have far fewer edges.
  if (edges > std::numeric_limits<std::uint32_t>::max()) return {};
  // One walk in edge order. The edges of a key that wait are always those of
  // one triangle (the first unpaired ones); the next edge of that key from
  // another triangle pairs with all of them, and the key is open again for
  // the edges after it. That is the rule of the first equal edge of a later
  // triangle, without grouping the edges first.
  // Reserved first and filled after the advice, so that the pages come huge.
  std::vector<std::uint32_t> neighbours;
  neighbours.reserve(edges);
  catv5::platform::AdviseHugePages(neighbours.data(), edges * sizeof(std::uint32_t));
  neighbours.resize(edges, 0);
  std::uint32_t* across = neighbours.data();
  OpenEdges open;
  for (std::size_t t = 0; t < static_cast<std::size_t>(triangleCount); ++t) {
    const int* corners = triangles + 3 * t;
    const auto number = static_cast<std::uint32_t>(t + 1);
    for (std::uint32_t k = 0; k < 3; ++k) {
      const auto a = static_cast<std::uint32_t>(corners[k]);
      const auto b = static_cast<std::uint32_t>(corners[k == 2 ? 0 : k + 1]);
      const std::uint64_t key = (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
      std::size_t at = 0;
      OpenEdges::Slot* slot = open.Find(key, at);
      if (slot == nullptr) {
        open.Insert(at, key, number, 1u << k);
      } else if (slot->triangle == number) {
        slot->edges |= 1u << k;
      } else {
        const std::size_t waiting = 3 * (static_cast<std::size_t>(slot->triangle) - 1);
        const std::uint32_t bits = slot->edges;
        if ((bits & (bits - 1)) == 0) {  // one edge waits, as a rule
          across[waiting + static_cast<std::size_t>(std::countr_zero(bits))] = number;
        } else {
          for (std::uint32_t m = 0; m < 3; ++m)
            if ((bits & (1u << m)) != 0) across[waiting + m] = number;
        }
        across[3 * t + k] = slot->triangle;
        open.Erase(at);
      }
    }
  }
  return neighbours;
}

}  // namespace catv5::wire
