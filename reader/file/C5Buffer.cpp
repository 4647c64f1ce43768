#include "catv5/reader/CC5Buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "catv5/reader/CC5Object.h"
#include "core/platform/Platform.h"
#include "core/text/Utf.h"
#include "core/util/CUtString.h"
#include "reader/file/PairedBytes.h"

namespace {
constexpr std::uint32_t kIntPastEnd = 0x80000001u;
constexpr std::uint16_t kShortPastEnd = 0x8001u;
constexpr std::uint32_t kFloatPastEnd = 0xFE967699u;
constexpr std::uint64_t kDoublePastEnd = 0xC7D2CED32A16A1B1ull;
}  // namespace

CC5Buffer::CC5Buffer(unsigned char* bytes, int size) {
  if (bytes != nullptr && size >= 0) {
    data = bytes;
    length = static_cast<unsigned int>(size);
  } else {
    // The block is taken over in every case, so it is freed here.
    std::free(bytes);
  }
}

CC5Buffer::CC5Buffer(const char* path) {
  std::FILE* f = catv5::text::OpenFileUtf8(path, "rb");
  if (f == nullptr) {
    status = -1;
    return;
  }
  std::int64_t size = -1;
  if (catv5::platform::Seek64(f, 0, SEEK_END) == 0) size = catv5::platform::Tell64(f);
  if (size == 0) {
    status = -2;
  } else if (size < 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<unsigned int>::max() ||
             catv5::platform::Seek64(f, 0, SEEK_SET) != 0) {
    status = -1;
  } else {
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
    if (bytes != nullptr && std::fread(bytes, 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size)) {
      data = bytes;
      length = static_cast<unsigned int>(size);
    } else {
      std::free(bytes);
      status = -1;
    }
  }
  std::fclose(f);
}

CC5Buffer::~CC5Buffer() { Release(); }

void CC5Buffer::Advance(unsigned int width) {
  // Saturates instead of wrapping, so a long run of reads past the end never
  // comes back into the buffer.
  offset = width > std::numeric_limits<unsigned int>::max() - offset ? std::numeric_limits<unsigned int>::max()
                                                                      : offset + width;
}

void CC5Buffer::ReadWord(void* out, unsigned int width, bool reversible) {
  unsigned char bytes[8];
  for (unsigned int k = 0; k < width; ++k) bytes[k] = data[offset + (reversible && swapBytes == 1 ? width - 1 - k : k)];
  std::memcpy(out, bytes, width);
}

CC5Buffer& CC5Buffer::ReadChar(char& out) {
  out = Fits(1) ? static_cast<char>(data[offset]) : 0;
  Advance(1);
  return *this;
}

CC5Buffer& CC5Buffer::ReadUChar(unsigned char& out) {
  out = Fits(1) ? data[offset] : 0;
  Advance(1);
  return *this;
}

CC5Buffer& CC5Buffer::ReadShort(short& out) {
  if (Fits(2)) {
    ReadWord(&out, 2, false);
  } else {
    const std::uint16_t past = kShortPastEnd;
    std::memcpy(&out, &past, 2);
  }
  Advance(2);
  return *this;
}

CC5Buffer& CC5Buffer::ReadUShort(unsigned short& out) {
  if (Fits(2)) ReadWord(&out, 2, false);
  else out = 0;
  Advance(2);
  return *this;
}

CC5Buffer& CC5Buffer::ReadInt(int& out) {
  if (Fits(4)) ReadWord(&out, 4, true);
  else std::memcpy(&out, &kIntPastEnd, 4);
  Advance(4);
  return *this;
}

CC5Buffer& CC5Buffer::ReadUInt(unsigned int& out) {
  if (Fits(4)) ReadWord(&out, 4, true);
  else out = kIntPastEnd;
  Advance(4);
  return *this;
}

CC5Buffer& CC5Buffer::ReadRawInt(int& out) {
  if (Fits(4)) ReadWord(&out, 4, false);
  else std::memcpy(&out, &kIntPastEnd, 4);
  Advance(4);
  return *this;
}

CC5Buffer& CC5Buffer::ReadFloat(float& out) {
  if (Fits(4)) ReadWord(&out, 4, true);
  else std::memcpy(&out, &kFloatPastEnd, 4);
  Advance(4);
  return *this;
}

CC5Buffer& CC5Buffer::ReadDouble(double& out) {
  if (Fits(8)) ReadWord(&out, 8, true);
  else std::memcpy(&out, &kDoublePastEnd, 8);
  Advance(8);
  return *this;
}

CC5Buffer& CC5Buffer::PeekChar(char& out) {
  out = Fits(1) ? static_cast<char>(data[offset]) : 0;
  return *this;
}

CC5Buffer& CC5Buffer::ReadString(char*& out, int n) {
  if (n <= 0) return *this;
  const auto width = static_cast<unsigned int>(n);
  if (Fits(width)) {
    auto* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(width) + 1));
    if (text == nullptr) return *this;
    std::memcpy(text, data + offset, width);
    text[width] = '\0';
    out = text;
  }
  Advance(width);
  return *this;
}

CC5Buffer& CC5Buffer::ReadString(CUtString& out, int n) {
  out = "";
  if (n <= 0) return *this;
  const auto width = static_cast<unsigned int>(n);
  if (Fits(width)) {
    // Copied with its explicit length: the buffer is never written.
    const std::string text(reinterpret_cast<const char*>(data + offset), width);
    out = text.c_str();
  }
  Advance(width);
  return *this;
}

CC5Buffer& CC5Buffer::ReadCountedString(CUtString& out) {
  unsigned char n = 0;
  ReadUChar(n);
  return ReadString(out, n);
}

void CC5Buffer::Skip(int n) {
  if (n < 0) {
    // A backward skip is refused.
    status = -3;
    return;
  }
  const auto width = static_cast<unsigned int>(n);
  if (offset > length || width > length - offset) {
    offset = length;
    status = -3;
  } else {
    offset += width;
  }
}

void CC5Buffer::Seek(unsigned int position) {
  if (position > length) {
    offset = length;
    status = -3;
  } else {
    offset = position;
  }
}

void CC5Buffer::SeekFromEnd(unsigned int n) { offset = n > length ? 0 : length - n; }

void CC5Buffer::Rewind() {
  offset = 0;
  status = 0;
}

int CC5Buffer::Compact() {
  if (data == nullptr || offset >= length) return -1;
  // Compacted in place (the text only shrinks); a new block only when no
  // pair is dropped, for room behind the text's terminating 0.
  unsigned char* out = data + offset;
  const unsigned char* in = out;
  const unsigned char* const end = data + length;
  while (in < end) {
    // Bytes up to the next ';' all stay: they move down as one block.
    const auto* semi = static_cast<const unsigned char*>(std::memchr(in, ';', static_cast<std::size_t>(end - in)));
    const unsigned char* const stop = semi != nullptr ? semi : end;
    const auto run = static_cast<std::size_t>(stop - in);
    if (out != in && run != 0) std::memmove(out, in, run);
    out += run;
    in = stop;
    if (in == end) break;
    if (end - in < 2 || in[1] != 1) {
      *out++ = *in++;
      continue;
    }
    in += 2;
    // Such texts mostly pair every byte: a byte followed by ";\1" stays
    // whatever it is (a ';' before ';' is no pair), four at a time while two
    // 8-byte words show the pairs, then two at a time.
    while (end - in >= 12) {
      if (!catv5::reader::FourPairedBytes(in)) break;
      out[0] = in[0];
      out[1] = in[3];
      out[2] = in[6];
      out[3] = in[9];
      out += 4;
      in += 12;
    }
    while (end - in >= 6 && in[1] == ';' && in[2] == 1 && in[4] == ';' && in[5] == 1) {
      out[0] = in[0];
      out[1] = in[3];
      out += 2;
      in += 6;
    }
    if (end - in >= 3 && in[1] == ';' && in[2] == 1) {
      *out++ = in[0];
      in += 3;
    }
  }
  const std::size_t n = static_cast<std::size_t>(out - data);
  if (n == length) {
    auto* kept = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (kept == nullptr) return -1;
    std::memcpy(kept, data, n);
    std::free(data);
    data = kept;
  }
  data[n] = 0;
  length = static_cast<unsigned int>(n);
  return 1;
}

void CC5Buffer::Release() {
  std::free(data);
  data = nullptr;
  length = 0;
  offset = 0;
  status = 0;
}
