#include "reader/file/V5FileIdentify.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Platform.h"
#include "core/text/Utf.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/PairedBytes.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileHandles.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"

namespace {

using catv5::reader::FileHandle;
using catv5::reader::MallocBuffer;

struct ExtensionType {
  const char* extension;  // upper case, dot included
  int type;
};
constexpr ExtensionType kExtensionTypes[] = {
    {".CATPART", kV5TypePart},         {".CATPRODUCT", kV5TypeProduct}, {".MODEL", kV5TypeModel},
    {".CATDRAWING", kV5TypeDrawing},   {".CATSHAPE", kV5TypeShape},     {".CATMATERIAL", kV5TypeMaterial},
};
constexpr std::size_t LongestExtension() {
  std::size_t longest = 0;
  for (const ExtensionType& e : kExtensionTypes)
    longest = std::max(longest, std::char_traits<char>::length(e.extension));
  return longest;
}

// Version bytes of a feature container, by range, and their releases.
struct VersionByteRelease {
  int first, last, release;
};
constexpr VersionByteRelease kVersionByteReleases[] = {
    {134, 134, 1},  {135, 135, 2},  {136, 136, 3},  {137, 138, 4},  {139, 140, 5},  {141, 142, 6},
    {143, 144, 7},  {145, 145, 9},  {146, 146, 10}, {147, 147, 11}, {148, 148, 12}, {149, 149, 13},
    {150, 150, 14}, {152, 153, 15}, {154, 154, 16}, {157, 157, 17}, {158, 159, 18}, {160, 160, 19},
    {161, 161, 20}, {164, 164, 21}, {165, 165, 22}, {166, 166, 25}, {167, 167, 26},
};
constexpr int kHighestVersionByte = 167;

// Releases of the lowest geometry levels; from level 8 on the release is the level minus 2.
constexpr int kLowLevelReleases[] = {0, 0, 1, 2, 3, 4, 4, 5};

// Bytes of a container that the refinement of bytes 165 and 167 reads.
constexpr std::size_t kRefineBytes = 121;
// Bytes of a geometry container that the level probe reads.
constexpr int kCgmProbeBytes = 108;
// A "Project" stream longer than this marks a large project.
constexpr int kLargeProjectBytes = 315;
// Offset of the property record in the "_CATDocumentProperty" stream.
constexpr std::size_t kPropertyRecordOffset = 210;
// Stripped bytes of the property record the shape check reads first.
constexpr std::size_t kShapeHeadBytes = 64;
// Offset of the version word of a model file.
constexpr std::size_t kModelWordOffset = 101;

std::uint32_t Word32(const unsigned char* p, int bigEndian) {
  if (bigEndian != 0)
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint16_t Word16(const unsigned char* p, int bigEndian) {
  return bigEndian != 0 ? static_cast<std::uint16_t>((p[0] << 8) | p[1])
                        : static_cast<std::uint16_t>((p[1] << 8) | p[0]);
}

// First occurrence of a text in a byte range, or -1.
std::int64_t Find(const unsigned char* data, std::size_t size, const char* text, std::size_t from = 0) {
  const std::size_t n = std::strlen(text);
  if (from >= size || n > size - from) return -1;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t hit = bytes.find(std::string_view(text, n), from);
  return hit == std::string_view::npos ? -1 : static_cast<std::int64_t>(hit);
}

bool StartsWith(const unsigned char* data, std::size_t size, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return at <= size && n <= size - at && std::memcmp(data + at, text, n) == 0;
}

// Decimal digits of a text as a number, -1 when it holds anything else.
int DigitsValue(const unsigned char* p, std::size_t n) {
  if (n == 0) return -1;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isdigit(p[i]) == 0) return -1;
    value = value * 10 + (p[i] - '0');
  }
  return value;
}

// A counted text of a class record: count byte (first one at most 127) and
// that many bytes. False when it does not fit.
bool SkipCounted(const unsigned char* r, std::size_t size, std::size_t& at, bool first, std::size_t* start = nullptr,
                 std::size_t* length = nullptr) {
  if (at >= size) return false;
  const std::size_t c = r[at];
  if (first && c > 127) return false;
  if (c > size - at - 1) return false;
  if (start != nullptr) *start = at + 1;
  if (length != nullptr) *length = c;
  at += 1 + c;
  return true;
}

bool Skip(std::size_t size, std::size_t& at, std::size_t n) {
  if (at > size || n > size - at) return false;
  at += n;
  return true;
}

// A whole stream as an owned buffer; size 0 when empty or unreadable.
struct StreamBytes {
  MallocBuffer data;
  std::size_t size = 0;
};

StreamBytes ReadWhole(int stream, V5FileContext* context) {
  StreamBytes out;
  unsigned char* bytes = nullptr;
  const int n = V5FileReadStream(stream, nullptr, &bytes, context);
  out.data.reset(bytes);
  if (n > 0 && bytes != nullptr) out.size = static_cast<std::size_t>(n);
  return out;
}

StreamBytes ReadPrefix(int stream, int maximum, V5FileContext* context) {
  StreamBytes out;
  unsigned char* bytes = nullptr;
  const int n = V5FileReadStreamPrefix(stream, nullptr, maximum, &bytes, context);
  out.data.reset(bytes);
  if (n > 0 && bytes != nullptr) out.size = static_cast<std::size_t>(n);
  return out;
}

// A listed stream's bytes (or its first `maximum` bytes) to look at during
// identification, as ReadWhole / ReadPrefix give them: a directory stream
// where it lies when the file's bytes are held whole, else a copy.
class StreamLook {
public:
  StreamLook(int stream, V5FileContext* context, int maximum = -1) : lease_(context) {
    const bool listed = context != nullptr && context->StreamList != nullptr && stream >= 0 &&
                        stream < context->StreamListCount;
    // Under AddressSanitizer a prefix goes into a buffer of its own size (kV5StreamViews).
    if (!listed || stream >= context->DirEntryCount ||
        (maximum >= 0 && (!kV5StreamViews || lease_.WholeBytes() == nullptr))) {
      // Inline containers and prefixes of files read in pieces: as before.
      StreamBytes copy = maximum < 0 ? ReadWhole(stream, context) : ReadPrefix(stream, maximum, context);
      owned_ = std::move(copy.data);
      data_ = owned_.get();
      size_ = copy.size;
      return;
    }
    if (!lease_) {
      V5FilePrintOpenFailed();
      return;
    }
    const unsigned char* bytes = nullptr;
    unsigned char* copy = nullptr;
    const int n = V5FileStreamBytes(lease_, stream, &bytes, &copy, context);
    owned_.reset(copy);
    if (n > 0 && bytes != nullptr) {
      data_ = bytes;
      size_ = static_cast<std::size_t>(n);
      if (maximum >= 0) size_ = std::min(size_, static_cast<std::size_t>(maximum));
    } else if (maximum > 0 && n < 0) {
      // Blocks that do not make up the whole stream may still hold its first bytes.
      unsigned char* prefix = nullptr;
      const int got = V5FileReadStreamPrefixData(lease_, stream, maximum, &prefix, context);
      owned_.reset(prefix);
      if (got > 0 && prefix != nullptr) {
        data_ = prefix;
        size_ = static_cast<std::size_t>(got);
      }
    }
  }
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

private:
  const V5FileLease lease_;
  MallocBuffer owned_;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// What the "_CATPropertySets" stream gives identification.
struct PropertySetFacts {
  int minimalRelease = -1;
  int servicePack = -1;
};

void ReadPropertySetFacts(const unsigned char* data, std::size_t size, int swap, PropertySetFacts& facts) {
  if (!StartsWith(data, size, 9, "CATSummaryInformation")) return;
  const char* kMinimal = "MinimalVersionToRead";
  const std::int64_t name = Find(data, size, kMinimal);
  if (name >= 0) {
    // The name, its 32-bit type and value length, then the value: all inside the stream.
    std::size_t at = static_cast<std::size_t>(name) + std::strlen(kMinimal);
    if (Skip(size, at, 4) && at + 4 <= size) {
      const std::uint32_t length = Word32(data + at, swap);
      at += 4;
      if ((length == 10 || length == 9) && length <= size - at) {
        const std::size_t digits = length == 10 ? 2 : 1;
        const int value = DigitsValue(data + at + length - digits, digits);
        if (value >= 8 && value <= 28) facts.minimalRelease = value;
      }
    }
  }
  const std::int64_t pack = Find(data, size, "ServicePack>");
  if (pack >= 0) {
    std::size_t at = static_cast<std::size_t>(pack) + std::strlen("ServicePack>");
    std::size_t n = 0;
    while (at + n < size && n < 9 && std::isdigit(data[at + n]) != 0) ++n;
    if (n > 0) facts.servicePack = DigitsValue(data + at, n);
  }
}

// The release of a feature container stream; -1 when none, a marker below for
// a position outside the bytes.
constexpr int kBadPosition = -100;
// A container stream of fewer than 5 bytes: it gives no release and overrides nothing.
constexpr int kShortContainer = -101;

int ContainerRelease(int stream, int bigEndian, V5FileContext* context) {
  StreamBytes prefix = ReadPrefix(stream, static_cast<int>(kRefineBytes), context);
  if (prefix.size < 5) return kShortContainer;
  int versionByte = -1;
  if (std::memcmp(prefix.data.get(), "OSMN", 4) == 0) {
    StreamBytes whole = ReadWhole(stream, context);
    versionByte = V5FileContainerVersionByte(whole.data.get(), whole.size);
  } else {
    versionByte = V5FileContainerVersionByte(prefix.data.get(), prefix.size);
  }
  if (versionByte < 0) return kV5ReleaseNotFound;
  const int release = V5FileReleaseFromVersionByte(versionByte);
  const int refined = V5FileRefineRelease(versionByte, release, prefix.data.get(), prefix.size, bigEndian);
  return refined == -1 && (versionByte == 165 || versionByte == 167) ? kBadPosition : refined;
}

// The streams identification looks at, told by their names.
enum class Named : unsigned char {
  Other,
  Project,
  PropertySets,
  DocumentProperty,
  CgmGeom,
  DrwCont,
  PrtCont,
  ProdCont,
  MaterialCont,
};

// The name of a listed stream as V5FileStreamName shows it, told apart once:
// a container's name, or the narrowed directory name whose first byte reads
// "_" when it is a control byte or above 127 (an empty name reads "_" too).
// Names past 255 bytes are cut there by V5FileStreamName, which no name
// looked for here is long enough to notice.
Named StreamNamed(int stream, const V5FileContext* c) {
  if (c->StreamList == nullptr || stream < 0 || stream >= c->StreamListCount) return Named::Other;
  std::string_view text;
  char first = 0;
  const int k = c->StreamList[stream];
  if (k >= 0 && k < c->ContainerCount && c->Containers != nullptr) {
    if (c->Containers[k].Name == nullptr) return Named::Other;
    text = c->Containers[k].Name;
    if (text.empty()) return Named::Other;
    first = text[0];
  } else {
    if (stream >= c->DirEntryCount || c->DirEntries[stream].Name == nullptr) return Named::Other;
    std::string scratch;
    text = V5FileEntryName(c->DirEntries[stream], scratch);
    if (text.empty()) return Named::Other;
    first = static_cast<signed char>(text[0]) < 32 ? '_' : text[0];
  }
  if (text.size() > 32) return Named::Other;
  const std::string_view rest = text.substr(1);
  switch (first) {
    case 'P':
      return rest == "roject" ? Named::Project : Named::Other;
    case '_':
      if (rest == "CATPropertySets") return Named::PropertySets;
      return rest == "CATDocumentProperty" ? Named::DocumentProperty : Named::Other;
    case 'C':
      if (rest == "GMGeom") return Named::CgmGeom;
      if (rest == "ATDrwCont") return Named::DrwCont;
      if (rest == "ATPrtCont") return Named::PrtCont;
      if (rest == "ATProdCont") return Named::ProdCont;
      return rest == "ATMaterialCont" ? Named::MaterialCont : Named::Other;
    default:
      return Named::Other;
  }
}

}  // namespace

int V5FileTypeFromExtension(const char* path) {
  if (path == nullptr) return -1;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return -1;
  // An extension longer than every known one matches none; the others are
  // folded on the stack.
  constexpr std::size_t kLongest = LongestExtension();
  const std::size_t n = std::strlen(dot);
  if (n > kLongest) return -1;
  char upper[kLongest + 1];
  for (std::size_t i = 0; i <= n; ++i) upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(dot[i])));
  for (const ExtensionType& e : kExtensionTypes)
    if (std::strcmp(upper, e.extension) == 0) return e.type;
  return -1;
}

int V5FileReleaseFromVersionByte(int versionByte) {
  if (versionByte > kHighestVersionByte) return kV5ReleaseTooNew;
  for (const VersionByteRelease& v : kVersionByteReleases)
    if (versionByte >= v.first && versionByte <= v.last) return v.release;
  return kV5ReleaseNotFound;
}

int V5FileReleaseFromCgmLevel(int level) {
  if (level < 0) return 0;
  if (level < static_cast<int>(std::size(kLowLevelReleases))) return kLowLevelReleases[level];
  return level - 2;
}

int V5FileContainerVersionByte(const unsigned char* data, std::size_t size) {
  if (data == nullptr || size < 5) return -1;
  if (std::memcmp(data, "OSMN", 4) != 0) return data[4];
  // Positions derived from the stream's own bytes: each is checked against its size.
  const std::int64_t p = static_cast<std::int64_t>(static_cast<std::int8_t>(data[4])) + 4;
  const std::int64_t n = static_cast<std::int64_t>(size);
  if (p < 0 || p + 1 >= n) return -1;
  const unsigned char next = data[p + 1];
  if (next == 0x81) return data[p];
  if (next == 0x82) {
    if (p + 2 >= n) return -1;
    if (data[p + 2] == 0xFE) return data[p];
  }
  const std::int64_t q = p + static_cast<std::int8_t>(data[p]);
  if (q < 0 || q >= n) return -1;
  return data[q];
}

int V5FileRefineRelease(int versionByte, int release, const unsigned char* data, std::size_t size, int bigEndian) {
  if ((versionByte != 165 && versionByte != 167) || data == nullptr || size < kRefineBytes) return release;
  if (versionByte == 165) {
    const std::uint64_t x = Word32(data + 7, bigEndian);
    if (x + 16 >= size) return -1;
    const int value = DigitsValue(data + x + 15, 2);
    return value < 0 ? kV5ReleaseUnknown : value;
  }
  // Two counted texts from byte 6; the release follows the first three characters of the second.
  std::size_t at = 6, start = 0, length = 0;
  for (int t = 0; t < 2; ++t) {
    if (at >= size) return -1;
    if (data[at] != 0) {
      length = data[at] - 1u;
      at += 1;
    } else {
      if (at + 5 > size) return -1;
      length = Word32(data + at + 1, bigEndian);
      at += 5;
    }
    if (length > size - at) return -1;
    start = at;
    at += length;
  }
  std::size_t n = 0;
  while (3 + n < length && n < 4 && std::isdigit(data[start + 3 + n]) != 0) ++n;
  const int value = length > 3 ? DigitsValue(data + start + 3, n) : -1;
  if (value < 0) return kV5ReleaseUnknown;
  if (value == 29 || value == 30) return StartsWith(data + start, length, 0, "V5R") ? kV5ReleaseTooNew : kV5ReleaseUnknown;
  if (value > 30) return kV5ReleaseUnknown;
  return value;
}

std::size_t V5FileStripPropertyText(unsigned char* data, std::size_t size) {
  if (data == nullptr) return 0;
  std::size_t out = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == ';' && i + 1 < size && data[i + 1] == 0x01) {
      ++i;
      continue;
    }
    data[out++] = data[i];
  }
  return out;
}

int V5FileParseShapeRecord(const unsigned char* r, std::size_t size, int /*bigEndian*/) {
  if (r == nullptr) return -1;
  std::size_t at = 0, name = 0, length = 0;
  if (!SkipCounted(r, size, at, true) || !Skip(size, at, 4) || !SkipCounted(r, size, at, false) ||
      !Skip(size, at, 4) || !SkipCounted(r, size, at, false) || !Skip(size, at, 2) || !Skip(size, at, 1) ||
      !SkipCounted(r, size, at, false) || !SkipCounted(r, size, at, false, &name, &length))
    return -1;
  return length == 8 && std::memcmp(r + name, "CATShape", 8) == 0 ? 1 : 0;
}

int V5FileCheckShapeProperty(const unsigned char* r, std::size_t size, int bigEndian) {
  if (r == nullptr || size == 0) return 0;
  if (size == 1) return -1;
  if (r[1] != 3) return 0;
  if (size < 11) return -1;  // the words at byte 7 need 11 bytes
  if (bigEndian == 0 && Word16(r + 7, 0) == 0) return 0;
  const std::uint32_t l = Word32(r + 7, bigEndian);
  if (l == 0) return 0;
  if (l != 0xFFFFFFFFu) {
    if (size < 16 || l > size - 16) return -1;
    return V5FileParseShapeRecord(r + 11, l, bigEndian);
  }
  if (size < 12) return -1;  // byte 11 lies past the record
  if (r[11] != 17) return 0;
  // 18 bytes on, a word, a counted text, then the length M.
  std::size_t at = 11 + 18;
  if (!Skip(size, at, 4) || at >= size) return -1;
  if (!Skip(size, at, 1u + r[at]) || at + 4 > size) return -1;
  const std::uint64_t m = Word32(r + at, bigEndian);
  const std::uint64_t end = at + 4 + m;
  if (end > size || end < m + 32) return -1;
  const std::size_t start = static_cast<std::size_t>(end - (m + 32));
  return V5FileParseShapeRecord(r + start, static_cast<std::size_t>(m + 32), bigEndian);
}

int V5FileIsShapeProperty(const unsigned char* data, std::size_t size, int* bigEndian) {
  const int big = data != nullptr && size > 0 && (data[0] == 'T' || data[0] == 'U') ? 1 : 0;
  if (bigEndian != nullptr) *bigEndian = big;
  if (data == nullptr || size <= kPropertyRecordOffset) return 0;
  const unsigned char* record = data + kPropertyRecordOffset;
  const std::size_t n = size - kPropertyRecordOffset;
  // The check reads the record's first bytes only: it runs on a stripped head
  // of the record, longer each round. A head that gives 0 or 1 passed every
  // size test it made, which the whole record passes too over the same bytes;
  // only -1 (bytes missing) asks for more, until the record is stripped whole.
  // The head is stripped into a buffer sized for it ahead of each round (on
  // the stack while it is short).
  unsigned char small[512];
  std::vector<unsigned char> large;
  unsigned char* out = small;
  std::size_t room = sizeof small;
  std::size_t consumed = 0, head = 0, want = kShapeHeadBytes;
  for (;;) {
    if (want > room && room < n) {
      large.resize(std::min(want, n));
      if (out == small) std::memcpy(large.data(), small, head);
      out = large.data();
      room = large.size();
    }
    const std::size_t limit = std::min(want, room);
    // The same steps as V5FileStripPropertyText: a ";" 0x01 pair is left out,
    // every other byte stays. Bytes up to the next ";" move as one block;
    // after a pair, most records store each byte followed by a pair: those
    // go four at a time while two 8-byte words show the pairs, then one at a
    // time. Nothing is stored at or past limit.
    while (head < limit && consumed < n) {
      const std::size_t span = std::min(n - consumed, limit - head);
      const auto* semi = static_cast<const unsigned char*>(std::memchr(record + consumed, ';', span));
      const std::size_t run = semi != nullptr ? static_cast<std::size_t>(semi - (record + consumed)) : span;
      if (run != 0) std::memcpy(out + head, record + consumed, run);
      head += run;
      consumed += run;
      if (semi == nullptr) continue;
      if (consumed + 1 >= n || record[consumed + 1] != 0x01) {
        out[head++] = ';';
        ++consumed;
        continue;
      }
      consumed += 2;
      while (limit - head >= 4 && n - consumed >= 12) {
        if (!catv5::reader::FourPairedBytes(record + consumed)) break;
        out[head] = record[consumed];
        out[head + 1] = record[consumed + 3];
        out[head + 2] = record[consumed + 6];
        out[head + 3] = record[consumed + 9];
        head += 4;
        consumed += 12;
      }
      while (head < limit && n - consumed > 2 && record[consumed + 1] == ';' && record[consumed + 2] == 0x01) {
        out[head++] = record[consumed];
        consumed += 3;
      }
    }
    const int result = V5FileCheckShapeProperty(out, head, big);
    if (result != -1 || consumed >= n) return result;
    want *= 2;
  }
}

namespace {

// A model file's release from the file's first bytes (see V5FileReadModelRelease).
int ModelRelease(const unsigned char* head, std::size_t got, int* release, int* platform, V5FileContext* context) {
  if (got < kModelWordOffset + 4) return -1;
  if (head[0] > 1) return -1;
  const std::uint32_t w = Word32(head + kModelWordOffset, head[0] == 0 ? 1 : 0);
  if (w / 100000 != 10 && w / 100000 != 11) return -1;
  if (release != nullptr) *release = static_cast<int>((w / 100) % 100);
  if (platform != nullptr) *platform = head[0];
  if (context != nullptr) context->Platform = head[0];
  return 1;
}

}  // namespace

int V5FileReadModelRelease(const char* path, int* release, int* platform, V5FileContext* context) {
  FileHandle file(catv5::text::OpenFileUtf8(path, "rb"));
  if (!file) return -1;
  unsigned char head[kModelWordOffset + 4];
  const std::size_t got = std::fread(head, 1, sizeof head, file.get());
  return ModelRelease(head, got, release, platform, context);
}

namespace {

// What V5FileIdentify does; with flags (kV5IdentifyKeep*) a part or shape, or
// a product, leaves the context open for the load, marked OpenedForLoad; with
// kV5IdentifyBound the context comes bound to the path already.
int Identify(const char* path, int* release, int* servicePack, int* extensionFlag, int* platform,
             V5FileContext* context, int flags) {
  if (path == nullptr || release == nullptr || servicePack == nullptr || extensionFlag == nullptr ||
      platform == nullptr || context == nullptr)
    return kV5FileInvalid;
  *extensionFlag = 1;
  *release = *servicePack = *platform = -1;

  // The file is bound once and held for the whole identification: its first
  // bytes, the directory and the streams probed all come from that one open
  // (and, when small, from one read of it).
  if ((flags & kV5IdentifyBound) == 0) {
    V5FileInitContext(context, 0);
    if (V5FileBindPath(path, nullptr, context) != 0) {
      V5FileClose(context);
      return kV5IdentifyNotOpenable;
    }
    // Bound just now: the scope takes the file as the binding found it.
    V5FileTrustBinding(context, true);
  }
  V5FileReadScope scope(context);
  V5FileTrustBinding(context, false);

  // Magic, and the model file recognised by its contents; both from the first bytes.
  {
    unsigned char head[kModelWordOffset + 4] = {0};
    std::size_t got = 0;
    {
      const V5FileLease file(context);
      if (!file) {
        V5FileClose(context);
        return kV5IdentifyNotOpenable;
      }
      // A shorter file as far as it goes.
      got = file.Size() < 0 ? 0 : static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), sizeof head));
      if (!file.Read(0, head, got)) got = 0;
    }
    int r = -1, pl = -1;
    const bool model = ModelRelease(head, got, &r, &pl, nullptr) == 1;
    const bool magic = (got >= 7 && (std::memcmp(head, "V5_CFV1", 7) == 0 || std::memcmp(head, "V5_CFV2", 7) == 0)) ||
                       (got >= 11 && std::memcmp(head + 4, "V5_CFV2", 7) == 0);
    const bool modelResult = model && r >= 6 && r <= 11;
    if (modelResult || !magic) {
      // Nothing more is read: the context goes as it came, the facts of the model file aside.
      V5FileClose(context);
      if (model) context->Platform = head[0];
    }
    if (model) {
      // Any other release is no model file of this reader: the checks go on.
      if (r >= 6 && r <= 11) {
        *release = r;
        *platform = pl;
      }
      if (r >= 6 && r <= 9) return kV5IdentifyUnsupported;
      if (r == 10 || r == 11) {
        context->DocumentType = kV5TypeModel;
        context->CgmLevel = r;
        return kV5TypeModel;
      }
    }
    if (!magic) {
      *release = -1;
      return -1;
    }
  }

  // Opened and probed under the one hold of the file.
  const int opened = V5FileOpenBound(context);
  if (opened < 0) {
    V5FileClose(context);
    return -1;
  }
  const int streams = V5FileStreamCount(context);
  char name[kV5NameBufferSize];
  // What the open left in the context, put back for the load: the probes below change it.
  const V5FileContext atOpen = *context;

  if (opened == 2) {
    // Scene-graph file: its "Describe" streams give the release.
    context->DocumentType = kV5TypeModel;
    for (int k = 0; k < streams; ++k) {
      name[0] = '\0';
      V5FileStreamName(k, name, context);
      if (std::strcmp(name, "Describe") != 0) continue;
      unsigned char d[kV5NameBufferSize];
      const int size = V5FileReadSmallStream(k, d, context);
      if (size != 9 && size != 24) continue;
      if (d[0] == 0 || d[0] == 1) {
        *platform = d[0];
        context->Platform = d[0];
      }
      const int big = d[0] == 0 ? 1 : 0;
      std::uint32_t word = Word32(d + 1, big);
      if (word == 0) word = Word32(d + 5, big);
      const int r = static_cast<int>((word / 100) % 100);
      if (r < 12) {
        V5FileClose(context);
        return -1;
      }
      if (r < 20) {
        *release = r;
        context->CgmLevel = r;
        break;
      }
      *release = kV5ReleaseTooNew;
    }
    V5FileClose(context);
    if (*release == kV5ReleaseTooNew) return kV5IdentifyUnsupported;
    context->DocumentType = kV5TypeModel;
    return kV5TypeModel;
  }

  // First pass: what the stream names and small streams tell.
  bool large = false, drawing = false, part = false, product = false, material = false, shape = false;
  int typeSoFar = kV5TypeProduct, propertyBigEndian = 0;
  PropertySetFacts facts;
  // The streams the second pass looks at, in their order, with what their names tell.
  struct Probed {
    int stream;
    Named named;
  };
  std::vector<Probed> probed;
  for (int k = 0; k < streams; ++k) {
    const Named named = StreamNamed(k, context);
    switch (named) {
      case Named::Other:
        break;
      // Sizes are told by prefix reads, so no large stream is read whole.
      case Named::Project:
        if (StreamLook(k, context, kLargeProjectBytes + 1).size() > static_cast<std::size_t>(kLargeProjectBytes))
          large = true;
        break;
      case Named::PropertySets: {
        const StreamLook s(k, context);
        ReadPropertySetFacts(s.data(), s.size(), context->SwapBytes, facts);
        break;
      }
      case Named::DocumentProperty: {
        const StreamLook s(k, context);
        if (s.size() > 0 && V5FileIsShapeProperty(s.data(), s.size(), &propertyBigEndian) == 1) shape = true;
        break;
      }
      case Named::CgmGeom:
        probed.push_back({k, named});
        break;
      default: {
        if (named != Named::PrtCont) probed.push_back({k, named});
        struct Noted {
          Named named;
          bool* flag;
          int type;
        };
        const Noted noted[] = {{Named::DrwCont, &drawing, kV5TypeDrawing},
                               {Named::PrtCont, &part, kV5TypePart},
                               {Named::ProdCont, &product, kV5TypeProduct},
                               {Named::MaterialCont, &material, kV5TypeMaterial}};
        for (const Noted& n : noted)
          if (named == n.named && StreamLook(k, context, 1).size() > 0) {
            *n.flag = true;
            typeSoFar = n.type;
          }
        break;
      }
    }
  }
  (void)material;
  if (!(part && product) && drawing) typeSoFar = kV5TypeDrawing;
  int type = typeSoFar;
  if (part && product)
    type = kV5TypePart;
  else if (product)
    type = kV5TypeProduct;
  else if (part)
    type = shape ? kV5TypeShape : kV5TypePart;

  // Second pass: the release, a later stream of the same name winning.
  const Named container = type == kV5TypeProduct   ? Named::ProdCont
                          : type == kV5TypeDrawing  ? Named::DrwCont
                          : type == kV5TypeMaterial ? Named::MaterialCont
                                                    : Named::Other;
  for (const Probed& p : probed) {
    const int k = p.stream;
    if ((type == kV5TypePart || type == kV5TypeShape) && p.named == Named::CgmGeom) {
      const StreamLook s(k, context, kCgmProbeBytes);
      if (s.size() == 0) continue;  // an empty geometry stream gives nothing
      const int level = V5FileProbeCgmLevel(s.data(), s.size(), context);
      if (level == 0)
        *release = large ? kV5ReleaseTooNew : kV5ReleaseUnknown;
      else
        *release = level < 0 ? 0 : V5FileReleaseFromCgmLevel(level);
      if (level >= 0) *platform = context->Platform;
    } else if (container != Named::Other && p.named == container) {
      const int r = ContainerRelease(k, propertyBigEndian, context);
      if (r == kShortContainer) continue;
      if (r == kBadPosition) {
        V5FileClose(context);
        *release = -1;
        return -1;
      }
      *release = r;
    }
  }

  if (V5FileTypeFromExtension(path) != type) *extensionFlag = -1;
  *servicePack = facts.servicePack;
  int result = type;
  if (*release == kV5ReleaseNotFound) {
    *release = kV5ReleaseUnknown;
    result = kV5IdentifyUnsupported;
  } else if (*release < 6) {
    result = kV5IdentifyUnsupported;
  } else if (*release >= 8 && *release < facts.minimalRelease) {
    *release = facts.minimalRelease;
  }
  const bool keepPart = (flags & kV5IdentifyKeepPart) != 0 && (result == kV5TypePart || result == kV5TypeShape);
  const bool keepProduct = (flags & kV5IdentifyKeepProduct) != 0 && result == kV5TypeProduct;
  const bool keepMaterial = (flags & kV5IdentifyKeepMaterial) != 0 && result == kV5TypeMaterial;
  if (keepPart || keepProduct || keepMaterial) {
    context->Platform = atOpen.Platform;
    context->SwapBytes = atOpen.SwapBytes;
    context->CgmLevel = atOpen.CgmLevel;
    context->ModellerVersion = atOpen.ModellerVersion;
    context->Error = atOpen.Error;
    // A part's load reads no stream list: it goes, as after a load of its own.
    // A product's scan and a material document's reader walk it: it stays as
    // the open built it.
    if (keepPart) V5FileDropStreamList(context);
    context->OpenedForLoad = 1;
    scope.HandOver();
  } else {
    V5FileClose(context);
  }
  if (result >= 0) context->DocumentType = type;
  return result;
}

}  // namespace

int V5FileIdentify(const char* path, int* release, int* servicePack, int* extensionFlag, int* platform,
                   V5FileContext* context) {
  return Identify(path, release, servicePack, extensionFlag, platform, context, 0);
}

int V5FileIdentifyForLoad(const char* path, int* release, int* servicePack, int* extensionFlag, int* platform,
                          V5FileContext* context, int flags) {
  return Identify(path, release, servicePack, extensionFlag, platform, context, flags);
}
