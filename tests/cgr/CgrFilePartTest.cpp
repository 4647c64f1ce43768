// The CGR store nested in a CATPart's CGR container: written for a part with
// visualisation on and a positive bounding sphere, at the part's release index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "cgr/CgrContainers.h"
#include "part/CatV5Part.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "tests/SessionSupport.h"

namespace {

using test::Bytes;

std::uint32_t ReadBE32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The offset of the second "V5_CFV2": the nested store's first byte.
std::size_t NestedStore(const Bytes& file) {
  const char magic[] = "V5_CFV2";
  auto it = std::search(file.begin() + 1, file.end(), magic, magic + 8);
  return it == file.end() ? 0 : static_cast<std::size_t>(it - file.begin());
}

class CgrFilePartTest : public test::SessionTest {
protected:
  // A part of release r with visualisation on and the sphere's radius: the close's result.
  int WritePart(int r, float radius) {
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(r)), 0);
    path = out.File("sphere.CATPart");
    const int id = module->CreateV5File(path.data(), false);
    EXPECT_GT(id, 0);
    EXPECT_EQ(module->EnableVisualization(), 0);
    K7RBoundingSphere sphere;
    sphere.radius = radius;
    EXPECT_EQ(module->SetBoundingSphere(sphere), 0);
    return module->CloseV5File(id);
  }
  std::string path;
};

}  // namespace

TEST_F(CgrFilePartTest, PositiveSphereNestsAStoreThatReadsBackOnItsOwn) {
  ASSERT_EQ(WritePart(10, 5.0f), 1);
  const Bytes file = test::ReadBytes(path);
  const std::size_t at = NestedStore(file);
  ASSERT_GT(at, 0u);
  const std::uint32_t a = ReadBE32(file, at + 8);
  const std::uint32_t b = ReadBE32(file, at + 12);
  EXPECT_EQ(b, 2478u);  // release index 10, no surfacic reps
  ASSERT_LE(at + a + b, file.size());
  // The container's storage-property block follows the store.
  const Bytes head = test::B({0x4E, 0x11, 0x00, 0x00, 0x00, 'D', 'A', 'S', 'S', 'A', 'U', 'L', 'T'});
  EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin() + static_cast<std::ptrdiff_t>(at + a + b)));

  // Cut out, the store is a CGR file of its own: offsets count from its first byte.
  const std::string cut = out.File("nested.cgr");
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data() + at), static_cast<std::streamsize>(a + b));
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileBindPath(cut.c_str(), nullptr, &c), 0);
  EXPECT_EQ(V5FileReadDirectory(&c), 2);
  EXPECT_EQ(c.DirEntryCount, 11);
  std::FILE* f = V5FileOpenRead(&c);
  ASSERT_NE(f, nullptr);
  unsigned char* data = nullptr;
  ASSERT_EQ(V5FileReadStreamData(f, 1, &data, &c), 9);  // "MAIN": 0x01, stamp, word 1
  EXPECT_EQ(Bytes(data, data + 9), test::B({0x01, 0x56, 0xD0, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00}));
  std::free(data);
  std::fclose(f);
  V5FileFreeContext(&c);

  // The part itself still reads back.
  V5FileContext p;
  V5FileInitContext(&p, 0);
  ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &p), 0);
  EXPECT_GE(V5FileReadDirectory(&p), 0);
  V5FileFreeContext(&p);
}

TEST_F(CgrFilePartTest, FlatStoreBelowReleaseTwoAndTheZeroForm) {
  // Release index 0: the store is a flat file padded to 8192 bytes.
  ASSERT_EQ(WritePart(0, 5.0f), 1);
  Bytes file = test::ReadBytes(path);
  Bytes header = test::B({0x01});
  header.resize(101, 0);
  for (int v : {0xFA, 0xCC, 0x10, 0x00, 0x36, 0x00, 0x00, 0x00, 0x07}) header.push_back(static_cast<std::uint8_t>(v));
  const auto it = std::search(file.begin(), file.end(), header.begin(), header.end());
  ASSERT_NE(it, file.end());
  const auto at = static_cast<std::size_t>(it - file.begin());
  ASSERT_LT(at + 8192, file.size());
  EXPECT_EQ(file[at + 8192], 0x4E);  // the container's blocks follow the 8192-byte store
  // The flat scene of a part without visual records is far shorter than a
  // block: the store's second half is padding.
  EXPECT_TRUE(std::all_of(it + 4096, it + 8192, [](std::uint8_t v) { return v == 0; }));
  // A zero radius keeps the 4096-zero form.
  ASSERT_EQ(WritePart(10, 0.0f), 1);
  file = test::ReadBytes(path);
  EXPECT_EQ(NestedStore(file), 0u);
}

TEST_F(CgrFilePartTest, StoreOfAPartRestoresItsSwapFlag) {
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  path = out.File("swap.CATPart");
  const int id = module->CreateV5File(path.data(), false);
  ASSERT_GT(id, 0);
  auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
  ASSERT_NE(part, nullptr);
  part->m_swap = 1;
  const std::uint32_t before = part->m_runningLength;
  const std::uint32_t store = part->SaveAsCgr();
  // Header, the fixed streams of release index 10 around the flat scene of a
  // part without visual records (root, three default planes, end: 544 bytes), directory.
  EXPECT_EQ(store, 64u + 514u + 544u + 2478u);
  EXPECT_EQ(part->m_runningLength - before, store);
  EXPECT_EQ(part->m_swap, 1);
  EXPECT_EQ(part->m_isCgrDocument, 0);
  module->CloseV5File(id);
}
