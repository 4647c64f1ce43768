/*
 * Prints a material library as an indented list, walking from the library to its families and from
 * each family to its materials. Families and materials are owned by a unique_ptr for one turn of
 * the loop, and label texts pass through Owned.
 */
#include "tools/v5info/InfoMaterialLibrary.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/reader/CC5MaterialDocument.h"
#include "catv5/reader/CC5MaterialFeature.h"

namespace {

// Takes over a malloc text: it is copied, then freed, and must not be used by the caller
// afterwards. Null becomes "(none)".
std::string Owned(char* text) {
  std::string s = text != nullptr ? text : "(none)";
  std::free(text);
  return s;
}

}  // namespace

void InfoPrintMaterialLibrary(CC5MaterialDocument& library, std::FILE* out) {
  int families = 0;
  if (library.GetFamilyCount(&families) != 1) {
    std::fprintf(out, "  no family\n");
    return;
  }
  std::fprintf(out, "  %d %s\n", families, families == 1 ? "family" : "families");
  for (int i = 0; i < families; ++i) {
    CC5MaterialFamily* held = nullptr;
    // A skipped family keeps its number, as the printed numbers are the index plus 1.
    if (library.GetFamily(i, &held) != 1 || held == nullptr) continue;
    const std::unique_ptr<CC5MaterialFamily> family(held);
    int materials = 0;
    family->GetMaterialCount(&materials);
    std::fprintf(out, "  family %d \"%s\": %d %s\n", i + 1, Owned(family->GetLabel()).c_str(), materials,
                 materials == 1 ? "material" : "materials");
    for (int k = 0; k < materials; ++k) {
      CC5Material* material = nullptr;
      if (family->GetMaterial(k, &material) != 1 || material == nullptr) continue;
      const std::unique_ptr<CC5Material> owner(material);
      char* label = nullptr;
      static_cast<CC5MaterialFeature*>(material)->GetLabel(&label);
      std::fprintf(out, "    material %d: label %s\n", k + 1, Owned(label).c_str());
    }
  }
}
