// The ellipse entity: elliptic arcs and whole ellipses with their "GSMMonoDim"
// feature, their geometry objects in "cgm" and object record in
// "mfb1"/"mfb2", the checks in their order, and member ellipses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/Ellipse3D.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/entities/wire/ConicExpect.h"
#include "tests/journal/JournalTestSupport.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using conic_test::ConicCase;
using conic_test::kFirst;
using setup_test::Rows;
using test::RecordBytes;

constexpr const char* kEllipseShort =
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000904000000000C000000000000000000000400000000";
constexpr const char* kEllipseLong =
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900011468000C0000000000000000000004D940FA36";

// Centre and unit axes shared by the tests; EllipseValues repeats these numbers as literals, so
// the two must be changed together.
const K7RVector kCentre{1.0, 2.0, 3.0};
const K7RVector kU{1.0, 0.0, 0.0};
const K7RVector kV{0.0, 1.0, 0.0};

// Creates ellipses on the fixture's part and reads back the features and stream bytes they leave.
// Angles go in as degrees and come back as parameters scaled by sqrt(a^2 + b^2), which is 5 for
// the radii 4 and 3 used in most cases.
class Ellipse3DTest : public test::BRepTest {
protected:
  // a = 4, b = 3: the parameters are the angles in radians times 5.
  CEllipse3D* MakeEllipse(double start, double end, const char* name = nullptr) {
    auto* ellipse = new CEllipse3D();
    const int id = ellipse->CreateEntity(kCentre, kU, kV, 4.0, 3.0, start, end, name);
    EXPECT_GT(id, 0);
    // The part owns an ellipse only after a positive result, so a rejected one is deleted here.
    if (id <= 0) {
      delete ellipse;
      return nullptr;
    }
    return ellipse;
  }
  // An ellipse from 0 degrees that the part then owns; whether it was created.
  bool Owned(double a, double b, const K7RVector& u, double end) {
    auto* ellipse = new CEllipse3D();
    if (ellipse->CreateEntity(kCentre, u, kV, a, b, 0.0, end, nullptr) > 0) return true;
    delete ellipse;
    return false;
  }
  // Object ids count from 1 and the vector from 0, so id 1 is element 0.
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
  // Valid while the stream only grows: the earlier snapshot is used for its length, not compared
  // with the start of the new content.
  test::Bytes Since(std::FILE* stream, const test::Bytes& before) {
    const test::Bytes all = test::StreamBytes(stream);
    return test::Bytes(all.begin() + static_cast<std::ptrdiff_t>(before.size()), all.end());
  }
};

// 0 to 90 degrees: e = pi/2 x 5; 0 to 360: e = 2 pi x 5, middle 5 pi.
constexpr double kArcE = 7.853981633974483;
constexpr double kWholeE = 31.41592653589793;

// Centre, the two axes, both radii, start 0, end, 1 and the centred value, fifteen in all. The
// start is fixed, so this fits ellipses that begin at 0 degrees.
std::vector<double> EllipseValues(double e, double last) {
  return {1.0, 2.0, 3.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 4.0, 3.0, 0.0, e, 1.0, last};
}

TEST_F(Ellipse3DTest, ArcAndWholeEllipseObjectsAndRecordPerRelease) {
  for (int r : {0, 6, 7, 10, 11, 12, 13, 16, 18}) {
    for (bool whole : {false, true}) {
      SCOPED_TRACE(std::to_string(r) + (whole ? " whole" : " arc"));
      // A new part for each combination, because the expected objects assume numbering right after
      // set-up, with the first one at kFirst.
      Restart();
      ASSERT_NE(NewPart(r), nullptr);
      // Counters and stream contents are taken before the ellipse is made, since the expected
      // values are built from the state the creation starts with.
      const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
      const int number = part->m_geometryNumbers[CCatV5Part::kBRepMapId];
      const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
      const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
      CEllipse3D* ellipse = MakeEllipse(0.0, whole ? 360.0 : 90.0);
      ASSERT_NE(ellipse, nullptr);
      EXPECT_EQ(ellipse->IsFullEllipse(), whole);
      // ((s + e) - 2 pi x 5) x 0.5.
      const ConicCase c{r, whole, 102, 16,
                        EllipseValues(whole ? kWholeE : kArcE, whole ? 0.0 : -11.780972450961723),
                        0.0, whole ? kWholeE : kArcE, false};
      // The centred value for the arc is (0 + 7.854 - 31.416) x 0.5 = -11.781. For the whole
      // ellipse the end equals a full turn and the value is 0.
      const conic_test::Expected expected = conic_test::ConicObjects(c);
      EXPECT_EQ(Flush(), expected.bytes);
      EXPECT_EQ(ellipse->m_recordLength, expected.recordLength);
      EXPECT_EQ(ellipse->m_geometryId, kFirst);
      // An arc uses 127 to 137 and leaves 138 as the next number; a whole ellipse uses 127 to 139
      // and leaves 140.
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], kFirst + (whole ? 13 : 11));
      // The object count grows by the objects written, without the twelve numbers that were passed
      // over.
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + (whole ? 13 : 11));
      EXPECT_EQ(part->FindEntity(kFirst), ellipse);

      RecordBytes header;
      RecordBytes nodes;
      conic_test::ConicObjectRecord(r, whole, number, ellipse->m_specObjectId, header, nodes);
      EXPECT_EQ(Since(part->m_objectStream1, before1), header.bytes());
      EXPECT_EQ(Since(part->m_objectStream2, before2), nodes.bytes());
      EXPECT_EQ(ellipse->GetData().e, whole ? kWholeE : kArcE);
    }
  }
}

TEST_F(Ellipse3DTest, WholeEllipsesAndArcs) {
  ASSERT_NE(NewPart(11), nullptr);
  struct Case {
    double start;
    double end;
    bool whole;
  };
  // What counts is the sweep, not the start: 10 to 370 is whole, while 0 to 359.9999 stays an arc.
  // With a start just under 360 the end may go well beyond one turn.
  const Case cases[] = {{0.0, 360.0, true}, {10.0, 370.0, true}, {0.0, 359.9999, false}, {359.999, 719.999, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
    CEllipse3D* ellipse = MakeEllipse(c.start, c.end);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->IsFullEllipse(), c.whole);
    // Twelve numbers are passed over before each ellipse, not just the first, so the distance to
    // the next free number is 25 for a whole ellipse and 23 for an arc.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next + 12 + (c.whole ? 13 : 11));
  }
  // Equal radii are allowed.
  EXPECT_TRUE(Owned(2.0, 2.0, kU, 90.0));
}

TEST_F(Ellipse3DTest, ChecksInTheirOrder) {
  ASSERT_NE(NewPart(11), nullptr);
  // Comparisons with NaN are false, so a check that merely rejects values below or above a limit
  // would let it through; the cases make sure that both angles and the radius are refused.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    K7RVector u;
    double a;
    double b;
    double start;
    double end;
    int code;
  };
  // The expected code names the first check that fails, in the order start angle, end angle,
  // radii, length. The end must lie beyond the start by no more than 360 degrees: 10 to 10 and 10
  // to 370.0001 both fail. A minor radius above the major one is a radius error, as is one of
  // 0.0009.
  const Case cases[] = {
      // Each case also fails every later check.
      {{0, 0, 0}, 1.0, 2.0, -1.0, -2.0, CEllipse3D::kErrStartAngle},
      {{0, 0, 0}, 1.0, 2.0, 360.0, 10.0, CEllipse3D::kErrStartAngle},
      {{0, 0, 0}, 1.0, 2.0, nan, 10.0, CEllipse3D::kErrStartAngle},
      {{0, 0, 0}, 1.0, 2.0, 10.0, 10.0, CEllipse3D::kErrEndAngle},
      {{0, 0, 0}, 1.0, 2.0, 10.0, 370.0001, CEllipse3D::kErrEndAngle},
      {{0, 0, 0}, 1.0, 2.0, 10.0, nan, CEllipse3D::kErrEndAngle},
      {{0, 0, 0}, 1.0, 2.0, 0.0, 90.0, CEllipse3D::kErrRadii},
      {{0, 0, 0}, 0.0009, 0.0005, 0.0, 90.0, CEllipse3D::kErrRadii},
      {{0, 0, 0}, 1.0, 0.0009, 0.0, 90.0, CEllipse3D::kErrRadii},
      {{0, 0, 0}, nan, 1.0, 0.0, 90.0, CEllipse3D::kErrRadii},
      // A zero major direction: the start point is the centre.
      {{0, 0, 0}, 1.0, 1.0, 0.0, 90.0, CEllipse3D::kErrTooShort},
      // |P - centre| x sweep: 0.001 x 57 is below 0.05729.
      {{1, 0, 0}, 0.001, 0.001, 0.0, 57.0, CEllipse3D::kErrTooShort},
  };
  const std::size_t features = part->m_partSpecObjects.size();
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  for (const Case& c : cases) {
    // The object lives on the stack, so a refused call must not leave it registered in the part,
    // which would otherwise hold a pointer to a destroyed ellipse.
    CEllipse3D ellipse;
    EXPECT_EQ(ellipse.CreateEntity(kCentre, c.u, kV, c.a, c.b, c.start, c.end, "E"), c.code);
    // The data stay at zero as well, so a refused ellipse does not look half filled.
    EXPECT_EQ(ellipse.GetData().a, 0.0);
    EXPECT_EQ(ellipse.ReferenceGeometry(1), nullptr);
  }
  // A refusal leaves the part as it was: no feature added, no object number used and no automatic
  // name counted.
  EXPECT_EQ(part->m_partSpecObjects.size(), features);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kEllipseCounter], 0);
  // 0.001 x 58 = 0.058 is not below 0.05729; u not a unit vector is measured as given.
  EXPECT_TRUE(Owned(0.002, 0.001, K7RVector{0.5, 0, 0}, 58.0));
}

TEST_F(Ellipse3DTest, MonoDimFeaturePerRelease) {
  for (int r : {0, 6, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const std::size_t before = part->m_partSpecObjects.size();
    CEllipse3D* first = MakeEllipse(0.0, 90.0);
    // The first ellipse has no name and receives one from the counter, the second brings its own,
    // so both ways of naming are covered.
    CEllipse3D* second = MakeEllipse(0.0, 90.0, "Oval");
    ASSERT_TRUE(first && second);
    // No configuration object (the first ellipse follows the new geometrical set).
    EXPECT_GT(first->m_specObjectId, static_cast<int>(before));
    EXPECT_EQ(second->m_specObjectId, first->m_specObjectId + 1);
    // Ids match positions in the list, so this also shows that nothing is added after the second
    // ellipse's feature.
    EXPECT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(second->m_specObjectId));
    SpecObjectEntry& entry = Entry(first->m_specObjectId);
    const SpecObjectRecord& h = *entry.Header;
    EXPECT_EQ(h.TypeName, "GSMMonoDim");
    // Three forms of the descriptor: up to release 10 the short one with 88 at its end, at 11 and
    // 12 the short one alone, and from 13 the long one.
    EXPECT_EQ(h.TypeDescriptor, r >= 13 ? kEllipseLong : std::string(kEllipseShort) + (r < 11 ? "88" : ""));
    EXPECT_EQ(Entry(second->m_specObjectId).Header->DescriptorMode, 0xFD);
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMMonoDim") : std::nullopt);
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{
                                      "VisuGraph|8020180000E8C01C|8001000020FE", "Activity|D76BE9D41704|FEFE",
                                      "NewActivity|D76DE9D40804|FEFE", "_AlgorithmConfiguration|8023180000E8E00A|FEFE",
                                      "MMAlias|8025180000E8C012|FE", "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    EXPECT_EQ(h.Attributes[4].Text, "Ellipse.1");
    EXPECT_EQ(Entry(second->m_specObjectId).Header->Attributes[4].Text, "Oval");
    const SpecObjectData& data = *entry.Data;
    // Up to release 7 the slot depends on the part and is looked up there; from 8 it is the fixed
    // value 82.
    if (r < 8) EXPECT_EQ(data.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(4)));
    else EXPECT_EQ(data.ClassSlot, 82u);
    EXPECT_TRUE(data.Attributes.empty());
    // The size test comes first because substr with a start of size - 2 would wrap round and throw
    // on a shorter path.
    EXPECT_EQ(data.Path.size() >= 2 && data.Path.substr(data.Path.size() - 2) == "FE", r < 7);
    std::vector<std::string> properties;
    for (const auto& p : entry.Properties) properties.push_back(p.Name.value_or("?"));
    // The three identification properties exist up to release 6. The last two are the same in both
    // lists, which is why the values below are read from the end.
    if (r <= 6) {
      EXPECT_EQ(entry.PropertyCount, 0x86);
      EXPECT_EQ(properties, (std::vector<std::string>{"CreationDate", "Identifier", "OwnerName", "FromArtToShape",
                                                      "VPGlobal"}));
    } else {
      EXPECT_EQ(properties, (std::vector<std::string>{"FromArtToShape", "VPGlobal"}));
    }
    EXPECT_EQ(entry.Properties[properties.size() - 2].Value, "8382");
    EXPECT_EQ(entry.Properties.back().Value, r == 0 ? "8EE9842200" : "8EEA84C4FF00");
    // The named ellipse is counted too, although its own name does not use the number.
    EXPECT_EQ(part->m_wireCounters[CCatV5Part::kEllipseCounter], 2);
  }
}

TEST_F(Ellipse3DTest, MemberEllipseHoldsItsDataOnly) {
  ASSERT_NE(NewPart(11), nullptr);
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  // Not checked: b > a and a start beyond a turn.
  CEllipse3D member(kCentre, kU, kV, 3.0, 4.0, 400.0, 90.0, part, part);
  // 400 degrees give about 34.907. The comparison is exact, so the expression must keep this order
  // of operations; regrouping it could change the last bit.
  EXPECT_EQ(member.GetData().s, 400.0 * 3.141592653589793 / 180.0 * 5.0);
  EXPECT_EQ(member.GetData().e, kArcE);
  // The sweep from 400 to 90 degrees is negative, so the ellipse is not whole.
  EXPECT_FALSE(member.IsFullEllipse());
  // A member draws no object numbers and has no geometry of its own to refer to; it just stores
  // its data for the curve that contains it.
  EXPECT_EQ(member.ReferenceGeometry(0), nullptr);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
}

TEST_F(Ellipse3DTest, MemberEllipseJournalRecordUsesTheMemberElementNames) {
  ASSERT_NE(NewPart(11), nullptr);
  std::string journal = out.File("ellipse.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  const test::Bytes before = test::StreamBytes(part->m_journalStream);
  // The counter is read before the constructor runs, because constructing the member is what
  // writes the record, under the next number.
  const int n = part->m_journalRecordCounter;
  CEllipse3D member(kCentre, kU, kV, 4.0, 3.0, 0.0, 90.0, part, part);
  const test::Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  // The angle elements hold the scaled parameters rather than the degrees passed in, so the end
  // appears as 7.854 and not as 90.
  EXPECT_EQ(added, test::Record(n + 1, "CK7RCompositeCurve::CK7REllipse3D", -1, "<EN>Default</EN>",
                                "<Cent>1.0000000000000000,2.0000000000000000,3.0000000000000000</Cent>"
                                "<u>1.0000000000000000,0.0000000000000000,0.0000000000000000</u>"
                                "<v>0.0000000000000000,1.0000000000000000,0.0000000000000000</v>"
                                "<MajRad>4.0000000000000000</MajRad><MinRad>3.0000000000000000</MinRad>"
                                "<StAn>0.0000000000000000</StAn><EdAn>7.8539816339744828</EdAn>"));
}

// Runs through each release from 0 to 18 with an arc and a whole ellipse under the same name, so a
// repeated name must not hinder creation or saving.
TEST_F(Ellipse3DTest, PartWithEllipsesSavesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_NE(MakeEllipse(0.0, 90.0, "E"), nullptr);
    ASSERT_NE(MakeEllipse(0.0, 360.0, "E"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
    // The file is closed, so the fixture's pointer is dropped before anything can use that part
    // again.
    part = nullptr;
  }
}

}  // namespace
