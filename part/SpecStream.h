// Spec (feature) container streams: a list of spec object records serialised for
// a target release. Release indexes 0 to 6 use the compact body ("SPEC"/"OSMB"
// header, three passes, strings inline on first use); 7 to 18 the sectioned body
// ("OSMX" header, length-framed sections, every string by number and a string
// table at the end). The stream is built in memory, every multi-byte value least
// significant byte first, and handed to the document in one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "part/SpecObjectRecords.h"

class CCatiaV5File;

// A growing byte buffer with the primitive encodings of a spec stream.
class SpecStreamBuffer {
public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U32(std::uint32_t value);
  void Raw(std::string_view bytes);
  // Digit pairs in text order; a trailing odd digit is dropped.
  void Hex(std::string_view hex);
  // 0..79: 0x81 + v; 80..5119: 0xD100 + v high byte first; else 0x80 and the low
  // 32 bits of v.
  void CompactInt(std::int64_t value);
  // 0xE7 for 1.0, 0xE8 for 0.0 (either sign), 0xE9 for -1.0, else 0xE6 and the double.
  void Real(double value);
  // Up to 48 bytes: n + 1 and the bytes; longer: 0x00, u32 n and the bytes.
  void InlineString(std::string_view text);
  // A string number: one byte below 254, else 0x32 and u32 (k - 51).
  void CompactIndex(std::uint32_t number);
  // A data length: up to 244 one byte; else 04 FD and the 16-byte steps above 244
  // (one byte q + 144 up to q = 64, else q + 0xD10F high byte first).
  void CompactLength(std::uint32_t n);
  // As CompactLength above 244; otherwise n, or from release index 11 n + 2 and 0x01.
  void CompactLengthForRelease(std::uint32_t n, int releaseIndex);

  // A section: tag 7C <sectionByte> and a u32 length that counts the whole
  // section; Begin returns its offset for End, which fills the length in.
  std::size_t BeginSection(std::uint8_t sectionByte);
  void EndSection(std::size_t start);
  void PatchU32(std::size_t offset, std::uint32_t value);

  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }
  void Reserve(std::size_t n) { bytes_.reserve(n); }

private:
  std::vector<std::uint8_t> bytes_;
};

// Byte count of a value's compact integer form (1, 2 or 5).
int CompactIntSize(std::int64_t value);

// The link fields of an object header that is not a data object's: class tag,
// both stamps, link field, byte and text, the header flags, a zero byte when
// asked, and the extra hex.
void AppendHeaderLinkFields(SpecStreamBuffer& out, const SpecObjectRecord& h, bool zeroByte);

// The header of an object that is not a data object at release index 7 or 8,
// after its type name: the link fields with the zero byte, the instance number
// when not 0, the id prefix and number, the given byte, the late type mode and,
// for mode 0x82, the late type name (written by lateTypeName()), the descriptor
// mode and the type descriptor.
template <typename LateTypeName>
void AppendEarlyObjectHeader(SpecStreamBuffer& out, const SpecObjectRecord& h, std::uint8_t afterId,
                             LateTypeName&& lateTypeName) {
  AppendHeaderLinkFields(out, h, true);
  if (h.InstanceNumber != 0) out.CompactInt(h.InstanceNumber);
  out.U8(h.IdPrefix);
  out.U32(h.ObjectId);
  out.U8(afterId);
  out.U8(h.LateTypeMode);
  if (h.LateTypeMode == 0x82) lateTypeName();
  out.U8(h.DescriptorMode);
  out.Hex(h.TypeDescriptor);
}

// The header of an object that is not a data object from release index 9 on, up
// to its descriptor: the type flags, the two type names (names()), the id prefix
// and number, the link field, byte and text, for the low type flags 8, 9, 12 and
// 13 the option value (option()), the class tag, both stamps and the given byte,
// and for type flags A from 8 the late type mode and name (lateTypeName()).
template <typename Names, typename Option, typename LateTypeName>
void AppendLateObjectHeader(SpecStreamBuffer& out, const SpecObjectRecord& h, std::uint8_t afterStamps,
                            Names&& names, Option&& option, LateTypeName&& lateTypeName) {
  out.U8(h.TypeFlagsA);
  out.U8(h.TypeFlagsB);
  names();
  out.U8(h.IdPrefix);
  out.U32(h.ObjectId);
  out.Hex(h.LinkField);
  out.U8(h.LinkByte);
  out.Hex(h.LinkText);
  const int low = h.TypeFlagsB & 0x1F;
  if (low == 8 || low == 9 || low == 12 || low == 13) option();
  out.Hex(h.ClassTag);
  out.Hex(h.Stamp1);
  out.Hex(h.Stamp2);
  out.U8(afterStamps);
  if (h.TypeFlagsA >= 8) {
    out.U8(h.LateTypeMode);
    lateTypeName();
  }
}

// The stream header of release index 0 to 6: "SPEC", its version byte and 0x82
// (0 to 4), or "OSMB", its version byte, 0x82 and the two inline header texts (5
// and 6); without the 0xFE that follows it from release index 2 on. Nothing for
// another release index.
void AppendCompactStreamHeader(SpecStreamBuffer& out, int releaseIndex);
// The stream header of release index 7 to 18: "OSMX", the release's version byte,
// 0x82, the long inline text, the release's build text, the given release tail
// and the u32 string-table offset field (zero); returns that field's offset.
// Nothing (and the buffer's size) for another release index.
// A build text other than the release's own may be given (null: the release's).
std::size_t AppendSectionedStreamHeader(SpecStreamBuffer& out, int releaseIndex, std::string_view tail,
                                        const char* build = nullptr);

// The name pools a stream numbers its strings in (a string table counting from
// 52 and listing its names in number order), looks its property names up in, and
// counts its type names in. Plain functions, so any pool of the document fits.
struct SpecStreamNames {
  int (*findString)(const CCatiaV5File&, const char* text);
  bool (*addString)(CCatiaV5File&, const char* text);
  const char* (*getString)(const CCatiaV5File&, int index);
  int (*stringCount)(const CCatiaV5File&);
  int (*findPropertyName)(const CCatiaV5File&, const char* name);
  bool (*addPropertyName)(CCatiaV5File&, const char* name);
  // -1 or 0 for none.
  int (*typeNameCount)(const CCatiaV5File&);
};

// Part spec stream: product-structure string table, part spec attribute names
// for properties, part spec object names for types.
extern const SpecStreamNames kPartSpecStreamNames;
// Product stream of a part: product spec string table, product spec attribute
// names, product spec object names.
extern const SpecStreamNames kProductSpecStreamNames;
// Selection-set stream: selection-set string table, selection-set attribute
// names, selection-set object names (pool 2 of the pool-addressed registries).
extern const SpecStreamNames kSelectionSetStreamNames;

enum class SpecStreamKind {
  PartSpec,  // the part spec stream and the streams written like it
  Product,   // the product stream of a part: names by id word up to release index 6
  // The selection-set stream: the part spec stream in its V5R20 form for every
  // later release (no release-11 additions), with "82" for a missing option
  // value in the late headers that carry one.
  SelectionSet,
  // The product structure container of a CATProduct: names by number or inline
  // up to release index 6, the "_InstanceName" length prefix, a zero byte after
  // the trailer; its own header rows; property numbers counted from the string
  // table's size from release index 7.
  ProductDocument,
  // The annotation (TTRS) container stream of a CATProduct, from release index
  // 9: the part spec stream's form, with from release index 11 its own type
  // section (the annotation extension count and the objects' type rows, its
  // length taken after the rows), its own special-form list header and no
  // closing bytes after each object.
  ProductAnnotation,
};

struct SpecStreamOptions {
  int releaseIndex = 0;
  SpecStreamKind kind = SpecStreamKind::PartSpec;
  const SpecStreamNames* names = &kPartSpecStreamNames;
  // The document's parameter-details flag.
  bool parameterDetails = false;
  // Up to release index 6, with parameter details on: the names the parameter
  // writer listed for an object (by object number), registered without bytes
  // before the value of each of its attributes whose DetailFlag is set. May be
  // empty; may return null for an object with no list.
  std::function<const std::vector<std::string>*(std::uint32_t objectNumber)> parameterLinkNames;
  // Product document: run once after the header pass, before any data part is
  // written; a negative result ends the build with it (the headers written by
  // then are consumed).
  std::function<int()> betweenPasses;
};

// Results below zero.
constexpr int kSpecStreamBadRelease = -1;     // release index outside 0..18
constexpr int kSpecStreamBadNames = -2;       // no name pools, or one of their functions missing
constexpr int kSpecStreamBadEntry = -3;       // a null entry, header or data part in the list
constexpr int kSpecStreamTypeSection = -4;    // type rows do not come to the type section's length
constexpr int kSpecStreamTooLong = -5;        // the stream would not fit a 32-bit signed length

// Builds the stream of the list into out and returns its byte count, or a negative
// result with out empty. Headers and data parts are consumed (freed) as they are
// written; entries and properties stay. The pools of options.names grow by the
// strings registered while writing. On a negative result nothing was consumed.
int BuildSpecStream(CCatiaV5File& document, SpecObjectList& objects, const SpecStreamOptions& options,
                    std::vector<std::uint8_t>& out);

// Builds the stream and writes it to the document's output in one block. Returns
// the stream's byte count (the caller adds it to m_runningLength and records it as
// the stream's size) or a negative result, with nothing written. Leaves the
// document's swap flag set and its swap suspension flag cleared.
int WriteSpecStream(CCatiaV5File& document, SpecObjectList& objects, const SpecStreamOptions& options);
