// Bounded reader over the bytes of a part's B-rep map ("CATMFBRP"). Byte 0 is
// the map's version, byte 2 its byte order (1 = little-endian). Reads past the
// end throw a CC5Exception* with "Buffer Overflow @ CC5MfBrpStream".
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"

class CC5MfBrpStream : public CC5Object {
public:
  CC5MfBrpStream() = default;
  // Keeps the bytes (not owned), cursor 0; the version stays unset.
  CC5MfBrpStream(const unsigned char* buffer, std::uint32_t size, int littleEndianWord);
  // The word is ignored.
  explicit CC5MfBrpStream(int word);
  ~CC5MfBrpStream() override = default;

  // Takes the version (byte 0) and the byte order (byte 2), cursor 0. A buffer
  // under 3 bytes holds neither: it is refused unread (0); else 1.
  int Attach(const unsigned char* buffer, std::uint32_t size, int word);

  std::uint8_t GetVersion() const { return static_cast<std::uint8_t>(m_version); }
  int IsLittleEndian() const { return m_littleEndian; }
  std::uint32_t GetOffset() const { return m_cursor; }
  std::uint32_t GetSize() const { return m_size; }
  const unsigned char* GetCurrentData() const { return m_buffer != nullptr ? m_buffer + m_cursor : nullptr; }
  std::uint32_t SetBuffer(const unsigned char* buffer, const std::uint32_t* size);

  // Inline: a map's records are read a field at a time, millions of them.
  std::uint8_t ReadUChar() { return *At(1); }
  std::int16_t ReadShort() {
    const unsigned char* p = At(2);
    const unsigned v = m_littleEndian != 0 ? (p[0] | p[1] << 8) : (p[0] << 8 | p[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  }
  std::int32_t ReadInt() {
    const unsigned char* p = At(4);
    return static_cast<std::int32_t>(m_littleEndian != 0 ? Little32(p) : Big32(p));
  }
  // Always little-endian, whatever the byte-order byte says.
  std::int32_t ReadRawInt() { return static_cast<std::int32_t>(Little32(At(4))); }
  // The next n ints into out, when all of them lie before the end: then true;
  // else false, nothing read.
  bool ReadIntsWithin(std::int32_t* out, std::uint32_t n) {
    if (m_buffer == nullptr || static_cast<std::uint64_t>(m_cursor) + 4 * static_cast<std::uint64_t>(n) > m_size)
      return false;
    const unsigned char* p = m_buffer + m_cursor;
    m_cursor += 4 * n;
    if (m_littleEndian != 0)
      for (std::uint32_t i = 0; i < n; ++i) out[i] = static_cast<std::int32_t>(Little32(p + 4 * i));
    else
      for (std::uint32_t i = 0; i < n; ++i) out[i] = static_cast<std::int32_t>(Big32(p + 4 * i));
    return true;
  }
  double ReadDouble();
  // A new malloc'ed zero-terminated copy of the next *length bytes (the caller
  // frees it), or null when the length is 0 or negative or the bytes pass the
  // end; then the cursor stays. Never throws.
  void ReadString(char** text, const std::int32_t* length);
  void Seek(std::uint32_t position);
  // Needs cursor + n <= size.
  void Skip(std::uint32_t n);

  static void SwapBytes(unsigned char* bytes, int n);

  // Throws the stream's overflow exception.
  [[noreturn]] static void ThrowOverflow();

private:
  // The n bytes at the cursor, which then advances; throws past the end.
  const unsigned char* At(std::uint32_t n) {
    if (m_buffer == nullptr || static_cast<std::uint64_t>(m_cursor) + n > m_size) ThrowOverflow();
    const unsigned char* p = m_buffer + m_cursor;
    m_cursor += n;
    return p;
  }
  // Values are assembled from bytes, so the host's own byte order never
  // matters (the compiler turns these into single loads).
  static std::uint32_t Little32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
  }
  static std::uint32_t Big32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
  }

  const unsigned char* m_buffer = nullptr;
  std::uint32_t m_size = 0;
  std::uint32_t m_cursor = 0;
  std::int32_t m_version = 0;
  std::int32_t m_littleEndian = 0;
};
