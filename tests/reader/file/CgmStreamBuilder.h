// Builds "CGMGeom" streams byte by byte for the geometry record tests: header
// by CGM level, record area, global block and attribute section, in either byte
// order where the level stores one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "tests/TestSupport.h"

namespace test::cgm {

using test::Bytes;

// Appends values little-endian, or big-endian while `big` is set.
struct Out {
  Bytes b;
  bool big = false;
  Out& U8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Out& U16(std::uint32_t v) {
    if (big) return U8(v >> 8).U8(v);
    return U8(v).U8(v >> 8);
  }
  Out& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(v >> (big ? 24 - 8 * i : 8 * i)));
    return *this;
  }
  Out& F64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) U8(static_cast<int>(bits >> (big ? 56 - 8 * i : 8 * i)));
    return *this;
  }
  Out& Raw(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  Out& Text(const std::string& t) {
    b.insert(b.end(), t.begin(), t.end());
    return *this;
  }
  // Masked integer: one byte below 128, else the byte-presence form.
  Out& Masked(std::uint32_t v) {
    if (v < 0x80) return U8(static_cast<int>(v | 0x80));
    if (v <= 0xFFFF) return U8(0x18).U8(static_cast<int>(v)).U8(static_cast<int>(v >> 8));
    return U8(0x78).U8(static_cast<int>(v)).U8(static_cast<int>(v >> 8)).U8(static_cast<int>(v >> 16)).U8(static_cast<int>(v >> 24));
  }
  // Compact integer: 0x10 and the 32-bit value (in the order of `big`).
  Out& Compact(std::uint32_t v) { return U8(0x10).U32(v); }
  std::size_t size() const { return b.size(); }
};

struct Record {
  int code;                  // stored type code (the type itself below level 22)
  std::uint32_t tag;         // the tag, or from level 23 the delta to the previous tag
  Bytes payload;
  std::uint8_t flags = 0x03;
  bool wideSize = false;     // level 22 and later: a 32-bit size (first byte 168)
  Bytes tagBytes{};          // from level 23: the tag delta's bytes as stored, instead of 0x10 and the delta
};

struct Stream {
  int level = 22;
  std::string text;          // the version text; by default the level's release text
  int platform = 1;          // 0: big-endian data
  std::uint16_t modellerVersion = 11;
  std::vector<std::uint32_t> ids = {3, 41, 79};
  std::vector<Record> records;
  std::int64_t count = -1;   // N; by default the number of records
  double doubles[4] = {0.001, 1.0e6, 0.001, 1.0e7};
  Bytes attributes;          // bytes after the global block
  std::int64_t attributeEnd = -1;  // A; by default the stream's length less 5
};

// The record area of the stream's records.
inline Bytes RecordArea(const Stream& s, bool big) {
  Out o;
  o.big = big;
  for (const Record& r : s.records) {
    if (s.level < 22) {
      o.U8(0xE5).U8(0x0D).U8(r.flags).U16(static_cast<std::uint32_t>(r.code)).U32(static_cast<std::uint32_t>(r.payload.size()));
      o.U32(r.tag);
    } else {
      o.U8(r.wideSize ? 0xA8 : 0xB5).U8(r.flags).U8(r.code);
      if (r.wideSize) o.U32(static_cast<std::uint32_t>(r.payload.size()));
      else o.U8(static_cast<int>(r.payload.size()));
      if (s.level == 22) o.U32(r.tag);
      else if (!r.tagBytes.empty()) o.Raw(r.tagBytes);
      else o.Compact(r.tag);
    }
    if ((r.flags & 0x2B) == 0x0B) o.U8(0).U8(0);
    o.Raw(r.payload);
  }
  return o.b;
}

inline Bytes Build(const Stream& s) {
  const std::string text = s.text.empty() && s.level > 0 ? V5FileCgmLevelText(s.level) : s.text;
  const bool big = s.platform == 0;
  Out o;
  o.big = big;
  o.U8(s.platform).U32(0).U32(static_cast<std::uint32_t>(text.size())).Text(text);
  const int level = s.level;
  if (level == 20 || level == 21) o.U8(0x03).U8(0x00);
  if (level >= 22) {
    o.U32(static_cast<std::uint32_t>(text.size())).Text(text);
    if (level >= 24) o.big = false;  // read as stored from here to the end of the global block
    o.U16(s.modellerVersion);
    if (level >= 24) o.U8(0x75).U8(0xC1);
    if (level >= 25) {
      if (level >= 27) o.Raw(Bytes(8, 0x0F));
      if (level >= 28) o.Raw(Bytes(10, 0x2D));
      o.U8(0x07);
    }
  }
  const std::uint32_t n = s.count >= 0 ? static_cast<std::uint32_t>(s.count) : static_cast<std::uint32_t>(s.records.size());
  Out count;
  count.Masked(n);
  if (level >= 25) o.U32(static_cast<std::uint32_t>(count.size() + 1));
  o.Raw(count.b);
  if (level >= 25) o.U8(0);
  if (level >= 14) {
    o.Masked(static_cast<std::uint32_t>(s.ids.size()));
    for (std::uint32_t id : s.ids) o.Masked(id);
    if (level >= 29) o.U8(0);
  }
  if (n != 0) {
    o.U16(23);
    if (level < 22) o.U8(0xE5).U8(0x0D).U8(0x06).U16(1);
    else o.U8(0xA8).U8(0x06).U8(0x7A);
    const Bytes area = RecordArea(s, o.big);
    Out global;
    global.big = o.big;
    global.Masked(0).Masked(120);
    if (level >= 19 && level <= 22) global.Masked(0).Masked(0).Masked(0).Masked(0);
    if (level == 22 || level >= 24) global.U8(16).U32(0x5A9F8DF6);
    else global.U32(0);
    for (double d : s.doubles) global.F64(d);
    o.U32(static_cast<std::uint32_t>(global.size())).U32(static_cast<std::uint32_t>(area.size()));
    o.Raw(area).Raw(global.b);
  }
  o.Raw(s.attributes);
  const std::uint32_t a = s.attributeEnd >= 0 ? static_cast<std::uint32_t>(s.attributeEnd)
                                              : static_cast<std::uint32_t>(o.size() - 5);
  Out patch;
  patch.big = big;
  patch.U32(a);
  std::copy(patch.b.begin(), patch.b.end(), o.b.begin() + 1);
  return o.b;
}

// A context for one test, freed (everything the parse put in it) at the end.
class Ctx {
public:
  Ctx() { V5FileInitContext(&c, 0); }
  ~Ctx() { V5FileFreeContext(&c); }
  Ctx(const Ctx&) = delete;
  Ctx& operator=(const Ctx&) = delete;
  int Parse(const Bytes& bytes) { return V5FileParseCgmStream(bytes.data(), bytes.size(), &c); }
  const CgmRecord& At(int i) const { return *c.Records[i]; }
  V5FileContext c;
};

}  // namespace test::cgm
