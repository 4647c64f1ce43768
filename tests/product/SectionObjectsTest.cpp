// Section planes of a product: the handle's checks in their order, the stored
// copy with its numbered name, the plane, group, result and interference objects
// written at close, the catalog references and the section group of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "TestSupport.h"
#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RViews.h"
#include "core/platform/Clock.h"
#include "product/CatV5Product.h"
#include "product/ProductScenes.h"
#include "product/ProductStructureContainer.h"

namespace {

// Indexes are cast straight to K7RV5Rx by MakeProduct. ObjectsOfTwoSections runs the whole list
// against one set of expected texts, so those objects have to come out the same for the seven
// indexes.
constexpr int kReleases[] = {0, 2, 3, 6, 7, 10, 18};

// T is deduced from the list, so {2, 3, 4} gives an int array and no length is passed on; the
// caller sets the matching count itself. T has to be a plain type, because the copy assigns into
// raw malloc memory where no constructor has run, and a release has to go through free.
template <typename T>
T* HostArray(std::initializer_list<T> values) {
  T* array = static_cast<T*>(std::malloc(sizeof(T) * values.size()));
  std::copy(values.begin(), values.end(), array);
  return array;
}

// An interference of three segments with 2, 3 and 4 points on component c.
void FillInterference(K7RInterference& in, int component) {
  in.componentId = component;
  in.red = 1;
  in.green = 2;
  in.blue = 3;
  in.segmentCount = 3;
  // The segment sizes have to add up to pointCount: 2 + 3 + 4 = 9. HandleChecks breaks this sum on
  // purpose by lowering pointCount to 8 and gets -6219.
  in.pointsOnEachSegment = HostArray({2, 3, 4});
  in.pointCount = 9;
  // 27 doubles are 9 points of 3 coordinates. calloc clears them, so after the next line the first
  // coordinate is 1.0 and the other 26 are 0.
  in.points = static_cast<double*>(std::calloc(27, sizeof(double)));
  in.points[0] = 1.0;
}

class SectionObjectsTest : public test::StillClockTest {
protected:
  // Increments the counter before building the path, so the products of one test go to
  // s1.CATProduct, s2.CATProduct and so on. Tests that make a product in a loop depend on this to
  // keep their output files apart.
  std::unique_ptr<CCatV5Product> MakeProduct(int release) {
    return std::make_unique<CCatV5Product>(out.File("s" + std::to_string(++made) + ".CATProduct").c_str(),
                                           static_cast<K7RV5Rx>(release), false, false, nullptr, false);
  }
  // Calls the section writer directly and so goes round the handle's CreateSection, whose refusals
  // HandleChecks covers. The section is passed as const and a copy is stored, so a test may change
  // it and pass it again, as StoredCopy does.
  static int Create(CCatV5Product& product, const K7RSectionPlane& section) {
    CProductSectionView writer(product);
    return writer.CreateSection(&section);
  }
  // gtest builds a new fixture for each test, so the numbering starts again at s1 in every test.
  int made = 0;
};

// An attribute can carry its name as text or as an id of the product's section name table, and
// either form matches here. The id > 0 guard keeps a failed lookup from matching an attribute
// whose NameId is 0. The result is the first match, or null, and points into the vector, so it is
// valid only while that list stays unchanged.
const SpecAttributeRecord* FindAttribute(const std::vector<SpecAttributeRecord>& attributes, const CCatV5Product& p,
                                         const char* name) {
  const int id = p.FindSectionName(name);
  for (const SpecAttributeRecord& a : attributes) {
    if ((a.Name && *a.Name == name) || (id > 0 && a.NameId == static_cast<std::uint32_t>(id))) return &a;
  }
  return nullptr;
}

std::string PropertyValue(const SpecObjectEntry& entry, const CCatV5Product& p, const char* name) {
  const int id = p.FindSectionAttributeName(name);
  for (const SpecPropertyRecord& r : entry.Properties) {
    if ((r.Name && *r.Name == name) || (id > 0 && r.NameId == static_cast<std::uint32_t>(id))) return r.Value;
  }
  return "<none>";
}

}  // namespace

// Components 0 to the count pass, count + 1 is refused, in the ids and in the
// interferences; empty arrays pass.
TEST_F(SectionObjectsTest, CheckSectionComponents) {
  auto product = MakeProduct(18);
  product->m_componentCount = 2;
  K7RSectionPlane section;
  // A default section has neither ids nor interferences, so there is nothing to refuse.
  EXPECT_EQ(product->CheckSectionComponents(&section), 0);
  // With m_componentCount at 2 the legal ids are 0, 1 and 2. The list uses each of them once, out
  // of order, so both ends of the range are covered.
  section.componentCount = 3;
  section.componentIds = HostArray({0, 2, 1});
  EXPECT_EQ(product->CheckSectionComponents(&section), 0);
  section.componentIds[1] = 3;
  EXPECT_EQ(product->CheckSectionComponents(&section), -6212);
  section.componentIds[1] = -1;
  EXPECT_EQ(product->CheckSectionComponents(&section), -6212);
  // The bad id is put back to 2 first. Otherwise the next -6212 could still come from the id list
  // and would say nothing about the interference.
  section.componentIds[1] = 2;
  section.interferenceCount = 1;
  section.interferences = new K7RInterference[1];
  section.interferences[0].componentId = 3;
  EXPECT_EQ(product->CheckSectionComponents(&section), -6212);
  section.interferences[0].componentId = 2;
  EXPECT_EQ(product->CheckSectionComponents(&section), 0);
  // Ids promised but missing name no component.
  K7RSectionPlane missing;
  missing.componentCount = 1;
  EXPECT_EQ(product->CheckSectionComponents(&missing), -6212);
}

// The stored copy: the layer only within 0..999, one root entry without ids,
// grid details whenever the grid is on, repeated names numbered.
TEST_F(SectionObjectsTest, StoredCopy) {
  auto product = MakeProduct(18);
  K7RSectionPlane section;
  section.layer = 1000;
  section.name = strdup("Cut");
  // The window has its grid on but no gridDetails. The stored copy has to supply them, which the
  // width of 100 below shows.
  section.resultsWindow = new K7RResultsWindow;
  section.resultsWindow->gridMode = 1;
  section.resultsWindow->visualisation = 1;
  section.thickness = 0.5;
  ASSERT_EQ(Create(*product, section), 0);
  EXPECT_EQ(product->m_hasSections, 1);
  ASSERT_EQ(product->m_sectionPlanes.size(), 1u);
  // This binds to the stored plane itself and not to the vector's slot, so growth of
  // m_sectionPlanes does not move what it refers to.
  const K7RSectionPlane& copy = *product->m_sectionPlanes[0];
  // 1000 is the first value past the range and is stored as -1; the section is still accepted,
  // with result 0.
  EXPECT_EQ(copy.layer, -1);
  EXPECT_STREQ(copy.name, "Cut");
  ASSERT_EQ(copy.componentCount, 1);
  EXPECT_EQ(copy.componentIds[0], 0);
  ASSERT_NE(copy.resultsWindow, nullptr);
  ASSERT_NE(copy.resultsWindow->gridDetails, nullptr);
  EXPECT_EQ(copy.resultsWindow->gridDetails->width, 100.0);
  EXPECT_EQ(copy.resultsWindow->visualisation, 1);
  EXPECT_EQ(copy.thickness, 0.5);

  // Cut, Cut, Cut give Cut, Cut_2, Cut_3; a host's Cut_4 first makes the
  // fourth Cut skip to Cut_5.
  section.layer = 999;
  ASSERT_EQ(Create(*product, section), 0);
  ASSERT_EQ(Create(*product, section), 0);
  // Order matters here: the host's Cut_4 has to be stored after Cut_3 and before the last Cut.
  // That last one then finds Cut, Cut_2, Cut_3 and Cut_4 taken and gets Cut_5.
  K7RSectionPlane other;
  other.name = strdup("Cut_4");
  ASSERT_EQ(Create(*product, other), 0);
  ASSERT_EQ(Create(*product, section), 0);
  const char* expected[] = {"Cut", "Cut_2", "Cut_3", "Cut_4", "Cut_5"};
  ASSERT_EQ(product->m_sectionPlanes.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(product->m_sectionPlanes[static_cast<std::size_t>(i)]->name, expected[i]);
  // 999 is the top of the range and is kept. Index 1 is the first copy made after the layer was
  // changed.
  EXPECT_EQ(product->m_sectionPlanes[1]->layer, 999);
}

// The objects of two sections, the first with an interference, for every
// release index: order, names, types, attributes, data parts and properties.
TEST_F(SectionObjectsTest, ObjectsOfTwoSections) {
  for (int release : kReleases) {
    SCOPED_TRACE(release);
    // A new product for each release starts with empty name tables and object lists. The ids,
    // counts and object numbers below hold only for the first two sections of a product.
    auto product = MakeProduct(release);
    product->m_componentCount = 1;
    // The entry is an index from 0 and the object number counts from 1, so 6 stands for object 7.
    // References to component 1 below therefore contain 07000000, while the root product appears
    // as 02000000.
    product->m_productStructure->m_componentObjectIndexes = {6};  // component 1: instance object 7
    K7RSectionPlane first;
    first.cutMode = 1;
    first.firstModeValue = 2;
    first.secondModeValue = 1;
    first.layer = 300;
    first.planeRed = 10;
    first.planeGreen = 20;
    // 256 does not fit in a byte, while the other two plane colour values do. The VPMesh value
    // expected for this section equals that of the second one, which sets no plane colour.
    first.planeBlue = 256;
    first.lineRed = 1;
    first.lineGreen = 2;
    first.lineBlue = 3;
    // The interference gives the first section a fourth object and a SectionResultList attribute.
    // The second section has neither.
    first.interferenceCount = 1;
    first.interferences = new K7RInterference[1];
    FillInterference(first.interferences[0], 1);
    ASSERT_EQ(Create(*product, first), 0);
    K7RSectionPlane second;
    second.name = strdup("Top");
    second.secondModeValue = 2;
    second.visibility = K7R_HIDE;
    second.componentCount = 2;
    second.componentIds = HostArray({1, 0});
    ASSERT_EQ(Create(*product, second), 0);
    // Turns the stored planes into m_sectionObjects and empties m_sectionPlanes, so both sections
    // have to be created before it runs.
    product->WriteSections();
    EXPECT_TRUE(product->m_sectionPlanes.empty());

    const SpecObjectList& list = product->m_sectionObjects;
    // The first section fills indexes 0 to 3 and the second 4 to 6. The fixed indexes used below
    // rest on this order, and the ASSERT stops the test before a shorter list could be indexed out
    // of range.
    ASSERT_EQ(list.size(), 7u);  // plane, group, result, interference; plane, group, result
    const std::string& id = product->m_productIdentifier;
    const std::string tail = "07000000050009020000000543415449410C00000000000000000000040000000081";

    // Plane 1: name and type as text with the descriptor and a link, data kind 222.
    const SpecObjectRecord& plane = *list[0]->Header;
    EXPECT_EQ(plane.TypeName, "Section.1");
    EXPECT_EQ(plane.Kind, 0);
    EXPECT_EQ(plane.HeaderFlags, 4);
    EXPECT_EQ(plane.DescriptorMode, 0xE5);
    EXPECT_EQ(plane.TypeDescriptor,
              "2E00000011038094279300000CC5374EB4CB0007A06C070000000500090D000000000C000000000000000000000400000000");
    // "81" is what plane 2 carries when it has no link, so being different from it is the sign
    // that plane 1 has one.
    EXPECT_NE(plane.LinkField, "81");
    EXPECT_EQ(plane.Stamp1, "81");
    ASSERT_EQ(plane.Attributes.size(), 8u);
    const char* planeNames[] = {"SectionPlaneHeight", "SectionPlaneWidth", "SectionPlaneThickness", "SectionPlanePos",
                                "SectionPlaneModes",  "SectionPlaneList",  "SectionResult",         "PlaneModeVisu"};
    const char* planeCodes[] = {"8096170000E8C00701",     "8097170000E8C00701", "8098170000E8C00701",
                                "80CB170000E8E007018D81", "80BE170000E8E01C01", "8095170000E8C41701",
                                "80BA170000E8C01701",     "80CF170000E8C01C0181"};
    // The adjacent literals "8581828282" and "84FE" join into one text, the value of
    // SectionPlaneModes. That leaves eight values for the eight names; a comma between the two
    // would shift the entries after them.
    const char* planeValues[] = {"E60000000000000040FE", "E60000000000000040FE", "E69A9999999999D93FFE",
                                 "E8E7E8E8E8E7E7E8E8E8E8E8FE", "8581828282" "84FE", "FEFE", "FEFE", "FEFE"};
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(plane.Attributes[i].Name, planeNames[i]);
      EXPECT_EQ(plane.Attributes[i].TypeCode, planeCodes[i]);
      EXPECT_EQ(plane.Attributes[i].Value, planeValues[i]);
    }
    const SpecObjectData& planeData = *list[0]->Data;
    EXPECT_EQ(planeData.ClassSlot, 222u);
    EXPECT_EQ(planeData.Path, "10E5330000001103" + id + tail);
    ASSERT_EQ(planeData.Attributes.size(), 2u);
    // The name table counts from 52: Section.1, then the eight attribute names.
    EXPECT_EQ(planeData.Attributes[0].NameId, 58u);
    EXPECT_EQ(planeData.Attributes[0].TypeCode, "83");
    EXPECT_EQ(planeData.Attributes[0].Value, "");
    // Section.1 takes 52, so the attribute names run from 53 to 60 in the order of planeNames.
    // SectionPlaneList is sixth, 52 + 6 = 58, and SectionResult seventh, 59. Inserting a name
    // before them would move both numbers.
    EXPECT_EQ(planeData.Attributes[1].NameId, 59u);
    EXPECT_EQ(planeData.Attributes[1].TypeCode, "84FE");
    ASSERT_EQ(list[0]->Properties.size(), 4u);
    EXPECT_EQ(list[0]->Properties[0].Name, "CreationDate");
    EXPECT_EQ(list[0]->Properties[3].Name, "VPGlobal");
    EXPECT_EQ(list[0]->Properties[3].Value, "8EE9842B00");

    // Group 1: the root product (object 2) once the ids are resolved.
    const SpecObjectRecord& group = *list[1]->Header;
    EXPECT_EQ(group.TypeName, "tmp_group");
    EXPECT_EQ(group.Kind, 0);
    EXPECT_EQ(group.HeaderFlags, 20);
    ASSERT_EQ(group.Attributes.size(), 1u);
    EXPECT_EQ(group.Attributes[0].TypeCode, "8094170000E9E4180401");
    EXPECT_EQ(group.Attributes[0].Value, "8281" "81E5330000001103" + id + "07000000050009" "02000000" +
                                             "0543415449410C000000000000000000000400000000" "FEFE");
    EXPECT_EQ(list[1]->Data->ClassSlot, 32u);
    // Object numbers count from 1: the groups at list indexes 1 and 5 are objects 2 and 6.
    EXPECT_EQ(product->m_sectionGroupNumbers, (std::vector<int>{2, 6}));

    // Result 1: no name, so Section_1; one interference in its list.
    const SpecObjectRecord& result = *list[2]->Header;
    EXPECT_EQ(result.TypeName, "Section_1");
    EXPECT_EQ(result.Kind, 0);
    EXPECT_EQ(result.HeaderFlags, 20);
    EXPECT_EQ(result.Stamp1, "802C1B3A5F");
    EXPECT_EQ(result.Stamp2, "802C1B3A5F");
    EXPECT_NE(result.LinkField, "81");
    const auto* modes = FindAttribute(result.Attributes, *product, "SectionResultModes");
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->TypeCode, "80BD170000E8E01C01848182");
    EXPECT_EQ(modes->Value, "8181FE");
    ASSERT_NE(FindAttribute(result.Attributes, *product, "SectionResultList"), nullptr);
    EXPECT_EQ(FindAttribute(result.Attributes, *product, "ResultVisuMode")->TypeCode, "80CD170000E8C01C0181");
    EXPECT_EQ(FindAttribute(result.Attributes, *product, "GridValues")->Value,
              "E8E8E8E60000000000005940E60000000000005940FEFE");
    EXPECT_EQ(FindAttribute(result.Attributes, *product, "FreezeMode"), nullptr);
    const SpecObjectData& resultData = *list[2]->Data;
    EXPECT_EQ(resultData.ClassSlot, 48u);
    EXPECT_EQ(resultData.Path, "E5330000001103" + id + tail);
    ASSERT_EQ(resultData.Attributes.size(), 2u);
    EXPECT_EQ(resultData.Attributes[0].TypeCode, "8281");
    EXPECT_EQ(resultData.Attributes[0].Value, "85");
    EXPECT_EQ(resultData.Attributes[1].TypeCode, "82FE");
    EXPECT_EQ(PropertyValue(*list[2], *product, "VPMesh"), "8EEB8401FFFF00");
    EXPECT_EQ(PropertyValue(*list[2], *product, "VPGlobal"), "8EEA84442C00");
    EXPECT_EQ(PropertyValue(*list[2], *product, "VPLine"), "8EEC840301020314");

    // The interference: its name and type as text, the fixed link fields.
    const SpecObjectRecord& interference = *list[3]->Header;
    EXPECT_EQ(interference.TypeName, " SectionInterference ");
    EXPECT_EQ(interference.LinkField, "FE");
    EXPECT_EQ(interference.LinkByte, 0xF6);
    EXPECT_EQ(interference.LinkText, "2258615400000ACC472C64E000000C76");
    // List index 3 is object 4 by the same count from 1.
    EXPECT_EQ(product->m_firstInterferenceObject, 4);
    ASSERT_EQ(interference.Attributes.size(), 7u);
    // The interference lies on component 1, so its reference ends in object 7, the number derived
    // from m_componentObjectIndexes above.
    EXPECT_EQ(interference.Attributes[1].Value, "8281" "81E5330000001103" + id + "07000000050009" "07000000" +
                                                    "0543415449410C000000000000000000000400000000FE");
    EXPECT_EQ(interference.Attributes[3].Value, "8A81" "D101D102D103" "8282828281" "8D" "FE");
    // The value grows with the 27 coordinates, so the test compares the start, the two characters
    // after it and the end instead of the whole text.
    const std::string& coordinates = interference.Attributes[4].Value;
    EXPECT_EQ(coordinates.substr(0, 26), "A181E9E9E60000000000003B40");
    EXPECT_EQ(coordinates.substr(26, 2), "E7");
    EXPECT_EQ(coordinates.substr(coordinates.size() - 6), "E8E8FE");
    EXPECT_EQ(interference.Attributes[5].Value, "8581" "80FEFFFFFF" "80FDFFFFFF" "80FCFFFFFF" "81FE");
    EXPECT_EQ(interference.Attributes[6].TypeCode, "80021D0000E8C01C01D421");
    EXPECT_EQ(list[3]->Data->ClassSlot, 64u);
    EXPECT_EQ(list[3]->Data->Attributes[0].TypeCode, "84FE");

    // Plane 2: the type by id, no link, data kind 0; the named result and its freeze mode.
    const SpecObjectRecord& plane2 = *list[4]->Header;
    EXPECT_EQ(plane2.TypeName, "Section.2");
    EXPECT_EQ(plane2.DescriptorMode, 0xFD);
    EXPECT_EQ(plane2.TypeDescriptor, "82");
    EXPECT_EQ(plane2.LinkField, "81");
    EXPECT_EQ(list[4]->Data->ClassSlot, 0u);
    // Plane 1 wrote "CreationDate" as text, which put the name into the property name table. Plane
    // 2 refers to it by id 1 and leaves the text out. This is why PropertyValue has to accept both
    // forms.
    EXPECT_EQ(list[4]->Properties[0].NameId, 1u);
    EXPECT_FALSE(list[4]->Properties[0].Name.has_value());
    // The second group's name follows the same rule: "tmp_group" was written out by the first
    // group and is now an id, so the id is looked up instead of being fixed here.
    EXPECT_EQ(list[5]->Header->NameId, static_cast<std::uint32_t>(product->FindSectionName("tmp_group")));
    EXPECT_EQ(list[5]->Header->DescriptorMode, 0xFD);
    EXPECT_EQ(list[5]->Header->Attributes[0].Value.substr(0, 4), "8381");
    EXPECT_NE(list[5]->Header->Attributes[0].Value.find("07000000050009" "07000000"), std::string::npos);
    const SpecObjectRecord& result2 = *list[6]->Header;
    EXPECT_EQ(result2.TypeName, "Top");
    EXPECT_EQ(FindAttribute(result2.Attributes, *product, "SectionResultList"), nullptr);
    EXPECT_EQ(result2.Attributes.back().TypeCode, "804FC70000E8C01C0182");
    EXPECT_EQ(FindAttribute(result2.Attributes, *product, "GridValues")->Value,
              "E8E8E8E60000000000005940E60000000000005940FE");
    ASSERT_EQ(list[6]->Data->Attributes.size(), 1u);
    EXPECT_EQ(list[6]->Data->Attributes[0].TypeCode, "86FE");
    EXPECT_EQ(PropertyValue(*list[6], *product, "VPMesh"), "8EEB8401FFFF00");
    EXPECT_EQ(PropertyValue(*list[6], *product, "VPGlobal"), "8EE9842B00");
    // The second section sets no line colour, so its result has no VPLine property at all.
    EXPECT_EQ(PropertyValue(*list[6], *product, "VPLine"), "<none>");
    // Here 0 counts as a found name, unlike the section name lookups in the helpers, where an id
    // has to be above 0.
    EXPECT_GE(product->FindFeatureName("Section.2"), 0);
    EXPECT_GE(product->FindFeatureName("Top"), 0);
  }
}

// The results window in the result: modes, visualisation and grid values.
TEST_F(SectionObjectsTest, ResultsWindow) {
  struct Case {
    unsigned char shown, grid, clash;
    const char* modes;
    const char* visu;
  };
  // The modes text changes only with the grid: 8282FE when it is on, 8182FE when it is off. The
  // visualisation code depends on the other two flags: 82 shown, 8B clash, 8C both, 81 neither.
  const Case cases[] = {{1, 1, 0, "8282FE", "82"}, {0, 0, 1, "8182FE", "8B"}, {1, 0, 1, "8182FE", "8C"},
                        {0, 0, 0, "8182FE", "81"}};
  for (const Case& c : cases) {
    auto product = MakeProduct(18);
    K7RSectionPlane section;
    section.resultsWindowFlag = 1;
    section.resultsWindow = new K7RResultsWindow;
    section.resultsWindow->visualisation = c.shown;
    section.resultsWindow->gridMode = c.grid;
    section.resultsWindow->clashDetection = c.clash;
    // Details are filled in only when the grid is on. The first row sets mode and height and
    // leaves the width alone, so the 100 in the expected text is the default width.
    if (c.grid) {
      section.resultsWindow->gridDetails = new K7RGridDetails;
      section.resultsWindow->gridDetails->mode = 1;
      section.resultsWindow->gridDetails->height = 5.0;
    }
    ASSERT_EQ(Create(*product, section), 0);
    product->WriteSections();
    const SpecObjectRecord& result = *product->m_sectionObjects[2]->Header;
    EXPECT_EQ(FindAttribute(result.Attributes, *product, "SectionResultModes")->Value, c.modes);
    // The visualisation mode is the last byte of the type code, so TypeCode is compared here and
    // not Value.
    EXPECT_EQ(FindAttribute(result.Attributes, *product, "ResultVisuMode")->TypeCode,
              std::string("80CD170000E8C01C01") + c.visu);
    if (c.grid) {
      // Mode 1, style 0, filtering 0, height 5, width 100.
      EXPECT_EQ(FindAttribute(result.Attributes, *product, "GridValues")->Value,
                "E7E8E8E60000000000001440E60000000000005940FEFE");
    }
  }
}

// The catalog references completed at close: the first plane, group and
// result types, every group's data and the first interference's type.
TEST_F(SectionObjectsTest, LinkFixUps) {
  auto product = MakeProduct(18);
  K7RSectionPlane section;
  section.interferenceCount = 1;
  section.interferences = new K7RInterference[1];
  FillInterference(section.interferences[0], 0);
  // The same section is stored twice, giving two runs of plane, group, result and interference.
  // The second run starts at index 4, so the groups are at 1 and 5.
  ASSERT_EQ(Create(*product, section), 0);
  ASSERT_EQ(Create(*product, section), 0);
  product->WriteSections();
  const SpecObjectList& list = product->m_sectionObjects;
  ASSERT_EQ(list.size(), 8u);
  // The texts are copied first because FixSectionLinks changes the entries in place, and the
  // expectations below are the old text plus a suffix.
  std::vector<std::string> types;
  std::vector<std::string> paths;
  for (const auto& entry : list) {
    types.push_back(entry->Header->TypeDescriptor);
    paths.push_back(entry->Data->Path);
  }
  product->FixSectionLinks(17);
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    // The first object of each kind gets the suffix on its type. Later objects of a kind keep
    // theirs, just as plane 2 in ObjectsOfTwoSections carries the short descriptor 82 instead of a
    // full one.
    const bool typed = i == 0 || i == 1 || i == 2 || i == 3;
    EXPECT_EQ(list[i]->Header->TypeDescriptor, typed ? types[i] + "92" : types[i]);
    const bool group = i == 1 || i == 5;
    EXPECT_EQ(list[i]->Data->Path, group ? paths[i] + "92FE" : paths[i]);
  }
}

// The handle's checks in their order, each refusal storing nothing.
TEST_F(SectionObjectsTest, HandleChecks) {
  K7RProdOpt options;
  std::string path = out.File("checks.CATProduct");
  options.outputPath = path.data();
  options.release = K7R_V5R28;
  CK7RCATProduct* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
  auto* inside = static_cast<CK7RCATProductInside*>(handle);
  EXPECT_EQ(inside->CreateSection(nullptr), -6211);
  struct Case {
    // A plain function pointer is enough because the lambdas below capture nothing. Each one gets
    // a freshly built section and spoils only what its row is about.
    void (*prepare)(K7RSectionPlane&);
    int expected;
  };
  // Two rows carry two defects at once and so pin the precedence: a bad height wins over a bad
  // width, for the plane (-6213) and for the grid (-6216). The other refused rows have a single
  // defect and show only its code.
  const Case cases[] = {
      {[](K7RSectionPlane& s) { s.height = 0.0; s.width = -1.0; }, -6213},
      {[](K7RSectionPlane& s) { s.width = 0.0; }, -6214},
      {[](K7RSectionPlane& s) { s.vDirection[1] = 0.5; }, -6215},
      {[](K7RSectionPlane& s) {
         s.resultsWindow = new K7RResultsWindow;
         s.resultsWindow->gridMode = 1;
         s.resultsWindow->gridDetails = new K7RGridDetails;
         s.resultsWindow->gridDetails->height = -1.0;
         s.resultsWindow->gridDetails->width = -1.0;
       },
       -6216},
      {[](K7RSectionPlane& s) {
         s.resultsWindow = new K7RResultsWindow;
         s.resultsWindow->gridMode = 1;
         s.resultsWindow->gridDetails = new K7RGridDetails;
         s.resultsWindow->gridDetails->width = -1.0;
       },
       -6217},
      {[](K7RSectionPlane& s) { s.interferenceCount = 2; }, -6218},
      {[](K7RSectionPlane& s) {
         s.interferenceCount = 1;
         s.interferences = new K7RInterference[1];
         FillInterference(s.interferences[0], 0);
         s.interferences[0].pointCount = 8;
       },
       -6219},
      // Counts whose arrays are missing do not add up either.
      {[](K7RSectionPlane& s) {
         s.interferenceCount = 1;
         s.interferences = new K7RInterference[1];
         s.interferences[0].pointCount = 1;
         s.interferences[0].segmentCount = 1;
       },
       -6219},
      {[](K7RSectionPlane& s) {
         s.componentCount = 1;
         s.componentIds = HostArray({1});
       },
       -6212},
      {[](K7RSectionPlane&) {}, 0},
  };
  for (const Case& c : cases) {
    K7RSectionPlane section;
    c.prepare(section);
    EXPECT_EQ(inside->CreateSection(&section), c.expected);
  }
  // The rows share one handle, so a single stored plane, from the last row, proves that no refused
  // section was kept. This has to be read before the handle is closed.
  EXPECT_EQ(inside->m_product->m_sectionPlanes.size(), 1u);
  // Closing reports success as 1, whereas creating the product or a section reports it as 0.
  EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
}

namespace {

// Reads bytes 12 to 15 as a big-endian number, and gives 0 for a file shorter than 16 bytes. For
// example 00 00 03 A4 is 3 * 256 + 164 = 932. The bytes are widened before shifting so that a high
// first byte cannot overflow a signed int.
std::uint32_t AnnouncedTable(const test::Bytes& file) {
  return file.size() < 16 ? 0 : (std::uint32_t{file[12]} << 24) | (std::uint32_t{file[13]} << 16) |
                                    (std::uint32_t{file[14]} << 8) | file[15];
}

}  // namespace

// A product with a section closes with the section group: the table grows by
// 932, the interference's name is written as any other stream string (length
// byte 22 for its 21 characters), and the group's 576 bytes of blocks follow
// the stream.
TEST_F(SectionObjectsTest, ProductFileWithSection) {
  for (int release : {0, 3, 7, 18}) {
    SCOPED_TRACE(release);
    // Index 0 holds the file without a section and index 1 the one with it, both written for the
    // same release.
    test::Bytes files[2];
    for (int withSection = 0; withSection < 2; ++withSection) {
      K7RProdOpt options;
      std::string path = out.File("file" + std::to_string(release) + "_" + std::to_string(withSection) + ".CATProduct");
      options.outputPath = path.data();
      options.release = static_cast<K7RV5Rx>(release);
      CK7RCATProduct* handle = nullptr;
      ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
      if (withSection) {
        K7RSectionPlane section;
        section.name = strdup("Cut");
        section.interferenceCount = 1;
        section.interferences = new K7RInterference[1];
        FillInterference(section.interferences[0], 0);
        ASSERT_EQ(static_cast<CK7RCATProductInside*>(handle)->CreateSection(&section), 0);
      }
      ASSERT_EQ(module->CloseV5CATProduct(handle), 1);
      files[withSection] = test::ReadBytes(path);
      ASSERT_FALSE(files[withSection].empty());
    }
    // Only the difference is fixed, so the size of the plain product's table is free to vary with
    // the release.
    EXPECT_EQ(AnnouncedTable(files[1]), AnnouncedTable(files[0]) + 932);
    const std::string name = std::string("\x16") + " SectionInterference ";
    const std::string bytes(files[1].begin(), files[1].end());
    EXPECT_NE(bytes.find(name), std::string::npos);
    const std::string spec = std::string("SPEC") + "\x92\x82";
    EXPECT_NE(bytes.find(spec), std::string::npos);
  }
}
