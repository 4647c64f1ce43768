// Axis-system and cloud handles in the work-part style: the orthogonality test,
// the names the entity and the journal get, the cloud side file for accepted
// and refused data, the wrappers that trace and those that do not, and the CGR
// refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "catv5/CK7RAxisCloud.h"
#include "catv5/K7RDataClasses.h"
#include "entities/wire/AxisSystem.h"
#include "entities/wire/CloudMesh.h"
#include "entities/wire/CloudOfPoints.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::Record;
using test::Vals;

const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};

// The line that ends the trace of a wrapper call, for example "Return: -8201" and a newline.
std::string Ret(int result) { return "Return: " + std::to_string(result) + "\n"; }

// The axis record's body for unit axes at origin (1, 2, 3).
const std::string kUnitAxesBody = "<Or>" + Vals({1, 2, 3}) + "</Or><XDir>" + Vals({1, 0, 0}) + "</XDir><YDir>" +
                                  Vals({0, 1, 0}) + "</YDir><ZDir>" + Vals({0, 0, 1}) + "</ZDir>";

// Points (i, i + 0.5, -i) for i = 1 .. count.
K7RCloudPoints* MakePoints(int count) {
  // The three coordinates of a point differ from each other, so a swapped axis shows up in the
  // side file. All values are whole or end in .5, which a float holds exactly.
  auto* points = new K7RCloudPoints;
  points->pointCount = count;
  // malloc leaves the memory unset, so the loop has to write all three coordinates of every point.
  points->coordinates = static_cast<float*>(std::malloc(sizeof(float) * 3 * static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) {
    points->coordinates[3 * i] = static_cast<float>(i + 1);
    points->coordinates[3 * i + 1] = static_cast<float>(i + 1) + 0.5f;
    points->coordinates[3 * i + 2] = -static_cast<float>(i + 1);
  }
  // The extents are filled in by hand to agree with the points: for a count of 2 they run from (1,
  // 1.5, -2) to (2, 2.5, -1). Changing the point formula means changing these and the expected
  // side files.
  points->minX = 1;
  points->minY = 1.5;
  points->minZ = -count;
  points->maxX = count;
  points->maxY = count + 0.5;
  points->maxZ = -1;
  return points;
}

// A cloud of `count` points whose activation flags alternate 0, 1, ...
void MakeCloud(K7RCloudBody& cloud, int count) {
  cloud.points = MakePoints(count);
  cloud.activationFlags = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(count)));
  // With two points the flags are 0 and 1, which the side file lists as "0,1".
  for (int i = 0; i < count; ++i) cloud.activationFlags[i] = static_cast<unsigned char>(i % 2);
}

// A mesh of three points and one triangle of the given indices.
void MakeMesh(K7RCloudPolygon& mesh, int a, int b, int c) {
  mesh.points = MakePoints(3);
  mesh.triangleCount = 1;
  mesh.triangles = static_cast<int*>(std::malloc(sizeof(int) * 3));
  mesh.triangles[0] = a;
  mesh.triangles[1] = b;
  mesh.triangles[2] = c;
}

// Each test starts with a current work part. The handles are made without arguments and reach that
// part by themselves, in contrast to handles bound to a part handle.
class AxisCloudHandleTest : public test::BRepTest {
protected:
  void SetUp() override {
    test::BRepTest::SetUp();
    ASSERT_NE(NewPart(10), nullptr);
  }
  void OpenJournal() { ASSERT_EQ(module->CreateV5LogFile(out.File("axis.xml").data()), 0); }
  // Closes the journal (and with it the cloud side file) and gives the side file.
  std::string CloudFile() {
    // The path is copied before the journal closes, so the side file's name doesn't depend on what
    // closing does to the member. It is the journal's name with another extension: axis.xml gives
    // axis.CLD.
    const std::filesystem::path journal = part->m_journalPath;
    part->CloseJournal();
    return test::ReadText(std::filesystem::path(journal).replace_extension(".CLD").string());
  }
  template <typename T>
  T* Registered(int id) {
    // Null when the entity has another type than T, so the tests check the result before they use
    // it or compare it with null.
    return dynamic_cast<T*>(part->FindEntity(id));
  }
};

TEST_F(AxisCloudHandleTest, AxisSystemJournalsTheCleanedNameAndTracesNoCreation) {
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);

  CK7RAxisSystem axis;
  // Orthogonal axes of any length pass and are stored as given.
  const int id = axis.CreateEntity({1, 2, 3}, {2, 0, 0}, {0, 3, 0}, {0, 0, 5}, "A\tS", false);
  ASSERT_GT(id, 0);
  EXPECT_EQ(trace.Take(), "");
  // An accepted axis system is journaled under the cleaned name, while clouds and meshes keep the
  // host's spelling in the journal.
  EXPECT_EQ(journal.Added(), Record(journal.Next(), "CK7RAxisSystem", id, "<EN>A S</EN>",
                                    "<Or>" + Vals({1, 2, 3}) + "</Or><XDir>" + Vals({2, 0, 0}) + "</XDir><YDir>" +
                                        Vals({0, 3, 0}) + "</YDir><ZDir>" + Vals({0, 0, 5}) + "</ZDir>"));
  auto* internal = Registered<CAxisSystem>(id);
  ASSERT_NE(internal, nullptr);
  // The stored axes keep their lengths; nothing is scaled to unit length on the way into the
  // entity.
  EXPECT_EQ(internal->GetData()->xAxis, (std::array<double, 3>{2, 0, 0}));
  EXPECT_EQ(internal->GetData()->yAxis, (std::array<double, 3>{0, 3, 0}));
  EXPECT_EQ(internal->GetData()->zAxis, (std::array<double, 3>{0, 0, 5}));
  EXPECT_EQ(internal->GetData()->name, std::optional<std::string>("A S"));
  EXPECT_NE(part->FindFeatureName("A S"), -1);
  EXPECT_EQ(internal->m_workPartFlag, 1);
}

TEST_F(AxisCloudHandleTest, EmptyNameIsDefaultAfterTheTestAndEmptyBefore) {
  OpenJournal();
  CK7RAxisSystem axis;
  const test::JournalMark refused(part);
  // X.Y is 2e-5, twice the tolerance, so the call is refused before an empty name is replaced and
  // the record has an empty name element.
  EXPECT_EQ(axis.CreateEntity({1, 2, 3}, kX, {2e-5, 1, 0}, kZ, "", false), -5201);
  EXPECT_EQ(refused.Added(), Record(refused.Next(), "CK7RAxisSystem", -5201, "<EN></EN>",
                                    "<Or>" + Vals({1, 2, 3}) + "</Or><XDir>" + Vals({1, 0, 0}) +
                                        "</XDir><YDir>0.0000200000000000,1.0000000000000000,0.0000000000000000"
                                        "</YDir><ZDir>" + Vals({0, 0, 1}) + "</ZDir>"));
  const test::JournalMark created(part);
  // Once the axes pass, the same empty name is journaled as "Default". The entity itself gets no
  // name, and its feature is numbered 1 because the refused call took no number.
  const int id = axis.CreateEntity({1, 2, 3}, kX, kY, kZ, "", false);
  ASSERT_GT(id, 0);
  EXPECT_EQ(created.Added(), Record(created.Next(), "CK7RAxisSystem", id, "<EN>Default</EN>", kUnitAxesBody));
  EXPECT_FALSE(Registered<CAxisSystem>(id)->GetData()->name.has_value());
  EXPECT_NE(part->FindFeatureName("Axis System.1"), -1);
}

// Raw dot products X.Y, Z.X and Z.Y against 1e-5, the bound included.
TEST_F(AxisCloudHandleTest, OrthogonalityOnRawDotProducts) {
  struct Case {
    const char* what;
    K7RVector x, y, z;
    bool passes;
  };
  // The products are not divided by the lengths. 1000 * 0.001 = 1 is refused although the axes are
  // almost perpendicular, and 0.001 * 0.001 = 1e-6 passes although they stand at 45 degrees. The
  // sign doesn't matter: -2e-5 fails like 2e-5.
  const Case cases[] = {
      {"unit axes", kX, kY, kZ, true},
      {"long, nearly orthogonal", {1000, 0, 0}, {0.001, 1000, 0}, kZ, false},
      {"short, not orthogonal", {0.001, 0, 0}, {0.001, 0.001, 0}, kZ, true},
      {"X.Y exactly 1e-5", kX, {1e-5, 1, 0}, kZ, true},
      {"X.Y negative", kX, {-2e-5, 1, 0}, kZ, false},
      {"Z.X", kX, kY, {2e-5, 0, 1}, false},
      {"Z.Y", kX, kY, {0, -2e-5, 1}, false},
  };
  for (const Case& c : cases) {
    // A new handle for each case. A reused one would keep the last axis system made, and the -1
    // from SetColor would no longer show that a refusal made none.
    CK7RAxisSystem axis;
    const int result = axis.CreateEntity({}, c.x, c.y, c.z, nullptr, false);
    if (c.passes) {
      EXPECT_GT(result, 0) << c.what;
    } else {
      EXPECT_EQ(result, -5201) << c.what;
      EXPECT_EQ(axis.SetColor({1, 2, 3}), -1) << c.what;  // no entity was made
    }
  }
}

// Each successful call makes a new axis system; a refused one keeps the handle
// on the last one made.
TEST_F(AxisCloudHandleTest, WorkPartCallsMakeNewAxisSystems) {
  CK7RAxisSystem axis;
  const int first = axis.CreateEntity({}, kX, kY, kZ, "First", false);
  ASSERT_GT(first, 0);
  // X given twice has a dot product of 1. The handle stays on the first axis system, which the
  // colour set next must therefore reach.
  EXPECT_EQ(axis.CreateEntity({}, kX, kX, kZ, "Refused", false), -5201);
  EXPECT_EQ(axis.SetColor({4, 5, 6}), 0);
  EXPECT_EQ(Registered<CAxisSystem>(first)->m_colourSet, 1);
  const int second = axis.CreateEntity({}, kX, kY, kZ, "Second", false);
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(axis.SetColor({4, 5, 6}), 0);
  EXPECT_EQ(Registered<CAxisSystem>(second)->m_colourSet, 1);
  // The refused call in between took no number, so the second axis system made is number 2.
  EXPECT_EQ(Registered<CAxisSystem>(second)->Number(), 2);
}

TEST_F(AxisCloudHandleTest, AxisWrappersTraceSelectionSetAndPublicationOnly) {
  CK7RAxisSystem axis;
  ASSERT_GT(axis.CreateEntity({}, kX, kY, kZ, nullptr, false), 0);
  // Capture starts after the creation, so what Take() returns comes from the wrappers. Take() is
  // called after each group and has to give just the lines since the last one.
  test::TraceCapture trace(out.File("trace.log"));
  EXPECT_EQ(axis.SetColor({1, 2, 3}), 0);
  EXPECT_EQ(axis.SetCurveLineThickness(2), 0);
  EXPECT_EQ(axis.SetCurveLineType(2), 0);
  EXPECT_EQ(axis.SetLayer(4, "L"), 0);
  EXPECT_EQ(axis.SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(trace.Take(), "");

  ASSERT_EQ(part->AddSelectionSet("Set"), 0);
  EXPECT_EQ(axis.AddToSelectionSet(1), 0);
  EXPECT_EQ(trace.Take(), "CK7RAxisSystem::AddToSelectionSet\nReturn: 0\n");
  // Set 7 doesn't exist. The test requires a negative result without fixing its value, and then
  // requires the trace to report that same value.
  const int refusedSet = axis.AddToSelectionSet(7);
  EXPECT_LT(refusedSet, 0);
  EXPECT_EQ(trace.Take(), "CK7RAxisSystem::AddToSelectionSet\n" + Ret(refusedSet));

  // 255 characters is the longest publication name accepted; one more gives -8201, like a null or
  // empty name. Refused names are traced in full, with null shown as "(null)".
  const std::string longest(255, 'p');
  EXPECT_EQ(axis.SetPublication(nullptr), -8201);
  EXPECT_EQ(trace.Take(), "CK7RAxisSystem::SetPublication - Pub Name : (null) \nReturn: -8201\n");
  EXPECT_EQ(axis.SetPublication(""), -8201);
  EXPECT_EQ(trace.Take(), "CK7RAxisSystem::SetPublication - Pub Name :  \nReturn: -8201\n");
  EXPECT_EQ(axis.SetPublication((longest + "q").c_str()), -8201);
  EXPECT_EQ(trace.Take(), "CK7RAxisSystem::SetPublication - Pub Name : " + longest + "q \nReturn: -8201\n");
  // Checked before the accepted call, so that the count of 1 below can come from that call alone.
  EXPECT_TRUE(part->m_publications.empty());
  EXPECT_EQ(axis.SetPublication(longest.c_str()), 0);
  EXPECT_EQ(trace.Take(), "CK7RAxisSystem::SetPublication - Pub Name : " + longest + " \nReturn: 0\n");
  EXPECT_EQ(part->m_publications.size(), 1u);
}

TEST_F(AxisCloudHandleTest, AHandleWithoutEntityAnswersMinusOneSilently) {
  test::TraceCapture trace(out.File("trace.log"));
  CK7RAxisSystem axis;
  CK7RCloudOfPoint cloud;
  CK7RCloudMesh mesh;
  // The arguments are all within range, so -1 can come only from the missing entity.
  const std::function<int()> calls[] = {
      [&] { return axis.AddToSelectionSet(1); },  [&] { return axis.SetColor({1, 1, 1}); },
      [&] { return axis.SetCurveLineThickness(1); }, [&] { return axis.SetCurveLineType(1); },
      [&] { return axis.SetLayer(1, "L"); },      [&] { return axis.SetPublication("P"); },
      [&] { return axis.SetVisibility(K7R_SHOW); }, [&] { return cloud.AddToSelectionSet(1); },
      [&] { return cloud.SetColor({1, 1, 1}); },  [&] { return cloud.SetLayer(1, "L"); },
      [&] { return cloud.SetPublication("P"); },  [&] { return cloud.SetVisibility(K7R_SHOW); },
      [&] { return mesh.AddToSelectionSet(1); },  [&] { return mesh.SetColor({1, 1, 1}); },
      [&] { return mesh.SetLayer(1, "L"); },      [&] { return mesh.SetPublication("P"); },
      [&] { return mesh.SetTransparency(10); },   [&] { return mesh.SetVisibility(K7R_SHOW); },
  };
  for (const auto& call : calls) EXPECT_EQ(call(), -1);
  // The argument checks come first.
  EXPECT_EQ(axis.SetPublication(nullptr), -8201);
  // A bad argument is reported even without an entity, so -5008, -8000 and the -8201 above win
  // over -1. Such a refusal is not traced here, whereas a handle with an entity traces its refused
  // publication names and transparencies.
  EXPECT_EQ(mesh.SetColor({0, 256, 0}), -5008);
  EXPECT_EQ(mesh.SetTransparency(-1), -8000);
  EXPECT_EQ(trace.Take(), "");
}

TEST_F(AxisCloudHandleTest, CloudTakesTheCleanedNameAndJournalsTheHostsWithItsBlock) {
  // A geometrical set to hold the cloud, so that its creation makes none.
  K7RBodyProp set;
  set.bodyType = 0;
  // The set becomes the current body before the journal is opened, so neither its creation nor its
  // selection appears among the records compared below.
  ASSERT_EQ(module->SetCurrentBody(module->CreateCurrentBody(&set, 0)), 0);
  OpenJournal();
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  K7RCloudBody data;
  MakeCloud(data, 2);
  CK7RCloudOfPoint cloud;
  // The part registers the cleaned "Cl oud", and the journal keeps the tab as the host passed it.
  // A carriage return in the mesh name is treated the same way.
  const int id = cloud.CreateEntity(&data, "Cl\toud");
  ASSERT_GT(id, 0);
  EXPECT_EQ(trace.Take(), "");
  EXPECT_NE(Registered<CCloudOfPoints>(id), nullptr);
  EXPECT_NE(part->FindFeatureName("Cl oud"), -1);
  EXPECT_EQ(part->FindFeatureName("Cl\toud"), -1);
  K7RCloudPolygon meshData;
  MakeMesh(meshData, 3, 1, 2);
  CK7RCloudMesh mesh;
  const int meshId = mesh.CreateEntity(&meshData, "Me\rsh");
  ASSERT_GT(meshId, 0);
  EXPECT_NE(Registered<CCloudMesh>(meshId), nullptr);
  EXPECT_NE(part->FindFeatureName("Me sh"), -1);
  EXPECT_EQ(trace.Take(), "");
  // Clouds and meshes share one position count: the cloud is 1 and the mesh 2. The position links
  // a journal record to its block in the side file.
  EXPECT_EQ(journal.Added(), Record(journal.Next(), "CK7RCLOUDOFPOINTS", id, "<EN>Cl\toud</EN>",
                                    "<No_of_Points>2</No_of_Points><CloudPosition>1</CloudPosition>") +
                                 Record(journal.Next() + 1, "CK7RCLOUDMESH", meshId, "<EN>Me\rsh</EN>",
                                        "<No_of_Points>3</No_of_Points><No_of_Triangles>1</No_of_Triangles>"
                                        "<CloudPosition>2</CloudPosition>"));
  // Compared as exact text after the journal is closed, which completes the file. Clouds write
  // Min_Ext and Max_Ext, meshes Min_ext and Max_ext; the difference in case is part of the format
  // checked.
  EXPECT_EQ(CloudFile(),
            "<cloudFile><Cloud_Data CloudPosition = \"1\" >"
            "<Point_Coordinates>1.000000,1.500000,-1.000000,2.000000,2.500000,-2.000000</Point_Coordinates>"
            "<Activation_Flag>0,1</Activation_Flag><Protection_Flag>1</Protection_Flag>"
            "<Min_Ext>1.000000,1.500000,-2.000000</Min_Ext><Max_Ext>2.000000,2.500000,-1.000000</Max_Ext>"
            "</Cloud_Data>"
            "<Cloud_Data CloudPosition = \"2\" ><Point_Coordinates>1.000000,1.500000,-1.000000,2.000000,2.500000,"
            "-2.000000,3.000000,3.500000,-3.000000</Point_Coordinates><Triangle_Indices>3,1,2</Triangle_Indices>"
            "<Min_ext>1.000000,1.500000,-3.000000</Min_ext><Max_ext>3.000000,3.500000,-1.000000</Max_ext>"
            "</Cloud_Data></cloudFile>");
}

// Refused data is journaled with its code and an empty block; a refusal of the
// handle keeps the entity (freed when the next call replaces it), one of the
// entity empties the handle.
TEST_F(AxisCloudHandleTest, RefusedCloudsAreJournalledWithTheirBlock) {
  OpenJournal();
  const test::JournalMark journal(part);
  K7RCloudBody noFlags;
  noFlags.points = MakePoints(1);
  CK7RCloudOfPoint cloud;
  EXPECT_EQ(cloud.CreateEntity(&noFlags, "N"), -6016);
  // With no data at all the call is refused by the same check. The record then has the name
  // "Default" and zero points.
  EXPECT_EQ(cloud.CreateEntity(nullptr, nullptr), -6016);
  K7RCloudPolygon pointZero;
  // Index 0 passes the handle's check and fails in the entity, so the mesh handle ends up empty
  // and SetColor gives -1.
  MakeMesh(pointZero, 0, 1, 2);
  CK7RCloudMesh mesh;
  EXPECT_EQ(mesh.CreateEntity(&pointZero, "M"), -6017);
  EXPECT_EQ(mesh.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(mesh.SetColor({1, 1, -1}), -5008);
  EXPECT_EQ(journal.Added(),
            Record(journal.Next(), "CK7RCLOUDOFPOINTS", -6016, "<EN>N</EN>",
                   "<No_of_Points>1</No_of_Points><CloudPosition>0</CloudPosition>") +
                Record(journal.Next() + 1, "CK7RCLOUDOFPOINTS", -6016, "<EN>Default</EN>",
                       "<No_of_Points>0</No_of_Points><CloudPosition>0</CloudPosition>") +
                Record(journal.Next() + 2, "CK7RCLOUDMESH", -6017, "<EN>M</EN>",
                       "<No_of_Points>3</No_of_Points><No_of_Triangles>1</No_of_Triangles>"
                       "<CloudPosition>0</CloudPosition>"));
  // Refused data is still written, under position 0: the points appear even where the flags are
  // missing. Null data gives empty lists, zero extents and a protection flag of 0, where real
  // points have 1.
  EXPECT_EQ(CloudFile(),
            "<cloudFile>"
            "<Cloud_Data CloudPosition = \"0\" ><Point_Coordinates>1.000000,1.500000,-1.000000</Point_Coordinates>"
            "<Activation_Flag></Activation_Flag><Protection_Flag>1</Protection_Flag>"
            "<Min_Ext>1.000000,1.500000,-1.000000</Min_Ext><Max_Ext>1.000000,1.500000,-1.000000</Max_Ext>"
            "</Cloud_Data>"
            "<Cloud_Data CloudPosition = \"0\" ><Point_Coordinates></Point_Coordinates>"
            "<Activation_Flag></Activation_Flag><Protection_Flag>0</Protection_Flag>"
            "<Min_Ext>0.000000,0.000000,0.000000</Min_Ext><Max_Ext>0.000000,0.000000,0.000000</Max_Ext>"
            "</Cloud_Data>"
            "<Cloud_Data CloudPosition = \"0\" ><Point_Coordinates>1.000000,1.500000,-1.000000,2.000000,2.500000,"
            "-2.000000,3.000000,3.500000,-3.000000</Point_Coordinates><Triangle_Indices>0,1,2</Triangle_Indices>"
            "<Min_ext>1.000000,1.500000,-3.000000</Min_ext><Max_ext>3.000000,3.500000,-1.000000</Max_ext>"
            "</Cloud_Data></cloudFile>");
}

// Each mesh refusal of the handle's own check, in the order it tests them.
TEST_F(AxisCloudHandleTest, MeshDataChecks) {
  // Each case damages one thing in a valid mesh. Where memory is released, the call matches the
  // allocation (free for arrays, delete for the points) and the pointer is then cleared, so the
  // handle sees null and not a freed block.
  struct Case {
    const char* what;
    std::function<void(K7RCloudPolygon&)> spoil;
  };
  const Case cases[] = {
      {"no triangles", [](K7RCloudPolygon& m) { std::free(m.triangles), m.triangles = nullptr; }},
      {"no points", [](K7RCloudPolygon& m) { delete m.points, m.points = nullptr; }},
      {"no coordinates", [](K7RCloudPolygon& m) { std::free(m.points->coordinates), m.points->coordinates = nullptr; }},
      {"no point", [](K7RCloudPolygon& m) { m.points->pointCount = 0; }},
      {"no triangle", [](K7RCloudPolygon& m) { m.triangleCount = 0; }},
      {"index above the point count", [](K7RCloudPolygon& m) { m.triangles[2] = 4; }},
  };
  for (const Case& c : cases) {
    K7RCloudPolygon data;
    MakeMesh(data, 1, 2, 3);
    c.spoil(data);
    CK7RCloudMesh mesh;
    EXPECT_EQ(mesh.CreateEntity(&data, nullptr), -6017) << c.what;
  }
  // The undamaged mesh is accepted, which shows that the refusals above come from the damage and
  // not from the base data.
  K7RCloudPolygon good;
  MakeMesh(good, 1, 2, 3);
  CK7RCloudMesh mesh;
  EXPECT_GT(mesh.CreateEntity(&good, nullptr), 0);
}

TEST_F(AxisCloudHandleTest, CloudWrappersTraceTheirTable) {
  // Makes the selection set with id 1 that the table below adds to.
  ASSERT_EQ(part->AddSelectionSet("Set"), 0);
  K7RCloudBody cloudData;
  MakeCloud(cloudData, 1);
  K7RCloudPolygon meshData;
  MakeMesh(meshData, 1, 2, 3);
  CK7RCloudOfPoint cloud;
  CK7RCloudMesh mesh;
  ASSERT_GT(cloud.CreateEntity(&cloudData, "C"), 0);
  ASSERT_GT(mesh.CreateEntity(&meshData, "M"), 0);
  test::TraceCapture trace(out.File("trace.log"));

  EXPECT_EQ(cloud.SetColor({1, 2, 3}), 0);
  EXPECT_EQ(cloud.SetLayer(3, "L"), 0);
  EXPECT_EQ(cloud.SetVisibility(K7R_SHOW), 0);
  EXPECT_EQ(mesh.SetColor({1, 2, 3}), 0);
  EXPECT_EQ(mesh.SetLayer(3, "L"), 0);
  EXPECT_EQ(mesh.SetVisibility(K7R_SHOW), 0);
  // Colour, layer and visibility leave no trace on a cloud or a mesh, as on an axis system.
  EXPECT_EQ(trace.Take(), "");

  // Holds a call and the line it traces first. The closing "Return:" line is not in the table; it
  // is built from the expected result.
  struct Case {
    std::function<int()> call;
    std::string lines;
  };
  const Case cases[] = {
      {[&] { return cloud.AddToSelectionSet(1); }, "CK7RCloudOfPoint::AddToSelectionSet\n"},
      {[&] { return mesh.AddToSelectionSet(1); }, "CK7RCloudMesh::AddToSelectionSet\n"},
      {[&] { return cloud.SetPublication("PC"); }, "CK7RCloudOfPoint::SetPublication - Pub Name : PC \n"},
      {[&] { return cloud.SetPublication(nullptr); }, "CK7RCloudOfPoint::SetPublication - Pub Name : (null) \n"},
      {[&] { return mesh.SetPublication("PM"); }, "CK7RCloudMesh::SetPublication - Pub Name : PM \n"},
      {[&] { return mesh.SetPublication(nullptr); }, "CK7RCloudMesh::SetPublication - Pub Name : (null) \n"},
      {[&] { return mesh.SetTransparency(256); }, "CK7RCloudMesh::SetTransparency\n"},
      {[&] { return mesh.SetTransparency(100); }, "CK7RCloudMesh::SetTransparency\n"},
  };
  // Matched to the cases by position: a case that is added or moved needs the same change here,
  // because the loop runs over the size of the cases.
  const int expected[] = {0, 0, 0, -8201, 0, -8201, -8000, 0};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The call has to run before Take(), which empties the trace so that the next case starts with
    // none.
    EXPECT_EQ(cases[i].call(), expected[i]) << i;
    EXPECT_EQ(trace.Take(), cases[i].lines + Ret(expected[i])) << i;
  }
}

// A second work-part call after a refusal replaces the kept entity (no leak).
TEST_F(AxisCloudHandleTest, WorkPartCloudCallsMakeFreshEntities) {
  K7RCloudBody good;
  MakeCloud(good, 3);
  // Left as constructed, with no points or flags, which is enough for -6016.
  K7RCloudBody bad;
  CK7RCloudOfPoint cloud;
  EXPECT_EQ(cloud.CreateEntity(&bad, nullptr), -6016);
  // The same refusal again, not -12003: outside a bound handle there is no limit of one attempt.
  EXPECT_EQ(cloud.CreateEntity(&bad, nullptr), -6016);
  const int first = cloud.CreateEntity(&good, nullptr);
  ASSERT_GT(first, 0);
  const int second = cloud.CreateEntity(&good, nullptr);
  ASSERT_GT(second, 0);
  EXPECT_NE(first, second);
  // The two refused calls are not counted, so the counter holds just the two clouds made.
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kCloudCounter], 2);
}

// Based on the plain session fixture, because the part fixture would already have made a part and
// these tests need a CGR file as the current document.
class AxisCloudHandleCgrTest : public test::SessionTest {};

// A CGR work part is refused by all three, journaled with -1, no entity kept.
TEST_F(AxisCloudHandleCgrTest, CgrWorkPartIsRefused) {
  ASSERT_GT(module->CreateV5File(out.File("c.cgr").data(), false), 0);
  // The session object is cast to the general file class, which is enough for the journal mark.
  auto* cgr = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(cgr, nullptr);
  // The journal may fail to open for this kind of file. The result is kept so that the record
  // checks run only when there is a journal; the return codes are checked either way.
  const bool journalled = module->CreateV5LogFile(out.File("c.xml").data()) == 0;
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(cgr);
  K7RCloudBody cloudData;
  MakeCloud(cloudData, 1);
  K7RCloudPolygon meshData;
  MakeMesh(meshData, 1, 2, 3);

  CK7RAxisSystem axis;
  CK7RCloudOfPoint cloud;
  CK7RCloudMesh mesh;
  // Name, axes and data are all valid, so -1 comes from the kind of document. The SetColor calls
  // further down confirm that no handle holds an entity.
  EXPECT_EQ(axis.CreateEntity({1, 2, 3}, kX, kY, kZ, "A", false), -1);
  EXPECT_EQ(cloud.CreateEntity(&cloudData, "C"), -1);
  EXPECT_EQ(mesh.CreateEntity(&meshData, "M"), -1);
  EXPECT_EQ(axis.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(cloud.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(mesh.SetColor({1, 1, 1}), -1);
  EXPECT_EQ(trace.Take(), "");
  if (journalled) {
    const std::string added = journal.Added();
    // The axis record must stand at the very start of the added text, which position 0 asserts.
    // The cloud and mesh records are searched for anywhere after it, and only by type, id and
    // name.
    EXPECT_EQ(added.find(Record(journal.Next(), "CK7RAxisSystem", -1, "<EN>A</EN>", kUnitAxesBody)), 0u) << added;
    EXPECT_NE(added.find("Type = \"CK7RCLOUDOFPOINTS\">\n<EID>-1</EID>\n<EN>C</EN>\n"), std::string::npos);
    EXPECT_NE(added.find("Type = \"CK7RCLOUDMESH\">\n<EID>-1</EID>\n<EN>M</EN>\n"), std::string::npos);
  }
}

}  // namespace
