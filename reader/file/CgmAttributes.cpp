/*
 * Reads an attribute section into a class table and a record table, then derives coordinate system
 * records and cloud attribute bindings from them. V5FileParseCgmAttributes must run first; the
 * later steps look up classes by exact name, with a record's ClassIndex counting from 1. Bindings
 * copy the names and bytes they need and live in context->CloudBindings, where the decoders find
 * them by index. The level in the context selects between stream layouts. Storage comes from
 * malloc and calloc and is released with std::free.
 */
#include "reader/file/CgmAttributes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmClouds.h"
#include "reader/file/CgmCursor.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"

using catv5::reader::CgmCursor;

namespace {

// Attribute class names that open an attribute section, compared over their own length.
constexpr const char* kKnownNames[] = {"CATCGM",
                                       "CATDebugBodyName",
                                       "CATSM",
                                       "CATSHM",
                                       "CATCldDisplayModesDomain",
                                       "CATMapModeler",
                                       "CATStoTagLinksAttrId",
                                       "CATCGMDefCleanerAttribute",
                                       "CATCollabDesignGNDatumAttribute",
                                       "CATCldCellAttributesId",
                                       "CATCldVectorsModesAttrId",
                                       "NoAppDef",
                                       "SHMAttribute",
                                       "StampDataeCATSmMapStampl",
                                       "AFMBaseTopologyImpl"};

// Class name pairs of the cloud attributes, by kind.
struct CloudClassRow {
  int kind;
  const char* name;
  const char* secondName;
};
constexpr CloudClassRow kCloudClasses[] = {
    {kCgmCloudDisplayModes, "CATCldDisplayModesDomain", "CATCldDisplayModesAttr"},
    {kCgmCloudCellAttributes, "CATCldCellAttributesId", "CATCldCellAttributes"},
    {kCgmCloudVectorsModes, "CATCldVectorsModesAttrId", "CATCldVectorsModesAttr"},
};

// Bytes a class and a record take at least, which bound the counts read.
constexpr std::size_t kMinimumClassBytes = 21;
// A record takes at least 4 + 2 + 2 + 4 bytes and one for the class index. With 30 bytes left, a
// count above 2 is refused before the records are allocated.
constexpr std::size_t kMinimumRecordBytes = 13;
constexpr std::size_t kMinimumTripleBytes = 3;

// The stored text equals the name exactly.
bool SameName(const char* stored, std::uint32_t length, const char* name) {
  return stored != nullptr && name != nullptr && length == std::strlen(name) && std::memcmp(stored, name, length) == 0;
}

// A zero-terminated copy of n bytes at the cursor, which moves past them.
bool TakeText(CgmCursor& in, std::uint32_t n, char** out) {
  // On failure out is left untouched, so a zeroed table keeps its null. Zero bytes give an
  // allocated empty string, unlike TakeBytes.
  if (n > in.Left()) return false;
  auto* copy = static_cast<char*>(std::malloc(std::size_t{n} + 1));
  if (copy == nullptr) return false;
  if (n > 0) std::memcpy(copy, in.Here(), n);
  copy[n] = 0;
  in.Skip(n);
  *out = copy;
  return true;
}

// A new buffer holding n bytes at the cursor (null for none), which moves past them.
bool TakeBytes(CgmCursor& in, std::uint32_t n, unsigned char** out) {
  *out = nullptr;
  if (n > in.Left()) return false;
  if (n == 0) return true;
  auto* copy = static_cast<unsigned char*>(std::malloc(n));
  if (copy == nullptr) return false;
  std::memcpy(copy, in.Here(), n);
  in.Skip(n);
  *out = copy;
  return true;
}

// A packed value of the level-25 record lengths: 1, 2 or 3 bytes.
bool Packed(CgmCursor& in, std::uint32_t* value) {
  // The low bits of the first byte give the size. An odd byte holds the value in its upper seven
  // bits: 0x0B gives 5.
  std::uint8_t b = 0;
  if (!in.Byte(&b)) return false;
  if (b & 1) {
    *value = b >> 1;
    return true;
  }
  std::uint8_t low = 0;
  // Two bytes: the value is the second one, so 0x02 0x90 gives 144.
  if ((b & 2) || !(b & 4)) {
    if (!in.Byte(&low)) return false;
    *value = low;
    return true;
  }
  // Low bits 100 mean two more bytes, low one first: 0x04 0x34 0x12 gives 0x1234, or 4660.
  std::uint8_t high = 0;
  if (!in.Byte(&low) || !in.Byte(&high)) return false;
  *value = low | (std::uint32_t{high} << 8);
  return true;
}

bool SectionHeader(CgmCursor& in) {
  std::uint32_t word = 0;
  std::uint16_t half = 0;
  return in.Word(&word) && in.Half(&half) && in.Half(&half) && in.Word(&word);
}

bool ParseClasses(CgmCursor& in, CgmAttributeClassTable* classes, const V5FileContext* context) {
  const int level = context->CgmLevel;
  std::uint32_t count = 0;
  if (!SectionHeader(in) || !in.Masked(&count)) return false;
  if (count > in.Left() / kMinimumClassBytes) return false;
  // At least one element is requested because calloc of none may return null, which would look
  // like a failure. Zeroed names let a partly read table be freed.
  classes->Classes = static_cast<CgmAttributeClass*>(std::calloc(std::max<std::uint32_t>(count, 1), sizeof(CgmAttributeClass)));
  if (classes->Classes == nullptr) return false;
  const bool stored = level >= 24;
  for (std::uint32_t k = 0; k < count; ++k) {
    CgmAttributeClass& cls = classes->Classes[k];
    // Counted before it is read, so the caller's release also frees the names of a class that
    // fails halfway.
    ++classes->Count;
    if (!in.Word(&cls.Word) || !in.Half(&cls.Words[0]) || !in.Half(&cls.Words[1]) || !in.Word(&cls.TotalLength) ||
        !in.Word(&cls.NameLength, stored) || !TakeText(in, cls.NameLength, &cls.Name) ||
        !in.Word(&cls.SecondNameLength, stored) || !TakeText(in, cls.SecondNameLength, &cls.SecondName))
      return false;
    // With names of 10 and 20 bytes, a total below 42 means that the value is in compact form,
    // while 42 or more means a full word. Level 23 reads the full word whatever the total. The sum
    // is 64-bit so that long names cannot wrap it.
    const bool compact = (level == 22 || level >= 24) &&
                         std::uint64_t{cls.TotalLength} < std::uint64_t{cls.NameLength} + cls.SecondNameLength + 12;
    if (compact) {
      std::int32_t value = 0;
      if (!in.Compact(&value, context)) return false;
      cls.Value = static_cast<std::uint32_t>(value);
    } else if (!in.Word(&cls.Value)) {
      return false;
    }
  }
  return true;
}

// The count must be at least 1. Count in the table stays 0 here and grows as each record is read.
bool NewRecords(CgmAttributeRecordTable* records, std::uint32_t count) {
  records->Records = static_cast<CgmAttributeRecord*>(std::calloc(count, sizeof(CgmAttributeRecord)));
  return records->Records != nullptr;
}

// Records before level 25: each with its own head and length.
bool ParseRecordsEarly(CgmCursor& in, CgmAttributeRecordTable* records, std::uint32_t count) {
  if (count > in.Left() / kMinimumRecordBytes || !NewRecords(records, count)) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    CgmAttributeRecord& r = records->Records[k];
    ++records->Count;
    std::uint32_t length = 0;
    if (!in.Word(&r.Id) || !in.Half(&r.TypeWord) || !in.Half(&r.SecondWord) || !in.Word(&length)) return false;
    // The length covers the class index and the data. With length 20 and an index of 2 bytes, 18
    // data bytes follow.
    const std::size_t before = in.Position();
    if (!in.Masked(&r.ClassIndex)) return false;
    const std::size_t used = in.Position() - before;
    // The class index is part of the length: a shorter length is refused.
    if (length < used) return false;
    r.DataLength = static_cast<std::uint32_t>(length - used);
    if (!TakeBytes(in, r.DataLength, &r.Data)) return false;
  }
  return true;
}

// Records from level 25: class indexes and data in one block of B bytes, the
// lengths packed after it.
bool ParseRecordsPacked(CgmCursor& in, CgmAttributeRecordTable* records, std::uint32_t count,
                        const V5FileContext* context) {
  std::uint32_t blockLength = 0, ignored = 0;
  if (!in.Word(&blockLength, true) || blockLength > in.Left()) return false;
  // Two cursors run side by side: block walks the class indexes and data, while in jumps to the
  // lengths stored behind them. No bytes are copied for this.
  CgmCursor block(in.Here(), blockLength, context);
  in.Skip(blockLength);
  if (!in.Word(&ignored, true) || in.Left() < 1) return false;
  if (count > in.Left() / kMinimumTripleBytes || !NewRecords(records, count)) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    CgmAttributeRecord& r = records->Records[k];
    ++records->Count;
    std::uint32_t length = 0, skipped = 0;
    // Each record has three packed values; the first is its length and the other two are read to
    // stay in step.
    if (!Packed(in, &length) || !Packed(in, &skipped) || !Packed(in, &skipped)) return false;
    // No ids or type words are read in this layout, so ids are the positions from 1 and the two
    // words are the same fixed values for each record.
    r.Id = k + 1;
    r.TypeWord = 703;
    r.SecondWord = 179;
    const std::size_t before = block.Position();
    if (!block.Masked(&r.ClassIndex)) return false;
    const std::size_t used = block.Position() - before;
    // The lengths together stay within the block: the block cursor refuses more.
    if (length < used) return false;
    r.DataLength = static_cast<std::uint32_t>(length - used);
    if (!TakeBytes(block, r.DataLength, &r.Data)) return false;
  }
  return true;
}

// Decoded may own further storage, which depends on the class, so the table and its class names
// must still exist here. A null table frees the outer buffers alone, which is enough for a binding
// not yet decoded.
void FreeBinding(CgmCloudAttributeBinding* b, const CgmCloudAttributeTable* table) {
  if (b == nullptr) return;
  if (b->Decoded != nullptr && table != nullptr && b->ClassIndex >= 0 && b->ClassIndex < table->ClassCount) {
    const CgmCloudClassName& cls = table->Classes[b->ClassIndex];
    if (SameName(cls.Name, cls.NameLength, "CATCldCellAttributesId") ||
        SameName(cls.SecondName, cls.SecondNameLength, "CATCldCellAttributes")) {
      V5FileFreeCellAttributes(b->Decoded);
    } else if (SameName(cls.Name, cls.NameLength, "CATCldVectorsModesAttrId") ||
               SameName(cls.SecondName, cls.SecondNameLength, "CATCldVectorsModesAttr")) {
      V5FileFreeVectorsModes(b->Decoded);
    }
  }
  std::free(b->Decoded);
  std::free(b->OwnerTags);
  std::free(b->SecondTags);
  std::free(b->Data);
  std::free(b);
}

// A masked count and that many masked tags.
bool TagList(CgmCursor& in, std::int32_t* count, std::uint32_t** tags) {
  // Each tag takes at least one byte, so the bytes left bound the count. The count rises tag by
  // tag; on failure the list stays with the binding, whose release frees it.
  std::uint32_t n = 0;
  if (!in.Masked(&n) || n > in.Left()) return false;
  *count = 0;
  *tags = static_cast<std::uint32_t*>(std::malloc(std::max<std::uint32_t>(n, 1) * sizeof(std::uint32_t)));
  if (*tags == nullptr) return false;
  for (std::uint32_t k = 0; k < n; ++k) {
    if (!in.Masked(&(*tags)[k])) return false;
    ++*count;
  }
  return true;
}

// A binding of a cloud attribute record, its tag lists read: null when its data
// cannot be read or memory runs out.
CgmCloudAttributeBinding* MakeBinding(const CgmAttributeRecord& r, int level, const V5FileContext* context) {
  auto* b = static_cast<CgmCloudAttributeBinding*>(std::calloc(1, sizeof(CgmCloudAttributeBinding)));
  if (b == nullptr) return nullptr;
  b->ClassIndex = static_cast<std::int32_t>(r.ClassIndex) - 1;
  b->Id = r.Id;
  b->DataLength = static_cast<std::int32_t>(r.DataLength);
  b->Data = static_cast<unsigned char*>(std::calloc(std::size_t{r.DataLength} + 1, 1));
  bool ok = b->Data != nullptr && r.DataLength <= 0x7FFFFFFFu;
  if (ok && r.DataLength > 0) std::memcpy(b->Data, r.Data, r.DataLength);
  CgmCursor in(b->Data, ok ? r.DataLength : 0, context);
  std::uint32_t ignored = 0;
  // Before level 25 one word stands before the tag lists and one after them; from level 25 on
  // there are just the lists.
  ok = ok && (level >= 25 || in.Word(&ignored)) && TagList(in, &b->OwnerTagCount, &b->OwnerTags) &&
       TagList(in, &b->SecondTagCount, &b->SecondTags) && (level >= 25 || in.Word(&ignored));
  if (!ok) {
    FreeBinding(b, nullptr);
    return nullptr;
  }
  // Offset of the first byte after the tag lists. With one owner tag, no second tags and one-byte
  // values it is 11 before level 25 (4 + 3 + 4) and 3 from then on.
  b->HeaderLength = static_cast<std::int32_t>(in.Position());
  return b;
}

// Decodes each binding by its kind; one that cannot be decoded is dropped.
void DecodeBindings(const CgmAttributeClassTable* classes, V5FileContext* context) {
  CgmCloudAttributeTable* table = context->CloudBindings;
  int kept = 0;
  for (int k = 0; k < table->BindingCount; ++k) {
    CgmCloudAttributeBinding* b = table->Bindings[k];
    // The decoders take an index into context->CloudBindings, so the binding must sit in its final
    // slot before the call. If the second of three fails, the third is decoded in slot 1 and the
    // count ends at 2.
    table->Bindings[kept] = b;
    int result = -1;
    switch (V5FileClassifyCloudAttribute(classes, b->ClassIndex)) {
      case kCgmCloudDisplayModes: result = CgmDecodeDisplayModes(kept, context); break;
      case kCgmCloudCellAttributes: result = CgmDecodeCellAttributes(kept, context); break;
      case kCgmCloudVectorsModes: result = CgmDecodeVectorsModes(kept, context); break;
      default: break;
    }
    if (result == 0) {
      ++kept;
    } else {
      FreeBinding(b, table);
    }
  }
  table->BindingCount = kept;
}

}  // namespace

// The first row that matches wins and sets the length. Text starting with
// CATCGMDefCleanerAttribute already matches CATCGM and reports 6, so the order of kKnownNames
// matters.
int V5FileIsKnownAttributeName(const unsigned char* text, std::size_t available, int* nameLength) {
  if (text == nullptr) return 0;
  // 31 is the length of the longest name in the table; a longer new name would not be found
  // without raising it.
  const std::size_t compared = std::min<std::size_t>(available, 31);
  for (const char* name : kKnownNames) {
    const std::size_t n = std::strlen(name);
    if (n <= compared && std::memcmp(text, name, n) == 0) {
      if (nameLength != nullptr) *nameLength = static_cast<int>(n);
      return 1;
    }
  }
  return 0;
}

// Both tables are reset without freeing, so they must come in empty or already freed. When parsing
// fails they are empty again.
int V5FileParseCgmAttributes(const unsigned char* section, std::size_t length, CgmAttributeClassTable* classes,
                             CgmAttributeRecordTable* records, V5FileContext* context) {
  if (classes == nullptr || records == nullptr) return -1;
  *classes = CgmAttributeClassTable();
  *records = CgmAttributeRecordTable();
  if (section == nullptr || context == nullptr) return -1;
  const int level = context->CgmLevel;
  CgmCursor in(section, length, context);
  std::uint32_t ignored = 0, count = 0;
  bool ok = ParseClasses(in, classes, context) && SectionHeader(in) && in.Masked(&ignored) &&
            in.Word(&count, level >= 24);
  // Taken as signed: 0 or a count with the top bit set means no records, and the parse still
  // succeeds.
  if (ok && static_cast<std::int32_t>(count) >= 1) {
    ok = level < 25 ? ParseRecordsEarly(in, records, count) : ParseRecordsPacked(in, records, count, context);
  }
  if (!ok) {
    V5FileFreeCgmAttributes(classes, records);
    return -1;
  }
  return 0;
}

// Returns 0 with a null list when the class or its records are absent, and -1 on failure. The
// caller owns the list, each record and each payload, all from calloc.
int V5FileMakeCoordSystemRecords(const CgmAttributeClassTable* classes, const CgmAttributeRecordTable* records,
                                 int* count, CgmRecord*** made, const V5FileContext* context) {
  if (count == nullptr || made == nullptr) return -1;
  *count = 0;
  *made = nullptr;
  if (classes == nullptr || records == nullptr || context == nullptr) return 0;
  // The class is found by its whole name, which files store as the second name
  // (after the domain "CATCGMBODY"); a stored name that is only a leading part
  // of it ("CATCGM") names another class.
  int found = -1;
  for (int k = 0; k < classes->Count && found < 0; ++k) {
    const CgmAttributeClass& cls = classes->Classes[k];
    if (SameName(cls.SecondName, cls.SecondNameLength, kCgmCoordSystemClass) ||
        SameName(cls.Name, cls.NameLength, kCgmCoordSystemClass))
      found = k;
  }
  if (found < 0 || records->Count < 1) return 0;
  auto* list = static_cast<CgmRecord**>(std::calloc(static_cast<std::size_t>(records->Count), sizeof(CgmRecord*)));
  if (list == nullptr) return -1;
  int n = 0;
  // n counts finished records, so everything made before the failure is released; one bad record
  // costs the whole list.
  auto fail = [&]() {
    for (int k = 0; k < n; ++k) {
      std::free(list[k]->Payload);
      std::free(list[k]);
    }
    std::free(list);
    return -1;
  };
  // Before level 25 the data opens with a word that is left out: 100 data bytes give a payload of
  // 96, and 4 or fewer make the call fail.
  const std::uint32_t skipped = context->CgmLevel < 25 ? 4 : 0;
  for (int k = 0; k < records->Count; ++k) {
    const CgmAttributeRecord& r = records->Records[k];
    if (static_cast<std::int64_t>(r.ClassIndex) - 1 != found) continue;
    const std::int64_t size = std::int64_t{r.DataLength} - skipped;
    if (size < 1 || size > 0x7FFFFFF0) return fail();
    auto* record = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
    auto* payload = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(size) + 1, 1));
    if (record == nullptr || payload == nullptr || r.Data == nullptr) {
      std::free(record);
      std::free(payload);
      return fail();
    }
    std::memcpy(payload, r.Data + skipped, static_cast<std::size_t>(size));
    // The record is an attribute whatever type word the stream gives it before
    // level 25: decoders and release functions go by the type, and its decoded
    // structure is always an axis.
    record->Type = kCgmTypeAttribute;
    record->Tag = r.Id;
    record->Size = static_cast<std::int32_t>(size);
    record->Payload = payload;
    list[n++] = record;
  }
  if (n == 0) {
    std::free(list);
    return 0;
  }
  *count = n;
  *made = list;
  return 0;
}

// Both names must match the same row. An index outside the table is accepted and gives
// kCgmCloudNone, so callers may pass one unchecked.
int V5FileClassifyCloudAttribute(const CgmAttributeClassTable* classes, int classIndex) {
  if (classes == nullptr || classIndex < 0 || classIndex >= classes->Count) return kCgmCloudNone;
  const CgmAttributeClass& cls = classes->Classes[classIndex];
  for (const CloudClassRow& row : kCloudClasses) {
    if (SameName(cls.Name, cls.NameLength, row.name) && SameName(cls.SecondName, cls.SecondNameLength, row.secondName))
      return row.kind;
  }
  return kCgmCloudNone;
}

int V5FileBindCloudAttributes(const CgmAttributeClassTable* classes, const CgmAttributeRecordTable* records,
                              V5FileContext* context) {
  if (classes == nullptr || records == nullptr || context == nullptr) return -1;
  // A first pass counts the matching records to size the binding list; BindingCount may end lower,
  // since bindings are dropped on the way.
  int candidates = 0;
  for (int k = 0; k < records->Count; ++k) {
    const std::int64_t index = std::int64_t{records->Records[k].ClassIndex} - 1;
    if (index >= 0 && index < classes->Count &&
        V5FileClassifyCloudAttribute(classes, static_cast<int>(index)) != kCgmCloudNone)
      ++candidates;
  }
  // With no cloud records the bindings already in the context stay in place.
  if (candidates == 0) return 0;
  auto* table = static_cast<CgmCloudAttributeTable*>(std::calloc(1, sizeof(CgmCloudAttributeTable)));
  if (table == nullptr) return -1;
  table->Classes = static_cast<CgmCloudClassName*>(
      std::calloc(static_cast<std::size_t>(std::max(classes->Count, 1)), sizeof(CgmCloudClassName)));
  table->Bindings =
      static_cast<CgmCloudAttributeBinding**>(std::calloc(static_cast<std::size_t>(candidates), sizeof(void*)));
  if (table->Classes == nullptr || table->Bindings == nullptr) {
    V5FileFreeCloudBindings(table);
    return -1;
  }
  for (int k = 0; k < classes->Count; ++k) {
    const CgmAttributeClass& from = classes->Classes[k];
    CgmCloudClassName& to = table->Classes[k];
    to.Name = static_cast<char*>(std::malloc(std::size_t{from.NameLength} + 1));
    to.SecondName = static_cast<char*>(std::malloc(std::size_t{from.SecondNameLength} + 1));
    // Counted before the null test, so a row with just one of its two names allocated is freed
    // too.
    ++table->ClassCount;
    if (to.Name == nullptr || to.SecondName == nullptr || from.Name == nullptr || from.SecondName == nullptr) {
      V5FileFreeCloudBindings(table);
      return -1;
    }
    std::memcpy(to.Name, from.Name, std::size_t{from.NameLength} + 1);
    std::memcpy(to.SecondName, from.SecondName, std::size_t{from.SecondNameLength} + 1);
    to.NameLength = from.NameLength;
    to.SecondNameLength = from.SecondNameLength;
  }
  for (int k = 0; k < records->Count; ++k) {
    const CgmAttributeRecord& r = records->Records[k];
    const std::int64_t index = std::int64_t{r.ClassIndex} - 1;
    if (index < 0 || index >= classes->Count ||
        V5FileClassifyCloudAttribute(classes, static_cast<int>(index)) == kCgmCloudNone)
      continue;
    // A binding whose tag lists cannot be read is dropped.
    CgmCloudAttributeBinding* b = MakeBinding(r, context->CgmLevel, context);
    if (b != nullptr) table->Bindings[table->BindingCount++] = b;
  }
  // The order matters: the old table is freed, the new one installed, and then decoded, because
  // DecodeBindings and the decoders reach it through the context.
  V5FileFreeCloudBindings(context->CloudBindings);
  context->CloudBindings = table;
  DecodeBindings(classes, context);
  return 0;
}

void V5FileFreeCgmAttributes(CgmAttributeClassTable* classes, CgmAttributeRecordTable* records) {
  if (classes != nullptr) {
    for (int k = 0; k < classes->Count && classes->Classes != nullptr; ++k) {
      std::free(classes->Classes[k].Name);
      std::free(classes->Classes[k].SecondName);
    }
    std::free(classes->Classes);
    *classes = CgmAttributeClassTable();
  }
  if (records != nullptr) {
    for (int k = 0; k < records->Count && records->Records != nullptr; ++k) std::free(records->Records[k].Data);
    std::free(records->Records);
    *records = CgmAttributeRecordTable();
  }
}

// Gives the first binding whose two class names match and whose owner tags include ownerTag. The
// table keeps ownership, so the pointer is valid until that table is freed, for instance by the
// next V5FileBindCloudAttributes. A null binding argument just asks whether one exists.
int V5FileFindCloudAttributeBinding(std::uint32_t ownerTag, const char* className, const char* secondName,
                                    CgmCloudAttributeBinding** binding, const V5FileContext* context) {
  if (binding != nullptr) *binding = nullptr;
  const CgmCloudAttributeTable* table = context != nullptr ? context->CloudBindings : nullptr;
  if (table == nullptr || table->BindingCount < 1) return -1;
  for (int k = 0; k < table->BindingCount; ++k) {
    CgmCloudAttributeBinding* b = table->Bindings[k];
    if (b == nullptr || b->ClassIndex < 0 || b->ClassIndex >= table->ClassCount) continue;
    const CgmCloudClassName& cls = table->Classes[b->ClassIndex];
    if (!SameName(cls.Name, cls.NameLength, className) || !SameName(cls.SecondName, cls.SecondNameLength, secondName))
      continue;
    for (int t = 0; t < b->OwnerTagCount; ++t) {
      if (b->OwnerTags[t] == ownerTag) {
        if (binding != nullptr) *binding = b;
        return 0;
      }
    }
  }
  return -1;
}

// The context's pointer is not cleared here; a caller that frees context->CloudBindings must
// replace it, as V5FileBindCloudAttributes does.
void V5FileFreeCloudBindings(CgmCloudAttributeTable* table) {
  if (table == nullptr) return;
  // Bindings go before the class names, because FreeBinding reads those names to choose how
  // Decoded is released.
  for (int k = 0; k < table->BindingCount && table->Bindings != nullptr; ++k) FreeBinding(table->Bindings[k], table);
  std::free(table->Bindings);
  for (int k = 0; k < table->ClassCount && table->Classes != nullptr; ++k) {
    std::free(table->Classes[k].Name);
    std::free(table->Classes[k].SecondName);
  }
  std::free(table->Classes);
  std::free(table);
}
