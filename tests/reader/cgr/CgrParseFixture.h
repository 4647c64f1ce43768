// Hand-built records of the later rep forms, field by field (little-endian,
// byte order 1): sectioned bodies (tag 149) with their sections and detail
// records, custom reps (tag 100), wire reps (tag 120), curved pipes (tag 99),
// and release-7 documents with their bodies.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CgrRepFixture.h"

namespace cgrtest {

// One section of a sectioned body: mode byte K, type byte, then its content.
struct Section {
  int mode = 1;
  int type = 9;
  Bytes content;
};

struct Sectioned {
  Header header;
  std::vector<float> vertices;  // 3 per vertex, mode 1
  int textureDimension = 0;     // with the texture flag
  std::vector<Section> sections;
  std::uint32_t detailOffset = 0;
  bool lead = true;
};

inline Bytes SectionedBytes(const Sectioned& g) {
  Rec r;
  r.B(149);
  if (!g.lead) return r.b;
  r.B(0xFF).I(0).Compact(0).Add(HeaderBytes(g.header));
  const auto v = static_cast<std::uint32_t>(g.vertices.size() / 3);
  r.B(1).Compact(v).Compact(0);                        // geometry: V, N
  r.B(g.textureDimension != 0 ? 1 : 0).B(0).B(0);      // T, A, B
  if (v != 0) r.B(g.textureDimension != 0 ? g.textureDimension : 1);
  if (g.textureDimension != 0) {
    for (std::uint32_t i = 0; i < v * static_cast<std::uint32_t>(g.textureDimension); ++i) r.F(0.5f);
    r.B(1);
  }
  for (float f : g.vertices) r.F(f);
  r.F(0).B(0);                                         // ignored float, no compact faces
  r.B(static_cast<int>(g.sections.size()));
  for (const Section& s : g.sections) r.B(s.mode).B(s.type).Add(s.content);
  r.Compact(g.detailOffset);
  return r.b;
}

// A section face record with flags G = 64 | 1 (triangles only), indices of width w.
inline Bytes TriangleFace(std::vector<std::uint32_t> triangles, int w) {
  Rec r;
  r.B(0).B(0x41).Compact(static_cast<std::uint32_t>(triangles.size() / 3)).Compact(0);
  for (std::uint32_t t : triangles) Index(r, t, w);
  return r.b;
}

// A face section of the given faces, then their attribute words.
inline Bytes FaceSection(const std::vector<Bytes>& faces, const std::vector<std::uint32_t>& rgba) {
  Rec r;
  r.Compact(static_cast<std::uint32_t>(faces.size()));
  for (const Bytes& f : faces) r.Add(f);
  for (std::uint32_t c : rgba) r.I(0x200404FFu).I(c);
  return r.b;
}

// An edge section of storage-2 edges over one-byte vertex numbers.
inline Bytes EdgeSection(const std::vector<std::vector<int>>& edges, int mode, std::uint32_t rgba) {
  Rec r;
  r.Compact(static_cast<std::uint32_t>(edges.size()));
  for (const auto& e : edges) {
    r.B(2).Compact(static_cast<std::uint32_t>(e.size()));
    for (int v : e) r.B(v);
  }
  if (mode == 1) r.I(0x100404FFu).I(rgba);
  if (mode == 2)
    for (std::size_t i = 0; i < edges.size(); ++i) r.I(0x100404FFu).I(rgba + static_cast<std::uint32_t>(i));
  return r.b;
}

inline Bytes PointSection(const std::vector<float>& points, int mode, std::uint32_t rgba) {
  Rec r;
  r.Compact(static_cast<std::uint32_t>(points.size() / 3));
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) r.B(0).B(0x54).B(0).F(points[i]).F(points[i + 1]).F(points[i + 2]);
  if (mode == 1) r.I(0x300404FFu).I(rgba);
  if (mode == 2)
    for (std::size_t i = 0; i < points.size() / 3; ++i) r.I(0x300404FFu).I(rgba);
  return r.b;
}

// A bag with a colour (flags low byte), an optional placement and children.
inline Bytes ColouredBag(int release, std::uint32_t flags, std::uint32_t rgba, const float* placement,
                         std::uint32_t children, const Bytes& content) {
  Bag g;
  g.release = release;
  g.bagFlags = flags;
  g.header.rgba = rgba;
  g.placement = placement;
  g.childCount = children;
  g.children = content;
  return BagBytes(g);
}

// A custom rep record: FF, V = ~C (C counted from V's first byte), the
// release's int or byte, the header, the item count and the items. The
// bytes given as `afterEnd` follow the items; C puts the end after them.
inline Bytes CustomBytes(int release, int itemCount, const Bytes& items, const Bytes& afterEnd = {},
                         bool endAfter = true) {
  Rec r;
  r.B(100).B(0xFF);
  const std::size_t v = r.b.size();
  r.I(0);
  if (release < 14) {
    r.I(0);
  } else {
    r.B(0);
  }
  Header h;
  r.Add(HeaderBytes(h)).B(itemCount).Add(items).Add(afterEnd);
  // S + C - 1 is the offset of the record's trailing byte.
  const auto c = static_cast<std::uint32_t>(r.b.size() - v + 1);
  const std::uint32_t value = ~(endAfter ? c : 0u);
  std::memcpy(&r.b[v], &value, 4);
  r.B(0);  // the trailing byte
  return r.b;
}

inline Bytes PointSetItem(const std::vector<float>& points, std::uint32_t rgba) {
  Rec r;
  r.B('T').I(0).LE16(0).B(0x54).Compact(static_cast<std::uint32_t>(points.size() / 3));
  for (float f : points) r.F(f);
  r.I(0x300404FFu).I(rgba);
  return r.b;
}

inline Bytes PlaneItem() {
  Rec r;
  r.B('V').I(0).LE16(0);
  for (int k = 0; k < 10; ++k) r.F(static_cast<float>(k));
  r.B(0).I(0x400404FFu).I(0x11223344u);
  return r.b;
}

// An open-body edge item ('R' from release 14) with its own points.
inline Bytes OpenEdgeItem(std::int32_t id, const std::vector<float>& points) {
  Rec r;
  r.B('R').I(static_cast<std::uint32_t>(id)).LE16(0xFFFF).Compact(static_cast<std::uint32_t>(points.size() / 3)).B(0);
  for (float f : points) r.F(f);
  r.I(0x100404FFu).I(0x55667788u);
  return r.b;
}

// A wire rep: header, E open-body edges, P points and their attribute words.
inline Bytes WireBytes(int release, const std::vector<std::vector<float>>& edges, const std::vector<float>& points) {
  Rec r;
  r.B(120).B(0xFF).I(0);
  if (release < 14) {
    r.I(0);
  } else {
    r.B(0);
  }
  Header h;
  r.Add(HeaderBytes(h)).Z(11).B(0).Compact(static_cast<std::uint32_t>(edges.size()));
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Bytes e = OpenEdgeItem(static_cast<std::int32_t>(900 + i), edges[i]);
    r.Add(Bytes(e.begin() + 1, e.end()));
  }
  r.Compact(static_cast<std::uint32_t>(points.size() / 3));
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) r.Z(6).B(0x54).B(0).F(points[i]).F(points[i + 1]).F(points[i + 2]);
  if (!points.empty()) r.I(0x300404FFu).I(0x01020304u);
  return r.b;
}

// A curved pipe of n values: n - 1 full segments of m path points and k
// section points each, and the last segment of m path points.
inline Bytes PipeBytes(int n, int m, int k, std::uint8_t fourthColourByte) {
  Rec r;
  r.B(99).B(0xFF).I(0).Z(5);
  r.B(fourthColourByte).B(30).B(20).B(10);  // byte order 1 reads them reversed: 10, 20, 30, fourth
  r.Z(2).F(4).F(0).F(1).F(2).F(3);         // sphere
  r.I(55).LE16(3).Z(2).Compact(static_cast<std::uint32_t>(n));
  for (int i = 0; i < n; ++i) r.I(static_cast<std::uint32_t>(100 + i));
  for (int s = 0; s + 1 < n; ++s) {
    r.Z(6);
    for (int q = 0; q < 10; ++q) r.F(static_cast<float>(q));
    r.Compact(static_cast<std::uint32_t>(m));
    for (int q = 0; q < 3 * m; ++q) r.F(static_cast<float>(q));
    r.Compact(static_cast<std::uint32_t>(k));
    for (int q = 0; q < 3 * m * k; ++q) r.F(1.0f);
    r.F(1).F(0).F(0).F(0).F(1).F(0).F(0.5f).B(0);
  }
  r.Z(6).Compact(static_cast<std::uint32_t>(m)).B(0);
  for (int q = 0; q < 3 * m; ++q) r.F(static_cast<float>(q));
  return r.b;
}

// Release 7: the level 1000700 at offset 101 and the data from offset 120.
// The prefix bytes 114 to 119 are where the parse steps back to when the
// first int is 14: the ignored byte, the body count C (short), a short and
// the first body's lead byte; read again as a sub-body count K they are
// C, then two zero bytes.
inline Bytes Release7Document(int bodyCount, const Bytes& stream) {
  Bytes d(120, 0);
  const std::uint32_t level = 1000700;
  for (int k = 0; k < 4; ++k) d[101 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(level >> (8 * k));
  d[115] = static_cast<std::uint8_t>(bodyCount);
  d.insert(d.end(), stream.begin(), stream.end());
  return d;
}

struct R7Face {
  std::vector<std::uint32_t> triangleOffsets;  // float offsets (3 × vertex)
  std::uint32_t rgba = 0x0A141EFFu;
};

// A release-7 body record from its surfacic rep name on (the lead byte is the
// byte before); wide gives 24-bit index values.
inline Bytes Release7Body(const std::vector<float>& vertices, const std::vector<R7Face>& faces, bool wide = false,
                           std::int32_t edges = 2) {
  Rec r;
  r.I(14);
  const char name[] = "CATSurfacicRep";
  for (int i = 0; i < 14; ++i) r.B(name[i]);
  r.Z(4).I(0).I(0x200404FFu).I(0xFF0000FFu).F(0).F(0).F(0).F(9).F(0).F(1).F(2).F(3);
  r.B(0).I(static_cast<std::uint32_t>(vertices.size())).I(static_cast<std::uint32_t>(faces.size())).I(static_cast<std::uint32_t>(edges)).I(0);
  for (const R7Face& f : faces) {
    r.B('P');
    for (int k = 0; k < 10; ++k) r.F(static_cast<float>(k));
    r.I(0).I(0).I(static_cast<std::uint32_t>(f.triangleOffsets.size() / 3)).I(0).I(0).B(1);
    for (std::uint32_t o : f.triangleOffsets) {
      if (wide) r.B(static_cast<int>(o >> 16));
      r.B(static_cast<int>((o >> 8) & 0xFF)).B(static_cast<int>(o & 0xFF));
    }
    r.B(0).I(0x200404FFu).I(f.rgba);
  }
  r.Z(4).Z(4).I(static_cast<std::uint32_t>(vertices.size()));
  for (float f : vertices) r.F(f);
  r.B(0);
  for (float f : vertices) r.F(-f);  // normals: as many as vertices
  return r.b;
}

}  // namespace cgrtest
