// The CATIA-saved parts: every record of the equation-curve, fillet, B-spline
// surface, ruled, draft, chamfer and specification types decodes, and the
// proxy fillets (241) hold the codes and values of their bytes. The levels and
// option words under which B-spline surfaces occur are listed.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomFillets.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"

namespace {

bool Ours(int type) {
  return type == 155 || type == 216 || type == 231 || (type >= 241 && type <= 244) || type == 251;
}

// A fillet record of a part's "CGMGeom" stream, found by its tag, with the
// values its payload bytes (after the 16 bytes of its reference lists) give:
// compact 16-bit values 05 -> 1, 09 -> 2, 03 -> 0xFFFF, 01 -> 0, and the doubles.
struct Fillet {
  const char* part;
  std::uint32_t tag;
  std::uint16_t code1, flag;
  double value;
  std::uint16_t code2, code3;
  double second;
  std::uint16_t code4, code5;
};

const Fillet kFillets[] = {
    // 05 05 | 00 00 00 00 00 00 00 40 | 05 05 | 00 x 8 | 01 05
    {"Roger_breadboardplacementplate.CATPart", 17773, 1, 1, 2.0, 1, 1, 0.0, 0, 1},
    // 05 05 | ... 40 | 03 03 | 00 x 8 | 05 05
    {"Roger_breadboardplacementplate.CATPart", 19115, 1, 1, 2.0, 0xFFFF, 0xFFFF, 0.0, 1, 1},
    // 09 05 | ... 40 | 05 03 | 00 x 8 | 05 05
    {"Roger_frontwheelshaftcoupling.CATPart", 1103, 2, 1, 2.0, 1, 0xFFFF, 0.0, 1, 1},
    // 09 05 | 00 00 00 00 00 00 14 40 | 01 05 | 00 x 8 | 01 05
    {"Roger_rearwheelshaftcoupling.CATPart", 13118, 2, 1, 5.0, 0, 1, 0.0, 0, 1},
};

}  // namespace

TEST(GeomSurfaceSamplesTest, EveryRecordOfTheseTypesDecodes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  std::set<std::pair<int, unsigned>> splineForms;
  int decoded = 0;
  for (const char* name : {"Roger_breadboardplacementplate.CATPart", "Roger_frontwheelshaftcoupling.CATPart",
                           "Roger_rearwheelshaftcoupling.CATPart", "Roger_Armbaserotationcollar.CATPart",
                           "r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart"}) {
    V5FileContext c;
    ASSERT_TRUE(test::LoadPartGeometry(root + "/" + name, &c)) << name;
    for (int i = 0; i < c.RecordCount; ++i) {
      const CgmRecord* r = c.Records[i];
      if (!Ours(r->Type)) continue;
      EXPECT_NE(r->Data, nullptr) << name << " record " << i << " type " << r->Type;
      decoded += r->Data != nullptr;
      if (r->Type == 231) splineForms.insert({c.CgmLevel, CgmStreamOptions(&c)});
    }
    for (const Fillet& f : kFillets) {
      if (std::string(f.part) != name) continue;
      int found = -1;
      for (int i = 0; i < c.RecordCount; ++i) {
        if (c.Records[i]->Tag == f.tag) found = i;
      }
      ASSERT_GE(found, 0) << f.tag;
      ASSERT_EQ(c.Records[found]->Type, 241);
      const auto* d = static_cast<const CgmFilletData*>(c.Records[found]->Data);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Code1, f.code1);
      EXPECT_EQ(d->ValueFlag, f.flag);
      EXPECT_EQ(d->Code2, f.code2);
      EXPECT_EQ(d->Code3, f.code3);
      EXPECT_EQ(d->SecondValue, f.second);
      EXPECT_EQ(d->Code4, f.code4);
      EXPECT_EQ(d->Code5, f.code5);
      double value = 0;
      ASSERT_EQ(CgmGetFilletValue(found, &value, &c), 0);
      EXPECT_EQ(value, f.value);
    }
    V5FileClose(&c);
  }
  // Twelve proxy fillets in the three Roger parts that have them.
  EXPECT_EQ(decoded, 12);
  // The samples hold no B-spline surface: no level and option word of type 231 is met.
  for (const auto& [level, word] : splineForms) std::printf("type 231 at level %d, option word 0x%X\n", level, word);
  EXPECT_TRUE(splineForms.empty());
}
