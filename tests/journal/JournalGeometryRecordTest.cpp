// Journal records of the wireframe and surface creations, read back from the
// journal file.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;
using test::Vals;

// Runs the journal's geometry writers with fixed arguments and compares the whole journal text
// with an expected record. Four tests fill a table of cases, where a case pairs one call with the
// type, id and texts its record should hold, and a shared helper runs the table. The last two
// tests work on a journal directly, because they need two records in one file or a changed process
// locale. Numbers are expected with sixteen decimals, so the tables also pin down which arguments
// are converted on the way to the record and which are written as passed.
struct RecordCase {
  // Printed when the comparison fails, since the cases of one table share a single assertion line.
  const char* label;
  // Makes the one call under test on the document it is handed. Some cases capture locals of the
  // test by reference, which holds because the table is run before the test returns.
  std::function<void(CCatiaV5File*)> write;
  const char* type;
  // Must equal the id passed inside the call; negative ids such as -1 and -5201 are expected in
  // the record unchanged.
  int eid;
  // The name element that precedes the body, or an empty string for a record without one, as in
  // the B-spline surface case.
  std::string extra;
  std::string body;
};

// Compares the full set of records, so a call that wrote nothing or wrote twice would fail as
// well. A mismatch does not stop the loop, and the remaining cases still run.
void ExpectRecords(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    // Created inside the loop so that numbering starts again: this is why the expected record
    // number can be the constant 1.
    JournalFile journal;
    c.write(journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, c.type, c.eid, c.extra, c.body)) << c.label;
  }
}

const K7RVector kX{1, 0, 0};
const K7RVector kY{0, 1, 0};
const K7RVector kZ{0, 0, 1};
// The three coordinates differ from one another, so a swapped or repeated coordinate shows up in
// the text.
const K7RVector kP{1, 2, 3};
// The three axes as the cone and torus records write them. The sphere case cannot use this text,
// because its axes are scaled by the radius.
const std::string kXs = "<x>" + Vals({1, 0, 0}) + "</x><y>" + Vals({0, 1, 0}) + "</y><z>" + Vals({0, 0, 1}) + "</z>";

}  // namespace

// Covers the name rules along with points, lines, composite curves and axis systems. A null name
// becomes "Default", an empty name stays an empty element, and markup is escaped, so "a<b&c" is
// written as "a&lt;b&amp;c". A line flagged as infinite writes its second vector as a direction
// and adds the line type; without the flag the same argument is an end point and the type passed
// is left out.
TEST(JournalGeometryRecordTest, PointsLinesAndNames) {
  ExpectRecords({
      {"point", [](CCatiaV5File* d) { CLogFile::Point3D(kP, "P1", 5, d); }, "CK7RPoint3D", 5, "<EN>P1</EN>",
       "<Coord>" + Vals({1, 2, 3}) + "</Coord>"},
      {"null name", [](CCatiaV5File* d) { CLogFile::Point3D(K7RVector{1.5, -2, 0}, nullptr, -1, d); },
       "CK7RPoint3D", -1, "<EN>Default</EN>",
       "<Coord>1.5000000000000000,-2.0000000000000000,0.0000000000000000</Coord>"},
      {"empty name", [](CCatiaV5File* d) { CLogFile::Point3D(kP, "", 5, d); }, "CK7RPoint3D", 5, "<EN></EN>",
       "<Coord>" + Vals({1, 2, 3}) + "</Coord>"},
      {"markup in a name", [](CCatiaV5File* d) { CLogFile::Point3D(kP, "a<b&c", 5, d); }, "CK7RPoint3D", 5,
       "<EN>a&lt;b&amp;c</EN>", "<Coord>" + Vals({1, 2, 3}) + "</Coord>"},
      {"two-point line",
       [](CCatiaV5File* d) { CLogFile::Line3D(kP, K7RVector{4, 5, 6}, "L", 7, d, false, K7R_INFINITELINE_ONEDIRECTION); },
       "CK7RLine3D", 7, "<EN>L</EN>", "<StPt>" + Vals({1, 2, 3}) + "</StPt><EdPt>" + Vals({4, 5, 6}) + "</EdPt>"},
      {"infinite both ways",
       [](CCatiaV5File* d) { CLogFile::Line3D(kP, kZ, nullptr, 7, d, true, K7R_INFINITELINE_BOTHDIRECTION); },
       "CK7RLine3D", 7, "<EN>Default</EN>",
       "<StPt>" + Vals({1, 2, 3}) + "</StPt><Dir>" + Vals({0, 0, 1}) +
           "</Dir><K7R_InfiniteLineType>K7R_INFINITELINE_BOTHDIRECTION</K7R_InfiniteLineType>"},
      {"infinite one way",
       [](CCatiaV5File* d) {
         // The cast feeds the writer the raw value 3, which is expected to come out as the
         // one-direction text.
         CLogFile::Line3D(kP, kZ, nullptr, -1, d, true, static_cast<K7R_InfiniteLineType>(3));
       },
       "CK7RLine3D", -1, "<EN>Default</EN>",
       "<StPt>" + Vals({1, 2, 3}) + "</StPt><Dir>" + Vals({0, 0, 1}) +
           "</Dir><K7R_InfiniteLineType>K7R_INFINITELINE_ONEDIRECTION</K7R_InfiniteLineType>"},
      {"composite curve", [](CCatiaV5File* d) { CLogFile::CompositeCurve3D("CC", true, 9, d); },
       "CK7RCompositeCurve", 9, "<EN>CC</EN>", "<IsClosed>1</IsClosed>"},
      {"open composite curve", [](CCatiaV5File* d) { CLogFile::CompositeCurve3D(nullptr, false, 9, d); },
       "CK7RCompositeCurve", 9, "<EN>Default</EN>", "<IsClosed>0</IsClosed>"},
      {"axis system refused", [](CCatiaV5File* d) { CLogFile::AxisSystem(kP, kX, K7RVector{2e-5, 1, 0}, kZ, "A", -5201, d); },
       "CK7RAxisSystem", -5201, "<EN>A</EN>",
       "<Or>" + Vals({1, 2, 3}) + "</Or><XDir>" + Vals({1, 0, 0}) +
           "</XDir><YDir>0.0000200000000000,1.0000000000000000,0.0000000000000000</YDir><ZDir>" + Vals({0, 0, 1}) +
           "</ZDir>"},
  });
}

// Circle angles arrive in degrees and are recorded as radians times the radius. With radius 2, 90
// degrees is 1.5708 rad and gives 3.1416; with radius 1, 180 and 270 degrees give 3.1416 and
// 4.7124. The ellipse's 0.5 and 1.5 are written without conversion.
TEST(JournalGeometryRecordTest, CurvesWithDerivedAngles) {
  // Origin, then u and v direction; the circle record takes its u and v elements from here.
  const K7RPlane plane{kP, kX, kY};
  ExpectRecords({
      {"quarter circle of radius 2",
       [&](CCatiaV5File* d) { CLogFile::Circle3D(kP, plane, 2.0, 0.0, 90.0, "C", 11, d); }, "CK7RCircle3D", 11,
       "<EN>C</EN>",
       "<Cent>" + Vals({1, 2, 3}) + "</Cent><u>" + Vals({1, 0, 0}) + "</u><v>" + Vals({0, 1, 0}) +
           "</v><Rad>2.0000000000000000</Rad><StAn>0.0000000000000000</StAn><EdAn>3.1415926535897931</EdAn>"},
      {"half circle of radius 1 from 180 degrees",
       [&](CCatiaV5File* d) { CLogFile::Circle3D(kP, plane, 1.0, 180.0, 270.0, nullptr, -1, d); }, "CK7RCircle3D",
       -1, "<EN>Default</EN>",
       "<Cent>" + Vals({1, 2, 3}) + "</Cent><u>" + Vals({1, 0, 0}) + "</u><v>" + Vals({0, 1, 0}) +
           "</v><Rad>1.0000000000000000</Rad><StAn>3.1415926535897931</StAn><EdAn>4.7123889803846897</EdAn>"},
      {"ellipse as passed",
       [](CCatiaV5File* d) { CLogFile::Ellipse3D(kP, kX, kY, 4.0, 2.0, 0.5, 1.5, "E", 12, d); }, "CK7REllipse3D",
       12, "<EN>E</EN>",
       "<Cent>" + Vals({1, 2, 3}) + "</Cent><u>" + Vals({1, 0, 0}) + "</u><v>" + Vals({0, 1, 0}) +
           "</v><MajorRad>4.0000000000000000</MajorRad><MinorRad>2.0000000000000000</MinorRad>"
           "<StAn>0.5000000000000000</StAn><EdAn>1.5000000000000000</EdAn>"},
  });
}

// The arrays are passed as bare pointers with separate counts, so a count must not exceed the
// length of the array it belongs to.
TEST(JournalGeometryRecordTest, SplineCurvesListTheirKnotsPointsAndWeights) {
  const double knots[] = {0, 1, 2, 3};
  // The multiplicities add up to 8, which is the 5 control points plus the degree 2 plus 1, so the
  // curve cases describe a consistent spline.
  const int mults[] = {3, 1, 1, 3};
  const K7RVector points[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0.5}};
  // One weight for each control point. Passing null in its place makes the curve non-rational: the
  // record then says 0 and has no weight element.
  const double weights[] = {1, 0.5, 1, 0.5, 1};
  // Shared by the rational and non-rational curve, which differ only in what follows the points.
  // The coordinates form one flat list: Vals supplies the first fourteen, and the last one, 0.5,
  // is spelled out.
  const std::string head = "<Deg>2</Deg><nKn>4</nKn><Kn>" + Vals({0, 1, 2, 3}) +
                           "</Kn><Mult>3,1,1,3</Mult><nCtPt>5</nCtPt><CtPt>" +
                           Vals({0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 0, 4, 0}) + ",0.5000000000000000</CtPt>";
  // The refused curve passes null arrays with counts 0 and -2. Its counts are still recorded as
  // given, while the knot, multiplicity and point elements stay empty.
  ExpectRecords({
      {"rational", [&](CCatiaV5File* d) { CLogFile::BSpline(2, 4, knots, mults, 5, points, weights, "S", 20, d); },
       "CK7RBSpline3D", 20, "<EN>S</EN>",
       head + "<Rat>1</Rat><Wght>1.0000000000000000,0.5000000000000000,1.0000000000000000,0.5000000000000000,"
              "1.0000000000000000</Wght>"},
      {"non-rational", [&](CCatiaV5File* d) { CLogFile::BSpline(2, 4, knots, mults, 5, points, nullptr, "S", 20, d); },
       "CK7RBSpline3D", 20, "<EN>S</EN>", head + "<Rat>0</Rat>"},
      {"refused without data",
       [](CCatiaV5File* d) { CLogFile::BSpline(3, 0, nullptr, nullptr, -2, nullptr, nullptr, nullptr, -1, d); },
       "CK7RBSpline3D", -1, "<EN>Default</EN>",
       "<Deg>3</Deg><nKn>0</nKn><Kn></Kn><Mult></Mult><nCtPt>-2</nCtPt><CtPt></CtPt><Rat>0</Rat>"},
      {"surface", [&](CCatiaV5File* d) {
         // The V direction reuses the same arrays: two knots give 0 and 1, and "mults + 2" starts
         // at the third entry, giving 1 and 3. The point count of 2 also limits the lists, so two
         // of the five points and the weights 1 and 0.5 are recorded.
         CLogFile::BSplineSurf(2, 4, knots, mults, 1, 2, knots, mults + 2, 2, points, weights, 21, d);
       },
       "CK7RBSplineSurface", 21, "",
       "<UDir><Deg>2</Deg><nKn>4</nKn><Kn>" + Vals({0, 1, 2, 3}) + "</Kn><Mult>3,1,1,3</Mult></UDir>"
       "<VDir><Deg>1</Deg><nKn>2</nKn><Kn>" + Vals({0, 1}) + "</Kn><Mult>1,3</Mult></VDir>"
       "<nCtPt>2</nCtPt><CtPt>" + Vals({0, 0, 0, 1, 0, 0}) + "</CtPt><Rat>1</Rat><Wght>1.0000000000000000,"
       "0.5000000000000000</Wght>"},
  });
}

TEST(JournalGeometryRecordTest, AnalyticSurfaces) {
  // Used for both the u and the v range of the planar surface, and recorded as a lower and upper
  // pair.
  const K7RLimit limits{-1000000.0, 1000000.0};
  const K7RPlane plane{kP, kX, kY};
  // The cylinder nests its plane in one element of its own, whereas the planar surface lists
  // origin and directions directly under other element names.
  const std::string pln = "<PLN><Org>" + Vals({1, 2, 3}) + "</Org><u>" + Vals({1, 0, 0}) + "</u><v>" +
                          Vals({0, 1, 0}) + "</v></PLN>";
  ExpectRecords({
      {"planar surface of a handle",
       [&](CCatiaV5File* d) { CLogFile::PlanarSurface(kP, kX, kY, 1.0, 1.0, limits, limits, true, "PL", 30, d); },
       "CK7RPlanarSurface", 30, "<EN>PL</EN>",
       "<Org>" + Vals({1, 2, 3}) + "</Org><uvec>" + Vals({1, 0, 0}) + "</uvec><vvec>" + Vals({0, 1, 0}) +
           "</vvec><usl>1.0000000000000000</usl><vsl>1.0000000000000000</vsl>"
           "<umx>-1000000.0000000000000000,1000000.0000000000000000</umx>"
           "<vmx>-1000000.0000000000000000,1000000.0000000000000000</vmx><SA>1</SA>"},
      {"cylinder of radius 2",
       [&](CCatiaV5File* d) { CLogFile::CylindricalSurface(plane, 2.0, 0.5, 1.5, -1.0, 4.0, false, "CY", 31, d); },
       "CK7RCylindricalSurface", 31, "<EN>CY</EN>",
       pln + "<Rad>2.0000000000000000</Rad><StAn>1.0000000000000000</StAn><EdAn>3.0000000000000000</EdAn>"
             "<SA>0</SA><StLen>-1.0000000000000000</StLen><EdLen>4.0000000000000000</EdLen>"},
      {"cone with slant 0",
       [](CCatiaV5File* d) {
         // The fifth argument is the slant, recorded as a quarter turn minus its value: 0 gives
         // 1.5708 and, in the next case, 0.5 gives 1.0708. The radius 3 does not affect the angles
         // 0.25 and 0.75.
         CLogFile::ConicalSurface(kP, kX, kY, kZ, 0.0, 3.0, 0.25, 0.75, 1.0, 2.0, true, nullptr, -1, d);
       },
       "CK7RConicalSurface", -1, "<EN>Default</EN>",
       "<Org>" + Vals({1, 2, 3}) + "</Org>" + kXs +
           "<CnAn>1.5707963267948966</CnAn><Rad>3.0000000000000000</Rad><StAn>0.2500000000000000</StAn>"
           "<EdAn>0.7500000000000000</EdAn><StLen>1.0000000000000000</StLen><EdLen>2.0000000000000000</EdLen>"
           "<SA>1</SA>"},
      {"cone with slant 0.5",
       [](CCatiaV5File* d) { CLogFile::ConicalSurface(kP, kX, kY, kZ, 0.5, 3.0, 0, 1, 0, 1, false, "K", 32, d); },
       "CK7RConicalSurface", 32, "<EN>K</EN>",
       "<Org>" + Vals({1, 2, 3}) + "</Org>" + kXs +
           "<CnAn>1.0707963267948966</CnAn><Rad>3.0000000000000000</Rad><StAn>0.0000000000000000</StAn>"
           "<EdAn>1.0000000000000000</EdAn><StLen>0.0000000000000000</StLen><EdLen>1.0000000000000000</EdLen>"
           "<SA>0</SA>"},
      {"sphere of radius 10",
       [](CCatiaV5File* d) {
         // The axes go in as unit vectors and are recorded with the length of the radius, so
         // (1,0,0) becomes (10,0,0). The radius also has its own element.
         CLogFile::SphericalSurface(kP, kX, kY, kZ, 10.0, 0.0, 2.0, -1.0, 1.0, true, "SP", 33, d);
       },
       "CK7RSphericalSurface", 33, "<EN>SP</EN>",
       "<Cen>" + Vals({1, 2, 3}) + "</Cen><x>" + Vals({10, 0, 0}) + "</x><y>" + Vals({0, 10, 0}) + "</y><z>" +
           Vals({0, 0, 10}) +
           "</z><Rad>10.0000000000000000</Rad><SwAnSt>0.0000000000000000</SwAnSt><SwAnEd>2.0000000000000000"
           "</SwAnEd><StCrv>-1.0000000000000000</StCrv><EdCrv>1.0000000000000000</EdCrv><SA>1</SA>"},
      {"torus as passed",
       [](CCatiaV5File* d) {
         // Two flags are recorded here: the false before the name becomes the SA element 0, and
         // the true after it becomes the CorePart element 1.
         CLogFile::ToroidalSurface(kP, kX, kY, kZ, 5.0, 1.0, 0.0, 6.0, -3.0, 3.0, false, "T", true, 34, d);
       },
       "CK7RToroidalSurface", 34, "<EN>T</EN>",
       "<Org>" + Vals({1, 2, 3}) + "</Org>" + kXs +
           "<TR>5.0000000000000000</TR><GR>1.0000000000000000</GR><SwAnSt>0.0000000000000000</SwAnSt>"
           "<SwAnEd>6.0000000000000000</SwAnEd><GStAng>-3.0000000000000000</GStAng><GEdAng>3.0000000000000000"
           "</GEdAng><SA>0</SA><CorePart>1</CorePart>"},
  });
}

// Both calls write to one document, so the second record must carry number 2 and follow the first
// directly, with no text between them beyond what Record produces.
TEST(JournalGeometryRecordTest, RecordsAreNumberedInCallOrder) {
  JournalFile journal;
  CLogFile::Point3D(kP, nullptr, 1, journal.doc());
  CLogFile::CompositeCurve3D("C", false, 2, journal.doc());
  EXPECT_EQ(journal.Records(),
            Record(1, "CK7RPoint3D", 1, "<EN>Default</EN>", "<Coord>" + Vals({1, 2, 3}) + "</Coord>") +
                Record(2, "CK7RCompositeCurve", 2, "<EN>C</EN>", "<IsClosed>0</IsClosed>"));
}

// In a comma locale the C formatting functions would turn 1.5 into "1,5", and the comma already
// separates coordinates, so the point could no longer be read back unambiguously.
TEST(JournalGeometryRecordTest, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma, where one is installed.
  const char* chosen = nullptr;
  // Locale names are spelled differently from system to system, so each language is tried in two
  // forms.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // A successful call has already switched the whole process to that locale, while a failed one
    // changes nothing. The loop therefore stops at the first success.
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  // No locale was changed if this is reached with null, so the test can leave here without
  // restoring anything.
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma";
  // Opened after the switch, so the opening of the journal also runs under the comma locale.
  JournalFile journal;
  CLogFile::Point3D(K7RVector{1.5, 0, 0}, nullptr, 1, journal.doc());
  // Restored before the comparison, so that reading the file, reporting a failure and running
  // later tests happen in the "C" locale.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(journal.Records(), Record(1, "CK7RPoint3D", 1, "<EN>Default</EN>",
                                      "<Coord>1.5000000000000000,0.0000000000000000,0.0000000000000000</Coord>"));
}
