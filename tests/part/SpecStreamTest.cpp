/*
 * Checks the spec stream writer byte by byte. Most tests fill an object list, call BuildSpecStream
 * through Build, and compare the result with bytes written out by hand. The release index picks
 * the layout: 0 to 6 give a compact stream starting SPEC or OSMB, 7 to 18 a sectioned one starting
 * OSMX whose strings sit in a table at the end. Names are numbered from 52 (0x34) in order of
 * first use, so an expected byte often depends on what was registered before it. A successful
 * build consumes the headers and data parts of the list, so a list serves for one build only.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "part/SpecStream.h"
#include "tests/TestSupport.h"

using test::B;
using test::Bytes;

namespace {

// Gives the bare characters, with no length byte and no terminator; text that needs a length goes
// through Inline.
Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Joins the parts in the order given, which lets an expected stream be laid out field by field
// with a note beside each piece.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

// A short inline string: length + 1, then the text.
Bytes Inline(const std::string& text) { return Cat({B({static_cast<int>(text.size() + 1)}), Ascii(text)}); }

// The tests dereference Header and Data straight away, so a new entry must come with both already
// allocated.
std::unique_ptr<SpecObjectEntry> NewEntry() { return std::make_unique<SpecObjectEntry>(); }

// Fills only the name, type code and value. The code and value are normally hex text, so "84FE"
// stands for the two bytes 84 FE. Fields such as NameId, Text and Text2 keep their defaults until
// a test sets them.
SpecAttributeRecord Attr(std::optional<std::string> name, std::string code, std::string value) {
  SpecAttributeRecord a;
  a.Name = std::move(name);
  a.TypeCode = std::move(code);
  a.Value = std::move(value);
  return a;
}

// The value is hex text as in Attr. NameId keeps its default, so the property is written by name
// unless a test sets an id.
SpecPropertyRecord Prop(std::optional<std::string> name, std::string value) {
  SpecPropertyRecord p;
  p.Name = std::move(name);
  p.Value = std::move(value);
  return p;
}

// Runs a build that is expected to succeed and checks that the returned count equals the buffer
// size. The list is taken by reference and loses its headers and data parts, so a test must not
// read those afterwards. Names are registered in doc, which tests look up after the call.
Bytes Build(CCatiaV5File& doc, SpecObjectList& list, SpecStreamOptions options) {
  std::vector<std::uint8_t> out;
  int n = BuildSpecStream(doc, list, options, out);
  EXPECT_EQ(n, static_cast<int>(out.size()));
  return out;
}

// Picks the name table that belongs to the stream kind, so the two cannot disagree by accident.
// Parameter details and link names stay at their defaults, and tests that need them set them on
// the returned value.
SpecStreamOptions Options(int releaseIndex, SpecStreamKind kind = SpecStreamKind::PartSpec) {
  SpecStreamOptions o;
  o.releaseIndex = releaseIndex;
  o.kind = kind;
  o.names = kind == SpecStreamKind::Product ? &kProductSpecStreamNames : &kPartSpecStreamNames;
  return o;
}

// Reads four bytes, lowest first, the order used for section lengths and the string table offset.
// The caller must make sure that at + 3 is inside the buffer.
std::uint32_t ReadU32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The contents (after tag and length) of the sections that follow each other
// from offset at, as long as their tag is 7C <tag>.
std::vector<Bytes> Children(const Bytes& b, std::size_t at, std::size_t end, std::uint8_t tag) {
  std::vector<Bytes> out;
  while (at + 6 <= end && b[at] == 0x7C && b[at + 1] == tag) {
    std::uint32_t length = ReadU32(b, at + 2);
    // The length counts the six bytes of tag and length, so a smaller value cannot be right, and a
    // zero would keep the loop in place. A section that runs past end also stops the walk, and
    // what was collected so far is returned.
    if (length < 6 || at + length > end) break;
    // Skips the six header bytes, so index 0 of a result is the first content byte. Nested
    // sections stay inside it undivided.
    out.emplace_back(b.begin() + static_cast<long>(at + 6), b.begin() + static_cast<long>(at + length));
    at += length;
  }
  return out;
}

}  // namespace

// Primitive encodings.

TEST(SpecStreamPrimitives, CompactIntegersRealsAndIndexes) {
  struct Case {
    std::int64_t value;
    Bytes bytes;
  };
  // Values up to 79 take one byte, 0x81 + value. From 80 to 5119 the first byte is 0xD1 plus the
  // high part and the second the low byte: 5119 is 0x13FF, so 0xD1 + 0x13 = E4, then FF. Anything
  // else is 80 and four bytes, lowest first. The cases sit on both sides of each limit, and -1 and
  // 0xFFFFFFFF give the same bytes because only 32 bits are kept.
  for (const Case& c : std::vector<Case>{{0, B({0x81})},
                                         {79, B({0xD0})},
                                         {80, B({0xD1, 0x50})},
                                         {5119, B({0xE4, 0xFF})},
                                         {5120, B({0x80, 0x00, 0x14, 0x00, 0x00})},
                                         {-1, B({0x80, 0xFF, 0xFF, 0xFF, 0xFF})},
                                         {0xFFFFFFFFll, B({0x80, 0xFF, 0xFF, 0xFF, 0xFF})}}) {
    SpecStreamBuffer out;
    out.CompactInt(c.value);
    EXPECT_EQ(out.Bytes(), c.bytes) << c.value;
    // CompactIntSize has to agree with what CompactInt really writes, since a length worked out
    // ahead of the writing would otherwise be wrong.
    EXPECT_EQ(CompactIntSize(c.value), static_cast<int>(c.bytes.size())) << c.value;
  }

  struct RealCase {
    double value;
    Bytes bytes;
  };
  // 1, 0 and -1 have one-byte codes, and negative zero shares the code of zero. Other values are
  // E6 and the eight bytes of the double, lowest first: 2.5 is 0x4004000000000000, so only the
  // last two bytes, 04 40, are not zero.
  for (const RealCase& c : std::vector<RealCase>{{1.0, B({0xE7})},
                                                 {0.0, B({0xE8})},
                                                 {-0.0, B({0xE8})},
                                                 {-1.0, B({0xE9})},
                                                 {2.5, B({0xE6, 0, 0, 0, 0, 0, 0, 0x04, 0x40})}}) {
    SpecStreamBuffer out;
    out.Real(c.value);
    EXPECT_EQ(out.Bytes(), c.bytes) << c.value;
  }

  struct IndexCase {
    std::uint32_t number;
    Bytes bytes;
  };
  // Numbers up to 253 are a single byte. From 254 on the form is 32 and a four-byte value that is
  // 51 less than the number: 254 - 51 = 203 = CB.
  for (const IndexCase& c :
       std::vector<IndexCase>{{52, B({0x34})}, {253, B({0xFD})}, {254, B({0x32, 0xCB, 0x00, 0x00, 0x00})}}) {
    SpecStreamBuffer out;
    out.CompactIndex(c.number);
    EXPECT_EQ(out.Bytes(), c.bytes) << c.number;
  }
}

// The short form holds at most 48 characters, with length + 1 in one byte: 48 gives 0x31. At 49
// the form changes to a 00 byte and the plain length in four bytes, so 0x31 appears again but now
// means 49. The empty string is the single byte 01.
TEST(SpecStreamPrimitives, InlineStringsShortAndLong) {
  const std::string s48(48, 'a');
  const std::string s49(49, 'b');
  SpecStreamBuffer out;
  out.InlineString(s48);
  EXPECT_EQ(out.Bytes(), Cat({B({0x31}), Ascii(s48)}));
  SpecStreamBuffer longOut;
  longOut.InlineString(s49);
  EXPECT_EQ(longOut.Bytes(), Cat({B({0x00, 0x31, 0x00, 0x00, 0x00}), Ascii(s49)}));
  SpecStreamBuffer empty;
  empty.InlineString("");
  EXPECT_EQ(empty.Bytes(), B({0x01}));
}

TEST(SpecStreamPrimitives, LengthsHexAndSections) {
  struct Case {
    std::uint32_t n;
    int release;  // -1: plain compact length
    Bytes bytes;
  };
  // Lengths up to 244 are one byte. Above that come 04, FD and the compact integer of n / 16, so
  // the low four bits are not kept: 300 / 16 = 18 gives 0x81 + 18 = 93, and 1284 / 16 = 80 needs
  // the two-byte integer D1 50. At release index 11 a short length is written as n + 2 followed by
  // 01, so 10 becomes 0C 01, while index 10 still writes 0A. Long lengths look the same in both.
  for (const Case& c : std::vector<Case>{{244, -1, B({0xF4})},
                                         {245, -1, B({0x04, 0xFD, 0x90})},
                                         {260, -1, B({0x04, 0xFD, 0x91})},
                                         {1284, -1, B({0x04, 0xFD, 0xD1, 0x50})},
                                         {10, 11, B({0x0C, 0x01})},
                                         {10, 10, B({0x0A})},
                                         {300, 11, B({0x04, 0xFD, 0x93})}}) {
    SpecStreamBuffer out;
    if (c.release < 0) out.CompactLength(c.n);
    else out.CompactLengthForRelease(c.n, c.release);
    EXPECT_EQ(out.Bytes(), c.bytes) << c.n << " " << c.release;
  }

  // Each Hex call starts on a fresh byte: the digit dropped from the first call is not joined to
  // the next one. Lower-case digits are accepted.
  SpecStreamBuffer hex;
  hex.Hex("0A0B0");  // the trailing odd digit is dropped
  hex.Hex("fe");
  EXPECT_EQ(hex.Bytes(), B({0x0A, 0x0B, 0xFE}));

  SpecStreamBuffer sections;
  // BeginSection returns the position that EndSection needs to fill in the length, so sections are
  // closed from the inside out. Lengths include the six header bytes: the inner one is 6 + 1 = 7
  // and the outer one 6 + 7 + 1 = 14, which covers the whole inner section.
  std::size_t outer = sections.BeginSection(0x04);
  std::size_t inner = sections.BeginSection(0x07);
  sections.U8(0xFE);
  sections.EndSection(inner);
  sections.U8(0xDE);
  sections.EndSection(outer);
  EXPECT_EQ(sections.Bytes(), B({0x7C, 0x04, 0x0E, 0, 0, 0, 0x7C, 0x07, 0x07, 0, 0, 0, 0xFE, 0xDE}));
}

// Headers and trailers of an empty list, every release index.

TEST(SpecStreamHeaders, CompactHeadersAndTrailers) {
  const std::string r15 = "V5R15SP0HF0 built on 03-25-2005.22.00";
  const std::string r16 = "V5R16SP0HF0 built on 09-23-2005.19.30";
  const Bytes infos = Inline("NOTHING-CNEXTINFOS");
  // Guards the Inline helper itself: 18 characters give 0x13 and the 37 of the build string give
  // 0x26. A typing slip in either text would show here before the stream comparison.
  ASSERT_EQ(infos[0], 0x13);
  ASSERT_EQ(Inline(r15)[0], 0x26);
  struct Case {
    int release;
    Bytes bytes;
  };
  const Bytes spec = Ascii("SPEC");
  const Bytes osmb = Ascii("OSMB");
  // After the version byte and 82, the object count is 81 for zero. An FE comes before the count
  // from release index 2 on, and the trailer shrinks from 81 FE to a lone FE from index 3 on.
  // Indexes 5 and 6 add the two inline texts between 82 and that FE.
  for (const Case& c : std::vector<Case>{
           {0, Cat({spec, B({0x92, 0x82, 0x81, 0x81, 0xFE})})},
           {1, Cat({spec, B({0x93, 0x82, 0x81, 0x81, 0xFE})})},
           {2, Cat({spec, B({0x94, 0x82, 0xFE, 0x81, 0x81, 0xFE})})},
           {3, Cat({spec, B({0x95, 0x82, 0xFE, 0x81, 0xFE})})},
           {4, Cat({spec, B({0x96, 0x82, 0xFE, 0x81, 0xFE})})},
           {5, Cat({osmb, B({0x99, 0x82}), infos, Inline(r15), B({0xFE, 0x81, 0xFE})})},
           {6, Cat({osmb, B({0x9A, 0x82}), infos, Inline(r16), B({0xFE, 0x81, 0xFE})})},
       }) {
    CCatiaV5File doc;
    SpecObjectList list;
    EXPECT_EQ(Build(doc, list, Options(c.release)), c.bytes) << "release " << c.release;
  }
}

// The compact OSMB header takes up numbers 52 and 53 in a part stream, which moves all later names
// by two. The product stream writes the header too but must leave its string list alone, or its
// first registered name would no longer be 52.
TEST(SpecStreamHeaders, PartSpecStreamRegistersTheOsmbStringsProductStreamDoesNot) {
  CCatiaV5File doc;
  SpecObjectList list;
  Build(doc, list, Options(5));
  EXPECT_EQ(doc.FindProductStructureName("NOTHING-CNEXTINFOS"), 52);
  EXPECT_EQ(doc.FindProductStructureName("V5R15SP0HF0 built on 03-25-2005.22.00"), 53);

  CCatiaV5File productDoc;
  SpecObjectList productList;
  Build(productDoc, productList, Options(6, SpecStreamKind::Product));
  EXPECT_EQ(productDoc.FindProductSpecString("NOTHING-CNEXTINFOS"), -1);
  // Only the catalog manager, between the first and second pass.
  EXPECT_EQ(productDoc.FindProductSpecString("CATCatalogManager"), 52);
  EXPECT_EQ(productDoc.GetProductSpecStringCount(), 1);
}

TEST(SpecStreamHeaders, SectionedHeadersEveryRelease) {
  const std::string infos = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";
  // 71 characters are too many for the short string form, so the expected header carries 00 and
  // the four-byte length 0x47 before them.
  ASSERT_EQ(infos.size(), 71u);
  struct Case {
    int release;
    int version;
    std::string build;
    Bytes tail;
    // Position of the four-byte field that holds the offset of the string table. It moves with the
    // length of the build string and of the tail: 120 for a 37-character build string without
    // tail, 100 for 11 characters with the six-byte tail.
    std::size_t offsetField;
  };
  const Bytes e704 = B({0xE7, 0x04});
  const Bytes ls0 = B({0xE7, 0x04, 0x4C, 0x53, 0x3D, 0x30});
  const std::vector<Case> cases = {
      {7, 0x9D, "V5R17SP0HF0 built on 07-06-2006.20.00", {}, 120},
      {8, 0x9F, "V5R18SP0HF0 built on 06-20-2007.21.12", e704, 122},
      {9, 0xA0, "V5R19SP2HF0 built on 10-23-2008.20.00", e704, 122},
      {10, 0xA1, "V5R20SP0HF0 built on 10-29-2009.20.00", e704, 122},
      {11, 0xA4, "V5R21SP0HF0 built on 04-14-2011.20.00", e704, 122},
      {12, 0xA5, "V5R22SP0HF0 built on 10-19-2011.20.00", e704, 122},
      {13, 0xA5, "V5R23SP0HF0 built on 10-18-2012.20.00", e704, 122},
      {14, 0xA5, "V5R24SP0HF0 built on 01-15-2014.20.00", e704, 122},
      {15, 0xA6, "V5R25SP0HF0 built on 01-14-2015.21.30", ls0, 126},
      {16, 0xA7, "V5R26SP4HF0", ls0, 100},
      {17, 0xA7, "V5R27SP0HF0", ls0, 100},
      {18, 0xA7, "V5R28SP0HF0", ls0, 100},
  };
  for (const Case& c : cases) {
    CCatiaV5File doc;
    SpecObjectList list;
    Bytes bytes = Build(doc, list, Options(c.release));
    // Empty type section: the constant before release index 11; from 11 on a
    // computed length of 7 (T = 0 as 81, plus 6).
    const Bytes typeSection = c.release < 11 ? B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}) : B({0x7C, 0x0C, 0x07, 0, 0, 0, 0x81});
    // Adds up what lies before the string table of an empty list: the offset field itself (4),
    // type section (7), count (1), objects (7), data (6), properties (6) and the closing FE (1).
    // For release index 8 that is 122 + 32 = 154.
    const std::uint32_t table = static_cast<std::uint32_t>(c.offsetField + 4 + 7 + 1 + 7 + 6 + 6 + 1);
    const Bytes expected = Cat({Ascii("OSMX"), B({c.version, 0x82, 0x00, 0x47, 0, 0, 0}), Ascii(infos),
                                Inline(c.build), c.tail,
                                B({static_cast<int>(table & 0xFF), static_cast<int>(table >> 8), 0, 0}), typeSection,
                                B({0x81}),                                    // no objects
                                B({0x7C, 0x04, 0x07, 0, 0, 0, 0xDE}),         // objects
                                B({0x7C, 0x08, 0x06, 0, 0, 0}),               // data
                                B({0x7C, 0x0B, 0x06, 0, 0, 0}), B({0xFE}),    // properties
                                B({0x7C, 0x02, 0x07, 0, 0, 0, 0x81})});       // no strings
    EXPECT_EQ(bytes, expected) << "release " << c.release;
    // Checks the hand-entered position on its own: 4 for OSMX, 7 for the version bytes and length,
    // and 71 characters make 82, and then come the build string and the tail.
    EXPECT_EQ(Inline(c.build).size() + c.tail.size() + 82, c.offsetField) << "release " << c.release;
  }
}

// Compact body.

TEST(SpecStreamCompact, FeatureAndLiteralAtReleaseThree) {
  CCatiaV5File doc;
  SpecObjectList list;

  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.TypeName = "Part1";
    h.ClassTag = "808D2A0000";
    h.LinkField = "FE";
    h.LinkByte = 0xF6;
    h.LinkText = "AABB";
    h.HeaderFlags = 0x14;
    h.InstanceNumber = 3;
    h.ObjectId = 1;
    h.TypeDescriptor = "0102";
    h.Attributes.push_back(Attr("_FtrList", "8025180000E8C012", "FEFE"));
    SpecAttributeRecord alias = Attr("MMAlias", "80", "");
    // The text equals the type name already registered as 52, so the record ends in the number 34
    // and not in a second copy of the text.
    alias.Text = "Part1";
    h.Attributes.push_back(alias);
    SpecObjectData& d = *list.back()->Data;
    d.ClassSlot = 148;
    d.Path = "8383";
    d.Attributes.push_back(Attr("TypeObject", "84FE", ""));
    // In the compact layout this byte goes out as it is, already in compact form: 0x83 stands for
    // two properties and 0x82 for one. It must be set to match the Properties list.
    list.back()->PropertyCount = 0x83;
    list.back()->Properties = {Prop("CreationDate", "81"), Prop("VPGlobal", "8EEA84C4FF00")};
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 2;
    h.TypeName = "Part1";
    h.ObjectId = 2;
    h.LiteralHex = "8D";
    h.LiteralText = "MMAlias";
    // Written after the literal hex and the number of the literal's name: 8D, 36 for "MMAlias"
    // (54), then E6 and the eight bytes of 2.5.
    h.LiteralReal = 2.5;
    h.HasLiteralReal = 1;
    h.ParameterInt = 9;
    h.HasParameterInt = 1;  // not written: parameter details are off
    list.back()->PropertyCount = 0x82;
    list.back()->Properties = {Prop("CreationDate", "81")};
  }

  const Bytes expected = Cat({
      Ascii("SPEC"), B({0x95, 0x82, 0xFE, 0x83}),
      // object 1: kind, "Part1" inline (52), codes, link, flags, zero, instance 3, tag, number
      B({0x00}), Inline("Part1"), B({0x80, 0x8D, 0x2A, 0x00, 0x00, 0x81, 0x81, 0xFE, 0xF6, 0xAA, 0xBB, 0x14, 0x00,
                                     0x84, 0xEA, 0x01, 0x00, 0x00, 0x00}),
      B({0x81, 0xE5, 0x01, 0x02}),
      Inline("_FtrList"), B({0x80, 0x25, 0x18, 0x00, 0x00, 0xE8, 0xC0, 0x12, 0x01, 0xFE, 0xFE}),  // 53
      Inline("MMAlias"), B({0x80, 0x01, 0x34}),                                                    // 54, text "Part1"
      // object 2: name by number, default codes, literal value, name 54, real 2.5
      B({0x02, 0x34, 0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0x00, 0xEA, 0x02, 0x00, 0x00, 0x00, 0x81, 0xE5}),
      B({0x8D, 0x36, 0xE6, 0, 0, 0, 0, 0, 0, 0x04, 0x40}),
      // data parts: slot 148, path, record "TypeObject" inline (55); object 2 has none
      B({0x94, 0x83, 0x83}), Inline("TypeObject"), B({0x84, 0xFE}),
      // properties: names inline at first use (ids 1, 2), then catalog number (56) + 1
      B({0x83}), Inline("CreationDate"), B({0x81}), Inline("VPGlobal"), B({0x8E, 0xEA, 0x84, 0xC4, 0xFF, 0x00}),
      B({0x82, 0x39, 0x81}),
      B({0xFE}),
  });
  EXPECT_EQ(Build(doc, list, Options(3)), expected);
  EXPECT_EQ(doc.FindProductStructureName("TypeObject"), 55);
  // The catalog manager is registered once the data parts are done, so "TypeObject" takes 55
  // first. Its number is the base for property names: id 1 is later written as 56 + 1 = 57 = 0x39.
  EXPECT_EQ(doc.FindProductStructureName("CATCatalogManager"), 56);
  EXPECT_EQ(doc.FindPartSpecAttributeName("VPGlobal"), 2);
  // Headers and data parts are consumed; entries and properties stay.
  EXPECT_EQ(list[0]->Header, nullptr);
  EXPECT_EQ(list[1]->Data, nullptr);
  EXPECT_EQ(list[0]->Properties.size(), 2u);
}

// At release indexes 1 and 2 one additional byte, 84, follows the name of the first property and
// no other. Indexes 0, 3 and 6 bound that range from both sides.
TEST(SpecStreamCompact, ExtraByteAfterFirstPropertyNameAtReleasesOneAndTwo) {
  for (int release : {0, 1, 2, 3, 6}) {
    CCatiaV5File doc;
    // Registering the names beforehand makes both properties go out by number, which keeps the
    // tail short: 52 + 1 = 0x35 and 52 + 2 = 0x36.
    doc.AddProductStructureName("CATCatalogManager");  // 52
    doc.AddPartSpecAttributeName("VPGlobal");           // 1
    doc.AddPartSpecAttributeName("VPLine");             // 2
    SpecObjectList list;
    list.push_back(NewEntry());
    list.back()->Header->TypeName = "CATCatalogManager";
    // PropertyCount keeps its default here. The count byte 84 in the expected tail comes from
    // there and not from the two properties in the list, for which it would be 83.
    list.back()->Properties = {Prop("VPGlobal", "8E"), Prop("VPLine", "8F")};
    Bytes bytes = Build(doc, list, Options(release));
    const bool extra = release == 1 || release == 2;
    Bytes properties = extra ? B({0x84, 0x35, 0x84, 0x8E, 0x36, 0x8F}) : B({0x84, 0x35, 0x8E, 0x36, 0x8F});
    Bytes trailer = release <= 2 ? B({0x81, 0xFE}) : B({0xFE});
    // Only the end of the stream is compared, since the headers differ between these releases and
    // other tests cover them.
    Bytes tail = Cat({properties, trailer});
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail) << "release " << release;
  }
}

// Covers the two forms of kind 3. With HasNamedBlock set, an object carries one block with its
// name, class and hex. Without it, the blocks are listed after a count, here 83 for two. Names
// shared between the objects show that both forms use the same numbering: "data" and "BrpLocation"
// come back as 35 and 36.
TEST(SpecStreamCompact, DataObjectsNamedAndListedAtReleaseFour) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 3;
    h.HasNamedBlock = 1;
    h.DataByte = 1;
    h.TypeName = "CATEarlySpecBrpLocation";
    h.ObjectId = 5;
    h.DataBlockName = "data";
    h.DataBlockClass = "BrpLocation";
    h.DataBlockHex = "8682";
    list.back()->Data->Path = "FE8382";
    list.back()->PropertyCount = 0x81;
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 3;
    h.TypeName = "data";
    h.EarlyType = "CATAttr";
    h.ClassTag = "805A";
    h.ObjectId = 6;
    SpecLinkRecord first;
    first.Name = "data";
    first.ClassName = "BrpLocation";
    first.ValueHex = "8181";
    first.Text = "a\nb";
    first.TailHex = "FE";
    SpecLinkRecord second;
    // Only Text is set, so the whole second block comes out as the single number 35.
    second.Text = "data";
    h.DataBlocks = {first, second};
    list.back()->PropertyCount = 0x81;
  }
  const Bytes expected = Cat({
      Ascii("SPEC"), B({0x96, 0x82, 0xFE, 0x83}),
      B({0x03, 0x01}), Inline("CATEarlySpecBrpLocation"), B({0xEA, 0x05, 0x00, 0x00, 0x00, 0x82, 0x81, 0x82}),
      Inline("data"), Inline("BrpLocation"), B({0x86, 0x82}),  // 52, 53, 54
      B({0x03, 0x35}), Inline("CATAttr"), B({0xEA, 0x06, 0x00, 0x00, 0x00, 0x80, 0x5A, 0x81, 0x83}),  // 55
      B({0x35, 0x36, 0x81, 0x81}), Inline("a\nb"), B({0xFE}),  // the multi-line text stays unnumbered
      B({0x35}),
      B({0xFE, 0x83, 0x82}),  // data parts: slot 0 not written
      B({0x81, 0x81}),        // property counts
      B({0xFE}),
  });
  EXPECT_EQ(Build(doc, list, Options(4)), expected);
  // A text with a line break is written inline but must not take a number, or the names after it
  // would all move by one.
  EXPECT_EQ(doc.FindProductStructureName("a\nb"), -1);
}

// With parameterDetails on, the integer and the text follow the literal hex. The integer 80 is the
// first to need two bytes, D1 50. Linked names take their numbers when the list attribute is
// written, ahead of the parameter text.
TEST(SpecStreamCompact, LiteralParameterFieldsWithParameterDetails) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(NewEntry());
  SpecObjectRecord& h = *list.back()->Header;
  h.Kind = 2;
  h.TypeName = "P";
  h.ObjectId = 1;
  h.LiteralHex = "84";
  h.ParameterInt = 80;
  h.HasParameterInt = 1;
  // The empty text counts as present only because HasParameterText is set. It is still registered,
  // after the two linked names.
  h.ParameterText = "";
  h.HasParameterText = 1;
  SpecAttributeRecord values = Attr("ListOfValues", "82E8E012", "838102410262FE");
  values.DetailFlag = 1;
  h.Attributes.push_back(values);
  // A zero here writes no count byte at all. The 81 at the end of the expected stream belongs to
  // the trailer of release index 0.
  list.back()->PropertyCount = 0;

  SpecStreamOptions options = Options(0);
  options.parameterDetails = true;
  std::vector<std::string> listed = {"A", "b"};
  // The callback hands out a pointer to listed and captures it by reference, so listed has to live
  // until Build returns. Null for other object numbers means there is nothing to register.
  options.parameterLinkNames = [&](std::uint32_t objectNumber) { return objectNumber == 1 ? &listed : nullptr; };
  const Bytes expected = Cat({
      Ascii("SPEC"), B({0x92, 0x82, 0x82}),
      B({0x02}), Inline("P"), B({0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0xEA, 0x01, 0x00, 0x00, 0x00, 0x81, 0xE5}),
      Inline("ListOfValues"), B({0x82, 0xE8, 0xE0, 0x12, 0x01}),
      B({0x83, 0x81, 0x02, 0x41, 0x02, 0x62, 0xFE}),  // the value holds the two names inline
      B({0x84, 0xD1, 0x50, 0x02, 0x00}),              // literal, integer 80, empty text as 02 00
      B({0x81, 0xFE}),
  });
  EXPECT_EQ(Build(doc, list, options), expected);
  // "P" 52, "ListOfValues" 53, then the listed names 54 and 55, the empty text 56.
  EXPECT_EQ(doc.FindProductStructureName("A"), 54);
  EXPECT_EQ(doc.FindProductStructureName("b"), 55);
  EXPECT_EQ(doc.FindProductStructureName(""), 56);
}

// A new literal text of 48 characters or more: the value hex holds "00" and the
// length, the stream writes only the characters after it (no second length).
TEST(SpecStreamCompact, LongLiteralTextCarriesItsLengthOnce) {
  // The lengths surround the limit. It lies at 48 for literals, one lower than for InlineString,
  // which still fits 48 characters in its short form.
  for (const std::size_t length : {std::size_t{47}, std::size_t{48}, std::size_t{49}, std::size_t{300}}) {
    CCatiaV5File doc;
    SpecObjectList list;
    list.push_back(NewEntry());
    SpecObjectRecord& h = *list.back()->Header;
    const std::string text(length, 'x');
    h.Kind = 2;
    h.TypeName = "P";
    h.ObjectId = 1;
    h.LiteralHex = "FE859382FE";
    if (length >= 48) {
      h.LiteralHex += "00";
      // Appends the length as four hex bytes, lowest first: 300 = 0x012C becomes 2C010000. The
      // buffer holds two digits and the closing null.
      for (int i = 0; i < 4; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>((length >> (8 * i)) & 0xFF));
        h.LiteralHex += byte;
      }
    }
    h.ParameterText = text;
    h.HasParameterText = 1;
    list.back()->PropertyCount = 0;
    SpecStreamOptions options = Options(0);
    options.parameterDetails = true;
    Bytes literal = B({0xFE, 0x85, 0x93, 0x82, 0xFE});
    if (length >= 48) {
      literal = Cat({literal, B({0x00, static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8),
                                 0x00, 0x00}),
                     Ascii(text)});
    } else {
      literal = Cat({literal, Inline(text)});
    }
    const Bytes expected = Cat({
        Ascii("SPEC"), B({0x92, 0x82, 0x82}),
        B({0x02}), Inline("P"), B({0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0xEA, 0x01, 0x00, 0x00, 0x00, 0x81, 0xE5}),
        literal,
        B({0x81, 0xFE}),
    });
    EXPECT_EQ(Build(doc, list, options), expected) << length;
    // "P" is 52, the text 53.
    EXPECT_EQ(doc.FindProductStructureName(text.c_str()), 53) << length;
  }
}

// In the product stream an id, where set, replaces the name: 60 goes out as 3C and "unused" never
// appears. Names without an id are written inline and are not registered. The only entry in the
// string list is therefore the catalog manager, as 52.
TEST(SpecStreamCompact, ProductStreamWritesIdWordsAndInlineNames) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.NameId = 60;
    h.TypeName = "unused";
    h.HeaderFlags = 5;
    h.InstanceNumber = 7;  // not written by the product stream
    h.ObjectId = 1;
    h.LateTypeMode = 0x82;
    h.LateTypeName = "X";  // nor is the link name
    SpecAttributeRecord text = Attr(std::nullopt, "8A", "Hello");
    text.NameId = 3;
    text.Text = "ext";
    text.TextFlag = 1;
    SpecAttributeRecord plain = Attr("Plain", "82", "FEFE");
    plain.Text2 = "ignored";
    h.Attributes = {text, plain};
    SpecAttributeRecord record = Attr(std::nullopt, "85", "FE");
    record.NameId = 4;
    list.back()->Data->ClassSlot = 52;
    list.back()->Data->Path = "8383";
    list.back()->Data->Attributes = {record};
    SpecPropertyRecord byId = Prop("VPGlobal", "81");
    // Property ids count from the catalog manager, so id 2 is written as 52 + 2 = 54 = 0x36. The
    // second property has no id and is written as text.
    byId.NameId = 2;
    list.back()->PropertyCount = 0x83;
    list.back()->Properties = {byId, Prop("VPMesh", "8E")};
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    // HasNamedBlock is left unset on purpose: the expected bytes still have the single named
    // block, with id 61 as 3D in place of its name.
    h.Kind = 3;  // always the named form in the product stream
    h.DataByte = 1;
    h.TypeName = "Loc";
    h.ObjectId = 2;
    h.DataBlockNameId = 61;
    h.DataBlockName = "unused";
    h.DataBlockClass = "Cls";
    h.DataBlockHex = "99";
    list.back()->PropertyCount = 0;
  }
  const Bytes expected = Cat({
      Ascii("SPEC"), B({0x94, 0x82, 0xFE, 0x83}),
      B({0x00, 0x3C, 0x81, 0x81, 0x81, 0x81, 0x00, 0x05, 0x00, 0xEA, 0x01, 0x00, 0x00, 0x00, 0x82, 0xE5}),
      B({0x03, 0x8A, 0x01}), Inline("ext"), Inline("Hello"), B({0xFE}),
      Inline("Plain"), B({0x82, 0x01, 0xFE, 0xFE}),
      B({0x03, 0x01}), Inline("Loc"), B({0xEA, 0x02, 0x00, 0x00, 0x00, 0x82, 0x81, 0x82, 0x3D}), Inline("Cls"),
      B({0x99}),
      // "CATCatalogManager" registered now as 52; data parts
      B({0x34, 0x83, 0x83, 0x04, 0x85, 0xFE}),
      // properties: id word 2 + 52, the release-2 byte 0x84, then a name inline
      B({0x83, 0x36, 0x84, 0x81}), Inline("VPMesh"), B({0x8E}),
      B({0x81, 0xFE}),
  });
  EXPECT_EQ(Build(doc, list, Options(2, SpecStreamKind::Product)), expected);
  EXPECT_EQ(doc.GetProductSpecStringCount(), 1);
}

// Sectioned body.

TEST(SpecStreamSectioned, FeatureAndLiteralAtReleaseSeven) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.TypeName = "Root";
    h.ClassTag = "D848";
    h.LinkField = "FE";
    h.LinkByte = 0xF6;
    h.LinkText = "0102";
    h.HeaderFlags = 0x14;
    h.ObjectId = 1;
    h.DescriptorMode = 0x81;
    h.Attributes.push_back(Attr("catalogLinks", "8A", "FE"));
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 2;
    h.ExtraHex = "AB";
    h.InstanceNumber = 2;
    h.ObjectId = 2;
    h.LateTypeMode = 0x82;
    h.LateTypeName = "Alt";
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = "83";
    SpecAttributeRecord len = Attr("Len", "80", "E7");
    len.Text2 = "Real";
    len.Text = "Len.1";
    h.Attributes.push_back(len);
    h.LiteralHex = "8D";
    h.LiteralText = "Len";
    h.LiteralReal = 1.0;
    h.HasLiteralReal = 1;
    h.ParameterInt = 5;
    h.HasParameterInt = 1;
    SpecObjectData& d = *list.back()->Data;
    d.ClassSlot = 300;
    d.Path = "8283";
    // The record named "CATCatalogManager" is not written as a record: its code 99 and value 77 do
    // not appear, and one FE takes its place. "Val" after it is written in full as 3C 84 E8.
    d.Attributes = {Attr("CATCatalogManager", "99", "77"), Attr("Val", "84", "E8")};
    SpecPropertyRecord p = Prop("VPGlobal", "8EEA");
    p.Text = "Extra";
    // PropertyCount is not set because the sectioned layout counts the list itself: the expected
    // counts are 81 for the first object and 82 for this one.
    list.back()->Properties = {p};
  }
  SpecStreamOptions options = Options(7);
  options.parameterDetails = true;

  const std::string infos = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";
  // The offset 287 is 124 bytes up to the end of the offset field, then 7 for the type section, 1
  // for the count, 97 for objects, 45 for data, 12 for properties and 1 for the closing FE. The
  // table adds 82 bytes, which gives the total of 369.
  const Bytes expected = Cat({
      Ascii("OSMX"), B({0x9D, 0x82, 0x00, 0x47, 0, 0, 0}), Ascii(infos),
      Inline("V5R17SP0HF0 built on 07-06-2006.20.00"),
      B({0x1F, 0x01, 0x00, 0x00}),  // string table at 287
      B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}),
      B({0x83}),
      B({0x7C, 0x04, 0x61, 0, 0, 0}),
      // object 1 (42 bytes): header 25, attributes 10
      B({0x7C, 0x05, 0x2A, 0, 0, 0, 0x00}),
      B({0x7C, 0x06, 0x19, 0, 0, 0, 0x34, 0xD8, 0x48, 0x81, 0x81, 0xFE, 0xF6, 0x01, 0x02, 0x14, 0x00, 0xEA, 0x01,
         0x00, 0x00, 0x00, 0x02, 0x81, 0x81}),
      B({0x7C, 0x07, 0x0A, 0, 0, 0, 0x35, 0x8A, 0x36, 0xFE}),  // "" takes 54 after the type code
      // object 2 (48 bytes): header 26, attributes 11, literal 4
      B({0x7C, 0x05, 0x30, 0, 0, 0, 0x02}),
      B({0x7C, 0x06, 0x1A, 0, 0, 0, 0x36, 0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0x00, 0xAB, 0x83, 0xEA, 0x02, 0x00,
         0x00, 0x00, 0x02, 0x82, 0x37, 0xFD, 0x83}),
      B({0x7C, 0x07, 0x0B, 0, 0, 0, 0x38, 0x80, 0x39, 0x3A, 0xE7}),
      B({0x8D, 0x38, 0xE7, 0x86}),
      B({0xDE}),
      B({0x7C, 0x08, 0x2D, 0, 0, 0}),
      B({0x7C, 0x09, 0x12, 0, 0, 0, 0xFE, 0xFE, 0x3B, 0xFE, 0xFE, 0x7C, 0x0A, 0x07, 0, 0, 0, 0xFE}),
      B({0x7C, 0x09, 0x15, 0, 0, 0, 0x04, 0xFD, 0x93, 0x82, 0x83, 0x7C, 0x0A, 0x0A, 0, 0, 0, 0xFE, 0x3C, 0x84,
         0xE8}),
      B({0x7C, 0x0B, 0x0C, 0, 0, 0, 0x81, 0x82, 0x3D, 0x8E, 0xEA, 0x3E}),
      B({0xFE}),
      B({0x7C, 0x02, 0x52, 0, 0, 0, 0x8C}),
      Inline("Root"), Inline("catalogLinks"), Inline(""), Inline("Alt"), Inline("Len"), Inline("Real"),
      Inline("Len.1"), Inline("CATCatalogManager"), Inline("Val"), Inline("VPGlobal"), Inline("Extra"),
  });
  Bytes bytes = Build(doc, list, options);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.size(), 369u);
  EXPECT_EQ(list[1]->Header, nullptr);
  EXPECT_EQ(list[1]->Data, nullptr);
  EXPECT_EQ(list[1]->Properties.size(), 1u);
}

// Covers what changes at release index 11: type descriptors move to their own section, 7C 0C,
// object headers refer to them by id, and data lengths take the two-byte form from the second
// object on. Four objects cover a type with a descriptor, a reference to it, a named block and
// listed blocks.
TEST(SpecStreamSectioned, TypeSectionAndReleaseElevenForms) {
  CCatiaV5File doc;
  // The type section starts with the number of registered object names, so there must be one name
  // for the one descriptor below.
  doc.AddPartSpecObjectName("Root");
  const std::string descriptor(100, 'C');  // 50 bytes: a row of 54
  SpecObjectList list;
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.TypeFlagsA = 1;
    h.TypeFlagsB = 4;
    h.SecondTypeName = "CATCatalogManager";
    h.TypeName = "Root";
    h.ObjectId = 1;
    h.LinkField = "FE";
    h.LinkByte = 0xF6;
    h.LinkText = "0102";
    h.ClassTag = "D848";
    h.TypeCatalogue = 5;
    h.TypeDescriptor = descriptor;
    list.back()->Data->ClassSlot = 82;
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.TypeFlagsB = 8;
    h.SecondTypeName = "GSMPoint";
    h.ObjectId = 2;
    h.LinkField = "83";
    h.InstanceNumber = 3;
    h.ClassTag = "808B2A0000";
    // Refers to the registered type by id and is written as compact 82 at the end of the header.
    // The first object leaves the id unset, and its header ends with the five bytes of -1.
    h.TypeNameId = 1;
    h.Attributes.push_back(Attr("MMAlias", "80", "FE"));
    list.back()->Data->ClassSlot = 82;
    list.back()->Data->Path = "8381";
    list.back()->Data->Attributes.push_back(Attr("TypeObject", "84FE", ""));
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 3;
    h.HasNamedBlock = 1;
    h.EarlyType = "CATEarlySpecBrpLocation";
    h.ObjectId = 3;
    h.DataBlockName = "data";
    h.DataBlockClass = "BrpLocation";
    h.DataBlockHex = "8682";
    list.back()->Data->ClassSlot = 16;
    list.back()->Data->Path = "8482";
    list.back()->Data->DataHex = "8281";
  }
  list.push_back(NewEntry());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 3;
    h.TypeName = "Sel";
    h.EarlyType = "CATSel";
    h.ObjectId = 4;
    h.ClassTag = "805A";
    SpecLinkRecord first;
    first.Name = "data";
    first.ClassName = "BrpLocation";
    first.ValueHex = "8181";
    first.Text = "memo";
    first.TailHex = "FE";
    SpecLinkRecord second;
    second.Name = "a";
    second.ClassName = "b";
    h.DataBlocks = {first, second};
    SpecLinkRecord value;
    value.ValueHex = "8899";
    list.back()->Data->ClassSlot = 16;
    // The second block gets the default 81 81 in the data part where the first one has its own 88
    // 99. The list may be shorter than DataBlocks.
    list.back()->Data->BlockValues = {value};  // none for the second block
  }

  Bytes bytes = Build(doc, list, Options(11));
  ASSERT_EQ(bytes.size(), 563u);
  const std::size_t type = 126;
  // One row is the catalogue 5 as 86, E5, the 50 descriptor bytes, E6 and 81, together 54. With
  // the count byte and the six header bytes the section is 61 = 0x3D long.
  const Bytes typeSection = Cat({B({0x7C, 0x0C, 0x3D, 0, 0, 0, 0x82, 0x86, 0xE5}), Bytes(50, 0xCC), B({0xE6, 0x81})});
  EXPECT_EQ(Bytes(bytes.begin() + type, bytes.begin() + type + 61), typeSection);
  // The table starts at 188 + 175 + 70 + 10 + 1 = 444: the bytes up to and including the count,
  // then objects, data, properties and the closing byte. Its own 119 bytes lead to the total of
  // 563.
  EXPECT_EQ(ReadU32(bytes, 122), 444u);
  EXPECT_EQ(bytes[187], 0x85);  // four objects

  const Bytes expectedObjects = Cat({
      B({0x7C, 0x04, 0xAF, 0, 0, 0}),
      B({0x7C, 0x05, 0x3D, 0, 0, 0, 0x00}),
      B({0x7C, 0x06, 0x1D, 0, 0, 0, 0x01, 0x04, 0x34, 0x35, 0xEA, 0x01, 0, 0, 0, 0xFE, 0xF6, 0x01, 0x02, 0xD8, 0x48,
         0x81, 0x81, 0x02, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}),
      B({0x7C, 0x07, 0x07, 0, 0, 0, 0xFE}),
      B({0xFE, 0xF6}), Zeros(16),
      B({0x7C, 0x05, 0x2E, 0, 0, 0, 0x00}),
      B({0x7C, 0x06, 0x1B, 0, 0, 0, 0x00, 0x08, 0x36, 0x37, 0xEA, 0x02, 0, 0, 0, 0x83, 0x00, 0x84, 0x80, 0x8B, 0x2A,
         0x00, 0x00, 0x81, 0x81, 0x02, 0x82}),
      B({0x7C, 0x07, 0x0A, 0, 0, 0, 0x37, 0x80, 0x37, 0xFE}),  // "MMAlias" is 55, and so is "no value name"
      B({0x81, 0x49}),
      B({0x7C, 0x05, 0x1E, 0, 0, 0, 0x03, 0x37, 0x38, 0xEA, 0x03, 0, 0, 0, 0x82, 0x81, 0x00, 0x82, 0x81, 0x00, 0x39,
         0x3A, 0x81, 0x81, 0x81, 0x81, 0x86, 0x82, 0x81, 0x49}),
      B({0x7C, 0x05, 0x1F, 0, 0, 0, 0x03, 0x3B, 0x3C, 0xEA, 0x04, 0, 0, 0, 0x80, 0x5A, 0x81, 0x00, 0x83, 0x81, 0x49,
         0x39, 0x3A, 0x81, 0x81, 0x3D, 0xFE, 0x3E, 0x3F, 0x81, 0x49}),
      B({0xDE}),
      B({0x7C, 0x08, 0x46, 0, 0, 0}),
      B({0x7C, 0x09, 0x0F, 0, 0, 0, 0x52, 0x34, 0x7C, 0x0A, 0x07, 0, 0, 0, 0xFE}),
      B({0x7C, 0x09, 0x13, 0, 0, 0, 0x54, 0x01, 0x83, 0x81, 0x7C, 0x0A, 0x09, 0, 0, 0, 0x40, 0x84, 0xFE}),
      B({0x7C, 0x09, 0x0D, 0, 0, 0, 0x10, 0x84, 0x82, 0x39, 0x3A, 0x82, 0x81}),
      B({0x7C, 0x09, 0x11, 0, 0, 0, 0x10, 0x83, 0x39, 0x3A, 0x88, 0x99, 0x3E, 0x3F, 0x81, 0x81, 0x00}),
      B({0x7C, 0x0B, 0x0A, 0, 0, 0, 0x81, 0x81, 0x81, 0x81}),
      B({0xFE}),
      B({0x7C, 0x02, 0x77, 0, 0, 0, 0x8E}),
      Inline("CATCatalogManager"), Inline("Root"), Inline("GSMPoint"), Inline("MMAlias"),
      Inline("CATEarlySpecBrpLocation"), Inline("data"), Inline("BrpLocation"), Inline("Sel"), Inline("CATSel"),
      Inline("memo"), Inline("a"), Inline("b"), Inline("TypeObject"),
  });
  EXPECT_EQ(Bytes(bytes.begin() + 188, bytes.end()), expectedObjects);
}

// The section length is worked out from the number of registered names while the rows come from
// the objects, so the two have to match. Two names call for 1 + 2 x 67 + 6 = 141 bytes, but one
// row gives only 74, and the build is refused.
TEST(SpecStreamSectioned, TypeRowsThatMissTheComputedLengthAreRefused) {
  CCatiaV5File doc;
  doc.AddPartSpecObjectName("A");
  doc.AddPartSpecObjectName("B");  // two names, one row
  SpecObjectList list;
  list.push_back(NewEntry());
  list.back()->Header->TypeCatalogue = 5;
  list.back()->Header->TypeDescriptor = std::string(126, 'A');  // a row of 67 at release index 13
  // Starts out filled, so that the check below proves a refused build empties the buffer and
  // leaves no stale bytes behind.
  std::vector<std::uint8_t> out{1, 2, 3};
  EXPECT_EQ(BuildSpecStream(doc, list, Options(13), out), kSpecStreamTypeSection);
  EXPECT_TRUE(out.empty());
  // A refused build must leave the list whole. The steps below rely on it: they add two entries to
  // this same list and build again.
  EXPECT_NE(list[0]->Header, nullptr);

  doc.AddPartSpecObjectName("C");
  list.push_back(NewEntry());
  list.back()->Header->TypeCatalogue = 7;
  list.back()->Header->TypeDescriptor = std::string(126, 'B');
  list.push_back(NewEntry());
  list.back()->Header->TypeCatalogue = 9;
  list.back()->Header->DescriptorMode = 0xFD;
  list.back()->Header->TypeDescriptor = std::string(126, 'C');
  // Three names, three rows: 1 + 3 x 67 + 6 = 208.
  Bytes bytes = Build(doc, list, Options(13));
  ASSERT_GT(bytes.size(), 130u);
  EXPECT_EQ(Bytes(bytes.begin() + 126, bytes.begin() + 133), B({0x7C, 0x0C, 0xD0, 0, 0, 0, 0x84}));
  EXPECT_EQ(bytes[126 + 208], 0x84);  // the object count follows the section
}

namespace {

// The contents of the header section of the only object of a release-9 stream.
Bytes LateHeader(SpecObjectRecord header) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(NewEntry());
  *list.back()->Header = std::move(header);
  Bytes bytes = Build(doc, list, Options(9));
  // header 122 + offset 4, type section 7, count 1, 7C04 and 7C05 tags, kind byte
  const std::size_t at = 126 + 7 + 1 + 6 + 6 + 1;
  std::vector<Bytes> sections = Children(bytes, at, bytes.size(), 0x06);
  return sections.empty() ? Bytes() : sections[0];
}

}  // namespace

// Between the link bytes 81 00 and the class codes there can be one optional field, and TypeFlagsB
// decides on it. In these cases the field is absent, the extra hex, or the instance number in
// compact form. The row with 09 has both values and shows only the extra hex, and the row with 2D
// has no hex and shows instance 3 as 84.
TEST(SpecStreamSectioned, LateHeaderOptionFollowsTheLateFlags) {
  struct Case {
    std::uint8_t flagsB;
    std::string extra;
    std::uint32_t instance;
    Bytes option;
  };
  for (const Case& c : std::vector<Case>{{0x04, "AA", 5, {}},
                                         {0x08, "", 5, B({0x86})},
                                         {0x09, "AA", 5, B({0xAA})},
                                         {0x0C, "", 0, {}},
                                         {0x2D, "", 3, B({0x84})},
                                         {0x0D, "BBCC", 0, B({0xBB, 0xCC})}}) {
    SpecObjectRecord h;
    h.TypeFlagsB = c.flagsB;
    h.SecondTypeName = "T";
    h.TypeName = "N";
    h.ObjectId = 1;
    h.ExtraHex = c.extra;
    h.InstanceNumber = c.instance;
    h.TypeDescriptor = "0102";
    const Bytes expected =
        Cat({B({0x00, c.flagsB, 0x34, 0x35, 0xEA, 0x01, 0, 0, 0, 0x81, 0x00}), c.option,
             B({0x81, 0x81, 0x81, 0x02, 0xE5, 0x01, 0x02})});
    EXPECT_EQ(LateHeader(h), expected) << int(c.flagsB);
  }
}

// With TypeFlagsA at 8 the header gains the mode byte 82 and the number of the late name, 36 for
// "L", just before the descriptor. The rest matches the headers of the previous test.
TEST(SpecStreamSectioned, LateLevelEightAddsTheLinkKindAndName) {
  SpecObjectRecord h;
  h.TypeFlagsA = 8;
  h.TypeFlagsB = 12;
  h.SecondTypeName = "T";
  h.TypeName = "N";
  h.ObjectId = 1;
  h.LateTypeMode = 0x82;
  h.LateTypeName = "L";
  h.TypeDescriptor = "0102";
  EXPECT_EQ(LateHeader(h), B({0x08, 0x0C, 0x34, 0x35, 0xEA, 0x01, 0, 0, 0, 0x81, 0x00, 0x81, 0x81, 0x81, 0x02, 0x82,
                               0x36, 0xE5, 0x01, 0x02}));
}

// Checks how the length in front of a data part depends on release, stream kind, object kind and
// position. Part streams at index 7 leave out a zero length, and the length of a location object
// as well. At index 11 the first object keeps the plain byte and later ones get the n + 2 form,
// except for kind 3. In a product stream the first object keeps only the low byte: 300 & 0xFF =
// 2C.
TEST(SpecStreamSectioned, DataLengthsByReleaseAndStream) {
  struct Case {
    int release;
    SpecStreamKind kind;
    std::uint8_t objectKind;
    bool brpLocation;
    std::uint32_t length;
    Bytes first;   // as the first object
    Bytes later;   // as the second object
  };
  const auto part = SpecStreamKind::PartSpec;
  const auto product = SpecStreamKind::Product;
  for (const Case& c : std::vector<Case>{
           {7, part, 0, false, 0, {}, {}},
           {7, part, 0, false, 300, B({0x04, 0xFD, 0x93}), B({0x04, 0xFD, 0x93})},
           {7, part, 3, true, 16, {}, {}},
           {7, part, 3, false, 16, B({0x10}), B({0x10})},
           {8, part, 0, false, 0, B({0x00}), B({0x00})},
           {10, part, 0, false, 82, B({0x52}), B({0x52})},
           {11, part, 0, false, 82, B({0x52}), B({0x54, 0x01})},
           {11, part, 3, false, 16, B({0x10}), B({0x10})},
           {7, product, 0, false, 0, B({0x00}), B({0x00})},
           {11, product, 0, false, 52, B({0x34}), B({0x36, 0x01})},
           {11, product, 0, false, 300, B({0x2C}), B({0x04, 0xFD, 0x93})},
       }) {
    CCatiaV5File doc;
    SpecObjectList list;
    for (int i = 0; i < 2; ++i) {
      list.push_back(NewEntry());
      SpecObjectRecord& h = *list.back()->Header;
      h.Kind = c.objectKind;
      h.HasNamedBlock = 1;
      if (c.brpLocation) h.EarlyType = "CATEarlySpecBrpLocation";
      list.back()->Data->ClassSlot = c.length;
      list.back()->Data->Path = "99";  // marks the end of the length
    }
    Bytes bytes = Build(doc, list, Options(c.release, c.kind));
    // Walk to the data section: header, type section, count, objects section.
    const std::size_t header = c.release == 7 ? 124 : 126;
    const std::size_t objects = header + 7 + 1;
    const std::size_t data = objects + ReadU32(bytes, objects + 2);
    // Stops the test if the walk did not land on the 7C 08 data section. The lengths read after it
    // would otherwise be taken from unrelated bytes.
    ASSERT_EQ(bytes[data + 1], 0x08);
    std::vector<Bytes> parts = Children(bytes, data + 6, data + ReadU32(bytes, data + 2), 0x09);
    ASSERT_EQ(parts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const Bytes& expected = i == 0 ? c.first : c.later;
      Bytes got(parts[i].begin(), parts[i].begin() + static_cast<long>(expected.size()));
      EXPECT_EQ(got, expected) << "release " << c.release << " object " << i << " length " << c.length;
      // The marker directly after the expected bytes proves that the length took up exactly that
      // many. For an empty expectation it must be the very first byte.
      EXPECT_EQ(parts[i][expected.size()], 0x99) << "release " << c.release << " object " << i;
    }
  }
}

// Id 3 is written as 52 + 3 = 55 = 0x37 and the name "ignored" is left out. Unlike in the compact
// product stream, a property name without id is registered here: "VPMesh" is written as 35 and its
// text goes to the table.
TEST(SpecStreamSectioned, ProductPropertyIdWordsCountFromTheCatalogManager) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(NewEntry());
  list.back()->Header->TypeName = "CATCatalogManager";  // 52
  SpecPropertyRecord byId = Prop("ignored", "81");
  byId.NameId = 3;
  list.back()->Properties = {byId, Prop("VPMesh", "8E")};
  Bytes bytes = Build(doc, list, Options(8, SpecStreamKind::Product));
  const Bytes section = B({0x7C, 0x0B, 0x0B, 0, 0, 0, 0x83, 0x37, 0x81, 0x35, 0x8E, 0xFE});
  // The property section, its closing byte, then the string table.
  const Bytes table = Cat({B({0x7C, 0x02, 0x20, 0, 0, 0, 0x83}), Inline("CATCatalogManager"), Inline("VPMesh")});
  const Bytes tail = Cat({section, table});
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
}

// The attribute sits in the second object only, so the empty string must stay unregistered. The
// release-seven test shows the other case, where the first object carries the attribute and the
// empty string takes number 54.
TEST(SpecStreamSectioned, CatalogLinksRegistersTheEmptyStringOnlyInTheFirstObject) {
  CCatiaV5File doc;
  SpecObjectList list;
  for (int i = 0; i < 2; ++i) {
    list.push_back(NewEntry());
    list.back()->Header->TypeName = "O";
  }
  list[1]->Header->Attributes.push_back(Attr("catalogLinks", "8A", ""));
  Build(doc, list, Options(9));
  EXPECT_EQ(doc.FindProductStructureName(""), -1);
}

// Writing to the document, bad input, size.

TEST(SpecStreamWrite, WritesOneBlockAndLeavesTheSwapFlagSet) {
  CCatiaV5File doc;
  doc.m_output = std::tmpfile();
  ASSERT_NE(doc.m_output, nullptr);
  // All three fields start at values that differ from the expected result or could visibly change,
  // so the checks below cannot pass by default.
  doc.m_swap = 0;
  doc.m_swapSuspended = 1;
  doc.m_runningLength = 10;
  // Builds a fresh list on each call, because writing consumes the headers and the same content is
  // needed for a second, separate build.
  auto makeList = [] {
    SpecObjectList list;
    list.push_back(NewEntry());
    list.back()->Header->TypeName = "Part1";
    list.back()->Header->ObjectId = 1;
    list.back()->Properties = {Prop("VPGlobal", "8E")};
    return list;
  };
  SpecObjectList list = makeList();
  const int written = WriteSpecStream(doc, list, Options(12));
  // A second document keeps the name numbering apart. In the first one the names are already
  // registered after the write.
  CCatiaV5File reference;
  SpecObjectList same = makeList();
  const Bytes expected = Build(reference, same, Options(12));
  EXPECT_EQ(written, static_cast<int>(expected.size()));
  EXPECT_EQ(test::StreamBytes(doc.m_output), expected);
  EXPECT_EQ(doc.m_swap, 1);
  EXPECT_EQ(doc.m_swapSuspended, 0);
  EXPECT_EQ(doc.m_runningLength, 10u);  // the caller adds the count
  std::fclose(doc.m_output);
  // Cleared after closing so that the document does not keep a pointer to a closed stream.
  doc.m_output = nullptr;
}

// Each refusal has its own code. Nothing may reach the file, no name may be registered and no
// header may be taken, so the checks have to come before the first change. The null entry is
// already in the list for the two bad releases, which shows that the release is checked ahead of
// the entries.
TEST(SpecStreamWrite, BadInputIsRefusedWithoutConsumingAnything) {
  CCatiaV5File doc;
  doc.m_output = std::tmpfile();
  ASSERT_NE(doc.m_output, nullptr);
  SpecObjectList list;
  list.push_back(NewEntry());
  list.back()->Header->TypeName = "A";
  list.push_back(nullptr);

  EXPECT_EQ(WriteSpecStream(doc, list, Options(-1)), kSpecStreamBadRelease);
  // Release indexes run from 0 to 18, so -1 and 19 are the nearest values outside.
  EXPECT_EQ(WriteSpecStream(doc, list, Options(19)), kSpecStreamBadRelease);
  EXPECT_EQ(WriteSpecStream(doc, list, Options(3)), kSpecStreamBadEntry);
  list[1] = NewEntry();
  list[1]->Data.reset();
  EXPECT_EQ(WriteSpecStream(doc, list, Options(9)), kSpecStreamBadEntry);
  list[1] = NewEntry();
  SpecStreamOptions noNames = Options(3);
  noNames.names = nullptr;
  EXPECT_EQ(WriteSpecStream(doc, list, noNames), kSpecStreamBadNames);
  SpecStreamNames partial = kPartSpecStreamNames;
  // One missing function in the name table is enough for a refusal; the writer does not wait until
  // it would have to call it.
  partial.typeNameCount = nullptr;
  SpecStreamOptions partialNames = Options(3);
  partialNames.names = &partial;
  EXPECT_EQ(WriteSpecStream(doc, list, partialNames), kSpecStreamBadNames);

  EXPECT_TRUE(test::StreamBytes(doc.m_output).empty());
  EXPECT_NE(list[0]->Header, nullptr);
  EXPECT_EQ(doc.FindProductStructureName("A"), -1);
  std::fclose(doc.m_output);
  doc.m_output = nullptr;
}

// Builds 100000 objects in both layouts. The 5000 different names are used 20 times each, so
// looking up known names makes up most of the name work.
TEST(SpecStreamWrite, LargeListsStayLinear) {
  for (int release : {3, 11}) {
    CCatiaV5File doc;
    SpecObjectList list;
    const int count = 100000;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
      list.push_back(NewEntry());
      SpecObjectRecord& h = *list.back()->Header;
      h.TypeName = "Obj" + std::to_string(i % 5000);
      h.ObjectId = static_cast<std::uint32_t>(i + 1);
      h.Attributes.push_back(Attr("MMAlias", "80", "FE"));
      list.back()->Properties = {Prop("VPGlobal", "8E")};
    }
    std::vector<std::uint8_t> out;
    ASSERT_GT(BuildSpecStream(doc, list, Options(release), out), 0);
    // 100000 = 0x000186A0 as the object count.
    const std::size_t at = release == 3 ? 7 : 122 + 4 + 7;
    EXPECT_EQ(Bytes(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + 5)),
              B({0x80, 0xA0, 0x86, 0x01, 0x00}));
  }
}
