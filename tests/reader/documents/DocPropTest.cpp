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

// One record in the short form with an owner ("File" unless given) and the text in step 9.
void Record(Stream& s, const std::string& text, const std::string& owner = "File") {
  const int n = 18 + static_cast<int>(owner.size() + text.size());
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
  s.U8(static_cast<unsigned>(owner.size()));
  s.Text(owner);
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

// A record owned by "TEAMPDM" (in any case) keeps its text up to its last '%'.
TEST(DocPropTest, TeamPdmTextsEndBeforeTheirLastPercent) {
  struct Case {
    const char* owner;
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {"TEAMPDM", "C:\\a\\b.CATPart%12%x", "C:\\a\\b.CATPart%12"},
      {"TeamPdm", "name%", "name"},
      {"teampdm", "%", ""},
      {"TEAMPDM", "no mark", "no mark"},
      {"TEAMPDMX", "a%b", "a%b"},
      {"File", "a%b", "a%b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    Stream s;
    Header(s, 'M');
    Record(s, "title");
    Record(s, c.text, c.owner);
    Ids(s, {7});
    CC5Buffer* buffer = BufferOf(s.b);
    CC5DocProp d(buffer, 0);
    EXPECT_EQ(CC5DocProp::GetStatus(&d), 1);
    EXPECT_STREQ(d.GetEntryText(7), c.kept);
    delete buffer;
  }
}

// Texts of many records, short and long (past the reader's first block of
// texts, and one longer than a quarter of a block, with short ones after it),
// each read back as stored, whatever was read after it.
TEST(DocPropTest, ManyTextsKeepTheirBytes) {
  std::vector<std::string> texts = {"title"};
  std::vector<int> ids;
  for (int i = 1; i <= 80; ++i) {
    const std::size_t length = i == 40 ? 700 : i == 41 ? 3000 : static_cast<std::size_t>((i * 37) % 61 + 1);
    std::string t(length, static_cast<char>('a' + i % 26));
    t[0] = static_cast<char>('A' + i % 26);
    t[length - 1] = static_cast<char>('0' + i % 10);
    texts.push_back(t);
    ids.push_back(i + 1);
  }
  CC5Buffer* buffer = BufferOf(Build('M', false, texts, ids));
  CC5DocProp d(buffer, 0);
  EXPECT_EQ(CC5DocProp::GetStatus(&d), 1);
  EXPECT_EQ(CC5DocProp::GetEntryCount(&d), 81);
  EXPECT_STREQ(d.GetEntryText(0), "title");
  for (int i = 1; i <= 80; ++i) EXPECT_EQ(std::string(d.GetEntryText(i + 1)), texts[static_cast<std::size_t>(i)]) << i;
  delete buffer;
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

namespace {

// A link entry as a document-property stream holds it: lead 0xE0, kind 3, the
// body of a generic locator (length byte 1, 'o') or of a 16-byte document
// identifier (length byte 17, 0x03, the bytes) named "GenericLocate" or
// "CATIA", the key "DocId", the tag "File", the extension and the file name,
// then the trailer with k and m.
void LinkRecord(Stream& s, const std::string& identifier, const std::string& name) {
  const bool generic = identifier.empty();
  const std::string locator = generic ? "GenericLocate" : "CATIA";
  const std::string extension = name.substr(name.rfind('.') + 1);
  const int e = static_cast<int>(extension.size()), n = static_cast<int>(name.size());
  const int length = (generic ? 41 : 49) + e + n;
  s.U8(0xE0);
  s.U8(3);
  s.I32(0);
  s.U8(0x22);
  s.I32(length);
  if (generic) {
    s.U8(1);
    s.U8(0x6F);
  } else {
    s.U8(17);
    s.U8(3);
    s.Text(identifier);
  }
  s.I32(0);
  s.U8(static_cast<unsigned>(locator.size()));
  s.Text(locator);
  s.I32(17 + e + n);
  s.U8(5);
  s.Text("DocId");
  s.U16(static_cast<unsigned>(9 + e + n));
  s.U8(1);
  s.U8(4);
  s.Text("File");
  s.U8(static_cast<unsigned>(e));
  s.Text(extension);
  s.U16(static_cast<unsigned>(n));
  s.Text(name);
  s.U8(0x9F);
  s.U8(0x22);
  s.I32(0);
  s.U8(0x22);
  s.I32(0);
  s.U8(0x23);
  s.I32(6);
  s.U8(0x21);
  s.U16(0);
  s.U8(0x21);
  s.U16(0);
  s.U8(0x9F);
  s.U8(0xE0);
  s.U8(2);
  s.I32(0);
  s.U8(0x22);
  s.I32(2);
}

// The document identifier of "Literals.feat" in the catalogue links our writer
// writes: 8086F01C00006EF135DAEBC0000B71B7.
const unsigned char kLiteralsIdBytes[16] = {0x80, 0x86, 0xF0, 0x1C, 0x00, 0x00, 0x6E, 0xF1,
                                            0x35, 0xDA, 0xEB, 0xC0, 0x00, 0x0B, 0x71, 0xB7};
const std::string kLiteralsId(reinterpret_cast<const char*>(kLiteralsIdBytes), 16);

}  // namespace

// Mode 1 reads a literal dictionary: the header kept (kind, the three texts,
// the raw bytes, the three class texts with the bytes after them), every
// record a literal entry with its lead byte, locator name and file name (the
// title's first), the id section copied raw from its first byte to the end,
// the k-th id (k from 1) with its lead byte and width kept by entry k. The
// flag names an entry "CATIA" with the file name "Literals.feat" (the
// identifier form of the catalogue link written for "Literals.feat").
TEST(DocPropTest, LiteralDictionary) {
  Stream s;
  Header(s, 'M');
  Record(s, "C:\\saved\\Top.CATProduct");
  LinkRecord(s, "", "Literals.feat");
  LinkRecord(s, std::string(kLiteralsId.data(), 16), "Literals.feat");
  const std::size_t idStart = s.b.size();
  s.U8('$');
  s.I32(7);
  s.U8('$');
  s.I32(3);
  s.U8(159);
  CC5Buffer* buffer = BufferOf(s.b);
  CC5DocProp d(buffer, 1);
  EXPECT_EQ(CC5DocProp::GetStatus(&d), 1);
  EXPECT_EQ(CC5DocProp::GetEntryCount(&d), 3);
  EXPECT_EQ(d.GetLiteralDictionaryFlag(), 1);
  EXPECT_STREQ(d.GetEntryText(0), "C:\\saved\\Top.CATProduct");
  EXPECT_STREQ(d.GetEntryText(7), "Literals.feat");
  EXPECT_STREQ(d.GetEntryText(3), "Literals.feat");
  const DocumPropStruct* linked = d.FindEntry(3);
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->hasIdentifier, 1);
  EXPECT_EQ(linked->identifier[0], 3);
  EXPECT_EQ(std::memcmp(linked->identifier + 1, kLiteralsId.data(), 16), 0);
  EXPECT_EQ(d.FindEntry(7)->hasIdentifier, 0);
  const CC5LiteralFile* file = d.GetLiteralFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->header.kind, 'M');
  EXPECT_EQ(file->header.texts[0], "DASSAULT-SYSTEMES");
  EXPECT_EQ(file->header.texts[1], "CATIA");
  EXPECT_EQ(file->header.texts[2], "041803");
  EXPECT_EQ(file->header.raw, "abc");
  EXPECT_EQ(file->header.rawPair, "zz");
  EXPECT_EQ(file->header.groupTexts[0], "CATDocumentProperty");
  EXPECT_EQ(file->header.groupTexts[1], "CATSymbolProperty");
  EXPECT_EQ(file->header.groupTexts[2], "CATOctetArray");
  EXPECT_EQ(file->header.groupRaw[0].size(), 18u);
  EXPECT_EQ(file->header.groupRaw[1].size(), 13u);
  ASSERT_EQ(file->entries.size(), 3u);
  EXPECT_EQ(file->entries[0].leadByte, 0xE0);
  EXPECT_EQ(file->entries[1].name, "GenericLocate");
  EXPECT_EQ(file->entries[2].name, "CATIA");
  EXPECT_EQ(file->entries[2].fileName, "Literals.feat");
  EXPECT_EQ(file->entries[0].idFormat, 0);
  EXPECT_EQ(file->entries[1].idLead, '$');
  EXPECT_EQ(file->entries[1].idFormat, 4);
  EXPECT_EQ(file->entries[2].idLead, '$');
  EXPECT_EQ(file->idSection, std::string(s.b.begin() + static_cast<long>(idStart), s.b.end()));
  delete buffer;
  // The document-property mode keeps no literal file.
  buffer = BufferOf(s.b);
  CC5DocProp plain(buffer, 0);
  EXPECT_EQ(plain.GetLiteralFile(), nullptr);
  EXPECT_EQ(plain.GetLiteralDictionaryFlag(), 0);
  EXPECT_STREQ(plain.GetEntryText(3), "Literals.feat");
  delete buffer;
}

// The literal dictionary has no count check: fewer or more ids than records
// map what they can and throw nothing (an id beyond the entries keeps nothing
// there; the document-property mode throws on both); the generic
// "Literals.feat" link alone sets no flag; a body that ends before 159 gives
// status -1, and every cut gives an answer.
TEST(DocPropTest, LiteralDictionaryCountsAndCuts) {
  Stream s;
  s.big = true;
  Header(s, 'T');
  const std::size_t header = s.b.size();
  Record(s, "title");
  LinkRecord(s, "", "Literals.feat");
  LinkRecord(s, "", "MechMod.feat");
  for (const std::vector<int>& ids : {std::vector<int>{4}, std::vector<int>{4, 5, 6}}) {
    Stream t = s;
    Ids(t, ids);
    CC5Buffer* buffer = BufferOf(t.b);
    CC5DocProp d(buffer, 1);
    EXPECT_EQ(CC5DocProp::GetStatus(&d), 1);
    EXPECT_EQ(d.GetLiteralDictionaryFlag(), 0);
    EXPECT_EQ(d.GetIdCount(), ids.size() == 1 ? 1 : 2);
    EXPECT_STREQ(d.GetEntryText(4), "Literals.feat");
    if (ids.size() > 1) {
      EXPECT_STREQ(d.GetEntryText(5), "MechMod.feat");
    } else {
      EXPECT_EQ(d.GetEntryText(5), nullptr);
    }
    EXPECT_EQ(d.GetEntryText(6), nullptr);
    delete buffer;
    // The document-property mode checks the count.
    EXPECT_EQ(Thrown(t.b), "Error while reading Document Property");
  }
  Stream t = s;
  Ids(t, {4});
  for (std::size_t n = 0; n < t.b.size(); ++n) {
    CC5Buffer* buffer = BufferOf(Bytes(t.b.begin(), t.b.begin() + static_cast<long>(n)));
    try {
      CC5DocProp d(buffer, 1);
      if (n >= header) {
        EXPECT_EQ(CC5DocProp::GetStatus(&d), -1) << n;
      }
    } catch (CC5Exception* e) {
      EXPECT_LT(n, header) << "only a header length can throw";
      delete e;
    }
    delete buffer;
  }
}

// The product sample's stream read as a literal dictionary gives the records
// and texts the document-property mode gives.
TEST(DocPropTest, ProductSampleStreamAsLiteralDictionary) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const Bytes bytes = brep_test::ReadNamedStream(path, "_CATDocumentProperty");
  CC5Buffer* a = BufferOf(bytes);
  CC5Buffer* b = BufferOf(bytes);
  CC5DocProp plain(a, 0);
  CC5DocProp literal(b, 1);
  EXPECT_EQ(CC5DocProp::GetStatus(&literal), 1);
  EXPECT_EQ(CC5DocProp::GetEntryCount(&literal), 16);
  EXPECT_EQ(literal.GetIdCount(), 15);
  ASSERT_NE(literal.GetLiteralFile(), nullptr);
  EXPECT_EQ(literal.GetLiteralFile()->entries.size(), 16u);
  for (int id = 0; id <= 17; ++id) {
    const char* x = plain.GetEntryText(id);
    const char* y = literal.GetEntryText(id);
    EXPECT_EQ(x == nullptr, y == nullptr) << id;
    if (x != nullptr && y != nullptr) {
      EXPECT_STREQ(x, y) << id;
    }
  }
  delete a;
  delete b;
}
