// The CGR document handle's slots and the module's visualisation and
// bounding-sphere operations: results, trace lines and journal records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "cgr/RepCollection.h"
#include "core/document/CatiaV5File.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// The block comes from malloc with one byte more than text.size() for the closing zero, so it is
// to be released with free, not delete.
char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::strcpy(copy, text.c_str());
  return copy;
}

// The radius comes first here and the centre after it, whereas the trace line prints the centre
// first: Sphere(1.5f, 1.0f, -2.0f, 3.25f) is traced as 1, -2, 3.25, 1.5.
K7RBoundingSphere Sphere(float radius, float x, float y, float z) {
  K7RBoundingSphere sphere;
  sphere.radius = radius;
  sphere.centerX = x;
  sphere.centerY = y;
  sphere.centerZ = z;
  return sphere;
}

// The numbers are passed as text so that the tests pin the journal's exact format, six decimals,
// against eight in the trace.
std::string SphereBody(const char* radius, const char* x, const char* y, const char* z) {
  return std::string("<BoundingSphereData><Radius>") + radius + "</Radius><X>" + x + "</X><Y>" + y + "</Y><Z>" + z +
         "</Z></BoundingSphereData>";
}

class CgrHandleTest : public test::SessionTest {
protected:
  // Deleting a null handle does nothing, so tests that work only through the module and never call
  // OpenCgr can end here too.
  void TearDown() override {
    delete handle;
    handle = nullptr;
    test::SessionTest::TearDown();
  }
  // Opens a V5R20 CGR and returns the document behind the handle, for looking at its fields
  // directly. The fixture keeps the handle and deletes it in TearDown; the returned pointer is
  // only borrowed. On failure the result is null, so callers assert on it before use.
  CCatiaV5File* OpenCgr(bool repCollections, bool journal) {
    K7RCgrOpt options;
    options.outputPath = CopyText(out.File("h.cgr"));
    options.release = K7R_V5R20;
    options.cgrOption = repCollections ? 1 : 0;
    if (journal) {
      options.journal = 1;
      options.journalPath = CopyText(out.File("h.xml"));
    }
    if (module->CreateV5Cgr(&options, handle) != 0 || handle == nullptr) return nullptr;
    // The cast has no run-time check: it relies on CreateV5Cgr handing out a CK7RCATCgrInside.
    return static_cast<CK7RCATCgrInside*>(handle)->m_document;
  }

  CK7RCATCgr* handle = nullptr;
};

TEST_F(CgrHandleTest, TheSphereNeedsVisualisationAndAFlatDocument) {
  test::TraceCapture trace(out.File("trace.log"));
  CCatiaV5File* document = OpenCgr(false, true);
  ASSERT_NE(document, nullptr);
  // Marked after the document is open, so the records compared below start with the first sphere
  // call. The number n is read before any call and the four records count up from it.
  test::JournalMark mark(document);
  const int n = mark.Next();
  // The radius is valid here, so -5004 comes from visualisation still being off. The refused
  // sphere must leave the stored radius at -1.
  EXPECT_EQ(handle->SetBoundingSphere(Sphere(2.0f, 1.0f, 0.0f, 0.0f)), -5004);
  EXPECT_EQ(document->m_boundingSphere.radius, -1.0f);
  EXPECT_EQ(handle->EnableVisualization(), 0);
  EXPECT_EQ(document->m_visualisationEnabled, 1);
  // With visualisation on, a negative radius gives the same -5004. Zero is the smallest radius
  // accepted, and it differs from the -1 of a document without a sphere.
  EXPECT_EQ(handle->SetBoundingSphere(Sphere(-0.5f, 1.0f, 2.0f, 3.0f)), -5004);
  EXPECT_EQ(handle->SetBoundingSphere(Sphere(0.0f, 1.0f, 2.0f, 3.0f)), 0);
  EXPECT_EQ(document->m_boundingSphere.radius, 0.0f);
  EXPECT_EQ(document->m_boundingSphere.centerX, 1.0f);
  EXPECT_EQ(document->m_boundingSphere.centerZ, 3.0f);
  // Refused calls are journalled as well, with their result code and the values that were passed,
  // so four calls give four records.
  EXPECT_EQ(mark.Added(),
            test::Record(n, "K7RBoundingSphere", -5004, "", SphereBody("2.000000", "1.000000", "0.000000", "0.000000")) +
                test::Record(n + 1, "EnableVisualization", 0, "", "<IsVisualEnabled>Yes</IsVisualEnabled>") +
                test::Record(n + 2, "K7RBoundingSphere", -5004, "",
                             SphereBody("-0.500000", "1.000000", "2.000000", "3.000000")) +
                test::Record(n + 3, "K7RBoundingSphere", 0, "",
                             SphereBody("0.000000", "1.000000", "2.000000", "3.000000")));
  // The handle's slots write no trace lines.
  EXPECT_EQ(trace.Take(), "");
}

TEST_F(CgrHandleTest, ADocumentWithRepresentationCollectionsRefusesTheSphere) {
  CCatiaV5File* document = OpenCgr(true, false);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(handle->SetBoundingSphere(Sphere(1.0f, 0.0f, 0.0f, 0.0f)), -5004);
  EXPECT_EQ(handle->EnableVisualization(), 0);
  // The three refusals show the order of the checks: visualisation off and a negative radius both
  // give -5004 even in this document, and only a sphere that passes both reaches -5305.
  EXPECT_EQ(handle->SetBoundingSphere(Sphere(-1.0f, 0.0f, 0.0f, 0.0f)), -5004);
  EXPECT_EQ(handle->SetBoundingSphere(Sphere(1.0f, 0.0f, 0.0f, 0.0f)), -5305);
  EXPECT_EQ(document->m_boundingSphere.radius, -1.0f);
}

TEST_F(CgrHandleTest, TheModuleFormsTraceAndActOnTheWorkPart) {
  test::TraceCapture trace(out.File("trace.log"));
  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, false), 0);
  std::string path = out.File("w.cgr");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  // CreateV5File has made the new document the session object, so the object is fetched again
  // after it rather than taken from an earlier pointer.
  auto* document = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(document, nullptr);
  // Take also empties the capture. This call drops the lines written by the setup, and each later
  // one sees only the calls since the one before.
  trace.Take();
  CCatV5Module* work = CCatiaV5Session::GetSessionObject();
  EXPECT_EQ(work->SetBoundingSphere(Sphere(1.5f, 1.0f, -2.0f, 3.25f)), -5004);
  EXPECT_EQ(trace.Take(),
            "CCatV5Module::SetBoundingSphere\n"
            "BoundingSphere:     1.00000000    -2.00000000     3.25000000     1.50000000\n"
            "Return: -5004\n");
  EXPECT_EQ(work->EnableVisualization(), 0);
  EXPECT_EQ(trace.Take(), "CCatV5Module::EnableVisualization\nReturn: 0\n");
  EXPECT_EQ(document->m_visualisationEnabled, 1);
  EXPECT_EQ(work->SetBoundingSphere(Sphere(0.0f, 0.0f, 0.0f, 0.0f)), 0);
  EXPECT_EQ(trace.Take(),
            "CCatV5Module::SetBoundingSphere\n"
            "BoundingSphere:     0.00000000     0.00000000     0.00000000     0.00000000\n"
            "Return: 0\n");
  EXPECT_EQ(document->m_boundingSphere.radius, 0.0f);
  module->CloseV5File(0);
}

TEST_F(CgrHandleTest, TheModuleSphereOfARepresentationDocumentIsRefusedWithoutAReturnLine) {
  test::TraceCapture trace(out.File("trace.log"));
  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, true), 0);
  std::string path = out.File("r.cgr");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  CCatV5Module* work = CCatiaV5Session::GetSessionObject();
  ASSERT_EQ(work->EnableVisualization(), 0);
  trace.Take();
  EXPECT_EQ(work->SetBoundingSphere(Sphere(1.0f, 0.0f, 0.0f, 0.0f)), -5305);
  // The -5004 refusal traces a Return line, but this one leaves after the sphere's values, so the
  // expected text stops there.
  EXPECT_EQ(trace.Take(),
            "CCatV5Module::SetBoundingSphere\n"
            "BoundingSphere:     0.00000000     0.00000000     0.00000000     1.00000000\n");
  module->CloseV5File(0);
}

TEST_F(CgrHandleTest, TheEntityFactoryMakesCurvesAndBodiesOnly) {
  CCatiaV5File* document = OpenCgr(false, false);
  ASSERT_NE(document, nullptr);
  struct FactoryCase {
    K7R_CGREntityType type;
    // A plain function pointer is enough because the lambdas below capture nothing. Each checks
    // the dynamic type, not just that some entity came back.
    bool (*isKind)(CK7REntity*);
  };
  const FactoryCase cases[] = {
      {K7R_CGR_CURVE, [](CK7REntity* e) { return dynamic_cast<CK7RCurve*>(e) != nullptr; }},
      {K7R_CGR_SHEETBODY, [](CK7REntity* e) { return dynamic_cast<CK7RSheetBody*>(e) != nullptr; }},
      {K7R_CGR_SOLIDBODY, [](CK7REntity* e) { return dynamic_cast<CK7RSolidBody*>(e) != nullptr; }},
  };
  for (const FactoryCase& c : cases) {
    CK7REntity* entity = nullptr;
    EXPECT_EQ(handle->CreateK7RCGREntity(c.type, entity), 0);
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(c.isKind(entity)) << c.type;
    // RemoveEntity takes the pointer by reference and sets it to null, so the caller keeps no
    // dangling pointer.
    EXPECT_EQ(handle->RemoveEntity(entity), 0);
    EXPECT_EQ(entity, nullptr);
  }
  // The address of a local object serves as a known value: a refused type must leave the output
  // pointer as it was, not clear it. The marker is on the stack and must not go to RemoveEntity.
  CK7REntity marker;
  CK7REntity* entity = &marker;
  for (int type : {3, -1}) {
    EXPECT_EQ(handle->CreateK7RCGREntity(static_cast<K7R_CGREntityType>(type), entity), -12000);
    EXPECT_EQ(entity, &marker);
  }
  CK7REntity* none = nullptr;
  EXPECT_EQ(handle->RemoveEntity(none), 0);
}

TEST_F(CgrHandleTest, ACurveOfTheFactoryTakesVisualData) {
  CCatiaV5File* document = OpenCgr(false, false);
  ASSERT_NE(document, nullptr);
  CK7REntity* entity = nullptr;
  ASSERT_EQ(handle->CreateK7RCGREntity(K7R_CGR_CURVE, entity), 0);
  float coordinates[6] = {0, 0, 0, 1, 1, 1};
  K7REdgeTess tess;
  tess.pointCount = 2;
  tess.coordinates = coordinates;
  EXPECT_EQ(static_cast<CK7RCurve*>(entity)->SetVisualData(&tess), 0);
  // The tessellation has to reach the document itself, as exactly one visual record, and not just
  // stay with the curve.
  EXPECT_EQ(document->m_visualRecords.size(), 1u);
  EXPECT_EQ(handle->RemoveEntity(entity), 0);
}

TEST_F(CgrHandleTest, DefaultPlanesOffTracesFirstAndJournals) {
  test::TraceCapture trace(out.File("trace.log"));
  CCatiaV5File* document = OpenCgr(true, true);
  ASSERT_NE(document, nullptr);
  test::JournalMark mark(document);
  trace.Take();
  EXPECT_EQ(handle->SetDefaultPlanesOff(), 0);
  EXPECT_EQ(document->m_defaultPlanesOff, 1);
  // Unlike the sphere and visualisation slots, this call on the handle does trace, and under the
  // module's name.
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetDefaultPlanesOff\nReturn: 0\n");
  // The journal record carries -1 as its result although the call returns 0.
  EXPECT_EQ(mark.Added(), test::Record(mark.Next(), "DEFAULTPLANESOFF", -1, "", "<DtmPlane>1</DtmPlane>"));
}

TEST_F(CgrHandleTest, CollectionsOfTheHandleAndOfTheWorkPartBuildTheSameTree) {
  // The same calls in both styles; the trees are compared by kind, id and children.
  auto build = [](K7RRepCollection& root, K7RRepCollection& child) {
    float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    int triangle[3] = {0, 1, 2};
    K7RFaceTess face;
    face.triangleCount = 1;
    face.triangles = triangle;
    K7RBodyTess body;
    body.vertexCount = 9;
    body.vertices = vertices;
    body.faceCount = 1;
    body.faces = &face;
    // The ids follow the order of creation: root is 1, child is 2, so the body gets 3. Adding the
    // child returns its own id 2, and adding an instance of 3 returns 3, not the id of the new
    // instance node.
    EXPECT_EQ(child.AddRep(&body), 3);
    EXPECT_EQ(root.AddRep(&child), 2);
    EXPECT_EQ(root.AddRepInstance(3), 3);
    EXPECT_EQ(root.SetTransparency(55), 0);
    EXPECT_EQ(root.SetAsRootRep(), 1);
  };
  // Writes each node as id:kind:instanced. Collections add their opacity and the ids of their
  // children, and the root's id closes the text.
  auto describe = [](const CCatiaV5File& document) {
    std::string text;
    for (const auto& [id, node] : document.m_repTree.reps) {
      text += std::to_string(id) + ":" + std::to_string(node->GetKind()) + ":" + std::to_string(node->IsInstanced());
      if (const auto* c = dynamic_cast<const CRepCollectionInside*>(node)) {
        text += ":" + std::to_string(c->m_opacity);
        for (const CRep* child : c->m_children) text += "," + std::to_string(child->RepId());
      }
      text += ";";
    }
    return text + "root " + std::to_string(document.m_repTree.rootRepId);
  };

  CCatiaV5File* document = OpenCgr(true, false);
  ASSERT_NE(document, nullptr);
  std::string handleTree;
  {
    // Root must be constructed before child, since the expected ids depend on it. The tree is kept
    // as text, so it can still be compared after this block and its collections have ended.
    K7RRepCollection root(handle);
    K7RRepCollection child(handle);
    build(root, child);
    handleTree = describe(*document);
  }

  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, true), 0);
  std::string path = out.File("w.cgr");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  auto* work = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(work, nullptr);
  std::string workTree;
  {
    // Without a handle the collections attach to the work part, which must already be open.
    K7RRepCollection root;
    K7RRepCollection child;
    build(root, child);
    workTree = describe(*work);
  }
  // Transparency 55 is stored as opacity 200, that is 255 - 55, while the child keeps 10. Node 3
  // is the body, flagged as instanced, and node 4 of kind 3 is the instance, listed under the
  // root.
  EXPECT_EQ(handleTree, "1:0:0:200,2,4;2:0:0:10,3;3:1:1;4:3:0;root 1");
  EXPECT_EQ(workTree, handleTree);
  module->CloseV5File(0);
}

}  // namespace
