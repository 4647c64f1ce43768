// The type descriptors our writer puts into a part's feature objects identify
// through the catalogue tables: below V5R23 by the code at bytes 25..28 (every
// one to a named type), from V5R23 by the keys where a key row is known. The
// part object and the planes carry their own names, so those are checked by
// name: "Part1" is a MechanicalPart, "xy-plane" a GSMPlane.
#include <gtest/gtest.h>

#include <string>

#include "reader/spec/SpecCatalogue.h"
#include "tests/part/features/SetupFixture.h"
#include "tests/reader/spec/SpecTestSupport.h"

namespace {

class CC5SpecCatalogueWriterTest : public setup_test::SetupTest {};

}  // namespace

TEST_F(CC5SpecCatalogueWriterTest, WrittenDescriptorsNameTheirObjectsTypes) {
  for (int r : {0, 10, 12, 13, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    K7RBodyProp p;
    ASSERT_GT(part->AddHybridBody(&p, 0, 0), 0);
    ASSERT_GT(part->AddPartBody(0, &p), 0);
    int identified = 0;
    for (const auto& entry : part->m_partSpecObjects) {
      const SpecObjectRecord& h = *entry->Header;
      if (h.DescriptorMode != 0xE5 || h.TypeDescriptor.size() < 8 || !h.TypeName) continue;
      const spec_test::Bytes bytes = spec_test::Hex(h.TypeDescriptor);
      const int length = bytes[0] | bytes[1] << 8;
      if (length + 4 > static_cast<int>(bytes.size()) || (length != 46 && length != 59)) continue;
      const unsigned char* record = bytes.data() + 4;
      const int family = CC5CatalogueDescriptorFamily(record, length);
      const int code = CC5CatalogueDescriptorCode(family, record, length, r + 10);
      const bool early = r + 10 < 23;
      EXPECT_LT(family, kCC5FamilyUnknown) << *h.TypeName;
      if (early) {
        EXPECT_GE(code, 0) << *h.TypeName;
      }
      if (code < 0) continue;
      const char* name = CC5CatalogueTypeName(family, code);
      ASSERT_NE(name, nullptr) << *h.TypeName;
      EXPECT_STRNE(name, kCC5BrokenTypeName) << *h.TypeName;
      if (*h.TypeName == "Part1") {
        EXPECT_STREQ(name, "MechanicalPart");
      }
      if (*h.TypeName == "xy-plane") {
        EXPECT_STREQ(name, "GSMPlane");
      }
      ++identified;
    }
    EXPECT_GE(identified, r + 10 < 23 ? 3 : 1);
  }
}
