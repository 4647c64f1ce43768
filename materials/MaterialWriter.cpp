// The entry of the material writer: a material's group of objects in the
// part's material list, in its fixed order.
#include "materials/MaterialWriter.h"

#include <array>
#include <iterator>

#include "catv5/K7RMaterial.h"
#include "core/session/TraceLog.h"
#include "part/features/FeatureTemplates.h"
#include "product/CatV5Product.h"

namespace catv5::materials {

namespace {

// The number of analysis kinds sizes the row and count tables and bounds IsAnalysisKind. A further
// kind also needs its own case in AnalysisFields and in WriteAnalysisObject, because both switches
// fall back quietly for a kind they do not list.
constexpr int kAnalysisKindCount = 6;
// Rows that end here stay open-ended: when kReleaseCount grows they cover the new release index
// without being edited.
constexpr int kLastRelease = catv5::features::kReleaseCount - 1;

// A parameter row and the release indexes that write it.
struct RangedParameterRow {
  // The row's field is a 1-based position in the kind's member list below, so value lookups
  // subtract one. The name and role go to the parameter writer unchanged.
  MaterialParameterRow row;
  // Both ends are inclusive. One field may have several rows with disjoint ranges: in the 2D
  // table, field 12 goes through ThermalR for indexes 1 to 3 and through Thermal from 4 on, so a
  // release writes it once.
  int fromRelease;
  int toRelease;
};

using W = ParameterWriter;

// Row order is writing order and need not follow the field numbers: here field 5 (thermal
// expansion) is written before field 4 (shear modulus). Density rows carry a null name because
// their writer takes neither name nor role.
constexpr RangedParameterRow kIsotropicRows[] = {
    {{W::Young, 1, "SAMYoungModulus", 0}, 0, kLastRelease},
    {{W::Poisson, 2, "SAMPoissonRatio", 0}, 0, kLastRelease},
    {{W::Density, 3, nullptr, 0}, 0, kLastRelease},
    {{W::ThermalR, 5, "SAMThermalExpansion", 0}, 0, kLastRelease},
    {{W::Shear, 4, "SAMShearModulus", 8}, 0, kLastRelease},
};

// Release index 0 writes none of them.
constexpr RangedParameterRow kOrthotropic2DRows[] = {
    {{W::Young, 1, "SAMYoungModulus_11", 1}, 1, kLastRelease},
    {{W::Young, 2, "SAMYoungModulus_22", 2}, 1, kLastRelease},
    {{W::Poisson, 3, "SAMPoissonRatio_12", 1}, 1, kLastRelease},
    {{W::Shear, 4, "SAMShearModulus_12", 1}, 1, kLastRelease},
    {{W::Shear, 5, "SAMShearModulus_1Z", 3}, 1, kLastRelease},
    {{W::Shear, 6, "SAMShearModulus_2Z", 6}, 1, kLastRelease},
    {{W::Density, 7, nullptr, 0}, 1, kLastRelease},
    {{W::Stress, 8, "SAMTensileStressLimit_X", 1}, 1, kLastRelease},
    {{W::Stress, 9, "SAMCompressiveStressLimit_X", -1}, 1, kLastRelease},
    {{W::Stress, 10, "SAMTensileStressLimit_Y", 2}, 1, kLastRelease},
    {{W::Stress, 11, "SAMCompressiveStressLimit_Y", -2}, 1, kLastRelease},
    {{W::ThermalR, 12, "SAMThermalExpansion_X", 1}, 1, 3},
    {{W::ThermalR, 13, "SAMThermalExpansion_Y", 2}, 1, 3},
    {{W::Shear, 18, "SAMShearModulus", 8}, 1, 1},
    {{W::Thermal, 12, "SAMThermalExpansion_X", 1}, 4, kLastRelease},
    {{W::Thermal, 13, "SAMThermalExpansion_Y", 2}, 4, kLastRelease},
    {{W::Strain, 14, "SAMTensileStrainLimit_X", 1}, 4, kLastRelease},
    {{W::Strain, 15, "SAMCompressiveStrainLimit_X", -1}, 4, kLastRelease},
    {{W::Strain, 16, "SAMTensileStrainLimit_Y", 2}, 4, kLastRelease},
    {{W::Strain, 17, "SAMCompressiveStrainLimit_Y", -2}, 4, kLastRelease},
    {{W::Stress, 19, "SAMShearStressLimit_12", -4}, 1, kLastRelease},
};

// Unlike the 2D table, these rows apply from release index 0. Density is field 6 here but field 7
// in the 2D table, so a row copied between kinds needs its field number checked against the
// target's member list.
constexpr RangedParameterRow kFiberRows[] = {
    {{W::Young, 1, "SAMYoungModulus_11", 1}, 0, kLastRelease},
    {{W::Young, 2, "SAMYoungModulus_22", 2}, 0, kLastRelease},
    {{W::Poisson, 3, "SAMPoissonRatio_12", 1}, 0, kLastRelease},
    {{W::Shear, 4, "SAMShearModulus_12", 1}, 0, kLastRelease},
    {{W::Shear, 5, "SAMShearModulus_2Z", 6}, 0, kLastRelease},
    {{W::Density, 6, nullptr, 0}, 0, kLastRelease},
    {{W::Thermal, 7, "SAMThermalExpansion_X", 1}, 0, kLastRelease},
    {{W::Thermal, 8, "SAMThermalExpansion_Y", 2}, 0, kLastRelease},
    {{W::Stress, 9, "SAMTensileStressLimit_X", 1}, 0, kLastRelease},
    {{W::Stress, 10, "SAMCompressiveStressLimit_X", -1}, 0, kLastRelease},
    {{W::Stress, 11, "SAMTensileStressLimit_Y", 2}, 0, kLastRelease},
    {{W::Stress, 12, "SAMCompressiveStressLimit_Y", -2}, 0, kLastRelease},
    {{W::Stress, 13, "SAMShearStressLimit_12", -4}, 0, kLastRelease},
    {{W::Stress, 14, "SAMShearStressLimit_23", -5}, 0, kLastRelease},
};

// The name suffixes are not uniform: the shear moduli use 1Z and 2Z while the shear stress limits
// use 13 and 23. The strings are passed on as they stand, so making them uniform would change what
// is written.
constexpr RangedParameterRow kHoneyCombRows[] = {
    {{W::Young, 1, "SAMYoungModulus_33", 3}, 0, kLastRelease},
    {{W::Shear, 2, "SAMShearModulus_1Z", 3}, 0, kLastRelease},
    {{W::Shear, 3, "SAMShearModulus_2Z", 6}, 0, kLastRelease},
    {{W::Density, 4, nullptr, 0}, 0, kLastRelease},
    {{W::Stress, 5, "SAMShearStressLimit_13", -6}, 0, kLastRelease},
    {{W::Stress, 6, "SAMShearStressLimit_23", -5}, 0, kLastRelease},
    {{W::Thermal, 7, "SAMThermalExpansion_33", 0}, 0, kLastRelease},
};

// With 20 rows for fields 1 to 20, this is the longest table and the one that fills a Fields array
// completely.
constexpr RangedParameterRow kOrthotropic3DRows[] = {
    {{W::Young, 1, "SAMYoungModulus_11", 1}, 0, kLastRelease},
    {{W::Young, 2, "SAMYoungModulus_22", 2}, 0, kLastRelease},
    {{W::Young, 3, "SAMYoungModulus_33", 3}, 0, kLastRelease},
    {{W::Poisson, 4, "SAMPoissonRatio_12", 1}, 0, kLastRelease},
    {{W::Poisson, 5, "SAMPoissonRatio_13", 2}, 0, kLastRelease},
    {{W::Poisson, 6, "SAMPoissonRatio_23", 3}, 0, kLastRelease},
    {{W::Shear, 7, "SAMShearModulus_12", 1}, 0, kLastRelease},
    {{W::Shear, 8, "SAMShearModulus_13", 2}, 0, kLastRelease},
    {{W::Shear, 9, "SAMShearModulus_23", 5}, 0, kLastRelease},
    {{W::Density, 10, nullptr, 0}, 0, kLastRelease},
    {{W::Thermal, 11, "SAMThermalExpansion_X", 1}, 0, kLastRelease},
    {{W::Thermal, 12, "SAMThermalExpansion_Y", 2}, 0, kLastRelease},
    {{W::Thermal, 13, "SAMThermalExpansion_Z", 3}, 0, kLastRelease},
    {{W::Stress, 14, "SAMTensileStressLimit_X", 1}, 0, kLastRelease},
    {{W::Stress, 15, "SAMCompressiveStressLimit_X", -1}, 0, kLastRelease},
    {{W::Stress, 16, "SAMTensileStressLimit_Y", 2}, 0, kLastRelease},
    {{W::Stress, 17, "SAMCompressiveStressLimit_Y", -2}, 0, kLastRelease},
    {{W::Stress, 18, "SAMShearStressLimit_12", -4}, 0, kLastRelease},
    {{W::Stress, 19, "SAMShearStressLimit_13", -6}, 0, kLastRelease},
    {{W::Stress, 20, "SAMShearStressLimit_23", -5}, 0, kLastRelease},
};

// Within one writer, a name keeps the same role in whichever table it appears, for example
// SAMShearModulus_1Z with 3 and SAMShearModulus_2Z with 6. The limits without an axis have roles
// of their own: 0, -3 and -7.
constexpr RangedParameterRow kAnisotropicRows[] = {
    {{W::Shear, 1, "SAMShearModulus_11", 0}, 0, kLastRelease},
    {{W::Shear, 2, "SAMShearModulus_12", 1}, 0, kLastRelease},
    {{W::Shear, 3, "SAMShearModulus_1Z", 3}, 0, kLastRelease},
    {{W::Shear, 4, "SAMShearModulus_22", 4}, 0, kLastRelease},
    {{W::Shear, 5, "SAMShearModulus_2Z", 6}, 0, kLastRelease},
    {{W::Shear, 6, "SAMShearModulus_33", 7}, 0, kLastRelease},
    {{W::Density, 7, nullptr, 0}, 0, kLastRelease},
    {{W::Thermal, 8, "SAMThermalExpansion_X", 1}, 0, kLastRelease},
    {{W::Thermal, 9, "SAMThermalExpansion_Y", 2}, 0, kLastRelease},
    {{W::Thermal, 10, "SAMThermalExpansion_Z", 3}, 0, kLastRelease},
    {{W::Stress, 11, "SAMTensileStressLimit", 0}, 0, kLastRelease},
    {{W::Stress, 12, "SAMCompressiveStressLimit", -3}, 0, kLastRelease},
    {{W::Stress, 13, "SAMShearStressLimit", -7}, 0, kLastRelease},
};

// The row tables differ in length, so each pointer travels with its count; an array of plain
// pointers would lose the sizes.
struct KindRows {
  const RangedParameterRow* rows;
  std::size_t count;
};
// Indexed by kind, so the order must agree with the cases in AnalysisFields and
// WriteAnalysisObject. Swapping two entries would pair one kind's rows with another kind's field
// values and still compile.
constexpr KindRows kKindRows[kAnalysisKindCount] = {
    {kIsotropicRows, std::size(kIsotropicRows)},       {kOrthotropic2DRows, std::size(kOrthotropic2DRows)},
    {kFiberRows, std::size(kFiberRows)},               {kHoneyCombRows, std::size(kHoneyCombRows)},
    {kOrthotropic3DRows, std::size(kOrthotropic3DRows)}, {kAnisotropicRows, std::size(kAnisotropicRows)},
};

// Kept by hand, in kind order: each number equals the length of that kind's member list below.
// Nothing checks the match at compile time, so a field added to a list must be counted here too.
constexpr int kFieldCounts[kAnalysisKindCount] = {5, 19, 14, 7, 20, 13};
// The capacity of Fields, set by the largest kind (4, with 20 fields). ReadFields refuses to
// compile for a longer member list.
constexpr int kMaxFieldCount = 20;

using Fields = std::array<double, kMaxFieldCount>;

// The record's doubles in field order, when the record is of the kind's class.
template <typename T, std::size_t N>
bool ReadFields(const K7RAnalysis* record, double T::*const (&members)[N], Fields& fields) {
  static_assert(N <= kMaxFieldCount);
  // The cast tests the record's real class, not its stored kind number, so a record whose kind and
  // class disagree is caught here before a member is read.
  const T* typed = dynamic_cast<const T*>(record);
  if (typed == nullptr) return false;
  // Member i lands in slot i, which the rows call field i + 1. Slots from N upward keep the zeros
  // that AnalysisFields put there.
  for (std::size_t i = 0; i < N; ++i) fields[i] = typed->*members[i];
  return true;
}

// The position in this list defines the field number. Thermal expansion stands fifth, so the
// isotropic row with field 5 reads fields[4]. Reordering members here without renumbering the rows
// would write values under the wrong names.
constexpr double K7RIsotropicMaterial::*const kIsotropicFields[] = {
    &K7RIsotropicMaterial::youngModulus, &K7RIsotropicMaterial::poissonRatio, &K7RIsotropicMaterial::density,
    &K7RIsotropicMaterial::shearModulus, &K7RIsotropicMaterial::thermalExpansion};
// Holds the fields of all releases together; the release ranges in the rows decide which of them
// are written. The strain limits, fields 14 to 17, are read for each release but reach the
// document only from index 4.
constexpr double K7ROrthotropicMaterial2D::*const kOrthotropic2DFields[] = {
    &K7ROrthotropicMaterial2D::youngModulus11,          &K7ROrthotropicMaterial2D::youngModulus22,
    &K7ROrthotropicMaterial2D::poissonRatio12,          &K7ROrthotropicMaterial2D::shearModulus12,
    &K7ROrthotropicMaterial2D::shearModulus1Z,          &K7ROrthotropicMaterial2D::shearModulus2Z,
    &K7ROrthotropicMaterial2D::density,                 &K7ROrthotropicMaterial2D::tensileStressLimitX,
    &K7ROrthotropicMaterial2D::compressiveStressLimitX, &K7ROrthotropicMaterial2D::tensileStressLimitY,
    &K7ROrthotropicMaterial2D::compressiveStressLimitY, &K7ROrthotropicMaterial2D::thermalExpansionX,
    &K7ROrthotropicMaterial2D::thermalExpansionY,       &K7ROrthotropicMaterial2D::tensileStrainLimitX,
    &K7ROrthotropicMaterial2D::compressiveStrainLimitX, &K7ROrthotropicMaterial2D::tensileStrainLimitY,
    &K7ROrthotropicMaterial2D::compressiveStrainLimitY, &K7ROrthotropicMaterial2D::yieldStrength,
    &K7ROrthotropicMaterial2D::shearStressLimit12};
// The order is that of kFiberRows, with the thermal expansions (7 and 8) ahead of the stress
// limits (9 to 14). The 2D list has them the other way round.
constexpr double K7RFiberMaterial::*const kFiberFields[] = {
    &K7RFiberMaterial::youngModulus11,          &K7RFiberMaterial::youngModulus22,
    &K7RFiberMaterial::poissonRatio12,          &K7RFiberMaterial::shearModulus12,
    &K7RFiberMaterial::shearModulus2Z,          &K7RFiberMaterial::density,
    &K7RFiberMaterial::thermalExpansionX,       &K7RFiberMaterial::thermalExpansionY,
    &K7RFiberMaterial::tensileStressLimitX,     &K7RFiberMaterial::compressiveStressLimitX,
    &K7RFiberMaterial::tensileStressLimitY,     &K7RFiberMaterial::compressiveStressLimitY,
    &K7RFiberMaterial::shearStressLimit12,      &K7RFiberMaterial::shearStressLimit23};
// Seven members, matching rows 1 to 7 one for one; the remaining 13 slots of Fields stay zero for
// this kind.
constexpr double K7RHoneyCombMaterial::*const kHoneyCombFields[] = {
    &K7RHoneyCombMaterial::youngModulus33,     &K7RHoneyCombMaterial::shearModulus1Z,
    &K7RHoneyCombMaterial::shearModulus2Z,     &K7RHoneyCombMaterial::density,
    &K7RHoneyCombMaterial::shearStressLimit13, &K7RHoneyCombMaterial::shearStressLimit23,
    &K7RHoneyCombMaterial::thermalExpansion33};
// Exactly kMaxFieldCount members, so one more here fails the assertion in ReadFields until the
// capacity is raised.
constexpr double K7ROrthotropicMaterial3D::*const kOrthotropic3DFields[] = {
    &K7ROrthotropicMaterial3D::youngModulus11,          &K7ROrthotropicMaterial3D::youngModulus22,
    &K7ROrthotropicMaterial3D::youngModulus33,          &K7ROrthotropicMaterial3D::poissonRatio12,
    &K7ROrthotropicMaterial3D::poissonRatio13,          &K7ROrthotropicMaterial3D::poissonRatio23,
    &K7ROrthotropicMaterial3D::shearModulus12,          &K7ROrthotropicMaterial3D::shearModulus13,
    &K7ROrthotropicMaterial3D::shearModulus23,          &K7ROrthotropicMaterial3D::density,
    &K7ROrthotropicMaterial3D::thermalExpansionX,       &K7ROrthotropicMaterial3D::thermalExpansionY,
    &K7ROrthotropicMaterial3D::thermalExpansionZ,       &K7ROrthotropicMaterial3D::tensileStressLimitX,
    &K7ROrthotropicMaterial3D::compressiveStressLimitX, &K7ROrthotropicMaterial3D::tensileStressLimitY,
    &K7ROrthotropicMaterial3D::compressiveStressLimitY, &K7ROrthotropicMaterial3D::shearStressLimit12,
    &K7ROrthotropicMaterial3D::shearStressLimit13,      &K7ROrthotropicMaterial3D::shearStressLimit23};
// The six shear moduli take fields 1 to 6, and density follows as field 7, as kAnisotropicRows
// expects.
constexpr double K7RAnIsotropicMaterial::*const kAnisotropicFields[] = {
    &K7RAnIsotropicMaterial::shearModulus11,     &K7RAnIsotropicMaterial::shearModulus12,
    &K7RAnIsotropicMaterial::shearModulus1Z,     &K7RAnIsotropicMaterial::shearModulus22,
    &K7RAnIsotropicMaterial::shearModulus2Z,     &K7RAnIsotropicMaterial::shearModulus33,
    &K7RAnIsotropicMaterial::density,            &K7RAnIsotropicMaterial::thermalExpansionX,
    &K7RAnIsotropicMaterial::thermalExpansionY,  &K7RAnIsotropicMaterial::thermalExpansionZ,
    &K7RAnIsotropicMaterial::tensileStressLimit, &K7RAnIsotropicMaterial::compressiveStressLimit,
    &K7RAnIsotropicMaterial::shearStressLimit};

// The kind's field values: all zero without a record; false for a record of
// another class, whose fields the kind's rows cannot be read from.
bool AnalysisFields(const K7RAnalysis* record, int kind, Fields& fields) {
  // Clearing first gives a defined value to slots the kind does not use and to a material without
  // a record.
  fields.fill(0.0);
  // A missing record is not an error. On the part side, a valid kind with no record still gets its
  // analysis object and its parameters, all with the value 0.
  if (record == nullptr) return true;
  switch (kind) {
    case 0: return ReadFields(record, kIsotropicFields, fields);
    case 1: return ReadFields(record, kOrthotropic2DFields, fields);
    case 2: return ReadFields(record, kFiberFields, fields);
    case 3: return ReadFields(record, kHoneyCombFields, fields);
    case 4: return ReadFields(record, kOrthotropic3DFields, fields);
    case 5: return ReadFields(record, kAnisotropicFields, fields);
    // Kind -1 accepts a record of any class, since no rows exist for it and the values are never
    // looked at.
    default: return true;
  }
}

// The writers are members of the same names on both sides (CCatV5Part,
// CCatV5Product); the writing order below is written once for both.
template <typename Document>
int WriteAnalysisObject(Document& document, int kind) {
  // The returned value becomes the number that WriteGroup hands to each parameter of this object.
  switch (kind) {
    case 0: return document.AddIsotropicMaterial();
    case 1: return document.AddOrthotropicMaterial();
    case 2: return document.AddFiberMaterial();
    case 3: return document.AddHoneyCombMaterial();
    case 4: return document.AddOrthotropic3DMaterial();
    case 5: return document.AddAnisotropicMaterial();
    // No analysis object is written. The 0 reaches no parameter, because MaterialParameterRows is
    // empty for such a kind.
    default: return 0;
  }
}

template <typename Document>
void WriteParameter(Document& document, const MaterialParameterRow& row, std::uint32_t a, double value) {
  // There is no default, so a new writer value without a case here would drop its rows without a
  // message.
  switch (row.writer) {
    case W::Young: document.AddYoungModulusParameter(a, value, row.name, row.role); break;
    case W::Poisson: document.AddPoissonRatioParameter(a, value, row.name, row.role); break;
    case W::Shear: document.AddShearModulusParameter(a, value, row.name, row.role); break;
    case W::Density: document.AddDensityParameter(a, value); break;
    case W::ThermalR: document.AddRealThermalExpansionParameter(a, value, row.name, row.role); break;
    case W::Thermal: document.AddThermalExpansionParameter(a, value, row.name, row.role); break;
    case W::Stress: document.AddStressLimitParameter(a, value, row.name, row.role); break;
    case W::Strain: document.AddStrainLimitParameter(a, value, row.name, row.role); break;
  }
}

// What the sides differ in along the writing order after the catalog.
struct GroupRules {
  // A kind outside 0..5 ends the group after the drafting pattern.
  bool endsAfterPatternWithoutKind;
};
// On the part side a material without a valid kind still gets its positioned material and
// extensions; only the analysis object and parameters are absent.
constexpr GroupRules kPartGroupRules = {false};
constexpr GroupRules kProductGroupRules = {true};

// The part takes the rendering by value, the product by pointer.
void WriteRendering(CCatV5Part& part, const K7RRendering& rendering) { part.AddRenderingMaterial(rendering); }
// The reference is bound to the caller's material, so the pointer stays good for the whole call.
void WriteRendering(CCatV5Product& product, const K7RRendering& rendering) { product.AddRenderingMaterial(&rendering); }

// The group after the catalog: feature, rendering, drafting, analysis object,
// pattern, parameters, positioned material and its extension, extension list.
template <typename Document>
void WriteGroup(Document& document, const GroupRules& rules, const K7RMaterial& material, int kind,
                const Fields& fields, int releaseIndex, std::uint32_t receivingNumber) {
  // The feature's number is kept because the positioned material, written much later, refers back
  // to it.
  const int n = document.AddMaterialFeature(material.name);
  WriteRendering(document, material.rendering);
  document.AddDraftingMaterial();
  // Must come before the parameters, which need this object's number.
  const int a = WriteAnalysisObject(document, kind);
  document.AddDraftingPattern();
  // Only the product rules stop here: the rendering, drafting object and pattern are already
  // written, while the positioned material and both extension steps are left out.
  if (kind < 0 && rules.endsAfterPatternWithoutKind) return;
  for (const MaterialParameterRow& row : MaterialParameterRows(kind, releaseIndex)) {
    // Field numbers start at 1 and the array at 0: the isotropic shear row has field 4 and takes
    // fields[3].
    WriteParameter(document, row, static_cast<std::uint32_t>(a), fields[static_cast<std::size_t>(row.field) - 1]);
  }
  document.AddPositionedMaterial(static_cast<std::uint32_t>(n), material.inheritanceMode);
  document.AddPositionedMaterialExtension();
  // The number comes straight from the caller: receivingNumber for a product, entityObjectNumber
  // for a part.
  document.AddMaterialExtensions(receivingNumber);
}

// Taking the kind as unsigned lets one comparison reject both ends: -1 becomes 4294967295 and
// fails just as 6 does.
bool IsAnalysisKind(std::uint32_t kind) { return kind < static_cast<std::uint32_t>(kAnalysisKindCount); }

}  // namespace

// Selects the kind's rows for one release and keeps table order, which is the order WriteGroup
// writes them in. Isotropic gives 5 rows for any index in range; the 2D kind gives none at index
// 0.
std::vector<MaterialParameterRow> MaterialParameterRows(int kind, int releaseIndex) {
  std::vector<MaterialParameterRow> rows;
  // The kind is used as an array index next, so -1 must leave here; the empty result makes the
  // parameter loop do nothing.
  if (kind < 0 || kind >= kAnalysisKindCount) return rows;
  const KindRows& table = kKindRows[kind];
  for (std::size_t i = 0; i < table.count; ++i) {
    const RangedParameterRow& ranged = table.rows[i];
    // For the 2D kind at index 3, the ThermalR rows (1 to 3) pass while the Thermal and strain
    // rows (from 4) are skipped; at index 4 it is the reverse.
    if (releaseIndex >= ranged.fromRelease && releaseIndex <= ranged.toRelease) rows.push_back(ranged.row);
  }
  return rows;
}

// Counts the fields of a record, not the parameters written: the 2D kind gives 19 even at release
// index 0, where it has no rows.
int AnalysisFieldCount(int kind) { return kind >= 0 && kind < kAnalysisKindCount ? kFieldCounts[kind] : 0; }

// The kind is taken from the record itself, whereas CCatV5Part::AddMaterial gets it from its
// caller. Returns 0 once the group is written, including the short group without a kind, and -1
// when the record's class does not fit its kind.
int WriteProductMaterialGroup(CCatV5Product& product, const K7RMaterial& material, std::uint32_t receivingNumber) {
  // A material without an analysis record, or with a kind outside 0..5, has
  // no analysis object; its group ends with the drafting pattern.
  const K7RAnalysis* record = material.analysis;
  // The null test must stand first, since the record is read right after it.
  const int kind = record != nullptr && IsAnalysisKind(static_cast<std::uint32_t>(record->kind)) ? record->kind : -1;
  Fields fields{};
  // Checked before the first write, so a refused material leaves the catalog flag and the
  // product's objects as they were.
  if (!AnalysisFields(record, kind, fields)) {
    TraceLine("WriteAnalysisMaterial: the analysis record is not of kind %d; nothing written\n", kind);
    return -1;
  }
  // The catalog once per product: it also marks the product as holding materials.
  if (product.m_materialCatalogWritten == 0) {
    // The catalog precedes the first group, and the flag set after it keeps later materials of
    // this product from writing another.
    product.AddMaterialCatalog();
    product.m_materialCatalogWritten = 1;
    product.m_hasMaterials = 1;
  }
  // The release index only selects the parameter rows here.
  WriteGroup(product, kProductGroupRules, material, kind, fields, product.m_productReleaseIndex, receivingNumber);
  return 0;
}

}  // namespace catv5::materials

using namespace catv5::materials;

namespace {
// The link kind under which AddMaterialDocumentLinks files the material links.
constexpr std::size_t kMaterialLinkKind = 4;
}  // namespace

// Reads the index stored for the material link kind; PartMaterialTarget takes its link numbers
// from this base, so the entry has to be filled before objects that use those numbers are written.
int CCatV5Part::MaterialLinkBase() const { return m_linkIndexByKind[kMaterialLinkKind]; }

// Writes one material group into the part. All refusals happen before the first write, so
// kMaterialRefused means that this call changed nothing; 0 means the whole group was written.
int CCatV5Part::AddMaterial(const K7RMaterial* material, std::uint32_t analysisKind, std::uint32_t entityObjectNumber) {
  // The null test protects the reads of the material below, and the release test keeps an index
  // without a traits row away from the writers.
  if (material == nullptr || catv5::features::FindReleaseTraits(m_releaseIndex) == nullptr) {
    TraceLine("AddMaterial: no material, or release index %d outside 0..18; nothing written\n", m_releaseIndex);
    return kMaterialRefused;
  }
  // An out-of-range kind is not refused: 7 becomes -1, and the group is written without analysis
  // object and parameters.
  const int kind = IsAnalysisKind(analysisKind) ? static_cast<int>(analysisKind) : -1;
  Fields fields{};
  // The record must be of the class the caller's kind names; its own kind number is not consulted
  // here.
  if (!AnalysisFields(material->analysis, kind, fields)) {
    TraceLine("AddMaterial: the analysis record is not of kind %u; nothing written\n", analysisKind);
    return kMaterialRefused;
  }

  // One flag guards both the document links and the catalog, so later materials of the part skip
  // the two together. The links go first.
  if (m_materialCatalogWritten == 0) {
    AddMaterialDocumentLinks();
    // The links may have written the catalog already; it is written once.
    if (m_materialCatalogWritten == 0) AddMaterialCatalog();
    // Set here in either case, whether the catalog came from the links step or from the call
    // above.
    m_materialCatalogWritten = 1;
  }
  // By now the values are validated and the catalog exists, which the group's objects follow in
  // the list.
  WriteGroup(*this, kPartGroupRules, *material, kind, fields, m_releaseIndex, entityObjectNumber);
  return 0;
}
