/*
 * Opens a file into a context and gives its directory streams and inline containers one numbering,
 * which the naming and reading functions share. V5FileBuildStreamList derives that numbering from
 * the directory and container tables, so it runs after both are filled. Numbers below
 * DirEntryCount are directory entries, read from the file; higher ones are containers, copied from
 * memory. Buffers handed out through a data pointer come from malloc and belong to the caller.
 */
#include "reader/file/V5FileStreams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/PathHelpers.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileValues.h"

namespace {

// Callers test the number here first, because ContainerOf and IsInline use the context and
// StreamList without checks of their own.
bool InList(int stream, const V5FileContext* c) {
  return c != nullptr && c->StreamList != nullptr && stream >= 0 && stream < c->StreamListCount;
}

// The container shown as that stream number, or null for a plain stream.
const V5FileContainerEntry* ContainerOf(int stream, const V5FileContext* c) {
  const int k = c->StreamList[stream];
  // A slot of -1 marks a plain stream; the other tests keep a list that no longer matches the
  // container table from indexing outside it.
  if (k < 0 || k >= c->ContainerCount || c->Containers == nullptr) return nullptr;
  return &c->Containers[k];
}

// Stream numbers past the directory are containers held inline.
bool IsInline(int stream, const V5FileContext* c) { return stream >= c->DirEntryCount; }

// Copies text into a 256-byte buffer, cut at 255 bytes.
void CopyName(const char* text, char* out) {
  const std::size_t n = std::min<std::size_t>(std::strlen(text), kV5NameBufferSize - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
}

// A new copy of an inline container's data with one more zero byte.
unsigned char* CopyInline(const V5FileContainerEntry& e, std::size_t n) {
  auto* copy = static_cast<unsigned char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  if (n != 0 && e.InlineData != nullptr) std::memcpy(copy, e.InlineData, n);
  copy[n] = 0;
  return copy;
}

// Reads a directory stream whole into *data (V5FileReadStreamData's result in
// *n); false, with the message printed, when the file cannot be opened.
bool ReadWhole(int stream, unsigned char** data, int* n, const V5FileContext* c) {
  const V5FileLease f(c);
  if (!f) {
    V5FilePrintOpenFailed();
    return false;
  }
  *n = V5FileReadStreamData(f, stream, data, c);
  return true;
}

}  // namespace

int V5FileOpen(const char* path, V5FileContext* context, int init) {
  if (context == nullptr) return -1;
  if (init == 1) V5FileInitContext(context, 0);
  if (V5FileBindPath(path, nullptr, context) != 0) return -1;
  // One operation: the file the binding opened is not checked again.
  V5FileTrustBinding(context, true);
  // The result is held so that the trust ends after failure as well as success; returning directly
  // would leave it set.
  const int result = V5FileOpenBound(context);
  V5FileTrustBinding(context, false);
  return result;
}

int V5FileOpenBound(V5FileContext* context) {
  if (context == nullptr) return -1;
  // The file is checked once for the whole open (and a small one read once).
  const V5FileReadScope scope(context);
  const int directory = V5FileReadDirectory(context);
  if (directory < 0) return -1;
  // The table, preview, header and container steps are skipped for this kind. Since 2 is a success
  // too, callers must test for a negative result, not for non-zero.
  if (directory == 2) {
    V5FileDropStreamList(context);
    return V5FileBuildStreamList(context) == 0 ? 2 : -1;
  }
  if (V5FileReadCatia1Table(context) < 0) return -1;
  V5FileCheckPreview(context);
  // The chain stops at the first step that fails; matching comes last, once the container table
  // has been loaded.
  if (V5FileLocateStreams(context) != 0 || V5FileReadHeaderStreams(context) != 0 ||
      V5FileLoadContainerTable(context) != 0 || V5FileMatchContainers(context) != 0)
    return -1;
  // Dropped beforehand because a failed build keeps the list it finds, and that one would number
  // streams by the former tables.
  V5FileDropStreamList(context);
  return V5FileBuildStreamList(context) == 0 ? 0 : -1;
}

int V5FileOpenExtent(const char* path, V5FileContext* context, std::int64_t out[4]) {
  int result = V5FileOpen(path, context, 1);
  // Replaces the open's result, so a scene-graph file also ends in 0 here. On success the context
  // stays open for the caller to close.
  if (result >= 0) result = V5FileReadDirectoryExtent(context, out);
  if (result < 0) {
    V5FileClose(context);
    return result;
  }
  return 0;
}

int V5FileClose(V5FileContext* context) {
  V5FileDropStreamList(context);
  return V5FileFreeContext(context);
}

int V5FileRelease(V5FileContext* context) { return V5FileFreeContext(context); }

int V5FileDropStreamList(V5FileContext* context) {
  if (context == nullptr) return 0;
  // Freeing null does nothing, so repeated calls are harmless; afterwards InList refuses each
  // number until a list is built again.
  std::free(context->StreamList);
  context->StreamList = nullptr;
  context->StreamListCount = 0;
  return 0;
}

int V5FileBuildStreamList(V5FileContext* context) {
  if (context == nullptr) return -1;
  // Room for the largest case, in which each container is inline; negative counts are taken as 0.
  const std::size_t slots = std::size_t(std::max(context->DirEntryCount, 0)) +
                            std::size_t(std::max(context->ContainerCount, 0));
  // At least one slot is requested, because malloc(0) may return null and an empty document would
  // then look like a lack of memory.
  auto* list = static_cast<std::int32_t*>(std::malloc(std::max<std::size_t>(slots, 1) * sizeof(std::int32_t)));
  if (list == nullptr) return -1;
  for (std::size_t i = 0; i < slots; ++i) list[i] = -1;
  std::int32_t count = std::max(context->DirEntryCount, 0);
  for (int k = 0; k < context->ContainerCount; ++k) {
    const V5FileContainerEntry& e = context->Containers[k];
    // A container whose data lies in a directory stream takes over that stream's number, the last
    // one winning if two name the same stream. With 3 directory entries and containers having
    // DataStream 1, 40 inline bytes and no data, the list is -1, 0, -1, 1 and the count 4: the
    // third container gets no number.
    if (e.DataStream >= 0 && e.DataStream < context->DirEntryCount) {
      list[e.DataStream] = k;
    } else if (e.InlineLength > 0) {
      list[count++] = k;
    }
  }
  // The old list is released only now, so running out of memory above leaves it usable.
  std::free(context->StreamList);
  context->StreamList = list;
  context->StreamListCount = count;
  return 0;
}

int V5FileStreamCount(const V5FileContext* context) { return context != nullptr ? context->StreamListCount : 0; }

int V5FileStreamName(int stream, char* name, const V5FileContext* context) {
  if (name == nullptr || !InList(stream, context)) return 0;
  // The container's name takes precedence over the directory entry's; a container without a name
  // leaves the buffer unchanged.
  if (const V5FileContainerEntry* e = ContainerOf(stream, context)) {
    if (e->Name != nullptr) CopyName(e->Name, name);
    return 0;
  }
  // Inline numbers have no row in DirEntries, so they must leave before the index below.
  if (IsInline(stream, context)) return 0;
  const V5FileDirEntry& entry = context->DirEntries[stream];
  if (entry.Name == nullptr) return 0;
  // The narrowed name, cut at 255 bytes. A leading control byte (or any byte
  // above 127) is shown as "_"; so is the NUL of an empty name, which then reads "_".
  std::string scratch;
  // The returned view may refer to scratch, which therefore has to live until the bytes are
  // copied.
  const std::string_view text = V5FileEntryName(entry, scratch);
  const std::size_t n = std::min<std::size_t>(text.size(), kV5NameBufferSize - 1);
  if (n != 0) std::memcpy(name, text.data(), n);
  name[n] = 0;
  if (n == 0) {
    name[0] = '_';
    name[1] = 0;
  } else if (static_cast<signed char>(name[0]) < 32) {
    // As signed char, bytes above 127 are negative and fall below 32 as well. A name of byte 5
    // followed by "CATPreview" becomes "_CATPreview".
    name[0] = '_';
  }
  return 0;
}

int V5FileReadStream(int stream, char* name, unsigned char** data, V5FileContext* context) {
  if (data == nullptr) return 0;
  *data = nullptr;
  if (!InList(stream, context)) return 0;
  // The name is filled in before any data is read, so the caller has it even when the read fails.
  V5FileStreamName(stream, name, context);
  if (IsInline(stream, context)) {
    const V5FileContainerEntry* e = ContainerOf(stream, context);
    if (e == nullptr) return 0;
    *data = CopyInline(*e, static_cast<std::size_t>(e->InlineLength));
    return *data != nullptr ? e->InlineLength : 0;
  }
  int n = 0;
  return ReadWhole(stream, data, &n, context) ? n : 0;
}

int V5FileReadStreamPrefix(int stream, char* name, int maximum, unsigned char** data, V5FileContext* context) {
  if (data == nullptr) return 0;
  *data = nullptr;
  if (!InList(stream, context) || maximum < 1) return 0;
  V5FileStreamName(stream, name, context);
  if (IsInline(stream, context)) {
    const V5FileContainerEntry* e = ContainerOf(stream, context);
    if (e == nullptr) return 0;
    // With a maximum of 100, a 40-byte container yields 40 bytes; with 16 it yields 16.
    const int n = std::min(maximum, e->InlineLength);
    *data = CopyInline(*e, static_cast<std::size_t>(n));
    return *data != nullptr ? n : 0;
  }
  const V5FileLease f(context);
  if (!f) {
    V5FilePrintOpenFailed();
    return 0;
  }
  return V5FileReadStreamPrefixData(f, stream, maximum, data, context);
}

int V5FileReadSmallStream(int stream, unsigned char* buffer, V5FileContext* context) {
  if (buffer == nullptr || !InList(stream, context)) return 0;
  if (IsInline(stream, context)) {
    const V5FileContainerEntry* e = ContainerOf(stream, context);
    if (e == nullptr) return 0;
    // Exactly 256 bytes are accepted and fill the buffer with no terminator, so the returned size
    // is the only mark of the end.
    if (e->InlineLength > kV5NameBufferSize) return -1;
    if (e->InlineLength > 0) std::memcpy(buffer, e->InlineData, static_cast<std::size_t>(e->InlineLength));
    return e->InlineLength;
  }
  // The stream goes into a temporary buffer first, so that its size is known before anything
  // reaches the caller's 256 bytes.
  unsigned char* data = nullptr;
  int n = 0;
  if (!ReadWhole(stream, &data, &n, context)) return 0;
  if (n < 1) return n;
  if (n > kV5NameBufferSize) {
    std::free(data);
    return 0;
  }
  std::memcpy(buffer, data, static_cast<std::size_t>(n));
  std::free(data);
  return n;
}

int V5FileStreamSize(int stream, V5FileContext* context) {
  if (!InList(stream, context)) return 0;
  if (IsInline(stream, context)) {
    const V5FileContainerEntry* e = ContainerOf(stream, context);
    return e != nullptr ? e->InlineLength : 0;
  }
  // A directory stream is read completely just to learn its size, so the result is what a read
  // yields, errors included. V5FileGetStreamBlocks returns the recorded size without touching the
  // file.
  unsigned char* data = nullptr;
  int n = 0;
  if (!ReadWhole(stream, &data, &n, context)) return 0;
  std::free(data);
  return n;
}

int V5FileReadAt(std::int64_t offset, int count, unsigned char** data, const V5FileContext* context) {
  if (data == nullptr) return -1;
  *data = nullptr;
  if (offset < 0 || count < 0) return -1;
  const V5FileLease f(context);
  if (!f) return -1;
  // The bytes must lie in the file: a short read is a failure, not a buffer of zeros.
  const std::int64_t size = f.Size();
  // Subtracting avoids the overflow that offset + count could cause. In a 100-byte file, offset 90
  // allows a count of 10 but not 11.
  if (size < 0 || offset > size || count > size - offset) return -1;
  // A count of 0 still produces a non-null buffer, which the caller must free.
  auto* buffer = static_cast<unsigned char*>(std::malloc(std::max(count, 1)));
  if (buffer == nullptr) return -1;
  if (!f.Read(offset, buffer, static_cast<std::size_t>(count))) {
    std::free(buffer);
    return -1;
  }
  *data = buffer;
  return 1;
}

int V5FileGetStreamBlocks(int index, int* count, std::int64_t* offsets, std::int32_t* lengths, int capacity,
                          const V5FileContext* context) {
  if (context == nullptr || context->StreamEntries == nullptr || index < 0 || index >= context->DirEntryCount)
    return 0;
  const V5FileStreamEntry& s = context->StreamEntries[index];
  if (s.Size < 1) return s.Size;
  // This is the full number of blocks even when capacity is smaller, so a call with capacity 0
  // tells how large the arrays must be. Sizes below 1 have returned already, leaving the outputs
  // unset.
  if (count != nullptr) *count = s.BlockCount;
  for (int i = 0; i < s.BlockCount && i < capacity; ++i) {
    if (offsets != nullptr) offsets[i] = s.Blocks[i].word[1];
    if (lengths != nullptr) lengths[i] = static_cast<std::int32_t>(s.Blocks[i].word[2]);
  }
  return s.Size;
}

int V5FileReadPreview(const char* path, unsigned char** image, V5FileContext* context) {
  if (image == nullptr || context == nullptr) return -1;
  *image = nullptr;
  V5FileOpen(path, context, 1);
  for (int k = 0; k < V5FileStreamCount(context); ++k) {
    // Zeroed for each stream because V5FileStreamName can return without writing, and the previous
    // name would otherwise be compared again.
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, context);
    // The first character is left out of the comparison, since a control byte there has been
    // turned into "_".
    if (name[0] == 0 || std::strcmp(name + 1, "CATPreview") != 0) continue;
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(k, nullptr, &data, context);
    // A match of 4 bytes or fewer is freed and the search goes on to later streams. One of 1004
    // bytes gives an image of 1000, starting at data + 4.
    if (n > 4) {
      auto* copy = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n - 4)));
      if (copy != nullptr) std::memcpy(copy, data + 4, static_cast<std::size_t>(n - 4));
      std::free(data);
      // Closed before the allocation result is looked at, so both ways out leave the context
      // closed.
      V5FileClose(context);
      if (copy == nullptr) return 0;
      *image = copy;
      return n - 4;
    }
    std::free(data);
  }
  V5FileClose(context);
  return -1;
}

char* V5FileCopyPath(const V5FileContext* context) {
  if (context == nullptr) return nullptr;
  // The narrow path wins when both are set; the wide one is converted only without it.
  if (context->Path != nullptr) {
    const std::size_t n = std::strlen(context->Path) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy != nullptr) std::memcpy(copy, context->Path, n);
    return copy;
  }
  if (context->WidePath != nullptr) {
    char* utf8 = nullptr;
    if (catv5::reader::Utf16ToUtf8(context->WidePath, &utf8) < 0) return nullptr;
    return utf8;
  }
  return nullptr;
}

int V5FileGetPath(char* buffer, const V5FileContext* context) {
  if (buffer == nullptr) return -1;
  // Emptied at the start, so each later failure leaves an empty string.
  buffer[0] = 0;
  char* path = V5FileCopyPath(context);
  if (path == nullptr) return -1;
  // A path that does not fit is refused rather than cut: a cut path names another file.
  const std::size_t n = std::strlen(path);
  // 255 bytes and the terminator just fit; a path of 256 bytes is refused.
  const bool fits = n < kV5NameBufferSize;
  if (fits) std::memcpy(buffer, path, n + 1);
  std::free(path);
  return fits ? 0 : -1;
}

int V5FileGetCompanionName(char* buffer, const V5FileContext* context) {
  if (buffer == nullptr || context == nullptr || context->CompanionName == nullptr) return 0;
  const std::size_t n = std::strlen(context->CompanionName);
  if (n >= kV5NameBufferSize) {
    buffer[0] = 0;
    return -1;
  }
  std::memcpy(buffer, context->CompanionName, n + 1);
  return 0;
}

int V5FileCopyContext(V5FileContext* destination, const V5FileContext* source) {
  // The destination's pointers are overwritten, not freed, so a destination that owns tables must
  // be closed first.
  if (destination != nullptr && source != nullptr) *destination = *source;
  return 0;
}
