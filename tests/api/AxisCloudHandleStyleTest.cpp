// Axis-system and cloud handles bound to a part handle: one attempt per
// handle whatever it gave, journal records on the handle's document, no trace
// lines, the body ids a handle is given and what a closed document leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7RAxisCloud.h"
#include "catv5/K7RDataClasses.h"
#include "entities/wire/AxisSystem.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::Record;
using test::Vals;

const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};

// The struct comes from new and the array from calloc. Nothing in these tests releases them; the
// pointer is handed to the cloud or mesh struct that receives it.
K7RCloudPoints* MakePoints(int count) {
  auto* points = new K7RCloudPoints;
  points->pointCount = count;
  points->coordinates = static_cast<float*>(std::calloc(3 * static_cast<std::size_t>(count), sizeof(float)));
  // Sets x alone and leaves y and z at calloc's zero, so three points are (0,0,0), (1,0,0) and
  // (2,0,0).
  for (int i = 0; i < count; ++i) points->coordinates[3 * i] = static_cast<float>(i);
  return points;
}

void MakeCloud(K7RCloudBody& cloud, int count) {
  cloud.points = MakePoints(count);
  // All flags are zero, which is accepted. What the data check refuses with -6016 is a missing
  // array.
  cloud.activationFlags = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(count), 1));
}

// Triangle indices count from 1, so 1, 2, 3 is the valid triangle over the three points and 0 is
// refused.
void MakeMesh(K7RCloudPolygon& mesh, int a, int b, int c) {
  mesh.points = MakePoints(3);
  mesh.triangleCount = 1;
  mesh.triangles = static_cast<int*>(std::malloc(sizeof(int) * 3));
  mesh.triangles[0] = a;
  mesh.triangles[1] = b;
  mesh.triangles[2] = c;
}

// Gives each test an open part handle, the document behind it and the id of one geometrical set.
// The part pointer is borrowed from the handle and must not be used once the handle is closed.
class AxisCloudHandleStyleTest : public test::SessionTest {
protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    K7RPartOpt options;
    // Kept in a member because the options store a pointer to its characters.
    path_ = out.File("h.CATPart");
    options.outputPath = path_.data();
    options.release = K7R_V5R20;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    ASSERT_NE(handle, nullptr);
    part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
    ASSERT_NE(part, nullptr);
    set = NewSet();
  }
  void TearDown() override {
    // A test that closes the part itself sets handle to null, so the part isn't closed a second
    // time here.
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }
  int NewSet() {
    K7RBodyProp properties;
    properties.bodyType = 0;
    part->AddGeometricalSet(&properties, 0, 0, false);
    // Body ids count from 1, so the body count right after the insertion is the new set's id.
    // Lists indexed by body therefore use id - 1.
    return part->GetBodyCount();
  }
  void OpenJournal() { ASSERT_EQ(part->OpenJournal(part, out.File("h.xml").c_str(), nullptr), 0); }

  CK7RCATPart* handle = nullptr;
  CCatV5Part* part = nullptr;
  int set = 0;

private:
  std::string path_;
};

// The created flag is set before the orthogonality test: after a -5201 the
// handle refuses with -12003, journaling nothing more.
TEST_F(AxisCloudHandleStyleTest, BoundAxisSystemMakesOneAttempt) {
  OpenJournal();
  CK7RAxisSystem refused(handle, set);
  // The mark is set just before the call, so Added() gives what this one call wrote and Next() the
  // number its record must carry.
  const test::JournalMark first(part);
  // Y and Z have a dot product of 1, far beyond the tolerance, while the other two pairs are
  // orthogonal.
  EXPECT_EQ(refused.CreateEntity({1, 2, 3}, kX, kY, {0, 1, 1}, "\tR", false), -5201);
  // The host's own name on the refusal.
  EXPECT_EQ(first.Added(), Record(first.Next(), "CK7RAxisSystem", -5201, "<EN>\tR</EN>",
                                  "<Or>" + Vals({1, 2, 3}) + "</Or><XDir>" + Vals({1, 0, 0}) + "</XDir><YDir>" +
                                      Vals({0, 1, 0}) + "</YDir><ZDir>" + Vals({0, 1, 1}) + "</ZDir>"));
  const test::JournalMark second(part);
  // These axes would be accepted, so the code can come only from the spent attempt.
  EXPECT_EQ(refused.CreateEntity({}, kX, kY, kZ, "R", false), -12003);
  EXPECT_EQ(second.Added(), "");

  CK7RAxisSystem created(handle, set);
  // Copied before the entity exists: the refusal and the successful SetColor below show that a
  // copy sees what happens to the original later.
  const CK7RAxisSystem copy(created);
  const int id = created.CreateEntity({}, kX, kY, kZ, nullptr, false);
  ASSERT_GT(id, 0);
  EXPECT_NE(dynamic_cast<CAxisSystem*>(part->FindEntity(id)), nullptr);
  CK7RAxisSystem again(copy);  // copies share the entity and its one attempt
  EXPECT_EQ(again.CreateEntity({}, kX, kY, kZ, nullptr, false), -12003);
  EXPECT_EQ(again.SetColor({1, 2, 3}), 0);
  part->CloseJournal();
}

TEST_F(AxisCloudHandleStyleTest, BoundHandlesTraceNothing) {
  // Makes selection set 1, which the AddToSelectionSet calls below refer to, before the trace
  // capture starts.
  ASSERT_EQ(part->AddSelectionSet("S"), 0);
  test::TraceCapture trace(out.File("trace.log"));
  K7RCloudBody cloudData;
  MakeCloud(cloudData, 2);
  K7RCloudPolygon meshData;
  MakeMesh(meshData, 1, 2, 3);
  CK7RAxisSystem axis(handle, set);
  CK7RCloudOfPoint cloud(handle, set);
  CK7RCloudMesh mesh(handle, set);
  ASSERT_GT(axis.CreateEntity({}, kX, kY, kZ, "A", true), 0);
  ASSERT_GT(cloud.CreateEntity(&cloudData, "C"), 0);
  ASSERT_GT(mesh.CreateEntity(&meshData, "M"), 0);
  EXPECT_EQ(axis.AddToSelectionSet(1), 0);
  EXPECT_EQ(axis.SetPublication("PA"), 0);
  EXPECT_EQ(axis.SetPublication(nullptr), -8201);
  EXPECT_EQ(cloud.AddToSelectionSet(1), 0);
  EXPECT_EQ(cloud.SetPublication("PC"), 0);
  EXPECT_EQ(mesh.AddToSelectionSet(1), 0);
  EXPECT_EQ(mesh.SetPublication("PM"), 0);
  EXPECT_EQ(mesh.SetTransparency(256), -8000);
  EXPECT_EQ(mesh.SetTransparency(20), 0);
  // One check for the whole sequence, refusals included. The same publication, selection set and
  // transparency calls do trace when the handle isn't bound to a part.
  EXPECT_EQ(trace.Take(), "");
}

// A refusal of the handle's data check keeps the entity and spends the
// attempt; a refusal of the entity leaves the handle without one.
TEST_F(AxisCloudHandleStyleTest, CloudRefusalsAndTheOneAttempt) {
  OpenJournal();
  K7RCloudBody noFlags;
  // Points without activation flags fail the handle's own check. The record still reports the one
  // point, with cloud position 0.
  noFlags.points = MakePoints(1);
  CK7RCloudOfPoint cloud(handle, set);
  const test::JournalMark refused(part);
  EXPECT_EQ(cloud.CreateEntity(&noFlags, "N"), -6016);
  EXPECT_EQ(refused.Added(), Record(refused.Next(), "CK7RCLOUDOFPOINTS", -6016, "<EN>N</EN>",
                                    "<No_of_Points>1</No_of_Points><CloudPosition>0</CloudPosition>"));
  K7RCloudBody good;
  MakeCloud(good, 1);
  const test::JournalMark again(part);
  EXPECT_EQ(cloud.CreateEntity(&good, "N"), -12003);
  EXPECT_EQ(again.Added(), "");

  K7RCloudPolygon pointZero;
  // Index 0 gets past the handle's check and is refused by the entity. That is why the retry with
  // valid data gives -1 here, where the cloud gave -12003.
  MakeMesh(pointZero, 1, 0, 2);
  CK7RCloudMesh mesh(handle, set);
  EXPECT_EQ(mesh.CreateEntity(&pointZero, "M"), -6017);
  K7RCloudPolygon goodMesh;
  MakeMesh(goodMesh, 1, 2, 3);
  EXPECT_EQ(mesh.CreateEntity(&goodMesh, "M"), -1);
  EXPECT_EQ(mesh.SetColor({1, 1, 1}), -1);
  // The colour range is tested before the missing entity, so 256 gives -5008 and not -1.
  EXPECT_EQ(mesh.SetColor({256, 1, 1}), -5008);
  part->CloseJournal();
}

// A body id that names no body: the axis system goes to the part's own list,
// a cloud is refused by its entity before anything is stored.
TEST_F(AxisCloudHandleStyleTest, BodyIdsOfDirectlyMadeHandles) {
  // Feature counts of all bodies before the call; an axis system made with body id -1 must leave
  // every one of them unchanged.
  std::vector<std::size_t> sizes;
  for (const auto& list : part->m_bodyFeatureLists) sizes.push_back(list.size());
  CK7RAxisSystem unbound(handle, -1);
  EXPECT_GT(unbound.CreateEntity({}, kX, kY, kZ, nullptr, true), 0);
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(part->m_bodyFeatureLists[i].size(), sizes[i]) << i;

  CK7RAxisSystem inSet(handle, set);
  EXPECT_GT(inSet.CreateEntity({}, kX, kY, kZ, nullptr, true), 0);
  EXPECT_EQ(part->m_bodyFeatureLists[static_cast<std::size_t>(set) - 1].size(), sizes[static_cast<std::size_t>(set) - 1] + 1);

  K7RCloudBody cloudData;
  MakeCloud(cloudData, 1);
  K7RCloudPolygon meshData;
  MakeMesh(meshData, 1, 2, 3);
  // The ids just outside the valid range of 1 to the body count, and -1. The input is valid, so
  // -12001 is about the body.
  for (const int body : {-1, 0, part->GetBodyCount() + 1}) {
    CK7RCloudOfPoint cloud(handle, body);
    EXPECT_EQ(cloud.CreateEntity(&cloudData, nullptr), -12001) << body;
    EXPECT_EQ(cloud.SetColor({1, 1, 1}), -1) << body;
    CK7RCloudMesh mesh(handle, body);
    EXPECT_EQ(mesh.CreateEntity(&meshData, nullptr), -12001) << body;
  }
  // The refused clouds must not have used up a cloud number.
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kCloudCounter], 0);
}

TEST_F(AxisCloudHandleStyleTest, DefaultHandlesAndNonPartHandlesHaveNoEntity) {
  K7RCloudBody cloudData;
  MakeCloud(cloudData, 1);
  K7RCloudPolygon meshData;
  MakeMesh(meshData, 1, 2, 3);
  // A handle without a part answers -1 at creation, not the -12003 of a spent attempt, whether it
  // was default-made or given a null part.
  EXPECT_EQ(CK7RAxisSystem().CreateEntity({}, kX, kY, kZ, nullptr, false), -1);
  EXPECT_EQ(CK7RCloudOfPoint().CreateEntity(&cloudData, nullptr), -1);
  EXPECT_EQ(CK7RCloudMesh().CreateEntity(&meshData, nullptr), -1);
  EXPECT_EQ(CK7RAxisSystem(nullptr, set).CreateEntity({}, kX, kY, kZ, nullptr, false), -1);
  EXPECT_EQ(CK7RCloudOfPoint(nullptr, set).CreateEntity(&cloudData, nullptr), -1);
  EXPECT_EQ(CK7RCloudMesh(nullptr, set).CreateEntity(&meshData, nullptr), -1);
}

TEST_F(AxisCloudHandleStyleTest, AClosedDocumentLeavesTheHandlesEmpty) {
  K7RCloudBody cloudData;
  MakeCloud(cloudData, 1);
  CK7RAxisSystem axis(handle, set);
  CK7RCloudOfPoint cloud(handle, set);
  // Never used before the close, so it covers a handle whose attempt is still open: creation then
  // gives -1 as well.
  CK7RCloudOfPoint unused(handle, set);
  ASSERT_GT(axis.CreateEntity({}, kX, kY, kZ, nullptr, false), 0);
  ASSERT_GT(cloud.CreateEntity(&cloudData, nullptr), 0);
  module->CloseV5CATPart(handle);
  // Tells TearDown that the part is already closed.
  handle = nullptr;
  EXPECT_EQ(axis.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(cloud.SetLayer(1, "L"), -1);
  EXPECT_EQ(unused.CreateEntity(&cloudData, nullptr), -1);
}

}  // namespace
