// Default values of shader parameters by shader type and display name,
// in the order they are searched (the first row of the right kind wins):
// numbers (a double for scalar parameters, an int for integer and boolean
// ones) and colours with their intensity.
#include "reader/material/ShaderDefaults.h"

#include <cstring>

namespace {

// One default number. Type, display name and the integer flag together form the key, so all three
// must match before the value is used.
struct NumberRow {
  // A number from CC5ShaderTypeOfName. No row uses its fallback 500, so an unknown shader finds no
  // default.
  int type;
  // Compared byte for byte with the text from CC5ShaderDisplayName, including case and spaces.
  // Spellings such as "Anisotrophy" and "Fallof" are therefore part of the key and cannot be
  // tidied up in this table alone.
  const char* display;
  // Held as a double for both kinds; CC5RmaParameter::GetValue casts it to a 32-bit integer for
  // integer rows, which is exact for whole numbers such as 128. It is handed out without unit
  // conversion: the 10000.0 of "Falloff Distance" equals a stored length of 10 after that method's
  // factor of 1000.
  double value;
  // True for parameters of type CATRmaInteger and CATRmaBoolean, false for CATRmaScalar. With the
  // wrong flag a row is never found for its parameter, and the caller gets no default at all
  // instead of a converted one.
  bool integer;
};

// The rows need not be sorted by type, since a search may run through the whole table; the mapping
// rows alternate between 100, 103 and 105. A second row with the same type, name and flag would
// never be reached. Booleans are written as 0 or 1 with the integer flag set.
constexpr NumberRow kNumbers[] = {
    {0, "Roughness", 0.3, false},
    {1, "Diffuse Level", 0.0, false},
    {1, "Reflectivity", 1.0, false},
    {1, "IOR", 8.0, false},
    {2, "Diffuse Level", 0.0, false},
    {2, "Reflectivity", 1.0, false},
    {2, "IOR", 10.0, false},
    {2, "Glossiness", 0.4, false},
    {2, "Glossy Samples", 32, true},
    {3, "Diffuse Level", 0.3, false},
    {3, "IOR", 10.0, false},
    {3, "Glossy Samples", 32, true},
    {3, "Anisotrophy", 0.13, false},
    {4, "IOR", 1.45, false},
    {5, "IOR", 1.45, false},
    {5, "Falloff Distance", 10000.0, false},
    {6, "IOR", 1.45, false},
    {6, "Falloff Distance", 10000.0, false},
    {6, "Glossiness", 0.7, false},
    {6, "Glossy Samples", 32, true},
    {7, "Diffuse Level", 0.8, false},
    {7, "Reflectivity", 0.6, false},
    {7, "IOR", 2.0, false},
    {8, "Diffuse Level", 0.8, false},
    {8, "Reflectivity", 0.6, false},
    {8, "IOR", 2.2, false},
    {8, "Glossiness", 0.45, false},
    {8, "Glossy Samples", 16, true},
    {9, "Reflectivity", 0.0, false},
    {9, "IOR", 1.3, false},
    {9, "Glossiness", 1.0, false},
    {9, "Glossy Samples", 8, true},
    {9, "Transparency", 0.8, false},
    {9, "Attenuation", 0.5, false},
    {10, "Specular", 0.2, false},
    {10, "Shininess", 60.0, false},
    {11, "Specular", 0.2, false},
    {11, "Shininess", 60.0, false},
    {11, "Reflectivity", 0.2, false},
    {11, "Edge Reflectivity", 1.0, false},
    {11, "Flake Exponent", 45.0, false},
    {11, "Flake Density", 0.5, false},
    {11, "Flake Scale", 0.04, false},
    {12, "Diffuse Roughness", 1.0, false},
    {12, "Diffuse Weight", 1.0, false},
    {12, "Reflectivity", 0.6, false},
    {12, "IOR", 1.4, false},
    {12, "Reflectivity Glossiness", 1.0, false},
    {12, "Reflectivity Glossiness Samples", 8, true},
    {12, "Anisotrophy", 1.0, false},
    {12, "Transparency Falloff Distance", 0.0, false},
    {12, "Transparency Glossiness", 1.0, false},
    {12, "Transparency Glossiness Samples", 8, true},
    {12, "Transparency", 0.0, false},
    {12, "Translucency Weight", 0.5, false},
    {12, "Reflectivity Interpolation", 0, true},
    {12, "Highlights only", 0, true},
    {12, "Metal", 0, true},
    {12, "Transparency Interpolation", 0, true},
    {12, "Translucency", 0, true},
    {12, "Anisotropy Rotation", 1.0, false},
    {12, "BRDF fresnel", 0, true},
    {12, "BRDF Facing Reflectivity", 0.2, false},
    {12, "BRDF Grazing Reflectivity", 1.0, false},
    {12, "BRDF Curve", 5.0, false},
    {12, "BRDF Conserve Energy", 1, true},
    {12, "Interpolation Grid Density", 2, true},
    {12, "Interpolation Reflectivity Samples", 2, true},
    {12, "Use Reflectivity Detail Distance", 0, true},
    {12, "Reflectivity Detail Distance", 0.0, false},
    {12, "Interpolation Refraction Samples", 2, true},
    {12, "Single Environment Sample", 0, true},
    {12, "Reflectivity Falloff", 0, true},
    {12, "Reflectivity Falloff Distance", 0.0, false},
    {12, "Use Reflectivity Falloff Color", 0, true},
    {12, "Reflectivity Trace Depth", 5, true},
    {12, "Reflectivity Cutoff", 0.01, false},
    {12, "Transparency Falloff", 0, true},
    {12, "Use Transparency Falloff Color", 0, true},
    {12, "Transparency Trace Depth", 5, true},
    {12, "Transparency Cutoff", 0.01, false},
    {12, "Indirect Illumination Multiplier", 1.0, false},
    {12, "FG Quality", 1.0, false},
    {12, "FG Quality Weight", 1.0, false},
    {12, "Ambient Occlusion", 0, true},
    {12, "AO Samples", 16, true},
    {12, "AO Distance", 10.0, false},
    {12, "AO Indirect Illumination Details", 1, true},
    {12, "No Visible Area Highlights", 1, true},
    {12, "Skip Inside Reflections", 1, true},
    {12, "Do Refractive Caustics", 0, true},
    {12, "Backface Culling", 0, true},
    {12, "Propagate Alpha", 0, true},
    {12, "Highlight vs Reflectivity Balance", 1.0, false},
    {12, "Cutout Opacity", 1.0, false},
    {12, "No Diffuse Bump", 0, true},
    {13, "Diffuse Weight", 0.1, false},
    {13, "Reflectivity", 0.0, false},
    {13, "LightMap Size", 100.0, false},
    {13, "Samples", 128, true},
    {13, "Front Scatter Weight", 1.0, false},
    {13, "Front Scatter Radius", 40.0, false},
    {13, "Back Scatter Weight", 1.0, false},
    {13, "Back Scatter Radius", 40.0, false},
    {13, "Specular Exponent", 33.0, false},
    {13, "Lightmap Gamma Curve", 0.75, false},
    {13, "Indirect Illumination", 1, true},
    {13, "Scatter Bias", 0.1, false},
    {13, "Fallof", 2.0, false},
    {13, "IOR", 2.0, false},
    {100, "Mapping", 3, true},
    {103, "Mapping", 3, true},
    {105, "Mapping", 3, true},
    {100, "Offset U", 0.0, false},
    {103, "Offset U", 0.0, false},
    {105, "Offset U", 0.0, false},
    {100, "Offset V", 0.0, false},
    {103, "Offset V", 0.0, false},
    {105, "Offset V", 0.0, false},
    {100, "Scale U", 1.0, false},
    {103, "Scale U", 1.0, false},
    {105, "Scale U", 1.0, false},
    {100, "Scale V", 1.0, false},
    {103, "Scale V", 1.0, false},
    {105, "Scale V", 1.0, false},
    {100, "Angle", 0.0, false},
    {103, "Angle", 0.0, false},
    {105, "Angle", 0.0, false},
    {100, "Repeat U", 1, true},
    {103, "Repeat U", 1, true},
    {105, "Repeat U", 1, true},
    {100, "Repeat V", 1, true},
    {103, "Repeat V", 1, true},
    {105, "Repeat V", 1, true},
    {100, "Flip U", 0, true},
    {103, "Flip U", 0, true},
    {105, "Flip U", 0, true},
    {100, "Flip V", 0, true},
    {103, "Flip V", 0, true},
    {105, "Flip V", 0, true},
    {100, "Min", 0.0, false},
    {103, "Min", 0.0, false},
    {105, "Min", 0.0, false},
    {100, "Max", 1.0, false},
    {103, "Max", 1.0, false},
    {105, "Max", 1.0, false},
    {100, "Invert", 0, true},
    {103, "Invert", 0, true},
    {105, "Invert", 0, true},
    {101, "Height", 10.0, false},
    {101, "Use Alpha", 0, true},
    {101, "Mapping", 3, true},
    {101, "Offset U", 0.0, false},
    {101, "Offset V", 0.0, false},
    {101, "Scale U", 1.0, false},
    {101, "Scale V", 1.0, false},
    {101, "Angle", 0.0, false},
    {101, "Repeat U", 1, true},
    {101, "Repeat V", 1, true},
    {101, "Flip U", 0, true},
    {101, "Flip V", 0, true},
    {102, "Radius", 1.0, false},
    {104, "Flatness", 0.9, false},
    {104, "Global Scale", 0.2, false},
};

// One default colour, found by type and display name. It needs no flag for the kind, because
// GetColorValue asks for CATRmaColor parameters alone.
struct ColorRow {
  int type;
  const char* display;
  // Red, green and blue from 0 to 255, the same scale to which GetColorValue brings stored
  // fractions.
  int rgb[3];
  // Close to the largest channel divided by 255, as with 204 and 0.8, but written out and not
  // computed. The two can differ slightly: the row 128, 127, 127 has 0.5, while a stored colour
  // that rounds to 128 gets 128 / 255, about 0.502. A changed colour therefore needs its intensity
  // changed by hand.
  double intensity;
};

// Types 4, 100 to 103 and 105 have no row here. A colour parameter of such a shader keeps the -1
// marks of GetColorValue unless the object itself stores a colour.
constexpr ColorRow kColors[] = {
    {0, "Color", {128, 127, 127}, 0.5},
    {1, "Color", {255, 255, 255}, 1.0},
    {2, "Color", {255, 255, 255}, 1.0},
    {6, "Color", {255, 255, 255}, 1.0},
    {3, "Color", {255, 255, 255}, 1.0},
    {3, "Reflection Color", {179, 178, 178}, 0.7},
    {5, "Color", {230, 242, 230}, 0.95},
    {7, "Reflection Color", {255, 255, 255}, 1.0},
    {8, "Reflection Color", {255, 255, 255}, 1.0},
    {7, "Diffuse Color", {153, 153, 153}, 0.6},
    {8, "Diffuse Color", {153, 153, 153}, 0.6},
    {9, "Front Color", {255, 255, 255}, 1.0},
    {9, "Back Color", {255, 255, 255}, 1.0},
    {10, "Ambient", {0, 0, 0}, 0.0},
    {10, "Base Color", {204, 26, 0}, 0.8},
    {10, "Edge Color", {0, 0, 0}, 0.0},
    {10, "Light Tone Color", {153, 0, 51}, 0.6},
    {11, "Ambient", {0, 0, 0}, 0.0},
    {11, "Base Color", {204, 26, 0}, 0.8},
    {11, "Edge Color", {0, 0, 0}, 0.0},
    {11, "Light Tone Color", {153, 0, 51}, 0.6},
    {11, "Flake Color", {255, 255, 255}, 1.0},
    {12, "Diffuse Color", {255, 255, 255}, 1.0},
    {12, "Reflectivity Color", {255, 255, 255}, 1.0},
    {12, "Transparency Color", {255, 255, 255}, 1.0},
    {12, "Translucency Color", {179, 153, 128}, 0.7},
    {12, "Reflectivity Falloff Color", {0, 0, 0}, 0.0},
    {12, "Transparency Falloff Color", {0, 0, 0}, 0.0},
    {12, "AO Dark", {51, 51, 51}, 0.2},
    {12, "AO Ambient", {51, 51, 51}, 0.2},
    {12, "Additional Color", {0, 0, 0}, 0.0},
    {13, "Reflection Color", {255, 255, 255}, 1.0},
    {13, "Diffuse Color", {255, 255, 255}, 1.0},
    {13, "Ambient", {77, 76, 76}, 0.3},
    {13, "Overall Color", {255, 255, 255}, 1.0},
    {13, "Front Scatter Color", {255, 255, 255}, 1.0},
    {13, "Back Scatter Color", {255, 255, 255}, 1.0},
    {13, "Specular Color", {128, 127, 127}, 0.5},
    {104, "Color1", {140, 140, 140}, 0.55},
    {104, "Color2", {115, 115, 115}, 0.45},
};

}  // namespace

// Returns 1 with value set, or 0 with value untouched. The caller has to look at the result, since
// a default of 0.0 is a real entry, for example "Diffuse Level" of type 1.
int CC5ShaderDefaultNumber(int shaderType, const char* display, bool integer, double* value) {
  // GetDisplayName can leave the name null, and strcmp must not be given a null pointer.
  if (display == nullptr) return 0;
  // The two cheap comparisons come before the text comparison. Type 2 with "Glossy Samples" and
  // integer true stops at the row with 32; the same name with integer false matches nothing and
  // ends in 0.
  for (const NumberRow& row : kNumbers)
    if (row.type == shaderType && row.integer == integer && std::strcmp(row.display, display) == 0) {
      *value = row.value;
      return 1;
    }
  // No row is an ordinary outcome, as for "Glossiness" of type 4, and not an error.
  return 0;
}

// Same contract as the number search, and GetColorValue depends on it: it ignores the result and
// relies on rgb and intensity staying as they were when no row matches.
int CC5ShaderDefaultColor(int shaderType, const char* display, int* rgb, double* intensity) {
  if (display == nullptr) return 0;
  // Type 10 with "Base Color" ends at 204, 26, 0 with intensity 0.8. Type 11 has its own row with
  // the same colour, so a change to one does not reach the other.
  for (const ColorRow& row : kColors)
    if (row.type == shaderType && std::strcmp(row.display, display) == 0) {
      // rgb must have room for three integers. Nothing is written before a row has matched, so the
      // caller never sees half a colour.
      rgb[0] = row.rgb[0];
      rgb[1] = row.rgb[1];
      rgb[2] = row.rgb[2];
      *intensity = row.intensity;
      return 1;
    }
  return 0;
}

// Worked out from the array's size, so the count follows when rows are added or removed.
int CC5ShaderDefaultNumberRowCount() { return static_cast<int>(sizeof kNumbers / sizeof kNumbers[0]); }
// This works because kColors is a true array in this scope; on a pointer the same division would
// not give the number of rows.
int CC5ShaderDefaultColorRowCount() { return static_cast<int>(sizeof kColors / sizeof kColors[0]); }
