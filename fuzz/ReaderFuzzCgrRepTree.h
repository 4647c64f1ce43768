// The rep-tree round of the reader's fuzz entry: the bytes as the main stream
// of CGR documents of releases 9, 10 (compact header), 11, 13 and 19, given to
// ParseRepTree with and without the detail skip; the bytes as compact face
// records of each width and as a release-7 surfacic rep record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/documents/C5PartInside.h"

namespace catv5::fuzz {

namespace cgrtree {

using Bytes = std::vector<std::uint8_t>;

inline void Be32(Bytes& b, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Be16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
inline void Utf16(Bytes& b, const std::string& t) {
  for (char c : t) Be16(b, static_cast<unsigned char>(c));
}

// A container record: length, own block index + 2, children (entry length,
// index + 2, kind, name length, UTF-16 name).
inline Bytes Container(int own, const std::vector<std::pair<std::string, int>>& children) {
  Bytes body;
  for (const auto& [name, index] : children) {
    Be32(body, static_cast<std::uint32_t>(14 + 2 * name.size()));
    Be32(body, static_cast<std::uint32_t>(index + 2));
    Be16(body, 2);
    Be32(body, static_cast<std::uint32_t>(2 * name.size()));
    Utf16(body, name);
  }
  Bytes r;
  Be32(r, static_cast<std::uint32_t>(12 + body.size()));
  Be32(r, static_cast<std::uint32_t>(own + 2));
  Be32(r, static_cast<std::uint32_t>(children.size()));
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

// The block directory layout of releases 13 and later, the scene data as the
// main stream of "SceneGraph".
inline Bytes TreeDocument(const std::uint8_t* scene, std::size_t size, std::uint32_t level) {
  Bytes describe{1, static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level >> 8),
                 static_cast<std::uint8_t>(level >> 16), static_cast<std::uint8_t>(level >> 24), 0, 0, 0, 0};
  struct Block {
    std::string name;
    int kind;
    Bytes data;
  };
  std::vector<Block> blocks = {
      {".root", 1, Container(0, {{"Describe", 1}, {"Header", 4}, {"SceneGraph", 7}})},
      {"Describe", 1, Container(1, {{"Describe", 2}, {"MainDataStream", 3}})},
      {"Describe", 2, describe},
      {"MainDataStream", 2, {1, 2, 3}},
      {"Header", 1, Container(4, {{"MainDataStream", 5}, {"Header", 6}})},
      {"MainDataStream", 2, Bytes(19, 0)},
      {"Header", 2, describe},
      {"SceneGraph", 1, Container(7, {{"MainDataStream", 8}, {"SceneGraph", 9}})},
      {"MainDataStream", 2, Bytes(scene, scene + size)},
      {"SceneGraph", 2, describe}};
  Bytes out{'V', '5', '_', 'C', 'F', 'V', '2', 0};
  out.resize(72, 0);
  std::vector<std::uint32_t> offsets;
  for (const Block& b : blocks) {
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), b.data.begin(), b.data.end());
  }
  const auto directory = static_cast<std::uint32_t>(out.size());
  const char signature[] = "CATIA_V5 CB0001";
  out.insert(out.end(), signature, signature + 15);
  out.resize(out.size() + 12 + 8 + 29, 0);
  Be32(out, 4);
  out.resize(out.size() + 12, 0);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const auto n = static_cast<std::uint32_t>(b.data.size());
    Be32(out, static_cast<std::uint32_t>(b.kind));
    Be32(out, n);
    Be32(out, 0);
    out.resize(out.size() + 24, 0);
    Be32(out, 17);
    out.resize(out.size() + 32, 0);
    Be32(out, static_cast<std::uint32_t>(2 * b.name.size()));
    Utf16(out, b.name);
    Be32(out, 106);
    Be32(out, static_cast<std::uint32_t>(i + 2));
    Be16(out, b.kind);
    Be32(out, static_cast<std::uint32_t>(b.kind));
    Be32(out, n);
    Be32(out, 0);
    out.resize(out.size() + 24, 0);
    Be32(out, 17);
    out.resize(out.size() + 32, 0);
    Be32(out, 1);
    Be32(out, offsets[i]);
    Be32(out, n);
    Be32(out, n);
    Be32(out, 0);
    Be32(out, 1);
    Be32(out, 2);
  }
  const char end[] = "CB__END";
  out.insert(out.end(), end, end + 8);
  const auto length = static_cast<std::uint32_t>(out.size()) - directory;
  for (int k = 0; k < 4; ++k) {
    out[8 + k] = static_cast<std::uint8_t>(directory >> (24 - 8 * k));
    out[12 + k] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
  }
  return out;
}

inline void ParseDocument(const Bytes& document, int release, int detailSkip) {
  CC5PartInside part;
  part.SetCgrDocument(new CC5Cgr(document.data(), static_cast<std::uint32_t>(document.size()), release, 1, &part));
  CC5Cgr* cgr = part.GetCgrDocument();
  try {
    cgr->OpenDocument();
    cgr->SetDetailSkipFlag(detailSkip);
    cgr->ParseRepTree();
  } catch (CC5Exception* x) {
    delete x;
  }
}

}  // namespace cgrtree

// Inputs up to this size: the walk over arbitrary bytes reads up to one record
// per byte, and the whole documents of the corpus (with their damaged copies)
// would take most of the replay's time.
inline constexpr std::size_t kCgrRepTreeRoundBytes = 4096;

inline void CgrRepTreeRound(const std::uint8_t* data, std::size_t size) {
  if (size > kCgrRepTreeRoundBytes) return;
  using cgrtree::Bytes;
  struct Flat {
    int release;
    std::size_t start;
    int variant;
  };
  for (const Flat& f : {Flat{9, 169, 0}, Flat{10, 120, 56}, Flat{11, 170, 0}}) {
    Bytes document(f.start, 0);
    if (f.variant != 0) document[101] = static_cast<std::uint8_t>(f.variant);
    document.insert(document.end(), data, data + size);
    cgrtree::ParseDocument(document, f.release, size % 2 == 0 ? 0 : 1);
  }
  for (int release : {13, 19}) {
    const Bytes document = cgrtree::TreeDocument(data, size, 1100010u + 100u * static_cast<std::uint32_t>(release));
    cgrtree::ParseDocument(document, release, release == 13 ? 0 : 1);
  }
  // The same bytes as compact face records and a release-7 rep record.
  const Bytes document = cgrtree::TreeDocument(data, size, 1101810u);
  for (int release : {size % 2 == 0 ? 18 : 19}) {
    CC5PartInside part;
    part.SetCgrDocument(new CC5Cgr(document.data(), static_cast<std::uint32_t>(document.size()), release, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    try {
      cgr->OpenDocument();
      if (cgr->GetMainStream() == nullptr) continue;
      for (int round = 0; round < 64; ++round) {
        CC5CgrFaceInside face;
        cgr->ReadFaceData(&face, static_cast<std::uint8_t>(round % 4));
      }
    } catch (CC5Exception* x) {
      delete x;
    }
    try {
      CC5CgrBodyInside body;
      if (cgr->GetMainStream() != nullptr) {
        cgr->GetMainStream()->SetOffset(0);
        cgr->ReadRelease7SurfacicRep(&body);
      }
    } catch (CC5Exception* x) {
      delete x;
    }
  }
}

}  // namespace catv5::fuzz
