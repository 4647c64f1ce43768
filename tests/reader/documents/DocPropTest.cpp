// The document-property reader: the product sample's stream read whole (title,
// record count, link texts and their looked-up paths), and built streams for
// the header forms ("T" read as "U" with reversed values, ';' 0x01 removed),
// the id section's count check and the header length checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/documents/CC5DocProp.h"
#include "tests/SamplesDir.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Stream {
  bool big = false;
  Bytes b;
  void U8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) U8(big ? (u >> (8 * (3 - k))) & 0xFF : (u >> (8 * k)) & 0xFF);
  }
  void U16(unsigned v) {  // 16-bit values are taken as stored: little-endian here
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void Text(const std::string& s) {
    for (char c : s) U8(static_cast<unsigned char>(c));
  }
};

// Header: kind, three length+text pairs, a skipped block, then three byte-
// length texts with their 16+2 and 11+2 skipped bytes.
void Header(Stream& s, char kind) {
  s.U8(static_cast<unsigned char>(kind));
  for (const char* t : {"DASSAULT-SYSTEMES", "CATIA", "041803"}) {
    s.I32(static_cast<std::int32_t>(std::strlen(t)));
    s.Text(t);
  }
  s.I32(3);
  s.Text("abc");
  s.Text("zz");
  s.U8(19);
  s.Text("CATDocumentProperty");
  s.Text(std::string(18, '\0'));
  s.U8(17);
  s.Text("CATSymbolProperty");
  s.Text(std::string(13, '\0'));
  s.U8(13);
  s.Text("CATOctetArray");
}

// One record in the short form with an owner "File" and the text in step 9.
void Record(Stream& s, const std::string& text) {
  const int n = 22 + static_cast<int>(text.size());
  s.U8(0xE0);  // the byte the reader takes before each record
  s.U8(3);
  s.I32(0);
  s.U8(0x22);
  s.I32(n);
  s.U8('o');
  s.I32(5);
  s.U8(0);
  s.I32(n - 10);
  s.U8(0);
  s.U16(static_cast<unsigned>(n - 13));
  s.U8(1);
  s.U8(4);
  s.Text("File");
  s.U8(0);
  s.U16(static_cast<unsigned>(text.size()));
  s.Text(text);
  s.U8(0x9F);
  s.U8(0x9F);
  // The trailer's tail as CATIA writes it: 0xE0 2, a value, a byte, a value.
  s.U8(0xE0);
  s.U8(2);
  s.I32(0);
  s.U8(0x22);
  s.I32(2);
}

void Ids(Stream& s, const std::vector<int>& ids) {
  for (int id : ids) {
    s.U8('$');
    s.I32(id);
  }
  s.U8(159);
}

Bytes Build(char kind, bool big, const std::vector<std::string>& texts, const std::vector<int>& ids) {
  Stream s;
  s.big = big;
  Header(s, kind);
  for (const std::string& t : texts) Record(s, t);
  Ids(s, ids);
  return s.b;
}

// A CC5Buffer over a malloc copy of the bytes (the buffer frees it).
CC5Buffer* BufferOf(const Bytes& bytes) {
  auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return new CC5Buffer(copy, static_cast<int>(bytes.size()));
}

std::string Thrown(const Bytes& bytes) {
  CC5Buffer* buffer = BufferOf(bytes);
  std::string message;
  try {
    CC5DocProp d(buffer, 0);
  } catch (CC5Exception* e) {
    message = e->message;
    delete e;
  }
  delete buffer;
  return message;
}

}  // namespace

// "_CATDocumentProperty" of Cube_Assembly.CATProduct: kind byte 'M' at 0, the
// header texts "DASSAULT-SYSTEMES", "CATIA", "041803"; the first record's text
// (from offset 0x178, each byte led by ';' 0x01) is the path it was saved
// under; the id section at 0x16B1 numbers 15 records 2 .. 16. Records 6, 7 and
// 8 are the links of the three parts (their texts from 0x390, 0x44F, 0x515 of
// the unescaped stream).
TEST(DocPropTest, ProductSampleStream) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const Bytes bytes = brep_test::ReadNamedStream(path, "_CATDocumentProperty");
  ASSERT_EQ(bytes.size(), 5895u);
  CC5Buffer* buffer = BufferOf(bytes);
  CC5DocProp d(buffer, 0);
  d.SetDocumentPath(path.c_str());
  EXPECT_EQ(CC5DocProp::GetStatus(&d), 1);
  EXPECT_EQ(CC5DocProp::GetEntryCount(&d), 16);
  EXPECT_EQ(d.GetIdCount(), 15);
  const std::string saved = "C:\\Users\\ga26cij\\Documents\\matlab2cad_github\\03_MATLAB2CATPRODUCT\\";
  EXPECT_STREQ(d.GetEntryText(0), (saved + "Cube_Assembly.CATProduct").c_str());
  EXPECT_STREQ(d.GetEntryText(6), (saved + "01_CATParts\\Cube.CATPart").c_str());
  EXPECT_STREQ(d.GetEntryText(7), (saved + "01_CATParts\\Cube_part_2.CATPart").c_str());
  EXPECT_STREQ(d.GetEntryText(8), (saved + "01_CATParts\\Parameters.CATPart").c_str());
  EXPECT_EQ(d.GetEntryText(-1), nullptr);
  EXPECT_EQ(d.GetEntryText(1), nullptr);
  EXPECT_EQ(d.GetEntryText(17), nullptr);
  EXPECT_EQ(d.GetEntryValue(17), 0);
  // The link looked up from where the product lies now, decoded once.
  unsigned char f1 = 9, f2 = 9;
  const char* found = d.GetLiteral(6, &f1, &f2);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), root + "/r28-cube-assembly/01_CATParts/Cube.CATPart");
  EXPECT_EQ(f1, 1);
  unsigned char g1 = 9, g2 = 9;
  EXPECT_EQ(d.GetLiteral(6, &g1, &g2), found);
  EXPECT_EQ(g1, f1);
  EXPECT_EQ(g2, f2);
  EXPECT_EQ(d.GetLiteral(99, &g1, &g2), nullptr);
  EXPECT_EQ(g1, 0);
  EXPECT_EQ(g2, 0);
  delete buffer;
}

// Built streams: 'M' and 'T' (reversed 32-bit values) read the same records;
// ';' 0x01 anywhere after the header disappears, ';' before another byte stays.
TEST(DocPropTest, HeaderFormsAndUnescaping) {
  const std::vector<std::string> texts = {"C:\\saved\\Top.CATProduct", "first;x", "second"};
  for (const auto& [kind, big] : {std::pair{'M', false}, std::pair{'T', true}, std::pair{'U', true}}) {
    SCOPED_TRACE(kind);
    Bytes bytes = Build(kind, big, texts, {4, 2});
    // Escape every byte after the header as CATIA writes it.
    Stream h;
    Header(h, kind);
    Bytes escaped(bytes.begin(), bytes.begin() + static_cast<long>(h.b.size()));
    for (std::size_t i = h.b.size(); i < bytes.size(); ++i) {
      escaped.push_back(';');
      escaped.push_back(1);
      escaped.push_back(bytes[i]);
    }
    for (const Bytes* form : {&bytes, &escaped}) {
      CC5Buffer* buffer = BufferOf(*form);
      CC5DocProp d(buffer, 0);
      EXPECT_EQ(CC5DocProp::GetStatus(&d), 1);
      EXPECT_EQ(CC5DocProp::GetEntryCount(&d), 3);
      EXPECT_STREQ(d.GetEntryText(0), texts[0].c_str());
      EXPECT_STREQ(d.GetEntryText(4), "first;x");
      EXPECT_STREQ(d.GetEntryText(2), "second");
      EXPECT_EQ(d.GetEntryValue(2), 5);
      delete buffer;
    }
  }
}

// The id section's checks and the header's lengths.
TEST(DocPropTest, CountChecksAndBadLengths) {
  const std::vector<std::string> texts = {"title", "a", "b"};
  EXPECT_EQ(Thrown(Build('M', false, texts, {2})), "Error while reading Document Property");
  EXPECT_EQ(Thrown(Build('M', false, {"title"}, {2})), "Error while reading Document Property");  // no entry
  // Without a '"' or '$' the records run to the end: status -1, no exception.
  EXPECT_EQ(Thrown(Build('M', false, texts, {})), "");
  EXPECT_EQ(Thrown(Build('M', false, texts, {2, 3})), "");
  // A header length below 0 or past the end.
  for (const std::int32_t bad : {-5, 100000}) {
    Stream s;
    s.U8('M');
    s.I32(bad);
    s.Text("DASSAULT");
    EXPECT_EQ(Thrown(s.b), "Error while reading Document Property") << bad;
  }
  // A body that ends before 159: status -1, no exception.
  Bytes cut = Build('M', false, texts, {2, 3});
  cut.pop_back();
  CC5Buffer* buffer = BufferOf(cut);
  CC5DocProp d(buffer, 0);
  EXPECT_EQ(CC5DocProp::GetStatus(&d), -1);
  delete buffer;
  // Every shorter cut of a good stream gives an answer, never a crash.
  const Bytes good = Build('T', true, texts, {2, 3});
  for (std::size_t n = 0; n < good.size(); ++n) {
    Thrown(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
  }
  EXPECT_EQ(CC5DocProp::GetStatus(nullptr), -1);
  EXPECT_EQ(CC5DocProp::GetEntryCount(nullptr), 0);
}
