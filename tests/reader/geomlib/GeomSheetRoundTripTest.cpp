// One-face cylinder, cone, sphere and torus sheets and the wireframe demo's
// entities, written through the public classes and read back through the
// geometry table at every release index: each surface's frame, radii and
// limits as written, the skin of one face on it, and the demo's point, lines,
// circles and ellipse with their ends, radii and angles as given.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/SessionSupport.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tools/v5demo/WireModel.h"

namespace {

constexpr double kPi = std::numbers::pi;
// An absolute tolerance, used for lengths, angles and unit vector components alike.
constexpr double kTol = 1e-12;
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};

// A loaded table, closed on every way out of the test.
struct Loaded {
  // Set up at once, so that the destructor closes an initialised context even when WriteAndLoad
  // returns before it loads anything.
  Loaded() { V5FileInitContext(&c, 0); }
  ~Loaded() { V5FileClose(&c); }
  // A copy would share the loaded table, and both destructors would close it.
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  V5FileContext c;
};

class GeomSheetRoundTripTest : public test::SessionTest {
protected:
  // Writes a part at the release index with what `make` creates and loads its table.
  bool WriteAndLoad(int release, const std::string& name, const std::function<int()>& make, V5FileContext* c) {
    // The release index is part of the name, as in cylinder-r0.CATPart, so the parts of one test
    // don't overwrite each other.
    const std::string path = out.File(name + "-r" + std::to_string(release) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return false;
    // CreateV5File takes a pointer to non-const characters, so it gets a copy and path stays
    // intact for the load below.
    std::string writable = path;
    if (module->CreateV5File(writable.data(), false) <= 0) return false;
    // Entities can only be made between the creation and the closing of the file. The result is
    // kept rather than tested here, so that the file is closed even when make fails.
    const int made = make();
    // The close stands first in the condition and so runs whatever made holds; a negative made
    // then fails the write. Loading has to wait for this close.
    if (module->CloseV5File(0) != 1 || made < 0) return false;
    return test::LoadPartGeometry(path, c);
  }
};

void ExpectVector(const double* got, const K7RVector& want, const char* what) {
  EXPECT_NEAR(got[0], want.x, kTol) << what;
  EXPECT_NEAR(got[1], want.y, kTol) << what;
  EXPECT_NEAR(got[2], want.z, kTol) << what;
}

std::map<int, std::vector<int>> ByType(const V5FileContext& c) {
  std::map<int, std::vector<int>> byType;
  // Indices are added in rising order, so each list is sorted and its first entry is the lowest
  // record of that type.
  for (int i = 0; i < c.RecordCount; ++i) byType[c.Records[i]->Type].push_back(i);
  return byType;
}

// The one face on the record: a skin of one face whose face's first child is it.
void ExpectOneFaceSkinOn(int surface, const V5FileContext& c, const std::map<int, std::vector<int>>& byType) {
  int faces = 0;
  for (int f : byType.at(512)) {
    // Faces on other surfaces are passed over; the part may hold some besides the sheet under
    // test.
    if (CgmGetChild(f, 0, &c) != surface) continue;
    ++faces;
    int skins = 0;
    for (int s : byType.at(520)) {
      const int n = CgmGetChildCount(s, &c);
      for (int k = 0; k < n; ++k) {
        if (CgmGetChild(s, k, &c) != f) continue;
        ++skins;
        EXPECT_EQ(static_cast<const CgmSkinData*>(c.Records[s]->Data)->Count, 1);
      }
    }
    // The face must belong to exactly one skin: 0 would mean a face that no skin lists, 2 a face
    // listed twice or shared.
    EXPECT_EQ(skins, 1);
    int loops = 0;
    // Child 0 is the surface, so the search for loops starts at 1. Each comparison adds 1 for a
    // child of type 521.
    for (int k = 1; k < CgmGetChildCount(f, &c); ++k) loops += CgmGetRecordType(CgmGetChild(f, k, &c), &c) == 521;
    EXPECT_GE(loops, 1);
  }
  EXPECT_EQ(faces, 1);
}

// Every release index (the default-plane records decode at each).
std::vector<int> ReleasesRead() {
  std::vector<int> releases;
  for (int r = 0; r <= 18; ++r) {
    releases.push_back(r);
  }
  return releases;
}

}  // namespace

TEST_F(GeomSheetRoundTripTest, CylinderConeSphereAndTorusSheets) {
  // Three different components, one of them negative, so that swapped coordinates or a lost sign
  // show up in the comparison.
  const K7RVector origin{1.0, -2.0, 0.5};
  for (int release : ReleasesRead()) {
    SCOPED_TRACE("release index " + std::to_string(release));
    {
      // Each surface has its own block, so its table is closed before the next part is written.
      Loaded part;
      V5FileContext& c = part.c;
      ASSERT_TRUE(WriteAndLoad(release, "cylinder", [&] {
        // The numbers are checked below as radius 2, u from 0.25 to 1.5 and lengths from 1 to 3.
        return CK7RCylindricalSurface().CreateEntity(K7RPlane{origin, kX, kY}, 2.0, 0.25, 1.5, 1.0, 3.0, true, "Drum");
      }, &c));
      const auto byType = ByType(c);
      // On a map, count only tells whether the type occurs at all, which guards the at() that
      // follows; the size check then requires a single record.
      ASSERT_EQ(byType.count(201), 1u);
      ASSERT_EQ(byType.at(201).size(), 1u);
      const int s = byType.at(201)[0];
      double o[3], x[3], y[3], r = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      ASSERT_EQ(CgmGetCylinderOrigin(s, o, &c), 0);
      ASSERT_EQ(CgmGetCylinderXAxis(s, x, &c), 0);
      ASSERT_EQ(CgmGetCylinderYAxis(s, y, &c), 0);
      ASSERT_EQ(CgmGetCylinderRadius(s, &r, &c), 0);
      ExpectVector(o, origin, "origin");
      ExpectVector(x, kX, "x axis");
      ExpectVector(y, kY, "y axis");
      EXPECT_NEAR(r, 2.0, kTol);
      ASSERT_EQ(CgmGetCylinderUMin(s, &u0, &c), 0);
      ASSERT_EQ(CgmGetCylinderUMax(s, &u1, &c), 0);
      EXPECT_NEAR(u0, 0.25, kTol);
      EXPECT_NEAR(u1, 1.5, kTol);
      // The lengths bound the face through its edges; the surface's own v box
      // is the model's extent.
      ASSERT_EQ(CgmGetCylinderVMin(s, &v0, &c), 0);
      ASSERT_EQ(CgmGetCylinderVMax(s, &v1, &c), 0);
      EXPECT_LE(v0, 1.0);
      EXPECT_GE(v1, 3.0);
      ExpectOneFaceSkinOn(s, c, byType);
    }
    {
      Loaded part;
      V5FileContext& c = part.c;
      ASSERT_TRUE(WriteAndLoad(release, "cone", [&] {
        // Checked below as angle 0.5, radius 3, u from 0.5 to 2.5 and v from 1 to 4. Unlike the
        // cylinder's lengths, the v limits must come back as the surface's own.
        return CK7RConicalSurface().CreateEntity(origin, kX, kY, kZ, 0.5, 3.0, 0.5, 2.5, 1.0, 4.0, true, "Cone");
      }, &c));
      const auto byType = ByType(c);
      ASSERT_EQ(byType.count(202), 1u);
      const int s = byType.at(202)[0];
      double o[3], x[3], y[3], z[3], r = 0, angle = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      ASSERT_EQ(CgmGetConeOrigin(s, o, &c), 0);
      ASSERT_EQ(CgmGetConeXAxis(s, x, &c), 0);
      ASSERT_EQ(CgmGetConeYAxis(s, y, &c), 0);
      ASSERT_EQ(CgmGetConeZAxis(s, z, &c), 0);
      ASSERT_EQ(CgmGetConeRadius(s, &r, &c), 0);
      ASSERT_EQ(CgmGetConeAngle(s, &angle, &c), 0);
      ExpectVector(o, origin, "origin");
      ExpectVector(x, kX, "x axis");
      ExpectVector(y, kY, "y axis");
      ExpectVector(z, kZ, "z axis");
      EXPECT_NEAR(r, 3.0, kTol);
      EXPECT_NEAR(angle, 0.5, kTol);
      ASSERT_EQ(CgmGetConeUMin(s, &u0, &c), 0);
      ASSERT_EQ(CgmGetConeUMax(s, &u1, &c), 0);
      ASSERT_EQ(CgmGetConeVMin(s, &v0, &c), 0);
      ASSERT_EQ(CgmGetConeVMax(s, &v1, &c), 0);
      EXPECT_NEAR(u0, 0.5, kTol);
      EXPECT_NEAR(u1, 2.5, kTol);
      EXPECT_NEAR(v0, 1.0, kTol);
      EXPECT_NEAR(v1, 4.0, kTol);
      ExpectOneFaceSkinOn(s, c, byType);
    }
    {
      Loaded part;
      V5FileContext& c = part.c;
      ASSERT_TRUE(WriteAndLoad(release, "sphere", [&] {
        return CK7RSphericalSurface().CreateEntity(origin, kX, kY, kZ, 2.0, 0.0, 2.0, -1.0, 1.0, true, "Ball");
      }, &c));
      const auto byType = ByType(c);
      ASSERT_EQ(byType.count(203), 1u);
      const int s = byType.at(203)[0];
      double o[3], x[3], y[3], z[3], r = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      ASSERT_EQ(CgmGetSphereCentre(s, o, &c), 0);
      ASSERT_EQ(CgmGetSphereXAxis(s, x, &c), 0);
      ASSERT_EQ(CgmGetSphereYAxis(s, y, &c), 0);
      ASSERT_EQ(CgmGetSphereZAxis(s, z, &c), 0);
      ASSERT_EQ(CgmGetSphereRadius(s, &r, &c), 0);
      ExpectVector(o, origin, "centre");
      ExpectVector(x, kX, "x axis");
      ExpectVector(y, kY, "y axis");
      ExpectVector(z, kZ, "z axis");
      EXPECT_NEAR(r, 2.0, kTol);
      // The expected start is 0, the same as the preset of u0, so the result code is what shows
      // that the limit was read.
      ASSERT_EQ(CgmGetSphereUMin(s, &u0, &c), 0);
      ASSERT_EQ(CgmGetSphereUMax(s, &u1, &c), 0);
      ASSERT_EQ(CgmGetSphereVMin(s, &v0, &c), 0);
      ASSERT_EQ(CgmGetSphereVMax(s, &v1, &c), 0);
      EXPECT_NEAR(u0, 0.0, kTol);
      EXPECT_NEAR(u1, 2.0, kTol);
      EXPECT_NEAR(v0, -1.0, kTol);
      EXPECT_NEAR(v1, 1.0, kTol);
      ExpectOneFaceSkinOn(s, c, byType);
    }
    {
      Loaded part;
      V5FileContext& c = part.c;
      ASSERT_TRUE(WriteAndLoad(release, "torus", [&] {
        // Checked below as major radius 5, minor radius 1, u from 1 to 2 and v from -0.5 to 1.5.
        return CK7RToroidalSurface().CreateEntity(origin, kX, kY, kZ, 5.0, 1.0, 1.0, 2.0, -0.5, 1.5, true, "Ring",
                                                  false);
      }, &c));
      const auto byType = ByType(c);
      ASSERT_EQ(byType.count(204), 1u);
      const int s = byType.at(204)[0];
      double o[3], x[3], y[3], z[3], big = 0, small = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      ASSERT_EQ(CgmGetTorusCentre(s, o, &c), 0);
      ASSERT_EQ(CgmGetTorusXAxis(s, x, &c), 0);
      ASSERT_EQ(CgmGetTorusYAxis(s, y, &c), 0);
      ASSERT_EQ(CgmGetTorusZAxis(s, z, &c), 0);
      ASSERT_EQ(CgmGetTorusMajorRadius(s, &big, &c), 0);
      ASSERT_EQ(CgmGetTorusMinorRadius(s, &small, &c), 0);
      ExpectVector(o, origin, "centre");
      ExpectVector(x, kX, "x axis");
      ExpectVector(y, kY, "y axis");
      ExpectVector(z, kZ, "z axis");
      EXPECT_NEAR(big, 5.0, kTol);
      EXPECT_NEAR(small, 1.0, kTol);
      ASSERT_EQ(CgmGetTorusUMin(s, &u0, &c), 0);
      ASSERT_EQ(CgmGetTorusUMax(s, &u1, &c), 0);
      ASSERT_EQ(CgmGetTorusVMin(s, &v0, &c), 0);
      ASSERT_EQ(CgmGetTorusVMax(s, &v1, &c), 0);
      EXPECT_NEAR(u0, 1.0, kTol);
      EXPECT_NEAR(u1, 2.0, kTol);
      EXPECT_NEAR(v0, -0.5, kTol);
      EXPECT_NEAR(v1, 1.5, kTol);
      ExpectOneFaceSkinOn(s, c, byType);
    }
  }
}

namespace {

// Holds an arc or an ellipse in one form: centre, two axes, the radii along them and the parameter
// limits. An arc sets b equal to a, so At works for both.
struct Curve3 {
  double c[3], x[3], y[3], a, b, t0, t1;
};

// The point of an arc (a = b = R) or an ellipse at t: C + a cos t X + b sin t Y.
void At(const Curve3& e, double t, double* p) {
  // With centre (0, 0, 2), radii 6 and 3 and the x and y axes, t = pi/2 gives (0, 3, 2). The
  // parameter is an angle in radians, taken without any scaling.
  for (int k = 0; k < 3; ++k) p[k] = e.c[k] + e.a * std::cos(t) * e.x[k] + e.b * std::sin(t) * e.y[k];
}

// Compares coordinate by coordinate, not by distance. A tolerance of 0 demands exact equality.
bool Near3(const double* p, const K7RVector& q, double tol) {
  return std::fabs(p[0] - q.x) <= tol && std::fabs(p[1] - q.y) <= tol && std::fabs(p[2] - q.z) <= tol;
}

}  // namespace

TEST_F(GeomSheetRoundTripTest, WireDemoEntities) {
  for (int release : ReleasesRead()) {
    SCOPED_TRACE("release index " + std::to_string(release));
    Loaded part;
    V5FileContext& c = part.c;
    // WriteAndLoad takes only a negative value as failure, so the demo's 0 for success becomes 1
    // and every other code becomes -1; a positive error code would otherwise pass.
    ASSERT_TRUE(WriteAndLoad(release, "wire", [] { return v5demo::WriteWireEntities() == 0 ? 1 : -1; }, &c));
    // Not const, because the lookups below use operator[]: a type that is missing gives an empty
    // list and fails a count instead of throwing.
    auto byType = ByType(c);

    ASSERT_EQ(byType[10].size(), 1u);
    double p[3];
    ASSERT_EQ(CgmGetPointCoordinates(byType[10][0], p, &c), 0);
    // Tolerance 0: the coordinates must survive the write and the read unchanged.
    EXPECT_TRUE(Near3(p, {1.0, 2.0, 3.0}, 0.0));

    // Lines O + t s D between their limits: the two of the composite curve,
    // the line and the infinite axis through (0, 5, 0) along z.
    const std::vector<std::pair<K7RVector, K7RVector>> segments = {
        {{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {4, 0, 0}}, {{4, 4, 0}, {0, 4, 0}}};
    // Counts the matches of each segment, so that a missing line and a doubled one both fail.
    std::vector<int> found(segments.size(), 0);
    int axes = 0;
    for (int i : byType[100]) {
      double o[3], d[3], t0 = 0, t1 = 0, a[3], b[3];
      ASSERT_EQ(CgmGetLineOrigin(i, o, &c), 0);
      ASSERT_EQ(CgmGetLineDirection(i, d, &c), 0);
      ASSERT_EQ(CgmGetLineStartParam(i, &t0, &c), 0);
      ASSERT_EQ(CgmGetLineEndParam(i, &t1, &c), 0);
      // The ends are compared instead of origins and parameters, since the same segment can be
      // stored in several ways: (4, 4, 0) to (0, 4, 0) may run from 0 to 4 along -x, or from -4 to
      // 0 with its origin at the far end.
      for (int k = 0; k < 3; ++k) a[k] = o[k] + t0 * d[k], b[k] = o[k] + t1 * d[k];
      for (std::size_t s = 0; s < segments.size(); ++s) {
        // The order of the ends counts: a line stored in the opposite direction does not match.
        found[s] += Near3(a, segments[s].first, kTol) && Near3(b, segments[s].second, kTol);
      }
      // The axis has no ends to compare, so it is known by x = 0 and y = 5 at both limits and by a
      // z range that reaches at least a million each way, running upwards.
      if (std::fabs(a[0]) <= kTol && std::fabs(a[1] - 5.0) <= kTol && std::fabs(b[0]) <= kTol &&
          std::fabs(b[1] - 5.0) <= kTol && a[2] <= -1e6 && b[2] >= 1e6)
        ++axes;
    }
    for (std::size_t s = 0; s < segments.size(); ++s) EXPECT_EQ(found[s], 1) << "segment " << s;
    EXPECT_EQ(axes, 1);

    // The circle of radius 5 about the origin, whole, and the composite's half circle.
    std::vector<Curve3> arcs;
    for (int i : byType[101]) {
      Curve3 e{};
      ASSERT_EQ(CgmGetArcCentre(i, e.c, &c), 0);
      ASSERT_EQ(CgmGetArcXAxis(i, e.x, &c), 0);
      ASSERT_EQ(CgmGetArcYAxis(i, e.y, &c), 0);
      ASSERT_EQ(CgmGetArcRadius(i, &e.a, &c), 0);
      ASSERT_EQ(CgmGetArcStartParam(i, &e.t0, &c), 0);
      ASSERT_EQ(CgmGetArcEndParam(i, &e.t1, &c), 0);
      // A circle is an ellipse with equal radii, which lets At evaluate it.
      e.b = e.a;
      for (int flag : {0, 1}) {
        // Scaling and then unscaling with the same flag must give the parameter back; the scaled
        // value itself is not checked here.
        EXPECT_NEAR(CgmUnscaleArcParam(i, CgmScaleArcParam(i, 0.8, flag, &c), flag, &c), 0.8, kTol);
      }
      arcs.push_back(e);
    }
    ASSERT_EQ(arcs.size(), 2u);
    // These point into arcs, which must not grow from here on, since that could move its elements.
    const Curve3* circle = nullptr;
    const Curve3* half = nullptr;
    // The radius is compared exactly: a whole circle that came back slightly off 5 would land in
    // half, leave circle null and stop at the assertion below.
    for (const Curve3& e : arcs) (e.a == 5.0 ? circle : half) = &e;
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(Near3(circle->c, {0, 0, 0}, kTol));
    EXPECT_NEAR(circle->t0, 0.0, kTol);
    EXPECT_NEAR(circle->t1, 2.0 * kPi, kTol);
    // The point at 0 fixes the direction of the x axis and the one at pi/2 that of the y axis, so
    // a turned or mirrored frame fails although centre and radius are right.
    At(*circle, 0.0, p);
    EXPECT_TRUE(Near3(p, {5, 0, 0}, kTol));
    At(*circle, kPi / 2, p);
    EXPECT_TRUE(Near3(p, {0, 5, 0}, kTol));
    At(*circle, kPi, p);
    EXPECT_TRUE(Near3(p, {-5, 0, 0}, kTol));
    EXPECT_TRUE(Near3(half->c, {4, 2, 0}, kTol));
    EXPECT_NEAR(half->a, 2.0, kTol);
    EXPECT_NEAR(half->t0, -kPi / 2, kTol);
    EXPECT_NEAR(half->t1, kPi / 2, kTol);
    // At -pi/2 the cosine vanishes and the sine is -1, so the point is (4, 2 - 2, 0) = (4, 0, 0);
    // at pi/2 it is (4, 2 + 2, 0). The three pieces join only if these hold.
    At(*half, half->t0, p);
    EXPECT_TRUE(Near3(p, {4, 0, 0}, kTol));  // where the composite's first line ends
    At(*half, half->t1, p);
    EXPECT_TRUE(Near3(p, {4, 4, 0}, kTol));  // where its last line starts

    // The ellipse of radii 6 and 3 about (0, 0, 2), whole; its second
    // derivative is its centre minus its point.
    ASSERT_EQ(byType[102].size(), 1u);
    const int el = byType[102][0];
    Curve3 e{};
    ASSERT_EQ(CgmGetEllipseCentre(el, e.c, &c), 0);
    ASSERT_EQ(CgmGetEllipseXAxis(el, e.x, &c), 0);
    ASSERT_EQ(CgmGetEllipseYAxis(el, e.y, &c), 0);
    ASSERT_EQ(CgmGetEllipseXRadius(el, &e.a, &c), 0);
    ASSERT_EQ(CgmGetEllipseYRadius(el, &e.b, &c), 0);
    ASSERT_EQ(CgmGetEllipseStartParam(el, &e.t0, &c), 0);
    ASSERT_EQ(CgmGetEllipseEndParam(el, &e.t1, &c), 0);
    EXPECT_TRUE(Near3(e.c, {0, 0, 2}, kTol));
    EXPECT_TRUE(Near3(e.x, kX, kTol));
    EXPECT_TRUE(Near3(e.y, kY, kTol));
    EXPECT_NEAR(e.a, 6.0, kTol);
    EXPECT_NEAR(e.b, 3.0, kTol);
    EXPECT_NEAR(e.t0, 0.0, kTol);
    EXPECT_NEAR(e.t1, 2.0 * kPi, kTol);
    At(e, kPi / 2, p);
    EXPECT_TRUE(Near3(p, {0, 3, 2}, kTol));
    double second[3];
    // Differentiating a cos t X + b sin t Y twice only changes its sign, and the centre drops out.
    // At t = 0.7 this gives about (-4.589, -1.933, 0).
    for (int k = 0; k < 3; ++k) second[k] = -e.a * std::cos(0.7) * e.x[k] - e.b * std::sin(0.7) * e.y[k];
    At(e, 0.7, p);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(second[k], e.c[k] - p[k], kTol);
    for (int flag : {0, 1}) {
      // As for the arcs, the two calls must undo each other under either flag.
      EXPECT_NEAR(CgmUnscaleEllipseParam(el, CgmScaleEllipseParam(el, 1.3, flag, &c), flag, &c), 1.3, kTol);
    }

    // The composite curve of a line, a half circle and a line.
    int threes = 0;
    // Composite curves with another number of pieces are not counted, but exactly one must have
    // three.
    for (int i : byType[502]) threes += static_cast<const CgmCompositeCurveData*>(c.Records[i]->Data)->Count == 3;
    EXPECT_EQ(threes, 1);
  }
}
