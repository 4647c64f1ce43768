// A CATProduct holding materials, written end to end: a material on the
// product itself and on components closes for every release index; the
// material stream (its header by release, its sections), the 569 bytes of
// property blocks after it, the table of contents with the material group's
// four entries (S + 908, N + 4), and the file read back through the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SessionSupport.h"
#include "TestSupport.h"
#include "catv5/catv5.h"
#include "core/containers/FixedContainers.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductFileTocReader.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/materials/ProductMaterialFixture.h"

namespace {

using test::Bytes;
using product_material_test::HostMaterial;

std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint32_t LittleEndian32(const Bytes& b, std::size_t at) {
  return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}
Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The analysis kind a component material takes at the release (the most the
// release allows), the product's own material having none (the default).
int ComponentKind(int release, int component) {
  if (release == 0) return 0;
  if (release <= 3) return component == 1 ? 1 : 0;
  return component == 1 ? 2 + release % 4 : release % 2;
}

// Two empty parts and a product placing them, materials on the product and on
// both components (the second without a name); the close result.
int WriteAssembly(int release, const std::string& folder, const std::string& path, bool productMaterial,
                  int componentMaterials) {
  for (int i = 1; i <= 2; ++i) {
    if (!test::WriteEmptyPart(release, folder + "/Part" + std::to_string(i) + ".CATPart")) return -100;
  }
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int result = module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) == 0 ? 0 : -101;
  std::string name = path;
  const int id = result == 0 ? module->CreateV5File(name.data(), false) : -1;
  for (int i = 1; i <= 2 && id > 0; ++i) {
    std::string part = folder + "/Part" + std::to_string(i) + ".CATPart";
    if (module->AddExistingComponent(part.data(), nullptr, 0) != i) result = -102;
  }
  for (int i = 1; i <= componentMaterials && id > 0; ++i) {
    auto material = HostMaterial(ComponentKind(release, i), i == 1 ? "Steel" : nullptr);
    if (module->SetComponentMaterial(i, material.get()) != 0) result = -103;
  }
  if (productMaterial && id > 0) {
    auto* product = dynamic_cast<CCatV5Product*>(SessionState().m_documents[id]);
    auto material = HostMaterial(-2, "Paint");
    if (product == nullptr || product->StoreComponentMaterial(0, *material) != 0) result = -104;
  }
  const int closed = id > 0 ? module->CloseV5File(id) : id;
  CCatiaV5Session::TerminateV5Session();
  return result < 0 ? result : closed;
}

class ProductMaterialFileTest : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    CK7RSetTemporaryDir(temp.path().string().c_str());
    folder = dir.File("parts");
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir dir;
  std::string folder;
};

TEST_P(ProductMaterialFileTest, MaterialGroupOfTheFile) {
  const int r = GetParam();
  const std::string path = dir.File("materials.CATProduct");
  ASSERT_EQ(WriteAssembly(r, folder, path, true, 2), 1);
  const Bytes file = test::ReadBytes(path);
  const std::uint32_t tableOffset = BigEndian32(file, 8);

  // S and N grow by the material group's 908 bytes and four entries (and,
  // from index 9, by the camera start-up group's 932 and four after them).
  const bool startup = ProductHoldsCameraStartup(r);
  const std::uint32_t tableSize = 2944u + 908u + (startup ? 932u : 0u);
  const int entryCount = startup ? 21 : 17;
  EXPECT_EQ(BigEndian32(file, 12), tableSize);
  const test::TocFields t = test::ReadToc(file, tableOffset);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.count, entryCount);
  EXPECT_EQ(t.size, tableSize);
  ASSERT_EQ(t.entries.size(), static_cast<std::size_t>(entryCount));
  struct Row {
    const char* name;
    std::uint32_t kind, link, size;  // size 0: the stream's
  };
  // The storage property takes the octet form below release index 10 and the
  // raw form (the saved V5-6R2015 product's 257 bytes) from 10.
  const std::uint32_t storageProperty = r < 10 ? 317 : 257;
  const Row rows[] = {{"0_1118_46e91c35_a53", 1, 3, 178},
                      {"Cont_0_1118_46e91c35_a53", 2, 11, 0},
                      {"CATStorageProperty", 2, 11, storageProperty},
                      {"CATPropertySets", 2, 3, 74}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& e = t.entries[9 + i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(e.name, rows[i].name);
    EXPECT_EQ(e.kind, rows[i].kind);
    EXPECT_EQ(e.link, rows[i].link);
    if (rows[i].size != 0) {
      EXPECT_EQ(e.size, rows[i].size);
    }
  }
  // The stream right after "TimeStamp", then its 569 bytes of blocks in the
  // order storage property, property sets, storage.
  const auto& stream = t.entries[10];
  const std::uint32_t at = stream.blockWords[1];
  EXPECT_EQ(at, t.entries[8].blockWords[1] + 7);
  EXPECT_EQ(t.entries[11].blockWords[1], at + stream.size);
  EXPECT_EQ(t.entries[12].blockWords[1], at + stream.size + storageProperty);
  EXPECT_EQ(t.entries[9].blockWords[1], at + stream.size + storageProperty + 74);
  // Streams tile the file up to the table.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const auto& e : t.entries) spans.emplace_back(e.blockWords[1], e.size);
  std::sort(spans.begin(), spans.end());
  std::uint32_t next = 64;
  for (const auto& [offset, size] : spans) {
    EXPECT_EQ(offset, next);
    next = offset + size;
  }
  EXPECT_EQ(next, tableOffset);

  const Bytes s(file.begin() + at, file.begin() + at + stream.size);
  ASSERT_GT(s.size(), 200u);
  const char* infos = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";
  if (r <= 4) {
    static constexpr std::uint8_t kVersions[5] = {0x92, 0x93, 0x94, 0x95, 0x96};
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 6), Join({Text("SPEC"), Bytes{kVersions[r], 0x82}}));
  } else if (r <= 6) {
    const char* build = r == 5 ? "V5R15SP0HF0 built on 03-25-2005.22.00" : "V5R16SP0HF0 built on 09-23-2005.19.30";
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 64),
              Join({Text("OSMB"), Bytes{static_cast<std::uint8_t>(r == 5 ? 0x99 : 0x9A), 0x82, 0x13},
                    Text("NOTHING-CNEXTINFOS"), Bytes{0x26}, Text(build), Bytes{0xFE}}));
  } else {
    struct Header {
      int r;
      std::uint8_t version;
      const char* build;
    };
    static constexpr Header kHeaders[] = {{7, 0x9D, "V5R17SP0HF0 built on 07-06-2006.20.00"},
                                          {8, 0x9F, "V5R18SP0HF0 built on 06-20-2007.21.12"},
                                          {9, 0xA0, "V5R19SP2HF0 built on 10-23-2008.20.00"}};
    const Header h = r <= 9 ? kHeaders[r - 7] : Header{r, 0xA1, "V5R20SP0HF0 built on 10-29-2009.20.00"};
    const Bytes release = r >= 8 ? Bytes{0xE7, 0x04} : Bytes{};
    const Bytes head = Join({Text("OSMX"), Bytes{h.version, 0x82, 0x00, 0x47, 0x00, 0x00, 0x00}, Text(infos),
                             Bytes{0x26}, Text(h.build), release});
    ASSERT_EQ(head.size(), r >= 8 ? 122u : 120u);
    EXPECT_EQ(Bytes(s.begin(), s.begin() + static_cast<long>(head.size())), head);
    // The offset of the name table, then the type block.
    const std::uint32_t tableAt = LittleEndian32(s, head.size());
    ASSERT_LT(tableAt + 6, s.size());
    EXPECT_EQ(s[tableAt], 0x7C);
    EXPECT_EQ(s[tableAt + 1], 0x02);
    EXPECT_EQ(tableAt + LittleEndian32(s, tableAt + 2), s.size());
    EXPECT_EQ(Bytes(s.begin() + static_cast<long>(head.size()) + 4, s.begin() + static_cast<long>(head.size()) + 11),
              (Bytes{0x7C, 0x03, 0x07, 0x00, 0x00, 0x00, 0xFE}));
    // Sections 04, 08 and 0B follow one another; each length counts its whole
    // section, its tag and length included (as CATIA writes them).
    std::size_t p = head.size() + 11;
    while (p < s.size() && s[p] != 0x7C) ++p;  // the object count
    for (std::uint8_t section : {0x04, 0x08, 0x0B}) {
      ASSERT_LT(p + 6, s.size());
      EXPECT_EQ(s[p], 0x7C);
      EXPECT_EQ(s[p + 1], section);
      p += LittleEndian32(s, p + 2);
    }
    EXPECT_EQ(s[p], 0xFE);
    EXPECT_EQ(p + 1, tableAt);
  }
  // The compact form ends with the last object's "OwnerName" value ("81" at
  // index 0 and 3, "8F" otherwise) and the trailer: 81 FE up to index 2, FE after.
  if (r <= 6) {
    const std::uint8_t owner = r == 0 || r == 3 ? 0x81 : 0x8F;
    const Bytes end = r <= 2 ? Bytes{owner, 0x81, 0xFE} : Bytes{owner, 0xFE};
    EXPECT_EQ(Bytes(s.end() - static_cast<long>(end.size()), s.end()), end);
  }
  // The names the stream carries; the product's material labelled "Paint".
  const std::string all(s.begin(), s.end());
  EXPECT_NE(all.find("catalogManager"), std::string::npos);
  EXPECT_NE(all.find("Paint"), std::string::npos);
  EXPECT_NE(all.find("Steel"), std::string::npos);
  EXPECT_NE(all.find("New Material"), std::string::npos);

  // The reader opens the file, lists the material container and reads every stream.
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  bool found = false;
  for (int i = 0; i < c.ContainerCount; ++i) {
    if (c.Containers[i].Name != nullptr && std::string(c.Containers[i].Name) == "CATMaterialCont") found = true;
  }
  EXPECT_TRUE(found);
  const int count = V5FileStreamCount(&c);
  for (int i = 0; i < count; ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    EXPECT_GE(V5FileReadStream(i, name, &data, &c), 0) << name;
    std::free(data);
  }
  V5FileClose(&c);
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductMaterialFileTest, ::testing::Values(0, 1, 3, 4, 6, 7, 8, 9, 10, 18));

// Every release index closes with a material on the product and on a component.
TEST_F(ProductMaterialFileTest, EveryReleaseCloses) {
  for (int r = 0; r <= 18; ++r) {
    const std::string path = dir.File("m" + std::to_string(r) + ".CATProduct");
    EXPECT_EQ(WriteAssembly(r, folder, path, true, 1), 1) << r;
    V5FileContext c;
    V5FileInitContext(&c, 0);
    EXPECT_EQ(V5FileOpen(path.c_str(), &c, 1), 0) << r;
    V5FileClose(&c);
  }
}

// Without materials the product keeps its plain layout (at index 9 the
// mandatory table and the camera start-up group's four entries, 932 bytes); a
// material on a component alone gives the group too.
TEST_F(ProductMaterialFileTest, GroupOnlyWithMaterials) {
  const std::string plain = dir.File("plain.CATProduct");
  ASSERT_EQ(WriteAssembly(9, folder, plain, false, 0), 1);
  EXPECT_EQ(BigEndian32(test::ReadBytes(plain), 12), 2944u + 932u);
  const std::string component = dir.File("component.CATProduct");
  ASSERT_EQ(WriteAssembly(9, folder, component, false, 1), 1);
  EXPECT_EQ(BigEndian32(test::ReadBytes(component), 12), 2944u + 932u + 908u);
}

}  // namespace
