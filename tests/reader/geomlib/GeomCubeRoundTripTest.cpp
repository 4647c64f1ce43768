// The cube our writer writes, read back at release index 10: its planes lie
// on the box's faces as written, its edge p-curves are the lines the writer
// gave, and its topology is that of a box: one solid, one skin of six faces
// whose reversals follow the planes' normals, six loops of four edges.
#include <gtest/gtest.h>

#include "tests/reader/file/CgmPartLoad.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

class GeomCubeRoundTripTest : public test::SessionTest {};

// Opens the part and decodes its geometry table as the loader does.
bool Load(const std::string& path, V5FileContext* c) {
  return test::LoadPartGeometry(path, c);
}

bool Near(const double* a, const K7RVector& b, double tol) {
  return std::fabs(a[0] - b.x) <= tol && std::fabs(a[1] - b.y) <= tol && std::fabs(a[2] - b.z) <= tol;
}

}  // namespace

TEST_F(GeomCubeRoundTripTest, CubeReadsBackAsABox) {
  std::string path = out.File("cube.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  const v5demo::Model model = v5demo::Cube();
  const v5demo::Written written = v5demo::WriteSolid(v5demo::Handles(), model, "Cube");
  ASSERT_GT(written.body, 0);
  ASSERT_EQ(module->CloseV5File(0), 1);

  V5FileContext c;
  ASSERT_TRUE(Load(path, &c));
  EXPECT_EQ(c.CgmLevel, 22);
  std::map<int, std::vector<int>> byType;
  for (int i = 0; i < c.RecordCount; ++i) byType[c.Records[i]->Type].push_back(i);
  // The planes after the part's default ones are the box's, as written:
  // each origin on its face, the normal U x V along an axis and outward.
  const std::vector<int>& planes = byType[200];
  ASSERT_EQ(planes.size(), 3 + model.supports.size());
  const double centre[3] = {50.0, 50.0, 50.0};
  std::map<int, int> faceOfPlane;
  for (std::size_t k = 0; k < model.supports.size(); ++k) {
    SCOPED_TRACE("support " + std::to_string(k));
    const v5demo::Support& s = model.supports[k];
    int found = -1;
    for (int i : planes) {
      double o[3], u[3], v[3];
      ASSERT_EQ(CgmGetPlaneOrigin(i, o, &c), 0);
      ASSERT_EQ(CgmGetPlaneUAxis(i, u, &c), 0);
      ASSERT_EQ(CgmGetPlaneVAxis(i, v, &c), 0);
      if (Near(o, s.origin, 1e-12) && Near(u, s.u, 1e-12) && Near(v, s.v, 1e-12)) found = i;
    }
    ASSERT_GE(found, 0);
    double o[3], n[3];
    const double uv[2] = {0.0, 0.0};
    ASSERT_EQ(CgmGetPlaneDirection(found, uv, n, &c), 0);
    CgmGetPlaneOrigin(found, o, &c);
    const K7RVector& a = s.u;
    const K7RVector& b = s.v;
    const double normal[3] = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    int axis = -1;
    for (int d = 0; d < 3; ++d) {
      if (std::fabs(std::fabs(normal[d]) - 1.0) <= 1e-12) axis = d;
    }
    ASSERT_GE(axis, 0);
    EXPECT_TRUE(o[axis] == 0.0 || o[axis] == 100.0);
    const double outward = (o[axis] - centre[axis]) * normal[axis];
    EXPECT_GT(outward, 0.0);
    EXPECT_EQ(CgmIsPlaneParamScaled(found, &c), 0);
  }

  // Every edge p-curve is a line of its support plane's (u, v) space, as the
  // writer gave it: origin, direction and limits.
  std::vector<int> cubeLines;
  for (int i : byType[150]) {
    if (CgmGetChild(i, 0, &c) >= planes[3]) cubeLines.push_back(i);
  }
  ASSERT_EQ(cubeLines.size(), 24u);
  int matched = 0;
  for (const v5demo::Face& face : model.faces) {
    for (const v5demo::LoopUse& use : face.loop) {
      for (int i : cubeLines) {
        double o[2], d[2], t0 = 0, t1 = 0;
        ASSERT_EQ(CgmGetEdgeLineOrigin(i, o, &c), 0);
        ASSERT_EQ(CgmGetEdgeLineDirection(i, d, &c), 0);
        ASSERT_EQ(CgmGetEdgeLineStartParam(i, &t0, &c), 0);
        ASSERT_EQ(CgmGetEdgeLineEndParam(i, &t1, &c), 0);
        const v5demo::PCurve& p = use.pcurve;
        if (o[0] == p.a.first && o[1] == p.a.second && d[0] == p.direction.first && d[1] == p.direction.second &&
            t0 == p.limits.first && t1 == p.limits.second)
          ++matched;
      }
    }
  }
  EXPECT_GE(matched, 24);

  // One solid, one skin of the six faces, each face on one of the planes
  // with its loop of four edges.
  ASSERT_EQ(byType[525].size(), 1u);
  ASSERT_NE(c.Records[byType[525][0]]->Data, nullptr);
  const int skin = byType[520].back();
  ASSERT_EQ(CgmGetChildCount(skin, &c), 6);
  const auto* senses = static_cast<const CgmSkinData*>(c.Records[skin]->Data);
  ASSERT_NE(senses, nullptr);
  EXPECT_EQ(senses->Count, 6);
  int reversals[6] = {-7, -7, -7, -7, -7, -7};
  EXPECT_EQ(CgmGetSkinFaceReversals(skin, reversals, &c), 0);
  for (int k = 0; k < 6; ++k) {
    const int face = CgmGetChild(skin, k, &c);
    ASSERT_EQ(CgmGetRecordType(face, &c), 512);
    // Every plane's normal points outward, so no face is reversed.
    EXPECT_EQ(reversals[k], 0) << k;
    int flag = -7;
    EXPECT_EQ(CgmIsSkinFaceReversed(skin, face, &flag, &c), 0);
    EXPECT_EQ(flag, reversals[k]);
    const int support = CgmGetChild(face, 0, &c);
    EXPECT_EQ(CgmGetRecordType(support, &c), 200);
    EXPECT_GE(support, planes[3]);
    const int loop = CgmGetChild(face, 1, &c);
    ASSERT_EQ(CgmGetRecordType(loop, &c), 521);
    const auto* l = static_cast<const CgmLoopData*>(c.Records[loop]->Data);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Count, 4);
    int edges = 0;
    for (int e = 0; e < CgmGetChildCount(loop, &c); ++e) edges += CgmGetRecordType(CgmGetChild(loop, e, &c), &c) == 511;
    EXPECT_EQ(edges, 4);
  }
  int flag = -7;
  EXPECT_EQ(CgmIsSkinFaceReversed(skin, planes[0], &flag, &c), kCgmInvalid);
  EXPECT_EQ(flag, kCgmInvalid);
  EXPECT_EQ(CgmIsSkinFaceReversed(planes[0], skin, &flag, &c), -1);
  V5FileClose(&c);
}
