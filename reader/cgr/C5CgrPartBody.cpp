// Tag-103 records of the general rep-tree parser (tessellated part bodies with
// their faces, edges and points) and the vertex, normal and texture-coordinate
// encodings the body records use.
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "core/util/CC5LargeArray.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrPrimitivesInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

constexpr char kVertexArrayError[] = "Error while parsing CGR Container-24";
constexpr char kVertexCodeError[] = "Error while parsing CGR Container-25";
constexpr char kSectionPoolError[] = "Error while parsing CGR Container-22";
constexpr char kSectionCodeError[] = "Error while parsing CGR Container-23";
// Indexed by dimension - 1, so the entries stand for one, two and three coordinates per vertex.
constexpr const char* kTextureErrors[] = {"Error while parsing CGR Container-19", "Error while parsing CGR Container-20",
                                          "Error while parsing CGR Container-21"};
constexpr char kTriangleError[] = "Error while parsing CGR Container-36";
constexpr char kStripLengthError[] = "Error while parsing CGR Container-37";
constexpr char kStripIndexError[] = "Error while parsing CGR Container-38";
constexpr char kFanLengthError[] = "Error while parsing CGR Container-39";
constexpr char kFanIndexError[] = "Error while parsing CGR Container-40";
constexpr char kEdgePointError[] = "Error while parsing CGR Container-42";

// Bytes between the offset and the end of the stream. An offset past the end gives 0, since the
// unsigned subtraction would wrap to a huge number.
std::uint64_t Left(const CC5CgrStream* s) {
  return s->GetOffset() <= s->GetLength() ? std::uint64_t{s->GetLength()} - s->GetOffset() : 0;
}

// Items of at least `bytes` bytes each cannot outnumber what is left: the
// overflow failure before anything is allocated for them.
void RequireItems(CC5CgrStream* s, std::uint64_t count, std::uint64_t bytes) {
  // The record end is set one byte past the stream's length, which is what raises the failure. Ten
  // items of 4 bytes with 39 bytes left fail, with 40 they pass.
  if (count * bytes > Left(s)) s->SetRecordEnd(s->GetOffset(), std::uint64_t{s->GetLength()} + 1);
}

// A forward skip of n bytes (64-bit), the overflow failure past the end.
void SkipBytes(CC5CgrStream* s, std::uint64_t n) {
  if (n == 0) return;
  s->SetRecordEnd(s->GetOffset(), std::uint64_t{s->GetOffset()} + n);
}

// Maps a 16-bit value to a float: 32767 gives 1.0, and -32768 falls just below -1.0.
float Unit(short v) { return static_cast<float>(v / 32767.0); }

// Decodes one 4-bit normal code; false when the pool has too few values left.
bool DecodeNormal(int code, const std::vector<short>& pool, std::size_t& next, float current[3]) {
  // Codes 12 to 15 keep the current normal, 6 to 11 give a unit vector along an axis, and 0 to 5
  // take two components from the pool and compute the third. Only the last group moves next.
  if (code >= 12) return true;
  if (code >= 6) {
    // Even codes point along the positive axis, odd ones along the negative. Code 6 is +X, code 11
    // gives axis (11 - 6) / 2 = 2 with a minus sign, so -Z.
    const int axis = (code - 6) / 2;
    const float sign = (code % 2) == 0 ? 1.0f : -1.0f;
    current[0] = current[1] = current[2] = 0.0f;
    current[axis] = sign;
    return true;
  }
  // The size is tested first because size() - 2 would wrap for a pool of none or one value.
  if (pool.size() < 2 || next > pool.size() - 2) return false;
  const float a = Unit(pool[next]);
  const float b = Unit(pool[next + 1]);
  next += 2;
  const float q = a * a + b * b;
  // Rounding can push the sum of squares above 1; the third component is then 0 instead of the
  // root of a negative number.
  const float r = q > 1.0f ? 0.0f : std::sqrt(1.0f - q);
  // Odd codes negate the computed component, but a zero stays a plain 0 rather than becoming -0.
  const float signedR = (code % 2) == 0 ? r : (r == 0.0f ? 0.0f : -r);
  // code / 2 is the axis of the computed component, and the two pool values fill the others in
  // axis order. Code 3 with pool values 0 and 0 gives (0, -1, 0).
  switch (code / 2) {
    case 0: current[0] = signedR, current[1] = a, current[2] = b; break;
    case 1: current[0] = a, current[1] = signedR, current[2] = b; break;
    default: current[0] = a, current[1] = b, current[2] = signedR; break;
  }
  return true;
}

}  // namespace

// Returns a new array of three floats per vertex that the caller takes over, or null for a count
// of 0 or less. Mode 1 stores every coordinate; mode 0 stores a 2-bit code per vertex and only the
// coordinates that change.
float* CC5Cgr::ReadVertices(int mode, int count) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrVertexContext);
  if (count <= 0) return nullptr;
  const auto n = static_cast<std::uint64_t>(count);
  if (mode == 1) {
    RequireItems(s, 3 * n, 4);
    CC5LargeArrayPtr<float> v(CC5AllocateLargeArray<float>(3 * n));
    if (!v) FailRecord(kVertexArrayError);
    for (std::uint64_t i = 0; i < 3 * n; ++i) v[i] = s->ReadFloat();
    return v.release();
  }
  if (mode != 0) {
    // A mode the format does not know gives no vertices, only a format error.
    m_status = -1;
    throw new CC5Exception(kCgrParsingMessage);
  }
  // One byte holds four codes, rounded up: 5 vertices need 2 bytes.
  const std::uint64_t codeBytes = (n + 3) / 4;
  // This check also bounds the vertex array allocated below, because every byte of codes stands
  // for at most four vertices.
  RequireItems(s, codeBytes, 1);
  std::vector<unsigned char> codes;
  try {
    codes.resize(codeBytes);
  } catch (const std::bad_alloc&) {
    FailRecord(kVertexCodeError);
  }
  for (unsigned char& c : codes) c = s->ReadUChar();
  // The value is dropped, but it has to be read in the release's own encoding or the floats after
  // it would be read from the wrong place.
  if (m_release < 14) {
    s->ReadInt();
  } else {
    s->ReadCompactInt();
  }
  CC5LargeArrayPtr<float> v(CC5AllocateLargeArray<float>(3 * n));
  if (!v) FailRecord(kVertexArrayError);
  // These carry over from vertex to vertex and across code bytes, as codes 1 to 3 reuse earlier
  // coordinates.
  float x = 0, y = 0, z = 0;
  std::uint64_t i = 0;
  for (unsigned char code : codes) {
    // Codes are taken from the low bits up. Byte 0x24 holds 0, 1, 2, 0: a full vertex, a repeat, a
    // new z and another full vertex. The test on i ignores spare codes in the last byte.
    for (int k = 0; k < 4 && i < n; ++k, ++i, code = static_cast<unsigned char>(code >> 2)) {
      switch (code & 3) {
        case 0: x = s->ReadFloat(), y = s->ReadFloat(), z = s->ReadFloat(); break;
        case 1: break;
        case 2: z = s->ReadFloat(); break;
        default: y = s->ReadFloat(), z = s->ReadFloat(); break;
      }
      v[3 * i] = x, v[3 * i + 1] = y, v[3 * i + 2] = z;
    }
  }
  return v.release();
}

// The compact variant stores three shorts per normal. Otherwise there are two shorts per normal,
// followed by one sign bit each for the computed z. Null means there are no normals, or that their
// array could not be allocated.
float* CC5Cgr::ReadNormals(int count) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrNormalContext);
  if (count <= 0) return nullptr;
  const auto n = static_cast<std::uint64_t>(count);
  if (IsCompactHeaderVariant()) {
    RequireItems(s, 3 * n, 2);
    CC5LargeArrayPtr<float> v(CC5AllocateLargeArray<float>(3 * n));
    if (!v) return nullptr;
    for (std::uint64_t i = 0; i < 3 * n; ++i) v[i] = Unit(s->ReadShort());
    return v.release();
  }
  RequireItems(s, 2 * n, 2);
  std::vector<short> pool(2 * n);
  // All x and y pairs come before the first sign byte, so they are held in a pool until the signs
  // are known.
  for (short& p : pool) p = s->ReadShort();
  std::vector<unsigned char> signs((n + 7) / 8);
  for (unsigned char& b : signs) b = s->ReadUChar();
  CC5LargeArrayPtr<float> v(CC5AllocateLargeArray<float>(3 * n));
  if (!v) return nullptr;
  for (std::uint64_t i = 0; i < n; ++i) {
    const float x = Unit(pool[2 * i]);
    const float y = Unit(pool[2 * i + 1]);
    const float q = x * x + y * y;
    float z = q > 1.0f ? 0.0f : std::sqrt(1.0f - q);
    // Sign bits run from the lowest bit up: normal 10 uses bit 2 of byte 1. A pair whose squares
    // add up to more than 1 keeps z at 0 whatever its bit says.
    if (q <= 1.0f && ((signs[i / 8] >> (i % 8)) & 1) != 0) z = -z;
    v[3 * i] = x, v[3 * i + 1] = y, v[3 * i + 2] = z;
  }
  return v.release();
}

// Reads a pool of shorts and then a 4-bit code per normal, which DecodeNormal turns into vectors.
// A pool that runs short is an error here, while ReadSectionNormals answers it with null.
float* CC5Cgr::ReadPackedNormals(int count) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrNormalContext);
  if (count <= 0) return nullptr;
  const auto n = static_cast<std::uint64_t>(count);
  const auto poolSize = static_cast<std::uint32_t>(s->ReadCompactInt());
  // The pool size comes from the stream and is taken as unsigned, so a negative value becomes very
  // large and fails this check before any memory is requested.
  RequireItems(s, poolSize, 2);
  std::vector<short> pool(poolSize);
  for (short& p : pool) p = s->ReadShort();
  RequireItems(s, (n + 1) / 2, 1);
  std::vector<unsigned char> codes((n + 1) / 2);
  for (unsigned char& c : codes) c = s->ReadUChar();
  CC5LargeArrayPtr<float> v(CC5AllocateLargeArray<float>(3 * n));
  if (!v) return nullptr;
  std::size_t next = 0;
  std::uint64_t i = 0;
  for (unsigned char code : codes) {
    // Reset for every code byte. A repeat code in the low half therefore gives (0, 0, 0), and in
    // the high half it repeats the low half's normal.
    float current[3] = {0, 0, 0};
    // The low half comes first. With three normals there are two bytes, and the high half of the
    // second is not decoded.
    for (int half = 0; half < 2 && i < n; ++half, ++i, code = static_cast<unsigned char>(code >> 4)) {
      if (!DecodeNormal(code & 0x0F, pool, next, current)) {
        m_status = -1;
        throw new CC5Exception(kCgrNormalError);
      }
      v[3 * i] = current[0], v[3 * i + 1] = current[1], v[3 * i + 2] = current[2];
    }
  }
  return v.release();
}

// Same encoding as ReadPackedNormals, but the pool is read even for a count of 0 or less, so the
// stream still moves past it before null is returned.
float* CC5Cgr::ReadSectionNormals(int count) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrNormalContext);
  const auto poolSize = static_cast<std::uint32_t>(s->ReadCompactInt());
  RequireItems(s, poolSize, 2);
  std::vector<short> pool;
  try {
    pool.resize(poolSize);
  } catch (const std::bad_alloc&) {
    FailRecord(kSectionPoolError);
  }
  for (short& p : pool) p = s->ReadShort();
  if (count <= 0) return nullptr;
  const auto n = static_cast<std::uint64_t>(count);
  RequireItems(s, (n + 1) / 2, 1);
  std::vector<unsigned char> codes;
  try {
    codes.resize((n + 1) / 2);
  } catch (const std::bad_alloc&) {
    FailRecord(kSectionCodeError);
  }
  for (unsigned char& c : codes) c = s->ReadUChar();
  CC5LargeArrayPtr<float> v(CC5AllocateLargeArray<float>(3 * n));
  if (!v) return nullptr;
  std::size_t next = 0;
  std::uint64_t i = 0;
  for (unsigned char code : codes) {
    float current[3] = {0, 0, 0};
    for (int half = 0; half < 2 && i < n; ++half, ++i, code = static_cast<unsigned char>(code >> 4)) {
      // Too few pool values: the body gets no normals, without an error.
      if (!DecodeNormal(code & 0x0F, pool, next, current)) return nullptr;
      v[3 * i] = current[0], v[3 * i + 1] = current[1], v[3 * i + 2] = current[2];
    }
  }
  return v.release();
}

// Reads one group of 1 to 3 floats per vertex. The number of groups comes from the rep, so its
// vertices have to be set first. Any other dimension is stored with no array and reads nothing.
int CC5Cgr::ReadTextureCoordinates(CC5SurfacicRepInside* rep, int dimension) {
  CC5CgrStream* s = m_mainStream;
  if (dimension < 1 || dimension > 3) {
    rep->SetTextureCoordinates(static_cast<std::uint8_t>(dimension), nullptr);
    return 1;
  }
  const int items = rep->GetVertexCount();
  const auto n = static_cast<std::uint64_t>(items > 0 ? items : 0);
  const auto d = static_cast<std::uint64_t>(dimension);
  RequireItems(s, n * d, 4);
  // Everything is read into a flat vector first. The rows made below are raw pointers, and a
  // stream failure between them would leak the earlier ones.
  std::vector<float> flat(n * d);
  for (float& f : flat) f = s->ReadFloat();
  // One slot more than there are vertices, all zeroed, so the table ends in a null pointer and
  // exists even for no vertices.
  std::unique_ptr<float*[]> arrays(new (std::nothrow) float*[n + 1]());
  if (!arrays) FailRecord(kTextureErrors[dimension - 1]);
  for (std::uint64_t i = 0; i < n; ++i) {
    arrays[i] = new (std::nothrow) float[d];
    if (arrays[i] == nullptr) {
      // The smart pointer frees only the table of pointers, so the rows made so far are deleted by
      // hand.
      for (std::uint64_t k = 0; k < i; ++k) delete[] arrays[k];
      FailRecord(kTextureErrors[dimension - 1]);
    }
    for (std::uint64_t c = 0; c < d; ++c) arrays[i][c] = flat[i * d + c];
  }
  rep->SetTextureCoordinates(static_cast<std::uint8_t>(dimension), arrays.release());
  return 1;
}

// Reads what precedes the geometry: attribute words, bounding sphere, element id, layer and
// material. The element id must be set here because faces and edges later store it with their
// attributes.
int CC5Cgr::ReadSurfacicRepHeader(CC5SurfacicRepInside* rep) {
  CC5CgrStream* s = m_mainStream;
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  rep->SetGraphicAttributes(new CC5GraphicAttributeSet(flags, rgba));
  s->ReadShort();
  auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
  // ReadBoundingSphere takes the address of a pointer, while sphere keeps ownership so that a
  // failed read does not leak the object.
  CC5CgrBoundingSphereInside* sp = sphere.get();
  ReadBoundingSphere(&sp);
  rep->SetBoundingSphere(sphere.release());
  if (!IsCompactHeaderVariant()) {
    rep->SetElementId(s->ReadInt());
    const std::int16_t layer = s->ReadShort();
    // Only the two low bits of this byte go into the layer word.
    const unsigned mode = s->ReadUChar() & 3u;
    rep->SetLayerWord(CgrPackLayerWord(layer, mode));
  } else {
    rep->SetElementId(0);
  }
  // In this variant the byte just read is read again as the material flag below.
  if (IsShiftedMaterialVariant()) s->Skip(-1);
  if (s->ReadUChar() != 0) rep->SetMaterial(ReadMaterialRef());
  return 1;
}

namespace {

// Bytes that can start a record, written as characters: 'd', 'g' and 'x' are tags 100, 103 and
// 120.
bool InScanSet(int b) {
  return b == 'b' || b == 'd' || b == 'g' || b == 'p' || b == 'q' || b == 's' || b == 't' || b == 'x';
}

}  // namespace

// Reads one tag-103 record into rep and attaches it to parent. Returns -1 when the lead byte is
// missing, 0 when the record ends without a scan for the next one, and 1 otherwise.
int CC5Cgr::ReadSurfacicRep(CC5SurfacicRepInside* rep, CC5Rep* parent) {
  CC5CgrStream* s = m_mainStream;
  rep->SetPartBody(1);
  if (s->ReadUChar() != 0xFF) {
    // The byte is put back, so the caller finds the stream where this method began.
    s->Skip(-1);
    return -1;
  }
  // The record's first word is minus its size counted from the tag (the byte
  // before the lead): where a reference record may start right after it.
  const std::uint64_t tagOffset = s->GetOffset() >= 2 ? s->GetOffset() - 2u : 0u;
  const std::int64_t sizeWord = s->ReadInt();
  // With the tag at offset 100 and a size word of -50, the record ends at 150. A word that is not
  // negative gives 0, which the scan below cannot match because its offsets are already past the
  // start.
  const std::uint64_t recordEnd = sizeWord < 0 ? tagOffset + static_cast<std::uint64_t>(-sizeWord) : 0u;
  s->ReadInt();
  if (parent != nullptr) rep->SetParent(parent);
  ReadSurfacicRepHeader(rep);
  s->SetContext(kCgrPartBodyContext);
  // The stream counts floats, not vertices: 24 means 8 vertices. The normal count further down
  // works the same way.
  const auto vertexFloats = static_cast<std::uint32_t>(s->ReadCompactInt());
  const std::uint32_t vertices = vertexFloats / 3;
  const auto faces = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->ReadUChar();
  s->Skip(IsCompactHeaderVariant() ? 4 : 12);
  bool scan = true;
  if (vertices != 0) {
    // The compact variant has no mode byte and stores its vertices in full.
    const int mode = IsCompactHeaderVariant() ? 1 : s->ReadUChar();
    rep->SetVertices(static_cast<int>(vertices), ReadVertices(mode, static_cast<int>(vertices)));
    // Has to follow SetVertices, since the number of coordinates comes from the rep's vertex
    // count.
    ReadTextureCoordinates(rep, s->ReadUChar());
    const std::uint32_t normals = static_cast<std::uint32_t>(s->ReadCompactInt()) / 3;
    const int n = static_cast<int>(normals);
    // Releases up to 11 store normals as shorts with sign bits, later ones as a pool with codes.
    rep->SetNormals(n, m_release <= 11 ? ReadNormals(n) : ReadPackedNormals(n));
    if (faces != 0) ReadPartBodyData(rep, faces);
  } else {
    s->ReadUChar();
    if (faces != 0) {
      ReadPartBodyData(rep, faces);
      // A body with faces but no shared vertices returns right after its data, without looking for
      // the next tag.
      scan = false;
    } else {
      s->ReadInt();
      s->ReadInt();
      if (!IsShiftedMaterialVariant()) s->ReadUChar();
      if (IsCompactHeaderVariant()) {
        s->ReadUChar();
        scan = false;
      } else {
        s->ReadUChar();
        const int kind = s->ReadUChar();
        ReadEdgeList(rep, kind, s->ReadCompactInt());
        // The point lists are read only when the detail skip flag is 0; otherwise reading goes on
        // directly after the edges.
        if (GetDetailSkipFlag() == 0) {
          ReadPointList(rep, s->ReadCompactInt(), 0);
          ReadPointList(rep, s->ReadCompactInt(), 0);
          ReadPointList(rep, s->ReadCompactInt(), 8);
          if (m_release <= 11) {
            s->ReadCompactInt();
          } else {
            s->ReadUChar();
          }
          ReadPointList(rep, s->ReadCompactInt(), 8);
        }
        if (m_release >= 10) {
          if (m_release <= 11) {
            s->ReadCompactInt();
          } else {
            s->ReadUChar();
          }
          const int b = s->ReadUChar();
          if (b == 16) {
            s->Skip(8);
          } else if (b == 24) {
            s->Skip(16);
          } else if (m_release <= 11 && b == 8) {
            s->Skip(8);
          } else if (m_release <= 11 && b == 98) {
            // 98 is 'b', one of the bytes that can start a record. Going back two bytes makes the
            // byte before it the flag read below; if that is 0, the scan finds the 'b' next.
            s->Skip(-2);
          }
        }
        if (s->ReadUChar() != 0) s->ReadUChar();
      }
    }
  }
  // Attached only after the contents have been read, so a record that throws halfway is not linked
  // to the parent here.
  AttachRep(rep, parent);
  if (!scan) return 0;
  // On to the next byte that can start a record (or the stream's last byte).
  // A reference (tag 1: an instance, or the id of an instanced rep) is taken
  // only where the record ends by its size word, as the record's own bytes
  // may hold a 1 before that.
  if (s->GetOffset() >= s->GetLength()) return 1;
  while (s->GetOffset() < s->GetLength()) {
    const std::uint64_t at = s->GetOffset();
    const int b = s->ReadUChar();
    if (InScanSet(b) || (b == 1 && at == recordEnd)) break;
  }
  // Both ways out of the loop have read one byte too many, the tag or the stream's last byte, so
  // it is put back. The check before the loop ensures that at least one byte was read.
  s->Skip(-1);
  return 1;
}

// The count is not checked in advance. It is taken as unsigned, so a false or negative one runs on
// until ReadBodyEdge meets a wrong start byte or the stream ends.
void CC5Cgr::ReadEdgeList(CC5SurfacicRepInside* rep, int kind, int count) {
  const auto n = static_cast<std::uint32_t>(count);
  for (std::uint32_t i = 0; i < n; ++i) ReadBodyEdge(rep, kind);
}

void CC5Cgr::ReadPointList(CC5SurfacicRepInside* rep, int count, int trailingSkip) {
  CC5CgrStream* s = m_mainStream;
  const auto n = static_cast<std::uint32_t>(count);
  // A point takes 20 bytes: 6 skipped, 2 single bytes and three floats of 4. The trailing skip is
  // added to that.
  RequireItems(s, n, 20 + static_cast<std::uint64_t>(trailingSkip));
  for (std::uint32_t i = 0; i < n; ++i) {
    auto point = std::make_unique<CC5PointGPInside>(rep);
    ReadBodyPoint(point.get());
    rep->AppendPoint(point.release());
    if (trailingSkip > 0) s->Skip(trailingSkip);
  }
}

// Reads the faces, then the extra face attributes, polylines, edges and points. Which lists are
// present depends on release and variant, and each absent one must be left out here too, or the
// following counts are misread.
int CC5Cgr::ReadPartBodyData(CC5SurfacicRepInside* rep, std::uint32_t faceCount) {
  CC5CgrStream* s = m_mainStream;
  const std::uint64_t vertices = static_cast<std::uint64_t>(rep->GetVertexCount());
  // The compact variant picks its index width by the number of floats. 100 vertices give 300 and
  // so 2-byte indices there, but 1-byte indices in the other variants.
  const std::uint64_t compared = IsCompactHeaderVariant() ? 3 * vertices : vertices;
  // Must be set before the first face, because ReadBodyFace takes the width from the rep.
  rep->SetIndexWidth(compared > 65535 ? 3 : compared > 255 ? 2 : 1);
  const std::int32_t element = rep->GetElementId();
  for (std::uint32_t i = 0; i < faceCount; ++i) {
    int start = s->ReadUChar();
    if (start != 'P' && start != 'Q') {
      // Up to release 11 a face has to start right here. Later releases may have other bytes in
      // between, which are passed over until a 'P' or 'Q' turns up.
      if (m_release <= 11) {
        s->SetErrorText(kCgrInvalidStart);
        FailRecord(kCgrInvalidFaceStart);
      }
      while (start != 'P' && start != 'Q') start = s->ReadUChar();
    }
    auto face = std::make_unique<CC5FaceGPInside>(GetOwner());
    // ReadBodyFace gets the index width and the vertex limit from the owning rep, so the link is
    // made before the read.
    face->SetOwningRep(rep);
    ReadBodyFace(face.get(), start, element);
    rep->AppendFace(face.release());
  }
  s->ReadInt();
  s->ReadInt();
  // A non-zero flag announces 8 bytes per vertex, which are not kept.
  if (s->ReadUChar() != 0) SkipBytes(s, 8 * vertices);
  if (m_release >= 10 && !IsCompactHeaderVariant() && vertices != 0) {
    const auto extra = static_cast<std::uint32_t>(s->ReadCompactInt());
    for (std::uint32_t i = 0; i < extra; ++i) ReadExtraFaceAttributes(static_cast<int>(vertices), element);
  }
  const auto polylines = static_cast<std::uint32_t>(s->ReadCompactInt());
  for (std::uint32_t i = 0; i < polylines; ++i) SkipPolylineBlock();
  const int kind = s->ReadUChar();
  ReadEdgeList(rep, kind, s->ReadCompactInt());
  // In the short variant the record ends after the first edge list when details are skipped.
  if (IsShortEdgeListVariant() && GetDetailSkipFlag() == 1) return 1;
  ReadEdgeList(rep, kind, s->ReadCompactInt());
  if (IsCompactHeaderVariant()) {
    s->ReadUChar();
    return 1;
  }
  ReadEdgeList(rep, kind, s->ReadCompactInt());
  if (GetDetailSkipFlag() == 0) {
    // Kind 0 is passed instead of the kind read above, so these edges carry their own attribute
    // words.
    if (m_release >= 10) ReadEdgeList(rep, 0, s->ReadCompactInt());
    ReadPointList(rep, s->ReadCompactInt(), 0);
    if (m_release <= 11) {
      s->ReadCompactInt();
      s->ReadCompactInt();
    } else {
      s->ReadUChar();
      s->ReadUChar();
    }
    if (m_release == 9) s->ReadCompactInt();
    ReadPointList(rep, s->ReadCompactInt(), 0);
    ReadPointList(rep, s->ReadCompactInt(), 8);
    if (m_release == 10 || m_release == 11) s->ReadCompactInt();
  }
  if (m_release >= 10) {
    if (m_release >= 12) s->ReadUChar();
    // The byte's value decides how many bytes follow it; a value outside the ranges below skips
    // nothing.
    const int b = s->ReadUChar();
    if (b >= 79 && b <= 97) {
      s->Skip(40);
    } else if (b == 71) {
      s->Skip(32);
    } else if (b >= 67 && b <= 78) {
      s->Skip(24);
    } else if (b == 65 || b == 66) {
      s->Skip(16);
    } else if (b == 98) {
      // Puts back the 'b' that may start the next record, together with the byte before it, which
      // then serves as the flag read below.
      s->Skip(-2);
    }
  }
  if (s->ReadUChar() != 0) s->ReadUChar();
  return 1;
}

namespace {

// count indices of `width` big-endian bytes, each below `limit`, into a new
// array of width bytes per index (low byte first); null for count 0.
std::uint8_t* ReadPackedIndices(CC5CgrStream* s, std::uint64_t count, int width, std::uint64_t limit,
                                CC5Cgr* cgr, const char* error, bool* bad) {
  // The byte order is turned round on the way: with width 2, stream bytes 01 02 are the index 258
  // and are stored as 02 01.
  if (count == 0) return nullptr;
  RequireItems(s, count, static_cast<std::uint64_t>(width));
  CC5LargeArrayPtr<std::uint8_t> packed(CC5AllocateLargeArray<std::uint8_t>(count * static_cast<std::uint64_t>(width)));
  if (!packed) {
    cgr->SetStatus(-1);
    throw new CC5Exception(error);
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t v = s->ReadSizedUInt(width);
    // Reading continues after an index out of range. The caller first hands the array to the face,
    // which then holds it, and only afterwards fails on the flag. With a limit of 0 every index
    // counts as bad.
    if (v >= limit) *bad = true;
    for (int b = 0; b < width; ++b) packed[i * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(b)] =
        static_cast<std::uint8_t>(v >> (8 * b));
  }
  return packed.release();
}

}  // namespace

// Reads one face: id, bounding data, optional own vertices and normals, then triangles, strips,
// fans and attributes. The counts all come before the data, so they are kept until their part is
// reached.
int CC5Cgr::ReadBodyFace(CC5FaceGPInside* face, int start, std::int32_t elementId) {
  CC5CgrStream* s = m_mainStream;
  std::int32_t faceId = 0;
  if (IsCompactHeaderVariant()) {
    s->ReadUChar();
  } else {
    faceId = s->ReadInt();
    const short length = s->ReadShort();
    if (length > 0) s->Skip(length);
  }
  face->SetFaceId(faceId);
  face->SetFaceKind(start);
  {
    auto box = std::make_unique<CC53DBoundingGeomPrimInside>();
    float v[9];
    // Nine floats and the scalar make 40 bytes, the same block that ReadExtraFaceAttributes skips.
    for (float& f : v) f = s->ReadFloat();
    box->SetVectorA(new float[3]{v[0], v[1], v[2]});
    box->SetVectorB(new float[3]{v[3], v[4], v[5]});
    box->SetVectorC(new float[3]{v[6], v[7], v[8]});
    box->SetScalar(s->ReadFloat());
    face->SetBoundingPrimitive(box.release());
  }
  // Both counts are in floats, hence the division by 3; the triangle, strip and fan counts are
  // used as they are.
  const std::uint32_t localVertices = static_cast<std::uint32_t>(s->ReadCompactInt()) / 3;
  const std::uint32_t localNormals = static_cast<std::uint32_t>(s->ReadCompactInt()) / 3;
  const auto triangles = static_cast<std::uint32_t>(s->ReadCompactInt());
  const auto strips = static_cast<std::uint32_t>(s->ReadCompactInt());
  const auto fans = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->ReadUChar();
  if (!IsCompactHeaderVariant()) s->ReadUChar();
  if (localVertices != 0) {
    // Own vertices are stored in full, three floats of 4 bytes each, which is why mode 1 is passed
    // below.
    RequireItems(s, localVertices, 12);
    face->SetOwnVertices(static_cast<int>(localVertices), ReadVertices(1, static_cast<int>(localVertices)));
    if (s->ReadUChar() != 0) SkipBytes(s, 12 * std::uint64_t{localVertices});
    s->ReadUChar();
    if (localNormals != 0) {
      RequireItems(s, localNormals, 2);
      const int n = static_cast<int>(localNormals);
      face->SetOwnNormals(n, m_release <= 11 ? ReadNormals(n) : ReadPackedNormals(n));
    }
  }
  if (start == 'Q') {
    const float x = Unit(s->ReadShort());
    const float y = Unit(s->ReadShort());
    const float z = Unit(s->ReadShort());
    face->SetFaceNormal(new float[3]{x, y, z});
    // A 'Q' face keeps one normal for the whole face. With a count of 4, the other three are
    // skipped as 3 * 6 = 18 bytes.
    if (localNormals > 1) SkipBytes(s, 6 * (std::uint64_t{localNormals} - 1));
  } else if (localVertices == 0 && localNormals != 0) {
    // Normals of a face without own vertices are passed over at 6 bytes each.
    SkipBytes(s, 6 * std::uint64_t{localNormals});
  }
  face->SetFaceKind(start == 'Q' ? 'Q' : 'P');
  const int width = CgrRepIndexWidth(face->GetOwningRep());
  const CC5Rep* owner = face->GetOwningRep();
  // The type is tested before the cast; another kind of owner, or none, gives a vertex count of 0.
  const int repVertices = owner != nullptr && owner->GetRepType() == kCgrSurfacicRep
                              ? static_cast<const CC5SurfacicRepInside*>(owner)->GetVertexCount()
                              : 0;
  // Indices name the face's own vertices when it has some, else the body's.
  const std::uint64_t limit =
      localVertices != 0 ? std::uint64_t{localVertices} : static_cast<std::uint64_t>(repVertices > 0 ? repVertices : 0);
  bool bad = false;
  // The width comes from the rep, and ReadPackedIndices stores exactly this many bytes per index,
  // so it has to be settled before any index is read.
  if (width < 1 || width > 3) FailRecord(kCgrContainerError);
  face->SetTriangles(ReadPackedIndices(s, 3 * std::uint64_t{triangles}, width, limit, this, kTriangleError, &bad),
                     static_cast<int>(triangles));
  if (bad) FailRecord(kTriangleError);
  struct Runs {
    std::uint32_t count;
    const char* lengthError;
    const char* indexError;
    bool strips;
  };
  // Strips come before fans in the stream. Each group lists all its run lengths first and then the
  // indices of all runs in one block.
  for (const Runs& r : {Runs{strips, kStripLengthError, kStripIndexError, true},
                        Runs{fans, kFanLengthError, kFanIndexError, false}}) {
    if (r.count == 0) continue;
    RequireItems(s, r.count, static_cast<std::uint64_t>(width));
    std::unique_ptr<int[]> lengths(new (std::nothrow) int[r.count]);
    if (!lengths) FailRecord(r.lengthError);
    // Summed in 64 bits, then checked against the bytes left and against the int range, because
    // the face takes the total as an int. Lengths 4 and 5 give 9 indices.
    std::uint64_t total = 0;
    for (std::uint32_t k = 0; k < r.count; ++k) {
      const std::uint32_t l = s->ReadSizedUInt(width);
      lengths[k] = static_cast<int>(l);
      total += l;
    }
    RequireItems(s, total, static_cast<std::uint64_t>(width));
    if (total > 0x7FFFFFFF) FailRecord(r.indexError);
    std::uint8_t* indices = ReadPackedIndices(s, total, width, limit, this, r.indexError, &bad);
    if (r.strips) {
      face->SetStrips(indices, static_cast<int>(r.count), lengths.release(), static_cast<int>(total));
    } else {
      face->SetFans(indices, static_cast<int>(r.count), lengths.release(), static_cast<int>(total));
    }
    if (bad) FailRecord(r.indexError);
  }
  s->ReadUChar();
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  face->SetAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
  // With the skip flag set, the face still gets its attributes, but the lookup table does not. The
  // element id is stored in the entry beside the two words.
  if (GetDetailSkipFlag() == 0) {
    FaceAttributeEntry entry;
    entry.elementId = elementId;
    entry.attributes.SetWords(flags, rgba);
    m_repTables.faceAttributes.emplace(faceId, entry);
  }
  return 1;
}

// Reads one edge and appends its points to the rep as extra vertices. A wrong start byte fails in
// every release; there is no search for the next edge as there is for faces.
int CC5Cgr::ReadBodyEdge(CC5SurfacicRepInside* rep, int kind) {
  CC5CgrStream* s = m_mainStream;
  if (s->ReadUChar() != 'R') {
    s->SetErrorText(kCgrInvalidStart);
    FailRecord(kCgrInvalidEdgeStart);
  }
  auto edge = std::make_unique<CC5EdgeGPWASInside>(rep);
  std::int32_t edgeId = 0;
  if (IsCompactHeaderVariant()) {
    s->ReadUChar();
  } else {
    edgeId = s->ReadInt();
    const short length = s->ReadShort();
    if (length > 0) s->Skip(length);
  }
  edge->SetEdgeId(edgeId);
  const auto points = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->ReadUChar();
  RequireItems(s, points, 12);
  int base = 0;
  // Taken before the new vertices are appended. With a base of 100, three points get the indices
  // 100, 101 and 102.
  rep->GetTotalVertexCount(&base);
  // An edge without points keeps a null array, so null counts as an allocation failure only when
  // there are points.
  std::unique_ptr<int[]> indices(points != 0 ? new (std::nothrow) int[points] : nullptr);
  if (points != 0 && !indices) FailRecord(kEdgePointError);
  for (std::uint32_t i = 0; i < points; ++i) {
    float xyz[3];
    for (float& c : xyz) c = s->ReadFloat();
    rep->AppendExtraVertex(new float[3]{xyz[0], xyz[1], xyz[2]});
    indices[i] = base + static_cast<int>(i);
  }
  edge->SetPoints(static_cast<int>(points), indices.release());
  // Only kinds 0 and 2 have attribute words in the stream; reading them for another kind would eat
  // into the next edge.
  if (kind == 0 || kind == 2) {
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    edge->SetOwnAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
    if (GetDetailSkipFlag() == 0) {
      FaceAttributeEntry entry;
      entry.elementId = rep->GetElementId();
      entry.attributes.SetWords(flags, rgba);
      // Edges share the attribute table with faces and are entered under the edge id.
      m_repTables.faceAttributes.emplace(edgeId, entry);
    }
  }
  rep->AppendEdge(edge.release());
  return 1;
}

// Takes exactly 20 bytes, the size ReadPointList uses for its check. The first 6 and the byte
// after the kind are not kept.
int CC5Cgr::ReadBodyPoint(CC5PointGPInside* point) {
  CC5CgrStream* s = m_mainStream;
  s->Skip(6);
  point->SetPointKind(s->ReadUChar());
  s->ReadUChar();
  float xyz[3];
  for (float& c : xyz) c = s->ReadFloat();
  point->SetCoordinates(xyz);
  return 1;
}

// Goes through a face laid out much like the one in ReadBodyFace, but keeps only its attribute
// words. The geometry is measured and skipped, so a change to the face layout has to be made in
// both places.
int CC5Cgr::ReadExtraFaceAttributes(int vertexCount, std::int32_t elementId) {
  CC5CgrStream* s = m_mainStream;
  const int lengthWidth = vertexCount <= 255 ? 1 : vertexCount <= 65535 ? 2 : 0;
  const std::uint64_t indexWidth = vertexCount <= 255 ? 1 : vertexCount <= 65535 ? 2 : 3;
  s->Skip(4);
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  const int start = s->ReadUChar();
  if (start != 'P' && start != 'Q') {
    if (m_release <= 11) {
      // 13 bytes have been read by now, so going back 12 leaves this entry one byte long in
      // releases up to 11.
      s->Skip(-12);
      return 1;
    }
    s->SetErrorText(kCgrInvalidStart);
    FailRecord(kCgrInvalidFaceStart);
  }
  const std::int32_t faceId = s->ReadInt();
  if (GetDetailSkipFlag() == 0) {
    FaceAttributeEntry entry;
    entry.elementId = elementId;
    entry.attributes.SetWords(flags, rgba);
    m_repTables.faceAttributes.emplace(faceId, entry);
  }
  const short length = s->ReadShort();
  // A negative length would step back into what was read.
  if (static_cast<std::uint16_t>(length) != 0xFFFF) {
    // A length of -1 counts as nothing to skip; any other negative length is made to fail by a
    // record end before the current offset.
    if (length < 0) s->SetRecordEnd(s->GetOffset(), 0);
    SkipBytes(s, static_cast<std::uint64_t>(length));
  }
  s->Skip(40);
  s->ReadCompactInt();
  s->ReadCompactInt();
  const auto triangles = static_cast<std::uint32_t>(s->ReadCompactInt());
  const auto strips = static_cast<std::uint32_t>(s->ReadCompactInt());
  const auto fans = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->ReadUChar();
  if (!IsCompactHeaderVariant()) s->ReadUChar();
  // The single face normal of a 'Q' face, three shorts.
  if (start == 'Q') s->Skip(6);
  SkipBytes(s, 3 * std::uint64_t{triangles} * indexWidth);
  for (std::uint32_t runs : {strips, fans}) {
    RequireItems(s, runs, 1);
    std::uint64_t total = 0;
    for (std::uint32_t k = 0; k < runs; ++k) total += s->ReadSizedUInt(lengthWidth);
    // Run lengths count indices, so they are multiplied by the index width: lengths 4 and 5 with
    // 2-byte indices skip 18 bytes.
    SkipBytes(s, total * indexWidth);
  }
  s->ReadUChar();
  return 1;
}

// Moves past a block of polylines without keeping anything, so that the edge lists after it are
// read from the right place.
int CC5Cgr::SkipPolylineBlock() {
  CC5CgrStream* s = m_mainStream;
  const auto n = static_cast<std::uint32_t>(s->ReadCompactInt());
  s->Skip(8);
  // A polyline takes at least 8 bytes: 6 skipped, a count of at least one byte and a single byte.
  // Its points, 12 bytes each, come on top and are checked by SkipBytes.
  RequireItems(s, n, 8);
  for (std::uint32_t i = 0; i < n; ++i) {
    s->Skip(6);
    const auto m = static_cast<std::uint32_t>(s->ReadCompactInt());
    s->ReadUChar();
    SkipBytes(s, 12 * std::uint64_t{m});
  }
  return 1;
}
