// Hand-built CGR data for the reader's tests, laid out field by field from the
// CGR block directory's tables: the 72-byte header (magic, directory offset A,
// directory length B, 14 words), the streams, then the directory at A
// ("CATIA_V5 CB0001", entries, "CB__END"). Also the container records of the
// tree under "MAIN" and the data of the flat releases.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/util/CC5LargeArray.h"
#include "tests/TestSupport.h"

namespace cgrtest {

using test::Bytes;

// The values in a new array of the large-block allocator, as the body and
// face classes take their vertex, normal and index arrays.
template <typename T>
T* LargeArray(std::initializer_list<T> values) {
  T* array = CC5AllocateLargeArray<T>(values.size());
  std::copy(values.begin(), values.end(), array);
  return array;
}

struct Out {
  Bytes b;
  Out& U8(int v) { return b.push_back(static_cast<std::uint8_t>(v)), *this; }
  Out& BE16(int v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  Out& BE32(std::uint32_t v) {
    for (int i = 3; i >= 0; --i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Out& LE32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Out& LEFloat(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return LE32(v);
  }
  Out& Zeros(std::size_t n) { return b.insert(b.end(), n, 0), *this; }
  Out& Text(const char* t) {
    for (; *t != 0; ++t) U8(static_cast<unsigned char>(*t));
    return *this;
  }
  Out& Utf16BE(const std::string& t) {
    for (char c : t) BE16(static_cast<unsigned char>(c));
    return *this;
  }
  Out& Append(const Bytes& more) { return b.insert(b.end(), more.begin(), more.end()), *this; }
};

struct Segment {
  std::uint32_t offset;  // from the start of the data
  std::uint32_t count;
  std::uint32_t reverse = 0;
};

// One directory entry and, unless the segments are given, its bytes (placed
// as one segment in the stream area).
struct Block {
  std::string name;
  int kind = 2;  // 1 storage, 2 stream
  Bytes data;
  bool sizeGiven = false;
  std::uint32_t size = 0;         // S when given, else data.size()
  std::vector<Segment> segments;  // explicit segments (the data is then not placed)
  bool explicitSegments = false;
};

// A container record: first word the record's length, the node's own block
// index + 2, the child count, then per child its entry length, block index + 2,
// kind, name length and UTF-16 big-endian name.
inline Bytes ContainerRecord(int ownIndex, const std::vector<std::pair<std::string, int>>& children) {
  Out body;
  for (const auto& [name, index] : children) {
    const auto length = static_cast<std::uint32_t>(2 * name.size());
    body.BE32(14 + length).BE32(static_cast<std::uint32_t>(index + 2)).BE16(2).BE32(length).Utf16BE(name);
  }
  Out r;
  r.BE32(static_cast<std::uint32_t>(12 + body.b.size())).BE32(static_cast<std::uint32_t>(ownIndex + 2));
  r.BE32(static_cast<std::uint32_t>(children.size())).Append(body.b);
  return r.b;
}

struct Fixture {
  std::vector<Block> blocks;
  // Offsets of the parts of the last Build.
  std::uint32_t directoryOffset = 0;
  std::uint32_t directoryLength = 0;
  std::vector<std::uint32_t> dataOffsets;
  // Byte offsets of each record start in the last Build (header words, every
  // stream, the preamble, every entry, the end tag): where to cut the data.
  std::vector<std::size_t> boundaries;
  // Offsets of each entry's S field in the last Build.
  std::vector<std::size_t> sizeFields;

  int Add(const std::string& name, int kind, Bytes data) {
    Block b;
    b.name = name;
    b.kind = kind;
    b.data = std::move(data);
    blocks.push_back(std::move(b));
    return static_cast<int>(blocks.size()) - 1;
  }

  Bytes Build() {
    boundaries.clear();
    sizeFields.clear();
    dataOffsets.assign(blocks.size(), 0);
    Out out;
    out.Text("V5_CFV2").U8(0);
    boundaries.push_back(8);
    out.BE32(0).BE32(0);  // A and B, patched below
    boundaries.push_back(16);
    out.Zeros(56);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      boundaries.push_back(out.b.size());
      dataOffsets[i] = static_cast<std::uint32_t>(out.b.size());
      if (!blocks[i].explicitSegments) out.Append(blocks[i].data);
    }
    directoryOffset = static_cast<std::uint32_t>(out.b.size());
    boundaries.push_back(out.b.size());
    out.Text("CATIA_V5 CB0001").Zeros(12).Zeros(8).Zeros(29).BE32(4).Zeros(4 + 8);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const Block& b = blocks[i];
      boundaries.push_back(out.b.size());
      const std::uint32_t size = b.sizeGiven ? b.size : static_cast<std::uint32_t>(b.data.size());
      const auto nameLength = static_cast<std::uint32_t>(2 * b.name.size());
      out.BE32(static_cast<std::uint32_t>(b.kind)).BE32(size);  // the 8-byte tag
      out.BE32(0).Zeros(24).BE32(17).Zeros(32).BE32(nameLength).Utf16BE(b.name);
      out.BE32(106).BE32(static_cast<std::uint32_t>(i + 2)).BE16(b.kind);
      out.BE32(static_cast<std::uint32_t>(b.kind));
      sizeFields.push_back(out.b.size());
      out.BE32(size).BE32(0).Zeros(24).BE32(17).Zeros(32);
      if (b.explicitSegments) {
        for (const Segment& s : b.segments) out.BE32(1).BE32(s.offset).BE32(s.count).BE32(s.count).BE32(s.reverse);
      } else if (static_cast<std::int32_t>(size) > 0 || size == 0) {
        // One segment, also for an empty stream (as CATIA writes it).
        out.BE32(1).BE32(dataOffsets[i]).BE32(static_cast<std::uint32_t>(b.data.size()));
        out.BE32(static_cast<std::uint32_t>(b.data.size())).BE32(0);
      }
      out.BE32(1).BE32(2);
    }
    boundaries.push_back(out.b.size());
    out.Text("CB__END").U8(0);
    directoryLength = static_cast<std::uint32_t>(out.b.size()) - directoryOffset;
    for (int k = 0; k < 4; ++k) {
      out.b[8 + k] = static_cast<std::uint8_t>(directoryOffset >> (24 - 8 * k));
      out.b[12 + k] = static_cast<std::uint8_t>(directoryLength >> (24 - 8 * k));
    }
    return out.b;
  }
};

// The "Describe" stream: byte order, the level number in that order, a word.
inline Bytes DescribeStream(int order, std::uint32_t level) {
  Out o;
  o.U8(order);
  if (order == 1)
    o.LE32(level);
  else
    o.BE32(level);
  return o.LE32(0).b;
}

// The "MainDataStream" of "Header" with the header float at offset 11.
inline Bytes HeaderData(float value, int order) {
  Out o;
  o.Zeros(11);
  std::uint32_t v;
  std::memcpy(&v, &value, 4);
  if (order == 1)
    o.LE32(v);
  else
    o.BE32(v);
  return o.Zeros(4).b;
}

// The tree of release 13 and later: MAIN over the storages "Describe",
// "Header" and "SceneGraph", each over its "MainDataStream" and the stream of
// its own name. Block 8 is the scene data.
inline Fixture TreeFixture(int order, std::uint32_t level, float header, const Bytes& scene) {
  Fixture f;
  f.Add(".root", 1, ContainerRecord(0, {{"Describe", 1}, {"Header", 4}, {"SceneGraph", 7}}));
  f.Add("Describe", 1, ContainerRecord(1, {{"Describe", 2}, {"MainDataStream", 3}}));
  f.Add("Describe", 2, DescribeStream(order, level));
  f.Add("MainDataStream", 2, test::B({1, 2, 3}));
  f.Add("Header", 1, ContainerRecord(4, {{"MainDataStream", 5}, {"Header", 6}}));
  f.Add("MainDataStream", 2, HeaderData(header, order));
  f.Add("Header", 2, DescribeStream(order, level));
  f.Add("SceneGraph", 1, ContainerRecord(7, {{"MainDataStream", 8}, {"SceneGraph", 9}}));
  f.Add("MainDataStream", 2, scene);
  f.Add("SceneGraph", 2, DescribeStream(order, level));
  return f;
}

// The tree of release 12: MAIN over the streams "Describe", "Header" and
// "SceneGraph" (the header float at offset 16).
inline Fixture Release12Fixture(const Bytes& describe, float header, const Bytes& scene) {
  Fixture f;
  f.Add(".root", 1, ContainerRecord(0, {{"Describe", 1}, {"Header", 2}, {"SceneGraph", 3}}));
  f.Add("Describe", 2, describe);
  Out h;
  h.Zeros(16).LEFloat(header).Zeros(2);
  f.Add("Header", 2, h.b);
  f.Add("SceneGraph", 2, scene);
  return f;
}

// Data of a release without directory: size bytes of zeros (first byte the
// given one), with the bytes at their offsets.
inline Bytes FlatData(std::size_t size, std::initializer_list<std::pair<std::size_t, int>> bytes) {
  Bytes d(size, 0);
  for (const auto& [at, v] : bytes)
    if (at < d.size()) d[at] = static_cast<std::uint8_t>(v);
  return d;
}

}  // namespace cgrtest
