// The objects that tie an annotation to its geometry: the geometric component
// ("CATMmrRGE"), the user surface ("CATMmrTTRS") and the datum label, their
// class tables, release rows, data parts and numbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/part/features/SetupFixture.h"

namespace {

// Tests call the Add methods on a fresh part and compare the stored hex strings. The helpers below
// read an object by its number: the header holds named blocks, the data record holds either
// attributes or unnamed block values, depending on the release index. In the expected strings E(n)
// is the part's integer encoding, so E(5) is "86" and E(9) is "8A".
class GeometryLinkTest : public setup_test::SetupTest {
protected:
  // Gives each test its own part at the given release index. The release is fixed at set-up, so a
  // test that compares releases needs one part per row. Object numbers and name counters also
  // start afresh with it.
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = SetUpPart(release, 0);
    // Overwrites whatever link indexes the set-up left, before the document ids are generated.
    part->m_linkIndexByKind.fill(-1);
    part->GenerateDocumentIds();
    return part;
  }
  // The value of the named record block.
  static std::string BlockValue(const CCatV5Part& part, int id, const std::string& name) {
    for (const SpecLinkRecord& b : Header(part, id).DataBlocks) {
      if (b.Name.value_or("") == name) return b.ValueHex;
    }
    return "<none>";
  }
  static std::string BlockType(const CCatV5Part& part, int id, const std::string& name) {
    for (const SpecLinkRecord& b : Header(part, id).DataBlocks) {
      if (b.Name.value_or("") == name) return b.ClassName.value_or("");
    }
    return "<none>";
  }
  // Keeps the stored order and shows unnamed blocks as "", so comparing with a full list also
  // catches extra, missing or reordered blocks.
  static std::vector<std::string> BlockNames(const CCatV5Part& part, int id) {
    std::vector<std::string> names;
    for (const SpecLinkRecord& b : Header(part, id).DataBlocks) names.push_back(b.Name.value_or(""));
    return names;
  }
  // The values have no names here, so position alone tells them apart. Empty ones stay in the list
  // to keep the later indexes right.
  static std::vector<std::string> DataValues(const CCatV5Part& part, int id) {
    std::vector<std::string> values;
    for (const SpecLinkRecord& b : Data(part, id).BlockValues) values.push_back(b.ValueHex);
    return values;
  }
  // Joins type code and value as "code:value", so one comparison covers both and their order.
  static std::vector<std::string> DataAttributes(const CCatV5Part& part, int id) {
    std::vector<std::string> out;
    for (const SpecAttributeRecord& a : Data(part, id).Attributes) out.push_back(a.TypeCode + ":" + a.Value);
    return out;
  }
};

// Value of a representative block when the caller passes null. It has the frame of a filled one
// ("828287", six reals, "81"), but the second byte is "81" and six "E8" bytes stand where the
// reals would be.
constexpr const char* kNoRepresentative = "828187E8E8E8E8E8E881";

// Several types share a row: 2 with 12, 10 with 20, and 47 with 48 and 0. The surface value is the
// component value plus "81". The canonical value is a separate mapping: type 3 has "85" in its
// class but "84" here, and types 1, 2 and 4 differ in class yet share "83828181".
TEST_F(GeometryLinkTest, ClassesOfTheGeometryTypes) {
  struct Case {
    int type;
    const char* component;
    const char* surface;
    const char* canonical;
  };
  const Case cases[] = {
      {1, "838181", "83818181", "83828181"},  {2, "838281", "83828181", "83828181"},
      {12, "838281", "83828181", "83828181"}, {3, "838581", "83858181", "83848181"},
      {4, "838681", "83868181", "83828181"},  {10, "838381", "83838181", "83888181"},
      {20, "838381", "83838181", "83888181"}, {47, "838781", "83878181", "83828181"},
      {48, "838781", "83878181", "83828181"}, {0, "838781", "83878181", "83828181"},
  };
  for (const Case& c : cases) {
    auto part = Part(0);
    // The second argument is the reference feature, 0 for none, and the third the annotated
    // feature. Both stay fixed, so only the geometry type can move the class bytes.
    const int g = part->AddTPSGeometricComponent(c.type, 0, 7);
    const int u = part->AddTPSUserSurface(nullptr, nullptr, nullptr, c.type, nullptr);
    EXPECT_EQ(BlockValue(*part, g, "TTRSClass"), std::string(c.component) + "D50081818281") << c.type;
    EXPECT_EQ(BlockValue(*part, u, "TTRSClass"), c.surface) << c.type;
    EXPECT_EQ(BlockValue(*part, u, "SurfCan"), c.canonical) << c.type;
  }
  // From release index 7 the integer blocks carry their section tail.
  auto part = Part(7);
  // For type 3 the component reads "838581", then the section tail "818181818102", then
  // "D500818182". The surface blocks have no "D5" part: "83858181" is followed directly by
  // "818181810281".
  const int g = part->AddTPSGeometricComponent(3, 0, 7);
  const int u = part->AddTPSUserSurface(nullptr, nullptr, nullptr, 3, nullptr);
  EXPECT_EQ(BlockValue(*part, g, "TTRSClass"), "838581818181818102D500818182");
  EXPECT_EQ(BlockValue(*part, u, "TTRSClass"), "83858181818181810281");
  EXPECT_EQ(BlockValue(*part, u, "SurfCan"), "83848181818181810281");
}

TEST_F(GeometryLinkTest, ComponentRecordBlocksAndNumbering) {
  auto part = Part(0);
  const int before = static_cast<int>(part->m_partSpecObjects.size());
  const int g = part->AddTPSGeometricComponent(1, 0, 9);
  // Object numbers are one-based: with n objects in the part, the new one gets n + 1, and its
  // ObjectId repeats that number.
  EXPECT_EQ(g, before + 1);
  const SpecObjectRecord& h = Header(*part, g);
  EXPECT_EQ(h.Kind, 3);
  EXPECT_EQ(h.TypeName, "Geometric Component.1");
  EXPECT_EQ(h.EarlyType, "CATMmrRGE");
  EXPECT_EQ(h.ClassTag, "81");
  EXPECT_EQ(h.Stamp1, "80892C0000");
  EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(g));
  EXPECT_EQ(BlockNames(*part, g), (std::vector<std::string>{"ReferencedGeom", "AgregatedGeom", "Type", "TTRSClass"}));
  EXPECT_EQ(BlockType(*part, g, "ReferencedGeom"), "RGESpecObject");
  EXPECT_EQ(BlockType(*part, g, "AgregatedGeom"), "RGEComponent");
  EXPECT_EQ(BlockType(*part, g, "Type"), "RGEInteger");
  EXPECT_EQ(BlockValue(*part, g, "ReferencedGeom"), "D5008282808B2A0000");
  EXPECT_EQ(BlockValue(*part, g, "AgregatedGeom"), "D500828281");
  // Type 1 without a reference gives "82" as second byte, type 10 with reference 5 below gives
  // "81". Both arguments change between the two calls, so this pair does not show which of them
  // selects the byte.
  EXPECT_EQ(BlockValue(*part, g, "Type"), "838281D500818182");
  // Without a reference feature: the annotated feature (E(9) = "8A") and the
  // empty second list, then "FE".
  EXPECT_EQ(Data(*part, g).Path, "FE8A");
  // Without a reference, feature 9 sits in the first attribute as "8A" and the second holds only
  // "FE". With one, as in the second component below, "FE" takes the first place and the reference
  // moves into the second attribute.
  EXPECT_EQ(DataAttributes(*part, g), (std::vector<std::string>{"8282:8A81", "8381:FE"}));
  EXPECT_EQ(Entry(*part, g).PropertyCount, 129);
  EXPECT_GE(part->FindPartSpecName("Geometric Component.1"), 0);
  // The counter names the next one; the registered name stays "….1".
  const int second = part->AddTPSGeometricComponent(10, 5, 9);
  EXPECT_EQ(Header(*part, second).TypeName, "Geometric Component.2");
  EXPECT_EQ(BlockValue(*part, second, "Type"), "838181D500818182");
  // A face: the reference feature E(5) = "86" in the second attribute.
  EXPECT_EQ(DataAttributes(*part, second), (std::vector<std::string>{"8282:FE81", "8382:86FE"}));
}

// The blocks change at different indexes. The class tail is already "D500818182" at 1, while
// CATIARelease keeps the longer "D50081818281" up to 2. The two CGM blocks exist from 3, and from
// 7 the section tail "818181818102" is inserted.
TEST_F(GeometryLinkTest, ComponentByRelease) {
  struct Case {
    int release;
    const char* classTail;
    const char* release_;
    bool cgm;
  };
  const Case cases[] = {
      {1, "D500818182", "82809CC70000D50081818281", false},
      {2, "D500818182", "828000C80000D50081818281", false},
      {3, "D500818182", "828064C80000D500818182", true},
      {6, "D500818182", "828090C90000D500818182", true},
      {7, "818181818102D500818182", "8280C9C80000818181818102D500818182", true},
      {8, "818181818102D500818182", "82805BCA0000818181818102D500818182", true},
      {18, "818181818102D500818182", "8280BCCA0000818181818102D500818182", true},
  };
  for (const Case& c : cases) {
    auto part = Part(c.release);
    const int g = part->AddTPSGeometricComponent(2, 0, 9);
    EXPECT_EQ(BlockValue(*part, g, "TTRSClass"), std::string("838281") + c.classTail) << c.release;
    EXPECT_EQ(BlockValue(*part, g, "CATIARelease"), c.release_) << c.release;
    EXPECT_EQ(BlockType(*part, g, "CATIARelease"), "CATIAReleaseBloc");
    if (c.cgm) {
      const bool late = c.release >= 7;
      // The late form is the early one with "818181818102" inserted after the leading "81"; the
      // rest is unchanged.
      EXPECT_EQ(BlockValue(*part, g, "TTRSCGMId"), late ? "81818181818102D500818181" : "81D500818181");
      EXPECT_EQ(BlockValue(*part, g, "TTRSCGMIdPart"), late ? "81818181818102D50081818181" : "81D50081818181");
      EXPECT_EQ(BlockType(*part, g, "TTRSCGMIdPart"), "TTRSGeomCGMIdPart");
    } else {
      EXPECT_EQ(BlockValue(*part, g, "TTRSCGMId"), "<none>") << c.release;
    }
  }
}

// From index 7 the links leave the attributes, which are now empty, and move into seven block
// values of which two are filled. Component g carries E(9) in the first, "828A8102"; component f,
// with reference 5, has "FE" there and E(5) in the second, "81828604".
TEST_F(GeometryLinkTest, ComponentDataPartFromIndexSeven) {
  for (int release : {7, 10, 11, 18}) {
    auto part = Part(release);
    const int g = part->AddTPSGeometricComponent(1, 0, 9);
    const int f = part->AddTPSGeometricComponent(10, 5, 9);
    EXPECT_EQ(Data(*part, g).ClassSlot, release == 7 ? 0u : 16u);
    // The leading "FE" of the path goes away from index 11; the annotated feature, E(9), remains.
    EXPECT_EQ(Data(*part, g).Path, release >= 11 ? "8A" : "FE8A") << release;
    EXPECT_TRUE(Data(*part, g).Attributes.empty());
    EXPECT_EQ(DataValues(*part, g), (std::vector<std::string>{"828A8102", "818104", "", "", "", "", ""}));
    EXPECT_EQ(DataValues(*part, f), (std::vector<std::string>{"82FE8102", "81828604", "", "", "", "", ""}));
    // The index 0 value, "D5008282808B2A0000", behind the prefix "81818181818100". AgregatedGeom
    // below gets the same prefix.
    EXPECT_EQ(BlockValue(*part, g, "ReferencedGeom"), "81818181818100D5008282808B2A0000");
    EXPECT_EQ(BlockValue(*part, g, "AgregatedGeom"), "81818181818100D500828281");
    EXPECT_EQ(BlockValue(*part, f, "Type"), "838181818181818102D500818182");
    EXPECT_EQ(Entry(*part, g).PropertyCount, 132);
  }
}

TEST_F(GeometryLinkTest, UserSurfaceRepresentativesAxisAndDataPart) {
  auto part = Part(0);
  // The component has to come first: AddTPSUserSurface takes no component number, yet the
  // surface's data ends up pointing at g, the one added just before.
  const int g = part->AddTPSGeometricComponent(2, 0, 9);
  const int u = part->AddTPSUserSurface(nullptr, nullptr, nullptr, 2, nullptr);
  EXPECT_EQ(u, g + 1);
  const SpecObjectRecord& h = Header(*part, u);
  EXPECT_EQ(h.TypeName, "User Surface.1");
  EXPECT_EQ(h.EarlyType, "CATMmrTTRS");
  EXPECT_EQ(h.Stamp1, "808A2C0000");
  EXPECT_GE(part->FindPartSpecName("User Surface.1"), 0);
  // An exact list, so it also states that index 0 writes neither LocalAxis nor CATIARelease.
  EXPECT_EQ(BlockNames(*part, u),
            (std::vector<std::string>{"TTRSClass", "Components", "Nature", "ConstructedRGE", "MRGEPoint", "MRGELine",
                                      "MRGEPlane", "AssocCase", "PMP", "SurfCan", "AdmisType", "FoS", "Validity"}));
  for (const char* name : {"MRGEPoint", "MRGELine", "MRGEPlane"}) {
    EXPECT_EQ(BlockValue(*part, u, name), kNoRepresentative) << name;
    EXPECT_EQ(BlockType(*part, u, name), "RGEBlocMath");
  }
  EXPECT_EQ(BlockValue(*part, u, "Components"), "D500828280892C0000");
  EXPECT_EQ(BlockValue(*part, u, "Nature"), "83818181");
  EXPECT_EQ(BlockValue(*part, u, "ConstructedRGE"), "D500818181");
  EXPECT_EQ(BlockValue(*part, u, "AssocCase"), "83818181");
  EXPECT_EQ(BlockValue(*part, u, "PMP"), "83818181");
  EXPECT_EQ(BlockValue(*part, u, "AdmisType"), "8380004000008181");
  EXPECT_EQ(BlockValue(*part, u, "FoS"), "83838181");
  EXPECT_EQ(BlockValue(*part, u, "Validity"), "8381818181");
  // The component written just before, E(g); each list ends with the count
  // of its second list, and the path with a number after its end byte.
  EXPECT_EQ(Data(*part, u).Path, "FEFE");
  // Built with EncodeIntHex because g depends on how many objects the set-up created.
  EXPECT_EQ(DataAttributes(*part, u),
            (std::vector<std::string>{"8382:" + part->EncodeIntHex(g) + "81", std::string("8582:FE81")}));
  EXPECT_EQ(Entry(*part, u).PropertyCount, 129);

  // With representatives: "828287", the six reals, "81"; the line stays absent.
  const double point[6] = {1, 2, 3, 0, 0, 1};
  const double plane[6] = {0, 0, 0, 1, 0, 0};
  const double view[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Index 4 is the earliest at which these tests expect a LocalAxis block, so representatives and
  // axis can be checked on one surface.
  auto later = Part(4);
  later->AddTPSGeometricComponent(1, 0, 9);
  const int v = later->AddTPSUserSurface(point, nullptr, plane, 1, view);
  // The third byte agrees with the number of reals that follow: "87" is E(6) here, and "8A" in the
  // axis block below is E(9) for the nine view values.
  std::string expected = "828287";
  for (double x : point) expected += later->EncodeRealHex(x);
  EXPECT_EQ(BlockValue(*later, v, "MRGEPoint"), expected + "81");
  EXPECT_EQ(BlockValue(*later, v, "MRGELine"), kNoRepresentative);
  std::string axis = "82828A";
  for (double x : view) axis += later->EncodeRealHex(x);
  EXPECT_EQ(BlockValue(*later, v, "LocalAxis"), axis + "D50081818381");
  EXPECT_EQ(BlockType(*later, v, "LocalAxis"), "TTRSLocalAxis");
  // One "81" shorter than the "8381818181" of index 0.
  EXPECT_EQ(BlockValue(*later, v, "Validity"), "83818181");
  EXPECT_EQ(BlockValue(*later, v, "CATIARelease"), "8280C9C80000D500818182");
}

// The surface's CATIARelease switches to the shorter "D500818182" one step later than the
// component's: index 3 still has "D50081818281" here, where the component already has the short
// form.
TEST_F(GeometryLinkTest, UserSurfaceByRelease) {
  const std::pair<int, const char*> releases[] = {{1, "82809CC70000D50081818281"},
                                                  {3, "828064C80000D50081818281"},
                                                  {5, "82802CC90000D500818182"},
                                                  {7, "8280C9C80000818181818102D500818182"},
                                                  {9, "8280BCCA0000818181818102D500818182"}};
  for (const auto& [release, value] : releases) {
    auto part = Part(release);
    part->AddTPSGeometricComponent(12, 4, 9);
    const int u = part->AddTPSUserSurface(nullptr, nullptr, nullptr, 10, nullptr);
    EXPECT_EQ(BlockValue(*part, u, "CATIARelease"), value) << release;
    EXPECT_EQ(BlockValue(*part, u, "LocalAxis").substr(0, 6), release >= 4 ? "82828A" : "<none>") << release;
  }
  for (int release : {7, 8, 10, 11, 18}) {
    auto part = Part(release);
    const int g = part->AddTPSGeometricComponent(12, 4, 9);
    const int u = part->AddTPSUserSurface(nullptr, nullptr, nullptr, 10, nullptr);
    // The path loses one "FE" at index 8 and the other at 11, where it becomes empty.
    EXPECT_EQ(Data(*part, u).Path, release <= 7 ? "FEFE" : release >= 11 ? "" : "FE") << release;
    EXPECT_EQ(Data(*part, u).ClassSlot, 0u);
    // Fifteen values, of which two are filled: index 1 names the component g, and index 3 has the
    // same form with "FE" in place of a number.
    std::vector<std::string> values(15);
    values[1] = "82" + part->EncodeIntHex(g) + "8102";
    values[3] = "82FE8102";
    EXPECT_EQ(DataValues(*part, u), values) << release;
    // The representative blocks get their own tail, "8181810681", not the "818181810281" of the
    // integer blocks below.
    EXPECT_EQ(BlockValue(*part, u, "MRGEPlane"), std::string(kNoRepresentative) + "8181810681");
    EXPECT_EQ(BlockValue(*part, u, "Validity"), "83818181818181810281");
    EXPECT_EQ(BlockValue(*part, u, "AdmisType"), "8380004000008181818181810281");
    EXPECT_EQ(BlockValue(*part, u, "FoS"), "83838181818181810281");
    EXPECT_EQ(BlockValue(*part, u, "Components"), "81818181818100D500828280892C0000");
    EXPECT_EQ(BlockValue(*part, u, "ConstructedRGE"), "81818181818100D500818181");
    // Compares the last 11 bytes, 22 hex characters, so the nine reals before them do not matter.
    // The value must be at least that long; with a missing block the start position would wrap and
    // substr would throw.
    EXPECT_EQ(BlockValue(*part, u, "LocalAxis").substr(BlockValue(*part, u, "LocalAxis").size() - 22),
              "8181818106D50081818381");
  }
}

// The first label of a part carries the whole class table in its descriptor; the second refers to
// it by the number of the name "Label". Each further part in the release loop gets a single label,
// so the full form is checked there.
TEST_F(GeometryLinkTest, LabelClassOwnerAndText) {
  constexpr const char* kEarlyClass =
      "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C000000000000000000000400000000";
  auto part = Part(0);
  const int first = part->AddTPSLabel("A", true);
  const SpecObjectRecord& h = Header(*part, first);
  EXPECT_EQ(h.Kind, 2);
  EXPECT_EQ(h.ClassTag, "80882C0000");
  EXPECT_EQ(h.TypeName, "Label");
  EXPECT_EQ(h.HeaderFlags, 0);
  EXPECT_EQ(h.TypeCatalogue, 9u);
  EXPECT_EQ(h.TypeDescriptor, std::string(kEarlyClass) + "8AFE");
  // With a text the third byte is "82"; for the null text of the second label it is "81" and the
  // value ends in "01".
  EXPECT_EQ(h.LiteralHex, "849382FE");
  EXPECT_EQ(h.LiteralText, "A");
  EXPECT_EQ(h.HasLiteralReal, 0);
  const int labelId = part->FindPartSpecObjectName("Label");
  // Stops the test here, since a negative number would wrap in the unsigned comparison below and
  // be encoded into the later expectations.
  ASSERT_GE(labelId, 0);
  EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(labelId));
  // Owner L - 1, the class slot of class 42, three literal properties.
  EXPECT_EQ(Data(*part, first).Path, part->EncodeIntHex(first - 1) + "FEFE");
  EXPECT_EQ(Data(*part, first).ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(42)));
  EXPECT_EQ(setup_test::Rows(Entry(*part, first).Properties),
            (std::vector<std::string>{"CreationDate|81", "Identifier|81", "OwnerName|81"}));

  // Null text and false together: no literal text is stored, and the owner becomes three numbers
  // back instead of one. If this label is number 20, its path starts with E(17).
  const int second = part->AddTPSLabel(nullptr, false);
  const SpecObjectRecord& later = Header(*part, second);
  EXPECT_EQ(later.DescriptorMode, 253);
  EXPECT_EQ(later.TypeDescriptor, part->EncodeIntHex(labelId) + "FE");
  EXPECT_EQ(later.TypeCatalogue, 0u);
  EXPECT_EQ(later.LiteralHex, "849381FE01");
  EXPECT_FALSE(later.LiteralText.has_value());
  EXPECT_EQ(Data(*part, second).Path, part->EncodeIntHex(second - 3) + "FEFE");

  // The values step at different indexes: the second type name appears from 9, the table's end
  // changes from "8A" to "00" at 11, and its start from "2E" to "3B" at 13.
  for (int release : {7, 8, 11, 13}) {
    auto p = Part(release);
    const int l = p->AddTPSLabel("B", true);
    const SpecObjectRecord& r = Header(*p, l);
    const int id = p->FindPartSpecObjectName("Label");
    EXPECT_EQ(r.SecondTypeName.has_value(), release >= 9) << release;
    EXPECT_EQ(r.TypeDescriptor.substr(0, 4), release >= 13 ? "3B00" : "2E00") << release;
    EXPECT_EQ(r.TypeDescriptor.substr(r.TypeDescriptor.size() - 8), release >= 11 ? "00000000" : "0000008A");
    if (release == 7) {
      // One "FE" fewer than at index 0. From index 8 there is none, and the number of the name
      // "Label" comes before the owner.
      EXPECT_EQ(Data(*p, l).Path, p->EncodeIntHex(l - 1) + "FE");
    } else {
      EXPECT_EQ(Data(*p, l).ClassSlot, 18u);
      EXPECT_EQ(Data(*p, l).Path, p->EncodeIntHex(id) + p->EncodeIntHex(l - 1));
    }
    // The three literal properties of index 0 are no longer written from index 7.
    EXPECT_TRUE(Entry(*p, l).Properties.empty());
  }
}

}  // namespace
