// The geometry a tolerance and a roughness symbol hand out, over the saved
// cube: tolerance data objects added to its feature container name the
// feature whose B-rep scope leads to a group of one child; the entity each
// hands out is new and the caller's (released here, ASan clean).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSGeometricTolerance.h"
#include "reader/annotations/CC5TPSRoughness.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "tests/SamplesDir.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

using annot_test::Refs;
using annot_test::SpecModel;

namespace {

// A data object adopted by the container (which then owns it).
CC5SpecObject* Adopt(CC5SpecBlock* block, std::int32_t tag, const char* early) {
  auto* o = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(o, tag);
  CC5SpecObject::SetRecordKind(o, kCC5RecordDataObject);
  CC5SpecObject::SetDataObjectFlag(o, 1);
  CC5SpecObject::SetEarlyType(o, early);
  CC5SpecBlock::AdoptObject(block, o);
  return o;
}

}  // namespace

TEST(ToleranceGeometrySamples, TheEntityOfTheSavedCubeIsTheCallers) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 1;
  o.ReadAnnotations = 1;
  int type = -3;
  CC5SetLastError(0);
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  ASSERT_FALSE(part.LoadFailed());
  part.CompleteLoad();
  CC5SpecBlock* features = part.GetBrepHolder()->blocks.blockTable[1];
  ASSERT_NE(features, nullptr);
  // Feature 18 of the saved cube (a curve) has a B-rep scope whose first
  // cell's group holds one child.
  const std::int32_t base = 900000;
  CC5SpecObject* component = Adopt(features, base + 1, "CATMmrGeometricComponent");
  SpecModel::Block(component, "ReferencedGeom", Refs({18}));
  CC5SpecObject* ttrs = Adopt(features, base + 2, "CATMmrTTRS");
  SpecModel::Block(ttrs, "Components", Refs({base + 1}));
  CC5SpecObject* tolerance = Adopt(features, base + 3, "CATTPSNonSemanticGDT");
  SpecModel::Block(tolerance, "TTRSBloc", Refs({base + 2}));
  CC5SpecObject* roughness = Adopt(features, base + 4, "CATTPSRoughness");
  SpecModel::Block(roughness, "TTRSBloc", Refs({base + 2}));
  CC5SpecBlock* drawing = part.GetBrepHolder()->blocks.blockTable[2];
  // The cube keeps no document properties (an empty reader, status 1, which
  // reads no components): a reader of status 0 stands in.
  CC5DocProp docProp(0);
  docProp.SetStatus(0);
  CC5TPSGeometricToleranceInside t(tolerance, features, drawing, &docProp, &part, nullptr, nullptr, nullptr);
  CC5TPSRoughnessInside r(roughness, features, drawing, &docProp, &part, nullptr, nullptr, nullptr);
  std::int32_t n = -1;
  EXPECT_EQ(t.GetSurfaceCount(&n, 1), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(r.GetSurfaceCount(&n, 1), 1);
  EXPECT_EQ(n, 1);
  for (int k = 0; k < 2; ++k) {
    CC5Entity* entity = nullptr;
    EXPECT_EQ(k == 0 ? t.GetGeometry(0, &entity) : r.GetGeometry(0, &entity), 1);
    ASSERT_NE(entity, nullptr);
    CC5Entity* again = nullptr;
    EXPECT_EQ(k == 0 ? t.GetGeometry(0, &again) : r.GetGeometry(0, &again), 1);
    if (k == 0) {
      // The tolerance's geometry belongs to the feature-interpretation
      // context: the same entity again, freed with the part.
      EXPECT_EQ(again, entity);
    } else {
      // The roughness hands out another entity: each is the caller's.
      EXPECT_NE(again, entity);
      delete entity;
      delete again;
    }
    EXPECT_EQ(k == 0 ? t.GetGeometry(1, &entity) : r.GetGeometry(1, &entity), 0);
    EXPECT_EQ(entity, nullptr);
  }
}
