/*
 * Checks how CCatV5Part::AddMaterial turns one host material into a run of numbered spec objects,
 * and which parameter rows an analysis kind gets at a given release index. A test builds a part
 * for a release and a material for a kind, makes the call and reads the objects back by their
 * one-based number. Calls on the same part append to the same list, so the numbers expected later
 * in a test depend on the calls before. The number of parameter rows decides where the objects
 * behind them land.
 */
#include "tests/materials/MaterialFixture.h"

#include "catv5/K7RMaterial.h"
#include "core/document/SpecValueEncoders.h"
#include "materials/MaterialWriter.h"

using namespace catv5::materials;
using namespace material_test;

namespace {

class MaterialWriterTest : public MaterialTest {};

// Indexed by analysis kind in the same order as the cases of NewAnalysis. The two must stay in
// step, because GroupNumberingOfEveryKind uses one kind both for the record it builds and for the
// type name it expects.
constexpr const char* kAnalysisTypes[6] = {"SAMIsotropicMaterial", "SAMOrthotropicMaterial", "SAMFiberMaterial",
                                           "SAMHoneyCombMaterial", "SAMOrthotropic3DMaterial",
                                           "SAMAnisotropicMaterial"};

// A kind outside 0 to 5 gives null, which the tests rely on: Material(-1) is a material without an
// analysis record.
K7RAnalysis* NewAnalysis(int kind) {
  switch (kind) {
    case 0: return new K7RIsotropicMaterial();
    case 1: return new K7ROrthotropicMaterial2D();
    case 2: return new K7RFiberMaterial();
    case 3: return new K7RHoneyCombMaterial();
    case 4: return new K7ROrthotropicMaterial3D();
    case 5: return new K7RAnIsotropicMaterial();
    default: return nullptr;
  }
}

std::unique_ptr<K7RMaterial> Material(int kind, const char* name = "Steel") {
  auto material = std::make_unique<K7RMaterial>();
  material->analysis = NewAnalysis(kind);
  if (name != nullptr) material->name = setup_test::HostText(name);
  return material;
}

}  // namespace

TEST_F(MaterialWriterTest, ParameterCountsByKindAndRelease) {
  struct Case {
    int kind;
    int r;
    std::size_t count;
  };
  // Among these cases only kind 1 changes its count with the release: no rows at index 0, 15 at 1,
  // 14 at 2 and 3, 18 from 4. Kinds 6 and -1 lie outside the six and must yield an empty list.
  const Case cases[] = {{0, 0, 5},  {0, 18, 5}, {1, 0, 0},  {1, 1, 15}, {1, 2, 14}, {1, 3, 14}, {1, 4, 18},
                        {1, 18, 18}, {2, 4, 14}, {3, 4, 7},  {4, 4, 20}, {5, 4, 13}, {6, 4, 0},  {-1, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MaterialParameterRows(c.kind, c.r).size(), c.count) << "kind " << c.kind << " release " << c.r;
  }
  // Fields belong to the record and rows to the release, so the counts can differ: kind 1 has 19
  // fields but 18 rows at index 4, where field 18 gets no row.
  const int fields[] = {5, 19, 14, 7, 20, 13};
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(AnalysisFieldCount(kind), fields[kind]);
  EXPECT_EQ(AnalysisFieldCount(6), 0);

  // The orthotropic 2D rows: field 18 only at release index 1, strain limits from 4.
  auto names = [](int r) {
    std::vector<std::string> out;
    // A row may have a null name, shown here as "D". The field number in front lets one string
    // check both the field and its position.
    for (const auto& row : MaterialParameterRows(1, r)) out.push_back(std::to_string(row.field) + (row.name ? row.name : "D"));
    return out;
  };
  // Index 1 has 15 rows, so at(13) is the last but one and fields 18 and 19 close the list.
  EXPECT_EQ(names(1).at(13), "18SAMShearModulus");
  EXPECT_EQ(names(1).back(), "19SAMShearStressLimit_12");
  EXPECT_EQ(names(3).at(11), "12SAMThermalExpansion_X");
  // The row stays in place between indexes 3 and 4, but its writer changes.
  EXPECT_EQ(MaterialParameterRows(1, 3).at(11).writer, ParameterWriter::ThermalR);
  EXPECT_EQ(MaterialParameterRows(1, 4).at(11).writer, ParameterWriter::Thermal);
  EXPECT_EQ(names(4).at(16), "17SAMCompressiveStrainLimit_Y");
  // Isotropic: the thermal expansion reads field 5, the shear modulus field 4.
  const auto iso = MaterialParameterRows(0, 0);
  EXPECT_EQ(iso.at(3).field, 5);
  EXPECT_EQ(iso.at(3).writer, ParameterWriter::ThermalR);
  EXPECT_EQ(iso.at(4).field, 4);
  EXPECT_EQ(iso.at(4).role, 8);
}

TEST_F(MaterialWriterTest, GroupNumberingOfEveryKind) {
  const std::size_t parameters[6] = {5, 18, 14, 7, 20, 13};
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    auto part = MaterialPart(4);
    auto material = Material(kind);
    EXPECT_EQ(part->AddMaterial(material.get(), static_cast<std::uint32_t>(kind), 9), 0);
    // One catalog object, five fixed ones (numbers 2 to 6), the parameters, then three closing
    // ones: kind 0 gives 1 + 5 + 5 + 3 = 14, kind 4 gives 29.
    const std::size_t total = 1 + 5 + parameters[kind] + 3;
    ASSERT_EQ(part->m_materialSpecObjects.size(), total);
    EXPECT_EQ(NameOf(*part, 1), "catalogManager");
    EXPECT_EQ(NameOf(*part, 2), "NewMaterial");
    EXPECT_EQ(NameOf(*part, 3), "RenderingMaterial");
    EXPECT_EQ(NameOf(*part, 4), "DrwSpec");
    EXPECT_EQ(NameOf(*part, 5), kAnalysisTypes[kind]);  // a = n + 3
    EXPECT_EQ(NameOf(*part, 6), "Pattern");
    const auto rows = MaterialParameterRows(kind, 4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // A row with a null name is the density, whose object still carries a type name.
      EXPECT_EQ(NameOf(*part, static_cast<int>(7 + i)), rows[i].name != nullptr ? rows[i].name : "SAMDensity");
      EXPECT_EQ(Head(*part, static_cast<int>(7 + i)).Kind, 2);
    }
    // The closing three start at total - 2: with 14 objects, p is 12 and the group ends at 14.
    const int p = static_cast<int>(total) - 2;
    EXPECT_EQ(NameOf(*part, p), "PositionedMaterial");
    EXPECT_EQ(NameOf(*part, p + 1), "PositionedMaterialExtension");
    EXPECT_EQ(NameOf(*part, p + 2), "CATSpecXMan");
    for (std::size_t i = 0; i < total; ++i) EXPECT_EQ(Head(*part, static_cast<int>(i + 1)).ObjectId, i + 1);
    // The extension list names the receiving object; the positioned material the feature.
    EXPECT_EQ(Body(*part, p + 2).Path, std::string("F6") + kPartId + "8AFE");
    // Characters 62 to 69 of the link value are the feature number as four little-endian bytes in
    // hex, here 2 for "NewMaterial".
    EXPECT_EQ(Head(*part, p).Attributes.at(2).Value.substr(62, 8), "02000000");
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(MaterialWriterTest, AKindOutsideTheSixWritesNoAnalysisObject) {
  for (std::uint32_t kind : {6u, 7u, 0xFFFFFFFFu}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    auto part = MaterialPart(4);
    auto material = Material(-1);
    EXPECT_EQ(part->AddMaterial(material.get(), kind, 9), 0);
    // Without the analysis object and its parameters the group shrinks to eight objects, and
    // "Pattern" moves up from number 6 to 5.
    const std::vector<std::string> expected = {"catalogManager", "NewMaterial", "RenderingMaterial", "DrwSpec",
                                               "Pattern", "PositionedMaterial", "PositionedMaterialExtension",
                                               "CATSpecXMan"};
    ASSERT_EQ(part->m_materialSpecObjects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(NameOf(*part, static_cast<int>(i + 1)), expected[i]);
  }
}

TEST_F(MaterialWriterTest, OrthotropicParametersByRelease) {
  const struct {
    int r;
    std::size_t parameters;
  } cases[] = {{0, 0}, {1, 15}, {2, 14}, {3, 14}, {4, 18}, {7, 18}, {10, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = MaterialPart(c.r);
    auto material = Material(1);
    EXPECT_EQ(part->AddMaterial(material.get(), 1, 9), 0);
    EXPECT_EQ(part->m_materialSpecObjects.size(), 1 + 5 + c.parameters + 3);
    // The analysis object is written even when it has no parameters: at index 0 the group has 9
    // objects and "PositionedMaterial" is number 7.
    EXPECT_EQ(NameOf(*part, 5), "SAMOrthotropicMaterial");
    EXPECT_EQ(NameOf(*part, 7 + static_cast<int>(c.parameters)), "PositionedMaterial");
  }
}

TEST_F(MaterialWriterTest, ASecondMaterialFollowsTheFirstGroup) {
  for (int r : {0, 2, 3, 6, 7, 8, 9, 10}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = MaterialPart(r);
    auto first = Material(0);
    auto second = Material(0);
    EXPECT_EQ(part->AddMaterial(first.get(), 0, 9), 0);
    ASSERT_EQ(part->m_materialSpecObjects.size(), 14u);
    EXPECT_EQ(part->AddMaterial(second.get(), 0, 15), 0);
    // The second group adds 13 objects, the 14 of the first less the catalog. It therefore starts
    // at 15, and each of its numbers is 13 above its counterpart in the first.
    ASSERT_EQ(part->m_materialSpecObjects.size(), 27u);
    // No second catalog, no second set of links.
    EXPECT_EQ(part->m_linkEntries.size(), 8u);
    EXPECT_EQ(part->MaterialLinkBase(), kLinkBase);
    EXPECT_EQ(NameOf(*part, 15), "NewMaterial");
    EXPECT_EQ(NameOf(*part, 18), "SAMIsotropicMaterial");
    EXPECT_EQ(NameOf(*part, 25), "PositionedMaterial");
    EXPECT_EQ(NameOf(*part, 27), "CATSpecXMan");
    // Types of the first group are new-type records; the second's go by id.
    for (int number : {2, 3, 4, 5, 6, 7, 12, 13, 14}) EXPECT_EQ(Head(*part, number).DescriptorMode, 0xE5) << number;
    // The parameters after the first of each group, 8 to 11 and 21 to 24, are in neither list.
    for (int number : {15, 16, 17, 18, 19, 20, 25, 26, 27}) EXPECT_EQ(Head(*part, number).DescriptorMode, 0xFD) << number;
    EXPECT_EQ(Head(*part, 15).TypeDescriptor, "82");  // "NewMaterial" is type 1
    EXPECT_EQ(Head(*part, 25).Attributes.at(2).Value.substr(62, 8), "0F000000");
    // The 90 is 0x81 + 15, the receiving object passed to the second call. The offset counts hex
    // characters, so 2 means one byte stands in front.
    EXPECT_EQ(Body(*part, 27).Path.find(std::string("F6") + kPartId + "90"),
              r >= 8 ? 2u : 0u);  // after the type id from R 8
    EXPECT_EQ(part->m_materialCatalogWritten, 1);
    EXPECT_EQ(part->m_materialContainerFlag, 0);  // the callers set it
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(MaterialWriterTest, ParametersTakeTheirFields) {
  auto part = MaterialPart(7);
  auto material = Material(0);
  auto* iso = static_cast<K7RIsotropicMaterial*>(material->analysis);
  iso->youngModulus = 2.1e11;
  iso->poissonRatio = 0.3;
  iso->density = 7860.0;
  iso->shearModulus = 8.1e10;
  iso->thermalExpansion = 1.2e-5;
  ASSERT_EQ(part->AddMaterial(material.get(), 0, 9), 0);
  // From R 7 each literal's value text ends with the value.
  const double expected[5] = {2.1e11, 0.3, 7860.0, 1.2e-5, 8.1e10};
  for (int i = 0; i < 5; ++i) {
    const std::string& literal = Head(*part, 7 + i).LiteralHex;
    const std::string real = EncodeRealHex(expected[i]);
    // This has to hold before the substr below: the sizes are unsigned, and a shorter literal
    // would wrap the start position round and throw.
    ASSERT_GE(literal.size(), real.size());
    EXPECT_EQ(literal.substr(literal.size() - real.size()), real) << i;
  }
}

TEST_F(MaterialWriterTest, RefusedCallsWriteNothing) {
  auto part = MaterialPart(4);
  EXPECT_EQ(part->AddMaterial(nullptr, 0, 9), CCatV5Part::kMaterialRefused);
  // An analysis record of another class than the kind says.
  auto fibre = Material(2);
  // The record is of kind 2, so neither kind 0 nor kind 5 matches its class.
  EXPECT_EQ(part->AddMaterial(fibre.get(), 0, 9), CCatV5Part::kMaterialRefused);
  EXPECT_EQ(part->AddMaterial(fibre.get(), 5, 9), CCatV5Part::kMaterialRefused);
  EXPECT_TRUE(part->m_materialSpecObjects.empty());
  EXPECT_TRUE(part->m_linkEntries.empty());
  EXPECT_EQ(part->m_materialCatalogWritten, 0);

  auto bad = MaterialPart(19);
  auto steel = Material(0);
  EXPECT_EQ(bad->AddMaterial(steel.get(), 0, 9), CCatV5Part::kMaterialRefused);
  EXPECT_TRUE(bad->m_materialSpecObjects.empty());

  // No analysis record: the kind's values are all zero.
  auto bare = Material(-1);
  EXPECT_EQ(part->AddMaterial(bare.get(), 1, 9), 0);
  // This is the same part the refused calls used, so a total of exactly 27 also shows that they
  // left nothing behind.
  EXPECT_EQ(part->m_materialSpecObjects.size(), 1u + 5 + 18 + 3);
  // A record of the kind's class whose kind field disagrees is read by its class.
  auto odd = Material(0);
  odd->analysis->kind = 3;
  EXPECT_EQ(part->AddMaterial(odd.get(), 0, 9), 0);
}
