// The parser of release-7 CGR data: bag header records, then bodies, each a
// surfacic rep record, a face list, vertices and normals. The bodies and the
// bag reps go to the document's release-7 lists.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrReadChecks.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

using cgrread::RequireItems;

namespace {

// Walks a release-7 stream from front to back. ParseRelease7Stream passes the bag headers, then
// reads either one body or, through ReadRelease7Bodies, several bodies made of sub-bodies;
// ReadRelease7Body does the work for both. Its steps depend on each other through the body object:
// the vertex count must be set before the face list, which derives its index width from it, and
// ReadRelease7Vertices sets the normal count that ReadRelease7Normals uses. Counts are checked
// against the bytes left before the loops they control.
constexpr char kBagRepName[] = "CAT3DBagRep";
constexpr int kBagNameLength = 11;
constexpr int kListEnd = 14;

}  // namespace

int CC5Cgr::ParseRelease7Stream() {
  CC5CgrStream* s = m_mainStream;
  if (s == nullptr) return -1;
  ReadRelease7BagHeaders();
  s->ReadUChar();
  const int count = s->ReadShort();
  // A count of zero or less adds no body. The result is -1 on both return paths, so it says
  // nothing about success.
  if (count == 1) {
    s->ReadShort();
    auto body = std::make_unique<CC5CgrBodyInside>();
    ReadRelease7Body(body.get());
    m_release7Bodies.push_back(body.release());
  } else if (count >= 2) {
    s->ReadUChar();
    s->ReadUChar();
    ReadRelease7Bodies(count);
  }
  return -1;
}

int CC5Cgr::ReadRelease7BagHeaders() {
  CC5CgrStream* s = m_mainStream;
  int opening = s->ReadInt();
  while (opening == kBagNameLength) {
    // Exactly 11 characters without a terminator, hence memcmp with a fixed length.
    char name[kBagNameLength];
    for (char& c : name) c = s->ReadChar();
    if (std::memcmp(name, kBagRepName, kBagNameLength) != 0) return -1;
    s->ReadInt();
    auto rep = std::make_unique<CC5CgrRepInside>();
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    rep->SetAttributeWords(CC5GraphicAttributeSet(flags, rgba));
    s->SkipFloats(2);
    auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
    CC5CgrBoundingSphereInside* sp = sphere.get();
    ReadBoundingSphere(&sp);
    rep->SetBoundingSphere(sphere.release());
    m_release7Reps.push_back(rep.release());
    // The next opening int: a byte-by-byte scan for 11 or 14 (the end of the
    // stream ends it with the overflow failure).
    opening = s->ReadInt();
    while (opening != kBagNameLength && opening != kListEnd) {
      // Going back three of the four bytes just read moves the scan window on by one byte, so the
      // next int is found at any alignment.
      s->Skip(-3);
      opening = s->ReadInt();
    }
  }
  // Lands six bytes before the int just read, so that the caller can read what precedes it. For a
  // single body these are 1 + 2 + 2 bytes in ParseRelease7Stream and 1 in ReadRelease7Body, after
  // which ReadRelease7SurfacicRep reads that int again as its name length, 14. In
  // ReadRelease7Bodies they are 1 + 4 + 1. Changing any of these reads means changing this
  // distance.
  s->Skip(-10);
  return 0;
}

int CC5Cgr::ReadRelease7Bodies(int count) {
  CC5CgrStream* s = m_mainStream;
  for (int b = 0; b < count; ++b) {
    auto body = std::make_unique<CC5CgrBodyInside>();
    s->ReadUChar();
    ReadRelease7BagHeaders();
    s->ReadUChar();
    const std::int32_t parts = s->ReadInt();
    // Every sub-body takes well over one byte.
    if (parts > 0) RequireItems(s, static_cast<std::uint64_t>(parts), 1);
    // The stored edge counts are added in 64 bits: a total past the int
    // range (a damaged file) is held at its end.
    std::int64_t edges = 0;
    for (std::int32_t k = 0; k < parts; ++k) {
      // Sub-bodies are appended with a running vertex base; their counts add
      // up and the first rep is kept.
      auto sub = std::make_unique<CC5CgrBodyInside>();
      ReadRelease7Body(sub.get());
      // Must come before the release below, which leaves sub null.
      edges += sub->GetEdgeCount();
      edges = std::clamp<std::int64_t>(edges, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max());
      body->AppendSubBody(sub.release());
    }
    body->SetEdgeCount(static_cast<int>(edges));
    s->ReadUChar();
    // The identity stays in place unless the flag byte is 1. When floats follow, the second one (k
    // = 1) goes to m[4] and the thirteenth (k = 12) to m[3].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (s->ReadUChar() == 1) {
      // Stored column by column.
      for (int k = 0; k < 16; ++k) m[4 * (k % 4) + k / 4] = s->ReadFloat();
    }
    body->SetMatrix(m);
    m_release7Bodies.push_back(body.release());
  }
  return 0;
}

int CC5Cgr::ReadRelease7Body(CC5CgrBodyInside* body) {
  CC5CgrStream* s = m_mainStream;
  s->ReadUChar();
  ReadRelease7SurfacicRep(body);
  s->ReadUChar();
  const std::int32_t floats = s->ReadInt();
  const std::int32_t faces = s->ReadInt();
  const std::int32_t edges = s->ReadInt();
  s->ReadInt();
  // Negative counts hold nothing.
  body->SetVertexCount(floats > 0 ? floats / 3 : 0);
  // A negative count must not reach ReadRelease7FaceList, where the cast to 64 unsigned bits would
  // make it huge.
  body->SetFaceCount(faces > 0 ? faces : 0);
  // Stored as read, negative values included, which is why the sum in ReadRelease7Bodies is held
  // at both ends of the int range.
  body->SetEdgeCount(edges);
  ReadRelease7FaceList(body);
  ReadRelease7Vertices(body);
  ReadRelease7Normals(body);
  return 0;
}

int CC5Cgr::ReadRelease7FaceList(CC5CgrBodyInside* body) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrFaceDataContext);
  const std::uint64_t vertices = static_cast<std::uint64_t>(body->GetVertexCount());
  // The largest offset decides the width for the whole list: 21845 vertices give 65535 and two
  // bytes, 21846 give 65538 and three.
  const bool wide = 3 * vertices >= 65536;
  const std::uint64_t width = wide ? 3 : 2;
  // Reads strip and fan lengths as well as vertex offsets, since they share one width.
  auto value = [&]() -> std::uint32_t {
    return wide ? s->ReadUInt24() : static_cast<std::uint16_t>(s->ReadBigEndianShort());
  };
  const int faces = body->GetFaceCount();
  // A face without any indices takes 71 bytes: 1 for the start, 40 for ten floats, 20 for five
  // ints, 2 single bytes and 8 for the attributes.
  RequireItems(s, static_cast<std::uint64_t>(faces), 70);
  for (int f = 0; f < faces; ++f) {
    int start = s->ReadUChar();
    while (start != 'P' && start != 'Q') start = s->ReadUChar();
    auto face = std::make_unique<CC5CgrFaceInside>();
    float v[9];
    for (float& c : v) c = s->ReadFloat();
    face->SetBoundingVectorA(v);
    face->SetBoundingVectorB(v + 3);
    face->SetBoundingVectorC(v + 6);
    face->SetBoundingScalar(s->ReadFloat());
    s->ReadInt();
    s->ReadInt();
    // Taken as unsigned so that a negative count becomes a huge one and is measured against the
    // bytes left: -1 turns into 4294967295.
    const auto triangles = static_cast<std::uint32_t>(s->ReadInt());
    const auto strips = static_cast<std::uint32_t>(s->ReadInt());
    const auto fans = static_cast<std::uint32_t>(s->ReadInt());
    face->SetTriangleCount(static_cast<std::int32_t>(triangles));
    face->SetStripCount(static_cast<std::int32_t>(strips));
    face->SetFanCount(static_cast<std::int32_t>(fans));
    const int normal = s->ReadUChar();
    // Only 4 is followed by three floats; 0 marks the body, and other values do neither.
    if (normal == 4) {
      face->SetNormalFlag(1);
      float n[3];
      for (float& c : n) c = s->ReadFloat();
      face->SetFaceNormal(n);
      face->SetNormalPresent();
    } else if (normal == 0) {
      body->SetNoNormalFace(1);
    }
    // Values are offsets into the float array: vertex numbers times 3.
    auto index = [&]() -> std::uint32_t {
      // An offset of 12 is vertex 4. The largest valid result is the vertex count minus one, so
      // with no vertices every index fails.
      const std::uint32_t i = value() / 3;
      if (i >= vertices) FailRecord(kCgrContainerError);
      return i;
    };
    // Covers the triangle indices plus one length for each fan and strip, before memory is
    // reserved.
    RequireItems(s, 3 * std::uint64_t{triangles} + fans + strips, width);
    face->ReserveTriangleIndices(3 * std::size_t{triangles});
    for (std::uint64_t i = 0; i < 3 * std::uint64_t{triangles}; ++i) face->AppendTriangleIndex(index());
    std::uint64_t total = 0;
    // Fans precede strips here, the reverse of ReadFaceData.
    for (std::uint32_t i = 0; i < fans; ++i) {
      const std::uint32_t l = value();
      face->AppendFanLength(l);
      total += l;
    }
    RequireItems(s, total, width);
    face->ReserveFanIndices(static_cast<std::size_t>(total));
    for (std::uint64_t i = 0; i < total; ++i) face->AppendFanIndex(index());
    // Checked again because the fan indices have used up bytes that the earlier check counted.
    RequireItems(s, strips, width);
    total = 0;
    for (std::uint32_t i = 0; i < strips; ++i) {
      const std::uint32_t l = value();
      face->AppendStripLength(l);
      total += l;
    }
    RequireItems(s, total, width);
    face->ReserveStripIndices(static_cast<std::size_t>(total));
    for (std::uint64_t i = 0; i < total; ++i) face->AppendStripIndex(index());
    s->ReadUChar();
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    face->SetAttributes(CC5GraphicAttributeSet(flags, rgba));
    body->AppendFace(face.release());
  }
  return 0;
}

int CC5Cgr::ReadRelease7Vertices(CC5CgrBodyInside* body) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrPointDataContext);
  s->Skip(4);
  s->Skip(4);
  const std::int32_t floats = s->ReadInt();
  // The normal count is stored ahead of the vertices, as a number of floats: 300 means 100
  // normals. The vertex count is already known from ReadRelease7Body.
  body->SetNormalCount(floats > 0 ? floats / 3 : 0);
  const int vertices = body->GetVertexCount();
  RequireItems(s, static_cast<std::uint64_t>(vertices), 12);
  for (int i = 0; i < vertices; ++i) {
    float xyz[3];
    for (float& c : xyz) c = s->ReadFloat();
    body->AppendVertex(xyz);
  }
  return 0;
}

int CC5Cgr::ReadRelease7Normals(CC5CgrBodyInside* body) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrNormalDataContext);
  s->ReadUChar();
  const int normals = body->GetNormalCount();
  // Three 4-byte floats make 12 bytes per normal. With a count of zero the single byte above is
  // all that is read.
  RequireItems(s, static_cast<std::uint64_t>(normals), 12);
  for (int i = 0; i < normals; ++i) {
    float xyz[3];
    for (float& c : xyz) c = s->ReadFloat();
    body->AppendNormal(xyz);
  }
  return 0;
}
