/*
 * Converts text between UTF-8, UTF-16, UTF-32 and some code pages, and runs file operations on
 * UTF-8 paths by way of UTF-16. The general Unicode conversions size a malloc buffer for the worst
 * case and leave the work to ConvertText, which converts the terminator along with the text. The
 * path functions hold their UTF-16 text in a WideText, pass it to the platform layer and release
 * it on return. No state is kept between calls.
 */
#include "core/platform/PathHelpers.h"

#include <cstdlib>
#include <cstring>

#include "core/platform/Platform.h"
#include "core/text/Utf.h"

// The check up front carries the loop: ValidateUtf8 turns bad text away and its count sizes the
// buffer, so p[1] and p[2] are read below without a test of their own.
int V5FileDecodeUtf8(const char* text, char16_t** out) {
  if (out == nullptr) return -1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const int count = catv5::text::ValidateUtf8(bytes);
  if (count < 0) return -1;
  auto* wide = static_cast<char16_t*>(std::malloc((static_cast<std::size_t>(count) + 1) * sizeof(char16_t)));
  if (wide == nullptr) return -1;
  int k = 0;
  for (const unsigned char* p = bytes; *p != 0 && k < count; ++k) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
      wide[k] = b0;
      p += 1;
    } else if (b0 < 0xE0) {
      // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. The mask 0x3F keeps one bit more than a two-byte
      // lead carries, but that bit is 0 in the leads C0 to DF.
      wide[k] = static_cast<char16_t>(((b0 & 0x3F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else {
      // E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC.
      wide[k] = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
    }
  }
  wide[k] = 0;
  *out = wide;
  return count;
}

namespace catv5::reader {

namespace {

// Owns a converted UTF-16 buffer for the length of one call.
struct WideText {
  char16_t* text = nullptr;
  WideText() = default;
  // No copies: two owners would free the same buffer.
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  ~WideText() { std::free(text); }
  // A null path fails, an empty one converts to an empty text. On failure `text` stays null, which
  // free accepts. Call it once per object: a second success would replace the pointer without
  // freeing the first buffer.
  bool From(const char* utf8) { return IsUtf8Lead(utf8) == 1 && Utf8ToUtf16(utf8, &text) >= 0; }
};

template <typename Unit>
std::size_t UnitLength(const Unit* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Runs one range conversion into a new buffer of `capacity` target units. The
// terminator is converted with the text, so a lone surrogate at its end is
// carried over like any other.
template <typename From, typename To, typename Convert>
int ConvertText(const From* text, To** out, std::size_t length, std::size_t capacity, Convert convert) {
  if (out == nullptr) return -1;
  auto* buffer = static_cast<To*>(std::malloc(capacity * sizeof(To)));
  if (buffer == nullptr) return -1;
  const From* source = text;
  To* target = buffer;
  // The range ends at length + 1, so the output gets its zero from the conversion itself; the
  // count returned below leaves that unit out.
  if (convert(&source, text + length + 1, &target, buffer + capacity, text::kLenientConversion) !=
      text::kConversionOk) {
    std::free(buffer);
    return -1;
  }
  *out = buffer;
  return static_cast<int>(target - buffer) - 1;
}

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

}  // namespace

// Looks no further than the first character: "a" followed by a stray byte still gives 1, and it is
// left to the conversion to find the error.
int IsUtf8Lead(const char* text) {
  if (text == nullptr) return 0;
  if (*text == '\0') return 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  return text::CheckUtf8SequenceAt(bytes, bytes + std::strlen(text)) ? 1 : 0;
}

int Utf8ToUtf16(const char* text, char16_t** out) {
  if (text == nullptr) return -1;
  // ASCII text (most paths) is widened unit by unit, as the conversion would.
  std::size_t n = 0;
  while (static_cast<unsigned char>(text[n]) - 1u < 0x7Fu) ++n;
  // The loop above ends at two kinds of byte with one unsigned test: 0 wraps round to the largest
  // value and 0x80 gives 0x7F, neither of them below 0x7F. Stopping at 0 therefore means that the
  // whole text is ASCII.
  if (text[n] == '\0') {
    if (out == nullptr) return -1;
    auto* wide = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (wide == nullptr) return -1;
    for (std::size_t i = 0; i <= n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    *out = wide;
    return static_cast<int>(n);
  }
  if (IsUtf8Lead(text) != 1) return -1;
  // Every UTF-8 sequence gives at most as many UTF-16 units as it has bytes.
  n += std::strlen(text + n);
  // The conversion starts again at the first byte, not where the ASCII run ended, so n must be the
  // length of the whole text by now.
  return ConvertText(Bytes(text), out, n, n + 1, text::ConvertRangeUtf8ToUtf16);
}

int Utf8ToUtf32(const char* text, char32_t** out) {
  if (text == nullptr || IsUtf8Lead(text) != 1) return -1;
  std::size_t n = std::strlen(text);
  return ConvertText(Bytes(text), out, n, n + 1, text::ConvertRangeUtf8ToUtf32);
}

int Utf16ToUtf8(const char16_t* text, char** out) {
  if (text == nullptr) return -1;
  std::size_t n = UnitLength(text);
  // A unit takes at most 3 bytes, and a surrogate pair 4 for its two units, so 3 * n bytes and the
  // terminator fit.
  return ConvertText(text, reinterpret_cast<unsigned char**>(out), n, 3 * n + 2, text::ConvertRangeUtf16ToUtf8);
}

int Utf16ToUtf32(const char16_t* text, char32_t** out) {
  if (text == nullptr) return -1;
  std::size_t n = UnitLength(text);
  return ConvertText(text, out, n, n + 2, text::ConvertRangeUtf16ToUtf32);
}

int Utf32ToUtf16(const char32_t* text, char16_t** out) {
  if (text == nullptr) return -1;
  std::size_t n = UnitLength(text);
  // A value above U+FFFF becomes a surrogate pair, hence two target units for each source unit.
  return ConvertText(text, out, n, 2 * n + 2, text::ConvertRangeUtf32ToUtf16);
}

int Utf32ToUtf8(const char32_t* text, char** out) {
  if (text == nullptr) return -1;
  std::size_t n = UnitLength(text);
  return ConvertText(text, reinterpret_cast<unsigned char**>(out), n, 4 * n + 2, text::ConvertRangeUtf32ToUtf8);
}

int CodePageToUtf16(const char* text, char16_t** out, int codePage) {
  if (text == nullptr || out == nullptr || codePage < 0) return -1;
  // The terminator is converted with the text.
  auto wide = platform::WideFromCodePage(std::string_view(text, std::strlen(text) + 1), static_cast<unsigned>(codePage));
  // The converted terminator counts as a unit, so an empty text still arrives here with size 1 and
  // returns 0.
  if (!wide || wide->empty()) return -1;
  auto* buffer = static_cast<char16_t*>(std::malloc(wide->size() * sizeof(char16_t)));
  if (buffer == nullptr) return -1;
  std::memcpy(buffer, wide->data(), wide->size() * sizeof(char16_t));
  *out = buffer;
  return static_cast<int>(wide->size()) - 1;
}

int CodePageToUtf8(const char* text, char** out, int codePage) {
  char16_t* wide = nullptr;
  if (CodePageToUtf16(text, &wide, codePage) < 0) return -1;
  int length = Utf16ToUtf8(wide, out);
  // Released whether or not the second step worked; after a failure `length` is already -1.
  FreeConverted(wide);
  return length;
}

void FreeConverted(void* buffer) { std::free(buffer); }

int V5FileUtf8ToUtf16(const char* text, char16_t** out) {
  if (out == nullptr) return -1;
  *out = nullptr;
  return V5FileDecodeUtf8(text, out);
}

int V5FileUtf16ToUtf8(const char16_t* text, unsigned char** out) {
  if (out == nullptr) return -1;
  *out = nullptr;
  return text::ConvertUtf16ToUtf8(text, out);
}

int CC5IsUtf8Text(const char* text) {
  // The count is negative for ill-formed text and 0 for empty text; both give 0 here.
  return text != nullptr && text::ValidateUtf8(Bytes(text)) > 0 ? 1 : 0;
}

int Utf8TestPermission(const char* path, int mode) {
  WideText wide;
  if (!wide.From(path)) return -1;
  return platform::AccessWide(wide.text, mode) == 0 ? 0 : -1;
}

std::FILE* Utf8OpenShared(const char* path, const char* mode, int /*shareFlag*/) {
  WideText widePath;
  WideText wideMode;
  // The mode is converted like the path because OpenWide takes both in UTF-16. If the second
  // conversion fails, the destructor still frees the first.
  if (!widePath.From(path) || !wideMode.From(mode)) return nullptr;
  return platform::OpenWide(widePath.text, wideMode.text);
}

int Utf8Remove(const char* path) {
  WideText wide;
  if (!wide.From(path)) return -1;
  return platform::RemoveWide(wide.text) == 0 ? 0 : -1;
}

int Utf8ChangeDirectory(const char* path) {
  WideText wide;
  return wide.From(path) ? platform::ChangeDirectoryWide(wide.text) : -1;
}

int Utf8MakeDirectory(const char* path) {
  WideText wide;
  return wide.From(path) ? platform::MakeDirectoryWide(wide.text) : -1;
}

int Utf8RemoveDirectory(const char* path) {
  WideText wide;
  return wide.From(path) ? platform::RemoveDirectoryWide(wide.text) : -1;
}

int Utf8OpenDescriptor(const char* path, int openFlags, int /*shareFlag*/, int permission) {
  WideText wide;
  return wide.From(path) ? platform::OpenDescriptorWide(wide.text, openFlags, permission) : -1;
}

bool Utf8OpenInputStream(const char* path, std::ios_base::openmode mode, std::ifstream& stream) {
  WideText wide;
  if (!wide.From(path)) return false;
  auto native = platform::NativeFromWide(wide.text);
  if (!native) return false;
  // open() clears the state on success and sets failbit on failure, also for a stream already open.
  stream.open(*native, mode | std::ios_base::in);
  return !stream.fail();
}

char* Utf8GetCurrentDirectory(char* buffer, int size) {
  if (size < 0 || (size > 0 && buffer == nullptr)) return nullptr;
  auto wide = platform::CurrentDirectoryWide();
  if (!wide) return nullptr;
  char* utf8 = nullptr;
  int length = Utf16ToUtf8(wide->c_str(), &utf8);
  if (length < 0) return nullptr;
  constexpr int kNewBufferSize = 261;
  int capacity = size == 0 ? kNewBufferSize : size;
  char* target = nullptr;
  // The terminator needs a byte, so the length must be strictly below the capacity: 260 bytes fit
  // the new 261-byte buffer, 261 do not. Otherwise `target` stays null and the temporary text is
  // still freed below.
  if (length < capacity) target = size == 0 ? static_cast<char*>(std::malloc(kNewBufferSize)) : buffer;
  if (target != nullptr) std::memcpy(target, utf8, static_cast<std::size_t>(length) + 1);
  FreeConverted(utf8);
  return target;
}

int V5FileAccess(const char* path, int mode) {
  if (path == nullptr || (mode != 0 && mode != 2 && mode != 4 && mode != 6)) return -1;
  if (Utf8TestPermission(path, mode) == 0) return 0;
  // A path in some other 8-bit encoding usually fails to decode above and gets its answer here,
  // from its own bytes.
  return platform::AccessNarrow(path, mode) == 0 ? 0 : -1;
}

}  // namespace catv5::reader
