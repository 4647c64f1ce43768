// Hand-built rep-tree records for the reader's tests, laid out field by field
// (little-endian, byte order 1): bags with and without length word, the rep
// header, references, attribute and skipped records, tag-103 bodies with their
// faces and edges; and CGR documents of a release that hold such a stream.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CgrFixture.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"

namespace cgrtest {

struct Rec : Out {
  Rec& Compact(std::uint32_t v) {
    if (v < 255) return static_cast<Rec&>(U8(static_cast<int>(v)));
    U8(255);
    return static_cast<Rec&>(LE32(v));
  }
  Rec& LE16(int v) { return static_cast<Rec&>(U8(v & 0xFF).U8((v >> 8) & 0xFF)); }
  Rec& F(float f) { return static_cast<Rec&>(LEFloat(f)); }
  Rec& Add(const Bytes& more) { return static_cast<Rec&>(Append(more)); }
  Rec& B(int v) { return static_cast<Rec&>(U8(v)); }
  Rec& I(std::uint32_t v) { return static_cast<Rec&>(LE32(v)); }
  Rec& Z(std::size_t n) { return static_cast<Rec&>(Zeros(n)); }
};

// Items 1 to 7 of the rep header.
struct Header {
  std::uint32_t flags = 0xFD040400u;
  std::uint32_t rgba = 255;
  float radius = 2.5f, second = 11.0f, cx = 1, cy = 2, cz = 3;
  std::int32_t element = 7;
  int layer = 5;
  int mode = 2;
  Bytes material = {0};  // the material flag byte and what follows
};

inline Bytes HeaderBytes(const Header& h, bool compactHeader = false) {
  Rec r;
  r.I(h.flags).I(h.rgba).LE16(0x0100).F(h.radius).F(h.second).F(h.cx).F(h.cy).F(h.cz);
  if (!compactHeader) r.I(static_cast<std::uint32_t>(h.element)).LE16(h.layer).B(h.mode);
  r.Add(h.material);
  return r.b;
}

struct Bag {
  int tag = 98;
  int release = 13;
  std::uint32_t bagFlags = 0x0404;
  Header header;
  bool compactHeader = false;
  const float* placement = nullptr;  // 16 floats in stream order
  std::uint32_t childCount = 0;      // as written
  Bytes children;
  bool lead = true;                   // the optional FF of the length forms
  std::int64_t extraLength = 0;       // added to L (length forms)
  Bytes tail;                         // bytes after the content, inside L
};

inline Bytes BagBytes(const Bag& g) {
  Rec r;
  r.B(g.tag);
  std::size_t lengthAt = 0;
  if (g.tag != 98) {
    if (g.lead) r.B(0xFF);
    lengthAt = r.b.size();
    r.I(0);
  }
  if (g.release < 14) {
    r.I(g.bagFlags);
  } else {
    r.Compact(g.bagFlags);
  }
  r.Add(HeaderBytes(g.header, g.compactHeader));
  if (g.placement != nullptr) {
    r.B(1);
    for (int k = 0; k < 16; ++k) r.F(g.placement[k]);
  } else {
    r.B(0);
  }
  r.Compact(g.childCount).Add(g.children).Add(g.tail);
  if (g.tag != 98) {
    const auto l = static_cast<std::uint32_t>(static_cast<std::int64_t>(r.b.size() - lengthAt) + g.extraLength);
    std::memcpy(&r.b[lengthAt], &l, 4);
  }
  return r.b;
}

struct Face {
  int start = 'P';
  std::int32_t id = 100;
  int width = 1;
  std::vector<std::uint32_t> triangles;  // 3 per triangle
  std::vector<std::uint32_t> stripLengths, strips, fanLengths, fans;
  short normal[3] = {0, 0, 32767};        // 'Q' faces
  std::uint32_t flags = 0x200404FFu, rgba = 0x10203080u;
};

inline void Index(Rec& r, std::uint32_t v, int width) {
  for (int b = width - 1; b >= 0; --b) r.B(static_cast<int>((v >> (8 * b)) & 0xFF));
}

inline Bytes FaceBytes(const Face& f) {
  Rec r;
  r.B(f.start).I(static_cast<std::uint32_t>(f.id)).LE16(0);
  for (int k = 0; k < 10; ++k) r.F(static_cast<float>(k));
  r.Compact(0).Compact(f.start == 'Q' ? 3 : 0);
  r.Compact(static_cast<std::uint32_t>(f.triangles.size() / 3));
  r.Compact(static_cast<std::uint32_t>(f.stripLengths.size())).Compact(static_cast<std::uint32_t>(f.fanLengths.size()));
  r.B(0xFF).B(f.start == 'Q' ? 4 : 0);
  if (f.start == 'Q')
    for (short c : f.normal) r.LE16(c);
  for (std::uint32_t v : f.triangles) Index(r, v, f.width);
  for (std::uint32_t v : f.stripLengths) Index(r, v, f.width);
  for (std::uint32_t v : f.strips) Index(r, v, f.width);
  for (std::uint32_t v : f.fanLengths) Index(r, v, f.width);
  for (std::uint32_t v : f.fans) Index(r, v, f.width);
  r.B(0).I(f.flags).I(f.rgba);
  return r.b;
}

struct Edge {
  std::int32_t id = 300;
  std::vector<float> points;  // 3 per point
  std::uint32_t flags = 0x100404FFu, rgba = 0xAABBCCFFu;
};

inline Bytes EdgeBytes(const Edge& e, int kind) {
  Rec r;
  r.B('R').I(static_cast<std::uint32_t>(e.id)).LE16(0).Compact(static_cast<std::uint32_t>(e.points.size() / 3)).B(1);
  for (float v : e.points) r.F(v);
  if (kind == 0 || kind == 2) r.I(e.flags).I(e.rgba);
  return r.b;
}

// A tag-103 body of the surface form (release 10 and later, no compact header).
struct Body {
  int release = 13;
  Header header;
  std::vector<float> vertices;  // 3 per vertex
  std::vector<short> normalShorts;  // the normal block as the release encodes it
  Bytes normalBlock;                // written after the normal float count
  std::uint32_t normalFloats = 0;
  std::vector<Face> faces;
  Bytes strayBeforeFace;  // bytes in front of the first face's start byte
  int edgeKind = 1;
  std::vector<Edge> edges;
  bool lead = true;
  Bytes tail;          // bytes at the record's end that the reader does not read
  bool sized = false;  // the first word is minus the record's size from the tag
  Bytes after;  // bytes after the record (the scan looks at them)
};

inline Bytes BodyBytes(const Body& g) {
  Rec r;
  r.B(103);
  if (!g.lead) return r.b;
  r.B(0xFF).I(0).I(0).Add(HeaderBytes(g.header));
  r.Compact(static_cast<std::uint32_t>(g.vertices.size())).Compact(static_cast<std::uint32_t>(g.faces.size()));
  r.B(0).Z(12);
  if (!g.vertices.empty()) {
    r.B(1);
    for (float v : g.vertices) r.F(v);
    r.B(0).Compact(g.normalFloats).Add(g.normalBlock);
    if (!g.faces.empty()) {
      r.Add(g.strayBeforeFace);
      for (const Face& f : g.faces) r.Add(FaceBytes(f));
      r.I(0).I(0).B(0);
      if (g.release >= 10) r.Compact(0);  // extra face records
      r.Compact(0);                       // polyline blocks
      r.B(g.edgeKind).Compact(static_cast<std::uint32_t>(g.edges.size()));
      for (const Edge& e : g.edges) r.Add(EdgeBytes(e, g.edgeKind));
      r.Compact(0).Compact(0);      // steps 8 and 10
      if (g.release >= 10) r.Compact(0);  // step 12
      r.Compact(0);                 // P1
      r.B(0).B(0);                  // two compacts or two bytes
      if (g.release == 9) r.Compact(0);
      r.Compact(0).Compact(0);      // P2, P3
      if (g.release == 10 || g.release == 11) r.Compact(0);
      if (g.release >= 12) r.B(0);
      if (g.release >= 10) r.B(0);  // trailer byte B
      r.B(0);
    }
  }
  r.Add(g.tail);
  if (g.sized) {
    const std::uint32_t word = 0u - static_cast<std::uint32_t>(r.b.size());
    for (int k = 0; k < 4; ++k) r.b[2 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  r.Add(g.after);
  return r.b;
}

// A CGR document of the release (9, 10, 11, 12 or 13 to 19) whose main stream
// is the given bytes; variant 56 at release 10 makes the compact-header
// variant, 'x' at release 9 the shifted-material one, a zero byte at 105 of
// release 10 the short-edge-list one.
struct RepDoc {
  CC5PartInside part;
  CC5Cgr* cgr = nullptr;
  Bytes data;
  std::string error;  // message of a thrown failure, empty when none

  std::uint32_t streamSize = 0;

  RepDoc(const Bytes& stream, int release, int variant = 0, int detailSkip = 0) {
    streamSize = static_cast<std::uint32_t>(stream.size());
    data = Wrap(stream, release, variant);
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), release, 1, &part));
    cgr = part.GetCgrDocument();
    try {
      cgr->OpenDocument();
    } catch (CC5Exception* x) {
      error = x->message;
      delete x;
    }
    cgr->SetDetailSkipFlag(detailSkip);
  }
  static Bytes Wrap(const Bytes& stream, int release, int variant) {
    if (release == 9 || release == 10 || release == 11) {
      const std::size_t start = release == 9 ? (variant == 'x' ? 120 : 169) : (release == 10 && variant == 56 ? 120 : 170);
      Bytes d(start, 0);
      if (release == 9 && variant == 'x') d[101] = 'x';
      if (release == 10) {
        d[101] = static_cast<std::uint8_t>(variant == 56 ? 56 : 250);
        d[105] = variant == 1 ? 0 : 1;
      }
      d.insert(d.end(), stream.begin(), stream.end());
      return d;
    }
    if (release == 12) {
      Bytes scene(5, 0);
      scene.insert(scene.end(), stream.begin(), stream.end());
      return Release12Fixture(test::B({1, 0, 0, 0, 0, 0}), 0, scene).Build();
    }
    return TreeFixture(1, 1100010u + 100u * static_cast<std::uint32_t>(release), 0, stream).Build();
  }
  // Parses; the message of a failure (empty when none).
  std::string Parse() {
    try {
      cgr->ParseRepTree();
    } catch (CC5Exception* x) {
      std::string m = x->message;
      delete x;
      return m;
    }
    return "";
  }
  CC5CgrStream* Stream() const { return cgr->GetMainStream(); }
  std::uint32_t Start() const { return cgr->GetDataStart(); }
  // The offset right after the given stream (the stream of a block ends
  // with one more zero byte).
  std::uint32_t End() const { return Start() + streamSize; }
};

}  // namespace cgrtest
