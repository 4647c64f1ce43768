/*
 * Reads numbers and strings from a borrowed byte buffer through a cursor that moves past what was
 * read. Attach takes the byte order from the buffer itself, while the three-argument constructor
 * is told it; the multi-byte number reads then follow that order, except for the raw int.
 */
#include "reader/geomlib/CC5MfBrpStream.h"

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"

CC5MfBrpStream::CC5MfBrpStream(const unsigned char* buffer, std::uint32_t size, int littleEndianWord)
    : m_buffer(buffer), m_size(size), m_littleEndian(littleEndianWord != 0 ? 1 : 0) {}

CC5MfBrpStream::CC5MfBrpStream(int /*word*/) {}

void CC5MfBrpStream::ThrowOverflow() { throw new CC5Exception("Buffer Overflow @ CC5MfBrpStream"); }

int CC5MfBrpStream::Attach(const unsigned char* buffer, std::uint32_t size, int /*word*/) {
  m_buffer = buffer;
  m_size = size;
  m_cursor = 0;
  if (buffer == nullptr || size < 3) {
    m_version = 0;
    m_littleEndian = 0;
    return 0;
  }
  m_version = static_cast<std::int8_t>(buffer[0]);
  // Any value other than 1 selects big-endian.
  m_littleEndian = buffer[2] == 1 ? 1 : 0;
  return 1;
}

// Cursor, version and byte order carry over, so reading goes on at the old offset in the new
// bytes. A null size counts as 0.
std::uint32_t CC5MfBrpStream::SetBuffer(const unsigned char* buffer, const std::uint32_t* size) {
  m_buffer = buffer;
  m_size = size != nullptr ? *size : 0;
  return m_size;
}

double CC5MfBrpStream::ReadDouble() {
  const unsigned char* p = At(8);
  const std::uint64_t low = Little32(p), high = Little32(p + 4);
  // The byte order also decides which half comes first: 1.0 is 0x3FF0000000000000, and big-endian
  // bytes hold 0x3FF00000 in the first four.
  const std::uint64_t bits =
      m_littleEndian != 0 ? high << 32 | low : std::uint64_t{Big32(p)} << 32 | Big32(p + 4);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void CC5MfBrpStream::ReadString(char** text, const std::int32_t* length) {
  if (text == nullptr) return;
  *text = nullptr;
  if (length == nullptr || *length <= 0 || m_buffer == nullptr) return;
  const std::uint64_t n = static_cast<std::uint64_t>(*length);
  // A string may end at the last byte of the buffer.
  if (static_cast<std::uint64_t>(m_cursor) + n > m_size) return;
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return;
  std::memcpy(copy, m_buffer + m_cursor, n);
  copy[n] = '\0';
  *text = copy;
  m_cursor += static_cast<std::uint32_t>(n);
}

void CC5MfBrpStream::Seek(std::uint32_t position) {
  // The end itself is a legal position; only a read from there throws.
  if (position > m_size) ThrowOverflow();
  m_cursor = position;
}

void CC5MfBrpStream::Skip(std::uint32_t n) {
  // The position after the skip is tested, so the cursor never passes the end.
  if (static_cast<std::uint64_t>(m_cursor) + n > m_size) ThrowOverflow();
  m_cursor += n;
}

void CC5MfBrpStream::SwapBytes(unsigned char* bytes, int n) {
  if (bytes == nullptr) return;
  // The middle byte of an odd count stays in place; 1 2 3 4 becomes 4 3 2 1.
  for (int i = 0; i < n / 2; ++i) {
    const unsigned char t = bytes[i];
    bytes[i] = bytes[n - 1 - i];
    bytes[n - 1 - i] = t;
  }
}
