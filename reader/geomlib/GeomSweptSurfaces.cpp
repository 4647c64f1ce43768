/*
 * Decodes extruded, revolved, offset and procedural offset surface records into plain structs and
 * answers queries from them. The two dispatchers pick a decoder by record type; the decoder reads
 * the payload through a cursor in stored order and attaches the finished struct to its record. The
 * value getters and converters take a const context and only look that struct up, so decoding has
 * to come first. What they give when the lookup fails differs by group: -1, 0, 0.0 or -1.0. For
 * extrusions and revolutions, the sign of the u factor also decides which stored limit counts as
 * the lower one.
 */
#include "reader/geomlib/GeomSweptSurfaces.h"

#include "reader/file/CgmQueries.h"
#include "reader/geomlib/GeomDecodeSupport.h"

using catv5::reader::CgmCursor;

namespace {

// This and the three lookups below give null when the record has no struct of the wanted type, so
// callers test the pointer before using a field.
const CgmExtrudeData* Extrude(int i, const V5FileContext* c) {
  return CgmDecodedAs<CgmExtrudeData>(i, kCgmTypeExtrude, c);
}
const CgmRevolveData* Revolve(int i, const V5FileContext* c) {
  return CgmDecodedAs<CgmRevolveData>(i, kCgmTypeRevolve, c);
}
const CgmOffsetSurfaceData* Offset(int i, const V5FileContext* c) {
  return CgmDecodedAs<CgmOffsetSurfaceData>(i, kCgmTypeOffsetSurface, c);
}
const CgmProcOffsetSurfaceData* ProcOffset(int i, const V5FileContext* c) {
  return CgmDecodedAs<CgmProcOffsetSurfaceData>(i, kCgmTypeProcOffsetSurface, c);
}

// The limit of a pair chosen by the factor's sign: the first unless it is below 0.
int Limit(double factor, bool upper, double e1, double e2, std::int32_t m1, std::int32_t m2, double* out) {
  // For a factor of 2 the lower limit is e1 and the upper e2; for -2 the lower is e2 and the upper
  // e1. Zero picks as a positive factor does.
  const bool first = (factor < 0) == upper;
  *out = first ? e1 : e2;
  // The integer stored with the chosen limit is returned, so value and integer swap together. It
  // is data, not a status code.
  return first ? m1 : m2;
}

// Returning 0 lets a getter write its value and report success in one expression. Callers test
// their pointer first, so a failed lookup leaves out untouched.
int Out1(double v, double* out) {
  *out = v;
  return 0;
}

// The pointer is only tested, never read. Because v is evaluated before the call, callers must
// guard their own field access and pass a dummy 0.0 for null.
int Keep(const void* data, double v, double* out) {
  if (data != nullptr) *out = v;
  return 0;
}

}  // namespace

int CgmDecodeExtrude(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeExtrude, context, &in);
  if (record == nullptr) return -1;
  CgmExtrudeData e{};
  double v[9];
  // The chain stops at the first failed read, and its order is the payload's order: nine doubles,
  // then the two integers. Nothing has been attached yet, so a failure leaves no half-filled
  // struct on the record.
  if (!in.FixedDoubles<9>(v) || !in.Integer(&e.M1) || !in.Integer(&e.M2)) return -1;
  CgmCopy3(e.Direction, v);
  e.VMin = v[3], e.VMax = v[4], e.A = v[5], e.B = v[6], e.E1 = v[7], e.E2 = v[8];
  // The struct is a local, so the record is given a copy that outlives this call.
  return CgmAttachCopy(record, e);
}

int CgmDecodeRevolve(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeRevolve, context, &in);
  if (record == nullptr) return -1;
  // The zeroing matters: it is what KeptDouble falls back on when the payload has no room for it.
  CgmRevolveData r{};
  double v[16], w[4];
  // Stored order is sixteen doubles, two integers, four doubles and one integer. The doubles
  // cannot be read in one go because the integers lie between them.
  if (!in.FixedDoubles<16>(v) || !in.Integer(&r.M1) || !in.Integer(&r.M2) || !in.FixedDoubles<4>(w) || !in.Integer(&r.KeptInt))
    return -1;
  CgmCopy3(r.Origin, v);
  CgmCopy3(r.XAxis, v + 3);
  CgmCopy3(r.YAxis, v + 6);
  CgmCopy3(r.ZAxis, v + 9);
  // The v limits come before the u limits in the payload.
  r.S1 = v[12], r.S2 = v[13], r.E1 = v[14], r.E2 = v[15];
  r.P = w[0], r.Q = w[1], r.Ku = w[2], r.Uo = w[3];
  // A payload that ends before the kept double leaves it 0.
  if (in.Left() >= 8) in.Double(&r.KeptDouble);
  return CgmAttachCopy(record, r);
}

int CgmDecodeOffsetSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeOffsetSurface, context, &in);
  if (record == nullptr) return -1;
  CgmOffsetSurfaceData o{};
  std::uint16_t kept = 0;
  // A 16-bit value sits between the distance and the four limits, so the fields are read one by
  // one rather than as a run of doubles.
  if (!in.Double(&o.Distance) || !in.Short(&kept) || !in.FixedDoubles<4>(o.Limits)) return -1;
  // The cursor delivers the 16 bits unsigned; the cast restores the sign, so 0xFFFF becomes -1.
  o.Kept = static_cast<std::int16_t>(kept);
  return CgmAttachCopy(record, o);
}

// The struct consists of doubles alone, which lets the shared reader fill it. A field of another
// type would need a decoder written out like those above.
int CgmDecodeProcOffsetSurface(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmProcOffsetSurfaceData>(index, kCgmTypeProcOffsetSurface, context);
}

int CgmDecodeSweptSurface(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  // A missing record is turned into -1, which matches no case and so ends in the default.
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeExtrude: return CgmDecodeExtrude(index, context);
    case kCgmTypeRevolve: return CgmDecodeRevolve(index, context);
    default: return -1;
  }
}

int CgmDecodeOffsetSurfaces(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeOffsetSurface: return CgmDecodeOffsetSurface(index, context);
    case kCgmTypeProcOffsetSurface: return CgmDecodeProcOffsetSurface(index, context);
    default: return -1;
  }
}

// Extrusion.
int CgmGetExtrudeDirection(int i, double out[3], const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  if (p == nullptr) return -1;
  CgmCopy3(out, p->Direction);
  return 0;
}
int CgmGetExtrudeVMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  return p != nullptr ? Out1(p->VMin, out) : -1;
}
int CgmGetExtrudeVMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  return p != nullptr ? Out1(p->VMax, out) : -1;
}
double CgmScaleExtrudeU(int i, double u, int flag, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  if (p == nullptr) return 0.0;
  const double sg = p->A < 0 ? -1.0 : 1.0;
  // B is in scaled units and takes the sign of A. With B = 3 and u = 10, A = 2 gives 5 - 3 = 2 and
  // A = -2 gives -5 + 3 = -2; a nonzero flag leaves out B. A must not be zero.
  return flag == 0 ? u / p->A - sg * p->B : u / p->A;
}
double CgmUnscaleExtrudeU(int i, double s, int flag, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  if (p == nullptr) return 0.0;
  const double sg = p->A < 0 ? -1.0 : 1.0;
  // Exact reverse of the scaling for the same flag: with A = -2, B = 3 and s = -2 it gives (-3 -
  // 2) * -2 = 10.
  return flag == 0 ? (sg * p->B + s) * p->A : p->A * s;
}
int CgmGetExtrudeUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  // With E1 = 1, E2 = 4 and A = -1 this writes 4 and returns M2. The 0 for a failed lookup looks
  // the same as a stored integer of 0.
  return p != nullptr ? Limit(p->A, false, p->E1, p->E2, p->M1, p->M2, out) : 0;
}
int CgmGetExtrudeUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  return p != nullptr ? Limit(p->A, true, p->E1, p->E2, p->M1, p->M2, out) : 0;
}
int CgmIsExtrudeReversed(int i, const V5FileContext* c) {
  const auto* p = Extrude(i, c);
  // A failed lookup gives 0, the same answer as for a surface that is not reversed.
  return p != nullptr && !(p->A >= 0) ? 1 : 0;
}

// Revolution.
int CgmGetRevolveOrigin(int i, double out[3], const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  if (p == nullptr) return -1;
  CgmCopy3(out, p->Origin);
  return 0;
}
int CgmGetRevolveXAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  if (p == nullptr) return -1;
  CgmCopy3(out, p->XAxis);
  return 0;
}
int CgmGetRevolveYAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  if (p == nullptr) return -1;
  CgmCopy3(out, p->YAxis);
  return 0;
}
int CgmGetRevolveZAxis(int i, double out[3], const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  if (p == nullptr) return -1;
  CgmCopy3(out, p->ZAxis);
  return 0;
}
double CgmGetRevolveVMin(int i, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  // Same conversion as CgmUnscaleRevolveV, applied to the stored limit: S1 = 6, P = 2 and Q = 3
  // give 9.
  return p != nullptr ? p->S1 / p->P * p->Q : 0.0;
}
double CgmGetRevolveVMax(int i, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  return p != nullptr ? p->S2 / p->P * p->Q : 0.0;
}
double CgmGetRevolveVScale(int i, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  return p != nullptr ? p->P : -1.0;
}
double CgmScaleRevolveU(int i, double u, int flag, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  if (p == nullptr) return 0.0;
  // Uo is in unscaled units and comes off before the division, unlike the extrusion's B. With Ku =
  // 2, Uo = 4 and u = 10 the result is 3, or 5 for a nonzero flag.
  return flag == 0 ? (u - p->Uo) / p->Ku : u / p->Ku;
}
double CgmUnscaleRevolveU(int i, double s, int flag, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  if (p == nullptr) return 0.0;
  return flag == 0 ? p->Ku * s + p->Uo : p->Ku * s;
}
double CgmScaleRevolveV(int i, double v, int, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  // Undoes the v unscaling: with P = 2 and Q = 3, 9 goes back to 6. The unnamed flag plays no
  // part, and Q must not be zero.
  return p != nullptr ? p->P * v / p->Q : 0.0;
}
double CgmUnscaleRevolveV(int i, double s, int, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  return p != nullptr ? s / p->P * p->Q : 0.0;
}
int CgmGetRevolveUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  // Ku plays the part that A has for extrusions, so a negative Ku makes E2 the lower limit.
  return p != nullptr ? Limit(p->Ku, false, p->E1, p->E2, p->M1, p->M2, out) : 0;
}
int CgmGetRevolveUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  return p != nullptr ? Limit(p->Ku, true, p->E1, p->E2, p->M1, p->M2, out) : 0;
}
int CgmIsRevolveReversed(int i, const V5FileContext* c) {
  const auto* p = Revolve(i, c);
  return p != nullptr && !(p->Ku >= 0) ? 1 : 0;
}

// Offset surfaces.
int CgmGetOffsetSurfaceDistance(int i, double* out, const V5FileContext* c) {
  const auto* p = Offset(i, c);
  return Keep(p, p != nullptr ? p->Distance : 0.0, out);
}
int CgmGetOffsetSurfaceFirstLimit(int i, double* out, const V5FileContext* c) {
  const auto* p = Offset(i, c);
  // The four limits are handed out in stored order, with no swap by sign.
  return Keep(p, p != nullptr ? p->Limits[0] : 0.0, out);
}
int CgmGetOffsetSurfaceSecondLimit(int i, double* out, const V5FileContext* c) {
  const auto* p = Offset(i, c);
  return Keep(p, p != nullptr ? p->Limits[1] : 0.0, out);
}
int CgmGetOffsetSurfaceThirdLimit(int i, double* out, const V5FileContext* c) {
  const auto* p = Offset(i, c);
  return Keep(p, p != nullptr ? p->Limits[2] : 0.0, out);
}
int CgmGetOffsetSurfaceFourthLimit(int i, double* out, const V5FileContext* c) {
  const auto* p = Offset(i, c);
  return Keep(p, p != nullptr ? p->Limits[3] : 0.0, out);
}
int CgmGetOffsetSurfaceBase(int i, const V5FileContext* c) {
  // Only the record's type is checked here, not its decoded struct, so the base can be found
  // before the surface is decoded.
  if (CgmGetTypedRecord(i, kCgmTypeOffsetSurface, c) == nullptr) return -1;
  // Children count from 0, so 1 is the second child.
  const int base = CgmGetChildIndex(c, i, 1);
  return base >= 0 ? base : -1;
}
int CgmGetOffsetSurfaceBaseType(int i, const V5FileContext* c) {
  const int base = CgmGetOffsetSurfaceBase(i, c);
  // A valid child index may still lead to no record, hence the second test before the type is
  // read.
  const CgmRecord* record = base >= 0 ? CgmGetRecord(base, c) : nullptr;
  return record != nullptr ? record->Type : -1;
}

int CgmGetProcOffsetSurfaceDistance(int i, double* out, const V5FileContext* c) {
  const auto* p = ProcOffset(i, c);
  // Unlike the getters of the plain offset surface, this group reports a failed lookup with -1.
  return p != nullptr ? Out1(p->Distance, out) : -1;
}
int CgmGetProcOffsetSurfaceUMin(int i, double* out, const V5FileContext* c) {
  const auto* p = ProcOffset(i, c);
  return p != nullptr ? Out1(p->UMin, out) : -1;
}
int CgmGetProcOffsetSurfaceVMin(int i, double* out, const V5FileContext* c) {
  const auto* p = ProcOffset(i, c);
  return p != nullptr ? Out1(p->VMin, out) : -1;
}
int CgmGetProcOffsetSurfaceUMax(int i, double* out, const V5FileContext* c) {
  const auto* p = ProcOffset(i, c);
  return p != nullptr ? Out1(p->UMax, out) : -1;
}
int CgmGetProcOffsetSurfaceVMax(int i, double* out, const V5FileContext* c) {
  const auto* p = ProcOffset(i, c);
  return p != nullptr ? Out1(p->VMax, out) : -1;
}
