// A part with two named views, file properties with a material and a preview
// closes for every release index with its camera container, material
// container and preview; the camera stream keeps one form at every release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/FixedContainers.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RViews.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "core/entity/CatV5Entity.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;

// Copies each listed stream into memory the caller owns, in file order, so the checks run after
// the reader context is closed. A failed open still closes the context and gives an empty list. A
// stream that yields no bytes stays in the list under its name with empty content, so it counts as
// found.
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
    streams.emplace_back(name, n > 0 && data != nullptr ? Bytes(data, data + n) : Bytes());
    // Freed after the copy above; free accepts null, so a read that gave no buffer needs no
    // branch.
    std::free(data);
  }
  V5FileClose(&c);
  return streams;
}

// Walks the streams in file order and stops at the first whose name equals one of the candidates.
// The pointer leads into the caller's vector, which must outlive it unchanged; null means no
// match.
const Bytes* Stream(const std::vector<std::pair<std::string, Bytes>>& streams,
                    std::initializer_list<const char*> names) {
  for (const auto& [n, bytes] : streams) {
    for (const char* name : names) {
      if (n == name) return &bytes;
    }
  }
  return nullptr;
}

// Big-endian, so 00 00 23 F2 gives 9202. The at() calls throw on a file that is too short, which
// fails the test instead of reading past the end.
std::uint32_t Be32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
         static_cast<std::uint32_t>(b.at(at + 2)) << 8 | static_cast<std::uint32_t>(b.at(at + 3));
}

// One entry of the table of contents by position: its name (units from 0x20
// up) and its link, the last word of the record.
struct TocEntry {
  std::string name;
  std::uint32_t link = 0;
};
// The records vary in length, so they must be walked in order from the first at toc + 162. With a
// name size of 20 and a remainder of 40, rest is at + 96 and the next record starts at + 140.
std::vector<TocEntry> TocEntries(const Bytes& file, std::size_t toc) {
  std::vector<TocEntry> entries;
  const int count = file.at(toc + 23) << 8 | file.at(toc + 24);
  std::size_t at = toc + 162;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t nameSize = Be32(file, at + 72);
    const std::size_t rest = at + 76 + nameSize;
    const std::size_t next = rest + 4 + Be32(file, rest);
    TocEntry entry;
    // Units below 0x20 are dropped here, so an entry with a leading 0x0005 compares as plain
    // "CATPreview". The reader lists the same entry as "_CATPreview", the name used for the stream
    // lookup further down.
    for (std::size_t k = at + 76; k + 1 < rest; k += 2) {
      const int unit = file.at(k) << 8 | file.at(k + 1);
      if (unit >= 0x20) entry.name += static_cast<char>(unit);
    }
    entry.link = Be32(file, next - 4);
    entries.push_back(entry);
    at = next;
  }
  return entries;
}

class CameraContainerTest : public test::BRepTest {};

TEST_F(CameraContainerTest, PartWithViewsPropertiesAndPreviewCloses) {
  struct Case {
    int release;
    bool material;
  };
  // Releases 5 and 6 lie on either side of the point where camera frames start to be recorded;
  // release 10 runs without a material.
  for (const Case c : {Case{0, true}, Case{5, true}, Case{6, true}, Case{10, false}, Case{18, true}}) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    K7RPartNamedView view;
    view.focus = 100.0;
    view.sight[2] = -1.0;
    view.zenith[1] = 1.0;
    // The view has no name set yet and is refused with 0; the same view is accepted with 1 once it
    // is named.
    EXPECT_EQ(module->CreateNamedView(&view), 0);
    view.name = strdup("Top");
    EXPECT_EQ(module->CreateNamedView(&view), 1);
    EXPECT_EQ(part->m_cameraFrames.size(), c.release >= 6 ? 2u : 0u);
    K7RFileProperties properties;
    properties.partNumber = strdup("P1");
    if (c.material) {
      properties.materialHolder = new K7RDisplayProp();
      properties.materialHolder->material = new K7RMaterial();
      properties.materialHolder->material->name = strdup("Iron");
    }
    EXPECT_EQ(module->SetFileProperties(properties), 0);
    char image[] = {'I', 'M', 'G'};
    EXPECT_EQ(module->SetPreview(image, 3), 0);
    // Four hex digits per character of the identifier text. Both values must be taken before the
    // close, after which the test drops its part pointer.
    const std::size_t h = 4 * part->m_idTextB.size();
    const bool startup = PartHoldsCameraStartup(c.release);
    const std::string path = out.File("brep.CATPart");
    ASSERT_EQ(module->CloseV5File(0), 1);
    part = nullptr;

    const Bytes file = test::ReadBytes(path);
    ASSERT_GT(file.size(), 64u);
    const std::uint32_t tocOffset = Be32(file, 8);
    const std::uint32_t tocLength = Be32(file, 12);
    // With a 23-character identifier text h is 92, so a part with a material and no start-up group
    // expects 9202 + 92 + 912 + 932 + 210 = 11348.
    const std::uint32_t expectedLength =
        static_cast<std::uint32_t>(9202 + h + (c.material ? 912 : 0) + 932 + 210 + (startup ? 932 : 0));
    EXPECT_EQ(tocLength, expectedLength);
    EXPECT_EQ(file.size() - tocOffset, tocLength);

    const std::vector<TocEntry> entries = TocEntries(file, tocOffset);
    // The material accounts for four entries ahead of the camera's and moves the link by four as
    // well, from 38 to 42. With material and start-up group the table holds 40 + 4 + 4 + 5 = 53
    // entries.
    const std::size_t camera = c.material ? 40 : 36;
    // The camera start-up group's four entries follow the camera's.
    ASSERT_EQ(entries.size(), camera + 4 + (startup ? 4 : 0) + 5);
    const std::uint32_t link = c.material ? 42 : 38;
    EXPECT_EQ(entries[camera].name, "22586154_96c_46d255ec_5ff");
    EXPECT_EQ(entries[camera].link, link);
    EXPECT_EQ(entries[camera + 1].name, "Cont_22586154_96c_46d255ec_5ff");
    EXPECT_EQ(entries[camera + 1].link, link);
    EXPECT_EQ(entries[camera + 2].name, "CATStorageProperty");
    EXPECT_EQ(entries[camera + 2].link, link);
    EXPECT_EQ(entries[camera + 3].name, "CATPropertySets");
    EXPECT_EQ(entries[camera + 3].link, 3u);
    if (c.material) {
      EXPECT_EQ(entries[36].name, "0_1220_46012467_138e");
    }
    // The preview is the last entry, its link the table's length; the storage
    // property before it links to 2.
    EXPECT_EQ(entries.back().name, "CATPreview");
    EXPECT_EQ(entries.back().link, expectedLength);
    EXPECT_EQ(entries[entries.size() - 2].name, "CATStorageProperty");
    EXPECT_EQ(entries[entries.size() - 2].link, 2u);

    const auto streams = ReadStreams(path);
    const Bytes* stream = Stream(streams, {"Cont_22586154_96c_46d255ec_5ff", "CATCameraCont", "CATCameraContainer"});
    ASSERT_NE(stream, nullptr);
    // The slices below take seven bytes from the front and two from the end. The object count is
    // stored as 0x81 plus the number, so three objects give 0x84.
    ASSERT_GT(stream->size(), 8u);
    // "SPEC", 0x92, 0x82, three objects (the catalog and two cameras), ... 81 FE.
    EXPECT_EQ(Bytes(stream->begin(), stream->begin() + 7), (Bytes{'S', 'P', 'E', 'C', 0x92, 0x82, 0x84}));
    EXPECT_EQ(Bytes(stream->end() - 2, stream->end()), (Bytes{0x81, 0xFE}));
    // Compared with the flag itself, so a material stream in the case without a material fails
    // too.
    EXPECT_EQ((Stream(streams, {"Cont_0_1220_46012467_138e", "CATMaterialCont"}) != nullptr), c.material);
    // The entry's leading unit 0x0005 is listed as "_".
    const Bytes* preview = Stream(streams, {"_CATPreview"});
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(*preview, (Bytes{0, 0, 0, 0, 'I', 'M', 'G'}));
  }
}

}  // namespace
