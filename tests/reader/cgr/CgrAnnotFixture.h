// Hand-built CGR data holding 3D annotations: the tree of release 13 and
// later with, under "MAIN", the storages "CATTPSTPSCont", "CATTPSViewCont"
// and "CATTPSModelCont" (releases 14 to 16) or "V4V5_FDT" (17 to 19), each
// over its "MainDataStream"; and the records of annotation scene graphs.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/reader/cgr/CgrFixture.h"

namespace cgrtest {

struct AnnotStreams {
  std::optional<Bytes> tps, view, model, fdt;
};

// Level numbers whose (level / 100) mod 100 is the release.
inline std::uint32_t LevelOf(int release) { return 1100000u + static_cast<std::uint32_t>(release) * 100u + 5u; }

inline Fixture AnnotFixture(int order, int release, const AnnotStreams& s) {
  Fixture f;
  std::vector<std::pair<std::string, int>> top = {{"Describe", 1}, {"Header", 4}, {"SceneGraph", 7}};
  struct Storage {
    const char* name;
    const std::optional<Bytes>* data;
  };
  const Storage storages[] = {{"CATTPSTPSCont", &s.tps},
                              {"CATTPSViewCont", &s.view},
                              {"CATTPSModelCont", &s.model},
                              {"V4V5_FDT", &s.fdt}};
  int next = 10;
  for (const Storage& st : storages)
    if (st.data->has_value()) {
      top.push_back({st.name, next});
      next += 3;
    }
  f.Add(".root", 1, ContainerRecord(0, top));
  f.Add("Describe", 1, ContainerRecord(1, {{"Describe", 2}, {"MainDataStream", 3}}));
  f.Add("Describe", 2, DescribeStream(order, LevelOf(release)));
  f.Add("MainDataStream", 2, test::B({1, 2, 3}));
  f.Add("Header", 1, ContainerRecord(4, {{"MainDataStream", 5}, {"Header", 6}}));
  f.Add("MainDataStream", 2, HeaderData(1.0f, order));
  f.Add("Header", 2, DescribeStream(order, LevelOf(release)));
  f.Add("SceneGraph", 1, ContainerRecord(7, {{"MainDataStream", 8}, {"SceneGraph", 9}}));
  f.Add("MainDataStream", 2, test::B({0, 0, 0, 0}));
  f.Add("SceneGraph", 2, DescribeStream(order, LevelOf(release)));
  int at = 10;
  for (const Storage& st : storages) {
    if (!st.data->has_value()) continue;
    f.Add(st.name, 1, ContainerRecord(at, {{"MainDataStream", at + 1}, {st.name, at + 2}}));
    f.Add("MainDataStream", 2, **st.data);
    f.Add(st.name, 2, DescribeStream(order, LevelOf(release)));
    at += 3;
  }
  return f;
}

// Little-endian records of annotation scene graphs (byte order 1).
struct Rec {
  Out o;
  Rec& U8(int v) { return o.U8(v), *this; }
  Rec& U16(int v) { return o.U8(v & 0xFF).U8((v >> 8) & 0xFF), *this; }
  Rec& U32(std::uint32_t v) { return o.LE32(v), *this; }
  Rec& F(float v) { return o.LEFloat(v), *this; }
  Rec& D(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    o.LE32(static_cast<std::uint32_t>(bits)).LE32(static_cast<std::uint32_t>(bits >> 32));
    return *this;
  }
  // Compact: a byte below 255, else 0xFF and the 32-bit value.
  Rec& C(std::int64_t v) {
    if (v >= 0 && v < 255) return U8(static_cast<int>(v));
    return U8(0xFF).U32(static_cast<std::uint32_t>(v));
  }
  Rec& Z(std::size_t n) { return o.Zeros(n), *this; }
  Rec& Attr(std::uint32_t flags = 0xFD040400u, std::uint32_t rgba = 255) { return U32(flags).U32(rgba); }
  Rec& Text(const char* t) { return o.Text(t), *this; }
  Rec& Add(const Bytes& b) { return o.Append(b), *this; }
  // A prefix without id, or with one.
  Rec& P() { return U8(0); }
  Rec& P(int id) { return U8(1).C(id); }
  Rec& Matrix(const float m[16]) {
    U8(1);
    for (int i = 0; i < 16; ++i) F(m[i]);
    return *this;
  }
  // A 3D bag (98) or 2D-to-3D rep (137) head up to its child count.
  Rec& Bag3D(int tag, float radius, std::int32_t element, std::int16_t layer, const float* m, int children,
             std::uint32_t rgba = 255) {
    U8(tag);
    if (tag == 98)
      C(0);
    else
      U8(0);
    Attr(0xFD040400u, rgba).Z(2).F(radius).F(0.5f).F(1).F(2).F(3).U32(static_cast<std::uint32_t>(element));
    U16(static_cast<std::uint16_t>(layer)).Z(2);
    if (m != nullptr)
      Matrix(m);
    else
      U8(0);
    return C(children);
  }
  // A 2D bag (112) head up to its child count.
  Rec& Bag2D(const float* m, int children) {
    U8(112).U8(0).Attr().Z(2).F(-1).F(1).F(-2).F(2).F(0);
    if (m != nullptr)
      Matrix(m);
    else
      U8(0);
    return C(children);
  }
  // The 2D bag's tail: flag byte, point, and 3 bytes from release 15.
  Rec& Bag2DTail(int flag, int release) {
    U8(flag).F(7).F(8).F(9);
    if (release >= 15) Z(3);
    return *this;
  }
  // A 2D custom rep (113) head up to its primitive count.
  Rec& Custom(int primitives) { return U8(113).C(0).U8(0).Attr().Z(2).F(-1).F(1).F(-1).F(1).F(0).C(primitives); }
  Rec& PolyLine(const std::vector<float>& xy, int release, std::uint32_t rgba = 0x11223380u) {
    U8(129).Z(6).C(static_cast<int>(xy.size() / 2)).U8(3);
    for (float v : xy) F(v);
    if (release >= 18) Z(1);
    return Attr(0xFF041C00u, rgba);
  }
  Rec& Polygon(int kind, const std::vector<float>& xy, int release, int c = 0, int k = 0) {
    U8(131).Z(6).C(kind);
    if (release >= 19) C(c);
    C(static_cast<int>(xy.size() / 2));
    for (float v : xy) F(v);
    if (release >= 19) {
      U8(k);
      const int dropped = k == 1 ? c + 2 : k == 2 ? 2 * c - 2 : k == 3 ? 2 * c : k == 4 ? 2 * c + 2 : 0;
      for (int i = 0; i < dropped; ++i) U32(0xDEAD0000u + static_cast<std::uint32_t>(i));
    }
    return Attr();
  }
  Rec& Rectangle(float a, float b, float c, float d) { return U8(132).Z(6).Z(1).F(a).F(b).F(c).F(d).Attr(); }
  Rec& Arrow(int tag, int t, float x, float y, float f, int k, float g1 = 0, float g2 = 0, float g3 = 0) {
    U8(tag).Z(6).C(t).F(x).F(y).F(f).U8(k);
    const bool more = tag == 135 ? ((k >= 14 && k <= 17) || (k >= 30 && k <= 32)) : (k == 14 || k == 17);
    if (more) F(g1).F(g2).F(g3);
    return Attr();
  }
  Rec& ArcCircle(double cx, double cy, double r, double a, double b) {
    return U8(121).Z(6).D(cx).D(cy).D(r).D(a).D(b).U16(9).D(0).D(0).Attr();
  }
  Rec& ArcEllipse(double cx, double cy, double r1, double r2, double a, double b) {
    return U8(128).Z(6).D(cx).D(cy).D(r1).D(r2).D(a).D(b).U16(9).D(0).D(0).D(0).Attr();
  }
  // A text record: font and text, then the values f1 to f7 and g1 to g8 as
  // the index plus `base`.
  Rec& TextPrimitive(const char* font, const char* text, int release, float base = 0) {
    U8(105).C(static_cast<int>(std::strlen(font))).Text(font);
    C(static_cast<int>(std::strlen(text)));
    for (const char* p = text; *p != 0; ++p) U16(static_cast<unsigned char>(*p));
    Z(6).F(base + 1).F(base + 2).Z(30).F(base + 3).F(base + 4).F(base + 5).F(base + 6).Z(14);
    if (release >= 17)
      C(0).C(0).Z(2);
    else
      U8(1).Z(1);
    Z(20);
    for (int i = 1; i <= 8; ++i) F(base + 10 + static_cast<float>(i));
    Z(52).F(base + 7);
    static const char* const kSymbolFonts[] = {"SYM1.font", "SYM2.font", "SYM3.font", "SYM4.font", "SSS1.font",
                                               "SSS2.font", "SSS3.font", "SSS4.font", "SYM2_Italic.font"};
    bool symbol = false;
    for (const char* s : kSymbolFonts) symbol = symbol || std::strcmp(s, font) == 0;
    if (!symbol) Z(28);
    return Attr();
  }
  Bytes Take() const { return o.b; }
};

}  // namespace cgrtest
