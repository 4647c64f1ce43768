// CGR files our writer writes, read back through the document's body
// tessellations at every release index: the placement (row-major local ×
// own), the colour of the outer collection, the transparency, the material,
// and an instance sharing its body's data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/CK7RDocuments.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/K7RTessellation.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"
#include "tests/SessionSupport.h"

namespace {

char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

class CgrBodyTessRoundTrip : public test::SessionTest {};

}  // namespace

TEST_F(CgrBodyTessRoundTrip, PlacementsColoursAndSharedBodies) {
  std::vector<float> vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<int> triangles = {0, 1, 2};
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    K7RFaceTess face;
    face.triangleCount = 1;
    face.triangles = triangles.data();
    K7RBodyTess tess;
    tess.vertexCount = 9;
    tess.vertices = vertices.data();
    tess.normalCount = 9;
    tess.normals = normals.data();
    tess.faceCount = 1;
    tess.faces = &face;
    const std::string path = out.File("bodies-r" + std::to_string(r) + ".cgr");
    K7RCgrOpt options;
    options.outputPath = CopyText(path);
    options.release = static_cast<K7RV5Rx>(r);
    options.cgrOption = 1;
    CK7RCATCgr* handle = nullptr;
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    ASSERT_EQ(handle->SetDefaultPlanesOff(), 0);
    K7RTransform t;
    for (int k = 0; k < 16; ++k) t.m[k] = (k % 5 == 0) ? 1.0 : 0.0;
    t.m[3] = 10.5;
    t.m[7] = -2.0;
    {
      K7RRepCollection root(handle), group(handle), inner(handle), shared(handle), holder(handle);
      K7RColor red;
      red.red = 200, red.green = 10, red.blue = 30;
      K7RColor blue;
      blue.red = 1, blue.green = 2, blue.blue = 250;
      ASSERT_EQ(group.SetColor(red), 0);
      ASSERT_EQ(group.SetTransparency(55), 0);
      ASSERT_EQ(group.SetTransformationMatrix(&t), 0);
      ASSERT_EQ(inner.SetColor(blue), 0);
      K7RCGRMaterial material;
      material.diffuse[1] = 0.5f;
      ASSERT_EQ(shared.SetMaterial(&material), 0);
      ASSERT_GT(inner.AddRep(&shared), 0);
      ASSERT_GT(group.AddRep(&inner), 0);
      ASSERT_GT(root.AddRep(&group), 0);
      const int id = shared.AddRep(&tess);
      ASSERT_GT(id, 0);
      ASSERT_EQ(holder.AddRepInstance(id), id);
      ASSERT_GT(root.AddRep(&holder), 0);
      ASSERT_GT(root.SetAsRootRep(), 0);
      ASSERT_EQ(module->CloseV5CATCgr(handle), 1);
    }
    CC5PartInside part;
    ASSERT_EQ(part.ReadCgrFile(path.c_str()), 2);
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    ASSERT_NE(cgr->GetStatus(), -1);
    ASSERT_EQ(cgr->GetBodyCount(), 2);
    CC5BodyTess* body = cgr->GetBody(0);
    CC5BodyTess* instance = cgr->GetBody(1);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(body->GetVertexCount(), 3);
    EXPECT_EQ(body->GetVertex(1)[0], 1.0f);
    EXPECT_EQ(body->GetFace(0)->GetTriangleIndex(2), 2);
    // The outer collection's colour wins over the inner one's.
    ASSERT_EQ(body->HasColor(), 1);
    EXPECT_EQ(body->GetColor()[0], 200);
    EXPECT_EQ(body->GetColor()[1], 10);
    EXPECT_EQ(body->GetColor()[2], 30);
    int transparency = -1;
    EXPECT_TRUE(body->GetTransparency(&transparency));
    EXPECT_EQ(transparency, 55);
    ASSERT_NE(body->GetMaterial(), nullptr);
    EXPECT_EQ(body->GetMaterial()->GetDiffuseColor()[1], 0.5f);
    // The group's own matrix, as the reader keeps it, is the placement.
    CC5Rep* groupRep = nullptr;
    const int first = 0;
    auto* rootBag = static_cast<CC5RepCollectionInside*>(cgr->GetRootRep());
    ASSERT_EQ(rootBag->GetChild(&first, &groupRep), 1);
    float own[16], placed[16];
    static_cast<CC5RepCollectionInside*>(groupRep)->GetMatrix(own);
    body->GetMatrix(placed);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(placed[k], own[k]) << k;
    // The instance: no colour, identity, the same body data.
    EXPECT_EQ(instance->HasColor(), 0);
    EXPECT_FALSE(instance->GetTransparency(&transparency));
    instance->GetMatrix(placed);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(placed[k], k % 5 == 0 ? 1.0f : 0.0f) << k;
    EXPECT_EQ(instance->GetVertex(0), body->GetVertex(0));
  }
}

// An instance written right after a body in the same collection is read back
// as the collection's second body, sharing the first one's data, at every
// release index. Below index 4 (V5R14) the body record is followed by the
// reader's scan for the next record tag, which takes the instance's reference
// tag where the body's size word ends the record.
TEST_F(CgrBodyTessRoundTrip, InstanceAfterABodyInTheSameCollection) {
  std::vector<float> vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<int> triangles = {0, 1, 2};
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    K7RFaceTess face;
    face.triangleCount = 1;
    face.triangles = triangles.data();
    K7RBodyTess tess;
    tess.vertexCount = 9;
    tess.vertices = vertices.data();
    tess.normalCount = 9;
    tess.normals = normals.data();
    tess.faceCount = 1;
    tess.faces = &face;
    const std::string path = out.File("after-r" + std::to_string(r) + ".cgr");
    K7RCgrOpt options;
    options.outputPath = CopyText(path);
    options.release = static_cast<K7RV5Rx>(r);
    options.cgrOption = 1;
    CK7RCATCgr* handle = nullptr;
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    ASSERT_EQ(handle->SetDefaultPlanesOff(), 0);
    {
      K7RRepCollection root(handle);
      const int id = root.AddRep(&tess);
      ASSERT_GT(id, 0);
      ASSERT_EQ(root.AddRepInstance(id), id);
      ASSERT_GT(root.SetAsRootRep(), 0);
      ASSERT_EQ(module->CloseV5CATCgr(handle), 1);
    }
    CC5PartInside part;
    ASSERT_EQ(part.ReadCgrFile(path.c_str()), 2);
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    ASSERT_NE(cgr->GetStatus(), -1);
    EXPECT_EQ(cgr->GetBodyCount(), 2);
    if (cgr->GetBodyCount() != 2) continue;
    CC5BodyTess* body = cgr->GetBody(0);
    CC5BodyTess* instance = cgr->GetBody(1);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetVertex(0), body->GetVertex(0));
  }
}
