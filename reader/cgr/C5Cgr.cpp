/*
 * Turns a block of CGR bytes into a document ready for parsing. CC5OpenEmbeddedCgr copies the
 * bytes into a CC5Cgr, registers it with the part and calls OpenDocument, which picks a layout by
 * release. Older releases are read as one stream over the whole copy; from 12 on,
 * ReadBlockDirectory fills the entry tables, ReadContainerTree builds named nodes over them, and
 * the Describe and SceneGraph nodes lead to the byte order and the scene. Block reads depend on
 * those tables and on m_documentLength, so the directory comes first. The main stream may point
 * into the copy and must not outlive it.
 */
#include "reader/cgr/C5Cgr.h"
#include "core/text/TextCopy.h"
#include "core/util/CC5LargeArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5CgrAnnot.h"
#include "reader/cgr/C5CgrContainer.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

namespace {

// The tests use sizeof minus 1, which is 15, so that the closing zero byte is not compared.
constexpr char kDirectorySignature[] = "CATIA_V5 CB0001";
// Releases 6, 7, 9 and 10 read fixed bytes up to offset 108.
constexpr std::uint32_t kFixedOffsetsEnd = 109;
// Error texts are kept in buffers of this size.
constexpr std::size_t kErrorTextSize = 50;

// Bytes are widened to unsigned 32 bits before the shift, since a byte of 128 or more shifted by
// 24 as an int would reach the sign bit. The bytes 00 00 00 48 (hex) give 72 here and 0x48000000
// in Le32.
std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Le32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// Folds ASCII letters only, whatever the locale, and looks for no terminator: the caller must have
// made sure that both sides hold n bytes.
bool SameIgnoringCase(const unsigned char* bytes, const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char a = bytes[i];
    auto b = static_cast<unsigned char>(text[i]);
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

// Only the low 8 bits of release and byteOrder are kept, so a release of -1 becomes 255. The copy
// ends in one extra zero byte, which InPlaceBlock needs when it looks at the byte after a stream.
// Null data is recorded as size 0.
CC5Cgr::CC5Cgr(const unsigned char* data, std::uint32_t size, int release, int byteOrder, CC5PartInside* owner)
    : m_release(release & 0xFF), m_byteOrder(byteOrder & 0xFF), m_owner(owner) {
  // Freed with std::free; a big file's copy takes huge pages.
  m_data = static_cast<unsigned char*>(CC5AllocateLarge(std::size_t{size} + 1));
  if (m_data != nullptr) {
    if (size != 0 && data != nullptr) std::memcpy(m_data, data, size);
    m_data[size] = 0;
    m_size = data != nullptr ? size : 0;
  }
  m_scanStream.SetOwner(owner);
}

CC5Tesselation::~CC5Tesselation() = default;

CC5Cgr::~CC5Cgr() {
  ReleaseParseResults();
  delete m_annotState;
  delete m_rootRep;
  m_rootRep = nullptr;
  std::free(m_errorText);
  // Must go before m_data is released, because the stream may read straight from that buffer.
  delete m_mainStream;
  V5FileFreeDirectory(m_directory, m_streams, m_entryCount);
  delete m_rootContainer;
  CC5FreeLarge(m_data);
  for (auto& [id, entry] : m_materials) {
    if (entry != nullptr && (entry->GetInternalKind() == 0 || entry->GetInternalKind() == 1)) delete entry;
  }
}

// Null clears the text, which OpenDocument and CC5OpenEmbeddedCgr use as the sign of success.
// Longer texts are cut to 49 characters; calloc supplies the terminator that strncpy would then
// leave out. The text must not be the one already held, since that is freed first.
void CC5Cgr::SetErrorText(const char* text) {
  std::free(m_errorText);
  m_errorText = nullptr;
  if (text == nullptr) return;
  m_errorText = static_cast<char*>(std::calloc(kErrorTextSize, 1));
  if (m_errorText != nullptr) std::strncpy(m_errorText, text, kErrorTextSize - 1);
}

// The record lies in an array that the next successful ReadBlockDirectory frees, so the pointer
// must not be kept across that call.
const V5FileDirEntry* CC5Cgr::GetDirectoryRecord(int index) const {
  return index >= 0 && index < m_entryCount ? &m_directory[index] : nullptr;
}
const V5FileStreamEntry* CC5Cgr::GetStreamRecord(int index) const {
  return index >= 0 && index < m_entryCount ? &m_streams[index] : nullptr;
}

// The caller releases the name with std::free. Null stands for a bad index as well as for a name
// that could not be converted.
char* CC5Cgr::CopyBlockName(int index) const {
  if (index < 0 || index >= m_entryCount) return nullptr;
  char* name = nullptr;
  if (V5FileNarrowName(m_directory[index].Name, &name) < 0) return nullptr;
  return name;
}

// Returns 0, -1 or -3. Both negative values end in the same error text, but OpenFromDirectory
// passes only -1 on to m_status.
int CC5Cgr::ReadBlockDirectory() {
  const unsigned char* d = m_data;
  if (d == nullptr || m_size < 8) return -1;
  if (m_size < 12) return -3;
  const auto a = static_cast<std::int32_t>(Be32(d + 8));
  if (m_size < 16) return -3;
  const auto b = static_cast<std::int32_t>(Be32(d + 12));
  m_documentLength = m_size;
  // The sum is formed in 64 bits because two large 32-bit values would overflow. As b is at least
  // 1, a is below m_size from here on, so m_size - at cannot wrap around.
  if (a < 1 || b < 1 || std::int64_t{a} + b > std::int64_t{m_documentLength}) return -3;
  if (m_size < 16 + 56) return -1;
  const auto at = static_cast<std::uint32_t>(a);
  if (m_size - at < sizeof kDirectorySignature - 1) return -1;
  if (!SameIgnoringCase(d + at, kDirectorySignature, sizeof kDirectorySignature - 1)) return -3;
  V5FileDirEntry* dir = nullptr;
  V5FileStreamEntry* streams = nullptr;
  int count = 0;
  if (V5FileParseDirectory(d + at, m_size - at, 0, &dir, &streams, &count, nullptr) != 0) return -1;
  // A stream cannot be longer than the data that holds it.
  for (int i = 0; i < count; ++i) {
    if (streams[i].Size > 0 && static_cast<std::uint32_t>(streams[i].Size) > m_documentLength) {
      V5FileFreeDirectory(dir, streams, count);
      return -1;
    }
  }
  // The old tables are freed only now that the new ones have passed the checks, so a failed call
  // leaves the document's directory as it was.
  V5FileFreeDirectory(m_directory, m_streams, m_entryCount);
  m_directory = dir;
  m_streams = streams;
  m_entryCount = count;
  return 0;
}

// Joins a stream's segments in one zeroed block, which the caller frees. Success gives the stream
// size plus 1, even when the limit cut the copy short; a size below 1 is returned as it is, a
// failed allocation gives 0 and an overlong segment -1. Since a stored size can itself be -1,
// callers also look at Size to recognise the error.
std::int64_t CC5Cgr::Assemble(int index, unsigned char** data, std::int64_t limit) const {
  *data = nullptr;
  const V5FileStreamEntry& s = m_streams[index];
  const std::int64_t size = s.Size;
  if (size < 1) return size;
  // Only the first `limit` bytes are copied; the segments are checked all the same.
  const std::int64_t kept = std::min(size, std::max<std::int64_t>(limit, 0));
  // Read whole, the last segment may also fill the byte after the S bytes.
  const std::int64_t room = kept == size ? size + 1 : kept;
  auto* block = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(kept) + 1, 1));
  if (block == nullptr) return 0;
  const int k = s.Blocks != nullptr ? s.BlockCount : 0;
  // A nonzero word 4 in the first segment means the segments are listed last to first.
  const bool reverse = k > 0 && s.Blocks[0].word[4] != 0;
  std::int64_t copied = 0;
  for (int j = 0; j < k; ++j) {
    const V5FileBlock& segment = s.Blocks[reverse ? k - 1 - j : j];
    const std::int64_t count = segment.word[2];
    const std::int64_t offset = segment.word[1];
    // The segments may exceed the stream by one byte in total. With size 10, segments of 6 and 5
    // pass (5 <= 10 - 6 + 1), while 6 and 6 are refused.
    if (count > size - copied + 1) {
      std::free(block);
      return -1;
    }
    // A segment whose bytes are not all in the data is skipped.
    if (offset + count > std::int64_t{m_documentLength}) continue;
    if (count != 0 && copied < room)
      std::memcpy(block + copied, m_data + offset, static_cast<std::size_t>(std::min(count, room - copied)));
    // Counts the full segment even when only part of it was copied, so the length check above
    // holds under a limit too. A skipped segment adds nothing, and the next one takes its place.
    copied += count;
  }
  *data = block;
  return size + 1;
}

// Gives the stream's address inside m_data, or null when it is not one contiguous segment, in
// which case the caller falls back to ReadBlock. The result must not be freed and lasts only as
// long as the document.
const unsigned char* CC5Cgr::InPlaceBlock(int index, bool* lastByteZero) const {
  *lastByteZero = false;
  if (index < 0 || index >= m_entryCount || m_data == nullptr) return nullptr;
  const V5FileStreamEntry& s = m_streams[index];
  const std::int64_t size = s.Size;
  if (size < 1 || s.Blocks == nullptr || s.BlockCount != 1) return nullptr;
  const std::int64_t count = s.Blocks[0].word[2];
  const std::int64_t offset = s.Blocks[0].word[1];
  if (offset < 0 || count < size || count > size + 1 || offset + count > std::int64_t{m_documentLength}) return nullptr;
  // Assemble's byte after the S bytes: the segment's own, else 0. The data
  // ends in a 0 byte of its own; any other byte after the segment is read as 0
  // by the stream.
  *lastByteZero = count == size && m_data[offset + size] != 0;
  return m_data + offset;
}

// The returned length is the stream size plus 1, so callers compare with n - 1. An index outside
// the directory throws, whereas an empty stream or a failed allocation returns with *data null;
// the caller has to test both. The block is released with std::free.
int CC5Cgr::ReadBlock(int index, unsigned char** data) {
  if (data == nullptr) return 0;
  *data = nullptr;
  if (index < 0 || index >= m_entryCount) throw new CC5Exception(kCgrDataError);
  const std::int64_t r = Assemble(index, data);
  if (r == -1 && *data == nullptr && m_streams[index].Size >= 1) throw new CC5Exception(kCgrDataError);
  return static_cast<int>(r);
}

// Unlike ReadBlock it answers 0 for a bad index or broken segments and throws only when the name
// cannot be read, after freeing the data, so a catcher has nothing to release.
int CC5Cgr::ReadNamedBlock(int index, unsigned char** data, char** name) {
  if (data == nullptr) return 0;
  *data = nullptr;
  if (name != nullptr) *name = nullptr;
  if (index < 0 || index >= m_entryCount) return 0;
  const std::int64_t r = Assemble(index, data);
  if (r == -1 && m_streams[index].Size >= 1) return 0;
  if (name != nullptr) {
    *name = CopyBlockName(index);
    if (*name == nullptr) {
      std::free(*data);
      *data = nullptr;
      throw new CC5Exception(kCgrDataError);
    }
  }
  return static_cast<int>(r);
}

// Takes over block and name and disposes of them on every path. False means a corrupt tree or a
// failed allocation, with the nodes made so far still attached to their parents.
bool CC5Cgr::ReadContainerTree(unsigned char* block, int sizePlusOne, char* name, CC5CGRContainer* node, int depth,
                               std::map<int, bool>& visited, std::int64_t& budget) {
  // A container directory starts with its own size: a 200-byte block arrives with sizePlusOne 201
  // and must begin with 200, big-endian.
  if (sizePlusOne < 4 || block == nullptr || Be32(block) != static_cast<std::uint32_t>(sizePlusOne - 1)) {
    // A data stream, not a container directory: the node stays a leaf.
    std::free(name);
    std::free(block);
    return true;
  }
  char* held = nullptr;
  // A child already got its name from the storage entry, so the block's own name is used only
  // where that one is absent, as for the root.
  if (CC5CGRContainer::GetName(node, &held) == 0)
    CC5CGRContainer::SetName(node, &name);
  else
    std::free(name);
  CC5CGRContainer::SetDataSize(node, sizePlusOne - 1);
  V5FileStorageTable table;
  const int parsed = V5FileParseStorageRecord(block, static_cast<std::size_t>(sizePlusOne), &table, nullptr);
  std::free(block);
  if (parsed != 0) {
    m_status = -1;
    return false;
  }
  // Storage ids run two ahead of directory positions: id 5 is entry 3. Ids 0 and 1 turn negative,
  // which the index checks refuse.
  const std::int32_t own = static_cast<std::int32_t>(table.StorageId - 2u);
  CC5CGRContainer::SetBlockIndex(node, &own);
  bool ok = true;
  if (table.EntryCount > 0) {
    auto** children = new (std::nothrow) CC5CGRContainer*[static_cast<std::size_t>(table.EntryCount)]();
    if (children == nullptr) {
      V5FileFreeStorageRecord(&table);
      return false;
    }
    CC5CGRContainer::SetChildren(node, children);
    for (int i = 0; i < table.EntryCount && ok; ++i) {
      const V5FileStorageEntry& e = table.Entries[i];
      auto* child = new CC5CGRContainer;
      children[i] = child;
      // The count grows with each child, after its slot is filled, so leaving the loop early never
      // makes the node claim children that were not created.
      const std::int32_t made = i + 1;
      CC5CGRContainer::SetChildCount(node, &made);
      CC5CGRContainer::SetParent(child, node);
      const std::int32_t index = static_cast<std::int32_t>(e.DirectoryId - 2u);
      CC5CGRContainer::SetBlockIndex(child, &index);
      char* childName = V5FileStorageEntryName(e, e.NameLength);
      CC5CGRContainer::SetName(child, &childName);
      unsigned char* data = nullptr;
      char* blockName = nullptr;
      int size = 0;
      try {
        // Only a container directory is read whole (its first word is its
        // size); a data stream, the main stream among them, is read once,
        // later, by whoever needs it: here only its name is checked.
        unsigned char* head = nullptr;
        const bool known = index >= 0 && index < m_entryCount;
        // Four bytes are enough for the size word, and the return value still reports the whole
        // stream, so the comparison works without copying it.
        const std::int64_t whole = known ? Assemble(index, &head, 4) : 0;
        const bool directory = whole >= 4 && head != nullptr && Be32(head) == static_cast<std::uint32_t>(whole - 1);
        std::free(head);
        if (directory) {
          size = ReadNamedBlock(index, &data, &blockName);
        } else if (known && !(whole == -1 && m_streams[index].Size >= 1)) {
          size = static_cast<int>(whole);
          char* leafName = CopyBlockName(index);
          if (leafName == nullptr) throw new CC5Exception(kCgrDataError);
          std::free(leafName);
        }
      } catch (CC5Exception* x) {
        delete x;
        ok = false;
        break;
      }
      // Data streams count as well, though a negative budget is acted on only at the next
      // container directory.
      budget -= size > 0 ? size : 0;
      const bool container = size >= 4 && data != nullptr && Be32(data) == static_cast<std::uint32_t>(size - 1);
      if (container && (visited[index] || depth >= kCgrMaxTreeDepth || budget < 0)) {
        // A block met again on the way down, a tree too deep, or blocks that add
        // up past the data: the tree is corrupt.
        std::free(data);
        std::free(blockName);
        ok = false;
        break;
      }
      // One map serves the whole tree and marks are never removed, so two siblings that name the
      // same directory block also fail. Data streams are not marked and may occur repeatedly.
      if (container) visited[index] = true;
      ok = ReadContainerTree(data, size, blockName, child, depth + 1, visited, budget);
    }
  }
  V5FileFreeStorageRecord(&table);
  return ok;
}

// Searches depth first and leaves *blockIndex untouched when nothing matches, so it must come in
// negative. A node with the container's name is searched only for a direct child called stream; if
// that is absent, the search moves on to the next sibling without going deeper there.
void CC5Cgr::FindContainerEntry(const CC5CGRContainer* node, const char* container, const char* stream,
                                int* blockIndex) const {
  if (node == nullptr || container == nullptr || stream == nullptr || blockIndex == nullptr) return;
  const int n = CC5CGRContainer::GetChildCount(node);
  for (int i = 0; i < n; ++i) {
    CC5CGRContainer* child = nullptr;
    CC5CGRContainer::GetChild(node, &child, i);
    if (child == nullptr) continue;
    char* name = nullptr;
    if (CC5CGRContainer::GetName(child, &name) == 0 || std::strcmp(name, container) != 0) {
      FindContainerEntry(child, container, stream, blockIndex);
      if (*blockIndex >= 0) return;
      continue;
    }
    if (CC5CGRContainer* found = CC5CGRContainer::FindChild(child, stream)) {
      *blockIndex = CC5CGRContainer::GetBlockIndex(found);
      return;
    }
  }
}

// Returns -1 for a null container name, 17 when no entry matches and 0 after a read. The size
// given out is ReadBlock's, one more than the stream holds, and an exception from ReadBlock passes
// through to the caller.
int CC5Cgr::ReadContainerStream(const char* container, const char* stream, unsigned char** data, int* size) {
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (container == nullptr) return -1;
  int index = -1;
  FindContainerEntry(m_rootContainer, container, stream, &index);
  if (index < 0) return 17;
  const int n = ReadBlock(index, data);
  if (size != nullptr) *size = n;
  return 0;
}

// Matches any name that contains the text and runs from the end, so the last of several matches
// wins. Entry 0, where OpenFromDirectory reads the root directory, is never considered.
int CC5Cgr::FindBlockByName(const char* text) const {
  if (text == nullptr) return -1;
  for (int i = m_entryCount - 1; i >= 1; --i) {
    char* name = CopyBlockName(i);
    const bool found = name != nullptr && std::strstr(name, text) != nullptr;
    std::free(name);
    if (found) return i;
  }
  return -1;
}

CC5CGRContainer* CC5Cgr::FindTreeChild(const char* first, const char* second) const {
  CC5CGRContainer* node = CC5CGRContainer::FindChild(m_rootContainer, first);
  return second != nullptr ? CC5CGRContainer::FindChild(node, second) : node;
}

// Every failure yields 0, so a result of 0 does not tell a missing header from a stored zero.
float CC5Cgr::ReadHeaderValue() {
  if (m_release < 12) return 0;
  const bool r12 = m_release == 12;
  const CC5CGRContainer* node = r12 ? FindTreeChild("Header", nullptr) : FindTreeChild("Header", "MainDataStream");
  if (node == nullptr) return 0;
  const int offset = r12 ? 16 : 11;
  unsigned char* data = nullptr;
  int n = 0;
  try {
    n = ReadBlock(CC5CGRContainer::GetBlockIndex(node), &data);
  } catch (CC5Exception* x) {
    delete x;
    return 0;
  }
  float value = 0;
  // The float must lie wholly inside the stream: release 12 needs 20 bytes (16 + 4), later ones 15
  // (11 + 4).
  if (data != nullptr && n - 1 >= offset + 4) {
    unsigned char b[4];
    std::memcpy(b, data + offset, 4);
    if (m_byteOrder == 0) {
      std::swap(b[0], b[3]);
      std::swap(b[1], b[2]);
    }
    std::memcpy(&value, b, 4);
  }
  std::free(data);
  return value;
}

// True means only that the steps ran through: m_mainStream may still be null when the scene block
// came back empty, which OpenDocument turns into its own error text.
bool CC5Cgr::OpenFromDirectory() {
  const int directory = ReadBlockDirectory();
  if (directory != 0) {
    if (directory == -1) m_status = -1;
    SetErrorText(kCgrCorruptedBlock);
    return false;
  }
  const int option = m_owner != nullptr ? V5FileGetReadCgrSceneGraph(m_owner->GetFileContext()) : 1;
  int describe = -1;
  if (option == 1) {
    unsigned char* block = nullptr;
    const int size = ReadBlock(0, &block);
    delete m_rootContainer;
    m_rootContainer = new CC5CGRContainer;
    std::map<int, bool> visited{{0, true}};
    // Starts with what is left of the data after the root block, so directories that together
    // claim more than the file holds are caught.
    std::int64_t budget = std::int64_t{m_documentLength} - (size > 0 ? size : 0);
    if (!ReadContainerTree(block, size, catv5::text::MallocTextCopy("MAIN"), m_rootContainer, 1, visited, budget)) {
      SetErrorText(kCgrCorruptedBlock);
      return false;
    }
    const CC5CGRContainer* node = FindTreeChild("Describe", m_release >= 13 ? "Describe" : nullptr);
    if (node != nullptr) describe = CC5CGRContainer::GetBlockIndex(node);
  } else if (option == 0) {
    describe = FindBlockByName("Describe");
  }
  unsigned char* d = nullptr;
  const int n = ReadBlock(describe, &d);
  if (d == nullptr || n - 1 < 5) {
    // No byte order and level to read.
    std::free(d);
    SetErrorText(kCgrCorruptedBlock);
    return false;
  }
  const int order = d[0];
  // Replaces the byte order given to the constructor, and so has to be set before the stream is
  // created below.
  m_byteOrder = order;
  const std::uint32_t level = order == 1 ? Le32(d + 1) : order == 0 ? Be32(d + 1) : 0;
  m_level = static_cast<std::int32_t>(level);
  const int low = static_cast<int>(level & 0xFF);
  // With order 1 the level is little-endian, so d[1] is its lowest byte; it must be tested before
  // d is freed.
  const bool shifted = order == 1 && d[1] != 0;
  std::free(d);
  if (m_release < 7 || m_release > 19 || m_release == 8) {
    m_release = low;
    SetErrorText(kCgrHeaderError);
    return false;
  }
  const CC5CGRContainer* node = nullptr;
  if (m_release == 12) {
    m_dataStart = shifted ? 9 : 5;
    node = FindTreeChild("SceneGraph", nullptr);
  } else {
    m_dataStart = 0;
    node = FindTreeChild("SceneGraph", "MainDataStream");
  }
  // Without a scene node the index is -1: InPlaceBlock then returns null and ReadBlock throws.
  const int block = node != nullptr ? CC5CGRContainer::GetBlockIndex(node) : -1;
  // A scene stream in one segment is read where it stands, without a copy.
  bool lastByteZero = false;
  if (const unsigned char* inPlace = InPlaceBlock(block, &lastByteZero); inPlace != nullptr) {
    // The length includes the extra byte, just as ReadBlock's result does, so both ways of opening
    // the scene give the stream the same extent.
    m_mainStream = new CC5CgrStream(inPlace, static_cast<std::uint32_t>(m_streams[block].Size) + 1, m_byteOrder,
                                    m_release, false, false, m_owner);
    if (lastByteZero) m_mainStream->SetLastByteZero();
    return true;
  }
  unsigned char* scene = nullptr;
  const int size = ReadBlock(block, &scene);
  if (scene != nullptr) {
    m_mainStream = new CC5CgrStream(scene, static_cast<std::uint32_t>(size), m_byteOrder, m_release, false, true,
                                    m_owner);
  }
  return true;
}

// Release 6 returns early, with a stream but no start offset or header value. Release 8 and those
// below 6 get no stream at all. The others meet at the end, where the stream is moved to
// m_dataStart.
void CC5Cgr::OpenDocument() {
  delete m_mainStream;
  m_mainStream = nullptr;
  SetErrorText(nullptr);
  const int r = m_release;
  const unsigned char* d = m_data;
  if ((r == 6 || r == 7 || r == 9 || r == 10) && (d == nullptr || m_size < kFixedOffsetsEnd)) {
    // Too short for the fixed bytes of the release: not a CGR of that release.
    SetErrorText(kCgrCorruptedBlock);
    return;
  }
  auto wholeData = [this] {
    m_mainStream = new CC5CgrStream(m_data, m_size, m_byteOrder, m_release, false, false, m_owner);
  };
  if (r == 6) {
    // Takes the hundreds and thousands digits of the number: 10600 / 100 is 106, and 106 % 100 is
    // 6, which matches the release.
    const std::uint32_t number = d[0] == 0 ? Be32(d + 101) : Le32(d + 101);
    if (static_cast<std::uint32_t>(r) == (number / 100) % 100) wholeData();
    return;
  }
  if (r < 9 && r != 7) return;
  if (r == 7) {
    // Accepts 1000000 to 1099999; for anything else the release is reset to 0 and no stream is
    // made.
    const std::uint32_t number = m_byteOrder == 0 ? Be32(d + 101) : m_byteOrder == 1 ? Le32(d + 101) : 0;
    if (number / 100000 != 10) {
      m_release = 0;
      return;
    }
    m_dataStart = 120;
    wholeData();
  } else if (r == 9) {
    // Offsets 101 and 104 are the same thing in two byte orders: the lowest byte of the four-byte
    // value at 101. The pair 105 and 108 below does this for the value at 105.
    m_shiftedMaterial = d[m_byteOrder == 1 ? 101 : 104] == 'x' ? 1 : 0;
    m_dataStart = m_shiftedMaterial != 0 ? 120 : 169;
    wholeData();
  } else if (r == 10) {
    const unsigned char variant = d[m_byteOrder == 1 ? 101 : 104];
    if (variant == 56) {
      m_compactHeader = 1;
      m_dataStart = 120;
    } else {
      m_dataStart = variant == 250 || variant == 230 ? 170 : 0;
    }
    if (d[m_byteOrder == 1 ? 105 : 108] == 0) m_shortEdgeList = 1;
    wholeData();
  } else if (r == 11) {
    m_dataStart = 170;
    wholeData();
  } else if (!OpenFromDirectory()) {
    return;
  }
  m_headerValue = ReadHeaderValue();
  if (m_mainStream != nullptr) {
    m_mainStream->SetOffset(m_dataStart);
    m_mainStream->SetContext("NO ERROR");
    SetErrorText(nullptr);
  } else {
    SetErrorText(kCgrColorsError);
  }
}

CC5CGRMaterialInternal* CC5Cgr::FindMaterial(int id) const {
  const auto it = m_materials.find(id);
  return it != m_materials.end() ? it->second : nullptr;
}

// Takes over the material and deletes a different one already stored under that id. Adding the
// same pointer again changes nothing.
void CC5Cgr::AddMaterial(int id, CC5CGRMaterialInternal* material) {
  CC5CGRMaterialInternal*& slot = m_materials[id];
  if (slot != nullptr && slot != material) delete slot;
  slot = material;
}

void CC5Cgr::SetRootRep(CC5Rep* rep) {
  // Setting the current rep again must not delete it, or m_rootRep would be left pointing at freed
  // memory.
  if (m_rootRep != rep) delete m_rootRep;
  m_rootRep = rep;
  m_rootPending = 0;
}

// Takes over *data, which is freed and set to null on every path once data itself is not null. A
// null result means no usable bytes, no owner or a failed allocation; a document that could not be
// opened is still returned and stays registered with the owner.
CC5Cgr* CC5OpenEmbeddedCgr(unsigned char** data, std::uint32_t size, int release, int byteOrder,
                           CC5PartInside* owner) {
  if (data == nullptr) return nullptr;
  // Can run twice: the first call nulls the pointer, and std::free ignores null.
  auto release_data = [data] {
    std::free(*data);
    *data = nullptr;
  };
  bool empty = *data == nullptr || size == 0;
  // Stops at the first nonzero byte; only when all size bytes are zero does it reach the end and
  // count the data as empty.
  for (std::uint32_t i = 0; !empty && i < size && (*data)[i] == 0; ++i)
    if (i + 1 == size) empty = true;
  if (empty || owner == nullptr) {
    release_data();
    return nullptr;
  }
  auto* cgr = new (std::nothrow) CC5Cgr(*data, size, release, byteOrder, owner);
  if (cgr == nullptr) {
    release_data();
    return nullptr;
  }
  owner->SetCgrDocument(cgr);
  // The constructor has made its own copy, so from release 14 on the caller's buffer goes before
  // parsing and does not occupy memory beside it.
  if (release >= 14) release_data();
  try {
    cgr->OpenDocument();
    if (cgr->GetErrorText() == nullptr) {
      // Byte order and release are read back from the document because OpenDocument may have
      // changed what was passed in.
      cgr->GetScanStream()->SetByteOrder(cgr->GetByteOrder());
      cgr->GetScanStream()->SetRelease(cgr->GetRelease());
      cgr->GetScanStream()->AttachPartData(*data, size);
    }
  } catch (CC5Exception* x) {
    delete x;
  }
  release_data();
  return cgr;
}
