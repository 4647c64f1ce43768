// Topology and body handles bound to a part handle: one creation per handle,
// no trace lines, the new-method records, copies sharing one internal entity,
// and handles whose document is closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "api/CK7RTopologyInside.h"
#include "catv5/catv5.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/PlanarSurface.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/TestSupport.h"

namespace {

// Drives the topology and body handles in handle style, where a handle is bound to a part handle
// instead of acting on a work part. The fixture opens a session, creates a CATPart, keeps its
// public handle next to the internal part behind it, and offers helpers that make a plane and an
// edge curve with two points, which loops and faces build on. The tests compare returned ids or
// negative codes, the trace log and the records held by the part. The last test stands outside the
// fixture because it needs the journal switched on when the part is created.
class TopologyHandleStyleTest : public test::SessionTest {
protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    // Stops the set-up at once if the session is not in handle style, since the codes expected
    // below, above all -12003 for a repeated creation, belong to that style.
    ASSERT_TRUE(SessionState().m_handleStyle);
    K7RPartOpt options;
    // The options receive a raw pointer into this string, so the path is a member that outlives
    // them and must not be changed before the part is created.
    path_ = out.File("h.CATPart");
    options.outputPath = path_.data();
    options.release = K7R_V5R20;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    // The cast gives null when the document behind the handle is not a part, and the assert that
    // follows keeps the tests from using such a pointer.
    part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
    ASSERT_NE(part, nullptr);
  }
  void TearDown() override {
    // Closing sets the handle to null, so a test that closes the part itself is not closed a
    // second time here.
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }
  // A support plane of the handle's part, through the internal class.
  int SupportPlane() {
    auto* plane = new CPlanarSurface();
    plane->BindDocument(part);
    const int id = plane->CreateEntity({}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 1.0, 1.0, {-1.0, 1.0}, {-1.0, 1.0},
                                       false, nullptr);
    // A refused plane still belongs to the caller and is deleted. With a positive id the pointer
    // is let go, because the part then refers to the entity.
    if (id <= 0) delete plane;
    return id;
  }
  // A line p-curve, its edge curve and the two points on it; the edge curve id.
  int EdgeCurveWithPoints(int surface, int& pcurve) {
    // A fresh temporary handle is used for each entity, as a bound handle creates only once. The
    // p-curve id goes out through the reference because loops name p-curves, not edge curves.
    pcurve = CK7REdgeLine(handle).CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0);
    int ids[] = {pcurve};
    const int curve = CK7REdgeCurve(handle).CreateEntity(1, ids, {0.0, 1.0}, {}, 0.0, 0.001);
    // The start point comes first and the end point last, so the end point carries the highest id,
    // from which the loop and face numbering continues.
    CK7RPOEC(handle).CreateEntity(curve, K7R_START_PARAM);
    CK7RPOEC(handle).CreateEntity(curve, K7R_END_PARAM);
    return curve;
  }

  CK7RCATPart* handle = nullptr;
  CCatV5Part* part = nullptr;

private:
  std::string path_;
};

TEST_F(TopologyHandleStyleTest, EachBoundHandleCreatesOnceAndTracesNothing) {
  // Capture starts before the first creation, so the single check at the end of the test covers
  // all the calls, the repeated and refused ones included.
  test::TraceCapture trace(out.File("trace.log"));
  const int surface = SupportPlane();
  CK7REdgeLine line(handle);
  const int l1 = line.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0);
  EXPECT_GT(l1, 0);
  EXPECT_EQ(line.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0), -12003);
  // A copy drives the same internal entity, so it is created already too.
  CK7REdgeLine copy(line);
  EXPECT_EQ(copy.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0), -12003);
  CK7REdgeArc arc(handle);
  EXPECT_GT(arc.CreateEntity(surface, {}, {}, 1.0, {0.0, 1.0}, 1.0), 0);
  EXPECT_EQ(arc.CreateEntity(surface, {}, {}, 1.0, {0.0, 1.0}, 1.0), -12003);
  // A refused creation keeps the p-curve in the handle: the second call is the second.
  CK7REdgeArc small(handle);
  EXPECT_EQ(small.CreateEntity(surface, {}, {}, 0.0005, {0.0, 1.0}, 1.0), -5022);
  // The radius is now a valid 1.0 instead of 0.0005, so -12003 can only come from the state of the
  // handle and not from its arguments.
  EXPECT_EQ(small.CreateEntity(surface, {}, {}, 1.0, {0.0, 1.0}, 1.0), -12003);
  int ids[] = {l1};
  CK7REdgeCurve curve(handle);
  const int ec = curve.CreateEntity(1, ids, {0.0, 1.0}, {}, 0.0, 0.001);
  EXPECT_GT(ec, 0);
  EXPECT_EQ(curve.CreateEntity(1, ids, {0.0, 1.0}, {}, 0.0, 0.001), -12003);
  CK7RPOEC point(handle);
  EXPECT_GT(point.CreateEntity(ec, K7R_START_PARAM), 0);
  EXPECT_EQ(point.CreateEntity(ec, K7R_START_PARAM), -12003);
  EXPECT_EQ(trace.Take(), "");
}

// Handles without a part answer -1 whatever they are given. A bound sheet body given an unknown
// shell answers -5040 instead, so -1 here means the call ended before the ids were looked up.
TEST_F(TopologyHandleStyleTest, DefaultHandlesAndOldMethodHandlesRefuse) {
  int ids[] = {1, 2};
  bool flags[] = {true, true};
  EXPECT_EQ(CK7REdgeLine().CreateEntity(1, {}, {}, {}, 1.0), -1);
  EXPECT_EQ(CK7REdgeCurve().CreateEntity(1, ids, {}, {}, 0.0, 0.0), -1);
  EXPECT_EQ(CK7RPOEC().CreateEntity(1, K7R_START_PARAM), -1);
  EXPECT_EQ(CK7RLoop().CreateEntity(2, ids, true, flags), -1);
  EXPECT_EQ(CK7RFace().CreateEntity(2, ids, true), -1);
  EXPECT_EQ(CK7RVolume().CreateEntity(2, ids), -1);
  EXPECT_EQ(CK7RLump().CreateEntity(1), -1);
  EXPECT_EQ(CK7RSheetBody().CreateEntity(2, ids, nullptr, nullptr), -1);
  EXPECT_EQ(CK7RSolidBody().CreateEntity(2, ids, nullptr, nullptr, false), -1);
  // The old method is work-part only: vertex and edge refuse in handle style.
  EXPECT_EQ(CK7RVertex().CreateEntity(2, ids), -1);
  EXPECT_EQ(CK7REdge().CreateEntity(1, 1, 2), -1);
  // The refused vertex must leave the flag at 0. A vertex in work-part style raises it even when
  // its own creation fails.
  EXPECT_EQ(part->m_oldTopologyMethod, 0);
  // A pointer that is no part handle binds nothing.
  EXPECT_EQ(CK7REdgeLine(nullptr).CreateEntity(1, {}, {}, {}, 1.0), -1);
}

TEST_F(TopologyHandleStyleTest, NewMethodRecordsFollowTheLastPoint) {
  const int surface = SupportPlane();
  int pcurve = 0;
  const int ec = EdgeCurveWithPoints(surface, pcurve);
  // Three ids are handed out in a row: the edge curve takes ec, its start point ec + 1 and its end
  // point ec + 2. This holds only while nothing else is created between them.
  const int lastPoint = ec + 2;
  EXPECT_EQ(part->m_lastEdgeCurveOrPointId, lastPoint);
  int ids[] = {pcurve};
  bool orientation[] = {false};
  CK7RLoop loop(handle);
  // Loop and face records are numbered on from the last point: with ec = 10 the end point is 12,
  // the loop 13 and the face 14.
  EXPECT_EQ(loop.CreateEntity(1, ids, false, orientation), lastPoint + 1);
  EXPECT_EQ(loop.CreateEntity(1, ids, false, orientation), -12003);
  CK7RFace face(handle);
  int loops[] = {lastPoint + 1};
  EXPECT_EQ(face.CreateEntity(1, loops, true), lastPoint + 2);
  EXPECT_EQ(face.CreateEntity(1, loops, true), -12003);
  // The ids are the part's own: the entity counter does not move.
  EXPECT_EQ(part->FindEntity(lastPoint + 1), nullptr);
  // The loop lives in the part's own record table, found by GetLoop, and not among the entities
  // that FindEntity searches.
  const LoopRecord* record = part->GetLoop(lastPoint + 1);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->pcurveIds.size(), 1u);
  EXPECT_EQ(part->LookupPCurve(record->pcurveIds[0]), ec);
  EXPECT_EQ(record->loopFlag, 0);
  EXPECT_EQ(test::Plain(record->orientations), std::vector<std::uint8_t>{0});
  EXPECT_EQ(part->GetLoopFace(lastPoint + 1), lastPoint + 2);

  // A face that names an unknown loop claims none of its loops.
  const int known = CK7RLoop(handle).CreateEntity(1, ids, true, orientation);
  // The known loop stands first on purpose. If loops were claimed one by one while the list is
  // read, it would already belong to the face when 9999 is refused.
  int mixed[] = {known, 9999};
  EXPECT_EQ(CK7RFace(handle).CreateEntity(2, mixed, false), -5046);
  EXPECT_EQ(part->GetLoopFace(known), -1);
}

TEST_F(TopologyHandleStyleTest, VolumesLumpsAndBodiesFromExistingShellsAndLumps) {
  // Shells come from the shell builder; stand-ins of the shell type serve here.
  CK7RVolume volume(handle);
  int none[] = {12345};
  EXPECT_EQ(volume.CreateEntity(1, none), -5040);
  // A refused volume stays in its handle, so the second call counts as a repeat. Lumps and bodies
  // differ: their refusal empties the handle and the next call gives -1.
  EXPECT_EQ(volume.CreateEntity(1, none), -12003);
  CK7RLump lump(handle);
  EXPECT_EQ(lump.CreateEntity(12345), -5048);
  // A refused lump drops its entity; the handle is then unbound.
  EXPECT_EQ(lump.CreateEntity(12345), -1);
  CK7RSolidBody solid(handle, 1);
  int lumps[] = {54321};
  EXPECT_EQ(solid.CreateEntity(1, lumps, nullptr, nullptr, false), -5041);
  EXPECT_EQ(solid.CreateEntity(1, lumps, nullptr, nullptr, false), -1);
  CK7RSheetBody sheet(handle, 1);
  // The copy is taken before the failing call, so two handles hold the body when the first lets go
  // of it.
  CK7RSheetBody sheetCopy(sheet);
  EXPECT_EQ(sheet.CreateEntity(0, lumps, nullptr, nullptr), -5076);
  // The copy still holds the body that the failed call dropped from the first handle.
  EXPECT_EQ(sheetCopy.CreateEntity(0, lumps, nullptr, nullptr), -12003);
}

TEST_F(TopologyHandleStyleTest, BodyIdsOutsideThePartBindNothing) {
  // Body numbers run from 1 to the count. Hence 0, -1 and count + 1 bind nothing and answer -1,
  // while the count itself binds.
  const int bodies = part->GetBodyCount();
  ASSERT_GE(bodies, 1);
  int ids[] = {1};
  EXPECT_EQ(CK7RSolidBody(handle, 0).CreateEntity(1, ids, nullptr, nullptr, false), -1);
  EXPECT_EQ(CK7RSolidBody(handle, bodies + 1).CreateEntity(1, ids, nullptr, nullptr, false), -1);
  EXPECT_EQ(CK7RSheetBody(handle, -1).CreateEntity(1, ids, nullptr, nullptr), -1);
  // The last valid body number gets past the binding, so the answer is now the shell check's -5040
  // for an id that is no shell.
  EXPECT_EQ(CK7RSheetBody(handle, bodies).CreateEntity(1, ids, nullptr, nullptr), -5040);
}

TEST_F(TopologyHandleStyleTest, BodyWrappersCheckTheirArgumentsAndTraceNothing) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RSolidBody solid(handle, 1);
  // 256 and -1 are turned down with -8000 by the handle's own check, before the body is asked. A
  // value that passes would give the body's answer instead.
  EXPECT_EQ(solid.SetTransparency(256), -8000);
  EXPECT_EQ(solid.SetTransparency(-1), -8000);
  EXPECT_EQ(solid.SetPublication(nullptr), -8201);
  EXPECT_EQ(solid.SetPublication(""), -8201);
  // One character over the limit of 255. Null, empty and too long a name share the code -8201.
  EXPECT_EQ(solid.SetPublication(std::string(256, 'p').c_str()), -8201);
  // 255 characters pass to the body, which has no record yet.
  EXPECT_EQ(solid.SetPublication(std::string(255, 'p').c_str()), -1);
  EXPECT_EQ(solid.SetColor({1, 2, 3}), -1);
  CK7RSheetBody sheet(handle, 1);
  EXPECT_EQ(sheet.SetTransparency(300), -8000);
  EXPECT_EQ(sheet.SetEdgeLineType(1), -1);
  EXPECT_EQ(trace.Take(), "");
  // Visual data traces in every style; a part takes none.
  EXPECT_EQ(solid.SetVisualData(nullptr), -1);
  EXPECT_EQ(trace.Take(), "CK7RSolidBody::SetVisualData\nReturn: -1\n");
  EXPECT_EQ(sheet.SetVisualData(nullptr), -1);
  // Take returns only what was written since the previous Take, so the solid body's lines do not
  // show up again here.
  EXPECT_EQ(trace.Take(), "CK7RSheetBody::SetVisualData\nReturn: -1\n");
}

TEST_F(TopologyHandleStyleTest, HandlesOfAClosedDocumentAnswerMinusOne) {
  const int surface = SupportPlane();
  CK7REdgeLine line(handle);
  // One handle is used before the close and one is not, to show that both end up with the same
  // answer.
  CK7REdgeLine created(handle);
  ASSERT_GT(created.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0), 0);
  CK7RFace face(handle);
  CK7RSolidBody solid(handle, 1);
  CK7RLoop loop(handle);
  ASSERT_EQ(module->CloseV5CATPart(handle), 1);
  ASSERT_EQ(handle, nullptr);
  int ids[] = {1};
  bool flags[] = {true};
  EXPECT_EQ(line.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0), -1);
  // This handle has already created its line and would answer -12003 while the part is open. The
  // check for a closed document comes first, so it gives -1.
  EXPECT_EQ(created.CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0), -1);
  EXPECT_EQ(face.CreateEntity(1, ids, true), -1);
  EXPECT_EQ(loop.CreateEntity(1, ids, true, flags), -1);
  EXPECT_EQ(solid.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(solid.SetVisualData(nullptr), -1);
  EXPECT_EQ(solid.CreateEntity(1, ids, nullptr, nullptr, false), -1);
}

TEST_F(TopologyHandleStyleTest, PointParametersOnTheEdgeCurve) {
  const int surface = SupportPlane();
  double knots[] = {0.0, 1.0, 2.0};
  // The multiplicities add up to 5, which for degree 1 calls for 5 - 1 - 1 = 3 points, the number
  // passed below.
  int multiplicities[] = {2, 1, 2};
  double u[] = {0.0, 0.5, 1.0};
  const int spline = CK7REdgeSpline(handle).CreateEntity(surface, 1, 3, knots, multiplicities, 3, u, u, u, u);
  const int line1 = CK7REdgeLine(handle).CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 10.0}, 1.0);
  const int line2 = CK7REdgeLine(handle).CreateEntity(surface, {}, {1.0, 0.0}, {5.0, 15.0}, 1.0);
  ASSERT_GT(spline, 0);
  struct Case {
    const char* what;
    std::vector<int> ids;
    std::vector<double> first, second;
    K7RParamType end;
    // Both lists hold one entry more than there are p-curves: the first p-curve's value comes
    // twice, then one value follows for each further p-curve.
    std::vector<unsigned> segments;
    std::vector<double> parameters;
  };
  // A spline parameter is measured from the start of its knot segment. With knots 0, 1, 2 the
  // limit 1.5 lies in segment 2 at 1.5 - 1 = 0.5, and 5.0 is held to segment 2 at 2 - 1 = 1.0.
  // Lines have one segment and keep the limit as it is, so ends 10 and 15 give {10, 10, 15}. An
  // end value that is neither start nor end gives segment 1 and parameter 0, even with limits from
  // 3.0.
  const Case cases[] = {
      {"spline end", {spline}, {0.0, 1.5}, {}, K7R_END_PARAM, {2, 2}, {0.5, 0.5}},
      {"spline start", {spline}, {0.0, 1.5}, {}, K7R_START_PARAM, {1, 1}, {0.0, 0.0}},
      // Past the last knot: the last segment and its whole length.
      {"spline beyond", {spline}, {0.0, 5.0}, {}, K7R_END_PARAM, {2, 2}, {1.0, 1.0}},
      {"two lines start", {line1, line2}, {0.0, 10.0}, {5.0, 15.0}, K7R_START_PARAM, {1, 1, 1}, {0.0, 0.0, 5.0}},
      {"two lines end", {line1, line2}, {0.0, 10.0}, {5.0, 15.0}, K7R_END_PARAM, {1, 1, 1}, {10.0, 10.0, 15.0}},
      {"other end value", {line1}, {3.0, 4.0}, {}, static_cast<K7RParamType>(7), {1, 1}, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    // A new result object for each case keeps the lists of one case from passing for the result of
    // the next.
    catv5::handles::PointOnEdgeCurve point;
    ASSERT_TRUE(catv5::handles::LocatePointOnEdgeCurve(*part, static_cast<int>(c.ids.size()), c.ids.data(),
                                                       c.first.data(), c.second.empty() ? nullptr : c.second.data(),
                                                       c.end, point))
        << c.what;
    EXPECT_EQ(point.segments, c.segments) << c.what;
    EXPECT_EQ(point.parameters, c.parameters) << c.what;
  }
  catv5::handles::PointOnEdgeCurve point;
  // A plane's id exists in the part but names no p-curve, so the lookup must fail rather than read
  // the plane as a curve.
  int notPCurve[] = {surface};
  const double range[] = {0.0, 1.0};
  EXPECT_FALSE(catv5::handles::LocatePointOnEdgeCurve(*part, 1, notPCurve, range, nullptr, K7R_END_PARAM, point));
  // Through the handle, the spline's edge curve takes the computed point.
  int ids[] = {spline};
  const int ec = CK7REdgeCurve(handle).CreateEntity(1, ids, {0.0, 1.5}, {}, 0.0, 0.001);
  EXPECT_GT(CK7RPOEC(handle).CreateEntity(ec, K7R_END_PARAM), ec);
}

TEST_F(TopologyHandleStyleTest, FaceHandleCopiesShareTheUnbuiltFace) {
  const int surface = SupportPlane();
  int pcurve = 0;
  EdgeCurveWithPoints(surface, pcurve);
  int ids[] = {pcurve};
  bool orientation[] = {true};
  const int loop = CK7RLoop(handle).CreateEntity(1, ids, true, orientation);
  int loops[] = {loop};
  // The copy outlives the handle that created the face record; both drive one
  // unbuilt face, freed with the last of them.
  auto* first = new CK7RFace(handle);
  CK7RFace second(*first);
  EXPECT_GT(first->CreateEntity(1, loops, true), 0);
  // The creating handle is deleted before the copy is used. Had the face belonged to that handle
  // alone, the next call would work on freed memory.
  delete first;
  EXPECT_EQ(second.CreateEntity(1, loops, true), -12003);
  CK7RFace assigned;
  assigned = second;
  // This handle began unbound and would have answered -1, so -12003 shows that assignment, like
  // copying, shares the created face.
  EXPECT_EQ(assigned.CreateEntity(1, loops, true), -12003);
}

TEST(TopologyHandleJournal, ASecondCreationWritesNoRecord) {
  test::TempDir temp, out;
  CK7RSetTemporaryDir(temp.path().string().c_str());
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RPartOpt options;
  std::string path = out.File("j.CATPart");
  const std::string journal = out.File("j.xml");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  options.journal = 1;
  // One byte more than the length leaves room for the closing zero that strcpy writes.
  options.journalPath = static_cast<char*>(std::malloc(journal.size() + 1));
  std::strcpy(options.journalPath, journal.c_str());
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  auto* part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->m_journalOn, 1);
  CK7RLump lump(handle);
  // The mark is set once the part exists, so Added leaves out what the journal received while the
  // part was created.
  test::JournalMark mark(part);
  EXPECT_EQ(lump.CreateEntity(77), -5048);
  const std::string first = mark.Added();
  // A refused creation is journaled too, with its error code in place of the id. Next still gives
  // the number of the first record after the mark, though that record is already written.
  EXPECT_EQ(first, "<Entity" + std::to_string(mark.Next()) +
                       " Type = \"CK7RLump\">\n<EID>-5048</EID>\n<Vol>77</Vol> \n</Entity" +
                       std::to_string(mark.Next()) + ">");
  CK7RVolume volume(handle);
  int shells[] = {77};
  EXPECT_EQ(volume.CreateEntity(1, shells), -5040);
  const std::size_t afterVolume = mark.Added().size();
  // Makes sure the first volume call did write a record. Without it, the unchanged size after the
  // second call would prove nothing.
  EXPECT_GT(afterVolume, first.size());
  EXPECT_EQ(volume.CreateEntity(1, shells), -12003);
  EXPECT_EQ(mark.Added().size(), afterVolume);
  module->CloseV5CATPart(handle);
  CCatiaV5Session::TerminateV5Session();
  CK7RSetTemporaryDir(nullptr);
}

}  // namespace
