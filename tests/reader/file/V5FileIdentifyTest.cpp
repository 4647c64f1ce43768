// Identification of documents before loading: type by extension and by
// contents, release and service pack, on synthetic files, on parts we write
// for every release, on the CATIA-saved samples and on damaged copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "core/entity/CatV5Entity.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/reader/file/V5FileBuilder.h"

using namespace test::v5;

namespace {

struct Identified {
  int result = 99, release = 99, servicePack = 99, extensionFlag = 99, platform = 99, documentType = 99;
};

Identified Identify(const std::string& path) {
  Identified id;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  id.result = V5FileIdentify(path.c_str(), &id.release, &id.servicePack, &id.extensionFlag, &id.platform, &c);
  id.documentType = c.DocumentType;
  V5FileClose(&c);
  return id;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Le32(std::uint32_t v) {
  Bytes b;
  Put32(b, v);
  // Put32 writes big-endian: reverse for the host order of the document's own numbers.
  return Bytes(b.rbegin(), b.rend());
}

// The head of a "CGMGeom" stream: platform byte 1, attribute end, the version text.
Bytes CgmHead(const char* versionText) {
  const Bytes text = Text(versionText);
  return Concat({Bytes{1}, Le32(0), Le32(static_cast<std::uint32_t>(text.size())), text, Bytes(40, 0)});
}

// A "_CATPropertySets" stream: order byte 1, one set "CATSummaryInformation"
// with a "MinimalVersionToRead" text and a "LastSaveVersion" text.
Bytes PropertySets(const char* minimal, const char* lastSave) {
  Bytes b = {1, 0, 0};
  const auto counted16 = [&](const char* t) {
    const std::uint16_t n = static_cast<std::uint16_t>(std::strlen(t));
    b.push_back(static_cast<unsigned char>(n & 0xFF));
    b.push_back(static_cast<unsigned char>(n >> 8));
    const Bytes text = Text(t);
    b.insert(b.end(), text.begin(), text.end());
  };
  const auto textProperty = [&](const char* name, const char* value) {
    counted16(name);
    const Bytes type = Le32(14), length = Le32(static_cast<std::uint32_t>(std::strlen(value)));
    b.insert(b.end(), type.begin(), type.end());
    b.insert(b.end(), length.begin(), length.end());
    const Bytes text = Text(value);
    b.insert(b.end(), text.begin(), text.end());
  };
  const Bytes sets = Le32(1), properties = Le32(2);
  b.insert(b.end(), sets.begin(), sets.end());
  counted16("CATSummaryInformation");
  b.insert(b.end(), properties.begin(), properties.end());
  textProperty("MinimalVersionToRead", minimal);
  textProperty("LastSaveVersion", lastSave);
  return b;
}

// A class record naming `className`.
Bytes ClassRecord(const char* className) {
  const Bytes name = Text(className);
  // Text "a", word, empty text, word, empty text, 16-bit word, byte, empty text.
  Bytes r = {1, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  r.push_back(static_cast<unsigned char>(name.size()));
  r.insert(r.end(), name.begin(), name.end());
  return r;
}

// A "_CATDocumentProperty" stream in host order whose record holds the class
// record at byte 11 with length L; ";" 0x01 pairs inside are stripped first.
Bytes DocumentProperty(const Bytes& classRecord, std::uint32_t length) {
  Bytes record = {0x20, 3, 0x20, 0x20, 0x20, 0x20, 0x20};
  const Bytes l = Le32(length);
  record.insert(record.end(), l.begin(), l.end());
  record.insert(record.end(), classRecord.begin(), classRecord.end());
  record.insert(record.end(), 16, 0);
  Bytes stream(210, 'x');
  stream.insert(stream.end(), record.begin(), record.begin() + 2);
  stream.push_back(';');
  stream.push_back(0x01);
  stream.insert(stream.end(), record.begin() + 2, record.end());
  return stream;
}

class V5FileIdentifyTest : public ::testing::Test {
protected:
  // The process's reader manager a test made ends with the test.
  void TearDown() override { CC5Manager::DeleteManager(); }
  std::string Document(const std::vector<Stream>& streams, const std::string& name) {
    std::vector<Stream> all = BookkeepingStreams({});
    all.insert(all.end(), streams.begin(), streams.end());
    const std::string path = dir.File(name);
    WriteFile(path, BuildDocument(all));
    return path;
  }
  std::string Raw(const Bytes& bytes, const std::string& name) {
    const std::string path = dir.File(name);
    WriteFile(path, bytes);
    return path;
  }
  test::TempDir dir;
};

}  // namespace

TEST(V5FileIdentifyTablesTest, TypeByExtension) {
  const struct {
    const char* path;
    int type;
  } cases[] = {{"part.CATPart", 0},   {"PART.CATPART", 0},         {"dir.x/part.catpart", 0}, {"p.CATProduct", 1},
               {"m.model", 2},        {"d.CATDrawing", 3},         {"s.CatShape", 4},         {"lib.CATMaterial", 5},
               {"part.cgr", -1},      {"noextension", -1},         {"part.CATPart.bak", -1},  {"", -1}};
  for (const auto& k : cases) EXPECT_EQ(V5FileTypeFromExtension(k.path), k.type) << k.path;
  EXPECT_EQ(V5FileTypeFromExtension(nullptr), -1);
}

TEST(V5FileIdentifyTablesTest, VersionBytesAndLevels) {
  const struct {
    int byte, release;
  } bytes[] = {{133, -1}, {134, 1},  {137, 4},  {138, 4},  {144, 7},  {145, 9},  {151, -1}, {152, 15}, {153, 15},
               {155, -1}, {156, -1}, {157, 17}, {159, 18}, {160, 19}, {161, 20}, {162, -1}, {164, 21}, {165, 22},
               {166, 25}, {167, 26}, {168, -3}, {255, -3}};
  for (const auto& k : bytes) EXPECT_EQ(V5FileReleaseFromVersionByte(k.byte), k.release) << k.byte;
  const struct {
    int level, release;
  } levels[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {8, 6}, {10, 8}, {21, 19}, {22, 20}, {30, 28}};
  for (const auto& k : levels) EXPECT_EQ(V5FileReleaseFromCgmLevel(k.level), k.release) << k.level;
}

// The "OSMN" form: version byte at p = byte 4 + 4 when byte p + 1 is 0x81 (or
// 0x82 then 0xFE), else at p + byte p; every position checked.
TEST(V5FileIdentifyTablesTest, OsmnVersionByte) {
  const struct {
    Bytes data;
    int versionByte;
  } cases[] = {
      {{'C', 'O', 'N', 'T', 160}, 160},
      {{'O', 'S', 'M', 'N', 2, 0, 160, 0x81}, 160},
      {{'O', 'S', 'M', 'N', 2, 0, 161, 0x82, 0xFE}, 161},
      {{'O', 'S', 'M', 'N', 2, 0, 3, 0x82, 0x00, 164}, 164},  // 0x82 without 0xFE: p + 3 = 9
      {{'O', 'S', 'M', 'N', 2, 0, 2, 0x00, 157}, 157},        // p + 2 = 8
      {{'O', 'S', 'M', 'N', 2, 0, 0x90, 0x00}, -1},           // p - 112 lies before the stream
      {{'O', 'S', 'M', 'N', 2, 0, 40, 0x00}, -1},             // p + 40 lies after it
      {{'O', 'S', 'M', 'N', 100}, -1},                        // p beyond the stream
      {{'O', 'S', 'M', 'N', 0xF0}, -1},                       // p = -12
      {{'O', 'S', 'M', 'N', 2, 0, 160, 0x82}, -1},            // byte p + 2 missing
      {{'C', 'O', 'N', 'T'}, -1},
  };
  for (const auto& k : cases) EXPECT_EQ(V5FileContainerVersionByte(k.data.data(), k.data.size()), k.versionByte);
}

// Bytes 165 and 167 refined from the first 121 bytes of the container.
TEST(V5FileIdentifyTablesTest, RefinedReleases) {
  Bytes b165(121, 0);
  b165[7] = 20;  // X = 20: digits at 35 and 36
  b165[35] = '2';
  b165[36] = '3';
  EXPECT_EQ(V5FileRefineRelease(165, 22, b165.data(), b165.size(), 0), 23);
  Bytes big = b165;
  big[7] = 0;
  big[10] = 20;  // the same X read big-endian
  EXPECT_EQ(V5FileRefineRelease(165, 22, big.data(), big.size(), 1), 23);
  Bytes far = b165;
  far[7] = 105;  // X + 16 = 121 lies outside
  EXPECT_EQ(V5FileRefineRelease(165, 22, far.data(), far.size(), 0), -1);
  EXPECT_EQ(V5FileRefineRelease(165, 22, b165.data(), 120, 0), 22);  // fewer bytes: nothing more happens

  const auto with167 = [](const char* second, bool longForm) {
    Bytes b = {'O', 'S', 'M', 'N', 0, 0, 4, 'a', 'b', 'c'};
    const std::size_t n = std::strlen(second);
    if (longForm) {
      b.push_back(0);
      const Bytes l = Le32(static_cast<std::uint32_t>(n));
      b.insert(b.end(), l.begin(), l.end());
    } else {
      b.push_back(static_cast<unsigned char>(n + 1));
    }
    b.insert(b.end(), second, second + n);
    b.resize(121, 0);
    return b;
  };
  const struct {
    const char* text;
    bool longForm;
    int release;
  } cases[] = {{"V5R26SP2", false, 26}, {"V5R27SP0", true, 27}, {"V5R29SP0", false, -3},
               {"V6R30", false, -2},    {"V5R31", false, -2},   {"V5R", false, -2}};
  for (const auto& k : cases) {
    const Bytes b = with167(k.text, k.longForm);
    EXPECT_EQ(V5FileRefineRelease(167, 26, b.data(), b.size(), 0), k.release) << k.text;
  }
  Bytes tooLong = with167("V5R26", true);
  tooLong[11] = 0xFF;  // a length beyond the bytes left
  EXPECT_EQ(V5FileRefineRelease(167, 26, tooLong.data(), tooLong.size(), 0), -1);
}

// The class record walk: the class name, and every field inside the record.
TEST(V5FileIdentifyTablesTest, ShapeRecords) {
  const Bytes shape = ClassRecord("CATShape");
  EXPECT_EQ(V5FileParseShapeRecord(shape.data(), shape.size(), 0), 1);
  const Bytes other = ClassRecord("CATShapeX");
  EXPECT_EQ(V5FileParseShapeRecord(other.data(), other.size(), 0), 0);
  for (std::size_t n = 0; n < shape.size(); ++n) EXPECT_EQ(V5FileParseShapeRecord(shape.data(), n, 0), -1) << n;
  Bytes highCount = shape;
  highCount[0] = 0x80;
  EXPECT_EQ(V5FileParseShapeRecord(highCount.data(), highCount.size(), 0), -1);

  // The property record: empty, 1 byte, byte 1 other than 3, 2 to 7 bytes.
  const Bytes one = {0}, notThree = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, short7 = {0, 3, 0, 0, 0, 0, 0};
  EXPECT_EQ(V5FileCheckShapeProperty(one.data(), 0, 0), 0);
  EXPECT_EQ(V5FileCheckShapeProperty(one.data(), 1, 0), -1);
  EXPECT_EQ(V5FileCheckShapeProperty(notThree.data(), notThree.size(), 0), 0);
  EXPECT_EQ(V5FileCheckShapeProperty(short7.data(), short7.size(), 0), -1);
  // L = 0xFFFFFFFF in a record of 11 bytes: byte 11 is not read.
  const Bytes eleven = {0, 3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(V5FileCheckShapeProperty(eleven.data(), eleven.size(), 0), -1);

  // Stripping ";" 0x01 pairs, a lone ";" kept.
  Bytes text = {'a', ';', 1, 'b', ';', 'c', ';', 1};
  EXPECT_EQ(V5FileStripPropertyText(text.data(), text.size()), 4u);
  EXPECT_EQ(std::string(text.begin(), text.begin() + 4), "ab;c");
  const struct {
    std::string in, out;
  } strips[] = {
      {"", ""},           {";", ";"},         {std::string(";\x01", 2), ""},
      {std::string(";;\x01", 3), ";"},       {std::string(";\x01\x01", 3), "\x01"},
      {"a;b;", "a;b;"},   {std::string("\x01;\x01;\x01x;", 7), "\x01x;"},
      {std::string("ab;\x01;\x01" "cd", 8), "abcd"},
  };
  for (const auto& k : strips) {
    Bytes b(k.in.begin(), k.in.end());
    const std::size_t n = V5FileStripPropertyText(b.data(), b.size());
    EXPECT_EQ(std::string(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)), k.out) << k.in;
  }

  // L beyond the record less 16 is an error; 0xFFFFFFFF takes the class record found after the byte 17.
  const Bytes stream = DocumentProperty(shape, static_cast<std::uint32_t>(shape.size()));
  int bigEndian = -1;
  EXPECT_EQ(V5FileIsShapeProperty(stream.data(), stream.size(), &bigEndian), 1);
  EXPECT_EQ(bigEndian, 0);
  const Bytes tooLong = DocumentProperty(shape, static_cast<std::uint32_t>(shape.size() + 17));
  EXPECT_EQ(V5FileIsShapeProperty(tooLong.data(), tooLong.size(), &bigEndian), -1);
  // The same records with no pair to strip (checked where they lie), and with
  // a lone ";" (kept, so the length word no longer lands where it did).
  const auto withoutPair = [](Bytes b) {
    b.erase(b.begin() + 212, b.begin() + 214);
    return b;
  };
  const auto lone = [](Bytes b) {
    b[213] = ';';
    return b;
  };
  const struct {
    Bytes stream;
    int result;
  } pairCases[] = {
      {withoutPair(stream), 1},
      {withoutPair(tooLong), -1},
      {withoutPair(DocumentProperty(other, static_cast<std::uint32_t>(other.size()))), 0},
      {lone(stream), -1},
  };
  // A class record longer than the first head the check strips, with pairs inside.
  Bytes longShape = {1, 'a', 0, 0, 0, 0};
  const auto longText = [&longShape] {
    longShape.push_back(200);
    longShape.insert(longShape.end(), 200, 'q');
  };
  longText();
  longShape.insert(longShape.end(), 4, 0);
  longText();
  longShape.insert(longShape.end(), 3, 0);
  longText();
  longShape.push_back(8);
  for (const char* p = "CATShape"; *p != 0; ++p) longShape.push_back(static_cast<unsigned char>(*p));
  const auto pairsAt = [](Bytes b, std::initializer_list<std::size_t> at) {
    for (auto it = std::rbegin(at); it != std::rend(at); ++it) {
      const unsigned char pair[] = {';', 0x01};
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(*it), std::begin(pair), std::end(pair));
    }
    return b;
  };
  const Bytes longStream = DocumentProperty(longShape, static_cast<std::uint32_t>(longShape.size()));
  Bytes longCut = DocumentProperty(longShape, static_cast<std::uint32_t>(longShape.size()));
  longCut.resize(longCut.size() - 20);
  const struct {
    Bytes stream;
    int result;
  } longCases[] = {
      {longStream, 1},
      {pairsAt(longStream, {300, 500, 520, 800}), 1},
      {longCut, -1},
  };
  for (const auto& k : longCases) EXPECT_EQ(V5FileIsShapeProperty(k.stream.data(), k.stream.size(), &bigEndian), k.result);
  // The records as CATIA saves them, a pair before each byte of the record (or
  // of a part of it), give what the records without pairs give; so does a ";"
  // of the record, kept before the pair that follows it.
  const auto paired = [](const Bytes& b, std::size_t from, std::size_t to) {
    Bytes out(b.begin(), b.begin() + 210);
    for (std::size_t i = 210; i < b.size(); ++i) {
      if (i - 210 >= from && i - 210 < to) {
        out.push_back(';');
        out.push_back(0x01);
      }
      out.push_back(b[i]);
    }
    return out;
  };
  constexpr std::size_t kAll = ~std::size_t{0};
  Bytes semicolons = longShape;
  for (const std::size_t at : {10u, 11u, 40u, 200u}) semicolons[at] = ';';
  const Bytes semicolonStream = withoutPair(DocumentProperty(semicolons, static_cast<std::uint32_t>(semicolons.size())));
  const struct {
    Bytes stream;
    int result;
  } savedCases[] = {
      {paired(withoutPair(stream), 0, kAll), 1},
      {paired(withoutPair(tooLong), 0, kAll), -1},
      {paired(withoutPair(DocumentProperty(other, static_cast<std::uint32_t>(other.size()))), 0, kAll), 0},
      {paired(withoutPair(longStream), 0, kAll), 1},
      {paired(withoutPair(longStream), 9, 130), 1},
      {paired(withoutPair(longStream), 61, 62), 1},
      {paired(withoutPair(longCut), 0, kAll), -1},
      {paired(semicolonStream, 0, kAll), 1},
      {paired(semicolonStream, 30, 300), 1},
  };
  for (const auto& k : savedCases) {
    bigEndian = -1;
    EXPECT_EQ(V5FileIsShapeProperty(k.stream.data(), k.stream.size(), &bigEndian), k.result);
    EXPECT_EQ(bigEndian, 0);
  }
  for (const auto& k : pairCases) {
    EXPECT_EQ(V5FileIsShapeProperty(k.stream.data(), k.stream.size(), &bigEndian), k.result);
    EXPECT_EQ(bigEndian, 0);
  }

  // L = 0xFFFFFFFF: byte 11 is 17; 18 bytes on a word (29), a counted text of 60
  // bytes (33), M = 4 (94); the class record is the M + 32 bytes ending at
  // 98 + M, so it starts at 66, inside the counted text.
  Bytes walk = {0, 3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 17};
  walk.resize(33, 0);
  walk.push_back(60);
  walk.resize(94, 0);
  const Bytes ml = Le32(4);
  walk.insert(walk.end(), ml.begin(), ml.end());
  walk.resize(102, 0);
  const Bytes inPlace = ClassRecord("CATShape");
  std::copy(inPlace.begin(), inPlace.end(), walk.begin() + 66);
  EXPECT_EQ(V5FileCheckShapeProperty(walk.data(), walk.size(), 0), 1);
  Bytes notSeventeen = walk;
  notSeventeen[11] = 16;
  EXPECT_EQ(V5FileCheckShapeProperty(notSeventeen.data(), notSeventeen.size(), 0), 0);
  EXPECT_EQ(V5FileCheckShapeProperty(walk.data(), walk.size() - 1, 0), -1);  // M bytes past the end
}

TEST_F(V5FileIdentifyTest, PartsByGeometryLevel) {
  const Stream part{"CATPrtCont", Text("part")};
  const Stream level21{"CGMGeom", CgmHead("V5R19")};
  const struct {
    std::vector<Stream> streams;
    const char* name;
    int result, release, servicePack, extensionFlag;
  } cases[] = {
      {{part, level21}, "a.CATPart", 0, 19, -1, 1},
      {{part, level21}, "a.CATProduct", 0, 19, -1, -1},
      {{part, level21, {"_CATPropertySets", PropertySets("CATIAV5R20", "<ServicePack>3/<ServicePack>")}},
       "b.CATPart", 0, 20, 3, 1},
      // A minimal release below the level's does not lower it.
      {{part, {"CGMGeom", CgmHead("V5R19 2011Spring")}, {"_CATPropertySets", PropertySets("CATIAV5R20", "x")}},
       "c.CATPart", 0, 21, -1, 1},
      {{part, {"CGMGeom", CgmHead("CXR4")}}, "d.CATPart", -4, 4, -1, 1},
      {{part, {"CGMGeom", CgmHead("nothing known")}}, "e.CATPart", -4, -2, -1, 1},
      {{part, {"Project", Bytes(316, 0)}, {"CGMGeom", CgmHead("nothing known")}}, "f.CATPart", -4, -3, -1, 1},
      // A later geometry stream overrides an earlier one.
      {{part, {"CGMGeom", CgmHead("V5R12")}, level21}, "g.CATPart", 0, 19, -1, 1},
      {{part, level21, {"_CATDocumentProperty", DocumentProperty(ClassRecord("CATShape"), 25)}},
       "h.CATShape", 4, 19, -1, 1},
      // L one above the record length less 16: the record cannot be walked, no shape.
      {{part, level21, {"_CATDocumentProperty", DocumentProperty(ClassRecord("CATShape"), 37)}},
       "i.CATPart", 0, 19, -1, 1},
      // A first byte below 32 or above 127 reads "_"; other names are taken as they stand.
      {{part, level21, {"\x03" "CATPropertySets", PropertySets("CATIAV5R20", "<ServicePack>3/<ServicePack>")}},
       "j.CATPart", 0, 20, 3, 1},
      {{part, level21, {"\xC3" "CATPropertySets", PropertySets("CATIAV5R20", "<ServicePack>3/<ServicePack>")}},
       "k.CATPart", 0, 20, 3, 1},
      {{part, level21, {"\x03" "CATDocumentProperty", DocumentProperty(ClassRecord("CATShape"), 25)}},
       "l.CATShape", 4, 19, -1, 1},
      {{part, {"\x05" "Project", Bytes(316, 0)}, {"CGMGeom", CgmHead("nothing known")}}, "m.CATPart", -4, -2, -1, 1},
      {{part, {"Projects", Bytes(316, 0)}, {"CGMGeom", CgmHead("nothing known")}}, "n.CATPart", -4, -2, -1, 1},
      {{part, level21, {"CGMGeom2", CgmHead("V5R12")}}, "o.CATPart", 0, 19, -1, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Identified id = Identify(Document(k.streams, k.name));
    EXPECT_EQ(id.result, k.result);
    EXPECT_EQ(id.release, k.release);
    EXPECT_EQ(id.servicePack, k.servicePack);
    EXPECT_EQ(id.extensionFlag, k.extensionFlag);
    if (k.result >= 0) {
      EXPECT_EQ(id.documentType, k.result);
      EXPECT_EQ(id.platform, 1);
    }
  }
}

TEST_F(V5FileIdentifyTest, FeatureContainersByVersionByte) {
  const auto cont = [](std::initializer_list<unsigned char> b) { return Bytes(b); };
  Bytes refined(121, 0);
  std::memcpy(refined.data(), "CONT", 4);
  refined[4] = 165;
  refined[7] = 20;
  refined[35] = '2';
  refined[36] = '4';
  Bytes farOut = refined;
  farOut[7] = 200;
  const struct {
    std::vector<Stream> streams;
    const char* name;
    int result, release;
  } cases[] = {
      {{{"CATProdCont", cont({'C', 'O', 'N', 'T', 160})}}, "p.CATProduct", 1, 19},
      {{{"CATProdCont", cont({'C', 'O', 'N', 'T', 151})}}, "q.CATProduct", -4, -2},
      {{{"CATProdCont", cont({'C', 'O', 'N', 'T', 168})}}, "r.CATProduct", -4, -3},
      {{{"CATProdCont", cont({'O', 'S', 'M', 'N', 2, 0, 161, 0x81})}}, "s.CATProduct", 1, 20},
      {{{"CATProdCont", cont({'O', 'S', 'M', 'N', 90, 0, 161, 0x81})}}, "t.CATProduct", -4, -2},
      {{{"CATProdCont", refined}}, "u.CATProduct", 1, 24},
      {{{"CATProdCont", farOut}}, "v.CATProduct", -1, -1},
      {{{"CATDrwCont", cont({'C', 'O', 'N', 'T', 154})}}, "w.CATDrawing", 3, 16},
      {{{"CATMaterialCont", cont({'C', 'O', 'N', 'T', 157})}}, "x.CATMaterial", 5, 17},
      // A product container shorter than 5 bytes gives no release.
      {{{"CATProdCont", cont({'C', 'O', 'N', 'T'})}}, "y.CATProduct", -4, -2},
      // Nothing noted: a product without release.
      {{{"Other", Text("bytes")}}, "z.CATProduct", -4, -2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Identified id = Identify(Document(k.streams, k.name));
    EXPECT_EQ(id.result, k.result);
    EXPECT_EQ(id.release, k.release);
    if (k.result >= 0) {
      EXPECT_EQ(id.extensionFlag, 1);
    }
  }
}

TEST_F(V5FileIdentifyTest, ModelAndSceneGraphFiles) {
  const auto model = [](unsigned char platform, std::uint32_t word) {
    Bytes b(200, 0);
    b[0] = platform;
    for (int i = 0; i < 4; ++i)
      b[101 + static_cast<std::size_t>(i)] =
          static_cast<unsigned char>(word >> (platform == 0 ? 8 * (3 - i) : 8 * i));
    return b;
  };
  const struct {
    Bytes bytes;
    int result, release, platform;
  } models[] = {
      {model(1, 1011000), 2, 10, 1},
      {model(0, 1101100), 2, 11, 0},
      {model(1, 1000800), -4, 8, 1},
      {model(1, 1201100), -1, -1, -1},  // no model word, no V5 magic
      {model(2, 1011000), -1, -1, -1},  // no platform byte
  };
  for (const auto& k : models) {
    const Identified id = Identify(Raw(k.bytes, "m.model"));
    EXPECT_EQ(id.result, k.result);
    EXPECT_EQ(id.release, k.release);
    EXPECT_EQ(id.platform, k.platform);
  }

  const auto describe = [](unsigned char platform, std::uint32_t word, bool atFive) {
    Bytes b(atFive ? 24 : 9, 0);
    b[0] = platform;
    const std::size_t at = atFive ? 5 : 1;
    for (int i = 0; i < 4; ++i)
      b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(word >> (platform == 0 ? 8 * (3 - i) : 8 * i));
    return b;
  };
  const struct {
    Bytes describe;
    int result, release, platform;
  } scenes[] = {
      {describe(1, 51800, false), 2, 18, 1},
      {describe(0, 51800, true), 2, 18, 0},
      {describe(1, 52100, false), -4, -3, 1},
      {describe(1, 51100, false), -1, -1, 1},
  };
  for (const auto& k : scenes) {
    const std::string path = Document({{"SceneGraph", Text("scene")}, {"Describe", k.describe}}, "s.cgr");
    const Identified id = Identify(path);
    EXPECT_EQ(id.result, k.result);
    EXPECT_EQ(id.release, k.release);
    EXPECT_EQ(id.platform, k.platform);
    EXPECT_EQ(id.extensionFlag, 1);
  }
}

// A material document the flags keep stays open for its reader, its streams
// listed; another flag, or another type under this one, leaves nothing open.
TEST_F(V5FileIdentifyTest, AMaterialDocumentKeptForItsReader) {
  const std::string material =
      Document({{"CATMaterialCont", Bytes({'C', 'O', 'N', 'T', 157})}}, "kept.CATMaterial");
  const std::string product = Document({{"CATProdCont", Bytes({'C', 'O', 'N', 'T', 160})}}, "other.CATProduct");
  const struct {
    const std::string* path;
    int flags;
    int result;
    bool kept;
  } cases[] = {
      {&material, kV5IdentifyKeepMaterial, 5, true},
      {&material, kV5IdentifyKeepProduct | kV5IdentifyKeepPart, 5, false},
      {&product, kV5IdentifyKeepMaterial, 1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(*k.path + " " + std::to_string(k.flags));
    V5FileContext c;
    V5FileInitContext(&c, 0);
    int release = 0, servicePack = 0, extension = 0, platform = 0;
    EXPECT_EQ(V5FileIdentifyForLoad(k.path->c_str(), &release, &servicePack, &extension, &platform, &c, k.flags),
              k.result);
    EXPECT_EQ(c.OpenedForLoad != 0, k.kept);
    if (k.kept) {
      bool listed = false;
      for (int s = 0; s < V5FileStreamCount(&c); ++s) {
        char name[kV5NameBufferSize] = {0};
        V5FileStreamName(s, name, &c);
        listed = listed || std::strcmp(name, "CATMaterialCont") == 0;
      }
      EXPECT_TRUE(listed);
    } else {
      EXPECT_EQ(V5FileStreamCount(&c), 0);
    }
    V5FileClose(&c);
  }
}

TEST_F(V5FileIdentifyTest, ManagerAndUnreadableFiles) {
  CC5Manager* manager = nullptr;
  ASSERT_EQ(CC5Manager::CreateManager(&manager), 1);
  ASSERT_NE(manager, nullptr);
  int release = 0, pack = 0, flag = 0, type = 0;
  EXPECT_EQ(manager->IdentifyDocument(nullptr, &release, &pack, &flag, &type), 4);
  EXPECT_EQ(type, -2);
  EXPECT_EQ(manager->IdentifyDocument(dir.File("missing.CATPart").c_str(), &release, &pack, &flag, &type), 1);
  EXPECT_EQ(type, -2);
  EXPECT_EQ(manager->IdentifyDocument(Raw(Text("plain text, no V5 file"), "t.CATPart").c_str(), &release, &pack,
                                      &flag, &type),
            1);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(release, -1);
  const std::string part = Document({{"CATPrtCont", Text("part")}, {"CGMGeom", CgmHead("V5R19")}}, "m.CATPart");
  EXPECT_EQ(manager->IdentifyDocument(part.c_str(), &release, &pack, &flag, &type), 1);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(release, 19);
  EXPECT_EQ(pack, -1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(manager->IdentifyDocument(part.c_str(), nullptr, &pack, &flag, &type), 4);
}

// The reader mutex: a caller that holds it (a nested open) may identify; any
// other thread waits until it is released.
TEST_F(V5FileIdentifyTest, ManagerHoldsTheReaderMutex) {
  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);
  const std::string part = Document({{"CATPrtCont", Text("part")}, {"CGMGeom", CgmHead("V5R19")}}, "m.CATPart");
  int release = 0, pack = 0, flag = 0, type = 9;
  std::unique_lock<std::recursive_mutex> held(CC5ReaderMutex());
  EXPECT_EQ(manager->IdentifyDocument(part.c_str(), &release, &pack, &flag, &type), 1);
  EXPECT_EQ(type, 0);
  std::atomic<bool> done{false};
  int otherType = 9;
  std::thread other([&] {
    int r = 0, p = 0, f = 0;
    manager->IdentifyDocument(part.c_str(), &r, &p, &f, &otherType);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done.load());
  held.unlock();
  other.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(otherType, 0);
}

TEST(V5FileIdentifySamplesTest, CatiaSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    int release;
  } samples[] = {{"Roger_frontwheelshaftcoupling.CATPart", 20},
                 {"Roger_rearwheelshaftcoupling.CATPart", 20},
                 {"Roger_breadboardplacementplate.CATPart", 20},
                 {"Roger_Armbaserotationcollar.CATPart", 20},
                 {"r28-cube/Cube.CATPart", 28},
                 {"r28-cube-assembly/01_CATParts/Cube.CATPart", 28},
                 {"r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", 28},
                 {"r28-cube-assembly/01_CATParts/Parameters.CATPart", 28}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.file);
    const Identified id = Identify(root + "/" + s.file);
    EXPECT_EQ(id.result, 0);
    EXPECT_EQ(id.release, s.release);
    EXPECT_EQ(id.extensionFlag, 1);
    EXPECT_EQ(id.platform, 1);
  }
  // The assembly saved by V5R28: its product container's release text.
  const Identified product = Identify(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  EXPECT_EQ(product.result, 1);
  EXPECT_EQ(product.release, 28);
  EXPECT_EQ(product.extensionFlag, 1);
}

class V5FileIdentifyOwnPartsTest : public test::BRepTest {};

// Our parts for release indexes 0 to 18 identify as V5R10 to V5R28; truncated
// and bit-flipped copies of one never fault and give a code of the table.
TEST_F(V5FileIdentifyOwnPartsTest, EveryReleaseAndDamagedCopies) {
  Bytes last;
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_EQ(module->CloseV5File(0), 1);
    const std::string path = out.File("brep.CATPart");
    CC5Manager* manager = nullptr;
    CC5Manager::CreateManager(&manager);
    int release = 0, pack = 0, flag = 0, type = 9;
    ASSERT_EQ(manager->IdentifyDocument(path.c_str(), &release, &pack, &flag, &type), 1);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(release, 10 + r);
    EXPECT_EQ(flag, 1);
    if (r == 18) last = test::ReadBytes(path);
  }
  ASSERT_GT(last.size(), 1000u);
  test::TempDir damaged;
  const std::string copy = damaged.File("copy.CATPart");
  const auto check = [&](const Bytes& b) {
    WriteFile(copy, b);
    const Identified id = Identify(copy);
    EXPECT_TRUE(id.result >= -4 && id.result <= 5 && id.result != -3) << id.result;
  };
  for (std::size_t length = 0; length < last.size(); length += 331) check(Bytes(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(length)));
  Bytes flipped = last;
  for (std::size_t at = 0; at < flipped.size(); at += 101) {
    flipped[at] ^= 0xFF;
    check(flipped);
    flipped[at] ^= 0xFF;
  }
}

// Every file of the fuzz corpus identifies without a fault.
TEST(V5FileIdentifyCorpusTest, ReplaysTheCorpus) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CATV5_FUZZ_CORPUS_DIR)) {
    const Identified id = Identify(entry.path().string());
    EXPECT_TRUE(id.result >= -4 && id.result <= 5 && id.result != -3) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 3);

  // The identification seeds of the corpus, as they were built (extension .bin
  // names no type, so the flag is -1 where the type was compared).
  const struct {
    const char* file;
    int result, release, servicePack, extensionFlag;
  } seeds[] = {
      {"identify-shape.bin", 4, 20, 3, -1},  // level 21 raised to the minimal V5R20
      {"identify-osmn.bin", 1, 21, -1, -1},  // 0x82 without 0xFE: version byte 164
      {"identify-165.bin", 1, 24, -1, -1},   // digits "24" at X + 15
      {"identify-167.bin", 3, 26, -1, -1},   // second text "V5R26SP2"
      {"identify-scene.bin", 2, 18, -1, 1},  // "Describe" word 51800
  };
  for (const auto& k : seeds) {
    SCOPED_TRACE(k.file);
    const Identified id = Identify(std::string(CATV5_FUZZ_CORPUS_DIR) + "/" + k.file);
    EXPECT_EQ(id.result, k.result);
    EXPECT_EQ(id.release, k.release);
    EXPECT_EQ(id.servicePack, k.servicePack);
    EXPECT_EQ(id.extensionFlag, k.extensionFlag);

    // Truncated and bit-flipped copies of the seed: no fault, a code of the table.
    const Bytes seed = test::ReadBytes(std::string(CATV5_FUZZ_CORPUS_DIR) + "/" + k.file);
    test::TempDir damaged;
    const std::string copy = damaged.File("copy.CATProduct");
    const auto check = [&](const Bytes& b) {
      WriteFile(copy, b);
      const int result = Identify(copy).result;
      EXPECT_TRUE(result >= -4 && result <= 5 && result != -3) << result;
    };
    for (std::size_t length = 0; length < seed.size(); length += 61)
      check(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
    Bytes flipped = seed;
    for (std::size_t at = 0; at < flipped.size(); at += 5) {
      flipped[at] ^= 0xFF;
      check(flipped);
      flipped[at] ^= 0xFF;
    }
  }
}
