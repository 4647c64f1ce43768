// The rep-tree walk past bags and part bodies: sectioned bodies (tag 149) with
// their sections and detail records, custom reps, wire reps, curved pipes,
// the release-7 parser, the parse dispatch and its failure, and the body
// tessellations the document makes from the tree.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CgrParseFixture.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5CgrBodyTess.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

using namespace cgrtest;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

CC5RepCollectionInside* AsBag(CC5Rep* rep) {
  return rep != nullptr && rep->GetRepType() == kCgrCollectionRep ? static_cast<CC5RepCollectionInside*>(rep) : nullptr;
}

CC5Rep* Child(CC5Rep* bag, int i) {
  CC5Rep* child = nullptr;
  auto* b = AsBag(bag);
  return b != nullptr && b->GetChild(&i, &child) == 1 ? child : nullptr;
}

// A root bag of one child.
Bytes InBag(int release, const Bytes& child, std::uint32_t children = 1) {
  return ColouredBag(release, 0, 255, nullptr, children, child);
}

const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

CC5SurfacicRepInside* FirstBody(RepDoc& d) {
  CC5Rep* c = Child(d.cgr->GetRootRep(), 0);
  return c != nullptr && c->GetRepType() == kCgrSurfacicRep ? static_cast<CC5SurfacicRepInside*>(c) : nullptr;
}

}  // namespace

// A sectioned body of one face, one edge and one point section: the section
// order, the face's packed triangle, the edge's vertex numbers and the
// shared attribute index, the point's kind and own colour, the type-7 entry.
TEST(CgrSectioned, SectionsOfEachKind) {
  Sectioned g;
  g.vertices = kTriangle;
  g.sections = {{2, 7, PointSection({5, 6, 7}, 2, 0x0A0B0CFFu)},
                {1, 9, FaceSection({TriangleFace({0, 1, 2}, 1)}, {0x102030FFu})},
                {1, 0, EdgeSection({{0, 2}}, 1, 0x405060FFu)}};
  RepDoc d(InBag(19, SectionedBytes(g)), 19);
  ASSERT_EQ(d.Parse(), "");
  CC5SurfacicRepInside* body = FirstBody(d);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(std::string(body->GetSectionOrder(), 3), "pfe");
  EXPECT_EQ(body->IsPartBody(), 0);
  EXPECT_EQ(body->GetIndexWidth(), 1);
  ASSERT_EQ(body->GetVertexCount(), 3);
  EXPECT_EQ(body->GetVertex(1)[0], 1.0f);
  ASSERT_EQ(body->GetFaceCount(), 1);
  CC5FaceTess* face = body->GetFace(0);
  EXPECT_EQ(face->GetTriangleCount(), 1);
  EXPECT_EQ(face->GetTriangleIndex(2), 2);
  EXPECT_EQ(face->GetColor()[0], 0x10);
  ASSERT_EQ(body->GetEdgeCount(), 1);
  int* indices = nullptr;
  ASSERT_TRUE(body->GetEdge(0)->GetPointIndices(&indices));
  EXPECT_EQ(body->GetEdge(0)->GetPointCount(), 2);
  EXPECT_EQ(indices[1], 2);
  EXPECT_EQ(static_cast<CC5EdgeGPInside*>(body->GetEdge(0))->GetEdgeByte(), 0);
  EXPECT_EQ(body->GetEdge(0)->GetColor()[0], 0x40);
  ASSERT_EQ(body->GetPointCount(), 1);
  EXPECT_EQ(body->GetPoint(0)->GetCoordinates()[2], 7.0f);
  EXPECT_EQ(body->GetPoint(0)->GetColor()[0], 0x0A);
  // Type 7 enters the point's words under the rep's element id (7).
  const auto& table = d.cgr->GetRepTables().faceAttributes;
  auto entry = table.find(7);
  ASSERT_NE(entry, table.end());
  EXPECT_EQ(entry->second.attributes.GetColorWord(), 0x0A0B0CFFu);
}

TEST(CgrSectioned, SectionOrderLetters) {
  struct Row {
    std::vector<int> types;
    const char* order;
  };
  for (const Row& row : {Row{{9}, "fxx"}, Row{{3, 9, 0}, "pfe"}, Row{{0, 9, 0, 3}, "efp"}, Row{{12}, "xxx"},
                         Row{{}, "xxx"}, Row{{-1, 11}, "exx"}}) {
    Sectioned g;
    g.vertices = kTriangle;
    for (int t : row.types) {
      Section s;
      s.type = t;
      if (t == 9) s.content = FaceSection({TriangleFace({0, 1, 2}, 1)}, {0xFFu});
      if (t == 0 || t == 11) s.content = EdgeSection({{0, 1}}, 1, 0xFFu);
      if (t == 3) s.content = PointSection({1, 2, 3}, 1, 0xFFu);
      g.sections.push_back(s);
    }
    RepDoc d(InBag(19, SectionedBytes(g)), 19);
    ASSERT_EQ(d.Parse(), "") << row.order;
    ASSERT_NE(FirstBody(d), nullptr) << row.order;
    EXPECT_EQ(std::string(FirstBody(d)->GetSectionOrder(), 3), row.order);
  }
}

TEST(CgrSectioned, AttributeFlagErrors) {
  struct Row {
    int type;
    int mode;
    const char* error;
  };
  for (const Row& row : {Row{0, 3, kCgrInvalidEdgeFlag}, Row{8, 0, kCgrInvalidEdgeFlag}, Row{5, 3, kCgrInvalidPointFlag},
                         Row{7, 0, kCgrInvalidPointFlag}}) {
    Sectioned g;
    g.vertices = kTriangle;
    Section s;
    s.type = row.type;
    s.mode = row.mode;
    s.content = row.type <= 2 || row.type >= 8 ? EdgeSection({{0, 1}}, 0, 0) : PointSection({1, 2, 3}, 0, 0);
    g.sections = {s};
    RepDoc d(InBag(19, SectionedBytes(g)), 19);
    EXPECT_EQ(d.Parse(), row.error) << row.type;
    EXPECT_EQ(d.cgr->GetStatus(), -1);
  }
}

// Two face sections: each section's words go to its own faces.
TEST(CgrSectioned, SecondFaceSection) {
  Sectioned g;
  g.vertices = kTriangle;
  g.sections = {{1, 9, FaceSection({TriangleFace({0, 1, 2}, 1)}, {0x112233FFu})},
                {1, 10, FaceSection({TriangleFace({2, 1, 0}, 1)}, {0x445566FFu})}};
  RepDoc d(InBag(19, SectionedBytes(g)), 19);
  ASSERT_EQ(d.Parse(), "");
  CC5SurfacicRepInside* body = FirstBody(d);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->GetFaceCount(), 2);
  EXPECT_EQ(body->GetFace(0)->GetColor()[0], 0x11);
  EXPECT_EQ(body->GetFace(1)->GetColor()[0], 0x44);
  EXPECT_EQ(body->GetFace(1)->GetTriangleIndex(0), 2);
}

// Flags 0x4B: triangle and strip counts, the ignored compact, the face
// normal; a 300-vertex body has 2-byte indices, and its strip lengths are 2
// bytes when the level's release part is 18 and a compact from 19.
TEST(CgrSectioned, FaceFlagsAndLengthWidthByLevel) {
  for (int release : {18, 19}) {
    SCOPED_TRACE(release);
    Sectioned g;
    for (int i = 0; i < 300; ++i) g.vertices.insert(g.vertices.end(), {static_cast<float>(i), 0, 0});
    Rec f;
    f.B(0).B(0x4B).Compact(1).Compact(1).Compact(0).F(0).F(0).F(1);
    if (release == 18) {
      f.B(0).B(4);
    } else {
      f.Compact(4);
    }
    for (int v : {299, 1, 2}) Index(f, static_cast<std::uint32_t>(v), 2);
    for (int v : {3, 4, 5, 260}) Index(f, static_cast<std::uint32_t>(v), 2);
    g.sections = {{1, 9, FaceSection({f.b}, {0xFFu})}};
    RepDoc d(InBag(release, SectionedBytes(g)), release);
    ASSERT_EQ(d.Parse(), "");
    CC5SurfacicRepInside* body = FirstBody(d);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetIndexWidth(), 2);
    CC5FaceTess* face = body->GetFace(0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->HasFaceNormal(), 1);
    EXPECT_EQ(face->GetFaceNormal()[2], 1.0f);
    EXPECT_EQ(face->GetTriangleIndex(0), 299);
    EXPECT_EQ(face->GetStripLength(0), 4);
    EXPECT_EQ(face->GetStripIndex(3), 260);
  }
}

// A face index past the body's vertices is the record's numbered error.
TEST(CgrSectioned, FaceIndexBeyondVertices) {
  Sectioned g;
  g.vertices = kTriangle;
  g.sections = {{1, 9, FaceSection({TriangleFace({0, 1, 3}, 1)}, {0xFFu})}};
  RepDoc d(InBag(19, SectionedBytes(g)), 19);
  EXPECT_EQ(d.Parse(), "Error while parsing CGR Container-26");
}

// The texture flag: the byte after the three flags is the dimension, the next one the vertex mode.
TEST(CgrSectioned, TextureBeforeVertexMode) {
  Sectioned g;
  g.vertices = kTriangle;
  g.textureDimension = 2;
  RepDoc d(InBag(19, SectionedBytes(g)), 19);
  ASSERT_EQ(d.Parse(), "");
  ASSERT_NE(FirstBody(d), nullptr);
  std::uint8_t dimension = 0;
  float** coordinates = nullptr;
  ASSERT_TRUE(FirstBody(d)->GetTextureCoordinates(&dimension, &coordinates));
  EXPECT_EQ(dimension, 2);
  EXPECT_EQ(coordinates[2][1], 0.5f);
  EXPECT_EQ(FirstBody(d)->GetVertex(2)[1], 1.0f);
}

// The detail record of "SurfacicReps": face ids, bounding primitives, edge ids
// and the face attribute entries, in the body's section order.
TEST(CgrSectioned, DetailPass) {
  Sectioned g;
  g.vertices = kTriangle;
  g.sections = {{1, 9, FaceSection({TriangleFace({0, 1, 2}, 1)}, {0x102030FFu})},
                {1, 0, EdgeSection({{0, 2}}, 1, 0x405060FFu)},
                {1, 3, PointSection({1, 2, 3}, 1, 0xFFu)}};
  g.detailOffset = 3;
  RepDoc d(InBag(19, SectionedBytes(g)), 19);
  ASSERT_EQ(d.Parse(), "");
  Rec detail;
  detail.Z(3).Compact(0).Z(8).Compact(0);
  detail.I(555).LE16(0xFFFF);
  for (int k = 0; k < 10; ++k) detail.F(static_cast<float>(k));
  detail.B(0);                              // level 1101910: tens digit 1
  detail.B(0).I(777).LE16(2).Z(2);          // edge: Q, id, 2 skipped bytes
  detail.Z(7);                              // the point
  CC5CgrStream stream(detail.b.data(), static_cast<std::uint32_t>(detail.b.size()), 1, 19, false, false, &d.part);
  ASSERT_EQ(d.cgr->ReadSurfacicRepDetail(d.cgr->GetRootRep(), &stream), 1);
  EXPECT_EQ(stream.GetOffset(), stream.GetLength());
  CC5SurfacicRepInside* body = FirstBody(d);
  EXPECT_EQ(body->GetFace(0)->GetFaceId(), 555);
  EXPECT_EQ(body->GetFace(0)->GetBoundingScalar(), 9.0f);
  EXPECT_EQ(body->GetEdge(0)->GetEdgeId(), 777);
  const auto& table = d.cgr->GetRepTables().faceAttributes;
  ASSERT_EQ(table.count(555), 1u);
  EXPECT_EQ(table.find(555)->second.attributes.GetColorWord(), 0x102030FFu);
  ASSERT_EQ(table.count(777), 1u);
  EXPECT_EQ(table.find(777)->second.attributes.GetColorWord(), 0x405060FFu);
  EXPECT_EQ(table.find(777)->second.elementId, 7);
}

// Custom reps: points, planes and the 'U' end with C = ~V; an item count of
// 0x80 has no items; 'R' items by release.
TEST(CgrCustomRep, ItemsAndEnd) {
  {
    const Bytes items = Cat({PointSetItem({1, 2, 3, 4, 5, 6}, 0x0A0B0CFFu), PlaneItem(), test::B({'U'})});
    // Two more point items after 'U' are never read: the end jumps over them.
    RepDoc d(InBag(14, CustomBytes(14, 5, items, PointSetItem({7, 8, 9}, 0xFFu)), 1), 14);
    ASSERT_EQ(d.Parse(), "");
    CC5Rep* rep = Child(d.cgr->GetRootRep(), 0);
    ASSERT_NE(rep, nullptr);
    ASSERT_EQ(rep->GetRepType(), kCgrCustomRep);
    auto* custom = static_cast<CC5CustomRepInside*>(rep);
    EXPECT_EQ(custom->GetPointCount(), 2);
    EXPECT_EQ(custom->GetPoint(1)->GetCoordinates()[0], 4.0f);
    EXPECT_EQ(custom->GetPoint(1)->GetColor()[1], 0x0B);
    EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  }
  {
    RepDoc d(InBag(14, CustomBytes(14, 0x80, PointSetItem({1, 2, 3}, 0xFFu), {}, false)), 14);
    d.Parse();
    CC5Rep* rep = Child(d.cgr->GetRootRep(), 0);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(static_cast<CC5CustomRepInside*>(rep)->GetPointCount(), 0);
  }
  struct Row {
    int release;
    Bytes items;
    int edges;
  };
  Rec r12;
  r12.B('R').I(1).LE16(0xFFFF).Compact(1).B(0).Z(12 + 8);
  for (const Row& row : {Row{14, Cat({OpenEdgeItem(1, {0, 0, 0, 1, 1, 1}), OpenEdgeItem(2, {2, 2, 2})}), 2},
                         Row{12, Cat({r12.b, r12.b}), 0}, Row{11, test::B({'R', 'R'}), 0}}) {
    SCOPED_TRACE(row.release);
    RepDoc d(InBag(row.release, CustomBytes(row.release, 2, row.items, {}, false)), row.release);
    ASSERT_EQ(d.Parse(), "");
    CC5Rep* rep = Child(d.cgr->GetRootRep(), 0);
    ASSERT_NE(rep, nullptr);
    auto* custom = static_cast<CC5CustomRepInside*>(rep);
    EXPECT_EQ(custom->GetEdgeCount(), row.edges);
    if (row.edges == 2) {
      int* indices = nullptr;
      ASSERT_TRUE(custom->GetEdge(1)->GetPointIndices(&indices));
      EXPECT_EQ(indices[0], 2);  // the edge points continue the rep's numbering
      EXPECT_EQ(custom->GetEdge(1)->GetEdgeId(), 2);
    }
  }
}

TEST(CgrWireRep, EdgesAndPoints) {
  RepDoc d(InBag(14, WireBytes(14, {{0, 0, 0, 1, 0, 0}, {2, 0, 0}}, {5, 5, 5, 6, 6, 6})), 14);
  ASSERT_EQ(d.Parse(), "");
  CC5Rep* rep = Child(d.cgr->GetRootRep(), 0);
  ASSERT_NE(rep, nullptr);
  ASSERT_EQ(rep->GetRepType(), kCgrWireRep);
  auto* wire = static_cast<CC5WireRepInside*>(rep);
  EXPECT_EQ(wire->GetEdgeCount(), 2);
  EXPECT_EQ(wire->GetPointCount(), 2);
  int total = 0;
  wire->GetTotalVertexCount(&total);
  EXPECT_EQ(total, 3);
  int* indices = nullptr;
  ASSERT_TRUE(wire->GetEdge(1)->GetPointIndices(&indices));
  EXPECT_EQ(indices[0], 2);
  EXPECT_EQ(wire->GetEdge(0)->GetEdgeId(), 900);
  EXPECT_EQ(wire->GetPoint(1)->GetColor()[0], 1);
}

TEST(CgrCurvedPipe, SegmentsAndColour) {
  struct Row {
    int n;
    int segments;
    std::uint8_t fourth;
    std::uint8_t kept;
  };
  for (const Row& row : {Row{3, 3, 0, 255}, Row{1, 1, 255, 0}, Row{2, 2, 100, 155}}) {
    SCOPED_TRACE(row.n);
    RepDoc d(InBag(14, PipeBytes(row.n, 2, 3, row.fourth)), 14);
    ASSERT_EQ(d.Parse(), "");
    CC5Rep* rep = Child(d.cgr->GetRootRep(), 0);
    ASSERT_NE(rep, nullptr);
    ASSERT_EQ(rep->GetRepType(), kCgrCurvedPipeRep);
    auto* pipe = static_cast<CC53DCurvedPipeRepInside*>(rep);
    std::uint8_t* rgba = nullptr;
    ASSERT_TRUE(pipe->GetColor(&rgba));
    EXPECT_EQ(rgba[0], 10);
    EXPECT_EQ(rgba[3], row.kept);
    EXPECT_EQ(pipe->GetElementId(), 55);
    int count = 0;
    ASSERT_TRUE(pipe->GetValueCount(&count));
    EXPECT_EQ(count, row.n);
    CC53DCurvedPipeGeomPrim* segment = nullptr;
    const int last = row.segments - 1;
    ASSERT_TRUE(pipe->GetSegment(&segment, &last));
    EXPECT_FALSE(segment->HasSections());
    const int beyond = row.segments;
    EXPECT_FALSE(pipe->GetSegment(&segment, &beyond));
    if (row.n > 1) {
      const int first = 0;
      ASSERT_TRUE(pipe->GetSegment(&segment, &first));
      EXPECT_TRUE(segment->HasSections());
    }
    EXPECT_EQ(d.cgr->GetCurvedPipeCount(), 1);
  }
  RepDoc d(InBag(14, PipeBytes(0, 2, 3, 0)), 14);
  EXPECT_EQ(d.Parse(), kCgrParsingMessage);
}

// Release 7: body count 1, and two sub-bodies appended into one body with a
// running vertex base; 16- and 24-bit index values.
TEST(CgrRelease7, BodiesAndSubBodies) {
  {
    CC5PartInside part;
    const Bytes data = Release7Document(1, Release7Body(kTriangle, {{{0, 3, 6}, 0x0A141EFFu}}));
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 7, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    cgr->OpenDocument();
    ASSERT_NE(cgr->GetMainStream(), nullptr);
    EXPECT_EQ(cgr->ParseStream(0), 1);
    EXPECT_EQ(cgr->GetBodyCount(), 0);
    EXPECT_EQ(cgr->ParseStream(1), 1);
    ASSERT_EQ(cgr->GetBodyCount(), 1);
    CC5BodyTess* body = cgr->GetBody(0);
    EXPECT_EQ(body->GetVertexCount(), 3);
    EXPECT_EQ(body->GetFaceCount(), 1);
    EXPECT_EQ(body->GetFace(0)->GetTriangleIndex(2), 2);
    EXPECT_EQ(body->GetNormal(1)[0], -1.0f);
    ASSERT_NE(body->GetBoundingSphere(), nullptr);
    EXPECT_EQ(body->GetBoundingSphere()->GetRadius(), 9.0f);
    cgr->DeleteBody(0);
    EXPECT_EQ(cgr->GetBody(0), nullptr);
  }
  {
    // C = 2 reads K from the same prefix bytes: two sub-bodies, then the
    // group's tail; the stream ends before a second group.
    const std::vector<float> second = {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8};
    const Bytes stream = Cat({Release7Body(kTriangle, {{{0, 3, 6}}}), test::B({0}),
                              Release7Body(second, {{{0, 6, 9}}}), test::B({0, 0})});
    CC5PartInside part;
    const Bytes data = Release7Document(2, stream);
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 7, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    cgr->OpenDocument();
    CC5SetLastError(0);
    EXPECT_EQ(cgr->ParseStream(1), -1);  // no second group
    ASSERT_EQ(cgr->GetBodyCount(), 1);
    CC5BodyTess* body = cgr->GetBody(0);
    EXPECT_EQ(body->GetVertexCount(), 7);
    ASSERT_EQ(body->GetFaceCount(), 2);
    EXPECT_EQ(body->GetFace(1)->GetTriangleIndex(0), 3);
    EXPECT_EQ(body->GetFace(1)->GetTriangleIndex(2), 6);
    EXPECT_EQ(body->GetVertex(6)[0], 8.0f);
    EXPECT_EQ(body->GetEdgeCount(), 4);
  }
  {
    // 21846 vertices: 3 × 21846 = 65538 needs 24-bit values.
    std::vector<float> many(3 * 21846, 1.0f);
    CC5PartInside part;
    const Bytes data = Release7Document(1, Release7Body(many, {{{0, 3, 65535}}}, true));
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 7, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    cgr->OpenDocument();
    EXPECT_EQ(cgr->ParseStream(1), 1);
    ASSERT_EQ(cgr->GetBodyCount(), 1);
    EXPECT_EQ(cgr->GetBody(0)->GetFace(0)->GetTriangleIndex(2), 21845);
  }
}

// The edge counts of a group's sub-bodies add up; a total past the int range
// (a damaged file) is held at the range's end instead of wrapping.
TEST(CgrRelease7, SubBodyEdgeCountsAddUpWithinTheIntRange) {
  const struct {
    std::int32_t first, second, total;
  } cases[] = {
      {2, 2, 4},
      {-5, 3, -2},
      {2000000000, 2000000000, 2147483647},
      {-2000000000, -2000000000, -2147483647 - 1},
  };
  const std::vector<float> second = {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    const Bytes stream = Cat({Release7Body(kTriangle, {{{0, 3, 6}}}, false, c.first), test::B({0}),
                              Release7Body(second, {{{0, 6, 9}}}, false, c.second), test::B({0, 0})});
    CC5PartInside part;
    const Bytes data = Release7Document(2, stream);
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 7, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    cgr->OpenDocument();
    cgr->ParseStream(1);
    ASSERT_EQ(cgr->GetBodyCount(), 1);
    EXPECT_EQ(cgr->GetBody(0)->GetEdgeCount(), c.total);
  }
}

TEST(CgrParseStream, ReleasesWithoutParse) {
  for (int release : {6, 8}) {
    CC5PartInside part;
    const Bytes data(200, 0);
    part.SetCgrDocument(new CC5Cgr(data.data(), 200, release, 1, &part));
    EXPECT_EQ(part.GetCgrDocument()->ParseStream(1), 1);
    EXPECT_EQ(part.GetCgrDocument()->GetBodyCount(), 0);
  }
}

// An overflow inside a body: -1, last error 2009, the status text, the
// document status -1 and no error text.
TEST(CgrParseStream, OverflowInsideABody) {
  Body b;
  b.vertices = kTriangle;
  b.faces = {Face{}};
  b.faces[0].triangles = {0, 1, 2};
  Bytes stream = InBag(13, BodyBytes(b));
  stream.resize(stream.size() - 20);
  RepDoc d(stream, 13);
  CC5SetLastError(0);
  EXPECT_EQ(d.cgr->ParseStream(1), -1);
  EXPECT_EQ(CC5GetLastError(), 2009);
  EXPECT_STREQ(d.Stream()->GetStatusText(), kCgrOverflowStatus);
  EXPECT_EQ(d.cgr->GetStatus(), -1);
  EXPECT_EQ(d.cgr->GetErrorText(), nullptr);
  CC5SetLastError(0);
}

// Body tessellations: the outer colour wins, placements compose, the
// 0x3000 transparency, a body under no coloured bag has no colour, and
// GetBody(0) before GetBodyCount builds them once.
TEST(CgrBodyTessellations, InheritedPlacementColourTransparency) {
  Body b;
  b.vertices = kTriangle;
  const float inner[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  const float outer[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  const Bytes innerBag = ColouredBag(13, 0x3001, 0x00FF0080u, inner, 1, BodyBytes(b));
  const Bytes outerBag = ColouredBag(13, 0x0001, 0xFF000000u, outer, 2, Cat({innerBag, BodyBytes(b)}));
  RepDoc d(ColouredBag(13, 0, 255, nullptr, 2, Cat({outerBag, BodyBytes(b)})), 13);
  ASSERT_EQ(d.Parse(), "");
  CC5BodyTess* first = d.cgr->GetBody(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(d.cgr->GetBodyCount(), 3);
  EXPECT_EQ(d.cgr->GetBody(0), first);
  EXPECT_EQ(d.cgr->GetBody(3), nullptr);
  EXPECT_EQ(d.cgr->GetBody(-1), nullptr);
  // Body 0: under both bags, red from the outer one, transparency from the inner.
  EXPECT_EQ(first->HasColor(), 1);
  EXPECT_EQ(first->GetColor()[0], 255);
  EXPECT_EQ(first->GetColor()[1], 0);
  int transparency = -1;
  EXPECT_TRUE(first->GetTransparency(&transparency));
  EXPECT_EQ(transparency, 255 - 0x80);
  float m[16];
  first->GetMatrix(m);
  // Placements are kept row by row for column vectors (the file's floats
  // 12-14 are the fourth column): outer × inner scales the inner translation
  // (5, 6, 7) by the outer 2.
  EXPECT_EQ(m[0], 2.0f);
  EXPECT_EQ(m[3], 10.0f);
  EXPECT_EQ(m[7], 12.0f);
  EXPECT_EQ(m[11], 14.0f);
  EXPECT_EQ(m[12], 0.0f);
  EXPECT_EQ(m[15], 1.0f);
  EXPECT_EQ(first->GetVertexCount(), 3);
  // Body 1: the outer bag only.
  EXPECT_EQ(d.cgr->GetBody(1)->HasColor(), 1);
  EXPECT_FALSE(d.cgr->GetBody(1)->GetTransparency(&transparency));
  // Body 2: under the uncoloured root.
  EXPECT_EQ(d.cgr->GetBody(2)->HasColor(), 0);
  EXPECT_EQ(d.cgr->GetBody(2)->GetColor()[0], -1);
  CC53DCurvedPipeRep* pipe = nullptr;
  EXPECT_FALSE(d.cgr->GetCurvedPipe(&pipe, 0));
}

TEST(CgrBodyTessellations, MatrixHelpers) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float a[16], b[16];
  for (int k = 0; k < 16; ++k) a[k] = static_cast<float>(k + 1), b[k] = static_cast<float>(2 * k - 3);
  float c[16];
  std::memcpy(c, a, sizeof c);
  MultiplyMatrix4x4(c, identity);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(c[k], a[k]);
  std::memcpy(c, identity, sizeof c);
  MultiplyMatrix4x4(c, b);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(c[k], b[k]);
  CC5BodyTessInside fresh(nullptr);
  EXPECT_EQ(fresh.GetColor()[0], -1);
  EXPECT_EQ(fresh.HasColor(), 0);
  int t = -1;
  fresh.SetTransparency(100, 0);
  EXPECT_FALSE(fresh.GetTransparency(&t));
  EXPECT_EQ(t, 0);
  fresh.SetTransparency(100, 1);
  EXPECT_TRUE(fresh.GetTransparency(&t));
  EXPECT_EQ(t, 100);
  EXPECT_EQ(fresh.GetFaceCount(), 0);
  EXPECT_EQ(fresh.GetMaterial(), nullptr);
}

// Each fixture cut at every length and with every 4-byte window set to 0,
// -1, 0x7FFFFFFF and 0xFFFFFFFF: the parse ends with one of the readers'
// failures or without one, and the document's queries still answer.
TEST(CgrParseMalformed, CutAndDamagedFixtures) {
  const std::set<std::string> known = {"",
                                       kCgrOverflowMessage,
                                       kCgrParsingMessage,
                                       kCgrContainerError,
                                       kCgrInvalidEdgeFlag,
                                       kCgrInvalidPointFlag,
                                       kCgrNormalError,
                                       "Error while parsing CGR Container-26",
                                       "Error while parsing CGR Container-51",
                                       "Error while parsing CGR Container-52"};
  Sectioned g;
  g.vertices = kTriangle;
  g.sections = {{2, 7, PointSection({5, 6, 7}, 2, 0x0A0B0CFFu)},
                {1, 9, FaceSection({TriangleFace({0, 1, 2}, 1)}, {0x102030FFu})},
                {1, 0, EdgeSection({{0, 2}}, 1, 0x405060FFu)}};
  struct Fixture {
    Bytes stream;
    int release;
  };
  const std::vector<Fixture> fixtures = {
      {InBag(19, SectionedBytes(g)), 19},
      {InBag(14, CustomBytes(14, 4, Cat({PointSetItem({1, 2, 3}, 0xFFu), PlaneItem(), OpenEdgeItem(1, {0, 0, 0}),
                                         test::B({'U'})}))),
       14},
      {InBag(14, WireBytes(14, {{0, 0, 0, 1, 0, 0}}, {5, 5, 5})), 14},
      {InBag(14, PipeBytes(2, 2, 2, 0)), 14}};
  for (const Fixture& f : fixtures) {
    auto check = [&](const Bytes& stream, std::size_t at) {
      RepDoc d(stream, f.release);
      CC5SetLastError(0);
      const int result = d.cgr->ParseStream(0);
      EXPECT_TRUE(result == 1 || result == -1);
      d.cgr->GetBodyCount();
      d.cgr->GetCurvedPipeCount();
      CC5SetLastError(0);
      RepDoc e(stream, f.release);
      const std::string error = e.Parse();
      EXPECT_TRUE(known.count(error)) << at << ": " << error;
    };
    for (std::size_t cut = 0; cut <= f.stream.size(); ++cut)
      check(Bytes(f.stream.begin(), f.stream.begin() + static_cast<std::ptrdiff_t>(cut)), cut);
    for (std::size_t at = 0; at + 4 <= f.stream.size(); ++at) {
      for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        Bytes bad = f.stream;
        std::memcpy(&bad[at], &v, 4);
        check(bad, at);
      }
    }
  }
  // Release 7: cut and damaged bodies.
  const Bytes r7 = Release7Body(kTriangle, {{{0, 3, 6}}});
  for (std::size_t at = 0; at + 4 <= r7.size(); ++at) {
    for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
      Bytes bad = r7;
      std::memcpy(&bad[at], &v, 4);
      for (const Bytes& stream : {bad, Bytes(r7.begin(), r7.begin() + static_cast<std::ptrdiff_t>(at))}) {
        CC5PartInside part;
        const Bytes data = Release7Document(at % 3, stream);
        part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 7, 1, &part));
        part.GetCgrDocument()->OpenDocument();
        const int result = part.GetCgrDocument()->ParseStream(1);
        EXPECT_TRUE(result == 1 || result == -1);
        part.GetCgrDocument()->GetBodyCount();
      }
    }
  }
  CC5SetLastError(0);
}

// Three levels of ten: a bag of ten bodies, a bag of ten copies of it (the
// first defined by its reference, nine instances) and a root of ten copies
// of that: 1,000 tessellations over the ten bodies' data.
TEST(CgrBodyTessellations, NestedInstancesShareData) {
  Body b;
  b.vertices = kTriangle;
  Bytes bodies;
  for (int i = 0; i < 10; ++i) {
    const Bytes one = BodyBytes(b);
    bodies.insert(bodies.end(), one.begin(), one.end());
  }
  auto level = [](std::uint32_t id, const Bytes& definition) {
    Rec r;
    r.B(1).Compact(id).Add(definition);
    for (int i = 0; i < 9; ++i) r.B(1).Compact(id).B(0);
    return r.b;
  };
  // An empty bag closes the bodies: after a body record the walk scans on to
  // the next bag, body or attribute tag, which would pass a reference.
  const Bytes closing = ColouredBag(13, 0, 255, nullptr, 0, {});
  bodies.insert(bodies.end(), closing.begin(), closing.end());
  const Bytes l1 = ColouredBag(13, 0, 255, nullptr, 11, bodies);
  const Bytes l2 = ColouredBag(13, 0, 255, nullptr, 10, level(1, l1));
  RepDoc d(ColouredBag(13, 0, 255, nullptr, 10, level(2, l2)), 13);
  ASSERT_EQ(d.Parse(), "");
  ASSERT_EQ(d.cgr->GetBodyCount(), 1000);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_NE(d.cgr->GetBody(i), nullptr);
    ASSERT_EQ(d.cgr->GetBody(i)->GetVertex(0), d.cgr->GetBody(i % 10)->GetVertex(0)) << i;
  }
  EXPECT_NE(d.cgr->GetBody(0)->GetVertex(0), d.cgr->GetBody(1)->GetVertex(0));
}
