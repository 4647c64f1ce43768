// The CATIA-saved samples hold no 3D annotation: every one opens, its set is
// empty (no set, count 0 for every type) and the annotation classes run over
// its containers without failing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"

namespace {

// Opens the sample parts and one product with specifications and annotations both switched on,
// asks each document for its annotation set and expects null. For a part it then goes below that
// answer: it builds a set directly over the part's containers, and an annotation object over each
// object of the feature container. Both tests take their options from here, so a null set cannot
// come from reading having been left off.
CC5ReadOptions Options() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadAnnotations = 1;
  return o;
}

}  // namespace

TEST(AnnotationSamples, EveryPartAnswersAnEmptySet) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const char* parts[] = {"Roger_Armbaserotationcollar.CATPart", "Roger_breadboardplacementplate.CATPart",
                         "Roger_frontwheelshaftcoupling.CATPart", "Roger_rearwheelshaftcoupling.CATPart",
                         "r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Cube.CATPart",
                         "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart"};
  for (const char* name : parts) {
    SCOPED_TRACE(name);
    const std::string path = root + "/" + name;
    const CC5ReadOptions options = Options();
    int type = -3;
    // The last error outlives a document, so it is cleared for each file. A value left by the
    // previous one would fail the check for 0 below and could itself make CreateAnnotationSet
    // answer null.
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    EXPECT_EQ(part.CreateAnnotationSet(), nullptr);
    EXPECT_EQ(CC5GetLastError(), 0);
    // The set made directly over the part's containers lists nothing.
    CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
    CC5TPSSetInside set(&part, table, table[2], table[3], nullptr, 0, nullptr, nullptr);
    EXPECT_FALSE(set.HasSetFeature());
    // The loop runs one step past the type range at both ends. An unknown type is no error: the
    // call still returns 1 and writes a count of 0 over the -1.
    for (int t = -1; t <= kTPSTypeCount; ++t) {
      std::int32_t n = -1;
      EXPECT_EQ(set.GetAnnotationCount(t, &n), 1);
      EXPECT_EQ(n, 0) << t;
    }
    CC5TPSShape* out = nullptr;
    // Index 0 equals the count of an empty list, and that case has its own status, 4.
    EXPECT_EQ(set.GetAnnotation(1, 0, &out), 4);
    std::int32_t count = -1;
    set.GetToleranceInfoCount(&count);
    EXPECT_GE(count, 0);
    // No feature of the part classifies as an annotation, and the common
    // attributes of any of them answer without failing.
    CC5SpecBlock* features = table[1];
    const CC5TPSContext c{features, table[2], part.GetDocProp(), &part, nullptr, nullptr, nullptr};
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(features); ++i) {
      CC5SpecObject* o = CC5SpecBlock::GetObject(features, i);
      EXPECT_EQ(CC5GetTPSTypeCode(o), -1);
      CC5TPSAppInside app(o, &part, features, table[2], c.docProp, nullptr, nullptr, nullptr);
      double sum = 0, normal[3];
      app.GetViewAxis(&sum, normal);
      app.CollectUserSurfaces(1);
      app.CollectComponents();
    }
  }
}

TEST(AnnotationSamples, TheProductAnswersNoSet) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const CC5ReadOptions options = Options();
  int type = 1;
  CC5SetLastError(0);
  CC5ProductInside product(path.c_str(), &type, &options, 0);
  ASSERT_NE(product.GetNode(), nullptr);
  EXPECT_EQ(product.CreateAnnotationSet(), nullptr);
  for (int i = 0; i < product.GetComponentCount(); ++i) {
    // GetComponent hands out an object the caller has to delete, hence the unique_ptr inside the
    // loop.
    std::unique_ptr<CC5ProductInside> component(product.GetComponent(i));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->CreateAnnotationSet(), nullptr);
  }
}
