/*
 * Decodes the packed visual attributes held in a property's byte record and manages that record's
 * lifetime. The readers fetch the record through one null-tolerant helper, then take flag bits
 * from byte 1 to learn which optional fields are present and so where a value sits. When the flag
 * value passes 32, several of them also consult the last byte, which tells whether a stored field
 * is effective. Decoding changes nothing in the property, so the getters can run in any order once
 * a record is set.
 */
#include "reader/spec/CC5SpecProperty.h"

#include <cstring>

#include "catv5/reader/CUtByteArray.h"

namespace {

// Folds a null property, a missing record and a record without bytes into one null result, so
// callers need a single test before indexing.
const CUtByteArray* Record(const CC5SpecProperty* p) {
  const CUtByteArray* r = CC5SpecProperty::GetData(p);
  return r != nullptr && r->data != nullptr ? r : nullptr;
}

int Byte(const CUtByteArray* r, int i) { return CUtByteArray::GetAt(r, i); }
int Flag(const CUtByteArray* r) { return Byte(r, 1); }
int LastByte(const CUtByteArray* r) { return Byte(r, r->length - 1); }

// Byte positions of the line fields by the layout F mod 32; 0 for none.
int ThicknessAt(int layout) {
  // Fields are packed from byte 2 in a fixed order: three colour bytes if bit 1 is set, one
  // opacity byte for bit 2, one line type byte for bit 8, then thickness. Layout 27 = 16 + 8 + 2 +
  // 1 therefore gives 2 + 3 + 1 + 1 = 7.
  switch (layout) {
    case 16: return 2;
    case 17: return 5;
    case 18: case 24: return 3;
    case 19: case 25: return 6;
    case 26: return 4;
    case 27: return 7;
    default: return 0;
  }
}

int LineTypeAt(int layout) {
  switch (layout) {
    case 8: case 24: return 2;
    case 9: case 25: return 5;
    case 10: case 26: return 3;
    case 11: case 27: return 6;
    default: return 0;
  }
}

int LegacyThicknessAt(int layout) {
  switch (layout) {
    // Colour takes four bytes here and bit 2 adds none, so 17 and 19 both give 2 + 4 = 6.
    case 16: return 2;
    case 17: case 19: return 6;
    case 24: return 3;
    case 25: case 27: return 7;
    default: return 0;
  }
}

int LegacyLineTypeAt(int layout) {
  switch (layout) {
    case 8: case 24: return 2;
    case 9: case 11: case 25: case 27: return 6;
    default: return 0;
  }
}

// The current line getters: the effective flags are F for a plain record and
// the last byte for an extended one; the position follows F mod 32.
bool LineField(const CC5SpecProperty* p, int* value, int bit, int (*at)(int)) {
  if (value != nullptr) *value = -1;
  const CUtByteArray* r = Record(p);
  if (r == nullptr) return false;
  const int f = Flag(r);
  // A missing flag byte reads as -1, which has every bit set and would pass the mask test below.
  if (f < 0) return false;
  // With F = 59 the last byte decides whether the field counts, while the position still comes
  // from 59 % 32 = 27.
  const int test = f <= 32 ? f : LastByte(r);
  if (test < 0 || (test & bit) == 0) return false;
  const int position = at(f % 32);
  if (position == 0) return false;
  if (value != nullptr) *value = Byte(r, position);
  return true;
}

bool LegacyField(const CC5SpecProperty* p, int* value, int (*at)(int)) {
  // Failure leaves 1 here, where the current getters leave -1.
  if (value != nullptr) *value = 1;
  const CUtByteArray* r = Record(p);
  if (r == nullptr) return false;
  const int f = Flag(r);
  if (f < 0) return false;
  const int position = at(f % 32);
  if (position == 0) return false;
  if (value != nullptr) *value = Byte(r, position);
  return true;
}

}  // namespace

CC5SpecProperty::CC5SpecProperty(int keepOffsets) {
  if (keepOffsets == 1) m_offsets = new std::int32_t[2]();
}

CC5SpecProperty::~CC5SpecProperty() {
  delete m_record;
  delete[] m_offsets;
}

void CC5SpecProperty::SetData(CUtByteArray* record) {
  // Setting the record already held must do nothing; otherwise it would be deleted and then kept
  // as a dangling pointer.
  if (record == m_record) return;
  delete m_record;
  m_record = record;
}

int CC5SpecProperty::CheckColorKind(const CC5SpecProperty* p) {
  if (p == nullptr) return -1;
  return p->m_kind == 128 || (p->m_kind >= 235 && p->m_kind <= 239) ? 0 : -1;
}

int CC5SpecProperty::CheckGlobalKind(const CC5SpecProperty* p) {
  if (p == nullptr) return -1;
  return p->m_kind == 233 || p->m_kind == 234 ? 0 : -1;
}

bool CC5SpecProperty::HasColorFlag(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr || Flag(r) < 0) return false;
  const int g = Flag(r) % 4;
  return g == 1 || g == 3;
}

bool CC5SpecProperty::HasLayerFlag(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  // True when bit 4 is set: 5 % 8 = 5 passes, 8 % 8 = 0 does not.
  return r != nullptr && Flag(r) >= 0 && Flag(r) % 8 > 3;
}

void CC5SpecProperty::GetColor(const CC5SpecProperty* p, int rgb[3]) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr || rgb == nullptr) return;
  // Kind 128 stores the colour from byte 1 in blue, green, red order; other kinds have the flag
  // byte there and start with red at byte 2.
  if (p->m_kind == 128) {
    rgb[0] = Byte(r, 3);
    rgb[1] = Byte(r, 2);
    rgb[2] = Byte(r, 1);
  } else {
    rgb[0] = Byte(r, 2);
    rgb[1] = Byte(r, 3);
    rgb[2] = Byte(r, 4);
  }
}

const unsigned char* CC5SpecProperty::GetColorBytes(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr) return nullptr;
  // The result points into the record, so it lasts only until the record is replaced or freed.
  const int at = p->m_kind == 128 ? 1 : 2;
  return at < r->length ? r->data + at : nullptr;
}

void CC5SpecProperty::GetLayer(const CC5SpecProperty* p, int* layer) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr || layer == nullptr) return;
  const int f = Flag(r);
  if (f < 0 || (f & 4) == 0) return;
  // F = 68 has the layer bit and 68 / 64 = 1, so a byte 2 of 10 gives layer 266.
  const int value = Byte(r, 2) + 256 * (f / 64);
  *layer = value > 1000 ? -1 : value;
}

int CC5SpecProperty::GetShowState(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr) return 0;
  const int f = Flag(r);
  if (f < 0) return 0;
  // Hidden needs bits 8 and 1 together; not pickable needs bit 2 with bit 32 clear. F = 11 gives
  // 3, F = 43 gives 2.
  const bool hidden = f % 16 > 8 && (f % 16) % 2 == 1;
  const bool notPickable = f % 64 < 32 && f % 4 > 1;
  return 2 * (hidden ? 1 : 0) + (notPickable ? 1 : 0);
}

int CC5SpecProperty::GetTransparency(const CC5SpecProperty* p, int* value) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr) return -1;
  if (value != nullptr) *value = 0;
  const int F = Flag(r);
  if (F < 0) return -1;
  const int f = F % 64;
  const int g = f % 4;
  int opacity;
  // Opacity directly follows the flag byte, or the three colour bytes when those are present: F =
  // 3 with byte 5 = 200 yields 55.
  if (g == 2) opacity = Byte(r, 2);
  else if (g == 3) opacity = Byte(r, 5);
  else return -1;
  if (value != nullptr) *value = 255 - opacity;
  if (f <= 32) return 2;
  const int last = LastByte(r);
  const int h = last < 0 ? -1 : (last % 32) % 4;
  return h == 2 || h == 3 ? 1 : 0;
}

bool CC5SpecProperty::GetLineType(const CC5SpecProperty* p, int* value) { return LineField(p, value, 8, LineTypeAt); }

bool CC5SpecProperty::GetLineThickness(const CC5SpecProperty* p, int* value) {
  return LineField(p, value, 16, ThicknessAt);
}

bool CC5SpecProperty::GetLegacyLineType(const CC5SpecProperty* p, int* value) {
  return LegacyField(p, value, LegacyLineTypeAt);
}

bool CC5SpecProperty::GetLegacyLineThickness(const CC5SpecProperty* p, int* value) {
  return LegacyField(p, value, LegacyThicknessAt);
}

int CC5SpecProperty::GetFlagByte(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  // Two bytes are required so that the flag byte exists.
  if (r == nullptr || r->length < 2) return -1;
  const int f = Flag(r);
  return f < 32 ? f : LastByte(r);
}

int CC5SpecProperty::GetExtendedFlags(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr || r->length < 2 || Flag(r) < 33) return -1;
  return LastByte(r);
}

bool CC5SpecProperty::HasAssemblyColor(const CC5SpecProperty* p) {
  const CUtByteArray* r = Record(p);
  if (r == nullptr || r->length <= 0 || p->m_name == nullptr || std::strcmp(p->m_name, "VPAsm") != 0) return false;
  const int F = Flag(r);
  if (F < 0 || (F & 1) == 0) return false;
  const int f = F % 64;
  // A plain record is recognised by its leading byte 132, an extended one by the colour bit of its
  // last byte.
  if (f <= 32) return Byte(r, 0) == 132;
  return (LastByte(r) & 1) != 0;
}
