// Parts whose bodies and geometrical sets carry materials, written through the
// API and read back: the material container's stream in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

using test::B;
using test::Bytes;

namespace {

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Inline(const std::string& text) { return Cat({B({static_cast<int>(text.size() + 1)}), Ascii(text)}); }

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t count) {
  if (from > b.size()) return {};
  const std::size_t end = std::min(b.size(), from + count);
  return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(end));
}

// The names of a string-table section (7C 02, u32 length, compact count, inline
// names) that runs to the end of the stream; nullopt when it does not parse so.
std::optional<std::vector<std::string>> TableNames(const Bytes& b, std::size_t at) {
  if (at + 7 > b.size() || b[at] != 0x7C || b[at + 1] != 0x02 || Le32(b, at + 2) != b.size() - at) return std::nullopt;
  std::size_t p = at + 6;
  std::size_t count = 0;
  if (b[p] >= 0x81 && b[p] <= 0xD0) {
    count = b[p] - 0x81u;
    p += 1;
  } else if (b[p] >= 0xD1 && b[p] <= 0xE4 && p + 1 < b.size()) {
    count = ((static_cast<std::size_t>(b[p]) << 8) | b[p + 1]) - 0xD100u;
    p += 2;
  } else {
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    if (p >= b.size()) return std::nullopt;
    std::size_t n = b[p];
    if (n == 0) {
      if (p + 5 > b.size()) return std::nullopt;
      n = Le32(b, p + 1);
      p += 5;
    } else {
      n -= 1;
      p += 1;
    }
    if (p + n > b.size()) return std::nullopt;
    names.emplace_back(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + n));
    p += n;
  }
  if (p != b.size()) return std::nullopt;
  return names;
}

K7RMaterial* NewMaterial(const char* name) {
  auto* material = new K7RMaterial();
  material->name = static_cast<char*>(std::malloc(std::strlen(name) + 1));
  std::strcpy(material->name, name);
  material->analysis = new K7RIsotropicMaterial();
  return material;
}

// What the test puts into the part.
struct Materials {
  bool mainBody = true;
  bool furtherBody = true;
  bool set = true;
  int Count() const { return (mainBody ? 1 : 0) + (furtherBody ? 1 : 0) + (set ? 1 : 0); }
};

// Writes a part of the release with materials as asked in its own session; the
// close result.
int WritePart(int release, const std::string& path, const Materials& materials) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp main;
  main.bodyType = 2;
  if (materials.mainBody) main.material = NewMaterial("Steel");
  int result = module->InitializeCATPart(&main, static_cast<K7RV5Rx>(release));
  if (result == 0 && module->CreateV5File(const_cast<char*>(path.c_str()), false) > 0) {
    K7RBodyProp body;
    body.bodyType = 2;
    if (materials.furtherBody) body.material = NewMaterial("Brass");
    module->CreateCurrentBody(&body, 0);
    K7RBodyProp set;
    set.bodyType = 0;
    if (materials.set) set.material = NewMaterial("Coating");
    module->CreateCurrentBody(&set, 0);
    result = module->CloseV5File(0);
  } else {
    result = -1;
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

// Every stream of the file by name, read through the reader; empty when the file
// does not open or a stream cannot be read.
std::vector<std::pair<std::string, Bytes>> ReadStreams(const std::string& path) {
  std::vector<std::pair<std::string, Bytes>> streams;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) != 0) {
    V5FileClose(&c);
    return {};
  }
  const int count = V5FileStreamCount(&c);
  for (int i = 0; i < count; ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(i, name, &data, &c);
    if (n < 0) {
      std::free(data);
      V5FileClose(&c);
      return {};
    }
    streams.emplace_back(name, n > 0 && data != nullptr ? Bytes(data, data + n) : Bytes());
    std::free(data);
  }
  V5FileClose(&c);
  return streams;
}

// The material container's stream (listed under its container's name or its own).
const Bytes* MaterialStream(const std::vector<std::pair<std::string, Bytes>>& streams) {
  for (const auto& [name, bytes] : streams) {
    if (name == "Cont_0_1220_46012467_138e" || name == "CATMaterialCont") return &bytes;
  }
  return nullptr;
}

class MaterialContainerTest : public ::testing::Test {
protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// Objects of the material list: the catalog once, then thirteen per isotropic
// material (feature, rendering, drafting, analysis, pattern, five parameters,
// positioned material, its extension, the extension list).
int ObjectCount(int materials) { return 1 + 13 * materials; }

}  // namespace

// A part whose main body, further body and geometrical set carry materials
// closes with its material container for every release index, and the file reads
// back whole.
TEST_F(MaterialContainerTest, EveryReleaseClosesWithTheContainer) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    const std::string path = out.File("m" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(WritePart(r, path, Materials{}), 1);
    const auto streams = ReadStreams(path);
    ASSERT_FALSE(streams.empty());
    const Bytes* stream = MaterialStream(streams);
    ASSERT_NE(stream, nullptr);
    ASSERT_GT(stream->size(), 8u);
    EXPECT_EQ(Slice(*stream, 0, 4), Ascii(r <= 4 ? "SPEC" : r <= 6 ? "OSMB" : "OSMX"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

// The stream's header, object count, sections and trailer by the release's form;
// the main body's material alone already makes the container.
TEST_F(MaterialContainerTest, StreamBytesByRelease) {
  const Bytes infos = Inline("NOTHING-CNEXTINFOS");
  const std::string infosLong = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";
  const std::string r20 = "V5R20SP0HF0 built on 10-29-2009.20.00";
  struct Case {
    int release;
    Bytes head;      // up to the object count (compact) or the offset field (sectioned)
    Bytes trailer;   // compact body only
  };
  const std::vector<Case> compact = {
      {0, Cat({Ascii("SPEC"), B({0x92, 0x82})}), B({0x81, 0xFE})},
      {2, Cat({Ascii("SPEC"), B({0x94, 0x82, 0xFE})}), B({0x81, 0xFE})},
      {3, Cat({Ascii("SPEC"), B({0x95, 0x82, 0xFE})}), B({0xFE})},
      {6, Cat({Ascii("OSMB"), B({0x9A, 0x82}), infos, Inline("V5R16SP0HF0 built on 09-23-2005.19.30"), B({0xFE})}),
       B({0xFE})},
  };
  const Bytes osmx = Cat({Ascii("OSMX")});
  const Bytes infosField = Cat({B({0x00, 0x47, 0, 0, 0}), Ascii(infosLong)});
  const std::vector<Case> sectioned = {
      {7, Cat({osmx, B({0x9D, 0x82}), infosField, Inline("V5R17SP0HF0 built on 07-06-2006.20.00")}), {}},
      {8, Cat({osmx, B({0x9F, 0x82}), infosField, Inline("V5R18SP0HF0 built on 06-20-2007.21.12"), B({0xE7, 0x05})}), {}},
      {9, Cat({osmx, B({0xA0, 0x82}), infosField, Inline("V5R19SP2HF0 built on 10-23-2008.20.00"), B({0xE7, 0x05})}), {}},
      {10, Cat({osmx, B({0xA1, 0x82}), infosField, Inline(r20), B({0xE7, 0x05})}), {}},
      // V5R25 and V5R28 keep the V5R20 header.
      {15, Cat({osmx, B({0xA1, 0x82}), infosField, Inline(r20), B({0xE7, 0x05})}), {}},
      {18, Cat({osmx, B({0xA1, 0x82}), infosField, Inline(r20), B({0xE7, 0x05})}), {}},
  };
  for (const Materials& materials : {Materials{}, Materials{true, false, false}}) {
    const int objects = ObjectCount(materials.Count());
    ASSERT_LE(objects, 79);
    const Bytes count = B({0x81 + objects});
    for (const Case& c : compact) {
      SCOPED_TRACE("release " + std::to_string(c.release) + ", materials " + std::to_string(materials.Count()));
      const std::string path = out.File("c" + std::to_string(c.release) + ".CATPart");
      ASSERT_EQ(WritePart(c.release, path, materials), 1);
      const auto streams = ReadStreams(path);
      const Bytes* stream = MaterialStream(streams);
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(Slice(*stream, 0, c.head.size() + 1), Cat({c.head, count}));
      ASSERT_GE(stream->size(), c.trailer.size());
      EXPECT_EQ(Slice(*stream, stream->size() - c.trailer.size(), c.trailer.size()), c.trailer);
    }
    for (const Case& c : sectioned) {
      SCOPED_TRACE("release " + std::to_string(c.release) + ", materials " + std::to_string(materials.Count()));
      const std::string path = out.File("s" + std::to_string(c.release) + ".CATPart");
      ASSERT_EQ(WritePart(c.release, path, materials), 1);
      const auto streams = ReadStreams(path);
      const Bytes* stream = MaterialStream(streams);
      ASSERT_NE(stream, nullptr);
      const std::size_t field = c.head.size();
      EXPECT_EQ(field, c.release == 7 ? 120u : 122u);
      ASSERT_GT(stream->size(), field + 16);
      EXPECT_EQ(Slice(*stream, 0, field), c.head);
      // The constant type section, the object count, the objects section.
      EXPECT_EQ(Slice(*stream, field + 4, 9), Cat({B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}), count, B({0x7C})}));
      EXPECT_EQ((*stream)[field + 13], 0x04);
      // The offset field names the string table, the last section, after FE.
      const std::uint32_t table = Le32(*stream, field);
      ASSERT_LT(table + 6u, stream->size());
      EXPECT_EQ((*stream)[table - 1], 0xFE);
      const auto names = TableNames(*stream, table);
      ASSERT_TRUE(names.has_value());
      // The catalog manager is entered once; the materials' names are there.
      EXPECT_EQ(std::count(names->begin(), names->end(), "CATCatalogManager"), 1);
      EXPECT_EQ(std::count(names->begin(), names->end(), "Steel"), 1);
      EXPECT_EQ(std::count(names->begin(), names->end(), "Brass"), materials.furtherBody ? 1 : 0);
      // The objects section ends with DE and the data section follows it.
      const std::uint32_t objectsEnd = field + 12 + Le32(*stream, field + 14);
      ASSERT_LT(objectsEnd + 2, stream->size());
      EXPECT_EQ((*stream)[objectsEnd - 1], 0xDE);
      EXPECT_EQ(Slice(*stream, objectsEnd, 2), B({0x7C, 0x08}));
    }
  }
}

// Without any material the part has no material container.
TEST_F(MaterialContainerTest, NoMaterialNoContainer) {
  for (int r : {3, 10}) {
    const std::string path = out.File("n" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(WritePart(r, path, Materials{false, false, false}), 1);
    const auto streams = ReadStreams(path);
    ASSERT_FALSE(streams.empty());
    EXPECT_EQ(MaterialStream(streams), nullptr) << r;
  }
}
