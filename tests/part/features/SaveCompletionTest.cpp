/*
 * Checks the steps that complete a set-up part when it is saved: catalog links, display
 * properties, capture links and datum references, first one by one and then together through
 * RunSaveTimeSteps. The steps mostly fill in records that earlier writers left, so the tests put
 * capture and datum objects into m_partSpecObjects and register their ids in the part's lists
 * first. A step returns 0, or kSaveStepIncomplete when something it needs is absent, while the
 * rest of its work is still done. Expected values differ between the compact form, up to release
 * index 6, and the sectioned form from index 7.
 */
#include "tests/part/features/SetupFixture.h"

#include "part/SpecStream.h"

using namespace setup_test;

namespace {

// Object ids start at 1 and the vector at 0; an id past the end throws from at().
SpecObjectEntry& MutableEntry(CCatV5Part& part, int id) { return *part.m_partSpecObjects.at(id - 1); }

// A capture object as the annotation writer leaves it: a first data attribute
// (compact form) or a first data link (sectioned), five header links and a first
// property.
int AddCaptureObject(CCatV5Part& part) {
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->Header->TypeName = "Capture";
  entry->Header->DataBlocks.resize(5);
  entry->Data->Attributes.push_back(SpecAttributeRecord{});
  entry->Data->BlockValues.push_back(SpecLinkRecord{});
  SpecPropertyRecord property;
  property.Name = "CaptureState";
  property.Value = "8381";
  entry->Properties.push_back(property);
  part.m_partSpecObjects.push_back(std::move(entry));
  const int id = static_cast<int>(part.m_partSpecObjects.size());
  part.m_captureObjectIds.push_back(id);
  part.m_captureAnnotationLists.emplace_back();
  part.m_captureBodyLists.emplace_back();
  return id;
}

// A datum element object.
int AddDatumObject(CCatV5Part& part) {
  // Datum numbers start at 1 and are separate from object ids: the first datum of a fresh part is
  // number 1 but object 15.
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->Header->TypeName = "Datum";
  part.m_partSpecObjects.push_back(std::move(entry));
  const int id = static_cast<int>(part.m_partSpecObjects.size());
  part.m_datumObjectIds[++part.m_datumElementCount] = id;
  return id;
}

constexpr const char* kDocumentId = "0123456789ABCDEF0011223344556677";

}  // namespace

TEST_F(SetupTest, CatalogLinksWithoutKindsAreTheFourFixedLinks) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    // Set-up itself writes seven links (88). This step replaces them with the fixed four, so the
    // value opens with 85, the count plus 0x81.
    part->m_linkKinds = {0, 4};  // kinds that give no catalog link
    EXPECT_EQ(part->UpdateCatalogLinks(), 0);
    // Links are written as 0x80 plus their number: 82, 84, 87 and 8B are 2, 4, 7 and 11. From
    // index 7 an extra 81 follows each link.
    EXPECT_EQ(Header(*part, 1).Attributes[0].Value,
              r <= 6 ? "858182E8016F84E8016F87E8016F8BE8016FFE"
                     : "858182E8016F8184E8016F8187E8016F818BE8016F81FE");
  }
}

TEST_F(SetupTest, CatalogLinksOfTheAxisSystemAndTheFirstTopologyAttribute) {
  struct Case {
    int r;
    const char* value;
  };
  // Link number 12 for kind 1 appears as 8C after the four fixed links, and the leading count
  // rises from 85 to 86.
  const Case cases[] = {
      {0, "868182E8016F84E8016F87E8016F8BE8016F8CE8016FFE"},
      {6, "868182E8016F84E8016F87E8016F8BE8016F8CE8016FFE"},
      {7, "868182E8016F8184E8016F8187E8016F818BE8016F818CE8016F81FE"},
      {18, "868182E8016F8184E8016F8187E8016F818BE8016F818CE8016F81FE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    part->m_linkKinds = {1};
    part->m_linkIndexByKind[1] = 12;
    EXPECT_EQ(part->UpdateCatalogLinks(), 0);
    EXPECT_EQ(Header(*part, 1).Attributes[0].Value, c.value);
  }
  // Both kinds, in the order they were registered.
  auto part = SetUpPart(3, 2);
  // Kind 3 was listed first, so its link 14 (8E) precedes link 16 (90) of kind 1; kind 0 adds
  // nothing.
  part->m_linkKinds = {3, 0, 1};
  part->m_linkIndexByKind[3] = 14;
  part->m_linkIndexByKind[1] = 16;
  EXPECT_EQ(part->UpdateCatalogLinks(), 0);
  EXPECT_EQ(Header(*part, 1).Attributes[0].Value, "878182E8016F84E8016F87E8016F8BE8016F8EE8016F90E8016FFE");
  // A listed kind without a link number is left out and reported.
  part->m_linkKinds = {1};
  // The link number -1 must not reach the text, and the count has to drop back to 85 with it.
  part->m_linkIndexByKind[1] = -1;
  EXPECT_EQ(part->UpdateCatalogLinks(), CCatV5Part::kSaveStepIncomplete);
  EXPECT_EQ(Header(*part, 1).Attributes[0].Value, "858182E8016F84E8016F87E8016F8BE8016FFE");
}

// Changed visibility gives a VPGlobal row and changed transparency a VPAsm row. The step appends
// the property and raises PropertyCount by one; at index 9 the root has no dated properties, so
// the new row stands alone while the count goes from 0x84 to 0x85.
TEST_F(SetupTest, DisplayPropertiesOfThePartRoot) {
  auto part = SetUpPart(5, 2);
  const std::uint8_t before = Entry(*part, 2).PropertyCount;
  part->m_displayProperties.visibility = 0;
  EXPECT_EQ(part->AddPartDisplayProperties(), 0);
  EXPECT_EQ(Rows(Entry(*part, 2).Properties).back(), "VPGlobal|8EEA84EFFF00");
  EXPECT_EQ(Entry(*part, 2).PropertyCount, before + 1);

  auto second = SetUpPart(9, 2);
  second->m_displayProperties.transparency = 55;
  EXPECT_EQ(second->AddPartDisplayProperties(), 0);
  EXPECT_EQ(Rows(Entry(*second, 2).Properties), (std::vector<std::string>{"VPAsm|8EEA8422C802"}));
  EXPECT_EQ(Entry(*second, 2).PropertyCount, 0x85);
}

// Object 20 is written as 95. The link goes into the middle of both lists, and the positions
// differ: before MainTool in the header, before CurrentFeature in the data part. Default display
// properties add no row.
TEST_F(SetupTest, ThePartMaterialLiteralIsLinkedFromTheRoot) {
  auto part = SetUpPart(8, 2);
  part->m_partMaterialLiteralId = 20;
  EXPECT_EQ(part->AddPartDisplayProperties(), 0);
  const auto header = Rows(Header(*part, 2).Attributes);
  ASSERT_EQ(header.size(), 8u);
  EXPECT_EQ(header[5], "MaterialLiteral|809F2B0100E8C017|FEFE");
  EXPECT_EQ(header[6], "MainTool|E0CEE8C017|FEFE");
  const auto data = Rows(Data(*part, 2).Attributes);
  ASSERT_EQ(data.size(), 7u);
  EXPECT_EQ(data[4], "MaterialLiteral||95");
  EXPECT_EQ(data[5], "CurrentFeature|8A|");
  EXPECT_TRUE(Entry(*part, 2).Properties.empty());
}

TEST_F(SetupTest, CapturesAtTheCompactReleases) {
  for (int r : {3, 6}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    part->m_idB = kDocumentId;
    const int capture = AddCaptureObject(*part);  // 15
    part->m_annotationObjectIds = {{1, 20}, {2, 21}};
    // Annotation numbers are looked up in m_annotationObjectIds and keep the order of the list: 2
    // and 1 give objects 21 and 20, hence 9695.
    part->m_captureAnnotationLists[0] = {2, 7, 1};  // 7 has no object and is left out
    part->m_captureBodyLists[0] = {0x01020304u};
    EXPECT_EQ(capture, 15);
    EXPECT_EQ(part->CompleteCaptureLinks(), 0);
    const SpecAttributeRecord& first = Data(*part, capture).Attributes[0];
    if (r == 3) {
      EXPECT_EQ(first.TypeCode, "8284");
      EXPECT_EQ(first.Value, "9695FE81");
      EXPECT_EQ(Header(*part, capture).DataBlocks[4].ValueHex, "");
      EXPECT_EQ(Entry(*part, capture).Properties[0].Value, "8381");
    } else {
      EXPECT_EQ(first.TypeCode, "8285");
      // At index 6 the capture's own reference, 90 for object 15, comes before the annotations;
      // index 3 has neither that nor body links, so the header link and property stay as they
      // were.
      EXPECT_EQ(first.Value, "909695FE81");
      // One body gives the count 82. Its number 0x01020304 is stored least significant byte first,
      // as 04030201.
      EXPECT_EQ(Header(*part, capture).DataBlocks[4].ValueHex,
                std::string("8281E5330000001103") + kDocumentId + "0700000005000904030201" +
                    "0543415449410C00000000000000000000041523474981");
      EXPECT_EQ(Entry(*part, capture).Properties[0].Value, "8382");
    }
    // The pending lists are emptied once they have been written.
    EXPECT_TRUE(part->m_captureAnnotationLists[0].empty());
    EXPECT_TRUE(part->m_captureBodyLists[0].empty());
  }
}

TEST_F(SetupTest, CapturesAtTheSectionedReleases) {
  auto part = SetUpPart(10, 2);
  part->m_idB = kDocumentId;
  const int empty = AddCaptureObject(*part);  // 15, nothing given
  const int full = AddCaptureObject(*part);   // 16
  part->m_annotationObjectIds = {{4, 30}};
  part->m_captureAnnotationLists[1] = {4};
  part->m_captureBodyLists[1] = {5, 6};
  EXPECT_EQ(part->CompleteCaptureLinks(), 0);
  // An empty capture still gets its own reference 90 but no annotation, so FE stands in that
  // place.
  EXPECT_EQ(Data(*part, empty).BlockValues[0].ValueHex, "8390FE8102");
  EXPECT_EQ(Header(*part, empty).DataBlocks[4].ValueHex, "8181818181814081");
  EXPECT_EQ(Entry(*part, empty).Properties[0].Value, "8381");
  EXPECT_EQ(Data(*part, full).BlockValues[0].ValueHex, "83919F8102");
  const std::string body = std::string("81E5330000001103") + kDocumentId + "07000000050009";
  const std::string end = "0543415449410C00000000000000000000041523474981";
  // The sixth byte is the body count plus 0x81: 81 for the empty capture, 83 for two bodies. One
  // block per body follows, and 4081 ends the link.
  EXPECT_EQ(Header(*part, full).DataBlocks[4].ValueHex,
            "818181818183" + body + "05000000" + end + body + "06000000" + end + "4081");
  EXPECT_EQ(Entry(*part, full).Properties[0].Value, "8382");
}

// The capture has four header links, but the step writes the fifth, and id 99 has no object. The
// annotation link stays empty too, so the capture is not half written.
TEST_F(SetupTest, ACaptureWithoutItsRecordsIsReportedAndLeftAlone) {
  auto part = SetUpPart(10, 2);
  const int capture = AddCaptureObject(*part);
  MutableEntry(*part, capture).Header->DataBlocks.resize(4);
  part->m_captureObjectIds.push_back(99);
  EXPECT_EQ(part->CompleteCaptureLinks(), CCatV5Part::kSaveStepIncomplete);
  EXPECT_EQ(Data(*part, capture).BlockValues[0].ValueHex, "");
}

TEST_F(SetupTest, DatumReferences) {
  struct Case {
    int r;
    const char* withCode;
    const char* withValue;
    const char* withoutCode;
  };
  // Each list ends with the count of the block's second list (none).
  const Case compact[] = {
      {0, "87", "838A8B81", "878181"}, {1, "88", "838A8B81", "888181"}, {6, "88", "838A8B81", "888181"}};
  // Two references give 83, then 8A and 8B for objects 9 and 10, then 81 for the empty second
  // list. A datum without references has both 81 counts in its type code and an empty value.
  for (const Case& c : compact) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    const int referred = AddDatumObject(*part);  // 15
    const int lonely = AddDatumObject(*part);    // 16
    const int excluded = AddDatumObject(*part);  // 17
    part->m_excludedDatumIds.insert(excluded);
    part->m_datumReferences.emplace(1, 9);
    part->m_datumReferences.emplace(1, 10);
    // Datum 3 has a reference but is excluded, so it must receive no attribute.
    part->m_datumReferences.emplace(3, 11);
    EXPECT_EQ(part->AddTPSDatumReferences(), 0);
    EXPECT_EQ(Rows(Data(*part, referred).Attributes), (std::vector<std::string>{std::string("?|") + c.withCode + "|" + c.withValue}));
    EXPECT_EQ(Rows(Data(*part, lonely).Attributes), (std::vector<std::string>{std::string("?|") + c.withoutCode + "|"}));
    EXPECT_TRUE(Data(*part, excluded).Attributes.empty());
  }
  for (int r : {7, 18}) {
    auto part = SetUpPart(r, 2);
    const int referred = AddDatumObject(*part);
    const int lonely = AddDatumObject(*part);
    part->m_datumReferences.emplace(1, 9);
    part->m_datumReferences.emplace(1, 100);
    EXPECT_EQ(part->AddTPSDatumReferences(), 0);
    ASSERT_EQ(Data(*part, referred).BlockValues.size(), 1u);
    // Object 100 takes two bytes, D1 and 64, where object 9 fits in the single byte 8A.
    EXPECT_EQ(Data(*part, referred).BlockValues[0].ValueHex, "838AD1648102");
    EXPECT_EQ(Data(*part, lonely).BlockValues[0].ValueHex, "818102");
  }
  // A datum number without an object is reported, the others are completed.
  auto part = SetUpPart(4, 2);
  const int datum = AddDatumObject(*part);
  // Raising the count to 2 without adding an object makes datum number 2 point to nothing.
  part->m_datumElementCount = 2;
  EXPECT_EQ(part->AddTPSDatumReferences(), CCatV5Part::kSaveStepIncomplete);
  EXPECT_EQ(Data(*part, datum).Attributes.size(), 1u);
}

TEST_F(SetupTest, SaveTimeStepsCompleteASetUpPartThatThenSerialises) {
  for (int bodyType : {0, 1, 2, 3}) {
    for (int r : kBoundaryReleases) {
      if (r < 4 && (bodyType == 1 || bodyType == 3)) continue;
      SCOPED_TRACE("release " + std::to_string(r) + " body type " + std::to_string(bodyType));
      auto part = SetUpPart(r, bodyType);
      EXPECT_EQ(part->RunSaveTimeSteps(), 0);
      // The main body got its lists: an empty body gets "FE" in the compact form.
      EXPECT_EQ(Data(*part, 9).Path.substr(Data(*part, 9).Path.size() - 2), r <= 6 && bodyType != 3 ? "FE" : "83");
      SpecStreamOptions options;
      options.releaseIndex = r;
      std::vector<std::uint8_t> out;
      EXPECT_GT(BuildSpecStream(*part, part->m_partSpecObjects, options, out), 0);
    }
  }
}

TEST_F(SetupTest, SaveTimeStepsRunInTheirOrder) {
  auto part = SetUpPart(7, 2);
  // A parameter set, display properties and an annotation link: the set is
  // object 15 and comes last in the root's list, after the annotation link.
  K7RParameter parameter;
  parameter.name = HostText("Flag");
  parameter.magnitude = 2;
  part->m_hasParameters = 1;
  part->m_parameterRecord = {&parameter, 1};
  part->m_hasAnnotations = 1;
  // Object 12 exists from set-up, so the annotation link has something to point at.
  part->m_annotationReleaseObjectId = 12;
  part->m_displayProperties.visibility = 0;
  EXPECT_EQ(part->RunSaveTimeSteps(), 0);
  const SpecAttributeRecord& list = Data(*part, 2).Attributes[0];
  EXPECT_EQ(list.TypeCode, "8881");
  // The last eight bytes are two entries: 8D for object 12 with its tag 80972C0000, then 90 for
  // object 15 with 81. The type code 88 counts seven entries, the five from set-up and these two.
  EXPECT_EQ(list.Value.substr(list.Value.size() - 16), "8D80972C00009081");
  EXPECT_EQ(Header(*part, 15).TypeName, "ParameterSet");
  EXPECT_EQ(Rows(Entry(*part, 2).Properties), (std::vector<std::string>{"VPGlobal|8EEA84EFFF00"}));
  // Four links instead of the seven from set-up show that the catalog step has run.
  EXPECT_EQ(Header(*part, 1).Attributes[0].Value, "858182E8016F8184E8016F8187E8016F818BE8016F81FE");
  // A missing annotation release object is reported; the other steps still run.
  auto second = SetUpPart(7, 2);
  second->m_hasAnnotations = 1;
  EXPECT_EQ(second->RunSaveTimeSteps(), -1);
  EXPECT_EQ(Header(*second, 1).Attributes[0].Value, "858182E8016F8184E8016F8187E8016F818BE8016F81FE");
}
