// Record tables for the record query and decoding tests: records given by
// type, tag, child tags and body bytes, laid out as a "CGMGeom" stream of a
// level (reference list by the type's rule, header by the level), parsed and
// linked.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "reader/file/CgmLinks.h"
#include "tests/reader/file/CgmStreamBuilder.h"

namespace test::cgm {

struct Fixture {
  int type;
  std::uint32_t tag;
  std::vector<std::uint32_t> children;
  Bytes body;
};

// Stored type codes of the level-22 header for the types the fixtures use.
inline int StoredCode(int type) {
  static const std::map<int, int> codes = {{10, 2},   {191, 35}, {192, 36}, {212, 46}, {400, 73}, {401, 74},
                                           {402, 75}, {403, 76}, {404, 77}, {405, 78}, {406, 79}, {420, 83},
                                           {500, 91}, {502, 92}, {520, 97}, {524, 100}, {525, 101}};
  return codes.at(type);
}

// Types whose reference list has a fixed number of tags.
inline int FixedReferences(int type) {
  static const std::map<int, int> fixed = {{10, 0},  {420, 0},  {401, 1}, {402, 1},
                                           {403, 1}, {404, 1},  {524, 1}, {510, 1}, {212, 1}};
  const auto at = fixed.find(type);
  return at == fixed.end() ? -1 : at->second;
}

// An integer by the width of the level: compact at 22 and from 24, a word otherwise.
inline Out& Int(Out& o, int level, std::int32_t v) {
  if (level == 22 || level >= 24) return o.Compact(static_cast<std::uint32_t>(v));
  return o.U32(static_cast<std::uint32_t>(v));
}

inline Out& F32(Out& o, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return o.U32(bits);
}

// Replaces the record's payload by an exact copy of its reference lists and
// the first `length` payload bytes after them, so that a read past the cut is
// an overrun.
inline void Truncate(CgmRecord* record, std::size_t length) {
  const std::size_t kept = std::size_t(record->HeaderLength) + length;
  auto* bytes = static_cast<unsigned char*>(std::malloc(kept == 0 ? 1 : kept));
  std::memcpy(bytes, record->Payload, kept);
  // A payload the table's block holds is freed with the table.
  if ((record->InBlock & kCgmInBlockPayload) == 0) std::free(record->Payload);
  record->InBlock = static_cast<std::uint8_t>(record->InBlock & ~kCgmInBlockPayload);
  record->Payload = bytes;
  record->Size = static_cast<std::int32_t>(kept);
}

inline Bytes ReferenceList(const Fixture& f, int level) {
  Out o;
  const int fixed = FixedReferences(f.type);
  if (fixed >= 0) {
    if (level <= 22) o.U8(0x80);
  } else {
    o.Masked(static_cast<std::uint32_t>(f.children.size()));
  }
  for (std::uint32_t child : f.children) {
    if (level <= 22) o.Masked(child);
    else o.Compact(f.tag - child);
  }
  return o.b;
}

// The stream of the fixtures (in tag order) at the level.
inline Stream FixtureStream(const std::vector<Fixture>& fixtures, int level) {
  Stream s;
  s.level = level;
  std::uint32_t previous = 0;
  for (const Fixture& f : fixtures) {
    Record r;
    r.code = level < 22 ? f.type : StoredCode(f.type);
    r.tag = level >= 23 ? f.tag - previous : f.tag;
    previous = f.tag;
    r.payload = ReferenceList(f, level);
    r.payload.insert(r.payload.end(), f.body.begin(), f.body.end());
    r.wideSize = level >= 22 && r.payload.size() > 0xFF;
    s.records.push_back(r);
  }
  return s;
}

// Parses and links the fixtures into the context: 0, or the failing step's result.
inline int Load(Ctx& x, const std::vector<Fixture>& fixtures, int level) {
  const int parsed = x.Parse(Build(FixtureStream(fixtures, level)));
  return parsed != 0 ? parsed : V5FileLinkCgmRecords(&x.c);
}

}  // namespace test::cgm
