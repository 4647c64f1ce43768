// Damaged main streams: the step's fixtures cut at every length and with
// every 4-byte field (and every byte) replaced by 0, -1, 0x7FFFFFFF and
// 0xFFFFFFFF give a specified failure or a partial tree, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CgrRepFixture.h"
#include "reader/cgr/C5RepInside.h"

namespace {

using cgrtest::Bag;
using cgrtest::BagBytes;
using cgrtest::Body;
using cgrtest::BodyBytes;
using cgrtest::Bytes;
using cgrtest::Face;
using cgrtest::Rec;
using cgrtest::RepDoc;

// The empty string belongs to the set because Parse returns it when nothing was thrown, which
// damage can still allow. A new failure message in the parser has to be added here.
const std::set<std::string>& Known() {
  static const std::set<std::string> k = {"",
                                          kCgrOverflowMessage,
                                          kCgrParsingMessage,
                                          kCgrContainerError,
                                          kCgrInvalidFaceStart,
                                          kCgrInvalidEdgeStart,
                                          kCgrNormalError,
                                          "Error while parsing CGR Container-36",
                                          "Error while parsing CGR Container-38",
                                          "Error while parsing CGR Container-40"};
  return k;
}

Bytes Cat(const Bytes& a, const Bytes& b) {
  Bytes c = a;
  c.insert(c.end(), b.begin(), b.end());
  return c;
}

// A tree of the step's records for the release.
Bytes Fixture(int release) {
  Body body;
  body.release = release;
  // Five vertices, counted in the record as 15 floats; the face indices below run from 0 to 4, so
  // each names an existing vertex.
  for (int i = 0; i < 5; ++i) body.vertices.insert(body.vertices.end(), {1.0f * i, 2.0f, 3.0f});
  body.normalFloats = 6;
  // The same count of six normal floats goes with a nine-byte block up to release 11 and a
  // six-byte block after it.
  if (release <= 11) {
    body.normalBlock = test::B({0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 1});
  } else {
    body.normalBlock = test::B({2, 0, 0, 0, 0, 0x6A});
  }
  Face f;
  f.triangles = {0, 1, 2};
  f.stripLengths = {3};
  f.strips = {2, 3, 4};
  f.fanLengths = {3};
  f.fans = {4, 0, 1};
  Face q = f;
  q.start = 'Q';
  body.faces = {f, q};
  cgrtest::Edge e;
  e.points = {0, 0, 0, 1, 1, 1};
  // Kind 0 makes EdgeBytes append flags and colour to the edge; the default kind 1 leaves them
  // out.
  body.edgeKind = 0;
  body.edges = {e};
  Rec attributes;
  // L counts from its own first byte at offset 2, so 93 gives a record of 95 bytes, tag included.
  attributes.B(116).B(0xFF).I(93).Z(4).I(1).I(2).Z(22).I(5).Z(51);
  Bag inner;
  inner.release = release;
  inner.tag = 147;
  inner.childCount = 2;
  inner.children = Cat(attributes.b, test::B({1, 3}));
  Bag root;
  root.release = release;
  root.childCount = 4;
  // Order matters: the reference to 3 stands before the body, so the body defines that id, and the
  // inner bag's later reference finds it known and becomes an instance.
  root.children = Cat(Cat(test::B({1, 3}), BodyBytes(body)), Cat(BagBytes(inner), test::B({97, 0xFF, 4, 0, 0, 0, 9})));
  return BagBytes(root);
}

}  // namespace

TEST(CgrRepTreeMalformed, FixturesParseWhole) {
  for (int release : {10, 11, 12, 13, 14, 19}) {
    RepDoc d(Fixture(release), release);
    // The damage test accepts any known message, so a fixture that never parsed would pass there;
    // this check rules that out.
    ASSERT_EQ(d.Parse(), "") << release;
    auto* root = static_cast<CC5RepCollectionInside*>(d.cgr->GetRootRep());
    ASSERT_NE(root, nullptr);
    // The body (defining id 3), the inner bag (an instance of 3 inside).
    EXPECT_EQ(root->GetChildCount(), 2) << release;
  }
}

TEST(CgrRepTreeMalformed, CutAndDamaged) {
  for (int release : {11, 13, 19}) {
    const Bytes good = Fixture(release);
    // Runs from the empty stream to the whole one. The document is built around the bytes already
    // cut.
    for (std::size_t n = 0; n <= good.size(); ++n) {
      RepDoc d(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), release);
      const std::string error = d.Parse();
      EXPECT_TRUE(Known().count(error)) << release << " cut " << n << ": " << error;
    }
    const std::uint32_t values[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u};
    // Steps by one byte, so fields at unaligned offsets are hit too.
    for (std::size_t at = 0; at + 4 <= good.size(); ++at) {
      for (std::uint32_t v : values) {
        Bytes bad = good;
        std::memcpy(&bad[at], &v, 4);
        RepDoc d(bad, release);
        const std::string error = d.Parse();
        EXPECT_TRUE(Known().count(error)) << release << " at " << at << ": " << error;
      }
      // 0xFF also turns a one-byte compact into the five-byte form, which shifts everything read
      // after it.
      for (int byte : {0, 0xFF}) {
        Bytes bad = good;
        bad[at] = static_cast<std::uint8_t>(byte);
        RepDoc d(bad, release);
        const std::string error = d.Parse();
        EXPECT_TRUE(Known().count(error)) << release << " byte at " << at << ": " << error;
      }
    }
  }
}
