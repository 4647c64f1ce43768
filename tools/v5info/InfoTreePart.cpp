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

std::string Owned(char* text) {
  std::string s = text != nullptr ? Shown(text) : std::string("(none)");
  std::free(text);
  return s;
}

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
