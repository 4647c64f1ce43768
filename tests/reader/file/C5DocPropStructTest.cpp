// Document property records and literal records, from fixtures built after
// the record and body tables and from the "CATDocumentProperty" streams of the
// samples and of our own parts; and the lookup of linked documents in a
// scratch folder tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/file/C5DocPropStruct.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileVersionInfo.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

using test::Bytes;

void Put32(Bytes& b, std::uint32_t v, bool big = false) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * (big ? 3 - k : k))));
}
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutCounted(Bytes& b, const std::string& s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A body after the body table: lead, value, name, L (the bytes after it), the
// second name, s (the bytes after it), then the short form (f = 1: owner,
// value, and a 16-bit counted text when `text` is given) or the other form (the
// text right after s, which doubles as its length).
struct Body {
  Bytes lead = {'o'};
  std::string name = "GenericLocate";
  std::string second = "DocId";
  bool shortForm = true;
  std::string owner = "File";
  std::string value = "CATPart";
  bool withText = true;
  std::string text = "C:\\dir\\linked.CATPart";
  bool big = false;

  Bytes Build() const {
    Bytes head = lead;
    Put32(head, 0, big);
    PutCounted(head, name);
    Bytes tail;
    PutCounted(tail, second);
    Bytes rest;
    if (shortForm) {
      rest.push_back(1);
      PutCounted(rest, owner);
      PutCounted(rest, value);
      if (withText) {
        Put16(rest, static_cast<std::uint16_t>(text.size()));
        PutText(rest, text);
      }
      Put16(tail, static_cast<std::uint16_t>(rest.size()));
    } else {
      Put16(tail, static_cast<std::uint16_t>(text.size()));
      PutText(rest, text);
    }
    tail.insert(tail.end(), rest.begin(), rest.end());
    Bytes b = head;
    Put32(b, static_cast<std::uint32_t>(tail.size()), big);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  }
};

Bytes Identifier17() {
  Bytes id = {0x03};
  for (int k = 1; k <= 16; ++k) id.push_back(static_cast<std::uint8_t>(0x10 + k));
  return id;
}

// The trailer of the samples' records: five tagged values, 0x9F, and the e0 02 tail.
Bytes SampleTrailer() {
  return test::B({0x9f, 0x22, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0x21, 0, 0, 0x21, 0, 0, 0x9f, 0xe0, 0x02,
                  0, 0, 0, 0, 0x22, 0x02, 0, 0, 0});
}

Bytes Record(const Bytes& body, const Bytes& trailer = SampleTrailer(), bool big = false) {
  Bytes r = {3};
  Put32(r, 7, big);
  r.push_back(0x22);
  Put32(r, static_cast<std::uint32_t>(body.size()), big);
  r.insert(r.end(), body.begin(), body.end());
  r.insert(r.end(), trailer.begin(), trailer.end());
  return r;
}

// A buffer over a copy of the bytes.
struct Buf {
  CC5Buffer b;
  explicit Buf(const Bytes& bytes, int swap = 0) : b(Copy(bytes), static_cast<int>(bytes.size())) { b.swapBytes = swap; }
  static unsigned char* Copy(const Bytes& bytes) {
    auto* p = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    return p;
  }
};

struct Entry {
  CC5DocPropEntry* e = static_cast<CC5DocPropEntry*>(std::calloc(1, sizeof(CC5DocPropEntry)));
  ~Entry() { CC5FreeDocPropEntry(e); }
  std::string Text() const { return e->Text != nullptr ? e->Text : "(null)"; }
};

TEST(C5DocPropStructTest, PropertyRecordForms) {
  const struct {
    const char* what;
    Body body;
    std::string text;
    int resolved;
  } cases[] = {
      // Short form whose value ends the body: the value is the text, resolved.
      {"value only", [] { Body b; b.withText = false; b.value = "Part1"; return b; }(), "Part1", 1},
      // Short form with a counted text after the value (the samples' shape).
      {"value and text", Body{}, "C:\\dir\\linked.CATPart", 0},
      // The other form: the text follows s, which is its length.
      {"text after s", [] { Body b; b.shortForm = false; b.text = "Q:\\x\\y.CATProduct"; return b; }(),
       "Q:\\x\\y.CATProduct", 0},
      // "TEAMPDM" in any case cuts the text at its last '%'.
      {"teampdm", [] { Body b; b.owner = "teampdm"; b.text = "PRT-0042%7%12"; return b; }(), "PRT-0042%7", 0},
      {"teampdm no percent", [] { Body b; b.owner = "TeamPdm"; b.text = "PRT-0042"; return b; }(), "PRT-0042", 0},
      {"other owner keeps %", [] { Body b; b.owner = "File"; b.text = "a%b"; return b; }(), "a%b", 0},
      // Lead byte of another value: that many bytes are skipped.
      {"skipped lead", [] { Body b; b.lead = {3, 9, 9, 9}; return b; }(), "C:\\dir\\linked.CATPart", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes record = Record(c.body.Build());
    Bytes stream = record;
    stream.push_back(0xe0);  // the next record's lead
    Buf buf(stream);
    Entry entry;
    CC5DocPropStruct s(0);
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.Text(), c.text);
    EXPECT_EQ(entry.e->Resolved, c.resolved);
    EXPECT_EQ(entry.e->Identifier, nullptr);
    // The record and its trailer are read whole, nothing more.
    EXPECT_EQ(buf.b.offset, record.size());
  }
}

TEST(C5DocPropStructTest, IdentifierLongFormAndOddRecords) {
  CC5DocPropStruct s(0);
  // Lead byte 17: the 17 identifier bytes are kept.
  {
    Body body;
    body.lead = {17};
    const Bytes id = Identifier17();
    body.lead.insert(body.lead.end(), id.begin(), id.end());
    Buf buf(Record(body.Build()));
    Entry entry;
    s.ReadPropertyRecord(&buf.b, &entry.e);
    ASSERT_NE(entry.e->Identifier, nullptr);
    EXPECT_EQ(Bytes(entry.e->Identifier, entry.e->Identifier + 17), id);
    EXPECT_EQ(entry.Text(), "C:\\dir\\linked.CATPart");
  }
  // Long form: w = 0, then a non-zero word; the body (led by 17, its name of
  // 5 bytes) runs L + 32 bytes from its lead byte.
  {
    Body body;
    body.lead = {17};
    const Bytes id = Identifier17();
    body.lead.insert(body.lead.end(), id.begin(), id.end());
    body.name = "CATIA";
    const Bytes b = body.Build();
    Bytes r = {3};
    Put32(r, 1);
    r.push_back(0x22);
    Put16(r, 0);
    r.insert(r.end(), b.begin(), b.end());
    const Bytes trailer = SampleTrailer();
    r.insert(r.end(), trailer.begin(), trailer.end());
    Buf buf(r);
    Entry entry;
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.Text(), "C:\\dir\\linked.CATPart");
    EXPECT_EQ(buf.b.offset, r.size());
  }
  // An empty body: w = 0 and w2 = 0.
  {
    Bytes r = {3, 1, 0, 0, 0, 0x22, 0, 0, 0, 0};
    const Bytes trailer = SampleTrailer();
    r.insert(r.end(), trailer.begin(), trailer.end());
    Buf buf(r);
    Entry entry;
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.e->Text, nullptr);
    EXPECT_EQ(buf.b.offset, r.size());
  }
  // Kind 4: nothing after the kind byte is read.
  {
    Buf buf(Record(Body{}.Build()));
    buf.b.data[0] = 4;
    Entry entry;
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.e->Text, nullptr);
    EXPECT_EQ(buf.b.offset, 1u);
  }
  // A body length beyond the stream leaves the entry as it was, and the offset moves on.
  {
    Bytes r = Record(Body{}.Build());
    r.resize(30);
    Buf buf(r);
    Entry entry;
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.e->Text, nullptr);
    EXPECT_GT(buf.b.offset, 0u);
  }
  // Big-endian 32-bit values (the buffer's swapBytes), 16-bit ones as stored.
  {
    Body body;
    body.big = true;
    Buf buf(Record(body.Build(), SampleTrailer(), true), 1);
    Entry entry;
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.Text(), "C:\\dir\\linked.CATPart");
  }
}

TEST(C5DocPropStructTest, Trailers) {
  CC5DocPropStruct s(0);
  const struct {
    Bytes bytes;
    int result;
    unsigned end;
  } cases[] = {
      {SampleTrailer(), 1, 34},
      // One tagged value and the closing 0x9F; then a tail e0 with another byte than 2.
      {{0x9f, '!', 1, 2, 0x9f, 0xe0, 0x05, 0x77}, 1, 7},
      // Tags that stand alone.
      {{0x9f, 'a', 'b', 0x9f, 0x55}, 1, 4},
      // Five values without the closing byte: one byte is skipped after them.
      {{0x9f, 'a', 'b', 'c', 'd', 'e', 'f', 0x55}, 1, 7},
      // No 0x9F first: the byte is consumed and the trailer refused.
      {{0x42, 0x9f}, -1, 1},
  };
  for (const auto& c : cases) {
    Buf buf(c.bytes);
    EXPECT_EQ(CC5DocPropStruct::SkipRecordTrailer(&s, &buf.b), c.result);
    EXPECT_EQ(buf.b.offset, c.end);
    Buf again(c.bytes);
    CC5LiteralRecord literal;
    EXPECT_EQ(CC5DocPropStruct::ReadRecordTrailer(&s, &again.b, &literal), c.result);
    if (c.result == 1) {
      EXPECT_EQ(literal.TrailerLength, static_cast<int>(c.end));
      EXPECT_EQ(literal.Trailer, std::string(c.bytes.begin(), c.bytes.begin() + c.end));
    }
  }
  Buf buf({0x9f});
  EXPECT_EQ(CC5DocPropStruct::SkipRecordTrailer(nullptr, &buf.b), -1);
  Buf tags({'!', 1, 2, '"', 1, 2, 3, 4, '#', 1, 2, 3, 4, 'z'});
  EXPECT_EQ(CC5DocPropStruct::SkipTaggedValue(&tags.b), '!');
  EXPECT_EQ(tags.b.offset, 3u);
  EXPECT_EQ(CC5DocPropStruct::SkipTaggedValue(&tags.b), '"');
  EXPECT_EQ(CC5DocPropStruct::SkipTaggedValue(&tags.b), '#');
  EXPECT_EQ(tags.b.offset, 13u);
  EXPECT_EQ(CC5DocPropStruct::SkipTaggedValue(&tags.b), 'z');
  EXPECT_EQ(tags.b.offset, 14u);
}

TEST(C5DocPropStructTest, LiteralRecord) {
  Body body;
  body.owner = "TEAMPDM";
  body.text = "Nut%3";
  const Bytes bytes = body.Build();
  const Bytes record = Record(bytes);
  Buf buf(record);
  Entry entry;
  CC5LiteralRecord literal;
  CC5DocPropStruct s;
  EXPECT_EQ(s.Mode, 1);
  s.ReadLiteralRecord(&buf.b, &entry.e, &literal);
  EXPECT_EQ(literal.Kind, 3);
  EXPECT_EQ(literal.RecordId, 7);
  EXPECT_EQ(literal.Flag, 0x22);
  EXPECT_EQ(literal.BodyLength, static_cast<int>(bytes.size()));
  EXPECT_EQ(literal.LeadByte, 'o');
  EXPECT_STREQ(literal.Name.GetText(), "GenericLocate");
  EXPECT_EQ(literal.NameLength, 13);
  EXPECT_STREQ(literal.SecondName.GetText(), "DocId");
  EXPECT_EQ(literal.F, 1);
  EXPECT_STREQ(literal.Owner.GetText(), "TEAMPDM");
  EXPECT_STREQ(literal.ValueText.GetText(), "CATPart");
  EXPECT_EQ(literal.TextLength, 5);
  EXPECT_STREQ(literal.Text.GetText(), "Nut");
  EXPECT_EQ(entry.Text(), "Nut");
  EXPECT_EQ(literal.TrailerLength, 34);
  EXPECT_EQ(buf.b.offset, record.size());
  EXPECT_EQ(literal.EmptyBody, 0);
  Bytes empty = {3, 1, 0, 0, 0, 0x22, 0, 0, 0, 0, 0x9f, 0x9f};
  Buf e(empty);
  CC5LiteralRecord none;
  s.ReadLiteralRecord(&e.b, nullptr, &none);
  EXPECT_EQ(none.EmptyBody, 1);
  EXPECT_EQ(none.TrailerLength, 2);
}

// The stream of a document, its ";" 0x01 pairs removed.
Bytes PropertyStream(const std::string& path) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  Bytes out;
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int k = 0; k < V5FileStreamCount(&c); ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &c);
      if (std::strstr(name, "CATDocumentProperty") == nullptr) continue;
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(k, nullptr, &data, &c);
      if (n > 0) {
        CC5Buffer b(data, n);
        b.Compact();
        out.assign(b.data, b.data + b.length);
      } else {
        std::free(data);
      }
      break;
    }
  }
  V5FileClose(&c);
  return out;
}

// Records found by hand in the samples' "CATDocumentProperty" streams (after
// the ";" 0x01 pairs are removed): each record's kind byte 3 follows an e0 at
// the offset given, and its trailer ends where the next record's e0 stands.
TEST(C5DocPropStructTest, SampleRecords) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    unsigned at;
    unsigned next;
    const char* text;
    Bytes id;  // bytes 1..16 of the identifier, empty for lead 'o'
  } cases[] = {
      {"r28-cube-assembly/Cube_Assembly.CATProduct", 0xd2, 0x18c,
       "C:\\Users\\ga26cij\\Documents\\matlab2cad_github\\03_MATLAB2CATPRODUCT\\Cube_Assembly.CATProduct", {}},
      {"r28-cube-assembly/Cube_Assembly.CATProduct", 0x18c, 0x1f7, "ProductModel.feat", {}},
      {"r28-cube-assembly/Cube_Assembly.CATProduct", 0x1f7, 0x26a, "ProductModel.feat",
       {0x09, 0xdc, 0x64, 0x11, 0x00, 0x00, 0x01, 0x18, 0x35, 0xdc, 0x4a, 0xa7, 0x00, 0x00, 0x00, 0x01}},
      // The last link record: its trailer's closing 0x9F at 0x9f4, then "$" values of another list.
      {"r28-cube-assembly/Cube_Assembly.CATProduct", 0x93a, 0x9f5,
       "C:\\Users\\ga26cij\\Documents\\matlab2cad_github\\03_MATLAB2CATPRODUCT\\01_CATParts\\Cube_part_2.CATPart",
       {0x86, 0x50, 0xd4, 0x0c, 0x00, 0x00, 0x35, 0x34, 0x62, 0x29, 0xb0, 0x3a, 0x00, 0x00, 0x02, 0x79}},
      {"r28-cube/Cube.CATPart", 0xd2, 0x161, "C:\\Users\\ga26cij\\Documents\\matlab2cad\\Cube.CATPart", {}},
      {"r28-cube/Cube.CATPart", 0x161, 0x1cc, "ProductModel.feat", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " @" + std::to_string(c.at));
    const Bytes stream = PropertyStream(root + "/" + c.file);
    ASSERT_GT(stream.size(), c.next);
    ASSERT_EQ(stream[c.at], 0xe0);
    ASSERT_EQ(stream[c.at + 1], 3);
    Buf buf(stream);
    buf.b.Seek(c.at + 1);
    Entry entry;
    CC5DocPropStruct s(0);
    s.ReadPropertyRecord(&buf.b, &entry.e);
    EXPECT_EQ(entry.Text(), c.text);
    EXPECT_EQ(buf.b.offset, c.next);
    if (c.id.empty()) {
      EXPECT_EQ(entry.e->Identifier, nullptr);
    } else {
      ASSERT_NE(entry.e->Identifier, nullptr);
      EXPECT_EQ(Bytes(entry.e->Identifier + 1, entry.e->Identifier + 17), c.id);
    }
  }
}

// Every record of the streams reads to its end: the next record's e0 03 follows.
TEST(C5DocPropStructTest, EveryRecordOfTheSamplesAndOurParts) {
  test::TempDir dir;
  std::vector<std::string> files;
  const std::string ours = dir.File("ours.CATPart");
  ASSERT_TRUE(test::WriteEmptyPart(10, ours));
  files.push_back(ours);
  const std::string samples = test::SamplesDir();
  if (std::filesystem::is_directory(samples)) {
    files.push_back(samples + "/r28-cube/Cube.CATPart");
    files.push_back(samples + "/r28-cube-assembly/Cube_Assembly.CATProduct");
    files.push_back(samples + "/Roger_frontwheelshaftcoupling.CATPart");
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const Bytes stream = PropertyStream(file);
    ASSERT_FALSE(stream.empty());
    std::vector<unsigned> starts;
    for (unsigned i = 0; i + 1 < stream.size(); ++i)
      if (stream[i] == 0xe0 && stream[i + 1] == 3 && i + 6 < stream.size() && stream[i + 6] == 0x22) starts.push_back(i);
    ASSERT_GE(starts.size(), 2u);
    CC5DocPropStruct s(0);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
      Buf buf(stream);
      buf.b.Seek(starts[k] + 1);
      Entry entry;
      s.ReadPropertyRecord(&buf.b, &entry.e);
      EXPECT_EQ(buf.b.offset, starts[k + 1]) << k;
      EXPECT_NE(entry.e->Text, nullptr) << k;
    }
    // The first record holds the path the document was saved under: ours is the path we gave the writer.
    Buf buf(stream);
    buf.b.Seek(starts[0] + 1);
    Entry first;
    s.ReadPropertyRecord(&buf.b, &first.e);
    if (file == ours) {
      EXPECT_EQ(first.Text(), ours);
    }
  }
}

// Truncated and bit-flipped streams read without fault, always moving on.
TEST(C5DocPropStructTest, DamagedStreams) {
  Body body;
  body.lead = {17};
  const Bytes id = Identifier17();
  body.lead.insert(body.lead.end(), id.begin(), id.end());
  Bytes stream;
  for (int k = 0; k < 3; ++k) {
    const Bytes r = Record(body.Build());
    stream.insert(stream.end(), r.begin(), r.end());
  }
  CC5DocPropStruct s(0);
  auto walk = [&](const Bytes& bytes) {
    Buf buf(bytes);
    int records = 0;
    while (!buf.b.AtEnd() && records < 10000) {
      Entry entry;
      CC5LiteralRecord literal;
      const unsigned before = buf.b.offset;
      if (records % 2 == 0)
        s.ReadPropertyRecord(&buf.b, &entry.e);
      else
        s.ReadLiteralRecord(&buf.b, &entry.e, &literal);
      ASSERT_GT(buf.b.offset, before);
      ++records;
    }
    EXPECT_LT(records, 10000);
  };
  for (std::size_t n = 0; n <= stream.size(); ++n) walk(Bytes(stream.begin(), stream.begin() + n));
  for (std::size_t i = 0; i < stream.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      Bytes flipped = stream;
      flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
      walk(flipped);
    }
}

TEST(C5DocPropStructTest, RebaseLinkPath) {
  const struct {
    const char* a;
    const char* b;
    const char* c;
    int result;
    int linkCut;
    int directoryCut;
  } cases[] = {
      // A link below a common parent of the document's old place: the walk from
      // the new place meets "proj" before the link's cut.
      {"C:\\old\\proj\\asm\\doc.CATProduct", "C:\\old\\proj\\parts\\p.CATPart", "D:\\new\\proj\\asm", 1, 12, 11},
      // '/' counts as '\'.
      {"C:/old/proj/asm/doc.CATProduct", "C:/old/proj/parts/p.CATPart", "D:\\new\\proj\\asm", 1, 12, 11},
      // Below the document's own folder: the whole folder is common; the new
      // place shares no end with the old one.
      {"C:\\u\\03_M\\Cube_Assembly.CATProduct", "C:\\u\\03_M\\01_P\\Cube_part_2.CATPart", "E:\\x\\r28", 1, 10, 8},
      // Beside the document, or the document has not moved: nothing to do.
      {"C:\\a\\doc.CATProduct", "C:\\a\\p.CATPart", "D:\\b", 0, 0, 0},
      {"C:\\a\\doc.CATProduct", "C:\\b\\p.CATPart", "C:\\a", 0, 0, 0},
      // A path without separator.
      {"doc.CATProduct", "C:\\b\\p.CATPart", "D:\\b", 0, 0, 0},
      {"C:\\a\\doc.CATProduct", "p.CATPart", "D:\\b", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.b);
    int linkCut = 0, directoryCut = 0;
    EXPECT_EQ(RebaseLinkPath(c.a, c.b, &linkCut, c.c, &directoryCut), c.result);
    if (c.result == 1) {
      EXPECT_EQ(linkCut, c.linkCut);
      EXPECT_EQ(directoryCut, c.directoryCut);
    }
  }
  CUtString text("a/b\\c/d");
  ToBackslashes(text);
  EXPECT_STREQ(text.GetText(), "a\\b\\c\\d");
}

// A scratch tree: a document, parts beside it and elsewhere, and a context
// bound to the document so that the lookup knows its folder.
class LinkLookup : public ::testing::Test {
protected:
  void SetUp() override {
    CC5ResetRegistryForTest();
    root = dir.path().string();
    std::filesystem::create_directories(root + "/new/asm");
    std::filesystem::create_directories(root + "/new/parts");
    std::filesystem::create_directories(root + "/known");
    document = root + "/new/asm/doc.CATProduct";
    std::ofstream(document) << std::string(200, 'x');
    ASSERT_TRUE(test::WriteEmptyPart(10, root + "/new/asm/beside.CATPart"));
    ASSERT_TRUE(test::WriteEmptyPart(10, root + "/new/parts/moved.CATPart"));
    ASSERT_TRUE(test::WriteEmptyPart(10, root + "/known/far.CATPart"));
    std::ofstream(root + "/new/asm/drawing.igs") << "igs";
    V5FileInitContext(&context, 0);
    ASSERT_EQ(V5FileBindPath(document.c_str(), nullptr, &context), 0);
    lookup.Context = &context;
  }
  void TearDown() override {
    V5FileClose(&context);
    CC5ResetRegistryForTest();
  }
  // An entry for a link to that part, with its root container's identifier
  // (or a changed one).
  void Link(Entry& entry, const std::string& part, bool sameIdentifier = true) {
    V5FileContext c;
    unsigned char* id = nullptr;
    ASSERT_EQ(V5FileGetContainerInfo(part.c_str(), &id, &c), 16);
    entry.e->Identifier = static_cast<char*>(std::calloc(18, 1));
    std::memcpy(entry.e->Identifier + 1, id, 16);
    if (!sameIdentifier) entry.e->Identifier[16] ^= 0x55;
    std::free(id);
  }
  int Resolve(const std::string& recordedDocument, const std::string& link, const Entry& entry, std::string& out,
              int& valid) {
    CUtString path(link.c_str());
    valid = -1;
    const int found = lookup.ResolveLinkPath(recordedDocument.c_str(), path, entry.e, &valid);
    out = path.GetText();
    return found;
  }
  test::TempDir dir;
  std::string root;
  std::string document;
  V5FileContext context;
  CC5DocPropStruct lookup{0};
};

TEST_F(LinkLookup, BesideTheDocument) {
  Entry entry;
  Link(entry, root + "/new/asm/beside.CATPart");
  std::string out;
  int valid = 0;
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "C:\\gone\\beside.CATPart", entry, out, valid), 1);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(out, root + "/new/asm/beside.CATPart");
  // Another identifier: found, not valid.
  Entry other;
  Link(other, root + "/new/asm/beside.CATPart", false);
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "C:\\gone\\beside.CATPart", other, out, valid), 1);
  EXPECT_EQ(valid, 0);
  // A file of another kind: no identifier check.
  Entry none;
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "C:\\gone\\drawing.igs", none, out, valid), 1);
  EXPECT_EQ(valid, 1);
  // A bare name of a kind outside the list comes back unchanged, not found.
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "notes.txt", none, out, valid), 0);
  EXPECT_EQ(out, "notes.txt");
  // Nothing anywhere: the incoming text comes back.
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "C:\\gone\\nowhere.CATPart", entry, out, valid), 0);
  EXPECT_EQ(out, "C:\\gone\\nowhere.CATPart");
}

TEST_F(LinkLookup, AsRecordedRelocatedAndKnown) {
  Entry moved;
  Link(moved, root + "/new/parts/moved.CATPart");
  std::string out;
  int valid = 0;
  // As recorded.
  const std::string recorded = root + "/new/parts/moved.CATPart";
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", recorded, moved, out, valid), 1);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(out, recorded);
  // Moved with the document: saved under C:\old\new\asm, the link in
  // C:\old\new\parts; the tree "new" now stands in the scratch folder.
  EXPECT_EQ(Resolve("C:\\old\\new\\asm\\doc.CATProduct", "C:\\old\\new\\parts\\moved.CATPart", moved, out, valid), 1);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(out, root + "/new/parts/moved.CATPart");
  // With the lookup of recorded and relocated paths off, neither is probed.
  lookup.RecordedPathLookup = 0;
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", recorded, moved, out, valid), 0);
  EXPECT_EQ(Resolve("C:\\old\\new\\asm\\doc.CATProduct", "C:\\old\\new\\parts\\moved.CATPart", moved, out, valid), 0);
  lookup.RecordedPathLookup = 1;
  // A recorded path naming another host is never probed (here "//" + a path that exists).
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "/" + recorded, moved, out, valid), 0);
  // Through the known folders.
  Entry far;
  Link(far, root + "/known/far.CATPart");
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "X:\\else\\far.CATPart", far, out, valid), 0);
  const std::string known = root + "/known";
  const char* folders[] = {known.c_str()};
  int* statuses = nullptr;
  ASSERT_EQ(CC5AddKnownPaths(1, folders, &statuses), 1);
  CC5FreeBuffer(&statuses);
  EXPECT_EQ(Resolve("C:\\old\\asm\\doc.CATProduct", "X:\\else\\far.CATPart", far, out, valid), 1);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(out, known + "/far.CATPart");
}

TEST_F(LinkLookup, ProductModeKeepsItsState) {
  CC5DocPropLookupState state;
  state.Directory = (root + "/new/asm").c_str();
  CC5DocPropStruct product(1);
  product.LookupState = &state;
  Entry entry;
  Link(entry, root + "/new/asm/beside.CATPart");
  CUtString path("C:\\gone\\beside.CATPart");
  int valid = 0;
  EXPECT_EQ(product.ResolveLinkPath("C:\\old\\asm\\doc.CATProduct", path, entry.e, &valid), 1);
  EXPECT_EQ(valid, 1);
  EXPECT_STREQ(path.GetText(), (root + "/new/asm/beside.CATPart").c_str());
  EXPECT_STREQ(state.Directory.GetText(), (root + "/new/asm").c_str());
  EXPECT_EQ(state.Cut, 8);  // after "C:\gone\"
}

TEST_F(LinkLookup, CheckLinkedDocument) {
  Entry entry;
  const std::string part = root + "/new/asm/beside.CATPart";
  Link(entry, part);
  EXPECT_EQ(CC5DocPropStruct::CheckLinkedDocument(part.c_str(), entry.e->Identifier), 1);
  EXPECT_EQ(CC5DocPropStruct::CheckLinkedDocument(part.c_str(), nullptr), 0);
  EXPECT_EQ(CC5DocPropStruct::CheckLinkedDocument((root + "/missing.CATPart").c_str(), entry.e->Identifier), 0);
  // The first release's signature never matches, and a file under 100 bytes neither.
  Bytes bytes = test::ReadBytes(part);
  std::memcpy(bytes.data(), "V5_CFV1", 7);
  const std::string old = root + "/old.CATPart";
  std::ofstream(old, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  EXPECT_EQ(CC5DocPropStruct::CheckLinkedDocument(old.c_str(), entry.e->Identifier), 0);
  const std::string small = root + "/small.CATPart";
  std::ofstream(small, std::ios::binary).write(reinterpret_cast<const char*>(test::ReadBytes(part).data()), 99);
  EXPECT_EQ(CC5DocPropStruct::CheckLinkedDocument(small.c_str(), entry.e->Identifier), 0);
}

// The sample assembly's link to Cube_part_2, recorded under the folder the
// assembly was saved in, is found relocated below the assembly's folder now.
TEST(C5DocPropStructSampleTest, LinkOfTheSampleAssembly) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ResetRegistryForTest();
  const std::string product = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const Bytes stream = PropertyStream(product);
  ASSERT_GT(stream.size(), 0x9e0u);
  Buf buf(stream);
  CC5DocPropStruct s(0);
  Entry saved, link;
  buf.b.Seek(0xd3);
  s.ReadPropertyRecord(&buf.b, &saved.e);
  buf.b.Seek(0x93b);
  s.ReadPropertyRecord(&buf.b, &link.e);
  V5FileContext context;
  V5FileInitContext(&context, 0);
  ASSERT_EQ(V5FileBindPath(product.c_str(), nullptr, &context), 0);
  s.Context = &context;
  CUtString path(link.e->Text);
  int valid = 0;
  EXPECT_EQ(s.ResolveLinkPath(saved.e->Text, path, link.e, &valid), 1);
  EXPECT_EQ(valid, 1);
  EXPECT_STREQ(path.GetText(), (root + "/r28-cube-assembly/01_CATParts/Cube_part_2.CATPart").c_str());
  V5FileClose(&context);
}

}  // namespace
