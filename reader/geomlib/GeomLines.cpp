/*
 * Decodes lines, arcs and ellipses, both in space and in a surface's (u, v) space, and answers
 * queries about them by record index. A decoder turns the payload into a structure attached to the
 * record; the getters fetch that structure by index and type and apply its scale or factor to the
 * stored numbers. Edge lines take the most care: their layout depends on level, stream options and
 * flag bits, some values come from the support surface, and the common layout has a short path of
 * its own. Type dispatchers choose the decoder for a record whose kind the caller does not know.
 */
#include "reader/geomlib/GeomLines.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/file/CgmQueries.h"
#include "reader/geomlib/GeomConics.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomSurfaces.h"

using catv5::reader::CgmCursor;

namespace {

template <class T>
const T* Get(int index, CgmRecordType type, const V5FileContext* context) {
  return CgmDecodedAs<T>(index, type, context);
}

// Returns the success code after copying, so a getter can end in one expression that gives -1 when
// there is no structure.
int Out(const double* v, int n, double* out) {
  std::memcpy(out, v, std::size_t(n) * sizeof(double));
  return 0;
}

int Out1(double v, double* out) {
  *out = v;
  return 0;
}

const CgmLineData* Line(int i, const V5FileContext* c) { return Get<CgmLineData>(i, kCgmTypeLine, c); }
const CgmArcData* Arc(int i, const V5FileContext* c) { return Get<CgmArcData>(i, kCgmTypeArc, c); }
const CgmEllipseData* Ellipse(int i, const V5FileContext* c) { return Get<CgmEllipseData>(i, kCgmTypeEllipse, c); }
const CgmEdgeLineData* EdgeLine(int i, const V5FileContext* c) { return Get<CgmEdgeLineData>(i, kCgmTypeEdgeLine, c); }
const CgmEdgeArcData* EdgeArc(int i, const V5FileContext* c) { return Get<CgmEdgeArcData>(i, kCgmTypeEdgeArc, c); }
const CgmEdgeEllipseData* EdgeEllipse(int i, const V5FileContext* c) {
  return Get<CgmEdgeEllipseData>(i, kCgmTypeEdgeEllipse, c);
}

// The length that relates an ellipse's stored parameters to the returned ones: radii 3 and 4 give
// 5. For equal radii r it is r times the square root of 2, not r, so an ellipse's stored
// parameters cannot be converted as an arc's.
double EllipseLength(double a, double b) { return std::sqrt(a * a + b * b); }

// The support surface's parameter box gives an axis-parallel edge line its
// fixed coordinate and its limits.
bool SupportDefaults(const CgmRecord* record, int kind, V5FileContext* context, CgmEdgeLineData* line) {
  if (record->ChildCount < 1) return false;
  const int support = record->Children[0];
  const CgmRecord* surface = CgmGetRecord(support, context);
  if (surface == nullptr) return false;
  // Other surface types supply no defaults, which is not a failure: values that the line does not
  // store keep what ReadEdgeLine set before the call.
  if (surface->Type != kCgmTypePlane && surface->Type != kCgmTypeCylinder) return true;
  // The box is known only once the support is decoded, so decoding an edge line can decode its
  // surface first, and a failure there fails the line.
  if (CgmDecodeOnDemand(support, context) != 0) return false;
  // Decoding keeps the table's records where they are: the surface's structure
  // is read from the record already at hand.
  if (surface->Data == nullptr) return false;
  double box[4];
  if (surface->Type == kCgmTypePlane) {
    const auto* plane = static_cast<const CgmPlaneData*>(surface->Data);
    box[0] = plane->UMin, box[1] = plane->UMax, box[2] = plane->VMin, box[3] = plane->VMax;
  } else {
    const auto* cyl = static_cast<const CgmCylinderData*>(surface->Data);
    box[0] = cyl->UMin, box[1] = cyl->UMax, box[2] = cyl->VMin, box[3] = cyl->VMax;
  }
  // Kind 1 holds u fixed and runs along v, kind 2 the reverse; the fixed coordinate defaults to
  // the lower limit. For u in 0..10 and v in 2..5, kind 1 gives Uo = 0 with the range 2..5, and
  // kind 2 gives Vo = 2 with the range 0..10.
  if (kind == 1) {
    line->Uo = box[0];
    line->Start = box[2];
    line->End = box[3];
  } else if (kind == 2) {
    line->Vo = box[2];
    line->Start = box[0];
    line->End = box[1];
  }
  return true;
}

bool ReadEdgeLine(CgmRecord* record, CgmCursor& in, V5FileContext* context, CgmEdgeLineData* line) {
  // The size of the whole payload, kind or flag byte included, tells some layouts apart, so it is
  // taken before any read.
  const std::size_t available = in.Left();
  const double extent = CgmModelExtent(context);
  const int level = context->CgmLevel;
  const unsigned options = CgmStreamOptions(context);
  *line = CgmEdgeLineData{};
  // The oldest layout has no kind. A payload of 48 bytes is just six doubles; any other size has 8
  // bytes after Vo, kept as they are in Raw, and a Scale at the end.
  if (level < 22 && options == 0) {
    line->Scale = 1.0;
    if (!in.Double(&line->Uo) || !in.Double(&line->Vo)) return false;
    if (available != 48) {
      // The copy goes straight from the cursor's position, so the bytes left are checked here
      // first.
      if (in.Left() < 8) return false;
      std::memcpy(line->Raw, in.Here(), 8);
      in.Skip(8);
    }
    if (!in.Double(&line->Du) || !in.Double(&line->Dv) || !in.Double(&line->Start) || !in.Double(&line->End))
      return false;
    return available == 48 || in.Double(&line->Scale);
  }
  int kind = 0;
  std::uint8_t f = 0;
  bool lowered = false;
  if (level >= 25) {
    if (!in.Byte(&f)) return false;
    // Above 2, the low two bits are the kind and the higher bits tell which values are not stored.
    // For f = 21 (16 + 4 + 1) the kind is 1, the fixed coordinate and Start come from the
    // defaults, and only End is read. A zero byte is kind 0 with no value marked as absent.
    if (f > 2) kind = f & 3;
    else if (f == 1 || f == 2) kind = f, lowered = true;
  } else if (level >= 22 && (options & 2) != 0) {
    std::uint8_t b = 0;
    if (!in.Byte(&b)) return false;
    // The kind is the byte's upper six bits taken as a signed number: bytes 0 to 3 give kind 0, 4
    // gives 1 and 8 gives 2. CommonEdgeLine makes the same test and must agree with this.
    kind = static_cast<std::int8_t>(b) >> 2;
  } else {
    // Reached by levels 22 to 24 without the option bit 2, and by levels below 22 when any option
    // is set.
    std::uint16_t k = 0;
    if (!in.Half(&k)) return false;
    kind = static_cast<std::int16_t>(k);
  }
  // Flag bytes 1 and 2 say the rest is in the level-24 layout.
  CgmLevelScope scope(context, lowered ? 24 : level);
  // The local level still holds the stream's own value after the scope is set, so lowered lines
  // must be excluded explicitly.
  const bool late = level >= 25 && !lowered;
  line->Scale = 1.0;
  // The defaults for kind 0 outlast the reads only in the flagged layout at the end, where a value
  // may be marked as absent or the payload may stop early.
  if (kind == 0) {
    line->Du = line->Dv = -1.0;
    line->Start = -extent;
    line->End = extent;
  } else if (kind == 1) {
    line->Du = 0.0, line->Dv = 1.0;
  } else if (kind == 2) {
    line->Du = 1.0, line->Dv = 0.0;
  }
  // Must come before the reads below, which replace only the values that are stored. It runs for
  // each kind, so in this layout a line without a support fails even if its kind takes nothing
  // from the box.
  if (late && !SupportDefaults(record, kind, context, line)) return false;
  if (kind == 1 || kind == 2) {
    double* fixed = kind == 1 ? &line->Uo : &line->Vo;
    if (!late) return in.Double(fixed) && in.Double(&line->Start) && in.Double(&line->End);
    // A set bit means the value is not in the stream and its default stands: 16 for the fixed
    // coordinate, 4 for Start, 8 for End.
    if ((f & 16) == 0 && !in.Double(fixed)) return false;
    if ((f & 4) == 0 && !in.Double(&line->Start)) return false;
    if ((f & 8) == 0 && !in.Double(&line->End)) return false;
    return true;
  }
  // A kind other than 0, 1 and 2 has nothing further read and still counts as decoded.
  if (kind != 0) return true;
  if (!late) {
    // The six doubles in one read: the common edge line of the earlier levels.
    double v[6];
    if (!in.FixedDoubles<6>(v)) return false;
    line->Uo = v[0], line->Vo = v[1], line->Du = v[2], line->Dv = v[3], line->Start = v[4], line->End = v[5];
    return true;
  }
  // The flag byte and six doubles make 49 bytes, so each value is present and the flags are not
  // consulted. The range comes first here, whereas the earlier layouts put it last.
  if (available == 49) {
    return in.Double(&line->Start) && in.Double(&line->End) && in.Double(&line->Uo) && in.Double(&line->Vo) &&
           in.Double(&line->Du) && in.Double(&line->Dv);
  }
  // r still counts the flag byte, so it is one more than the bytes left: r >= 9, or r > 8, means
  // that one more whole double is there.
  std::size_t r = available;
  auto read = [&](double* field) {
    if (!in.Double(field)) return false;
    r -= 8;
    return true;
  };
  if ((f & 4) == 0 && r >= 9 && !read(&line->Start)) return false;
  // End mirrors Start when either limit is marked as absent or the bytes run out. With f = 8 and a
  // stored Start of -50, End becomes 50; with bit 4 set, Start stays at -extent and End becomes
  // extent.
  if ((f & 4) != 0 || (f & 8) != 0 || r < 9) line->End = -line->Start;
  else if (!read(&line->End)) return false;
  // From here a set bit replaces the value by a constant, with opposite signs for Uo and Vo and
  // zero for Du and Dv. A value neither marked nor present keeps its default, 0 for the origin and
  // -1 for the direction.
  if ((f & 16) != 0) line->Uo = -extent;
  else if (r > 8 && !read(&line->Uo)) return false;
  if ((f & 32) != 0) line->Vo = extent;
  else if (r > 8 && !read(&line->Vo)) return false;
  if ((f & 64) != 0) line->Du = 0.0;
  else if (r > 8 && !read(&line->Du)) return false;
  if ((f & 128) != 0) line->Dv = 0.0;
  else if (r >= 9 && !read(&line->Dv)) return false;
  return true;
}

// Supports whose edge arcs store no flags from level 23 on.
bool FlaglessSupport(const CgmRecord* record, const V5FileContext* context) {
  // A missing support, or one whose record is not found, counts as an ordinary support, so the
  // arc's flags are then read from the stream.
  if (record->ChildCount < 1) return false;
  const CgmRecord* surface = CgmGetRecord(record->Children[0], context);
  return surface != nullptr && (surface->Type == 200 || surface->Type == 210 || surface->Type == 211);
}

}  // namespace

int CgmDecodeLine(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmLineData>(index, kCgmTypeLine, context);
}
int CgmDecodeArc(int index, V5FileContext* context) { return CgmDecodeDoubles<CgmArcData>(index, kCgmTypeArc, context); }
int CgmDecodeEllipse(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmEllipseData>(index, kCgmTypeEllipse, context);
}

int CgmDecodeEdgeLine(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeEdgeLine, context);
  return record != nullptr ? CgmDecodeEdgeLineAt(record, index, context) : -1;
}

// The fast read below copies Uo and Vo, then Du to End, as runs of doubles.
static_assert(offsetof(CgmEdgeLineData, Vo) == offsetof(CgmEdgeLineData, Uo) + 8);
static_assert(offsetof(CgmEdgeLineData, Dv) == offsetof(CgmEdgeLineData, Du) + 8 &&
              offsetof(CgmEdgeLineData, Start) == offsetof(CgmEdgeLineData, Du) + 16 &&
              offsetof(CgmEdgeLineData, End) == offsetof(CgmEdgeLineData, Du) + 24);

namespace {

// The loader's common case: an undecoded flag-byte edge line of levels 22 to
// 24 in the stream's own order, its six doubles after the kind byte, carved
// from the current block. False, with nothing changed, for any other record.
// True when the stream stores its edge lines with a flag byte, in this host's order.
inline bool FlagByteEdgeLines(const V5FileContext* context) {
  // Level 25 is excluded because its first byte is read differently. SwapBytes must be 0 because
  // the doubles are copied as raw bytes without conversion.
  const int level = context->CgmLevel;
  return level >= 22 && level < 25 && (CgmStreamOptions(context) & 2) != 0 && context->SwapBytes == 0;
}

// True when the payload is the common edge line: kind 0 and its six doubles.
inline bool CommonEdgeLine(const CgmCursor& in) {
  // One kind byte and six doubles make 49 bytes. The length is tested first so that the kind byte
  // is known to exist; a longer payload is accepted and its tail ignored.
  return in.Left() >= 49 && (static_cast<std::int8_t>(in.Here()[0]) >> 2) == 0;
}

// Fills the common edge line from its payload.
inline void FillCommonEdgeLine(const unsigned char* payload, CgmEdgeLineData* line) {
  // The doubles start one byte in and may be unaligned, so they are copied with memcpy and not
  // read through a double pointer. Raw and Scale have no bytes in this layout and get the same
  // values as in ReadEdgeLine, zeros and 1.
  const unsigned char* p = payload + 1;
  std::memcpy(&line->Uo, p, 16);
  std::memset(line->Raw, 0, sizeof(line->Raw));
  std::memcpy(&line->Du, p + 16, 32);
  line->Scale = 1.0;
}

// The checks come before the carve, so a refusal takes no space and leaves the record as it was
// for the general path. A record that already has Data is refused because nothing is released
// here.
inline bool DecodeEdgeLineInBlock(CgmRecord* record, const V5FileContext* context) {
  if (record->Data != nullptr || !FlagByteEdgeLines(context)) return false;
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in) || !CommonEdgeLine(in)) return false;
  auto* line = static_cast<CgmEdgeLineData*>(CgmCarveInCurrentBlock(sizeof(CgmEdgeLineData), false));
  if (line == nullptr) return false;
  FillCommonEdgeLine(in.Here(), line);
  record->Data = line;
  record->InBlock = static_cast<std::uint8_t>(record->InBlock | kCgmAttachBits.Bits[kCgmTypeEdgeLine]);
  record->Decoded = 1;
  return true;
}

// Every other edge line, with its own failures.
[[gnu::noinline]] int DecodeEdgeLineGeneral(CgmRecord* record, V5FileContext* context);

}  // namespace

// An already decoded record returns at once, so repeated calls are cheap and pointers to its
// structure are not disturbed.
int CgmDecodeEdgeLineAt(CgmRecord* record, int, V5FileContext* context) {
  if (record->Decoded != 0) return 0;
  if (DecodeEdgeLineInBlock(record, context)) return 0;
  return DecodeEdgeLineGeneral(record, context);
}

namespace {

int DecodeEdgeLineGeneral(CgmRecord* record, V5FileContext* context) {
  CgmResetDecoded(record);
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in)) return -1;
  // The structure is read in place: taken before the read, dropped when it fails.
  auto* line = static_cast<CgmEdgeLineData*>(CgmCarveInCurrentBlock(sizeof(CgmEdgeLineData), false));
  // Remembers where the structure came from, since carved and separately allocated structures are
  // attached and dropped in different ways.
  const bool carved = line != nullptr;
  if (!carved) {
    line = static_cast<CgmEdgeLineData*>(CgmNewDecodedElsewhere(sizeof(CgmEdgeLineData)));
    if (line == nullptr) return -1;
  }
  // The common layout can still arrive here, for instance when the current block had no room or
  // the record already held data.
  if (FlagByteEdgeLines(context) && CommonEdgeLine(in)) {
    FillCommonEdgeLine(in.Here(), line);
  } else if (!ReadEdgeLine(record, in, context, line)) {
    // Only a separately allocated structure is discarded; carved space is not handed back one by
    // one.
    if (!carved) CgmDiscardDecoded(record->Type, line);
    return -1;
  }
  if (carved) {
    CgmAttachCarved(record, line);
  } else {
    CgmAttachDecoded(record, line);
  }
  // Set last, so a record that failed keeps Decoded at 0 and a later call tries it again.
  record->Decoded = 1;
  return 0;
}

}  // namespace

int CgmDecodeEdgeArc(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeEdgeArc, context);
  return record != nullptr ? CgmDecodeEdgeArcAt(record, index, context) : -1;
}

int CgmDecodeEdgeArcAt(CgmRecord* record, int, V5FileContext* context) {
  if (record->Decoded != 0) return 0;
  CgmResetDecoded(record);
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in)) return -1;
  // Filled on the stack and copied to the record only once each read has succeeded, so a short
  // payload attaches nothing.
  CgmEdgeArcData arc{};
  const int level = context->CgmLevel;
  if (!in.FixedDoubles<2>(arc.Centre)) return -1;
  // With such a support no flag bytes are in the stream; reading them would shift the radius and
  // all that follows. Both flags are set to 1 instead.
  if (level >= 23 && FlaglessSupport(record, context)) {
    arc.Flags[0] = arc.Flags[1] = 1;
  } else if (!in.Integer(&arc.Flags[0]) || !in.Integer(&arc.Flags[1])) {
    return -1;
  }
  if (level < 23) {
    if (!in.Double(&arc.Radius) || !in.Double(&arc.StoredStart) || !in.Double(&arc.StoredEnd) ||
        !in.Double(&arc.Factor))
      return -1;
  } else {
    std::uint8_t b = 0;
    if (!in.Double(&arc.Radius) || !in.Double(&arc.StoredStart) || !in.Double(&arc.StoredEnd) || !in.Byte(&b))
      return -1;
    // From level 23 a byte tells whether the factor is stored: 0 means that a double follows, any
    // other value means a factor of 1.
    arc.Factor = 1.0;
    if (b == 0 && !in.Double(&arc.Factor)) return -1;
  }
  if (CgmAttachCopy(record, arc) != 0) return -1;
  record->Decoded = 1;
  return 0;
}

int CgmDecodeEdgeEllipse(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeEdgeEllipse, context, &in);
  if (record == nullptr) return -1;
  CgmEdgeEllipseData e{};
  double values[6];
  // Unlike the edge arc, the flags and the factor are read at each level, whatever the support.
  if (!in.FixedDoubles<2>(e.Centre) || !in.Integer(&e.Flags[0]) || !in.Integer(&e.Flags[1]) || !in.FixedDoubles<6>(values))
    return -1;
  e.FirstRadius = values[0];
  e.SecondRadius = values[1];
  e.AxisAngle = values[2];
  e.StoredStart = values[3];
  e.StoredEnd = values[4];
  e.Factor = values[5];
  return CgmAttachCopy(record, e);
}

int CgmDecodeSpaceConic(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  // A null record becomes -1, which matches no case, so a missing record and one of a foreign type
  // both end in the default.
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeLine: return CgmDecodeLine(index, context);
    case kCgmTypeArc: return CgmDecodeArc(index, context);
    case kCgmTypeEllipse: return CgmDecodeEllipse(index, context);
    default: return -1;
  }
}

int CgmDecodeEdgeConic(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeEdgeLine: return CgmDecodeEdgeLine(index, context);
    case kCgmTypeEdgeArc: return CgmDecodeEdgeArc(index, context);
    case kCgmTypeEdgeEllipse: return CgmDecodeEdgeEllipse(index, context);
    // Parabolas and hyperbolas share one decoder, which is given the index only and not the type
    // found here.
    case kCgmTypeEdgeParabola:
    case kCgmTypeEdgeHyperbola: return CgmDecodeEdgeParabolaOrHyperbola(index, context);
    default: return -1;
  }
}

// Line.
int CgmGetLineOrigin(int i, double out[3], const V5FileContext* c) {
  const auto* p = Line(i, c);
  return p != nullptr ? Out(p->Origin, 3, out) : -1;
}
int CgmGetLineDirection(int i, double out[3], const V5FileContext* c) {
  const auto* p = Line(i, c);
  if (p == nullptr) return -1;
  // The stored direction is multiplied by Scale while Start and End are returned as stored: a
  // direction (0, 0, 1) with Scale 2 gives (0, 0, 2), so a parameter step of 1 covers a length of
  // 2.
  for (int k = 0; k < 3; ++k) out[k] = p->Scale * p->Direction[k];
  return 0;
}
int CgmGetLineStartParam(int i, double* out, const V5FileContext* c) {
  const auto* p = Line(i, c);
  return p != nullptr ? Out1(p->Start, out) : -1;
}
int CgmGetLineEndParam(int i, double* out, const V5FileContext* c) {
  const auto* p = Line(i, c);
  return p != nullptr ? Out1(p->End, out) : -1;
}

// Arc.
int CgmGetArcCentre(int i, double out[3], const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? Out(p->Centre, 3, out) : -1;
}
int CgmGetArcXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? Out(p->XAxis, 3, out) : -1;
}
int CgmGetArcYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? Out(p->YAxis, 3, out) : -1;
}
int CgmGetArcRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? Out1(p->Radius, out) : -1;
}
int CgmGetArcStartParam(int i, double* out, const V5FileContext* c) {
  const auto* p = Arc(i, c);
  // The stored limit is divided by the radius and multiplied by the factor: a stored 15 on radius
  // 10 with factor 1 gives 1.5.
  return p != nullptr ? Out1(p->StoredStart / p->Radius * p->Factor, out) : -1;
}
int CgmGetArcEndParam(int i, double* out, const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? Out1(p->StoredEnd / p->Radius * p->Factor, out) : -1;
}
// The inverse of CgmUnscaleArcParam, from the returned parameter to the stored form: 1.5 on radius
// 10 with factor 1 gives 15. A missing arc gives kCgmNoValue, as there is no status code to
// return.
double CgmScaleArcParam(int i, double t, int, const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? p->Radius * t / p->Factor : kCgmNoValue;
}
double CgmUnscaleArcParam(int i, double s, int, const V5FileContext* c) {
  const auto* p = Arc(i, c);
  return p != nullptr ? s / p->Radius * p->Factor : kCgmNoValue;
}

// Ellipse.
int CgmGetEllipseCentre(int i, double out[3], const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? Out(p->Centre, 3, out) : -1;
}
int CgmGetEllipseXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? Out(p->XAxis, 3, out) : -1;
}
int CgmGetEllipseYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? Out(p->YAxis, 3, out) : -1;
}
int CgmGetEllipseXRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? Out1(p->XRadius, out) : -1;
}
int CgmGetEllipseYRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? Out1(p->YRadius, out) : -1;
}
int CgmGetEllipseStartParam(int i, double* out, const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  // As for the arc, but with EllipseLength in place of the radius: a stored 10 with radii 3 and 4
  // and factor 1 gives 2.
  return p != nullptr ? Out1(p->StoredStart / EllipseLength(p->XRadius, p->YRadius) * p->Factor, out) : -1;
}
int CgmGetEllipseEndParam(int i, double* out, const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? Out1(p->StoredEnd / EllipseLength(p->XRadius, p->YRadius) * p->Factor, out) : -1;
}
double CgmScaleEllipseParam(int i, double t, int, const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  // A missing ellipse gives 0.0, where the arc's conversion gives kCgmNoValue; 0.0 is also the
  // ordinary result for t = 0, so the two cannot be told apart from the result.
  return p != nullptr ? EllipseLength(p->XRadius, p->YRadius) * t / p->Factor : 0.0;
}
double CgmUnscaleEllipseParam(int i, double s, int, const V5FileContext* c) {
  const auto* p = Ellipse(i, c);
  return p != nullptr ? s / EllipseLength(p->XRadius, p->YRadius) * p->Factor : 0.0;
}

// Edge line.
int CgmGetEdgeLineOrigin(int i, double out[2], const V5FileContext* c) {
  const auto* p = EdgeLine(i, c);
  if (p == nullptr) return -1;
  out[0] = p->Uo;
  out[1] = p->Vo;
  return 0;
}
int CgmGetEdgeLineDirection(int i, double out[2], const V5FileContext* c) {
  const auto* p = EdgeLine(i, c);
  if (p == nullptr) return -1;
  // Scaled as for the space line; the limits from the two getters below belong to this scaled
  // direction.
  out[0] = p->Du * p->Scale;
  out[1] = p->Dv * p->Scale;
  return 0;
}
int CgmGetEdgeLineStartParam(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeLine(i, c);
  return p != nullptr ? Out1(p->Start, out) : -1;
}
int CgmGetEdgeLineEndParam(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeLine(i, c);
  return p != nullptr ? Out1(p->End, out) : -1;
}

// Edge arc.
int CgmGetEdgeArcCentre(int i, double out[2], const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  return p != nullptr ? Out(p->Centre, 2, out) : -1;
}
int CgmGetEdgeArcRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  return p != nullptr ? Out1(p->Radius, out) : -1;
}
int CgmGetEdgeArcFlags(int i, std::int32_t out[2], const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  if (p == nullptr) return -1;
  // For supports whose arcs store no flags these are the two ones set by the decoder, so callers
  // need not know the difference.
  out[0] = p->Flags[0];
  out[1] = p->Flags[1];
  return 0;
}
int CgmGetEdgeArcStartParam(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  // The same conversion as for the space arc. The factor is 1 when the stream left it out, and the
  // result is then simply the stored limit divided by the radius.
  return p != nullptr ? Out1(p->StoredStart / p->Radius * p->Factor, out) : -1;
}
int CgmGetEdgeArcEndParam(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  return p != nullptr ? Out1(p->StoredEnd / p->Radius * p->Factor, out) : -1;
}
double CgmScaleEdgeArcParam(int i, double t, int, const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  // Undoes CgmUnscaleEdgeArcParam: with radius 4 and factor 2, a stored 6 becomes 3, and 3 becomes
  // 6 again here.
  return p != nullptr ? p->Radius * t / p->Factor : kCgmNoValue;
}
double CgmUnscaleEdgeArcParam(int i, double s, int, const V5FileContext* c) {
  const auto* p = EdgeArc(i, c);
  return p != nullptr ? s / p->Radius * p->Factor : kCgmNoValue;
}

// Edge ellipse.
int CgmGetEdgeEllipseCentre(int i, double out[2], const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  return p != nullptr ? Out(p->Centre, 2, out) : -1;
}
int CgmGetEdgeEllipseFirstRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  return p != nullptr ? Out1(p->FirstRadius, out) : -1;
}
int CgmGetEdgeEllipseSecondRadius(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  return p != nullptr ? Out1(p->SecondRadius, out) : -1;
}
int CgmGetEdgeEllipseAxisAngle(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  return p != nullptr ? Out1(p->AxisAngle, out) : -1;
}
int CgmGetEdgeEllipseFlags(int i, std::int32_t out[2], const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  if (p != nullptr) {
    out[0] = p->Flags[0];
    out[1] = p->Flags[1];
  }
  return 0;
}
int CgmGetEdgeEllipseStartParam(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  // With radii 6 and 8 the divisor is 10, so a stored 5 with factor 2 gives 1.
  return p != nullptr ? Out1(p->StoredStart / EllipseLength(p->FirstRadius, p->SecondRadius) * p->Factor, out) : -1;
}
int CgmGetEdgeEllipseEndParam(int i, double* out, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  return p != nullptr ? Out1(p->StoredEnd / EllipseLength(p->FirstRadius, p->SecondRadius) * p->Factor, out) : -1;
}
double CgmScaleEdgeEllipseParam(int i, double t, int, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  return p != nullptr ? EllipseLength(p->FirstRadius, p->SecondRadius) * t / p->Factor : 0.0;
}
double CgmUnscaleEdgeEllipseParam(int i, double s, int, const V5FileContext* c) {
  const auto* p = EdgeEllipse(i, c);
  // Converts a stored value just as the two limit getters do, so it can be compared with their
  // results; a missing edge ellipse gives 0.0, as in its inverse above.
  return p != nullptr ? s / EllipseLength(p->FirstRadius, p->SecondRadius) * p->Factor : 0.0;
}
