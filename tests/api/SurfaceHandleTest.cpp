// Surface handles in the work-part style: trace lines, journal records, stored
// forms, parameter refusals, the CGR refusal, datum planes and the attribute
// wrappers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "catv5/CK7RSurfaces.h"
#include "entities/brep/AnalyticSurfaces.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/PlanarSurface.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// Tests run on default-constructed surface handles, which create in the part that the fixture
// makes with NewPart. CreateEntity checks its parameters, registers the surface, and reports the
// call to the trace log and, if one is open, to the journal; the tests compare these texts exactly
// and then read the stored data through the entity. The journal must be opened before a
// JournalMark is made, and Take empties the captured trace, so its calls divide the log into
// steps. Ids are predictable as long as creations run in order: 116, 119, 122 and so on, while a
// refused call takes no tag. The last test repeats creations on a CGR document, where they are
// refused.
constexpr double kPi = std::numbers::pi;
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};
const K7RPlane kAxisPlane{{0.0, 0.0, 0.0}, kX, kY};

// After the set-up of a new part the next tag is 115: a surface takes three
// tags and is registered under the middle one.
constexpr int kFirstSurfaceId = 116;

// Gives a test a fresh part, on which the fixed ids depend: any surface created earlier in a test
// moves the later ids on by three.
class SurfaceHandleTest : public test::BRepTest {
protected:
  void SetUp() override {
    test::BRepTest::SetUp();
    ASSERT_NE(NewPart(10), nullptr);
  }
  // An ASSERT returns only from the function it stands in. If opening the journal fails, the test
  // is marked as failed but its body still runs on.
  void OpenJournal() { ASSERT_EQ(module->CreateV5LogFile(out.File("surfaces.xml").data()), 0); }
  // Tests read this before and after a refused call; equal values mean that no tag was taken.
  int NextTag() const { return part->m_geometryNumbers[CCatV5Part::kNextTag]; }
  template <typename T>
  T* Registered(int id) {
    // The result is null if the entity registered under the id is of another class, so a non-null
    // result also confirms the type.
    return dynamic_cast<T*>(part->FindEntity(id));
  }
};

TEST_F(SurfaceHandleTest, ConeTracesJournalsAndStoresItsAngle) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  // Order matters: the mark notes the size of the journal stream and the record counter, so the
  // journal has to be open by now.
  const test::JournalMark journal(part);

  CK7RConicalSurface cone;
  // The slant angle 0.5 goes into the trace as given, but journal and entity hold the half angle
  // pi / 2 - 0.5 = 1.0707963.
  const int id = cone.CreateEntity({1.0, 2.0, 3.0}, kX, kY, kZ, 0.5, 2.0, 0.0, 1.5, 0.0, 10.0, false, "Co\tne");
  EXPECT_EQ(id, kFirstSurfaceId);
  EXPECT_EQ(trace.Take(),
            "CK7RConicalSurface::CreateEntity\n"
            "Origin:     1.00000000     2.00000000     3.00000000\n"
            "XVector:     1.00000000     0.00000000     0.00000000\n"
            "YVector:     0.00000000     1.00000000     0.00000000\n"
            "ZVector:     0.00000000     0.00000000     1.00000000\n"
            "SlantAngle:     0.50000000\n"
            "Radius:     2.00000000\n"
            "StartSweepAngle:     0.00000000\n"
            "EndSweepAngle:     1.50000000\n"
            "StartLength:     0.00000000\n"
            "EndLength:    10.00000000\n"
            "FlagOfStandalone: 0\n"
            "EntityName: Co\tne\n"
            "Return: 116\n");
  // The cone journals the name as the host gave it (the tab stays).
  EXPECT_EQ(journal.Added(),
            test::Record(journal.Next(), "CK7RConicalSurface", 116, "<EN>Co\tne</EN>",
                         "<Org>1.0000000000000000,2.0000000000000000,3.0000000000000000</Org>"
                         "<x>1.0000000000000000,0.0000000000000000,0.0000000000000000</x>"
                         "<y>0.0000000000000000,1.0000000000000000,0.0000000000000000</y>"
                         "<z>0.0000000000000000,0.0000000000000000,1.0000000000000000</z>"
                         "<CnAn>1.0707963267948966</CnAn><Rad>2.0000000000000000</Rad>"
                         "<StAn>0.0000000000000000</StAn><EdAn>1.5000000000000000</EdAn>"
                         "<StLen>0.0000000000000000</StLen><EdLen>10.0000000000000000</EdLen><SA>0</SA>"));
  auto* internal = Registered<CConicalSurface>(id);
  ASSERT_NE(internal, nullptr);
  EXPECT_EQ(internal->m_typeCode, 16);
  // The comparison is exact, without a tolerance, so even a rounding difference in how the half
  // angle is computed fails the test.
  EXPECT_EQ(internal->GetSurfaceData()->halfAngle, kPi / 2.0 - 0.5);

  // A support surface refuses its attributes; the wrapper traces after the call.
  EXPECT_EQ(cone.SetColor({1, 2, 3}), -1);
  // The refused call is traced with its argument and its result. Take has already removed the
  // creation lines, so only the colour lines are left.
  EXPECT_EQ(trace.Take(), "CK7RConicalSurface::SetColor\nColor: 1 2 3\nReturn: -1\n");
}

TEST_F(SurfaceHandleTest, EveryClassTracesItsArguments) {
  // One capture serves all the classes. A Take after a creation keeps the next expected text free
  // of earlier lines, and since a surface takes three tags the ids run 116, 119, 122, 125, 128.
  test::TraceCapture trace(out.File("trace.log"));
  CK7RCylindricalSurface cylinder;
  // The null name is traced as "(null)", which differs from the text of an empty name.
  EXPECT_EQ(cylinder.CreateEntity({{1.0, 0.0, 0.0}, kY, kZ}, 2.0, 0.5, 1.0, -1.0, 4.0, false, nullptr), 116);
  EXPECT_EQ(trace.Take(),
            "CK7RCylindricalSurface::CreateEntity\n"
            "OriginOfPlane:     1.00000000     0.00000000     0.00000000\n"
            "UVectorOfPlane:     0.00000000     1.00000000     0.00000000\n"
            "VVectorOfPlane:     0.00000000     0.00000000     1.00000000\n"
            "Radius:     2.00000000\n"
            "StartSweepAngle:     0.50000000\n"
            "EndSweepAngle:     1.00000000\n"
            "StartLength:    -1.00000000\n"
            "EndLength:     4.00000000\n"
            "FlagOfStandalone: 0\n"
            "EntityName: (null)\n"
            "Return: 116\n");
  // The u range is stored as arc lengths.
  const CylinderData* cylinderData = Registered<CCylindricalSurface>(116)->GetSurfaceData();
  // With radius 2 the sweep from 0.5 to 1.0 rad becomes an arc from 0.5 * 2 = 1.0 to 1.0 * 2 =
  // 2.0.
  EXPECT_EQ(cylinderData->uStart, 1.0);
  EXPECT_EQ(cylinderData->uEnd, 2.0);

  CK7RSphericalSurface sphere;
  // A sphere accepts the negative start angle -0.5, which a cone refuses in
  // ParameterChecksRefuseAndLeaveNothing.
  EXPECT_EQ(sphere.CreateEntity({0.0, 0.0, -1.0}, kX, kY, kZ, 3.0, -0.5, 0.5, 0.25, 0.75, false, "S"), 119);
  EXPECT_EQ(trace.Take(),
            "CK7RSphericalSurface::CreateEntity\n"
            "Center:     0.00000000     0.00000000    -1.00000000\n"
            "XVector:     1.00000000     0.00000000     0.00000000\n"
            "YVector:     0.00000000     1.00000000     0.00000000\n"
            "ZVector:     0.00000000     0.00000000     1.00000000\n"
            "Radius:     3.00000000\n"
            "StartSweepAngle:    -0.50000000\n"
            "EndSweepAngle:     0.50000000\n"
            "StartGenAngle:     0.25000000\n"
            "EndGenAngle:     0.75000000\n"
            "FlagOfStandalone: 0\n"
            "EntityName: S\n"
            "Return: 119\n");
  // The axes are stored scaled by the radius.
  EXPECT_EQ(Registered<CSphericalSurface>(119)->GetSurfaceData()->yVector.y, 3.0);

  CK7RToroidalSurface torus;
  // The generator radius 3 is larger than the radius 1, so this torus cuts through its own axis.
  // The last argument asks for the core part; it is not among the traced lines.
  EXPECT_EQ(torus.CreateEntity({0.0, 0.0, 0.0}, kX, kY, kZ, 1.0, 3.0, 0.0, 2.0, 0.0, 1.0, false, "T", true), 122);
  EXPECT_EQ(trace.Take(),
            "CK7RToroidalSurface::CreateEntity\n"
            "Origin:     0.00000000     0.00000000     0.00000000\n"
            "XVector:     1.00000000     0.00000000     0.00000000\n"
            "YVector:     0.00000000     1.00000000     0.00000000\n"
            "ZVector:     0.00000000     0.00000000     1.00000000\n"
            "Radius:     1.00000000\n"
            "GenRadius:     3.00000000\n"
            "StartSweepAngle:     0.00000000\n"
            "EndSweepAngle:     2.00000000\n"
            "StartGenAngle:     0.00000000\n"
            "EndGenAngle:     1.00000000\n"
            "FlagOfStandalone: 0\n"
            "EntityName: T\n"
            "Return: 122\n");
  // The core part takes the window x .. 2 pi - x, x = arccos(-1/3).
  const TorusData* torusData = Registered<CToroidalSurface>(122)->GetSurfaceData();
  // The limits replace the given generator angles 0 and 1. The tube meets the axis where 1 + 3 cos
  // v = 0, so v runs from about 1.9106 to 2 pi - 1.9106 = 4.3726.
  EXPECT_EQ(torusData->vMin, std::acos(-1.0 / 3.0));
  EXPECT_EQ(torusData->vMax, 2.0 * kPi - std::acos(-1.0 / 3.0));

  double knots[] = {0.0, 1.0};
  // Degree 1 with multiplicities 2 + 2 gives 4 - 1 - 1 = 2 points per direction and so 4 in total,
  // each with its own weight.
  int multiplicities[] = {2, 2};
  K7RVector points[] = {{0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 1.0, 0.5}};
  double weights[] = {1.0, 2.0, 3.0, 4.0};
  CK7RBSplineSurface spline;
  // Passing weights makes the surface rational: the trace says "Rational: 1" and adds the weight
  // as a fourth column to the points.
  EXPECT_EQ(spline.CreateEntity(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 4, points, weights), 125);
  EXPECT_EQ(trace.Take(),
            "CK7RBSplineSurface::CreateEntity\n"
            "U_Degree: 1\n"
            "NumberOfUKnots: 2\n"
            "\t    0.00000000\t2\n"
            "\t    1.00000000\t2\n"
            "V_Degree: 1\n"
            "NumberOfVKnots: 2\n"
            "\t    0.00000000\t2\n"
            "\t    1.00000000\t2\n"
            "Rational: 1\n"
            "NumberOfCtrlPoints: 4\n"
            "\t    0.00000000     0.00000000     0.00000000     1.00000000\n"
            "\t    0.00000000     1.00000000     0.00000000     2.00000000\n"
            "\t    1.00000000     0.00000000     0.00000000     3.00000000\n"
            "\t    1.00000000     1.00000000     0.50000000     4.00000000\n"
            "Return: 125\n");
  // Null weights are allowed and give a surface that is not rational.
  EXPECT_EQ(spline.CreateEntity(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 4, points, nullptr), 128);
  const std::string plain = trace.Take();
  // The searched text ends with a line break right after the third coordinate, so a weight column
  // would make the search fail.
  EXPECT_NE(plain.find("Rational: 0\nNumberOfCtrlPoints: 4\n\t    0.00000000     0.00000000     0.00000000\n"),
            std::string::npos);
}

TEST_F(SurfaceHandleTest, ParameterChecksRefuseAndLeaveNothing) {
  const double degree = kPi / 180.0;
  double knots[] = {0.0, 1.0};
  // Degree 3 with multiplicities 4 + 4 gives 8 - 3 - 1 = 4 points per direction and so 4 x 4 = 16,
  // the size of the point array.
  int multiplicities[] = {4, 4};
  K7RVector points[16] = {};
  struct Case {
    const char* what;
    int code;
    std::function<int()> create;
  };
  // The lambdas build a temporary handle for their call, so no state of a handle passes from one
  // case to the next. A class has its own code for bad dimensions, from -5024 for the cylinder to
  // -5027 for the torus, while the spline has separate codes for degree, knots, control points and
  // a point count that does not fit.
  const Case cases[] = {
      {"cylinder sweep 0.2 deg times radius 0.04", -5024,
       [&] {
         // 0.2 degrees is about 0.00349 rad, which at radius 0.04 leaves an arc of only 0.00014.
         return CK7RCylindricalSurface().CreateEntity(kAxisPlane, 0.04, 0.0, 0.2 * degree, 0.0, 1.0, false, nullptr);
       }},
      {"cylinder of no length", -5024,
       [&] { return CK7RCylindricalSurface().CreateEntity(kAxisPlane, 1.0, 0.0, 1.0, 2.0, 2.0, false, nullptr); }},
      {"cylinder sweep 0.05 deg", -5024,
       [&] {
         // 0.05 degrees is about 0.00087 rad. At radius 100 the arc is 0.087, some 600 times the
         // arc refused above, and the sweep is refused all the same.
         return CK7RCylindricalSurface().CreateEntity(kAxisPlane, 100.0, 0.0, 0.05 * degree, 0.0, 1.0, false, nullptr);
       }},
      {"cone slant 0", -5025,
       [&] { return CK7RConicalSurface().CreateEntity({}, kX, kY, kZ, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr); }},
      {"cone slant pi", -5025,
       [&] { return CK7RConicalSurface().CreateEntity({}, kX, kY, kZ, kPi, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr); }},
      {"cone with a negative sweep angle", -5025,
       [&] {
         // The sweep from -0.5 to 1.0 runs forwards and is wide enough; it is the negative start
         // that a cone does not take.
         return CK7RConicalSurface().CreateEntity({}, kX, kY, kZ, 0.5, 1.0, -0.5, 1.0, 0.0, 1.0, false, nullptr);
       }},
      {"sphere sweeping backwards", -5026,
       [&] { return CK7RSphericalSurface().CreateEntity({}, kX, kY, kZ, 1.0, 1.0, 0.5, 0.0, 1.0, false, nullptr); }},
      {"torus sweep 0.00005 rad", -5027,
       [&] {
         // The end angle 0.00005 is the only small value here; both radii and the generator range
         // are the ones other tests use with success.
         return CK7RToroidalSurface().CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 0.00005, 0.0, 1.0, false, nullptr,
                                                   false);
       }},
      {"torus generator radius 0.0005", -5027,
       [&] {
         // The radius 5.0 comes first and the generator radius second, so 0.0005 is the radius of
         // the tube.
         return CK7RToroidalSurface().CreateEntity({}, kX, kY, kZ, 5.0, 0.0005, 0.0, 1.0, 0.0, 1.0, false, nullptr,
                                                   false);
       }},
      {"spline degree 0", -5012,
       [&] {
         // Only the u degree is wrong. The v direction stays valid, so the code has to come from
         // the u side.
         return CK7RBSplineSurface().CreateEntity(0, 2, knots, multiplicities, 3, 2, knots, multiplicities, 16, points,
                                                  nullptr);
       }},
      {"spline without knots", -5013,
       [&] {
         // The arrays are there, but the count of 0 decides that there are no u knots.
         return CK7RBSplineSurface().CreateEntity(3, 0, knots, multiplicities, 3, 2, knots, multiplicities, 16, points,
                                                  nullptr);
       }},
      {"spline without control points", -5014,
       [&] {
         // As with the knots, the count is what matters: 0 is refused although the point array is
         // passed.
         return CK7RBSplineSurface().CreateEntity(3, 2, knots, multiplicities, 3, 2, knots, multiplicities, 0, points,
                                                  nullptr);
       }},
      {"spline of 4 x 4 points given 15", -5021,
       [&] {
         // One point short of the 16 that the degrees and knots call for. A count that is not zero
         // but does not fit has a code of its own.
         return CK7RBSplineSurface().CreateEntity(3, 2, knots, multiplicities, 3, 2, knots, multiplicities, 15, points,
                                                  nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tag is read again for each case, and the checks are EXPECTs, so one failing case neither
    // stops the others nor shifts their comparison.
    const int tag = NextTag();
    EXPECT_EQ(c.create(), c.code);
    EXPECT_EQ(NextTag(), tag);
  }
  // The edges of the checks pass.
  EXPECT_GT(CK7RConicalSurface().CreateEntity({}, kX, kY, kZ, kPi / 2.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), 0);
  // The same call as the refused one with 15 points, now with all 16. The cone before it has the
  // slant pi / 2, which gives a half angle of 0 and is still accepted.
  EXPECT_GT(
      CK7RBSplineSurface().CreateEntity(3, 2, knots, multiplicities, 3, 2, knots, multiplicities, 16, points, nullptr),
      0);
}

TEST_F(SurfaceHandleTest, RefusalsAreJournalledAndTheHandleEmptied) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  CK7RSphericalSurface sphere;
  // The radius 0.0005 is below what a sphere accepts.
  EXPECT_EQ(sphere.CreateEntity({}, kX, kY, kZ, 0.0005, 0.0, 1.0, 0.0, 1.0, false, "S"), -5026);
  const std::string lines = trace.Take();
  // The expected ending "Return: -5026" with its line break is 14 characters long; the number in
  // substr has to change together with the text.
  EXPECT_EQ(lines.substr(lines.size() - 14), "Return: -5026\n");
  const std::string added = journal.Added();
  // Only the head of the record is compared, up to the first geometry element. The error code
  // stands where a created surface has its id.
  EXPECT_EQ(added.substr(0, added.find("<Cen>")), "<Entity" + std::to_string(journal.Next()) +
                                                      " Type = \"CK7RSphericalSurface\">\n<EID>-5026</EID>\n"
                                                      "<EN>S</EN>\n");
  // The next call creates a new surface of its own.
  EXPECT_EQ(sphere.CreateEntity({}, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, false, "S"), kFirstSurfaceId);
  // Drops the lines of the successful sphere, so that the exact comparison below sees the spline
  // alone.
  trace.Take();

  // Counts without their arrays: the lists are left out of the trace and the record.
  CK7RBSplineSurface spline;
  // Null arrays with counts above zero have to be refused with a code and must not be read. The
  // counts themselves are still traced.
  EXPECT_EQ(spline.CreateEntity(1, 2, nullptr, nullptr, 1, 2, nullptr, nullptr, 4, nullptr, nullptr), -5021);
  EXPECT_EQ(trace.Take(),
            "CK7RBSplineSurface::CreateEntity\nU_Degree: 1\nNumberOfUKnots: 2\nV_Degree: 1\nNumberOfVKnots: 2\n"
            "Rational: 0\nNumberOfCtrlPoints: 4\nReturn: -5021\n");
  // The direction data follow the id directly, without a name element, since the spline's
  // CreateEntity has no name argument.
  EXPECT_NE(journal.Added().find("Type = \"CK7RBSplineSurface\">\n<EID>-5021</EID>\n<UDir>"), std::string::npos);
}

TEST_F(SurfaceHandleTest, JournalNamesAsEachClassPassesThem) {
  OpenJournal();
  // One mark covers all five creations, whose records are searched together at the end.
  const test::JournalMark journal(part);
  // Cylinder and cone give the host's name (the bell is dropped by the journal,
  // an empty name stays empty); sphere, torus and plane give the cleaned copy
  // (the bell becomes a blank, an empty name is none).
  EXPECT_GT(CK7RCylindricalSurface().CreateEntity(kAxisPlane, 1.0, 0.0, 1.0, 0.0, 1.0, false, "Cy\al"), 0);
  EXPECT_GT(CK7RConicalSurface().CreateEntity({}, kX, kY, kZ, 0.5, 1.0, 0.0, 1.0, 0.0, 1.0, false, ""), 0);
  EXPECT_GT(CK7RSphericalSurface().CreateEntity({}, kX, kY, kZ, 1.0, 0.0, 1.0, 0.0, 1.0, false, "Sp\ah"), 0);
  EXPECT_GT(CK7RToroidalSurface().CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, "", false), 0);
  EXPECT_GT(CK7RPlanarSurface().CreateEntity({}, kX, kY, false, "Pl\ane"), 0);
  const std::string added = journal.Added();
  // In the names above, \a is a single bell character: "Cy\al" is C, y, bell, l and turns into
  // "Cyl", while "Pl\ane" turns into "Pl ne". The two empty names differ as well, giving an empty
  // element for the cone and "Default" for the torus.
  const char* lines[] = {"Type = \"CK7RCylindricalSurface\">\n<EID>116</EID>\n<EN>Cyl</EN>\n",
                         "Type = \"CK7RConicalSurface\">\n<EID>119</EID>\n<EN></EN>\n",
                         "Type = \"CK7RSphericalSurface\">\n<EID>122</EID>\n<EN>Sp h</EN>\n",
                         "Type = \"CK7RToroidalSurface\">\n<EID>125</EID>\n<EN>Default</EN>\n",
                         "Type = \"CK7RPlanarSurface\">\n<EID>128</EID>\n<EN>Pl ne</EN>\n"};
  std::size_t at = 0;
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // The search starts at the previous match, so the records must also come in this order. After
    // a miss, at is npos and the remaining lines fail too; the first failure is the one to look
    // at.
    at = added.find(line, at);
    EXPECT_NE(at, std::string::npos);
  }
}

TEST_F(SurfaceHandleTest, OneHandleCreatesASurfacePerCall) {
  CK7RCylindricalSurface cylinder;
  // A handle not bound to a part handle may create again and again, whereas a bound one answers
  // its second call with -12003.
  EXPECT_EQ(cylinder.CreateEntity(kAxisPlane, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), 116);
  EXPECT_EQ(cylinder.CreateEntity(kAxisPlane, 2.0, 0.0, 1.0, 0.0, 1.0, false, nullptr), 119);
  ASSERT_NE(Registered<CCylindricalSurface>(116), nullptr);
  // The two radii show that the second call made a surface of its own and did not overwrite the
  // first.
  EXPECT_EQ(Registered<CCylindricalSurface>(116)->GetSurfaceData()->radius, 1.0);
  EXPECT_EQ(Registered<CCylindricalSurface>(119)->GetSurfaceData()->radius, 2.0);
}

TEST_F(SurfaceHandleTest, SupportPlaneTakesTheUnboundedRange) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  CK7RPlanarSurface plane;
  // The missing name shows up in two ways: the trace prints "(null)" and the journal writes
  // "Default".
  const int id = plane.CreateEntity({1.0, 2.0, 3.0}, kX, kY, false, nullptr);
  EXPECT_EQ(id, kFirstSurfaceId);
  EXPECT_EQ(trace.Take(),
            "CK7RPlanarSurface::CreateEntity\n"
            "Origin:     1.00000000     2.00000000     3.00000000\n"
            "UVector:     1.00000000     0.00000000     0.00000000\n"
            "VVector:     0.00000000     1.00000000     0.00000000\n"
            "DatumPlanFlag: 0\n"
            "EntityName: (null)\n"
            "Return: 116\n");
  EXPECT_EQ(journal.Added(), test::Record(journal.Next(), "CK7RPlanarSurface", 116, "<EN>Default</EN>",
                                          "<Org>1.0000000000000000,2.0000000000000000,3.0000000000000000</Org>"
                                          "<uvec>1.0000000000000000,0.0000000000000000,0.0000000000000000</uvec>"
                                          "<vvec>0.0000000000000000,1.0000000000000000,0.0000000000000000</vvec>"
                                          "<usl>1.0000000000000000</usl><vsl>1.0000000000000000</vsl>"
                                          "<umx>-1000000.0000000000000000,1000000.0000000000000000</umx>"
                                          "<vmx>-1000000.0000000000000000,1000000.0000000000000000</vmx><SA>0</SA>"));
  auto* internal = Registered<CPlanarSurface>(id);
  ASSERT_NE(internal, nullptr);
  EXPECT_EQ(internal->m_typeCode, 14);
  const PlaneData* data = internal->GetSurfaceData();
  // The caller passes only the origin and two directions. The scale factors of 1 and the limits of
  // one million either way are filled in by the creation.
  EXPECT_EQ(data->uFactor, 1.0);
  EXPECT_EQ(data->vFactor, 1.0);
  EXPECT_EQ(data->uLimits.first, -1000000.0);
  EXPECT_EQ(data->vLimits.second, 1000000.0);
  // A support plane refuses its attributes.
  EXPECT_EQ(plane.SetColor({1, 1, 1}), -1);
}

TEST_F(SurfaceHandleTest, PlanesOfInternalConstructionsAreNotJournalled) {
  OpenJournal();
  const test::JournalMark journal(part);
  // The flag is raised for this one creation only. The plane is still made, as the positive id
  // shows, but its record is left out.
  part->m_internalConstruction = 1;
  EXPECT_GT(CK7RPlanarSurface().CreateEntity({}, kX, kY, false, nullptr), 0);
  part->m_internalConstruction = 0;
  EXPECT_EQ(journal.Added(), "");
}

TEST_F(SurfaceHandleTest, DatumPlaneBecomesAPlaneFeatureInAGeometricalSet) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  // Taken before the creation, because the datum plane itself adds a body.
  const int bodies = part->GetBodyCount();
  CK7RPlanarSurface plane;
  const int id = plane.CreateEntity({}, kX, kY, true, "Da\ttum");
  ASSERT_GT(id, 0);
  // The trace has the tab just as it was passed, while the journal further down has a blank in its
  // place.
  EXPECT_NE(trace.Take().find("DatumPlanFlag: 1\nEntityName: Da\ttum\n"), std::string::npos);
  auto* internal = Registered<CPlanarSurface>(id);
  ASSERT_NE(internal, nullptr);
  // Code 20 marks the datum plane; the support plane in SupportPlaneTakesTheUnboundedRange has 14.
  EXPECT_EQ(internal->m_typeCode, 20);
  // The plane journals the cleaned name and its datum flag.
  const std::string added = journal.Added();
  EXPECT_NE(added.find("Type = \"CK7RPlanarSurface\">\n<EID>" + std::to_string(id) + "</EID>\n<EN>Da tum</EN>\n"),
            std::string::npos);
  EXPECT_NE(added.find("<SA>1</SA> \n"), std::string::npos);
  // The current body was the part body: a geometrical set took the plane.
  EXPECT_EQ(part->GetBodyCount(), bodies + 1);
  int type = -1;
  ASSERT_EQ(part->GetBodyType(internal->m_holdingBody, &type), 0);
  EXPECT_EQ(type, 0);

  // The curve-line operations keep the edge-line trace lines.
  EXPECT_EQ(plane.SetCurveLineType(3), 0);
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::SetEdgeLineType\nSetEdgeLineType: 3\nReturn: 0\n");
  EXPECT_EQ(plane.SetCurveLineThickness(2), 0);
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::SetEdgeLineThickness\nSetEdgeLineThickness: 2\nReturn: 0\n");
  // K7R_HIDE is traced as 0 and K7R_SHOW as 1. Unlike a support surface, the datum plane accepts
  // its attributes and returns 0.
  EXPECT_EQ(plane.SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::SetVisibility\nVisibility: 0\nReturn: 0\n");
  EXPECT_EQ(plane.SetLayer(12, nullptr), 0);
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::SetLayer\nLayer: 12\nReturn: 0\n");
  EXPECT_EQ(plane.SetColor({10, 20, 30}), 0);
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::SetColor\nColor: 10 20 30\nReturn: 0\n");
  // The support torus in AnalyticAttributesOfASupportSurface gets this same code, so it does not
  // tell whether a surface accepts attributes.
  EXPECT_EQ(plane.AddToSelectionSet(1), -8102);
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::AddToSelectionSet\nReturn: -8102\n");

  // Publication names: null, empty and over 255 characters are refused first.
  EXPECT_EQ(plane.SetPublication(nullptr), -8201);
  // The name stands on the heading line with a blank after it, and it is traced even when it is
  // refused.
  EXPECT_EQ(trace.Take(), "CK7RPlanarSurface::SetPublication - Pub Name : (null) \nReturn: -8201\n");
  EXPECT_EQ(plane.SetPublication(""), -8201);
  // 256 characters is the shortest length refused; 255 is accepted below. The temporary string
  // lives until the end of the statement, so its c_str() is valid during the call.
  EXPECT_EQ(plane.SetPublication(std::string(256, 'p').c_str()), -8201);
  // This comes before the accepted name, to show that none of the three refused ones left an
  // entry.
  EXPECT_TRUE(part->m_publications.empty());
  EXPECT_EQ(plane.SetPublication(std::string(255, 'p').c_str()), 0);
  EXPECT_EQ(part->m_publications.size(), 1u);
}

TEST_F(SurfaceHandleTest, AnalyticAttributesOfASupportSurface) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RToroidalSurface torus;
  // Without an internal surface every operation is refused.
  EXPECT_EQ(torus.SetColor({1, 2, 3}), -1);
  // With no surface the call returns -1 without a trace line. Once a support surface exists, the
  // same -1 comes with its lines.
  EXPECT_EQ(trace.Take(), "");
  ASSERT_GT(torus.CreateEntity({}, kX, kY, kZ, 5.0, 1.0, 0.0, 1.0, 0.0, 1.0, false, nullptr, false), 0);
  trace.Take();
  // Pairs the exact trace text of a call with its result; an empty text means that the call must
  // write nothing.
  struct Case {
    const char* lines;
    int code;
    std::function<int()> call;
  };
  // The two publication cases show the order of the checks: "Pub" is a valid name and gets the
  // surface's refusal -1, while the empty name gets -8201 before the surface matters. The layer
  // name "L" does not appear in the trace.
  const Case cases[] = {
      {"CK7RToroidalSurface::SetColor\nColor: 4 5 6\nReturn: -1\n", -1,
       [&] {
         return torus.SetColor({4, 5, 6});
       }},
      {"CK7RToroidalSurface::SetVisibility\nVisibility: 1\nReturn: -1\n", -1,
       [&] { return torus.SetVisibility(K7R_SHOW); }},
      {"CK7RToroidalSurface::SetLayer\nLayer: 7\nReturn: -1\n", -1, [&] { return torus.SetLayer(7, "L"); }},
      {"CK7RToroidalSurface::SetEdgeLineType\nSetEdgeLineType: 2\nReturn: -1\n", -1,
       [&] { return torus.SetEdgeLineType(2); }},
      {"CK7RToroidalSurface::SetEdgeLineThickness\nSetEdgeLineThickness: 3\nReturn: -1\n", -1,
       [&] { return torus.SetEdgeLineThickness(3); }},
      {"CK7RToroidalSurface::SetPublication - Pub Name : Pub \nReturn: -1\n", -1,
       [&] { return torus.SetPublication("Pub"); }},
      {"CK7RToroidalSurface::SetPublication - Pub Name :  \nReturn: -8201\n", -8201,
       [&] { return torus.SetPublication(""); }},
      {"CK7RToroidalSurface::AddToSelectionSet\nReturn: -8102\n", -8102, [&] { return torus.AddToSelectionSet(1); }},
      // The material goes without trace lines.
      {"", -1, [&] { return torus.SetMaterial(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(c.call(), c.code);
    // Take has to run for every case, even for the one without lines, so that the next case starts
    // with an empty capture.
    EXPECT_EQ(trace.Take(), c.lines);
  }
}

// Derives from SessionTest and not from the part fixture, because the document here has to be a
// CGR file and no part may be set up.
class SurfaceHandleCgrTest : public test::SessionTest {};

TEST_F(SurfaceHandleCgrTest, SurfacesAreRefusedAndJournalledWithMinusOne) {
  ASSERT_GT(module->CreateV5File(out.File("c.cgr").data(), false), 0);
  // The session's current object is the file just created. The base class CCatiaV5File is enough,
  // as the journal mark needs nothing specific to a part.
  auto* cgr = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(cgr, nullptr);
  // The test does not demand that a journal opens for this kind of document; the journal checks at
  // the end run only if it did.
  const bool journalled = module->CreateV5LogFile(out.File("c.xml").data()) == 0;
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(cgr);

  CK7RCylindricalSurface cylinder;
  // On a part, CreateEntity accepts the same dimensions in JournalNamesAsEachClassPassesThem, so
  // the -1 comes from the kind of document.
  EXPECT_EQ(cylinder.CreateEntity(kAxisPlane, 1.0, 0.0, 1.0, 0.0, 1.0, false, "C"), -1);
  const std::string lines = trace.Take();
  // The heading with its line break is 37 characters long. Arguments are traced in full before the
  // refusal is returned.
  EXPECT_EQ(lines.substr(0, 37), "CK7RCylindricalSurface::CreateEntity\n");
  EXPECT_NE(lines.find("FlagOfStandalone: 0\nEntityName: C\nReturn: -1\n"), std::string::npos);
  // No entity is left behind.
  EXPECT_EQ(cylinder.SetColor({1, 1, 1}), -1);
  // A datum plane is refused in the same way as a support surface.
  EXPECT_EQ(CK7RPlanarSurface().CreateEntity({}, kX, kY, true, nullptr), -1);
  double knots[] = {0.0, 1.0};
  int multiplicities[] = {2, 2};
  K7RVector points[4] = {};
  EXPECT_EQ(
      CK7RBSplineSurface().CreateEntity(1, 2, knots, multiplicities, 1, 2, knots, multiplicities, 4, points, nullptr),
      -1);
  if (journalled) {
    // The three refusals are read in one go. Their records carry -1 as the id, and the searches do
    // not depend on the order of the records.
    const std::string added = journal.Added();
    EXPECT_NE(added.find("Type = \"CK7RCylindricalSurface\">\n<EID>-1</EID>\n<EN>C</EN>\n"), std::string::npos);
    EXPECT_NE(added.find("Type = \"CK7RPlanarSurface\">\n<EID>-1</EID>\n"), std::string::npos);
    EXPECT_NE(added.find("Type = \"CK7RBSplineSurface\">\n<EID>-1</EID>\n<UDir>"), std::string::npos);
  }
}

}  // namespace
