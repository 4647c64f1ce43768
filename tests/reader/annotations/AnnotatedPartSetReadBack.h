// Our annotated parts read back into a part document put together from the
// written file's annotation containers (found through the block directory):
// the full open refuses them while the container directory's
// standard-settings record is a placeholder. The part container (the stream
// whose root is the part) goes to slot 1 with its loaded flag, the first
// annotation list to slot 2 as the drawing container.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace annot_test {

// A container parsed from bytes the holder keeps; null when it throws.
inline CC5SpecBlock* ParseContainer(const test::Bytes& bytes, int kind, V5FileContext* context, int* result) {
  auto* block = new CC5SpecBlock(context, nullptr, 0);
  const unsigned char* p = bytes.data();
  CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(bytes.size()), kind);
  *result = -99;
  try {
    *result = CC5SpecBlock::Parse(block);
  } catch (CC5Exception* e) {
    delete e;
  }
  CC5SpecBlock::SetDocumentOwned(block, 1);
  return block;
}

struct AssembledPart {
  // The streams are the read-back's; part and drawing bytes are copied here.
  explicit AssembledPart(const annotated_part::ReadBack& back) {
    V5FileInitContext(&context, 0);
    for (const auto& [name, bytes] : back.streams) {
      if (bytes.size() < 4 || name == annotated_part::kFirstListStream) continue;
      int result = 0;
      std::unique_ptr<CC5SpecBlock> probe(ParseContainer(bytes, kCC5PartContainer, &context, &result));
      if (CC5SpecObject::IsOfType(CC5SpecBlock::GetRoot(probe.get()), 8, 4)) {
        partBytes = bytes;
        break;
      }
    }
    const auto list = back.streams.find(annotated_part::kFirstListStream);
    if (list != back.streams.end()) drawingBytes = list->second;
    CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
    if (!partBytes.empty()) {
      table[1] = ParseContainer(partBytes, kCC5PartContainer, &context, &partResult);
      CC5SpecBlock::SetLoaded(table[1], 1);
    }
    if (!drawingBytes.empty()) table[2] = ParseContainer(drawingBytes, kCC5DrawingContainer, &context, &drawingResult);
    auto* docProp = new CC5DocProp(0);
    docProp->SetStatus(0);
    part.SetDocProp(docProp);
  }
  ~AssembledPart() { V5FileFreeContext(&context); }
  CC5SpecBlock* Features() { return part.GetBrepHolder()->blocks.blockTable[1]; }
  CC5SpecBlock* Drawing() { return part.GetBrepHolder()->blocks.blockTable[2]; }

  test::Bytes partBytes;
  test::Bytes drawingBytes;
  V5FileContext context;
  int partResult = -99;
  int drawingResult = -99;
  CC5PartInside part;
};

// The stream positions the parser keeps for the container and its objects.
inline std::vector<std::size_t> ContainerBoundaries(const test::Bytes& bytes, int kind) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  std::set<std::size_t> at;
  {
    CC5SpecBlock block(&context, nullptr, 1);
    const unsigned char* p = bytes.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kind);
    try {
      CC5SpecBlock::Parse(&block);
    } catch (CC5Exception* e) {
      delete e;
    }
    if (const std::int32_t* o = CC5SpecBlock::GetOffsets(&block)) {
      for (int i = 0; i < 16; ++i) at.insert(static_cast<std::size_t>(std::max(0, o[i])));
    }
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
      const std::int32_t* o = CC5SpecObject::GetOffsets(CC5SpecBlock::GetObject(&block, i));
      for (int k = 0; o != nullptr && k < 10; ++k) at.insert(static_cast<std::size_t>(std::max(0, o[k])));
    }
  }
  V5FileFreeContext(&context);
  std::vector<std::size_t> cuts;
  for (std::size_t a : at) {
    if (a < bytes.size()) cuts.push_back(a);
  }
  return cuts;
}

}  // namespace annot_test
