// Named views, scenes and sections through the module and the document
// handles: the results, every refusal in its order and the refusals' journal
// records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RViews.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "core/entity/CatV5Entity.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

// Writes three consecutive doubles; the target must have room for them.
void Set3(double* target, double x, double y, double z) {
  target[0] = x;
  target[1] = y;
  target[2] = z;
}

// A template because part views, product views and scene cameras are separate types that share
// these field names. The vectors are stored as given, neither normalised nor checked, so a test
// can pass a pair that is not perpendicular. Origin and param are fixed because no test here
// varies them.
template <typename View>
void Camera(View& view, double focus, const double (&sight)[3], const double (&zenith)[3]) {
  view.focus = focus;
  view.param = 0.5;
  Set3(view.origin, 1.0, 2.0, 3.0);
  Set3(view.sight, sight[0], sight[1], sight[2]);
  Set3(view.zenith, zenith[0], zenith[1], zenith[2]);
}

// A scene that passes every check of a product with scenes at release index 3
// or later: one target component (the root product), a camera and a data block.
void ValidScene(K7RScene& scene, int componentCount = 1) {
  // The camera and the components come from new, the data block from malloc. A test that takes one
  // of them out of the scene has to release it in the matching way.
  scene.camera = new K7RSceneCamera();
  Camera(*scene.camera, 5.0, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0});
  scene.dataLength = 4;
  scene.data = static_cast<unsigned char*>(std::malloc(4));
  std::memset(scene.data, 7, 4);
  scene.componentCount = componentCount;
  scene.components = new K7RSceneComp[static_cast<std::size_t>(componentCount)];
  // Only the first component gets a target; with a larger count the others keep their defaults.
  scene.components[0].targetComponent = 1;
}

class ModuleViewsTest : public test::BRepTest {
protected:
  // Starts a new session, so each call gives a fresh document with its view counter at 0. The
  // tests read the document afterwards through the inherited member part.
  CCatV5Part* Part(int release) {
    Restart();
    return NewPart(release);
  }
  // A new product of the release as the work part; with scenes when asked.
  CCatV5Product* Product(int release, bool scenes) {
    // Returns null when a step fails, so callers assert on the result before using it.
    Restart();
    if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) != 0) return nullptr;
    // Has to be set before CreateV5File, since the new product takes the switch over while it is
    // being created. It is assigned for false as well, so a switch left on by earlier code cannot
    // reach this product.
    SessionState().m_processScenes = scenes;
    std::string path = out.File("views.CATProduct");
    if (module->CreateV5File(path.data(), false) <= 0) return nullptr;
    return dynamic_cast<CCatV5Product*>(CCatiaV5Session::GetSessionObject());
  }
  // Journal records of the work part's journal, by type.
  int RecordCount(CCatiaV5File* document, const std::string& type) {
    const test::Bytes bytes = test::StreamBytes(document->m_journalStream);
    const std::string text(bytes.begin(), bytes.end());
    int n = 0;
    // The opening quote and the closing "> make the match exact: counting K7RScene does not pick
    // up a type whose name merely begins with it.
    const std::string tag = "Type = \"" + type + "\">";
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
      ++n;
    }
    return n;
  }
  // Called after Part or Product, because both restart the session. A failed ASSERT leaves only
  // this helper and not the calling test.
  void OpenJournal(const char* name) {
    std::string journal = out.File(name);
    ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  }
};

// The result is the index of the view, counted from zero, and the counter holds the number of
// views. The second view sits at the accepted edge: focus 0 is allowed, and its directions have
// the dot product 1 * 0.00001, which still counts as perpendicular.
TEST_F(ModuleViewsTest, PartNamedViewsCountFromZero) {
  for (int r : {0, 6}) {
    SCOPED_TRACE(r);
    ASSERT_NE(Part(r), nullptr);
    K7RPartNamedView first;
    Camera(first, 10.0, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0});
    K7RPartNamedView second;
    Camera(second, 0.0, {1.0, 0.0, 0.0}, {0.00001, 1.0, 0.0});
    EXPECT_EQ(module->CreateNamedView(&first), 0);
    EXPECT_EQ(module->CreateNamedView(&second), 1);
    EXPECT_EQ(part->m_namedViewCounter, 2);
    EXPECT_EQ(part->m_cameraContainerFlag, 1);
    // The plane list is kept from release index 6 on.
    EXPECT_EQ(part->m_cameraFrames.size(), r >= 6 ? 2u : 0u);
  }
}

TEST_F(ModuleViewsTest, PartHandleNamedViewsCountFromZero) {
  K7RPartOpt options;
  std::string path = out.File("handle.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R16;
  options.defaultBodyProp = new K7RBodyProp();
  options.defaultBodyProp->bodyType = 2;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  K7RPartNamedView view;
  Camera(view, 1.0, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0});
  EXPECT_EQ(handle->CreateNamedView(&view), 0);
  // The same view again is simply a second view; duplicates are not refused.
  EXPECT_EQ(handle->CreateNamedView(&view), 1);
  // Dot product 1: not perpendicular.
  Camera(view, 1.0, {0.0, 0.0, 1.0}, {0.0, 0.00001, 1.0});
  EXPECT_EQ(handle->CreateNamedView(&view), -6202);
  Camera(view, -0.001, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0});
  EXPECT_EQ(handle->CreateNamedView(&view), -6201);
  EXPECT_EQ(handle->CreateNamedView(nullptr), -5603);
  auto* document = static_cast<CK7RCATPartInside*>(handle)->m_document;
  // Five calls were made but only two succeeded: a refused view does not advance the counter. The
  // document is read before the handle is closed.
  EXPECT_EQ(dynamic_cast<CCatV5Part*>(document)->m_namedViewCounter, 2);
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
}

// The camera checks come before the document kind.
TEST_F(ModuleViewsTest, PartNamedViewRefusalsInOrder) {
  // Sight is (1, 0, 0) and zenith (zenithX, 1, 0), so their dot product is zenithX itself: 0.1 is
  // refused and 0.00001 passes. Rows with two faults fix the order. A negative focus wins over the
  // wrong angle and over the product, and the wrong angle wins over the product, so -6203 appears
  // only when the camera is good.
  struct Case {
    double focus;
    double zenithX;
    bool onProduct;
    int expected;
  };
  const Case cases[] = {
      {-0.001, 0.0, true, -6201}, {-0.001, 0.1, false, -6201}, {1.0, 0.1, true, -6202},
      {1.0, 0.1, false, -6202},   {1.0, 0.0, true, -6203},     {0.0, 0.00001, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.onProduct) {
      ASSERT_NE(Product(10, false), nullptr);
    } else {
      ASSERT_NE(Part(10), nullptr);
    }
    K7RPartNamedView view;
    Camera(view, c.focus, {1.0, 0.0, 0.0}, {c.zenithX, 1.0, 0.0});
    EXPECT_EQ(module->CreateNamedView(&view), c.expected);
  }
}

// A product view on a part passes the same camera checks first and is then refused with -6204.
// Each of the three refusals leaves a journal record, and the part's counter stays at 0.
TEST_F(ModuleViewsTest, ProductNamedViewRefusalsAreJournalled) {
  ASSERT_NE(Part(10), nullptr);
  OpenJournal("pnv.xml");
  K7RProductNamedView view;
  Camera(view, -1.0, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0});
  EXPECT_EQ(module->CreateNamedView(&view), -6201);
  Camera(view, 1.0, {1.0, 0.0, 0.0}, {0.1, 1.0, 0.0});
  EXPECT_EQ(module->CreateNamedView(&view), -6202);
  Camera(view, 1.0, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0});
  EXPECT_EQ(module->CreateNamedView(&view), -6204);
  EXPECT_EQ(RecordCount(part, "K7RProductNamedView"), 3);
  EXPECT_EQ(part->m_namedViewCounter, 0);

  CCatV5Product* product = Product(10, false);
  ASSERT_NE(product, nullptr);
  // Unlike part views, product views do not return their index: both calls give 0, and only the
  // counter shows that there are two.
  EXPECT_EQ(module->CreateNamedView(&view), 0);
  EXPECT_EQ(module->CreateNamedView(&view), 0);
  EXPECT_EQ(product->m_namedViewCounter, 2);
}

TEST_F(ModuleViewsTest, ProcessScenesSwitchesTheNextProduct) {
  // Starts from a known state, since the switch belongs to the session state and not to a
  // document.
  SessionState().m_processScenes = false;
  EXPECT_EQ(module->ProcessScenes(), 0);
  // 0 means that the call set the switch, -1 that it was already set. The later calls use this as
  // a probe: -1 after the part shows the switch still on, 0 after the product shows that it had
  // been cleared.
  EXPECT_EQ(module->ProcessScenes(), -1);
  // A part leaves the switch set.
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R16), 0);
  std::string part = out.File("p.CATPart");
  ASSERT_GT(module->CreateV5File(part.data(), false), 0);
  EXPECT_EQ(module->ProcessScenes(), -1);
  ASSERT_EQ(module->CloseV5File(0), 1);
  // The product takes it and clears it.
  ASSERT_EQ(module->InitializeCATProduct(K7R_V5R16), 0);
  std::string path = out.File("s.CATProduct");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  auto* product = dynamic_cast<CCatV5Product*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(product, nullptr);
  EXPECT_TRUE(product->m_sceneSwitch);
  EXPECT_EQ(module->ProcessScenes(), 0);
  // The probe above has just set the switch again, so it is cleared for whatever runs next.
  SessionState().m_processScenes = false;
}

// Each case spoils one thing of a valid scene; the first refusal in order wins.
TEST_F(ModuleViewsTest, SceneRefusalsInOrder) {
  enum Spoil { None, Null, OnPart, NoSwitch, NoCamera, Focus, Zenith, NoComponents, NoData, TwoEarly,
               NegativeId, Colour, ColourMinusOne, Transparency, NoTarget };
  struct Case {
    Spoil spoil;
    int release;
    int expected;
  };
  // The limits lie just past the accepted range: 256 for a colour or a transparency, -1 for an id.
  // Two components at release index 2 get the same -6262 as none at all.
  const Case cases[] = {
      {Null, 3, -6260},          {OnPart, 3, -6204},      {NoSwitch, 3, -6266},   {NoCamera, 3, -6261},
      {Focus, 3, -6201},         {Zenith, 3, -6202},      {NoComponents, 3, -6262}, {NoData, 3, -6263},
      {TwoEarly, 2, -6262},      {NegativeId, 3, -6212},  {Colour, 3, -5008},     {Transparency, 3, -8000},
      {NoTarget, 3, -6265},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.spoil));
    CCatiaV5File* document = nullptr;
    if (c.spoil == OnPart) {
      document = Part(c.release);
    } else {
      document = Product(c.release, c.spoil != NoSwitch);
    }
    ASSERT_NE(document, nullptr);
    OpenJournal("scene.xml");
    K7RScene scene;
    ValidScene(scene, c.spoil == TwoEarly ? 2 : 1);
    switch (c.spoil) {
      case NoCamera:
        // ValidScene allocated the camera with new, so it is deleted before the pointer is
        // cleared.
        delete scene.camera;
        scene.camera = nullptr;
        break;
      case Focus: scene.camera->focus = -0.001; break;
      // Sight is (0, 0, 1), so the dot product becomes 0.1, the same size of error as in the view
      // tests.
      case Zenith: Set3(scene.camera->zenith, 0.0, 1.0, 0.1); break;
      case NoComponents: scene.componentCount = 0; break;
      case NoData: scene.dataLength = 0; break;
      case NegativeId: scene.components[0].componentId = -1; break;
      case Colour: scene.components[0].green = 256; break;
      case Transparency: scene.components[0].transparency = 256; break;
      case NoTarget: scene.components[0].targetComponent = 0; break;
      default: break;
    }
    EXPECT_EQ(module->CreateScene(c.spoil == Null ? nullptr : &scene), c.expected);
    // The null scene is recorded too. The count is 1 in each round because every case has its own
    // document and journal.
    EXPECT_EQ(RecordCount(document, "K7RScene"), 1);
  }
  SessionState().m_processScenes = false;
}

// A colour of -1 is no colour; release index 3 needs a target component.
TEST_F(ModuleViewsTest, SceneEdgeValues) {
  ASSERT_NE(Product(3, true), nullptr);
  K7RScene scene;
  ValidScene(scene);
  // Below the range 0 to 255 the value -1 is accepted, whereas 256 in the case above gives -5008.
  scene.components[0].red = -1;
  EXPECT_GE(module->CreateScene(&scene), 0);
  ASSERT_NE(Product(3, true), nullptr);
  K7RScene early;
  ValidScene(early, 2);
  // The answer is the refusal of the missing target, not the -6262 that two components get at
  // release index 2.
  early.components[0].targetComponent = 0;
  EXPECT_EQ(module->CreateScene(&early), -6265);
  SessionState().m_processScenes = false;
}

// A default section plane is valid, as the last case shows, so each other case changes only what
// it needs for its refusal. A height or width of 0 is refused, unlike a camera focus of 0.
TEST_F(ModuleViewsTest, SectionRefusalsInOrder) {
  enum Spoil { None, OnPart, Null, Height, Width, Axes, GridHeight, GridWidth, NoInterferences, Totals, Component };
  struct Case {
    Spoil spoil;
    int expected;
  };
  const Case cases[] = {
      {OnPart, -6204}, {Null, -6211},    {Height, -6213},          {Width, -6214}, {Axes, -6215},
      {GridHeight, -6216}, {GridWidth, -6217}, {NoInterferences, -6218}, {Totals, -6219}, {Component, -6212},
      {None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.spoil));
    // The casts give both branches one type; pointers to two unrelated document classes could not
    // be mixed in a conditional expression.
    CCatiaV5File* document = c.spoil == OnPart ? static_cast<CCatiaV5File*>(Part(10))
                                               : static_cast<CCatiaV5File*>(Product(10, false));
    ASSERT_NE(document, nullptr);
    OpenJournal("section.xml");
    K7RSectionPlane section;
    switch (c.spoil) {
      case Height: section.height = 0.0; break;
      case Width: section.width = 0.0; break;
      case Axes: Set3(section.vDirection, 0.0, 0.1, 1.0); break;
      case GridHeight:
      case GridWidth:
        // The grid size lies two levels down, so the results window and its grid mode are switched
        // on before one measure is made negative.
        section.resultsWindowFlag = 1;
        section.resultsWindow = new K7RResultsWindow();
        section.resultsWindow->gridMode = 1;
        section.resultsWindow->gridDetails = new K7RGridDetails();
        if (c.spoil == GridHeight) section.resultsWindow->gridDetails->height = -1.0;
        else section.resultsWindow->gridDetails->width = -1.0;
        break;
      // The count promises one interference while no array is attached.
      case NoInterferences: section.interferenceCount = 1; break;
      case Totals:
        section.interferenceCount = 1;
        section.interferences = new K7RInterference[1];
        // One point is announced, with room for its three coordinates, but calloc leaves the only
        // segment with 0 points. The segments add up to 0 against a point count of 1, which gives
        // -6219.
        section.interferences[0].pointCount = 1;
        section.interferences[0].points = static_cast<double*>(std::calloc(3, sizeof(double)));
        section.interferences[0].segmentCount = 1;
        section.interferences[0].pointsOnEachSegment = static_cast<int*>(std::calloc(1, sizeof(int)));
        break;
      case Component:
        section.componentCount = 1;
        section.componentIds = static_cast<int*>(std::malloc(sizeof(int)));
        // The new product has no component 5, so the id is refused.
        section.componentIds[0] = 5;
        break;
      default: break;
    }
    EXPECT_EQ(module->CreateSection(c.spoil == Null ? nullptr : &section), c.expected);
    // The accepted section writes one record as well, so a record alone does not mean a refusal.
    EXPECT_EQ(RecordCount(document, "K7RSectionPlane"), 1);
  }
}

}  // namespace
