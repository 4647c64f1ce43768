// The first-annotation set-up of a part, the annotation set and one view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/part/features/SetupFixture.h"

namespace {

// Every byte of a hex text preceded by "3B01".
std::string Prefixed(const std::string& hex) {
  // Works on two digits at a time, so one byte becomes three: "0A" gives "3B010A". Writing the
  // bound as i + 1 < size keeps an empty text from wrapping the unsigned size, and a lone last
  // digit would be dropped.
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += "3B01" + hex.substr(i, 2);
  return out;
}

// The four pieces are 24, 8, 11 and 19 bytes, 62 in all. That is the 3E in the "223E000000" placed
// before the record in the link test, so a change of length here must be carried over there.
constexpr const char* kDraftCatalogRecord =
    "016F000000000D47656E657269634C6F6361746526000000"  // generic kind, U(38)
    "05446F6349641E00"                                  // "DocId", W16(30)
    "010446696C650466656174"                            // 01, "File", "feat"
    "11004472616674436174616C6F672E66656174";           // W16(17), "DraftCatalog.feat"
// The head is 26 digits long and its last byte, 02, sits at digits 24 and 25. That byte differs
// between templates: the fifth entry has 10 there.
constexpr const char* kTemplateHead = "9F220000000022000000002302";
constexpr const char* kTemplateHeadRest = "0000002100002100009FE002000000002202000000E00300000000";

// Each test makes its own part and must call RunAnnotationSetup itself before it adds views or
// activities. Objects are addressed by numbers that start at 1, both in the part's own list and in
// the annotation list.
class AnnotationSetup : public setup_test::SetupTest {
 protected:
  // Fills the link index table with -1, so no kind starts out pointing at an entry, whichever
  // release is asked for.
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = SetUpPart(release, 0);
    part->m_linkIndexByKind.fill(-1);
    return part;
  }
  // Copies the texts in list order, so a position in the result plus 52 is the string's id.
  static std::vector<std::string> Strings(const CCatV5Part& part) {
    std::vector<std::string> out;
    for (int i = 0; i < part.GetAnnotationStringCount(); ++i) out.emplace_back(part.GetAnnotationString(i));
    return out;
  }
  // A record carries its type name either as text or as a string id. Ids start at 52, so id 56 is
  // read from position 4. A null from the lookup becomes "?", which makes the comparison fail with
  // a readable value instead of building a string from null.
  static std::string NameOf(const CCatV5Part& part, const SpecObjectRecord& h) {
    if (h.TypeName) return *h.TypeName;
    const char* text = part.GetAnnotationString(static_cast<int>(h.NameId) - 52);
    return text != nullptr ? text : "?";
  }
  // Turns a number that starts at 1 into an index. Number 0 wraps to a huge index, and at() throws
  // for it as for a number past the end. The reference points into the part, so the part must
  // outlive it.
  static const SpecObjectEntry& First(const CCatV5Part& part, int number) {
    return *part.m_annotationSpecObjects1.at(static_cast<std::size_t>(number) - 1);
  }
};

TEST_F(AnnotationSetup, ObjectsLinksAndStringsByRelease) {
  // The expected values that change with the release. Up to release 3 the standard name is spelt
  // out: 04 is the three letters of "ISO" plus one, followed by 49534F. From release 7 a string id
  // stands in its place, such as 3A, which is 58, the id of "ISO" at release 9.
  struct Row {
    int release;
    const char* catalogLinks;
    const char* standardName;
    std::uint32_t catalogDataCode;
  };
  const Row rows[] = {
      {0, "868182E8016F8EE8016F84E8016F8DE8016F8CE8016FFE", "0449534FFE", 222},
      {2, "868182E8016F8EE8016F84E8016F8DE8016F8CE8016FFE", "0449534FFE", 222},
      {3, "868182E8016F8EE8016F84E8016F8DE8016F8CE8016FFE", "0449534FFE", 222},
      {7, "868182E8016F818EE8016F8184E8016F818DE8016F818CE8016F81FE", "39FE", 4},
      {9, "868182E8016F818EE8016F8184E8016F818DE8016F818CE8016F81FE", "3AFE", 1},
      {10, "868182E8016F818EE8016F8184E8016F818DE8016F818CE8016F81FE", "3AFE", 1},
      {11, "868182E8016F818EE8016F8184E8016F818DE8016F818CE8016F81FE", "3AFE", 1},
      {18, "868182E8016F818EE8016F8184E8016F818DE8016F818CE8016F81FE", "3AFE", 1},
  };
  for (const Row& row : rows) {
    // Adds the release to each failure message inside the loop, as the same checks run for all
    // rows.
    SCOPED_TRACE(row.release);
    auto part = Part(row.release);
    // Counted before the set-up runs, because the set-up appends the annotation set to this same
    // list and its number is worked out from the old size.
    const std::size_t fixed = part->m_partSpecObjects.size();
    ASSERT_EQ(part->RunAnnotationSetup(), 0);
    EXPECT_EQ(part->m_firstAnnotationFlag, 1);
    EXPECT_EQ(part->m_hasAnnotations, 1);

    // Five templates, L = 5 + 10.
    ASSERT_EQ(part->m_linkEntries.size(), 5u);
    EXPECT_EQ(part->AnnotationLinkIndex(), 15);
    // The first length is 26 + 54 + 10 digits of head plus 62 record bytes at six digits each: 90
    // + 372 = 462.
    const std::size_t lengths[] = {462, 414, 414, 510, 462};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(part->m_linkEntries[i].size(), lengths[i]) << i;
    // The first entry is compared in full; the others are checked by length, and two of them by
    // one detail each.
    EXPECT_EQ(part->m_linkEntries[0], std::string(kTemplateHead) + kTemplateHeadRest + "223E000000" +
                                          Prefixed(kDraftCatalogRecord));
    EXPECT_EQ(part->m_linkEntries[4].substr(24, 2), "10");
    EXPECT_NE(part->m_linkEntries[3].find(Prefixed("11035F9B5476000000DE35EFA7BF0000000100000000054341544941" "26000000")),
              std::string::npos);

    // The MechanicalPart's annotation class.
    const SpecObjectRecord& mechanical = Header(*part, 2);
    EXPECT_EQ(mechanical.ClassTag, "80982C0000");
    if (row.release < 7) {
      EXPECT_EQ(mechanical.Attributes.at(0).TypeCode, "80972C0000E8F41A");
    }

    // The annotation set after the fixed objects.
    ASSERT_EQ(part->m_partSpecObjects.size(), fixed + 1);
    const int s = static_cast<int>(fixed) + 1;
    // Keeps the number of the set, not its index. Views and the later completion of the set go by
    // it.
    EXPECT_EQ(part->m_annotationReleaseObjectId, s);
    const SpecObjectRecord& set = Header(*part, s);
    EXPECT_EQ(set.Kind, 3);
    EXPECT_EQ(*set.TypeName, row.release == 2 ? "Annotation Set.1" : "f4a2d38f3ddc11d3a929006094b99c4b.1");
    EXPECT_EQ(*set.EarlyType, "CATTPSSet");
    EXPECT_EQ(set.Stamp1, "80972C0000");
    // Release 0 starts with two blocks. Completing a set that has a capture adds a third one
    // there, as the capture test below shows.
    EXPECT_EQ(set.DataBlocks.size(), row.release == 0 ? 2u : 4u);
    // 83 is the encoded 2: small numbers are written as 81 hex plus the number. Releases below 11
    // put FE in front.
    EXPECT_EQ(Data(*part, s).Path, row.release < 11 ? "FE83" : "83");

    // Catalog manager and drafting standard first, the catalog's own manager third.
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), 2u);
    ASSERT_EQ(part->m_annotationSpecObjects2.size(), 0u);
    ASSERT_EQ(part->m_annotationSpecObjects3.size(), 1u);
    const SpecObjectEntry& manager = First(*part, 1);
    EXPECT_EQ(*manager.Header->TypeName, "catalogManager");
    EXPECT_EQ(manager.Header->LinkByte, 0xF6);
    EXPECT_EQ(manager.Header->LinkText, "AD82FA52000005504435E9A90000094B");
    EXPECT_EQ(manager.Header->HeaderFlags, 20);
    EXPECT_EQ(manager.Header->DescriptorMode, 0x81);
    EXPECT_EQ(manager.Header->Attributes.at(0).TypeCode, "80DF190000E8E018");
    EXPECT_EQ(manager.Header->Attributes.at(0).Value, row.catalogLinks);
    EXPECT_EQ(manager.Data->ClassSlot, row.catalogDataCode);
    EXPECT_EQ(manager.Properties.size(), row.release <= 6 ? 3u : 0u);
    const SpecObjectEntry& standard = First(*part, 2);
    EXPECT_EQ(*standard.Header->TypeName, "DrwStandard");
    EXPECT_EQ(standard.Header->DescriptorMode, 0xE5);
    // The last byte, 8F, is the encoded 14, one less than the link index of 15. It therefore moves
    // when the part already holds links.
    EXPECT_EQ(standard.Header->TypeDescriptor,
              "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000980000000000C000000000000000000000400000000"
              "8F");
    EXPECT_EQ(standard.Header->Attributes.at(0).Value, row.standardName);
    EXPECT_EQ(standard.Header->Attributes.at(1).Value, part->EncodeLengthHex(part->FindAnnotationString("ISO")) + "FE");
    const SpecObjectEntry& catalog = *part->m_annotationSpecObjects3.at(0);
    // Differs from the first manager's link text in the last byte alone, 57 in place of 4B, while
    // both managers carry the same catalog links.
    EXPECT_EQ(catalog.Header->LinkText, "AD82FA52000005504435E9A900000957");
    EXPECT_EQ(catalog.Header->Attributes.at(0).TypeCode, "80D9190000E8E018");
    EXPECT_EQ(catalog.Header->Attributes.at(0).Value, row.catalogLinks);
    if (row.release <= 6) {
      ASSERT_EQ(catalog.Properties.size(), 3u);
      EXPECT_EQ(catalog.Properties[0].Value, row.release == 2 ? "8481" : "81");
      EXPECT_EQ(catalog.Properties[1].Value, row.release == 0 || row.release == 3 ? "81" : "8F");
    }

    // The set-up runs once.
    ASSERT_EQ(part->RunAnnotationSetup(), 0);
    EXPECT_EQ(part->m_annotationSpecObjects1.size(), 2u);
    EXPECT_EQ(part->m_linkEntries.size(), 5u);
  }
}

TEST_F(AnnotationSetup, StringIdsAtRelease9) {
  auto part = Part(9);
  part->RunAnnotationSetup();
  // The order matters, since it fixes the ids: the first text is 52 and "ISO", at position 6, is
  // 58. A text inserted earlier would shift the ids stored in the records.
  const std::vector<std::string> expected = {"CATCatalogManager", "catalogManager", "catalogLinks", "",
                                             "DrwStandard", "StandardName", "ISO", "ParentName", "Version"};
  EXPECT_EQ(Strings(*part), expected);
  EXPECT_EQ(part->FindAnnotationString("CATCatalogManager"), 52);
  EXPECT_EQ(part->FindAnnotationString("ISO"), 58);
  EXPECT_EQ(part->FindAnnotationString("Version"), 60);
  const SpecObjectRecord& standard = *First(*part, 2).Header;
  EXPECT_EQ(standard.TypeFlagsB, 12);
  EXPECT_EQ(standard.TypeNameId, 56u);
  EXPECT_EQ(First(*part, 2).Data->ClassSlot, 2u);
  EXPECT_EQ(First(*part, 2).Data->Path, "82");  // E(type-name id 1)
  // Catalog strings are counted apart from the nine annotation strings above.
  EXPECT_EQ(part->GetCatalogStringCount(), 4);
}

TEST_F(AnnotationSetup, EarlierLinksMoveTheLinkIndex) {
  auto part = Part(4);
  part->m_linkKinds.push_back(1);
  // Placed before the set-up runs, so its five templates come after these two: 7 entries plus 10
  // give a link index of 17, and the descriptor ends in the encoded 16, 81 + 10 hex.
  part->m_linkEntries = {"AA", "BB"};
  part->RunAnnotationSetup();
  EXPECT_EQ(part->AnnotationLinkIndex(), 17);
  const std::string& descriptor = First(*part, 2).Header->TypeDescriptor;
  EXPECT_EQ(descriptor.substr(descriptor.size() - 2), "91");  // E(16)
}

TEST_F(AnnotationSetup, ActivitiesFirstAndLater) {
  auto part = Part(3);
  part->RunAnnotationSetup();
  // Numbers 1 and 2 are taken by the catalog manager and the drafting standard, so the first
  // activity is 3.
  const int first = part->AddActivity();
  const int second = part->AddActivity();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 4);
  const SpecObjectEntry& a = First(*part, first);
  EXPECT_EQ(a.Header->Kind, 2);
  EXPECT_EQ(*a.Header->TypeName, "Activity");
  // The first activity describes its type in full and spells out "Boolean" after 08, its seven
  // letters plus one.
  EXPECT_EQ(a.Header->TypeDescriptor,
            "2E00000011038086F01C00006EF135DAEBC0000B71B7070000000500092C000000000C000000000000000000000400000000"
            "8AFE84928108426F6F6C65616E81");
  EXPECT_EQ(a.Data->ClassSlot, 148u);
  EXPECT_EQ(a.Data->Path, "83FEFE");  // E(2) + "FEFE"
  EXPECT_EQ(a.Properties.size(), 3u);
  const SpecObjectEntry& b = First(*part, second);
  // FD goes with the short form for a type that is already described. The type is named by its id,
  // and "Boolean" becomes a string id, while the FE849281 between them stays as in the long form.
  EXPECT_EQ(b.Header->DescriptorMode, 0xFD);
  EXPECT_EQ(b.Header->TypeDescriptor, part->EncodeIntHex(part->FindAnnotationTypeName("Activity")) + "FE849281" +
                                          part->EncodeLengthHex(part->FindAnnotationString("Boolean")) + "81");
  EXPECT_EQ(b.Data->Path, "84FEFE");
}

TEST_F(AnnotationSetup, OneViewByRelease) {
  // A null releaseValue marks the releases with fewer than four blocks; the check of the last
  // block is skipped for them.
  struct Row {
    int release;
    std::size_t blocks;
    const char* releaseValue;  // last block at 3 and later
    const char* version;
  };
  const Row rows[] = {
      {0, 1, nullptr, "D4E8"},
      {2, 3, nullptr, "D5B0"},
      {3, 4, "828064C80000D50081818281", "D614"},
      {7, 4, "8280C9C80000818181818102D50081818281", "D7A4"},
      {9, 4, "8280BCCA0000818181818102D50081818281", "D86C"},
      {10, 4, "8280BCCA0000818181818102D50081818281", "D86C"},
      {11, 4, "8280BCCA0000818181818102D50081818281", "D86C"},
      {18, 4, "8280BCCA0000818181818102D50081818281", "D86C"},
  };
  // An origin of (1, 2, 3), then the directions (1, 0, 0) and (0, 1, 0). The distinct origin
  // numbers show in which order the parts are written.
  const double plane[9] = {1, 2, 3, 1, 0, 0, 0, 1, 0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.release);
    const int r = row.release;
    auto part = Part(r);
    part->RunAnnotationSetup();
    const int s = part->m_annotationReleaseObjectId;
    const int v = part->AddTPSView(plane, true);
    // The view itself goes into the part's list right after the set. Its seven helper objects go
    // into the annotation list, checked further down.
    EXPECT_EQ(v, s + 1);
    ASSERT_EQ(part->m_annotationViews, std::vector<std::uint32_t>{static_cast<std::uint32_t>(v)});
    const SpecObjectEntry& view = Entry(*part, v);
    EXPECT_EQ(*view.Header->EarlyType, "CATTPSView");
    EXPECT_EQ(*view.Header->TypeName,
              r == 2 ? std::string("Projected View.1") : std::string("83ac740f150011d4949b0004ac96129fProjView.1"));
    EXPECT_EQ(view.Header->Stamp1, "808B2C0000");
    ASSERT_EQ(view.Header->DataBlocks.size(), row.blocks);
    EXPECT_EQ(*view.Header->DataBlocks[0].ClassName, r <= 7 ? "CATTPSViewData" : "CATTPSViewDataUpgrade01");
    if (r == 0) {
      EXPECT_EQ(view.Header->DataBlocks[0].ValueHex, "8181");
    }
    if (r == 2) {
      EXPECT_EQ(view.Header->DataBlocks[2].ValueHex, "8DE7E8E8E8E7E8E8E8E7E8E8E8D50082828181");
    }
    if (row.releaseValue != nullptr) {
      EXPECT_EQ(view.Header->DataBlocks[3].ValueHex, row.releaseValue);
    }
    const std::string link = "E5330000001103AD82FA52000005504435E9A9000009490700000005000903000000";
    // Up to release 6 the link to the template is an attribute value; from release 7 the same link
    // sits in the first block value, with 82 in front and 02 at the end. The two branches
    // therefore look in different members.
    if (r <= 6) {
      EXPECT_EQ(view.Data->Path, "FEFE");
      ASSERT_EQ(view.Data->Attributes.size(), 1u);
      EXPECT_EQ(view.Data->Attributes[0].TypeCode, "8282");
      // The link's number (81), then each list's second count (81).
      EXPECT_EQ(view.Data->Attributes[0].Value,
                link + "0543415449410C0000000000000000000004000000008181" + (r >= 2 ? "8382FE81" : ""));
      EXPECT_EQ(view.PropertyCount, 130);
      EXPECT_EQ(*view.Properties.at(0).Name, "VPGlobal");
    } else {
      EXPECT_EQ(view.Data->ClassSlot, r == 7 ? 0u : 16u);
      // Refers to the annotation set by its encoded number. As with the set's own path, the FE in
      // front is gone from release 11.
      EXPECT_EQ(view.Data->Path, (r <= 10 ? "FE" : "") + part->EncodeIntHex(s));
      ASSERT_EQ(view.Data->BlockValues.size(), 4u);
      EXPECT_EQ(view.Data->BlockValues[0].ValueHex, "82" + link + "0543415449410C000000000000000000000400000000818102");
      EXPECT_EQ(view.Data->BlockValues[1].ValueHex, "82FE8102");
    }

    // W .. W + 6 after the catalog manager and the drafting standard.
    ASSERT_EQ(part->m_annotationSpecObjects1.size(), 9u);
    const char* names[] = {"View", "SolveManager", r <= 1 ? "AbsoluteAxis" : "SketchSupport", "Origin",
                           "HDirection", "VDirection", "DrwDressUp"};
    for (int i = 0; i < 7; ++i) {
      const SpecObjectRecord& h = *First(*part, 3 + i).Header;
      // Goes through NameOf because the name may be held as text or just as a string id, depending
      // on the record.
      EXPECT_EQ(NameOf(*part, h), names[i]) << i;
      EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(3 + i));
      EXPECT_EQ(h.DescriptorMode, 229) << i;  // every type is new in the first view
    }
    const SpecObjectEntry& drw = First(*part, 3);
    EXPECT_EQ(drw.Header->HeaderFlags, 21);
    EXPECT_EQ(drw.Header->ExtraHex, "80FFFFFFFF");
    EXPECT_EQ(drw.Header->TypeDescriptor,
              "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000910000000000C000000000000000000000400000000"
              "8F");
    EXPECT_EQ(drw.Header->Attributes.back().Value, std::string(row.version) + "FEFE");
    EXPECT_EQ(drw.Data->ClassSlot, r <= 7 ? 32u : 2u);
    ASSERT_EQ(drw.Data->Attributes.size(), 6u);
    // From release 7 each object reference in these values is followed by an extra 81. In the
    // first code 85 and 86 are the encoded 4 and 5, the SolveManager and the object after it.
    const std::string m = r >= 7 ? "81" : "";
    EXPECT_EQ(drw.Data->Attributes[0].TypeCode, "8381" + std::string("85") + m + "86" + m);
    EXPECT_EQ(drw.Data->Attributes[1].TypeCode, "8A");  // E(W + 6)
    EXPECT_EQ(drw.Data->Attributes[4].TypeCode, "FD85");
    // The sixth link is named by the id after "Geometries", which is "OutputGeoms".
    EXPECT_EQ(drw.Data->Attributes[5].NameId, drw.Data->Attributes[4].NameId + 1);
    EXPECT_STREQ(part->GetAnnotationString(static_cast<int>(drw.Data->Attributes[5].NameId) - 52), "OutputGeoms");
    if (r <= 6) {
      EXPECT_EQ(drw.PropertyCount, 133);
    }

    const SpecObjectEntry& support = First(*part, 5);
    // Ends in 90, the encoded 15, one more than the 8F that closes the descriptors of "View" and
    // "DrwStandard".
    EXPECT_EQ(support.Header->TypeDescriptor,
              "2E000000110309DC6411000000EB35DC480000000001070000000500090B000000000C000000000000000000000400000000"
              "90");
    const auto& attributes = support.Header->Attributes;
    // The directions are written before the origin, the reverse of the input order. E7 stands for
    // 1 and E8 for 0, so E7E8E8E8E7E8 is 1 0 0 0 1 0; 1, 2 and 3 follow. 8A is the encoded 9, the
    // number of values.
    EXPECT_EQ(attributes.at(attributes.size() - 2).Value,
              "8A81E7E8E8E8E7E8" + part->EncodeRealHex(1) + part->EncodeRealHex(2) + part->EncodeRealHex(3) + "FE");
    EXPECT_EQ(support.Data->ClassSlot, r <= 7 ? 68u : 82u);
    if (r <= 6) {
      EXPECT_EQ(support.PropertyCount, 134);
    }

    const SpecObjectEntry& origin = First(*part, 6);
    EXPECT_EQ(origin.Data->ClassSlot, r <= 7 ? 84u : 82u);
    if (r <= 1) {
      EXPECT_TRUE(origin.Header->Attributes.empty());
      // 86 is the encoded 5, the number of the axis or support object that the origin belongs
      // with. It appears twice here and again from release 9, there after the type-name id.
      EXPECT_EQ(origin.Data->Path, "8686FE");
      EXPECT_EQ(origin.Header->TypeDescriptor.substr(origin.Header->TypeDescriptor.size() - 4), "90FE");
    }
    if (r >= 9) {
      EXPECT_EQ(*origin.Header->SecondTypeName, "2DAxis_Origin");
      EXPECT_EQ(origin.Data->Path, part->EncodeIntHex(part->FindAnnotationTypeName("Origin")) + "8686");
    }

    const SpecObjectEntry& dressUp = First(*part, 9);
    ASSERT_EQ(dressUp.Data->Attributes.size(), 1u);
    EXPECT_EQ(dressUp.Data->Attributes[0].TypeCode, "8281");
    // 8B is the encoded 10. The list holds nine objects at this point, so the text link points at
    // the number that the next added object will get.
    EXPECT_EQ(dressUp.Data->Attributes[0].Value, "8B" + m + "FE");  // E(W + 7)
    EXPECT_EQ(dressUp.Data->ClassSlot, r <= 7 ? 132u : 18u);
    EXPECT_EQ(dressUp.Header->Attributes.size(), r >= 4 ? 6u : 5u);
  }
}

TEST_F(AnnotationSetup, ViewWithoutTextLinkAndASecondView) {
  auto part = Part(7);
  part->RunAnnotationSetup();
  part->AddTPSView(nullptr, false);
  // Without a text link FE takes the place of the object number; the 81 and the closing FE stay. A
  // null plane is accepted in both calls.
  EXPECT_EQ(First(*part, 9).Data->Attributes[0].Value, "FE81FE");
  part->AddTPSView(nullptr, true);
  const SpecObjectEntry& view = Entry(*part, part->m_annotationViews[1]);
  // The number at the end of the name counts views, so the second view ends in 2.
  EXPECT_EQ(*view.Header->TypeName, "83ac740f150011d4949b0004ac96129fProjView.2");
  // Later views name their types by id.
  EXPECT_EQ(First(*part, 10).Header->DescriptorMode, 253);
  EXPECT_FALSE(First(*part, 10).Header->TypeName.has_value());
}

TEST_F(AnnotationSetup, SetCompletionByRelease) {
  // Two views (as two annotations would give), two annotation features.
  for (int r : {5, 9}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    part->RunAnnotationSetup();
    const int s = part->m_annotationReleaseObjectId;
    const int w1 = part->AddTPSView(nullptr, true);
    const int w2 = part->AddTPSView(nullptr, true);
    // 40 and 41 are bare numbers; the test adds no objects for them. What is checked is how the
    // set lists them.
    part->m_annotationObjectIds = {{1, 40}, {2, 41}};
    ASSERT_EQ(part->AddTPSAnnotationSet(), 0);
    const auto E = [&](int n) { return part->EncodeIntHex(n); };
    const SpecObjectEntry& set = Entry(*part, s);
    if (r == 5) {
      ASSERT_EQ(set.Data->Attributes.size(), 3u);
      // Each block's references: its number, the first list, the (empty) second list.
      EXPECT_EQ(set.Data->Attributes[0].Value, "82" + E(2) + E(40) + E(41) + "81");
      // The count is 3 for two views, because the first view is listed once on its own and then
      // again among all views.
      EXPECT_EQ(set.Data->Attributes[1].Value, "83" + E(3) + E(w1) + E(w1) + E(w2) + "81");
      // Joins both lists, the features first and then the views: 2 + 2 = 4 references.
      EXPECT_EQ(set.Data->Attributes[2].Value, "84" + E(4) + E(40) + E(41) + E(w1) + E(w2) + "81");
      EXPECT_EQ(set.Header->DataBlocks[3].ValueHex, "82802CC90000D50081818281");
    } else {
      ASSERT_EQ(set.Data->BlockValues.size(), 4u);
      // Later releases leave out the leading block number: 83 here is the count, the encoded 2,
      // not the number of a block.
      EXPECT_EQ(set.Data->BlockValues[0].ValueHex, "83" + E(40) + E(41) + "8102");
      EXPECT_EQ(set.Data->BlockValues[1].ValueHex, E(3) + E(w1) + E(w1) + E(w2) + "8102");
      EXPECT_EQ(set.Data->BlockValues[2].ValueHex, "81" + E(4) + E(40) + E(41) + E(w1) + E(w2) + "04");
      EXPECT_EQ(set.Data->BlockValues[3].ValueHex, "");
      // The same value that a view carries in its fourth block at this release.
      EXPECT_EQ(set.Header->DataBlocks[3].ValueHex, "8280BCCA0000818181818102D50081818281");
    }
  }
}

TEST_F(AnnotationSetup, SetCompletionWithACaptureAtRelease0) {
  auto part = Part(0);
  part->RunAnnotationSetup();
  const int s = part->m_annotationReleaseObjectId;
  const int w1 = part->AddTPSView(nullptr, true);
  // Set by hand before the set is completed, since the completion reads this list to decide on the
  // capture block.
  part->m_captureObjectIds = {70};
  part->AddTPSAnnotationSet();
  const SpecObjectEntry& set = Entry(*part, s);
  ASSERT_EQ(set.Header->DataBlocks.size(), 3u);
  EXPECT_EQ(*set.Header->DataBlocks[2].Name, "SetCaptureBloc");
  EXPECT_EQ(set.Header->DataBlocks[2].ValueHex, "8181");
  ASSERT_EQ(set.Data->Attributes.size(), 3u);
  // 82 is the block number and the two 81 are encoded zeros: no annotation features and an empty
  // second list.
  EXPECT_EQ(set.Data->Attributes[0].Value, "828181");
  EXPECT_EQ(set.Data->Attributes[1].Value,
            "83" + part->EncodeIntHex(2) + part->EncodeIntHex(w1) + part->EncodeIntHex(w1) + "81");
  // With a capture at release 0 the third list holds the capture alone, a count of 1 and then 70.
  // The view is not repeated here, unlike in the third list at release 5.
  EXPECT_EQ(set.Data->Attributes[2].Value, "84" + part->EncodeIntHex(1) + part->EncodeIntHex(70) + "81");
}

TEST_F(AnnotationSetup, SetIsFoundByItsNumberNotByName) {
  auto part = Part(2);
  part->RunAnnotationSetup();
  // A host feature of the set's name, placed before the set, is left alone.
  const int s = part->m_annotationReleaseObjectId;
  auto impostor = std::make_unique<SpecObjectEntry>();
  impostor->Header->TypeName = "Annotation Set.1";
  // Inserting at index s - 1 gives the newcomer the number s and moves the real set to s + 1. The
  // stored number does not follow by itself, so the test raises it by hand.
  part->m_partSpecObjects.insert(part->m_partSpecObjects.begin() + (s - 1), std::move(impostor));
  part->m_annotationReleaseObjectId = s + 1;
  part->AddTPSAnnotationSet();
  EXPECT_TRUE(Entry(*part, s).Data->Attributes.empty());
  EXPECT_EQ(Entry(*part, s + 1).Data->Attributes.size(), 3u);
  // A part without a set is left unchanged.
  auto plain = Part(9);
  // The set-up never ran for this part, so there is no set to complete. The call still returns 0,
  // so the result does not tell whether a set was filled in.
  EXPECT_EQ(plain->AddTPSAnnotationSet(), 0);
}

}  // namespace
