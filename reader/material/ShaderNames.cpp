// Display names of shader parameters: (shader type, internal name) ->
// the text shown to a user, in the order they are searched (the first
// match wins). A null display text keeps the internal name. The texts
// are exact, misspellings included: the value readers key on them.
#include "reader/material/ShaderNames.h"

#include <cstring>

namespace {

// Turns the internal name of a shader parameter into the text a user sees, with the wording chosen
// by shader type: "diffuse" reads "Color" for type 1, "Diffuse Color" for type 7 and "Front Color"
// for type 9. Blocks of name and text pairs hold the wording, and kTables ties type numbers to
// blocks. CC5ShaderDisplayName first finds the entry of the type, then walks its rows;
// CC5ShaderDisplayNameRowCount sums the lengths of the same entries. The data is constant, so
// there is no set-up, no order of calls and nothing for a caller to free.
struct NameRow {
  // Compared with strcmp, so case counts: "Bump" does not find the "bump" row. It must not be
  // null, as the search passes it on untested.
  const char* name;
  // Null marks a name that the type knows but has no separate text for. Type 3 lists "flatness"
  // this way, so its lookup succeeds and shows "flatness", while type 104 shows "Flatness" for the
  // same name. Leaving the row out instead would make the lookup fail.
  const char* display;
};

// Shader type 0.
constexpr NameRow kType0[] = {
    {"diffuse", "Color"},
    {"diffuse_roughness", "Roughness"},
    {"bump", "Bump"},
};
// Shader type 1.
constexpr NameRow kType1[] = {
    {"diffuse", "Color"},
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Level"},
    {"reflectivity", "Reflectivity"},
    {"refr_ior", "IOR"},
};
// Shader type 2.
constexpr NameRow kType2[] = {
    {"diffuse", "Color"},
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Level"},
    {"reflectivity", "Reflectivity"},
    {"refr_ior", "IOR"},
    {"refl_gloss", "Glossiness"},
    {"refl_gloss_samples", "Glossy Samples"},
};
// Shader type 3.
constexpr NameRow kType3[] = {
    {"diffuse", "Color"},
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Level"},
    {"refr_ior", "IOR"},
    {"refl_gloss_samples", "Glossy Samples"},
    {"refl_color", "Reflection Color"},
    {"anisotropy", "Anisotrophy"},
    {"flatness", nullptr},
    {"global_scale", nullptr},
};
// Shader type 4.
constexpr NameRow kType4[] = {
    {"bump", "Bump"},
    {"refr_ior", "IOR"},
};
// Shader type 5.
constexpr NameRow kType5[] = {
    {"bump", "Bump"},
    {"refr_ior", "IOR"},
    {"refr_falloff_color", "Color"},
    {"refr_falloff_dist", "Falloff Distance"},
};
// Shader type 6.
constexpr NameRow kType6[] = {
    {"bump", "Bump"},
    {"refr_ior", "IOR"},
    {"refr_falloff_color", "Color"},
    {"refr_falloff_dist", "Falloff Distance"},
    {"refr_gloss", "Glossiness"},
    {"refr_gloss_samples", "Glossy Samples"},
};
// Shader type 7.
constexpr NameRow kType7[] = {
    {"diffuse", "Diffuse Color"},
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Level"},
    {"reflectivity", "Reflectivity"},
    {"refr_ior", "IOR"},
    {"refl_color", "Reflection Color"},
};
// Shader type 8.
constexpr NameRow kType8[] = {
    {"diffuse", "Diffuse Color"},
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Level"},
    {"reflectivity", "Reflectivity"},
    {"refr_ior", "IOR"},
    {"refl_gloss", "Glossiness"},
    {"refl_gloss_samples", "Glossy Samples"},
    {"refl_color", "Reflection Color"},
};
// Shader type 9.
constexpr NameRow kType9[] = {
    {"diffuse", "Front Color"},
    {"bump", "Bump"},
    {"reflectivity", "Reflectivity"},
    {"refr_ior", "IOR"},
    {"refl_gloss", "Glossiness"},
    {"refl_gloss_samples", "Glossy Samples"},
    {"refl_color", nullptr},
    {"refr_trans_color", "Back Color"},
    {"transparency", "Transparency"},
    {"refr_trans_weight", "Attenuation"},
};
// Shader type 10.
constexpr NameRow kType10[] = {
    {"bump", "Bump"},
    {"ambient", "Ambient"},
    {"base_color", "Base Color"},
    {"edge_color", "Edge Color"},
    {"lit_color", "Light Tone Color"},
    {"spec_weight", "Specular"},
    {"spec_exp", "Shininess"},
    {"flake_bump", nullptr},
};
// Shader type 11.
constexpr NameRow kType11[] = {
    {"bump", "Bump"},
    {"ambient", "Ambient"},
    {"base_color", "Base Color"},
    {"edge_color", "Edge Color"},
    {"lit_color", "Light Tone Color"},
    {"spec_weight", "Specular"},
    {"spec_exp", "Shininess"},
    {"reflection_base_weight", "Reflectivity"},
    {"reflection_edge_weight", "Edge Reflectivity"},
    {"flake_color", "Flake Color"},
    {"flake_exp", "Flake Exponent"},
    {"flake_density", "Flake Density"},
    {"flake_scale", "Flake Scale"},
};
// Shader type 12.
constexpr NameRow kType12[] = {
    {"diffuse", "Diffuse Color"},
    {"diffuse_roughness", "Diffuse Roughness"},
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Weight"},
    {"reflectivity", "Reflectivity"},
    {"refr_ior", "IOR"},
    {"refl_gloss", "Reflectivity Glossiness"},
    {"refl_gloss_samples", "Reflectivity Glossiness Samples"},
    {"refl_color", "Reflectivity Color"},
    {"anisotropy", "Anisotrophy"},
    {"refr_falloff_color", "Transparency Falloff Color"},
    {"refr_falloff_dist", "Transparency Falloff Distance"},
    {"refr_gloss", "Transparency Glossiness"},
    {"refr_gloss_samples", "Transparency Glossiness Samples"},
    {"refr_trans_color", "Translucency Color"},
    {"transparency", "Transparency"},
    {"refr_trans_weight", "Translucency Weight"},
    {"refl_interpolate", "Reflectivity Interpolation"},
    {"refl_hl_only", "Highlights only"},
    {"refl_is_metal", "Metal"},
    {"refr_color", "Transparency Color"},
    {"refr_interpolate", "Transparency Interpolation"},
    {"refr_translucency", "Translucency"},
    {"anisotropy_rotation", "Anisotropy Rotation"},
    {"anisotropy_channel", nullptr},
    {"brdf_fresnel", "BRDF fresnel"},
    {"brdf_0_degree_refl", "BRDF Facing Reflectivity"},
    {"brdf_90_degree_refl", "BRDF Grazing Reflectivity"},
    {"brdf_curve", "BRDF Curve"},
    {"brdf_conserve_energy", "BRDF Conserve Energy"},
    {"intr_grid_density", "Interpolation Grid Density"},
    {"intr_refl_samples", "Interpolation Reflectivity Samples"},
    {"intr_refl_ddist_on", "Use Reflectivity Detail Distance"},
    {"intr_refl_ddist", "Reflectivity Detail Distance"},
    {"intr_refr_samples", "Interpolation Refraction Samples"},
    {"single_env_sample", "Single Environment Sample"},
    {"refl_falloff_on", "Reflectivity Falloff"},
    {"refl_falloff_dist", "Reflectivity Falloff Distance"},
    {"refl_falloff_color_on", "Use Reflectivity Falloff Color"},
    {"refl_falloff_color", "Reflectivity Falloff Color"},
    {"refl_depth", "Reflectivity Trace Depth"},
    {"refl_cutoff", "Reflectivity Cutoff"},
    {"refr_falloff_on", "Transparency Falloff"},
    {"refr_falloff_color_on", "Use Transparency Falloff Color"},
    {"refr_depth", "Transparency Trace Depth"},
    {"refr_cutoff", "Transparency Cutoff"},
    {"indirect_multiplier", "Indirect Illumination Multiplier"},
    {"fg_quality", "FG Quality"},
    {"fg_quality_w", "FG Quality Weight"},
    {"ao_on", "Ambient Occlusion"},
    {"ao_samples", "AO Samples"},
    {"ao_distance", "AO Distance"},
    {"ao_dark", "AO Dark"},
    {"ao_ambient", "AO Ambient"},
    {"ao_do_details", "AO Indirect Illumination Details"},
    {"thin_walled", nullptr},
    {"no_visible_area_hl", "No Visible Area Highlights"},
    {"skip_inside_refl", "Skip Inside Reflections"},
    {"do_refractive_caustics", "Do Refractive Caustics"},
    {"backface_cull", "Backface Culling"},
    {"propagate_alpha", "Propagate Alpha"},
    {"hl_vs_refl_balance", "Highlight vs Reflectivity Balance"},
    {"cutout_opacity", "Cutout Opacity"},
    {"additional_color", "Additional Color"},
    {"no_diffuse_bump", "No Diffuse Bump"},
    {"mode", nullptr},
};
// Shader type 13.
constexpr NameRow kType13[] = {
    {"bump", "Bump"},
    {"diffuse_weight", "Diffuse Weight"},
    {"reflectivity", "Reflectivity"},
    {"refl_color", "Reflection Color"},
    {"ambient", "Ambient"},
    {"mode", nullptr},
    {"lightmap", nullptr},
    {"depthmap", nullptr},
    {"lightmap_group", "LightMap Group"},
    {"lightmap_size", "LightMap Size"},
    {"samples", "Samples"},
    {"overall_color", "Overall Color"},
    {"diffuse_color", "Diffuse Color"},
    {"front_sss_color", "Front Scatter Color"},
    {"front_sss_weight", "Front Scatter Weight"},
    {"front_sss_radius", "Front Scatter Radius"},
    {"back_sss_color", "Back Scatter Color"},
    {"back_sss_weight", "Back Scatter Weight"},
    {"back_sss_radius", "Back Scatter Radius"},
    {"back_sss_depth", nullptr},
    {"specular", "Specular Color"},
    {"exponent", "Specular Exponent"},
    {"lightmap_gamma", "Lightmap Gamma Curve"},
    {"indirect", "Indirect Illumination"},
    {"scale_conversion", nullptr},
    {"scatter_bias", "Scatter Bias"},
    {"falloff", "Fallof"},
    {"screen_composit", nullptr},
    {"ior", "IOR"},
};
// Shader types 100, 103, 105.
constexpr NameRow kType100[] = {
    {"tex", "Texture"},
    {"type", "Mapping"},
    {"offset_u", "Offset U"},
    {"offset_v", "Offset V"},
    {"scale_u", "Scale U"},
    {"scale_v", "Scale V"},
    {"angle", "Angle"},
    {"repeat_u", "Repeat U"},
    {"repeat_v", "Repeat V"},
    {"flip_u", "Flip U"},
    {"flip_v", "Flip V"},
    {"matrix", nullptr},
    {"min", "Min"},
    {"max", "Max"},
    {"invert", "Invert"},
};
// Shader type 101.
constexpr NameRow kType101[] = {
    {"bump", "Height"},
    {"alpha", "Use Alpha"},
    {"tex", "Texture"},
    {"type", "Mapping"},
    {"offset_u", "Offset U"},
    {"offset_v", "Offset V"},
    {"scale_u", "Scale U"},
    {"scale_v", "Scale V"},
    {"angle", "Angle"},
    {"repeat_u", "Repeat U"},
    {"repeat_v", "Repeat V"},
    {"flip_u", "Flip U"},
    {"flip_v", "Flip V"},
    {"matrix", nullptr},
    {"step", nullptr},
};
// Shader type 102.
constexpr NameRow kType102[] = {
    {"bump", "Bump"},
    {"radius", "Radius"},
};
// Shader type 104.
constexpr NameRow kType104[] = {
    {"flatness", "Flatness"},
    {"global_scale", "Global Scale"},
    {"color1", "Color1"},
    {"color2", "Color2"},
    {"coord", nullptr},
    {"use_coord", nullptr},
};

// Ties one shader type to its rows without owning them, so several entries may point to one block:
// types 100, 103 and 105 share the 15 rows of kType100.
struct NameTable {
  // The numbers have gaps (nothing between 13 and 100), so the type is compared entry by entry and
  // cannot serve as an index into kTables.
  int type;
  const NameRow* rows;
  // A block has no closing row, so its length has to travel with the pointer; the walk has no
  // other way to know where to stop.
  int count;
};

// A new type needs an entry here besides its block, or the lookup will not find it. The counts
// come from sizeof on the arrays themselves, so a row added to a block is counted with no further
// edit; this holds only while the operand is the array and not a pointer to it. The order of the
// entries does not matter as long as each type occurs once, which is why 101 can stand after 105.
constexpr NameTable kTables[] = {
    {0, kType0, static_cast<int>(sizeof kType0 / sizeof kType0[0])},
    {1, kType1, static_cast<int>(sizeof kType1 / sizeof kType1[0])},
    {2, kType2, static_cast<int>(sizeof kType2 / sizeof kType2[0])},
    {3, kType3, static_cast<int>(sizeof kType3 / sizeof kType3[0])},
    {4, kType4, static_cast<int>(sizeof kType4 / sizeof kType4[0])},
    {5, kType5, static_cast<int>(sizeof kType5 / sizeof kType5[0])},
    {6, kType6, static_cast<int>(sizeof kType6 / sizeof kType6[0])},
    {7, kType7, static_cast<int>(sizeof kType7 / sizeof kType7[0])},
    {8, kType8, static_cast<int>(sizeof kType8 / sizeof kType8[0])},
    {9, kType9, static_cast<int>(sizeof kType9 / sizeof kType9[0])},
    {10, kType10, static_cast<int>(sizeof kType10 / sizeof kType10[0])},
    {11, kType11, static_cast<int>(sizeof kType11 / sizeof kType11[0])},
    {12, kType12, static_cast<int>(sizeof kType12 / sizeof kType12[0])},
    {13, kType13, static_cast<int>(sizeof kType13 / sizeof kType13[0])},
    {100, kType100, static_cast<int>(sizeof kType100 / sizeof kType100[0])},
    {103, kType100, static_cast<int>(sizeof kType100 / sizeof kType100[0])},
    {105, kType100, static_cast<int>(sizeof kType100 / sizeof kType100[0])},
    {101, kType101, static_cast<int>(sizeof kType101 / sizeof kType101[0])},
    {102, kType102, static_cast<int>(sizeof kType102 / sizeof kType102[0])},
    {104, kType104, static_cast<int>(sizeof kType104 / sizeof kType104[0])},
};

}  // namespace

// Sets *display before any test, so no old text survives a result of 0; display itself must be a
// valid pointer. A text taken from a row is a literal that lives as long as the program, but for
// type 500 and for null-text rows *display is the caller's own pointer, good only as long as that
// buffer. Type 1 with "refr_ior" gives 1 and "IOR"; type 0 with the same name gives 0 and null.
int CC5ShaderDisplayName(int shaderType, const char* name, const char** display) {
  *display = nullptr;
  // Type 500 has no entry in kTables: the name is handed back as it came, even one that no block
  // lists. The test has to stand ahead of the walk, which would end in 0 for this type.
  if (shaderType == 500) {
    *display = name;
    // A null name was just stored in *display, so here too a result of 0 goes with a null text.
    return name != nullptr ? 1 : 0;
  }
  // strcmp needs two real strings, so a null name has to leave before the walk. An empty name goes
  // on and simply equals no row.
  if (name == nullptr) return 0;
  for (const NameTable& table : kTables) {
    if (table.type != shaderType) continue;
    // Rows are tried from the top, at most 66 of them (type 12). If a name were entered twice in a
    // block, the lower row would never be reached.
    for (int i = 0; i < table.count; ++i)
      if (std::strcmp(table.rows[i].name, name) == 0) {
        *display = table.rows[i].display != nullptr ? table.rows[i].display : name;
        // The result says that the type knows the name, not that a different text was found: type
        // 3 with "global_scale" also gives 1, with *display equal to name.
        return 1;
      }
    // No later entry has the same type, so the search can end here. For the same reason a second
    // entry for a type already listed would never be consulted.
    return 0;
  }
  // Reached only by a type without an entry, such as 14 or -1; *display still holds the null from
  // the top.
  return 0;
}

// Counts rows, not distinct names: null-text rows are included, and the 15 rows of kType100 add 45
// because three entries point to them. Type 500 adds nothing. With the blocks above the total is
// 244.
int CC5ShaderDisplayNameRowCount() {
  int n = 0;
  for (const NameTable& table : kTables) n += table.count;
  return n;
}
