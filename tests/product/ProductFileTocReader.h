// Reads back the table of contents of a CATProduct written by the library:
// every field of the head and of each entry record, big-endian.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Walks the table in one forward pass: a cursor hands out the values, ReadToc stores the head and
// then one record per counted entry, and the caller compares the fields with what it expects. The
// fields carry no tags, so each read relies on the earlier ones having consumed the right widths.
// Only the presence of the bytes is judged here, and ok reports it. A separate name check helps to
// match entries between files.
struct TocEntryFields {
  std::uint32_t kind = 0, size = 0, zero = 0;
  std::string time;  // 48 hex digits
  std::vector<std::uint8_t> fixed;
  std::uint32_t nameLength = 0;
  bool prefix = false;
  std::string name;
  std::uint32_t recordLength = 0, number = 0;
  std::uint16_t kind16 = 0;
  std::uint32_t kind2 = 0, size2 = 0, zero2 = 0;
  std::string time2;
  std::vector<std::uint8_t> fixed2;
  bool block = false;
  // Word 1 is the stream's offset in the file and word 2 repeats its size.
  std::uint32_t blockWords[5] = {};
  std::uint32_t hasData = 0, link = 0;
};

struct TocFields {
  bool ok = false;
  std::string magic;
  std::uint16_t values[4] = {};
  std::uint16_t count = 0, countPlusOne = 0;
  std::uint32_t endLess4642 = 0, end = 0;
  std::vector<std::uint8_t> zeros29, zeros90;
  std::uint32_t word86 = 0, word1 = 0;
  std::vector<TocEntryFields> entries;
  std::string trailer;
  std::size_t size = 0;
};

class BigEndianCursor {
public:
  BigEndianCursor(const std::vector<std::uint8_t>& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
  bool Has(std::size_t n) const { return at_ + n <= bytes_.size(); }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>((Byte() << 8) | Byte()); }
  std::vector<std::uint8_t> Take(std::size_t n) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(Byte()));
    return out;
  }
  std::string Hex(std::size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : Take(n)) {
      out += digits[b >> 4];
      out += digits[b & 15];
    }
    return out;
  }
  std::string Text(std::size_t n) {
    auto b = Take(n);
    return std::string(b.begin(), b.end());
  }
  std::size_t At() const { return at_; }

private:
  // Past the end this yields 0 but still advances, so a short file is never read out of range and
  // the overrun shows in At().
  unsigned Byte() { return at_ < bytes_.size() ? bytes_[at_++] : (at_++, 0u); }
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
};

inline TocFields ReadToc(const std::vector<std::uint8_t>& file, std::size_t offset) {
  TocFields t;
  BigEndianCursor c(file, offset);
  // The head takes 15 + 8 + 4 + 8 + 29 + 8 + 90 = 162 bytes.
  if (!c.Has(162)) return t;
  t.magic = c.Text(15);
  for (auto& v : t.values) v = c.U16();
  t.count = c.U16();
  t.countPlusOne = c.U16();
  t.endLess4642 = c.U32();
  t.end = c.U32();
  t.zeros29 = c.Take(29);
  t.word86 = c.U32();
  t.word1 = c.U32();
  t.zeros90 = c.Take(90);
  for (int i = 0; i < t.count; ++i) {
    if (!c.Has(80)) return t;
    TocEntryFields e;
    e.kind = c.U32();
    e.size = c.U32();
    e.zero = c.U32();
    e.time = c.Hex(24);
    e.fixed = c.Take(36);
    e.nameLength = c.U32();
    std::size_t units = e.nameLength / 2;
    if (units > 0 && c.Has(2)) {
      std::size_t first = c.U16();
      --units;
      // A leading unit of 3 is a marker, not a character. "Data" with it has a length of 12 bytes,
      // so 6 units: the marker, four characters and a closing zero, which is dropped.
      if (first == 3) e.prefix = true;
      else if (first != 0) e.name += static_cast<char>(first);
      for (std::size_t u = 0; u < units; ++u) {
        const std::uint16_t ch = c.U16();
        if (ch != 0) e.name += static_cast<char>(ch);
      }
    }
    e.recordLength = c.U32();
    e.number = c.U32();
    e.kind16 = c.U16();
    e.kind2 = c.U32();
    e.size2 = c.U32();
    e.zero2 = c.U32();
    e.time2 = c.Hex(24);
    e.fixed2 = c.Take(36);
    // The length counts from the number to the link: 86 bytes, or 106 with the five words of the
    // block.
    if (e.recordLength == 106) {
      e.block = true;
      for (auto& w : e.blockWords) w = c.U32();
    }
    e.hasData = c.U32();
    e.link = c.U32();
    t.entries.push_back(std::move(e));
  }
  t.trailer = c.Text(8);
  t.size = c.At() - offset;
  // Early returns leave ok false; here a position beyond the file means some fields were filled
  // with zeros.
  t.ok = c.At() <= file.size();
  return t;
}

// A storage named after a session identifier ("a_b_t_n" in hex), or its
// "Cont_" stream: the name differs from file to file.
inline bool IdentifierName(std::string name) {
  if (name.starts_with("Cont_")) name.erase(0, 5);
  // Rejecting empty parts first lets the count of separators stand for four real hex groups, as in
  // 7274ec3a_504_4a4072ae_346.
  if (name.empty() || name.front() == '_' || name.back() == '_' || name.find("__") != std::string::npos) return false;
  int parts = 1;
  for (char c : name) {
    if (c == '_') {
      ++parts;
    } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return parts == 4;
}

}  // namespace test
