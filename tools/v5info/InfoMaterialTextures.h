// v5info --materials: the texture record of a rendering material, one line.
#pragma once

#include <cstdio>

class CC5RenderingMaterial;

// Prints the image or 3D texture the material's texture type names (types
// 1 to 6) with the getter's status; nothing for the other types.
void PrintMaterialTexture(const CC5RenderingMaterial& material, std::FILE* out);
