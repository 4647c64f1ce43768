#include "reader/file/V5FileContainers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileHandles.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileFormatId.h"
#include "reader/file/V5FileValues.h"

namespace {

using Buffer = catv5::reader::MallocBuffer;
using catv5::reader::FreeDeleter;

// The "GesToler" fields after the first 28 bytes: a count of values of one width.
struct HeaderGroup {
  int count;
  int width;  // 1 bytes copied, 2 16-bit words, 4 32-bit words, 8 doubles
};
constexpr HeaderGroup kHeaderGroups[] = {
    {6, 4},  {1, 8},  {8, 1},  {2, 4},  {2, 4},  {8, 1},  {4, 4},  {64, 4}, {32, 4}, {12, 1}, {5, 4},
    {3, 4},  {4, 4},  {3, 4},  {10, 4}, {2, 4},  {2, 4},  {12, 4}, {9, 4},  {2, 4},  {1, 4},  {31, 4},
    {6, 4},  {2, 2},  {2, 4},  {4, 4},  {4, 1},  {1, 4},  {12, 1}, {1, 4},  {1, 8},  {9, 8},  {32, 1},
    {6, 8},  {15, 8}, {8, 8},  {3, 4},  {9, 4},  {15, 8}, {8, 8},  {3, 4},  {9, 4},
};
constexpr int HeaderGroupBytes() {
  int n = 28;
  for (const HeaderGroup& g : kHeaderGroups) n += g.count * g.width;
  return n;
}
static_assert(HeaderGroupBytes() == kV5HeaderStreamFields, "header field table out of step with its size");

bool NameMatches(std::string_view name, const char* wanted, bool fromSecond) {
  if (fromSecond) return !name.empty() && name.substr(1) == wanted;
  return name == wanted;
}

std::int32_t StreamSize(const V5FileContext* c, int index) {
  return c->StreamEntries != nullptr ? c->StreamEntries[index].Size : 0;
}

// Reads a directory stream with the file already open.
int ReadStream(const V5FileLease& f, int index, Buffer& out, const V5FileContext* c) {
  unsigned char* data = nullptr;
  const int n = V5FileReadStreamData(f, index, &data, c);
  out.reset(data);
  return n;
}

// The same without a copy where the lease holds the file's bytes: *bytes
// points there, or into out.
int ViewStream(const V5FileLease& f, int index, const unsigned char** bytes, Buffer& out, const V5FileContext* c) {
  unsigned char* owned = nullptr;
  const int n = V5FileStreamBytes(f, index, bytes, &owned, c);
  out.reset(owned);
  return n;
}

std::uint32_t Reverse32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Numbers of a stream in the context's byte order, read at positions the
// caller has checked.
struct OrderedReads {
  const unsigned char* stream;
  bool swap;
  std::uint16_t U16(std::size_t at) const {
    std::uint16_t v;
    std::memcpy(&v, stream + at, 2);
    return swap ? static_cast<std::uint16_t>((v >> 8) | (v << 8)) : v;
  }
  std::uint32_t U32(std::size_t at) const {
    std::uint32_t v;
    std::memcpy(&v, stream + at, 4);
    return swap ? Reverse32(v) : v;
  }
};

// Big-endian reader of storage records.
class BigEndian {
public:
  BigEndian(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Left() const { return size_ - at_; }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    const unsigned char* p = data_ + at_;
    v = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    at_ += 4;
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (Left() < 2) return false;
    v = static_cast<std::uint16_t>((data_[at_] << 8) | data_[at_ + 1]);
    at_ += 2;
    return true;
  }
  const unsigned char* Take(std::size_t n) {
    if (n > Left()) return nullptr;
    const unsigned char* p = data_ + at_;
    at_ += n;
    return p;
  }

private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

void V5FilePrintOpenFailed() {
  std::fputs(kV5FileOpenFailed, stdout);
  std::fflush(stdout);
}

int V5FileFindEntry(const V5FileContext* context, const char* name, bool fromSecond) {
  if (context == nullptr || name == nullptr || context->DirEntries == nullptr) return -1;
  std::string scratch;
  for (int i = 0; i < context->DirEntryCount; ++i)
    if (NameMatches(V5FileEntryName(context->DirEntries[i], scratch), name, fromSecond)) return i;
  return -1;
}

char* V5FileStorageEntryName(const V5FileStorageEntry& entry, std::size_t maxBytes) {
  const std::size_t bytes = std::min<std::size_t>(entry.NameLength, maxBytes);
  const std::size_t units = bytes / 2;
  auto* t = static_cast<char*>(std::malloc(units + 1));
  if (t == nullptr) return nullptr;
  std::size_t n = 0;
  for (; n < units && entry.Name != nullptr; ++n) {
    const unsigned unit = (unsigned{entry.Name[2 * n]} << 8) | entry.Name[2 * n + 1];
    if (unit == 0) break;
    t[n] = static_cast<char>(unit & 0xFF);
  }
  t[n] = 0;
  return t;
}

int V5FileParseStorageRecord(const unsigned char* stream, std::size_t length, V5FileStorageTable* table,
                             const V5FileContext*) {
  if (table == nullptr || (stream == nullptr && length != 0)) return -1;
  *table = V5FileStorageTable{};
  BigEndian r(stream, length);
  std::uint32_t total = 0, id = 0, count = 0;
  if (!r.U32(total) || !r.U32(id) || !r.U32(count)) return -1;
  // Each entry takes at least 14 bytes: a count the bytes cannot hold is refused
  // before anything is allocated.
  if (count > r.Left() / 14) return -1;
  V5FileStorageTable t;
  t.TotalLength = total;
  t.StorageId = id;
  if (count != 0) {
    t.Entries = static_cast<V5FileStorageEntry*>(std::calloc(count, sizeof(V5FileStorageEntry)));
    if (t.Entries == nullptr) return -1;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    V5FileStorageEntry& e = t.Entries[i];
    const unsigned char* name = nullptr;
    bool ok = r.U32(e.Length) && r.U32(e.DirectoryId) && r.U16(e.Kind) && r.U32(e.NameLength);
    if (ok) ok = (name = r.Take(e.NameLength)) != nullptr;
    if (ok) {
      e.Name = static_cast<unsigned char*>(std::malloc(std::size_t{e.NameLength} + 2));
      ok = e.Name != nullptr;
    }
    if (!ok) {
      t.EntryCount = static_cast<std::int32_t>(i);
      V5FileFreeStorageRecord(&t);
      return -1;
    }
    if (e.NameLength != 0) std::memcpy(e.Name, name, e.NameLength);
    e.Name[e.NameLength] = 0;
    e.Name[e.NameLength + 1] = 0;
  }
  t.EntryCount = static_cast<std::int32_t>(count);
  *table = t;
  return 0;
}

int V5FileFreeStorageRecord(V5FileStorageTable* table) {
  if (table == nullptr) return 0;
  for (int i = 0; i < table->EntryCount; ++i) std::free(table->Entries[i].Name);
  std::free(table->Entries);
  *table = V5FileStorageTable{};
  return 0;
}

namespace {

// Walks a storage record as V5FileParseStorageRecord reads it, without a
// table: each entry's directory id and name bytes go to `each`. False when the
// record is malformed (every entry is checked, whatever `each` found).
template <typename Each>
bool WalkStorageRecord(const unsigned char* stream, std::size_t length, std::uint32_t* entries, Each&& each) {
  BigEndian r(stream, length);
  std::uint32_t total = 0, storage = 0, count = 0;
  if (!r.U32(total) || !r.U32(storage) || !r.U32(count)) return false;
  if (count > r.Left() / 14) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t entryLength = 0, directoryId = 0, nameLength = 0;
    std::uint16_t kind = 0;
    if (!r.U32(entryLength) || !r.U32(directoryId) || !r.U16(kind) || !r.U32(nameLength)) return false;
    const unsigned char* name = r.Take(nameLength);
    if (name == nullptr) return false;
    each(directoryId, name, nameLength);
  }
  *entries = count;
  return true;
}

// Whether a storage entry's name (at most maxBytes name bytes), narrowed,
// reads "Cont_" + id: those units' low bytes, then the end of the name or a
// unit whose low byte is 0. id holds no NUL byte.
bool StorageNameIs(const unsigned char* name, std::uint32_t nameLength, std::size_t maxBytes, std::string_view id) {
  const std::size_t units = std::min<std::size_t>(nameLength, maxBytes) / 2;
  const std::size_t n = 5 + id.size();
  if (units < n || (units > n && name[2 * n + 1] != 0)) return false;
  for (std::size_t k = 0; k < 5; ++k)
    if (name[2 * k + 1] != static_cast<unsigned char>("Cont_"[k])) return false;
  for (std::size_t k = 0; k < id.size(); ++k)
    if (name[2 * (5 + k) + 1] != static_cast<unsigned char>(id[k])) return false;
  return true;
}

// Whether a storage entry's name, narrowed, reads "CATPropertySets" after a
// first character of any non-zero low byte: sixteen such units, then the end
// of the name or a unit whose low byte is 0.
bool PropertySetsName(const unsigned char* name, std::uint32_t nameLength) {
  constexpr std::string_view kName = "CATPropertySets";
  constexpr std::size_t n = 1 + kName.size();
  const std::size_t units = nameLength / 2;
  if (units < n || (units > n && name[2 * n + 1] != 0) || name[1] == 0) return false;
  for (std::size_t k = 0; k < kName.size(); ++k)
    if (name[2 * (1 + k) + 1] != static_cast<unsigned char>(kName[k])) return false;
  return true;
}

// The entry of a storage record whose name is "Cont_" + id, found while the
// whole record is checked: false when the record is malformed. When an entry
// has that name, *found is set and the name is written into slot (room for
// "Cont_", id and a NUL).
bool FindStorageName(const unsigned char* stream, std::size_t length, std::string_view id, char* slot, bool* found) {
  *found = false;
  std::uint32_t count = 0;
  const bool sound = WalkStorageRecord(stream, length, &count, [&](std::uint32_t, const unsigned char* name,
                                                                   std::uint32_t nameLength) {
    if (!*found && StorageNameIs(name, nameLength, 512, id)) *found = true;
  });
  if (!sound || !*found) return sound;
  // The name matched "Cont_" + id byte for byte.
  std::memcpy(slot, "Cont_", 5);
  std::memcpy(slot + 5, id.data(), id.size());
  slot[5 + id.size()] = 0;
  return true;
}

}  // namespace

int V5FileReadCatia1Table(V5FileContext* context) {
  if (context == nullptr) return -1;
  const int index = V5FileFindEntry(context, "CATIA1", false);
  if (index < 0 || StreamSize(context, index) < 1) return -2;
  Buffer data;
  const unsigned char* bytes = nullptr;
  const V5FileLease f(context);
  if (!f) return -1;
  const int n = ViewStream(f, index, &bytes, data, context);
  if (n < 1) return -1;
  // The last entry named "?CATPropertySets" (any first character) gives the property stream.
  std::uint32_t entries = 0;
  std::int32_t property = context->PropertyStream;
  if (!WalkStorageRecord(bytes, static_cast<std::size_t>(n), &entries,
                         [&](std::uint32_t directoryId, const unsigned char* name, std::uint32_t nameLength) {
                           if (PropertySetsName(name, nameLength))
                             property = static_cast<std::int32_t>(directoryId - 2);
                         }))
    return -1;
  context->PropertyStream = property;
  return entries == 0 ? -2 : 0;
}

int V5FileCheckPreview(V5FileContext* context) {
  if (context == nullptr) return -1;
  const V5FileLease f(context);
  if (!f) {
    V5FilePrintOpenFailed();
    return -1;
  }
  // Bytes held whole are at hand without a read: nothing is left to do.
  if (f.WholeBytes() != nullptr) return 0;
  // Streams of a well-formed file do not overlap, so their sizes add up to at
  // most the file size; reading stops there for a file whose blocks repeat.
  std::int64_t budget = f.Size();
  std::string scratch;
  for (int i = 0; i < context->DirEntryCount; ++i) {
    if (StreamSize(context, i) < 1) continue;
    if (V5FileEntryName(context->DirEntries[i], scratch).find("CATPreview") == std::string_view::npos) continue;
    budget -= StreamSize(context, i);
    if (budget < 0) break;
    Buffer discarded;
    const unsigned char* bytes = nullptr;
    ViewStream(f, i, &bytes, discarded, context);
  }
  return 0;
}

int V5FileReadPreviewImage(unsigned char** image, V5FileContext* context) {
  if (image == nullptr) return 0;
  *image = nullptr;
  if (context == nullptr || context->PreviewStream < 0 || context->PreviewStream >= context->DirEntryCount) return 0;
  const V5FileLease f(context);
  if (!f) {
    V5FilePrintOpenFailed();
    return 0;
  }
  Buffer data;
  const int n = ReadStream(f, context->PreviewStream, data, context);
  if (n < 0) return -1;
  if (n <= 4) return n - 4;
  auto* copy = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n - 4)));
  if (copy == nullptr) return 0;
  std::memcpy(copy, data.get() + 4, static_cast<std::size_t>(n - 4));
  *image = copy;
  return n - 4;
}

int V5FileReadFormatOrder(int index, V5FileContext* context) {
  if (context == nullptr || index < 0 || index >= context->DirEntryCount) return -1;
  const V5FileLease f(context);
  if (!f) return -1;
  // Only the six words are needed: the rest of the stream is not read.
  unsigned char* prefix = nullptr;
  const int n = V5FileReadStreamPrefixData(f, index, 24, &prefix, context);
  Buffer data(prefix);
  if (n < 24) return -1;
  std::int32_t words[6];
  if (V5FileReadInt32s(data.get(), 6, words, kV5OrderStored, static_cast<std::size_t>(n), context) < 0) return -1;
  return words[4];
}

int V5FileLocateStreams(V5FileContext* context) {
  if (context == nullptr) return -1;
  std::string scratch;
  for (int i = 0; i < context->DirEntryCount; ++i) {
    const std::string_view name = V5FileEntryName(context->DirEntries[i], scratch);
    // Told apart by length first: the five names have four lengths.
    switch (name.size()) {
      case 8:
        if (name == "GesToler") context->HeaderStream = i;
        break;
      case 6:
        if (name == "Indexe") {
          context->IndexStream = i;
        } else if (name == "Format") {
          const int order = V5FileReadFormatOrder(i, context);
          if (order == 1) context->FormatWord = 1;
          if (order == 2) context->FormatWord = 0;
        }
        break;
      case 4:
        if (name == "Data") context->DataStream = i;
        break;
      case 11:
        if (NameMatches(name, "CATPreview", true) && StreamSize(context, i) > 0) context->PreviewStream = i;
        break;
      default:
        break;
    }
  }
  if (context->HeaderStream < 0 || context->IndexStream < 0 || context->DataStream < 0) return -1;
  return 0;
}

int V5FileDecodeHeader(const unsigned char* stream, int available, V5FileHeader* header,
                       const V5FileContext* context) {
  if (stream == nullptr || header == nullptr || available < kV5HeaderStreamFields) return -1;
  std::memset(header, 0, sizeof *header);
  // The fields keep their stream order and widths: one copy, then each value
  // of two bytes or more reversed in place when the context's order says so.
  std::memcpy(header->Words, stream, sizeof header->Words);
  std::memcpy(header->Fields, stream + 28, sizeof header->Fields);
  if (context == nullptr || context->SwapBytes == 0) return 0;
  for (std::int32_t& w : header->Words) w = static_cast<std::int32_t>(Reverse32(static_cast<std::uint32_t>(w)));
  unsigned char* at = header->Fields;
  for (const HeaderGroup& g : kHeaderGroups) {
    if (g.width > 1)
      for (int i = 0; i < g.count; ++i, at += g.width) std::reverse(at, at + g.width);
    else
      at += g.count;
  }
  return 0;
}

int V5FileFreeIndexTable(V5FileIndexRecord* records, V5FileContext* context) {
  // The references lie in the table's block: they go with it.
  (void)records;
  (void)context;
  return 0;
}

int V5FileFreeDataTable(V5FileDataEntry* entries, V5FileContext* context) {
  // The items and their data lie in the table's block: they go with it.
  (void)entries;
  (void)context;
  return 0;
}

int V5FileParseIndexStream(const unsigned char* stream, int length, V5FileIndexRecord** records,
                           V5FileContext* context) {
  if (records == nullptr || context == nullptr || context->HeaderData == nullptr || length < 0 ||
      (stream == nullptr && length != 0))
    return -1;
  *records = nullptr;
  context->PropertyEntryCount = 0;
  const std::int64_t units = std::int64_t{context->HeaderData->Words[4]} - 1;
  if (units < 1) return 0;
  const auto size = static_cast<std::size_t>(length);
  // Numbers in the context's order, read at positions checked first.
  const OrderedReads read{stream, context->SwapBytes != 0};
  // First pass: the records are counted. Every record is at least one unit
  // long, so the walk ends after at most `units` steps, and each record starts
  // inside the stream.
  std::size_t count = 0;
  for (std::int64_t p = 0; p < units;) {
    const std::uint64_t at = static_cast<std::uint64_t>(p) * 8;
    if (at > size || size - at < 2) return -1;
    const std::uint16_t recordUnits = read.U16(static_cast<std::size_t>(at));
    if (recordUnits < 1) return -1;
    ++count;
    p += recordUnits;
  }
  // Second pass: the 40 bytes of fields of each record, within the stream,
  // each record starting where the length read first puts it. Records shorter
  // than their fields overlap the next; the references of all records together
  // are bounded by the stream's words, so overlapping counts cannot multiply
  // the stream into a far larger table. They go into the table's own block,
  // after the records, so that the table is one allocation.
  constexpr std::size_t kFieldBytes = 40;
  const std::size_t recordBytes = count * sizeof(V5FileIndexRecord);
  // Every field of a record is set below (References when it has some).
  auto* table = static_cast<V5FileIndexRecord*>(std::malloc(recordBytes));
  if (table == nullptr) return -1;
  std::uint64_t referenceWords = 0;
  std::int64_t start = 0;
  for (std::size_t k = 0; k < count; ++k) {
    V5FileIndexRecord& rec = table[k];
    rec.References = nullptr;
    rec.Start = start;
    const auto at = static_cast<std::size_t>(start) * 8;
    bool ok = size - at >= kFieldBytes;
    if (ok) {
      for (int i = 0; i < 5; ++i) rec.Words[i] = read.U16(at + 2 * static_cast<std::size_t>(i));
      rec.Bytes[0] = stream[at + 10];
      rec.Bytes[1] = stream[at + 11];
      for (int i = 0; i < 5; ++i) rec.Longs[i] = read.U32(at + 12 + 4 * static_cast<std::size_t>(i));
      rec.Shorts[0] = read.U16(at + 32);
      rec.Shorts[1] = read.U16(at + 34);
      rec.Word = read.U32(at + 36);
    }
    if (ok && rec.Shorts[0] != 0) {
      referenceWords += rec.Shorts[0];
      if (std::size_t{rec.Shorts[0]} > (size - at - kFieldBytes) / 4 || referenceWords > size / 4) ok = false;
    }
    if (!ok) {
      std::free(table);
      return -1;
    }
    // Words[0] is the length the first pass read at the same place.
    start += rec.Words[0];
  }
  if (referenceWords != 0) {
    static_assert(sizeof(V5FileIndexRecord) % alignof(std::uint32_t) == 0, "references must stay aligned");
    auto* grown = static_cast<V5FileIndexRecord*>(
        std::realloc(table, recordBytes + static_cast<std::size_t>(referenceWords) * sizeof(std::uint32_t)));
    if (grown == nullptr) {
      std::free(table);
      return -1;
    }
    table = grown;
    auto* next = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(table) + recordBytes);
    for (std::size_t k = 0; k < count; ++k) {
      V5FileIndexRecord& rec = table[k];
      if (rec.Shorts[0] == 0) continue;
      // The references follow the record's fields; checked above.
      const std::size_t at = static_cast<std::size_t>(rec.Start) * 8 + kFieldBytes;
      rec.References = next;
      for (std::size_t i = 0; i < rec.Shorts[0]; ++i) rec.References[i] = read.U32(at + 4 * i);
      next += rec.Shorts[0];
    }
  }
  *records = table;
  context->PropertyEntryCount = static_cast<std::int32_t>(count);
  return 0;
}

int V5FileParseDataStream(const unsigned char* stream, int length, V5FileDataEntry** entries,
                          V5FileContext* context) {
  if (entries == nullptr || context == nullptr || length < 0 || (stream == nullptr && length != 0)) return -1;
  *entries = nullptr;
  const int count = context->PropertyEntryCount;
  if (count < 1) return 0;
  if (context->IndexData == nullptr) return -1;
  const auto size = static_cast<std::size_t>(length);
  // Numbers in the context's order, read at positions the walks have checked.
  const OrderedReads read{stream, context->SwapBytes != 0};
  // A first walk checks every entry and its items' heads and counts what they
  // take; the second fills the table, the items and their data (each with one
  // NUL, in whole 8-byte units) into one block. Entries of a well-formed stream
  // do not overlap: the item data of all records together never exceed the stream.
  static_assert(sizeof(V5FileDataEntry) % 8 == 0 && sizeof(V5FileDataItem) % 8 == 0,
                "item data must stay 8-byte aligned");
  const auto entryAt = [&](int k) {
    return (std::int64_t{context->IndexData[k].Longs[kV5IndexDataPositionWord]} - 1) * 8;
  };
  std::uint64_t itemBytes = 0, itemCount = 0, dataBytes = 0;
  for (int k = 0; k < count; ++k) {
    // Position in 64 bits: 0 (or a wrapped value) cannot turn into a valid offset.
    const std::int64_t offset = entryAt(k);
    if (offset < 0 || offset > std::int64_t{0xFFFFFFFF} || static_cast<std::uint64_t>(offset) > size) return -1;
    // The entry's head: two words, two shorts, a word.
    const auto at0 = static_cast<std::size_t>(offset);
    if (size - at0 < 16) return -1;
    const std::uint16_t items = read.U16(at0 + 10);
    // Each item takes at least its 8-byte head: a count the bytes cannot hold is refused.
    if (std::size_t{items} > (size - at0 - 16) / 8) return -1;
    const std::size_t base = at0 + 16;
    std::uint64_t q = 0;
    for (int i = 0; i < items; ++i) {
      const std::uint64_t at = base + q * 8;
      if (at > size || size - at < 8) return -1;
      const std::uint32_t itemSize = read.U32(static_cast<std::size_t>(at) + 4);
      // The size counts the head itself: 0 would be a negative data length.
      if (itemSize < 1 || std::uint64_t{itemSize} * 8 - 8 > size - at - 8) return -1;
      itemBytes += (itemSize - 1) * std::uint64_t{8};
      if (itemBytes > size) return -1;
      dataBytes += (itemSize - 1) * std::uint64_t{8} + 8;
      q += itemSize;
    }
    itemCount += items;
  }
  const std::uint64_t tableBytes = static_cast<std::uint64_t>(count) * sizeof(V5FileDataEntry);
  const std::uint64_t itemsBytes = std::uint64_t{itemCount} * sizeof(V5FileDataItem);
  const std::uint64_t blockBytes = tableBytes + itemsBytes + dataBytes;
  if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t)) {
    if (blockBytes > std::numeric_limits<std::size_t>::max()) return -1;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(blockBytes)));
  if (block == nullptr) return -1;
  auto* table = reinterpret_cast<V5FileDataEntry*>(block);
  auto* items = reinterpret_cast<V5FileDataItem*>(block + static_cast<std::size_t>(tableBytes));
  unsigned char* next = block + static_cast<std::size_t>(tableBytes + itemsBytes);
  // Checked by the first walk: these reads stay inside the stream.
  for (int k = 0; k < count; ++k) {
    V5FileDataEntry& e = table[k];
    const auto at0 = static_cast<std::size_t>(entryAt(k));
    e.Words[0] = read.U32(at0);
    e.Words[1] = read.U32(at0 + 4);
    e.Shorts[0] = read.U16(at0 + 8);
    const std::uint16_t count16 = read.U16(at0 + 10);
    e.Word = read.U32(at0 + 12);
    e.Shorts[1] = 0;
    e.Items = nullptr;
    if (count16 == 0) continue;
    e.Items = items;
    e.Shorts[1] = count16;
    items += count16;
    std::size_t at = at0 + 16;
    for (int i = 0; i < count16; ++i) {
      V5FileDataItem& item = e.Items[i];
      item.Word = read.U16(at);
      item.Tag = read.U16(at + 2);
      item.Size = read.U32(at + 4);
      item.Length = (item.Size - 1) * 8;
      item.Data = next;
      if (item.Length != 0) std::memcpy(item.Data, stream + at + 8, item.Length);
      item.Data[item.Length] = 0;
      next += std::size_t{item.Length} + 8;
      at += std::size_t{item.Size} * 8;
    }
  }
  *entries = table;
  return 0;
}

int V5FileReadHeaderStreams(V5FileContext* context) {
  if (context == nullptr || context->HeaderStream < 0 || context->IndexStream < 0 || context->DataStream < 0 ||
      context->HeaderStream >= context->DirEntryCount || context->IndexStream >= context->DirEntryCount ||
      context->DataStream >= context->DirEntryCount)
    return -1;
  const V5FileLease f(context);
  if (!f) return kV5FileInvalid;
  Buffer header;
  const unsigned char* headerBytes = nullptr;
  const int headerSize = ViewStream(f, context->HeaderStream, &headerBytes, header, context);
  if (headerSize < 1) return -1;
  if (headerSize < kV5HeaderStreamSize) {
    auto* padded = static_cast<unsigned char*>(std::calloc(kV5HeaderStreamSize, 1));
    if (padded == nullptr) return -1;
    std::memcpy(padded, headerBytes, static_cast<std::size_t>(headerSize));
    header.reset(padded);
    headerBytes = padded;
  }
  if (context->FormatWord == 0xFFFF) {
    std::int32_t first = 0;
    V5FileReadInt32s(headerBytes, 1, &first, kV5OrderStored, 4, context);
    context->FormatWord = first == kV5HeaderStreamSize ? 0 : 1;
    context->SwapBytes = context->FormatWord;
  } else {
    context->SwapBytes = context->FormatWord;
  }
  // The decoder clears the header before it fills it.
  auto* decoded = static_cast<V5FileHeader*>(std::malloc(sizeof(V5FileHeader)));
  if (decoded == nullptr) return -1;
  if (V5FileDecodeHeader(headerBytes, kV5HeaderStreamSize, decoded, context) != 0)
    std::memset(decoded, 0, sizeof *decoded);
  std::free(context->HeaderData);
  context->HeaderData = decoded;

  Buffer index;
  const unsigned char* indexBytes = nullptr;
  const int indexSize = ViewStream(f, context->IndexStream, &indexBytes, index, context);
  if (indexSize < 0) return -1;
  // Tables of an earlier open go first, while the count still sizes them.
  V5FileFreeDataTable(context->DataData, context);
  std::free(context->DataData);
  context->DataData = nullptr;
  V5FileFreeIndexTable(context->IndexData, context);
  std::free(context->IndexData);
  context->IndexData = nullptr;
  if (V5FileParseIndexStream(indexBytes, indexSize, &context->IndexData, context) != 0) return -1;

  Buffer data;
  const unsigned char* dataBytes = nullptr;
  const int dataSize = ViewStream(f, context->DataStream, &dataBytes, data, context);
  if (dataSize < 0) return -1;
  V5FileFreeDataTable(context->DataData, context);
  std::free(context->DataData);
  context->DataData = nullptr;
  if (V5FileParseDataStream(dataBytes, dataSize, &context->DataData, context) != 0) return -1;
  return 0;
}

int V5FileGetRecordItem(int record, int tag, int* length, unsigned char** copy, const V5FileContext* context) {
  if (length != nullptr) *length = 0;
  if (copy != nullptr) *copy = nullptr;
  if (length == nullptr || copy == nullptr || context == nullptr || context->DataData == nullptr || record < 0 ||
      record >= context->PropertyEntryCount)
    return kV5FileInvalid;
  const V5FileDataEntry& e = context->DataData[record];
  if (e.Items == nullptr) return kV5FileInvalid;
  for (int i = 0; i < e.Shorts[1]; ++i) {
    const V5FileDataItem& item = e.Items[i];
    if (item.Tag != tag) continue;
    auto* c = static_cast<unsigned char*>(std::malloc(std::size_t{item.Length} + 1));
    if (c == nullptr) return -1;
    std::memcpy(c, item.Data, item.Length);
    c[item.Length] = 0;
    *copy = c;
    *length = static_cast<int>(item.Length);
    return 0;
  }
  return kV5FileInvalid;
}

void V5FileFreeContainerTable(V5FileContext* context) {
  if (context == nullptr || context->Containers == nullptr) return;
  // The containers' texts lie in the table's block.
  std::free(context->Containers);
  context->Containers = nullptr;
  context->ContainerCount = 0;
}

namespace {

// The first name, identifier and inline-data items of a data entry, as
// V5FileGetRecordItem finds each, in one walk; null where there is none.
struct ContainerItems {
  const V5FileDataItem* name = nullptr;
  const V5FileDataItem* id = nullptr;
  const V5FileDataItem* inlineData = nullptr;
};
ContainerItems ItemsOf(int record, const V5FileContext* c) {
  ContainerItems out;
  if (c->DataData == nullptr || record < 0 || record >= c->PropertyEntryCount) return out;
  const V5FileDataEntry& e = c->DataData[record];
  for (int i = 0; e.Items != nullptr && i < e.Shorts[1]; ++i) {
    const V5FileDataItem* item = &e.Items[i];
    const V5FileDataItem** slot = item->Tag == kV5ItemName         ? &out.name
                                  : item->Tag == kV5ItemIdentifier ? &out.id
                                  : item->Tag == kV5ItemInlineData ? &out.inlineData
                                                                   : nullptr;
    if (slot != nullptr && *slot == nullptr) *slot = item;
  }
  return out;
}

// Texts of a container in the table's block: its identifier text, the room for
// its storage name ("Cont_" and the identifier text), its name and its inline
// data, each with its NUL and on a 16-byte boundary.
constexpr std::size_t kTextAlign = 16;
constexpr std::size_t kStorageNameBytes = 5 + kV5FormatIdBytes;
constexpr std::size_t AlignText(std::size_t n) { return (n + kTextAlign - 1) / kTextAlign * kTextAlign; }
std::size_t ContainerTextBytes(const V5FileDataItem* name, const V5FileDataItem* inlineData) {
  std::size_t n = AlignText(kV5FormatIdBytes + kStorageNameBytes);
  if (name != nullptr) n += AlignText(std::size_t{name->Length} + 1);
  if (inlineData != nullptr) n += AlignText(std::size_t{inlineData->Length} + 1);
  return n;
}

}  // namespace

int V5FileLoadContainerTable(V5FileContext* context) {
  if (context == nullptr) return -1;
  V5FileFreeContainerTable(context);
  if (context->IndexData == nullptr) return context->PropertyEntryCount == 0 ? 0 : -1;
  // One block for the table and the texts of its containers, sized by a first
  // walk (the items lie in the data stream, so it is bounded by its bytes).
  int kind46 = 0;
  std::size_t textBytes = 0;
  for (int k = 0; k < context->PropertyEntryCount; ++k) {
    if (context->IndexData[k].Words[2] != kV5ContainerRecordKind) continue;
    ++kind46;
    const ContainerItems items = ItemsOf(k, context);
    textBytes += ContainerTextBytes(items.name, items.inlineData);
  }
  if (kind46 == 0) return 0;
  const std::size_t tableBytes = AlignText(static_cast<std::size_t>(kind46) * sizeof(V5FileContainerEntry));
  auto* block = static_cast<unsigned char*>(std::malloc(tableBytes + textBytes));
  if (block == nullptr) return -1;
  std::memset(block, 0, tableBytes);
  auto* table = reinterpret_cast<V5FileContainerEntry*>(block);
  unsigned char* text = block + tableBytes;
  context->Containers = table;
  for (int k = 0; k < context->PropertyEntryCount; ++k) {
    if (context->IndexData[k].Words[2] != kV5ContainerRecordKind) continue;
    const ContainerItems items = ItemsOf(k, context);
    const V5FileDataItem* name = items.name;
    if (name == nullptr) return -1;
    // The identifier is only formatted: read where it lies. One shorter than
    // 16 bytes names no stream: the record is malformed.
    const V5FileDataItem* id = items.id;
    if (id == nullptr || id->Length < 16) return -1;
    const V5FileDataItem* inlineData = items.inlineData;
    V5FileContainerEntry& e = table[context->ContainerCount];
    e.IdText = reinterpret_cast<char*>(text);
    V5FileFormatIdInto(id->Data, e.IdText);
    text += AlignText(kV5FormatIdBytes + kStorageNameBytes);
    e.Name = reinterpret_cast<char*>(text);
    std::memcpy(text, name->Data, name->Length);
    text[name->Length] = 0;
    text += AlignText(std::size_t{name->Length} + 1);
    if (inlineData != nullptr) {
      e.InlineData = text;
      std::memcpy(text, inlineData->Data, inlineData->Length);
      text[inlineData->Length] = 0;
      e.InlineLength = static_cast<std::int32_t>(inlineData->Length);
      text += AlignText(std::size_t{inlineData->Length} + 1);
    }
    e.IdStream = kV5FileInvalid;
    e.DataStream = kV5FileInvalid;
    e.Record = k;
    ++context->ContainerCount;
  }
  return 0;
}

int V5FileMatchContainers(V5FileContext* context) {
  if (context == nullptr) return -1;
  if (context->ContainerCount <= 0) return 0;
  // Containers by identifier text in an open-addressed table of container
  // numbers (twice as many slots as containers): a name is found in one or a
  // few probes, the first container in table order ahead of its namesakes.
  // "Cont_" names are the identifiers with that prefix.
  const int containers = context->ContainerCount;
  // The identifier texts measured once; the tables of a usual document stay on the stack.
  constexpr int kSmall = 32;
  std::string_view smallIds[kSmall];
  std::vector<std::string_view> largeIds;
  if (containers > kSmall) largeIds.resize(static_cast<std::size_t>(containers));
  std::string_view* ids = containers > kSmall ? largeIds.data() : smallIds;
  for (int k = 0; k < containers; ++k) {
    const char* id = context->Containers[k].IdText;
    ids[k] = std::string_view(id != nullptr ? id : "");
  }
  const auto idOf = [ids](int k) { return ids[k]; };
  // Every byte counts, taken eight at a time (the last eight overlap the
  // words before when the length is not a multiple of eight).
  const auto hash = [](std::string_view text) {
    const std::size_t n = text.size();
    std::uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    const auto mix = [&h](std::uint64_t w) {
      h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 32;
    };
    if (n < 8) {
      std::uint64_t w = 0;
      for (const char ch : text) w = (w << 8) | static_cast<unsigned char>(ch);
      mix(w);
    } else {
      std::uint64_t w;
      for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&w, text.data() + i, 8);
        mix(w);
      }
      if (n % 8 != 0) {
        std::memcpy(&w, text.data() + n - 8, 8);
        mix(w);
      }
    }
    // The bits of every byte spread into the low bits the table uses.
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  };
  std::size_t slots = 16;
  while (slots < 2 * static_cast<std::size_t>(containers)) slots *= 2;
  const std::size_t mask = slots - 1;
  int smallTable[2 * kSmall];
  std::vector<int> largeTable;
  if (slots > 2 * kSmall) largeTable.resize(slots);
  int* table = slots > 2 * kSmall ? largeTable.data() : smallTable;
  std::fill(table, table + slots, -1);
  // The first characters the identifiers begin with: most other names are told apart by them.
  bool starts[256] = {};
  for (int k = 0; k < containers; ++k) {
    const std::string_view id = idOf(k);
    starts[id.empty() ? 0 : static_cast<unsigned char>(id[0])] = true;
    std::size_t at = hash(id) & mask;
    while (table[at] >= 0 && idOf(table[at]) != id) at = (at + 1) & mask;
    if (table[at] < 0) table[at] = k;
  }
  const auto find = [&](std::string_view id) {
    if (!starts[id.empty() ? 0 : static_cast<unsigned char>(id[0])]) return -1;
    for (std::size_t at = hash(id) & mask; table[at] >= 0; at = (at + 1) & mask)
      if (idOf(table[at]) == id) return table[at];
    return -1;
  };
  const V5FileLease f(context);
  if (!f) {
    V5FilePrintOpenFailed();
    return -1;
  }
  // Well-formed streams do not overlap: storage records read add up to at most
  // the file size, and a file whose blocks repeat is refused past it.
  std::int64_t budget = f.Size();
  std::string scratch;
  for (int d = 0; d < context->DirEntryCount; ++d) {
    const std::string_view name = V5FileEntryName(context->DirEntries[d], scratch);
    if (const int k = find(name); k >= 0) {
      V5FileContainerEntry& c = context->Containers[k];
      c.IdStream = d;
      if (StreamSize(context, d) < 1) continue;
      budget -= StreamSize(context, d);
      if (budget < 0) return -1;
      Buffer owned;
      const unsigned char* bytes = nullptr;
      const int n = ViewStream(f, d, &bytes, owned, context);
      if (n < 1) return -1;
      // The storage name's room follows the identifier text in the table's block.
      char* slot = c.IdText + kV5FormatIdBytes;
      bool found = false;
      if (!FindStorageName(bytes, static_cast<std::size_t>(n), name, slot, &found)) return -1;
      if (found) c.StorageName = slot;
    } else if (name.size() >= 5 && name.substr(0, 5) == "Cont_") {
      if (const int s = find(name.substr(5)); s >= 0) context->Containers[s].DataStream = d;
    }
  }
  return 0;
}

void V5FileGetEntryIds(int record, const unsigned char** identifier, const char** name,
                       const V5FileContext* context) {
  if (identifier != nullptr) *identifier = nullptr;
  if (name != nullptr) *name = nullptr;
  if (context == nullptr || context->DataData == nullptr || record < 0 || record >= context->PropertyEntryCount)
    return;
  const V5FileDataEntry& e = context->DataData[record];
  bool haveId = false, haveName = false;
  for (int i = 0; e.Items != nullptr && i < e.Shorts[1] && !(haveId && haveName); ++i) {
    if (e.Items[i].Tag == kV5ItemIdentifier && !haveId) {
      if (identifier != nullptr) *identifier = e.Items[i].Data;
      haveId = true;
    } else if (e.Items[i].Tag == kV5ItemName && !haveName) {
      if (name != nullptr) *name = reinterpret_cast<const char*>(e.Items[i].Data);
      haveName = true;
    }
  }
}

int V5FileFindStreamRecord(int stream, const V5FileContext* context) {
  if (context == nullptr || context->StreamList == nullptr || stream < 0 || stream >= context->StreamListCount)
    return -1;
  const int container = context->StreamList[stream];
  if (container < 0 || container >= context->ContainerCount || context->Containers == nullptr ||
      context->IndexData == nullptr)
    return -1;
  const int k = context->Containers[container].Record;
  return k >= 0 && k < context->PropertyEntryCount ? k : -1;
}

void V5FileGetLinkedRecords(int stream, int* count, int** records, const V5FileContext* context) {
  if (count != nullptr) *count = 0;
  if (records != nullptr) *records = nullptr;
  if (count == nullptr || records == nullptr) return;
  const int k = V5FileFindStreamRecord(stream, context);
  if (k < 0) return;
  const V5FileIndexRecord& rec = context->IndexData[k];
  if (rec.Shorts[0] == 0 || rec.References == nullptr) return;
  // Record starts are increasing (every length is at least 1 unit): each
  // reference is found by binary search.
  const V5FileIndexRecord* begin = context->IndexData;
  const V5FileIndexRecord* end = begin + context->PropertyEntryCount;
  auto* out = static_cast<int*>(std::malloc(std::size_t{rec.Shorts[0]} * sizeof(int)));
  if (out == nullptr) return;
  for (int i = 0; i < rec.Shorts[0]; ++i) {
    out[i] = -1;
    const std::int64_t p = std::int64_t{rec.References[i] & 0xFFFFFF} - 1;
    if (p < 0) continue;
    const V5FileIndexRecord* it =
        std::lower_bound(begin, end, p, [](const V5FileIndexRecord& r, std::int64_t v) { return r.Start < v; });
    if (it != end && it->Start == p) out[i] = static_cast<int>(it - begin);
  }
  *count = rec.Shorts[0];
  *records = out;
}
