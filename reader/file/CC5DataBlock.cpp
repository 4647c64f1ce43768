/*
 * Turns up to four tagged property items into one CC5DataBlock owned by the document.
 * CC5LoadDataBlock picks the items, creates the block and runs the decoders; each decoder points
 * the block at its bytes with SetData and walks them with a single cursor. Reads and skips check
 * the remaining length first and throw a heap-allocated CC5Exception, which the loader catches by
 * pointer and deletes. The static getters work on the decoded records, not on the source bytes.
 */
#include "reader/file/CC5DataBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileFeatureLoaders.h"
#include "reader/file/V5FileLoader.h"

namespace {

[[noreturn]] void Throw(const char* message) { throw new CC5Exception(message); }

// The dimension record's layout: bytes skipped before each value, its width
// (1 a byte, 4 a float) and where it goes (-1 read and dropped).
enum Field : int { kI = 100, kB1, kB2, kB3, kB4, kK, kG0 = 200, kDrop = -1 };
struct Step {
  int skip;
  int width;
  int field;  // 0..20 F0..F20, kG0 + n G n, kI, kB1..kB4, kK, kDrop
};
// Rows follow the byte order of the record, so their order matters as much as the numbers. Byte 56
// becomes I, and skipping 1459 from offset 57 puts F[0] at 1516 and F[1] at 1520.
constexpr Step kRecordLayout[] = {
    {56, 1, kI},      {1459, 4, 0},    {0, 4, 1},        {516, 4, 2},      {0, 4, 3},     {1, 1, kB1},
    {6, 4, 4},        {0, 4, 5},       {1, 1, kB2},      {22, 4, 6},       {0, 4, 7},     {1, 1, kB3},
    {6, 4, 8},        {0, 4, 9},       {1, 1, kB4},      {22, 4, 10},      {0, 4, 11},    {8, 4, 12},
    {0, 4, 13},       {24, 4, 14},     {0, 4, 15},       {8, 4, 16},       {0, 4, 17},    {152, 4, kG0},
    {0, 4, kG0 + 1},  {0, 4, kG0 + 2}, {0, 4, kG0 + 3},  {1144, 4, 18},    {0, 4, 19},    {4, 4, kDrop},
    {0, 4, 20},       {0, 4, kDrop},   {0, 4, kDrop},    {8, 4, kDrop},    {24, 4, kDrop}, {20, 4, kDrop},
    {120, 4, kDrop},  {556, 4, kG0 + 4}, {700, 1, kK},
};
constexpr int kRecordTail = 1259;

constexpr int LayoutBytes() {
  int n = kRecordTail;
  for (const Step& s : kRecordLayout) n += s.skip + s.width;
  return n;
}
// The rows consume 4997 bytes and the tail 1259, together 6256; changing one skip without
// balancing another stops the build here.
static_assert(LayoutBytes() == kCC5DimensionRecordSize, "dimension record layout out of step with its size");

std::int32_t InRange18(std::int32_t v) { return v >= 0 && v <= 18 ? v : 0; }

}  // namespace

CC5DataBlock::CC5DataBlock(int bigEndian) : m_bigEndian(bigEndian != 0 ? 1 : 0) {}

CC5DataBlock::~CC5DataBlock() {
  delete m_first;
  delete m_second;
  for (int k = 0; k < m_entryCount; ++k) {
    if (m_entries[k] != nullptr) delete[] m_entries[k]->Name;
    delete m_entries[k];
  }
  delete[] m_entries;
}

// The bytes are borrowed, so they must outlive the decoding call. A null pointer or a length below
// one becomes length 0, and the first read then throws.
void CC5DataBlock::SetData(const unsigned char* data, std::int64_t length) {
  m_data = data;
  m_length = data != nullptr && length > 0 ? length : 0;
  m_cursor = 0;
}

// The width may be at most 8, the size of raw. Subtracting the cursor from the length keeps the
// check from overflowing, and a refused read leaves the cursor where it was.
void CC5DataBlock::Take(void* out, int width, const char* message) {
  if (m_cursor < 0 || m_cursor > m_length || m_length - m_cursor < width) Throw(message);
  unsigned char raw[8];
  std::memcpy(raw, m_data + m_cursor, std::size_t(width));
  // With the flag set, bytes 00 00 01 02 are turned to 02 01 00 00, which a little-endian host
  // reads as 258.
  if (m_bigEndian != 0) std::reverse(raw, raw + width);
  std::memcpy(out, raw, std::size_t(width));
  m_cursor += width;
}

std::int8_t CC5DataBlock::ReadByte() {
  std::int8_t v = 0;
  Take(&v, 1, kCC5DataBlockOverrun);
  return v;
}
std::int16_t CC5DataBlock::ReadShort() {
  std::int16_t v = 0;
  Take(&v, 2, kCC5DataBlockOverrun);
  return v;
}
std::int32_t CC5DataBlock::ReadInt() {
  std::int32_t v = 0;
  Take(&v, 4, kCC5DataBlockOverrun);
  return v;
}
float CC5DataBlock::ReadFloat() {
  float v = 0;
  Take(&v, 4, kCC5DataBlockFloatOverrun);
  return v;
}
double CC5DataBlock::ReadDouble() {
  double v = 0;
  Take(&v, 8, kCC5DataBlockOverrun);
  return v;
}

void CC5DataBlock::Skip(std::int64_t n) {
  // A negative count would move the cursor before the data.
  if (n < 0 || m_cursor < 0 || m_cursor > m_length || m_length - m_cursor < n) Throw(kCC5DataBlockFloatOverrun);
  m_cursor += n;
}

void CC5DataBlock::ReadRecordAtCursor(CC5DimensionRecord** target) {
  // The record is stored in its slot before reading, so the block still owns it if a read throws
  // halfway. A slot already filled is overwritten in place.
  if (*target == nullptr) *target = new CC5DimensionRecord();
  CC5DimensionRecord& r = **target;
  for (const Step& s : kRecordLayout) {
    Skip(s.skip);
    if (s.width == 1) {
      const std::int8_t b = ReadByte();
      switch (s.field) {
        case kI: r.I = b; break;
        case kB1: r.B1 = b; break;
        case kB2: r.B2 = b; break;
        case kB3: r.B3 = b; break;
        case kB4: r.B4 = b; break;
        default: r.K = b; break;
      }
      continue;
    }
    const float f = ReadFloat();
    // kDrop is -1 and fails both tests: that float is read just to move the cursor.
    if (s.field >= 0 && s.field <= 20) r.F[s.field] = f;
    else if (s.field >= kG0) r.G[s.field - kG0] = f;
  }
  Skip(kRecordTail);
}

void CC5DataBlock::ReadDimensionRecord(const unsigned char* data, std::int64_t length, CC5DimensionRecord** target) {
  SetData(data, length);
  if (length != kCC5DimensionRecordSize || data == nullptr || target == nullptr) Throw(kCC5DataBlockBadRecord);
  ReadRecordAtCursor(target);
  m_cursor = 0;
}

// Walks a 16-byte header (8 dropped, a 2-byte count, 6 skipped) and then records of 6256 bytes
// whose first 8 bytes are the name, so the second record starts at 6272. The first match is
// decoded into m_second; without one m_second stays as it was.
void CC5DataBlock::FindNamedRecord(const unsigned char* data, std::int64_t length, const char* name) {
  SetData(data, length);
  ReadDouble();
  // Read as unsigned, so a stored FFFF means 65535 records and not -1.
  const int count = static_cast<std::uint16_t>(ReadShort());
  Skip(6);
  const std::size_t nameLength = name != nullptr ? strnlen(name, 8) : 0;
  for (int k = 0; k < count; ++k) {
    const std::int64_t at = m_cursor;
    if (m_length - at < 8) Throw(kCC5DataBlockOverrun);
    const char* stored = reinterpret_cast<const char*>(m_data + at);
    // Lengths are compared as well as bytes, so AB does not match ABC. A name filling all 8 bytes
    // needs no terminator.
    if (name != nullptr && strnlen(stored, 8) == nameLength && std::memcmp(stored, name, nameLength) == 0) {
      const unsigned char* record = m_data + at;
      const std::int64_t left = std::min<std::int64_t>(m_length - at, kCC5DimensionRecordSize);
      // This call points m_data and m_length at the single record, so the walk cannot go on after
      // it.
      ReadDimensionRecord(record, left, &m_second);
      return;
    }
    Skip(kCC5DimensionRecordSize);
  }
  m_cursor = 0;
}

void CC5DataBlock::ReadEntryTable(const unsigned char* data, std::int64_t length) {
  SetData(data, length);
  Skip(8);
  ReadInt();
  const std::int64_t a = ReadInt();
  Skip(4);
  const std::int64_t b = ReadInt();
  Skip(4);
  const std::int64_t c = ReadInt();
  Skip(4);
  const std::int64_t n = ReadInt();
  Skip(16);
  // In 64 bits, so that neither the skip nor the entry bytes can wrap; a
  // negative count or skip is refused.
  if (a < 0 || b < 0 || c < 0 || n < 0) Throw(kCC5DataBlockOverrun);
  // The header takes 56 bytes. With a = 1, b = 2 and c = 0 the skip is 656 + 80 = 736, and the
  // entries start at offset 792.
  Skip(b * 328 + c * 64 + a * 80);
  if (m_length - m_cursor < n * kCC5DataBlockEntrySize) Throw(kCC5DataBlockOverrun);
  if (n > 0) {
    auto** entries = new CC5DataBlockEntry*[std::size_t(n)]();
    // The new array exists before the old entries go, so a failed allocation of it leaves the old
    // table whole.
    for (int k = 0; k < m_entryCount; ++k) {
      delete[] m_entries[k]->Name;
      delete m_entries[k];
    }
    delete[] m_entries;
    m_entries = entries;
    m_entryCount = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      m_entries[k] = new CC5DataBlockEntry();
      // Counted before it is read, so the destructor also frees an entry whose read throws.
      ++m_entryCount;
      ReadEntry(m_entries[k]);
    }
  }
  m_cursor = 0;
}

// Both kinds must consume exactly 312 bytes, because ReadEntryTable does not reposition the cursor
// between entries: 18 shared bytes, then 294 in either branch.
void CC5DataBlock::ReadEntry(CC5DataBlockEntry* e) {
  if (e == nullptr) return;
  delete[] e->Name;
  e->Name = new char[17]();
  int used = 0;
  for (int k = 0; k < 16; ++k) {
    const char ch = static_cast<char>(ReadByte());
    // Blanks are dropped wherever they stand: M 10 A becomes M10A. The 17th byte stays zero as
    // terminator.
    if (ch != ' ') e->Name[used++] = ch;
  }
  Skip(1);
  e->Kind = ReadByte() == 2 ? 2 : 1;
  if (e->Kind == 1) {
    Skip(4);
    e->C1 = ReadByte();
    e->C2 = ReadByte();
    e->D2 = ReadDouble();
    e->D1 = ReadDouble();
    e->D4 = ReadDouble();
    e->D3 = ReadDouble();
    e->D5 = ReadDouble();
    Skip(5);
    e->C3 = ReadByte();
    e->C4 = ReadByte();
    Skip(13);
    e->N3 = ReadInt();
    Skip(32);
    e->N4 = ReadInt();
    Skip(28);
    e->D6 = ReadDouble();
    e->D7 = ReadDouble();
    if (e->C1 > 2) e->D7 = 1.0;
    Skip(8);
    if (e->C1 == 1) {
      e->C5 = static_cast<std::uint8_t>(ReadByte());
    } else {
      Skip(1);
      e->C5 = 255;
    }
    e->C7 = ReadByte();
    Skip(2);
    e->C8 = ReadByte();
    e->C9 = ReadByte();
    Skip(2);
    // Either branch consumes 8 bytes: one double, or one byte and 7 skipped.
    if (e->C2 == 1) {
      e->C6 = 255;
      e->D8 = ReadDouble();
    } else {
      e->C6 = static_cast<std::uint8_t>(ReadByte());
      Skip(7);
      e->D8 = -1.0;
    }
    Skip(8);
    e->N5 = ReadInt();
    Skip(36);
    e->N6 = ReadInt();
    Skip(36);
    e->N7 = ReadInt();
    Skip(28);
    e->N3 = InRange18(e->N3);
    e->N4 = InRange18(e->N4);
    e->N5 = InRange18(e->N5);
    e->N6 = InRange18(e->N6);
    e->N7 = InRange18(e->N7);
  } else {
    Skip(198);
    e->D1 = ReadDouble();
    e->D2 = ReadDouble();
    ReadDouble();
    Skip(1);
    e->C3 = ReadByte();
    e->C4 = ReadByte();
    Skip(1);
    e->N1 = ReadInt();
    e->N3 = ReadInt();
    Skip(28);
    e->D5 = ReadDouble();
    Skip(4);
    e->N2 = ReadInt();
    Skip(16);
  }
}

double CC5DataBlock::GetValue18(const CC5DataBlock* b) { return b != nullptr && b->m_first != nullptr ? b->m_first->F[18] : 0.0; }
double CC5DataBlock::GetValue19(const CC5DataBlock* b) { return b != nullptr && b->m_first != nullptr ? b->m_first->F[19] : 0.0; }
double CC5DataBlock::GetValue20(const CC5DataBlock* b) { return b != nullptr && b->m_first != nullptr ? b->m_first->F[20] : 0.0; }
double CC5DataBlock::GetRoughnessValue(const CC5DataBlock* b) {
  return b != nullptr && b->m_first != nullptr ? b->m_first->G[4] : 0.0;
}

// The flag comes from the second record and the values from the first: K = 1 picks G[0] and G[2],
// K = 0 picks G[1] and G[3]. Another K leaves both values 0.0 yet still returns 1.
int CC5DataBlock::GetDimensionValues(const CC5DataBlock* b, int* flag, double* first, double* second) {
  if (flag != nullptr) *flag = 0;
  if (first != nullptr) *first = 0.0;
  if (second != nullptr) *second = 0.0;
  if (b == nullptr || b->m_first == nullptr || b->m_second == nullptr) return 0;
  if (flag != nullptr) *flag = b->m_second->I == 2 ? 1 : 0;
  const CC5DimensionRecord& r = *b->m_first;
  if (r.K == 1) {
    if (first != nullptr) *first = r.G[0];
    if (second != nullptr) *second = r.G[2];
  } else if (r.K == 0) {
    if (first != nullptr) *first = r.G[1];
    if (second != nullptr) *second = r.G[3];
  }
  return 1;
}

int CC5LoadDataBlock(V5FileContext* context, V5FileDocument* document, int documentType) {
  if (context == nullptr || document == nullptr || context->ReadAnnotations == 0) return 0;
  if (documentType == 0 &&
      (document->BlockTable == nullptr || document->BlockTable[kV5DrawingBlockSlot] == nullptr))
    return 0;
  const V5FileDataItem* items[4] = {};  // tags 168, 169, 281, 282: the last of each
  for (int k = 0; context->DataData != nullptr && k < context->PropertyEntryCount; ++k) {
    const V5FileDataEntry& e = context->DataData[k];
    for (int i = 0; e.Items != nullptr && i < e.Shorts[1]; ++i) {
      switch (e.Items[i].Tag) {
        case kCC5DataBlockNameTag: items[0] = &e.Items[i]; break;
        case kCC5DataBlockFirstTag: items[1] = &e.Items[i]; break;
        case kCC5DataBlockNamedTag: items[2] = &e.Items[i]; break;
        case kCC5DataBlockEntriesTag: items[3] = &e.Items[i]; break;
        default: break;
      }
    }
  }
  // Leaving here keeps a data block the document already has; the old one is deleted further down,
  // once an item was found.
  if (items[0] == nullptr && items[1] == nullptr && items[2] == nullptr && items[3] == nullptr) return 0;
  // A part keeps the block in its document, a product in its product
  // application (which hands in the document it holds); other types keep none.
  if (documentType != 0 && documentType != 1) return 0;
  delete document->DataBlock;
  document->DataBlock = new (std::nothrow) CC5DataBlock(static_cast<std::int16_t>(context->FormatWord) != 0);
  CC5DataBlock* block = document->DataBlock;
  if (block == nullptr) return 0;
  try {
    if (items[1] != nullptr) block->ReadDimensionRecord(items[1]->Data, items[1]->Length, block->FirstRecordSlot());
    if (items[3] != nullptr) block->ReadEntryTable(items[3]->Data, items[3]->Length);
    if (items[0] != nullptr && items[2] != nullptr && items[0]->Length > 8 && items[0]->Data != nullptr) {
      char name[9] = {};
      std::memcpy(name, items[0]->Data, 8);
      block->FindNamedRecord(items[2]->Data, items[2]->Length, name);
    }
  } catch (CC5Exception* x) {
    // One failing item drops the whole block, including records decoded before it.
    delete x;
    delete document->DataBlock;
    document->DataBlock = nullptr;
  } catch (const std::bad_alloc&) {
    delete document->DataBlock;
    document->DataBlock = nullptr;
  }
  return 0;
}
