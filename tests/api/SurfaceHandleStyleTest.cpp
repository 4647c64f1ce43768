// Surface handles bound to a part handle: one creation per handle, the body
// check of standalone surfaces and datum planes, no trace lines, and what a
// refused or failed creation leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7RSurfaces.h"
#include "catv5/K7RDataClasses.h"
#include "entities/brep/AnalyticSurfaces.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/PlanarSurface.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

// Tests here run on a part opened with CreateV5CATPart, whose handle the surface handles take in
// their constructor. The fixture keeps that handle and the CCatV5Part behind it, so a test creates
// through the handle and then reads tags, entities, bodies or journal text from the document.
// Three results of CreateEntity have to be told apart: -12003 when the handle has already made its
// surface, -12001 when the body check rejects the bound body, and -1 when the handle has no
// surface left to build. Comparing the next tag before and after a refusal shows that the refused
// call took none.
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};
const K7RPlane kAxisPlane{{0.0, 0.0, 0.0}, kX, kY};

// Opens a new part for a test and closes it afterwards. A failed ASSERT in SetUp skips the test
// body but not TearDown, so TearDown has to cope with a handle that is still null.
class SurfaceHandleStyleTest : public test::SessionTest {
protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    K7RPartOpt options;
    path_ = out.File("h.CATPart");
    options.outputPath = path_.data();
    options.release = K7R_V5R20;
    // The call fills handle through its second argument. Since path_ is a member, the buffer
    // behind outputPath stays valid for the whole test and not just for SetUp.
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    ASSERT_NE(handle, nullptr);
    // The dynamic_cast gives null if the handle's document is anything but a CCatV5Part, which the
    // next ASSERT turns into a failed set-up.
    part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
    ASSERT_NE(part, nullptr);
  }
  void TearDown() override {
    // HandlesOutliveTheirDocument closes the part itself and the close resets handle to null, so
    // this check keeps the part from being closed twice.
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }
  // A new geometrical set of the part, made as the part handle's CreateBody will.
  int NewSet() {
    K7RBodyProp properties;
    properties.bodyType = 0;
    part->AddGeometricalSet(&properties, 0, 0, false);
    // Bodies are numbered from 1 and the new set comes last, so the count is also its number: with
    // one body before the call, the set is body 2.
    return part->GetBodyCount();
  }
  // Keeps the geometry fixed and valid, so that a refusal in a test comes from the state of the
  // handle or its body and not from the parameters.
  int Cylinder(CK7RCylindricalSurface& cylinder, bool standalone) {
    return cylinder.CreateEntity(kAxisPlane, 1.0, 0.0, 1.0, 0.0, 1.0, standalone, "C");
  }

  CK7RCATPart* handle = nullptr;
  CCatV5Part* part = nullptr;

private:
  std::string path_;
};

TEST_F(SurfaceHandleStyleTest, EachBoundHandleCreatesOnceAndTracesNothing) {
  test::TraceCapture trace(out.File("trace.log"));
  double knots[] = {0.0, 1.0};
  // With degree 1 the multiplicities 2 + 2 give 4 knots and 4 - 1 - 1 = 2 points per direction,
  // hence the 2 x 2 = 4 points below.
  int multiplicities[] = {2, 2};
  K7RVector points[4] = {};
  struct Case {
    const char* what;
    int type;
    std::function<int()> create;
  };
  // The handles live outside the table because the lambdas capture them by reference: running a
  // case twice has to reach the same handle both times.
  CK7RPlanarSurface plane(handle, 0);
  CK7RCylindricalSurface cylinder(handle, 0);
  CK7RConicalSurface cone(handle, 0);
  CK7RSphericalSurface sphere(handle, 0);
  CK7RToroidalSurface torus(handle, 0);
  CK7RBSplineSurface spline(handle);
  const Case cases[] = {
      {"plane", 14, [&] { return plane.CreateEntity({}, kX, kY, false, nullptr); }},
      {"cylinder", 15, [&] { return Cylinder(cylinder, false); }},
      {"cone", 16, [&] { return cone.CreateEntity({}, kX, kY, kZ, 0.5, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr); }},
      {"sphere", 17, [&] { return sphere.CreateEntity({}, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr); }},
      {"torus", 18,
       [&] { return torus.CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr, false); }},
      {"spline", 19,
       [&] {
         return spline.CreateEntity(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 4, points, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = c.create();
    ASSERT_GT(id, 0);
    CCatV5Entity* entity = part->FindEntity(id);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->m_typeCode, c.type);
    // The analytic surfaces keep the part handle for the build of a standalone surface.
    if (auto* analytic = dynamic_cast<CAnalyticSurface*>(entity)) {
      EXPECT_EQ(analytic->m_partHandle, handle);
      EXPECT_EQ(analytic->m_styleFlag, 0);
    }
    // The second call is refused and leaves the first surface as it was.
    const int tag = part->m_geometryNumbers[CCatV5Part::kNextTag];
    // An unchanged next tag shows that the refused call drew no tag, and the same entity pointer
    // shows that the first surface was not replaced.
    EXPECT_EQ(c.create(), -12003);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], tag);
    EXPECT_EQ(part->FindEntity(id), entity);
  }
  // Handle style writes no trace lines, and bound surfaces trace no attribute call.
  EXPECT_EQ(cylinder.SetColor({1, 2, 3}), -1);
  // This is the first Take since the capture was opened, so the empty text covers all the
  // creations, the refused second calls and the colour call.
  EXPECT_EQ(trace.Take(), "");
}

TEST_F(SurfaceHandleStyleTest, CopiesDriveTheSameSurface) {
  CK7RSphericalSurface first(handle, 0);
  // The copy is taken before anything is created, yet the creation through the first handle uses
  // up the copy as well: both share one creation state.
  CK7RSphericalSurface copy(first);
  EXPECT_GT(first.CreateEntity({}, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), 0);
  EXPECT_EQ(copy.CreateEntity({}, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), -12003);
}

TEST_F(SurfaceHandleStyleTest, StandaloneSurfacesNeedABodyThatIsNoPartBody) {
  const int set = NewSet();
  ASSERT_GT(set, 0);
  // Body 1 is the part body of the new part.
  const int partBody = 1;
  int type = -1;
  ASSERT_EQ(part->GetBodyType(partBody, &type), 0);
  ASSERT_EQ(type, 2);
  const int count = part->GetBodyCount();
  // Three numbers outside the valid range 1 to count, and then a body that exists but has the
  // wrong type.
  for (int body : {0, -1, count + 1, partBody}) {
    SCOPED_TRACE(body);
    CK7RCylindricalSurface cylinder(handle, body);
    const int tag = part->m_geometryNumbers[CCatV5Part::kNextTag];
    // The parameters are valid, so the -12001 can only come from the bound body.
    EXPECT_EQ(Cylinder(cylinder, true), -12001);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], tag);
    // The handle lost its surface.
    EXPECT_EQ(Cylinder(cylinder, false), -1);
    // An emptied handle answers -1 here, not the -12003 of a handle that has done its work.
    EXPECT_EQ(cylinder.SetColor({1, 1, 1}), -1);

    CK7RToroidalSurface torus(handle, body);
    EXPECT_EQ(torus.CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 1.0, 0.0, 1.0, true, nullptr, false), -12001);
    // A support surface is not checked.
    CK7RConicalSurface cone(handle, body);
    EXPECT_GT(cone.CreateEntity({}, kX, kY, kZ, 0.5, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), 0);
  }
  // A geometrical set passes the check; the parameter check still comes after it.
  CK7RSphericalSurface sphere(handle, set);
  // The radius 0.0001 is too small. Getting -5026 instead of -12001 shows that the set was
  // accepted before the radius was looked at.
  EXPECT_EQ(sphere.CreateEntity({}, kX, kY, kZ, 0.0001, 0.0, 1.0, 0.0, 1.0, true, nullptr), -5026);
}

TEST_F(SurfaceHandleStyleTest, DatumPlaneGoesIntoItsBoundSet) {
  const int set = NewSet();
  ASSERT_GT(set, 0);
  const int bodies = part->GetBodyCount();
  {
    // Body 1 is the part body, so a datum plane bound to it has to fail the same check as a
    // standalone surface.
    CK7RPlanarSurface refused(handle, 1);
    int type = -1;
    ASSERT_EQ(part->GetBodyType(1, &type), 0);
    ASSERT_EQ(type, 2);
    EXPECT_EQ(refused.CreateEntity({}, kX, kY, true, "D"), -12001);
    EXPECT_EQ(refused.SetColor({1, 1, 1}), -1);
  }
  CK7RPlanarSurface plane(handle, set);
  const int id = plane.CreateEntity({}, kX, kY, true, "Da\ttum");
  ASSERT_GT(id, 0);
  auto* internal = dynamic_cast<CPlanarSurface*>(part->FindEntity(id));
  ASSERT_NE(internal, nullptr);
  // A datum plane has type code 20, where a support plane of the same class has 14.
  EXPECT_EQ(internal->m_typeCode, 20);
  EXPECT_EQ(internal->m_holdingBody, set);
  // The bound set takes the plane itself. An unbound handle whose current body is the part body
  // gets an additional set instead, which SurfaceHandleTest checks.
  EXPECT_EQ(part->GetBodyCount(), bodies);
  EXPECT_EQ(plane.SetColor({1, 2, 3}), 0);
  // Repeating the call with the same colour is refused, although the first one returned 0.
  EXPECT_EQ(plane.SetColor({1, 2, 3}), -5009);
}

TEST_F(SurfaceHandleStyleTest, HandlesWithoutSurfaceRefuseEverything) {
  // A part is open here, but default-constructed handles do not find it. In SurfaceHandleTest,
  // where the fixture makes the part with NewPart, the same constructors give handles that can
  // create.
  CK7RPlanarSurface plane;
  CK7RCylindricalSurface cylinder;
  CK7RBSplineSurface spline;
  // Not a part handle: nothing to bind to.
  CK7RConicalSurface unbound(nullptr, 1);
  EXPECT_EQ(plane.CreateEntity({}, kX, kY, false, nullptr), -1);
  EXPECT_EQ(plane.SetVisibility(K7R_HIDE), -1);
  EXPECT_EQ(Cylinder(cylinder, false), -1);
  EXPECT_EQ(cylinder.SetPublication("P"), -1);
  EXPECT_EQ(cylinder.SetMaterial(nullptr), -1);
  // The knot and point counts are zero, yet the result is -1 and not a parameter code: the missing
  // surface is noticed first.
  EXPECT_EQ(spline.CreateEntity(1, 0, nullptr, nullptr, 1, 0, nullptr, nullptr, 0, nullptr, nullptr), -1);
  EXPECT_EQ(unbound.CreateEntity({}, kX, kY, kZ, 0.5, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), -1);
  EXPECT_EQ(unbound.AddToSelectionSet(1), -1);
}

TEST_F(SurfaceHandleStyleTest, FailedCreationEmptiesTheHandle) {
  CK7RBSplineSurface spline(handle);
  double knots[] = {0.0, 1.0};
  int multiplicities[] = {2, 2};
  K7RVector points[4] = {};
  const int tag = part->m_geometryNumbers[CCatV5Part::kNextTag];
  // Degree 1 with multiplicities 2 + 2 needs 2 x 2 = 4 control points, so 3 are refused.
  EXPECT_EQ(spline.CreateEntity(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 3, points, nullptr), -5021);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], tag);
  // The corrected arguments no longer help, because the failed call took the surface from the
  // handle. An unbound handle can be used again after a refusal.
  EXPECT_EQ(spline.CreateEntity(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 4, points, nullptr), -1);
}

TEST_F(SurfaceHandleStyleTest, JournalGoesToTheHandlesDocument) {
  ASSERT_EQ(part->OpenJournal(part, out.File("h.xml").c_str(), nullptr), 0);
  // The mark has to follow OpenJournal, so that what opening the journal writes is not counted as
  // added text.
  const test::JournalMark journal(part);
  CK7RToroidalSurface torus(handle, 0);
  const int id = torus.CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, "T", true);
  ASSERT_GT(id, 0);
  // The refused second call leaves no record.
  EXPECT_EQ(torus.CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, "T", true), -12003);
  // The whole added text is compared, so a record from the refused call would fail here. Next() is
  // fixed when the mark is made and therefore still names the first record.
  EXPECT_EQ(journal.Added(), "<Entity" + std::to_string(journal.Next()) + " Type = \"CK7RToroidalSurface\">\n<EID>" +
                                 std::to_string(id) +
                                 "</EID>\n<EN>T</EN>\n"
                                 "<Org>0.0000000000000000,0.0000000000000000,0.0000000000000000</Org>"
                                 "<x>1.0000000000000000,0.0000000000000000,0.0000000000000000</x>"
                                 "<y>0.0000000000000000,1.0000000000000000,0.0000000000000000</y>"
                                 "<z>0.0000000000000000,0.0000000000000000,1.0000000000000000</z>"
                                 "<TR>5.0000000000000000</TR><GR>1.0000000000000000</GR>"
                                 "<SwAnSt>0.0000000000000000</SwAnSt><SwAnEd>1.0000000000000000</SwAnEd>"
                                 "<GStAng>0.0000000000000000</GStAng><GEdAng>1.0000000000000000</GEdAng>"
                                 "<SA>0</SA><CorePart>1</CorePart> \n</Entity" +
                                 std::to_string(journal.Next()) + ">");
  part->CloseJournal();
}

TEST_F(SurfaceHandleStyleTest, HandlesOutliveTheirDocument) {
  CK7RPlanarSurface registered(handle, 0);
  ASSERT_GT(registered.CreateEntity({}, kX, kY, false, nullptr), 0);
  CK7RCylindricalSurface unused(handle, 0);
  // The close resets handle but not part, which keeps its old address and must not be used from
  // here on.
  ASSERT_EQ(module->CloseV5CATPart(handle), 1);
  ASSERT_EQ(handle, nullptr);
  // The document and its surfaces are gone; the handles refuse without touching them.
  EXPECT_EQ(registered.SetColor({1, 2, 3}), -1);
  // The result is -1 and not -12003: the closed document counts before the earlier creation does.
  EXPECT_EQ(registered.CreateEntity({}, kX, kY, false, nullptr), -1);
  EXPECT_EQ(Cylinder(unused, false), -1);
  EXPECT_EQ(unused.SetVisibility(K7R_SHOW), -1);
}

}  // namespace
