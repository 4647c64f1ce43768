// Tag-103 bodies and their encodings over hand-built streams: index widths,
// 'P' and 'Q' faces by release, edges, the scan after a record, vertex modes,
// short-pair, packed and section normals, texture coordinates and indices
// beyond the vertex count.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CgrRepFixture.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5CgrPrimitivesInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

using cgrtest::Body;
using cgrtest::BodyBytes;
using cgrtest::Bytes;
using cgrtest::Face;
using cgrtest::LargeArray;
using cgrtest::Rec;
using cgrtest::RepDoc;

std::vector<float> Grid(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) {
    v.push_back(static_cast<float>(i));
    v.push_back(static_cast<float>(i) * 0.5f);
    v.push_back(-1.25f);
  }
  return v;
}

// Packed normals of n normals all (0, 0, 1): code 10 in both halves.
Bytes PackedUp(int n) {
  Rec r;
  r.Compact(0);
  for (int i = 0; i < (n + 1) / 2; ++i) r.B(0xAA);
  return r.b;
}

CC5SurfacicRepInside* RootBody(RepDoc& d) {
  CC5Rep* r = d.cgr->GetRootRep();
  return r != nullptr && r->GetRepType() == kCgrSurfacicRep ? static_cast<CC5SurfacicRepInside*>(r) : nullptr;
}

// A stream that holds only the given bytes, for the encoders.
struct Raw {
  RepDoc d;
  Raw(const Bytes& b, int release, int variant = 0) : d(b, release, variant) {}
  template <typename F>
  std::string Try(F f) {
    try {
      f();
    } catch (CC5Exception* x) {
      std::string m = x->message;
      delete x;
      return m;
    }
    return "";
  }
};

}  // namespace

// The index width by vertex count: 1 up to 255, 2 up to 65535, 3 above;
// indices are big-endian in the stream.
TEST(CgrPartBody, IndexWidthsAndFaces) {
  const struct {
    int vertices;
    int width;
  } rows[] = {{3, 1}, {255, 1}, {256, 2}, {300, 2}, {65535, 2}, {65536, 3}};
  for (const auto& row : rows) {
    for (int release : {10, 11, 12, 13, 19}) {
      SCOPED_TRACE(row.vertices * 100 + release);
      Body g;
      g.release = release;
      g.vertices = Grid(row.vertices);
      g.normalFloats = 3 * 3;
      if (release <= 11) {
        Rec n;
        for (int i = 0; i < 3; ++i) n.LE16(0).LE16(0);
        n.B(0x05);  // signs of normals 0 and 2
        g.normalBlock = n.b;
      } else {
        g.normalBlock = PackedUp(3);
      }
      const auto last = static_cast<std::uint32_t>(row.vertices - 1);
      Face f;
      f.width = row.width;
      f.triangles = {0, 1, last, last, 1, 0};
      f.stripLengths = {4};
      f.strips = {0, 1, 2, last};
      f.fanLengths = {3};
      f.fans = {last, 0, 1};
      Face q = f;
      q.start = 'Q';
      q.id = 101;
      g.faces = {f, q};
      RepDoc d(BodyBytes(g), release);
      ASSERT_EQ(d.Parse(), "");
      CC5SurfacicRepInside* rep = RootBody(d);
      ASSERT_NE(rep, nullptr);
      EXPECT_EQ(rep->IsPartBody(), 1);
      EXPECT_EQ(rep->GetIndexWidth(), row.width);
      EXPECT_EQ(rep->GetVertexCount(), row.vertices);
      float* v = nullptr;
      const int lastIndex = row.vertices - 1;
      ASSERT_EQ(rep->GetVertex(&lastIndex, &v), 1);
      EXPECT_EQ(v[0], static_cast<float>(lastIndex));
      EXPECT_EQ(v[2], -1.25f);
      ASSERT_EQ(rep->GetNormalCount(), 3);
      float* n0 = nullptr;
      float* n1 = nullptr;
      const int zero = 0, one = 1;
      ASSERT_EQ(rep->GetNormal(&zero, &n0), 1);
      ASSERT_EQ(rep->GetNormal(&one, &n1), 1);
      EXPECT_EQ(n0[2], release <= 11 ? -1.0f : 1.0f);
      EXPECT_EQ(n1[2], 1.0f);
      ASSERT_EQ(rep->GetFaceCount(), 2);
      for (int k = 0; k < 2; ++k) {
        CC5FaceTess* face = rep->GetFace(k);
        EXPECT_EQ(face->GetFaceId(), 100 + k);
        EXPECT_EQ(face->GetTriangleCount(), 2);
        EXPECT_EQ(face->GetTriangleIndex(2), lastIndex);
        EXPECT_EQ(face->GetTriangleIndex(5), 0);
        EXPECT_EQ(face->GetStripCount(), 1);
        EXPECT_EQ(face->GetStripLength(0), 4);
        EXPECT_EQ(face->GetStripIndex(3), lastIndex);
        EXPECT_EQ(face->GetFanLength(0), 3);
        EXPECT_EQ(face->GetFanIndex(0), lastIndex);
        EXPECT_EQ(face->GetBoundingScalar(), 9.0f);
        EXPECT_EQ(face->GetBoundingVectorB()[0], 3.0f);
        int* colour = face->GetColor();
        EXPECT_EQ(colour[0], 0x10);
        EXPECT_EQ(colour[2], 0x30);
      }
      EXPECT_EQ(rep->GetFace(0)->HasFaceNormal(), 0);
      ASSERT_EQ(rep->GetFace(1)->HasFaceNormal(), 1);
      EXPECT_EQ(rep->GetFace(1)->GetFaceNormal()[2], 1.0f);
      const auto& faces = d.cgr->GetRepTables().faceAttributes;
      ASSERT_EQ(faces.count(101), 1u);
      EXPECT_EQ(faces.find(101)->second.elementId, 7);
      EXPECT_EQ(faces.find(101)->second.attributes.GetColorWord(), 0x10203080u);
    }
  }
}

// A 300-vertex body: every triangle index is two big-endian bytes.
TEST(CgrPartBody, ThreeHundredVerticesTakeTwoByteIndices) {
  Body g;
  g.vertices = Grid(300);
  Face f;
  f.width = 2;
  f.triangles = {0x0102, 0x0001, 0x012B};
  g.faces = {f};
  const Bytes bytes = BodyBytes(g);
  const Bytes tail = cgrtest::FaceBytes(f);
  // Find the face and check its index bytes as laid out.
  const std::size_t at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end()) - bytes.begin();
  ASSERT_LT(at, bytes.size());
  const std::size_t indices = at + 1 + 4 + 2 + 40 + 5 + 2;
  EXPECT_EQ(bytes[indices], 0x01);
  EXPECT_EQ(bytes[indices + 1], 0x02);
  EXPECT_EQ(bytes[indices + 5], 0x2B);
  RepDoc d(bytes, 13);
  ASSERT_EQ(d.Parse(), "");
  ASSERT_NE(RootBody(d), nullptr);
  CC5FaceTess* face = RootBody(d)->GetFace(0);
  EXPECT_EQ(face->GetTriangleIndex(0), 0x0102);
  EXPECT_EQ(face->GetTriangleIndex(2), 0x012B);
}

// A stray byte before a face's start byte: skipped from release 12, the face
// error in release 11; an edge without 'R' is the edge error.
TEST(CgrPartBody, StartBytes) {
  for (int release : {10, 11, 12, 13}) {
    Body g;
    g.release = release;
    g.vertices = Grid(3);
    Face f;
    f.triangles = {0, 1, 2};
    g.faces = {f};
    g.strayBeforeFace = test::B({0x33});
    RepDoc d(BodyBytes(g), release);
    EXPECT_EQ(d.Parse(), release <= 11 ? kCgrInvalidFaceStart : "") << release;
    if (release <= 11) {
      EXPECT_STREQ(d.Stream()->GetStatusText(), kCgrInvalidStart);
      EXPECT_EQ(d.cgr->GetRootRep(), nullptr);
      EXPECT_EQ(d.cgr->GetStatus(), -1);
    } else {
      ASSERT_NE(RootBody(d), nullptr);
      EXPECT_EQ(RootBody(d)->GetFaceCount(), 1);
    }
  }
  Body g;
  g.vertices = Grid(3);
  Face f;
  f.triangles = {0, 1, 2};
  g.faces = {f};
  for (int kind : {0, 1, 2}) {
    g.edgeKind = kind;
    cgrtest::Edge e;
    e.points = {1, 2, 3, 4, 5, 6};
    g.edges = {e, e};
    RepDoc d(BodyBytes(g), 13);
    ASSERT_EQ(d.Parse(), "") << kind;
    CC5SurfacicRepInside* rep = RootBody(d);
    ASSERT_NE(rep, nullptr);
    ASSERT_EQ(rep->GetEdgeCount(), 2);
    int* indices = nullptr;
    ASSERT_TRUE(rep->GetEdge(1)->GetPointIndices(&indices));
    // Edge points continue the vertex numbering.
    EXPECT_EQ(indices[0], 5);
    EXPECT_EQ(indices[1], 6);
    int total = 0;
    rep->GetTotalVertexCount(&total);
    EXPECT_EQ(total, 7);
    EXPECT_EQ(rep->GetEdge(0)->GetEdgeId(), 300);
    EXPECT_EQ(d.cgr->GetRepTables().faceAttributes.count(300), kind == 1 ? 0u : 2u);
  }
  Bytes bad = BodyBytes(g);
  g.edges[0].id = 0x7777;
  const Bytes edge = cgrtest::EdgeBytes(g.edges[0], g.edgeKind);
  Bytes withBad = BodyBytes(g);
  const auto at = std::search(withBad.begin(), withBad.end(), edge.begin(), edge.end());
  ASSERT_NE(at, withBad.end());
  *at = 'S';
  RepDoc d(withBad, 13);
  EXPECT_EQ(d.Parse(), kCgrInvalidEdgeStart);
  EXPECT_STREQ(d.Stream()->GetStatusText(), kCgrInvalidStart);
}

// Without the lead byte the byte is read again as the next tag; after a
// record the scan stops at a byte of the scan set, and skips other tags.
TEST(CgrPartBody, LeadByteAndScan) {
  {
    cgrtest::Bag bag;
    bag.childCount = 2;
    bag.children = test::B({103});
    const Bytes inner = cgrtest::BagBytes(cgrtest::Bag{});
    bag.children.insert(bag.children.end(), inner.begin(), inner.end());
    RepDoc d(cgrtest::BagBytes(bag), 13);
    ASSERT_EQ(d.Parse(), "");
    auto* root = static_cast<CC5RepCollectionInside*>(d.cgr->GetRootRep());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 1);
    int i = 0;
    CC5Rep* child = nullptr;
    root->GetChild(&i, &child);
    EXPECT_EQ(child->GetRepType(), kCgrCollectionRep);
  }
  Body g;
  g.vertices = Grid(3);
  Face f;
  f.triangles = {0, 1, 2};
  g.faces = {f};
  for (const Bytes& after : {test::B({0x93, 0x01, 0x05, 0x62}), test::B({0x62})}) {
    cgrtest::Bag bag;
    bag.childCount = 2;
    g.after = after;
    bag.children = BodyBytes(g);
    cgrtest::Bag inner;
    const Bytes innerBytes = cgrtest::BagBytes(inner);
    bag.children.insert(bag.children.end(), innerBytes.begin() + 1, innerBytes.end());
    RepDoc d(cgrtest::BagBytes(bag), 13);
    ASSERT_EQ(d.Parse(), "");
    auto* root = static_cast<CC5RepCollectionInside*>(d.cgr->GetRootRep());
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  }
}

// A reference right after a body (an instance of it) is taken by the scan
// where the body's size word ends the record; a 1 inside the record's
// unread bytes is passed over, and without the size word the scan passes the
// reference as before.
TEST(CgrPartBody, ScanTakesAReferenceAtTheRecordsEnd) {
  Body g;
  g.vertices = Grid(3);
  Face f;
  f.triangles = {0, 1, 2};
  g.faces = {f};
  g.tail = test::B({0x00, 0x01, 0x43, 0x10, 0x24, 0x04, 0xFF, 0x01, 0x00});
  for (const bool sized : {true, false}) {
    SCOPED_TRACE(sized);
    g.sized = sized;
    cgrtest::Bag bag;
    bag.childCount = 2;
    bag.children = test::B({0x01, 0x05});  // defines id 5: the body
    const Bytes body = BodyBytes(g);
    bag.children.insert(bag.children.end(), body.begin(), body.end());
    const Bytes instance = test::B({0x01, 0x05, 0x00});
    bag.children.insert(bag.children.end(), instance.begin(), instance.end());
    cgrtest::Bag inner;
    const Bytes innerBytes = cgrtest::BagBytes(inner);
    bag.children.insert(bag.children.end(), innerBytes.begin(), innerBytes.end());
    RepDoc d(cgrtest::BagBytes(bag), 13);
    ASSERT_EQ(d.Parse(), "");
    auto* root = static_cast<CC5RepCollectionInside*>(d.cgr->GetRootRep());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 2);
    int zero = 0, one = 1;
    CC5Rep* first = nullptr;
    CC5Rep* second = nullptr;
    root->GetChild(&zero, &first);
    root->GetChild(&one, &second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetRepType(), kCgrSurfacicRep);
    // Without the size word the scan stops at the inner bag's tag instead.
    EXPECT_EQ(second->GetRepType(), sized ? kCgrInstanceRep : kCgrCollectionRep);
  }
}

// Face indices beyond the vertex count are the record's numbered error.
TEST(CgrPartBody, IndicesBeyondTheVertexCount) {
  const struct {
    int part;  // 0 triangles, 1 strips, 2 fans
    const char* error;
  } rows[] = {{0, "Error while parsing CGR Container-36"},
              {1, "Error while parsing CGR Container-38"},
              {2, "Error while parsing CGR Container-40"}};
  for (const auto& row : rows) {
    Body g;
    g.vertices = Grid(3);
    Face f;
    if (row.part == 0) f.triangles = {0, 1, 3};
    if (row.part == 1) f.stripLengths = {3}, f.strips = {0, 200, 1};
    if (row.part == 2) f.fanLengths = {3}, f.fans = {2, 1, 3};
    g.faces = {f};
    RepDoc d(BodyBytes(g), 13);
    EXPECT_EQ(d.Parse(), row.error);
    EXPECT_EQ(d.cgr->GetRootRep(), nullptr);
    EXPECT_EQ(d.cgr->GetStatus(), -1);
  }
}

// Vertex blocks: mode 1 plain, mode 0 with 2-bit codes and the ignored value
// (an int below release 14, a compact from 14), any other mode an error.
TEST(CgrPartBody, VertexModes) {
  for (int release : {13, 14}) {
    Rec r;
    // Five vertices, codes 0, 1, 2, 3 | 2: two code bytes.
    r.B(0x00 | (1 << 2) | (2 << 4) | (3 << 6)).B(0x02);
    if (release < 14) {
      r.I(77);
    } else {
      r.Compact(77);
    }
    r.F(1).F(2).F(3);  // vertex 0
    r.F(9);            // vertex 2: z
    r.F(7).F(8);       // vertex 3: y, z
    r.F(6);            // vertex 4: z
    r.B(0xEE);
    Raw raw(r.b, release);
    float* v = nullptr;
    ASSERT_EQ(raw.Try([&] { v = raw.d.cgr->ReadVertices(0, 5); }), "");
    CC5LargeArrayPtr<float> own(v);
    const float expected[] = {1, 2, 3, 1, 2, 3, 1, 2, 9, 1, 7, 8, 1, 7, 6};
    for (int k = 0; k < 15; ++k) EXPECT_EQ(v[k], expected[k]) << release << " " << k;
    EXPECT_EQ(raw.d.Stream()->GetOffset(), raw.d.End() - 1);
    EXPECT_STREQ(raw.d.Stream()->GetStatusText(), kCgrVertexContext);
  }
  Raw none(test::B({1}), 13);
  EXPECT_EQ(none.d.cgr->ReadVertices(0, 0), nullptr);
  EXPECT_EQ(none.d.Stream()->GetOffset(), none.d.Start());
  for (int mode : {2, 255}) {
    Raw raw(Bytes(64, 0), 13);
    EXPECT_EQ(raw.Try([&] { CC5FreeLarge(raw.d.cgr->ReadVertices(mode, 3)); }), kCgrParsingMessage);
  }
  // Counts beyond the bytes left fail before anything is allocated.
  for (int count : {0x7FFFFFFF, 0x40000000, 1000}) {
    Raw raw(Bytes(64, 0), 13);
    EXPECT_EQ(raw.Try([&] { CC5FreeLarge(raw.d.cgr->ReadVertices(1, count)); }), kCgrOverflowMessage);
    Raw codes(Bytes(64, 0), 13);
    EXPECT_EQ(codes.Try([&] { CC5FreeLarge(codes.d.cgr->ReadVertices(0, count)); }), kCgrOverflowMessage);
  }
}

// Short-pair normals: x, y from the shorts, z from the rest and a sign bit.
TEST(CgrPartBody, ShortPairNormals) {
  Rec r;
  r.LE16(32767).LE16(0).LE16(30000).LE16(30000).LE16(0).LE16(0).B(0x05);
  Raw raw(r.b, 11);
  float* n = nullptr;
  ASSERT_EQ(raw.Try([&] { n = raw.d.cgr->ReadNormals(3); }), "");
  CC5LargeArrayPtr<float> own(n);
  EXPECT_EQ(n[0], 1.0f);
  EXPECT_EQ(n[1], 0.0f);
  EXPECT_EQ(n[2], 0.0f);
  EXPECT_TRUE(std::signbit(n[2]));
  EXPECT_EQ(n[5], 0.0f);  // q above 1
  EXPECT_FALSE(std::signbit(n[5]));
  EXPECT_EQ(n[8], -1.0f);
  // The compact-header variant: three shorts each.
  Rec c;
  c.LE16(0).LE16(-32767).LE16(0);
  Raw compact(c.b, 10, 56);
  float* m = nullptr;
  ASSERT_EQ(compact.Try([&] { m = compact.d.cgr->ReadNormals(1); }), "");
  CC5LargeArrayPtr<float> own2(m);
  EXPECT_EQ(m[1], -1.0f);
}

// Packed normals: the code table, codes 12 to 15, odd counts, and the pool
// running short (an error for part bodies, no normals for sections).
TEST(CgrPartBody, PackedNormals) {
  auto decode = [](Bytes stream, int count, bool section, std::string* error) {
    Raw raw(stream, 13);
    float* n = nullptr;
    *error = raw.Try([&] { n = section ? raw.d.cgr->ReadSectionNormals(count) : raw.d.cgr->ReadPackedNormals(count); });
    std::vector<float> out;
    if (n != nullptr) out.assign(n, n + 3 * count);
    CC5FreeLarge(n);
    return out;
  };
  std::string e;
  EXPECT_EQ(decode(test::B({0, 0x6A}), 2, false, &e), (std::vector<float>{0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(decode(test::B({2, 0, 0, 0, 0, 0xC4}), 2, false, &e), (std::vector<float>{0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(decode(test::B({0, 0x0C}), 1, false, &e), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(decode(test::B({0, 0x97}), 1, false, &e), (std::vector<float>{-1, 0, 0}));
  // Every axis code, two per byte.
  EXPECT_EQ(decode(test::B({0, 0x76, 0x98, 0xBA}), 6, false, &e),
            (std::vector<float>{1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1}));
  // Codes 0 to 5 with a = 0, b = 32767 (r = 0).
  {
    Rec r;
    r.Compact(12);
    for (int i = 0; i < 6; ++i) r.LE16(0).LE16(32767);
    r.B(0x10).B(0x32).B(0x54);
    EXPECT_EQ(decode(r.b, 6, false, &e), (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0}));
  }
  // Three pool values and codes 0, 0: the second finds one value left.
  const Bytes shortPool = test::B({3, 0, 0, 0, 0, 0, 0, 0x00});
  EXPECT_TRUE(decode(shortPool, 2, false, &e).empty());
  EXPECT_EQ(e, kCgrNormalError);
  EXPECT_TRUE(decode(shortPool, 2, true, &e).empty());
  EXPECT_EQ(e, "");
  // Count 0: packed reads nothing, section reads its pool.
  Raw zero(test::B({2, 1, 0, 2, 0}), 13);
  EXPECT_EQ(zero.d.cgr->ReadPackedNormals(0), nullptr);
  EXPECT_EQ(zero.d.Stream()->GetOffset(), zero.d.Start());
  EXPECT_EQ(zero.d.cgr->ReadSectionNormals(0), nullptr);
  EXPECT_EQ(zero.d.Stream()->GetOffset(), zero.d.Start() + 5);
}

// Texture coordinates: d floats per vertex for d = 1 to 3, nothing else.
TEST(CgrPartBody, TextureCoordinates) {
  Rec r;
  for (int i = 0; i < 6; ++i) r.F(static_cast<float>(i));
  Raw raw(r.b, 13);
  CC5PartInside owner;
  CC5SurfacicRepInside rep(&owner);
  rep.SetVertices(3, LargeArray<float>({0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(raw.d.cgr->ReadTextureCoordinates(&rep, 2), 1);
  std::uint8_t dim = 0;
  float** coordinates = nullptr;
  ASSERT_TRUE(rep.GetTextureCoordinates(&dim, &coordinates));
  EXPECT_EQ(dim, 2);
  EXPECT_EQ(coordinates[2][1], 5.0f);
  EXPECT_EQ(raw.d.Stream()->GetOffset(), raw.d.Start() + 24);
  EXPECT_EQ(raw.d.cgr->ReadTextureCoordinates(&rep, 4), 1);
  EXPECT_FALSE(rep.GetTextureCoordinates(&dim, &coordinates));
  EXPECT_EQ(raw.d.Stream()->GetOffset(), raw.d.Start() + 24);
}

// The compact-header variant (release 10, header byte 56): no element id,
// layer or mode byte, no vertex mode, normals of three shorts, faces without
// id and length, and the index width compares three times the vertex count.
TEST(CgrPartBody, CompactHeaderBody) {
  for (int vertices : {80, 100}) {
    Rec r;
    r.B(103).B(0xFF).I(0).I(0);
    r.I(0xFD040400u).I(255).LE16(0).F(1).F(0).F(0).F(0).F(0).B(0);  // header, no material
    r.Compact(static_cast<std::uint32_t>(3 * vertices)).Compact(1).B(0).Z(4);
    for (int i = 0; i < 3 * vertices; ++i) r.F(static_cast<float>(i));
    r.B(0).Compact(3).LE16(0).LE16(32767).LE16(0);  // no texture; one normal
    const int width = 3 * vertices > 255 ? 2 : 1;
    r.B('P').B(0);
    for (int k = 0; k < 10; ++k) r.F(0);
    r.Compact(0).Compact(0).Compact(1).Compact(0).Compact(0).B(0);
    for (int v : {0, 1, vertices - 1}) cgrtest::Index(r, static_cast<std::uint32_t>(v), width);
    r.B(0).I(0x200404FFu).I(0x11223344u);
    r.I(0).I(0).B(0);   // two ints, no per-vertex block
    r.Compact(0);       // polylines
    r.B(1).Compact(0);  // edge kind, edges
    r.Compact(0);       // step 8
    r.B(0);             // the compact-header end byte
    RepDoc d(r.b, 10, 56);
    ASSERT_TRUE(d.cgr->IsCompactHeaderVariant());
    ASSERT_EQ(d.Parse(), "") << vertices;
    CC5SurfacicRepInside* rep = RootBody(d);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetElementId(), 0);
    EXPECT_EQ(rep->GetIndexWidth(), width) << vertices;
    EXPECT_EQ(rep->GetVertexCount(), vertices);
    float* n = nullptr;
    const int zero = 0;
    ASSERT_EQ(rep->GetNormal(&zero, &n), 1);
    EXPECT_EQ(n[1], 1.0f);
    ASSERT_EQ(rep->GetFaceCount(), 1);
    EXPECT_EQ(rep->GetFace(0)->GetFaceId(), 0);
    EXPECT_EQ(rep->GetFace(0)->GetTriangleIndex(2), vertices - 1);
    EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  }
}

// The detail-skip flag: no face attribute entries and no point lists.
TEST(CgrPartBody, DetailSkipReadsNoPointLists) {
  Body g;
  g.vertices = Grid(3);
  Face f;
  f.triangles = {0, 1, 2};
  g.faces = {f};
  Bytes full = BodyBytes(g);
  // With the flag the record ends before step 12: take out its count, P1, the
  // two bytes, P2 and P3 (six bytes of zeros before the trailer's two).
  Bytes skipped(full.begin(), full.end() - 9);
  skipped.insert(skipped.end(), full.end() - 3, full.end());
  RepDoc d(skipped, 13, 0, 1);
  ASSERT_EQ(d.Parse(), "");
  ASSERT_NE(RootBody(d), nullptr);
  EXPECT_TRUE(d.cgr->GetRepTables().faceAttributes.empty());
  EXPECT_EQ(d.Stream()->GetOffset(), d.End());
}
