// Colour, transparency, publication and selection-set operations of the face and
// edge-curve handles: the last-topology-entity rule, the refusal codes, the
// trace lines, the journal records and the face-attribute link group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/TopologyHandleSupport.h"

namespace {

class TopologyAttributeTest : public test::TopologyHandleTest {
protected:
  void SetUp() override {
    test::TopologyHandleTest::SetUp();
    // The journal opens before the first entity.
    OpenJournal();
    surface = SupportPlane();
    ASSERT_GT(surface, 0);
  }
  // A line p-curve on the support plane and its edge curve; the edge curve id.
  int EdgeCurve(CK7REdgeCurve& curve) {
    pcurve = CK7REdgeLine().CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0);
    int ids[] = {pcurve};
    return curve.CreateEntity(1, ids, {0.0, 1.0}, {}, 0.0, 0.001);
  }
  // A new-method loop of the last p-curve; its id.
  int Loop() {
    int ids[] = {pcurve};
    bool orientation[] = {true};
    return CK7RLoop().CreateEntity(1, ids, true, orientation);
  }
  // A new-method face of a new loop; its id.
  int Face(CK7RFace& face) {
    int loops[] = {Loop()};
    return face.CreateEntity(1, loops, true);
  }
  static std::string Record(int n, const std::string& type, int eid, const std::string& body) {
    return test::TopologyHandleTest::Record(n, type, eid, body);
  }

  int surface = 0;
  int pcurve = 0;
};

// The face-attribute link templates, as the document lists them.
const char kFirstTemplate[] =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E00300000000223C0000003B01013B016F3B01003B"
    "01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B01743B01653B01243B01"
    "003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B0166"
    "3B01653B01613B01743B010F3B01003B01423B01723B01653B01703B01413B01633B01633B01653B01733B01733B012E3B01663B01653B"
    "01613B0174";
const char kSecondTemplate[] =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022440000003B01113B01033B01803B"
    "01893B01983B01C73B01003B01003B014E3B01463B01363B014C3B01063B01693B01003B01093B018F3B01573B01003B01003B01003B01"
    "003B01053B01433B01413B01543B01493B01413B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B0100"
    "3B01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01423B01723B01653B01703B01413B"
    "01633B01633B01653B01733B01733B012E3B01663B01653B01613B0174";

TEST_F(TopologyAttributeTest, FaceAttributesWithTheirTraceAndJournal) {
  ASSERT_EQ(part->AddSelectionSet("S1"), 0);
  CK7REdgeCurve curve;
  ASSERT_GT(EdgeCurve(curve), 0);
  CK7RFace face;
  const int id = Face(face);
  ASSERT_GT(id, 0);
  ASSERT_TRUE(part->m_linkEntries.empty());
  test::TraceCapture trace(out.File("trace.log"));
  test::JournalMark mark(part);
  const int n = mark.Next();

  EXPECT_EQ(face.SetColor({10, 20, 30}), 0);
  EXPECT_EQ(trace.Take(), "CK7RFace::SetColor\nColor: 10 20 30\nReturn: 0\n");
  // The first face colour registers the link group: kind 3, two templates, index 12.
  EXPECT_EQ(part->m_linkKinds, std::vector<int>{3});
  ASSERT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->m_linkEntries[0], kFirstTemplate);
  EXPECT_EQ(part->m_linkEntries[1], kSecondTemplate);
  EXPECT_EQ(part->BrepAccessLinkNumber(), 12);
  // The first colour of a face stays; the group is registered once.
  EXPECT_EQ(face.SetColor({1, 2, 3}), 0);
  trace.Take();
  EXPECT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->GetFaceColor(id).red, 10);
  EXPECT_EQ(part->GetFaceColor(id).blue, 30);

  EXPECT_EQ(face.SetTransparency(128), 0);
  EXPECT_EQ(trace.Take(), "CK7RFace::SetTransparency\nReturn: 0\n");
  EXPECT_EQ(part->GetFaceTransparency(id), 128);
  EXPECT_EQ(face.AddToSelectionSet(1), 0);
  EXPECT_EQ(trace.Take(), "CK7RFace::AddToSelectionSet\nReturn: 0\n");
  EXPECT_EQ(face.SetPublication("Top\tFace"), 0);
  EXPECT_EQ(trace.Take(), "CK7RFace::SetPublication - Pub Name : Top\tFace \nReturn: 0\n");
  EXPECT_EQ(part->GetTopologyPublication(CCatV5Part::kTopologyFace, id), "Top Face");
  // The kindless registries that the shell builder reads hold them too.
  EXPECT_EQ(part->GetTopologyPublication(id), "Top Face");
  std::vector<int> sets;
  EXPECT_EQ(part->GetTopologySelectionSets(id, sets), 1);

  EXPECT_EQ(mark.Added(), Record(n, "CK7RFaceCOLOR", id, "<COLOR>10,20,30</COLOR>") +
                              Record(n + 1, "CK7RFaceCOLOR", id, "<COLOR>1,2,3</COLOR>") +
                              Record(n + 2, "CK7RFaceTransparency", id, "<Transparency>128</Transparency>") +
                              Record(n + 3, "CK7RFaceSelectionSet", id, "<SSID>1</SSID>") +
                              Record(n + 4, "CK7RFacePublication", id, "<PubName>Top Face</PubName>"));
}

TEST_F(TopologyAttributeTest, RangeRefusalsOfColourTransparencyAndSets) {
  ASSERT_EQ(part->AddSelectionSet("S1"), 0);
  CK7REdgeCurve curve;
  ASSERT_GT(EdgeCurve(curve), 0);
  CK7RFace face;
  const int id = Face(face);
  test::TraceCapture trace(out.File("trace.log"));
  test::JournalMark mark(part);
  const int n = mark.Next();

  const K7RColor colours[] = {{256, 0, 0}, {0, 256, 0}, {0, 0, 256}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (const K7RColor& c : colours) {
    EXPECT_EQ(face.SetColor(c), -5008);
    EXPECT_EQ(trace.Take(), "CK7RFace::SetColor\nColor: " + std::to_string(c.red) + " " + std::to_string(c.green) +
                                " " + std::to_string(c.blue) + "\nReturn: -5008\n");
  }
  for (int t : {-1, 256}) EXPECT_EQ(face.SetTransparency(t), -8000) << t;
  EXPECT_EQ(trace.Take(), "CK7RFace::SetTransparency\nReturn: -8000\nCK7RFace::SetTransparency\nReturn: -8000\n");
  // Set ids outside 1..count, and the same set twice.
  EXPECT_EQ(face.AddToSelectionSet(0), -8102);
  EXPECT_EQ(face.AddToSelectionSet(2), -8102);
  EXPECT_EQ(face.AddToSelectionSet(1), 0);
  EXPECT_EQ(face.AddToSelectionSet(1), -8102);
  EXPECT_EQ(trace.Take(), "CK7RFace::AddToSelectionSet\nReturn: -8102\nCK7RFace::AddToSelectionSet\nReturn: -8102\n"
                          "CK7RFace::AddToSelectionSet\nReturn: 0\nCK7RFace::AddToSelectionSet\nReturn: -8102\n");
  std::vector<int> sets;
  EXPECT_EQ(part->GetTopologySelectionSets(CCatV5Part::kTopologyFace, id, sets), 1);
  EXPECT_EQ(part->GetTopologySelectionSets(id, sets), 1);

  // Nothing else recorded, no link group; each selection-set call is journalled.
  EXPECT_EQ(part->GetFaceColor(id).red, -1);
  EXPECT_EQ(part->GetFaceTransparency(id), -1);
  EXPECT_TRUE(part->m_linkEntries.empty());
  EXPECT_EQ(mark.Added(), Record(n, "CK7RFaceSelectionSet", id, "<SSID>0</SSID>") +
                              Record(n + 1, "CK7RFaceSelectionSet", id, "<SSID>2</SSID>") +
                              Record(n + 2, "CK7RFaceSelectionSet", id, "<SSID>1</SSID>") +
                              Record(n + 3, "CK7RFaceSelectionSet", id, "<SSID>1</SSID>"));
}

TEST_F(TopologyAttributeTest, OnlyTheLastTopologyEntityTakesAttributes) {
  ASSERT_EQ(part->AddSelectionSet("S1"), 0);
  CK7REdgeCurve curve;
  const int ec = EdgeCurve(curve);
  ASSERT_GT(ec, 0);
  CK7RFace face;
  const int id = Face(face);
  // A loop made after the face: the face is no longer the last topology entity.
  const int loop = Loop();
  ASSERT_EQ(loop, id + 1);
  EXPECT_EQ(face.SetColor({1, 2, 3}), -5081);
  EXPECT_EQ(face.SetTransparency(5), -5081);
  EXPECT_EQ(face.AddToSelectionSet(1), -5081);
  EXPECT_EQ(face.SetPublication("F"), -5081);
  EXPECT_EQ(curve.AddToSelectionSet(1), -5082);
  EXPECT_EQ(curve.SetPublication("E"), -5082);
  EXPECT_EQ(part->GetFaceColor(id).red, -1);
  EXPECT_EQ(part->GetFaceColor(loop).red, -1);
  EXPECT_EQ(part->GetFaceTransparency(loop), -1);
  EXPECT_FALSE(part->GetTopologyPublication(loop).has_value());
  EXPECT_TRUE(part->m_linkEntries.empty());

  // Two faces one after the other: the first face's handle sets the second's.
  CK7RFace first;
  CK7RFace second;
  const int f1 = Face(first);
  const int f2 = Face(second);
  ASSERT_GT(f2, f1);
  EXPECT_EQ(first.SetTransparency(77), 0);
  EXPECT_EQ(part->GetFaceTransparency(f2), 77);
  EXPECT_EQ(part->GetFaceTransparency(f1), -1);

  // A point on the edge curve is the last topology entity now.
  CK7REdgeCurve other;
  const int ec2 = EdgeCurve(other);
  EXPECT_EQ(other.AddToSelectionSet(1), 0);
  EXPECT_GT(CK7RPOEC().CreateEntity(ec2, K7R_START_PARAM), 0);
  EXPECT_EQ(other.SetPublication("E2"), -5082);
  EXPECT_EQ(first.SetColor({1, 1, 1}), -5081);
  std::vector<int> sets;
  EXPECT_EQ(part->GetTopologySelectionSets(CCatV5Part::kTopologyEdgeCurve, ec2, sets), 1);
}

TEST_F(TopologyAttributeTest, PublicationNamesAndTheirRefusals) {
  CK7REdgeCurve curve;
  const int ec = EdgeCurve(curve);
  // A wireframe entity's publication holds "Wire".
  PublicationRecord wire;
  wire.kind = 1;
  wire.objectId = 5;
  wire.name = "Wire";
  part->m_publications.push_back(wire);
  test::TraceCapture trace(out.File("trace.log"));
  test::JournalMark mark(part);
  const int n = mark.Next();

  // Refused at once, without trace or journal: a part publication's name.
  EXPECT_EQ(curve.SetPublication("Wire"), -8201);
  EXPECT_EQ(trace.Take(), "");
  // An over-long or empty name of an edge curve: traced and journalled, not recorded.
  const std::string longName(256, 'a');
  EXPECT_EQ(curve.SetPublication(longName.c_str()), -8201);
  EXPECT_EQ(trace.Take(), "CK7REdgeCurve::SetPublication - Pub Name : " + longName + " \nReturn: -8201\n");
  EXPECT_EQ(curve.SetPublication(""), -8201);
  trace.Take();
  // An absent name is refused before anything copies it, with its trace lines only.
  EXPECT_EQ(curve.SetPublication(nullptr), -8201);
  EXPECT_EQ(trace.Take(), "CK7REdgeCurve::SetPublication - Pub Name : (null) \nReturn: -8201\n");
  EXPECT_FALSE(part->GetTopologyPublication(CCatV5Part::kTopologyEdgeCurve, ec).has_value());
  EXPECT_EQ(curve.SetPublication("Rim"), 0);
  // The edge curve is published now.
  EXPECT_EQ(curve.SetPublication("Other"), -8203);
  EXPECT_EQ(trace.Take(), "CK7REdgeCurve::SetPublication - Pub Name : Rim \nReturn: 0\n");

  EXPECT_EQ(mark.Added(), Record(n, "CK7REdgeCurvePublication", ec, "<PubName>" + longName + "</PubName>") +
                              Record(n + 1, "CK7REdgeCurvePublication", ec, "<PubName></PubName>") +
                              Record(n + 2, "CK7REdgeCurvePublication", ec, "<PubName>Rim</PubName>"));

  CK7RFace face;
  const int id = Face(face);
  trace.Take();
  test::JournalMark faceMark(part);
  const int m = faceMark.Next();
  // A name an edge curve carries; then a 256-character name of a face, which
  // is checked as far as the recording.
  EXPECT_EQ(face.SetPublication("Rim"), -8201);
  EXPECT_EQ(face.SetPublication(longName.c_str()), -8201);
  EXPECT_EQ(trace.Take(), "CK7RFace::SetPublication - Pub Name : " + longName + " \nReturn: -8201\n");
  const std::string longest(255, 'b');
  EXPECT_EQ(face.SetPublication(longest.c_str()), 0);
  EXPECT_EQ(face.SetPublication("Another"), -8203);
  EXPECT_EQ(trace.Take(), "CK7RFace::SetPublication - Pub Name : " + longest + " \nReturn: 0\n");
  EXPECT_EQ(part->GetTopologyPublication(CCatV5Part::kTopologyFace, id), longest);

  EXPECT_EQ(faceMark.Added(), Record(m, "CK7RFacePublication", id, "<PubName>" + longName + "</PubName>") +
                                  Record(m + 1, "CK7RFacePublication", id, "<PubName>" + longest + "</PubName>"));
}

TEST_F(TopologyAttributeTest, FacesAndEdgeCurvesOfOneIdStayApart) {
  ASSERT_EQ(part->AddSelectionSet("S1"), 0);
  CK7REdgeCurve curve;
  ASSERT_GT(EdgeCurve(curve), 0);
  CK7RFace face;
  const int id = Face(face);
  EXPECT_EQ(face.AddToSelectionSet(1), 0);
  EXPECT_EQ(face.SetPublication("F"), 0);
  // Loop and face ids are no entity ids: the next edge curve may take the face's id.
  CK7REdgeCurve next;
  const int ec = EdgeCurve(next);
  ASSERT_EQ(ec, id);
  EXPECT_EQ(next.AddToSelectionSet(1), 0);
  EXPECT_EQ(next.SetPublication("F"), -8201);
  EXPECT_EQ(next.SetPublication("E"), 0);
  EXPECT_EQ(part->GetTopologyPublication(CCatV5Part::kTopologyFace, id), "F");
  EXPECT_EQ(part->GetTopologyPublication(CCatV5Part::kTopologyEdgeCurve, ec), "E");
  std::vector<int> sets;
  EXPECT_EQ(part->GetTopologySelectionSets(CCatV5Part::kTopologyFace, id, sets), 1);
  EXPECT_EQ(part->GetTopologySelectionSets(CCatV5Part::kTopologyEdgeCurve, ec, sets), 1);
}

TEST_F(TopologyAttributeTest, OldTopologyMethodAndHandlesWithoutEntity) {
  ASSERT_EQ(part->AddSelectionSet("S1"), 0);
  CK7REdgeCurve curve;
  ASSERT_GT(EdgeCurve(curve), 0);
  CK7RFace face;
  const int id = Face(face);
  test::TraceCapture trace(out.File("trace.log"));
  test::JournalMark mark(part);
  const int n = mark.Next();

  // Handles without an internal entity: -1, no trace, no journal.
  CK7RFace none;
  CK7REdgeCurve noCurve;
  EXPECT_EQ(none.SetColor({1, 2, 3}), -1);
  EXPECT_EQ(none.SetTransparency(1), -1);
  EXPECT_EQ(none.AddToSelectionSet(1), -1);
  EXPECT_EQ(none.SetPublication("N"), -1);
  EXPECT_EQ(noCurve.AddToSelectionSet(1), -1);
  EXPECT_EQ(noCurve.SetPublication("N"), -1);
  EXPECT_EQ(trace.Take(), "");
  EXPECT_EQ(mark.Added(), "");

  // A first vertex starts the old method (one point is too few: -5075).
  int points[] = {5};
  EXPECT_EQ(CK7RVertex().CreateEntity(1, points), -5075);
  ASSERT_EQ(part->m_oldTopologyMethod, 1);
  trace.Take();
  const int m = mark.Next();
  EXPECT_EQ(face.SetTransparency(1), -1);
  EXPECT_EQ(face.AddToSelectionSet(1), -1);
  EXPECT_EQ(curve.AddToSelectionSet(1), -1);
  EXPECT_EQ(face.SetPublication("Old"), -1);
  EXPECT_EQ(curve.SetPublication(std::string(300, 'x').c_str()), -8201);
  // The old-method colour goes to the face being built: none has been, so -1;
  // an out-of-range colour is refused by the face itself. The group is registered.
  EXPECT_EQ(face.SetColor({1, 2, 3}), -1);
  EXPECT_EQ(face.SetColor({300, 2, 3}), -5008);
  EXPECT_EQ(trace.Take(), "CK7RFace::SetTransparency\nReturn: -1\nCK7RFace::AddToSelectionSet\nReturn: -1\n"
                          "CK7REdgeCurve::AddToSelectionSet\nReturn: -1\n"
                          "CK7RFace::SetPublication - Pub Name : Old \nReturn: -1\n"
                          "CK7REdgeCurve::SetPublication - Pub Name : " + std::string(300, 'x') +
                              " \nReturn: -8201\n"
                          "CK7RFace::SetColor\nColor: 1 2 3\nReturn: -1\nCK7RFace::SetColor\nColor: 300 2 3\n"
                          "Return: -5008\n");
  EXPECT_EQ(part->BrepAccessLinkNumber(), 12);
  EXPECT_EQ(part->GetFaceColor(id).red, -1);
  EXPECT_EQ(part->GetFaceTransparency(id), -1);
  // Selection-set and publication calls are journalled; colours of the old method are not.
  const int ec = id;
  EXPECT_EQ(mark.Added(), Record(m, "CK7RFaceSelectionSet", ec, "<SSID>1</SSID>") +
                              Record(m + 1, "CK7REdgeCurveSelectionSet", ec, "<SSID>1</SSID>") +
                              Record(m + 2, "CK7RFacePublication", ec, "<PubName>Old</PubName>") +
                              Record(m + 3, "CK7REdgeCurvePublication", ec,
                                     "<PubName>" + std::string(300, 'x') + "</PubName>"));
  EXPECT_EQ(m, n);
}

TEST_F(TopologyAttributeTest, AnnotationsFollowTheLastTopologyEntity) {
  CK7REdgeCurve curve;
  ASSERT_GT(EdgeCurve(curve), 0);
  CK7RFace face;
  ASSERT_GT(Face(face), 0);
  K7RDrwText empty;
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = static_cast<char*>(std::malloc(2));
  std::strcpy(text.lines[0].text, "T");
  // Refused: the intake's code; the edge curve is not the entity created last;
  // no annotation. Nothing is kept and the link group is not registered.
  EXPECT_EQ(face.SetAnnotation(&empty), -5078);
  EXPECT_EQ(curve.SetAnnotation(&text), -1);
  EXPECT_EQ(curve.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -1);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_TRUE(part->m_linkEntries.empty());
  EXPECT_TRUE(part->m_topologyAnnotationCopies.empty());
  // Taken on the face: the running number, the link group, the part's own copy.
  EXPECT_EQ(face.SetAnnotation(&text), 1);
  EXPECT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->m_topologyAnnotationCopies.size(), 1u);
  EXPECT_EQ(part->GetAnnotationCount(), 1);
}

TEST_F(TopologyAttributeTest, AttributesReachTheBuiltSheet) {
  ASSERT_EQ(part->AddSelectionSet("S1"), 0);
  // A face of two p-curves whose edge curves meet at both ends.
  CK7REdgeCurve first;
  ASSERT_GT(EdgeCurve(first), 0);
  const int a = pcurve;
  EXPECT_EQ(first.SetPublication("Rim"), 0);
  EXPECT_EQ(first.AddToSelectionSet(1), 0);
  const int firstCurve = part->m_lastEdgeCurveId;
  CK7RPOEC().CreateEntity(firstCurve, K7R_START_PARAM);
  CK7RPOEC().CreateEntity(firstCurve, K7R_END_PARAM);
  CK7REdgeCurve second;
  const int secondCurve = EdgeCurve(second);
  CK7RPOEC().CreateEntity(secondCurve, K7R_START_PARAM);
  CK7RPOEC().CreateEntity(secondCurve, K7R_END_PARAM);
  int pcurves[] = {a, pcurve};
  bool orientations[] = {true, true};
  int loops[] = {CK7RLoop().CreateEntity(2, pcurves, true, orientations)};
  CK7RFace face;
  const int id = face.CreateEntity(1, loops, true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(face.SetColor({10, 20, 30}), 0);
  EXPECT_EQ(face.SetTransparency(128), 0);
  EXPECT_EQ(face.SetPublication("Disc"), 0);

  int faces[] = {id};
  bool faceOrientations[] = {true};
  CK7RShell shell;
  const int shellId = shell.CreateEntity(1, faces, faceOrientations, false);
  ASSERT_GT(shellId, 0);
  // The built face is number 1 of the body.
  ASSERT_EQ(part->BuiltFaceColors().size(), 1u);
  EXPECT_EQ(part->BuiltFaceColors().begin()->first, 1);
  EXPECT_EQ(part->BuiltFaceColors().begin()->second.red, 10);
  EXPECT_EQ(part->BuiltFaceColors().begin()->second.blue, 30);
  EXPECT_EQ(part->BuiltFaceTransparencies(), (std::multimap<int, int>{{1, 128}}));
  EXPECT_EQ(part->BuiltFacePublications(), (std::multimap<int, std::string>{{1, "Disc"}}));
  ASSERT_EQ(part->BuiltEdgePublications().size(), 1u);
  EXPECT_EQ(part->BuiltEdgePublications().begin()->second, "Rim");
  EXPECT_EQ(part->BuiltEdgeSelectionSets().size(), 1u);
  int shells[] = {shellId};
  EXPECT_GT(CK7RSheetBody().CreateEntity(1, shells, nullptr, nullptr), 0);
  EXPECT_EQ(module->CloseV5File(0), 1);
  part = nullptr;
}

// Bound handles: no trace lines, the same records, and -1 once the document is closed.
class TopologyAttributeStyleTest : public test::SessionTest {};

TEST_F(TopologyAttributeStyleTest, BoundHandlesRecordWithoutTraceLines) {
  ASSERT_TRUE(SessionState().m_handleStyle);
  K7RPartOpt options;
  std::string path = out.File("attr.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  auto* part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
  ASSERT_NE(part, nullptr);
  auto* plane = new CPlanarSurface();
  plane->BindDocument(part);
  const int surface = plane->CreateEntity({}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 1.0, 1.0, {-1.0, 1.0}, {-1.0, 1.0},
                                          false, nullptr);
  ASSERT_GT(surface, 0);
  test::TraceCapture trace(out.File("trace.log"));
  int ids[] = {CK7REdgeLine(handle).CreateEntity(surface, {}, {1.0, 0.0}, {0.0, 1.0}, 1.0)};
  CK7REdgeCurve curve(handle);
  const int ec = curve.CreateEntity(1, ids, {0.0, 1.0}, {}, 0.0, 0.001);
  ASSERT_GT(ec, 0);
  EXPECT_EQ(curve.SetPublication("Edge"), 0);
  EXPECT_EQ(part->GetTopologyPublication(CCatV5Part::kTopologyEdgeCurve, ec), "Edge");
  bool orientation[] = {true};
  int loops[] = {CK7RLoop(handle).CreateEntity(1, ids, true, orientation)};
  CK7RFace face(handle);
  const int id = face.CreateEntity(1, loops, true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(face.SetColor({4, 5, 6}), 0);
  EXPECT_EQ(face.SetTransparency(9), 0);
  EXPECT_EQ(part->GetFaceColor(id).green, 5);
  EXPECT_EQ(part->GetFaceTransparency(id), 9);
  EXPECT_EQ(face.AddToSelectionSet(1), -8102);
  EXPECT_EQ(trace.Take(), "");

  module->CloseV5CATPart(handle);
  EXPECT_EQ(face.SetColor({4, 5, 6}), -1);
  EXPECT_EQ(curve.SetPublication("Late"), -1);
}

}  // namespace
