// v5info --tree FILE...: a part's header (type, release, product properties,
// document title) and its feature tree (each body and geometrical set by tool
// depth, with its features in tree order); a product's root and its
// components by depth (number, type, instance name, part number, stored and
// looked-up file path, found or not). Texts are printed as stored: valid
// UTF-8 unchanged, other bytes as \xNN. Exit status 0, 2 when a component
// file is missing, 1 when a file does not open.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/v5info/InfoGroups.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tools/v5info/InfoTreeNames.h"

void PrintContextFeatureTree(CC5PartInside* part);  // InfoFeatureTree.cpp
// The product structure of a product or part (InfoTreeProduct.cpp).
int InfoTreeProductStructure(const CC5ProductInside& product);
int InfoTreePartStructure(const char* path);

namespace {

// Well-formed UTF-8 sequences as stored, every other byte as \xNN.
std::string Shown(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    std::size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                   : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
    if (ok && len == 3) ok = !(c == 0xE0 && p[i + 1] < 0xA0) && !(c == 0xED && p[i + 1] >= 0xA0);
    if (ok && len == 4) ok = !(c == 0xF0 && p[i + 1] < 0x90) && !(c == 0xF4 && p[i + 1] >= 0x90);
    if (ok && c >= 0x20 && c != 0x7F) {
      out.append(text + i, len);
      i += len;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      ++i;
    }
  }
  return out;
}

// The spec type name, else the object's late type.
const char* TypeOf(const CC5SpecObject* o) {
  const char* type = CC5SpecObject::GetTypeName(o);
  if (type == nullptr) type = CC5SpecObject::GetLateType(o);
  return type != nullptr ? type : "?";
}

std::string Owned(char* text) {
  std::string s = text != nullptr ? Shown(text) : std::string("(none)");
  std::free(text);
  return s;
}

CC5ReadOptions TreeOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 1;
  o.ReadOption11 = 0;
  return o;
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

// The "_PartNumber" of a part file, read as the product writer reads it.
std::string PartNumberOfFile(const char* path) {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  int type = -3;
  const int saved = CC5GetLastError();
  CC5PartInside part(path, nullptr, &type, &o, 0);
  std::string number = "(none)";
  if (!part.LoadFailed() && type == 0) {
    if (CC5PartProductInfo* info = part.GetPartProductInfo()) {
      number = Owned(info->GetPartNumber());
      delete info;
    }
  }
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
int PrintComponents(const CC5ProductInside& product) {
  struct Step {
    CC5ProductInside* object;
    int depth;
  };
  std::vector<Step> pending;
  for (int i = product.GetComponentCount() - 1; i >= 0; --i) pending.push_back({product.GetComponent(i), 1});
  int missing = 0;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    CC5ProductInside* c = step.object;
    if (c == nullptr) continue;
    int status = 0;
    const char* path = c->GetFilePath(&status);
    const CC5ProdAsm* node = c->GetNode();
    const CC5ProdApp* owner = node != nullptr ? node->GetParentReader() : nullptr;
    const CC5DocProp* properties = owner != nullptr ? owner->GetDocProp() : nullptr;
    const char* stored = properties != nullptr && node->GetDocPropIndex() > 0
                             ? properties->GetEntryText(node->GetDocPropIndex())
                             : nullptr;
    const int kind = c->GetComponentType();
    const bool found = status == 0 && kind != 0;
    std::string number = c->GetPartNumber() != nullptr ? Shown(c->GetPartNumber()) : std::string();
    if (number.empty()) number = kind == 3 && found ? PartNumberOfFile(path) : std::string("(none)");
    const std::string indent(static_cast<std::size_t>(2 * step.depth), ' ');
    std::printf("  %s#%d %s \"%s\" part number %s\n", indent.c_str(), c->GetComponentNumber(), KindName(kind),
                Shown(c->GetInstanceName()).c_str(), number.c_str());
    std::printf("  %s  stored \"%s\", looked up \"%s\": %s\n", indent.c_str(), Shown(stored).c_str(),
                Shown(path).c_str(), found ? "found" : "not found");
    if (!found) {
      ++missing;
      std::cerr << "component " << Shown(c->GetInstanceName()) << ": file " << Shown(path != nullptr ? path : stored)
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
  int type = 1;
  CC5ProductInside product(path, &type, &options, 0);
  if (product.GetNode() == nullptr || product.IsLoaded() == 0) {
    std::cerr << path << ": the product does not open (last error " << CC5GetLastError() << ")\n";
    return 1;
  }
  std::printf("%s:\n", path);
  std::printf("  type: CATProduct\n");
  std::printf("  release: %s\n", Owned(product.GetVersionText()).c_str());
  std::printf("  part number: %s\n", Shown(product.GetPartNumber()).c_str());
  std::printf("  components:\n");
  const int missing = PrintComponents(product);
  InfoTreeProductStructure(product);
  return missing > 0 ? 2 : 0;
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

int TreeOfPart(const char* path, int type) {
  const CC5ReadOptions options = TreeOptions();
  int kind = type;
  CC5PartInside part(path, nullptr, &kind, &options, 0);
  if (part.LoadFailed() || CC5GetLastError() == 2107) {
    std::cerr << path << ": the part does not open (last error " << CC5GetLastError() << ")\n";
    return 1;
  }
  part.CompleteLoad();
  std::printf("%s:\n", path);
  std::printf("  type: %s\n", type == 4 ? "CATShape" : "CATPart");
  std::printf("  release: %s\n", V5FileGetCgmLevelName(part.GetFileContext()));
  CC5PartProductInfo* info = part.GetPartProductInfo();
  if (info != nullptr) {
    std::printf("  part number: %s\n", Owned(info->GetPartNumber()).c_str());
    std::printf("  revision: %s\n", Owned(info->GetRevision()).c_str());
    std::printf("  definition: %s\n", Owned(info->GetDefinition()).c_str());
    std::printf("  nomenclature: %s\n", Owned(info->GetNomenclature()).c_str());
    std::printf("  source: %s\n", Owned(info->GetSource()).c_str());
    delete info;
  }
  std::printf("  title: %s\n", Owned(DocumentTitle(&part)).c_str());
  PrintFeatureTree(part.GetSpecBlock());
  PrintContextFeatureTree(&part);
  std::fputs((catv5::tools::InfoFormatGroups(&part) + catv5::tools::InfoFormatAxesAndClouds(&part)).c_str(), stdout);
  std::fputs(catv5::tools::InfoFormatViewsMaterialMeasures(&part).c_str(), stdout);
  InfoTreePartStructure(path);
  return 0;
}

int Tree(const char* path) {
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  const int type = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  if (type == kV5TypePart || type == kV5TypeShape) return TreeOfPart(path, type);
  if (type == 1) return TreeOfProduct(path);
  std::cerr << path << ": neither a CATPart nor a CATProduct (type " << type << ")\n";
  return 1;
}

}  // namespace

int InfoTreeMain(int argc, char** argv) {
  int first = 2;
  if (argc > 3 && std::string(argv[2]) == "--lang") {
    g_language = catv5::tools::InfoParseLanguage(argv[3]);
    if (g_language < 0) {
      std::cerr << "v5info --tree: --lang takes 0 (English) to 7 (Russian)\n";
      return 1;
    }
    first = 4;
  }
  if (argc <= first) {
    std::cerr << "usage: v5info --tree [--lang N] FILE...\n";
    return 1;
  }
  int status = 0;
  // 1 (a file that does not open) wins over 2 (a component file missing).
  for (int i = first; i < argc; ++i) {
    const int s = Tree(argv[i]);
    if (s == 1 || (s == 2 && status == 0)) status = s;
  }
  return status;
}
