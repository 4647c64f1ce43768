/*
 * Takes version texts, a document value and the root container's identifier out of a V5 document
 * without loading its model. One path binds the file, reads its directory and "CATIA1" table, then
 * walks the property-set stream field by field. The other opens the file, derives the document
 * type from stream names, checks the release from the first bytes of one stream, and only then
 * looks up the root record. The caller's context carries the state between the steps, and both
 * path-based entry points close it before they return. Returned texts and identifiers are malloc
 * buffers that pass to the caller.
 */
#include "reader/file/V5FileVersionInfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"

namespace {

// The stream readers hand out malloc memory, so the smart pointers here must release with free;
// the default deleter would call delete on it.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Owned = std::unique_ptr<unsigned char, FreeDeleter>;

// Copies size() + 1 bytes so that the terminator comes along. Null when memory runs out, which
// callers then see as a missing text.
char* Copy(const std::string& s) {
  auto* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// Numbers of the property-set stream, in the order its first byte gives.
class SetReader {
public:
  SetReader(const unsigned char* data, std::size_t size, bool bigEndian) : d_(data), n_(size), big_(bigEndian) {}
  bool Skip(std::size_t k) {
    // at_ never passes n_, so this subtraction cannot wrap, while at_ + k could for a huge k read
    // from the file.
    if (n_ - at_ < k) return false;
    at_ += k;
    return true;
  }
  bool U16(std::uint32_t* v) { return Number(v, 2); }
  bool U32(std::uint32_t* v) { return Number(v, 4); }
  bool Text(std::size_t k, std::string* out) {
    // The length is checked before the string grows, so a corrupt 32-bit length fails here instead
    // of asking for gigabytes.
    if (n_ - at_ < k) return false;
    out->assign(reinterpret_cast<const char*>(d_ + at_), k);
    at_ += k;
    return true;
  }

private:
  // Builds the value byte by byte, independent of the host's order: bytes 01 02 give 0x0102 (258)
  // when big_ is set and 0x0201 (513) when not. A short read leaves both *v and the position
  // alone.
  bool Number(std::uint32_t* v, int width) {
    if (n_ - at_ < std::size_t(width)) return false;
    std::uint32_t x = 0;
    for (int k = 0; k < width; ++k) {
      const std::uint32_t byte = d_[at_ + std::size_t(k)];
      x |= big_ ? byte << (8 * (width - 1 - k)) : byte << (8 * k);
    }
    at_ += std::size_t(width);
    *v = x;
    return true;
  }
  // Borrowed, not owned: the buffer has to outlive the reader.
  const unsigned char* d_;
  std::size_t n_;
  std::size_t at_ = 0;
  bool big_;
};

constexpr int kPropertyText = 14;
constexpr int kPropertyInteger = 3;

// Between "<Tag>" and "/<Tag>".
char* Element(const std::string& text, const char* tag) {
  const std::string open = std::string("<") + tag + ">";
  const std::string close = "/" + open;
  return V5FileExtractBetween(text.c_str(), open.c_str(), close.c_str());
}

// Fills an out only while it is still null, so the first text found wins and a later property can
// supply what an earlier one lacked.
void TakeLastSaveVersion(const std::string& text, char** version, char** buildDate) {
  if (buildDate != nullptr && *buildDate == nullptr) *buildDate = Element(text, "BuildDate");
  if (version == nullptr || *version != nullptr) return;
  std::unique_ptr<char, FreeDeleter> v(Element(text, "Version")), r(Element(text, "Release")),
      s(Element(text, "ServicePack"));
  // All three parts are needed: "5", "19" and "3" give "5.19.3", while a missing or empty part
  // gives no version at all.
  if (v && r && s) *version = Copy(std::string(v.get()) + "." + r.get() + "." + s.get());
}

// Layout walked here: order byte, two skipped bytes, 32-bit set count; per set a 16-bit name
// length, the name and a 32-bit property count; per property a 16-bit length, the name, a 32-bit
// type and a value whose size depends on the type.
int ParsePropertySets(const unsigned char* data, std::size_t size, char** version, char** buildDate, int* value,
                      char** minimal, V5FileContext* context) {
  if (size < 1) return -1;
  const bool big = data[0] == 0;
  // The order found here stays in the context after the call.
  context->SwapBytes = big ? 1 : 0;
  SetReader r(data, size, big);
  std::uint32_t sets = 0;
  if (!r.Skip(3) || !r.U32(&sets)) return -1;
  // Every set takes at least two bytes, so the count cannot outrun the stream.
  for (std::uint32_t s = 0; s < sets; ++s) {
    std::uint32_t nameLength = 0;
    std::string name;
    if (!r.U16(&nameLength) || !r.Text(nameLength, &name)) return -1;
    // For this set nothing is read after the name; the next set is taken to start right there.
    if (name == "CATPreview") continue;
    std::uint32_t properties = 0;
    if (!r.U32(&properties)) return -1;
    // The count is not checked up front, but each property needs at least six bytes, so a false
    // count soon ends in a failed read.
    for (std::uint32_t p = 0; p < properties; ++p) {
      std::uint32_t length = 0, type = 0;
      std::string property;
      if (!r.U16(&length) || !r.Text(length, &property) || !r.U32(&type)) return -1;
      if (type == kPropertyText) {
        std::uint32_t textLength = 0;
        std::string text;
        if (!r.U32(&textLength) || !r.Text(textLength, &text)) return -1;
        if (property == "LastSaveVersion") {
          TakeLastSaveVersion(text, version, buildDate);
        } else if (property == "MinimalVersionToRead" && minimal != nullptr && *minimal == nullptr) {
          *minimal = Copy(text);
        }
      } else if (type == kPropertyInteger) {
        std::uint32_t v = 0;
        if (!r.U32(&v)) return -1;
        // The cast keeps the bit pattern, so 0xFFFFFFFF becomes -1. Unlike the texts, a repeated
        // property overwrites the earlier value.
        if (property == "OMBDocument_0001" && value != nullptr) *value = static_cast<std::int32_t>(v);
      } else if (type == 2 || type == 4) {
        // Types 2 and 4 carry two bytes. A type not handled in this chain consumes nothing, and
        // the next property is read directly after it.
        if (!r.Skip(2)) return -1;
      }
    }
    // Whatever follows this set is not read, so damage further on does not fail the call.
    if (name == "CATSummaryInformation") break;
  }
  return 0;
}

// Overwrites without freeing, so it suits outs that are still uninitialised; filled ones go
// through FreeOuts.
void ClearOuts(char** version, char** buildDate, int* value, char** minimal) {
  if (version != nullptr) *version = nullptr;
  if (buildDate != nullptr) *buildDate = nullptr;
  if (value != nullptr) *value = 0;
  if (minimal != nullptr) *minimal = nullptr;
}

void FreeOuts(char** version, char** buildDate, int* value, char** minimal) {
  if (version != nullptr) std::free(*version);
  if (buildDate != nullptr) std::free(*buildDate);
  if (minimal != nullptr) std::free(*minimal);
  ClearOuts(version, buildDate, value, minimal);
}

bool Named(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// The whole stream of that number, or its first `maximum` bytes.
struct StreamBytes {
  Owned data;
  int size = 0;
};
// Turns a failed read into size 0, so callers have one test, and takes ownership of the buffer
// whatever the result.
StreamBytes Prefix(int stream, int maximum, V5FileContext* c) {
  StreamBytes s;
  unsigned char* bytes = nullptr;
  s.size = V5FileReadStreamPrefix(stream, nullptr, maximum, &bytes, c);
  s.data.reset(bytes);
  if (s.size < 0) s.size = 0;
  return s;
}

constexpr int kCgmProbeBytes = 108;
constexpr int kRefineBytes = 121;

// Version bytes of a product container that are taken without a release.
bool TakenWithoutRelease(int b) {
  // The gaps matter: 165 and 167 go on to the release refinement in V5FileGetContainerInfo, and
  // the other values left out, such as 151 or 155, are rejected there.
  return (b >= 141 && b <= 150) || (b >= 152 && b <= 154) || (b >= 157 && b <= 161) || b == 164 || b == 166;
}

}  // namespace

char* V5FileExtractBetween(const char* text, const char* openingTag, const char* closingTag) {
  if (text == nullptr || openingTag == nullptr || closingTag == nullptr) return nullptr;
  const char* open = std::strstr(text, openingTag);
  if (open == nullptr) return nullptr;
  const char* from = open + std::strlen(openingTag);
  // The search starts behind the opening tag, so an earlier closing tag does not count.
  const char* close = std::strstr(from, closingTag);
  if (close == nullptr || close == from) return nullptr;
  return Copy(std::string(from, close));
}

void V5FileSwap32IfFlagClear(unsigned int* value, int flag) {
  if (value == nullptr || flag != 0) return;
  // Example: 0x11223344 becomes 0x44332211.
  const unsigned int v = *value;
  *value = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

void V5FileSwap16IfFlagClear(unsigned short* value, int flag) {
  if (value == nullptr || flag != 0) return;
  *value = static_cast<unsigned short>((*value >> 8) | (*value << 8));
}

// Does not clear the outs itself: each text out must come in as null or a malloc buffer, because a
// value already there blocks filling and is freed on failure.
int V5FileReadPropertySets(char** version, char** buildDate, int* value, char** minimal, V5FileContext* context) {
  if (context == nullptr) return -1;
  if (context->PropertyStream < 0) return 0;
  const V5FileLease file(context);
  if (!file) {
    V5FilePrintOpenFailed();
    return 0;
  }
  // The stream number comes from the "CATIA1" record: read through the
  // directory reader, which refuses a number outside the directory.
  unsigned char* bytes = nullptr;
  const int n = V5FileReadStreamData(file, context->PropertyStream, &bytes, context);
  // Ownership is taken before the length is tested, so the early return frees the buffer too.
  Owned owned(bytes);
  if (n <= 0 || bytes == nullptr) return -1;
  if (ParsePropertySets(bytes, std::size_t(n), version, buildDate, value, minimal, context) != 0) {
    // Parsing may have stored some texts before it failed; they are released so that the caller
    // gets all or nothing.
    FreeOuts(version, buildDate, value, minimal);
    return -1;
  }
  return 0;
}

int V5FileReadVersionInfo(const char* path, char** version, char** buildDate, int* value, char** minimal,
                          V5FileContext* context) {
  // Comes before the context check, so the outs are defined even when the call is refused.
  ClearOuts(version, buildDate, value, minimal);
  if (context == nullptr) return -1;
  V5FileInitContext(context, 0);
  int result = -1;
  if (V5FileBindPath(path, nullptr, context) == 0) {
    const int directory = V5FileReadDirectory(context);
    if (directory == 2) {
      result = 2;
    } else if (directory >= 0 && V5FileReadCatia1Table(context) != -1) {
      result = V5FileReadPropertySets(version, buildDate, value, minimal, context) == 0 ? 0 : -1;
    }
  }
  // Reached on every route past the null check, including a path that could not be bound.
  V5FileClose(context);
  return result;
}

int V5FileGetContainerInfo(const char* path, unsigned char** identifier, V5FileContext* context) {
  if (identifier != nullptr) *identifier = nullptr;
  if (context == nullptr || identifier == nullptr) return -1;
  if (V5FileOpen(path, context, 1) != 0) {
    V5FileClose(context);
    return -1;
  }
  // Closes the context on each of the many returns below; the failed open above happens before it
  // exists and closes by hand.
  struct Closer {
    V5FileContext* c;
    ~Closer() { V5FileClose(c); }
  } closer{context};
  const int streams = V5FileStreamCount(context);
  char name[kV5NameBufferSize];
  bool part = false, product = false, shape = false;
  int propertyBigEndian = 0;
  for (int k = 0; k < streams; ++k) {
    // Emptied each time, so a call that writes nothing cannot leave the previous stream's name to
    // be matched again.
    name[0] = '\0';
    V5FileStreamName(k, name, context);
    if (Named(name, "CATPrtCont")) {
      part = true;
    } else if (Named(name, "CATProdCont")) {
      product = true;
    } else if (Named(name, "_CATDocumentProperty")) {
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, nullptr, &bytes, context);
      Owned owned(bytes);
      if (n > 0) {
        // Also records the byte order that the release refinement needs, which is why this loop
        // must finish before the second one starts.
        const int is = V5FileIsShapeProperty(bytes, std::size_t(n), &propertyBigEndian);
        if (is < 0) return -2;
        if (is == 1) shape = true;
      }
    }
  }
  // A part container outranks a product one. Shape needs a part, the shape property and no product
  // container; the property alone gives no type.
  const int type = part ? (shape && !product ? kV5TypeShape : kV5TypePart) : product ? kV5TypeProduct : -1;
  if (type < 0) return -2;
  int release = -1;
  bool taken = false;
  for (int k = 0; k < streams; ++k) {
    name[0] = '\0';
    V5FileStreamName(k, name, context);
    if (type != kV5TypeProduct && Named(name, "CGMGeom")) {
      const StreamBytes s = Prefix(k, kCgmProbeBytes, context);
      const int level = s.size > 0 ? V5FileProbeCgmLevel(s.data.get(), std::size_t(s.size), context) : 0;
      // A level of 21 gives release 19. Level 7 gives 5, which the check after the loop refuses,
      // as it does the 0 of an unreadable stream.
      release = level > 0 ? level - 2 : 0;
      break;
    }
    if (type == kV5TypeProduct && Named(name, "CATProdCont")) {
      const StreamBytes s = Prefix(k, kRefineBytes, context);
      // Too short to hold the version byte: a later stream of the same name may still serve.
      if (s.size < 5) continue;
      const int byte = V5FileContainerVersionByte(s.data.get(), std::size_t(s.size));
      if (TakenWithoutRelease(byte)) {
        taken = true;
      } else if (byte == 165 || byte == 167) {
        release = V5FileRefineRelease(165, -1, s.data.get(), std::size_t(s.size), propertyBigEndian);
        if (byte == 167 && release > 28) release = -1;
      } else {
        return -3;
      }
      break;
    }
  }
  if (!taken && release < 6) return -3;
  // The root container's record: "CATProdCont", else a part's "CATPrtCont".
  int root = -1, partRoot = -1;
  for (int k = 0; k < context->PropertyEntryCount; ++k) {
    if (context->IndexData == nullptr || context->IndexData[k].Words[2] != kV5ContainerRecordKind) continue;
    const char* record = nullptr;
    V5FileGetEntryIds(k, nullptr, &record, context);
    if (record == nullptr) return -3;
    if (root < 0 && Named(record, "CATProdCont")) root = k;
    if (partRoot < 0 && Named(record, "CATPrtCont")) partRoot = k;
  }
  // A "CATProdCont" record is preferred even in a part; only non-products fall back to
  // "CATPrtCont".
  if (root < 0 && type != kV5TypeProduct) root = partRoot;
  if (root < 0) return type == kV5TypeProduct ? 0 : -1;
  int length = 0;
  unsigned char* copy = nullptr;
  if (V5FileGetRecordItem(root, kV5ItemIdentifier, &length, &copy, context) != 0 || copy == nullptr) {
    // The item may fail and still have allocated; free accepts null as well.
    std::free(copy);
    return -1;
  }
  *identifier = copy;
  return length;
}
