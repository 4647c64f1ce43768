// The container structure of a V5 file: binding a file to a context and
// finding its magic, the block directory, and a stream's bytes gathered from
// its block chain. Every number of this structure is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/platform/AddressSanitizer.h"
#include "reader/file/V5FileHandles.h"

struct V5FileContext;

// Whether stream bytes may be handed out where they lie (V5FileStreamBytes and
// the readers that only look at bytes): not under AddressSanitizer, where each
// goes into a buffer of its own so that a read past it lands on poisoned bytes.
inline constexpr bool kV5StreamViews = !kCatv5AddressSanitizer;

// One block of a stream: five words. word[1] is the file offset of the block's
// bytes (absolute in memory: the magic offset is added while reading), word[2]
// its byte count; word[4] of a stream's first block non-zero joins the blocks
// from the last to the first.
struct V5FileBlock {
  std::uint32_t word[5];
};

struct V5FileDirEntry {
  std::uint32_t TagWord1;  // entry kind: 1 storage record, 2 plain stream
  std::uint32_t TagWord2;  // stream size as given in the tag
  std::uint32_t Word;
  unsigned char Stamp[24];
  std::uint32_t Words[9];
  std::uint32_t NameLength;  // L, in bytes
  // L / 2 UTF-16 units in host order, followed by one NUL unit (so a name
  // stored without NUL is still terminated); in the directory's block.
  char16_t* Name;
  std::uint32_t KindWord;
  std::uint32_t DirectoryId;  // directory index + 2
  std::uint16_t Word16;
  // The name narrowed once (V5FileNarrowNameInto: the low byte of each unit,
  // up to the first unit whose low byte is 0), NUL-terminated, and its length.
  const char* Narrow;
  std::uint32_t NarrowLength;
};

struct V5FileStreamEntry {
  std::uint32_t Word0;
  std::int32_t Size;  // S
  std::uint32_t Word2;
  unsigned char Stamp[24];
  std::uint32_t Words[9];
  std::int32_t BlockCount;
  V5FileBlock* Blocks;  // in the directory's block
  std::uint32_t Closing[2];
};

// The document file of a context for the length of one operation. Each
// operation names the file anew, as opening the context's path would: the
// handle the context keeps serves while that path still names the file it
// holds; otherwise the path is opened again (and kept when it opened by the
// name tried first). Once the path names no file, nothing stays open.
struct V5FileKeptFile;
class V5FileLease {
public:
  explicit V5FileLease(const V5FileContext* context);
  ~V5FileLease();
  V5FileLease(const V5FileLease&) = delete;
  V5FileLease& operator=(const V5FileLease&) = delete;
  explicit operator bool() const { return file_ != nullptr; }
  // The file's size as the operation found it, -1 when it cannot be told.
  std::int64_t Size() const { return size_; }
  // n bytes at that offset: true when all n were read.
  bool Read(std::int64_t offset, void* buffer, std::size_t n) const;
  // The n bytes at that offset where a scope read the file whole, without a
  // copy; null otherwise (or when they lie outside the file).
  const unsigned char* View(std::int64_t offset, std::size_t n) const;
  // The file's bytes where a scope (or an earlier one, the file unchanged since)
  // read them whole; null otherwise.
  const unsigned char* WholeBytes() const { return whole_; }

private:
  std::FILE* file_ = nullptr;  // the kept handle, or own_
  catv5::reader::FileHandle own_;
  bool positional_ = false;  // read by position (kept handle) rather than seek and read
  std::int64_t size_ = -1;
  mutable const unsigned char* whole_ = nullptr;  // the file's bytes, read once (see V5FileReadScope)
  // The context's kept file when file_ is its handle, and which one it was
  // (a file bound anew during the lease is another).
  const V5FileContext* context_ = nullptr;
  V5FileKeptFile* kept_ = nullptr;
  std::uint64_t serial_ = 0;
  V5FileKeptFile* Kept() const;
};

// One run of operations on the context's document file (an open, a load):
// the file is named and checked once at the start, and every lease inside
// takes it as it was then, without asking the system again. A file of at most
// kV5WholeReadBytes is read whole once, and the leases inside read from those
// bytes. Scopes nest. The bytes outlive the outermost scope when the file had
// not been written for some seconds when they were read (and the process's
// share of such bytes allows): a lease after it still checks the file, and
// reads from them while the file keeps the size and times it had then, so
// that the next scope or stream read does not read the file again. Otherwise
// they go with the outermost scope. Without a file the context keeps (more
// than kV5MaxKeptFiles held, a file that is no regular one), the scope does nothing.
class V5FileReadScope {
public:
  explicit V5FileReadScope(const V5FileContext* context);
  ~V5FileReadScope();
  V5FileReadScope(const V5FileReadScope&) = delete;
  V5FileReadScope& operator=(const V5FileReadScope&) = delete;
  // Leaves the scope's hold to the context's next scope (which takes it over
  // with V5FileTakeOverReadScope), instead of ending it here.
  void HandOver();

private:
  const V5FileContext* context_;
  std::uint64_t serial_ = 0;  // the kept file held, 0 for none
};
// Ends a hold left by HandOver, once a scope of the context's own holds it
// again (or at once when none does). Nothing without one.
void V5FileTakeOverReadScope(const V5FileContext* context);
inline constexpr std::int64_t kV5WholeReadBytes = std::int64_t{2} << 20;
// A larger file, up to this size, is read whole once reading it in pieces
// (many streams, each by a call into the system) has cost about half of
// that, when its bytes may serve past the scope (see above).
inline constexpr std::int64_t kV5LastingReadBytes = std::int64_t{32} << 20;

// Handles the contexts of a process hold at most; beyond, a context opens its
// file for each operation and closes it before returning.
inline constexpr int kV5MaxKeptFiles = 256;

// For an operation that binds the file and goes on reading it: on, the next
// lease takes the handle the binding just opened as the binding found it,
// without asking the system again; off ends that before another operation.
void V5FileTrustBinding(const V5FileContext* context, bool trust);

// Closes the file the context holds and forgets it (frees the record).
void V5FileCloseKeptFile(V5FileContext* context);

// Binds the file (UTF-8 path first, then the path as code-page text) and finds
// the magic "V5_CFV2" at 0 or 4. 0, or -1 when the file cannot be opened. A
// file the context held before is closed.
int V5FileBindPath(const char* path, const char* companionName, V5FileContext* context);

// 0, 2 (a stream named "SceneGraph"; DocumentType becomes 2), -1 refused, -2 the
// file is shorter than 100 bytes. A refused directory leaves the context as it was.
int V5FileReadDirectory(V5FileContext* context);

// Parses a block directory held in memory, from its "CATIA_V5 CB0001" preamble
// to the "CB__END" tag, into new entry arrays (one malloc'ed block; free them with
// V5FileFreeDirectory); magicOffset is added to every block offset. sceneGraph
// (may be null) tells whether an entry is named "SceneGraph". 0, or -1 when the
// preamble or an entry does not fit in the bytes (nothing is handed out then).
int V5FileParseDirectory(const unsigned char* bytes, std::size_t size, int magicOffset, V5FileDirEntry** dir,
                         V5FileStreamEntry** streams, int* count, bool* sceneGraph);

// The stream's size S with a new buffer (malloc) of S bytes holding it; 0 or a
// negative S for an empty stream (no buffer). -1 when the stream's blocks are
// inconsistent (lengths above S, negative lengths, blocks outside the file, a
// failed seek or read, no memory, bad index): the buffer is then freed here and
// *out is null.
// A buffer of `bytes` for free() to release, on huge pages when it is large and
// the system offers them; null when there is no memory.
void* V5FileAllocateBuffer(std::size_t bytes);
int V5FileReadStreamData(std::FILE* file, int index, unsigned char** out, const V5FileContext* context);

// The first min(maximum, S) bytes of the stream, blocks in the same order,
// stopping once maximum bytes are in: the count read, 0 when nothing could be
// read (empty stream, inconsistent blocks, no memory).
int V5FileReadStreamPrefixData(std::FILE* file, int index, int maximum, unsigned char** out,
                               const V5FileContext* context);
// The same through the document file of one operation.
int V5FileReadStreamData(const V5FileLease& file, int index, unsigned char** out, const V5FileContext* context);
int V5FileReadStreamPrefixData(const V5FileLease& file, int index, int maximum, unsigned char** out,
                               const V5FileContext* context);

// The stream as V5FileReadStreamData reads it, without a copy where the file's
// bytes are held whole and its blocks follow each other (not under
// AddressSanitizer): *bytes points into those bytes (valid while the lease
// lives), or into a new buffer *owned that the caller frees (null when no copy
// was made).
int V5FileStreamBytes(const V5FileLease& file, int index, const unsigned char** bytes, unsigned char** owned,
                      const V5FileContext* context);

// True when the stream's blocks would give a full read of it: lengths not
// negative, adding up to its size, all inside a file of fileSize bytes. Checks
// without reading, for a caller that reads only a prefix but must refuse what
// the full read refuses.
bool V5FileStreamBlocksSound(std::int64_t fileSize, int index, const V5FileContext* context);

// out[0] = D + m, out[1] = E, out[2] = 76 + n, out[3] = file size. 0 or -1.
int V5FileReadDirectoryExtent(const V5FileContext* context, std::int64_t out[4]);

// Opens the context's document read-only: the UTF-16 path first, then the 8-bit
// path. Null when neither opens. The caller closes the stream.
std::FILE* V5FileOpenRead(const V5FileContext* context);

// Frees the entry arrays of a directory (names and block arrays included):
// V5FileParseDirectory hands them out in one block.
void V5FileFreeDirectory(V5FileDirEntry* entries, V5FileStreamEntry* streams, int count);

// The entry's narrowed name; an entry made without it (not by
// V5FileParseDirectory) is narrowed from Name into scratch.
std::string_view V5FileEntryNameSlow(const V5FileDirEntry& entry, std::string& scratch);
inline std::string_view V5FileEntryName(const V5FileDirEntry& entry, std::string& scratch) {
  if (entry.Narrow != nullptr) return {entry.Narrow, entry.NarrowLength};
  return V5FileEntryNameSlow(entry, scratch);
}
