// Builds B-rep map streams record by record, laid out field by field as the
// map stores them, and reads them into a block over an (empty) feature block.
#pragma once

#include <memory>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

namespace brep_test {

struct Cell {
  int kind;
  std::int32_t tag;
};

struct ScopeSpec {
  std::int32_t id = 1;
  std::int32_t featureTag = 0;
  std::vector<std::int32_t> nodeIds;
  std::vector<std::int32_t> extraIds;
  std::vector<Cell> cells;
};

struct NodeSpec {
  std::int32_t id = 1;
  std::int32_t scopeId = 1;
  std::vector<std::int32_t> children;
  int kind = 0;
  std::string name;
  std::vector<std::uint8_t> codes;
  std::vector<std::int32_t> links;
  std::vector<Cell> cells;
  int lengthError = 0;  // added to the true record length
};

struct MapBuilder {
  int version = 10;
  int ownerLevel = 28;
  bool little = true;
  Writer w;

  MapBuilder(int v, int level, bool le) : version(v), ownerLevel(level), little(le) {
    w.little = le;
    w.U8(static_cast<unsigned>(v)).U8(0).U8(le ? 1 : 0).U8(0).U8(0).U8(0).U8(0);
  }
  MapBuilder& Count(std::int64_t n) {
    w.I32(n);
    return *this;
  }
  MapBuilder& Scope(const ScopeSpec& s) {
    w.S16(2).I32(s.id).I32(0x38).U8(0).I32(0x6229B03A).I32(0x53BD8).S16(4).Raw(s.featureTag);
    if (version >= 10) w.U8(0);
    if (ownerLevel < 20)
      w.S16(static_cast<int>(s.nodeIds.size()));
    else
      w.I32(static_cast<std::int64_t>(s.nodeIds.size()));
    for (std::int32_t id : s.nodeIds) w.I32(id);
    if (version >= 10) {
      w.S16(static_cast<int>(s.extraIds.size()));
      for (std::int32_t id : s.extraIds) w.I32(id);
    }
    w.S16(static_cast<int>(s.cells.size()));
    for (const Cell& c : s.cells) {
      w.S16(c.kind);
      if (c.kind != 0) w.Raw(c.tag);
    }
    if (ownerLevel >= 20) w.S16(0);
    if (ownerLevel >= 21) w.I32(0);
    return *this;
  }
  MapBuilder& Node(const NodeSpec& n) {
    w.S16(2).I32(n.id);
    const std::size_t lengthAt = w.b.size();
    w.I32(0).I32(n.scopeId).S16(static_cast<int>(n.children.size()));
    for (std::int32_t c : n.children) w.I32(c);
    w.U8(static_cast<unsigned>(n.kind)).S16(static_cast<int>(n.name.size()));
    for (char c : n.name) w.U8(static_cast<unsigned char>(c));
    w.S16(static_cast<int>(n.codes.size()));
    for (std::uint8_t c : n.codes) w.U8(c);
    if (version >= 10) w.U8(0);
    if (version == 15) w.U8(0);
    if (version >= 10) {
      w.S16(static_cast<int>(n.links.size()));
      for (std::int32_t l : n.links) w.I32(l);
    }
    w.S16(static_cast<int>(n.cells.size()));
    for (const Cell& c : n.cells) {
      w.S16(c.kind);
      if (c.kind > 0) w.Raw(c.tag);
    }
    if (ownerLevel >= 17) w.U8(0);
    w.PatchI32(lengthAt, static_cast<std::int64_t>(w.b.size() - lengthAt - 4) + n.lengthError);
    return *this;
  }
  // An empty attribute graph: prefix 0, no attribute, no trailer.
  MapBuilder& EmptyGraph() {
    w.I32(0).I32(0).S16(0);
    return *this;
  }
  const Bytes& bytes() const { return w.b; }
};

// A block over the bytes, with an empty feature block unless told otherwise.
struct ReadMap {
  ReadMap(Bytes data, int ownerLevel, bool withFeatures = true) : bytes(std::move(data)) {
    stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    if (withFeatures) features = std::make_unique<CC5SpecBlock>(&context, nullptr, 0);
    CC5MfBrpBlock::SetSources(&block, &stream, features.get());
    CC5MfBrpBlock::SetOwnerLevel(&block, ownerLevel);
  }
  // Over a feature block of the caller's.
  ReadMap(Bytes data, int ownerLevel, CC5SpecBlock* external) : bytes(std::move(data)) {
    stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    CC5MfBrpBlock::SetSources(&block, &stream, external);
    CC5MfBrpBlock::SetOwnerLevel(&block, ownerLevel);
  }
  // The message thrown by the read ("" when none); result holds Read's answer.
  std::string Read() {
    return Thrown([&] { result = CC5MfBrpBlock::Read(&block); });
  }
  Bytes bytes;
  V5FileContext context;
  std::unique_ptr<CC5SpecBlock> features;
  CC5MfBrpStream stream;
  CC5MfBrpBlock block;
  int result = -1;
};

}  // namespace brep_test
