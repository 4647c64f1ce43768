// Writing a CGR store: the header block, the streams in the order of the
// store's layout, and the directory (or the closing pad of the flat files).
// Every write is checked, and each stream's measured length against the length
// its directory entry gives; any failure makes the whole store fail.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cgr/CgrFileLayout.h"

class CCatiaV5File;

// What one store's writers share between header, streams and directory.
struct CgrStoreState {
  CgrStoreLayout layout;
  std::int64_t start = -1;             // file position of the store's first byte
  std::vector<std::uint32_t> lengths;  // per directory entry, the bytes written
  std::uint64_t written = 0;           // bytes of the store so far
  bool failed = false;
};

// Writes the scene data at the output position and returns its byte count,
// or -1 when it failed.
using CgrSceneWriter = std::function<int()>;

// Header block at the output position: 0, or -1 (write failed, invalid release).
int CgrWriteStoreHeader(CCatiaV5File& document, CgrStoreState& state);
// Every stream of the layout; keptSceneLength, when given, is the scene-data
// length the scene writers keep, which must grow by exactly the bytes they
// wrote. 1, or -1.
int CgrWriteStoreStreams(CCatiaV5File& document, CgrStoreState& state, const CgrSceneWriter& scene,
                         const std::uint32_t* keptSceneLength);
// The directory and the directory offset A, big-endian, at the store's byte 8;
// for release index 0 and 1 the zero pad. A store whose length with its
// directory passes 2^32 - 1 is refused (the directory's offsets are 32-bit).
// 0, or -1.
int CgrWriteStoreDirectory(CCatiaV5File& document, CgrStoreState& state);

// The CGR write sequence of a document: a CGR document's own header, save and
// directory; for any other document (a CATPart) a store of the part's visual
// records in flat mode at its release index, with the swap flag restored
// afterwards. The store's byte count, 0 when anything failed.
std::uint32_t SaveCgrStore(CCatiaV5File& document);

// Closes and removes a CGR document's temporary file (after a failed close).
void DiscardCgrTemporary(CCatiaV5File& document);

// The scene data of a part's nested store: the flat visual list of the part's
// visual records, leaving the part's entities alone. Adds every byte to the
// running length and to sceneLength; the byte count, or -1.
int WritePartCgrSceneData(CCatiaV5File& part, std::uint32_t& sceneLength);
