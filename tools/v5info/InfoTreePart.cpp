// v5info --tree, for a part, through the public interface: its header (type,
// release, product properties), its feature tree as the part's nodes give it
// (each node by depth with its display name, kind and "hidden" when it is not
// shown), its groups, axis systems and cloud bodies, its named views, its
// part-level material and its mass properties. The stored feature tree with
// its types, the interpreted one and the document title are format details
// that v5info --specs prints.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "tools/v5info/InfoOptions.h"
#include "tools/v5info/InfoGroups.h"
#include "tools/v5info/InfoText.h"

namespace {

using catv5::tools::Owned;
using catv5::tools::Shown;

const char* NodeKind(int type) {
  switch (type) {
    case kCC5BodyNodeType: return "body";
    case kCC5SetNodeType: return "set";
    default: return "feature";
  }
}

// The nodes depth first with an own stack; each node is deleted once its
// children are made.
void PrintNodes(CC5Part* part) {
  struct Step {
    CC5NodeObject* node;
    int depth;
  };
  std::vector<Step> pending;
  const int roots = part->GetNodeCount();
  std::printf("  feature tree: %d nodes at the top\n", roots);
  for (int i = roots - 1; i >= 0; --i) {
    CC5Entity* made = part->GetNode(i);
    if (auto* node = dynamic_cast<CC5NodeObject*>(made)) pending.push_back({node, 1});
    else delete made;
  }
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    std::unique_ptr<CC5NodeObject> node(step.node);
    const std::string indent(static_cast<std::size_t>(2 * step.depth + 2), ' ');
    const int type = node->GetType();
    std::printf("%s%s [%s %d]%s\n", indent.c_str(), Owned(node->GetDisplayName()).c_str(), NodeKind(type), type,
                node->GetShowState(1) == 0 ? " hidden" : "");
    for (int k = node->GetChildCount() - 1; k >= 0; --k)
      if (CC5NodeObject* child = node->GetChild(k)) pending.push_back({child, step.depth + 1});
  }
}

}  // namespace

// 0, or 1 when the part does not open.
int InfoTreeOfPart(const char* path, int type) {
  const catv5::tools::InfoKeptReadOptions kept;
  CC5EnableReadSpecifications();
  CC5EnableReadGeometry();
  CC5SetLastError(0);
  CC5Object* opened = CC5OpenPartDocument(path, nullptr, type);
  auto* part = dynamic_cast<CC5Part*>(opened);
  if (part == nullptr || CC5GetLastError() == 2107) {
    std::cerr << path << ": the part does not open (last error " << CC5GetLastError() << ")\n";
    CC5ReleaseObject(&opened);
    return 1;
  }
  part->CompleteLoad();
  std::printf("%s:\n", path);
  std::printf("  type: %s\n", type == 4 ? "CATShape" : "CATPart");
  std::printf("  release: %s\n", Shown(part->GetVersionText()).c_str());
  if (CC5PartProductInfo* info = part->GetPartProductInfo()) {
    std::printf("  part number: %s\n", Owned(info->GetPartNumber()).c_str());
    std::printf("  revision: %s\n", Owned(info->GetRevision()).c_str());
    std::printf("  definition: %s\n", Owned(info->GetDefinition()).c_str());
    std::printf("  nomenclature: %s\n", Owned(info->GetNomenclature()).c_str());
    std::printf("  source: %s\n", Owned(info->GetSource()).c_str());
    delete info;
  }
  PrintNodes(part);
  std::fputs((catv5::tools::InfoFormatGroups(part) + catv5::tools::InfoFormatAxesAndClouds(part)).c_str(), stdout);
  std::fputs(catv5::tools::InfoFormatViewsMaterialMeasures(part).c_str(), stdout);
  CC5ReleaseObject(&opened);
  return 0;
}
