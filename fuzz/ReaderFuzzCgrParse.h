// The parse round of the reader's fuzz entry: the bytes as the main stream of
// CGR documents of release 7 and 9 to 19 given to ParseStream (with the body
// tessellations, pipes and the "SurfacicReps" pass queried after it), and as
// a part's raw CGR data for the face-colour scan and its queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "fuzz/ReaderFuzzCgrRepTree.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrBodyTess.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/documents/C5PartInside.h"

namespace catv5::fuzz {

namespace cgrparse {

inline void Query(CC5Cgr* cgr) {
  const int bodies = cgr->GetBodyCount();
  for (int i = 0; i < bodies && i < 64; ++i) {
    CC5BodyTess* body = cgr->GetBody(i);
    if (body == nullptr) continue;
    float m[16];
    body->GetMatrix(m);
    int transparency = 0;
    body->GetTransparency(&transparency);
    for (int f = 0; f < body->GetFaceCount() && f < 16; ++f) {
      CC5FaceTess* face = body->GetFace(f);
      if (face == nullptr) continue;
      for (int k = 0; k < 3 * face->GetTriangleCount() && k < 64; ++k) (void)body->GetVertex(face->GetTriangleIndex(k));
    }
  }
  const int pipes = cgr->GetCurvedPipeCount();
  for (int i = 0; i < pipes && i < 8; ++i) {
    CC53DCurvedPipeRep* pipe = nullptr;
    if (!cgr->GetCurvedPipe(&pipe, i) || pipe == nullptr) continue;
    CC53DCurvedPipeGeomPrim* segment = nullptr;
    const int first = 0;
    if (pipe->GetSegment(&segment, &first) && segment != nullptr) {
      float *v = nullptr, *n = nullptr, *e1 = nullptr, *e2 = nullptr;
      int vc = 0, nc = 0, sc = 0, fc = 0;
      int *sl = nullptr, *si = nullptr, *fl = nullptr, *fi = nullptr;
      segment->Tessellate(&v, &vc, &n, &nc, &e1, &e2, &sc, &sl, &si, &fc, &fl, &fi);
    }
  }
  (void)cgr->GetBoundingSphere();
  try {
    cgr->ReadSurfacicReps();
  } catch (CC5Exception* x) {
    delete x;
  }
}

inline void ParseAt(const cgrtree::Bytes& document, int release, int flag) {
  CC5PartInside part;
  part.SetCgrDocument(new CC5Cgr(document.data(), static_cast<std::uint32_t>(document.size()), release, 1, &part));
  CC5Cgr* cgr = part.GetCgrDocument();
  try {
    cgr->OpenDocument();
  } catch (CC5Exception* x) {
    delete x;
    return;
  }
  cgr->ParseStream(flag);
  Query(cgr);
}

}  // namespace cgrparse

inline void CgrParseRound(const std::uint8_t* data, std::size_t size) {
  if (size > kCgrRepTreeRoundBytes) return;
  using cgrtree::Bytes;
  // Release 7: the level 1000700 at offset 101, the data from offset 120.
  {
    Bytes document(120, 0);
    const std::uint32_t level = 1000700;
    for (int k = 0; k < 4; ++k) document[101 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(level >> (8 * k));
    document.insert(document.end(), data, data + size);
    cgrparse::ParseAt(document, 7, 1);
    cgrparse::ParseAt(document, 7, 0);
  }
  {
    Bytes document(169, 0);
    document.insert(document.end(), data, data + size);
    cgrparse::ParseAt(document, 9, size % 2 == 0 ? 0 : 1);
  }
  for (int release : {12, 14, 17, 19}) {
    const Bytes document = cgrtree::TreeDocument(data, size, 1100010u + 100u * static_cast<std::uint32_t>(release));
    cgrparse::ParseAt(document, release, release % 2);
  }
  // The face-colour scan over the raw bytes, in both byte orders.
  for (int order : {0, 1}) {
    CC5PartInside part;
    part.SetCgrDocument(new CC5Cgr(data, static_cast<std::uint32_t>(size), 10, order, &part));
    CC5CgrStream* scan = part.GetCgrDocument()->GetScanStream();
    scan->SetByteOrder(order);
    scan->SetRelease(10);
    scan->AttachPartData(data, static_cast<std::uint32_t>(size));
    std::vector<std::uint32_t> tags;
    for (std::size_t p = 0; p + 4 <= size && tags.size() < 16; p += 4 + size % 7) {
      const std::uint32_t tag = (std::uint32_t{data[p]} << 24) | (std::uint32_t{data[p + 1]} << 16) |
                                (std::uint32_t{data[p + 2]} << 8) | data[p + 3];
      tags.push_back(tag);
      if (tags.size() % 2 == 0) {
        scan->AddSolidFaceId(tag);
      } else {
        scan->AddSurfaceFaceId(tag);
      }
    }
    scan->ScanFaceColors();
    for (const std::uint32_t tag : tags) {
      int rgb[3], value = 0;
      for (int kind = 0; kind < 3; ++kind) {
        part.GetCgrDocument()->GetFaceColor(static_cast<int>(tag), rgb, kind, 0);
        part.GetCgrDocument()->GetFaceTransparency(static_cast<int>(tag), &value, kind, 0);
      }
    }
  }
}

}  // namespace catv5::fuzz
