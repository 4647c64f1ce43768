// The CATIA-saved parts: every record of the point, line, conic, analytic
// surface and topology types decodes, and every face's first child is a
// surface that decodes when its type has a decoder. The two cube parts hold a
// box: one solid, a skin of six faces on three pairs of parallel planes whose
// pairs are orthogonal, loops of four edges, and lines and free points on the
// box's edges and corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"

namespace {

bool Load(const std::string& path, V5FileContext* c) {
  return test::LoadPartGeometry(path, c);
}

// Types whose decoders hang a structure on every record.
bool Structured(int type) {
  static const int types[] = {10, 12, 100, 101, 102, 150, 151, 152, 200, 201, 202, 203, 204,
                              502, 510, 512, 520, 521, 524, 525};
  for (int t : types) {
    if (t == type) return true;
  }
  return false;
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The box of three plane pairs: unit normals and the two offsets of each.
struct Box {
  double n[3][3];
  double lo[3], hi[3];
  double size = 0;
  // How many of the pairs hold the point on one of their planes; -1 when it is outside.
  int Planes(const double* p, double tol) const {
    int on = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = Dot(n[k], p);
      if (d < lo[k] - tol || d > hi[k] + tol) return -1;
      on += std::fabs(d - lo[k]) <= tol || std::fabs(d - hi[k]) <= tol;
    }
    return on;
  }
};

void CheckCube(const V5FileContext& c, const std::map<int, std::vector<int>>& byType) {
  ASSERT_EQ(byType.at(525).size(), 1u);
  int skin = -1;
  for (int s : byType.at(520)) {
    if (CgmGetChildCount(s, &c) == 6) skin = s;
  }
  ASSERT_GE(skin, 0);
  std::vector<std::array<double, 6>> planes;  // unit normal, offset, unused
  for (int k = 0; k < 6; ++k) {
    const int face = CgmGetChild(skin, k, &c);
    ASSERT_EQ(CgmGetRecordType(face, &c), 512);
    const int support = CgmGetChild(face, 0, &c);
    ASSERT_EQ(CgmGetRecordType(support, &c), 200);
    double o[3], u[3], v[3], n[3];
    ASSERT_EQ(CgmGetPlaneOrigin(support, o, &c), 0);
    ASSERT_EQ(CgmGetPlaneUAxis(support, u, &c), 0);
    ASSERT_EQ(CgmGetPlaneVAxis(support, v, &c), 0);
    Cross(u, v, n);
    const double len = std::sqrt(Dot(n, n));
    ASSERT_GT(len, 0.0);
    for (double& x : n) x /= len;
    planes.push_back({n[0], n[1], n[2], Dot(n, o), 0, 0});
    for (int e = 1; e < CgmGetChildCount(face, &c); ++e) {
      const int loop = CgmGetChild(face, e, &c);
      if (CgmGetRecordType(loop, &c) != 521) continue;
      const auto* l = static_cast<const CgmLoopData*>(c.Records[loop]->Data);
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->Count, 4);
    }
  }
  // Pair the planes: each has one parallel partner and is orthogonal to the others.
  Box box{};
  std::vector<bool> used(6, false);
  int pairs = 0;
  for (int a = 0; a < 6 && pairs < 3; ++a) {
    if (used[a]) continue;
    for (int b = a + 1; b < 6; ++b) {
      const double d = Dot(planes[a].data(), planes[b].data());
      if (used[b] || std::fabs(std::fabs(d) - 1.0) > 1e-12) continue;
      used[a] = used[b] = true;
      for (int k = 0; k < 3; ++k) box.n[pairs][k] = planes[a][k];
      const double other = d > 0 ? planes[b][3] : -planes[b][3];
      box.lo[pairs] = std::min(planes[a][3], other);
      box.hi[pairs] = std::max(planes[a][3], other);
      ++pairs;
      break;
    }
  }
  ASSERT_EQ(pairs, 3);
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) EXPECT_NEAR(Dot(box.n[a], box.n[b]), 0.0, 1e-12);
    box.size = std::max(box.size, box.hi[a] - box.lo[a]);
  }
  ASSERT_GT(box.size, 0.0);
  const double tol = 1e-9 * box.size;
  if (byType.count(10) != 0) {
    for (int i : byType.at(10)) {
      double p[3];
      ASSERT_EQ(CgmGetPointCoordinates(i, p, &c), 0);
      // A corner, or the part's origin at the box's centre (the saved cubes hold one there).
      const double centre[3] = {0.5 * (box.lo[0] + box.hi[0]), 0.5 * (box.lo[1] + box.hi[1]), 0.5 * (box.lo[2] + box.hi[2])};
      bool atCentre = true;
      for (int k = 0; k < 3; ++k) atCentre = atCentre && std::fabs(Dot(box.n[k], p) - centre[k]) <= tol;
      if (!atCentre && box.Planes(p, tol) >= 0) {
        EXPECT_EQ(box.Planes(p, tol), 3) << "point " << i;
      }
    }
  }
  if (byType.count(100) != 0) {
    for (int i : byType.at(100)) {
      double o[3], d[3], t0, t1;
      ASSERT_EQ(CgmGetLineOrigin(i, o, &c), 0);
      ASSERT_EQ(CgmGetLineDirection(i, d, &c), 0);
      ASSERT_EQ(CgmGetLineStartParam(i, &t0, &c), 0);
      ASSERT_EQ(CgmGetLineEndParam(i, &t1, &c), 0);
      for (double t : {t0, t1}) {
        const double p[3] = {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]};
        if (box.Planes(p, tol) >= 0) {
          EXPECT_GE(box.Planes(p, tol), 2) << "line " << i;
        }
      }
    }
  }
}

}  // namespace

TEST(GeomSamplesTest, SavedRecordsDecodeAndTheCubesAreBoxes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const char* files[] = {"Roger_frontwheelshaftcoupling.CATPart", "Roger_rearwheelshaftcoupling.CATPart",
                         "Roger_Armbaserotationcollar.CATPart",   "Roger_breadboardplacementplate.CATPart",
                         "r28-cube/Cube.CATPart",                 "r28-cube-assembly/01_CATParts/Cube.CATPart"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    V5FileContext c;
    ASSERT_TRUE(Load(root + "/" + file, &c));
    std::map<int, std::vector<int>> byType;
    for (int i = 0; i < c.RecordCount; ++i) {
      const int type = c.Records[i]->Type;
      byType[type].push_back(i);
      if (Structured(type)) {
        EXPECT_NE(c.Records[i]->Data, nullptr) << "record " << i << " type " << type;
      }
    }
    std::string counts;
    for (const auto& [type, list] : byType) counts += " " + std::to_string(type) + ":" + std::to_string(list.size());
    std::printf("%s (level %d):%s\n", file, static_cast<int>(c.CgmLevel), counts.c_str());
    if (byType.count(512) != 0) {
      for (int face : byType[512]) {
        const int support = CgmGetChild(face, 0, &c);
        const int type = CgmGetRecordType(support, &c);
        EXPECT_TRUE(type >= 200 && type < 300) << "face " << face;
        const CgmDispatchRow* row = CgmFindDispatchRow(type);
        if (row != nullptr && row->Decode != nullptr) {
          EXPECT_NE(c.Records[support]->Data, nullptr) << "face " << face;
        }
      }
    }
    if (std::strstr(file, "Cube.CATPart") != nullptr) CheckCube(c, byType);
    V5FileClose(&c);
  }
}
