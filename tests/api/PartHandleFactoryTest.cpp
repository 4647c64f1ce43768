// The part handle's entity factory: kinds, body checks and removal.
#include <gtest/gtest.h>

#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "entities/wire/WireEntity.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"

namespace {

// The tests ask the public handle for entities by kind number and body id, then look at the part
// document behind the same handle to see what the request did. CreateK7REntity answers 0, -12001
// for a body the kind does not accept, or -12000 for an unknown kind. It delivers the entity
// through a reference, which RemoveEntity later sets back to null. The document pointer is taken
// from the handle during set-up, so it may be used only until the handle is closed in tear-down.
class PartHandleFactoryTest : public test::SessionTest {
protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    K7RPartOpt options;
    // The path is a member because the options point into its buffer, which therefore stays valid
    // beyond this function.
    path_ = out.File("factory.CATPart");
    options.outputPath = path_.data();
    options.release = K7R_V5R20;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    // The static_cast is unchecked and relies on the handle having come from CreateV5CATPart. The
    // dynamic_cast then verifies that the document really is a part, and the assertion stops the
    // test if it is not.
    part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
    ASSERT_NE(part, nullptr);
  }
  void TearDown() override {
    // The handle is still null when its creation failed, and a handle that was opened must be
    // closed before the base class ends the session.
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }
  // A new geometrical set (ordered or not) at the root of the part; its id.
  int NewSet(bool ordered) {
    K7RBodyProp prop;
    prop.bodyType = ordered ? 3 : 0;
    part->AddGeometricalSet(&prop, 0, 0, ordered);
    // Body ids run from 1 to the body count, so the set just added has the count as its id: with
    // four bodies before, it is 5.
    return part->GetBodyCount();
  }
  // Scans the ids in order for the first body of type 2, the PartBody, and gives -1 if there is
  // none. The local type is reset on each turn, so a value from the previous body cannot match.
  int PartBodyId() {
    for (int id = 1; id <= part->GetBodyCount(); ++id) {
      int type = -1;
      if (part->GetBodyType(id, &type) == 0 && type == 2) return id;
    }
    return -1;
  }

  CK7RCATPart* handle = nullptr;
  CCatV5Part* part = nullptr;

private:
  std::string path_;
};

// Each kind of this table gives a handle of its class, with or without a body.
TEST_F(PartHandleFactoryTest, KindsMakeTheirHandles) {
  // One plain geometrical set serves the whole table, because the wireframe and sheet body kinds
  // accept it while they refuse the PartBody.
  const int set = NewSet(false);
  ASSERT_GT(set, 0);
  struct Case {
    int type;
    bool (*is)(CK7REntity*);
  };
  const Case cases[] = {
      {0, [](CK7REntity* e) { return dynamic_cast<CK7RPoint3D*>(e) != nullptr; }},
      {1, [](CK7REntity* e) { return dynamic_cast<CK7RLine3D*>(e) != nullptr; }},
      {2, [](CK7REntity* e) { return dynamic_cast<CK7RCircle3D*>(e) != nullptr; }},
      {3, [](CK7REntity* e) { return dynamic_cast<CK7REllipse3D*>(e) != nullptr; }},
      {4, [](CK7REntity* e) { return dynamic_cast<CK7RBSpline3D*>(e) != nullptr; }},
      {5, [](CK7REntity* e) { return dynamic_cast<CK7RCompositeCurve*>(e) != nullptr; }},
      {6, [](CK7REntity* e) { return dynamic_cast<CK7RPlanarSurface*>(e) != nullptr; }},
      {7, [](CK7REntity* e) { return dynamic_cast<CK7RCylindricalSurface*>(e) != nullptr; }},
      {8, [](CK7REntity* e) { return dynamic_cast<CK7RConicalSurface*>(e) != nullptr; }},
      {9, [](CK7REntity* e) { return dynamic_cast<CK7RSphericalSurface*>(e) != nullptr; }},
      {10, [](CK7REntity* e) { return dynamic_cast<CK7RToroidalSurface*>(e) != nullptr; }},
      {11, [](CK7REntity* e) { return dynamic_cast<CK7RBSplineSurface*>(e) != nullptr; }},
      {12, [](CK7REntity* e) { return dynamic_cast<CK7REdgeLine*>(e) != nullptr; }},
      {13, [](CK7REntity* e) { return dynamic_cast<CK7REdgeArc*>(e) != nullptr; }},
      {14, [](CK7REntity* e) { return dynamic_cast<CK7REdgeSpline*>(e) != nullptr; }},
      {15, [](CK7REntity* e) { return dynamic_cast<CK7REdgeNURBS*>(e) != nullptr; }},
      {16, [](CK7REntity* e) { return dynamic_cast<CK7REdgeCurve*>(e) != nullptr; }},
      {17, [](CK7REntity* e) { return dynamic_cast<CK7RPOEC*>(e) != nullptr; }},
      {18, [](CK7REntity* e) { return dynamic_cast<CK7RLoop*>(e) != nullptr; }},
      {19, [](CK7REntity* e) { return dynamic_cast<CK7RFace*>(e) != nullptr; }},
      {20, [](CK7REntity* e) { return dynamic_cast<CK7RShell*>(e) != nullptr; }},
      {21, [](CK7REntity* e) { return dynamic_cast<CK7RVolume*>(e) != nullptr; }},
      {22, [](CK7REntity* e) { return dynamic_cast<CK7RLump*>(e) != nullptr; }},
      {23, [](CK7REntity* e) { return dynamic_cast<CK7RSheetBody*>(e) != nullptr; }},
  };
  // EXPECT rather than ASSERT lets the remaining kinds run after one fails; the kind number in the
  // message tells which it was.
  for (const Case& c : cases) {
    CK7REntity* entity = nullptr;
    EXPECT_EQ(handle->CreateK7REntity(c.type, entity, set), 0) << c.type;
    EXPECT_TRUE(entity != nullptr && c.is(entity)) << c.type;
    EXPECT_EQ(handle->RemoveEntity(entity), 0);
    EXPECT_EQ(entity, nullptr);
  }
}

// Surfaces take any body id; a sheet body refuses the PartBody and unknown ids,
// leaving the out argument as it was.
TEST_F(PartHandleFactoryTest, FeatureBodyCheck) {
  const int partBody = PartBodyId();
  ASSERT_GT(partBody, 0);
  CK7REntity* entity = nullptr;
  EXPECT_EQ(handle->CreateK7REntity(6, entity, partBody), 0);
  ASSERT_NE(entity, nullptr);
  // A refused body must not touch the caller's pointer, so entity has to keep naming the surface
  // through all the refusals below. That is also why a single RemoveEntity is enough afterwards.
  CK7REntity* kept = entity;
  EXPECT_EQ(handle->CreateK7REntity(23, entity, partBody), -12001);
  EXPECT_EQ(entity, kept);
  // These ids lie just outside the valid range on both sides: with three bodies, 0, -1 and 4 are
  // refused.
  for (const int id : {0, -1, part->GetBodyCount() + 1}) EXPECT_EQ(handle->CreateK7REntity(23, entity, id), -12001);
  // The wireframe kinds check the body the same way before anything else.
  EXPECT_EQ(handle->CreateK7REntity(0, entity, partBody), -12001);
  EXPECT_EQ(handle->CreateK7REntity(0, entity, -1), -12001);
  EXPECT_EQ(entity, kept);
  handle->RemoveEntity(entity);
  const int ordered = NewSet(true);
  ASSERT_GT(ordered, 0);
  EXPECT_EQ(handle->CreateK7REntity(23, entity, ordered), 0);
  handle->RemoveEntity(entity);
}

// One solid body per body through kind 24; kind 28 checks the range only.
TEST_F(PartHandleFactoryTest, SolidBodyOwner) {
  const int partBody = PartBodyId();
  CK7REntity* first = nullptr;
  CK7REntity* second = nullptr;
  // Kind 24 registers the new handle as owner of the body's solid, which is why a second request
  // for the same body is refused while the first handle exists.
  EXPECT_EQ(handle->CreateK7REntity(24, first, partBody), 0);
  EXPECT_NE(dynamic_cast<CK7RSolidBody*>(first), nullptr);
  EXPECT_TRUE(part->HasSolidBodyOwner(partBody));
  EXPECT_EQ(handle->CreateK7REntity(24, second, partBody), -12001);
  EXPECT_EQ(second, nullptr);
  // Kind 28 gives a handle of the same class but ignores the owner, so it succeeds on a body that
  // is already taken.
  EXPECT_EQ(handle->CreateK7REntity(28, second, partBody), 0);
  EXPECT_NE(dynamic_cast<CK7RSolidBody*>(second), nullptr);
  handle->RemoveEntity(second);
  const int set = NewSet(false);
  EXPECT_EQ(handle->CreateK7REntity(24, second, set), -12001);
  EXPECT_FALSE(part->HasSolidBodyOwner(set));
  // The geometrical set that kind 24 has just refused is accepted here, and the set still has no
  // owner afterwards.
  EXPECT_EQ(handle->CreateK7REntity(28, second, set), 0);
  EXPECT_FALSE(part->HasSolidBodyOwner(set));
  EXPECT_EQ(handle->CreateK7REntity(28, second, part->GetBodyCount() + 1), -12001);
  handle->RemoveEntity(second);
  handle->RemoveEntity(first);
}

// The wireframe kinds take a geometrical set and refuse the PartBody; the
// handle's entity goes into the body it was made for.
TEST_F(PartHandleFactoryTest, WireframeKindsBindTheirBody) {
  const int set = NewSet(false);
  const int partBody = PartBodyId();
  for (int type = 0; type <= 5; ++type) {
    SCOPED_TRACE(type);
    CK7REntity* entity = nullptr;
    EXPECT_EQ(handle->CreateK7REntity(type, entity, partBody), -12001);
    EXPECT_EQ(entity, nullptr);
    ASSERT_EQ(handle->CreateK7REntity(type, entity, set), 0);
    ASSERT_NE(entity, nullptr);
    handle->RemoveEntity(entity);
  }
  CK7REntity* entity = nullptr;
  ASSERT_EQ(handle->CreateK7REntity(1, entity, set), 0);
  // CreateEntity takes no body argument, so the line can only get its body from the id given to
  // the factory. The returned id is then looked up in the part to check that body. The cast holds
  // because kind 1 makes a CK7RLine3D.
  const int id = static_cast<CK7RLine3D*>(entity)->CreateEntity({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, nullptr);
  ASSERT_GT(id, 0);
  auto* line = dynamic_cast<CWireEntity*>(part->FindEntity(id));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->BodyId(), set);
  handle->RemoveEntity(entity);
}

TEST_F(PartHandleFactoryTest, UnknownKindNullsTheOutArgument) {
  CK7REntity* entity = nullptr;
  ASSERT_EQ(handle->CreateK7REntity(12, entity, 0), 0);
  // An unknown kind clears the caller's pointer without freeing the object behind it. This copy is
  // then the only way to reach the edge handle, and the test deletes it directly.
  CK7REntity* kept = entity;
  EXPECT_EQ(handle->CreateK7REntity(29, entity, 1), -12000);
  EXPECT_EQ(entity, nullptr);
  delete kept;
  // Together with 29 above, -1 tests both ends of the range, as the valid kinds are 0 to 28.
  EXPECT_EQ(handle->CreateK7REntity(-1, entity, 1), -12000);
  EXPECT_EQ(entity, nullptr);
  EXPECT_EQ(handle->RemoveEntity(entity), 0);  // a null handle is fine
}

// Axis systems also take body id -1 (no body); the clouds check the body like
// the wireframe kinds.
TEST_F(PartHandleFactoryTest, AxisSystemAndCloudKinds) {
  const int set = NewSet(false);
  const int partBody = PartBodyId();
  ASSERT_GT(set, 0);
  struct Case {
    int type;
    int bodyId;
    int result;
    bool (*is)(CK7REntity*);
  };
  const auto axis = [](CK7REntity* e) { return dynamic_cast<CK7RAxisSystem*>(e) != nullptr; };
  const auto cloud = [](CK7REntity* e) { return dynamic_cast<CK7RCloudOfPoint*>(e) != nullptr; };
  const auto mesh = [](CK7REntity* e) { return dynamic_cast<CK7RCloudMesh*>(e) != nullptr; };
  // Since set is the newest body, set + 1 is an id past the last one. For axis systems -1 is
  // accepted but 0 is not, so the two are not interchangeable.
  const Case cases[] = {
      {25, set, 0, axis},         {25, -1, 0, axis},           {25, 0, -12001, axis},
      {25, partBody, -12001, axis}, {25, set + 1, -12001, axis}, {26, set, 0, cloud},
      {26, -1, -12001, cloud},    {26, partBody, -12001, cloud}, {27, set, 0, mesh},
      {27, -1, -12001, mesh},     {27, partBody, -12001, mesh},
  };
  for (const Case& c : cases) {
    CK7REntity* entity = nullptr;
    EXPECT_EQ(handle->CreateK7REntity(c.type, entity, c.bodyId), c.result) << c.type << " " << c.bodyId;
    // Comparing two truth values covers both outcomes: an accepted case needs an entity of the
    // right class, and a refused one must leave the pointer null. For kind 25 with body 0 both
    // sides are false.
    EXPECT_EQ(entity != nullptr && c.is(entity), c.result == 0) << c.type << " " << c.bodyId;
    // This also runs after a refusal, since RemoveEntity accepts a null pointer.
    handle->RemoveEntity(entity);
  }
}

}  // namespace
