// The text style, sub-text and sub-text literal objects of a drafting body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/part/features/SetupFixture.h"
#include "tests/annotations/AnnotationTestHex.h"

namespace {

// Leading hex of the type descriptor that the first style of a part gets. The expected descriptor
// is this block followed by the class index byte, so the tests append "8F" to it.
constexpr const char* kStyleBlock =
    "2E00000011035F9B5476000000DE35EFA7BF00000001070000000500093B000000000C000000000000000000000400000000";
// Differs from the style block in one byte in the middle (3A for 3B) and in the last four bytes,
// so the two can't be swapped in an expectation.
constexpr const char* kSubTextBlock =
    "2E00000011035F9B5476000000DE35EFA7BF00000001070000000500093A000000000C0000000000000000000004C52E8039";
// The first literal appends "8A" as its class index. Up to index 6 the bytes of the literal value
// follow in the same string; from index 7 they move to a field of their own.
constexpr const char* kLittBlock =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C000000000000000000000400000000";
// "Arial" as hex.
constexpr const char* kArialHex = "417269616C";

using test::Hex;

// The one-byte hex of a small id.
std::string Byte(int id) { return Hex(std::string(1, static_cast<char>(id))); }

// Builds a part for a given release index and reads back the records the Add calls append to
// m_annotationSpecObjects1. Records are addressed by their number, which starts at 1, and
// attributes by name, whether that name is written out or is a string table id.
class TextStyle : public setup_test::SetupTest {
 protected:
  // A set-up part (L = 15, so a new drafting type's class index is "8F").
  std::unique_ptr<CCatV5Part> Part(int release) {
    // The link indexes are reset and the document ids generated before the annotation set-up runs.
    // The tests count records and strings from the state this leaves, so they compare with counts
    // taken afterwards and not with fixed numbers.
    auto part = SetUpPart(release, 0);
    part->m_linkIndexByKind.fill(-1);
    part->GenerateDocumentIds();
    part->RunAnnotationSetup();
    return part;
  }
  // The number the next added record will get: with 4 records stored it is 5. It has to be taken
  // before the Add call whose record is to be examined.
  static std::uint32_t Next(const CCatV5Part& part) {
    return static_cast<std::uint32_t>(part.m_annotationSpecObjects1.size()) + 1;
  }
  // Turns the 1-based number into a vector index. Number 0 wraps around to a huge index, and at()
  // throws for it as for a number past the end.
  static const SpecObjectEntry& At(const CCatV5Part& part, std::uint32_t number) {
    return *part.m_annotationSpecObjects1.at(number - 1);
  }
  // A name written out in the record wins. Otherwise the id is 52 above the index
  // GetAnnotationString takes, so id 60 reads entry 8. FindAnnotationString already answers in the
  // numbering of the ids, so its results are compared with ids directly.
  static std::string NameOf(const CCatV5Part& part, const std::optional<std::string>& text, std::uint32_t id) {
    if (text) return *text;
    const char* name = part.GetAnnotationString(static_cast<int>(id) - 52);
    return name != nullptr ? name : "?";
  }
  static std::string Value(const CCatV5Part& part, const SpecObjectEntry& e, const std::string& name) {
    for (const SpecAttributeRecord& a : e.Header->Attributes) {
      if (NameOf(part, a.Name, a.NameId) == name) return a.TypeCode + ":" + a.Value;
    }
    return "<none>";
  }
};

struct Props {
  K7RTextProperties p;
  Props(const char* font, int red, int green, int blue, unsigned char bold, unsigned char italic, double height) {
    // A null font leaves fontName as K7RTextProperties sets it up, which is how a test asks for a
    // style without a font.
    if (font != nullptr) p.fontName = setup_test::HostText(font);
    p.textRed = red;
    p.textGreen = green;
    p.textBlue = blue;
    p.bold = bold;
    p.italic = italic;
    p.characterHeight = height;
  }
};

TEST_F(TextStyle, AttributesAndFontNameBelowIndexSeven) {
  auto part = Part(3);
  Props red("Arial", 255, 0, 0, 1, 0, 3.5);
  Props black("Arial", 0, 0, 0, 0, 1, 3.0);
  // AddDrwTextStyle returns the number of the record it made, so two calls in a row must give
  // first and first + 1.
  const std::uint32_t first = Next(*part);
  EXPECT_EQ(part->AddDrwTextStyle(&red.p), static_cast<int>(first));
  const int stringsAfterFirst = part->GetAnnotationStringCount();
  EXPECT_EQ(part->AddDrwTextStyle(&black.p), static_cast<int>(first + 1));
  // Below index 7 the second style adds no string: the name is referred to.
  EXPECT_EQ(part->GetAnnotationStringCount(), stringsAfterFirst);

  const SpecObjectEntry& a = At(*part, first);
  ASSERT_TRUE(a.Header->TypeName.has_value());
  EXPECT_EQ(*a.Header->TypeName, "DrwTextStyle");
  EXPECT_EQ(a.Header->DescriptorMode, 229);
  EXPECT_EQ(a.Header->TypeDescriptor, std::string(kStyleBlock) + "8F");
  EXPECT_EQ(a.Header->HeaderFlags, 0x25);
  EXPECT_EQ(a.Header->InstanceNumber, 1u);
  // The values in record order. Height 3.5 appears as its eight double bytes, low byte first
  // (0000000000000C40); "Arial" is preceded by 06, its length plus one; flags are 82 for set and
  // 81 for clear. Italic comes last and ends in one more FE than Bold.
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"CharHeight", "80FC1A0000E8C407:E60000000000000C40FE"},
      {"CharSpacing", "80FF1A0000E8C407:E6000000000000D03FFE"},
      {"PoliceName", std::string("80FB1A0000E8C412:06") + kArialHex + "FE"},
      {"CharWidth", "80FD1A0000E8C407:E60000000000000840FE"},
      {"Color", "80061B0000E8C41C:80FF0000FFFE"},
      {"CharSlant", "80FE1A0000E8C407:E8FE"},
      {"CharFixedRatioMode", "80001B0000E8C41C:82FE"},
      {"Bold", "80011B0000E8C408:82FE"},
      {"Italic", "80021B0000E8C408:81FEFE"}};
  // Has to stop the test on a mismatch, because the loop indexes the record's attributes by the
  // size of the expected list.
  ASSERT_EQ(a.Header->Attributes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(NameOf(*part, a.Header->Attributes[i].Name, a.Header->Attributes[i].NameId), expected[i].first);
    EXPECT_EQ(Value(*part, a, expected[i].first), expected[i].second);
  }
  // The drafting body is two before the style.
  EXPECT_EQ(a.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(16)));
  EXPECT_EQ(a.Data->Path, part->EncodeIntHex(static_cast<int>(first) - 2) + "FEFE");
  EXPECT_TRUE(a.Data->Attributes.empty());
  EXPECT_EQ(a.Properties.size(), 3u);

  // A later style doesn't repeat the type name or the block. Its descriptor is the encoded index
  // of the type name, and mode 253 replaces 229 to mark that form.
  const SpecObjectEntry& b = At(*part, first + 1);
  EXPECT_FALSE(b.Header->TypeName.has_value());
  EXPECT_EQ(b.Header->DescriptorMode, 253);
  EXPECT_EQ(b.Header->TypeDescriptor, part->EncodeIntHex(part->FindAnnotationTypeName("DrwTextStyle")));
  // The font is now one id byte in the place where the first style had the length byte and the
  // letters.
  EXPECT_EQ(Value(*part, b, "PoliceName"), "80FB1A0000E8C412:" + Byte(part->FindAnnotationString("Arial")) + "FE");
  EXPECT_EQ(Value(*part, b, "Color"), "80061B0000E8C41C:80FF000000FE");
  EXPECT_EQ(Value(*part, b, "Bold"), "80011B0000E8C408:81FE");
  EXPECT_EQ(Value(*part, b, "Italic"), "80021B0000E8C408:82FEFE");
}

TEST_F(TextStyle, ColourBytesAreBlueGreenRed) {
  auto part = Part(3);
  // Three different channel values show the whole order: 0x12, 0x34, 0x56 come out as 563412. Pure
  // red, as used above, could not tell blue from green.
  Props mixed("Arial", 0x12, 0x34, 0x56, 0, 0, 0.2);
  const int n = part->AddDrwTextStyle(&mixed.p);
  EXPECT_EQ(Value(*part, At(*part, static_cast<std::uint32_t>(n)), "Color"), "80061B0000E8C41C:80FF563412FE");
}

TEST_F(TextStyle, MissingFontIsTheDefaultFont) {
  auto part = Part(2);
  Props none(nullptr, 0, 0, 0, 0, 0, 0.2);
  const int n = part->AddDrwTextStyle(&none.p);
  // The default name is written out like a given one: 14 characters, so the length byte is 0F.
  EXPECT_EQ(Value(*part, At(*part, static_cast<std::uint32_t>(n)), "PoliceName"),
            "80FB1A0000E8C412:0F" + Hex("Monospac821 BT") + "FE");
}

TEST_F(TextStyle, FromIndexSevenEveryStyleRefersToTheFontAndAddsAnEntry) {
  for (int r : {7, 9, 13, 16, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    Props arial("Arial", 0, 0, 0, 0, 0, 0.2);
    const std::uint32_t first = Next(*part);
    part->AddDrwTextStyle(&arial.p);
    // Taken between the two calls, so the count below measures what the second style adds although
    // its font is already known.
    const int count = part->GetAnnotationStringCount();
    part->AddDrwTextStyle(&arial.p);
    EXPECT_EQ(part->GetAnnotationStringCount(), count + 1);
    const std::string ref = "80FB1A0000E8C412:" + Byte(part->FindAnnotationString("Arial")) + "FE";
    EXPECT_EQ(Value(*part, At(*part, first), "PoliceName"), ref);
    EXPECT_EQ(Value(*part, At(*part, first + 1), "PoliceName"), ref);
  }
}

TEST_F(TextStyle, DataPartByIndex) {
  for (int r : {0, 2, 3, 6, 7, 9, 13, 16, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    Props arial("Arial", 0, 0, 0, 0, 0, 0.2);
    const std::uint32_t n = Next(*part);
    part->AddDrwTextStyle(&arial.p);
    const SpecObjectEntry& e = At(*part, n);
    // Encoded number of the drafting body, two records before the style; both path forms below
    // contain it.
    const std::string body = part->EncodeIntHex(static_cast<int>(n) - 2);
    // Up to index 7 the class slot is looked up and the path is the body plus terminators, two up
    // to index 6 and one at 7. For the later indexes tested the slot is the plain number 18 and
    // the path starts with the type's own index.
    if (r <= 7) {
      EXPECT_EQ(e.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(16)));
      EXPECT_EQ(e.Data->Path, body + (r <= 6 ? "FEFE" : "FE"));
    } else {
      EXPECT_EQ(e.Data->ClassSlot, 18u);
      EXPECT_EQ(e.Data->Path, part->EncodeIntHex(part->FindAnnotationTypeName("DrwTextStyle")) + body);
    }
    EXPECT_EQ(e.Properties.size(), r <= 6 ? 3u : 0u);
    if (r >= 9) {
      EXPECT_EQ(e.Header->TypeFlagsB, 12);
      EXPECT_EQ(e.Header->TypeNameId, static_cast<std::uint32_t>(part->FindAnnotationString("DrwTextStyle")));
    }
  }
}

TEST_F(TextStyle, SubTextNamesItsLiteralAndTheLiteralItsSubText) {
  for (int r : {0, 2, 3, 6, 7, 9, 13, 16, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    const std::uint32_t k = Next(*part);
    // Unlike AddDrwTextStyle, both calls return 0 on success, so the record numbers have to come
    // from Next. The argument 40 ends up in the data path as A9.
    EXPECT_EQ(part->AddDrwSubText(40), 0);
    EXPECT_EQ(part->AddLittSubText(nullptr), 0);
    const SpecObjectEntry& sub = At(*part, k);
    ASSERT_TRUE(sub.Header->TypeName.has_value());
    EXPECT_EQ(*sub.Header->TypeName, "DrwSubText");
    EXPECT_EQ(sub.Header->TypeDescriptor, std::string(kSubTextBlock) + "8F");
    EXPECT_EQ(sub.Header->HeaderFlags, 0x35);
    ASSERT_EQ(sub.Header->Attributes.size(), 1u);
    EXPECT_EQ(Value(*part, sub, "TextString"), "80D71A0000E8C41A:FEFEFE");
    ASSERT_EQ(sub.Data->Attributes.size(), 1u);
    EXPECT_EQ(sub.Data->Attributes[0].NameId, static_cast<std::uint32_t>(part->FindAnnotationString("TextString")));
    // The sub-text names record k + 1, which doesn't exist yet when the sub-text is written. The
    // literal therefore has to be the very next record added.
    EXPECT_EQ(sub.Data->Attributes[0].TypeCode, part->EncodeIntHex(static_cast<int>(k) + 1) + "FE");
    EXPECT_TRUE(sub.Data->Attributes[0].Value.empty());
    if (r <= 7) {
      EXPECT_EQ(sub.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(17)));
      EXPECT_EQ(sub.Data->Path, "A9FE");  // E(40)
    } else {
      EXPECT_EQ(sub.Data->ClassSlot, 18u);
      EXPECT_EQ(sub.Data->Path, part->EncodeIntHex(part->FindAnnotationTypeName("DrwSubText")) + "A9");
    }

    const SpecObjectEntry& lit = At(*part, k + 1);
    const SpecObjectRecord& h = *lit.Header;
    EXPECT_EQ(h.Kind, 2);
    ASSERT_TRUE(h.TypeName.has_value());
    EXPECT_EQ(*h.TypeName, "LittSubText");
    EXPECT_EQ(h.DescriptorMode, 229);
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(h.InstanceNumber, 0u);
    EXPECT_EQ(h.TypeFlagsB, 0);
    const std::string subText = part->EncodeIntHex(static_cast<int>(k));
    // The null text is 01 up to index 6, a length of zero plus one, inside the descriptor. From
    // index 7 the descriptor ends at the class index, and LiteralHex holds the value with a string
    // id in place of the length.
    if (r <= 6) {
      EXPECT_EQ(h.TypeDescriptor, std::string(kLittBlock) + "8AFE849382FE01");
      EXPECT_TRUE(h.LiteralHex.empty());
      EXPECT_EQ(lit.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(18)));
      EXPECT_EQ(lit.Data->Path, subText + "FEFE");
      EXPECT_EQ(lit.Properties.size(), 3u);
    } else {
      EXPECT_EQ(h.TypeDescriptor, std::string(kLittBlock) + "8A");
      EXPECT_EQ(h.LiteralHex, r <= 8 ? "849382FE36" : "849382FE37");
      EXPECT_FALSE(h.LiteralText.has_value());
      EXPECT_TRUE(lit.Properties.empty());
      // Index 7 mixes both forms: the class slot is still looked up as before, but the path has a
      // single FE and there are no properties.
      if (r == 7) {
        EXPECT_EQ(lit.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(18)));
        EXPECT_EQ(lit.Data->Path, subText + "FE");
      } else {
        EXPECT_EQ(lit.Data->ClassSlot, 18u);
        EXPECT_EQ(lit.Data->Path, part->EncodeIntHex(part->FindAnnotationTypeName("LittSubText")) + subText);
      }
    }
    if (r >= 9) {
      // The value-type name "String", literal on first use.
      ASSERT_TRUE(h.SecondTypeName.has_value());
      EXPECT_EQ(*h.SecondTypeName, "String");
    } else {
      EXPECT_FALSE(h.SecondTypeName.has_value());
    }
  }
}

TEST_F(TextStyle, LaterLiteralsReferToTheirType) {
  auto part = Part(2);
  part->AddDrwSubText(40);
  part->AddLittSubText(nullptr);
  // Taken after the first pair, so k and k + 1 are the second sub-text and literal, whose types
  // are already known to the part.
  const std::uint32_t k = Next(*part);
  part->AddDrwSubText(40);
  part->AddLittSubText(nullptr);
  const SpecObjectRecord& sub = *At(*part, k).Header;
  EXPECT_EQ(sub.DescriptorMode, 253);
  EXPECT_EQ(sub.TypeDescriptor, part->EncodeIntHex(part->FindAnnotationTypeName("DrwSubText")));
  const SpecObjectRecord& h = *At(*part, k + 1).Header;
  EXPECT_FALSE(h.TypeName.has_value());
  EXPECT_EQ(h.NameId, static_cast<std::uint32_t>(part->FindAnnotationString("LittSubText")));
  EXPECT_EQ(h.DescriptorMode, 253);
  const std::string type = part->EncodeIntHex(part->FindAnnotationTypeName("LittSubText"));
  // The same tail as for a first literal, with the type index standing where the block and its
  // class index were.
  EXPECT_EQ(h.TypeDescriptor, type + "FE849382FE01");

  // A 60-character text new to the string table goes whole behind the descriptor.
  const std::string sixty(60, 'Q');
  part->AddDrwSubText(40);
  part->AddLittSubText(sixty.c_str());
  // 3D is 61, the 60 characters plus one.
  EXPECT_EQ(part->m_annotationSpecObjects1.back()->Header->TypeDescriptor, type + "FE849382FE3D" + Hex(sixty));
  // The same text again is a back reference.
  part->AddDrwSubText(40);
  part->AddLittSubText(sixty.c_str());
  EXPECT_EQ(part->m_annotationSpecObjects1.back()->Header->TypeDescriptor,
            type + "FE849382FE" + Byte(part->FindAnnotationString(sixty.c_str())));
}

TEST_F(TextStyle, LiteralTextFromIndexSevenIsTheRecordNameRegisteredOnce) {
  for (int r : {7, 9}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    part->AddDrwSubText(40);
    part->AddLittSubText("A");
    const int count = part->GetAnnotationStringCount();
    EXPECT_GT(part->FindAnnotationString("A"), 0);
    part->AddDrwSubText(40);
    part->AddLittSubText("A");
    EXPECT_EQ(part->GetAnnotationStringCount(), count);
    const SpecObjectRecord& h = *part->m_annotationSpecObjects1.back()->Header;
    // A real text leaves LiteralHex without the trailing id byte seen for the null text, since
    // LiteralText carries the name itself.
    EXPECT_EQ(h.LiteralHex, "849382FE");
    ASSERT_TRUE(h.LiteralText.has_value());
    EXPECT_EQ(*h.LiteralText, "A");
  }
}

TEST_F(TextStyle, EmptyStringIdsMatchTheFixedBytes) {
  // The null text's fixed ids are those the set-up gives the empty string.
  EXPECT_EQ(Part(8)->FindAnnotationString(""), 0x36);
  EXPECT_EQ(Part(9)->FindAnnotationString(""), 0x37);
}

}  // namespace
