// Datum elements of a part: the TPS feature's names, blocks, data part and
// properties by release index, the order of its drafting objects, the part's
// datum-element operation with its label map, and a saved part read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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
using annotation_test::TypeOf;

// Little-endian: the low byte is written first, so U32(49) gives "31000000".
std::string U32(std::uint32_t v) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  return test::Hex(bytes);
}

// Hex text that stands ahead of the drafting object's number in the datum's link;
// DataPartByIndexAndForm appends U32(f) and a constant tail directly behind it.
constexpr const char* kLinkPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";

// The leader flag and the leader list are separate inputs: flag 1 here adds no leaders, AddLeaders
// does that.
std::unique_ptr<K7RDrwDatumElement> Datum(const char* label, unsigned char leaderFlag = 0) {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = setup_test::HostText(label);
  datum->viewSet.leaderFlag = leaderFlag;
  return datum;
}

// Makes one leader per entry with that many points, all at zero because calloc clears the memory.
// The array comes from new[] and the coordinates from calloc, so their release has to use delete[]
// and free. An empty list still gives a non-null array, with a count of 0.
void AddLeaders(K7RViewSet& view, std::initializer_list<int> pointCounts) {
  view.leaders.leaderCount = static_cast<int>(pointCounts.size());
  view.leaders.leaderArray = new K7RLeader[pointCounts.size()];
  int i = 0;
  for (int n : pointCounts) {
    K7RLeader& l = view.leaders.leaderArray[i++];
    l.pointCount = n;
    l.firstCoordinates = static_cast<double*>(std::calloc(static_cast<std::size_t>(n), sizeof(double)));
    l.secondCoordinates = static_cast<double*>(std::calloc(static_cast<std::size_t>(n), sizeof(double)));
  }
}

class DatumAnnotation : public annotation_test::AnnotationPartTest {
 protected:
  // Hides the base method to give the setup a default of true. The call must stay qualified, since
  // a plain Part(...) would call itself without end. Tests of SetAnnotation pass false, so that
  // they see the operation itself switch the containers on or leave them off.
  std::unique_ptr<CCatV5Part> Part(int release, bool annotationSetup = true) {
    return AnnotationPartTest::Part(release, annotationSetup);
  }
  // Flattens the header's blocks to "Name/Class=hex" in stored order, so one vector comparison
  // covers names, classes, values, order and count. Name and ClassName are dereferenced and have
  // to be set.
  static std::vector<std::string> Blocks(const SpecObjectEntry& e) {
    std::vector<std::string> out;
    for (const SpecLinkRecord& b : e.Header->DataBlocks) out.push_back(*b.Name + "/" + *b.ClassName + "=" + b.ValueHex);
    return out;
  }
  static std::vector<std::string> DataAttributes(const SpecObjectEntry& e) {
    std::vector<std::string> out;
    for (const SpecAttributeRecord& a : e.Data->Attributes) out.push_back(a.TypeCode + "=" + a.Value);
    return out;
  }
};

TEST_F(DatumAnnotation, NamesByFormAndIndexAndTheCounter) {
  struct Case {
    int release;
    bool nonSemantic;
    const char* prefix;
    const char* type;
  };
  // The two forms do not change prefix in the same way: the non-semantic one has "Datum." at index
  // 2 and the long string at 3 and 18, the semantic one has its string at 0 and "Simple Datum." at
  // 2.
  const Case cases[] = {{2, true, "Datum.", "CATTPSNonSemanticDatum"},
                        {3, true, "7cecb0fca0ed11d3a94e006094b99c4b.", "CATTPSNonSemanticDatum"},
                        {18, true, "7cecb0fca0ed11d3a94e006094b99c4b.", "CATTPSNonSemanticDatum"},
                        {2, false, "Simple Datum.", "CATTPSDatum"},
                        {0, false, "75a60f95400611d3a92c006094b99c4b.", "CATTPSDatum"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    auto part = Part(c.release);
    auto datum = Datum("A");
    // The same datum goes in twice. AddTPSDatumElement accepts the repeated label, which
    // SetAnnotation would refuse, and the second pass shows the suffix moving from 1 to 2.
    for (int k = 1; k <= 2; ++k) {
      const int d = part->AddTPSDatumElement(datum.get(), c.nonSemantic);
      // The returned id is the datum's one-based position, and the datum is the last object added;
      // the back() below depends on that.
      ASSERT_EQ(d, static_cast<int>(part->m_partSpecObjects.size()));
      const SpecObjectRecord& h = *part->m_partSpecObjects.back()->Header;
      EXPECT_EQ(*h.TypeName, c.prefix + std::to_string(k));
      EXPECT_EQ(*h.EarlyType, c.type);
      EXPECT_EQ(h.Kind, 3);
      EXPECT_EQ(h.Stamp1, "808C2C0000");
      EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(d));
    }
    EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kDatumElementCounter], 2);
    EXPECT_GT(part->FindPartSpecName("AnnotationDatumElement"), 0);
  }
}

// Index 4 shows a release block that index 0 lacks, 7 puts more bytes ahead of "D500" in the TTRS,
// status and release blocks, and 9 has another annotation class and DimsVisuBloc where index 0 has
// DimVisuBloc.
TEST_F(DatumAnnotation, BlocksByIndex) {
  const std::string rel7 = "8280F8C90000818181818102D500818182";
  struct Case {
    int release;
    bool nonSemantic;
    // Expected blocks in order. An extra "81" goes with the last place in the list: at index 0 the
    // status block ends in "818381" when it is last, but in "8183" when the semantic form puts
    // blocks after it.
    std::vector<std::string> blocks;
  };
  // Shift distance 0.0: R(0) = "E8".
  const Case cases[] = {
      {0, true,
       {"TTRSBloc/CATTPSTTRSData=D5008282808A2C0000", "AnnotBloc/CATTPSAnnotData=82E882FE81",
        "StatusBloc/CATTPSStatusData=8282D50083818381"}},
      {0, false,
       {"TTRSBloc/CATTPSTTRSData=D5008282808A2C0000", "AnnotBloc/CATTPSAnnotData=82E882FE81",
        "StatusBloc/CATTPSStatusData=8282D500838183", "LabelBloc/CATTPSCkeData=D500828280882C0000",
        "DimVisuBloc/CATTPSDimVisu=D500818181", "TargetsBloc/CATTPSDatumData=D50082828181"}},
      {4, true,
       {"TTRSBloc/CATTPSTTRSData=D5008282808A2C0000", "AnnotBloc/CATTPSAnnotData=82E882FE81",
        "StatusBloc/CATTPSStatusData=8282D500838183",
        "CATIARelease/CATTPSCATIAReleaseData=8280C9C80000D50081818281"}},
      {7, true,
       {"TTRSBloc/CATTPSTTRSData=81818181818100D5008282808A2C0000",
        "AnnotBloc/CATTPSAnnotData=8182E881818182FE814481",
        "StatusBloc/CATTPSStatusData=8282818181818102D500838183", "CATIARelease/CATTPSCATIAReleaseData=" + rel7 + "81"}},
      {9, false,
       {"TTRSBloc/CATTPSTTRSData=81818181818100D5008282808A2C0000",
        "AnnotBloc/CATTPSAnnotDataUpgrade01=8183E8E881818182FE814481",
        "StatusBloc/CATTPSStatusData=8282818181818102D500838183",
        "LabelBloc/CATTPSCkeData=81818181818100D500828280882C0000",
        "DimsVisuBloc/CATTPSDimVisuData=81818181818100D500818181",
        "CATIARelease/CATTPSCATIAReleaseData=8280BCCA0000818181818102D500818182",
        "TargetsBloc/CATTPSDatumData=81818181818100D50082828181"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    auto part = Part(c.release);
    auto datum = Datum("A");
    part->AddTPSDatumElement(datum.get(), c.nonSemantic);
    EXPECT_EQ(Blocks(*part->m_partSpecObjects.back()), c.blocks);
  }
}

TEST_F(DatumAnnotation, DataPartByIndexAndForm) {
  // The indexes sit on both sides of each change: 0 and 1 differ in the semantic form's last
  // attribute, 6 and 7 in attributes against block values, 7 and 8 in the class slot, 10 and 11 in
  // the path.
  for (int r : {0, 1, 6, 7, 8, 10, 11, 18}) {
    for (bool nonSemantic : {true, false}) {
      SCOPED_TRACE(std::to_string(r) + (nonSemantic ? " non-semantic" : " semantic"));
      auto part = Part(r);
      auto datum = Datum("A");
      // Has to be read before the add, which appends drafting objects: f is the number that the
      // first of them, the DrwDatumFeature, will get.
      const std::uint32_t f = static_cast<std::uint32_t>(part->m_annotationSpecObjects1.size()) + 1;
      const int d = part->AddTPSDatumElement(datum.get(), nonSemantic);
      const SpecObjectEntry& e = *part->m_partSpecObjects.back();
      const auto E = [&](int v) { return part->EncodeIntHex(v); };
      const std::string set = E(part->m_annotationReleaseObjectId);
      const std::string link = kLinkPrefix + U32(f) + "0543415449410C0000000000000000000004ADE9354481";
      if (r <= 6) {
        EXPECT_EQ(e.Data->Path, "FEFE");
        // Each reference list ends with the count of its second list (none).
        std::vector<std::string> expected = {"8282=" + (nonSemantic ? std::string("FE") : E(d - 2)) + "81",
                                             "8382=" + link + "81"};
        // The whole reference sits in the type code and the value is empty, hence the bare "=" at
        // the end.
        if (!nonSemantic) expected.push_back("8582" + E(d + 1) + (r == 0 ? "81868181" : "818682FE81") + "=");
        EXPECT_EQ(DataAttributes(e), expected);
        EXPECT_TRUE(e.Data->BlockValues.empty());
      } else {
        EXPECT_EQ(e.Data->ClassSlot, r == 7 ? 0u : 16u);
        EXPECT_EQ(e.Data->Path, r <= 10 ? "FE" + set : set);
        // The values come in groups of three whose third is empty. The non-semantic form has one
        // group, with "FE" in place of the id d - 2; the semantic form has two, the second holding
        // d + 1.
        std::vector<std::string> expected = {nonSemantic ? "82FE8102" : "82" + E(d - 2) + "8102",
                                             "82" + link + "8102", ""};
        if (!nonSemantic) {
          expected.push_back("8182" + E(d + 1) + "04");
          expected.push_back("82FE8102");
          expected.push_back("");
        }
        EXPECT_EQ(BlockValues(e), expected);
        EXPECT_TRUE(e.Data->Attributes.empty());
      }
    }
  }
}

TEST_F(DatumAnnotation, ScreenPropertiesByIndex) {
  struct Case {
    int release;
    unsigned char parallel;
    int countByte;
    std::vector<std::string> names;
  };
  // Up to index 6 the count byte is 129 plus the number of properties: 131 for two, 130 for one,
  // 129 for none. At 7 it is 132 with no property records, so there it cannot be worked out from
  // the list.
  const Case cases[] = {{6, 1, 131, {"TPSDisplayParallelOnScreen", "TPSZoomableOnScreen"}},
                        {3, 1, 130, {"TPSDisplayParallelOnScreen"}},
                        {5, 0, 129, {}},
                        {7, 1, 132, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    auto part = Part(c.release);
    auto datum = Datum("A");
    datum->viewSet.parallelToScreen = c.parallel;
    part->AddTPSDatumElement(datum.get(), true);
    const SpecObjectEntry& e = *part->m_partSpecObjects.back();
    EXPECT_EQ(e.PropertyCount, c.countByte);
    std::vector<std::string> names;
    for (const SpecPropertyRecord& p : e.Properties) {
      names.push_back(*p.Name);
      EXPECT_EQ(p.Value, "8382");
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(DatumAnnotation, DraftingObjectsInTheirOrder) {
  struct Case {
    unsigned char leaderFlag;
    // The list's backing array lives as long as the cases array it initialises. A Case copied to
    // somewhere that outlives cases would hold a dangling list.
    std::initializer_list<int> leaders;
    std::vector<std::string> types;
  };
  // Flag 1 without leaders still yields one DrwLeader, ahead of two positions. Given leaders come
  // after the first position, with a further position between them, so two leaders make 9 objects
  // against 6 for flag 0.
  const Case cases[] = {
      {1, {},
       {"DrwDatumFeature", "Activity", "DrwTextStyle", "DrwSubText", "LittSubText", "DrwLeader",
        "DrwAssociativePosition", "DrwAssociativePosition"}},
      {0, {}, {"DrwDatumFeature", "Activity", "DrwTextStyle", "DrwSubText", "LittSubText", "DrwAssociativePosition"}},
      {1, {2, 3},
       {"DrwDatumFeature", "Activity", "DrwTextStyle", "DrwSubText", "LittSubText", "DrwAssociativePosition",
        "DrwLeader", "DrwAssociativePosition", "DrwLeader"}},
  };
  for (int r : {3, 10}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(r) + " " + std::to_string(c.types.size()));
      auto part = Part(r);
      auto datum = Datum("A", c.leaderFlag);
      AddLeaders(datum->viewSet, c.leaders);
      const std::size_t before = part->m_annotationSpecObjects1.size();
      part->AddTPSDatumElement(datum.get(), true);
      ASSERT_EQ(part->m_annotationSpecObjects1.size(), before + c.types.size());
      for (std::size_t k = 0; k < c.types.size(); ++k) {
        EXPECT_EQ(TypeOf(*part, *part->m_annotationSpecObjects1[before + k]), c.types[k]) << k;
      }
      // The label is the sub-text's literal.
      const SpecObjectRecord& literal = *part->m_annotationSpecObjects1[before + 4]->Header;
      if (r <= 6) {
        // Up to index 6 the label is embedded at the end of the type descriptor, whose last byte
        // 41 is the "A". A descriptor shorter than 14 digits would make substr throw.
        EXPECT_EQ(literal.TypeDescriptor.substr(literal.TypeDescriptor.size() - 14), "FE849382FE0241");
      }
      else EXPECT_EQ(*literal.LiteralText, "A");
    }
  }
}

TEST_F(DatumAnnotation, PartOperationRegistersTheLabel) {
  auto part = Part(10, false);
  auto a = Datum("A");
  ASSERT_EQ(part->SetAnnotation(a.get()), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  EXPECT_EQ(part->m_datumElementCount, 1);
  ASSERT_EQ(part->m_datumLabelMap.count("A"), 1u);
  // A label leads to its object in two steps: this map gives the running number 1, and
  // m_datumObjectIds turns that number into the object id.
  EXPECT_EQ(part->m_datumLabelMap.at("A"), 1);
  const int d = static_cast<int>(part->m_partSpecObjects.size());
  EXPECT_EQ(part->m_datumObjectIds.at(1), d);
  EXPECT_EQ(part->m_excludedDatumIds.count(d), 1u);
  ASSERT_EQ(part->m_annotationObjectIds.size(), 1u);
  EXPECT_EQ(part->m_annotationObjectIds.begin()->second, d);

  // The same label again changes nothing; one differing in case is a label of its own.
  const std::size_t features = part->m_partSpecObjects.size();
  auto again = Datum("A");
  // The refusal adds no object and uses up no running number, which is why "a" gets 2 next.
  EXPECT_EQ(part->SetAnnotation(again.get()), -5099);
  EXPECT_EQ(part->m_partSpecObjects.size(), features);
  EXPECT_EQ(part->m_datumElementCount, 1);
  auto lower = Datum("a");
  EXPECT_EQ(part->SetAnnotation(lower.get()), 0);
  EXPECT_EQ(part->m_datumLabelMap.at("a"), 2);
  EXPECT_EQ(part->m_datumObjectIds.at(2), static_cast<int>(part->m_partSpecObjects.size()));
  EXPECT_EQ(part->m_annotationObjectIds.size(), 2u);

  // A label an entity's datum element took is refused on the part too.
  part->m_datumLabelMap.emplace("E", ++part->m_datumElementCount);
  auto taken = Datum("E");
  EXPECT_EQ(part->SetAnnotation(taken.get()), -5099);
  EXPECT_EQ(part->m_datumElementCount, 3);

  // Refusals before the label map is read.
  K7RDrwDatumElement unlabelled;
  EXPECT_EQ(part->SetAnnotation(&unlabelled), -5098);
  // The cast gives the null pointer the datum element's type, so the call resolves as it does for
  // a real datum.
  EXPECT_EQ(part->SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -5098);
  auto colour = Datum("C");
  colour->textProperties.textGreen = -1;
  // The bad colour value is refused before the label is registered, so "C" stays free.
  EXPECT_EQ(part->SetAnnotation(colour.get()), -5080);
  EXPECT_EQ(part->m_datumLabelMap.count("C"), 0u);
}

TEST_F(DatumAnnotation, RefusedDatumLeavesTheContainersOff) {
  auto part = Part(3, false);
  auto datum = Datum("A");
  // One leader of 16 points gets this datum refused; the leaders in DraftingObjectsInTheirOrder
  // have 2 and 3 points.
  AddLeaders(datum->viewSet, {16});
  EXPECT_EQ(part->SetAnnotation(datum.get()), -5087);
  // The refusal has to come before the containers are switched on, the label is entered or a V4
  // element is stored, as all four checks expect the untouched state.
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_firstAnnotationFlag, 0);
  EXPECT_TRUE(part->m_datumLabelMap.empty());
  EXPECT_TRUE(part->m_v4AnnotationElements.empty());
}

}  // namespace
