#include "reader/geomlib/GeomTopology.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/geomlib/GeomDecodeSupport.h"

using catv5::reader::CgmCursor;

namespace {

bool FixedShorts(CgmCursor& in, std::int16_t* out, std::int64_t n) { return in.Halves(out, n); }

// A short by the width rule of the level (compact at 22 and from 24 on).
bool LevelShort(CgmCursor& in, std::int16_t* out) {
  std::uint16_t v = 0;
  if (!in.Short(&v)) return false;
  *out = static_cast<std::int16_t>(v);
  return true;
}

// count senses from single bits, starting at bit firstBit of the byte already
// read and going on through the next bytes: 1 for a set bit, -1 for a clear one.
bool SensesFromBits(CgmCursor& in, std::uint8_t first, int firstBit, std::int16_t* out, std::int64_t count) {
  std::uint8_t byte = first;
  int bit = firstBit;
  for (std::int64_t k = 0; k < count; ++k) {
    if (bit == 8) {
      if (!in.Byte(&byte)) return false;
      bit = 0;
    }
    out[k] = (byte >> bit & 1) != 0 ? 1 : -1;
    ++bit;
  }
  return true;
}

// Every caller writes all n values before the structure is attached (a
// failing decoder frees them unread): taken without zeroing.
std::int16_t* NewShorts(std::int64_t n) {
  return static_cast<std::int16_t*>(
      CgmNewDecodedArrayRaw(static_cast<std::size_t>(n > 0 ? n : 1), sizeof(std::int16_t)));
}

// The record with its earlier structure released and the cursor on its
// payload, for a record the caller has looked up: false without payload.
bool BeginAt(CgmRecord* record, V5FileContext* context, CgmCursor* in) {
  CgmResetDecoded(record);
  return CgmPayloadCursor(record, context, in);
}

// CgmAttachCopy for a record of the type whose earlier structure BeginAt has
// released: a structure carved in the loader's decoding step is hung on it
// with the type's in-block bits, without the test for an earlier one.
template <CgmRecordType kType, class T>
int AttachFresh(CgmRecord* record, const T& value) {
  return CgmAttachCopyWith(record, value, [record](void* carved) {
    record->Data = carved;
    record->InBlock = static_cast<std::uint8_t>(record->InBlock | kCgmAttachBits.Bits[kType]);
  });
}

template <class T, CgmRecordType kType>
int DecodeShortValue(CgmRecord* record, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  if (!BeginAt(record, context, &in)) return -1;
  T data{};
  if (!LevelShort(in, reinterpret_cast<std::int16_t*>(&data))) return -1;
  return AttachFresh<kType>(record, data);
}

bool ReadSkin(CgmCursor& in, const CgmRecord* record, int level, CgmSkinData* skin) {
  std::int64_t n = 0;
  if (level <= 22) {
    std::uint32_t masked = 0;
    if (!in.Masked(&masked)) return false;
    n = masked;
    if (!in.Fits(level < 22 ? n + 2 : n, 2)) return false;
  } else {
    n = record->ChildCount;
    const std::int64_t bitBytes = n > 4 ? (n - 4 + 7) / 8 : 0;
    if (!in.Fits(1 + bitBytes, 1)) return false;
  }
  skin->Senses = NewShorts(n + 2);
  if (skin->Senses == nullptr) return false;
  skin->Count = static_cast<std::int32_t>(n);
  std::int16_t* s = skin->Senses;
  if (level < 22) return FixedShorts(in, s, n + 2);
  if (level == 22) return LevelShort(in, &s[0]) && FixedShorts(in, s + 1, n) && LevelShort(in, &s[n + 1]);
  if (level >= 30 && !in.Skip(1)) return false;
  std::uint8_t b0 = 0;
  if (!in.Byte(&b0)) return false;
  s[0] = (b0 & 3) != 0 ? static_cast<std::int16_t>(b0 & 3) : -1;
  return SensesFromBits(in, b0, 4, s + 1, n) && LevelShort(in, &s[n + 1]);
}

bool ReadLoop(CgmCursor& in, int level, CgmLoopData* loop) {
  std::uint32_t masked = 0;
  if (!in.Masked(&masked)) return false;
  const std::int64_t n = masked;
  const std::int64_t values = 3 * n + 3;
  if (level < 22 && !in.Fits(values, 2)) return false;
  if (level == 22 && !in.Fits(3 * n, 2)) return false;
  if (level >= 23 && !in.Fits(1 + std::max<std::int64_t>(1, (3 * n + 7) / 8), 1)) return false;
  loop->Values = NewShorts(values);
  if (loop->Values == nullptr) return false;
  loop->Count = static_cast<std::int32_t>(n);
  std::int16_t* v = loop->Values;
  if (level < 22) {
    if (!FixedShorts(in, v, values)) return false;
  } else if (level == 22) {
    if (!LevelShort(in, &v[0]) || !LevelShort(in, &v[1]) || !LevelShort(in, &v[2]) || !FixedShorts(in, v + 3, 3 * n))
      return false;
  } else {
    std::uint8_t b0 = 0, b1 = 0;
    if (!in.Byte(&b0) || !in.Byte(&b1)) return false;
    v[0] = (b0 & 0x80) != 0 ? -1 : 1;
    v[1] = (b0 & 0x10) != 0 ? -1 : 1;
    v[2] = -1;
    if (!SensesFromBits(in, b1, 0, v + 3, 3 * n)) return false;
  }
  if (in.Left() == 0) return true;
  if (!LevelShort(in, &loop->Kind)) return false;
  const bool extra = level == 22 ? loop->Kind == 3 : loop->Kind == 1 || loop->Kind == 3;
  if (!extra) return true;
  loop->Extra = static_cast<CgmLoopExtra*>(CgmNewDecodedArray(1, sizeof(CgmLoopExtra)));
  if (loop->Extra == nullptr) return false;
  CgmLoopExtra* e = loop->Extra;
  if (!in.FixedDoubles<4>(e->Doubles)) return false;
  for (std::int32_t& value : e->Ints) {
    if (level >= 29) value = 1;
    else if (!in.Integer(&value)) return false;
  }
  if (!in.Byte(&e->Byte)) return false;
  return in.Left() < 24 || in.Floats(e->Floats, 6);
}

}  // namespace

int CgmDecodeCompositeCurve(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeCompositeCurve, context);
  return record != nullptr ? CgmDecodeCompositeCurveAt(record, index, context) : -1;
}

int CgmDecodeCompositeCurveAt(CgmRecord* record, int, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  if (!BeginAt(record, context, &in)) return -1;
  std::uint32_t masked = 0;
  if (!in.Masked(&masked)) return -1;
  const std::int64_t n = masked;
  const int level = context->CgmLevel;
  if (!in.Fits(2 * n, 2)) return -1;
  CgmCompositeCurveData curve{};
  curve.Values = NewShorts(2 * n + 1);
  if (curve.Values == nullptr) return -1;
  curve.Count = static_cast<std::int32_t>(n);
  bool ok = false;
  if (level < 22 || level == 23) {
    ok = FixedShorts(in, curve.Values, 2 * n + 1) && FixedShorts(in, &curve.Last, 1);
  } else {
    ok = FixedShorts(in, curve.Values, 2 * n) && LevelShort(in, &curve.Values[2 * n]) && LevelShort(in, &curve.Last);
  }
  if (!ok || CgmAttachCopy(record, curve) != 0) {
    CgmFreeDecodedArray(curve.Values);
    return -1;
  }
  return 0;
}

int CgmDecodeType510(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmType510, context);
  return record != nullptr ? CgmDecodeType510At(record, index, context) : -1;
}

int CgmDecodeType510At(CgmRecord* record, int, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  if (!BeginAt(record, context, &in)) return -1;
  CgmType510Data data{};
  if (!in.Byte(&data.Value)) return -1;
  return AttachFresh<kCgmType510>(record, data);
}

int CgmDecodeType511(int, V5FileContext*) { return 0; }

int CgmDecodeFace(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeFace, context);
  return record != nullptr ? DecodeShortValue<CgmFaceData, kCgmTypeFace>(record, context) : -1;
}

int CgmDecodeFaceAt(CgmRecord* record, int, V5FileContext* context) {
  return DecodeShortValue<CgmFaceData, kCgmTypeFace>(record, context);
}

int CgmDecodeType524(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmType524, context);
  return record != nullptr ? DecodeShortValue<CgmType524Data, kCgmType524>(record, context) : -1;
}

int CgmDecodeSolid(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeSolid, context, &in);
  if (record == nullptr) return -1;
  CgmSolidData data{};
  if (!in.Integer(&data.Value) || !LevelShort(in, &data.Short)) return -1;
  return CgmAttachCopy(record, data);
}

int CgmDecodeSkin(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeSkin, context);
  return record != nullptr ? CgmDecodeSkinAt(record, index, context) : -1;
}

int CgmDecodeSkinAt(CgmRecord* record, int, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  if (!BeginAt(record, context, &in)) return -1;
  CgmSkinData skin{};
  if (!ReadSkin(in, record, context->CgmLevel, &skin) || CgmAttachCopy(record, skin) != 0) {
    CgmFreeDecodedArray(skin.Senses);
    return -1;
  }
  return 0;
}

int CgmDecodeLoop(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetTypedRecord(index, kCgmTypeLoop, context);
  return record != nullptr ? CgmDecodeLoopAt(record, index, context) : -1;
}

namespace {

// A compact short of a level-22 stream in the machine's byte order at p: the
// bytes it takes, or 0 when they are not all among the `left` there.
inline std::size_t Level22ShortAt(const unsigned char* p, std::size_t left, std::int16_t* out) {
  std::uint16_t value = 0;
  const std::size_t used = CgmCursor::ShortAt(p, left, false, &value);
  *out = static_cast<std::int16_t>(value);
  return used;
}

// The loader's common loop: level 22 in the machine's byte order, undecoded,
// of a kind without the extra block. Every read is checked first, then the
// structure and its values are written in one carved piece of the current
// block. False, with nothing changed, for any other loop or when the piece
// does not fit: the general path below decodes it with its own failures.
inline bool DecodeLevel22LoopInBlock(CgmRecord* record, const V5FileContext* context) {
  if (context->CgmLevel != 22 || context->SwapBytes != 0 || record->Data != nullptr) return false;
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in)) return false;
  std::uint32_t masked = 0;
  if (!in.Masked(&masked)) return false;
  const unsigned char* p = in.Here();
  std::size_t left = in.Left();
  std::int16_t lead[3];
  for (std::int16_t& value : lead) {
    const std::size_t used = Level22ShortAt(p, left, &value);
    if (used == 0) return false;
    p += used;
    left -= used;
  }
  const std::uint64_t n = masked;
  if (6 * n > left) return false;
  const unsigned char* senses = p;
  p += 6 * n;
  left -= static_cast<std::size_t>(6 * n);
  std::int16_t kind = 0;
  if (left != 0 && (Level22ShortAt(p, left, &kind) == 0 || kind == 3)) return false;
  constexpr std::size_t kHead = (sizeof(CgmLoopData) + 7) & ~std::size_t{7};
  static_assert(sizeof(CgmLoopData) == kHead && offsetof(CgmLoopData, Count) == kHead - 8);
  auto* at = static_cast<unsigned char*>(
      CgmCarveInCurrentBlock(kHead + static_cast<std::size_t>(3 * n + 3) * sizeof(std::int16_t), false));
  if (at == nullptr) return false;
  // The head's last word holds the count, the kind and padding: zeroed first.
  CgmZeroCarved(at + kHead - 8, 8);
  auto* d = reinterpret_cast<CgmLoopData*>(at);
  auto* v = reinterpret_cast<std::int16_t*>(at + kHead);
  d->Values = v;
  d->Extra = nullptr;
  d->Count = static_cast<std::int32_t>(n);
  d->Kind = kind;
  v[0] = lead[0];
  v[1] = lead[1];
  v[2] = lead[2];
  if (n == 4) {
    // Four edges, a face of a box: a copy of known size.
    std::memcpy(v + 3, senses, 24);
  } else {
    std::memcpy(v + 3, senses, static_cast<std::size_t>(6 * n));
  }
  record->Data = d;
  record->InBlock = static_cast<std::uint8_t>(record->InBlock | kCgmAttachBits.Bits[kCgmTypeLoop]);
  return true;
}

// Every other loop, with its own failures; out of line, so that the common
// loop does not pay for its registers.
[[gnu::noinline]] int DecodeLoopGeneral(CgmRecord* record, V5FileContext* context);

}  // namespace

int CgmDecodeLoopAt(CgmRecord* record, int, V5FileContext* context) {
  if (DecodeLevel22LoopInBlock(record, context)) return 0;
  return DecodeLoopGeneral(record, context);
}

namespace {

int DecodeLoopGeneral(CgmRecord* record, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  if (!BeginAt(record, context, &in)) return -1;
  CgmLoopData loop{};
  if (!ReadLoop(in, context->CgmLevel, &loop) || CgmAttachCopy(record, loop) != 0) {
    CgmFreeDecodedArray(loop.Values);
    CgmFreeDecodedArray(loop.Extra);
    return -1;
  }
  return 0;
}

}  // namespace

int CgmDecodeTopology(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  switch (record != nullptr ? record->Type : -1) {
    case kCgmTypeCompositeCurve: return CgmDecodeCompositeCurve(index, context);
    case kCgmType510: return CgmDecodeType510(index, context);
    case kCgmType511: return CgmDecodeType511(index, context);
    case kCgmTypeFace: return CgmDecodeFace(index, context);
    case kCgmTypeSkin: return CgmDecodeSkin(index, context);
    case kCgmTypeLoop: return CgmDecodeLoop(index, context);
    case kCgmType524: return CgmDecodeType524(index, context);
    case kCgmTypeSolid: return CgmDecodeSolid(index, context);
    default: return -1;
  }
}

int CgmIsSkinFaceReversed(int skin, int face, int* flag, const V5FileContext* context) {
  const CgmRecord* record = CgmGetTypedRecord(skin, kCgmTypeSkin, context);
  if (record == nullptr) return -1;
  *flag = kCgmInvalid;
  int position = -1;
  for (int k = 0; k < record->ChildCount && position < 0; ++k) {
    if (record->Children[k] == face) position = k;
  }
  const auto* data = static_cast<const CgmSkinData*>(record->Data);
  if (position < 0 || data == nullptr || data->Senses == nullptr || position + 1 > data->Count) return kCgmInvalid;
  *flag = data->Senses[position + 1] == -1 ? 1 : 0;
  return 0;
}

int CgmGetSkinFaceReversals(int skin, int* out, const V5FileContext* context) {
  const CgmRecord* record = CgmGetTypedRecord(skin, kCgmTypeSkin, context);
  if (record == nullptr) return 0;
  const auto* data = static_cast<const CgmSkinData*>(record->Data);
  if (data == nullptr || data->Senses == nullptr || data->Count < 1 || data->Count > record->ChildCount) return 0;
  for (std::int32_t i = 0; i < data->Count; ++i) out[i] = data->Senses[i + 1] == -1 ? 1 : 0;
  return 0;
}
