// B-spline surface entity: creation checks, the two record layouts across
// releases, tags, the first pending surface and the data block's lifetime.

#include "entities/brep/BSplineSurface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;

// Arguments of one CreateEntity call. Counts default to the array sizes; the
// null flags pass null instead of the array.
struct SurfaceArgs {
  int uDegree = 1;
  std::vector<double> uKnots{0.0, 1.0};
  std::vector<int> uMults{2, 2};
  int vDegree = 1;
  std::vector<double> vKnots{0.0, 1.0};
  std::vector<int> vMults{2, 2};
  std::vector<K7RVector> points{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}, {10.0, 11.0, 12.0}};
  std::vector<double> weights;  // empty: non-rational

  int uKnotCount = -100;  // -100: the size of uKnots
  int vKnotCount = -100;
  int controlCount = -100;
  bool nullUKnots = false, nullUMults = false, nullVKnots = false, nullVMults = false, nullPoints = false;

  int UCount() const { return uKnotCount == -100 ? static_cast<int>(uKnots.size()) : uKnotCount; }
  int VCount() const { return vKnotCount == -100 ? static_cast<int>(vKnots.size()) : vKnotCount; }
  int CCount() const { return controlCount == -100 ? static_cast<int>(points.size()) : controlCount; }
};

SurfaceArgs Rational() {
  SurfaceArgs a;
  a.weights = {0.5, 1.0, 2.0, 4.0};
  return a;
}

// Degree 2 x 1, u knots (0, 0.5, 2.25) with multiplicities (3, 1, 3), v knots
// (-1, 3) with (2, 2): 4 x 2 control points.
SurfaceArgs Asymmetric(bool rational) {
  SurfaceArgs a;
  a.uDegree = 2;
  a.uKnots = {0.0, 0.5, 2.25};
  a.uMults = {3, 1, 3};
  a.vKnots = {-1.0, 3.0};
  a.points.clear();
  for (int i = 0; i < 8; ++i) a.points.push_back({1.0 * i, 2.0 * i, -3.0 * i});
  if (rational) a.weights = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
  return a;
}

// Record body written field by field from the two record layouts, for a
// surface whose control counts per direction are uRows x vColumns.
Bytes ExpectedBody(int r, const SurfaceArgs& a, int uRows, int vColumns) {
  RecordBytes b;
  const bool layoutA = r <= 9 || r == 11;
  const bool rational = !a.weights.empty();
  const double uEnd = a.uKnots[a.uKnots.size() - 1] - a.uKnots[a.uKnots.size() - 2];
  const double vEnd = a.vKnots[a.vKnots.size() - 1] - a.vKnots[a.vKnots.size() - 2];
  const int uLast = static_cast<int>(a.uKnots.size()) - 1;
  const int vLast = static_cast<int>(a.vKnots.size()) - 1;
  if (layoutA) {
    if (r < 11) b.U8(0x80);
    auto dir = [&](int degree, const std::vector<double>& knots, const std::vector<int>& mults) {
      b.U32(degree);
      if (r < 11) b.U32(0).U32(0);
      b.U32(static_cast<int>(knots.size()));
      if (r < 11) b.U32(0);
      else b.U8(4);
      for (double k : knots) b.F64(k);
      if (r == 11) b.U8(0);
      for (int m : mults) b.U32(m);
    };
    dir(a.uDegree, a.uKnots, a.uMults);
    dir(a.vDegree, a.vKnots, a.vMults);
    b.U16(rational ? 1 : 0);
    for (const K7RVector& p : a.points) b.F64(p.x).F64(p.y).F64(p.z);
    for (double w : a.weights) b.F64(w);
    b.U16(1).U16(uLast).U16(1).U16(vLast);
    b.F64(0.0).F64(uEnd).F64(0.0).F64(vEnd);
    b.F64(1.0).F64(0.0).F64(1.0).F64(0.0).U32(0);
    for (int i = 0; i < 9; ++i) b.F64(0.0);
    if (r == 11) b.U16(0xFFFE).U16(0xFFFE);
  } else {
    if (r == 10) b.U8(0x80);
    auto dir = [&](int degree, const std::vector<double>& knots, const std::vector<int>& mults) {
      b.U8(0x10).U32(degree);
      if (r == 10) b.U8(1).U8(1);
      b.U8(0x10).U32(static_cast<int>(knots.size()));
      b.U8(r == 10 ? 1 : 4);
      for (double k : knots) b.F64(k);
      if (r == 12) b.U8(0);
      for (int m : mults) b.U8(0x10).U32(m);
    };
    dir(a.uDegree, a.uKnots, a.uMults);
    dir(a.vDegree, a.vKnots, a.vMults);
    b.U8(8).U16(rational ? 1 : 0);
    for (const K7RVector& p : a.points) b.F64(p.x).F64(p.y).F64(p.z);
    if (rational) {
      for (int row = 0; row < uRows; ++row) {
        if (r >= 16) b.U8(0);
        for (int j = 0; j < vColumns; ++j) b.F64(a.weights[static_cast<std::size_t>(row * vColumns + j)]);
      }
    }
    b.U8(8).U16(1).U8(8).U16(uLast).U8(8).U16(1).U8(8).U16(vLast);
    b.F64(0.0).F64(uEnd).F64(0.0).F64(vEnd);
    b.F64(1.0).F64(0.0).F64(1.0).F64(0.0).U8(1).U8(1).U8(1);
    for (int i = 0; i < 8; ++i) b.F64(0.0);
    b.U16(1).U16(1).U8(7).U8(7);
  }
  return b.bytes();
}

class BSplineSurfaceTest : public test::BRepTest {
protected:
  // Creates a surface; on success the document owns it and *made points at it.
  int Create(const SurfaceArgs& a, CBSplineSurface** made = nullptr) {
    auto surface = std::make_unique<CBSplineSurface>();
    const int id = surface->CreateEntity(
        a.uDegree, a.UCount(), a.nullUKnots ? nullptr : a.uKnots.data(), a.nullUMults ? nullptr : a.uMults.data(),
        a.vDegree, a.VCount(), a.nullVKnots ? nullptr : a.vKnots.data(), a.nullVMults ? nullptr : a.vMults.data(),
        a.CCount(), a.nullPoints ? nullptr : a.points.data(), a.weights.empty() ? nullptr : a.weights.data());
    if (id > 0) {
      if (made != nullptr) *made = surface.get();
      surface.release();
    }
    return id;
  }
  int NextTag() const { return part->m_geometryNumbers[CCatV5Part::kNextTag]; }
  int ObjectCount() const { return part->m_geometryNumbers[CCatV5Part::kObjectCount]; }
};

// One small surface (degree 1 x 1, 2 x 2 control points) per release: the whole
// record, its body length counted by hand, and the record size that the totals use.
struct LayoutRow {
  int release;
  bool rational;
  std::uint32_t bodyLength;
};

class BSplineSurfaceLayoutTest : public BSplineSurfaceTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(BSplineSurfaceLayoutTest, RecordOfSmallSurface) {
  const LayoutRow row = GetParam();
  ASSERT_NE(NewPart(row.release), nullptr);
  Flush();  // whatever set-up left in "cgm"
  const SurfaceArgs args = row.rational ? Rational() : SurfaceArgs{};
  CBSplineSurface* surface = nullptr;
  ASSERT_EQ(Create(args, &surface), 116);

  const Bytes body = ExpectedBody(row.release, args, 2, 2);
  ASSERT_EQ(body.size(), row.bodyLength);
  const Bytes expected = RecordBytes(test::RecordHeader(row.release, 231, 52, row.bodyLength, 116, test::LastTemplateTag(row.release))).Append(body);
  EXPECT_EQ(surface->m_recordLength, static_cast<int>(expected.size()));
  EXPECT_EQ(Flush(), expected);
}

// Layout A at 0 and 11, layout B at 10 and from 12 on.
INSTANTIATE_TEST_SUITE_P(BSplineSurfaceLayouts, BSplineSurfaceLayoutTest,
                         ::testing::Values(LayoutRow{0, false, 335}, LayoutRow{0, true, 367},
                                           LayoutRow{11, false, 318}, LayoutRow{11, true, 350},
                                           LayoutRow{10, false, 327}, LayoutRow{10, true, 359},
                                           LayoutRow{12, false, 324}, LayoutRow{12, true, 356},
                                           LayoutRow{15, false, 322}, LayoutRow{15, true, 354},
                                           LayoutRow{16, false, 322}, LayoutRow{16, true, 356},
                                           LayoutRow{18, false, 322}, LayoutRow{18, true, 356}),
                         [](const ::testing::TestParamInfo<LayoutRow>& info) {
                           return "r" + std::to_string(info.param.release) +
                                  (info.param.rational ? "_rational" : "_plain");
                         });

class BSplineSurfaceReleaseTest : public BSplineSurfaceTest, public ::testing::WithParamInterface<int> {};
class BSplineSurfaceWeightRowsTest : public BSplineSurfaceReleaseTest {};

// Rows of weights: a 4 x 2 surface gives four rows of two, each opened by a 0
// from index 16; the body is checked at both sides of that change.

TEST_P(BSplineSurfaceWeightRowsTest, FollowUControlPoints) {
  const int release = GetParam();
  ASSERT_NE(NewPart(release), nullptr);
  Flush();
  const SurfaceArgs args = Asymmetric(true);
  ASSERT_EQ(Create(args), 116);
  const Bytes body = ExpectedBody(release, args, 4, 2);
  // u: 5 + 5 + 1 + 3 x 8 + 3 x 5; v: 5 + 5 + 1 + 2 x 8 + 2 x 5; 8 points; 8 weights.
  const std::uint32_t length = 50 + 37 + 3 + 8 * 24 + 8 * 8 + (release >= 16 ? 4 : 0) + 12 + 32 + 105;
  ASSERT_EQ(body.size(), length);
  EXPECT_EQ(Flush(), RecordBytes(test::RecordHeader(release, 231, 52, length, 116, test::LastTemplateTag(release))).Append(body).bytes());
}

// Each surface takes three tags and carries the middle one: two surfaces in a
// row give the ids 116 and 119, tag deltas 17 (from the template's 99) and 3 from index 11, plain tags before.
TEST_P(BSplineSurfaceReleaseTest, TwoSurfacesLeaveTagsBetween) {
  const int release = GetParam();
  ASSERT_NE(NewPart(release), nullptr);
  Flush();
  const int objects = ObjectCount();
  ASSERT_EQ(Create(SurfaceArgs{}), 116);
  ASSERT_EQ(Create(SurfaceArgs{}), 119);
  EXPECT_EQ(NextTag(), 121);
  EXPECT_EQ(ObjectCount(), objects + 2);

  const Bytes body = ExpectedBody(release, SurfaceArgs{}, 2, 2);
  const auto length = static_cast<std::uint32_t>(body.size());
  RecordBytes expected = test::RecordHeader(release, 231, 52, length, 116, test::LastTemplateTag(release));
  expected.Append(body).Append(test::RecordHeader(release, 231, 52, length, 119, 116)).Append(body);
  const Bytes written = Flush();
  EXPECT_EQ(written, expected.bytes());
  if (release >= 11) {
    // The second header's tag: 0x10 and the delta 3, just before the second body.
    const std::size_t second = written.size() - body.size() - 5;
    EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(second),
                    written.begin() + static_cast<std::ptrdiff_t>(second + 5)),
              test::B({0x10, 3, 0, 0, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(BSplineSurfaceWeightRows, BSplineSurfaceWeightRowsTest, ::testing::Values(15, 16),
                         ::testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(BSplineSurfaceReleases, BSplineSurfaceReleaseTest, ::testing::Values(0, 10, 11, 15, 16, 18),
                         ::testing::PrintToStringParamName());

// Creation codes, in the order of the checks: each row also breaks a later
// check, so the code shows which check comes first. A refused surface takes no
// tag and stays unregistered.
TEST_F(BSplineSurfaceTest, CreationCodesInCheckOrder) {
  ASSERT_NE(NewPart(11), nullptr);
  struct Row {
    const char* name;
    std::function<void(SurfaceArgs&)> change;
    int expected;
  };
  auto degree3 = [](SurfaceArgs& a, int uFirst, int uLast, int count) {
    a.uDegree = a.vDegree = 3;
    a.uMults = {uFirst, uLast};
    a.vMults = {4, 4};
    a.points.assign(static_cast<std::size_t>(count), K7RVector{});
  };
  const Row rows[] = {
      {"u degree 0", [](SurfaceArgs& a) { a.uDegree = 0; a.uKnotCount = 0; }, kErrDegree},
      {"v degree -1", [](SurfaceArgs& a) { a.vDegree = -1; a.vKnotCount = 1; }, kErrDegree},
      {"u knot count 1", [](SurfaceArgs& a) { a.uKnotCount = 1; a.controlCount = 0; }, kErrKnotCount},
      {"v knot count 1", [](SurfaceArgs& a) { a.vKnotCount = 1; a.controlCount = 0; }, kErrKnotCount},
      {"u knot count 0", [](SurfaceArgs& a) { a.uKnotCount = 0; }, kErrKnotCount},
      {"v knot count negative", [](SurfaceArgs& a) { a.vKnotCount = -7; a.nullVKnots = true; }, kErrKnotCount},
      {"control count 0", [](SurfaceArgs& a) { a.controlCount = 0; a.nullPoints = true; }, kErrControlCount},
      {"control count negative", [](SurfaceArgs& a) { a.controlCount = -4; }, kErrControlCount},
      {"null u knots", [](SurfaceArgs& a) { a.nullUKnots = true; }, kErrBSplineSurfaceData},
      {"null u multiplicities", [](SurfaceArgs& a) { a.nullUMults = true; }, kErrBSplineSurfaceData},
      {"null v knots", [](SurfaceArgs& a) { a.nullVKnots = true; }, kErrBSplineSurfaceData},
      {"null v multiplicities", [](SurfaceArgs& a) { a.nullVMults = true; }, kErrBSplineSurfaceData},
      {"null control points", [](SurfaceArgs& a) { a.nullPoints = true; }, kErrBSplineSurfaceData},
      {"product 4, 3 given", [](SurfaceArgs& a) { a.points.pop_back(); }, kErrBSplineSurfaceData},
      {"product 4, 5 given", [](SurfaceArgs& a) { a.points.push_back({}); }, kErrBSplineSurfaceData},
      {"negative factors (-2 x -2)", [](SurfaceArgs& a) { a.uMults = a.vMults = {0, 0}; }, kErrBSplineSurfaceData},
      {"degree 3, 15 of 16", [&](SurfaceArgs& a) { degree3(a, 4, 4, 15); }, kErrBSplineSurfaceData},
      {"degree 3, first u multiplicity 5, count 20 matches",
       [&](SurfaceArgs& a) { degree3(a, 5, 4, 20); }, kErrBSplineSurfaceData},
      {"degree 3, last u multiplicity 5, count 20 matches",
       [&](SurfaceArgs& a) { degree3(a, 4, 5, 20); }, kErrBSplineSurfaceData},
      {"degree 1, last v multiplicity 3, count 4 matches",
       [](SurfaceArgs& a) { a.vMults = {1, 3}; }, kErrBSplineSurfaceData},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SurfaceArgs args;
    row.change(args);
    const int tag = NextTag();
    const int objects = ObjectCount();
    EXPECT_EQ(Create(args), row.expected);
    EXPECT_EQ(NextTag(), tag);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(part->FindEntity(tag + 1), nullptr);
  }
  EXPECT_EQ(part->m_buildStartRecorded, 0);

  // Degree 3 with 16 control points, and the small surface rational, are accepted.
  SurfaceArgs cubic;
  degree3(cubic, 4, 4, 16);
  const int cubicId = Create(cubic);
  EXPECT_EQ(cubicId, 116);
  ASSERT_NE(part->FindEntity(cubicId), nullptr);
  EXPECT_EQ(part->FindEntity(cubicId)->m_typeCode, kTypeBSplineSurface);
  EXPECT_EQ(Create(Rational()), 119);
}

// The first surface created since the last shell build is recorded once.
TEST_F(BSplineSurfaceTest, RecordsFirstPendingSurface) {
  ASSERT_NE(NewPart(18), nullptr);
  ASSERT_EQ(part->m_buildStartRecorded, 0);
  SurfaceArgs broken;
  broken.uMults = {3, 3};
  EXPECT_EQ(Create(broken), kErrBSplineSurfaceData);
  EXPECT_EQ(part->m_buildStartRecorded, 0);

  EXPECT_EQ(Create(SurfaceArgs{}), 116);
  EXPECT_EQ(part->m_buildStartRecorded, 1);
  EXPECT_EQ(part->m_buildStartId, 116);
  EXPECT_EQ(Create(SurfaceArgs{}), 119);
  EXPECT_EQ(part->m_buildStartId, 116);

  // An id recorded by another surface stays.
  part->m_buildStartId = 77;
  EXPECT_EQ(Create(SurfaceArgs{}), 122);
  EXPECT_EQ(part->m_buildStartId, 77);
  // Surfaces do not count in the shell builder's roll-back counters.
  EXPECT_EQ(part->m_buildStartTagCount, 0);
  EXPECT_EQ(part->m_buildStartObjectCount, 0);
}

// The data block: owned copies, patch ranges 1 .. knot count - 1, parameter
// limits 0 .. length of the last knot interval.
TEST_F(BSplineSurfaceTest, SurfaceDataFields) {
  ASSERT_NE(NewPart(12), nullptr);
  SurfaceArgs args = Asymmetric(true);
  CBSplineSurface* surface = nullptr;
  ASSERT_EQ(Create(args, &surface), 116);
  args.uKnots[2] = 99.0;  // the surface holds its own copy
  args.points[0].x = 99.0;

  const CBSplineSurface::SurfaceData* d = surface->GetSurfaceData();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->uDegree, 2);
  EXPECT_EQ(d->uKnotCount, 3);
  EXPECT_EQ(d->uKnots, (std::vector<double>{0.0, 0.5, 2.25}));
  EXPECT_EQ(d->uMultiplicities, (std::vector<int>{3, 1, 3}));
  EXPECT_EQ(d->vDegree, 1);
  EXPECT_EQ(d->vKnotCount, 2);
  EXPECT_EQ(d->vKnots, (std::vector<double>{-1.0, 3.0}));
  EXPECT_EQ(d->vMultiplicities, (std::vector<int>{2, 2}));
  EXPECT_EQ(d->rational, 1);
  EXPECT_EQ(d->controlCount, 8);
  ASSERT_EQ(d->controlPoints.size(), 8u);
  EXPECT_EQ(d->controlPoints[0].x, 0.0);
  EXPECT_EQ(d->controlPoints[7].z, -21.0);
  EXPECT_EQ(d->weights, (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}));
  EXPECT_EQ(d->uPatchRange[0], 1);
  EXPECT_EQ(d->uPatchRange[1], 2);
  EXPECT_EQ(d->vPatchRange[0], 1);
  EXPECT_EQ(d->vPatchRange[1], 1);
  EXPECT_EQ(d->parameterLimits[0], 0.0);
  EXPECT_EQ(d->parameterLimits[1], 1.75);
  EXPECT_EQ(d->parameterLimits[2], 0.0);
  EXPECT_EQ(d->parameterLimits[3], 4.0);

  // Without weights the surface is non-rational and holds none.
  CBSplineSurface* plain = nullptr;
  ASSERT_EQ(Create(Asymmetric(false), &plain), 119);
  EXPECT_EQ(plain->GetSurfaceData()->rational, 0);
  EXPECT_TRUE(plain->GetSurfaceData()->weights.empty());
}

// After writing, the data block is freed unless the keep-data flag is set; the
// surface stays registered either way.
TEST_F(BSplineSurfaceTest, DataBlockAfterWriting) {
  ASSERT_NE(NewPart(16), nullptr);
  CBSplineSurface* freed = nullptr;
  ASSERT_EQ(Create(SurfaceArgs{}, &freed), 116);
  EXPECT_TRUE(freed->HasData());
  EXPECT_FALSE(Flush().empty());
  EXPECT_FALSE(freed->HasData());
  EXPECT_EQ(freed->GetSurfaceData(), nullptr);
  EXPECT_EQ(part->FindEntity(116), freed);
  // Written once: a second flush adds nothing.
  EXPECT_TRUE(Flush().empty());

  part->m_keepEdgeData = 1;
  CBSplineSurface* kept = nullptr;
  ASSERT_EQ(Create(Rational(), &kept), 119);
  const Bytes written = Flush();
  EXPECT_EQ(written.size(), 12u + 356u);
  ASSERT_TRUE(kept->HasData());
  ASSERT_NE(kept->GetSurfaceData(), nullptr);
  EXPECT_EQ(kept->GetSurfaceData()->weights, Rational().weights);
  EXPECT_EQ(kept->GetSurfaceData()->parameterLimits[1], 1.0);
  EXPECT_TRUE(kept->RecordHeaders().empty());
  EXPECT_TRUE(kept->EncodedValues().empty());
}

}  // namespace
