// Pieces shared by the scene writers of a CGR document: floats as hex, the
// release rows of the node leads, the default-plane nodes and the staging of
// length-prefixed records through the temporary stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class CCatiaV5File;

namespace cgrscene {

// An IEEE single, least significant byte first.
void AppendF32(float value, std::string& text);

// The constant hex of the first row whose release range holds the index.
struct ReleaseHexRow {
  int firstRelease;
  int lastRelease;
  std::string_view hex;
};
template <std::size_t N>
std::string_view PickHex(const ReleaseHexRow (&rows)[N], int release) {
  for (const ReleaseHexRow& row : rows) {
    if (release >= row.firstRelease && release <= row.lastRelease) return row.hex;
  }
  return rows[N - 1].hex;
}

// The level word pair of a nested node (collection, wire, list bag).
void AppendNestedLevelWords(int release, std::string& text);

// The three default-plane nodes, plane 0, 1, 2; the last plane's content
// carries its trailing byte 00 only when trailingLast is set.
void AppendDefaultPlanes(int release, bool trailingLast, std::string& text);

// Writes hex text at the output; false when not every byte went out.
bool WriteHex(CCatiaV5File& document, std::string_view hex, std::int64_t& count);

// Stages the body (hex text) in the temporary stream, rewound first, writes
// tag + "FF" + u32 length code (from the body length) to the output and copies
// the staged body behind it. False on any short write or read.
bool WriteStagedRecord(CCatiaV5File& document, std::FILE* staging, std::string_view tagHex,
                       std::uint32_t (*lengthCode)(std::int64_t bodyLength, int release), const std::string& body,
                       std::int64_t& count);

}  // namespace cgrscene
