#include "reader/file/V5FileDirectory.h"
#include "core/text/TextCopy.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/platform/Platform.h"
#include "core/platform/PathHelpers.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileHandles.h"
#include "reader/file/V5FileValues.h"

namespace {

// Streams read whole are handed out where they lie in the file's bytes
// (V5FileStreamBytes), except under AddressSanitizer (see kV5StreamViews).
constexpr bool kStreamViews = kV5StreamViews;

constexpr char kMagic[] = "V5_CFV2";
constexpr char kDirectoryTag[] = "CATIA_V5 CB0001";
constexpr char kEndTag[] = "CB__END";
constexpr std::int64_t kMinimumFileSize = 100;
// Fixed fields of the directory before n: tag, six 16-bit words, two words, 29 bytes.
constexpr std::int64_t kDirectoryFixed = 15 + 12 + 8 + 29;

using File = catv5::reader::FileHandle;

std::int64_t FileSize(std::FILE* f) {
  if (catv5::platform::Seek64(f, 0, SEEK_END) != 0) return -1;
  return catv5::platform::Tell64(f);
}

bool ReadAt(std::FILE* f, std::int64_t offset, void* buffer, std::size_t n) {
  if (catv5::platform::Seek64(f, offset, SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, n, f) == n;
}

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A bounded cursor over the bytes from some file position to the end of the
// file: every read checks the remaining count R first.
class Cursor {
public:
  Cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Remaining() const { return size_ - at_; }
  bool Bytes(void* out, std::size_t n) {
    if (n > Remaining()) return false;
    if (n != 0) std::memcpy(out, data_ + at_, n);
    at_ += n;
    return true;
  }
  bool Skip(std::uint64_t n) {
    if (n > Remaining()) return false;
    at_ += static_cast<std::size_t>(n);
    return true;
  }
  bool U32(std::uint32_t& v) {
    unsigned char b[4];
    if (!Bytes(b, 4)) return false;
    v = Be32(b);
    return true;
  }
  bool U16(std::uint16_t& v) {
    unsigned char b[2];
    if (!Bytes(b, 2)) return false;
    v = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
    return true;
  }
  bool Words(std::uint32_t* v, int n) {
    for (int i = 0; i < n; ++i)
      if (!U32(v[i])) return false;
    return true;
  }
  const unsigned char* Here() const { return data_ + at_; }

private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the header at the magic says.
struct Header {
  std::int64_t fileSize = 0;
  std::int64_t directory = 0;  // D + m
  std::int64_t length = 0;     // E
};

// Reads and checks the header words: -2 short file, -1 refused, 0.
int ReadHeader(const V5FileLease& f, int magicOffset, Header& h) {
  h.fileSize = f.Size();
  if (h.fileSize < 0) return -1;
  if (h.fileSize < kMinimumFileSize) return -2;
  // Magic, D, E and the 14 further words; the file holds them (m + 72 < 100).
  unsigned char header[8 + 8 + 56];
  if (!f.Read(magicOffset, header, sizeof header)) return -1;
  const auto d = static_cast<std::int32_t>(Be32(header + 8));
  const auto e = static_cast<std::int32_t>(Be32(header + 12));
  if (d < 1 || e < 1) return -1;
  // The magic offset moves the directory, not its length. 64-bit sums.
  h.directory = std::int64_t{d} + magicOffset;
  h.length = e;
  if (h.directory > h.fileSize || h.directory + h.length > h.fileSize) return -1;
  return 0;
}

bool SameIgnoringCase(const unsigned char* bytes, const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char a = bytes[i];
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// Reads the directory preamble up to the first tag. Returns 76 + n, or -1.
std::int64_t ReadPreamble(Cursor& c) {
  unsigned char tag[15];
  if (!c.Bytes(tag, sizeof tag) || !SameIgnoringCase(tag, kDirectoryTag, sizeof tag)) return -1;
  if (!c.Skip(12) || !c.Skip(8) || !c.Skip(29)) return -1;
  std::uint32_t n = 0;
  if (!c.U32(n)) return -1;
  // n + 8 in 64 bits: a value near 2^32 cannot wrap to a small skip.
  if (!c.Skip(std::uint64_t{n} + 8)) return -1;
  return kDirectoryFixed + 4 + std::int64_t{n} + 8;
}

// Names are narrowed to at most this many units, as V5FileNarrowNameInto does.
constexpr std::size_t kNarrowLimit = 40000;
// Room after the names' units and after their narrowed texts for the last
// name's eight-unit steps.
constexpr std::size_t kUnitSlack = 8;

// What a directory's entries take (counted by a walk over it, or the most its
// bytes can hold), then the offsets the filling walk puts them at.
struct Extent {
  std::size_t entries = 0;
  std::size_t blocks = 0;
  std::size_t units = 0;   // UTF-16 units of the names, each with its NUL
  std::size_t narrow = 0;  // bytes for the narrowed names, each with its NUL
};

// The fewest bytes an entry takes (its tag, 68 bytes, an empty name, 82 bytes
// and 8 closing bytes) and the bytes of a block: bounds of what a directory's
// bytes can hold.
constexpr std::size_t kLeastEntryBytes = 8 + 68 + 82 + 8;
constexpr std::size_t kBlockBytes = 20;
// Directories up to this size are filled in one walk into a block sized from
// their bytes (about four times them at most, most of it never touched).
constexpr std::size_t kBoundedDirectoryBytes = std::size_t{1} << 20;

// Where the filling walk puts the entries: all in one block.
struct Fill {
  V5FileDirEntry* dir;
  V5FileStreamEntry* streams;
  V5FileBlock* blocks;
  char16_t* units;
  char* narrow;
};

// n big-endian words at p into out, four at a time where SSE2 is there (the
// bytes of each 16-bit half swapped, then the halves).
inline void Be32Words(const unsigned char* p, std::uint32_t* out, int n) {
  int w = 0;
#if defined(__SSE2__)
  for (; w + 4 <= n; w += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * w));
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), v);
  }
#endif
  for (; w < n; ++w) out[w] = Be32(p + 4 * w);
}

// A name's narrowed form keeps the low byte of each of its big-endian units,
// up to the first that is 0 (at most kNarrowLimit units).

// Reads one entry after its tag: counted into `at`, and written where `fill`
// says (null on the counting walk, which only checks and measures). False when
// the entry does not fit in the file.
bool ReadEntry(Cursor& c, const unsigned char tag[8], int magicOffset, const Fill* fill, Extent& at,
               bool& sceneGraph) {
  // Word, stamp, nine words and the name length: 68 bytes.
  if (c.Remaining() < 68) return false;
  const unsigned char* p = c.Here();
  const std::uint32_t nameLength = Be32(p + 64);
  c.Skip(68);
  if (nameLength > c.Remaining()) return false;
  const std::size_t units = nameLength / 2;
  const unsigned char* name = c.Here();
  c.Skip(nameLength);
  // Kind word, directory id, a 16-bit word, three words, a stamp and nine words: 82 bytes.
  if (c.Remaining() < 82) return false;
  const unsigned char* q = c.Here();
  const std::uint32_t kindWord = Be32(q);
  const auto size = static_cast<std::int32_t>(Be32(q + 14));
  c.Skip(82);
  // Blocks follow while their lengths add up to less than S; an empty stream
  // of kind word 87 and above has exactly one. Each block takes 20 bytes of
  // the file, so the loop ends with the file at the latest.
  std::int64_t sum = 0;
  std::int32_t blockCount = 0;
  V5FileBlock* blocks = fill != nullptr ? fill->blocks + at.blocks : nullptr;
  while ((size > 0 && sum < size) || (size == 0 && kindWord > 86 && blockCount == 0)) {
    if (c.Remaining() < 20) return false;
    const unsigned char* b = c.Here();
    c.Skip(20);
    const std::uint32_t offset = Be32(b + 4);
    const auto length = static_cast<std::int32_t>(Be32(b + 8));
    if (length < 0) return false;
    if (offset > std::numeric_limits<std::uint32_t>::max() - static_cast<std::uint32_t>(magicOffset)) return false;
    if (blocks != nullptr) {
      V5FileBlock& out = blocks[blockCount];
      Be32Words(b, out.word, 5);
      out.word[1] += static_cast<std::uint32_t>(magicOffset);
    }
    ++blockCount;
    sum += length;
  }
  if (c.Remaining() < 8) return false;
  const unsigned char* closing = c.Here();
  c.Skip(8);
  if (fill != nullptr) {
    V5FileDirEntry& d = fill->dir[at.entries];
    V5FileStreamEntry& s = fill->streams[at.entries];
    d.TagWord1 = Be32(tag);
    d.TagWord2 = Be32(tag + 4);
    d.Word = Be32(p);
    std::memcpy(d.Stamp, p + 4, 24);
    Be32Words(p + 28, d.Words, 9);
    d.NameLength = nameLength;
    char16_t* wide = fill->units + at.units;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Eight units at a time, each 16-bit unit's bytes swapped, the last eight
    // too: the entry's 82 bytes follow the name, and the block leaves room
    // for the units written past it (the next entry's, or kUnitSlack).
    for (; i < units; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + 2 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + i), _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
    }
#endif
    for (; i < units; ++i) wide[i] = static_cast<char16_t>((name[2 * i] << 8) | name[2 * i + 1]);
    wide[units] = 0;
    // The narrowed name, measured while it is copied.
    char* narrow = fill->narrow + at.narrow;
    const std::size_t limit = std::min(units, kNarrowLimit);
    std::size_t narrowed = 0;
#if defined(__SSE2__)
    // Eight units at a time while none of them has a low byte of 0.
    for (; narrowed + 8 <= limit; narrowed += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + 2 * narrowed));
      const __m128i low = _mm_packus_epi16(_mm_srli_epi16(v, 8), _mm_setzero_si128());
      if ((_mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128())) & 0xFF) != 0) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(narrow + narrowed), low);
    }
    if (narrowed < limit) {
      // The last eight (or those up to a low byte of 0) in one step as well.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + 2 * narrowed));
      const __m128i low = _mm_packus_epi16(_mm_srli_epi16(v, 8), _mm_setzero_si128());
      unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128()))) & 0xFFu;
      if (limit - narrowed < 8) ends |= 1u << (limit - narrowed);
      if (ends != 0) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(narrow + narrowed), low);
        narrowed += static_cast<std::size_t>(__builtin_ctz(ends));
      }
    }
#endif
    for (; narrowed < limit; ++narrowed) {
      const unsigned char low = name[2 * narrowed + 1];
      if (low == 0) break;
      narrow[narrowed] = static_cast<char>(low);
    }
    narrow[narrowed] = 0;
    if (narrowed == 10 && std::memcmp(narrow, "SceneGraph", 10) == 0) sceneGraph = true;
    d.Name = wide;
    d.Narrow = narrow;
    d.NarrowLength = static_cast<std::uint32_t>(narrowed);
    d.KindWord = kindWord;
    d.DirectoryId = Be32(q + 4);
    d.Word16 = static_cast<std::uint16_t>((q[8] << 8) | q[9]);
    s.Word0 = Be32(q + 10);
    s.Size = size;
    s.Word2 = Be32(q + 18);
    std::memcpy(s.Stamp, q + 22, 24);
    Be32Words(q + 46, s.Words, 9);
    s.BlockCount = blockCount;
    s.Blocks = blockCount > 0 ? blocks : nullptr;
    s.Closing[0] = Be32(closing);
    s.Closing[1] = Be32(closing + 4);
  }
  // The narrowed name takes at most a byte per unit: the counting walk does
  // not read the names.
  at.units += units + 1;
  at.narrow += units + 1;
  at.blocks += static_cast<std::size_t>(blockCount);
  ++at.entries;
  return true;
}

// Walks the entries after the preamble up to the "CB__END" tag: false when
// one does not fit in the bytes.
bool WalkEntries(Cursor c, int magicOffset, const Fill* fill, Extent& at, bool& sceneGraph) {
  unsigned char tag[8];
  if (!c.Bytes(tag, 8)) return false;
  while (std::memcmp(tag, kEndTag, 7) != 0) {
    if (at.entries >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    if (!ReadEntry(c, tag, magicOffset, fill, at, sceneGraph)) return false;
    if (!c.Bytes(tag, 8)) return false;
  }
  return true;
}

constexpr std::size_t AlignUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Handles held by all contexts of the process; past kV5MaxKeptFiles a context
// opens its file for each operation instead, so that many open documents do
// not use up the process's descriptors.
std::atomic<int> gKeptFiles{0};

// Bytes read whole that contexts keep between their operations, all contexts
// of the process together; past the share a context reads its file again for
// each operation.
constexpr std::int64_t kLastingBytes = std::int64_t{64} << 20;
std::atomic<std::int64_t> gLastingBytes{0};

// File times move in steps of the file system's clock (a tick of the system's
// clock, whole seconds on some file systems). Bytes read while the file's last
// write is closer than this to the time of reading may be followed by a write
// that leaves the same time, so they serve their scope only. A time with a
// part below the second comes from a file system that keeps finer times (the
// system clock's tick, at most some milliseconds): there a shorter wait does.
constexpr std::int64_t kSettledNanoseconds = std::int64_t{3} * 1000000000;
constexpr std::int64_t kSettledFineNanoseconds = std::int64_t{100} * 1000000;

// Whether a file of that identity, looked at when the wall clock showed `at`,
// had not been written for long enough that a later write changes its times.
bool Settled(const catv5::platform::FileIdentity& found, std::int64_t at) {
  if (at == 0) return false;
  const bool fine = found.modified % 1000000000 != 0;
  return found.modified < at - (fine ? kSettledFineNanoseconds : kSettledNanoseconds);
}

// A read by position costs about what copying this many bytes does (the call
// into the system): once the reads of a file in pieces have cost half of what
// reading it whole does, it is read whole.
constexpr std::int64_t kPieceWorth = std::int64_t{16} << 10;

// Opens the context's path as V5FileOpenRead does (the UTF-16 path first, then
// the 8-bit path), close-on-exec. first tells whether the name tried first opened.
std::FILE* OpenContextPath(const V5FileContext* c, bool& first) {
  first = true;
  std::optional<std::string> wide;
  if (c->WidePath != nullptr) wide = catv5::platform::NativeFromWide(c->WidePath);
  if (wide) {
    if (std::FILE* f = catv5::platform::OpenNarrow(wide->c_str(), "rbe")) return f;
    first = false;
  }
  if (c->Path == nullptr) return nullptr;
  return catv5::platform::OpenNarrow(c->Path, "rbe");
}

}  // namespace

// The document file a context holds between its operations: the handle, what
// it is, opened by the name the context's path gives first.
struct V5FileKeptFile {
  V5FileKeptFile() = default;
  V5FileKeptFile(const V5FileKeptFile&) = delete;
  V5FileKeptFile& operator=(const V5FileKeptFile&) = delete;
  ~V5FileKeptFile() { Drop(); }
  // Takes the handle when the count allows it.
  bool Keep(std::FILE* f) {
    Drop();
    if (gKeptFiles.fetch_add(1) >= kV5MaxKeptFiles) {
      gKeptFiles.fetch_sub(1);
      return false;
    }
    file.reset(f);
    return true;
  }
  void Drop() {
    // The holds of scopes end with the handle: a file opened again is checked anew.
    held = 0;
    handedOver = false;
    trusted = false;
    pieces = 0;
    ReleaseWhole();
    if (!file) return;
    file.reset();
    gKeptFiles.fetch_sub(1);
  }

  const char16_t* widePath = nullptr;  // the context's path fields it was opened for
  const char* path = nullptr;
  catv5::reader::FileHandle file;
  catv5::platform::FileIdentity identity;
  // Scopes holding the file (V5FileReadScope), the size they found, the bytes
  // read whole for them (a scratch block, kept for the next file's read when
  // large: a fresh buffer per open costs a page fault per 4 KiB), and whether a
  // hold was handed over.
  int held = 0;
  std::int64_t heldSize = -1;
  unsigned char* whole = nullptr;
  bool handedOver = false;
  // The handle was opened by the binding of the operation under way (see
  // V5FileTrustBinding): the next lease takes it as the binding found it.
  bool trusted = false;
  const std::uint64_t serial = NextSerial();
  // The file as it was when its bytes were read whole, whether those bytes may
  // serve operations after their scope (while the file still looks the same),
  // and the bytes they take of the process's share.
  catv5::platform::FileIdentity wholeFound;
  catv5::platform::FileIdentity seen;  // what the last lease outside a scope found the file to be
  std::int64_t seenAt = 0;             // the wall clock just before it looked
  std::int64_t pieces = 0;             // reads by position from the handle
  int leases = 0;                      // leases alive on the handle
  bool wholeFresh = false;
  bool wholeLasting = false;
  std::int64_t wholeCharged = 0;

  void ReleaseWhole() {
    CgmGiveScratch(whole);
    whole = nullptr;
    wholeFresh = false;
    wholeLasting = false;
    if (wholeCharged != 0) gLastingBytes.fetch_sub(wholeCharged);
    wholeCharged = 0;
  }
  // Reads the file's first `size` bytes whole, as the file of identity `found`
  // (looked at when the wall clock showed `at`). They serve past their scope
  // while the file keeps that identity when it was settled then (Settled) and
  // the process's share takes them; for a scope (scopeOnly) they may serve it
  // only otherwise. A file above kV5WholeReadBytes is counted in the share in
  // any case. False (nothing read) when they may not be read so.
  bool ReadWhole(std::int64_t size, const catv5::platform::FileIdentity& found, std::int64_t at, bool scopeOnly) {
    if (!file || size < 1 || size > kV5LastingReadBytes) return false;
    const bool settled = found.size == size && Settled(found, at);
    if (!settled && !scopeOnly) return false;
    bool charged = settled || size > kV5WholeReadBytes;
    if (charged && gLastingBytes.fetch_add(size) + size > kLastingBytes) {
      gLastingBytes.fetch_sub(size);
      if (!scopeOnly || size > kV5WholeReadBytes) return false;
      charged = false;
    }
    ReleaseWhole();
    auto* bytes = static_cast<unsigned char*>(CgmTakeScratch(static_cast<std::size_t>(size)));
    if (bytes == nullptr || !catv5::platform::ReadAt64(file.get(), 0, bytes, static_cast<std::size_t>(size))) {
      CgmGiveScratch(bytes);
      if (charged) gLastingBytes.fetch_sub(size);
      return false;
    }
    whole = bytes;
    wholeFound = found;
    wholeFresh = settled;
    wholeLasting = settled && charged;
    wholeCharged = charged ? size : 0;
    pieces = 0;
    return true;
  }
  // Whether a file of that size read in pieces so far is better read whole.
  bool WorthReadingWhole(std::int64_t size) const {
    return size > 0 && size <= kV5LastingReadBytes && pieces > 0 && pieces * kPieceWorth >= size / 2;
  }
  // The bytes read whole still hold the file as it is now: it has the size and
  // the times it had when they were read.
  bool WholeStillServes(const catv5::platform::FileIdentity& now) const {
    return whole != nullptr && wholeLasting && now.size == wholeFound.size && now.modified == wholeFound.modified &&
           now.changed == wholeFound.changed;
  }
  void Unhold() {
    if (held > 0 && --held == 0) {
      handedOver = false;
      if (!wholeLasting && wholeFresh && heldSize > 0) {
        // Kept past the scope while the process's share allows.
        if (gLastingBytes.fetch_add(heldSize) + heldSize <= kLastingBytes) {
          wholeCharged = heldSize;
          wholeLasting = true;
        } else {
          gLastingBytes.fetch_sub(heldSize);
        }
      }
      if (!wholeLasting) ReleaseWhole();
    }
  }

private:
  static std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
  }
};

V5FileLease::V5FileLease(const V5FileContext* context) : context_(context) {
  if (context == nullptr) return;
  V5FileKeptFile* kept = context->KeptFile;
  if (kept != nullptr && (kept->widePath != context->WidePath || kept->path != context->Path)) kept->Drop();
  if (kept != nullptr && kept->file && kept->held > 0) {
    // Inside a scope: the file as the scope found it (and read whole once
    // reading it in pieces has cost enough).
    file_ = kept->file.get();
    kept_ = kept;
    serial_ = kept->serial;
    ++kept->leases;
    positional_ = true;
    size_ = kept->heldSize;
    if (kept->whole == nullptr && kept->WorthReadingWhole(size_)) kept->ReadWhole(size_, kept->seen, kept->seenAt, true);
    whole_ = kept->whole;
    return;
  }
  if (kept != nullptr && kept->file) {
    // The held file must still have a name: one removed, or replaced by another
    // file under its path, has none, and then the path is opened anew. Asking the
    // handle costs no path lookup; a file rewritten in place reads as it is now.
    catv5::platform::FileIdentity now;
    // A handle the binding of this operation opened is as the binding found it.
    const bool trusted = kept->trusted && kept->seen.links > 0;
    kept->trusted = false;
    // The time before looking, for bytes read whole after: not needed while
    // bytes kept whole are likely to serve.
    const std::int64_t at = trusted ? kept->seenAt
                            : kept->whole != nullptr && kept->wholeLasting
                                ? 0
                                : catv5::platform::WallClockNanoseconds();
    if (trusted) now = kept->seen;
    if (trusted || (catv5::platform::IdentifyStream(kept->file.get(), now) && now.links > 0 &&
                    catv5::platform::SameFile(now, kept->identity))) {
      file_ = kept->file.get();
      positional_ = true;
      size_ = now.size;
      kept->seen = now;
      kept->seenAt = at;
      // The bytes read whole serve while the file has not changed since; once
      // it has, they serve no more (they go with the next scope or the handle).
      if (kept->WholeStillServes(now)) {
        whole_ = kept->whole;
      } else {
        kept->wholeLasting = false;
        kept->wholeFresh = false;
        // A file read in pieces often enough is read whole, for this and the
        // next operations (not while another lease may read the bytes held).
        if (kept->leases == 0 && kept->WorthReadingWhole(size_) && kept->ReadWhole(size_, now, at, false))
          whole_ = kept->whole;
      }
      kept_ = kept;
      serial_ = kept->serial;
      ++kept->leases;
      return;
    }
    kept->Drop();
  }
  bool first = true;
  std::FILE* opened = OpenContextPath(context, first);
  if (opened == nullptr) return;
  catv5::platform::FileIdentity identity;
  const std::int64_t at = catv5::platform::WallClockNanoseconds();
  const bool regular = catv5::platform::IdentifyStream(opened, identity) && identity.regular;
  if (kept != nullptr && first && regular && kept->Keep(opened)) {
    kept->identity = identity;
    kept->widePath = context->WidePath;
    kept->path = context->Path;
    file_ = opened;
    kept_ = kept;
    serial_ = kept->serial;
    ++kept->leases;
    positional_ = true;
    size_ = identity.size;
    kept->seen = identity;
    kept->seenAt = at;
    return;
  }
  // Not kept: open for this operation only, measured and read as a stream.
  own_.reset(opened);
  file_ = opened;
  size_ = regular ? identity.size : FileSize(opened);
}

V5FileKeptFile* V5FileLease::Kept() const {
  if (kept_ == nullptr || context_->KeptFile != kept_ || kept_->serial != serial_) return nullptr;
  return kept_;
}

V5FileLease::~V5FileLease() {
  if (V5FileKeptFile* kept = Kept(); kept != nullptr && kept->leases > 0) --kept->leases;
}

bool V5FileLease::Read(std::int64_t offset, void* buffer, std::size_t n) const {
  if (file_ == nullptr) return false;
  if (n == 0) return true;
  if (whole_ != nullptr) {
    if (offset < 0 || offset > size_ || n > static_cast<std::uint64_t>(size_ - offset)) return false;
    std::memcpy(buffer, whole_ + offset, n);
    return true;
  }
  if (V5FileKeptFile* kept = Kept(); kept != nullptr && positional_) {
    // Read in pieces often enough, the file is read whole and the rest of this
    // operation reads from those bytes: inside a scope as it found the file,
    // outside one when no other lease may read bytes held before.
    ++kept->pieces;
    if (kept->held > 0 && kept->whole == nullptr && kept->WorthReadingWhole(size_))
      kept->ReadWhole(size_, kept->seen, kept->seenAt, true);
    else if (kept->held == 0 && kept->leases == 1 && kept->WorthReadingWhole(size_))
      kept->ReadWhole(size_, kept->seen, kept->seenAt, false);
    if ((kept->held > 0 || kept->WholeStillServes(kept->seen)) && kept->whole != nullptr &&
        kept->wholeFound.size == size_) {
      whole_ = kept->whole;
      if (offset < 0 || offset > size_ || n > static_cast<std::uint64_t>(size_ - offset)) return false;
      std::memcpy(buffer, whole_ + offset, n);
      return true;
    }
  }
  return positional_ ? catv5::platform::ReadAt64(file_, offset, buffer, n) : ReadAt(file_, offset, buffer, n);
}

const unsigned char* V5FileLease::View(std::int64_t offset, std::size_t n) const {
  if (whole_ == nullptr || offset < 0 || offset > size_ || n > static_cast<std::uint64_t>(size_ - offset)) return nullptr;
  return whole_ + offset;
}

V5FileReadScope::V5FileReadScope(const V5FileContext* context) : context_(context) {
  if (context == nullptr) return;
  // The time before the file is looked at: its times are compared with it.
  const std::int64_t started = catv5::platform::WallClockNanoseconds();
  // A lease names and checks the file (and keeps it when it may).
  const V5FileLease lease(context);
  V5FileKeptFile* kept = context->KeptFile;
  if (!lease || kept == nullptr || !kept->file) return;
  if (kept->held == 0) {
    kept->heldSize = lease.Size();
    // Bytes kept from an earlier scope serve when the lease found the file unchanged.
    if (lease.WholeBytes() == nullptr) {
      kept->ReleaseWhole();
      if (kept->heldSize > 0 && kept->heldSize <= kV5WholeReadBytes)
        kept->ReadWhole(kept->heldSize, kept->seen, started, true);
    }
  }
  ++kept->held;
  serial_ = kept->serial;
}

V5FileReadScope::~V5FileReadScope() {
  V5FileKeptFile* kept = context_ != nullptr ? context_->KeptFile : nullptr;
  // A file bound anew inside the scope is another one: it holds nothing of this scope.
  if (kept != nullptr && serial_ != 0 && kept->serial == serial_) kept->Unhold();
}

void V5FileReadScope::HandOver() {
  V5FileKeptFile* kept = context_ != nullptr ? context_->KeptFile : nullptr;
  if (kept != nullptr && serial_ != 0 && kept->serial == serial_ && !kept->handedOver) {
    kept->handedOver = true;
    serial_ = 0;
  }
}

void V5FileTakeOverReadScope(const V5FileContext* context) {
  V5FileKeptFile* kept = context != nullptr ? context->KeptFile : nullptr;
  if (kept == nullptr || !kept->handedOver) return;
  kept->handedOver = false;
  kept->Unhold();
}

void V5FileTrustBinding(const V5FileContext* context, bool trust) {
  V5FileKeptFile* kept = context != nullptr ? context->KeptFile : nullptr;
  if (kept != nullptr) kept->trusted = trust && kept->file && kept->held == 0;
}

void V5FileCloseKeptFile(V5FileContext* context) {
  if (context == nullptr) return;
  delete context->KeptFile;
  context->KeptFile = nullptr;
}

std::FILE* V5FileOpenRead(const V5FileContext* context) {
  if (context == nullptr) return nullptr;
  if (context->WidePath != nullptr) {
    if (std::FILE* f = catv5::platform::OpenWide(context->WidePath, u"rb")) return f;
  }
  if (context->Path != nullptr) return catv5::platform::OpenNarrow(context->Path, "rb");
  return nullptr;
}

int V5FileBindPath(const char* path, const char* companionName, V5FileContext* context) {
  if (context == nullptr) return -1;
  context->MagicOffset = 0;
  File file;
  bool byFirstName = false;
  if (path != nullptr) {
    std::free(context->WidePath);
    context->WidePath = nullptr;
    // The UTF-16 form first, opened by its system spelling (an ASCII path is
    // its own); the path converted once serves as the context's path.
    char16_t* wide = nullptr;
    const int units = catv5::reader::Utf8ToUtf16(path, &wide);
    if (units >= 0) {
      const bool ascii = static_cast<std::size_t>(units) == std::strlen(path);
      std::optional<std::string> native;
      if (!ascii) native = catv5::platform::NativeFromWide(wide);
      const char* spelling = ascii ? path : native ? native->c_str() : nullptr;
      if (spelling != nullptr) file.reset(catv5::platform::OpenNarrow(spelling, "rbe"));
      if (file) {
        context->WidePath = wide;
        wide = nullptr;
        // A path of an earlier binding must not stand in for this file.
        std::free(context->Path);
        context->Path = nullptr;
        byFirstName = ascii || *native == path;
      }
      std::free(wide);
    }
    if (!file) {
      // The path as code-page text.
      std::free(context->Path);
      context->Path = nullptr;
      file.reset(catv5::platform::OpenNarrow(path, "rbe"));
      // Opened by the name the first operation would open.
      byFirstName = true;
      if (file) context->Path = catv5::text::MallocTextCopy(path);
    }
  }
  if (companionName != nullptr) {
    std::free(context->CompanionName);
    context->CompanionName = catv5::text::MallocTextCopy(companionName);
  }
  // A file held for an earlier binding is closed; the new one is opened by the
  // first operation that reads it.
  V5FileCloseKeptFile(context);
  if (!file) return -1;
  context->KeptFile = new (std::nothrow) V5FileKeptFile;
  // The handle serves the operations that follow, as the one the first of
  // them would open and keep: the file is not opened again.
  V5FileKeptFile* kept = context->KeptFile;
  catv5::platform::FileIdentity identity;
  const std::int64_t at = catv5::platform::WallClockNanoseconds();
  std::FILE* handle = file.get();
  if (kept != nullptr && byFirstName && catv5::platform::IdentifyStream(handle, identity) && identity.regular &&
      kept->Keep(handle)) {
    (void)file.release();
    kept->identity = identity;
    kept->widePath = context->WidePath;
    kept->path = context->Path;
    kept->seen = identity;
    kept->seenAt = at;
  }
  // The magic at 0, else at 4: both in the first 11 bytes. A small file that
  // may be kept whole is read whole here, for the operations that follow;
  // otherwise the 11 bytes are read by position.
  const unsigned char* head = nullptr;
  unsigned char first[11];
  if (kept != nullptr && kept->file && identity.size >= static_cast<std::int64_t>(sizeof first) &&
      identity.size <= kV5WholeReadBytes && kept->ReadWhole(identity.size, identity, at, false)) {
    head = kept->whole;
  } else if (catv5::platform::ReadAt64(handle, 0, first, sizeof first)) {
    head = first;
  }
  if (head != nullptr && std::memcmp(head, kMagic, 7) != 0 && std::memcmp(head + 4, kMagic, 7) == 0)
    context->MagicOffset = 4;
  return 0;
}

int V5FileParseDirectory(const unsigned char* bytes, std::size_t size, int magicOffset, V5FileDirEntry** dir,
                         V5FileStreamEntry** streams, int* count, bool* sceneGraph) {
  if (dir == nullptr || streams == nullptr || count == nullptr) return -1;
  *dir = nullptr;
  *streams = nullptr;
  *count = 0;
  if (bytes == nullptr && size != 0) return -1;
  Cursor c(bytes, size);
  if (ReadPreamble(c) < 0) return -1;
  // The entries go into one block (entries, streams, blocks, names), so that a
  // directory costs one allocation whatever its entry count. A directory of at
  // most kBoundedDirectoryBytes gets a block sized for the most its bytes can
  // hold and is walked once; a larger one is counted by a first walk. Every
  // count is bounded by the bytes walked.
  Extent extent;
  bool named = false;  // found by the filling walk, which reads the names
  bool unread = false;
  const std::size_t left = c.Remaining();
  if (left <= kBoundedDirectoryBytes) {
    extent.entries = left / kLeastEntryBytes;
    extent.blocks = left / kBlockBytes;
    extent.units = left / 2 + extent.entries;
    extent.narrow = extent.units;
  } else if (!WalkEntries(c, magicOffset, nullptr, extent, unread)) {
    return -1;
  }
  std::size_t n = extent.entries;
  if (n != 0) {
    const std::size_t streamsAt = AlignUp(n * sizeof(V5FileDirEntry), alignof(V5FileStreamEntry));
    const std::size_t blocksAt = AlignUp(streamsAt + n * sizeof(V5FileStreamEntry), alignof(V5FileBlock));
    const std::size_t unitsAt = AlignUp(blocksAt + extent.blocks * sizeof(V5FileBlock), alignof(char16_t));
    const std::size_t narrowAt = unitsAt + (extent.units + kUnitSlack) * sizeof(char16_t);
    auto* block = static_cast<unsigned char*>(std::malloc(narrowAt + extent.narrow + kUnitSlack));
    if (block == nullptr) return -1;
    const Fill fill{reinterpret_cast<V5FileDirEntry*>(block), reinterpret_cast<V5FileStreamEntry*>(block + streamsAt),
                    reinterpret_cast<V5FileBlock*>(block + blocksAt), reinterpret_cast<char16_t*>(block + unitsAt),
                    reinterpret_cast<char*>(block + narrowAt)};
    Extent filled;
    if (!WalkEntries(c, magicOffset, &fill, filled, named) || filled.entries > n) {
      std::free(block);
      return -1;
    }
    n = filled.entries;
    if (n == 0) {
      std::free(block);
    } else {
      *dir = fill.dir;
      *streams = fill.streams;
    }
  } else if (left <= kBoundedDirectoryBytes && !WalkEntries(c, magicOffset, nullptr, extent, unread)) {
    // Too few bytes for an entry: the walk still tells a well-formed end from a broken one.
    return -1;
  }
  *count = static_cast<int>(n);
  if (sceneGraph != nullptr) *sceneGraph = named;
  return 0;
}

int V5FileReadDirectory(V5FileContext* context) {
  if (context == nullptr) return -1;
  const int m = context->MagicOffset;
  Header h;
  catv5::reader::MallocBuffer copy;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  const V5FileLease file(context);
  if (!file) return -1;
  if (const int r = ReadHeader(file, m, h); r != 0) return r;
  // Everything from the directory to the end of the file (at most the file):
  // where a scope holds the file's bytes, parsed where they lie.
  size = static_cast<std::size_t>(h.fileSize - h.directory);
  bytes = file.View(h.directory, size);
  if (bytes == nullptr && size > 0) {
    copy.reset(static_cast<unsigned char*>(std::malloc(size)));
    if (!copy || !file.Read(h.directory, copy.get(), size)) return -1;
    bytes = copy.get();
  }

  V5FileDirEntry* dir = nullptr;
  V5FileStreamEntry* streams = nullptr;
  int parsed = 0;
  bool sceneGraph = false;
  if (V5FileParseDirectory(bytes, size, m, &dir, &streams, &parsed, &sceneGraph) != 0) return -1;
  const auto count = static_cast<std::size_t>(parsed);
  V5FileFreeDirectory(context->DirEntries, context->StreamEntries, context->DirEntryCount);
  context->DirEntryCount = static_cast<std::int32_t>(count);
  context->DirEntries = dir;
  context->StreamEntries = streams;
  if (sceneGraph) {
    context->DocumentType = 2;
    return 2;
  }
  return 0;
}

namespace {

// A caller's open stream: measured once, read by seeking.
class StreamSource {
public:
  explicit StreamSource(std::FILE* f) : f_(f), size_(f != nullptr ? FileSize(f) : -1) {}
  explicit operator bool() const { return f_ != nullptr; }
  std::int64_t Size() const { return size_; }
  bool Read(std::int64_t offset, void* buffer, std::size_t n) const { return n == 0 || ReadAt(f_, offset, buffer, n); }
  const unsigned char* View(std::int64_t, std::size_t) const { return nullptr; }

private:
  std::FILE* f_;
  std::int64_t size_;
};

// Gathers the stream's blocks in chain order into a new buffer. A full read
// (limit >= S) needs blocks covering exactly S bytes and returns S or -1; a
// prefix read takes the first min(limit, S) bytes, stops once it has them, and
// returns that count or 0 when the blocks do not hold them.
template <typename Source>
int ReadChain(const Source& file, int index, std::int64_t limit, bool prefix, unsigned char** out,
              const V5FileContext* context, const unsigned char** view = nullptr) {
  if (out == nullptr) return -1;
  *out = nullptr;
  if (view != nullptr) *view = nullptr;
  if (!file || context == nullptr || index < 0 || index >= context->DirEntryCount ||
      context->StreamEntries == nullptr)
    return -1;
  const V5FileStreamEntry& s = context->StreamEntries[index];
  if (s.Size < 1) return s.Size;
  const int failure = prefix ? 0 : -1;
  const std::int64_t fileSize = file.Size();
  if (fileSize < 0 || s.Size > fileSize || s.BlockCount < 0 || (s.BlockCount > 0 && s.Blocks == nullptr))
    return failure;
  const std::int64_t want = prefix ? std::min<std::int64_t>(limit, s.Size) : s.Size;
  if (want < 1) return 0;
  if (!prefix && s.BlockCount == 1) {
    // One block (most streams): it must hold exactly the stream, inside the file.
    const std::int64_t offset = s.Blocks[0].word[1];
    const std::int64_t length = static_cast<std::int32_t>(s.Blocks[0].word[2]);
    if (length != want || offset + length > fileSize) return failure;
    if (view != nullptr && kStreamViews) {
      if (const unsigned char* bytes = file.View(offset, static_cast<std::size_t>(want))) {
        *view = bytes;
        return static_cast<int>(want);
      }
    }
    auto* buffer = static_cast<unsigned char*>(V5FileAllocateBuffer(static_cast<std::size_t>(want)));
    if (buffer == nullptr) return failure;
    if (!file.Read(offset, buffer, static_cast<std::size_t>(want))) {
      std::free(buffer);
      return failure;
    }
    *out = buffer;
    return static_cast<int>(want);
  }
  std::int64_t available = 0;
  for (int i = 0; i < s.BlockCount; ++i) {
    const auto length = static_cast<std::int32_t>(s.Blocks[i].word[2]);
    if (length < 0) return failure;
    available += length;
  }
  if (available < want) return failure;
  const bool reverse = s.BlockCount > 0 && s.Blocks[0].word[4] != 0;
  // The blocks in chain order with the bytes taken of each: a prefix stops
  // once it has its bytes and cuts the last block it needs.
  const auto forEachPiece = [&](auto&& piece) {
    std::int64_t position = 0;
    for (int k = 0; k < s.BlockCount; ++k) {
      const V5FileBlock& b = s.Blocks[reverse ? s.BlockCount - 1 - k : k];
      std::int64_t length = static_cast<std::int32_t>(b.word[2]);
      if (prefix) {
        if (position >= want) break;
        length = std::min(length, want - position);
      }
      piece(std::int64_t{b.word[1]}, length, position);
      position += length;
    }
    return position;
  };
  // Checked before anything is read: the pieces must add up to exactly the
  // bytes wanted (so every byte of the buffer gets written) and lie in the file.
  bool outside = false;
  const std::int64_t total = forEachPiece([&](std::int64_t offset, std::int64_t length, std::int64_t) {
    if (length != 0 && offset + length > fileSize) outside = true;
  });
  if (outside || total != want) return failure;
  if (view != nullptr && kStreamViews) {
    // Blocks that follow each other in bytes held whole are handed out where they lie.
    std::int64_t first = -1, next = -1;
    bool oneRun = true;
    forEachPiece([&](std::int64_t offset, std::int64_t length, std::int64_t) {
      if (length == 0) return;
      if (first < 0) {
        first = offset;
      } else if (offset != next) {
        oneRun = false;
      }
      next = offset + length;
    });
    if (oneRun && first >= 0) {
      if (const unsigned char* bytes = file.View(first, static_cast<std::size_t>(want))) {
        *view = bytes;
        return static_cast<int>(want);
      }
    }
  }
  auto* buffer = static_cast<unsigned char*>(V5FileAllocateBuffer(static_cast<std::size_t>(want)));
  if (buffer == nullptr) return failure;
  // Blocks that follow each other in the file are read with one call.
  bool failed = false;
  std::int64_t runOffset = 0, runLength = 0, runPosition = 0;
  const auto flush = [&] {
    if (runLength > 0 && !failed &&
        !file.Read(runOffset, buffer + runPosition, static_cast<std::size_t>(runLength)))
      failed = true;
  };
  forEachPiece([&](std::int64_t offset, std::int64_t length, std::int64_t position) {
    if (length == 0) return;
    if (runLength > 0 && offset == runOffset + runLength) {
      runLength += length;
      return;
    }
    flush();
    runOffset = offset;
    runLength = length;
    runPosition = position;
  });
  flush();
  if (failed) {
    std::free(buffer);
    return failure;
  }
  *out = buffer;
  return static_cast<int>(want);
}

template <typename Source>
int ReadPrefix(const Source& file, int index, int maximum, unsigned char** out, const V5FileContext* context) {
  if (out != nullptr) *out = nullptr;
  if (maximum < 1) return 0;
  const int n = ReadChain(file, index, maximum, true, out, context);
  return n < 0 ? 0 : n;
}

}  // namespace

namespace {

// Buffers from this size on are laid on huge pages where the system offers
// them: a big part's stream and blocks then take a few page faults instead of
// one per 4 KiB.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeBuffer = 4 * kHugePage;

}  // namespace

void* V5FileAllocateBuffer(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kHugeBuffer && bytes <= std::numeric_limits<std::size_t>::max() - kHugePage) {
    const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* at = nullptr;
    if (posix_memalign(&at, kHugePage, rounded) != 0) return nullptr;
    madvise(at, rounded, MADV_HUGEPAGE);
    return at;
  }
#endif
  return std::malloc(bytes);
}

int V5FileReadStreamData(std::FILE* file, int index, unsigned char** out, const V5FileContext* context) {
  return ReadChain(StreamSource(file), index, std::numeric_limits<std::int64_t>::max(), false, out, context);
}

int V5FileReadStreamPrefixData(std::FILE* file, int index, int maximum, unsigned char** out,
                               const V5FileContext* context) {
  return ReadPrefix(StreamSource(file), index, maximum, out, context);
}

int V5FileReadStreamData(const V5FileLease& file, int index, unsigned char** out, const V5FileContext* context) {
  return ReadChain(file, index, std::numeric_limits<std::int64_t>::max(), false, out, context);
}

int V5FileReadStreamPrefixData(const V5FileLease& file, int index, int maximum, unsigned char** out,
                               const V5FileContext* context) {
  return ReadPrefix(file, index, maximum, out, context);
}

int V5FileStreamBytes(const V5FileLease& file, int index, const unsigned char** bytes, unsigned char** owned,
                      const V5FileContext* context) {
  if (bytes != nullptr) *bytes = nullptr;
  if (bytes == nullptr || owned == nullptr) {
    if (owned != nullptr) *owned = nullptr;
    return -1;
  }
  const unsigned char* view = nullptr;
  const int n = ReadChain(file, index, std::numeric_limits<std::int64_t>::max(), false, owned, context, &view);
  *bytes = view != nullptr ? view : *owned;
  return n;
}

int V5FileReadDirectoryExtent(const V5FileContext* context, std::int64_t out[4]) {
  if (context == nullptr || out == nullptr) return -1;
  const V5FileLease file(context);
  if (!file) return -1;
  Header h;
  if (ReadHeader(file, context->MagicOffset, h) != 0) return -1;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(h.fileSize - h.directory));
  if (!bytes.empty() && !file.Read(h.directory, bytes.data(), bytes.size())) return -1;
  Cursor c(bytes.data(), bytes.size());
  const std::int64_t preamble = ReadPreamble(c);
  if (preamble < 0) return -1;
  out[0] = h.directory;
  out[1] = h.length;
  out[2] = preamble;
  out[3] = h.fileSize;
  return 0;
}

bool V5FileStreamBlocksSound(std::int64_t fileSize, int index, const V5FileContext* context) {
  if (context == nullptr || index < 0 || index >= context->DirEntryCount || context->StreamEntries == nullptr)
    return false;
  const V5FileStreamEntry& s = context->StreamEntries[index];
  if (s.Size < 1) return true;
  if (fileSize < 0 || s.Size > fileSize || s.BlockCount < 0 || (s.BlockCount > 0 && s.Blocks == nullptr))
    return false;
  std::int64_t total = 0;
  for (int k = 0; k < s.BlockCount; ++k) {
    const auto length = static_cast<std::int32_t>(s.Blocks[k].word[2]);
    if (length < 0) return false;
    if (length != 0 && std::int64_t{s.Blocks[k].word[1]} + length > fileSize) return false;
    total += length;
  }
  return total == s.Size;
}

void V5FileFreeDirectory(V5FileDirEntry* entries, V5FileStreamEntry* streams, int) {
  // The streams, blocks and names lie in the entries' block.
  std::free(entries != nullptr ? static_cast<void*>(entries) : static_cast<void*>(streams));
}

std::string_view V5FileEntryNameSlow(const V5FileDirEntry& entry, std::string& scratch) {
  V5FileNarrowNameInto(entry.Name, scratch);
  return scratch;
}
