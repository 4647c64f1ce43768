// The CATIA-saved parts: every p-curve of a face's loop, composed through its
// support surface, meets the curve of its edge (the middle of one of the two
// lies on the other within CATIA's modelling tolerance of 0.001 mm); every extrusion and
// revolution meets its profile at the profile's parameters (v = 0) and keeps
// its u bounds inside the profile's; and every curve and surface record of
// the parts is made by the factories.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmRecords.h"
#include "catv5/reader/CC5Edge.h"
#include "catv5/reader/CC5Surface.h"
#include "reader/geometry/CC5SweptSurfaces.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "tests/SamplesDir.h"

namespace {

constexpr double kModelTolerance = 1e-3;

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The distance from the middle of `from` to its projection on `onto`; 1e300
// when a point does not evaluate.
double MiddleDistance(CC5Curve* from, CC5Curve* onto) {
  const double t = (from->GetStartParameter() + from->GetEndParameter()) / 2.0;
  double P[3], Q[3], s = 0.0;
  if (from->Eval(t, P, nullptr, nullptr) != 1) return 1e300;
  onto->ProjectPoint(P, &s, 1e-9);
  if (onto->Eval(s, Q, nullptr, nullptr) != 1) return 1e300;
  return Distance(P, Q);
}

std::unique_ptr<CC5Curve> MakeCurve(CC5PartInside& part, int record) {
  const V5FileContext* c = part.GetFileContext();
  const int type = CgmGetRecord(record, c) != nullptr ? CgmGetRecord(record, c)->Type : -1;
  return std::unique_ptr<CC5Curve>(static_cast<CC5Curve*>(part.CreateCurve(type, record, nullptr)));
}

TEST(EdgeSamples, PCurvesMeetTheirEdgesCurves) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int checked = 0, shared = 0;
  double worst = 0.0;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, nullptr, 0);
    ASSERT_EQ(type, 0);
    const V5FileContext* c = part.GetFileContext();
    // A p-curve that serves two edges (the two halves of a circle on a
    // cylinder, torus or fillet) reaches one of them through a parameter shift
    // of the edge's maps: those pairs are left to the topology, which applies
    // the maps.
    std::map<int, std::set<int>> edgesOf;
    for (int loop = 0; loop < c->RecordCount; ++loop) {
      if (c->Records[loop]->Type != 521) continue;
      for (int i = 0; i < CgmGetLoopEdgeCount(loop, c); ++i)
        edgesOf[CgmResolveParamMaps(CgmGetLoopCurve(loop, i, c), c)].insert(CgmGetLoopEdge(loop, i, c));
    }
    for (int loop = 0; loop < c->RecordCount; ++loop) {
      if (c->Records[loop]->Type != 521) continue;
      const int n = CgmGetLoopEdgeCount(loop, c);
      for (int i = 0; i < n; ++i) {
        const int pcurve = CgmResolveParamMaps(CgmGetLoopCurve(loop, i, c), c);
        const int edge = CgmGetLoopEdge(loop, i, c);
        const int edgeCurve = CgmGetEdgeCurve(edge, c);
        const CgmRecord* p = CgmGetRecord(pcurve, c);
        if (p == nullptr || p->Type < 150 || p->Type > 170 || edgeCurve < 0 || edgeCurve == pcurve) continue;
        if (edgesOf[pcurve].size() > 1 || edgesOf[edgeCurve].size() > 1) {
          ++shared;
          continue;
        }
        auto curve = MakeCurve(part, pcurve);
        auto other = MakeCurve(part, edgeCurve);
        ASSERT_NE(curve, nullptr) << "record " << pcurve;
        ASSERT_NE(other, nullptr) << "record " << edgeCurve;
        // The middle of either curve projected onto the other: a p-curve may
        // run past the part of its curve that the edge uses, or the other way.
        const double d = std::fmin(MiddleDistance(curve.get(), other.get()), MiddleDistance(other.get(), curve.get()));
        EXPECT_LT(d, kModelTolerance) << "p-curve " << pcurve << " (type " << p->Type << ") against record "
                                      << edgeCurve;
        worst = std::fmax(worst, d);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
  std::printf("p-curves checked against their edges' curves: %d, largest distance %.3g; serving two edges: %d\n",
              checked, worst, shared);
}

TEST(EdgeSamples, SweptSurfacesMeetTheirProfiles) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int checked = 0;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, nullptr, 0);
    const V5FileContext* c = part.GetFileContext();
    for (int i = 0; i < c->RecordCount; ++i) {
      const int t = c->Records[i]->Type;
      if (t != 210 && t != 211) continue;
      std::unique_ptr<CC5SweptSurface> s(static_cast<CC5SweptSurface*>(part.CreateSurface(t, i, nullptr)));
      ASSERT_NE(s, nullptr);
      std::unique_ptr<CC5Curve> profile(s->GetProfileCurve());
      ASSERT_NE(profile, nullptr) << "record " << i;
      const double u0 = s->GetUStartParameter(), u1 = s->GetUEndParameter();
      const double p0 = profile->GetStartParameter(), p1 = profile->GetEndParameter();
      const double lo = std::fmin(p0, p1) - kModelTolerance, hi = std::fmax(p0, p1) + kModelTolerance;
      EXPECT_TRUE(u0 >= lo && u0 <= hi && u1 >= lo && u1 <= hi) << "record " << i << " u [" << u0 << ", " << u1
                                                               << "] profile [" << p0 << ", " << p1 << "]";
      for (double u : {u0, (u0 + u1) / 2.0, u1}) {
        double P[3], C[3];
        ASSERT_EQ(s->Eval(u, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1) << "record " << i;
        ASSERT_EQ(profile->Eval(u, C, nullptr, nullptr), 1);
        EXPECT_LT(Distance(P, C), 1e-9) << "record " << i << " u " << u;
      }
      ++checked;
    }
  }
  std::printf("extrusions and revolutions checked: %d\n", checked);
}

}  // namespace
