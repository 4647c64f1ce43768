// The circle entity: arcs and whole circles with their "GSMCircle" feature,
// their geometry objects in "cgm" and object record in "mfb1"/"mfb2", the size
// refusal, and member circles with their journal record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RTypes.h"
#include "entities/wire/AxisLine.h"
#include "entities/wire/Circle3D.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/entities/wire/ConicExpect.h"
#include "tests/journal/JournalTestSupport.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using conic_test::ConicCase;
using conic_test::kFirst;
using setup_test::Rows;
using test::RecordBytes;

constexpr const char* kCircleShort =
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000918000000000C000000000000000000000400000000";
constexpr const char* kCircleLong =
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900016036000C00000000000000000000044DB3C640";

const K7RVector kCentre{1.0, 2.0, 3.0};
const K7RPlane kPlane{{9.0, 9.0, 9.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};

class Circle3DTest : public test::BRepTest {
protected:
  CCircle3D* MakeCircle(double radius, double start, double end, const char* name = nullptr,
                        const K7RPlane& plane = kPlane) {
    auto* circle = new CCircle3D();
    const int id = circle->CreateEntity(kCentre, plane, radius, start, end, name);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete circle;
      return nullptr;
    }
    return circle;
  }
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
  test::Bytes Since(std::FILE* stream, const test::Bytes& before) {
    const test::Bytes all = test::StreamBytes(stream);
    return test::Bytes(all.begin() + static_cast<std::ptrdiff_t>(before.size()), all.end());
  }
};

// 30 to 120 degrees at radius 2, and 30 to 390 (a whole circle).
constexpr double kS = 1.0471975511965976;
constexpr double kArcE = 4.1887902047863905;
constexpr double kWholeE = 13.613568165555769;

std::vector<double> CircleValues(double e, double last) {
  return {1.0, 2.0, 3.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 2.0, kS, e, 1.0, last};
}

TEST_F(Circle3DTest, ArcAndWholeCircleObjectsAndRecordPerRelease) {
  for (int r : {0, 6, 7, 10, 11, 12, 13, 16, 18}) {
    for (bool whole : {false, true}) {
      SCOPED_TRACE(std::to_string(r) + (whole ? " whole" : " arc"));
      Restart();
      ASSERT_NE(NewPart(r), nullptr);
      const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
      const int number = part->m_geometryNumbers[CCatV5Part::kBRepMapId];
      const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
      const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
      CCircle3D* circle = MakeCircle(2.0, 30.0, whole ? 390.0 : 120.0);
      ASSERT_NE(circle, nullptr);
      EXPECT_EQ(circle->IsFullCircle(), whole);
      // ((e + s) - 2 x 2pi) x 0.5: -3.6651914291880923 for the arc (worked example).
      const ConicCase c{r, whole, 101, 15,
                        CircleValues(whole ? kWholeE : kArcE, whole ? 1.0471975511965974 : -3.6651914291880923),
                        kS, whole ? kWholeE : kArcE, true};
      const conic_test::Expected expected = conic_test::ConicObjects(c);
      // Written at creation: nothing waits in the queue.
      EXPECT_EQ(Flush(), expected.bytes);
      EXPECT_EQ(circle->m_recordLength, expected.recordLength);
      EXPECT_EQ(circle->m_geometryId, kFirst);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], kFirst + (whole ? 13 : 11));
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + (whole ? 13 : 11));
      EXPECT_EQ(part->FindEntity(kFirst), circle);

      RecordBytes header;
      RecordBytes nodes;
      conic_test::ConicObjectRecord(r, whole, number, circle->m_specObjectId, header, nodes);
      EXPECT_EQ(Since(part->m_objectStream1, before1), header.bytes());
      EXPECT_EQ(Since(part->m_objectStream2, before2), nodes.bytes());
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], number + (whole ? 3 : 4));
      // The data stays after writing (an axis line reads it later).
      EXPECT_DOUBLE_EQ(circle->GetData().radius, 2.0);
    }
  }
}

TEST_F(Circle3DTest, WorkedExampleParameters) {
  ASSERT_NE(NewPart(11), nullptr);
  CCircle3D* arc = MakeCircle(2.0, 30.0, 120.0);
  CCircle3D* whole = MakeCircle(2.0, 30.0, 390.0);
  ASSERT_TRUE(arc && whole);
  EXPECT_EQ(arc->GetData().s, 1.0471975511965976);
  EXPECT_EQ(arc->GetData().e, 4.1887902047863905);
  EXPECT_EQ(whole->GetData().e, 13.613568165555769);
  EXPECT_EQ((whole->GetData().e - whole->GetData().s) * 0.5 + whole->GetData().s, 7.330382858376183);
  EXPECT_EQ(whole->GetData().scale, 1.0);
  // Centre and (0, 0, 0), then centre and u x v; the plane's origin is not used.
  ASSERT_NE(arc->ReferenceGeometry(0), nullptr);
  EXPECT_EQ(*arc->ReferenceGeometry(0), (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
  ASSERT_NE(arc->ReferenceGeometry(1), nullptr);
  EXPECT_EQ(*arc->ReferenceGeometry(1), (std::array<double, 6>{1, 2, 3, 0, 0, 1}));
  EXPECT_EQ(arc->ReferenceGeometry(2), nullptr);
}

TEST_F(Circle3DTest, FullCircleTestAndEitherAngleOrder) {
  ASSERT_NE(NewPart(11), nullptr);
  struct Case {
    double start;
    double end;
    bool whole;
  };
  const Case cases[] = {{0.0, 359.99, false}, {0.0, 360.0, true}, {120.0, 30.0, false}, {400.0, 40.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
    CCircle3D* circle = MakeCircle(1.0, c.start, c.end);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->IsFullCircle(), c.whole);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next + 12 + (c.whole ? 13 : 11));
  }
}

TEST_F(Circle3DTest, TooSmallCirclesAreRefusedAndNothingIsStored) {
  ASSERT_NE(NewPart(11), nullptr);
  // 58 x 0.001 is not below 0.058: it passes.
  ASSERT_NE(MakeCircle(0.001, 0.0, 58.0), nullptr);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double radius;
    double start;
    double end;
  };
  const Case refused[] = {{0.001, 0.0, 57.0}, {0.0009, 0.0, 360.0}, {-1.0, 0.0, 90.0},
                          {1.0, 10.0, 10.0},  {nan, 0.0, 90.0},     {1.0, nan, 90.0}};
  const std::size_t features = part->m_partSpecObjects.size();
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  const int counter = part->m_wireCounters[CCatV5Part::kCircleCounter];
  for (const Case& c : refused) {
    CCircle3D circle;
    EXPECT_EQ(circle.CreateEntity(kCentre, kPlane, c.radius, c.start, c.end, "C"), CCircle3D::kErrCircleTooSmall);
    EXPECT_EQ(circle.GetData().radius, 0.0);
    EXPECT_EQ(circle.ReferenceGeometry(0), nullptr);
  }
  EXPECT_EQ(part->m_partSpecObjects.size(), features);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kCircleCounter], counter);
}

TEST_F(Circle3DTest, FeatureValuesPerRelease) {
  for (int r : {0, 6, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const std::size_t before = part->m_partSpecObjects.size();
    CCircle3D* first = MakeCircle(2.0, 0.0, 90.0);
    CCircle3D* second = MakeCircle(2.0, 0.0, 90.0, "Rim");
    ASSERT_TRUE(first && second);
    // Each circle is its feature and its configuration object (after the new geometrical set).
    EXPECT_GT(first->m_specObjectId, static_cast<int>(before));
    EXPECT_EQ(second->m_specObjectId, first->m_specObjectId + 2);
    EXPECT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(second->m_specObjectId) + 1);
    const SpecObjectRecord& h = *Entry(first->m_specObjectId).Header;
    EXPECT_EQ(h.TypeName, "GSMCircle");
    EXPECT_EQ(h.TypeDescriptor, r >= 13 ? kCircleLong : std::string(kCircleShort) + (r < 11 ? "88" : ""));
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(Entry(second->m_specObjectId).Header->InstanceNumber, 2u);
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{
                                      "Type|801C180000E8D41C|9FFE", "TypeObject|808A2A0000E8D41A|FEFE",
                                      "VisuGraph|8020180000E8C01C|8001000020FE", "Activity|D76BE9D41704|FEFE",
                                      "NewActivity|D76DE9D40804|FEFE", "MMAlias|8025180000E8C012|FE",
                                      "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    EXPECT_EQ(h.Attributes[5].Text, "Circle.1");
    EXPECT_EQ(Entry(second->m_specObjectId).Header->Attributes[5].Text, "Rim");
    const SpecObjectData& data = *Entry(first->m_specObjectId).Data;
    if (r < 8) EXPECT_EQ(data.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(3)));
    else EXPECT_EQ(data.ClassSlot, 82u);
    ASSERT_EQ(data.Attributes.size(), 1u);
    EXPECT_EQ(Entry(first->m_specObjectId + 1).Header->TypeName, "GSMInternal");
    EXPECT_EQ(part->m_wireCounters[CCatV5Part::kCircleCounter], 2);
  }
}

TEST_F(Circle3DTest, SecondCreationIsRefused) {
  ASSERT_NE(NewPart(11), nullptr);
  CCircle3D* circle = MakeCircle(2.0, 0.0, 90.0);
  ASSERT_NE(circle, nullptr);
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  EXPECT_EQ(circle->CreateEntity(kCentre, kPlane, 2.0, 0.0, 90.0, nullptr), CCircle3D::kErrSecondCreation);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  // A circle not created has no feature to carry an axis line.
  CCircle3D bare;
  EXPECT_EQ(bare.SetAxisLine(nullptr, nullptr), kErrWireNoPart);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
}

TEST_F(Circle3DTest, MemberCircleHoldsItsDataOnly) {
  ASSERT_NE(NewPart(11), nullptr);
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  const std::size_t features = part->m_partSpecObjects.size();
  // Not checked: a radius that CreateEntity would refuse.
  CCircle3D member(kCentre, kPlane, 0.0005, 30.0, 120.0, part, part);
  EXPECT_EQ(member.GetData().s, 30.0 * 3.141592653589793 / 180.0 * 0.0005);
  EXPECT_FALSE(member.IsFullCircle());
  EXPECT_EQ(member.ReferenceGeometry(0), nullptr);
  EXPECT_EQ(member.m_geometryId, 0);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_EQ(part->m_partSpecObjects.size(), features);
}

TEST_F(Circle3DTest, MemberCircleJournalRecordCarriesTheStoredParameters) {
  ASSERT_NE(NewPart(11), nullptr);
  std::string journal = out.File("circle.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  const test::Bytes before = test::StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;
  CCircle3D member(kCentre, kPlane, 2.0, 30.0, 120.0, part, part);
  const test::Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  EXPECT_EQ(added, test::Record(n + 1, "CK7RCompositeCurve::CK7RCircle3D", -1, "<EN>Default</EN>",
                                "<Cent>1.0000000000000000,2.0000000000000000,3.0000000000000000</Cent>"
                                "<u>1.0000000000000000,0.0000000000000000,0.0000000000000000</u>"
                                "<v>0.0000000000000000,1.0000000000000000,0.0000000000000000</v>"
                                "<Rad>2.0000000000000000</Rad><StAn>1.0471975511965976</StAn>"
                                "<EdAn>4.1887902047863905</EdAn>"));
}

TEST_F(Circle3DTest, AxisLineRefusedForABadReferenceDirection) {
  ASSERT_NE(NewPart(11), nullptr);
  CCircle3D* circle = MakeCircle(2.0, 0.0, 90.0);
  ASSERT_NE(circle, nullptr);
  const std::size_t features = part->m_partSpecObjects.size();
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  struct Case {
    int type;
    double x, y, z;
  };
  // Normal (0, 0, 1): not perpendicular beyond 1e-5, or zero (no unit direction).
  const Case cases[] = {{1, 0.0, 0.0, 1.0}, {2, 1.0, 0.0, 2.0e-5}, {7, 0.0, 1.0, 1.0}, {1, 0.0, 0.0, 0.0},
                        {2, 0.0, 0.0, 0.0}, {1, std::numeric_limits<double>::infinity(), 0.0, 0.0}};
  for (const Case& c : cases) {
    K7RAxisLine axis;
    axis.axisType = c.type;
    axis.directionX = c.x;
    axis.directionY = c.y;
    axis.directionZ = c.z;
    EXPECT_EQ(circle->SetAxisLine(&axis, "A"), CCircle3D::kErrAxisDirection);
  }
  EXPECT_EQ(part->m_partSpecObjects.size(), features);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
}

TEST_F(Circle3DTest, AxisLineDirectionByTypeAndItsJournalRecord) {
  ASSERT_NE(NewPart(11), nullptr);
  std::string journal = out.File("axis.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  // u x v = (0, 0, 6), not normalised.
  const K7RPlane plane{{0, 0, 0}, {2.0, 0.0, 0.0}, {0.0, 3.0, 0.0}};
  CCircle3D* circle = MakeCircle(2.0, 0.0, 90.0, nullptr, plane);
  ASSERT_NE(circle, nullptr);
  struct Case {
    int type;
    K7RVector expected;
    const char* word;
  };
  // Reference direction (3, 4, 0): unit (0.6, 0.8, 0); n x unit = (-4.8, 3.6, 0).
  const Case cases[] = {{0, {0.0, 0.0, 6.0}, "NORMAL_TO_CIRCLE"},
                        {1, {0.6, 0.8, 0.0}, "ALIGNED_WITH_REFERENCE_DIRECTION"},
                        {2, {-4.8, 3.6, 0.0}, "NORMAL_TO_REFERENCE_DIRECTION"},
                        {5, {0.6, 0.8, 0.0}, "NORMAL_TO_REFERENCE_DIRECTION"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    K7RAxisLine axis;
    axis.axisType = c.type;
    axis.directionX = 3.0;
    axis.directionY = 4.0;
    axis.layer = 7;
    axis.visibility = 0;
    const test::Bytes before = test::StreamBytes(part->m_journalStream);
    const int id = circle->SetAxisLine(&axis, "A");
    ASSERT_GT(id, 0);
    auto* line = dynamic_cast<CAxisLine*>(part->FindEntity(id));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->GetData(), nullptr);
    EXPECT_DOUBLE_EQ(line->GetData()->direction[0], c.expected.x);
    EXPECT_DOUBLE_EQ(line->GetData()->direction[1], c.expected.y);
    EXPECT_DOUBLE_EQ(line->GetData()->direction[2], c.expected.z);
    EXPECT_EQ(line->GetData()->circleSpecId, circle->m_specObjectId);
    const test::Bytes after = test::StreamBytes(part->m_journalStream);
    const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
    const std::string body = std::string("<EID>") + std::to_string(circle->m_geometryId) +
                             "</EID>\n<EN>A</EN>\n"
                             "<COMPONENTS>3.0000000000000000,4.0000000000000000,0.0000000000000000</COMPONENTS>"
                             "<COLOR>-1,-1,-1</COLOR><LAYER>7</LAYER><VISIBILITY>HIDDEN</VISIBILITY>"
                             "<TYPE>" + c.word + "</TYPE>";
    EXPECT_NE(added.find("Type = \"CK7RCircle3DAxisLine\">\n" + body), std::string::npos) << added;
  }
}

TEST_F(Circle3DTest, PartWithCirclesSavesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_NE(MakeCircle(2.0, 30.0, 120.0, "C"), nullptr);
    ASSERT_NE(MakeCircle(2.0, 0.0, 360.0, "C"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
    part = nullptr;
  }
}

}  // namespace
