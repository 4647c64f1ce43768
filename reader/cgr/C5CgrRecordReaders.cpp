// Small fixed-layout records of CGR streams: bounding spheres, the bounding
// primitives of curved-pipe segments, the surfacic-rep header of release-7
// bodies, and the compact face data of sectioned bodies.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

// Decodes small records from the main stream field by field into objects the caller passes in.
// ReadRelease7SurfacicRep builds a rep, has ReadBoundingSphere fill its sphere and hands the rep
// to the body. ReadFaceData works in three stages: element counts, then strip and fan lengths,
// then the indices those lengths add up to. Fields are told apart by position, so the reads must
// keep their order, including those whose result is dropped. New objects stay in a unique_ptr
// until handed over, because a failing read throws.
constexpr char kRelease7RepName[] = "CATSurfacicRep";

// Three 4-byte words as the three floats they hold.
float* ReadVectorWords(CC5CgrStream* s) {
  // The words come in a block released with std::free, while the result is made with new[] because
  // the SetVector methods take over such arrays. memcpy keeps the bit pattern; converting int to
  // float would change it.
  int* words = s->ReadIntArray(3);
  auto* v = new float[3];
  std::memcpy(v, words, 3 * sizeof(float));
  std::free(words);
  return v;
}

}  // namespace

void CC5Cgr::ReadBoundingSphere(CC5CgrBoundingSphereInside** sphere) {
  CC5CgrStream* s = m_mainStream;
  // Tested before the first read, so a null sphere leaves the stream position unchanged and the
  // record's five floats unread.
  if (sphere == nullptr || *sphere == nullptr) return;
  (*sphere)->SetRadius(s->ReadFloat());
  (*sphere)->SetSecondScalar(s->ReadFloat());
  std::unique_ptr<float[]> centre(new float[3]);
  for (int i = 0; i < 3; ++i) centre[i] = s->ReadFloat();
  float* c = centre.release();
  (*sphere)->SetCenter(&c);
}

void CC5Cgr::ReadBoundingGeomPrim(CC53DCurvedPipeGeomPrimInside** segment) {
  CC5CgrStream* s = m_mainStream;
  if (segment == nullptr || *segment == nullptr) return;
  auto primitive = std::make_unique<CC53DBoundingGeomPrimInside>();
  primitive->SetVectorA(ReadVectorWords(s));
  primitive->SetVectorB(ReadVectorWords(s));
  primitive->SetVectorC(ReadVectorWords(s));
  primitive->SetScalar(s->ReadFloat());
  (*segment)->SetBoundingPrimitive(primitive.release());
}

int CC5Cgr::ReadRelease7SurfacicRep(CC5CgrBodyInside* body) {
  CC5CgrStream* s = m_mainStream;
  const std::int32_t length = s->ReadInt();
  char* name = s->ReadFixedString(length);
  // The length is compared first, so memcmp looks at 14 characters only when the name has that
  // many.
  const bool matches = name != nullptr && length == static_cast<std::int32_t>(sizeof kRelease7RepName - 1) &&
                       std::memcmp(name, kRelease7RepName, sizeof kRelease7RepName - 1) == 0;
  std::free(name);
  if (!matches) return -1;
  for (int i = 0; i < 4; ++i) s->ReadUChar();
  s->ReadInt();
  auto rep = std::make_unique<CC5CgrRepInside>();
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  rep->SetAttributeWords(CC5GraphicAttributeSet(flags, rgba));
  auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
  s->SkipFloats(3);
  CC5CgrBoundingSphereInside* sp = sphere.get();
  ReadBoundingSphere(&sp);
  rep->SetBoundingSphere(sphere.release());
  // With a null body the record is still consumed, and the unique_ptr deletes the rep.
  if (body != nullptr) body->SetCgrRep(rep.release());
  return 0;
}

namespace {

// One strip or fan length in the width the index code and the release give.
bool ReadRunLength(CC5CgrStream* s, std::uint8_t width, int release, std::uint32_t* value) {
  switch (width) {
    case 0: *value = s->ReadUChar(); return true;
    // Going through 16 unsigned bits keeps lengths above 32767 positive: bytes FF FE give 65534,
    // not -2.
    case 1:
      *value = release < 19 ? static_cast<std::uint16_t>(s->ReadBigEndianShort())
                            : static_cast<std::uint32_t>(s->ReadCompactInt());
      return true;
    case 2:
      *value = release < 19 ? s->ReadUInt24() : static_cast<std::uint32_t>(s->ReadCompactInt());
      return true;
    // Nothing is read and *value keeps its old content, so callers must stop on false.
    default: return false;
  }
}

bool ReadFaceIndex(CC5CgrStream* s, std::uint8_t width, std::uint32_t* value) {
  switch (width) {
    case 0: *value = s->ReadUChar(); return true;
    case 1: *value = static_cast<std::uint16_t>(s->ReadBigEndianShort()); return true;
    case 2: *value = s->ReadUInt24(); return true;
    default: return false;
  }
}

// Each index takes at least one byte, so the bytes left cap the reservation: a count of 3000000
// with 500 bytes left reserves 500. The read loop still runs to the full count and fails at the
// end of the stream.
std::size_t Reservable(const CC5CgrStream* s, std::int64_t count) {
  const std::uint64_t left = s->GetOffset() <= s->GetLength() ? s->GetLength() - s->GetOffset() : 0;
  return count <= 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), left));
}

}  // namespace

int CC5Cgr::ReadFaceData(CC5CgrFaceInside* face, std::uint8_t width) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrFaceDataContext);
  const int tag = s->ReadUChar();
  if (tag >= 64 && tag <= 79) {
    // The low four bits tell which fields follow. Tag 75 gives 11 = 8 + 2 + 1: a normal, a strip
    // count and a triangle count, but no fan count.
    const int bits = tag - 64;
    if ((bits & 8) != 0) face->SetNormalFlag(1);
    if ((bits & 1) != 0) face->SetTriangleCount(s->ReadCompactInt());
    if ((bits & 2) != 0) face->SetStripCount(s->ReadCompactInt());
    if ((bits & 4) != 0) face->SetFanCount(s->ReadCompactInt());
    s->ReadCompactInt();
    if ((bits & 8) != 0) {
      float n[3];
      for (float& c : n) c = s->ReadFloat();
      face->SetFaceNormal(n);
      face->SetNormalPresent();
    }
  }
  // Totals as signed 32-bit values: 0 or negative reads nothing.
  std::int32_t stripTotal = 0;
  // The sums below are made in unsigned arithmetic because signed overflow would be undefined.
  std::int32_t fanTotal = 0;
  std::uint32_t v = 0;
  for (int i = 0; i < face->GetStripCount(); ++i) {
    if (!ReadRunLength(s, width, m_release, &v)) break;
    face->AppendStripLength(v);
    stripTotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(stripTotal) + face->LastStripLength());
  }
  for (int i = 0; i < face->GetFanCount(); ++i) {
    if (!ReadRunLength(s, width, m_release, &v)) break;
    face->AppendFanLength(v);
    fanTotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(fanTotal) + face->LastFanLength());
  }
  if (width <= 2) {
    // Widened before multiplying, since three times a count above 715827882 no longer fits in 32
    // bits.
    const std::int64_t triangleValues = 3 * static_cast<std::int64_t>(face->GetTriangleCount());
    face->ReserveTriangleIndices(Reservable(s, triangleValues));
    for (std::int64_t i = 0; i < triangleValues; ++i) {
      ReadFaceIndex(s, width, &v);
      face->AppendTriangleIndex(v);
    }
    // Strip indices follow one another without separators: lengths 4 and 5 mean nine indices here,
    // and the stored lengths are needed to split them again.
    face->ReserveStripIndices(Reservable(s, stripTotal));
    for (std::int32_t i = 0; i < stripTotal; ++i) {
      ReadFaceIndex(s, width, &v);
      face->AppendStripIndex(v);
    }
    face->ReserveFanIndices(Reservable(s, fanTotal));
    for (std::int32_t i = 0; i < fanTotal; ++i) {
      ReadFaceIndex(s, width, &v);
      face->AppendFanIndex(v);
    }
  }
  return 1;
}
