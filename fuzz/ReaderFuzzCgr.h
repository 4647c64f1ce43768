// The CGR round of the reader's fuzz entry: the bytes as CGR data of every
// release path and byte order, given to the CC5Cgr constructor and
// OpenDocument (with the container tree and with the name search), then the
// main stream read to its end, the container streams the document knows, a
// material and a texture image record; and the bytes as a part's CGR data
// through CC5OpenEmbeddedCgr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "fuzz/ReaderFuzzCgrRepTree.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"

namespace catv5::fuzz {

// Reads the stream until it fails; every read is bounded by its data.
inline void DrainCgrStream(CC5CgrStream* stream, CC5PartInside* part, int release) {
  if (stream == nullptr) return;
  try {
    for (int round = 0; round < 4096; ++round) {
      switch (stream->ReadUChar() % 12) {
        case 0: stream->ReadCompactInt(); break;
        case 1: stream->ReadFloat(); break;
        case 2: std::free(stream->ReadCountedString()); break;
        case 3: std::free(stream->ReadIntArray(stream->ReadCompactInt())); break;
        case 4: stream->Skip(stream->ReadChar()); break;
        case 5: stream->ReadUInt24(); break;
        case 6: std::free(stream->ReadRGBA()); break;
        case 7: { char* t = nullptr; stream->ReadUnicodeString(&t, stream->ReadCompactInt()); std::free(t); break; }
        case 8: stream->SkipFloats(stream->ReadCompactInt()); break;
        case 9: {
          CC5CgrMaterialInheritanceInside material(part);
          material.ReadRecord(stream, release);
          break;
        }
        case 10: {
          CC5TexturePixelImageInside image;
          image.ReadRecord(stream);
          break;
        }
        default: stream->ReadVersion(round % 2 == 0); break;
      }
    }
  } catch (CC5Exception* x) {
    delete x;
  }
}

inline void OpenAsCgr(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return;
  const auto n = static_cast<std::uint32_t>(size);
  // The releases without directory in both byte orders; the directory's
  // releases (whose byte order "Describe" replaces) once, with the container
  // tree and, at 13, with the name search; 26 lies outside the known range.
  struct Round {
    int release, order, option;
  };
  static const Round kRounds[] = {{6, 0, 1},  {6, 1, 1},  {7, 0, 1},  {7, 1, 1},  {8, 1, 1},  {9, 0, 1},
                                  {9, 1, 1},  {10, 0, 1}, {10, 1, 1}, {11, 1, 1}, {12, 1, 1}, {13, 0, 1},
                                  {19, 1, 1}, {26, 1, 1}, {13, 1, 0}};
  for (const Round& round : kRounds) {
    CC5PartInside part;
    V5FileSetReadCgrSceneGraph(round.option, part.GetFileContext());
    part.SetCgrDocument(new CC5Cgr(data, n, round.release, round.order, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    try {
      cgr->OpenDocument();
      unsigned char* block = nullptr;
      int got = 0;
      cgr->ReadContainerStream("Header", "MainDataStream", &block, &got);
      std::free(block);
      cgr->FindBlockByName("SurfacicReps");
    } catch (CC5Exception* x) {
      delete x;
    }
    DrainCgrStream(cgr->GetMainStream(), &part, cgr->GetRelease());
  }
  {
    CC5PartInside part;
    auto* copy = static_cast<unsigned char*>(std::malloc(size + 1));
    if (copy == nullptr) return;
    if (size != 0) std::memcpy(copy, data, size);
    CC5OpenEmbeddedCgr(&copy, n, 19, 1, &part);
    std::free(copy);
  }
  CC5CgrStream raw(data, n, static_cast<int>(size % 2), 19, false, false, nullptr);
  DrainCgrStream(&raw, nullptr, 19);
  CgrRepTreeRound(data, size);
}

}  // namespace catv5::fuzz
