// Graphic attributes of wireframe entities: the visual property values, their
// positions, the set-once codes and the journal records.
#include <gtest/gtest.h>

#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/Circle3D.h"
#include "entities/wire/Line3D.h"
#include "entities/wire/Point3D.h"
#include "part/FilterRecord.h"
#include "part/SpecObjectRecords.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// Sets colour, line type, thickness, visibility and layer on wire entities and compares the stored
// hex text, its place in the property list, the return codes and the journal bytes. Each test
// opens a fresh part through Start, creates entities in it and reads the outcome back through the
// entity's m_specObjectId, which selects an entry of the part's object list. A setter succeeds at
// most once per entity here, so the order of calls inside a test is part of what it checks.
const K7RPlane kPlane{{9.0, 9.0, 9.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};

class WireGraphicTest : public test::BRepTest {
protected:
  // Restart comes before NewPart so that one test can loop over several releases. The journal,
  // when a path is given, is opened before any entity exists. The const_cast is there only because
  // CreateV5LogFile takes a non-const char pointer.
  void Start(int release, const std::string& journal = {}) {
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    if (!journal.empty()) {
      ASSERT_EQ(module->CreateV5LogFile(const_cast<char*>(journal.c_str())), 0);
    }
  }
  // Entities the part owns once created.
  CLine3D* NewLine() {
    auto* line = new CLine3D();
    // A result of zero or less means creation failed; the object then still belongs to this helper
    // and is deleted here.
    if (line->CreateEntity(K7RVector{1, 2, 3}, K7RVector{4, 6, 3}, nullptr) <= 0) {
      delete line;
      // ASSERT macros work only in functions returning void, so the helper records the failure and
      // returns null; the caller's ASSERT_NE ends the test.
      ADD_FAILURE() << "line";
      return nullptr;
    }
    return line;
  }
  CCircle3D* NewCircle() {
    auto* circle = new CCircle3D();
    if (circle->CreateEntity(K7RVector{1, 2, 3}, kPlane, 2.0, 0.0, 90.0, nullptr) <= 0) {
      delete circle;
      ADD_FAILURE() << "circle";
      return nullptr;
    }
    return circle;
  }
  CPoint3D* NewPoint() {
    auto* point = new CPoint3D();
    if (point->CreateEntity(K7RVector{1, 2, 3}, nullptr) <= 0) {
      delete point;
      ADD_FAILURE() << "point";
      return nullptr;
    }
    return point;
  }
  SpecObjectEntry& Entry(const CWireEntity& e) {
    // Object ids count from 1 and the list from 0. The id must be positive, because 0 minus 1
    // wraps to a huge unsigned index and operator[] does no range check.
    return *part->m_partSpecObjects[static_cast<std::size_t>(e.m_specObjectId) - 1];
  }
  std::string Property(const CWireEntity& e, const char* name) {
    for (const SpecPropertyRecord& p : Entry(e).Properties) {
      if (p.Name == name) return p.Value;
    }
    // A marker instead of an empty string keeps a missing property distinct from one whose value
    // is empty.
    return "<none>";
  }
  // Gives the zero-based place of the first property with that name, or -1 when there is none.
  int PositionOf(const CWireEntity& e, const char* name) {
    const auto& props = Entry(e).Properties;
    for (std::size_t i = 0; i < props.size(); ++i) {
      if (props[i].Name == name) return static_cast<int>(i);
    }
    return -1;
  }
  std::string LayerNamed(int number) {
    for (const FilterRecord& layer : part->m_layers) {
      if (LayerNumber(layer) == number) return LayerName(layer);
    }
    return "<none>";
  }
};

TEST_F(WireGraphicTest, LineStyleValuesInAnyOrder) {
  Start(5);
  // Line type 3, then colour (10, 20, 30): the colour goes before the type.
  CLine3D* line = NewLine();
  ASSERT_NE(line, nullptr);
  const int count = Entry(*line).PropertyCount;
  // In the values below, the byte after 84 is a flag sum: 01 colour, 08 type, 10 thickness. The
  // byte before 84 is 0xE7 plus the number of bytes after it, so a type alone (08 03) gives E9 and
  // a colour with a type (09 0A 14 1E 03) gives EC.
  EXPECT_EQ(line->SetCurveLineType(3), 0);
  EXPECT_EQ(Property(*line, "VPLine"), "8EE9840803");
  EXPECT_EQ(line->SetColor({10, 20, 30}), 0);
  EXPECT_EQ(Property(*line, "VPLine"), "8EEC84090A141E03");
  // The second setter rewrites the same VPLine property instead of adding another, so two calls
  // raise the count by one.
  EXPECT_EQ(Entry(*line).PropertyCount, count + 1);
  // Below release index 7 VPGlobal stands at 4, so the line style comes directly behind it.
  EXPECT_EQ(PositionOf(*line, "VPLine"), 5);

  // Colour, type, thickness on a circle; the count grows by one only.
  CCircle3D* circle = NewCircle();
  ASSERT_NE(circle, nullptr);
  const int circleCount = Entry(*circle).PropertyCount;
  EXPECT_EQ(circle->SetColor({255, 0, 0}), 0);
  EXPECT_EQ(Property(*circle, "VPLine"), "8EEB8401FF0000");
  EXPECT_EQ(circle->SetCurveLineType(2), 0);
  EXPECT_EQ(Property(*circle, "VPLine"), "8EEC8409FF000002");
  EXPECT_EQ(circle->SetCurveLineThickness(4), 0);
  EXPECT_EQ(Property(*circle, "VPLine"), "8EED8419FF00000204");
  EXPECT_EQ(Entry(*circle).PropertyCount, circleCount + 1);

  // Thickness first, then type: the type still stands before the thickness.
  CLine3D* other = NewLine();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->SetCurveLineThickness(4), 0);
  EXPECT_EQ(Property(*other, "VPLine"), "8EE9841004");
  EXPECT_EQ(other->SetCurveLineType(2), 0);
  EXPECT_EQ(Property(*other, "VPLine"), "8EEA84180204");
}

TEST_F(WireGraphicTest, SetOnceCodesAndRanges) {
  Start(7);
  CLine3D* line = NewLine();
  ASSERT_NE(line, nullptr);
  // A refused value leaves the flag clear.
  EXPECT_EQ(line->SetCurveLineType(0), -8002);
  EXPECT_EQ(line->SetCurveLineType(8), -8002);
  // The range is 1 to 7, and the two refusals before this call have not used it up.
  EXPECT_EQ(line->SetCurveLineType(7), 0);
  // The value 1 is in range, so this is the set-once refusal; line type reports both reasons with
  // -8002, and thickness does the same with -8003.
  EXPECT_EQ(line->SetCurveLineType(1), -8002);
  EXPECT_EQ(line->SetCurveLineThickness(0), -8003);
  EXPECT_EQ(line->SetCurveLineThickness(56), -8003);
  EXPECT_EQ(line->SetCurveLineThickness(55), 0);
  EXPECT_EQ(line->SetCurveLineThickness(1), -8003);
  EXPECT_EQ(line->SetColor({256, 0, 0}), -5008);
  EXPECT_EQ(line->SetColor({0, -1, 0}), -5008);
  EXPECT_EQ(line->SetColor({1, 2, 3}), 0);
  // Colour has separate codes: -5008 for a component outside 0..255 and -5009 for a second call,
  // even with the same colour.
  EXPECT_EQ(line->SetColor({1, 2, 3}), -5009);
  // Flag 19 is 01 + 08 + 10; behind the colour stand type 7 and thickness 55, which is 0x37.
  EXPECT_EQ(Property(*line, "VPLine"), "8EED8419010203" "0737");
  EXPECT_EQ(line->SetVisibility(static_cast<K7RVisibility>(2)), -5010);
  // Show uses up the call and changes no property.
  const std::string global = Property(*line, "VPGlobal");
  EXPECT_EQ(line->SetVisibility(K7R_SHOW), 0);
  EXPECT_EQ(Property(*line, "VPGlobal"), global);
  EXPECT_EQ(line->SetVisibility(K7R_HIDE), -5011);
  // The refused hide must leave the earlier show state in place.
  EXPECT_EQ(line->m_show, 1);
  // Layer 1000 is refused without touching the flag.
  EXPECT_EQ(line->SetLayer(1000, nullptr), -1);
  EXPECT_EQ(line->SetLayer(-1, nullptr), -1);
  EXPECT_EQ(line->SetLayer(5, nullptr), 0);
  EXPECT_EQ(line->SetLayer(6, nullptr), -5015);
  // A point has no line style; transparency belongs to the cloud mesh.
  CPoint3D* point = NewPoint();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->SetCurveLineType(2), -1);
  EXPECT_EQ(point->SetCurveLineThickness(2), -1);
  EXPECT_EQ(point->SetTransparency(10), -1);
}

TEST_F(WireGraphicTest, MissingEntryKeepsTheFlagSet) {
  Start(7);
  CLine3D* line = NewLine();
  ASSERT_NE(line, nullptr);
  const int id = line->m_specObjectId;
  // Simulates an entity without an entry. Colour, type, thickness and visibility mark themselves
  // as used before they look for the entry, so they fail with -1 and yet count as called.
  line->m_specObjectId = 0;
  EXPECT_EQ(line->SetColor({1, 2, 3}), -1);
  EXPECT_EQ(line->SetCurveLineType(2), -1);
  EXPECT_EQ(line->SetCurveLineThickness(2), -1);
  EXPECT_EQ(line->SetVisibility(K7R_HIDE), -1);
  // The member already says hidden although no property could be rewritten.
  EXPECT_EQ(line->m_show, 0);
  // The layer check comes before its flag.
  EXPECT_EQ(line->SetLayer(5, nullptr), -1);
  // The id must be back before Property runs, since Entry indexes the list with it. The four
  // setters now answer with their set-once codes.
  line->m_specObjectId = id;
  EXPECT_EQ(line->SetColor({1, 2, 3}), -5009);
  EXPECT_EQ(line->SetCurveLineType(2), -8002);
  EXPECT_EQ(line->SetCurveLineThickness(2), -8003);
  EXPECT_EQ(line->SetVisibility(K7R_HIDE), -5011);
  EXPECT_EQ(Property(*line, "VPLine"), "<none>");
  EXPECT_EQ(line->SetLayer(5, nullptr), 0);
}

TEST_F(WireGraphicTest, LayerAndVisibilityRewriteTheGlobalValue) {
  struct Case {
    int release;
    bool hideFirst;
    int layer;
    const char* before;
    const char* hidden;
    const char* after;
  };
  // A layer is split: its low byte follows the flag byte and bits 8 and 9 become the flag's top
  // two bits. Layer 300 is 0x12C, giving 44 2C; layer 999 is 0x3E7, giving C4 E7. Hiding sets the
  // bits 09, so C4 becomes CD, and a later layer change keeps them: 4D 2C. At release 0 the value
  // starts one byte shorter and grows when the layer is written, hence E9 turning into EA.
  const Case cases[] = {
      {5, false, 300, "8EEA84C4FF00", "8EEA84C4FF00", "8EEA84442C00"},
      {5, true, 300, "8EEA84C4FF00", "8EEA84CDFF00", "8EEA844D2C00"},
      {5, false, 0, "8EEA84C4FF00", "8EEA84C4FF00", "8EEA84040000"},
      {5, false, 999, "8EEA84C4FF00", "8EEA84C4FF00", "8EEA84C4E700"},
      {0, true, 7, "8EE9842200", "8EE9842B00", "8EEA840D0700"},
      {0, false, 7, "8EE9842200", "8EE9842200", "8EEA84040700"},
  };
  for (const Case& c : cases) {
    // Makes the trace number tell the cases apart: release 5, hidden first, layer 300 gives 55300.
    SCOPED_TRACE(c.release * 10000 + c.layer + (c.hideFirst ? 5000 : 0));
    Start(c.release);
    CLine3D* line = NewLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Property(*line, "VPGlobal"), c.before);
    EXPECT_EQ(PositionOf(*line, "VPGlobal"), c.release < 7 ? 4 : 0);
    if (c.hideFirst) {
      EXPECT_EQ(line->SetVisibility(K7R_HIDE), 0);
      EXPECT_EQ(line->m_show, 0);
    }
    EXPECT_EQ(Property(*line, "VPGlobal"), c.hidden);
    EXPECT_EQ(line->SetLayer(c.layer, nullptr), 0);
    EXPECT_EQ(Property(*line, "VPGlobal"), c.after);
  }
  // Hidden after the layer: the layer flag 0x44 becomes 0x4D.
  Start(7);
  CCircle3D* circle = NewCircle();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->SetLayer(300, "Top\tSide"), 0);
  EXPECT_EQ(circle->SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(Property(*circle, "VPGlobal"), "8EEA844D2C00");
  // The tab in the given name is stored as a space.
  EXPECT_EQ(LayerNamed(300), "Top Side");
}

// Releases 5 and 8 lie on either side of index 7, where the place of the properties changes;
// VPPoint follows VPGlobal in both.
TEST_F(WireGraphicTest, PointColourPosition) {
  for (int release : {5, 8}) {
    SCOPED_TRACE(release);
    Start(release);
    CPoint3D* point = NewPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->SetColor({255, 0, 128}), 0);
    EXPECT_EQ(Property(*point, "VPPoint"), "8EEB8401FF0080");
    EXPECT_EQ(PositionOf(*point, "VPPoint"), release < 7 ? 5 : 1);
  }
}

TEST_F(WireGraphicTest, JournalRecords) {
  Start(7, out.File("graphic.xml"));
  CLine3D* line = NewLine();
  ASSERT_NE(line, nullptr);
  // Journal records carry the geometry number, not the spec object id that Entry uses.
  const int eid = line->m_geometryId;
  // Creating the line may already have written to the stream, so its length and the counter are
  // taken here and only what follows is compared.
  const test::Bytes before = test::StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;
  EXPECT_EQ(line->SetColor({255, 0, 0}), 0);
  EXPECT_EQ(line->SetCurveLineType(3), 0);
  EXPECT_EQ(line->SetCurveLineThickness(4), 0);
  EXPECT_EQ(line->SetLayer(12, "L"), 0);
  EXPECT_EQ(line->SetVisibility(K7R_HIDE), 0);
  // Refused calls write nothing.
  EXPECT_EQ(line->SetColor({1, 1, 1}), -5009);
  EXPECT_EQ(line->SetLayer(13, nullptr), -5015);
  const test::Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  // Numbers run from n + 1 without a gap, in call order. The layer record holds the number 12 but
  // not the name "L". Comparing the whole tail also catches a record written by one of the refused
  // calls.
  const std::string expected = test::Record(n + 1, "CK7RLine3DCOLOR", eid, "<COLOR>255,0,0</COLOR>") +
                               test::Record(n + 2, "CK7RLine3DLineType", eid, "<LineType>3</LineType>") +
                               test::Record(n + 3, "CK7RLine3DLineThickness", eid,
                                            "<LineThickness>4</LineThickness>") +
                               test::Record(n + 4, "CK7RLine3DLAYER", eid, "<LAYER>12</LAYER>") +
                               test::Record(n + 5, "CK7RLine3DVISIBILITY", eid, "<VISIBILITY>HIDDEN</VISIBILITY>");
  EXPECT_EQ(added, expected);
}

}  // namespace
