// Geometrical tolerances of a part: the "CATTPSNonSemanticGDT" feature, the
// "DftGDT" body with its rows, boxes and rich texts, the order of their
// companions and of the registry entries, and the part operation's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "tests/annotations/AnnotationInspect.h"
#include "tests/annotations/AnnotationTestHex.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

using namespace annotation_test;

// Fixed hex ahead of the body's object number in the feature's link; the tests add U32 of the
// "DftGDT" number and a fixed tail.
constexpr const char* kPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";
// Class block that only the document's first tolerance carries, followed by a coded link index.
// Later ones refer to the type by its id instead.
constexpr const char* kGdtBlock =
    "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009AE000000000C000000000000000000000400000000";

// One row: type, value lines and the three reference line lists.
void SetRow(K7RToleranceDetails& row, int type, std::initializer_list<const char*> value,
            std::initializer_list<const char*> ref1 = {}, std::initializer_list<const char*> ref2 = {},
            std::initializer_list<const char*> ref3 = {}) {
  row.toleranceType = type;
  row.valueLineCount = static_cast<int>(value.size());
  // An empty list becomes a null pointer with count 0, never an empty array, so the two fields
  // always agree. The pointers are overwritten without freeing, so use this on a fresh row.
  row.valueLines = value.size() != 0 ? Lines(value) : nullptr;
  const std::initializer_list<const char*> refs[] = {ref1, ref2, ref3};
  for (int k = 0; k < 3; ++k) {
    row.referenceLineCounts[k] = static_cast<int>(refs[k].size());
    row.referenceLines[k] = refs[k].size() != 0 ? Lines(refs[k]) : nullptr;
  }
}

// Only makes the rows; each still needs SetRow or direct values. The count must not be negative,
// since the cast would turn it into a huge size.
void SetRows(K7RDrwGeometricalTolerance& gdt, int count) {
  gdt.toleranceRowCount = count;
  gdt.toleranceRows = new K7RToleranceDetails[static_cast<std::size_t>(count)];
}

// Builds expected values from the part itself: Rtf makes the rich text with the part's own
// builder, and Ref turns a registered text into its coded id. The tests thus check which text
// stands where and how it is referred to, not the rich text's wording.
class GeometricalTolerance : public annotation_test::AnnotationPartTest {
 protected:
  // The rich text the body writes for lines in the tolerance's properties:
  // the default font, never underlined.
  static std::string Rtf(const CCatV5Part& part, std::initializer_list<const char*> lines, unsigned char bold = 0) {
    K7RTextProperties p;
    p.bold = bold;
    // Must match the font that a default tolerance carries; with another name the built text would
    // differ from the registered one and Ref would not find it.
    p.fontName = setup_test::HostText("Monospac821 BT");
    K7RText* array = lines.size() != 0 ? Lines(lines) : nullptr;
    // No lines still give a rich text, not an empty string; it is what an unset upper or lower
    // text is written as.
    const std::string rtf = part.BuildRtfTextLines(p, static_cast<int>(lines.size()), array);
    // The builder only reads the lines, so they are freed here, with free for the strings from
    // malloc and delete[] for the array.
    if (array != nullptr) {
      for (std::size_t i = 0; i < lines.size(); ++i) std::free(array[i].text);
      delete[] array;
    }
    return rtf;
  }
  // The reference form of a registered string.
  static std::string Ref(const CCatV5Part& part, const std::string& text) {
    // A text that was never registered fails here with the text as the message, which says more
    // than the mismatch of codes that would follow.
    const int id = part.FindAnnotationString(text.c_str());
    EXPECT_GT(id, 0) << text;
    return part.EncodeLengthHex(id);
  }
};

TEST_F(GeometricalTolerance, FeatureRecordByRelease) {
  struct Row {
    int r;
    const char* annotBloc;
    const char* release;  // null: no block
  };
  // Covers both sides of each change: index 0 has a longer annotation block and no release block,
  // 2 alone has a literal type name, and 7 starts the long block forms.
  const Row rows[] = {
      {0, "82E882FE8181", nullptr},
      {2, "82E882FE81", "828000C80000D50081818281"},
      {3, "82E882FE81", "828064C80000D50081818281"},
      {6, "82E882FE81", "828090C90000D50081818281"},
      {7, "8182E881818182FE814481", "8280F8C90000818181818102D50081818281"},
      {8, "8182E881818182FE814481", "828059CA0000818181818102D50081818281"},
      {9, "8182E881818182FE814481", "8280BCCA0000818181818102D50081818281"},
      {10, "8182E881818182FE814481", "8280BCCA0000818181818102D50081818281"},
      {11, "8182E881818182FE814481", "8280BCCA0000818181818102D50081818281"},
      {18, "8182E881818182FE814481", "8280BCCA0000818181818102D50081818281"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    auto part = Part(row.r);
    K7RDrwGeometricalTolerance gdt;
    SetRows(gdt, 1);
    SetRow(gdt.toleranceRows[0], 5, {"0.1"}, {"A"});
    ASSERT_EQ(part->SetAnnotation(&gdt), 0);
    // The feature is written last and numbers start at 1, so the list's size is its number.
    const std::uint32_t t = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    const SpecObjectEntry& feature = *part->m_partSpecObjects.back();
    const SpecObjectRecord& h = *feature.Header;
    EXPECT_EQ(h.Kind, 3);
    EXPECT_EQ(*h.EarlyType, "CATTPSNonSemanticGDT");
    EXPECT_EQ(*h.TypeName, row.r == 2 ? "Geometrical Tolerance.1" : "75a60f80400611d3a92c006094b99c4b.1");
    EXPECT_EQ(h.ClassTag, "81");
    EXPECT_EQ(h.Stamp1, "808C2C0000");
    EXPECT_EQ(h.ObjectId, t);
    EXPECT_GT(part->FindPartSpecName("AnnotationGeoTol"), 0);
    std::vector<std::string> blocks = {
        std::string("TTRSBloc/CATTPSTTRSData=") + (row.r <= 6 ? "D5008282808A2C0000" : "81818181818100D5008282808A2C0000"),
        std::string("AnnotBloc/CATTPSAnnotData=") + row.annotBloc};
    // Index 0 has no release block; the test also keeps a null pointer out of the string.
    if (row.release != nullptr) blocks.push_back(std::string("CATIARelease/CATTPSCATIAReleaseData=") + row.release);
    EXPECT_EQ(Blocks(feature), blocks);

    const std::uint32_t b = Find(*part, "DftGDT");
    ASSERT_GT(b, 0u);
    // The same split as for flag notes: two unnamed link attributes up to index 6, block values
    // from 7.
    if (row.r <= 6) {
      EXPECT_EQ(feature.Data->Path, "FEFE");
      EXPECT_EQ(Links(*part, feature),
                (std::vector<std::string>{"?:8282=FE81", "?:8382=" + std::string(kPrefix) + U32(b) +
                                                        "0543415449410C0000000000000000000004ADE935448181"}));
      EXPECT_EQ(feature.PropertyCount, 129);
    } else {
      EXPECT_EQ(feature.Data->ClassSlot, row.r == 7 ? 0u : 16u);
      const std::string s = part->EncodeIntHex(part->m_annotationReleaseObjectId);
      EXPECT_EQ(feature.Data->Path, row.r <= 10 ? "FE" + s : s);
      // One value per block, three in all; the release block's is empty.
      EXPECT_EQ(BlockValues(feature),
                (std::vector<std::string>{"82FE8102",
                                          "82" + std::string(kPrefix) + U32(b) +
                                              "0543415449410C0000000000000000000004ADE93544818102",
                                          ""}));
      EXPECT_EQ(feature.PropertyCount, 132);
    }
    // The default view is not parallel to the screen, so there are no properties. The count is
    // still 129 or 132, so it is not simply the number of listed properties.
    EXPECT_TRUE(feature.Properties.empty());
    EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kGeometricalToleranceCounter], 1);
    ASSERT_EQ(part->m_annotationObjectIds.size(), 1u);
    EXPECT_EQ(part->m_annotationObjectIds.at(1), static_cast<int>(t));
    EXPECT_EQ(part->m_annotationContainerFlag, 1);
  }
}

// With the leader flag and no leaders: B, its activity, the leader, the
// leader's position, the annotation position; the body names them.
TEST_F(GeometricalTolerance, BodyHeaderAttributesLinksAndProperties) {
  // The list takes in each index where the body changes: 1 and 2 add attributes, 7 drops three
  // properties, 8 changes the class slot and path, 9 adds type fields.
  for (int r : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RDrwGeometricalTolerance gdt;
    SetRows(gdt, 2);
    SetRow(gdt.toleranceRows[0], 5, {"0.1"}, {"A"});
    // The second row is given two references on purpose, although its type takes none, to show
    // that they add no box.
    SetRow(gdt.toleranceRows[1], 2, {"0.2"}, {"B"}, {"C"});
    gdt.viewSet.anchorPosition = 8;
    // Distinct signs make the coded numbers tell which field went where: 1.0 is written as E7, 0
    // as E8 and -1.0 as E9.
    gdt.viewSet.annotationPosition[0] = 1.0;
    gdt.viewSet.annotationPosition[1] = -1.0;
    gdt.viewSet.leaderPosition[0] = 1.0;
    ASSERT_EQ(part->SetAnnotation(&gdt), 0);
    const std::uint32_t b = Find(*part, "DftGDT");
    ASSERT_GT(b, 0u);
    // Four companions here, where a default flag note has five: a tolerance adds no frame object.
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), b + 4);
    const char* types[] = {"Activity", "DrwLeader", "DrwAssociativePosition", "DrwAssociativePosition"};
    for (std::uint32_t k = 1; k <= 4; ++k) EXPECT_EQ(TypeOf(*part, First(*part, b + k)), types[k - 1]) << k;
    const SpecObjectEntry& body = First(*part, b);
    const SpecObjectRecord& h = *body.Header;
    // The document's first tolerance: literal type name, class block + E(L - 1).
    EXPECT_EQ(h.TypeName.value_or(""), "DftGDT");
    EXPECT_EQ(h.DescriptorMode, 229);
    // Guards the literal below: L is 15, so L - 1 is 14, and 81 + 14 in hex gives the 8F that ends
    // the descriptor.
    ASSERT_EQ(part->AnnotationLinkIndex(), 15);
    EXPECT_EQ(h.TypeDescriptor, std::string(kGdtBlock) + "8F");
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(h.HeaderFlags, 21);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, b);
    EXPECT_GT(part->FindAnnotationObjectName("DftGDT"), 0);
    // Only from index 9 does the record itself hold type flags and the id of the type name, so
    // older indexes are not checked for them.
    if (r >= 9) {
      EXPECT_EQ(h.TypeFlagsB, 12);
      EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindAnnotationString("DftGDT")));
    }

    // The order is part of the format, so the whole list is compared. It has 11 names at index 0,
    // 13 at 1 with the orientation and the angle, and 14 from 2 with the global parameter.
    std::vector<std::string> names;
    if (r >= 1) names.push_back("OrientationReference");
    for (const char* n : {"LeaderList", "InactivationFlag", "ToleranceType", "BoxNumber", "StringList", "UpperText",
                          "LowerText", "AnchorPosition"}) {
      names.push_back(n);
    }
    if (r >= 2) names.push_back("TextGlobalParameter");
    names.push_back("AnnPositionY");
    if (r >= 1) names.push_back("AnnAngle");
    names.push_back("AnnPositionX");
    names.push_back("AssocPos");
    EXPECT_EQ(AttributeNames(*part, body), names);
    // Index 0 has no such attribute to read a value from; the next check makes sure that it is
    // absent there and nowhere else.
    if (r >= 1) { EXPECT_EQ(Value(*part, body, "OrientationReference"), "81FE"); }
    EXPECT_EQ(Attribute(*part, body, "OrientationReference") == nullptr, r == 0);
    // The attributes that point at other objects hold only filler here; their targets are listed
    // in the data part and checked through Links below.
    EXPECT_EQ(Value(*part, body, "LeaderList"), "FEFE");
    EXPECT_EQ(Value(*part, body, "InactivationFlag"), "FEFE");
    // Rows of types 5 and 2: two boxes, then one (type 2 takes no references).
    EXPECT_EQ(Value(*part, body, "ToleranceType"), "838186" "83" "FE");
    // 83 is the coded row count 2, then 81, then each row's boxes as 81 plus the number: 83 for
    // two boxes, 82 for one. The tolerance types above follow the same pattern, with 86 for 5 and
    // 83 for 2.
    EXPECT_EQ(Value(*part, body, "BoxNumber"), "838183" "82" "FE");
    EXPECT_EQ(Value(*part, body, "AnchorPosition"), "8AFE");
    if (r >= 2) { EXPECT_EQ(Value(*part, body, "TextGlobalParameter"), "81FE"); }
    EXPECT_EQ(Value(*part, body, "AnnPositionY"), "E9FE");
    if (r >= 1) { EXPECT_EQ(Value(*part, body, "AnnAngle"), "E8FE"); }
    EXPECT_EQ(Value(*part, body, "AnnPositionX"), "E7FE");
    EXPECT_EQ(Value(*part, body, "AssocPos"), "FEFEFE");
    // The codes don't depend on the release index, so one table serves every pass.
    const std::pair<const char*, const char*> codes[] = {
        {"OrientationReference", "80D51E0000E8C01C"}, {"LeaderList", "80162B0000E8E41A"},
        {"InactivationFlag", "800E2B0000E8C41A"},     {"ToleranceType", "80942B0000E8E01C"},
        {"BoxNumber", "809F2B0000E8E01C"},            {"StringList", "80A32B0000E8E012"},
        {"UpperText", "807D2B0000E8C012"},            {"LowerText", "80822B0000E8C012"},
        {"AnchorPosition", "80B42B0000E8C01C"},       {"TextGlobalParameter", "8056460000E8C01C"},
        {"AnnPositionY", "80381B0000E8C007"},         {"AnnAngle", "809B390000E8C007"},
        {"AnnPositionX", "80371B0000E8C007"},         {"AssocPos", "80321B0000E8C41A"}};
    for (const auto& [name, code] : codes) {
      const SpecAttributeRecord* a = Attribute(*part, body, name);
      // Attributes that an early index lacks are skipped here; the comparison of names above has
      // already settled which must exist.
      if (a != nullptr) { EXPECT_EQ(a->TypeCode, code) << name; }
    }

    const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
    // The body names the leader, activity and annotation position. The leader's own position, b +
    // 3, is left to the leader, which cites it below. FE closes the last link only.
    EXPECT_EQ(Links(*part, body),
              (std::vector<std::string>{"LeaderList:8281" + E(b + 2) + (r >= 7 ? "81" : ""),
                                        "InactivationFlag:" + E(b + 1), "AssocPos:" + E(b + 4) + "FE"}));
    // Up to index 7 the slot is looked up in the part and the path is the preceding object's
    // number and FE. From 8 the slot is fixed at 18 and the path starts with the id of the type
    // name.
    if (r <= 7) {
      EXPECT_EQ(body.Data->ClassSlot, static_cast<std::uint32_t>(part->GetAnnotationClassSlot(10)));
      EXPECT_EQ(body.Data->Path, E(b - 1) + "FE");
    } else {
      EXPECT_EQ(body.Data->ClassSlot, 18u);
      EXPECT_EQ(body.Data->Path, E(static_cast<std::uint32_t>(part->FindAnnotationTypeName("DftGDT"))) + E(b - 1));
    }
    std::vector<std::string> properties;
    // Creation date, identifier and owner are written up to index 6 only. The last two read 81 at
    // indexes 0 and 3 and 8F at the others.
    if (r <= 6) {
      const char* stamp = (r == 0 || r == 3) ? "81" : "8F";
      properties = {"CreationDate=81", std::string("Identifier=") + stamp, std::string("OwnerName=") + stamp};
    }
    // These two stand last at every index. Five properties therefore go with count 134 and two
    // with 132, so the count moves by two, not three.
    properties.push_back("VPGlobal=8EEA84050101");
    properties.push_back("VPLine=8EEE8439FFFFFF010100");
    EXPECT_EQ(Properties(*part, body), properties);
    EXPECT_EQ(body.PropertyCount, r <= 6 ? 134 : 132);

    // The leader hangs on the body at the leader position; both positions cite T - 2.
    const SpecObjectEntry& leader = First(*part, b + 2);
    // The leader's point has x = 1.0 from leaderPosition, coded E7 like the body's own x.
    EXPECT_EQ(Value(*part, leader, "XList"), "8281E7FE");
    EXPECT_EQ(Links(*part, leader), (std::vector<std::string>{"PointAssoc:" + E(b + 3), "AttachElem:" + E(b) + "FE"}));
    const std::uint32_t t = static_cast<std::uint32_t>(part->m_partSpecObjects.size());
    // The feature is the last object T and the user surface is T - 2; both positions must contain
    // that number in the 32-bit form, not the short coded one.
    const std::string reference = "07000000050009" + U32(t - 2);
    for (std::uint32_t k : {b + 3, b + 4}) {
      const SpecObjectEntry& position = First(*part, k);
      // The reference sits in the data's path up to index 6 and in its first attribute from 7.
      const std::string& where = r <= 6 ? position.Data->Path : position.Data->Attributes.at(0).Value;
      EXPECT_NE(where.find(reference), std::string::npos) << k;
    }
    // The mode tells the two positions apart, as they have the same type: 81 (0) for the leader's,
    // 82 (1) for the annotation's.
    EXPECT_EQ(Value(*part, First(*part, b + 3), "ProjectingMode"), "81FE");
    EXPECT_EQ(Value(*part, First(*part, b + 4), "ProjectingMode"), "82FE");
  }
}

// The boxes of a row and the string list they give.
TEST_F(GeometricalTolerance, BoxRulesAndStringList) {
  struct Case {
    const char* what;
    int type;
    bool value;
    int references;  // references 1..3 with a line: bit 0, 1, 2
    int boxes;
  };
  // A row without a value has no box, whatever its references. Types 1 and 4 stop at the value's
  // box. The other types add one box for each reference up to the first gap: 7 gives 1 + 3 = 4, 5
  // (references 1 and 3) gives 2, and 6 (no reference 1) gives 1.
  const Case cases[] = {
      {"type 1 with three references", 1, true, 7, 1}, {"type 4 with three references", 4, true, 7, 1},
      {"type 5 with three references", 5, true, 7, 4}, {"type 5 without references", 5, true, 0, 1},
      {"no value line", 5, false, 7, 0},               {"reference 3 without reference 2", 6, true, 5, 2},
      {"references 1 and 2", 14, true, 3, 3},          {"reference 2 without reference 1", 7, true, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto part = Part(9);
    K7RDrwGeometricalTolerance gdt;
    SetRows(gdt, 1);
    // Sets the type and leaves every list null with count 0; the case's value and references are
    // then filled in one by one.
    SetRow(gdt.toleranceRows[0], c.type, {}, {}, {}, {});
    K7RToleranceDetails& row = gdt.toleranceRows[0];
    if (c.value) {
      row.valueLineCount = 1;
      row.valueLines = Lines({"0.05"});
    }
    const char* refText[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
      if ((c.references & (1 << k)) == 0) continue;
      row.referenceLineCounts[k] = 1;
      row.referenceLines[k] = Lines({refText[k]});
    }
    // Checked directly and then through the written body, so a failure shows whether the rule or
    // the writer is wrong.
    EXPECT_EQ(catv5::annotations::ToleranceBoxCount(row), c.boxes);
    ASSERT_EQ(part->SetAnnotation(&gdt), 0);
    const SpecObjectEntry& body = First(*part, Find(*part, "DftGDT"));
    EXPECT_EQ(Value(*part, body, "BoxNumber"), "8281" + part->EncodeIntHex(c.boxes) + "FE");
    std::string strings;
    if (c.boxes >= 1) strings += Ref(*part, Rtf(*part, {"0.05"}));
    // Takes the first boxes - 1 references. This is enough because counting stops at the first
    // gap, so the ones that have a box are always 1, 2, 3 in order.
    for (int k = 0; k + 1 < c.boxes; ++k) strings += Ref(*part, Rtf(*part, {refText[k]}));
    // Without boxes the list is a bare 81. Otherwise it is the coded count, 81, the references and
    // FE, so two boxes start with 8381.
    EXPECT_EQ(Value(*part, body, "StringList"),
              c.boxes == 0 ? std::string("81") : part->EncodeIntHex(c.boxes) + "81" + strings + "FE");
    const SpecAttributeRecord* upper = Attribute(*part, body, "UpperText");
    ASSERT_NE(upper, nullptr);
    if (c.boxes == 0) {
      // The first tolerance of the document: "UpperText" was registered by its own attribute.
      ASSERT_TRUE(upper->Name.has_value());
      const int id = part->FindAnnotationString("UpperText");
      ASSERT_GT(id, 0);
      // Keeps the id in the short range, where its code does not start with FF; the next check
      // relies on this.
      ASSERT_LT(id, 255);
      EXPECT_NE(upper->TypeCode.substr(0, 2), "FF");
      EXPECT_EQ(upper->TypeCode, part->EncodeLengthHex(id) + "807D2B0000E8C012");
    } else {
      // With at least one box the type code stands alone, with no id of the name in front of it.
      EXPECT_EQ(upper->TypeCode, "807D2B0000E8C012");
    }
  }
}

// The texts of the frame keep bold and italic but never the underline.
TEST_F(GeometricalTolerance, RichTextsDropTheUnderline) {
  auto part = Part(10);
  K7RDrwGeometricalTolerance gdt;
  SetRows(gdt, 1);
  SetRow(gdt.toleranceRows[0], 1, {"0.3"});
  gdt.textProperties.bold = 1;
  gdt.textProperties.underline = 1;
  gdt.upperTextLineCount = 1;
  gdt.upperTextLines = Lines({"UP"});
  ASSERT_EQ(part->SetAnnotation(&gdt), 0);
  const SpecObjectEntry& body = First(*part, Find(*part, "DftGDT"));
  // Rtf is asked for bold text and has no underline, so the reference only matches if the writer
  // dropped the underline and kept the bold. A text with the underline would have been registered
  // as a different string and Ref would fail.
  EXPECT_EQ(Value(*part, body, "StringList"), "8281" + Ref(*part, Rtf(*part, {"0.3"}, 1)) + "FE");
  EXPECT_EQ(Value(*part, body, "UpperText"), Ref(*part, Rtf(*part, {"UP"}, 1)) + "FE");
  // The lower text has no lines, yet its empty rich text is bold too, as it is built from the same
  // properties.
  EXPECT_EQ(Value(*part, body, "LowerText"), Ref(*part, Rtf(*part, {}, 1)) + "FE");
}

// Below release index 7 a text's first use is literal and registers it; from 7
// every text is registered first. Names enter the table in attribute order.
TEST_F(GeometricalTolerance, RegistrationOrderAndLiteralTexts) {
  // One index from each side of the change: literal first uses at 3, references throughout at 7.
  for (int r : {3, 7}) {
    SCOPED_TRACE(r);
    auto part = Part(r, true);
    // The view first, so that only the tolerance's own names are new below.
    part->m_annotationContainerFlag = 1;
    // This test calls the part's inner steps instead of SetAnnotation, so it sets the container
    // flag and adds the view itself.
    part->AddTPSView(K7RViewSet().viewPlane, true);
    const std::vector<std::string> before = Strings(*part);
    // Names that the view has already registered must not be expected again, since the table holds
    // each string once.
    const std::set<std::string> known(before.begin(), before.end());
    K7RDrwGeometricalTolerance gdt;
    SetRows(gdt, 1);
    SetRow(gdt.toleranceRows[0], 5, {"V"}, {"R1"});
    K7RDrwGeometricalTolerance* source = &gdt;
    K7RDrwGeometricalTolerance* copy = nullptr;
    // The check returns a separate copy that the caller owns. The source stays as it was, which
    // lets the test copy it again for the second tolerance.
    ASSERT_EQ(part->CheckAndCopyGeometricalTolerance(source, copy), 0);
    std::unique_ptr<K7RDrwGeometricalTolerance> owned(copy);
    // The second tolerance passes 0 in place of this 1, and its feature then cites the user
    // surface.
    const int t = part->AddTPSGeometricalTolerance(owned.get(), 1);
    ASSERT_GT(t, 0);

    const std::string value = Rtf(*part, {"V"}), reference = Rtf(*part, {"R1"}), empty = Rtf(*part, {});
    std::vector<std::string> expected;
    // Lists the names and texts in the order the body uses them, with each attribute's texts
    // straight after its name. The empty rich text is listed twice, for the upper and the lower
    // text, but only its first use enters the table.
    for (const std::string& s : {std::string("DftGDT"), std::string("OrientationReference"), std::string("LeaderList"),
                                 std::string("InactivationFlag"), std::string("ToleranceType"), std::string("BoxNumber"),
                                 std::string("StringList"), value, reference, std::string("UpperText"), empty,
                                 std::string("LowerText"), empty, std::string("AnchorPosition"),
                                 std::string("TextGlobalParameter"), std::string("AnnPositionY"), std::string("AnnAngle"),
                                 std::string("AnnPositionX"), std::string("AssocPos")}) {
      if (known.count(s) == 0 && std::find(expected.begin(), expected.end(), s) == expected.end()) expected.push_back(s);
    }
    const std::vector<std::string> after = Strings(*part);
    // The body's own names and texts, then the drafting companions' names.
    ASSERT_GE(after.size(), before.size() + expected.size());
    // Compares only the part of the table that the body added; what follows it belongs to the
    // companions and is left open.
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(before.size()),
                                       after.begin() + static_cast<long>(before.size() + expected.size())),
              expected);

    const SpecObjectEntry& body = First(*part, Find(*part, "DftGDT"));
    // A literal text is 00, its length in 32 bits and its bytes. A one-character text would start
    // with 00 and the length 1.
    const auto literal = [](const std::string& text) {
      return "00" + U32(static_cast<std::uint32_t>(text.size())) + test::Hex(text);
    };
    if (r == 3) {
      EXPECT_EQ(Value(*part, body, "StringList"), "8381" + literal(value) + literal(reference) + "FE");
      // The upper text registered the empty rich text; the lower text refers to it.
      EXPECT_EQ(Value(*part, body, "UpperText"), literal(empty) + "FE");
      EXPECT_EQ(Value(*part, body, "LowerText"), Ref(*part, empty) + "FE");
    } else {
      EXPECT_EQ(Value(*part, body, "StringList"), "8381" + Ref(*part, value) + Ref(*part, reference) + "FE");
      // From index 7 even the first use is a reference, so the upper text has no literal form to
      // check.
      EXPECT_EQ(Value(*part, body, "UpperText"), Ref(*part, empty) + "FE");
    }

    // A second tolerance of the same texts refers to them, and to the type by id.
    K7RDrwGeometricalTolerance* again = nullptr;
    ASSERT_EQ(part->CheckAndCopyGeometricalTolerance(source, again), 0);
    std::unique_ptr<K7RDrwGeometricalTolerance> second(again);
    part->AddTPSGeometricalTolerance(second.get(), 0);
    // Starts the search one past the first "DftGDT"; otherwise it would find the same body again.
    const SpecObjectEntry& next = First(*part, Find(*part, "DftGDT", Find(*part, "DftGDT") + 1));
    // The type is known by now, so the name is absent, the mode is 253 instead of 229 and the id
    // takes the class block's place.
    EXPECT_FALSE(next.Header->TypeName.has_value());
    EXPECT_EQ(next.Header->DescriptorMode, 253);
    EXPECT_EQ(next.Header->TypeDescriptor, part->EncodeIntHex(part->FindAnnotationTypeName("DftGDT")));
    // The texts are already registered, so the second body refers to them even at index 3, where
    // the first one wrote them out.
    EXPECT_EQ(Value(*part, next, "StringList"), "8381" + Ref(*part, value) + Ref(*part, reference) + "FE");
    // Attached to geometry: the user surface T - 2.
    const SpecObjectEntry& feature = *part->m_partSpecObjects.back();
    // The second feature is the last object, so the size of the list minus 2 is the number of its
    // user surface.
    const std::string user = part->EncodeIntHex(static_cast<int>(part->m_partSpecObjects.size()) - 2);
    if (r <= 6) { EXPECT_EQ(feature.Data->Attributes.at(0).Value, user + "81"); }
    else { EXPECT_EQ(feature.Data->BlockValues.at(0).ValueHex, "82" + user + "8102"); }
  }
}

TEST_F(GeometricalTolerance, FrameColourParallelDisplayAndExplicitLeaders) {
  struct Case {
    int red, green, blue;
    const char* vpLine;
  };
  // A red of -1 gives FFFFFF, whatever green and blue hold. Other values keep their low byte: 300
  // - 256 = 44 is 2C, and 18 is 12.
  for (const Case& c : {Case{-1, 0, 0, "8EEE8439FFFFFF010100"}, Case{300, 18, 0, "8EEE84392C1200010100"},
                        Case{1, 2, 3, "8EEE8439010203010100"}}) {
    auto part = Part(9);
    K7RDrwGeometricalTolerance gdt;
    SetRows(gdt, 1);
    SetRow(gdt.toleranceRows[0], 1, {"0.1"});
    gdt.textProperties.frameRed = c.red;
    gdt.textProperties.frameGreen = c.green;
    gdt.textProperties.frameBlue = c.blue;
    ASSERT_EQ(part->SetAnnotation(&gdt), 0);
    // Relies on VPLine being the body's last property, as the order checked in the body test
    // ensures.
    EXPECT_EQ(Properties(*part, First(*part, Find(*part, "DftGDT"))).back(), std::string("VPLine=") + c.vpLine);
  }
  // IsParallelToScreen: one property and count 130 below 4, two and 131 at 4-6, two and 132 from 7.
  for (const auto& [r, count] : {std::pair{2, 130}, std::pair{4, 131}, std::pair{7, 132}}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RDrwGeometricalTolerance gdt;
    SetRows(gdt, 1);
    SetRow(gdt.toleranceRows[0], 1, {"0.1"});
    // The feature gets these properties, not the body, so the last object of the part is the one
    // examined.
    gdt.viewSet.parallelToScreen = 1;
    ASSERT_EQ(part->SetAnnotation(&gdt), 0);
    const SpecObjectEntry& feature = *part->m_partSpecObjects.back();
    std::vector<std::string> names;
    for (const SpecPropertyRecord& p : feature.Properties) names.push_back(p.Name.value_or("") + "=" + p.Value);
    std::vector<std::string> expected = {"TPSDisplayParallelOnScreen=8382"};
    if (r >= 4) expected.push_back("TPSZoomableOnScreen=8382");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(feature.PropertyCount, count);
  }
  // Two explicit leaders: no "LeaderList" link, the position at B + 2, then the leaders.
  auto part = Part(10);
  K7RDrwGeometricalTolerance gdt;
  SetRows(gdt, 1);
  SetRow(gdt.toleranceRows[0], 1, {"0.1"});
  gdt.viewSet.leaders.leaderCount = 2;
  // An explicit leader needs arrays of its own: the leaders come from new[], the coordinates of
  // their points from malloc. The single point at the origin is enough, as only the order of the
  // objects matters here.
  gdt.viewSet.leaders.leaderArray = new K7RLeader[2];
  for (int i = 0; i < 2; ++i) {
    K7RLeader& leader = gdt.viewSet.leaders.leaderArray[i];
    leader.pointCount = 1;
    leader.firstCoordinates = static_cast<double*>(std::malloc(sizeof(double)));
    leader.secondCoordinates = static_cast<double*>(std::malloc(sizeof(double)));
    leader.firstCoordinates[0] = leader.secondCoordinates[0] = 0.0;
  }
  ASSERT_EQ(part->SetAnnotation(&gdt), 0);
  const std::uint32_t b = Find(*part, "DftGDT");
  const auto E = [&](std::uint32_t v) { return part->EncodeIntHex(static_cast<int>(v)); };
  const std::vector<std::string> links = Links(*part, First(*part, b));
  ASSERT_GE(links.size(), 2u);
  EXPECT_EQ(links[0], "InactivationFlag:" + E(b + 1));
  // With no implicit leader ahead of it, the annotation position moves up to b + 2 from the b + 4
  // it has with the leader flag.
  EXPECT_EQ(links[1], "AssocPos:" + E(b + 2));
  EXPECT_EQ(TypeOf(*part, First(*part, b + 2)), "DrwAssociativePosition");
  EXPECT_EQ(TypeOf(*part, First(*part, b + 3)), "DrwLeader");
  // The search starts after the first leader at b + 3. Finding the next at b + 5 shows that each
  // leader is followed by one object of its own before the next leader comes.
  EXPECT_EQ(Find(*part, "DrwLeader", b + 4), b + 5);
}

// Refusals change nothing: no counter, object, flag, registry entry or record.
TEST_F(GeometricalTolerance, RefusedToleranceChangesNothing) {
  auto part = Part(10);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("refused.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  const std::size_t specs = part->m_partSpecObjects.size();
  // The registry is measured too, because writing a body registers names and texts, and a late
  // refusal would leave them behind.
  const int strings = part->GetAnnotationStringCount();
  // Apart from noRows, which stays at its defaults, each tolerance is given a single defect;
  // otherwise the order of the checks would decide which code comes back.
  K7RDrwGeometricalTolerance noRows, typeZero, rowsAbsent, colour, leaders;
  SetRows(typeZero, 1);
  SetRow(typeZero.toleranceRows[0], 0, {"0.1"});
  // Counts two rows but has no array; it must get the same code as a tolerance without rows, and
  // the missing rows must not be read.
  rowsAbsent.toleranceRowCount = 2;
  SetRows(colour, 1);
  SetRow(colour.toleranceRows[0], 1, {"0.1"});
  colour.textProperties.textGreen = -1;
  SetRows(leaders, 1);
  SetRow(leaders.toleranceRows[0], 1, {"0.1"});
  leaders.viewSet.leaders.leaderCount = 1;
  struct Case {
    const char* what;
    int code;
    K7RDrwGeometricalTolerance* gdt;
  };
  const Case cases[] = {{"null", -5090, nullptr},           {"no row", -5093, &noRows},
                        {"first row of type 0", -5091, &typeZero}, {"rows counted, none given", -5093, &rowsAbsent},
                        {"text colour", -5080, &colour},    {"leader count without leaders", -5087, &leaders}};
  // The cases share one part, so the state checked below must have survived all six refusals.
  for (const Case& c : cases) EXPECT_EQ(part->SetAnnotation(c.gdt), c.code) << c.what;
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_firstAnnotationFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_TRUE(part->m_annotationObjectIds.empty());
  EXPECT_TRUE(part->m_annotationSpecObjects1.empty());
  EXPECT_EQ(part->m_partSpecObjects.size(), specs);
  EXPECT_EQ(part->GetAnnotationStringCount(), strings);
  part->CloseJournal();
}

TEST_F(GeometricalTolerance, TakenToleranceIsJournalled) {
  auto part = Part(10);
  ASSERT_EQ(part->OpenJournal(part.get(), out_.File("taken.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(part.get());
  K7RDrwGeometricalTolerance gdt;
  SetRows(gdt, 1);
  SetRow(gdt.toleranceRows[0], 3, {"0.1"});
  ASSERT_EQ(part->SetAnnotation(&gdt), 0);
  const std::string added = journal.Added();
  // Position 0 shows that the tolerance's entry is the first thing journalled, and the next check
  // that no second entity follows: the view and companions written along with it get no entry.
  EXPECT_EQ(added.find("<Entity" + std::to_string(journal.Next()) + " Type = \"K7RDrwGeometricalTolerance\">"), 0u);
  EXPECT_EQ(added.find("<Entity" + std::to_string(journal.Next() + 1)), std::string::npos);
  part->CloseJournal();
}

}  // namespace
