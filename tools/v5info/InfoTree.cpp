// v5info --tree FILE...: a part's header, feature tree and geometry through
// the public interface (InfoTreePart.cpp); a product's root and its
// components by depth (number, type, instance name, part number, looked-up
// file path, found or not), through the public interface too. Texts are
// printed as stored: valid UTF-8 unchanged, other bytes as \xNN. Exit
// status 0, 2 when a component file is missing, 1 when a file does not open.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Part.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "catv5/reader/CC5Product.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "tools/v5info/InfoText.h"

int InfoTreeOfPart(const char* path, int type);  // InfoTreePart.cpp
// The product structure of a product or part (InfoTreeProduct.cpp).
int InfoTreeProductStructure(const CC5Product& product);

namespace {

using catv5::tools::Owned;
using catv5::tools::Shown;

CC5ReadOptions TreeOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 1;
  o.ReadOption11 = 0;
  return o;
}

// The "_PartNumber" of a part file, read as the product writer reads it.
std::string PartNumberOfFile(CC5Manager& manager, const char* path) {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  const int saved = CC5GetLastError();
  CC5Part* part = nullptr;
  std::string number = "(none)";
  if (manager.OpenPart(path, nullptr, &part, -3, &o) == 1 && part != nullptr) {
    if (CC5PartProductInfo* info = part->GetPartProductInfo()) {
      number = Owned(info->GetPartNumber());
      delete info;
    }
  }
  manager.DeleteObject(&part);
  CC5SetLastError(0);
  CC5SetLastError(saved);
  return number;
}

const char* KindName(int kind) {
  switch (kind) {
    case 1: return "product";
    case 2: return "component";
    case 3: return "part";
    default: return "unknown";
  }
}

// Prints the components under the object, depth first with its own stack;
// the count of components whose file is missing.
int PrintComponents(CC5Manager& manager, const CC5Product& product) {
  struct Step {
    CC5Product* object;
    int depth;
  };
  std::vector<Step> pending;
  for (int i = product.GetComponentCount() - 1; i >= 0; --i) pending.push_back({product.GetComponent(i), 1});
  int missing = 0;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    CC5Product* c = step.object;
    if (c == nullptr) continue;
    int status = 0;
    const char* path = c->GetFilePath(&status);
    const int kind = c->GetComponentType();
    const bool found = status == 0 && kind != 0;
    std::string number = c->GetPartNumber() != nullptr ? Shown(c->GetPartNumber()) : std::string();
    if (number.empty()) number = kind == 3 && found ? PartNumberOfFile(manager, path) : std::string("(none)");
    const std::string indent(static_cast<std::size_t>(2 * step.depth), ' ');
    std::printf("  %s#%d %s \"%s\" part number %s\n", indent.c_str(), c->GetComponentNumber(), KindName(kind),
                Shown(c->GetInstanceName()).c_str(), number.c_str());
    std::printf("  %s  looked up \"%s\": %s\n", indent.c_str(), Shown(path).c_str(), found ? "found" : "not found");
    if (!found) {
      ++missing;
      std::cerr << "component " << Shown(c->GetInstanceName()) << ": file " << Shown(path)
                << " not found\n";
    }
    for (int i = c->GetComponentCount() - 1; i >= 0; --i) pending.push_back({c->GetComponent(i), step.depth + 1});
    delete c;
  }
  return missing;
}

int TreeOfProduct(const char* path) {
  CC5ReadOptions options = TreeOptions();
  options.ReadMaterials = 1;  // the components' applied materials
  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);
  CC5Object* document = nullptr;
  const int opened = manager->OpenProduct(path, &document, 1, &options);
  const auto* product = dynamic_cast<const CC5Product*>(document);
  if (opened != 1 || product == nullptr || product->IsLoaded() == 0 || product->GetComponentType() == -1) {
    std::cerr << path << ": the product does not open (last error " << CC5GetLastError() << ")\n";
    manager->DeleteObject(&document);
    return 1;
  }
  std::printf("%s:\n", path);
  std::printf("  type: CATProduct\n");
  std::printf("  release: %s\n", Owned(product->GetVersionText()).c_str());
  std::printf("  part number: %s\n", Shown(product->GetPartNumber()).c_str());
  std::printf("  components:\n");
  const int missing = PrintComponents(*manager, *product);
  InfoTreeProductStructure(*product);
  manager->DeleteObject(&document);
  return missing > 0 ? 2 : 0;
}

int Tree(const char* path) {
  int release = -1, servicePack = -1, extension = -1;
  const int type = CC5IdentifyDocument(path, &release, &servicePack, &extension);
  if (type == 0 || type == 4) return InfoTreeOfPart(path, type);
  if (type == 1) return TreeOfProduct(path);
  std::cerr << path << ": neither a CATPart nor a CATProduct (type " << type << ")\n";
  return 1;
}

}  // namespace

int InfoTreeMain(int argc, char** argv) {
  if (argc > 2 && std::string(argv[2]) == "--lang") {
    std::cerr << "v5info --tree: the localised feature names are printed by v5info --specs --lang N\n";
    return 2;
  }
  if (argc <= 2) {
    std::cerr << "usage: v5info --tree FILE...\n";
    return 1;
  }
  int status = 0;
  // 1 (a file that does not open) wins over 2 (a component file missing).
  for (int i = 2; i < argc; ++i) {
    const int s = Tree(argv[i]);
    if (s == 1 || (s == 2 && status == 0)) status = s;
  }
  return status;
}
