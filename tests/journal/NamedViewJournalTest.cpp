// Journal records of named views, scenes and section planes, and the part's
// named-view record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/CatiaV5Session.h"
#include "catv5/K7RViews.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::Record;
using test::Vals;

void Set3(double* target, double x, double y, double z) {
  target[0] = x;
  target[1] = y;
  target[2] = z;
}

const std::string kOrigin = Vals({1, 2, 3});
const std::string kZenith = Vals({0, 1, 0});
const std::string kSight = "0.0000000000000000,0.0000000000000000,-1.0000000000000000";

TEST(NamedViewJournalTest, ProductNamedViewRecord) {
  K7RProductNamedView view;
  view.name = strdup("Front<1>");
  view.layer = 5;
  view.red = 1;
  view.green = 2;
  view.blue = 3;
  view.visibility = K7R_HIDE;
  view.focus = 2.5;
  view.param = 0.5;
  view.type = K7R_PARALLEL;
  Set3(view.origin, 1, 2, 3);
  Set3(view.sight, 0, 0, -1);
  Set3(view.zenith, 0, 1, 0);
  test::JournalFile journal;
  CLogFile::ProductNamedViews(&view, 0, journal.doc());
  // A shown view of another projection, without a name.
  K7RProductNamedView plain;
  plain.type = 2;
  CLogFile::ProductNamedViews(&plain, -6201, journal.doc());
  CLogFile::ProductNamedViews(nullptr, -5603, journal.doc());
  const std::string zero = Vals({0, 0, 0});
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RProductNamedView", 0, "<EN>Front&lt;1&gt;</EN>",
                   "<NamedViewsDetails><Type>K7R_PARALLEL</Type><Origin>" + kOrigin + "</Origin><Zenith>" + kZenith +
                       "</Zenith><Sight>" + kSight +
                       "</Sight><Param>0.5000000000000000</Param><Focus>2.5000000000000000</Focus>"
                       "<CameraVisib>K7R_HIDE</CameraVisib><Layer>5</Layer><Visibility>K7R_HIDE</Visibility>"
                       "<Color>1,2,3</Color></NamedViewsDetails>") +
                Record(2, "K7RProductNamedView", -6201, "<EN>Default</EN>",
                       "<NamedViewsDetails><Type>K7R_PERSPECTIVE</Type><Origin>" + zero + "</Origin><Zenith>" + zero +
                           "</Zenith><Sight>" + zero +
                           "</Sight><Param>0.0000000000000000</Param><Focus>0.0000000000000000</Focus>"
                           "<CameraVisib>K7R_SHOW</CameraVisib><Layer>-1</Layer><Visibility>K7R_SHOW</Visibility>"
                           "<Color>-1,-1,-1</Color></NamedViewsDetails>") +
                Record(3, "K7RProductNamedView", -5603, ""));
}

TEST(NamedViewJournalTest, SceneRecord) {
  K7RScene scene;
  scene.name = strdup("Top");
  scene.visibility = static_cast<K7RVisibility>(2);
  scene.camera = new K7RSceneCamera;
  scene.camera->focus = 1.0;
  scene.camera->param = 0.25;
  scene.camera->type = K7R_PARALLEL;
  Set3(scene.camera->origin, 1, 2, 3);
  Set3(scene.camera->sight, 0, 0, -1);
  Set3(scene.camera->zenith, 0, 1, 0);
  scene.componentCount = 2;
  scene.components = new K7RSceneComp[2];
  scene.components[0].componentId = 1;
  scene.components[0].targetComponent = 1;
  scene.components[0].red = 10;
  scene.components[0].green = 20;
  scene.components[0].blue = 30;
  scene.components[0].transparency = 40;
  scene.components[0].transformation = new K7RTransform;
  for (int i = 0; i < 16; ++i) scene.components[0].transformation->m[i] = i % 5 == 0 ? 1.0 : 0.0;
  scene.components[1].componentId = 2;
  scene.components[1].subComponentId = 3;
  scene.components[1].visibility = static_cast<K7RVisibility>(2);
  test::JournalFile journal;
  CLogFile::Scenes(&scene, 0, journal.doc());
  CLogFile::Scenes(nullptr, -6260, journal.doc());
  // A count larger than a missing array lists nothing.
  K7RScene empty;
  empty.componentCount = 4;
  CLogFile::Scenes(&empty, -6262, journal.doc());
  const std::string identity =
      "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
      "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000";
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RScene", 0, "<EN>Top</EN>",
                   "<Scene><CameraData><Focus>1.0000000000000000</Focus><Origin>" + kOrigin + "</Origin><Sight>" +
                       kSight + "</Sight><Zenith>" + kZenith +
                       "</Zenith><Type>K7R_PARALLEL</Type><Param>0.2500000000000000</Param></CameraData>"
                       "<CompCount>2</CompCount>"
                       "<ComponentDetails><ID>1</ID><SubCompID>-1</SubCompID><TargetComponent>true</TargetComponent>"
                       "<Color>10,20,30</Color><Transparency>40</Transparency><CompVisib>K7R_SHOW</CompVisib>"
                       "<Transform>" +
                       identity +
                       "</Transform></ComponentDetails>"
                       "<ComponentDetails><ID>2</ID><SubCompID>3</SubCompID><TargetComponent>false</TargetComponent>"
                       "<Color>-1,-1,-1</Color><Transparency>-1</Transparency><CompVisib>K7R_HIDE</CompVisib>"
                       "</ComponentDetails><Visibility>K7R_HIDE</Visibility></Scene>") +
                Record(2, "K7RScene", -6260, "<EN>Default</EN>", "") +
                Record(3, "K7RScene", -6262, "<EN>Default</EN>",
                       "<Scene><CompCount>4</CompCount><Visibility>K7R_SHOW</Visibility></Scene>"));
}

TEST(NamedViewJournalTest, SectionPlaneRecord) {
  K7RSectionPlane section;
  section.name = strdup("Cut");
  section.cutMode = 1;
  section.resultsWindowFlag = 2;
  section.layer = 7;
  section.componentCount = 3;
  section.resultsWindow = new K7RResultsWindow;
  section.resultsWindow->clashDetection = 1;
  section.resultsWindow->gridDetails = new K7RGridDetails;
  section.resultsWindow->gridDetails->mode = 1;
  section.resultsWindow->gridDetails->automaticFiltering = 1;
  section.interferenceCount = 1;
  section.interferences = new K7RInterference[1];
  K7RInterference& curve = section.interferences[0];
  curve.componentId = 4;
  curve.red = 9;
  curve.green = 8;
  curve.blue = 7;
  curve.pointCount = 2;
  curve.points = static_cast<double*>(std::malloc(6 * sizeof(double)));
  for (int i = 0; i < 6; ++i) curve.points[i] = i;
  curve.segmentCount = 1;
  curve.pointsOnEachSegment = static_cast<int*>(std::malloc(sizeof(int)));
  curve.pointsOnEachSegment[0] = 2;
  test::JournalFile journal;
  CLogFile::SectionPlane(&section, 0, journal.doc());
  // Defaults: no results window, no interferences; a grid in lines, absolute.
  K7RSectionPlane plain;
  plain.resultsWindow = new K7RResultsWindow;
  plain.resultsWindow->gridMode = 1;
  plain.resultsWindow->gridDetails = new K7RGridDetails;
  CLogFile::SectionPlane(&plain, -6213, journal.doc());
  CLogFile::SectionPlane(nullptr, -6211, journal.doc());
  const std::string axes = "<Origin>" + Vals({0, 0, 0}) + "</Origin><U-dir>" + Vals({0, 1, 0}) + "</U-dir><V-dir>" +
                           Vals({0, 0, 1}) + "</V-dir><W-dir>" + Vals({1, 0, 0}) + "</W-dir>";
  const std::string sizes = "<Height>2.0000000000000000</Height><Width>2.0000000000000000</Width>";
  const std::string grid = "<GridDetails><Height>100.0000000000000000</Height><Width>100.0000000000000000</Width>";
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RSectionPlane", 0, "<EN>Cut</EN>",
                   "<SectionPlaneDetails><CutMode>ON</CutMode><ResultWindow>OFF</ResultWindow><Layer>7</Layer>" +
                       axes + sizes +
                       "<nCompIDs>3</nCompIDs><ResultWindowDetails><ClashDetection>ON</ClashDetection>"
                       "<GridMode>OFF</GridMode>" +
                       grid +
                       "<Mode>K7RRelative;</Mode><Style>K7RLines</Style><AutomaticFiltering>ON</AutomaticFiltering>"
                       "</GridDetails></ResultWindowDetails><InterferenceDetails><nInterferences>1</nInterferences>"
                       "<CompID>4</CompID><Color>9,8,7</Color><nPoints>2</nPoints><PointCoord>" +
                       Vals({0, 1, 2}) + ",\n" + Vals({3, 4, 5}) +
                       "</PointCoord><nSegments>1</nSegments><PointsOnEachSegment>2</PointsOnEachSegment>"
                       "</InterferenceDetails></SectionPlaneDetails>") +
                Record(2, "K7RSectionPlane", -6213, "<EN>Default</EN>",
                       "<SectionPlaneDetails><CutMode>OFF</CutMode><ResultWindow>OFF</ResultWindow><Layer>-1</Layer>" +
                           axes + sizes +
                           "<nCompIDs>0</nCompIDs><ResultWindowDetails><ClashDetection>OFF</ClashDetection>"
                           "<GridMode>ON</GridMode>" +
                           grid +
                           "<Mode>K7RAbsolute</Mode><Style>K7RLines</Style>"
                           "<AutomaticFiltering>OFF</AutomaticFiltering></GridDetails></ResultWindowDetails>"
                           "<InterferenceDetails><nInterferences>0</nInterferences></InterferenceDetails>"
                           "</SectionPlaneDetails>") +
                Record(3, "K7RSectionPlane", -6211, ""));
}

TEST(NamedViewJournalTest, PartNamedViewRecord) {
  test::TempDir temp;
  test::TempDir out;
  CK7RSetTemporaryDir((temp.path().string() + "/").c_str());
  const std::string journalPath = out.File("m.xml");
  {
    CCatV5Part part(out.File("a.CATPart").c_str(), false, nullptr);
    ASSERT_EQ(part.m_errorState, 0);
    ASSERT_EQ(part.OpenJournal(&part, journalPath.c_str(), nullptr), 0);
    K7RPartNamedView view;
    view.name = strdup("Iso&1");
    view.focus = 3.0;
    view.param = 0.75;
    Set3(view.origin, 1, 2, 3);
    Set3(view.sight, 0, 0, -1);
    Set3(view.zenith, 0, 1, 0);
    EXPECT_EQ(part.JournalNamedView(&view, -1), 0);
    EXPECT_EQ(part.JournalNamedView(nullptr, -1), 0);
    part.CloseJournal();
  }
  CK7RSetTemporaryDir(nullptr);
  const std::string text = test::ReadText(journalPath);
  const std::string expected =
      Record(1, "K7RPartNamedView", -1,
             "<Name>Iso&amp;1</Name><Type>K7R_PERSPECTIVE</Type>\n<Origin>" + kOrigin + "</Origin>\n<Zenith>" +
                 kZenith + "</Zenith>\n<Sight>" + kSight +
                 "</Sight>\n<Param>0.7500000000000000</Param><Focus>3.0000000000000000</Focus>") +
      Record(2, "K7RPartNamedView", -1, "");
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

}  // namespace
