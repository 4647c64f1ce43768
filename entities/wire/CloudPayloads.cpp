#include "entities/wire/CloudPayloads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <array>
#include <bit>
#include <limits>

#include "core/entity/CatV5Entity.h"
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

// Sets the edges `bits` of a waiting triangle, whose neighbours are at
// `theirs`, to triangle `number` (1-based).
inline void PairWaiting(std::uint32_t* theirs, std::uint32_t bits, std::uint32_t number) {
  if ((bits & (bits - 1)) == 0) {  // one edge waits, as a rule
    theirs[std::countr_zero(bits)] = number;
  } else {
    for (std::uint32_t m = 0; m < 3; ++m)
      if ((bits & (1u << m)) != 0) theirs[m] = number;
  }
}

// The walk with the open edges in the hash table (any point numbers).
void WalkHashed(const int* triangles, std::size_t triangleCount, std::uint32_t* across) {
  OpenEdges open;
  for (std::size_t t = 0; t < triangleCount; ++t) {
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
        PairWaiting(across + 3 * (static_cast<std::size_t>(slot->triangle) - 1), slot->edges, number);
        across[3 * t + k] = slot->triangle;
        open.Erase(at);
      }
    }
  }
}

}  // namespace

// The open edges of a mesh walk listed by lower point, for meshes whose points
// are numbered densely: a list head a point, and a pool of entries reused
// through a free list. A point has few open edges at a time, so a lookup
// reads one head and an entry or two, and the heads of nearby points share
// cache lines.
class OpenEdgesByPoint {
public:
  struct Entry {
    std::uint32_t higher;    // the edge's other point
    std::uint32_t triangle;  // 1-based
    std::uint32_t edges;     // bit k: edge k of the triangle
    std::uint32_t next;      // entry index, 0 at the end of a list
  };
  // By point: the list of its open edges as their lower point, and its last
  // use, side by side (a walk step reads both).
  struct Point {
    std::uint32_t head;
    std::uint32_t lastUse;
  };

  // Points 0..pointCount, none of them set before Scan.
  explicit OpenEdgesByPoint(std::uint32_t pointCount) : points_(new Point[std::size_t{pointCount} + 1]), pool_(1024) {}

  // Sets the list heads and last uses of the points the triangles use (the
  // others are never read); false at a corner above pointCount.
  bool Scan(const int* triangles, std::size_t triangleCount, std::uint32_t pointCount) {
    Point* points = points_.get();
    for (std::size_t t = 0; t < triangleCount; ++t) {
      const auto a = static_cast<std::uint32_t>(triangles[3 * t]);
      const auto b = static_cast<std::uint32_t>(triangles[3 * t + 1]);
      const auto c = static_cast<std::uint32_t>(triangles[3 * t + 2]);
      if (std::max({a, b, c}) > pointCount) return false;
      const Point p{0, static_cast<std::uint32_t>(t)};
      points[a] = p;
      points[b] = p;
      points[c] = p;
    }
    return true;
  }
  // Room for `count` more entries (a bigger pool would leave the links of a
  // walk behind, so it is asked before the walk).
  void Reserve(std::size_t count) {
    if (used_ + count > pool_.size()) pool_.resize(std::max(2 * pool_.size(), used_ + count));
  }

  // The table as a walk works on it: held in locals, so that the stores of
  // the walk need not reload it. Taken by Open, handed back by Close.
  class Cursor {
  public:
    Cursor(Point* points, Entry* entries, std::uint32_t used, std::uint32_t free)
        : points_(points), entries_(entries), used_(used), free_(free) {}

    // The last triangle (0-based) that has point p.
    std::uint32_t LastUse(std::uint32_t p) const { return points_[p].lastUse; }
    // The entry of edge (lower, higher), or 0; `link` then holds the index
    // that points at it, or the end of the list.
    [[gnu::always_inline]] std::uint32_t Find(std::uint32_t lower, std::uint32_t higher, std::uint32_t*& link) {
      link = &points_[lower].head;
      std::uint32_t i = *link;
      while (i != 0 && entries_[i].higher != higher) {
        link = &entries_[i].next;
        i = *link;
      }
      return i;
    }
    Entry& At(std::uint32_t i) { return entries_[i]; }
    // After a Find that found nothing, at the end of the list it left in `link`.
    [[gnu::always_inline]] void Insert(std::uint32_t* link, std::uint32_t higher, std::uint32_t triangle,
                                       std::uint32_t edges) {
      std::uint32_t j = free_;
      if (j != 0) {
        free_ = entries_[j].next;
      } else {
        j = used_++;
      }
      entries_[j] = Entry{higher, triangle, edges, 0};
      *link = j;
    }
    // Unlinks entry i, which `link` points at (as Find left it).
    void Erase(std::uint32_t i, std::uint32_t* link) {
      *link = entries_[i].next;
      entries_[i].next = free_;
      free_ = i;
    }

  private:
    friend class OpenEdgesByPoint;
    Point* points_;
    Entry* entries_;
    std::uint32_t used_;
    std::uint32_t free_;
  };
  Cursor Open() { return Cursor(points_.get(), pool_.data(), used_, free_); }
  void Close(const Cursor& cursor) {
    used_ = cursor.used_;
    free_ = cursor.free_;
  }

private:
  std::unique_ptr<Point[]> points_;
  std::vector<Entry> pool_;  // entry 0 ends a list
  std::uint32_t used_ = 1;
  std::uint32_t free_ = 0;
};

bool MeshNeighbourStream::Suits(int triangleCount, int pointCount) {
  if (triangleCount <= 0 || pointCount <= 0) return false;
  // The list heads and last uses by point cost no more than a whole-mesh
  // neighbour array would; edge numbers are kept 32-bit.
  const std::size_t edges = 3 * static_cast<std::size_t>(triangleCount);
  return static_cast<std::size_t>(pointCount) <= edges && edges <= std::numeric_limits<std::uint32_t>::max();
}

MeshNeighbourStream::MeshNeighbourStream(const int* triangles, int triangleCount, int pointCount)
    : triangles_(triangles), count_(triangleCount > 0 ? static_cast<std::size_t>(triangleCount) : 0) {
  if (triangles == nullptr || !Suits(triangleCount, pointCount)) return;
  const auto points = static_cast<std::uint32_t>(pointCount);
  auto open = std::make_unique<OpenEdgesByPoint>(points);
  if (!open->Scan(triangles, count_, points)) return;
  open_ = std::move(open);
  ring_.assign(3 * kInitialWindow, 0);
  readyAfter_.assign(kInitialWindow, 0);
  mask_ = kInitialWindow - 1;
  across_ = ring_.data();
}

MeshNeighbourStream::~MeshNeighbourStream() = default;

void MeshNeighbourStream::WalkUntilFinal(std::size_t t) {
  if (t >= count_) return;
  while (final_ <= t) {
    // A batch at a time, so that the calls for the next triangles find them final.
    Walk(std::min(t, walked_), std::min(count_, walked_ + kBatch));
    const std::uint32_t* ready = readyAfter_.data();
    while (final_ < walked_ && (walked_ == count_ || ready[final_ & mask_] < walked_)) ++final_;
  }
}

namespace {

// The walk's step for edge k (from point a to point b) of triangle u, whose
// neighbours are at `own`; `ready` takes the last triangle that may still
// pair one of its edges. Kept inline: three calls a triangle are the walk.
[[gnu::always_inline]] inline void WalkEdge(OpenEdgesByPoint::Cursor& open, std::uint32_t* across,
                                            std::size_t mask, std::size_t u, std::uint32_t* own, std::uint32_t k,
                                            std::uint32_t a, std::uint32_t b, std::uint32_t& ready) {
  const auto number = static_cast<std::uint32_t>(u + 1);
  std::uint32_t* link = nullptr;
  const std::uint32_t i = open.Find(std::min(a, b), std::max(a, b), link);
  if (i == 0) {
    // Open until the last triangle that has both points; an edge no later
    // triangle can share is final now.
    const std::uint32_t until = std::min(open.LastUse(a), open.LastUse(b));
    if (until > u) {
      open.Insert(link, std::max(a, b), number, 1u << k);
      ready = std::max(ready, until);
    }
    return;
  }
  OpenEdgesByPoint::Entry& entry = open.At(i);
  const std::uint32_t waiting = entry.triangle;
  const std::uint32_t bits = entry.edges;
  if (waiting == number) {
    entry.edges = bits | (1u << k);
    return;
  }
  open.Erase(i, link);
  // Every edge of the waiting triangle with this key pairs with this one.
  PairWaiting(across + 3 * ((waiting - 1) & mask), bits, number);
  own[k] = waiting;
}

}  // namespace

void MeshNeighbourStream::Walk(std::size_t oldest, std::size_t end) {
  // Triangles oldest..walked_-1 wait in the window; each walked one needs a slot.
  if (end - oldest > mask_ + 1) Widen(oldest, end - oldest);
  open_->Reserve(3 * (end - walked_));
  OpenEdgesByPoint::Cursor open = open_->Open();
  std::uint32_t* across = across_;
  std::uint32_t* readyAfter = readyAfter_.data();
  const std::size_t mask = mask_;
  for (std::size_t u = walked_; u < end; ++u) {
    const std::size_t slot = u & mask;
    std::uint32_t* own = across + 3 * slot;
    own[0] = own[1] = own[2] = 0;
    std::uint32_t ready = static_cast<std::uint32_t>(u);
    const auto a = static_cast<std::uint32_t>(triangles_[3 * u]);
    const auto b = static_cast<std::uint32_t>(triangles_[3 * u + 1]);
    const auto c = static_cast<std::uint32_t>(triangles_[3 * u + 2]);
    WalkEdge(open, across, mask, u, own, 0, a, b, ready);
    WalkEdge(open, across, mask, u, own, 1, b, c, ready);
    WalkEdge(open, across, mask, u, own, 2, c, a, ready);
    readyAfter[slot] = ready;
  }
  open_->Close(open);
  walked_ = end;
}

void MeshNeighbourStream::Widen(std::size_t oldest, std::size_t triangles) {
  std::size_t size = mask_ + 1;
  while (size < triangles) size *= 2;
  std::vector<std::uint32_t> ring(3 * size, 0);
  std::vector<std::uint32_t> ready(size, 0);
  for (std::size_t t = oldest; t < walked_; ++t) {
    std::memcpy(&ring[3 * (t & (size - 1))], &ring_[3 * (t & mask_)], 3 * sizeof(std::uint32_t));
    ready[t & (size - 1)] = readyAfter_[t & mask_];
  }
  ring_.swap(ring);
  readyAfter_.swap(ready);
  mask_ = size - 1;
  across_ = ring_.data();
}

std::vector<std::uint32_t> MeshNeighbours(const int* triangles, int triangleCount, int pointCount) {
  if (triangles == nullptr || triangleCount <= 0) return {};
  const std::size_t edges = 3 * static_cast<std::size_t>(triangleCount);
  // Edge numbers are kept 32-bit; meshes that fit the length fields have far fewer edges.
  if (edges > std::numeric_limits<std::uint32_t>::max()) return {};
  // One walk in edge order. The edges of a key that wait are always those of
  // one triangle (the first unpaired ones); the next edge of that key from
  // another triangle pairs with all of them, and the key is open again for
  // the edges after it. That is the rule of the first equal edge of a later
  // triangle, without grouping the edges first.
  std::vector<std::uint32_t> neighbours(edges, 0);
  MeshNeighbourStream stream(triangles, triangleCount, pointCount);
  if (stream.Ready()) {
    for (std::size_t t = 0; t < static_cast<std::size_t>(triangleCount); ++t)
      std::memcpy(&neighbours[3 * t], stream.Of(t), 3 * sizeof(std::uint32_t));
    return neighbours;
  }
  WalkHashed(triangles, static_cast<std::size_t>(triangleCount), neighbours.data());
  return neighbours;
}


}  // namespace catv5::wire
