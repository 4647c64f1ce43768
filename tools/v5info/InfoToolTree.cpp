// v5info --specs: the tool tree of a parsed part container. Each body and
// geometrical set in walk order with its tool path, the features it holds in
// order, and its colour, transparency, layer and show state.
#include <cstdio>
#include <string>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// The name shown for an object's type: its type name, then the display name
// the feature type name dictionary gives it, where one is known.
std::string TypeLabel(const CC5SpecObject* o) {
  const char* type = CC5SpecObject::GetTypeName(o);
  if (type == nullptr) return "?";
  // Built on the first call that reaches it and then shared by all labels, so the dictionary is
  // not set up again for each object.
  static const CC5TypeNameDictionary dictionary;
  // Starts as null so that the delete[] below is harmless when no name is handed over. A name that
  // is found belongs to this function, and is copied into the label before it is deleted.
  char* display = nullptr;
  std::string label = type;
  if (CC5TypeNameDictionary::FindDisplayName(&dictionary, &display, CC5SpecObject::GetTypeFamily(o), type) == 1 &&
      display != nullptr)
    label += std::string(" (") + display + ")";
  delete[] display;
  return label;
}

std::string Label(const CC5SpecObject* o) {
  if (o == nullptr) return "none";
  const char* name = CC5SpecObject::GetName(o);
  char head[64];
  std::snprintf(head, sizeof head, "tag %d (%d,%d) ", CC5SpecObject::GetTag(o), CC5SpecObject::GetTypeFamily(o),
                CC5SpecObject::GetTypeCode(o));
  // TypeLabel returns a std::string, which makes this a joining of strings although head is a
  // plain array.
  return head + TypeLabel(o) + " \"" + (name != nullptr ? name : "") + "\"";
}

// Each value is preset before its getter runs, so the line can be printed even when nothing is
// stored.
void PrintLooks(const CC5SpecObject* o) {
  int rgb[3] = {0, 0, 0};
  const bool coloured = CC5SpecObject::GetColor(o, rgb);
  int transparency = 0;
  const bool transparent = CC5SpecObject::GetMeshTransparency(o, &transparency, false);
  // The return value is not tested; a layer of -1 means that none was written.
  int layer = -1;
  CC5SpecObject::GetLayer(o, &layer);
  std::printf("        colour %d,%d,%d%s, transparency %d%s, layer %d, show state %d, shown %d\n", rgb[0], rgb[1],
              rgb[2], coloured ? "" : " (default)", transparency, transparent ? "" : " (none)", layer,
              CC5SpecObject::GetShowState(o), CC5SpecObject::IsShown(o));
}

}  // namespace

// The block must already be parsed. The walk goes by index, but paths, tools and features are
// looked up by the tag found at that index.
void InfoPrintToolTree(CC5SpecBlock* block) {
  const int n = CC5SpecBlock::GetToolTagCount(block);
  std::printf("    tool tree: %d bodies and sets, %d tools, %d feature lists\n", n, CC5SpecBlock::GetToolCount(block),
              CC5SpecBlock::GetFeatureListCount(block));
  for (int i = 0; i < n; ++i) {
    const std::int32_t tag = CC5SpecBlock::GetToolTag(block, i);
    const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, tag);
    // A tag may lead to a feature without having a tool entry; the line is then marked and the
    // walk goes on.
    std::printf("      %s%s\n", Label(o).c_str(), CC5SpecBlock::FindTool(block, tag) != nullptr ? "" : " (no tool)");
    std::string path;
    // Tags are joined by blanks, so a path of 3, 17 and 42 prints as [3 17 42], and one of length
    // zero as [].
    for (int k = 0; k < CC5SpecBlock::GetToolPathLength(block, tag); ++k) {
      if (k > 0) path += ' ';
      path += std::to_string(CC5SpecBlock::GetToolPathTag(block, tag, k));
    }
    std::printf("        tool path [%s]\n", path.c_str());
    PrintLooks(o);
    const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, "_FtrList"));
    // The cast below is valid only for this kind of value. A body whose list has another kind is
    // left with its heading and looks alone.
    if (CC5SpecVal::GetKind(list) != kCC5SpecValSpecObject) continue;
    const auto* objects = static_cast<const CC5SpecValSpecObject*>(list);
    for (int k = 0; k < objects->GetCount(); ++k) {
      const CC5SpecObject* f = CC5SpecValSpecObject::GetAt(objects, k);
      std::int32_t operand = 0;
      // Looks up by the feature's tag whether it consumes an operand; the operand's tag is printed
      // only when one is found.
      const bool consumes = CC5SpecBlock::FindOperand(block, CC5SpecObject::GetTag(f), &operand);
      std::printf("        %3d  %s%s\n", k, Label(f).c_str(),
                  consumes ? (" consumes " + std::to_string(operand)).c_str() : "");
    }
  }
}
