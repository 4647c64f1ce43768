// v5info --tree, product nodes part, through the public interface: every
// node of the product by depth (kind, instance name, part number, component
// number and, for a component, its placement as the top product sees it:
// rotation rows and translation), its resolved file path, show state and the
// number of overrides it lists below it, with the material applied to it;
// then the product's named views. The structure's release and stamp, the
// containers read and the stored paths are printed by v5info --specs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5MaterialFeature.h"
#include "catv5/reader/CC5NamedView.h"
#include "catv5/reader/CC5ObjectCollection.h"
#include "catv5/reader/CC5OverrideManager.h"
#include "catv5/reader/CC5Product.h"
#include "tools/v5info/InfoText.h"

namespace {

using catv5::tools::Quoted;
using catv5::tools::StructureKind;

// The overrides the node gives the instances below it.
int OverrideCount(const CC5Product& node) {
  CC5OverrideManager* manager = nullptr;
  if (node.GetOverrideManager(&manager) != 1 || manager == nullptr) return 0;
  int kind = 0, n = 0;
  CC5ObjectCollection* all = nullptr;
  if (manager->GetOverrides(kind, all) == 1 && all != nullptr) all->GetCount(n);
  delete all;
  delete manager;
  return n;
}

}  // namespace

// Prints the nodes of the product document; the count of nodes.
int InfoTreeProductStructure(const CC5Product& top) {
  std::printf("  nodes:\n");
  // Each node is a component object (the root is the document itself),
  // deleted once its children are made.
  struct Step {
    const CC5Product* object;
    int depth;
  };
  std::vector<Step> pending = {{&top, 0}};
  int count = 0;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const CC5Product& c = *step.object;
    ++count;
    int status = 0;
    const char* resolved = c.GetFilePath(&status);
    const std::string indent(static_cast<std::size_t>(2 * step.depth + 4), ' ');
    std::printf("%sdepth %d %s %s part number %s", indent.c_str(), step.depth, StructureKind(c.GetComponentType()),
                Quoted(c.GetInstanceName()).c_str(), Quoted(c.GetPartNumber()).c_str());
    if (c.GetComponentNumber() >= 0) std::printf(" #%d", c.GetComponentNumber());
    if (step.depth > 0) {
      // The placement in the parent as the top product sees it.
      double m[12];
      c.GetTransformation(m);
      std::printf(", rotation (%g %g %g) (%g %g %g) (%g %g %g), translation (%g %g %g)", m[0], m[1], m[2], m[3], m[4],
                  m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
    }
    std::printf("\n%s  resolved %s%s, %s, overrides %d\n", indent.c_str(), Quoted(resolved).c_str(),
                status == -1 ? " (not found)" : "", c.IsShown() != 0 ? "shown" : "hidden", OverrideCount(c));
    if (CC5MaterialFeature* material = c.GetMaterial()) {
      char* label = nullptr;
      int inheritance = 0;
      material->GetLabel(&label);
      material->GetInheritance(&inheritance);
      std::printf("%s  material %s, inheritance %d\n", indent.c_str(), Quoted(label).c_str(), inheritance);
      std::free(label);
      delete material;
    }
    for (int i = c.GetComponentCount() - 1; i >= 0; --i)
      if (CC5Product* child = c.GetComponent(i)) pending.push_back({child, step.depth + 1});
    if (step.object != &top) delete step.object;
  }
  const int views = top.GetNamedViewCount();
  if (views > 0) std::printf("  named views:\n");
  for (int i = 0; i < views; ++i) {
    CC5NamedView* view = top.GetNamedView(i);
    if (view == nullptr) continue;
    char* name = nullptr;
    view->GetName(&name);
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    view->GetOrigin(origin);
    view->GetDirection(direction);
    std::printf("    %s origin (%g, %g, %g) direction (%g, %g, %g)\n", Quoted(name).c_str(), origin[0], origin[1],
                origin[2], direction[0], direction[1], direction[2]);
    std::free(name);
    delete view;
  }
  return count;
}
