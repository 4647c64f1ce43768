// The B-rep map's round of the reader fuzz entry: the bytes are read as a
// "CATMFBRP" stream at several owner levels over an empty feature block, the
// lookups run on what was read, and the bytes behind the head go through the
// attribute graph reader; the linking passes run on what was read, and a
// feature map over each scope answers the colours of its nodes' cells. Reads past
// the end end in the stream's exception.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"

namespace catv5::fuzz {

inline void BrepLookups(CC5MfBrpBlock* b) {
  for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(b); ++i) {
    const CC5MfBrpNode* n = CC5MfBrpBlock::GetNode(b, i);
    const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(n);
    CC5MfBrpBlock::GetFeatureTagForCell(b, cell);
    CC5MfBrpBlock::GetNodeFeatureTagForCell(b, cell);
    CC5MfBrpBlock::CollectLinkedFeatures(b, cell);
    std::int32_t link = 0;
    CC5MfBrpNode::GetFirstLinkId(n, &link);
    CC5BrpAttribute* a = nullptr;
    CC5BrpGraph::FindAttribute(CC5MfBrpBlock::GetBrpGraph(b), &a, link);
    CC5MfBrpNode::GetChild(n, 0);
    CC5MfBrpNode::GetResultTool(n);
    CC5MfBrpNode::GetNamedDescendant(n, CC5MfBrpNode::GetNamedDescendantCount(n) - 1);
    CC5MfBrpNode::GetFirstNamedDescendantTool(n);
  }
  for (int i = 0; i < CC5MfBrpBlock::GetScopeCount(b); ++i) {
    const CC5MfBrpScope* s = CC5MfBrpBlock::GetScope(b, i);
    const std::int32_t tag = CC5MfBrpScope::GetFeatureTag(s);
    CC5MfBrpBlock::GetScopeByFeatureTag(b, tag, 1, true);
    CC5MfBrpBlock::GetLinkedFeature(b, tag, 0);
    CC5MfBrpBlock::GetScopeByCellTag(b, CC5MfBrpScope::GetFirstCellTag(s), 1);
    // A feature map over the scope, asked for every cell of its nodes.
    CC5MfBrpMap map(-1, CC5MfBrpBlock::GetScope(b, i), nullptr, nullptr);
    for (int k = 0; k < CC5MfBrpScope::GetNodeCount(s); ++k) {
      CC5MfBrpNode* n = CC5MfBrpScope::GetNode(s, k);
      int rgb[3] = {0, 0, 0};
      int value = 0, flag = 0;
      CC5MfBrpMap::GetCellMeshColor(&map, CC5MfBrpNode::GetFirstCellTag(n), rgb, &flag);
      CC5MfBrpMap::GetCellMeshTransparency(&map, CC5MfBrpNode::GetFirstCellTag(n), &value, &flag);
      CC5MfBrpNode::ResolveMeshOwner(n);
      CC5MfBrpNode::GetMeshOwnerColor(n, rgb);
    }
  }
}

inline void BrepRound(const std::uint8_t* data, std::size_t size) {
  for (const int level : {16, 19, 20, 28}) {
    V5FileContext context;
    CC5SpecBlock features(&context, nullptr, 0);
    CC5MfBrpStream stream;
    if (stream.Attach(data, static_cast<std::uint32_t>(size), 0) == 0) return;
    CC5MfBrpBlock block;
    CC5MfBrpBlock::SetSources(&block, &stream, &features);
    CC5MfBrpBlock::SetOwnerLevel(&block, level);
    try {
      CC5MfBrpBlock::Read(&block);
    } catch (CC5Exception* e) {
      delete e;
    }
    CC5MfBrpBlock::AddScopeFeatures(&block);
    CC5MfBrpBlock::LinkScopeTools(&block);
    CC5MfBrpBlock::BuildFeatureMaps(&block);
    CC5MfBrpBlock::CollectOperandTools(&block);
    BrepLookups(&block);
  }
  CC5MfBrpStream stream;
  if (stream.Attach(data, static_cast<std::uint32_t>(size), 0) == 0) return;
  CC5BrpGraph graph;
  try {
    stream.Seek(3);
    CC5BrpGraph::Read(&graph, &stream);
  } catch (CC5Exception* e) {
    delete e;
  }
}

}  // namespace catv5::fuzz
