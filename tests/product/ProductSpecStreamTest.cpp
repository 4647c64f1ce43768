// The product specification stream of an empty product ("CATProdCont"): the
// catalog manager, root product and representation bag for each release band,
// the completions between the passes and the failure results.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "tests/SessionSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string HexOf(const Bytes& b) {
  std::string s;
  char t[3];
  for (auto c : b) {
    std::snprintf(t, sizeof t, "%02X", c);
    s += t;
  }
  return s;
}

std::string HexByte(unsigned v) {
  char t[3];
  std::snprintf(t, sizeof t, "%02X", v & 0xFFu);
  return t;
}
std::string U32(std::size_t n) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += HexByte(static_cast<unsigned>(n >> (8 * i)));
  return s;
}
std::string Str(const std::string& text) {
  std::string s;
  for (char c : text) s += HexByte(static_cast<unsigned char>(c));
  return s;
}
// A string of up to 48 characters written inline.
std::string Inl(const std::string& text) { return HexByte(static_cast<unsigned>(text.size() + 1)) + Str(text); }
// A section: tag, the length of the whole section, the body.
std::string Sec(const char* tag, const std::string& body) { return tag + U32(6 + body.size() / 2) + body; }

const std::string kLinkId = "BA8D9A49000005B041AAE2CA00000005";
const std::string kLinksEarly = "858182E8016F83E8016F84E8016F85E8016FFE";
const std::string kLinksLate = "858182E8016F8183E8016F8184E8016F8185E8016F81FE";
// The type descriptors end in the four bytes CATIA-saved files hold for the
// type (ASMPRODUCT 34DF2345 to V5R24, then per release; PRDBAGREP 78137237).
const std::string kRoot50 =
    "2E000000110309DC64110000011835DC4AA7000000010700000005000902000000000C000000000000000000000434DF2345";
const std::string kBag50 =
    "2E000000110309DC64110000011835DC4AA7000000010700000005000916000000000C000000000000000000000478137237";
std::string Root63(int r) {
  const char* tail = r <= 14 ? "34DF2345" : r == 15 ? "AE44B653" : r <= 17 ? "EA2A3558" : "C81C3558";
  return "3B000000110309DC64110000011835DC4AA700000001140000001200021009DC64110000011835DC4AA700000004000C0000000000000000"
         "000004" + std::string(tail);
}
const std::string kBag63 =
    "3B000000110309DC64110000011835DC4AA700000001140000001200021080A2BF3D0000594137721378000C5B7E000C0000000000000000"
    "00000478137237";
const std::string kInfosLong = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";

// Release table of the stream head, index 7 to 18: version byte, build text, byte block.
struct HeadRow {
  const char* version;
  const char* build;
  const char* block;
};
const HeadRow kHeads[12] = {
    {"9D", "V5R17SP0HF0 built on 07-06-2006.20.00", ""},
    {"9F", "V5R18SP0HF0 built on 06-20-2007.21.12", "E705"},
    {"A0", "V5R19SP2HF0 built on 10-23-2008.20.00", "E705"},
    {"A1", "V5R20SP0HF0 built on 10-29-2009.20.00", "E705"},
    {"A4", "V5R21SP0HF0 built on 04-14-2011.20.00", "E704"},
    {"A5", "V5R22SP0HF0 built on 10-19-2011.20.00", "E704"},
    {"A5", "V5R23SP0HF0 built on 10-18-2012.20.00", "E704"},
    {"A5", "V5R24SP0HF0 built on 01-15-2014.20.00", "E704"},
    {"A6", "V5R25SP0HF0 built on 01-14-2015.21.30", "E7044C533D30"},
    {"A7", "V5R26SP4HF0", "E7044C533D30"},
    {"A7", "V5R27SP0HF0", "E7044C533D30"},
    {"A7", "V5R28SP0HF0", "E7044C533D30"},
};

// The string table of the empty product named Engine, in registration order:
// up to index 8 the catalog's type name comes with the catalog manager's data
// part, from 9 it is the first late type name.
std::vector<std::string> StringTable(int r) {
  std::vector<std::string> names;
  if (r >= 9) names.push_back("CATCatalogManager");
  names.insert(names.end(), {"catalogManager", "catalogLinks", ""});
  if (r >= 9) names.push_back("ASMPRODUCT");
  names.insert(names.end(), {"Engine", "_ViewsList", "_Connectors", "_RepresentedBy", "_Component", "_PartNumber",
                             "_BagRepsList", "_PrdVersion", "_PubConnectors", "_AttrForLiterals", "_RefProduct"});
  if (r >= 9) names.push_back("PRDBAGREP");
  names.insert(names.end(), {"3DIC", "_Version", "_Reps"});
  if (r < 9) names.push_back("CATCatalogManager");
  names.push_back("IsRoot");
  return names;
}

// The sectioned stream (index 7 to 18) of the empty product, from the release
// table, the object tables and the record grammar.
std::string ExpectedSectioned(int r) {
  const auto table = StringTable(r);
  auto id = [&](const std::string& name) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i] == name) return HexByte(static_cast<unsigned>(52 + i));
    }
    ADD_FAILURE() << name;
    return std::string();
  };
  const HeadRow& row = kHeads[r - 7];
  const std::string head = "4F534D58" + std::string(row.version) + "82" + "0047000000" + Str(kInfosLong) +
                           Inl(row.build) + row.block;
  std::string types = "7C0307000000FE";
  if (r >= 11) {
    // The product-structure types have the key 3 (84).
    types = Sec("7C0C", "83" + std::string("84E5") + (r <= 12 ? kRoot50 : Root63(r)) + "E681" + "84E5" +
                            (r <= 12 ? kBag50 : kBag63) + "E681");
  }
  const std::string ab = r <= 8 ? "36" : "37";
  const std::string firstTail = r >= 11 ? "FEF6" + std::string(32, '0') : "";
  const std::string otherTail = r >= 11 ? "8149" : "";

  std::string catalog, root, bag;
  if (r <= 8) {
    catalog = id("catalogManager") + "8280CDE2AA4180CAE2AA41FE" + "F6" + kLinkId + "14" + "00" + "EA01000000" + "00" +
              "81" + "81";
    root = id("Engine") + "D84180CEE2AA4180CDE2AA418042D010B4" + "00" + "04" + "00" + "EA02000000" + "00" + "81" +
           "E5" + kRoot50 + "84";
    bag = id("3DIC") + "81818181" + "00" + "04" + "00" + "EA03000000" + "00" + "81" + "E5" + kBag50 + "84";
  } else {
    // After the three id texts: 02 to V5R20, 03 from V5R21; the catalog
    // manager's first id text 81 from V5R21.
    const std::string x = r < 11 ? "02" : "03";
    catalog = "0104" + id("CATCatalogManager") + id("catalogManager") + "EA01000000" + "FE" + "F6" + kLinkId +
              (r < 11 ? "82" : "81") + "80CDE2AA4180CAE2AA41" + x + (r < 11 ? "81" : "80FFFFFFFF");
    root = "0000" + id("ASMPRODUCT") + id("Engine") + "EA02000000" + "8042D010B4" + "00" +
           "D84180CEE2AA4180CDE2AA41" + x + (r < 11 ? "E5" + kRoot50 + "84" : "82");
    bag = "0004" + id("PRDBAGREP") + id("3DIC") + "EA03000000" + "81" + "00" + "818181" + x +
          (r < 11 ? "E5" + kBag50 + "84" : "83");
  }
  const std::string rootAttributes =
      id("_ViewsList") + "DCE1E8E01A" + ab + "FEFE" + id("_Connectors") + "DCE2E8F41A" + ab + "FEFE" +
      id("_RepresentedBy") + "DCE3E8F41A" + ab + "FEFE" + id("_Component") + "DCE4E8F41A" + ab + "FEFE" +
      id("_PartNumber") + "DCF0E8C112" + ab + id("Engine") + "FE" + id("_BagRepsList") + "DCEFE8E01A" + ab + "FEFE" +
      id("_PrdVersion") + "DCECE8C01C" + ab + "84FE" + id("_PubConnectors") + "DCE6E8E01A" + ab + "FEFE" +
      id("_AttrForLiterals") + "DCE7E8E01A" + ab + "FEFE" + id("_RefProduct") + "DCE9E8C117" + ab + "FEFEFE";
  const std::string objects =
      Sec("7C04",
          Sec("7C05", "00" + Sec("7C06", catalog) + Sec("7C07", id("catalogLinks") + "DCE0E8E018" + ab + kLinksLate) +
                          firstTail) +
              Sec("7C05", "00" + Sec("7C06", root) + Sec("7C07", rootAttributes) + otherTail) +
              Sec("7C05", "00" + Sec("7C06", bag) +
                              Sec("7C07", id("_Version") + "DCEEE8C01C" + ab + "84FE" + id("_Reps") + "DCEDE8E01A" +
                                              ab + "FEFEFE") +
                              otherTail) +
              "DE");
  const std::string catalogText = r == 7 ? "04FEFE" + id("CATCatalogManager") + "FEFE" : "01" + id("CATCatalogManager");
  const std::string rootText = r < 8 ? "10FE" : r < 11 ? "0282" : "040182";
  const std::string bagText = r == 7 ? "2483FE" : r < 11 ? "128383" : "14018383";
  const std::string data =
      Sec("7C08", Sec("7C09", catalogText + Sec("7C0A", "FE")) +
                      Sec("7C09", rootText + Sec("7C0A", id("_BagRepsList") + "82818481" + id("_RefProduct") + "83FE")) +
                      Sec("7C09", bagText + Sec("7C0A", "FE")));
  const std::string properties = Sec("7C0B", "81" + std::string("82") + id("IsRoot") + "8382" + "81");
  std::string strings = HexByte(static_cast<unsigned>(0x81 + table.size()));
  for (const auto& name : table) strings += Inl(name);
  const std::string beforeTable = head + "00000000" + types + "84" + objects + data + properties + "FE";
  std::string stream = head + U32(beforeTable.size() / 2) + types + "84" + objects + data + properties + "FE" +
                       Sec("7C02", strings);
  while (stream.size() % 16 != 0) stream += "00";
  return stream;
}

class ProductSpecStreamTest : public test::SessionTest {
protected:
  void Build(int r, const K7RFileProperties* properties = nullptr) {
    product = std::make_unique<CCatV5Product>(out.File("Engine.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false,
                                              false, nullptr, false);
    spec = std::make_unique<CProductSPEC>(out.File("Engine.CATProduct").c_str());
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    ASSERT_EQ(spec->WriteRootProduct(properties, CCatiaV5File::ParameterSetRecord{}), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
    ASSERT_EQ(spec->WriteComponentLinks(), 0);
    if (r < 7) {
      ASSERT_EQ(spec->CloseEmptyLinkTexts(), 0);
    }
  }
  // The stream of an empty product written to Engine.CATProduct at release r.
  std::string Stream(int r) {
    Build(r);
    Bytes bytes;
    const std::int64_t length = spec->BuildStream(bytes);
    EXPECT_EQ(length, static_cast<std::int64_t>(bytes.size()));
    return HexOf(bytes);
  }
  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

// Release index 18 in full, with its lengths worked out by hand: header 104
// bytes, type section 141, object section 315, data 61, properties 12, string
// table 239; 874 bytes padded to 880.
TEST_F(ProductSpecStreamTest, SectionedStreamAtR28) {
  const std::string s = Stream(18);
  EXPECT_EQ(s, ExpectedSectioned(18));
  ASSERT_EQ(s.size(), 880u * 2);
  EXPECT_EQ(s.substr(200, 8), "7B020000");                       // string table at 635
  EXPECT_EQ(s.substr(208, 12), "7C0C8D000000");                   // 6 + 1 + 2 x 67
  EXPECT_EQ(s.substr(2 * 245, 12), "847C043B0100");               // N = 3, objects 315
  EXPECT_EQ(s.substr(2 * 635, 12), "7C02EF000000");               // 239
  EXPECT_EQ(s.substr(2 * 874), "000000000000");
}

// Release index 17 (index 7) in full: offset field at 120, the fixed type section,
// the catalog manager's "FEFE" frame around the type name.
TEST_F(ProductSpecStreamTest, SectionedStreamAtR17) {
  const std::string s = Stream(7);
  EXPECT_EQ(s, ExpectedSectioned(7));
  ASSERT_EQ(s.size(), 824u * 2);
  EXPECT_EQ(s.substr(240, 8), "57020000");  // string table at 599
  EXPECT_EQ(s.substr(248, 16), "7C0307000000FE84");
  EXPECT_EQ(s.substr(2 * 599, 14), "7C02DA00000094");
}

TEST_F(ProductSpecStreamTest, SectionedStreamsPerRelease) {
  for (int r : {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
    SCOPED_TRACE(r);
    const std::string s = Stream(r);
    EXPECT_EQ(s, ExpectedSectioned(r));
    EXPECT_EQ(s.size() % 16, 0u);
    // The offset field stands at 122 (8 to 14), 126 (15) or 100 (16 on).
    const std::size_t field = r <= 14 ? 122 : r == 15 ? 126 : 100;
    const std::size_t offset = std::stoul(s.substr(2 * field + 6, 2) + s.substr(2 * field + 4, 2) +
                                              s.substr(2 * field + 2, 2) + s.substr(2 * field, 2),
                                          nullptr, 16);
    EXPECT_EQ(s.substr(2 * offset, 4), "7C02");
    TearDown();
    SetUp();
  }
}

// The older form: headers, data parts and properties without tags, names inline
// on first use, properties numbered from the catalog's type name.
std::string ExpectedOlder(int r) {
  const bool osmb = r >= 5;
  const std::string z = r >= 2 ? "00" : "";
  const std::string other = r == 0 || r == 3 ? "81" : "8F";
  // String numbers: the header texts first at 5 and 6; CATCatalogManager after the headers.
  const unsigned base = osmb ? 2 : 0;
  const std::string bagReps = HexByte(52 + base + 8), refProduct = HexByte(52 + base + 12);
  const unsigned catalogType = 52 + base + 16;
  std::string s = osmb ? "4F534D42" + std::string(r == 5 ? "99" : "9A") + "82" + Inl("NOTHING-CNEXTINFOS") + "26" +
                             Str(r == 5 ? "V5R15SP0HF0 built on 03-25-2005.22.00" : "V5R16SP0HF0 built on 09-23-2005.19.30")
                       : "53504543" + HexByte(0x92 + r) + "82";
  if (r >= 2) s += "FE";
  s += "84";
  s += "00" + Inl("catalogManager") + "8280CDE2AA4180CAE2AA41FE" + "F6" + kLinkId + "14" + z + "EA01000000" + "81" +
       "81" + Inl("catalogLinks") + "DCE0E8E018" + "01" + kLinksEarly;
  s += "00" + Inl("Engine") + "D84180CEE2AA4180CDE2AA418042D010B4" + "00" + "04" + z + "EA02000000" + "81" + "E5" +
       kRoot50 + "84";
  s += Inl("_ViewsList") + "DCE1E8E01A01FEFE" + Inl("_Connectors") + "DCE2E8F41A01FEFE" + Inl("_RepresentedBy") +
       "DCE3E8E41A01FEFE" + Inl("_Component") + "DCE4E8E41A01FEFE" + Inl("_PartNumber") + "DCF0E8011201" +
       (osmb ? "38FE" : "36FE") + Inl("_BagRepsList") + "DCEFE8E01A01FEFE" + Inl("_PrdVersion") + "DCECE8001C0184FE" +
       Inl("_PubConnectors") + "DCE6E8E01A01FEFE" + Inl("_AttrForLiterals") + "DCE7E8E01A01FEFE" +
       Inl("_RefProduct") + "DCE9E8C11701FEFEFE";
  s += "00" + Inl("3DIC") + "81818181" + "00" + "04" + z + "EA03000000" + "81" + "E5" + kBag50 + "84" +
       Inl("_Version") + "DCEEE8001C0184FE" + Inl("_Reps") + "DCEDE8E01A01FEFEFE";
  s += "DE04FEFE" + Inl("CATCatalogManager") + "FEFEFE";
  s += "10FE" + bagReps + "828184" + refProduct + "83FE";
  s += "2483FEFE";
  const std::string second = r == 1 || r == 2 ? "84" : "";
  s += "84" + Inl("CreationDate") + second + "81" + Inl("Identifier") + other + Inl("OwnerName") + other;
  const std::string k1 = HexByte(catalogType + 1), k2 = HexByte(catalogType + 2), k3 = HexByte(catalogType + 3);
  s += "85" + k1 + second + "81" + k2 + other + k3 + other + Inl("IsRoot") + "8382";
  s += "84" + k1 + second + "81" + k2 + other + k3 + other;
  s += r <= 2 ? "81FE00" : "FE00";
  while (s.size() % 16 != 0) s += "00";
  return s;
}

TEST_F(ProductSpecStreamTest, OlderStreamsPerRelease) {
  for (int r = 0; r <= 6; ++r) {
    SCOPED_TRACE(r);
    const std::string s = Stream(r);
    EXPECT_EQ(s, ExpectedOlder(r));
    TearDown();
    SetUp();
  }
}

// Release index 0 pinned byte by byte where it matters: no "FE" before the count,
// _PartNumber "36FE", property names 69 to 71, trailer 81 FE 00.
TEST_F(ProductSpecStreamTest, OlderStreamAtR10) {
  const std::string s = Stream(0);
  EXPECT_EQ(s.substr(0, 18), "53504543928284000F");
  EXPECT_NE(s.find(Str("_PartNumber") + "DCF0E801120136FE"), std::string::npos);
  EXPECT_NE(s.find("85458146814781" + Inl("IsRoot") + "8382" + "84458146814781" + "81FE00"), std::string::npos);
}

TEST_F(ProductSpecStreamTest, WriteEmitsZeroPrefixAndStream) {
  Build(18);
  const std::uint32_t before = product->m_runningLength;
  const std::int64_t length = spec->Write(*product);
  ASSERT_EQ(length, 880);
  EXPECT_EQ(spec->m_streamSize, 880u);
  EXPECT_EQ(product->m_runningLength, before);  // the caller adds L + 4
  std::fflush(product->m_output);
  std::ifstream in(out.File("Engine.CATProduct"), std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), 884u);
  EXPECT_EQ(HexOf(Bytes(file.begin(), file.begin() + 8)), "000000004F534D58");
  EXPECT_EQ(HexOf(Bytes(file.begin() + 4, file.end())), ExpectedSectioned(18));
}

TEST_F(ProductSpecStreamTest, FailedWriteIsReported) {
  Build(11);
  std::FILE* kept = product->m_output;
  product->m_output = std::fopen("/dev/full", "wb");
  if (product->m_output == nullptr) {
    product->m_output = kept;
    GTEST_SKIP();
  }
  std::setvbuf(product->m_output, nullptr, _IONBF, 0);
  EXPECT_EQ(spec->Write(*product), kProductSpecWriteFailed);
  EXPECT_EQ(spec->m_streamSize, 0u);
  std::fclose(product->m_output);
  product->m_output = kept;
}

// A stream that would carry the file past 2^32 - 1 bytes is refused before a byte is written.
TEST_F(ProductSpecStreamTest, RunningLengthLimit) {
  Build(18);
  product->m_runningLength = UINT32_MAX - 883;
  EXPECT_EQ(spec->Write(*product), kProductSpecWriteFailed);
  std::fflush(product->m_output);
  EXPECT_EQ(std::filesystem::file_size(out.File("Engine.CATProduct")), 0u);
  Build(18);
  product->m_runningLength = UINT32_MAX - 884;
  EXPECT_EQ(spec->Write(*product), 880);
}

// The type section's length comes from the number of type names; a list whose
// descriptors do not come to it fails the build instead of shifting every offset.
TEST_F(ProductSpecStreamTest, TypeSectionMustMatchTypeNames) {
  for (int r : {10, 11, 12, 13, 18}) {
    SCOPED_TRACE(r);
    Build(r);
    product->AddPartSpecObjectName("Stray");
    Bytes bytes;
    const std::int64_t length = spec->BuildStream(bytes);
    EXPECT_EQ(length, r >= 11 ? kProductSpecBuildFailed : static_cast<std::int64_t>(bytes.size()));
    if (r >= 11) {
      EXPECT_TRUE(bytes.empty());
    }
  }
}

// The root is the second object; a list without one fails the build.
TEST_F(ProductSpecStreamTest, MissingRootFailsTheBuild) {
  for (int r : {6, 7}) {
    product = std::make_unique<CCatV5Product>(out.File("A.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>(nullptr);
    spec->m_document = product.get();
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    Bytes bytes;
    EXPECT_EQ(spec->BuildStream(bytes), kProductSpecBuildFailed);
    EXPECT_TRUE(bytes.empty());
  }
}

// Property k is string C + 51 + k, C the table's size when the section starts
// (40 names: key 2 is 93).
TEST_F(ProductSpecStreamTest, PropertyNumbersFollowTheStringTable) {
  product = std::make_unique<CCatV5Product>(out.File("Engine.CATProduct").c_str(), K7R_V5R28, false, false, nullptr,
                                            false);
  for (int i = 0; i < 20; ++i) product->AddProductStructureName(("Pre" + std::to_string(i)).c_str());
  spec = std::make_unique<CProductSPEC>(out.File("Engine.CATProduct").c_str());
  spec->m_document = product.get();
  ASSERT_EQ(spec->WriteCatalogManager(), 0);
  ASSERT_EQ(spec->WriteRootProduct(nullptr, {}), 0);
  ASSERT_EQ(spec->WriteRepresentationBag(), 0);
  ASSERT_EQ(product->GetProductStructureNameCount(), 40);
  SpecPropertyRecord keyed;
  keyed.NameId = 2;
  keyed.Value = "81";
  spec->m_objects[2]->Properties.push_back(keyed);
  Bytes bytes;
  ASSERT_GT(spec->BuildStream(bytes), 0);
  // IsRoot is registered in the pass itself, as string 92.
  EXPECT_NE(HexOf(bytes).find("7C0B0E000000" "81" "825C8382" "825D81" "FE7C02"), std::string::npos);
}

// Value encodings of the older form: a counted text of 49 characters, the
// instance name's own length prefix (n itself up to 48 bytes, else 00 and n - 1).
TEST_F(ProductSpecStreamTest, OlderFormValueEncodings) {
  Build(6);
  const std::string text(49, 'x');
  SpecAttributeRecord counted;
  counted.NameId = 60;
  counted.TypeCode = "E421E80012";
  counted.Value = text;
  counted.TextFlag = 1;
  SpecAttributeRecord shortName;
  shortName.Name = "_InstanceName";
  shortName.TypeCode = "AA";
  shortName.Value = "414243";
  SpecAttributeRecord longName = shortName;
  longName.Value = Str(std::string(49, 'y'));
  auto& attributes = spec->m_objects[2]->Header->Attributes;
  attributes.insert(attributes.end(), {counted, shortName, longName});
  Bytes bytes;
  ASSERT_GT(spec->BuildStream(bytes), 0);
  const std::string s = HexOf(bytes);
  EXPECT_NE(s.find("3CE421E8001201" + std::string("0031000000") + Str(text) + "FE"), std::string::npos);
  EXPECT_NE(s.find(Inl("_InstanceName") + "AA01" + "03414243"), std::string::npos);
  EXPECT_NE(s.find(Inl("_InstanceName") + "AA01" + "0030000000" + Str(std::string(49, 'y'))), std::string::npos);
}

// Names of 48 and 49 characters in the string table: a length byte 0x31, or 00
// and a 32-bit length.
TEST_F(ProductSpecStreamTest, LongNamesInTheStringTable) {
  K7RFileProperties properties;
  const std::string name48(48, 'n'), name49(49, 'm');
  properties.partNumber = static_cast<char*>(std::malloc(name48.size() + 1));
  std::memcpy(properties.partNumber, name48.c_str(), name48.size() + 1);
  properties.revision = static_cast<char*>(std::malloc(name49.size() + 1));
  std::memcpy(properties.revision, name49.c_str(), name49.size() + 1);
  Build(18, &properties);
  Bytes bytes;
  ASSERT_GT(spec->BuildStream(bytes), 0);
  const std::string s = HexOf(bytes);
  EXPECT_NE(s.find("31" + Str(name48) + "0B5F56696577734C697374"), std::string::npos);
  EXPECT_NE(s.find("0A5F5265766973696F6E" "0031000000" + Str(name49)), std::string::npos);
}

// A data object (record kind 3) of the product document: its names and number
// without a header block, its data part without records.
TEST_F(ProductSpecStreamTest, DataObjects) {
  for (int r : {8, 18}) {
    SCOPED_TRACE(r);
    Build(r);
    auto entry = std::make_unique<SpecObjectEntry>();
    entry->Header->Kind = 3;
    entry->Header->TypeName = "Engine";
    entry->Header->SecondTypeName = "3DIC";
    entry->Header->DataBlockName = "3DIC";
    entry->Header->ObjectId = 4;
    entry->Data->ClassSlot = 2;
    entry->Data->Path = "8181";
    spec->m_objects.push_back(std::move(entry));
    Bytes bytes;
    ASSERT_GT(spec->BuildStream(bytes), 0);
    const std::string s = HexOf(bytes);
    // Engine and 3DIC are strings 57 and 69 from index 9, 55 and 66 below.
    const std::string header = r >= 9 ? "7C05120000000300004539EA04000000" "8149" : "7C050E000000033742EA04000000";
    EXPECT_NE(s.find(header), std::string::npos);
    EXPECT_NE(s.find("7C0909000000028181"), std::string::npos);
  }
}

}  // namespace
