#include "entities/wire/CloudPayloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace catv5::wire;

namespace {

// Collects the tails as upper-case hex, little-endian like the file.
struct HexSink {
  std::string hex;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    char buf[3];
    for (std::size_t i = 0; i < n; ++i) {
      std::snprintf(buf, sizeof buf, "%02X", b[i]);
      hex += buf;
    }
  }
  void U8(std::uint8_t v) { Bytes(&v, 1); }
  void U32(std::uint32_t v) { Bytes(&v, 4); }
  void F32(float v) { Bytes(&v, 4); }
  void F64(double v) { Bytes(&v, 8); }
};

// Host objects over test-owned arrays; the pointers are dropped before the
// destructors run so that they free nothing of ours.
struct Points {
  K7RCloudPoints p;
  Points(float* xyz, int n) {
    p.pointCount = n;
    p.coordinates = xyz;
    p.minX = 0.0; p.minY = 0.0; p.minZ = 0.0;
    p.maxX = 1.0; p.maxY = 2.0; p.maxZ = 3.0;
  }
  ~Points() { p.coordinates = nullptr; }
};

struct Cloud {
  K7RCloudBody c;
  Cloud(K7RCloudPoints* pts, unsigned char* flags) { c.points = pts; c.activationFlags = flags; }
  ~Cloud() { c.points = nullptr; c.activationFlags = nullptr; }
};

struct Mesh {
  K7RCloudPolygon m;
  Mesh(K7RCloudPoints* pts, int* tri, int n) { m.points = pts; m.triangles = tri; m.triangleCount = n; }
  ~Mesh() { m.points = nullptr; m.triangles = nullptr; }
};

const char* const kZero = "0000000000000000";
const char* const kOne = "000000000000F03F";
const char* const kMinusOne = "000000000000F0BF";
const char* const kTwo = "0000000000000040";
const char* const kThree = "0000000000000840";

std::string Extents() { return std::string(kZero) + kZero + kZero + kOne + kTwo + kThree; }
std::string Closing() { return std::string(kOne) + kZero + kZero + kMinusOne + kZero + kZero; }

}  // namespace

TEST(PointCloudPayloads, LengthsPerRelease) {
  struct Case {
    int release, first, points;
    std::uint32_t o1, o2, o3;
  };
  // One point: links below 11 are one byte each (numbers below 128), from 11
  // five bytes; the byte 16 before each count and number at 10 and from 12.
  const Case cases[] = {
      {9, 5, 1, 59, 73, 60},   // 3+56, 1+56+16, 2+53+5
      {10, 5, 1, 59, 76, 62},  // 3+56, 1+56+16+3, 2+53+5+2
      {11, 5, 1, 67, 72, 63},  // 11+56, 56+16, 5+53+5
      {13, 5, 1, 67, 75, 65},  // 11+56, 56+16+3, 5+53+5+2
      {9, 5, 10, 59, 217, 105},
  };
  for (const auto& c : cases) {
    CloudPayloadLengths l;
    ASSERT_TRUE(CloudPayloads(c.release, c.first, c.points, l)) << c.release;
    EXPECT_EQ(l.o1, c.o1) << c.release;
    EXPECT_EQ(l.o2, c.o2) << c.release;
    EXPECT_EQ(l.o3, c.o3) << c.release;
  }
  // Object numbers from 128 take two-byte compact links below index 11.
  CloudPayloadLengths l;
  ASSERT_TRUE(CloudPayloads(9, 127, 1, l));
  EXPECT_EQ(l.o1, 1u + 2u + 2u + 56u);
  EXPECT_EQ(l.o3, 1u + 2u + 58u);
}

TEST(PointCloudPayloads, TypeCodesPerRelease) {
  EXPECT_EQ(CloudRelease(0).cloudType, 400);
  EXPECT_EQ(CloudRelease(9).pointsType, 420);
  EXPECT_EQ(CloudRelease(9).flagsType, 401);
  EXPECT_EQ(CloudRelease(9).meshType, 404);
  for (int r : {10, 11, 12, 18}) {
    EXPECT_EQ(CloudRelease(r).cloudType, 73);
    EXPECT_EQ(CloudRelease(r).pointsType, 83);
    EXPECT_EQ(CloudRelease(r).flagsType, 74);
    EXPECT_EQ(CloudRelease(r).meshType, 77);
  }
}

TEST(PointCloudPayloads, TailsOfOnePoint) {
  float xyz[3] = {1.0f, 2.0f, 3.0f};
  unsigned char flags[1] = {1};
  Points pts(xyz, 1);
  Cloud cloud(&pts.p, flags);
  const std::string coords = "0000803F0000004000004040";

  HexSink o1;
  EmitCloudTail(o1, pts.p);
  EXPECT_EQ(o1.hex, std::string(kZero) + Extents());

  HexSink o2r9, o2r11, o2r13;
  EmitPointsTail(o2r9, 9, pts.p);
  EmitPointsTail(o2r11, 11, pts.p);
  EmitPointsTail(o2r13, 13, pts.p);
  EXPECT_EQ(o2r9.hex, "01000000" "01000000" "01000000" + coords + Closing());
  EXPECT_EQ(o2r11.hex, o2r9.hex);
  EXPECT_EQ(o2r13.hex, "1001000000" "1001000000" "1001000000" + coords + Closing());

  HexSink o3r9, o3r13;
  EmitFlagsTail(o3r9, 9, cloud.c);
  EmitFlagsTail(o3r13, 13, cloud.c);
  EXPECT_EQ(o3r9.hex, "01" "01000000" "01000000" "01" + Extents());
  EXPECT_EQ(o3r13.hex, "01" "1001000000" "1001000000" "01" + Extents());
  // The written tails have the lengths the layout counts (links aside).
  EXPECT_EQ(o2r9.hex.size() / 2, 73u - 1u);
  EXPECT_EQ(o2r13.hex.size() / 2, 75u);
  EXPECT_EQ(o3r13.hex.size() / 2, 65u - 5u);
}

TEST(PointCloudChecks, RefusedClouds) {
  float xyz[3] = {0, 0, 0};
  unsigned char flags[1] = {1};
  Points good(xyz, 1);
  Points none(nullptr, 1);
  Points zero(xyz, 0);
  Points negative(xyz, -4);
  Cloud ok(&good.p, flags);
  Cloud noPoints(nullptr, flags);
  Cloud noCoords(&none.p, flags);
  Cloud noCount(&zero.p, flags);
  Cloud negCount(&negative.p, flags);
  Cloud noFlags(&good.p, nullptr);
  EXPECT_EQ(CheckCloud(&ok.c, 9), 0);
  EXPECT_EQ(CheckCloud(nullptr, 9), kErrCloudRefused);
  for (const Cloud* c : {&noPoints, &noCoords, &noCount, &negCount, &noFlags})
    EXPECT_EQ(CheckCloud(&c->c, 13), kErrCloudRefused);
}

TEST(PointCloudChecks, RefusesCloudsBeyondLengthFields) {
  // 16 bytes a point: about 2.7e8 points fill a 32-bit length. The check
  // reads no point, so the arrays here stay one point long.
  float xyz[3] = {0, 0, 0};
  unsigned char flags[1] = {1};
  Points huge(xyz, INT_MAX);
  Points edge(xyz, 268435000);  // 56 + 16P + 1 < 2^32, but the three objects together are not
  Cloud hugeCloud(&huge.p, flags);
  Cloud edgeCloud(&edge.p, flags);
  EXPECT_EQ(CheckCloud(&hugeCloud.c, 9), kErrCloudRefused);
  EXPECT_EQ(CheckCloud(&edgeCloud.c, 9), kErrCloudRefused);
  CloudPayloadLengths l;
  EXPECT_FALSE(CloudPayloads(13, 1, INT_MAX, l));
  ASSERT_TRUE(CloudPayloads(9, 1, 200000000, l));
  EXPECT_EQ(l.o2, 1u + 56u + 3200000000u);
}

TEST(CloudMeshNeighbours, WorkedCases) {
  {
    int tri[] = {1, 2, 3, 3, 2, 4};
    EXPECT_EQ(MeshNeighbours(tri, 2), (std::vector<std::uint32_t>{0, 2, 0, 1, 0, 0}));
  }
  {
    int tri[] = {1, 2, 3};
    EXPECT_EQ(MeshNeighbours(tri, 1), (std::vector<std::uint32_t>{0, 0, 0}));
  }
  {
    // Edge (1, 2) in A, B and C: A and B pair across it, C's edge stays 0.
    int tri[] = {1, 2, 3, 2, 1, 4, 1, 2, 5};
    EXPECT_EQ(MeshNeighbours(tri, 3), (std::vector<std::uint32_t>{2, 0, 0, 1, 0, 0, 0, 0, 0}));
  }
  {
    // A strip of four: each inner edge found in the next triangle.
    int tri[] = {1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5};
    EXPECT_EQ(MeshNeighbours(tri, 4), (std::vector<std::uint32_t>{0, 2, 0, 0, 3, 1, 2, 4, 0, 0, 0, 3}));
  }
  EXPECT_TRUE(MeshNeighbours(nullptr, 2).empty());
}

// The pairing as stated, triangle by triangle and edge by edge, searching the
// later triangles in order: quadratic, for small meshes only.
std::vector<std::uint32_t> PairwiseNeighbours(const std::vector<int>& tri) {
  const std::size_t n = tri.size() / 3;
  auto pair = [&tri](std::size_t t, int k) {
    const int a = tri[3 * t + k];
    const int b = tri[3 * t + (k + 1) % 3];
    return std::make_pair(std::min(a, b), std::max(a, b));
  };
  std::vector<std::uint32_t> out(3 * n, 0);
  std::vector<bool> set(3 * n, false);
  for (std::size_t t = 0; t < n; ++t) {
    for (int k = 0; k < 3; ++k) {
      if (set[3 * t + k]) continue;
      bool found = false;
      for (std::size_t u = t + 1; u < n && !found; ++u) {
        for (int m = 0; m < 3 && !found; ++m) {
          if (pair(u, m) != pair(t, k)) continue;
          out[3 * t + k] = static_cast<std::uint32_t>(u + 1);
          out[3 * u + m] = static_cast<std::uint32_t>(t + 1);
          set[3 * t + k] = true;
          set[3 * u + m] = true;
          found = true;
        }
      }
    }
  }
  return out;
}

TEST(CloudMeshNeighbours, SortedGroupsPairAsTheTriangleWalk) {
  // Few points, many triangles: edges shared by several triangles, and
  // degenerate triangles whose own edges repeat.
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range)) + 1;
  };
  // Point numbers spaced by a stride (powers of two among them, and one that
  // spreads the numbers far above the edge count) give the structured keys
  // the edge table must hash apart.
  struct Case {
    int points;
    int stride;
    int triangles;
  };
  for (const Case& c : {Case{4, 1, 300}, Case{8, 1, 300}, Case{30, 1, 300}, Case{60, 256, 1000},
                        Case{300, 4096, 1000}, Case{500, 1000003, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.points << " points, stride " << c.stride);
    std::vector<int> tri(3 * static_cast<std::size_t>(c.triangles));
    for (int& v : tri) v = (next(c.points) - 1) * c.stride + 1;
    EXPECT_EQ(MeshNeighbours(tri.data(), c.triangles), PairwiseNeighbours(tri));
  }
}

TEST(CloudMeshNeighbours, OpenFanClosedByItsMirror) {
  // Triangles around point 1 that share no edge, so that all their edges stay
  // open at once, then the same triangles turned over: each pairs with its
  // mirror across all three edges.
  constexpr int kFan = 400;
  std::vector<int> tri;
  for (int i = 0; i < kFan; ++i) tri.insert(tri.end(), {1, 2 + 2 * i, 3 + 2 * i});
  for (int i = 0; i < kFan; ++i) tri.insert(tri.end(), {1, 3 + 2 * i, 2 + 2 * i});
  const auto n = MeshNeighbours(tri.data(), 2 * kFan);
  ASSERT_EQ(n.size(), 6u * kFan);
  for (int i = 0; i < kFan; ++i) {
    SCOPED_TRACE(i);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(n[3 * i + k], static_cast<std::uint32_t>(kFan + i + 1));
      EXPECT_EQ(n[3 * (kFan + i) + k], static_cast<std::uint32_t>(i + 1));
    }
  }
}

// Random corners in 1..points; a grid of side x side points, two triangles a cell.
std::vector<int> RandomTriangles(int points, int triangles, std::uint32_t seed) {
  std::vector<int> tri(3 * static_cast<std::size_t>(triangles));
  for (int& v : tri) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(points)) + 1;
  }
  return tri;
}
std::vector<int> GridTriangles(int side) {
  std::vector<int> tri;
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      const int a = y * side + x + 1;
      tri.insert(tri.end(), {a, a + 1, a + side, a + side, a + 1, a + side + 1});
    }
  }
  return tri;
}

TEST(CloudMeshNeighbours, ByPointWalkPairsAsTheReference) {
  // With the point count the open edges are listed by lower point and each
  // triangle is handed out once no later triangle can pair it: few points and
  // many triangles (shared and repeated edges), a grid, a grid walked
  // backwards, and a point count far above the points used.
  struct Case {
    int points;
    std::vector<int> tri;
  };
  std::vector<int> backwards = GridTriangles(12);
  std::reverse(backwards.begin(), backwards.end());
  const Case cases[] = {{4, RandomTriangles(4, 300, 1)},      {8, RandomTriangles(8, 300, 2)},
                        {30, RandomTriangles(30, 300, 3)},    {200, RandomTriangles(200, 1000, 4)},
                        {2500, RandomTriangles(1000, 1000, 5)}, {30 * 30, GridTriangles(30)},
                        {12 * 12, backwards}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, " << c.tri.size() / 3 << " triangles");
    const int n = static_cast<int>(c.tri.size() / 3);
    ASSERT_TRUE(MeshNeighbourStream(c.tri.data(), n, c.points).Ready());
    EXPECT_EQ(MeshNeighbours(c.tri.data(), n, c.points), PairwiseNeighbours(c.tri));
  }
}

TEST(CloudMeshNeighbours, ByPointWalkWidensForFarPairs) {
  // A strip closed into a ring: the first triangle pairs with the last, so
  // the whole strip waits; several times the first window.
  constexpr int kTriangles = 40000;
  std::vector<int> tri;
  // Points 1..H on one side, H+1..2H on the other; the last pair of
  // triangles comes back to the first points.
  constexpr int kHalf = kTriangles / 2;
  for (int i = 0; i < kHalf; ++i) {
    const int lo = i + 1;
    const int loNext = (i + 1) % kHalf + 1;
    tri.insert(tri.end(), {lo, loNext, lo + kHalf, lo + kHalf, loNext, loNext + kHalf});
  }
  const auto byPoint = MeshNeighbours(tri.data(), kTriangles, kTriangles);
  EXPECT_EQ(byPoint, MeshNeighbours(tri.data(), kTriangles));
  ASSERT_EQ(byPoint.size(), 3u * kTriangles);
  EXPECT_EQ(byPoint[2], static_cast<std::uint32_t>(kTriangles));  // edge (hi, lo) of the first triangle
  EXPECT_EQ(byPoint[3 * (kTriangles - 1) + 1], 1u);
  EXPECT_EQ(byPoint[0], 0u);
}

TEST(CloudMeshNeighbours, PointCountThatDoesNotHoldFallsBack) {
  // A corner above the count given, more points than three a triangle, or
  // no count: the hash walk, the same neighbours.
  int tri[] = {1, 2, 3, 3, 2, 9};
  const std::vector<std::uint32_t> expected{0, 2, 0, 1, 0, 0};
  for (int count : {0, 4, 6, 7}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(MeshNeighbourStream(tri, 2, count).Ready());
    EXPECT_EQ(MeshNeighbours(tri, 2, count), expected);
  }
  EXPECT_FALSE(MeshNeighbourStream(tri, 1, 4).Ready());
  EXPECT_TRUE(MeshNeighbourStream(tri, 1, 3).Ready());
}

// A sink that hands out room in a small buffer, as the record sink does.
struct ReservingHexSink : HexSink {
  static constexpr std::size_t kBufferSize = 64;
  std::vector<std::uint8_t> room;
  std::uint8_t* Reserve(std::size_t count) {
    Flush();
    room.assign(count, 0);
    return room.data();
  }
  void Flush() {
    Bytes(room.data(), room.size());
    room.clear();
  }
  void StoreU32(std::uint32_t v, std::uint8_t* out) const { std::memcpy(out, &v, 4); }
  void U8(std::uint8_t v) { Flush(); HexSink::U8(v); }
  void U32(std::uint32_t v) { Flush(); HexSink::U32(v); }
  void F32(float v) { Flush(); HexSink::F32(v); }
  void F64(double v) { Flush(); HexSink::F64(v); }
};

TEST(CloudMeshPayloads, TailWithNeighboursFoundWhileWritten) {
  // The same bytes whether the neighbours were found first or while the
  // triangles are written, with and without the count prefix.
  std::vector<int> tri = GridTriangles(9);
  const int n = static_cast<int>(tri.size() / 3);
  std::vector<float> xyz(3 * 81, 0.0f);
  Points pts(xyz.data(), 81);
  Mesh mesh(&pts.p, tri.data(), n);
  const auto whole = MeshNeighbours(tri.data(), n);
  for (int release : {9, 13}) {
    SCOPED_TRACE(release);
    HexSink first;
    EmitTrianglesTail(first, release, mesh.m, whole);
    HexSink plain;
    MeshNeighbourStream plainStream(tri.data(), n, 81);
    EmitTrianglesTail(plain, release, mesh.m, plainStream);
    EXPECT_EQ(plain.hex, first.hex);
    ReservingHexSink blocks;
    MeshNeighbourStream blockStream(tri.data(), n, 81);
    EmitTrianglesTail(blocks, release, mesh.m, blockStream);
    blocks.Flush();
    EXPECT_EQ(blocks.hex, first.hex);
  }
}

TEST(CloudMeshPayloads, LengthsAndTail) {
  CloudPayloadLengths l;
  ASSERT_TRUE(MeshPayloads(9, 5, 3, 1, l));
  EXPECT_EQ(l.o3, 102u);  // 2 + 61 + 15 + 24
  EXPECT_EQ(l.o1, 59u);
  EXPECT_EQ(l.o2, 1u + 56u + 48u);
  ASSERT_TRUE(MeshPayloads(13, 5, 3, 1, l));
  EXPECT_EQ(l.o3, 5u + 61u + 15u + 24u + 3u + 6u + 2u);
  ASSERT_TRUE(MeshPayloads(11, 5, 3, 1, l));
  EXPECT_EQ(l.o3, 5u + 61u + 15u + 24u);

  float xyz[12] = {};
  int tri[] = {1, 2, 3, 3, 2, 4};
  Points pts(xyz, 4);
  Mesh mesh(&pts.p, tri, 2);
  const auto n = MeshNeighbours(tri, 2);
  HexSink r9, r13;
  EmitTrianglesTail(r9, 9, mesh.m, n);
  EmitTrianglesTail(r13, 13, mesh.m, n);
  EXPECT_EQ(r9.hex, "0001010100" "04000000" "0100000005" "0200000005" "0300000005" "0400000005"
                    "02000000"
                    "01000000" "02000000" "03000000" "00000000" "02000000" "00000000"
                    "03000000" "02000000" "04000000" "01000000" "00000000" "00000000" +
                        Extents());
  EXPECT_EQ(r13.hex, "0001010100" "1004000000" "100100000005" "100200000005" "100300000005" "100400000005"
                     "1002000000"
                     "1001000000" "1002000000" "1003000000" "1000000000" "1002000000" "1000000000"
                     "1003000000" "1002000000" "1004000000" "1001000000" "1000000000" "1000000000" +
                         Extents());
  ASSERT_TRUE(MeshPayloads(13, 5, 4, 2, l));
  EXPECT_EQ(r13.hex.size() / 2, l.o3 - 5u);
}

TEST(CloudMeshChecks, RefusedMeshes) {
  float xyz[9] = {};
  int good[] = {1, 2, 3};
  int zero[] = {0, 2, 3};
  int above[] = {1, 2, 4};
  Points pts(xyz, 3);
  Points noCoords(nullptr, 3);
  Points noCount(xyz, 0);
  Mesh ok(&pts.p, good, 1);
  Mesh noTriangles(&pts.p, nullptr, 1);
  Mesh noPoints(nullptr, good, 1);
  Mesh coordless(&noCoords.p, good, 1);
  Mesh countless(&noCount.p, good, 1);
  Mesh noTriangleCount(&pts.p, good, 0);
  Mesh indexZero(&pts.p, zero, 1);
  Mesh indexAbove(&pts.p, above, 1);
  EXPECT_EQ(CheckMesh(&ok.m, 9), 0);
  EXPECT_EQ(CheckMesh(nullptr, 9), kErrMeshRefused);
  for (const Mesh* m : {&noTriangles, &noPoints, &coordless, &countless, &noTriangleCount, &indexZero, &indexAbove})
    EXPECT_EQ(CheckMesh(&m->m, 9), kErrMeshRefused);
  // Too many triangles for the length fields: refused before any index is read.
  Mesh huge(&pts.p, good, 200000000);
  EXPECT_EQ(CheckMesh(&huge.m, 13), kErrMeshRefused);
}

TEST(PointCloudCopy, DeepCopyKeepsExtentsAndRefusesBadClouds) {
  // Extents that do not enclose the points are copied unchanged.
  float xyz[6] = {5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
  unsigned char flags[2] = {1, 0};
  Points pts(xyz, 2);
  Cloud cloud(&pts.p, flags);
  cloud.c.protection = 0;
  auto copy = CopyCloud(&cloud.c, 9);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->points, nullptr);
  EXPECT_NE(copy->points->coordinates, xyz);
  EXPECT_EQ(std::memcmp(copy->points->coordinates, xyz, sizeof xyz), 0);
  EXPECT_EQ(copy->activationFlags[1], 0);
  EXPECT_EQ(copy->protection, 0);
  EXPECT_EQ(copy->points->maxZ, 3.0);
  Cloud noFlags(&pts.p, nullptr);
  EXPECT_EQ(CopyCloud(&noFlags.c, 9), nullptr);
  EXPECT_EQ(CopyCloud(nullptr, 9), nullptr);
}

TEST(CloudMeshCopy, DeepCopyAndIndexRefusal) {
  float xyz[12] = {};
  int tri[] = {1, 2, 3, 3, 2, 4};
  int above[] = {1, 2, 3, 3, 2, 5};
  Points pts(xyz, 4);
  Mesh mesh(&pts.p, tri, 2);
  auto copy = CopyMesh(&mesh.m, 13);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->triangleCount, 2);
  EXPECT_EQ(copy->triangles[5], 4);
  EXPECT_EQ(copy->points->pointCount, 4);
  Mesh bad(&pts.p, above, 2);
  EXPECT_EQ(CopyMesh(&bad.m, 13), nullptr);
}
