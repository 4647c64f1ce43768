// Complete CGR files: the header block, the fixed streams, the scene data and
// "SurfacicReps" in the order of each release index, the stream directory read
// back through the reader's directory layer, and the flat files of V5R10/V5R11.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include "api/CK7RDocumentsInside.h"
#include "cgr/CatV5CGR.h"
#include "cgr/CgrAnnotations.h"
#include "cgr/CgrContainers.h"
#include "cgr/CgrFileLayout.h"
#include "cgr/CgrSave.h"
#include "core/platform/Platform.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileValues.h"
#include "tests/SessionSupport.h"
#include "tests/cgr/CgrAnnotationTestSupport.h"

namespace {

using test::Bytes;

// Expected bytes, built field by field.
struct Expect {
  Bytes b;
  // The comma operator appends first and then returns *this, so calls chain in the order of the
  // fields in the file.
  Expect& U8(int v) { return b.push_back(static_cast<std::uint8_t>(v)), *this; }
  // Low byte first: LE32(1101910), which is 0x10D056, appends 56 D0 10 00.
  Expect& LE32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Expect& BE32(std::uint32_t v) {
    for (int i = 3; i >= 0; --i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Expect& BE16(int v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  // Takes two digits at a time and drops a lone last one. Each pair is copied with its own
  // terminating zero because strtol would otherwise read on through the digits that follow.
  Expect& Hex(const char* hex) {
    for (std::size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2) {
      const char pair[3] = {hex[i], hex[i + 1], 0};
      U8(static_cast<int>(std::strtol(pair, nullptr, 16)));
    }
    return *this;
  }
  Expect& Zeros(std::size_t n) { return b.insert(b.end(), n, 0), *this; }
  // Appends no terminating zero; where the file has one the caller adds it, as after "V5_CFV2".
  Expect& Text(const char* t) {
    for (; *t != 0; ++t) U8(static_cast<unsigned char>(*t));
    return *this;
  }
  // A storage record's child: entry length, id, kind, name length, UTF-16BE name.
  Expect& Child(int id, int kind, const char* name) {
    // units counts the terminating zero. "MAIN" has 5, so its name takes 10 bytes and its entry 14
    // + 10 = 24, the 14 being length 4, id 4, kind 2 and name length 4. A record's length is 12
    // bytes plus the sum of its entries.
    const auto units = static_cast<std::uint32_t>(std::strlen(name) + 1);
    BE32(14 + 2 * units).BE32(static_cast<std::uint32_t>(id)).BE16(kind).BE32(2 * units);
    for (const char* c = name; *c != 0; ++c) BE16(static_cast<unsigned char>(*c));
    return BE16(0);
  }
};

// Stops at the end of the data, so a file that is too short gives a short slice and a failed
// comparison, not a read past the end.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
  if (at > b.size()) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
               b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + n)));
}
std::uint32_t ReadBE32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Release stamps by release index.
std::uint32_t Stamp(int r) {
  const std::uint32_t stamps[] = {1101050, 1101110, 1101240, 1101340, 1101430, 1101510, 1101610, 1101730, 1101860};
  return r <= 8 ? stamps[r] : 1101910u;
}
// Nine bytes: for index 10 and word 1 they are 01 56 D0 10 00 01 00 00 00.
Bytes StampStream(int r, std::uint32_t word) { return Expect().U8(1).LE32(Stamp(r)).LE32(word).b; }
Bytes Describe1(int r) { return Expect().LE32(Stamp(r)).Hex("3600000007000000B1010B0108024F").b; }
// 59 bytes up to index 7 and 63 from 8, which has four more zeros at the end and one byte set to
// 1. The length after the 0xFF is the total less one, 58 or 62, so it has to change together with
// the tail.
Bytes HeaderMainData(int r) {
  Expect e;
  e.U8(0xFF).LE32(r >= 8 ? 62 : 58).Hex("C0157D45").U8(0).U8(1).Hex("CDCC4C3E0000803F").U8(1).Hex("0AD7A33C");
  e.U8(0).U8(r >= 8 ? 1 : 0).U8(1).Zeros(27).U8(0xFF).LE32(0);
  if (r >= 8) e.LE32(0);
  return e.b;
}
// Index 2 keeps the header in one stream: 5 bytes in front, then a block of 57 that again states
// its length less one, 56. Together they are the 62 bytes counted in the test of the flat streams.
Bytes Header2Stream() {
  Expect e;
  e.U8(1).LE32(0).U8(0xFF).LE32(56).Hex("EE9B6E45").U8(0).U8(1).Hex("CDCC4C3E0000803F").U8(1).Hex("0AD7A33C");
  e.U8(0).U8(1).U8(1).Zeros(12).Hex("00002041").Hex("0000A041").Hex("0000F041").U8(0).U8(0xFF).LE32(0);
  return e.b;
}

// One expected directory entry; stamp null: the release's usual stamp text.
struct Entry {
  const char* name;
  int kind;
  // Compared with the second closing word of the stream entry. In the last entry of a file it is
  // the directory's length without its padding: 1218 at index 2, where 1854 of the 3072 bytes are
  // padding.
  std::uint32_t lastWord;
  Bytes content;
  const char* stamp = nullptr;
};

const char* kSceneBytes = "scene data of the test";
// Kept as hex because the document takes it in that form in m_hexText, while the file has to hold
// the ten bytes themselves.
const char* kSurfacicHex = "FF0E0000000102030405";

Bytes SceneBytes() { return Expect().Text(kSceneBytes).b; }
Bytes SurfacicBytes() { return Expect().Hex(kSurfacicHex).b; }

// The entries of a file by release, in index order, and the file order.
std::vector<Entry> Entries(int r, bool surfacic) {
  // Index 2 has a flat list whose root record names four streams directly. A child's id is its
  // position in this vector plus 2, so MAIN at position 4 is child 6, and the highest id comes
  // first.
  if (r == 2) {
    Expect root;
    root.BE32(132).BE32(2).BE32(4).Child(6, 2, "MAIN").Child(5, 2, "Describe").Child(4, 2, "Header").Child(3, 2,
                                                                                                       "SceneGraph");
    return {{".0dc130000ee9b6e45c5040000", 1, 2, root.b},
            {"SceneGraph", 2, 2, SceneBytes()},
            {"Header", 2, 2, Header2Stream()},
            {"Describe", 2, 2, Expect().Hex("0100000000").LE32(1101240).Hex("3600000007000000B1010B0108024F").b},
            {"MAIN", 2, 1218, Expect().Hex("0101000000").b}};
  }
  Expect root, describe, header, scene;
  root.BE32(132).BE32(2).BE32(4).Child(10, 1, "SceneGraph").Child(7, 1, "Header").Child(4, 1, "Describe");
  root.Child(3, 2, "MAIN");
  describe.BE32(88).BE32(4).BE32(2).Child(6, 2, "MainDataStream").Child(5, 2, "Describe");
  header.BE32(84).BE32(7).BE32(2).Child(9, 2, "MainDataStream").Child(8, 2, "Header");
  // With "SurfacicReps" the record is 12 + 40 + 44 + 36 = 132 bytes, without it 92; the number of
  // children has to change with the length.
  scene.BE32(surfacic ? 132 : 92).BE32(10).BE32(surfacic ? 3 : 2);
  if (surfacic) scene.Child(13, 2, "SurfacicReps");
  scene.Child(12, 2, "MainDataStream").Child(11, 2, "SceneGraph");
  std::vector<Entry> e = {{".0440a000083b46b45e1040000", 1, 2, root.b},
                          {"MAIN", 2, 2, StampStream(r, 1)},
                          {"Describe", 1, 4, describe.b},
                          {"Describe", 2, 4, StampStream(r, 0)},
                          {"MainDataStream", 2, 2, Describe1(r)},
                          {"Header", 1, 7, header.b},
                          {"Header", 2, 7, StampStream(r, 0)},
                          {"MainDataStream", 2, 2, HeaderMainData(r)},
                          {"SceneGraph", 1, 10, scene.b},
                          {"SceneGraph", 2, 10, StampStream(r, 0)},
                          {"MainDataStream", 2, surfacic ? 10u : 2478u, SceneBytes()}};
  // Goes last so that the positions before it are the same in both layouts. It then carries the
  // directory length, 2690, and the scene entry before it has 10 instead of 2478.
  if (surfacic) e.push_back({"SurfacicReps", 2, 2690, SurfacicBytes()});
  return e;
}

std::vector<int> FileOrder(int r, bool surfacic) {
  // The numbers are positions in Entries, listed in the order of the bytes in the file. A
  // storage's record comes after its own streams, as in 3, 4, 2 for Describe, and the root record
  // ends each list. Index 3 still puts the scene first; later ones put it after the header.
  if (r == 2) return {1, 2, 3, 4, 0};
  if (r == 3) return {9, 10, 8, 6, 7, 5, 3, 4, 2, 1, 0};
  if (surfacic) return {3, 4, 2, 6, 7, 5, 9, 10, 11, 8, 1, 0};
  return {3, 4, 2, 6, 7, 5, 9, 10, 8, 1, 0};
}

// --- Files with annotations ---

constexpr const char* kStampTps = "20C9A6A001C95928";

std::uint32_t TolerancingVersion(int r) {
  // The table starts at index 4, so r must not be lower. At index 8 the stamp stream has 51800
  // while the XML of the same file states 51803, so the two sets of numbers cannot be merged.
  const std::uint32_t versions[] = {51401, 51500, 51600, 51704, 51800};
  return r <= 8 ? versions[r - 4] : 51900u;
}

struct Child {
  int id;
  int kind;
  const char* name;
};
// A storage record of the given total length.
Bytes Record(std::uint32_t length, int id, std::initializer_list<Child> children) {
  // The length is passed in and not summed up, so it is checked on its own against the file; the
  // child count comes from the list. For "Applicative Containers" the length is 12 + 32 + 44 + 60
  // = 148.
  Expect e;
  e.BE32(length).BE32(static_cast<std::uint32_t>(id)).BE32(static_cast<std::uint32_t>(children.size()));
  for (const Child& c : children) e.Child(c.id, c.kind, c.name);
  return e.b;
}

// The streams whose bytes the annotations decide.
struct AnnotationStreams {
  Bytes xml;
  Bytes block4;
  Bytes block5;
};

// The entries of a file with annotations: the surfacic layout (its
// "SurfacicReps" empty without surfacic reps), the root record with
// "Applicative Containers", then the annotation entries.
std::vector<Entry> AnnotatedEntries(int r, bool surfacic, const AnnotationStreams& streams) {
  // Begins with the surfacic layout in both cases, because the ids of the annotation entries are
  // fixed: they start at position 12, id 14. Without surfacic reps the entry at position 11
  // therefore stays and is just emptied.
  std::vector<Entry> e = Entries(r, true);
  Expect root;
  // The additional child takes 60 bytes, so the root record grows from 132 to 192 and its children
  // from 4 to 5.
  root.BE32(192).BE32(2).BE32(5).Child(14, 1, "Applicative Containers").Child(10, 1, "SceneGraph");
  root.Child(7, 1, "Header").Child(4, 1, "Describe").Child(3, 2, "MAIN");
  e[0].content = root.b;
  if (!surfacic) e[11].content.clear();
  auto add = [&e](const char* name, int kind, std::uint32_t w, Bytes content, const char* stamp = nullptr) {
    e.push_back({name, kind, w, std::move(content), stamp});
  };
  add("Applicative Containers", 1, 14,
      Record(148, 14, {{17, 1, "V4V5_FDT"}, {16, 2, "MainDataStream"}, {15, 2, "Applicative Containers"}}));
  add("Applicative Containers", 2, 14, StampStream(r, 0));
  add("MainDataStream", 2, 14, Expect().Hex("FF0100000008563456355F464454").b);
  // From index 7 the XML is the one data stream of a single storage; the 15 entries so far and
  // these 3 make 18.
  if (r >= 7) {
    add("V4V5_FDT", 1, 17, Record(88, 26, {{19, 2, "MainDataStream"}, {18, 2, "V4V5_FDT"}}));
    add("V4V5_FDT", 2, 17, StampStream(r, TolerancingVersion(r)));
    add("MainDataStream", 2, 3994, streams.xml, kStampTps);
    return e;
  }
  // Up to index 6 this storage has six more below it, each with a record and a stamp stream. With
  // the four data streams at the end that makes 15 + 2 + 12 + 4 = 33 entries.
  add("V4V5_FDT", 1, 17,
      Record(308, 17, {{29, 1, "CATTPSCapCont"}, {27, 1, "CATTPSTPS2DCont"}, {25, 1, "CATTPSTTRSCont"},
                       {23, 1, "CATTPSModelCont"}, {21, 1, "CATTPSViewCont"}, {19, 1, "CATTPSTPSCont"},
                       {18, 2, "V4V5_FDT"}}));
  add("V4V5_FDT", 2, 17, StampStream(r, TolerancingVersion(r)));
  add("CATTPSTPSCont", 1, 19, Record(98, 19, {{32, 2, "MainDataStream"}, {20, 2, "CATTPSTPSCont"}}));
  add("CATTPSTPSCont", 2, 17, StampStream(r, 0));
  add("CATTPSViewCont", 1, 21, Record(100, 21, {{33, 2, "MainDataStream"}, {22, 2, "CATTPSViewCont"}}));
  add("CATTPSViewCont", 2, 17, StampStream(r, 0));
  add("CATTPSModelCont", 1, 23, Record(102, 23, {{31, 2, "MainDataStream"}, {24, 2, "CATTPSModelCont"}}));
  add("CATTPSModelCont", 2, 17, StampStream(r, 0));
  add("CATTPSTTRSCont", 1, 25, Record(56, 25, {{26, 2, "CATTPSTTRSCont"}}), kStampTps);
  add("CATTPSTTRSCont", 2, 17, StampStream(r, 0), kStampTps);
  add("CATTPSTPS2DCont", 1, 27, Record(102, 27, {{34, 2, "MainDataStream"}, {28, 2, "CATTPSTPS2DCont"}}), kStampTps);
  add("CATTPSTPS2DCont", 2, 17, StampStream(r, 0), kStampTps);
  add("CATTPSCapCont", 1, 29, Record(98, 29, {{34, 2, "MainDataStream"}, {30, 2, "CATTPSCapCont"}}), kStampTps);
  add("CATTPSCapCont", 2, 23, StampStream(r, 0), kStampTps);
  add("MainDataStream", 2, 19, streams.xml, kStampTps);
  add("MainDataStream", 2, 21, streams.block4, kStampTps);
  add("MainDataStream", 2, 27, streams.block5, kStampTps);
  add("MainDataStream", 2, 7234, Bytes{0}, kStampTps);  // the pad byte
  return e;
}

// Describe, Header, the "SceneGraph" stream, the annotation entries in index
// order, the scene data, "SurfacicReps", the "SceneGraph" record, MAIN, root.
std::vector<int> AnnotatedFileOrder(int r) {
  // Position 9 is the "SceneGraph" stream and 10 the scene data, with the annotation entries
  // between them. The loop ends at the last position, 32 or 17, so an entry added to
  // AnnotatedEntries needs a new bound here.
  std::vector<int> order = {3, 4, 2, 6, 7, 5, 9};
  for (int i = 12; i <= (r <= 6 ? 32 : 17); ++i) order.push_back(i);
  for (int i : {10, 11, 8, 1, 0}) order.push_back(i);
  return order;
}

// The result is compared byte for byte with the file, so the level, 8, has to match the one the
// library compresses with. compressBound gives room for the worst case, and the vector is then cut
// to the length that compress2 reports.
Bytes Deflated(const std::string& text) {
  uLongf length = compressBound(static_cast<uLong>(text.size()));
  Bytes out(length);
  EXPECT_EQ(compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()),
                      static_cast<uLong>(text.size()), 8),
            Z_OK);
  out.resize(length);
  return out;
}

// The XML stream framed by hand: r 4 the XML as uppercase hex characters and
// "0A" after 0xFF and 2L + 2; r 5 and 6 0xFF, L and the XML; from 7 the
// 193-byte lead (the fixed text compressed), then 0xFF, L, 0xFF, C and the
// compressed XML.
Bytes FramedXml(const std::string& xml, int r) {
  const auto length = static_cast<std::uint32_t>(xml.size());
  Expect e;
  if (r == 4) {
    e.U8(0xFF).LE32(2 * length + 2);
    const char* digits = "0123456789ABCDEF";
    // High half first: '<', 0x3C, becomes the two characters "3C".
    for (unsigned char c : xml) e.U8(digits[c >> 4]).U8(digits[c & 15]);
    return e.Text("0A").b;
  }
  // Index 5: the length counts four blanks after the text (a release-15 reader takes 4 off).
  if (r == 5) return e.U8(0xFF).LE32(length + 4).Text(xml.c_str()).Text("    ").b;
  if (r <= 6) return e.U8(0xFF).LE32(length).Text(xml.c_str()).b;
  const std::string lead =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Functional_Tolerancing_Annotation Version=\"52600\" "
      "StreamVersion=\"1\"><AnnotationSet Standard=\"ISO_3D\"><TPSId Name=\"Unsupported version of FTA data\" "
      "Uuid=\"1\"/><TPSLoc Type=\"0\" Id=\"\" Status=\"1\"/></AnnotationSet></Functional_Tolerancing_Annotation>";
  const Bytes leadBytes = Deflated(lead);
  // The size is written as a single byte on the next line, and the offsets after it depend on 186.
  EXPECT_EQ(leadBytes.size(), 186u);
  e.U8(0xFF).LE32(284).U8(186);
  e.b.insert(e.b.end(), leadBytes.begin(), leadBytes.end());
  const Bytes compressed = Deflated(xml);
  e.U8(0x01).U8(0xFF).LE32(length).U8(0xFF).LE32(static_cast<std::uint32_t>(compressed.size()));
  e.b.insert(e.b.end(), compressed.begin(), compressed.end());
  // The bytes in front of the compressed XML are 5 + 1 + 186 + 1 + 5 + 5 = 203.
  EXPECT_EQ(e.b.size(), compressed.size() + 203);
  return e.b;
}

// Two view planes and one annotation of each of the six types, texts with
// characters that need escaping among them.
void Annotate(CCatiaV5File& doc) {
  // This flag turns the annotation storages on: AnnotationStoragesByRelease sets it alone, with no
  // annotation in the document, and they are built.
  doc.m_hasCgrAnnotations = 1;
  test::AddCgrViewPlane(doc, 1);
  K7RCGRViewPlane& second = test::AddCgrViewPlane(doc, 2);
  second.firstTransformation[12] = 25.0f;
  test::AddCgrAnnotation(doc, 1, 1, 1, {test::AnnotatedCgr::Text("Hello <&> \"you\"")});
  test::AddCgrAnnotation(doc, 2, 2, 1);
  // Spreads the types over both planes: 3 and 5 go to plane 2, 4 and 6 to plane 1. With types 1
  // and 2 above, plane 1 has four annotations.
  for (int type = 3; type <= 6; ++type)
    test::AddCgrAnnotation(doc, type, type, type % 2 + 1, {test::AnnotatedCgr::Text("Ra 3.2")});
}

// The XML, checked for its declaration and root tag, and the blocks as the
// block builders give them (their bytes are tested with the blocks).
AnnotationStreams ExpectedAnnotationStreams(const CCatiaV5File& doc, int r) {
  const char* roots[] = {"<TolerancingData Ver = \"51401\">",
                         "<TolerancingData version=\"51500\">",
                         "<TolerancingData version=\"51600\">",
                         "<Functional_Tolerancing_Annotation version=\"51704\">",
                         "<Functional_Tolerancing_Annotation version=\"51803\">",
                         "<Functional_Tolerancing_Annotation version=\"51900\">"};
  std::string xml;
  EXPECT_EQ(catv5::cgr::BuildTolerancingXml(doc, xml), 0);
  // Indexes from 9 on share the last root tag: 18 gives min(18, 9) - 4 = 5. Below 4 the position
  // would be negative, so callers pass 4 or more.
  const std::string head = std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>") + roots[std::min(r, 9) - 4];
  EXPECT_EQ(xml.substr(0, head.size()), head);
  EXPECT_NE(xml.find("Hello &lt;&amp;&gt; &quot;you&quot;"), std::string::npos);
  AnnotationStreams streams;
  streams.xml = FramedXml(xml, r);
  // From index 7 on the two blocks are not streams of the file, so block4 and block5 stay empty
  // and AnnotatedEntries does not use them.
  if (r <= 6) {
    CCGRAnnotMainDataStream4Block annotations;
    CCGRAnnotMainDataStream5Block planes;
    EXPECT_EQ(annotations.BuildContent(doc, 0), 0);
    EXPECT_EQ(planes.BuildContent(doc, 0), 0);
    // The builders keep their content as hex text, so it is turned into bytes before it can be
    // compared with the file.
    streams.block4 = Expect().Hex(annotations.m_content.c_str()).b;
    streams.block5 = Expect().Hex(planes.m_content.c_str()).b;
  }
  return streams;
}

// Counts the zero padding at the directory's end, 1854 bytes at index 2 and 1618 at index 3;
// without it index 3 has the same 2478 as later files without surfacic reps. Below index 4 the
// surfacic flag makes no difference.
std::uint32_t DirectoryLength(int r, bool surfacic) {
  if (r == 2) return 3072;
  if (r == 3) return 4096;
  return surfacic ? 2690 : 2478;
}

std::string NameOf(const V5FileDirEntry& e) {
  // The call allocates the narrow name and this function frees it after copying. If it stays null
  // the result is an empty string.
  char* narrow = nullptr;
  V5FileNarrowName(e.Name, &narrow);
  std::string s = narrow != nullptr ? narrow : "";
  std::free(narrow);
  return s;
}

class Reader {
public:
  Reader() { V5FileInitContext(&c, 0); }
  ~Reader() { V5FileFreeContext(&c); }
  // The destructor frees what the context holds, so a copy would free it a second time.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  // Opens and closes the file for each stream. A failed read and an empty stream both give an
  // empty result, so a caller who has to tell them apart also compares the entry's Size, as
  // ExpectFile does.
  Bytes Stream(int index) {
    std::FILE* f = V5FileOpenRead(&c);
    unsigned char* data = nullptr;
    const int n = f != nullptr ? V5FileReadStreamData(f, index, &data, &c) : -1;
    if (f != nullptr) std::fclose(f);
    Bytes out;
    if (n > 0 && data != nullptr) out.assign(data, data + n);
    std::free(data);
    return out;
  }
  V5FileContext c;
};

// The whole file against the expected entries: the header block, the
// directory's preamble and end, every entry read back through the reader, and
// the streams tiling the file from 64 to A in the given file order. back is
// what the directory's third word subtracts from A.
void ExpectFile(const std::string& path, int r, const std::vector<Entry>& entries, const std::vector<int>& order,
                std::uint32_t b, std::uint32_t back) {
  const Bytes file = test::ReadBytes(path);
  // A is where the directory starts: the 64 header bytes plus the contents of all streams. As
  // these leave no gaps, the file is exactly A + B bytes long.
  std::uint32_t a = 64;
  for (const Entry& e : entries) a += static_cast<std::uint32_t>(e.content.size());
  ASSERT_EQ(file.size(), std::size_t{a} + b);
  ASSERT_EQ(order.size(), entries.size());
  // Header block: magic, A and B big-endian, 8 x FF, 36 zeros, "_\r\n\0".
  Expect header;
  header.Text("V5_CFV2").U8(0).BE32(a).BE32(b);
  for (int i = 0; i < 8; ++i) header.U8(0xFF);
  header.Zeros(36).Hex("5F0D0A00");
  EXPECT_EQ(Slice(file, 0, 64), header.b);

  // Directory preamble and end.
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  Expect lead;
  // The entry count appears as n and as n + 1, and A + B repeats the file's length, so one added
  // entry changes several words of the preamble.
  lead.Text("CATIA_V5 CB0001").BE16(78).BE16(1000).BE16(64).BE16(12).BE16(static_cast<int>(n));
  lead.BE16(static_cast<int>(n + 1)).BE32(a - back).BE32(a + b).Zeros(29).BE32(86).BE32(1).Zeros(90);
  EXPECT_EQ(Slice(file, a, lead.b.size()), lead.b);
  // The directory length less the closing word of its last entry: 3072 - 1218 = 1854 and 4096 -
  // 2478 = 1618. From index 4 on there is no padding and the end mark closes the file.
  const std::size_t pad = r == 2 ? 1854 : (r == 3 ? 1618 : 0);
  EXPECT_EQ(Slice(file, file.size() - pad - 8, 8 + pad), Expect().Text("CB__END").Zeros(1 + pad).b);

  // Every entry: name, id, kind, stamp, offset, length, last word, content.
  Reader reader;
  // ASSERT is needed up to the entry count, because the loop below indexes the reader's arrays by
  // the expected entries and would run past them in a shorter directory.
  ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
  ASSERT_EQ(V5FileReadDirectory(&reader.c), 2);
  ASSERT_EQ(reader.c.DirEntryCount, static_cast<int>(n));
  const char* stampRoot = r == 2 ? "F1859A0001C7145C" : "D5403CE001C712A1";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const V5FileDirEntry& d = reader.c.DirEntries[i];
    const V5FileStreamEntry& s = reader.c.StreamEntries[i];
    EXPECT_EQ(NameOf(d), entries[i].name);
    EXPECT_EQ(d.TagWord1, static_cast<std::uint32_t>(entries[i].kind));
    EXPECT_EQ(d.TagWord2, entries[i].content.size());
    EXPECT_EQ(d.NameLength, 2 * (std::strlen(entries[i].name) + 1));
    EXPECT_EQ(d.KindWord, 106u);
    // Ids start at 2 for the root; the child ids in the storage records depend on this numbering.
    EXPECT_EQ(d.DirectoryId, i + 2);
    EXPECT_EQ(d.Word16, entries[i].kind);
    EXPECT_EQ(s.Word0, static_cast<std::uint32_t>(entries[i].kind));
    EXPECT_EQ(s.Size, static_cast<int>(entries[i].content.size()));
    EXPECT_EQ(d.Words[0], 17u);
    EXPECT_EQ(s.Words[0], 17u);
    // The 24 bytes hold three stamps of 8. In the root entry the second and third are zeros; the
    // others repeat their own stamp, which for some annotation entries is kStampTps and not the
    // usual one.
    const char* own = entries[i].stamp != nullptr ? entries[i].stamp : stampRoot;
    Expect stamp;
    stamp.Hex(own);
    if (i == 0) {
      stamp.Zeros(16);
    } else {
      stamp.Hex(own).Hex(own);
    }
    EXPECT_EQ(Bytes(d.Stamp, d.Stamp + 24), stamp.b);
    EXPECT_EQ(Bytes(s.Stamp, s.Stamp + 24), stamp.b);
    // An empty stream has one block too, so Blocks[0] can be read for all entries; ASSERT stops
    // before that if the count is wrong.
    ASSERT_EQ(s.BlockCount, 1);
    EXPECT_EQ(s.Blocks[0].word[0], 1u);
    EXPECT_EQ(s.Blocks[0].word[2], entries[i].content.size());
    EXPECT_EQ(s.Blocks[0].word[3], entries[i].content.size());
    EXPECT_EQ(s.Closing[0], 1u);
    EXPECT_EQ(s.Closing[1], entries[i].lastWord);
    EXPECT_EQ(reader.Stream(static_cast<int>(i)), entries[i].content);
  }
  // The streams tile the file from 64 to A in the file order of the release.
  std::uint32_t at = 64;
  for (int i : order) {
    EXPECT_EQ(reader.c.StreamEntries[i].Blocks[0].word[1], at) << "entry " << i;
    // An empty stream adds nothing, so it has the same offset as the next one in file order.
    at += static_cast<std::uint32_t>(entries[static_cast<std::size_t>(i)].content.size());
  }
  EXPECT_EQ(at, a);
}

class CgrFileTest : public test::SessionTest {
protected:
  // A CGR document (handle style: not registered) of release r.
  std::unique_ptr<CCatV5CGR> Document(int r, bool surfacic, const std::string& name = "t.cgr") {
    // path holds the file of the document made last, which the tests then read; a test with two
    // documents open gives the second a name of its own.
    path = out.File(name);
    auto doc = std::make_unique<CCatV5CGR>(path.c_str(), static_cast<K7RV5Rx>(r), false, false);
    EXPECT_EQ(doc->m_errorState, 0);
    if (surfacic) {
      doc->m_visualDataFlag = 1;
      doc->m_hexText = kSurfacicHex;
    }
    return doc;
  }
  // Writes the store with a scene writer that puts `scene` out, as the scene
  // writers do (running length and kept scene length), and closes the output.
  int WriteStore(CCatV5CGR& doc, const Bytes& scene) {
    doc.m_swap = 0;
    // Raises both counters by the bytes written. They have to agree with the output, as
    // LengthsThatDisagreeFailTheStore shows for a writer that leaves one out.
    auto writer = [&] {
      const int n = doc.WriteBlock(scene.data(), scene.size());
      doc.m_runningLength += static_cast<std::uint32_t>(n);
      doc.m_sceneDataLength += static_cast<std::uint32_t>(n);
      return n;
    };
    // The three steps share m_cgrStore and follow the order of the file, and each runs only if the
    // one before succeeded. CgrWriteStoreStreams reports success as 1, which is turned into 0 here
    // to match the other two.
    int result = CgrWriteStoreHeader(doc, doc.m_cgrStore);
    if (result == 0) result = CgrWriteStoreStreams(doc, doc.m_cgrStore, writer, &doc.m_sceneDataLength) == 1 ? 0 : -1;
    if (result == 0) result = CgrWriteStoreDirectory(doc, doc.m_cgrStore);
    // Closed after a failure too. Closing also flushes the buffered bytes, without which the tests
    // could read a short file, and the pointer is cleared so that nothing uses the closed output.
    std::fclose(doc.m_output);
    doc.m_output = nullptr;
    return result;
  }
  std::string path;
};

}  // namespace

TEST_F(CgrFileTest, FlatStreamsOfTheHeaderAndDescribeByRelease) {
  struct Case {
    int r;
    int headerNumber;    // -1: nothing registered
    std::size_t headerBytes;
    int describeNumber;
    std::size_t describeBytes;
  };
  // Index 2 registers a header of 62 bytes and a describe stream of 24. From 3 on they are 84 and
  // 88 bytes under other numbers. The contents are hex text, so the checks below expect twice
  // these sizes.
  const Case cases[] = {{0, -1, 0, -1, 0}, {1, -1, 0, -1, 0}, {2, 0, 62, 1, 24}, {3, 9, 84, 5, 88}, {18, 9, 84, 5, 88}};
  for (const Case& c : cases) {
    auto doc = Document(c.r, false);
    CCGRHeader header;
    CCGRDescribe describe;
    ASSERT_EQ(header.BuildContent(*doc), 0);
    ASSERT_EQ(describe.BuildContent(*doc), 0);
    EXPECT_EQ(header.m_content.size(), 2 * c.headerBytes) << c.r;
    EXPECT_EQ(describe.m_content.size(), 2 * c.describeBytes) << c.r;
    if (c.headerNumber >= 0) {
      // Compares addresses: the registry has to return this very block, not another one with equal
      // content.
      EXPECT_EQ(doc->FindContainer(ContainerRegistry::CgrStream, c.headerNumber), &header);
      EXPECT_EQ(doc->FindContainer(ContainerRegistry::CgrStream, c.describeNumber), &describe);
    } else {
      EXPECT_TRUE(doc->m_containerRegistries[static_cast<int>(ContainerRegistry::CgrStream)].empty());
    }
    // Nothing is written below release index 2.
    if (c.r < 2) {
      // The writers return 0 and not -1 here: the indexes are valid, there is just nothing to
      // write.
      doc->m_swap = 0;
      EXPECT_EQ(doc->WriteCgrHeaderContainer(), 0);
      EXPECT_EQ(doc->WriteCgrDescribeContainer(), 0);
      EXPECT_EQ(doc->m_runningLength, 0u);
    }
  }
  // The main data of the header: 59 bytes up to release index 7, 63 from 8.
  for (int r : {3, 7, 8, 18}) {
    auto doc = Document(r, false);
    CCGRMainDataStream2 data;
    ASSERT_EQ(data.BuildContent(*doc), 0);
    EXPECT_EQ(data.m_content.size(), r <= 7 ? 118u : 126u);
  }
  // An invalid release index builds nothing.
  auto doc = Document(4, false);
  // Set after construction, so the document itself is made with a valid release and just the
  // builder and the writer meet the wrong one.
  doc->m_cgrReleaseIndex = 19;
  CCGRMain main;
  EXPECT_EQ(main.BuildContent(*doc), -1);
  EXPECT_EQ(doc->WriteCgrMainContainer(), -1);
}

// Flat files grow in steps of 4096 with 8192 as the least length: 8193 needs a third step and
// gives 12288. Zero stays zero and is not raised to the minimum.
TEST_F(CgrFileTest, FlatLengths) {
  EXPECT_EQ(CgrFlatEndSize(0), 0u);
  EXPECT_EQ(CgrFlatEndSize(100), 8192u);
  EXPECT_EQ(CgrFlatEndSize(8192), 8192u);
  EXPECT_EQ(CgrFlatEndSize(8193), 12288u);
  EXPECT_EQ(CgrFlatEndSize(12289), 16384u);
}

// Release index 2 and later: header, streams in the order of the release,
// directory; read back through the reader's directory layer.
TEST_F(CgrFileTest, ContainerFilesReadBackEntryByEntry) {
  for (int r : {2, 3, 4, 7, 8, 10, 11, 18}) {
    for (bool surfacic : {false, true}) {
      // Indexes 2 and 3 have no entry for surfacic reps, so there is no second layout to compare.
      if (surfacic && r < 4) continue;
      SCOPED_TRACE("release " + std::to_string(r) + (surfacic ? " surfacic" : ""));
      auto doc = Document(r, surfacic);
      ASSERT_EQ(WriteStore(*doc, SceneBytes()), 0);
      const Bytes file = test::ReadBytes(path);
      const std::vector<Entry> entries = Entries(r, surfacic);
      const std::vector<int> order = FileOrder(r, surfacic);
      const std::uint32_t b = DirectoryLength(r, surfacic);
      // The last argument equals the 64 header bytes plus the storage records: 64 + 132 = 196 at
      // index 2, 64 + 132 + 88 + 84 + 92 = 460 after it, and 500 when the scene record grows from
      // 92 to 132.
      ExpectFile(path, r, entries, order, b, r == 2 ? 196 : (surfacic ? 500 : 460));
      if (r == 2) {
        EXPECT_EQ(Slice(file, 64, std::strlen(kSceneBytes)), SceneBytes());
      }
    }
  }
}

TEST_F(CgrFileTest, EmptySceneKeepsItsEntryWithOneBlock) {
  for (int r : {2, 10}) {
    auto doc = Document(r, false);
    ASSERT_EQ(WriteStore(*doc, {}), 0);
    Reader reader;
    ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
    ASSERT_EQ(V5FileReadDirectory(&reader.c), 2);
    // The position of the scene data in Entries: 1 in the flat list of index 2, 10 in the later
    // layout.
    const int scene = r == 2 ? 1 : 10;
    EXPECT_EQ(reader.c.StreamEntries[scene].Size, 0);
    EXPECT_EQ(reader.c.StreamEntries[scene].BlockCount, 1);
    const Bytes file = test::ReadBytes(path);
    EXPECT_EQ(ReadBE32(file, 8) + ReadBE32(file, 12), file.size());
  }
}

TEST_F(CgrFileTest, FlatFilesOfReleaseZeroAndOne) {
  struct Case {
    int r;
    std::size_t scene;
    std::size_t size;
  };
  // The scene follows a prefix of 152 bytes. A scene of 8192 - 152 fills the minimum exactly, one
  // byte more moves the file on to 12288, and 12300 makes 12452 in all, which needs 16384.
  const Case cases[] = {{0, 0, 8192}, {1, 0, 8192}, {0, 8192 - 152, 8192}, {1, 8192 - 151, 12288}, {0, 12300, 16384}};
  for (const Case& c : cases) {
    auto doc = Document(c.r, false);
    const Bytes scene(c.scene, 0xAB);
    ASSERT_EQ(WriteStore(*doc, scene), 0);
    const Bytes file = test::ReadBytes(path);
    ASSERT_EQ(file.size(), c.size) << c.r << " " << c.scene;
    Expect header;
    // 101 bytes, then 19 with the stamp, then 32 on the next line make the prefix of 152.
    header.U8(1).Zeros(100).LE32(Stamp(c.r)).Hex("3600000007000000B1010B0108024F");
    header.Hex("FF310000006E88784200FFFFFFFFFF0000000001000000000000000000000000");
    ASSERT_EQ(header.b.size(), 152u);
    EXPECT_EQ(Slice(file, 0, 152), header.b);
    EXPECT_EQ(Slice(file, 152, c.scene), scene);
    // Slice stops at the end of the file, so this takes the whole rest, which has to be zeros.
    EXPECT_EQ(Slice(file, 152 + c.scene, file.size()), Bytes(file.size() - 152 - c.scene, 0));
  }
}

// The close of the document: the whole file, no temporary file after it.
TEST_F(CgrFileTest, CloseWritesTheWholeFileForEveryRelease) {
  for (int r : {0, 1, 2, 3, 4, 7, 8, 10, 11, 18}) {
    for (bool surfacic : {false, true}) {
      auto doc = Document(r, surfacic);
      const std::string temporary = doc->m_tempPath;
      ASSERT_TRUE(std::filesystem::exists(temporary));
      EXPECT_EQ(doc->SaveAndClose(), 1) << r;
      doc.reset();
      EXPECT_FALSE(std::filesystem::exists(temporary));
      const Bytes file = test::ReadBytes(path);
      if (r < 2) {
        EXPECT_EQ(file.size(), 8192u);
        continue;
      }
      // Before index 4 a document with surfacic data closes into the same layout as one without
      // it.
      const bool s = surfacic && r >= 4;
      EXPECT_EQ(ReadBE32(file, 12), DirectoryLength(r, s)) << r;
      EXPECT_EQ(std::size_t{ReadBE32(file, 8)} + ReadBE32(file, 12), file.size()) << r;
      Reader reader;
      ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
      ASSERT_EQ(V5FileReadDirectory(&reader.c), 2) << r;
      EXPECT_EQ(reader.c.DirEntryCount, r == 2 ? 5 : (s ? 12 : 11)) << r;
    }
  }
}

TEST_F(CgrFileTest, FailedWritesLeaveNoFile) {
  // /dev/full is a Linux device that refuses each write with "no space left"; on systems without
  // it the test is skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (int r : {1, 2, 10, 4, 7}) {
    auto doc = Document(r, false);
    if (r == 4 || r == 7) Annotate(*doc);  // with the annotation storages
    const std::string temporary = doc->m_tempPath;
    // The output refuses every write (as a full disk would).
    std::fclose(doc->m_output);
    doc->m_output = std::fopen("/dev/full", "wb");
    ASSERT_NE(doc->m_output, nullptr);
    EXPECT_EQ(doc->SaveAndClose(), -1) << r;
    EXPECT_FALSE(std::filesystem::exists(path)) << r;
    EXPECT_FALSE(std::filesystem::exists(temporary)) << r;
  }
}

// A compression of the tolerancing XML that fails ends the close of an
// annotated CGR with -1 and leaves neither the output nor the temporary file.
TEST_F(CgrFileTest, FailedCompressionLeavesNoFile) {
  struct Restore {
    ~Restore() { catv5::cgr::g_compress = compress2; }
  } restore;
  catv5::cgr::g_compress = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) {
    return Z_MEM_ERROR;
  };
  for (int r : {7, 10, 18}) {
    auto doc = Document(r, false);
    Annotate(*doc);
    const std::string temporary = doc->m_tempPath;
    EXPECT_EQ(doc->SaveAndClose(), -1) << r;
    EXPECT_FALSE(std::filesystem::exists(path)) << r;
    EXPECT_FALSE(std::filesystem::exists(temporary)) << r;
  }
}

TEST_F(CgrFileTest, LengthsThatDisagreeFailTheStore) {
  // A scene writer that counts bytes it did not write, or writes bytes the
  // kept scene length does not count.
  auto doc = Document(10, false);
  doc->m_swap = 0;
  ASSERT_EQ(CgrWriteStoreHeader(*doc, doc->m_cgrStore), 0);
  // Raises both counters by 10 without writing. They agree with each other, so the error can be
  // found just by comparing them with the real output.
  auto miscounted = [&] {
    doc->m_runningLength += 10;
    doc->m_sceneDataLength += 10;
    return 10;
  };
  EXPECT_EQ(CgrWriteStoreStreams(*doc, doc->m_cgrStore, miscounted, &doc->m_sceneDataLength), -1);
  // The failure sticks to the store: no directory is written after it.
  EXPECT_EQ(CgrWriteStoreDirectory(*doc, doc->m_cgrStore), -1);

  auto second = Document(10, false, "u.cgr");
  second->m_swap = 0;
  ASSERT_EQ(CgrWriteStoreHeader(*second, second->m_cgrStore), 0);
  // The opposite case: three bytes are written and counted in m_runningLength, but
  // m_sceneDataLength stays as it was.
  auto uncounted = [&] {
    const std::uint8_t bytes[3] = {1, 2, 3};
    second->m_runningLength += static_cast<std::uint32_t>(second->WriteBlock(bytes, 3));
    return 3;
  };
  EXPECT_EQ(CgrWriteStoreStreams(*second, second->m_cgrStore, uncounted, &second->m_sceneDataLength), -1);
}

TEST_F(CgrFileTest, StoreBeyondThirtyTwoBitOffsetsIsRefused) {
  auto doc = Document(10, false);
  doc->m_swap = 0;
  ASSERT_EQ(CgrWriteStoreHeader(*doc, doc->m_cgrStore), 0);
  // A scene that moves the output 4 GiB on (a hole in the file, nothing written).
  constexpr std::int64_t kHuge = std::int64_t{1} << 32;
  auto huge = [&] {
    const std::int64_t at = catv5::platform::Tell64(doc->m_output);
    catv5::platform::Seek64(doc->m_output, at + kHuge, SEEK_SET);
    // Cast to 32 bits, 4 GiB is 0, so both counters keep their values and still agree. It takes
    // the 64-bit position of the output to notice the size.
    doc->m_runningLength += static_cast<std::uint32_t>(kHuge);
    doc->m_sceneDataLength += static_cast<std::uint32_t>(kHuge);
    return 0;
  };
  EXPECT_EQ(CgrWriteStoreStreams(*doc, doc->m_cgrStore, huge, &doc->m_sceneDataLength), -1);
  EXPECT_TRUE(doc->m_cgrStore.failed);
}

// Release index 4 on with annotations: N = 33 (up to 6) or 18, B = 7234 or
// 3994, with or without surfacic reps (then "SurfacicReps" is empty).
TEST_F(CgrFileTest, AnnotatedFilesReadBackEntryByEntry) {
  for (int r : {4, 5, 6, 7, 8, 10, 18}) {
    for (bool surfacic : {false, true}) {
      SCOPED_TRACE("release " + std::to_string(r) + (surfacic ? " surfacic" : ""));
      auto doc = Document(r, surfacic);
      Annotate(*doc);
      // Built from the same document before the store is written: the XML is framed by hand, the
      // blocks come from their builders.
      const AnnotationStreams streams = ExpectedAnnotationStreams(*doc, r);
      ASSERT_EQ(WriteStore(*doc, SceneBytes()), 0);
      const std::vector<Entry> entries = AnnotatedEntries(r, surfacic, streams);
      ASSERT_EQ(entries.size(), r <= 6 ? 33u : 18u);
      // 500 is the value of the surfacic layout, which these files keep with or without surfacic
      // reps; it does not grow with the annotation records.
      ExpectFile(path, r, entries, AnnotatedFileOrder(r), r <= 6 ? 7234 : 3994, 500);
    }
  }
}

TEST_F(CgrFileTest, AnnotationStoragesByRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto doc = Document(r, false);
    // Set without adding annotations or planes: the storages have the same size whatever the
    // document holds, as only the data streams depend on it.
    doc->m_hasCgrAnnotations = 1;
    CCGRAnnotation storages;
    ASSERT_EQ(storages.BuildContent(*doc), 0);
    if (r < 4) {
      EXPECT_TRUE(storages.m_content.empty());
      EXPECT_EQ(doc->FindContainer(ContainerRegistry::CgrStream, 12), nullptr);
      continue;
    }
    EXPECT_EQ(doc->FindContainer(ContainerRegistry::CgrStream, 12), &storages);
    // The sum of entries 12 to 28, or 12 to 16 from index 7 on, without the data streams: 148 + 9
    // + 14 + 88 + 9 = 268. The content is hex text, hence the factor 2.
    ASSERT_EQ(storages.m_content.size(), r <= 6 ? 2 * 1098u : 2 * 268u);
    // The "V4V5_FDT" stamp stream after the records of 148, 9, 14 and 308 or 88 bytes.
    const std::size_t at = 148 + 9 + 14 + (r <= 6 ? 308 : 88);
    const Bytes bytes = Expect().Hex(storages.m_content.c_str()).b;
    EXPECT_EQ(Slice(bytes, at, 9), StampStream(r, TolerancingVersion(r)));
    // The blocks are streams of their own up to release index 6 only.
    doc->m_swap = 0;
    const std::uint32_t before = doc->m_runningLength;
    const int block4 = doc->WriteCgrAnnotStream4Container();
    const int block5 = doc->WriteCgrAnnotStream5Container();
    EXPECT_EQ(block4 > 0, r <= 6);
    EXPECT_EQ(block5 > 0, r <= 6);
    // A negative result counts as nothing written, so it is raised to 0 before the sum is compared
    // with the growth of the running length.
    EXPECT_EQ(doc->m_runningLength - before, static_cast<std::uint32_t>(std::max(block4, 0) + std::max(block5, 0)));
  }
  // Nothing without annotations, and nothing for a release index outside 0..18.
  auto plain = Document(10, false, "plain.cgr");
  CCGRAnnotation none;
  EXPECT_EQ(none.BuildContent(*plain), 0);
  EXPECT_EQ(plain->FindContainer(ContainerRegistry::CgrStream, 12), nullptr);
  // The same document returned 0 a line earlier; an index out of range is an error even when there
  // are no annotations to build.
  plain->m_cgrReleaseIndex = 19;
  EXPECT_EQ(none.BuildContent(*plain), -1);
  EXPECT_EQ(plain->WriteCgrAnnotationContainer(), -1);
  EXPECT_EQ(plain->WriteCgrAnnotStream3Container(), -1);
}

TEST_F(CgrFileTest, AnnotatedDocumentsCloseIntoWholeFiles) {
  for (int r : {3, 4, 6, 7, 8, 18}) {
    for (bool surfacic : {false, true}) {
      SCOPED_TRACE("release " + std::to_string(r) + (surfacic ? " surfacic" : ""));
      auto doc = Document(r, surfacic);
      Annotate(*doc);
      const std::string temporary = doc->m_tempPath;
      EXPECT_EQ(doc->SaveAndClose(), 1);
      doc.reset();
      EXPECT_FALSE(std::filesystem::exists(temporary));
      const Bytes file = test::ReadBytes(path);
      // Release index 3 has no annotation storages: the flag changes nothing.
      const std::uint32_t b = r == 3 ? 4096 : (r <= 6 ? 7234 : 3994);
      EXPECT_EQ(ReadBE32(file, 12), b);
      const std::uint32_t a = ReadBE32(file, 8);
      EXPECT_EQ(std::size_t{a} + b, file.size());
      Reader reader;
      ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
      ASSERT_EQ(V5FileReadDirectory(&reader.c), 2);
      ASSERT_EQ(reader.c.DirEntryCount, r == 3 ? 11 : (r <= 6 ? 33 : 18));
      // Every entry's block lies within the streams, and the lengths add up to A - 64.
      std::uint64_t total = 0;
      for (int i = 0; i < reader.c.DirEntryCount; ++i) {
        const V5FileStreamEntry& s = reader.c.StreamEntries[i];
        ASSERT_EQ(s.BlockCount, 1);
        // word[1] is the offset and word[2] the length. The sum is taken in 64 bits so that a
        // wrong value cannot wrap around and pass.
        EXPECT_LE(std::uint64_t{s.Blocks[0].word[1]} + s.Blocks[0].word[2], a) << i;
        total += s.Blocks[0].word[2];
      }
      EXPECT_EQ(total + 64, a);
      if (r >= 4 && r <= 6) {
        EXPECT_EQ(reader.Stream(32), Bytes{0});  // the pad byte
      }
    }
  }
}

TEST_F(CgrFileTest, BothStylesCloseAWholeFileOrNothing) {
  // Gives 2 for a container file whose directory reads back, the value the other tests expect too,
  // and -1 if the path cannot be bound.
  auto readsBack = [](const std::string& file) {
    Reader reader;
    return V5FileBindPath(file.c_str(), nullptr, &reader.c) == 0 ? V5FileReadDirectory(&reader.c) : -1;
  };
  // Counts everything in the temporary folder, so a leftover file is noticed whatever its name.
  auto temporaryFiles = [this] { return std::distance(std::filesystem::directory_iterator(temp.path()), {}); };
  // Work-part style.
  std::string work = out.File("work.cgr");
  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, false), 0);
  const int id = module->CreateV5File(work.data(), false);
  ASSERT_GT(id, 0);
  EXPECT_EQ(temporaryFiles(), 1);
  EXPECT_EQ(module->CloseV5File(id), 1);
  EXPECT_EQ(readsBack(work), 2);
  EXPECT_EQ(temporaryFiles(), 0);
  // Handle style, written and failed.
  for (bool fail : {false, true}) {
    // Without the device the failing case is left out, and the written one has already run.
    if (fail && !std::filesystem::exists("/dev/full")) continue;
    const std::string file = out.File(fail ? "failed.cgr" : "handle.cgr");
    K7RCgrOpt options;
    options.outputPath = static_cast<char*>(std::malloc(file.size() + 1));
    std::memcpy(options.outputPath, file.c_str(), file.size() + 1);
    options.release = K7R_V5R12;
    CK7RCATCgr* handle = nullptr;
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    if (fail) {
      CCatiaV5File* document = dynamic_cast<CK7RCATCgrInside*>(handle)->m_document;
      std::fclose(document->m_output);
      document->m_output = std::fopen("/dev/full", "wb");
    }
    // A failed close releases the handle as well: it is null afterwards in both cases, and just
    // the result and the output file differ.
    EXPECT_EQ(module->CloseV5CATCgr(handle), fail ? -1 : 1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(std::filesystem::exists(file), !fail);
    if (!fail) {
      EXPECT_EQ(readsBack(file), 2);
    }
    EXPECT_EQ(temporaryFiles(), 0);
  }
}
