// The tag a body is known by: its record's first child's first child, on the
// geometry tables of the CATIA-saved parts.
#include <gtest/gtest.h>

#include "reader/file/CgmBodyTag.h"
#include "reader/file/CgmQueries.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"

namespace {

int IndexOfTag(const V5FileContext& c, std::uint32_t tag) {
  for (int i = 0; i < c.RecordCount; ++i)
    if (c.Records[i]->Tag == tag) return i;
  return -1;
}

}  // namespace

TEST(CgmBodyTagTest, FirstGrandchildOfTheSavedCubesBodies) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  V5FileContext c;
  test::LoadPartGeometry(root + "/r28-cube/Cube.CATPart", &c);
  // Cube.CATPart "CGMGeom": plane body 2 -> skin 7 -> face 8; solid body 3358
  // -> volume 3372 -> shell 3373; the point body 1182 -> 1183 -> vertex 1185.
  const struct {
    std::uint32_t body, expected;
  } rows[] = {{2, 8}, {35, 41}, {3358, 3373}, {3485, 3373}, {1182, 1185}};
  for (const auto& row : rows) {
    const int index = IndexOfTag(c, row.body);
    EXPECT_GE(index, 0) << row.body;
    EXPECT_EQ(CgmGetFirstGrandchildTag(index, &c), row.expected) << row.body;
  }
  // A record without children, a missing record, no table.
  EXPECT_EQ(CgmGetFirstGrandchildTag(IndexOfTag(c, 8), &c), 0u);
  EXPECT_EQ(CgmGetFirstGrandchildTag(-1, &c), 0u);
  EXPECT_EQ(CgmGetFirstGrandchildTag(c.RecordCount, &c), 0u);
  EXPECT_EQ(CgmGetFirstGrandchildTag(0, nullptr), 0u);
  V5FileClose(&c);
}
