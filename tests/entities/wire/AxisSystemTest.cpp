// Axis-system pieces: the feature-catalog links added once per document, the
// release tables of the top object, object record and parameters, the axis
// line of an axis vector and the visual record in the geometry container.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/output/HexText.h"
#include "entities/wire/AxisSystem.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kFirstTemplate =
    "9F2200000000220000000023000000002100002100009FE002000000002202000000E00300000000223C0000003B01013B016F3B01003B01"
    "003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B01743B01653B01243B0100"
    "3B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B"
    "01653B01613B01743B010F3B01003B01413B01783B01693B01733B01533B01793B01733B01743B01653B016D3B012E3B01663B01653B01"
    "613B0174";
const char* const kSecondTemplate =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022440000003B01113B01033B01833B01"
    "013B01433B012B3B01003B01003B01013B01B13B01393B01183B01213B01323B01003B01003B01003B01013B01003B01003B01003B0100"
    "3B01053B01433B01413B01543B01493B01413B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B"
    "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01413B01783B01693B01733B01533B01"
    "793B01733B01743B01653B016D3B012E3B01663B01653B01613B0174";

// The result holds half as many bytes as the text has characters, so two hex digits make one byte
// and an odd last digit gets no byte of its own.
Bytes FromHex(const std::string& hex) {
  Bytes bytes(hex.size() / 2);
  HexToBytes(hex, bytes.data(), bytes.size());
  return bytes;
}

// Matches the needle at whatever offset it occurs, so a test using this proves that a record is
// present but not where it stands. An empty needle matches too.
bool Contains(const Bytes& hay, const Bytes& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

class AxisSystemTest : public setup_test::SetupTest {
protected:
  // Reads back what the part has written so far. The flush comes first because the part still has
  // its stream open, and buffered bytes would be missing from the second handle opened here. The
  // copy's name wins over the plain file name when it is set. If the file can't be opened the
  // result is empty, which shows up later as a failed search for the record.
  static Bytes Output(CCatV5Part& part) {
    std::fflush(part.m_output);
    Bytes bytes;
    std::FILE* in = std::fopen(part.m_fileNameCopy.empty() ? part.m_fileName.c_str() : part.m_fileNameCopy.c_str(), "rb");
    if (in == nullptr) return bytes;
    // Held as int because EOF must stay distinct from the byte FF, which is common in binary
    // output.
    int c;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(in);
    return bytes;
  }
  // Sets the three directions only. The origin keeps its default, and the expected doubles below
  // rely on that default being 0, 0, 0.
  static AxisSystemData UnitAxes() {
    AxisSystemData data;
    data.xAxis = {1, 0, 0};
    data.yAxis = {0, 1, 0};
    data.zAxis = {0, 0, 1};
    return data;
  }
  // The values cover both link forms: 5 fits in one byte, 85, while 130 to 150 take two, such as
  // 08 8C for 140. Changing an id here means changing kPartA as well.
  static AxisSystemVisualIds Ids() {
    AxisSystemVisualIds ids;
    ids.ownObject = 150;
    ids.faces = {140, 141, 142};
    ids.axes = {130, 133, 136};
    ids.originVertex = 5;
    return ids;
  }
};

// Part A: two link lists in the compact form of geometry links: 81 and own 150
// (08 96), then 87 and F1-F3, E1/E4/E7, V1 5 (85): 17 bytes.
const std::string kPartA = "81089687088C088D088E08820885088885";
const std::string kZero = "0000000000000000";
const std::string kOne = "000000000000F03F";
// Twelve doubles in the order origin, X, Y, Z, least significant byte first: 12 * 8 = 96 bytes,
// the 60 (hex) in the length word of the early record. It must stay below kZero and kOne, since
// strings at namespace scope are built in the order they are defined.
const std::string kDoubles = kZero + kZero + kZero + kOne + kZero + kZero + kZero + kOne + kZero + kZero + kZero + kOne;

TEST_F(AxisSystemTest, LinkTemplatesAreAddedOncePerDocument) {
  auto part = NewPart(12, 2);
  ASSERT_TRUE(part->m_linkEntries.empty());
  EXPECT_EQ(AxisSystemLinkIndex(*part), -1);
  EXPECT_EQ(AddAxisSystemLinks(*part), 12);
  ASSERT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->m_linkEntries[0], kFirstTemplate);
  EXPECT_EQ(part->m_linkEntries[1], kSecondTemplate);
  // The two templates share a single kind entry, so the two vectors differ in length after one
  // call.
  EXPECT_EQ(part->m_linkKinds, std::vector<int>{1});
  // A second axis system adds nothing.
  EXPECT_EQ(AddAxisSystemLinks(*part), 12);
  EXPECT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->m_linkKinds.size(), 1u);
  EXPECT_EQ(AxisSystemLinkIndex(*part), 12);

  // After another group's entry the index counts it.
  auto other = NewPart(5, 2);
  // Kind 3 differs from the 1 stored for axis systems, so this group isn't taken for an existing
  // one. With one group in front the index is 12 + 1 = 13; the 12 is a base and not the release,
  // which is 5 here.
  other->m_linkKinds.push_back(3);
  other->m_linkEntries.push_back("00");
  EXPECT_EQ(AddAxisSystemLinks(*other), 13);
}

TEST_F(AxisSystemTest, AxisLineRunsOneHundredThousandAlongItsDirection) {
  struct Case {
    AxisVectorData data;
    AxisLineParameters expected;
  };
  // The first three values are origin + 50000 * direction, and the direction is kept unnormalised:
  // in the second case y is 20 + 50000 * 2 = 100020 and the direction stays 0, 2, 0. Stepping back
  // by parameter -50000 from that point gives the origin again.
  const Case cases[] = {
      {{{0, 0, 0}, {1, 0, 0}}, {50000, 0, 0, 1, 0, 0, 1.0, -50000, 50000}},
      {{{10, 20, 30}, {0, 2, 0}}, {10, 100020, 30, 0, 2, 0, 1.0, -50000, 50000}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeAxisLineParameters(c.data), c.expected);
}

TEST_F(AxisSystemTest, ReleaseTables) {
  struct Row {
    int release;
    const char* body;
    int typeCode;
    int field3;
    int subField3;
  };
  // The four columns change at different releases, so no single threshold can replace them: type
  // code at 10, field3 at 10 and 11, subField3 at 10 and 14. The body isn't monotonic either, as
  // release 11 goes back to the long form between 10 and 12.
  const Row rows[] = {
      {0, "01000000000001", 500, 64, 27},  {9, "01000000000001", 500, 64, 27},  {10, "05001400", 91, 68, 28},
      {11, "01000000000001", 91, 72, 28},  {12, "05001400", 91, 72, 28},        {13, "05001400", 91, 72, 28},
      {14, "05001400", 91, 72, 29},        {18, "05001400", 91, 72, 29},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AxisSystemTopBodyHex(row.release), row.body) << row.release;
    EXPECT_EQ(AxisSystemTopTypeCode(row.release), row.typeCode) << row.release;
    EXPECT_EQ(AxisSystemRecordField3(row.release), row.field3) << row.release;
    EXPECT_EQ(AxisSystemSubRecordField3(row.release), row.subField3) << row.release;
  }
}

TEST_F(AxisSystemTest, ParameterAndSubRecordRows) {
  const auto& params = AxisParameterRows();
  const char* names[] = {"OriginX", "OriginY", "OriginZ", "XAxisX", "XAxisY", "XAxisZ",
                         "YAxisX",  "YAxisY",  "YAxisZ",  "ZAxisX", "ZAxisY", "ZAxisZ"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_STREQ(params[i].name, names[i]);
    const bool origin = i < 3;
    // Indexes 3, 7 and 11 are XAxisX, YAxisY and ZAxisZ, the components that are 1 for unit axes.
    // Their literals have 82 where the other direction rows have 81.
    const bool diagonal = i == 3 || i == 7 || i == 11;
    EXPECT_STREQ(params[i].className, origin ? "OriginX" : "XAxisX");
    EXPECT_STREQ(params[i].literalHexBelow7, origin ? "FE849682" : diagonal ? "FE848882FE" : "FE848881FE");
    // The same literal as below 7 without its leading FE.
    EXPECT_STREQ(params[i].literalHexFrom7, origin ? "849682" : diagonal ? "848882FE" : "848881FE");
    if (origin) EXPECT_STREQ(params[i].literalText, "LENGTH");
    else EXPECT_EQ(params[i].literalText, nullptr);
    EXPECT_STREQ(params[i].secondTypeName, origin ? "LENGTH" : "Real");
    EXPECT_EQ(params[i].classKey, origin ? 33 : 34);
  }
  const auto& subs = AxisSystemSubRecordRows();
  // Three groups of one F and two E rows. E1, E4 and E7 are absent here; they are the edges linked
  // in kPartA.
  const std::string expected[] = {"F1", "E2", "E3", "F2", "E5", "E6", "F3", "E8", "E9"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(std::string(1, subs[i].kind) + std::to_string(subs[i].number), expected[i]);
  }
  // The last byte numbers the F rows first, 31 to 33, then the E rows, 34 to 39, so it follows
  // neither the row order nor the number in the name.
  const char* texts[] = {"0100000031", "0100000034", "0100000035", "0100000032", "0100000036",
                         "0100000037", "0100000033", "0100000038", "0100000039"};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(subs[i].text, texts[i]);
}

TEST_F(AxisSystemTest, VisualRecordBeforeAndFromRelease13) {
  const auto early = BuildAxisSystemVisualRecord(12, 2, Ids(), UnitAxes());
  EXPECT_EQ(early.value, 2u);
  EXPECT_EQ(early.first, 703);
  EXPECT_EQ(early.second, 179);
  EXPECT_EQ(early.byte, 0x81);
  // 17 link bytes, 100 for the length word and the 96 bytes of doubles, and 5 for the leading
  // length word plus the lead byte 81, which is kept in its own field and not in the hex: 122 in
  // total.
  EXPECT_EQ(early.length, 17u + 100u + 5u);
  EXPECT_EQ(early.hex, "11000000" + kPartA + "60000000" + kDoubles);

  const auto late = BuildAxisSystemVisualRecord(13, 2, Ids(), UnitAxes());
  EXPECT_EQ(late.value, 2u);
  EXPECT_EQ(late.first, 703);
  EXPECT_EQ(late.second, 179);
  EXPECT_EQ(late.byte, 0x81);
  // Here the 97 is 96 bytes of doubles and the closing 00. The length still includes 5 although
  // the hex has no length words, so it is 119 against 114 bytes of hex; don't derive one from the
  // other.
  EXPECT_EQ(late.length, 17u + 97u + 5u);
  EXPECT_EQ(late.hex, kPartA + kDoubles + "00");
}

TEST_F(AxisSystemTest, GeometryContainerCarriesTheVisualRecord) {
  for (int r : {12, 13}) {
    auto part = NewPart(r, 2);
    part->m_geometryNumbers[0] = 3;
    part->m_geometryNumbers[2] = 5;
    part->m_geometryNumbers[4] = 7;
    // Storing only queues the record; its bytes reach the file through WriteGeometryStream, so the
    // order of these calls matters. The 1 is the record number that opens the form below 13,
    // followed by 703 as BF02, 179 as B300 and the length 122 as 7A000000.
    StoreAxisSystemVisualRecord(*part, 1, Ids(), UnitAxes());
    ASSERT_EQ(part->m_axisSystemRecords.size(), 1u);
    ASSERT_EQ(part->WriteGeometryStream(), 0) << r;
    const Bytes out = Output(*part);
    // Below 13: number, kind word halves, d, lead byte, text; from 13 the lead byte and text.
    const Bytes record = r < 13 ? FromHex("01000000BF02B3007A00000081" "11000000" + kPartA + "60000000" + kDoubles)
                                : FromHex("81" + kPartA + kDoubles + "00");
    EXPECT_TRUE(Contains(out, record)) << r;
  }
}

}  // namespace

#include "tests/entities/brep/BRepFixture.h"

namespace {

class AxisSystemVectorTest : public test::BRepTest {};

// One curve object: format bytes 0D 13, type 100 (14 from index 10), the link
// count 80 up to index 10, then the nine line doubles.
TEST_F(AxisSystemVectorTest, AxisVectorWritesOneCurveObjectFromTheQueue) {
  for (int r : {0, 9, 10, 11, 18}) {
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    auto* vector = new CAxisVector();
    const int id = vector->CreateEntity({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(id, 115) << r;
    EXPECT_EQ(part->FindEntity(id), vector);
    const Bytes added = Flush();
    // Releases 9, 10 and 11 sit on both sides of the two header changes.
    const std::size_t header = r <= 9 ? 13 : r == 10 ? 11 : 12;
    // Nine doubles make 72 bytes; up to 10 the link count byte adds one.
    const std::uint32_t payload = r <= 10 ? 73 : 72;
    ASSERT_EQ(added.size(), header + payload) << r;
    test::RecordBytes body;
    if (r <= 10) body.U8(0x80);
    // The same nine values as the first case of the axis line test, for origin 0, 0, 0 and
    // direction 1, 0, 0.
    for (double v : {50000.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, -50000.0, 50000.0}) body.F64(v);
    EXPECT_EQ(Bytes(added.begin() + static_cast<std::ptrdiff_t>(header), added.end()), body.bytes()) << r;
    const Bytes lead = test::RecordHeader(r, 100, 14, payload, 115, 0, 0x13);
    // From 11 the last five header bytes are left out of the comparison, so only the first 7 of 12
    // are matched. Their number is still covered by the size check above.
    const std::size_t fixedPart = r <= 10 ? header : header - 5;
    EXPECT_EQ(Bytes(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(fixedPart)),
              Bytes(lead.begin(), lead.begin() + static_cast<std::ptrdiff_t>(fixedPart)))
        << r;
  }
}

}  // namespace

namespace {

SpecPropertyRecord Property(const char* name, const char* value) {
  SpecPropertyRecord property;
  property.Name = name;
  property.Value = value;
  return property;
}

SpecAttributeRecord Attribute(const char* name, const char* typeCode, const char* value) {
  SpecAttributeRecord attribute;
  attribute.Name = name;
  attribute.TypeCode = typeCode;
  attribute.Value = value;
  return attribute;
}

// The previous axis system: "_Cur" 82FE -> 81FE and line type 3 in the eighth
// VPLine byte, found by name even after a property placed before them.
TEST(AxisSystemCurrentTest, PreviousAxisSystemStopsBeingCurrent) {
  SpecObjectEntry entry;
  entry.Header->Attributes.push_back(Attribute("MMAlias", "8D81", "81"));
  entry.Header->Attributes.push_back(Attribute("_Cur", "E2E4E8C01C", "82FE"));
  // Carries the same value as VPLine, so a change made by position or by content instead of by
  // name would show up here.
  entry.Properties.push_back(Property("Other", "8EED8419FFFFFF0101"));
  entry.Properties.push_back(Property("VPLine", "8EED8419FFFFFF0101"));
  entry.Properties.push_back(Property("VPGlobal", "8EEA84C4FF00"));
  MarkAxisSystemNotCurrent(entry);
  EXPECT_EQ(entry.Header->Attributes[0].Value, "81");
  EXPECT_EQ(entry.Header->Attributes[1].Value, "81FE");
  EXPECT_EQ(entry.Header->Attributes[1].TypeCode, "E2E4E8C01C");
  EXPECT_EQ(entry.Properties[0].Value, "8EED8419FFFFFF0101");
  // Byte eight is the pair of digits at offset 14: 8E ED 84 19 FF FF FF 01 becomes 03 there, and
  // the ninth byte stays 01.
  EXPECT_EQ(entry.Properties[1].Value, "8EED8419FFFFFF0301");
  EXPECT_EQ(entry.Properties[2].Value, "8EEA84C4FF00");

  // A value too short for the eighth byte is not touched.
  SpecObjectEntry shortEntry;
  // Three bytes only, and the entry has no "_Cur" attribute either, so the call must also cope
  // with finding nothing to change.
  shortEntry.Properties.push_back(Property("VPLine", "8EED84"));
  MarkAxisSystemNotCurrent(shortEntry);
  EXPECT_EQ(shortEntry.Properties[0].Value, "8EED84");
}

}  // namespace
