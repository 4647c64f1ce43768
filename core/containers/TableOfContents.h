// The table of contents that closes a V5 file (part or product): a fixed
// header, one record per stream or storage, then "CB__END". Big-endian.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace catv5::containers {

struct TocRecord {
  int kind = 2;               // 1 storage, 2 stream
  std::uint32_t link = 3;
  std::uint32_t size = 0;     // bytes of the entry's data; 0: no data block
  std::string_view time;      // 48 hex digits
  std::string_view name;
  std::uint32_t offset = 0;   // of the entry's data, when size > 0
  bool dataFlag = false;      // the word before the link
};

// Bytes of one record, and of the table around the records.
std::uint32_t TocRecordSize(std::string_view name, std::uint32_t size);
constexpr std::uint32_t kTocFrameSize = 15 + 8 + 4 + 8 + 29 + 8 + 90 + 8;

// The whole table; position i of a record is written as i + 2. firstWord is
// the file length less the layout constant of the writer.
std::vector<std::uint8_t> TocBytes(const std::vector<TocRecord>& records, std::uint32_t firstWord,
                                   std::uint32_t fileLength);

}  // namespace catv5::containers
