// P-curves, edge curves and points on edge curves: their records at the
// releases where the layout changes, creation checks, parameter location and
// what they record in the part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/WriteAhead.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;

// Id of the stand-in support surface; its compact form is B2, and the first
// object of a part (tag 115) refers to it with the fixed form of 65.
constexpr int kSurface = 50;
// Used on both sides of the arc cases, for the angle passed in and for the expected bytes, so both
// carry the same double bit for bit.
const double kPi = std::numbers::pi;

// A registered entity of a surface type, so that p-curves can be created on it.
class StandInSurface : public CCatV5Entity {
public:
  // The type code is what sets a surface apart here: with kTypeEdgeCurve the same class gives an
  // entity that is registered but refused as a support.
  explicit StandInSurface(int type) { m_typeCode = type; }
};

// Records are compared as text so that a mismatch shows up as readable hex in the test output. A
// cell takes two digits, a space and the terminating zero, which fills its four characters
// exactly.
std::string Hex(const Bytes& bytes) {
  std::string out;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    out += cell;
  }
  return out;
}

// Creates an entity; on success the document owns it, otherwise it is deleted here.
template <class Entity, class... Args>
int Create(Entity** made, Args&&... args) {
  // The unique_ptr owns the entity while creation may still fail, so a refused entity is deleted
  // on return.
  auto entity = std::make_unique<Entity>();
  const int id = entity->CreateEntity(std::forward<Args>(args)...);
  // A positive result is the new id and anything else an error code. The caller's pointer is set
  // in both cases, to null on failure, and made itself may be null when the id alone is wanted.
  if (made != nullptr) *made = id > 0 ? entity.get() : nullptr;
  // Ownership has passed to the document by now; without this release the entity would be deleted
  // here while the part still refers to it.
  if (id > 0) entity.release();
  return id;
}

// The sample curves of the record cases.
const double kLineOrigin[2] = {1.5, 2.5};
// A unit vector, since 0.36 + 0.64 = 1.
const double kLineDirection[2] = {0.6, 0.8};
const double kLineLimits[2] = {-1.0, 4.0};
const double kSplineKnots[3] = {0.0, 1.0, 2.0};
// The end knots have multiplicity degree + 1 = 4.
const int kSplineMults[3] = {4, 1, 4};
// The eight values run from 1 to 8 in the order the record stores them: first all pu, then pv, tu
// and tv. A swapped or interleaved array therefore shows at once in the bytes.
const double kSplinePU[2] = {1.0, 2.0}, kSplinePV[2] = {3.0, 4.0}, kSplineTU[2] = {5.0, 6.0}, kSplineTV[2] = {7.0, 8.0};
const double kNurbsKnots[3] = {0.0, 1.0, 3.0};
// The multiplicities add up to 7, and with degree 2 the count rule asks for 7 - 2 - 1 = 4 control
// points, as many as kNurbsPoints holds.
const int kNurbsMults[3] = {3, 1, 3};
const K7RLimit kNurbsPoints[4] = {{0.0, 0.0}, {1.0, 1.0}, {2.0, 0.0}, {3.0, 1.0}};
const double kNurbsWeights[4] = {1.0, 0.5, 0.5, 1.0};
// Located on (0, 1, 3): 0.5 is in span 1 at 0.5, 2.0 in span 2 at 1.0.
const K7RLimit kNurbsLimits = {0.5, 2.0};

// Gives the id of the new line, or the error code. In a fresh part the first call gives 115 and
// the next one 116, which the later cases rely on when they name p-curves by number.
int CreateLine(CEdgeLine** made = nullptr, int surface = kSurface) {
  return Create(made, surface, kLineOrigin, kLineDirection, kLineLimits, 0.001);
}
// The patch numbers have fractions and different signs on purpose: 2.9 becomes 2 and -1.7 becomes
// -1, which rounding down would turn into -2. With radius 2 the end angle pi is stored as 2 pi, so
// an unscaled angle would be noticed.
int CreateArc(CEdgeArc** made = nullptr) {
  return Create(made, kSurface, K7RLimit{0.25, 0.75}, K7RLimit{2.9, -1.7}, 2.0, K7RLimit{0.0, kPi}, 1.0);
}
// The arguments after the surface are degree 3, three distinct knots with their multiplicities,
// and two points with tangents, each coordinate in its own array.
int CreateSpline(CEdgeSpline** made = nullptr) {
  return Create(made, kSurface, 3, 3, kSplineKnots, kSplineMults, 2, kSplinePU, kSplinePV, kSplineTU, kSplineTV);
}
// A null weight array makes the curve non-rational; its record then has a zero flag and no
// weights.
int CreateNurbs(bool rational, CEdgeNURBS** made = nullptr) {
  return Create(made, kSurface, 2, 3, kNurbsKnots, kNurbsMults, 4, kNurbsPoints, rational ? kNurbsWeights : nullptr,
                kNurbsLimits);
}

// Base of the p-curve and edge curve tests. A test first calls MakePart for the release it wants,
// creates entities through the helpers above, and then compares what the flush writes with a
// record put together by hand. The part is shared state: tags run on from 115 with each entity
// created, so the order of creation fixes the ids in the expected bytes.
class PCurveTest : public test::BRepTest {
protected:
  // Has to run before any creation, because it makes the part and the support surface that the
  // p-curves refer to. It must stay void, as the ASSERT macros return without a value.
  void MakePart(int release, int surfaceType = kTypePlanarSurface) {
    ASSERT_NE(NewPart(release), nullptr);
    // Registering an entity under a given id uses up no tag, so the first object created
    // afterwards still gets 115.
    part->RegisterEntity(kSurface, new StandInSurface(surfaceType));
  }
  // The tag the next created entity will get: 115 in a fresh part, 116 after one line.
  int NextTag() const { return part->m_geometryNumbers[CCatV5Part::kNextTag]; }
  // Starts at 99 in a fresh part and goes up by one for each line, edge curve or point created.
  int ObjectCount() const { return part->m_geometryNumbers[CCatV5Part::kObjectCount]; }
  // Header and body of the one record the flush is expected to write.
  void ExpectRecord(int release, int typeWordUpToR9, int typeWordFromR10, const RecordBytes& body, int tag,
                    int lastWrittenTag, std::uint32_t length, const CBRepEntity* entity) {
    // The length in the case table was counted by hand, apart from the body, so a slip in writing
    // down the body stops the test here and is not taken for a wrong record.
    ASSERT_EQ(body.bytes().size(), length) << "hand count of the body";
    // The header carries the body's length without its own size, the entity's tag and the tag of
    // the object written before it.
    RecordBytes expected = test::RecordHeader(release, typeWordUpToR9, typeWordFromR10, length,
                                              static_cast<std::uint32_t>(tag),
                                              static_cast<std::uint32_t>(lastWrittenTag));
    expected.Append(body);
    // The entity's record length covers header and body together, unlike the length in the case
    // table, which is the body alone.
    EXPECT_EQ(entity->m_recordLength, static_cast<int>(expected.bytes().size()));
    // The whole output of the flush is compared, so entities created as mere preparation must be
    // flushed out with Discard before the entity under test is made.
    EXPECT_EQ(Hex(Flush()), Hex(expected));
  }
};

// One record layout: a release, a variant (surface type, rational flag or kind),
// the body's length and bytes.
struct RecordCase {
  std::string name;
  int release;
  // Zero where a test has no variants, as for lines and splines.
  int variant;
  // Kept as a literal and not taken from body, because ExpectRecord checks the one against the
  // other.
  std::uint32_t length;
  RecordBytes body;
};

// GoogleTest makes the name part of the test name, so it must be unique within its suite and
// consist of letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordCase. Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Eight constant bytes that stand between origin and direction in the line records of releases 0
// and 7; from release 8 they are gone.
RecordBytes Fill() { return RecordBytes().Raw({0xCD, 0xF8, 0xCE, 0xFE, 0xCD, 0xF8, 0xCE, 0xFE}); }

// ---------------------------------------------------------------------------
// Line p-curve: origin (1.5, 2.5), direction (0.6, 0.8), limits (-1, 4), scale 0.001.

RecordBytes LineValues() { return RecordBytes().F64(1.5).F64(2.5).F64(0.6).F64(0.8); }

// The releases are chosen in pairs around each change of layout, such as 7 and 8 or 9 and 10, so
// that a wrong comparison in the writer fails on one side of the boundary.
std::vector<RecordCase> LineCases() {
  // Two lead bytes, origin 16, fill 8, direction 16, limits 16 and scale 8 make 66. The surface
  // reference 0xB2 is 0x80 + 50. The scale 0.001 is written in this layout and in none of the
  // later ones.
  auto old = RecordBytes().U8(0x81).U8(0xB2).F64(1.5).F64(2.5).Append(Fill()).F64(0.6).F64(0.8).F64(-1).F64(4).F64(0.001);
  auto r8 = RecordBytes().U8(0x81).U8(0xB2).Append(LineValues()).F64(-1).F64(4);
  // One byte more than release 8, right after the reference: 51 in place of 50.
  auto r10 = RecordBytes().U8(0x81).U8(0xB2).U8(1).Append(LineValues()).F64(-1).F64(4);
  // From release 11 the reference is the distance from the new tag back to the surface, 115 - 50 =
  // 65, in five bytes, and the leading count byte is dropped: 5 + 2 + 32 + 16 = 55.
  auto r11 = RecordBytes().Fixed(65).U16(0).Append(LineValues()).F64(-1).F64(4);
  auto r12 = RecordBytes().Fixed(65).U8(1).Append(LineValues()).F64(-1).F64(4);
  // The limits now come before origin and direction. The length is 54 as at release 12, so this
  // change shows in the order of the bytes alone.
  auto r13 = RecordBytes().Fixed(65).U8(0).F64(-1).F64(4).Append(LineValues());
  return {{"r0", 0, 0, 66, old}, {"r7", 7, 0, 66, old},   {"r8", 8, 0, 50, r8},     {"r9", 9, 0, 50, r8},
          {"r10", 10, 0, 51, r10}, {"r11", 11, 0, 55, r11}, {"r12", 12, 0, 54, r12}, {"r13", 13, 0, 54, r13},
          {"r16", 16, 0, 54, r13}, {"r18", 18, 0, 54, r13}};
}

// The fixture comes from PCurveTest and the parameter from WithParamInterface; the other record
// classes are put together in the same way.
class PCurveLineRecord : public PCurveTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(PCurveLineRecord, WritesItsRecord) {
  const RecordCase& c = GetParam();
  MakePart(c.release);
  CEdgeLine* line = nullptr;
  ASSERT_EQ(CreateLine(&line), 115);
  // The line is the first object created in the part, so the tag written before it is the last one
  // of the release's template.
  ExpectRecord(c.release, 150, 24, c.body, 115, test::LastTemplateTag(c.release), c.length, line);
}

INSTANTIATE_TEST_SUITE_P(PCurveLine, PCurveLineRecord, ::testing::ValuesIn(LineCases()), CaseName);

// ---------------------------------------------------------------------------
// Arc p-curve: centre (0.25, 0.75), patches (2.9, -1.7) kept as 2 and -1, radius 2,
// angles 0 and pi (stored as 0 and 2 pi), scale 1; last value (0 + 2 pi - 4 pi) / 2.

std::vector<RecordCase> ArcCases() {
  // Radius and the two stored angles, 24 bytes in a row in every layout. The stored values are
  // angle times radius, so pi at radius 2 gives 2 pi.
  auto tail = [](RecordBytes b) { return b.F64(2.0).F64(0.0).F64(2 * kPi); };
  // 2 + 16 + 8 + 24 + 8 = 58 bytes. The patch number -1 goes out as a 32-bit word with every bit
  // set.
  auto r0 = tail(RecordBytes().U8(0x81).U8(0xB2).F64(0.25).F64(0.75).U32(2).U32(-1)).F64(1.0);
  // Each patch number now takes five bytes and a last value follows the scale: 2 + 16 + 10 + 24 +
  // 8 + 8 = 68. That value is (0 + 2 pi - 4 pi) / 2 = -pi, where 4 pi is the full circumference at
  // radius 2.
  auto r10 = tail(RecordBytes().U8(0x81).U8(0xB2).F64(0.25).F64(0.75).Fixed(2).Fixed(-1)).F64(1.0).F64(-kPi);
  // On a plane the patch numbers are left out from release 11: 5 + 16 + 24 + 1 + 8 + 8 = 62.
  auto r11Plane = tail(RecordBytes().Fixed(65).F64(0.25).F64(0.75)).U8(0).F64(1.0).F64(-kPi);
  // On a B-spline surface the patch numbers stay: plain 32-bit words at release 11 for 62 + 8 =
  // 70, and five-byte values from release 12 for 62 + 10 = 72.
  auto r11Spline = tail(RecordBytes().Fixed(65).F64(0.25).F64(0.75).U32(2).U32(-1)).U8(0).F64(1.0).F64(-kPi);
  auto r12Spline = tail(RecordBytes().Fixed(65).F64(0.25).F64(0.75).Fixed(2).Fixed(-1)).U8(0).F64(1.0).F64(-kPi);
  const int plane = kTypePlanarSurface, spline = kTypeBSplineSurface;
  return {{"r0", 0, plane, 58, r0},
          {"r9", 9, plane, 58, r0},
          {"r10", 10, plane, 68, r10},
          {"r11", 11, plane, 62, r11Plane},
          {"r11OnBSpline", 11, spline, 70, r11Spline},
          {"r12", 12, plane, 62, r11Plane},
          {"r12OnBSpline", 12, spline, 72, r12Spline},
          {"r13", 13, plane, 62, r11Plane},
          {"r18OnBSpline", 18, spline, 72, r12Spline}};
}

class PCurveArcRecord : public PCurveTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(PCurveArcRecord, WritesItsRecord) {
  const RecordCase& c = GetParam();
  // The variant is the type of the support surface, which from release 11 decides whether the
  // patch numbers are written.
  MakePart(c.release, c.variant);
  CEdgeArc* arc = nullptr;
  ASSERT_EQ(CreateArc(&arc), 115);
  ExpectRecord(c.release, 151, 25, c.body, 115, test::LastTemplateTag(c.release), c.length, arc);
}

INSTANTIATE_TEST_SUITE_P(PCurveArc, PCurveArcRecord, ::testing::ValuesIn(ArcCases()), CaseName);

// ---------------------------------------------------------------------------
// Spline p-curve: degree 3, knots (0, 1, 2), multiplicities (4, 1, 4), two points
// (1, 3), (2, 4) with tangents (5, 7), (6, 8).

RecordBytes SplinePoints() {
  // The points are stored array by array and not point by point: both u values, both v values,
  // then the tangents likewise.
  RecordBytes b;
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}) b.F64(v);
  return b;
}
RecordBytes SplineKnots() { return RecordBytes().F64(0).F64(1).F64(2); }

std::vector<RecordCase> SplineCases() {
  // Each layout is built in two steps, up to the knots and after them; the second statement
  // appends to the same object. Here 46 bytes up to the knots and 98 after them make 144.
  auto r0 = RecordBytes().U8(0x81).U8(0xB2).U32(3).U32(0).U32(0).U32(3).U32(0).Append(SplineKnots());
  // The last two doubles, 0 and 2, are the first and the last knot.
  r0.U32(4).U32(1).U32(4).U32(2).Append(SplinePoints()).U16(0).F64(0).F64(2);
  // Release 10 writes integers with a marker in front: a 32-bit value takes five bytes, and the
  // 16-bit point count follows a byte of 8. The two parts are 39 and 101 bytes, 140 in all.
  auto r10 = RecordBytes().U8(0x81).U8(0xB2).Fixed(3).U8(1).U8(1).Fixed(3).U8(1).Append(SplineKnots());
  r10.Fixed(4).Fixed(1).Fixed(4).U8(8).U16(2).U8(1).Append(SplinePoints()).U8(1).F64(0).F64(2).U8(7);
  // Release 11 goes back to plain integers without markers, and release 12 has the markers again.
  // The neighbouring releases therefore cannot be derived from one another: 139 bytes here, 142 at
  // release 12.
  auto r11 = RecordBytes().Fixed(65).U32(3).U32(3).U8(4).Append(SplineKnots());
  r11.U8(0).U32(4).U32(1).U32(4).U32(2).Append(SplinePoints()).U16(0).F64(0).F64(2).U16(0xFFFE);
  auto r12 = RecordBytes().Fixed(65).Fixed(3).Fixed(3).U8(4).Append(SplineKnots());
  r12.U8(0).Fixed(4).Fixed(1).Fixed(4).U8(8).U16(2).U8(1).Append(SplinePoints()).U8(1).F64(0).F64(2).U8(7);
  // Differs from release 12 by the zero byte between knots and multiplicities, which is gone: 142
  // - 1 = 141.
  auto r13 = RecordBytes().Fixed(65).Fixed(3).Fixed(3).U8(4).Append(SplineKnots());
  r13.Fixed(4).Fixed(1).Fixed(4).U8(8).U16(2).U8(1).Append(SplinePoints()).U8(1).F64(0).F64(2).U8(7);
  return {{"r0", 0, 0, 144, r0},    {"r9", 9, 0, 144, r0},    {"r10", 10, 0, 140, r10}, {"r11", 11, 0, 139, r11},
          {"r12", 12, 0, 142, r12}, {"r13", 13, 0, 141, r13}, {"r16", 16, 0, 141, r13}, {"r18", 18, 0, 141, r13}};
}

class PCurveSplineRecord : public PCurveTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(PCurveSplineRecord, WritesItsRecord) {
  const RecordCase& c = GetParam();
  MakePart(c.release);
  CEdgeSpline* spline = nullptr;
  ASSERT_EQ(CreateSpline(&spline), 115);
  ExpectRecord(c.release, 160, 32, c.body, 115, test::LastTemplateTag(c.release), c.length, spline);
}

INSTANTIATE_TEST_SUITE_P(PCurveSpline, PCurveSplineRecord, ::testing::ValuesIn(SplineCases()), CaseName);

// ---------------------------------------------------------------------------
// NURBS p-curve: degree 2, knots (0, 1, 3), multiplicities (3, 1, 3), four control
// points, weights (1, 0.5, 0.5, 1) when rational, limits located at span 1 / 0.5
// and span 2 / 1.0. Variant 1: rational.

RecordBytes NurbsKnots() { return RecordBytes().F64(0).F64(1).F64(3); }
RecordBytes NurbsPoints() {
  RecordBytes b;
  // Four (u, v) pairs, point by point, unlike the spline, which stores whole arrays.
  for (double v : {0.0, 0.0, 1.0, 1.0, 2.0, 0.0, 3.0, 1.0}) b.F64(v);
  return b;
}
RecordBytes NurbsWeights() { return RecordBytes().F64(1).F64(0.5).F64(0.5).F64(1); }
RecordBytes NurbsLocals() { return RecordBytes().F64(0.5).F64(1.0).F64(1.0).F64(0.0); }

std::vector<RecordCase> NurbsCases() {
  // The 16-bit 1 after the reference is the rational flag. 48 bytes up to the knots and 145 after
  // them make 193.
  auto r0 = RecordBytes().U8(0x81).U8(0xB2).U16(1).U32(2).U32(0).U32(0).U32(3).U32(0).Append(NurbsKnots());
  r0.U32(3).U32(1).U32(3).Append(NurbsPoints()).Append(NurbsWeights()).U16(1).U16(2).Append(NurbsLocals()).U8(0);
  // The same layout with the flag at 0 and without the four weights: 193 - 32 = 161.
  auto r9 = RecordBytes().U8(0x81).U8(0xB2).U16(0).U32(2).U32(0).U32(0).U32(3).U32(0).Append(NurbsKnots());
  r9.U32(3).U32(1).U32(3).Append(NurbsPoints()).U16(1).U16(2).Append(NurbsLocals()).U8(0);
  auto r10 = RecordBytes().U8(0x81).U8(0xB2).U8(8).U16(1).Fixed(2).U8(1).U8(1).Fixed(3).U8(1).Append(NurbsKnots());
  r10.Fixed(3).Fixed(1).Fixed(3).Append(NurbsPoints()).Append(NurbsWeights());
  r10.U8(8).U16(1).U8(8).U16(2).Append(NurbsLocals()).U8(0).U8(7);
  auto r11 = RecordBytes().Fixed(65).U16(1).U32(2).U32(3).U8(4).Append(NurbsKnots());
  r11.U8(0).U32(3).U32(1).U32(3).Append(NurbsPoints()).Append(NurbsWeights());
  r11.U16(1).U16(2).Append(NurbsLocals()).U8(0).U16(0xFFFE);
  auto r12 = RecordBytes().Fixed(65).U8(8).U16(1).Fixed(2).Fixed(3).U8(4).Append(NurbsKnots());
  r12.U8(0).Fixed(3).Fixed(1).Fixed(3).Append(NurbsPoints()).Append(NurbsWeights());
  r12.U8(8).U16(1).U8(8).U16(2).Append(NurbsLocals()).U8(0).U8(7);
  // From release 13 the rational flag is a single byte, and the spans and located limits move
  // ahead of the degree and the knots.
  auto r13 = RecordBytes().Fixed(65).U8(1).U8(8).U16(1).U8(8).U16(2).Append(NurbsLocals());
  r13.Fixed(2).Fixed(3).U8(4).Append(NurbsKnots()).Fixed(3).Fixed(1).Fixed(3).Append(NurbsPoints()).Append(NurbsWeights());
  // The release 13 layout for a non-rational curve: flag 0, no weights, 190 - 32 = 158.
  auto r18 = RecordBytes().Fixed(65).U8(0).U8(8).U16(1).U8(8).U16(2).Append(NurbsLocals());
  r18.Fixed(2).Fixed(3).U8(4).Append(NurbsKnots()).Fixed(3).Fixed(1).Fixed(3).Append(NurbsPoints());
  return {{"r0", 0, 1, 193, r0},    {"r9NonRational", 9, 0, 161, r9}, {"r10", 10, 1, 193, r10},
          {"r11", 11, 1, 188, r11}, {"r12", 12, 1, 195, r12},         {"r13", 13, 1, 190, r13},
          {"r16", 16, 1, 190, r13}, {"r18NonRational", 18, 0, 158, r18}};
}

class PCurveNURBSRecord : public PCurveTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(PCurveNURBSRecord, WritesItsRecord) {
  const RecordCase& c = GetParam();
  MakePart(c.release);
  CEdgeNURBS* nurbs = nullptr;
  ASSERT_EQ(CreateNurbs(c.variant == 1, &nurbs), 115);
  ExpectRecord(c.release, 170, 33, c.body, 115, test::LastTemplateTag(c.release), c.length, nurbs);
}

INSTANTIATE_TEST_SUITE_P(PCurveNURBS, PCurveNURBSRecord, ::testing::ValuesIn(NurbsCases()), CaseName);

// ---------------------------------------------------------------------------
// Edge curves. Kind 0: the line 115, limits (-1, 4), gap 0.001, one segment;
// tag 116. Kind 5: lines 115 and 116, second limits (0, 5); tag 117. Kind 3:
// leading id 60, lines 115 and 116, gap 0, two segments; tag 117.

const double kFirst[2] = {-1.0, 4.0};
// Differs from kFirst in both values, so that exchanged limits show in the record.
const double kSecond[2] = {0.0, 5.0};

// One segment of kind 5: the limits on the first p-curve, the gap and the limits on the second,
// then a count of 2 with both pairs again. The count is a 32-bit word at release 0 and the byte
// 0x82 otherwise, which gives 76 or 73 bytes.
RecordBytes Kind5Segment(int r) {
  RecordBytes b;
  b.F64(-1).F64(4).F64(0.001).F64(0).F64(5);
  if (r == 0) b.U32(2);
  else b.U8(0x82);
  return b.F64(-1).F64(4).F64(0).F64(5);
}
// Both pairs of limits with the gap 0 between them, then 1.0 and -1.0: seven doubles, 56 bytes.
// The curve has two segments, so its record holds this block twice.
RecordBytes Kind3Segment() { return RecordBytes().F64(-1).F64(4).F64(0).F64(0).F64(5).F64(1.0).F64(-1.0); }

// A record starts with the count of references and the references. Up to release 10 the ids
// themselves are written; from release 11 it is their distance from the edge curve's own tag.
std::vector<RecordCase> EdgeCurveCases() {
  std::vector<RecordCase> cases;
  // Kind 0.
  auto refs0 = RecordBytes().U8(0x81).U8(0xF3);
  auto refs0Fixed = RecordBytes().U8(0x81).Fixed(1);
  // 2 + 4 + 2 + 24 + 4 = 36 bytes. Segment count and closing zero are 32-bit words here; at
  // release 5 the count shrinks to the byte 0x81, which saves three bytes.
  cases.push_back({"Kind0r0", 0, 0, 36, RecordBytes(refs0).U32(1).U16(0).F64(-1).F64(4).F64(0.001).U32(0)});
  cases.push_back({"Kind0r5", 5, 0, 33, RecordBytes(refs0).U8(0x81).U16(0).F64(-1).F64(4).F64(0.001).U32(0)});
  cases.push_back({"Kind0r10", 10, 0, 31, RecordBytes(refs0).U8(0x81).U8(8).U16(0).F64(-1).F64(4).F64(0.001).U8(1)});
  // From release 11 neither the gap nor a closing value follows the limits: 6 + 1 + 16 = 23.
  cases.push_back({"Kind0r11", 11, 0, 23, RecordBytes(refs0Fixed).U8(0x0F).F64(-1).F64(4)});
  cases.push_back({"Kind0r12", 12, 0, 23, RecordBytes(refs0Fixed).U8(0x0F).F64(-1).F64(4)});
  // One byte more than release 12, for a curve of one segment: 0x84 before the limits. With two
  // segments the byte at this place is 0x88.
  cases.push_back({"Kind0r13", 13, 0, 24, RecordBytes(refs0Fixed).U8(0x0F).U8(0x84).F64(-1).F64(4)});
  // Kind 5.
  auto refs5 = RecordBytes().U8(0x82).U8(0xF3).U8(0xF4);
  // Distances from tag 117: 117 - 115 = 2 and 117 - 116 = 1.
  auto refs5Fixed = RecordBytes().U8(0x82).Fixed(2).Fixed(1);
  cases.push_back({"Kind5r0", 0, 5, 113,
                   RecordBytes(refs5).U32(1).U16(5).Append(Kind5Segment(0)).F64(-1).F64(4).F64(0.001).U32(0)});
  cases.push_back({"Kind5r10", 10, 5, 105,
                   RecordBytes(refs5).U8(0x81).U8(8).U16(5).Append(Kind5Segment(10)).F64(-1).F64(4).F64(0.001).U8(1)});
  cases.push_back({"Kind5r11", 11, 5, 103, RecordBytes(refs5Fixed).U8(0x0B).U16(5).Append(Kind5Segment(11)).F64(-1).F64(4)});
  cases.push_back(
      {"Kind5r12", 12, 5, 104, RecordBytes(refs5Fixed).U8(0x0B).U8(8).U16(5).Append(Kind5Segment(12)).F64(-1).F64(4)});
  cases.push_back({"Kind5r13", 13, 5, 105,
                   RecordBytes(refs5Fixed).U8(0x0B).U8(0x84).U8(8).U16(5).Append(Kind5Segment(13)).F64(-1).F64(4)});
  cases.push_back({"Kind5r16", 16, 5, 105,
                   RecordBytes(refs5Fixed).U8(0x0B).U8(0x84).U8(8).U16(5).Append(Kind5Segment(16)).F64(-1).F64(4)});
  // Kind 3.
  auto refs3 = RecordBytes().U8(0x83).U8(0xBC).U8(0xF3).U8(0xF4);
  // The leading id counts as a reference and comes first, which makes three of them: 117 - 60 =
  // 57, then 2 and 1.
  auto refs3Fixed = RecordBytes().U8(0x83).Fixed(57).Fixed(2).Fixed(1);
  cases.push_back({"Kind3r0", 0, 3, 152,
                   RecordBytes(refs3).U32(2).U16(3).Append(Kind3Segment()).U16(3).Append(Kind3Segment())
                       .F64(-1).F64(4).F64(0).U32(0)});
  cases.push_back({"Kind3r10", 10, 3, 148,
                   RecordBytes(refs3).U8(0x82).U8(8).U16(3).Append(Kind3Segment()).U8(8).U16(3).Append(Kind3Segment())
                       .F64(-1).F64(4).F64(0).U8(1)});
  cases.push_back({"Kind3r11", 11, 3, 150,
                   RecordBytes(refs3Fixed).U8(0x03).U8(0x82).U16(3).Append(Kind3Segment()).U16(3)
                       .Append(Kind3Segment()).F64(-1).F64(4)});
  cases.push_back({"Kind3r12", 12, 3, 152,
                   RecordBytes(refs3Fixed).U8(0x03).U8(0x82).U8(8).U16(3).Append(Kind3Segment()).U8(8).U16(3)
                       .Append(Kind3Segment()).F64(-1).F64(4)});
  // 0x88 takes the place of the 0x82 of release 12, so the length stays at 152 and the change
  // shows in the bytes alone.
  cases.push_back({"Kind3r13", 13, 3, 152,
                   RecordBytes(refs3Fixed).U8(0x03).U8(0x88).U8(8).U16(3).Append(Kind3Segment()).U8(8).U16(3)
                       .Append(Kind3Segment()).F64(-1).F64(4)});
  cases.push_back({"Kind3r18", 18, 3, 152,
                   RecordBytes(refs3Fixed).U8(0x03).U8(0x88).U8(8).U16(3).Append(Kind3Segment()).U8(8).U16(3)
                       .Append(Kind3Segment()).F64(-1).F64(4)});
  return cases;
}

class EdgeCurveRecord : public PCurveTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(EdgeCurveRecord, WritesItsRecord) {
  const RecordCase& c = GetParam();
  MakePart(c.release);
  ASSERT_EQ(CreateLine(), 115);
  int pcurves[2] = {115, 116};
  int id = 0;
  CEdgeCurve* curve = nullptr;
  if (c.variant == 0) {
    // The line's own record has to be out of the way before the edge curve is created, since
    // ExpectRecord compares the complete flush.
    Discard();
    // The 0.5 after the curve limits appears in none of the expected bodies. The last argument is
    // the leading id, 0 for none.
    id = Create(&curve, 1, pcurves, 0, 1, kFirst, nullptr, 0.001, kFirst, 0.5, 0);
    ASSERT_EQ(id, 116);
  } else {
    ASSERT_EQ(CreateLine(), 116);
    Discard();
    // Kind 5 joins both lines in one segment with gap 0.001; kind 3 has two segments, gap 0 and
    // the leading id 60. No entity is registered under 60, and creation still succeeds.
    if (c.variant == 5) id = Create(&curve, 2, pcurves, 5, 1, kFirst, kSecond, 0.001, kFirst, 0.5, 0);
    else id = Create(&curve, 2, pcurves, 3, 2, kFirst, kSecond, 0.0, kFirst, 0.0, 60);
    ASSERT_EQ(id, 117);
  }
  // The lines have been written by now, so the last written tag is the one just below the edge
  // curve's and not the template's.
  ExpectRecord(c.release, 193, 37, c.body, id, id - 1, c.length, curve);
}

INSTANTIATE_TEST_SUITE_P(EdgeCurveKinds, EdgeCurveRecord, ::testing::ValuesIn(EdgeCurveCases()), CaseName);

// ---------------------------------------------------------------------------
// Point on an edge curve: edge curve 117 of the line 115 and the NURBS 116, values
// (0.5, span 1), (0.5, span 1), (0.25, span 2); tag 118. From index 13 the line's
// span (entry 1) is left out.

std::vector<RecordCase> POECCases() {
  // Compact references are 0x80 + id, so 0xF5, 0xF3 and 0xF4 are the edge curve 117 and the
  // p-curves 115 and 116, in that order.
  auto refs = RecordBytes().U8(0x83).U8(0xF5).U8(0xF3).U8(0xF4);
  // Distances from tag 118: 118 - 117 = 1, 118 - 115 = 3 and 118 - 116 = 2.
  auto refsFixed = RecordBytes().U8(0x83).Fixed(1).Fixed(3).Fixed(2);
  // One parameter and span for the edge curve, then one for each p-curve: 3 * 12 = 36 bytes. The
  // count of values ahead of them is written up to release 10 and dropped from release 11.
  auto plain = RecordBytes().F64(0.5).U32(1).F64(0.5).U32(1).F64(0.25).U32(2);
  auto marked = RecordBytes().F64(0.5).Fixed(1).F64(0.5).Fixed(1).F64(0.25).Fixed(2);
  // A zero byte leads, and the line's parameter has no span after it: 1 + 13 + 8 + 13 = 35, with
  // the 16 bytes of references 51.
  auto late = RecordBytes().U8(0).F64(0.5).Fixed(1).F64(0.5).F64(0.25).Fixed(2);
  return {{"r0", 0, 0, 44, RecordBytes(refs).U32(3).Append(plain)},
          {"r5", 5, 0, 41, RecordBytes(refs).U8(0x83).Append(plain)},
          {"r10", 10, 0, 44, RecordBytes(refs).U8(0x83).Append(marked)},
          {"r11", 11, 0, 52, RecordBytes(refsFixed).Append(plain)},
          {"r12", 12, 0, 55, RecordBytes(refsFixed).Append(marked)},
          {"r13", 13, 0, 51, RecordBytes(refsFixed).Append(late)},
          {"r18", 18, 0, 51, RecordBytes(refsFixed).Append(late)}};
}

class POECRecord : public PCurveTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(POECRecord, WritesItsRecord) {
  const RecordCase& c = GetParam();
  MakePart(c.release);
  ASSERT_EQ(CreateLine(), 115);
  ASSERT_EQ(CreateNurbs(false), 116);
  int pcurves[2] = {115, 116};
  // A null first argument says nothing about the type, so the entity class has to be named in the
  // template argument.
  ASSERT_EQ(Create<CEdgeCurve>(nullptr, 2, pcurves, 5, 1, kFirst, kSecond, 0.0, kFirst, 0.0, 0), 117);
  Discard();
  const double parameters[3] = {0.5, 0.5, 0.25};
  // The spans must match the entries in order: edge curve, line, NURBS.
  const unsigned spans[3] = {1, 1, 2};
  CPOEC* point = nullptr;
  ASSERT_EQ(Create(&point, 117, 2, pcurves, 3, parameters, spans), 118);
  ExpectRecord(c.release, 14, 6, c.body, 118, 117, c.length, point);
}

INSTANTIATE_TEST_SUITE_P(POECReleases, POECRecord, ::testing::ValuesIn(POECCases()), CaseName);

// ---------------------------------------------------------------------------
// Creation checks: the first failing check gives its code and nothing changes.

class PCurveCreation : public PCurveTest {
protected:
  // The base class has to be set up first, since MakePart builds on it. Nothing else is created,
  // so each test starts with 115 as its next tag.
  void SetUp() override {
    PCurveTest::SetUp();
    MakePart(12);
  }
  // No tag, object or roll-back count taken, nothing registered or queued.
  void ExpectUntouched() {
    EXPECT_EQ(NextTag(), 115);
    EXPECT_EQ(ObjectCount(), 99);
    EXPECT_EQ(part->m_buildStartTagCount, 0);
    EXPECT_EQ(part->FindEntity(115), nullptr);
    // An entity queued in spite of the error would show here as output. With an empty result the
    // part is unchanged, and the next case can go on with it.
    EXPECT_TRUE(Flush().empty());
  }
};

TEST_F(PCurveCreation, LineAndArcChecks) {
  const K7RLimit centre{0, 0}, patches{0, 0};
  struct Case {
    const char* what;
    int surface;
    double radius;
    K7RLimit angles;
    int code;
  };
  // The first row is wrong in surface and radius, and the surface's code shows which check runs
  // first. The second row has an arc length of 0.0009 * 100 = 0.09, long enough, so the radius
  // rule alone can refuse it. The reversed arc shows that the length is taken without its sign.
  const Case cases[] = {
      {"no surface before a bad radius", 51, 0.0, {0, 0}, kErrNotSurface},
      {"radius below 0.001", kSurface, 0.0009, {0, 100}, kErrDegenerateArc},
      {"arc length 0.05", kSurface, 1.0, {0.0, 0.05}, kErrDegenerateArc},
      {"reversed arc length 0.05", kSurface, 1.0, {0.05, 0.0}, kErrDegenerateArc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Create<CEdgeArc>(nullptr, c.surface, centre, patches, c.radius, c.angles, 1.0), c.code);
    ExpectUntouched();
  }
  EXPECT_EQ(Create<CEdgeLine>(nullptr, 51, kLineOrigin, kLineDirection, kLineLimits, 1.0), kErrNotSurface);
  // Id 51 now exists but is not of a surface type, so the same code as for a missing id shows that
  // the check looks at the type as well.
  part->RegisterEntity(51, new StandInSurface(kTypeEdgeCurve));
  EXPECT_EQ(Create<CEdgeLine>(nullptr, 51, kLineOrigin, kLineDirection, kLineLimits, 1.0), kErrNotSurface);
  ExpectUntouched();
  // Just above the limit: 0.06 passes where 0.05 was refused. The id 115 also confirms that the
  // refused attempts used up no tag.
  EXPECT_EQ(Create<CEdgeArc>(nullptr, kSurface, centre, patches, 1.0, K7RLimit{0.0, 0.06}, 1.0), 115);
}

TEST_F(PCurveCreation, SplineChecks) {
  // The arrays hold a single point, so no case may pass a point count above 1 together with them.
  const double k[2] = {0, 1}, u[1] = {0};
  const int m[2] = {2, 2};
  struct Case {
    const char* what;
    int surface, degree, knotCount;
    const double* knots;
    const int* mults;
    int pointCount;
    const double *pu, *tv;
    int code;
  };
  // Each row passes the checks of the rows above it and fails the next one, while its later
  // arguments may be wrong as well. Together the rows fix the order: degree, knot count, arrays,
  // surface.
  const Case cases[] = {
      {"degree 0 first", 51, 0, 0, nullptr, nullptr, -1, nullptr, nullptr, kErrDegree},
      {"one knot", 51, 1, 1, nullptr, nullptr, -1, nullptr, nullptr, kErrKnotCount},
      {"null knots", 51, 1, 2, nullptr, m, 1, u, u, kErrSplineData},
      {"null multiplicities", 51, 1, 2, k, nullptr, 1, u, u, kErrSplineData},
      {"negative point count", 51, 1, 2, k, m, -1, u, u, kErrSplineData},
      {"null point array", 51, 1, 2, k, m, 1, nullptr, u, kErrSplineData},
      {"null tangent array", 51, 1, 2, k, m, 1, u, nullptr, kErrSplineData},
      {"no surface last", 51, 1, 2, k, m, 0, nullptr, nullptr, kErrNotSurface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Create<CEdgeSpline>(nullptr, c.surface, c.degree, c.knotCount, c.knots, c.mults, c.pointCount, c.pu,
                                  u, u, c.tv),
              c.code);
    ExpectUntouched();
  }
  // No points at all is accepted, and the four arrays may then be null.
  EXPECT_EQ(Create<CEdgeSpline>(nullptr, kSurface, 1, 2, k, m, 0, nullptr, nullptr, nullptr, nullptr), 115);
}

TEST_F(PCurveCreation, NURBSChecks) {
  const double k[2] = {0, 1};
  const int m[2] = {4, 4};
  // Five points, so that the counts 3, 4 and 5 of the cases stay within the array.
  const K7RLimit p[5] = {};
  const K7RLimit limits{0, 1};
  struct Case {
    const char* what;
    int surface, degree, knotCount;
    const double* knots;
    const int* mults;
    int controlCount;
    const K7RLimit* points;
    int code;
  };
  // The surface is looked up between the null checks and the count rule: five points on the
  // missing surface 51 give kErrNotSurface, and the same five on a good surface give
  // kErrNurbsData.
  const Case cases[] = {
      {"degree 0 first", 51, 0, 0, nullptr, nullptr, -1, nullptr, kErrDegree},
      {"one knot", 51, 3, 1, nullptr, nullptr, -1, nullptr, kErrKnotCount},
      {"null knots", 51, 3, 2, nullptr, m, 5, p, kErrNurbsData},
      {"null multiplicities", 51, 3, 2, k, nullptr, 5, p, kErrNurbsData},
      {"negative control count", 51, 3, 2, k, m, -1, p, kErrNurbsData},
      {"null control points", 51, 3, 2, k, m, 4, nullptr, kErrNurbsData},
      {"no surface before the count rule", 51, 3, 2, k, m, 5, p, kErrNotSurface},
      // Degree 3, multiplicities (4, 4): 8 - 3 - 1 = 4 control points.
      {"five control points", kSurface, 3, 2, k, m, 5, p, kErrNurbsData},
      {"three control points", kSurface, 3, 2, k, m, 3, p, kErrNurbsData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Create<CEdgeNURBS>(nullptr, c.surface, c.degree, c.knotCount, c.knots, c.mults, c.controlCount,
                                 c.points, nullptr, limits),
              c.code);
    ExpectUntouched();
  }
  EXPECT_EQ(Create<CEdgeNURBS>(nullptr, kSurface, 3, 2, k, m, 4, p, nullptr, limits), 115);
}

TEST_F(PCurveCreation, EdgeCurveChecks) {
  ASSERT_EQ(CreateLine(), 115);
  Discard();
  // The same line twice: a repeated id passes the p-curve check, as the cases without second
  // limits get as far as the check of the limits.
  const int good[2] = {115, 115};
  // The second entry is a registered entity but no p-curve, so a check of the first id alone would
  // let it through.
  const int bad[2] = {115, kSurface};
  struct Case {
    const char* what;
    int count;
    const int* ids;
    int kind;
    const double *first, *second, *curve;
    int code;
  };
  // The ids are checked before the limits, as the rows with bad ids and null limits show. Missing
  // limits share the code kErrPCurveCount with a bad count, so that code alone does not tell which
  // argument was wrong.
  const Case cases[] = {
      {"no p-curve", 0, nullptr, 0, nullptr, nullptr, nullptr, kErrPCurveCount},
      {"negative count", -1, good, 0, kFirst, kSecond, kFirst, kErrPCurveCount},
      {"null ids", 1, nullptr, 0, nullptr, nullptr, nullptr, kErrNotPCurve},
      {"second id a surface", 2, bad, 5, nullptr, nullptr, nullptr, kErrNotPCurve},
      {"null first limits", 1, good, 0, nullptr, kSecond, kFirst, kErrPCurveCount},
      {"null curve limits", 1, good, 0, kFirst, kSecond, nullptr, kErrPCurveCount},
      {"kind 5 without second limits", 2, good, 5, kFirst, nullptr, kFirst, kErrPCurveCount},
      {"kind 3 without second limits", 2, good, 3, kFirst, nullptr, kFirst, kErrPCurveCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Create<CEdgeCurve>(nullptr, c.count, c.ids, c.kind, 1, c.first, c.second, 0.0, c.curve, 0.0, 0), c.code);
    EXPECT_EQ(NextTag(), 116);
    EXPECT_EQ(part->FindEntity(116), nullptr);
    EXPECT_EQ(part->m_lastEdgeCurveId, 0);
    // -1 means that no edge curve owns the p-curve: a refused creation must not enter itself as
    // owner, because the first owner is kept.
    EXPECT_EQ(part->LookupPCurve(115), -1);
    EXPECT_TRUE(Flush().empty());
  }
  // The leading id is not checked; kind 0 needs no second limits.
  EXPECT_EQ(Create<CEdgeCurve>(nullptr, 1, good, 0, 1, kFirst, nullptr, 0.0, kFirst, 0.0, 99), 116);
}

TEST_F(PCurveCreation, POECChecks) {
  ASSERT_EQ(CreateLine(), 115);
  const int ids[1] = {115};
  ASSERT_EQ(Create<CEdgeCurve>(nullptr, 1, ids, 0, 1, kFirst, nullptr, 0.0, kFirst, 0.0, 0), 116);
  Discard();
  const int bad[2] = {115, 116};
  const double values[3] = {0, 0, 0};
  const unsigned spans[3] = {1, 1, 1};
  struct Case {
    const char* what;
    int edgeCurve, count;
    const int* ids;
    int valueCount;
    const double* parameters;
    const unsigned* spans;
    int code;
  };
  // A point needs one value for its edge curve and one for each p-curve, so with a single p-curve
  // the count must be 2 and a count of 1 is refused.
  const Case cases[] = {
      {"a line is not an edge curve", 115, 0, nullptr, 0, nullptr, nullptr, kErrNotEdgeCurve},
      {"no p-curve", 116, 0, nullptr, 0, nullptr, nullptr, kErrPCurveCount},
      {"null ids", 116, 1, nullptr, 0, nullptr, nullptr, kErrNotPCurve},
      {"an edge curve among the p-curves", 116, 2, bad, 0, nullptr, nullptr, kErrNotPCurve},
      {"value count 1 for one p-curve", 116, 1, ids, 1, values, spans, kErrPOECValueCount},
      {"null parameters", 116, 1, ids, 2, nullptr, spans, kErrPOECValueCount},
      {"null spans", 116, 1, ids, 2, values, nullptr, kErrPOECValueCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Create<CPOEC>(nullptr, c.edgeCurve, c.count, c.ids, c.valueCount, c.parameters, c.spans), c.code);
    EXPECT_EQ(NextTag(), 117);
    EXPECT_EQ(part->FindEntity(117), nullptr);
    EXPECT_EQ(part->m_lastPointOnEdgeCurveId, 0);
    // Still the edge curve made at the start; a refused point leaves it in place.
    EXPECT_EQ(part->m_lastEdgeCurveOrPointId, 116);
    EXPECT_TRUE(Flush().empty());
  }
  EXPECT_EQ(Create<CPOEC>(nullptr, 116, 1, ids, 2, values, spans), 117);
}

// Patch numbers are truncated toward zero; NaN and out-of-range values are clamped.
TEST_F(PCurveCreation, ArcPatchNumbersStayDefined) {
  // A B-spline support is needed, because on the plane at kSurface the patch numbers would not be
  // written at release 12.
  part->RegisterEntity(kSurface + 1, new StandInSurface(kTypeBSplineSurface));
  // From index 11 the patches follow the centre on a B-spline support; at 12 each is 0x10 and a u32.
  ASSERT_EQ(Create<CEdgeArc>(nullptr, kSurface + 1, K7RLimit{0, 0}, K7RLimit{std::nan(""), 1e300}, 1.0,
                             K7RLimit{0, 1}, 1.0),
            115);
  const Bytes written = Flush();
  // Header 12 bytes, reference 5, centre 16, then the two patches.
  ASSERT_GE(written.size(), 43u);
  // Converting NaN or 1e300 to int with a plain cast is undefined in C++, so the values have to be
  // caught first: NaN gives 0 and 1e300 the largest 32-bit int. The ten bytes after 12 + 5 + 16 =
  // 33 are the two patch numbers.
  EXPECT_EQ(Hex(Bytes(written.begin() + 33, written.begin() + 43)), Hex(RecordBytes().Fixed(0).Fixed(0x7FFFFFFF)));
}

// ---------------------------------------------------------------------------
// Parameter location.

TEST(PCurveLocate, OnAKnotList) {
  struct Case {
    std::vector<double> knots;
    double t;
    unsigned span;
    double local;
  };
  // Spans count from 1. A parameter on an inner knot belongs to the span that starts there, past
  // repeated knots: 1.0 in (0, 1, 1, 3) gives span 3. The last knot stays in the last span, values
  // outside the list are moved to the nearer end, and a list with fewer than two knots gives span
  // 1, local 0.
  const Case cases[] = {
      {{0, 1, 2}, 0.5, 1, 0.5}, {{0, 1, 2}, 1.5, 2, 0.5}, {{0, 1, 2}, 5.0, 2, 1.0}, {{0, 1, 2}, -1.0, 1, 0.0},
      {{0, 1, 2}, 1.0, 2, 0.0}, {{0, 1, 2}, 2.0, 2, 1.0}, {{0, 1, 1, 3}, 1.0, 3, 0.0}, {{3.0}, 1.0, 1, 0.0},
      {{}, 1.0, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t << ", " << c.knots.size() << " knots");
    // A value no case expects, so the comparison also fails if local is left unset, as it might be
    // for an empty list.
    double local = -7.0;
    EXPECT_EQ(LocateKnotParameter(c.knots, c.t, local), c.span);
    EXPECT_DOUBLE_EQ(local, c.local);
  }
}

TEST_F(PCurveCreation, LocateAndEndSpansOfTheCurves) {
  const double k[3] = {0, 1, 2};
  // For the NURBS at degree 1 these multiplicities ask for 5 - 1 - 1 = 3 control points.
  const int m[3] = {2, 1, 2};
  const K7RLimit points[3] = {};
  CEdgeSpline* spline = nullptr;
  CEdgeNURBS* nurbs = nullptr;
  ASSERT_GT(Create(&spline, kSurface, 1, 3, k, m, 0, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_GT(Create(&nurbs, kSurface, 1, 3, k, m, 3, points, nullptr, K7RLimit{0, 2}), 0);
  double local = -1;
  EXPECT_EQ(spline->LocateParameter(1.5, local), 2u);
  EXPECT_DOUBLE_EQ(local, 0.5);
  EXPECT_EQ(nurbs->LocateParameter(0.5, local), 1u);
  EXPECT_DOUBLE_EQ(local, 0.5);
  unsigned span = 0;
  // The start is span 1 at local 0 and the end is the last span at its full width: 2 - 1 = 1.0.
  // The NURBS gives the same spans as the spline, its limits 0 and 2 being the end knots.
  for (bool atEnd : {false, true}) {
    EXPECT_EQ(spline->GetEndSpan(atEnd, local, span), 0);
    EXPECT_EQ(span, atEnd ? 2u : 1u);
    EXPECT_DOUBLE_EQ(local, atEnd ? 1.0 : 0.0);
    EXPECT_EQ(nurbs->GetEndSpan(atEnd, local, span), 0);
    EXPECT_EQ(span, atEnd ? 2u : 1u);
    EXPECT_DOUBLE_EQ(local, atEnd ? 1.0 : 0.0);
  }
  // Once written without the keep-data flag, nothing is left to read: span 1, local 0.
  Discard();
  ASSERT_FALSE(spline->HasData());
  EXPECT_EQ(spline->LocateParameter(1.5, local), 1u);
  EXPECT_DOUBLE_EQ(local, 0.0);
  // The call still reports success with the data gone, so its return value does not tell whether
  // the curve could be read.
  EXPECT_EQ(nurbs->GetEndSpan(true, local, span), 0);
  EXPECT_EQ(span, 1u);
}

// ---------------------------------------------------------------------------
// What edge curves and points record in the part.

class EdgeCurvePart : public PCurveTest {
protected:
  void SetUp() override {
    PCurveTest::SetUp();
    MakePart(13);
    ASSERT_EQ(CreateLine(), 115);
    ASSERT_EQ(CreateLine(), 116);
    ASSERT_EQ(CreateLine(), 117);
  }
};

TEST_F(EdgeCurvePart, GetPCurvesGivesCopies) {
  const int two[2] = {115, 116};
  // Unlike kFirst and kSecond, so the test can tell that the first array returned holds the limits
  // of the curve itself and not those on its first p-curve.
  const double curveLimits[2] = {7.0, 8.0};
  CEdgeCurve* single = nullptr;
  CEdgeCurve* pair = nullptr;
  CEdgeCurve* plane = nullptr;
  ASSERT_EQ(Create(&single, 1, two, 0, 1, kFirst, nullptr, 0.0, curveLimits, 0.0, 0), 118);
  ASSERT_EQ(Create(&pair, 2, two, 5, 1, kFirst, kSecond, 0.0, curveLimits, 0.0, 0), 119);
  ASSERT_EQ(Create(&plane, 2, two, 3, 2, kFirst, kSecond, 0.0, curveLimits, 0.0, 60), 120);
  struct Case {
    const char* what;
    CEdgeCurve* curve;
    std::vector<int> ids;
    bool second;
  };
  // Second limits come back for kind 5 alone. Kind 3 was created with them too but returns null,
  // and its list of ids starts with the leading id.
  const Case cases[] = {{"kind 0", single, {115}, false},
                        {"kind 5", pair, {115, 116}, true},
                        {"kind 3 with its leading id", plane, {60, 115, 116}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second round reads again after the first has overwritten its arrays; it would meet -9 if
    // they were the curve's own storage.
    for (int round = 0; round < 2; ++round) {
      int count = -1;
      int* ids = nullptr;
      double* first = nullptr;
      double* second = nullptr;
      EXPECT_EQ(c.curve->GetPCurves(count, ids, first, second), 0);
      ASSERT_EQ(count, static_cast<int>(c.ids.size()));
      EXPECT_EQ(std::vector<int>(ids, ids + count), c.ids);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first[0], 7.0);
      EXPECT_EQ(first[1], 8.0);
      EXPECT_EQ(second != nullptr, c.second);
      if (second != nullptr) {
        EXPECT_EQ(second[0], 0.0);
        EXPECT_EQ(second[1], 5.0);
      }
      // The caller's copies are its own: spoiling them changes nothing stored.
      ids[0] = -9;
      first[0] = -9;
      // GetPCurves hands the arrays over to the caller, who frees them with delete[]; for the null
      // second array that does nothing.
      delete[] ids;
      delete[] first;
      delete[] second;
    }
  }
}

TEST_F(EdgeCurvePart, RecordsOwnersListsAndLastIds) {
  const int first[1] = {115};
  const int both[2] = {115, 116};
  ASSERT_EQ(Create<CEdgeCurve>(nullptr, 1, first, 0, 1, kFirst, nullptr, 0.0, kFirst, 0.0, 0), 118);
  EXPECT_EQ(part->m_lastEdgeCurveId, 118);
  EXPECT_EQ(part->m_lastEdgeCurveOrPointId, 118);
  // 115 appears again after 118 has taken it, and 117 comes in as leading id, which sets up both
  // ownership checks below.
  ASSERT_EQ(Create<CEdgeCurve>(nullptr, 2, both, 3, 2, kFirst, kSecond, 0.0, kFirst, 0.0, 117), 119);
  EXPECT_EQ(part->m_lastEdgeCurveId, 119);
  // An id keeps its first edge curve; the leading id is entered like the others.
  EXPECT_EQ(part->LookupPCurve(115), 118);
  EXPECT_EQ(part->LookupPCurve(116), 119);
  EXPECT_EQ(part->LookupPCurve(117), 119);
  EXPECT_EQ(part->GetEdgeCurvePCurves(118), std::vector<int>({115}));
  // The leading id stands first, ahead of the p-curves in the order they were given.
  EXPECT_EQ(part->GetEdgeCurvePCurves(119), std::vector<int>({117, 115, 116}));

  const double values[2] = {0, 0};
  const unsigned spans[2] = {1, 1};
  ASSERT_EQ(Create<CPOEC>(nullptr, 118, 1, first, 2, values, spans), 120);
  EXPECT_EQ(part->m_lastEdgeCurveOrPointId, 120);
  EXPECT_EQ(part->m_lastPointOnEdgeCurveId, 120);
  // A point moves the shared last id and its own, but leaves the last edge curve id alone.
  EXPECT_EQ(part->m_lastEdgeCurveId, 119);
}

// P-curves do not count in the shell builder's roll-back counters; edge curves
// and points do, one tag and one object each.
TEST_F(EdgeCurvePart, RollBackCounters) {
  EXPECT_EQ(part->m_buildStartTagCount, 0);
  EXPECT_EQ(part->m_buildStartObjectCount, 0);
  // The three lines do count as objects, 99 + 3 = 102, although the roll-back counters stay at
  // zero.
  EXPECT_EQ(ObjectCount(), 102);
  const int first[1] = {115};
  ASSERT_EQ(Create<CEdgeCurve>(nullptr, 1, first, 0, 1, kFirst, nullptr, 0.0, kFirst, 0.0, 0), 118);
  const double values[2] = {0, 0};
  const unsigned spans[2] = {1, 1};
  ASSERT_EQ(Create<CPOEC>(nullptr, 118, 1, first, 2, values, spans), 119);
  EXPECT_EQ(part->m_buildStartTagCount, 2);
  EXPECT_EQ(part->m_buildStartObjectCount, 2);
  EXPECT_EQ(ObjectCount(), 104);
  // Five objects have been created since 115: three lines, the edge curve and the point.
  EXPECT_EQ(NextTag(), 120);
}

// Lines, edge curves and points wait for their write without a record block:
// each counts one object to write. The write ahead of the flush takes them (the
// roll-back counts rest on it), writes what their record lengths say, and the
// flush then writes nothing more and frees their data.
TEST_F(EdgeCurvePart, WaitForTheirWriteWithoutARecordBlock) {
  const int first[1] = {115};
  const double values[2] = {0, 0};
  const unsigned spans[2] = {1, 1};
  CEdgeCurve* curve = nullptr;
  CPOEC* point = nullptr;
  ASSERT_EQ(Create(&curve, 1, first, 0, 1, kFirst, nullptr, 0.0, kFirst, 0.0, 0), 118);
  ASSERT_EQ(Create(&point, 118, 1, first, 2, values, spans), 119);
  std::vector<CBRepEntity*> entities;
  int length = 0;
  for (int id = 115; id <= 119; ++id) {
    auto* entity = dynamic_cast<CBRepEntity*>(part->FindEntity(id));
    ASSERT_NE(entity, nullptr) << id;
    EXPECT_EQ(entity->ObjectsToWrite(), 1u) << id;
    EXPECT_TRUE(entity->RecordHeaders().empty()) << id;
    EXPECT_TRUE(entity->EncodedValues().empty()) << id;
    // Taken before anything is written; the sum of 198 for the lines, 36 for the edge curve and 45
    // for the point, 279 in all, must match the growth of the stream.
    length += entity->m_recordLength;
    entities.push_back(entity);
  }
  // 12-byte headers; bodies: line 54; edge curve count, reference, kind and
  // end bytes, limits: 24; point count, two references, a zero byte, the edge
  // curve's parameter and span, the line's parameter: 33.
  EXPECT_EQ(length, 3 * (12 + 54) + (12 + 24) + (12 + 33));

  // The stream may already hold bytes, so the growth is measured and not the total size.
  const std::size_t before = test::StreamBytes(part->m_geometryStream).size();
  // The result is the number of objects written, here the three lines, the edge curve and the
  // point.
  EXPECT_EQ(WriteBuiltTopologyAhead(*part, 1000), 5);
  EXPECT_EQ(test::StreamBytes(part->m_geometryStream).size() - before, static_cast<std::size_t>(length));
  for (const CBRepEntity* entity : entities) {
    EXPECT_EQ(entity->ObjectsToWrite(), 0u);
    // Written ahead, the entities keep their data until the flush.
    EXPECT_TRUE(entity->HasData());
  }
  // The flush adds nothing to what stood before and what went ahead.
  EXPECT_EQ(Flush().size(), before + static_cast<std::size_t>(length));
  // Freeing is left to the flush even for entities whose records went out earlier.
  for (const CBRepEntity* entity : entities) EXPECT_FALSE(entity->HasData());
}

// P-curves keep their data after writing while the keep-data flag is set; edge
// curves and points always free theirs.
TEST_F(EdgeCurvePart, KeepDataFlag) {
  const int ids[1] = {115};
  const double values[2] = {0, 0};
  const unsigned spans[2] = {1, 1};
  CEdgeCurve* curve = nullptr;
  CPOEC* point = nullptr;
  CEdgeArc* arc = nullptr;
  CEdgeSpline* spline = nullptr;
  CEdgeNURBS* nurbs = nullptr;
  ASSERT_EQ(Create(&curve, 1, ids, 0, 1, kFirst, nullptr, 0.0, kFirst, 0.0, 0), 118);
  ASSERT_EQ(Create(&point, 118, 1, ids, 2, values, spans), 119);
  ASSERT_GT(CreateArc(&arc), 0);
  ASSERT_GT(CreateSpline(&spline), 0);
  ASSERT_GT(CreateNurbs(true, &nurbs), 0);
  auto* line = dynamic_cast<CEdgeLine*>(part->FindEntity(115));
  ASSERT_NE(line, nullptr);

  // The flag has to be set before the flush, since that is when the data would be freed.
  part->m_keepEdgeData = 1;
  EXPECT_FALSE(Flush().empty());
  // The list type is spelled out because the four pointers have different classes and no common
  // type could be deduced.
  for (const CBRepEntity* kept : std::initializer_list<const CBRepEntity*>{line, arc, spline, nurbs})
    EXPECT_TRUE(kept->HasData());
  EXPECT_FALSE(curve->HasData());
  EXPECT_FALSE(point->HasData());
  // The kept spline still locates parameters.
  double local = 0;
  // 1.5 lies between the knots 1 and 2, so span 2 is right; with its knots freed the spline would
  // answer span 1.
  EXPECT_EQ(spline->LocateParameter(1.5, local), 2u);

  // Without the flag a later p-curve frees its data once written.
  part->m_keepEdgeData = 0;
  // A new line is needed, because the earlier p-curves were written while the flag was set.
  CEdgeLine* later = nullptr;
  ASSERT_GT(CreateLine(&later), 0);
  EXPECT_TRUE(later->HasData());
  Discard();
  EXPECT_FALSE(later->HasData());
}

}  // namespace
