// The cgr command of v5demo: a tessellated sphere written as a CGR document
// through its handle, in rep-collection mode (a root collection holding the
// body) or as the flat visual list of a solid body (--flat); with
// --annotations also a view plane and one 3D annotation of each of the six
// types (release index 4 and later).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "SphereModel.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/K7RTessellation.h"
#include "catv5/catv5.h"

namespace v5demo {

inline char* CgrText(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (copy != nullptr) std::strcpy(copy, text);
  return copy;
}

// A view plane in the xy plane whose axis lines run 100 mm along x and y.
inline void DescribeCgrViewPlane(K7RCGRViewPlane& plane) {
  for (int axis = 0; axis < 2; ++axis) {
    K7RCGR2DPolyLine& line = plane.axisLines[axis];
    line.pointCount = 2;
    line.points = static_cast<float*>(std::calloc(4, sizeof(float)));
    if (line.points != nullptr) line.points[2 + axis] = 100.0f;
  }
  plane.boundingSphere.radius = 100.0f;
}

// An annotation of the type (1 text … 6 roughness) on view plane 1: a
// geometric text, and for the flag note and the tolerance a frame rectangle.
inline void DescribeCgrAnnotation(K7RCGRAnnotation& annotation, int type) {
  static const char* const kTexts[] = {"Demo text", "Flag note", "0.05 A", "A", "A1", "Ra 3.2"};
  annotation.annotationType = type;
  annotation.viewPlaneId = 1;
  annotation.transformation[12] = 20.0f * static_cast<float>(type);
  annotation.boundingSphere.radius = 10.0f;
  const int count = type == 2 || type == 3 ? 2 : 1;
  annotation.primitives = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(2, sizeof(K7RCGRGraphicPrimitive*)));
  if (annotation.primitives == nullptr) return;
  auto* text = new K7RCGR2DGeometricText();
  text->text = CgrText(kTexts[type - 1]);
  annotation.primitives[0] = text;
  if (count == 2) {
    auto* frame = new K7RCGR2DRectangle();
    frame->topRightX = 30.0f;
    frame->topRightY = 8.0f;
    annotation.primitives[1] = frame;
  }
  annotation.primitiveCount = count;
}

// Writes the sphere of `triangles` triangles; 0, or 1 when the library refused.
inline int RunCgr(const std::string& path, int release, int triangles, bool flat, bool annotations = false) {
  if (annotations && release < 4) {
    std::cerr << "v5demo: CGR annotations need release index 4 (V5R14) or later\n";
    return 2;
  }
  SphereMesh mesh = Sphere(triangles, 50.0f);
  K7RFaceTess face;
  K7RBodyTess body;
  DescribeBody(mesh, face, body);

  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RCgrOpt options;
  options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
  if (options.outputPath != nullptr) std::memcpy(options.outputPath, path.c_str(), path.size() + 1);
  options.release = static_cast<K7RV5Rx>(release);
  options.cgrOption = flat ? 0 : 1;
  CK7RCATCgr* cgr = nullptr;
  int step = module->CreateV5Cgr(&options, cgr);
  int closed = -1;
  if (step == 0 && cgr != nullptr) {
    step = cgr->EnableVisualization();
    if (flat) {
      CK7REntity* entity = nullptr;
      if (step == 0) step = cgr->CreateK7RCGREntity(K7R_CGR_SOLIDBODY, entity);
      auto* solid = dynamic_cast<CK7RBody*>(entity);
      if (step == 0) step = solid != nullptr ? solid->SetVisualData(&body) : -1;
      if (step == 0) step = cgr->SetBoundingSphere(body.boundingSphere);
      if (step == 0 && annotations) {
        K7RCGRViewPlane plane;
        DescribeCgrViewPlane(plane);
        auto* annotated = dynamic_cast<CK7RSolidBody*>(entity);
        if (annotated == nullptr || annotated->CreateCGRAnnotViewPlane(&plane) < 0) step = -1;
        for (int type = 1; type <= 6 && step == 0; ++type) {
          K7RCGRAnnotation annotation;
          DescribeCgrAnnotation(annotation, type);
          step = annotated->SetCGRAnnotation(&annotation);
        }
      }
      if (entity != nullptr) cgr->RemoveEntity(entity);
    } else {
      K7RRepCollection* root = nullptr;
      if (step == 0) step = cgr->CreateK7RRepCollection(root);
      if (step == 0 && root->AddRep(&body) < 0) step = -1;
      if (step == 0 && root->SetBoundingSphere(&body.boundingSphere) < 0) step = -1;
      if (step == 0 && root->SetAsRootRep() < 0) step = -1;
      if (step == 0 && annotations) {
        K7RCGRViewPlane plane;
        DescribeCgrViewPlane(plane);
        if (root->CreateCGRViewPlane(&plane) < 0) step = -1;
        for (int type = 1; type <= 6 && step == 0; ++type) {
          K7RCGRAnnotation annotation;
          DescribeCgrAnnotation(annotation, type);
          step = root->SetAnnotation(0, &annotation);
        }
      }
      if (root != nullptr) cgr->RemoveRepCollection(root);
    }
    closed = module->CloseV5CATCgr(cgr);
  }
  CCatiaV5Session::TerminateV5Session();
  if (step < 0 || closed < 0) {
    std::cerr << "v5demo: writing " << path << " failed (" << step << ", close " << closed << ")\n";
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << mesh.triangles.size() / 3 << " triangles, "
            << (flat ? "flat visual list" : "rep collections") << (annotations ? ", a view plane, 6 annotations" : "")
            << ", " << std::filesystem::file_size(path)
            << " bytes)\n";
  return 0;
}

}  // namespace v5demo
