// Journal records of CGR view planes and annotations: the precondition codes
// with their empty bodies, the two bodies, and the calls that write them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;

// Compares the journal records of view planes and annotations with their exact text. MakePlane and
// MakeAnnotation fill the structures, while PlaneBody and kAnnotationBody spell out the text for
// those same values, so a builder and its text have to change together. The plain tests call
// CLogFile directly on a bare journal document; the fixture tests go through the collection and
// the solid body on an open CGR document and also check the returned codes.
const std::string kIdentity =
    "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
    "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000";

// Copies the values in order into a calloc block, because the structures hold plain float arrays
// that must outlast this call. Two floats make one point.
float* Floats(std::initializer_list<float> values) {
  auto* out = static_cast<float*>(std::calloc(values.size(), sizeof(float)));
  std::size_t i = 0;
  for (float v : values) out[i++] = v;
  return out;
}

// Takes the common base of the primitives, so the same helper colours lines, arrows, rectangles
// and the frame.
void SetColour(K7RCGRGraphicPrimitive& p, int red, int green, int blue) {
  p.red = red;
  p.green = green;
  p.blue = blue;
}

// Arrow values told apart: point (1, 2), direction (3, 4), size 5, angle 6.
void SetArrow(K7RCGRArrowSymbol& arrow, int symbol) {
  arrow.pointX = 1;
  arrow.pointY = 2;
  arrow.directionX = 3;
  arrow.directionY = 4;
  arrow.size = 5;
  arrow.angle = 6;
  arrow.symbolType = symbol;
}

// Arrows with symbols 1, 2, 3; axis line 1 of one point (7, 8), lines 2 and 3
// without points; frame (0.5, 1.0)-(10.0, 5.0) in 10,20,30; sphere 2 at (1, 2, 3).
std::unique_ptr<K7RCGRViewPlane> MakePlane(unsigned char axisLines) {
  auto plane = std::make_unique<K7RCGRViewPlane>();
  // The argument sets the flag only; the three axis lines are filled in either way. The body
  // without axis lines therefore shows that the flag decides, not the data.
  plane->axisLinesFlag = axisLines;
  plane->viewFrameFlag = 0;
  // One entry differs from the identity, so a record that wrote the first matrix twice would not
  // match.
  plane->secondTransformation[3] = 5.0f;
  for (int i = 0; i < 3; ++i) {
    // Symbols run from 1 to 3 but line types from 0 to 2, which keeps the two apart in the
    // expected text.
    SetArrow(plane->arrows[i], i + 1);
    plane->axisLines[i].lineType = i;
  }
  // The count is in points, not floats: 1 goes with the two values 7 and 8.
  plane->axisLines[0].pointCount = 1;
  plane->axisLines[0].points = Floats({7, 8});
  K7RCGR2DRectangle& frame = plane->frameRectangle;
  frame.bottomLeftX = 0.5f;
  frame.bottomLeftY = 1.0f;
  frame.topRightX = 10.0f;
  frame.topRightY = 5.0f;
  SetColour(frame, 10, 20, 30);
  plane->boundingSphere = K7RBoundingSphere();
  plane->boundingSphere.radius = 2;
  plane->boundingSphere.centerX = 1;
  plane->boundingSphere.centerY = 2;
  plane->boundingSphere.centerZ = 3;
  return plane;
}

// The fields appear in the order of the record, not of the structure, and numbers carry six
// decimals. This form has no colour, unlike the arrow of an annotation's leader.
std::string ArrowDetails(int symbol) {
  return "<ArrowSymbolDetails><Angle>6.000000</Angle><Direction1>3.000000</Direction1>"
         "<Direction2>4.000000</Direction2><Point1>1.000000</Point1><Point2>2.000000</Point2>"
         "<Size>5.000000</Size><Symbol>" +
         std::to_string(symbol) + "</Symbol></ArrowSymbolDetails>";
}

std::string PlaneBody(bool axisLines) {
  std::string body = "<AnnotViewPlaneData><IsAxisLines>" + std::string(axisLines ? "Yes" : "No") +
                     "</IsAxisLines><IsViewFrame>No</IsViewFrame><TransMatrix1>" + kIdentity +
                     "</TransMatrix1><TransMatrix2>"
                     "1.000000,0.000000,0.000000,5.000000,0.000000,1.000000,0.000000,0.000000,"
                     "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000</TransMatrix2>";
  body += ArrowDetails(1);
  // Each axis line follows the arrow with the same index, so the two kinds alternate. A line
  // without points keeps its count of 0 but has no Points element, as the next two show.
  if (axisLines) {
    body += "<AxisLineData><LineType>0</LineType><nPoints>1</nPoints><Points>7.000000,8.000000</Points>"
            "</AxisLineData>";
  }
  body += ArrowDetails(2);
  if (axisLines) body += "<AxisLineData><LineType>1</LineType><nPoints>0</nPoints></AxisLineData>";
  body += ArrowDetails(3);
  if (axisLines) body += "<AxisLineData><LineType>2</LineType><nPoints>0</nPoints></AxisLineData>";
  // The frame rectangle is expected although the view frame flag is 0 and the body says No for it;
  // the flag does not suppress it.
  return body +
         "<RectFrame><BottomLeft>0.500000,1.000000</BottomLeft><TopRight>10.000000,5.000000</TopRight>"
         "<Color>10,20,30</Color></RectFrame><BodyBoundingSphereData><Radius>2.000000</Radius><X>1.000000</X>"
         "<Y>2.000000</Y><Z>3.000000</Z></BodyBoundingSphereData></AnnotViewPlaneData>";
}

// Type 2 on view plane 1: three primitive slots of which the second is empty,
// a frame of one rectangle, a leader without points and one with a point.
std::unique_ptr<K7RCGRAnnotation> MakeAnnotation() {
  auto annotation = std::make_unique<K7RCGRAnnotation>();
  annotation->annotationType = 2;
  annotation->viewPlaneId = 1;
  annotation->primitiveCount = 3;
  // The zeroed block leaves slot 1 null, as only slots 0 and 2 are filled. The record passes over
  // it, but SetCGRAnnotation refuses the annotation because of it.
  annotation->primitives = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(3, sizeof(K7RCGRGraphicPrimitive*)));
  auto* line = new K7RCGR2DPolyLine();
  SetColour(*line, 1, 2, 3);
  auto* arrow = new K7RCGRArrowSymbol();
  SetColour(*arrow, 4, 5, 6);
  annotation->primitives[0] = line;
  annotation->primitives[2] = arrow;
  annotation->frame.shapeCount = 1;
  annotation->frame.shapes = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(1, sizeof(K7RCGRGraphicPrimitive*)));
  auto* rectangle = new K7RCGR2DRectangle();
  SetColour(*rectangle, 7, 8, 9);
  annotation->frame.shapes[0] = rectangle;
  annotation->leaderCount = 2;
  annotation->leaders = new K7RCGRLeader[2];
  // This line has a colour but no points, and the expected text shows no colour for it: a leader
  // line's colour is written only together with points.
  SetColour(annotation->leaders[0].line, 11, 12, 13);
  SetArrow(annotation->leaders[0].arrow, 3);
  SetColour(annotation->leaders[0].arrow, 14, 15, 16);
  annotation->leaders[1].line.lineType = 2;
  // The arrow of this second leader is left untouched, so its entry in the expected text shows the
  // defaults: angle 22.5, size 2 and colour 255,255,255.
  annotation->leaders[1].line.pointCount = 1;
  annotation->leaders[1].line.points = Floats({0.25f, 0.75f});
  SetColour(annotation->leaders[1].line, 21, 22, 23);
  return annotation;
}

// The number of primitives is 3, the slot count, although only two entries follow. The sphere of
// radius -1 and the identity matrix are the defaults of an annotation that sets neither. The text
// is built from kIdentity during static initialisation, which works because kIdentity is defined
// earlier in the same file.
const std::string kAnnotationBody =
    "<AnnotationData><numGPS>3</numGPS><GraphicPrimiData><Color>1,2,3</Color></GraphicPrimiData>"
    "<GraphicPrimiData><Color>4,5,6</Color></GraphicPrimiData><Annottype>2</Annottype>"
    "<BodyBoundingSphereData><Radius>-1.000000</Radius><X>0.000000</X><Y>0.000000</Y><Z>0.000000</Z>"
    "</BodyBoundingSphereData><Transform>" +
    kIdentity +
    "</Transform><FrameData><numShape>1</numShape><Color>7,8,9</Color></FrameData>"
    "<LeaderData><numLeader>2</numLeader>"
    "<LineData><LineType>0</LineType><numNBPoints>0</numNBPoints></LineData>"
    "<ArrowSymbolData><Angle>6.000000</Angle><Direction1>3.000000</Direction1><Direction2>4.000000</Direction2>"
    "<Point1>1.000000</Point1><Point2>2.000000</Point2><Size_in_mm>5.000000</Size_in_mm>"
    "<SymbolType>3</SymbolType><Color>14,15,16</Color></ArrowSymbolData>"
    "<LineData><LineType>2</LineType><numNBPoints>1</numNBPoints><Points>0.250000,0.750000</Points>"
    "<Color>21,22,23</Color></LineData>"
    "<ArrowSymbolData><Angle>22.500000</Angle><Direction1>0.000000</Direction1><Direction2>0.000000</Direction2>"
    "<Point1>0.000000</Point1><Point2>0.000000</Point2><Size_in_mm>2.000000</Size_in_mm>"
    "<SymbolType>0</SymbolType><Color>255,255,255</Color></ArrowSymbolData>"
    "</LeaderData><ViewPlaneID>1</ViewPlaneID></AnnotationData>";

TEST(CgrAnnotationRecordTest, ViewPlanePreconditionsAndBodies) {
  struct Case {
    const char* label;
    int release;
    bool plane;
    unsigned char axisLines;
    int eid;
    std::string body;
  };
  // A null plane on release 3 breaks two conditions and gives -5302, so null is tested before the
  // release. For annotations the order is the reverse.
  const Case cases[] = {
      {"null on release 3", 3, false, 1, -5302, ""},
      {"null", 4, false, 1, -5302, ""},
      {"release 3", 3, true, 1, -6220, ""},
      {"axis lines alternate with arrows", 4, true, 1, 1, PlaneBody(true)},
      {"no axis lines", 4, true, 0, 1, PlaneBody(false)},
  };
  for (const Case& c : cases) {
    JournalFile journal;
    // The release is set straight on the document, so no real CGR file is needed for these cases.
    journal.doc()->m_cgrReleaseIndex = c.release;
    auto plane = MakePlane(c.axisLines);
    // The 1 stands for the operation's result. It becomes the EID only when the preconditions
    // hold; otherwise their code replaces it and the body is empty.
    CLogFile::CGRAnnotViewPlane(c.plane ? plane.get() : nullptr, 1, journal.doc());
    // Each case has its own journal, so the record number is 1 every time.
    EXPECT_EQ(journal.Records(), Record(1, "K7RCGRViewPlane", c.eid, c.body)) << c.label;
  }
}

TEST(CgrAnnotationRecordTest, AnnotationPreconditionsAndBody) {
  struct Case {
    const char* label;
    int release;
    bool annotation;
    int viewPlaneId;
    int eid;
    std::string body;
  };
  // The document holds two view planes.
  const Case cases[] = {
      {"null on release 3", 3, false, 1, -6220, ""},
      {"release 3", 3, true, 1, -6220, ""},
      {"null", 4, false, 1, -5303, ""},
      {"view plane 0", 4, true, 0, -5304, ""},
      {"one past the view planes", 4, true, 3, -5304, ""},
      {"complete", 4, true, 1, 0, kAnnotationBody},
  };
  for (const Case& c : cases) {
    JournalFile journal;
    journal.doc()->m_cgrReleaseIndex = c.release;
    // With a counter of 2 the valid view plane ids are 1 and 2, so the table's 0 and 3 fall just
    // outside on either side.
    journal.doc()->m_cgrViewPlaneCounter = 2;
    auto annotation = MakeAnnotation();
    annotation->viewPlaneId = c.viewPlaneId;
    CLogFile::CGRAnnotation(c.annotation ? annotation.get() : nullptr, 0, journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, "K7RCGRAnnotation", c.eid, c.body)) << c.label;
  }
}

// Counts without arrays, and absent frame shapes, write no entries.
TEST(CgrAnnotationRecordTest, MissingArraysWriteNoEntries) {
  JournalFile journal;
  journal.doc()->m_cgrReleaseIndex = 4;
  journal.doc()->m_cgrViewPlaneCounter = 1;
  K7RCGRAnnotation annotation;
  annotation.viewPlaneId = 1;
  // The primitive and leader counts claim entries while their arrays stay null; the frame has an
  // array, but both its slots are null. The expected text repeats the counts as given and lists no
  // entries.
  annotation.primitiveCount = 2;
  annotation.leaderCount = 1;
  annotation.frame.shapeCount = 2;
  annotation.frame.shapes = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(2, sizeof(K7RCGRGraphicPrimitive*)));
  CLogFile::CGRAnnotation(&annotation, 0, journal.doc());
  // Set back to 0 before the annotation goes out of scope, so that it no longer claims arrays it
  // does not have.
  annotation.primitiveCount = 0;
  annotation.leaderCount = 0;
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RCGRAnnotation", 0,
                   "<AnnotationData><numGPS>2</numGPS><Annottype>0</Annottype><BodyBoundingSphereData>"
                   "<Radius>-1.000000</Radius><X>0.000000</X><Y>0.000000</Y><Z>0.000000</Z>"
                   "</BodyBoundingSphereData><Transform>" +
                       kIdentity +
                       "</Transform><FrameData><numShape>2</numShape></FrameData><LeaderData><numLeader>1"
                       "</numLeader></LeaderData><ViewPlaneID>1</ViewPlaneID></AnnotationData>"));
}

// Opens a real CGR document, so that the calls find it as the work part. OpenCgr returns null for
// any failed step, and the tests assert on that before going on.
class CgrAnnotationCallRecordTest : public test::SessionTest {
 protected:
  // A CGR document of release index 4 as the work part, with or without a journal.
  CCatiaV5File* OpenCgr(bool journal) {
    // The CGR settings come before the file is created, as they decide what kind of document the
    // next call makes.
    if (module->InitializeCATCGR(static_cast<K7RV5Rx>(4), false) != 0) return nullptr;
    std::string path = out.File("a.cgr");
    std::string journalPath = out.File("a.xml");
    int status = 0;
    const int opened =
        journal ? module->CreateV5File(path.data(), journalPath.data(), status, false) : module->CreateV5File(path.data(), false);
    if (opened < 1) return nullptr;
    CCatiaV5File* document = WorkPartDocument();
    // The flag is checked too, so an ordinary part as the work part also counts as a failure.
    return document != nullptr && document->m_isCgrDocument ? document : nullptr;
  }
};

// Both callers of each record, refusals included: the record takes the
// operation's result as EID unless a precondition fails again.
TEST_F(CgrAnnotationCallRecordTest, CollectionAndSolidBodyJournalEveryOutcome) {
  CCatiaV5File* document = OpenCgr(true);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document->m_journalStream, nullptr);
  // The mark is taken after the document is open, so records written while opening it are left
  // out, and n is the number the next record will get.
  const test::JournalMark mark(document);
  const int n = mark.Next();
  K7RRepCollection collection;
  CK7RSolidBody solid;
  auto plane = MakePlane(0);
  auto annotation = MakeAnnotation();
  EXPECT_EQ(collection.CreateCGRViewPlane(nullptr), -5302);
  EXPECT_EQ(collection.CreateCGRViewPlane(plane.get()), 1);
  // The plane already stored as 1 is accepted again and becomes 2: both callers draw on one
  // numbering, and the refused null before them used up no number.
  EXPECT_EQ(solid.CreateCGRAnnotViewPlane(plane.get()), 2);
  // Two view planes exist by now, so 3 is the first id that names none.
  annotation->viewPlaneId = 3;
  EXPECT_EQ(collection.SetAnnotation(0, annotation.get()), -5304);
  EXPECT_EQ(solid.SetCGRAnnotation(nullptr), -5303);
  // The operation refuses what it cannot copy (here the empty primitive slot);
  // the record then holds its code and the whole body.
  annotation->viewPlaneId = 2;
  EXPECT_EQ(solid.SetCGRAnnotation(annotation.get()), -5303);
  std::string body = kAnnotationBody;
  // The 14 characters are the opening ViewPlaneID tag, 13 long, and its digit, so only the id
  // changes from 1 to 2.
  body.replace(body.find("<ViewPlaneID>1"), 14, "<ViewPlaneID>2");
  // Its single slot is filled, so the operation accepts it. With no shapes and no leaders, the
  // expected text has neither a frame nor a leader element.
  K7RCGRAnnotation text;
  text.viewPlaneId = 2;
  text.primitiveCount = 1;
  text.primitives = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(1, sizeof(K7RCGRGraphicPrimitive*)));
  text.primitives[0] = new K7RCGR2DGeometricText();
  EXPECT_EQ(collection.SetAnnotation(0, &text), 0);
  // Seven calls give seven records, n to n + 6, in the order of the calls; a refusal is journalled
  // like a success.
  EXPECT_EQ(mark.Added(),
            Record(n, "K7RCGRViewPlane", -5302, "") + Record(n + 1, "K7RCGRViewPlane", 1, PlaneBody(false)) +
                Record(n + 2, "K7RCGRViewPlane", 2, PlaneBody(false)) + Record(n + 3, "K7RCGRAnnotation", -5304, "") +
                Record(n + 4, "K7RCGRAnnotation", -5303, "") + Record(n + 5, "K7RCGRAnnotation", -5303, body) +
                Record(n + 6, "K7RCGRAnnotation", 0,
                       "<AnnotationData><numGPS>1</numGPS><GraphicPrimiData><Color>255,255,255</Color>"
                       "</GraphicPrimiData><Annottype>0</Annottype><BodyBoundingSphereData><Radius>-1.000000</Radius>"
                       "<X>0.000000</X><Y>0.000000</Y><Z>0.000000</Z></BodyBoundingSphereData><Transform>" +
                           kIdentity + "</Transform><ViewPlaneID>2</ViewPlaneID></AnnotationData>"));
}

TEST_F(CgrAnnotationCallRecordTest, NoRecordWithoutTheJournal) {
  CCatiaV5File* document = OpenCgr(false);
  ASSERT_NE(document, nullptr);
  K7RRepCollection collection;
  CK7RSolidBody solid;
  auto plane = MakePlane(1);
  // The codes are the same as with a journal, so the checks do not depend on it.
  EXPECT_EQ(collection.CreateCGRViewPlane(plane.get()), 1);
  EXPECT_EQ(solid.CreateCGRAnnotViewPlane(nullptr), -5302);
  EXPECT_EQ(solid.SetCGRAnnotation(nullptr), -5303);
  // Not even a record number is used when there is no journal.
  EXPECT_EQ(document->m_journalRecordCounter, 0);
}

}  // namespace
