// v5info --tree, for a part: the feature tree as the feature-interpretation
// context builds it. Each node shows its display name, its interpretation
// state (0 kept, 1 absorbed, 2 unclassified, 3 consumed in a plain set, 4
// tested) and "hidden" when it is not visible; the reference planes and the
// absolute axis system stand under "Reference Elements".
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

std::string NameOf(FeatureInterpretationContext* context, std::int32_t tag) {
  char* name = context->GetBodyFeatureName(tag, 0, 0, 2);
  std::string s = name != nullptr ? name : "(unnamed)";
  std::free(name);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return s;
}

void PrintNode(FeatureInterpretationContext* context, CC5SpecObject* o, std::int32_t tag, int depth) {
  const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
  const bool hidden = context->IsFeatureVisible(o, tag) == 0;
  std::printf("    %s%s [state %d]%s\n", indent.c_str(), NameOf(context, tag).c_str(),
              CC5SpecObject::GetInterpretationState(o), hidden ? " hidden" : "");
}

bool IsReferenceElement(FeatureInterpretationContext* context, const CC5SpecObject* root, const CC5SpecObject* o) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(root, "_ReferencePlanes"));
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject) {
    const auto* planes = static_cast<const CC5SpecValSpecObject*>(v);
    for (int i = 0; i < planes->GetCount(); ++i)
      if (CC5SpecValSpecObject::GetAt(planes, i) == o) return true;
  }
  return context->IsAbsoluteAxisSystem(o);
}

}  // namespace

void PrintContextFeatureTree(CC5PartInside* part) {
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  CC5SpecBlock* block = context != nullptr ? context->GetFeatureBlock() : nullptr;
  CC5SpecObject* root = CC5SpecBlock::GetRoot(block);
  if (root == nullptr) {
    std::printf("  interpreted feature tree: none\n");
    return;
  }
  std::printf("  interpreted feature tree:\n");
  std::printf("    %s\n", CC5SpecObject::GetName(root) != nullptr ? CC5SpecObject::GetName(root) : "(part)");
  context->BuildFeatureTree();
  // Root children: reference elements first, under their heading, then the
  // rest; the pseudo-parent -1 puts its features directly under the part.
  std::vector<std::int32_t> references, others;
  for (int i = 0; i < context->GetChildCount(0); ++i) {
    const std::int32_t c = context->GetChild(i, nullptr, 0);
    CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, c);
    (o != nullptr && IsReferenceElement(context, root, o) ? references : others).push_back(c);
  }
  if (!references.empty()) {
    std::printf("      Reference Elements\n");
    for (const std::int32_t r : references) PrintNode(context, CC5SpecBlock::GetFeatureById(block, r), r, 2);
  }
  struct Step {
    std::int32_t tag;
    int depth;
  };
  std::vector<Step> pending;
  for (auto it = others.rbegin(); it != others.rend(); ++it) pending.push_back({*it, 1});
  std::unordered_set<std::int32_t> seen;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    if (!seen.insert(step.tag).second) continue;
    int depth = step.depth;
    if (step.tag == -1) {
      --depth;
    } else {
      CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, step.tag);
      if (o == nullptr) continue;
      PrintNode(context, o, step.tag, depth);
    }
    std::int32_t* children = nullptr;
    context->GetChild(0, &children, step.tag);
    if (children == nullptr) continue;
    for (int k = children[0]; k >= 1; --k) pending.push_back({children[k], depth + 1});
    std::free(children);
  }
}
