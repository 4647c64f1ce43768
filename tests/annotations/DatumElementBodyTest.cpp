// The datum element's drafting body and its V4 element.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/part/features/SetupFixture.h"
#include "tests/annotations/AnnotationTestHex.h"

namespace {

using test::Hex;

std::unique_ptr<K7RDrwDatumElement> Datum(const char* label, unsigned char leaderFlag, double height) {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = setup_test::HostText(label);
  datum->viewSet.leaderFlag = leaderFlag;
  datum->textProperties.characterHeight = height;
  return datum;
}

// Section 6 of an element: behind the fixed 12-byte head and sections 1-5.
std::string Section6(const std::string& element, std::size_t section4Words) {
  // Two hex digits per byte, eight bytes per word. With 9 words in section 4 the offset is 2 * (12
  // + 8 * 44) = 728 digits. The 32 bytes cut from the end are section 7.
  const std::size_t offset = 2 * (12 + 8 * (7 + 24 + 2 + section4Words + 2));
  return element.substr(offset, element.size() - offset - 2 * 32);
}

TEST(DatumElementV4, SizesAndLabelPadding) {
  CCatiaV5File document;
  struct Case {
    const char* label;
    unsigned char leaderFlag;
    std::uint32_t w;
    const char* padding;
  };
  // Section 6 has 52 bytes ahead of the label, which is zero-padded to a full 8-byte word: "A"
  // gives 52 + 1 + 3 = 56 bytes or 7 words, "ABCDE" gives 52 + 5 + 7 = 64, one word more. Leader
  // flag 1 adds 6 words to section 4, so W goes from 57 to 63.
  const Case cases[] = {{"A", 0, 57, "000000"}, {"ABCD", 0, 57, ""}, {"ABCDE", 0, 58, "00000000000000"},
                        {"ABCDEFGHIJKL", 0, 58, ""}, {"A", 1, 63, "000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto datum = Datum(c.label, c.leaderFlag, 3.5);
    const std::string v4 = catv5::annotations::DatumElementV4(document, *datum, 3, 49);
    // The element and the word before it fill W words.
    EXPECT_EQ(v4.size() / 2 + 4, 8u * c.w);
    std::string head;
    for (int i = 0; i < 4; ++i) head += Hex(std::string(1, static_cast<char>((c.w >> (8 * i)) & 0xFF)));
    EXPECT_EQ(v4.substr(0, 24), head + "01000700" + "03000000");
    const std::size_t n = std::strlen(c.label);
    const std::string n16 = Hex(std::string(1, static_cast<char>(n))) + "00";
    // Section 6's own word count is W less the rest: 2 words for the head and the word before it,
    // 33 for sections 1 to 3, 9 or 15 for section 4, 2 for section 5 and 4 for section 7, which
    // makes 50 or 56.
    const std::string words = Hex(std::string(1, static_cast<char>(c.w - (c.leaderFlag == 1 ? 56 : 50)))) + "000000";
    EXPECT_EQ(Section6(v4, c.leaderFlag == 1 ? 15 : 9),
              "0600A500" + words + "0201010000000100000060403333B33F" + "0000803F" + "0000803F" + n16 + "3100" +
                  "0907050100000000000000000000" + n16 + Hex(c.label) + c.padding);
    EXPECT_EQ(v4.substr(v4.size() - 64), "0700A600040000000201010001010000000005804F0001000700000100000000");
  }
}

TEST(DatumElementV4, LeadersAndHeight) {
  CCatiaV5File document;
  auto datum = Datum("A", 1, 7.0);
  double x[3] = {1.0, 2.0, 3.0};
  double y[3] = {4.0, 5.0, 6.0};
  datum->viewSet.leaders.leaderCount = 2;
  datum->viewSet.leaders.leaderArray = new K7RLeader[2];
  for (int i = 0; i < 2; ++i) {
    K7RLeader& l = datum->viewSet.leaders.leaderArray[i];
    // The leaders have 2 and 3 points, while both get buffers of three doubles; the first leader's
    // third value lies outside its count.
    l.pointCount = 2 + i;
    l.firstCoordinates = static_cast<double*>(std::malloc(sizeof x));
    l.secondCoordinates = static_cast<double*>(std::malloc(sizeof y));
    std::memcpy(l.firstCoordinates, x, sizeof x);
    std::memcpy(l.secondCoordinates, y, sizeof y);
  }
  const std::string v4 = catv5::annotations::DatumElementV4(document, *datum, 4, 50);
  // Q = 9 + 12 = 21: W = 78, section 4 has 30 words.
  EXPECT_EQ(v4.size() / 2 + 4, 8u * 78);
  EXPECT_EQ(v4.substr(0, 24), "4E00000001000700" "04000000");
  // Section 4 starts behind the 12-byte head and the 33 words of sections 1 to 3. Its word count
  // of 30 reads 1E.
  const std::size_t s4 = 2 * (12 + 8 * 33);
  EXPECT_EQ(v4.substr(s4, 16), "0400A3001E000000");
  // Height 7.0 / 3.5 = 2.0.
  EXPECT_NE(Section6(v4, 30).find("33B33F" "00000040"), std::string::npos);
}

class DatumElementBody : public setup_test::SetupTest {
 protected:
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = SetUpPart(release, 0);
    // Sets every link index to -1 ahead of the annotation setup, so no value left by SetUpPart
    // reaches it.
    part->m_linkIndexByKind.fill(-1);
    part->GenerateDocumentIds();
    part->RunAnnotationSetup();
    return part;
  }
};

TEST_F(DatumElementBody, LinksAnchorsAndTheV4Counter) {
  for (int r : {3, 7, 10}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    auto datum = Datum("A", 1, 3.5);
    datum->viewSet.anchorPosition = 0;
    // Read before the add, so f is the feature's own number. With leader flag 1 and no leaders the
    // rest follows the order in DraftingObjectsInTheirOrder: f + 1 is the activity, f + 2 the text
    // style, f + 3 the sub-text, f + 5 the leader and f + 7 the last position. The data attributes
    // below refer to these.
    const std::uint32_t f = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
    EXPECT_EQ(part->AddDrwDatumFeature(datum.get()), static_cast<int>(f));
    const SpecObjectEntry& e = *part->m_annotationSpecObjects1.at(f - 1);
    ASSERT_EQ(e.Header->Attributes.size(), 12u);
    EXPECT_EQ(e.Header->Attributes[1].Value,
              "81E5230000001103AD82FA52000005504435E9A90000094C0700000005000103000000054341544941FE");
    EXPECT_EQ(e.Header->Attributes[3].Value, "81FE");  // HorzAnchor
    EXPECT_EQ(e.Header->Attributes[4].Value, "83FE");  // VertAnchor
    EXPECT_EQ(e.Header->HeaderFlags, 0x35);
    // From index 7 the references to the leader and the sub-text end in an extra "81"; the other
    // three are the same at all tested indexes.
    const std::string k7 = r >= 7 ? "81" : "";
    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    ASSERT_EQ(e.Data->Attributes.size(), 5u);
    EXPECT_EQ(e.Data->Attributes[0].TypeCode, E(f + 2));
    EXPECT_EQ(e.Data->Attributes[1].TypeCode, "8281" + E(f + 5) + k7);
    EXPECT_EQ(e.Data->Attributes[2].TypeCode, E(f + 1));
    EXPECT_EQ(e.Data->Attributes[3].TypeCode, "8281");
    EXPECT_EQ(e.Data->Attributes[3].Value, E(f + 3) + k7);
    EXPECT_EQ(e.Data->Attributes[4].TypeCode, E(f + 7) + "FE");
    EXPECT_EQ(e.Properties.size(), r <= 6 ? 4u : 1u);
    ASSERT_EQ(part->m_v4AnnotationElements.size(), 1u);
    // This counter is not the number of elements: with one element stored it stands at 4.
    EXPECT_EQ(part->m_v4ElementCounter, 4u);
  }
}

}  // namespace
