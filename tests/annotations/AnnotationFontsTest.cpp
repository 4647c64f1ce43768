// Annotation fonts: the font table lookup, the font list and its reference
// numbers, the V4 font descriptors, the drawing catalog manager and the font
// mapping table of the second annotation list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "tests/part/features/SetupFixture.h"
#include "tests/annotations/AnnotationTestHex.h"

namespace {

using catv5::annotations::AnnotationFontTable;

using test::Hex;
// A literal name entry: its length + 1, the characters.
std::string Literal(const std::string& name) {
  // The length byte counts one more than the characters: "SSS1.font" has 9, so it starts with 0A
  // and takes 2 + 18 = 20 hex digits in all. The two digits hold for names of up to 254
  // characters; a longer one would index past the sixteen digits.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const unsigned n = static_cast<unsigned>(name.size() + 1);
  return std::string{kDigits[n >> 4], kDigits[n & 0xF]} + Hex(name);
}
// Writes out runs of equal list entries, mostly repeated references; a count of zero gives an
// empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The name is allocated with malloc because the annotation classes free host texts that way. Call
// it on fresh properties: a pointer already in fontName is overwritten, not released.
void Font(K7RTextProperties& properties, const char* name) {
  properties.fontName = static_cast<char*>(std::malloc(std::strlen(name) + 1));
  std::strcpy(properties.fontName, name);
}

// The lookup compares the whole name with its case. A name that is not in the table gets the
// default font, never an empty result.
TEST(AnnotationFontTableTest, ExactLookupAndDefaultFont) {
  AnnotationFontTable table;
  catv5::annotations::FillAnnotationFontTable(table);
  EXPECT_EQ(table.size(), 76u);
  struct Case {
    const char* name;
    const char* file;
    const char* v4;
    int number;
  };
  // The key with two closing parentheses is the one the table holds, so "Century Gothic
  // (TrueType)" with one falls to the default, as do "arial (truetype)" and the empty name. "GOTH"
  // is found although its number is 0, so a number of 0 does not mean a miss.
  const Case cases[] = {{"Arial (TrueType)", "arial.ttf", "A9NDZQ3M", 34},
                        {"Wingdings 3 (TrueType)", "WINGDNG3.TTF", "A9NDZQ3M", 143},
                        {"Monotype Corsiva (TrueType)", "MTCORSVA.TTF", "4ROS3HKF", 139},
                        {"Century Gothic (TrueType))", "GOTHIC.TTF", "6DIPDQV4", 133},
                        {"GOTH", "GOTH.font", "KZZQXX1J", 0},
                        {"Century Gothic (TrueType)", "Monos.pfb", "1AA197QQ", 176},
                        {"arial (truetype)", "Monos.pfb", "1AA197QQ", 176},
                        {"", "Monos.pfb", "1AA197QQ", 176}};
  for (const Case& c : cases) {
    const auto font = catv5::annotations::LookUpAnnotationFont(table, c.name);
    EXPECT_STREQ(font.fontFile, c.file) << c.name;
    EXPECT_STREQ(font.v4FontName, c.v4) << c.name;
    EXPECT_EQ(font.fontNumber, c.number) << c.name;
  }
}

// A descriptor is 80 bytes, written as 160 hex digits: the V4 name (16), eight spaces (16), the V4
// name again (16) and a template of 112 digits chosen by the font name.
TEST(AnnotationFontTableTest, V4FontDescriptorsAndTheirTemplates) {
  AnnotationFontTable table;
  catv5::annotations::FillAnnotationFontTable(table);
  // This template differs from the plain one in its first 16 digits only; the rest is the same
  // text.
  const std::string slanted15 =
      "65732D3852C1D0BF9A9999999999C93F20202020202001010000000000000C400220202020202020000000000000F03F0000000000000840";
  const std::string symbol =
      "00000000000000009A9999999999C93F20202020202001020000000000000C40000000000000F03F0000000000000840000000000000F03F";
  const std::string plain =
      "00000000000000009A9999999999C93F20202020202001010000000000000C400220202020202020000000000000F03F0000000000000840";
  // The name and the template are chosen by different rules. The lower-case Corsiva misses the
  // exact table lookup and takes the default "1AA197QQ", yet it still gets the Corsiva template,
  // because that choice ignores case.
  const std::pair<const char*, std::string> cases[] = {
      {"Monotype Corsiva (TrueType)", Hex("4ROS3HKF") + "2020202020202020" + Hex("4ROS3HKF") + slanted15},
      {"monotype corsiva (truetype)", Hex("1AA197QQ") + "2020202020202020" + Hex("1AA197QQ") + slanted15},
      {"Swis721 BT", Hex("67B226G6") + "2020202020202020" + Hex("67B226G6") + symbol},
      {"Arial (TrueType)", Hex("A9NDZQ3M") + "2020202020202020" + Hex("A9NDZQ3M") + plain}};
  for (const auto& [name, descriptor] : cases) {
    EXPECT_EQ(catv5::annotations::V4FontDescriptor(table, name), descriptor) << name;
    EXPECT_EQ(descriptor.size(), 160u);
  }
}

// Gives each test a part that has been through the annotation set-up, so that fonts can be
// registered and AddDrawingResources can fill the second annotation list.
class AnnotationFonts : public setup_test::SetupTest {
 protected:
  // The order matters to the tests: the link indexes are reset to -1 and the document ids are made
  // before the annotation set-up runs, and fonts are registered only on the part this returns.
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = SetUpPart(release, 0);
    part->m_linkIndexByKind.fill(-1);
    part->GenerateDocumentIds();
    part->RunAnnotationSetup();
    return part;
  }
  static std::string Value(const SpecObjectEntry& e, const char* name) {
    for (const SpecAttributeRecord& a : e.Header->Attributes) {
      if (a.Name && *a.Name == name) return a.Value;
    }
    return "<none>";
  }
};

// Registration returns a font's reference number, and a name that differs only in case returns the
// number already given. The fixed entries end at 48, so the first registered font is 49.
TEST_F(AnnotationFonts, FontListCompareWithoutCase) {
  auto part = Part(10);
  K7RTextProperties arial, capitals, none, lower;
  Font(arial, "Arial (TrueType)");
  arial.bold = 1;
  Font(capitals, "ARIAL (TRUETYPE)");
  Font(lower, "times new roman (truetype)");
  EXPECT_EQ(part->RegisterAnnotationFont(arial), 49);
  EXPECT_EQ(part->m_annotationFontTable.size(), 76u);
  // "ARIAL (TRUETYPE)" matches the listed Arial, so no entry is added, and the first spelling and
  // its bold flag stay as they were.
  EXPECT_EQ(part->RegisterAnnotationFont(capitals), 49);
  // Properties without a font name are not refused: they are listed under "Monospac821 BT" and use
  // up a number of their own.
  EXPECT_EQ(part->RegisterAnnotationFont(none), 50);
  EXPECT_EQ(part->RegisterAnnotationFont(lower), 51);
  ASSERT_EQ(part->m_annotationFonts.size(), 3u);
  EXPECT_EQ(part->m_annotationFonts[0].fontName, "Arial (TrueType)");
  EXPECT_EQ(part->m_annotationFonts[0].bold, 1);
  EXPECT_EQ(part->m_annotationFonts[1].fontName, "Monospac821 BT");
  EXPECT_EQ(part->m_annotationFonts[2].fontName, "times new roman (truetype)");
  // One directory record per listed font, in list order: the name not in the
  // table takes the default V4 name "1AA197QQ".
  ASSERT_EQ(part->m_viewDirectoryRecords.size(), 3u);
  EXPECT_EQ(part->m_viewDirectoryRecords[0].substr(0, 48), Hex("A9NDZQ3M") + "2020202020202020" + Hex("A9NDZQ3M"));
  EXPECT_EQ(part->m_viewDirectoryRecords[1].substr(0, 16), Hex("1AA197QQ"));
  EXPECT_EQ(part->m_viewDirectoryRecords[2].substr(0, 16), Hex("1AA197QQ"));
  // Building the drawing resources derives the descriptors from the font list again; they must
  // equal the records that registration had already stored, in the same order.
  ASSERT_EQ(part->AddDrawingResources(), 0);
  EXPECT_EQ(part->m_viewDirectoryRecords, part->m_v4FontDescriptors);
}

// No font used: five lists of the 46 fixed entries, counted "AF"; below index
// 7 each name's first occurrence is a literal, later ones references.
TEST_F(AnnotationFonts, MappingTableWithoutFontsAtIndexZero) {
  auto part = Part(0);
  ASSERT_EQ(part->AddDrawingResources(), 0);
  ASSERT_EQ(part->m_annotationSpecObjects2.size(), 2u);
  const SpecObjectEntry& manager = *part->m_annotationSpecObjects2[0];
  EXPECT_EQ(*manager.Header->TypeName, "catalogManager");
  EXPECT_EQ(Value(manager, "catalogLinks"), "828182E8016FFE");
  EXPECT_EQ(manager.Data->ClassSlot, 222u);
  EXPECT_EQ(manager.Data->Path, "04FEFE");
  EXPECT_EQ(manager.Properties.size(), 3u);
  // String ids start at 52, so this is the first string in the table.
  EXPECT_EQ(part->FindDrawingString("catalogManager"), 52);

  const SpecObjectEntry& table = *part->m_annotationSpecObjects2[1];
  EXPECT_EQ(*table.Header->TypeName, "DrwMappingTable");
  EXPECT_EQ(table.Header->HeaderFlags, 0x55);
  EXPECT_EQ(table.Header->ExtraHex, "80FFFFFFFF");
  EXPECT_EQ(table.Header->TypeDescriptor,
            "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000946000000000C000000000000000000000400000000"
            "8F");
  // A reference is the string's id in hex. "SSS1.font" is id 56, so it repeats as 38; SYM1 is 39
  // and SSS2, the sixth file name, is 3D. The entries add up to 1 + 7 + 3 + 19 + 2 + 2 + 1 + 9 + 2
  // = 46.
  const std::string files = "AF81" + Literal("SSS1.font") + Repeat("38", 7) + Literal("SYM1.font") +
                            Literal("SYM2.font") + Literal("KANJ.font") + Repeat("38", 19) + "3939" +
                            Literal("SYM3.font") + Literal("SSS2.font") + "3D" + Repeat("38", 9) + "3D3DFE";
  EXPECT_EQ(Value(table, "DrwDiscFontName"), files);
  std::string names = "AF81";
  for (const char* n : {"DSUS", "DSDT", "DSFC", "DSHB", "DSIT", "DSJP", "DSSD", "DSUK", "DSFT", "DSIS", "KANK"}) {
    // Four spaces pad each name to eight characters. The padding is part of the string, so a
    // search for the name needs it too.
    names += Literal(std::string(n) + "    ");
  }
  // "DSUS    " has id 66, hex 42, and the names after it follow in order, so 42 to 49 repeat the
  // first eight names and 4A is "DSFT    ".
  names += "4243444546474849" "4243444546474849" "424242" "4A4A";
  for (const char* n : {"DSES", "ISO1", "I850", "S932"}) names += Literal(std::string(n) + "    ");
  names += "4243444546474849" + Literal("ISO2    ") + Literal("ISO5    ") + "FEFE";
  EXPECT_EQ(Value(table, "DrwV4FontName"), names);
  EXPECT_EQ(Value(table, "DrwNumDescrV4"),
            "AF8182838485868788898A8B8C8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1FE");
  EXPECT_EQ(Value(table, "DrwIndexOfFont"),
            "AF819191919191919191999B839191919191919191919191919191919191919199999D93939191919191919191919393FE");
  // One leading 81 and one for each of the 46 entries make 47.
  EXPECT_EQ(Value(table, "DrwFontAttr"), "AF" + Repeat("81", 47) + "FE");
  EXPECT_EQ(table.Data->ClassSlot, 16u);
  EXPECT_EQ(table.Data->Path, "FEFE");
  ASSERT_EQ(table.Properties.size(), 3u);
  EXPECT_EQ(table.Properties[0].NameId, 1u);
  EXPECT_EQ(table.Properties[2].NameId, 3u);
  // The fixed entries yield no descriptors; only registered fonts do.
  EXPECT_TRUE(part->m_v4FontDescriptors.empty());
}

// At index 5 two header strings come first, and a registered font file moves
// the V4 names: the references follow the registry, not fixed bytes.
TEST_F(AnnotationFonts, ReferencesFollowTheRegistry) {
  auto part = Part(5);
  K7RTextProperties arial, wingdings;
  Font(arial, "Arial (TrueType)");
  Font(wingdings, "Wingdings 3 (TrueType)");
  part->RegisterAnnotationFont(arial);
  part->RegisterAnnotationFont(wingdings);
  ASSERT_EQ(part->AddDrawingResources(), 0);
  const SpecObjectEntry& table = *part->m_annotationSpecObjects2.at(1);
  const std::string files = Value(table, "DrwDiscFontName");
  // "SSS1.font" is id 58 here ("3A"), not "38".
  EXPECT_EQ(part->FindDrawingString("SSS1.font"), 58);
  // Four digits of head, 20 for the literal and 14 for seven references. The head B1 is two above
  // the AF of a table without fonts, one for each registered font.
  EXPECT_EQ(files.substr(0, 4 + 20 + 14), "B181" + Literal("SSS1.font") + "3A3A3A3A3A3A3A");
  // Counted from the end: FE takes 2 digits, "WINGDNG3.TTF" 2 + 24 = 26 and "arial.ttf" 2 + 18 =
  // 20. The registered files come after the fixed ones, in registration order.
  EXPECT_EQ(files.substr(files.size() - 2 - 20 - 26), Literal("arial.ttf") + Literal("WINGDNG3.TTF") + "FE");
  const int dsus = part->FindDrawingString("DSUS    ");
  // The sum is 70, against 66 at index 0: two header strings and two registered file names push
  // the id up by four.
  EXPECT_EQ(dsus, 52 + 2 + 2 + 1 + 7 + 2 + 4);  // after the two font files
  const std::string v4 = Value(table, "DrwV4FontName");
  EXPECT_NE(v4.find(part->EncodeLengthHex(dsus) + part->EncodeLengthHex(dsus + 1)), std::string::npos);
  // "A9NDZQ3M" once as a literal, then a reference to it.
  EXPECT_EQ(v4.substr(v4.size() - 4 - 2 - 18),
            Literal("A9NDZQ3M") + part->EncodeLengthHex(part->FindDrawingString("A9NDZQ3M")) + "FEFE");
  // The head takes 4 digits and the 46 fixed entries 92, so the registered fonts start at digit
  // 96. They continue the numbering that the fixed entries end with B1.
  EXPECT_EQ(Value(table, "DrwNumDescrV4").substr(96), "B2B3FE");
  // These are the font numbers of the lookup table, 34 for Arial and 143 for Wingdings 3, not the
  // reference numbers 49 and 50.
  EXPECT_EQ(Value(table, "DrwIndexOfFont").substr(96), part->EncodeIntHex(34) + part->EncodeIntHex(143) + "FE");
  ASSERT_EQ(part->m_v4FontDescriptors.size(), 2u);
  EXPECT_EQ(part->m_v4FontDescriptors[1].substr(0, 16), Hex("A9NDZQ3M"));
}

// From index 7 on the names are references even at their first occurrence, and neither object has
// properties. Class slots and paths still differ between 7 and 9, hence the choices by release
// below.
TEST_F(AnnotationFonts, LaterReleaseForms) {
  for (int r : {7, 9}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    ASSERT_EQ(part->AddDrawingResources(), 0);
    const SpecObjectEntry& manager = *part->m_annotationSpecObjects2.at(0);
    const SpecObjectEntry& table = *part->m_annotationSpecObjects2.at(1);
    EXPECT_EQ(Value(manager, "catalogLinks"), "828182E8016F81FE");
    EXPECT_EQ(manager.Data->ClassSlot, r == 7 ? 4u : 1u);
    EXPECT_TRUE(manager.Data->Path.empty());
    EXPECT_TRUE(manager.Properties.empty());
    EXPECT_TRUE(table.Properties.empty());
    EXPECT_EQ(table.Data->ClassSlot, r == 7 ? 16u : 2u);
    EXPECT_EQ(table.Data->Path, r == 7 ? "FE" : "82");
    // "81" and 46 references.
    EXPECT_EQ(Value(table, "DrwDiscFontName").size(), 2u + 2u + 92u + 2u);
    // The second type names are checked only at index 9.
    if (r == 9) {
      EXPECT_EQ(*manager.Header->SecondTypeName, "CATCatalogManager");
      EXPECT_EQ(*table.Header->SecondTypeName, "DrwMappingTable");
      EXPECT_EQ(table.Header->TypeFlagsB, 12);
    }
  }
}

}  // namespace
