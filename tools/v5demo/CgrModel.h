// The cgr command of v5demo: a tessellated sphere written as a CGR document
// through its handle, in rep-collection mode (a root collection holding the
// body) or as the flat visual list of a solid body (--flat).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "SphereModel.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/catv5.h"

namespace v5demo {

// Writes the sphere of `triangles` triangles; 0, or 1 when the library refused.
inline int RunCgr(const std::string& path, int release, int triangles, bool flat) {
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
      if (entity != nullptr) cgr->RemoveEntity(entity);
    } else {
      K7RRepCollection* root = nullptr;
      if (step == 0) step = cgr->CreateK7RRepCollection(root);
      if (step == 0 && root->AddRep(&body) < 0) step = -1;
      if (step == 0 && root->SetBoundingSphere(&body.boundingSphere) < 0) step = -1;
      if (step == 0 && root->SetAsRootRep() < 0) step = -1;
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
            << (flat ? "flat visual list" : "rep collections") << ", " << std::filesystem::file_size(path)
            << " bytes)\n";
  return 0;
}

}  // namespace v5demo
