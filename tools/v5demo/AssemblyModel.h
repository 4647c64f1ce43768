// v5demo assembly: a product of products. Two cube CATParts, a CATProduct
// holding both, and a top CATProduct holding that sub-product twice and one of
// the cubes directly, with a colour override and a placement on a
// sub-component of the second sub-product.
#pragma once

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "catv5/catv5.h"

namespace v5demo {

// Writes one CATProduct of the given components (each at a translation of
// 100 x its position along x) through the module; then the overrides, when
// set, on the second component. 0, or 1 with a message.
inline int WriteAssemblyProduct(const std::string& path, int release, const std::vector<std::string>& components,
                                bool overrides) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int status = module->InitializeCATProduct(static_cast<K7RV5Rx>(release));
  std::string file = path;
  const int id = status == 0 ? module->CreateV5File(file.data(), false) : status;
  status = id > 0 ? 0 : id;
  for (std::size_t i = 0; i < components.size() && status >= 0; ++i) {
    K7RTransform placement;
    for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
    placement.m[12] = 100.0 * static_cast<double>(i);  // the translation row
    std::string component = components[i];
    status = module->AddExistingComponent(component.data(), &placement, 0);
  }
  if (status >= 0 && overrides) {
    // The second sub-product's second cube: green, and moved up by 50.
    status = module->SetSubCompColor(2, 2, K7RColor{30, 200, 30});
    K7RTransform up;
    for (int k = 0; k < 4; ++k) up.m[5 * k] = 1.0;
    up.m[14] = 50.0;
    if (status == 0) status = module->SetSubCompTransformationMatrix(2, 2, &up);
  }
  const int closed = id > 0 ? module->CloseV5File(0) : id;
  CCatiaV5Session::TerminateV5Session();
  if (status < 0 || closed != 1) {
    std::cerr << "v5demo: writing " << path << " failed (" << (status < 0 ? status : closed) << ")\n";
    return 1;
  }
  return 0;
}

// The files of the assembly command in folder: CubeA.CATPart, CubeB.CATPart,
// SubAssembly.CATProduct and Assembly.CATProduct; writeCube writes a cube
// CATPart at a path (0 when written).
inline int RunAssembly(const std::filesystem::path& folder, int release,
                       const std::function<int(const std::string&)>& writeCube) {
  const std::string cubeA = (folder / "CubeA.CATPart").string();
  const std::string cubeB = (folder / "CubeB.CATPart").string();
  const std::string sub = (folder / "SubAssembly.CATProduct").string();
  const std::string top = (folder / "Assembly.CATProduct").string();
  if (writeCube(cubeA) != 0 || writeCube(cubeB) != 0) return 1;
  if (WriteAssemblyProduct(sub, release, {cubeA, cubeB}, false) != 0) return 1;
  if (WriteAssemblyProduct(top, release, {sub, sub, cubeA}, true) != 0) return 1;
  std::cout << top << "\n";
  return 0;
}

}  // namespace v5demo
