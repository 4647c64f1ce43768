// Geometry payloads of point clouds and cloud meshes: the host checks, the
// payload lengths (checked against the 32-bit length fields), the triangle
// neighbours and the tails of the three geometry objects after their links.
// The tails are written point by point into any sink with U8/U32/F32/F64, so
// a large cloud streams from the host data without a second copy.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "catv5/K7RDataClasses.h"

namespace catv5::wire {

inline constexpr int kErrCloudRefused = -6016;
inline constexpr int kErrMeshRefused = -6017;

// What a release index writes for the cloud objects.
struct CloudReleaseRow {
  int lastIndex;
  std::uint16_t cloudType;   // O1
  std::uint16_t pointsType;  // O2
  std::uint16_t flagsType;   // O3 of a point cloud
  std::uint16_t meshType;    // O3 of a mesh
  bool countPrefix;          // each count and number preceded by the byte 16
  bool optionalLinkCounts;   // O2's count 0 and O3's count 1 are written
};
const CloudReleaseRow& CloudRelease(int releaseIndex);

// Bytes of the links of each object: O1 links O2 and O3, O3 links O2.
struct CloudLinkBytes {
  std::uint32_t o1;
  std::uint32_t o2;
  std::uint32_t o3;
};
// Compact links below index 11 are one byte while the object numbers stay
// below 128; `firstObject` is O1's number.
CloudLinkBytes CloudLinks(int releaseIndex, int firstObject);

// Payload lengths (links included) of O1, O2 and O3; false when one of them,
// or the three with their headers, does not fit the 32-bit length fields.
struct CloudPayloadLengths {
  std::uint32_t o1 = 0;
  std::uint32_t o2 = 0;
  std::uint32_t o3 = 0;
};
bool CloudPayloads(int releaseIndex, int firstObject, int pointCount, CloudPayloadLengths& out);
bool MeshPayloads(int releaseIndex, int firstObject, int pointCount, int triangleCount, CloudPayloadLengths& out);

// 0, or kErrCloudRefused for a null cloud, no points, a count of 0 or less, no
// coordinates or no activation flags, or a cloud too large for the length fields.
int CheckCloud(const K7RCloudBody* cloud, int releaseIndex);
// 0, or kErrMeshRefused for a null mesh, no triangles, no points, no
// coordinates, a count of 0 or less, an index outside 1..point count, or a
// mesh too large for the length fields.
int CheckMesh(const K7RCloudPolygon* mesh, int releaseIndex);

// Deep copies of a host cloud or mesh; null when the source fails
// CheckCloud/CheckMesh or memory runs out (nothing is kept).
std::unique_ptr<K7RCloudBody> CopyCloud(const K7RCloudBody* cloud, int releaseIndex);
std::unique_ptr<K7RCloudPolygon> CopyMesh(const K7RCloudPolygon* mesh, int releaseIndex);

// For edge 1, 2, 3 of each triangle the 1-based triangle across it (0 for
// none): each unset edge is paired with the first equal edge of a later
// triangle. One walk over the edges with a table of the edges still open,
// never a pairwise comparison. Empty for no triangles, or more edges than
// 32-bit numbers hold. With a point count that MeshNeighbourStream takes the
// walk lists the open edges by lower point, which is faster than the hash
// table it uses otherwise.
std::vector<std::uint32_t> MeshNeighbours(const int* triangles, int triangleCount, int pointCount = 0);

class OpenEdgesByPoint;

// The same neighbours handed out triangle by triangle, in order, while the
// walk runs ahead only as far as it must: a triangle's neighbours are final
// once the walk has passed the last triangle that has both points of one of
// its open edges. Only that window of triangles is held, not the whole mesh.
// Needs corners in 1..pointCount and at most three points a triangle (the
// list heads and last uses are kept by point); Ready() is false otherwise.
class MeshNeighbourStream {
public:
  MeshNeighbourStream(const int* triangles, int triangleCount, int pointCount);
  ~MeshNeighbourStream();
  MeshNeighbourStream(const MeshNeighbourStream&) = delete;
  MeshNeighbourStream& operator=(const MeshNeighbourStream&) = delete;

  // Whether a mesh of these counts can take the stream (its corners within
  // the point count left aside).
  static bool Suits(int triangleCount, int pointCount);
  bool Ready() const { return open_ != nullptr; }
  // The three neighbours of triangle t (0-based, below the triangle count),
  // valid until the next call; asked for t = 0, 1, 2, ... in order.
  const std::uint32_t* Of(std::size_t t) {
    if (t >= final_) WalkUntilFinal(t);
    return across_ + 3 * (t & mask_);
  }

private:
  static constexpr std::size_t kInitialWindow = 8192;
  static constexpr std::size_t kBatch = 1024;

  void WalkUntilFinal(std::size_t t);
  // Walks the triangles up to `end`; those from `oldest` on are kept.
  void Walk(std::size_t oldest, std::size_t end);
  // A window of at least `triangles`, keeping those from `oldest` on.
  void Widen(std::size_t oldest, std::size_t triangles);

  const int* triangles_;
  std::size_t count_;
  std::unique_ptr<OpenEdgesByPoint> open_;
  std::vector<std::uint32_t> ring_;        // three neighbours a triangle of the window
  std::vector<std::uint32_t> readyAfter_;  // a triangle's neighbours are final once the walk passed this one
  std::uint32_t* across_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t walked_ = 0;  // triangles walked
  std::size_t final_ = 0;   // triangles known final
};

namespace detail {
template <class Sink>
void Counted(Sink& sink, bool prefix, std::uint32_t value) {
  if constexpr (requires { sink.PrefixedU32(prefix, value); }) {
    sink.PrefixedU32(prefix, value);
  } else {
    if (prefix) sink.U8(16);
    sink.U32(value);
  }
}
template <class Sink>
void Extents(Sink& sink, const K7RCloudPoints& p) {
  for (double v : {p.minX, p.minY, p.minZ, p.maxX, p.maxY, p.maxZ}) sink.F64(v);
}

// Sinks that hand out room in their buffer take the long runs of equal-sized
// records in blocks, without a call per number.
template <class Sink>
concept Reserving = requires(Sink& s, std::uint8_t* out) {
  s.Reserve(std::size_t{1});
  s.StoreU32(std::uint32_t{0}, out);
};

// `count` records of `size` bytes, record i laid out at out by fill(i, out).
template <class Sink, class Fill>
void Blocks(Sink& sink, std::uint64_t count, std::size_t size, Fill fill) {
  const std::uint64_t perBlock = Sink::kBufferSize / size;
  for (std::uint64_t i = 0; i < count;) {
    const std::uint64_t n = std::min<std::uint64_t>(perBlock, count - i);
    std::uint8_t* out = sink.Reserve(static_cast<std::size_t>(n) * size);
    if (out != nullptr) {
      for (std::uint64_t k = 0; k < n; ++k, out += size) fill(i + k, out);
    }
    i += n;
  }
}

// A counted number at out as Counted writes it; the byte after it.
template <class Sink>
std::uint8_t* PutCounted(const Sink& sink, bool prefix, std::uint32_t value, std::uint8_t* out) {
  if (prefix) *out++ = 16;
  sink.StoreU32(value, out);
  return out + 4;
}

// Whether the sink stores a number's bytes as they stand in memory (no swap),
// so that long runs can be laid out without asking it for each number.
template <class Sink>
bool StoresAsInMemory(const Sink& sink) {
  constexpr std::uint32_t kProbe = 0x04030201u;
  std::uint8_t stored[4];
  sink.StoreU32(kProbe, stored);
  std::uint32_t read = 0;
  std::memcpy(&read, stored, 4);
  return read == kProbe;
}

// A counted number as it stands in memory; the byte after it.
template <bool kPrefix>
std::uint8_t* PutInMemory(std::uint32_t value, std::uint8_t* out) {
  if constexpr (kPrefix) *out++ = 16;
  std::memcpy(out, &value, 4);
  return out + 4;
}

// Neighbours kept for the whole mesh, handed out as the stream hands them out.
struct NeighbourArray {
  const std::uint32_t* across;
  const std::uint32_t* Of(std::size_t t) const { return across + 3 * t; }
};

// Per triangle its three points and three neighbours, counted numbers as they
// stand in memory.
template <bool kPrefix, class Sink, class Neighbours>
void TrianglesInMemory(Sink& sink, const int* corners, Neighbours& neighbours, std::uint64_t triangles) {
  Blocks(sink, triangles, kPrefix ? 30 : 24, [&](std::uint64_t t, std::uint8_t* out) {
    const std::uint32_t* across = neighbours.Of(static_cast<std::size_t>(t));
    for (std::uint64_t k = 0; k < 3; ++k) out = PutInMemory<kPrefix>(static_cast<std::uint32_t>(corners[3 * t + k]), out);
    for (std::uint64_t k = 0; k < 3; ++k) out = PutInMemory<kPrefix>(across[k], out);
  });
}

// O3 of a mesh after its links, the neighbours from `neighbours.Of(t)`.
template <class Sink, class Neighbours>
void TrianglesTail(Sink& sink, int releaseIndex, const K7RCloudPolygon& mesh, Neighbours& neighbours) {
  const bool prefix = CloudRelease(releaseIndex).countPrefix;
  for (std::uint8_t b : {0, 1, 1, 1, 0}) sink.U8(b);
  const auto count = static_cast<std::uint32_t>(mesh.points->pointCount);
  const auto triangles = static_cast<std::uint32_t>(mesh.triangleCount);
  Counted(sink, prefix, count);
  const int* corners = mesh.triangles;
  if constexpr (Reserving<Sink>) {
    Blocks(sink, count, prefix ? 6 : 5, [&](std::uint64_t i, std::uint8_t* out) {
      *PutCounted(sink, prefix, static_cast<std::uint32_t>(i + 1), out) = 5;
    });
    Counted(sink, prefix, triangles);
    if (StoresAsInMemory(sink)) {
      if (prefix) {
        TrianglesInMemory<true>(sink, corners, neighbours, triangles);
      } else {
        TrianglesInMemory<false>(sink, corners, neighbours, triangles);
      }
    } else {
      Blocks(sink, triangles, prefix ? 30 : 24, [&](std::uint64_t t, std::uint8_t* out) {
        const std::uint32_t* across = neighbours.Of(static_cast<std::size_t>(t));
        for (std::uint64_t k = 0; k < 3; ++k)
          out = PutCounted(sink, prefix, static_cast<std::uint32_t>(corners[3 * t + k]), out);
        for (std::uint64_t k = 0; k < 3; ++k) out = PutCounted(sink, prefix, across[k], out);
      });
    }
  } else {
    for (std::uint32_t i = 1; i <= count; ++i) {
      Counted(sink, prefix, i);
      sink.U8(5);
    }
    Counted(sink, prefix, triangles);
    for (std::uint64_t t = 0; t < triangles; ++t) {
      const std::uint32_t* across = neighbours.Of(static_cast<std::size_t>(t));
      for (int k = 0; k < 3; ++k) Counted(sink, prefix, static_cast<std::uint32_t>(corners[3 * t + k]));
      for (int k = 0; k < 3; ++k) Counted(sink, prefix, across[k]);
    }
  }
  Extents(sink, *mesh.points);
}
}  // namespace detail

// O1 after its links: f64 0.0 and the extents as the host gives them.
template <class Sink>
void EmitCloudTail(Sink& sink, const K7RCloudPoints& points) {
  sink.F64(0.0);
  detail::Extents(sink, points);
}

// O2 after its links: the count, the numbers 1..P, the count, the
// coordinates, and six closing doubles.
template <class Sink>
void EmitPointsTail(Sink& sink, int releaseIndex, const K7RCloudPoints& points) {
  const bool prefix = CloudRelease(releaseIndex).countPrefix;
  const auto count = static_cast<std::uint32_t>(points.pointCount);
  detail::Counted(sink, prefix, count);
  const std::uint64_t values = 3ull * count;
  if constexpr (detail::Reserving<Sink>) {
    detail::Blocks(sink, count, prefix ? 5 : 4, [&](std::uint64_t i, std::uint8_t* out) {
      detail::PutCounted(sink, prefix, static_cast<std::uint32_t>(i + 1), out);
    });
    detail::Counted(sink, prefix, count);
    const float* xyz = points.coordinates;
    if (detail::StoresAsInMemory(sink)) {
      // The coordinates as they stand, a block at a time.
      constexpr std::uint64_t kPerBlock = Sink::kBufferSize / 4;
      for (std::uint64_t i = 0; i < values; i += kPerBlock) {
        const std::uint64_t n = std::min(kPerBlock, values - i);
        std::uint8_t* out = sink.Reserve(static_cast<std::size_t>(4 * n));
        if (out != nullptr) std::memcpy(out, xyz + i, static_cast<std::size_t>(4 * n));
      }
    } else {
      detail::Blocks(sink, values, 4, [&](std::uint64_t i, std::uint8_t* out) {
        sink.StoreU32(std::bit_cast<std::uint32_t>(xyz[i]), out);
      });
    }
  } else {
    for (std::uint32_t i = 1; i <= count; ++i) detail::Counted(sink, prefix, i);
    detail::Counted(sink, prefix, count);
    for (std::uint64_t i = 0; i < values; ++i) sink.F32(points.coordinates[i]);
  }
  for (double v : {1.0, 0.0, 0.0, -1.0, 0.0, 0.0}) sink.F64(v);
}

// O3 of a point cloud after its links: protection flag, count, per point its
// number and activation flag, extents.
template <class Sink>
void EmitFlagsTail(Sink& sink, int releaseIndex, const K7RCloudBody& cloud) {
  const bool prefix = CloudRelease(releaseIndex).countPrefix;
  const auto count = static_cast<std::uint32_t>(cloud.points->pointCount);
  sink.U8(cloud.protection);
  detail::Counted(sink, prefix, count);
  if constexpr (detail::Reserving<Sink>) {
    const unsigned char* flags = cloud.activationFlags;
    detail::Blocks(sink, count, prefix ? 6 : 5, [&](std::uint64_t i, std::uint8_t* out) {
      *detail::PutCounted(sink, prefix, static_cast<std::uint32_t>(i + 1), out) = flags[i];
    });
  } else {
    for (std::uint32_t i = 1; i <= count; ++i) {
      detail::Counted(sink, prefix, i);
      sink.U8(cloud.activationFlags[i - 1]);
    }
  }
  detail::Extents(sink, *cloud.points);
}

// O3 of a mesh after its links: 0, 1, 1, 1, 0; count, per point its number
// and 5; triangle count, per triangle its points and neighbours; extents.
template <class Sink>
void EmitTrianglesTail(Sink& sink, int releaseIndex, const K7RCloudPolygon& mesh,
                       const std::vector<std::uint32_t>& neighbours) {
  detail::NeighbourArray array{neighbours.data()};
  detail::TrianglesTail(sink, releaseIndex, mesh, array);
}
// The same with the neighbours found while the triangles are written.
template <class Sink>
void EmitTrianglesTail(Sink& sink, int releaseIndex, const K7RCloudPolygon& mesh, MeshNeighbourStream& neighbours) {
  detail::TrianglesTail(sink, releaseIndex, mesh, neighbours);
}

}  // namespace catv5::wire
