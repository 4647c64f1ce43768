// The standards container's byte reader and its text records.
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "reader/product/CC5StdBlock.h"
#include "reader/product/Latin1Fold.h"

namespace {

// Reads bounded values from a borrowed byte buffer, with each read checked by Require before the
// offset moves. Text records copy their bytes out, so they outlive the buffer. Overruns are thrown
// as a pointer, so a handler has to catch CC5Exception*.
[[noreturn]] void ThrowOverrun() { throw new CC5Exception(kStdStreamOverrun); }

}  // namespace

void CC5StdStream::SetBuffer(const unsigned char* buffer, int length) {
  m_buffer = buffer;
  m_length = buffer != nullptr && length > 0 ? length : 0;
  m_offset = 0;
}

void CC5StdStream::Require(std::int64_t n) const {
  // The offset is checked first, so the subtraction cannot go negative; adding n to the offset
  // could overflow.
  if (n < 0 || m_offset < 0 || m_offset > m_length || n > m_length - m_offset) ThrowOverrun();
}

const unsigned char* CC5StdStream::GetPointerAt(std::int64_t offset) const {
  // An offset equal to the length passes and gives the end pointer, which must not be read.
  if (offset < 0 || offset > m_length) ThrowOverrun();
  return m_buffer + offset;
}

unsigned char CC5StdStream::ReadChar() {
  Require(1);
  return m_buffer[m_offset++];
}

std::int32_t CC5StdStream::ReadInt() {
  Require(4);
  const unsigned char* p = m_buffer + m_offset;
  m_offset += 4;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

double CC5StdStream::ReadDouble() {
  Require(8);
  double value;
  // memcpy allows an unaligned offset and takes the machine's byte order, whereas ReadInt always
  // puts the low byte first.
  std::memcpy(&value, m_buffer + m_offset, 8);
  m_offset += 8;
  return value;
}

float CC5StdStream::ReadFloat() {
  Require(4);
  float value;
  std::memcpy(&value, m_buffer + m_offset, 4);
  m_offset += 4;
  return value;
}

StdTextRecord* CC5StdStream::ReadText() {
  const std::int32_t length = ReadInt();
  // Length 0 gives no record, while a negative length gives a record without text, so callers test
  // both.
  if (length == 0) return nullptr;
  return new StdTextRecord(length, *this);
}

// The length is checked against the bytes left before anything is reserved;
// a lead byte that ends the text is kept as it stands.
StdTextRecord::StdTextRecord(int length, CC5StdStream& stream) {
  if (length < 0) return;
  stream.Require(length);
  const unsigned char* source = stream.GetCurrentPointer();
  m_text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
  if (m_text == nullptr) ThrowOverrun();
  std::size_t k;
  if (stream.fold != 0) {
    k = catv5::reader::FoldLatin1(source, static_cast<std::size_t>(length), reinterpret_cast<unsigned char*>(m_text));
  } else {
    std::memcpy(m_text, source, static_cast<std::size_t>(length));
    k = static_cast<std::size_t>(length);
  }
  m_text[k] = '\0';
  // Folding can shorten the text: C3 A9 becomes the single byte E9 and m_length is 1, yet the
  // stream moves on by 2.
  m_length = static_cast<std::int32_t>(k);
  stream.Skip(length);
}

StdTextRecord::~StdTextRecord() { std::free(m_text); }

void StdTextRecord::SetText(const char* text) {
  // Frees the old text first, so the argument must not point into it.
  Clear();
  if (text == nullptr) return;
  const std::size_t n = std::strlen(text);
  m_text = static_cast<char*>(std::malloc(n + 1));
  if (m_text == nullptr) return;
  std::memcpy(m_text, text, n + 1);
  m_length = static_cast<std::int32_t>(n);
}

void StdTextRecord::Clear() {
  std::free(m_text);
  m_text = nullptr;
  m_length = 0;
}
