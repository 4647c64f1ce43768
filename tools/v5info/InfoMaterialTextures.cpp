/*
 * Prints the texture settings of a rendering material as one line, in a form chosen by its texture
 * type. For the 3D types the getter fills a struct whose arrays this code then owns: the case
 * prints its own fields, frees its own array if it has one, and leaves the rest to
 * PrintPlacementAndFree. That helper must come last, because it ends the line and frees the
 * colours.
 */
#include "tools/v5info/InfoMaterialTextures.h"

#include <cstdlib>

#include "reader/material/RenderingMaterialLiterals.h"

namespace {

// The count is in ints, not colours: 15 gives five triples, starting at 0, 3, 6, 9 and 12. A null
// array prints only the label.
void PrintColors(const int* colors, int count, std::FILE* out) {
  std::fprintf(out, " colours");
  for (int i = 0; colors != nullptr && i + 2 < count; i += 3)
    std::fprintf(out, " (%d, %d, %d)", colors[i], colors[i + 1], colors[i + 2]);
}

void PrintDoubles(const char* label, const double* values, int count, std::FILE* out) {
  std::fprintf(out, " %s", label);
  for (int i = 0; values != nullptr && i < count; ++i) std::fprintf(out, " %.17g", values[i]);
}

// The noise settings the types 2 to 5 share.
template <class T>
void PrintNoise(const T& t, std::FILE* out) {
  // The types only need matching field names, not a common base, which is why this is a template.
  std::fprintf(out, " turbulence %d complexity %d lacunarity %.17g gain %.17g filter width %.17g", t.useTurbulence,
               t.complexity, t.lacunarity, t.gain, t.filterWidth);
}

// The placement every 3D texture ends with; frees its arrays and the colours.
template <class T>
void PrintPlacementAndFree(T& t, std::FILE* out) {
  std::fprintf(out, " bump amplitude %.17g", t.bumpAmplitude);
  PrintDoubles("scale", t.scale, 3, out);
  PrintDoubles("rotation", t.rotation, 3, out);
  PrintDoubles("translation", t.translation, 3, out);
  std::fprintf(out, "\n");
  // These pointers are left dangling in t, so nothing may read its arrays after this call.
  std::free(t.colors);
  std::free(t.scale);
  std::free(t.rotation);
  std::free(t.translation);
}

}  // namespace

void PrintMaterialTexture(const CC5RenderingMaterial& m, std::FILE* out) {
  // Stays 0 if no type is set, and 0 takes the default branch, which prints nothing.
  int type = 0;
  m.GetTextureType(&type);
  switch (type) {
    case 1: {
      CC5RmaImageTexture t;
      // Called in its own statement because the order in which arguments are evaluated is
      // unspecified; inside the print call, the fields could be read before they are filled.
      const int s = m.GetImageTexture(&t);
      std::fprintf(out,
                   "    image texture (status %d): file %s repeat %d %d flip %d %d scale %.17g %.17g translation "
                   "%.17g %.17g rotation %.17g bump amplitude %.17g\n",
                   s, t.imageFile != nullptr ? t.imageFile : "(none)", t.repeatU, t.repeatV, t.flipU, t.flipV,
                   t.scaleU, t.scaleV, t.translationU, t.translationV, t.rotation, t.bumpAmplitude);
      return;
    }
    case 2: {
      CC5Rma3DTexture2 t;
      // The getter may run inside the print call here, since no field of t is read until the next
      // statement.
      std::fprintf(out, "    3D texture 2 (status %d):", m.Get3DTexture2(&t));
      PrintColors(t.colors, 15, out);
      PrintDoubles("coefficients", t.coefficients, 5, out);
      PrintNoise(t, out);
      std::free(t.coefficients);
      PrintPlacementAndFree(t, out);
      return;
    }
    case 3: {
      CC5Rma3DTexture3 t;
      std::fprintf(out, "    3D texture 3 (status %d):", m.Get3DTexture3(&t));
      PrintColors(t.colors, 15, out);
      PrintDoubles("coefficients", t.coefficients, 5, out);
      std::fprintf(out, " amplitude %.17g", t.amplitude);
      PrintNoise(t, out);
      std::free(t.coefficients);
      PrintPlacementAndFree(t, out);
      return;
    }
    case 4: {
      CC5Rma3DTexture4 t;
      std::fprintf(out, "    3D texture 4 (status %d):", m.Get3DTexture4(&t));
      PrintColors(t.colors, 15, out);
      // This type prints four coefficients where types 2 and 3 print five.
      PrintDoubles("coefficients", t.coefficients, 4, out);
      std::fprintf(out, " amplitude %.17g", t.amplitude);
      PrintNoise(t, out);
      std::free(t.coefficients);
      PrintPlacementAndFree(t, out);
      return;
    }
    case 5: {
      CC5Rma3DTexture5 t;
      std::fprintf(out, "    3D texture 5 (status %d):", m.Get3DTexture5(&t));
      // Two colours, six ints, and no coefficients, so there is nothing to free before the shared
      // helper.
      PrintColors(t.colors, 6, out);
      PrintNoise(t, out);
      PrintPlacementAndFree(t, out);
      return;
    }
    case 6: {
      CC5Rma3DTexture6 t;
      std::fprintf(out, "    chessboard texture (status %d):", m.Get3DTexture6(&t));
      PrintColors(t.colors, 15, out);
      std::fprintf(out, " signs");
      for (int i = 0; t.coefficientSigns != nullptr && i < 3; ++i) std::fprintf(out, " %d", t.coefficientSigns[i]);
      std::fprintf(out, " tile %.17g %.17g joint %.17g %.17g blend %.17g", t.tileU, t.tileV, t.jointU, t.jointV,
                   t.blend);
      // The signs belong to this type alone and the shared helper does not free them.
      std::free(t.coefficientSigns);
      PrintPlacementAndFree(t, out);
      return;
    }
    default:
      return;
  }
}
