// The shader parameter default tables, transcribed row by row in the order
// the format gives them (a block shared by several types listed once per
// type): 164 scalar and integer rows and 40 colour rows. Each row answers its
// shader type and display name with its value, of its kind only, unless an
// earlier row of the same type and name already answered.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "reader/material/ShaderDefaults.h"

namespace {

// Checks the library's shader parameter defaults against two expected tables held here, one for
// numbers and one for colours. Each test first compares the table's length with the row count the
// library reports, then walks the rows and looks each one up by shader type and display name. A
// set of keys already met makes the first row for a key the one that counts, and later rows with
// the same key are passed over. The number test also looks up keys that must miss; the colour test
// checks hits only.
struct NumberRow {
  int shaderType;
  const char* display;
  // Part of the lookup key, not just a description: it is passed to the lookup to choose between
  // integer and scalar defaults. The row {2, "Glossy Samples", true, 32.0} is therefore found only
  // when an integer is asked for.
  bool integer;
  // Integer defaults are held as double too, so one column and one out parameter serve both kinds.
  // Whole numbers such as 128 are exact in a double, so nothing is lost.
  double value;
};

// Names go to the lookup exactly as spelled here, including "Anisotrophy" and "Fallof", so
// changing a spelling in this table alone asks the library for a different name. Types 100, 103
// and 105 carry the same 13 rows, and 101 repeats the first ten of them after two of its own; a
// change to the shared block has to be made under each type. Adding or removing a row also means
// changing the count of 164 in the test.
constexpr NumberRow kNumbers[] = {
    {0, "Roughness", false, 0.3},
    {1, "Diffuse Level", false, 0.0},
    {1, "Reflectivity", false, 1.0},
    {1, "IOR", false, 8.0},
    {2, "Diffuse Level", false, 0.0},
    {2, "Reflectivity", false, 1.0},
    {2, "IOR", false, 10.0},
    {2, "Glossiness", false, 0.4},
    {2, "Glossy Samples", true, 32.0},
    {3, "Diffuse Level", false, 0.3},
    {3, "IOR", false, 10.0},
    {3, "Glossy Samples", true, 32.0},
    {3, "Anisotrophy", false, 0.13},
    {4, "IOR", false, 1.45},
    {5, "IOR", false, 1.45},
    {5, "Falloff Distance", false, 10000.0},
    {6, "IOR", false, 1.45},
    {6, "Falloff Distance", false, 10000.0},
    {6, "Glossiness", false, 0.7},
    {6, "Glossy Samples", true, 32.0},
    {7, "Diffuse Level", false, 0.8},
    {7, "Reflectivity", false, 0.6},
    {7, "IOR", false, 2.0},
    {8, "Diffuse Level", false, 0.8},
    {8, "Reflectivity", false, 0.6},
    {8, "IOR", false, 2.2},
    {8, "Glossiness", false, 0.45},
    {8, "Glossy Samples", true, 16.0},
    {9, "Reflectivity", false, 0.0},
    {9, "IOR", false, 1.3},
    {9, "Glossiness", false, 1.0},
    {9, "Glossy Samples", true, 8.0},
    {9, "Transparency", false, 0.8},
    {9, "Attenuation", false, 0.5},
    {10, "Specular", false, 0.2},
    {10, "Shininess", false, 60.0},
    {11, "Specular", false, 0.2},
    {11, "Shininess", false, 60.0},
    {11, "Reflectivity", false, 0.2},
    {11, "Edge Reflectivity", false, 1.0},
    {11, "Flake Exponent", false, 45.0},
    {11, "Flake Density", false, 0.5},
    {11, "Flake Scale", false, 0.04},
    {12, "Diffuse Roughness", false, 1.0},
    {12, "Diffuse Weight", false, 1.0},
    {12, "Reflectivity", false, 0.6},
    {12, "IOR", false, 1.4},
    {12, "Reflectivity Glossiness", false, 1.0},
    {12, "Reflectivity Glossiness Samples", true, 8.0},
    {12, "Anisotrophy", false, 1.0},
    {12, "Transparency Falloff Distance", false, 0.0},
    {12, "Transparency Glossiness", false, 1.0},
    {12, "Transparency Glossiness Samples", true, 8.0},
    {12, "Transparency", false, 0.0},
    {12, "Translucency Weight", false, 0.5},
    {12, "Reflectivity Interpolation", true, 0.0},
    {12, "Highlights only", true, 0.0},
    {12, "Metal", true, 0.0},
    {12, "Transparency Interpolation", true, 0.0},
    {12, "Translucency", true, 0.0},
    {12, "Anisotropy Rotation", false, 1.0},
    {12, "BRDF fresnel", true, 0.0},
    {12, "BRDF Facing Reflectivity", false, 0.2},
    {12, "BRDF Grazing Reflectivity", false, 1.0},
    {12, "BRDF Curve", false, 5.0},
    {12, "BRDF Conserve Energy", true, 1.0},
    {12, "Interpolation Grid Density", true, 2.0},
    {12, "Interpolation Reflectivity Samples", true, 2.0},
    {12, "Use Reflectivity Detail Distance", true, 0.0},
    {12, "Reflectivity Detail Distance", false, 0.0},
    {12, "Interpolation Refraction Samples", true, 2.0},
    {12, "Single Environment Sample", true, 0.0},
    {12, "Reflectivity Falloff", true, 0.0},
    {12, "Reflectivity Falloff Distance", false, 0.0},
    {12, "Use Reflectivity Falloff Color", true, 0.0},
    {12, "Reflectivity Trace Depth", true, 5.0},
    {12, "Reflectivity Cutoff", false, 0.01},
    {12, "Transparency Falloff", true, 0.0},
    {12, "Use Transparency Falloff Color", true, 0.0},
    {12, "Transparency Trace Depth", true, 5.0},
    {12, "Transparency Cutoff", false, 0.01},
    {12, "Indirect Illumination Multiplier", false, 1.0},
    {12, "FG Quality", false, 1.0},
    {12, "FG Quality Weight", false, 1.0},
    {12, "Ambient Occlusion", true, 0.0},
    {12, "AO Samples", true, 16.0},
    {12, "AO Distance", false, 10.0},
    {12, "AO Indirect Illumination Details", true, 1.0},
    {12, "No Visible Area Highlights", true, 1.0},
    {12, "Skip Inside Reflections", true, 1.0},
    {12, "Do Refractive Caustics", true, 0.0},
    {12, "Backface Culling", true, 0.0},
    {12, "Propagate Alpha", true, 0.0},
    {12, "Highlight vs Reflectivity Balance", false, 1.0},
    {12, "Cutout Opacity", false, 1.0},
    {12, "No Diffuse Bump", true, 0.0},
    {13, "Diffuse Weight", false, 0.1},
    {13, "Reflectivity", false, 0.0},
    {13, "LightMap Size", false, 100.0},
    {13, "Samples", true, 128.0},
    {13, "Front Scatter Weight", false, 1.0},
    {13, "Front Scatter Radius", false, 40.0},
    {13, "Back Scatter Weight", false, 1.0},
    {13, "Back Scatter Radius", false, 40.0},
    {13, "Specular Exponent", false, 33.0},
    {13, "Lightmap Gamma Curve", false, 0.75},
    {13, "Indirect Illumination", true, 1.0},
    {13, "Scatter Bias", false, 0.1},
    {13, "Fallof", false, 2.0},
    {13, "IOR", false, 2.0},
    {100, "Mapping", true, 3.0},
    {100, "Offset U", false, 0.0},
    {100, "Offset V", false, 0.0},
    {100, "Scale U", false, 1.0},
    {100, "Scale V", false, 1.0},
    {100, "Angle", false, 0.0},
    {100, "Repeat U", true, 1.0},
    {100, "Repeat V", true, 1.0},
    {100, "Flip U", true, 0.0},
    {100, "Flip V", true, 0.0},
    {100, "Min", false, 0.0},
    {100, "Max", false, 1.0},
    {100, "Invert", true, 0.0},
    {103, "Mapping", true, 3.0},
    {103, "Offset U", false, 0.0},
    {103, "Offset V", false, 0.0},
    {103, "Scale U", false, 1.0},
    {103, "Scale V", false, 1.0},
    {103, "Angle", false, 0.0},
    {103, "Repeat U", true, 1.0},
    {103, "Repeat V", true, 1.0},
    {103, "Flip U", true, 0.0},
    {103, "Flip V", true, 0.0},
    {103, "Min", false, 0.0},
    {103, "Max", false, 1.0},
    {103, "Invert", true, 0.0},
    {105, "Mapping", true, 3.0},
    {105, "Offset U", false, 0.0},
    {105, "Offset V", false, 0.0},
    {105, "Scale U", false, 1.0},
    {105, "Scale V", false, 1.0},
    {105, "Angle", false, 0.0},
    {105, "Repeat U", true, 1.0},
    {105, "Repeat V", true, 1.0},
    {105, "Flip U", true, 0.0},
    {105, "Flip V", true, 0.0},
    {105, "Min", false, 0.0},
    {105, "Max", false, 1.0},
    {105, "Invert", true, 0.0},
    {101, "Height", false, 10.0},
    {101, "Use Alpha", true, 0.0},
    {101, "Mapping", true, 3.0},
    {101, "Offset U", false, 0.0},
    {101, "Offset V", false, 0.0},
    {101, "Scale U", false, 1.0},
    {101, "Scale V", false, 1.0},
    {101, "Angle", false, 0.0},
    {101, "Repeat U", true, 1.0},
    {101, "Repeat V", true, 1.0},
    {101, "Flip U", true, 0.0},
    {101, "Flip V", true, 0.0},
    {102, "Radius", false, 1.0},
    {104, "Flatness", false, 0.9},
    {104, "Global Scale", false, 0.2},
};

// Expected answer for one colour parameter. There is no kind flag as in the number rows, so shader
// type and display name alone form the key.
struct ColorRow {
  int shaderType;
  const char* display;
  int rgb[3];
  // In the rows below this equals the largest channel divided by 255, up to rounding: 0.7 * 255 =
  // 178.5 goes with 179, and 0.95 * 255 = 242.25 with 242. The test compares both columns
  // separately and does not check this relation, so keep them in step when editing a row.
  double intensity;
};

constexpr ColorRow kColors[] = {
    {0, "Color", {128, 127, 127}, 0.5},
    {1, "Color", {255, 255, 255}, 1.0},
    {2, "Color", {255, 255, 255}, 1.0},
    {6, "Color", {255, 255, 255}, 1.0},
    {3, "Color", {255, 255, 255}, 1.0},
    {3, "Reflection Color", {179, 178, 178}, 0.7},
    {5, "Color", {230, 242, 230}, 0.95},
    {7, "Reflection Color", {255, 255, 255}, 1.0},
    {7, "Diffuse Color", {153, 153, 153}, 0.6},
    {8, "Reflection Color", {255, 255, 255}, 1.0},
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

// Proves three things for each distinct key: the lookup succeeds, it gives the listed value, and
// it fails for the opposite kind unless the table lists that as well.
TEST(ShaderDefaultsTable, EveryNumberRowInOrder) {
  EXPECT_EQ(std::size(kNumbers), 164u);
  // The two counts catch what the loop cannot: a row present in the library but absent here would
  // never be looked up. Both count rows, not distinct keys, so a repeated key still adds one.
  EXPECT_EQ(CC5ShaderDefaultNumberRowCount(), 164);
  // The kind belongs to the key, so an integer row and a scalar row with the same type and name
  // would both be checked.
  std::set<std::tuple<int, std::string, bool>> seen;
  for (const NumberRow& r : kNumbers) {
    // emplace reports false in second when the key is already there. A second scalar "IOR" row for
    // type 1 would be skipped here, since the lookup is expected to answer with the first.
    if (!seen.emplace(r.shaderType, r.display, r.integer).second) continue;
    // All rows share the same assertion lines, so this label, for example "2 IOR", is what tells
    // which row failed.
    SCOPED_TRACE(std::to_string(r.shaderType) + " " + r.display);
    // A value no row uses. Many defaults are 0.0, so starting from zero would hide a lookup that
    // returns 1 without writing its result.
    double value = -12345.0;
    // A miss ends the whole test here, because there would be no value to compare; the rows after
    // it are then not checked.
    ASSERT_EQ(CC5ShaderDefaultNumber(r.shaderType, r.display, r.integer, &value), 1);
    // Exact comparison with no tolerance. It holds only if the library yields the same double as
    // the literal here; 0.3 kept as a float and widened would differ and fail.
    EXPECT_EQ(value, r.value);
    // A name listed with a default of one kind only has none of the other.
    bool otherKind = false;
    // Searches the whole table rather than the keys seen so far, so a row of the other kind
    // further down counts too. The std::string makes == compare characters instead of pointers.
    for (const NumberRow& o : kNumbers)
      otherKind = otherKind || (o.shaderType == r.shaderType && std::string(o.display) == r.display && o.integer != r.integer);
    if (!otherKind) {
      // For {2, "IOR", false, 10.0} this asks for an integer "IOR" on type 2 and expects 0. What
      // value holds after a miss is not examined.
      EXPECT_EQ(CC5ShaderDefaultNumber(r.shaderType, r.display, !r.integer, &value), 0);
    }
  }
  double value = 0;
  // "IOR" is a listed name under several types while 500 is no type in the table, so the miss has
  // to come from the type: a known name alone must not be enough.
  EXPECT_EQ(CC5ShaderDefaultNumber(500, "IOR", false, &value), 0);
}

// Same walk as for the numbers, with a key of type and name only.
TEST(ShaderDefaultsTable, EveryColorRowInOrder) {
  EXPECT_EQ(std::size(kColors), 40u);
  EXPECT_EQ(CC5ShaderDefaultColorRowCount(), 40);
  std::set<std::pair<int, std::string>> seen;
  for (const ColorRow& r : kColors) {
    if (!seen.emplace(r.shaderType, r.display).second) continue;
    SCOPED_TRACE(std::to_string(r.shaderType) + " " + r.display);
    // Channels in the table run from 0 to 255 and intensities from 0 to 1, so -1 shows up any
    // element the lookup leaves unwritten, even for black rows such as "Ambient" on type 10.
    int rgb[3] = {-1, -1, -1};
    double intensity = -1.0;
    ASSERT_EQ(CC5ShaderDefaultColor(r.shaderType, r.display, rgb, &intensity), 1);
    EXPECT_EQ(rgb[0], r.rgb[0]);
    EXPECT_EQ(rgb[1], r.rgb[1]);
    EXPECT_EQ(rgb[2], r.rgb[2]);
    EXPECT_EQ(intensity, r.intensity);
  }
}
