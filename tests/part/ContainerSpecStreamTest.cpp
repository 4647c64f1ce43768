#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "part/ContainerSpecStream.h"
#include "tests/TestSupport.h"

using test::B;
using test::Bytes;

namespace {

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Hex text of bytes, for readable failures.
std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Le32(std::uint32_t v) {
  return B({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
            static_cast<int>(v >> 24)});
}

// A short inline string: length + 1, then the text.
Bytes Inline(const std::string& text) { return Cat({B({static_cast<int>(text.size() + 1)}), Ascii(text)}); }

// A section: 7C, its tag, a u32 length counting the whole section, the contents.
Bytes Section(int tag, const Bytes& contents) {
  return Cat({B({0x7C, tag}), Le32(static_cast<std::uint32_t>(contents.size() + 6)), contents});
}

const std::string kInfosLong = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";

SpecAttributeRecord Attr(std::optional<std::string> name, std::uint32_t id, std::string code, std::string value) {
  SpecAttributeRecord a;
  a.Name = std::move(name);
  a.NameId = id;
  a.TypeCode = std::move(code);
  a.Value = std::move(value);
  return a;
}

SpecPropertyRecord Prop(std::optional<std::string> name, std::uint32_t id, std::string value) {
  SpecPropertyRecord p;
  p.Name = std::move(name);
  p.NameId = id;
  p.Value = std::move(value);
  return p;
}

int Build(CCatiaV5File& doc, SpecObjectList& list, int release, Bytes& out) {
  return BuildContainerSpecStream(doc, list, MaterialStreamSettings(release), out);
}

Bytes Build(CCatiaV5File& doc, SpecObjectList& list, int release) {
  Bytes out;
  const int n = Build(doc, list, release, out);
  EXPECT_EQ(n, static_cast<int>(out.size()));
  return out;
}

std::vector<std::string> Table(const CCatiaV5File& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.GetMaterialStringCount(); ++i) names.emplace_back(doc.GetMaterialString(i));
  return names;
}

// A feature, a listed data object and a named data object for the compact body.
SpecObjectList CompactObjects() {
  SpecObjectList list;
  list.push_back(std::make_unique<SpecObjectEntry>());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 1;
    h.TypeName = "Mat";
    h.ClassTag = "808B2A0000";
    h.LinkField = "FE";
    h.LinkByte = 0x05;
    h.LinkText = "AB";
    h.HeaderFlags = 0x21;
    h.ExtraHex = "CD";
    h.InstanceNumber = 2;
    h.ObjectId = 1;
    // The compact body writes no link name.
    h.LateTypeMode = 0x82;
    h.LateTypeName = "MaterialDataCont";
    h.TypeDescriptor = "1234";
    h.Attributes.push_back(Attr("a", 0, "8E", "99"));
    h.Attributes.push_back(Attr(std::nullopt, 60, "8F", ""));
    SpecObjectData& d = *list.back()->Data;
    d.ClassSlot = 100;
    d.Path = "8383";
    d.Attributes.push_back(Attr("r", 0, "82", "FE"));
    d.Attributes.push_back(Attr(std::nullopt, 90, "83", ""));
    list.back()->PropertyCount = 0x83;
    list.back()->Properties = {Prop(std::nullopt, 3, "81"), Prop("VPGlobal", 0, "8E")};
  }
  list.push_back(std::make_unique<SpecObjectEntry>());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 3;
    h.TypeName = "Ln";
    h.EarlyType = "Cls";
    h.ObjectId = 2;
    h.Stamp1 = "82";
    SpecLinkRecord link;
    link.NameId = 70;
    link.ClassName = "T";
    link.ValueHex = "8181";
    h.DataBlocks.push_back(link);
    h.Attributes.push_back(Attr("never written", 0, "99", "99"));
    list.back()->PropertyCount = 0;
  }
  list.push_back(std::make_unique<SpecObjectEntry>());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 3;
    h.HasNamedBlock = 1;
    h.DataByte = 0x07;
    h.NameId = 77;
    h.TypeName = "by id word";
    h.ObjectId = 3;
    h.DataBlockName = "n";
    h.DataBlockClassId = 80;
    h.DataBlockHex = "AA";
    SpecObjectData& d = *list.back()->Data;
    d.ClassSlot = 300;
    d.Path = "FE";
    list.back()->PropertyCount = 0x81;
  }
  return list;
}

// A feature and a literal for the sectioned body, with the names the builders
// register: Mat 52, a 53, t 54, Feature 55, Lit 56, LENGTH 57.
SpecObjectList SectionedObjects(CCatiaV5File& doc) {
  for (const char* name : {"Mat", "a", "t", "Feature", "Lit", "LENGTH"}) doc.AddMaterialString(name);
  SpecObjectList list;
  list.push_back(std::make_unique<SpecObjectEntry>());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 1;
    h.TypeName = "Mat";
    h.ClassTag = "808B2A0000";
    h.LinkField = "FE";
    h.LinkByte = 0x05;
    h.LinkText = "AB";
    h.HeaderFlags = 0x21;
    h.ExtraHex = "CD";
    h.InstanceNumber = 2;
    h.ObjectId = 1;
    h.LateTypeMode = 0x82;
    h.LateTypeName = "MaterialDataCont";  // not registered: the stream enters it
    h.TypeDescriptor = "1234";
    h.TypeFlagsA = 8;
    h.TypeFlagsB = 0x28;
    h.SecondTypeName = "Feature";
    h.Attributes.push_back(Attr("a", 0, "8E", "99"));
    SpecAttributeRecord second = Attr(std::nullopt, 60, "8F", "");
    second.Text = "t";
    h.Attributes.push_back(second);
    SpecObjectData& d = *list.back()->Data;
    d.ClassSlot = 300;
    d.Attributes.push_back(Attr("CATCatalogManager", 0, "82", ""));
    d.Attributes.push_back(Attr(std::nullopt, 90, "83", "FE"));
    list.back()->Properties = {Prop(std::nullopt, 3, "81"), Prop("VPGlobal", 0, "8E")};
  }
  list.push_back(std::make_unique<SpecObjectEntry>());
  {
    SpecObjectRecord& h = *list.back()->Header;
    h.Kind = 2;
    h.TypeName = "Lit";
    h.ObjectId = 2;
    h.TypeFlagsB = 0x0C;  // an option value is due; the record has none
    h.TypeNameId = 5;      // the late type by its id word
    h.LiteralHex = "849382FE";
    h.LiteralText = "LENGTH";
    h.LiteralReal = 2.5;
    h.HasLiteralReal = 1;
    SpecObjectData& d = *list.back()->Data;
    d.ClassSlot = 18;
    d.Path = "8A83";
  }
  return list;
}

}  // namespace

// Headers and trailers of an empty list, release by release; from V5R20 on the
// V5R20 header stays, with E7 05 after the build text from V5R18 on.
TEST(MaterialStreamHeaders, EmptyListEveryRelease) {
  const Bytes spec = Ascii("SPEC");
  const Bytes osmb = Ascii("OSMB");
  const Bytes infos = Inline("NOTHING-CNEXTINFOS");
  const Bytes r15 = Inline("V5R15SP0HF0 built on 03-25-2005.22.00");
  const Bytes r16 = Inline("V5R16SP0HF0 built on 09-23-2005.19.30");
  ASSERT_EQ(infos[0], 0x13);
  ASSERT_EQ(r15[0], 0x26);
  const std::vector<Bytes> compact = {
      Cat({spec, B({0x92, 0x82, 0x81, 0x81, 0xFE})}),
      Cat({spec, B({0x93, 0x82, 0x81, 0x81, 0xFE})}),
      Cat({spec, B({0x94, 0x82, 0xFE, 0x81, 0x81, 0xFE})}),
      Cat({spec, B({0x95, 0x82, 0xFE, 0x81, 0xFE})}),
      Cat({spec, B({0x96, 0x82, 0xFE, 0x81, 0xFE})}),
      Cat({osmb, B({0x99, 0x82}), infos, r15, B({0xFE, 0x81, 0xFE})}),
      Cat({osmb, B({0x9A, 0x82}), infos, r16, B({0xFE, 0x81, 0xFE})}),
  };
  for (int r = 0; r <= 6; ++r) {
    CCatiaV5File doc;
    SpecObjectList list;
    EXPECT_EQ(Build(doc, list, r), compact[static_cast<std::size_t>(r)]) << "release " << r;
    // The catalog step is the only registration; no header text is entered.
    EXPECT_EQ(Table(doc), std::vector<std::string>{"CATCatalogManager"}) << "release " << r;
  }

  struct Case {
    int release;
    int version;
    std::string build;
    Bytes tail;
    std::uint32_t offsetField;
  };
  const Bytes e705 = B({0xE7, 0x05});
  const std::string r20 = "V5R20SP0HF0 built on 10-29-2009.20.00";
  std::vector<Case> cases = {
      {7, 0x9D, "V5R17SP0HF0 built on 07-06-2006.20.00", {}, 120},
      {8, 0x9F, "V5R18SP0HF0 built on 06-20-2007.21.12", e705, 122},
      {9, 0xA0, "V5R19SP2HF0 built on 10-23-2008.20.00", e705, 122},
  };
  for (int r = 10; r <= 18; ++r) cases.push_back({r, 0xA1, r20, e705, 122});
  for (const Case& c : cases) {
    CCatiaV5File doc;
    SpecObjectList list;
    const Bytes bytes = Build(doc, list, c.release);
    const std::uint32_t table = c.offsetField + 4 + 7 + 1 + 7 + 6 + 6 + 1;
    const Bytes expected = Cat({Ascii("OSMX"), B({c.version, 0x82, 0x00, 0x47, 0, 0, 0}), Ascii(kInfosLong),
                                Inline(c.build), c.tail, Le32(table), B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}),
                                B({0x81}),                                  // no objects
                                B({0x7C, 0x04, 0x07, 0, 0, 0, 0xDE}),       // objects
                                B({0x7C, 0x08, 0x06, 0, 0, 0}),             // data
                                B({0x7C, 0x0B, 0x06, 0, 0, 0}), B({0xFE}),  // properties
                                B({0x7C, 0x02, 0x07, 0, 0, 0, 0x81})});     // no names
    EXPECT_EQ(bytes, expected) << "release " << c.release;
    EXPECT_EQ(Inline(c.build).size() + c.tail.size() + 82, c.offsetField) << "release " << c.release;
    EXPECT_TRUE(Table(doc).empty()) << "release " << c.release;
  }
}

// The three passes at release indexes 1 (0x84 after the first of two property
// names, no zero byte after the option byte) and 4 (0xFE after the header, the
// zero byte, trailer FE): names by id word or inline, data objects of both forms,
// property id words counted from the catalog manager's number.
TEST(MaterialStreamCompact, ThreePassesAtReleaseOneAndFour) {
  struct Case {
    int release;
    Bytes head;
    Bytes optionZero;
    Bytes mark;
    Bytes trailer;
  };
  for (const Case& c : std::vector<Case>{{1, Cat({Ascii("SPEC"), B({0x93, 0x82})}), {}, B({0x84}), B({0x81, 0xFE})},
                                         {4, Cat({Ascii("SPEC"), B({0x96, 0x82, 0xFE})}), B({0x00}), {}, B({0xFE})}}) {
    SCOPED_TRACE("release " + std::to_string(c.release));
    CCatiaV5File doc;
    SpecObjectList list = CompactObjects();
    const Bytes expected = Cat({
        c.head, B({0x84}),
        // Pass 1: the feature.
        B({0x01}), Inline("Mat"), B({0x80, 0x8B, 0x2A, 0x00, 0x00, 0x81, 0x81, 0xFE, 0x05, 0xAB, 0x21}), c.optionZero,
        B({0xCD, 0x83, 0xEA, 0x01, 0, 0, 0, 0x82, 0xE5, 0x12, 0x34}), Inline("a"), B({0x8E, 0x01, 0x99}),
        B({0x3C, 0x8F, 0x01}),
        // The listed data object: class name, codes 1 and 2, its link record.
        B({0x03}), Inline("Ln"), Inline("Cls"), B({0xEA, 0x02, 0, 0, 0, 0x81, 0x82, 0x82, 0x46}), Inline("T"),
        B({0x81, 0x81}),
        // The named data object: version byte, names by id word or inline.
        B({0x03, 0x07, 0x4D, 0xEA, 0x03, 0, 0, 0, 0x82, 0x81, 0x82}), Inline("n"), B({0x50, 0xAA}),
        // Pass 2.
        B({0x64, 0x83, 0x83}), Inline("r"), B({0x82, 0xFE, 0x5A, 0x83}),
        B({0x04, 0xFD, 0x93, 0xFE}),
        // Pass 3: "CATCatalogManager" is 52, so id word 3 is 55.
        B({0x83, 0x37}), c.mark, B({0x81}), Inline("VPGlobal"), B({0x8E}),
        B({0x81}),
        c.trailer});
    EXPECT_EQ(Hex(Build(doc, list, c.release)), Hex(expected));
    EXPECT_EQ(Table(doc), std::vector<std::string>{"CATCatalogManager"});
    // Headers and data parts are freed; entries and properties stay.
    for (const auto& entry : list) {
      EXPECT_EQ(entry->Header, nullptr);
      EXPECT_EQ(entry->Data, nullptr);
    }
    EXPECT_EQ(list[0]->Properties.size(), 2u);
  }
}

// The catalog step adds the name again; the base stays its first number.
TEST(MaterialStreamCompact, CatalogStepIsAPlainAdd) {
  CCatiaV5File doc;
  doc.AddMaterialString("CATCatalogManager");
  doc.AddMaterialString("X");
  SpecObjectList list;
  list.push_back(std::make_unique<SpecObjectEntry>());
  list.back()->Header->ObjectId = 1;
  list.back()->PropertyCount = 0x82;
  list.back()->Properties = {Prop(std::nullopt, 1, "")};
  const Bytes bytes = Build(doc, list, 3);
  EXPECT_EQ(Table(doc), (std::vector<std::string>{"CATCatalogManager", "X", "CATCatalogManager"}));
  ASSERT_GE(bytes.size(), 3u);
  // Property count byte 82, id word 1 + 52, trailer.
  EXPECT_EQ(Bytes(bytes.end() - 3, bytes.end()), B({0x82, 0x35, 0xFE}));
}

// A name above 48 bytes goes inline as 0x00, u32 length and the bytes.
TEST(MaterialStreamCompact, LongNameInTheReleaseSixForm) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(std::make_unique<SpecObjectEntry>());
  const std::string name(49, 'x');
  list.back()->Header->TypeName = name;
  list.back()->Header->ObjectId = 1;
  list.back()->PropertyCount = 0;
  const Bytes bytes = Build(doc, list, 6);
  const Bytes head = Cat({Ascii("OSMB"), B({0x9A, 0x82}), Inline("NOTHING-CNEXTINFOS"),
                          Inline("V5R16SP0HF0 built on 09-23-2005.19.30"), B({0xFE, 0x82, 0x00})});
  ASSERT_GT(bytes.size(), head.size() + 54);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(head.size()), bytes.begin() + static_cast<long>(head.size()) + 54),
            Cat({B({0x00, 49, 0, 0, 0}), Ascii(name)}));
}

// The sectioned body at release indexes 7 to 10: every name by number, the
// builders' names as they registered them, the link name and the catalog manager
// entered on first use, property id words counted from the table's size + 51.
TEST(MaterialStreamSectioned, ObjectsDataPropertiesAndTable) {
  // Header fields of release indexes 7 and 8.
  const Bytes earlyFeature = Cat({B({0x34, 0x80, 0x8B, 0x2A, 0x00, 0x00, 0x81, 0x81, 0xFE, 0x05, 0xAB, 0x21, 0x00,
                                     0xCD, 0x83, 0xEA, 0x01, 0, 0, 0, 0x00, 0x82, 0x3A, 0xE5, 0x12, 0x34})});
  const Bytes earlyLiteral =
      B({0x38, 0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0x00, 0xEA, 0x02, 0, 0, 0, 0x00, 0x81, 0xE5});
  // From release index 9: late level, late flags, late type, name, ... codes 1 to 3.
  const Bytes lateFeature = B({0x08, 0x28, 0x37, 0x34, 0xEA, 0x01, 0, 0, 0, 0xFE, 0x05, 0xAB, 0xCD, 0x80, 0x8B,
                               0x2A, 0x00, 0x00, 0x81, 0x81, 0x00, 0x82, 0x3A, 0xE5, 0x12, 0x34});
  const Bytes lateLiteral =
      B({0x00, 0x0C, 0x05, 0x38, 0xEA, 0x02, 0, 0, 0, 0x81, 0x00, 0x82, 0x81, 0x81, 0x81, 0x00, 0xE5});
  const Bytes real = B({0xE6, 0, 0, 0, 0, 0, 0, 0x04, 0x40});

  struct Case {
    int release;
    int version;
    std::string build;
    Bytes tail;
    Bytes featureHeader;
    Bytes literalHeader;
    int mark;
    Bytes featureData;  // length and the catalog manager's number (59)
  };
  const Bytes e705 = B({0xE7, 0x05});
  const std::vector<Case> cases = {
      {7, 0x9D, "V5R17SP0HF0 built on 07-06-2006.20.00", {}, earlyFeature, earlyLiteral, 0x36,
       B({0x04, 0xFD, 0x93, 0xFE, 0xFE, 0x3B, 0xFE, 0xFE})},
      {8, 0x9F, "V5R18SP0HF0 built on 06-20-2007.21.12", e705, earlyFeature, earlyLiteral, 0x36, B({0x2C, 0x3B})},
      {9, 0xA0, "V5R19SP2HF0 built on 10-23-2008.20.00", e705, lateFeature, lateLiteral, 0x37, B({0x2C, 0x3B})},
      {10, 0xA1, "V5R20SP0HF0 built on 10-29-2009.20.00", e705, lateFeature, lateLiteral, 0x37, B({0x2C, 0x3B})},
      {15, 0xA1, "V5R20SP0HF0 built on 10-29-2009.20.00", e705, lateFeature, lateLiteral, 0x37, B({0x2C, 0x3B})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.release));
    CCatiaV5File doc;
    SpecObjectList list = SectionedObjects(doc);
    const Bytes objects = Cat({
        Section(0x05, Cat({B({0x01}), Section(0x06, c.featureHeader),
                           Section(0x07, B({0x35, 0x8E, c.mark, 0x99, 0x3C, 0x8F, c.mark, 0x36}))})),
        Section(0x05, Cat({B({0x02}), Section(0x06, c.literalHeader), Section(0x07, B({0xFE})),
                           B({0x84, 0x93, 0x82, 0xFE, 0x39}), real})),
        B({0xDE})});
    const Bytes data = Cat({Section(0x09, Cat({c.featureData, Section(0x0A, B({0xFE, 0x5A, 0x83, 0xFE}))})),
                            Section(0x09, Cat({B({0x12, 0x8A, 0x83}), Section(0x0A, B({0xFE}))}))});
    // S = 8 names before the properties: id word 3 is 62; "VPGlobal" becomes 60.
    const Bytes properties = B({0x83, 0x3E, 0x81, 0x3C, 0x8E, 0x81});
    const Bytes table = Cat({B({0x8A}), Inline("Mat"), Inline("a"), Inline("t"), Inline("Feature"), Inline("Lit"),
                             Inline("LENGTH"), Inline("MaterialDataCont"), Inline("CATCatalogManager"),
                             Inline("VPGlobal")});
    const Bytes head = Cat({Ascii("OSMX"), B({c.version, 0x82, 0x00, 0x47, 0, 0, 0}), Ascii(kInfosLong),
                            Inline(c.build), c.tail});
    const Bytes body = Cat({B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE, 0x83}), Section(0x04, objects),
                            Section(0x08, data), Section(0x0B, properties), B({0xFE})});
    const std::uint32_t tableOffset = static_cast<std::uint32_t>(head.size() + 4 + body.size());
    const Bytes expected = Cat({head, Le32(tableOffset), body, Section(0x02, table)});
    EXPECT_EQ(Hex(Build(doc, list, c.release)), Hex(expected));
    EXPECT_EQ(doc.GetMaterialStringCount(), 9);
  }
}

// The material stream enters a property name once; the other form adds it on
// every use and writes its first number.
TEST(MaterialStreamSectioned, PropertyNamesEnteredOnceOrEveryTime) {
  for (bool once : {true, false}) {
    SCOPED_TRACE(once ? "once" : "every time");
    CCatiaV5File doc;
    SpecObjectList list;
    for (std::uint32_t n = 1; n <= 2; ++n) {
      list.push_back(std::make_unique<SpecObjectEntry>());
      list.back()->Header->ObjectId = n;
      list.back()->Data->Path = "81";
      list.back()->Properties = {Prop("VPGlobal", 0, "8E")};
    }
    ContainerStreamSettings settings = MaterialStreamSettings(10);
    settings.propertyNameOnce = once;
    Bytes out;
    ASSERT_GT(BuildContainerSpecStream(doc, list, settings, out), 0);
    // The properties section comes before FE and the table.
    const Bytes properties = Section(0x0B, B({0x82, 0x34, 0x8E, 0x82, 0x34, 0x8E}));
    const auto at = std::search(out.begin(), out.end(), properties.begin(), properties.end());
    EXPECT_NE(at, out.end());
    const std::vector<std::string> expected(once ? 1 : 2, "VPGlobal");
    EXPECT_EQ(Table(doc), expected);
  }
}

// V5R17: a data length of 0 is still written; names missing from the table are
// entered so that their numbers resolve.
TEST(MaterialStreamSectioned, ZeroLengthAtReleaseSevenAndUnregisteredNames) {
  CCatiaV5File doc;
  SpecObjectList list;
  list.push_back(std::make_unique<SpecObjectEntry>());
  list.back()->Header->TypeName = "Unregistered";
  list.back()->Header->ObjectId = 1;
  list.back()->Properties.clear();
  const Bytes bytes = Build(doc, list, 7);
  const Bytes data = Section(0x08, Section(0x09, Cat({B({0x00, 0xFE, 0xFE, 0x35, 0xFE, 0xFE}), Section(0x0A, B({0xFE}))})));
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), data.begin(), data.end()), bytes.end());
  EXPECT_EQ(Table(doc), (std::vector<std::string>{"Unregistered", "CATCatalogManager"}));
}

// Refusals leave the list and the output untouched; a consumed list cannot be
// written again.
TEST(MaterialStreamFailures, RefusedListsAreNotConsumed) {
  CCatiaV5File doc;
  Bytes out = B({1, 2, 3});
  for (int r : {-1, 19}) {
    SpecObjectList list = CompactObjects();
    EXPECT_EQ(Build(doc, list, r, out), kSpecStreamBadRelease) << r;
    EXPECT_TRUE(out.empty());
    EXPECT_NE(list[0]->Header, nullptr);
  }
  ContainerStringTable incomplete = kMaterialStringTable;
  incomplete.get = nullptr;
  for (const ContainerStringTable* table : {static_cast<const ContainerStringTable*>(nullptr),
                                            static_cast<const ContainerStringTable*>(&incomplete)}) {
    SpecObjectList list = CompactObjects();
    ContainerStreamSettings settings = MaterialStreamSettings(3);
    settings.strings = table;
    EXPECT_EQ(BuildContainerSpecStream(doc, list, settings, out), kSpecStreamBadNames);
    EXPECT_NE(list[0]->Data, nullptr);
  }
  {
    SpecObjectList list = CompactObjects();
    list[2]->Data.reset();
    EXPECT_EQ(Build(doc, list, 8, out), kSpecStreamBadEntry);
    EXPECT_NE(list[0]->Header, nullptr);
    list[2] = nullptr;
    EXPECT_EQ(Build(doc, list, 8, out), kSpecStreamBadEntry);
  }
  {
    SpecObjectList list = CompactObjects();
    EXPECT_GT(Build(doc, list, 2, out), 0);
    EXPECT_EQ(Build(doc, list, 2, out), kSpecStreamBadEntry);
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(doc.GetMaterialStringCount(), 1);
}
