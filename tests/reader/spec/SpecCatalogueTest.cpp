// The feature catalogue tables: the 37 identifiers byte for byte, family and
// code from a type descriptor below and from release 23, the known key rows,
// and the type names by (family, code).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reader/spec/SpecCatalogue.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

// The identifiers as the format notes list them, family by family.
const char* const kIdentifiers[37] = {
    "03809BE8250000584B36FA40D80008119E", "03AC9603670000005A37F35C4900000001", "0309DC64110000003C35DC47D800000001",
    "038301432B000001B13918213200000001", "038086F2320000092637A85DF100051DC4", "038086F01C00006EF135DAEBC0000B71B7",
    "03690B9E1600001C2335DD39050004C6F9", "03808998C700004E46364C066900098F57", "0309DC64110000011E35DC47A100000001",
    "0309DC6411000000E935DC497800000001", "0309DC64110000011835DC4AA700000001", "0309DC64110000010335DC485300000001",
    "0309DC6411000000EB35DC480000000001", "038094279300000CC5374EB4CB0007A06C", "0347C377F70000016B3C6922BB00000001",
    "035F9B5476000000DE35EFA7BF00000001", "030000000000000C2C412B100D00000003", "030000000000000C10412B10B400000005",
    "0380926F310000263D38A3DB44000A0813", "0380A9235500001388388C53D800072D45", "03AC9606A2000001F53769F5C900000001",
    "03D035803700000B143D6C4F8D00000010", "03E9DF4E6400000B043FD0669700000001", "03B341DCFB000002153C6146340000000E",
    "0380FFF4F9000037723CBAA215000758BE", "03AC9607D50000012337287F5D00000001", "03AC9607D5000000C537287F1800000001",
    "03B349A257000004A13CB591DA00000002", "0394EB72E6000000E9395B4BA600000001", "03722230EF000012B045ACE64300000026",
    "0380A2BE370000312D37D91AF400050A8E", "0347C7F87E000013C43EE0A87500000001", "0380FFF4F9000037B23CBAA730000296AB",
    "0309DC64110000010B35DC49EA00000001", "0347C379C900001B343E19B78100000001", "030E86DC61000003485476E00F00000003",
    "0394EB3D37000001523922BCDF0000000C",
};

// A descriptor record: byte 0, the identifier at 1..17, the code at 25..28
// (little-endian), key 1 at 30..33 and key 2 at 38..41 (big-endian).
Bytes Descriptor(int family, std::uint32_t code, std::uint32_t key1, std::uint32_t key2) {
  // The buffer starts as 46 zero bytes, so what is not set below reads as 0. Key 2 ends at byte
  // 41, which leaves four bytes at the end that no field here uses.
  Bytes d(46, 0);
  d[0] = 0x11;
  // The family must lie in 0..36 because it indexes the identifier list directly. The 17 bytes of
  // the identifier land at 1..17, right after the leading byte.
  const Bytes id = Hex(kIdentifiers[family]);
  std::copy(id.begin(), id.end(), d.begin() + 1);
  // One loop writes both byte orders. Code 62 = 0x3E becomes 3E 00 00 00 at 25..28 because the
  // shift grows with i, while key 0x11E becomes 00 00 01 1E at 30..33 because the shift falls from
  // 24 to 0.
  for (int i = 0; i < 4; ++i) {
    d[25 + i] = static_cast<std::uint8_t>(code >> (8 * i));
    d[30 + i] = static_cast<std::uint8_t>(key1 >> (24 - 8 * i));
    d[38 + i] = static_cast<std::uint8_t>(key2 >> (24 - 8 * i));
  }
  return d;
}

}  // namespace

TEST(CC5SpecCatalogueTest, IdentifiersMatchByteForByte) {
  for (int f = 0; f < 37; ++f) {
    SCOPED_TRACE(f);
    const Bytes id = Hex(kIdentifiers[f]);
    // The size must be certain before the comparison below, which reads 17 bytes from this buffer.
    ASSERT_EQ(id.size(), 17u);
    EXPECT_EQ(std::memcmp(kCC5CatalogueIdentifiers[f], id.data(), 17), 0);
    EXPECT_EQ(CC5CatalogueFindFamily(id.data()), f);
    // Flipping the top bit of the last byte, for example 01 to 81, must lose the family. Several
    // families share their first bytes (2 and 8 both start 0309DC6411), so a lookup that stopped
    // early would still find one here.
    Bytes other = id;
    other[16] ^= 0x80;
    EXPECT_EQ(CC5CatalogueFindFamily(other.data()), 37);
  }
  // 37 is one past the last family index and stands for "no family". Zeros and a null pointer both
  // give it, so a caller can test for that one value.
  const Bytes zero(17, 0);
  EXPECT_EQ(CC5CatalogueFindFamily(zero.data()), 37);
  EXPECT_EQ(CC5CatalogueFindFamily(nullptr), 37);
}

TEST(CC5SpecCatalogueTest, DescriptorsBelowAndFromRelease23) {
  // Below release 23: bytes 25..28 = 3E 00 00 00 give code 62.
  const Bytes tool = Descriptor(8, 62, 0, 0);
  EXPECT_EQ(Bytes(tool.begin() + 25, tool.begin() + 29), Hex("3E000000"));
  EXPECT_EQ(CC5CatalogueDescriptorFamily(tool.data(), 46), 8);
  EXPECT_EQ(CC5CatalogueDescriptorCode(8, tool.data(), 46, 20), 62);
  EXPECT_STREQ(CC5CatalogueTypeName(8, 62), "MechanicalTool");
  // Length 28 covers bytes 0..27 only, and the code's last byte is byte 28. The answer is -1, not
  // a code built from three bytes.
  EXPECT_EQ(CC5CatalogueDescriptorCode(8, tool.data(), 28, 20), -1);  // too short

  // Each row gives the family, the two keys, and the code and name they must lead to. Within one
  // family key 1 can repeat, so key 2 decides: in family 9 all five rows have 0xE9, and 0x33 gives
  // 47 where 0x34 gives 48.
  const struct {
    int family;
    std::uint32_t key1, key2;
    int code;
    const char* name;
  } rows[] = {
      {8, 0x11E, 0x41, 62, "MechanicalTool"}, {8, 0x11E, 0x7, 4, "MechanicalPart"}, {8, 0x11E, 0xD, 10, "Solid"},
      {8, 0x6FEF, 0x94C66, 77, "Open_body"},  {8, 0x1BB, 0x2C3, 106, "HybridBody"}, {9, 0xE9, 0x33, 47, "Add"},
      {9, 0xE9, 0x34, 48, "Remove"},          {9, 0xE9, 0x35, 49, "Intersect"},     {9, 0xE9, 0x36, 50, "Assemble"},
      {9, 0xE9, 0x37, 51, "Trim"},            {10, 0x118, 0x4, 2, "ASMPRODUCT"},    {10, 0x107, 0xB, 31, "PRDCONNECTION"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The code bytes get 0x7777, which is no row's code. From release 23 the keys must decide, so
    // an answer read from bytes 25..28 would show up as 30583.
    const Bytes d = Descriptor(r.family, 0x7777, r.key1, r.key2);
    EXPECT_EQ(CC5CatalogueDescriptorFamily(d.data(), 46), r.family);
    // 23 is the first release that goes by the keys, so it guards the boundary itself; 28 stands
    // for the later ones.
    for (int release : {23, 28}) EXPECT_EQ(CC5CatalogueDescriptorCode(r.family, d.data(), 46, release), r.code);
    EXPECT_EQ(CC5CatalogueFindCode(r.family, r.key1, r.key2), r.code);
    EXPECT_STREQ(CC5CatalogueTypeName(r.family, r.code), r.name);
  }
  // The list above has twelve different rows and each was found, so a count of 12 means the list
  // covers the whole key table. A row added to the table needs one here too.
  EXPECT_EQ(kCC5CatalogueKeyCount, 12);
  // An unknown pair, the right pair in another family, family 36 and above.
  EXPECT_EQ(CC5CatalogueFindCode(8, 0x11E, 0x42), -1);
  // The keys mean something only together with their family: 0x11E and 0x41 give 62 in family 8
  // and nothing in family 9.
  EXPECT_EQ(CC5CatalogueFindCode(9, 0x11E, 0x41), -1);
  EXPECT_EQ(CC5CatalogueFindCode(36, 0x11E, 0x41), -1);
  EXPECT_EQ(CC5CatalogueFindCode(37, 0x11E, 0x41), -1);
  // The descriptor carries both a usable code, 5, and a key pair that is known in family 8. That
  // makes the two ways of reading it tell apart: release 22 takes the 5, release 23 looks for the
  // keys in family 36 and finds none.
  const Bytes st = Descriptor(36, 5, 0x11E, 0x41);
  EXPECT_EQ(CC5CatalogueDescriptorFamily(st.data(), 46), 36);
  EXPECT_EQ(CC5CatalogueDescriptorCode(36, st.data(), 46, 23), -1);
  EXPECT_EQ(CC5CatalogueDescriptorCode(36, st.data(), 46, 22), 5);  // older files keep their names
  EXPECT_STREQ(CC5CatalogueTypeName(36, 5), "StContinuityFeature");
  // Asked as family 8, these keys would give 62, so only the length can cause the -1. Key 2 fills
  // bytes 38..41 and needs 42 bytes; 41 is one short.
  EXPECT_EQ(CC5CatalogueDescriptorCode(8, st.data(), 41, 23), -1);  // too short for key 2

  // An identifier of zeros after byte 1 comes from the document's properties.
  Bytes empty(46, 0);
  // Each listed identifier starts with 03, so that byte alone says nothing, and the identifier
  // counts as empty when the 16 bytes after it are zero.
  empty[1] = 0x03;
  EXPECT_TRUE(CC5CatalogueIdentifierIsEmpty(empty.data(), 46));
  EXPECT_FALSE(CC5CatalogueIdentifierIsEmpty(tool.data(), 46));
  // The family lookup gives 37 for an empty identifier just as for an unknown one. Only the
  // emptiness check above separates the two cases.
  EXPECT_EQ(CC5CatalogueDescriptorFamily(empty.data(), 46), 37);
}

TEST(CC5SpecCatalogueTest, TypeNamesByFamilyAndCode) {
  const int sizes[37] = {224, 27, 6, 3, 102, 935, 10, 10, 138, 98, 49, 6, 67, 37, 24, 286, 9, 5, 89,
                         3,   12, 14, 3, 38, 1038, 56, 15, 4, 19, 44, 2, 4, 2041, 26, 23, 12, 35};
  for (int f = 0; f < 37; ++f) {
    SCOPED_TRACE(f);
    // Valid codes run from 0 to size - 1. Family 3 has size 3, so code 2 still has a name and code
    // 3 gives null.
    EXPECT_EQ(kCC5CatalogueTypeNames[f].size, sizes[f]);
    EXPECT_STREQ(CC5CatalogueTypeName(f, 0), "CATSpecObject_Broken");
    EXPECT_NE(CC5CatalogueTypeName(f, sizes[f] - 1), nullptr);
    EXPECT_EQ(CC5CatalogueTypeName(f, sizes[f]), nullptr);
    // 2100 lies above the largest table, family 32 with 2041 entries, so it is out of range in
    // each family.
    EXPECT_EQ(CC5CatalogueTypeName(f, 2100), nullptr);
    EXPECT_EQ(CC5CatalogueTypeName(f, -1), nullptr);
  }
  // The rows mix first codes, last codes (223 of 224 in family 0, 2040 of 2041 in family 32) and
  // codes inside a table that have no type of their own. Those inner gaps, such as family 10 code
  // 25, answer with the broken name and not with null; null means the code is outside the table.
  const struct {
    int family, code;
    const char* name;
  } names[] = {
      {0, 1, "catalogManager"}, {0, 2, "GSMGeom"}, {0, 81, "CATSpecObject_Broken"}, {0, 223, "GSMPlaneBetween"},
      {2, 5, "Exported2DGeom"}, {5, 1, "ObjectType"}, {5, 3, "Real"}, {5, 177, "ParameterSet"},
      {8, 2, "MechanicalFeature"}, {8, 4, "MechanicalPart"}, {10, 25, "CATSpecObject_Broken"}, {10, 24, "BOMManager"},
      {11, 2, "Sketch"}, {16, 4, "catalogManager"}, {20, 1, "FeatExt"}, {23, 2, "* Document Default Camera"},
      {24, 1037, "CATSmThreadInternalFeature"}, {24, 16, "CATSpecObject_Broken"}, {30, 1, "CATWorkSceneFeat"},
      {32, 2040, "CATSmd_UnfoldRemoveFaces"}, {35, 11, "AnnAppText"}, {36, 34, "CATStBreakCurveFeatureName"},
  };
  for (const auto& n : names) EXPECT_STREQ(CC5CatalogueTypeName(n.family, n.code), n.name) << n.family << "/" << n.code;
  EXPECT_EQ(CC5CatalogueTypeName(37, 1), nullptr);
  EXPECT_EQ(CC5CatalogueTypeName(38, 1), nullptr);
}
