// Version information from the property sets and the root container's
// identifier, on synthetic documents and on CATIA-saved samples.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reader/file/V5FileVersionInfo.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/V5FileLoaderSupport.h"

using namespace test::load;
using test::v5::Bytes;
using test::v5::Stream;

namespace {

// Property-set stream writer: little-endian after an order byte of 1,
// big-endian after 0.
struct Sets {
  bool big = false;
  Bytes b;
  // The order byte and the two fixed bytes go in before the count, because the order byte decides
  // how the count and the later numbers are laid out.
  Sets(bool bigEndian, std::uint32_t count) : big(bigEndian) {
    b = {static_cast<unsigned char>(big ? 0 : 1), 1, 0};
    U32(count);
  }
  void U16(std::uint32_t v) { Num(v, 2); }
  void U32(std::uint32_t v) { Num(v, 4); }
  void Num(std::uint32_t v, int w) {
    // Byte k takes the bits from 8k upwards, or counts down from the top when big: 14 in four
    // bytes is 0E 00 00 00 or 00 00 00 0E. With w = 2 the upper half of v is dropped.
    for (int k = 0; k < w; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * (big ? w - 1 - k : k))));
  }
  void Name(const std::string& s) {
    U16(static_cast<std::uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }
  // The text is preceded by its length in bytes and has no terminator: "CATIAV5R16" is written as
  // 10 and ten characters. The 14 stands where Int writes 3, and that is what sets the two kinds
  // of property apart.
  void Text(const std::string& name, const std::string& text) {
    Name(name);
    U32(14);
    U32(static_cast<std::uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
  }
  void Int(const std::string& name, std::uint32_t v) {
    Name(name);
    U32(3);
    U32(v);
  }
};

// Owns the three strings the reader allocates and frees them at the end; free accepts the ones
// left null. A copy would free them twice, so the struct is passed by reference. The value starts
// at -1 so that a written 0 can be seen.
struct Info {
  char* version = nullptr;
  char* date = nullptr;
  int value = -1;
  char* minimal = nullptr;
  int result = 0;
  ~Info() {
    std::free(version);
    std::free(date);
    std::free(minimal);
  }
  // Null becomes "(null)", which lets the case tables state a missing text as an ordinary string
  // and keeps std::string from being built on a null pointer.
  std::string V() const { return version ? version : "(null)"; }
  std::string D() const { return date ? date : "(null)"; }
  std::string M() const { return minimal ? minimal : "(null)"; }
};

// The reader takes a path, so the document goes to disk first. The ofstream is a temporary and is
// closed at the end of its statement, before the file is read back.
void ReadInfo(Loaded& x, const std::vector<Stream>& streams, Info& info) {
  const Bytes file = test::v5::BuildDocument(streams);
  x.path = x.dir.File("info.CATPart");
  std::ofstream(x.path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  V5FileContext c;
  info.result = V5FileReadVersionInfo(x.path.c_str(), &info.version, &info.date, &info.value, &info.minimal, &c);
}

// "CATIA1" names the stream of directory id 2, the first: the property sets
// go first, the bookkeeping streams after them.
std::vector<Stream> WithSets(const Bytes& sets, std::uint32_t directoryId = 2) {
  test::v5::Bookkeeping keeping;
  // The literal is split after \x03 because C and A are hexadecimal digits and would otherwise be
  // taken into the escape.
  keeping.catia1 = {{directoryId, 2, "\x03" "CATPropertySets"}};
  std::vector<Stream> streams = {{"\x03" "CATPropertySets", sets}};
  for (const Stream& s : Streams({{"CGMGeom", Geometry(22)}}, keeping)) streams.push_back(s);
  return streams;
}

}  // namespace

TEST(V5FileVersionInfoTest, LastSaveVersionAndOtherProperties) {
  const std::string full =
      "<Version>5/<Version><Release>19/<Release><ServicePack>3/<ServicePack><BuildDate>01-01-2009.10.00/<BuildDate>";
  // The version is put together from Version, Release and ServicePack, as in 5.19.3. Without the
  // service pack no shorter "5.19" is given: the version stays null while the date is still found.
  const std::string noPack = "<Version>5/<Version><Release>19/<Release><BuildDate>01-01-2009.10.00/<BuildDate>";
  const struct {
    bool big;
    std::string text, version, date;
  } cases[] = {
      {false, full, "5.19.3", "01-01-2009.10.00"},
      {true, full, "5.19.3", "01-01-2009.10.00"},
      {false, noPack, "(null)", "01-01-2009.10.00"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    // The three sets are "CATPreview", "Other" and "CATSummaryInformation"; "Pair" and
    // "OMBDocument_0001" are the two properties of "Other".
    Sets s(k.big, 3);
    // This set has no property count after its name, so the next name follows at once. Reading a
    // count here would put the reader out of step for the rest of the stream.
    s.Name("CATPreview");  // nothing more
    s.Name("Other");
    s.U32(2);
    s.Int("OMBDocument_0001", 77);
    s.Name("Pair");
    // A property of a third kind with a two-byte value. The reader has to step over exactly these
    // two bytes to find the summary set behind it.
    s.U32(2);
    s.b.push_back(9);
    s.b.push_back(9);
    s.Name("CATSummaryInformation");
    s.U32(2);
    s.Text("LastSaveVersion", k.text);
    s.Text("MinimalVersionToRead", "CATIAV5R16");
    s.Name("After");  // never reached: the reader stops after the summary
    Loaded x;
    Info info;
    ReadInfo(x, WithSets(s.b), info);
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.V(), k.version);
    EXPECT_EQ(info.D(), k.date);
    EXPECT_EQ(info.M(), "CATIAV5R16");
    EXPECT_EQ(info.value, 77);
  }
}

TEST(V5FileVersionInfoTest, ShortFieldsSceneGraphsAndStreamsOutsideTheDirectory) {
  Sets s(false, 1);
  s.Name("CATSummaryInformation");
  s.U32(1);
  s.Text("LastSaveVersion", "<Version>5/<Version>");
  // The header takes 3 + 4 = 7 bytes and the name length two more. So 2 ends inside the header, 10
  // leaves one letter of the set's name, and the last cut takes one byte off the version text.
  for (std::size_t cut : {std::size_t(2), std::size_t(10), s.b.size() - 1}) {
    SCOPED_TRACE(cut);
    Loaded x;
    Info info;
    ReadInfo(x, WithSets(Bytes(s.b.begin(), s.b.begin() + std::ptrdiff_t(cut))), info);
    EXPECT_EQ(info.result, -1);
    EXPECT_EQ(info.version, nullptr);
  }
  {
    // A "CATIA1" record naming a stream past the directory: refused, no read.
    Loaded x;
    Info info;
    ReadInfo(x, WithSets(s.b, 999), info);
    EXPECT_EQ(info.result, -1);
    // The load itself does not read that stream and goes on.
    EXPECT_EQ(x.Load(WithSets(s.b, 999)), 0);
    // The stream index is the directory id less 2, since the first stream has id 2: 999 - 2 = 997.
    // The load keeps it even though no such stream exists.
    EXPECT_EQ(x.c.PropertyStream, 997);
  }
  {
    Loaded x;
    Info info;
    // These streams go in without the bookkeeping ones. The answer 2 differs from both 0 and -1,
    // and no date is set.
    ReadInfo(x, {{"SceneGraph", Bytes(40, 1)}, {"Describe", Bytes(9, 0)}}, info);
    EXPECT_EQ(info.result, 2);
    EXPECT_EQ(info.date, nullptr);
  }
  {
    // No "CATIA1" stream: no property sets, nothing read.
    test::v5::Bookkeeping keeping;
    // Missing property sets are no failure: the result is 0 with null texts, so callers have to
    // test the pointers as well as the result.
    keeping.catia1.clear();
    Loaded x;
    Info info;
    ReadInfo(x, Streams({{"CGMGeom", Geometry(22)}}, keeping), info);
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.version, nullptr);
  }
  Info none;
  V5FileContext c;
  EXPECT_EQ(V5FileReadVersionInfo("/nonexistent/x.CATPart", &none.version, &none.date, &none.value, &none.minimal, &c),
            -1);
  // Info starts the value at -1, so this 0 shows that the output is reset even when the file
  // cannot be opened.
  EXPECT_EQ(none.value, 0);
}

TEST(V5FileVersionInfoTest, ExtractBetweenAndSwaps) {
  // The result is copied into a string before it is freed, and null is turned into "(null)" for
  // the comparison.
  auto between = [](const char* t, const char* a, const char* b) {
    char* s = V5FileExtractBetween(t, a, b);
    std::string out = s ? s : "(null)";
    std::free(s);
    return out;
  };
  EXPECT_EQ(between("<A>xy/<A>", "<A>", "/<A>"), "xy");
  // Nothing between the marks gives null, not an empty string.
  EXPECT_EQ(between("<A>/<A>", "<A>", "/<A>"), "(null)");
  EXPECT_EQ(between("<A>xy", "<A>", "/<A>"), "(null)");
  // The end mark contains the start mark. The only "<A>" in this text is the tail of "/<A>", and
  // no end mark follows it.
  EXPECT_EQ(between("xy/<A>", "<A>", "/<A>"), "(null)");
  unsigned int w = 0x11223344u;
  // A flag of 1 leaves the number alone and 0 reverses it, the same sense as the order byte of the
  // property sets on a little-endian host.
  V5FileSwap32IfFlagClear(&w, 1);
  EXPECT_EQ(w, 0x11223344u);
  V5FileSwap32IfFlagClear(&w, 0);
  EXPECT_EQ(w, 0x44332211u);
  unsigned short h = 0x1122;
  V5FileSwap16IfFlagClear(&h, 0);
  EXPECT_EQ(h, 0x2211);
}

TEST(V5FileVersionInfoTest, ContainerInformationOfSyntheticParts) {
  const Bytes id = test::v5::Identifier(2, 0, 0, 0);  // the second container's
  // A result of 16 is the number of identifier bytes copied. Both -3 cases include a "CATPrtCont"
  // box with good features, so the refusal comes from the geometry; -2 needs usable geometry but
  // no part or product container.
  const struct {
    std::vector<Box> boxes;
    int result;
  } cases[] = {
      {{{"CGMGeom", Geometry(22)}, {"CATPrtCont", GoodFeatures()}}, 16},
      {{{"CGMGeom", Geometry(7)}, {"CATPrtCont", GoodFeatures()}}, -3},  // release 5
      {{{"CATTTRSCont", GoodFeatures()}, {"CATPrtCont", GoodFeatures()}}, -3},  // no geometry
      {{{"CGMGeom", Geometry(22)}, {"CATTTRSCont", GoodFeatures()}}, -2},  // neither part nor product
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.result);
    Loaded x;
    const Bytes file = test::v5::BuildDocument(Streams(k.boxes));
    x.path = x.dir.File("c.CATPart");
    std::ofstream(x.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    V5FileContext c;
    unsigned char* copy = nullptr;
    EXPECT_EQ(V5FileGetContainerInfo(x.path.c_str(), &copy, &c), k.result);
    if (k.result == 16) {
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(Bytes(copy, copy + 16), id);
    } else {
      // A refusal leaves the pointer null, so the free below has nothing to do.
      EXPECT_EQ(copy, nullptr);
    }
    std::free(copy);
  }
  V5FileContext c;
  unsigned char* copy = nullptr;
  EXPECT_EQ(V5FileGetContainerInfo("/nonexistent/x.CATPart", &copy, &c), -1);
}

// Values found by hand in the samples' bytes.
TEST(V5FileVersionInfoTest, Samples) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const struct {
    const char* file;
    const char* version;
    const char* date;
    const char* minimal;
    // The root container's identifier item (tag 247) in the "Data" stream,
    // at this file offset, after the name item "CATProdCont".
    long idOffset;
    Bytes id;
  } cases[] = {
      // "_CATPropertySets": order byte 01, three sets, "CATSummaryInformation"
      // first, its "LastSaveVersion" text at stream offset 0x3C.
      {"r28-cube/Cube.CATPart", "5.28.1", "07-05-2018.15.15", "CATIAV5R28", 0x88c,
       {0x86, 0x50, 0xd4, 0x0c, 0x00, 0x00, 0x35, 0x34, 0x62, 0x29, 0xb0, 0x3a, 0x00, 0x00, 0x02, 0x74}},
      {"Roger_frontwheelshaftcoupling.CATPart", "5.20.0", "10-29-2009.20.00", "CATIAV5R20", 0x8ec,
       {0, 0, 0, 0, 0, 0, 0x14, 0x10, 0x5a, 0x9f, 0x83, 0xb4, 0x00, 0x00, 0x1f, 0x67}},
      {"r28-cube-assembly/Cube_Assembly.CATProduct", "5.28.1", "07-05-2018.15.15", "CATIAV5R28", 0x9b4,
       {0x86, 0x50, 0xd4, 0x0c, 0x00, 0x01, 0x3b, 0xd0, 0x62, 0x42, 0xab, 0xe9, 0x00, 0x00, 0x04, 0xf2}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string path = dir + "/" + k.file;
    Info info;
    // One context serves both readers in turn, so the second call starts from a context that has
    // already been used.
    V5FileContext c;
    EXPECT_EQ(V5FileReadVersionInfo(path.c_str(), &info.version, &info.date, &info.value, &info.minimal, &c), 0);
    EXPECT_EQ(info.V(), k.version);
    EXPECT_EQ(info.D(), k.date);
    EXPECT_EQ(info.M(), k.minimal);
    unsigned char* copy = nullptr;
    EXPECT_EQ(V5FileGetContainerInfo(path.c_str(), &copy, &c), 16);
    // The EXPECT above does not end the test, so a failed call still arrives here with a null
    // pointer.
    if (copy != nullptr) {
      EXPECT_EQ(Bytes(copy, copy + 16), k.id);
    }
    std::free(copy);
    // The bytes stand where the test says.
    const Bytes file = test::ReadBytes(path);
    // ASSERT and not EXPECT: in a shorter file the iterators below would run past the end.
    ASSERT_GT(file.size(), std::size_t(k.idOffset + 16));
    EXPECT_EQ(Bytes(file.begin() + k.idOffset, file.begin() + k.idOffset + 16), k.id);
  }
}
