// Tag-100, tag-120 and tag-99 records of the general rep-tree parser: custom
// reps (faces, open-body edges, point sets, plane primitives), wire reps and
// curved pipes with their segments.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "core/util/CC5LargeArray.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrPrimitivesInside.h"
#include "reader/cgr/C5CgrReadChecks.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

using cgrread::RequireItems;
using cgrread::SkipForward;
using cgrread::SkipShortLength;

namespace {

// One text for each list whose allocation can fail here, so the message tells which list was being
// read.
constexpr char kCustomEdgeError[] = "Error while parsing CGR Container-29";
constexpr char kR13NormalError[] = "Error while parsing CGR Container-30";
constexpr char kTriangleError[] = "Error while parsing CGR Container-31";
constexpr char kStripLengthError[] = "Error while parsing CGR Container-32";
constexpr char kStripIndexError[] = "Error while parsing CGR Container-33";
constexpr char kFanLengthError[] = "Error while parsing CGR Container-34";
constexpr char kFanIndexError[] = "Error while parsing CGR Container-35";
constexpr char kEdgePointError[] = "Error while parsing CGR Container-41";

// Maps a signed 16-bit normal component to about -1 to 1: 32767 gives 1.0 and 16384 gives about
// 0.50002, while -32768 falls just below -1.
float Unit(short v) { return static_cast<float>(v / 32767.0); }

// n 4-byte values into a new float array (new[]); the stream reader's
// failures for n = 0 and for values past the end.
float* ReadFloatWords(CC5CgrStream* s, std::uint64_t n) {
  // The count is later narrowed to int for ReadIntArray, so larger values must fail first.
  if (n > 0x7FFFFFFF) cgrread::Overflow(s);
  RequireItems(s, n, 4);
  int* words = s->ReadIntArray(static_cast<int>(n));
  auto* v = new (std::nothrow) float[n];
  // Copies the bits unchanged: the words already hold float patterns, and a numeric conversion
  // from int would destroy them.
  if (v != nullptr) std::memcpy(v, words, n * sizeof(float));
  // The malloc buffer is released before the null test, so the failure below does not leave it
  // behind.
  std::free(words);
  if (v == nullptr) cgrread::Overflow(s);
  return v;
}

// The flags word comes first in the stream and the colour word second; the records in these
// functions end their attribute part with this pair.
std::uint32_t ReadAttributeWords(CC5CgrStream* s, std::uint32_t* rgba) {
  const std::uint32_t flags = s->ReadUInt();
  *rgba = s->ReadUInt();
  return flags;
}

}  // namespace

// Must choose the same class for a tag as ReadRecordRep expects, because that function casts the
// rep by tag without checking its type.
CC5Rep* CC5Cgr::NewRecordRep(int tag) {
  switch (tag) {
    case 99: return new CC53DCurvedPipeRepInside();
    case 100: return new CC5CustomRepInside(m_owner);
    case 120: return new CC5WireRepInside(m_owner);
    default: return new CC5SurfacicRepInside(m_owner);
  }
}

int CC5Cgr::ReadRecordRep(CC5Rep* rep, CC5Rep* parent, int tag) {
  switch (tag) {
    case 99: return ReadCurvedPipeRep(static_cast<CC53DCurvedPipeRepInside*>(rep), parent);
    case 100: return ReadCustomRep(static_cast<CC5CustomRepInside*>(rep), parent, tag);
    case 120: return ReadWireRep(static_cast<CC5WireRepInside*>(rep), parent);
    default: return ReadSectionedSurfacicRep(static_cast<CC5SurfacicRepInside*>(rep), parent, tag);
  }
}

namespace {

// The rep header of custom and wire reps: attribute words (given to the
// caller), sphere, element id, layer and mode (bits 16 and 17), material.
template <typename Rep>
void ReadOpenRepHeader(CC5Cgr* cgr, CC5CgrStream* s, Rep* rep, std::uint32_t* flags, std::uint32_t* rgba) {
  *flags = ReadAttributeWords(s, rgba);
  s->ReadShort();
  // The unique_ptr keeps the sphere while it is being read, so an exception from the read frees
  // it; the rep receives it only once it is filled.
  auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
  CC5CgrBoundingSphereInside* sp = sphere.get();
  cgr->ReadBoundingSphere(&sp);
  rep->SetBoundingSphere(sphere.release());
  if (!cgr->IsCompactHeaderVariant()) {
    rep->SetElementId(s->ReadInt());
    const std::int16_t layer = s->ReadShort();
    const unsigned mode = s->ReadUChar() & 3u;
    // Layer goes to bits 0 to 15 and mode to bits 16 and 17. The cast to uint16_t keeps a negative
    // layer from filling the upper bits: layer -1 with mode 2 gives 0x0002FFFF.
    rep->SetLayerWord(std::uint32_t{static_cast<std::uint16_t>(layer)} | (mode << 16));
  } else {
    rep->SetElementId(0);
  }
  // In this variant the material flag is the byte read last, so the stream steps back one byte to
  // read it again.
  if (cgr->IsShiftedMaterialVariant()) s->Skip(-1);
  if (s->ReadUChar() != 0) rep->SetMaterial(cgr->ReadMaterialRef());
}

// The type test must come before the cast, as only a collection is asked for its element id here;
// other parents and null give 0.
std::int32_t ParentElementId(const CC5Rep* parent) {
  return parent != nullptr && parent->GetRepType() == kCgrCollectionRep
             ? static_cast<const CC5RepCollectionInside*>(parent)->GetElementId()
             : 0;
}

}  // namespace

// Reads the header, then a counted list of tagged items, and attaches the rep at the end. A record
// without the 0xFF marker gives its byte back to the stream and returns -1, so the caller can go
// on from the same position.
int CC5Cgr::ReadCustomRep(CC5CustomRepInside* rep, CC5Rep* parent, int) {
  CC5CgrStream* s = m_mainStream;
  if (parent != nullptr) rep->SetParent(parent);
  if (s->ReadUChar() != 0xFF) {
    s->Skip(-1);
    return -1;
  }
  const std::uint32_t start = s->GetOffset();
  // The length is stored with its bits inverted: a stored 0xFFFFFF9B means 100. It counts from the
  // marker byte, so with the marker at 500 and start at 501 the record ends at 501 + 100 - 1 =
  // 600.
  const std::uint32_t length = ~s->ReadUInt();
  if (m_release < 14) {
    s->ReadInt();
  } else {
    s->ReadUChar();
  }
  std::uint32_t flags = 0, rgba = 0;
  ReadOpenRepHeader(this, s, rep, &flags, &rgba);
  rep->SetGraphicAttributes(new CC5GraphicAttributeSet(flags, rgba));
  // The count byte is signed: 127 is the largest usable count, and values from 0x80 up become
  // negative, so the loop below does not run.
  const int items = static_cast<signed char>(s->ReadUChar());
  // Taken after the header, which is what sets the element id; the compact variant leaves it 0.
  const std::int32_t element = rep->GetElementId();
  for (int i = 0; i < items; ++i) {
    const int item = s->ReadUChar();
    switch (item) {
      case 'P': {
        auto face = std::make_unique<CC5FaceGPInside>(GetOwner());
        face->SetOwningRep(rep);
        // Up to release 13 a face has its own layout with 24-bit strip and fan indices; later
        // releases share the face reader of the sectioned reps.
        if (m_release <= 13) {
          ReadCustomRepFaceR13(face.get(), 'P', element);
        } else {
          ReadCustomRepFace(face.get(), element);
        }
        rep->AppendFace(face.release());
        break;
      }
      case 'R':
        if (m_release >= 14) {
          auto edge = std::make_unique<CC5EdgeGPWASInside>(rep);
          ReadOpenBodyEdge(edge.get(), element, rep);
          rep->AppendEdge(edge.release());
        } else if (m_release >= 12) {
          // Releases 12 and 13 step over the edge. The skipped parts follow the layout read by
          // ReadOpenBodyEdge: k points of 12 bytes and two attribute words of 8 bytes, so k = 10
          // skips 128 bytes. Before release 12 nothing follows the tag.
          s->ReadInt();
          SkipShortLength(s);
          const auto k = static_cast<std::uint32_t>(s->ReadCompactInt());
          s->ReadUChar();
          SkipForward(s, 12 * std::uint64_t{k} + 8);
        }
        break;
      case 'T': ReadOpenBodyPointSet(rep); break;
      case 'U': {
        // The record's end, forward only (never back over its items).
        const std::uint32_t at = s->GetOffset();
        // at - 1 is the offset of the 'U' byte itself. This item closes the record, so the
        // function returns here even when the item count promises more.
        s->SetRecordEnd(at - 1, std::uint64_t{start} + length - 1);
        AttachRep(rep, parent);
        if (s->ReadUChar() != 0) s->ReadUChar();
        return 1;
      }
      case 'V': {
        CC5FixedPlaneGPInside plane;
        s->ReadInt();
        s->ReadShort();
        float v[9];
        // Nine floats form three vectors of three, handed on as v, v + 3 and v + 6; the size
        // follows as a tenth float.
        for (float& f : v) f = s->ReadFloat();
        const float value = s->ReadFloat();
        // The size is stored as a float; one outside the int range (or NaN) is
        // read as 0 rather than converted with undefined behaviour.
        const int size = (value > -2147483648.0f && value < 2147483648.0f) ? static_cast<int>(value) : 0;
        plane.SetPlane(v, v + 3, v + 6, size);
        s->ReadUChar();
        std::uint32_t words = 0;
        const std::uint32_t planeFlags = ReadAttributeWords(s, &words);
        // The attribute tables are filled only while the detail skip flag is 0. The stream has
        // been read past the attributes by then, so the flag does not change the position.
        if (GetDetailSkipFlag() == 0) {
          FaceAttributeEntry entry;
          entry.elementId = element;
          entry.attributes.SetWords(planeFlags, words);
          m_repTables.faceAttributes.emplace(element, entry);
          if (rep->GetParent() != nullptr) {
            entry.elementId = ParentElementId(rep->GetParent());
            m_repTables.faceAttributes.emplace(element, entry);
          }
          m_repTables.elementAttributes.emplace(m_currentElementId, CC5GraphicAttributeSet(planeFlags, words));
        }
        break;
      }
      case 0xFF: s->Skip(8); break;
      default: break;
    }
  }
  // Reached when the item count runs out without a 'U' item; the record end is then not set and
  // the stream stays behind the last item.
  AttachRep(rep, parent);
  return 1;
}

// Reads a face that carries its own vertices and normals, in stream order: id, bounding box, five
// counts, vertices, normals, triangles, strips, fans, attributes. The counts come before all the
// lists, so none of these reads may be moved.
int CC5Cgr::ReadCustomRepFaceR13(CC5FaceGPInside* face, int, std::int32_t elementId) {
  CC5CgrStream* s = m_mainStream;
  std::int32_t faceId = 0;
  // The compact variant has one byte in place of the id, the length and the bytes it counts, so
  // the face id stays 0 there.
  if (IsCompactHeaderVariant()) {
    s->ReadUChar();
  } else {
    faceId = s->ReadInt();
    const short length = s->ReadShort();
    if (length > 0) SkipForward(s, static_cast<std::uint64_t>(length));
  }
  face->SetFaceId(faceId);
  {
    float v[10];
    for (float& f : v) f = s->ReadFloat();
    auto box = std::make_unique<CC53DBoundingGeomPrimInside>();
    box->SetVectorA(new float[3]{v[0], v[1], v[2]});
    box->SetVectorB(new float[3]{v[3], v[4], v[5]});
    box->SetVectorC(new float[3]{v[6], v[7], v[8]});
    box->SetScalar(v[9]);
    face->SetBoundingPrimitive(box.release());
  }
  // The stream counts coordinates, not vertices: a stored 36 means 12 vertices. Normals are
  // counted the same way.
  const std::uint32_t localVertices = static_cast<std::uint32_t>(s->ReadCompactInt()) / 3;
  const std::uint32_t localNormals = static_cast<std::uint32_t>(s->ReadCompactInt()) / 3;
  const auto triangles = static_cast<std::uint32_t>(s->ReadCompactInt());
  const auto strips = static_cast<std::uint32_t>(s->ReadCompactInt());
  const auto fans = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->ReadUChar();
  if (!IsCompactHeaderVariant()) s->ReadUChar();
  if (localVertices != 0) {
    // Tests the 12 bytes per vertex against the data left before the count is narrowed to int and
    // memory is taken for it.
    RequireItems(s, localVertices, 12);
    face->SetOwnVertices(static_cast<int>(localVertices), ReadVertices(1, static_cast<int>(localVertices)));
    // A non-zero byte announces a second block of 12 bytes per vertex, which is not kept.
    if (s->ReadUChar() != 0) SkipForward(s, 12 * std::uint64_t{localVertices});
    s->ReadUChar();
    if (localNormals != 0) {
      RequireItems(s, localNormals, 6);
      CC5LargeArrayPtr<float> n(CC5AllocateLargeArray<float>(3 * std::uint64_t{localNormals}));
      if (!n) FailRecord(kR13NormalError);
      for (std::uint64_t i = 0; i < 3 * std::uint64_t{localNormals}; ++i) n[i] = Unit(s->ReadShort());
      face->SetOwnNormals(static_cast<int>(localNormals), n.release());
    }
  } else if (localNormals != 0) {
    // Normals without own vertices are not stored, but their three 16-bit values each must still
    // be passed to reach the index lists.
    SkipForward(s, 6 * std::uint64_t{localNormals});
  }
  face->SetFaceKind('P');
  // Indices are kept as 4-byte values, low byte first.
  auto pack = [&](std::uint64_t count, bool compact, const char* error) -> std::uint8_t* {
    if (count == 0) return nullptr;
    // A compact integer takes at least one byte, so this lower bound stops an impossible count
    // before 4 * count bytes are allocated.
    RequireItems(s, count, compact ? 1 : 3);
    CC5LargeArrayPtr<std::uint8_t> p(CC5AllocateLargeArray<std::uint8_t>(4 * count));
    if (!p) FailRecord(error);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint32_t v = compact ? static_cast<std::uint32_t>(s->ReadCompactInt()) : s->ReadUInt24();
      for (int b = 0; b < 4; ++b) p[4 * i + static_cast<std::uint64_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    return p.release();
  };
  face->SetTriangles(pack(3 * std::uint64_t{triangles}, true, kTriangleError), static_cast<int>(triangles));
  struct Runs {
    std::uint32_t count;
    const char* lengthError;
    const char* indexError;
    bool strips;
  };
  // Strips come before fans in the stream, and both have the same form: all run lengths first,
  // then the indices of all runs together. Lengths 4 and 5 are followed by 9 indices.
  for (const Runs& r : {Runs{strips, kStripLengthError, kStripIndexError, true},
                        Runs{fans, kFanLengthError, kFanIndexError, false}}) {
    if (r.count == 0) continue;
    RequireItems(s, r.count, 3);
    std::unique_ptr<int[]> lengths(new (std::nothrow) int[r.count]);
    if (!lengths) FailRecord(r.lengthError);
    // Summed in 64 bits, because many 24-bit lengths can pass the 32-bit range.
    std::uint64_t total = 0;
    for (std::uint32_t k = 0; k < r.count; ++k) {
      const std::uint32_t l = s->ReadUInt24();
      lengths[k] = static_cast<int>(l);
      total += l;
    }
    // Packed before lengths is released, so the lengths are still owned if this read fails.
    std::uint8_t* indices = pack(total, false, r.indexError);
    if (r.strips) {
      face->SetStrips(indices, static_cast<int>(r.count), lengths.release(), static_cast<int>(total));
    } else {
      face->SetFans(indices, static_cast<int>(r.count), lengths.release(), static_cast<int>(total));
    }
  }
  s->ReadUChar();
  std::uint32_t rgba = 0;
  const std::uint32_t flags = ReadAttributeWords(s, &rgba);
  face->SetAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
  if (GetDetailSkipFlag() == 0) {
    FaceAttributeEntry entry;
    entry.elementId = elementId;
    entry.attributes.SetWords(flags, rgba);
    // The key is the id of the face, while the entry carries the element id of the rep it belongs
    // to.
    m_repTables.faceAttributes.emplace(faceId, entry);
  }
  return 1;
}

// Reads the box and the shared section part, then own vertices and normals if a byte of 1
// announces them, then the attributes.
int CC5Cgr::ReadCustomRepFace(CC5FaceGPInside* face, std::int32_t elementId) {
  CC5CgrStream* s = m_mainStream;
  s->ReadInt();
  s->ReadShort();
  {
    float v[10];
    for (float& f : v) f = s->ReadFloat();
    auto box = std::make_unique<CC53DBoundingGeomPrimInside>();
    box->SetVectorA(new float[3]{v[0], v[1], v[2]});
    box->SetVectorB(new float[3]{v[3], v[4], v[5]});
    box->SetVectorC(new float[3]{v[6], v[7], v[8]});
    box->SetScalar(v[9]);
    face->SetBoundingPrimitive(box.release());
  }
  ReadSectionFace(face, 4);
  if (s->ReadUChar() == 1) {
    const auto localVertices = static_cast<std::uint32_t>(s->ReadCompactInt());
    const auto localNormals = static_cast<std::uint32_t>(s->ReadCompactInt());
    s->ReadShort();
    const int a = s->ReadUChar();
    int mode = s->ReadUChar();
    bool block24 = false;
    // Mode 2 is not the vertex mode itself: it announces 8 bytes per vertex to pass over, and the
    // mode given to ReadVertices follows them. With 100 vertices that is 800 bytes here and, if a
    // is 1, another 2400 after the normals.
    if (mode == 2) {
      SkipForward(s, 8 * std::uint64_t{localVertices});
      block24 = true;
      mode = s->ReadUChar();
    }
    // The sum is formed in 64 bits so that two large counts cannot wrap. One byte per item is only
    // a lower limit; the next test keeps both counts in the int range.
    RequireItems(s, std::uint64_t{localVertices} + localNormals, 1);
    if (localVertices > 0x7FFFFFFF || localNormals > 0x7FFFFFFF) cgrread::Overflow(s);
    if (localVertices != 0)
      face->SetOwnVertices(static_cast<int>(localVertices), ReadVertices(mode, static_cast<int>(localVertices)));
    if (localNormals != 0)
      face->SetOwnNormals(static_cast<int>(localNormals), ReadSectionNormals(static_cast<int>(localNormals)));
    if (block24 && a == 1) SkipForward(s, 24 * std::uint64_t{localVertices});
  }
  s->ReadUChar();
  std::uint32_t rgba = 0;
  const std::uint32_t flags = ReadAttributeWords(s, &rgba);
  face->SetAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
  // These attributes are filed by element, not by face id as in ReadCustomRepFaceR13; a rep
  // without an element id falls back to the current one.
  if (GetDetailSkipFlag() == 0)
    m_repTables.elementAttributes.emplace(elementId != 0 ? elementId : m_currentElementId,
                                          CC5GraphicAttributeSet(flags, rgba));
  return 1;
}

// Serves custom and wire reps alike. Each point is kept twice, in the edge's own array and as a
// vertex appended to the rep, and the edge's indices refer to the rep's vertices.
int CC5Cgr::ReadOpenBodyEdge(CC5EdgeGPWASInside* edge, std::int32_t elementId, CC5Rep* rep) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrOpenEdgeContext);
  const std::int32_t edgeId = s->ReadInt();
  edge->SetEdgeId(edgeId);
  SkipShortLength(s);
  const auto points = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->ReadUChar();
  RequireItems(s, points, 12);
  const std::uint64_t n = points;
  std::unique_ptr<float[]> own(n != 0 ? new (std::nothrow) float[3 * n] : nullptr);
  std::unique_ptr<int[]> indices(n != 0 ? new (std::nothrow) int[n] : nullptr);
  if (n != 0 && !own) FailRecord(kEdgePointError);
  if (n != 0 && !indices) FailRecord(rep->GetRepType() == kCgrWireRep ? kCgrWireRepError : kCustomEdgeError);
  // The vertex total must be taken before the loop appends to it. With 40 vertices present, three
  // new points get the indices 40, 41 and 42.
  int base = 0;
  if (rep->GetRepType() == kCgrWireRep) {
    static_cast<CC5WireRepInside*>(rep)->GetTotalVertexCount(&base);
  } else {
    static_cast<CC5CustomRepInside*>(rep)->GetTotalVertexCount(&base);
  }
  for (std::uint64_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) own[3 * i + static_cast<std::uint64_t>(c)] = s->ReadFloat();
    // The rep gets a separate array for every point, since the coordinates in own go to the edge.
    auto* copy = new float[3]{own[3 * i], own[3 * i + 1], own[3 * i + 2]};
    if (rep->GetRepType() == kCgrWireRep) {
      static_cast<CC5WireRepInside*>(rep)->AppendVertex(copy);
    } else {
      static_cast<CC5CustomRepInside*>(rep)->AppendExtraVertex(copy);
    }
    indices[i] = base + static_cast<int>(i);
  }
  edge->SetOwnPoints(static_cast<int>(points), own.release());
  edge->SetPoints(static_cast<int>(points), indices.release());
  std::uint32_t rgba = 0;
  const std::uint32_t flags = ReadAttributeWords(s, &rgba);
  edge->SetOwnAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
  if (GetDetailSkipFlag() == 0) {
    FaceAttributeEntry entry;
    entry.elementId = elementId;
    entry.attributes.SetWords(flags, rgba);
    // Edges are filed in the same table as faces, under their edge id.
    m_repTables.faceAttributes.emplace(edgeId, entry);
  }
  return 1;
}

int CC5Cgr::ReadOpenBodyPointSet(CC5CustomRepInside* rep) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrOpenPointContext);
  s->ReadInt();
  s->ReadShort();
  const int kind = s->ReadUChar();
  const auto count = static_cast<std::uint32_t>(s->ReadCompactInt());
  RequireItems(s, count, 12);
  // Points already in the rep keep their attributes: with 5 present and 3 read, only points 5 to 7
  // get the new index below.
  const int first = rep->GetPointCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto point = std::make_unique<CC5PointGPInside>(rep);
    point->SetPointKind(static_cast<std::uint8_t>(kind));
    float xyz[3];
    for (float& c : xyz) c = s->ReadFloat();
    point->SetCoordinates(xyz);
    rep->AppendPoint(point.release());
  }
  std::uint32_t rgba = 0;
  // The attributes follow the points in the stream, so the index can only be assigned in a second
  // pass.
  const std::uint32_t flags = ReadAttributeWords(s, &rgba);
  auto* set = new CC5GraphicAttributeSet(flags, rgba);
  const int index = rep->AddAttributeSet(&set);  // the list owns it, or deleted as a duplicate
  for (std::uint32_t i = 0; i < count; ++i)
    static_cast<CC5PointGPInside*>(rep->GetPoint(first + static_cast<int>(i)))
        ->SetAttributeIndex(static_cast<std::uint8_t>(index));
  // Without a parent nothing is filed, because both the entry and one of the keys use the parent's
  // element id.
  if (GetDetailSkipFlag() == 0 && rep->GetParent() != nullptr) {
    const std::int32_t parentElement = ParentElementId(rep->GetParent());
    FaceAttributeEntry entry;
    entry.elementId = parentElement;
    entry.attributes.SetWords(flags, rgba);
    m_repTables.faceAttributes.emplace(rep->GetElementId(), entry);
    m_repTables.elementAttributes.emplace(parentElement, CC5GraphicAttributeSet(flags, rgba));
    m_repTables.elementAttributes.emplace(m_currentElementId, CC5GraphicAttributeSet(flags, rgba));
  }
  return 1;
}

// Reads the header, the edges, the points and one attribute pair for all points. As with custom
// reps, a missing marker puts the byte back and returns -1.
int CC5Cgr::ReadWireRep(CC5WireRepInside* rep, CC5Rep* parent) {
  CC5CgrStream* s = m_mainStream;
  if (s->ReadUChar() != 0xFF) {
    s->Skip(-1);
    return -1;
  }
  s->ReadInt();
  if (m_release < 14) {
    s->ReadInt();
  } else {
    s->ReadUChar();
  }
  if (parent != nullptr) rep->SetParent(parent);
  std::uint32_t flags = 0, rgba = 0;
  ReadOpenRepHeader(this, s, rep, &flags, &rgba);
  s->SetContext(kCgrOpenEdgeContext);
  SkipForward(s, 11);
  s->ReadUChar();
  const auto edges = static_cast<std::uint32_t>(s->ReadCompactInt());
  // An edge without points still takes 16 bytes: 4 for the id, 2 for the length, 1 for the count,
  // 1 single byte and 8 for the attributes.
  RequireItems(s, edges, 16);
  const std::int32_t element = rep->GetElementId();
  for (std::uint32_t i = 0; i < edges; ++i) {
    auto edge = std::make_unique<CC5EdgeGPWASInside>(rep);
    ReadOpenBodyEdge(edge.get(), element, rep);
    rep->AppendEdge(edge.release());
  }
  const auto points = static_cast<std::uint32_t>(s->ReadCompactInt());
  RequireItems(s, points, 20);
  for (std::uint32_t i = 0; i < points; ++i) {
    auto point = std::make_unique<CC5PointGPInside>(rep);
    ReadBodyPoint(point.get());
    rep->AppendPoint(point.release());
  }
  // The attribute words are present only when there are points; reading them for an empty list
  // would shift the stream by 8 bytes.
  if (points != 0) {
    std::uint32_t words = 0;
    const std::uint32_t pointFlags = ReadAttributeWords(s, &words);
    auto* set = new CC5GraphicAttributeSet(pointFlags, words);
    const int index = rep->AddAttributeSet(&set);  // the list owns it, or deleted as a duplicate
    // Counts from 0, which relies on the rep having held no points before this record.
    for (std::uint32_t i = 0; i < points; ++i)
      static_cast<CC5PointGPInside*>(rep->GetPoint(static_cast<int>(i)))
          ->SetAttributeIndex(static_cast<std::uint8_t>(index));
  }
  AttachRep(rep, parent);
  return 1;
}

// Reads a pipe as a list of values followed by as many segments: count - 1 full ones and a shorter
// last one. A count of 4 gives three full segments and one that has only path points.
int CC5Cgr::ReadCurvedPipeRep(CC53DCurvedPipeRepInside* pipe, CC5Rep* parent) {
  CC5CgrStream* s = m_mainStream;
  // Unlike the other records, a missing marker is no failure here: the byte is put back and
  // reading goes on.
  if (s->ReadUChar() != 0xFF) s->Skip(-1);
  s->ReadInt();
  pipe->SetRepType(kCgrCurvedPipeRep);
  pipe->SetParent(parent);
  SkipForward(s, 5);
  unsigned char colour[4];
  s->ReadColorBytes(colour);
  // The fourth byte is stored inverted: 55 in the stream becomes 200 and 255 becomes 0.
  pipe->SetColor(new std::uint8_t[4]{colour[0], colour[1], colour[2], static_cast<std::uint8_t>(255 - colour[3])});
  SkipForward(s, 2);
  auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
  CC5CgrBoundingSphereInside* sp = sphere.get();
  ReadBoundingSphere(&sp);
  pipe->SetBoundingSphere(sphere.release());
  pipe->SetElementId(s->ReadInt());
  pipe->SetLayer(s->ReadShort());
  SkipForward(s, 2);
  const int count = s->ReadCompactInt();
  pipe->SetValueCount(count);
  {
    // A count of 0 is left to ReadIntArray, which fails on it; the code below relies on a count of
    // at least 1.
    if (count > 0) RequireItems(s, static_cast<std::uint64_t>(count), 4);
    int* words = s->ReadIntArray(count);
    auto* values = new (std::nothrow) int[static_cast<std::size_t>(count)];
    if (values != nullptr) std::memcpy(values, words, static_cast<std::size_t>(count) * sizeof(int));
    std::free(words);
    if (values == nullptr) cgrread::Overflow(s);
    pipe->SetValues(values);
  }
  // Every full segment takes at least 6 + 40 + 1 + 1 + 24 + 4 + 1 bytes.
  if (count != 1) RequireItems(s, static_cast<std::uint64_t>(count) - 1, 77);
  for (int i = 0; i + 1 < count; ++i) {
    auto segment = std::make_unique<CC53DCurvedPipeGeomPrimInside>();
    SkipForward(s, 6);
    CC53DCurvedPipeGeomPrimInside* sg = segment.get();
    ReadBoundingGeomPrim(&sg);
    const auto m = static_cast<std::uint32_t>(s->ReadCompactInt());
    // The path is m points of three floats. This read also limits 3 * m to 0x7FFFFFFF, which keeps
    // the section product below within 64 bits for every 32-bit k.
    segment->SetPathPoints(ReadFloatWords(s, 3 * std::uint64_t{m}), static_cast<int>(m));
    segment->SetHasSectionsFlag(1);
    const auto k = static_cast<std::uint32_t>(s->ReadCompactInt());
    // K × M × 3 in 64 bits, against the bytes left before anything is allocated.
    const std::uint64_t sectionFloats = std::uint64_t{k} * m * 3;
    // Each of the k sections has one point per path point, so k = 8 and m = 5 give 120 floats. No
    // sections is allowed and must skip the call, as a read of 0 values fails.
    if (sectionFloats != 0) segment->SetSectionPoints(ReadFloatWords(s, sectionFloats), static_cast<int>(k));
    segment->SetFirstEnd(ReadFloatWords(s, 3));
    segment->SetSecondEnd(ReadFloatWords(s, 3));
    segment->SetInverseRadius(s->ReadFloat());
    SkipForward(s, 1);
    pipe->AddSegment(segment.release());
  }
  {
    // The last segment is read even when count is 1. It has no box, sections, ends or radius, and
    // its single skipped byte stands between the count and the points instead of at the end.
    auto segment = std::make_unique<CC53DCurvedPipeGeomPrimInside>();
    SkipForward(s, 6);
    const auto m = static_cast<std::uint32_t>(s->ReadCompactInt());
    SkipForward(s, 1);
    segment->SetPathPoints(ReadFloatWords(s, 3 * std::uint64_t{m}), static_cast<int>(m));
    pipe->AddSegment(segment.release());
  }
  // The pipe is attached only after its last segment, so a read that fails earlier does not reach
  // this step.
  AttachRep(pipe, parent);
  return 1;
}
