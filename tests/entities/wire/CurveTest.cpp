// The tessellated curve of a CGR document: one visual id and one visual record
// per call, the record forms of a polyline and of a single point, the codes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "cgr/BodyCGR.h"
#include "core/document/CatiaV5File.h"
#include "entities/wire/Curve.h"
#include "tests/SessionSupport.h"

namespace {

using Colour = std::array<int, 4>;
Colour ColourOf(const std::uint8_t (&bytes)[4]) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

class TessellatedCurveTest : public test::SessionTest {
protected:
  // Returns null when a step fails or when the open document is not a CGR one, so callers assert
  // on the pointer before using it.
  CCatiaV5File* OpenCgr(int release) {
    if (module->InitializeCATCGR(static_cast<K7RV5Rx>(release), false) != 0) return nullptr;
    std::string path = out.File("curve.cgr");
    if (module->CreateV5File(path.data(), false) < 1) return nullptr;
    auto* document = WorkPartDocument();
    return document != nullptr && document->m_isCgrDocument ? document : nullptr;
  }

  // The structure borrows the vector's storage, so the vector must outlive the call that reads it
  // and must not grow in between. The count is independent of the vector's size, which lets a case
  // pass a count without coordinates.
  static K7REdgeTess Tess(std::vector<float>& points, int count, int red, int green, int blue) {
    K7REdgeTess tess;
    tess.pointCount = count;
    tess.coordinates = points.empty() ? nullptr : points.data();
    tess.red = static_cast<unsigned char>(red);
    tess.green = static_cast<unsigned char>(green);
    tess.blue = static_cast<unsigned char>(blue);
    return tess;
  }
};

TEST_F(TessellatedCurveTest, PolylineRecordHoldsOneHolderFaceWithTheCopiedPoints) {
  CCatiaV5File* document = OpenCgr(3);
  ASSERT_NE(document, nullptr);
  // Once SetVisualData has registered the curve, the document deletes it at close, so the test
  // does not.
  auto* curve = new CCurve();
  std::vector<float> points = {0, 0, 0, 1, 2, 3};
  K7REdgeTess tess = Tess(points, 2, 10, 20, 30);
  tess.indexed = 1;  // the curve takes the coordinates whatever the flag
  ASSERT_EQ(curve->SetVisualData(&tess), 0);
  // Assigning the same number of values overwrites the very buffer tess points to, so a record
  // that had stored the pointer would now show nines.
  points.assign(6, 9.0f);  // the record keeps its own copy

  ASSERT_EQ(document->m_visualRecords.size(), 1u);
  const BodyTessRecord& record = *document->m_visualRecords[0];
  EXPECT_EQ(record.kind, 1u);
  ASSERT_EQ(record.body.faces.size(), 1u);
  const FaceTessRecord& holder = *record.body.faces[0];
  EXPECT_EQ(holder.kind, 0);
  ASSERT_EQ(holder.polylines.size(), 1u);
  const EdgeTessRecord& polyline = *holder.polylines[0];
  // 0xFF, blue, green, red in memory order.
  EXPECT_EQ(ColourOf(polyline.colour), (Colour{0xFF, 30, 20, 10}));
  EXPECT_EQ(polyline.pointCount, 2);
  // The array may be longer than the two points need; the comparison covers the six leading
  // values.
  ASSERT_GE(polyline.coordinates.size(), 6u);
  EXPECT_EQ(std::vector<float>(polyline.coordinates.begin(), polyline.coordinates.begin() + 6),
            (std::vector<float>{0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(polyline.extraWord, 0);
  EXPECT_EQ(polyline.indexed, 0);
  // Visual ids start at 1, and the table maps the id back to the curve object that took it.
  EXPECT_EQ(document->m_visualData.at(1), curve);
}

// One curve makes three calls, and the records are then read by call order: a coloured point, a
// black line and a black point.
TEST_F(TessellatedCurveTest, SinglePointRecordAndTheBlackDefaultColour) {
  CCatiaV5File* document = OpenCgr(0);
  ASSERT_NE(document, nullptr);
  auto* curve = new CCurve();
  std::vector<float> points = {4, 5, 6};
  K7REdgeTess point = Tess(points, 1, 1, 2, 3);
  ASSERT_EQ(curve->SetVisualData(&point), 0);
  std::vector<float> line = {0, 0, 0, 1, 0, 0};
  K7REdgeTess black = Tess(line, 2, 0, 0, 0);
  ASSERT_EQ(curve->SetVisualData(&black), 0);
  K7REdgeTess blackPoint = Tess(points, 1, 0, 0, 0);
  ASSERT_EQ(curve->SetVisualData(&blackPoint), 0);

  ASSERT_EQ(document->m_visualRecords.size(), 3u);
  const BodyTessRecord& single = *document->m_visualRecords[0];
  // A point has kind 0 and keeps its position and colour in the record itself, where a polyline
  // has kind 1 and a holder face.
  EXPECT_EQ(single.kind, 0u);
  EXPECT_TRUE(single.body.faces.empty());
  EXPECT_EQ(std::vector<float>(single.point, single.point + 3), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(ColourOf(single.colour), (Colour{0xFF, 3, 2, 1}));
  EXPECT_EQ(single.pointWord, 0u);
  // Black keeps the default word 0xFFFF00FF.
  EXPECT_EQ(ColourOf(document->m_visualRecords[1]->body.faces[0]->polylines[0]->colour),
            (Colour{0xFF, 0x00, 0xFF, 0xFF}));
  // The point takes the same default as the line. Read in the blue, green, red order used above,
  // these bytes are blue 0 with green and red 255, so an all-zero input colour is not stored as
  // black.
  EXPECT_EQ(ColourOf(document->m_visualRecords[2]->colour), (Colour{0xFF, 0x00, 0xFF, 0xFF}));
}

// The visual id is taken before the input is checked, so a rejected call still uses one up and
// leaves an entry for the curve without a record. Ids and record positions therefore drift apart
// after a failure.
TEST_F(TessellatedCurveTest, CodesKeepTheVisualIdTakenFirst) {
  CCatiaV5File* document = OpenCgr(3);
  ASSERT_NE(document, nullptr);
  std::vector<float> three = {1, 2, 3};
  std::vector<float> none;
  struct Case {
    const char* name;
    bool null;
    std::vector<float>* points;
    int count;
    int result;
  };
  const Case cases[] = {
      {"null", true, &none, 0, -5006},          {"polyline without coordinates", false, &none, 2, -5006},
      {"point without coordinates", false, &none, 1, -5006}, {"count 0", false, &three, 0, -5006},
      {"count -1", false, &three, -1, -5006},   {"one point", false, &three, 1, 0},
  };
  auto* curve = new CCurve();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty vector turns into a null coordinate pointer here, while the null case passes no
    // structure at all.
    K7REdgeTess tess = Tess(*c.points, c.count, 255, 255, 255);
    const std::size_t records = document->m_visualRecords.size();
    EXPECT_EQ(curve->SetVisualData(c.null ? nullptr : &tess), c.result);
    ++id;
    EXPECT_EQ(document->m_visualData.at(id), curve);
    EXPECT_EQ(document->m_visualRecords.size(), records + (c.result == 0 ? 1 : 0));
  }
  // The counter holds the next free id: six calls, five of them rejected, use ids 1 to 6 and leave
  // it at 7.
  EXPECT_EQ(document->m_visualCounter, id + 1);
}

// The table ends with three entries for two objects, as the first curve is entered under ids 1 and
// 3. Closing must delete by object rather than by entry.
TEST_F(TessellatedCurveTest, TwoCallsTwoVisualIdsOneCurveFreedOnceAtClose) {
  CCatiaV5File* document = OpenCgr(5);
  ASSERT_NE(document, nullptr);
  auto* curve = new CCurve();
  auto* other = new CCurve();
  std::vector<float> line = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  K7REdgeTess tess = Tess(line, 3, 255, 255, 255);
  ASSERT_EQ(curve->SetVisualData(&tess), 0);
  ASSERT_EQ(other->SetVisualData(&tess), 0);
  ASSERT_EQ(curve->SetVisualData(&tess), 0);
  EXPECT_EQ(document->m_visualData.size(), 3u);
  EXPECT_EQ(document->m_visualData.at(1), curve);
  EXPECT_EQ(document->m_visualData.at(2), other);
  EXPECT_EQ(document->m_visualData.at(3), curve);
  EXPECT_EQ(document->m_visualRecords.size(), 3u);
  EXPECT_EQ(ColourOf(document->m_visualRecords[2]->body.faces[0]->polylines[0]->colour),
            (Colour{0xFF, 0xFF, 0xFF, 0xFF}));
  // The sanitizers tell a double deletion.
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(TessellatedCurveTest, OutsideACgrDocumentNothingIsRegistered) {
  K7RBodyProp body;
  body.bodyType = 2;
  std::string path = out.File("p.CATPart");
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  CCatiaV5File* document = WorkPartDocument();
  // The call is refused before anything is registered, so the document never takes the curve over
  // and the test has to free it.
  auto curve = std::make_unique<CCurve>();
  std::vector<float> three = {1, 2, 3};
  K7REdgeTess tess = Tess(three, 1, 1, 1, 1);
  EXPECT_EQ(curve->SetVisualData(&tess), CCurve::kErrNotCgr);
  EXPECT_TRUE(document->m_visualData.empty());
  EXPECT_TRUE(document->m_visualRecords.empty());
  // A curve built with a null pointer gives the same code as one made in a part, and does so
  // without failing on the missing parent.
  CCurve orphan(nullptr);
  EXPECT_EQ(orphan.SetVisualData(&tess), CCurve::kErrNotCgr);
}

}  // namespace
