// The geometry and B-rep streams of our empty part and of our cube at the six
// release indexes whose CATIA-saved parts the format facts describe
// (../shared/format-facts/constant-blocks-real-files.md, read here): the
// model template, the trailer, the bytes after the release tags and the B-rep
// head, middle and closing blocks equal the saved parts' bytes outside the
// ranges that vary from file to file; the plane flags say the planes are shown;
// the storage properties name the classes CATIA's parts name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The hex blocks of the facts file by (block heading, release index).
std::map<std::pair<std::string, int>, Bytes> FactBlocks(const std::string& path) {
  std::map<std::pair<std::string, int>, Bytes> blocks;
  std::ifstream in(path);
  std::string line, name;
  int release = -1;
  bool inBlock = false;
  Bytes bytes;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) name.clear();
    if (line.rfind("### ", 0) == 0) {
      const std::size_t at = line.find(", release index ");
      name = at == std::string::npos ? "" : line.substr(4, at - 4);
      release = at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 16);
      // "BRepHead, release index 9 (V5R19 SP2)" and "CGMGeom storage property, release index 9".
      continue;
    }
    if (line == "```") {
      if (inBlock && !name.empty()) blocks[{name, release}] = bytes;
      inBlock = !inBlock;
      bytes.clear();
      continue;
    }
    if (inBlock && line.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
      for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
      }
    }
  }
  return blocks;
}

struct Range {
  int first, last;  // inclusive
};

// The ranges of a block that vary from file to file, as the facts name them.
std::vector<Range> Varying(const std::string& block, int r) {
  if (block == "Trailer") {
    if (r == 9) return {{4, 7}, {58, 73}};
    if (r == 10) return {{5, 8}, {59, 74}};
    if (r == 11) return {{0, 3}, {54, 69}};
    return {{51, 66}};
  }
  if (block == "TagTail") {
    if (r == 15) return {{5, 12}};
    if (r >= 16) return {{6, 13}, {15, 22}};
    return {};
  }
  if (block == "BRepHead") {
    const int scope = r == 9 ? 58 : r == 10 ? 62 : 66;
    return {{11, 18}, {scope + 11, scope + 18}, {2 * scope + 11, 2 * scope + 18}};
  }
  return {};
}

// The flag bytes of the default planes in a block (B-rep head and middle).
std::vector<int> Flags(const std::string& block, int r, std::size_t length) {
  if (block == "BRepHead") {
    const int scope = r == 9 ? 58 : r == 10 ? 62 : 66;
    return {25, scope + 25, 2 * scope + 25};
  }
  if (block == "BRepMiddle") {
    if (length == 555) return {21, 59, 97, 135, 173, 206, 244, 282, 320, 358, 391, 429, 467, 505, 543};
    return {21, 60, 99, 138, 177, 211, 250, 289, 328, 367, 401, 440, 479, 518, 557};
  }
  return {};
}

// Compares our block with the saved parts' outside the varying ranges; the plane
// flags of ours must be 1 (the planes shown).
void ExpectBlock(const Bytes& ours, std::size_t at, const Bytes& real, const std::string& block, int r) {
  SCOPED_TRACE(block);
  ASSERT_LE(at + real.size(), ours.size());
  std::vector<bool> skip(real.size(), false);
  for (const Range& range : Varying(block, r)) {
    for (int i = range.first; i <= range.last; ++i) skip[static_cast<std::size_t>(i)] = true;
  }
  for (int flag : Flags(block, r, real.size())) {
    skip[static_cast<std::size_t>(flag)] = true;
    EXPECT_EQ(ours[at + static_cast<std::size_t>(flag)], 1) << flag;
  }
  // Each plane scope names its plane's feature (u32 before the flag byte):
  // 9, 11 and 13 in CATIA's parts, the tags of our planes (3, 5, 7) in ours.
  if (block == "BRepHead") {
    for (int k = 0; k < 3; ++k) {
      const int tag = Flags(block, r, real.size())[static_cast<std::size_t>(k)] - 4;
      for (int i = 0; i < 4; ++i) skip[static_cast<std::size_t>(tag + i)] = true;
      EXPECT_EQ(real[static_cast<std::size_t>(tag)], 9 + 2 * k);
      EXPECT_EQ(ours[at + static_cast<std::size_t>(tag)], 3 + 2 * k);
    }
  }
  int differing = 0;
  for (std::size_t i = 0; i < real.size(); ++i) {
    if (!skip[i] && ours[at + i] != real[i] && ++differing <= 5) ADD_FAILURE() << "byte " << i;
  }
  EXPECT_EQ(differing, 0);
}

std::uint32_t U32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// Past one masked integer of the geometry stream.
std::size_t SkipMasked(const Bytes& b, std::size_t at, std::uint32_t* value = nullptr) {
  std::uint32_t v = 0;
  const int used = at < b.size() ? V5FileDecodeMaskedInt(b.data() + at, b.size() - at, &v) : -1;
  EXPECT_GT(used, 0);
  if (value != nullptr) *value = v;
  return at + static_cast<std::size_t>(used > 0 ? used : 1);
}

// The data streams of a document by container class, and its storage
// properties: the 240 bytes (or up to the owner field) from each storage
// property's head in the file.
struct Streams {
  std::map<std::string, Bytes> byName;
  std::vector<Bytes> storageProperties;
};

Streams ReadStreams(const std::string& path) {
  Streams s;
  std::ifstream file(path, std::ios::binary);
  const Bytes all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string head = std::string("\x11\0\0\0", 4) + "DASSAULT-SYSTEMES";
  const std::string owner = "\x36\x08";
  const std::string text(all.begin(), all.end());
  for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    if (at == 0) continue;
    std::size_t end = text.find("CATStorageProperty", at);
    end = end == std::string::npos ? std::string::npos : text.find(owner, end);
    if (end == std::string::npos || end - at > 400) continue;
    s.storageProperties.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at - 1),
                                     all.begin() + static_cast<std::ptrdiff_t>(std::min(end + 10, all.size())));
  }
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int k = 0; k < V5FileStreamCount(&c); ++k) {
      char name[kV5NameBufferSize] = {0};
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(k, name, &data, &c);
      if (n > 0) {
        Bytes bytes(data, data + n);
        s.byName[name] = bytes;
      }
      std::free(data);
    }
  }
  V5FileClose(&c);
  return s;
}

// The container classes the storage properties name.
std::set<std::string> NamedClasses(const Streams& s) {
  static const char* const kClasses[] = {"CATProdCont",    "CATPrtCont",           "CGMGeom",    "CATMFBRP",
                                         "CATSeeBodyCont", "CATBRepModeContainer", "CATStdCont", "CATCGRCont"};
  std::set<std::string> named;
  for (const Bytes& property : s.storageProperties) {
    const std::string text(property.begin(), property.end());
    for (const char* name : kClasses) {
      if (text.find(name) != std::string::npos) named.insert(name);
    }
  }
  return named;
}

class GeometryFactsTest : public test::SessionTest {
protected:
  std::string Write(int release, bool cube) {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    const std::string path = out.File((cube ? "cube-r" : "empty-r") + std::to_string(release) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)), 0);
    const int id = module->CreateV5File(const_cast<char*>(path.c_str()), false);
    if (cube) {
      EXPECT_GT(v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube").body, 0);
    }
    EXPECT_EQ(module->CloseV5File(id), 1);
    return path;
  }
};

TEST_F(GeometryFactsTest, StreamsAgreeWithTheSavedPartsOutsideTheirVaryingBytes) {
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  const auto facts = FactBlocks(samples + "/../../format-facts/constant-blocks-real-files.md");
  if (facts.empty()) GTEST_SKIP() << "no format facts beside the samples";
  // The bytes after the release tags that every saved part of the release holds.
  const std::map<int, Bytes> tagTails = {{9, {0x03, 0x00}}, {10, {0x0B, 0x00}}, {11, {0xB5, 0x77}},
                                         {15, {0x08, 0xB5, 0x75, 0xC1, 0x07, 0, 0, 0, 0, 0, 0, 0, 0}},
                                         {16, {0x08, 0xB5, 0x75, 0xC1, 0x0F, 0x2B, 0, 0, 0, 0, 0, 0, 0, 0, 0x01,
                                               0, 0, 0, 0, 0, 0, 0, 0}},
                                         {18, {0x08, 0xB5, 0x75, 0xC1, 0x0F, 0x2D, 0, 0, 0, 0, 0, 0, 0, 0, 0x01,
                                               0, 0, 0, 0, 0, 0, 0, 0}}};
  for (int r : {9, 10, 11, 15, 16, 18}) {
    for (bool cube : {false, true}) {
      SCOPED_TRACE(std::string(cube ? "cube" : "empty part") + " at release index " + std::to_string(r));
      const Streams s = ReadStreams(Write(r, cube));
      ASSERT_EQ(s.byName.count("CGMGeom"), 1u);
      ASSERT_EQ(s.byName.count("CATMFBRP"), 1u);

      // Geometry: 01, u32 L, the tag(s), the tag tail, from 13 u32 h, the count,
      // from 13 a zero byte, the id list, u16, the 5 or 3 bytes, the two lengths.
      const Bytes& g = s.byName.at("CGMGeom");
      std::size_t at = 5;
      for (int k = 0; k < (r >= 10 ? 2 : 1); ++k) at += 4 + U32(g, at);
      ExpectBlock(g, at, tagTails.at(r), "TagTail", r);
      at += tagTails.at(r).size();
      if (r >= 13) at += 4;
      at = SkipMasked(g, at);
      if (r >= 13) ++at;
      std::uint32_t ids = 0;
      at = SkipMasked(g, at, &ids);
      for (std::uint32_t k = 0; k < ids; ++k) at = SkipMasked(g, at);
      if (r >= 17) ++at;
      at += 2 + (r <= 9 ? 5 : 3);
      const std::uint32_t area = U32(g, at + 4);
      at += 8;
      const Bytes& model = facts.at({"ModelTemplate", r});
      ExpectBlock(g, at, model, "ModelTemplate", r);
      // The global block after the records: 0x80, the running number, the trailer.
      std::size_t trailer = SkipMasked(g, at + area + 1);
      ExpectBlock(g, trailer, facts.at({"Trailer", r}), "Trailer", r);

      // B-rep: version byte, 00 01, u32 W, u32 S, the scopes, u32 N, the nodes,
      // the closing records; the first three scopes and fifteen nodes the planes'.
      const Bytes& b = s.byName.at("CATMFBRP");
      std::size_t p = 11;
      const std::uint32_t scopes = U32(b, 7);
      ExpectBlock(b, p, facts.at({"BRepHead", r}), "BRepHead", r);
      for (std::uint32_t k = 0; k < scopes && p + 10 <= b.size(); ++k) p += 10 + U32(b, p + 6);
      const std::uint32_t nodes = U32(b, p);
      p += 4;
      ExpectBlock(b, p, facts.at({"BRepMiddle", r}), "BRepMiddle", r);
      for (std::uint32_t k = 0; k < nodes && p + 10 <= b.size(); ++k) p += 10 + U32(b, p + 6);
      const Bytes& closing = facts.at({"BRepClosing", r});
      EXPECT_EQ(b.size() - p, closing.size());
      ExpectBlock(b, p, closing, "BRepClosing", r);

      // The storage properties name the container classes CATIA's parts name
      // (CameraStartupContainer aside); the geometry and B-rep ones are the saved
      // parts' own bytes outside the container identifier.
      EXPECT_EQ(NamedClasses(s), (std::set<std::string>{"CATProdCont", "CATPrtCont", "CGMGeom", "CATMFBRP",
                                                        "CATSeeBodyCont", "CATBRepModeContainer", "CATStdCont",
                                                        "CATCGRCont"}));
      int matched = 0;
      for (const auto& [block, name] : {std::pair{"CGMGeom storage property", "CGMGeom"},
                                        std::pair{"BRepStorageProperty", "CATMFBRP"}}) {
        Bytes real = facts.at({block, r});
        for (const Bytes& property : s.storageProperties) {
          if (property.size() != real.size()) continue;
          Bytes masked = property;
          for (int i = 213; i <= 228; ++i) masked[static_cast<std::size_t>(i)] = real[static_cast<std::size_t>(i)];
          // Byte 0 is 4E or 4D in the saved parts of V5R20 and V5R21.
          if (r == 10 || r == 11) masked[0] = real[0];
          if (masked == real) ++matched;
        }
        (void)name;
      }
      EXPECT_EQ(matched, 2);
    }
  }
}

}  // namespace

// The header stream of every saved part (V5R20 and V5-6R2018) is ours outside the
// words that count the document's index units and records (offsets 12-19 and 28-35).
TEST_F(GeometryFactsTest, HeaderStreamIsTheSavedPartsOutsideItsCounts) {
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  for (const char* saved : test::kSavedParts) {
    const int r = std::string(saved).rfind("Roger_", 0) == 0 ? 10 : 18;
    SCOPED_TRACE(std::string(saved) + " against ours at release index " + std::to_string(r));
    const Streams real = ReadStreams(samples + "/" + saved);
    for (bool cube : {false, true}) {
      const Streams ours = ReadStreams(Write(r, cube));
      ASSERT_EQ(real.byName.count("GesToler"), 1u);
      ASSERT_EQ(ours.byName.count("GesToler"), 1u);
      const Bytes& a = real.byName.at("GesToler");
      const Bytes& b = ours.byName.at("GesToler");
      ASSERT_EQ(a.size(), b.size());
      int differing = 0;
      for (std::size_t i = 0; i < a.size(); ++i) {
        const bool count = (i >= 12 && i < 20) || (i >= 28 && i < 36);
        if (!count && a[i] != b[i] && ++differing <= 5) ADD_FAILURE() << "byte " << i;
      }
      EXPECT_EQ(differing, 0);
    }
  }
}
