// The axis line of a circle and its direction: "GSMAxisLine" and "GSMDirection"
// features with the ratio parameters, their eleven geometry objects each, the
// object records and the refused zero reference direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RTypes.h"
#include "entities/wire/AxisDirection.h"
#include "entities/wire/AxisLine.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/entities/wire/SingleEdgeExpectation.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using wire_test::ExpectedLine;
using wire_test::LineExpectation;

// Each neighbouring pair brackets at least one format change that the tests below expect: the
// literal prefix and property list between 6 and 7, the descriptor suffix between 10 and 11, the
// long descriptor between 11 and 16. The switches at 8 and 9 lie between 7 and 10.
const int kReleases[] = {0, 6, 7, 10, 11, 16, 18};
// No test creates a circle under this id. It is handed to CreateEntity and expected back as the
// "Element" reference in the feature's data part.
constexpr int kCircleSpecId = 40;

class AxisLineTest : public test::BRepTest {
protected:
  // A part of the release with a current geometrical set, the axis lines' body.
  void PartWithSet(int release) {
    // The tests call this once per release inside a loop, so each pass has to begin from a fresh
    // module and part. Counters, names and object ids would otherwise run on from the previous
    // release.
    Restart();
    // ASSERT macros return from the function they stand in, which therefore has to return void. A
    // failure here leaves this helper, not the calling test.
    ASSERT_NE(NewPart(release), nullptr);
    K7RBodyProp set;
    set.bodyType = 0;
    body = module->CreateCurrentBody(&set, 0);
    ASSERT_GT(body, 0);
    // Empties the queue of whatever creating the part and the set wrote, so that the next Flush()
    // in a test yields the axis line's bytes alone.
    Flush();
  }
  // Creates an axis line bound to the current part and set. After a success the part can find the
  // entity by its tag and the tests never delete it. After a failure it is deleted here and null
  // is returned, so callers check the pointer before using it.
  CAxisLine* Axis(const K7RVector& centre, const K7RVector& direction, const K7RAxisLine& axis,
                  const char* name = nullptr) {
    auto* line = new CAxisLine();
    line->BindToBody(part, body, false);
    const int id = line->CreateEntity(centre, direction, kCircleSpecId, &axis, name);
    // EXPECT rather than ASSERT, because a function that returns a value can't use the ASSERT
    // macros. The failure is still recorded with the release from SCOPED_TRACE.
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete line;
      return nullptr;
    }
    return line;
  }
  // Object ids count from 1 while the vector counts from 0, so id 1 is element 0. The id must lie
  // between 1 and the size of the list.
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
  // Uses the part's own encoder, so expected strings built with it check which id is referred to,
  // not how an integer is encoded.
  std::string Small(int v) { return part->EncodeIntHex(v); }

  int body = 0;
};

TEST_F(AxisLineTest, AxisLineGeometryPerRelease) {
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    PartWithSet(r);
    // Both tags have to be read before the creation, which moves them on. ExpectedLine needs the
    // first tag of the new objects and the last tag used before them.
    const int n = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int last = part->m_geometryTag;
    K7RAxisLine axis;
    CAxisLine* line = Axis({1, 2, 3}, {0, 0, 2}, axis);
    ASSERT_NE(line, nullptr);
    // The axis line is written with a finite range: 1e6 to each side up to release 3, 1e7 after
    // that. Of the releases in this loop, 0 takes the first branch.
    const double half = r <= 3 ? 1.0e6 : 1.0e7;
    // The direction (0, 0, 2) is expected back with its length of 2, so the entity must not
    // normalise what it is given.
    const LineExpectation e = {{1, 2, 3, 0, 0, 2, 1.0, -half, half}, -half, half, 0x03, true};
    EXPECT_EQ(Flush(), ExpectedLine(r, n, last, e));
    // The entity is known by the tag 13 above the first one, and the whole line uses 24 tags. With
    // n = 100 the line is 113 and the next free tag is 124.
    EXPECT_EQ(line->m_geometryId, n + 13);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], n + 24);
    // Type 0: no direction.
    EXPECT_EQ(line->DirectionId(), 0);
    EXPECT_EQ(part->FindEntity(n + 13), line);
  }
}

TEST_F(AxisLineTest, AxisLineRangeBelowRelease4AndFixedByteTotals) {
  // A total of 0 marks the case whose bytes are compared in full; the others compare the size
  // alone.
  struct Case {
    int release;
    std::size_t total;
  };
  // Release 3: [-1e6, 1e6]; from 11 the totals do not depend on the numbers.
  for (const Case& c : {Case{3, 0}, Case{11, 370}, Case{12, 358}, Case{13, 343}, Case{18, 343}}) {
    SCOPED_TRACE(c.release);
    PartWithSet(c.release);
    const int n = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int last = part->m_geometryTag;
    K7RAxisLine axis;
    CAxisLine* line = Axis({0, 0, 0}, {1, 0, 0}, axis);
    ASSERT_NE(line, nullptr);
    const test::Bytes written = Flush();
    if (c.total != 0) {
      EXPECT_EQ(written.size(), c.total);
      // The record length kept by the line covers all of its geometry objects together, so it
      // equals the size of everything flushed.
      EXPECT_EQ(line->m_recordLength, static_cast<int>(c.total));
    } else {
      const LineExpectation e = {{0, 0, 0, 1, 0, 0, 1.0, -1.0e6, 1.0e6}, -1.0e6, 1.0e6, 0x03, true};
      EXPECT_EQ(written, ExpectedLine(c.release, n, last, e));
    }
  }
}

TEST_F(AxisLineTest, AxisLineFeatureWithoutDirection) {
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    PartWithSet(r);
    K7RAxisLine axis;
    // New objects are appended, so the size before the creation plus 1 is the id the feature must
    // get. With 20 objects present it is 21.
    const std::size_t before = part->m_partSpecObjects.size();
    CAxisLine* line = Axis({0, 0, 0}, {0, 0, 1}, axis);
    ASSERT_NE(line, nullptr);
    const int id = line->m_specObjectId;
    EXPECT_EQ(id, static_cast<int>(before) + 1);
    // No configuration object and no direction follow.
    EXPECT_EQ(part->m_partSpecObjects.size(), before + 1);
    const SpecObjectEntry& entry = Entry(id);
    const SpecObjectRecord& h = *entry.Header;
    EXPECT_EQ(h.TypeName, "GSMAxisLine");
    EXPECT_EQ(h.ClassTag, "81");
    EXPECT_EQ(h.HeaderFlags, 0xF1);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    const std::string shortDescriptor =
        "2E0000001103809BE8250000584B36FA40D80008119E070000000500099C000000000C000000000000000000000400000000";
    const std::string longDescriptor =
        "3B0000001103809BE8250000584B36FA40D80008119E14000000120002100000000000000CB43ECB698A0000038E000C00000000000000000000048A69CB3E";
    // The long text is used from release 13. Before that the short one is, and below 11 it ends in
    // "88", which is 0x81 + 7, the compact form of the catalogue number checked in the next line.
    EXPECT_EQ(h.TypeDescriptor, r >= 13 ? longDescriptor : shortDescriptor + (r < 11 ? "88" : ""));
    EXPECT_EQ(h.TypeCatalogue, 7u);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMAxisLine") : std::nullopt);
    EXPECT_EQ(setup_test::Rows(h.Attributes),
              (std::vector<std::string>{"Element|808B2A0000E8D417|FEFE", "Direction|8021230000E8D417|FEFE",
                                        "Type|801B230000E8D41C|84FE", "VisuGraph|8005230000E8C01C|8001000010FE",
                                        "Component|8017230000E8E01A|FEFE", "Activity|D76BE9D41704|FEFE",
                                        "NewActivity|D76DE9D40804|FEFE", "FromExternalSpecification|D4CAE9D41A04|FEFE",
                                        "MMAlias|E114E8C012|FEFE"}));
    EXPECT_EQ(h.Attributes[8].Text, "Axis.1");
    EXPECT_EQ(setup_test::Rows(entry.Data->Attributes),
              (std::vector<std::string>{"Element|" + Small(kCircleSpecId) + "|FE", "Component|81|FE"}));
    EXPECT_EQ(entry.Data->ClassSlot, r >= 8 ? 82u : static_cast<std::uint32_t>(part->GetClassSlot(44)));
    // Default colour writes no "VPLine".
    EXPECT_EQ(entry.PropertyCount, r <= 6 ? 0x86 : 0x84);
    // Up to release 6 the count byte is 0x81 plus the number of properties, so 5 gives 0x86. From
    // 7 on it is 0x84 although a single property is left.
    EXPECT_EQ(entry.Properties.size(), r <= 6 ? 5u : 1u);
    EXPECT_EQ(entry.Properties.back().Value, "8EEA84C4FF00");
    // In its body's feature list.
    const auto& features = part->m_bodyFeatureLists[static_cast<std::size_t>(body) - 1];
    EXPECT_EQ(features.back(), id);
  }
}

TEST_F(AxisLineTest, AxisLineColourLayerVisibilityAndNames) {
  PartWithSet(5);
  K7RAxisLine coloured;
  coloured.red = 10;
  coloured.green = 20;
  coloured.blue = 255;
  coloured.layer = 300;
  CAxisLine* a = Axis({0, 0, 0}, {0, 0, 1}, coloured, "Axe");
  ASSERT_NE(a, nullptr);
  const SpecObjectEntry& first = Entry(a->m_specObjectId);
  EXPECT_EQ(first.PropertyCount, 0x87);
  ASSERT_EQ(first.Properties.size(), 6u);
  // The colour follows as three plain bytes: 10, 20, 255 become 0A 14 FF. This extra property
  // takes index 4 and moves the layer and visibility property to index 5.
  EXPECT_EQ(first.Properties[4].Value, "8EEB84010A14FF");
  // Layer 300 is 1 x 256 + 44, so the flag byte is 0x40 + 0x04 for a visible line and the low byte
  // is 0x2C.
  EXPECT_EQ(first.Properties[5].Value, "8EEA84442C00");
  EXPECT_EQ(first.Header->Attributes[8].Text, "Axe");
  EXPECT_EQ(first.Header->DescriptorMode, 0xE5);

  K7RAxisLine hidden;
  hidden.visibility = 0;
  // The same name again, so that the count suffix shows up. Being the second axis line of the
  // part, it also refers to the first one's descriptor (mode 0xFD) instead of carrying its own
  // (0xE5).
  CAxisLine* b = Axis({0, 0, 0}, {0, 0, 1}, hidden, "Axe");
  ASSERT_NE(b, nullptr);
  const SpecObjectEntry& second = Entry(b->m_specObjectId);
  EXPECT_EQ(second.Properties.back().Value, "8EEA84CDFF00");
  EXPECT_EQ(second.Header->Attributes[8].Text, "Axe_2");
  EXPECT_EQ(second.Header->DescriptorMode, 0xFD);
  EXPECT_EQ(b->m_show, 0);

  K7RAxisLine hiddenLayer;
  hiddenLayer.visibility = 0;
  hiddenLayer.layer = 513;
  CAxisLine* c = Axis({0, 0, 0}, {0, 0, 1}, hiddenLayer);
  ASSERT_NE(c, nullptr);
  // 513 = 2 x 256 + 1: flag 0x80 + 0x0D.
  EXPECT_EQ(Entry(c->m_specObjectId).Properties.back().Value, "8EEA848D0100");
  // The default name counts axis lines with user names too: this is the first unnamed one but the
  // third created, hence "Axis.3".
  EXPECT_EQ(Entry(c->m_specObjectId).Header->Attributes[8].Text, "Axis.3");
}

TEST_F(AxisLineTest, AxisLineWithDirectionAndRatioParameters) {
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    PartWithSet(r);
    K7RAxisLine axis;
    axis.axisType = 1;
    axis.directionX = 3;
    axis.directionY = 0;
    axis.directionZ = 4;
    const int n0 = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int last = part->m_geometryTag;
    CAxisLine* line = Axis({0, 0, 0}, {0.6, 0, 0.8}, axis);
    ASSERT_NE(line, nullptr);
    const int n = line->m_specObjectId;
    // Five objects are added: the axis line n, its direction n + 1 and the ratios n + 2 to n + 4.
    // The last id equals the size of the list.
    ASSERT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(n + 4));
    const SpecObjectEntry& entry = Entry(n);
    EXPECT_EQ(entry.Header->Attributes[2].Value, "82FE");
    // A reference list opens with 0x81 plus its number of entries: "82" here for one direction,
    // "84" below for three ratios. From release 7 each reference is followed by "81".
    const std::string component = "8281" + Small(n + 1) + (r >= 7 ? "81" : "");
    EXPECT_EQ(setup_test::Rows(entry.Data->Attributes),
              (std::vector<std::string>{"Element|" + Small(kCircleSpecId) + "|FE", "Direction|" + Small(n + 1) + "|FE",
                                        "Component|" + component + "|FE"}));

    // The direction: hidden, in no body list, its ratios next.
    auto* direction = dynamic_cast<CAxisDirection*>(part->FindEntity(line->DirectionId()));
    // The cast gives null both for an unknown id and for an entity of another class, so this one
    // check covers both before the pointer is used.
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->m_specObjectId, n + 1);
    EXPECT_EQ(direction->m_show, 0);
    const SpecObjectEntry& dir = Entry(n + 1);
    EXPECT_EQ(dir.Header->TypeName, "GSMDirection");
    EXPECT_EQ(dir.Header->HeaderFlags, 0x41);
    EXPECT_EQ(dir.Header->ClassTag, "81");
    EXPECT_EQ(dir.Header->Stamp1, "81");
    EXPECT_EQ(dir.Header->LinkField, "81");
    EXPECT_EQ(dir.Header->InstanceNumber, 1u);
    EXPECT_EQ(setup_test::Rows(dir.Header->Attributes),
              (std::vector<std::string>{
                  "DirType|80CD280000E9D41C04|82FE", "ElementDir|81E9D41704|FEFE", "RatioX|806E620000E8D417|FEFE",
                  "RatioY|8074620000E8D417|FEFE", "RatioZ|8027620000E8D417|FEFE",
                  "VisuGraph|80C6280000E8C01C|8001001000FE", "Component|80C1280000E8E01A|FEFE",
                  "Activity|D76BE9D41704|FEFE", "NewActivity|D76DE9D40804|FEFE",
                  "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    const std::string suffix = r >= 7 ? "81" : "";
    EXPECT_EQ(setup_test::Rows(dir.Data->Attributes),
              (std::vector<std::string>{"RatioX|" + Small(n + 2) + "|", "RatioY|" + Small(n + 3) + "|",
                                        "RatioZ|" + Small(n + 4) + "|",
                                        "Component|8481|" + Small(n + 2) + suffix + Small(n + 3) + suffix +
                                            Small(n + 4) + suffix + "FE"}));
    EXPECT_EQ(dir.Properties.size(), r <= 6 ? 3u : 0u);
    const auto& features = part->m_bodyFeatureLists[static_cast<std::size_t>(body) - 1];
    // The last entry is still the axis line, although the direction was created after it.
    EXPECT_EQ(features.back(), n);

    // The ratios keep the numbers given, 3, 0 and 4. They are not scaled to the unit vector (0.6,
    // 0, 0.8) that the geometry uses.
    const double ratios[] = {3, 0, 4};
    const int ratioX = part->FindPartSpecObjectName("RatioX");
    for (int i = 0; i < 3; ++i) {
      const SpecObjectRecord& p = *Entry(n + 2 + i).Header;
      EXPECT_EQ(p.Kind, 2);
      EXPECT_EQ(p.TypeName, std::string("Ratio") + static_cast<char>('X' + i));
      EXPECT_EQ(p.LiteralReal, ratios[i]);
      EXPECT_EQ(p.HasLiteralReal, 1);
      EXPECT_EQ(p.LiteralHex, r < 7 ? "FE848882FE" : "848882FE");
      // All three ratios share the type name id of "RatioX". That is why the first one carries the
      // full descriptor and the other two just refer to that id.
      EXPECT_EQ(p.TypeNameId, static_cast<std::uint32_t>(ratioX));
      EXPECT_EQ(p.DescriptorMode, i == 0 ? 0xE5 : 0xFD);
      EXPECT_EQ(p.SecondTypeName, r >= 9 ? std::optional<std::string>("Real") : std::nullopt);
      if (i == 0) {
        EXPECT_EQ(p.TypeCatalogue, 9u);
        const std::string shortRatio =
            "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000903000000000C000000000000000000000400000000";
        EXPECT_EQ(p.TypeDescriptor,
                  r >= 13 ? std::string("3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F7"
                                        "0452BC6F700000021000C000000000000000000000400000000")
                          : shortRatio + (r < 11 ? "8A" : ""));
      } else {
        EXPECT_EQ(p.TypeDescriptor, Small(ratioX));
      }
      // The path names the owning direction n + 1. It ends in "FE" below release 7, loses that
      // ending at 7 and gains the shared type name id in front from 8 on.
      const std::string path = r < 7 ? Small(n + 1) + "83FE" : (r == 7 ? Small(n + 1) + "83" : Small(ratioX) + Small(n + 1) + "83");
      EXPECT_EQ(Entry(n + 2 + i).Data->Path, path);
    }

    // The direction's line runs from the origin to (3, 0, 4): mid (1.5, 0, 2),
    // unit (0.6, 0, 0.8), range [-2.5, 2.5]; its numbers follow the axis line's.
    const test::Bytes written = Flush();
    const test::Bytes axisBytes = ExpectedLine(
        r, n0, last, LineExpectation{{0, 0, 0, 0.6, 0, 0.8, 1.0, r <= 3 ? -1e6 : -1e7, r <= 3 ? 1e6 : 1e7},
                                     r <= 3 ? -1e6 : -1e7, r <= 3 ? 1e6 : 1e7, 0x03, true});
    // The axis line used the tags n0 to n0 + 23, so the direction starts at n0 + 24 with n0 + 23
    // as the last tag before it. The range comes from the length of (3, 0, 4), which is 5, halved.
    const test::Bytes directionBytes = ExpectedLine(
        r, n0 + 24, n0 + 23, LineExpectation{{1.5, 0, 2, 0.6, 0, 0.8, 1.0, -2.5, 2.5}, -2.5, 2.5, 0x03, true});
    test::Bytes both = axisBytes;
    both.insert(both.end(), directionBytes.begin(), directionBytes.end());
    EXPECT_EQ(written, both);
    EXPECT_EQ(direction->m_geometryId, n0 + 24 + 13);
  }
}

TEST_F(AxisLineTest, AxisLineObjectRecordLikeALine) {
  for (int r : {0, 10, 11, 14}) {
    SCOPED_TRACE(r);
    PartWithSet(r);
    const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
    const int record = part->m_geometryNumbers[CCatV5Part::kBRepMapId];
    K7RAxisLine axis;
    CAxisLine* line = Axis({0, 0, 0}, {0, 0, 1}, axis);
    ASSERT_NE(line, nullptr);
    const int flag = r >= 2 && r < 14 ? 1 : 0;
    test::RecordBytes header;
    // The length counts the bytes after itself, from the zero byte on: 40 up to release 9. At 10
    // the count grows from two to four bytes and a two-byte zero is added, giving 44; four more
    // zero bytes from 11 give 48.
    header.U16(2).U32(record).U32(r <= 9 ? 40 : (r == 10 ? 44 : 48)).U8(0);
    header.Raw({0x3F, 0xD9, 0x63, 0x41, 0x60, 0xC0, 0x07, 0x00}).U16(4).U32(line->m_specObjectId).U8(flag);
    if (r <= 9) header.U16(3);
    else header.U32(3);
    header.U32(record + 1).U32(record + 2).U32(record + 3).U16(0).U16(1).U16(4).U32(line->m_geometryId);
    if (r >= 10) header.U16(0);
    if (r >= 11) header.U32(0);
    const test::Bytes all1 = test::StreamBytes(part->m_objectStream1);
    // The stream already holds records of the part and its set, so the part behind the old size is
    // compared.
    EXPECT_EQ(test::Bytes(all1.begin() + static_cast<std::ptrdiff_t>(before1.size()), all1.end()), header.bytes());
    // Four numbers are used up: one for this record and three for the numbers it lists.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], record + 4);
  }
}

TEST_F(AxisLineTest, ZeroReferenceDirectionIsRefusedBeforeAnythingIsBuilt) {
  PartWithSet(13);
  const std::size_t objects = part->m_partSpecObjects.size();
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  for (int type : {1, 2}) {
    K7RAxisLine axis;
    axis.axisType = type;
    // A local object is enough here, unlike in Axis(): the creation is refused before any object
    // or tag is taken, which the checks after the loop confirm.
    CAxisLine line;
    line.BindToBody(part, body, false);
    EXPECT_EQ(line.CreateEntity({0, 0, 0}, {0, 0, 1}, kCircleSpecId, &axis, nullptr), CAxisLine::kErrZeroDirection);
  }
  CAxisDirection direction;
  direction.BindToBody(part, body, false);
  EXPECT_EQ(direction.CreateEntity(5, 0, 0, 0), CAxisDirection::kErrZeroDirection);
  EXPECT_EQ(part->m_partSpecObjects.size(), objects);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_TRUE(Flush().empty());
  // A zero axis direction of type 0 is written unchanged.
  K7RAxisLine plain;
  CAxisLine* line = Axis({0, 0, 0}, {0, 0, 0}, plain);
  ASSERT_NE(line, nullptr);
  // A second creation is refused before the direction is looked at.
  K7RAxisLine zero;
  zero.axisType = 1;
  // The zero direction would be refused by itself, so getting the other code proves the order of
  // the two checks.
  EXPECT_EQ(line->CreateEntity({0, 0, 0}, {0, 0, 1}, kCircleSpecId, &zero, nullptr), CAxisLine::kErrSecondCreation);
  // A null axis counts as a default one.
  auto* unnamed = new CAxisLine();
  unnamed->BindToBody(part, body, false);
  EXPECT_GT(unnamed->CreateEntity({0, 0, 0}, {1, 0, 0}, kCircleSpecId, nullptr, nullptr), 0);
  EXPECT_EQ(unnamed->DirectionId(), 0);
}

}  // namespace
