/*
 * Writes one CGR store to a document's output in three calls that share a CgrStoreState: header
 * block, streams, then directory or zero pad. The header call resets the state and records where
 * the store starts, the stream call fills in the length of each directory entry, and the directory
 * call turns those lengths into the directory and patches its offset into the header. Appended
 * bytes go through Measured, which compares the file position with the running length.
 * SaveCgrStore runs the sequence for a CGR document or for a part's nested store.
 */
#include "cgr/CgrSave.h"

#include <cstdio>
#include <limits>

#include "cgr/CatV5CGR.h"
#include "cgr/CgrContainers.h"
#include "core/document/CatiaV5File.h"
#include "core/document/TemporaryFiles.h"
#include "core/platform/Platform.h"

namespace {

constexpr std::uint64_t kLargestStore = std::numeric_limits<std::uint32_t>::max();

// The failure stays in the state, so later calls to Measured return before writing. The -1 lets
// callers fail and return in one expression.
int Fail(CgrStoreState& state) {
  state.failed = true;
  return -1;
}

// Runs one write and measures it: the output must have moved by exactly what
// the running length counted, and the store (with its directory) must stay
// within 32-bit offsets. The count moved, or -1.
template <typename Write>
std::int64_t Measured(CCatiaV5File& document, CgrStoreState& state, Write&& write) {
  if (state.failed || document.m_output == nullptr) return -1;
  const std::int64_t before = catv5::platform::Tell64(document.m_output);
  const std::uint32_t countedBefore = document.m_runningLength;
  const int result = write();
  const std::int64_t after = catv5::platform::Tell64(document.m_output);
  if (result < 0 || before < 0 || after < before || document.WriteFailed()) return Fail(state);
  const auto moved = static_cast<std::uint64_t>(after - before);
  // The unsigned 32-bit difference stays right when the running length wraps: from 4294967290, a
  // write of 10 bytes leaves 4, and the difference is still 10.
  if (static_cast<std::uint32_t>(document.m_runningLength - countedBefore) != static_cast<std::uint32_t>(moved))
    return Fail(state);
  state.written += moved;
  // The directory's length is counted in from the first write on, so a store that would outgrow
  // its 32-bit offsets stops at the stream that crosses the limit.
  if (state.written + CgrDirectoryLength(state.layout) > kLargestStore) return Fail(state);
  return static_cast<std::int64_t>(moved);
}

// Scene is missing from the dispatch because CgrWriteStoreStreams writes it through the caller's
// scene writer; reaching it here gives -1, which Measured turns into a failed store.
int WriteStep(CCatiaV5File& document, CgrStep step) {
  switch (step) {
    case CgrStep::Header: return document.WriteCgrHeaderContainer();
    case CgrStep::Describe: return document.WriteCgrDescribeContainer();
    case CgrStep::Main: return document.WriteCgrMainContainer();
    case CgrStep::SceneGraph1: return document.WriteCgrSceneGraph1Container();
    case CgrStep::SceneGraph2: return document.WriteCgrSceneGraph2Container();
    case CgrStep::Describe2: return document.WriteCgrDescribe2Container();
    case CgrStep::MainData1: return document.WriteCgrMainDataStream1Container();
    case CgrStep::MainData2: return document.WriteCgrMainDataStream2Container();
    case CgrStep::Header2: return document.WriteCgrHeader2Container();
    case CgrStep::Root: return document.WriteCgrGuidFileContainer();
    // Empty when the entry exists only for the annotation storages' sake.
    case CgrStep::Surfacic: return document.m_visualDataFlag != 0 ? document.WriteBufferedHex() : 0;
    case CgrStep::Annotation: return document.WriteCgrAnnotationContainer();
    case CgrStep::AnnotXml: return document.WriteCgrAnnotStream3Container();
    case CgrStep::AnnotBlock4: return document.WriteCgrAnnotStream4Container();
    case CgrStep::AnnotBlock5: return document.WriteCgrAnnotStream5Container();
    case CgrStep::Pad: return document.WritePadByte();
    case CgrStep::Scene: break;
  }
  return -1;
}

// Writes count zero bytes in pieces; the bytes written.
int WriteZeros(CCatiaV5File& document, std::uint64_t count) {
  static const std::uint8_t kZeros[4096] = {};
  std::uint64_t left = count;
  while (left > 0 && !document.WriteFailed()) {
    // A pad of 10000 bytes goes out as 4096, 4096 and 1808.
    const std::size_t piece = left < sizeof kZeros ? static_cast<std::size_t>(left) : sizeof kZeros;
    document.WriteBlock(kZeros, piece);
    left -= piece;
  }
  document.m_runningLength += static_cast<std::uint32_t>(count);
  return document.WriteFailed() ? -1 : static_cast<int>(count);
}

// A value at a file position, big-endian, the output returned to where it was.
bool PatchBigEndian(CCatiaV5File& document, std::int64_t position, std::uint32_t value) {
  std::FILE* out = document.m_output;
  // The current end is kept because the patch overwrites bytes in the middle of the output, and
  // whatever is written next must continue from the end. The four bytes replace a placeholder
  // already counted, so no length changes.
  const std::int64_t end = catv5::platform::Tell64(out);
  if (end < 0 || catv5::platform::Seek64(out, position, SEEK_SET) != 0) return false;
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  const bool wrote = document.WriteBlock(bytes, 4) == 4;
  // The seek back comes first in the condition, so it is tried even when the patch itself was not
  // written.
  return catv5::platform::Seek64(out, end, SEEK_SET) == 0 && wrote && !document.WriteFailed();
}

}  // namespace

int CgrWriteStoreHeader(CCatiaV5File& document, CgrStoreState& state) {
  // A CGR document keeps its state in a member, so an earlier save's lengths, byte count and
  // failure flag must be cleared here.
  state = CgrStoreState{};
  state.layout = CgrLayoutOf(document);
  if (state.layout.release < 0 || document.m_output == nullptr) return Fail(state);
  state.start = catv5::platform::Tell64(document.m_output);
  if (state.start < 0) return Fail(state);
  state.lengths.assign(static_cast<std::size_t>(CgrEntryCount(state.layout)), 0);
  const std::string header = CgrHeaderHex(state.layout);
  const std::int64_t moved = Measured(document, state, [&] {
    const int n = document.WriteHexAsBytes(header);
    // WriteHexAsBytes leaves the running length to its caller; without this addition the
    // comparison in Measured would fail.
    document.m_runningLength += static_cast<std::uint32_t>(n);
    return n;
  });
  return moved == CgrHeaderSize(state.layout) ? 0 : Fail(state);
}

int CgrWriteStoreStreams(CCatiaV5File& document, CgrStoreState& state, const CgrSceneWriter& scene,
                         const std::uint32_t* keptSceneLength) {
  // A start of -1 means that the header call has not run or did not get a file position.
  if (state.failed || state.start < 0) return -1;
  for (const CgrPlacedStep& placed : CgrFileOrder(state.layout)) {
    std::int64_t moved;
    if (placed.step == CgrStep::Scene) {
      // The growth is compared, not the total, so the kept length need not start at 0.
      const std::uint32_t keptBefore = keptSceneLength != nullptr ? *keptSceneLength : 0;
      // An empty scene writer is allowed and gives a scene stream of length 0.
      moved = Measured(document, state, [&] { return scene ? scene() : 0; });
      if (moved >= 0 && keptSceneLength != nullptr &&
          static_cast<std::uint32_t>(*keptSceneLength - keptBefore) != static_cast<std::uint32_t>(moved))
        return Fail(state);
    } else {
      moved = Measured(document, state, [&] { return WriteStep(document, placed.step); });
      const int fixed = CgrFixedLength(placed.step, state.layout);
      // A stream of fixed size must match exactly, because the other streams' positions in the
      // file follow from the lengths in the directory.
      if (moved >= 0 && fixed >= 0 && moved != fixed) return Fail(state);
    }
    if (moved < 0) return -1;
    // The flat files have no directory entry to fill; their bytes still count in state.written,
    // from which the closing pad is worked out.
    if (placed.entry < 0) continue;
    if (placed.entries == 1) {
      state.lengths[static_cast<std::size_t>(placed.entry)] = static_cast<std::uint32_t>(moved);
      continue;
    }
    // One write of several streams: each entry gets its stream's fixed length
    // (their sum is what was just checked against the bytes written).
    const std::span<const std::uint32_t> streams = CgrAnnotationStreamLengths(state.layout);
    // Checked before the loop so that it stays inside lengths: a step with entry 12 and entries 3
    // needs three lengths and fills slots 12, 13 and 14.
    if (streams.size() != static_cast<std::size_t>(placed.entries) ||
        static_cast<std::size_t>(placed.entry) + streams.size() > state.lengths.size())
      return Fail(state);
    for (std::size_t k = 0; k < streams.size(); ++k)
      state.lengths[static_cast<std::size_t>(placed.entry) + k] = streams[k];
  }
  return 1;
}

int CgrWriteStoreDirectory(CCatiaV5File& document, CgrStoreState& state) {
  if (state.failed || state.start < 0) return -1;
  if (state.layout.release < 2) {
    // With 9000 bytes written the end size is 12288, so 3288 zeros follow; with exactly 8192
    // written the pad is empty.
    const std::uint64_t pad = CgrFlatEndSize(state.written) - state.written;
    return Measured(document, state, [&] { return WriteZeros(document, pad); }) >= 0 ? 0 : -1;
  }
  // A: the directory's offset from the store's first byte.
  const auto directoryOffset = static_cast<std::uint32_t>(state.written);
  const std::string directory = CgrDirectoryHex(state.layout, directoryOffset, state.lengths);
  // An empty text means that the collected lengths do not fit the layout.
  if (directory.empty()) return Fail(state);
  const std::int64_t moved = Measured(document, state, [&] {
    const int n = document.WriteHexAsBytes(directory);
    document.m_runningLength += static_cast<std::uint32_t>(n);
    return n;
  });
  if (moved != static_cast<std::int64_t>(CgrDirectoryLength(state.layout))) return Fail(state);
  // Patched last, once the directory is written and its length checked. The position is absolute
  // but the value is relative to the store: for a store starting at 1000, the offset goes to file
  // position 1008 and still counts from 1000.
  if (!PatchBigEndian(document, state.start + 8, directoryOffset)) return Fail(state);
  return 0;
}

std::uint32_t SaveCgrStore(CCatiaV5File& document) {
  if (document.m_isCgrDocument != 0) {
    document.m_swap = 0;
    // The order is fixed, as each call uses what the one before left in m_cgrStore; the first
    // negative result skips the rest.
    if (document.PrepareDocument() < 0 || document.SaveDocument() < 0 || document.WriteTableOfContents() < 0)
      return 0;
    return document.m_runningLength;
  }
  const std::uint8_t swap = document.m_swap;
  document.m_swap = 0;
  CgrStoreState state;
  std::uint32_t sceneLength = 0;
  const bool ok = CgrWriteStoreHeader(document, state) == 0 &&
                  CgrWriteStoreStreams(document, state, [&] { return WritePartCgrSceneData(document, sceneLength); },
                                       &sceneLength) == 1 &&
                  CgrWriteStoreDirectory(document, state) == 0;
  // Restored on failure too, since the part goes on using its own flag after the nested store.
  document.m_swap = swap;
  // The cast loses nothing, because Measured refuses a store beyond 32 bits.
  return ok ? static_cast<std::uint32_t>(state.written) : 0;
}

std::uint32_t CCatiaV5File::SaveAsCgr() { return SaveCgrStore(*this); }

void DiscardCgrTemporary(CCatiaV5File& document) {
  auto* cgr = dynamic_cast<CCatV5CGR*>(&document);
  if (cgr == nullptr) return;
  // Both members can name the same stream, so the second is cleared before the close to keep it
  // from pointing at a closed file.
  if (cgr->m_geometryStream == cgr->m_tempStream) cgr->m_geometryStream = nullptr;
  CloseTemporaryFile(cgr->m_tempStream);
  cgr->m_tempStream = nullptr;
  if (!cgr->m_tempPath.empty()) catv5::platform::RemoveNarrow(cgr->m_tempPath.c_str());
  // With the path cleared, a second call does not try to remove the file again.
  cgr->m_tempPath.clear();
}

int CCatV5CGR::PrepareDocument() { return CgrWriteStoreHeader(*this, m_cgrStore); }

// Success is 1 here but 0 in the header and directory calls, so callers should test for a negative
// result.
int CCatV5CGR::SaveDocument() {
  return CgrWriteStoreStreams(*this, m_cgrStore, [this] { return WriteSceneData(); }, &m_sceneDataLength);
}

int CCatV5CGR::WriteTableOfContents() { return CgrWriteStoreDirectory(*this, m_cgrStore); }
