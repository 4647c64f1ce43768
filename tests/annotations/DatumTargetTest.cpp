// Datum targets of a part: the TPS feature's names, counters, blocks and data
// part, the semantic target whose datum is missing, the length parameters,
// the drafting object's links and its V4 element, and the part operation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/annotations/AnnotationInspect.h"
#include "tests/annotations/AnnotationTestHex.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using annotation_test::BlockValues;
using annotation_test::Links;
using annotation_test::NameOf;
using catv5::annotations::kNonSemanticDatumTargetCounter;
using catv5::annotations::kSemanticDatumTargetCounter;

// Gives the four bytes of v in hex, lowest byte first, so expected strings can carry computed
// counts and object numbers: U32(76) yields "4C000000".
std::string U32(std::uint32_t v) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  return test::Hex(bytes);
}

// Constant front of the link from a semantic target to its drafting object. The tests append the
// object's number through U32 and then a fixed ending, so a wrong number shows up as a plain
// string difference.
constexpr const char* kLinkPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";

// Builds a target with the leader switched off, which fixes how many drafting objects follow it. A
// null upper text or label leaves that member unset, which is not the same input as an empty text.
// Tests that need a leader set leaderFlag themselves afterwards.
std::unique_ptr<K7RDrwDatumTarget> Target(int type, const char* upper, const char* label) {
  auto target = std::make_unique<K7RDrwDatumTarget>();
  target->targetType = type;
  if (upper != nullptr) target->nonSemantic.upperText = setup_test::HostText(upper);
  if (label != nullptr) target->datumLabel = setup_test::HostText(label);
  target->viewSet.leaderFlag = 0;
  target->textProperties.characterHeight = 3.5;
  return target;
}

// Fixture for the cases that need a whole part. The text and V4 cases use plain TEST because they
// call free functions with a target and, for V4, a document.
class DatumTarget : public annotation_test::AnnotationPartTest {
 protected:
  // Passing false for annotationSetup gives a part whose annotation container flag is still 0;
  // PartOperation uses that to see when the set-up takes place.
  std::unique_ptr<CCatV5Part> Part(int release, bool annotationSetup = true) {
    return AnnotationPartTest::Part(release, annotationSetup);
  }
  // Flattens a record's attributes to "name=value" in stored order, so the tests can check
  // position, name and value at once. Both the text and the id of the name go to NameOf, since a
  // record may hold just the id.
  static std::vector<std::string> Attributes(const CCatV5Part& part, const SpecObjectEntry& e) {
    std::vector<std::string> out;
    for (const SpecAttributeRecord& a : e.Header->Attributes) out.push_back(NameOf(part, a.Name, a.NameId) + "=" + a.Value);
    return out;
  }
};

// Adds two targets to one part, so the suffixes .1 and .2 show the shared non-semantic counter
// advancing. Release 3 covers the attribute layout used up to 6, while 7 and 12 cover the block
// layout after it.
TEST_F(DatumTarget, NamesCountersAndTheMissingDatum) {
  for (int r : {3, 7, 12}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    std::uint8_t found = 0;
    auto plain = Target(2, "U", "A");
    part->AddTPSDatumTarget(plain.get(), found, true);
    const SpecObjectRecord& first = *part->m_partSpecObjects.back()->Header;
    EXPECT_EQ(*first.TypeName, "a78a75cb3c8811d494b10004ac96129f.1");
    EXPECT_EQ(*first.EarlyType, "CATTPSNonSemanticTarget");
    EXPECT_EQ(first.Stamp1, "808C2C0000");
    EXPECT_GT(part->FindPartSpecName("AnnotationDatumTarget"), 0);

    // A semantic target whose datum is not in the datum map: non-semantic name and counter.
    auto lost = Target(1, nullptr, "A");
    // No datum 7 was added, so the lookup fails. The call still adds the target and reports the
    // miss through found, not through its return value.
    lost->semantic.datumId = 7;
    const int n = part->AddTPSDatumTarget(lost.get(), found, false);
    EXPECT_EQ(found, 0);
    const SpecObjectEntry& e = *part->m_partSpecObjects.back();
    EXPECT_EQ(*e.Header->TypeName, "a78a75cb3c8811d494b10004ac96129f.2");
    EXPECT_EQ(*e.Header->EarlyType, "CATTPSNonSemanticTarget");
    // The counter follows the outcome of the lookup, not targetType: the plain target and the lost
    // one bring the non-semantic counter to 2, and the semantic one stays at 0.
    EXPECT_EQ(part->m_annotationCounters[kSemanticDatumTargetCounter], 0);
    EXPECT_EQ(part->m_annotationCounters[kNonSemanticDatumTargetCounter], 2);
    // Expected numbers go through the part's own encoder, so these checks prove which object is
    // referred to and do not test the encoding itself.
    const auto E = [&](int v) { return part->EncodeIntHex(v); };
    if (r <= 6) {
      // Three attributes, as for a semantic target that finds its datum. A type 2 target has two,
      // so the data layout follows targetType even where the name and counter have fallen back to
      // non-semantic.
      ASSERT_EQ(e.Data->Attributes.size(), 3u);
      // Without the datum, M is the target itself.
      EXPECT_EQ(e.Data->Attributes[0].TypeCode, "8283");
      // The second number is M - 2. With M equal to the target n it repeats n - 2; with a datum at
      // object 40 it would be 38, as the next test expects.
      EXPECT_EQ(e.Data->Attributes[0].Value, E(n - 2) + E(n - 2) + "81");
      EXPECT_EQ(e.Data->Attributes[2].TypeCode, "8582FE81");
      EXPECT_EQ(e.Data->Attributes[2].Value, "8584FEFEFE81");
    } else {
      // The same content as the older attributes, now as a flat list of six blocks. The empty ones
      // must stay in place, because the readers here go by position.
      const std::vector<std::string> blocks = BlockValues(e);
      ASSERT_EQ(blocks.size(), 6u);
      EXPECT_EQ(blocks[0], "83" + E(n - 2) + E(n - 2) + "8102");
      EXPECT_EQ(blocks[2], "");
      EXPECT_EQ(blocks[3], "8106");
      EXPECT_EQ(blocks[4], "");
      EXPECT_EQ(blocks[5], "");
    }
  }
}

TEST_F(DatumTarget, SemanticTargetFindsItsDatum) {
  for (int r : {0, 5, 9, 11}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    // A map entry is enough for the lookup: number 4 leads to object 40 although no such datum
    // object was added. The expected values below use 38, which is 40 - 2, and 41, the number
    // after the datum, where its label sits.
    part->m_datumObjectIds[4] = 40;
    auto target = Target(1, nullptr, "B");
    target->semantic.datumId = 4;
    target->semantic.targetForm = 2;
    std::uint8_t found = 0;
    const int n = part->AddTPSDatumTarget(target.get(), found, false);
    EXPECT_EQ(found, 1);
    const SpecObjectEntry& e = *part->m_partSpecObjects.back();
    EXPECT_EQ(*e.Header->TypeName, "75a60f96400611d3a92c006094b99c4b.1");
    EXPECT_EQ(*e.Header->EarlyType, "CATTPSTarget");
    const auto E = [&](int v) { return part->EncodeIntHex(v); };
    // The target names three objects that do not exist yet: n + 1 and n + 2 for the two length
    // parameters and n + 3 for its label, with the label written first. A caller has to add them
    // directly after the target in that order, or these numbers point at other objects.
    const std::string links = E(41) + "84" + E(n + 3) + E(n + 1) + E(n + 2);
    // Without a leader, and below release 16, the drafting object is followed by seven more. Its
    // one-based number is therefore the list size after the call minus 7; from release 16 the
    // distance would be 3.
    const std::uint32_t d = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) - 7;
    if (r <= 6) {
      EXPECT_EQ(e.Data->Path, "FEFE");
      ASSERT_EQ(e.Data->Attributes.size(), 3u);
      // Each reference list ends with the count of its second list (none).
      EXPECT_EQ(e.Data->Attributes[0].Value, E(n - 2) + E(38) + "81");
      EXPECT_EQ(e.Data->Attributes[1].TypeCode, "8382");
      EXPECT_EQ(e.Data->Attributes[1].Value,
                kLinkPrefix + U32(d) + "0543415449410C0000000000000000000004ADE935448181");
      // The single attribute value of the older layout is split here: the datum's label, 41, sits
      // in the type code and the target's own three objects sit in the value.
      EXPECT_EQ(e.Data->Attributes[2].TypeCode, "8582" + E(41) + "81");
      EXPECT_EQ(e.Data->Attributes[2].Value, "8584" + E(n + 3) + E(n + 1) + E(n + 2) + "81");
    } else {
      // The leading byte goes with the length of the list: 83 stands before two references, 82
      // before one, and 84 before the three in links.
      EXPECT_EQ(BlockValues(e), (std::vector<std::string>{"83" + E(n - 2) + E(38) + "8102",
                                                          "82" + std::string(kLinkPrefix) + U32(d) +
                                                              "0543415449410C0000000000000000000004ADE93544818102",
                                                          "", "82" + links + "06", "", ""}));
      const std::string set = E(part->m_annotationReleaseObjectId);
      // Releases 9 and 11 lie on either side of the change: up to 10 the path has FE before the
      // annotation set's number, from 11 the number stands alone.
      EXPECT_EQ(e.Data->Path, r <= 10 ? "FE" + set : set);
    }
    // The record's blocks: the semantic ones between the annotation and release blocks.
    const auto& blocks = e.Header->DataBlocks;
    // The CATIARelease block exists from release index 1, so release 0 has five blocks. The
    // semantic blocks keep positions 2 to 4 either way.
    ASSERT_EQ(blocks.size(), r >= 1 ? 6u : 5u);
    EXPECT_EQ(*blocks[2].Name, "StatusBloc");
    EXPECT_EQ(blocks[2].ValueHex, r <= 6 ? "8282D500838183" : "8282818181818102D500838183");
    EXPECT_EQ(*blocks[3].Name, "TargetBloc");
    EXPECT_EQ(blocks[3].ValueHex, r <= 6 ? "838282" "8282D500828280882F0000" : "838282" "81818282818112D500828280886A0000");
    EXPECT_EQ(*blocks[4].Name, "TargetLabelBloc");
    EXPECT_EQ(*blocks[4].ClassName, "CATTPSTargetLabelData");
    EXPECT_EQ(blocks[4].ValueHex, r <= 6 ? "82" : "818182");
    ASSERT_TRUE(blocks[4].Text.has_value());
    EXPECT_EQ(*blocks[4].Text, "B");
    // With no release block after it, the label block at release 0 ends with one more 81 than it
    // does at release 5.
    EXPECT_EQ(blocks[4].TailHex, r == 0 ? "D50083818281" : (r <= 6 ? "D500838182" : "81818108D500838183"));
  }
}

TEST_F(DatumTarget, AnnotationAndReleaseBlocks) {
  struct Case {
    int release;
    int type;
    const char* annot;
    // Null means that the CATIARelease block must be absent. The trailing underscore keeps the
    // member apart from the release index above.
    const char* release_;
  };
  // The first two rows differ just in the type: at release 0 the annotation value of type 2 has an
  // extra 81 at its end, while type 1 has its extra 81 in the tail of the label block. From
  // release 1 type 2 loses it too.
  const Case cases[] = {{0, 2, "82E882FE8181", nullptr},
                        {0, 1, "82E882FE81", nullptr},
                        {1, 2, "82E882FE81", "82809CC70000D50081818281"},
                        {7, 2, "8182E881818182FE814481", "8280F8C90000818181818102D50081818281"},
                        {18, 1, "8182E881818182FE814481", "8280BCCA0000818181818102D50081818281"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    auto part = Part(c.release);
    auto target = Target(c.type, "U", nullptr);
    // Set for both types, but read back only for type 1, since the target block at position 3
    // belongs to semantic targets.
    target->semantic.targetForm = 1;
    std::uint8_t found = 0;
    part->AddTPSDatumTarget(target.get(), found, true);
    const auto& blocks = part->m_partSpecObjects.back()->Header->DataBlocks;
    EXPECT_EQ(*blocks[0].Name, "TTRSBloc");
    EXPECT_EQ(blocks[0].ValueHex, c.release <= 6 ? "D5008282808A2C0000" : "81818181818100D5008282808A2C0000");
    EXPECT_EQ(*blocks[1].ClassName, "CATTPSAnnotData");
    EXPECT_EQ(blocks[1].ValueHex, c.annot);
    if (c.type == 1) {
      EXPECT_EQ(blocks[3].ValueHex.substr(0, 6), "838284");  // form 1
      // The target was built without a label, so the label block is still written but holds no
      // text. Leaving the block out would shift the release block behind it.
      EXPECT_EQ(blocks[4].ValueHex, c.release <= 6 ? "81" : "818181");
      EXPECT_FALSE(blocks[4].Text.has_value());
    }
    if (c.release_ != nullptr) {
      EXPECT_EQ(*blocks.back().Name, "CATIARelease");
      EXPECT_EQ(blocks.back().ValueHex, c.release_);
    } else {
      EXPECT_NE(*blocks.back().Name, "CATIARelease");
    }
  }
}

TEST_F(DatumTarget, ScreenPropertiesAndStandaloneData) {
  struct Case {
    int release;
    int countByte;
    std::size_t properties;
  };
  // Up to release 6 the count byte is 129 plus the number of properties: 131 for two at release 5,
  // 130 for one at release 2. From release 7 it is 132 with none in the list, even though the
  // parallel-to-screen flag is set.
  for (const Case& c : {Case{5, 131, 2}, Case{2, 130, 1}, Case{7, 132, 0}, Case{18, 132, 0}}) {
    SCOPED_TRACE(c.release);
    auto part = Part(c.release);
    auto target = Target(2, "U", "A");
    target->viewSet.parallelToScreen = 1;
    std::uint8_t found = 0;
    part->AddTPSDatumTarget(target.get(), found, true);
    const SpecObjectEntry& e = *part->m_partSpecObjects.back();
    EXPECT_EQ(e.PropertyCount, c.countByte);
    ASSERT_EQ(e.Properties.size(), c.properties);
    if (c.properties > 0) {
      EXPECT_EQ(*e.Properties[0].Name, "TPSDisplayParallelOnScreen");
    }
    if (c.properties > 1) {
      EXPECT_EQ(*e.Properties[1].Name, "TPSZoomableOnScreen");
    }
    if (c.release <= 6) {
      // A type 2 target has no third attribute for datum, dimensions and label; in the block
      // layout the same difference is three blocks against six.
      ASSERT_EQ(e.Data->Attributes.size(), 2u);
      EXPECT_EQ(e.Data->Attributes[0].TypeCode, "8282");
      EXPECT_EQ(e.Data->Attributes[0].Value, "FE81");
    } else {
      EXPECT_EQ(e.Data->ClassSlot, c.release == 7 ? 0u : 16u);
      const std::vector<std::string> blocks = BlockValues(e);
      ASSERT_EQ(blocks.size(), 3u);
      EXPECT_EQ(blocks[0], "82FE8102");
      EXPECT_EQ(blocks[2], "");
    }
  }
  auto part = Part(4);
  auto target = Target(2, "U", "A");
  std::uint8_t found = 0;
  part->AddTPSDatumTarget(target.get(), found, true);
  // The base value of the count byte: parallelToScreen was not set, so no property is added to
  // 129.
  EXPECT_EQ(part->m_partSpecObjects.back()->PropertyCount, 129);
}

// The return value tells whether there is a text at all; an expected null means false. Form 2
// prints the first dimension, form 3 prints both joined by "x", and forms 1 and 4 give none.
TEST(DatumTargetText, ClampsAndGeneralFormat) {
  struct Case {
    int form;
    double first;
    double second;
    const char* text;  // null: no text
  };
  // Dimensions are clamped before printing: -3 and 1e-7 become 0, and 5e12 becomes 1e12. Printing
  // keeps seven significant digits and drops trailing zeros, so 1.23456789 gives "1.234568".
  const Case cases[] = {{2, 12.5, 0.0, "12.5"},
                        {2, -3.0, 0.0, "0"},
                        {2, 5e12, 0.0, "1e+12"},
                        {2, 1e-7, 0.0, "0"},
                        {3, 10.0, 20.0, "10x20"},
                        {3, 1.23456789, 5e12, "1.234568x1e+12"},
                        // Longer than fifteen characters: the text grows with it.
                        {3, 1.2345678e-5, 9.8765432e-5, "1.234568e-05x9.876543e-05"},
                        {1, 10.0, 20.0, nullptr},
                        {4, 10.0, 20.0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    K7RDrwDatumTarget target;
    target.targetType = 1;
    target.semantic.targetForm = c.form;
    target.semantic.firstDimension = c.first;
    target.semantic.secondDimension = c.second;
    std::string text;
    EXPECT_EQ(catv5::annotations::DatumTargetFirstText(target, text), c.text != nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
  }
  K7RDrwDatumTarget plain;
  std::string text;
  // A target left at its defaults takes the non-semantic path, where the text is the upper text
  // itself. A missing upper text gives false, not an empty string.
  EXPECT_FALSE(catv5::annotations::DatumTargetFirstText(plain, text));
  plain.nonSemantic.upperText = setup_test::HostText("UP");
  EXPECT_TRUE(catv5::annotations::DatumTargetFirstText(plain, text));
  EXPECT_EQ(text, "UP");
  // Both limits belong to the allowed range: 2e12 is cut to 1e12, while exactly 1e-6 is kept and
  // not turned into 0.
  EXPECT_EQ(catv5::annotations::ClampDimension(2e12), 1e12);
  EXPECT_EQ(catv5::annotations::ClampDimension(1e-6), 1e-6);
}

TEST_F(DatumTarget, LengthParameters) {
  for (int r : {3, 7, 8, 9, 11, 13}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    auto target = Target(2, "U", "A");
    std::uint8_t found = 0;
    const int n = part->AddTPSDatumTarget(target.get(), found, true);
    // Neither call receives n, yet both data parts name it as owner further down. The parameters
    // therefore have to follow their target directly, first dimension (true) before second
    // (false).
    const int first = part->AddTPSDimensionParameter(-3.0, true);
    const int second = part->AddTPSDimensionParameter(5e12, false);
    EXPECT_EQ(first, n + 1);
    EXPECT_EQ(second, n + 2);
    const SpecObjectEntry& a = *part->m_partSpecObjects.at(first - 1);
    const SpecObjectEntry& b = *part->m_partSpecObjects.at(second - 1);
    const int id = part->FindPartSpecObjectName("FirstDim");
    ASSERT_GT(id, 0);
    const auto E = [&](int v) { return part->EncodeIntHex(v); };
    EXPECT_EQ(a.Header->Kind, 2);
    EXPECT_EQ(a.Header->HeaderFlags, 16);
    EXPECT_EQ(*a.Header->TypeName, "FirstDim");
    EXPECT_EQ(*b.Header->TypeName, "SecondDim");
    EXPECT_EQ(a.Header->DescriptorMode, 229);
    const std::string block =
        r <= 12 ? "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000938000000000C000000000000000000000400000000"
                : "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000037000C000000"
                  "000000000000000400000000";
    // Two independent changes meet here: the closing 8A disappears at release 11, and the longer
    // block starts at 13. That is why 9, 11 and 13 are all in the list.
    EXPECT_EQ(a.Header->TypeDescriptor, block + (r < 11 ? "8A" : ""));
    EXPECT_EQ(a.Header->TypeCatalogue, 9u);
    // The second parameter refers to the class "FirstDim" registered by the first.
    EXPECT_EQ(b.Header->DescriptorMode, 253);
    EXPECT_EQ(b.Header->TypeDescriptor, E(id));
    EXPECT_EQ(b.Header->TypeCatalogue, 0u);
    for (const SpecObjectEntry* p : {&a, &b}) {
      // Both parameters carry the id of "FirstDim", also the one whose type name is "SecondDim".
      // The id stands for the shared class, the name for the single parameter.
      EXPECT_EQ(p->Header->TypeNameId, static_cast<std::uint32_t>(id));
      EXPECT_EQ(p->Header->LiteralHex, "849682");
      EXPECT_EQ(*p->Header->LiteralText, "LENGHT");
      EXPECT_EQ(p->Header->HasLiteralReal, 1);
      EXPECT_EQ(p->Header->SecondTypeName.has_value(), r >= 9);
      if (r >= 9) {
        EXPECT_EQ(*p->Header->SecondTypeName, "LENGHT");
      }
      ASSERT_EQ(p->Header->Attributes.size(), 1u);
      EXPECT_EQ(*p->Header->Attributes[0].Name, "Range");
      EXPECT_EQ(p->Header->Attributes[0].TypeCode, "806E230000E8E007");
      EXPECT_EQ(p->Header->Attributes[0].Value, "8581E8E7E6000000A2941A6D42E7FEFE");
    }
    // The stored values are clamped like the printed dimensions, so text and parameter agree: -3
    // is stored as 0 and 5e12 as 1e12.
    EXPECT_EQ(a.Header->LiteralReal, 0.0);
    EXPECT_EQ(b.Header->LiteralReal, 1e12);
    EXPECT_GT(part->FindPartSpecName("FirstDim"), 0);
    EXPECT_GT(part->FindPartSpecName("SecondDim"), 0);
    // Both name the target N as their owner.
    if (r >= 8) {
      // From release 8 the path starts with the class id and the slot is a fixed 18. Before that
      // the path starts with the owner, and the slot has to be asked from the part.
      EXPECT_EQ(a.Data->ClassSlot, 18u);
      EXPECT_EQ(a.Data->Path, E(id) + E(n));
      EXPECT_EQ(b.Data->Path, E(id) + E(n));
    } else {
      EXPECT_EQ(a.Data->ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(43)));
      EXPECT_EQ(a.Data->Path, E(n) + (r <= 6 ? "FEFE" : "FE"));
      EXPECT_EQ(b.Data->Path, E(n) + (r <= 6 ? "FEFE" : "FE"));
    }
    if (r <= 6) {
      // The property records exist up to release 6; the later layout has none for a parameter.
      ASSERT_EQ(a.Properties.size(), 3u);
      EXPECT_EQ(*a.Properties[0].Name, "CreationDate");
      EXPECT_EQ(a.Properties[0].Value, "81");
      EXPECT_EQ(*a.Properties[1].Name, "Identifier");
      EXPECT_EQ(a.Properties[1].Value, r == 3 ? "81" : "8F");
      EXPECT_EQ(*a.Properties[2].Name, "OwnerName");
    } else {
      EXPECT_TRUE(a.Properties.empty());
    }
  }
}

TEST_F(DatumTarget, DraftingObjectLinksByIndex) {
  struct Case {
    int release;
    unsigned char leaderFlag;
    // Seven objects follow up to release 15 and three from 16, where one frame object replaces the
    // text style and sub-texts. A leader adds two in both layouts.
    std::size_t objects;  // after D
  };
  for (const Case& c : {Case{3, 0, 7}, Case{3, 1, 9}, Case{7, 0, 7}, Case{10, 1, 9}, Case{16, 0, 3}, Case{18, 1, 5}}) {
    SCOPED_TRACE(std::to_string(c.release) + "/" + std::to_string(c.leaderFlag));
    auto part = Part(c.release);
    auto target = Target(2, "U", "A");
    target->viewSet.leaderFlag = c.leaderFlag;
    target->viewSet.anchorPosition = 5;
    // Three different channel values, so swapped colours would show: 255, 0, 16 must appear as
    // FF0010 at the end of the line property checked below.
    target->textProperties.textRed = 255;
    target->textProperties.textGreen = 0;
    target->textProperties.textBlue = 16;
    // Taken before the call: the next object gets the list size plus 1, and that object is the
    // drafting object D. Taken afterwards, it would point past the objects the call adds.
    const std::uint32_t d = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
    std::uint8_t found = 0;
    part->AddTPSDatumTarget(target.get(), found, true);
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), d + c.objects);
    const SpecObjectEntry& o = *part->m_annotationSpecObjects1.at(d - 1);
    const bool framed = c.release >= 16;
    EXPECT_EQ(NameOf(*part, o.Header->TypeName, o.Header->NameId), framed ? "DftDatumTarget" : "DrwDatumTarget");
    const std::string classByte = framed ? "BF" : "41";
    EXPECT_EQ(o.Header->TypeDescriptor.substr(0, 100),
              "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009" + classByte +
                  "000000000C000000000000000000000400000000");
    EXPECT_EQ(o.Header->HeaderFlags, 0x35);
    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    // From release 7 each reference inside a list is followed by 81; single links such as
    // InactivationFlag are unchanged.
    const std::string k7 = c.release >= 7 ? "81" : "";
    // The links are compared in stored order, and an optional one is left out, not written empty.
    // The numbers are not in that order: a leader sits behind the style and sub-texts, yet its
    // link comes before InactivationFlag.
    std::vector<std::string> links;
    if (!framed) links.push_back("TextStyle:" + E(d + 2));
    if (c.leaderFlag == 1) links.push_back("LeaderList:8281" + E(framed ? d + 3 : d + 7) + k7);
    links.push_back("InactivationFlag:" + E(d + 1));
    if (!framed) links.push_back("SubtextList:8381=" + E(d + 3) + k7 + E(d + 5) + k7);
    else links.push_back("GlobalTextFrame:=" + E(d + 2));
    // AssocPos refers to the last object added, d plus c.objects: d + 7 without and d + 9 with a
    // leader in the older layout, d + 3 and d + 5 in the framed one.
    const std::uint32_t a = c.leaderFlag == 1 ? (framed ? d + 5 : d + 9) : (framed ? d + 3 : d + 7);
    links.push_back("AssocPos:" + E(a) + "FE");
    EXPECT_EQ(Links(*part, o), links);
    const std::vector<std::string> attributes = Attributes(*part, o);
    if (!framed) {
      ASSERT_EQ(attributes.size(), 13u);
      EXPECT_EQ(attributes[1], "JeleV4Elt=81E5230000001103AD82FA52000005504435E9A90000094C0700000005000103000000"
                               "054341544941FE");
      EXPECT_EQ(attributes[3], "HorzAnchor=82FE");
      EXPECT_EQ(attributes[4], "VertAnchor=81FE");
      EXPECT_EQ(attributes[8], "HasDiameter=81FE");
      EXPECT_EQ(o.Data->ClassSlot, c.release <= 7 ? static_cast<std::uint32_t>(part->GetAnnotationClassSlot(19)) : 18u);
    } else {
      ASSERT_EQ(attributes.size(), 11u);
      EXPECT_EQ(attributes[0], "LeaderList=FEFE");
      EXPECT_EQ(attributes[9], "AnchorPos=" + part->EncodeIntHex(26) + "FE");
      EXPECT_EQ(attributes[8], "AnchorLeaderDelta=8381" + part->EncodeRealHex(3.0) + part->EncodeRealHex(3.0) + "FE");
      const SpecPropertyRecord& line = o.Properties.back();
      EXPECT_EQ(line.Value, "8EEB8401FF0010");
    }
    // Object d - 1, the one before D, is named at all releases. From 8 the type's id stands in
    // front of it; before that FE follows it.
    EXPECT_EQ(o.Data->Path, c.release >= 8 ? E(static_cast<std::uint32_t>(part->FindAnnotationTypeName(
                                                 framed ? "DftDatumTarget" : "DrwDatumTarget"))) +
                                                 E(d - 1)
                                           : E(d - 1) + "FE");
    EXPECT_EQ(o.PropertyCount, c.release <= 6 ? 133 : 132);
    ASSERT_EQ(part->m_v4AnnotationElements.size(), 1u);
    EXPECT_EQ(part->m_v4ElementCounter, 4u);
  }
}

TEST_F(DatumTarget, SecondTargetRefersToItsTypeAndDiameterFlags) {
  auto part = Part(4);
  const std::uint32_t d = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
  std::uint8_t found = 0;
  auto a = Target(2, "U", "A");
  a->nonSemantic.hasDiameter = 1;
  part->AddTPSDatumTarget(a.get(), found, true);
  // Has to be taken again between the two calls, since the first target adds several objects and
  // not just D.
  const std::uint32_t d2 = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
  auto b = Target(1, nullptr, "B");
  b->semantic.targetForm = 2;
  part->AddTPSDatumTarget(b.get(), found, true);
  const SpecObjectRecord& first = *part->m_annotationSpecObjects1.at(d - 1)->Header;
  const SpecObjectRecord& second = *part->m_annotationSpecObjects1.at(d2 - 1)->Header;
  EXPECT_EQ(first.DescriptorMode, 229);
  // Mode 229 goes with the full class block and 253 with a reference to a type already registered,
  // so the second descriptor is merely that type's id.
  EXPECT_EQ(second.DescriptorMode, 253);
  EXPECT_EQ(second.TypeDescriptor, part->EncodeIntHex(part->FindAnnotationTypeName("DrwDatumTarget")));
  EXPECT_EQ(Attributes(*part, *part->m_annotationSpecObjects1.at(d - 1))[8], "HasDiameter=82FE");
  // The second target never sets hasDiameter; being semantic with form 2 is enough to turn the
  // flag on.
  EXPECT_EQ(Attributes(*part, *part->m_annotationSpecObjects1.at(d2 - 1))[8], "HasDiameter=82FE");
  // A host text equal to the type name, registered before the first target
  // (as a sub-text would), leaves the class descriptor its full block.
  auto early = Part(4);
  early->AddAnnotationString("DrwDatumTarget");
  const std::uint32_t e = static_cast<std::uint32_t>(early->m_annotationSpecObjects1.size()) + 1;
  auto c = Target(2, "U", "A");
  early->AddTPSDatumTarget(c.get(), found, true);
  const SpecObjectRecord& h = *early->m_annotationSpecObjects1.at(e - 1)->Header;
  // The type name is already in the string table, so the record holds the string's id instead of
  // the text. Mode 229 below shows that a known string does not count as a registered class.
  EXPECT_FALSE(h.TypeName.has_value());
  EXPECT_EQ(h.NameId, static_cast<std::uint32_t>(early->FindAnnotationString("DrwDatumTarget")));
  EXPECT_EQ(h.DescriptorMode, 229);
  EXPECT_EQ(h.TypeDescriptor.substr(0, 100),
            "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000941000000000C000000000000000000000400000000");
}

// Section 6 of a target's V4 element, behind the head and sections 1-5.
std::string Section6(const std::string& v4, std::size_t section4Words) {
  // Two hex digits per byte: a 12-byte head, then sections counted in 8-byte words. With nine
  // words in section 4 the offset is 2 * (12 + 8 * 44) = 728. The 15 words of section 7 are cut
  // off the end.
  const std::size_t offset = 2 * (12 + 8 * (7 + 24 + 2 + section4Words + 2));
  return v4.substr(offset, v4.size() - offset - 2 * 8 * 15);
}

TEST(DatumTargetV4, WordsTextsAndClosings) {
  CCatiaV5File document;
  struct Case {
    int type;
    const char* upper;
    const char* label;
    unsigned char diameter;
    std::uint32_t t;
    const char* entries;  // the two text entries' hex, font 49 ("3100")
    // True when the text entries leave the section half a word short. "ABCDEF" fills eight bytes
    // against four for "AB", so four zero bytes are needed to reach a full 8-byte word.
    bool zeros;
  };
  const std::string fixed = "0907050100000000000000000000";
  const Case cases[] = {
      {2, "U", "AB", 0, 1, nullptr, false},
      {2, "U", "ABCDEF", 0, 2, nullptr, true},
      {2, nullptr, "AB", 1, 1, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    K7RDrwDatumTarget target;
    target.targetType = c.type;
    target.viewSet.leaderFlag = 0;
    target.textProperties.characterHeight = 3.5;
    if (c.upper != nullptr) target.nonSemantic.upperText = setup_test::HostText(c.upper);
    target.datumLabel = setup_test::HostText(c.label);
    target.nonSemantic.hasDiameter = c.diameter;
    const std::string v4 = catv5::annotations::DatumTargetV4(document, target, 5, 49);
    // The count W includes the four-byte zero word that precedes an element in the stream and is
    // not part of this string. For T = 1 that makes 8 * 76 - 4 = 604 bytes.
    EXPECT_EQ(v4.size() / 2 + 4, 8u * (c.t + 75));
    // The argument 5 comes back as the third number of the head; 49 is the font, seen as 3100 in
    // the text entries.
    EXPECT_EQ(v4.substr(0, 24), U32(c.t + 75) + "01000700" + "05000000");
    EXPECT_EQ(v4.substr(24, 32), "0100A000070000000100010C0C010101");
    const auto entry = [&](const char* text) {
      // A missing text still takes an entry of one character, a blank, so the entry has the same
      // 24 bytes as one with a short text and T stays 1.
      if (text == nullptr) return std::string("01003100") + fixed + "0100" + "20000000";
      const std::size_t n = std::strlen(text);
      const std::string n16 = test::Hex(std::string(1, static_cast<char>(n))) + "00";
      // Text is padded with zeros to a multiple of four bytes: two characters get two zero bytes,
      // four get none because of the outer remainder.
      return n16 + "3100" + fixed + n16 + test::Hex(text) + std::string(2 * ((4 - n % 4) % 4), '0');
    };
    // The closing ends in an entry of the same shape, whose one character is F5 when the diameter
    // flag is set and a blank otherwise. Its length does not change, so the flag has no effect on
    // the word count.
    const std::string closing = c.diameter == 1
                                    ? "0000803F" "0000803F0100090009070501000000000000000000000100F5000000"
                                    : "0000803F0000803F010009000907050100000000000000000000010020000000";
    EXPECT_EQ(Section6(v4, 9), "0600A500" + U32(c.t + 14) + "02010300000001000000604067660640" + "0000803F0000803F" +
                                   entry(c.upper) + "0000803F0000803F" + entry(c.label) + closing +
                                   (c.zeros ? "00000000" : ""));
    // Section 7: its fixed -5.6 word, and the height word 3.5 x -1.6 rounded to a float.
    EXPECT_EQ(v4.substr(v4.size() - 2 * 120, 16), "0700A6000F000000");
    // This word and the one computed from the height differ in their lowest byte, 34 against 33.
    // One shared constant for both would fail one of the two checks.
    EXPECT_EQ(v4.substr(v4.size() - 2 * 120 + 2 * 48, 8), "3433B3C0");
    EXPECT_EQ(v4.substr(v4.size() - 2 * 24, 24), "3333B3C0" "020005004F000300");
  }
}

TEST(DatumTargetV4, LeadersAndImplicitLeader) {
  CCatiaV5File document;
  K7RDrwDatumTarget target;
  target.datumLabel = setup_test::HostText("A");
  target.viewSet.leaderFlag = 1;
  target.viewSet.leaderPosition[0] = 2.0;
  std::string v4 = catv5::annotations::DatumTargetV4(document, target, 3, 49);
  // Both texts absent or short: T = 1; the implicit leader adds six words.
  EXPECT_EQ(v4.size() / 2 + 4, 8u * 82);
  // Start of section 4 in hex digits: the 12-byte head and the 33 words of sections 1 to 3. Its
  // second number, 0F, is its length: nine words plus six for the leader.
  const std::size_t s4 = 2 * (12 + 8 * 33);
  EXPECT_EQ(v4.substr(s4, 16), "0400A3000F000000");
  EXPECT_EQ(v4.substr(s4 + 2 * 8 * 15 - 16, 16), "0A01000000000000");
  EXPECT_EQ(v4.substr(s4 + 2 * 88, 16), "0000000000000040");  // D64(2.0), the leader position x

  target.viewSet.leaders.leaderCount = 2;
  // The array comes from new[] and the coordinates from calloc, so code that releases them has to
  // use delete[] and free respectively. Listed leaders replace the implicit one.
  target.viewSet.leaders.leaderArray = new K7RLeader[2];
  for (int i = 0; i < 2; ++i) {
    K7RLeader& l = target.viewSet.leaders.leaderArray[i];
    l.pointCount = 1;
    l.fourthValue = 3;
    l.firstCoordinates = static_cast<double*>(std::calloc(1, sizeof(double)));
    l.secondCoordinates = static_cast<double*>(std::calloc(1, sizeof(double)));
  }
  v4 = catv5::annotations::DatumTargetV4(document, target, 3, 49);
  // Q = 12: section 4 has 21 words, W = T + Q + 75.
  EXPECT_EQ(v4.size() / 2 + 4, 8u * 88);
  EXPECT_EQ(v4.substr(s4, 16), "0400A30015000000");
  EXPECT_EQ(v4.substr(s4 + 2 * 8 * 21 - 32, 32), "0A010000000000000A01000000000000");
}

TEST_F(DatumTarget, PartOperation) {
  auto part = Part(18, false);
  auto semantic = Target(1, nullptr, "A");
  // On the part itself a semantic target is refused with -1, before anything is set up; this
  // operation takes type 2.
  EXPECT_EQ(part->SetAnnotation(semantic.get()), -1);
  // The cast picks the overload, because a bare nullptr would match other pointer versions as
  // well. A null target and the unknown type 3 below share the code -5089.
  EXPECT_EQ(part->SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -5089);
  auto colour = Target(2, "U", "A");
  colour->textProperties.textBlue = 300;
  // A colour channel has to fit in a byte; 300 does not and has its own code.
  EXPECT_EQ(part->SetAnnotation(colour.get()), -5080);
  auto odd = Target(3, "U", "A");
  EXPECT_EQ(part->SetAnnotation(odd.get()), -5089);
  // The four refusals must leave the part untouched: checks come before the container is created,
  // so a rejected target leaves no empty annotation set behind.
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);

  auto target = Target(2, "U", "A");
  ASSERT_EQ(part->SetAnnotation(target.get()), 0);
  // The first accepted target creates the container that the fixture left out.
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  EXPECT_EQ(part->m_annotationCounters[kNonSemanticDatumTargetCounter], 1);
  ASSERT_EQ(part->m_annotationObjectIds.size(), 1u);
  EXPECT_EQ(part->m_annotationObjectIds.begin()->second, static_cast<int>(part->m_partSpecObjects.size()));
  // The target's label "A" does not go into the datum label map, so it does not use up the letter
  // for a later datum element.
  EXPECT_TRUE(part->m_datumLabelMap.empty());
  EXPECT_EQ(part->m_datumElementCount, 0);
}

}  // namespace
