#include "reader/spec/CC5SpecStream.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecAttributeList.h"

namespace {
// The string every empty text read from a stream points at, after its name
// key in host byte order, as the table's texts have theirs.
constexpr std::uint32_t kEmptyKey = CC5SpecNameKey("");
constexpr char EmptyKeyByte(int i) {
  const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (3 - i);
  return static_cast<char>((kEmptyKey >> shift) & 0xFFu);
}
alignas(4) const char kEmptyWithKey[5] = {EmptyKeyByte(0), EmptyKeyByte(1), EmptyKeyByte(2), EmptyKeyByte(3), 0};
const char* const kEmpty = kEmptyWithKey + 4;
}  // namespace

void CC5FoldLatin1(char* text) {
  if (text == nullptr) return;
  auto* s = reinterpret_cast<unsigned char*>(text);
  const std::size_t n = std::strlen(text);
  std::size_t j = 0;
  for (std::size_t i = 0; i < n;) {
    if (s[i] == 0xC3) {
      s[j++] = static_cast<unsigned char>(s[i + 1] + 0x40);
      i += 2;
    } else if (s[i] == 0xC2) {
      s[j++] = s[i + 1];
      i += 2;
    } else {
      s[j++] = s[i++];
    }
  }
  s[j] = 0;
}

CC5SpecStream::CC5SpecStream(V5FileContext* context) : m_context(context) {}

CC5SpecStream::~CC5SpecStream() { ClearStringTable(); }

bool CC5SpecStream::SetBuffer(const unsigned char* data, std::uint32_t size, int containerKind) {
  if (data == nullptr && size != 0) return false;
  m_data = data;
  m_end = size;
  m_cursor = 0;
  m_containerKind = containerKind;
  return true;
}

void CC5SpecStream::ThrowRange() { throw new CC5Exception(kCC5SpecStreamRangeMessage); }

void CC5SpecStream::SetPosition(std::uint32_t offset) {
  if (offset > m_end) ThrowRange();
  m_cursor = offset;
}

int CC5SpecStream::ReadBytes(void* out, std::int64_t n) {
  if (n < 0) ThrowRange();
  Require(static_cast<std::uint64_t>(n));
  if (n > 0) std::memcpy(out, m_data + m_cursor, static_cast<std::size_t>(n));
  m_cursor += static_cast<std::uint32_t>(n);
  return 1;
}

int CC5SpecStream::ReadBytesInto(CUtByteArray* array, std::int64_t n) {
  if (n < 0) ThrowRange();
  Require(static_cast<std::uint64_t>(n));
  // The array must hold the bytes; a smaller one is a caller's fault, refused
  // the same way so that nothing is written past it.
  if (n > 0 && (array == nullptr || array->data == nullptr || n > array->length)) ThrowRange();
  return ReadBytes(n > 0 ? array->data : nullptr, n);
}

void CC5SpecStream::ReadOrdered(void* out, unsigned width) {
  Require(width);
  auto* bytes = static_cast<unsigned char*>(out);
  if (m_fileOrder == m_hostOrder) {
    std::memcpy(bytes, m_data + m_cursor, width);
  } else {
    for (unsigned i = 0; i < width; ++i) bytes[i] = m_data[m_cursor + width - 1 - i];
  }
  m_cursor += width;
}

std::uint16_t CC5SpecStream::ReadWord16() {
  std::uint16_t value = 0;
  ReadOrdered(&value, sizeof value);
  return value;
}

double CC5SpecStream::ReadDouble() {
  double value = 0.0;
  ReadOrdered(&value, sizeof value);
  return value;
}

CUtByteArray* CC5SpecStream::CopyByteBlock(const unsigned char* bytes, std::int32_t length) {
  auto* array = new CUtByteArray(length);
  if (length > 0) {
    if (array->data == nullptr) {
      delete array;
      ThrowRange();
    }
    std::memcpy(array->data, bytes, static_cast<std::size_t>(length));
  }
  return array;
}

CUtByteArray* CC5SpecStream::ReadByteBlock() {
  // The length is checked against the bytes left before anything is allocated.
  const unsigned char* bytes = nullptr;
  const std::int32_t length = ReadByteBlockInPlace(&bytes);
  return CopyByteBlock(bytes, length);
}

double CC5SpecStream::ReadReal() {
  switch (ReadByte()) {
    case 0xE6: return ReadDouble();
    case 0xE7: return 1.0;
    case 0xE9: return -1.0;
    default: return 0.0;
  }
}

const char* CC5SpecStream::ReadStringEntry() {
  const int b = ReadByte();
  if (b <= 0x31) {
    // The lead is a compact (0, 50, 0) length: 0 a word, 1..49 the value b - 1.
    const std::int32_t length = b == 0 ? static_cast<std::int32_t>(ReadWord32()) : b - 1;
    if (length == 0) {
      if (m_version >= 28) {
        char* entry = AllocateText(1);
        entry[0] = 0;
        m_strings.Append(entry);
      }
      return kEmpty;
    }
    // A length from the word form that is negative as a signed value, or longer
    // than what is left, is refused before the string is allocated.
    if (length < 0) ThrowRange();
    Require(static_cast<std::uint64_t>(length));
    char* text = AllocateText(static_cast<std::size_t>(length) + 1);
    std::memcpy(text, m_data + m_cursor, static_cast<std::size_t>(length));
    text[length] = 0;
    m_cursor += static_cast<std::uint32_t>(length);
    if (m_context != nullptr && m_context->ReadOption11 != 0 && text[0] != 0) CC5FoldLatin1(text);
    m_strings.Append(text);
    return text;
  }
  if (b <= 0xFD) {
    // A compact (50, 204, 0) reference: lead 50 a word, 51..253 the value b - 51.
    const std::int32_t k = b == 0x32 ? static_cast<std::int32_t>(ReadWord32()) : b - 51;
    return k >= 1 ? m_strings.GetAt(k - 1, nullptr) : nullptr;
  }
  return nullptr;
}

char* CC5SpecStream::ReadFixedString(std::int64_t n) {
  if (n < 0) ThrowRange();
  Require(static_cast<std::uint64_t>(n));
  char* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (text == nullptr) ThrowRange();
  if (n > 0) std::memcpy(text, m_data + m_cursor, static_cast<std::size_t>(n));
  text[n] = 0;
  m_cursor += static_cast<std::uint32_t>(n);
  return text;
}

char* CC5SpecStream::ReadShortString() { return ReadFixedString(ReadByte()); }

char* CC5SpecStream::ReadStringAfterByte(std::int64_t n) {
  ReadByte();
  return ReadFixedString(n);
}

std::uint32_t CC5SpecStream::StoreNameKey(char* text) {
  const std::uint32_t key = CC5SpecNameKey(text);
  std::memcpy(text - sizeof key, &key, sizeof key);
  return key;
}

char* CC5SpecStream::AllocateTextInNewBlock(std::size_t size) {
  // Blocks double from 4 KiB up to 256 KiB; a text of more than a quarter of
  // the block size gets a block of its own and leaves the current one open.
  constexpr std::size_t kFirstBlock = 4096;
  constexpr std::size_t kLargestBlock = 256 * 1024;
  const std::size_t next = m_blockSize == 0 ? kFirstBlock : (m_blockSize < kLargestBlock ? 2 * m_blockSize : m_blockSize);
  if (size > next / 4) {
    char* own = static_cast<char*>(std::malloc(size));
    if (own == nullptr) ThrowRange();
    m_textBlocks.Append(own);
    std::memset(own, 0, kTextKeyBytes);
    return own + kTextKeyBytes;
  }
  char* block = static_cast<char*>(std::malloc(next));
  if (block == nullptr) ThrowRange();
  m_textBlocks.Append(block);
  m_blockSize = next;
  m_blockNext = block;
  m_blockLeft = next;
  return CarveText(size);
}

void CC5SpecStream::ClearStringTable() {
  for (int i = 0; i < m_textBlocks.Count(); ++i) std::free(m_textBlocks.GetAt(i, nullptr));
  m_textBlocks.Clear();
  m_strings.Clear();
  m_blockNext = nullptr;
  m_blockLeft = 0;
  m_blockSize = 0;
}
