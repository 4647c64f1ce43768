// The reader of a CGR's 3D annotations: the scene-graph reps and 2D
// primitives, the record reader with its release-dependent layouts, the view
// planes, annotations and set with its compaction, the TPS containers and the
// two tolerancing XML documents, on hand-built data laid out field by field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Reader.h"
#include "core/text/Base64.h"
#include "fuzz/ReaderFuzzCgrAnnot.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrAnnot.h"
#include "reader/cgr/C5CgrAnnotXml.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileContext.h"
#include "tests/reader/cgr/CgrAnnotFixture.h"

namespace {

using cgrtest::Bytes;
using cgrtest::Rec;

const float kM[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1};
const float kP[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};

// A document of the release without data, for reading records directly.
struct Reader {
  CC5PartInside part;
  CC5Cgr* cgr;
  explicit Reader(int release) {
    part.SetCgrDocument(new CC5Cgr(nullptr, 0, release, 1, &part));
    cgr = part.GetCgrDocument();
  }
  CC5CGRReps* Read(CC5CgrStream& stream, bool first = true) {
    CC5CGRReps* rep = nullptr;
    cgr->SetFirstAnnotationRecord(first);
    cgr->ReadAnnotationRep(&stream, &rep, nullptr);
    return rep;
  }
};

CC5CgrStream StreamOver(const Bytes& b, int release) {
  return CC5CgrStream(b.data(), static_cast<std::uint32_t>(b.size()), 1, release, false, false, nullptr);
}

// ---------------------------------------------------------------- primitives and reps

TEST(CgrAnnotClasses, PrimitiveDefaultsColourAndQueries) {
  CC5CGR2DPolyLineInside line;
  EXPECT_EQ(line.GetPrimitiveType(), 255);
  line.SetGraphicAttributes(CC5GraphicAttributeSet(0, (17u << 24) | (34u << 16) | (51u << 8) | 128u));
  int r = 0, g = 0, b = 0, t = 0;
  EXPECT_TRUE(line.GetColor(&r, &g, &b, &t));
  EXPECT_EQ(r, 17);
  EXPECT_EQ(g, 34);
  EXPECT_EQ(b, 51);
  EXPECT_EQ(t, 127);

  CC5CGR2DPolygonInside polygon;
  auto* pts = static_cast<float*>(std::malloc(4 * sizeof(float)));
  polygon.SetPoints(pts, 2);
  polygon.SetPolygonKind(2);
  const float* out = nullptr;
  int n = 0;
  EXPECT_FALSE(polygon.GetPoints(&out, &n));
  polygon.SetPolygonKind(0);
  EXPECT_TRUE(polygon.GetPoints(&out, &n));
  EXPECT_EQ(n, 2);

  CC5CGR2DAnnotationTextInside text;
  char* s = static_cast<char*>(std::malloc(3));
  std::strcpy(s, "ab");
  text.SetTextString(s);
  EXPECT_FALSE(text.GetText(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

  CC5CGR2DRectangleInside rect;
  const float v[4] = {1, 2, 3, 4};
  rect.SetCorners(v);
  const float* first = nullptr;
  const float* second = nullptr;
  EXPECT_TRUE(rect.GetCorners(&first, &second));
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(first[1], 2);
  EXPECT_EQ(second[0], 3);
  EXPECT_EQ(second[1], 4);

  CC5CGR2DArrowSymbolInside arrow;
  const float at[2] = {5, 6};
  arrow.SetArrow(at, 2, 5, 1);
  float position[2], point[2] = {9, 9}, f = 0, g3 = 9;
  int kind = 0;
  EXPECT_TRUE(arrow.GetArrow(position, point, &f, &g3, &kind));
  EXPECT_EQ(point[0], 0);
  EXPECT_EQ(point[1], 0);
  EXPECT_EQ(g3, 0);
  EXPECT_EQ(kind, 5);

  // A copy of a polyline with three points owns its own six floats.
  CC5CGR2DPolyLineInside three;
  auto* six = static_cast<float*>(std::malloc(6 * sizeof(float)));
  for (int i = 0; i < 6; ++i) six[i] = static_cast<float>(i + 1);
  three.SetPoints(six, 3, 1);
  three.SetPrimitiveType(129);
  three.SetSpareValue(42);
  CC5CGR2DPolyLineInside copy(three);
  const float* a = nullptr;
  const float* c = nullptr;
  int na = 0, nc = 0, flag = 0;
  ASSERT_TRUE(three.GetPoints(&a, &na, &flag));
  ASSERT_TRUE(copy.GetPoints(&c, &nc, &flag));
  EXPECT_NE(a, c);
  EXPECT_EQ(nc, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i], a[i]);
  EXPECT_EQ(copy.GetPrimitiveType(), 129);
  EXPECT_EQ(copy.GetSpareValue(), 42);
}

TEST(CgrAnnotClasses, RepsAndBoundingObjects) {
  CC5CGR2DBoundingBoxInside box;
  float w = 0, h = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  EXPECT_TRUE(box.GetHalfSize(&w, &h));
  EXPECT_EQ(w, 0.5f);
  EXPECT_EQ(h, 0.5f);
  EXPECT_TRUE(box.GetBounds(&x0, &x1, &y0, &y1));
  EXPECT_EQ(x0, -0.5f);
  EXPECT_EQ(x1, 0.5f);
  EXPECT_EQ(y0, -0.5f);
  EXPECT_EQ(y1, 0.5f);
  EXPECT_EQ(box.GetFifthValue(), 0);

  CC5CGR3DBagRepInside bag;
  bag.SetLayer(static_cast<std::int16_t>(0xFFFF));
  EXPECT_EQ(bag.GetLayer(), -1);
  auto** kids = new CC5CGRReps*[2]();
  kids[0] = new CC5CGR2DTo3DRepInside;
  bag.SetChildren(kids);
  bag.SetChildCount(2);
  CC5CGRReps* child = nullptr;
  int index = 2;
  EXPECT_FALSE(bag.GetChild(&child, index));
  index = -1;
  EXPECT_FALSE(bag.GetChild(&child, index));
  index = 1;
  EXPECT_TRUE(bag.GetChild(&child, index));
  EXPECT_EQ(child, nullptr);
}

TEST(CgrAnnotClasses, CopiesOfRepsDropColourAccumulatedMatrixAndChildren) {
  CC5CGR3DBagRepInside bag;
  bag.SetRepType(98);
  bag.SetElementId(77);
  bag.SetLayer(5);
  bag.SetGraphicAttributes(CC5GraphicAttributeSet(1, 0x11223344u));
  auto* centre = static_cast<float*>(std::malloc(3 * sizeof(float)));
  centre[0] = 1, centre[1] = 2, centre[2] = 3;
  bag.SetBoundingSphere(new CC5CGR3DBoundingSphereInside(9, 8, centre));
  CC5CGRMatrix* local = nullptr;
  CC5Cgr::NewIdentityMatrix(&local);
  local->m[3][0] = 11;
  bag.SetLocalMatrix(local);
  CC5CGRMatrix* acc = nullptr;
  CC5Cgr::NewIdentityMatrix(&acc);
  bag.SetAccumulatedMatrix(acc);

  CC5CGR3DBagRepInside copy(bag);
  EXPECT_EQ(copy.GetRepType(), 98);
  EXPECT_EQ(copy.GetElementId(), 77);
  EXPECT_EQ(copy.GetLayer(), 5);
  CC5GraphicAttributeSet attributes(0, 0);
  copy.GetGraphicAttributes(&attributes);
  EXPECT_EQ(attributes.GetFlags(), 0xFD040400u);
  EXPECT_EQ(attributes.GetColorWord(), 255u);
  CC5CGR3DBoundingSphere* sphere = nullptr;
  ASSERT_TRUE(copy.GetBoundingSphere(&sphere));
  EXPECT_EQ(sphere->GetRadius(), 9);
  EXPECT_EQ(sphere->GetSecondScalar(), 8);
  const float* c = nullptr;
  ASSERT_TRUE(sphere->GetCenter(&c));
  EXPECT_EQ(c[2], 3);
  CC5CGRMatrix* m = nullptr;
  ASSERT_TRUE(copy.GetLocalMatrix(&m));
  EXPECT_NE(m, local);
  EXPECT_EQ(m->m[3][0], 11);
  EXPECT_FALSE(copy.GetAccumulatedMatrix(&m));

  // A copied 2D-to-3D rep has no accumulated matrix: true, the value untouched.
  CC5CGR2DTo3DRepInside to3d;
  CC5CGR2DTo3DRepInside to3dCopy(to3d);
  CC5CGRMatrix sentinel{};
  CC5CGRMatrix* given = &sentinel;
  EXPECT_TRUE(to3dCopy.GetAccumulatedMatrix(&given));
  EXPECT_EQ(given, &sentinel);

  // The leader side of a custom rep answers with the rep's own primitives.
  CC5CGR2DCustomRepInside custom;
  auto** prims = new CC5CGRGraphicPrimitive*[3]();
  for (int i = 0; i < 3; ++i) prims[i] = new CC5CGR2DRectangleInside;
  custom.SetPrimitives(prims);
  custom.SetPrimitiveCount(3);
  CC5CGRLeader* leader = custom.AsLeader();
  CC5CGRGraphicPrimitive* viaLeader = nullptr;
  CC5CGRGraphicPrimitive* own = nullptr;
  EXPECT_TRUE(leader->GetPrimitive(2, &viaLeader));
  EXPECT_TRUE(custom.GetPrimitive(2, &own));
  EXPECT_EQ(viaLeader, own);
  EXPECT_FALSE(leader->GetPrimitive(3, &viaLeader));
  EXPECT_EQ(leader->GetPrimitiveCount(), 3);
}

TEST(CgrAnnotClasses, MatrixHelpers) {
  CC5CGRMatrix* a = nullptr;
  CC5Cgr::NewIdentityMatrix(&a);
  CC5CGRMatrix m{}, p{};
  std::memcpy(m.m, kM, sizeof kM);
  std::memcpy(p.m, kP, sizeof kP);
  CC5Cgr::ComposeMatrix(&m, &a, 1);
  CC5Cgr::ComposeMatrix(&p, &a, 1);
  // M x P: the translation row of M mapped by P, plus P's.
  EXPECT_EQ(a->m[0][0], 2);
  EXPECT_EQ(a->m[3][0], 15);
  EXPECT_EQ(a->m[3][1], 26);
  EXPECT_EQ(a->m[3][2], 37);
  CC5CGRMatrix* none = nullptr;
  CC5Cgr::ComposeMatrix(nullptr, &none, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->m[1][1], 1);
  CC5Cgr::ComposeMatrix(&m, &none, 0);
  EXPECT_EQ(none->m[3][2], 30);
  CC5Cgr::ComposeMatrix(&p, &none, 7);
  EXPECT_EQ(none->m[3][2], 30);
  delete a;
  delete none;
}

// ---------------------------------------------------------------- the record reader

TEST(CgrAnnotReader, PassOverAndEndOfChildren) {
  // A 3D bag of three children whose second has tag 50: two children, the second read from the third record.
  Rec r3;
  r3.Bag3D(98, 1, 0, 0, nullptr, 3);
  r3.P().Bag3D(137, 1, 11, 0, nullptr, 0);
  r3.P().U8(50);
  r3.P().Bag3D(137, 1, 33, 0, nullptr, 0);
  const Bytes b3 = r3.Take();
  Reader reader(15);
  CC5CgrStream s3 = StreamOver(b3, 15);
  std::unique_ptr<CC5CGRReps> bag(reader.Read(s3));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetChildCount(), 2);
  EXPECT_EQ(CgrAnnotRepChild(bag.get(), 1)->GetElementId(), 33);
  EXPECT_EQ(s3.GetOffset(), b3.size());

  // A 2D bag of three whose second has tag 50: one child, the rest unread by the bag.
  Rec r2;
  r2.Bag2D(nullptr, 3);
  r2.P().Custom(0);
  r2.P().U8(50);
  r2.Bag2DTail(0, 15);
  const Bytes b2 = r2.Take();
  CC5CgrStream s2 = StreamOver(b2, 15);
  std::unique_ptr<CC5CGRReps> bag2(reader.Read(s2));
  ASSERT_NE(bag2, nullptr);
  EXPECT_EQ(bag2->GetChildCount(), 1);
  EXPECT_EQ(s2.GetOffset(), b2.size());
}

TEST(CgrAnnotReader, ReferencesSkippedCustomRepAndAccumulatedMatrix) {
  Reader reader(15);
  // A 3D bag registered under 7 with one 2D-to-3D child (own matrix P, the child's M), then a reference to 7.
  Rec r;
  r.Bag3D(98, 1, 5, 0, kP, 2);
  r.P(7).Bag3D(98, 2, 6, 3, nullptr, 1);
  r.P().Bag3D(137, 3, 8, 0, kM, 0);
  r.P(7).U8(1);
  const Bytes b = r.Take();
  CC5CgrStream s = StreamOver(b, 15);
  std::unique_ptr<CC5CGRReps> top(reader.Read(s));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(s.GetOffset(), b.size());
  ASSERT_EQ(top->GetChildCount(), 2);
  CC5CGRReps* registered = CgrAnnotRepChild(top.get(), 0);
  CC5CGRReps* copy = CgrAnnotRepChild(top.get(), 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, registered);
  EXPECT_EQ(copy->GetRepType(), 98);
  EXPECT_EQ(copy->GetElementId(), 6);
  EXPECT_EQ(copy->GetLayer(), 3);
  ASSERT_EQ(copy->GetChildCount(), 1);
  CC5CGRReps* copiedChild = CgrAnnotRepChild(copy, 0);
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_NE(copiedChild, CgrAnnotRepChild(registered, 0));
  EXPECT_EQ(CgrAnnotRepParent(copiedChild), copy);
  EXPECT_EQ(CgrAnnotRepParent(copy), top.get());
  // The accumulated matrix of the deepest rep: M x (no matrix) x P.
  CC5CGRMatrix* acc = nullptr;
  ASSERT_TRUE(static_cast<CC5CGR2DTo3DRepInside*>(CgrAnnotRepChild(registered, 0))->GetAccumulatedMatrix(&acc));
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(acc->m[3][0], 15);
  EXPECT_EQ(acc->m[3][1], 26);
  EXPECT_EQ(acc->m[3][2], 37);

  // A reference without an id yields nothing.
  Rec none;
  none.P().U8(1);
  const Bytes bn = none.Take();
  CC5CgrStream sn = StreamOver(bn, 15);
  EXPECT_EQ(reader.Read(sn, false), nullptr);

  // A custom rep record (100) inside a 2D bag: the bag's flag byte is dropped and its flag is 1.
  Rec bag;
  bag.Bag2D(nullptr, 2);
  bag.P().Custom(0);
  bag.P().U8(100);
  // The compact (5 bytes) and 9 bytes more: 14 from the compact's start.
  bag.C(static_cast<std::int32_t>(~14u)).Z(9);
  bag.Bag2DTail(0, 15);
  const Bytes bb = bag.Take();
  CC5CgrStream sb = StreamOver(bb, 15);
  std::unique_ptr<CC5CGRReps> bag2(reader.Read(sb));
  ASSERT_NE(bag2, nullptr);
  EXPECT_EQ(bag2->GetChildCount(), 1);
  EXPECT_EQ(static_cast<CC5CGR2DBagRepInside*>(bag2.get())->GetFlag(), 1);
  EXPECT_EQ(sb.GetOffset(), bb.size());
}

// One primitive record per row: the release, the record, its bytes and the
// type read back.
struct PrimitiveRow {
  const char* what;
  int release;
  Bytes record;
  std::size_t size;  // hand-counted from the record layout
  int type;
};

std::vector<PrimitiveRow> PrimitiveRows() {
  std::vector<PrimitiveRow> rows;
  auto add = [&](const char* what, int release, Rec r, std::size_t size, int type) {
    rows.push_back({what, release, r.Take(), size, type});
  };
  // Polyline of two points: type, 6, n, b, 16 floats bytes, (1 from 18), attributes.
  add("polyline r17", 17, Rec().PolyLine({1, 2, 3, 4}, 17), 1 + 6 + 1 + 1 + 16 + 8, 129);
  add("polyline r18", 18, Rec().PolyLine({1, 2, 3, 4}, 18), 1 + 6 + 1 + 1 + 16 + 1 + 8, 129);
  // Polygon: from 19 a compact c and a byte k, then c + 2, 2c - 2, 2c, 2c + 2 or no integers.
  add("polygon r18", 18, Rec().Polygon(0, {1, 2, 3, 4}, 18), 1 + 6 + 1 + 1 + 16 + 8, 131);
  for (int k = 0; k <= 5; ++k) {
    const int c = 3;
    const int dropped = k == 1 ? c + 2 : k == 2 ? 2 * c - 2 : k == 3 ? 2 * c : k == 4 ? 2 * c + 2 : 0;
    add("polygon r19", 19, Rec().Polygon(0, {1, 2, 3, 4}, 19, c, k),
        1 + 6 + 1 + 1 + 1 + 16 + 1 + 4 * static_cast<std::size_t>(dropped) + 8, 131);
  }
  // Text: the font, the text, fixed runs; from 17 two compacts and 2 bytes, before a byte and 1 more;
  // 28 bytes unless the font is one of the nine symbol fonts.
  add("text r16", 16, Rec().TextPrimitive("Monos.pfb", "Hi", 16), 228 + 8, 105);
  add("text r17", 17, Rec().TextPrimitive("Monos.pfb", "Hi", 17), 230 + 8, 105);
  for (const char* font : {"SYM1.font", "SYM2.font", "SYM3.font", "SYM4.font", "SSS1.font", "SSS2.font", "SSS3.font",
                           "SSS4.font"})
    add(font, 17, Rec().TextPrimitive(font, "Hi", 17), 230 + 8 - 28, 105);
  add("SYM2_Italic.font", 17, Rec().TextPrimitive("SYM2_Italic.font", "Hi", 17), 230 + 8 - 28 + 7, 105);
  add("arc circle", 15, Rec().ArcCircle(1, 2, 3, 4, 5), 1 + 6 + 40 + 2 + 16 + 8, 121);
  add("arc ellipse", 15, Rec().ArcEllipse(1, 2, 3, 4, 5, 6), 1 + 6 + 48 + 2 + 24 + 8, 128);
  add("rectangle", 15, Rec().Rectangle(1, 2, 3, 4), 1 + 6 + 1 + 16 + 8, 132);
  add("arrow kind 5", 15, Rec().Arrow(135, 1, 1, 2, 3, 5), 1 + 6 + 1 + 12 + 1 + 8, 135);
  for (int k : {14, 15, 16, 17, 30, 31, 32})
    add("arrow long", 15, Rec().Arrow(135, 1, 1, 2, 3, k, 4, 5, 6), 1 + 6 + 1 + 12 + 1 + 12 + 8, 135);
  add("symbol kind 5", 15, Rec().Arrow(136, 1, 1, 2, 3, 5), 1 + 6 + 1 + 12 + 1 + 8, 136);
  for (int k : {14, 17}) add("symbol 14/17", 15, Rec().Arrow(136, 1, 1, 2, 3, k, 4, 5, 6), 1 + 6 + 1 + 12 + 1 + 12 + 8, 136);
  return rows;
}

TEST(CgrAnnotReader, PrimitiveLayoutsByRelease) {
  for (const PrimitiveRow& row : PrimitiveRows()) {
    SCOPED_TRACE(std::string(row.what) + " release " + std::to_string(row.release));
    EXPECT_EQ(row.record.size(), row.size);
    Reader reader(row.release);
    Bytes data = row.record;
    data.push_back(0xEE);  // a byte after the record stays unread
    CC5CgrStream s = StreamOver(data, row.release);
    CC5CGRGraphicPrimitive* p = nullptr;
    reader.cgr->ReadGraphicPrimitives(&s, &p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(s.GetOffset(), row.size);
    EXPECT_EQ(p->GetPrimitiveType(), row.type);
    CC5CGRGraphicPrimitive* copy = nullptr;
    reader.cgr->CopyGraphicPrimitive(&copy, p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPrimitiveType(), row.type);
    delete copy;
    delete p;
  }
  // The values of a text record reach the text.
  Reader reader(17);
  const Bytes text = Rec().TextPrimitive("Monos.pfb", "Hi", 17, 100).Take();
  CC5CgrStream s = StreamOver(text, 17);
  CC5CGRGraphicPrimitive* p = nullptr;
  reader.cgr->ReadGraphicPrimitives(&s, &p);
  std::unique_ptr<CC5CGRGraphicPrimitive> owned(p);
  ASSERT_NE(p, nullptr);
  const char* font = nullptr;
  const char* string = nullptr;
  float f1 = 0, f2 = 0, f5 = 0, f6 = 0, f7 = 0;
  const float* pair = nullptr;
  const float* g = nullptr;
  ASSERT_TRUE(static_cast<CC5CGR2DAnnotationText*>(p)->GetText(&font, &string, &f1, &f2, &pair, &f5, &f6, &g, &f7));
  EXPECT_STREQ(font, "Monos.pfb");
  EXPECT_STREQ(string, "Hi");
  EXPECT_EQ(f1, 101);
  EXPECT_EQ(f2, 102);
  EXPECT_EQ(pair[0], 103);
  EXPECT_EQ(pair[1], 104);
  EXPECT_EQ(f5, 105);
  EXPECT_EQ(f6, 106);
  EXPECT_EQ(g[0], 111);
  EXPECT_EQ(g[7], 118);
  EXPECT_EQ(f7, 107);
  // An unknown type byte yields nothing and consumes only itself.
  const Bytes unknown = {200, 1, 2};
  CC5CgrStream su = StreamOver(unknown, 17);
  CC5CGRGraphicPrimitive* none = nullptr;
  reader.cgr->ReadGraphicPrimitives(&su, &none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(su.GetOffset(), 1u);
}

// ---------------------------------------------------------------- views, annotations, set

// The graph of a view: 3D bag, two 2D-to-3D reps; the first over a 2D bag of
// a frame custom rep (one polygon) and two axes (polyline and arrow), the
// second over a 2D bag with the third axis.
Bytes ViewGraph(int release, int bagChildren = 2, int framePrimitive = 131) {
  Rec r;
  r.Bag3D(98, 50, 0, 0, nullptr, bagChildren);
  r.P().Bag3D(137, 50, 0, 0, kM, 1);
  r.P().Bag2D(nullptr, 3);
  r.P().Custom(1);
  if (framePrimitive == 131)
    r.Polygon(0, {0, 0, 1, 0, 1, 1}, release);
  else
    r.Rectangle(0, 0, 1, 1);
  for (int axis = 0; axis < 2; ++axis) {
    r.P().Custom(2);
    r.PolyLine({0, 0, static_cast<float>(axis + 1), 0}, release);
    r.Arrow(135, 1, 1, 0, 2, 14, 1, 0, 22.5f);
  }
  r.Bag2DTail(0, release);
  r.P().Bag3D(137, 50, 0, 0, kP, 1);
  r.P().Bag2D(nullptr, 1);
  r.P().Custom(2);
  r.PolyLine({0, 0, 0, 3}, release);
  r.Arrow(135, 1, 0, 3, 2, 14, 0, 1, 22.5f);
  r.Bag2DTail(0, release);
  for (int extra = 2; extra < bagChildren; ++extra) r.P().Bag3D(137, 1, 0, 0, nullptr, 0);
  return r.Take();
}

// The graph of an annotation: 3D bag; child 0 a 2D-to-3D rep over a 2D bag
// of custom reps holding `groups` primitives each (texts), child 1 a 2D-to-3D
// rep over a 2D bag of `leaders` leaders (polyline and arrow).
Bytes AnnotationGraph(int release, const std::vector<int>& groups, int leaders, float radius = 4) {
  Rec r;
  r.Bag3D(98, radius, 0, 0, nullptr, 2);
  r.P().Bag3D(137, radius, 0, 0, kM, 1);
  r.P().Bag2D(kP, static_cast<int>(groups.size()));
  for (int n : groups) {
    r.P().Custom(n);
    for (int i = 0; i < n; ++i) r.TextPrimitive("Monos.pfb", "Ra", release, static_cast<float>(i));
  }
  r.Bag2DTail(1, release);
  r.P().Bag3D(137, radius, 0, 0, nullptr, 1);
  r.P().Bag2D(nullptr, leaders);
  for (int i = 0; i < leaders; ++i) {
    r.P().Custom(2);
    r.PolyLine({0, 0, 5, 5}, release);
    r.Arrow(135, 1, 5, 5, 2, 5);
  }
  r.Bag2DTail(0, release);
  return r.Take();
}

TEST(CgrAnnotSetTest, ViewPlaneShapes) {
  for (int release : {15, 18, 19}) {
    SCOPED_TRACE(release);
    Reader reader(release);
    const Bytes g = ViewGraph(release);
    CC5CgrStream s = StreamOver(g, release);
    CC5CGRViewPlaneInside view;
    view.SetRep(reader.Read(s));
    EXPECT_EQ(s.GetOffset(), g.size());
    CC5CGRMatrix* first = nullptr;
    CC5CGRMatrix* second = nullptr;
    ASSERT_TRUE(view.GetPlaneMatrices(&first, &second));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m[3][2], 30);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m[3][2], 7);
    CC5CGRGraphicPrimitive* p = nullptr;
    EXPECT_TRUE(view.GetFramePolygon(&p));
    for (int axis = 0; axis < 3; ++axis) {
      int a = axis;
      ASSERT_TRUE(view.GetAxisLine(&p, a));
      EXPECT_EQ(p->GetPrimitiveType(), 129);
      ASSERT_TRUE(view.GetAxisArrow(&p, a));
      EXPECT_EQ(p->GetPrimitiveType(), 135);
    }
    int three = 3;
    p = reinterpret_cast<CC5CGRGraphicPrimitive*>(&view);
    EXPECT_FALSE(view.GetAxisLine(&p, three));
    EXPECT_EQ(p, nullptr);
    CC5CGR3DBoundingSphere* sphere = nullptr;
    ASSERT_TRUE(view.GetBoundingSphere(&sphere));
    EXPECT_EQ(sphere->GetRadius(), 50);
  }
  // Three children: no plane matrices; the frame still answers from child 0.
  Reader reader(15);
  const Bytes g = ViewGraph(15, 3);
  CC5CgrStream s = StreamOver(g, 15);
  CC5CGRViewPlaneInside view;
  view.SetRep(reader.Read(s));
  CC5CGRMatrix* first = nullptr;
  CC5CGRMatrix* second = nullptr;
  EXPECT_FALSE(view.GetPlaneMatrices(&first, &second));
  CC5CGRGraphicPrimitive* p = nullptr;
  EXPECT_TRUE(view.GetFramePolygon(&p));
  // A frame that is a rectangle is no frame polygon.
  const Bytes r = ViewGraph(15, 2, 132);
  CC5CgrStream sr = StreamOver(r, 15);
  CC5CGRViewPlaneInside rectView;
  rectView.SetRep(reader.Read(sr));
  EXPECT_FALSE(rectView.GetFramePolygon(&p));
  const char* name = "x";
  EXPECT_FALSE(rectView.GetName(&name));
  char* own = static_cast<char*>(std::malloc(5));
  std::strcpy(own, "View");
  rectView.SetName(own);
  EXPECT_TRUE(rectView.GetName(&name));
  EXPECT_STREQ(name, "View");
}

TEST(CgrAnnotSetTest, AnnotationShapes) {
  Reader reader(15);
  const Bytes g = AnnotationGraph(15, {2, 3}, 2);
  CC5CgrStream s = StreamOver(g, 15);
  CC5CGRAnnotationInside a;
  a.SetRep(reader.Read(s));
  EXPECT_EQ(s.GetOffset(), g.size());
  // Texts 2 + 3 and the leaders' 2 + 2 primitives.
  EXPECT_EQ(a.GetPrimitiveCount(), 9);
  CC5CGRGraphicPrimitive* p = nullptr;
  ASSERT_TRUE(a.GetPrimitive(2, &p));
  const char* font = nullptr;
  const char* text = nullptr;
  float f1 = -1;
  ASSERT_TRUE(static_cast<CC5CGR2DAnnotationText*>(p)->GetText(&font, &text, &f1, nullptr, nullptr, nullptr, nullptr,
                                                                 nullptr, nullptr));
  EXPECT_EQ(f1, 1);  // the first text of the second custom rep
  EXPECT_FALSE(a.GetPrimitive(9, &p));
  EXPECT_FALSE(a.GetPrimitive(-1, &p));
  CC5CGRMatrix* m = nullptr;
  ASSERT_TRUE(a.GetMatrix(&m));
  EXPECT_EQ(m->m[3][0], 20);  // P x M: 5 x 2 + 10
  EXPECT_EQ(a.GetLeaderCount(), 2);
  CC5CGRLeader* leader = nullptr;
  int one = 1;
  ASSERT_TRUE(a.GetLeader(&leader, one));
  EXPECT_EQ(leader->GetPrimitiveCount(), 2);
  int two = 2;
  EXPECT_FALSE(a.GetLeader(&leader, two));
  std::uint8_t flag = 0;
  ASSERT_TRUE(a.GetFlag(&flag));
  EXPECT_EQ(flag, 1);
  CC5CGRFrame* frame = reinterpret_cast<CC5CGRFrame*>(&a);
  EXPECT_FALSE(a.GetFrame(&frame));
  EXPECT_EQ(frame, nullptr);
  // GetName delivers the name and answers false.
  char* name = static_cast<char*>(std::malloc(4));
  std::strcpy(name, "Ra1");
  a.SetName(name);
  const char* got = nullptr;
  EXPECT_FALSE(a.GetName(&got));
  EXPECT_STREQ(got, "Ra1");

  // A custom rep of two, then a 2D bag, then a custom rep of one: count 3, index 2 false.
  Rec r;
  r.Bag3D(98, 1, 0, 0, nullptr, 1);
  r.P().Bag3D(137, 1, 0, 0, nullptr, 1);
  r.P().Bag2D(nullptr, 3);
  r.P().Custom(2).Rectangle(0, 0, 1, 1).Rectangle(0, 0, 2, 2);
  r.P().Bag2D(nullptr, 0).Bag2DTail(0, 15);
  r.P().Custom(1).Rectangle(0, 0, 3, 3);
  r.Bag2DTail(0, 15);
  const Bytes mixed = r.Take();
  CC5CgrStream sm = StreamOver(mixed, 15);
  CC5CGRAnnotationInside b;
  b.SetRep(reader.Read(sm));
  EXPECT_EQ(sm.GetOffset(), mixed.size());
  EXPECT_EQ(b.GetPrimitiveCount(), 3);
  EXPECT_FALSE(b.GetPrimitive(2, &p));
  EXPECT_TRUE(b.GetPrimitive(1, &p));
  // A 3D bag with one child has no leaders.
  EXPECT_EQ(b.GetLeaderCount(), 0);
  int zero = 0;
  EXPECT_FALSE(b.GetLeader(&leader, zero));
}

TEST(CgrAnnotSetTest, CompactRemovesTypeZeroAndRenumbers) {
  CC5CGRAnnotationSetInside set;
  const int types[] = {5, 0, 7, 0, 9};
  auto** annotations = new CC5CGRAnnotationInside*[5];
  for (int i = 0; i < 5; ++i) {
    annotations[i] = new CC5CGRAnnotationInside;
    annotations[i]->SetType(types[i]);
  }
  auto** views = new CC5CGRViewPlaneInside*[3]();
  views[0] = new CC5CGRViewPlaneInside;
  auto* list = static_cast<std::int32_t*>(std::malloc(4 * sizeof(std::int32_t)));
  const std::int32_t listed[] = {0, 2, 4, 1};
  std::memcpy(list, listed, sizeof listed);
  views[0]->SetAnnotationList(4, list);
  views[2] = new CC5CGRViewPlaneInside;
  auto* zeros = static_cast<std::int32_t*>(std::malloc(2 * sizeof(std::int32_t)));
  zeros[0] = 1;
  zeros[1] = 3;
  views[2]->SetAnnotationList(2, zeros);
  set.SetAnnotations(annotations, 5);
  set.SetViews(views, 3);
  set.Compact();
  ASSERT_EQ(set.GetAnnotationCount(), 3);
  const int kept[] = {5, 7, 9};
  for (int i = 0; i < 3; ++i) {
    CC5CGRAnnotation* a = nullptr;
    int at = i;
    ASSERT_TRUE(set.GetAnnotation(&a, at));
    EXPECT_EQ(a->GetType(), kept[i]);
  }
  CC5CGRViewPlane* v = nullptr;
  int zero = 0;
  ASSERT_TRUE(set.GetView(&v, zero));
  int count = 0;
  const std::int32_t* indices = nullptr;
  ASSERT_TRUE(v->GetAnnotationList(&count, &indices));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 1);
  EXPECT_EQ(indices[2], 2);
  int one = 1;
  EXPECT_FALSE(set.GetView(&v, one));
  int two = 2;
  ASSERT_TRUE(set.GetView(&v, two));
  EXPECT_FALSE(v->GetAnnotationList(&count, &indices));
}

// ---------------------------------------------------------------- Base64 and the XML decoders

TEST(CgrAnnotXml, Base64Variant) {
  int length = 0;
  unsigned char* bytes = nullptr;
  ASSERT_EQ(CC5Cgr::DecodeBase64("QUJD", &length, &bytes), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(bytes[0], 0x41);
  EXPECT_EQ(bytes[1], 0x42);
  EXPECT_EQ(bytes[2], 0x43);
  EXPECT_EQ(bytes[3], 0);
  std::free(bytes);
  ASSERT_EQ(CC5Cgr::DecodeBase64("QQ", &length, &bytes), 1);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(bytes[0], 0x10);
  std::free(bytes);
  // Three characters: the partial group first, then a full group.
  ASSERT_EQ(CC5Cgr::DecodeBase64("QUJQUJD", &length, &bytes), 1);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(bytes[0], (16 % 16) * 16 + 20 / 4);
  EXPECT_EQ(bytes[1], (20 % 4) * 64 + 9);
  EXPECT_EQ(bytes[2], 0x41);
  std::free(bytes);
  unsigned char* plus = nullptr;
  unsigned char* colon = nullptr;
  ASSERT_EQ(CC5Cgr::DecodeBase64("AB+/", &length, &plus), 1);
  ASSERT_EQ(CC5Cgr::DecodeBase64("AB:/", &length, &colon), 1);
  EXPECT_EQ(std::memcmp(plus, colon, 3), 0);
  std::free(plus);
  std::free(colon);
  EXPECT_EQ(CC5Cgr::DecodeBase64("QUJDQ", &length, &bytes), -1);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(CC5Cgr::Base64CharValue(':'), 62);
  EXPECT_EQ(CC5Cgr::Base64CharValue('+'), 62);
  EXPECT_EQ(CC5Cgr::Base64CharValue('/'), 63);
  EXPECT_EQ(CC5Cgr::Base64CharValue('='), 255);
  EXPECT_EQ(CC5Cgr::Base64CharValue('a'), 26);
}

TEST(CgrAnnotXml, TpsLocTypes) {
  const int table[][2] = {{1, 1},   {2, 2},   {4, 3},   {5, 4},   {6, 24},  {7, 5},   {8, 6},   {9, 7},
                          {10, 8},  {11, 9},  {12, 10}, {16, 11}, {17, 12}, {18, 13}, {19, 14}, {20, 15},
                          {21, 16}, {22, 17}, {23, 18}, {24, 19}, {25, 20}, {26, 8},  {27, 9},  {29, 21},
                          {31, 22}, {34, 23}, {35, 24}, {36, 25}, {3, 0},   {13, 0},  {0, 0},   {37, 0}};
  for (const auto& row : table) EXPECT_EQ(CC5CgrMapTpsLocType(row[0]), row[1]) << row[0];
}

TEST(CgrAnnotXml, TolerancingTextFraming) {
  char* text = nullptr;
  std::size_t length = 0;
  // Release 14, a short FF-form document: L = 6 is not above 255, so the
  // text is taken from offset 1 (the FF's length bytes), at most 3 pairs.
  const Bytes shortFF = {0xFF, 6, 0, 0, 0, '4', '1', '4', '2', 0};
  ASSERT_EQ(CC5CgrExtractTolerancingText(shortFF.data(), static_cast<std::int64_t>(shortFF.size()), 14, 1, &text,
                                         &length),
            1);
  EXPECT_EQ(length, 0u);  // byte 06 is no hex digit: the text ends at once
  std::free(text);
  // A one-byte length: pairs from offset 1, a non-hex byte ends the text.
  const Bytes oneByte = {8, '3', 'C', '6', '1', 'x', '2', 0};
  ASSERT_EQ(CC5CgrExtractTolerancingText(oneByte.data(), static_cast<std::int64_t>(oneByte.size()), 14, 1, &text,
                                         &length),
            1);
  EXPECT_EQ(std::string(text, length), "<a");
  std::free(text);
  // L above 255: from offset 5, L / 2 pairs, limited by the block.
  Bytes hex = {0xFF, 0x00, 0x02, 0, 0};  // 512 little-endian
  for (int i = 0; i < 10; ++i) hex.insert(hex.end(), {'4', '1'});
  hex.push_back(0);
  ASSERT_EQ(CC5CgrExtractTolerancingText(hex.data(), static_cast<std::int64_t>(hex.size()), 14, 1, &text, &length), 1);
  EXPECT_EQ(std::string(text, length), "AAAAAAAAAA");
  std::free(text);
  // Releases 15 and 16: L - 4 and L when L is above 255, else nothing.
  Bytes plain = {0xFF, 0x04, 0x01, 0, 0};  // 260
  plain.insert(plain.end(), 260, 'x');
  plain.push_back(0);
  ASSERT_EQ(CC5CgrExtractTolerancingText(plain.data(), static_cast<std::int64_t>(plain.size()), 15, 1, &text, &length),
            1);
  EXPECT_EQ(length, 256u);
  std::free(text);
  ASSERT_EQ(CC5CgrExtractTolerancingText(plain.data(), static_cast<std::int64_t>(plain.size()), 16, 1, &text, &length),
            1);
  EXPECT_EQ(length, 260u);
  std::free(text);
  // Big-endian length for byte order 0; more than the block: nothing to read.
  const Bytes big = {0xFF, 0, 0, 0x01, 0x04, 'x', 0};
  EXPECT_EQ(CC5CgrExtractTolerancingText(big.data(), static_cast<std::int64_t>(big.size()), 16, 0, &text, &length), 0);
  const Bytes small = {20, '<', 'a', '/', '>', 0};
  ASSERT_EQ(CC5CgrExtractTolerancingText(small.data(), static_cast<std::int64_t>(small.size()), 16, 1, &text, &length),
            1);
  EXPECT_EQ(length, 0u);
  std::free(text);
  const Bytes cut = {0xFF, 1, 0};
  EXPECT_EQ(CC5CgrExtractTolerancingText(cut.data(), static_cast<std::int64_t>(cut.size()), 15, 1, &text, &length), 0);
}

// ---------------------------------------------------------------- whole documents

Bytes Deflate(const std::string& text) {
  uLongf n = compressBound(static_cast<uLong>(text.size()));
  Bytes out(n);
  compress2(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 8);
  out.resize(n);
  return out;
}

// The "V4V5_FDT" stream of one document (and, with `second`, the first
// document a lead that names level 52600).
Bytes FdtStream(const std::string& xml, const std::string* second = nullptr) {
  Rec r;
  const Bytes first = Deflate(xml);
  r.C(static_cast<std::int64_t>(xml.size())).C(static_cast<std::int64_t>(first.size())).Add(first);
  if (second != nullptr) {
    const Bytes more = Deflate(*second);
    r.U8(1).C(static_cast<std::int64_t>(second->size())).C(static_cast<std::int64_t>(more.size())).Add(more);
  }
  return r.Take();
}

std::string Embedded(const Bytes& graph, int release) {
  Rec r;
  r.Text("V5SceneGraph").U8(1).C(static_cast<std::int64_t>(cgrtest::LevelOf(release))).Add(graph);
  Bytes b = r.Take();
  while (b.size() % 3 != 0) b.push_back(0);
  return catv5::text::Base64Encode(b);
}

std::string FdtXml(int release, const std::string& viewList = "1 3 ", const char* magic = nullptr) {
  std::string xml = "<?xml version=\"1.0\"?><Functional_Tolerancing_Annotation Version=\"51800\">"
                    "<AnnotationSet><TPSId Name=\"Set.1\"/></AnnotationSet><RootTPSs>";
  const int codes[] = {1, 3, 35};
  for (int i = 0; i < 3; ++i) {
    std::string buf = Embedded(AnnotationGraph(release, {1}, 1, static_cast<float>(i + 1)), release);
    if (magic != nullptr && i == 1) buf = catv5::text::Base64Encode(Bytes(magic, magic + 15));
    xml += "<TPS><TPSId Name=\"A" + std::to_string(i) + "\"/><TPSLoc Type=\"" + std::to_string(codes[i]) +
           "\"/><Rep><Buf>" + buf + "</Buf></Rep></TPS>";
  }
  xml += "</RootTPSs><RootViews><TPSView><TPSId Name=\"Front View.1\"/><TPSs>" + viewList + "</TPSs><Rep><Buf>" +
         Embedded(ViewGraph(release), release) + "</Buf></Rep></TPSView></RootViews></Functional_Tolerancing_Annotation>";
  return xml;
}

struct Doc {
  Bytes file;
  CC5PartInside part;
  CC5Cgr* cgr = nullptr;
  Doc(int release, const cgrtest::AnnotStreams& streams, bool option4 = true, int order = 1) {
    file = cgrtest::AnnotFixture(order, release, streams).Build();
    if (option4) V5FileEnableReadOption4(part.GetFileContext());
    part.SetCgrDocument(new CC5Cgr(file.data(), static_cast<std::uint32_t>(file.size()), release, order, &part));
    cgr = part.GetCgrDocument();
    cgr->OpenDocument();
  }
};

const char* Name(const CC5CGRViewPlane* v) {
  const char* n = nullptr;
  v->GetName(&n);
  return n;
}
const char* Name(const CC5CGRAnnotation* a) {
  const char* n = nullptr;
  a->GetName(&n);
  return n;
}
std::vector<int> List(const CC5CGRViewPlane* v) {
  int count = 0;
  const std::int32_t* list = nullptr;
  if (!v->GetAnnotationList(&count, &list)) return {};
  return std::vector<int>(list, list + count);
}

cgrtest::AnnotStreams Release15Streams(const std::string& xml) {
  cgrtest::AnnotStreams s;
  Rec tps;
  tps.C(2).Add(AnnotationGraph(15, {1}, 1, 1)).Add(AnnotationGraph(15, {2}, 0, 2));
  s.tps = tps.Take();
  Rec view;
  view.C(1).Add(ViewGraph(15));
  s.view = view.Take();
  Rec model;
  model.U8(0xFF).U32(static_cast<std::uint32_t>(xml.size() + 4)).Text(xml.c_str()).U8(0);
  s.model = model.Take();
  return s;
}

const std::string kXml15 =
    "<?xml version=\"1.0\"?><TolerancingData version=\"51500\"><AnnotationSet><Na V=\"Annotation Set.1\"/>"
    "</AnnotationSet><Annotations><TPS><Ty V=\"4\"/><Na V=\"Geometrical Tolerance.1\"/></TPS><TPS><Ty V=\"29\"/>"
    "<Na V=\"Roughness.1\"/></TPS><TPS><Ty V=\"5\"/><Na V=\"ignored\"/></TPS></Annotations><ViewRoot><View>"
    "<Na V=\"Front View.1\"/><Id V=\" 2;5;\"/></View></ViewRoot></TolerancingData>";

TEST(CgrAnnotDocument, Release15RecordContainersAndPlainXml) {
  Doc doc(15, Release15Streams(kXml15));
  int flag = 0;
  EXPECT_TRUE(doc.cgr->HasAnnotationContainers(&flag));
  EXPECT_EQ(flag, 1);
  CC5CGRAnnotationSet* set = nullptr;
  ASSERT_TRUE(doc.cgr->ReadAnnotationSet(&set));
  ASSERT_NE(set, nullptr);
  EXPECT_STREQ(set->GetName(), "Annotation Set.1");
  ASSERT_EQ(set->GetAnnotationCount(), 2);
  CC5CGRAnnotation* a = nullptr;
  int zero = 0, one = 1;
  ASSERT_TRUE(set->GetAnnotation(&a, zero));
  EXPECT_EQ(a->GetType(), 4);
  EXPECT_STREQ(Name(a), "Geometrical Tolerance.1");
  CC5CGR3DBoundingSphere* sphere = nullptr;
  ASSERT_TRUE(a->GetBoundingSphere(&sphere));
  EXPECT_EQ(sphere->GetRadius(), 1);
  EXPECT_EQ(a->GetLeaderCount(), 1);
  ASSERT_TRUE(set->GetAnnotation(&a, one));
  EXPECT_EQ(a->GetType(), 29);
  EXPECT_EQ(a->GetPrimitiveCount(), 2);
  ASSERT_EQ(set->GetViewCount(), 1);
  CC5CGRViewPlane* v = nullptr;
  ASSERT_TRUE(set->GetView(&v, zero));
  EXPECT_STREQ(Name(v), "Front View.1");
  // Annotations 2 and 5 of the XML: index 1; index 4 names no annotation and is dropped.
  EXPECT_EQ(List(v), std::vector<int>({1}));
  CC5CGRGraphicPrimitive* frame = nullptr;
  EXPECT_TRUE(v->GetFramePolygon(&frame));
  // A second read hands out the same set.
  CC5CGRAnnotationSet* again = nullptr;
  EXPECT_TRUE(doc.cgr->ReadAnnotationSet(&again));
  EXPECT_EQ(again, set);
}

TEST(CgrAnnotDocument, Release14HexDocument) {
  const std::string xml =
      "<?xml version=\"1.0\"?><TolerancingData Ver = \"51401\"><Annotation><TPS><A T = \"I\" V = \"35\"/>"
      "<A T = \"D\" V = \"1e-005\"/><A T = \"S\" V = \"Datum Target.1\"/></TPS></Annotation><View><TPSView>"
      "<A T = \"I\" V = \"1\"/><A T = \"S\" V = \"Front View.1\"/><TPSId><A T = \"I\" V = \"1\"/>"
      "<A T = \"I\" V = \"\"/></TPSId></TPSView></View></TolerancingData>";
  cgrtest::AnnotStreams s;
  Rec tps;
  tps.C(1).Add(AnnotationGraph(14, {1}, 0));
  s.tps = tps.Take();
  Rec view;
  view.C(1).Add(ViewGraph(14));
  s.view = view.Take();
  Rec model;
  std::string hex;
  static const char kDigits[] = "0123456789ABCDEF";
  for (unsigned char c : xml + "\n") hex += {kDigits[c >> 4], kDigits[c & 15]};
  model.U8(0xFF).U32(static_cast<std::uint32_t>(hex.size())).Text(hex.c_str()).U8(0);
  s.model = model.Take();
  Doc doc(14, s);
  CC5CGRAnnotationSet* set = nullptr;
  ASSERT_TRUE(doc.cgr->ReadAnnotationSet(&set));
  ASSERT_EQ(set->GetAnnotationCount(), 1);
  CC5CGRAnnotation* a = nullptr;
  int zero = 0;
  ASSERT_TRUE(set->GetAnnotation(&a, zero));
  EXPECT_EQ(a->GetType(), 35);
  EXPECT_STREQ(Name(a), "Datum Target.1");
  CC5CGRViewPlane* v = nullptr;
  ASSERT_TRUE(set->GetView(&v, zero));
  EXPECT_STREQ(Name(v), "Front View.1");
  EXPECT_EQ(List(v), std::vector<int>({0}));
}

TEST(CgrAnnotDocument, Release18CompressedDocuments) {
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second document" : "one document");
    const std::string xml = FdtXml(18, "1  3 ");
    const std::string lead =
        "<?xml version=\"1.0\"?><Functional_Tolerancing_Annotation Version=\"52600\"><AnnotationSet><TPSId "
        "Name=\"Unsupported version of FTA data\"/></AnnotationSet></Functional_Tolerancing_Annotation>";
    cgrtest::AnnotStreams s;
    s.fdt = second ? FdtStream(lead, &xml) : FdtStream(xml);
    Doc doc(18, s);
    CC5CGRAnnotationSet* set = nullptr;
    ASSERT_TRUE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_STREQ(set->GetName(), "Set.1");
    // TPSLoc 1 -> 1, 3 -> 0 (removed), 35 -> 24.
    ASSERT_EQ(set->GetAnnotationCount(), 2);
    CC5CGRAnnotation* a = nullptr;
    int zero = 0, one = 1;
    ASSERT_TRUE(set->GetAnnotation(&a, zero));
    EXPECT_EQ(a->GetType(), 1);
    EXPECT_STREQ(Name(a), "A0");
    ASSERT_TRUE(set->GetAnnotation(&a, one));
    EXPECT_EQ(a->GetType(), 24);
    EXPECT_STREQ(Name(a), "A2");
    CC5CGR3DBoundingSphere* sphere = nullptr;
    ASSERT_TRUE(a->GetBoundingSphere(&sphere));
    EXPECT_EQ(sphere->GetRadius(), 3);
    CC5CGRViewPlane* v = nullptr;
    ASSERT_TRUE(set->GetView(&v, zero));
    EXPECT_STREQ(Name(v), "Front View.1");
    // "1  3 ": four slots, two numbers; annotation 3 is now at 1.
    EXPECT_EQ(List(v), std::vector<int>({0, 1}));
    int axis = 2;
    CC5CGRGraphicPrimitive* p = nullptr;
    EXPECT_TRUE(v->GetAxisLine(&p, axis));
  }
}

TEST(CgrAnnotDocument, RefusedAndUnreadSets) {
  // Release 13: false without reading.
  {
    Doc doc(13, Release15Streams(kXml15));
    CC5CGRAnnotationSet* set = reinterpret_cast<CC5CGRAnnotationSet*>(&doc);
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(set, nullptr);
  }
  // Read option 4 off.
  {
    Doc doc(14, Release15Streams(kXml15), false);
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
  }
  // No view container: false. The container probe ("CATTPSCont" is no part of
  // "CATTPSTPSCont") finds nothing then, so no set is made either.
  {
    cgrtest::AnnotStreams s = Release15Streams(kXml15);
    s.view.reset();
    Doc doc(15, s);
    CC5CGRAnnotationSet* set = nullptr;
    int flag = 0;
    EXPECT_FALSE(doc.cgr->HasAnnotationContainers(&flag));
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(set, nullptr);
  }
  // With the view container but no model container: false, the document keeps an empty set.
  {
    cgrtest::AnnotStreams s = Release15Streams(kXml15);
    s.model.reset();
    Doc doc(15, s);
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(set, nullptr);
    ASSERT_NE(doc.cgr->GetAnnotationState()->set, nullptr);
    EXPECT_EQ(doc.cgr->GetAnnotationState()->set->GetAnnotationCount(), 0);
  }
  // A part that is not the current document: false and a null set.
  {
    Doc doc(15, Release15Streams(kXml15));
    CC5CgrSetCurrentDocumentTest([](const CC5PartInside*) { return false; });
    CC5CGRAnnotationSet* set = reinterpret_cast<CC5CGRAnnotationSet*>(&doc);
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(set, nullptr);
    CC5CgrSetCurrentDocumentTest(nullptr);
    EXPECT_TRUE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_NE(set, nullptr);
  }
  // The registry's rule: a part opened under handle 7 is not current while
  // handle 8 is, and is once its own handle is current.
  {
    Doc doc(15, Release15Streams(kXml15));
    CC5ResetRegistryForTest();
    CC5RegisterHandle(7, &doc.part);
    CC5SetCurrentHandle(8);
    CC5CGRAnnotationSet* set = reinterpret_cast<CC5CGRAnnotationSet*>(&doc);
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(set, nullptr);
    CC5SetCurrentHandle(7);
    EXPECT_TRUE(doc.cgr->ReadAnnotationSet(&set));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetAnnotationCount(), 2);
    CC5UnregisterHandle(7);
    CC5ResetRegistryForTest();
  }
  // A scene graph without "V5SceneGraph", or of another release: the read is false.
  for (int release : {17, 19}) {
    cgrtest::AnnotStreams s;
    s.fdt = FdtStream(release == 17 ? FdtXml(17, "1 ", "V5SceneGrapX...") : FdtXml(18));
    Doc doc(release, s);
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
  }
}

TEST(CgrAnnotDocument, HostileXmlAndSizes) {
  const std::string doctype = "<?xml version=\"1.0\"?><!DOCTYPE TolerancingData [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><TolerancingData><AnnotationSet>"
                              "<Na V=\"&b;\"/></AnnotationSet></TolerancingData>";
  const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE TolerancingData [<!ENTITY x SYSTEM "
                               "\"file:///etc/passwd\">]><TolerancingData><AnnotationSet><Na V=\"&x;\"/>"
                               "</AnnotationSet></TolerancingData>";
  const std::string plainDoctype = "<?xml version=\"1.0\"?><!DOCTYPE TolerancingData><TolerancingData/>";
  for (const std::string& xml : {doctype, external, plainDoctype}) {
    Doc doc(15, Release15Streams(std::string(xml.size() < 256 ? 256 - xml.size() : 0, ' ') + xml));
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(doc.cgr->GetAnnotationState()->set->GetName(), nullptr);
  }
  for (const std::string& xml : {doctype, external}) {
    cgrtest::AnnotStreams s;
    s.fdt = FdtStream("<?xml version=\"1.0\"?>" + xml.substr(21));
    Doc doc(18, s);
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set));
  }
  // Claimed sizes: u of 4 GiB (read as -1), 0x7FFFFFFF, beyond 1032 x c; c beyond the block.
  const Bytes z = Deflate(FdtXml(18));
  for (std::uint32_t u : {0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<std::uint32_t>(z.size() * 1033)}) {
    cgrtest::AnnotStreams s;
    s.fdt = Rec().U8(0xFF).U32(u).C(static_cast<std::int64_t>(z.size())).Add(z).Take();
    Doc doc(18, s);
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set)) << u;
  }
  for (std::uint32_t c : {static_cast<std::uint32_t>(z.size() + 2), 0xFFFFFFFFu, 0x7FFFFFFFu}) {
    cgrtest::AnnotStreams s;
    s.fdt = Rec().C(static_cast<std::int64_t>(FdtXml(18).size())).U8(0xFF).U32(c).Add(z).Take();
    Doc doc(18, s);
    CC5CGRAnnotationSet* set = nullptr;
    EXPECT_FALSE(doc.cgr->ReadAnnotationSet(&set)) << c;
  }
}

// Every stream of the fixtures cut at every length and with its counts
// replaced: a false read and nothing else (the sanitizers watch).
TEST(CgrAnnotDocument, MalformedStreams) {
  const cgrtest::AnnotStreams base = Release15Streams(kXml15);
  auto run = [](int release, const cgrtest::AnnotStreams& s) {
    Doc doc(release, s);
    CC5CGRAnnotationSet* set = nullptr;
    doc.cgr->ReadAnnotationSet(&set);
    catv5::fuzz::ExerciseAnnotationSet(set);
  };
  // A cut inside the first graph fails the read; elsewhere the graphs that
  // the end of the data leaves empty read as none.
  const std::size_t firstGraph = AnnotationGraph(15, {1}, 1, 1).size();
  int lenient = 0;
  for (std::size_t cut = 0; cut < base.tps->size(); ++cut) {
    cgrtest::AnnotStreams s = base;
    s.tps->resize(cut);
    Doc doc(15, s);
    CC5CGRAnnotationSet* set = nullptr;
    const bool read = doc.cgr->ReadAnnotationSet(&set);
    if (cut >= 2 && cut < 1 + firstGraph && read) ++lenient;
    catv5::fuzz::ExerciseAnnotationSet(set);
  }
  // Only where the data's end rules (one zero byte read at the end, a skip
  // past it failing the next read) leave the graph complete.
  EXPECT_LT(lenient, 8);
  for (std::size_t cut = 0; cut < base.view->size(); cut += 3) {
    cgrtest::AnnotStreams s = base;
    s.view->resize(cut);
    run(15, s);
  }
  for (std::size_t cut = 0; cut < base.model->size(); cut += 7) {
    cgrtest::AnnotStreams s = base;
    s.model->resize(cut);
    run(15, s);
  }
  // Counts: the container count and every child count of the first graph.
  for (std::uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u}) {
    for (std::size_t at = 0; at < base.tps->size(); ++at) {
      if ((*base.tps)[at] != 1 && (*base.tps)[at] != 2) continue;  // the small counts of the fixture
      cgrtest::AnnotStreams s = base;
      Bytes& b = *s.tps;
      const Bytes wide = Rec().U8(0xFF).U32(value).Take();
      b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), wide.begin(), wide.end());
      run(15, s);
    }
  }
  // The compressed document cut at every length, and its graph bytes.
  const std::string xml = FdtXml(18);
  const Bytes fdt = FdtStream(xml);
  for (std::size_t cut = 0; cut < fdt.size(); cut += 5) {
    cgrtest::AnnotStreams s;
    s.fdt = Bytes(fdt.begin(), fdt.begin() + static_cast<std::ptrdiff_t>(cut));
    run(18, s);
  }
  const Bytes graph = AnnotationGraph(18, {2}, 1);
  for (std::size_t cut = 1; cut + 3 < graph.size(); cut += 2) {
    Reader reader(18);
    const Bytes part(graph.begin(), graph.begin() + static_cast<std::ptrdiff_t>(cut));
    CC5CgrStream s = StreamOver(part, 18);
    bool thrown = false;
    try {
      std::unique_ptr<CC5CGRReps> rep(reader.Read(s));
    } catch (CC5Exception* x) {
      thrown = true;
      delete x;
    }
    if (!thrown) ++lenient;
    reader.cgr->GetAnnotationState()->reps.clear();
  }
}

// A release-16 document whose length byte is below 256 is empty: true, no
// names, and the annotations (of type 0 then) are compacted away.
TEST(CgrAnnotDocument, Release16ShortLengthIsAnEmptyDocument) {
  cgrtest::AnnotStreams s = Release15Streams(kXml15);
  s.model = Rec().U8(200).Text("<TolerancingData/>").U8(0).Take();
  Doc doc(16, s);
  CC5CGRAnnotationSet* set = nullptr;
  ASSERT_TRUE(doc.cgr->ReadAnnotationSet(&set));
  EXPECT_EQ(set->GetName(), nullptr);
  EXPECT_EQ(set->GetAnnotationCount(), 0);
  ASSERT_EQ(set->GetViewCount(), 1);
  CC5CGRViewPlane* v = nullptr;
  int zero = 0;
  ASSERT_TRUE(set->GetView(&v, zero));
  EXPECT_EQ(Name(v), nullptr);
}

// Reps nested deeper than 256 levels end the read.
TEST(CgrAnnotDocument, NestingIsLimited) {
  for (int depth : {200, 300}) {
    Rec r;
    for (int i = 0; i < depth; ++i) {
      if (i > 0) r.P();
      r.Bag3D(98, 1, i, 0, nullptr, 1);
    }
    r.P().U8(0);
    const Bytes b = r.Take();
    Reader reader(15);
    CC5CgrStream s = StreamOver(b, 15);
    bool thrown = false;
    try {
      std::unique_ptr<CC5CGRReps> rep(reader.Read(s));
      EXPECT_NE(rep, nullptr);
    } catch (CC5Exception* x) {
      thrown = true;
      delete x;
    }
    EXPECT_EQ(thrown, depth > 256) << depth;
  }
}

// References that copy ever bigger trees stop at the node budget.
TEST(CgrAnnotDocument, ReferenceCopiesAreBounded) {
  Rec r;
  r.Bag3D(98, 1, 0, 0, nullptr, 40);
  r.P(1).Bag3D(98, 1, 0, 0, nullptr, 2);
  r.P().Bag3D(137, 1, 0, 0, nullptr, 0);
  r.P().Bag3D(137, 1, 0, 0, nullptr, 0);
  for (int level = 2; level <= 40; ++level) {
    r.P(level).Bag3D(98, 1, 0, 0, nullptr, 2);
    r.P(level - 1).U8(1);
    r.P(level - 1).U8(1);
  }
  const Bytes b = r.Take();
  Reader reader(15);
  CC5CgrStream s = StreamOver(b, 15);
  bool thrown = false;
  try {
    std::unique_ptr<CC5CGRReps> rep(reader.Read(s));
  } catch (CC5Exception* x) {
    thrown = true;
    delete x;
  }
  EXPECT_TRUE(thrown);
  reader.cgr->GetAnnotationState()->reps.clear();
}

}  // namespace

namespace {

// Writes the fixtures above as inputs of the annotation fuzz round (four
// 16-bit lengths, then the TPS, view, model and compressed streams) into the
// folder CATV5_WRITE_CGR_ANNOT_SEEDS names; nothing without it.
TEST(CgrAnnotDocument, FuzzSeeds) {
  const char* folder = std::getenv("CATV5_WRITE_CGR_ANNOT_SEEDS");
  if (folder == nullptr)
    GTEST_SKIP() << "writes the CGR annotation fuzz seeds only when CATV5_WRITE_CGR_ANNOT_SEEDS names a folder";
  auto write = [folder](const std::string& name, const cgrtest::AnnotStreams& s) {
    const Bytes none;
    const Bytes* parts[4] = {s.tps ? &*s.tps : &none, s.view ? &*s.view : &none, s.model ? &*s.model : &none,
                             s.fdt ? &*s.fdt : &none};
    Bytes out;
    for (const Bytes* p : parts) {
      out.push_back(static_cast<std::uint8_t>(p->size() & 0xFF));
      out.push_back(static_cast<std::uint8_t>(p->size() >> 8));
    }
    for (const Bytes* p : parts) out.insert(out.end(), p->begin(), p->end());
    std::FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  };
  write("r15-plain", Release15Streams(kXml15));
  cgrtest::AnnotStreams fdt;
  fdt.fdt = FdtStream(FdtXml(18, "1  3 "));
  write("r18-fdt", fdt);
  const std::string lead = "<?xml version=\"1.0\"?><Functional_Tolerancing_Annotation Version=\"52600\"/>";
  const std::string xml = FdtXml(19);
  fdt.fdt = FdtStream(lead, &xml);
  write("r19-fdt-second", fdt);
}

}  // namespace

namespace {

// The annotation fuzz target's corpus replays without a fault.
TEST(CgrAnnotFuzzCorpus, Replays) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CATV5_FUZZ_CORPUS_DIR) + "-cgr-annot")) {
    const test::Bytes bytes = test::ReadBytes(entry.path().string());
    catv5::fuzz::CgrAnnotRound(bytes.data(), bytes.size());
    ++files;
  }
  EXPECT_GE(files, 3);
}

}  // namespace
