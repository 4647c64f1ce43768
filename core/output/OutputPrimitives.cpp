// Byte writers of the document object on its output file, on a caller's stream
// and on the geometry stream.
#include <cstring>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "core/platform/Platform.h"

namespace {

// Converts hex text into one buffer so that it goes out in one write.
std::vector<std::uint8_t> HexBytes(std::string_view hex) {
  // Halving rounds down, so a text of one digit yields no bytes here and never reaches the
  // one-digit case of HexToBytes.
  std::vector<std::uint8_t> bytes(hex.size() / 2);
  if (!bytes.empty()) HexToBytes(hex, bytes.data(), bytes.size());
  return bytes;
}

// T must be unsigned, so that the shifts bring in no sign bits. Shifting rather than copying
// memory gives the same bytes on any host.
template <typename T>
void LittleEndianBytes(T value, std::uint8_t* out) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// The writers that end here report failure through m_writeFailed, which is set and not cleared, so
// a caller may check it once after many writes. A count of 0 returns before the null check, so an
// empty write to a missing stream is no failure.
int CCatiaV5File::WriteRaw(std::FILE* stream, const void* data, std::size_t count) {
  if (count == 0) return 0;
  if (stream == nullptr) {
    m_writeFailed = true;
    return 0;
  }
  std::size_t written = std::fwrite(data, 1, count, stream);
  if (written != count) m_writeFailed = true;
  return static_cast<int>(written);
}

// With m_swap at 1 and m_swapSuspended at 0, the whole run is reversed: 34 12 goes out as 12 34.
// Pass one value per call, because two values in one run would also trade places.
int CCatiaV5File::WriteOrdered(std::FILE* stream, const void* data, int count) {
  if (count <= 0) return 0;
  if (m_swap != 1 || m_swapSuspended != 0) return WriteRaw(stream, data, static_cast<std::size_t>(count));
  const auto* in = static_cast<const std::uint8_t*>(data);
  // Eight bytes cover the widest number written here, a double, so only longer runs allocate.
  std::uint8_t local[8];
  std::vector<std::uint8_t> heap;
  std::uint8_t* out = local;
  if (count > 8) {
    heap.resize(static_cast<std::size_t>(count));
    out = heap.data();
  }
  for (int i = 0; i < count; ++i) out[i] = in[count - 1 - i];
  return WriteRaw(stream, out, static_cast<std::size_t>(count));
}

// Output file.

int CCatiaV5File::WriteBytes(const void* data, int count) { return WriteOrdered(m_output, data, count); }

int CCatiaV5File::WriteU8(std::uint8_t value) { return WriteRaw(m_output, &value, 1); }

int CCatiaV5File::WriteU16(std::uint16_t value) {
  std::uint8_t b[2];
  LittleEndianBytes(value, b);
  return WriteBytes(b, 2);
}

int CCatiaV5File::WriteU32(std::uint32_t value) {
  std::uint8_t b[4];
  LittleEndianBytes(value, b);
  return WriteBytes(b, 4);
}

int CCatiaV5File::WriteF64(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint8_t b[8];
  LittleEndianBytes(bits, b);
  return WriteBytes(b, 8);
}

// The text already stands in file order, so its bytes go out raw and m_swap does not affect them.
int CCatiaV5File::WriteHexAsBytes(std::string_view hex) {
  auto bytes = HexBytes(hex);
  return WriteRaw(m_output, bytes.data(), bytes.size());
}

int CCatiaV5File::WriteWideString(const char* text) {
  if (text == nullptr) text = "";
  int written = 0;
  std::size_t length = std::strlen(text);
  // The bound includes the terminator, which goes out as a 16-bit zero: a text of 3 characters
  // takes 8 bytes.
  for (std::size_t i = 0; i <= length; ++i) {
    // Each byte widens as a signed 8-bit value: 0xE9 gives 0xFFE9.
    auto unit = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(text[i])));
    written += WriteU16(unit);
  }
  return written;
}

// Here n is both the value stored and the distance back from the current position. At position
// 1000 with n = 200 and d = 4, the value 200 overwrites the four bytes at 804. The position is
// then restored, so that later writes continue at 1000.
void CCatiaV5File::PatchU32(int d, std::uint32_t n) {
  std::int64_t position = catv5::platform::Tell64(m_output);
  if (position < 0 ||
      catv5::platform::Seek64(m_output, position - static_cast<std::int64_t>(n) + d, SEEK_SET) != 0) {
    m_writeFailed = true;
    return;
  }
  WriteU32(n);
  if (catv5::platform::Seek64(m_output, position, SEEK_SET) != 0) m_writeFailed = true;
}

int CCatiaV5File::WriteCompactLengthTo(std::FILE* stream, int n) {
  if (n <= 244) {
    auto byte = static_cast<std::uint8_t>(n);
    return WriteRaw(stream, &byte, 1);
  }
  // Only the length's 16-byte steps above 244 are carried.
  int q = (n - 244) / 16;
  // Lengths 245 to 1283 give q from 0 to 64, so the last byte runs from 144 to 208: 245 becomes 04
  // FD 90.
  if (q <= 64) {
    const std::uint8_t bytes[3] = {0x04, 0xFD, static_cast<std::uint8_t>(q + 144)};
    return WriteRaw(stream, bytes, 3);
  }
  // Length 1284 gives q = 65 and the value 53584, written as 04 FD D1 50. The high byte comes
  // first whatever m_swap says, since the bytes go out raw.
  auto value = static_cast<std::uint16_t>(q + 53519);
  const std::uint8_t bytes[4] = {0x04, 0xFD, static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value & 0xFF)};
  return WriteRaw(stream, bytes, 4);
}

int CCatiaV5File::WriteCompactLength(int n) { return WriteCompactLengthTo(m_output, n); }

// The release matters only up to 244. From index 11 on, a length of 10 becomes 0C 01 instead of
// the single byte 0A; n + 2 is at most 246 and still fits the byte.
int CCatiaV5File::WriteCompactLengthForRelease(int n, int releaseIndex) {
  if (n > 244) return WriteCompactLength(n);
  if (releaseIndex < 11) return WriteU8(static_cast<std::uint8_t>(n));
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(n + 2), 0x01};
  return WriteRaw(m_output, bytes, 2);
}

int CCatiaV5File::WriteCompactIndexTo(std::FILE* stream, int value) {
  if (value < 254) {
    auto byte = static_cast<std::uint8_t>(value);
    return WriteRaw(stream, &byte, 1);
  }
  // Value 254 is stored as 254 - 51 = 203, giving 32 CB 00 00 00. The tag is raw, but the four
  // bytes after it follow the swap setting.
  std::uint8_t tag = 0x32;
  int written = WriteRaw(stream, &tag, 1);
  std::uint8_t b[4];
  LittleEndianBytes(static_cast<std::uint32_t>(value - 51), b);
  return written + WriteOrdered(stream, b, 4);
}

int CCatiaV5File::WriteCompactIndex(int value) { return WriteCompactIndexTo(m_output, value); }

// Caller's stream.

int CCatiaV5File::WriteStreamBytes(const void* data, int count, std::FILE* stream) {
  return WriteOrdered(stream, data, count);
}

int CCatiaV5File::WriteStreamU8(std::uint8_t value, std::FILE* stream) { return WriteRaw(stream, &value, 1); }

int CCatiaV5File::WriteStreamU16(std::uint16_t value, std::FILE* stream) {
  std::uint8_t b[2];
  LittleEndianBytes(value, b);
  return WriteOrdered(stream, b, 2);
}

int CCatiaV5File::WriteStreamU32(std::uint32_t value, std::FILE* stream) {
  std::uint8_t b[4];
  LittleEndianBytes(value, b);
  return WriteOrdered(stream, b, 4);
}

int CCatiaV5File::WriteStreamF64(double value, std::FILE* stream) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint8_t b[8];
  LittleEndianBytes(bits, b);
  return WriteOrdered(stream, b, 8);
}

int CCatiaV5File::WriteStreamCompactLength(int n, std::FILE* stream) { return WriteCompactLengthTo(stream, n); }

int CCatiaV5File::WriteStreamCompactIndex(int value, std::FILE* stream) {
  return WriteCompactIndexTo(stream, value);
}

// Calls fwrite directly, so m_writeFailed stays untouched; a caller learns of a null stream or a
// short write only from the returned count.
int CCatiaV5File::WriteStreamHex(std::string_view hex, std::FILE* stream) {
  if (stream == nullptr) return 0;
  auto bytes = HexBytes(hex);
  if (bytes.empty()) return 0;
  return static_cast<int>(std::fwrite(bytes.data(), 1, bytes.size(), stream));
}

// Geometry stream.

int CCatiaV5File::WriteGeometryBytes(const void* data, int count) {
  return WriteOrdered(m_geometryStream, data, count);
}

int CCatiaV5File::WriteGeometryU8(std::uint8_t value) { return WriteRaw(m_geometryStream, &value, 1); }

int CCatiaV5File::WriteGeometryU16(std::uint16_t value) { return WriteStreamU16(value, m_geometryStream); }

int CCatiaV5File::WriteGeometryU32(std::uint32_t value) { return WriteStreamU32(value, m_geometryStream); }

int CCatiaV5File::WriteGeometryI32(std::int32_t value) {
  return WriteGeometryU32(static_cast<std::uint32_t>(value));
}

int CCatiaV5File::WriteGeometryF64(double value) { return WriteStreamF64(value, m_geometryStream); }

int CCatiaV5File::WriteGeometryHex(std::string_view hex) {
  auto bytes = HexBytes(hex);
  return WriteRaw(m_geometryStream, bytes.data(), bytes.size());
}

// Tags up to 10 go out whole and leave m_geometryTag alone. A larger one goes out as 0x10 and its
// difference from the last such tag: 130 after 100 stores 30. A smaller tag wraps, so 90 after 100
// stores 0xFFFFFFF6. Each result depends on the calls before it, so the order of calls shapes the
// stream.
int CCatiaV5File::WriteGeometryTag(std::uint32_t tag) {
  if (tag <= 10) return WriteGeometryU32(tag);
  int written = WriteGeometryU8(0x10);
  written += WriteGeometryU32(tag - static_cast<std::uint32_t>(m_geometryTag));
  m_geometryTag = static_cast<int>(tag);
  return written;
}
