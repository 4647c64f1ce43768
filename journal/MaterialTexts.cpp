// Texts shared by several journal records: the analysis and rendering values of
// a material, the properties of a body and the CGR material of a tessellation.
#include <cstdio>
#include <span>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RTessellation.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"

using namespace catv5::journal;

namespace {

// One element of an analysis text: its tag (none for the bare isotropic list)
// and the 1-based numbers of the property values it lists, in written order.
struct AnalysisElement {
  // When this is null, no tags are opened or closed and the values stand directly inside the
  // Analysis element.
  const char* tag;
  // Number of leading entries of values in use. The remaining entries are zero and must not be
  // read, because zero is not a valid 1-based number.
  int count;
  // Six slots fit the longest list, the shear row of kAnIsotropic. A longer list needs a larger
  // array here.
  int values[6];
};

constexpr AnalysisElement kIsotropic[] = {{nullptr, 5, {1, 2, 3, 4, 5}}};

// The numbers refer to the order in which AnalysisFormOf fills its values, where tensile and
// compressive limits alternate per axis. So {8, 10} picks the tensile limits of X and Y, and {9,
// 11} the compressive ones. Reordering either side alone puts values under the wrong tag.
constexpr AnalysisElement kOrthotropic2D[] = {
    {"YoungsModulus", 2, {1, 2}},     {"PoissonRatio", 1, {3}},        {"ShearModulus", 3, {4, 5, 6}},
    {"Density", 1, {7}},              {"TensileStress", 2, {8, 10}},   {"CompressiveStress", 2, {9, 11}},
    {"ThermalExpansion", 2, {12, 13}}, {"TensileStrain", 2, {14, 16}}, {"CompressiveStrain", 2, {15, 17}},
    {"YieldStrength", 1, {18}},       {"ShearStressLimit_XY", 1, {19}}};

// The part's material record names the last limit "ShearStressLimit".
constexpr AnalysisElement kOrthotropic2DRecord[] = {
    {"YoungsModulus", 2, {1, 2}},     {"PoissonRatio", 1, {3}},        {"ShearModulus", 3, {4, 5, 6}},
    {"Density", 1, {7}},              {"TensileStress", 2, {8, 10}},   {"CompressiveStress", 2, {9, 11}},
    {"ThermalExpansion", 2, {12, 13}}, {"TensileStrain", 2, {14, 16}}, {"CompressiveStrain", 2, {15, 17}},
    {"YieldStrength", 1, {18}},       {"ShearStressLimit", 1, {19}}};

// Thermal expansion holds numbers 7 and 8, ahead of the stress limits in the value list, but is
// written after them. The order of the rows sets the order of the text, and the numbers set where
// the values come from.
constexpr AnalysisElement kFiber[] = {
    {"YoungsModulus", 2, {1, 2}},        {"PoissonRatio", 1, {3}},          {"ShearModulus", 2, {4, 5}},
    {"Density", 1, {6}},                 {"TensileStress", 2, {9, 11}},     {"CompressiveStress", 2, {10, 12}},
    {"ThermalExpansion", 2, {7, 8}},     {"ShearStressLimit", 2, {13, 14}}};

constexpr AnalysisElement kHoneyComb[] = {{"NormalYoungsModulus", 1, {1}},
                                          {"ShearModulus", 2, {2, 3}},
                                          {"Density", 1, {4}},
                                          {"ShearStressLimit", 2, {5, 6}},
                                          {"NormalThermalExpansion", 1, {7}}};

// As with the fiber table, thermal expansion (11 to 13) is numbered before the stress limits (14
// to 17) but written after them.
constexpr AnalysisElement kOrthotropic3D[] = {
    {"YoungsModulus", 3, {1, 2, 3}},        {"PoissonRatio", 3, {4, 5, 6}},   {"ShearModulus", 3, {7, 8, 9}},
    {"Density", 1, {10}},                   {"TensileStress", 2, {14, 16}},   {"CompressiveStress", 2, {15, 17}},
    {"ThermalExpansion", 3, {11, 12, 13}},  {"ShearStressLimit", 3, {18, 19, 20}}};

// The values arrive as 11, 12, 1Z, 22, 2Z, 33, while the text wants the diagonal first. The
// numbers {1, 4, 6, 2, 3, 5} therefore write 11, 22, 33, 12, 1Z, 2Z.
constexpr AnalysisElement kAnIsotropic[] = {{"ShearModulus", 6, {1, 4, 6, 2, 3, 5}},
                                            {"Density", 1, {7}},
                                            {"ThermalExpansion", 3, {8, 9, 10}},
                                            {"Stress", 3, {11, 12, 13}}};

// The numbers in elements index values, so both must be set together. A default-built form has
// neither, and is written as an Analysis element of type NotDefined with nothing inside.
struct AnalysisForm {
  const char* name = "NotDefined";
  std::vector<double> values;  // the property values in record order
  // A view that owns nothing. It stays valid after the form is returned because it points at the
  // constant tables above, which live as long as the program.
  std::span<const AnalysisElement> elements;
};

// The analysis of the kind the record names. The object must really be of that
// class; no analysis, an unknown kind or a mismatched object is not defined.
AnalysisForm AnalysisFormOf(const K7RAnalysis* analysis, bool recordForm) {
  AnalysisForm form;
  // -1 matches none of the branches below, so a null analysis falls through to the default form.
  const int kind = analysis != nullptr ? analysis->kind : -1;
  if (kind == 0) {
    // Both the kind and the class must agree. If the cast gives null, the branch sets nothing and
    // the form keeps its defaults, so no field is read through a wrong type.
    if (auto* a = dynamic_cast<const K7RIsotropicMaterial*>(analysis)) {
      form.name = "Isotropic";
      // The position in this list is the number the table uses: density is 3 and shear modulus is
      // 4. A new property needs a place here and its number in the table.
      form.values = {a->youngModulus, a->poissonRatio, a->density, a->shearModulus, a->thermalExpansion};
      form.elements = kIsotropic;
    }
  } else if (kind == 1) {
    if (auto* a = dynamic_cast<const K7ROrthotropicMaterial2D*>(analysis)) {
      form.name = "Orthotropic2D";
      form.values = {a->youngModulus11, a->youngModulus22, a->poissonRatio12, a->shearModulus12,
                     a->shearModulus1Z, a->shearModulus2Z, a->density, a->tensileStressLimitX,
                     a->compressiveStressLimitX, a->tensileStressLimitY, a->compressiveStressLimitY,
                     a->thermalExpansionX, a->thermalExpansionY, a->tensileStrainLimitX,
                     a->compressiveStrainLimitX, a->tensileStrainLimitY, a->compressiveStrainLimitY,
                     a->yieldStrength, a->shearStressLimit12};
      // Both tables use the same numbers over the same nineteen values. They differ in the tag of
      // number 19 alone, so a change to one normally belongs in the other as well.
      if (recordForm) form.elements = kOrthotropic2DRecord;
      else form.elements = kOrthotropic2D;
    }
  } else if (kind == 2) {
    if (auto* a = dynamic_cast<const K7RFiberMaterial*>(analysis)) {
      form.name = "Fiber";
      form.values = {a->youngModulus11, a->youngModulus22, a->poissonRatio12, a->shearModulus12,
                     a->shearModulus2Z, a->density, a->thermalExpansionX, a->thermalExpansionY,
                     a->tensileStressLimitX, a->compressiveStressLimitX, a->tensileStressLimitY,
                     a->compressiveStressLimitY, a->shearStressLimit12, a->shearStressLimit23};
      form.elements = kFiber;
    }
  } else if (kind == 3) {
    if (auto* a = dynamic_cast<const K7RHoneyCombMaterial*>(analysis)) {
      form.name = "HoneyComb";
      form.values = {a->youngModulus33, a->shearModulus1Z, a->shearModulus2Z, a->density,
                     a->shearStressLimit13, a->shearStressLimit23, a->thermalExpansion33};
      form.elements = kHoneyComb;
    }
  } else if (kind == 4) {
    if (auto* a = dynamic_cast<const K7ROrthotropicMaterial3D*>(analysis)) {
      form.name = "Orthotropic3D";
      form.values = {a->youngModulus11, a->youngModulus22, a->youngModulus33, a->poissonRatio12,
                     a->poissonRatio13, a->poissonRatio23, a->shearModulus12, a->shearModulus13,
                     a->shearModulus23, a->density, a->thermalExpansionX, a->thermalExpansionY,
                     a->thermalExpansionZ, a->tensileStressLimitX, a->compressiveStressLimitX,
                     a->tensileStressLimitY, a->compressiveStressLimitY, a->shearStressLimit12,
                     a->shearStressLimit13, a->shearStressLimit23};
      form.elements = kOrthotropic3D;
    }
  } else if (kind == 5) {
    if (auto* a = dynamic_cast<const K7RAnIsotropicMaterial*>(analysis)) {
      form.name = "AnIsotropic";
      // Shear moduli are listed row by row, 11, 12, 1Z, 22, 2Z, 33. The table puts them into
      // written order, so this list must not be sorted to match the text.
      form.values = {a->shearModulus11, a->shearModulus12, a->shearModulus1Z, a->shearModulus22,
                     a->shearModulus2Z, a->shearModulus33, a->density, a->thermalExpansionX,
                     a->thermalExpansionY, a->thermalExpansionZ, a->tensileStressLimit,
                     a->compressiveStressLimit, a->shearStressLimit};
      form.elements = kAnIsotropic;
    }
  }
  return form;
}

// A rendering coefficient with its colour: "%0.16f", then r, g, b, joined by ",".
void AppendLighting(std::string& out, const char* tag, double coefficient, int red, int green, int blue) {
  OpenTag(out, tag);
  AppendReal(out, coefficient);
  // Each channel brings its own leading comma, so the coefficient before the loop needs none and
  // the text ends without a trailing one.
  for (int channel : {red, green, blue}) {
    out += ',';
    AppendInt(out, channel);
  }
  CloseTag(out, tag);
  out += '\n';
}

void AppendRealLine(std::string& out, const char* tag, double value) {
  AppendRealElement(out, tag, value);
  out += '\n';
}

// Value 1 has no case of its own and gives HybridBodySet, as does any other number outside 0, 2
// and 3.
const char* BodyTypeName(int bodyType) {
  switch (bodyType) {
    case 0: return "GeometricalSet";
    case 2: return "PartBody";
    case 3: return "Ordered GeometricalSet";
    default: return "HybridBodySet";
  }
}

// Shared by the part's material record and the CLogFile texts. recordForm changes nothing but the
// tag of the last limit of a 2D orthotropic analysis.
void AppendAnalysisAndRendering(const K7RMaterial* material, std::string& text, bool recordForm) {
  // Without a material, neither the Analysis nor the Rendering element is written.
  if (material == nullptr) return;
  const AnalysisForm form = AnalysisFormOf(material->analysis, recordForm);
  text += "<Analysis Type = \"";
  text += form.name;
  text += "\">";
  // For a form that is not defined the table is empty, so the opening and closing Analysis tags
  // end up next to each other.
  for (const AnalysisElement& element : form.elements) {
    if (element.tag != nullptr) OpenTag(text, element.tag);
    for (int i = 0; i < element.count; ++i) {
      // The comma depends on the position within this element, so the lists of two elements are
      // never joined by one.
      if (i > 0) text += ',';
      // Table numbers start at 1 and the vector at 0. For the fiber's TensileStress {9, 11} this
      // reads values[8] and values[10], the tensile limits of X and Y.
      AppendReal(text, form.values[static_cast<std::size_t>(element.values[i] - 1)]);
    }
    if (element.tag != nullptr) CloseTag(text, element.tag);
  }
  text += "</Analysis>\n";

  // Rendering is written whatever the analysis was, even when it is not defined.
  const K7RRendering& r = material->rendering;
  text += "<Rendering>";
  AppendLighting(text, "Ambient", r.ambient, r.ambientRed, r.ambientGreen, r.ambientBlue);
  AppendLighting(text, "Diffuse", r.diffuse, r.diffuseRed, r.diffuseGreen, r.diffuseBlue);
  AppendLighting(text, "Specular", r.specular, r.specularRed, r.specularGreen, r.specularBlue);
  AppendRealLine(text, "Roughness", r.roughness);
  // Transparency carries a colour and so takes the same form as the three lights. Roughness,
  // refraction and reflectivity are plain numbers.
  AppendLighting(text, "Transparency", r.transparency, r.transparencyRed, r.transparencyGreen,
                 r.transparencyBlue);
  AppendRealLine(text, "Refraction", r.refraction);
  AppendRealLine(text, "Reflectivity", r.reflectivity);
  text += "</Rendering>\n";
}

}  // namespace

namespace catv5::journal {

// Takes a reference, so the caller has to rule out a null material first, as
// CCatV5Part::JournalMaterial does.
void AppendMaterialRecordText(const K7RMaterial& material, std::string& text) {
  AppendAnalysisAndRendering(&material, text, true);
}

}  // namespace catv5::journal

// Appends to text and also returns a copy of the whole of it, including what was there before.
// Callers that go on with text can ignore the result.
std::string CLogFile::MaterialPropAnalysRendering(K7RMaterial* material, std::string& text) {
  AppendAnalysisAndRendering(material, text, false);
  return text;
}

std::string CLogFile::BodyProp_LogFile(K7RBodyProp* bodyProp, std::string& text, int parentId) {
  // Without body properties the text comes back unchanged, without even the leading line feed.
  if (bodyProp == nullptr) return text;
  text += '\n';
  AppendTextElement(text, "EntityName", bodyProp->entityName);
  text += '\n';
  AppendIntElement(text, "ParentID", parentId);
  text += '\n';
  AppendRgbElement(text, "Color", bodyProp->red, bodyProp->green, bodyProp->blue);
  text += '\n';
  AppendIntElement(text, "LayerNumber", bodyProp->layer);
  text += '\n';
  // Zero alone means hidden. Any other value is written as shown.
  AppendWordElement(text, "Visibility", static_cast<int>(bodyProp->visibility) == 0 ? "K7R_HIDE" : "K7R_SHOW");
  text += '\n';
  AppendWordElement(text, "BodyType", BodyTypeName(bodyProp->bodyType));
  text += '\n';
  text += "<MaterialProp>";
  // The MaterialProp tags stand outside this test, so a body without a material still gets an
  // empty element.
  if (K7RMaterial* material = bodyProp->material) {
    AppendTextElement(text, "Name", material->name);
    text += '\n';
    AppendIntElement(text, "InheritanceMode", material->inheritanceMode);
    text += '\n';
    MaterialPropAnalysRendering(material, text);
  }
  text += "</MaterialProp>\n";
  return text;
}

std::string CLogFile::BodyMaterialData(const K7RBodyTess* bodyTess, std::string& text) {
  if (bodyTess == nullptr) return text;
  const K7RCGRMaterial& m = bodyTess->material;
  text += "<BodyMaterialData>";
  AppendCgrMaterialFields(text, m);
  // The texture is written for a flag of exactly 1. Any other value leaves out the whole
  // TextureData element.
  if (m.textureFlag == 1) {
    const K7RCGRTexture& t = m.texture;
    text += "<TextureData>";
    AppendIntElement(text, "X-Size", t.sizeX);
    AppendIntElement(text, "Y-Size", t.sizeY);
    AppendFloatElement(text, "X-PixelSize", t.pixelSizeX);
    AppendFloatElement(text, "Y-PixelSize", t.pixelSizeY);
    AppendIntElement(text, "PixelLength", t.pixelLength);
    // PixelLength has already been written as given, so a record can state a length and still have
    // no Pixels element. The length counts bytes, and the array must hold at least that many.
    if (t.pixelLength >= 1 && t.pixels != nullptr) {
      // Two upper-case hex digits per byte, so the run of bytes reads back unambiguously.
      static constexpr char kDigits[] = "0123456789ABCDEF";
      OpenTag(text, "Pixels");
      for (int i = 0; i < t.pixelLength; ++i) {
        // The high half of the byte goes first: 0x3C is written as 3 and then C. A run of n bytes
        // gives 2n digits with no separator.
        text += kDigits[t.pixels[i] >> 4];
        text += kDigits[t.pixels[i] & 0x0F];
      }
      CloseTag(text, "Pixels");
    }
    // The path does not depend on the pixels: a texture can be written with either, both or
    // neither.
    if (t.pathName != nullptr) AppendTextElement(text, "PathName", t.pathName);
    text += "</TextureData>";
  }
  text += "</BodyMaterialData>";
  return text;
}
