// The tag a body is known by: its record's first parent's first parent, on
// the geometry tables of the CATIA-saved parts.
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

TEST(CgmBodyTagTest, FirstParentOfFirstParentOnTheSavedCube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  V5FileContext c;
  test::LoadPartGeometry(root + "/r28-cube/Cube.CATPart", &c);
  // Cube.CATPart "CGMGeom": body 3358 (500) and 3485 (500) both hold lump
  // 3372 (525), whose parent list is 3358, 3485; 3372 holds volume 3373 (513),
  // shell 3374 (520), first face 3375 (512). The plane: body 2 -> shell 7 -> face 8.
  const struct {
    std::uint32_t record, expected;
  } rows[] = {{3373, 3358}, {3374, 3372}, {3375, 3373}, {8, 2}, {3372, 0}, {3358, 0}, {3485, 0}, {7, 0}};
  for (const auto& row : rows) {
    const int index = IndexOfTag(c, row.record);
    EXPECT_GE(index, 0) << row.record;
    EXPECT_EQ(CgmGetFirstGrandchildTag(index, &c), row.expected) << row.record;
  }
  // A missing record, no table.
  EXPECT_EQ(CgmGetFirstGrandchildTag(-1, &c), 0u);
  EXPECT_EQ(CgmGetFirstGrandchildTag(c.RecordCount, &c), 0u);
  EXPECT_EQ(CgmGetFirstGrandchildTag(0, nullptr), 0u);
  V5FileClose(&c);
}
