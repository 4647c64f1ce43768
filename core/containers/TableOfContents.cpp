/*
 * Writes the table into a byte vector in one forward pass: frame, records, closing mark. Lengths
 * stand before the parts they measure, so they are constants or come from the encoded name.
 * TocRecordSize and kTocFrameSize repeat the same sums without building the table, so a layout
 * change must reach them too.
 */
#include "core/containers/TableOfContents.h"

#include <string>

#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"

namespace catv5::containers {

namespace {

class TocBuffer {
public:
  void U16(std::uint32_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(v));
  }
  void U32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // The buffer grows first because HexToBytes writes straight into it.
  void Hex(std::string_view hex) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + hex.size() / 2);
    HexToBytes(hex, bytes_.data() + at, hex.size() / 2);
  }
  // Moves the bytes out, so this is the last call on a buffer.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
  std::vector<std::uint8_t> bytes_;
};

// Kind, size, a zero word, the time and the attribute block.
void Stamp(TocBuffer& out, const TocRecord& r) {
  // 4 + 4 + 4 + 24 + 4 + 32 = 72 bytes, provided time has its 48 digits; TocRecordSize counts on
  // that.
  out.U32(static_cast<std::uint32_t>(r.kind));
  out.U32(r.size);
  out.U32(0);
  out.Hex(r.time);
  out.U32(0x12);
  out.Zeros(32);
}

}  // namespace

// An entry named AB (6 name bytes) takes 72 + 4 + 6 + 4 + 106 = 192 bytes with data and 172
// without.
std::uint32_t TocRecordSize(std::string_view name, std::uint32_t size) {
  const auto nameBytes = static_cast<std::uint32_t>(StorageNameUnits(name).size() / 2);
  return 72 + 4 + nameBytes + 4 + (size != 0 ? 106 : 86);
}

std::vector<std::uint8_t> TocBytes(const std::vector<TocRecord>& records, std::uint32_t firstWord,
                                   std::uint32_t fileLength) {
  TocBuffer out;
  out.Text("CATIA_V5 CB0001");
  for (std::uint32_t v : {78u, 1000u, 64u, 12u}) out.U16(v);
  const auto n = static_cast<std::uint32_t>(records.size());
  out.U16(n & 0xFFFF);
  out.U16((n + 1) & 0xFFFF);
  out.U32(firstWord);
  out.U32(fileLength);
  out.Zeros(29);
  out.U32(86);
  out.U32(1);
  out.Zeros(90);
  for (std::uint32_t i = 0; i < n; ++i) {
    const TocRecord& r = records[i];
    const bool data = r.size != 0;
    Stamp(out, r);
    const std::string units = StorageNameUnits(r.name);
    // The name's size in bytes: its units, a leading unit and the terminator included.
    out.U32(static_cast<std::uint32_t>(units.size() / 2));
    out.Hex(units);
    // Length of the rest of the record: 4 + 2 + 72 + 4 + 4 = 86, plus 20 for the five data words.
    out.U32(data ? 106 : 86);
    out.U32(i + 2);
    out.U16(static_cast<std::uint32_t>(r.kind));
    Stamp(out, r);
    if (data) {
      out.U32(1);
      out.U32(r.offset);
      out.U32(r.size);
      out.U32(r.size);
      out.U32(0);
    }
    out.U32(r.dataFlag ? 1 : 0);
    out.U32(r.link);
  }
  // The explicit length keeps the closing zero byte; a view of the bare literal would stop at 7
  // bytes, one short of kTocFrameSize.
  out.Text(std::string_view("CB__END\0", 8));
  return out.Take();
}

}  // namespace catv5::containers
