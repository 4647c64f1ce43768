// Annotation fonts: the fixed font table (display name -> font file, V4 font
// name, font number), the document's list of fonts in order of first use,
// and what a document with annotations gets at save: the drawing catalog
// manager and the font mapping table in the second annotation list, and one
// 80-byte V4 font descriptor per used font.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

// Two phases share one font list. While annotations are written, RegisterFont gives each new font
// the next reference number and stores its V4 descriptor; at save, AddDrawingResources appends the
// catalog manager and then the mapping table, which walks the same list in the same order. The
// numbers handed out earlier are recomputed there from list positions, so the list must not be
// sorted, pruned or reordered in between. A part keeps this state in its own members, a product in
// its annotation context, and both call the same helpers. The string registry is shared state too:
// below release index 7, whether a font name is written out or referenced depends on what was
// registered before it.
struct FontRow {
  const char* displayName;
  AnnotationFontRecord record;
};

// The key is the whole display name, suffix included, so one family can have two rows with
// different files, V4 names and numbers: "Monospac821 BT" gives Monos.pfb and 176, "Monospac821 BT
// (TrueType)" gives Monos.ttf and 74. Keep V4 names at eight characters, because V4FontDescriptor
// writes them without padding into a record of fixed size.
constexpr FontRow kFontTable[] = {
    {"Andale Mono IPA (TrueType)", {"ANDMOIPA.TTF", "PUQEMGVE", 116}},
    {"Arial (TrueType)", {"arial.ttf", "A9NDZQ3M", 34}},
    {"Arial Black (TrueType)", {"ariblk.ttf", "SIARVUP5", 38}},
    {"Arial Narrow (TrueType)", {"ARIALN.TTF", "5IKA3RK0", 121}},
    {"Book Antiqua (TrueType)", {"BKANT.TTF", "1R0HDW3F", 125}},
    {"Bookman Old Style (TrueType)", {"BOOKOSB.TTF", "HCI84WEQ", 127}},
    {"CATIA Symbols", {"SymbC.pfb", "HIBQPIFM", 187}},
    {"CATIA Symbols (TrueType)", {"SymbC.ttf", "3VOZH1MJ", 94}},
    {"Century Gothic (TrueType))", {"GOTHIC.TTF", "6DIPDQV4", 133}},
    {"Comic Sans MS (TrueType)", {"comic.ttf", "P6UQL7UK", 39}},
    {"Courier New (TrueType)", {"cour.ttf", "V9WV06JT", 41}},
    {"Courier10 BT", {"Coure.pfb", "YCW9X9U6", 167}},
    {"Courier10 BT (TrueType)", {"Coure.ttf", "LHGQOS13", 44}},
    {"Dutch801 Rm BT", {"Dutch.pfb", "R8CRA65S", 171}},
    {"Dutch801 Rm BT (TrueType)", {"Dutch.ttf", "QE69OSYG", 49}},
    {"Estrangelo Edessa (TrueType)", {"estre.ttf", "D6CLNPKT", 53}},
    {"Franklin Gothic Medium (TrueType)", {"framd.ttf", "0VVZ7VKQ", 54}},
    {"Garamond (TrueType)", {"GARA.TTF", "9JX34PQO", 130}},
    {"Gautami (TrueType)", {"gautami.ttf", "IP6MFRQA", 56}},
    {"Georgia (TrueType)", {"georgia.ttf", "EZM0QXIP", 57}},
    {"GOTH", {"GOTH.font", "KZZQXX1J", 0}},
    {"Haettenschweiler (TrueType)", {"HATTEN.TTF", "H8NX0UTY", 137}},
    {"Impact (TrueType)", {"impact.ttf", "TWRKFDMT", 61}},
    {"Ipa-samd Uclphon1 SILDoulosL (TrueType)", {"IP769292.TTF", "DOVLOTD1", 138}},
    {"Kartika (TrueType)", {"kartika.ttf", "ZZAD1ZL2", 62}},
    {"KOHG", {"KOHG.font", "5QXDGCQJ", 4}},
    {"Latha (TrueType)", {"latha.ttf", "LYA7EQ03", 63}},
    {"LINE", {"LINE.font", "LSXTZQ76", 6}},
    {"Lucida Console (TrueType)", {"lucon.ttf", "1C8KPQBQ", 68}},
    {"Lucida Sans (TrueType)", {"lsansd.ttf", "0YV6BYIU", 65}},
    {"Lucida Sans Unicode (TrueType)", {"l_10646.ttf", "U8G23NM4", 69}},
    {"Mangal (TrueType)", {"mangal.ttf", "TEACH9N0", 70}},
    {"Marlett (TrueType)", {"marlett.ttf", "6YQSPS3F", 71}},
    {"Microsoft Sans Serif (TrueType)", {"micross.ttf", "9PRHTHK0", 73}},
    {"Monospac821 BT", {"Monos.pfb", "1AA197QQ", 176}},
    {"Monospac821 BT (TrueType)", {"Monos.ttf", "O3PU5HVN", 74}},
    {"Monotype Corsiva (TrueType)", {"MTCORSVA.TTF", "4ROS3HKF", 139}},
    {"MS Outlook (TrueType)", {"OUTLOOK.TTF", "7R7ZSS8B", 140}},
    {"MV Boli (TrueType)", {"mvboli.ttf", "XGKN2DW5", 78}},
    {"Palatino Linotype (TrueType)", {"pala.ttf", "G0WPAUMD", 79}},
    {"Raavi (TrueType)", {"raavi.ttf", "CAK3DZDS", 83}},
    {"ROM1", {"ROM1.font", "2NRVNZ8U", 8}},
    {"ROM2", {"ROM2.font", "Z8KYQJST", 10}},
    {"ROM3", {"ROM3.font", "2F8RTUHU", 12}},
    {"Shruti (TrueType)", {"shruti.ttf", "VCNQMWSC", 84}},
    {"SICH", {"SICH.font", "H42BLT6P", 14}},
    {"SSS3", {"SSS3.font", "SXJJ5HAB", 20}},
    {"SSS4", {"SSS4.font", "7XCHAPTV", 22}},
    {"Swis721 BdOul BT", {"SwiOuB.pfb", "NPN81P46", 180}},
    {"Swis721 BdOul BT (TrueType)", {"SwiOuB.ttf", "KBGB48OD", 86}},
    {"Swis721 BT", {"Swiss.pfb", "67B226G6", 181}},
    {"Swis721 BT (TrueType)", {"Swiss.ttf", "SIHUFBOZ", 87}},
    {"Swis721 LtCn BT", {"SwissCL.pfb", "CM0SOD87", 184}},
    {"Swis721 LtCn BT (TrueType)", {"SwissCL.ttf", "HWV7GZYD", 90}},
    {"Sylfaen (TrueType)", {"sylfaen.ttf", "KNOXKOGX", 93}},
    {"SYM4", {"SYM4.font", "P0PFRWTA", 30}},
    {"Symbol (TrueType)", {"symbol.ttf", "9S1H8DJR", 96}},
    {"SymbolMono BT", {"SymbM.pfb", "VXEYZWYO", 188}},
    {"SymbolMono BT (TrueType)", {"SymbM.ttf", "50A5W4C2", 95}},
    {"SymbolProp BT", {"SymbP.pfb", "OSNF5L2A", 189}},
    {"SymbolProp BT (TrueType)", {"SymbP.ttf", "US05CKM3", 97}},
    {"Tahoma (TrueType)", {"tahoma.ttf", "DOIAZVZZ", 98}},
    {"Times New Roman (TrueType)", {"times.ttf", "F0ZLOSGG", 100}},
    {"Traveller Standard (TrueType)", {"Std.ttf", "HW5ZRR0S", 85}},
    {"TRCH", {"TRCH.font", "DUWZUXDR", 32}},
    {"Trebuchet MS (TrueType)", {"trebuc.ttf", "D1PHGREN", 104}},
    {"Tunga (TrueType)", {"tunga.ttf", "9VIKJAYU", 108}},
    {"TWAbookcase (TrueType)", {"TWAbookcase.TTF", "IYFZGRB0", 141}},
    {"UniversalMath1 BT", {"Mathe.pfb", "LCATJT0T", 175}},
    {"UniversalMath1 BT (TrueType)", {"Mathe.ttf", "YCKCRRMG", 72}},
    {"Verdana (TrueType)", {"verdana.ttf", "H4PE07DW", 109}},
    {"Vrinda (TrueType)", {"vrinda.ttf", "7UA2AT8I", 113}},
    {"Webdings (TrueType)", {"webdings.ttf", "D006WLC7", 114}},
    {"Wingdings (TrueType)", {"wingding.ttf", "AJ52SCIY", 115}},
    {"Wingdings 2 (TrueType)", {"WINGDNG2.TTF", "9SNRLYXA", 142}},
    {"Wingdings 3 (TrueType)", {"WINGDNG3.TTF", "A9NDZQ3M", 143}},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(std::size(kFontTable) == 76);

// The same record as the "Monospac821 BT" row, used for a display name the table doesn't hold. An
// unknown font is therefore still written, with this file, V4 name and number.
constexpr AnnotationFontRecord kDefaultFont = {"Monos.pfb", "1AA197QQ", 176};

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The casts to unsigned char are needed because std::tolower is undefined for negative
// values other than EOF, which a plain char above 127 can be.
bool SameWithoutCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The 56-byte style templates of the V4 font descriptor.
constexpr const char* kPlainTemplate =
    "00000000000000009A9999999999C93F20202020202001010000000000000C400220202020202020000000000000F03F0000000000000840";
constexpr const char* kSymbolTemplate =
    "00000000000000009A9999999999C93F20202020202001020000000000000C40000000000000F03F0000000000000840000000000000F03F";
struct StyleRow {
  const char* displayName;
  const char* style;
};
// Exceptions to the plain template, matched on the whole display name apart from case. "CATIA
// Symbols" takes the symbol template, while "CATIA Symbols (TrueType)" has no row and stays plain.
constexpr StyleRow kStyles[] = {
    {"Monotype Corsiva (TrueType)",
     "65732D3852C1D0BF9A9999999999C93F20202020202001010000000000000C400220202020202020000000000000F03F0000000000000840"},
    {"MV Boli (TrueType)",
     "399D52A246DFD1BF9A9999999999C93F20202020202001010000000000000C400220202020202020000000000000F03F0000000000000840"},
    {"CATIA Symbols", kSymbolTemplate},
    {"Dutch801 Rm BT", kSymbolTemplate},
    {"Marlett (TrueType)", kSymbolTemplate},
    {"Swis721 BdOul BT", kSymbolTemplate},
    {"Swis721 BT", kSymbolTemplate},
    {"Swis721 LtCn BT", kSymbolTemplate},
    {"SymbolProp BT", kSymbolTemplate},
    {"Traveller Standard (TrueType)", kSymbolTemplate},
    {"UniversalMath1 BT", kSymbolTemplate},
};

// The 46 fixed entries of the mapping table: font files and V4 font names by position.
constexpr const char* kSss1 = "SSS1.font";
constexpr const char* kSym1 = "SYM1.font";
constexpr const char* kSss2 = "SSS2.font";
// Index i here and index i in kFixedV4 describe the same mapping entry. Entry 32, for example,
// pairs "SYM3.font" with kFixedV4[32] = 11, which is "DSES    ". Moving an entry in one array
// means moving it in the other and in the fixed number strings below.
constexpr const char* kFixedFiles[46] = {
    kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSym1,       "SYM2.font", "KANJ.font", kSss1,
    kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1,       kSss1,       kSss1,       kSss1,
    kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSym1, kSym1, "SYM3.font", kSss2,       kSss2,       kSss1,
    kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss1, kSss2,       kSss2};
// The trailing spaces are part of each name and bring it to eight characters. kFixedV4 refers to
// these names by index, so inserting one in the middle would shift the later entries.
constexpr const char* kStandardV4Names[17] = {"DSUS    ", "DSDT    ", "DSFC    ", "DSHB    ", "DSIT    ", "DSJP    ",
                                              "DSSD    ", "DSUK    ", "DSFT    ", "DSIS    ", "KANK    ", "DSES    ",
                                              "ISO1    ", "I850    ", "S932    ", "ISO2    ", "ISO5    "};
// Positions in kStandardV4Names of the 46 fixed V4 names.
constexpr int kFixedV4[46] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0,  1,  2,  3,  4, 5, 6, 7, 0, 1, 2, 3,
                              4, 5, 6, 7, 0, 0, 0, 8, 8, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7, 15, 16};
// The distinct names of kFixedFiles, in the order they first appear there. A file added to that
// array must be added here as well, because the fixed entries look up registry ids without
// registering anything themselves.
constexpr const char* kFixedFileRegistrations[] = {kSss1, kSym1, "SYM2.font", "KANJ.font", "SYM3.font", kSss2};

// This string and the next begin with a leading 81 ahead of their fixed entries, as the strings
// built in AppendDrwMappingTable do. The numbers of the document's own fonts are appended directly
// behind them.
constexpr const char* kFixedDescriptorNumbers =
    "8182838485868788898A8B8C8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1";
constexpr const char* kFixedFontNumbers =
    "819191919191919191999B839191919191919191919191919191919191919199999D93939191919191919191919393";
constexpr const char* kDrwMappingTableClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000946000000000C000000000000000000000400000000";
// The reference number of the first registered font; the font at list index i has 49 + i. It is a
// numbering base and not a count, so it is not derived from the 46 fixed entries.
constexpr int kFirstFontReference = 49;
constexpr int kFixedEntryCount = 46;

// "CreationDate" of the catalog manager and the mapping table below index 7.
const char* CreationStamp(int r) { return r == 1 || r == 2 ? "8481" : "81"; }

}  // namespace

namespace catv5::annotations {

// RegisterFont calls this on an empty table, so a document that registers no font never pays for
// the fill.
void FillAnnotationFontTable(AnnotationFontTable& table) {
  for (const FontRow& row : kFontTable) table.emplace(row.displayName, row.record);
}

// A miss is not reported: the caller gets kDefaultFont and can't tell it from a real match. An
// unfilled table would thus turn each font into the default one.
AnnotationFontRecord LookUpAnnotationFont(const AnnotationFontTable& table, const std::string& displayName) {
  const auto it = table.find(displayName);
  return it != table.end() ? it->second : kDefaultFont;
}

// The record is 80 bytes: the eight-character V4 name, eight spaces, the name again and a 56-byte
// style, so 8 + 8 + 8 + 56. The style is chosen by the requested display name, not by the font
// found, so a name unknown to both tables gets the default font's V4 name with the plain style.
std::string V4FontDescriptor(const AnnotationFontTable& table, const std::string& displayName) {
  const AnnotationFontRecord font = LookUpAnnotationFont(table, displayName);
  const char* style = kPlainTemplate;
  for (const StyleRow& row : kStyles) {
    if (SameWithoutCase(displayName, row.displayName)) style = row.style;
  }
  return TextHex(font.v4FontName) + "2020202020202020" + TextHex(font.v4FontName) + style;
}

}  // namespace catv5::annotations

namespace catv5::annotations {

// Returns the reference number of the font, adding it on first use. With two fonts A and B in the
// list, asking for A in another case returns 49 + 0 = 49, and a new font C is appended and returns
// 49 + 3 - 1 = 51.
int RegisterFont(AnnotationFontTable& table, std::vector<AnnotationFontUse>& fonts,
                 std::vector<std::string>& descriptors, const K7RTextProperties& properties) {
  if (table.empty()) FillAnnotationFontTable(table);
  // A null font name counts as the default annotation font, so it shares one entry with texts that
  // name that font outright.
  const std::string name = properties.fontName != nullptr ? properties.fontName : kDefaultAnnotationFont;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // Only the name decides a match. Bold and italic are kept from the first use, and a later text
    // with the same font but other flags gets the existing number and leaves the entry unchanged.
    if (SameWithoutCase(fonts[i].fontName, name)) return kFirstFontReference + static_cast<int>(i);
  }
  // The font and its descriptor are pushed together so that both lists keep the same indices; an
  // early return between the two would shift the descriptors that follow.
  fonts.push_back({name, properties.bold, properties.italic});
  descriptors.push_back(V4FontDescriptor(table, name));
  return kFirstFontReference + static_cast<int>(fonts.size()) - 1;
}

}  // namespace catv5::annotations

int CCatV5Part::RegisterAnnotationFont(const K7RTextProperties& properties) {
  // The container directory, written before the save steps, carries the V4 font
  // descriptors as the 80-byte records of its annotation-standard record.
  return RegisterFont(m_annotationFontTable, m_annotationFonts, m_viewDirectoryRecords, properties);
}

int CCatV5Product::RegisterAnnotationFont(const K7RTextProperties& properties) {
  // Without a context there is nowhere to record the font, so the first reference number is
  // returned and nothing is stored.
  if (m_annotationContext == nullptr) return kFirstFontReference;
  ProductAnnotationContext& c = *m_annotationContext;
  return RegisterFont(c.fontTable, c.fonts, c.v4FontDescriptors, properties);
}

namespace {

// A product's drawing resources need its annotation context.
constexpr int kNoAnnotationContext = -5604;

// The drawing catalog manager of a document's drawing-resource list; its
// names go to the document's drawing-string registry.
void AppendDrawingCatalogManager(CCatiaV5File& document, SpecObjectList& list, int r) {
  if (r == 5 || r == 6) {
    document.AddDrawingString("NOTHING-CNEXTINFOS");
    document.AddDrawingString(r == 5 ? "V5R15SP0HF0 built on 03-25-2005.22.00"
                                     : "V5R16SP0HF0 built on 09-23-2005.19.30");
  }
  if (r >= 9) document.AddDrawingString("CATCatalogManager");
  document.AddDrawingString("catalogManager");
  document.AddDrawingString("catalogLinks");
  if (r >= 7) document.AddDrawingString("");
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.TypeName = "catalogManager";
  h.LinkField = "FE";
  h.LinkByte = 0xF6;
  h.LinkText = "AD82FA52000005504435E9A90000094E";
  h.HeaderFlags = 20;
  h.DescriptorMode = 0x81;
  if (r >= 9) {
    h.TypeFlagsA = 1;
    h.TypeFlagsB = 4;
    h.SecondTypeName = "CATCatalogManager";
  }
  h.Attributes.push_back(Attribute("catalogLinks", "E067E8E018", r <= 6 ? "828182E8016FFE" : "828182E8016F81FE"));
  SpecObjectData& d = object.D();
  static constexpr ByRelease<std::uint32_t> kDataCode[] = {{6, 222}, {7, 4}, {18, 1}};
  d.ClassSlot = ForIndex(kDataCode, r);
  if (r <= 6) d.Path = "04FEFE";
  d.Attributes.push_back(Attribute("CATCatalogManager", "FEFEFE", ""));
  if (r <= 6) {
    // Up to index 6 the object also carries three properties, identified here by name. The mapping
    // table writes the same three values in the same order but identifies them by number.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"CreationDate", CreationStamp(r)},
                                      {"Identifier", OwnerStamp(r)},
                                      {"OwnerName", OwnerStamp(r)}}) {
      SpecPropertyRecord property;
      property.Name = name;
      property.Value = value;
      object.entry->Properties.push_back(std::move(property));
    }
  }
  // The object is moved into the list, so object and the references h and d must not be used after
  // this call.
  Append(list, std::move(object));
}

// What a document's font mapping table is built from: its font table and font
// list, and the index that ends its class descriptor.
struct MappingTableFonts {
  // Both containers are borrowed, not copied. The struct is built in the call to
  // AppendDrwMappingTable and must not outlive the document's table and list.
  const AnnotationFontTable& table;
  const std::vector<AnnotationFontUse>& uses;
  int classIndex;
};

// The font mapping table ("DrwMappingTable") of a document's drawing-resource
// list, after its catalog manager; descriptors receives one V4 font descriptor
// per font of the list.
void AppendDrwMappingTable(CCatiaV5File& document, SpecObjectList& list, int r, const MappingTableFonts& in,
                           std::vector<std::string>& descriptors) {
  // The five attributes below are parallel columns of 46 fixed entries followed by n font entries.
  // A change in the number or order of entries in one of them has to be made in all five.
  const int n = static_cast<int>(in.uses.size());
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.TypeName = "DrwMappingTable";
  h.LinkByte = 0;
  h.HeaderFlags = 0x55;
  h.ExtraHex = "80FFFFFFFF";
  h.TypeDescriptor = std::string(kDrwMappingTableClassBlock) + document.EncodeIntHex(in.classIndex);
  if (r >= 9) {
    h.TypeFlagsA = 0;
    h.TypeFlagsB = 12;
    h.SecondTypeName = "DrwMappingTable";
  }

  // A name entry: a reference to its drawing-string id, or below index 7 the
  // literal (length + 1, the characters) for a name met the first time.
  const auto literal = [&document](const std::string& name) {
    // For "Monos.pfb", nine characters long, the length byte is 9 + 1 = 10, written 0A, and the
    // characters follow. Registering the name here is what makes its next occurrence a reference.
    std::string hex;
    AppendHexByte(static_cast<std::uint8_t>(name.size() + 1), hex);
    document.AddDrawingString(name.c_str());
    return hex + TextHex(name);
  };
  const auto reference = [&document](const std::string& name) {
    // An id below 1 means the name is not registered yet. It is added first and looked up again,
    // so the encoded id is that of a registered string.
    if (document.FindDrawingString(name.c_str()) < 1) document.AddDrawingString(name.c_str());
    return document.EncodeLengthHex(document.FindDrawingString(name.c_str()));
  };
  const auto fontEntry = [&](const std::string& name) {
    // Below index 7 the registry decides the form. If two unknown fonts both fall back to
    // "Monos.pfb" and that name is still unregistered, the first writes the literal and the second
    // a reference.
    if (r >= 7 || document.FindDrawingString(name.c_str()) >= 1) return reference(name);
    return literal(name);
  };

  document.AddDrawingString("DrwMappingTable");
  document.AddDrawingString("DrwDiscFontName");
  // The fixed files are registered ahead of the document's fonts, so that fixedEntries can find
  // their ids and a font using one of these files becomes a reference instead of a literal.
  for (const char* file : kFixedFileRegistrations) document.AddDrawingString(file);
  std::vector<AnnotationFontRecord> fonts;
  fonts.reserve(in.uses.size());
  // Resolved once in list order, so fonts[k] belongs to reference number 49 + k in the columns
  // below.
  for (const AnnotationFontUse& use : in.uses) fonts.push_back(LookUpAnnotationFont(in.table, use.fontName));
  std::string fileEntries;
  // Built here and not where the attribute is pushed, because fontEntry may register names. Moving
  // it would change the order of registrations and could change which names are written as
  // literals.
  for (const AnnotationFontRecord& font : fonts) fileEntries += fontEntry(font.fontFile);
  for (const char* name : {"DrwNumDescrV4", "DrwIndexOfFont", "DrwFontAttr", "DrwV4FontName"}) {
    document.AddDrawingString(name);
  }
  // These come before the V4 names of the document's fonts for the same reason as the fixed files
  // above.
  for (const char* name : kStandardV4Names) document.AddDrawingString(name);
  std::string v4Entries;
  for (const AnnotationFontRecord& font : fonts) v4Entries += fontEntry(font.v4FontName);

  // The fixed entries: below index 7 a name's first occurrence in the list
  // is a literal; every other one a reference to its registry id.
  const auto fixedEntries = [&](const auto& nameAt) {
    std::string hex = "81";
    // The fixed names are already registered by now, so the registry can't tell a first
    // occurrence; this list, fresh on each call, does. Up to index 6, file entry 0 is the literal
    // "SSS1.font" and entry 1 a reference to it; among the V4 names, entry 11 refers back to "DSUS
    // " from entry 0.
    std::vector<std::string> seen;
    for (int i = 0; i < kFixedEntryCount; ++i) {
      const std::string name = nameAt(i);
      const bool first = std::find(seen.begin(), seen.end(), name) == seen.end();
      if (first) seen.push_back(name);
      if (r <= 6 && first) {
        AppendHexByte(static_cast<std::uint8_t>(name.size() + 1), hex);
        hex += TextHex(name);
      } else {
        hex += document.EncodeLengthHex(document.FindDrawingString(name.c_str()));
      }
    }
    return hex;
  };
  // Covers fixed and document fonts but not the leading 81: with two fonts it encodes 48.
  const std::string count = document.EncodeIntHex(kFixedEntryCount + n);
  std::string numbers, fontNumbers, attributes;
  for (int k = 0; k < n; ++k) {
    // Rebuilds the numbers RegisterFont returned, 49 for k = 0 and 50 for k = 1. Both places must
    // use the same base and order, or texts would refer to another font's entry.
    numbers += document.EncodeIntHex(kFirstFontReference + k);
    fontNumbers += document.EncodeIntHex(fonts[static_cast<std::size_t>(k)].fontNumber);
    attributes += "81";
  }
  h.Attributes.push_back(Attribute("DrwDiscFontName", "E067E8E012",
                                   count + fixedEntries([](int i) { return std::string(kFixedFiles[i]); }) +
                                       fileEntries + "FE"));
  h.Attributes.push_back(Attribute("DrwNumDescrV4", "E067E8E01C", count + kFixedDescriptorNumbers + numbers + "FE"));
  h.Attributes.push_back(Attribute("DrwIndexOfFont", "E067E8E01C", count + kFixedFontNumbers + fontNumbers + "FE"));
  std::string fixedAttributes;
  // The bound is inclusive on purpose: it gives 47 bytes, the leading 81 and one for each of the
  // 46 fixed entries. The n bytes for the document's fonts follow from attributes.
  for (int i = 0; i <= kFixedEntryCount; ++i) fixedAttributes += "81";
  h.Attributes.push_back(Attribute("DrwFontAttr", "E067E8E01C", count + fixedAttributes + attributes + "FE"));
  h.Attributes.push_back(Attribute(
      "DrwV4FontName", "E067E8E012",
      count + fixedEntries([](int i) { return std::string(kStandardV4Names[kFixedV4[i]]); }) + v4Entries + "FEFE"));

  SpecObjectData& d = object.D();
  if (r <= 6) {
    d.ClassSlot = 16;
    d.Path = "FEFE";
  } else if (r == 7) {
    d.ClassSlot = 16;
    d.Path = "FE";
  } else {
    d.ClassSlot = 2;
    d.Path = "82";
  }
  if (r <= 6) {
    // Indexed by id - 1, so the order is that of the catalog manager's properties: creation stamp,
    // then the owner stamp twice.
    const char* values[] = {CreationStamp(r), OwnerStamp(r), OwnerStamp(r)};
    for (std::uint32_t id = 1; id <= 3; ++id) {
      SpecPropertyRecord property;
      property.NameId = id;
      property.Value = values[id - 1];
      object.entry->Properties.push_back(std::move(property));
    }
  }
  Append(list, std::move(object));

  // Rebuilt from the whole font list rather than appended to, since a product passes the very list
  // RegisterFont has been filling. Without the clear each of its descriptors would appear twice.
  descriptors.clear();
  descriptors.reserve(in.uses.size());
  for (const AnnotationFontUse& use : in.uses) descriptors.push_back(V4FontDescriptor(in.table, use.fontName));
}

}  // namespace

int CCatV5Part::AddDrawingResources() {
  // The catalog manager goes first, which fixes both the order of the two objects in the list and
  // the order in which their strings are registered. The mapping table depends on the latter when
  // it chooses between literal and reference.
  AddDrawingCatalogManager();
  AddDrwMappingTable();
  return 0;
}

int CCatV5Part::AddDrawingCatalogManager() {
  AppendDrawingCatalogManager(*this, m_annotationSpecObjects2, m_releaseIndex);
  return 0;
}

int CCatV5Part::AddDrwMappingTable() {
  // The part's descriptors go to a list of their own here. m_viewDirectoryRecords, filled during
  // registration, is not touched, so building the table adds no second set of records to the
  // directory.
  AppendDrwMappingTable(*this, m_annotationSpecObjects2, m_releaseIndex,
                        {m_annotationFontTable, m_annotationFonts, AnnotationLinkIndex() - 1}, m_v4FontDescriptors);
  return 0;
}

// A product holds annotations from release index 9 only, so its drawing
// resources always take their release 9 and later forms.
int CCatV5Product::AddDrawingResources() {
  if (m_annotationContext == nullptr) return kNoAnnotationContext;
  // Both steps must run before the copies below, because the mapping table step clears and refills
  // the context's descriptor list.
  if (AddDrawingCatalogManager() < 0 || AddDrwMappingTable() < 0) return kNoAnnotationContext;
  // The compound directory, written after the spec build, carries the V4 font
  // descriptors as its view records and the context's texts as its further records.
  m_viewDirectoryRecords = m_annotationContext->v4FontDescriptors;
  // This and the assignment above replace the whole record list, so records put there earlier
  // would be lost.
  m_furtherDirectoryRecords = m_annotationContext->texts;
  return 0;
}

int CCatV5Product::AddDrawingCatalogManager() {
  // Checked again although AddDrawingResources has already done so, because this member and the
  // next dereference the context themselves and can be called on their own.
  if (m_annotationContext == nullptr) return kNoAnnotationContext;
  AppendDrawingCatalogManager(*this, m_annotationContext->drawingObjects, m_productReleaseIndex);
  return 0;
}

int CCatV5Product::AddDrwMappingTable() {
  if (m_annotationContext == nullptr) return kNoAnnotationContext;
  ProductAnnotationContext& c = *m_annotationContext;
  // Reads the context's font list and rewrites its descriptor list. These are separate vectors, so
  // clearing the second does not disturb the fonts being read.
  AppendDrwMappingTable(*this, c.drawingObjects, m_productReleaseIndex,
                        {c.fontTable, c.fonts, GetDrawingTypeIndex(3)}, c.v4FontDescriptors);
  return 0;
}
