// The property parameters of an analysis object: one literal per number of the
// host's analysis record, carrying a real value, its magnitude and a role record
// of the analysis-material dictionary, and naming its analysis object.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/document/ParameterMagnitudes.h"
#include "core/output/HexText.h"
#include "materials/MaterialSkeleton.h"
#include "materials/MaterialWriter.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

constexpr int kWriterCount = 8;

// Magnitudes of the magnitude table.
constexpr int kRealMagnitude = 1;
constexpr int kDensityMagnitude = 10;
constexpr int kPressureMagnitude = 17;
constexpr int kInverseTemperatureMagnitude = 187;

// A role code and the analysis-material type it selects.
struct Role {
  int code;
  std::uint32_t typeNumber;
  const char* trailer;
};

constexpr const char* kPlainTrailer = "00000000";
constexpr const char* kGlobalTrailer = "F6E20F39";

constexpr Role kDensityRoles[] = {{0, 0x04, kGlobalTrailer}};  // the density has one role, whatever the code
constexpr Role kYoungRoles[] = {
    {0, 0x02, kGlobalTrailer}, {1, 0x09, kPlainTrailer}, {2, 0x0A, kPlainTrailer}, {3, 0x46, kPlainTrailer}};
constexpr Role kPoissonRoles[] = {
    {0, 0x03, kGlobalTrailer}, {1, 0x0B, kPlainTrailer}, {2, 0x48, kPlainTrailer}, {3, 0x49, kPlainTrailer}};
constexpr Role kShearRoles[] = {{0, 0x35, kPlainTrailer}, {1, 0x0C, kPlainTrailer}, {2, 0x4B, kPlainTrailer},
                                {3, 0x0D, kPlainTrailer}, {4, 0x38, kPlainTrailer}, {5, 0x4C, kPlainTrailer},
                                {6, 0x0E, kPlainTrailer}, {7, 0x3A, kPlainTrailer}, {8, 0x06, kGlobalTrailer}};
constexpr Role kStrainRoles[] = {
    {-2, 0x1D, kPlainTrailer}, {-1, 0x1B, kPlainTrailer}, {1, 0x1A, kPlainTrailer}, {2, 0x1C, kPlainTrailer}};
constexpr Role kStressRoles[] = {{-7, 0x41, kPlainTrailer}, {-6, 0x2B, kPlainTrailer}, {-5, 0x2C, kPlainTrailer},
                                 {-4, 0x2B, kPlainTrailer}, {-3, 0x40, kPlainTrailer}, {-2, 0x13, kPlainTrailer},
                                 {-1, 0x11, kPlainTrailer}, {0, 0x3F, kPlainTrailer},  {1, 0x10, kPlainTrailer},
                                 {2, 0x12, kPlainTrailer}};
constexpr Role kThermalRoles[] = {
    {0, 0x17, kPlainTrailer}, {1, 0x17, kPlainTrailer}, {2, 0x18, kPlainTrailer}, {3, 0x3E, kPlainTrailer}};
constexpr Role kRealThermalRoles[] = {{0, 0x05, kGlobalTrailer}, {1, 0x14, kGlobalTrailer}, {2, 0x15, kGlobalTrailer}};

constexpr MaterialIdentifiers kDensityIds = {"802ECCE739", "8008734749", "81", "80633DD14B"};
constexpr MaterialIdentifiers kYoungIds = {"802CCCE739", "8008734749", "81", "80613DD14B"};
constexpr MaterialIdentifiers kPoissonIds = {"802DCCE739", "8008734749", "81", "80623DD14B"};
constexpr MaterialIdentifiers kOtherIds = {"802FCCE739", "8008734749", "81", "80643DD14B"};

// One writer, as both sides share it. A writer that owns its type key writes the
// literal's type record with the first parameter of the key (trailer given);
// the others only look the key up, an earlier parameter of the writing order
// having registered it.
struct ParameterWriterRow {
  ParameterWriter writer;
  int magnitude;
  const char* typeKey;
  const char* literalTrailer;  // null: the key is only looked up
  const char* objectNameKey;
  int classKey;
  bool namesMagnitude;     // the value refers to the magnitude name
  bool magnitudeById;      // that reference is always the id form
  bool singleRole;         // every code selects the first role
  std::span<const Role> roles;
  MaterialIdentifiers identifiers;
};

constexpr ParameterWriterRow kWriters[kWriterCount] = {
    {ParameterWriter::Young, kPressureMagnitude, "SAMYoungModulus", "54263E40", "SAMYoungModulus", 10, true, false,
     false, kYoungRoles, kYoungIds},
    {ParameterWriter::Poisson, kRealMagnitude, "SAMPoissonRatio", "6EA95E36", "SAMPoissonRatio", 16, false, false,
     false, kPoissonRoles, kPoissonIds},
    {ParameterWriter::Shear, kPressureMagnitude, "SAMYoungModulus", "54263E40", "SAMShearModulus", 10, true, false,
     false, kShearRoles, kOtherIds},
    {ParameterWriter::Density, kDensityMagnitude, "SAMDensity", "54263E40", "SAMDensity", 11, true, false, true,
     kDensityRoles, kDensityIds},
    {ParameterWriter::ThermalR, kRealMagnitude, "SAMPoissonRatio", nullptr, "SAMThermalExpansion", 16, false, false,
     false, kRealThermalRoles, kOtherIds},
    {ParameterWriter::Thermal, kInverseTemperatureMagnitude, "SAMThermalExpansion_X", "00000000",
     "SAMThermalExpansion_X", 12, true, false, false, kThermalRoles, kOtherIds},
    {ParameterWriter::Stress, kPressureMagnitude, "SAMYoungModulus", nullptr, "SAMTensileStressLimit", 10, true, true,
     false, kStressRoles, kOtherIds},
    {ParameterWriter::Strain, kRealMagnitude, "SAMPoissonRatio", nullptr, "SAMTensileStrainLimit_X", 16, false, false,
     false, kStrainRoles, kOtherIds},
};

constexpr bool WritersInEnumOrder() {
  for (int i = 0; i < kWriterCount; ++i) {
    if (static_cast<int>(kWriters[i].writer) != i) return false;
  }
  return true;
}
static_assert(WritersInEnumOrder());

// What differs between the sides, per writer: the late kind (R >= 9), the level
// byte by release, the value prefix and whether the magnitude is added to the
// string table again before every value from release index 7.
struct ParameterSideRow {
  std::uint8_t lateKind;
  ReleaseRows<std::uint8_t> levels;
  const char* valuePrefix;
  bool addsMagnitudeAgain;
};
using ParameterSide = std::array<ParameterSideRow, kWriterCount>;

constexpr ReleaseRow<std::uint8_t> kNoLevel[] = {{18, 0}};
constexpr ReleaseRow<std::uint8_t> kLevel4[] = {{3, 0}, {18, 4}};
constexpr ReleaseRow<std::uint8_t> kLevel20[] = {{3, 0}, {18, 20}};

constexpr ParameterSide kPartSide = {{
    {4, kLevel4, "859681", true},     // Young
    {4, kLevel4, "858881FE", false},  // Poisson
    {4, kLevel4, "859681", true},     // Shear
    {8, kLevel4, "859681", true},     // Density
    {4, kLevel20, "858881FE", false}, // ThermalR
    {0, kNoLevel, "849681", true},    // Thermal
    {0, kNoLevel, "849681", false},   // Stress
    {0, kNoLevel, "848881FE", false}, // Strain
}};

// The product sets no late kind and adds only the density's magnitude again.
constexpr ParameterSide kProductSide = {{
    {0, kNoLevel, "849681", false},   // Young
    {0, kNoLevel, "848881FE", false}, // Poisson
    {0, kNoLevel, "849681", false},   // Shear
    {0, kLevel4, "859681", true},     // Density
    {0, kLevel20, "858881FE", false}, // ThermalR
    {0, kNoLevel, "849681", false},   // Thermal
    {0, kNoLevel, "849681", false},   // Stress
    {0, kNoLevel, "848881FE", false}, // Strain
}};

// The magnitude's name and its literal type number: its code in the magnitude
// table (four hex digits, low byte first, before the releases of 32-digit codes).
struct MagnitudeLiteral {
  std::string name;
  std::uint32_t typeNumber = 0;
};
MagnitudeLiteral LookupMagnitudeLiteral(int magnitude) {
  MagnitudeLiteral literal;
  catv5::magnitudes::MagnitudeInfo info;
  if (!catv5::magnitudes::LookupMagnitude(magnitude, 0, info)) return literal;
  literal.name = info.magnitudeName;
  std::uint8_t code[2] = {0, 0};
  HexToBytes(info.typeReference, code, sizeof code);
  literal.typeNumber = static_cast<std::uint32_t>(code[0]) | (static_cast<std::uint32_t>(code[1]) << 8);
  return literal;
}

// The role record of the code: E5 and the 50-byte type record; empty for a code
// outside the writer's table.
std::string RoleRecord(const ParameterWriterRow& row, int code) {
  for (const Role& role : row.roles) {
    if (row.singleRole || role.code == code) {
      return InlineTypeRecord({MaterialDictionary::AnalysisMaterial, role.typeNumber, role.trailer});
    }
  }
  return std::string();
}

int WriteParameter(MaterialTarget& target, const ParameterSide& side, ParameterWriter writer,
                   std::uint32_t analysisObjectNumber, double value, const char* name, int role) {
  const ReleaseTraits* traits = target.Traits();
  const int w = static_cast<int>(writer);
  if (traits == nullptr || w < 0 || w >= kWriterCount) return 0;
  const ParameterWriterRow& row = kWriters[w];
  const ParameterSideRow& sideRow = side[static_cast<std::size_t>(w)];
  const int r = target.ReleaseIndex();
  const MagnitudeLiteral magnitude = LookupMagnitudeLiteral(row.magnitude);
  CCatiaV5File& document = target.Document();
  MaterialObject object = BeginMaterialObject(target);
  SpecObjectRecord& header = object.Header();

  SetIdentifierFields(target, header, row.identifiers);
  SetLateTypeName(target, header, 0, sideRow.lateKind, magnitude.name.c_str());
  // A parameter without a name is named by its object-name key.
  SetObjectName(target, header, name != nullptr ? name : row.objectNameKey);
  if (row.literalTrailer != nullptr) {
    SetObjectType(target, header, row.typeKey, {MaterialDictionary::Literals, magnitude.typeNumber, row.literalTrailer},
                  row.objectNameKey);
  } else {
    SetObjectTypeById(target, header, row.typeKey);
    target.AddObjectName(row.objectNameKey);
  }

  if (sideRow.addsMagnitudeAgain && traits->sectioned) target.AddString(magnitude.name.c_str());
  std::string literal = sideRow.valuePrefix;
  if (row.namesMagnitude) {
    literal += row.magnitudeById ? document.EncodeLengthHex(LookedUpStringId(target, magnitude.name.c_str()))
                                 : NameReference(target, magnitude.name.c_str());
  }
  literal += document.EncodeRealHex(value);
  // Up to release index 6 the value follows the type reference; later it has its own field.
  if (traits->sectioned) header.LiteralHex = std::move(literal);
  else header.TypeDescriptor += "FE" + literal;
  SetHeaderValues(header, {2, ForRelease(sideRow.levels, r), nullptr, 0});

  SpecObjectData& data = object.Data();
  SetClassSlot(target, data, row.classKey, kParameterSlotBase, kParameterSlot);
  SetDataHex(data, TypeIdPrefix(target, row.typeKey) + RoleRecord(row, role) +
                       document.EncodeIntHex(target.LinkNumber(MaterialDictionary::AnalysisMaterial)) +
                       document.EncodeIntHex(static_cast<int>(analysisObjectNumber)) + DataTerminator(*traits));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

}  // namespace
}  // namespace catv5::materials

namespace {

using catv5::materials::ParameterWriter;

int WritePartParameter(CCatV5Part& part, ParameterWriter writer, std::uint32_t a, double value, const char* name,
                       int role) {
  catv5::materials::PartMaterialTarget target(part);
  return catv5::materials::WriteParameter(target, catv5::materials::kPartSide, writer, a, value, name, role);
}

}  // namespace

int CCatV5Part::AddYoungModulusParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::Young, a, value, name, role);
}
int CCatV5Part::AddPoissonRatioParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::Poisson, a, value, name, role);
}
int CCatV5Part::AddDensityParameter(std::uint32_t a, double value) {
  return WritePartParameter(*this, ParameterWriter::Density, a, value, "SAMDensity", 0);
}
int CCatV5Part::AddShearModulusParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::Shear, a, value, name, role);
}
int CCatV5Part::AddRealThermalExpansionParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::ThermalR, a, value, name, role);
}
int CCatV5Part::AddThermalExpansionParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::Thermal, a, value, name, role);
}
int CCatV5Part::AddStressLimitParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::Stress, a, value, name, role);
}
int CCatV5Part::AddStrainLimitParameter(std::uint32_t a, double value, const char* name, int role) {
  return WritePartParameter(*this, ParameterWriter::Strain, a, value, name, role);
}

namespace {

int WriteProductParameter(CCatV5Product& product, ParameterWriter writer, std::uint32_t a, double value,
                          const char* name, int role) {
  catv5::materials::ProductMaterialTarget target(product);
  return catv5::materials::WriteParameter(target, catv5::materials::kProductSide, writer, a, value, name, role);
}

}  // namespace

int CCatV5Product::AddYoungModulusParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::Young, a, value, name, role);
}
int CCatV5Product::AddPoissonRatioParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::Poisson, a, value, name, role);
}
int CCatV5Product::AddDensityParameter(std::uint32_t a, double value) {
  return WriteProductParameter(*this, ParameterWriter::Density, a, value, "SAMDensity", 0);
}
int CCatV5Product::AddShearModulusParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::Shear, a, value, name, role);
}
int CCatV5Product::AddRealThermalExpansionParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::ThermalR, a, value, name, role);
}
int CCatV5Product::AddThermalExpansionParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::Thermal, a, value, name, role);
}
int CCatV5Product::AddStressLimitParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::Stress, a, value, name, role);
}
int CCatV5Product::AddStrainLimitParameter(std::uint32_t a, double value, const char* name, int role) {
  return WriteProductParameter(*this, ParameterWriter::Strain, a, value, name, role);
}
