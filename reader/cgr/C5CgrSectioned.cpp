// Tag-149 records of the general rep-tree parser: sectioned part bodies (a
// geometry block, then face, edge and point sections) and the second pass
// that reads their detail records from the "SurfacicReps" stream.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// Reads sectioned bodies in two passes. The first takes the geometry block and then the face, edge
// and point sections from the main stream, noting the order in which the kinds appear and an
// offset into a second stream. After the tree is built, ReadSurfacicReps loads that second stream,
// walks the tree from the root and jumps to each such body's offset to add face and edge ids and
// face bounds. The second pass depends on the noted order and on the element counts of the first,
// because the detail records do not name their kind. Counts are mostly checked against the
// remaining bytes before memory is allocated.
constexpr char kTriangleError[] = "Error while parsing CGR Container-26";
constexpr char kStripLengthError[] = "Error while parsing CGR Container-27";
constexpr char kFanLengthError[] = "Error while parsing CGR Container-28";
constexpr char kStripIndexError[] = "Error while parsing CGR Container-51";
constexpr char kFanIndexError[] = "Error while parsing CGR Container-52";

// The release part of a level number: the sectioned lengths switch on it.
int LevelRelease(std::int32_t level) { return (level / 100) % 100; }

// Bytes an index of that width takes at least (a compact takes one).
std::uint64_t MinBytes(int width) { return width >= 1 && width <= 3 ? static_cast<std::uint64_t>(width) : 1; }

// A vertex index of a sectioned edge or compact face: 3, 2 or 1 bytes by the
// body's vertex count.
std::uint32_t ReadVertexNumber(CC5CgrStream* s, int vertices) {
  // The width follows the count, not the highest index: 255 vertices use one byte, 256 already use
  // two. ReadSectionedGeometry picks the face index width by the same bounds.
  if (vertices > 65535) return s->ReadUInt24();
  // The cast keeps indices above 32767 positive: 0xFFFF is 65535, not -1.
  if (vertices > 255) return static_cast<std::uint16_t>(s->ReadBigEndianShort());
  return s->ReadUChar();
}

// count values into a new array of `stored` bytes each (low byte first); any
// value at or above limit (when checked) marks the face bad.
std::uint8_t* ReadIndexArray(CC5Cgr* cgr, CC5CgrStream* s, std::uint64_t count, int width, int stored, bool check,
                             std::uint64_t limit, const char* error, bool* bad) {
  if (count == 0) return nullptr;
  // Checked before allocating, so a damaged count cannot ask for more memory than the stream could
  // fill.
  RequireItems(s, count, MinBytes(width));
  CC5LargeArrayPtr<std::uint8_t> packed(CC5AllocateLargeArray<std::uint8_t>(count * static_cast<std::uint64_t>(stored)));
  if (!packed) {
    cgr->SetStatus(-1);
    throw new CC5Exception(error);
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t v = s->ReadSizedUInt(width);
    // Only noted, not thrown: the caller first hands the array to the face, which then owns it,
    // and fails afterwards.
    if (check && v >= limit) *bad = true;
    // With three stored bytes, 0x012345 is kept as 45 23 01. Width 0 reads compacts, which the
    // caller stores in four bytes.
    for (int b = 0; b < stored; ++b) packed[i * static_cast<std::uint64_t>(stored) + static_cast<std::uint64_t>(b)] =
        static_cast<std::uint8_t>(v >> (8 * b));
  }
  return packed.release();
}

CC5FaceGPInside* FaceAt(CC5SurfacicRepInside* rep, int i) { return static_cast<CC5FaceGPInside*>(rep->GetFace(i)); }
CC5EdgeGPInside* EdgeAt(CC5SurfacicRepInside* rep, int i) { return static_cast<CC5EdgeGPInside*>(rep->GetEdge(i)); }

// Records the kinds in order of first appearance, with 'x' for a free slot: sections e, f, e, p
// give "efp".
void NoteLetter(char order[3], char letter) {
  for (int i = 0; i < 3; ++i) {
    if (order[i] == letter) return;
    if (order[i] == 'x') {
      order[i] = letter;
      return;
    }
  }
}

}  // namespace

// Reads a whole body and attaches it only at the end, so a body that fails midway never enters the
// tree. Without the 0xFF marker it gives the byte back and returns -1, leaving the rep unattached.
int CC5Cgr::ReadSectionedSurfacicRep(CC5SurfacicRepInside* rep, CC5Rep* parent, int) {
  CC5CgrStream* s = m_mainStream;
  // Marks the body as having its detail in the second stream; ReadSurfacicRepDetail tests this.
  rep->SetPartBody(0);
  if (s->ReadUChar() != 0xFF) {
    s->Skip(-1);
    return -1;
  }
  s->ReadInt();
  s->ReadCompactInt();
  if (parent != nullptr) rep->SetParent(parent);
  ReadSurfacicRepHeader(rep);
  s->SetContext(kCgrPartBodyContext);
  char order[3] = {'x', 'x', 'x'};
  SetSectionOrder(order);
  if (s->ReadUChar() == 1) ReadSectionedGeometry(rep);
  s->ReadFloat();
  // A zero byte means no compact faces. Any other value is already the first byte of the list's
  // count, so it is given back.
  if (s->ReadUChar() != 0) {
    s->Skip(-1);
    SkipCompactFaceList(rep);
  }
  const int sections = static_cast<signed char>(s->ReadUChar());
  for (int i = 0; i < sections; ++i) {
    // The mode, which precedes the type, tells edge and point sections whether their attributes
    // are shared (1) or given per element (2). Face sections do not use it.
    const int mode = s->ReadUChar();
    const int type = static_cast<signed char>(s->ReadUChar());
    if (type == 9 || type == 10) {
      NoteLetter(m_sectionOrder, 'f');
      ReadFaceSection(rep);
    } else if (type == 0 || type == 1 || type == 2 || type == 8 || type == 11) {
      NoteLetter(m_sectionOrder, 'e');
      ReadEdgeSection(rep, type, mode);
    } else if (type >= 3 && type <= 7) {
      NoteLetter(m_sectionOrder, 'p');
      ReadPointSection(rep, type, mode);
    }
  }
  // The order and the offset are what ReadDetailRecord later needs to find and decode this body's
  // detail.
  rep->SetSectionOrder(m_sectionOrder);
  rep->SetDetailOffset(static_cast<std::uint32_t>(s->ReadCompactInt()));
  AttachRep(rep, parent);
  return 1;
}

// Reads the counts and flags, then the optional texture coordinates, the vertices and the normals,
// in stream order. The width set here is used for the indices of the body's faces, so the geometry
// must come before the sections.
void CC5Cgr::ReadSectionedGeometry(CC5SurfacicRepInside* rep) {
  CC5CgrStream* s = m_mainStream;
  const auto vertices = static_cast<std::uint32_t>(s->ReadCompactInt());
  // For example 70000 vertices give 3 bytes, 300 give 2 and 200 give 1.
  rep->SetIndexWidth(vertices > 65535 ? 3 : vertices > 255 ? 2 : 1);
  const auto normals = static_cast<std::uint32_t>(s->ReadCompactInt());
  const int texture = s->ReadUChar();
  const int eightBytes = s->ReadUChar();
  const int twentyFourBytes = s->ReadUChar();
  // Every vertex takes at least one byte of the vertex block.
  RequireItems(s, vertices, 1);
  // The counts are passed on as int, so larger values are refused before the casts.
  if (vertices > 0x7FFFFFFF || normals > 0x7FFFFFFF) cgrread::Overflow(s);
  int mode = 0;
  // With texture coordinates this first byte is their mode, and a second one for the vertices
  // follows them. Without them it is the vertex mode itself.
  if (vertices != 0) mode = s->ReadUChar();
  if (texture == 1) {
    if (vertices != 0 && mode >= 1 && mode <= 3) {
      // A mode of 1 to 3 is taken as that many floats per vertex: 100 vertices in mode 2 need 800
      // bytes.
      RequireItems(s, vertices, 4 * static_cast<std::uint64_t>(mode));
      // The coordinates come before the vertices; their count is the vertex count.
      float* zeros = CC5AllocateLargeArray<float>(3 * std::uint64_t{vertices});
      if (zeros == nullptr) FailRecord(kCgrContainerError);
      std::fill_n(zeros, 3 * std::uint64_t{vertices}, 0.0f);
      rep->SetVertices(static_cast<int>(vertices), zeros);
    }
    ReadTextureCoordinates(rep, mode);
    mode = s->ReadUChar();
  }
  if (vertices != 0) rep->SetVertices(static_cast<int>(vertices), ReadVertices(mode, static_cast<int>(vertices)));
  if (normals != 0) rep->SetNormals(static_cast<int>(normals), ReadSectionNormals(static_cast<int>(normals)));
  // Extra data of 24 and 8 bytes per vertex is passed over, not kept.
  if (twentyFourBytes == 1) SkipForward(s, 24 * std::uint64_t{vertices});
  if (eightBytes == 1) SkipForward(s, 8 * std::uint64_t{vertices});
}

// Decodes the compact faces only to get past them. Just their count is kept, because the detail
// stream has an entry for each that must be skipped too.
void CC5Cgr::SkipCompactFaceList(CC5SurfacicRepInside* rep) {
  CC5CgrStream* s = m_mainStream;
  const auto count = static_cast<std::uint32_t>(s->ReadCompactInt());
  rep->SetCompactFaceCount(count);
  // The least an entry takes: one flag byte, one byte of face data and the 12 bytes after it.
  RequireItems(s, count, 14);
  const int vertices = rep->GetVertexCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t entryVertices = static_cast<std::uint32_t>(vertices);
    if (s->ReadUChar() != 1) {
      // A flag of 1 means the face uses the body's vertex count. Otherwise it has its own, written
      // in the body's index width above 255 vertices and as a compact below that.
      entryVertices = vertices > 255 ? ReadVertexNumber(s, vertices) : static_cast<std::uint32_t>(s->ReadCompactInt());
    }
    // These are codes 0, 1 and 2 for one, two and three bytes, unlike the byte widths
    // ReadSectionFace takes.
    const std::uint8_t width = entryVertices <= 255 ? 0 : entryVertices <= 65535 ? 1 : 2;
    CC5CgrFaceInside face;
    ReadFaceData(&face, width);
    s->Skip(4);
    s->ReadInt();
    s->Skip(4);
  }
}

// Reads the counts chosen by the flag byte, then strip lengths, fan lengths, and the triangle,
// strip and fan indices. The face must already have its owning rep, because that decides whether
// indices are checked against the vertex count.
int CC5Cgr::ReadSectionFace(CC5FaceGPInside* face, int width) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrFaceDataContext);
  const int g = s->ReadUChar();
  std::uint32_t triangles = 0, strips = 0, fans = 0;
  face->SetFaceKind('P');
  // Bit 64 opens the rest: 67 (64 + 2 + 1) reads triangle and strip counts but no fans, while 3
  // alone reads no counts and leaves the face empty.
  if ((g & 64) != 0) {
    if ((g & 1) != 0) triangles = static_cast<std::uint32_t>(s->ReadCompactInt());
    if ((g & 2) != 0) strips = static_cast<std::uint32_t>(s->ReadCompactInt());
    if ((g & 4) != 0) fans = static_cast<std::uint32_t>(s->ReadCompactInt());
    s->ReadCompactInt();
    if ((g & 8) != 0) {
      float n[3];
      for (float& c : n) c = s->ReadFloat();
      face->SetFaceNormal(new float[3]{n[0], n[1], n[2]});
      face->SetFaceKind('Q');
    }
  }
  // A custom rep's faces keep 4-byte indices read as compacts.
  const int stored = width >= 1 && width <= 3 ? width : 4;
  // Width 0 makes ReadSizedUInt read a compact.
  const int readWidth = stored == 4 ? 0 : width;
  // Level 51905 has release part 19, so its lengths are compacts; 51805 has 18 and uses the index
  // width.
  const int lengthWidth = LevelRelease(m_level) < 19 ? readWidth : 0;
  const CC5Rep* owner = face->GetOwningRep();
  // Indices of a body's faces name its vertices; a custom face's own vertices
  // come after this record, so its indices are not checked here.
  const bool check = owner != nullptr && owner->GetRepType() == kCgrSurfacicRep;
  // Stays 0 for a body without vertices, so any index on such a face is an error.
  std::uint64_t limit = 0;
  if (check) {
    const int v = static_cast<const CC5SurfacicRepInside*>(owner)->GetVertexCount();
    limit = v > 0 ? static_cast<std::uint64_t>(v) : 0;
  }
  // The number of lengths is checked against the stream before the two arrays are allocated.
  RequireItems(s, std::uint64_t{strips} + fans, MinBytes(lengthWidth));
  std::unique_ptr<int[]> stripLengths(strips != 0 ? new (std::nothrow) int[strips] : nullptr);
  if (strips != 0 && !stripLengths) FailRecord(kStripLengthError);
  std::unique_ptr<int[]> fanLengths(fans != 0 ? new (std::nothrow) int[fans] : nullptr);
  if (fans != 0 && !fanLengths) FailRecord(kFanLengthError);
  // Summed in 64 bits so that many large lengths cannot wrap round; the totals must fit an int for
  // the calls below.
  std::uint64_t stripTotal = 0, fanTotal = 0;
  for (std::uint32_t k = 0; k < strips; ++k) {
    const std::uint32_t l = s->ReadSizedUInt(lengthWidth);
    stripLengths[k] = static_cast<int>(l);
    stripTotal += l;
  }
  for (std::uint32_t k = 0; k < fans; ++k) {
    const std::uint32_t l = s->ReadSizedUInt(lengthWidth);
    fanLengths[k] = static_cast<int>(l);
    fanTotal += l;
  }
  if (stripTotal > 0x7FFFFFFF) FailRecord(kStripIndexError);
  if (fanTotal > 0x7FFFFFFF) FailRecord(kFanIndexError);
  // Ten triangles, strips of 5 and 7 and a fan of 6 make 30 + 12 + 6 = 48 indices, so at least 96
  // bytes at width 2.
  RequireItems(s, 3 * std::uint64_t{triangles} + stripTotal + fanTotal, MinBytes(readWidth));
  bool bad = false;
  std::uint8_t* t = ReadIndexArray(this, s, 3 * std::uint64_t{triangles}, readWidth, stored, check, limit, kTriangleError, &bad);
  // The face takes the array before the check, so it is freed with the face when FailRecord
  // throws. Strips and fans follow the same order.
  face->SetTriangles(t, static_cast<int>(triangles));
  if (bad) FailRecord(kTriangleError);
  std::uint8_t* si = ReadIndexArray(this, s, stripTotal, readWidth, stored, check, limit, kStripIndexError, &bad);
  face->SetStrips(si, static_cast<int>(strips), stripLengths.release(), static_cast<int>(stripTotal));
  if (bad) FailRecord(kStripIndexError);
  std::uint8_t* fi = ReadIndexArray(this, s, fanTotal, readWidth, stored, check, limit, kFanIndexError, &bad);
  face->SetFans(fi, static_cast<int>(fans), fanLengths.release(), static_cast<int>(fanTotal));
  if (bad) FailRecord(kFanIndexError);
  return 1;
}

void CC5Cgr::ReadFaceSection(CC5SurfacicRepInside* rep) {
  CC5CgrStream* s = m_mainStream;
  const auto count = static_cast<std::uint32_t>(s->ReadCompactInt());
  // At least ten bytes a face: a lead byte, the face's flag byte and the eight bytes of attribute
  // words after the list.
  RequireItems(s, count, 10);
  // A body may have several face sections; the new faces start here, after those of earlier ones.
  const int first = rep->GetFaceCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    s->ReadUChar();
    auto face = std::make_unique<CC5FaceGPInside>(GetOwner());
    // Needed before ReadSectionFace, which gets the index limit from the owner.
    face->SetOwningRep(rep);
    ReadSectionFace(face.get(), rep->GetIndexWidth());
    rep->AppendFace(face.release());
  }
  // The section's attribute words go to its own faces.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    FaceAt(rep, first + static_cast<int>(i))->SetAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
  }
}

// Adds one edge of the class the mode asks for: 1 for a shared attribute set, 2 for one of its
// own. Storage 2 lists indices of body vertices, storage 3 carries its own coordinates, and other
// values give an edge without points.
int CC5Cgr::ReadSectionEdge(CC5SurfacicRepInside* rep, int edgeType, int mode) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrEdgeDataContext);
  std::unique_ptr<CC5EdgeGPInside> edge;
  if (mode == 1) {
    edge = std::make_unique<CC5EdgeGPInside>(rep);
  } else if (mode == 2) {
    edge = std::make_unique<CC5EdgeGPWASInside>(rep);
  } else {
    FailRecord(kCgrInvalidEdgeFlag);
  }
  edge->SetEdgeType(static_cast<std::uint8_t>(edgeType));
  const int storage = s->ReadUChar();
  if (storage == 2 || storage == 3) {
    const auto points = static_cast<std::uint32_t>(s->ReadCompactInt());
    const int vertices = rep->GetVertexCount();
    if (storage == 3) s->ReadUChar();
    // Storage 3 needs three floats a point, storage 2 one index in the body's width.
    RequireItems(s, points, storage == 3 ? 12 : (vertices > 65535 ? 3 : vertices > 255 ? 2 : 1));
    std::unique_ptr<int[]> indices(points != 0 ? new (std::nothrow) int[points] : nullptr);
    if (points != 0 && !indices) FailRecord(storage == 2 ? kStripIndexError : kFanIndexError);
    if (storage == 2) {
      for (std::uint32_t i = 0; i < points; ++i) {
        const std::uint32_t v = ReadVertexNumber(s, vertices);
        // An edge point must name one of the body's vertices.
        if (v >= static_cast<std::uint32_t>(vertices > 0 ? vertices : 0)) FailRecord(kCgrContainerError);
        indices[i] = static_cast<int>(v);
      }
    } else {
      int base = 0;
      // Taken before the loop adds vertices: if the total is 120, three new points get the indices
      // 120, 121 and 122.
      rep->GetTotalVertexCount(&base);
      for (std::uint32_t i = 0; i < points; ++i) {
        float xyz[3];
        for (float& c : xyz) c = s->ReadFloat();
        rep->AppendExtraVertex(new float[3]{xyz[0], xyz[1], xyz[2]});
        indices[i] = base + static_cast<int>(i);
      }
    }
    edge->SetPointMode(1);
    edge->SetPoints(static_cast<int>(points), indices.release());
  }
  // The edge joins the rep only when complete; until then an exception deletes it.
  rep->AppendEdge(edge.release());
  return 1;
}

// Reads the edges first and then their attribute words, which the stream keeps after the whole
// list.
void CC5Cgr::ReadEdgeSection(CC5SurfacicRepInside* rep, int edgeType, int mode) {
  CC5CgrStream* s = m_mainStream;
  const auto count = static_cast<std::uint32_t>(s->ReadCompactInt());
  RequireItems(s, count, 1);
  const int first = rep->GetEdgeCount();
  for (std::uint32_t i = 0; i < count; ++i) ReadSectionEdge(rep, edgeType, mode);
  // One pair of words serves the whole section, and it is read even if the section has no edges.
  if (mode == 1) {
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    auto* set = new CC5GraphicAttributeSet(flags, rgba);
    const int index = rep->AddAttributeSet(&set);  // the list owns it, or deleted as a duplicate
    for (std::uint32_t i = 0; i < count; ++i)
      EdgeAt(rep, first + static_cast<int>(i))->SetAttributeIndex(static_cast<std::uint8_t>(index));
  } else if (mode == 2) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t flags = s->ReadUInt();
      const std::uint32_t rgba = s->ReadUInt();
      // The cast holds because ReadSectionEdge makes this class for mode 2, and only this
      // section's edges are visited.
      static_cast<CC5EdgeGPWASInside*>(EdgeAt(rep, first + static_cast<int>(i)))
          ->SetOwnAttributeSet(new CC5GraphicAttributeSet(flags, rgba));
    }
  }
}

int CC5Cgr::ReadSectionPoint(CC5SurfacicRepInside* rep, int mode) {
  CC5CgrStream* s = m_mainStream;
  s->SetContext(kCgrPointDataContext);
  std::unique_ptr<CC5PointGPInside> point;
  if (mode == 1) {
    point = std::make_unique<CC5PointGPInside>(rep);
  } else if (mode == 2) {
    point = std::make_unique<CC5PointGPWASInside>(rep);
  } else {
    FailRecord(kCgrInvalidPointFlag);
  }
  s->ReadUChar();
  point->SetPointKind(s->ReadUChar());
  s->ReadUChar();
  float xyz[3];
  for (float& c : xyz) c = s->ReadFloat();
  point->SetCoordinates(xyz);
  rep->AppendPoint(point.release());
  return 1;
}

void CC5Cgr::ReadPointSection(CC5SurfacicRepInside* rep, int type, int mode) {
  CC5CgrStream* s = m_mainStream;
  const auto count = static_cast<std::uint32_t>(s->ReadCompactInt());
  // Fifteen bytes a point: three single bytes and three floats.
  RequireItems(s, count, 15);
  const int first = rep->GetPointCount();
  for (std::uint32_t i = 0; i < count; ++i) ReadSectionPoint(rep, mode);
  bool wordsRead = false;
  if (mode == 1) {
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    auto* set = new CC5GraphicAttributeSet(flags, rgba);
    const int index = rep->AddAttributeSet(&set);  // the list owns it, or deleted as a duplicate
    for (std::uint32_t i = 0; i < count; ++i)
      static_cast<CC5PointGPInside*>(rep->GetPoint(first + static_cast<int>(i)))
          ->SetAttributeIndex(static_cast<std::uint8_t>(index));
    wordsRead = true;
  } else if (mode == 2) {
    for (std::uint32_t i = 0; i < count; ++i) {
      // The flags word is read only to reach the colour, which is all that these points keep.
      s->ReadUInt();
      const std::uint32_t rgba = s->ReadUInt();
      static_cast<CC5PointGPWASInside*>(rep->GetPoint(first + static_cast<int>(i)))->SetColorWord(rgba);
    }
    // An empty section in mode 2 has read no words, so there is nothing to step back to.
    wordsRead = count != 0;
  }
  // Type 7 enters the last words of the section once more (only words this
  // section read: stepping back further would re-read other data).
  if (type == 7 && GetDetailSkipFlag() == 0 && wordsRead) {
    // Returns to the last pair of words: the shared one in mode 1, the last point's in mode 2. It
    // is entered under the body's element id in place of a face id, unless that key is already
    // taken.
    s->Skip(-8);
    FaceAttributeEntry entry;
    entry.elementId = rep->GetElementId();
    const std::uint32_t flags = s->ReadUInt();
    const std::uint32_t rgba = s->ReadUInt();
    entry.attributes.SetWords(flags, rgba);
    m_repTables.faceAttributes.emplace(rep->GetElementId(), entry);
  }
}

// Finds the sectioned bodies below rep and reads the detail of each. A null rep, as when no tree
// was built, is accepted and does nothing.
int CC5Cgr::ReadSurfacicRepDetail(CC5Rep* rep, CC5CgrStream* stream) {
  if (rep == nullptr || stream == nullptr) return 1;
  // Depth-first over the bags, with an explicit stack (the tree is at most
  // the parser's depth, but the walk does not rely on it).
  std::vector<CC5Rep*> pending{rep};
  while (!pending.empty()) {
    CC5Rep* at = pending.back();
    pending.pop_back();
    if (at->GetRepType() == kCgrCollectionRep) {
      auto* bag = static_cast<CC5RepCollectionInside*>(at);
      // Pushed from last to first, so the children are taken off the stack in their own order.
      for (int i = bag->GetChildCount() - 1; i >= 0; --i) {
        CC5Rep* child = nullptr;
        if (bag->GetChild(&i, &child) == 1 && child != nullptr) pending.push_back(child);
      }
    } else if (at->GetRepType() == kCgrSurfacicRep) {
      auto* body = static_cast<CC5SurfacicRepInside*>(at);
      // Part bodies (tag 103) carry their detail in the main stream.
      if (body->IsPartBody() == 0) ReadDetailRecord(body, stream);
    }
  }
  return 1;
}

// Reads one body's detail at its own offset, so bodies do not depend on the order in which they
// are visited. The element counts come from the rep, which must therefore be complete.
void CC5Cgr::ReadDetailRecord(CC5SurfacicRepInside* rep, CC5CgrStream* t) {
  if (rep->GetDetailOffset() > t->GetLength()) cgrread::Overflow(t);
  t->SetOffset(rep->GetDetailOffset());
  t->ReadCompactInt();
  SkipForward(t, 8);
  // Read up front but used only after the faces, where these entries lie.
  const auto polylines = static_cast<std::uint32_t>(t->ReadCompactInt());
  const char* order = rep->GetSectionOrder();
  const bool keep = GetDetailSkipFlag() == 0;
  const std::int32_t element = rep->GetElementId();
  auto enter = [&](std::int32_t id, CC5GraphicAttributeSet* set) {
    // When entries are not kept, the callers still read the data and set the ids; only the table
    // stays unchanged.
    if (!keep) return;
    FaceAttributeEntry entry;
    entry.elementId = element;
    if (set != nullptr) entry.attributes.SetWords(set->GetFlags(), set->GetColorWord());
    // The first entry for an id wins, including one made from the main stream.
    m_repTables.faceAttributes.emplace(id, entry);
  };
  for (int letter = 0; letter < 3; ++letter) {
    // The noted letters replace any marker in the stream; a slot still holding 'x' matches no
    // branch and reads nothing.
    if (order[letter] == 'f') {
      const int faces = rep->GetFaceCount();
      // The id and ten floats take 44 of these bytes; the rest covers the short length field. The
      // byte that depends on the level is not counted.
      RequireItems(t, static_cast<std::uint64_t>(faces), 46);
      for (int i = 0; i < faces; ++i) {
        CC5FaceGPInside* face = FaceAt(rep, i);
        const std::int32_t id = t->ReadInt();
        face->SetFaceId(id);
        CC5GraphicAttributeSet* set = nullptr;
        face->GetAttributeSet(&set);
        enter(id, set);
        SkipShortLength(t);
        float v[10];
        for (float& f : v) f = t->ReadFloat();
        auto box = std::make_unique<CC53DBoundingGeomPrimInside>();
        box->SetVectorA(new float[3]{v[0], v[1], v[2]});
        box->SetVectorB(new float[3]{v[3], v[4], v[5]});
        box->SetVectorC(new float[3]{v[6], v[7], v[8]});
        box->SetScalar(v[9]);
        face->SetBoundingPrimitive(box.release());
        // The tens digit of the level decides: 51925 has 2 and no extra byte, 51905 has 0 and one.
        if ((m_level / 10) % 10 != 2) t->ReadUChar();
      }
      const std::uint32_t compact = rep->GetCompactFaceCount();
      // The compact faces of the first pass were not kept, so their entries are only stepped over.
      RequireItems(t, compact, 47);
      for (std::uint32_t i = 0; i < compact; ++i) {
        t->ReadInt();
        SkipShortLength(t);
        SkipForward(t, 41);
      }
      RequireItems(t, polylines, m_release < 17 ? 9 : 10);
      for (std::uint32_t i = 0; i < polylines; ++i) {
        if (m_release < 17) {
          const int c = t->ReadUChar();
          // A count byte of 3 skips 3 * 6 + 8 = 26 bytes.
          SkipForward(t, 6 * std::uint64_t(c) + 8);
        } else {
          const auto n = static_cast<std::uint32_t>(t->ReadCompactInt());
          SkipForward(t, 8);
          // Each item takes at least six bytes, a one-byte compact and one more byte.
          RequireItems(t, n, 8);
          for (std::uint32_t k = 0; k < n; ++k) {
            SkipForward(t, 6);
            const auto m = static_cast<std::uint32_t>(t->ReadCompactInt());
            t->ReadUChar();
            SkipForward(t, 12 * std::uint64_t{m});
          }
        }
      }
    } else if (order[letter] == 'e') {
      const int edges = rep->GetEdgeCount();
      RequireItems(t, static_cast<std::uint64_t>(edges), 5);
      for (int i = 0; i < edges; ++i) {
        CC5EdgeGPInside* edge = EdgeAt(rep, i);
        // These edges have a different, shorter layout; the integer read here is not set as an
        // edge id or entered in the table.
        if (edge->GetEdgeByte() == 11) {
          t->ReadInt();
          SkipShortLength(t);
          t->ReadCompactInt();
          t->ReadCompactInt();
          continue;
        }
        const int q = t->ReadUChar();
        const std::int32_t id = t->ReadInt();
        edge->SetEdgeId(id);
        CC5GraphicAttributeSet* set = nullptr;
        edge->GetAttributeSet(&set);
        enter(id, set);
        SkipShortLength(t);
        // Only a lead byte of 96 has more data after the length field, in one of two layouts
        // chosen by the edge byte.
        if (q == 96) {
          if (edge->GetEdgeByte() == 0) {
            t->ReadCompactInt();
            SkipForward(t, 5);
          } else {
            t->ReadCompactInt();
            t->ReadCompactInt();
          }
        }
      }
    } else if (order[letter] == 'p') {
      const int points = rep->GetPointCount();
      // Point detail has a fixed size and is not kept.
      SkipForward(t, 7 * static_cast<std::uint64_t>(points));
    }
  }
}

// Runs the second pass, so the tree must have been parsed before. Returns false if the block is
// missing or empty; damaged detail raises an exception instead.
bool CC5Cgr::ReadSurfacicReps() {
  const int index = FindBlockByName(kCgrSurfacicRepsBlock);
  if (index < 0) return false;
  unsigned char* block = nullptr;
  // The result is one more than the size: 101 means 100 bytes, and 1 an empty block.
  const int sizePlusOne = ReadBlock(index, &block);
  if (block == nullptr || sizePlusOne < 2) {
    std::free(block);
    return false;
  }
  // Frees the block on exceptions too. Declared before the stream, it is destroyed after it, so
  // the stream never outlives its bytes.
  struct Free {
    unsigned char* p;
    ~Free() { std::free(p); }
  } release{block};
  CC5CgrStream stream(block, static_cast<std::uint32_t>(sizePlusOne - 1), m_byteOrder, m_release, false, false, m_owner);
  ReadSurfacicRepDetail(m_rootRep, &stream);
  return true;
}
