// The entity listings of v5info on every CATIA-saved CATPart. --records: every
// curve and surface record is covered (no "not yet" type remains), each
// covered record is counted under its class's type id, and the planes and
// cylinders of the V5R20 parts evaluate to points on their stored geometry.
// --entities, through the public interface: every curve and surface it
// reaches is one of those records, evaluated as the record listing does.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "tests/SamplesDir.h"
#include "catv5/catv5.h"
#include "tools/v5info/InfoEntities.h"
#include "tools/v5info/InfoRecordEntities.h"

using catv5::tools::InfoCollectEntities;
using catv5::tools::InfoCollectRecordEntities;
using catv5::tools::InfoEntitySummary;
using catv5::tools::InfoFormatEntities;

namespace {

bool Covered(int type) {
  switch (type) {
    case 100: case 101: case 102: case 105: case 106: case 110: case 120: case 130:
    case 150: case 151: case 152: case 153: case 154: case 155: case 160: case 170:
    case 200: case 201: case 202: case 203: case 204: case 210: case 211: case 212: case 214: case 215:
    case 216: case 231: case 241: case 242: case 243: case 244: case 245: case 246: case 251:
      return true;
    default:
      return false;
  }
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

TEST(InfoEntities, CountsAgreeWithTheRecordTable) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, nullptr, 0);
    ASSERT_EQ(type, 0);
    const V5FileContext* c = part.GetFileContext();
    ASSERT_GT(c->RecordCount, 0);
    std::map<int, int> curves, notYet;
    for (int i = 0; i < c->RecordCount; ++i) {
      const int t = c->Records[i]->Type;
      if ((t < 100 || t > 170) && (t < 200 || t > 251)) continue;
      if (Covered(t))
        ++curves[t == 105 && CgmGetRecord(i, c)->ChildCount < 3 ? 106 : t];
      else
        ++notYet[t];
    }
    const InfoEntitySummary s = InfoCollectRecordEntities(&part);
    EXPECT_EQ(s.notYet, notYet);
    // Every curve and surface record of the saved parts has its class.
    EXPECT_TRUE(notYet.empty());
    // A spiral record with its limits reports 105; every other covered record its own type.
    std::map<int, int> covered = s.covered;
    EXPECT_EQ(covered, curves);
    int rows = 0;
    for (const auto& [t, n] : curves) rows += n;
    EXPECT_EQ(static_cast<int>(s.rows.size()), rows);
    for (const auto& row : s.rows) EXPECT_EQ(row.evaluated, 1) << "record " << row.record;
    const std::string text = InfoFormatEntities(s);
    EXPECT_NE(text.find("not yet: "), std::string::npos);
  }
}

// The V5R20 parts' planes and cylinders: points of the entities at their
// middle and near their bounds lie on the plane (O, U x V) and on the
// cylinder of the stored axis and radius.
TEST(InfoEntities, PlanesAndCylindersOfTheV5R20Parts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int planes = 0, cylinders = 0;
  for (const char* name : test::kSavedParts) {
    if (std::string(name).rfind("Roger_", 0) != 0) continue;
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, nullptr, 0);
    const V5FileContext* c = part.GetFileContext();
    for (int i = 0; i < c->RecordCount; ++i) {
      const int t = c->Records[i]->Type;
      if (t != 200 && t != 201) continue;
      std::unique_ptr<CC5Surface> s(static_cast<CC5Surface*>(part.CreateSurface(t, i, nullptr)));
      ASSERT_NE(s, nullptr);
      double o[3], a[3], b[3];
      if (t == 200) {
        ASSERT_EQ(CgmGetPlaneOrigin(i, o, c), 0);
        ASSERT_EQ(CgmGetPlaneUAxis(i, a, c), 0);
        ASSERT_EQ(CgmGetPlaneVAxis(i, b, c), 0);
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double len = std::sqrt(Dot(n, n));
        ASSERT_GT(len, 0.0);
        for (double u : {-3.0, 0.0, 17.5})
          for (double v : {-8.0, 0.0, 2.25}) {
            double P[3];
            ASSERT_EQ(s->Eval(u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
            const double d[3] = {P[0] - o[0], P[1] - o[1], P[2] - o[2]};
            EXPECT_NEAR(Dot(d, n) / len, 0.0, 1e-9) << "record " << i;
          }
        ++planes;
      } else {
        double r = 0;
        ASSERT_EQ(CgmGetCylinderOrigin(i, o, c), 0);
        ASSERT_EQ(CgmGetCylinderXAxis(i, a, c), 0);
        ASSERT_EQ(CgmGetCylinderYAxis(i, b, c), 0);
        ASSERT_EQ(CgmGetCylinderRadius(i, &r, c), 0);
        double z[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double len = std::sqrt(Dot(z, z));
        for (double& k : z) k /= len;
        const double u0 = s->GetUStartParameter(), u1 = s->GetUEndParameter();
        const double v0 = s->GetVStartParameter(), v1 = s->GetVEndParameter();
        for (double u : {u0, (u0 + u1) / 2, u1})
          for (double v : {v0, (v0 + v1) / 2, v1}) {
            double P[3];
            ASSERT_EQ(s->Eval(u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
            const double d[3] = {P[0] - o[0], P[1] - o[1], P[2] - o[2]};
            const double along = Dot(d, z);
            const double radial[3] = {d[0] - along * z[0], d[1] - along * z[1], d[2] - along * z[2]};
            EXPECT_NEAR(std::sqrt(Dot(radial, radial)), r, 1e-9) << "record " << i;
          }
        ++cylinders;
      }
    }
  }
  EXPECT_GT(planes, 0);
  EXPECT_GT(cylinders, 0);
}

// The public walk of the groups: each curve and surface once, each a record
// the record listing also gives, with the same type id, bounds and middle;
// the faces of the solids give every surface a face lies on.
TEST(InfoEntities, PublicWalkAgreesWithTheRecordListing) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    const InfoEntitySummary records = InfoCollectRecordEntities(&part);
    std::map<std::int32_t, const catv5::tools::InfoEntityRow*> byRecord;
    for (const auto& row : records.rows) byRecord[row.record] = &row;
    const InfoEntitySummary walked = InfoCollectEntities(&part);
    EXPECT_TRUE(walked.notYet.empty());
    std::int32_t last = -1;
    for (const auto& row : walked.rows) {
      SCOPED_TRACE("record " + std::to_string(row.record));
      EXPECT_GT(row.record, last);  // once each, in record order
      last = row.record;
      const auto it = byRecord.find(row.record);
      ASSERT_NE(it, byRecord.end());
      const catv5::tools::InfoEntityRow& r = *it->second;
      EXPECT_EQ(row.typeId, r.typeId);
      EXPECT_EQ(row.surface, r.surface);
      EXPECT_EQ(row.evaluated, 1);
      for (int k = 0; k < (row.surface ? 4 : 2); ++k) EXPECT_EQ(row.bounds[k], r.bounds[k]) << k;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(row.middle[k], r.middle[k], 1e-9) << k;
    }
    // A part with solids reaches surfaces and curves.
    bool solid = false;
    for (int i = 0; i < part.GetFileContext()->RecordCount; ++i) solid |= part.GetFileContext()->Records[i]->Type == 525;
    if (solid) {
      EXPECT_GT(walked.rows.size(), 0u);
    }
  }
}

}  // namespace
