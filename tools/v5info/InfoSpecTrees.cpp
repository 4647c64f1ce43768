// v5info --specs, for a part, the trees the feature container stores: the
// document title, the main body and each body and set by tool depth with its
// features in tree order (each with its name and type; with --lang N the
// names localised into language N), the tree the feature-interpretation
// context builds, and the part read as a product structure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tools/v5info/InfoTreeNames.h"
#include "tools/v5info/InfoText.h"

void PrintContextFeatureTree(CC5PartInside* part);  // InfoFeatureTree.cpp
int InfoTreePartStructure(const char* path);         // InfoProductStructure.cpp

namespace {

using catv5::tools::Owned;
using catv5::tools::Shown;

// The spec type name, else the object's late type.
const char* TypeOf(const CC5SpecObject* o) {
  const char* type = CC5SpecObject::GetTypeName(o);
  if (type == nullptr) type = CC5SpecObject::GetLateType(o);
  return type != nullptr ? type : "?";
}

char* DocumentTitle(CC5PartInside* part) {
  CC5DocProp* properties = part->GetDocProp();
  const char* title = properties != nullptr ? properties->GetEntryText(0) : nullptr;
  if (title == nullptr || title[0] == 0) return nullptr;
  const std::size_t n = std::strlen(title);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, title, n + 1);
  return copy;
}

// The language of --lang (0 English .. 7 Russian); -1 shows the names as stored.
int g_language = -1;

std::string FeatureName(const CC5SpecObject* feature) {
  if (g_language < 0) return Shown(CC5SpecObject::GetName(feature));
  return catv5::tools::InfoNameForTerminal(catv5::tools::InfoFeatureName(feature, g_language), g_language);
}

void PrintFeatureTree(const CC5SpecBlock* block) {
  if (block == nullptr) {
    std::printf("  feature tree: none (no \"CATPrtCont\" block)\n");
    return;
  }
  const CC5SpecObject* main = CC5SpecBlock::GetMainTool(block);
  std::printf("  main body: %s\n", main != nullptr ? FeatureName(main).c_str() : "(none)");
  std::printf("  feature tree:\n");
  const int n = CC5SpecBlock::GetToolTagCount(block);
  for (int i = 0; i < n; ++i) {
    const std::int32_t tag = CC5SpecBlock::GetToolTag(block, i);
    const CC5SpecObject* tool = CC5SpecBlock::GetFeatureById(block, tag);
    const int depth = CC5SpecBlock::GetToolPathLength(block, tag);
    const std::string indent(static_cast<std::size_t>(2 * (depth > 0 ? depth : 1)), ' ');
    std::printf("  %s%s [%s]\n", indent.c_str(), FeatureName(tool).c_str(), TypeOf(tool));
    const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(tool, "_FtrList"));
    if (CC5SpecVal::GetKind(list) != kCC5SpecValSpecObject) continue;
    const auto* objects = static_cast<const CC5SpecValSpecObject*>(list);
    for (int k = 0; k < objects->GetCount(); ++k) {
      const CC5SpecObject* f = CC5SpecValSpecObject::GetAt(objects, k);
      if (f == nullptr) continue;
      std::printf("  %s  %s [%s]\n", indent.c_str(), FeatureName(f).c_str(), TypeOf(f));
    }
  }
}

}  // namespace

// 0, or 1 when the part does not open.
int InfoSpecsPartTrees(const char* path, int language) {
  g_language = language;
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 1;
  options.ReadOption11 = 0;
  int kind = -3;
  CC5PartInside part(path, nullptr, &kind, &options, 0);
  if (part.LoadFailed() || CC5GetLastError() == 2107) {
    std::cerr << path << ": the part does not open (last error " << CC5GetLastError() << ")\n";
    return 1;
  }
  part.CompleteLoad();
  std::printf("  title: %s\n", Owned(DocumentTitle(&part)).c_str());
  PrintFeatureTree(part.GetSpecBlock());
  PrintContextFeatureTree(&part);
  InfoTreePartStructure(path);
  return 0;
}
