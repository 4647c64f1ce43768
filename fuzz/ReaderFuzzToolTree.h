// The tool-tree round of the reader fuzz entry: the bytes and every "OSMX"
// container inside them are parsed as part containers (which builds the tool
// tree), then the tree is walked and every graphic query asked of each object,
// so that looping owners, tool paths and product parents from a damaged file
// must end in bounded time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"

namespace catv5::fuzz {

// Asks each attribute query of one object, then looks the object's tag up in its block's tool
// tree. Answers are discarded and the result variables are shared, so a query may start from what
// an earlier one stored. The block must be the one the object came from, since the last lookups go
// by tag.
inline void GraphicQueries(CC5SpecObject* o, CC5SpecBlock* block) {
  int rgb[3] = {0, 0, 0};
  int v = 0, found = 0, layer = 0;
  CC5SpecObject::GetMeshColor(o, rgb, true);
  CC5SpecObject::GetMeshTransparency(o, &v, true);
  CC5SpecObject::GetMeshColorIfColorKind(o, rgb);
  CC5SpecObject::GetMeshAttr1Color(o, rgb);
  CC5SpecObject::GetLineRecordColor(o, rgb);
  CC5SpecObject::GetLineColor(o, rgb);
  CC5SpecObject::GetAssemblyColor(o, rgb);
  CC5SpecObject::HasAssemblyColor(o);
  CC5SpecObject::GetAnyColor(o, rgb);
  CC5SpecObject::GetMeshOrGlobalTransparency(o, &v);
  CC5SpecObject::GetAssemblyTransparency(o, &v);
  CC5SpecObject::GetLayer(o, &layer);
  CC5SpecObject::GetLayerChecked(o, &layer);
  CC5SpecObject::GetFirstGlobalLayer(o, &layer);
  CC5SpecObject::GetLayerIfFlagged(o, &layer);
  CC5SpecObject::GetLineThickness(o, &v);
  CC5SpecObject::GetLineType(o, &v);
  CC5SpecObject::GetShowState(o);
  CC5SpecObject::IsShown(o);
  CC5SpecObject::IsElementShown(o);
  CC5SpecObject::GetColor(o, rgb);
  CC5SpecObject::GetTransparency(o, &v);
  CC5SpecObject::FindMeshColorInParents(o, rgb);
  CC5SpecObject::FindMeshTransparencyInOpenBodies(o, &v);
  CC5SpecObject::GetBodyMeshColor(o, rgb, &found);
  // Cleared so that the owner query starts from 0 and not from what the body query stored.
  found = 0;
  CC5SpecObject::GetOwnerMeshColor(o, rgb, &found);
  CC5SpecObject::GetOwnerMeshTransparency(o, &v);
  CC5SpecObject::GetInheritedMeshColor(o, rgb);
  CC5SpecObject::GetInheritedMeshTransparency(o, &v);
  CC5SpecObject::GetInheritedColor(o, CC5SpecObject::GetTag(o), "VPMesh", rgb, "VPGlobal");
  CC5SpecObject::GetBodyLayer(o, &layer);
  CC5SpecObject::GetEntityLayer(o, &layer, &found);
  CC5SpecObject::GetAssemblyTransparencyUp(o, &v);
  // Both edge settings are combined with kinds 1 to 4: per setting two effective queries and 4 × 2
  // kind queries, so 20 calls in all.
  for (bool edge : {false, true}) {
    CC5SpecObject::GetEffectiveLineThickness(o, edge, &v);
    CC5SpecObject::GetEffectiveLineType(o, edge, &v);
    for (int kind = 1; kind <= 4; ++kind) {
      CC5SpecObject::GetLineThicknessForKind(o, edge, kind, &v);
      CC5SpecObject::GetLineTypeForKind(o, edge, kind, &v);
    }
  }
  CC5SpecObject::GetInheritedAssemblyColor(o, rgb, &found);
  CC5SpecObject::GetInheritedAssemblyLineThickness(o, &v);
  CC5SpecObject::GetInheritedAssemblyLineType(o, &v);
  CC5SpecObject::GetInheritedAssemblyTransparency(o, &v);
  CC5SpecObject::IsShownInAssembly(o);
  CC5SpecObject::IsPickableInAssembly(o);
  const std::int32_t tag = CC5SpecObject::GetTag(o);
  CC5SpecBlock::FindVisibleToolInPath(block, tag);
  CC5SpecBlock::FindToolOfFeature(block, tag);
  CC5SpecBlock::GetToolObjectForOperand(block, o);
  CC5SpecBlock::FindFeatureList(block, tag);
  std::int32_t other = 0;
  CC5SpecBlock::FindOperand(block, tag, &other);
  CC5SpecBlock::FindConsumer(block, tag, &other);
}

// Walks tool paths first, then the tools, then the objects. The tool loop adds operand links to
// the block, so the object queries at the end run on a tree changed by this walk.
inline void ToolTreeWalk(CC5SpecBlock* block) {
  for (int i = 0; i < CC5SpecBlock::GetToolTagCount(block); ++i) {
    const std::int32_t tag = CC5SpecBlock::GetToolTag(block, i);
    // The bound is inclusive to ask one index past the path: a length of 3 asks 0 to 3, and an
    // empty path is still asked for 0.
    for (int k = 0; k <= CC5SpecBlock::GetToolPathLength(block, tag); ++k) CC5SpecBlock::GetToolPathTag(block, tag, k);
  }
  for (int i = 0; i < CC5SpecBlock::GetToolCount(block); ++i) {
    CC5SpecMechanicalTool* tool = CC5SpecBlock::GetTool(block, i);
    for (int k = 0; k < CC5SpecMechanicalTool::GetFeatureListCount(tool); ++k) {
      const CC5SpecFtrList* list = CC5SpecMechanicalTool::GetFeatureListAt(tool, k);
      CC5SpecFtrList::GetToolBodyTag(list);
      CC5SpecFtrList::GetSecondOperand(list);
      CC5SpecMechanicalTool::FindFeatureList(tool, CC5SpecFtrList::GetToolTag(list));
    }
    // Operand links as the B-rep mapping adds them, loops included.
    CC5SpecMechanicalTool::AddOperandTool(tool, CC5SpecBlock::GetTool(block, (i + 1) % CC5SpecBlock::GetToolCount(block)));
    // Asked after the link is added, so a search that follows operand links has them to follow.
    // The ring is complete only for the last tool.
    CC5SpecMechanicalTool::FindFeatureList(tool, -1);
  }
  // A few hundred objects are enough: every query climbs at most the object count.
  const int n = CC5SpecBlock::GetObjectCount(block);
  for (int i = 0; i < n && i < 400; ++i) GraphicQueries(CC5SpecBlock::GetObject(block, i), block);
}

inline void ToolTreeRound(const std::uint8_t* data, std::size_t size) {
  auto parse = [](const std::uint8_t* at, std::size_t n, int kind) {
    // Declared before the block, which is given its address, so that it is destroyed after the
    // block.
    V5FileContext context;
    CC5SpecBlock block(&context, nullptr, 0);
    // AttachStream takes the address of a pointer, so it gets a local one and the start of the
    // input stays unchanged.
    const unsigned char* p = at;
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(n), kind);
    try {
      CC5SpecBlock::Parse(&block);
    } catch (CC5Exception* e) {
      // The exception is thrown as a pointer, so the handler has to delete it. Control then goes
      // on to the walk, which therefore also sees blocks whose parse stopped halfway.
      delete e;
    }
    ToolTreeWalk(&block);
  };
  // Must come before the next line, which reads the first byte.
  if (size == 0) return;
  parse(data, size, data[0] % 2 == 0 ? kCC5PartContainer : kCC5ProductContainer);
  int found = 0;
  // Starts at 1 because offset 0 was parsed above. At most four inner containers are parsed, which
  // bounds the work per input.
  for (std::size_t i = 1; i + 4 <= size && found < 4; ++i) {
    if (data[i] == 'O' && data[i + 1] == 'S' && data[i + 2] == 'M' && data[i + 3] == 'X') {
      // Each inner container is given all bytes up to the end of the input, so it can overlap
      // later ones. Kinds alternate: part, product, part, product.
      parse(data + i, size - i, found % 2 == 0 ? kCC5PartContainer : kCC5ProductContainer);
      ++found;
    }
  }
}

}  // namespace catv5::fuzz
