// Journal records of the topology creations, and the segment lookup of NURBS
// edge limits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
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

struct RecordCase {
  const char* label;
  std::function<void(CCatiaV5File*)> write;
  const char* type;
  int eid;
  std::string extra;
  std::string body;
};

void ExpectRecords(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    JournalFile journal;
    c.write(journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, c.type, c.eid, c.extra, c.body)) << c.label;
  }
}

const double kKnots[] = {0, 1, 2, 3};
const int kMults[] = {3, 1, 1, 3};

}  // namespace

TEST(JournalTopologyRecordTest, SegmentAndLocalParameterOfAGlobalParameter) {
  struct Case {
    double t;
    int segment;
    double local;
  };
  const Case cases[] = {{0.5, 1, 0.5}, {1.0, 2, 0.0}, {2.75, 3, 0.75}, {3.0, 3, 1.0},
                        {5.0, 3, 1.0}, {-1.0, 1, 0.0}, {0.0, 1, 0.0}};
  for (const Case& c : cases) {
    double local = -7.0;
    EXPECT_EQ(CLogFile::tmpGetSegmentAndParamFromGlobalParam(c.t, &local, 4, kKnots), c.segment) << c.t;
    EXPECT_EQ(local, c.local) << c.t;
  }
  // Fewer than two knots hold no segment: segment 1 at local 0, nothing read
  // outside the array.
  const double one[] = {2.0};
  for (int count : {1, 0, -3}) {
    double local = -7.0;
    EXPECT_EQ(CLogFile::tmpGetSegmentAndParamFromGlobalParam(2.5, &local, count, one), 1) << count;
    EXPECT_EQ(local, 0.0) << count;
  }
  double local = -7.0;
  EXPECT_EQ(CLogFile::tmpGetSegmentAndParamFromGlobalParam(2.5, &local, 4, nullptr), 1);
  EXPECT_EQ(local, 0.0);
  EXPECT_EQ(CLogFile::tmpGetSegmentAndParamFromGlobalParam(2.5, nullptr, 4, kKnots), 3);
  // Segment numbers past 32767 are kept whole.
  std::vector<double> many(40001);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i);
  EXPECT_EQ(CLogFile::tmpGetSegmentAndParamFromGlobalParam(39999.5, &local, 40001, many.data()), 40000);
  EXPECT_EQ(local, 0.5);
}

TEST(JournalTopologyRecordTest, PCurveRecords) {
  const K7RLimit points[] = {{0, 0}, {1, 0.5}, {2, 1}};
  const double weights[] = {1, 0.5, 1};
  const double u[] = {0, 1};
  const double v[] = {2, 3};
  const double tu[] = {1, 1};
  const double tv[] = {0, -1};
  const std::string nurbsHead = "<Surf>3</Surf><Deg>2</Deg><nKn>4</nKn><Kn>" + Vals({0, 1, 2, 3}) +
                                "</Kn><Mults>3,1,1,3</Mults><nCtPt>3</nCtPt><CtPt>0.0000000000000000,"
                                "0.0000000000000000,1.0000000000000000,0.5000000000000000,2.0000000000000000,"
                                "1.0000000000000000</CtPt>";
  ExpectRecords({
      {"line", [](CCatiaV5File* d) { CLogFile::EdgeLine(7, {0.5, 0}, {1, 0}, {0, 10}, 1.0, 12, d); },
       "CK7REdgeLine", 12, "",
       "<Surf>7</Surf><Org>0.5000000000000000,0.0000000000000000</Org><Dir>" + Vals({1, 0}) + "</Dir><Dist>" +
           Vals({0, 10}) + "</Dist><Scl>1.0000000000000000</Scl>"},
      {"arc of radius 2", [](CCatiaV5File* d) { CLogFile::EdgeArc(7, {0.5, 0.25}, {1, 2}, 2.0, {0.5, 1.0}, 0.001, 13, d); },
       "CK7REdgeArc", 13, "",
       "<Surf>7</Surf><Cent>0.5000000000000000,0.2500000000000000</Cent><UV>" + Vals({1, 2}) +
           "</UV><Rad>2.0000000000000000</Rad><Ang>" + Vals({1, 2}) + "</Ang><Scl>0.0010000000000000</Scl>"},
      {"spline", [&](CCatiaV5File* d) { CLogFile::EdgeSpline(7, 3, 2, kKnots, kMults + 2, 2, u, v, tu, tv, 14, d); },
       "CK7REdgeSpline", 14, "",
       "<Surf>7</Surf><Deg>3</Deg><nKn>2</nKn><Kn>" + Vals({0, 1}) + "</Kn><Mults>1,3</Mults><nCtPt>2</nCtPt>"
       "<Pt_U>" + Vals({0, 1}) + "</Pt_U><Pt_V>" + Vals({2, 3}) + "</Pt_V><Tan_U>" + Vals({1, 1}) +
           "</Tan_U><Tan_V>" + Vals({0, -1}) + "</Tan_V>"},
      {"spline refused without data",
       [](CCatiaV5File* d) { CLogFile::EdgeSpline(7, 3, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, -1, d); },
       "CK7REdgeSpline", -1, "",
       "<Surf>7</Surf><Deg>3</Deg><nKn>0</nKn><Kn></Kn><Mults></Mults><nCtPt>0</nCtPt><Pt_U></Pt_U><Pt_V></Pt_V>"
       "<Tan_U></Tan_U><Tan_V></Tan_V>"},
      {"rational NURBS",
       [&](CCatiaV5File* d) { CLogFile::EdgeNURBS(3, 2, 4, kKnots, kMults, 3, points, weights, {0.5, 2.75}, 15, d); },
       "CK7REdgeNURBS", 15, "",
       nurbsHead + "<Rat>1</Rat><Wght>1.0000000000000000,0.5000000000000000,1.0000000000000000</Wght>"
                   "<limSeg>1.0000000000000000,3.0000000000000000</limSeg>"
                   "<lmts>0.5000000000000000,0.7500000000000000</lmts>"},
      {"NURBS without weights",
       [&](CCatiaV5File* d) { CLogFile::EdgeNURBS(3, 2, 4, kKnots, kMults, 3, points, nullptr, {1.0, 5.0}, 15, d); },
       "CK7REdgeNURBS", 15, "",
       nurbsHead + "<Rat>0</Rat><limSeg>2.0000000000000000,3.0000000000000000</limSeg>"
                   "<lmts>0.0000000000000000,1.0000000000000000</lmts>"},
      {"NURBS of one knot",
       [&](CCatiaV5File* d) { CLogFile::EdgeNURBS(3, 2, 1, kKnots, kMults, 0, nullptr, nullptr, {1.0, 5.0}, -5013, d); },
       "CK7REdgeNURBS", -5013, "",
       "<Surf>3</Surf><Deg>2</Deg><nKn>1</nKn><Kn>0.0000000000000000</Kn><Mults>3</Mults><nCtPt>0</nCtPt>"
       "<CtPt></CtPt><Rat>0</Rat><limSeg>1.0000000000000000,1.0000000000000000</limSeg>"
       "<lmts>0.0000000000000000,0.0000000000000000</lmts>"},
  });
}

TEST(JournalTopologyRecordTest, EdgeCurvesAndPoints) {
  const int ids[] = {4, 5, 6};
  const std::string tail = "<CL1>" + Vals({0, 1}) + "</CL1><CL2>0.5000000000000000,2.0000000000000000</CL2>"
                           "<Gap>0.0010000000000000</Gap><Tol>0.0001000000000000</Tol>";
  ExpectRecords({
      {"three p-curves", [&](CCatiaV5File* d) { CLogFile::EdgeCurve(3, ids, {0, 1}, {0.5, 2}, 0.001, 0.0001, 20, d, -1); },
       "CK7REdgeCurve", 20, "", "<nP>3</nP><PC>4,5,6</PC>" + tail},
      {"leading p-curve", [&](CCatiaV5File* d) { CLogFile::EdgeCurve(3, ids, {0, 1}, {0.5, 2}, 0.001, 0.0001, 20, d, 9); },
       "CK7REdgeCurve", 20, "", "<nP>4</nP><PC>9,4,5,6</PC>" + tail},
      {"no p-curves", [](CCatiaV5File* d) { CLogFile::EdgeCurve(0, nullptr, {0, 1}, {0.5, 2}, 0.001, 0.0001, -1, d, -1); },
       "CK7REdgeCurve", -1, "", "<nP>0</nP><PC></PC>" + tail},
      {"point on an edge curve", [](CCatiaV5File* d) { CLogFile::POEC(20, 21, d); }, "CK7RPOEC", 21, "",
       "<EC>20</EC>"},
  });
}

TEST(JournalTopologyRecordTest, LoopsFacesShellsVolumesLumps) {
  const int pcurves[] = {3, 4};
  const bool orientations[] = {true, false};
  const int loops[] = {22};
  const int faces[] = {10, 11};
  const bool faceOrientations[] = {false, true};
  const int shells[] = {12};
  ExpectRecords({
      {"loop", [&](CCatiaV5File* d) { CLogFile::Loop(2, pcurves, true, orientations, 22, d); }, "CK7RLoop", 22, "",
       "<nPs>2</nPs><PC>3,4</PC><LF>1</LF><EOr>1,0</EOr>"},
      {"loop refused", [](CCatiaV5File* d) { CLogFile::Loop(0, nullptr, false, nullptr, -5072, d); }, "CK7RLoop",
       -5072, "", "<nPs>0</nPs><PC></PC><LF>0</LF><EOr></EOr>"},
      {"face", [&](CCatiaV5File* d) { CLogFile::Face(1, loops, true, 23, d); }, "CK7RFace", 23, "",
       "<nLs>1</nLs><Ls>22</Ls><FOr>1</FOr>"},
      {"face without loops", [](CCatiaV5File* d) { CLogFile::Face(0, nullptr, false, -5071, d); }, "CK7RFace",
       -5071, "", "<nLs>0</nLs><Ls></Ls><FOr>0</FOr>"},
      {"shell", [&](CCatiaV5File* d) { CLogFile::Shell(2, faces, faceOrientations, true, 12, d); }, "CK7RShell", 12,
       "", "<nF>2</nF><Face>10,11</Face><FOr>0,1</FOr><Sld>1</Sld>"},
      {"volume", [&](CCatiaV5File* d) { CLogFile::Volume(1, shells, 13, d); }, "CK7RVolume", 13, "",
       "<nShells>1</nShells><ShellID>12</ShellID>"},
      {"lump", [](CCatiaV5File* d) { CLogFile::Lump(13, 14, d); }, "CK7RLump", 14, "", "<Vol>13</Vol>"},
  });
}

TEST(JournalTopologyRecordTest, BodyBoxIsWrittenWhenAnyCornerValueIsNotZero) {
  const int lumps[] = {14, 15};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectRecords({
      {"no box", [&](CCatiaV5File* d) { CLogFile::Body(2, lumps, {}, {}, nullptr, 1, d); }, "CK7RSolidBody", 1,
       "<EN>Default</EN>", "<nLps>2</nLps><Lump>14,15</Lump><Bnd>0</Bnd>"},
      {"negative zero", [&](CCatiaV5File* d) { CLogFile::Body(2, lumps, {-0.0, 0, 0}, {}, "B", 1, d); },
       "CK7RSolidBody", 1, "<EN>B</EN>", "<nLps>2</nLps><Lump>14,15</Lump><Bnd>0</Bnd>"},
      {"box", [&](CCatiaV5File* d) { CLogFile::Body(2, lumps, {}, {1, 0, 0}, "B", 1, d); }, "CK7RSolidBody", 1,
       "<EN>B</EN>",
       "<nLps>2</nLps><Lump>14,15</Lump><Bnd>1</Bnd><BB><Min>" + Vals({0, 0, 0}) + "</Min><Max>" + Vals({1, 0, 0}) +
           "</Max></BB>"},
      {"NaN corner", [&](CCatiaV5File* d) { CLogFile::Body(1, lumps, {0, 0, 0}, {0, 0, nan}, "B", -5606, d); },
       "CK7RSolidBody", -5606, "<EN>B</EN>",
       "<nLps>1</nLps><Lump>14</Lump><Bnd>1</Bnd><BB><Min>" + Vals({0, 0, 0}) +
           "</Min><Max>0.0000000000000000,0.0000000000000000,nan</Max></BB>"},
  });
}
