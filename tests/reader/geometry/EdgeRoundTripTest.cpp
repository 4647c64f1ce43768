// Our writer's cube (the v5demo cube) and half-cylinder solid, written at
// release indexes 0, 10 and 18 and read back through the part document:
// every p-curve becomes an edge curve whose 3-D points, composed through its
// plane or cylinder, lie on the edges the writer was given (the cube's twelve
// edges, the cylinder's arcs and lines), whose derivatives agree with finite
// differences, and whose support is shared with the other p-curves on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "catv5/catv5.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmRecords.h"
#include "catv5/reader/CC5EdgeCurves.h"
#include "catv5/reader/CC5Surface.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

constexpr double kTol = 1e-9;

// 0 when P lies on one of the cube's edges (two coordinates at 0 or 100, the
// third between), else its distance from the nearest.
double CubeEdgeDistance(const double P[3]) {
  double best = 1e300;
  for (int free = 0; free < 3; ++free) {
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      double e = 0.0;
      if (k == free)
        e = P[k] < 0 ? -P[k] : (P[k] > 100 ? P[k] - 100 : 0.0);
      else
        e = std::fmin(std::fabs(P[k]), std::fabs(P[k] - 100.0));
      d2 += e * e;
    }
    best = std::fmin(best, std::sqrt(d2));
  }
  return best;
}

// The cylinder of radius 20 and height 50: circles at z = 0 and 50, lines at (+-20, 0).
double CylinderEdgeDistance(const double P[3]) {
  const double rho = std::hypot(P[0], P[1]);
  const double circle = std::hypot(rho - 20.0, std::fmin(std::fabs(P[2]), std::fabs(P[2] - 50.0)));
  const double z = P[2] < 0 ? -P[2] : (P[2] > 50 ? P[2] - 50 : 0.0);
  const double line = std::hypot(std::fabs(std::fabs(P[0]) - 20.0), P[1], z);
  return std::fmin(circle, line);
}

class EdgeRoundTripTest : public test::SessionTest {
protected:
  std::unique_ptr<CC5PartInside> WriteAndOpen(const v5demo::Model& model, const char* name, int release) {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    const std::string path = out.File(std::string(name) + "-r" + std::to_string(release) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return nullptr;
    std::string writable = path;
    const int id = module->CreateV5File(writable.data(), false);
    if (id <= 0) return nullptr;
    const bool made = v5demo::WriteSolid(v5demo::Handles(), model, name).body > 0;
    if (module->CloseV5File(id) != 1 || !made) return nullptr;
    int type = -3;
    auto part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, nullptr, 0);
    if (type != 0 || part->LoadFailed()) return nullptr;
    return part;
  }
};

TEST_F(EdgeRoundTripTest, PCurvesEvaluateOnTheWrittenEdges) {
  struct Kind {
    const char* name;
    v5demo::Model model;
    std::function<double(const double*)> distance;
    int pcurves;  // written by the model's faces
  };
  const Kind kinds[] = {{"Cube", v5demo::Cube(), CubeEdgeDistance, 24},
                        {"Cylinder", v5demo::HalvesCylinder(), CylinderEdgeDistance, 12}};
  for (const Kind& kind : kinds) {
    for (int release : {0, 10, 18}) {
      SCOPED_TRACE(std::string(kind.name) + " at release index " + std::to_string(release));
      auto part = WriteAndOpen(kind.model, kind.name, release);
      ASSERT_NE(part, nullptr);
      const V5FileContext* c = part->GetFileContext();
      int pcurves = 0;
      std::set<int> supports;
      std::set<const CC5Surface*> shared;
      for (int i = 0; i < c->RecordCount; ++i) {
        const int type = c->Records[i]->Type;
        if (type < 150 || type > 170) continue;
        std::unique_ptr<CC5Curve> curve(static_cast<CC5Curve*>(part->CreateCurve(type, i, nullptr)));
        ASSERT_NE(curve, nullptr) << "record " << i;
        auto* edge = static_cast<CC5Edge*>(curve.get());
        const int support = CgmGetFirstChild(i, c);
        const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
        ASSERT_NE(t0, -1e38);
        ASSERT_NE(t1, -1e38);
        shared.insert(edge->GetSupportSurface(2));
        supports.insert(support);
        const double ts[3] = {t0, (t0 + t1) / 2.0, t1};
        double P[3][3], D1[3], D2[3];
        // The default planes' edge lines run 1e7 out from the origin: only the model's are measured.
        bool onModel = true;
        for (int n = 0; n < 3; ++n) {
          ASSERT_EQ(curve->Eval(ts[n], P[n], D1, D2), 1) << "record " << i << " t " << ts[n];
          double uv[2], S[3];
          ASSERT_EQ(edge->Eval2D(ts[n], uv, nullptr, nullptr), 1);
          ASSERT_EQ(edge->GetSupportSurface(2)->Eval(uv[0], uv[1], S, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
                    1);
          for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(P[n][k], S[k], kTol);
            onModel = onModel && std::fabs(P[n][k]) < 1e3;
          }
        }
        if (!onModel) continue;
        for (int n = 0; n < 3; ++n)
          EXPECT_LT(kind.distance(P[n]), kTol) << "record " << i << " t " << ts[n] << ": (" << P[n][0] << ", "
                                               << P[n][1] << ", " << P[n][2] << ")";
        // The derivatives at the middle against finite differences.
        ASSERT_EQ(curve->Eval(ts[1], P[1], D1, D2), 1);
        const double range[2] = {t0 < t1 ? t0 : t1, t0 < t1 ? t1 : t0};
        double N1[3], N2[3];
        ASSERT_EQ(curve->EvalNumericDerivatives(ts[1], range, N1, N2), 1);
        const double n1 = std::hypot(D1[0], D1[1], D1[2]), n2 = std::hypot(D2[0], D2[1], D2[2]);
        for (int k = 0; k < 3; ++k) {
          EXPECT_NEAR(D1[k], N1[k], 1e-6 * (1.0 + n1)) << "record " << i;
          EXPECT_NEAR(D2[k], N2[k], 1e-4 * (1.0 + n2)) << "record " << i;
        }
        ++pcurves;
      }
      EXPECT_GE(pcurves, kind.pcurves);
      // One cached support per support record.
      EXPECT_EQ(shared.size(), supports.size());
    }
  }
}

}  // namespace
