#include "tests/materials/ObjectWritersFixture.h"

#include <algorithm>
#include <cstdio>

using namespace material_objects_test;

namespace {

class PropertyParameterTest : public ObjectWritersTest {
protected:
  // A part whose first material is isotropic: catalog 1, feature 2, rendering 3,
  // drafting 4, analysis 5, pattern 6, Young 7, Poisson 8, density 9, thermal
  // expansion 10, shear 11. Field values 0.5, 1.0, 0.0, -1.0 (shear) and 0.25
  // (thermal expansion).
  std::unique_ptr<CCatV5Part> PartWithIsotropicGroup(int release) {
    auto part = NewPart(release, 2);
    part->m_linkIndexByKind.fill(-1);
    K7RMaterial material;
    auto* iso = new K7RIsotropicMaterial();
    iso->kind = 0;
    iso->youngModulus = 0.5;
    iso->poissonRatio = 1.0;
    iso->density = 0.0;
    iso->shearModulus = -1.0;
    iso->thermalExpansion = 0.25;
    material.analysis = iso;
    EXPECT_EQ(part->AddMaterial(&material, 0, 9), 0);
    EXPECT_EQ(part->MaterialLinkBase(), kLinkBase);
    return part;
  }
  // EncodeLengthHex of a string id below 254: its byte.
  static std::string IdByte(const CCatV5Part& part, const char* name) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(part.FindMaterialString(name)) & 0xFFu);
    return text;
  }
  static int Listed(const CCatV5Part& part, const char* name) {
    int n = 0;
    for (int i = 0; i < part.GetMaterialStringCount(); ++i) n += std::string(part.GetMaterialString(i)) == name;
    return n;
  }
};

// The literal types, and the role records (E5 and the analysis-material type).
const std::string kPressure = TypeRecord(kLiteralsDictionary, "78000000", "54263E40");
const std::string kRealLiteral = TypeRecord(kLiteralsDictionary, "03000000", "6EA95E36");
const std::string kDensityLiteral = TypeRecord(kLiteralsDictionary, "53000000", "54263E40");
const std::string kInverseTemperature = TypeRecord(kLiteralsDictionary, "41030000", "00000000");
std::string Role(const char* number, const char* trailer = "00000000") {
  return "E5" + TypeRecord(kAnalysisDictionary, number, trailer);
}
constexpr const char* kGlobal = "F6E20F39";
constexpr const char* k0_5 = "E6000000000000E03F";
constexpr const char* k0_25 = "E6000000000000D03F";

}  // namespace

TEST_F(PropertyParameterTest, TheIsotropicParametersAtReleaseThree) {
  auto part = PartWithIsotropicGroup(3);
  const std::string pressureId = IdByte(*part, "PRESSURE");
  struct Expected {
    int number;
    const char* classTag;
    const char* linkField;
    const char* name;
    std::uint8_t descriptorMode;
    std::string typeLink;
    std::uint32_t slot;
    std::string data;
  };
  // Type ids: "SAMYoungModulus" 6, "SAMPoissonRatio" 7, "SAMDensity" 8. Class
  // slots: keys 3 (68) and 9 (84) before, then 10, 16 and 11 with base 1.
  // Each data part names the analysis-material catalog (16) and the object 5.
  const Expected rows[] = {
      {7, "802CCCE739", "80613DD14B", "SAMYoungModulus", 0xE5,
       kPressure + "8A" + "FE" + "859681" + "095052455353555245" + k0_5, 101, Role("02000000", kGlobal) + "9186FEFE"},
      {8, "802DCCE739", "80623DD14B", "SAMPoissonRatio", 0xE5, kRealLiteral + "8A" + "FE" + "858881FE" + "E7", 117,
       Role("03000000", kGlobal) + "9186FEFE"},
      {9, "802ECCE739", "80633DD14B", "SAMDensity", 0xE5,
       kDensityLiteral + "8A" + "FE" + "859681" + "0844454E53495459" + "E8", 133,
       Role("04000000", kGlobal) + "9186FEFE"},
      {10, "802FCCE739", "80643DD14B", "SAMThermalExpansion", 0xFD, std::string("88FE858881FE") + k0_25, 117,
       Role("05000000", kGlobal) + "9186FEFE"},
      {11, "802FCCE739", "80643DD14B", "SAMShearModulus", 0xFD, "87FE859681" + pressureId + "E9", 101,
       Role("06000000", kGlobal) + "9186FEFE"},
  };
  for (const Expected& e : rows) {
    SCOPED_TRACE(e.name);
    const SpecObjectRecord& h = Header(*part, e.number);
    EXPECT_EQ(h.Kind, 2);
    EXPECT_EQ(h.ClassTag, e.classTag);
    EXPECT_EQ(h.Stamp1, "8008734749");
    EXPECT_EQ(h.Stamp2, "81");
    EXPECT_EQ(h.LinkField, e.linkField);
    EXPECT_EQ(h.TypeName, e.name);
    EXPECT_EQ(h.NameId, 0u);
    EXPECT_EQ(h.DescriptorMode, e.descriptorMode);
    EXPECT_EQ(h.TypeDescriptor, e.typeLink);
    EXPECT_EQ(h.LiteralHex, "");
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(h.ExtraHex, "");
    EXPECT_EQ(h.InstanceNumber, 0u);
    EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(e.number));
    EXPECT_TRUE(h.Attributes.empty());
    EXPECT_EQ(Data(*part, e.number).ClassSlot, e.slot);
    EXPECT_EQ(Data(*part, e.number).Path, e.data);
    EXPECT_TRUE(Data(*part, e.number).Attributes.empty());
    EXPECT_EQ(PropertyRows(Entry(*part, e.number)), CatalogProperties(*part, 3));
  }
  EXPECT_EQ(part->GetMaterialClassSlot(10), 101);
  EXPECT_EQ(part->GetMaterialClassSlot(16), 117);
  EXPECT_EQ(part->GetMaterialClassSlot(11), 133);
  EXPECT_GE(part->FindMaterialObjectName("SAMShearModulus"), 0);
  EXPECT_GE(part->FindMaterialObjectName("SAMThermalExpansion"), 0);
  EXPECT_EQ(Listed(*part, "PRESSURE"), 1);
  EXPECT_EQ(part->m_materialLookupMisses, 0);
}

TEST_F(PropertyParameterTest, ReleaseSwitches) {
  for (int r : {0, 2, 3, 4, 6, 7, 8, 9, 10, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = PartWithIsotropicGroup(r);
    const std::string pressure = IdByte(*part, "PRESSURE");
    const std::string density = IdByte(*part, "DENSITY");
    const bool sectioned = r >= 7;
    // The literal values: after the type reference up to 6, in their own field from 7.
    const std::string values[5] = {
        "859681" + (sectioned ? pressure : std::string("095052455353555245")) + k0_5, "858881FEE7",
        "859681" + (sectioned ? density : std::string("0844454E53495459")) + "E8", std::string("858881FE") + k0_25,
        "859681" + pressure + "E9"};
    const std::string links[5] = {kPressure + "8A", kRealLiteral + "8A", kDensityLiteral + "8A", "88", "87"};
    const char* typeIds[5] = {"87", "88", "89", "88", "87"};
    const std::string roles[5] = {Role("02000000", kGlobal), Role("03000000", kGlobal), Role("04000000", kGlobal),
                                  Role("05000000", kGlobal), Role("06000000", kGlobal)};
    const std::uint8_t levels[5] = {4, 4, 4, 20, 4};
    const std::uint8_t lateKinds[5] = {4, 4, 8, 4, 4};
    const char* magnitudes[5] = {"PRESSURE", "Real", "DENSITY", "Real", "PRESSURE"};
    const bool lateInline[5] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
      const int number = 7 + i;
      SCOPED_TRACE("object " + std::to_string(number));
      const SpecObjectRecord& h = Header(*part, number);
      if (sectioned) {
        EXPECT_EQ(h.TypeDescriptor, links[i]);
        EXPECT_EQ(h.LiteralHex, values[i]);
      } else {
        EXPECT_EQ(h.TypeDescriptor, links[i] + "FE" + values[i]);
        EXPECT_EQ(h.LiteralHex, "");
      }
      EXPECT_EQ(h.HeaderFlags, r >= 4 ? levels[i] : 0);
      if (r >= 9) {
        EXPECT_EQ(h.TypeFlagsA, 0);
        EXPECT_EQ(h.TypeFlagsB, lateKinds[i]);
        if (lateInline[i]) {
          EXPECT_EQ(h.SecondTypeName, magnitudes[i]);
        } else {
          EXPECT_FALSE(h.SecondTypeName.has_value());
          EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindMaterialString(magnitudes[i])));
        }
      } else {
        EXPECT_EQ(h.TypeFlagsB, 0);
        EXPECT_FALSE(h.SecondTypeName.has_value());
      }
      const SpecObjectData& d = Data(*part, number);
      if (r >= 8) {
        EXPECT_EQ(d.ClassSlot, 22u);
        EXPECT_EQ(d.Path, typeIds[i] + roles[i] + "9186");
      } else {
        EXPECT_EQ(d.Path, roles[i] + "9186" + (r == 7 ? "FE" : "FEFE"));
      }
      EXPECT_EQ(PropertyRows(Entry(*part, number)), CatalogProperties(*part, r));
    }
    // From 7 the pressure and density parameters list their magnitude again; from
    // 9 the late type name has listed it first.
    EXPECT_EQ(Listed(*part, "PRESSURE"), r >= 9 ? 3 : r >= 7 ? 2 : 1);
    EXPECT_EQ(Listed(*part, "DENSITY"), r >= 9 ? 2 : 1);
    EXPECT_EQ(Listed(*part, "Real"), r >= 9 ? 1 : 0);
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(PropertyParameterTest, TheOtherWritersHeaders) {
  for (int r : {3, 7, 9}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = PartWithIsotropicGroup(r);
    const int first = Count(*part) + 1;
    part->AddStressLimitParameter(5, 0.5, "SAMTensileStressLimit_X", 1);
    part->AddStrainLimitParameter(5, 1.0, "SAMTensileStrainLimit_X", 1);
    part->AddThermalExpansionParameter(5, 0.0, "SAMThermalExpansion_X", 1);
    const std::string pressure = IdByte(*part, "PRESSURE");
    const std::string inverse = r >= 7 ? IdByte(*part, "INVERSE_TEMPRTRE") : "11494E56455253455F54454D5052545245";
    struct Expected {
      const char* name;
      std::uint8_t mode;
      std::string link;
      std::string value;
    };
    const Expected rows[3] = {
        {"SAMTensileStressLimit_X", 0xFD, "87", "849681" + pressure + k0_5},
        {"SAMTensileStrainLimit_X", 0xFD, "88", "848881FEE7"},
        // The first "INVERSE_TEMPRTRE" parameter writes its literal type: 0x341.
        {"SAMThermalExpansion_X", 0xE5, kInverseTemperature + "8A", "849681" + inverse + "E8"},
    };
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(rows[i].name);
      const SpecObjectRecord& h = Header(*part, first + i);
      EXPECT_EQ(h.Kind, 2);
      EXPECT_EQ(h.ClassTag, "802FCCE739");
      EXPECT_EQ(h.Stamp1, "8008734749");
      EXPECT_EQ(h.Stamp2, "81");
      EXPECT_EQ(h.LinkField, "80643DD14B");
      EXPECT_EQ(h.TypeName, rows[i].name);
      EXPECT_EQ(h.DescriptorMode, rows[i].mode);
      EXPECT_EQ(h.HeaderFlags, 0);
      if (r >= 7) {
        EXPECT_EQ(h.TypeDescriptor, rows[i].link);
        EXPECT_EQ(h.LiteralHex, rows[i].value);
      } else {
        EXPECT_EQ(h.TypeDescriptor, rows[i].link + "FE" + rows[i].value);
      }
      // Late kind 0 for these three; the late type name is still the magnitude.
      EXPECT_EQ(h.TypeFlagsB, 0);
      if (r >= 9) {
        if (i == 2) {
          EXPECT_EQ(h.SecondTypeName, "INVERSE_TEMPRTRE");
        } else {
          EXPECT_FALSE(h.SecondTypeName.has_value());
        }
      }
    }
    // The thermal expansion ("INVERSE_TEMPRTRE") registers its own key and class key 12.
    EXPECT_GT(part->FindMaterialTypeName("SAMThermalExpansion_X"), 0);
    EXPECT_GE(part->FindMaterialObjectName("SAMTensileStressLimit"), 0);
    EXPECT_GE(part->FindMaterialObjectName("SAMTensileStrainLimit_X"), 0);
    if (r <= 7) {
      EXPECT_EQ(Data(*part, first + 2).ClassSlot, static_cast<std::uint32_t>(part->GetMaterialClassSlot(12)));
    }
    if (r >= 7) {
      EXPECT_EQ(Listed(*part, "INVERSE_TEMPRTRE"), r >= 9 ? 2 : 1);
    }
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(PropertyParameterTest, RoleRecords) {
  using Writer = int (CCatV5Part::*)(std::uint32_t, double, const char*, int);
  struct Case {
    Writer writer;
    int role;
    const char* number;  // null: no role record
    const char* trailer;
  };
  const Case cases[] = {
      {&CCatV5Part::AddYoungModulusParameter, 0, "02000000", kGlobal},
      {&CCatV5Part::AddYoungModulusParameter, 1, "09000000", "00000000"},
      {&CCatV5Part::AddYoungModulusParameter, 2, "0A000000", "00000000"},
      {&CCatV5Part::AddYoungModulusParameter, 3, "46000000", "00000000"},
      {&CCatV5Part::AddYoungModulusParameter, 4, nullptr, nullptr},
      {&CCatV5Part::AddPoissonRatioParameter, 0, "03000000", kGlobal},
      {&CCatV5Part::AddPoissonRatioParameter, 1, "0B000000", "00000000"},
      {&CCatV5Part::AddPoissonRatioParameter, 2, "48000000", "00000000"},
      {&CCatV5Part::AddPoissonRatioParameter, 3, "49000000", "00000000"},
      {&CCatV5Part::AddPoissonRatioParameter, -1, nullptr, nullptr},
      {&CCatV5Part::AddShearModulusParameter, 0, "35000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 1, "0C000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 2, "4B000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 3, "0D000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 4, "38000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 5, "4C000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 6, "0E000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 7, "3A000000", "00000000"},
      {&CCatV5Part::AddShearModulusParameter, 8, "06000000", kGlobal},
      {&CCatV5Part::AddShearModulusParameter, 9, nullptr, nullptr},
      {&CCatV5Part::AddStrainLimitParameter, -2, "1D000000", "00000000"},
      {&CCatV5Part::AddStrainLimitParameter, -1, "1B000000", "00000000"},
      {&CCatV5Part::AddStrainLimitParameter, 0, nullptr, nullptr},
      {&CCatV5Part::AddStrainLimitParameter, 1, "1A000000", "00000000"},
      {&CCatV5Part::AddStrainLimitParameter, 2, "1C000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -8, nullptr, nullptr},
      {&CCatV5Part::AddStressLimitParameter, -7, "41000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -6, "2B000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -5, "2C000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -4, "2B000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -3, "40000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -2, "13000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, -1, "11000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, 0, "3F000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, 1, "10000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, 2, "12000000", "00000000"},
      {&CCatV5Part::AddStressLimitParameter, 3, nullptr, nullptr},
      {&CCatV5Part::AddThermalExpansionParameter, 0, "17000000", "00000000"},
      {&CCatV5Part::AddThermalExpansionParameter, 1, "17000000", "00000000"},
      {&CCatV5Part::AddThermalExpansionParameter, 2, "18000000", "00000000"},
      {&CCatV5Part::AddThermalExpansionParameter, 3, "3E000000", "00000000"},
      {&CCatV5Part::AddThermalExpansionParameter, 4, nullptr, nullptr},
      {&CCatV5Part::AddRealThermalExpansionParameter, 0, "05000000", kGlobal},
      {&CCatV5Part::AddRealThermalExpansionParameter, 1, "14000000", kGlobal},
      {&CCatV5Part::AddRealThermalExpansionParameter, 2, "15000000", kGlobal},
      {&CCatV5Part::AddRealThermalExpansionParameter, 3, nullptr, nullptr},
  };
  auto part = PartWithIsotropicGroup(3);
  for (const Case& c : cases) {
    SCOPED_TRACE("role " + std::to_string(c.role));
    EXPECT_EQ(((*part).*c.writer)(5, 0.5, "P", c.role), 0);
    const std::string role = c.number != nullptr ? Role(c.number, c.trailer) : std::string();
    EXPECT_EQ(Data(*part, Count(*part)).Path, role + "9186FEFE");
  }
  // The density has one role record, whatever its caller.
  EXPECT_EQ(part->AddDensityParameter(5, 2.0), 0);
  EXPECT_EQ(Data(*part, Count(*part)).Path, Role("04000000", kGlobal) + "9186FEFE");
  EXPECT_EQ(Header(*part, Count(*part)).TypeName, std::nullopt);  // "SAMDensity" by id now
  EXPECT_EQ(Header(*part, Count(*part)).NameId, static_cast<std::uint32_t>(part->FindMaterialString("SAMDensity")));
  EXPECT_EQ(part->m_materialLookupMisses, 0);
}

TEST_F(PropertyParameterTest, ParameterCountsPerKindAndRelease) {
  struct Case {
    int kind;
    int r;
    int count;
  };
  const Case cases[] = {{0, 0, 5},   {0, 10, 5},  {1, 0, 0},   {1, 1, 15},  {1, 2, 14},  {1, 3, 14},
                        {1, 4, 18},  {1, 10, 18}, {2, 4, 14},  {3, 4, 7},   {4, 4, 20},  {5, 4, 13},
                        {5, 18, 13}, {6, 0, 0},   {6, 9, 0},   {-1, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at release " + std::to_string(c.r));
    auto part = NewPart(c.r, 2);
    part->m_linkIndexByKind.fill(-1);
    K7RMaterial material;  // no analysis record: zero values of the kind
    ASSERT_EQ(part->AddMaterial(&material, static_cast<std::uint32_t>(c.kind), 9), 0);
    int parameters = 0;
    int firstParameter = 0;
    for (int i = 1; i <= Count(*part); ++i) {
      if (Header(*part, i).Kind != 2) continue;
      if (firstParameter == 0) firstParameter = i;
      ++parameters;
    }
    EXPECT_EQ(parameters, c.count);
    if (c.count > 0) {
      // The parameters follow the pattern (a + 1), and each names a = 5.
      EXPECT_EQ(firstParameter, 7);
      for (int i = firstParameter; i < firstParameter + c.count; ++i) {
        EXPECT_EQ(Header(*part, i).Kind, 2);
        const std::string& path = Data(*part, i).Path;
        EXPECT_EQ(path.substr(path.size() - (c.r >= 8 ? 4 : c.r == 7 ? 6 : 8)),
                  std::string("9186") + (c.r >= 8 ? "" : c.r == 7 ? "FE" : "FEFE"));
      }
    }
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(PropertyParameterTest, TheOrthotropicParametersAtReleaseOneAndFour) {
  for (int r : {1, 4}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = NewPart(r, 2);
    part->m_linkIndexByKind.fill(-1);
    K7RMaterial material;
    auto* ortho = new K7ROrthotropicMaterial2D();
    ortho->kind = 1;
    ortho->yieldStrength = 0.5;  // field 18
    ortho->tensileStrainLimitX = 0.25;  // field 14
    material.analysis = ortho;
    ASSERT_EQ(part->AddMaterial(&material, 1, 9), 0);
    std::vector<std::string> names;
    for (int i = 7; i <= Count(*part) && Header(*part, i).Kind == 2; ++i) {
      const SpecObjectRecord& h = Header(*part, i);
      names.push_back(h.TypeName.value_or("#" + std::to_string(h.NameId)));
    }
    std::vector<std::string> expected = {"SAMYoungModulus_11",
                                         "SAMYoungModulus_22",
                                         "SAMPoissonRatio_12",
                                         "SAMShearModulus_12",
                                         "SAMShearModulus_1Z",
                                         "SAMShearModulus_2Z",
                                         "SAMDensity",
                                         "SAMTensileStressLimit_X",
                                         "SAMCompressiveStressLimit_X",
                                         "SAMTensileStressLimit_Y",
                                         "SAMCompressiveStressLimit_Y"};
    if (r == 1) {
      for (const char* n : {"SAMThermalExpansion_X", "SAMThermalExpansion_Y", "SAMShearModulus"}) expected.push_back(n);
    } else {
      for (const char* n : {"SAMThermalExpansion_X", "SAMThermalExpansion_Y", "SAMTensileStrainLimit_X",
                            "SAMCompressiveStrainLimit_X", "SAMTensileStrainLimit_Y", "SAMCompressiveStrainLimit_Y"}) {
        expected.push_back(n);
      }
    }
    expected.push_back("SAMShearStressLimit_12");
    EXPECT_EQ(names, expected);
    if (r == 1) {
      // "SAMShearModulus" (the 14th) reads field 18, role 8; the Young modulus type is 6.
      const SpecObjectRecord& h = Header(*part, 20);
      EXPECT_EQ(h.TypeDescriptor, std::string("87FE859681") + IdByte(*part, "PRESSURE") + k0_5);
      EXPECT_EQ(Data(*part, 20).Path, Role("06000000", kGlobal) + "9186FEFE");
    } else {
      // The first strain limit (the 14th) reads field 14, a "Real" literal by id (7).
      const SpecObjectRecord& h = Header(*part, 20);
      EXPECT_EQ(h.TypeDescriptor, std::string("88FE848881FE") + k0_25);
      EXPECT_EQ(Data(*part, 20).Path, Role("1A000000") + "9186FEFE");
      // The thermal expansions of R 4 are "INVERSE_TEMPRTRE" literals.
      EXPECT_EQ(Header(*part, 18).TypeDescriptor,
                kInverseTemperature + "8AFE849681" + "11494E56455253455F54454D5052545245" + "E8");
    }
  }
}

TEST_F(PropertyParameterTest, ALookedUpKeyMissingIsRecordedNotSilent) {
  // Out of the writing order: no pressure parameter has registered the type key
  // or the magnitude name before the stress limit.
  auto part = PartWithFeature(3);
  EXPECT_EQ(part->AddStressLimitParameter(5, 0.5, "SAMTensileStressLimit", 0), 0);
  EXPECT_EQ(Count(*part), 3);
  EXPECT_GE(part->m_materialLookupMisses, 2);
}

TEST_F(PropertyParameterTest, AParameterWithoutANameTakesItsObjectNameKey) {
  auto part = PartWithIsotropicGroup(3);
  EXPECT_EQ(part->AddShearModulusParameter(5, 0.0, nullptr, 1), 0);
  const SpecObjectRecord& h = Header(*part, Count(*part));
  EXPECT_EQ(h.NameId, static_cast<std::uint32_t>(part->FindMaterialString("SAMShearModulus")));
}
