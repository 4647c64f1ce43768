// Topology and body handles in work-part style: an old-method solid built
// through the public handles, the trace lines and journal records of each
// creation, the old topology method flag and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "catv5/catv5.h"
#include "entities/brep/Topology.h"
#include "part/CatV5Part.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "tests/api/TopologyHandleSupport.h"
#include "tests/TestSupport.h"

namespace {

using test::TopologyHandleTest;

// Drives the handles in work-part style, where default-constructed handles act on the work part
// and one handle may create many entities. The first test builds a solid by the old method, from
// p-curves up to the body, and reads the saved file back; the rest compare trace and journal text
// and check refusals. The tests lean on state in the part: a flag that a vertex raises and a body
// clears, and the last ids, from which new-method loops and faces are numbered. TypeOf gives 0 for
// an id the part does not hold, so a missing entity fails as a type mismatch.
int TypeOf(CCatV5Part* part, int id) {
  const CCatV5Entity* entity = part->FindEntity(id);
  return entity != nullptr ? entity->m_typeCode : 0;
}

TEST_F(TopologyHandleTest, OldMethodSolidThroughThePublicHandles) {
  const int surface = SupportPlane();
  ASSERT_GT(surface, 0);
  // A single handle makes both lines here. A handle bound to a part would refuse the second one
  // with -12003.
  CK7REdgeLine line;
  const int l1 = line.CreateEntity(surface, {0.0, 0.0}, {1.0, 0.0}, {0.0, 10.0}, 1.0);
  // The second line runs back over the first: l1 goes from (0,0) to (10,0), and l2 starts at
  // (10,0) with direction (-1,0) and ends at (0,0) after length 10. Together they form a closed
  // loop.
  const int l2 = line.CreateEntity(surface, {10.0, 0.0}, {-1.0, 0.0}, {0.0, 10.0}, 1.0);
  CK7REdgeCurve curve;
  int first[] = {l1};
  int second[] = {l2};
  const int ec1 = curve.CreateEntity(1, first, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001);
  CK7RPOEC point;
  const int p1s = point.CreateEntity(ec1, K7R_START_PARAM);
  const int p1e = point.CreateEntity(ec1, K7R_END_PARAM);
  const int ec2 = curve.CreateEntity(1, second, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001);
  const int p2s = point.CreateEntity(ec2, K7R_START_PARAM);
  const int p2e = point.CreateEntity(ec2, K7R_END_PARAM);
  // P-curves, edge curves and points serve both methods, so none of them raises the flag. The
  // first vertex does.
  EXPECT_EQ(part->m_oldTopologyMethod, 0);

  CK7RVertex vertex;
  // A vertex joins the points that meet in one place: the start of l1 and the end of l2 are both
  // (0,0), while the end of l1 and the start of l2 are both (10,0).
  int firstPoints[] = {p1s, p2e};
  int secondPoints[] = {p1e, p2s};
  const int v1 = vertex.CreateEntity(2, firstPoints);
  const int v2 = vertex.CreateEntity(2, secondPoints);
  EXPECT_EQ(part->m_oldTopologyMethod, 1);
  CK7REdge edge;
  // Each edge runs the way its curve does, from the vertex at its start point to the one at its
  // end point, so the second edge has the vertices swapped.
  const int e1 = edge.CreateEntity(ec1, v1, v2);
  const int e2 = edge.CreateEntity(ec2, v2, v1);
  CK7RLoop loop;
  int pcurves[] = {l1, l2};
  int edges[] = {e1, e2};
  bool firstFlags[] = {true, true};
  bool secondFlags[] = {false, false};
  // This overload takes edges and a surface and belongs to the old method. The new-method loop
  // takes p-curves only.
  const int lp = loop.CreateEntity(2, pcurves, edges, surface, true, true, firstFlags, secondFlags);
  CK7RFace face;
  int loops[] = {lp};
  const int fc = face.CreateEntity(surface, 1, loops, true);
  CK7RShell shell;
  int faces[] = {fc};
  bool orientations[] = {true};
  const int sh = shell.CreateEntity(1, faces, orientations);
  CK7RVolume volume;
  int shells[] = {sh};
  const int vol = volume.CreateEntity(1, shells);
  CK7RLump lump;
  const int lu = lump.CreateEntity(vol);
  CK7RSolidBody solid;
  int lumps[] = {lu};
  const int body = solid.CreateEntity(1, lumps, nullptr, "Block", false);

  // Pairs each id with the type code its entity must carry. The table holds plain numbers and no
  // pointers, so it can still be used after the part is closed and its file is read back.
  const struct {
    int id;
    int type;
  } created[] = {{l1, 21}, {l2, 21}, {ec1, 25}, {ec2, 25}, {p1s, 26}, {p1e, 26}, {p2s, 26}, {p2e, 26},
                 {v1, 13}, {v2, 13},  {e1, 12},  {e2, 12},  {lp, 11},  {fc, 10},  {sh, 9},    {vol, 8},
                 {lu, 7},  {body, 5}};
  for (const auto& c : created) {
    // A refused creation returns a negative code, which would only confuse the type lookup, so the
    // test stops here and names the type that failed.
    ASSERT_GT(c.id, 0) << c.type;
    EXPECT_EQ(TypeOf(part, c.id), c.type) << c.id;
  }
  // The body ends the old method: old faces and shells are refused again.
  EXPECT_EQ(part->m_oldTopologyMethod, 0);
  // The same face call worked while the flag was up. Now the loop still exists, but the call is
  // refused before its arguments matter.
  EXPECT_EQ(CK7RFace().CreateEntity(surface, 1, loops, true), -1);
  EXPECT_EQ(CK7RShell().CreateEntity(1, faces, orientations), -1);
  // A body attribute reaches the internal body, whose trace follows.
  EXPECT_EQ(solid.SetColor({10, 20, 30}), 0);
  // The name is copied out while the part is still open. After the close the part pointer is set
  // to null, so nothing can go through it by mistake.
  const std::string path = part->m_fileName;
  ASSERT_EQ(module->CloseV5File(0), 1);
  part = nullptr;

  // Read back: every entity the handles created is a record of the geometry stream.
  struct Context {
    // The destructor closes the context on every way out, which matters because a failed ASSERT
    // returns from the test at once.
    Context() { V5FileInitContext(&c, 0); }
    ~Context() { V5FileClose(&c); }
    V5FileContext c;
  } reader;
  V5FileContext& c = reader.c;
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  V5FileLoadCgrContSize(&c);
  int stream = -1;
  // Ends at the first stream with the wanted name. The index stays at -1 when there is none, and
  // the assert after the loop catches that.
  for (int k = 0; k < V5FileStreamCount(&c) && stream < 0; ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &c);
    if (std::strcmp(name, "CGMGeom") == 0) stream = k;
  }
  ASSERT_GE(stream, 0);
  unsigned char* bytes = nullptr;
  const int size = V5FileReadStream(stream, nullptr, &bytes, &c);
  ASSERT_GT(size, 0);
  EXPECT_EQ(V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c), 0);
  // The read hands over a buffer that the caller has to free. The tags below are taken from the
  // records in the context.
  std::free(bytes);
  std::set<std::int64_t> tags;
  for (int k = 0; k < c.RecordCount; ++k) tags.insert(c.Records[k]->Tag);
  // A set keeps each tag once, so the count of 1 means that the entity was written, not that it
  // has a single record.
  for (const auto& e : created) EXPECT_EQ(tags.count(e.id), 1u) << e.id << " type " << e.type;
}

TEST_F(TopologyHandleTest, OldFaceAndShellWaitForTheFirstVertex) {
  test::TraceCapture trace(out.File("trace.log"));
  const int surface = SupportPlane();
  // No loop has this id. As long as the old method has not begun, that makes no difference and the
  // answer is -1; the same call after the vertex reaches the loop check and gives -5046.
  int loops[] = {999};
  EXPECT_EQ(CK7RFace().CreateEntity(surface, 1, loops, false), -1);
  // The trace gives the arguments before the result, so even a call refused outright leaves its
  // full input in the log.
  EXPECT_EQ(trace.Take(), "CK7RFace::CreateEntity--OldMethod\nSurfID: " + std::to_string(surface) +
                              "\nNumberOfLoops: 1\n\t999\nOrientationOfFace: 0\nReturn: -1\n");
  int faces[] = {7};
  bool orientations[] = {true};
  EXPECT_EQ(CK7RShell().CreateEntity(1, faces, orientations), -1);
  EXPECT_EQ(trace.Take(), "CK7RShell::CreateEntityOldMethod\nNumberOfFaces: 1\n\t7\t1\nReturn: -1\n");

  // One point is too few for a vertex, yet the old method has begun.
  int points[] = {5};
  // The flag is raised before the points are counted, which is why a vertex refused with -5075
  // still opens the way for old faces and shells.
  EXPECT_EQ(CK7RVertex().CreateEntity(1, points), -5075);
  EXPECT_EQ(trace.Take(), "CK7RVertex::CreateEntity\nNumberOfPOECs: 1\n\t5\nReturn: -5075\n");
  EXPECT_EQ(part->m_oldTopologyMethod, 1);
  // Now the internal checks answer.
  EXPECT_EQ(CK7RFace().CreateEntity(surface, 1, loops, false), -5046);
  EXPECT_EQ(CK7RShell().CreateEntity(1, faces, orientations), -5049);
  // An empty face list has its own code, -5074, apart from -5049 for a face id that is not found.
  EXPECT_EQ(CK7RShell().CreateEntity(0, faces, orientations), -5074);
  // Drops the text of the three calls above, so that the empty log below speaks for the edge
  // alone.
  trace.Take();
  // The edge writes neither trace nor journal.
  EXPECT_EQ(CK7REdge().CreateEntity(surface, 1, 2), -5042);
  EXPECT_EQ(trace.Take(), "");
}

TEST_F(TopologyHandleTest, TraceLinesOfTheCurveHandles) {
  test::TraceCapture trace(out.File("trace.log"));
  const int surface = SupportPlane();
  const std::string s = std::to_string(surface);
  CK7REdgeLine line;
  const int l1 = line.CreateEntity(surface, {0.0, 0.5}, {1.0, 0.0}, {-1.0, 10.0}, 2.0);
  ASSERT_GT(l1, 0);
  // Numbers are written with eight decimals and aligned to the right: 0.0 has five blanks in
  // front, while -1.0 and 10.0 are one character longer and have four.
  EXPECT_EQ(trace.Take(), "CK7REdgeLine::CreateEntity\nSurfID: " + s +
                              "\nOrigin:     0.00000000     0.50000000\n"
                              "Direction:     1.00000000     0.00000000\n"
                              "Limits:    -1.00000000    10.00000000\n"
                              "Scale:     2.00000000\nReturn: " +
                              std::to_string(l1) + "\n");

  CK7REdgeArc arc;
  // A radius of 0.0005 is refused, yet all the arguments appear in the trace. The patches come out
  // as the whole numbers 3 and 4, the other values with decimals.
  EXPECT_EQ(arc.CreateEntity(surface, {1.0, 2.0}, {3.0, 4.0}, 0.0005, {0.0, 1.0}, 1.0), -5022);
  EXPECT_EQ(trace.Take(), "CK7REdgeArc::CreateEntity\nSurfID: " + s +
                              "\nCenter:     1.00000000     2.00000000\nUVPatches: 3 4\n"
                              "Radius:     0.00050000\nStartAngle:     0.00000000\nEndAngle:     1.00000000\n"
                              "Scale:     1.00000000\nReturn: -5022\n");
  // Arc length below 0.058 is refused; 0.06 passes.
  EXPECT_EQ(arc.CreateEntity(surface, {}, {}, 1.0, {0.0, 0.05}, 1.0), -5022);
  // With radius 1.0 the arc length equals the angle span, so 0.05 falls below the limit of 0.058
  // and 0.06 lies just above it.
  EXPECT_GT(arc.CreateEntity(surface, {}, {}, 1.0, {0.0, 0.06}, 1.0), 0);
  trace.Take();

  double knots[] = {0.0, 2.0};
  // Two knots of multiplicity 2 at degree 1 allow 2 + 2 - 1 - 1 = 2 points, which is what both the
  // spline and the NURBS below receive.
  int multiplicities[] = {2, 2};
  double u[] = {0.0, 1.0};
  double v[] = {0.5, 0.25};
  CK7REdgeSpline spline;
  EXPECT_GT(spline.CreateEntity(surface, 1, 2, knots, multiplicities, 2, u, v, u, v), 0);
  const std::string splineTrace = trace.Take();
  // The new id is not known beforehand, so the text is cut at the last Return line and only the
  // part in front of it is compared.
  EXPECT_EQ(splineTrace.substr(0, splineTrace.rfind("Return: ")),
            "CK7REdgeSpline::CreateEntity\nSurfID: " + s +
                "\nDegree: 1\nNumberOfKnots: 2\n\t    0.00000000\t2\n\t    2.00000000\t2\nNumberOfPoints: 2\n"
                "\t    0.00000000     0.50000000     0.00000000     0.50000000\n"
                "\t    1.00000000     0.25000000     1.00000000     0.25000000\n");

  K7RLimit controls[] = {{0.0, 0.0}, {1.0, 1.0}};
  double weights[] = {1.0, 0.5};
  CK7REdgeNURBS nurbs;
  // Passing weights makes the curve rational: the trace then shows Rational: 1 and a third column
  // with the weight of each control point.
  EXPECT_GT(nurbs.CreateEntity(surface, 1, 2, knots, multiplicities, 2, controls, {0.0, 2.0}, weights), 0);
  const std::string nurbsTrace = trace.Take();
  EXPECT_EQ(nurbsTrace.substr(0, nurbsTrace.rfind("Return: ")),
            "CK7REdgeNURBS::CreateEntity\nSurfID: " + s +
                "\nDegree: 1\nNumberOfKnots: 2\n\t    0.00000000\t2\n\t    2.00000000\t2\nRational: 1\n"
                "NumberOfCtrlPoints: 2\n\t    0.00000000     0.00000000     1.00000000\n"
                "\t    1.00000000     1.00000000     0.50000000\nLimits:     0.00000000\t    2.00000000\n");
  // Three control points do not match the multiplicities (2 + 2 - 1 - 1 = 2).
  K7RLimit three[] = {{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}};
  EXPECT_EQ(nurbs.CreateEntity(surface, 1, 2, knots, multiplicities, 3, three, {0.0, 2.0}, nullptr), -5028);
  // A single knot is refused before anything reads the knot list.
  EXPECT_EQ(nurbs.CreateEntity(surface, 1, 1, knots, multiplicities, 2, controls, {0.0, 2.0}, nullptr), -5013);
  EXPECT_EQ(spline.CreateEntity(surface, 1, 1, knots, multiplicities, 2, u, v, u, v), -5013);
  trace.Take();

  CK7REdgeCurve curve;
  int ids[] = {l1};
  const int ec = curve.CreateEntity(1, ids, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001);
  ASSERT_GT(ec, 0);
  EXPECT_EQ(trace.Take(), "CK7REdgeCurve::CreateEntity\nNumberOfPCurve: 1\n\t" + std::to_string(l1) +
                              "\nLimitOFCurve1:     0.00000000    10.00000000\n"
                              "LimitOFCurve2:     0.00000000     0.00000000\nGap:     0.00000000\n"
                              "LocalTolerance:     0.00100000\nReturn: " +
                              std::to_string(ec) + "\n");
  // A new edge curve moves both counters to its id. A point made later becomes the last edge curve
  // or point, as the check after it shows.
  EXPECT_EQ(part->m_lastEdgeCurveId, ec);
  EXPECT_EQ(part->m_lastEdgeCurveOrPointId, ec);
  CK7RPOEC point;
  const int p = point.CreateEntity(ec, K7R_END_PARAM);
  // The end of the curve is traced as VertexType 1, the start as 0.
  EXPECT_EQ(trace.Take(), "CK7RPOEC::CreateEntity\nEdgeCurveID: " + std::to_string(ec) +
                              "\nVertexType: 1\nReturn: " + std::to_string(p) + "\n");
  EXPECT_EQ(part->m_lastEdgeCurveOrPointId, p);
  // An id that names nothing: -1 without a closing line; an entity that is no
  // edge curve is refused before its p-curves are read.
  EXPECT_EQ(point.CreateEntity(4242, K7R_START_PARAM), -1);
  EXPECT_EQ(trace.Take(), "CK7RPOEC::CreateEntity\nEdgeCurveID: 4242\nVertexType: 0\n");
  // The id exists but belongs to a plane. This refusal has its own code and a Return line, unlike
  // the unknown id above, whose trace stops after the arguments.
  EXPECT_EQ(point.CreateEntity(surface, K7R_START_PARAM), -5042);
  EXPECT_EQ(trace.Take(), "CK7RPOEC::CreateEntity\nEdgeCurveID: " + s + "\nVertexType: 0\nReturn: -5042\n");
}

TEST_F(TopologyHandleTest, JournalRecordsOfTheCreations) {
  OpenJournal();
  const int surface = SupportPlane();
  // The mark is set after the plane is made, so whatever the plane added to the journal stays out
  // of the comparison and n is the number of the line's record.
  test::JournalMark mark(part);
  const int n = mark.Next();
  CK7REdgeLine line;
  const int l1 = line.CreateEntity(surface, {0.0, 0.5}, {1.0, 0.0}, {0.0, 10.0}, 1.0);
  CK7REdgeCurve curve;
  // An edge curve without p-curves is refused but still uses up record n + 1, with -1 as its id
  // and an empty PC element.
  EXPECT_EQ(curve.CreateEntity(0, nullptr, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001), -1);
  int ids[] = {l1};
  const int ec = curve.CreateEntity(1, ids, {0.0, 10.0}, {0.0, 0.0}, 0.0, 0.001);
  CK7RPOEC point;
  const int p = point.CreateEntity(ec, K7R_START_PARAM);
  EXPECT_EQ(point.CreateEntity(4242, K7R_START_PARAM), -1);
  // New-method loop and face records take the ids after the last point.
  CK7RLoop loop;
  bool orientation[] = {true};
  EXPECT_EQ(loop.CreateEntity(1, ids, true, orientation), p + 1);
  int unknown[] = {999};
  // A refused loop takes no id, and neither does the face refused with -5071 below, so the next
  // face that succeeds still gets p + 2, right after the loop.
  EXPECT_EQ(loop.CreateEntity(1, unknown, true, orientation), -1);
  CK7RFace face;
  int loops[] = {p + 1};
  EXPECT_EQ(face.CreateEntity(0, loops, true), -5071);
  EXPECT_EQ(face.CreateEntity(1, loops, true), p + 2);
  // The new-method face moves this counter as well, although it is not an edge curve.
  EXPECT_EQ(part->m_lastEdgeCurveId, p + 2);
  CK7RVolume volume;
  // This is the face's id and not a shell's, so the volume refuses it with -5040. The solid body
  // gets the same array as lumps and answers -5041.
  int shells[] = {p + 2};
  EXPECT_EQ(volume.CreateEntity(1, shells), -5040);
  CK7RLump lump;
  EXPECT_EQ(lump.CreateEntity(ec), -5048);
  CK7RSolidBody solid;
  K7RBoundingBox box;
  box.maxX = 1.0;
  // The tab in the name is there to show that the journal writes the name unchanged.
  EXPECT_EQ(solid.CreateEntity(1, shells, &box, "B\tx", false), -5041);
  // With neither box nor name the record says Bnd 0, has no BB element and takes the name Default.
  EXPECT_EQ(solid.CreateEntity(0, shells, nullptr, nullptr, true), -5077);

  const std::string sid = std::to_string(surface);
  const std::string zero = "0.0000000000000000";
  // Thirteen calls give thirteen records, n to n + 12, refused ones included. The journal writes
  // real numbers with sixteen decimals, where the trace uses eight, so the two texts cannot share
  // their expected values.
  const std::string expected =
      test::TopologyHandleTest::Record(n, "CK7REdgeLine", l1,
                                       "<Surf>" + sid + "</Surf><Org>" + zero + ",0.5000000000000000</Org><Dir>"
                                           "1.0000000000000000," + zero + "</Dir><Dist>" + zero +
                                           ",10.0000000000000000</Dist><Scl>1.0000000000000000</Scl>") +
      Record(n + 1, "CK7REdgeCurve", -1,
             "<nP>0</nP><PC></PC><CL1>" + zero + ",10.0000000000000000</CL1><CL2>" + zero + "," + zero +
                 "</CL2><Gap>" + zero + "</Gap><Tol>0.0010000000000000</Tol>") +
      Record(n + 2, "CK7REdgeCurve", ec,
             "<nP>1</nP><PC>" + std::to_string(l1) + "</PC><CL1>" + zero + ",10.0000000000000000</CL1><CL2>" +
                 zero + "," + zero + "</CL2><Gap>" + zero + "</Gap><Tol>0.0010000000000000</Tol>") +
      Record(n + 3, "CK7RPOEC", p, "<EC>" + std::to_string(ec) + "</EC>") +
      Record(n + 4, "CK7RPOEC", -1, "<EC>4242</EC>") +
      Record(n + 5, "CK7RLoop", p + 1, "<nPs>1</nPs><PC>" + std::to_string(l1) + "</PC><LF>1</LF><EOr>1</EOr>") +
      Record(n + 6, "CK7RLoop", -1, "<nPs>1</nPs><PC>999</PC><LF>1</LF><EOr>1</EOr>") +
      Record(n + 7, "CK7RFace", -5071, "<nLs>0</nLs><Ls></Ls><FOr>1</FOr>") +
      Record(n + 8, "CK7RFace", p + 2, "<nLs>1</nLs><Ls>" + std::to_string(p + 1) + "</Ls><FOr>1</FOr>") +
      Record(n + 9, "CK7RVolume", -5040, "<nShells>1</nShells><ShellID>" + std::to_string(p + 2) + "</ShellID>") +
      Record(n + 10, "CK7RLump", -5048, "<Vol>" + std::to_string(ec) + "</Vol>") +
      Record(n + 11, "CK7RSolidBody", -5041,
             "<nLps>1</nLps><Lump>" + std::to_string(p + 2) + "</Lump><Bnd>1</Bnd><BB><Min>" + zero + "," + zero +
                 "," + zero + "</Min><Max>1.0000000000000000," + zero + "," + zero + "</Max></BB>",
             "<EN>B\tx</EN>") +
      Record(n + 12, "CK7RSolidBody", -5077, "<nLps>0</nLps><Lump></Lump><Bnd>0</Bnd>", "<EN>Default</EN>");
  EXPECT_EQ(mark.Added(), expected);

  // The loop record holds what the shell builder reads.
  const LoopRecord* record = part->GetLoop(p + 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(test::Plain(record->pcurveIds), std::vector<int>{l1});
  // The loop record names p-curves only. The edge curve is found from the p-curve, so this link
  // must stay in place for whoever reads the loop.
  EXPECT_EQ(part->LookupPCurve(l1), ec);
  EXPECT_EQ(test::Plain(record->orientations), std::vector<std::uint8_t>{1});
  EXPECT_EQ(record->loopFlag, 1);
  EXPECT_EQ(part->GetLoopFace(p + 1), p + 2);
  const K7RGEOMFace* faceRecord = part->GetFace(p + 2);
  ASSERT_NE(faceRecord, nullptr);
  EXPECT_TRUE(faceRecord->orientation);
  ASSERT_EQ(faceRecord->loops.size(), 1u);
  // Compares addresses: the face record points at the loop record held by the part and has no copy
  // of its own.
  EXPECT_EQ(faceRecord->loops[0], record);
}

TEST_F(TopologyHandleTest, InternalGeometryKeepsTheGatedRecordsOut) {
  OpenJournal();
  const int surface = SupportPlane();
  // The flag touches the journal and not the geometry: the line is still created with a valid id
  // while its record is held back.
  part->m_internalConstruction = 1;
  test::JournalMark mark(part);
  CK7REdgeLine line;
  const int l1 = line.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0);
  CK7REdgeArc arc;
  const int a1 = arc.CreateEntity(surface, {}, {}, 1.0, {0.0, 1.0}, 1.0);
  // The flag is cleared before the journal is searched, so the missing line record also shows that
  // nothing is written afterwards.
  part->m_internalConstruction = 0;
  // The line's record waits for the flag; the arc's does not.
  EXPECT_EQ(mark.Added().find("CK7REdgeLine"), std::string::npos);
  // Looks for the record's type together with the arc's id, so a record of a refused arc would not
  // match.
  EXPECT_NE(mark.Added().find("Type = \"CK7REdgeArc\">\n<EID>" + std::to_string(a1)), std::string::npos);
  EXPECT_GT(l1, 0);
}

TEST_F(TopologyHandleTest, LoopAndFaceRefusals) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RLoop loop;
  bool orientation[] = {false};
  // A loop of no p-curve is refused: the shell builder reads its first p-curve.
  EXPECT_EQ(loop.CreateEntity(0, nullptr, false, orientation), -5072);
  EXPECT_EQ(trace.Take(), "CK7RLoop::CreateEntity\nNumberOfPCurves: 0\nLoopFlag: 0\nReturn: -5072\n");
  int ids[] = {31, 32};
  // Mixed values show that each flag is traced beside its own p-curve: 31 with 1 and 32 with 0.
  bool two[] = {true, false};
  EXPECT_EQ(loop.CreateEntity(2, ids, false, two), -1);
  EXPECT_EQ(trace.Take(), "CK7RLoop::CreateEntity\nNumberOfPCurves: 2\n\t31 1\n\t32 0\nLoopFlag: 0\nReturn: -1\n");
  CK7RFace face;
  int loops[] = {77};
  EXPECT_EQ(face.CreateEntity(1, loops, false), -5046);
  EXPECT_EQ(trace.Take(), "CK7RFace::CreateEntity\nNumberOfLoops: 1\n\t77\nOrientationOfFace: 0\nReturn: -5046\n");
  // The next free number must hold no face, as a record left by the refused call would be found
  // there under an id nobody received.
  EXPECT_EQ(part->GetFace(part->m_lastEdgeCurveOrPointId + 1), nullptr);
}

TEST_F(TopologyHandleTest, ACgrWorkPartRefusesEveryCreation) {
  test::TraceCapture trace(out.File("trace.log"));
  // Sets the mark on an ordinary CATPart so that the handles take it for a CGR document. It is put
  // back at the end, before the fixture's tear-down.
  part->m_isCgrDocument = 1;
  int ids[] = {1, 2};
  EXPECT_EQ(CK7REdgeLine().CreateEntity(1, {}, {}, {}, 1.0), -1);
  EXPECT_EQ(CK7REdgeArc().CreateEntity(1, {}, {}, 1.0, {}, 1.0), -1);
  EXPECT_EQ(CK7REdgeCurve().CreateEntity(1, ids, {}, {}, 0.0, 0.0), -1);
  EXPECT_EQ(CK7RPOEC().CreateEntity(1, K7R_START_PARAM), -1);
  EXPECT_EQ(CK7RVertex().CreateEntity(2, ids), -1);
  EXPECT_EQ(CK7RVolume().CreateEntity(2, ids), -1);
  // Throws away the trace of the calls above, so that the next comparison sees the lump alone.
  trace.Take();
  EXPECT_EQ(CK7RLump().CreateEntity(3), -1);
  EXPECT_EQ(trace.Take(), "CK7RLump::CreateEntity\nVolumeID: 3\nReturn: -1\n");
  EXPECT_EQ(CK7RSheetBody().CreateEntity(2, ids, nullptr, nullptr), -1);
  // A null box is traced as NullBoundingBox and a null name as (null). An empty name leaves
  // nothing after the colon, so the log tells the two apart.
  EXPECT_EQ(trace.Take(), "CK7RSheetBody::CreateEntity\nNumberOfShells: 2\n\t1\n\t2\nNullBoundingBox\n"
                          "EntityName: (null)\nReturn: -1\n");
  // A vertex refused on a CGR work part does not begin the old method.
  EXPECT_EQ(part->m_oldTopologyMethod, 0);
  part->m_isCgrDocument = 0;
}

TEST_F(TopologyHandleTest, BodyTraceLinesAndArgumentChecks) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RSheetBody sheet;
  int ids[] = {4};
  K7RBoundingBox box;
  // Only two of the six values are set; the others stay at their default of zero. The trace prints
  // the minimum corner on the first line and the maximum on the second, so -1.0 comes first and
  // 2.5 last.
  box.minX = -1.0;
  box.maxZ = 2.5;
  EXPECT_EQ(sheet.CreateEntity(1, ids, &box, ""), -5040);
  EXPECT_EQ(trace.Take(), "CK7RSheetBody::CreateEntity\nNumberOfShells: 1\n\t4\nBoundingBox:\n"
                          "\t   -1.00000000     0.00000000     0.00000000\n"
                          "\t    0.00000000     0.00000000     2.50000000\nEntityName: \nReturn: -5040\n");
  // The failed creation dropped the internal body.
  EXPECT_EQ(sheet.SetColor({1, 2, 3}), -1);
  // The lines of SetColor come from the internal body, so with that body gone there is nothing to
  // write.
  EXPECT_EQ(trace.Take(), "");

  // A work-part body before its creation: the internal body answers -1 and traces.
  CK7RSolidBody solid;
  int lumps[] = {4};
  EXPECT_EQ(solid.CreateEntity(1, lumps, nullptr, "S", false), -5041);
  trace.Take();
  // Fresh work-part handles have no internal body until CreateEntity.
  EXPECT_EQ(CK7RSolidBody().SetTransparency(256), -1);
  // The value 256 is out of range, yet the answer was -1 and not the -8000 of a bound handle:
  // without a body the call ends before the range check, and without a trace.
  EXPECT_EQ(trace.Take(), "");
}

TEST_F(TopologyHandleTest, HandlesWithoutEntityTakeNoAnnotation) {
  CK7REdgeCurve curve;
  CK7RFace face;
  // The casts pick the overload. A bare nullptr fits all of these pointer types and would not
  // compile.
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -1);
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -1);
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -1);
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -1);
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), -1);
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), -1);
  K7RDrwText text;
  // A real text object is refused just like a null pointer, so the cause is the handle without an
  // entity and not the argument.
  EXPECT_EQ(face.SetAnnotation(&text), -1);
  EXPECT_EQ(face.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -1);
  EXPECT_EQ(face.SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -1);
  EXPECT_EQ(face.SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -1);
  EXPECT_EQ(face.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), -1);
  EXPECT_EQ(face.SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), -1);
  // The refused calls must not leave traces in the part either: no annotation container is begun
  // and none is counted.
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
}

}  // namespace
