// The annotation scene-graph reader of a CGR document: one tree of 3D bags,
// 2D bags, 2D custom reps and 2D-to-3D reps per annotation or view, with the
// graphic primitives at its leaves, references resolved into deep copies and
// every rep given its accumulated placement.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrAnnot.h"
#include "reader/cgr/annotations/C5CgrAnnotReps.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"

namespace {

// "Error while parsing CGR Container-N": the failures of the annotation reader.
[[noreturn]] void Fail(int number) {
  static const char* const kTexts[] = {
      "Error while parsing CGR Container-1",  "Error while parsing CGR Container-2",
      "Error while parsing CGR Container-3",  "Error while parsing CGR Container-4",
      "Error while parsing CGR Container-5",  "Error while parsing CGR Container-6",
      "Error while parsing CGR Container-7",  "Error while parsing CGR Container-8",
      "Error while parsing CGR Container-9",  "Error while parsing CGR Container-10",
      "Error while parsing CGR Container-11"};
  // Numbers count from 1, so only 1 to 11 are valid: 1 to 4 stand for reading a rep, 5 to 9 for
  // copying one, 10 and 11 for the points of polylines and polygons. The exception is thrown as a
  // pointer, so handlers must catch a pointer.
  throw new CC5Exception(kTexts[number - 1]);
}

// The status goes on the stream before the throw, so it can still be read there after the
// exception has unwound the parse.
[[noreturn]] void Overflow(CC5CgrStream* stream) {
  stream->SetErrorText(kCgrOverflowStatus);
  throw new CC5Exception(kCgrOverflowMessage);
}

std::uint64_t BytesLeft(const CC5CgrStream* stream) {
  // An offset past the end counts as 0 bytes left; the unsigned subtraction would otherwise wrap
  // to a huge number and let every size check pass.
  return stream->GetOffset() <= stream->GetLength() ? std::uint64_t{stream->GetLength()} - stream->GetOffset() : 0;
}

// Skips n bytes that must lie in the data (n from the file may be anything).
void SkipChecked(CC5CgrStream* stream, std::int64_t n) {
  if (n < 0 || static_cast<std::uint64_t>(n) > BytesLeft(stream)) Overflow(stream);
  stream->SetOffset(stream->GetOffset() + static_cast<std::uint32_t>(n));
}

// Flags come first in the stream, then the colour. The two locals fix that order, since C++ leaves
// the evaluation order of constructor arguments written in parentheses open.
CC5GraphicAttributeSet ReadAttributes(CC5CgrStream* stream) {
  const std::uint32_t flags = stream->ReadUInt();
  const std::uint32_t rgba = stream->ReadUInt();
  return CC5GraphicAttributeSet(flags, rgba);
}

CC5CGR3DBoundingSphereInside* ReadSphere(CC5CgrStream* stream) {
  const float a = stream->ReadFloat();
  const float b = stream->ReadFloat();
  float c[3];
  for (float& v : c) v = stream->ReadFloat();
  // The floats are read before this allocation, so the stream stands after the sphere even when
  // malloc fails and the centre is null.
  auto* centre = static_cast<float*>(std::malloc(3 * sizeof(float)));
  if (centre != nullptr) std::memcpy(centre, c, sizeof c);
  return new CC5CGR3DBoundingSphereInside(a, b, centre);
}

CC5CGR2DBoundingBoxInside* ReadBox(CC5CgrStream* stream) {
  float v[5];
  for (float& x : v) x = stream->ReadFloat();
  return new CC5CGR2DBoundingBoxInside(v);
}

// A count of items that take at least one byte each: above the bytes left (or
// negative) it cannot be genuine, and no array is made for it.
bool CountFits(const CC5CgrStream* stream, int n) { return n >= 0 && static_cast<std::uint64_t>(n) <= BytesLeft(stream) + 1; }

bool IsPlainFont(const char* font) {
  static const char* const kSymbolFonts[] = {"SYM1.font", "SYM2.font", "SYM3.font", "SYM4.font", "SSS1.font",
                                             "SSS2.font", "SSS3.font", "SSS4.font", "SYM2_Italic.font"};
  // A null name counts as plain, so such a text record is read with the longer tail that
  // ReadGraphicPrimitives skips for plain fonts.
  if (font == nullptr) return true;
  for (const char* name : kSymbolFonts)
    if (std::strcmp(font, name) == 0) return false;
  return true;
}

// 2n floats from the stream in a new array (malloc); null for n = 0.
float* ReadPoints(CC5CgrStream* stream, int n, int failure) {
  if (n < 0) Fail(failure);
  if (n == 0) return nullptr;
  // Checked in 64 bits before allocating: n = 3 needs 24 bytes. A count that passes is small
  // enough that 2 * n in the loop below cannot overflow an int.
  if (std::uint64_t{8} * static_cast<std::uint64_t>(n) > BytesLeft(stream)) Overflow(stream);
  auto* points = static_cast<float*>(std::malloc(std::size_t{2} * static_cast<std::size_t>(n) * sizeof(float)));
  if (points == nullptr) Fail(failure);
  for (int i = 0; i < 2 * n; ++i) points[i] = stream->ReadFloat();
  return points;
}

// Counts the depth of the record being read or copied, and its node.
class Nesting {
public:
  Nesting(CC5CgrAnnotState* state, CC5CgrStream* stream) : m_state(state) {
    // Depth is given back when the record ends, but the node budget is not: it is spent for good,
    // so it bounds the total number of nodes while the depth bounds the recursion.
    if (++m_state->depth > kCgrAnnotMaxDepth || --m_state->nodeBudget < 0) {
      // A constructor that throws gets no destructor call, so the depth must be taken back by hand
      // here.
      --m_state->depth;
      // Copying passes a null stream, because no record is being read then; the failure is
      // reported by the exception alone.
      if (stream != nullptr) Overflow(stream);
      throw new CC5Exception(kCgrOverflowMessage);
    }
  }
  ~Nesting() { --m_state->depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

private:
  CC5CgrAnnotState* m_state;
};

template <class T>
T** NewSlots(int n, int failure) {
  // The trailing parentheses set the slots to null, so an array that is only partly filled holds
  // no stray pointers. A count of 0 still gets one slot, which keeps the result non-null.
  auto** slots = new (std::nothrow) T*[static_cast<std::size_t>(n > 0 ? n : 1)]();
  if (slots == nullptr) Fail(failure);
  return slots;
}

}  // namespace

// Defined here because the header only forward-declares the set, and delete needs its full type.
// The reps in the map are left alone.
CC5CgrAnnotState::~CC5CgrAnnotState() { delete set; }

CC5CgrAnnotState* CC5Cgr::GetAnnotationState() {
  if (m_annotState == nullptr) {
    m_annotState = new CC5CgrAnnotState;
    // The budget grows with the document: 1000 bytes give 4 * 1001 + 65536 = 69540 nodes. The size
    // is widened first so that a 32-bit size near its limit does not wrap.
    m_annotState->nodeBudget = 4 * (static_cast<std::int64_t>(m_size) + 1) + 65536;
  }
  return m_annotState;
}

// The old value of the out pointer is overwritten without being freed, so it must not be the last
// pointer to a matrix.
void CC5Cgr::NewIdentityMatrix(CC5CGRMatrix** out) {
  if (out == nullptr) return;
  *out = new CC5CGRMatrix;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) (*out)->m[i][j] = i == j ? 1.0f : 0.0f;
}

void CC5Cgr::ReadMatrix4x4(CC5CGRMatrix** out, CC5CgrStream* stream) {
  if (out == nullptr) return;
  *out = nullptr;
  // Holds the matrix while its 16 floats are read row by row. If a read throws, the matrix is
  // freed and the caller's pointer stays null.
  std::unique_ptr<CC5CGRMatrix> m;
  {
    CC5CGRMatrix* made = nullptr;
    NewIdentityMatrix(&made);
    m.reset(made);
  }
  for (auto& row : m->m)
    for (float& v : row) v = stream->ReadFloat();
  *out = m.release();
}

void CC5Cgr::ComposeMatrix(const CC5CGRMatrix* source, CC5CGRMatrix** target, int mode) {
  if (target == nullptr) return;
  // Mode 0 assigns: a missing target is made as identity first, and a null source leaves the
  // target as it is. Mode 1 multiplies the target by the source on the right, in place, and does
  // nothing if either is null.
  if (mode == 0) {
    if (*target == nullptr) NewIdentityMatrix(target);
    if (source != nullptr) **target = *source;
    return;
  }
  if (mode != 1 || source == nullptr || *target == nullptr) return;
  // The product overwrites the target cell by cell while it still needs the old rows, hence the
  // copy. The source is not copied, so it must be a different matrix from the target.
  const CC5CGRMatrix t = **target;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += t.m[i][k] * source->m[k][j];
      (*target)->m[i][j] = sum;
    }
}

void CC5Cgr::ApplyAnnotationTransform(const CC5CGRReps* rep, CC5CGRMatrix* matrix) {
  // Parents are set only by the reader, which keeps trees at most
  // kCgrAnnotMaxDepth deep, so the walk ends.
  for (const CC5CGRReps* r = rep; r != nullptr; r = CgrAnnotRepParent(r)) {
    const int type = r->GetRepType();
    // A rep of another type ends the walk, and its own matrix and those of its ancestors are left
    // out. A rep must therefore have its type set before it is placed.
    if (type != kCgrRep3DBag && type != kCgrRep2DBag && type != kCgrRep2DCustom && type != kCgrRep2DTo3D) return;
    // Starting from identity, a rep with local matrix A under a parent with B and a grandparent
    // with C ends as A * B * C. Mode 1 does not replace the pointer, so the caller's matrix itself
    // is changed.
    if (const CC5CGRMatrix* own = CgrAnnotRepLocalMatrix(r)) ComposeMatrix(own, &matrix, 1);
  }
}

void CC5Cgr::ReadGraphicPrimitives(CC5CgrStream* stream, CC5CGRGraphicPrimitive** out) {
  if (stream == nullptr || out == nullptr) return;
  CC5CgrAnnotState* state = GetAnnotationState();
  const int type = stream->ReadUChar();
  std::unique_ptr<CC5CGRGraphicPrimitive> made;
  // Taken before the type is checked, so a record of unknown type also uses up one node of the
  // budget.
  Nesting nesting(state, stream);
  // The listed types other than text start with 6 bytes that are passed over here; a text has its
  // strings first and skips its 6 bytes after them. An unknown type returns with the out pointer
  // untouched, which the caller sees as the end of its list.
  if (type != kCgrPrimText) {
    switch (type) {
      case kCgrPrimArcCircle: case kCgrPrimArcEllipse: case kCgrPrimPolyLine: case kCgrPrimPolygon:
      case kCgrPrimRectangle: case kCgrPrimArrow: case kCgrPrimSymbol:
        stream->Skip(6);
        break;
      default:
        return;
    }
  }
  switch (type) {
    case kCgrPrimText: {
      auto* text = new CC5CGR2DAnnotationTextInside;
      made.reset(text);
      char* font = nullptr;
      stream->ReadString(&font, stream->ReadCompactInt());
      text->SetFontName(font);
      const int m = stream->ReadCompactInt();
      char* string = nullptr;
      // The count is in 16-bit units and the call takes bytes, so 5 becomes 10. From 0x40000000
      // on, doubling would overflow an int, so the largest int is passed instead; a negative count
      // becomes -1.
      stream->ReadUnicodeString(&string, m < 0 ? -1 : m > 0x3FFFFFFF ? 0x7FFFFFFF : 2 * m);
      text->SetTextString(string);
      stream->Skip(6);
      const float f1 = stream->ReadFloat();
      const float f2 = stream->ReadFloat();
      stream->Skip(30);
      float pair[2];
      pair[0] = stream->ReadFloat();
      pair[1] = stream->ReadFloat();
      const float f5 = stream->ReadFloat();
      const float f6 = stream->ReadFloat();
      stream->Skip(14);
      // The layout depends on the release. Before 17, a byte tells whether 1 or 2 more bytes
      // follow; a wrong choice would shift the fields read after it.
      if (m_release >= 17) {
        stream->ReadCompactInt();
        stream->ReadCompactInt();
        stream->Skip(2);
      } else {
        stream->Skip(stream->ReadUChar() != 0 ? 1 : 2);
      }
      stream->Skip(20);
      float g[8];
      for (float& v : g) v = stream->ReadFloat();
      stream->Skip(52);
      const float f7 = stream->ReadFloat();
      // Texts in one of the symbol fonts lack these 28 bytes. Skipping them there would put the
      // graphic attributes, read after the switch, at the wrong place.
      if (IsPlainFont(font)) stream->Skip(28);
      text->SetTextValues(f1, f2, pair, f5, f6, g, f7);
      break;
    }
    case kCgrPrimArcCircle: {
      auto* arc = new CC5CGR2DArcCircleInside;
      made.reset(arc);
      double d[5];
      for (double& v : d) v = stream->ReadDouble();
      const auto s = static_cast<std::uint16_t>(stream->ReadShort());
      stream->Skip(16);
      arc->SetArc(d, d[2], d[3], d[4], s);
      break;
    }
    case kCgrPrimArcEllipse: {
      auto* arc = new CC5CGR2DArcEllipseInside;
      made.reset(arc);
      double d[6];
      for (double& v : d) v = stream->ReadDouble();
      const auto s = static_cast<std::uint16_t>(stream->ReadShort());
      stream->Skip(24);
      arc->SetArc(d, d[2], d[3], d[4], d[5], s);
      break;
    }
    case kCgrPrimPolyLine: {
      auto* line = new CC5CGR2DPolyLineInside;
      made.reset(line);
      const int n = stream->ReadCompactInt();
      const int b = stream->ReadUChar();
      float* points = ReadPoints(stream, n, 10);
      // ReadPoints returns null only for a count of 0, so pointer and count always agree.
      line->SetPoints(points, points != nullptr ? n : 0, b);
      if (m_release >= 18) stream->Skip(1);
      break;
    }
    case kCgrPrimPolygon: {
      auto* polygon = new CC5CGR2DPolygonInside;
      made.reset(polygon);
      polygon->SetPolygonKind(stream->ReadCompactInt());
      // This count stands before the point count in the stream but is used only after the points,
      // to size the block that is skipped there. It is widened to 64 bits so that doubling it
      // cannot overflow.
      const std::int64_t c = m_release >= 19 ? stream->ReadCompactInt() : 0;
      const int n = stream->ReadCompactInt();
      float* points = ReadPoints(stream, n, 11);
      polygon->SetPoints(points, points != nullptr ? n : 0);
      if (m_release >= 19) {
        const int k = stream->ReadUChar();
        // The byte k selects how many floats follow. For c = 10, k = 1, 2, 3 and 4 give 12, 18, 20
        // and 22 floats, or 48, 72, 80 and 88 bytes; another k gives none. With c = 0 and k = 2
        // the result is -2, which SkipChecked refuses.
        const std::int64_t dropped = k == 1 ? c + 2 : k == 2 ? 2 * c - 2 : k == 3 ? 2 * c : k == 4 ? 2 * c + 2 : 0;
        SkipChecked(stream, 4 * dropped);
      }
      break;
    }
    case kCgrPrimRectangle: {
      auto* rectangle = new CC5CGR2DRectangleInside;
      made.reset(rectangle);
      stream->Skip(1);
      float v[4];
      for (float& x : v) x = stream->ReadFloat();
      rectangle->SetCorners(v);
      break;
    }
    case kCgrPrimArrow: {
      auto* arrow = new CC5CGR2DArrowSymbolInside;
      made.reset(arrow);
      const int t = stream->ReadCompactInt();
      float position[2];
      position[0] = stream->ReadFloat();
      position[1] = stream->ReadFloat();
      const float f = stream->ReadFloat();
      const int k = stream->ReadUChar();
      arrow->SetArrow(position, f, k, t);
      // Only these kinds carry a second point and one more float. They must be read even if
      // unused, because the attributes follow directly.
      if ((k >= 14 && k <= 17) || (k >= 30 && k <= 32)) {
        float second[2];
        second[0] = stream->ReadFloat();
        second[1] = stream->ReadFloat();
        arrow->SetSecondPoint(second, stream->ReadFloat());
      }
      break;
    }
    // Only the symbol type can arrive here, since unknown types returned before the switch.
    default: {
      auto* symbol = new CC52DSymbolInside;
      made.reset(symbol);
      const int t = stream->ReadCompactInt();
      float position[2];
      position[0] = stream->ReadFloat();
      position[1] = stream->ReadFloat();
      const float f = stream->ReadFloat();
      const int k = stream->ReadUChar();
      symbol->SetSymbol(position, f, k, t);
      // These two kinds have three more floats, which are passed over and not kept.
      if (k == 14 || k == 17) stream->SkipFloats(3);
      break;
    }
  }
  // Every primitive ends with its attributes, so each case above must leave the stream exactly at
  // them. The caller gets the object only after this last read; a throw before that frees it.
  made->SetPrimitiveType(static_cast<std::uint8_t>(type));
  made->SetGraphicAttributes(ReadAttributes(stream));
  *out = made.release();
}

void CC5Cgr::ReadAnnotationRep(CC5CgrStream* stream, CC5CGRReps** out, CC5CGRReps* parent) {
  if (stream == nullptr || out == nullptr) return;
  CC5CgrAnnotState* state = GetAnnotationState();
  bool hasId = false;
  std::int32_t id = 0;
  // The first record has no id flag byte and starts directly with its tag. The mark is cleared
  // before children are read, so that they do read theirs.
  if (IsFirstAnnotationRecord()) {
    SetFirstAnnotationRecord(false);
  } else if (stream->ReadUChar() != 0) {
    hasId = true;
    id = stream->ReadCompactInt();
  }
  const int tag = stream->ReadUChar();
  if (tag == 1) {
    // A reference without an id, or with one not yet known, yields no rep and leaves the out
    // pointer alone. A found rep is deep-copied under the new parent; the map goes on pointing at
    // the original.
    if (!hasId || state->reps.empty()) return;
    const auto it = state->reps.find(id);
    if (it != state->reps.end()) CopyAnnotationRep(it->second, out, parent);
    return;
  }
  if (tag == 100) {
    // A custom rep: the complement of its length from here to its end.
    const std::uint32_t p = stream->GetOffset();
    const auto c = static_cast<std::uint32_t>(stream->ReadCompactInt());
    // The stored value is the complement of a length counted from p, the offset before the value
    // itself. With p = 500 and a value of -101, the complement is 100 and reading goes on at 600.
    // The sum is made in 64 bits so that it cannot wrap.
    const std::uint64_t to = std::uint64_t{p} + static_cast<std::uint32_t>(~c);
    // A stored -1 gives a length of 0 and would move back to p, in front of the value just read,
    // so it is refused along with targets past the end.
    if (to <= p || to > stream->GetLength()) Overflow(stream);
    stream->SetOffset(static_cast<std::uint32_t>(to));
    // No rep is returned, so an enclosing 2D bag ends its child list here; the mark then tells the
    // bag that it held a custom rep.
    state->skippedCustomRep = 1;
    return;
  }
  // Unknown tags return before the nesting guard and cost no budget. Only the flag, id and tag
  // have been read, so the rest of such a record is still ahead in the stream.
  if (tag != kCgrRep3DBag && tag != kCgrRep2DBag && tag != kCgrRep2DCustom && tag != kCgrRep2DTo3D) return;
  Nesting nesting(state, stream);

  // The rep under construction is released when a read below throws.
  std::unique_ptr<CC5CGRReps> made;
  const int failure = tag == kCgrRep3DBag ? 1 : tag == kCgrRep2DBag ? 2 : tag == kCgrRep2DCustom ? 3 : 4;
  // Needs the parent and rep type already set, since the accumulated matrix is built by walking up
  // from the rep. With own false, no presence byte is read and the rep has no local matrix, so its
  // placement comes from its ancestors alone.
  auto readMatrices = [&](auto* rep, bool own) {
    if (own && stream->ReadUChar() != 0) {
      CC5CGRMatrix* m = nullptr;
      ReadMatrix4x4(&m, stream);
      rep->SetLocalMatrix(m);
    }
    CC5CGRMatrix* a = nullptr;
    NewIdentityMatrix(&a);
    rep->SetAccumulatedMatrix(a);
    ApplyAnnotationTransform(rep, a);
  };
  // Children: 98 passes over records that yield no rep, 112 and 137 end at the first.
  auto readChildren = [&](auto* rep, bool passOver) {
    const int n = stream->ReadCompactInt();
    if (!CountFits(stream, n)) Fail(failure);
    CC5CGRReps** slots = NewSlots<CC5CGRReps>(n, failure);
    // The array is attached before the first child is read and the count rises with each stored
    // child, so the rep already holds the finished children if a later one throws.
    rep->SetChildren(slots);
    rep->SetChildCount(0);
    int count = 0;
    for (int i = 0; i < n; ++i) {
      CC5CGRReps* child = nullptr;
      ReadAnnotationRep(stream, &child, rep);
      if (child == nullptr) {
        // Children are packed. If the second of 4 records yields no rep, a 3D bag reads on and
        // ends with 3 children in slots 0 to 2, while the other reps stop with 1 and leave the
        // remaining records unread.
        if (passOver) continue;
        break;
      }
      slots[count++] = child;
      rep->SetChildCount(count);
    }
  };
  switch (tag) {
    case kCgrRep3DBag:
    case kCgrRep2DTo3D: {
      if (tag == kCgrRep3DBag) {
        auto* rep = new CC5CGR3DBagRepInside;
        made.reset(rep);
      } else {
        made.reset(new CC5CGR2DTo3DRepInside);
      }
      // Both kinds share one record layout and differ only in the field after the type: a compact
      // integer for a 3D bag, a single byte for the other. The lambda is generic because the
      // setters are called on the concrete class.
      auto fill = [&](auto* rep) {
        if (parent != nullptr) rep->SetParent(parent);
        rep->SetRepType(static_cast<std::uint8_t>(tag));
        if (tag == kCgrRep3DBag)
          stream->ReadCompactInt();
        else
          stream->Skip(1);
        rep->SetGraphicAttributes(ReadAttributes(stream));
        stream->Skip(2);
        rep->SetBoundingSphere(ReadSphere(stream));
        rep->SetElementId(stream->ReadInt());
        rep->SetLayer(stream->ReadShort());
        stream->Skip(2);
        readMatrices(rep, true);
        readChildren(rep, tag == kCgrRep3DBag);
      };
      if (tag == kCgrRep3DBag)
        fill(static_cast<CC5CGR3DBagRepInside*>(made.get()));
      else
        fill(static_cast<CC5CGR2DTo3DRepInside*>(made.get()));
      break;
    }
    case kCgrRep2DBag: {
      auto* rep = new CC5CGR2DBagRepInside;
      made.reset(rep);
      if (parent != nullptr) rep->SetParent(parent);
      rep->SetRepType(static_cast<std::uint8_t>(tag));
      stream->Skip(1);
      rep->SetGraphicAttributes(ReadAttributes(stream));
      stream->Skip(2);
      rep->SetBoundingBox(ReadBox(stream));
      readMatrices(rep, true);
      readChildren(rep, false);
      // The byte is read even when the mark below overrides it, so that the stream position stays
      // the same in both cases.
      const unsigned char b = stream->ReadUChar();
      if (state->skippedCustomRep != 0) {
        rep->SetFlag(1);
        // Cleared here so that one skipped custom rep marks one bag only, the first to reach this
        // point.
        state->skippedCustomRep = 0;
      } else {
        rep->SetFlag(b != 0 ? 1 : 0);
      }
      float p[3];
      for (float& v : p) v = stream->ReadFloat();
      auto* point = static_cast<float*>(std::malloc(3 * sizeof(float)));
      if (point != nullptr) std::memcpy(point, p, sizeof p);
      rep->SetPoint(point);
      // Records from release 15 on have three more bytes at the end; leaving them would make the
      // next record start inside this one.
      if (m_release >= 15) stream->Skip(3);
      break;
    }
    default: {
      auto* rep = new CC5CGR2DCustomRepInside;
      made.reset(rep);
      if (parent != nullptr) rep->SetParent(parent);
      rep->SetRepType(static_cast<std::uint8_t>(tag));
      stream->ReadCompactInt();
      stream->Skip(1);
      rep->SetGraphicAttributes(ReadAttributes(stream));
      stream->Skip(2);
      rep->SetBoundingBox(ReadBox(stream));
      readMatrices(rep, false);
      const int n = stream->ReadCompactInt();
      if (!CountFits(stream, n)) Fail(failure);
      CC5CGRGraphicPrimitive** slots = NewSlots<CC5CGRGraphicPrimitive>(n, failure);
      rep->SetPrimitives(slots);
      rep->SetPrimitiveCount(0);
      int count = 0;
      for (int i = 0; i < n; ++i) {
        CC5CGRGraphicPrimitive* primitive = nullptr;
        ReadGraphicPrimitives(stream, &primitive);
        // The length of an unknown primitive is not known, so the list ends here with those read
        // so far.
        if (primitive == nullptr) break;
        slots[count++] = primitive;
        rep->SetPrimitiveCount(count);
      }
      break;
    }
  }
  *out = made.release();
  // Entered only once complete, so a reference inside a rep to that rep's own id cannot find the
  // unfinished object and recurse. A later record with the same id replaces the entry.
  if (hasId) state->reps[id] = *out;
}

void CC5Cgr::CopyGraphicPrimitive(CC5CGRGraphicPrimitive** out, const CC5CGRGraphicPrimitive* p) {
  if (out == nullptr || p == nullptr) return;
  // The casts rely on the type byte matching the real class, which ReadGraphicPrimitives ensures
  // when it sets the type. For another value the out pointer stays as it was.
  switch (p->GetPrimitiveType()) {
    case kCgrPrimText: *out = new CC5CGR2DAnnotationTextInside(*static_cast<const CC5CGR2DAnnotationTextInside*>(p)); break;
    case kCgrPrimArcCircle: *out = new CC5CGR2DArcCircleInside(*static_cast<const CC5CGR2DArcCircleInside*>(p)); break;
    case kCgrPrimArcEllipse: *out = new CC5CGR2DArcEllipseInside(*static_cast<const CC5CGR2DArcEllipseInside*>(p)); break;
    case kCgrPrimPolyLine: *out = new CC5CGR2DPolyLineInside(*static_cast<const CC5CGR2DPolyLineInside*>(p)); break;
    case kCgrPrimPolygon: *out = new CC5CGR2DPolygonInside(*static_cast<const CC5CGR2DPolygonInside*>(p)); break;
    case kCgrPrimRectangle: *out = new CC5CGR2DRectangleInside(*static_cast<const CC5CGR2DRectangleInside*>(p)); break;
    case kCgrPrimArrow: *out = new CC5CGR2DArrowSymbolInside(*static_cast<const CC5CGR2DArrowSymbolInside*>(p)); break;
    case kCgrPrimSymbol: *out = new CC52DSymbolInside(*static_cast<const CC52DSymbolInside*>(p)); break;
    default: break;
  }
}

void CC5Cgr::CopyAnnotationRep(const CC5CGRReps* rep, CC5CGRReps** out, CC5CGRReps* parent) {
  if (rep == nullptr || out == nullptr) return;
  CC5CgrAnnotState* state = GetAnnotationState();
  const int type = rep->GetRepType();
  if (type != kCgrRep3DBag && type != kCgrRep2DBag && type != kCgrRep2DCustom && type != kCgrRep2DTo3D) return;
  // Each copied rep costs a node. Without that, reps that refer twice to an earlier one would
  // double at each level: 20 levels already make about a million copies from very little data.
  Nesting nesting(state, nullptr);
  std::unique_ptr<CC5CGRReps> made;
  auto copyChildren = [&](auto* copy, int failure) {
    if (parent != nullptr) copy->SetParent(parent);
    const int n = rep->GetChildCount();
    if (n < 0) Fail(failure);
    CC5CGRReps** slots = NewSlots<CC5CGRReps>(n, failure);
    copy->SetChildren(slots);
    copy->SetChildCount(0);
    for (int i = 0; i < n; ++i) {
      CC5CGRReps* child = nullptr;
      // A separate variable is passed so that the call cannot alter the loop index.
      int at = i;
      // Unlike in the reader, children keep their positions: one that cannot be fetched leaves its
      // slot null and is still counted.
      if (rep->GetChild(&child, at) && child != nullptr) CopyAnnotationRep(child, &slots[i], copy);
      copy->SetChildCount(i + 1);
    }
  };
  switch (type) {
    case kCgrRep3DBag: {
      auto* copy = new CC5CGR3DBagRepInside(*static_cast<const CC5CGR3DBagRepInside*>(rep));
      made.reset(copy);
      copyChildren(copy, 5);
      break;
    }
    case kCgrRep2DBag: {
      auto* copy = new CC5CGR2DBagRepInside(*static_cast<const CC5CGR2DBagRepInside*>(rep));
      made.reset(copy);
      copyChildren(copy, 6);
      break;
    }
    case kCgrRep2DTo3D: {
      auto* copy = new CC5CGR2DTo3DRepInside(*static_cast<const CC5CGR2DTo3DRepInside*>(rep));
      made.reset(copy);
      copyChildren(copy, 9);
      break;
    }
    default: {
      const auto* source = static_cast<const CC5CGR2DCustomRepInside*>(rep);
      auto* copy = new CC5CGR2DCustomRepInside(*source);
      made.reset(copy);
      copyChildren(copy, 7);
      const int n = source->GetPrimitiveCount();
      if (n < 0) Fail(8);
      CC5CGRGraphicPrimitive** slots = NewSlots<CC5CGRGraphicPrimitive>(n, 8);
      copy->SetPrimitives(slots);
      // The full count can be set at once because the slots start as null, so a throw in the loop
      // leaves no undefined pointers behind.
      copy->SetPrimitiveCount(n);
      CC5CGRGraphicPrimitive* const* primitives = source->GetPrimitives();
      for (int i = 0; i < n && primitives != nullptr; ++i) {
        // Primitives are charged here one by one, since CopyGraphicPrimitive has no nesting guard
        // of its own; the depth is unaffected because they have no children.
        if (--state->nodeBudget < 0) throw new CC5Exception(kCgrOverflowMessage);
        CopyGraphicPrimitive(&slots[i], primitives[i]);
      }
      break;
    }
  }
  *out = made.release();
}
