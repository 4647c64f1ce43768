// The rendering material of a collection or a body as the scene data of a CGR
// file carries it: colours and coefficients, an optional texture with its raw
// pixels and path, the mode bytes, the blend colour and the planar vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class K7RCGRMaterial;

// Where the record goes: hex text and raw bytes, each writer returning the
// bytes it wrote.
struct CgrRecordSink {
  std::function<int(std::string_view hex)> hex;
  std::function<int(const void* data, std::size_t count)> raw;
};

// Forms of the texture index: the one byte of a collection's record (an index
// of 256 or more, which a byte cannot hold, goes out as "FF" + u32 instead),
// or always "FF" + u32 as in a body's record.
enum class CgrTextureIndexForm { Byte, Long };

// Writes the material record; the material takes the counter's value as its
// index, then its texture (flag 1) the next; the counter is advanced for each.
// The bytes written.
std::int64_t WriteCgrMaterial(const K7RCGRMaterial& material, int releaseIndex, int& counter,
                              CgrTextureIndexForm form, const CgrRecordSink& sink);
