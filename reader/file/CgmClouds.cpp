/*
 * Decodes cloud, scan, grid, mesh and point-set records and the cloud attribute bindings, and
 * answers queries about them. A record decoder takes a cursor over the payload, fills a zeroed
 * structure and either attaches it to the record or discards it. A binding decoder builds its
 * structure apart and swaps it in only on success. The queries never decode: they read what is
 * attached, so the matching decoder has to run first. Arrays handed out through a pointer are new
 * calloc copies that the caller frees.
 */
#include "reader/file/CgmClouds.h"

#include <cstdlib>
#include <cstring>

#include "reader/file/CgmAttributes.h"
#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

using catv5::reader::CgmCursor;

namespace {

constexpr CgmRecordType kOfPoints = 401, kScan = 402, kGrid = 403, kMesh = 404, kSetOfScans = 405,
                        kSetOfGrids = 406, kPointSetFloats = 420, kPointSetDoubles = 421;

// Bytes an integer takes at least at the context's level.
std::size_t IntegerBytes(const V5FileContext* c) { return CgmUsesCompactIntegers(c->CgmLevel) ? 1 : 4; }

// The record of the type with its payload cursor, or null.
CgmRecord* Begin(int index, CgmRecordType type, V5FileContext* c, CgmCursor* in) {
  // The reset runs before the payload is looked at, so a decode that fails afterwards does not
  // bring the earlier structure back.
  CgmRecord* record = CgmGetTypedRecord(index, type, c);
  if (record == nullptr) return nullptr;
  CgmResetDecoded(record);
  return CgmPayloadCursor(record, c, in) ? record : nullptr;
}

// Keeps the structure on success, releases it otherwise.
int Finish(bool ok, CgmRecord* record, void* data) {
  // Takes over `data` in both cases, so a decoder must not touch it afterwards. Discarding goes by
  // the record's type, which is how a half-filled structure can be released with its arrays.
  if (!ok) {
    CgmDiscardDecoded(record->Type, data);
    return -1;
  }
  CgmAttachDecoded(record, data);
  return 0;
}

// Allocates at least one element, so null means only that memory ran out and an empty list still
// gets a pointer. The zero fill matters too: entries not yet read hold null pointers and zero
// values.
template <typename T>
T* NewArray(std::int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(T)));
}

// The element count and the N elements (value, flags, attribute) of clouds of
// points, scans and grids.
bool ReadElements(CgmCursor& in, std::int32_t* count, CgmElementEntry** elements, const V5FileContext* c) {
  std::int32_t n = 0;
  // The count is checked against the bytes left before it sizes an allocation. An element takes at
  // least its integer and a flag byte, so 2 bytes with compact integers and 5 without.
  if (!in.Integer(&n) || !in.Fits(n, IntegerBytes(c) + 1)) return false;
  *elements = NewArray<CgmElementEntry>(n);
  if (*elements == nullptr) return false;
  for (std::int32_t k = 0; k < n; ++k) {
    CgmElementEntry& e = (*elements)[k];
    std::int32_t value = 0;
    if (!in.Integer(&value) || !in.Byte(&e.Flags)) return false;
    e.Value = value;
    *count = k + 1;  // the release walks the entries read so far
    // The call reports the bytes still left, not those used, so the difference is what the cursor
    // must skip: with 20 bytes before and 13 after, it moves on by 7.
    const std::int64_t left = CgmDecodeElementAttribute(in.Here(), in.Left(), &e, c);
    if (left < 0 || !in.Skip(in.Left() - static_cast<std::size_t>(left))) return false;
  }
  *count = n;
  return true;
}

// Six trailing doubles, read only when 48 bytes remain.
bool ReadOptionalBox(CgmCursor& in, double box[6]) { return in.Left() < 48 || in.Doubles(box, 6); }

// A text of a 32-bit length as a new zero-terminated copy.
bool ReadText(CgmCursor& in, char** text) {
  std::uint32_t length = 0;
  // Testing the length first keeps a corrupt value from requesting up to 4 GB and keeps the copy
  // inside the payload. Length 0 gives an empty string, not null.
  if (!in.Word(&length) || length > in.Left()) return false;
  *text = static_cast<char*>(std::malloc(std::size_t(length) + 1));
  if (*text == nullptr) return false;
  std::memcpy(*text, in.Here(), length);
  (*text)[length] = '\0';
  return in.Skip(length);
}

// Gives null for a missing context or table and for an index out of range; BindingCursor accepts
// that null, so the decoders need no check of their own.
CgmCloudAttributeBinding* BindingAt(int k, const V5FileContext* c) {
  const CgmCloudAttributeTable* table = c != nullptr ? c->CloudBindings : nullptr;
  if (table == nullptr || table->Bindings == nullptr || k < 0 || k >= table->BindingCount) return nullptr;
  return table->Bindings[k];
}

// A cursor over the binding's data after its tag lists.
bool BindingCursor(const CgmCloudAttributeBinding* b, const V5FileContext* c, CgmCursor* in) {
  // These checks keep the subtraction below from going negative. HeaderLength equal to DataLength
  // is allowed and gives an empty cursor.
  if (b == nullptr || b->Data == nullptr || b->HeaderLength < 0 || b->HeaderLength > b->DataLength) return false;
  *in = CgmCursor(b->Data + b->HeaderLength, static_cast<std::size_t>(b->DataLength - b->HeaderLength), c);
  return true;
}

// `release` frees what the old structure points to, and free then takes the structure itself. A
// null `release` suits a structure that owns no further memory.
void ReplaceDecoded(CgmCloudAttributeBinding* b, void* decoded, void (*release)(void*)) {
  if (b->Decoded != nullptr && b->Decoded != decoded) {
    if (release != nullptr) release(b->Decoded);
    std::free(b->Decoded);
  }
  b->Decoded = decoded;
}

// The cast is only as good as the type passed in, so T has to be the structure that the decoder of
// that record type attaches.
template <typename T>
const T* Decoded(int index, CgmRecordType type, const V5FileContext* c) {
  return static_cast<const T*>(CgmGetDecoded(index, type, c));
}

// A null result has two causes, and `typed` tells them apart: false for a missing record or
// another type, true for a point set that has not been decoded.
const CgmPointSetData* PointSet(int index, const V5FileContext* c, bool* typed) {
  const CgmRecord* record = CgmGetRecord(index, c);
  *typed = record != nullptr && (record->Type == kPointSetFloats || record->Type == kPointSetDoubles);
  return *typed ? static_cast<const CgmPointSetData*>(record->Data) : nullptr;
}

// A null source with a positive count succeeds and yields zeros. A count of 0 also succeeds, with
// a non-null pointer the caller still has to free.
template <typename T>
int CopyOut(const void* source, std::int64_t count, T** out) {
  *out = nullptr;
  T* copy = NewArray<T>(count);
  if (copy == nullptr) return -1;
  if (count > 0 && source != nullptr) std::memcpy(copy, source, static_cast<std::size_t>(count) * sizeof(T));
  *out = copy;
  return 0;
}

}  // namespace

// Reads the optional parts in a fixed order: four raw bytes for flag 0x08, one byte for 0x20, a
// text for 0x40. The result is the number of bytes left, or -1. With flags 0x48, 30 bytes left and
// a text of length 5, it uses 4 + 4 + 5 = 13 and returns 17. Without any of the three flags
// nothing is allocated and `left` comes back unchanged.
std::int64_t CgmDecodeElementAttribute(const unsigned char* bytes, std::size_t left, CgmElementEntry* entry,
                                       const V5FileContext* context) {
  if (entry == nullptr) return -1;
  const std::uint8_t flags = entry->Flags;
  if ((flags & (0x08 | 0x20 | 0x40)) == 0) return static_cast<std::int64_t>(left);
  if (bytes == nullptr && left != 0) return -1;
  auto* attribute = static_cast<CgmElementAttribute*>(std::calloc(1, sizeof(CgmElementAttribute)));
  if (attribute == nullptr) return -1;
  // Hooked up before the reads, so that after a failure the attribute and any text in it are
  // released along with the entry. The pointer is simply overwritten, so the entry should not own
  // an attribute yet.
  entry->Attribute = attribute;
  CgmCursor in(bytes, left, context);
  if ((flags & 0x08) != 0) {
    if (in.Left() < 4) return -1;
    std::memcpy(attribute->Raw, in.Here(), 4);
    in.Skip(4);
  }
  if ((flags & 0x20) != 0 && !in.Byte(&attribute->Value)) return -1;
  if ((flags & 0x40) != 0 && !ReadText(in, &attribute->Text)) return -1;
  return static_cast<std::int64_t>(in.Left());
}

// Reads seven doubles; the last six are the ones CgmGetCloudBodyBox returns.
int CgmDecodeCloudBody(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kCgmTypeCloudBody, context, &in);
  if (record == nullptr) return -1;
  auto* data = static_cast<CgmCloudBodyData*>(CgmNewDecoded(sizeof(CgmCloudBodyData)));
  if (data == nullptr) return -1;
  return Finish(in.Doubles(data->Values, 7), record, data);
}

// Reads the elements, then spreads their values and flags over two parallel arrays, which the
// items and kinds getters copy out whole. The elements themselves stay in the structure as well.
int CgmDecodeCloudOfPoints(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kOfPoints, context, &in);
  if (record == nullptr) return -1;
  auto* data = static_cast<CgmCloudOfPointsData*>(CgmNewDecoded(sizeof(CgmCloudOfPointsData)));
  if (data == nullptr) return -1;
  bool ok = in.Byte(&data->Flags) && ReadElements(in, &data->Owned.ElementCount, &data->Owned.Elements, context);
  if (ok) {
    const std::int32_t n = data->Owned.ElementCount;
    auto* items = NewArray<std::int32_t>(n);
    auto* kinds = NewArray<std::int16_t>(n);
    // Both pointers are stored before they are tested, so if only one allocation succeeds Finish
    // still releases it.
    data->Owned.Arrays[0] = items;
    data->Owned.Arrays[1] = kinds;
    ok = items != nullptr && kinds != nullptr;
    for (std::int32_t k = 0; ok && k < n; ++k) {
      const CgmElementEntry& e = data->Owned.Elements[k];
      if (e.Value != 0) items[k] = e.Value;
      // The flag byte is sign-extended on its way to 16 bits: 0x7F stays 127, while 0x80 becomes
      // -128.
      if (e.Flags != 0) kinds[k] = static_cast<std::int16_t>(static_cast<std::int8_t>(e.Flags));
    }
  }
  return Finish(ok && ReadOptionalBox(in, data->Box), record, data);
}

// Layout: four bytes, an optional frame, the elements, an optional box.
int CgmDecodeCloudScan(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kScan, context, &in);
  if (record == nullptr) return -1;
  auto* data = static_cast<CgmCloudScanData*>(CgmNewDecoded(sizeof(CgmCloudScanData)));
  if (data == nullptr) return -1;
  bool ok = in.Left() >= 4;
  if (ok) {
    std::memcpy(data->Bytes, in.Here(), 4);
    in.Skip(4);
    // The frame's nine doubles are in the stream only when the fourth byte is 1; otherwise Frame
    // stays zero and the elements follow at once.
    ok = data->Bytes[3] != 1 || in.Doubles(data->Frame, 9);
  }
  ok = ok && ReadElements(in, &data->Owned.ElementCount, &data->Owned.Elements, context) &&
       ReadOptionalBox(in, data->Box);
  return Finish(ok, record, data);
}

int CgmDecodeCloudGrid(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kGrid, context, &in);
  if (record == nullptr) return -1;
  auto* data = static_cast<CgmCloudGridData*>(CgmNewDecoded(sizeof(CgmCloudGridData)));
  if (data == nullptr) return -1;
  // The && chain is the stream's order, so its terms cannot be rearranged. Here the second byte
  // decides about the frame, which has twelve doubles rather than the scan's nine.
  bool ok = in.Byte(&data->Bytes[0]) && in.Byte(&data->Bytes[1]) && (data->Bytes[1] != 1 || in.Doubles(data->Frame, 12)) &&
            in.Integer(&data->Value) && ReadElements(in, &data->Owned.ElementCount, &data->Owned.Elements, context) &&
            ReadOptionalBox(in, data->Box);
  return Finish(ok, record, data);
}

// Layout: five bytes, a counted list of vertices with a flag byte each, then a counted list of
// triangles with six integers each. Unlike scans and grids, no box is read.
int CgmDecodeCloudMesh(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, kMesh, context, &in);
  if (record == nullptr) return -1;
  auto* data = static_cast<CgmCloudMeshData*>(CgmNewDecoded(sizeof(CgmCloudMeshData)));
  if (data == nullptr) return -1;
  const std::size_t integer = IntegerBytes(context);
  bool ok = in.Left() >= 5;
  if (ok) {
    std::memcpy(data->Bytes, in.Here(), 5);
    in.Skip(5);
  }
  std::int32_t n = 0;
  ok = ok && in.Integer(&n) && in.Fits(n, integer + 1);
  std::int32_t* vertices = nullptr;
  std::uint8_t* flags = nullptr;
  if (ok) {
    vertices = NewArray<std::int32_t>(n);
    flags = NewArray<std::uint8_t>(n);
    // Stored in the structure before the null test, so that Finish can release whichever one was
    // allocated.
    data->Owned.Arrays[0] = vertices;
    data->Owned.Arrays[1] = flags;
    data->VertexCount = n;
    ok = vertices != nullptr && flags != nullptr;
  }
  for (std::int32_t k = 0; ok && k < n; ++k) ok = in.Integer(&vertices[k]) && in.Byte(&flags[k]);
  std::int32_t m = 0;
  // A triangle takes at least 6 bytes with compact integers and 24 without, which bounds the count
  // before two arrays of three integers per triangle are allocated.
  ok = ok && in.Integer(&m) && in.Fits(m, 6 * integer);
  if (ok) {
    // The product is formed in 64 bits because three times a large 32-bit count would overflow.
    auto* first = NewArray<std::int32_t>(std::int64_t{m} * 3);
    auto* second = NewArray<std::int32_t>(std::int64_t{m} * 3);
    data->Owned.Arrays[2] = first;
    data->Owned.Arrays[3] = second;
    data->TriangleCount = m;
    ok = first != nullptr && second != nullptr;
    for (std::int32_t t = 0; ok && t < m; ++t) {
      // The two triples alternate in the stream but go to separate arrays: triangle 2 fills
      // first[6] to first[8], then second[6] to second[8]. The first triple holds 1-based
      // positions in the vertex array, which CgmGetMeshTriangle resolves.
      for (int j = 0; ok && j < 3; ++j) ok = in.Integer(&first[3 * t + j]);
      for (int j = 0; ok && j < 3; ++j) ok = in.Integer(&second[3 * t + j]);
    }
  }
  return Finish(ok, record, data);
}

namespace {

// Sets of scans and sets of grids share one layout, a byte and an optional box, so only the
// expected record type differs.
int DecodeSet(int index, CgmRecordType type, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = Begin(index, type, context, &in);
  if (record == nullptr) return -1;
  auto* data = static_cast<CgmCloudSetData*>(CgmNewDecoded(sizeof(CgmCloudSetData)));
  if (data == nullptr) return -1;
  return Finish(in.Byte(&data->Byte) && ReadOptionalBox(in, data->Box), record, data);
}

}  // namespace

int CgmDecodeCloudSetOfScans(int index, V5FileContext* context) { return DecodeSet(index, kSetOfScans, context); }

int CgmDecodeCloudSetOfGrids(int index, V5FileContext* context) { return DecodeSet(index, kSetOfGrids, context); }

// Accepts both point-set types, which differ only in the width of the coordinates. Begin is not
// used here because it checks for a single type.
int CgmDecodePointSet(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || (record->Type != kPointSetFloats && record->Type != kPointSetDoubles)) return -1;
  CgmResetDecoded(record);
  CgmCursor in(nullptr, 0, context);
  if (!CgmPayloadCursor(record, context, &in)) return -1;
  const bool floats = record->Type == kPointSetFloats;
  auto* data = static_cast<CgmPointSetData*>(CgmNewDecoded(sizeof(CgmPointSetData)));
  if (data == nullptr) return -1;
  std::int32_t n = 0;
  // Each point takes its item integer and three coordinates at least.
  bool ok = in.Integer(&n) && in.Fits(n, IntegerBytes(context) + (floats ? 12 : 24));
  if (ok) {
    auto* items = NewArray<std::int32_t>(n);
    data->Owned.Arrays[0] = items;
    data->Count = n;
    ok = items != nullptr;
    // All item integers come first, then one more integer, then all coordinates; they are not
    // interleaved point by point.
    for (std::int32_t k = 0; ok && k < n; ++k) ok = in.Integer(&items[k]);
  }
  ok = ok && in.Integer(&data->Value);
  // Floats go to Arrays[1] and doubles to Arrays[2], with the other left null. The point getters
  // tell the width from Arrays[2] being null, so this split has to stay.
  if (ok && floats) {
    auto* values = NewArray<float>(std::int64_t{n} * 3);
    data->Owned.Arrays[1] = values;
    ok = values != nullptr && in.Floats(values, std::int64_t{n} * 3);
  } else if (ok) {
    auto* values = NewArray<double>(std::int64_t{n} * 3);
    data->Owned.Arrays[2] = values;
    ok = values != nullptr && in.Doubles(values, std::int64_t{n} * 3);
  }
  // The box is mandatory here: fewer than 48 bytes at this point fail the decode, whereas
  // ReadOptionalBox would accept them.
  return Finish(ok && in.Doubles(data->Box, 6), record, data);
}

// Decodes into a separate structure, so a failure leaves the binding's earlier one in place.
int CgmDecodeDisplayModes(int binding, V5FileContext* context) {
  CgmCloudAttributeBinding* b = BindingAt(binding, context);
  CgmCursor in(nullptr, 0, context);
  if (!BindingCursor(b, context, &in)) return -1;
  auto* modes = static_cast<CgmDisplayModes*>(std::calloc(1, sizeof(CgmDisplayModes)));
  if (modes == nullptr) return -1;
  const int level = context->CgmLevel;
  // Later levels carry extra bytes after the integer, which are skipped: level 19 has none, 20 and
  // 21 have one, 22 and up have two.
  bool ok = in.Integer(&modes->Value) && (level <= 19 || in.Skip(1)) && (level <= 21 || in.Skip(1)) && in.Left() >= 8;
  if (ok) std::memcpy(modes->Raw, in.Here(), 8);
  if (!ok) {
    std::free(modes);
    return -1;
  }
  ReplaceDecoded(b, modes, nullptr);
  return 0;
}

// Layout: a byte saying whether a text follows, the text, a byte for Enabled, and three colour
// bytes only if that is nonzero.
int CgmDecodeCellAttributes(int binding, V5FileContext* context) {
  CgmCloudAttributeBinding* b = BindingAt(binding, context);
  CgmCursor in(nullptr, 0, context);
  if (!BindingCursor(b, context, &in)) return -1;
  auto* cell = static_cast<CgmCellAttributes*>(std::calloc(1, sizeof(CgmCellAttributes)));
  if (cell == nullptr) return -1;
  // HasText and Enabled each decide what comes next, so the order is fixed. With Enabled 0 no
  // colour is read, the zeros from calloc remain, and CgmGetCloudCellColor reports no colour.
  bool ok = in.Byte(&cell->HasText) && (cell->HasText == 0 || ReadText(in, &cell->Text)) && in.Byte(&cell->Enabled);
  for (int k = 0; ok && cell->Enabled != 0 && k < 3; ++k) ok = in.Byte(&cell->Colour[k]);
  if (!ok) {
    // Text is null if it was never reached, which free accepts.
    std::free(cell->Text);
    std::free(cell);
    return -1;
  }
  ReplaceDecoded(b, cell, V5FileFreeCellAttributes);
  return 0;
}

// Reads a fixed head, two texts, a counted list of integers, a counted list of doubles and a tail.
// The pointers start as null, so one cleanup serves a failure at any stage.
int CgmDecodeVectorsModes(int binding, V5FileContext* context) {
  CgmCloudAttributeBinding* b = BindingAt(binding, context);
  CgmCursor in(nullptr, 0, context);
  if (!BindingCursor(b, context, &in)) return -1;
  auto* modes = static_cast<CgmVectorsModes*>(std::calloc(1, sizeof(CgmVectorsModes)));
  if (modes == nullptr) return -1;
  bool ok = in.Left() >= 4;
  if (ok) {
    std::memcpy(modes->Raw, in.Here(), 4);
    in.Skip(4);
  }
  ok = ok && in.Integer(&modes->Value) && in.Floats(&modes->Scale, 1) && in.Integer(&modes->Values[0]) &&
       in.Integer(&modes->Values[1]) && in.Doubles(modes->Doubles, 2) && ReadText(in, &modes->Text) &&
       ReadText(in, &modes->SecondText) && in.Integer(&modes->IntegerCount) &&
       in.Fits(modes->IntegerCount, IntegerBytes(context));
  if (ok) {
    modes->Integers = NewArray<std::int32_t>(modes->IntegerCount);
    ok = modes->Integers != nullptr;
    for (std::int32_t k = 0; ok && k < modes->IntegerCount; ++k) ok = in.Integer(&modes->Integers[k]);
  }
  // Each double takes 8 bytes at every level, so this bound does not depend on the integer
  // encoding as the one above does.
  ok = ok && in.Integer(&modes->DoubleCount) && in.Fits(modes->DoubleCount, 8);
  if (ok) {
    modes->DoubleValues = NewArray<double>(modes->DoubleCount);
    ok = modes->DoubleValues != nullptr && in.Doubles(modes->DoubleValues, modes->DoubleCount);
  }
  std::uint32_t last = 0;
  ok = ok && in.Word(&last) && in.Doubles(modes->LastDoubles, 2);
  // The word is kept as a signed number, so 0xFFFFFFFF becomes -1. After a failed read this is
  // harmless, as the structure is freed just below.
  modes->Last = static_cast<std::int32_t>(last);
  if (!ok) {
    // The first call releases the members and the second the structure, the same two steps
    // ReplaceDecoded takes for an old one.
    V5FileFreeVectorsModes(modes);
    std::free(modes);
    return -1;
  }
  ReplaceDecoded(b, modes, V5FileFreeVectorsModes);
  return 0;
}

// Types 401 to 406 are returned as they are. Both point-set types give 420, so a caller cannot
// learn the coordinate width from the result.
int CgmGetCloudKind(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr) return kV5FileInvalid;
  if (record->Type >= kOfPoints && record->Type <= kSetOfGrids) return record->Type;
  if (record->Type == kPointSetFloats || record->Type == kPointSetDoubles) return kPointSetFloats;
  return kV5FileInvalid;
}

// Counts as 0 when the list is null, so the loops and range checks built on this count never index
// a null list.
int CgmGetCloudBodyCount(const V5FileContext* context) {
  return context != nullptr && context->Type400Records != nullptr ? context->Type400Count : 0;
}

int CgmGetCloudBodyRecord(int k, const V5FileContext* context) {
  if (k < 0 || k >= CgmGetCloudBodyCount(context)) return kV5FileInvalid;
  return context->Type400Records[k];
}

// Entries of 0 or below are passed over, but an entry whose record is missing ends the search with
// -1, even if a later one has the tag.
int CgmFindCloudBodyByTag(std::uint32_t tag, const V5FileContext* context) {
  for (int k = 0; k < CgmGetCloudBodyCount(context); ++k) {
    const int index = context->Type400Records[k];
    if (index <= 0) continue;
    const CgmRecord* record = CgmGetRecord(index, context);
    if (record == nullptr) return -1;
    if (record->Tag == tag) return index;
  }
  return -1;
}

// 0 is also returned, with `box` untouched, when the record is missing or not a cloud body. Only a
// cloud body that has not been decoded gives kV5FileInvalid.
int CgmGetCloudBodyBox(int index, double box[6], const V5FileContext* context) {
  if (CgmGetTypedRecord(index, kCgmTypeCloudBody, context) == nullptr) return 0;
  const auto* data = Decoded<CgmCloudBodyData>(index, kCgmTypeCloudBody, context);
  if (data == nullptr) return kV5FileInvalid;
  // Values[0] is left out; the box is Values[1] to Values[6].
  std::memcpy(box, data->Values + 1, 6 * sizeof(double));
  return 0;
}

// 0 can mean failure or an empty cloud: `items` is null in the first case and a pointer to free in
// the second.
int CgmGetCloudOfPointsItems(int index, std::int32_t** items, const V5FileContext* context) {
  *items = nullptr;
  const auto* data = Decoded<CgmCloudOfPointsData>(index, kOfPoints, context);
  if (data == nullptr || CopyOut(data->Owned.Arrays[0], data->Owned.ElementCount, items) != 0) return 0;
  return data->Owned.ElementCount;
}

int CgmGetCloudOfPointsKinds(int index, std::int16_t** kinds, const V5FileContext* context) {
  *kinds = nullptr;
  const auto* data = Decoded<CgmCloudOfPointsData>(index, kOfPoints, context);
  if (data == nullptr || CopyOut(data->Owned.Arrays[1], data->Owned.ElementCount, kinds) != 0) return 0;
  return data->Owned.ElementCount;
}

int CgmGetMeshVertexCount(int index, const V5FileContext* context) {
  const auto* data = Decoded<CgmCloudMeshData>(index, kMesh, context);
  return data != nullptr ? data->VertexCount : 0;
}

int CgmGetMeshTriangleCount(int index, const V5FileContext* context) {
  const auto* data = Decoded<CgmCloudMeshData>(index, kMesh, context);
  return data != nullptr ? data->TriangleCount : 0;
}

int CgmGetMeshVertices(int index, std::int32_t** vertices, const V5FileContext* context) {
  *vertices = nullptr;
  const auto* data = Decoded<CgmCloudMeshData>(index, kMesh, context);
  if (data == nullptr || CopyOut(data->Owned.Arrays[0], data->VertexCount, vertices) != 0) return 0;
  return data->VertexCount;
}

// Copies three 1-based vertex numbers per triangle, not vertex items; the number of triangles
// comes from CgmGetMeshTriangleCount. Results are 0 when copied, -1 for another record type or no
// memory, and kV5FileInvalid when not decoded.
int CgmGetMeshTriangles(int index, std::int32_t** triangles, const V5FileContext* context) {
  *triangles = nullptr;
  if (CgmGetTypedRecord(index, kMesh, context) == nullptr) return -1;
  const auto* data = Decoded<CgmCloudMeshData>(index, kMesh, context);
  if (data == nullptr) return kV5FileInvalid;
  return CopyOut(data->Owned.Arrays[2], std::int64_t{data->TriangleCount} * 3, triangles) == 0 ? 0 : -1;
}

// Turns triangle `i`, counted from 0, into the items of its vertices. With numbers 3, 1, 2 and
// vertex items 10, 20, 30 the result is 30, 10, 20.
int CgmGetMeshTriangle(int index, int i, std::int32_t out[3], const V5FileContext* context) {
  if (CgmGetTypedRecord(index, kMesh, context) == nullptr) return -1;
  const auto* data = Decoded<CgmCloudMeshData>(index, kMesh, context);
  if (data == nullptr || i < 0 || i >= data->TriangleCount) return kV5FileInvalid;
  const auto* numbers = static_cast<const std::int32_t*>(data->Owned.Arrays[2]) + 3 * std::size_t(i);
  const auto* vertices = static_cast<const std::int32_t*>(data->Owned.Arrays[0]);
  // A triangle of three zeros is valid and gives three zeros. It has to be caught before the range
  // check, which refuses any number below 1.
  if (numbers[0] == 0 && numbers[1] == 0 && numbers[2] == 0) {
    out[0] = out[1] = out[2] = 0;
    return 0;
  }
  // All three numbers are checked before anything is written, so `out` is unchanged when one is
  // out of range.
  for (int j = 0; j < 3; ++j) {
    if (numbers[j] < 1 || numbers[j] > data->VertexCount) return kV5FileInvalid;
  }
  for (int j = 0; j < 3; ++j) out[j] = vertices[numbers[j] - 1];
  return 0;
}

// Returns the first child of either point-set type as a record index, in the order of the child
// list.
int CgmFindPointSetChild(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->Children == nullptr) return kV5FileInvalid;
  for (int k = 0; k < record->ChildCount; ++k) {
    const CgmRecord* child = CgmGetRecord(record->Children[k], context);
    if (child != nullptr && (child->Type == kPointSetFloats || child->Type == kPointSetDoubles)) return record->Children[k];
  }
  return kV5FileInvalid;
}

int CgmGetPointSetCount(int index, const V5FileContext* context) {
  bool typed = false;
  const CgmPointSetData* data = PointSet(index, context, &typed);
  return data != nullptr ? data->Count : 0;
}

int CgmGetPointSetItems(int index, std::int32_t** items, const V5FileContext* context) {
  *items = nullptr;
  bool typed = false;
  const CgmPointSetData* data = PointSet(index, context, &typed);
  if (data == nullptr || CopyOut(data->Owned.Arrays[0], data->Count, items) != 0) return 0;
  return data->Count;
}

// Serves type 420 only; a point set stored as doubles gives 0 and null. CgmGetPointSetCoordinates
// handles both widths.
int CgmGetPointSetFloats(int index, float** floats, const V5FileContext* context) {
  *floats = nullptr;
  const auto* data = Decoded<CgmPointSetData>(index, kPointSetFloats, context);
  if (data == nullptr || CopyOut(data->Owned.Arrays[1], std::int64_t{data->Count} * 3, floats) != 0) return 0;
  return data->Count;
}

// Returns the number of points, while the array holds three times as many doubles. Stored doubles
// are copied as they are and floats are widened.
int CgmGetPointSetCoordinates(int index, double** coordinates, const V5FileContext* context) {
  *coordinates = nullptr;
  bool typed = false;
  const CgmPointSetData* data = PointSet(index, context, &typed);
  if (data == nullptr) return 0;
  const std::int64_t n = std::int64_t{data->Count} * 3;
  if (data->Owned.Arrays[2] != nullptr) return CopyOut(data->Owned.Arrays[2], n, coordinates) == 0 ? data->Count : 0;
  double* widened = NewArray<double>(n);
  if (widened == nullptr) return 0;
  const auto* values = static_cast<const float*>(data->Owned.Arrays[1]);
  for (std::int64_t k = 0; k < n && values != nullptr; ++k) widened[k] = values[k];
  *coordinates = widened;
  return data->Count;
}

// Points are counted from 1, so point 2 starts at coordinate 3. `out` is first set to -1e38 and
// keeps that on every early return. This includes the 0 for a record that is not a point set, so
// the result alone does not show that a point was found.
int CgmGetPointSetPoint(int index, int p, double out[3], const V5FileContext* context) {
  out[0] = out[1] = out[2] = -1e38;
  bool typed = false;
  const CgmPointSetData* data = PointSet(index, context, &typed);
  if (!typed) return 0;
  if (data == nullptr) return kV5FileInvalid;
  if (p < 1 || p > data->Count) return -2;
  const std::size_t at = 3 * (std::size_t(p) - 1);
  for (int j = 0; j < 3; ++j) {
    out[j] = data->Owned.Arrays[2] != nullptr ? static_cast<const double*>(data->Owned.Arrays[2])[at + j]
                                              : static_cast<const float*>(data->Owned.Arrays[1])[at + j];
  }
  return 0;
}

// Unlike the double version, this leaves `out` untouched when it finds no point and returns 0 for
// an undecoded point set too. Stored doubles are narrowed to float.
int CgmGetPointSetPointF(int index, int p, float out[3], const V5FileContext* context) {
  bool typed = false;
  const CgmPointSetData* data = PointSet(index, context, &typed);
  if (data == nullptr) return 0;
  if (p < 1 || p > data->Count) return -2;
  const std::size_t at = 3 * (std::size_t(p) - 1);
  for (int j = 0; j < 3; ++j) {
    out[j] = data->Owned.Arrays[2] != nullptr
                 ? static_cast<float>(static_cast<const double*>(data->Owned.Arrays[2])[at + j])
                 : static_cast<const float*>(data->Owned.Arrays[1])[at + j];
  }
  return 0;
}

// Gives the indices of matching children in child order. When none match, the result is 0 and the
// array is still allocated for the caller to free.
int CgmCollectChildrenOfType(CgmRecordType type, int index, std::int32_t** children, const V5FileContext* context) {
  *children = nullptr;
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->ChildCount < 1 || record->Children == nullptr) return kV5FileInvalid;
  // Sized for the case where every child matches, so the loop needs no bounds check; only the
  // first n entries are meaningful.
  auto* found = NewArray<std::int32_t>(record->ChildCount);
  if (found == nullptr) return kV5FileInvalid;
  int n = 0;
  for (int k = 0; k < record->ChildCount; ++k) {
    const int child = CgmGetChildIndex(context, index, k);
    // One unresolved child fails the whole call, so a caller never gets a partial list. A child
    // that resolves to a missing record is merely skipped.
    if (child < 0) {
      std::free(found);
      return kV5FileInvalid;
    }
    const CgmRecord* target = CgmGetRecord(child, context);
    if (target != nullptr && target->Type == type) found[n++] = child;
  }
  *children = found;
  return n;
}

// Returns -1 when the tag has no such binding, when CgmDecodeCellAttributes has not yet filled it,
// or when its colour is not enabled; `out` is then unchanged.
int CgmGetCloudCellColor(std::uint32_t ownerTag, std::int32_t out[3], const V5FileContext* context) {
  CgmCloudAttributeBinding* b = nullptr;
  if (V5FileFindCloudAttributeBinding(ownerTag, "CATCldCellAttributesId", "CATCldCellAttributes", &b, context) != 0 ||
      b == nullptr || b->Decoded == nullptr)
    return -1;
  // Decoded is an untyped pointer; the two class names searched for above are what justify reading
  // it as cell attributes.
  const auto* cell = static_cast<const CgmCellAttributes*>(b->Decoded);
  if (cell->Enabled == 0) return -1;
  for (int j = 0; j < 3; ++j) out[j] = cell->Colour[j];
  return 0;
}
