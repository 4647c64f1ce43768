// Builds V5 container files byte by byte for the file-layer tests: the block
// directory and its streams, and the bookkeeping streams of a document (storage
// records, "GesToler", "Format", "Indexe", "Data").
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/TestSupport.h"

namespace test::v5 {

// A context for one test, closed (everything it holds freed) at the end.
class Doc {
public:
  Doc() { V5FileInitContext(&c, 0); }
  ~Doc() { V5FileClose(&c); }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  V5FileContext c;
};

using test::Bytes;

inline void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v >> 8));
  b.push_back(static_cast<unsigned char>(v));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<unsigned char>(v >> (24 - 8 * k));
}

inline Bytes Text(const char* t) { return Bytes(t, t + std::strlen(t)); }

struct Block {
  std::uint32_t offset;  // from the magic
  std::int32_t length;
  std::uint32_t word4 = 0;
};
struct Entry {
  std::string name;  // one UTF-16 unit per byte
  std::int32_t size;
  std::vector<Block> blocks;
  std::uint32_t kindWord = 106;
  bool nameTerminated = true;
  std::uint32_t directoryId = 0;
  std::uint32_t tagKind = 2;
};

// Offset of the stream bytes from the magic in every built file.
inline constexpr std::size_t kPayloadStart = 64;

// Builds a container file: `prefix` bytes of other data, the magic, the header
// words, `payload` (the stream bytes, at 64 from the magic), the directory.
inline Bytes BuildFile(const std::vector<Entry>& entries, const Bytes& payload, std::size_t prefix = 0,
                       const char* directoryTag = "CATIA_V5 CB0001") {
  Bytes f(prefix, 0xEE);
  const char magic[8] = {'V', '5', '_', 'C', 'F', 'V', '2', 0};
  f.insert(f.end(), magic, magic + 8);
  f.resize(prefix + kPayloadStart, 0);
  f.insert(f.end(), payload.begin(), payload.end());
  const std::size_t d = f.size();
  f.insert(f.end(), directoryTag, directoryTag + 15);
  f.resize(f.size() + 12 + 8 + 29, 0);
  Put32(f, 4);                    // n
  f.resize(f.size() + 4 + 8, 0);  // n + 8 skipped bytes
  for (const Entry& e : entries) {
    Put32(f, e.tagKind);
    Put32(f, static_cast<std::uint32_t>(e.size));
    f.resize(f.size() + 4 + 24 + 36, 0);
    const std::size_t units = e.name.size() + (e.nameTerminated ? 1 : 0);
    Put32(f, static_cast<std::uint32_t>(units * 2));
    for (std::size_t i = 0; i < units; ++i) {
      f.push_back(0);
      f.push_back(i < e.name.size() ? static_cast<unsigned char>(e.name[i]) : 0);
    }
    Put32(f, e.kindWord);
    Put32(f, e.directoryId);
    f.push_back(0);
    f.push_back(0);
    Put32(f, 0);
    Put32(f, static_cast<std::uint32_t>(e.size));
    Put32(f, 0);
    f.resize(f.size() + 24 + 36, 0);
    for (const Block& b : e.blocks) {
      Put32(f, 1);
      Put32(f, b.offset);
      Put32(f, static_cast<std::uint32_t>(b.length));
      Put32(f, static_cast<std::uint32_t>(b.length));
      Put32(f, b.word4);
    }
    f.resize(f.size() + 8, 0);
  }
  const char end[8] = {'C', 'B', '_', '_', 'E', 'N', 'D', 0};
  f.insert(f.end(), end, end + 8);
  Set32(f, prefix + 8, static_cast<std::uint32_t>(d - prefix));
  Set32(f, prefix + 12, static_cast<std::uint32_t>(f.size() - d));
  return f;
}

// ---------------------------------------------------------------------------
// Documents as lists of named streams.

struct Stream {
  std::string name;         // one UTF-16 unit per byte; may begin with a control byte or 0xC3
  Bytes bytes = {};
  std::size_t blockSize = 0;  // 0: one block; else blocks of that many bytes (the last may be shorter)
  std::uint32_t kindWord = 106;
  std::uint32_t tagKind = 2;
  bool contiguous = false;  // true: the blocks follow each other, the filler only after the last
};

// Filler written after every block (after the last one of a contiguous
// stream), so that a reader that runs past a block's end reads bytes that
// belong to no stream.
inline constexpr std::size_t kBlockGap = 4;
inline constexpr unsigned char kGapByte = 0xEE;

// Where each stream's blocks went: absolute file offsets and lengths.
struct Layout {
  std::vector<std::vector<Block>> blocks;
};

// Lays the streams out in directory order, directory id = index + 2. A stream
// of size 0 gets one empty block when its kind word is 87 or more, none else.
inline Bytes BuildDocument(const std::vector<Stream>& streams, Layout* layout = nullptr) {
  Bytes payload;
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const Stream& s = streams[i];
    Entry e{s.name, static_cast<std::int32_t>(s.bytes.size()), {}, s.kindWord, true,
            static_cast<std::uint32_t>(i + 2), s.tagKind};
    if (s.bytes.empty()) {
      if (s.kindWord >= 87) e.blocks.push_back({static_cast<std::uint32_t>(kPayloadStart), 0});
    } else {
      const std::size_t step = s.blockSize == 0 ? s.bytes.size() : s.blockSize;
      for (std::size_t at = 0; at < s.bytes.size(); at += step) {
        const std::size_t n = std::min(step, s.bytes.size() - at);
        e.blocks.push_back({static_cast<std::uint32_t>(kPayloadStart + payload.size()), static_cast<std::int32_t>(n)});
        payload.insert(payload.end(), s.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       s.bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        if (!s.contiguous || at + n == s.bytes.size()) payload.insert(payload.end(), kBlockGap, kGapByte);
      }
    }
    entries.push_back(e);
  }
  if (layout != nullptr) {
    layout->blocks.clear();
    for (const Entry& e : entries) layout->blocks.push_back(e.blocks);
  }
  return BuildFile(entries, payload);
}

// ---------------------------------------------------------------------------
// Storage records: every number big-endian, names as big-endian UTF-16 units.

struct StorageItem {
  std::uint32_t directoryId;  // directory index + 2
  std::uint16_t kind;         // 1 storage record, 2 plain stream
  std::string name;           // one unit per byte
  bool terminated = false;    // a NUL unit after the name, counted in L
};

inline Bytes StorageRecord(std::uint32_t storageId, const std::vector<StorageItem>& items) {
  Bytes b;
  Put32(b, 0);  // total length, set below
  Put32(b, storageId);
  Put32(b, static_cast<std::uint32_t>(items.size()));
  for (const StorageItem& item : items) {
    const std::uint32_t l = static_cast<std::uint32_t>(2 * (item.name.size() + (item.terminated ? 1 : 0)));
    Put32(b, 14 + l);
    Put32(b, item.directoryId);
    Put16(b, item.kind);
    Put32(b, l);
    for (char c : item.name) Put16(b, static_cast<unsigned char>(c));
    if (item.terminated) Put16(b, 0);
  }
  Set32(b, 0, static_cast<std::uint32_t>(b.size()));
  return b;
}

// ---------------------------------------------------------------------------
// Numbers of the document's own data: in host order, or with their bytes reversed.

inline void SetOrdered(Bytes& b, std::size_t at, std::uint64_t value, int width, bool reversed) {
  unsigned char raw[8];
  if (width == 2) {
    const auto v = static_cast<std::uint16_t>(value);
    std::memcpy(raw, &v, 2);
  } else if (width == 4) {
    const auto v = static_cast<std::uint32_t>(value);
    std::memcpy(raw, &v, 4);
  } else {
    std::memcpy(raw, &value, 8);
  }
  if (reversed) std::reverse(raw, raw + width);
  if (b.size() < at + static_cast<std::size_t>(width)) b.resize(at + static_cast<std::size_t>(width), 0);
  std::memcpy(b.data() + at, raw, static_cast<std::size_t>(width));
}

// Header stream "GesToler": its fields in stream order, width 1 for bytes
// copied as they stand, 2, 4 for words, 8 for doubles.
struct HeaderField {
  int offset;
  int count;
  int width;
};
inline const std::vector<HeaderField>& HeaderLayout() {
  static const std::vector<HeaderField> fields = {
      {0, 7, 4},     {28, 6, 4},    {52, 1, 8},    {60, 8, 1},    {68, 2, 4},    {76, 2, 4},   {84, 8, 1},
      {92, 4, 4},    {108, 64, 4},  {364, 32, 4},  {492, 12, 1},  {504, 5, 4},   {524, 3, 4},  {536, 4, 4},
      {552, 3, 4},   {564, 10, 4},  {604, 2, 4},   {612, 2, 4},   {620, 12, 4},  {668, 9, 4},  {704, 2, 4},
      {712, 1, 4},   {716, 31, 4},  {840, 6, 4},   {864, 2, 2},   {868, 2, 4},   {876, 4, 4},  {892, 4, 1},
      {896, 1, 4},   {900, 12, 1},  {912, 1, 4},   {916, 1, 8},   {924, 9, 8},   {996, 32, 1}, {1028, 6, 8},
      {1076, 15, 8}, {1196, 8, 8},  {1260, 3, 4},  {1272, 9, 4},  {1308, 15, 8}, {1428, 8, 8}, {1492, 3, 4},
      {1504, 9, 4},
  };
  return fields;
}

inline constexpr std::size_t kHeaderFieldBytes = 1540;
inline constexpr std::uint32_t kHeaderMark = 1568;

// Reverses the bytes of every field of a host-order header stream in place.
inline void ReverseHeaderFields(Bytes& stream) {
  for (const HeaderField& f : HeaderLayout()) {
    if (f.width == 1) continue;
    for (int i = 0; i < f.count; ++i) {
      unsigned char* p = stream.data() + f.offset + i * f.width;
      std::reverse(p, p + f.width);
    }
  }
}

// 1540 bytes: word 0 = 1568, word 4 = 1 + indexUnits, every other byte a
// distinct-looking pattern; with `reversed` every field is byte-reversed.
inline Bytes HeaderStream(std::uint32_t indexUnits, bool reversed = false) {
  Bytes b(kHeaderFieldBytes);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 37 + 11);
  SetOrdered(b, 0, kHeaderMark, 4, false);
  SetOrdered(b, 16, indexUnits + 1, 4, false);
  if (reversed) ReverseHeaderFields(b);
  return b;
}

// "Format": six 32-bit little-endian words, the fifth the byte order
// (1 reversed, 2 host order).
inline Bytes FormatStream(std::uint32_t order) {
  Bytes b;
  const std::uint32_t words[6] = {0x11, 0x22, 0x33, 0x44, order, 0x66};
  for (std::uint32_t w : words)
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(w >> (8 * k)));
  return b;
}

// One "Indexe" record: a 40-byte head (five 16-bit words, 2 bytes, five 32-bit
// words, two 16-bit words, one 32-bit word) and the references.
// CATIA-saved files hold the record's number (0x01000000 + n) in the second
// 32-bit word and the position of its "Data" entry in the third.
struct IndexRecord {
  std::uint16_t length;        // in 8-byte units
  std::uint16_t kind;          // 46: a container
  std::uint32_t dataPosition;  // 1-based, in 8-byte units of "Data": the third 32-bit word
  std::vector<std::uint32_t> references = {};
  std::uint32_t secondWord = 0x01000001u;
};
inline constexpr std::size_t kIndexHeadBytes = 40;

// Units a record needs for its head and references.
inline std::uint16_t IndexUnits(std::size_t references) {
  return static_cast<std::uint16_t>((kIndexHeadBytes + 4 * references + 7) / 8);
}

// Writes each record at the sum of the lengths before it, in order: a record
// shorter than its head is overlapped by the next one, whose bytes win. The
// stream runs to the end of the last head, rounded up to 8 bytes. *units gets
// the sum of the lengths.
inline Bytes IndexStream(const std::vector<IndexRecord>& records, bool reversed, std::uint32_t* units = nullptr) {
  Bytes b;
  std::size_t at = 0;
  for (const IndexRecord& r : records) {
    if (b.size() < at + kIndexHeadBytes) b.resize(at + kIndexHeadBytes, 0);
    SetOrdered(b, at + 0, r.length, 2, reversed);
    SetOrdered(b, at + 2, 0, 2, reversed);
    SetOrdered(b, at + 4, r.kind, 2, reversed);
    SetOrdered(b, at + 6, 0, 2, reversed);
    SetOrdered(b, at + 8, 0, 2, reversed);
    b[at + 10] = 0xB1;
    b[at + 11] = 0xB2;
    SetOrdered(b, at + 12, 0x10101010, 4, reversed);
    SetOrdered(b, at + 16, r.secondWord, 4, reversed);
    SetOrdered(b, at + 20, r.dataPosition, 4, reversed);
    SetOrdered(b, at + 24, 0x30303030, 4, reversed);
    SetOrdered(b, at + 28, 0x40404040, 4, reversed);
    SetOrdered(b, at + 32, r.references.size(), 2, reversed);
    SetOrdered(b, at + 34, 0x5555, 2, reversed);
    SetOrdered(b, at + 36, 0x60606060, 4, reversed);
    for (std::size_t i = 0; i < r.references.size(); ++i)
      SetOrdered(b, at + kIndexHeadBytes + 4 * i, r.references[i], 4, reversed);
    at += 8u * r.length;
  }
  b.resize(std::max(b.size(), at), 0);
  b.resize((b.size() + 7) / 8 * 8, 0);
  if (units != nullptr) *units = static_cast<std::uint32_t>(at / 8);
  return b;
}

// Items of a "Data" entry; the data is padded with zeros to 8 bytes.
struct DataItem {
  std::uint16_t tag;  // 8321 name, 247 identifier, 16380 inline data
  Bytes data;
};
inline DataItem NameItem(const char* name) {
  Bytes b = Text(name);
  b.push_back(0);
  return {8321, b};
}
inline DataItem IdItem(const Bytes& identifier) { return {247, identifier}; }
inline DataItem InlineItem(const Bytes& data) { return {16380, data}; }

struct DataEntry {
  std::vector<DataItem> items = {};
};

// Entries one after another; positions[i] is entry i's 1-based position in
// 8-byte units, as an index record gives it.
inline Bytes DataStream(const std::vector<DataEntry>& entries, bool reversed,
                        std::vector<std::uint32_t>* positions = nullptr) {
  Bytes b;
  if (positions != nullptr) positions->clear();
  for (const DataEntry& e : entries) {
    const std::size_t at = b.size();
    if (positions != nullptr) positions->push_back(static_cast<std::uint32_t>(at / 8 + 1));
    SetOrdered(b, at + 0, 0x0A0A0A0A, 4, reversed);
    SetOrdered(b, at + 4, 0x0B0B0B0B, 4, reversed);
    SetOrdered(b, at + 8, 0x0C0C, 2, reversed);
    SetOrdered(b, at + 10, e.items.size(), 2, reversed);
    SetOrdered(b, at + 12, 0x0D0D0D0D, 4, reversed);
    for (const DataItem& item : e.items) {
      const std::size_t padded = (item.data.size() + 7) / 8 * 8;
      const std::size_t head = b.size();
      SetOrdered(b, head + 0, 0x0E0E, 2, reversed);
      SetOrdered(b, head + 2, item.tag, 2, reversed);
      SetOrdered(b, head + 4, 1 + padded / 8, 4, reversed);
      b.insert(b.end(), item.data.begin(), item.data.end());
      b.resize(head + 8 + padded, 0);
    }
  }
  return b;
}

// ---------------------------------------------------------------------------
// A whole document's bookkeeping.

// A 16-byte identifier from four words, big-endian.
inline Bytes Identifier(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  Bytes out;
  for (std::uint32_t w : {a, b, c, d}) Put32(out, w);
  return out;
}

struct Container {
  std::string name;
  Bytes identifier = {};                // 16 bytes
  Bytes inlineData = {};                // item 16380 when `hasInline`
  bool hasInline = false;
  std::vector<std::uint32_t> references = {};
  std::vector<DataItem> extraItems = {};  // items put before the usual ones
  bool withName = true;
  bool withIdentifier = true;
};

struct Bookkeeping {
  bool reversed = false;
  // "CATIA1" entries; an empty list writes no "CATIA1" stream.
  std::vector<StorageItem> catia1 = {{2, 2, "\x03" "CATPropertySets"}};
};

// "CATIA1", "GesToler", "Indexe" and "Data" for a document of these containers.
// The index starts with one record of kind 12 (not a container), so container
// k is index record k + 1.
inline std::vector<Stream> BookkeepingStreams(const std::vector<Container>& containers,
                                              const Bookkeeping& options = {}) {
  std::vector<DataEntry> entries(1);
  for (const Container& c : containers) {
    DataEntry e;
    e.items = c.extraItems;
    if (c.withName) e.items.push_back(NameItem(c.name.c_str()));
    if (c.withIdentifier) e.items.push_back(IdItem(c.identifier));
    if (c.hasInline) e.items.push_back(InlineItem(c.inlineData));
    entries.push_back(e);
  }
  std::vector<std::uint32_t> positions;
  const Bytes data = DataStream(entries, options.reversed, &positions);
  std::vector<IndexRecord> records = {{IndexUnits(0), 12, positions[0], {}}};
  for (std::size_t k = 0; k < containers.size(); ++k)
    records.push_back({IndexUnits(containers[k].references.size()), 46, positions[k + 1], containers[k].references});
  std::uint32_t units = 0;
  const Bytes index = IndexStream(records, options.reversed, &units);
  std::vector<Stream> streams;
  if (!options.catia1.empty()) streams.push_back({"CATIA1", StorageRecord(1, options.catia1)});
  streams.push_back({"GesToler", HeaderStream(units, options.reversed)});
  streams.push_back({"Indexe", index});
  streams.push_back({"Data", data});
  return streams;
}

inline std::vector<Stream> Join(std::vector<Stream> a, const std::vector<Stream>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace test::v5
