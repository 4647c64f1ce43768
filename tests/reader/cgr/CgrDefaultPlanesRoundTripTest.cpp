// CGR files written with the three default planes, read back through the
// rep-tree parser at every release index: the root holds the three plane nodes
// ahead of the host's body, and the body is not lost behind them. Up to index 1
// a plane node holds a graphic attribute record (no child rep); from index 2 a
// custom rep with the plane's element id and one plane item, as the CGR data
// of CATIA-saved parts holds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/CK7RDocuments.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/K7RTessellation.h"
#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "tests/SessionSupport.h"

namespace {

char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

CC5RepCollectionInside* Bag(CC5Rep* rep) {
  return rep != nullptr && rep->GetRepType() == kCgrCollectionRep ? static_cast<CC5RepCollectionInside*>(rep) : nullptr;
}
CC5Rep* Child(CC5Rep* bag, int i) {
  CC5Rep* child = nullptr;
  return Bag(bag) != nullptr && Bag(bag)->GetChild(&i, &child) == 1 ? child : nullptr;
}

class CgrDefaultPlanesRoundTrip : public test::SessionTest {};

}  // namespace

TEST_F(CgrDefaultPlanesRoundTrip, BodyFollowsThePlanesAtEveryReleaseIndex) {
  float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0.5f};
  float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  int triangles[] = {0, 1, 2, 1, 3, 2};
  K7RFaceTess face;
  face.triangleCount = 2;
  face.triangles = triangles;
  K7RBodyTess tess;
  tess.vertexCount = 12;
  tess.vertices = vertices;
  tess.normalCount = 12;
  tess.normals = normals;
  tess.faceCount = 1;
  tess.faces = &face;
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    const std::string path = out.File("planes-r" + std::to_string(r) + ".cgr");
    K7RCgrOpt options;
    options.outputPath = CopyText(path);
    options.release = static_cast<K7RV5Rx>(r);
    options.cgrOption = 1;
    CK7RCATCgr* handle = nullptr;
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    {
      K7RRepCollection root(handle);
      ASSERT_GT(root.AddRep(&tess), 0);
      ASSERT_GT(root.SetAsRootRep(), 0);
      ASSERT_EQ(module->CloseV5CATCgr(handle), 1);
    }

    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 1);
    V5FileIdentify(path.c_str(), &release, &servicePack, &extension, &platform, &probe);
    ASSERT_EQ(release, r < 10 ? 10 + r : 19);
    CC5Buffer file(path.c_str());
    ASSERT_NE(file.data, nullptr);
    // As a .cgr file is read (detail records skipped) and as a part's CGR data.
    for (int skip : {1, 0}) {
      SCOPED_TRACE(skip);
      CC5PartInside part;
      part.SetCgrDocument(new CC5Cgr(file.data, file.length, release, platform, &part));
      CC5Cgr* cgr = part.GetCgrDocument();
      cgr->OpenDocument();
      ASSERT_EQ(cgr->GetErrorText(), nullptr);
      ASSERT_NE(cgr->GetMainStream(), nullptr);
      cgr->SetDetailSkipFlag(skip);
      std::string error;
      try {
        cgr->ParseRepTree();
      } catch (CC5Exception* x) {
        error = x->message;
        delete x;
      }
      ASSERT_EQ(error, "");
      EXPECT_FALSE(cgr->IsRepWalkStopped());
      CC5Rep* root = cgr->GetRootRep();
      ASSERT_NE(Bag(root), nullptr);
      ASSERT_EQ(Bag(root)->GetChildCount(), 4);
      // The planes' element ids follow the part's plane bodies.
      const int elements[3] = {r <= 10 ? 3 : 2, r <= 10 ? 41 : 35, r <= 10 ? 79 : 68};
      for (int plane = 0; plane < 3; ++plane) {
        CC5Rep* node = Child(root, plane);
        ASSERT_NE(Bag(node), nullptr) << plane;
        if (r < 2) {
          EXPECT_EQ(Bag(node)->GetChildCount(), 0) << plane;
          continue;
        }
        ASSERT_EQ(Bag(node)->GetChildCount(), 1) << plane;
        CC5Rep* content = Child(node, 0);
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->GetRepType(), kCgrCustomRep) << plane;
        auto* custom = static_cast<CC5CustomRepInside*>(content);
        EXPECT_EQ(custom->GetElementId(), elements[plane]) << plane;
        EXPECT_EQ(custom->GetFaceCount(), 0);
        EXPECT_EQ(custom->GetEdgeCount(), 0);
        EXPECT_EQ(custom->GetPointCount(), 0);
      }
      CC5Rep* body = Child(root, 3);
      ASSERT_NE(body, nullptr);
      ASSERT_EQ(body->GetRepType(), kCgrSurfacicRep);
      auto* surfacic = static_cast<CC5SurfacicRepInside*>(body);
      ASSERT_EQ(surfacic->GetVertexCount(), 4);
      for (int i = 0; i < 4; ++i) {
        float* v = nullptr;
        ASSERT_EQ(surfacic->GetVertex(&i, &v), 1);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(v[c], vertices[3 * i + c]) << i;
      }
      ASSERT_EQ(surfacic->GetFaceCount(), 1);
      EXPECT_EQ(surfacic->GetFace(0)->GetTriangleCount(), 2);

      // The part's CGR lookups. At index 1 each plane's graphic attribute
      // record enters its words (FD040400, colour word FF) under the plane
      // number, the only entry there, taken for any root id. From index 2,
      // read as a part's data, each plane item enters its words (FF041400,
      // FFFFFFFF: white, alpha 255) under the plane's element id twice: with
      // that id and with its node's (9, 11, 13).
      for (int plane = 0; plane < 3; ++plane) {
        CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
        const bool single = r == 1;
        const bool twice = r >= 2 && skip == 0;
        EXPECT_EQ(part.FindCgrGraphicAttribute(&set, nullptr, elements[plane], 9 + 2 * plane), single || twice);
        EXPECT_EQ(part.FindCgrGraphicAttribute(&set, nullptr, elements[plane], elements[plane]), single || twice);
        EXPECT_EQ(part.FindCgrGraphicAttribute(&set, nullptr, elements[plane], 1000), single) << plane;
        if (single) {
          EXPECT_EQ(set.GetFlags(), 0xFD040400u) << plane;
          EXPECT_EQ(set.GetColorWord(), 0xFFu) << plane;
        } else if (twice) {
          EXPECT_EQ(set.GetFlags(), 0xFF041400u) << plane;
          EXPECT_EQ(set.GetColorWord(), 0xFFFFFFFFu) << plane;
        }
      }
      // From CGR release 14 (index 4) the object colour is the default and not found.
      int rgb[3] = {-1, -1, -1};
      if (r >= 4) {
        EXPECT_FALSE(part.FindCgrObjectColor(elements[0], rgb, 1, 0));
        EXPECT_EQ(rgb[0], 243);
        EXPECT_EQ(rgb[1], 254);
        EXPECT_EQ(rgb[2], 177);
      }
    }
  }
}
