// Wireframe handles in the work-part style: creation trace lines, journal
// records and the name each gets, the attribute wrappers with their trace
// lines, the CGR refusal, the axis line of a circle and the composite curve's
// member-by-member build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/CK7RWireframe.h"
#include "catv5/K7RDataClasses.h"
#include "entities/wire/BSplineCurve.h"
#include "entities/wire/Circle3D.h"
#include "entities/wire/CompositeCurve3D.h"
#include "entities/wire/Ellipse3D.h"
#include "entities/wire/Line3D.h"
#include "entities/wire/Point3D.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};
const K7RPlane kXY{{0.0, 0.0, 0.0}, kX, kY};

// Builds the closing trace line from the value the call really returned, for ids and results that
// a test does not fix beforehand.
std::string Ret(int result) { return "Return: " + std::to_string(result) + "\n"; }

// Handles in these tests are made without arguments and work on the session's part, in its current
// body. SetUp therefore opens a part first and then makes a set current in it.
class WireframeHandleTest : public test::BRepTest {
protected:
  void SetUp() override {
    test::BRepTest::SetUp();
    ASSERT_NE(NewPart(10), nullptr);
    SelectNewSet();
  }
  // A geometrical set made current, so that the entities need no body step.
  void SelectNewSet() {
    K7RBodyProp properties;
    properties.bodyType = 0;
    // Creating the set and making it current are separate calls: the first returns the id that the
    // second needs. A test that opens another part has to do both again.
    const int set = part->CreateCurrentBody(&properties, 0);
    ASSERT_GT(set, 0);
    ASSERT_EQ(part->SetCurrentBody(set), 0);
  }
  // Comes before any JournalMark in a test, so that the mark is set in an open journal and the
  // creations after it are recorded.
  void OpenJournal() { ASSERT_EQ(module->CreateV5LogFile(out.File("wire.xml").data()), 0); }
  // Gives null both for an id without an entity and for an entity of another class, so one null
  // check covers a failed creation and a wrong type.
  template <typename T>
  T* Registered(int id) {
    return dynamic_cast<T*>(part->FindEntity(id));
  }
};

// A null annotation of each kind gets its intake code, traced under the
// handle's own titles, and records nothing.
template <typename Handle>
void ExpectNullAnnotationsRefused(Handle& handle, const std::string& c, test::TraceCapture& trace, CCatV5Part* part) {
  const std::size_t objects = part->m_partSpecObjects.size();
  // The casts choose the overload, as a bare nullptr would fit several of them. Each kind has its
  // own error code.
  EXPECT_EQ(handle.SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -5098);
  EXPECT_EQ(handle.SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -5089);
  EXPECT_EQ(handle.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -5086);
  EXPECT_EQ(handle.SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), -5090);
  EXPECT_EQ(handle.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), -5095);
  EXPECT_EQ(handle.SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -5078);
  // One Take collects the lines of all six calls, so their order counts as well. The titles are
  // compared letter for letter, spelling included.
  EXPECT_EQ(trace.Take(), c + "::SetAnnotation - DatumElement\nReturn: -5098\n" + c +
                              "::SetAnnotation - DatumTarget\nReturn: -5089\n" + c +
                              "::SetAnnotation - FLagNote\nReturn: -5086\n" + c +
                              "::SetAnnotation - GeometericalTolerance\nReturn: -5090\n" + c +
                              "::SetAnnotation - Roughness\nReturn: -5095\n" + c +
                              "::SetAnnotation - Text\nReturn: -5078\n");
  // The flag and the object count together show that a refused annotation does not start an
  // annotation container in the part.
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_partSpecObjects.size(), objects);
}

// The wrappers of a created work-part entity: each traces its lines after the call.
template <typename Handle>
void ExpectWrapperTraces(Handle& handle, const std::string& c, test::TraceCapture& trace, CCatV5Part* part) {
  // Needs a handle that already has its entity and a trace that has been emptied. Each Take hands
  // over the lines since the last one, so every check sees one call only.
  int r = handle.SetColor(K7RColor{10, 20, 255});
  EXPECT_EQ(r, 0);
  EXPECT_EQ(trace.Take(), c + "::SetColor\nColor: 10 20 255\n" + Ret(r));
  // The result itself is not fixed here. What is checked is that the trace reports the same value
  // the host gets.
  r = handle.SetLayer(7, "Seven");
  EXPECT_EQ(trace.Take(), c + "::SetLayer\nLayer: 7\n" + Ret(r));
  r = handle.SetVisibility(K7R_HIDE);
  EXPECT_EQ(r, 0);
  // K7R_HIDE appears in the trace as the number 0.
  EXPECT_EQ(trace.Take(), c + "::SetVisibility\nVisibility: 0\n" + Ret(r));
  r = handle.AddToSelectionSet(1);
  EXPECT_EQ(trace.Take(), c + "::AddToSelectionSet\n" + Ret(r));
  // A missing and an empty name get the same code but differ in the trace: null is written as
  // (null), while the empty name leaves two blanks in a row.
  EXPECT_EQ(handle.SetPublication(nullptr), -8201);
  EXPECT_EQ(trace.Take(), c + "::SetPublication - Pub Name : (null) \nReturn: -8201\n");
  EXPECT_EQ(handle.SetPublication(""), -8201);
  EXPECT_EQ(trace.Take(), c + "::SetPublication - Pub Name :  \nReturn: -8201\n");
  // The class name goes into the publication, for example CK7RLine3DPub, so that handles of
  // several classes can run through here in one part without a name clash.
  const std::string publication = c + "Pub";
  EXPECT_EQ(handle.SetPublication(publication.c_str()), 0);
  EXPECT_EQ(trace.Take(), c + "::SetPublication - Pub Name : " + publication + " \nReturn: 0\n");
  // SetMaterial serves as the sign of a curve handle. For a handle type without it the condition
  // is false and the block is left out, so the template still compiles.
  if constexpr (requires { handle.SetMaterial(nullptr); }) {
    r = handle.SetCurveLineThickness(3);
    EXPECT_EQ(trace.Take(), c + "::SetCurveLineThickness\nLineThickness: 3 \n" + Ret(r));
    r = handle.SetCurveLineType(2);
    EXPECT_EQ(trace.Take(), c + "::SetCurveLineType\nLineType: 2 \n" + Ret(r));
    // Unlike the wrappers above, this call leaves no trace line, not even for its refusal.
    EXPECT_NE(handle.SetMaterial(nullptr), 0);
    EXPECT_EQ(trace.Take(), "");
  }
  ExpectNullAnnotationsRefused(handle, c, trace, part);
}

TEST_F(WireframeHandleTest, PointTracesAndJournalsTheHostName) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  // Taken just before the creation, so that Added returns this one record and nothing from the
  // set-up.
  const test::JournalMark journal(part);
  CK7RPoint3D point;
  const int id = point.CreateEntity({1.0, -2.5, 0.5}, "P\t1");
  ASSERT_GT(id, 0);
  ASSERT_NE(Registered<CPoint3D>(id), nullptr);
  EXPECT_EQ(trace.Take(),
            "CK7RPoint3D::CreateEntity\n"
            "Point:     1.00000000    -2.50000000     0.50000000\n"
            "EntityName: P\t1\n" +
                Ret(id));
  // The feature takes the cleaned name, the journal the host's.
  EXPECT_NE(part->FindFeatureName("P 1"), -1);
  // The journal writes coordinates with 16 decimals, the trace above with 8.
  EXPECT_EQ(journal.Added(),
            test::Record(journal.Next(), "CK7RPoint3D", id, "<EN>P\t1</EN>",
                         "<Coord>1.0000000000000000,-2.5000000000000000,0.5000000000000000</Coord>"));
  ExpectWrapperTraces(point, "CK7RPoint3D", trace, part);
}

// Creation trace lines of every curve class, the journal record's cleaned name,
// and the wrappers of the created curve.
TEST_F(WireframeHandleTest, CurvesTraceJournalCleanedNamesAndWrap) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  // Spline data for degree 2: the multiplicities add up to 3 + 3 = 6, which is 3 points + degree 2
  // + 1. The middle weight of 0.5 makes the curve differ from the plain one.
  double knots[] = {0.0, 1.0};
  int multiplicities[] = {3, 3};
  K7RVector points[] = {{0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {2.0, 0.0, 0.0}};
  double weights[] = {1.0, 0.5, 1.0};

  {
    // Each curve has a block with its own handle and journal mark, but all share one trace. A
    // block must therefore take all its lines, or they would turn up in the next block's check.
    SCOPED_TRACE("segment");
    const test::JournalMark journal(part);
    CK7RLine3D line;
    const int id = line.CreateEntity({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, "L\tA");
    ASSERT_NE(Registered<CLine3D>(id), nullptr);
    EXPECT_EQ(trace.Take(),
              "CK7RLine3D::CreateEntity\n"
              "StartPoint:     1.00000000     2.00000000     3.00000000\n"
              "EndPoint:     4.00000000     5.00000000     6.00000000\n"
              "EntityName: L\tA\n" +
                  Ret(id));
    // The record has "L A" where the trace kept the tab: for curves the journal gets the cleaned
    // name, while for a point it gets the name as given.
    EXPECT_EQ(journal.Added(),
              test::Record(journal.Next(), "CK7RLine3D", id, "<EN>L A</EN>",
                                  "<StPt>" + test::Vals({1, 2, 3}) + "</StPt><EdPt>" + test::Vals({4, 5, 6}) +
                                      "</EdPt>"));
    ExpectWrapperTraces(line, "CK7RLine3D", trace, part);
  }
  {
    SCOPED_TRACE("infinite line");
    const test::JournalMark journal(part);
    CK7RLine3D line;
    // The overload with a line type reads the second vector as a direction, not as an end point. A
    // null name is passed to see what stands in for it.
    const int id = line.CreateEntity({1.0, 2.0, 3.0}, kZ, K7R_INFINITELINE_ONEDIRECTION, nullptr);
    ASSERT_NE(Registered<CLine3D>(id), nullptr);
    EXPECT_EQ(trace.Take(),
              "CK7RLine3D::CreateEntity(InfinteLine)\n"
              "StartPoint:     1.00000000     2.00000000     3.00000000\n"
              "Direction:     0.00000000     0.00000000     1.00000000\n"
              "K7R_InfiniteLineType: 1\n"
              "EntityName: (null)\n" +
                  Ret(id));
    // With no name the trace says (null) but the journal says Default. The line type is a number
    // in the trace, here 1, and the enumerator's name in the journal.
    EXPECT_NE(journal.Added().find("<EN>Default</EN>\n<StPt>" + test::Vals({1, 2, 3}) + "</StPt><Dir>" +
                                   test::Vals({0, 0, 1}) +
                                   "</Dir><K7R_InfiniteLineType>K7R_INFINITELINE_ONEDIRECTION"),
              std::string::npos);
  }
  {
    SCOPED_TRACE("circle");
    const test::JournalMark journal(part);
    CK7RCircle3D circle;
    // The centre lies at z = 1 while the plane's origin is at 0, so the trace shows that the two
    // are passed on separately.
    const int id = circle.CreateEntity({0.0, 0.0, 1.0}, kXY, 2.5, 0.0, 90.0, "C\tA");
    ASSERT_NE(Registered<CCircle3D>(id), nullptr);
    EXPECT_EQ(trace.Take(),
              "CK7RCircle3D::CreateEntity\n"
              "Center:     0.00000000     0.00000000     1.00000000\n"
              "OriginOfPlane:     0.00000000     0.00000000     0.00000000\n"
              "UVecerOfPlane:     1.00000000     0.00000000     0.00000000\n"
              "VVecerOfPlane:     0.00000000     1.00000000     0.00000000\n"
              "Radius:     2.50000000\n"
              "StartAngle:     0.00000000\n"
              "EndAngle:    90.00000000\n"
              "EntityName: C\tA\n" +
                  Ret(id));
    EXPECT_NE(journal.Added().find("<EID>" + std::to_string(id) + "</EID>\n<EN>C A</EN>"), std::string::npos);
    ExpectWrapperTraces(circle, "CK7RCircle3D", trace, part);
  }
  {
    SCOPED_TRACE("rational B-spline");
    const test::JournalMark journal(part);
    CK7RBSpline3D spline;
    // The weights make the spline rational: the trace says Rational: 1 and gives each control
    // point a fourth column with its weight.
    const int id = spline.CreateEntity(2, 2, knots, multiplicities, 3, points, weights, "B\tA");
    ASSERT_NE(Registered<CBSpline>(id), nullptr);
    EXPECT_EQ(trace.Take(),
              "CK7RBSpline3D::CreateEntity\n"
              "Degree: 2\n"
              "NumberOfKnots: 2\n"
              "\t    0.00000000\t3\n"
              "\t    1.00000000\t3\n"
              "Rational: 1\n"
              "NumberOfCtrlPoints: 3\n"
              "\t    0.00000000     0.00000000     0.00000000     1.00000000\n"
              "\t    1.00000000     1.00000000     0.00000000     0.50000000\n"
              "\t    2.00000000     0.00000000     0.00000000     1.00000000\n"
              "EntityName: B\tA\n" +
                  Ret(id));
    EXPECT_NE(journal.Added().find("<EID>" + std::to_string(id) + "</EID>\n<EN>B A</EN>"), std::string::npos);
    ExpectWrapperTraces(spline, "CK7RBSpline3D", trace, part);
  }
  {
    SCOPED_TRACE("plain B-spline");
    CK7RBSpline3D spline;
    // The same curve without weights: Rational is 0 and the control points have three columns.
    const int id = spline.CreateEntity(2, 2, knots, multiplicities, 3, points, nullptr, nullptr);
    ASSERT_GT(id, 0);
    EXPECT_EQ(trace.Take(),
              "CK7RBSpline3D::CreateEntity\n"
              "Degree: 2\n"
              "NumberOfKnots: 2\n"
              "\t    0.00000000\t3\n"
              "\t    1.00000000\t3\n"
              "Rational: 0\n"
              "NumberOfCtrlPoints: 3\n"
              "\t    0.00000000     0.00000000     0.00000000\n"
              "\t    1.00000000     1.00000000     0.00000000\n"
              "\t    2.00000000     0.00000000     0.00000000\n"
              "EntityName: (null)\n" +
                  Ret(id));
  }
  {
    SCOPED_TRACE("ellipse");
    const test::JournalMark journal(part);
    CK7REllipse3D ellipse;
    // The major radius of 3 comes before the minor one of 1.5, and the angles from 0 to 360 make
    // it a full ellipse.
    const int id = ellipse.CreateEntity({1.0, 0.0, 0.0}, kX, kY, 3.0, 1.5, 0.0, 360.0, "E\tA");
    ASSERT_NE(Registered<CEllipse3D>(id), nullptr);
    EXPECT_EQ(trace.Take(),
              "CK7REllipse3D::CreateEntity\n"
              "Center:     1.00000000     0.00000000     0.00000000\n"
              "UVectorOfPlane:     1.00000000     0.00000000     0.00000000\n"
              "VVectorOfPlane:     0.00000000     1.00000000     0.00000000\n"
              "Major Radius:     3.00000000\n"
              "Minor Radius:     1.50000000\n"
              "StartAngle:     0.00000000\n"
              "EndAngle:   360.00000000\n"
              "EntityName: E\tA\n" +
                  Ret(id));
    EXPECT_NE(journal.Added().find("<EID>" + std::to_string(id) + "</EID>\n<EN>E A</EN>"), std::string::npos);
    EXPECT_NE(part->FindFeatureName("E A"), -1);
    ExpectWrapperTraces(ellipse, "CK7REllipse3D", trace, part);
  }
}

// Each work-part call makes a new entity; a refused one leaves none behind.
TEST_F(WireframeHandleTest, RefusedCreationLeavesNoEntity) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RCircle3D circle;
  // Before the first creation there is no entity to colour. The same answer after the refused
  // circle shows that the handle is back in this state.
  EXPECT_EQ(circle.SetColor({1, 1, 1}), -1);
  // A radius of 0.0005 is too small. The call still traces its arguments before it reports the
  // refusal.
  EXPECT_EQ(circle.CreateEntity({}, kXY, 0.0005, 0.0, 90.0, nullptr), -5022);
  const std::string lines = trace.Take();
  EXPECT_NE(lines.find("Radius:     0.00050000\n"), std::string::npos);
  // "Return: -5022" and its line break are 14 characters, so this compares exactly the last line.
  EXPECT_EQ(lines.substr(lines.size() - 14), "Return: -5022\n");
  EXPECT_EQ(circle.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(circle.SetAxisLine(nullptr), -1);
  // The colour and axis calls on a handle without an entity returned -1 without writing a trace
  // line.
  EXPECT_EQ(trace.Take(), "");

  CK7RLine3D line;
  // A work-part handle can be used again and then moves on to the new line, whereas a handle bound
  // to a body answers -12003 to a second creation.
  const int first = line.CreateEntity(kX, kY, nullptr);
  const int second = line.CreateEntity(kX, kZ, nullptr);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_NE(first, second);
  // Start and end are the same point, so the line is refused. The handle has by then let go of the
  // second line, and the colour call finds nothing.
  EXPECT_EQ(line.CreateEntity(kX, kX, nullptr), -1);
  EXPECT_EQ(line.SetColor({1, 1, 1}), -1);
  // The entities made before stay with the part.
  EXPECT_NE(Registered<CLine3D>(first), nullptr);
  EXPECT_NE(Registered<CLine3D>(second), nullptr);
}

TEST_F(WireframeHandleTest, PublicationNameLength) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7REllipse3D ellipse;
  ASSERT_GT(ellipse.CreateEntity({}, kX, kY, 3.0, 1.5, 0.0, 360.0, nullptr), 0);
  trace.Take();
  // One character over the limit: 256 is refused, and 255 below is the longest name that passes
  // the length check. The trace still writes the refused name in full.
  const std::string tooLong(256, 'n');
  EXPECT_EQ(ellipse.SetPublication(tooLong.c_str()), -8201);
  EXPECT_EQ(trace.Take(), "CK7REllipse3D::SetPublication - Pub Name : " + tooLong + " \nReturn: -8201\n");
  const std::string longest(255, 'n');
  // Only the length refusal is ruled out here; the test does not fix the result otherwise.
  EXPECT_NE(ellipse.SetPublication(longest.c_str()), -8201);
}

TEST_F(WireframeHandleTest, AxisLineOfACircle) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RCircle3D circle;
  ASSERT_GT(circle.CreateEntity({}, kXY, 2.0, 0.0, 360.0, nullptr), 0);
  trace.Take();
  // The call returns 0 and not an id, so the new entity has to be shown by the part's entity count
  // and by its feature name.
  const int entities = static_cast<int>(part->m_entities.size());
  K7RAxisLine axis;
  // The tab shows that axis names are cleaned like curve names: the feature is found as "Axis
  // One".
  axis.name = strdup("Axis\tOne");
  // The axis line gets an id of its own; the host is told 0.
  EXPECT_EQ(circle.SetAxisLine(&axis), 0);
  EXPECT_EQ(trace.Take(), "CK7RCircle3D::SetAxisLine\nReturn: 0\n");
  EXPECT_GT(static_cast<int>(part->m_entities.size()), entities);
  EXPECT_NE(part->FindFeatureName("Axis One"), -1);
  // A null axis is refused without a trace line. The Take further down would otherwise return two
  // calls and not one.
  EXPECT_EQ(circle.SetAxisLine(nullptr), -1);
  // A reference direction along the circle's normal is refused by the entity.
  K7RAxisLine refused;
  refused.axisType = 1;
  // The circle lies in the XY plane, so its normal is Z, and (0,0,1) is parallel to it. This
  // refusal does reach the trace.
  refused.directionZ = 1.0;
  EXPECT_EQ(circle.SetAxisLine(&refused), -5211);
  EXPECT_EQ(trace.Take(), "CK7RCircle3D::SetAxisLine\nReturn: -5211\n");
}

TEST_F(WireframeHandleTest, AxisLinesNeedReleaseIndexTwo) {
  for (int release : {0, 1}) {
    SCOPED_TRACE(release);
    // The fixture has already opened a part of a later release, so the session is started again
    // for each release tested. The new part then needs its own current set.
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    SelectNewSet();
    CK7RCircle3D circle;
    ASSERT_GT(circle.CreateEntity({}, kXY, 2.0, 0.0, 360.0, nullptr), 0);
    K7RAxisLine axis;
    // The axis is acceptable and the circle exists, so only the release can be the reason.
    EXPECT_EQ(circle.SetAxisLine(&axis), -6220);
    // A null axis gets the release code here and not the -1 it gets on later releases, so the
    // release is checked before the argument.
    EXPECT_EQ(circle.SetAxisLine(nullptr), -6220);
  }
}

TEST_F(WireframeHandleTest, CompositeCurveBuildsMemberByMember) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  CK7RCompositeCurve empty;
  // Without any member the curve has no entity, which gives -1. That differs from the -5029 for a
  // curve with too few members.
  EXPECT_EQ(empty.CreateEntity("C", false), -1);
  EXPECT_EQ(empty.SetColor({1, 1, 1}), -1);

  // One member only: refused, and the member goes with the entity.
  CK7RCompositeCurve single;
  EXPECT_EQ(single.AddLineData(kX, kY), 0);
  EXPECT_EQ(single.CreateEntity(nullptr, false), -5029);
  EXPECT_EQ(single.SetColor({1, 1, 1}), -1);
  // A repeat no longer gives -5029, because the single member is gone and the handle is as empty
  // as a new one.
  EXPECT_EQ(single.CreateEntity(nullptr, false), -1);

  // A refused member leaves the earlier ones.
  CK7RCompositeCurve curve;
  double knots[] = {0.0, 1.0};
  int multiplicities[] = {2, 2};
  // With degree 1 the multiplicities again fit the points: 2 + 2 = 4 = 2 points + 1 + 1.
  K7RVector points[] = {{2.0, 0.0, 0.0}, {3.0, 1.0, 0.0}};
  EXPECT_EQ(curve.AddLineData({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}), 0);
  EXPECT_EQ(curve.AddCircleData({}, kXY, 0.0005, 0.0, 90.0), -5022);
  // The arc has centre (1,1,0) and radius 1, so it starts at 270 degrees in (1,0,0), where the
  // line ends, and stops at 360 degrees in (2,1,0).
  EXPECT_EQ(curve.AddCircleData({1.0, 1.0, 0.0}, kXY, 1.0, 270.0, 360.0), 0);
  // The spline starts at (2,0,0) and not at the arc's end (2,1,0). The curve is still created
  // below, so members need not touch.
  EXPECT_EQ(curve.AddBSplineData(1, 2, knots, multiplicities, 2, points, nullptr), 0);
  // A minor radius above the major one.
  const int ellipse = curve.AddEllipseData({}, kX, kY, 1.0, 2.0, 0.0, 90.0);
  // Any code from -5033 to -5030 is accepted, as the test does not pin down which of the ellipse
  // checks refuses first.
  EXPECT_TRUE(ellipse <= -5030 && ellipse >= -5033) << ellipse;
  EXPECT_EQ(trace.Take(), "");

  // With the part body current, the curve goes into a new geometrical set.
  ASSERT_EQ(part->SetCurrentBody(1), 0);
  const int bodies = part->GetBodyCount();
  // The true flag asks for the new set. The checks below show its effects: one body more, that
  // body current and of type 0, and the curve inside it.
  const int id = curve.CreateEntity("CC\tA", true);
  ASSERT_NE(Registered<CCompositeCurve3D>(id), nullptr);
  EXPECT_EQ(trace.Take().find("CK7RCompositeCurve"), std::string::npos);
  EXPECT_EQ(part->GetBodyCount(), bodies + 1);
  int type = -1;
  EXPECT_EQ(part->GetBodyType(part->m_currentBodyId, &type), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(Registered<CCompositeCurve3D>(id)->BodyId(), part->m_currentBodyId);
  // The line, the arc and the spline. The small circle and the ellipse were refused and are not
  // counted.
  EXPECT_EQ(Registered<CCompositeCurve3D>(id)->MemberCount(), 3u);
  EXPECT_NE(part->FindFeatureName("CC A"), -1);

  // In the current set: no trace line; the journal takes the host's name.
  CK7RCompositeCurve second;
  EXPECT_EQ(second.AddLineData({}, kX), 0);
  EXPECT_EQ(second.AddLineData(kX, kY), 0);
  // The mark comes after the members and before the creation, so the one expected record is that
  // of the whole curve.
  const test::JournalMark journal(part);
  const int secondId = second.CreateEntity("CC\tB", false);
  ASSERT_GT(secondId, 0);
  EXPECT_EQ(trace.Take(), "");
  EXPECT_EQ(journal.Added(), test::Record(journal.Next(), "CK7RCompositeCurve", secondId, "<EN>CC\tB</EN>",
                                          "<IsClosed>0</IsClosed>"));

  // A second creation is refused; the handle keeps its curve for the attributes.
  const int tag = part->m_geometryNumbers[CCatV5Part::kNextTag];
  // A composite handle creates once even in the work-part style, unlike the line handle, which
  // makes a new entity on each call. The refusal uses no tag and writes no record with the new
  // name.
  EXPECT_EQ(curve.CreateEntity("Again", false), -12003);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], tag);
  EXPECT_EQ(journal.Added().find("Again"), std::string::npos);
  ExpectWrapperTraces(curve, "CK7RCompositeCurve", trace, part);
}

// A curve handle of a CATPart takes no visual data, and says so in the journal.
TEST_F(WireframeHandleTest, VisualDataOfAPartCurveIsRefusedAndJournalled) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  K7REdgeTess edge;
  float coordinates[6] = {0, 0, 0, 1, 1, 1};
  edge.pointCount = 2;
  edge.coordinates = coordinates;
  CK7RLine3D line;
  ASSERT_GT(line.CreateEntity(kX, kY, nullptr), 0);
  trace.Take();
  // The count of stored tessellations is kept to show that the refused call added none.
  const std::size_t visuals = part->m_visualData.size();
  EXPECT_EQ(line.SetVisualData(&edge), -1);
  EXPECT_EQ(part->m_visualData.size(), visuals);
  EXPECT_EQ(trace.Take(), "");
  // The record is written although the call failed: its id is -1, but the tessellation's point
  // count of 2 is still given.
  EXPECT_NE(journal.Added().find("Type = \"K7REdgeTess\">\n<EID>-1</EID>\n<EdgeTessData><nPoints>2</nPoints>"),
            std::string::npos);
}

// Uses the plain session fixture, because the document here must be a CGR and no part may be
// current.
class WireframeHandleCgrTest : public test::SessionTest {};

TEST_F(WireframeHandleCgrTest, WireframeIsRefusedAndJournalledWithMinusOne) {
  ASSERT_GT(module->CreateV5File(out.File("w.cgr").data(), false), 0);
  // The module returns only a number, so the document is fetched from the session. The cast also
  // confirms its type.
  auto* cgr = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(cgr, nullptr);
  ASSERT_EQ(module->CreateV5LogFile(out.File("w.xml").data()), 0);
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(cgr);

  CK7RPoint3D point;
  // The creation has no part to work in. Its arguments are traced all the same, followed by the
  // -1.
  EXPECT_EQ(point.CreateEntity({}, "P\tQ"), -1);
  EXPECT_EQ(trace.Take(),
            "CK7RPoint3D::CreateEntity\n"
            "Point:     0.00000000     0.00000000     0.00000000\n"
            "EntityName: P\tQ\n"
            "Return: -1\n");
  CK7RLine3D line;
  EXPECT_EQ(line.CreateEntity(kX, kY, "L\tQ"), -1);
  // The first 25 characters are the title line with its line break; for the ellipse below, whose
  // class name is three longer, it is 28.
  EXPECT_EQ(trace.Take().substr(0, 25), "CK7RLine3D::CreateEntity\n");
  CK7REllipse3D ellipse;
  EXPECT_EQ(ellipse.CreateEntity({}, kX, kY, 3.0, 1.5, 0.0, 360.0, "E\tQ"), -1);
  EXPECT_EQ(trace.Take().substr(0, 28), "CK7REllipse3D::CreateEntity\n");
  CK7RCompositeCurve curve;
  // Members are collected without regard to the document, so it is the creation that fails.
  EXPECT_EQ(curve.AddLineData({}, kX), 0);
  EXPECT_EQ(curve.AddLineData(kX, kY), 0);
  EXPECT_EQ(curve.CreateEntity("C\tQ", false), -1);
  EXPECT_EQ(trace.Take(), "");
  // No entity is left behind; the journal has the host's names.
  EXPECT_EQ(point.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(curve.SetColor({1, 1, 1}), -1);
  // The members went with the refused entity, so the handle is empty again and another attempt
  // gives -1 as well.
  EXPECT_EQ(curve.CreateEntity("C", false), -1);
  const std::string added = journal.Added();
  // All four records keep the tab in the name, even those of the line and the ellipse, whose names
  // are cleaned in the journal of a part.
  for (const char* record : {"Type = \"CK7RPoint3D\">\n<EID>-1</EID>\n<EN>P\tQ</EN>\n",
                             "Type = \"CK7RLine3D\">\n<EID>-1</EID>\n<EN>L\tQ</EN>\n",
                             "Type = \"CK7REllipse3D\">\n<EID>-1</EID>\n<EN>E\tQ</EN>\n",
                             "Type = \"CK7RCompositeCurve\">\n<EID>-1</EID>\n<EN>C\tQ</EN>\n"}) {
    EXPECT_NE(added.find(record), std::string::npos) << record;
  }
}

}  // namespace
