// Wireframe handles bound to a part handle: one creation per handle, no trace
// lines (but for the point's wrappers), body ids outside the part, the
// composite curve after a dropped entity, and a closed document.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7RWireframe.h"
#include "catv5/K7RDataClasses.h"
#include "entities/wire/CompositeCurve3D.h"
#include "entities/wire/WireEntity.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

// The same vectors serve as end points and as directions: a line from kX to kY runs from (1,0,0)
// to (0,1,0), while an ellipse takes them as its plane axes.
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RPlane kXY{{0.0, 0.0, 0.0}, kX, kY};

// Starts each test with a new part opened through the module. handle is the host's side of it,
// part a borrowed pointer to the document behind it, used to look at what the handles did.
class WireframeHandleStyleTest : public test::SessionTest {
protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    K7RPartOpt options;
    // The options get a raw pointer into this string, so it is a member: the buffer then outlives
    // SetUp and lasts for the whole test.
    path_ = out.File("w.CATPart");
    options.outputPath = path_.data();
    options.release = K7R_V5R20;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    ASSERT_NE(handle, nullptr);
    // The public handle type does not show its document, so the cast goes through the inner type.
    // The dynamic_cast gives null for a document of another kind, which the next check reports.
    part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
    ASSERT_NE(part, nullptr);
  }
  void TearDown() override {
    // A test may close the part itself and null the handle, and SetUp may fail before there is
    // one. The part is closed before the session goes down.
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }
  // Adds a set and returns the body count as its id. Body ids count from 1 and a new body comes
  // last, so the newest id equals the count.
  int NewSet() {
    K7RBodyProp properties;
    properties.bodyType = 0;
    part->AddGeometricalSet(&properties, 0, 0, false);
    return part->GetBodyCount();
  }
  // Comparing this counter before and after a call shows whether the call used up a tag number,
  // even when it returned an error.
  int NextTag() const { return part->m_geometryNumbers[CCatV5Part::kNextTag]; }

  CK7RCATPart* handle = nullptr;
  CCatV5Part* part = nullptr;

private:
  std::string path_;
};

// The creation of one bound handle of each class, with its type code.
struct Creation {
  const char* what;
  int type;
  std::function<int()> create;
  std::function<int()> setColor;
};

// Handles of every class bound to a body, and their creation calls.
struct BoundHandles {
  BoundHandles(void* handle, int body)
      : point(handle, body), line(handle, body), circle(handle, body), spline(handle, body), ellipse(handle, body),
        composite(handle, body) {}

  // The closures hold this, so the BoundHandles object must outlive the returned list. Every name
  // has a tab in it, so that the name cleaning can be seen on the features.
  std::vector<Creation> Creations() {
    return {
        {"point", 1, [this] { return point.CreateEntity({1.0, 2.0, 3.0}, "P\tA"); },
         [this] { return point.SetColor({1, 2, 3}); }},
        {"line", 2, [this] { return line.CreateEntity(kX, kY, "L\tA"); }, [this] { return line.SetColor({1, 2, 3}); }},
        {"circle", 3, [this] { return circle.CreateEntity({}, kXY, 2.0, 0.0, 90.0, "C\tA"); },
         [this] { return circle.SetColor({1, 2, 3}); }},
        {"spline", 4, [this] { return spline.CreateEntity(1, 2, knots, multiplicities, 2, points, nullptr, "B\tA"); },
         [this] { return spline.SetColor({1, 2, 3}); }},
        {"ellipse", 48, [this] { return ellipse.CreateEntity({}, kX, kY, 3.0, 1.5, 0.0, 360.0, "E\tA"); },
         [this] { return ellipse.SetColor({1, 2, 3}); }},
        {"composite", 47,
         [this] {
           // Two segments that meet at kX, (0,0,0) to (1,0,0) and on to (0,1,0), since one member
           // alone is not enough. A second run adds them again, and only the result of
           // CreateEntity is returned.
           composite.AddLineData({}, kX);
           composite.AddLineData(kX, kY);
           return composite.CreateEntity("K\tA", false);
         },
         [this] { return composite.SetColor({1, 2, 3}); }},
    };
  }

  // The spline data fit together for degree 1: the multiplicities add up to 2 + 2 = 4, which is 2
  // points + degree 1 + 1.
  double knots[2] = {0.0, 1.0};
  int multiplicities[2] = {2, 2};
  K7RVector points[2] = {{0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}};
  CK7RPoint3D point;
  CK7RLine3D line;
  CK7RCircle3D circle;
  CK7RBSpline3D spline;
  CK7REllipse3D ellipse;
  CK7RCompositeCurve composite;
};

TEST_F(WireframeHandleStyleTest, EachBoundHandleCreatesOnceAndTracesNothing) {
  const int set = NewSet();
  test::TraceCapture trace(out.File("trace.log"));
  BoundHandles handles(handle, set);
  for (const Creation& c : handles.Creations()) {
    SCOPED_TRACE(c.what);
    const int id = c.create();
    ASSERT_GT(id, 0);
    auto* entity = dynamic_cast<CWireEntity*>(part->FindEntity(id));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->m_typeCode, c.type);
    EXPECT_EQ(entity->BodyId(), set);
    // Read after the first creation, so that the refused second one must leave the counter where
    // it is and the first entity in place.
    const int tag = NextTag();
    EXPECT_EQ(c.create(), -12003);
    EXPECT_EQ(NextTag(), tag);
    EXPECT_EQ(part->FindEntity(id), entity);
    EXPECT_EQ(c.setColor(), 0);
  }
  // The tab in each given name has become a blank: "P\tA" is found as "P A".
  for (const char* name : {"P A", "L A", "C A", "B A", "E A", "K A"}) {
    EXPECT_NE(part->FindFeatureName(name), -1) << name;
  }
  // Only the bound point keeps its work-part flag and traces its wrappers.
  EXPECT_EQ(trace.Take(), "CK7RPoint3D::SetColor\nColor: 1 2 3\nReturn: 0\n");
}

TEST_F(WireframeHandleStyleTest, CopiesDriveTheSameEntity) {
  const int set = NewSet();
  // The copy is taken before anything is created, yet it sees the creation made through the first
  // handle, so both share their state and not just an entity id.
  CK7RLine3D first(handle, set);
  CK7RLine3D copy(first);
  EXPECT_GT(first.CreateEntity(kX, kY, nullptr), 0);
  EXPECT_EQ(copy.CreateEntity(kX, kY, nullptr), -12003);
  // The colour goes in through the copy. Setting the same colour again through the first handle no
  // longer returns 0, so both calls reach one entity.
  EXPECT_EQ(copy.SetColor({4, 5, 6}), 0);
  EXPECT_NE(first.SetColor({4, 5, 6}), 0);
}

// A body id that names no body of the part is refused before anything is built.
TEST_F(WireframeHandleStyleTest, BodyIdsOutsideThePartAreRefused) {
  // The values on both sides of the valid range 1 to the body count: zero, a negative id and the
  // first id past the end.
  for (const int body : {0, -1, part->GetBodyCount() + 1}) {
    SCOPED_TRACE(body);
    BoundHandles handles(handle, body);
    for (const Creation& c : handles.Creations()) {
      SCOPED_TRACE(c.what);
      // Both snapshots are taken anew for each class, so a half-built entity is blamed on the call
      // that made it.
      const int tag = NextTag();
      const std::size_t features = part->m_partSpecObjects.size();
      EXPECT_EQ(c.create(), -1);
      EXPECT_EQ(NextTag(), tag);
      EXPECT_EQ(part->m_partSpecObjects.size(), features);
      EXPECT_EQ(c.setColor(), -1);
    }
  }
}

TEST_F(WireframeHandleStyleTest, DefaultHandlesHaveNoEntity) {
  // The fixture's part is open here, but a handle made without arguments does not pick it up.
  CK7RPoint3D point;
  EXPECT_EQ(point.CreateEntity({}, nullptr), -1);
  EXPECT_EQ(point.SetColor({1, 1, 1}), -1);
  CK7RCircle3D circle;
  EXPECT_EQ(circle.SetAxisLine(nullptr), -1);
  // Bound to nothing: no entity either.
  CK7RLine3D line(nullptr, 1);
  EXPECT_EQ(line.CreateEntity(kX, kY, nullptr), -1);
  EXPECT_EQ(line.SetPublication("P"), -1);
}

// A composite curve whose entity was dropped gets a new one without a part
// handle's body: its creation is refused.
TEST_F(WireframeHandleStyleTest, CompositeAfterADroppedEntity) {
  const int set = NewSet();
  CK7RCompositeCurve curve(handle, set);
  EXPECT_EQ(curve.AddLineData({}, kX), 0);
  // One member is too few. The refusal drops the entity too, which the failing colour call shows.
  EXPECT_EQ(curve.CreateEntity(nullptr, false), -5029);
  EXPECT_EQ(curve.SetColor({1, 1, 1}), -1);
  // The handle takes members again, and this time enough of them. The answer is now -1 and not
  // -5029, so it is no longer the member count that is refused.
  EXPECT_EQ(curve.AddLineData({}, kX), 0);
  EXPECT_EQ(curve.AddLineData(kX, kY), 0);
  const int tag = NextTag();
  EXPECT_EQ(curve.CreateEntity(nullptr, false), -1);
  EXPECT_EQ(NextTag(), tag);
  EXPECT_EQ(curve.SetColor({1, 1, 1}), -1);

  // A curve that was never bound behaves the same way: members are accepted without a part, and
  // only the creation fails.
  CK7RCompositeCurve unbound;
  EXPECT_EQ(unbound.AddLineData({}, kX), 0);
  EXPECT_EQ(unbound.AddLineData(kX, kY), 0);
  EXPECT_EQ(unbound.CreateEntity(nullptr, false), -1);
  EXPECT_EQ(NextTag(), tag);
}

TEST_F(WireframeHandleStyleTest, HandlesOfAClosedPartRefuse) {
  const int set = NewSet();
  // Three states are set up before the close: a handle with a created entity, one that is only
  // bound, and one that holds a member but no curve yet.
  CK7REllipse3D created(handle, set);
  ASSERT_GT(created.CreateEntity({}, kX, kY, 3.0, 1.5, 0.0, 360.0, nullptr), 0);
  CK7RCircle3D pending(handle, set);
  CK7RCompositeCurve members(handle, set);
  EXPECT_EQ(members.AddLineData({}, kX), 0);
  module->CloseV5CATPart(handle);
  // Keeps TearDown from closing the part a second time. The checks below use only the wireframe
  // handles, not part.
  handle = nullptr;
  EXPECT_EQ(created.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(created.SetPublication("P"), -1);
  EXPECT_EQ(pending.CreateEntity({}, kXY, 2.0, 0.0, 90.0, nullptr), -1);
  EXPECT_EQ(pending.SetAxisLine(nullptr), -1);
  EXPECT_EQ(members.SetColor({1, 1, 1}), -1);
}

// A curve handle of a CGR document: each call stores the tessellation under
// the next visual id of the same document.
class WireframeCurveCgrTest : public test::SessionTest {
protected:
  void TearDown() override {
    // The document is dropped unsaved: only the handle is under test.
    delete handle;
    handle = nullptr;
    test::SessionTest::TearDown();
  }
  CK7RCATCgr* handle = nullptr;
};

TEST_F(WireframeCurveCgrTest, EachCallTakesTheNextVisualId) {
  K7RCgrOpt options;
  const std::string path = out.File("v.cgr");
  options.outputPath = strdup(path.c_str());
  options.release = K7R_V5R20;
  ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
  ASSERT_NE(handle, nullptr);
  CCatiaV5File* cgr = static_cast<CK7RCATCgrInside*>(handle)->m_document;
  K7REdgeTess edge;
  // Two points with three coordinates each. The edge only points at this array, so it must stay
  // alive during the calls.
  float coordinates[6] = {0, 0, 0, 1, 1, 1};
  edge.pointCount = 2;
  edge.coordinates = coordinates;
  CK7RCurve curve(handle);
  const std::size_t before = cgr->m_visualData.size();
  // The counter holds the id the next call will take, so it is read first: the two calls then fill
  // first and first + 1.
  const int first = cgr->m_visualCounter;
  EXPECT_EQ(curve.SetVisualData(&edge), 0);
  EXPECT_EQ(curve.SetVisualData(&edge), 0);
  EXPECT_EQ(cgr->m_visualData.size(), before + 2);
  ASSERT_EQ(cgr->m_visualData.count(first), 1u);
  ASSERT_EQ(cgr->m_visualData.count(first + 1), 1u);
  // The same edge gives equal stored data both times, so the second call adds an entry and does
  // not replace the first.
  EXPECT_EQ(cgr->m_visualData.at(first), cgr->m_visualData.at(first + 1));
}

}  // namespace
