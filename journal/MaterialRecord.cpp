// The part's journal record of a material applied to an entity: "K7RMaterial"
// with the material's name, inheritance mode, analysis and rendering.
#include <string>

#include "catv5/K7RMaterial.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

using namespace catv5::journal;

int CCatV5Part::JournalMaterial(const K7RMaterial* material, int entityId) {
  std::string body;
  if (material != nullptr) {
    AppendTextElement(body, "Name", material->name);
    body += '\n';
    AppendIntElement(body, "InheritanceMode", material->inheritanceMode);
    body += '\n';
    AppendMaterialRecordText(*material, body);
  }
  WriteRecord(this, "K7RMaterial", entityId, "", body);
  return 0;
}
