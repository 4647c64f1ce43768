// v5info --materials on a material library: its families, each with its
// label and the labels of its materials.
#pragma once

#include <cstdio>

class CC5MaterialDocument;

// "  N families" (or "  no family" when the library has no family list),
// then per family "  family K \"label\": M materials" and per material
// "    material J: label L".
void InfoPrintMaterialLibrary(CC5MaterialDocument& library, std::FILE* out);
