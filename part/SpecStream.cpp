/*
 * Serialises a list of spec objects into one byte stream, whose layout depends on the release
 * index: a compact body up to 6, nested length-prefixed sections from 7 to 18. WriteSpecStream has
 * BuildSpecStream check the input and run a SpecStreamWriter, which emits through the
 * SpecStreamBuffer encodings, and then hands the bytes to the document. The document's name pools
 * are shared state: writing a string can register it, and the number it gets depends on what was
 * registered before, so the order of the write calls is part of the format. The object records are
 * released as they are written, so a list serves one run.
 */
#include "part/SpecStream.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <optional>
#include <string>

#include "core/containers/ReleaseStamps.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

// Primitive encodings.

void SpecStreamBuffer::U32(std::uint32_t value) {
  // Least significant byte first, whatever the host's byte order: 0x12345678 goes out as 78 56 34
  // 12.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void SpecStreamBuffer::Raw(std::string_view bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

void SpecStreamBuffer::Hex(std::string_view hex) {
  // Two digits make one byte; an odd last digit is dropped, and empty text appends nothing.
  const std::size_t n = hex.size() / 2;
  // Grow geometrically: an exact reserve per call would copy the whole buffer each time.
  if (bytes_.capacity() < bytes_.size() + n) bytes_.reserve(std::max(bytes_.size() + n, 2 * bytes_.capacity()));
  for (std::size_t i = 0; i < n; ++i) {
    bytes_.push_back(static_cast<std::uint8_t>((HexDigitValue(hex[2 * i]) << 4) | HexDigitValue(hex[2 * i + 1])));
  }
}

void SpecStreamBuffer::CompactInt(std::int64_t value) {
  // One byte, 0x81 to 0xD0: 0 is written as 81 and 79 as D0.
  if (value >= 0 && value <= 79) {
    U8(static_cast<std::uint8_t>(0x81 + value));
  } else if (value >= 80 && value <= 5119) {
    // Two bytes, high byte first, unlike U32. 80 gives D1 50 and 5119 gives E4 FF, so the lead
    // bytes D1 to E4 never meet those of the one-byte form.
    const auto code = static_cast<std::uint16_t>(0xD100 + value);
    U8(static_cast<std::uint8_t>(code >> 8));
    U8(static_cast<std::uint8_t>(code & 0xFF));
  } else {
    // Negative values and those above 5119 keep only their low 32 bits: -1 gives 80 FF FF FF FF,
    // 5120 gives 80 00 14 00 00.
    U8(0x80);
    U32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu));
  }
}

// Must keep the same ranges as SpecStreamBuffer::CompactInt. WriteTypeSection uses it to state a
// length before the bytes exist, and a mismatch there fails the whole stream.
int CompactIntSize(std::int64_t value) {
  if (value >= 0 && value <= 79) return 1;
  if (value >= 80 && value <= 5119) return 2;
  return 5;
}

// The run of link fields in their stream order. The compact body passes true for zeroByte from
// release index 2, which puts one 00 between the flags and the extra bytes.
void AppendHeaderLinkFields(SpecStreamBuffer& out, const SpecObjectRecord& h, bool zeroByte) {
  out.Hex(h.ClassTag);
  out.Hex(h.Stamp1);
  out.Hex(h.Stamp2);
  out.Hex(h.LinkField);
  out.U8(h.LinkByte);
  out.Hex(h.LinkText);
  out.U8(h.HeaderFlags);
  if (zeroByte) out.U8(0);
  out.Hex(h.ExtraHex);
}

// Three common values take one byte, any other takes nine. Negative zero compares equal to 0.0 and
// is written as E8, so its sign is lost; NaN equals none of them and takes the full form.
void SpecStreamBuffer::Real(double value) {
  if (value == 1.0) {
    U8(0xE7);
  } else if (value == 0.0) {
    U8(0xE8);
  } else if (value == -1.0) {
    U8(0xE9);
  } else {
    U8(0xE6);
    // Shifting the bit pattern gives the same byte order on each host: 2.0 becomes E6, seven 00
    // bytes and 40.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
}

void SpecStreamBuffer::InlineString(std::string_view text) {
  // The short form stores the length plus one, which keeps 00 free as the mark of the long form.
  // "abc" starts with 04, an empty text is the single byte 01, and 49 characters start with 00 31
  // 00 00 00.
  if (text.size() <= 48) {
    U8(static_cast<std::uint8_t>(text.size() + 1));
  } else {
    U8(0x00);
    U32(static_cast<std::uint32_t>(text.size()));
  }
  Raw(text);
}

void SpecStreamBuffer::CompactIndex(std::uint32_t number) {
  if (number < 254) {
    U8(static_cast<std::uint8_t>(number));
  } else {
    // The long form stores the number less 51: 254 gives 32 CB 00 00 00.
    U8(0x32);
    U32(number - 51);
  }
}

// Lengths up to 244 are exact. Above that the remainder of the division by 16 is lost: 260 to 275
// all give q = 1 and the bytes 04 FD 91.
void SpecStreamBuffer::CompactLength(std::uint32_t n) {
  if (n <= 244) {
    U8(static_cast<std::uint8_t>(n));
    return;
  }
  // Only the 16-byte steps above 244 are carried.
  const std::uint32_t q = (n - 244) / 16;
  U8(0x04);
  U8(0xFD);
  if (q <= 64) {
    U8(static_cast<std::uint8_t>(q + 144));
  } else {
    // Both branches give the bytes CompactInt would give for q + 15. q = 64 is the last one-byte
    // value, D0, and q = 65 continues with D1 50.
    const auto value = static_cast<std::uint16_t>(q + 53519);
    U8(static_cast<std::uint8_t>(value >> 8));
    U8(static_cast<std::uint8_t>(value & 0xFF));
  }
}

// From release index 11 a short length is raised by 2 and followed by 01, so 5 becomes 07 01. The
// largest short length, 244, becomes 246 and still fits the byte.
void SpecStreamBuffer::CompactLengthForRelease(std::uint32_t n, int releaseIndex) {
  if (n > 244) {
    CompactLength(n);
  } else if (releaseIndex < 11) {
    U8(static_cast<std::uint8_t>(n));
  } else {
    U8(static_cast<std::uint8_t>(n + 2));
    U8(0x01);
  }
}

// Writes the section's six-byte head with a zero length and returns where it starts. The caller
// keeps that offset for EndSection, which is what lets sections nest. An offset stays valid when
// the vector reallocates; a pointer would not.
std::size_t SpecStreamBuffer::BeginSection(std::uint8_t sectionByte) {
  const std::size_t start = bytes_.size();
  U8(0x7C);
  U8(sectionByte);
  U32(0);
  return start;
}

// The length counts the head as well, so a section holding nothing but FE has length 7. It sits
// two bytes in, after 7C and the section byte.
void SpecStreamBuffer::EndSection(std::size_t start) {
  PatchU32(start + 2, static_cast<std::uint32_t>(bytes_.size() - start));
}

// Overwrites four bytes already in the buffer and never extends it; an offset without four bytes
// behind it leaves the buffer unchanged.
void SpecStreamBuffer::PatchU32(std::size_t offset, std::uint32_t value) {
  if (offset + 4 > bytes_.size()) return;
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Name pools.

const SpecStreamNames kPartSpecStreamNames = {
    [](const CCatiaV5File& d, const char* s) { return d.FindProductStructureName(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddProductStructureName(s); },
    [](const CCatiaV5File& d, int i) { return d.GetProductStructureName(i); },
    [](const CCatiaV5File& d) { return d.GetProductStructureNameCount(); },
    [](const CCatiaV5File& d, const char* s) { return d.FindPartSpecAttributeName(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddPartSpecAttributeName(s); },
    [](const CCatiaV5File& d) { return d.GetPartSpecObjectNameCount(); },
};

// The entries are positional: find, add, get and count for strings, find and add for property
// names, then the type-name count. Two entries with the same signature, such as the two finds, can
// be swapped without a compile error.
const SpecStreamNames kProductSpecStreamNames = {
    [](const CCatiaV5File& d, const char* s) { return d.FindProductSpecString(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddProductSpecString(s); },
    [](const CCatiaV5File& d, int i) { return d.GetProductSpecString(i); },
    [](const CCatiaV5File& d) { return d.GetProductSpecStringCount(); },
    [](const CCatiaV5File& d, const char* s) { return d.FindProductSpecAttributeName(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddProductSpecAttributeName(s); },
    [](const CCatiaV5File& d) { return d.GetProductSpecObjectNameCount(); },
};

// Strings and property names both go to pool 2 of their own families, so the 2 has to stay the
// same in each call. Otherwise a name could be added to one pool and looked up in another.
const SpecStreamNames kSelectionSetStreamNames = {
    [](const CCatiaV5File& d, const char* s) { return d.FindSelectionSetName(2, s); },
    [](CCatiaV5File& d, const char* s) { return d.AddSelectionSetName(2, s); },
    [](const CCatiaV5File& d, int i) { return d.GetSelectionSetPoolString(2, i); },
    [](const CCatiaV5File& d) { return d.GetSelectionSetPoolCount(2); },
    [](const CCatiaV5File& d, const char* s) { return d.FindPartSpecAttributeName(2, s); },
    [](CCatiaV5File& d, const char* s) { return d.AddSpecAttributeNameToPool(2, s); },
    [](const CCatiaV5File& d) {
      // WriteTypeSection takes -1 and 0 alike as no rows.
      const int count = d.m_poolSelectionSetObjectName.MapCount();
      return count == 0 ? -1 : count;
    },
};

namespace {

// The number of this string is also the base from which property names are numbered.
constexpr const char* kCatalogManager = "CATCatalogManager";
// The last release index whose form the selection-set stream follows (V5R20).
constexpr int kSelectionSetLastForm = 10;
// At release index 7 a data object of this early type writes no class slot.
constexpr const char* kBrpLocationClass = "CATEarlySpecBrpLocation";
// A type descriptor that is the empty byte block (the extension class from index 11).
constexpr const char* kEmptyDescriptor = "E6";

// Indexed directly by release index, 0 to 4.
constexpr std::uint8_t kVersionSpec[5] = {0x92, 0x93, 0x94, 0x95, 0x96};
constexpr const char* kInfosShort = "NOTHING-CNEXTINFOS";
constexpr const char* kInfosLong = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";

// "OSMB" header values for release indexes 5 and 6.
struct CompactHeader {
  std::uint8_t version;
  const char* build;
};
// Indexed by release index less 5, so only 5 and 6 may reach it.
constexpr CompactHeader kCompactHeaders[2] = {
    {0x99, "V5R15SP0HF0 built on 03-25-2005.22.00"},
    {0x9A, "V5R16SP0HF0 built on 09-23-2005.19.30"},
};

// "OSMX" header tails for release indexes 7 to 18 (the version byte and build
// text are the release's stamp, SectionedStampAt).
constexpr const char* kSectionedTails[12] = {
    "", "\xE7\x04", "\xE7\x04", "\xE7\x04", "\xE7\x04", "\xE7\x04",
    "\xE7\x04", "\xE7\x04", "\xE7\x04LS=0", "\xE7\x04LS=0", "\xE7\x04LS=0", "\xE7\x04LS=0",
};

// The byte block after the build text of the product document's "OSMX"
// stream for release indexes 7 to 18.
constexpr const char* kProductDocumentTails[12] = {
    "", "\xE7\x05", "\xE7\x05", "\xE7\x05", "\xE7\x04", "\xE7\x04",
    "\xE7\x04", "\xE7\x04", "\xE7\x04LS=0", "\xE7\x04LS=0", "\xE7\x04LS=0", "\xE7\x04LS=0",
};

// An absent text matches no name, not even an empty one.
bool IsNamed(const std::optional<std::string>& text, const char* name) {
  return text.has_value() && *text == name;
}

// A literal's new text of this many characters or more carries its long-form
// length ("00" and 32 bits) in the literal's value hex.
constexpr std::size_t kLongLiteralText = 48;

// Writes one stream and is then spent: the buffer, the cached catalog number and the released
// records all belong to a single run. Methods for the compact body write a string inline the first
// time and by number later; the sectioned ones write numbers and leave the texts to the table at
// the end.
class SpecStreamWriter {
public:
  // Dereferences options.names, so the caller has to check it first. Both arguments held by
  // reference must outlive the writer. A selection set stays at its last form: release index 14 is
  // written as 10.
  SpecStreamWriter(CCatiaV5File& document, SpecObjectList& objects, const SpecStreamOptions& options)
      : doc_(document), objects_(objects), options_(options), names_(*options.names),
        selectionSet_(options.kind == SpecStreamKind::SelectionSet),
        r_(selectionSet_ ? std::min(options.releaseIndex, kSelectionSetLastForm) : options.releaseIndex),
        product_(options.kind == SpecStreamKind::Product || options.kind == SpecStreamKind::ProductDocument),
        productDocument_(options.kind == SpecStreamKind::ProductDocument),
        productAnnotation_(options.kind == SpecStreamKind::ProductAnnotation), absentName_(r_ >= 9 ? 0x37 : 0x36) {}

  // Returns 0 or a negative code; the size comes from the buffer. On failure the buffer may hold
  // part of a stream, which BuildSpecStream does not pass on.
  int Write() {
    // Only an estimate to save reallocations; the buffer still grows when objects need more than
    // 160 bytes.
    out_.Reserve(64 + objects_.size() * 160);
    if (r_ <= 6) {
      WriteCompactHeader();
      const int body = WriteCompactBody();
      if (body < 0) return body;
    } else {
      const std::size_t offsetField = WriteSectionedHeader();
      if (!WriteTypeSection()) return kSpecStreamTypeSection;
      const int body = WriteSectionedBody();
      if (body < 0) return body;
      // The table comes last because the body is still registering strings. Its offset is taken
      // before it is written and patched into the header field left at zero.
      const std::size_t tableOffset = out_.Size();
      WriteStringTable();
      out_.PatchU32(offsetField, static_cast<std::uint32_t>(tableOffset));
    }
    return 0;
  }

  SpecStreamBuffer& Buffer() { return out_; }

private:
  // String registry.

  int Find(const char* text) const { return names_.findString(doc_, text); }

  // The string's number, registering it first when it is new.
  std::uint32_t Number(const std::string& text) {
    // The lookup comes first so that a known string keeps its number. After adding, the string is
    // looked up again, and one that still can't be found is numbered 0.
    int id = Find(text.c_str());
    if (id < 0) {
      names_.addString(doc_, text.c_str());
      id = Find(text.c_str());
    }
    return id < 0 ? 0u : static_cast<std::uint32_t>(id);
  }

  void Register(const std::string& text) {
    if (Find(text.c_str()) < 0) names_.addString(doc_, text.c_str());
  }

  // Resolved once and kept. The first call may register the name, so where that call happens
  // decides its number and with it the base of the property numbers.
  std::uint32_t CatalogNumber() {
    if (!catalogNumber_) catalogNumber_ = Number(kCatalogManager);
    return *catalogNumber_;
  }

  // Compact body: by number when registered, else inline and then registered.
  void String(const std::string& text) {
    // Only a number above 0 is written as an index; the inline branch takes the rest.
    const int id = Find(text.c_str());
    if (id > 0) {
      out_.CompactIndex(static_cast<std::uint32_t>(id));
    } else {
      // Written out before it is registered, so the full text stands at its first use and later
      // uses can cite its number.
      out_.InlineString(text);
      names_.addString(doc_, text.c_str());
    }
  }
  // A string the grammar always writes; a missing one is written as the empty text.
  void String(const std::optional<std::string>& text) { String(text.value_or(std::string())); }

  // Compact body of the product stream: the id word when set, else the text inline.
  void ProductName(std::uint32_t idWord, const std::optional<std::string>& text) {
    // Unlike String, this never registers the text, so the pool's numbering is left alone.
    if (idWord != 0) out_.CompactIndex(idWord);
    else out_.InlineString(text.value_or(std::string()));
  }
  // With neither an id nor a text nothing is written, whereas ProductName alone would write the
  // empty text, 01.
  void ProductOptionalName(std::uint32_t idWord, const std::optional<std::string>& text) {
    if (idWord != 0 || text) ProductName(idWord, text);
  }

  // Sectioned body: always by number; a missing one is the absent-name byte.
  void ByNumber(const std::optional<std::string>& text) {
    // The field is never left out: a missing name still takes its one byte.
    if (text) out_.CompactIndex(Number(*text));
    else out_.U8(absentName_);
  }
  // Product document: the id word when the record carries one, else by number.
  void ByNumber(std::uint32_t idWord, const std::optional<std::string>& text) {
    // Only the product document uses the id word here; the other streams ignore it and go by the
    // text.
    if (productDocument_ && idWord != 0) out_.CompactIndex(idWord);
    else ByNumber(text);
  }

  // The caller's hook, run after the object headers are written and before the object data. A
  // negative result stops the stream and is returned as it is; without a hook the result is 0.
  int BetweenPasses() { return options_.betweenPasses ? options_.betweenPasses() : 0; }

  // Headers.

  void WriteCompactHeader() {
    AppendCompactStreamHeader(out_, r_);
    // The header has written these two texts inline without registering them. Registering them
    // before the body, in this order, lets the body cite them and fixes the numbers of the strings
    // after them.
    if (r_ >= 5 && !product_) {
      Register(kInfosShort);
      Register(kCompactHeaders[r_ - 5].build);
    }
    if (r_ >= 2) out_.U8(0xFE);
  }

  // Returns the offset of the string-table offset field.
  std::size_t WriteSectionedHeader() {
    // Both tail tables have twelve entries, for indexes 7 to 18, so the subtraction stays in range
    // for a release index that BuildSpecStream has accepted.
    if (productDocument_) return AppendSectionedStreamHeader(out_, r_, kProductDocumentTails[r_ - 7]);
    return AppendSectionedStreamHeader(out_, r_, kSectionedTails[r_ - 7]);
  }

  // Type section: from release index 11 its length is known in advance from the
  // number of type names; the type rows of the objects must come to it.
  bool WriteTypeSection() {
    if (r_ < 11) {
      // A complete section of seven bytes, its length field included. The explicit size is needed
      // because the literal holds zero bytes, at which a plain string would end.
      out_.Raw(std::string_view("\x7C\x03\x07\x00\x00\x00\xFE", 7));
      return true;
    }
    if (productAnnotation_) {
      WriteProductAnnotationTypeSection();
      return true;
    }
    const int count = names_.typeNameCount(doc_);
    // A pool without type names may report a negative count; it is taken as zero rows.
    const std::int64_t t = count > 0 ? count : 0;
    const std::int64_t rowSize = r_ <= 12 ? 54 : 67;
    // Count field, rows and six bytes of section head. Three types at index 12 give 1 + 3 * 54 + 6
    // = 169; eighty at index 13 give 2 + 80 * 67 + 6 = 5368.
    const std::int64_t length = CompactIntSize(t) + t * rowSize + 6;
    if (length > INT_MAX) return false;
    const std::size_t start = out_.Size();
    out_.U8(0x7C);
    out_.U8(0x0C);
    out_.U32(static_cast<std::uint32_t>(length));
    out_.CompactInt(t);
    for (const auto& entry : objects_) {
      const SpecObjectRecord& h = *entry->Header;
      // An object whose catalogue number is 0 brings no row.
      if (h.TypeCatalogue == 0) continue;
      out_.CompactInt(h.TypeCatalogue);
      out_.U8(h.DescriptorMode);
      out_.Hex(h.TypeDescriptor);
      out_.U8(0xE6);
      out_.U8(0x81);
    }
    // The row count came from the name pool but the rows come from the objects, so this compares
    // the two. With a catalogue number below 80, a 54-byte row needs a descriptor of exactly 50
    // bytes.
    return static_cast<std::int64_t>(out_.Size() - start) == length;
  }

  // The product annotation stream's type section from index 11: the number of
  // rows, then a row per object that brings its type's descriptor, in object
  // order, which is the order of the extension names the objects cite: the
  // link number of the type's defining document, then the descriptor with its
  // mode byte and E6 81, as CATIA's later streams write rows; the extension
  // class's row is its key, its empty descriptor E6 and E6 83. FE for no row.
  void WriteProductAnnotationTypeSection() {
    const std::size_t start = out_.BeginSection(0x0C);
    std::int64_t rows = 0;
    // The count precedes the rows, so the objects are walked twice. Both walks must apply
    // BringsDescriptor, or the count would not match the rows.
    for (const auto& entry : objects_) rows += BringsDescriptor(*entry->Header) ? 1 : 0;
    if (rows == 0) {
      out_.U8(0xFE);
      out_.EndSection(start);
      return;
    }
    out_.CompactInt(rows);
    for (const auto& entry : objects_) {
      const SpecObjectRecord& h = *entry->Header;
      if (!BringsDescriptor(h)) continue;
      out_.CompactInt(h.EarlyLinkNumber);
      // This row has no mode byte and closes with 83 in place of 81.
      if (h.TypeDescriptor == kEmptyDescriptor) {
        out_.Hex(h.TypeDescriptor);
        out_.U8(0xE6);
        out_.U8(0x83);
        continue;
      }
      out_.U8(h.DescriptorMode);
      out_.Hex(h.TypeDescriptor);
      out_.U8(0xE6);
      out_.U8(0x81);
    }
    out_.EndSection(start);
  }

  // An object other than a data object that carries its type's descriptor
  // (not a reference to a type already written).
  static bool BringsDescriptor(const SpecObjectRecord& h) {
    // A descriptor mode of FD marks the reference to a type written earlier.
    return h.Kind != 3 && h.DescriptorMode != 0xFD && !h.TypeDescriptor.empty();
  }

  // Compact body (release indexes 0 to 6).

  int WriteCompactBody() {
    // Three passes over the same objects: headers, data, properties. Each object's place in the
    // list ties its three parts together, so the list must not be reordered between passes.
    out_.CompactInt(static_cast<std::int64_t>(objects_.size()));
    for (auto& entry : objects_) {
      WriteCompactHeaderFields(*entry->Header);
      // The header is not needed again in this layout, so its memory is freed at once. The hook
      // between the passes therefore finds the headers gone.
      entry->Header.reset();
    }
    // Registered ahead of the hook, so that strings the hook adds come after it and don't move the
    // property base.
    if (product_) Register(kCatalogManager);
    const int completed = BetweenPasses();
    if (completed < 0) return completed;
    for (auto& entry : objects_) {
      WriteCompactData(*entry->Data);
      entry->Data.reset();
    }
    for (auto& entry : objects_) WriteCompactProperties(*entry);
    if (r_ <= 2) {
      out_.U8(0x81);
      out_.U8(0xFE);
    } else {
      out_.U8(0xFE);
    }
    if (productDocument_) out_.U8(0x00);
    return 0;
  }

  void WriteCompactHeaderFields(const SpecObjectRecord& h) {
    // The product document's older form has no data-object layout of its own.
    const bool data = h.Kind == 3 && !productDocument_;
    // In the product stream each data object takes the named form; elsewhere only those with
    // HasNamedBlock equal to 1 do.
    const bool named = data && (product_ || h.HasNamedBlock == 1);
    out_.U8(h.Kind);
    if (named) out_.U8(h.DataByte);
    if (product_) ProductName(h.NameId, h.TypeName);
    else String(h.TypeName);
    // Skipped with no placeholder when absent; the sectioned body would write the absent-name
    // byte.
    if (data && !named && h.EarlyType) String(*h.EarlyType);
    if (!data) {
      AppendHeaderLinkFields(out_, h, r_ >= 2);
      // The product's own spec stream leaves the instance number out; the others write it when it
      // isn't 0.
      if ((!product_ || productDocument_) && h.InstanceNumber != 0) out_.CompactInt(h.InstanceNumber);
    }
    out_.U8(h.IdPrefix);
    out_.U32(h.ObjectId);
    if (named) {
      out_.Hex(h.DataPrefix);
      if (product_) {
        ProductName(h.DataBlockNameId, h.DataBlockName);
        ProductName(h.DataBlockClassId, h.DataBlockClass);
      } else {
        String(h.DataBlockName);
        String(h.DataBlockClass);
      }
      out_.Hex(h.DataBlockHex);
    } else if (data) {
      out_.Hex(h.ClassTag);
      out_.Hex(h.Stamp1);
      out_.CompactInt(static_cast<std::int64_t>(h.DataBlocks.size()));
      for (const SpecLinkRecord& link : h.DataBlocks) {
        // Reached only outside the product streams, whose data objects are all named. Missing
        // names and texts leave no byte behind.
        if (link.Name) String(*link.Name);
        if (link.ClassName) String(*link.ClassName);
        out_.Hex(link.ValueHex);
        if (link.Text) {
          // A multi-line text is not a table string: it goes inline, unregistered.
          if (link.Text->find('\n') != std::string::npos) out_.InlineString(*link.Text);
          else String(*link.Text);
        }
        out_.Hex(link.TailHex);
      }
    }
    // Data objects end here: they have no late type, descriptor, attributes or literal in this
    // layout.
    if (data) return;

    out_.U8(h.LateTypeMode);
    if (!product_ && h.LateTypeMode == 0x82) String(h.LateTypeName);
    out_.U8(h.DescriptorMode);
    out_.Hex(h.TypeDescriptor);

    for (const SpecAttributeRecord& a : h.Attributes) {
      if (product_) {
        ProductOptionalName(a.NameId, a.Name);
        out_.Hex(a.TypeCode);
        out_.U8(0x01);
        if (a.Text) out_.InlineString(*a.Text);
        // With the flag set, Value is plain text and closes with FE, and an empty one writes
        // nothing at all. In the other branches Value is hex.
        if (a.TextFlag != 0) {
          if (!a.Value.empty()) {
            out_.InlineString(a.Value);
            out_.U8(0xFE);
          }
        } else if (productDocument_ && !a.Value.empty() && IsInstanceName(a)) {
          // The instance name's bytes carry a length of their own.
          const std::size_t n = a.Value.size() / 2;
          // The short form stores n as it is, the long form stores n - 1: 10 bytes start with 0A,
          // 60 bytes with 00 3B 00 00 00.
          if (n <= 48) {
            out_.U8(static_cast<std::uint8_t>(n));
          } else {
            out_.U8(0x00);
            out_.U32(static_cast<std::uint32_t>(n - 1));
          }
          out_.Hex(a.Value);
        } else {
          out_.Hex(a.Value);
        }
        continue;
      }
      if (a.Name) String(*a.Name);
      out_.Hex(a.TypeCode);
      if (a.Text2) String(*a.Text2);
      else out_.U8(0x01);
      if (a.Text) String(*a.Text);
      // Has to follow this attribute's own strings and precede the next ones, because the names
      // registered here take up numbers in between.
      if (a.DetailFlag != 0) RegisterParameterNames(h.ObjectId);
      out_.Hex(a.Value);
    }

    // The product document writes its literals through CompactName, which leaves the table
    // unchanged, while the branch below uses String and registers new texts.
    if (h.Kind == 2 && productDocument_ && options_.parameterDetails) {
      out_.Hex(h.LiteralHex);
      if (h.LiteralText) CompactName(*h.LiteralText);
      if (h.HasLiteralReal != 0) out_.Real(h.LiteralReal);
      if (h.HasParameterInt != 0) out_.CompactInt(static_cast<std::int32_t>(h.ParameterInt));
      if (h.HasParameterText != 0) CompactName(h.ParameterText.value_or(std::string()));
    }
    if (h.Kind == 2 && !product_) {
      out_.Hex(h.LiteralHex);
      if (h.LiteralText) String(*h.LiteralText);
      if (h.HasLiteralReal != 0) out_.Real(h.LiteralReal);
      if (options_.parameterDetails) {
        if (h.HasParameterInt != 0) out_.CompactInt(static_cast<std::int32_t>(h.ParameterInt));
        if (h.HasParameterText != 0) {
          const std::string text = h.ParameterText.value_or(std::string());
          // The first empty text goes out as 02 00, where InlineString would write 01, and is then
          // registered so that later ones can be found in the table.
          if (text.empty() && Find("") < 0) {
            out_.U8(0x02);
            out_.U8(0x00);
            names_.addString(doc_, "");
          } else if (text.size() >= kLongLiteralText) {
            // The literal's value hex already ends with "00" and the length:
            // only the characters follow.
            out_.Raw(text);
            // Raw bypasses the registry, so the text is registered here; otherwise later uses
            // could not cite it.
            Register(text);
          } else {
            String(text);
          }
        }
      }
    }
  }

  // A name given as text decides alone. Without one, the id word is compared with the table's
  // number for the name, and an id of 0 never matches.
  bool IsInstanceName(const SpecAttributeRecord& a) const {
    if (a.Name) return *a.Name == "_InstanceName";
    return a.NameId != 0 && static_cast<int>(a.NameId) == Find("_InstanceName");
  }

  // A literal's name in the product document's older form: by number when the
  // table holds it, else inline (an empty one as 02 00).
  void CompactName(const std::string& text) {
    // Does not register the text, so one that is not in the table is written inline each time it
    // occurs.
    const int id = Find(text.c_str());
    if (id > 0) out_.CompactIndex(static_cast<std::uint32_t>(id));
    else if (text.empty()) out_.Raw(std::string_view("\x02\x00", 2));
    else out_.InlineString(text);
  }

  // Needs both the detail option and the name source, and a null list means no names. Names
  // already in the table keep their numbers; new ones are added in list order.
  void RegisterParameterNames(std::uint32_t objectNumber) {
    if (!options_.parameterDetails || !options_.parameterLinkNames) return;
    const std::vector<std::string>* listed = options_.parameterLinkNames(objectNumber);
    if (listed == nullptr) return;
    for (const std::string& name : *listed) Register(name);
  }

  void WriteCompactData(const SpecObjectData& d) {
    // A class slot of 0 writes no byte here; in the sectioned layout most branches still write
    // one.
    if (d.ClassSlot != 0) out_.CompactLength(d.ClassSlot);
    out_.Hex(d.Path);
    for (const SpecAttributeRecord& rec : d.Attributes) {
      if (product_) ProductOptionalName(rec.NameId, rec.Name);
      else if (rec.Name) String(*rec.Name);
      out_.Hex(rec.TypeCode);
      out_.Hex(rec.Value);
    }
  }

  void WriteCompactProperties(const SpecObjectEntry& entry) {
    // The count byte comes from the record, not from the size of the list, and is left out when it
    // is 0.
    if (entry.PropertyCount != 0) out_.U8(entry.PropertyCount);
    const std::size_t count = entry.Properties.size();
    for (std::size_t i = 0; i < count; ++i) {
      const SpecPropertyRecord& p = entry.Properties[i];
      if (product_) {
        // Property ids are relative to the catalog name: with that string at 120, id 3 is written
        // as 123.
        if (p.NameId != 0) out_.CompactIndex(p.NameId + CatalogNumber());
        else out_.InlineString(p.Name.value_or(std::string()));
      } else {
        const std::string name = p.Name.value_or(std::string());
        // Property names live in a pool of their own, counted from 0. Adding the catalog number
        // places them after the strings: with the catalog at 120, property 0 is written as 120.
        const int id = names_.findPropertyName(doc_, name.c_str());
        if (id >= 0) {
          out_.CompactIndex(CatalogNumber() + static_cast<std::uint32_t>(id));
        } else {
          out_.InlineString(name);
          names_.addPropertyName(doc_, name.c_str());
        }
      }
      // At release indexes 1 and 2 an extra 84 stands between the name and value of the first
      // property, but only if the object has two or more.
      if ((r_ == 1 || r_ == 2) && i == 0 && count >= 2) out_.U8(0x84);
      out_.Hex(p.Value);
    }
  }

  // Sectioned body (release indexes 7 to 18).

  int WriteSectionedBody() {
    out_.CompactInt(static_cast<std::int64_t>(objects_.size()));
    // One section 05 per object goes inside this one, closed by DE. The data and property sections
    // that follow take the objects in the same order.
    const std::size_t objectsSection = out_.BeginSection(0x04);
    for (std::size_t i = 0; i < objects_.size(); ++i) WriteObjectSection(*objects_[i]->Header, i == 0);
    out_.U8(0xDE);
    out_.EndSection(objectsSection);
    const int completed = BetweenPasses();
    if (completed < 0) return completed;

    const std::size_t dataSection = out_.BeginSection(0x08);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      SpecObjectEntry& entry = *objects_[i];
      WriteDataSection(*entry.Header, *entry.Data, i == 0);
      // The header is kept until now because the data section still reads its kind, names and
      // block count. Here the hook still sees both records, unlike in the compact body.
      entry.Header.reset();
      entry.Data.reset();
    }
    out_.EndSection(dataSection);

    const std::size_t propertySection = out_.BeginSection(0x0B);
    // Product document: property k is string C + 51 + k, C the table's size here.
    const std::uint32_t propertyBase = static_cast<std::uint32_t>(std::max(0, names_.stringCount(doc_))) + 51;
    // The base above is fixed before this loop, since numbering names and texts inside it can make
    // the table grow.
    for (const auto& entry : objects_) {
      out_.CompactInt(static_cast<std::int64_t>(entry->Properties.size()));
      for (const SpecPropertyRecord& p : entry->Properties) {
        // With 300 strings and id 2 the number is 353. CompactIndex takes off the 51 again and
        // stores 302, the table size plus the id, as 32 2E 01 00 00.
        if (productDocument_ && p.NameId != 0) out_.CompactIndex(propertyBase + p.NameId);
        else if (product_ && p.NameId != 0) out_.CompactIndex(p.NameId + CatalogNumber());
        else ByNumber(p.Name);
        out_.Hex(p.Value);
        if (p.Text) out_.CompactIndex(Number(*p.Text));
      }
    }
    out_.EndSection(propertySection);
    out_.U8(0xFE);
    return 0;
  }

  void WriteObjectSection(const SpecObjectRecord& h, bool first) {
    const std::size_t objectSection = out_.BeginSection(0x05);
    out_.U8(h.Kind);
    if (h.Kind == 3 && productDocument_) {
      WriteProductDataObjectHeader(h);
    } else if (h.Kind != 3) {
      // Only objects other than data objects have the nested header and attribute sections; a data
      // object's fields follow its kind byte directly.
      const std::size_t headerSection = out_.BeginSection(0x06);
      if (r_ >= 9) WriteLateHeaderFields(h, first);
      else WriteEarlyHeaderFields(h);
      out_.EndSection(headerSection);
    } else {
      WriteDataObjectHeader(h);
    }

    if (h.Kind != 3) {
      const std::size_t attributeSection = out_.BeginSection(0x07);
      // FE stands for no attributes, so the section is never empty.
      if (h.Attributes.empty()) out_.U8(0xFE);
      for (const SpecAttributeRecord& a : h.Attributes) {
        ByNumber(a.NameId, a.Name);
        out_.Hex(a.TypeCode);
        // The first object's catalog links give the empty string the next number.
        if (first && IsNamed(a.Name, "catalogLinks")) Register("");
        // Always writes a byte, while the first text on the next line is left out when absent.
        ByNumber(a.Text2);
        if (a.Text) out_.CompactIndex(Number(*a.Text));
        out_.Hex(a.Value);
      }
      out_.EndSection(attributeSection);
    }

    if (h.Kind == 2) {
      // Each literal part is written only when present. The parameter text is not written here,
      // unlike in the compact body.
      out_.Hex(h.LiteralHex);
      if (h.LiteralText) out_.CompactIndex(Number(*h.LiteralText));
      if (h.HasLiteralReal != 0) out_.Real(h.LiteralReal);
      if ((options_.parameterDetails || productDocument_) && h.HasParameterInt != 0) {
        out_.CompactInt(static_cast<std::int32_t>(h.ParameterInt));
      }
    }

    // From release index 11 each object ends with a trailer: 18 bytes for the first object, two
    // for the others.
    if (r_ >= 11) {
      if (first) {
        out_.U8(0xFE);
        out_.U8(0xF6);
        for (int i = 0; i < 16; ++i) out_.U8(0x00);
      } else {
        out_.U8(0x81);
        out_.U8(0x49);
      }
    }
    out_.EndSection(objectSection);
  }

  // Header of release indexes 7 and 8.
  void WriteEarlyHeaderFields(const SpecObjectRecord& h) {
    // The name goes before the rest of the header. The late type name is passed as a callback
    // because numbering it may register it, and so must happen at its own place in the header.
    ByNumber(h.NameId, h.TypeName);
    AppendEarlyObjectHeader(out_, h, productDocument_ ? 0x00 : 0x02, [&] { ByNumber(h.LateTypeName); });
  }

  // Header from release index 9.
  void WriteLateHeaderFields(const SpecObjectRecord& h, bool first) {
    // Product-structure objects carry the release that created them: 02 to V5R20, 03 from V5R21.
    AppendLateObjectHeader(
        out_, h, product_ && r_ >= 11 ? 0x03 : 0x02,
        [&] {
          // The second type name comes first here. Swapping the two would change the bytes and
          // also the numbers given to new strings.
          ByNumber(h.SecondTypeName);
          ByNumber(h.NameId, h.TypeName);
        },
        [&] {
          // One choice out of four, in order of precedence. The instance number is written only
          // when there is no extra hex, and an object with neither writes nothing here.
          if (productDocument_) out_.U8(0x82);
          else if (!h.ExtraHex.empty()) out_.Hex(h.ExtraHex);
          else if (selectionSet_) out_.U8(0x82);
          else if (h.InstanceNumber != 0) out_.CompactInt(h.InstanceNumber);
        },
        [&] {
          if (h.LateTypeName) out_.CompactIndex(Number(*h.LateTypeName));
        });
    // Below index 11 each object carries its own descriptor. From 11 the descriptors stand in the
    // type section and an object only gives a number.
    if (r_ < 11) {
      out_.U8(h.DescriptorMode);
      out_.Hex(h.TypeDescriptor);
    } else if (first) {
      // The five bytes are what CompactInt writes for -1, so the first object names no type.
      out_.Raw(std::string_view("\x80\xFF\xFF\xFF\xFF", 5));
    } else if (productAnnotation_) {
      // The extension id: the row of the type among the extension names.
      out_.CompactInt(h.ExtensionId);
    } else {
      out_.CompactInt(h.TypeNameId);
    }
  }

  // A data object of the product document: its names and number, no header block.
  void WriteProductDataObjectHeader(const SpecObjectRecord& h) {
    // The two forms pair the type name with different names: the second type name from index 9,
    // the data block's name before that.
    if (r_ >= 9) {
      out_.U8(h.TypeFlagsA);
      out_.U8(h.TypeFlagsB);
      ByNumber(h.SecondTypeName);
      ByNumber(h.NameId, h.TypeName);
    } else {
      ByNumber(h.NameId, h.TypeName);
      ByNumber(h.DataBlockNameId, h.DataBlockName);
    }
    out_.U8(h.IdPrefix);
    out_.U32(h.ObjectId);
  }

  void WriteDataObjectHeader(const SpecObjectRecord& h) {
    ByNumber(h.TypeName);
    ByNumber(h.EarlyType);
    out_.U8(h.IdPrefix);
    out_.U32(h.ObjectId);
    if (h.HasNamedBlock == 1) {
      // Raw takes a plain literal only up to its first zero byte, so the zero is written by a
      // separate call.
      out_.Raw("\x82\x81");
      out_.U8(0x00);
      out_.U8(0x82);
      if (r_ >= 11 && productAnnotation_) {
        out_.Hex("FEF6FFFFFFFF0635B85E0000000000000014");
      } else if (r_ >= 11) {
        out_.U8(0x81);
        out_.U8(0x00);
      }
      ByNumber(h.DataBlockName);
      ByNumber(h.DataBlockClass);
      out_.Raw("\x81\x81\x81\x81");
      out_.Hex(h.DataBlockHex);
    } else {
      out_.Hex(h.ClassTag);
      out_.Hex(h.Stamp1);
      out_.U8(0x00);
      out_.CompactInt(static_cast<std::int64_t>(h.DataBlocks.size()));
      if (r_ >= 11) out_.Raw("\x81\x49");
      for (const SpecLinkRecord& link : h.DataBlocks) {
        // Each link writes both names, with the absent-name byte for a missing one; the compact
        // body leaves missing names out.
        ByNumber(link.Name);
        ByNumber(link.ClassName);
        out_.Hex(link.ValueHex);
        if (link.Text) out_.CompactIndex(Number(*link.Text));
        out_.Hex(link.TailHex);
      }
    }
  }

  void WriteDataLength(const SpecObjectRecord& h, std::uint32_t length, bool first) {
    // A product's spec and annotation streams write the class slot as one byte.
    // From index 11 the product annotation stream's slots take the part's form.
    if (productDocument_ || (productAnnotation_ && r_ < 11)) {
      out_.U8(static_cast<std::uint8_t>(length));
      return;
    }
    if (product_) {
      // From index 11 the first object keeps the plain byte, while the rest take the raised form:
      // a slot of 5 is 05 for the first and 07 01 for the others.
      if (r_ >= 11 && first) out_.U8(static_cast<std::uint8_t>(length));
      else out_.CompactLengthForRelease(length, r_);
      return;
    }
    if (r_ == 7) {
      // Index 7 omits a slot of 0, and omits the slot altogether for data objects of the location
      // class.
      if (length != 0 && !(h.Kind == 3 && IsNamed(h.EarlyType, kBrpLocationClass))) out_.CompactLength(length);
    } else if (r_ <= 10 || h.Kind == 3 || first) {
      // Covers indexes 8 to 10 for any object, and from 11 the data objects and the first one.
      out_.U8(static_cast<std::uint8_t>(length));
    } else {
      out_.U8(static_cast<std::uint8_t>(length + 2));
      out_.U8(0x01);
    }
  }

  void WriteDataSection(const SpecObjectRecord& h, const SpecObjectData& d, bool first) {
    const std::size_t section = out_.BeginSection(0x09);
    WriteDataLength(h, d.ClassSlot, first);
    // An explicit path replaces the catalog index. With no path, data objects from index 11 write
    // neither, except in the product document and the product annotation stream.
    if (!d.Path.empty()) {
      out_.Hex(d.Path);
    } else if (h.Kind != 3 || r_ < 11 || productDocument_ || productAnnotation_) {
      // At index 7 the catalog index stands between two pairs of FE.
      if (r_ == 7) out_.Raw("\xFE\xFE");
      out_.CompactIndex(CatalogNumber());
      if (r_ == 7) out_.Raw("\xFE\xFE");
    }
    if (h.Kind == 3 && productDocument_) {
      // A product data object's data part ends with its text.
    } else if (h.Kind == 3) {
      if (h.HasNamedBlock == 1) {
        ByNumber(h.DataBlockName);
        ByNumber(h.DataBlockClass);
        out_.Hex(d.DataHex);
      } else {
        out_.CompactInt(static_cast<std::int64_t>(h.DataBlocks.size()));
        for (std::size_t j = 0; j < h.DataBlocks.size(); ++j) {
          ByNumber(h.DataBlocks[j].Name);
          ByNumber(h.DataBlocks[j].ClassName);
          // The blocks in the header set the count. A block whose value is missing or empty gets
          // the three default bytes, so the value list may be the shorter one.
          const bool hasValue = j < d.BlockValues.size() && !d.BlockValues[j].ValueHex.empty();
          out_.Hex(hasValue ? std::string_view(d.BlockValues[j].ValueHex) : std::string_view("818100"));
        }
      }
    } else {
      const std::size_t records = out_.BeginSection(0x0A);
      if (d.Attributes.empty()) out_.U8(0xFE);
      for (std::size_t j = 0; j < d.Attributes.size(); ++j) {
        const SpecAttributeRecord& rec = d.Attributes[j];
        // A leading catalog manager record is replaced by FE, its name and value unwritten; at a
        // later position it would be written in full.
        if (j == 0 && IsNamed(rec.Name, kCatalogManager)) {
          out_.U8(0xFE);
          continue;
        }
        ByNumber(rec.NameId, rec.Name);
        out_.Hex(rec.TypeCode);
        out_.Hex(rec.Value);
      }
      out_.EndSection(records);
    }
    out_.EndSection(section);
  }

  // Must run after everything that can register a string, or a number cited in the body could lie
  // beyond the table. Texts go out in number order from 0, and a null one is written as empty to
  // hold its place.
  void WriteStringTable() {
    const std::size_t section = out_.BeginSection(0x02);
    const int count = names_.stringCount(doc_);
    out_.CompactInt(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
      const char* text = names_.getString(doc_, i);
      out_.InlineString(text != nullptr ? std::string_view(text) : std::string_view());
    }
    out_.EndSection(section);
  }

  CCatiaV5File& doc_;
  // Emptied during the run: the entries stay, but their Header and Data are reset.
  SpecObjectList& objects_;
  const SpecStreamOptions& options_;
  const SpecStreamNames& names_;
  // Members are initialised in the order declared here, and r_ depends on this one as absentName_
  // does on r_. Moving them would read values not yet set.
  const bool selectionSet_;
  const int r_;
  const bool product_;
  const bool productDocument_;
  const bool productAnnotation_;
  const std::uint8_t absentName_;
  std::optional<std::uint32_t> catalogNumber_;
  SpecStreamBuffer out_;
};

// The writer calls these functions without checking them, so all seven must be set before it is
// built.
bool NamesComplete(const SpecStreamNames* names) {
  return names != nullptr && names->findString != nullptr && names->addString != nullptr &&
         names->getString != nullptr && names->stringCount != nullptr && names->findPropertyName != nullptr &&
         names->addPropertyName != nullptr && names->typeNameCount != nullptr;
}

}  // namespace

// Appends nothing for a release index outside 0 to 6. It also registers nothing;
// WriteCompactHeader does that for the streams that need it.
void AppendCompactStreamHeader(SpecStreamBuffer& out, int releaseIndex) {
  if (releaseIndex < 0 || releaseIndex > 6) return;
  if (releaseIndex <= 4) {
    out.Raw("SPEC");
    out.U8(kVersionSpec[releaseIndex]);
    out.U8(0x82);
    return;
  }
  const CompactHeader& h = kCompactHeaders[releaseIndex - 5];
  out.Raw("OSMB");
  out.U8(h.version);
  out.U8(0x82);
  out.InlineString(kInfosShort);
  out.InlineString(h.build);
}

// Returns the offset of a four-byte zero field that the caller must patch with the string table's
// position, counted from the start of the buffer. A build text, if given, replaces the one in the
// release's stamp. Without a stamp nothing is written and the returned offset is the current end.
std::size_t AppendSectionedStreamHeader(SpecStreamBuffer& out, int releaseIndex, std::string_view tail,
                                        const char* build) {
  const SectionedStamp* h = SectionedStampAt(releaseIndex);
  if (h == nullptr) return out.Size();
  out.Raw("OSMX");
  out.U8(h->version);
  out.U8(0x82);
  out.InlineString(kInfosLong);
  out.InlineString(build != nullptr ? build : h->build);
  out.Raw(tail);
  const std::size_t field = out.Size();
  out.U32(0);
  return field;
}

int BuildSpecStream(CCatiaV5File& document, SpecObjectList& objects, const SpecStreamOptions& options,
                    std::vector<std::uint8_t>& out) {
  // Cleared first, so the caller gets an empty vector on each failure.
  out.clear();
  if (options.releaseIndex < 0 || options.releaseIndex > 18) return kSpecStreamBadRelease;
  if (!NamesComplete(options.names)) return kSpecStreamBadNames;
  // All entries are checked before any byte is written, because the writer dereferences Header and
  // Data freely. As a run resets both, passing a non-empty list a second time ends here with
  // kSpecStreamBadEntry.
  for (const auto& entry : objects) {
    if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return kSpecStreamBadEntry;
  }
  SpecStreamWriter writer(document, objects, options);
  // A failure from here on is not undone: names already added stay in the document, and records
  // already released stay empty.
  const int result = writer.Write();
  if (result < 0) return result;
  // The size is returned as an int, so a larger stream is refused instead of wrapping to a
  // negative value that would read as an error code.
  if (writer.Buffer().Size() > static_cast<std::size_t>(INT_MAX)) return kSpecStreamTooLong;
  out = writer.Buffer().Take();
  return static_cast<int>(out.size());
}

// Returns the stream's size, or a negative code with no block written to the document.
int WriteSpecStream(CCatiaV5File& document, SpecObjectList& objects, const SpecStreamOptions& options) {
  std::vector<std::uint8_t> bytes;
  const int size = BuildSpecStream(document, objects, options, bytes);
  if (size < 0) return size;
  // The stream is built least significant byte first already; it goes out as is.
  document.WriteBlock(bytes.data(), bytes.size());
  // Set after the write, and only on success; the earlier values of both members are not restored.
  document.m_swap = 1;
  document.m_swapSuspended = 0;
  return size;
}
