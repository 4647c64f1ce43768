// Faces and bodies outside the general rep tree: the full-index face, the
// release-7 body and rep, curved-pipe segments and their tessellation, the
// bounding and release-7 rep records, and compact face data by width and
// release.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CgrRepFixture.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5CgrTessellationInside.h"

namespace {

using cgrtest::Bytes;
using cgrtest::Rec;
using cgrtest::RepDoc;

// Returns the message of a thrown CC5Exception, or "" when f finishes. The exception arrives as a
// pointer, so its text is copied before it is deleted.
std::string Try(const std::function<void()>& f) {
  try {
    f();
  } catch (CC5Exception* x) {
    std::string m = x->message;
    delete x;
    return m;
  }
  return "";
}

// Picks the index list by number: 0 triangles, 1 strips, anything else fans. An index past the end
// reads as -1, so asking for too many entries shows up as -1 values in the comparison.
std::vector<int> Indices(const CC5FaceTess& f, int which, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i)
    v.push_back(which == 0 ? f.GetTriangleIndex(i) : which == 1 ? f.GetStripIndex(i) : f.GetFanIndex(i));
  return v;
}

}  // namespace

TEST(CgrTessellation, FaceDefaultsAndQueries) {
  CC5CgrFaceInside face;
  EXPECT_EQ(face.GetFaceId(), -1);
  EXPECT_EQ(face.GetTriangleCount(), 0);
  EXPECT_EQ(face.GetBoundingVectorA(), nullptr);
  EXPECT_EQ(face.GetFaceNormal(), nullptr);
  EXPECT_EQ(face.GetBoundingScalar(), 0.0f);
  EXPECT_EQ(face.GetTransparency(), 0);
  EXPECT_EQ(std::vector<int>(face.GetColor(), face.GetColor() + 3), (std::vector<int>{0, 0, 0}));
  // Out-of-range queries answer -1 rather than failing, below zero as well as past the end, and
  // also while the list is still empty.
  EXPECT_EQ(face.GetTriangleIndex(-1), -1);
  EXPECT_EQ(face.GetTriangleIndex(0), -1);
  EXPECT_EQ(face.GetStripLength(0), -1);
  face.AppendTriangleIndex(4);
  EXPECT_EQ(face.GetTriangleIndex(0), 4);
  EXPECT_EQ(face.GetTriangleIndex(1), -1);
  face.SetStripCount(2);
  for (std::uint32_t l : {3u, 4u}) face.AppendStripLength(l);
  for (std::uint32_t i = 0; i < 7; ++i) face.AppendStripIndex(i);
  EXPECT_EQ(face.GetStripCount(), 2);
  // This is the sum of the strip lengths, 3 + 4 = 7, and not the number of length entries, which
  // is 2. Loops over strip indices depend on that.
  EXPECT_EQ(face.GetStripLengthCount(), 7);
  const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  face.SetBoundingVectorA(a);
  // The second set must write into the same storage, so a pointer fetched earlier stays valid and
  // shows the new values. Setting null changes nothing: the last value is still the 6 from b.
  float* first = face.GetBoundingVectorA();
  face.SetBoundingVectorA(b);
  EXPECT_EQ(face.GetBoundingVectorA(), first);
  face.SetBoundingVectorA(nullptr);
  EXPECT_EQ(first[2], 6.0f);
  // The word holds red, green, blue and opacity from the high byte down: 0x0A, 0x14, 0x1E are 10,
  // 20, 30, and 0x80 gives a transparency of 255 - 128 = 127.
  face.SetAttributes(CC5GraphicAttributeSet(0, 0x0A141E80u));
  EXPECT_EQ(std::vector<int>(face.GetColor(), face.GetColor() + 3), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(face.GetTransparency(), 127);
  // Filled with 5 first, to show that the call writes zeros even though it reports 0.
  int colour[3] = {5, 5, 5};
  EXPECT_EQ(face.GetFeatureColor(colour), 0);
  EXPECT_EQ(colour[0], 0);
  EXPECT_EQ(face.HasOwnVertices(), 0);
}

TEST(CgrTessellation, Release7BodyAndRep) {
  CC5CgrBodyInside body;
  EXPECT_EQ(body.GetVertexCount(), 0);
  EXPECT_EQ(body.IsOpenBody(), -1);
  EXPECT_EQ(std::vector<int>(body.GetColor(), body.GetColor() + 3), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(body.HasColor(), 0);
  float m[16];
  body.GetMatrix(m);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[1], 0.0f);
  EXPECT_EQ(m[15], 1.0f);
  EXPECT_EQ(body.GetVertex(0), nullptr);
  EXPECT_EQ(body.GetVertex(-1), nullptr);
  EXPECT_EQ(body.GetElementId(), 0);
  EXPECT_EQ(body.GetBoundingSphere(), nullptr);
  EXPECT_EQ(body.GetMaterial(), nullptr);
  // Starts at 9 so that the 0 below proves the failing call resets its output.
  int t = 9;
  EXPECT_FALSE(body.GetTransparency(&t));
  EXPECT_EQ(t, 0);
  EXPECT_EQ(body.SetCgrRep(nullptr), -1);
  // The dimension is kept even though there are no coordinates: the getter then returns false but
  // still reports 2.
  body.SetTextureCoordinates(2, nullptr);
  std::uint8_t dim = 0;
  float** coords = nullptr;
  EXPECT_FALSE(body.GetTextureCoordinates(&dim, &coords));
  EXPECT_EQ(dim, 2);

  // Materials through the rep chain: mode 2 wins at once, else the last mode 1.
  CC5PartInside owner;
  // The rep is handed to the body by SetCgrRep and not deleted here; its parent stays a local
  // object.
  auto* rep = new CC5CgrRepInside;
  CC5CgrRepInside parent;
  EXPECT_EQ(rep->GetElementId(), -1);
  EXPECT_EQ(rep->GetAttributeColor(), 255u);
  EXPECT_EQ(rep->SetBoundingSphere(nullptr), -1);
  rep->SetParent(&parent);
  ASSERT_EQ(body.SetCgrRep(rep), 1);
  EXPECT_EQ(body.GetMaterial(), nullptr);
  rep->SetFlags(0x1000);
  // The low byte of the attribute word is the opacity: 0x80 is 128, so GetTransparency now
  // succeeds with 255 - 128 = 127.
  rep->SetAttributeWords(CC5GraphicAttributeSet(0, 0x0000FF80u));
  EXPECT_EQ(rep->GetAttributeColor(), 0x0000FF80u);
  EXPECT_TRUE(body.GetTransparency(&t));
  EXPECT_EQ(t, 127);
  // Materials read from records with their inheritance modes are not built by
  // hand here: the chain without materials gives none.
  body.SetOpenBody(1);
  EXPECT_EQ(body.GetMaterial(), nullptr);
}

// Sub-bodies appended into one body: indices move by the running vertex base,
// counts add up, one rep stays.
TEST(CgrTessellation, SubBodiesShareOneBody) {
  CC5CgrBodyInside body;
  for (int k = 0; k < 3; ++k) {
    auto* sub = new CC5CgrBodyInside;
    for (int v = 0; v < 4; ++v) {
      // The x coordinate names the sub-body, so a vertex fetched from the merged body tells which
      // one it came from.
      const float xyz[3] = {static_cast<float>(k), static_cast<float>(v), 0};
      sub->AppendVertex(xyz);
    }
    // The counts are set apart from the appended data, and the merged totals of 12 vertices and 3
    // faces are checked against them.
    sub->SetVertexCount(4);
    sub->SetFaceCount(1);
    auto* face = new CC5CgrFaceInside;
    // Vertex 2 is left out, so shifted indices cannot be mistaken for a plain running sequence.
    for (std::uint32_t i : {0u, 1u, 3u}) face->AppendTriangleIndex(i);
    sub->AppendFace(face);
    auto* rep = new CC5CgrRepInside;
    rep->SetElementId(10 + k);
    sub->SetCgrRep(rep);
    // The sub-body is handed over here and not used or deleted by the test afterwards.
    ASSERT_EQ(body.AppendSubBody(sub), 1);
  }
  EXPECT_EQ(body.GetVertexCount(), 12);
  EXPECT_EQ(body.GetFaceCount(), 3);
  // The reps carry ids 10, 11 and 12; the one that stays is the first.
  EXPECT_EQ(body.GetElementId(), 10);
  // Two earlier sub-bodies of 4 vertices give a base of 8, so 0, 1, 3 become 8, 9, 11. Vertex 9 is
  // then the third sub-body's second vertex, with x = 2.
  EXPECT_EQ(Indices(*body.GetFace(2), 0, 3), (std::vector<int>{8, 9, 11}));
  EXPECT_EQ(body.GetVertex(9)[0], 2.0f);
  EXPECT_EQ(body.AppendSubBody(nullptr), -1);
}

// The pipe of N = 3 path points and M = 4 section points per point.
TEST(CgrTessellation, CurvedPipeTessellation) {
  CC53DCurvedPipeGeomPrimInside segment;
  float* path = new float[9]{0, 0, 0, 0, 0, 1, 0, 0, 2};
  // 3 path points * 4 section points * 3 coordinates = 36 floats, stored ring after ring: point j
  // of ring k starts at 3 * (4 * k + j).
  float* sections = new float[36];
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 4; ++j) {
      float* p = sections + 3 * (4 * k + j);
      // The four points lie on the x and y axes at distance 2 from the path point, so the expected
      // normals are exact.
      p[0] = j == 0 ? 2.0f : j == 2 ? -2.0f : 0.0f;
      p[1] = j == 1 ? 2.0f : j == 3 ? -2.0f : 0.0f;
      p[2] = static_cast<float>(k);
    }
  segment.SetPathPoints(path, 3);
  segment.SetSectionPoints(sections, 4);
  segment.SetFirstEnd(new float[3]{0, 0, -1});
  segment.SetSecondEnd(new float[3]{0, 0, 1});
  segment.SetInverseRadius(0.5f);
  EXPECT_TRUE(segment.HasSections());
  float *v = nullptr, *n = nullptr, *e1 = nullptr, *e2 = nullptr;
  int vc = 0, nc = 0, sc = 0, fc = 0;
  int *sl = nullptr, *si = nullptr, *fl = nullptr, *fi = nullptr;
  // The second round passes in the pointers and counts left by the first, and must give the same
  // result again.
  for (int call = 0; call < 2; ++call) {
    ASSERT_TRUE(segment.Tessellate(&v, &vc, &n, &nc, &e1, &e2, &sc, &sl, &si, &fc, &fl, &fi));
    EXPECT_EQ(vc, 12);
    EXPECT_EQ(nc, 12);
    // One strip between neighbouring rings, N - 1 = 2, each of 2 * (M + 1) = 10 entries because
    // the first pair is repeated to close the tube.
    EXPECT_EQ(sc, 2);
    EXPECT_EQ(std::vector<int>(sl, sl + 2), (std::vector<int>{10, 10}));
    // Indices are offsets into the float array, not vertex numbers, so they go up by 3. The strip
    // alternates between a ring and the next one: 0 and 12 are point 0 of rings 0 and 1.
    EXPECT_EQ(std::vector<int>(si, si + 10), (std::vector<int>{0, 12, 3, 15, 6, 18, 9, 21, 0, 12}));
    EXPECT_EQ(si[10], 12);
    EXPECT_EQ(si[19], 24);
    EXPECT_EQ(fc, 2);
    EXPECT_EQ(std::vector<int>(fl, fl + 2), (std::vector<int>{4, 4}));
    // The two end caps: ring 0 starts at 0 and ring 2 at 3 * 4 * 2 = 24.
    EXPECT_EQ(std::vector<int>(fi, fi + 8), (std::vector<int>{0, 3, 6, 9, 24, 27, 30, 33}));
    // Distance 2 from the path point and f = 0.5: unit normals.
    EXPECT_EQ(n[0], 1.0f);
    // The y part of the normal at ring 1, point 1: offset 2 from the path point times 0.5 is 1.
    EXPECT_EQ(n[3 * 5 + 1], 1.0f);
    EXPECT_EQ(e2[2], 1.0f);
  }
  float radius = 0;
  // Unwanted outputs may be null. The radius is derived from the inverse one set above: 1 / 0.5 =
  // 2.
  EXPECT_TRUE(segment.GetDefinition(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &radius));
  EXPECT_EQ(radius, 2.0f);

  CC53DCurvedPipeGeomPrimInside single;
  single.SetPathPoints(new float[3]{0, 0, 0}, 1);
  single.SetSectionPoints(new float[9]{1, 0, 0, 0, 1, 0, -1, 0, 0}, 3);
  ASSERT_TRUE(single.Tessellate(&v, &vc, &n, &nc, &e1, &e2, &sc, &sl, &si, &fc, &fl, &fi));
  EXPECT_EQ(sc, 0);
  // With a single path point there is nothing to join by strips, and both caps fall on the same
  // ring of three points.
  EXPECT_EQ(std::vector<int>(fi, fi + 6), (std::vector<int>{0, 3, 6, 0, 3, 6}));

  CC53DCurvedPipeGeomPrimInside last;
  last.SetPathPoints(new float[6]{0, 0, 0, 1, 1, 1}, 2);
  EXPECT_FALSE(last.HasSections());
  // The outputs still hold the previous segment's results, so the null and zero values below prove
  // that a failing call clears them.
  EXPECT_FALSE(last.Tessellate(&v, &vc, &n, &nc, &e1, &e2, &sc, &sl, &si, &fc, &fl, &fi));
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(vc, 0);
  EXPECT_EQ(fi, nullptr);

  CC53DCurvedPipeRepInside pipe;
  EXPECT_EQ(pipe.GetRepType(), kCgrCurvedPipeRep);
  pipe.SetValues(new int[2]{7, 8});
  pipe.SetValueCount(2);
  int value = 0;
  // Indices are passed by address. With two values, -1 and 2 are the nearest ones outside the
  // range.
  for (int i : {-1, 2}) EXPECT_FALSE(pipe.GetValue(&i, &value));
  const int one = 1;
  EXPECT_TRUE(pipe.GetValue(&one, &value));
  EXPECT_EQ(value, 8);
  EXPECT_EQ(pipe.AddSegment(nullptr), -1);
  EXPECT_EQ(pipe.AddSegment(new CC53DCurvedPipeGeomPrimInside), 1);
  CC53DCurvedPipeGeomPrim* got = nullptr;
  const int zero = 0;
  EXPECT_TRUE(pipe.GetSegment(&got, &zero));
  EXPECT_FALSE(pipe.GetSegment(&got, &one));
  std::uint8_t* rgba = nullptr;
  EXPECT_FALSE(pipe.GetColor(&rgba));
}

// Bounding sphere (20 bytes), bounding primitive (40) and the release-7
// surfacic rep record (52 + L when the name matches, else 4 + L).
TEST(CgrTessellation, BoundingAndRelease7Records) {
  {
    Rec r;
    // Radius, second scalar, then the centre: five floats, 20 bytes.
    r.F(2).F(-1).F(3).F(4).F(5);
    // Each float equals its own position, so the checks show the layout: entry 1 of vector C is
    // float 7, and the scalar is the tenth float, 9.
    for (int k = 0; k < 10; ++k) r.F(static_cast<float>(k));
    RepDoc d(r.b, 13);
    auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
    CC5CgrBoundingSphereInside* s = sphere.get();
    d.cgr->ReadBoundingSphere(&s);
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + 20);
    EXPECT_EQ(s->GetRadius(), 2.0f);
    EXPECT_EQ(s->GetSecondScalar(), -1.0f);
    EXPECT_EQ(s->GetCenter()[2], 5.0f);
    auto segment = std::make_unique<CC53DCurvedPipeGeomPrimInside>();
    CC53DCurvedPipeGeomPrimInside* g = segment.get();
    d.cgr->ReadBoundingGeomPrim(&g);
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + 60);
    CC53DBoundingGeomPrim* p = nullptr;
    ASSERT_TRUE(segment->GetBoundingPrimitive(&p));
    float* vc = nullptr;
    float scalar = 0;
    ASSERT_TRUE(p->GetVectorC(&vc));
    EXPECT_EQ(vc[1], 7.0f);
    p->GetScalar(&scalar);
    EXPECT_EQ(scalar, 9.0f);
  }
  auto record = [](const std::string& name) {
    Rec r;
    r.I(static_cast<std::uint32_t>(name.size())).Text(name.c_str());
    // After the name come 4 single bytes, three integers and eight floats: 4 + 12 + 32 = 48. With
    // the 4-byte length in front that makes 52 + L.
    r.B(1).B(2).B(3).B(4).I(99).I(0x00001000u).I(0x00FF0080u).F(7).F(8).F(9);
    r.F(3).F(11).F(1).F(2).F(-3);
    return r.b;
  };
  {
    RepDoc d(record("CATSurfacicRep"), 13);
    CC5CgrBodyInside body;
    EXPECT_EQ(d.cgr->ReadRelease7SurfacicRep(&body), 0);
    // The name has 14 characters, so 52 + 14 = 66.
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + 66);
    ASSERT_NE(body.GetCgrRep(), nullptr);
    EXPECT_EQ(body.GetCgrRep()->GetAttributeFlags(), 0x1000u);
    EXPECT_EQ(body.GetCgrRep()->GetAttributeColor(), 0x00FF0080u);
    EXPECT_EQ(body.GetBoundingSphere()->GetRadius(), 3.0f);
    EXPECT_EQ(body.GetBoundingSphere()->GetCenter()[2], -3.0f);
    // The 99 in the record does not become the element id; the rep keeps its default of -1.
    EXPECT_EQ(body.GetElementId(), -1);
  }
  // The name must match exactly: other letter case, one extra character and an empty name are
  // refused. The stream then stops right behind the name, at 18, 19 and 4 bytes.
  for (const std::string name : {"CATSURFACICREP", "CATSurfacicRepX", ""}) {
    RepDoc d(record(name), 13);
    CC5CgrBodyInside body;
    EXPECT_EQ(d.cgr->ReadRelease7SurfacicRep(&body), -1) << name;
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + 4 + name.size());
    EXPECT_EQ(body.GetCgrRep(), nullptr);
  }
  {
    // A stream that ends inside the centre throws after radius and second.
    Rec r;
    // Three floats only, so the data ends after the first centre coordinate. What was read before
    // the failure stays in the sphere.
    r.F(2).F(-1).F(3);
    RepDoc d(r.b, 11);
    auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
    CC5CgrBoundingSphereInside* s = sphere.get();
    EXPECT_EQ(Try([&] { d.cgr->ReadBoundingSphere(&s); }), kCgrOverflowMessage);
    EXPECT_EQ(s->GetSecondScalar(), -1.0f);
  }
}

// Compact face data: the header by tag bits, lengths by W and release (the
// release-19 switch), indices by W.
TEST(CgrTessellation, CompactFaceData) {
  struct Row {
    int release;
    // Index size: 0 is one byte, 1 two bytes, 2 three bytes. With 3 the counts are stored but no
    // lengths or indices are read.
    int width;
    Bytes record;
    // Can be less than the record's size: the rest must be left unread.
    std::size_t consumed;
    int triangles, strips, fans;
    std::vector<int> stripLengths, stripIndices, fanIndices, triangleIndices;
  };
  Rec w1r18, w1r19, w0r19, w2, t65, t78;
  // Two strips with lengths 4 and 5, nine indices together. At width 1 the lengths are two-byte
  // values in release 18 and compact integers in release 19.
  w1r18.B(66).Compact(2).Compact(9).BE16(4).BE16(5);
  for (int i = 0; i < 9; ++i) w1r18.BE16(0x0100 + i);
  w1r19.B(66).Compact(2).Compact(9).Compact(4).Compact(5);
  for (int i = 0; i < 9; ++i) w1r19.BE16(0x0100 + i);
  // At width 0 a length stays a single byte in release 19: 255 read as a compact integer would
  // announce a long form of four more bytes. The stored total of 0 does not limit the 255 indices.
  w0r19.B(66).Compact(1).Compact(0).B(255);
  for (int i = 0; i < 255; ++i) w0r19.B(i);
  // Three-byte indices, high byte first: 1, 0, 2 is 65536 + 2 = 65538.
  w2.B(65).Compact(1).Compact(0).U8(1).U8(0).U8(2).U8(0).U8(0).U8(0).U8(0xFF).U8(0xFF).U8(0xFF);
  // Six indices are read, 3 for each of the 2 triangles, although the second header value says 7.
  t65.B(65).Compact(2).Compact(7);
  for (int i = 0; i < 6; ++i) t65.B(10 + i);
  // 78 is 64 + 2 + 4 + 8: strips, fans and a face normal. The normal's three floats come after the
  // counts and before the lengths, and strip indices come before fan indices.
  t78.B(78).Compact(1).Compact(1).Compact(0).F(0).F(0).F(1).B(3).B(3).B(1).B(2).B(3).B(4).B(5).B(6);
  std::vector<int> w1Strips;
  for (int i = 0; i < 9; ++i) w1Strips.push_back(0x0100 + i);
  std::vector<int> w0Strips;
  for (int i = 0; i < 255; ++i) w0Strips.push_back(i);
  const Row rows[] = {
      {18, 0, test::B({64, 7}), 2, 0, 0, 0, {}, {}, {}, {}},
      {18, 0, t65.b, t65.b.size(), 2, 0, 0, {}, {}, {}, {10, 11, 12, 13, 14, 15}},
      {18, 1, w1r18.b, w1r18.b.size(), 0, 2, 0, {4, 5}, w1Strips, {}, {}},
      {19, 1, w1r19.b, w1r19.b.size(), 0, 2, 0, {4, 5}, w1Strips, {}, {}},
      {19, 0, w0r19.b, w0r19.b.size(), 0, 1, 0, {255}, w0Strips, {}, {}},
      {18, 2, w2.b, w2.b.size(), 1, 0, 0, {}, {}, {}, {65538, 0, 16777215}},
      {18, 0, t78.b, t78.b.size(), 0, 1, 1, {3}, {1, 2, 3}, {4, 5, 6}, {}},
      {18, 0, test::B({80, 1, 2}), 1, 0, 0, 0, {}, {}, {}, {}},
      {18, 0, test::B({63, 1}), 1, 0, 0, 0, {}, {}, {}, {}},
      {18, 3, test::B({67, 1, 1, 0, 5, 5}), 4, 1, 1, 0, {}, {}, {}, {}},
  };
  for (const Row& row : rows) {
    // Packs tag, release and width into one number: 66191 is tag 66, release 19, width 1.
    SCOPED_TRACE(row.record[0] * 1000 + row.release * 10 + row.width);
    RepDoc d(row.record, row.release);
    CC5CgrFaceInside face;
    ASSERT_EQ(Try([&] { d.cgr->ReadFaceData(&face, static_cast<std::uint8_t>(row.width)); }), "");
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + row.consumed);
    EXPECT_STREQ(d.Stream()->GetStatusText(), kCgrFaceDataContext);
    EXPECT_EQ(face.GetTriangleCount(), row.triangles);
    EXPECT_EQ(face.GetStripCount(), row.strips);
    EXPECT_EQ(face.GetFanCount(), row.fans);
    std::vector<int> lengths;
    for (int i = 0; i < face.GetStripLengthArrayLength(); ++i) lengths.push_back(face.GetStripLength(i));
    EXPECT_EQ(lengths, row.stripLengths);
    // Uses the summed length, 9 for lengths 4 and 5, whereas the loop above runs over the 2
    // entries.
    EXPECT_EQ(Indices(face, 1, face.GetStripLengthCount()), row.stripIndices);
    EXPECT_EQ(Indices(face, 2, face.GetFanLengthCount()), row.fanIndices);
    EXPECT_EQ(Indices(face, 0, face.GetTriangleIndexLength()), row.triangleIndices);
    if (row.record[0] == 78) {
      EXPECT_EQ(face.HasFaceNormal(), 1);
      EXPECT_EQ(face.IsFaceNormalRead(), 1);
      EXPECT_EQ(face.GetFaceNormal()[2], 1.0f);
    }
  }
  // Cut short: the overflow failure, the face keeps what was appended.
  RepDoc cut(test::B({65, 3, 0, 1, 2, 3}), 18);
  CC5CgrFaceInside face;
  // Three triangles need nine indices and the record has three, so the read fails midway, and the
  // overflow text replaces the face-data context in the status.
  EXPECT_EQ(Try([&] { cut.cgr->ReadFaceData(&face, 0); }), kCgrOverflowMessage);
  EXPECT_GE(face.GetTriangleIndexLength(), 3);
  EXPECT_STREQ(cut.Stream()->GetStatusText(), kCgrOverflowStatus);
}
