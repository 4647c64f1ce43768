#include "core/platform/Platform.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <sys/syscall.h>
#include <sys/types.h>

namespace catv5::platform {

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

std::optional<std::string> GetEnv(const char* name) {
  if (name == nullptr) return std::nullopt;
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::u16string> GetEnvWide(std::u16string_view name) {
  auto narrowName = NativeFromWide(name);
  if (!narrowName) return std::nullopt;
  auto value = GetEnv(narrowName->c_str());
  if (!value) return std::nullopt;
  return WideFromNative(*value);
}

std::FILE* OpenNarrow(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  // Text and binary modes are the same here: drop the text-mode letter.
  std::string native;
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c != 't') native.push_back(*c);
  }
  return std::fopen(path, native.c_str());
}

int RemoveNarrow(const char* path) {
  if (path == nullptr) return -1;
  return std::remove(path) == 0 ? 0 : -1;
}

int AccessNarrow(const char* path, int mode) {
  if (path == nullptr) return -1;
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  return ::access(path, how) == 0 ? 0 : -1;
}

std::FILE* OpenWide(const char16_t* path, const char16_t* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  auto p = NativeFromWide(path);
  auto m = NativeFromWide(mode);
  if (!p || !m) return nullptr;
  return OpenNarrow(p->c_str(), m->c_str());
}

int RemoveWide(const char16_t* path) {
  if (path == nullptr) return -1;
  auto p = NativeFromWide(path);
  if (!p) return -1;
  return RemoveNarrow(p->c_str());
}

int AccessWide(const char16_t* path, int mode) {
  if (path == nullptr) return -1;
  auto p = NativeFromWide(path);
  if (!p) return -1;
  return AccessNarrow(p->c_str(), mode);
}

std::int64_t Tell64(std::FILE* stream) {
  if (stream == nullptr) return -1;
  off_t pos = ::ftello(stream);
  return pos < 0 ? -1 : static_cast<std::int64_t>(pos);
}

int Seek64(std::FILE* stream, std::int64_t offset, int origin) {
  if (stream == nullptr) return -1;
  return ::fseeko(stream, static_cast<off_t>(offset), origin) == 0 ? 0 : -1;
}

std::optional<std::string> NativeFromWide(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size()) return std::nullopt;
      std::uint32_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::optional<std::u16string> WideFromNative(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b0 = static_cast<unsigned char>(text[i]);
    std::uint32_t c;
    std::size_t extra;
    if (b0 < 0x80) { c = b0; extra = 0; }
    else if (b0 >= 0xC2 && b0 <= 0xDF) { c = b0 & 0x1F; extra = 1; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { c = b0 & 0x0F; extra = 2; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { c = b0 & 0x07; extra = 3; }
    else return std::nullopt;
    if (i + extra >= text.size()) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace catv5::platform
