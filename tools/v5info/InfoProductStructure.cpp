// v5info --specs, for a product (and for a part read as a product): the
// product reader's header (release, version text, stamp), the containers its
// scan read with their kinds and the code a failed one stored, every node of
// the structure by depth with its file path as stored and as resolved, its
// load state and pickability, and the feature counts of the product
// containers that have no reader of their own yet. These are format details a
// host does not see; v5info --tree prints what it does.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tools/v5info/InfoText.h"

namespace {

using catv5::tools::Quoted;
using catv5::tools::StructureKind;

// The nodes by depth, each with its stored and resolved path, load state and pickability.
void PrintNodes(const CC5ProductInside& product) {
  std::printf("  nodes:\n");
  const CC5Product& top = product;
  struct Step {
    const CC5Product* object;
    int depth;
  };
  std::vector<Step> pending = {{&top, 0}};
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const CC5Product& c = *step.object;
    const CC5ProdAsm* n = CC5ProductInside::NodeOf(&c);
    const CC5ProdApp* parent = n != nullptr ? n->GetParentReader() : nullptr;
    const CC5DocProp* properties = parent != nullptr ? parent->GetDocProp() : nullptr;
    const char* stored = properties != nullptr && n->GetDocPropIndex() > 0 ? properties->GetEntryText(n->GetDocPropIndex())
                                                                            : nullptr;
    int status = 0;
    const char* resolved = c.GetFilePath(&status);
    const char* load = status == -1 ? "not found" : n != nullptr && n->IsDocumentLoaded() != 0 ? "loaded" : "not loaded";
    const std::string indent(static_cast<std::size_t>(2 * step.depth + 4), ' ');
    std::printf("%sdepth %d %s %s\n%s  stored %s, resolved %s, %s%s\n", indent.c_str(), step.depth,
                StructureKind(c.GetComponentType()), Quoted(c.GetInstanceName()).c_str(), indent.c_str(),
                Quoted(stored).c_str(), Quoted(resolved).c_str(), load,
                n != nullptr && n->IsPickable() == 0 ? " (not pickable)" : "");
    for (int i = c.GetComponentCount() - 1; i >= 0; --i)
      if (CC5Product* child = c.GetComponent(i)) pending.push_back({child, step.depth + 1});
    if (step.object != &top) delete step.object;
  }
}

// The product containers whose features no reader hands out yet, by count.
void PrintOtherContainers(const CC5ProdApp& app) {
  const struct {
    CC5ProdContainer which;
    const char* what;
  } others[] = {{kCC5ProdWeld, "weld container"},
                {kCC5ProdNewScene, "new-scene container"},
                {kCC5ProdWorkScene, "work-scene container"},
                {kCC5ProdWorkSceneProduct, "work-scene product container"},
                {kCC5ProdCamera, "camera container"}};
  for (const auto& o : others) {
    const CC5SpecBlock* block = app.GetBlock(o.which);
    if (block == nullptr) {
      std::printf("  %s: none\n", o.what);
    } else {
      std::printf("  %s: %d features\n", o.what, CC5SpecBlock::GetFeatureCount(block));
    }
  }
}

// The structure of a product document; the count of nodes.
int PrintStructure(const CC5ProductInside& product, bool containers) {
  CC5ProdApp* app = product.GetApplication();
  if (app == nullptr || product.GetNode() == nullptr) return 0;
  char* version = app->GetVersionText();
  const char* stamp = CC5SpecBlock::GetReleaseText(app->GetProductBlock());
  std::printf("  structure: release %d, \"%s\", stamp %s\n", app->GetRelease(), version != nullptr ? version : "",
              Quoted(stamp).c_str());
  std::free(version);
  std::printf("  containers read:\n");
  for (const CC5ProdScanEntry& e : app->GetScanLog()) {
    if (e.error != 0)
      std::printf("    %s kind %d: not read, last error %d\n", e.name.c_str(), e.kind, e.error);
    else
      std::printf("    %s kind %d\n", e.name.c_str(), e.kind);
  }
  PrintNodes(product);
  if (containers) PrintOtherContainers(*app);
  return 1;
}

}  // namespace

// A part opened through the product reader: the one node it gives.
int InfoTreePartStructure(const char* path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 0;
  int type = 1;
  const int saved = CC5GetLastError();
  CC5ProductInside product(path, &type, &options, 0);
  const int n = PrintStructure(product, false);
  CC5SetLastError(0);
  CC5SetLastError(saved);
  return n;
}

// A product's structure as the product reader holds it: 0, or 1 when it does not open.
int InfoSpecsProductStructure(const char* path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 1;
  options.ReadOption11 = 0;
  options.ReadMaterials = 1;
  int type = 1;
  CC5ProductInside product(path, &type, &options, 0);
  if (product.GetNode() == nullptr || product.IsLoaded() == 0) {
    std::cerr << path << ": the product does not open (last error " << CC5GetLastError() << ")\n";
    return 1;
  }
  PrintStructure(product, true);
  return 0;
}
