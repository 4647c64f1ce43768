// The material writer of a part: the entry CCatV5Part::AddMaterial and its
// writing order. The writers are members of CCatV5Part and CCatV5Product (the
// table part/MaterialWriters.def declares them for both); each appends its
// object(s) to m_materialSpecObjects and is built on materials/MaterialSkeleton.h.
// Where they live:
//   AddMaterial, the parameter table            materials/MaterialWriter.cpp
//   AddMaterialCatalog                          materials/MaterialCatalog.cpp
//   AddMaterialFeature, AddMaterialExtensions   materials/MaterialFeature.cpp
//   AddRenderingMaterial                        materials/RenderingMaterial.cpp
//   AddDraftingMaterial, AddDraftingPattern     materials/DraftingMaterial.cpp
//   AddIsotropicMaterial ... AddAnisotropicMaterial  materials/AnalysisMaterials.cpp
//   Add...Parameter                             materials/PropertyParameters.cpp
//   AddPositionedMaterial, AddPositionedMaterialExtension,
//   AddRenderingPositionedMaterial              materials/PositionedMaterial.cpp
//
// One material's group, n being the material feature's number:
//   [n - 1 catalog, first material of the part only]
//   n feature, n + 1 rendering, n + 2 drafting, n + 3 analysis object a,
//   a + 1 drafting pattern, a + 2 ... the property parameters of the kind,
//   p positioned material, p + 1 its extension, p + 2 the extension list.
// A kind outside 0..5 writes no analysis object and no parameters; the pattern,
// the positioned material and the extension list follow the drafting object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "part/CatV5Part.h"

class CCatV5Product;

namespace catv5::materials {

// The eight parameter writers.
enum class ParameterWriter : std::uint8_t {
  Young,     // AddYoungModulusParameter
  Poisson,   // AddPoissonRatioParameter
  Shear,     // AddShearModulusParameter
  Density,   // AddDensityParameter (no name, no role)
  ThermalR,  // AddRealThermalExpansionParameter (magnitude "Real")
  Thermal,   // AddThermalExpansionParameter (magnitude "INVERSE_TEMPRTRE")
  Stress,    // AddStressLimitParameter
  Strain,    // AddStrainLimitParameter
};

// One parameter of a kind: its writer, the 1-based field of the analysis record
// whose value it takes, its name and its role.
struct MaterialParameterRow {
  ParameterWriter writer;
  int field;
  const char* name;
  int role;
};

// The parameters AddMaterial writes for the kind at the release, in writing
// order; empty for a kind outside 0..5 (and for the orthotropic 2D kind at
// release index 0).
std::vector<MaterialParameterRow> MaterialParameterRows(int kind, int releaseIndex);

// Number of property doubles of the analysis record of a kind (5, 19, 14, 7, 20,
// 13); 0 outside 0..5.
int AnalysisFieldCount(int kind);

// The product's group of one material (after the catalog, with the product's
// first material), in the same writing order as the part's, the extension list
// naming receivingNumber: 0; -1 with nothing written for an analysis record
// whose class is not of its kind. A null record, or a kind outside 0..5, writes
// no analysis object and ends the group with the drafting pattern.
// The product's record writers also go by other names: WriteMaterialCatalog
// (AddMaterialCatalog), AddDrawingMaterialFeature (AddDraftingMaterial),
// AddMaterialPattern (AddDraftingPattern), AddYoungModulus, AddPoissonRatio,
// AddShearModulus, AddStressLimit, AddStrainLimit, AddDensity (the
// Add...Parameter writers), AddThermalExpansion and AddThermalExpansionComponent
// (AddRealThermalExpansionParameter and AddThermalExpansionParameter) and
// AddMaterialExtensionList (AddMaterialExtensions).
int WriteProductMaterialGroup(CCatV5Product& product, const K7RMaterial& material, std::uint32_t receivingNumber);

}  // namespace catv5::materials
