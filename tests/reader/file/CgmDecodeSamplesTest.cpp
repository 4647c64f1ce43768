// The CATIA-saved parts decode as the loader decodes them: no decoder fails,
// every body record is decoded, and the body layout (a value, a count byte,
// count x 6 floats) fits each saved body's payload, which ends with one to
// three bytes of its own after them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/SamplesDir.h"

TEST(CgmDecodeSamplesTest, SavedPartsDecode) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  struct Sample {
    const char* file;
    int level;
  };
  const Sample samples[] = {{"Roger_frontwheelshaftcoupling.CATPart", 22},
                            {"Roger_rearwheelshaftcoupling.CATPart", 22},
                            {"Roger_Armbaserotationcollar.CATPart", 22},
                            {"Roger_breadboardplacementplate.CATPart", 22},
                            {"r28-cube/Cube.CATPart", 30}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileOpen((root + "/" + s.file).c_str(), &c, 1), 0);
    ASSERT_EQ(V5FileLoadCgrContSize(&c), 0);
    int stream = -1;
    for (int k = 0; k < V5FileStreamCount(&c) && stream < 0; ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &c);
      if (std::strcmp(name, "CGMGeom") == 0) stream = k;
    }
    ASSERT_GE(stream, 0);
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(stream, nullptr, &bytes, &c);
    ASSERT_GT(size, 0);
    ASSERT_EQ(V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c), 0);
    std::free(bytes);
    ASSERT_EQ(V5FileLinkCgmRecords(&c), 0);
    EXPECT_EQ(c.CgmLevel, s.level);
    ASSERT_EQ(V5FileDecodeLoadedRecords(&c), 0);
    EXPECT_EQ(c.CgmLevel, s.level);
    ASSERT_GT(CgmGetRootRecordCount(&c), 0);
    for (int k = 0; k < CgmGetRootRecordCount(&c); ++k) {
      const int i = CgmGetRootRecord(k, &c);
      const CgmRecord* r = CgmGetRecord(i, &c);
      ASSERT_NE(r->Data, nullptr) << i;
      const int count = CgmGetType500EntryCount(i, &c);
      EXPECT_GE(count, 0) << i;
      std::int32_t value = 0;
      const int used = V5FileDecodeCompactInt(r->Payload + r->HeaderLength, &value, std::size_t(r->Size - r->HeaderLength), &c);
      ASSERT_GT(used, 0);
      const int left = r->Size - r->HeaderLength - (used + 1 + 24 * std::max(count, 0));
      EXPECT_GE(left, 1) << "body record " << i;
      EXPECT_LE(left, 3) << "body record " << i;
    }
    // The first body (tag 3 at level 22, 2 at level 30) holds one entry, the
    // box of the first default plane: the floats 80 96 18 CB, 80 96 18 4B
    // twice, then CD CC CC BD, CD CC CC 3D of its payload.
    const int first = CgmGetRootRecord(0, &c);
    float* entries = nullptr;
    ASSERT_EQ(CgmCopyType500Entries(first, &entries, &c), 1);
    const float box[6] = {-1e7f, 1e7f, -1e7f, 1e7f, -0.1f, 0.1f};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(entries[k], box[k]) << k;
    std::free(entries);
    V5FileClose(&c);
  }
}
