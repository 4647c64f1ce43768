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
  std::uint8_t ReadUChar() { return static_cast<std::uint8_t>(Take(1, true)); }
  std::int16_t ReadShort() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Take(2, m_littleEndian != 0)));
  }
  std::int32_t ReadInt() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Take(4, m_littleEndian != 0))); }
  // Always little-endian, whatever the byte-order byte says.
  std::int32_t ReadRawInt() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Take(4, true))); }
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
  // Assembles n bytes at the cursor in the stream's byte order (or
  // little-endian when forced) and advances; throws past the end.
  // Inline, so that each read's constant width unrolls the loop.
  std::uint64_t Take(int n, bool littleEndian) {
    if (m_buffer == nullptr || static_cast<std::uint64_t>(m_cursor) + static_cast<std::uint64_t>(n) > m_size)
      ThrowOverflow();
    const unsigned char* p = m_buffer + m_cursor;
    m_cursor += static_cast<std::uint32_t>(n);
    // Assembled from bytes, so the host's own byte order never matters.
    std::uint64_t v = 0;
    if (littleEndian)
      for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    else
      for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
  }

  const unsigned char* m_buffer = nullptr;
  std::uint32_t m_size = 0;
  std::uint32_t m_cursor = 0;
  std::int32_t m_version = 0;
  std::int32_t m_littleEndian = 0;
};
