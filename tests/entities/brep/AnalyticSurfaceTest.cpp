// Cylindrical, conical, spherical and toroidal support surfaces: the argument
// checks and their codes, the stored data, the records across releases, tags,
// the first pending surface and the attribute calls of a surface that is not
// standalone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "entities/brep/AnalyticSurfaces.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;

constexpr double kDeg = 3.14159265358979323846 / 180.0;
// The binary64 values of the record's constants.
constexpr std::uint64_t kTwoPiBits = 0x401921FB54442D18ull;
// The same fraction bits as kTwoPiBits with an exponent two lower, so it is exactly a quarter of
// it and multiples such as 2 * kHalfPi match fractions of kTwoPi to the bit.
constexpr std::uint64_t kHalfPiBits = 0x3FF921FB54442D18ull;

// Copies the bits rather than casting a pointer, which would break the aliasing rule. The records
// are compared byte by byte, so the constants must be exact to the last bit.
double FromBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
const double kTwoPi = FromBits(kTwoPiBits);
const double kHalfPi = FromBits(kHalfPiBits);

// Three different non-zero coordinates, so that a swapped or dropped component shows in the record
// bytes.
const K7RVector kO{1.0, 2.0, 3.0};
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};

struct Cyl {
  double radius = 2.0, start = 0.25, end = 1.5, startLength = -1.0, endLength = 4.0;
};
// The slant comes first, so Cone{0.0} sets the slant to zero and leaves the radius at 3. Data and
// record hold the slant's complement, pi/2 - 0.5.
struct Cone {
  double slant = 0.5, radius = 3.0, start = 0.0, end = 2.0, startLength = 0.5, endLength = 7.0;
};
struct Sphere {
  double radius = 2.0, start = 0.5, end = 2.5, startGen = -0.5, endGen = 0.75;
};
// The generating angles run round the tube. The core flag changes the v range when genRadius is
// greater than radius; with equal radii it makes no difference.
struct Torus {
  double radius = 5.0, genRadius = 1.0, start = 0.5, end = 2.0, startGen = -1.0, endGen = 1.5;
  bool core = false;
};

class AnalyticSurfaceTest : public test::BRepTest {
protected:
  // Each returns CreateEntity's result; the part owns the surface once created.
  template <typename Surface, typename Call>
  int Make(Call call, Surface** out = nullptr) {
    // Allocated on the heap because the part takes ownership on success. A negative id means that
    // it did not, so the surface is deleted here.
    auto* s = new Surface();
    const int id = call(*s);
    if (id < 0) {
      delete s;
      s = nullptr;
    }
    // Null after a refused call, so the caller is not left with a pointer to the deleted surface.
    if (out != nullptr) *out = s;
    return id;
  }
  int MakeCylinder(const Cyl& a, CCylindricalSurface** out = nullptr, bool standalone = false) {
    // The cylinder takes its position as a plane of origin and two directions; the other three
    // surfaces take the origin and three separate axes.
    return Make<CCylindricalSurface>([&](CCylindricalSurface& s) {
      return s.CreateEntity(K7RPlane{kO, kX, kY}, a.radius, a.start, a.end, a.startLength, a.endLength, standalone,
                            "name");
    }, out);
  }
  int MakeCone(const Cone& a, CConicalSurface** out = nullptr) {
    return Make<CConicalSurface>([&](CConicalSurface& s) {
      return s.CreateEntity(kO, kX, kY, kZ, a.slant, a.radius, a.start, a.end, a.startLength, a.endLength, false,
                            nullptr);
    }, out);
  }
  int MakeSphere(const Sphere& a, CSphericalSurface** out = nullptr) {
    return Make<CSphericalSurface>([&](CSphericalSurface& s) {
      return s.CreateEntity(kO, kX, kY, kZ, a.radius, a.start, a.end, a.startGen, a.endGen, false, nullptr);
    }, out);
  }
  int MakeTorus(const Torus& a, CToroidalSurface** out = nullptr) {
    return Make<CToroidalSurface>([&](CToroidalSurface& s) {
      return s.CreateEntity(kO, kX, kY, kZ, a.radius, a.genRadius, a.start, a.end, a.startGen, a.endGen, false,
                            nullptr, a.core);
    }, out);
  }
};

// Each case changes the default arguments and runs in the same part. Accepted surfaces therefore
// pile up, and the expected id is taken relative to the counter rather than fixed.
TEST_F(AnalyticSurfaceTest, ArgumentChecks) {
  ASSERT_NE(NewPart(11), nullptr);
  struct Case {
    const char* what;
    std::function<int()> create;
    int expected;  // 0: an id
  };
  // The factories return a closure that holds its own copy of the edit, so it can run later from
  // the table. Each run starts from fresh defaults, so a case cannot affect the arguments of the
  // next.
  auto cyl = [&](auto edit) { return [=, this] { Cyl a; edit(a); return MakeCylinder(a); }; };
  auto cone = [&](auto edit) { return [=, this] { Cone a; edit(a); return MakeCone(a); }; };
  auto sphere = [&](auto edit) { return [=, this] { Sphere a; edit(a); return MakeSphere(a); }; };
  auto torus = [&](auto edit) { return [=, this] { Torus a; edit(a); return MakeTorus(a); }; };
  // Angle and arc length are limited separately. A cylinder of radius 2 with a 0.05 degree sweep
  // has an arc of about 0.00175 and is still refused for its angle. At 1 degree the arc decides:
  // radius 0.005 gives about 0.000087 and fails, radius 0.02 gives about 0.00035 and passes. For
  // the torus, products of 0.0005 fail both ways (0.001 x 0.5 and 0.05 x 0.01), while 0.001 x 1
  // passes. The classes also differ: a negative start angle is refused for cylinder and cone but
  // accepted for the sphere.
  const std::vector<Case> cases = {
      {"cylinder", cyl([](Cyl&) {}), 0},
      {"cylinder radius 0.0009", cyl([](Cyl& a) { a.radius = 0.0009; }), -5024},
      {"cylinder sweep 0.05 deg", cyl([](Cyl& a) { a.end = a.start + 0.05 * kDeg; }), -5024},
      {"cylinder 1 deg radius 0.005", cyl([](Cyl& a) { a.radius = 0.005; a.end = a.start + 1.0 * kDeg; }), -5024},
      {"cylinder 1 deg radius 0.02", cyl([](Cyl& a) { a.radius = 0.02; a.end = a.start + 1.0 * kDeg; }), 0},
      {"cylinder start after end", cyl([](Cyl& a) { a.start = 1.6; }), -5024},
      {"cylinder negative angle", cyl([](Cyl& a) { a.start = -0.5; }), -5024},
      {"cylinder equal lengths", cyl([](Cyl& a) { a.endLength = a.startLength; }), -5024},
      {"cylinder NaN radius", cyl([](Cyl& a) { a.radius = std::nan(""); }), -5024},
      {"cone radius 0 slant pi/4", cone([](Cone& a) { a.radius = 0.0; a.slant = kHalfPi / 2; }), 0},
      {"cone negative radius", cone([](Cone& a) { a.radius = -0.1; }), -5025},
      {"cone slant 0", cone([](Cone& a) { a.slant = 0.0; }), -5025},
      {"cone slant pi", cone([](Cone& a) { a.slant = 2 * kHalfPi; }), -5025},
      {"cone sweep 0.005 deg", cone([](Cone& a) { a.end = 0.005 * kDeg; }), -5025},
      {"cone start after end", cone([](Cone& a) { a.start = 2.5; }), -5025},
      {"cone negative angle", cone([](Cone& a) { a.start = -0.1; }), -5025},
      {"cone start length after end", cone([](Cone& a) { a.startLength = 9.0; }), 0},
      {"sphere negative start", sphere([](Sphere& a) { a.start = -0.5; }), 0},
      {"sphere radius 0.0005", sphere([](Sphere& a) { a.radius = 0.0005; }), -5026},
      {"sphere sweep 0.05 deg", sphere([](Sphere& a) { a.end = a.start + 0.05 * kDeg; }), -5026},
      {"sphere 1 deg radius 0.005", sphere([](Sphere& a) { a.radius = 0.005; a.end = a.start + kDeg; }), -5026},
      {"sphere start after end", sphere([](Sphere& a) { a.start = 3.0; }), -5026},
      {"torus", torus([](Torus&) {}), 0},
      {"torus radius 0.0001", torus([](Torus& a) { a.radius = 0.0001; }), -5027},
      {"torus sweep 0.00005 rad", torus([](Torus& a) { a.end = a.start + 0.00005; }), -5027},
      {"torus sweep 0.001 rad radius 1", torus([](Torus& a) { a.radius = 1.0; a.genRadius = 0.5; a.end = a.start + 0.001; }), 0},
      {"torus sweep 0.001 rad radius 0.5", torus([](Torus& a) { a.radius = 0.5; a.genRadius = 0.25; a.end = a.start + 0.001; }), -5027},
      {"torus start after end", torus([](Torus& a) { a.start = 2.5; }), -5027},
      {"torus generating radius 0.0009", torus([](Torus& a) { a.genRadius = 0.0009; }), -5027},
      {"torus generating width 0.000005", torus([](Torus& a) { a.endGen = a.startGen + 0.000005; }), -5027},
      {"torus generating width x radius", torus([](Torus& a) { a.genRadius = 0.01; a.endGen = a.startGen + 0.05; }), -5027},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read anew for each case, since accepted cases before it have moved both counts.
    const int tags = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const std::size_t entities = part->m_entities.size();
    const int id = c.create();
    if (c.expected == 0) {
      // The counter holds the last tag taken, so the surface's id is the one after it.
      EXPECT_EQ(id, tags + 1);
    } else {
      EXPECT_EQ(id, c.expected);
      // Nothing stored, registered or counted.
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], tags);
      EXPECT_EQ(part->m_entities.size(), entities);
    }
  }
}

// The records, field by field from the class tables, for every release.
TEST_F(AnalyticSurfaceTest, RecordsByRelease) {
  // Record sizes for indexes 0 to 9, 10, and 11 up. For the cylinder, index 10 adds one double
  // (129 + 8 = 137); from 11 the lead byte goes and two zero bytes come in (137 - 1 + 2 = 138).
  // Cone and torus just lose the lead byte.
  const int cylinder[3] = {129, 137, 138}, cone[3] = {185, 185, 184}, sphere[3] = {145, 153, 152},
            torus[3] = {201, 201, 200};
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    // The ids expected below are absolute, so each release has to begin with a new part.
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const int band = r <= 9 ? 0 : (r == 10 ? 1 : 2);
    auto vec = [](RecordBytes& b, const K7RVector& v) { b.F64(v.x).F64(v.y).F64(v.z); };
    auto lead = [&](RecordBytes& b) {
      if (r <= 10) b.U8(0x80);
    };

    const Cyl c;
    // Each surface takes three tags, hence the ids 116, 119, 122 and 125, and a counter of 127 at
    // the end.
    ASSERT_EQ(MakeCylinder(c), 116);
    RecordBytes cb;
    lead(cb);
    vec(cb, kO);
    if (r >= 11) cb.U8(0);
    vec(cb, kX);
    vec(cb, kY);
    // The given lengths -1 and 4 do not reach the record: fixed bounds of a million either way
    // stand in their place. The angles are written as arc lengths, 0.5 and 3.0.
    cb.F64(2.0).F64(2.0 * 0.25).F64(2.0 * 1.5).F64(-1000000.0).F64(1000000.0);
    if (r >= 11) cb.U8(0);
    cb.F64(1.0).F64(1.0);
    // The middle of the arc range less half the circumference: 1.75 - 2 pi, about -4.53. The order
    // of operations is part of the expectation, since another order could round differently in the
    // last bit.
    if (r >= 10) cb.F64(((2.0 * 1.5 + 2.0 * 0.25) - 2.0 * kTwoPi) * 0.5);
    ASSERT_EQ(cb.bytes().size(), static_cast<std::size_t>(cylinder[band]));

    const Cone k;
    ASSERT_EQ(MakeCone(k), 119);
    RecordBytes kb;
    lead(kb);
    for (const K7RVector& v : {kO, kX, kY, kZ}) vec(kb, v);
    // The first value is the complement of the slant, pi/2 - 0.5, about 1.0708.
    kb.F64(kHalfPi - 0.5).F64(3.0).F64(0.0).F64(2.0).F64(0.5).F64(7.0).F64(1.0).F64(1.0).F64(0.0).F64(0.0);
    // Two pi as two 32-bit words, the low one first.
    kb.U32(static_cast<std::uint32_t>(kTwoPiBits)).U32(static_cast<std::uint32_t>(kTwoPiBits >> 32));
    ASSERT_EQ(kb.bytes().size(), static_cast<std::size_t>(cone[band]));

    const Sphere s;
    ASSERT_EQ(MakeSphere(s), 122);
    RecordBytes sb;
    lead(sb);
    vec(sb, kO);
    // The axes times the radius.
    vec(sb, {2.0, 0.0, 0.0});
    vec(sb, {0.0, 2.0, 0.0});
    vec(sb, {0.0, 0.0, 2.0});
    sb.F64(2.0).F64(0.5).F64(2.5).F64(-0.5).F64(0.75).F64(2.0);
    // The middle angle less pi, times the radius: (1.5 - pi) * 2, about -3.28. As in the cylinder,
    // this field appears from index 10.
    if (r >= 10) sb.F64(((2.5 + 0.5) - kTwoPi) * 2.0 * 0.5);
    ASSERT_EQ(sb.bytes().size(), static_cast<std::size_t>(sphere[band]));

    const Torus t;
    ASSERT_EQ(MakeTorus(t), 125);
    RecordBytes tb;
    lead(tb);
    for (const K7RVector& v : {kO, kX, kY, kZ}) vec(tb, v);
    // The full-turn ranges are centred on the middle of the given angles: um is 1.25 and vm is
    // 0.25, so u runs from about -1.89 to 4.39.
    const double um = (0.5 + 2.0) / 2, vm = (-1.0 + 1.5) / 2, pi = kTwoPi / 2;
    tb.F64(5.0).F64(1.0).F64(0.5).F64(2.0).F64(um - pi).F64(um + pi).F64(-1.0).F64(1.5);
    tb.F64(vm - pi).F64(vm + pi).F64(5.0).F64(1.0).F64(0.0);
    ASSERT_EQ(tb.bytes().size(), static_cast<std::size_t>(torus[band]));

    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 127);
    // The last argument chains the records: each names the id of the surface before it, and the
    // first names the last tag of the template.
    RecordBytes expected = test::RecordHeader(r, 201, 40, cylinder[band], 116, test::LastTemplateTag(r));
    expected.Append(cb.bytes());
    expected.Append(test::RecordHeader(r, 202, 41, cone[band], 119, 116)).Append(kb.bytes());
    expected.Append(test::RecordHeader(r, 203, 42, sphere[band], 122, 119)).Append(sb.bytes());
    expected.Append(test::RecordHeader(r, 204, 43, torus[band], 125, 122)).Append(tb.bytes());
    // Compared as one block, so an extra, missing or reordered record fails too.
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

// When the tube radius exceeds the main radius, the tube meets the axis where radius + genRadius *
// cos v = 0. With 1 and 3 that is cos v = -1/3, v about 1.911. Without the core flag the range is
// the outer part, -t to t; with it, the inner part, t to 2 pi - t, about 4.373.
TEST_F(AnalyticSurfaceTest, TorusVRange) {
  ASSERT_NE(NewPart(4), nullptr);
  const double t = std::acos(-1.0 / 3.0);
  struct Case {
    double radius, genRadius;
    bool core;
    double vMin, vMax;
  };
  const Case cases[] = {
      {1.0, 3.0, false, -t, t},
      {1.0, 3.0, true, t, kTwoPi - t},
      // Equal radii take the mid-angle rule.
      {2.0, 2.0, false, 0.25 - kTwoPi / 2, 0.25 + kTwoPi / 2},
      {2.0, 2.0, true, 0.25 - kTwoPi / 2, 0.25 + kTwoPi / 2},
  };
  for (const Case& c : cases) {
    Torus a;
    a.radius = c.radius;
    a.genRadius = c.genRadius;
    a.core = c.core;
    CToroidalSurface* torus = nullptr;
    ASSERT_GT(MakeTorus(a, &torus), 0);
    const TorusData* d = torus->GetSurfaceData();
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->vMin, c.vMin);
    EXPECT_DOUBLE_EQ(d->vMax, c.vMax);
    // The generating angles are kept as given.
    EXPECT_EQ(d->startGenAngle, -1.0);
    EXPECT_EQ(d->endGenAngle, 1.5);
    EXPECT_DOUBLE_EQ(d->uMin, 1.25 - kTwoPi / 2);
    EXPECT_DOUBLE_EQ(d->uMax, 1.25 + kTwoPi / 2);
  }
}

// The surface data goes when the pending records are discarded, but the surface objects stay
// usable, since the part owns them. Setting m_keepEdgeData first makes the data outlast the
// discard.
TEST_F(AnalyticSurfaceTest, StoredDataAndItsLifetime) {
  ASSERT_NE(NewPart(12), nullptr);
  CConicalSurface* cone = nullptr;
  ASSERT_GT(MakeCone(Cone{}, &cone), 0);
  ASSERT_NE(cone->GetSurfaceData(), nullptr);
  EXPECT_EQ(cone->GetSurfaceData()->halfAngle, kHalfPi - 0.5);
  CCylindricalSurface* cylinder = nullptr;
  ASSERT_GT(MakeCylinder(Cyl{}, &cylinder), 0);
  // Arc lengths, not angles: 2 * 0.25 here and 2 * 1.5 for the end.
  EXPECT_EQ(cylinder->GetSurfaceData()->uStart, 0.5);
  EXPECT_EQ(cylinder->GetSurfaceData()->uEnd, 3.0);
  Discard();
  EXPECT_EQ(cone->GetSurfaceData(), nullptr);
  EXPECT_EQ(cylinder->GetSurfaceData(), nullptr);

  part->m_keepEdgeData = 1;
  CSphericalSurface* sphere = nullptr;
  ASSERT_GT(MakeSphere(Sphere{}, &sphere), 0);
  Discard();
  ASSERT_NE(sphere->GetSurfaceData(), nullptr);
  // The stored axes are already multiplied by the radius, so the unit y axis reads 2.
  EXPECT_EQ(sphere->GetSurfaceData()->yVector.y, 2.0);
}

// The first surface created successfully marks the start of the build. Neither a refused call nor
// a later surface moves that mark until the shell builder is reset.
TEST_F(AnalyticSurfaceTest, FirstPendingSurface) {
  ASSERT_NE(NewPart(9), nullptr);
  // The single value is the radius, below the limit, so nothing is created and no start is
  // recorded.
  EXPECT_EQ(MakeSphere(Sphere{0.0001}), -5026);
  EXPECT_EQ(part->m_buildStartRecorded, 0);
  const int first = MakeTorus(Torus{});
  ASSERT_GT(first, 0);
  EXPECT_EQ(part->m_buildStartRecorded, 1);
  EXPECT_EQ(part->m_buildStartId, first);
  ASSERT_GT(MakeCylinder(Cyl{}), 0);
  // Refused for its zero slant; the start id must still be the torus's.
  EXPECT_EQ(MakeCone(Cone{0.0}), -5025);
  EXPECT_EQ(part->m_buildStartId, first);
  // Surfaces never enter the roll-back counters.
  EXPECT_EQ(part->m_buildStartTagCount, 0);
  EXPECT_EQ(part->m_buildStartObjectCount, 0);
  // The first surface after a reset becomes the new start.
  part->ResetShellBuilder();
  const int next = MakeCone(Cone{});
  ASSERT_GT(next, 0);
  EXPECT_EQ(part->m_buildStartId, next);
  // The holding body is the current body in the work-part style.
  CSphericalSurface* sphere = nullptr;
  ASSERT_GT(MakeSphere(Sphere{}, &sphere), 0);
  EXPECT_EQ(sphere->m_bodyId, part->m_currentBodyId);
  EXPECT_EQ(sphere->m_styleFlag, 1);
}

// A surface that is not standalone refuses attributes with -1, and the checks at the end make sure
// that nothing was stored in the part on the way.
TEST_F(AnalyticSurfaceTest, AttributesOfASupportSurface) {
  ASSERT_NE(NewPart(7), nullptr);
  CCylindricalSurface* cylinder = nullptr;
  const int id = MakeCylinder(Cyl{}, &cylinder);
  ASSERT_GT(id, 0);
  EXPECT_EQ(cylinder->m_geometryId, id);
  EXPECT_EQ(cylinder->SetColor({1, 2, 3}), -1);
  EXPECT_EQ(cylinder->SetEdgeLineThickness(2), -1);
  EXPECT_EQ(cylinder->SetEdgeLineType(2), -1);
  EXPECT_EQ(cylinder->SetLayer(5, nullptr), -1);
  EXPECT_EQ(cylinder->SetMaterial(nullptr), -1);
  EXPECT_EQ(cylinder->SetPublication("P"), -1);
  EXPECT_EQ(cylinder->SetVisibility(K7R_HIDE), -1);
  // No selection set exists yet, so both indexes are out of range.
  EXPECT_EQ(cylinder->AddToSelectionSet(0), -8102);
  EXPECT_EQ(cylinder->AddToSelectionSet(1), -8102);
  ASSERT_GE(module->CreateSelectionSet("S"), 0);
  // With one set, index 2 is out of range and index 1 is valid. The index counts from 1 and is
  // checked before the surface refuses, which is why index 1 now gives -1 and not -8102.
  EXPECT_EQ(cylinder->AddToSelectionSet(2), -8102);
  EXPECT_EQ(cylinder->AddToSelectionSet(1), -1);
  EXPECT_TRUE(part->m_publications.empty());
  EXPECT_TRUE(part->m_selectionSetMembers.empty());
}

TEST_F(AnalyticSurfaceTest, PartWithSurfacesIsWritten) {
  // One release from each of the three record layouts, along with the lowest and highest index: 0,
  // 10, 11 and 18.
  for (int r : {0, 10, 11, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_GT(MakeCylinder(Cyl{}), 0);
    ASSERT_GT(MakeCone(Cone{}), 0);
    ASSERT_GT(MakeSphere(Sphere{}), 0);
    ASSERT_GT(MakeTorus(Torus{}), 0);
    // Written at close: nothing else flushes them.
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

}  // namespace
