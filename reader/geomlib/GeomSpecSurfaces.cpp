#include "reader/geomlib/GeomSpecSurfaces.h"

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomFillets.h"
#include "reader/geomlib/GeomRuled.h"

using catv5::reader::CgmCursor;

int CgmDecodeDraftSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeDraftSurface, context, &in);
  if (record == nullptr) return -1;
  CgmDraftSurfaceData d{};
  if (!in.Short(&d.Code1) || !in.Short(&d.Code2)) return -1;
  return CgmAttachCopy(record, d);
}

int CgmDecodeChamferSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeChamferSurface, context, &in);
  if (record == nullptr) return -1;
  CgmChamferSurfaceData d{};
  if (!in.Short(&d.Code1) || !in.Short(&d.Code2) || !in.Byte(&d.Flag) || !in.Short(&d.Code3)) return -1;
  return CgmAttachCopy(record, d);
}

int CgmDecodeSpecSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeSpecSurface, context, &in);
  if (record == nullptr) return -1;
  CgmSpecSurfaceData d{};
  if (!in.Short(&d.Code) || !in.FixedDoubles<4>(d.Values)) return -1;
  return CgmAttachCopy(record, d);
}

int CgmDecodeFilletRuleDraftChamfer(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeFillet: return CgmDecodeFillet(index, context);
    case kCgmTypeDraftSurface: return CgmDecodeDraftSurface(index, context);
    case kCgmTypeRuleSurface: return CgmDecodeRuleSurface(index, context);
    case kCgmTypeChamferSurface: return CgmDecodeChamferSurface(index, context);
    default: return -1;
  }
}

const CgmDraftSurfaceData* CgmGetDraftSurfaceData(int index, const V5FileContext* c) {
  return CgmDecodedAs<CgmDraftSurfaceData>(index, kCgmTypeDraftSurface, c);
}
const CgmChamferSurfaceData* CgmGetChamferSurfaceData(int index, const V5FileContext* c) {
  return CgmDecodedAs<CgmChamferSurfaceData>(index, kCgmTypeChamferSurface, c);
}
const CgmSpecSurfaceData* CgmGetSpecSurfaceData(int index, const V5FileContext* c) {
  return CgmDecodedAs<CgmSpecSurfaceData>(index, kCgmTypeSpecSurface, c);
}
