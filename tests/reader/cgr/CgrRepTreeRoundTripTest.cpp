// CGR files our writer writes, read back through the rep-tree parser: a tree
// of two levels with colours, transparency, a placement, a material and an
// instance of a shared body, and bodies of 3, 300 and 70,000 vertices (index
// widths 1, 2 and 3), at every release index.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/CK7RDocuments.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/K7RTessellation.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "tests/SessionSupport.h"

namespace {

char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// A strip of n vertices over a wavy sheet: one face of n - 2 triangles, one
// strip over all vertices and one fan of the first four.
struct Sheet {
  std::vector<float> vertices, normals;
  std::vector<int> triangles, stripLengths, strips, fanLengths, fans;
  K7RFaceTess face;
  K7RBodyTess tess;
  explicit Sheet(int n, float shift) {
    for (int i = 0; i < n; ++i) {
      vertices.insert(vertices.end(), {0.25f * static_cast<float>(i / 2) + shift, static_cast<float>(i % 2),
                                       0.125f * static_cast<float>(i % 7)});
      normals.insert(normals.end(), {0.0f, (i % 3 == 0) ? -0.6f : 0.6f, (i % 2 == 0) ? 0.8f : -0.8f});
    }
    for (int i = 0; i + 2 < n; ++i) triangles.insert(triangles.end(), {i, i + 1, i + 2});
    stripLengths = {n};
    for (int i = 0; i < n; ++i) strips.push_back(n - 1 - i);
    fanLengths = {4};
    fans = {0, 1, 2, 3};
    face.triangleCount = n - 2;
    face.triangles = triangles.data();
    face.stripCount = 1;
    face.stripLengths = stripLengths.data();
    face.stripIndices = strips.data();
    face.fanCount = 1;
    face.fanLengths = fanLengths.data();
    face.fanIndices = fans.data();
    tess.vertexCount = 3 * n;
    tess.vertices = vertices.data();
    tess.normalCount = 3 * n;
    tess.normals = normals.data();
    tess.faceCount = 1;
    tess.faces = &face;
  }
};

class CgrRepTreeRoundTrip : public test::SessionTest {};

CC5RepCollectionInside* Bag(CC5Rep* rep) {
  return rep != nullptr && rep->GetRepType() == kCgrCollectionRep ? static_cast<CC5RepCollectionInside*>(rep) : nullptr;
}
CC5Rep* Child(CC5Rep* bag, int i) {
  CC5Rep* child = nullptr;
  return Bag(bag) != nullptr && Bag(bag)->GetChild(&i, &child) == 1 ? child : nullptr;
}

void ExpectBody(CC5Rep* rep, const Sheet& sheet, int width) {
  ASSERT_NE(rep, nullptr);
  ASSERT_EQ(rep->GetRepType(), kCgrSurfacicRep);
  auto* body = static_cast<CC5SurfacicRepInside*>(rep);
  const int n = static_cast<int>(sheet.vertices.size() / 3);
  ASSERT_EQ(body->GetVertexCount(), n);
  EXPECT_EQ(body->GetIndexWidth(), width);
  for (int i = 0; i < n; ++i) {
    float* v = nullptr;
    ASSERT_EQ(body->GetVertex(&i, &v), 1);
    for (int c = 0; c < 3; ++c) ASSERT_EQ(v[c], sheet.vertices[3 * i + c]) << i;
  }
  ASSERT_EQ(body->GetNormalCount(), n);
  for (int i = 0; i < n; i += 97) {
    float* v = nullptr;
    ASSERT_EQ(body->GetNormal(&i, &v), 1);
    // Normals go through 16-bit components; the one rebuilt from the other
    // two (sqrt(1 - a^2 - b^2)) takes the truncation of both.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[c], sheet.normals[3 * i + c], 1e-2) << i;
  }
  ASSERT_EQ(body->GetFaceCount(), 1);
  CC5FaceTess* face = body->GetFace(0);
  ASSERT_EQ(face->GetTriangleCount(), n - 2);
  for (int i = 0; i < 3 * (n - 2); ++i) ASSERT_EQ(face->GetTriangleIndex(i), sheet.triangles[i]) << i;
  ASSERT_EQ(face->GetStripCount(), 1);
  EXPECT_EQ(face->GetStripLength(0), n);
  for (int i = 0; i < n; ++i) ASSERT_EQ(face->GetStripIndex(i), sheet.strips[i]) << i;
  ASSERT_EQ(face->GetFanCount(), sheet.face.fanCount);
  if (sheet.face.fanCount == 0) return;
  EXPECT_EQ(face->GetFanLength(0), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(face->GetFanIndex(i), i);
}

}  // namespace

TEST_F(CgrRepTreeRoundTrip, TreesAndBodiesAtEveryReleaseIndex) {
  Sheet small(3, 0), medium(300, 10), large(70000, 20);
  small.face.fanCount = 0;  // three vertices: no fan of four
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    const std::string path = out.File("tree-r" + std::to_string(r) + ".cgr");
    K7RCgrOpt options;
    options.outputPath = CopyText(path);
    options.release = static_cast<K7RV5Rx>(r);
    options.cgrOption = 1;
    CK7RCATCgr* handle = nullptr;
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    ASSERT_EQ(handle->SetDefaultPlanesOff(), 0);
    // A host placement row by row, its translation in the fourth row, with a
    // rotation about z that tells a matrix from its transpose.
    K7RTransform t;
    for (int k = 0; k < 16; ++k) t.m[k] = (k % 5 == 0) ? 1.0 : 0.0;
    t.m[0] = t.m[5] = 0.6;
    t.m[1] = 0.8;
    t.m[4] = -0.8;
    t.m[12] = 10.5;
    t.m[13] = -2.0;
    t.m[14] = 4.0;
    {
      K7RRepCollection root(handle), group(handle), shared(handle), holder(handle);
      K7RColor red;
      red.red = 200;
      red.green = 10;
      red.blue = 30;
      ASSERT_EQ(group.SetColor(red), 0);
      ASSERT_EQ(group.SetTransparency(55), 0);
      ASSERT_EQ(group.SetTransformationMatrix(&t), 0);
      K7RCGRMaterial material;
      material.diffuse[1] = 0.5f;
      material.specularExponent = 3.0f;
      ASSERT_EQ(shared.SetMaterial(&material), 0);
      // root: group (two levels: shared inside), instance of shared body ...
      ASSERT_GT(group.AddRep(&shared), 0);
      ASSERT_GT(root.AddRep(&group), 0);
      const int smallId = shared.AddRep(&small.tess);
      ASSERT_GT(smallId, 0);
      // The instance in a bag of its own: after a body record the walk scans
      // on to the next bag, body or attribute tag and would pass a reference.
      ASSERT_EQ(holder.AddRepInstance(smallId), smallId);
      ASSERT_GT(root.AddRep(&holder), 0);
      ASSERT_GT(root.AddRep(&medium.tess), 0);
      ASSERT_GT(root.AddRep(&large.tess), 0);
      ASSERT_GT(root.SetAsRootRep(), 0);
      ASSERT_EQ(module->CloseV5CATCgr(handle), 1);
    }

    CC5PartInside part;
    part.ReadCgrFile(path.c_str());
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    ASSERT_NE(cgr->GetMainStream(), nullptr);
    cgr->SetDetailSkipFlag(1);
    std::string error;
    try {
      cgr->ParseRepTree();
    } catch (CC5Exception* x) {
      error = x->message;
      delete x;
    }
    ASSERT_EQ(error, "");
    CC5Rep* root = cgr->GetRootRep();
    ASSERT_NE(Bag(root), nullptr);
    CC5Rep* group = Child(root, 0);
    ASSERT_NE(Bag(group), nullptr);
    CC5GraphicAttributeSet* set = nullptr;
    std::uint8_t colour = 0, transparency = 0;
    Bag(group)->GetGraphicAttributes(&set, &colour, &transparency);
    ASSERT_NE(set, nullptr);
    int rgb[3] = {0, 0, 0}, tr = 0;
    set->GetColor(rgb, &tr);
    EXPECT_EQ(rgb[0], 200);
    EXPECT_EQ(rgb[1], 10);
    EXPECT_EQ(rgb[2], 30);
    EXPECT_EQ(tr, 55);
    // The reader keeps the placement for column vectors: the host's matrix
    // transposed, its translation in the fourth column.
    float m[16];
    Bag(group)->GetMatrix(m);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        EXPECT_EQ(m[4 * row + col], static_cast<float>(t.m[4 * col + row])) << row << col;
    EXPECT_EQ(m[3], 10.5f);
    EXPECT_EQ(m[7], -2.0f);
    EXPECT_EQ(m[11], 4.0f);
    EXPECT_EQ(m[1], -0.8f);
    CC5Rep* shared = Child(group, 0);
    ASSERT_NE(Bag(shared), nullptr);
    CC5MaterialInheritance* material = nullptr;
    int mode = -1;
    ASSERT_EQ(Bag(shared)->GetMaterial(&material, &mode), 1);
    EXPECT_EQ(material->GetDiffuseColor()[1], 0.5f);
    EXPECT_EQ(material->GetSpecularExpt(), 3.0f);
    // From release index 4 the bodies are written in the sectioned form.
    EXPECT_FALSE(cgr->IsRepWalkStopped());
    ASSERT_EQ(Bag(shared)->GetChildCount(), 1);
    ExpectBody(Child(shared, 0), small, 1);
    ASSERT_EQ(Bag(root)->GetChildCount(), 4);
    ExpectBody(Child(root, 2), medium, 2);
    ExpectBody(Child(root, 3), large, 3);
    ASSERT_EQ(Bag(Child(root, 1))->GetChildCount(), 1);
    CC5Rep* instance = Child(Child(root, 1), 0);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->GetRepType(), kCgrInstanceRep);
    EXPECT_EQ(static_cast<CC5RepInstance*>(instance)->GetReferencedRep(), Child(shared, 0));
  }
}
