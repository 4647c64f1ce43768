/*
 * Carries out the library's system services with POSIX calls, iconv and the UTF converters.
 * Functions that take a UTF-16 name first spell it in UTF-8 with NativeFromWide and then go on to
 * the 8-bit function or the system call, so the rules for a path sit in one place. Some stream
 * functions work on the descriptor beneath a FILE, past the C library's buffer; there the order of
 * flush, system call and seek matters, as in TruncateStream and CopyInSystem. Failures are
 * reported through the return value: -1, null, false or an empty optional.
 */
#include "core/platform/Platform.h"

#include "core/text/Utf.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <fcntl.h>
#include <cstdlib>
#include <unistd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace catv5::platform {

#if defined(MADV_HUGEPAGE) || defined(MADV_FREE)
namespace {

// Gives the advice to the whole pages of `page` bytes (a power of two) that lie inside the block.
void AdviseWholePages(void* block, std::size_t bytes, std::uintptr_t page, int advice) {
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  // The start is rounded up and the end down. With 4096-byte pages, a block of 0x3000 bytes at
  // 0x1100 gives first = 0x2000 and last = 0x4000, so two pages get the advice. Rounding outwards
  // would touch memory of neighbouring blocks, whose contents MADV_FREE could discard.
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + bytes) & ~(page - 1);
  // A block that holds no whole page gives last <= first and is skipped; the unsigned difference
  // would otherwise wrap. The result of madvise is ignored, as the advice is optional.
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace
#endif

void AdviseHugePages(void* block, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  AdviseWholePages(block, bytes, 2 * 1024 * 1024, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

void ReleasePagesLazily(void* block, std::size_t bytes) {
#if defined(MADV_FREE)
  // The page size is asked of the system because it differs between machines.
  AdviseWholePages(block, bytes, static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)), MADV_FREE);
#else
  (void)block;
  (void)bytes;
#endif
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

// Keeps an unset variable (nothing) apart from one set to an empty text. The value is copied, so
// the result does not depend on later changes to the environment.
std::optional<std::string> GetEnv(const char* name) {
  if (name == nullptr) return std::nullopt;
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Nothing comes back in three cases: the name cannot be spelt in UTF-8, the variable is not set,
// or its value is not well-formed UTF-8.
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
  // "rt" becomes "r"; "wb+" passes unchanged.
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c != 't') native.push_back(*c);
  }
  return std::fopen(path, native.c_str());
}

std::FILE* CreateExclusive(const char* path) {
  if (path == nullptr) return nullptr;
  // O_EXCL together with O_CREAT makes the existence test and the creation one step, so two
  // processes cannot both create the name. O_CLOEXEC keeps the descriptor out of programs started
  // later by exec.
  int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb+");
  // The stream owns the descriptor only once fdopen has succeeded; until then it must be closed
  // here.
  if (stream == nullptr) ::close(fd);
  return stream;
}

int RemoveNarrow(const char* path) {
  if (path == nullptr) return -1;
  // Only files and links go: an output or temporary path naming a device, a
  // pipe or a folder (/dev/null, say) is left in place.
  struct stat info {};
  // lstat describes a link itself, not its target, so a link to a folder or to a missing file
  // counts as a link and can be removed.
  if (::lstat(path, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) return -1;
  return std::remove(path) == 0 ? 0 : -1;
}

int AccessNarrow(const char* path, int mode) {
  if (path == nullptr) return -1;
  // F_OK alone asks for existence. Mode 6 has both bits set and asks for W_OK and R_OK together;
  // other bits of the mode are ignored.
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

namespace {

// Runs a file system call on the native spelling of a UTF-16 name; -1 when it cannot be spelt.
template <typename Call>
int WithNativeName(const char16_t* path, Call call) {
  if (path == nullptr) return -1;
  auto p = NativeFromWide(path);
  if (!p) return -1;
  int result = call(p->c_str());
  // A result of 0 or more passes through unchanged, since for OpenDescriptorWide it is the
  // descriptor.
  return result < 0 ? -1 : result;
}

}  // namespace

int ChangeDirectoryWide(const char16_t* path) {
  return WithNativeName(path, [](const char* p) { return ::chdir(p); });
}

int MakeDirectoryWide(const char16_t* path) {
  return WithNativeName(path, [](const char* p) { return ::mkdir(p, 0777); });
}

int RemoveDirectoryWide(const char16_t* path) {
  return WithNativeName(path, [](const char* p) { return ::rmdir(p); });
}

int OpenDescriptorWide(const char16_t* path, int flags, int permission) {
  return WithNativeName(path, [&](const char* p) { return ::open(p, flags, static_cast<mode_t>(permission)); });
}

std::optional<std::string> CurrentDirectoryNative() {
  std::string buffer(256, '\0');
  // Doubles the buffer while getcwd reports ERANGE, that is 256, 512, 1024 bytes and so on. The
  // limit is tested before doubling, so the last try has 2 MiB; any other error ends the loop at
  // once.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  // Cuts the unused rest of the buffer, from the terminator on.
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

std::optional<std::u16string> CurrentDirectoryWide() {
  const std::optional<std::string> buffer = CurrentDirectoryNative();
  if (!buffer) return std::nullopt;
  return WideFromNative(*buffer);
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

bool TruncateStream(std::FILE* stream, std::int64_t size) {
  // The flush must come before the cut: bytes still in the stream's buffer would otherwise be
  // written afterwards and could make the file longer again.
  if (stream == nullptr || size < 0 || std::fflush(stream) != 0) return false;
  if (::ftruncate(::fileno(stream), static_cast<off_t>(size)) != 0) return false;
  return Seek64(stream, size, SEEK_SET) == 0;
}

bool StillNamed(std::FILE* stream) {
  if (stream == nullptr) return false;
  struct stat info {};
  if (::fstat(::fileno(stream), &info) != 0) return false;
  // Devices and pipes have no name to lose.
  return !S_ISREG(info.st_mode) || info.st_nlink > 0;
}

namespace {

// Times are joined into one number: 2 s and 5 ns become 2000000005. The seconds are widened to 64
// bits before the multiplication, which would overflow 32 bits from 3 s on. The two branches
// differ only in the platform's field names.
void FromStat(const struct stat& st, FileIdentity& out) {
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.file = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::int64_t>(st.st_size);
  out.links = static_cast<std::uint64_t>(st.st_nlink);
  out.regular = S_ISREG(st.st_mode);
#if defined(__APPLE__)
  out.modified = std::int64_t{st.st_mtimespec.tv_sec} * 1000000000 + st.st_mtimespec.tv_nsec;
  out.changed = std::int64_t{st.st_ctimespec.tv_sec} * 1000000000 + st.st_ctimespec.tv_nsec;
#else
  out.modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  out.changed = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
#endif
}

}  // namespace

std::int64_t WallClockNanoseconds() {
  struct timespec now;
  // A failed clock call gives 0, the same value as the epoch itself.
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

bool IdentifyStream(std::FILE* stream, FileIdentity& out) {
  struct stat st;
  if (stream == nullptr) return false;
#if defined(__linux__) && defined(__x86_64__) && defined(SYS_fstat)
  // The fstat system call itself: the C library's fstat goes through fstatat
  // with an empty path, which costs a path lookup more on every check.
  if (::syscall(SYS_fstat, ::fileno(stream), &st) != 0) return false;
#else
  if (::fstat(::fileno(stream), &st) != 0) return false;
#endif
  FromStat(st, out);
  return true;
}

std::int64_t CopyInSystem(std::FILE* from, std::FILE* to, std::int64_t n) {
  // What `to` still buffers must reach the file first, because the system call below writes to the
  // descriptor directly.
  if (from == nullptr || to == nullptr || n <= 0 || std::fflush(to) != 0) return 0;
  // A stream without a position (a pipe) is left to the caller's copy untouched.
  off_t in = static_cast<off_t>(Tell64(from));
  // Tell64 gives the streams' logical positions, which for `from` takes account of bytes already
  // read ahead into its buffer. The copy starts from these offsets, not from those of the
  // descriptors.
  off_t out = static_cast<off_t>(Tell64(to));
  if (in < 0 || out < 0) return 0;
  std::int64_t copied = 0;
  while (copied < n) {
    // At most 1 GiB a call: n = 2.5 GiB goes as 1, 1 and 0.5 GiB if each call copies all it was
    // asked for. A shorter copy just leads to another round.
    const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(n - copied, std::int64_t{1} << 30));
    // The call moves `in` and `out` on by the bytes copied but leaves the descriptors' own offsets
    // alone, so the streams have to be set afterwards.
    const ssize_t done = ::copy_file_range(::fileno(from), &in, ::fileno(to), &out, piece, 0);
    if (done < 0 && errno == EINTR) continue;
    // 0: the source ended; an error: these files cannot be copied between here.
    if (done <= 0) break;
    copied += done;
  }
  if (copied == 0) return 0;
  // Both streams are moved to where the copy ended; without this the next read would repeat bytes
  // and the next write would overwrite the copy.
  if (Seek64(from, static_cast<std::int64_t>(in), SEEK_SET) != 0 ||
      Seek64(to, static_cast<std::int64_t>(out), SEEK_SET) != 0) {
    return -1;
  }
  return copied;
}

bool ReadAt64(std::FILE* stream, std::int64_t offset, void* buffer, std::size_t n) {
  if (stream == nullptr || offset < 0) return false;
  const int fd = ::fileno(stream);
  auto* to = static_cast<unsigned char*>(buffer);
  while (n > 0) {
    // pread may return fewer bytes than asked for, so pointer, offset and rest move on together
    // until n is 0. The end of the file (0) before that counts as failure, and the buffer may then
    // be partly filled. With n = 0 the result is true without a read.
    const ssize_t got = ::pread(fd, to, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    offset += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAt64(std::FILE* stream, std::int64_t offset, const void* buffer, std::size_t n) {
  if (stream == nullptr || offset < 0) return false;
  const int fd = ::fileno(stream);
  const auto* from = static_cast<const unsigned char*>(buffer);
  while (n > 0) {
    // A short write is continued from where it stopped. After a failure, the bytes already written
    // stay in the file.
    const ssize_t put = ::pwrite(fd, from, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    from += put;
    offset += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

std::optional<std::string> NativeFromWide(std::u16string_view text) {
  // ASCII text is narrowed unit by unit, as the conversion would.
  if (std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x80; }))
    return std::string(text.begin(), text.end());
  // At most three bytes per UTF-16 unit.
  std::string out(3 * text.size(), '\0');
  // The strict mode makes an unpaired surrogate fail, unlike the lenient mode of the path helpers'
  // conversions. `target` ends behind the last byte written, which gives the final length.
  const char16_t* source = text.data();
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  int result = catv5::text::ConvertRangeUtf16ToUtf8(&source, text.data() + text.size(), &target,
                                                    target + out.size(), catv5::text::kStrictConversion);
  if (result != catv5::text::kConversionOk) return std::nullopt;
  out.resize(static_cast<std::size_t>(target - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

std::optional<std::u16string> WideFromNative(std::string_view text) {
  // At most one UTF-16 unit per byte.
  std::u16string out(text.size(), u'\0');
  // The text is taken by its length and needs no terminator; an empty one gives an empty result,
  // not a failure.
  const auto* source = reinterpret_cast<const unsigned char*>(text.data());
  char16_t* target = out.data();
  int result = catv5::text::ConvertRangeUtf8ToUtf16(&source, source + text.size(), &target,
                                                    target + out.size(), catv5::text::kStrictConversion);
  if (result != catv5::text::kConversionOk) return std::nullopt;
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

std::optional<std::u16string> WideFromCodePage(std::string_view text, unsigned codePage) {
  bool known = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
               (codePage >= 1250 && codePage <= 1258);
  if (!known) return std::nullopt;
  const std::string from = "CP" + std::to_string(codePage);
  // The byte order is named outright so that the units come out in the machine's own order and
  // without a byte order mark.
  const char* to = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  iconv_t converter = ::iconv_open(to, from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A byte gives at most one UTF-16 unit in these code pages, or two for a pair.
  std::u16string wide(text.size() * 2 + 2, u'\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = reinterpret_cast<char*>(wide.data());
  // iconv counts in bytes on both sides, so the unit count is doubled here and the rest halved
  // again at the end.
  std::size_t outLeft = wide.size() * sizeof(char16_t);
  std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  // Some code pages (1258) hold back the last character for a combining mark; flush it.
  if (done != static_cast<std::size_t>(-1)) done = ::iconv(converter, nullptr, nullptr, &out, &outLeft);
  ::iconv_close(converter);
  // Both calls must have succeeded and the input must be used up; a character cut off at the end
  // of the text fails as well.
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  // For 3 input bytes the buffer has 8 units, or 16 bytes. If 6 bytes were written, outLeft is 10
  // and 8 - 5 = 3 units remain.
  wide.resize(wide.size() - outLeft / sizeof(char16_t));
  return wide;
}

}  // namespace catv5::platform
