// The bounded byte reader under every CGR read: fixed-width and compact
// integers, floats, colours and strings in the data's byte order, failing in
// one way everywhere (status text, document status -1, a thrown CC5Exception).
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"
#include "reader/cgr/C5CgrFaceScan.h"

class CC5PartInside;

// The stream's status object: one text of up to 99 characters. Never thrown.
class CC5CgrException : public CC5Object {
public:
  CC5CgrException();
  CC5CgrException(const CC5CgrException& other);
  CC5CgrException& operator=(const CC5CgrException& other);
  void SetText(const char* text);
  const char* GetText() const { return m_text; }

private:
  char m_text[100];
};

inline constexpr char kCgrOverflowStatus[] = "Offset Exceeded Length";
inline constexpr char kCgrOverflowMessage[] = "Offset Exceeded Length @ CGR Stream";
inline constexpr char kCgrParsingMessage[] = "Parsing Error while reading CGR Stream";

class CC5CgrStream : public CC5Object {
public:
  // The scan stream of a document: no buffer, byte order -1.
  CC5CgrStream();
  // copy: a private copy of size bytes and a zero byte (buffer null when it
  // cannot be allocated); own: the destructor frees the buffer (free).
  CC5CgrStream(const unsigned char* buffer, std::uint32_t size, int byteOrder, int release, bool copy, bool own,
               CC5PartInside* owner);
  CC5CgrStream(const unsigned char* buffer, std::uint32_t size, int byteOrder, bool copy, bool own,
               CC5PartInside* owner);
  ~CC5CgrStream() override;
  CC5CgrStream(const CC5CgrStream&) = delete;
  CC5CgrStream& operator=(const CC5CgrStream&) = delete;

  std::uint32_t GetLength() const { return m_length; }
  std::uint32_t GetOffset() const { return m_offset; }
  void SetOffset(std::uint32_t offset) { m_offset = offset; }
  int GetByteOrder() const { return m_byteOrder; }
  void SetByteOrder(int order) {
    m_byteOrder = order;
    m_swap = order == 0;
  }
  int GetRelease() const { return m_release; }
  void SetRelease(int release) { m_release = release; }
  CC5PartInside* GetOwner() const { return m_owner; }
  void SetOwner(CC5PartInside* owner) { m_owner = owner; }
  const unsigned char* GetBuffer() const { return m_buffer; }
  // Bytes that stand in the buffer: the length, or one fewer after SetLastByteZero.
  std::uint32_t GetHeldLength() const { return m_held; }
  // The buffer holds one byte fewer than the length and the last byte reads as
  // 0: a stream read in place whose next byte in the data is not 0.
  void SetLastByteZero() {
    if (m_held != 0 && m_held == m_length) --m_held;
  }
  void SetContext(const char* text) { m_status.SetText(text); }
  void SetErrorText(const char* text) { m_status.SetText(text); }
  CC5CgrException CopyStatus() const { return m_status; }
  const char* GetStatusText() const { return m_status.GetText(); }

  // Each read throws a new CC5Exception (by pointer) when its bytes are not there.
  char ReadChar();
  unsigned char ReadUChar();
  int ReadCompactInt();
  short ReadShort();
  short ReadRawShort();
  short ReadBigEndianShort();
  std::uint32_t ReadUInt24();
  std::uint32_t ReadSizedUInt(int n);
  int ReadInt();
  std::uint32_t ReadUInt();
  float ReadFloat();
  double ReadDouble();
  void SkipFloats(int n);
  // Four colour bytes as a new int array (malloc, the caller frees it).
  int* ReadRGBA();
  void ReadColorBytes(unsigned char out[4]);
  unsigned char ReadVersion(bool compact);
  // n 32-bit integers in a new array (malloc); n = 0 is a format error.
  int* ReadIntArray(int n);
  // Texts of n bytes and a zero byte in a new block (malloc); null for n < 0
  // or when the block cannot be allocated.
  char* ReadFixedString(int n);
  char* ReadCountedString();
  void ReadString(char** out, int n);
  void ReadUnicodeString(char** out, int n);
  int PeekBigEndianIntAt(std::uint32_t position) const;
  void Skip(int n);
  // Moves to an offset a record's length gives: only forward from start and
  // within the data, else the overflow failure.
  void SetRecordEnd(std::uint32_t start, std::uint64_t to);
  CATV5_CGR_SCAN_MEMBERS

private:
  // Throws the overflow failure unless k bytes lie at the offset.
  void Require(std::uint64_t k);
  unsigned char ByteAtEndRule();
  [[noreturn]] void Overflow();
  void Take(void* out, unsigned width, bool swappable);
  // The n (at most 8) bytes at the offset, checked: in place, or in spill
  // when they reach past the bytes held (those read as 0).
  const unsigned char* Bytes(unsigned n, unsigned char spill[8]) {
    if (!m_pendingOverflow && std::uint64_t{m_offset} + n <= m_held) return m_buffer + m_offset;
    Require(n);
    return Spill(m_offset, n, spill);
  }
  const unsigned char* Spill(std::uint32_t position, unsigned n, unsigned char spill[8]) const;
  std::uint64_t Left() const { return m_offset <= m_length ? std::uint64_t{m_length} - m_offset : 0; }

  unsigned char* m_buffer = nullptr;
  bool m_copy = false;
  bool m_own = false;
  std::uint32_t m_length = 0;
  std::uint32_t m_held = 0;
  std::uint32_t m_offset = 0;
  CC5CgrException m_status;
  int m_byteOrder = -1;
  int m_release = 0;
  bool m_swap = false;
  // Set by a Skip past the end: the next read fails.
  bool m_pendingOverflow = false;
  CC5PartInside* m_owner = nullptr;
};
