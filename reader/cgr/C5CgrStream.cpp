/*
 * Decodes numbers, colours and strings from a byte buffer, moving one shared offset forward as
 * values are taken. Numbers in the data's byte order go through Take, which gets a checked pointer
 * from Bytes and reverses the bytes when the byte order is 0. Two lengths govern the checks:
 * m_length is the extent of the data, m_held the part that may be touched in memory, and the gap
 * between them reads as zero. A read that does not fit ends in Overflow, which sets the status
 * text, marks the owner's document with -1 and throws.
 */
#include "reader/cgr/C5CgrStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"

CC5CgrException::CC5CgrException() { m_text[0] = '\0'; }
CC5CgrException::CC5CgrException(const CC5CgrException& other) : CC5Object() { SetText(other.m_text); }
CC5CgrException& CC5CgrException::operator=(const CC5CgrException& other) {
  // SetText clears m_text before it copies, so assigning an object to itself would erase its text
  // without this test.
  if (this != &other) SetText(other.m_text);
  return *this;
}
void CC5CgrException::SetText(const char* text) {
  // At most the room less its terminator; the rest of the room is zero, as a bounded copy leaves it.
  const char* from = text != nullptr ? text : "";
  const std::size_t length = strnlen(from, sizeof m_text - 1);
  std::memset(m_text, 0, sizeof m_text);
  std::memcpy(m_text, from, length);
}

// Owning is harmless without a buffer, since free accepts null.
CC5CgrStream::CC5CgrStream() : m_copy(true), m_own(true) {}

// A private copy is owned whatever own says. With copy false and own true, the buffer must come
// from malloc, because the destructor calls free.
CC5CgrStream::CC5CgrStream(const unsigned char* buffer, std::uint32_t size, int byteOrder, int release, bool copy,
                           bool own, CC5PartInside* owner)
    : m_copy(copy), m_own(own || copy), m_length(size), m_byteOrder(byteOrder), m_release(release),
      m_swap(byteOrder == 0), m_owner(owner) {
  if (copy) {
    // The size is widened before 1 is added, so on a 64-bit platform a size of 0xFFFFFFFF does not
    // wrap to 0.
    m_buffer = static_cast<unsigned char*>(std::malloc(std::size_t{size} + 1));
    if (m_buffer != nullptr) {
      if (size != 0 && buffer != nullptr) std::memcpy(m_buffer, buffer, size);
      m_buffer[size] = 0;
    } else {
      // A failed allocation leaves an empty stream, so later reads meet the normal length checks
      // instead of a null buffer.
      m_length = 0;
    }
  } else {
    m_buffer = const_cast<unsigned char*>(buffer);
    if (m_buffer == nullptr) m_length = 0;
  }
  m_held = m_length;
}

CC5CgrStream::CC5CgrStream(const unsigned char* buffer, std::uint32_t size, int byteOrder, bool copy, bool own,
                           CC5PartInside* owner)
    : CC5CgrStream(buffer, size, byteOrder, 0, copy, own, owner) {}

CC5CgrStream::~CC5CgrStream() {
  if (m_own) std::free(m_buffer);
  m_buffer = nullptr;
}

void CC5CgrStream::Overflow() {
  SetErrorText(kCgrOverflowStatus);
  if (m_owner != nullptr && m_owner->GetCgrDocument() != nullptr) m_owner->GetCgrDocument()->SetStatus(-1);
  throw new CC5Exception(kCgrOverflowMessage);
}

// The sum is made in 64 bits: offset 0xFFFFFFF0 plus 0x20 would wrap to 0x10 in 32 bits and pass.
// A pending overflow fails even for k = 0.
void CC5CgrStream::Require(std::uint64_t k) {
  if (m_pendingOverflow || std::uint64_t{m_offset} + k > m_length) Overflow();
}

// A single byte: at the end a zero byte is read once, past it the read fails.
unsigned char CC5CgrStream::ByteAtEndRule() {
  if (!m_pendingOverflow && m_offset < m_held) return m_buffer[m_offset++];
  // With length 10, a read at offset 10 returns 0 and leaves the offset at 11, where the next one
  // fails. The offset can therefore stand one past the length.
  if (m_pendingOverflow || m_offset > m_length) Overflow();
  ++m_offset;
  return 0;
}

// Does not test m_length, so callers check first. With length 12 and 11 bytes held, four bytes at
// position 8 give three real bytes and a zero.
const unsigned char* CC5CgrStream::Spill(std::uint32_t position, unsigned n, unsigned char spill[8]) const {
  std::memset(spill, 0, 8);
  if (position < m_held) std::memcpy(spill, m_buffer + position, std::min<std::uint32_t>(n, m_held - position));
  return spill;
}

namespace {

// A value of N bytes, byte-swapped on request; N is fixed so the copies are
// plain moves, not a library call per value.
template <unsigned N>
void TakeFixed(const unsigned char* from, void* out, bool swap) {
  unsigned char b[N];
  std::memcpy(b, from, N);
  if (swap) {
    for (unsigned i = 0; i < N / 2; ++i) {
      const unsigned char t = b[i];
      b[i] = b[N - 1 - i];
      b[N - 1 - i] = t;
    }
  }
  std::memcpy(out, b, N);
}

}  // namespace

// The offset moves after the copy, so a failed read leaves both it and out unchanged. The width
// may be at most 8, the size of the spill block.
void CC5CgrStream::Take(void* out, unsigned width, bool swappable) {
  unsigned char spill[8];
  const unsigned char* from = Bytes(width, spill);
  const bool swap = swappable && m_swap;
  switch (width) {
    case 2: TakeFixed<2>(from, out, swap); break;
    case 4: TakeFixed<4>(from, out, swap); break;
    case 8: TakeFixed<8>(from, out, swap); break;
    default: {
      unsigned char b[8];
      std::memcpy(b, from, width);
      if (swap) {
        for (unsigned i = 0; i < width / 2; ++i) {
          const unsigned char t = b[i];
          b[i] = b[width - 1 - i];
          b[width - 1 - i] = t;
        }
      }
      std::memcpy(out, b, width);
      break;
    }
  }
  m_offset += width;
}

char CC5CgrStream::ReadChar() { return static_cast<char>(ByteAtEndRule()); }
unsigned char CC5CgrStream::ReadUChar() { return ByteAtEndRule(); }

// Values 0 to 254 take one byte. The byte 255 announces a full integer, so 300 takes five bytes.
int CC5CgrStream::ReadCompactInt() {
  const unsigned char b = ByteAtEndRule();
  return b < 255 ? b : ReadInt();
}

short CC5CgrStream::ReadShort() {
  short v = 0;
  Take(&v, 2, true);
  return v;
}

// Takes the low byte first whatever the byte order: 01 02 gives 513, where ReadBigEndianShort
// gives 258.
short CC5CgrStream::ReadRawShort() {
  unsigned char spill[8];
  const unsigned char* b = Bytes(2, spill);
  const auto v = static_cast<short>(b[0] | (b[1] << 8));
  m_offset += 2;
  return v;
}

short CC5CgrStream::ReadBigEndianShort() {
  unsigned char spill[8];
  const unsigned char* b = Bytes(2, spill);
  const auto v = static_cast<short>((b[0] << 8) | b[1]);
  m_offset += 2;
  return v;
}

std::uint32_t CC5CgrStream::ReadUInt24() {
  const std::uint32_t high = ByteAtEndRule();
  // The unsigned cast stops sign extension: 01 FF FE gives 0x01FFFE, while a negative short would
  // be subtracted from the high part.
  const auto low = static_cast<std::uint16_t>(ReadBigEndianShort());
  return (high << 16) + low;
}

std::uint32_t CC5CgrStream::ReadSizedUInt(int n) {
  // Any other width, 4 included, means the compact form. Widths 1 to 3 are high byte first
  // regardless of m_swap, so 01 02 03 gives 66051.
  if (n < 1 || n > 3) return static_cast<std::uint32_t>(ReadCompactInt());
  unsigned char spill[8];
  const unsigned char* b = Bytes(static_cast<unsigned>(n), spill);
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[i];
  m_offset += static_cast<std::uint32_t>(n);
  return v;
}

int CC5CgrStream::ReadInt() {
  int v = 0;
  Take(&v, 4, true);
  return v;
}

std::uint32_t CC5CgrStream::ReadUInt() {
  std::uint32_t v = 0;
  Take(&v, 4, true);
  return v;
}

float CC5CgrStream::ReadFloat() {
  float v = 0;
  Take(&v, 4, true);
  return v;
}

double CC5CgrStream::ReadDouble() {
  double v = 0;
  Take(&v, 8, true);
  return v;
}

void CC5CgrStream::SkipFloats(int n) {
  if (n <= 0) return;
  // The floats that fit are read and dropped, then the first that does not fails.
  const std::uint64_t fit = m_pendingOverflow ? 0 : Left() / 4;
  if (fit < static_cast<std::uint64_t>(n)) {
    m_offset += static_cast<std::uint32_t>(fit * 4);
    Overflow();
  }
  // n floats are known to fit in the data here, so the product cannot wrap.
  m_offset += static_cast<std::uint32_t>(n) * 4u;
}

void CC5CgrStream::ReadColorBytes(unsigned char out[4]) {
  unsigned char spill[8];
  const unsigned char* b = Bytes(4, spill);
  for (int i = 0; i < 4; ++i) out[i] = b[m_byteOrder == 0 ? i : 3 - i];
  m_offset += 4;
}

int* CC5CgrStream::ReadRGBA() {
  unsigned char b[4];
  ReadColorBytes(b);
  auto* rgba = static_cast<int*>(std::malloc(4 * sizeof(int)));
  if (rgba != nullptr)
    for (int i = 0; i < 4; ++i) rgba[i] = b[i];
  return rgba;
}

unsigned char CC5CgrStream::ReadVersion(bool compact) {
  Require(compact ? 4 : 5);
  const int level = compact ? ReadCompactInt() : ReadInt();
  // Keeps the hundreds and thousands digits: level 51825 gives 518, then 18.
  return static_cast<unsigned char>((level / 100) % 100);
}

int* CC5CgrStream::ReadIntArray(int n) {
  if (n == 0) {
    if (m_owner != nullptr && m_owner->GetCgrDocument() != nullptr) m_owner->GetCgrDocument()->SetStatus(-1);
    throw new CC5Exception(kCgrParsingMessage);
  }
  if (n < 0) Overflow();
  // Checked before the allocation, so a corrupt count cannot ask for a huge block. It also means
  // that no ReadInt below can throw and leak the array.
  Require(std::uint64_t{4} * static_cast<std::uint64_t>(n));
  auto* values = static_cast<int*>(std::malloc(static_cast<std::size_t>(n) * sizeof(int)));
  if (values == nullptr) Overflow();
  for (int i = 0; i < n; ++i) values[i] = ReadInt();
  return values;
}

char* CC5CgrStream::ReadFixedString(int n) {
  if (n < 0) return nullptr;
  // Byte by byte, the end gives one zero byte: at most Left() + 1 bytes can be
  // read, checked before the block is allocated.
  if (m_pendingOverflow || m_offset > m_length || static_cast<std::uint64_t>(n) > Left() + 1) Overflow();
  auto* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (text == nullptr) return nullptr;
  for (int i = 0; i < n; ++i) text[i] = ReadChar();
  text[n] = '\0';
  return text;
}

char* CC5CgrStream::ReadCountedString() { return ReadFixedString(ReadInt()); }

// Stricter than ReadFixedString: all n bytes must lie within the length, with no extra zero at the
// end.
void CC5CgrStream::ReadString(char** out, int n) {
  if (out == nullptr) return;
  *out = nullptr;
  if (n < 0) return;
  Require(static_cast<std::uint64_t>(n));
  auto* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (text == nullptr) return;
  // Bytes past those held read as 0.
  const std::uint32_t held = m_offset < m_held ? std::min<std::uint32_t>(static_cast<std::uint32_t>(n), m_held - m_offset) : 0;
  if (held != 0) std::memcpy(text, m_buffer + m_offset, held);
  std::memset(text + held, 0, static_cast<std::size_t>(n) - held);
  text[n] = '\0';
  m_offset += static_cast<std::uint32_t>(n);
  *out = text;
}

// n counts bytes, two to a character. Just the low byte of each unit is kept, so 0x0141 becomes
// 0x41.
void CC5CgrStream::ReadUnicodeString(char** out, int n) {
  if (out == nullptr) return;
  *out = nullptr;
  if (n < 0) return;
  Require(static_cast<std::uint64_t>(n));
  const int units = n / 2;
  auto* text = reinterpret_cast<char*>(CC5AllocBytes(units + 1));
  if (text == nullptr) return;
  for (int i = 0; i < units; ++i) text[i] = static_cast<char>(ReadShort() & 0xFF);
  text[units] = '\0';
  *out = text;
}

// Leaves the offset alone and, unlike the moving reads, throws without setting the status text or
// the document status.
int CC5CgrStream::PeekBigEndianIntAt(std::uint32_t position) const {
  if (std::uint64_t{position} + 4 > m_length) throw new CC5Exception(kCgrOverflowMessage);
  unsigned char spill[8];
  const unsigned char* p = std::uint64_t{position} + 4 <= m_held ? m_buffer + position : Spill(position, 4, spill);
  return static_cast<int>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]);
}

void CC5CgrStream::Skip(int n) {
  // A negative n works through unsigned wrap: offset 10 with n = -4 gives 6. The direction test
  // below rejects a sum that wrapped the wrong way.
  const std::uint32_t to = m_offset + static_cast<std::uint32_t>(n);
  if (!m_pendingOverflow && to <= m_length && (n >= 0 ? to >= m_offset : to <= m_offset)) {
    m_offset = to;
    return;
  }
  // With length 10, Skip(20) at offset 5 moves to 6 and returns; at offset 9 it throws at once.
  if (std::uint64_t{m_offset} + 1 < m_length) {
    // The old one-byte move, now remembered: the next read fails.
    ++m_offset;
    SetErrorText(kCgrOverflowStatus);
    m_pendingOverflow = true;
    return;
  }
  Overflow();
}
