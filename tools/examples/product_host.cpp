// product_host: places an existing CATPart twice in a new CATProduct for
// V5R20, the second copy turned a quarter turn about z and moved 250 mm along x,
// and checks every status.
//
//   product_host PART.CATPart [OUT.CATProduct]   (default: product.CATProduct)
#include <cstdio>
#include <string>

#include "catv5/catv5.h"
#include "tools/common/StatusCodes.h"  // the meaning of a status code, for the messages

namespace {

bool Failed(int status, const char* call) {
  if (status < 0) std::fprintf(stderr, "product_host: %s returned %s\n", call, catv5::tools::DescribeStatus(status).c_str());
  return status < 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::printf("usage: product_host PART.CATPart [OUT.CATProduct]\n"
                "Writes a CATProduct for V5R20 placing the part twice (default: product.CATProduct).\n");
    return 0;
  }
  if (argc < 2 || argc > 3 || first[0] == '-') {
    std::fprintf(stderr, "usage: product_host PART.CATPart [OUT.CATProduct]\n");
    return 2;
  }
  std::string part = argv[1];
  std::string path = argc > 2 ? argv[2] : "product.CATProduct";

  // [readme-product]
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int status = module->InitializeCATProduct(K7R_V5R20);
  const int id = status < 0 ? status : module->CreateV5File(path.data(), false);
  if (!Failed(id, "CreateV5File")) {
    // A placement is a 4 x 4 matrix stored row by row for row vectors:
    // m[0..2], m[4..6], m[8..10] are the images of the x, y and z axes,
    // m[12..14] the translation, m[15] = 1.
    K7RTransform first;
    first.m[0] = first.m[5] = first.m[10] = first.m[15] = 1.0;
    K7RTransform second;
    second.m[1] = 1.0;   // x goes to y
    second.m[4] = -1.0;  // y goes to -x
    second.m[10] = second.m[15] = 1.0;
    second.m[12] = 250.0;
    // Each call answers the new component's number, or a negative code.
    status = module->AddExistingComponent(part.data(), &first, 0);
    if (status >= 0) status = module->AddExistingComponent(part.data(), &second, 0);
    if (!Failed(status, "AddExistingComponent")) {
      status = module->SetComponentInstanceName(status, "Turned copy");
      Failed(status, "SetComponentInstanceName");
    }
    const int closed = module->CloseV5File(id);  // writes the file
    if (Failed(closed, "CloseV5File")) status = closed;
  } else {
    status = id;
  }
  CCatiaV5Session::TerminateV5Session();
  // [readme-product]
  if (status < 0) {
    // Closing wrote the product without the components that failed: not the one asked for.
    std::remove(path.c_str());
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
